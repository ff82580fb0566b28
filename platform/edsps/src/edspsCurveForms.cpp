// Curve forms family: the B-curve form of a curve between two points or over an interval, and
// the parametrisation record of a curve.
#include "edspsCore.h"
#include "edspsGeomUtil.h"
#include "edspsBcurveForm.h"
#include "edsps/ki.h"
#include "edsps/pk.h"

#include <GeomConvert.hxx>
#include <GeomConvert_ApproxCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Conic.hxx>
#include <Geom_Line.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Standard_Failure.hxx>

#include <cmath>

namespace edsps {

namespace {

// Makes B-curves from whole curves or stretches of them, and reports a curve's parameter range,
// periodicity and closure. One maker starts from two points, which it turns into ordered
// parameters; the other takes the interval directly. Both ask hasExactForm before calling
// exactForm on the unwrapped basis, and register the result through newBcurve. Where no exact form
// exists, the point version fails, while the interval version approximates within the caller's
// tolerance.
constexpr double kOnCurve = 1e-6;   // end points of CRCUPC: at most this far from the curve
constexpr double kSamePoint = 1e-7; // equal end points on a closed curve: the whole curve

}  // namespace

// The test looks at the unwrapped curve, so a trimmed arc counts as its circle. Any kind accepted
// here must also be handled by exactForm.
bool hasExactForm(const Handle(Geom_Curve)& c) {
    Handle(Geom_Curve) b = unwrapCurve(c);
    return b->IsKind(STANDARD_TYPE(Geom_Line)) || b->IsKind(STANDARD_TYPE(Geom_Conic)) ||
           b->IsKind(STANDARD_TYPE(Geom_BSplineCurve)) || b->IsKind(STANDARD_TYPE(Geom_BezierCurve));
}

// Expects an unwrapped basis, because a trimmed B-spline would miss the cast below. A range counts
// as whole only if it spans one period and starts at the curve's own start: on a circle 0 to 2 pi
// is whole, but pi to 3 pi is cut as a piece.
Handle(Geom_BSplineCurve) exactForm(const Handle(Geom_Curve)& basis, double t0, double t1) {
    const bool whole = basis->IsPeriodic() && std::fabs((t1 - t0) - basis->Period()) < 1e-12 &&
                       std::fabs(t0 - basis->FirstParameter()) < 1e-12;
    if (auto bs = Handle(Geom_BSplineCurve)::DownCast(basis)) {
        // Segment changes the curve in place, so it works on a copy and the source curve stays as
        // it was.
        Handle(Geom_BSplineCurve) copy = Handle(Geom_BSplineCurve)::DownCast(bs->Copy());
        // Segment would make a periodic curve non-periodic, so the whole curve skips it.
        if (!whole) copy->Segment(t0, t1);
        return copy;
    }
    if (basis->IsKind(STANDARD_TYPE(Geom_Line))) {
        TColgp_Array1OfPnt poles(1, 2);
        poles(1) = basis->Value(t0);
        poles(2) = basis->Value(t1);
        TColStd_Array1OfReal knots(1, 2);
        knots(1) = t0;
        // Using t0 and t1 as knots keeps the line's own parameters: over 2 to 5, the B-curve at 3
        // is the line's point at 3.
        knots(2) = t1;
        TColStd_Array1OfInteger mults(1, 2);
        // Multiplicity 2 is degree plus one, which makes the curve start and end on its poles.
        mults.Init(2);
        return new Geom_BSplineCurve(poles, knots, mults, 1);
    }
    if (whole) return bcurveFormOf(basis, 1e-6);
    // The last flag lets OCCT shift the range into the period of a periodic basis.
    return bcurveFormOf(new Geom_TrimmedCurve(basis, t0, t1, true, true), 1e-6);
}

namespace {

int newBcurve(const Handle(Geom_BSplineCurve)& bs) {
    if (bs.IsNull()) fail(FAULT_ALGORITHM);
    return geometryTagFor(bs, 0, false);
}

}  // namespace

}  // namespace edsps

using namespace edsps;

