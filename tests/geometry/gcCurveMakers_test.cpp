// Lines, trimmed curves, circles and ellipses made through their wrappers.
#include "geometry/gcCircle.h"
#include "geometry/gcEllipse.h"
#include "geometry/gcLine.h"
#include "geometry/gcBcurve.h"
#include "tests/geometry/geomTestSupport.h"
#include "edsps/testSeam.h"
#include <cmath>

using namespace zep::fixtures;
using geomtest::kPi;
using geomtest::near;

namespace {

using geomtest::kOrigin;
using geomtest::kZ;

// Makes curves through the static makers and free helpers, reads their geometry back through the
// wrapper's own methods and compares it with values worked out by hand. Kind numbers such as 3001
// for a line, 3002 for a circle and 3009 for a trimmed curve tell whether a maker returned a whole
// curve or a piece of one. Many tests also take the live entity count just before a call and
// compare it after a refusal or a destroy, so a helper curve left in the kernel shows up as a
// difference. Entities a test still needs must therefore exist before the count is taken.
class CurveMakerTest : public KernelSessionTest {};

TEST_F(CurveMakerTest, LineKeepsRootAndDirectionAndMovesInPlace) {
    // The direction (0, 3, 4) has length 5, so reading back (0, 0.6, 0.8) shows that it was
    // brought to unit length on the way.
    gcLine_w* line = gcLine_w::make(mgPoint_c(1, 2, 3), mgUnitVector_c(0, 3, 4));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->identity(), 3001);
    EXPECT_TRUE(near(line->rootPoint(), mgPoint_c(1, 2, 3)));
    EXPECT_TRUE(near(line->direction(), mgVector_c(0, 0.6, 0.8)));
    // The root moves, the direction and the tag stay.
    line->setRootPoint(mgPoint_c(-5, 0, 1));
    EXPECT_EQ(line->identity(), 3001);
    EXPECT_TRUE(near(line->rootPoint(), mgPoint_c(-5, 0, 1)));
    EXPECT_TRUE(near(line->direction(), mgVector_c(0, 0.6, 0.8)));
    // Counted after the first line exists, so the comparison covers just the refused call.
    const int before = edsps_live_entity_count();
    EXPECT_EQ(gcLine_w::make(kOrigin, mgUnitVector_c()), nullptr);  // null direction
    EXPECT_EQ(edsps_live_entity_count(), before);
}

TEST_F(CurveMakerTest, TrimmedLineBetweenPointsAndItsRefusals) {
    const int before = edsps_live_entity_count();
    // The points differ by 3 in x and 4 in y, which gives the length 5 expected below.
    gcCurve_w* seg = gc_makeTrimmedLine(mgPoint_c(1, 1, 0), mgPoint_c(4, 5, 0));
    ASSERT_NE(seg, nullptr);
    EXPECT_EQ(seg->identity(), 3009);
    mgPoint_c s, e;
    seg->getEndPts(&s, &e);
    EXPECT_TRUE(near(s, mgPoint_c(1, 1, 0)));
    EXPECT_TRUE(near(e, mgPoint_c(4, 5, 0)));
    EXPECT_NEAR(seg->getLength(nullptr), 5.0, 1e-12);
    seg->destroy();
    // The helper line is gone with the segment.
    EXPECT_EQ(edsps_live_entity_count(), before);
    EXPECT_EQ(gc_makeTrimmedLine(mgPoint_c(1, 1, 0), mgPoint_c(1, 1, 5e-9)), nullptr);
    EXPECT_EQ(edsps_live_entity_count(), before);
}

