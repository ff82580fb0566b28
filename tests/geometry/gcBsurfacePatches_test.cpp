// B-surfaces from grids of bicubic patches: the stitched surface evaluates as the patches do,
// knots join per patch, shared boundaries meet at their mean, closed grids turn periodic, nearly
// collapsed boundaries become poles, and every refusal leaves its IGES code and no entity.
#include "geometry/gcBsurface.h"
#include "brep/gcBody.h"
#include "tests/geometry/geomTestSupport.h"
#include "edsps/testSeam.h"
#include "edsps/tokens.h"
#include <cmath>
#include <vector>

using namespace zep::fixtures;

namespace {

class BsurfacePatchesTest : public KernelSessionTest {
protected:
    void TearDown() override {
        for (gcSurface_w* s : made) s->destroy();
        KernelSessionTest::TearDown();
    }
    gcBsurface_w* keep(gcBsurface_w* s) {
        if (s) made.push_back(s);
        return s;
    }
    std::vector<gcSurface_w*> made;
};

mgPoint_c at(const gcSurface_w* s, double u, double v) {
    mgPoint_c p;
    EXPECT_EQ(s->evaluate(u, v, 0, 0, 0, &p, nullptr, nullptr), 1);
    return p;
}

double bernstein(int i, double t) {
    static const double c[4] = {1, 3, 3, 1};
    return c[i] * std::pow(t, i) * std::pow(1 - t, 3 - i);
}

// A wavy (3 nu + 1) x (3 nv + 1) Bezier net cut into Bezier patches (u fastest, 48 reals each).
struct Grid {
    int nu, nv;
    std::vector<double> global, coefficients;
    Grid(int uPatches, int vPatches, double (*z)(int, int)) : nu(uPatches), nv(vPatches) {
        const int cu = 3 * nu + 1, cv = 3 * nv + 1;
        for (int j = 0; j < cv; ++j)
            for (int i = 0; i < cu; ++i) global.insert(global.end(), {double(i), double(j) * 1.5, z(i, j)});
        for (int h = 0; h < nv; ++h)
            for (int p = 0; p < nu; ++p)
                for (int b = 0; b < 4; ++b)
                    for (int a = 0; a < 4; ++a) {
                        const double* q = &global[size_t(((3 * h + b) * cu + 3 * p + a) * 3)];
                        coefficients.insert(coefficients.end(), q, q + 3);
                    }
    }
    // Patch (p, h) at local (s, t) by the Bernstein sum.
    mgPoint_c patchPoint(int p, int h, double s, double t) const {
        double out[3] = {0, 0, 0};
        const double* c = &coefficients[size_t((h * nu + p) * 48)];
        for (int b = 0; b < 4; ++b)
            for (int a = 0; a < 4; ++a)
                for (int x = 0; x < 3; ++x) out[x] += bernstein(a, s) * bernstein(b, t) * c[(b * 4 + a) * 3 + x];
        return mgPoint_c(out[0], out[1], out[2]);
    }
    gcBsurface_w* make(double scale = 1.0, double* transform = nullptr) {
        return gc_wrap<gcBsurface_w>(0)->makeBsurfFromPsurf(3, 4, 4, nu, nv, coefficients.data(),
                                                            edsps::POLY_BASIS_BEZIER, transform, scale);
    }
};

double wave(int i, int j) { return std::sin(0.7 * i) + 0.3 * j * j - 0.1 * i * j; }

TEST_F(BsurfacePatchesTest, StitchedSurfaceEvaluatesAsItsPatches) {
    Grid g(3, 2, wave);
    gcBsurface_w* s = keep(g.make());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(gcBody_w::getIgesErrorCode(0), 129);
    EXPECT_EQ(gcBody_w::getIgesErrorCount(), 1);
    int orders[2], counts[2], periodic[2];
    ASSERT_EQ(s->getBSurfaceInfo(orders, counts, nullptr, periodic, nullptr), 1);
    EXPECT_EQ(counts[0], 10);
    EXPECT_EQ(counts[1], 7);
    EXPECT_EQ(periodic[0] + periodic[1], 0);
    for (int h = 0; h < 2; ++h)
        for (int p = 0; p < 3; ++p)
            for (double st : {0.0, 0.3, 0.85, 1.0})
                EXPECT_TRUE(geomtest::near(at(s, p + st, h + 1 - st), g.patchPoint(p, h, st, 1 - st), 1e-9));
}

TEST_F(BsurfacePatchesTest, PowerBasisPatchEvaluatesAsItsPolynomial) {
    // x = u, y = v, z a full bicubic: a_mn (point n * 4 + m) multiplies u^m v^n.
    std::vector<double> c(48, 0.0);
    c[3 * 1 + 0] = 2.0;          // x = 2u
    c[3 * 4 + 1] = 3.0;          // y = 3v
    for (int n = 0; n < 4; ++n)
        for (int m = 0; m < 4; ++m) c[size_t(3 * (n * 4 + m) + 2)] = 0.1 * (m + 1) - 0.05 * n * m + 0.02 * n;
    const std::vector<double> given = c;
    gcBsurface_w* s = keep(gc_wrap<gcBsurface_w>(0)->makeBsurfFromPsurf(3, 4, 4, 1, 1, c.data(),
                                                                        edsps::POLY_BASIS_POWER, nullptr, 1.0));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(c, given);  // unit scale 1 leaves the coefficients
    for (double u : {0.0, 0.4, 1.0})
        for (double v : {0.0, 0.7, 1.0}) {
            double z = 0.0;
            for (int n = 0; n < 4; ++n)
                for (int m = 0; m < 4; ++m) z += given[size_t(3 * (n * 4 + m) + 2)] * std::pow(u, m) * std::pow(v, n);
            EXPECT_TRUE(geomtest::near(at(s, u, v), mgPoint_c(2 * u, 3 * v, z), 1e-9));
        }
}

TEST_F(BsurfacePatchesTest, KnotsJoinPerPatch) {
    struct Case {
        int patches;
        std::vector<double> expected;
    };
    for (const Case& c : std::vector<Case>{{1, {0, 0, 0, 0, 1, 1, 1, 1}},
                                           {2, {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2}},
                                           {3, {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3}}}) {
        std::vector<double> patchKnots;
        for (int p = 0; p < c.patches; ++p) patchKnots.insert(patchKnots.end(), {0, 0, 0, 0, 1, 1, 1, 1});
        std::vector<double> out(patchKnots.size(), -1.0);
        int n = 0;
        gc_joinPatchKnots(4, c.patches, 8, patchKnots.data(), &n, out.data());
        out.resize(size_t(n));
        EXPECT_EQ(out, c.expected) << c.patches << " patches";
        EXPECT_EQ(patchKnots.back(), double(c.patches));  // shifted in place
    }
}

TEST_F(BsurfacePatchesTest, SharedBoundaryMeetsAtTheMean) {
    Grid g(2, 1, wave);
    // Patch 1's first column moved by 1e-3 in z.
    for (int b = 0; b < 4; ++b) g.coefficients[size_t(48 + (b * 4) * 3 + 2)] += 1e-3;
    gcBsurface_w* s = keep(g.make());
    ASSERT_NE(s, nullptr);
    std::vector<double> pts(7 * 4 * 3), uk(11), vk(8);
    ASSERT_EQ(s->getBSurfaceData(28, pts.data(), 11, uk.data(), 8, vk.data(), 0, nullptr), 1);
    EXPECT_EQ(uk, (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2}));
    for (int b = 0; b < 4; ++b)
        EXPECT_NEAR(pts[size_t((b * 7 + 3) * 3 + 2)], g.global[size_t((b * 7 + 3) * 3 + 2)] + 0.5e-3, 1e-12);
}

