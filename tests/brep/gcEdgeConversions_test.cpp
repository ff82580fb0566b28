// An edge's curve as a free B-curve: over the edge only, oriented with the edge on a closed
// curve, refused below the smallest working tolerance, nothing left behind.
#include "tests/support/bodyFixtures.h"
#include "brep/gcEdge.h"
#include "geometry/gcCurve.h"
#include "edsps/testSeam.h"
#include <gtest/gtest.h>

using namespace zep::fixtures;

namespace {

using EdgeConversionsTest = KernelSessionTest;

void expectSame(const mgPoint_c& a, const mgPoint_c& b, const char* what) {
    EXPECT_TRUE(a.isSame(b, 1e-7)) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                   << b.x << ", " << b.y << ", " << b.z << ")";
}

TEST_F(EdgeConversionsTest, ArcOfAClosedCurveRunsFromTheEdgesStartToItsEnd) {
    // Three quarters of an ellipse, and the quarter the other way round: both pieces of one
    // closed curve, each B-curve covering only its edge and running with it.
    const mgPoint_c o(0, 0, 0);
    struct Case {
        mgPoint_c start, end;
    } cases[] = {{{4, 0, 0}, {0, -2, 0}}, {{0, -2, 0}, {4, 0, 0}}};
    for (const Case& c : cases) {
        gcEdge_w* e = gcEdge_w::makeEllipticalArc(o, c.start, c.end, mgUnitVector_c(1, 0, 0),
                                                  mgUnitVector_c(0, 1, 0), mgUnitVector_c(0, 0, 1), 4, 2);
        ASSERT_NE(e, nullptr);
        gcCurve_w* b = e->makeOrientedBcurve(0.01, 0, 0);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->identity(), gcCurve_w::splineCurveType());
        mgPoint_c bs, be;
        b->getEndPts(&bs, &be);
        expectSame(bs, c.start, "start");
        expectSame(be, c.end, "end");
        // The middle of the B-curve lies on the ellipse.
        double range[2] = {0, 0};
        b->getEndParams(range, nullptr);
        mgPoint_c mid;
        ASSERT_EQ(b->getParamPnt(0.5 * (range[0] + range[1]), &mid, nullptr, nullptr, nullptr), 1);
        EXPECT_NEAR(mid.x * mid.x / 16 + mid.y * mid.y / 4, 1.0, 1e-6);
        b->destroy();
        e->destroy();
    }
}

TEST_F(EdgeConversionsTest, OpenAndClosedEdgesKeepTheirCurvesWay) {
    int box = block(10, 20, 30);
    ASSERT_NE(box, 0);
    for (int tag : edgesOf(box)) {
        gcEdge_w* e = as<gcEdge_w>(tag);
        mgPoint_c s, t;
        e->getEndPts(&s, &t);
        gcCurve_w* b = e->makeOrientedBcurve(0.01, 0, 0);
        ASSERT_NE(b, nullptr);
        mgPoint_c bs, be;
        b->getEndPts(&bs, &be);
        // A line is an open curve: the B-curve covers the edge, in the line's direction.
        EXPECT_TRUE((bs.isSame(s, 1e-7) && be.isSame(t, 1e-7)) || (bs.isSame(t, 1e-7) && be.isSame(s, 1e-7)));
        b->destroy();
    }
    int cyl = cylinder(5, 20);
    ASSERT_NE(cyl, 0);
    for (int tag : edgesOf(cyl)) {
        gcCurve_w* b = as<gcEdge_w>(tag)->makeOrientedBcurve(0.01, 0, 0);
        ASSERT_NE(b, nullptr);  // a closed edge: the whole circle
        mgPoint_c bs, be;
        b->getEndPts(&bs, &be);
        expectSame(bs, be, "closed");
        b->destroy();
    }
}

TEST_F(EdgeConversionsTest, ToleranceBelowTheWorkingLimitIsRefused) {
    int box = block();
    gcEdge_w* e = as<gcEdge_w>(edgesOf(box).front());
    // The first conversion gives the edge's curve and vertex points their tags for good.
    if (gcCurve_w* first = e->makeOrientedBcurve(0.01, 0, 0)) first->destroy();
    const int live = edsps_live_entity_count();
    EXPECT_EQ(e->makeOrientedBcurve(1e-3, 0, 0), nullptr);  // 1e-8 working tolerance
    EXPECT_EQ(static_cast<const gcEdge_w*>(nullptr)->makeOrientedBcurve(0.01, 0, 0), nullptr);
    EXPECT_EQ(edsps_live_entity_count(), live);
    gcCurve_w* b = e->makeOrientedBcurve(0.01, 0, 0);  // 1e-7
    EXPECT_NE(b, nullptr);
    if (b) b->destroy();
    EXPECT_EQ(edsps_live_entity_count(), live);
}

} // namespace

namespace {

TEST_F(EdgeConversionsTest, TrimmedCurveOfAnEdgeRunsWithTheEdge) {
    // Every edge of a block and of a cylinder: the trimmed curve starts at the edge's start and
    // ends at its end, whichever way the edge runs along its curve.
    for (int body : {block(10, 20, 30), cylinder(5, 20)}) {
        ASSERT_NE(body, 0);
        for (int tag : edgesOf(body)) {
            gcEdge_w* e = as<gcEdge_w>(tag);
            mgPoint_c s, t;
            e->getEndPts(&s, &t);
            gcCurve_w* c = e->makeTrimmedCurve();
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->identity(), gcCurve_w::trimmedType());
            mgPoint_c cs, ce;
            c->getEndPts(&cs, &ce);
            expectSame(cs, s, "start");
            expectSame(ce, t, "end");
            c->destroy();
        }
    }
    EXPECT_EQ(static_cast<const gcEdge_w*>(nullptr)->makeTrimmedCurve(), nullptr);
}

TEST_F(EdgeConversionsTest, MinimumBodyTakesTheResultOnlyOnSuccess) {
    int slot = -1, result = -1, fail = -1;
    gc_makeMinimumBody(&slot, &result, &fail);
    EXPECT_EQ(fail, 0);
    EXPECT_NE(slot, 0);
    EXPECT_EQ(result, slot);
    int type = 0, ifail = 0;
    gc_kernelCall([&] { ENBYTY(&result, &type, &ifail); });
    EXPECT_EQ(type, gcBody_w::minimumBodyType());
    // A refused kernel call leaves the result as it was.
    edsps_seam_arm("CRMINO", edsps::FAULT_BAD_VALUE);
    int kept = 7;
    gc_makeMinimumBody(&slot, &kept, &fail);
    EXPECT_EQ(fail, edsps::FAULT_BAD_VALUE);
    EXPECT_EQ(kept, 7);
}

} // namespace
