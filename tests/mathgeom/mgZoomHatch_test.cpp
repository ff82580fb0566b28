/*
 * Checks the zoom transforms and bounding extents of a view, and the hatch lines that fill circles
 * and rectangles. The zoom tests send chosen model points through the returned transform and
 * compare where they land, with z expected at 0. The hatch tests read the output array as
 * consecutive pairs, each pair being the two ends of one line, and check order, direction, spacing
 * and ends on the outline. Several calls share one array, so they also rely on each call replacing
 * the earlier content.
 */
#include "mathgeom/mgZoomHatch.h"
#include "mathgeom/mgXformBuild.h"
#include <gtest/gtest.h>
#include "tests/support/pointChecks.h"
#include <cmath>
#include <vector>

namespace {

using zep::checks::near;
using zep::checks::kPi;

// Distance from p to the boundary of the axis-aligned w x h rectangle centred at c.
double distanceToRectBoundary(const mgPoint_c& p, const mgPoint_c& c, double w, double h)
{
    // Signed overshoot past the edges on each axis, negative inside. For a 4 x 2 rectangle at the
    // origin, (3, 0) gives outU = 1 and outV = -1, so the distance is 1.
    double outU = std::fabs(p.x - c.x) - w / 2, outV = std::fabs(p.y - c.y) - h / 2;
    if (outU > 0 || outV > 0)
        return std::hypot(std::fmax(outU, 0.0), std::fmax(outV, 0.0));
    // Inside, the nearest edge decides: the smaller of the two gaps.
    return std::fmin(-outU, -outV);
}

} // namespace

TEST(mgZoom, BoxToBoxCentresTheModelBoxOnTheScreen)
{
    mgXform_c view = mg_RotateXform(kPi / 2, mgVector_c(0, 0, 1));
    // The exact screen centre is (50.5, 25.5); integer division gives (50, 25). The model midpoint
    // (3, 4, 5) must land there.
    mgXform_c x = mg_ZoomBoxToBox(CPoint(0, 0), CPoint(101, 51), mgPoint_c(2, 2, 2), mgPoint_c(4, 6, 8), view, 2.0);
    EXPECT_TRUE(near(mgPoint_c(3, 4, 5) * x, mgPoint_c(50, 25, 0), 1e-12)); // the truncated screen centre
    // (1, 0, 0) from the midpoint, scaled by 2, turned onto +y.
    EXPECT_TRUE(near(mgPoint_c(4, 4, 5) * x, mgPoint_c(50, 27, 0), 1e-12));

    // An empty model box at the origin leaves just the screen centre: (10 + 14) / 2 = 12, and (20
    // + 27) / 2 = 23.5 truncated to 23.
    mgXform_c offset = mg_ZoomBoxToBox(CPoint(10, 20), CPoint(14, 27), mgPoint_c(), mgPoint_c(), mgXform_c(), 1.0);
    EXPECT_TRUE(near(mgPoint_c() * offset, mgPoint_c(12, 23, 0)));
}