TEST_F(BsurfacePatchesTest, ClosedGridTurnsPeriodicAndCollapsedRowBecomesAPole) {
    // A tube: 4 patches round (the last column the first again), 1 patch along; the first row
    // is squeezed to within 1e-6 of the axis point.
    Grid g(4, 1, wave);
    const int cu = 13;
    std::vector<double>& net = g.global;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < cu; ++i) {
            const double a = 2 * geomtest::kPi * (i % 12) / 12.0, r = j == 0 ? 1e-6 : 5.0 + j;
            double* q = &net[size_t((j * cu + i) * 3)];
            q[0] = r * std::cos(a);
            q[1] = r * std::sin(a);
            q[2] = 2.0 * j;
        }
    Grid tube = g;
    tube.coefficients.clear();
    for (int p = 0; p < 4; ++p)
        for (int b = 0; b < 4; ++b)
            for (int a = 0; a < 4; ++a) {
                const double* q = &net[size_t((b * cu + 3 * p + a) * 3)];
                tube.coefficients.insert(tube.coefficients.end(), q, q + 3);
            }
    gcBsurface_w* s = keep(tube.make());
    ASSERT_NE(s, nullptr);
    int counts[2], periodic[2];
    ASSERT_EQ(s->getBSurfaceInfo(nullptr, counts, nullptr, periodic, nullptr), 1);
    EXPECT_EQ(periodic[0], 1);
    EXPECT_EQ(periodic[1], 0);
    EXPECT_EQ(counts[0], 12);
    std::vector<double> pts(12 * 4 * 3), uk(13), vk(8);
    ASSERT_EQ(s->getBSurfaceData(48, pts.data(), 13, uk.data(), 8, vk.data(), 0, nullptr), 1);
    for (int i = 1; i < 12; ++i)  // the first row is one exact pole
        for (int x = 0; x < 3; ++x) EXPECT_EQ(pts[size_t(3 * i + x)], pts[size_t(x)]);
    EXPECT_TRUE(geomtest::near(mgPoint_c(&pts[0]), mgPoint_c(0, 0, 0), 1e-6));
    for (double u : {0.5, 2.2, 3.7})
        EXPECT_TRUE(geomtest::near(at(s, u, 0.6), tube.patchPoint(int(u), 0, u - int(u), 0.6), 1e-5));
    // A spread above 1e-5 is left alone.
    std::vector<double> row{0, 0, 0, 2e-5, 0, 0};
    EXPECT_EQ(gc_snapNearPoleBoundary(row.data(), 0, 3, 2), 0);
    EXPECT_EQ(row[3], 2e-5);
}

