// Side surfaces between two sections: coplanar edges give the plane with its four-edge sheet,
// coaxial circles and arcs the cylinder or cone (the solid, its side sheet or the revolved
// sheet, measured against the closed forms), everything else a ruled B-surface through both
// sections; the ruled maker between two B-curves consumes them; failures leave nothing behind.
#include "tests/support/loftFixtures.h"
#include "geometry/gcBsurface.h"
#include "modelling/gcBlendSideSurface.h"
#include "edsps/tokens.h"
#include <cmath>

using namespace zep::fixtures;
using namespace zep::loft;
using zep::checks::kPi;

namespace {

class BlendSideSurfaceTest : public KernelSessionTest {
protected:
    // The maker's kind, its outputs kept for the test to look at and destroy.
    int side(gcEdge_w* a, gcEdge_w* b, mgPoint_c pa, mgPoint_c pb, int sheet = 1, int* senses = nullptr) {
        mgPoint_c points[2] = {pa, pb};
        int forward[2] = {1, 1};
        return gc_makeTwoSectionSideSurface(a, b, points, nullptr, nullptr, senses ? senses : forward, sheet,
                                            &surface, &made);
    }
    void TearDown() override {
        if (made) made->destroy(0);
        KernelSessionTest::TearDown();
    }
    gcSurface_w* surface = nullptr;
    gcBody_w* made = nullptr;
};

TEST_F(BlendSideSurfaceTest, CoaxialFullCirclesGiveTheCylinderOrConeSolidOrItsSideSheet) {
    const double r = 4.0, r2 = 2.0, h = 10.0;
    struct Case {
        double topRadius;  // 0: the top is the apex point
        int sheet;
        int kind;
        double amount;  // the solid's volume or the sheet's area
    } cases[] = {
        {r, 0, gcSurface_w::cylinderType(), kPi * r * r * h},
        {r, 1, gcSurface_w::cylinderType(), 2.0 * kPi * r * h},
        {r2, 0, gcSurface_w::coneType(), kPi * h * (r * r + r * r2 + r2 * r2) / 3.0},
        {0.0, 0, gcSurface_w::coneType(), kPi * r * r * h / 3.0},
        {0.0, 1, gcSurface_w::coneType(), kPi * r * std::sqrt(r * r + h * h)},
    };
    for (const Case& k : cases) {
        gcEdge_w* bottom = circleEdge(r, 0.0);
        gcEdge_w* top = k.topRadius > 0.0 ? circleEdge(k.topRadius, h) : nullptr;
        const mgPoint_c topPoint = k.topRadius > 0.0 ? onCircle(k.topRadius, h, 0.0) : mgPoint_c(0, 0, h);
        const int mark = tagMark();
        EXPECT_EQ(side(bottom, top, onCircle(r, 0.0, 0.0), topPoint, k.sheet), k.kind) << k.topRadius;
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(surface, nullptr);
        EXPECT_EQ(bodyType(made->tag()), k.sheet ? 5602 : 5601);
        EXPECT_NEAR(amountOf(made), k.amount, 1e-6 * k.amount) << k.topRadius << " " << k.sheet;
        // The side sheet is made from the solid's faces; the solid does not stay behind.
        EXPECT_EQ(liveBodiesSince(mark, made->tag()), std::vector<int>{});
        made->destroy(0);
        made = nullptr;
    }
}

TEST_F(BlendSideSurfaceTest, FullCirclesWhoseSeamsDoNotLineUpGiveARuledSurface) {
    // Seams 15 degrees apart are past the 10 degrees allowed: no cylinder, a twisted ruled side.
    const double seam = 15.0 * kPi / 180.0;
    gcEdge_w* bottom = circleEdge(3.0, 0.0);
    gcEdge_w* top = circleEdge(3.0, 6.0, seam);
    EXPECT_EQ(side(bottom, top, onCircle(3.0, 0.0, 0.0), onCircle(3.0, 6.0, seam)), gcSurface_w::splineSurfType());
    ASSERT_NE(surface, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_LT(edgeDeviation(surface, bottom), 1e-6);
    EXPECT_LT(edgeDeviation(surface, top), 1e-6);

    // Within 10 degrees the seams still line up.
    made->destroy(0);
    made = nullptr;
    const double small = 5.0 * kPi / 180.0;
    gcEdge_w* near = circleEdge(3.0, 6.0, small);
    EXPECT_EQ(side(bottom, near, onCircle(3.0, 0.0, 0.0), onCircle(3.0, 6.0, small)), gcSurface_w::cylinderType());
}

TEST_F(BlendSideSurfaceTest, CoaxialArcsGiveTheRevolvedSideThroughTheArcsTurn) {
    // Quarter arcs of radius 5 at z = 0 and z = 8, running the same way: a quarter cylinder;
    // against an arc of radius 2 at the top, a quarter of the cone frustum.
    const double a0 = 0.2, a1 = 0.2 + kPi / 2.0, h = 8.0;
    struct Case {
        double topRadius;
        int kind;
        double area;
    } cases[] = {
        {5.0, gcSurface_w::cylinderType(), 5.0 * (a1 - a0) * h},
        {2.0, gcSurface_w::coneType(), 0.5 * (a1 - a0) * (5.0 + 2.0) * std::sqrt(h * h + 9.0)},
    };
    for (const Case& k : cases) {
        gcEdge_w* bottom = arcEdge(5.0, 0.0, a0, a1);
        gcEdge_w* top = arcEdge(k.topRadius, h, a0, a1);
        EXPECT_EQ(side(bottom, top, onCircle(5.0, 0.0, a0), onCircle(k.topRadius, h, a0)), k.kind);
        ASSERT_NE(made, nullptr);
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->identity(), k.kind);
        EXPECT_NEAR(amountOf(made), k.area, 1e-6 * k.area);
        EXPECT_LT(edgeDeviation(surface, bottom), 1e-7);
        EXPECT_LT(edgeDeviation(surface, top), 1e-7);
        made->destroy(0);
        made = nullptr;
    }
}

TEST_F(BlendSideSurfaceTest, CoplanarOpenEdgesGiveThePlanarFourEdgeSheet) {
    // Opposite sides of the trapezoid (0,0)-(6,0) and (1,4)-(5,4) in the plane z = 2.
    gcEdge_w* a = lineEdge({0, 0, 2}, {6, 0, 2});
    gcEdge_w* b = lineEdge({1, 4, 2}, {5, 4, 2});
    EXPECT_EQ(side(a, b, {0, 0, 2}, {1, 4, 2}), gcSurface_w::planeType());
    ASSERT_NE(made, nullptr);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->identity(), gcSurface_w::planeType());
    EXPECT_EQ(facesOf(made->tag()).size(), 1u);
    EXPECT_EQ(edgesOf(made->tag()).size(), 4u);
    EXPECT_NEAR(amountOf(made), 0.5 * (6.0 + 4.0) * 4.0, 1e-9);
}

