// Capped bodies joined through middle bodies: three blocks 10 x 10 x 2 in a row united through
// their cap faces into one body of 30 x 10 x 2 = 600; mating faces; caps without faces; missing
// cap arrays; a failing pair that a later success must not hide.
#include "tests/support/bodyFixtures.h"
#include "tests/support/sheetMetalFixtures.h"

#include "sheetmetal/gcBodyCap.h"
#include "sheetmetal/gcBodyCapSteps.h"

#include "brep/gcBody.h"
#include "brep/gcFace.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcMessageIds.h"
#include "edsps/tokens.h"

#include <gtest/gtest.h>

using namespace zep::fixtures;

namespace {

class BodyCap : public KernelSessionTest {
protected:
    void SetUp() override {
        KernelSessionTest::SetUp();
        blocksInRow(blocks);
        for (int b : blocks) ASSERT_NE(b, 0);
    }
    gcFace_w* faceAtX(int block, double x) { return as<gcFace_w>(flatFaceAt(block, 0, x)); }
    // gc_uniteThreeBodies of one cap each: block a with its face x = ax, block b with its face
    // x = bx, through the middle bodies.
    utStatus_c uniteCaps(int a, double ax, int b, double bx, const gcEntityList_c& middle, gcBody_w** result) {
        gcBodyCap_c first(body(a), nullptr), second(body(b), nullptr);
        first.addFace(faceAtX(a, ax));
        second.addFace(faceAtX(b, bx));
        suTypedPtrArray<gcBodyCap_c> firstCaps, secondCaps;
        firstCaps.Add(&first);
        secondCaps.Add(&second);
        return gc_uniteThreeBodies(&firstCaps, middle, &secondCaps, result);
    }
    int blocks[3] = {0, 0, 0};
};

}  // namespace

TEST_F(BodyCap, CapKeepsACopyOfItsFacesAndAnEmptyListWithout) {
    gcEntityList_c faces;
    faces.add(faceAtX(blocks[0], 10));
    gcBodyCap_c cap(body(blocks[0]), &faces);
    faces.removeAll();
    EXPECT_EQ(cap.getFaceList().count(), 1);
    EXPECT_EQ(cap.getBody(), body(blocks[0]));
    gcBodyCap_c bare;
    EXPECT_EQ(bare.getFaceList().count(), 0);  // no list yet: an empty one, no crash
    bare.addFace(faceAtX(blocks[1], 20));
    EXPECT_EQ(bare.getFaceList().count(), 1);
}

// The middle block has one face in the cap face's plane x = 10: taken as it is. The third block
// has none there.
TEST_F(BodyCap, MatingFacesFaceTheCapFace) {
    gcFace_w* capFace = faceAtX(blocks[0], 10);  // normal +x
    std::vector<gcFace_w*> mates;
    EXPECT_EQ(gc_findMatingFaces(body(blocks[1]), capFace, &mates), 1);
    ASSERT_EQ(mates.size(), 1u);
    EXPECT_EQ(mates[0], faceAtX(blocks[1], 10));
    // The third block has no face in the plane x = 10.
    mates.clear();
    EXPECT_EQ(gc_findMatingFaces(body(blocks[2]), capFace, &mates), 0);
    EXPECT_TRUE(mates.empty());
    EXPECT_EQ(gc_findMatingFaces(body(blocks[1]), capFace, nullptr), 0);
}

// Several faces in the cap face's plane x = 10 (normal +x): a slot x in [9, 15], y in [4, 6]
// splits the middle block's face x = 10 in two, both facing the cap and touching it: both mate.
// The slot x in [5, 11] splits the first block's own face x = 10 in two facing the cap's way:
// neither mates.
TEST_F(BodyCap, OfSeveralCandidatesThoseFacingTheCapMate) {
    gcFace_w* capFace = faceAtX(blocks[0], 10);
    const int slotted = boxFromTo(10, 0, 0, 20, 10, 2);
    ASSERT_TRUE(subtract(slotted, boxFromTo(9, 4, -1, 15, 6, 3)));
    std::vector<gcFace_w*> mates;
    EXPECT_EQ(gc_findMatingFaces(body(slotted), capFace, &mates), 1);
    EXPECT_EQ(mates.size(), 2u);
    const int fork = boxFromTo(0, 0, 0, 10, 10, 2);
    ASSERT_TRUE(subtract(fork, boxFromTo(5, 4, -1, 11, 6, 3)));
    mates.clear();
    EXPECT_EQ(gc_findMatingFaces(body(fork), capFace, &mates), 0);
    EXPECT_TRUE(mates.empty());
}

