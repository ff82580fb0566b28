// Drawing state and whole circles on real bodies.
#include "drawingTestSupport.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "drawing/gcCompleteCurve.h"
#include "tests/support/bodyFixtures.h"

using namespace zep::drawing;
using namespace zep::fixtures;
using namespace edsps;

namespace {

using DrawingBodiesTest = CurrentBucketTest<KernelSessionTest>;

} // namespace

TEST_F(DrawingBodiesTest, BodyToleranceFromItsBox) {
    // A block 0.2 long along its diagonal at quality 25: t = 1e-4, drawing tolerance 1e-4.
    const double side = 0.2 / std::sqrt(3.0);
    // The diagonal of a cube is its side times the root of 3, so a side of 0.2 / sqrt(3), about
    // 0.1155, gives the box diagonal of 0.2 that the expected tolerances start from.
    gcBody_w* body = as<gcBody_w>(block(side, side, side));
    ASSERT_NE(body, nullptr);
    // 0.5 is a value the calculation does not give here, so reading 1e-4 afterwards shows that the
    // call itself wrote the global.
    gc_drawingTolerance = 0.5;
    EXPECT_NEAR(gcFindToleranceForBody(body), 1e-4, 1e-12);
    EXPECT_NEAR(gc_drawingTolerance, 1e-4, 1e-12);
    bucket.quality = 50;
    // 0.2 * 0.0005 * (1 - 25 * 0.0127) = 1e-4 * 0.6825, where 25 is the distance of quality 50
    // from 25.
    EXPECT_NEAR(gcFindToleranceForBody(body), 6.825e-5, 1e-12);
    // Something that is not a body has no box: 1e-4, drawing tolerance untouched.
    gc_drawingTolerance = 0.5;
    EXPECT_EQ(gcFindToleranceForBody(nullptr), 1e-4);
    EXPECT_EQ(gcFindToleranceForBody(gc_wrap<gcBody_w>(999999)), 1e-4);
    EXPECT_EQ(gc_drawingTolerance, 0.5);
}

TEST_F(DrawingBodiesTest, WholeCircleOfAnEdgeStartsAtTheEdgesStart) {
    const int cyl = cylinder(5.0, 20.0);
    ASSERT_NE(cyl, 0);
    int circleEdge = 0;
    // The last circle found wins. Either end of the cylinder will do, because the centre below
    // takes its height from the start point of the edge.
    for (int e : edgesOf(cyl))
        if (as<gcEdge_w>(e)->curveType() == gcEnt_w::circleType()) circleEdge = e;
    ASSERT_NE(circleEdge, 0);
    mgPoint_c start;
    ASSERT_TRUE(as<gcEdge_w>(circleEdge)->getCurveData(nullptr, nullptr, &start, nullptr, nullptr, nullptr,
                                                       nullptr, nullptr));
    gcWireframeModeScope_c wireframe;
    replay({openSeg(SEGTYPE_EDGE, circleEdge), circle(circleEdge, {0, 0, start.z}, {0, 0, 1}, 5.0),
            closeSeg(SEGTYPE_EDGE)});
    ASSERT_EQ(bucket.calls().size(), 1u);
    const gcBucketCall_s& c = bucket.calls()[0];
    EXPECT_EQ(c.entity, circleEdge);
    EXPECT_TRUE(same(c.points.front(), start, 1e-9));
    EXPECT_TRUE(same(c.points.back(), start, 1e-9));
}