extern "C" {

void CRCUPC(const int* curve, const double* points, int* bcurve, int* status, int* ifail) {
    (void)status;  // not written: the caller's initial value stays
    kiCall("CRCUPC", ifail, [&] {
        Handle(Geom_Curve) c = needCurve(needArg(curve));
        if (points == nullptr) fail(FAULT_NULL_ARGUMENT);
        int& out = needArg(bcurve);
        if (!hasExactForm(c)) fail(FAULT_NO_BCURVE_FORM);
        for (int i = 0; i < 6; ++i)
            if (!std::isfinite(points[i])) fail(FAULT_BAD_VALUE);
        const gp_Pnt p0 = toPnt(points), p1 = toPnt(points + 3);
        double t0 = paramOnCurve(c, p0, kOnCurve, FAULT_BAD_VALUE);
        double t1 = paramOnCurve(c, p1, kOnCurve, FAULT_BAD_VALUE);
        Handle(Geom_Curve) basis = c;
        if (auto tc = Handle(Geom_TrimmedCurve)::DownCast(c)) {
            // Parameters of a trimmed curve are those of its basis.
            basis = unwrapCurve(tc);
            // Equal points leave no range of their own, so the trim's ends stand in for them. This
            // has to come before the ordering below, which works on the basis and does not receive
            // the trim.
            if (p0.Distance(p1) <= kSamePoint) {
                t0 = tc->FirstParameter();
                t1 = tc->LastParameter();
            }
        }
        orderCurveRange(basis, p0, p1, kSamePoint, t0, t1);
        if (!(t1 - t0 > 1e-9)) fail(FAULT_BAD_VALUE);
        out = newBcurve(exactForm(basis, t0, t1));
    });
}

PK_ERROR_code_t PK_CURVE_ask_param(PK_ENTITY_t curve, PK_PARAM_sf_t* param) {
    return guarded("PK_CURVE_ask_param", true, [&] {
        Handle(Geom_Curve) c = needCurve(curve);
        PK_PARAM_sf_t& out = needArg(param);
        // OCCT treats a bound of 1e100 or more in size as infinite; such an end is reported as
        // exactly this value with its sign.
        const double big = 2e100;
        out.range[0] = Precision::IsInfinite(c->FirstParameter()) ? -big : c->FirstParameter();
        out.range[1] = Precision::IsInfinite(c->LastParameter()) ? big : c->LastParameter();
        out.periodic = c->IsPeriodic() ? PARAM_PERIODIC : PARAM_NOT_PERIODIC;
        // Closed and periodic are separate answers: a B-spline whose ends meet can be closed
        // without being periodic.
        out.closed = c->IsClosed() ? LOGICAL_TRUE : LOGICAL_FALSE;
        out.degenerate[0] = out.degenerate[1] = LOGICAL_FALSE;
    });
}

PK_ERROR_code_t PK_CURVE_make_bcurve(PK_ENTITY_t curve, PK_INTERVAL_t interval, PK_LOGICAL_t option2,
                                     PK_LOGICAL_t option1, double tolerance, PK_ENTITY_t* bcurve,
                                     int* exactness) {
    (void)option1;
    (void)option2;
    return guarded("PK_CURVE_make_bcurve", true, [&] {
        Handle(Geom_Curve) c = needCurve(curve);
        int& out = needArg(bcurve);
        const double t0 = interval.value[0], t1 = interval.value[1];
        if (!std::isfinite(t0) || !std::isfinite(t1) || !(t1 - t0 > 1e-12)) fail(FAULT_BAD_VALUE);
        if (!std::isfinite(tolerance) || !(tolerance > 0.0)) fail(FAULT_BAD_VALUE);
        // A periodic curve may be asked for a range across its seam, such as 3 pi / 2 to 5 pi / 2
        // on a circle. OCCT reports a trimmed curve as not periodic, so its interval must stay
        // within the trim, give or take 1e-9.
        if (!c->IsPeriodic() && (t0 < c->FirstParameter() - 1e-9 || t1 > c->LastParameter() + 1e-9))
            fail(FAULT_BAD_VALUE);
        Handle(Geom_BSplineCurve) result;
        int exact = 1;
        if (hasExactForm(c)) {
            result = exactForm(unwrapCurve(c), t0, t1);
        } else {
            Handle(Geom_TrimmedCurve) piece = new Geom_TrimmedCurve(c, t0, t1, true, true);
            // The approximation is held to C2 continuity, at most 200 spans and degree 9.
            GeomConvert_ApproxCurve approx(piece, tolerance, GeomAbs_C2, 200, 9);
            // OCCT can return a curve that misses the tolerance when those limits run out, so the
            // reached error is tested too.
            if (!approx.HasResult() || approx.MaxError() > tolerance) fail(FAULT_ALGORITHM);
            result = approx.Curve();
            exact = 0;
        }
        out = newBcurve(result);
        if (exactness != nullptr) *exactness = exact;
    });
}

}  // extern "C"
