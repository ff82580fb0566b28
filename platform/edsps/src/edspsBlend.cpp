// Blend family: BLECRB and BLECVR attach fillets and chamfers to edges, BLECHK checks them,
// BLEREM drops one, BLEFIX makes every blend pending on a body in one step through the commit
// step. Faces the blends trim keep their tags and attributes; blend faces are new and carry
// none. A blend whose size does not fit its faces comes back as a blend fault with the body
// unchanged.
#include "edspsGeomUtil.h"
#include "edspsHistory.h"
#include "edspsSizeBox.h"
#include "edspsStateSeam.h"
#include "edspsVerifiedFaces.h"
#include "edsps/ki.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepTools.hxx>
#include <BRepFilletAPI_MakeChamfer.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <ShapeAnalysis_Surface.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace edsps {
namespace {

// A blend attached to an edge and not yet made.
struct PendingBlend {
    int edge = 0;
    TopoDS_Shape edgeShape;  // the edge as it was attached: a changed edge drops its blend
    int kind = BLEND_KIND_FILLET;
    double size1 = 0.0, size2 = 0.0;  // fillet: radius (at the edge's ends when variable)
    bool variable = false;
    std::vector<std::pair<double, double>> law;  // variable: (edge parameter, radius), sorted
    int leftFace = 0;                            // chamfer: the face size1 is measured on
    double tolerance = 0.0;
};

// Pending blends per body, in attach order.
std::unordered_map<int, std::vector<PendingBlend>>& pendingByBody() {
    static std::unordered_map<int, std::vector<PendingBlend>> m;
    return m;
}

bool stillValid(const PendingBlend& p, int body) {
    const Entity* e = find(p.edge);
    return e != nullptr && e->kind == Kind::Edge && e->body == body && e->shape.IsSame(p.edgeShape);
}

// The live pending blends of a body (stale ones are dropped).
std::vector<PendingBlend>& pendingOf(int body) {
    std::vector<PendingBlend>& v = pendingByBody()[body];
    v.erase(std::remove_if(v.begin(), v.end(), [&](const PendingBlend& p) { return !stillValid(p, body); }),
            v.end());
    return v;
}

PendingBlend* pendingOfEdge(int edge) {
    const Entity* e = find(edge);
    if (e == nullptr || e->kind != Kind::Edge) return nullptr;
    for (PendingBlend& p : pendingOf(e->body))
        if (p.edge == edge) return &p;
    return nullptr;
}

struct BlendOptions {
    bool replace = false;
    double tolerance = 0.0;
};

BlendOptions readOptions(const int* nopts, const int* opts, const int* optData) {
    BlendOptions o;
    int n = needArg(nopts);
    if (n < 0) fail(FAULT_BAD_VALUE);
    if (n > 0 && (opts == nullptr || optData == nullptr)) fail(FAULT_NULL_ARGUMENT);
    for (int i = 0; i < n; ++i) {
        switch (opts[i]) {
            case BLEND_OPT_REPLACE: o.replace = true; break;
            case BLEND_OPT_TOLERANCE: {
                const ListData& l = needList(optData[i], LIST_TYPE_REAL);
                if (l.reals.empty() || !(l.reals.front() > 0.0)) fail(FAULT_BAD_VALUE);
                o.tolerance = l.reals.front();
                break;
            }
            case BLEND_OPT_NO_PROPAGATE:
            case BLEND_OPT_XSECT_ROUND:
            case BLEND_OPT_XSECT_CHORD:
            case BLEND_OPT_XSECT_CHORD2:
            case BLEND_OPT_XSECT_CONIC:
            case BLEND_OPT_XSECT_CURV: break;
            default: fail(FAULT_BAD_VALUE);
        }
    }
    return o;
}

// The faces of the body that use the edge: (left, right), left the face whose use of the edge
// runs with it. Fault 900 unless there are exactly two.
std::pair<int, int> facesOfEdge(int edge) {
    const Entity& e = need(edge);
    const BodyData& b = needBody(e.body);
    int left = 0, right = 0, uses = 0;
    for (int f : b.faces) {
        for (TopExp_Explorer ex(need(f).shape, TopAbs_EDGE); ex.More(); ex.Next()) {
            if (!ex.Current().IsSame(e.shape)) continue;
            ++uses;
            if (ex.Current().Orientation() != TopAbs_REVERSED && left == 0)
                left = f;
            else if (right == 0)
                right = f;
        }
    }
    if (uses != 2 || left == 0 || right == 0 || left == right) fail(FAULT_BLEND_ATTACH);
    return {left, right};
}

// An edge that can carry a blend: an edge of a solid or sheet with two faces.
Entity& blendableEdge(int tag) {
    Entity* e = find(tag);
    if (e == nullptr || e->kind != Kind::Edge) fail(FAULT_BLEND_ATTACH);
    const BodyData& b = needBody(e->body);
    if (b.type != BODY_TYPE_SOLID && b.type != BODY_TYPE_SHEET) fail(FAULT_BLEND_ATTACH);
    facesOfEdge(tag);
    return *e;
}

// Drops the pending blends of bodies that no longer exist.
void forgetDeadBodies() {
    auto& m = pendingByBody();
    for (auto it = m.begin(); it != m.end();) {
        const Entity* e = find(it->first);
        if (e == nullptr || e->kind != Kind::Body || it->second.empty())
            it = m.erase(it);
        else
            ++it;
    }
}

void attach(int body, const PendingBlend& blend, bool replace) {
    forgetDeadBodies();
    std::vector<PendingBlend>& v = pendingOf(body);
    auto it = std::find_if(v.begin(), v.end(), [&](const PendingBlend& p) { return p.edge == blend.edge; });
    if (it != v.end()) {
        if (!replace) fail(FAULT_BLEND_ATTACH);
        *it = blend;
        return;
    }
    v.push_back(blend);
}

// Distance from a point to the edge (its curve between its ends).
double distanceToEdge(const gp_Pnt& p, const TopoDS_Edge& edge, double* param = nullptr) {
    double t0, t1;
    Handle(Geom_Curve) c = BRep_Tool::Curve(edge, t0, t1);
    if (c.IsNull()) return 0.0;
    double best = p.Distance(c->Value(t0)), bestT = t0;
    double d1 = p.Distance(c->Value(t1));
    if (d1 < best) {
        best = d1;
        bestT = t1;
    }
    GeomAPI_ProjectPointOnCurve proj(p, c, t0, t1);
    if (proj.NbPoints() > 0 && proj.LowerDistance() < best) {
        best = proj.LowerDistance();
        bestT = proj.LowerDistanceParameter();
    }
    if (param != nullptr) *param = bestT;
    return best;
}

// How far the face reaches from the edge: the largest distance of a point of its boundary or
// of a grid of points inside it (a disc's centre lies inside, away from its one edge). The
// caller only asks whether the blend's need fits (need <= reach + slack), so the walk stops as
// soon as it does; the boundary, cheap to sample, goes first, and the grid (a classification a
// point) is walked only for faces whose boundary stays close to the edge.
constexpr double kFitSlack = 1e-7;
double faceReach(const TopoDS_Face& face, const TopoDS_Edge& edge, double need) {
    double reach = 0.0;
    for (TopExp_Explorer ex(face, TopAbs_EDGE); ex.More(); ex.Next()) {
        const TopoDS_Edge& fe = TopoDS::Edge(ex.Current());
        if (BRep_Tool::Degenerated(fe) || fe.IsSame(edge)) continue;  // the edge itself is at 0
        BRepAdaptor_Curve c(fe);
        const int n = 16;
        for (int i = 0; i <= n; ++i) {
            double t = c.FirstParameter() + (c.LastParameter() - c.FirstParameter()) * i / n;
            reach = std::max(reach, distanceToEdge(c.Value(t), edge));
            if (!(need > reach + kFitSlack)) return reach;
        }
    }
    double u0, u1, v0, v1;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    Handle(Geom_Surface) surf = BRep_Tool::Surface(face);
    BRepClass_FaceClassifier classifier;
    const int n = 8;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) {
            gp_Pnt2d uv(u0 + (u1 - u0) * i / n, v0 + (v1 - v0) * j / n);
            classifier.Perform(face, uv, 1e-7);
            if (classifier.State() != TopAbs_IN) continue;
            reach = std::max(reach, distanceToEdge(surf->Value(uv.X(), uv.Y()), edge));
            if (!(need > reach + kFitSlack)) return reach;
        }
    return reach;
}

