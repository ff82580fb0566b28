// Geometry enquiry family: standard forms of curves and surfaces, trimmed curves, edge and fin
// geometry, parametrisations, face parameter boxes and point classification, geometric
// equality, points and transforms read back.
#include "edspsGeomUtil.h"
#include "edspsSpcurve.h"
#include "edsps/ki.h"
#include "edsps/pk.h"

#include <BRepClass_FaceClassifier.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_ElementarySurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <ShapeAnalysis_Surface.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace edsps {

namespace {

// Tags whose geometry is marked detached. The set is local to this source, so entries come and go
// only through setGeometryDetached. needEdgeShape and needFaceShape refuse a tag found here, and
// PK_SURF_ask_faces passes over it.
std::unordered_set<int>& detachedSet() {
    static std::unordered_set<int> s;
    return s;
}
// Matrices kept by transform tag exactly as setTransformMatrix received them. transformMatrix
// prefers such an entry to one computed from the entity's gp_Trsf.
std::unordered_map<int, std::array<double, 16>>& matrices() {
    static std::unordered_map<int, std::array<double, 16>> m;
    return m;
}

// Open CASCADE marks an unbounded parameter with plus or minus Precision::Infinite(). Half of that
// is the limit, so a bound that has been shifted by ordinary amounts still counts as infinite.
bool isInfinite(double x) { return std::fabs(x) >= 0.5 * Precision::Infinite(); }

// Whether the boundary iso-line of a surface at a fixed parameter collapses to a point.
bool degenerateIso(const Handle(Geom_Surface)& s, bool fixU, double fixed, double lo, double hi) {
    // An unbounded line has no finite samples to compare, so it counts as not collapsed.
    if (isInfinite(lo) || isInfinite(hi)) return false;
    // Each later sample is compared with this first one and not with its neighbour. On a sphere at
    // v = pi/2 the nine samples in u, pi/4 apart, all land on the pole, so the result is true. A
    // closed but real circle fails at the first step.
    gp_Pnt first = fixU ? s->Value(fixed, lo) : s->Value(lo, fixed);
    for (int i = 1; i <= 8; ++i) {
        double t = lo + (hi - lo) * i / 8.0;
        gp_Pnt p = fixU ? s->Value(fixed, t) : s->Value(t, fixed);
        if (p.Distance(first) > 1e-9) return false;
    }
    return true;
}

// The form of one parameter direction: form[0] belongs to its low end and form[1] to its high end.
// The form array has no initial value; directionForm sets both elements on each of its paths.
struct DirectionForm {
    int form[2];
    std::vector<int> props;
    bool periodic = false, closed = false, degenerate[2] = {false, false};
};

// Works out one direction of a surface in the order periodic, closed, then end by end. A sphere
// gives FORM_PERIODIC in u; its v runs from -pi/2 to pi/2, is not closed, and gives
// FORM_DEGENERATE at both ends. A cylinder's v gives FORM_UNBOUNDED at both ends.
DirectionForm directionForm(const Handle(Geom_Surface)& s, bool uDir) {
    double u1, u2, v1, v2;
    s->Bounds(u1, u2, v1, v2);
    DirectionForm f;
    f.periodic = uDir ? s->IsUPeriodic() : s->IsVPeriodic();
    f.closed = uDir ? s->IsUClosed() : s->IsVClosed();
    double lo = uDir ? u1 : v1, hi = uDir ? u2 : v2;
    // The range of the other direction, along which the boundary iso-line at lo or hi runs.
    double olo = uDir ? v1 : u1, ohi = uDir ? v2 : u2;
    // Asked before closed, because a periodic direction is closed too and would otherwise be
    // reported as FORM_CLOSED.
    if (f.periodic) {
        f.form[0] = f.form[1] = FORM_PERIODIC;
        f.props = {FORM_PERIODIC, FORM_CLOSED_SINGULAR};
        return f;
    }
    if (f.closed) {
        f.form[0] = f.form[1] = FORM_CLOSED;
        f.props = {FORM_CLOSED, FORM_CLOSED_SINGULAR};
        return f;
    }
    // Only a direction that is neither periodic nor closed has its ends looked at singly, so the
    // degenerate flags stay false for the other two cases.
    const double ends[2] = {lo, hi};
    for (int k = 0; k < 2; ++k) {
        if (isInfinite(ends[k])) {
            f.form[k] = FORM_UNBOUNDED;
        } else if (degenerateIso(s, uDir, ends[k], olo, ohi)) {
            f.form[k] = FORM_DEGENERATE;
            f.degenerate[k] = true;
        } else {
            f.form[k] = FORM_BOUNDED;
        }
    }
    return f;
}

// Curve form: periodic, closed or open, for a curve entity (trimmed entities are periodic only
// when they span a whole period).
int curveForm(const Handle(Geom_Curve)& c) {
    if (c->IsPeriodic()) {
        if (auto t = Handle(Geom_TrimmedCurve)::DownCast(c)) {
            double span = t->LastParameter() - t->FirstParameter();
            if (std::fabs(span - t->BasisCurve()->Period()) > 1e-12) return c->IsClosed() ? FORM_CLOSED : FORM_OPEN;
        }
        return FORM_PERIODIC;
    }
    // Both ends have to be finite before closure is asked; an unbounded curve is open.
    if (!isInfinite(c->FirstParameter()) && !isInfinite(c->LastParameter()) && c->IsClosed()) return FORM_CLOSED;
    return FORM_OPEN;
}

// The geometry of a curve or surface entity sampled for the equality test.
bool samePointSets(const Handle(Geom_Curve)& a, const Handle(Geom_Curve)& b) {
    // An unbounded end is cut to 100 units of parameter. A full line is therefore sampled from
    // -100 to 100 in steps of 12.5.
    auto range = [](const Handle(Geom_Curve)& c, double& lo, double& hi) {
        lo = c->FirstParameter(), hi = c->LastParameter();
        if (isInfinite(lo)) lo = -100.0;
        if (isInfinite(hi)) hi = 100.0;
    };
    // One-way test: 17 samples of c must lie on the curve called on, which is searched over its
    // own range and not the cut one. Two lines with different origins can therefore still match.
    auto covered = [&](const Handle(Geom_Curve)& c, const Handle(Geom_Curve)& on) {
        double lo, hi;
        range(c, lo, hi);
        for (int i = 0; i <= 16; ++i) {
            double t = lo + (hi - lo) * i / 16.0, s = 0.0, d = 0.0;
            gp_Pnt p;
            gp_Vec v1, v2;
            c->D1(t, p, v1);
            if (!closestOnCurve(on, p, s, d) || d > 1e-8) return false;
            on->D1(s, p, v2);
            // Opposite tangents make the curves different, so a line and its reverse over the same
            // points are not equal. A vanishing tangent has no direction to compare and decides
            // nothing.
            if (v1.Magnitude() > 1e-12 && v2.Magnitude() > 1e-12 && v1.Dot(v2) < 0.0) return false;
        }
        return true;
    };
    // Both ways are needed, since a part lies on its whole. On a unit circle an arc from 0 to pi/2
    // lies wholly on one from 0 to pi, but the longer arc's sample i = 9, at 9 pi/16, is off the
    // shorter one and turns the result false.
    return covered(a, b) && covered(b, a);
}

// The surface counterpart of samePointSets: a 7 by 7 grid on each surface must lie within 1e-8 of
// the other, in both directions. Normals take the place of tangents, so two coincident surfaces
// whose U x V normals oppose each other are different.
bool sameSurfaces(const Handle(Geom_Surface)& a, const Handle(Geom_Surface)& b) {
    auto covered = [&](const Handle(Geom_Surface)& s, const Handle(Geom_Surface)& on) {
        double u1, u2, v1, v2;
        s->Bounds(u1, u2, v1, v2);
        if (isInfinite(u1)) u1 = -100.0;
        if (isInfinite(u2)) u2 = 100.0;
        if (isInfinite(v1)) v1 = -100.0;
        if (isInfinite(v2)) v2 = 100.0;
        for (int i = 0; i <= 6; ++i)
            for (int j = 0; j <= 6; ++j) {
                double u = u1 + (u2 - u1) * i / 6.0, v = v1 + (v2 - v1) * j / 6.0, pu, pv, d;
                gp_Pnt p = s->Value(u, v);
                if (!closestOnSurface(on, p, pu, pv, d) || d > 1e-8) return false;
                gp_Pnt q;
                gp_Vec su, sv, ou, ov;
                s->D1(u, v, q, su, sv);
                on->D1(pu, pv, q, ou, ov);
                gp_Vec n1 = su.Crossed(sv), n2 = ou.Crossed(ov);
                // At a pole or an apex the cross product vanishes, and such a sample is judged by
                // its distance alone.
                if (n1.Magnitude() > 1e-12 && n2.Magnitude() > 1e-12 && n1.Dot(n2) < 0.0) return false;
            }
        return true;
    };
    return covered(a, b) && covered(b, a);
}

}  // namespace

