// Edges where two face surfaces meet, cut off by two more: the cut points, the edge body, the
// full turn of a closed intersection, and refusals that change and leave nothing.
#include "tests/support/bodyFixtures.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "geometry/gcSurface.h"
#include "edsps/testSeam.h"
#include <gtest/gtest.h>
#include <cmath>

using namespace zep::fixtures;

namespace {

class EdgeFromSurfacesTest : public KernelSessionTest {
protected:
    // The face of the body flat at coordinate axis = value, as a wrapper; its surface is asked
    // once, so that the tag the kernel gives the body's surface is not counted as made later.
    static gcFace_w* faceAt(int body, int axis, double value) {
        gcFace_w* f = as<gcFace_w>(flatFaceAt(body, axis, value));
        if (f) f->getSurface();
        return f;
    }
};

double edgeLength(gcBody_w* wire) {
    std::vector<int> e = edgesOf(wire->tag());
    return e.size() == 1 ? as<gcEdge_w>(e[0])->curveLength() : -1.0;
}

TEST_F(EdgeFromSurfacesTest, CrossingPlanesCutByParallelPlanesGiveTheStraightEdge) {
    const int box = block(10, 20, 30);  // x = +-5, y = +-10, z = +-15
    gcFace_w* faces[4] = {faceAt(box, 0, 5), faceAt(box, 1, 10), faceAt(box, 2, -15), faceAt(box, 2, 15)};
    const int before = edsps_live_entity_count();
    mgPoint_c start, end;
    ASSERT_EQ(gc_makeEdgeFromSurfaces(faces, &start, &end, nullptr), 1);
    EXPECT_TRUE(start == mgPoint_c(5, 10, -15));
    EXPECT_TRUE(end == mgPoint_c(5, 10, 15));
    EXPECT_EQ(edsps_live_entity_count(), before) << "points only: nothing is kept";

    gcBody_w* wire = nullptr;
    ASSERT_EQ(gc_makeEdgeFromSurfaces(faces, &start, &end, &wire), 1);
    ASSERT_NE(wire, nullptr);
    EXPECT_EQ(bodyType(wire->tag()), edsps::BODY_TYPE_WIRE);
    EXPECT_NEAR(edgeLength(wire), 30.0, 1e-9);
    mgPoint_c a, b;
    as<gcEdge_w>(edgesOf(wire->tag())[0])->getEndPts(&a, &b);
    EXPECT_TRUE((a == start && b == end) || (a == end && b == start));
    EXPECT_EQ(facesOf(box).size(), 6u);  // the block is as it was
    wire->destroy();
    EXPECT_EQ(edsps_live_entity_count(), before);
}

TEST_F(EdgeFromSurfacesTest, OneCuttingSurfaceTwiceGivesTheWholeClosedCurve) {
    // The top cap's plane meets the side of the cylinder in a circle; the plane x = 0 cuts it
    // at one place for both ends, so the edge runs once round.
    const int cyl = cylinder(5.0, 20.0);
    const int cutter = block(10, 20, 30, 5, 0, 0);  // its face x = 0 passes through the axis
    int side = 0;
    for (int f : facesOf(cyl))
        if (as<gcFace_w>(f)->getSurface()->identity() == gcSurface_w::cylinderType()) side = f;
    ASSERT_NE(side, 0);
    gcFace_w* through = faceAt(cutter, 0, 0);
    gcFace_w* faces[4] = {as<gcFace_w>(side), faceAt(cyl, 2, 20), through, through};
    mgPoint_c start, end;
    gcBody_w* wire = nullptr;
    ASSERT_EQ(gc_makeEdgeFromSurfaces(faces, &start, &end, &wire), 1);
    EXPECT_TRUE(start == end);
    EXPECT_NEAR(std::fabs(start.y), 5.0, 1e-9);
    EXPECT_NEAR(start.x, 0.0, 1e-9);
    ASSERT_NE(wire, nullptr);
    EXPECT_NEAR(edgeLength(wire), 2 * M_PI * 5.0, 1e-6);
    wire->destroy();
}

TEST_F(EdgeFromSurfacesTest, SurfacesThatDoNotMeetAndBadFacesGiveNothing) {
    const int box = block(10, 20, 30);
    gcFace_w* x5 = faceAt(box, 0, 5);
    gcFace_w* xm5 = faceAt(box, 0, -5);
    gcFace_w* y10 = faceAt(box, 1, 10);
    gcFace_w* z15 = faceAt(box, 2, 15);
    gcFace_w* zm15 = faceAt(box, 2, -15);
    const int dead = block(1, 1, 1);
    gcFace_w* deadFace = as<gcFace_w>(facesOf(dead)[0]);
    deleteEntity(dead);
    gcFace_w* edgeAsFace = as<gcFace_w>(edgesOf(box)[0]);
    const int before = edsps_live_entity_count();
    struct Case {
        const char* what;
        gcFace_w* faces[4];
    } cases[] = {
        {"parallel planes", {x5, xm5, z15, zm15}},
        {"a cutting plane parallel to the line", {x5, y10, xm5, z15}},
        {"a null face", {x5, y10, nullptr, z15}},
        {"a dead face", {x5, deadFace, zm15, z15}},
        {"an edge for a face", {edgeAsFace, y10, zm15, z15}},
    };
    for (Case& c : cases) {
        mgPoint_c start(7, 7, 7), end(7, 7, 7);
        gcBody_w* wire = reinterpret_cast<gcBody_w*>(1);
        EXPECT_EQ(gc_makeEdgeFromSurfaces(c.faces, &start, &end, &wire), 0) << c.what;
        EXPECT_EQ(wire, nullptr) << c.what;
        EXPECT_TRUE(end == mgPoint_c(7, 7, 7)) << c.what;
        EXPECT_EQ(edsps_live_entity_count(), before) << c.what;
    }
    EXPECT_EQ(gc_makeEdgeFromSurfaces(nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(facesOf(box).size(), 6u);
}

TEST_F(EdgeFromSurfacesTest, AKernelRefusalLeavesNothingBehind) {
    const int box = block(10, 20, 30);
    gcFace_w* faces[4] = {faceAt(box, 0, 5), faceAt(box, 1, 10), faceAt(box, 2, -15), faceAt(box, 2, 15)};
    const int before = edsps_live_entity_count();
    for (const char* routine : {"INSUSU", "INCUSU", "CRBYGE"}) {
        edsps_seam_arm(routine, edsps::FAULT_ALGORITHM);
        mgPoint_c start, end;
        gcBody_w* wire = nullptr;
        EXPECT_EQ(gc_makeEdgeFromSurfaces(faces, &start, &end, &wire), 0) << routine;
        EXPECT_EQ(wire, nullptr) << routine;
        EXPECT_EQ(edsps_live_entity_count(), before) << routine;
        edsps_seam_clear();
    }
}

} // namespace
