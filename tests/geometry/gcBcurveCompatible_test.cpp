#include "geometry/gcBcurve.h"
#include "tests/geometry/geomTestSupport.h"
#include "edsps/testSeam.h"
#include <cmath>
#include <memory>
#include <vector>

using namespace zep::fixtures;

namespace {

gcCurve_w* makeB(int order, std::vector<double> knots, std::vector<double> ctrl) {
    return gcBcurve_w::make(3, order, int(ctrl.size()) / 3, 0, knots.data(), ctrl.data());
}

std::vector<double> knotsOf(gcCurve_w* c) {
    double* k = nullptr;
    const int n = reinterpret_cast<gcBcurve_w*>(c)->getKnots(&k, nullptr);
    std::vector<double> out(k, k + n);
    delete[] k;
    return out;
}

mgPoint_c pointAt(const gcCurve_w* c, double t) {
    mgPoint_c p;
    c->getParamPnt(t, &p, nullptr, nullptr, nullptr);
    return p;
}

class BcurveCompatibleTest : public KernelSessionTest {
protected:
    void SetUp() override {
        KernelSessionTest::SetUp();
        // A quadratic on 0,0,0,1,1,1, a quadratic on 0,0,0,0.5,1,1,1 and a cubic.
        simple = makeB(3, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 2, 0, 2, 0, 0});
        split = makeB(3, {0, 0, 0, 0.5, 1, 1, 1}, {0, 0, 1, 1, 1, 1, 2, 1, 1, 3, 0, 1});
        cubic = makeB(4, {0, 0, 0, 0, 0.3, 1, 1, 1, 1}, {0, 0, 2, 1, 3, 2, 2, 3, 2, 3, -1, 2, 4, 0, 2});
        ASSERT_TRUE(simple && split && cubic);
    }
    gcCurve_w *simple = nullptr, *split = nullptr, *cubic = nullptr;
};

TEST_F(BcurveCompatibleTest, MatchedCurvesShareKnotsAndKeepTheirShape) {
    const mgPoint_c before[3] = {pointAt(simple, 0.37), pointAt(split, 0.37), pointAt(cubic, 0.37)};
    gcCurve_w* curves[3] = {simple, split, cubic};
    ASSERT_EQ(gc_makeBcurvesCompatible(3, curves, 0), 1);
    const std::vector<double> k0 = knotsOf(curves[0]);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(curves[i], (i == 0 ? simple : i == 1 ? split : cubic));  // replaced
        EXPECT_EQ(knotsOf(curves[i]), k0) << i;
        EXPECT_LT((pointAt(curves[i], 0.37) - before[i]).len(), 1e-12) << i;
    }
    int dim = 0, order = 0, n = 0, periodic = 0;
    reinterpret_cast<gcBcurve_w*>(curves[0])->getCtrlPtsData(dim, order, n, periodic, nullptr, 0);
    EXPECT_EQ(order, 4);
    EXPECT_FALSE(simple->isValid());  // the old curves are gone
    gcCurve_w* one[1] = {cubic};
    EXPECT_EQ(gc_makeBcurvesCompatible(1, one, 0), 1);
}

TEST_F(BcurveCompatibleTest, TwoCurvesTheKernelRefusesGetEachOthersKnots) {
    edsps_seam_arm("PK_BCURVE_make_matched", 9010);
    gcCurve_w* curves[2] = {simple, split};
    ASSERT_EQ(gc_makeBcurvesCompatible(2, curves, 0), 1);
    EXPECT_EQ(curves[0], simple);
    EXPECT_EQ(curves[1], split);
    EXPECT_EQ(knotsOf(simple), (std::vector<double>{0, 0, 0, 0.5, 1, 1, 1}));
    EXPECT_EQ(knotsOf(split), (std::vector<double>{0, 0, 0, 0.5, 1, 1, 1}));
    // More than two: the refusal is the answer, the curves stay.
    edsps_seam_arm("PK_BCURVE_make_matched", 9010);
    gcCurve_w* three[3] = {simple, split, cubic};
    const int live = edsps_live_entity_count();
    EXPECT_EQ(gc_makeBcurvesCompatible(3, three, 0), 0);
    EXPECT_EQ(three[2], cubic);
    EXPECT_EQ(edsps_live_entity_count(), live);
}

int multiplicityAt(gcCurve_w* c, double t) {
    int m = 0;
    for (double k : knotsOf(c)) m += std::fabs(k - t) < 1e-9;
    return m;
}