// How far the blend reaches across each of its two faces from the edge: a fillet of radius r
// between faces whose normals make the angle phi touches them r tan(phi / 2) away; a chamfer
// its distances. The blend fits when both reaches stay inside their faces.
struct Fit {
    bool fits = true;
    int face = 0;  // the face it does not fit
};

Fit blendFits(const PendingBlend& p, const std::pair<int, int>& faces) {
    const TopoDS_Edge& edge = TopoDS::Edge(need(p.edge).shape);
    auto [left, right] = faces;
    const TopoDS_Face& lf = TopoDS::Face(need(left).shape);
    const TopoDS_Face& rf = TopoDS::Face(need(right).shape);
    double need1 = p.size1, need2 = p.size2;
    if (p.kind == BLEND_KIND_FILLET) {
        double rmax = p.law.empty() ? p.size1 : 0.0;  // a variable fillet: its largest radius
        for (auto& lr : p.law) rmax = std::max(rmax, lr.second);
        BRepAdaptor_Curve c(edge);
        gp_Pnt mid = c.Value(0.5 * (c.FirstParameter() + c.LastParameter()));
        double phi = faceNormalNear(lf, mid).Angle(faceNormalNear(rf, mid));
        double reach = rmax * std::tan(0.5 * std::min(phi, M_PI - 1e-6));
        need1 = need2 = reach;
    }
    if (need1 > faceReach(lf, edge, need1) + kFitSlack) return {false, left};
    if (need2 > faceReach(rf, edge, need2) + kFitSlack) return {false, right};
    return {};
}

