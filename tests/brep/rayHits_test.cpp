// Rays through real bodies: hit counts, depths from the given start, the nearest face and its
// normal, edge and vertex picks within a radius, and the visibility filters of section bodies.
#include "tests/support/bodyFixtures.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "geometry/gcSurface.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcEntityList.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/uoSelectType.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace zep::fixtures;

namespace {

class RayHitsTest : public KernelSessionTest {};

// The hits of one ray: entities in list order and their depths.
struct Hits {
    std::vector<int> entities;
    std::vector<double> depths;
    mgPoint_c first;
    bool depthsNull = true;
};

Hits shoot(int body, mgPoint_c start, mgUnitVector_c dir, const uoSelectType_e& select, double radius = 0.01) {
    Hits h;
    gcEntityList_c list;
    double* depths = nullptr;
    int n = as<gcBody_w>(body)->getRayHits(&start, &dir, radius, select, &list, depths, &h.first);
    std::unique_ptr<double[]> owned(depths);
    h.depthsNull = depths == nullptr;
    EXPECT_EQ(n, list.count());
    for (int i = 0; i < list.count(); ++i) {
        h.entities.push_back(list.getAt(i)->tag());
        h.depths.push_back(depths[i]);
    }
    return h;
}

int entityClass(int tag) {
    PK_CLASS_t cls = 0;
    gc_kernelCall([&] { return PK_ENTITY_ask_class(tag, &cls); });
    return cls;
}

TEST_F(RayHitsTest, BlockFacesInDepthOrderMeasuredFromTheGivenStart) {
    int body = block(10.0, 20.0, 30.0);  // x in [-5, 5]
    ASSERT_NE(body, 0);
    Hits h = shoot(body, mgPoint_c(-100.0, 1.0, 2.0), mgUnitVector_c(1.0, 0.0, 0.0), uo_GenSelFACES);
    ASSERT_EQ(h.entities.size(), 2u);
    EXPECT_EQ(h.entities[0], flatFaceAt(body, 0, -5.0));
    EXPECT_EQ(h.entities[1], flatFaceAt(body, 0, 5.0));
    EXPECT_NEAR(h.depths[0], 95.0, 1e-7);
    EXPECT_NEAR(h.depths[1], 105.0, 1e-7);
    EXPECT_TRUE(h.first.isSame(mgPoint_c(-5.0, 1.0, 2.0), 1e-7));

    // A start outside the working cube: the ray is clipped, depths still count from the start.
    Hits far = shoot(body, mgPoint_c(-1000.0, 1.0, 2.0), mgUnitVector_c(1.0, 0.0, 0.0), uo_GenSelFACES);
    ASSERT_EQ(far.depths.size(), 2u);
    EXPECT_NEAR(far.depths[0], 995.0, 1e-6);
    EXPECT_NEAR(far.depths[1], 1005.0, 1e-6);
}

TEST_F(RayHitsTest, MissesGiveNoHitsAndNullDepths) {
    int body = block(10.0, 20.0, 30.0);
    ASSERT_NE(body, 0);
    // Parallel to the working cube and outside it.
    Hits outside = shoot(body, mgPoint_c(-1000.0, 600.0, 0.0), mgUnitVector_c(1.0, 0.0, 0.0), uo_GenSelFACES);
    EXPECT_TRUE(outside.entities.empty());
    EXPECT_TRUE(outside.depthsNull);
    // Inside the cube, past the block.
    Hits past = shoot(body, mgPoint_c(-100.0, 50.0, 0.0), mgUnitVector_c(1.0, 0.0, 0.0),
                      uo_GenSelFACES | uo_GenSelEDGES | uo_GenSelVERTICES);
    EXPECT_TRUE(past.entities.empty());
    EXPECT_TRUE(past.depthsNull);
    // Pointing away from the block.
    Hits away = shoot(body, mgPoint_c(-100.0, 0.0, 0.0), mgUnitVector_c(-1.0, 0.0, 0.0), uo_GenSelFACES);
    EXPECT_TRUE(away.entities.empty());
}

TEST_F(RayHitsTest, HoleLetsTheAxisRayThroughAndACrossRayMeetsItTwice) {
    int body = blockWithHole(40.0, 30.0, 10.0, 5.0);
    ASSERT_NE(body, 0);
    Hits axis = shoot(body, mgPoint_c(0.0, 0.0, 100.0), mgUnitVector_c(0.0, 0.0, -1.0), uo_GenSelFACES);
    EXPECT_TRUE(axis.entities.empty());

    Hits across = shoot(body, mgPoint_c(-100.0, 0.0, 0.0), mgUnitVector_c(1.0, 0.0, 0.0), uo_GenSelFACES);
    ASSERT_EQ(across.entities.size(), 4u);
    const double expected[4] = {80.0, 95.0, 105.0, 120.0};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(across.depths[i], expected[i], 1e-6) << i;
    EXPECT_EQ(across.entities[1], across.entities[2]);  // the hole's face, entered and left
    EXPECT_EQ(as<gcFace_w>(across.entities[1])->isCylindrical(), 1);
}

TEST_F(RayHitsTest, FirstHitGivesNearestFacePointParametersAndOutwardNormal) {
    int body = blockWithHole(40.0, 30.0, 10.0, 5.0);
    ASSERT_NE(body, 0);
    gcFace_w* face = nullptr;
    mgPoint_c at;
    gcSurfaceParam_c uv(-7.0, -7.0);
    mgUnitVector_c normal;
    // Across the hole from inside it: the hole's face, its normal pointing into the hole.
    ASSERT_EQ(as<gcBody_w>(body)->getFirstRayHit(mgPoint_c(0.0, 0.0, 0.0), mgUnitVector_c(1.0, 0.0, 0.0), &face,
                                                   &at, &uv, &normal),
              1);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->isCylindrical(), 1);
    EXPECT_TRUE(at.isSame(mgPoint_c(5.0, 0.0, 0.0), 1e-7));
    EXPECT_NEAR(normal % mgUnitVector_c(-1.0, 0.0, 0.0), 1.0, 1e-9);
    mgPoint_c back;
    ASSERT_EQ(face->getSurface()->evaluatePoint(uv.u(), uv.v(), &back), 1);
    EXPECT_TRUE(back.isSame(at, 1e-7));

