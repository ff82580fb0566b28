// Measures and sampling of gcCurve_w beyond the length and polylines of gcCurve.cpp: length of
// a piece by mass properties, points at a fraction of the length, curvature, end directions,
// turning sense and the move of a curve's ends onto two points.
#include "geometry/gcCurve.h"
#include "geometry/gcKernelXformInternal.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcNumberList.h"
#include "mathgeom/mgXformBuild.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include <cmath>

namespace {
// Tolerances for the polyline that getPointAtLength walks; tesselate sets its own values and does
// not read these.
constexpr double kLengthChord = 0.0001;
constexpr double kLengthAngle = 0.31415926535898;
// A second derivative no longer than this counts as no bend in dirAtEndPt, which then builds a
// perpendicular instead of normalising it.
constexpr double kNullVector = 1e-8;

// Asks the kernel for the curve's type code, which callers compare with lineType() and its
// siblings. A failed read gives 0 in place of a code.
int curveKind(int tag) {
    int type = 0, ifail = 0;
    double p[3], v1[3], v2[3], r1 = 0.0, r2 = 0.0;
    gc_kernelCall([&] { OUTCUR(&tag, &type, p, v1, v2, &r1, &r2, &ifail); });
    return ifail == 0 ? type : 0;
}

mgPoint_c pointAt(const gcCurve_w* c, double t) {
    mgPoint_c p;
    c->getParamPnt(t, &p, nullptr, nullptr, nullptr);
    return p;
}

// The kernel polyline between two points (chord 0.0001, angle pi/10) into points.
void lengthPolyline(int tag, const mgPoint_c& a, const mgPoint_c& b, suDynamicArray<mgPoint_c>& points) {
    // The kernel fills this list with bare coordinates, three per point. On failure the caller's
    // array stays as it was, so getPointAtLength recognises the failure by its size of 0.
    gcRealList_c list;
    double chord = kLengthChord, angle = kLengthAngle, third = 0.0;
    int ifail = 0;
    gc_kernelCall([&] {
        OUCOCU(&tag, static_cast<const double*>(a), static_cast<const double*>(b), &chord, &angle,
               &third, list, &ifail);
    });
    if (ifail != 0) return;
    for (int i = 0; i + 3 <= list.count(); i += 3) {
        double xyz[3];
        list.getAt(i, 3, xyz);
        points.Add(mgPoint_c(xyz));
    }
}

void writeDirection(mgUnitVector_c* out, const mgVector_c& v) {
    if (out) *out = mgUnitVector_c(v);
}
} // namespace

// Trims the range out as a curve, turns that into a wire body and measures the wire's first edge.
// Every failure gives -2.0. That includes a range no longer than 1e-8, which the trim refuses, so
// an empty range does not measure as 0.
double gcCurve_w::getLengthByParams(double t0, double t1) const {
    gcTrimmedCurve_w* piece = gcTrimmedCurve_w::make(const_cast<gcCurve_w*>(this), t0, t1);
    if (!piece) return -2.0;
    int c = piece->tag(), nbounds = 0, body = 0, ifail = 0;
    gc_kernelCall([&] { CRBYGE(&c, &nbounds, nullptr, nullptr, &body, &ifail); });
    // Until the wire exists the piece belongs to this function, so this path must destroy it by
    // hand.
    if (ifail != 0) {
        piece->destroy();
        return -2.0;
    }
    // The piece is now the wire's geometry and goes with it.
    gcBody_w* wire = gc_wrap<gcBody_w>(body);
    // The length starts at the failure value, so a missing edge and a refused measurement both
    // fall through to the single clean-up below.
    PK_ENTITY_t edge = 0;
    double length = -2.0;
    int fault = 0;
    if (gc_kernelCall([&] { return PK_BODY_ask_first_edge(body, &edge); }) == 0 && edge != 0) {
        double measured = 0.0;
        if (gc_wrap<gcEdge_w>(edge)->getLength(&measured, -1.0, &fault)) length = measured;
    }
    wire->destroy(0);
    return length;
}