// Relative place on the fillet contour of edge parameter t.
double relativeOnContour(BRepFilletAPI_MakeFillet& mf, int ic, const TopoDS_Edge& edge, double t) {
    double t0, t1;
    BRep_Tool::Range(edge, t0, t1);
    double f = (t1 - t0) != 0.0 ? (t - t0) / (t1 - t0) : 0.0;
    TopoDS_Vertex v0 = TopExp::FirstVertex(edge), v1 = TopExp::LastVertex(edge);
    double a0 = mf.RelativeAbscissa(ic, v0), a1 = mf.RelativeAbscissa(ic, v1);
    if (mf.NbEdges(ic) == 1 && mf.Closed(ic) == Standard_False) {
        a0 = mf.FirstVertex(ic).IsSame(v0) ? 0.0 : 1.0;
        a1 = 1.0 - a0;
    }
    return std::clamp(a0 + f * (a1 - a0), 0.0, 1.0);
}

// The faces of result that start does not hold: the blend faces and the faces they cut back.
std::vector<TopoDS_Face> facesMadeOrChanged(const TopoDS_Shape& start, const TopoDS_Shape& result) {
    TopTools_IndexedMapOfShape before;
    TopExp::MapShapes(start, TopAbs_FACE, before);
    std::vector<TopoDS_Face> changed;
    for (TopExp_Explorer f(result, TopAbs_FACE); f.More(); f.Next())
        if (!before.Contains(f.Current())) changed.push_back(TopoDS::Face(f.Current()));
    return changed;
}

#ifdef EDSPS_TEST_SEAMS
// Test seam "state:BLEFIX.result": the first blend face is moved off its edges, so that the
// local check has a fault to find. Only new topology is touched; the body's shape is not.
void spoilFirstNewFace(const std::vector<TopoDS_Face>& changed, const TopoDS_Shape& start) {
    TopTools_IndexedMapOfShape edgesBefore;
    TopExp::MapShapes(start, TopAbs_EDGE, edgesBefore);
    for (const TopoDS_Face& f : changed) {
        bool allNew = true;
        for (TopExp_Explorer e(f, TopAbs_EDGE); e.More() && allNew; e.Next()) allNew = !edgesBefore.Contains(e.Current());
        if (!allNew) continue;
        TopLoc_Location loc;
        Handle(Geom_Surface) moved = Handle(Geom_Surface)::DownCast(BRep_Tool::Surface(f, loc)->Translated(gp_Vec(0, 0, 1)));
        BRep_Builder().UpdateFace(f, moved, loc, BRep_Tool::Tolerance(f));
        return;
    }
}
#endif