    // From above: the top face, outward normal +z.
    ASSERT_EQ(as<gcBody_w>(body)->getFirstRayHit(mgPoint_c(15.0, 0.0, 50.0), mgUnitVector_c(0.0, 0.0, -1.0), &face,
                                                   &at, nullptr, &normal),
              1);
    EXPECT_EQ(face->tag(), flatFaceAt(body, 2, 5.0));
    EXPECT_TRUE(at.isSame(mgPoint_c(15.0, 0.0, 5.0), 1e-7));
    EXPECT_NEAR(normal % mgUnitVector_c(0.0, 0.0, 1.0), 1.0, 1e-9);

    // A miss sets the face to null.
    EXPECT_EQ(as<gcBody_w>(body)->getFirstRayHit(mgPoint_c(0.0, 0.0, 50.0), mgUnitVector_c(0.0, 0.0, -1.0), &face,
                                                   &at, nullptr, nullptr),
              0);
    EXPECT_EQ(face, nullptr);
}

TEST_F(RayHitsTest, EdgesWithinThePickRadiusComeBeforeNearerFaces) {
    int body = block(10.0, 20.0, 30.0);  // top edge along y at x = 5, z = 15
    ASSERT_NE(body, 0);
    const mgUnitVector_c down(0.0, 0.0, -1.0);
    // Just inside the side face x = 5: the top and bottom faces and the two edges along y.
    Hits h = shoot(body, mgPoint_c(4.995, 0.0, 100.0), down, uo_GenSelFACES | uo_GenSelEDGES, 0.01);
    ASSERT_EQ(h.entities.size(), 4u);
    EXPECT_EQ(entityClass(h.entities[0]), 5002);
    EXPECT_EQ(entityClass(h.entities[1]), 5002);
    EXPECT_EQ(h.entities[2], flatFaceAt(body, 2, 15.0));
    EXPECT_EQ(h.entities[3], flatFaceAt(body, 2, -15.0));
    for (int i = 0; i < 2; ++i) {
        double d = h.depths[i];
        EXPECT_TRUE(std::fabs(d - 85.0) < 0.01 || std::fabs(d - 115.0) < 0.01) << d;
    }
    EXPECT_NEAR(h.depths[2], 85.0, 1e-7);

    // A radius that the ray misses by a little picks nothing.
    Hits none = shoot(body, mgPoint_c(5.02, 0.0, 100.0), down, uo_GenSelEDGES, 0.01);
    EXPECT_TRUE(none.entities.empty());
    // Edges only: the first-hit point is an edge's point.
    Hits edges = shoot(body, mgPoint_c(5.005, 0.0, 100.0), down, uo_GenSelEDGES, 0.01);
    ASSERT_EQ(edges.entities.size(), 2u);
    EXPECT_NEAR(edges.first.x, 5.0, 1e-6);
}

TEST_F(RayHitsTest, VerticesOnlyYieldsThePickedCornersInKernelOrder) {
    int body = block(10.0, 20.0, 30.0);
    ASSERT_NE(body, 0);
    Hits h = shoot(body, mgPoint_c(5.001, 10.0, 100.0), mgUnitVector_c(0.0, 0.0, -1.0), uo_GenSelVERTICES, 0.01);
    ASSERT_EQ(h.entities.size(), 2u);
    std::vector<int> order = verticesOf(body);
    auto pos = [&](int v) { return std::find(order.begin(), order.end(), v) - order.begin(); };
    EXPECT_LT(pos(h.entities[0]), pos(h.entities[1]));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(entityClass(h.entities[i]), 5001);
        EXPECT_TRUE(std::fabs(h.depths[i] - 85.0) < 1e-6 || std::fabs(h.depths[i] - 115.0) < 1e-6);
    }
}

