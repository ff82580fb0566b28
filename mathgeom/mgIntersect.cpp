/*
 * Works out where lines, circles and planes meet, and builds arc centres on those results. The 3D
 * line-line routine is the base: the circle routine gets the foot of the centre from it, and both
 * arc-centre searches use it to cross two perpendiculars. Two planes are intersected by sending
 * lines that lie in the first through the line-plane routine against the second. Between vectors,
 * % is the dot product and * the cross product. Tolerances are absolute, mostly 1e-8, so results
 * depend on the scale of the coordinates.
 */
#include "mathgeom/mgIntersect.h"
#include "mathgeom/mgLine.h"
#include "mathgeom/mgPlane.h"
#include "mathgeom/mgXform.h"
#include <cmath>

namespace {

const double kTwoPi = 6.2831853071796; // a little above 2 pi; the range routines rely on it

// Brings *t0 into [0, period) and the span end *t1 (may be null) with it.
void putInRange(double* t0, double period, double* t1)
{
    if (!t0)
        return;
    double value = *t0;
    // Nothing to reduce, and the loop below would never end.
    if (!std::isfinite(value) || !std::isfinite(period) || !(period > 0.0))
        return;
    // The span is taken before the start moves, so the end can be rebuilt from it. With period 10,
    // (-3, 4) has span 7 and becomes (7, 14); (23, 40) has span 17, cut to 10, and becomes (3,
    // 13).
    double span = t1 ? *t1 - value : 0.0;

    if (value < 0.0) {
        // fmod keeps the sign of its first argument, so a negative remainder still needs one
        // period added.
        value = std::fmod(value, period);
        if (value < 0.0)
            value += period;
    }
    if (value - period >= 1e-11)
        value = std::fmod(value, period);

    if (t1) {
        if (span > period)
            span = period;
        // A start within 1e-11 of the period counts as 0, so a span does not begin at the seam's
        // far side. This must come before the end is computed from the start.
        if (period - value < 1e-11)
            value = 0.0;
        *t1 = value + span;
    }
    *t0 = value;
}

} // namespace

mgIntersectionType_e mg_LineIntLine(const mgPoint_c& p1, const mgVector_c& d1, const mgPoint_c& p2,
                                    const mgVector_c& d2, mgPoint_c* out)
{
    mgUnitVector_c u1 = mg_Normalise(d1);
    mgUnitVector_c u2 = mg_Normalise(d2);
    // A null direction defines no line.
    if (u1.null() || u2.null())
        return mgIntNoIntersection;
    double c = u1 % u2;
    // Near-parallel directions are kept out of this branch because denom, the squared sine of the
    // angle between them, would approach zero.
    if (1.0 - std::fabs(c) >= 1e-8) {
        mgVector_c w = p2 - p1;
        double wu1 = w % u1;
        double wu2 = w % u2;
        double denom = 1.0 - c * c;
        // q1 and q2 are the mutually closest points of the two lines; the lines meet when these
        // agree within the point tolerance. For the x axis and a line along y through (2, 3, 0), c
        // is 0, wu1 is 2 and wu2 is 3, so both come out as (2, 0, 0).
        mgPoint_c q1 = p1 + u1 * ((wu1 - c * wu2) / denom);
        mgPoint_c q2 = p2 + u2 * ((c * wu1 - wu2) / denom);
        if (q1 == q2) {
            if (out)
                *out = q1;
            return mgIntOnePoint;
        }
        return mgIntNoIntersection;
    }
    mgPoint_c foot = p2 + u2 * (u2 % (p1 - p2));
    if (foot == p1) {
        if (out)
            *out = p1;
        return mgIntLinesCoincide;
    }
    return mgIntLinesParallel;
}

