/*
 * Checks the intersection routines for lines, circles and planes, the arc centre and merging
 * helpers, the cubic solver and the range reduction of angles and parameters. Most tests compare a
 * result code and then the output, which is filled beforehand with a marker value so that a write
 * on a failing path shows up. Inputs that define no geometry, such as null directions, repeated
 * points or a missing period, must yield a failure code or leave the values alone. Several cases
 * sit just inside and just outside a tolerance to pin it down.
 */
#include "mathgeom/mgIntersect.h"
#include "mathgeom/mgLine.h"
#include "mathgeom/mgPlane.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/mgXformBuild.h"
#include <gtest/gtest.h>
#include "tests/support/pointChecks.h"
#include <cmath>
#include <limits>

namespace {

using zep::checks::near;
using zep::checks::kPi;

// Rounded at the 13th decimal, about 1.4e-14 above the true full turn. The exact comparison in
// AngleIntoRange depends on this very literal, so a more precise value would fail there.
const double kTwoPi = 6.2831853071796;

// Marker for outputs that must not be written; no expected intersection lies here.
const mgPoint_c kUntouched(99, 99, 99);

} // namespace

TEST(mgIntersect, LineIntLine3D)
{
    struct Case {
        mgPoint_c p1;
        mgVector_c d1;
        mgPoint_c p2;
        mgVector_c d2;
        mgIntersectionType_e expected;
        // Expected output, or the marker where nothing may be written. Coinciding lines give the
        // first line's point. In the first crossing row x = 4 is reached after 3 steps of (1, 1,
        // 0), giving (4, 4, 1).
        mgPoint_c written;
    } cases[] = {
        {mgPoint_c(), mgVector_c(1, 0, 0), mgPoint_c(0, 1, 0), mgVector_c(3, 0, 0), mgIntLinesParallel, kUntouched},
        {mgPoint_c(), mgVector_c(1, 0, 0), mgPoint_c(5, 0, 0), mgVector_c(2, 0, 0), mgIntLinesCoincide, mgPoint_c()},
        {mgPoint_c(), mgVector_c(1, 0, 0), mgPoint_c(0, 1, 1), mgVector_c(0, 1, 0), mgIntNoIntersection, kUntouched},
        {mgPoint_c(1, 1, 1), mgVector_c(1, 1, 0), mgPoint_c(4, 0, 1), mgVector_c(0, 5, 0), mgIntOnePoint, mgPoint_c(4, 4, 1)},
        {mgPoint_c(0, 0, 0), mgVector_c(1, 2, 3), mgPoint_c(2, 4, 6), mgVector_c(-1, 0, 1), mgIntOnePoint, mgPoint_c(2, 4, 6)},
        // A null direction defines no line.
        {mgPoint_c(), mgVector_c(), mgPoint_c(), mgVector_c(1, 0, 0), mgIntNoIntersection, kUntouched},
    };
    for (const Case& c : cases) {
        mgPoint_c out = kUntouched;
        EXPECT_EQ(mg_LineIntLine(c.p1, c.d1, c.p2, c.d2, &out), c.expected);
        EXPECT_TRUE(near(out, c.written, 1e-12));
        // The code must be the same when the caller wants no point.
        EXPECT_EQ(mg_LineIntLine(c.p1, c.d1, c.p2, c.d2, nullptr), c.expected);
    }
}