// Strips nested trims down to the basis curve. The result is the same Geom object that the trim
// refers to, not a copy, so it must not be modified through this handle.
Handle(Geom_Curve) unwrapCurve(const Handle(Geom_Curve)& c) {
    Handle(Geom_Curve) r = c;
    while (auto t = Handle(Geom_TrimmedCurve)::DownCast(r)) r = t->BasisCurve();
    return r;
}

// Removes rectangular trims only; any other kind of surface is returned as it is.
Handle(Geom_Surface) unwrapSurface(const Handle(Geom_Surface)& s) {
    Handle(Geom_Surface) r = s;
    while (auto t = Handle(Geom_RectangularTrimmedSurface)::DownCast(r)) r = t->BasisSurface();
    return r;
}

// The curve of a tag for evaluation. An entity without usable Open CASCADE geometry, foreign or
// null, faults here, so callers that accept foreign entities must test for them first.
Handle(Geom_Curve) needCurve(int tag) {
    Entity& e = needKind(tag, Kind::Curve);
    if (e.foreign || e.curve.IsNull()) fail(FAULT_WRONG_CLASS);
    // Only an entity of class CLASS_TRIMMED_CURVE keeps its bounds. For other classes a trim on
    // the stored curve is dropped, and the range read by callers is that of the basis.
    return e.cls == CLASS_TRIMMED_CURVE ? e.curve : unwrapCurve(e.curve);
}

