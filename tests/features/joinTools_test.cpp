// Joining extruded tools with the part: unions through a marked edge or without one, tools
// merged by imprinting and knitting (bosses and pockets), islands subtracted keeping the piece
// at a planar face, and the statuses of what fails.
#include "tests/support/bodyFixtures.h"
#include "features/gcJoinTools.h"
#include "brep/gcEdge.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcMessageIds.h"
#include "mathgeom/mgPoint.h"
#include "gtest/gtest.h"

using namespace zep::fixtures;

namespace {

class JoinToolsTest : public KernelSessionTest {
protected:
    // The tool's edge farthest along +x (kernel order breaks ties): away from any intersection.
    static gcEdge_w* farEdge(gcBody_w* tool) {
        gcEdge_w* best = nullptr;
        double bestX = -1e300;
        for (gcEdge_w* e = tool->getFirstEdge(); e != nullptr; e = e->getNextInBody()) {
            mgPoint_c s, t;
            e->getEndPts(&s, &t);
            if (s.x + t.x > bestX + 1e-9) bestX = s.x + t.x, best = e;
        }
        return best;
    }
};

TEST_F(JoinToolsTest, UniteManyGoesThroughTheMarkerOnlyForOneMarkedTool) {
    const int mark = tagMark();
    int target = boxFromTo(0, 0, 0, 10, 10, 10);
    gcEntityList_c none;
    int count = -7;
    EXPECT_TRUE(vel_UniteMany(1, body(target), &none, &count, 0).isOk());
    EXPECT_EQ(count, -7);

    // One tool with a marked edge: the marker loses its ids, the count is 1.
    int tool = boxFromTo(5, 0, 0, 15, 10, 10);
    gcEdge_w* marker = farEdge(body(tool));
    marker->setTrackingId(100);
    gcEntityList_c one;
    one.add(body(tool));
    count = -7;
    ASSERT_TRUE(vel_UniteMany(1, body(target), &one, &count, 0).isOk());
    EXPECT_EQ(count, 1);
    ASSERT_TRUE(marker->isValid());
    EXPECT_FALSE(marker->hasTrackingId(0));
    EXPECT_NEAR(volumeOf(target), 1500.0, 1e-6);

    // Two tools: no marker is looked for, the marked edge keeps its id.
    int a = boxFromTo(15, 0, 0, 20, 10, 10), b = boxFromTo(0, 10, 0, 5, 12, 10);
    gcEdge_w* kept = farEdge(body(a));
    kept->setTrackingId(100);
    gcEntityList_c two;
    two.add(body(a));
    two.add(body(b));
    ASSERT_TRUE(vel_UniteMany(1, body(target), &two, &count, 0).isOk());
    EXPECT_EQ(count, 1);
    ASSERT_TRUE(kept->isValid());
    EXPECT_TRUE(kept->hasTrackingId(100));
    EXPECT_NEAR(volumeOf(target), 1500.0 + 500.0 + 100.0, 1e-6);

    // One tool whose edges carry no marker: an ordinary union.
    int c = boxFromTo(0, -2, 0, 5, 0, 10);
    gcEntityList_c plain;
    plain.add(body(c));
    ASSERT_TRUE(vel_UniteMany(1, body(target), &plain, &count, 0).isOk());
    EXPECT_EQ(count, 1);
    EXPECT_NEAR(volumeOf(target), 2200.0, 1e-6);
    EXPECT_EQ(liveBodiesSince(mark, target).size(), 0u);
}

TEST_F(JoinToolsTest, ExtrudeMergesBossesAndPockets) {
    struct Case {
        const char* what;
        double z0, z1;
        int cut;
        double volume;
    } cases[] = {
        {"a boss on the top face", 0.0, 3.0, 0, 2000.0 + 48.0},
        {"a pocket from the top face", -3.0, 0.0, 1, 2000.0 - 48.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int mark = tagMark();
        int target = boxFromTo(-10, -10, -5, 10, 10, 0);
        int tool = boxFromTo(-2, -2, c.z0, 2, 2, c.z1);
        EXPECT_EQ(vel_Extrude(body(target), body(tool), nullptr, c.cut), 1);
        EXPECT_FALSE(alive(tool));
        EXPECT_EQ(bodyType(target), edsps::BODY_TYPE_SOLID);
        EXPECT_EQ(body(target)->check(), 0);
        EXPECT_NEAR(volumeOf(target), c.volume, 1e-6);
        EXPECT_EQ(body(target)->getNumberFaces(), 11);
        EXPECT_EQ(liveBodiesSince(mark, target).size(), 0u);
        deleteEntity(target);
    }
}

TEST_F(JoinToolsTest, ExtrudeOfAToolApartChangesNothingAndFaultsAreReported) {
    int target = boxFromTo(-10, -10, -5, 10, 10, 0);
    int apart = boxFromTo(20, 20, 0, 22, 22, 3);
    EXPECT_EQ(vel_Extrude(body(target), body(apart), nullptr, 0), 1);
    EXPECT_TRUE(alive(apart));
    EXPECT_EQ(body(target)->getNumberFaces(), 6);
    EXPECT_NEAR(volumeOf(target), 2000.0, 1e-6);

    // A step after the imprint fails: 0, and the target and the tool are left whole.
    for (const char* seam : {"IDFSEN", "DELFAS", "NEGENT", "KNITEN"}) {
        SCOPED_TRACE(seam);
        const int mark = tagMark();
        int target2 = boxFromTo(-10, -10, -5, 10, 10, 0), tool2 = boxFromTo(-2, -2, -3, 2, 2, 0);
        edsps_seam_arm(seam, edsps::FAULT_ALGORITHM);
        EXPECT_EQ(vel_Extrude(body(target2), body(tool2), nullptr, 1), 0);
        EXPECT_EQ(edsps_seam_pending(), 0);
        EXPECT_EQ(bodyType(target2), edsps::BODY_TYPE_SOLID);
        EXPECT_EQ(bodyType(tool2), edsps::BODY_TYPE_SOLID);
        EXPECT_NEAR(volumeOf(target2), 2000.0, 1e-6);
        EXPECT_NEAR(volumeOf(tool2), 48.0, 1e-6);
        EXPECT_EQ(liveBodiesSince(mark), (std::vector<int>{target2, tool2}));
    }
    edsps_seam_clear();
}

// The target 30 x 10 x 10 cut by an island of two slabs (x in [9, 10] and [19, 20]) joined
// outside it: three pieces, 900, 900 and 1000.
class IslandTest : public JoinToolsTest {
protected:
    void SetUp() override {
        JoinToolsTest::SetUp();
        mark = tagMark();
        target = boxFromTo(0, 0, 0, 30, 10, 10);
        island = boxFromTo(9, -1, -1, 10, 12, 11);
        ASSERT_EQ(unite(island, boxFromTo(9, 11, -1, 20, 12, 11)), 1);
        ASSERT_EQ(unite(island, boxFromTo(19, -1, -1, 20, 12, 11)), 1);
    }
    int mark = 0, target = 0, island = 0;
};

TEST_F(IslandTest, KeepsTheLastPieceHoldingThePlanarFace) {
    mgPoint_c at(10, 5, 5);
    mgUnitVector_c along(1, 0, 0);
    gcBody_w* result = nullptr;
    ASSERT_TRUE(vel_SubtractIsland(body(target), body(island), at, along, &result).isOk());
    ASSERT_NE(result, nullptr);
    EXPECT_NEAR(volumeOf(result), 900.0, 1e-6);
    EXPECT_NE(result->getPlanarFace(&at, &along), nullptr);
    EXPECT_FALSE(alive(island));
    // Every other piece is gone.
    std::vector<int> left = liveBodiesSince(0);
    EXPECT_EQ(left, std::vector<int>{result->tag()});
}

TEST_F(IslandTest, WithoutSuchAPieceTheTargetIsTheResult) {
    mgPoint_c at(100, 100, 100);
    mgUnitVector_c along(1, 0, 0);
    gcBody_w* result = nullptr;
    ASSERT_TRUE(vel_SubtractIsland(body(target), body(island), at, along, &result).isOk());
    EXPECT_EQ(result, body(target));
    EXPECT_EQ(liveBodiesSince(0), std::vector<int>{target});
}

TEST_F(IslandTest, AnIslandApartSucceedsAndAKernelFaultGivesNoResult) {
    mgPoint_c at(10, 5, 5);
    mgUnitVector_c along(1, 0, 0);
    gcBody_w* result = nullptr;
    int apart = boxFromTo(50, 0, 0, 51, 1, 1);
    ASSERT_TRUE(vel_SubtractIsland(body(target), body(apart), at, along, &result).isOk());
    EXPECT_EQ(result, body(target));
    EXPECT_FALSE(alive(apart));  // used up, although it removed nothing
    EXPECT_NEAR(volumeOf(target), 3000.0, 1e-6);

    edsps_seam_arm("BOPBYS", edsps::FAULT_BOOLEAN_FAILED);
    utStatus_c st = vel_SubtractIsland(body(target), body(island), at, along, &result);
    EXPECT_EQ(st.getMessageId(), gcMsgIslandNoResult);
    EXPECT_EQ(st.getSeverity(), utSeverityWarning);
    EXPECT_EQ(result, nullptr);
    EXPECT_NEAR(volumeOf(target), 3000.0, 1e-6);
    EXPECT_TRUE(alive(island));
    EXPECT_EQ(liveBodiesSince(mark, target), std::vector<int>{island});
}

} // namespace
