// B-curve data to polynomial segments and back: the round trip keeps the shape span by span,
// capacities and the segment-start snapping behave as the callers rely on, and a kernel fault
// lands in the IGES error record with no curve left behind.
#include "geometry/gcBcurve.h"
#include "brep/gcBody.h"
#include "tests/geometry/geomTestSupport.h"
#include "edsps/testSeam.h"
#include "edsps/tokens.h"
#include <vector>

using namespace zep::fixtures;

namespace {

// A clamped cubic of three spans with uneven knots.
struct Cubic {
    std::vector<double> knots = {0, 0, 0, 0, 0.5, 2.0, 3.0, 3.0, 3.0, 3.0};
    std::vector<double> ctrl = {0, 0, 0, 1, 2, 0, 3, 3, 1, 5, 1, 2, 6, -1, 0, 8, 0, 1};
};

class BcurvePolynomialTest : public KernelSessionTest {
protected:
    void SetUp() override {
        KernelSessionTest::SetUp();
        Cubic c;
        cubic = gcBcurve_w::make(3, 4, 6, 0, c.knots.data(), c.ctrl.data());
        ASSERT_NE(cubic, nullptr);
    }
    gcBcurve_w* cubic = nullptr;  // also the object of the members that do not use it
};

mgPoint_c at(gcCurve_w* c, double t) {
    mgPoint_c p;
    EXPECT_EQ(c->getParamPnt(t, &p, nullptr, nullptr, nullptr), 1);
    return p;
}

TEST_F(BcurvePolynomialTest, RoundTripKeepsEverySpan) {
    Cubic c;
    gcBcurve_w* original = gcBcurve_w::make(3, 4, 6, 0, c.knots.data(), c.ctrl.data());
    ASSERT_NE(original, nullptr);
    std::vector<double> knots(c.knots), ctrl(36, 0.0);
    std::copy(c.ctrl.begin(), c.ctrl.end(), ctrl.begin());
    int dim = 3, order = 4, periodic = 0, n = 6, segs = 0, breaks = 0;
    ASSERT_EQ(original->convertBspl2Pspl(10, 36, &dim, &order, &periodic, &n, knots.data(), ctrl.data(), &segs,
                                         &breaks),
              1);
    EXPECT_EQ(segs, 3);
    EXPECT_EQ(breaks, 4);
    for (int i = 0; i <= 3; ++i) EXPECT_EQ(knots[size_t(i)], double(i));
    // The power basis: each segment's first coefficient is its start point.
    EXPECT_TRUE(geomtest::near(mgPoint_c(ctrl[0], ctrl[1], ctrl[2]), at(original, 0.0), 1e-12));
    EXPECT_TRUE(geomtest::near(mgPoint_c(ctrl[12], ctrl[13], ctrl[14]), at(original, 0.5), 1e-12));

    gcBcurve_w* back = original->convertPcurveToBcurve(dim, order, segs, ctrl.data(), edsps::POLY_BASIS_POWER,
                                                        nullptr, 1.0);
    ASSERT_NE(back, nullptr);
    const double spans[4] = {0.0, 0.5, 2.0, 3.0};
    for (int i = 0; i <= 100; ++i) {
        const double t = 3.0 * i / 100.0;
        const int j = std::min(2, int(std::upper_bound(spans, spans + 4, t) - spans) - 1);
        const double s = j + (t - spans[j]) / (spans[j + 1] - spans[j]);
        EXPECT_TRUE(geomtest::near(at(original, t), at(back, s), 1e-12)) << t;
    }
    original->destroy();
    back->destroy();
}

TEST_F(BcurvePolynomialTest, TooSmallArraysGiveTheNeededSizeAndChangeNothing) {
    Cubic c;
    gcBcurve_w* original = gcBcurve_w::make(3, 4, 6, 0, c.knots.data(), c.ctrl.data());
    ASSERT_NE(original, nullptr);
    const int before = edsps_live_entity_count();
    struct Case {
        int breakCap, coefCap;
    } cases[] = {{4, 35}, {3, 36}};
    for (const Case& k : cases) {
        std::vector<double> knots(c.knots), ctrl(36, 0.0);
        std::copy(c.ctrl.begin(), c.ctrl.end(), ctrl.begin());
        const std::vector<double> knots0(knots), ctrl0(ctrl);
        int dim = 3, order = 4, periodic = 0, n = 6, segs = -1, breaks = 0;
        EXPECT_EQ(original->convertBspl2Pspl(k.breakCap, k.coefCap, &dim, &order, &periodic, &n, knots.data(),
                                             ctrl.data(), &segs, &breaks),
                  0);
        EXPECT_EQ(breaks, 4);
        EXPECT_EQ(segs, -1);
        EXPECT_EQ(knots, knots0);
        EXPECT_EQ(ctrl, ctrl0);
    }
    EXPECT_EQ(edsps_live_entity_count(), before);
    original->destroy();
}

// Two cubic power segments, the second starting `gap` along x from the first one's end.
std::vector<double> twoSegments(double gap) {
    std::vector<double> c = {0, 0, 0, 3, 0, 0, 0, 3, 0, -1, -1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0};
    c[12] = 2.0 + gap;  // sum of segment 0: (2, 2, 0)
    c[13] = 2.0;
    return c;
}

TEST_F(BcurvePolynomialTest, PowerSegmentStartsSnapOntoThePreviousEnd) {
    std::vector<double> power = twoSegments(1e-6);
    gcBcurve_w* snapped = cubic->convertPcurveToBcurve(3, 4, 2, power.data(), edsps::POLY_BASIS_POWER, nullptr, 1.0);
    ASSERT_NE(snapped, nullptr);
    EXPECT_EQ(power[12], 2.0);  // moved onto the sum
    // The same numbers read as Bezier points are left as they are.
    std::vector<double> bezier = twoSegments(1e-6);
    gcBcurve_w* kept = cubic->convertPcurveToBcurve(3, 4, 2, bezier.data(), edsps::POLY_BASIS_BEZIER, nullptr, 1.0);
    EXPECT_EQ(bezier[12], 2.0 + 1e-6);
    for (gcBcurve_w* c : {snapped, kept})
        if (c) c->destroy();
}

TEST_F(BcurvePolynomialTest, KernelFaultGoesToTheIgesRecordAndMakesNothing) {
    gcBody_w::setIgesErrorCount(0);
    gcBody_w::setIgesErrorCode(0, 0);
    const int before = edsps_live_entity_count();
    std::vector<double> apart = twoSegments(0.5);  // segments that do not meet
    EXPECT_EQ(cubic->convertPcurveToBcurve(3, 4, 2, apart.data(), edsps::POLY_BASIS_POWER, nullptr,
                                                       1.0),
              nullptr);
    EXPECT_EQ(gcBody_w::getIgesErrorCount(), 1);
    EXPECT_EQ(gcBody_w::getIgesErrorCode(0), edsps::FAULT_BAD_VALUE);
    EXPECT_EQ(edsps_live_entity_count(), before);
}

TEST_F(BcurvePolynomialTest, ScaleAndTransformPlaceTheCurve) {
    // Rotation by 90 degrees about z, translation (1, 2, 3) scaled along with the coefficients.
    double xform[12] = {0, -1, 0, 1, 1, 0, 0, 2, 0, 0, 1, 3};
    std::vector<double> c = twoSegments(0.0);
    gcBcurve_w* placed = cubic->convertPcurveToBcurve(3, 4, 2, c.data(), 13650, xform, 2.0);
    ASSERT_NE(placed, nullptr);  // an unknown basis is read as the power basis
    // Segment 0 ends at (2, 2, 0), scaled (4, 4, 0), rotated (-4, 4, 0), moved by 2 (1, 2, 3).
    EXPECT_TRUE(geomtest::near(at(placed, 1.0), mgPoint_c(-2.0, 8.0, 6.0), 1e-12));
    placed->destroy();
}

} // namespace
