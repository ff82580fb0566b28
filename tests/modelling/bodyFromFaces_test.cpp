// Bodies made from faces and the primitive solids: volumes against their closed forms, what
// travels to the new body and what is stripped, bad input that leaves nothing behind and the
// sources as they were, and the polygon sheet drawn edge by edge.
#include "brep/gcBody.h"
#include "brep/gcFace.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKeeper.h"
#include "mathgeom/mgPoint.h"
#include "tests/support/bodyFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zep::fixtures;

namespace {

class BodyFromFacesTest : public KernelSessionTest {};

void fill(gcEntityList_c& list, const std::vector<int>& faces) {
    for (int f : faces) list.add(as<gcTopEnt_w>(f));
}

// A solid of two separate blocks (the second in the first's void region): 12 faces.
int twoLumps() {
    int a = block(10, 10, 10), b = block(4, 4, 4, 30, 0, 0);
    if (!body(a)->combine(body(b))) return 0;
    return a;
}

TEST_F(BodyFromFacesTest, PrimitivesHaveTheirAnalyticVolumes) {
    const mgUnitVector_c z(0, 0, 1), tilted(mgVector_c(1, 1, 1));
    EXPECT_NEAR(volumeOf(gcBody_w::createCylindricalSolid(mgPoint_c(1, 2, 3), tilted, 3.0, 7.0)), M_PI * 9 * 7, 1e-6);
    // A frustum from radius 4 at the base to 1 at height 6: pi h (a^2 + ab + b^2) / 3; and a point cone.
    gcBody_w* cone = gcBody_w::createConicalSolid(mgPoint_c(0, 0, 0), tilted, 4.0, 1.0, 6.0);
    EXPECT_NEAR(volumeOf(cone), M_PI * 6 * (16 + 4 + 1) / 3, 1e-6);
    EXPECT_NEAR(volumeOf(gcBody_w::createConicalSolid(mgPoint_c(5, 0, 0), z, 0.0, 2.0, 3.0)), M_PI * 4, 1e-6);
    double box[9] = {1, 2, 3, 0, 0, 1, 2, 3, 4};
    gcBody_w* b = gcBody_w::createBodyFromBox(box);
    EXPECT_NEAR(volumeOf(b), 24.0, 1e-9);
    Box bb = boxOf(gc_tagOf(b));  // centred at the point
    EXPECT_NEAR(bb.lo[0], 0.0, 1e-9);
    EXPECT_NEAR(bb.hi[2], 5.0, 1e-9);

    // Kernel faults give null and make nothing.
    const int mark = tagMark();
    EXPECT_EQ(gcBody_w::createCylindricalSolid(mgPoint_c(0, 0, 0), z, 0.0, 5.0), nullptr);
    EXPECT_EQ(gcBody_w::createConicalSolid(mgPoint_c(0, 0, 0), z, 2.0, 2.0, 5.0), nullptr);
    EXPECT_EQ(gcBody_w::createConicalSolid(mgPoint_c(0, 0, 0), z, -1.0, 2.0, 5.0), nullptr);
    double flat[9] = {0, 0, 0, 0, 0, 1, 2, 0, 4};
    EXPECT_EQ(gcBody_w::createBodyFromBox(flat), nullptr);
    EXPECT_TRUE(liveBodiesSince(mark).empty());
}

// The six faces of a block make a solid of copies; the block stays whole. Attributes: the
// automation-only flag strips the automation ones and keeps the others; flag 0 strips all.
TEST_F(BodyFromFacesTest, SolidFromTheFacesOfABlockStripsAttributes) {
    for (int automationOnly : {1, 0}) {
        SCOPED_TRACE(automationOnly);
        int src = block(10, 20, 30);
        int marker = 0;
        const int face = facesOf(src).at(0);
        gcPointerAttrib_w::makeAttribute(as<gcTopEnt_w>(face), gcPointerAttrib_w::faceAutomation_ad, &marker);
        gcPointerAttrib_w::makeAttribute(as<gcTopEnt_w>(face), gcPointerAttrib_w::trackFace_ad, &marker);
        gcEntityList_c faces, made;
        fill(faces, facesOf(src));
        gcBody_w* solid = gcBody_w::createBodyFromFaces(&faces, &made, automationOnly, 0);
        ASSERT_NE(solid, nullptr);
        EXPECT_NE(gc_tagOf(solid), src);
        EXPECT_EQ(bodyType(gc_tagOf(solid)), gcBody_w::solidBodyType());
        EXPECT_NEAR(measuredVolume(gc_tagOf(solid)), 6000.0, 1e-6);
        ASSERT_EQ(made.count(), 1);
        EXPECT_EQ(made.getAt(0), solid);
        EXPECT_EQ(gcAttrib_w::getAllFromBody(solid, gcPointerAttrib_w::faceAutomation_ad, nullptr), 0);
        EXPECT_EQ(gcAttrib_w::getAllFromBody(solid, gcPointerAttrib_w::trackFace_ad, nullptr), automationOnly);
        // The source keeps its faces and attributes.
        EXPECT_EQ(facesOf(src).size(), 6u);
        EXPECT_NEAR(measuredVolume(src), 6000.0, 1e-6);
        EXPECT_EQ(gcAttrib_w::getAllFromBody(body(src), gcPointerAttrib_w::faceAutomation_ad, nullptr), 1);
    }
}

// The face identities a solid keeps (automation-only stripping) are referenced by it: deleting
// it leaves the source's identity alive.
TEST_F(BodyFromFacesTest, KeptFaceIdentitiesAreReferencedByTheSolid) {
    int deleted = 0;
    auto* rep = new CountedSurfaceId(&deleted);
    int src = block(10, 20, 30);
    for (int f : facesOf(src)) gc_AssignSurfId(as<gcFace_w>(f), rep, 0, 1);
    rep->refCount = 1;
    gcEntityList_c faces;
    fill(faces, facesOf(src));
    gcBody_w* solid = gcBody_w::createBodyFromFaces(&faces, nullptr, 1, 0);
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(rep->refCount, 2);
    solid->destroy(0);
    EXPECT_EQ(rep->refCount, 1);
    EXPECT_EQ(deleted, 0);
    body(src)->destroy(0);
    EXPECT_EQ(deleted, 1);
}

// Two closed sets make two solids: with a list out both are listed and the first returned;
// without one the call fails and deletes both.
TEST_F(BodyFromFacesTest, TwoSolidsNeedAListOut) {
    int src = twoLumps();
    ASSERT_NE(src, 0);
    gcEntityList_c faces, made;
    fill(faces, facesOf(src));
    ASSERT_EQ(faces.count(), 12);
    gcBody_w* first = gcBody_w::createBodyFromFaces(&faces, &made, 0, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(made.count(), 2);
    EXPECT_EQ(made.getAt(0), first);
    EXPECT_NEAR(measuredVolume(gc_tagOf(first)), 1000.0, 1e-6);
    EXPECT_NEAR(measuredVolume(gc_tagOf(made.getAt(1))), 64.0, 1e-6);

    const int mark = tagMark();
    EXPECT_EQ(gcBody_w::createBodyFromFaces(&faces, nullptr, 0, 0), nullptr);
    EXPECT_TRUE(liveBodiesSince(mark).empty());
}

// Bad input: faces of two bodies, and an open set without capping, make nothing and leave
// the sources as they were; with capping (mode 1) the open block closes into the solid.
TEST_F(BodyFromFacesTest, BadFaceSetsLeaveNothingAndCappingClosesAnOpenSet) {
    int a = block(10, 10, 10), b = block(10, 10, 10, 50, 0, 0);
    const int live = edsps_live_entity_count();
    gcEntityList_c mixed;
    fill(mixed, facesOf(a));
    mixed.add(as<gcTopEnt_w>(facesOf(b).at(0)));
    const int mark = tagMark();
    EXPECT_EQ(gcBody_w::createBodyFromFaces(&mixed, nullptr, 0, 0), nullptr);

    std::vector<int> five = facesOf(a);
    const int top = flatFaceAt(a, 2, 5.0);
    five.erase(std::find(five.begin(), five.end(), top));
    gcEntityList_c open;
    fill(open, five);
    EXPECT_EQ(gcBody_w::createBodyFromFaces(&open, nullptr, 0, 0), nullptr);
    EXPECT_TRUE(liveBodiesSince(mark).empty());
    EXPECT_EQ(edsps_live_entity_count(), live + 2);  // the two input lists
    EXPECT_EQ(facesOf(a).size(), 6u);
    EXPECT_EQ(facesOf(b).size(), 6u);

    gcBody_w* capped = gcBody_w::createBodyFromFaces(&open, nullptr, 0, 1);
    ASSERT_NE(capped, nullptr);
    EXPECT_EQ(facesOf(gc_tagOf(capped)).size(), 6u);
    EXPECT_NEAR(measuredVolume(gc_tagOf(capped)), 1000.0, 1e-6);
}

// Faces grouped by connection: two neighbours of one block and a face of another block far
// away give one sheet body of two separate sheets (3 faces); the input list is emptied.
TEST_F(BodyFromFacesTest, TopoBodyGroupsConnectedFaces) {
    int a = block(10, 10, 10), b = block(10, 10, 10, 100, 0, 0);
    const int top = flatFaceAt(a, 2, 5.0), side = flatFaceAt(a, 0, 5.0), far = flatFaceAt(b, 2, 5.0);
    int marker = 0;
    gcPointerAttrib_w::makeAttribute(as<gcTopEnt_w>(top), gcPointerAttrib_w::trackFace_ad, &marker);
    gcEntityList_c faces;
    fill(faces, {top, far, side});
    gcBody_w* sheet = gcBody_w::createTopoBodyFromFaces(&faces);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(faces.count(), 0);
    EXPECT_EQ(bodyType(gc_tagOf(sheet)), gcBody_w::sheetBodyType());
    EXPECT_EQ(facesOf(gc_tagOf(sheet)).size(), 3u);
    gcEntityArray_c shells;
    EXPECT_EQ(sheet->getShells(&shells), 2);
    EXPECT_NEAR(amountOf(sheet), 300.0, 1e-6);
    EXPECT_EQ(gcAttrib_w::getAllFromBody(sheet, gcPointerAttrib_w::trackFace_ad, nullptr), 0);
    EXPECT_EQ(gcAttrib_w::getAllFromBody(body(a), gcPointerAttrib_w::trackFace_ad, nullptr), 1);
}

TEST_F(BodyFromFacesTest, GeneralBodyOfFaceCopies) {
    gcEntityList_c none;
    const int mark = tagMark();
    EXPECT_EQ(gcBody_w::createGeneralBodyFromFaces(&none), nullptr);
    EXPECT_EQ(gcBody_w::createGeneralBodyFromFaces(nullptr), nullptr);
    EXPECT_EQ(tagMark(), mark + 2);  // nothing made: the next probe follows the last one

    int src = block(10, 20, 30);
    int marker = 0;
    const int face = facesOf(src).at(0);
    gcPointerAttrib_w::makeAttribute(as<gcTopEnt_w>(face), gcPointerAttrib_w::faceAutomation_ad, &marker);
    gcPointerAttrib_w::makeAttribute(as<gcTopEnt_w>(face), gcPointerAttrib_w::trackFace_ad, &marker);
    gcEntityList_c faces;
    fill(faces, {facesOf(src).at(0), facesOf(src).at(1), facesOf(src).at(2)});
    gcBody_w* general = gcBody_w::createGeneralBodyFromFaces(&faces);
    ASSERT_NE(general, nullptr);
    EXPECT_TRUE(general->isGeneral());
    EXPECT_EQ(facesOf(gc_tagOf(general)).size(), 3u);
    EXPECT_EQ(gcAttrib_w::getAllFromBody(general, gcPointerAttrib_w::faceAutomation_ad, nullptr), 0);
    EXPECT_EQ(gcAttrib_w::getAllFromBody(general, gcPointerAttrib_w::trackFace_ad, nullptr), 1);
    EXPECT_EQ(facesOf(src).size(), 6u);
}

// The polygon sheet: a 10 x 6 rectangle gives a planar sheet of area 60; a repeated point (an
// earlier edge that cannot be drawn) leaves the flag 1 and the triangle's face; a polygon that
// no plane holds fails at its closing edge: flag 0 and a wire without a face.
TEST_F(BodyFromFacesTest, PlanarTrimSurfaceFromAPolygon) {
    struct Case {
        std::vector<double> points;
        int success;
        double area;  // -1: no face
    } cases[] = {
        {{0, 0, 2, 10, 0, 2, 10, 6, 2, 0, 6, 2}, 1, 60.0},
        {{0, 0, 0, 4, 0, 0, 4, 0, 0, 0, 3, 0}, 1, 6.0},
        {{0, 0, 0, 10, 0, 0, 10, 6, 3, 0, 6, 0}, 0, -1.0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.area);
        int success = -1;
        gcBody_w* sheet = gcBody_w::createPlanarTrimSurface(long(c.points.size() / 3), c.points.data(), nullptr, &success);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(success, c.success);
        if (c.area < 0) {
            EXPECT_EQ(bodyType(gc_tagOf(sheet)), gcBody_w::wireBodyType());
            EXPECT_TRUE(facesOf(gc_tagOf(sheet)).empty());
            continue;
        }
        EXPECT_EQ(bodyType(gc_tagOf(sheet)), gcBody_w::sheetBodyType());
        ASSERT_EQ(facesOf(gc_tagOf(sheet)).size(), 1u);
        EXPECT_NEAR(amountOf(sheet), c.area, 1e-9);
        EXPECT_NE(surfaceOf(facesOf(gc_tagOf(sheet)).at(0)), 0);
    }
    int success = -1;
    EXPECT_EQ(gcBody_w::createPlanarTrimSurface(0, nullptr, nullptr, &success), nullptr);
    EXPECT_EQ(success, 0);
}

}  // namespace