TEST_F(RayHitsTest, SilhouetteCurvesOfThePartAndTheFirstHitOfTheLastKind) {
    int body = block(10.0, 20.0, 30.0);
    ASSERT_NE(body, 0);
    const double p[3] = {20.0, 0.0, 0.0}, d[3] = {0.0, 1.0, 0.0};
    int line = 0, ifail = 0;
    gc_kernelCall([&] { CRLICU(p, d, &line, &ifail); });
    gcEnt_w* curve = gc_wrap<gcEnt_w>(line);  // the part takes wrapper pointers
    ASSERT_EQ(as<gcBody_w>(body)->addGeomsToPart(&curve, 1), 1);
    Hits h = shoot(body, mgPoint_c(20.001, 4.0, 100.0), mgUnitVector_c(0.0, 0.0, -1.0), uo_GenSelSILHOUETTES, 0.01);
    ASSERT_EQ(h.entities.size(), 1u);
    EXPECT_EQ(h.entities[0], line);
    EXPECT_NEAR(h.depths[0], 100.0, 1e-6);

    // Faces and vertices hit: the first-hit point left is the vertices' (the last kind).
    Hits both = shoot(body, mgPoint_c(4.999, 10.0, 100.0), mgUnitVector_c(0.0, 0.0, -1.0),
                      uo_GenSelFACES | uo_GenSelVERTICES, 0.01);
    ASSERT_FALSE(both.entities.empty());
    EXPECT_EQ(entityClass(both.entities[0]), 5001);
    EXPECT_NEAR(both.first.x, 5.0, 1e-9);
}

// The edge between an invisible and a visible face: kept on a cut body, dropped on a
// section-view body (whose rule also drops everything touching the invisible face).
TEST_F(RayHitsTest, VisibilityMarksOfCutAndSectionViewBodies) {
    const mgUnitVector_c down(0.0, 0.0, -1.0);
    const mgPoint_c nearTopEdge(4.995, 0.0, 100.0);
    for (int sectionView = 0; sectionView < 2; ++sectionView) {
        int body = block(10.0, 20.0, 30.0);
        ASSERT_NE(body, 0);
        int top = flatFaceAt(body, 2, 15.0);
        ASSERT_NE(gcPointerAttrib_w::makeAttribute(as<gcFace_w>(top), gcPointerAttrib_w::invisibleFace_ad, nullptr),
                  nullptr);
        gcAttribDef_w* mark = sectionView ? gcPointerAttrib_w::trackBody_ad : gcPointerAttrib_w::surfaceCutBody_ad;
        ASSERT_NE(gcPointerAttrib_w::makeAttribute(as<gcBody_w>(body), mark, nullptr), nullptr);

        Hits h = shoot(body, nearTopEdge, down, uo_GenSelFACES | uo_GenSelEDGES, 0.01);
        std::vector<int> faces, edges;
        for (int e : h.entities) (entityClass(e) == 5004 ? faces : edges).push_back(e);
        ASSERT_EQ(h.depths.size(), h.entities.size());
        EXPECT_EQ(std::count(faces.begin(), faces.end(), top), 0) << sectionView;
        if (sectionView) {
            // The top edge touches the invisible face at its vertices; the bottom edge does not.
            ASSERT_EQ(edges.size(), 1u);
            EXPECT_NEAR(h.depths[0], 115.0, 0.01);
        } else {
            EXPECT_EQ(edges.size(), 2u);  // the top edge stays: one of its faces is visible
        }
        ASSERT_EQ(faces.size(), 1u);
        EXPECT_EQ(faces[0], flatFaceAt(body, 2, -15.0));
        EXPECT_NEAR(h.depths.back(), 115.0, 1e-7);
    }
}

TEST_F(RayHitsTest, EdgeAloneIsPickedOnATemporaryBody) {
    int wire = lineWire(10.0);  // (0, 0, 0) to (10, 0, 0)
    ASSERT_NE(wire, 0);
    gcEdge_w* edge = as<gcEdge_w>(edgesOf(wire).at(0));
    const int before = edsps_live_entity_count();
    mgPoint_c start(3.0, 0.005, 50.0), hit;
    mgUnitVector_c down(0.0, 0.0, -1.0);
    double* depths = nullptr;
    gcEntityList_c list;
    ASSERT_EQ(edge->getRayHits(&start, &down, 0.01, &list, depths, &hit), 1);
    std::unique_ptr<double[]> owned(depths);
    ASSERT_NE(depths, nullptr);
    EXPECT_NEAR(depths[0], 50.0, 1e-6);
    EXPECT_NEAR(hit.x, 3.0, 1e-6);
    EXPECT_EQ(edsps_live_entity_count(), before + 1);  // only the caller's list is left
}

} // namespace