TEST_F(BlendSideSurfaceTest, SkewLinesGiveATwoRowRuledSurfaceThroughBoth) {
    gcEdge_w* a = lineEdge({0, 0, 0}, {4, 0, 0});
    gcEdge_w* b = lineEdge({0, 3, 5}, {0, 7, 5});
    EXPECT_EQ(side(a, b, {0, 0, 0}, {0, 3, 5}), gcSurface_w::splineSurfType());
    ASSERT_NE(surface, nullptr);
    EXPECT_NE(made, nullptr);
    int nu = 0, nv = 0, periodic[2] = {0, 0}, uOrder = 0, vOrder = 0;
    double *uk = nullptr, *vk = nullptr;
    static_cast<gcBsurface_w*>(surface)->getKnotVectors(&nu, &nv, &uk, &vk, periodic, &uOrder, &vOrder);
    delete[] uk;
    delete[] vk;
    EXPECT_EQ(vOrder, 2);  // two rows across: straight rulings
    EXPECT_LT(edgeDeviation(surface, a), 1e-9);
    EXPECT_LT(edgeDeviation(surface, b), 1e-9);
    // The ruling from A's start reaches B's start: the sections run the same way.
    EXPECT_NEAR(distanceToSurface(surface, interpolate(0.5, mgPoint_c(0, 0, 0), mgPoint_c(0, 3, 5))), 0.0, 1e-9);
    EXPECT_NEAR(distanceToSurface(surface, interpolate(0.5, mgPoint_c(4, 0, 0), mgPoint_c(0, 7, 5))), 0.0, 1e-9);

    // Against B's sense the rulings cross over: A's start is joined to B's end.
    made->destroy(0);
    made = nullptr;
    int senses[2] = {1, 0};
    EXPECT_EQ(side(a, b, {0, 0, 0}, {0, 7, 5}, 1, senses), gcSurface_w::splineSurfType());
    ASSERT_NE(surface, nullptr);
    EXPECT_NEAR(distanceToSurface(surface, interpolate(0.5, mgPoint_c(0, 0, 0), mgPoint_c(0, 7, 5))), 0.0, 1e-9);

    // With a link between the section ends the surface takes four rows across, still ruled.
    made->destroy(0);
    made = nullptr;
    gcCurve_w* link = gc_makeTrimmedLine({0, 0, 0}, {0, 3, 5});
    mgPoint_c points[2] = {{0, 0, 0}, {0, 3, 5}};
    int forward[2] = {1, 1};
    EXPECT_EQ(gc_makeTwoSectionSideSurface(a, b, points, link, nullptr, forward, 1, &surface, &made),
              gcSurface_w::splineSurfType());
    link->destroy();
    ASSERT_NE(surface, nullptr);
    static_cast<gcBsurface_w*>(surface)->getKnotVectors(&nu, &nv, &uk, &vk, periodic, &uOrder, &vOrder);
    delete[] uk;
    delete[] vk;
    EXPECT_EQ(vOrder, 4);
    EXPECT_NEAR(distanceToSurface(surface, interpolate(0.25, mgPoint_c(4, 0, 0), mgPoint_c(0, 7, 5))), 0.0, 1e-9);
}