// Unlike needCurve, this drops trims in every case, so ranges and forms read from the result
// describe the whole basis surface.
Handle(Geom_Surface) needSurface(int tag) {
    Entity& e = needKind(tag, Kind::Surface);
    if (e.foreign || e.surface.IsNull()) fail(FAULT_WRONG_CLASS);
    return unwrapSurface(e.surface);
}

bool geometryDetached(int tag) { return detachedSet().count(tag) != 0; }
void setGeometryDetached(int tag, bool detached) {
    if (detached)
        detachedSet().insert(tag);
    else
        detachedSet().erase(tag);
}

// Accepts any entity but a body whose shape is an edge, whatever its kind. The class is checked
// before the detached mark, so a wrong tag gives FAULT_WRONG_CLASS and a detached edge
// FAULT_ALGORITHM. The reference points into the entity, so it is good only as long as the
// entity's shape is.
const TopoDS_Edge& needEdgeShape(int tag) {
    Entity& e = need(tag);
    if (e.kind == Kind::Body || e.shape.IsNull() || e.shape.ShapeType() != TopAbs_EDGE) fail(FAULT_WRONG_CLASS);
    if (geometryDetached(tag)) fail(FAULT_ALGORITHM);
    return TopoDS::Edge(e.shape);
}

// The same contract as needEdgeShape, but the entity kind itself must be Face.
const TopoDS_Face& needFaceShape(int tag) {
    Entity& e = needKind(tag, Kind::Face);
    if (geometryDetached(tag)) fail(FAULT_ALGORITHM);
    return TopoDS::Face(e.shape);
}

// Finds the closest point from two sources: the perpendicular feet that the projection reports,
// and the finite ends. For the segment from (0,0,0) to (1,0,0) and the point (3,0,0) there is no
// foot; the ends are 3 and 2 away, so t = 1 and dist = 2. When false is returned, t is left unset.
bool closestOnCurve(const Handle(Geom_Curve)& c, const gp_Pnt& p, double& t, double& dist) {
    double lo = c->FirstParameter(), hi = c->LastParameter();
    bool found = false;
    dist = 0.0;
    try {
        // The projection may throw; the ends below can still give an answer, so the exception is
        // swallowed.
        GeomAPI_ProjectPointOnCurve proj(p, c);
        if (proj.NbPoints() > 0) {
            t = proj.LowerDistanceParameter();
            dist = proj.LowerDistance();
            found = true;
        }
    } catch (const Standard_Failure&) {
    }
    for (double end : {lo, hi}) {
        if (isInfinite(end)) continue;
        double d = c->Value(end).Distance(p);
        // The small margin keeps the foot's parameter when an end is equally close.
        if (!found || d < dist - 1e-15) {
            t = end, dist = d, found = true;
        }
    }
    // Brings t into the half-open period that starts at lo, so the seam has one parameter: on a
    // circle 2 pi becomes 0. A trimmed curve is left out because its own range need not cover a
    // period, and a shift could move t outside it.
    if (found && c->IsPeriodic() && !Handle(Geom_TrimmedCurve)::DownCast(c)) {
        double period = c->Period();
        while (t >= lo + period) t -= period;
        while (t < lo) t += period;
    }
    return found;
}

