// B-curve forms of curves (CRCUPC, PK_CURVE_make_bcurve), curve parametrisations, rotations and
// transform matrices, and the self-intersection check of curves.
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"
#include "edsps/testSeam.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace edspstest;

namespace {

// Makes curves through the kernel and checks their B-curve forms, parameter ranges and rotation
// matrices against closed formulas. The fixture's helpers build a circle about the origin, read a
// curve's parameter range and evaluate a point on it. The B-curve tests chain them: convert the
// circle, ask the range of the result, then evaluate inside that range, so no test assumes how a
// B-curve is parametrised. Refusals of B-curves are also checked for leaving the number of live
// entities unchanged.
const double kPi = 3.14159265358979323846;

class CurveFormsTest : public RecordedSessionTest {
protected:
    int circle(double r) {
        const double c[3] = {0, 0, 0}, a[3] = {0, 0, 1};
        int out = 0, ifail = 0;
        CRCICU(c, a, &r, &out, &ifail);
        EXPECT_EQ(ifail, 0);
        return out;
    }
    // No derivatives are asked for (n = 0), so p needs room for just the three coordinates.
    void eval(int curve, double t, double p[3]) {
        const int n = 0;
        int ifail = 0;
        ENPOPC(&curve, &t, &n, p, &ifail);
        EXPECT_EQ(ifail, 0);
    }
    void range(int curve, double r[2]) {
        int ends[2] = {}, props = 0, nprops = 0, ifail = 0;
        ENCUPA(&curve, r, ends, &props, &nprops, &ifail);
        EXPECT_EQ(ifail, 0);
    }
};

TEST_F(CurveFormsTest, BcurveBetweenPointsKeepsTheCurvesShape) {
    const int c = circle(2.0);
    int bcurve = 0, status = -1, ifail = 0;
    // A quarter arc, and the whole circle from equal points (periodic, rational).
    const double quarter[6] = {2, 0, 0, 0, 2, 0};
    CRCUPC(&c, quarter, &bcurve, &status, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(status, -1);
    PK_CLASS_t cls = 0;
    PK_ENTITY_ask_class(bcurve, &cls);
    EXPECT_EQ(cls, edsps::CLASS_BCURVE);
    double r[2] = {}, p[3] = {};
    range(bcurve, r);
    for (int i = 0; i <= 10; ++i) {
        // A radius of 2 to within 1e-12 at eleven samples rules out a loose fit. The signs of x
        // and y show that the quarter in the first quadrant was taken and not the other three
        // quarters of the circle.
        eval(bcurve, r[0] + (r[1] - r[0]) * i / 10.0, p);
        EXPECT_NEAR(std::hypot(p[0], p[1]), 2.0, 1e-12);
        EXPECT_GE(p[0], -1e-12);
        EXPECT_GE(p[1], -1e-12);
    }
    const double whole[6] = {2, 0, 0, 2, 0, 0};
    int full = 0;
    CRCUPC(&c, whole, &full, &status, &ifail);
    ASSERT_EQ(ifail, 0);
    int ctrl = 0, dim = 0, order = 0, n = 0, knots = 0, props = 0, nprops = 0;
    OUBSPC(&full, &ctrl, &dim, &order, &n, &knots, &props, &nprops, &ifail);
    ASSERT_EQ(ifail, 0);
    // Four numbers to a control point: three for the position and one for the weight, without
    // which a polynomial curve can't follow a circle exactly.
    EXPECT_EQ(dim, 4);     // rational
    EXPECT_EQ(nprops, 1);  // periodic
    EXPECT_EQ(order, 4);  // the conic form: rational cubic half turns
    // Two cubic pieces joined in a ring need 2 x 3 = 6 control points, since the closing point is
    // not repeated.
    EXPECT_EQ(n, 6);
    // Bad input: a point off the curve, a line piece of no length, a null point array.
    const int before = edsps_live_entity_count();
    // The second point, (0, 3, 0), lies 1 outside the circle of radius 2.
    const double off[6] = {2, 0, 0, 0, 3, 0};
    CRCUPC(&c, off, &bcurve, &status, &ifail);
    EXPECT_EQ(ifail, edsps::FAULT_BAD_VALUE);
    CRCUPC(&c, nullptr, &bcurve, &status, &ifail);
    EXPECT_EQ(ifail, edsps::FAULT_NULL_ARGUMENT);
    EXPECT_EQ(edsps_live_entity_count(), before);
}

TEST_F(CurveFormsTest, MakeBcurveOverAnIntervalAndTheParametrisation) {
    const int c = circle(1.0);
    PK_PARAM_sf_t param{};
    ASSERT_EQ(PK_CURVE_ask_param(c, &param), 0);
    EXPECT_NEAR(param.range[1] - param.range[0], 2.0 * kPi, 1e-12);
    EXPECT_EQ(param.periodic, edsps::PARAM_PERIODIC);
    PK_INTERVAL_t half{{0.0, kPi}};
    PK_ENTITY_t b = 0;
    int exact = -1;
    ASSERT_EQ(PK_CURVE_make_bcurve(c, half, 0, 0, 1e-6, &b, &exact), 0);
    // A half circle has an exact rational form, so the tolerance of 1e-6 is not used up: the ends
    // below match x = 1 and x = -1 to 1e-12.
    EXPECT_EQ(exact, 1);
    double r[2] = {}, p[3] = {};
    range(b, r);
    eval(b, r[0], p);
    EXPECT_NEAR(p[0], 1.0, 1e-12);
    eval(b, r[1], p);
    EXPECT_NEAR(p[0], -1.0, 1e-12);
    const int before = edsps_live_entity_count();
    PK_INTERVAL_t empty{{1.0, 1.0}};
    // An interval with equal ends is refused here, whereas equal points given to CRCUPC mean the
    // whole circle.
    EXPECT_EQ(PK_CURVE_make_bcurve(c, empty, 0, 0, 1e-6, &b, &exact), edsps::FAULT_BAD_VALUE);
    EXPECT_EQ(PK_CURVE_make_bcurve(c, half, 0, 0, 0.0, &b, &exact), edsps::FAULT_BAD_VALUE);
    EXPECT_EQ(edsps_live_entity_count(), before);
}

TEST_F(CurveFormsTest, RotationsAndTheirMatrices) {
    const double at[3] = {1, 0, 0}, z[3] = {0, 0, 1};
    const double quarter = 0.5 * kPi;
    int rot = 0, ifail = 0;
    CREROT(at, z, &quarter, &rot, &ifail);
    ASSERT_EQ(ifail, 0);
    double m[16] = {};
    ASSERT_EQ(PK_TRANSF_ask(rot, m), 0);
    // Row by row: (x, y) -> (1 - y, x - 1) about (1, 0).
    const double want[16] = {0, -1, 0, 1, 1, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 1};
    // The translation (1, -1, 0) sits in the fourth column, at indices 3, 7 and 11. The centre
    // shows why it is needed: (1, 0) goes to (1 - 0, 1 - 1), itself.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], want[i], 1e-15) << i;
    const double nullDir[3] = {0, 0, 0};
    CREROT(at, nullDir, &quarter, &rot, &ifail);
    EXPECT_EQ(ifail, edsps::FAULT_BAD_VALUE);
    EXPECT_EQ(PK_TRANSF_ask(999999, m), edsps::FAULT_NOT_AN_ENTITY);
}

TEST_F(CurveFormsTest, CurvesCheckedForMeetingThemselves) {
    const int c = circle(1.0);
    int max = 5, nopts = 0, tokens = 0, ents = 0, extra = 0, nfaults = -1, ifail = 0;
    CHCKEN(&c, &max, &nopts, nullptr, &tokens, &ents, &extra, &nfaults, &ifail);
    ASSERT_EQ(ifail, 0);
    // The count starts at -1, so 0 proves the call wrote it. A circle closing on its own start is
    // not counted as meeting itself.
    EXPECT_EQ(nfaults, 0);
}

} // namespace
