// A cylinder's parameters: u the angle about the axis from a fixed reference direction, in
// [0, 2 pi) from ENPAPS, v the distance along the axis; kept by sheets made on copies of it; an
// SP-curve's image of an arc across u = 0 runs on without a jump of a period.
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace edspstest;
namespace t = edsps;

namespace {

class EdspsCylinderParams : public RecordedSessionTest {};

constexpr double kPi = 3.14159265358979323846;

int cylinder(const double point[3], const double axis[3], double radius) {
    int c = 0, ifail = -1;
    CRCYSU(point, axis, &radius, &c, &ifail);
    EXPECT_EQ(ifail, 0);
    return c;
}

std::vector<double> at(int surface, double u, double v) {
    std::vector<double> out(3);
    int zero = 0, ifail = -1;
    ENPOPS(&surface, &u, &v, &zero, &zero, &zero, &zero, out.data(), &ifail);
    EXPECT_EQ(ifail, 0);
    return out;
}

std::vector<double> paramsOf(int surface, const std::vector<double>& p) {
    std::vector<double> uv(2);
    int ifail = -1;
    ENPAPS(&surface, p.data(), uv.data(), &ifail);
    EXPECT_EQ(ifail, 0);
    return uv;
}

double dot(const std::vector<double>& a, const std::vector<double>& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

std::vector<double> minus(const std::vector<double>& a, const double* b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

}  // namespace

TEST_F(EdspsCylinderParams, UIsTheAngleFromTheReferenceAndVRunsAlongTheAxis) {
    const double point[3] = {1, 2, 3}, axis[3] = {0, 0.6, 0.8}, r = 2.0;
    const int c = cylinder(point, axis, r);
    const std::vector<double> ax(axis, axis + 3);
    // u = 0, v = 0: the reference direction times r from the axis point, across the axis.
    const std::vector<double> ref = minus(at(c, 0, 0), point);
    EXPECT_NEAR(std::sqrt(dot(ref, ref)), r, 1e-12);
    EXPECT_NEAR(dot(ref, ax), 0.0, 1e-12);
    // u = pi / 2: turned right-handed about the axis; v: along the axis.
    const std::vector<double> quarter = minus(at(c, kPi / 2, 0), point);
    const std::vector<double> cross = {ax[1] * ref[2] - ax[2] * ref[1], ax[2] * ref[0] - ax[0] * ref[2],
                                       ax[0] * ref[1] - ax[1] * ref[0]};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(quarter[i], cross[i], 1e-12);
    const std::vector<double> up = minus(at(c, 0, 1.5), point);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(up[i], ref[i] + 1.5 * axis[i], 1e-12);
    // ENPAPS gives the angle in [0, 2 pi), also just below a full turn.
    for (double u : {0.0, 0.3, kPi, 2 * kPi - 0.01}) {
        SCOPED_TRACE(u);
        const std::vector<double> uv = paramsOf(c, at(c, u, -0.7));
        EXPECT_NEAR(uv[0], u, 1e-9);
        EXPECT_NEAR(uv[1], -0.7, 1e-9);
    }
}

TEST_F(EdspsCylinderParams, SheetOnACopyKeepsTheFrameAndSpcurvesRunAcrossUZero) {
    const double point[3] = {0, 0, 2}, axis[3] = {1, 0, 0}, r = 2.0;
    const int c = cylinder(point, axis, r);
    PK_UVBOX_t uvbox{{-0.5, 0.0, 0.5, 4.0}};  // across the reference line
    PK_ENTITY_t sheet = 0;
    ASSERT_EQ(PK_SURF_make_sheet_body(c, uvbox, &sheet), 0);
    const int surface = surfaceOf(faces(sheet)[0]);
    for (double u : {0.0, 1.0})
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(at(surface, u, 2)[i], at(c, u, 2)[i], 1e-12);

    // The arc at v = 1 from u = -0.4 to 0.4 (through the reference line) as an SP-curve.
    const std::vector<double> centre = {1, 0, 2};
    const std::vector<double> s = at(c, -0.4, 1), e = at(c, 0.4, 1);
    int circle = 0, ifail = -1;
    const double rad = r;
    CRCICU(centre.data(), axis, &rad, &circle, &ifail);
    ASSERT_EQ(ifail, 0);
    double t0 = 0, t1 = 0;
    ENPAPC(&circle, s.data(), &t0, &ifail);
    ENPAPC(&circle, e.data(), &t1, &ifail);
    if (t1 < t0) t1 += 2 * kPi;  // both turn right-handed about +x
    int trimmed = 0;
    CRTRCU(&circle, &t0, &t1, &trimmed, &ifail);
    ASSERT_EQ(ifail, 0);
    double tol = 1e-6;
    int zero = 0, one = 1, n = 0, list = 0;
    CRSPTC(&c, &trimmed, &tol, &zero, &one, &n, &list, &ifail);
    ASSERT_EQ(ifail, 0);
    const int sp = listItems(list)[0];
    int ctrl = 0, dim = 0, order = 0, count = 0, knots = 0, periodic = 0;
    OUSPCU(&sp, &ctrl, &dim, &order, &count, &knots, &periodic, &ifail);
    ASSERT_EQ(ifail, 0);
    const std::vector<double> values = realsOf(ctrl);
    double lo = 1e9, hi = -1e9;
    for (int i = 0; i < count; ++i) {
        const double w = dim == 3 ? values[size_t(i * dim + 2)] : 1.0;
        const double u = values[size_t(i * dim)] / w;
        if (i > 0) EXPECT_LT(std::fabs(u - values[size_t((i - 1) * dim)] / (dim == 3 ? values[size_t((i - 1) * dim + 2)] : 1.0)), 1.0);
        lo = std::fmin(lo, u);
        hi = std::fmax(hi, u);
    }
    EXPECT_NEAR(hi - lo, 0.8, 1e-6);  // one run of 0.8 radians, no period in between
}
