// Trims of real solids by planes and sheets (the kept piece, its volume, the new faces, misses
// that leave the body whole), sections by sheets, face deletion with healing, combining bodies
// and the kernel trim of a sheet at an imprinted edge.
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "geometry/gcSurface.h"
#include "kernel/gcEntityList.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/mgXformBuild.h"
#include "modelling/gcBodyTrim.h"
#include "tests/support/bodyFixtures.h"

#include <gtest/gtest.h>

using namespace zep::fixtures;

namespace {

gcSurface_w* planeAt(double z) { return as<gcSurface_w>(planeSurface(0, 0, z, 0, 0, 1)); }

class TrimTest : public KernelSessionTest {};

// A 10 x 20 x 30 block (z from -15 to 15) cut at z = 9: keeping the top face gives the top
// piece of 6 and deletes the bottom one (which held the body's tag); keeping the bottom face
// gives the body itself with 24. The new-face list holds the one cut face of the kept piece.
TEST_F(TrimTest, PlaneKeepsThePieceOfTheKeepFace) {
    struct Case {
        double keepZ;
        double height;
    } cases[] = {{15.0, 6.0}, {-15.0, 24.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keepZ);
        int body = block(10, 20, 30);
        int keep = flatFaceAt(body, 2, c.keepZ);
        ASSERT_NE(keep, 0);
        gcEntityList_c newFaces;
        gcBody_w* kept = as<gcBody_w>(body)->trimBySurf(planeAt(9.0), as<gcTopEnt_w>(keep), nullptr, &newFaces);
        ASSERT_NE(kept, nullptr);
        EXPECT_NEAR(measuredVolume(gc_tagOf(kept)), 10 * 20 * c.height, 1e-6);
        EXPECT_EQ(as<gcFace_w>(keep)->getBody(), kept);
        EXPECT_EQ(alive(body), c.keepZ < 0);  // the bottom piece kept the body's tag
        ASSERT_EQ(newFaces.count(), 1);
        auto* cut = static_cast<gcFace_w*>(newFaces.getAt(0));
        EXPECT_EQ(cut->getBody(), kept);
        Box b = boxOf(gc_tagOf(cut));
        EXPECT_NEAR(b.lo[2], 9.0, 1e-9);
        EXPECT_NEAR(b.hi[2], 9.0, 1e-9);
        EXPECT_EQ(facesOf(gc_tagOf(kept)).size(), 6u);
    }
}

// The cutting plane is placed by the transform: z = 0 moved up by 9.
TEST_F(TrimTest, PlacementMovesACopyOfTheSurface) {
    int body = block(10, 20, 30);
    int keep = flatFaceAt(body, 2, 15.0);
    gcSurface_w* surface = planeAt(0.0);
    mgXform_c up = mg_TranslateXform(mgVector_c(0, 0, 9));
    gcBody_w* kept = as<gcBody_w>(body)->trimBySurf(surface, as<gcTopEnt_w>(keep), &up, nullptr);
    ASSERT_NE(kept, nullptr);
    EXPECT_NEAR(measuredVolume(gc_tagOf(kept)), 1200, 1e-6);
    EXPECT_TRUE(alive(gc_tagOf(surface)));  // the caller's surface is untouched
}

// A plane that misses, or no keep entity: null and the body whole.
TEST_F(TrimTest, MissOrNoKeepLeavesTheBody) {
    int body = block(10, 20, 30);
    std::vector<int> before = facesOf(body);
    gcEntityList_c newFaces;
    EXPECT_EQ(as<gcBody_w>(body)->trimBySurf(planeAt(40.0), as<gcTopEnt_w>(before[0]), nullptr, &newFaces), nullptr);
    EXPECT_EQ(as<gcBody_w>(body)->trimBySurf(planeAt(0.0), nullptr, nullptr, &newFaces), nullptr);
    EXPECT_EQ(newFaces.count(), 0);
    EXPECT_EQ(facesOf(body), before);
    EXPECT_NEAR(measuredVolume(body), 6000, 1e-6);
    // A kernel fault: the body survives.
    edsps_seam_arm("SECTBY", 9010);
    EXPECT_EQ(as<gcBody_w>(body)->trimBySurf(planeAt(0.0), as<gcTopEnt_w>(before[0]), nullptr, nullptr), nullptr);
    EXPECT_NEAR(measuredVolume(body), 6000, 1e-6);
}

// trimBySurfs through a sheet made of the surface: the piece of the keep face, the caller's
// surface left alive; a surface that misses gives null and leaves the body whole.
TEST_F(TrimTest, TrimBySurfsKeepsThePieceOfTheKeepFace) {
    int body = block(10, 20, 30);
    int keep = flatFaceAt(body, 2, 15.0);
    gcEntityList_c surfaces;
    gcSurface_w* plane = planeAt(0.0);
    surfaces.add(reinterpret_cast<gcTopEnt_w*>(plane));
    mgXform_c up = mg_TranslateXform(mgVector_c(0, 0, 9));
    gcBody_w* kept = as<gcBody_w>(body)->trimBySurfs(&surfaces, as<gcTopEnt_w>(keep), &up);
    ASSERT_NE(kept, nullptr);
    EXPECT_NEAR(measuredVolume(gc_tagOf(kept)), 1200, 1e-6);
    EXPECT_EQ(as<gcFace_w>(keep)->getBody(), kept);
    EXPECT_TRUE(alive(gc_tagOf(plane)));

    int other = block(10, 20, 30);
    gcEntityList_c far;
    far.add(reinterpret_cast<gcTopEnt_w*>(planeAt(100.0)));
    EXPECT_EQ(as<gcBody_w>(other)->trimBySurfs(&far, as<gcTopEnt_w>(facesOf(other)[0]), nullptr), nullptr);
    EXPECT_NEAR(measuredVolume(other), 6000, 1e-6);
    EXPECT_EQ(as<gcBody_w>(other)->trimBySurfs(&far, nullptr, nullptr), nullptr);
}

// trimBySheet: a sheet across the whole block splits it (1, two bodies); a sheet that misses
// the block gives 0 with the kernel's fault; sectionBodyBySheet keeps every piece.
TEST_F(TrimTest, SheetsSplitAndSection) {
    int body = block(10, 20, 30);
    gcEntityList_c results;
    int fault = -1;
    EXPECT_EQ(as<gcBody_w>(body)->trimBySheet(as<gcBody_w>(planarSheet(50.0)), &results, &fault), 1);
    EXPECT_EQ(fault, 0);
    ASSERT_EQ(results.count(), 2);
    EXPECT_NEAR(measuredVolume(gc_tagOf(results.getAt(0))) + measuredVolume(gc_tagOf(results.getAt(1))), 6000, 1e-6);

    int far = block(10, 10, 10, 0, 0, 100);
    gcEntityList_c none;
    EXPECT_EQ(as<gcBody_w>(far)->trimBySheet(as<gcBody_w>(planarSheet(50.0)), &none, &fault), 0);
    EXPECT_NE(fault, 0);
    EXPECT_NEAR(measuredVolume(far), 1000, 1e-6);

    for (int sense : {0, 1}) {
        SCOPED_TRACE(sense);
        int target = block(10, 20, 30);
        gcEntityList_c pieces;
        ASSERT_EQ(as<gcBody_w>(target)->sectionBodyBySheet(as<gcBody_w>(planarSheet(50.0)), sense, &pieces, 1, nullptr),
                  1);
        ASSERT_EQ(pieces.count(), 2);
        EXPECT_NEAR(measuredVolume(gc_tagOf(pieces.getAt(0))), 3000, 1e-6);
        EXPECT_NEAR(measuredVolume(gc_tagOf(pieces.getAt(1))), 3000, 1e-6);
    }
}

// performBoolean with the subtract token: a corner notch.
TEST_F(TrimTest, PerformBoolean) {
    int body = block(10, 10, 10);
    gcEntityList_c results;
    int fault = -1;
    EXPECT_EQ(as<gcBody_w>(body)->performBoolean(15902, as<gcBody_w>(block(10, 10, 10, 5, 5, 5)), &results, &fault), 1);
    EXPECT_EQ(fault, 0);
    EXPECT_NEAR(measuredVolume(body), 1000 - 125, 1e-6);
}

// A square boss on a block deleted with healing: the block's volume comes back; the option
// that PK_FACE_delete cannot take is refused before the kernel.
TEST_F(TrimTest, DeleteFacesHealsABossAway) {
    for (int variant : {0, 1}) {
        SCOPED_TRACE(variant);
        int body = block(10, 10, 10);
        ASSERT_EQ(unite(body, block(2, 2, 2, 0, 0, 6)), 1);
        ASSERT_NEAR(measuredVolume(body), 1008, 1e-6);
        gcEntityList_c boss;
        for (int f : facesOf(body))
            if (boxOf(f).hi[2] > 5 + 1e-9) boss.add(as<gcTopEnt_w>(f));
        ASSERT_EQ(boss.count(), 5);
        if (variant == 0) {
            int fault = -1;
            gcEntityList_c results;
            EXPECT_EQ(as<gcBody_w>(body)->deleteFaces(&boss, gcBody_w::gcMendGrow, &fault, &results), 1);
            EXPECT_EQ(results.count(), 1);
        } else {
            EXPECT_EQ(as<gcBody_w>(body)->deleteFaces2(&boss, gcBody_w::gcMendGrow), 1);
        }
        EXPECT_NEAR(measuredVolume(body), 1000, 1e-6);
        EXPECT_EQ(facesOf(body).size(), 6u);
    }
    int body = block(10, 10, 10);
    gcEntityList_c one;
    one.add(as<gcTopEnt_w>(facesOf(body)[0]));
    EXPECT_EQ(as<gcBody_w>(body)->deleteFaces2(&one, gcBody_w::gcMendCap), 0);
    EXPECT_EQ(facesOf(body).size(), 6u);
    // Faces of two bodies: the kernel's fault comes out.
    one.add(as<gcTopEnt_w>(facesOf(block(2, 2, 2, 20, 0, 0))[0]));
    int fault = 0;
    EXPECT_EQ(as<gcBody_w>(body)->deleteFaces(&one, gcBody_w::gcMendGrow, &fault, nullptr), 0);
    EXPECT_NE(fault, 0);
    EXPECT_NEAR(measuredVolume(body), 1000, 1e-6);
}

// Combine: the other block joins this body's outer void as a second lump and dies.
TEST_F(TrimTest, CombinePutsTheOtherBodyIn) {
    int a = block(2, 2, 2), b = block(2, 2, 2, 10, 0, 0);
    EXPECT_EQ(as<gcBody_w>(a)->combine(as<gcBody_w>(b)), 1);
    EXPECT_FALSE(alive(b));
    EXPECT_NEAR(measuredVolume(a), 16, 1e-9);
    EXPECT_EQ(facesOf(a).size(), 12u);
    // Overlapping material is refused.
    EXPECT_EQ(as<gcBody_w>(a)->combine(as<gcBody_w>(block(1, 1, 1))), 0);
}

// gc_trimBody: a line imprinted across a sheet, the half on one side kept.
TEST_F(TrimTest, TrimBodyKeepsOneSide) {
    int sheet = planarSheet(10.0);
    double p[3] = {-5, 0, 0}, d[3] = {1, 0, 0};
    int line = 0, ifail = 0;
    gc_kernelCall([&] { CRLICU(p, d, &line, &ifail); });
    PK_INTERVAL_t range{{0.0, 10.0}};
    int ne = 0, nf = 0;
    PK_ENTITY_t *edges = nullptr, *faces = nullptr;
    ASSERT_EQ(gc_kernelCall([&] { return PK_BODY_imprint_curve(sheet, line, range, &ne, &edges, &nf, &faces); }), 0);
    ASSERT_EQ(ne, 1);
    ASSERT_EQ(nf, 2);
    gcEdge_w* cutEdge = as<gcEdge_w>(edges[0]);
    gcFace_w* keep = boxOf(faces[0]).lo[1] > -1e-9 ? as<gcFace_w>(faces[0]) : as<gcFace_w>(faces[1]);
    gc_MemoryFree(edges);
    gc_MemoryFree(faces);
    gc_trimBody(as<gcBody_w>(sheet), 1, &cutEdge, 1, &keep, 1);
    std::vector<int> left = facesOf(sheet);
    ASSERT_EQ(left, std::vector<int>{gc_tagOf(keep)});
    double area = 0.0;
    EXPECT_EQ(as<gcBody_w>(sheet)->getVolume(&area, -1.0), 1);  // a sheet's amount is its area
    EXPECT_NEAR(area, 50.0, 1e-6);
}

}  // namespace