// f is a fraction of the length, counted from the start or, when fromStart is 0, from the end.
// Lines, circles and trimmed pieces of either are solved directly because their parameter runs
// evenly with length; other curves are measured along a kernel polyline. dir1 receives a first
// derivative and dir2 a second one, and both may be null.
mgPoint_c gcCurve_w::getPointAtLength(int fromStart, double* range, double f, mgUnitVector_c* dir1,
                                      mgUnitVector_c* dir2) {
    const int kind = curveKind(tag());
    double t[2] = {};
    if (range) {
        t[0] = range[0];
        t[1] = range[1];
    } else {
        getEndParams(t, nullptr);
    }
    // Derivatives at a parameter into the two (unit-vector typed) outputs, not normalised.
    auto derivativesAt = [&](const gcCurve_w* c, double s, mgPoint_c* p) {
        mgVector_c d1, d2;
        c->getParamPnt(s, p, &d1, &d2, nullptr);
        if (dir1) static_cast<mgVector_c&>(*dir1) = d1;
        if (dir2) static_cast<mgVector_c&>(*dir2) = d2;
    };

    if (kind == lineType()) {
        mgPoint_c p0, p1;
        mgVector_c d1, d2;
        getParamPnt(t[0], &p0, &d1, nullptr, nullptr);
        getParamPnt(t[1], &p1, nullptr, &d2, nullptr);
        if (dir1) static_cast<mgVector_c&>(*dir1) = d1;
        if (dir2) static_cast<mgVector_c&>(*dir2) = d2;
        // With p0 at x = 0, p1 at x = 10 and f = 0.3, this gives x = 3 from the start and x = 7
        // from the end.
        return fromStart ? p0 + f * (p1 - p0) : p1 + f * (p0 - p1);
    }
    if (kind == circleType()) {
        // Equal parameter steps on a circle cover equal arcs. For a range of 0 to 2 and f = 0.25
        // the parameter is 0.5 from the start and 1.5 from the end.
        const double s = fromStart ? t[0] + f * (t[1] - t[0]) : t[0] + (1.0 - f) * (t[1] - t[0]);
        mgPoint_c p;
        derivativesAt(this, s, &p);
        return p;
    }
    if (kind == trimmedType()) {
        gcCurve_w* basis = nullptr;
        mgPoint_c s, e;
        double s0 = 0.0, s1 = 0.0;
        // If the trim data cannot be read, or the basis is neither line nor circle, control drops
        // to the polyline below.
        if (getTrimmedCurveData(&basis, &s, &e, &s0, &s1)) {
            const int basisKind = basis->curveType(0);
            if (basisKind == lineType()) {
                writeDirection(dir1, e - s);
                return fromStart ? s + f * (e - s) : e + f * (s - e);
            }
            if (basisKind == circleType()) {
                const double u = fromStart ? s0 + f * (s1 - s0) : s0 + (1.0 - f) * (s1 - s0);
                mgPoint_c p;
                derivativesAt(basis, u, &p);
                return p;
            }
        }
    }

    suDynamicArray<mgPoint_c> points;
    lengthPolyline(tag(), pointAt(this, t[0]), pointAt(this, t[1]), points);
    const int n = points.getSize();
    if (n == 0) return mgPoint_c();
    double total = 0.0;
    for (int i = 1; i < n; ++i) total += (points[i] - points[i - 1]).len();
    // Both directions become a distance from the first point: with total 10 and f = 0.3 the target
    // is 3, or 7 when counting from the end.
    const double target = fromStart ? f * total : total - f * total;
    // A target at or beyond the end of the polyline is its last point.
    mgPoint_c result = points[n - 1];
    double before = 0.0;
    for (int i = 1; i < n; ++i) {
        const mgVector_c seg = points[i] - points[i - 1];
        const double len = seg.len();
        // The strict test passes over zero-length segments, which have no direction to normalise.
        // With segments of 4 and 6 and a target of 7, the first is skipped, before becomes 4, and
        // the result lies 3 along the second.
        if (before + len > target) {
            result = points[i - 1] + (target - before) * mgVector_c(mgUnitVector_c(seg));
            break;
        }
        before += len;
    }
    // A zero or negative target is pinned to the first point, whatever the loop found.
    if (target <= 0.0) result = points[0];
    if (dir1 || dir2) {
        double s = 0.0;
        // The result lies on a chord, so it is mapped back to a curve parameter before the
        // derivatives are read. If that fails, the directions are not written but the point is
        // still returned.
        if (getPtParam(result, &s)) {
            mgVector_c d1, d2;
            getParamPnt(s, nullptr, &d1, &d2, nullptr);
            if (dir1) static_cast<mgVector_c&>(*dir1) = d1;
            if (dir2) static_cast<mgVector_c&>(*dir2) = d2;
        }
    }
    return result;
}

