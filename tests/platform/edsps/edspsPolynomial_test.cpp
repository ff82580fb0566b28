// Piecewise-polynomial curves: the B-curve CRPWPC makes evaluates as the polynomials it was
// given, OUPWPC gives the coefficients back in every basis, conics come out rational and stay on
// the conic, and bad segment data leave nothing behind.
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace edspstest;
namespace t = edsps;

namespace {

class EdspsPolynomial : public RecordedSessionTest {};

// Two cubic segments in the power basis, continuous at their join.
std::vector<double> twoCubics() {
    std::vector<double> c = {
        0, 0, 0, 3, 0, 1, 0, 2, 0, -1, 0.5, 0,  // segment 0: a0 .. a3
        0, 0, 0, 1, 1, 0, 0.5, 0, 2, 0, -1, 1,  // segment 1: a0 filled in below
    };
    // Segment 1 starts at the sum of segment 0's coefficients, its value at u = 1, here (2, 2.5,
    // 1). Only position is matched: the slope jumps from (0, 5.5, 1) to (1, 1, 0), so the curve
    // has a corner at t = 1.
    for (int x = 0; x < 3; ++x) c[size_t(12 + x)] = c[size_t(x)] + c[size_t(3 + x)] + c[size_t(6 + x)] + c[size_t(9 + x)];
    return c;
}

void powerPoint(const std::vector<double>& c, double t, double* p) {
    // Segment i covers t from i to i + 1. The cap at 1 puts t = 2 at the end of segment 1, with u
    // = 1, instead of in a third segment that has no coefficients.
    const int seg = std::min(int(t), 1);
    const double u = t - seg;
    for (int x = 0; x < 3; ++x) {
        const double* a = c.data() + seg * 12;
        // Horner's scheme; the coefficients are stored with the constant term first.
        p[x] = a[x] + u * (a[3 + x] + u * (a[6 + x] + u * a[9 + x]));
    }
}

std::vector<double> point(int curve, double t) {
    std::vector<double> out(3, 0.0);
    int zero = 0, ifail = -1;
    ENPOPC(&curve, &t, &zero, out.data(), &ifail);
    EXPECT_EQ(ifail, 0);
    return out;
}

TEST_F(EdspsPolynomial, PowerSegmentsEvaluateAsGivenAndComeBackInEveryBasis) {
    std::vector<double> c = twoCubics();
    int dim = 3, order = 4, segs = 2, basis = t::POLY_BASIS_POWER, curve = 0, ifail = -1;
    CRPWPC(&dim, &order, &segs, c.data(), &basis, &curve, &ifail);
    ASSERT_EQ(ifail, 0);
    for (int i = 0; i <= 100; ++i) {
        // Steps of 0.02 over both segments; i = 50 falls on the join itself.
        const double s = 2.0 * i / 100.0;
        double want[3];
        powerPoint(c, s, want);
        std::vector<double> got = point(curve, s);
        for (int x = 0; x < 3; ++x) EXPECT_NEAR(got[size_t(x)], want[x], 1e-12) << "t " << s;
    }
    // Each basis read out and made again gives the same curve; the power basis gives back c.
    for (int b : {t::POLY_BASIS_BEZIER, t::POLY_BASIS_HERMITE, t::POLY_BASIS_POWER, t::POLY_BASIS_TAYLOR}) {
        int list = 0, d = 0, k = 0, s = 0;
        // d, k and s come back as outputs and go straight into CRPWPC below, so they must agree
        // with the length of the list: 2 segments * 4 coefficients * 3 coordinates = 24.
        OUPWPC(&curve, &b, &list, &d, &k, &s, &ifail);
        ASSERT_EQ(ifail, 0) << b;
        EXPECT_EQ(d, 3);
        EXPECT_EQ(k, 4);
        EXPECT_EQ(s, 2);
        std::vector<double> coef = realsOf(list);
        ASSERT_EQ(coef.size(), 24u);
        // The other bases hold different numbers for the same curve, so only the power
        // coefficients can be compared with c; the rest are checked through the curve made again.
        if (b == t::POLY_BASIS_POWER) {
            for (size_t i = 0; i < coef.size(); ++i) EXPECT_NEAR(coef[i], c[i], 1e-12) << i;
        }
        int again = 0;
        CRPWPC(&d, &k, &s, coef.data(), &b, &again, &ifail);
        ASSERT_EQ(ifail, 0) << b;
        for (double u : {0.0, 0.3, 1.0, 1.7, 2.0}) {
            std::vector<double> p = point(curve, u), q = point(again, u);
            for (int x = 0; x < 3; ++x) EXPECT_NEAR(p[size_t(x)], q[size_t(x)], 1e-12) << b << " t " << u;
        }
        DELENT(&again, &ifail);
        DELENT(&list, &ifail);
    }
}

TEST_F(EdspsPolynomial, CircleComesOutRationalAndStaysOnTheCircle) {
    const double centre[3] = {1, 2, 3}, axis[3] = {0, 0, 1}, radius = 2.5;
    int circle = 0, ifail = -1;
    CRCICU(centre, axis, &radius, &circle, &ifail);
    ASSERT_EQ(ifail, 0);
    int basis = t::POLY_BASIS_POWER, list = 0, d = 0, k = 0, s = 0;
    OUPWPC(&circle, &basis, &list, &d, &k, &s, &ifail);
    ASSERT_EQ(ifail, 0);
    // No polynomial traces a circle exactly, so the coefficients must carry a weight as fourth
    // component.
    EXPECT_EQ(d, 4);
    ASSERT_GE(s, 1);
    std::vector<double> coef = realsOf(list);
    int curve = 0;
    CRPWPC(&d, &k, &s, coef.data(), &basis, &curve, &ifail);
    ASSERT_EQ(ifail, 0);
    for (int i = 0; i <= 100; ++i) {
        // The segments take one unit of parameter each, so 0 to s runs over the whole curve,
        // whatever number of segments the kernel chose.
        std::vector<double> p = point(curve, s * i / 100.0);
        EXPECT_NEAR(std::hypot(p[0] - 1, p[1] - 2), radius, 1e-12);
        EXPECT_NEAR(p[2], 3.0, 1e-12);
    }
}

TEST_F(EdspsPolynomial, BadSegmentDataMakeNothing) {
    const int before = edsps_live_entity_count();
    std::vector<double> c = twoCubics();
    int dim = 3, order = 4, segs = 2, curve = 0, ifail = 0;
    struct Case {
        const char* what;
        int dim, order, segs, basis;
        double gap;
    } cases[] = {
        {"segments that do not meet", 3, 4, 2, t::POLY_BASIS_POWER, 1e-3},
        {"unknown basis", 3, 4, 2, 13650, 0.0},
        {"Hermite not cubic", 3, 3, 2, t::POLY_BASIS_HERMITE, 0.0},
        {"order below 2", 3, 1, 2, t::POLY_BASIS_POWER, 0.0},
        {"dimension 2", 2, 4, 2, t::POLY_BASIS_POWER, 0.0},
        {"no segment", 3, 4, 0, t::POLY_BASIS_POWER, 0.0},
    };
    for (const Case& k : cases) {
        std::vector<double> data = c;
        // Element 12 is x of segment 1's start: 1e-3 moves it from 2 to 2.001, away from the end
        // of segment 0. The other cases have gap 0 and fail by their sizes or basis.
        data[12] += k.gap;
        dim = k.dim, order = k.order, segs = k.segs;
        int basis = k.basis;
        curve = 0;
        CRPWPC(&dim, &order, &segs, data.data(), &basis, &curve, &ifail);
        EXPECT_EQ(ifail, t::FAULT_BAD_VALUE) << k.what;
        EXPECT_EQ(curve, 0) << k.what;
    }
    std::vector<double> nan = c;
    nan[5] = std::nan("");
    // The loop left the sizes of its last case, which has no segment; they must be valid again so
    // that the NaN is the only error.
    dim = 3, order = 4, segs = 2;
    int basis = t::POLY_BASIS_POWER;
    CRPWPC(&dim, &order, &segs, nan.data(), &basis, &curve, &ifail);
    EXPECT_EQ(ifail, t::FAULT_BAD_VALUE);
    EXPECT_EQ(edsps_live_entity_count(), before);
}

}  // namespace