// Takes the nearest perpendicular foot if the projection finds one and falls back to
// ShapeAnalysis_Surface if not. An exception in either step gives false, and the outputs must then
// not be used.
bool closestOnSurface(const Handle(Geom_Surface)& s, const gp_Pnt& p, double& u, double& v, double& dist) {
    try {
        GeomAPI_ProjectPointOnSurf proj(p, s);
        if (proj.NbPoints() > 0) {
            proj.LowerDistanceParameters(u, v);
            dist = proj.LowerDistance();
            return true;
        }
        // Outside the surface's bounds (or on a degenerate point): the closest boundary point.
        Handle(ShapeAnalysis_Surface) sas = new ShapeAnalysis_Surface(s);
        gp_Pnt2d uv = sas->ValueOfUV(p, 1e-9);
        u = uv.X(), v = uv.Y();
        // Gap is the distance left by the last ValueOfUV call, so it has to be read after it.
        dist = sas->Gap();
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

// Lays a gp_Trsf out as a 4 by 4 matrix by rows, for column vectors: the rotation in the upper
// left, the translation in elements 3, 7 and 11, and the reciprocal of the scale in element 15.
std::array<double, 16> matrixOfTrsf(const gp_Trsf& t) {
    // (R p + T / s) / (1 / s) = s R p + T: the scale stays in the last element.
    double s = t.ScaleFactor();
    gp_Mat r = t.HVectorialPart();
    gp_XYZ tr = t.TranslationPart();
    std::array<double, 16> m{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) m[size_t(4 * i + j)] = r.Value(i + 1, j + 1);
        // The translation is divided by the scale because the point is later divided by element
        // 15. With scale 2, no rotation and a translation of (10,0,0), element 3 is 5 and element
        // 15 is 0.5; the point (1,0,0) goes to (1 + 5) / 0.5 = 12, which is 2 * 1 + 10.
        m[size_t(4 * i + 3)] = tr.Coord(i + 1) / s;
    }
    m[15] = 1.0 / s;
    return m;
}

// The tag's kind is checked before the lookup, so an entry kept for a tag that is not a transform
// is never returned.
std::array<double, 16> transformMatrix(int tag) {
    Entity& e = needKind(tag, Kind::Transform);
    auto it = matrices().find(tag);
    return it != matrices().end() ? it->second : matrixOfTrsf(e.trsf);
}

// Replaces any earlier entry. The entity's gp_Trsf is not touched, so a caller that changes one
// has to keep the other in step.
void setTransformMatrix(int tag, const std::array<double, 16>& m) { matrices()[tag] = m; }

}  // namespace edsps

using namespace edsps;