TEST(mgIntersect, LineIntLine2D)
{
    mgPoint_c out = kUntouched;
    // Coinciding lines write nothing (unlike the 3D routine).
    EXPECT_EQ(mg_LineIntLine2D(mgPoint_c(), mgVector_c(1, 0, 0), mgPoint_c(5, 0, 0), mgVector_c(2, 0, 0), &out),
              mgIntLinesCoincide);
    EXPECT_EQ(mg_LineIntLine2D(mgPoint_c(), mgVector_c(1, 0, 0), mgPoint_c(0, 1, 0), mgVector_c(-1, 0, 0), &out),
              mgIntLinesParallel);
    // Still the marker after both calls above, so neither the coinciding nor the parallel case
    // wrote a point.
    EXPECT_TRUE(near(out, kUntouched));
    EXPECT_EQ(mg_LineIntLine2D(mgPoint_c(), mgVector_c(), mgPoint_c(0, 1, 0), mgVector_c(1, 0, 0), &out),
              mgIntNoIntersection);
    // Directions as passed, not unit: the point is still exact.
    EXPECT_EQ(mg_LineIntLine2D(mgPoint_c(1, 1, 0), mgVector_c(2, 2, 0), mgPoint_c(4, 0, 0), mgVector_c(0, 7, 0), &out),
              mgIntOnePoint);
    // x = 4 is reached at 1.5 times the direction (2, 2), so the parameter must not be taken as a
    // distance.
    EXPECT_TRUE(near(out, mgPoint_c(4, 4, 0)));
    // The crossing is the first line's own start, at parameter 0.
    EXPECT_EQ(mg_LineIntLine2D(mgPoint_c(3, -1, 0), mgVector_c(0, 1, 0), mgPoint_c(0, 2, 0), mgVector_c(1, -1, 0), &out),
              mgIntOnePoint);
    EXPECT_TRUE(near(out, mgPoint_c(3, -1, 0)));
}

TEST(mgIntersect, LineIntCircle2D)
{
    const double r = 2.0;
    const mgPoint_c c(1, 1, 0);
    const mgUnitVector_c along(1, 0, 0);
    mgPoint_c a = kUntouched, b = kUntouched;
    // The line passes 0.5e-8 outside the circle, within tolerance of touching it. The point
    // returned is the foot on the line, not one pulled back onto the circle.
    EXPECT_EQ(mg_LineIntCircle2D(mgPoint_c(-5, 1 + r + 0.5e-8, 0), along, c, r, &a, &b), mgLineCircleTangent);
    EXPECT_TRUE(near(a, mgPoint_c(1, 1 + r + 0.5e-8, 0)));
    a = kUntouched;
    // At 2e-8 the gap exceeds the tolerance, and the output stays as it was.
    EXPECT_EQ(mg_LineIntCircle2D(mgPoint_c(-5, 1 + r + 2e-8, 0), along, c, r, &a, &b), mgLineCircleNoIntersection);
    EXPECT_TRUE(near(a, kUntouched));
    EXPECT_EQ(mg_LineIntCircle2D(mgPoint_c(-5, 1, 0), along, c, r, &a, &b), mgLineCircleThroughCentre);
    // The first point is the one further along the line's direction, the second the one behind it.
    EXPECT_TRUE(near(a, mgPoint_c(3, 1, 0)));
    EXPECT_TRUE(near(b, mgPoint_c(-1, 1, 0)));
    // At a distance of sqrt(3) from the centre half the chord is sqrt(4 - 3) = 1, so the points
    // are at x = 1 + 1 and 1 - 1.
    EXPECT_EQ(mg_LineIntCircle2D(mgPoint_c(-5, 1 + std::sqrt(3.0), 0), along, c, r, &a, &b), mgLineCircleTwoPoints);
    EXPECT_TRUE(near(a, mgPoint_c(2, 1 + std::sqrt(3.0), 0), 1e-12));
    EXPECT_TRUE(near(b, mgPoint_c(0, 1 + std::sqrt(3.0), 0), 1e-12));
    // A default unit vector gives no direction, so there is no line to intersect.
    EXPECT_EQ(mg_LineIntCircle2D(mgPoint_c(), mgUnitVector_c(), c, r, &a, &b), mgLineCircleNoIntersection);
}

