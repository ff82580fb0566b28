/*
 * Checks planes given by a root point and a normal: projection, the on-plane test, comparison,
 * transforms and the line where two planes meet. Simple axis-aligned planes have answers that can
 * be read off, while the oblique pairs are checked by substituting the resulting point and
 * direction back into both planes. Outputs preset to 7s show that a rejected intersection leaves
 * the point alone.
 */
#include "mathgeom/mgPlane.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/mgXformBuild.h"
#include <gtest/gtest.h>
#include "tests/support/pointChecks.h"
#include <cmath>

namespace {

using zep::checks::near;
using zep::checks::kPi;

// Projects the offset from the root onto the normal with the dot product %. That is a true
// distance only while the normal has unit length.
double distanceToPlane(const mgPlane_c& plane, const mgPoint_c& p)
{
    return std::fabs((p - plane.rootPoint()) % plane.normal());
}

} // namespace

TEST(mgPlane, ProjectionAndOnTest)
{
    mgPlane_c plane(mgPoint_c(0, 0, 2), mgUnitVector_c(0, 0, 1));
    mgPoint_c foot;
    // The return value is 1 although the point is 5 above the plane: it reports that a foot was
    // found, not that the point is on the plane.
    EXPECT_EQ(plane.pointPerp(mgPoint_c(3, 4, 7), &foot), 1);
    EXPECT_TRUE(near(foot, mgPoint_c(3, 4, 2)));
    EXPECT_EQ(plane.pointPerp(mgPoint_c(3, 4, 7), nullptr), 1);

    EXPECT_EQ(plane.isPointOn(mgPoint_c(5, 5, 2 + 5e-9), -5.0), 1); // negative: 1e-8
    EXPECT_EQ(plane.isPointOn(mgPoint_c(5, 5, 2 + 2e-8), -5.0), 0);
    EXPECT_EQ(plane.isPointOn(mgPoint_c(5, 5, 2), 0.0), 0);          // strict: nothing is within 0
    EXPECT_EQ(plane.isPointOn(mgPoint_c(5, 5, 2.4), 0.5), 1);
}

TEST(mgPlane, CoincidenceAcceptsEitherSenseEquivalenceOnlyTheSame)
{
    mgPlane_c plane(mgPoint_c(0, 0, 2), mgUnitVector_c(0, 0, 1));
    // Its root also has z = 2, so it lies in the same plane and only the sense of the normal
    // differs.
    mgPlane_c reversed(mgPoint_c(9, -3, 2), mgUnitVector_c(0, 0, -1));
    mgPlane_c shifted(mgPoint_c(9, -3, 2), mgUnitVector_c(0, 0, 1));
    mgPlane_c apart(mgPoint_c(0, 0, 3), mgUnitVector_c(0, 0, 1));
    EXPECT_EQ(plane.isCoincidentWith(reversed), 1);
    EXPECT_EQ(plane.isEquivalent(reversed), 0);
    EXPECT_EQ(plane.isEquivalent(shifted), 1);
    EXPECT_EQ(plane.isCoincidentWith(apart), 0);
    EXPECT_EQ(plane.isEquivalent(apart), 0);
}

TEST(mgPlane, TransformMapsRootAndNormal)
{
    mgPlane_c plane(mgPoint_c(1, 0, 0), mgUnitVector_c(1, 0, 0));
    // The root turns from (1, 0, 0) to (0, 1, 0) and then rises by 5. The normal takes the turn
    // but not the shift.
    plane *= mg_RotateXform(kPi / 2, mgVector_c(0, 0, 1)) * mg_TranslateXform(mgVector_c(0, 0, 5));
    EXPECT_TRUE(near(plane.rootPoint(), mgPoint_c(0, 1, 5)));
    EXPECT_TRUE(near(mgPoint_c(plane.normal()), mgPoint_c(0, 1, 0)));
}

