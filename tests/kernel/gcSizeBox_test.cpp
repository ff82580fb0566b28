// The two fuzzed call sequences replayed through the system's kernel bracket: a sheet circle of
// absurd radius, then mass properties on it; a general stretch with shear of a spun body, then
// mass properties. The first is refused with the out-of-range fault and makes nothing; the
// second is measured; the session models on after both.
#include "tests/support/bodyFixtures.h"
#include "edsps/tokens.h"

#include <cmath>

namespace {

double amountOf(int body, int* fault) {
    int opts[2] = {edsps::MASS_AMOUNT, edsps::MASS_NO_PERIPHERY}, nopts = 2, amount = 0, ifail = -1;
    double accuracy = 0.995, v = 0.0;
    gc_kernelCall([&] { MASSPR(&body, &nopts, opts, &accuracy, nullptr, &amount, nullptr, nullptr, nullptr, &ifail); });
    *fault = ifail;
    if (ifail == 0) {
        int one = 1;
        gc_kernelCall([&] { GTRLLI(&amount, &one, &one, &v, &ifail); });
    }
    return v;
}

} // namespace

class SizeBoxReplayTest : public zep::fixtures::KernelSessionTest {};

TEST_F(SizeBoxReplayTest, AbsurdSizesAreRefusedAndGeneralStretchesMeasured) {
    const PK_AXIS2_sf_t basis = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    for (double radius : {1e180, 1e100, 1e6}) {
        PK_ENTITY_t body = 0;
        EXPECT_EQ(gc_kernelCall([&] { return PK_BODY_create_sheet_circle(radius, &basis, &body); }),
                  edsps::FAULT_BAD_VALUE)
            << radius;
        EXPECT_EQ(body, 0);
        int fault = 0;
        amountOf(body, &fault);
        EXPECT_EQ(fault, edsps::FAULT_NOT_AN_ENTITY) << "nothing to measure";
    }

    // A ring turned about z (a torus), stretched by diag(2, 1, 3) with a shear of 0.5.
    PK_AXIS2_sf_t ring = {{3, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    PK_ENTITY_t torus = 0;
    ASSERT_EQ(gc_kernelCall([&] { return PK_BODY_create_sheet_circle(1.0, &ring, &torus); }), 0);
    double p[3] = {0, 0, 0}, d[3] = {0, 0, 1}, angle = 2 * M_PI;
    int lat = 0, src = 0, n = 0, state = 0, ifail = 0;
    gc_kernelCall([&] { SWIENT(&torus, p, d, &angle, &lat, &src, &n, &state, &ifail); });
    ASSERT_EQ(ifail, 0);
    ASSERT_EQ(state, edsps::SWEEP_OK);
    const double stretch[16] = {2, 0.5, 0, 0, 0, 1, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1};
    PK_ENTITY_t t = 0;
    ASSERT_EQ(gc_kernelCall([&] { return PK_TRANSF_create(stretch, &t); }), 0);
    ASSERT_EQ(gc_kernelCall([&] { return PK_BODY_transform(torus, t, 1e-6); }), 0);
    int fault = -1;
    const double volume = amountOf(torus, &fault);
    ASSERT_EQ(fault, 0);
    EXPECT_NEAR(volume / (6.0 * 2 * M_PI * M_PI * 3.0), 1.0, 1e-6);

    int block = zep::fixtures::block(2, 2, 2);
    ASSERT_NE(block, 0);
    EXPECT_NEAR(amountOf(block, &fault), 8.0, 1e-9);
}