TEST(mgIntersect, LineIntPlane)
{
    mgPlane_c z2(mgPoint_c(0, 0, 2), mgUnitVector_c(0, 0, 1));
    mgPoint_c out = kUntouched;
    EXPECT_EQ(mg_LineIntPlane(mgLine_c(mgPoint_c(1, 1, 0), mgUnitVector_c(1, 0, 0)), z2, &out), mgLinePlaneParallel);
    EXPECT_TRUE(near(out, kUntouched));
    // With the whole line in the plane, the line's own root is returned.
    EXPECT_EQ(mg_LineIntPlane(mgLine_c(mgPoint_c(1, 1, 2), mgUnitVector_c(1, 0, 0)), z2, &out), mgLinePlaneInPlane);
    EXPECT_TRUE(near(out, mgPoint_c(1, 1, 2)));
    EXPECT_EQ(mg_LineIntPlane(mgLine_c(mgPoint_c(1, 1, 0), mgUnitVector_c(1, 0, 1)), z2, &out), mgLinePlanePoint);
    // The line must rise by 2 to reach z = 2 and moves equally far in x, from 1 to 3.
    EXPECT_TRUE(near(out, mgPoint_c(3, 1, 2), 1e-12));
    EXPECT_EQ(mg_LineIntPlane(mgLine_c(mgPoint_c(7, 1, 2), mgUnitVector_c(0, 1, 1)), z2, &out), mgLinePlanePoint);
    EXPECT_TRUE(near(out, mgPoint_c(7, 1, 2)));
}

TEST(mgIntersect, PlaneIntPlane)
{
    mgPlane_c z0(mgPoint_c(), mgUnitVector_c(0, 0, 1));
    mgLine_c line(kUntouched, mgUnitVector_c(1, 0, 0));
    // Opposite normals still describe the same plane.
    EXPECT_EQ(mg_PlaneIntPlane(z0, mgPlane_c(mgPoint_c(4, 4, 0), mgUnitVector_c(0, 0, -1)), &line), mgPlnPlnCoincident);
    EXPECT_EQ(mg_PlaneIntPlane(z0, mgPlane_c(mgPoint_c(0, 0, 1), mgUnitVector_c(0, 0, 1)), &line), mgPlnPlnParallel);
    EXPECT_TRUE(near(line.rootPoint(), kUntouched));
    // A plane without a normal is neither parallel nor coincident; it has its own code.
    EXPECT_EQ(mg_PlaneIntPlane(z0, mgPlane_c(mgPoint_c(), mgUnitVector_c()), &line), mgPlnPlnNoLine);

    // Each result line lies in both planes: check two of its points against both.
    const mgPlane_c others[] = {
        mgPlane_c(mgPoint_c(2, 0, 0), mgUnitVector_c(1, 0, 0)),
        mgPlane_c(mgPoint_c(0, 3, 0), mgUnitVector_c(0, 1, 0)),
        mgPlane_c(mgPoint_c(1, 2, 3), mgUnitVector_c(1, 1, 1)),
        mgPlane_c(mgPoint_c(0, 0, 0), mgUnitVector_c(1, -1, 0)), // through the first root
        mgPlane_c(mgPoint_c(5, -2, 7), mgUnitVector_c(0.3, 0.2, -1)),
    };
    const mgPlane_c firsts[] = {z0, mgPlane_c(mgPoint_c(1, 1, 1), mgUnitVector_c(1, 2, -2))};
    for (const mgPlane_c& a : firsts) {
        for (const mgPlane_c& b : others) {
            mgLine_c l;
            ASSERT_EQ(mg_PlaneIntPlane(a, b, &l), mgPlnPlnLine);
            // Two points are tested because one alone would not show a wrong direction. The dot
            // product with the unit normal is the point's distance from the plane.
            for (double t : {0.0, 10.0}) {
                mgPoint_c p = l.rootPoint() + t * l.direction();
                EXPECT_LT(std::fabs((p - a.rootPoint()) % a.normal()), 1e-9);
                EXPECT_LT(std::fabs((p - b.rootPoint()) % b.normal()), 1e-9);
            }
            EXPECT_NEAR(l.direction().len(), 1.0, 1e-12);
        }
    }
}