TEST_F(CurveMakerTest, TrimmedCurveByParametersRefusesShortPiecesAndNeverNests) {
    gcCircle_w* circle = gcCircle_w::make(kOrigin, kZ, 2.0, nullptr);
    ASSERT_NE(circle, nullptr);
    const int before = edsps_live_entity_count();
    // The two calls bracket the shortest piece accepted: a parameter span of 1e-9 is refused and
    // one of 2e-8 is made. On this circle of radius 2 those are arcs of 2e-9 and 4e-8.
    EXPECT_EQ(gcTrimmedCurve_w::make(circle, 1.0, 1.0 + 1e-9), nullptr);
    EXPECT_EQ(edsps_live_entity_count(), before);
    gcTrimmedCurve_w* arc = gcTrimmedCurve_w::make(circle, 1.0, 1.0 + 2e-8);
    ASSERT_NE(arc, nullptr);
    arc->destroy();

    gcTrimmedCurve_w* outer = gcTrimmedCurve_w::make(circle, 0.5, 2.5);
    ASSERT_NE(outer, nullptr);
    // The bounds 1.0 and 2.0 are parameters of the circle, not offsets from the outer curve's
    // start at 0.5, and they come back unchanged when the range is read.
    gcTrimmedCurve_w* inner = gcTrimmedCurve_w::make(outer, 1.0, 2.0);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->curveType(1), 3002);  // the basis is the circle, not a trimmed curve
    double range[2] = {};
    inner->getEndParams(range, nullptr);
    EXPECT_NEAR(range[0], 1.0, 1e-12);
    EXPECT_NEAR(range[1], 2.0, 1e-12);
    // The variant without a base copy must look through the outer trimmed curve in the same way,
    // down to the circle.
    gcTrimmedCurve_w* shared = gcTrimmedCurve_w::makeNoBaseCopy(outer, 0.7, 0.9);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->curveType(1), 3002);
}

TEST_F(CurveMakerTest, TrimmedCurveByPointsRunsThroughTheSeamOfAPeriodicCurveOnly) {
    gcCircle_w* circle = gcCircle_w::make(kOrigin, kZ, 1.0, nullptr);
    ASSERT_NE(circle, nullptr);
    mgPoint_c p0, p1;
    // The start is (0, -1, 0) at 1.5 pi and the end (0, 1, 0) at 0.5 pi. The end parameter lies
    // below the start, so a period is added to it: 0.5 pi + 2 pi = 2.5 pi. The arc then spans pi,
    // which is also its length at radius 1.
    circle->getParamPnt(1.5 * kPi, &p0, nullptr, nullptr, nullptr);
    circle->getParamPnt(0.5 * kPi, &p1, nullptr, nullptr, nullptr);
    gcTrimmedCurve_w* arc = gcTrimmedCurve_w::make(circle, p0, p1);
    ASSERT_NE(arc, nullptr);
    double range[2] = {};
    arc->getEndParams(range, nullptr);
    EXPECT_NEAR(range[0], 1.5 * kPi, 1e-9);
    EXPECT_NEAR(range[1], 2.5 * kPi, 1e-9);  // past the period
    EXPECT_NEAR(arc->getLength(nullptr), kPi, 1e-9);

    gcLine_w* line = gcLine_w::make(kOrigin, mgUnitVector_c(1, 0, 0));
    const int before = edsps_live_entity_count();
    // From x = 3 to x = 1 the parameter falls, and a line has no period to add, so the maker
    // refuses. Equal points leave no length and are refused as well; the same line trimmed from 1
    // to 3 succeeds below.
    EXPECT_EQ(gcTrimmedCurve_w::make(line, mgPoint_c(3, 0, 0), mgPoint_c(1, 0, 0)), nullptr);
    EXPECT_EQ(gcTrimmedCurve_w::make(line, mgPoint_c(3, 0, 0), mgPoint_c(3, 0, 0)), nullptr);
    EXPECT_EQ(edsps_live_entity_count(), before);
    gcTrimmedCurve_w* seg = gcTrimmedCurve_w::make(line, mgPoint_c(1, 0, 0), mgPoint_c(3, 0, 0));
    ASSERT_NE(seg, nullptr);
    EXPECT_NEAR(seg->getLength(nullptr), 2.0, 1e-12);
}

