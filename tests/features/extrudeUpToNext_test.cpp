// Extrusion up to next: swept columns and sheets cut back at the next face of a target,
// checked by the volume or area left.
#include "tests/support/bodyFixtures.h"
#include "tests/features/extrudeSupport.h"
#include "features/gcExtrudeUpToNextInternal.h"
#include "brep/gcBody.h"
#include "brep/gcFace.h"
#include "brep/gcEdge.h"
#include "kernel/gcEntityList.h"
#include "mathgeom/mgPoint.h"
#include "edsps/testSeam.h"

#include <gtest/gtest.h>

using namespace zep::fixtures;
using namespace zep::extrude;

namespace {

class ExtrudeUpToNextTest : public KernelSessionTest {
protected:
    // A swept column over the 10 x 10 square at x, y in [-5, 5] from z0 to z1.
    static gcBody_w* column(double z0, double z1) { return as<gcBody_w>(boxFromTo(-5, -5, z0, 5, 5, z1)); }
    static gcFace_w* faceAt(gcBody_w* body, double z) {
        return as<gcFace_w>(flatFaceAt(gc_tagOf(body), 2, z));
    }

    const mgPoint_c P0{-5, -5, 0};
    const mgUnitVector_c up{0, 0, 1};
};

} // namespace

// Adding material below an overhang: the subtraction leaves the piece at the start face, which
// ends at the overhang's lower face (z = 20).
TEST_F(ExtrudeUpToNextTest, AddingMaterialBelowAnOverhangEndsAtItsLowerFace) {
    gcBody_w* target = as<gcBody_w>(boxFromTo(-20, -20, 20, 20, 20, 30));
    gcBody_w* swept = column(0, 31);
    utStatus_c status = gc_upToNextSolid(target, &swept, faceAt(swept, 0), P0, up, 31, 0, 1);
    ASSERT_TRUE(status.isOk());
    ASSERT_NE(swept, nullptr);
    EXPECT_NEAR(volumeOf(swept), 100.0 * 20.0, 1e-6);
    EXPECT_NEAR(volumeOf(target), 40.0 * 40.0 * 10.0, 1e-6);
}

// Removing material from the top of a block with a closed cavity (z in [-5, 5]): the
// intersection keeps the material between the top face and the cavity.
TEST_F(ExtrudeUpToNextTest, RemovingMaterialIntoABlockEndsAtItsCavity) {
    int block40 = boxFromTo(-20, -20, -20, 20, 20, 20);
    ASSERT_TRUE(subtract(block40, boxFromTo(-8, -8, -5, 8, 8, 5)));
    gcBody_w* target = as<gcBody_w>(block40);
    const mgUnitVector_c down(0, 0, -1);
    gcBody_w* swept = column(-21, 20);
    utStatus_c status =
        gc_upToNextSolid(target, &swept, faceAt(swept, 20), mgPoint_c(-5, -5, 20), down, 41, 1, 1);
    ASSERT_TRUE(status.isOk());
    ASSERT_NE(swept, nullptr);
    EXPECT_NEAR(volumeOf(swept), 100.0 * 15.0, 1e-6);
}

// The target only notches the side of the sweep: one piece that still reaches the far cap and
// no stepped next face to stop it.
TEST_F(ExtrudeUpToNextTest, ASweepThatPassesTheTargetFailsWith11805) {
    gcBody_w* target = as<gcBody_w>(boxFromTo(3, -20, 10, 20, 20, 15));
    gcBody_w* swept = column(0, 16);
    const int mark = tagMark();
    utStatus_c status = gc_upToNextSolid(target, &swept, faceAt(swept, 0), P0, up, 16, 0, 1);
    EXPECT_EQ(status.getMessageId(), 11805);
    EXPECT_EQ(swept, nullptr);
    EXPECT_TRUE(liveBodiesSince(mark).empty());
}

// A wall splits the sweep into two pieces that both hold part of the start face: the warning
// 10724 (severity 1) and the piece of the first start face found.
TEST_F(ExtrudeUpToNextTest, TwoPiecesOnTheStartFaceWarnWith10724) {
    gcBody_w* target = as<gcBody_w>(boxFromTo(-1, -20, -5, 1, 20, 50));
    gcBody_w* swept = column(0, 31);
    utStatus_c status = gc_upToNextSolid(target, &swept, faceAt(swept, 0), P0, up, 31, 0, 0);
    EXPECT_EQ(status.getMessageId(), 10724);
    EXPECT_EQ(status.getSeverity(), utSeverityInfo);
    ASSERT_NE(swept, nullptr);
    EXPECT_NEAR(volumeOf(swept), 4.0 * 10.0 * 31.0, 1e-6);
}

