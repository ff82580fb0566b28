// Points, vectors and unit vectors: tolerances, normalisation, direction tests, angles and
// the point utilities.
#include "mathgeom/mgPoint.h"

#include <gtest/gtest.h>
#include "tests/support/pointChecks.h"

#include <cmath>
#include <limits>
#include <type_traits>

namespace {

using zep::checks::kPi;

// This literal exceeds two pi by about 1.4e-14. EXPECT_DOUBLE_EQ allows only four units in the
// last place, roughly 3.6e-15 near 4.7, so the expected reflex angles must be built from the
// literal and not from 2 * kPi.
const double kTwoPiLiteral = 6.2831853071796;

// The point class's own results hold to 1e-15.
void expectVec(const mgVector_c& v, double x, double y, double z, double tol = 1e-15)
{
    // The qualified name matters: an unqualified call would find this function again and recurse.
    zep::checks::expectVec(v, x, y, z, tol);
}

void expectPoint(const mgPoint_c& p, double x, double y, double z, double tol = 1e-15)
{
    zep::checks::expectPoint(p, x, y, z, tol);
}

} // namespace

TEST(mgPointLayout, PlainTriplesOfNumbers)
{
    // Code may treat a point as an array of three doubles, as the pointer below does, so an added
    // member, padding or a virtual function would break callers.
    static_assert(sizeof(mgPoint_c) == 3 * sizeof(double), "point is three doubles");
    static_assert(sizeof(mgVector_c) == 3 * sizeof(double), "vector is three doubles");
    static_assert(sizeof(mgUnitVector_c) == 3 * sizeof(double), "unit vector adds nothing");
    static_assert(sizeof(mgTessPoint2D_c) == 3 * sizeof(float), "tess point is three floats");
    static_assert(std::is_trivially_copyable<mgPoint_c>::value, "copied freely");
    static_assert(std::is_trivially_destructible<mgUnitVector_c>::value, "no destructor work");

    mgPoint_c p(1, 2, 3);
    const double* d = p;
    EXPECT_EQ(d[0], 1.0);
    EXPECT_EQ(d[1], 2.0);
    EXPECT_EQ(d[2], 3.0);
    mgVector_c v(4, 5, 6);
    double out[3];
    v.get(out);
    EXPECT_EQ(out[2], 6.0);
    EXPECT_EQ(v.component(1), 5.0);
    EXPECT_EQ(v.component(3), 0.0); // out of range is harmless
    EXPECT_EQ(v.component(-1), 0.0);

    mgTessPoint2D_c t(0.1, 0.2, 0.3);
    // The double 0.1 is rounded to float on storage, so the comparison has to be made with 0.1f
    // and not with 0.1.
    EXPECT_EQ(t.x, 0.1f);
    EXPECT_EQ(t.z, 0.3f);
    mgTessPoint2D_c t0;
    EXPECT_EQ(t0.y, 0.0f);
}

