#include "geometry/gcBcurve.h"
#include "kernel/gcNumberList.h"
#include "tests/geometry/geomTestSupport.h"
#include "edsps/testSeam.h"
#include <cmath>
#include <memory>
#include <vector>

using namespace zep::fixtures;
using geomtest::kPi;

namespace {

gcCurve_w* straight(mgPoint_c a, mgPoint_c b) {
    double knots[] = {0, 0, 1, 1}, ctrl[] = {a.x, a.y, a.z, b.x, b.y, b.z};
    return gcBcurve_w::make(3, 2, 2, 0, knots, ctrl);
}

// The quarter arc of the circle of radius 2 about the z axis from (2, 0, 0) to (0, 2, 0), as a
// trimmed curve.
gcCurve_w* quarterArc() {
    double centre[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, r = 2.0;
    int circle = 0, ifail = 0;
    gc_kernelCall([&] { CRCICU(centre, axis, &r, &circle, &ifail); });
    return as<gcCurve_w>(geomtest::trimmed(circle, 0.0, kPi / 2));
}

mgPoint_c pointAt(const gcCurve_w* c, double t) {
    mgPoint_c p;
    EXPECT_EQ(c->getParamPnt(t, &p, nullptr, nullptr, nullptr), 1) << t;
    return p;
}

class BcurveJoinTest : public KernelSessionTest {
protected:
    // Line, arc, line: (2, -3) to (2, 0), the quarter arc to (0, 2), then to (-3, 2).
    void SetUp() override {
        KernelSessionTest::SetUp();
        chain[0] = straight(mgPoint_c(2, -3, 0), mgPoint_c(2, 0, 0));
        chain[1] = quarterArc();
        chain[2] = straight(mgPoint_c(0, 2, 0), mgPoint_c(-3, 2, 0));
        for (gcCurve_w* c : chain) ASSERT_NE(c, nullptr);
    }
    gcCurve_w* chain[3] = {};
    // Lengths come from the kernel's polyline (chord 1e-4), short of the arc by up to 1e-4.
    const double length = 6.0 + kPi;
    const double lengthTol = 1e-4;
};

TEST_F(BcurveJoinTest, LineArcLineJoinsWithTheirLengthAndEnds) {
    double pieces = 0.0;
    for (gcCurve_w* c : chain) pieces += c->getLength(nullptr);
    gcCurve_w* joined = gc_joinCurvesToBcurve(3, chain, 0, 0, 0, 0, nullptr, nullptr);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->identity(), gcCurve_w::splineCurveType());
    EXPECT_NEAR(joined->getLength(nullptr), pieces, lengthTol);  // the arc measured exactly
    EXPECT_NEAR(joined->getLength(nullptr), length, lengthTol);
    mgPoint_c s, e;
    joined->getEndPts(&s, &e);
    EXPECT_LT((s - mgPoint_c(2, -3, 0)).len(), 1e-12);
    EXPECT_LT((e - mgPoint_c(-3, 2, 0)).len(), 1e-12);
    // The arc's middle is on the join.
    double t = 0.0, d = 1.0;
    ASSERT_EQ(joined->getNearestPt(mgPoint_c(std::sqrt(2.0), std::sqrt(2.0), 0), &t, nullptr, &d), 1);
    EXPECT_LT(d, 1e-9);
    // The arc in the array is now its B-curve on [0, 1].
    EXPECT_EQ(chain[1]->identity(), gcCurve_w::splineCurveType());

    // The arc is converted by the kernel's B-curve maker: when that refuses, there is no join
    // and the arc stays in the array.
    gcCurve_w* again[3] = {straight(mgPoint_c(2, -3, 0), mgPoint_c(2, 0, 0)), quarterArc(),
                           straight(mgPoint_c(0, 2, 0), mgPoint_c(-3, 2, 0))};
    gcCurve_w* arc = again[1];
    edsps_seam_arm("PK_CURVE_make_bcurve", 9010);
    EXPECT_EQ(gc_joinCurvesToBcurve(3, again, 0, 0, 0, 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(again[1], arc);
    EXPECT_TRUE(arc->isValid());
}

TEST_F(BcurveJoinTest, BackwardsAndMisorderedPiecesAreOrientedAndOrdered) {
    gcCurve_w* backwards = straight(mgPoint_c(-3, 2, 0), mgPoint_c(0, 2, 0));
    chain[2]->destroy();
    chain[2] = backwards;
    gcCurve_w* joined = gc_joinCurvesToBcurve(3, chain, 0, 0, 0, 0, nullptr, nullptr);
    ASSERT_NE(joined, nullptr);
    EXPECT_NE(chain[2], backwards);  // replaced by its reversed copy
    EXPECT_NEAR(joined->getLength(nullptr), length, lengthTol);

    gcCurve_w* shuffled[3] = {straight(mgPoint_c(0, 2, 0), mgPoint_c(-3, 2, 0)), quarterArc(),
                              straight(mgPoint_c(2, 0, 0), mgPoint_c(2, -3, 0))};
    gcCurve_w* second = gc_joinCurvesToBcurve(3, shuffled, 0, 0, 0, 0, nullptr, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NEAR(second->getLength(nullptr), length, lengthTol);
}

TEST_F(BcurveJoinTest, UniformSectionsPutPieceBoundariesAtEqualShares) {
    int nKnots = 0;
    double* knots = nullptr;
    gcCurve_w* joined = gc_joinCurvesToBcurve(3, chain, 0, 0, 1, 0, &nKnots, &knots);
    ASSERT_NE(joined, nullptr);
    std::unique_ptr<double[]> own(knots);
    ASSERT_GT(nKnots, 0);
    EXPECT_NEAR(knots[0], 0.0, 1e-15);
    EXPECT_NEAR(knots[nKnots - 1], 1.0, 1e-15);
    EXPECT_LT((pointAt(joined, 1.0 / 3) - mgPoint_c(2, 0, 0)).len(), 1e-9);
    EXPECT_LT((pointAt(joined, 2.0 / 3) - mgPoint_c(0, 2, 0)).len(), 1e-9);
    EXPECT_NEAR(joined->getLength(nullptr), length, lengthTol);
}

TEST_F(BcurveJoinTest, TwoPiecesInFourSections) {
    gcCurve_w* two[2] = {straight(mgPoint_c(0, 0, 0), mgPoint_c(4, 0, 0)),
                         straight(mgPoint_c(4, 0, 0), mgPoint_c(4, 2, 0))};
    int nKnots = 0;
    double* knots = nullptr;
    gcCurve_w* joined = gc_joinCurvesToBcurve(2, two, 0, 0, 1, 4, &nKnots, &knots);
    ASSERT_NE(joined, nullptr);
    std::unique_ptr<double[]> own(knots);
    std::vector<double> distinct;
    for (int i = 0; i < nKnots; ++i)
        if (distinct.empty() || knots[i] - distinct.back() > 1e-12) distinct.push_back(knots[i]);
    ASSERT_EQ(distinct.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(distinct[size_t(i)], 0.25 * i, 1e-12);
    EXPECT_LT((pointAt(joined, 0.5) - mgPoint_c(4, 0, 0)).len(), 1e-9);
    EXPECT_LT((pointAt(joined, 0.25) - mgPoint_c(2, 0, 0)).len(), 1e-9);  // the first piece halved
    EXPECT_LT((pointAt(joined, 0.75) - mgPoint_c(4, 1, 0)).len(), 1e-9);
}

TEST_F(BcurveJoinTest, SingleCurveUntouchedAndGapsRefused) {
    gcCurve_w* one[1] = {chain[1]};
    EXPECT_EQ(gc_joinCurvesToBcurve(1, one, 0, 0, 1, 4, nullptr, nullptr), chain[1]);
    EXPECT_EQ(one[0], chain[1]);
    // Pieces that do not meet give no curve; the replaced curves are not left behind.
    gcCurve_w* apart[2] = {straight(mgPoint_c(0, 0, 0), mgPoint_c(1, 0, 0)),
                           straight(mgPoint_c(5, 5, 0), mgPoint_c(6, 5, 0))};
    const int before = edsps_live_entity_count();
    EXPECT_EQ(gc_joinCurvesToBcurve(2, apart, 0, 0, 0, 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(edsps_live_entity_count(), before);
}

TEST_F(BcurveJoinTest, CollapsedControlPolygonBecomesAStraightLine) {
    double knots[] = {0, 0, 0, 0, 1, 1, 1, 1};
    double tiny[] = {1, 1, 1, 1 + 1e-6, 1, 1, 1 + 1e-6, 1 + 1e-6, 1, 1 + 2e-6, 1 + 1e-6, 1};  // L1 4e-6
    gcBcurve_w* collapsed = gcBcurve_w::make(3, 4, 4, 0, knots, tiny);
    gcCurve_w* line = collapsed->makeLineIfCollapsed();
    ASSERT_NE(line, collapsed);
    int dim = 0, order = 0, n = 0, periodic = 0;
    reinterpret_cast<gcBcurve_w*>(line)->getCtrlPtsData(dim, order, n, periodic, nullptr, 0);
    EXPECT_EQ(order, 2);
    EXPECT_EQ(n, 2);
    // First two control points equal, but a long polygon: kept.
    double longer[] = {0, 0, 0, 0, 0, 0, 1, 1, 0, 2, 0, 0};
    gcBcurve_w* kept = gcBcurve_w::make(3, 4, 4, 0, knots, longer);
    EXPECT_EQ(kept->makeLineIfCollapsed(), kept);
}

} // namespace