TEST(mgIntersect, RayPointOnPlane)
{
    // The target plane is z = 0 of the frame that this transform maps into.
    mgXform_c lift = mg_TranslateXform(mgVector_c(0, 0, 4));
    mgPoint_c p(1, 1, 0), out;
    mgUnitVector_c d(0, 1, 1);
    EXPECT_EQ(mg_RayPointOnPlane(&lift, &p, &d, &out), 0);
    // The start maps to (1, 1, 4), and z = 0 is reached at -4 times (0, 1, 1). The ray is thus
    // followed backwards as well.
    EXPECT_TRUE(near(out, mgPoint_c(1, -3, 0), 1e-12)); // in the target frame
    mgUnitVector_c flat(1, 0, 0);
    // The result is 0 here too, so the code does not tell a parallel ray from a hit.
    EXPECT_EQ(mg_RayPointOnPlane(&lift, &p, &flat, &out), 0);
    EXPECT_TRUE(near(out, mgPoint_c(1, 1, 4))); // parallel to the plane: the mapped point
    EXPECT_EQ(mg_RayPointOnPlane(nullptr, &p, &d, &out), 0);
}

TEST(mgIntersect, TangentArcCentre)
{
    mgPoint_c centre = kUntouched;
    // Starts at a value that is no valid sense, so the checks show that it was written.
    int sense = 7;
    // The arc leaves the origin upwards and comes down at (2, 0), a half circle over the top.
    EXPECT_EQ(mg_FindTangentArcCenter2D(mgPoint_c(0, 0, 0), mgUnitVector_c(0, 1, 0), mgPoint_c(2, 0, 0), &centre, &sense), 1);
    EXPECT_EQ(sense, -1); // clockwise
    EXPECT_TRUE(near(centre, mgPoint_c(1, 0, 0)));

    EXPECT_EQ(mg_FindTangentArcCenter2D(mgPoint_c(0, 0, 0), mgUnitVector_c(1, 0, 0), mgPoint_c(1, 1, 0), &centre, &sense), 1);
    EXPECT_EQ(sense, 1);
    EXPECT_TRUE(near(centre, mgPoint_c(0, 1, 0), 1e-12));
    // The centre is equidistant from both ends and on the normal at the start.
    EXPECT_EQ(mg_FindTangentArcCenter2D(mgPoint_c(1, 2, 0), mgUnitVector_c(3, 1, 0), mgPoint_c(4, 5, 0), &centre, &sense), 1);
    // Worked out by hand the centre is (-0.5, 6.5): 1.5 times the normal (-1, 3) from the start,
    // with both ends sqrt(22.5) away.
    EXPECT_NEAR((centre - mgPoint_c(1, 2, 0)).len(), (centre - mgPoint_c(4, 5, 0)).len(), 1e-12);
    EXPECT_NEAR((centre - mgPoint_c(1, 2, 0)) % mgUnitVector_c(3, 1, 0), 0.0, 1e-12);

    centre = kUntouched;
    // The end lies straight ahead on the tangent, so no finite radius fits. The sense is reset to
    // 0, while the centre is left alone.
    EXPECT_EQ(mg_FindTangentArcCenter2D(mgPoint_c(), mgUnitVector_c(1, 0, 0), mgPoint_c(3, 0, 0), &centre, &sense), 0);
    EXPECT_EQ(sense, 0);
    EXPECT_EQ(mg_FindTangentArcCenter2D(mgPoint_c(), mgUnitVector_c(1, 0, 0), mgPoint_c(), &centre, &sense), 0);
    EXPECT_EQ(mg_FindTangentArcCenter2D(mgPoint_c(), mgUnitVector_c(), mgPoint_c(1, 1, 0), &centre, &sense), 0);
    EXPECT_TRUE(near(centre, kUntouched));
}