TEST(mgPointCompare, StrictToleranceOnBothSides)
{
    struct Case { double dx; int eq; int ne; };
    // At exactly 1e-8 both operators answer 0: == needs a difference below the limit and != one
    // above it. So != is not the negation of ==, and code must not swap one for the other.
    const Case cases[] = {{1e-8, 0, 0}, {1.5e-8, 0, 1}, {5e-9, 1, 0}, {0.0, 1, 0}, {-1.5e-8, 0, 1}};
    const mgPoint_c origin;
    for (const Case& c : cases) {
        mgPoint_c p(c.dx, 0, 0);
        EXPECT_EQ(p == origin, c.eq) << c.dx;
        EXPECT_EQ(p != origin, c.ne) << c.dx;
        mgVector_c v(0, 0, c.dx);
        EXPECT_EQ(v == mgVector_c(), c.eq) << c.dx;
        EXPECT_EQ(v != mgVector_c(), c.ne) << c.dx;
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Comparisons with NaN are false, so a NaN coordinate can never satisfy the below-tolerance
    // test.
    EXPECT_EQ(mgPoint_c(nan, 0, 0) == origin, 0);
}

TEST(mgPointCompare, IsSameTolerance)
{
    mgPoint_c a(1, 1, 1), b(1 + 5e-9, 1, 1), c(1 + 2e-8, 1, 1);
    // A negative tolerance selects the default of 1e-8: a gap of 5e-9 passes and 2e-8 does not.
    EXPECT_EQ(a.isSame(b, -1), 1);
    EXPECT_EQ(a.isSame(c, -1), 0);
    EXPECT_EQ(a.isSame(c, 1e-7), 1);
    EXPECT_EQ(a.isSame(a, 0), 0); // a zero tolerance makes every pair different
}

TEST(mgPointArithmetic, PointsAndVectors)
{
    mgPoint_c a(1, 2, 3), b(4, 6, 8);
    mgVector_c d = b - a;
    expectVec(d, 3, 4, 5);
    expectPoint(a + d, 4, 6, 8);
    expectPoint(d + a, 4, 6, 8);
    expectPoint(b - d, 1, 2, 3);
    mgPoint_c m = a;
    m += d;
    m -= mgVector_c(1, 1, 1);
    expectPoint(m, 3, 5, 7);
    // Between a point and a vector % is the dot product, here 3 + 8 + 15 = 26, and it gives the
    // same value in either order.
    EXPECT_EQ(a % d, 3 + 8 + 15.0);
    EXPECT_EQ(d % a, 26.0);
    expectPoint(interpolate(0.5, a, b), 2.5, 4, 5.5);
    expectPoint(mgPoint_c(d), 3, 4, 5);

    mgVector_c x(1, 0, 0), y(0, 1, 0);
    // Between two vectors * is the cross product, so swapping the operands flips the sign.
    expectVec(x * y, 0, 0, 1);
    expectVec(y * x, 0, 0, -1);
    EXPECT_EQ(mgVector_c(1, 2, 3) % mgVector_c(4, 5, 6), 32.0);
    expectVec(-d, -3, -4, -5);
    expectVec(2.0 * d - d * 1.0, 3, 4, 5);
    mgVector_c s = d;
    s *= 2;
    s += x;
    expectVec(s, 7, 8, 10);
    EXPECT_EQ(d.sqlen(), 50.0);
    EXPECT_DOUBLE_EQ(mgVector_c(3, 4, 0).len(), 5.0);
}

TEST(mgPointArithmetic, DivisionGuardsTinyDivisors)
{
    mgVector_c v(1, 2, 3);
    expectVec(v / 2.0, 0.5, 1, 1.5);
    // A divisor smaller than 1e-8 in size gives the zero vector instead of huge or infinite
    // components.
    expectVec(v / 5e-9, 0, 0, 0);
    expectVec(v / 0.0, 0, 0, 0);
    // The limit itself still divides, and the sign is kept. Doubles near 1e8 are about 1.5e-8
    // apart, so the usual 1e-15 tolerance would be too tight here.
    expectVec(v / -1e-8, -1e8, -2e8, -3e8, 1e-6);
}

TEST(mgVectorNull, NullTests)
{
    // isNull() works with a tolerance while null() wants exact zeros, so 1e-9 is null to the first
    // and not to the second.
    mgVector_c tiny(1e-9, 0, 0);
    EXPECT_EQ(tiny.isNull(), 1);
    EXPECT_EQ(tiny.null(), 0);
    EXPECT_EQ(tiny.isNotNull(), 0);
    EXPECT_EQ(mgVector_c().null(), 1);
    // A component of exactly 1e-8 in size is already enough to make the vector not null.
    mgVector_c edge(0, -1e-8, 0);
    EXPECT_EQ(edge.isNull(), 0);
    EXPECT_EQ(edge.isNotNull(), 1);
    EXPECT_EQ(mgVector_c::nullVector().null(), 1);
}

// Lengths below 1e-8 collapse to the zero vector, and 1e-8 itself is normalised. The 1e200 case
// guards against a plain sum of squares, which would overflow to infinity and turn the result into
// zero.
TEST(mgUnitVector, NormalisationRule)
{
    expectVec(mgUnitVector_c(3e-9, 0, 0), 0, 0, 0);
    expectVec(mgUnitVector_c(1e-8, 0, 0), 1, 0, 0);
    expectVec(mgUnitVector_c(0, 3, 4), 0, 0.6, 0.8);
    const double xyz[3] = {0, 0, -7};
    expectVec(mgUnitVector_c(xyz), 0, 0, -1);
    // The extra integer argument has no effect on the result.
    expectVec(mgUnitVector_c(mgVector_c(2, 0, 0), 99), 1, 0, 0);
    expectVec(mg_Normalise(mgVector_c(0, 5, 0)), 0, 1, 0);
    expectVec(mgUnitVector_c(), 0, 0, 0);
    // Neither huge nor NaN components may produce NaN or a wrong zero.
    expectVec(mgUnitVector_c(1e200, 0, 0), 1, 0, 0);
    expectVec(mgUnitVector_c(std::nan(""), 1, 0), 0, 0, 0);
}

TEST(mgUnitVector, CopyAndNegation)
{
    mgUnitVector_c u;
    u.set(0, 3, 4); // set directly: not normalised
    expectVec(u, 0, 3, 4);
    mgUnitVector_c copy(u);
    expectVec(copy, 0, 3, 4); // copying does not renormalise
    // Negating normalises, unlike copying: (0, 3, 4) has length 5 and becomes (0, -0.6, -0.8). A
    // null vector stays null.
    expectVec(-u, 0, -0.6, -0.8);
    expectVec(-mgUnitVector_c(), 0, 0, 0);

    mgUnitVector_c a(1, 0, 0), b;
    // The two offsets bracket the equality limit: 5e-13 is accepted and 2e-12 is not, far tighter
    // than the 1e-8 used for points.
    b.set(1 + 5e-13, 0, 0);
    EXPECT_EQ(a.isEqual(b), 1);
    b.set(1 + 2e-12, 0, 0);
    EXPECT_EQ(a.isEqual(b), 0);
}

TEST(mgUnitVector, SharedAxes)
{
    expectVec(mgUnitVector_c::xAxis(), 1, 0, 0);
    expectVec(mgUnitVector_c::yAxis(), 0, 1, 0);
    expectVec(mgUnitVector_c::zAxis(), 0, 0, 1);
    // Equal addresses show that the accessor returns a reference to one shared object and not a
    // fresh copy.
    EXPECT_EQ(&mgUnitVector_c::zAxis(), &mgUnitVector_c::zAxis());
}

TEST(mgVectorDirection, ParallelSameOpposite)
{
    struct Case { mgVector_c a, b; int par, same, opp; };
    const Case cases[] = {
        {{2, 0, 0}, {-5, 0, 0}, 1, 0, 1},
        {{2, 0, 0}, {5, 0, 0}, 1, 1, 0},
        {{1, 1, 0}, {1, 0, 0}, 0, 0, 0},
        {{1, 0, 0}, {0, 0, 0}, 0, 0, 0},
        {{0, 0, 0}, {0, 0, 0}, 0, 0, 0},
        {{1, 0, 0}, {1e-9, 0, 0}, 0, 0, 0}, // a null vector is never parallel
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.isParallelTo(c.b), c.par);
        // The overloaded || means parallel. Unlike the built-in operator it evaluates both
        // operands, with no short circuit.
        EXPECT_EQ(c.a || c.b, c.par);
        EXPECT_EQ(c.a.isSameDirection(c.b), c.same);
        EXPECT_EQ(c.a.isOppositeDirection(c.b), c.opp);
    }
}