mgIntersectionType_e mg_LineIntLine2D(const mgPoint_c& p1, const mgVector_c& d1, const mgPoint_c& p2,
                                      const mgVector_c& d2, mgPoint_c* out)
{
    if (d1.isNull() || d2.isNull())
        return mgIntNoIntersection;
    mgUnitVector_c u1 = mg_Normalise(d1);
    mgUnitVector_c u2 = mg_Normalise(d2);
    if (1.0 - std::fabs(u1 % u2) < 1e-8)
        return ((u1 * (p2 - p1)).len() >= 1e-8) ? mgIntLinesParallel : mgIntLinesCoincide;

    // Solves p1 + t d1 = p2 + s d2 with the directions as passed, so det grows with their lengths.
    // For p1 = (0, 0), d1 = (2, 0), p2 = (3, 1), d2 = (0, 1): det = -2, s = -1, t = 1.5 and the
    // point is (3, 0).
    double det = d2.x() * d1.y() - d2.y() * d1.x();
    if (std::fabs(det) <= 1e-8)
        return mgIntNoIntersection;
    if (std::fabs(d1.x()) <= 1e-8 && std::fabs(d1.y()) <= 1e-8)
        return mgIntNoIntersection;
    double s = (d1.x() * (p2.y - p1.y) + d1.y() * (p1.x - p2.x)) / det; // on line 2
    // t comes from the x equation unless d1 has almost no x component, which would make the
    // division unstable; the check above ensures that y is usable then.
    double t = (std::fabs(d1.x()) > 1e-8) ? (p2.x + d2.x() * s - p1.x) / d1.x()
                                           : (p2.y + d2.y() * s - p1.y) / d1.y();
    if (out)
        *out = mgPoint_c(p1.x + d1.x() * t, p1.y + d1.y() * t, 0.0);
    return mgIntOnePoint;
}

mgLineCircleIntType_e mg_LineIntCircle2D(const mgPoint_c& p, const mgUnitVector_c& u,
                                         const mgPoint_c& centre, const double& radius,
                                         mgPoint_c* out1, mgPoint_c* out2)
{
    if (u.isNull())
        return mgLineCircleNoIntersection;
    // Perpendicular to u within the x-y plane, so the line through the centre along n meets the
    // given line at the foot. This relies on p and centre having the same z.
    mgUnitVector_c n(u.y(), -u.x(), 0.0);
    mgPoint_c foot; // the foot of the centre on the line
    mg_LineIntLine(p, u, centre, n, &foot);

    // Handled apart from the general case, and before the tangent test; the two points are simply
    // one radius either way along u, the first in the sense of u.
    if (foot == centre) {
        if (out1)
            *out1 = centre + radius * u;
        if (out2)
            *out2 = centre - radius * u;
        return mgLineCircleThroughCentre;
    }
    double d = (centre - foot).len();
    // The tangent test comes before the distance test, so a line up to 1e-8 outside the circle
    // still touches it. out2 is left alone.
    if (std::fabs(d - radius) < 1e-8) {
        if (out1)
            *out1 = foot;
        return mgLineCircleTangent;
    }
    // Written as a negation so that a NaN distance or radius also ends here.
    if (!(d <= radius))
        return mgLineCircleNoIntersection;
    // Half the chord by Pythagoras: radius 5 and distance 3 give 4.
    double h = std::sqrt(radius * radius - d * d);
    if (out1)
        *out1 = foot + h * u;
    if (out2)
        *out2 = foot - h * u;
    return mgLineCircleTwoPoints;
}

mgLinePlaneIntersectionType_e mg_LineIntPlane(const mgLine_c& line, const mgPlane_c& plane, mgPoint_c* out)
{
    const mgPoint_c& r = line.rootPoint();
    const mgUnitVector_c& u = line.direction();
    const mgPoint_c& s = plane.rootPoint();
    const mgUnitVector_c& n = plane.normal();
    double along = u % n;
    // A root off the plane is moved along u by its distance to the plane over the slope. From (0,
    // 0, 5) along -z to the plane z = 0 that is -5 / -1 = 5, giving (0, 0, 0).
    if (std::fabs((r - s) % n) >= 1e-8) {
        if (std::fabs(along) < 1e-8)
            return mgLinePlaneParallel;
        if (out)
            *out = r + u * (((s - r) % n) / along);
        return mgLinePlanePoint;
    }
    // The root already lies in the plane, so it is a valid answer whether the line crosses the
    // plane or runs within it.
    if (out)
        *out = r;
    return (std::fabs(along) < 1e-8) ? mgLinePlaneInPlane : mgLinePlanePoint;
}

