/*
 * Checks cones and cylinders: their defaults, the foot of a perpendicular from a point,
 * equivalence and transformation. A cylinder is also usable as a cone, and a radius of -2 stands
 * for one that is not set, which equivalence and scaling treat specially.
 */
#include "mathgeom/mgCone.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/mgXformBuild.h"
#include <gtest/gtest.h>
#include "tests/support/pointChecks.h"
#include <cmath>

namespace {

using zep::checks::near;
using zep::checks::kPi;

} // namespace

TEST(mgCone, Defaults)
{
    mgCone_c cone;
    EXPECT_TRUE(near(mgPoint_c(cone.axis()), mgPoint_c(0, 0, 1)));
    EXPECT_EQ(cone.radius(), -2.0);
    EXPECT_EQ(cone.angle(), -2.0);
    mgCylinder_c cyl;
    EXPECT_TRUE(near(cyl.rootPoint(), mgPoint_c()));
    EXPECT_TRUE(near(mgPoint_c(cyl.axis()), mgPoint_c(0, 0, 1)));
    EXPECT_EQ(cyl.radius(), 0.01);
    EXPECT_EQ(cyl.angle(), 0.0);
}

TEST(mgCone, PointPerpOntoTheLineOfTheCone)
{
    mgCone_c cone(mgPoint_c(0, 0, 0), mgUnitVector_c(0, 0, 1), 1.0, kPi / 4);
    mgPoint_c out;
    // The root acts as the apex and the radius of 1 plays no part. The line at 45 degrees toward
    // the point has direction (1, 0, 1), so the foot is (1 + 2) / 2 = 1.5 along both x and z.
    EXPECT_EQ(cone.pointPerp(mgPoint_c(1, 0, 2), &out), 1);
    EXPECT_TRUE(near(out, mgPoint_c(1.5, 0, 1.5)));
    // On the axis away from the apex: the foot is the point itself, result 0.
    EXPECT_EQ(cone.pointPerp(mgPoint_c(0, 0, 5), &out), 0);
    EXPECT_TRUE(near(out, mgPoint_c(0, 0, 5)));
    // The apex lies on the cone itself, so unlike other axis points it gives 1.
    EXPECT_EQ(cone.pointPerp(mgPoint_c(0, 0, 0), &out), 1);
    // Behind the apex the foot falls on the other nappe: 0.
    EXPECT_EQ(cone.pointPerp(mgPoint_c(1, 0, -3), &out), 0);
    // The output is optional; the result code does not depend on it.
    EXPECT_EQ(cone.pointPerp(mgPoint_c(1, 0, 2), nullptr), 1);
}

TEST(mgCylinder, PointPerpOntoTheSurface)
{
    mgCylinder_c cyl(mgPoint_c(0, 0, 0), mgUnitVector_c(0, 0, 1), 2.0);
    mgPoint_c out;
    EXPECT_EQ(cyl.pointPerp(mgPoint_c(3, 0, 7), &out), 1);
    EXPECT_TRUE(near(out, mgPoint_c(2, 0, 7)));
    // On the axis no radial direction is preferred, so the result is 0, yet a surface point at the
    // same height is still written. Only its distance from the axis is checked, not its direction.
    EXPECT_EQ(cyl.pointPerp(mgPoint_c(0, 0, 7), &out), 0);
    EXPECT_NEAR(std::hypot(out.x, out.y), 2.0, 1e-12);
    EXPECT_NEAR(out.z, 7.0, 1e-12);

    // Called through the base class, the cylinder's own rule applies.
    const mgCone_c& asCone = cyl;
    EXPECT_EQ(asCone.pointPerp(mgPoint_c(0, -5, 1), &out), 1);
    EXPECT_TRUE(near(out, mgPoint_c(0, -2, 1)));
}

TEST(mgCylinder, Equivalence)
{
    mgCylinder_c a;
    // The root may slide along the axis, here by 42, without changing the cylinder.
    mgCylinder_c b(mgPoint_c(0, 0, 42), mgUnitVector_c(0, 0, 1), 0.01);
    EXPECT_EQ(a.isEquivalent(b), 1); // default radius, same axis line
    mgCylinder_c offAxis(mgPoint_c(0, 1e-6, 3), mgUnitVector_c(0, 0, 1), 0.01);
    EXPECT_EQ(a.isEquivalent(offAxis), 0);
    // Axis direction counts: the same line run backwards is a different cylinder.
    mgCylinder_c reversed(mgPoint_c(0, 0, 3), mgUnitVector_c(0, 0, -1), 0.01);
    EXPECT_EQ(a.isEquivalent(reversed), 0);
    mgCylinder_c wider(mgPoint_c(0, 0, 3), mgUnitVector_c(0, 0, 1), 0.01 + 2e-8);
    EXPECT_EQ(a.isEquivalent(wider), 0);

    // Two unset radii do not compare as equal, even with the same axis line.
    mgCylinder_c unset1, unset2;
    unset1.setRadius(-2.0);
    unset2.setRadius(-2.0);
    EXPECT_EQ(unset1.isEquivalent(unset2), 0);
}

TEST(mgCone, TransformScalesOnlyASetRadius)
{
    // Factors apply from left to right: the root (0, 0, 1) turns to (0, -1, 0), scales to (0, -3,
    // 0) and moves to (1, -3, 0).
    mgXform_c x = mg_RotateXform(kPi / 2, mgVector_c(1, 0, 0)) * mg_ScaleXform(3.0) *
                  mg_TranslateXform(mgVector_c(1, 0, 0));
    mgCone_c cone(mgPoint_c(0, 0, 1), mgUnitVector_c(0, 0, 1), 2.0, 0.3);
    cone *= x;
    EXPECT_EQ(cone.radius(), 6.0);
    EXPECT_EQ(cone.angle(), 0.3);
    EXPECT_TRUE(near(cone.rootPoint(), mgPoint_c(1, -3, 0), 1e-12));
    EXPECT_TRUE(near(mgPoint_c(cone.axis()), mgPoint_c(0, -1, 0), 1e-12));

    mgCone_c unset;
    unset *= x;
    // Scaling the marker would give -6 and the radius would no longer read as unset.
    EXPECT_EQ(unset.radius(), -2.0);
}
