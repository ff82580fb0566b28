// Extrusion up to a face or surface and offset from one: the end step cuts a swept column at
// the end entity, checked by the volume left.
#include "tests/support/bodyFixtures.h"
#include "tests/features/extrudeSupport.h"
#include "features/gcEndSpec.h"
#include "features/gcExtrudeUpTo.h"
#include "brep/gcBody.h"
#include "brep/gcFace.h"
#include "geometry/gcSurface.h"
#include "kernel/gcEntityList.h"
#include "mathgeom/mgBBox.h"
#include "mathgeom/mgPoint.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace zep::fixtures;
using namespace zep::extrude;

namespace {

// The column a 10 x 10 profile at z = 0 sweeps by 40 along +z: the swept body the end step
// receives, with its start face at z = 0.
class ExtrudeUpToTest : public KernelSessionTest {
protected:
    void SetUp() override {
        KernelSessionTest::SetUp();
        column = as<gcBody_w>(boxFromTo(-5, -5, 0, 5, 5, 40));
        ASSERT_NE(column, nullptr);
        startFace = as<gcFace_w>(flatFaceAt(gc_tagOf(column), 2, 0.0));
    }

    // One end of the given type, single-ended, up to the entity.
    void fill(gcEndSpecType_e type, gcTopEnt_w* entity, double distance = 0.0) {
        ASSERT_TRUE(fillEnd(spec, type, entity, distance).isOk());
    }

    gcBody_w* endStep() { return endStep(spec); }
    gcBody_w* endStep(gcEndSpec_c& s) {
        return gc_extrudeToEndEntity(column, &s, 0, startFace, P0, up, 40.0, gcSolidBody);
    }

    gcEndSpec_c spec;
    gcBody_w* column = nullptr;
    gcFace_w* startFace = nullptr;
    const mgPoint_c P0{-5, -5, 0};
    const mgUnitVector_c up{0, 0, 1};
};

} // namespace

