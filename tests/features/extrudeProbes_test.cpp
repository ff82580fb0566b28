// The extrusion probes: the loop of imprinted edges next to a face, start edges, the start
// piece and the depth reached, on real blocks and cylinders.
#include "tests/support/bodyFixtures.h"
#include "features/gcExtrudeProbesInternal.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "kernel/gcEntityList.h"
#include "mathgeom/mgPoint.h"

#include <gtest/gtest.h>
#include <cmath>
#include <vector>

using namespace zep::fixtures;

namespace {

// The edge of the body whose box runs from lo to hi (within 1e-5); 0 when none.
int edgeWithBox(int body, std::vector<double> lo, std::vector<double> hi) {
    for (int e : edgesOf(body)) {
        Box b = boxOf(e);
        bool same = true;
        for (int i = 0; i < 3; ++i)
            same = same && std::fabs(b.lo[i] - lo[i]) < 1e-5 && std::fabs(b.hi[i] - hi[i]) < 1e-5;
        if (same) return e;
    }
    return 0;
}

gcEdge_w* edge(int tag) { return as<gcEdge_w>(tag); }
gcFace_w* face(int tag) { return as<gcFace_w>(tag); }

std::vector<int> tagsOf(const gcEntityList_c& list) {
    std::vector<int> out;
    for (int i = 0; i < list.count(); ++i) out.push_back(gc_tagOf(list.getAt(i)));
    return out;
}

class ExtrudeProbesTest : public KernelSessionTest {};

} // namespace