TEST(mgVectorDirection, IsOrthogonalMeansAlongAnAxis)
{
    struct Case { mgVector_c v; int expected; };
    // One component must stand out while the others are null within 1e-8. So (5, 1e-9, 0) passes,
    // and (0, 0, -1e-9) fails because nothing in it is large enough.
    const Case cases[] = {{{0, 3, 0}, 1}, {{0, 0, -2}, 1}, {{5, 1e-9, 0}, 1},
                          {{1, 1, 0}, 0}, {{0, 0, -1e-9}, 0}, {{0, 0, 0}, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.v.isOrthogonal(), c.expected) << c.v.x() << " " << c.v.y() << " " << c.v.z();
}

TEST(mgVectorDirection, AnyUnitNormal)
{
    const double r3 = 1.0 / std::sqrt(3.0);
    // With x and z set to 1, being perpendicular to (1, 1, 0) needs y = -1. The vector (1, -1, 1)
    // has length sqrt(3), hence the r3 components.
    expectVec(mgVector_c(1, 1, 0).anyUnitNormal(0), r3, -r3, r3); // tie goes to y
    // With flag 1 a zero component gives a simpler answer, the axis of that component. The null
    // vector below gets the x axis.
    expectVec(mgVector_c(0, 2, 3).anyUnitNormal(1), 1, 0, 0);
    expectVec(mgVector_c(2, 0, 3).anyUnitNormal(1), 0, 1, 0);
    expectVec(mgVector_c(0, 0, 0).anyUnitNormal(0), r3, r3, r3);
    expectVec(mgVector_c(0, 0, 0).anyUnitNormal(1), 1, 0, 0);
    // Always perpendicular and of unit length for a proper vector.
    const mgVector_c samples[] = {{3, -1, 2}, {0, 0, 5}, {-1e-3, 7, 2}, {1, 2, 3}};
    for (const mgVector_c& v : samples) {
        for (int flag = 0; flag < 2; ++flag) {
            mgUnitVector_c n = v.anyUnitNormal(flag);
            EXPECT_NEAR(n % v, 0.0, 1e-12);
            EXPECT_NEAR(n.len(), 1.0, 1e-12);
        }
    }
}

TEST(mgVectorAngles, UnsignedSignedAnd2d)
{
    const mgVector_c x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    EXPECT_DOUBLE_EQ(mg_AngleBetween(x, y), kPi / 2);
    EXPECT_DOUBLE_EQ(mg_AngleBetween(mgVector_c(2, 0, 0), mgVector_c(-3, 0, 0)), kPi);
    EXPECT_DOUBLE_EQ(mg_AngleBetween(x, y, z), kPi / 2);
    // x cross y points along +z, against the reference -z, so the quarter turn is counted the
    // other way round as three quarters.
    EXPECT_DOUBLE_EQ(mg_AngleBetween(x, y, -z), kTwoPiLiteral - kPi / 2);
    // Going from y to x is a clockwise quarter turn, reported as three quarters so that the angle
    // is not negative.
    EXPECT_DOUBLE_EQ(mg_AngleBetween2d(y, x), kTwoPiLiteral - kPi / 2);
    EXPECT_DOUBLE_EQ(mg_AngleBetween2d(x, y), kPi / 2);
    EXPECT_EQ(mg_AngleBetween(mgVector_c(), x), 0.0); // atan2(0, 0)
}

TEST(mgPointUtilities, GetParamOnLine)
{
    // The parameter is read along the axis on which the ends lie farthest apart. That is x here,
    // giving 1 / 2, where y would give 0.2 / 0.5 = 0.4.
    EXPECT_DOUBLE_EQ(mgPoint_c(1, 0.2, 0).getParamOnLine(mgPoint_c(), mgPoint_c(2, 0.5, 0)), 0.5);
    // Ties keep the earlier axis: x here, so y is ignored.
    EXPECT_DOUBLE_EQ(mgPoint_c(1, 9, 0).getParamOnLine(mgPoint_c(), mgPoint_c(4, 4, 0)), 0.25);
    // z has the largest extent, so the result is -3 / 2. Values outside 0 to 1 are not clamped.
    EXPECT_DOUBLE_EQ(mgPoint_c(0, 0, -3).getParamOnLine(mgPoint_c(), mgPoint_c(0, 1, 2)), -1.5);
    // Coinciding ends: a neutral 0 rather than a division by zero.
    EXPECT_EQ(mgPoint_c(5, 5, 5).getParamOnLine(mgPoint_c(1, 2, 3), mgPoint_c(1, 2, 3)), 0.0);
}

TEST(mgPointUtilities, CheckCollinear)
{
    mgPoint_c out;
    mgVector_c normal;
    // The object lies off all the test lines, so the expected values can only come from the array
    // passed in.
    const mgPoint_c self(9, 9, 9);

    const mgPoint_c doubled[3] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}};
    EXPECT_EQ(self.checkCollinear(doubled, out, normal), 1);
    EXPECT_NEAR(normal.len(), 1.0, 1e-12);
    EXPECT_NEAR(normal.x(), 0.0, 1e-12);
    expectPoint(out, 0, 0, 0);

    const mgPoint_c triangle[3] = {{0, 0, 0}, {2, 0, 0}, {0, 3, 0}};
    EXPECT_EQ(self.checkCollinear(triangle, out, normal), 0);
    // The sign fits (p2 - p0) cross (p1 - p0): (0, 3, 0) cross (2, 0, 0) is (0, 0, -6). The
    // opposite order would give +6.
    expectVec(normal, 0, 0, -6); // the raw cross product, not normalised

    const mgPoint_c line[3] = {{1, 1, 1}, {2, 2, 2}, {4, 4, 4}};
    EXPECT_EQ(self.checkCollinear(line, out, normal), 1);
    EXPECT_NEAR(normal % mgVector_c(1, 1, 1), 0.0, 1e-12);
    expectPoint(out, 1, 1, 1);

    const mgPoint_c all[3] = {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}};
    EXPECT_EQ(self.checkCollinear(all, out, normal), 1);
    // Three equal points count as collinear but define no direction, so callers must be ready for
    // a null normal.
    expectVec(normal, 0, 0, 0);

    // The first two points give no direction, so it has to come from the third. The normal must
    // then be perpendicular to z.
    const mgPoint_c firstTwo[3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 5}};
    EXPECT_EQ(self.checkCollinear(firstTwo, out, normal), 1);
    EXPECT_NEAR(normal.z(), 0.0, 1e-12);
    EXPECT_NEAR(normal.len(), 1.0, 1e-12);
}

TEST(mgPointUtilities, MarkerGlyphs)
{
    mgPoint_c p1, p2, p3, p4;
    // The arms are uneven: 3 towards +x and -y, 4 towards -x and +y, for size 1. The glyph is
    // flat, so z = 7 is dropped to 0.
    mgPoint_c(-2, 5, 7).getPLUSrep(p1, p2, p3, p4, 1);
    expectPoint(p1, 1, 5, 0);
    expectPoint(p2, -6, 5, 0);
    expectPoint(p3, -2, 2, 0);
    expectPoint(p4, -2, 9, 0);

    // Size 0.5 scales the offsets 3 and 4 to 1.5 and 2. p1 and p2 end one diagonal, p3 and p4 the
    // other.
    mgPoint_c(1, -1, 3).getXrep(p1, p2, p3, p4, 0.5);
    expectPoint(p1, -0.5, 0.5, 0);
    expectPoint(p2, 3, -3, 0);
    expectPoint(p3, 2.5, 0.5, 0);
    expectPoint(p4, -1, -3, 0);
}