TEST(mgIntersect, ThreePointArcCentre)
{
    const mgPoint_c onCircle[3] = {mgPoint_c(3, 2, 5), mgPoint_c(1, 4, 5), mgPoint_c(-1, 2, 5)};
    mgPoint_c centre;
    mgUnitVector_c normal;
    ASSERT_EQ(mg_Find3PointArcCenter(onCircle, &centre, &normal), 1);
    EXPECT_TRUE(near(centre, mgPoint_c(1, 2, 5), 1e-12));
    // Either sign of the normal is accepted, hence the absolute value.
    EXPECT_NEAR(std::fabs(normal.z()), 1.0, 1e-12);

    // These points form an equilateral triangle, whose circle centre is its centroid.
    const mgPoint_c tilted[3] = {mgPoint_c(1, 0, 0), mgPoint_c(0, 1, 0), mgPoint_c(0, 0, 1)};
    ASSERT_EQ(mg_Find3PointArcCenter(tilted, &centre, &normal), 1);
    EXPECT_TRUE(near(centre, mgPoint_c(1.0 / 3, 1.0 / 3, 1.0 / 3), 1e-12));

    centre = kUntouched;
    const mgPoint_c collinear[3] = {mgPoint_c(0, 0, 0), mgPoint_c(1, 1, 0), mgPoint_c(3, 3, 0)};
    EXPECT_EQ(mg_Find3PointArcCenter(collinear, &centre, &normal), 0);
    // The first and last points coincide, which leaves only two distinct points and no unique
    // circle.
    const mgPoint_c repeated[3] = {mgPoint_c(0, 0, 0), mgPoint_c(1, 1, 0), mgPoint_c(0, 0, 0)};
    EXPECT_EQ(mg_Find3PointArcCenter(repeated, &centre, &normal), 0);
    EXPECT_TRUE(near(centre, kUntouched));
    EXPECT_EQ(mg_Find3PointArcCenter(nullptr, &centre, &normal), 0);
}

TEST(mgIntersect, MirrorAndNormal)
{
    // The mirror line is y = 1, so 4 becomes 1 - 3 = -2; the direction's length of 5 has no
    // effect.
    EXPECT_TRUE(near(mg_MirrorPoint(mgPoint_c(0, 1, 0), mgVector_c(5, 0, 0), mgPoint_c(3, 4, 0)), mgPoint_c(3, -2, 0)));
    EXPECT_TRUE(near(mg_MirrorPoint(mgPoint_c(), mgVector_c(1, 1, 0), mgPoint_c(1, 0, 0)), mgPoint_c(0, 1, 0), 1e-15));

    mgUnitVector_c n;
    EXPECT_EQ(mg_NormalFrom3Points(mgPoint_c(), mgPoint_c(2, 0, 0), mgPoint_c(0, 3, 0), &n), 1);
    // The normal follows the right-hand rule from the first point: x toward y gives +z.
    EXPECT_TRUE(near(mgPoint_c(n), mgPoint_c(0, 0, 1)));
    // A known value, so that the two failing calls can be seen to leave the normal alone.
    n = mgUnitVector_c(1, 0, 0);
    EXPECT_EQ(mg_NormalFrom3Points(mgPoint_c(), mgPoint_c(1, 1, 1), mgPoint_c(2, 2, 2), &n), 0);
    EXPECT_EQ(mg_NormalFrom3Points(mgPoint_c(), mgPoint_c(), mgPoint_c(2, 2, 2), &n), 0);
    EXPECT_TRUE(near(mgPoint_c(n), mgPoint_c(1, 0, 0)));
}