// A roof block whose underside is z = 25; the column stops there, or 3 short of it, or 3
// beyond it.
TEST_F(ExtrudeUpToTest, PlaneFaceOfAnotherBlockAndItsOffsets) {
    struct Case {
        const char* name;
        gcEndSpecType_e type;
        double distance, height;
    } cases[] = {
        {"up to the face", gcEndUpToEntity, 0.0, 25.0},
        {"offset 3 short", gcEndOffsetFromEntity, 3.0, 22.0},
        {"offset 3 beyond", gcEndOffsetFromEntity, -3.0, 28.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gcEndSpec_c fresh;
        column = as<gcBody_w>(boxFromTo(-5, -5, 0, 5, 5, 40));
        startFace = as<gcFace_w>(flatFaceAt(gc_tagOf(column), 2, 0.0));
        int roof = boxFromTo(-20, -20, 25, 20, 20, 35);
        ASSERT_TRUE(fillEnd(fresh, c.type, as<gcFace_w>(flatFaceAt(roof, 2, 25.0)), c.distance).isOk());
        gcBody_w* result = endStep(fresh);
        ASSERT_NE(result, nullptr);
        EXPECT_NEAR(volumeOf(result), 100.0 * c.height, 1e-6);
        mgBBox_c box;
        ASSERT_TRUE(result->getBBox(&box));
        EXPECT_NEAR(box.high().z, c.height, 1e-6);
        EXPECT_NEAR(box.low().z, 0.0, 1e-6);
        // The end body is only read.
        EXPECT_NEAR(volumeOf(as<gcBody_w>(roof)), 40.0 * 40.0 * 10.0, 1e-6);
        result->destroy(0);
        as<gcBody_w>(roof)->destroy(0);
    }
}

TEST_F(ExtrudeUpToTest, LengthTowardsAPlaneOvershootsAndAParallelPlaneHasNone) {
    int profile = boxFromTo(-5, -5, -1, 5, 5, 0);
    gcEntityList_c profiles;
    profiles.add(as<gcBody_w>(sheetOfFaceAt(profile, 2, 0.0)));
    gcSurface_w* ahead = gc_wrap<gcSurface_w>(planeSurface(0, 0, 25, 0, 0, 1));
    gcSurface_w* parallel = gc_wrap<gcSurface_w>(planeSurface(0, 30, 0, 0, 1, 0));
    ASSERT_TRUE(ahead && parallel);
    // r = half the profile box's diagonal; C its centre, 25 from the plane along the normal.
    const double r = std::sqrt(200.0) / 2.0;
    double length = -1.0;
    EXPECT_EQ(gc_lengthToSurface(ahead, &profiles, &length, up), 1);
    EXPECT_NEAR(length, r + (25.0 + r), 1e-9);
    length = -1.0;
    EXPECT_EQ(gc_lengthToSurface(parallel, &profiles, &length, up), 0);
    EXPECT_EQ(length, -1.0);
}

// A cylinder of radius 10 along y with its axis at z = 30: the column ends at the arc
// z = 30 - sqrt(100 - x^2) over x in [-5, 5].
TEST_F(ExtrudeUpToTest, CylindricalFaceOfASolid) {
    double base[3] = {0, -20, 30}, axis[3] = {0, 1, 0};
    int drum = cylinderAlong(10.0, 40.0, base, axis);
    ASSERT_NE(drum, 0);
    int side = 0;
    for (int f : facesOf(drum))
        if (as<gcFace_w>(f)->isCylindrical()) side = f;
    ASSERT_NE(side, 0);
    fill(gcEndUpToEntity, as<gcFace_w>(side));
    gcBody_w* result = endStep();
    ASSERT_NE(result, nullptr);
    const double underArc = 2.0 * (2.5 * std::sqrt(75.0) + 50.0 * std::asin(0.5));
    EXPECT_NEAR(volumeOf(result), 10.0 * (300.0 - underArc), 1e-3);
    EXPECT_EQ(result->check(), 0);
}

TEST_F(ExtrudeUpToTest, BareSurfaceCutsWithTheSurfaceItself) {
    gcSurface_w* plane = gc_wrap<gcSurface_w>(planeSurface(0, 0, 12, 0, 0, 1));
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(gc_isPlanarEndEntity(gc_wrap<gcTopEnt_w>(gc_tagOf(plane))), 1);
    fill(gcEndUpToEntity, gc_wrap<gcTopEnt_w>(gc_tagOf(plane)));
    gcBody_w* result = endStep();
    ASSERT_NE(result, nullptr);
    EXPECT_NEAR(volumeOf(result), 1200.0, 1e-6);
    EXPECT_TRUE(plane->isValid());
}

TEST_F(ExtrudeUpToTest, PlanarEndClassification) {
    int roof = boxFromTo(-20, -20, 25, 20, 20, 35);
    int sheet = planarSheet();
    int bracket = lBracketSheet();
    int drum = cylinder();
    int drumSide = 0;
    for (int f : facesOf(drum))
        if (as<gcFace_w>(f)->isCylindrical()) drumSide = f;
    EXPECT_EQ(gc_isPlanarEndEntity(as<gcFace_w>(flatFaceAt(roof, 2, 25.0))), 1);
    EXPECT_EQ(gc_isPlanarEndEntity(as<gcFace_w>(facesOf(sheet)[0])), 1);
    EXPECT_EQ(gc_isPlanarEndEntity(as<gcFace_w>(facesOf(bracket)[0])), 0);
    EXPECT_EQ(gc_isPlanarEndEntity(as<gcFace_w>(drumSide)), 0);
    EXPECT_EQ(gc_isPlanarEndEntity(nullptr), 0);
}

// Single-ended up to a face below the profile: the pass turns round; a face ahead, a second
// pass or another end type leave the direction alone.
TEST_F(ExtrudeUpToTest, FaceBehindTheProfileReversesTheDirection) {
    int floorBlock = boxFromTo(-20, -20, -35, 20, 20, -25);
    fill(gcEndUpToEntity, as<gcFace_w>(flatFaceAt(floorBlock, 2, -25.0)));
    mgUnitVector_c dir = up;
    gc_reverseForEndFace(&spec, 0, P0, &dir);
    EXPECT_NEAR(dir.z(), -1.0, 1e-12);

    dir = up;
    gc_reverseForEndFace(&spec, 1, P0, &dir);
    EXPECT_NEAR(dir.z(), 1.0, 1e-12);

    gcEndSpec_c ahead;
    int roof = boxFromTo(-20, -20, 25, 20, 20, 35);
    gcEndSpecType_e types[2] = {gcEndUpToEntity, gcEndBlind};
    double distances[2] = {0, 0}, angles[2] = {0, 0};
    int checks[2] = {0, 0}, dirs[2] = {1, 1}, adjacent[2] = {0, 0};
    gcEntityList_c lists[2];
    lists[0].add(as<gcFace_w>(flatFaceAt(roof, 2, 25.0)));
    ASSERT_TRUE(ahead.set(1, types, distances, lists, checks, dirs, angles, adjacent).isOk());
    dir = up;
    gc_reverseForEndFace(&ahead, 0, P0, &dir);
    EXPECT_NEAR(dir.z(), 1.0, 1e-12);
}

// Use-adjacent-faces on a solid: the column ends at the pieces of the roof's underside around
// its imprint; a column that misses the face gets no end (where the face's plane would still
// have cut it).
TEST_F(ExtrudeUpToTest, UseAdjacentFacesEndsAtTheImprintedFaces) {
    int roof = boxFromTo(-20, -20, 25, 20, 20, 35);
    fill(gcEndUpToEntity, as<gcFace_w>(flatFaceAt(roof, 2, 25.0)));
    spec.setUseAdjacentFaces(1, 0);
    gcBody_w* result = gc_extrudeToAdjacentFaces(column, &spec, 0, startFace, P0, up);
    ASSERT_NE(result, nullptr);
    EXPECT_NEAR(volumeOf(result), 2500.0, 1e-6);

    gcBody_w* aside = as<gcBody_w>(boxFromTo(100, 100, 0, 110, 110, 40));
    gcFace_w* asideStart = as<gcFace_w>(flatFaceAt(gc_tagOf(aside), 2, 0.0));
    EXPECT_EQ(gc_extrudeToAdjacentFaces(aside, &spec, 0, asideStart, mgPoint_c(100, 100, 0), up), nullptr);
}

// Use-adjacent-faces on a sheet: the column ends at the whole sheet (here one roof face),
// keeping the piece with the start face.
TEST_F(ExtrudeUpToTest, UseAdjacentFacesOfASheetEndsAtTheWholeSheet) {
    int roof = boxFromTo(-20, -20, 25, 20, 20, 35);
    int sheet = sheetOfFaceAt(roof, 2, 25.0);
    ASSERT_NE(sheet, 0);
    fill(gcEndUpToEntity, as<gcFace_w>(facesOf(sheet)[0]));
    spec.setUseAdjacentFaces(1, 0);
    gcBody_w* result = gc_extrudeToAdjacentFaces(column, &spec, 0, startFace, P0, up);
    ASSERT_NE(result, nullptr);
    EXPECT_NEAR(volumeOf(result), 2500.0, 1e-6);
    EXPECT_TRUE(alive(sheet));
}

// A face of a one-face sheet as the end: the column is cut at the sheet (solids) and the copies
// made on the way are gone again.
TEST_F(ExtrudeUpToTest, FaceOfAOneFaceSheetEnd) {
    int roof = boxFromTo(-20, -20, 25, 20, 20, 35);
    int sheet = sheetOfFaceAt(roof, 2, 25.0);
    as<gcBody_w>(roof)->destroy(0);
    fill(gcEndUpToEntity, as<gcFace_w>(facesOf(sheet)[0]));
    gcBody_w* result = endStep();
    ASSERT_NE(result, nullptr);
    EXPECT_NEAR(volumeOf(result), 2500.0, 1e-6);
    EXPECT_TRUE(alive(sheet));
    EXPECT_EQ(static_cast<int>(facesOf(sheet).size()), 1);
}

// A solid sweep that misses a sheet of several faces gets no end; the copies made on the way
// are gone with it.
TEST_F(ExtrudeUpToTest, MissingASheetOfSeveralFacesLeavesNothingBehind) {
    int bracket = lBracketSheet();
    ASSERT_NE(bracket, 0);
    fill(gcEndUpToEntity, as<gcFace_w>(facesOf(bracket)[0]));
    gcBody_w* aside = as<gcBody_w>(boxFromTo(100, 100, 0, 110, 110, 40));
    gcFace_w* asideStart = as<gcFace_w>(flatFaceAt(gc_tagOf(aside), 2, 0.0));
    const int mark = tagMark();
    EXPECT_EQ(gc_extrudeToEndEntity(aside, &spec, 0, asideStart, mgPoint_c(100, 100, 0), up, 40.0, gcSolidBody),
              nullptr);
    EXPECT_TRUE(liveBodiesSince(mark).empty());
    EXPECT_TRUE(alive(bracket));
    EXPECT_EQ(static_cast<int>(facesOf(bracket).size()), 2);
}

TEST_F(ExtrudeUpToTest, EndFaceBoxIsTheFaceBoxGrown) {
    int roof = boxFromTo(-20, -20, 25, 20, 20, 35);
    mgBBox_c box;
    EXPECT_EQ(gc_endEntityBox(&spec, 0, 0, as<gcFace_w>(flatFaceAt(roof, 2, 25.0)), &box), 1);
    EXPECT_NEAR(box.low().z, 25.0 - 1e-6, 1e-9);
    EXPECT_NEAR(box.high().x, 20.0 + 1e-6, 1e-9);
}

// ---- Through the host's entry ---------------------------------------------------------------

namespace {

using ExtrudeEndEntityTest = ExtrudeTest;

} // namespace

TEST_F(ExtrudeEndEntityTest, UpToAndOffsetFromThePlaneFaceOfAnotherBlock) {
    struct Case {
        const char* name;
        gcEndSpecType_e type;
        double distance, top;
    } cases[] = {
        {"up to", gcEndUpToEntity, 0.0, 25.0},
        {"offset 3", gcEndOffsetFromEntity, 3.0, 22.0},
        {"offset -3", gcEndOffsetFromEntity, -3.0, 28.0},
    };
    int roof = boxFromTo(-20, -20, 25, 20, 20, 35);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gcEndSpec_c spec;
        ASSERT_TRUE(fillEnd(spec, c.type, as<gcFace_w>(flatFaceAt(roof, 2, 25.0)), c.distance).isOk());
        gcEntityList_c results;
        profiles.removeAll();
        double depth = -1.0;
        utStatus_c st = run(nullptr, {squareProfile()}, mgUnitVector_c(0, 0, 1), spec, results, gcSolidBody, 0, &depth);
        ASSERT_TRUE(st.isOk()) << st.getMessageId();
        ASSERT_EQ(results.count(), 1);
        EXPECT_NEAR(volumeOf(bodyAt(results, 0)), 100.0 * c.top, 1e-6);
        EXPECT_NEAR(depth, c.top, 1e-6);
        EXPECT_NEAR(boxOfBody(bodyAt(results, 0)).high().z, c.top, 1e-6);
        results.deleteAll();
    }
}