TEST(mgZoom, ToPositionAndExtent)
{
    // The box midpoint (1, 1, 1) goes to the given position, whose z of 99 is dropped. One model
    // unit along x becomes 3, hence 10 below.
    mgXform_c x = mg_ZoomToPosition(mgPoint_c(7, 8, 99), mgPoint_c(0, 0, 0), mgPoint_c(2, 2, 2), mgXform_c(), 3.0);
    EXPECT_TRUE(near(mgPoint_c(1, 1, 1) * x, mgPoint_c(7, 8, 0)));
    EXPECT_TRUE(near(mgPoint_c(2, 1, 1) * x, mgPoint_c(10, 8, 0)));

    // Filled as minimum x, minimum y, maximum x, maximum y.
    double out[4] = {0, 0, 0, 0};
    mg_FindBBox(mgPoint_c(-1, -1, -1), mgPoint_c(1, 1, 1), mg_RotateXform(kPi / 4, mgVector_c(0, 0, 1)), out, 2.0);
    // Turned by 45 degrees the half extent reaches sqrt(2), clamped to the sphere (sqrt(3)),
    // then doubled.
    EXPECT_NEAR(out[0], -2 * std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(out[1], -2 * std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(out[2], 2 * std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(out[3], 2 * std::sqrt(2.0), 1e-12);
    mg_FindBBox(mgPoint_c(), mgPoint_c(1, 1, 1), mgXform_c(), nullptr, 1.0); // no output: ignored
}

TEST(mgHatch, CircleLinesInTheDocumentedOrder)
{
    suDynamicArray<mgPoint_c> lines;
    // Offsets 0 and +-0.6 fit in radius 1, with half chord sqrt(1 - 0.36) = 0.8; the next offset,
    // 1.2, misses the circle. That makes three lines, six points.
    ASSERT_EQ(mg_calcHatchLinesCircle2D(mgPoint_c(), 1.0, 0.0, 0.6, lines), 1);
    ASSERT_EQ(lines.getSize(), 6);
    // The centre line comes first, then the negative offset before the positive one, each running
    // from -x to +x.
    const mgPoint_c expected[6] = {mgPoint_c(-1, 0, 0),     mgPoint_c(1, 0, 0),     mgPoint_c(-0.8, -0.6, 0),
                                   mgPoint_c(0.8, -0.6, 0), mgPoint_c(-0.8, 0.6, 0), mgPoint_c(0.8, 0.6, 0)};
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(near(lines[i], expected[i], 1e-12)) << i;

    // Turned and moved: every end lies on the circle, every line along the angle.
    const mgPoint_c c(5, -2, 0);
    const double angle = 0.7;
    ASSERT_EQ(mg_calcHatchLinesCircle2D(c, 3.0, angle, 0.25, lines), 1);
    ASSERT_EQ(lines.getSize() % 2, 0);
    // Offset 3.0 would only touch the circle and is left out. The 23 lines give 46 points, with
    // none of the six from the call above remaining.
    EXPECT_EQ(lines.getSize(), 2 * (1 + 2 * 11)); // offsets 0, +-0.25, ..., +-2.75
    for (int i = 0; i < lines.getSize(); i += 2) {
        EXPECT_NEAR((lines[i] - c).len(), 3.0, 1e-12);
        EXPECT_NEAR((lines[i + 1] - c).len(), 3.0, 1e-12);
        mgVector_c along = lines[i + 1] - lines[i];
        // The product of two vectors is their cross product, whose length is zero when they are
        // parallel.
        EXPECT_NEAR((along * mgVector_c(std::cos(angle), std::sin(angle), 0)).len(), 0.0, 1e-12);
    }
}

TEST(mgHatch, DegenerateCircleOrSpacingGivesAnEmptyArray)
{
    suDynamicArray<mgPoint_c> lines;
    lines.Add(mgPoint_c(1, 2, 3)); // earlier content is dropped
    EXPECT_EQ(mg_calcHatchLinesCircle2D(mgPoint_c(), 0.0, 0.0, 0.5, lines), 1);
    EXPECT_EQ(lines.getSize(), 0);
    // NaN compares false with everything, so a plain "spacing <= 0" test would not catch it.
    for (double spacing : {0.0, -0.5, std::nan("")}) {
        EXPECT_EQ(mg_calcHatchLinesCircle2D(mgPoint_c(), 1.0, 0.0, spacing, lines), 1);
        EXPECT_EQ(lines.getSize(), 0);
        EXPECT_EQ(mg_calcHatchLinesRect2D(mgPoint_c(), 4.0, 2.0, 0.0, spacing, lines), 1);
        EXPECT_EQ(lines.getSize(), 0);
    }
    EXPECT_EQ(mg_calcHatchLinesCircle2D(mgPoint_c(), std::numeric_limits<double>::infinity(), 0.0, 0.5, lines), 1);
    EXPECT_EQ(lines.getSize(), 0);

    // An array that was never filled must still have no storage after the call.
    suDynamicArray<mgPoint_c> neverMade;
    EXPECT_EQ(mg_calcHatchLinesCircle2D(mgPoint_c(), -1.0, 0.0, 0.5, neverMade), 1);
    EXPECT_EQ(neverMade.getHandle(), nullptr);
}

TEST(mgHatch, RectangleLinesInTheDocumentedOrder)
{
    suDynamicArray<mgPoint_c> lines;
    // Offsets 0 and +-0.5 lie inside the half height of 1; the lines at +-1 would run along the
    // edges and are left out.
    ASSERT_EQ(mg_calcHatchLinesRect2D(mgPoint_c(), 4.0, 2.0, 0.0, 0.5, lines), 1);
    ASSERT_EQ(lines.getSize(), 6);
    // Unlike the circle, the positive offset comes before the negative one, and the last line runs
    // in the opposite direction to the first two.
    const mgPoint_c expected[6] = {mgPoint_c(2, 0, 0),    mgPoint_c(-2, 0, 0),  mgPoint_c(2, 0.5, 0),
                                   mgPoint_c(-2, 0.5, 0), mgPoint_c(-2, -0.5, 0), mgPoint_c(2, -0.5, 0)};
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(near(lines[i], expected[i], 1e-12)) << i;

    // Too thin to hatch: nothing, still 1.
    EXPECT_EQ(mg_calcHatchLinesRect2D(mgPoint_c(), 4.0, 0.0, 0.0, 0.5, lines), 1);
    EXPECT_EQ(lines.getSize(), 0);
}

// The rectangle stays axis-aligned; the lines cross it at the angle.
TEST(mgHatch, TurnedLinesEndOnTheRectangleEdges)
{
    // The angles cover a negative one, one past 90 degrees and a right angle, on wide, tall and
    // square rectangles.
    struct Case {
        double w, h, angle, spacing;
    } cases[] = {{4, 2, kPi / 4, 0.3}, {3, 5, 0.3, 0.2}, {6, 1, -1.1, 0.17}, {2, 2, 2.5, 0.4}, {1, 8, kPi / 2, 0.3}};
    const mgPoint_c c(1, -3, 0);
    for (const Case& k : cases) {
        suDynamicArray<mgPoint_c> lines;
        ASSERT_EQ(mg_calcHatchLinesRect2D(c, k.w, k.h, k.angle, k.spacing, lines), 1);
        // More than two points means more than the centre line, so the spacing check has something
        // to measure.
        ASSERT_GT(lines.getSize(), 2);
        ASSERT_EQ(lines.getSize() % 2, 0);
        // Either end of a line gives its offset, as moving along the line does not change the dot
        // product with its normal. With spacing 0.3, an offset of 0.6 gives the whole number 2.
        std::vector<double> offsets;
        for (int i = 0; i < lines.getSize(); i += 2) {
            EXPECT_LT(distanceToRectBoundary(lines[i], c, k.w, k.h), 1e-9) << k.w << "x" << k.h;
            EXPECT_LT(distanceToRectBoundary(lines[i + 1], c, k.w, k.h), 1e-9) << k.w << "x" << k.h;
            mgVector_c along = lines[i + 1] - lines[i];
            EXPECT_NEAR((along * mgVector_c(std::cos(k.angle), std::sin(k.angle), 0)).len(), 0.0, 1e-9);
            // Signed offset of the line from the centre, across the lines.
            offsets.push_back((lines[i] - c) % mgVector_c(-std::sin(k.angle), std::cos(k.angle), 0));
        }
        // The lines sit on whole multiples of the spacing.
        for (double o : offsets)
            EXPECT_NEAR(o / k.spacing, std::round(o / k.spacing), 1e-9);
    }
}