TEST(mgIntersect, MergeCollinearSegments)
{
    // Segment a runs from 0 to 4 along x. Ends that only touch still merge, but a gap of 1 does
    // not. A partial overlap keeps the direction of a.
    const mgPoint_c a1(0, 0, 0), a2(4, 0, 0);
    struct Case {
        mgPoint_c b1, b2;
        int expected;
        mgPoint_c o1, o2;
        const char* what;
    } cases[] = {
        {mgPoint_c(1, 0, 0), mgPoint_c(3, 0, 0), 1, a1, a2, "b within a"},
        {mgPoint_c(6, 0, 0), mgPoint_c(-1, 0, 0), 1, mgPoint_c(6, 0, 0), mgPoint_c(-1, 0, 0), "b covers a, b's order"},
        {mgPoint_c(3, 0, 0), mgPoint_c(7, 0, 0), 1, a1, mgPoint_c(7, 0, 0), "overlap at the end"},
        {mgPoint_c(-2, 0, 0), mgPoint_c(0, 0, 0), 1, mgPoint_c(-2, 0, 0), a2, "touching ends"},
        {mgPoint_c(5, 0, 0), mgPoint_c(7, 0, 0), 0, kUntouched, kUntouched, "disjoint"},
        {mgPoint_c(1, 1, 0), mgPoint_c(3, 1, 0), 0, kUntouched, kUntouched, "parallel apart"},
        {mgPoint_c(1, 0, 0), mgPoint_c(3, 1, 0), 0, kUntouched, kUntouched, "not parallel"},
        {mgPoint_c(2, 0, 0), mgPoint_c(2, 0, 0), 0, kUntouched, kUntouched, "null b"},
    };
    for (const Case& c : cases) {
        mgPoint_c o1 = kUntouched, o2 = kUntouched;
        EXPECT_EQ(mg_MergeLines2D(a1, a2, c.b1, c.b2, o1, o2), c.expected) << c.what;
        EXPECT_TRUE(near(o1, c.o1)) << c.what;
        EXPECT_TRUE(near(o2, c.o2)) << c.what;
    }
}

TEST(mgIntersect, GoodEqu3)
{
    double roots[3] = {0, 0, 0};
    // The arguments are a, b and c of x^3 - ax^2 + bx - c = 0. Here (x - 1)(x - 2)(x - 3) gives 6,
    // 11, 6, and the roots come back in descending order.
    ASSERT_EQ(mg_GoodEqu3(6, 11, 6, roots), mgEqu3ThreeRoots);
    EXPECT_NEAR(roots[0], 3.0, 1e-12);
    EXPECT_NEAR(roots[1], 2.0, 1e-12);
    EXPECT_NEAR(roots[2], 1.0, 1e-12);
    ASSERT_EQ(mg_GoodEqu3(3, 3, 1, roots), mgEqu3TripleRoot);
    EXPECT_NEAR(roots[0], 1.0, 1e-15);
    EXPECT_NEAR(roots[2], 1.0, 1e-15);
    // (x - 2)(x - 1)^2 = x^3 - 4x^2 + 5x - 2: a root above a double root.
    ASSERT_EQ(mg_GoodEqu3(4, 5, 2, roots), mgEqu3RootAboveDouble);
    // The tolerance is looser than for simple roots, because rounding in the coefficients shifts a
    // double root by about the square root of the error.
    EXPECT_NEAR(roots[0], 2.0, 1e-6);
    EXPECT_NEAR(roots[1], 1.0, 1e-6);
    // (x - 2)^2 (x - 1) = x^3 - 5x^2 + 8x - 4: a double root above a root.
    ASSERT_EQ(mg_GoodEqu3(5, 8, 4, roots), mgEqu3DoubleAboveRoot);
    EXPECT_NEAR(roots[0], 2.0, 1e-6);
    EXPECT_NEAR(roots[2], 1.0, 1e-6);

    roots[0] = 42;
    // Each coefficient in turn is zero, negative or NaN, and one such value is enough for no
    // result.
    for (double bad : {0.0, -1.0, std::nan("")}) {
        EXPECT_EQ(mg_GoodEqu3(bad, 11, 6, roots), mgEqu3NoResult);
        EXPECT_EQ(mg_GoodEqu3(6, bad, 6, roots), mgEqu3NoResult);
        EXPECT_EQ(mg_GoodEqu3(6, 11, bad, roots), mgEqu3NoResult);
    }
    // This is (x - 1)(x^2 + 1): the single real root 1 is not reported either.
    EXPECT_EQ(mg_GoodEqu3(1, 1, 1, roots), mgEqu3NoResult); // complex roots
    EXPECT_EQ(roots[0], 42.0);
    EXPECT_EQ(mg_GoodEqu3(6, 11, 6, nullptr), mgEqu3NoResult);
}