// Block 10 x 20 x 30 about the origin: top face z = 15, bottom z = -15.
TEST_F(ExtrudeProbesTest, CollectEdgeLoopTakesTheChainTouchingTheFaceSurface) {
    int solid = block();
    ASSERT_NE(solid, 0);
    int top = flatFaceAt(solid, 2, 15.0);
    int topEdge = edgeWithBox(solid, {-5, -10, 15}, {5, -10, 15});
    int riser = edgeWithBox(solid, {-5, -10, -15}, {-5, -10, 15});
    int farBottom = edgeWithBox(solid, {-5, 10, -15}, {5, 10, -15});
    int nearBottom = edgeWithBox(solid, {-5, -10, -15}, {5, -10, -15});
    ASSERT_TRUE(top && topEdge && riser && farBottom && nearBottom);

    struct Case {
        const char* name;
        std::vector<int> edges;
        int result;
        std::vector<int> loop, rest;
    } cases[] = {
        {"empty list", {}, 0, {}, {}},
        {"no edge next to the surface", {farBottom, nearBottom}, 0, {}, {}},
        // The riser joins the top edge through its upper vertex and pulls the near bottom
        // edge in through its lower one; the far bottom edge shares no vertex with either.
        {"two chains", {farBottom, riser, topEdge}, 1, {riser, topEdge}, {farBottom}},
        {"flood through vertices", {nearBottom, farBottom, riser, topEdge}, 1, {nearBottom, riser, topEdge},
         {farBottom}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gcEntityList_c edges, loop, rest;
        for (int e : c.edges) edges.add(edge(e));
        EXPECT_EQ(gc_collectEdgeLoop(face(top), &edges, &loop, &rest), c.result);
        EXPECT_EQ(tagsOf(loop), c.loop);
        EXPECT_EQ(tagsOf(rest), c.rest);
    }
}

TEST_F(ExtrudeProbesTest, CollectEdgeLoopTakesAFullCircleOnItsOwn) {
    int cyl = cylinder(5.0, 20.0);  // z from 0 to 20
    ASSERT_NE(cyl, 0);
    int top = flatFaceAt(cyl, 2, 20.0);
    int topRing = edgeWithBox(cyl, {-5, -5, 20}, {5, 5, 20});
    int bottomRing = edgeWithBox(cyl, {-5, -5, 0}, {5, 5, 0});
    ASSERT_TRUE(top && topRing && bottomRing);
    gcEntityList_c edges, loop;
    edges.add(edge(bottomRing));
    edges.add(edge(topRing));
    // No rest list: only the loop is written.
    EXPECT_EQ(gc_collectEdgeLoop(face(top), &edges, &loop, nullptr), 1);
    EXPECT_EQ(tagsOf(loop), std::vector<int>{topRing});
}

TEST_F(ExtrudeProbesTest, StartEdgesLieInTheProfilePlane) {
    int solid = block();
    int cyl = cylinder(5.0, 20.0);
    ASSERT_TRUE(solid && cyl);
    const mgUnitVector_c up(0.0, 0.0, 1.0), across(1.0, 0.0, 0.0);
    const int topLine = edgeWithBox(solid, {-5, -10, 15}, {5, -10, 15});
    const int riser = edgeWithBox(solid, {-5, -10, -15}, {-5, -10, 15});
    const mgPoint_c corner(-5, -10, 15);
    struct Case {
        const char* name;
        int edge;
        mgPoint_c P0;
        mgUnitVector_c d;
        int expected;
    } cases[] = {
        {"line in the plane", topLine, corner, up, 1},
        {"line leaving the plane", riser, corner, up, 0},
        {"line in another plane", topLine, mgPoint_c(0, 0, 0), up, 0},
        {"line along the direction", topLine, corner, across, 0},
        {"circle in the plane", edgeWithBox(cyl, {-5, -5, 20}, {5, 5, 20}), mgPoint_c(5, 0, 20), up, 1},
        {"circle below the plane", edgeWithBox(cyl, {-5, -5, 0}, {5, 5, 0}), mgPoint_c(5, 0, 20), up, 0},
        {"no edge", 0, mgPoint_c(0, 0, 0), up, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gc_isStartEdge(edge(c.edge), c.P0, c.d), c.expected);
    }
}

TEST_F(ExtrudeProbesTest, PickStartPieceKeepsTheFirstHolderAndDeletesTheRest) {
    // Two blocks start on the plane z = 0, one floats above it.
    int above = boxFromTo(0, 0, 5, 10, 10, 10);
    int first = boxFromTo(20, 0, 0, 30, 10, 10);
    int second = boxFromTo(40, 0, 0, 50, 10, 10);
    ASSERT_TRUE(above && first && second);
    const mgPoint_c P0(0, 0, 0);
    const mgUnitVector_c up(0, 0, 1);
    gcEntityList_c pieces;
    for (int b : {above, first, second}) pieces.add(as<gcBody_w>(b));
    EXPECT_EQ(gc_tagOf(gc_pickStartPiece(&pieces, P0, up)), first);
    EXPECT_TRUE(alive(first));
    EXPECT_FALSE(alive(above));
    EXPECT_FALSE(alive(second));

    int lone = boxFromTo(0, 0, 5, 10, 10, 10);
    gcEntityList_c none;
    none.add(as<gcBody_w>(lone));
    EXPECT_EQ(gc_pickStartPiece(&none, P0, up), nullptr);
    EXPECT_FALSE(alive(lone));
}

TEST_F(ExtrudeProbesTest, MeasureDepthIsTheFarthestEdgeAlongTheRay) {
    int solid = boxFromTo(0, 0, 0, 10, 10, 30);
    ASSERT_NE(solid, 0);
    const mgUnitVector_c up(0, 0, 1);
    double depth = -1.0;
    // From a corner the ray runs along a side edge up to the far cap's corner.
    EXPECT_EQ(gc_measureExtrudeDepth(as<gcBody_w>(solid), mgPoint_c(0, 0, 0), up, &depth), 1);
    EXPECT_NEAR(depth, 30.0, 1e-6);

    depth = -1.0;
    EXPECT_EQ(gc_measureExtrudeDepth(as<gcBody_w>(solid), mgPoint_c(50, 50, 0), up, &depth), 0);
    EXPECT_EQ(depth, -1.0);
}

// The loop sheet of a column imprinted on a wide face: the split face pieces next to the
// imprint, copied without identities; the end body keeps the new edges.
TEST_F(ExtrudeProbesTest, LoopSheetCopiesTheFacePiecesAroundTheImprint) {
    int column = boxFromTo(-5, -5, 0, 5, 5, 40);
    int roof = boxFromTo(-20, -20, 25, 20, 20, 35);
    ASSERT_TRUE(column && roof);
    int underside = flatFaceAt(roof, 2, 25.0);
    const int roofEdges = static_cast<int>(edgesOf(roof).size());
    gcLoopSheet_s out;
    gcBody_w* sheet = gc_makeLoopSheet(face(underside), as<gcBody_w>(column), &out);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(out.stage, gcLoopSheet_s::made);
    EXPECT_EQ(out.loop.count(), 4);
    EXPECT_EQ(out.faces.count(), 2);
    EXPECT_EQ(bodyType(gc_tagOf(sheet)), 5602);
    EXPECT_EQ(static_cast<int>(facesOf(gc_tagOf(sheet)).size()), 2);
    EXPECT_GT(static_cast<int>(edgesOf(roof).size()), roofEdges);

    // A column that misses the face imprints nothing.
    int aside = boxFromTo(100, 100, 0, 110, 110, 40);
    gcLoopSheet_s missed;
    EXPECT_EQ(gc_makeLoopSheet(face(underside), as<gcBody_w>(aside), &missed), nullptr);
    EXPECT_EQ(missed.stage, gcLoopSheet_s::noImprint);
    EXPECT_EQ(missed.count, 0);
}
