// Face-face blends: BLEFXF rounds the edges that run between two face sets of one body with a
// constant radius, given or derived from hold lines, in one step through the commit step.
// Faces the blend trims keep their tags; the blend faces are new. A blend that cannot be made
// comes back as a result token with the body unchanged.
#include "edspsGeomUtil.h"
#include "edspsHistory.h"
#include "edspsStateSeam.h"
#include "edsps/ki.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <ShapeAnalysis_Surface.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace edsps {
namespace {

// Used when no tolerance option is given. One length tolerance serves three tests: whether a hold
// line lies on a face, whether it runs at an even distance from the edge, and whether several hold
// lines agree on a radius.
constexpr double kDefaultHoldTolerance = 1e-6;
// Added to the face's reach before the fit test, so a fillet that uses up a face exactly is not
// refused through rounding.
constexpr double kFitSlack = 1e-7;

// Hold lines win over a given radius: when holdLines is not empty, the radius is worked out from
// them and the radius field is not used.
struct FaceBlendOptions {
    double radius = 0.0;
    bool hasRadius = false;
    std::vector<int> holdLines;
    double tolerance = kDefaultHoldTolerance;
};

// The arrays opts and optData run in parallel: opts[i] is the option code and optData[i] the tag
// of the list with its value. When an option is repeated, the last one counts. Zero options may
// come with null arrays, but the call still fails further down, because a radius or a hold line is
// required.
FaceBlendOptions readOptions(const int* nopts, const int* opts, const int* optData) {
    FaceBlendOptions o;
    const int n = needArg(nopts);
    if (n < 0) fail(FAULT_BAD_VALUE);
    if (n > 0 && (opts == nullptr || optData == nullptr)) fail(FAULT_NULL_ARGUMENT);
    // Calls pass atLeast of 1 or more, which is what makes front() valid on the list.
    auto firstReal = [&](int i, int atLeast) {
        const ListData& l = needList(optData[i], LIST_TYPE_REAL);
        if (int(l.reals.size()) < atLeast) fail(FAULT_BAD_VALUE);
        return l.reals.front();
    };
    for (int i = 0; i < n; ++i) {
        switch (opts[i]) {
            case FACE_BLEND_OPT_RADIUS:
                o.radius = firstReal(i, 1);
                o.hasRadius = true;
                break;
            case FACE_BLEND_OPT_HOLD_LINES:
                o.holdLines = needList(optData[i], LIST_TYPE_TAG).ints;
                for (int t : o.holdLines) needKind(t, Kind::Edge);
                break;
            case FACE_BLEND_OPT_HELP_POINT: firstReal(i, 3); break;
            case FACE_BLEND_OPT_TOLERANCE:
                o.tolerance = firstReal(i, 1);
                // The negated comparison also turns away NaN, for which every comparison is false;
                // isfinite then stops infinity.
                if (!(o.tolerance > 0.0) || !std::isfinite(o.tolerance)) fail(FAULT_BAD_VALUE);
                break;
            case FACE_BLEND_OPT_ROUND:
            case FACE_BLEND_OPT_FLAG:
            case FACE_BLEND_OPT_TRIM:
            case FACE_BLEND_OPT_ATTACH: break;
            default: fail(FAULT_BAD_VALUE);
        }
    }
    // The radius limits apply only without hold lines, since otherwise the value is replaced. A
    // radius of 0, a negative one or NaN fails with FAULT_BLEND_SIZE, while leaving the option out
    // altogether is FAULT_BAD_VALUE.
    if (o.holdLines.empty()) {
        if (!o.hasRadius) fail(FAULT_BAD_VALUE);
        if (!(o.radius > 1e-8) || !(o.radius <= 1e5)) fail(FAULT_BLEND_SIZE);
    }
    return o;
}

// A face operand: a face, or a tag list of faces.
std::vector<int> faceSet(int tag) {
    Entity& e = need(tag);
    std::vector<int> faces;
    if (e.kind == Kind::List)
        faces = needList(tag, LIST_TYPE_TAG).ints;
    else
        faces.push_back(tag);
    // Callers rely on a set never being empty: BLEFXF takes front() of both without a test.
    if (faces.empty()) fail(FAULT_BAD_VALUE);
    for (int f : faces) needKind(f, Kind::Face);
    return faces;
}

// An edge between a face of the first set and a face of the second.
struct CommonEdge {
    // All three are tags. face1 comes from the first set and face2 from the second, and that order
    // carries through to the identifier pairs returned to the caller.
    int edge = 0;
    int face1 = 0, face2 = 0;
};

// Maps the edges of each first-set face, then walks the edges of each second-set face and keeps
// those found in the map. The result follows the order of the sets, so its front edge, which
// BLEFXF names when a build fails, depends on the caller's order.
std::vector<CommonEdge> commonEdges(int body, const std::vector<int>& set1, const std::vector<int>& set2) {
    std::vector<CommonEdge> out;
    std::unordered_set<int> seen;
    for (int f1 : set1) {
        TopTools_IndexedMapOfShape edges1;
        TopExp::MapShapes(need(f1).shape, TopAbs_EDGE, edges1);
        for (int f2 : set2)
            for (TopExp_Explorer ex(need(f2).shape, TopAbs_EDGE); ex.More(); ex.Next()) {
                // The map compares with IsSame, which ignores orientation; two neighbouring faces
                // normally use their shared edge in opposite directions. Degenerated edges have no
                // 3D curve to round.
                if (!edges1.Contains(ex.Current()) || BRep_Tool::Degenerated(TopoDS::Edge(ex.Current()))) continue;
                int e = tagOfShape(body, ex.Current());
                // An edge is taken once, with the first face pair that reaches it. Without the
                // seen set, an edge met again in the walk would be added to the fillet twice.
                if (e == 0 || !seen.insert(e).second) continue;
                out.push_back({e, f1, f2});
            }
    }
    return out;
}

// Measures to the whole curve under the edge, not just the stretch between t0 and t1. For an edge
// from (0,0,0) to (10,0,0), the point (15,3,0) gives 3, the distance to the extended line, and not
// the 5.83 to the nearer end.
double distanceToCurve(const gp_Pnt& p, const TopoDS_Edge& edge) {
    double t0, t1;
    Handle(Geom_Curve) c = BRep_Tool::Curve(edge, t0, t1);
    if (c.IsNull()) return 0.0;
    GeomAPI_ProjectPointOnCurve proj(p, c);
    // The ends are the starting value because a projection may find no perpendicular foot, in
    // which case NbPoints is 0.
    double best = std::min(p.Distance(c->Value(t0)), p.Distance(c->Value(t1)));
    if (proj.NbPoints() > 0) best = std::min(best, proj.LowerDistance());
    return best;
}

// This is the middle in parameter, which on a curve of uneven speed is not the middle in length.
gp_Pnt midPoint(const TopoDS_Edge& edge) {
    BRepAdaptor_Curve c(edge);
    return c.Value(0.5 * (c.FirstParameter() + c.LastParameter()));
}

// How far a fillet of radius r reaches across each face from the edge: r tan(phi / 2), phi the
// angle between the faces' normals at the edge's middle.
double filletReach(const CommonEdge& ce, double r) {
    const TopoDS_Edge& edge = TopoDS::Edge(need(ce.edge).shape);
    gp_Pnt mid = midPoint(edge);
    double phi = faceNormalNear(TopoDS::Face(need(ce.face1).shape), mid)
                     .Angle(faceNormalNear(TopoDS::Face(need(ce.face2).shape), mid));
    // The cap keeps the tangent finite when the normals are opposed; there the factor is about
    // 2e6. At a box edge phi is 90 degrees and the factor 1, so radius 2 reaches 2 across each
    // face. With normals 60 degrees apart the factor is 0.577, and where the faces are tangent it
    // is 0.
    return r * std::tan(0.5 * std::min(phi, M_PI - 1e-6));
}

// The largest distance of a point of the face's boundary from the edge.
double faceReach(const TopoDS_Face& face, const TopoDS_Edge& edge) {
    // Samples 17 points on each boundary edge, both ends included, so corners are hit exactly. On
    // a 10 by 4 rectangle measured from a long side the result is 4. The edge itself only
    // contributes 0.
    double reach = 0.0;
    for (TopExp_Explorer ex(face, TopAbs_EDGE); ex.More(); ex.Next()) {
        const TopoDS_Edge& fe = TopoDS::Edge(ex.Current());
        if (BRep_Tool::Degenerated(fe)) continue;
        BRepAdaptor_Curve c(fe);
        for (int i = 0; i <= 16; ++i)
            reach = std::max(reach, distanceToCurve(c.Value(c.FirstParameter() + (c.LastParameter() - c.FirstParameter()) * i / 16), edge));
    }
    return reach;
}

// Measures to the trimmed face, not to its unbounded surface. A failed computation returns a huge
// distance, so the tolerance test in radiusFromHoldLines rules that face out.
double distanceToFace(const gp_Pnt& p, const TopoDS_Shape& face) {
    BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(p).Shape(), face);
    return d.IsDone() && d.NbSolution() > 0 ? d.Value() : 1e300;
}

