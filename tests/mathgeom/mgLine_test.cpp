/*
 * Checks lines built from a root point and a direction: storing them, dropping perpendiculars,
 * snapping, comparing and transforming. Most tests share one line along x through (1, 2, 3), so
 * the foot of a point keeps its x and takes y = 2 and z = 3. Inputs just inside and outside a
 * limit pin the tolerances.
 */
#include "mathgeom/mgLine.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/mgXformBuild.h"
#include <gtest/gtest.h>
#include "tests/support/pointChecks.h"
#include <cmath>

namespace {

using zep::checks::near;
using zep::checks::kPi;

// The line through (1, 2, 3) along x.
mgLine_c xLine() { return mgLine_c(mgPoint_c(1, 2, 3), mgUnitVector_c(1, 0, 0)); }

} // namespace

TEST(mgLine, DefaultAndSettersKeepValuesAsGiven)
{
    mgLine_c line;
    EXPECT_TRUE(near(line.rootPoint(), mgPoint_c()));
    EXPECT_TRUE(line.direction().null());
    // Directions are stored unchanged, never renormalised.
    mgUnitVector_c raw;
    // (0, 3, 4) has length 5, so a setter that normalised would hand back y = 0.6 instead of 3.
    raw.set(0, 3, 4);
    line.setDirection(raw);
    line.setRootPoint(mgPoint_c(1, 1, 1));
    EXPECT_EQ(line.direction().y(), 3.0);
    EXPECT_TRUE(near(line.rootPoint(), mgPoint_c(1, 1, 1)));
}

TEST(mgLine, PointPerpWritesTheFootAndTellsWhetherThePointIsOn)
{
    mgLine_c line = xLine();
    mgPoint_c foot;
    EXPECT_EQ(line.pointPerp(mgPoint_c(5, 7, -1), &foot), 0);
    EXPECT_TRUE(near(foot, mgPoint_c(5, 2, 3)));
    EXPECT_EQ(line.pointPerp(mgPoint_c(-4, 2, 3 + 5e-9), &foot), 1);
    EXPECT_EQ(line.pointPerp(mgPoint_c(-4, 2, 3), nullptr), 1); // no output wanted

    EXPECT_EQ(line.isPointOn(mgPoint_c(100, 2, 3)), 1);
    EXPECT_EQ(line.isPointOn(mgPoint_c(100, 2, 3 + 5e-9)), 1);
    EXPECT_EQ(line.isPointOn(mgPoint_c(100, 2, 3 + 2e-8)), 0);
}

TEST(mgLine, SnapUsesAStrictTolerance)
{
    mgLine_c line = xLine();
    mgPoint_c out(9, 9, 9);
    // tol 0 snaps only points already on the line.
    EXPECT_EQ(line.snapPointToLine(mgPoint_c(3, 2.5, 3), &out, 0.0), 0);
    // Distance 0 is not below tolerance 0, so a point on the line has to be accepted apart from
    // the strict comparison.
    EXPECT_EQ(line.snapPointToLine(mgPoint_c(3, 2, 3), &out, 0.0), 1);
    EXPECT_TRUE(near(out, mgPoint_c(3, 2, 3)));
    // Exactly at distance 1 with tol 1: not snapped, out left alone.
    out = mgPoint_c(9, 9, 9);
    EXPECT_EQ(line.snapPointToLine(mgPoint_c(3, 3, 3), &out, 1.0), 0);
    EXPECT_TRUE(near(out, mgPoint_c(9, 9, 9)));
    EXPECT_EQ(line.snapPointToLine(mgPoint_c(3, 2.75, 3), &out, 1.0), 1);
    EXPECT_TRUE(near(out, mgPoint_c(3, 2, 3)));
}

TEST(mgLine, EquivalenceNeedsTheSameSenseAndARootOnTheLine)
{
    mgLine_c line = xLine();
    EXPECT_EQ(line.isEquivalent(mgLine_c(mgPoint_c(-7, 2, 3), mgUnitVector_c(1, 0, 0))), 1);
    EXPECT_EQ(line.isEquivalent(mgLine_c(mgPoint_c(-7, 2, 3), mgUnitVector_c(-1, 0, 0))), 0);
    EXPECT_EQ(line.isEquivalent(mgLine_c(mgPoint_c(-7, 2, 4), mgUnitVector_c(1, 0, 0))), 0);
    // Directions must agree to 1e-12, not 1e-8.
    mgUnitVector_c almost;
    // The 1e-10 tilt would pass a 1e-8 comparison and the root matches, so only the tighter
    // direction limit can reject this line.
    almost.set(1, 1e-10, 0);
    EXPECT_EQ(line.isEquivalent(mgLine_c(mgPoint_c(1, 2, 3), almost)), 0);
}

TEST(mgLine, TransformMapsRootAsPointAndDirectionByRotationOnly)
{
    mgLine_c line = xLine();
    // Factors apply left to right: (1, 2, 3) turns to (-2, 1, 3), doubles to (-4, 2, 6) and shifts
    // to (6, 2, 6). The direction turns from x to y and keeps length 1 despite the scale.
    mgXform_c x = mg_RotateXform(kPi / 2, mgVector_c(0, 0, 1)) * mg_ScaleXform(2.0) *
                  mg_TranslateXform(mgVector_c(10, 0, 0));
    line *= x;
    EXPECT_TRUE(near(line.rootPoint(), mgPoint_c(6, 2, 6), 1e-12));
    EXPECT_TRUE(near(mgPoint_c(line.direction()), mgPoint_c(0, 1, 0), 1e-12));
    EXPECT_NEAR(line.direction().len(), 1.0, 1e-15);

    // The root takes the perspective pull: eye (0, 0, -10), distance 10.
    mgLine_c viewed(mgPoint_c(1, 1, 10), mgUnitVector_c(0, 0, 1));
    mgXform_c persp;
    persp.addPerspectiveInfo(mgPerspInfo_c(0, 0, -10, 10));
    // The root lies 20 from the eye along z, so x and y shrink by 10 / 20 to 0.5 while z stays 10.
    viewed *= persp;
    EXPECT_TRUE(near(viewed.rootPoint(), mgPoint_c(0.5, 0.5, 10)));
}
