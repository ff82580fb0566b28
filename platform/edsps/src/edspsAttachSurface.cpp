// ATTGEO of another surface onto a face whose own surface DETGEO detached: the face is rebuilt
// on the new surface. Its edges and vertices stay the same shapes (so they keep their tags) and
// get p-curves on the new surface by projection, chained across periodic directions so that
// every wire closes in the parameter plane; tolerances widen where the boundary lies off the
// new surface. The face keeps its tag through the commit step.
#include "edspsGeomUtil.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepCheck_Shell.hxx>
#include <BRepTools.hxx>
#include <ShapeAnalysis.hxx>
#include <ShapeConstruct_ProjectCurveOnSurface.hxx>
#include <ShapeFix_Face.hxx>
#include <ShapeBuild_ReShape.hxx>
#include <BRepTools_ReShape.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_TEdge.hxx>
#include <BRep_TVertex.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomProjLib.hxx>
#include <Geom2d_Line.hxx>
#include <Precision.hxx>
#include <Geom2d_Curve.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Vec2d.hxx>

#include <algorithm>
#include <cmath>

namespace edsps {

namespace {

// The boundary may lie this far off the new surface (or as far as its edge's tolerance, when
// that is larger, as SETLEN set it for the change); further is a surface that does not fit.
constexpr double kMaxWidening = 1e-5;
constexpr int kSamples = 24;

gp_Vec surfaceNormal(const Handle(Geom_Surface)& s, double u, double v) {
    gp_Pnt p;
    gp_Vec du, dv;
    s->D1(u, v, p, du, dv);
    return du.Crossed(dv);
}

// One use of an edge by a wire of the new face, with its p-curve on the new surface.
struct EdgeUse {
    TopoDS_Edge edge;  // oriented as the new face uses it
    Handle(Geom2d_Curve) pcurve;
};

// Whether the two surfaces' normals agree along the face's boundary: it decides whether the
// wires turn. Surfaces that cross there do not fit (9010).
bool normalsAgree(const TopTools_IndexedMapOfShape& edges, const TopoDS_Face& fwd, const Handle(Geom_Surface)& own,
                  const Handle(Geom_Surface)& surf) {
    double agreement = 0.0;
    for (int i = 1; i <= edges.Extent(); ++i) {
        const TopoDS_Edge ed = TopoDS::Edge(edges(i));
        if (BRep_Tool::Degenerated(ed)) fail(FAULT_NOT_BUILT);
        double f = 0.0, l = 0.0, pf = 0.0, pl = 0.0;
        Handle(Geom_Curve) c = BRep_Tool::Curve(ed, f, l);
        Handle(Geom2d_Curve) pc = BRep_Tool::CurveOnSurface(ed, fwd, pf, pl);
        if (c.IsNull() || pc.IsNull()) fail(FAULT_NOT_BUILT);
        const double t = 0.5 * (f + l);
        double u = 0.0, v = 0.0, dist = 0.0;
        if (!closestOnSurface(surf, c->Value(t), u, v, dist)) fail(FAULT_ALGORITHM);
        const gp_Pnt2d uv0 = pc->Value(t);
        gp_Vec n0 = surfaceNormal(own, uv0.X(), uv0.Y()), n1 = surfaceNormal(surf, u, v);
        if (n0.Magnitude() < 1e-12 || n1.Magnitude() < 1e-12) continue;
        agreement += n0.Normalized().Dot(n1.Normalized());
    }
    if (std::fabs(agreement) < 0.5) fail(FAULT_ALGORITHM);
    return agreement > 0.0;
}

// A face of a solid, or one joined to other faces, keeps its outward side: turning it over
// is refused (9004).
void refuseTurningOver(const BodyData& body, const TopTools_IndexedMapOfShape& edges) {
    if (body.type != BODY_TYPE_SHEET) fail(FAULT_BAD_VALUE);
    TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
    TopExp::MapShapesAndUniqueAncestors(body.shape, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
    for (int i = 1; i <= edges.Extent(); ++i)
        if (const TopTools_ListOfShape* fs = edgeFaces.Seek(edges(i)))
            if (fs->Extent() > 1) fail(FAULT_BAD_VALUE);
}

// The p-curve of the edge on the surface by the sampling projection, which also finds a curve
// that runs along a degenerate row of a freeform surface; null when it fails too.
Handle(Geom2d_Curve) projectedBySampling(const TopoDS_Edge& ed, const Handle(Geom_Curve)& c, double f, double l,
                                         const Handle(Geom_Surface)& surf) {
    ShapeConstruct_ProjectCurveOnSurface project;
    project.Init(surf, BRep_Tool::Tolerance(ed));
    Handle(Geom2d_Curve) pc;
    Handle(Geom_Curve) curve = c;
    if (!project.Perform(curve, f, l, pc)) return Handle(Geom2d_Curve)();
    return pc;
}

// P-curves on the new surface, wire by wire (turned when the normals disagree), each use
// shifted by whole periods so that it starts where the previous one ended; a hole starts in
// the period of the outer wire.
void projectWires(const TopoDS_Face& fwd, const Handle(Geom_Surface)& surf, bool agree,
                  std::vector<TopoDS_Shape>& wires, std::vector<EdgeUse>& uses) {
    const double uPeriod = surf->IsUPeriodic() ? surf->UPeriod() : 0.0;
    const double vPeriod = surf->IsVPeriodic() ? surf->VPeriod() : 0.0;
    auto shiftBy = [](double from, double to, double period) {
        return period > 0.0 ? std::round((to - from) / period) * period : 0.0;
    };
    double outerU = 0.0, outerV = 0.0;
    for (TopoDS_Iterator it(fwd); it.More(); it.Next()) {
        if (it.Value().ShapeType() != TopAbs_WIRE) fail(FAULT_NOT_BUILT);
        const TopoDS_Wire w = TopoDS::Wire(it.Value());
        wires.push_back(agree ? TopoDS_Shape(w) : w.Reversed());
        std::vector<TopoDS_Edge> order;
        for (BRepTools_WireExplorer ex(w, fwd); ex.More(); ex.Next()) order.push_back(ex.Current());
        int inWire = 0;
        for (TopExp_Explorer ex(w, TopAbs_EDGE); ex.More(); ex.Next()) ++inWire;
        if (int(order.size()) != inWire) fail(FAULT_ALGORITHM);  // a wire that does not chain
        if (!agree) {
            std::reverse(order.begin(), order.end());
            for (TopoDS_Edge& e : order) e = TopoDS::Edge(e.Reversed());
        }
        const size_t first = uses.size();
        gp_Pnt2d prevEnd;
        for (size_t k = 0; k < order.size(); ++k) {
            const TopoDS_Edge& ed = order[k];
            double f = 0.0, l = 0.0;
            Handle(Geom_Curve) c = BRep_Tool::Curve(ed, f, l);
            Handle(Geom2d_Curve) pc = GeomProjLib::Curve2d(c, f, l, surf);
            if (pc.IsNull()) pc = projectedBySampling(ed, c, f, l, surf);
            if (pc.IsNull()) fail(FAULT_ALGORITHM);
            const bool forward = ed.Orientation() != TopAbs_REVERSED;
            gp_Pnt2d start = pc->Value(forward ? f : l);
            double du = 0.0, dv = 0.0;
            if (k > 0) {
                du = shiftBy(start.X(), prevEnd.X(), uPeriod);
                dv = shiftBy(start.Y(), prevEnd.Y(), vPeriod);
            } else if (first > 0) {
                du = shiftBy(start.X(), outerU, uPeriod);
                dv = shiftBy(start.Y(), outerV, vPeriod);
            }
            if (du != 0.0 || dv != 0.0) pc = Handle(Geom2d_Curve)::DownCast(pc->Translated(gp_Vec2d(du, dv)));
            if (pc.IsNull()) fail(FAULT_ALGORITHM);
            if (first == 0 && k == 0) {
                gp_Pnt2d s = pc->Value(forward ? f : l);
                outerU = s.X();
                outerV = s.Y();
            }
            prevEnd = pc->Value(forward ? l : f);
            uses.push_back({ed, pc});
        }
    }
}

// The tolerances the boundary's edges and vertices widen to, by how far they lie off the new
// surface; a boundary further off than kMaxWidening (or its edge's tolerance) does not fit.
struct Widening {
    std::vector<std::pair<TopoDS_Edge, double>> edges;
    std::vector<std::pair<TopoDS_Vertex, double>> vertices;
};

Widening widening(const std::vector<EdgeUse>& uses, const Handle(Geom_Surface)& surf) {
    Widening w;
    auto widen = [](auto& list, const auto& shape, double tol) {
        for (auto& [s, t] : list)
            if (s.IsSame(shape)) {
                t = std::max(t, tol);
                return;
            }
        list.emplace_back(shape, tol);
    };
    for (const EdgeUse& use : uses) {
        double f = 0.0, l = 0.0;
        Handle(Geom_Curve) c = BRep_Tool::Curve(use.edge, f, l);
        double dev = 0.0;
        for (int k = 0; k <= kSamples; ++k) {
            const double t = f + (l - f) * k / kSamples;
            const gp_Pnt2d uv = use.pcurve->Value(t);
            dev = std::max(dev, c->Value(t).Distance(surf->Value(uv.X(), uv.Y())));
        }
        const double current = BRep_Tool::Tolerance(use.edge);
        if (dev > std::max(kMaxWidening, current)) fail(FAULT_ALGORITHM);
        const double tol = std::max(current, dev > current ? dev * 1.05 : 0.0);
        widen(w.edges, use.edge, tol);
        TopoDS_Vertex v0, v1;  // in the edge's own direction, as the p-curve runs
        TopExp::Vertices(TopoDS::Edge(use.edge.Oriented(TopAbs_FORWARD)), v0, v1);
        for (int end = 0; end < 2; ++end) {
            const TopoDS_Vertex& v = end == 0 ? v0 : v1;
            if (v.IsNull()) continue;
            const gp_Pnt2d uv = use.pcurve->Value(end == 0 ? f : l);
            const double d = BRep_Tool::Pnt(v).Distance(surf->Value(uv.X(), uv.Y()));
            const double vt = BRep_Tool::Tolerance(v);
            widen(w.vertices, v, std::max({vt, tol, d > vt ? d * 1.05 : 0.0}));
        }
    }
    return w;
}

// The change made to the edges and vertices the face shares with its body (tolerances and
// p-curves on the new surface) and to the body's geometry list, with its undo: a failure
// before the commit ends leaves them as they were.
class SharedChange {
public:
    SharedChange(int bodyTag, const Handle(Geom_Surface)& surf, const Widening& w) : bodyTag_(bodyTag), surf_(surf) {
        for (auto& [e, t] : w.edges) saved_.push_back({e, BRep_Tool::Tolerance(e)});
        for (auto& [v, t] : w.vertices) saved_.push_back({v, BRep_Tool::Tolerance(v)});
    }

    void widenTolerances(const Widening& w) {
        for (auto& [e, t] : w.edges) Handle(BRep_TEdge)::DownCast(e.TShape())->UpdateTolerance(t);
        for (auto& [v, t] : w.vertices) Handle(BRep_TVertex)::DownCast(v.TShape())->UpdateTolerance(t);
    }

    // Each edge gets its p-curve (or the two of a seam) on the new surface over its range.
    void layPCurves(const TopTools_IndexedMapOfShape& edges, const std::vector<EdgeUse>& uses) {
        for (int i = 1; i <= edges.Extent(); ++i) {
            const TopoDS_Edge ed = TopoDS::Edge(edges(i).Oriented(TopAbs_FORWARD));
            Handle(Geom2d_Curve) onFwd, onRev;
            for (const EdgeUse& use : uses)
                if (use.edge.IsSame(ed)) (use.edge.Orientation() == TopAbs_REVERSED ? onRev : onFwd) = use.pcurve;
            double f = 0.0, l = 0.0;
            BRep_Tool::Range(ed, f, l);
            touched_.push_back(ed);
            if (!onFwd.IsNull() && !onRev.IsNull())
                bb_.UpdateEdge(ed, onFwd, onRev, surf_, identity_, BRep_Tool::Tolerance(ed));
            else
                bb_.UpdateEdge(ed, onFwd.IsNull() ? onRev : onFwd, surf_, identity_, BRep_Tool::Tolerance(ed));
            bb_.Range(ed, surf_, identity_, f, l);
        }
    }

    // The old surface becomes free geometry (the caller may delete it) unless another face of
    // the body still lies on it.
    void freeOwnSurface(int faceTag, const Handle(Geom_Surface)& own, int ownTag) {
        BodyData& body = needBody(bodyTag_);
        for (int f : body.faces)
            if (f != faceTag && BRep_Tool::Surface(TopoDS::Face(need(f).shape)) == own) return;
        if (ownTag == 0 || find(ownTag) == nullptr) return;
        auto at = std::find(body.geometry.begin(), body.geometry.end(), ownTag);
        if (at == body.geometry.end()) return;
        ownAt_ = int(at - body.geometry.begin());
        body.geometry.erase(at);
        need(ownTag).body = 0;
        ownTag_ = ownTag;
    }

    void undo() {
        for (const TopoDS_Edge& ed : touched_)
            bb_.UpdateEdge(ed, Handle(Geom2d_Curve)(), surf_, identity_, BRep_Tool::Tolerance(ed));
        for (const SavedTolerance& s : saved_) {
            if (s.shape.ShapeType() == TopAbs_EDGE)
                Handle(BRep_TEdge)::DownCast(s.shape.TShape())->Tolerance(s.tol);
            else
                Handle(BRep_TVertex)::DownCast(s.shape.TShape())->Tolerance(s.tol);
        }
        if (ownAt_ >= 0) {
            BodyData& b = needBody(bodyTag_);
            b.geometry.insert(b.geometry.begin() + std::min<size_t>(size_t(ownAt_), b.geometry.size()), ownTag_);
            need(ownTag_).body = bodyTag_;
        }
    }

private:
    struct SavedTolerance {
        TopoDS_Shape shape;
        double tol;
    };
    int bodyTag_;
    Handle(Geom_Surface) surf_;
    TopLoc_Location identity_;
    BRep_Builder bb_;
    std::vector<SavedTolerance> saved_;
    std::vector<TopoDS_Edge> touched_;
    int ownAt_ = -1;  // where the old surface sat in the body's geometry, when it was freed
    int ownTag_ = 0;
};

// The fixed face rebuilt on the body's surface with the body's own boundary edges and vertices
// in place of the copies the fix made of them (its seam and pole edges meet the copies). The fix
// also lays its face on a copy of the surface; every edge gets its p-curves from the fixed face
// on surf. Without this the face would share no edge with its neighbours and would not lie on
// the surface the body records. A boundary edge the fix split or dropped cannot be put back:
// the exchange fails.
TopoDS_Face withOwnBoundary(const TopoDS_Face& fixed, const std::vector<TopoDS_Shape>& wires,
                            const Handle(ShapeBuild_ReShape)& context, const Handle(Geom_Surface)& surf) {
    TopTools_IndexedMapOfShape own;
    for (const TopoDS_Shape& w : wires) {
        TopExp::MapShapes(w, TopAbs_EDGE, own);
        TopExp::MapShapes(w, TopAbs_VERTEX, own);
    }
    TopTools_IndexedMapOfShape present;
    TopExp::MapShapes(fixed, present);
    std::vector<std::pair<TopoDS_Shape, TopoDS_Shape>> back;  // copy, original
    for (int i = 1; i <= own.Extent(); ++i) {
        const TopoDS_Shape original = own(i).Oriented(TopAbs_FORWARD);
        if (present.Contains(original)) continue;
        const TopoDS_Shape copy = context->Value(original);
        if (copy.IsNull() || copy.ShapeType() != original.ShapeType() || !present.Contains(copy))
            fail(FAULT_ALGORITHM);
        if (copy.ShapeType() == TopAbs_EDGE) {
            double f = 0.0, l = 0.0, cf = 0.0, cl = 0.0;
            BRep_Tool::Range(TopoDS::Edge(original), f, l);
            BRep_Tool::Range(TopoDS::Edge(copy), cf, cl);
            if (std::abs(cf - f) > 1e-9 || std::abs(cl - l) > 1e-9) fail(FAULT_ALGORITHM);
        }
        back.emplace_back(copy, original);
    }
    auto ownOf = [&](const TopoDS_Shape& s) -> TopoDS_Shape {
        for (const auto& [copy, original] : back)
            if (s.IsSame(copy))
                return original.Oriented(copy.Orientation() == s.Orientation() ? TopAbs_FORWARD : TopAbs_REVERSED);
        return s;
    };
    BRep_Builder bb;
    const TopLoc_Location identity;
    TopoDS_Face face;
    bb.MakeFace(face, surf, identity, BRep_Tool::Tolerance(fixed));
    for (TopoDS_Iterator w(fixed, false); w.More(); w.Next()) {
        TopoDS_Wire wire;
        bb.MakeWire(wire);
        for (TopoDS_Iterator e(w.Value(), false); e.More(); e.Next()) {
            const TopoDS_Edge use = TopoDS::Edge(e.Value());
            const TopoDS_Edge target = TopoDS::Edge(ownOf(use));
            const TopoDS_Edge fwdUse = TopoDS::Edge(use.Oriented(TopAbs_FORWARD));
            // target runs as use does: its forward p-curve is the one use's forward side has.
            const bool same = target.Orientation() == use.Orientation();
            const TopoDS_Edge fwdTarget = TopoDS::Edge(target.Oriented(same ? TopAbs_FORWARD : TopAbs_REVERSED));
            double f = 0.0, l = 0.0;
            const double tol = std::max(BRep_Tool::Tolerance(use), BRep_Tool::Tolerance(target));
            if (BRep_Tool::IsClosed(use, fixed)) {
                Handle(Geom2d_Curve) c1 = BRep_Tool::CurveOnSurface(fwdUse, fixed, f, l);
                Handle(Geom2d_Curve) c2 = BRep_Tool::CurveOnSurface(TopoDS::Edge(fwdUse.Reversed()), fixed, f, l);
                if (c1.IsNull() || c2.IsNull()) fail(FAULT_ALGORITHM);
                bb.UpdateEdge(fwdTarget, c1, c2, surf, identity, tol);
            } else {
                Handle(Geom2d_Curve) c = BRep_Tool::CurveOnSurface(fwdUse, fixed, f, l);
                if (c.IsNull()) fail(FAULT_ALGORITHM);
                bb.UpdateEdge(fwdTarget, c, surf, identity, tol);
            }
            bb.Range(fwdTarget, surf, identity, f, l);
            bb.Add(wire, target);
        }
        wire.Closed(w.Value().Closed());
        bb.Add(face, wire.Oriented(w.Value().Orientation()));
    }
    return TopoDS::Face(face.Oriented(fixed.Orientation()));
}

// The face's one wire, its edges in their order round it and the parameter points where that
// walk starts and ends; false when the face has not exactly one wire with edges.
bool onlyWire(const TopoDS_Face& face, TopoDS_Wire& wire, std::vector<TopoDS_Edge>& order, gp_Pnt2d& first,
              gp_Pnt2d& last) {
    TopoDS_Iterator wi(face);
    if (!wi.More()) return false;
    wire = TopoDS::Wire(wi.Value());
    wi.Next();
    if (wi.More()) return false;
    for (BRepTools_WireExplorer ex(wire, face); ex.More(); ex.Next()) order.push_back(ex.Current());
    if (order.empty()) return false;
    gp_Pnt2d unused;
    BRep_Tool::UVPoints(order.front(), face, first, unused);
    BRep_Tool::UVPoints(order.back(), face, unused, last);
    return true;
}

// The face of one wire that runs once round a periodic u at a constant v, closed by hand towards
// the pole on its material side (left of the wire): a seam edge from the wire's vertex up the
// u iso line to the pole and a degenerate edge there. Null when the face is not of that kind.
TopoDS_Face withPoleSeam(const TopoDS_Face& face, const Handle(Geom_Surface)& surf) {
    if (!surf->IsUPeriodic()) return TopoDS_Face();
    TopoDS_Wire w;
    std::vector<TopoDS_Edge> order;
    gp_Pnt2d p0, p1;
    if (!onlyWire(face, w, order, p0, p1)) return TopoDS_Face();
    const double period = surf->UPeriod();
    if (std::abs(std::abs(p1.X() - p0.X()) - period) > 1e-9 || std::abs(p1.Y() - p0.Y()) > 1e-9) return TopoDS_Face();
    double u0 = 0.0, u1 = 0.0, v0 = 0.0, v1 = 0.0;
    surf->Bounds(u0, u1, v0, v1);
    const bool rising = p1.X() > p0.X();  // material on the left: towards v1 when u rises
    const double vb = p0.Y(), vp = rising ? v1 : v0;
    if (Precision::IsInfinite(vp)) return TopoDS_Face();
    const gp_Pnt pole = surf->Value(p0.X(), vp);
    for (double t : {0.25, 0.5, 0.75})
        if (surf->Value(p0.X() + t * period, vp).Distance(pole) > 1e-7) return TopoDS_Face();
    const TopoDS_Vertex vBoundary = TopExp::FirstVertex(order.front(), true);
    BRep_Builder bb;
    const TopLoc_Location identity;
    const double tol = BRep_Tool::Tolerance(face);
    TopoDS_Vertex vPole;
    bb.MakeVertex(vPole, pole, tol);
    const double lo = std::min(vb, vp), hi = std::max(vb, vp);
    TopoDS_Edge seam;
    bb.MakeEdge(seam, surf->UIso(p1.X()), tol);
    const bool up = vp > vb;  // the seam's own direction runs from the boundary to the pole
    bb.Add(seam, (up ? vBoundary : vPole).Oriented(TopAbs_FORWARD));
    bb.Add(seam, (up ? vPole : vBoundary).Oriented(TopAbs_REVERSED));
    bb.Range(seam, lo, hi);
    auto isoU = [](double u) { return Handle(Geom2d_Curve)(new Geom2d_Line(gp_Pnt2d(u, 0.0), gp_Dir2d(0.0, 1.0))); };
    // The use from the boundary to the pole lies at the wire's end u, the way back at its start.
    bb.UpdateEdge(seam, up ? isoU(p1.X()) : isoU(p0.X()), up ? isoU(p0.X()) : isoU(p1.X()), surf, identity, tol);
    bb.Range(seam, surf, identity, lo, hi);
    TopoDS_Edge degenerate;
    bb.MakeEdge(degenerate);
    bb.UpdateEdge(degenerate, new Geom2d_Line(gp_Pnt2d(0.0, vp), gp_Dir2d(1.0, 0.0)), surf, identity, tol);
    bb.Degenerated(degenerate, true);
    bb.Add(degenerate, vPole.Oriented(TopAbs_FORWARD));
    bb.Add(degenerate, vPole.Oriented(TopAbs_REVERSED));
    bb.Range(degenerate, std::min(p0.X(), p1.X()), std::max(p0.X(), p1.X()));
    TopoDS_Wire wire;
    bb.MakeWire(wire);
    for (const TopoDS_Edge& e : order) bb.Add(wire, e);
    bb.Add(wire, seam.Oriented(up ? TopAbs_FORWARD : TopAbs_REVERSED));
    bb.Add(wire, degenerate.Oriented(rising ? TopAbs_REVERSED : TopAbs_FORWARD));
    bb.Add(wire, seam.Oriented(up ? TopAbs_REVERSED : TopAbs_FORWARD));
    wire.Closed(true);
    TopoDS_Face closed;
    bb.MakeFace(closed, surf, identity, tol);
    bb.Add(closed, wire);
    return BRepCheck_Analyzer(closed).IsValid() ? closed : TopoDS_Face();
}

// The face of one wire that closes in the parameter plane of a periodic u without winding and
// bounds the material outside itself, on a surface whose two v ends are poles (a spheroid whose
// face holds both poles): the natural bound as outer wire (a seam from pole to pole at a u the
// wire does not reach, and the two pole edges) with the wire as a hole. Null when the face is
// not of that kind.
TopoDS_Face withBothPoles(const TopoDS_Face& face, const Handle(Geom_Surface)& surf) {
    if (!surf->IsUPeriodic() || surf->IsVPeriodic()) return TopoDS_Face();
    TopoDS_Wire w;
    std::vector<TopoDS_Edge> order;
    gp_Pnt2d p0, p1;
    if (!onlyWire(face, w, order, p0, p1) || ShapeAnalysis::IsOuterBound(face)) return TopoDS_Face();
    if (p0.Distance(p1) > 1e-9) return TopoDS_Face();
    double u0 = 0.0, u1 = 0.0, v0 = 0.0, v1 = 0.0;
    surf->Bounds(u0, u1, v0, v1);
    if (Precision::IsInfinite(v0) || Precision::IsInfinite(v1)) return TopoDS_Face();
    const double period = surf->UPeriod();
    for (double v : {v0, v1}) {
        const gp_Pnt pole = surf->Value(u0, v);
        for (double t : {0.25, 0.5, 0.75})
            if (surf->Value(u0 + t * period, v).Distance(pole) > 1e-7) return TopoDS_Face();
    }
    double wu0 = 0.0, wu1 = 0.0, wv0 = 0.0, wv1 = 0.0;
    BRepTools::UVBounds(face, w, wu0, wu1, wv0, wv1);
    const double gap = period - (wu1 - wu0);
    if (gap <= 1e-6) return TopoDS_Face();
    const double seam = wu1 + 0.5 * gap, start = seam - period;  // the seam runs where the wire is not
    const double tol = BRep_Tool::Tolerance(face);
    BRep_Builder bb;
    const TopLoc_Location identity;
    TopoDS_Vertex poles[2];
    bb.MakeVertex(poles[0], surf->Value(seam, v0), tol);
    bb.MakeVertex(poles[1], surf->Value(seam, v1), tol);
    // The seam runs up from the v0 pole to the v1 pole; its forward use lies at u = seam, the
    // reversed one a period lower.
    TopoDS_Edge seamEdge;
    bb.MakeEdge(seamEdge, surf->UIso(seam), tol);
    bb.Add(seamEdge, poles[0].Oriented(TopAbs_FORWARD));
    bb.Add(seamEdge, poles[1].Oriented(TopAbs_REVERSED));
    bb.Range(seamEdge, v0, v1);
    auto isoU = [](double u) { return Handle(Geom2d_Curve)(new Geom2d_Line(gp_Pnt2d(u, 0.0), gp_Dir2d(0.0, 1.0))); };
    bb.UpdateEdge(seamEdge, isoU(seam), isoU(start), surf, identity, tol);
    bb.Range(seamEdge, surf, identity, v0, v1);
    TopoDS_Edge poleEdges[2];
    for (int k = 0; k < 2; ++k) {
        bb.MakeEdge(poleEdges[k]);
        const double v = k == 0 ? v0 : v1;
        bb.UpdateEdge(poleEdges[k], new Geom2d_Line(gp_Pnt2d(0.0, v), gp_Dir2d(1.0, 0.0)), surf, identity, tol);
        bb.Degenerated(poleEdges[k], true);
        bb.Add(poleEdges[k], poles[k].Oriented(TopAbs_FORWARD));
        bb.Add(poleEdges[k], poles[k].Oriented(TopAbs_REVERSED));
        bb.Range(poleEdges[k], start, seam);
    }
    // Round the parameter rectangle counter-clockwise: along v0, up the seam, back along v1, down.
    TopoDS_Wire outer;
    bb.MakeWire(outer);
    bb.Add(outer, poleEdges[0].Oriented(TopAbs_FORWARD));
    bb.Add(outer, seamEdge.Oriented(TopAbs_FORWARD));
    bb.Add(outer, poleEdges[1].Oriented(TopAbs_REVERSED));
    bb.Add(outer, seamEdge.Oriented(TopAbs_REVERSED));
    outer.Closed(true);
    TopoDS_Face closed;
    bb.MakeFace(closed, surf, identity, tol);
    bb.Add(closed, outer);
    bb.Add(closed, w);
    return BRepCheck_Analyzer(closed).IsValid() ? closed : TopoDS_Face();
}

// The face rebuilt on the new surface from the turned or kept wires, oriented by sense.
// With closeSeams a boundary that runs round a periodic direction gets the seam (and pole)
// edges the face needs, as a cap on a sphere does, and a boundary whose face holds both poles of
// the surface gets the natural bound round it.
TopoDS_Face rebuiltFace(const Handle(Geom_Surface)& surf, const std::vector<TopoDS_Shape>& wires,
                        const TopoDS_Face& oldFace, int sense, bool closeSeams = false) {
    BRep_Builder bb;
    TopoDS_Face rebuilt;
    bb.MakeFace(rebuilt, surf, TopLoc_Location(), BRep_Tool::Tolerance(oldFace));
    for (const TopoDS_Shape& w : wires) bb.Add(rebuilt, w);
    if (closeSeams && !BRepCheck_Analyzer(rebuilt).IsValid()) {
        // The shape fix first; a boundary round a pole it leaves open is closed by hand.
        ShapeFix_Face fix(rebuilt);
        fix.FixOrientationMode() = 0;
        fix.Perform();
        const TopoDS_Face fixed = withOwnBoundary(fix.Face(), wires, fix.Context(), surf);
        TopoDS_Face seamed;
        if (!BRepCheck_Analyzer(fixed).IsValid()) {
            seamed = withPoleSeam(rebuilt, surf);
            if (seamed.IsNull()) seamed = withBothPoles(rebuilt, surf);
        }
        rebuilt = seamed.IsNull() ? fixed : seamed;
    }
    const TopoDS_Face placed = TopoDS::Face(rebuilt.Oriented(sense == 1 ? TopAbs_FORWARD : TopAbs_REVERSED));
    if (!BRepCheck_Analyzer(placed).IsValid() && BRepCheck_Analyzer(oldFace).IsValid()) fail(FAULT_ALGORITHM);
    return placed;
}

// A sense given by the caller must leave the face's shell oriented as it was: a face turned
// against its neighbours passes the face check yet makes the body inside out along it.
void keepsShellOrientation(const TopoDS_Shape& before, const TopoDS_Shape& after, const TopoDS_Face& placed) {
    auto orientedWell = [](const TopoDS_Shape& shell) {
        BRepCheck_Shell check(TopoDS::Shell(shell));
        check.Closed();  // the orientation check walks what the closure check found
        return check.Orientation() == BRepCheck_NoError;
    };
    bool wasWell = true;
    for (TopExp_Explorer ex(before, TopAbs_SHELL); ex.More(); ex.Next()) wasWell = wasWell && orientedWell(ex.Current());
    if (!wasWell) return;
    for (TopExp_Explorer ex(after, TopAbs_SHELL); ex.More(); ex.Next()) {
        TopTools_IndexedMapOfShape faces;
        TopExp::MapShapes(ex.Current(), TopAbs_FACE, faces);
        if (faces.Contains(placed) && !orientedWell(ex.Current())) fail(FAULT_ALGORITHM);
    }
}

// After the commit: the new surface is the body's, widened tolerances are recorded, and the
// old surface's p-curves go from the edges unless another face still uses it.
void settleAfterCommit(int bodyTag, int surfaceTag, const Widening& w, const TopTools_IndexedMapOfShape& edges,
                       const Handle(Geom_Surface)& own) {
    need(surfaceTag).body = bodyTag;
    needBody(bodyTag).geometry.push_back(surfaceTag);
    for (auto& [e, t] : w.edges)
        if (int et = tagOfShape(bodyTag, e)) toleranceWidened(et, BRep_Tool::Tolerance(e));
    for (auto& [v, t] : w.vertices)
        if (int vt = tagOfShape(bodyTag, v)) toleranceWidened(vt, BRep_Tool::Tolerance(v));
    for (int f : needBody(bodyTag).faces)
        if (BRep_Tool::Surface(TopoDS::Face(need(f).shape)) == own) return;
    BRep_Builder bb;
    for (int i = 1; i <= edges.Extent(); ++i) {
        const TopoDS_Edge ed = TopoDS::Edge(edges(i).Oriented(TopAbs_FORWARD));
        bb.UpdateEdge(ed, Handle(Geom2d_Curve)(), own, TopLoc_Location(), BRep_Tool::Tolerance(ed));
    }
}

}  // namespace

namespace {

// The face rebuilt on the free surface. With trustSense the caller's sense alone orients it (a
// boundary whose normals cross, as where a dome meets its face's plane); otherwise the normals
// along the boundary must agree with it or the face may not turn over.
void swapFaceSurface(int faceTag, int surfaceTag, int sense, const Handle(Geom_Surface)& own, int ownTag,
                     bool trustSense) {
    Entity& face = needKind(faceTag, Kind::Face);
    Entity& geom = needKind(surfaceTag, Kind::Surface);
    if (geom.cls == CLASS_FOREIGN_SURFACE) fail(FAULT_NOT_BUILT);
    if (geom.body != 0) fail(FAULT_IN_USE);  // geometry of a body
    if (sense != 0 && sense != 1) fail(FAULT_BAD_VALUE);
    const int bodyTag = face.body;
    BodyData& body = needBody(bodyTag);
    const Handle(Geom_Surface) surf = geom.surface;
    const TopoDS_Face oldFace = TopoDS::Face(face.shape);
    const TopoDS_Face fwd = TopoDS::Face(oldFace.Oriented(TopAbs_FORWARD));

    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(fwd, TopAbs_EDGE, edges);
    if (edges.Extent() == 0) fail(FAULT_NOT_BUILT);  // a natural face: no boundary to lay on

    // Plan: nothing changes until the new face is known to fit.
    const int oldSign = oldFace.Orientation() == TopAbs_REVERSED ? -1 : 1;
    const bool agree = trustSense ? (sense == 1) == (oldSign > 0) : normalsAgree(edges, fwd, own, surf);
    if ((agree ? 1 : -1) * oldSign * (sense == 1 ? 1 : -1) < 0) refuseTurningOver(body, edges);
    std::vector<TopoDS_Shape> wires;
    std::vector<EdgeUse> uses;
    projectWires(fwd, surf, agree, wires, uses);
    const Widening widened = widening(uses, surf);

    // Apply to the shared edges and vertices, rebuild the face and commit; undone on failure.
    SharedChange change(bodyTag, surf, widened);
    try {
        change.widenTolerances(widened);
        change.layPCurves(edges, uses);
        const TopoDS_Face placed = rebuiltFace(surf, wires, oldFace, sense, trustSense);
        BRepTools_ReShape reshape;
        reshape.Replace(fwd, oldSign > 0 ? placed : TopoDS::Face(placed.Reversed()));
        TopoDS_Shape result = reshape.Apply(body.shape);
        if (result.IsNull()) fail(FAULT_ALGORITHM);
        if (trustSense) keepsShellOrientation(body.shape, result, placed);
        change.freeOwnSurface(faceTag, own, ownTag);
        commitFaceSwap(bodyTag, body.type, result, oldFace, placed);
    } catch (...) {
        change.undo();
        throw;
    }
    settleAfterCommit(bodyTag, surfaceTag, widened, edges, own);
}

}  // namespace

void attachOtherSurface(int faceTag, int surfaceTag, int sense, const Handle(Geom_Surface)& own, int ownTag) {
    swapFaceSurface(faceTag, surfaceTag, sense, own, ownTag, false);
}

void exchangeFaceSurface(int faceTag, int surfaceTag, int sense) {
    const Handle(Geom_Surface) own = BRep_Tool::Surface(TopoDS::Face(needKind(faceTag, Kind::Face).shape));
    auto it = session().geometryTag.find(own.get());
    swapFaceSurface(faceTag, surfaceTag, sense, own, it == session().geometryTag.end() ? 0 : it->second, true);
}

}  // namespace edsps
