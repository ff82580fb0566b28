// Corner knots, refinement, parameter lists and samples of B-curves: tangent-continuous corners
// are smoothed and real ones kept, long spans and multiple knots are refined where the rules
// say, parameter lists find knots by point and refuse points off the curve, and sample points
// lie on the curve and are evened out.
#include "geometry/gcBcurve.h"
#include "tests/geometry/geomTestSupport.h"
#include "edsps/testSeam.h"
#include <algorithm>
#include <cmath>
#include <vector>

using namespace zep::fixtures;

namespace {

class BcurveKnotToolsTest : public KernelSessionTest {};

// A clamped cubic with a triple knot at 1 whose control point P3 is a corner; straight makes
// P2, P3, P4 collinear (tangent-continuous), else the curve turns there.
gcBcurve_w* cornerCubic(bool straight) {
    double knots[] = {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2};
    double ctrl[] = {0, 0, 0, 1, 2, 0, 2, 3, 0, 4, 4, 0, straight ? 6.0 : 4.0, straight ? 5.0 : 7.0, 0, 8, 3, 0,
                     9, 0, 0};
    return gcBcurve_w::make(3, 4, 7, 0, knots, ctrl);
}

mgPoint_c at(gcCurve_w* c, double t) {
    mgPoint_c p;
    EXPECT_EQ(c->getParamPnt(t, &p, nullptr, nullptr, nullptr), 1);
    return p;
}

TEST_F(BcurveKnotToolsTest, TangentContinuousCornerIsSmoothedAndARealOneKept) {
    gcBcurve_w* smooth = cornerCubic(true);
    gcBcurve_w* sharp = cornerCubic(false);
    ASSERT_NE(smooth, nullptr);
    ASSERT_NE(sharp, nullptr);
    EXPECT_EQ(sharp->processC0Knots(1, 1, 0.05, 1), sharp);  // tangents differ: kept as it is
    gcCurve_w* result = smooth->processC0Knots(1, 1, 0.05, 1);
    ASSERT_NE(result, nullptr);
    ASSERT_NE(result, smooth);
    gcBcurve_w* b = reinterpret_cast<gcBcurve_w*>(result);
    EXPECT_EQ(b->countTripleKnots(), 1);  // no triple knot left
    EXPECT_TRUE(geomtest::near(at(b, 0.0), mgPoint_c(0, 0, 0), 1e-9));
    EXPECT_TRUE(geomtest::near(at(b, 2.0), mgPoint_c(9, 0, 0), 1e-9));
    EXPECT_LT((at(b, 1.0) - mgPoint_c(4, 4, 0)).len(), 0.05);  // still near the corner point
    // A double knot in a cubic is no corner knot.
    double knots[] = {0, 0, 0, 0, 1, 1, 2, 2, 2, 2};
    double ctrl[] = {0, 0, 0, 1, 2, 0, 3, 3, 0, 5, 3, 0, 7, 1, 0, 8, 0, 0};
    gcBcurve_w* doubled = gcBcurve_w::make(3, 4, 6, 0, knots, ctrl);
    ASSERT_NE(doubled, nullptr);
    EXPECT_EQ(doubled->processC0Knots(0, 1, 0.05, 1), doubled);
    for (gcCurve_w* c : {static_cast<gcCurve_w*>(smooth), static_cast<gcCurve_w*>(sharp), result,
                         static_cast<gcCurve_w*>(doubled)})
        c->destroy();
}

TEST_F(BcurveKnotToolsTest, ClosedCurveKeepsItsShapeWhenItsSeamCornerIsSmoothed) {
    // An oval of two cubic halves, tangent-continuous at both joins; closed, it is made periodic
    // and the triple knot at its seam smoothed. Every span must stay on its own control points:
    // the smoothed curve runs where the oval ran, seam and far join included.
    double knots[] = {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2};
    double ctrl[] = {1, 0, 0, 1, 1.3, 0, -1, 1.3, 0, -1, 0, 0, -1, -1.3, 0, 1, -1.3, 0, 1, 0, 0};
    gcBcurve_w* oval = gcBcurve_w::make(3, 4, 7, 0, knots, ctrl);
    ASSERT_NE(oval, nullptr);
    gcCurve_w* result = oval->processC0Knots(0, 4, 0.05, 1);
    ASSERT_NE(result, nullptr);
    ASSERT_NE(result, oval);
    double worst = 0.0;
    for (int k = 0; k <= 40; ++k) {
        double t = 0.0, d = 1.0;
        ASSERT_EQ(result->getNearestPt(at(oval, 2.0 * k / 40), &t, nullptr, &d), 1);
        worst = std::max(worst, d);
    }
    EXPECT_LT(worst, 1e-9);
    for (gcCurve_w* c : {static_cast<gcCurve_w*>(oval), result}) c->destroy();
}

TEST_F(BcurveKnotToolsTest, LongSpansAndMultipleKnotsAreRefined) {
    // Linear pieces with knot points at x = 0, 1, 2, 3, 30: only the last chord is above three
    // times the mean (7.5).
    double knots[] = {0, 0, 1, 2, 3, 4, 4};
    double ctrl[] = {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0, 30, 0, 0};
    gcBcurve_w* line = gcBcurve_w::make(3, 2, 5, 0, knots, ctrl);
    ASSERT_NE(line, nullptr);
    line->refineLongSpans();
    double* values = nullptr;
    ASSERT_EQ(line->getDistinctKnots(&values, nullptr, nullptr), 7);
    EXPECT_NEAR(values[4], 3.0 + 1.0 / 3.0, 1e-12);
    EXPECT_NEAR(values[5], 3.0 + 2.0 / 3.0, 1e-12);
    delete[] values;
    EXPECT_EQ(line->refitAtMultipleKnots(), line);  // no interior multiple knot

    gcBcurve_w* corner = cornerCubic(true);
    gcCurve_w* refit = corner->refitAtMultipleKnots();
    ASSERT_NE(refit, nullptr);
    ASSERT_NE(refit, corner);
    // Six knots inserted around the triple knot; the new curve runs through every knot point.
    mgPoint_c* pts = nullptr;
    double* params = nullptr;
    const int n = corner->getKnotPoints(&pts, &params);
    EXPECT_EQ(n, 9);
    for (int i = 0; i < n; ++i) {
        double t = 0.0;
        ASSERT_EQ(refit->getPtParam(pts[i], &t), 1);
        EXPECT_TRUE(geomtest::near(at(refit, t), pts[i], 1e-9)) << i;
    }
    delete[] pts;
    delete[] params;
    for (gcCurve_w* c : {static_cast<gcCurve_w*>(line), static_cast<gcCurve_w*>(corner), refit}) c->destroy();
}

std::vector<double> listReals(int list) {
    int n = 0, ifail = 0, one = 1;
    gc_kernelCall([&] { COLIST(&list, &n, &ifail); });
    std::vector<double> v(static_cast<size_t>(n));
    if (n > 0) gc_kernelCall([&] { GTRLLI(&list, &one, &n, v.data(), &ifail); });
    gc_kernelCall([&] { DELENT(&list, &ifail); });
    return v;
}

TEST_F(BcurveKnotToolsTest, ParameterListFindsKnotsByPointAndRefusesPointsOffTheCurve) {
    gcBcurve_w* c = cornerCubic(false);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(listReals(c->makeParamListAtPoints(0, nullptr, 0, nullptr)), (std::vector<double>{0, 1, 2}));
    // 1e-5 off the corner point: found at the second radius; the end points at their knots.
    mgPoint_c pts[] = {mgPoint_c(0, 0, 0), mgPoint_c(4, 4 + 1e-5, 0), mgPoint_c(9, 0, 0)};
    EXPECT_EQ(listReals(c->makeParamListAtPoints(3, pts, 0, nullptr)), (std::vector<double>{0, 1, 2}));
    const int before = edsps_live_entity_count();
    mgPoint_c off[] = {mgPoint_c(0, 0, 0), mgPoint_c(4, 4, 0.01)};  // beyond every search radius
    EXPECT_EQ(c->makeParamListAtPoints(2, off, 0, nullptr), 0);
    // Closed check: values that run backwards are refused.
    int failed = 0;
    mgPoint_c backwards[] = {mgPoint_c(4, 4, 0), mgPoint_c(0, 0, 0), mgPoint_c(4, 4, 0)};
    EXPECT_EQ(c->makeParamListAtPoints(3, backwards, 1, &failed), 0);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(edsps_live_entity_count(), before);
    c->destroy();
}

TEST_F(BcurveKnotToolsTest, SamplePointsLieOnTheCurveEvenlySpaced) {
    gcBcurve_w* c = cornerCubic(true);
    ASSERT_NE(c, nullptr);
    mgPoint_c* pts = nullptr;
    mgUnitVector_c* tangents = nullptr;
    mgUnitVector_c* curvatures = nullptr;
    const int n = c->getSamplePoints(0.01, 0, &pts, &tangents, &curvatures);
    ASSERT_GT(n, 10);
    EXPECT_TRUE(geomtest::near(pts[0], mgPoint_c(0, 0, 0), 1e-9));
    EXPECT_TRUE(geomtest::near(pts[n - 1], mgPoint_c(9, 0, 0), 1e-9));
    double sum = 0.0;
    for (int i = 1; i < n; ++i) sum += (pts[i] - pts[i - 1]).len();
    for (int i = 0; i < n; ++i) {
        double t = 0.0;
        ASSERT_EQ(c->getPtParam(pts[i], &t), 1);
        EXPECT_TRUE(geomtest::near(at(c, t), pts[i], 1e-9));
        EXPECT_NEAR(tangents[i].len(), 1.0, 1e-9);
        if (i > 0) {
            EXPECT_LE((pts[i] - pts[i - 1]).len(), 2.5 * sum / n + 1e-9);
        }
    }
    delete[] pts;
    delete[] tangents;
    delete[] curvatures;
    c->destroy();
}

TEST_F(BcurveKnotToolsTest, KnotsOfAnotherCurveAreInsertedWithTheirRange) {
    double knots[] = {0, 0, 4, 4};
    double ctrl[] = {0, 0, 0, 8, 0, 0};
    gcBcurve_w* target = gcBcurve_w::make(3, 2, 2, 0, knots, ctrl);
    double oknots[] = {0, 0, 1, 2, 2};
    double octrl[] = {2, 0, 0, 3, 0, 0, 6, 0, 0};
    gcBcurve_w* other = gcBcurve_w::make(3, 2, 3, 0, oknots, octrl);
    ASSERT_NE(target, nullptr);
    ASSERT_NE(other, nullptr);
    double low = -1, high = -1;
    EXPECT_EQ(target->insertKnotsFromCurve(other, nullptr, &low, &high), 1);
    double* values = nullptr;
    ASSERT_EQ(target->getDistinctKnots(&values, nullptr, nullptr), 5);  // 0, 1, 1.5, 3, 4
    EXPECT_NEAR(values[1], 1.0, 1e-9);
    EXPECT_NEAR(values[2], 1.5, 1e-9);
    EXPECT_NEAR(values[3], 3.0, 1e-9);
    EXPECT_NEAR(low, 1.0, 1e-9);   // max(1, other's first knot 0)
    EXPECT_NEAR(high, 2.0, 1e-9);  // min(3, other's last knot 2)
    delete[] values;
    target->destroy();
    other->destroy();
}

} // namespace

