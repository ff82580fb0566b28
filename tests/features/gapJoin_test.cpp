// Gap join between blocks: the face moved by the doubling steps until it stops clashing, the
// cases that must leave both bodies alone, and the manifold check that never touches the body.
#include "tests/support/bodyFixtures.h"
#include "features/gcGapJoin.h"
#include "brep/gcBody.h"
#include "edsps/pk.h"
#include "edsps/testSeam.h"
#include "edsps/tokens.h"
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace zep::fixtures;

// The distance moved after k doubling steps from 0.0001.
double movedAfter(int k) { return 0.0001 * ((1 << k) - 1); }

class GapJoinTest : public KernelSessionTest {
protected:
    void TearDown() override {
        edsps_seam_clear();
        PK_SESSION_set_general_topology(0);
        KernelSessionTest::TearDown();
    }
};

// The tool block sticks out of the target's side x = 10: its bottom lies 0.00005 above the
// target's bottom, its top at z = 6. Its two faces across z clash with the target's side once
// each and are the smallest of its clashing faces, so the tool moves first: the bottom leaves
// the side after one step (0.0001), the top after sixteen (it must pass z = 10).
TEST_F(GapJoinTest, SmallestClashingFacesMoveUntilTheyStopClashing) {
    int target = boxFromTo(0, 0, 0, 10, 10, 10);
    int tool = boxFromTo(5, 2.5, 0.00005, 15, 7.5, 6);
    gc_JoinExtendGapFaces(body(target), body(tool));
    EXPECT_NEAR(volumeOf(target), 1000.0, 1e-6);
    Box box = boxOf(tool);
    EXPECT_NEAR(box.lo[2], 0.00005 - movedAfter(1), 1e-9);
    EXPECT_NEAR(box.hi[2], 6.0 + movedAfter(16), 1e-9);
    EXPECT_NEAR(volumeOf(tool), 10.0 * 5.0 * (box.hi[2] - box.lo[2]), 1e-6);
    EXPECT_EQ(body(tool)->check(), 0);
}

TEST_F(GapJoinTest, BodiesThatDoNotInterfereStayAsTheyWere) {
    struct Case {
        const char* what;
        double toolFrom[3], toolTo[3];
        const char* seam;
        int fault;
    };
    const Case cases[] = {
        {"a small gap apart", {10.01, 0, 0}, {20, 10, 10}, nullptr, 0},
        {"abutting over an area", {10, 2, 2}, {20, 8, 8}, nullptr, 0},
        {"tool inside the target", {2, 2, 2}, {8, 8, 8}, nullptr, 0},
        {"clash fault", {5, 2.5, 0.00005}, {15, 7.5, 6}, "PK_TOPOL_clash", edsps::FAULT_BAD_VALUE},
        {"offset fault", {5, 2.5, 0.00005}, {15, 7.5, 6}, "OFFABY", edsps::FAULT_BAD_VALUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int target = boxFromTo(0, 0, 0, 10, 10, 10);
        int tool = boxFromTo(c.toolFrom[0], c.toolFrom[1], c.toolFrom[2], c.toolTo[0], c.toolTo[1], c.toolTo[2]);
        const double toolVolume = volumeOf(tool);
        const int mark = tagMark();
        const int entities = edsps_live_entity_count();
        if (c.seam != nullptr) edsps_seam_arm(c.seam, c.fault);
        gc_JoinExtendGapFaces(body(target), body(tool));
        if (c.seam == nullptr) EXPECT_EQ(edsps_live_entity_count(), entities);  // the transform went
        EXPECT_NEAR(volumeOf(target), 1000.0, 1e-9);
        if (c.seam == nullptr || std::string(c.seam) != "OFFABY") EXPECT_NEAR(volumeOf(tool), toolVolume, 1e-9);
        EXPECT_TRUE(liveBodiesSince(mark).empty());
        edsps_seam_clear();
    }
    gc_JoinExtendGapFaces(nullptr, nullptr);
}

TEST_F(GapJoinTest, OnlyOneGoodManifoldBodyComesBack) {
    int b = block();
    const int mark = tagMark();
    EXPECT_EQ(gc_JoinMakeManifoldBody(body(b)), body(b));
    EXPECT_TRUE(liveBodiesSince(mark).empty());

    // Two cubes meeting along an edge: two manifold bodies, so none; the body stays whole.
    ASSERT_EQ(PK_SESSION_set_general_topology(1), 0);
    int pair = boxFromTo(0, 0, 0, 1, 1, 1);
    ASSERT_EQ(unite(pair, boxFromTo(1, 1, 0, 2, 2, 1)), 1);
    const int before = tagMark();
    EXPECT_EQ(gc_JoinMakeManifoldBody(body(pair)), nullptr);
    EXPECT_NEAR(volumeOf(pair), 2.0, 1e-9);
    EXPECT_TRUE(liveBodiesSince(before).empty());

    edsps_seam_arm("PK_BODY_make_manifold_bodies", edsps::FAULT_BAD_VALUE);
    EXPECT_EQ(gc_JoinMakeManifoldBody(body(b)), nullptr);
    EXPECT_TRUE(alive(b));
    EXPECT_EQ(gc_JoinMakeManifoldBody(nullptr), nullptr);
}

}  // namespace