// Returns the number of points and hands over an array made with new[], which the caller must
// release with delete[]. A kernel failure returns 0 without writing *points; an empty polyline
// sets it to null.
int gcCurve_w::tesselate(mgPoint_c** points) {
    if (!points) return 0;
    mgPoint_c s, e;
    getEndPts(&s, &e);
    gcRealList_c list;
    double chord = 0.0001, angle = 0.0, third = 0.0;
    int c = tag(), ifail = 0;
    gc_kernelCall([&] {
        OUCOCU(&c, static_cast<const double*>(s), static_cast<const double*>(e), &chord, &angle,
               &third, list, &ifail);
    });
    if (ifail != 0) return 0;
    const int n = list.count() / 3;
    *points = n > 0 ? new mgPoint_c[n] : nullptr;
    for (int i = 0; i < n; ++i) {
        double xyz[3];
        list.getAt(3 * i, 3, xyz);
        (*points)[i] = mgPoint_c(xyz);
    }
    return n;
}

// Computes |d1 x d2| / |d1|^3, which holds for any parameter speed but needs a nonzero first
// derivative. A circle of radius 2 run by angle has both derivatives of length 2, giving 4 / 8 =
// 0.5.
double gcCurve_w::curvature(double t) {
    mgVector_c d1, d2;
    getParamPnt(t, nullptr, &d1, &d2, nullptr);
    const double speed = d1.len();
    return (d1 * d2).len() / (speed * speed * speed);
}

// The point must equal one of the curve's ends; on a closed curve the start is taken. A return of
// 0 has two meanings: the point is no end and nothing was written, or the curve has no bend there
// and *bend holds a substitute perpendicular, with the direction valid.
int gcCurve_w::dirAtEndPt(mgPoint_c const& point, mgUnitVector_c* dir, mgUnitVector_c* bend) {
    double range[2] = {};
    getEndParams(range, nullptr);
    mgPoint_c s, e;
    getEndPts(&s, &e);
    double t = 0.0;
    if (point == s)
        t = range[0];
    else if (point == e)
        t = range[1];
    else
        return 0;
    mgVector_c d1, d2;
    getParamPnt(t, nullptr, &d1, bend ? &d2 : nullptr, nullptr);
    const mgUnitVector_c unit(d1);
    if (dir) *dir = unit;
    if (!bend) return 1;
    if (d2.len() > kNullVector) {
        *bend = mgUnitVector_c(d2);
        return 1;
    }
    // No bend: a unit vector perpendicular to the direction, about the axis the direction is
    // least along (ties to the earlier axis).
    const double c[3] = {std::fabs(unit.x()), std::fabs(unit.y()), std::fabs(unit.z())};
    // The least aligned axis cannot be parallel to the direction, so the cross product does not
    // vanish. For direction (0.6, 0, 0.8) the y axis is chosen and the bend becomes (-0.8, 0,
    // 0.6).
    int k = 0;
    for (int i = 1; i < 3; ++i)
        if (c[i] < c[k]) k = i;
    const mgVector_c axis(k == 0 ? 1.0 : 0.0, k == 1 ? 1.0 : 0.0, k == 2 ? 1.0 : 0.0);
    *bend = mgUnitVector_c(d1 * axis);
    return 0;
}

// Builds a temporary sheet from the curve and reads the sign of its face normal's z. An open
// curve, or one that yields no sheet, also gives 0, so 0 alone does not prove a clockwise curve.
int gcCurve_w::isCounterClockWise() const {
    gcBody_w* sheet = makeSheet();
    if (!sheet) return 0;
    PK_ENTITY_t face = 0;
    int result = 0;
    const int b = sheet->tag();
    if (gc_kernelCall([&] { return PK_BODY_ask_first_face(b, &face); }) == 0 && face != 0)
        result = gc_wrap<gcFace_w>(face)->normal().z() > 0.0 ? 1 : 0;
    sheet->destroy(0);
    return result;
}

// Moves, turns and uniformly scales the curve in place so that its start lands on p0 and its end
// on p1.
int gcCurve_w::update2d(mgPoint_c const& p0, mgPoint_c const& p1) {
    mgPoint_c q0, q1;
    getEndPts(&q0, &q1);
    if (q0 == p0 && q1 == p1) return 1;
    // Coinciding ends give no direction or length to scale from, so the curve is only translated
    // to p0 and p1 has no effect.
    if (q0 == q1) {
        *this *= mg_TranslateXform(p0 - q0);
        return 1;
    }
    // Collapsing distinct ends onto one point would need a scale of 0, so this is refused and the
    // curve stays unchanged.
    if (p0 == p1) return 0;
    // Ends 2 apart moved onto points 4 apart give a scale of 2.
    const double scale = (p0 - p1).len() / (q1 - q0).len();
    *this *= mg_PointVecScaleXform(q0, p0, q1 - q0, p1 - p0, scale);
    return 1;
}