TEST_F(ExtrudeEndEntityTest, UpToAPlaneParallelToTheDirectionFails10305) {
    int wall = boxFromTo(20, -20, -20, 30, 20, 20);
    gcEndSpec_c spec;
    ASSERT_TRUE(fillEnd(spec, gcEndUpToEntity, as<gcFace_w>(flatFaceAt(wall, 0, 20.0))).isOk());
    gcEntityList_c results;
    EXPECT_EQ(run(nullptr, {squareProfile()}, mgUnitVector_c(0, 0, 1), spec, results).getMessageId(), 10305);
    EXPECT_EQ(results.count(), 0);
}

TEST_F(ExtrudeEndEntityTest, UpToAFaceBehindTheProfileRunsTheOtherWay) {
    int floorBlock = boxFromTo(-20, -20, -35, 20, 20, -25);
    gcEndSpec_c spec;
    ASSERT_TRUE(fillEnd(spec, gcEndUpToEntity, as<gcFace_w>(flatFaceAt(floorBlock, 2, -25.0))).isOk());
    gcEntityList_c results;
    utStatus_c st = run(nullptr, {squareProfile()}, mgUnitVector_c(0, 0, 1), spec, results);
    ASSERT_TRUE(st.isOk()) << st.getMessageId();
    ASSERT_EQ(results.count(), 1);
    EXPECT_NEAR(volumeOf(bodyAt(results, 0)), 2500.0, 1e-6);
    EXPECT_NEAR(boxOfBody(bodyAt(results, 0)).low().z, -25.0, 1e-6);
}

