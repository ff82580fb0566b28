// Scribing family: SCRIBE of curves onto minimum and wire bodies (a closed planar loop gets a
// face unless interface parameter 18 is 1) and onto faces (the piece of the curve inside the face
// becomes an edge of it, splitting the face where it closes a loop), CRFASU (a face's surface,
// fitted when missing) and RETLEN (an edge made exact again).
#include "edspsGeomUtil.h"
#include "edspsHistory.h"
#include "edspsDanglingEdges.h"
#include "edspsStateSeam.h"
#include "edsps/ki.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <BRepTools.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepTopAdaptor_FClass2d.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepLib.hxx>
#include <BRepLib_FindSurface.hxx>
#include <BRep_Builder.hxx>
#include <BRep_TEdge.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <ShapeAnalysis_Edge.hxx>
#include <ShapeFix_Edge.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include <algorithm>
#include <cmath>

namespace edsps {
namespace {

constexpr double kOnCurve = 1e-6;   // an end point this close to the curve lies on it
constexpr double kSamePoint = 1e-7; // ends this close share a vertex

// An existing vertex of the shape at p, or a new one.
TopoDS_Vertex vertexAt(const TopoDS_Shape& shape, const gp_Pnt& p) {
    for (TopExp_Explorer ex(shape, TopAbs_VERTEX); ex.More(); ex.Next()) {
        const TopoDS_Vertex& v = TopoDS::Vertex(ex.Current());
        if (BRep_Tool::Pnt(v).Distance(p) <= kSamePoint) return v;
    }
    TopoDS_Vertex v;
    BRep_Builder().MakeVertex(v, p, 1e-7);
    return v;
}

// The edges in one closed chain (each vertex used twice, connected), ordered; empty otherwise.
std::vector<TopoDS_Edge> closedChain(const std::vector<TopoDS_Edge>& edges) {
    TopoDS_Compound all = compoundOf(edges);
    TopTools_IndexedDataMapOfShapeListOfShape vertexEdges;
    TopExp::MapShapesAndUniqueAncestors(all, TopAbs_VERTEX, TopAbs_EDGE, vertexEdges);
    for (int i = 1; i <= vertexEdges.Extent(); ++i) {
        int uses = 0;
        for (TopTools_ListOfShape::Iterator it(vertexEdges(i)); it.More(); it.Next()) {
            const TopoDS_Edge& e = TopoDS::Edge(it.Value());
            uses += BRep_Tool::IsClosed(e) || TopExp::FirstVertex(e).IsSame(TopExp::LastVertex(e)) ? 2 : 1;
        }
        if (uses != 2) return {};
    }
    BRepBuilderAPI_MakeWire wire;
    std::vector<TopoDS_Edge> left = edges, ordered;
    while (!left.empty()) {  // chain them end to end
        bool added = false;
        for (size_t i = 0; i < left.size(); ++i) {
            wire.Add(left[i]);
            if (wire.Error() == BRepBuilderAPI_WireDone) {
                ordered.push_back(left[i]);
                left.erase(left.begin() + long(i));
                added = true;
                break;
            }
        }
        if (!added) return {};
    }
    if (!wire.IsDone() || !BRep_Tool::IsClosed(wire.Wire())) return {};
    return ordered;
}

// ---- Scribing onto a face ---------------------------------------------------------------

constexpr double kOnSurface = 1e-6;  // a curve this close to the face's surface lies on it
constexpr int kClipSamples = 128;    // samples of the curve classified against the face
constexpr double kExactBand = 1e-9;  // boundary band of the exact classifier

// Classifies points of a curve against one face: in the face, or not (on its boundary, outside
// it, or off its surface). Points are taken into the face's parameter box across the periods of
// a periodic surface, so that a face reaching over its surface's seam is seen whole.
class FaceClip {
public:
    explicit FaceClip(const TopoDS_Face& face)
        : face_(face), surface_(BRep_Tool::Surface(face)), classifier_(face, 1e-9) {
        BRepTools::UVBounds(face, u0_, u1_, v0_, v1_);
    }
    bool hasSurface() const { return !surface_.IsNull(); }
    // Distance of the point from the face's surface, and its (u, v) in the face's box.
    double locate(const gp_Pnt& p, gp_Pnt2d& uv) const {
        GeomAPI_ProjectPointOnSurf proj(p, surface_);
        if (proj.NbPoints() == 0) return 1e100;
        double u = 0.0, v = 0.0;
        proj.LowerDistanceParameters(u, v);
        uv = gp_Pnt2d(intoBox(u, u0_, u1_, surface_->IsUPeriodic(), surface_->IsUPeriodic() ? surface_->UPeriod() : 0.0),
                      intoBox(v, v0_, v1_, surface_->IsVPeriodic(), surface_->IsVPeriodic() ? surface_->VPeriod() : 0.0));
        return proj.LowerDistance();
    }
    TopAbs_State state(const gp_Pnt& p) const {
        gp_Pnt2d uv;
        if (locate(p, uv) > kOnSurface) return TopAbs_OUT;
        const TopAbs_State s = classifier_.Perform(uv);
        // The polygon classifier's band about the boundary is as wide as its arcs' deflection
        // (a fair fraction of a large disc's radius); within it the exact classifier decides.
        if (s != TopAbs_ON) return s;
        return BRepClass_FaceClassifier(face_, uv, kExactBand).State();
    }
    bool inside(const gp_Pnt& p) const { return state(p) == TopAbs_IN; }

private:
    static double intoBox(double x, double lo, double hi, bool periodic, double period) {
        if (!periodic || period <= 0.0) return x;
        const double eps = 1e-9 * std::max(1.0, period);
        while (x < lo - eps) x += period;
        while (x > hi + eps) x -= period;
        return x;
    }
    TopoDS_Face face_;
    Handle(Geom_Surface) surface_;
    BRepTopAdaptor_FClass2d classifier_;
    double u0_ = 0, u1_ = 0, v0_ = 0, v1_ = 0;
};

// The parameter ranges of c within [t0, t1] that lie inside the face: runs of inside samples,
// their ends found by bisection where the curve leaves the face. A run broken only at a point
// (the curve crossing a seam, or touching the boundary) stays one range; a closed curve inside
// the face across its own start is one range running over its seam.
std::vector<std::pair<double, double>> insideRanges(const Handle(Geom_Curve)& c, double t0, double t1,
                                                    const FaceClip& clip) {
    std::vector<double> t(kClipSamples + 1);
    std::vector<char> in(kClipSamples + 1);
    for (int i = 0; i <= kClipSamples; ++i) {
        t[size_t(i)] = t0 + (t1 - t0) * i / kClipSamples;
        in[size_t(i)] = clip.inside(c->Value(t[size_t(i)])) ? 1 : 0;
    }
    // The first parameter from a towards b where the curve leaves the states that keep going.
    auto bisect = [&](double a, double b, bool (*keep)(TopAbs_State)) {
        for (int k = 0; k < 60 && std::fabs(b - a) > 1e-13 * std::max(1.0, std::fabs(a)); ++k) {
            const double m = 0.5 * (a + b);
            (keep(clip.state(c->Value(m))) ? a : b) = m;
        }
        return b;
    };
    // Where the curve leaves the face between an inside parameter a and a parameter b not inside:
    // the middle of the band the classifier sees as the boundary, or b when b lies on it.
    auto edgeOf = [&](double a, double b) {
        if (clip.state(c->Value(b)) == TopAbs_ON) return b;
        const double leaves = bisect(a, b, [](TopAbs_State st) { return st == TopAbs_IN; });
        const double out = bisect(a, b, [](TopAbs_State st) { return st != TopAbs_OUT; });
        return 0.5 * (leaves + out);
    };
    std::vector<std::pair<double, double>> ranges;
    for (int i = 0; i <= kClipSamples;) {
        if (!in[size_t(i)]) {
            ++i;
            continue;
        }
        int j = i;
        while (j < kClipSamples && in[size_t(j + 1)]) ++j;
        const double a = i == 0 ? t0 : edgeOf(t[size_t(i)], t[size_t(i - 1)]);
        const double b = j == kClipSamples ? t1 : edgeOf(t[size_t(j)], t[size_t(j + 1)]);
        if (!ranges.empty() && c->Value(ranges.back().second).Distance(c->Value(a)) <= kSamePoint)
            ranges.back().second = b;
        else
            ranges.emplace_back(a, b);
        i = j + 1;
    }
    // A closed curve: the last range running on into the first through the curve's own seam.
    const bool whole = c->Value(t0).Distance(c->Value(t1)) <= kSamePoint;
    if (whole && !ranges.empty() &&
        c->Value(ranges.back().second).Distance(c->Value(ranges.front().first)) <= kSamePoint) {
        if (ranges.size() == 1) {
            ranges.front() = {t0, t1};  // inside all round: the closed curve itself
        } else if (c->IsPeriodic()) {
            ranges.front().first = ranges.back().first - c->Period();
            ranges.pop_back();
        }
    }
    return ranges;
}

double areaOf(const TopoDS_Shape& face) {
    GProp_GProps props;
    BRepGProp::SurfaceProperties(face, props);
    return props.Mass();
}

// The pieces the face was split into must be valid and make up its area: Open CASCADE can go
// wrong on faces closed in both directions, and a bad split must not reach the body.
void checkFaceSplit(const TopoDS_Face& face, const Handle(BRepTools_History)& h) {
    std::vector<TopoDS_Shape> pieces;
    OcctHistory(h).images(face, pieces);
    if (pieces.empty()) return;  // unchanged
    double area = 0.0;
    for (const TopoDS_Shape& p : pieces) {
        if (p.ShapeType() != TopAbs_FACE || !BRepCheck_Analyzer(p).IsValid()) fail(FAULT_ALGORITHM);
        area += areaOf(p);
    }
    const double before = areaOf(face);
    if (std::fabs(area - before) > 1e-6 * std::max(1.0, before)) fail(FAULT_ALGORITHM);
}

// Scribes c over [t0, t1] onto the face faceTag: the pieces inside the face become edges of it
// (each piece one edge, split only where it crosses edges already there); the face splits where
// they close a loop, and a piece that closes none stays in the face as a dangling edge.
void scribeOntoFace(int faceTag, const Handle(Geom_Curve)& c, double t0, double t1, int* edgeList, int* faceList) {
    Entity& fe = needKind(faceTag, Kind::Face);
    const int bodyTag = fe.body;
    const BodyData& b = needBody(bodyTag);
    const TopoDS_Face face = TopoDS::Face(fe.shape);
    const FaceClip clip(face);
    if (!clip.hasSurface()) fail(FAULT_ALGORITHM);
    for (int i = 0; i <= 16; ++i) {  // the curve must lie on the face's surface
        gp_Pnt2d uv;
        if (clip.locate(c->Value(t0 + (t1 - t0) * i / 16), uv) > kOnSurface) fail(FAULT_BAD_VALUE);
    }
    std::vector<TopoDS_Shape> tools;
    for (const auto& r : insideRanges(c, t0, t1, clip)) {
        GeomAdaptor_Curve gc(c, r.first, r.second);
        if (GCPnts_AbscissaPoint::Length(gc, r.first, r.second) < 1e-8) continue;
        BRepBuilderAPI_MakeEdge make(c, r.first, r.second);
        if (make.IsDone()) tools.push_back(make.Edge());
    }
    if (tools.empty()) {
        // Along the face's boundary (an existing edge): nothing new. Wholly outside: refused.
        bool onBoundary = false;
        for (int i = 0; i <= 16 && !onBoundary; ++i) {
            gp_Pnt2d uv;
            clip.locate(c->Value(t0 + (t1 - t0) * i / 16), uv);
            onBoundary = BRepTopAdaptor_FClass2d(face, 1e-7).Perform(uv) == TopAbs_ON;
        }
        if (!onBoundary) fail(FAULT_BAD_VALUE);
        outputList(edgeList, LIST_TYPE_TAG);
        outputList(faceList, LIST_TYPE_TAG);
        return;
    }
    std::vector<int> oldFaces = b.faces;
    std::vector<int> oldEdges = b.edges;
    Handle(BRepTools_History) h;
    TopoDS_Shape result = splitByEdges(b.shape, compoundOf(tools), 0.0, h);
    result = keepDroppedPieces(result, face, tools, h);
    checkFaceSplit(face, h);
    const int type = b.type;
    commitSplit(bodyTag, type, result, h);
    const BodyData& after = needBody(bodyTag);
    std::vector<int> madeEdges;
    OcctHistory history(h);
    for (const TopoDS_Shape& tool : tools) {
        std::vector<TopoDS_Shape> imgs;
        history.images(tool, imgs);
        if (imgs.empty()) imgs.push_back(tool);
        for (const TopoDS_Shape& s : imgs) {
            const int t = s.ShapeType() == TopAbs_EDGE ? tagOfShape(bodyTag, s) : 0;
            if (t != 0 && std::find(oldEdges.begin(), oldEdges.end(), t) == oldEdges.end() &&
                std::find(madeEdges.begin(), madeEdges.end(), t) == madeEdges.end())
                madeEdges.push_back(t);
        }
    }
    // In kernel order, as the body lists them.
    ListData& el = outputList(edgeList, LIST_TYPE_TAG);
    ListData& fl = outputList(faceList, LIST_TYPE_TAG);
    for (int t : after.edges)
        if (std::find(madeEdges.begin(), madeEdges.end(), t) != madeEdges.end()) el.ints.push_back(t);
    for (int t : after.faces)
        if (std::find(oldFaces.begin(), oldFaces.end(), t) == oldFaces.end()) fl.ints.push_back(t);
}

}  // namespace

double paramOnCurve(const Handle(Geom_Curve)& c, const gp_Pnt& p, double onCurve, int fault) {
    GeomAPI_ProjectPointOnCurve proj(p, c);
    if (proj.NbPoints() == 0 || proj.LowerDistance() > onCurve) fail(fault);
    return proj.LowerDistanceParameter();
}

bool orderCurveRange(const Handle(Geom_Curve)& c, const gp_Pnt& p0, const gp_Pnt& p1, double samePoint, double& t0,
                     double& t1) {
    const bool closed = c->IsClosed() || c->IsPeriodic();
    if (p0.Distance(p1) <= samePoint && closed) {  // the whole closed curve
        t0 = c->FirstParameter();
        t1 = c->LastParameter();
    } else if (t1 <= t0 && c->IsPeriodic()) {
        t1 += c->Period();
    } else if (t1 < t0) {
        std::swap(t0, t1);
        return true;
    }
    return false;
}

}  // namespace edsps