TEST(mgIntersect, AngleIntoRange)
{
    double a = -kPi / 2;
    mg_PutAngleInRange(&a, nullptr);
    EXPECT_EQ(a, -kPi / 2 + kTwoPi); // one addition of the constant

    // Just below the constant used for a full turn, so it snaps to 0 instead of staying at the
    // upper end. The end angle moves along and keeps the span of 1.
    a = 6.28318530717959;
    double end = a + 1.0;
    mg_PutAngleInRange(&a, &end);
    EXPECT_EQ(a, 0.0);
    EXPECT_NEAR(end, 1.0, 1e-12);

    a = 20.0;
    mg_PutAngleInRange(&a, nullptr);
    // 20 holds three full turns, leaving about 1.15.
    EXPECT_NEAR(a, 20.0 - 3 * kTwoPi, 1e-12);

    // Spans are capped at a full turn; negative spans stay.
    a = 1.0;
    end = 11.0;
    mg_PutAngleInRange(&a, &end);
    // The span of 10 is cut to one turn, so the end lands at about 7.28 and may itself lie outside
    // the range.
    EXPECT_NEAR(end, 1.0 + kTwoPi, 1e-12);
    a = 8.0;
    end = 7.0;
    mg_PutAngleInRange(&a, &end);
    EXPECT_NEAR(a, 8.0 - kTwoPi, 1e-12);
    // Only the start is brought into range; the end follows by the same shift and stays 1 below
    // it.
    EXPECT_NEAR(end, a - 1.0, 1e-12);
}

TEST(mgIntersect, AngleIntoRangeFromFarOrNonFiniteValues)
{
    // Large negative angles reduce by remainder, not by a loop of additions.
    double a = -1e15;
    mg_PutAngleInRange(&a, nullptr);
    // The range is half open: 0 is allowed, a full turn is not.
    EXPECT_GE(a, 0.0);
    EXPECT_LT(a, kTwoPi);

    for (double v : {-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
                     std::nan("")}) {
        double x = v, e = 3.0;
        mg_PutAngleInRange(&x, &e);
        // NaN differs from itself, so it needs its own test; infinities must come back unchanged.
        EXPECT_TRUE(std::isnan(v) ? std::isnan(x) : x == v);
        EXPECT_EQ(e, 3.0);
    }
    // A missing start angle must be tolerated; reaching the end of the test is the check.
    mg_PutAngleInRange(nullptr, nullptr);
}

TEST(mgIntersect, ParamIntoRange)
{
    double t = 25.0;
    mg_PutParamInRange(&t, 10.0, nullptr);
    EXPECT_EQ(t, 5.0);
    // This is 1e-12 short of the period and snaps to 0. The end drops by the 9.999999999999 taken
    // off the start, not by 10, which preserves the span.
    t = 9.999999999999;
    double end = 12.0;
    mg_PutParamInRange(&t, 10.0, &end);
    EXPECT_EQ(t, 0.0);
    EXPECT_NEAR(end, 2.000000000001, 1e-12);
    t = -3.0;
    mg_PutParamInRange(&t, 10.0, nullptr);
    // One period is added: -3 + 10.
    EXPECT_EQ(t, 7.0);

    // No period, no reduction (and no endless loop).
    for (double period : {0.0, -5.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        // A negative start would normally be shifted, so staying at -3 shows that the period was
        // rejected.
        double x = -3.0, e = 4.0;
        mg_PutParamInRange(&x, period, &e);
        EXPECT_EQ(x, -3.0);
        EXPECT_EQ(e, 4.0);
    }
}
