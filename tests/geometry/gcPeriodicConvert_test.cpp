// Periodic B-spline data made clamped: the clamped curve and surface evaluate as the periodic
// ones did, the counts follow the seam rule, 2D data pass through promotion and back, and no
// kernel entity stays behind.
#include "geometry/gcBcurve.h"
#include "geometry/gcBsurface.h"
#include "geometry/gcPeriodicConvert.h"
#include "tests/geometry/geomTestSupport.h"
#include "edsps/testSeam.h"
#include <cmath>
#include <vector>

using namespace zep::fixtures;

namespace {

class PeriodicConvertTest : public KernelSessionTest {};

// A periodic cubic over the six corners of a wavy hexagon, knots 0 .. 6.
std::vector<double> hexagon(int dim) {
    std::vector<double> pts;
    for (int i = 0; i < 6; ++i) {
        const double a = i * geomtest::kPi / 3.0;
        pts.push_back(10.0 * std::cos(a));
        pts.push_back(7.0 * std::sin(a));
        if (dim == 3) pts.push_back(i % 2 ? 1.5 : -0.5);
    }
    return pts;
}
std::vector<double> unitKnots(int n) {
    std::vector<double> k;
    for (int i = 0; i <= n; ++i) k.push_back(double(i));
    return k;
}

mgPoint_c at(gcCurve_w* c, double t) {
    mgPoint_c p;
    EXPECT_EQ(c->getParamPnt(t, &p, nullptr, nullptr, nullptr), 1);
    return p;
}

TEST_F(PeriodicConvertTest, ClampedCurveEvaluatesAsThePeriodicOne) {
    const int before = edsps_live_entity_count();
    std::vector<double> pts = hexagon(3), knots = unitKnots(6);
    int dim = 3, nKnots = 0, nCtrl = 0;
    double *outKnots = nullptr, *outPts = nullptr;
    convertToNonPeriodic(0, &dim, 4, 6, knots.data(), pts.data(), &nKnots, &nCtrl, &outKnots, &outPts);
    ASSERT_NE(outPts, nullptr);
    EXPECT_EQ(edsps_live_entity_count(), before);  // the temporary curve is gone
    // The seam inserted twice (8 points), then one period from control point 0 round to it
    // again: 9 points and both ends of full multiplicity.
    EXPECT_EQ(dim, 3);
    EXPECT_EQ(nCtrl, 9);
    EXPECT_EQ(nKnots, 13);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(outKnots[i], 0.0);
    for (int i = 9; i < 13; ++i) EXPECT_EQ(outKnots[i], 6.0);
    for (int x = 0; x < 3; ++x) EXPECT_EQ(outPts[24 + x], outPts[x]);

    gcBcurve_w* periodic = gcBcurve_w::make(3, 4, 6, 1, knots.data(), pts.data());
    gcBcurve_w* clamped = gcBcurve_w::make(3, 4, nCtrl, 0, outKnots, outPts);
    ASSERT_NE(periodic, nullptr);
    ASSERT_NE(clamped, nullptr);
    for (int i = 0; i <= 100; ++i) {
        const double t = 6.0 * i / 100.0;
        EXPECT_TRUE(geomtest::near(at(periodic, t), at(clamped, t), 1e-12)) << t;
    }
    // The same data in two dimensions give the same curve in the plane.
    std::vector<double> flat = hexagon(2);
    int dim2 = 2, nKnots2 = 0, nCtrl2 = 0;
    double *knots2 = nullptr, *pts2 = nullptr;
    convertToNonPeriodic(1, &dim2, 4, 6, knots.data(), flat.data(), &nKnots2, &nCtrl2, &knots2, &pts2);
    ASSERT_NE(pts2, nullptr);
    EXPECT_EQ(dim2, 2);
    EXPECT_EQ(nCtrl2, nCtrl);
    std::vector<double> flatClamped(pts2, pts2 + 2 * nCtrl2);
    double* raised = flatClamped.data();
    promoteSPDimension(&dim2, nCtrl2, &raised);
    gcBcurve_w* planar = gcBcurve_w::make(3, 4, nCtrl2, 0, knots2, raised);
    gcBcurve_w* planarPeriodic = nullptr;
    {
        double* p3 = flat.data();
        int d = 2;
        promoteSPDimension(&d, 6, &p3);
        planarPeriodic = gcBcurve_w::make(3, 4, 6, 1, knots.data(), p3);
        delete[] p3;
    }
    ASSERT_NE(planar, nullptr);
    ASSERT_NE(planarPeriodic, nullptr);
    for (int i = 0; i <= 100; ++i) {
        const double t = 6.0 * i / 100.0;
        EXPECT_TRUE(geomtest::near(at(planar, t), at(planarPeriodic, t), 1e-12)) << t;
    }
    for (gcBcurve_w* c : {periodic, clamped, planar, planarPeriodic}) c->destroy();
    delete[] raised;
    delete[] outKnots;
    delete[] outPts;
    delete[] knots2;
    delete[] pts2;
}

TEST_F(PeriodicConvertTest, DataTheKernelRefusesLeaveTheOutputsAndTheSessionAlone) {
    const int before = edsps_live_entity_count();
    std::vector<double> pts = hexagon(3);
    struct Case {
        const char* what;
        std::vector<double> knots;
        int order;
    } cases[] = {{"decreasing knots", {0, 1, 3, 2, 4, 5, 6}, 4}, {"order below 2", {0, 1, 2, 3, 4, 5, 6}, 1}};
    for (const Case& k : cases) {
        std::vector<double> knots = k.knots;
        int dim = 3, nKnots = -1, nCtrl = -1;
        double *outKnots = nullptr, *outPts = nullptr;
        convertToNonPeriodic(0, &dim, k.order, 6, knots.data(), pts.data(), &nKnots, &nCtrl, &outKnots, &outPts);
        EXPECT_EQ(outPts, nullptr) << k.what;
        EXPECT_EQ(outKnots, nullptr) << k.what;
        EXPECT_EQ(nCtrl, -1) << k.what;
    }
    EXPECT_EQ(edsps_live_entity_count(), before);
}

TEST(PeriodicConvert, PromoteThenDemoteGivesThePointsBack) {
    double pts[] = {1.5, -2.0, 3.25, 4.0, 0.0, 7.0};
    int dim = 2;
    double* raised = pts;
    promoteSPDimension(&dim, 3, &raised);
    ASSERT_EQ(dim, 3);
    EXPECT_EQ(raised[2], 0.0);
    EXPECT_EQ(raised[3], 3.25);
    double* back = raised;
    demoteSPDimension(&dim, 3, &back);
    EXPECT_EQ(dim, 2);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(back[i], pts[i]);
    delete[] raised;
    delete[] back;
}

TEST(PeriodicConvert, ReplicatedKnotsClampBothEnds) {
    // A seam read back at multiplicity 3 behind (order 4): one copy is added at the end and
    // three in front.
    double knots[] = {0, 1, 2, 3, 4, 4, 4};
    double* out = nullptr;
    replicate_periodic_knots(&out, 4, 7, knots, 4);
    const double want[] = {0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(out[i], want[i]) << i;
    delete[] out;
}

// The point of a kernel surface at (u, v).
mgPoint_c surfacePoint(int surface, double u, double v) {
    double out[3] = {};
    int zero = 0, normal = 0, ifail = 0;
    gc_kernelCall([&] { ENPOPS(&surface, &u, &v, &zero, &zero, &normal, &normal, out, &ifail); });
    EXPECT_EQ(ifail, 0);
    return mgPoint_c(out[0], out[1], out[2]);
}

TEST_F(PeriodicConvertTest, SurfacePeriodicInUGainsAPointPerRowAndKeepsItsShape) {
    // A tube: u runs periodically round the hexagon, v is a clamped linear direction of 2 rows.
    std::vector<double> ring = hexagon(3), net;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 6; ++i) {
            net.push_back(ring[size_t(3 * i)]);
            net.push_back(ring[size_t(3 * i + 1)]);
            net.push_back(ring[size_t(3 * i + 2)] + 5.0 * j);
        }
    std::vector<double> uKnots = unitKnots(6), vKnots = {0, 0, 1, 1};
    int dim = 3, ou = 4, ov = 2, nopts = 1, opt = edsps::BSURF_PERIODIC_U, periodic = 0, clamped = 0, ifail = 0;
    int n6 = 6, n2 = 2, zero = 0;
    gc_kernelCall([&] {
        CRBSPS(&dim, &ou, &ov, &n6, &n2, net.data(), uKnots.data(), vKnots.data(), &nopts, &opt, &periodic, &ifail);
    });
    ASSERT_EQ(ifail, 0);
    const int before = edsps_live_entity_count();
    int nuK = 0, nvK = 0, nu = 0, nv = 0;
    double *uk = nullptr, *vk = nullptr, *pts = nullptr;
    as<gcBsurface_w>(periodic)->convertSurfToNonPeriodic(3, 4, 2, 6, 2, 1, 0, uKnots.data(), vKnots.data(), net.data(), &nuK, &nvK,
                                   &nu, &nv, &uk, &vk, &pts);
    ASSERT_NE(pts, nullptr);
    EXPECT_EQ(edsps_live_entity_count(), before);
    EXPECT_EQ(nu, 9);  // 6 + 2 seam insertions + the row's first point repeated
    EXPECT_EQ(nv, 2);
    EXPECT_EQ(nuK, 13);
    ASSERT_EQ(nvK, 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(vk[i], vKnots[size_t(i)]);  // the clamped direction is copied
    for (int j = 0; j < 2; ++j)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(pts[(j * 9 + 8) * 3 + x], pts[(j * 9) * 3 + x]);

    gc_kernelCall([&] { CRBSPS(&dim, &ou, &ov, &nu, &nv, pts, uk, vk, &zero, &opt, &clamped, &ifail); });
    ASSERT_EQ(ifail, 0);
    for (int i = 0; i <= 10; ++i)
        for (int j = 0; j <= 4; ++j) {
            const double u = 6.0 * i / 10.0, v = j / 4.0;
            EXPECT_TRUE(geomtest::near(surfacePoint(periodic, u, v), surfacePoint(clamped, u, v), 1e-12));
        }
    for (int s : {periodic, clamped}) gc_kernelCall([&] { DELENT(&s, &ifail); });
    delete[] uk;
    delete[] vk;
    delete[] pts;
}

} // namespace