using namespace edsps;

extern "C" {

void SCRIBE(const int* body, const int* curve, const double* startPoint, const double* endPoint, int* edgeList,
            int* faceList, int* ifail) {
    kiCall("SCRIBE", ifail, [&] {
        int bodyTag = needArg(body);
        Entity& be = need(bodyTag);
        const bool ontoFace = be.kind == Kind::Face;
        if (!ontoFace) {
            const BodyData& b = needBody(bodyTag);
            if (b.type != BODY_TYPE_MINIMUM && b.type != BODY_TYPE_WIRE) fail(FAULT_NOT_BUILT);
        }
        Entity& ce = needKind(needArg(curve), Kind::Curve);
        if (ce.curve.IsNull()) fail(FAULT_WRONG_CLASS);  // foreign curves cannot be scribed
        if (startPoint == nullptr || endPoint == nullptr) fail(FAULT_NULL_ARGUMENT);
        if (needArg(edgeList) != 0) needList(*edgeList, LIST_TYPE_TAG);
        if (needArg(faceList) != 0) needList(*faceList, LIST_TYPE_TAG);

        Handle(Geom_Curve) c = Handle(Geom_Curve)::DownCast(ce.curve->Copy());
        gp_Pnt p0 = toPnt(startPoint), p1 = toPnt(endPoint);
        double t0 = paramOnCurve(c, p0, kOnCurve, FAULT_SCRIBE_ENDS);
        double t1 = paramOnCurve(c, p1, kOnCurve, FAULT_SCRIBE_ENDS);
        if (orderCurveRange(c, p0, p1, kSamePoint, t0, t1)) std::swap(p0, p1);
        GeomAdaptor_Curve gc(c, t0, t1);
        if (t1 - t0 < 1e-12 || GCPnts_AbscissaPoint::Length(gc, t0, t1) < 1e-8) fail(FAULT_SCRIBE_DEGENERATE);
        if (ontoFace) {
            scribeOntoFace(bodyTag, c, t0, t1, edgeList, faceList);
            return;
        }
        const BodyData& b = needBody(bodyTag);

        // The new edge joins the body's edges at coincident ends.
        TopoDS_Vertex v0 = vertexAt(b.shape, c->Value(t0));
        TopoDS_Vertex v1 = p0.Distance(p1) <= kSamePoint ? v0 : vertexAt(b.shape, c->Value(t1));
        BRepBuilderAPI_MakeEdge make(c, v0, v1, t0, t1);
        if (!make.IsDone()) fail(FAULT_SCRIBE_DEGENERATE);
        TopoDS_Edge edge = make.Edge();

        std::vector<TopoDS_Edge> edges;
        for (int e : b.edges) edges.push_back(TopoDS::Edge(need(e).shape));
        edges.push_back(edge);
        BRep_Builder bb;
        TopoDS_Shape result;
        TopoDS_Face face;
        // Scribe mode 1 keeps every chain a wire; mode 0 faces a closed planar one.
        std::vector<TopoDS_Edge> loop;
        if (session().intParams[INTP_SCRIBE_MODE] != 1) loop = closedChain(edges);
        if (!loop.empty()) {  // the edges close a loop: a face on the plane of the loop
            BRepBuilderAPI_MakeWire mw;
            for (const TopoDS_Edge& e : loop) mw.Add(e);
            BRepLib_FindSurface plane(mw.Wire(), 1e-7, true, true);
            if (plane.Found()) {
                BRepBuilderAPI_MakeFace mf(plane.Surface(), mw.Wire(), true);
                if (mf.IsDone()) {
                    face = mf.Face();
                    BRepLib::BuildCurves3d(face);
                    TopoDS_Shell shell;
                    bb.MakeShell(shell);
                    bb.Add(shell, face);
                    shell.Closed(false);
                    result = shell;
                }
            }
        }
        if (result.IsNull()) result = compoundOf(edges);
        CommitRequest req;
        req.body = bodyTag;
        req.lumps.push_back(result);
        commit(req);
        ListData& el = outputList(edgeList, LIST_TYPE_TAG);
        ListData& fl = outputList(faceList, LIST_TYPE_TAG);
        if (int t = tagOfShape(bodyTag, edge)) el.ints.push_back(t);
        if (!face.IsNull())
            if (int t = tagOfShape(bodyTag, face)) fl.ints.push_back(t);
    });
}

void CRFASU(const int* face, int* surfaceType, int* surface, int* state, int* ifail) {
    kiCall("CRFASU", ifail, [&] {
        Entity& fe = needKind(needArg(face), Kind::Face);
        int& type = needArg(surfaceType);
        int& surf = needArg(surface);
        int& st = needArg(state);
        if (int armed = seamState("CRFASU")) {
            st = armed;
            type = 0;
            surf = 0;
            return;
        }
        Handle(Geom_Surface) s = BRep_Tool::Surface(TopoDS::Face(fe.shape));
        if (s.IsNull()) {  // a face without a surface: a plane fitted to its boundary
            BRepLib_FindSurface fit(fe.shape, 1e-7, true, true);
            if (!fit.Found()) {
                st = SWEEP_FAILED;
                type = 0;
                surf = 0;
                return;
            }
            BRep_Builder().UpdateFace(TopoDS::Face(fe.shape), fit.Surface(), TopLoc_Location(), 1e-7);
            BRepLib::BuildCurves3d(fe.shape);
        }
        surf = faceSurfaceTag(fe);
        type = need(surf).cls;
        st = SWEEP_OK;
    });
}

void RETLEN(const int* edge, int* result, int* ifail) {
    kiCall("RETLEN", ifail, [&] {
        Entity& ee = needKind(needArg(edge), Kind::Edge);
        int& out = needArg(result);
        if (int armed = seamState("RETLEN")) {
            out = armed;
            return;
        }
        const TopoDS_Edge& e = TopoDS::Edge(ee.shape);
        // Exact when the curve meets the edge's faces within the default precision.
        double deviation = 0.0;
        ShapeAnalysis_Edge sae;
        const BodyData& b = needBody(ee.body);
        TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
        TopExp::MapShapesAndUniqueAncestors(b.shape, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
        if (const TopTools_ListOfShape* faces = edgeFaces.Seek(e))
            for (TopTools_ListOfShape::Iterator it(*faces); it.More(); it.Next()) {
                double d = 0.0;
                sae.CheckSameParameter(e, TopoDS::Face(it.Value()), d);
                deviation = std::max(deviation, d);
            }
        if (deviation > 1e-7) {
            out = TOLERANCE_TOLERANT;
            return;
        }
        // Set back (not only raised) and the set value forgotten; the vertices keep theirs:
        // other edges may need them.
        Handle(BRep_TEdge)::DownCast(e.TShape())->Tolerance(1e-7);
        toleranceReset(*edge);
        out = TOLERANCE_EXACT;
    });
}

}  // extern "C"