TEST(mgPlane, InterLineOfTheDocumentedPairs)
{
    mgPlane_c z0(mgPoint_c(0, 0, 0), mgUnitVector_c(0, 0, 1));
    mgPlane_c x0(mgPoint_c(0, 0, 0), mgUnitVector_c(1, 0, 0));
    mgPoint_c p(7, 7, 7);
    mgUnitVector_c d;
    // The direction is the cross product of the normals in argument order: z cross x gives +y, and
    // swapping the planes would give -y.
    EXPECT_EQ(interLine(z0, x0, &p, &d), 1);
    EXPECT_TRUE(near(mgPoint_c(d), mgPoint_c(0, 1, 0)));
    EXPECT_TRUE(near(p, mgPoint_c(0, 0, 0)));

    // Parallel planes, in either sense: nothing written.
    p = mgPoint_c(7, 7, 7);
    mgPlane_c z1(mgPoint_c(0, 0, 1), mgUnitVector_c(0, 0, 1));
    mgPlane_c z1r(mgPoint_c(0, 0, 1), mgUnitVector_c(0, 0, -1));
    EXPECT_EQ(interLine(z0, z1, &p, &d), 0);
    EXPECT_EQ(interLine(z0, z1r, &p, &d), 0);
    EXPECT_TRUE(near(p, mgPoint_c(7, 7, 7)));

    mgPlane_c a(mgPoint_c(5, 5, 0), mgUnitVector_c(0, 0, 1));
    mgPlane_c b(mgPoint_c(2, 7, 9), mgUnitVector_c(1, 0, 0));
    // The planes z = 0 and x = 2 meet in a line along y, so any y is a valid answer and only x and
    // z are checked. The direction output may be null.
    EXPECT_EQ(interLine(a, b, &p, nullptr), 1);
    EXPECT_NEAR(p.x, 2.0, 1e-12);
    EXPECT_NEAR(p.z, 0.0, 1e-12);
}

// Oblique pairs: the point must lie on both planes and the direction in both.
TEST(mgPlane, InterLineLiesOnBothObliquePlanes)
{
    // The third pair is nearly parallel: its normals differ by about 0.03 radians, which must
    // still count as crossing and give accurate results.
    struct Case {
        mgPoint_c ra;
        mgUnitVector_c na;
        mgPoint_c rb;
        mgUnitVector_c nb;
    } cases[] = {
        {mgPoint_c(0, 0, 0), mgUnitVector_c(0, 0, 1), mgPoint_c(3, 1, 4), mgUnitVector_c(1, 0, 1)},
        {mgPoint_c(1, 2, 3), mgUnitVector_c(1, 2, 3), mgPoint_c(-4, 5, 6), mgUnitVector_c(-2, 1, 0.5)},
        {mgPoint_c(1, 1, 1), mgUnitVector_c(0, 1, 0.01), mgPoint_c(0, -3, 8), mgUnitVector_c(0, 1, -0.02)},
        {mgPoint_c(10, 0, 0), mgUnitVector_c(1, 1, 0), mgPoint_c(0, 0, 5), mgUnitVector_c(1, -1, 0.3)},
    };
    for (const Case& c : cases) {
        mgPlane_c a(c.ra, c.na), b(c.rb, c.nb);
        mgPoint_c p;
        mgUnitVector_c d;
        ASSERT_EQ(interLine(a, b, &p, &d), 1);
        EXPECT_LT(distanceToPlane(a, p), 1e-9);
        EXPECT_LT(distanceToPlane(b, p), 1e-9);
        EXPECT_NEAR(d % c.na, 0.0, 1e-12);
        EXPECT_NEAR(d % c.nb, 0.0, 1e-12);
        EXPECT_NEAR(d.len(), 1.0, 1e-12);
    }
}

TEST(mgPlane, InterLineRejectsANullNormal)
{
    mgPlane_c good(mgPoint_c(0, 0, 0), mgUnitVector_c(0, 0, 1));
    // A default unit vector is (0, 0, 0), so this plane has no orientation. Both argument orders
    // are tried because either plane may be the bad one.
    mgPlane_c bad(mgPoint_c(1, 2, 3), mgUnitVector_c());
    mgPoint_c p(7, 7, 7);
    mgUnitVector_c d;
    EXPECT_EQ(interLine(good, bad, &p, &d), 0);
    EXPECT_EQ(interLine(bad, good, &p, &d), 0);
    EXPECT_TRUE(near(p, mgPoint_c(7, 7, 7)));
}