// The blend's own check, as a kernel's local check: each face the blend made or cut back, with
// its loops, edges and vertices. Faces it left alone are not looked at: a body invalid there
// before the fix is the business of the body check.
// The faces found valid go to checked.
bool blendResultValid(const TopoDS_Shape& start, const TopoDS_Shape& result, std::vector<TopoDS_Face>& checked) {
    std::vector<TopoDS_Face> changed = facesMadeOrChanged(start, result);
#ifdef EDSPS_TEST_SEAMS
    if (seamState("BLEFIX.result") != 0) spoilFirstNewFace(changed, start);
#endif
    if (changed.empty()) return true;
    // One analysis of them together: an edge or vertex they share is checked once, in the
    // context of each of its faces among them.
    TopoDS_Compound faces;
    BRep_Builder bb;
    bb.MakeCompound(faces);
    for (const TopoDS_Face& f : changed) {
        storePlaneCurves(f);  // the check looks up every edge on the face
        bb.Add(faces, f);
    }
    if (!BRepCheck_Analyzer(faces).IsValid()) return false;
    checked = std::move(changed);
    return true;
}

struct FixOutcome {
    TopoDS_Shape shape;
    Handle(BRepTools_History) history;
    std::vector<std::pair<TopoDS_Shape, int>> generatedBy;  // blend face -> pending index
    std::vector<std::pair<TopoDS_Shape, TopoDS_Shape>> patchAt;  // patch face -> original vertex
    int fault = 0;
    int faultEdge = 0;
    std::vector<TopoDS_Face> checked;  // the faces the check found valid
};