TEST_F(BcurveCompatibleTest, CornerPrepassSmoothsDoubleKnotsBeforeTheMatch) {
    // A quadratic with a double knot at 0.5: a corner the pre-pass takes out.
    auto corner = [] {
        return makeB(3, {0, 0, 0, 0.5, 0.5, 1, 1, 1}, {0, 0, 0, 1, 1, 0, 2, 0, 0, 3, 1, 0, 4, 0, 0});
    };
    gcCurve_w* plain[2] = {corner(), makeB(3, {0, 0, 0, 1, 1, 1}, {0, 0, 3, 2, 1, 3, 4, 0, 3})};
    ASSERT_EQ(gc_makeBcurvesCompatible(2, plain, 0), 1);
    EXPECT_EQ(multiplicityAt(plain[0], 0.5), 2);  // without the pre-pass the corner stays

    gcCurve_w* input = corner();
    gcCurve_w* smoothed[2] = {input, makeB(3, {0, 0, 0, 1, 1, 1}, {0, 0, 3, 2, 1, 3, 4, 0, 3})};
    ASSERT_EQ(gc_makeBcurvesCompatible(2, smoothed, 1), 1);
    EXPECT_FALSE(input->isValid());  // replaced by its smoothed form, then by the match
    EXPECT_LT(multiplicityAt(smoothed[0], 0.5), 2);
    EXPECT_EQ(knotsOf(smoothed[0]), knotsOf(smoothed[1]));
    mgPoint_c s, e;
    smoothed[0]->getEndPts(&s, &e);
    EXPECT_LT((s - mgPoint_c(0, 0, 0)).len(), 1e-9);
    EXPECT_LT((e - mgPoint_c(4, 0, 0)).len(), 1e-9);
}

} // namespace

#include "brep/gcEdge.h"
#include "geometry/gcCurveChain.h"
#include "geometry/gcWireBody.h"