mgPlnPlnIntersectionType_e mg_PlaneIntPlane(const mgPlane_c& a, const mgPlane_c& b, mgLine_c* out)
{
    const mgUnitVector_c& na = a.normal();
    const mgUnitVector_c& nb = b.normal();
    // A null normal defines no plane.
    if (na.isNull() || nb.isNull())
        return mgPlnPlnNoLine;
    // Equal or opposite normals mean parallel planes; the offset between the roots along the
    // normal then tells coincident from separate.
    if ((na + nb).isNull() || (na - nb).isNull())
        return (std::fabs((a.rootPoint() - b.rootPoint()) % nb) < 1e-8) ? mgPlnPlnCoincident
                                                                         : mgPlnPlnParallel;

    // Two directions within the first plane.
    mgUnitVector_c inA = na.anyUnitNormal(0);
    mgUnitVector_c across = mg_Normalise(na * inA);
    mgPoint_c ra = a.rootPoint();

    mgLine_c result;
    mgPoint_c onBoth;
    mgLinePlaneIntersectionType_e k = mg_LineIntPlane(mgLine_c(ra, inA), b, &onBoth);
    if (k == mgLinePlaneInPlane) {
        result = mgLine_c(ra, inA);
    } else if (k == mgLinePlaneParallel) {
        // inA runs parallel to plane b, so the common line has that direction, and one point on it
        // is enough. The probe along across supplies it.
        mgPoint_c q;
        if (mg_LineIntPlane(mgLine_c(ra, across), b, &q) != mgLinePlanePoint)
            return mgPlnPlnNoLine;
        result = mgLine_c(q, inA);
    } else {
        // If the root itself lies on both planes, a second probe from it would return the same
        // point and leave no direction. Shifting along inA stays within plane a.
        if (onBoth == ra)
            ra += inA; // a second point of plane a away from the first crossing
        mgPoint_c q;
        mgLinePlaneIntersectionType_e h = mg_LineIntPlane(mgLine_c(ra, across), b, &q);
        if (h == mgLinePlaneInPlane)
            result = mgLine_c(ra, across);
        else if (h == mgLinePlaneParallel)
            result = mgLine_c(onBoth, across);
        else
            result = mgLine_c(onBoth, mg_Normalise(q - onBoth));
    }
    if (out)
        *out = result;
    return mgPlnPlnLine;
}

int mg_RayPointOnPlane(const mgXform_c* xform, const mgPoint_c* point, const mgUnitVector_c* direction,
                       mgPoint_c* out)
{
    if (!xform || !point || !direction || !out)
        return 0;
    mgUnitVector_c d = *direction * *xform;
    mgPoint_c q = *point * *xform;
    // A direction almost parallel to z = 0 has no usable crossing, so the mapped point itself is
    // returned with its own z.
    if (std::fabs(d.z()) > 1e-8)
        *out = q - d * (q.z / d.z());
    else
        *out = q;
    return 0;
}

int mg_FindTangentArcCenter2D(const mgPoint_c& p1, const mgUnitVector_c& tangent, const mgPoint_c& p2,
                              mgPoint_c* centre, int* sense)
{
    if (sense)
        *sense = 0;
    if (p1 == p2 || tangent.isNull())
        return 0;
    mgPoint_c mid = interpolate(0.5, p1, p2);
    mgUnitVector_c chord = mg_Normalise(p2 - p1);
    if (chord == tangent || chord == -tangent)
        return 0; // the chord runs along the tangent
    // -1 is a clockwise arc seen from +z, 1 a counterclockwise one. Starting at (0, 0) along +y
    // and ending at (2, 0), chord x tangent points along +z, which gives -1.
    if (sense)
        *sense = ((chord * tangent).z() > 0.0) ? -1 : 1;

    mgUnitVector_c chordNormal(-chord.y(), chord.x(), 0.0);
    mgUnitVector_c tangentNormal(-tangent.y(), tangent.x(), 0.0);
    mgPoint_c found = mid;
    // When the chord is perpendicular to the tangent the arc is a half circle and its centre is
    // the chord's midpoint. Otherwise the centre is where the normal at p1 crosses the
    // perpendicular bisector of the chord.
    if (!(chordNormal == tangent || chordNormal == -tangent)) {
        if (mg_LineIntLine(p1, tangentNormal, mid, chordNormal, &found) != mgIntOnePoint)
            return 0;
    }
    if (centre)
        *centre = found;
    return 1;
}