// What a blend request comes to: the radius, or the token and entity of why there is none.
struct Outcome {
    // The radius means something only while token is FACE_BLEND_MADE; an entity of 0 means there
    // is none to report.
    int token = FACE_BLEND_MADE;
    int entity = 0;
    double radius = 0.0;
};

// The radius the hold lines ask for: each hold line lies on a face of the sets, along an edge
// of the blend, at the distance the fillet reaches across that face.
Outcome radiusFromHoldLines(const FaceBlendOptions& o, const std::vector<CommonEdge>& edges) {
    Outcome out;
    bool have = false;
    for (int h : o.holdLines) {
        const TopoDS_Edge& hold = TopoDS::Edge(need(h).shape);
        BRepAdaptor_Curve c(hold);
        // Both ends and the middle stand for the whole line, in the face test as well as in the
        // test for even distance.
        const gp_Pnt samples[3] = {c.Value(c.FirstParameter()), c.Value(0.5 * (c.FirstParameter() + c.LastParameter())),
                                   c.Value(c.LastParameter())};
        // The blend edge whose face holds the whole line, nearest to it.
        const CommonEdge* on = nullptr;
        double best = 1e300;
        for (const CommonEdge& ce : edges)
            for (int f : {ce.face1, ce.face2}) {
                const TopoDS_Shape& fs = need(f).shape;
                if (std::any_of(std::begin(samples), std::end(samples),
                                [&](const gp_Pnt& p) { return distanceToFace(p, fs) > o.tolerance; }))
                    continue;
                // Several edges can qualify when their faces hold the line, so the middle sample
                // picks the nearest one. Its distance, best, then becomes the offset that the end
                // samples are compared with.
                double d = distanceToCurve(samples[1], TopoDS::Edge(need(ce.edge).shape));
                if (d < best) {
                    best = d;
                    on = &ce;
                }
            }
        if (on == nullptr) return {FACE_BLEND_HOLD_LINE_OFF, h, 0.0};
        const TopoDS_Edge& edge = TopoDS::Edge(need(on->edge).shape);
        for (const gp_Pnt& p : samples)
            if (std::abs(distanceToCurve(p, edge) - best) > o.tolerance) return {FACE_BLEND_HOLD_LINES_DIFFER, h, 0.0};
        double perUnit = filletReach(*on, 1.0);
        // A line lying on the edge itself, or faces that are tangent there, would give a zero
        // radius or a division by nearly zero.
        if (!(best > o.tolerance) || !(perUnit > 1e-12)) return {FACE_BLEND_HOLD_LINE_OFF, h, 0.0};
        double r = best / perUnit;
        // The blend has one radius, so each further line must agree with the one before it. The
        // relative term takes over from the default tolerance only for radii above 1000.
        if (have && std::abs(r - out.radius) > std::max(o.tolerance, 1e-9 * r)) return {FACE_BLEND_HOLD_LINES_DIFFER, h, 0.0};
        out.radius = r;
        have = true;
    }
    return out;
}