namespace {

class BcurveFromEdgesTest : public HoledBlockTest {};

TEST_F(BcurveFromEdgesTest, TopLoopBecomesOneClosedCurve) {
    gcEdge_w** edges = nullptr;
    // The top face's outer loop: the four sides of the 40 x 30 rectangle.
    const int n = gc_getOrderedEdges(top->tag(), &edges);
    ASSERT_GE(n, 4);
    std::unique_ptr<gcEdge_w*[]> own(edges);
    std::vector<gcEdge_w*> rect;
    for (int i = 0; i < n; ++i)
        if (edges[i]->curveType() == gcCurve_w::lineType()) rect.push_back(edges[i]);
    ASSERT_EQ(rect.size(), 4u);
    // Vertex points get their tags on first ask, for good: ask before counting.
    for (gcEdge_w* edge : rect) {
        mgPoint_c a, b;
        edge->getEndPts(&a, &b);
    }
    const int live = edsps_live_entity_count();
    gcCurve_w* loop = gc_makeBcurveFromEdges(0, 4, rect.data(), 0, 1.0, nullptr, 0, 0, 0, 0, 0, 0, nullptr, nullptr);
    ASSERT_NE(loop, nullptr);
    EXPECT_NEAR(loop->getLength(nullptr), 140.0, 1e-4);  // along the kernel polyline
    mgPoint_c s, e;
    loop->getEndPts(&s, &e);
    EXPECT_LT((s - e).len(), 1e-9);
    EXPECT_EQ(edsps_live_entity_count(), live + 1);  // only the joined curve is left

    // One non-null edge: its own B-curve, no join; refined lines get knots at their thirds.
    gcEdge_w* sparse[3] = {nullptr, rect[0], nullptr};
    gcCurve_w* single = gc_makeBcurveFromEdges(0, 3, sparse, 1, 1.0, nullptr, 0, 1, 0, 0, 0, 0, nullptr, nullptr);
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(reinterpret_cast<gcBcurve_w*>(single)->getDistinctKnots(nullptr, nullptr, nullptr), 4);
    mgPoint_c es, ee, cs, ce;
    rect[0]->getEndPts(&es, &ee);
    single->getEndPts(&cs, &ce);
    EXPECT_LT((es - cs).len(), 1e-9);
    EXPECT_LT((ee - ce).len(), 1e-9);
    // Reversed by its sense entry.
    int senses[3] = {1, 0, 1};
    gcCurve_w* back = gc_makeBcurveFromEdges(0, 3, sparse, 0, 1.0, senses, 0, 0, 0, 0, 0, 0, nullptr, nullptr);
    ASSERT_NE(back, nullptr);
    back->getEndPts(&cs, &ce);
    EXPECT_LT((ee - cs).len(), 1e-9);
    // Empty ranges and a tolerance too fine give nothing.
    gcEdge_w* none[2] = {nullptr, nullptr};
    EXPECT_EQ(gc_makeBcurveFromEdges(0, 2, none, 0, 1.0, nullptr, 0, 0, 0, 0, 0, 0, nullptr, nullptr), nullptr);
    const int before = edsps_live_entity_count();
    EXPECT_EQ(gc_makeBcurveFromEdges(0, 4, rect.data(), 0, 1e-4, nullptr, 0, 0, 0, 0, 0, 0, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(edsps_live_entity_count(), before);
}

TEST_F(BcurveFromEdgesTest, ArcsAreRefitOnRequestUnlessSectionsAreUniform) {
    // The hole's rim in the top face, and an edge along three quarters of it.
    gcEdge_w* rim = nullptr;
    for (int tag : edgesOf(body)) {
        gcEdge_w* e = as<gcEdge_w>(tag);
        mgPoint_c s, f;
        e->getEndPts(&s, &f);
        if (e->curveType() == gcCurve_w::circleType() && s.z > 0) rim = e;
    }
    ASSERT_NE(rim, nullptr);
    gcCurve_w* arc = as<gcCurve_w>(geomtest::trimmed(rim->getCurve()->tag(), 0.0, 1.5 * geomtest::kPi));
    ASSERT_NE(arc, nullptr);
    gcEdge_w* arcEdge = nullptr;
    ASSERT_NE(gc_makeBodyFromCurves(1, &arc, 0, nullptr, &arcEdge, 0, nullptr), nullptr);
    ASSERT_NE(arcEdge, nullptr);
    ASSERT_EQ(arcEdge->curveType(), gcCurve_w::circleType());

    auto dimOf = [](gcCurve_w* c) {
        int dim = 0, order = 0, count = 0, periodic = 0;
        reinterpret_cast<gcBcurve_w*>(c)->getCtrlPtsData(dim, order, count, periodic, nullptr, 0);
        return dim;
    };
    auto onHole = [](gcCurve_w* c, double tol) {
        double r[2] = {};
        c->getEndParams(r, nullptr);
        for (int k = 0; k <= 50; ++k) {
            const mgPoint_c p = pointAt(c, r[0] + (r[1] - r[0]) * k / 50);
            EXPECT_NEAR(std::hypot(p.x, p.y), 5.0, tol) << k;
            EXPECT_NEAR(p.z, 5.0, 1e-9) << k;
        }
    };
    gcEdge_w* one[1] = {arcEdge};
    gcCurve_w* exact = gc_makeBcurveFromEdges(0, 1, one, 0, 1.0, nullptr, 0, 0, 0, 0, 0, 0, nullptr, nullptr);
    ASSERT_NE(exact, nullptr);
    EXPECT_EQ(dimOf(exact), 4);  // the conic's rational form, with double knots between its pieces
    onHole(exact, 1e-9);

    gcCurve_w* refit = gc_makeBcurveFromEdges(0, 1, one, 0, 1.0, nullptr, 1, 0, 0, 0, 0, 0, nullptr, nullptr);
    ASSERT_NE(refit, nullptr);
    EXPECT_EQ(dimOf(refit), 3);  // interpolated through the refined knot points
    onHole(refit, 0.1);  // through the knot points, near the arc between them
    mgPoint_c s, e, es, ee;
    refit->getEndPts(&s, &e);
    arcEdge->getEndPts(&es, &ee);
    EXPECT_LT((s - es).len(), 1e-9);
    EXPECT_LT((e - ee).len(), 1e-9);

    gcCurve_w* uniform = gc_makeBcurveFromEdges(0, 1, one, 0, 1.0, nullptr, 1, 0, 1, 0, 0, 0, nullptr, nullptr);
    ASSERT_NE(uniform, nullptr);
    EXPECT_EQ(dimOf(uniform), 4);

    // The closed rim: its refit finds no interpolation through the closed point row, so the
    // rim keeps its exact B-curve rather than being lost.
    gcEdge_w* closed[1] = {rim};
    gcCurve_w* kept = gc_makeBcurveFromEdges(0, 1, closed, 0, 1.0, nullptr, 1, 0, 0, 0, 0, 0, nullptr, nullptr);
    ASSERT_NE(kept, nullptr);
    onHole(kept, 1e-9);
}

} // namespace