int mg_Find3PointArcCenter(const mgPoint_c* const points, mgPoint_c* centre, mgUnitVector_c* normal)
{
    if (!points)
        return 0;
    const mgPoint_c& p0 = points[0];
    const mgPoint_c& p1 = points[1];
    const mgPoint_c& p2 = points[2];
    if (p0 == p1 || p0 == p2 || p1 == p2)
        return 0;
    mgVector_c v = p1 - p0;
    mgVector_c w = p1 - p2;
    mgPoint_c m1 = p0 + v * 0.5;
    mgPoint_c m2 = p2 + w * 0.5;
    // The order w * v makes the normal point to the side from which p0, p1, p2 run
    // counterclockwise: (1, 0), (0, 1), (-1, 0) give +z. Crossing each chord with n then gives its
    // bisector direction in the plane of the points.
    mgUnitVector_c n = mg_Normalise(w * v);
    mgPoint_c found;
    if (mg_LineIntLine(m1, v * n, m2, w * n, &found) != mgIntOnePoint)
        return 0; // collinear points: the bisectors do not meet
    if (centre)
        *centre = found;
    if (normal)
        *normal = n;
    return 1;
}

mgPoint_c mg_MirrorPoint(const mgPoint_c& linePoint, const mgVector_c& lineDir, const mgPoint_c& q)
{
    mgUnitVector_c u = mg_Normalise(lineDir);
    mgVector_c offset = q - linePoint;
    // Removing the part along the line leaves the perpendicular offset, and subtracting it twice
    // lands on the far side: (3, 2, 0) about the x axis becomes (3, -2, 0).
    mgVector_c across = offset - u * (offset % u);
    return q - 2.0 * across;
}

int mg_NormalFrom3Points(const mgPoint_c& p0, const mgPoint_c& p1, const mgPoint_c& p2,
                         mgUnitVector_c* normal)
{
    mgVector_c va = p1 - p0;
    mgVector_c vb = p2 - p0;
    if (va.isNull() || vb.isNull())
        return 0;
    // Collinear points, p1 equal to p2 included, give a null product and no normal. Otherwise the
    // normal follows the right-hand rule from p0 p1 to p0 p2.
    mgVector_c n = va * vb;
    if (n.isNull())
        return 0;
    if (normal)
        *normal = mg_Normalise(n);
    return 1;
}