TEST_F(CurveMakerTest, CircleWholeOrTrimmedByItsRange) {
    // This range falls 5e-9 short of a full turn and must count as the whole circle, giving kind
    // 3002 and the full circumference. The next one stops at 6.28, about 0.0032 short, which is
    // enough to stay a trimmed curve of length 6.28 * 2.5 = 15.7.
    const double almostFull[2] = {0.0, 6.2831853071796 - 5e-9};
    const double partial[2] = {0.0, 6.28};
    const double acrossSeam[2] = {1.5 * kPi, 2.5 * kPi};
    struct Case {
        const double* range;
        int identity;
        double length;
    } cases[] = {
        {nullptr, 3002, 2.0 * kPi * 2.5},
        {almostFull, 3002, 2.0 * kPi * 2.5},
        {partial, 3009, 6.28 * 2.5},
        {acrossSeam, 3009, kPi * 2.5},
    };
    for (const Case& c : cases) {
        // Taken anew in each round before the maker runs, so destroying the result must bring the
        // count back even where a basis circle was made for the trimmed curve.
        const int before = edsps_live_entity_count();
        gcCircle_w* circle = gcCircle_w::make(mgPoint_c(1, 0, 0), kZ, 2.5, c.range);
        ASSERT_NE(circle, nullptr);
        EXPECT_EQ(circle->identity(), c.identity);
        EXPECT_NEAR(circle->getLength(nullptr), c.length, 1e-9);
        if (c.identity == 3009) EXPECT_EQ(circle->curveType(1), 3002);
        circle->destroy();
        EXPECT_EQ(edsps_live_entity_count(), before);  // no helper circle left over
    }
    EXPECT_EQ(gcCircle_w::make(kOrigin, kZ, -1.0, nullptr), nullptr);
}

TEST_F(CurveMakerTest, CircleReadersNormaliseTheAxis) {
    gcCircle_w* circle = gcCircle_w::make(mgPoint_c(1, 2, 3), mgUnitVector_c(0, 0, 1), 2.5, nullptr);
    ASSERT_NE(circle, nullptr);
    EXPECT_DOUBLE_EQ(circle->getRadius(), 2.5);
    EXPECT_TRUE(near(circle->getCenter(), mgPoint_c(1, 2, 3)));
    EXPECT_TRUE(near(circle->getDirection(), mgVector_c(0, 0, 1)));
    double r = 0.0;
    mgPoint_c c;
    mgUnitVector_c a;
    circle->getData(&r, &c, &a);
    EXPECT_DOUBLE_EQ(r, 2.5);
    EXPECT_NEAR(a.len(), 1.0, 1e-15);
    // Each output is optional: with all three null the call must simply return.
    circle->getData(nullptr, nullptr, nullptr);
}

TEST_F(CurveMakerTest, CircleByStartPointPutsParameterZeroThere) {
    const mgPoint_c atHalfPi(0, 3, 0), atPi(-3, 0, 0);
    // The start point lies a quarter turn from where the circle would otherwise begin. Parameter 0
    // must move there, and a further quarter turn must reach (-3, 0, 0), which shows that the
    // sense of rotation about z is kept. The end point (7, 7, 7) is not even on the circle.
    gcCircle_w* turned = gcCircle_w::make(kOrigin, kZ, 3.0, atHalfPi, mgPoint_c(7, 7, 7));
    ASSERT_NE(turned, nullptr);
    mgPoint_c p;
    turned->getParamPnt(0.0, &p, nullptr, nullptr, nullptr);
    EXPECT_TRUE(near(p, atHalfPi));
    turned->getParamPnt(0.5 * kPi, &p, nullptr, nullptr, nullptr);
    EXPECT_TRUE(near(p, atPi));
    // A start at parameter 0 leaves the circle as made; the end point changes nothing.
    gcCircle_w* plain = gcCircle_w::make(kOrigin, kZ, 3.0, nullptr);
    gcCircle_w* same = gcCircle_w::make(kOrigin, kZ, 3.0, mgPoint_c(3, 0, 0), atPi);
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->isSame(plain), 1);
}