TEST_F(BsurfacePatchesTest, UnitScaleAndTransform) {
    Grid g(1, 1, wave);
    const std::vector<double> given = g.coefficients;
    // Rotate a quarter turn about z, then move by (1, 2, 3) before scaling.
    double xf[12] = {0, -1, 0, 1, 1, 0, 0, 2, 0, 0, 1, 3};
    gcBsurface_w* s = keep(g.make(25.4, xf));
    ASSERT_NE(s, nullptr);
    EXPECT_DOUBLE_EQ(g.coefficients[4], given[4] * 25.4);
    EXPECT_EQ(xf[3], 1.0);  // the caller's transform is not changed
    for (double uv : {0.2, 0.9}) {
        const mgPoint_c p = g.patchPoint(0, 0, uv, 1 - uv);  // already scaled
        EXPECT_TRUE(geomtest::near(at(s, uv, 1 - uv), mgPoint_c(-p.y + 25.4, p.x + 50.8, p.z + 76.2), 1e-9));
    }
}

TEST_F(BsurfacePatchesTest, RefusalsRecordTheirCodeAndLeaveNoEntity) {
    Grid g(2, 1, wave);
    const int before = edsps_live_entity_count();
    EXPECT_EQ(gc_wrap<gcBsurface_w>(0)->makeBsurfFromPsurf(3, 3, 4, 2, 1, g.coefficients.data(),
                                                           edsps::POLY_BASIS_BEZIER, nullptr, 1.0),
              nullptr);
    EXPECT_EQ(gcBody_w::getIgesErrorCode(0), 129);

    // Rational patches are made by the kernel but cannot be read back as plain points.
    std::vector<double> rational;
    for (size_t k = 0; k < 48; k += 3) {
        const double w = k == 15 ? 2.0 : 1.0;  // one inner point weighted
        rational.insert(rational.end(), {g.coefficients[k] * w, g.coefficients[k + 1] * w, g.coefficients[k + 2] * w, w});
    }
    gcBody_w::setIgesErrorCode(0, 0);
    EXPECT_EQ(gc_wrap<gcBsurface_w>(0)->makeBsurfFromPsurf(4, 4, 4, 1, 1, rational.data(), edsps::POLY_BASIS_BEZIER,
                                                           nullptr, 1.0),
              nullptr);
    EXPECT_EQ(gcBody_w::getIgesErrorCode(0), 129);

    Grid bad = g;
    bad.coefficients[50] = std::nan("");  // the second patch is refused by the kernel
    EXPECT_EQ(bad.make(), nullptr);
    EXPECT_EQ(gcBody_w::getIgesErrorCode(0), edsps::FAULT_BAD_VALUE);
    EXPECT_EQ(gcBody_w::getIgesErrorCount(), 1);

    Grid flat(1, 1, wave);  // every column collapsed to one point
    for (size_t k = 0; k < flat.coefficients.size(); k += 3)
        flat.coefficients[k + 1] = 0.0, flat.coefficients[k + 2] = flat.coefficients[k] * 0.0;
    for (size_t k = 0; k < flat.coefficients.size(); k += 3) flat.coefficients[k] = double((k / 3) % 4);
    EXPECT_EQ(flat.make(), nullptr);
    EXPECT_EQ(gcBody_w::getIgesErrorCode(0), -50);

    EXPECT_EQ(gc_wrap<gcBsurface_w>(0)->makeBsurfFromPsurf(3, 4, 4, 0, 1, nullptr, edsps::POLY_BASIS_BEZIER, nullptr,
                                                           25.4),
              nullptr);
    EXPECT_EQ(edsps_live_entity_count(), before);
}

} // namespace