int mg_MergeLines2D(const mgPoint_c& a1, const mgPoint_c& a2, const mgPoint_c& b1, const mgPoint_c& b2,
                    mgPoint_c& out1, mgPoint_c& out2)
{
    mgVector_c va = a2 - a1;
    mgVector_c vb = b1 - b2;
    if (va.isNull() || vb.isNull())
        return 0;
    if (std::fabs(1.0 - std::fabs(mg_Normalise(va) % mg_Normalise(vb))) > 1e-8)
        return 0;
    // Parallel but on different lines? Skipped when the segments share an end.
    if (!(b1 - a1).isNull() && !(b2 - a1).isNull() && !(b1 - a2).isNull() && !(b2 - a2).isNull()) {
        if (!(b1 - a1).isParallelTo(va))
            return 0;
    }
    mgUnitVector_c u = mg_Normalise(va);
    double length = va % u;
    // Positions of b's ends along a, where a itself covers 0 to length; b may run in either sense.
    double s1 = (b1 - a1) % u;
    double s2 = (b2 - a1) % u;
    bool in1 = 0.0 <= s1 && s1 <= length;
    bool in2 = 0.0 <= s2 && s2 <= length;
    if (in1 && in2) {
        out1 = a1;
        out2 = a2;
        return 1;
    }
    if ((s1 <= 0.0 && s2 >= length) || (s1 >= length && s2 <= 0.0)) {
        out1 = b1;
        out2 = b2;
        return 1;
    }
    if (in1 || in2) {
        // Partial overlap, touching ends included, gives the union in a's direction: a over 0..10
        // and b over 15..7 give 0..15. out1 must not be the same object as a1, which is still
        // needed for out2.
        double lo = std::fmin(0.0, std::fmin(s1, s2));
        double hi = std::fmax(length, std::fmax(s1, s2));
        out1 = a1 + u * lo;
        out2 = a1 + u * hi;
        return 1;
    }
    return 0;
}

mg_GoodEqu3Status mg_GoodEqu3(double a, double b, double c, double* const roots)
{
    // Written so that NaN coefficients fail too.
    if (!roots || !(a > 0.0) || !(b > 0.0) || !(c > 0.0) || !std::isfinite(a) || !std::isfinite(b) ||
        !std::isfinite(c))
        return mgEqu3NoResult;
    double e = 9.0 * b / (a * a);
    double X = 27.0 * c / (a * a * a) - e + 2.0;
    double k = a * 0.3333333333333333;
    // With x = k (1 + y): y^3 - (3 - e) y - X = 0.
    double p = 3.0 - e;
    // Without the linear term the equation is y^3 = X, which has three real roots just when X is
    // 0.
    if (std::fabs(p) < 1e-12) {
        if (std::fabs(X) > 1e-12)
            return mgEqu3NoResult;
        roots[0] = roots[1] = roots[2] = k;
        return mgEqu3TripleRoot;
    }
    if (p < 0.0)
        return mgEqu3NoResult;
    // y = f cos(theta) turns the cubic into cos(3 theta) = 4 X / f^3, so a value beyond 1 in
    // magnitude means a single real root. The small excess allowed there absorbs rounding.
    double f = std::sqrt(p * 1.3333333333333333);
    X = 4.0 * X / (f * f * f);
    if (std::fabs(X) > 1.00000001)
        return mgEqu3NoResult;

    double cosines[3];
    mg_GoodEqu3Status status;
    // At the ends of the range two roots merge. Fixed cosines make them exactly equal and keep
    // acos away from arguments just outside [-1, 1].
    if (std::fabs(X) >= 0.999999999999) {
        if (X > 0.0) {
            cosines[0] = 1.0;
            cosines[1] = -0.5;
            cosines[2] = -0.5;
            status = mgEqu3RootAboveDouble;
        } else {
            cosines[0] = 0.5;
            cosines[1] = 0.5;
            cosines[2] = -1.0;
            status = mgEqu3DoubleAboveRoot;
        }
    } else {
        // The roots come out in descending order. For a = 6, b = 11, c = 6: X = 0, k = 2, f =
        // 0.577, theta = 30 degrees, cosines 0.866, 0, -0.866 and roots 3, 2, 1.
        double theta = std::acos(X) * 0.3333333333333333;
        cosines[0] = std::cos(theta);
        cosines[1] = std::cos(theta - 2.0943951023932);
        cosines[2] = std::cos(theta + 2.0943951023932);
        status = mgEqu3ThreeRoots;
    }
    for (int i = 0; i < 3; ++i)
        roots[i] = k * (f * cosines[i] + 1.0);
    return status;
}

void mg_PutAngleInRange(double* a0, double* a1)
{
    // With a span end given, a start of 2 pi folds to 0: (2 pi, 3 pi) becomes (0, pi).
    putInRange(a0, kTwoPi, a1);
}

void mg_PutParamInRange(double* t0, double period, double* t1)
{
    putInRange(t0, period, t1);
}