// Runs the fillets, then the chamfers, on the shape. A failure sets fault (16064) and the edge.
FixOutcome makeBlends(const TopoDS_Shape& start, const std::vector<PendingBlend>& blends) {
    FixOutcome out;
    out.shape = start;
    storePlaneCurves(out.shape);  // the blend looks up every edge on its faces, many times
    out.history = new BRepTools_History;
    std::vector<size_t> fillets, chamfers;
    for (size_t i = 0; i < blends.size(); ++i)
        (blends[i].kind == BLEND_KIND_FILLET ? fillets : chamfers).push_back(i);
    // The edge (or face) as it is in the current shape, after the earlier step.
    auto now = [&](const TopoDS_Shape& s) -> TopoDS_Shape {
        if (out.history->IsRemoved(s)) return TopoDS_Shape();
        const TopTools_ListOfShape& m = out.history->Modified(s);
        return m.IsEmpty() ? s : m.First();
    };
    auto recordGenerated = [&](BRepFilletAPI_LocalOperation& algo, const std::vector<size_t>& which,
                               const TopoDS_Shape& input) {
        for (size_t i : which) {
            TopoDS_Shape e = now(blends[i].edgeShape);
            for (TopTools_ListOfShape::Iterator it(algo.Generated(e)); it.More(); it.Next())
                if (it.Value().ShapeType() == TopAbs_FACE) out.generatedBy.emplace_back(it.Value(), int(i));
            // Patches where blends meet come from the edges' vertices.
            TopoDS_Vertex ends[2];
            TopExp::Vertices(TopoDS::Edge(blends[i].edgeShape), ends[0], ends[1]);
            for (const TopoDS_Vertex& v : ends) {
                if (v.IsNull()) continue;
                TopoDS_Shape vn = now(v);
                if (vn.IsNull()) continue;
                for (TopTools_ListOfShape::Iterator it(algo.Generated(vn)); it.More(); it.Next())
                    if (it.Value().ShapeType() == TopAbs_FACE) out.patchAt.emplace_back(it.Value(), v);
            }
        }
        TopTools_ListOfShape args;
        args.Append(input);
        out.history->Merge(args, algo);
    };
    if (!fillets.empty()) {
        BRepFilletAPI_MakeFillet mf(out.shape);
        for (size_t i : fillets) {
            const PendingBlend& p = blends[i];
            TopoDS_Edge e = TopoDS::Edge(p.edgeShape);
            if (!p.variable) {
                mf.Add(p.size1, e);
                continue;
            }
            mf.Add(e);
            int ic = mf.Contour(e);
            if (ic == 0) continue;
            std::vector<std::pair<double, double>> ur;
            for (auto& [t, r] : p.law) ur.emplace_back(relativeOnContour(mf, ic, e, t), r);
            std::sort(ur.begin(), ur.end());
            if (ur.front().first > 1e-9) ur.insert(ur.begin(), {0.0, ur.front().second});
            if (ur.back().first < 1.0 - 1e-9) ur.emplace_back(1.0, ur.back().second);
            TColgp_Array1OfPnt2d arr(1, int(ur.size()));
            for (size_t k = 0; k < ur.size(); ++k) arr.SetValue(int(k) + 1, gp_Pnt2d(ur[k].first, ur[k].second));
            if (ur.size() == 2)
                mf.SetRadius(ur[0].second, ur[1].second, ic, 1);
            else
                mf.SetRadius(arr, ic, 1);
        }
        mf.Build();
        if (!mf.IsDone() || mf.NbFaultyContours() > 0) {
            out.fault = BLEND_FAULT_SURFACE;
            out.faultEdge = blends[fillets.front()].edge;
            if (mf.NbFaultyContours() > 0) {
                int ic = mf.FaultyContour(1);
                for (size_t i : fillets)
                    if (mf.Contour(TopoDS::Edge(blends[i].edgeShape)) == ic) out.faultEdge = blends[i].edge;
            }
            return out;
        }
        TopoDS_Shape input = out.shape;
        out.shape = mf.Shape();
        recordGenerated(mf, fillets, input);
    }
    if (!chamfers.empty()) {
        BRepFilletAPI_MakeChamfer mc(out.shape);
        for (size_t i : chamfers) {
            const PendingBlend& p = blends[i];
            TopoDS_Shape e = now(p.edgeShape), f = now(need(p.leftFace).shape);
            if (e.IsNull() || f.IsNull() || e.ShapeType() != TopAbs_EDGE || f.ShapeType() != TopAbs_FACE) {
                out.fault = BLEND_FAULT_SURFACE;
                out.faultEdge = p.edge;
                return out;
            }
            mc.Add(p.size1, p.size2, TopoDS::Edge(e), TopoDS::Face(f));
        }
        mc.Build();
        if (!mc.IsDone()) {
            out.fault = BLEND_FAULT_SURFACE;
            out.faultEdge = blends[chamfers.front()].edge;
            return out;
        }
        TopoDS_Shape input = out.shape;
        out.shape = mc.Shape();
        recordGenerated(mc, chamfers, input);
    }
    if (!blendResultValid(start, out.shape, out.checked)) {
        out.fault = BLEND_FAULT_SURFACE;
        out.faultEdge = blends.front().edge;
    }
    return out;
}

void emptyFixOutputs(int* nfaces, int* faceList, int* listOfLists, int* intList) {
    *nfaces = 0;
    outputList(faceList, LIST_TYPE_TAG);
    outputList(listOfLists, LIST_TYPE_TAG);
    outputList(intList, LIST_TYPE_INT);
}

}  // namespace

// Unit outward normal of the face at the point of its surface nearest to p.
gp_Dir faceNormalNear(const TopoDS_Face& face, const gp_Pnt& p) {
    Handle(Geom_Surface) s = BRep_Tool::Surface(face);
    ShapeAnalysis_Surface sas(s);
    gp_Pnt2d uv = sas.ValueOfUV(p, 1e-7);
    BRepAdaptor_Surface as(face);
    BRepLProp_SLProps props(as, uv.X(), uv.Y(), 1, 1e-9);
    if (!props.IsNormalDefined()) fail(FAULT_ALGORITHM);
    gp_Dir n = props.Normal();
    if (face.Orientation() == TopAbs_REVERSED) n.Reverse();
    return n;
}

}  // namespace edsps