namespace {

TEST_F(BcurveKnotToolsTest, GuideCrossingIsFoundByMovingTheSectionAlongThePath) {
    // Path along x over [0, 10]; the section a 2 x 2 square in the plane x = 10; the guide runs
    // along x from 0 to 3 through the square's inside, so the section meets it up to x = 3.
    double knots[] = {0, 0, 10, 10};
    double path[] = {0, 0, 0, 10, 0, 0};
    double guidePts[] = {0, 0.5, 0.5, 3, 0.5, 0.5};
    gcBcurve_w* along = gcBcurve_w::make(3, 2, 2, 0, knots, path);
    double gknots[] = {0, 0, 1, 1};
    gcBcurve_w* guide = gcBcurve_w::make(3, 2, 2, 0, gknots, guidePts);
    ASSERT_NE(along, nullptr);
    ASSERT_NE(guide, nullptr);
    const int square = sheetOfFaceAt(block(2.0, 2.0, 2.0, 9.0, 0.0, 0.0), 0, 10.0);
    ASSERT_NE(square, 0);
    gcBody_w* section = as<gcBody_w>(square);
    mgPoint_c from(0, 0, 0), to(10, 0, 0), guideEnd(3, 0.5, 0.5), guideMid(1.5, 0.5, 0.5);
    mgPoint_c pathPoint, crossing;
    mgUnitVector_c tangent;
    // A reference at the guide's end: nothing searched, the section stays.
    EXPECT_EQ(along->findGuideCrossingOnPath(section, guide, &guideEnd, &from, &to, &pathPoint, &tangent, &crossing),
              0);
    EXPECT_NEAR(boxOf(square).lo[0], 10.0, 1e-9);
    ASSERT_EQ(along->findGuideCrossingOnPath(section, guide, &guideMid, &from, &to, &pathPoint, &tangent, &crossing),
              1);
    EXPECT_NEAR(pathPoint.x, 3.0, 2e-3);
    EXPECT_TRUE(geomtest::near(tangent, mgVector_c(1, 0, 0), 1e-12));
    EXPECT_NEAR(crossing.x, 3.0, 2e-3);
    EXPECT_NEAR(crossing.y, 0.5, 1e-9);
    EXPECT_NEAR(boxOf(square).lo[0], pathPoint.x, 1e-9);  // the section stays at the last point tried
    along->destroy();
    guide->destroy();
}

} // namespace
