// Piecewise-polynomial surfaces: the B-surface CRPWPS makes evaluates as its patches in every
// basis, rational patches included, over one unit box a patch, and bad patch data leave nothing.
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace edspstest;
namespace t = edsps;

namespace {

class EdspsPolySurface : public RecordedSessionTest {};

// Evaluates without derivatives, so the three values in out suffice.
std::vector<double> point(int surface, double u, double v) {
    std::vector<double> out(3, 0.0);
    int zero = 0, ifail = -1;
    ENPOPS(&surface, &u, &v, &zero, &zero, &zero, &zero, out.data(), &ifail);
    EXPECT_EQ(ifail, 0);
    return out;
}

double bernstein(int i, double t) {
    // Binomials of the cubic, so i must lie in 0 to 3. At t = 0 the first function is exactly 1,
    // because pow(0, 0) is 1.
    static const double c[4] = {1, 3, 3, 1};
    return c[i] * std::pow(t, i) * std::pow(1 - t, 3 - i);
}

// Returns 0 when the kernel makes no surface, and leaves the fault in ifail for the caller. CRPWPS
// gets a bare pointer with no length, so c must hold dim * ku * kv * su * sv numbers: 4 * 4 * 4 *
// 2 * 1 = 128 for the rational pair.
int make(int dim, int ku, int kv, int su, int sv, const std::vector<double>& c, int basis, int* ifail) {
    int surface = 0;
    CRPWPS(&dim, &ku, &kv, &su, &sv, c.data(), &basis, &surface, ifail);
    return surface;
}

// Two rational Bezier patches side by side sharing their middle column; weights 1 at the
// corners, 2 inside.
std::vector<double> rationalPair() {
    std::vector<double> c;
    for (int p = 0; p < 2; ++p)
        for (int b = 0; b < 4; ++b)
            for (int a = 0; a < 4; ++a) {
                const double w = (a == 0 || a == 3 || b == 0 || b == 3) ? 1.0 : 2.0;
                // x runs on across the patches: p = 0, a = 3 and p = 1, a = 0 both give x = 3 and
                // weight 1, so the join matches exactly.
                const double x = 3 * p + a, y = b, z = std::sin(x) * std::cos(0.5 * y);
                // Coordinates are stored multiplied by their weight, which is why the test divides
                // by the blended weight.
                c.insert(c.end(), {x * w, y * w, z * w, w});
            }
    return c;
}

TEST_F(EdspsPolySurface, PatchesEvaluateAsGiven) {
    const std::vector<double> c = rationalPair();
    int ifail = -1;
    const int s = make(4, 4, 4, 2, 1, c, t::POLY_BASIS_BEZIER, &ifail);
    ASSERT_EQ(ifail, 0);
    for (int p = 0; p < 2; ++p)
        for (double su : {0.0, 0.3, 1.0})
            for (double sv : {0.0, 0.55, 1.0}) {
                double num[3] = {0, 0, 0}, den = 0.0;
                for (int b = 0; b < 4; ++b)
                    for (int a = 0; a < 4; ++a) {
                        // Patch, then v row, then u column, four numbers a point: p = 1, b = 2, a
                        // = 1 starts at (16 + 8 + 1) * 4 = 100.
                        const double* q = &c[size_t((p * 16 + b * 4 + a) * 4)];
                        const double f = bernstein(a, su) * bernstein(b, sv);
                        for (int x = 0; x < 3; ++x) num[x] += f * q[x];
                        den += f * q[3];
                    }
                // Patch p covers u from p to p + 1. So su = 1 on patch 0 and su = 0 on patch 1 are
                // the same u = 1, tested against the data of either side.
                const std::vector<double> got = point(s, p + su, sv);
                for (int x = 0; x < 3; ++x) EXPECT_NEAR(got[size_t(x)], num[x] / den, 1e-12);
            }

    // One bicubic in the power basis and the same in the Taylor basis (a_mn m! n!).
    std::vector<double> power(48), taylor(48);
    const double fact[4] = {1, 1, 2, 6};
    for (int n = 0; n < 4; ++n)
        for (int m = 0; m < 4; ++m)
            for (int x = 0; x < 3; ++x) {
                // The terms u in x and v in y get the coefficient 1, the rest a formula. For x =
                // 0, m = 2, n = 3 it gives -0.1 + 0.18 = 0.08, and the Taylor entry is 0.08 * 2 *
                // 6 = 0.96.
                const double a = (x == 0 && m == 1 && n == 0) ? 1.0 : (x == 1 && m == 0 && n == 1) ? 1.0
                                                                     : 0.1 * (x + 1) * (m - n) + 0.03 * m * n;
                power[size_t((n * 4 + m) * 3 + x)] = a;
                taylor[size_t((n * 4 + m) * 3 + x)] = a * fact[m] * fact[n];
            }
    const int ps = make(3, 4, 4, 1, 1, power, t::POLY_BASIS_POWER, &ifail);
    ASSERT_EQ(ifail, 0);
    const int ts = make(3, 4, 4, 1, 1, taylor, t::POLY_BASIS_TAYLOR, &ifail);
    ASSERT_EQ(ifail, 0);
    for (double u : {0.0, 0.35, 1.0})
        for (double v : {0.0, 0.8, 1.0}) {
            const std::vector<double> got = point(ps, u, v), other = point(ts, u, v);
            for (int x = 0; x < 3; ++x) {
                double want = 0.0;
                for (int n = 0; n < 4; ++n)
                    for (int m = 0; m < 4; ++m) want += power[size_t((n * 4 + m) * 3 + x)] * std::pow(u, m) * std::pow(v, n);
                EXPECT_NEAR(got[size_t(x)], want, 1e-12);
                EXPECT_NEAR(other[size_t(x)], want, 1e-12);
            }
        }
}

TEST_F(EdspsPolySurface, BadPatchDataMakeNothing) {
    const int before = edsps_live_entity_count();
    const std::vector<double> c = rationalPair();
    // at and value overwrite one number of the good data: 64 + 2 is z of the second patch's first
    // control point, which then leaves the shared column, and 3 is the first weight. With at = 0
    // the data stay as they are, and the sizes or the basis are the error.
    struct Case {
        const char* what;
        int dim, ku, kv, su, basis, at;
        double value;
    } cases[] = {
        {"patches that do not meet", 4, 4, 4, 2, t::POLY_BASIS_BEZIER, 64 + 2, 1.0},
        {"a weight not positive", 4, 4, 4, 2, t::POLY_BASIS_BEZIER, 3, 0.0},
        {"a coefficient not finite", 4, 4, 4, 2, t::POLY_BASIS_BEZIER, 9, std::nan("")},
        {"unknown basis", 4, 4, 4, 2, 13650, 0, 0.0},
        {"Hermite not bicubic", 4, 4, 2, 1, t::POLY_BASIS_HERMITE, 0, 0.0},
        {"order below 2", 4, 1, 4, 1, t::POLY_BASIS_BEZIER, 0, 0.0},
        {"dimension 2", 2, 4, 4, 1, t::POLY_BASIS_BEZIER, 0, 0.0},
        {"no patch", 4, 4, 4, 0, t::POLY_BASIS_BEZIER, 0, 0.0},
    };
    for (const Case& k : cases) {
        std::vector<double> data = c;
        data[size_t(k.at)] = k.at == 0 ? data[0] : k.value;
        int ifail = 0;
        EXPECT_EQ(make(k.dim, k.ku, k.kv, k.su, 1, data, k.basis, &ifail), 0) << k.what;
        EXPECT_EQ(ifail, t::FAULT_BAD_VALUE) << k.what;
    }
    int dim = 3, four = 4, one = 1, basis = t::POLY_BASIS_BEZIER, surface = 0, ifail = 0;
    // Called directly, as make takes its pointer from a vector.
    CRPWPS(&dim, &four, &four, &one, &one, nullptr, &basis, &surface, &ifail);
    EXPECT_EQ(ifail, t::FAULT_NULL_ARGUMENT);
    EXPECT_EQ(edsps_live_entity_count(), before);
}

}  // namespace