// Checks the faces of the result that are not in the starting body, which covers trimmed faces as
// well as blend faces, since trimming makes a new shape. Gathering them in a compound lets one
// analyzer run do, without checking untouched faces again.
bool newFacesValid(const TopoDS_Shape& start, const TopoDS_Shape& result) {
    TopTools_IndexedMapOfShape before;
    TopExp::MapShapes(start, TopAbs_FACE, before);
    TopoDS_Compound faces;
    BRep_Builder bb;
    bb.MakeCompound(faces);
    for (TopExp_Explorer f(result, TopAbs_FACE); f.More(); f.Next())
        if (!before.Contains(f.Current())) bb.Add(faces, f.Current());
    return BRepCheck_Analyzer(faces).IsValid();
}

}  // namespace
}  // namespace edsps

using namespace edsps;

extern "C" {

// Failures leave in two ways: bad arguments raise a fault through fail, while a blend that cannot
// be made returns normally with a token and, where known, the entity at fault. Every refusal comes
// before commit, so keep new checks ahead of it.
void BLEFXF(const int* faces1, const int* faces2, int* value1, int* value2, const int* nopts, const int* opts,
            const int* optData, int* result, int* faultList, int* extraList, int* nfaces, int* faceList,
            int* listOfLists, int* ifail) {
    kiCall("BLEFXF", ifail, [&] {
        const std::vector<int> set1 = faceSet(needArg(faces1)), set2 = faceSet(needArg(faces2));
        needArg(value1);
        needArg(value2);
        int& token = needArg(result);
        token = 0;
        int& count = needArg(nfaces);
        const FaceBlendOptions o = readOptions(nopts, opts, optData);
        ListData& faults = outputList(faultList, LIST_TYPE_TAG);
        if (extraList != nullptr) outputList(extraList, LIST_TYPE_TAG);
        ListData& faces = outputList(faceList, LIST_TYPE_TAG);
        ListData& lists = outputList(listOfLists, LIST_TYPE_TAG);
        count = 0;
        auto refuse = [&](int t, int entity) {
            token = t;
            if (entity != 0) faults.ints.push_back(entity);
        };
        // A non-zero state goes straight into the result token, before the faces are compared or
        // any geometry is built.
        if (int armed = seamState("BLEFXF")) return refuse(armed, 0);

        const int body = need(set1.front()).body;
        for (const std::vector<int>* set : {&set1, &set2})
            for (int f : *set)
                if (need(f).body != body) return refuse(FACE_BLEND_BAD_SETS, f);
        // The sets must be disjoint, as a face in both would count as its own neighbour in
        // commonEdges.
        for (int f : set1)
            if (std::find(set2.begin(), set2.end(), f) != set2.end()) return refuse(FACE_BLEND_BAD_SETS, f);
        BodyData& bd = needBody(body);
        if (bd.type != BODY_TYPE_SOLID && bd.type != BODY_TYPE_SHEET) fail(FAULT_BLEND_ATTACH);

        const std::vector<CommonEdge> edges = commonEdges(body, set1, set2);
        if (edges.empty()) return refuse(FACE_BLEND_SETS_APART, set2.front());
        Outcome r{FACE_BLEND_MADE, 0, o.radius};
        if (!o.holdLines.empty()) r = radiusFromHoldLines(o, edges);
        if (r.token != FACE_BLEND_MADE) return refuse(r.token, r.entity);
        // Tests every edge against both of its faces before anything is built, so the refusal can
        // name the face that is too small. On a box face 4 deep, radius 5 is refused and radius 4
        // passes.
        for (const CommonEdge& ce : edges) {
            const double reach = filletReach(ce, r.radius);
            const TopoDS_Edge& edge = TopoDS::Edge(need(ce.edge).shape);
            for (int f : {ce.face1, ce.face2})
                if (reach > faceReach(TopoDS::Face(need(f).shape), edge) + kFitSlack)
                    return refuse(FACE_BLEND_TOO_LARGE, f);
        }

        storePlaneCurves(bd.shape);
        BRepFilletAPI_MakeFillet mf(bd.shape);
        // The fillet builder carries a contour on along tangent edges, so the result can hold
        // blend faces for edges that are not in this list.
        for (const CommonEdge& ce : edges) mf.Add(r.radius, TopoDS::Edge(need(ce.edge).shape));
        try {
            mf.Build();
        } catch (const KernelFault&) {
            throw;
        } catch (...) {
            return refuse(FACE_BLEND_NOT_BUILT, edges.front().edge);
        }
        if (!mf.IsDone() || mf.NbFaultyContours() > 0) return refuse(FACE_BLEND_NOT_BUILT, edges.front().edge);
        const TopoDS_Shape shape = mf.Shape();
        if (!newFacesValid(bd.shape, shape)) return refuse(FACE_BLEND_BAD_RESULT, edges.front().edge);

        // Which edge made each blend face, before the commit re-tags.
        NCollection_DataMap<TopoDS_Shape, size_t, TopTools_ShapeMapHasher> madeBy;
        // Keeps the index into edges, not a tag, so that the same index also finds the identifier
        // pair in ids.
        for (size_t i = 0; i < edges.size(); ++i)
            for (TopTools_ListOfShape::Iterator it(mf.Generated(need(edges[i].edge).shape)); it.More(); it.Next())
                if (it.Value().ShapeType() == TopAbs_FACE) madeBy.Bind(it.Value(), i);
        std::vector<std::pair<int, int>> ids;
        for (const CommonEdge& ce : edges) ids.emplace_back(need(ce.face1).identifier, need(ce.face2).identifier);

        Handle(BRepTools_History) h = new BRepTools_History;
        TopTools_ListOfShape args;
        args.Append(bd.shape);
        h->Merge(args, mf);
        // A copy is needed: commit changes the body, and the loop after it tells new faces from
        // old by this set.
        const std::unordered_set<int> before(bd.faces.begin(), bd.faces.end());
        OcctHistory history(h);
        CommitRequest req;
        req.body = body;
        req.lumps.push_back(shape);
        req.history = &history;
        commit(req);

        // The body is looked up again to get its faces after the commit. Trimmed faces kept their
        // tags and are skipped, which leaves the blend faces.
        for (int f : needBody(body).faces) {
            if (before.count(f) != 0) continue;
            const size_t* source = madeBy.Seek(need(f).shape);
            int l = newEntity(Kind::List, CLASS_LIST);
            Entity& le = *session().table[size_t(l)];
            le.list = std::make_unique<ListData>();
            le.list->type = LIST_TYPE_INT;
            // The two output lists run in parallel, one identifier list for each new face. A blend
            // between faces with identifiers 7 and 9 gives {7, 9}; a face that madeBy cannot trace
            // to a listed edge gives {0, 0}.
            le.list->ints = source != nullptr ? std::vector<int>{ids[*source].first, ids[*source].second}
                                              : std::vector<int>{0, 0};
            faces.ints.push_back(f);
            lists.ints.push_back(l);
            ++count;
        }
        token = FACE_BLEND_MADE;
    });
}

}  // extern "C"
