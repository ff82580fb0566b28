// Fitting a B-curve through dense points: every point within the tolerance, the corridor keeps
// what it must (line ends, zig-zag corners), short end vectors are ignored, and bad input gives
// no curve and leaves nothing in the kernel.
#include "geometry/gcBcurveFit.h"
#include "geometry/gcCurve.h"
#include "brep/gcTopEnt.h"
#include "tests/geometry/geomTestSupport.h"
#include "edsps/testSeam.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using namespace zep::fixtures;

namespace {

// Runs gc_fitBcurveToPoints inside a kernel session that the base fixture sets up, and judges the
// result in two ways: by asking the kernel how far the curve passes from the input points, and by
// reading which input indices the fit kept. The helix supplies smooth input and the zig-zag
// supplies sharp corners. A successful fit hands its curve to the test, which destroys it, while
// the failure cases compare the live entity count before and after.
class BcurveFitTest : public KernelSessionTest {};

// Two turns of radius 5 about the z axis, rising from z = 0 to 3.2 pi. Both ends are included, so
// n must be at least 2; a single point would divide zero by zero. The direction at the start is
// (0, 5, 0.8), mostly along y, which the end vector test relies on.
std::vector<mgPoint_c> helix(int n) {
    std::vector<mgPoint_c> pts;
    for (int i = 0; i < n; ++i) {
        const double a = 4.0 * geomtest::kPi * i / (n - 1);
        pts.emplace_back(5.0 * std::cos(a), 5.0 * std::sin(a), 0.8 * a);
    }
    return pts;
}

// Measures from the nearest point the kernel returns rather than from its reported distance. A
// failed query is recorded but does not stop the test.
double distanceTo(gcCurve_w* c, const mgPoint_c& p) {
    mgPoint_c nearest;
    double params[2] = {}, distance = 0.0;
    EXPECT_EQ(as<gcTopEnt_w>(c->tag())->closestPointOn(p, &nearest, params, &distance, nullptr), 1);
    return (p - nearest).len();
}

TEST_F(BcurveFitTest, EveryPointLiesWithinTheTolerance) {
    std::vector<mgPoint_c> pts = helix(400);
    const double tol = 0.02;
    int kept = 0;
    // Starts negative so that the later check for at least 0 proves the fit wrote it.
    double worst = -1.0;
    mgPoint_c* keptPts = nullptr;
    // Null on entry, so the fit allocates the array and the test has to delete it.
    suDynamicArray<int>* indices = nullptr;
    gcCurve_w* c = gc_fitBcurveToPoints(int(pts.size()), pts.data(), tol, nullptr, nullptr, nullptr, &kept,
                                        &keptPts, &indices, &worst);
    ASSERT_NE(c, nullptr);
    EXPECT_LT(kept, 400);
    EXPECT_GE(kept, 3);
    ASSERT_NE(indices, nullptr);
    ASSERT_EQ(indices->getSize(), kept);
    EXPECT_EQ((*indices)[0], 0);
    EXPECT_EQ((*indices)[kept - 1], 399);
    // A tolerance of 0.0 because kept points are input points picked by index, not points
    // recomputed on the curve.
    for (int k = 0; k < kept; ++k) EXPECT_TRUE(geomtest::near(keptPts[k], pts[size_t((*indices)[k])], 0.0));
    EXPECT_GE(worst, 0.0);
    EXPECT_LT(worst, tol);
    for (const mgPoint_c& p : pts) EXPECT_LT(distanceTo(c, p), tol);
    c->destroy();
    delete[] keptPts;
    delete indices;
}

TEST_F(BcurveFitTest, CorridorKeepsLineEndsAndZigZagCorners) {
    struct Case {
        const char* what;
        double amplitude;  // of the zig-zag across the x axis
    } cases[] = {{"collinear", 0.0}, {"corners outside the corridor", 0.5}};
    for (const Case& k : cases) {
        // Nine corners at x = 0, 1, ..., 8 alternating in y, each edge sampled 10 times.
        std::vector<mgPoint_c> pts;
        for (int corner = 0; corner < 8; ++corner)
            for (int s = 0; s < 10; ++s) {
                // The sample at f = 1 is left to the next edge, so corners are not doubled and
                // corner c sits at index 10 * c. For corner 3 and s = 5 with amplitude 0.5, y runs
                // from 0.5 to -0.5, giving (3.5, 0) at index 35.
                const double f = s / 10.0;
                const double y0 = corner % 2 ? k.amplitude : -k.amplitude, y1 = -y0;
                pts.emplace_back(corner + f, y0 + f * (y1 - y0), 0.0);
            }
        // Closes the last edge, making 81 points with indices 0 to 80.
        pts.emplace_back(8.0, 8 % 2 ? k.amplitude : -k.amplitude, 0.0);
        suDynamicArray<int> existing;
        // A marker that must survive in front, showing that a passed array is extended and not
        // cleared or replaced.
        existing.Add(-7);
        suDynamicArray<int>* indices = &existing;
        int kept = 0;
        gcCurve_w* c = gc_fitBcurveToPoints(int(pts.size()), pts.data(), 0.01, nullptr, nullptr, nullptr, &kept,
                                            nullptr, &indices, nullptr);
        ASSERT_NE(c, nullptr) << k.what;
        ASSERT_EQ(existing.getSize(), 1 + kept) << k.what;  // appended to the caller's array
        EXPECT_EQ(existing[0], -7);
        if (k.amplitude == 0.0) {
            EXPECT_EQ(kept, 2);  // a straight interpolation of the two ends
            EXPECT_EQ(existing[1], 0);
            EXPECT_EQ(existing[2], 80);
        } else {
            std::vector<int> keptIdx;
            for (int i = 1; i < existing.getSize(); ++i) keptIdx.push_back(existing[i]);
            // Looks each corner up instead of comparing whole lists, since the fit may keep points
            // between corners too.
            for (int corner = 0; corner <= 8; ++corner)
                EXPECT_NE(std::find(keptIdx.begin(), keptIdx.end(), 10 * corner), keptIdx.end()) << corner;
        }
        c->destroy();
    }
}

TEST_F(BcurveFitTest, EndVectorShorterThanTheCorridorIsIgnored) {
    std::vector<mgPoint_c> pts = helix(60);
    const double tol = 1e-2;
    // Its length is 0.01 against a limit of about 0.0133. It points along z, far from the helix's
    // own start direction, so obeying it would visibly turn the tangent.
    mgVector_c shortStart(0.0, 0.0, tol);  // below 4/3 tol
    mgVector_c longStart(0.0, 0.0, 1.0);
    gcCurve_w* free = gc_fitBcurveToPoints(60, pts.data(), tol, nullptr, nullptr, nullptr, nullptr, nullptr,
                                           nullptr, nullptr);
    gcCurve_w* ignored = gc_fitBcurveToPoints(60, pts.data(), tol, &shortStart, nullptr, nullptr, nullptr,
                                              nullptr, nullptr, nullptr);
    gcCurve_w* bound = gc_fitBcurveToPoints(60, pts.data(), tol, &longStart, nullptr, nullptr, nullptr, nullptr,
                                            nullptr, nullptr);
    ASSERT_NE(free, nullptr);
    ASSERT_NE(ignored, nullptr);
    ASSERT_NE(bound, nullptr);
    mgUnitVector_c t0, t1, t2;
    double range[2];
    free->getEndParams(range, nullptr);
    free->getParamPnt(range[0], nullptr, nullptr, nullptr, &t0);
    ignored->getParamPnt(range[0], nullptr, nullptr, nullptr, &t1);
    bound->getParamPnt(range[0], nullptr, nullptr, nullptr, &t2);
    // The ignored vector must leave the same start tangent as passing none, while the long one
    // must set it to z.
    EXPECT_TRUE(geomtest::near(t0, t1, 1e-12));
    EXPECT_TRUE(geomtest::near(t2, mgVector_c(0.0, 0.0, 1.0), 1e-9));
    for (gcCurve_w* c : {free, ignored, bound}) c->destroy();
}

TEST_F(BcurveFitTest, BadPointsGiveNoCurveAndLeaveNothing) {
    const int before = edsps_live_entity_count();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<mgPoint_c> same(5, mgPoint_c(1.0, 2.0, 3.0));
    std::vector<mgPoint_c> withNan = helix(20);
    // One bad coordinate in the interior, with both ends valid.
    withNan[7] = mgPoint_c(nan, 0.0, 0.0);
    std::vector<mgPoint_c> one = {mgPoint_c(0.0, 0.0, 0.0)};
    struct Case {
        const char* what;
        std::vector<mgPoint_c>* pts;
    } cases[] = {{"all points coincide", &same}, {"a NaN point", &withNan}, {"one point", &one}};
    for (const Case& k : cases) {
        int kept = -1;
        EXPECT_EQ(gc_fitBcurveToPoints(int(k.pts->size()), k.pts->data(), 1e-3, nullptr, nullptr, nullptr, &kept,
                                       nullptr, nullptr, nullptr),
                  nullptr)
            << k.what;
    }
    // Compared once after the three cases, so an entity left by any of them shows up here.
    EXPECT_EQ(edsps_live_entity_count(), before);
}

} // namespace