TEST_F(CurveMakerTest, ConversionsToBcurvesStayOnTheLineAndTheArc) {
    const int before = edsps_live_entity_count();
    // Needs no line from the caller: the B-curve is built from the two points alone, and
    // destroying it must leave nothing behind.
    gcBcurve_w* seg = gcLine_w::convertToBcurve(mgPoint_c(0, 0, 0), mgPoint_c(3, 4, 0));
    ASSERT_NE(seg, nullptr);
    EXPECT_EQ(seg->identity(), 3005);
    mgPoint_c s, e;
    seg->getEndPts(&s, &e);
    EXPECT_TRUE(near(s, mgPoint_c(0, 0, 0)));
    EXPECT_TRUE(near(e, mgPoint_c(3, 4, 0)));
    seg->destroy();
    EXPECT_EQ(edsps_live_entity_count(), before);  // the helper line went too

    // No radius is passed; both points lie 2 from the centre, which fixes it.
    gcBcurve_w* arc = gcCircle_w::convertToBcurve(kOrigin, kZ, mgPoint_c(2, 0, 0), mgPoint_c(0, 2, 0));
    ASSERT_NE(arc, nullptr);
    double range[2] = {};
    arc->getEndParams(range, nullptr);
    // Samples 21 evenly spaced parameters, both ends included. The distance check keeps each point
    // on the circle, and the sign checks keep it in the first quadrant, so the three-quarter arc
    // the other way round would fail.
    for (int i = 0; i <= 20; ++i) {
        mgPoint_c p;
        arc->getParamPnt(range[0] + (range[1] - range[0]) * i / 20.0, &p, nullptr, nullptr, nullptr);
        EXPECT_NEAR((p - kOrigin).len(), 2.0, 1e-12);
        EXPECT_GE(p.x, -1e-12);
        EXPECT_GE(p.y, -1e-12);
    }
    arc->destroy();
    EXPECT_EQ(edsps_live_entity_count(), before);
    // An end point off the circle: no B-curve and nothing left behind.
    EXPECT_EQ(gcCircle_w::convertToBcurve(kOrigin, kZ, mgPoint_c(2, 0, 0), mgPoint_c(0, 3, 0)), nullptr);
    EXPECT_EQ(edsps_live_entity_count(), before);
}

TEST_F(CurveMakerTest, EllipseFromTwoDirectionsAndTheKernelsRefusal) {
    // The second direction is not perpendicular to the first; it serves to fix the plane. The
    // cross product of (1, 0, 0) and (1, 1, 0) is (0, 0, 1), the axis expected below, while the
    // major direction stays the first one given.
    gcEllipse_w* ellipse =
        gcEllipse_w::make(mgPoint_c(1, 0, 0), 3.0, 1.0, mgUnitVector_c(1, 0, 0), mgUnitVector_c(1, 1, 0));
    ASSERT_NE(ellipse, nullptr);
    mgPoint_c c;
    mgUnitVector_c axis, major;
    double r1 = 0.0, r2 = 0.0;
    ASSERT_EQ(ellipse->getEllipseData(&c, &axis, &major, &r1, &r2), 1);
    EXPECT_TRUE(near(axis, mgVector_c(0, 0, 1)));
    EXPECT_TRUE(near(major, mgVector_c(1, 0, 0)));
    EXPECT_DOUBLE_EQ(r1, 3.0);
    EXPECT_DOUBLE_EQ(r2, 1.0);
    // Length against a numerical integral of the speed.
    double length = 0.0;
    const int n = 20000;
    // Midpoint rule over one turn: the ellipse (3 cos t, sin t) has speed hypot(3 sin t, cos t).
    // The tolerance of 1e-3 below leaves room for getLength measuring an ellipse along a polyline.
    for (int i = 0; i < n; ++i) {
        const double t = (i + 0.5) * 2.0 * kPi / n;
        length += std::hypot(3.0 * std::sin(t), std::cos(t)) * 2.0 * kPi / n;
    }
    EXPECT_NEAR(ellipse->getLength(nullptr), length, 1e-3);
    const int before = edsps_live_entity_count();
    // Parallel directions have a zero cross product and so define no plane; the refusal must leave
    // no entity.
    EXPECT_EQ(gcEllipse_w::make(kOrigin, 3.0, 1.0, mgUnitVector_c(1, 0, 0), mgUnitVector_c(2, 0, 0)), nullptr);
    EXPECT_EQ(edsps_live_entity_count(), before);
}

} // namespace

namespace {

TEST_F(CurveMakerTest, CopiesOfTrimmedCurvesKeepTheirBounds) {
    gcCurve_w* seg = gc_makeTrimmedLine(mgPoint_c(1, 0, 0), mgPoint_c(4, 0, 0));
    gcCurve_w* copy = seg->copy();
    ASSERT_NE(copy, nullptr);
    // The copy must still be a trimmed curve. A copy of the basis line alone would be unbounded
    // and lose the ends at x = 1 and x = 4.
    EXPECT_EQ(copy->identity(), 3009);
    EXPECT_EQ(copy->isSame(seg), 1);
    mgPoint_c s, e;
    copy->getEndPts(&s, &e);
    EXPECT_TRUE(near(s, mgPoint_c(1, 0, 0)));
    EXPECT_TRUE(near(e, mgPoint_c(4, 0, 0)));
}

} // namespace