TEST_F(BodyCap, ThreeBlocksUniteThroughTheirCaps) {
    gcEntityList_c middle;
    middle.add(body(blocks[1]));
    gcBody_w* result = nullptr;
    utStatus_c s = uniteCaps(blocks[0], 10, blocks[2], 20, middle, &result);
    ASSERT_TRUE(s.isOk()) << s.getMessageId();
    // The second array's cap goes first, so the first array's body is the last one handled.
    EXPECT_EQ(result, body(blocks[0]));
    EXPECT_NEAR(volumeOf(result), 600.0, 1e-6);
    EXPECT_FALSE(alive(blocks[1]));
    EXPECT_FALSE(alive(blocks[2]));
    EXPECT_EQ(liveBodiesSince(0, blocks[0]).size(), 0u);
}

// Without middle bodies the second cap's body joins the first through the cap faces that touch:
// blocks 0 and 1 meet at x = 10.
TEST_F(BodyCap, NoMiddleBodiesJoinsTheCapBodiesDirectly) {
    gcEntityList_c none;
    gcBody_w* result = nullptr;
    ASSERT_TRUE(uniteCaps(blocks[0], 10, blocks[1], 10, none, &result).isOk());
    EXPECT_EQ(result, body(blocks[0]));
    EXPECT_NEAR(volumeOf(result), 400.0, 1e-6);
    EXPECT_FALSE(alive(blocks[1]));
}

TEST_F(BodyCap, CapFacesTouchingNothingUniteNothing) {
    std::vector<gcFace_w*> cap{faceAtX(blocks[0], 0)};  // the outer end face
    std::vector<gcBody_w*> gathered;
    EXPECT_TRUE(gc_uniteCapWithBodies(body(blocks[0]), cap, {body(blocks[1]), body(blocks[2])}, gathered).isOk());
    EXPECT_EQ(gathered.size(), 3u);
    EXPECT_NEAR(volumeOf(blocks[0]), 200.0, 1e-6);
    EXPECT_TRUE(alive(blocks[1]));
}

TEST_F(BodyCap, MissingOrEmptyCapArraysAreRefused) {
    gcBodyCap_c cap(body(blocks[0]), nullptr);
    suTypedPtrArray<gcBodyCap_c> some, empty;
    some.Add(&cap);
    gcEntityList_c none;
    gcBody_w* result = nullptr;
    const int before = edsps_live_entity_count();
    EXPECT_EQ(gc_uniteThreeBodies(&some, none, nullptr, &result).getMessageId(), gcMsgSheetCutFailed);
    EXPECT_EQ(gc_uniteThreeBodies(nullptr, none, &some, &result).getMessageId(), gcMsgSheetCutFailed);
    EXPECT_EQ(gc_uniteThreeBodies(&empty, none, &some, &result).getMessageId(), gcMsgSheetCutFailed);
    EXPECT_EQ(gc_uniteThreeBodies(&some, none, &empty, &result).getMessageId(), gcMsgSheetCutFailed);
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(edsps_live_entity_count(), before);
}

// The cap of the first block touches the middle block at x = 10 and, through a second cap face,
// a block standing on its top (z = 2). The first pair's face boolean fails; the second unites.
// The walk reports the failure, so that the caller does not take a partial join for success.
TEST_F(BodyCap, FailedPairIsNotHiddenByALaterSuccess) {
    const int onTop = boxFromTo(0, 0, 2, 10, 10, 4);
    ASSERT_NE(onTop, 0);
    std::vector<gcFace_w*> cap{faceAtX(blocks[0], 10), as<gcFace_w>(flatFaceAt(blocks[0], 2, 2.0))};
    std::vector<gcBody_w*> gathered;
    edsps_seam_arm("PK_FACE_boolean", edsps::FAULT_ALGORITHM);
    utStatus_c s = gc_uniteCapWithBodies(body(blocks[0]), cap, {body(blocks[1]), body(onTop)}, gathered);
    edsps_seam_clear();
    EXPECT_FALSE(s.isOk());
    EXPECT_TRUE(alive(blocks[1]));  // the failed pair left it alone
    EXPECT_FALSE(alive(onTop));     // the second pair united it
    EXPECT_NEAR(volumeOf(blocks[0]), 400.0, 1e-6);
}
