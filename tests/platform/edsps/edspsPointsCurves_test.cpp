// Free points (CRCAPO: made, moved exactly, refused outside the size box) and curves joined end
// to end into one B-curve (CRCMPC: in order and sense, or refused).
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"

#include <gtest/gtest.h>

#include <array>

using namespace edspstest;
namespace t = edsps;

namespace {

class EdspsPointsCurves : public RecordedSessionTest {};

// The straight B-curve from a to b.
int segment(std::array<double, 3> a, std::array<double, 3> b) {
    // Order 2 with two control points and the knots 0 0 1 1 gives a straight line with parameter 0
    // at a and 1 at b.
    double ctrl[6] = {a[0], a[1], a[2], b[0], b[1], b[2]}, knots[4] = {0, 0, 1, 1};
    int dim = 3, order = 2, count = 2, nprops = 0, curve = 0, ifail = -1;
    CRBSPC(&dim, &order, &count, ctrl, knots, &nprops, nullptr, &curve, &ifail);
    EXPECT_EQ(ifail, 0);
    return curve;
}

// Asks for no derivatives, so out needs room for the point alone.
std::array<double, 3> pointAt(int curve, double t) {
    double out[3] = {0, 0, 0};
    int none = 0, ifail = -1;
    ENPOPC(&curve, &t, &none, out, &ifail);
    EXPECT_EQ(ifail, 0);
    return {out[0], out[1], out[2]};
}

TEST_F(EdspsPointsCurves, PointsAreMadeMovedAndRead) {
    const double at[3] = {1, 2, 3};
    int point = 0, ifail = -1;
    CRCAPO(at, &point, &ifail);
    ASSERT_EQ(ifail, 0);
    // Written row by row, with the translation in the fourth column: (10, -4, 0.5) takes (1, 2, 3)
    // to (11, -2, 3.5). These numbers have exact binary forms, so the result is compared without a
    // tolerance.
    const double shift[16] = {1, 0, 0, 10, 0, 1, 0, -4, 0, 0, 1, 0.5, 0, 0, 0, 1};
    int transform = 0;
    CRETFM(shift, &transform, &ifail);
    ASSERT_EQ(ifail, 0);
    APPTRA(&point, &transform, &ifail);
    ASSERT_EQ(ifail, 0);
    double out[3] = {0, 0, 0};
    OUTPOI(&point, out, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(out[0], 11.0);
    EXPECT_EQ(out[1], -2.0);
    EXPECT_EQ(out[2], 3.5);

    const double far[3] = {1e6, 0, 0};
    int other = 0;
    CRCAPO(far, &other, &ifail);
    EXPECT_EQ(ifail, t::FAULT_BAD_VALUE);
    EXPECT_EQ(other, 0);
    CRCAPO(nullptr, &other, &ifail);
    EXPECT_EQ(ifail, t::FAULT_NULL_ARGUMENT);
}

TEST_F(EdspsPointsCurves, CurvesJoinEndToStartOnly) {
    const int first = segment({0, 0, 0}, {4, 0, 0});
    // Both curves end at (4, 0, 0), so they touch, but the second runs the wrong way.
    const int backwards = segment({4, 3, 0}, {4, 0, 0});
    int pair[2] = {first, backwards}, two = 2, joined = 0, ifail = -1;
    CRCMPC(&two, pair, &joined, &ifail);
    EXPECT_EQ(ifail, t::FAULT_BAD_VALUE) << "the second curve is not turned round";
    EXPECT_EQ(joined, 0);

    // Reverses the curve under its own tag, so pair still names it; it now starts where the first
    // one ends.
    NEGENT(&backwards, &ifail);
    ASSERT_EQ(ifail, 0);
    CRCMPC(&two, pair, &joined, &ifail);
    ASSERT_EQ(ifail, 0);
    PK_PARAM_sf_t range;
    // The range is asked for, so the test does not depend on how the join is parametrized.
    ASSERT_EQ(PK_CURVE_ask_param(joined, &range), 0);
    const std::array<double, 3> start = pointAt(joined, range.range[0]), end = pointAt(joined, range.range[1]);
    const std::array<double, 3> wantStart{0, 0, 0}, wantEnd{4, 3, 0};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(start[k], wantStart[k], 1e-12);
        EXPECT_NEAR(end[k], wantEnd[k], 1e-12);
    }
    int one = 1, none = 0;
    // A count of one is accepted and a count of zero refused, even though pair still holds two
    // curves.
    CRCMPC(&one, &first, &joined, &ifail);
    EXPECT_EQ(ifail, 0) << "one curve is its own join";
    CRCMPC(&none, pair, &joined, &ifail);
    EXPECT_EQ(ifail, t::FAULT_BAD_VALUE);
}

}  // namespace
