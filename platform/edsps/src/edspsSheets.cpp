// Sheet family: re-edging a sheet to a parameter box, planar sheet primitives, iso-parameter
// and offset surfaces, and the intersection of a bounded curve with a surface.
#include "edspsCore.h"
#include "edspsFlatKnots.h"
#include "edspsGeomUtil.h"
#include "edspsSizeBox.h"
#include "edsps/ki.h"
#include "edsps/pk.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <BSplCLib.hxx>
#include <GeomConvert.hxx>
#include <GeomConvert_ApproxSurface.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <GeomAPI_IntCS.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Line.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
#include <gp_Ax3.hxx>

#include <algorithm>
#include <cmath>

namespace edsps {

namespace {

// The face of a re-edged sheet replaces the old first face; everything else of the sheet goes.
class ReplaceFaceHistory : public ShapeHistory {
public:
    // Both shapes are held by value, so the history stays valid whatever happens to the variables
    // it was built from.
    ReplaceFaceHistory(TopoDS_Shape oldFace, TopoDS_Shape newFace)
        : old_(std::move(oldFace)), new_(std::move(newFace)) {}
    void images(const TopoDS_Shape& old, std::vector<TopoDS_Shape>& out) const override {
        // IsSame ignores orientation, so the old face is matched even through a reversed
        // reference. For every other shape nothing is added to out.
        if (old.IsSame(old_)) out.push_back(new_);
    }

private:
    TopoDS_Shape old_, new_;
};

// Turns the caller's axis set into a right-handed Open CASCADE frame. Both planar sheet creators
// use it, so location, axis and reference direction mean the same in each.
gp_Ax3 placement(const PK_AXIS2_sf_t* basis) {
    if (basis == nullptr) fail(FAULT_NULL_ARGUMENT);
    gp_Dir axis = toDir(basis->axis);
    gp_Dir ref = toDir(basis->ref_direction);
    // gp_Ax3 raises when the two directions are parallel, so that is refused first. IsParallel
    // counts opposite directions too: a reference of (0,0,-1) with an axis of (0,0,1) fails here.
    if (axis.IsParallel(ref, 1e-12)) fail(FAULT_BAD_VALUE);
    // The reference direction is made perpendicular to the axis.
    return gp_Ax3(boxPoint(basis->location), axis, ref);
}

int planarSheet(const TopoDS_Face& face) { return makeBody(openShellOf(face)); }

// The parameter of p on c, searched over the whole curve.
double parameterOn(const Handle(Geom_Curve)& c, const double* p) {
    double t = 0.0, d = 0.0;
    // A failed search and a point off the curve are told apart: the first is an algorithm fault,
    // the second, beyond 1e-6, a bad value from the caller.
    if (!closestOnCurve(c, toPnt(p), t, d)) fail(FAULT_ALGORITHM);
    if (d > 1e-6) fail(FAULT_BAD_VALUE);
    return t;
}

}  // namespace

}  // namespace edsps

using namespace edsps;

