// Bend ends classified on exact parts, and coedge trackers that find a bend's coedges again in
// a rebuilt body.
#include "tests/support/sheetMetalFixtures.h"
#include "sheetmetal/gcBendData.h"
#include "sheetmetal/gcCoedgeTracker.h"
#include "brep/gcBody.h"
#include "brep/gcCoEdge.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcLoop.h"
#include "kernel/gcAttrib.h"
#include <gtest/gtest.h>

namespace {

using namespace zep::fixtures;
using Access = gcBendRecordAccess;

// A sharp bend between the flange tops of a part, the plate's top z = 2 fixed.
void fillSharp(gcBendData_c& bend, int body, const mgPoint_c& p, const mgPoint_c& q, int fixedFace, int movingFace) {
    bend.init(coedgeBetween(body, p, q, movingFace), coedgeBetween(body, p, q, fixedFace), nullptr, nullptr, 2.0);
}

TEST_F(KernelSessionTest, EndsAreClassifiedByTheirNeighbourEdges) {
    struct Case {
        const char* what;
        int (*make)();
        mgPoint_c p, q;
        int movingAxis;  // the moving flange top lies at coordinate movingAxis = 2
        int kind[2];
    };
    // The fixed coedge runs against the axis of the bend edge, so end 0 lies at the far end:
    //  - plate with a tab: at y = 10 the edge before the fixed coedge is the concave edge with
    //    the tab's end face, the edge after the moving one the convex tab edge onto that same
    //    face: kind 3; at y = 0 both run onto the front face: kind 1;
    //  - plate with a tab over a relief slot: at y = 9 the edge before runs along the slot's
    //    wall, the edge after along the tab's underside, both convex; the wall's edge before
    //    (under the tab) is concave: kind 2;
    //  - tray: in the corner (2, 2, 2) both neighbour edges are concave: kind 0; the free end
    //    at 20 is of kind 1.
    const Case cases[] = {
        {"plate with a tab", plateWithTab, {2, 0, 2}, {2, 10, 2}, 0, {3, 1}},
        {"plate with a tab over a relief slot", plateWithTabAndReliefSlot, {2, 0, 2}, {2, 9, 2}, 0, {2, 1}},
        {"tray, flange x", trayWithTwoFlanges, {2, 2, 2}, {2, 20, 2}, 0, {1, 0}},
        {"tray, flange y", trayWithTwoFlanges, {2, 2, 2}, {20, 2, 2}, 1, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int body = c.make();
        ASSERT_NE(body, 0);
        gcBendData_c bend(gcBendData_c::sharpBend);
        fillSharp(bend, body, c.p, c.q, flatFaceAt(body, 2, 2.0), flatFaceAt(body, c.movingAxis, 2.0));
        ASSERT_EQ(bend.isValid(), 1);
        EXPECT_EQ(Access::endKind(Access::end(bend, 0)), c.kind[0]);
        EXPECT_EQ(Access::endKind(Access::end(bend, 1)), c.kind[1]);
        deleteEntity(body);
    }
}

TEST_F(KernelSessionTest, TabEndSeesOneConvexNeighbour) {
    int body = plateWithTab();
    ASSERT_NE(body, 0);
    gcBendData_c bend(gcBendData_c::sharpBend);
    fillSharp(bend, body, {2, 0, 2}, {2, 10, 2}, flatFaceAt(body, 2, 2.0), flatFaceAt(body, 0, 2.0));
    const gcBendEnd_c& e = Access::end(bend, 0);
    EXPECT_EQ(Access::previousConvex(e), 0);
    EXPECT_EQ(Access::nextConvex(e), 1);
    int tabEnd = flatFaceAt(body, 1, 10.0);
    EXPECT_EQ(Access::previous(e)->partner()->loop()->face(), face(tabEnd));
    EXPECT_EQ(Access::next(e)->partner()->loop()->face(), face(tabEnd));
}

TEST_F(FormedLBendTest, PreMadeBendHasEndsOfKindZero) {
    EXPECT_NEAR(volumeOf(body), 680.0 + 20.0 * M_PI, 1e-6);
    EXPECT_EQ(bend.getPreMadeBendFace(), face(cylinder));
    EXPECT_EQ(bend.getThickness(), 2.0);
    EXPECT_EQ(bend.isValid(), 1);
    // Both ends run out onto the side faces over convex edges, yet a pre-made bend's ends
    // are never classified.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Access::endKind(Access::end(bend, i)), 0);
        EXPECT_EQ(Access::previousConvex(Access::end(bend, i)), 1);
        EXPECT_EQ(Access::nextConvex(Access::end(bend, i)), 1);
    }
}

TEST_F(FormedLBendTest, TrackerWantsAFlatFaceBesideTheEdge) {
    gcEdge_w* edge = fixedCoedge->edge();
    coedgeTracker_c onFlange(fixedCoedge);
    EXPECT_EQ(Access::trackedEdge(onFlange), edge);
    EXPECT_EQ(Access::trackedFace(onFlange), face(fixedFlange));
    EXPECT_EQ(pointerAttribInts(edge, gcPointerAttrib_w::trackEdge_ad).size(), 1u);
    EXPECT_EQ(onFlange.getNewCoedge(as<gcBody_w>(body)), fixedCoedge);

    // The same edge tracked with the bend's cylinder: the first marked face is not planar.
    coedgeTracker_c onCylinder(edge, face(cylinder));
    EXPECT_EQ(onCylinder.getNewCoedge(as<gcBody_w>(body)), nullptr);
    coedgeTracker_c incomplete(edge, nullptr);
    EXPECT_EQ(incomplete.isComplete(), 0);
    EXPECT_EQ(incomplete.getNewCoedge(as<gcBody_w>(body)), nullptr);
}

// The sharp bend's record, filled, for the tracking tests.
class SharpLTrackingTest : public SharpLBendTest {
protected:
    void SetUp() override {
        SharpLBendTest::SetUp();
        fill(bend);
    }
    gcBendData_c bend{gcBendData_c::sharpBend};
};

TEST_F(SharpLTrackingTest, CoedgesFoundAgainInACopyOfThePart) {
    gcBendData_c adjacent(gcBendData_c::sharpBend);
    adjacent.init(movingCoedge, fixedCoedge, nullptr, nullptr, 2.0);
    adjacent.swapFixedAndMoving();
    bend.addAdjacentBend(&adjacent);
    bend.startTracking();
    ASSERT_NE(bend.getCoedgeTracker(gcBendData_c::movingSide), nullptr);
    EXPECT_EQ(Access::trackedFace(*bend.getCoedgeTracker(gcBendData_c::movingSide)), face(inner));
    EXPECT_EQ(Access::trackedFace(*bend.getCoedgeTracker(gcBendData_c::fixedSide)), face(top));
    EXPECT_NE(adjacent.getCoedgeTracker(gcBendData_c::fixedSide), nullptr);

    // The copy carries the marks on new entities.
    gcBody_w* copy = as<gcBody_w>(body)->copy(1, 1);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(bend.updateCoedges(copy), 1);
    EXPECT_EQ(bend.getFixedCoedge()->loop()->face()->getBody(), copy);
    EXPECT_EQ(bend.getFaceToFix(), face(flatFaceAt(copy->tag(), 2, 2.0)));
    EXPECT_EQ(bend.getFaceToMove(), face(flatFaceAt(copy->tag(), 0, 2.0)));
    EXPECT_EQ(bend.getMovingCoedge()->partner(), bend.getFixedCoedge());
    EXPECT_EQ(Access::endKind(Access::end(bend, 0)), 1);
    EXPECT_EQ(Access::coedge(Access::end(bend, 0))->loop()->face()->getBody(), copy);
    EXPECT_EQ(adjacent.getFixedCoedge(), bend.getMovingCoedge());
}

TEST_F(SharpLTrackingTest, OneLostTrackerLeavesBothCoedges) {
    bend.startTracking();
    gcBody_w* copy = as<gcBody_w>(body)->copy(1, 1);
    ASSERT_NE(copy, nullptr);
    // The moving face's successor loses its mark.
    gcAttrib_w::destroyAllOnEntity(face(flatFaceAt(copy->tag(), 0, 2.0)), gcPointerAttrib_w::trackFace_ad);
    EXPECT_EQ(bend.updateCoedges(copy), 0);
    EXPECT_EQ(bend.getFixedCoedge(), fixedCoedge);
    EXPECT_EQ(bend.getMovingCoedge(), movingCoedge);
}

TEST_F(SharpLTrackingTest, AnAdjacentBendThatFailsEndsTheUpdate) {
    gcBendData_c first(gcBendData_c::sharpBend), lost(gcBendData_c::sharpBend), after(gcBendData_c::sharpBend);
    for (gcBendData_c* b : {&first, &lost, &after}) b->init(movingCoedge, fixedCoedge, nullptr, nullptr, 2.0);
    bend.addAdjacentBend(&first);
    bend.addAdjacentBend(&lost);
    bend.addAdjacentBend(&after);
    bend.startTracking();
    // The second adjacent bend's moving side has no coedge to track any more.
    lost.setCoedges(nullptr, fixedCoedge);
    lost.startTracking();
    EXPECT_EQ(lost.getCoedgeTracker(gcBendData_c::movingSide), nullptr);
    EXPECT_NE(lost.getCoedgeTracker(gcBendData_c::fixedSide), nullptr);

    gcBody_w* copy = as<gcBody_w>(body)->copy(1, 1);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(bend.updateCoedges(copy), 0);
    EXPECT_EQ(bend.getFixedCoedge()->edge()->getBody(), copy);
    EXPECT_EQ(first.getFixedCoedge()->edge()->getBody(), copy);
    EXPECT_EQ(after.getFixedCoedge(), fixedCoedge);
}

}  // namespace