TEST_F(ExtrudeUpToNextTest, NoStartFaceFailsWith10181) {
    gcBody_w* target = as<gcBody_w>(boxFromTo(-20, -20, 20, 20, 20, 30));
    gcBody_w* swept = column(0, 31);
    gcBody_w* before = swept;
    EXPECT_EQ(gc_upToNextSolid(target, &swept, nullptr, P0, up, 31, 0, 1).getMessageId(), 10181);
    EXPECT_EQ(swept, before);
    EXPECT_TRUE(alive(gc_tagOf(swept)));
}

// The ray step's cut at the face it hit (z = 20): through the imprint loop when the face
// covers the sweep, by the face's plane when it covers only half of it.
TEST_F(ExtrudeUpToNextTest, TrimAtHitFaceEndsTheSweepAtTheHitFace) {
    struct Case {
        const char* name;
        double x1;
    } cases[] = {{"face covering the sweep", 20.0}, {"face covering half of it", 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gcBody_w* target = as<gcBody_w>(boxFromTo(-20, -20, 20, c.x1, 20, 30));
        gcBody_w* swept = column(0, 31);
        gcBody_w* result =
            gc_trimAtHitFace(swept, faceAt(target, 20), faceAt(swept, 0), mgPoint_c(-2, -2, 0), up, 31.0, 0, nullptr);
        ASSERT_NE(result, nullptr);
        EXPECT_NEAR(volumeOf(result), 100.0 * 20.0, 1e-6);
        EXPECT_EQ(result->check(), 0);
        result->destroy(0);
        target->destroy(0);
    }
}

// Every cut at the hit face failing (the boolean with the loop sheet, then both plane cuts):
// null, and neither the swept body nor the copies made on the way are left behind.
TEST_F(ExtrudeUpToNextTest, TrimAtHitFaceThatFailsLeavesNoBody) {
    gcBody_w* target = as<gcBody_w>(boxFromTo(-20, -20, 20, 20, 20, 30));
    gcBody_w* swept = column(0, 31);
    const int mark = tagMark();
    edsps_seam_arm("BOPBYS", 1);
    edsps_seam_arm("SECTBY", 1);
    edsps_seam_arm("SECTBY", 1);
    gcBody_w* result =
        gc_trimAtHitFace(swept, faceAt(target, 20), faceAt(swept, 0), mgPoint_c(-2, -2, 0), up, 31.0, 0, nullptr);
    EXPECT_EQ(edsps_seam_pending(), 0);
    edsps_seam_clear();
    EXPECT_EQ(result, nullptr);
    EXPECT_FALSE(alive(gc_tagOf(swept)));
    EXPECT_TRUE(liveBodiesSince(mark).empty());
    EXPECT_NEAR(volumeOf(target), 40.0 * 40.0 * 10.0, 1e-6);
}

// A step: the level z = 0 over x < 0 and, up the wall x = 0, the level z = 10 over x > 0. A
// boss on the lower level against the wall meets no face of the target on its way up; the
// stepped next face is the upper level, and the boss ends there.
TEST_F(ExtrudeUpToNextTest, SteppedNextFaceUpTheWall) {
    int step = boxFromTo(-20, -10, -10, 20, 10, 0);
    ASSERT_TRUE(unite(step, boxFromTo(0, -10, 0, 20, 10, 10)));
    gcBody_w* target = as<gcBody_w>(step);
    gcFace_w* upper = faceAt(target, 10);
    ASSERT_NE(upper, nullptr);

    gcBody_w* probe = as<gcBody_w>(boxFromTo(-10, -5, 0, 0, 5, 11));
    EXPECT_EQ(vel_getUpToNextFace(target, faceAt(probe, 0), up), upper);
    // Not along the sweep, or not from a planar face: none.
    EXPECT_EQ(vel_getUpToNextFace(target, faceAt(probe, 0), mgUnitVector_c(0, 0, -1)), nullptr);
    probe->destroy(0);

    gcBody_w* swept = as<gcBody_w>(boxFromTo(-10, -5, 0, 0, 5, 11));
    utStatus_c status =
        gc_upToNextSolid(target, &swept, faceAt(swept, 0), mgPoint_c(-10, -5, 0), up, 11, 0, 1);
    ASSERT_TRUE(status.isOk()) << status.getMessageId();
    ASSERT_NE(swept, nullptr);
    EXPECT_NEAR(volumeOf(swept), 10.0 * 10.0 * 10.0, 1e-6);
}

// Rays from a sample grid of the face: the first face of the target ahead, unless it lies
// within 1.5e-6 of the sample (the face touches the target) or nothing is hit.
TEST_F(ExtrudeUpToNextTest, HitBodyWithFace) {
    gcBody_w* target = as<gcBody_w>(boxFromTo(-20, -20, 20, 20, 20, 30));
    gcFace_w* underside = faceAt(target, 20);
    struct Case {
        const char* name;
        double z0, z1, x0;
        int msg;
    } cases[] = {
        {"below the target", 0, 10, -5, 0},
        {"touching the target", 10, 20, -5, 10177},
        {"beside the target", 0, 10, 100, 10177},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gcBody_w* probe = as<gcBody_w>(boxFromTo(c.x0, -5, c.z0, c.x0 + 10, 5, c.z1));
        mgUnitVector_c dir = up;
        gcFace_w* hit = nullptr;
        mgPoint_c hitPoint(1e9, 1e9, 1e9);
        int hits = 0;
        utStatus_c status = vel_hitBodyWithFace(target, faceAt(probe, c.z1), &dir, 0, &hit, hitPoint, &hits);
        EXPECT_EQ(status.getMessageId(), c.msg);
        if (c.msg == 0) {
            EXPECT_EQ(hit, underside);
            EXPECT_NEAR(hitPoint.z, c.z1, 1e-9);
            EXPECT_EQ(hits, 2);  // in at z = 20, out at z = 30
        } else {
            EXPECT_EQ(hit, nullptr);
        }
        probe->destroy(0);
    }
}

// A swept sheet (the wall y = 0 over x in [-5, 5], z from 0 to 31): trimmed to the face of its
// start edge where a target imprints it, left as swept where none does.
TEST_F(ExtrudeUpToNextTest, SheetsAreTrimmedToTheirStartFacesOrStayAsSwept) {
    struct Case {
        const char* name;
        double targetX;
        double area;
    } cases[] = {
        {"meets the target", 0.0, 10.0 * 20.0},
        {"misses the target", 100.0, 10.0 * 31.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int wallBlock = boxFromTo(-5, -1, 0, 5, 0, 31);
        int wall = sheetOfFaceAt(wallBlock, 1, 0.0);
        deleteEntity(wallBlock);
        ASSERT_NE(wall, 0);
        gcBody_w* sheet = as<gcBody_w>(wall);
        gcBody_w* target = as<gcBody_w>(boxFromTo(c.targetX - 20, -20, 20, c.targetX + 20, 20, 30));
        gcEdge_w* startEdge = edgeAtZ0(sheet);
        ASSERT_NE(startEdge, nullptr);
        utStatus_c status = gc_upToNextSheet(target, sheet, startEdge, P0, up, 31.0);
        EXPECT_TRUE(status.isOk());
        EXPECT_NEAR(amountOf(sheet), c.area, 1e-6);
        EXPECT_NEAR(volumeOf(target), 40.0 * 40.0 * 10.0, 1e-6);
        sheet->destroy(0);
        target->destroy(0);
    }
    gcBody_w* target = as<gcBody_w>(boxFromTo(-20, -20, 20, 20, 20, 30));
    EXPECT_EQ(gc_upToNextSheet(target, target, nullptr, P0, up, 31.0).getMessageId(), 11116);
}

// ---- Through the host's entry ---------------------------------------------------------------

namespace {

using ExtrudeUpToNextEntryTest = ExtrudeTest;

} // namespace

TEST_F(ExtrudeUpToNextEntryTest, BelowAnOverhangAndIntoACavity) {
    gcBody_w* overhang = body(boxFromTo(-20, -20, 20, 20, 20, 30));
    gcEndSpec_c spec;
    ASSERT_TRUE(fillEnd(spec, gcEndUpToNext, nullptr).isOk());
    gcEntityList_c results;
    double depth = -1.0;
    utStatus_c st = run(overhang, {squareProfile()}, mgUnitVector_c(0, 0, 1), spec, results, gcSolidBody, 0, &depth);
    ASSERT_TRUE(st.isOk()) << st.getMessageId();
    EXPECT_NEAR(volumeOf(bodyAt(results, 0)), 2000.0, 1e-6);
    EXPECT_EQ(depth, -1.0);  // written for ends at an entity only

    // Cutting down from the top of a block with a closed cavity (z in [-5, 5]).
    int block40 = boxFromTo(-20, -20, -20, 20, 20, 20);
    ASSERT_TRUE(subtract(block40, boxFromTo(-8, -8, -5, 8, 8, 5)));
    int b = boxFromTo(-2, -2, 20, 2, 2, 21);
    int topProfile = sheetOfFaceAt(b, 2, 20.0);
    deleteEntity(b);
    gcEntityList_c cut;
    profiles.removeAll();
    st = run(body(block40), {topProfile}, mgUnitVector_c(0, 0, -1), spec, cut, gcSolidBody, 1);
    ASSERT_TRUE(st.isOk()) << st.getMessageId();
    EXPECT_NEAR(volumeOf(bodyAt(cut, 0)), 4.0 * 4.0 * 15.0, 1e-6);
}