extern "C" {

// Cuts a new face from the surface under the body's first face, using uvbox as low u, high u, low
// v, high v, and commits a shell holding only that face to the same body. The old boundary has no
// influence on the new one, so the box may also reach beyond the old edges.
void REEDSH(const int* sheet, const double* uvbox, int* ifail) {
    kiCall("REEDSH", ifail, [&] {
        int bodyTag = needArg(sheet);
        if (uvbox == nullptr) fail(FAULT_NULL_ARGUMENT);
        BodyData& b = needBody(bodyTag);
        // The test for an empty face list must stay ahead of faces.front(), which has no meaning
        // on an empty vector.
        if (b.type != BODY_TYPE_SHEET || b.faces.empty()) fail(FAULT_WRONG_CLASS);
        const TopoDS_Face oldFace = TopoDS::Face(need(b.faces.front()).shape);
        Handle(Geom_Surface) surface = BRep_Tool::Surface(oldFace);
        double su0, su1, sv0, sv1;
        surface->Bounds(su0, su1, sv0, sv1);
        double u0 = uvbox[0], u1 = uvbox[1], v0 = uvbox[2], v1 = uvbox[3];
        // Runs before the limiting step, because clamping would otherwise turn an infinite bound
        // into an ordinary one and hide the bad input.
        for (double x : {u0, u1, v0, v1})
            if (!std::isfinite(x)) fail(FAULT_BAD_VALUE);
        if (!(u1 > u0) || !(v1 > v0)) fail(FAULT_BAD_VALUE);
        // Limited to the surface's own range; a periodic direction to one period.
        auto limit = [](double& a, double& c, double lo, double hi, bool periodic, double period) {
            if (periodic) {
                // The low end stays where the caller put it and only the high end moves. With a
                // period of 6.283, a box from 1 to 10 becomes 1 to 7.283.
                if (c - a > period) c = a + period;
                return;
            }
            // On a range of 0 to 1, a box from -0.5 to 0.4 becomes 0 to 0.4. A box from 2 to 3
            // becomes 2 to 1, which the width test after the limiting refuses.
            a = std::max(a, lo);
            c = std::min(c, hi);
        };
        // UPeriod and VPeriod raise on a direction that isn't periodic, so they are asked only
        // after the periodic test.
        limit(u0, u1, su0, su1, surface->IsUPeriodic(), surface->IsUPeriodic() ? surface->UPeriod() : 0.0);
        limit(v0, v1, sv0, sv1, surface->IsVPeriodic(), surface->IsVPeriodic() ? surface->VPeriod() : 0.0);
        // The width is tested again because limiting can leave a box empty, inverted or too thin
        // to carry edges.
        if (!(u1 - u0 > Precision::PConfusion()) || !(v1 - v0 > Precision::PConfusion())) fail(FAULT_BAD_VALUE);
        // The last argument is the tolerance for recognising degenerate edges, such as the one at
        // a sphere's pole.
        BRepBuilderAPI_MakeFace mf(surface, u0, u1, v0, v1, Precision::Confusion());
        if (!mf.IsDone()) fail(FAULT_ALGORITHM);
        TopoDS_Face face = mf.Face();
        // The size check comes before the commit, so an oversized face is refused while the
        // request has not yet been made.
        needShapeInBox(face);
        // The new face follows the surface's own normal. Reversing it when the old face was
        // reversed keeps the sheet facing the same way.
        if (oldFace.Orientation() == TopAbs_REVERSED) face.Reverse();
        BRep_Builder bb;
        TopoDS_Shell shell;
        // MakeShell must come before Add: a default TopoDS_Shell is null, and the builder can't
        // add a face to it.
        bb.MakeShell(shell);
        bb.Add(shell, face);
        shell.Closed(false);
        ReplaceFaceHistory history(oldFace, face);
        CommitRequest request;
        request.body = bodyTag;
        request.lumps = {shell};
        // The request keeps only the address of the history, so the local object has to outlive
        // the call to commit.
        request.history = &history;
        request.historyFirst = true;
        request.resultType = BODY_TYPE_SHEET;
        commit(request);
    });
}

// Intersects the stretch of curve between two points with the surface and keeps the hits inside
// the box low to high. Hits come from isolated points, from the ends of coincident segments, or
// from a sampling test when there are neither. They are then sorted from start to end, given their
// kinds and written out, so entry i of each list describes the same hit: three reals per point,
// one curve parameter, two surface parameters and one kind.
void INCUSU(const int* curve, const double* start, const double* end, const int* surface, const double* low,
            const double* high, int* pointList, int* curveParams, int* surfParams, int* kindList, int* count,
            int* ifail) {
    kiCall("INCUSU", ifail, [&] {
        Handle(Geom_Curve) c = needCurve(needArg(curve));
        Handle(Geom_Surface) s = needSurface(needArg(surface));
        if (start == nullptr || end == nullptr || low == nullptr || high == nullptr) fail(FAULT_NULL_ARGUMENT);
        // The ends are given as points in space, and each must lie on the curve within 1e-6 to be
        // turned into a parameter.
        const double t0 = parameterOn(c, start), t1 = parameterOn(c, end);
        // The trimmed curve is built on ascending parameters. The caller's direction survives in
        // t0 and t1, which decide the sort order later.
        double a = std::min(t0, t1), z = std::max(t0, t1);
        // Equal ends on a periodic curve mean the full turn: a circle with both ends at parameter
        // 0 runs from 0 to 6.283. On other curves equal ends leave an empty range, refused by the
        // next test.
        if (c->IsPeriodic() && z - a < Precision::PConfusion()) z = a + c->Period();  // closed curve
        if (!(z - a > Precision::PConfusion())) fail(FAULT_BAD_VALUE);
        Handle(Geom_TrimmedCurve) bounded = new Geom_TrimmedCurve(c, a, z);

        struct Hit {
            double t, u, v;
            gp_Pnt p;
            int kind;
        };
        std::vector<Hit> hits;
        GeomAPI_IntCS inter(bounded, s);
        if (!inter.IsDone()) fail(FAULT_ALGORITHM);
        const double boxTol = 1e-7;
        // The box is widened by 1e-7 on every side, so a hit lying exactly on a face of the box
        // isn't lost to rounding.
        auto inBox = [&](const gp_Pnt& p) {
            const double xyz[3] = {p.X(), p.Y(), p.Z()};
            for (int k = 0; k < 3; ++k)
                if (xyz[k] < low[k] - boxTol || xyz[k] > high[k] + boxTol) return false;
            return true;
        };
        for (int i = 1; i <= inter.NbPoints(); ++i) {
            double u, v, w;
            // Parameters returns the surface's u and v first and the curve's parameter last,
            // whereas Hit stores the curve parameter first.
            inter.Parameters(i, u, v, w);
            gp_Pnt p = inter.Point(i);
            if (inBox(p)) hits.push_back({w, u, v, p, INTERSECT_SIMPLE});
        }
        for (int i = 1; i <= inter.NbSegments(); ++i) {
            Handle(Geom_Curve) seg = inter.Segment(i);
            // A segment contributes its two ends as hits. Their parameters on the bounded curve
            // and on the surface are found by projecting the end points, and an end that can't be
            // projected is skipped.
            for (double w : {seg->FirstParameter(), seg->LastParameter()}) {
                gp_Pnt p = seg->Value(w);
                double tc = 0.0, dc = 0.0, u = 0.0, v = 0.0, ds = 0.0;
                if (!closestOnCurve(bounded, p, tc, dc) || !closestOnSurface(s, p, u, v, ds)) continue;
                if (inBox(p)) hits.push_back({tc, u, v, p, INTERSECT_SIMPLE});
            }
        }
        // A curve lying on the surface over the whole bounded range is one coincident stretch.
        bool coincident = false;
        // Reached when the intersection gave no segment and no hit was kept. Nine evenly spaced
        // samples, both ends included, decide whether the curve lies on the surface: for a range
        // of 0 to 4 they fall at 0, 0.5, 1 and so on up to 4. One sample 1e-7 or more away ends
        // the test.
        if (hits.empty() && inter.NbSegments() == 0) {
            bool lies = true;
            for (int k = 0; k <= 8 && lies; ++k) {
                gp_Pnt p = bounded->Value(a + (z - a) * k / 8.0);
                double u = 0.0, v = 0.0, d = 0.0;
                lies = closestOnSurface(s, p, u, v, d) && d < 1e-7;
            }
            if (lies)
                for (double w : {a, z}) {
                    gp_Pnt p = bounded->Value(w);
                    double u = 0.0, v = 0.0, d = 0.0;
                    // The result isn't tested again because the first and last samples were taken
                    // at these same ends. The call is made for its u and v.
                    closestOnSurface(s, p, u, v, d);
                    if (inBox(p)) hits.push_back({w, u, v, p, INTERSECT_SIMPLE});
                }
            // The stretch counts as coincident only when both of its ends passed the box test. A
            // single end inside the box keeps the simple kind.
            coincident = hits.size() == 2;
        }
        // Ordered along the curve from start to end; a coincident stretch gives its two ends.
        const bool forward = t0 <= t1;
        // Sorting must come before the kinds are set, since start and end are told apart by
        // position in the list. Hits with equal parameters keep the order in which they were
        // found.
        std::stable_sort(hits.begin(), hits.end(),
                         [&](const Hit& x, const Hit& y) { return forward ? x.t < y.t : x.t > y.t; });
        if (coincident) {
            hits[0].kind = INTERSECT_COINCIDENT_START;
            hits[1].kind = INTERSECT_COINCIDENT_END;
        }
        // Marks the hits that are ends of a coincident segment, matching them by position within
        // 1e-7. When two neighbours in the sorted list both match, the earlier becomes the start
        // and the later the end.
        for (int i = 1; i <= inter.NbSegments(); ++i) {
            Handle(Geom_Curve) seg = inter.Segment(i);
            gp_Pnt e0 = seg->Value(seg->FirstParameter()), e1 = seg->Value(seg->LastParameter());
            for (size_t k = 0; k < hits.size(); ++k) {
                if (hits[k].p.Distance(e0) < 1e-7 || hits[k].p.Distance(e1) < 1e-7) {
                    bool first = k + 1 < hits.size() &&
                                 (hits[k + 1].p.Distance(e0) < 1e-7 || hits[k + 1].p.Distance(e1) < 1e-7);
                    hits[k].kind = first ? INTERSECT_COINCIDENT_START : INTERSECT_COINCIDENT_END;
                    // The extra step of k passes over the partner just marked, so the loop doesn't
                    // treat it as the beginning of another pair.
                    if (first) hits[++k].kind = INTERSECT_COINCIDENT_END;
                }
            }
        }
        // Each output is optional: a null pointer leaves out that list, and the others are filled
        // as usual.
        if (pointList != nullptr) {
            ListData& l = outputList(pointList, LIST_TYPE_REAL);
            for (const Hit& h : hits) l.reals.insert(l.reals.end(), {h.p.X(), h.p.Y(), h.p.Z()});
        }
        if (curveParams != nullptr) {
            ListData& l = outputList(curveParams, LIST_TYPE_REAL);
            for (const Hit& h : hits) l.reals.push_back(h.t);
        }
        if (surfParams != nullptr) {
            ListData& l = outputList(surfParams, LIST_TYPE_REAL);
            for (const Hit& h : hits) l.reals.insert(l.reals.end(), {h.u, h.v});
        }
        if (kindList != nullptr) {
            ListData& l = outputList(kindList, LIST_TYPE_INT);
            for (const Hit& h : hits) l.ints.push_back(h.kind);
        }
        if (count != nullptr) *count = int(hits.size());
    });
}

// Takes the curve of constant u or constant v at the given value from the surface and returns its
// tag.
void CRCPCU(const int* surface, const int* direction, const double* value, int* curve, int* ifail) {
    kiCall("CRCPCU", ifail, [&] {
        Handle(Geom_Surface) s = needSurface(needArg(surface));
        int dir = needArg(direction);
        double w = needArg(value);
        int& out = needArg(curve);
        if (dir != ISO_CONSTANT_U && dir != ISO_CONSTANT_V) fail(FAULT_BAD_VALUE);
        if (!std::isfinite(w)) fail(FAULT_BAD_VALUE);
        double u0, u1, v0, v1;
        s->Bounds(u0, u1, v0, v1);
        const bool constantU = dir == ISO_CONSTANT_U;
        const double lo = constantU ? u0 : v0, hi = constantU ? u1 : v1;
        const bool periodic = constantU ? s->IsUPeriodic() : s->IsVPeriodic();
        // A periodic direction accepts any finite value, since the surface repeats. Elsewhere the
        // value must lie in the surface's range, with a small slack so that a bound that has
        // picked up rounding still passes.
        if (!periodic && (w < lo - Precision::PConfusion() || w > hi + Precision::PConfusion())) fail(FAULT_BAD_VALUE);
        Handle(Geom_Curve) iso = constantU ? s->UIso(w) : s->VIso(w);
        if (iso.IsNull()) fail(FAULT_ALGORITHM);
        // Lines and conics come back as the kernel holds them: unbounded or closed.
        if (auto t = Handle(Geom_TrimmedCurve)::DownCast(iso)) {
            Handle(Geom_Curve) basis = t->BasisCurve();
            const int cls = curveClass(basis);
            // Only lines, circles and ellipses lose their trimming. Other curves, such as splines,
            // stay trimmed to the surface's range.
            if (cls == CLASS_LINE || cls == CLASS_CIRCLE || cls == CLASS_ELLIPSE) iso = basis;
        }
        out = geometryTagFor(iso, 0, false);
    });
}

// Builds the offset surface, replaces it by its simpler equivalent where one exists, and returns a
// tag only after two checks at a mid-range point: the offset must not be turned inside out, and
// the result must pass through the point moved by the distance along the normal.
void CROFSU(const int* surface, const double* distance, int* offset, int* ifail) {
    kiCall("CROFSU", ifail, [&] {
        Handle(Geom_Surface) s = needSurface(needArg(surface));
        double d = needArg(distance);
        int& out = needArg(offset);
        // Bounds the size of the distance but not its sign, so negative and zero offsets pass. The
        // sign is taken along the normal du x dv.
        needLength(d);
        // The last argument switches off the constructor's own continuity check on the basis
        // surface.
        Handle(Geom_OffsetSurface) os = new Geom_OffsetSurface(s, d, true);
        Handle(Geom_Surface) result = os->Surface();  // the analytic equivalent, when there is one
        if (result.IsNull()) result = os;
        // An offset past a centre of curvature (a cylinder offset inwards by more than its
        // radius) turns the surface inside out: there is no such offset.
        double u0, u1, v0, v1;
        s->Bounds(u0, u1, v0, v1);
        // Picks a finite parameter well inside the range: 0 to 10 gives 5, a range open on one
        // side gives a value 1 from its finite end, and one open on both sides gives 0. A plain
        // average would be useless with infinite bounds, as along a cylinder's axis.
        auto mid = [](double a, double b) {
            if (Precision::IsInfinite(a) && Precision::IsInfinite(b)) return 0.0;
            if (Precision::IsInfinite(a)) return b - 1.0;
            if (Precision::IsInfinite(b)) return a + 1.0;
            return 0.5 * (a + b);
        };
        const double um = mid(u0, u1), vm = mid(v0, v1), h = 1e-4;
        auto normalAt = [&](double u, double v) {
            gp_Pnt p;
            gp_Vec du, dv;
            s->D1(u, v, p, du, dv);
            gp_Vec n = du.Crossed(dv);
            // Where the two derivatives are parallel or vanish, as at a cone's apex, there is no
            // normal to offset along.
            if (n.Magnitude() < 1e-12) fail(FAULT_ALGORITHM);
            return n.Normalized();
        };
        gp_Pnt p;
        gp_Vec du, dv;
        s->D1(um, vm, p, du, dv);
        // Q = P + d N moves along each parameter the way P does, or the offset is inside out.
        const gp_Vec qu = du + (normalAt(um + h, vm) - normalAt(um - h, vm)) * (d / (2 * h));
        const gp_Vec qv = dv + (normalAt(um, vm + h) - normalAt(um, vm - h)) * (d / (2 * h));
        if (qu.Dot(du) <= 0.0 || qv.Dot(dv) <= 0.0) fail(FAULT_BAD_VALUE);
        double ru = 0.0, rv = 0.0, dist = 0.0;
        // Confirms that the surface to be returned lies on the intended side at the intended
        // distance, which matters when the simpler equivalent has replaced the offset surface.
        if (!closestOnSurface(result, p.Translated(normalAt(um, vm) * d), ru, rv, dist) || dist > 1e-6)
            fail(FAULT_ALGORITHM);
        out = geometryTagFor(result, 0, true);
    });
}

PK_ERROR_code_t PK_BODY_create_sheet_rectangle(double x, double y, const PK_AXIS2_sf_t* basis_set,
                                               PK_ENTITY_t* body) {
    return guarded("PK_BODY_create_sheet_rectangle", true, [&] {
        // The output argument is checked first, so a null pointer is refused before any body is
        // made.
        int& out = needArg(body);
        needSize(x);
        needSize(y);
        Handle(Geom_Plane) plane = new Geom_Plane(placement(basis_set));
        // The basis location is the centre of the rectangle: x = 4 and y = 2 give -2 to 2 along
        // the reference direction and -1 to 1 across it.
        BRepBuilderAPI_MakeFace mf(plane, -x / 2, x / 2, -y / 2, y / 2, Precision::Confusion());
        if (!mf.IsDone()) fail(FAULT_ALGORITHM);
        needShapeInBox(mf.Face());
        out = planarSheet(mf.Face());
    });
}

PK_ERROR_code_t PK_BODY_create_sheet_circle(double radius, const PK_AXIS2_sf_t* basis_set, PK_ENTITY_t* body) {
    return guarded("PK_BODY_create_sheet_circle", true, [&] {
        int& out = needArg(body);
        needSize(radius);
        gp_Ax3 frame = placement(basis_set);
        Handle(Geom_Plane) plane = new Geom_Plane(frame);
        // Circle and plane are built from one frame, so the edge lies in the plane of the face it
        // is to bound.
        Handle(Geom_Circle) circle = new Geom_Circle(frame.Ax2(), radius);
        BRepBuilderAPI_MakeEdge me(circle);
        if (!me.IsDone()) fail(FAULT_ALGORITHM);
        BRepBuilderAPI_MakeWire mw(me.Edge());
        // The last argument asks for the finite side of the wire, giving the disc and not the
        // plane with a hole.
        BRepBuilderAPI_MakeFace mf(plane, mw.Wire(), true);
        if (!mf.IsDone()) fail(FAULT_ALGORITHM);
        needShapeInBox(mf.Face());
        out = planarSheet(mf.Face());
    });
}

// Writes the chosen part of a surface as a non-periodic B-spline: pole net, full knot sequences,
// orders and counts. Conversion is tried first, and the tolerance matters only if the
// approximation has to step in.
void OUBSSU(const int* surface, const double* urange, const double* vrange, const double* tol, const int* nopts,
            const int* opts, int* netList, int* uKnotList, int* vKnotList, int* dimension, int* uOrder, int* vOrder,
            int* uCount, int* vCount, int* propList, int* nprops, int* ifail) {
    kiCall("OUBSSU", ifail, [&] {
        Handle(Geom_Surface) s = needSurface(needArg(surface));
        if (urange == nullptr || vrange == nullptr) fail(FAULT_NULL_ARGUMENT);
        double t = needArg(tol);
        int n = needArg(nopts);
        if (n < 0 || n > 2 || (n > 0 && opts == nullptr)) fail(FAULT_BAD_VALUE);
        for (int i = 0; i < n; ++i)
            if (opts[i] != BSURF_OUTPUT_OPTION_1 && opts[i] != BSURF_OUTPUT_OPTION_2) fail(FAULT_BAD_VALUE);
        if (!(t > 0.0) || !std::isfinite(t)) fail(FAULT_BAD_VALUE);
        double su0, su1, sv0, sv1;
        s->Bounds(su0, su1, sv0, sv1);
        double u0 = urange[0], u1 = urange[1], v0 = vrange[0], v1 = vrange[1];
        if (!s->IsUPeriodic()) u0 = std::max(u0, su0), u1 = std::min(u1, su1);
        if (!s->IsVPeriodic()) v0 = std::max(v0, sv0), v1 = std::min(v1, sv1);
        // Both tests are needed: Open CASCADE stands for an unbounded range with a very large but
        // finite number, which isfinite accepts. A plane therefore needs a finite range from the
        // caller.
        for (double x : {u0, u1, v0, v1})
            if (!std::isfinite(x) || Precision::IsInfinite(x)) fail(FAULT_BAD_VALUE);
        if (!(u1 - u0 > Precision::PConfusion()) || !(v1 - v0 > Precision::PConfusion())) fail(FAULT_BAD_VALUE);
        Handle(Geom_RectangularTrimmedSurface) region = new Geom_RectangularTrimmedSurface(s, u0, u1, v0, v1);
        Handle(Geom_BSplineSurface) b;
        try {
            // A conversion that raises is treated like one that gives nothing, so both lead to the
            // approximation below.
            b = GeomConvert::SurfaceToBSplineSurface(region);
        } catch (const Standard_Failure&) {
            b.Nullify();
        }
        if (b.IsNull()) {
            // The fallback asks for C1 continuity in both directions, with degree at most 9 and at
            // most 100 segments.
            GeomConvert_ApproxSurface approx(region, t, GeomAbs_C1, GeomAbs_C1, 9, 9, 100, 0);
            if (!approx.HasResult()) fail(FAULT_ALGORITHM);
            b = approx.Surface();
        }
        // Must come before the counts are read. Removing periodicity changes poles and knots, and
        // only then does each direction have poles + degree + 1 knots, the length of the arrays
        // below: 4 poles of degree 3 take 8.
        if (b->IsUPeriodic()) b->SetUNotPeriodic();
        if (b->IsVPeriodic()) b->SetVNotPeriodic();
        // If either direction is rational, every pole is written with a weight, so all entries
        // have the same length.
        const bool rational = b->IsURational() || b->IsVRational();
        const int nu = b->NbUPoles(), nv = b->NbVPoles(), du = b->UDegree(), dv = b->VDegree();
        TColStd_Array1OfReal uk(1, nu + du + 1), vk(1, nv + dv + 1);
        b->UKnotSequence(uk);
        b->VKnotSequence(vk);
        if (netList != nullptr) {
            ListData& l = outputList(netList, LIST_TYPE_REAL);
            // Poles run with u fastest, and rational ones are multiplied by their weight: (1, 2,
            // 3) with weight 0.5 is written as 0.5, 1, 1.5, 0.5. CRBSPS reads the same layout and
            // divides the weight out again.
            for (int j = 1; j <= nv; ++j)
                for (int i = 1; i <= nu; ++i) {
                    gp_Pnt p = b->Pole(i, j);
                    double w = rational ? b->Weight(i, j) : 1.0;
                    l.reals.insert(l.reals.end(), {p.X() * w, p.Y() * w, p.Z() * w});
                    if (rational) l.reals.push_back(w);
                }
        }
        if (uKnotList != nullptr) {
            ListData& l = outputList(uKnotList, LIST_TYPE_REAL);
            for (int i = uk.Lower(); i <= uk.Upper(); ++i) l.reals.push_back(uk(i));
        }
        if (vKnotList != nullptr) {
            ListData& l = outputList(vKnotList, LIST_TYPE_REAL);
            for (int i = vk.Lower(); i <= vk.Upper(); ++i) l.reals.push_back(vk(i));
        }
        // No properties are added to this list, in step with the count of zero returned in nprops.
        if (propList != nullptr) outputList(propList, LIST_TYPE_INT);
        if (dimension) *dimension = rational ? 4 : 3;
        if (uOrder) *uOrder = du + 1;
        if (vOrder) *vOrder = dv + 1;
        if (uCount) *uCount = nu;
        if (vCount) *vCount = nv;
        if (nprops) *nprops = 0;
    });
}

// Builds a B-spline surface from a pole net and flat knot vectors, the counterpart of OUBSSU.
// Dimension 3 means plain poles, 4 means poles multiplied by their weight with the weight last.
void CRBSPS(const int* dimension, const int* uOrder, const int* vOrder, const int* uCount, const int* vCount,
            const double* net, const double* uKnots, const double* vKnots, const int* nopts, const int* opts,
            int* surface, int* ifail) {
    kiCall("CRBSPS", ifail, [&] {
        const int dim = needArg(dimension), ou = needArg(uOrder), ov = needArg(vOrder);
        const int nu = needArg(uCount), nv = needArg(vCount), n = needArg(nopts);
        int& out = needArg(surface);
        if (net == nullptr || uKnots == nullptr || vKnots == nullptr) fail(FAULT_NULL_ARGUMENT);
        // An order is the degree plus one, so 2 is the lowest, and each direction needs at least
        // as many poles as its order.
        if ((dim != 3 && dim != 4) || ou < 2 || ov < 2 || nu < ou || nv < ov || n < 0 || n > 2) fail(FAULT_BAD_VALUE);
        if (n > 0 && opts == nullptr) fail(FAULT_NULL_ARGUMENT);
        bool pu = false, pv = false;
        for (int i = 0; i < n; ++i) {
            if (opts[i] == BSURF_PERIODIC_U)
                pu = true;
            else if (opts[i] == BSURF_PERIODIC_V)
                pv = true;
            else
                fail(FAULT_BAD_VALUE);
        }
        TColgp_Array2OfPnt poles(1, nu, 1, nv);
        TColStd_Array2OfReal weights(1, nu, 1, nv);
        for (int j = 0; j < nv; ++j)
            for (int i = 0; i < nu; ++i) {
                // With nu = 3 and dimension 4, the pole at i = 1, j = 2 is number 7 and starts at
                // real 28.
                const double* p = net + size_t(j * nu + i) * size_t(dim);
                double w = dim == 4 ? p[3] : 1.0;
                // Has to come before the division by w. Written as a negation, the weight test
                // refuses NaN as well as zero and negative weights.
                if (!(w > 0.0) || !std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]))
                    fail(FAULT_BAD_VALUE);
                const gp_Pnt pole(p[0] / w, p[1] / w, p[2] / w);
                // The box applies to the true position of the pole, after the weight is divided
                // out.
                needInBox(pole);
                poles.SetValue(i + 1, j + 1, pole);
                weights.SetValue(i + 1, j + 1, w);
            }
        // Flat knot vectors as edspsFlatKnots.h reads them (a periodic seam of any multiplicity).
        const KnotsAndMults ukm = flatToKnots(uKnots, pu ? nu + 1 : nu + ou, pu);
        const KnotsAndMults vkm = flatToKnots(vKnots, pv ? nv + 1 : nv + ov, pv);
        const TColStd_Array1OfReal uk = ukm.knotArray(), vk = vkm.knotArray();
        const TColStd_Array1OfInteger um = ukm.multArray(), vm = vkm.multArray();
        Handle(Geom_BSplineSurface) b;
        try {
            if (dim == 4)
                b = new Geom_BSplineSurface(poles, weights, uk, vk, um, vm, ou - 1, ov - 1, pu, pv);
            else
                b = new Geom_BSplineSurface(poles, uk, vk, um, vm, ou - 1, ov - 1, pu, pv);
        } catch (const Standard_Failure&) {
            fail(FAULT_BAD_VALUE);  // knots and counts that do not make a surface
        }
        out = geometryTagFor(b, 0, true);
    });
}

}  // extern "C"