TEST_F(ExtrudeEndEntityTest, UpToABareSurfaceAndUpToACylindricalFace) {
    gcEndSpec_c spec;
    ASSERT_TRUE(fillEnd(spec, gcEndUpToEntity, gc_wrap<gcTopEnt_w>(planeSurface(0, 0, 12, 0, 0, 1))).isOk());
    gcEntityList_c results;
    ASSERT_TRUE(run(nullptr, {squareProfile()}, mgUnitVector_c(0, 0, 1), spec, results).isOk());
    EXPECT_NEAR(volumeOf(bodyAt(results, 0)), 1200.0, 1e-6);

    double base[3] = {0, -20, 30}, axis[3] = {0, 1, 0};
    int drum = cylinderAlong(10.0, 40.0, base, axis);
    int side = 0;
    for (int f : facesOf(drum))
        if (as<gcFace_w>(f)->isCylindrical()) side = f;
    gcEndSpec_c toDrum;
    ASSERT_TRUE(fillEnd(toDrum, gcEndUpToEntity, as<gcFace_w>(side)).isOk());
    gcEntityList_c onDrum;
    profiles.removeAll();
    utStatus_c st = run(nullptr, {squareProfile()}, mgUnitVector_c(0, 0, 1), toDrum, onDrum);
    ASSERT_TRUE(st.isOk()) << st.getMessageId();
    const double underArc = 2.0 * (2.5 * std::sqrt(75.0) + 50.0 * std::asin(0.5));
    EXPECT_NEAR(volumeOf(bodyAt(onDrum, 0)), 10.0 * (300.0 - underArc), 1e-3);
}