using namespace edsps;

extern "C" {

void BLECRB(const int* edges, const int* kind, const double* size1, const double* size2, const int* nopts,
            const int* opts, const int* optData, int* blendList, int* nblends, int* ifail) {
    kiCall("BLECRB", ifail, [&] {
        const ListData& list = needList(needArg(edges), LIST_TYPE_TAG);
        int k = needArg(kind);
        if (k != BLEND_KIND_FILLET && k != BLEND_KIND_CHAMFER) fail(FAULT_BAD_VALUE);
        double s1 = needArg(size1), s2 = needArg(size2);
        BlendOptions o = readOptions(nopts, opts, optData);
        if (needArg(blendList) != 0) needList(*blendList, LIST_TYPE_TAG);
        if (!(s1 > 0.0) || !(s2 > 0.0) || !std::isfinite(s1) || !std::isfinite(s2)) fail(FAULT_BLEND_SIZE);
        needSize(s1, FAULT_BLEND_SIZE);  // a size beyond the size box
        needSize(s2, FAULT_BLEND_SIZE);
        if (k == BLEND_KIND_FILLET && std::abs(s1 - s2) > 1e-12 * std::max(1.0, s1)) fail(FAULT_BLEND_SIZE);
        if (list.ints.empty()) fail(FAULT_BLEND_ATTACH);
        // Everything is checked before the first blend is attached.
        int body = 0;
        std::vector<PendingBlend> made;
        for (int t : list.ints) {
            Entity& e = blendableEdge(t);
            if (body == 0) body = e.body;
            if (e.body != body) fail(FAULT_BLEND_ATTACH);
            if (std::any_of(made.begin(), made.end(), [&](const PendingBlend& p) { return p.edge == t; }))
                continue;
            if (!o.replace && pendingOfEdge(t) != nullptr) fail(FAULT_BLEND_ATTACH);
            PendingBlend p;
            p.edge = t;
            p.edgeShape = e.shape;
            p.kind = k;
            p.size1 = s1;
            p.size2 = s2;
            p.leftFace = facesOfEdge(t).first;
            p.tolerance = o.tolerance;
            made.push_back(p);
        }
        for (const PendingBlend& p : made) attach(body, p, true);
        ListData& out = outputList(blendList, LIST_TYPE_TAG);
        for (const PendingBlend& p : made) out.ints.push_back(p.edge);
        if (nblends != nullptr) *nblends = int(made.size());
    });
}

void BLECVR(const int* edge, const int* npoints, const double* points, const double* radii, const int* nopts,
            const int* opts, const int* optData, int* blend, const double* tolerance, int* ifail) {
    kiCall("BLECVR", ifail, [&] {
        int t = needArg(edge);
        int n = needArg(npoints);
        if (points == nullptr || radii == nullptr) fail(FAULT_NULL_ARGUMENT);
        needArg(blend);
        if (n < 2) fail(FAULT_BAD_VALUE);
        BlendOptions o = readOptions(nopts, opts, optData);
        Entity& e = blendableEdge(t);
        if (!o.replace && pendingOfEdge(t) != nullptr) fail(FAULT_BLEND_ATTACH);
        const TopoDS_Edge& te = TopoDS::Edge(e.shape);
        PendingBlend p;
        p.edge = t;
        p.edgeShape = e.shape;
        p.kind = BLEND_KIND_FILLET;
        p.variable = true;
        p.tolerance = o.tolerance > 0.0 ? o.tolerance : (tolerance != nullptr ? *tolerance : 0.0);
        double far = std::max(1e-3, p.tolerance);
        for (int i = 0; i < n; ++i) {
            double r = radii[3 * i];
            if (!(r > 0.0) || !std::isfinite(r)) fail(FAULT_BLEND_SIZE);
            needSize(r, FAULT_BLEND_SIZE);
            double param = 0.0;
            if (distanceToEdge(toPnt(points + 3 * i), te, &param) > far) fail(FAULT_BLEND_SIZE);
            p.law.emplace_back(param, r);
        }
        std::sort(p.law.begin(), p.law.end());
        p.size1 = p.size2 = std::max(p.law.front().second, p.law.back().second);
        p.leftFace = facesOfEdge(t).first;
        attach(e.body, p, true);
        ListData& out = outputList(blend, LIST_TYPE_TAG);
        out.ints.push_back(t);
    });
}

void BLECHK(const int* blends, const int* level, int* nfaults, int* codeList, int* entityList, int* extraList,
            int* ifail) {
    kiCall("BLECHK", ifail, [&] {
        const ListData& list = needList(needArg(blends), LIST_TYPE_TAG);
        (void)level;
        int& count = needArg(nfaults);
        if (needArg(codeList) != 0) needList(*codeList, LIST_TYPE_INT);
        if (needArg(entityList) != 0) needList(*entityList, LIST_TYPE_TAG);
        if (extraList != nullptr && *extraList != 0) needList(*extraList, LIST_TYPE_TAG);
        std::vector<int> bad;
        for (int t : list.ints) {
            const PendingBlend* p = pendingOfEdge(t);
            if (p == nullptr) continue;
            if (!blendFits(*p, facesOfEdge(p->edge)).fits) bad.push_back(t);
        }
        ListData& codes = outputList(codeList, LIST_TYPE_INT);
        ListData& ents = outputList(entityList, LIST_TYPE_TAG);
        if (extraList != nullptr) outputList(extraList, LIST_TYPE_TAG);
        for (int t : bad) {
            codes.ints.push_back(BLEND_FAULT_UNMAKEABLE);
            ents.ints.push_back(t);
        }
        count = int(bad.size());
    });
}

void BLEREM(const int* edge, int* ifail) {
    kiCall("BLEREM", ifail, [&] {
        Entity& e = need(needArg(edge));
        if (e.kind != Kind::Edge) fail(FAULT_WRONG_CLASS);
        std::vector<PendingBlend>& v = pendingOf(e.body);
        v.erase(std::remove_if(v.begin(), v.end(), [&](const PendingBlend& p) { return p.edge == *edge; }), v.end());
    });
}

void BLEFIX(const int* body, int* nfaces, int* faceList, int* listOfLists, int* intList, int* blendFault,
            int* faultEntity1, int* faultEntity2, int* ifail) {
    kiCall("BLEFIX", ifail, [&] {
        int b = needArg(body);
        Entity* be = find(b);
        if (be == nullptr || be->kind != Kind::Body) fail(FAULT_BLEND_ATTACH);
        BodyData& bd = needBody(b);
        if (bd.type != BODY_TYPE_SOLID && bd.type != BODY_TYPE_SHEET) fail(FAULT_BLEND_ATTACH);
        needArg(nfaces);
        needArg(blendFault);
        needArg(faultEntity1);
        needArg(faultEntity2);
        if (needArg(faceList) != 0) needList(*faceList, LIST_TYPE_TAG);
        if (needArg(listOfLists) != 0) needList(*listOfLists, LIST_TYPE_TAG);
        if (needArg(intList) != 0) needList(*intList, LIST_TYPE_INT);
        *blendFault = 0;
        *faultEntity1 = *faultEntity2 = 0;
        if (int armed = seamState("BLEFIX")) {
            emptyFixOutputs(nfaces, faceList, listOfLists, intList);
            *blendFault = armed;
            return;
        }
        std::vector<PendingBlend> blends = pendingOf(b);
        if (blends.empty()) fail(FAULT_BLEND_SIZE);
        auto blendFailed = [&](int code, int edge, int face) {
            emptyFixOutputs(nfaces, faceList, listOfLists, intList);
            *blendFault = code;
            *faultEntity1 = edge;
            *faultEntity2 = face;
        };
        // The faces each blend runs between, and the edge identifiers, before the shape changes.
        std::vector<std::pair<int, int>> between;
        std::vector<int> edgeIds;
        for (const PendingBlend& p : blends) {
            between.push_back(facesOfEdge(p.edge));
            Fit fit = blendFits(p, between.back());
            if (!fit.fits) return blendFailed(BLEND_FAULT_TOO_LARGE, p.edge, fit.face);
            edgeIds.push_back(need(p.edge).identifier);
        }
        const std::unordered_set<int> facesBefore(bd.faces.begin(), bd.faces.end());
        NCollection_DataMap<TopoDS_Shape, int, TopTools_ShapeMapHasher> faceBefore;  // shape before the fix -> tag
        for (int f : bd.faces) faceBefore.Bind(need(f).shape, f);
        TopTools_IndexedDataMapOfShapeListOfShape vertexFaces;
        TopExp::MapShapesAndUniqueAncestors(bd.shape, TopAbs_VERTEX, TopAbs_FACE, vertexFaces);
        FixOutcome fix;
        try {
            fix = makeBlends(bd.shape, blends);
        } catch (const KernelFault&) {
            throw;
        } catch (...) {
            fix.fault = BLEND_FAULT_SURFACE;
            fix.faultEdge = blends.front().edge;
        }
        if (fix.fault != 0) {
            int face = 0;
            for (size_t i = 0; i < blends.size(); ++i)
                if (blends[i].edge == fix.faultEdge) face = between[i].first;
            return blendFailed(fix.fault, fix.faultEdge, face);
        }
        OcctHistory history(fix.history);
        CommitRequest req;
        req.body = b;
        req.lumps.push_back(fix.shape);
        req.history = &history;
        commit(req);
        pendingByBody().erase(b);
        rememberValidFaces(fix.checked);  // the caller's check of each new face follows

        // New faces in kernel order (appended by the commit), each with what made it.
        ListData& faces = outputList(faceList, LIST_TYPE_TAG);
        ListData& lists = outputList(listOfLists, LIST_TYPE_TAG);
        ListData& ints = outputList(intList, LIST_TYPE_INT);
        int made = 0;
        NCollection_DataMap<TopoDS_Shape, int, TopTools_ShapeMapHasher> generatedBy;  // the last entry wins
        for (auto& [shape, idx] : fix.generatedBy) generatedBy.Bind(shape, idx);
        for (int f : needBody(b).faces) {
            if (facesBefore.count(f) != 0) continue;
            const int* blendOf = generatedBy.Seek(need(f).shape);
            const int source = blendOf == nullptr ? -1 : *blendOf;
            int l = newEntity(Kind::List, CLASS_LIST);
            Entity& le = *session().table[size_t(l)];
            le.list = std::make_unique<ListData>();
            le.list->type = LIST_TYPE_TAG;
            if (source >= 0) {
                for (int side : {between[size_t(source)].first, between[size_t(source)].second})
                    if (const Entity* se = find(side); se != nullptr && se->body == b) le.list->ints.push_back(side);
            } else {
                // A patch where blends meet: the surviving faces that met at its vertex.
                for (auto& [shape, vertex] : fix.patchAt) {
                    if (!shape.IsSame(need(f).shape)) continue;
                    const TopTools_ListOfShape* fs = vertexFaces.Seek(vertex);
                    if (fs == nullptr) continue;
                    for (TopTools_ListOfShape::Iterator it(*fs); it.More(); it.Next()) {
                        const int* old = faceBefore.Seek(it.Value());
                        if (old == nullptr) continue;
                        const Entity* oe = find(*old);
                        if (oe == nullptr || oe->body != b) continue;
                        if (std::find(le.list->ints.begin(), le.list->ints.end(), *old) == le.list->ints.end())
                            le.list->ints.push_back(*old);
                    }
                    break;
                }
            }
            faces.ints.push_back(f);
            lists.ints.push_back(l);
            ints.ints.push_back(source >= 0 ? edgeIds[size_t(source)] : 0);
            ++made;
        }
        *nfaces = made;
    });
}

}  // extern "C"