TEST_F(BlendSideSurfaceTest, NoSurfaceIsNoSideAndLeavesNothing) {
    gcEdge_w* a = lineEdge({0, 0, 0}, {4, 0, 0});
    gcEdge_w* b = lineEdge({0, 3, 5}, {0, 7, 5});
    // A first side gives the edges' curves and vertex points their tags, which stay.
    ASSERT_EQ(side(a, b, {0, 0, 0}, {0, 3, 5}), gcSurface_w::splineSurfType());
    made->destroy(0);
    made = nullptr;
    const int live = edsps_live_entity_count();
    EXPECT_EQ(side(nullptr, nullptr, {0, 0, 0}, {0, 0, 1}), 0);
    EXPECT_EQ(surface, nullptr);
    EXPECT_EQ(made, nullptr);
    // The kernel refusing the ruled surface is reported as no side, not as a B-surface.
    edsps_seam_arm("CRBSPS", edsps::FAULT_ALGORITHM);
    EXPECT_EQ(side(a, b, {0, 0, 0}, {0, 3, 5}), 0);
    EXPECT_EQ(surface, nullptr);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(edsps_live_entity_count(), live);
}

TEST_F(BlendSideSurfaceTest, RuledSurfaceBetweenTwoBcurvesConsumesThem) {
    gcBcurve_w* lower = polyline({{0, 0, 0}, {2, 1, 0}, {4, 0, 0}});
    gcBcurve_w* upper = polyline({{0, 0, 3}, {2, -1, 3}, {4, 0, 3}});
    gcBcurve_w* lowerCopy = static_cast<gcBcurve_w*>(lower->copy());
    gcBcurve_w* upperCopy = static_cast<gcBcurve_w*>(upper->copy());
    gcSurface_w* s = gc_makeRuledBsurface(new int[2]{lower->tag(), upper->tag()});
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(alive(lower->tag()));
    EXPECT_FALSE(alive(upper->tag()));
    EXPECT_LT(curveDeviation(s, lowerCopy), 1e-9);
    EXPECT_LT(curveDeviation(s, upperCopy), 1e-9);
    // Halfway up lies the mean of the two: the rulings are straight.
    EXPECT_NEAR(distanceToSurface(s, mgPoint_c(2, 0, 1.5)), 0.0, 1e-9);
    s->destroy();
    lowerCopy->destroy();
    upperCopy->destroy();

    // A curve that is no B-curve gives no surface; both are still consumed.
    const int live = edsps_live_entity_count();
    gcCurve_w* line = gc_makeTrimmedLine({0, 0, 0}, {1, 0, 0});
    gcBcurve_w* other = polyline({{0, 0, 1}, {1, 0, 1}});
    EXPECT_EQ(gc_makeRuledBsurface(new int[2]{line->tag(), other->tag()}), nullptr);
    EXPECT_EQ(edsps_live_entity_count(), live);
}

}  // namespace