extern "C" {

// The class decides what the numbers mean. A line gives a point and a direction; a circle gives
// its centre, axis, X axis and radius; an ellipse adds the minor radius. Other curves leave zeros.
// Outputs are written only after the geometry has been read, so a fault before that leaves them as
// they were.
void OUTCUR(const int* curve, int* type, double* point, double* vector1, double* vector2, double* real1,
            double* real2, int* ifail) {
    kiCall("OUTCUR", ifail, [&] {
        Entity& e = needKind(needArg(curve), Kind::Curve);
        int& outType = needArg(type);
        gp_XYZ p(0, 0, 0), a(0, 0, 0), b(0, 0, 0);
        double r1 = 0.0, r2 = 0.0;
        // needCurve would fault on a foreign curve. Foreign and trimmed curves therefore report
        // their class with zeros; OUTRCU gives the data of a trimmed one.
        if (!e.foreign && e.cls != CLASS_TRIMMED_CURVE) {
            Handle(Geom_Curve) c = needCurve(*curve);
            if (auto l = Handle(Geom_Line)::DownCast(c)) {
                p = l->Position().Location().XYZ(), a = l->Position().Direction().XYZ();
            } else if (auto ci = Handle(Geom_Circle)::DownCast(c)) {
                // The X axis is given with the normal because it fixes where the circle's
                // parameter 0 lies.
                p = ci->Location().XYZ(), a = ci->Axis().Direction().XYZ(), b = ci->XAxis().Direction().XYZ();
                r1 = ci->Radius();
            } else if (auto el = Handle(Geom_Ellipse)::DownCast(c)) {
                p = el->Location().XYZ(), a = el->Axis().Direction().XYZ(), b = el->XAxis().Direction().XYZ();
                r1 = el->MajorRadius(), r2 = el->MinorRadius();
            }
        }
        outType = e.cls;
        put3(point, p);
        put3(vector1, a);
        put3(vector2, b);
        if (real1 != nullptr) *real1 = r1;
        if (real2 != nullptr) *real2 = r2;
    });
}

// Reads the axis placement and sizes of an elementary surface. Any other surface, foreign ones
// included, reports its class with zero data and sense 1.
void OUTSUR(const int* surface, int* type, double* point, double* direction, double* real1, double* real2,
            int* sense, int* ifail) {
    kiCall("OUTSUR", ifail, [&] {
        Entity& e = needKind(needArg(surface), Kind::Surface);
        int& outType = needArg(type);
        gp_XYZ p(0, 0, 0), d(0, 0, 0);
        double r1 = 0.0, r2 = 0.0;
        int sn = 1;
        if (!e.foreign) {
            Handle(Geom_Surface) s = needSurface(*surface);
            if (auto el = Handle(Geom_ElementarySurface)::DownCast(s)) {
                const gp_Ax3& ax = el->Position();
                p = ax.Location().XYZ(), d = ax.Direction().XYZ();
                // A left-handed axis system gives 0. Its U x V normal is opposite to that of a
                // right-handed system with the same main axis, which the point and direction alone
                // can't show.
                sn = ax.Direct() ? 1 : 0;
                if (auto cy = Handle(Geom_CylindricalSurface)::DownCast(s)) r1 = cy->Radius();
                // For a cone the radius is the one in the plane through the reported point, not at
                // the apex, and the second value is the half angle in radians.
                if (auto co = Handle(Geom_ConicalSurface)::DownCast(s)) r1 = co->RefRadius(), r2 = co->SemiAngle();
                if (auto sp = Handle(Geom_SphericalSurface)::DownCast(s)) r1 = sp->Radius();
                if (auto to = Handle(Geom_ToroidalSurface)::DownCast(s)) r1 = to->MajorRadius(), r2 = to->MinorRadius();
            }
        }
        outType = e.cls;
        put3(point, p);
        put3(direction, d);
        if (real1 != nullptr) *real1 = r1;
        if (real2 != nullptr) *real2 = r2;
        if (sense != nullptr) *sense = sn;
    });
}

// Start and end parameters are those of the basis curve, since a Geom_TrimmedCurve keeps its
// basis's parametrisation. Evaluating the returned basis at them gives the two returned points.
void OUTRCU(const int* trimmed, int* basis, double* startPoint, double* endPoint, double* startParam,
            double* endParam, int* ifail) {
    kiCall("OUTRCU", ifail, [&] {
        Entity& e = needKind(needArg(trimmed), Kind::Curve);
        auto t = Handle(Geom_TrimmedCurve)::DownCast(e.curve);
        if (e.cls != CLASS_TRIMMED_CURVE || t.IsNull()) fail(FAULT_WRONG_CLASS);
        int& out = needArg(basis);
        double t0 = t->FirstParameter(), t1 = t->LastParameter();
        gp_Pnt p0 = t->Value(t0), p1 = t->Value(t1);
        out = geometryTagFor(t->BasisCurve(), e.body, false);
        adoptTrimmedBasis(*trimmed, out);  // the basis of a piece of an SP-curve is one too
        put3(startPoint, p0.XYZ());
        put3(endPoint, p1.XYZ());
        if (startParam != nullptr) *startParam = t0;
        if (endParam != nullptr) *endParam = t1;
    });
}

void CRTRCU(const int* curve, const double* t0, const double* t1, int* trimmed, int* ifail) {
    kiCall("CRTRCU", ifail, [&] {
        // Trimming a curve that is already trimmed starts again from its basis, so the new range
        // may go beyond the old trim.
        Handle(Geom_Curve) c = unwrapCurve(needCurve(needArg(curve)));
        double a = needArg(t0), b = needArg(t1);
        int& out = needArg(trimmed);
        // Written as a negated comparison so that a NaN in either parameter is refused as well as
        // a range of no length.
        if (!(std::fabs(b - a) > 1e-12) || !std::isfinite(a) || !std::isfinite(b)) fail(FAULT_BAD_VALUE);
        // A periodic curve may have a > b, which asks for the arc across the seam. Other curves
        // need ascending parameters inside their own range, with 1e-12 of slack for rounding.
        if (!c->IsPeriodic() && (a < c->FirstParameter() - 1e-12 || b > c->LastParameter() + 1e-12 || a > b))
            fail(FAULT_BAD_VALUE);
        Handle(Geom_TrimmedCurve) tc;
        try {
            // The first true keeps the basis's sense and the second shifts periodic parameters
            // into order: a circle trimmed from 3 pi/2 to pi/2 is stored as 3 pi/2 to 5 pi/2.
            tc = new Geom_TrimmedCurve(c, a, b, true, true);
        } catch (const Standard_Failure&) {
            fail(FAULT_BAD_VALUE);
        }
        // The entity is made only once the trim exists, so refused parameters leave no empty
        // entity in the table.
        int tag = newEntity(Kind::Curve, CLASS_TRIMMED_CURVE);
        session().table[size_t(tag)]->curve = tc;
        // The lookup from geometry to tag goes by object address; the handle stored in the table
        // just before keeps that object alive.
        session().geometryTag[tc.get()] = tag;
        if (isParameterCurve(*curve)) markParameterCurve(tag);  // a piece of (u, v) data stays one
        noteTrimmedSpcurve(tag, *curve);                        // a piece of an SP-curve keeps its (u, v)
        out = tag;
    });
}

// Gives the curve under an edge with its ends in the curve's direction. The orientation of the
// edge shows only in sense and never swaps the points or parameters.
void OUGEEF(const int* entity, const int* option, int* curve, int* type, double* startPoint, double* endPoint,
            double* startParam, double* endParam, int* sense, int* ifail) {
    kiCall("OUGEEF", ifail, [&] {
        int tag = needArg(entity);
        const TopoDS_Edge& edge = needEdgeShape(tag);
        int opt = option == nullptr ? 1 : *option;
        int& outCurve = needArg(curve);
        double f = 0.0, l = 0.0;
        Handle(Geom_Curve) c = BRep_Tool::Curve(edge, f, l);
        if (c.IsNull()) fail(FAULT_ALGORITHM);  // no 3D curve (only p-curves)
        // Points at the curve's ends of the edge: the vertex positions, so that ends that share
        // a vertex read as the same point.
        TopoDS_Vertex vf, vl;
        // Taken on the forward edge, so vf belongs to parameter f and vl to l even if the edge is
        // reversed. An edge without a vertex at an end falls back to the curve's own point there.
        TopExp::Vertices(TopoDS::Edge(edge.Oriented(TopAbs_FORWARD)), vf, vl);
        gp_Pnt p0 = vf.IsNull() ? c->Value(f) : BRep_Tool::Pnt(vf);
        gp_Pnt p1 = vl.IsNull() ? c->Value(l) : BRep_Tool::Pnt(vl);
        int ctag = geometryTagFor(c, need(tag).body, false);
        int cls = need(ctag).cls;
        outCurve = ctag;
        if (type != nullptr) *type = cls;
        put3(startPoint, p0.XYZ());
        put3(endPoint, p1.XYZ());
        // An option of 0 leaves both parameters unwritten; a null option counts as 1.
        if (opt != 0) {
            if (startParam != nullptr) *startParam = f;
            if (endParam != nullptr) *endParam = l;
        }
        if (sense != nullptr) *sense = edge.Orientation() == TopAbs_REVERSED ? 0 : 1;
    });
}

// An unbounded line reads as FORM_OPEN with no properties, and its infinite parameters are passed
// on as Open CASCADE gives them.
void ENCUPA(const int* curve, double* params, int* ends, int* propertyList, int* nprops, int* ifail) {
    kiCall("ENCUPA", ifail, [&] {
        Handle(Geom_Curve) c = needCurve(needArg(curve));
        if (params == nullptr) fail(FAULT_NULL_ARGUMENT);
        int form = curveForm(c);
        std::vector<int> props;
        if (form == FORM_PERIODIC) props = {FORM_PERIODIC, FORM_CLOSED_SINGULAR};
        if (form == FORM_CLOSED) props = {FORM_CLOSED, FORM_CLOSED_SINGULAR};
        params[0] = c->FirstParameter();
        params[1] = c->LastParameter();
        // A curve has one form for both ends, unlike a surface direction, whose ends can differ.
        if (ends != nullptr) ends[0] = ends[1] = form;
        if (propertyList != nullptr) {
            ListData& l = outputList(propertyList, LIST_TYPE_INT);
            l.ints.insert(l.ints.end(), props.begin(), props.end());
        }
        if (nprops != nullptr) *nprops = int(props.size());
    });
}

// Describes the basis surface of the tag in both directions. A cylinder gives u from 0 to 2 pi as
// periodic with two properties, and v infinite both ways as unbounded with none, so nv is 0.
void ENSUPA(const int* surface, double* urange, double* vrange, int* uform, int* vform, int* uList, int* nu,
            int* vList, int* nv, int* ifail) {
    kiCall("ENSUPA", ifail, [&] {
        Handle(Geom_Surface) s = needSurface(needArg(surface));
        if (urange == nullptr || vrange == nullptr) fail(FAULT_NULL_ARGUMENT);
        double u1, u2, v1, v2;
        s->Bounds(u1, u2, v1, v2);
        DirectionForm fu = directionForm(s, true), fv = directionForm(s, false);
        urange[0] = u1, urange[1] = u2, vrange[0] = v1, vrange[1] = v2;
        if (uform != nullptr) uform[0] = fu.form[0], uform[1] = fu.form[1];
        if (vform != nullptr) vform[0] = fv.form[0], vform[1] = fv.form[1];
        if (uList != nullptr) {
            ListData& l = outputList(uList, LIST_TYPE_INT);
            l.ints.insert(l.ints.end(), fu.props.begin(), fu.props.end());
        }
        if (vList != nullptr) {
            ListData& l = outputList(vList, LIST_TYPE_INT);
            l.ints.insert(l.ints.end(), fv.props.begin(), fv.props.end());
        }
        if (nu != nullptr) *nu = int(fu.props.size());
        if (nv != nullptr) *nv = int(fv.props.size());
    });
}

// The box comes from the face's boundary in parameter space, so it can be much smaller than the
// ranges ENSUPA gives for the surface. An inverted box is a fault and is not handed out.
void ENPBEN(const int* face, double* urange, double* vrange, int* ifail) {
    kiCall("ENPBEN", ifail, [&] {
        const TopoDS_Face& f = needFaceShape(needArg(face));
        if (urange == nullptr || vrange == nullptr) fail(FAULT_NULL_ARGUMENT);
        double u1, u2, v1, v2;
        BRepTools::UVBounds(f, u1, u2, v1, v2);
        if (u1 > u2 || v1 > v2) fail(FAULT_ALGORITHM);
        urange[0] = u1, urange[1] = u2, vrange[0] = v1, vrange[1] = v2;
    });
}

// The count of values selects their meaning: two are a (u, v) pair on the face's surface, three a
// point in space. Another count is FAULT_BAD_VALUE.
void ENPIFA(const int* face, const int* nvalues, const double* values, int* result, int* ifail) {
    kiCall("ENPIFA", ifail, [&] {
        const TopoDS_Face& f = needFaceShape(needArg(face));
        int n = needArg(nvalues);
        if (values == nullptr) fail(FAULT_NULL_ARGUMENT);
        int& out = needArg(result);
        double tol = std::max(Precision::Confusion(), BRep_Tool::Tolerance(f));
        TopAbs_State st;
        if (n == 2) {
            BRepClass_FaceClassifier fc(f, gp_Pnt2d(values[0], values[1]), tol);
            st = fc.State();
        } else if (n == 3) {
            gp_Pnt p(values[0], values[1], values[2]);
            Handle(Geom_Surface) s = BRep_Tool::Surface(f);
            double u, v, d;
            if (!closestOnSurface(s, p, u, v, d)) fail(FAULT_ALGORITHM);
            // Distance from the surface is settled before the classification, which only says
            // where a point lies relative to the face's boundary. The limit is at least 1e-6 and
            // grows with the face's tolerance.
            if (d > std::max(1e-6, tol)) fail(FAULT_POINT_NOT_IN_FACE);
            BRepClass_FaceClassifier fc(f, p, tol);
            st = fc.State();
        } else {
            fail(FAULT_BAD_VALUE);
        }
        // Any state other than IN or OUT is reported as boundary.
        out = st == TopAbs_IN ? CONTAINMENT_INSIDE : st == TopAbs_OUT ? CONTAINMENT_OUTSIDE : CONTAINMENT_BOUNDARY;
    });
}

// The order of the cases matters. The same tag is equal without any sampling, foreign entities
// must be handled before needCurve or needSurface would fault on them, and different classes are
// unequal even where the points coincide, as with a circle and a trim of it.
void ENEQGE(const int* geom1, const int* geom2, int* equal, int* ifail) {
    kiCall("ENEQGE", ifail, [&] {
        Entity& a = need(needArg(geom1));
        Entity& b = need(needArg(geom2));
        int& out = needArg(equal);
        if ((a.kind != Kind::Curve && a.kind != Kind::Surface) || a.kind != b.kind) fail(FAULT_WRONG_CLASS);
        bool same;
        if (*geom1 == *geom2) {
            same = true;
        } else if (a.foreign || b.foreign) {
            // Foreign data is compared value for value, with no tolerance on the reals.
            same = a.foreign && b.foreign && a.foreign->key == b.foreign->key && a.foreign->ints == b.foreign->ints &&
                   a.foreign->reals == b.foreign->reals;
        } else if (a.cls != b.cls) {
            same = false;
        } else if (a.kind == Kind::Curve) {
            same = samePointSets(needCurve(*geom1), needCurve(*geom2));
        } else {
            same = sameSurfaces(needSurface(*geom1), needSurface(*geom2));
        }
        out = same ? 1 : 0;
    });
}

void OUTPOI(const int* point, double* coords, int* ifail) {
    kiCall("OUTPOI", ifail, [&] {
        const gp_Pnt p = needKind(needArg(point), Kind::Point).point;
        if (coords == nullptr) fail(FAULT_NULL_ARGUMENT);
        put3(coords, p.XYZ());
    });
}

void OUTRAN(const int* transform, double* matrix, int* ifail) {
    kiCall("OUTRAN", ifail, [&] {
        std::array<double, 16> m = transformMatrix(needArg(transform));
        if (matrix == nullptr) fail(FAULT_NULL_ARGUMENT);
        // The caller's array must hold 16 doubles; they are a kept matrix if the tag has one, else
        // the layout of matrixOfTrsf.
        std::copy(m.begin(), m.end(), matrix);
    });
}

// Both interfaces use the same curve parameter here, so the value passes through unchanged. This
// has to agree with PK_CURVE_ask_parm_different, which answers false for every curve.
PK_ERROR_code_t PK_CURVE_convert_parm_to_pk(PK_ENTITY_t curve, double ki, double* pk) {
    return guarded("PK_CURVE_convert_parm_to_pk", true, [&] {
        needKind(curve, Kind::Curve);
        needArg(pk) = ki;
    });
}

PK_ERROR_code_t PK_CURVE_ask_parm_different(PK_ENTITY_t curve, PK_LOGICAL_t* different) {
    return guarded("PK_CURVE_ask_parm_different", true, [&] {
        needKind(curve, Kind::Curve);
        needArg(different) = LOGICAL_FALSE;
    });
}

PK_ERROR_code_t PK_SURF_ask_params(PK_ENTITY_t surf, PK_PARAM_sf_t params[2]) {
    return guarded("PK_SURF_ask_params", true, [&] {
        Handle(Geom_Surface) s = needSurface(surf);
        if (params == nullptr) fail(FAULT_NULL_ARGUMENT);
        double b[4];
        s->Bounds(b[0], b[1], b[2], b[3]);
        // Filled completely before params is touched, so a failure in directionForm leaves the
        // caller's array unchanged.
        PK_PARAM_sf_t out[2];
        for (int k = 0; k < 2; ++k) {
            DirectionForm f = directionForm(s, k == 0);
            // Bounds stores u low, u high, v low, v high, so k = 0 reads b[0] and b[1], and k = 1
            // reads b[2] and b[3].
            out[k].range[0] = b[2 * k], out[k].range[1] = b[2 * k + 1];
            out[k].periodic = f.periodic ? PARAM_PERIODIC : PARAM_NOT_PERIODIC;
            out[k].closed = (f.periodic || f.closed) ? LOGICAL_TRUE : LOGICAL_FALSE;
            out[k].degenerate[0] = f.degenerate[0] ? LOGICAL_TRUE : LOGICAL_FALSE;
            out[k].degenerate[1] = f.degenerate[1] ? LOGICAL_TRUE : LOGICAL_FALSE;
        }
        params[0] = out[0], params[1] = out[1];
    });
}

// Lists the faces of the surface's body that lie on it, in the body's order. A surface with no
// body gives a count of 0, and faces may be null when only the count is wanted.
PK_ERROR_code_t PK_SURF_ask_faces(PK_ENTITY_t surf, int* n, PK_ENTITY_t** faces) {
    return guarded("PK_SURF_ask_faces", true, [&] {
        Entity& e = needKind(surf, Kind::Surface);
        int& count = needArg(n);
        std::vector<int> items;
        if (e.body != 0 && !e.surface.IsNull()) {
            // Faces match by sharing the same Geom_Surface object, not by equal geometry, so a
            // face with a coincident surface of its own is not listed.
            for (int f : needBody(e.body).faces)
                if (!geometryDetached(f) && BRep_Tool::Surface(TopoDS::Face(need(f).shape)) == e.surface)
                    items.push_back(f);
        }
        if (faces != nullptr) *faces = callerArray(items);
        count = int(items.size());
    });
}

}  // extern "C"
