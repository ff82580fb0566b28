// Measures and sampling of curves: lengths, points by length, polylines, curvature, end
// directions, turning sense and moving a curve's ends.
#include "geometry/gcCircle.h"
#include "geometry/gcLine.h"
#include "geometry/gcSpline.h"
#include "tests/geometry/geomTestSupport.h"
#include "edsps/testSeam.h"
#include <cmath>

using namespace zep::fixtures;
using geomtest::kPi;
using geomtest::near;

namespace {

using geomtest::kOrigin;
using geomtest::kZ;
using geomtest::wave;

// Measures circles, trimmed lines and a wave-shaped spline and checks the results against closed
// forms, or against a second way of measuring where no closed form is at hand. Circles and lines
// get tight tolerances, while the spline, whose length comes from a polyline, gets looser ones.
// Live entity counts around some calls check that temporary bodies made for a measurement are gone
// afterwards.
class CurveMeasureTest : public KernelSessionTest {
protected:
};

TEST_F(CurveMeasureTest, LengthsAgainstClosedForms) {
    gcCircle_w* circle = gcCircle_w::make(kOrigin, kZ, 2.0, nullptr);
    // A quarter turn at radius 2 has length pi.
    const double quarter[2] = {0.5 * kPi, kPi};
    gcCircle_w* arc = gcCircle_w::make(kOrigin, kZ, 2.0, quarter);
    gcCurve_w* seg = gc_makeTrimmedLine(mgPoint_c(0, 0, 0), mgPoint_c(10, 0, 0));
    ASSERT_TRUE(circle && arc && seg);
    EXPECT_NEAR(circle->getLength(nullptr), 4.0 * kPi, 1e-12);
    // If this range were honoured the length would be 0.2, not pi.
    double any[2] = {0.0, 0.1};
    EXPECT_NEAR(arc->getLength(any), kPi, 1e-12);  // a trimmed circle is measured whole
    EXPECT_NEAR(seg->getLength(nullptr), 10.0, 1e-12);
    // The mass-property length of a piece, and its refusal (nothing left behind).
    EXPECT_NEAR(circle->getLengthByParams(0.0, kPi), 2.0 * kPi, 1e-6);
    const int before = edsps_live_entity_count();
    // Equal parameters leave no piece to measure, and -2.0 is the value that reports this, so a
    // caller must check for a negative result before using it as a length.
    EXPECT_DOUBLE_EQ(circle->getLengthByParams(1.0, 1.0), -2.0);
    EXPECT_EQ(edsps_live_entity_count(), before);
    // A spline along its polyline agrees with the mass-property length.
    gcSpline_w* s = wave();
    ASSERT_NE(s, nullptr);
    double r[2] = {};
    s->getEndParams(r, nullptr);
    // The two methods differ slightly because a polyline cuts the corners of the spline.
    EXPECT_NEAR(s->getLength(nullptr), s->getLengthByParams(r[0], r[1]), 1e-3);
}

TEST_F(CurveMeasureTest, PointsAtFractionsOfTheLength) {
    gcCurve_w* seg = gc_makeTrimmedLine(mgPoint_c(0, 0, 0), mgPoint_c(10, 0, 0));
    ASSERT_NE(seg, nullptr);
    mgUnitVector_c dir;
    // The first argument picks the end to measure from: 1 is the start, 0 the end. A quarter of
    // the length 10 back from the end is therefore x = 7.5.
    EXPECT_TRUE(near(seg->getPointAtLength(1, nullptr, 0.5, &dir, nullptr), mgPoint_c(5, 0, 0)));
    EXPECT_TRUE(near(dir, mgVector_c(1, 0, 0)));
    EXPECT_TRUE(near(seg->getPointAtLength(0, nullptr, 0.25, nullptr, nullptr), mgPoint_c(7.5, 0, 0)));

    gcCircle_w* circle = gcCircle_w::make(kOrigin, kZ, 1.0, nullptr);
    // The fraction applies to this range and not to the full circle. Half way is 0.75 pi; a
    // quarter back from the end is pi - 0.125 pi = 7 pi / 8.
    double range[2] = {0.5 * kPi, kPi};
    mgPoint_c expected;
    circle->getParamPnt(0.75 * kPi, &expected, nullptr, nullptr, nullptr);
    EXPECT_TRUE(near(circle->getPointAtLength(1, range, 0.5, nullptr, nullptr), expected));
    circle->getParamPnt(7.0 * kPi / 8.0, &expected, nullptr, nullptr, nullptr);
    EXPECT_TRUE(near(circle->getPointAtLength(0, range, 0.25, nullptr, nullptr), expected));

    gcSpline_w* s = wave();
    mgPoint_c start, end;
    s->getEndPts(&start, &end);
    EXPECT_TRUE(near(s->getPointAtLength(1, nullptr, 0.0, nullptr, nullptr), start, 1e-9));
    // At and beyond the end the polyline's last point, not the origin.
    EXPECT_TRUE(near(s->getPointAtLength(1, nullptr, 1.0, nullptr, nullptr), end, 1e-9));
    EXPECT_TRUE(near(s->getPointAtLength(1, nullptr, 1.5, nullptr, nullptr), end, 1e-9));
    // The middle of the symmetric wave is its middle point.
    EXPECT_TRUE(near(s->getPointAtLength(1, nullptr, 0.5, nullptr, nullptr), mgPoint_c(2, 0, 0), 1e-4));
}

TEST_F(CurveMeasureTest, PolylinesOfTheWholeCurveAndOfARange) {
    gcCircle_w* circle = gcCircle_w::make(kOrigin, kZ, 3.0, nullptr);
    mgPoint_c* pts = nullptr;
    const int n = circle->tesselate(&pts);
    ASSERT_GT(n, 10);
    for (int i = 0; i < n; ++i) EXPECT_NEAR((pts[i] - kOrigin).len(), 3.0, 1e-9);
    // A closed curve's polyline repeats its first point as its last.
    EXPECT_TRUE(near(pts[0], pts[n - 1]));
    // The array belongs to the caller and was allocated with new[].
    delete[] pts;
    suDynamicArray<mgPoint_c> coarse, fine;
    const int nc = circle->tesselate(0.0, kPi, &coarse, 0.1);
    const int nf = circle->tesselate(0.0, kPi, &fine, -1.0);  // the default chord 0.0001
    EXPECT_GT(nf, nc);
    EXPECT_EQ(coarse.getSize(), nc);
}

TEST_F(CurveMeasureTest, CurvatureAndEndDirections) {
    gcCircle_w* circle = gcCircle_w::make(kOrigin, kZ, 4.0, nullptr);
    EXPECT_NEAR(circle->curvature(1.0), 0.25, 1e-12);
    mgUnitVector_c dir, bend;
    // On a full circle (4, 0, 0) is both start and end, and the direction follows the increasing
    // parameter, towards +y.
    EXPECT_EQ(circle->dirAtEndPt(mgPoint_c(4, 0, 0), &dir, &bend), 1);
    EXPECT_TRUE(near(dir, mgVector_c(0, 1, 0)));
    EXPECT_TRUE(near(bend, mgVector_c(-1, 0, 0)));  // towards the centre

    gcCurve_w* seg = gc_makeTrimmedLine(mgPoint_c(0, 0, 0), mgPoint_c(5, 0, 0));
    EXPECT_EQ(seg->dirAtEndPt(mgPoint_c(2, 0, 0), &dir, &bend), 0);  // not an end
    // Cleared so that the next check shows dir is written even though the call returns 0 for the
    // missing bend.
    dir = mgUnitVector_c();
    EXPECT_EQ(seg->dirAtEndPt(mgPoint_c(5, 0, 0), &dir, &bend), 0);  // straight: no bend
    EXPECT_TRUE(near(dir, mgVector_c(1, 0, 0)));
    EXPECT_NEAR(bend % dir, 0.0, 1e-12);
    EXPECT_NEAR(bend.len(), 1.0, 1e-12);
    // With no bend asked for, a straight curve is no failure and the result is 1.
    EXPECT_EQ(seg->dirAtEndPt(mgPoint_c(0, 0, 0), &dir, nullptr), 1);
}

TEST_F(CurveMeasureTest, TurningSenseOfClosedCurves) {
    gcCircle_w* ccw = gcCircle_w::make(kOrigin, kZ, 1.0, nullptr);
    // With its axis along -z this circle runs clockwise when seen from +z.
    gcCircle_w* cw = gcCircle_w::make(kOrigin, mgUnitVector_c(0, 0, -1), 1.0, nullptr);
    const int before = edsps_live_entity_count();
    EXPECT_EQ(ccw->isCounterClockWise(), 1);
    EXPECT_EQ(cw->isCounterClockWise(), 0);
    gcCurve_w* open = gc_makeTrimmedLine(mgPoint_c(0, 0, 0), mgPoint_c(5, 0, 0));
    // Counted again because the open curve itself adds entities; the refusal must add none to
    // these.
    const int afterOpen = edsps_live_entity_count();
    EXPECT_EQ(open->isCounterClockWise(), 0);
    EXPECT_EQ(edsps_live_entity_count(), afterOpen);
    open->destroy();
    EXPECT_EQ(edsps_live_entity_count(), before);  // the sheets went again
}

TEST_F(CurveMeasureTest, Update2dMovesTheEndsOntoTheNewPoints) {
    gcSpline_w* s = wave();
    ASSERT_NE(s, nullptr);
    // The calls build on each other: each starts from the spline as the last one left it, so the
    // refused collapse must leave it unchanged for the third.
    EXPECT_EQ(s->update2d(mgPoint_c(0, 0, 0), mgPoint_c(4, 0, 0)), 1);  // unchanged
    EXPECT_EQ(s->update2d(mgPoint_c(1, 1, 0), mgPoint_c(1, 1, 0)), 0);  // open curve collapsed
    EXPECT_EQ(s->update2d(mgPoint_c(1, 1, 0), mgPoint_c(1, 9, 0)), 1);
    mgPoint_c a, b, mid;
    s->getEndPts(&a, &b);
    EXPECT_TRUE(near(a, mgPoint_c(1, 1, 0)));
    EXPECT_TRUE(near(b, mgPoint_c(1, 9, 0)));
    // Scaled by 2 and turned a quarter about the new start: the bump at (1, 1) is at (-1, 3).
    double t = 0.0, d = 1.0;
    // The ends go from 4 apart along x to 8 apart along y. The bump (1, 1) scales to (2, 2), turns
    // to (-2, 2) and moves by (1, 1) to (-1, 3).
    ASSERT_EQ(s->getNearestPt(mgPoint_c(-1, 3, 0), &t, &mid, &d), 1);
    EXPECT_LT(d, 1e-9);
    gcCircle_w* circle = gcCircle_w::make(kOrigin, kZ, 1.0, nullptr);
    // Coincident ends are fine for a closed curve, which is just moved: its start goes from (1, 0,
    // 0) to (3, 2, 0), so the centre shifts by (2, 2, 0).
    EXPECT_EQ(circle->update2d(mgPoint_c(3, 2, 0), mgPoint_c(3, 2, 0)), 1);
    EXPECT_TRUE(near(circle->getCenter(), mgPoint_c(2, 2, 0)));
}

} // namespace
