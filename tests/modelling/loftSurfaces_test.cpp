// Loft surfaces through columns of section edges: a two-section loft between centred, aligned
// squares is ruled (the frustum's side areas and volume), equal coaxial circles give the
// cylinder, lofts pass through every section edge, end at apexes, meet the end tangents asked
// and touch their guides; lofts through placed copies of a profile are ruled between two,
// closed round a turn and squared at conditioned ends; bad sections give nothing and leave
// nothing behind.
#include "tests/support/loftFixtures.h"
#include "brep/gcSheet.h"
#include "geometry/gcBsurface.h"
#include "modelling/gcLoftSurfaces.h"
#include "zepmfcu/suContainers.h"
#include "zepmfcu/utStatus.h"
#include <algorithm>
#include <cmath>

using namespace zep::fixtures;
using namespace zep::loft;
using zep::checks::kPi;

namespace {

class LoftSurfacesTest : public KernelSessionTest {
protected:
    void TearDown() override {
        for (gcSurface_w* s : surfaces) s->destroy();
        for (gcBody_w* b : bodies) b->destroy(0);
        KernelSessionTest::TearDown();
    }
    gcSurface_w* keep(gcSurface_w* s) {
        if (s) surfaces.push_back(s);
        return s;
    }
    gcBody_w* keep(gcBody_w* b) {
        if (b) bodies.push_back(b);
        return b;
    }
    gcSurface_w* loft(std::vector<gcEdge_w*> column, std::vector<mgPoint_c> points, mgVector_c* tangents = nullptr,
                      int closed = 0) {
        std::vector<int> senses(column.size(), 1);
        return keep(gc_makeLoftSurfaceThroughEdges(int(column.size()), column.data(), senses.data(), points.data(), 0,
                                                   closed, 0, 0, tangents, &noFaces[0], &noFaces[1]));
    }
    gcBody_w* sheet(std::vector<gcEdge_w*> column, std::vector<mgPoint_c> points, int bodyType = 1,
                    mgVector_c* tangents = nullptr, gcCurve_w* guide1 = nullptr, gcCurve_w* guide2 = nullptr) {
        std::vector<int> senses(column.size(), 1);
        return keep(gc_makeLoftSheetThroughEdges(int(column.size()), column.data(), senses.data(), guide1, guide2,
                                                 points.data(), bodyType, 0, 0, 0, 0, tangents, &noFaces[0],
                                                 &noFaces[1]));
    }
    suObList noFaces[2];
    std::vector<gcSurface_w*> surfaces;
    std::vector<gcBody_w*> bodies;
};

// The v derivative of the surface at (u, v).
mgVector_c dv(const gcSurface_w* s, double u, double v) {
    mgPoint_c p;
    double d[3] = {0, 0, 0};
    s->evaluate(u, v, 0, 1, 0, &p, d, nullptr);
    return mgVector_c(d[0], d[1], d[2]);
}

void ranges(const gcSurface_w* s, double* u, double* v) {
    s->parameterization(u, v, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// The largest angle between the direction and the surface's v derivative along its start (end
// 0) or end row, at nine points across.
double endRowMiss(const gcSurface_w* s, int end, const mgVector_c& direction) {
    double u[2], v[2], worst = 0.0;
    ranges(s, u, v);
    for (int k = 0; k <= 8; ++k)
        worst = std::max(worst, mg_AngleBetween(dv(s, u[0] + (u[1] - u[0]) * k / 8.0, v[end]), direction));
    return worst;
}

// A quadratic B-curve through its three control points.
gcBcurve_w* quadratic(const mgPoint_c& a, const mgPoint_c& b, const mgPoint_c& c) {
    double knots[6] = {0, 0, 0, 1, 1, 1};
    double ctrl[9] = {a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z};
    return gcBcurve_w::make(3, 3, 3, 0, knots, ctrl);
}

mgPoint_c squareCorner(double side, double z, int k) {
    const double h = side / 2.0;
    const mgPoint_c c[4] = {{-h, -h, z}, {h, -h, z}, {h, h, z}, {-h, h, z}};
    return c[k % 4];
}

TEST_F(LoftSurfacesTest, TwoSectionLoftBetweenAlignedSquaresIsTheRuledFrustum) {
    const double a1 = 6.0, a2 = 2.0, h = 5.0;
    std::vector<gcEdge_w*> bottom = squareEdges(a1, 0.0), top = squareEdges(a2, h);
    ASSERT_EQ(bottom.size(), 4u);
    ASSERT_EQ(top.size(), 4u);
    const double slant = std::sqrt(h * h + 0.25 * (a1 - a2) * (a1 - a2));
    gcEntityList_c sheets;
    for (int k = 0; k < 4; ++k) {
        gcBody_w* side = sheet({bottom[size_t(k)], top[size_t(k)]}, {squareCorner(a1, 0, k), squareCorner(a2, h, k)});
        ASSERT_NE(side, nullptr) << k;
        ASSERT_EQ(facesOf(side->tag()).size(), 1u);
        gcSurface_w* s = side->getFirstFace()->getSurface();
        EXPECT_EQ(s->identity(), gcSurface_w::planeType()) << k;  // ruled, and here even flat
        EXPECT_LT(edgeDeviation(s, bottom[size_t(k)]), 1e-9);
        EXPECT_LT(edgeDeviation(s, top[size_t(k)]), 1e-9);
        EXPECT_NEAR(amountOf(side), 0.5 * (a1 + a2) * slant, 1e-9) << k;
        sheets.add(side);
    }
    // Capped, the four sides close the frustum h (A1 + A2 + sqrt(A1 A2)) / 3.
    const double A1 = a1 * a1, A2 = a2 * a2;
    sheets.add(keep(gcSheet_w::makeRectangle(a1, a1, mgPoint_c(0, 0, 0), mgUnitVector_c(0, 0, 1),
                                             mgUnitVector_c(1, 0, 0))));
    sheets.add(keep(gcSheet_w::makeRectangle(a2, a2, mgPoint_c(0, 0, h), mgUnitVector_c(0, 0, 1),
                                             mgUnitVector_c(1, 0, 0))));
    gcBody_w* result[6] = {};
    int unsewn = 0, sewn = 6;
    utStatus_c st = gcSheet_w::makeSolidBySewing(sheets, 1, result, unsewn, sewn, 1e-6, 10.0, 2);
    ASSERT_EQ(st.getMessageId(), 0u);
    ASSERT_EQ(sewn, 1);
    keep(result[0]);
    EXPECT_EQ(bodyType(result[0]->tag()), 5601);
    EXPECT_NEAR(volumeOf(result[0]), h * (A1 + A2 + std::sqrt(A1 * A2)) / 3.0, 1e-6);
}

TEST_F(LoftSurfacesTest, AStartTangentSendsTheTwoSectionColumnThroughTheLoft) {
    // Along the side's own slant the tangent changes nothing in shape, but the sheet now comes
    // from the loft: one B-surface face through both edges, still straight between them.
    gcEdge_w* lower = lineEdge({-3, -3, 0}, {3, -3, 0});
    gcEdge_w* upper = lineEdge({-1, -1, 5}, {1, -1, 5});
    mgVector_c tangents[2] = {mgVector_c(0, 0, 0), mgVector_c(0, 0, 0)};
    tangents[0] = mgVector_c(0, 2, 5);
    gcBody_w* side = sheet({lower, upper}, {{-3, -3, 0}, {-1, -1, 5}}, 1, tangents);
    ASSERT_NE(side, nullptr);
    gcSurface_w* s = side->getFirstFace()->getSurface();
    EXPECT_EQ(s->identity(), gcSurface_w::splineSurfType());
    EXPECT_LT(edgeDeviation(s, lower), 1e-7);
    EXPECT_LT(edgeDeviation(s, upper), 1e-7);
    EXPECT_LT(endRowMiss(s, 0, tangents[0]), 1e-6);
}

TEST_F(LoftSurfacesTest, EqualCoaxialCirclesGiveTheCylinder) {
    const double r = 3.0, h = 7.0;
    gcEdge_w* bottom = circleEdge(r, 0.0);
    gcEdge_w* top = circleEdge(r, h);
    gcBody_w* solid = sheet({bottom, top}, {onCircle(r, 0, 0), onCircle(r, h, 0)}, 0);
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(bodyType(solid->tag()), 5601);
    EXPECT_NEAR(volumeOf(solid), kPi * r * r * h, 1e-6);
    gcBody_w* side = sheet({bottom, top}, {onCircle(r, 0, 0), onCircle(r, h, 0)}, 1);
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(bodyType(side->tag()), 5602);
    EXPECT_NEAR(amountOf(side), 2.0 * kPi * r * h, 1e-6);
}

TEST_F(LoftSurfacesTest, LoftRunsThroughEverySectionAndMeetsItsEndTangents) {
    std::vector<gcEdge_w*> column = {circleEdge(2.0, 0.0), circleEdge(3.0, 4.0), circleEdge(1.5, 9.0)};
    std::vector<mgPoint_c> points = {onCircle(2.0, 0, 0), onCircle(3.0, 4, 0), onCircle(1.5, 9, 0)};
    gcSurface_w* free = loft(column, points);
    ASSERT_NE(free, nullptr);
    for (gcEdge_w* e : column) EXPECT_LT(edgeDeviation(free, e), 1e-6);

    mgVector_c tangents[2] = {mgVector_c(0.4, 0, 1), mgVector_c(0, 0, 2)};
    gcSurface_w* s = loft(column, points, tangents);
    ASSERT_NE(s, nullptr);
    for (gcEdge_w* e : column) EXPECT_LT(edgeDeviation(s, e), 1e-6);
    EXPECT_LT(endRowMiss(s, 0, tangents[0]), 1e-6);
    EXPECT_LT(endRowMiss(s, 1, tangents[1]), 1e-6);
    // Without the vectors the ends run their own way.
    EXPECT_GT(endRowMiss(free, 0, tangents[0]), 1e-2);
}

TEST_F(LoftSurfacesTest, AStartFaceMakesTheLoftLeaveTangentToIt) {
    // The first section is the top edge of a cylinder: the loft continues its side smoothly.
    const int cyl = cylinder(2.0, 4.0);
    gcFace_w* side = nullptr;
    gcEdge_w* rim = nullptr;
    for (int f : facesOf(cyl))
        if (as<gcFace_w>(f)->getSurface()->identity() == gcSurface_w::cylinderType()) side = as<gcFace_w>(f);
    for (int e : edgesOf(cyl))
        if (boxOf(e).lo[2] > 3.0) rim = as<gcEdge_w>(e);
    ASSERT_NE(side, nullptr);
    ASSERT_NE(rim, nullptr);
    suObList startFaces;
    startFaces.AddTail(reinterpret_cast<CObject*>(side));
    std::vector<gcEdge_w*> column = {rim, circleEdge(3.0, 8.0), circleEdge(2.5, 12.0)};
    std::vector<mgPoint_c> points = {onCircle(2.0, 4, 0), onCircle(3.0, 8, 0), onCircle(2.5, 12, 0)};
    int senses[3] = {1, 1, 1};
    gcSurface_w* s = keep(gc_makeLoftSurfaceThroughEdges(3, column.data(), senses, points.data(), 0, 0, 0, 0, nullptr,
                                                         &startFaces, &noFaces[1]));
    ASSERT_NE(s, nullptr);
    for (gcEdge_w* e : column) EXPECT_LT(edgeDeviation(s, e), 1e-6);
    EXPECT_LT(endRowMiss(s, 0, mgVector_c(0, 0, 1)), 1e-6);
}

TEST_F(LoftSurfacesTest, ANullFirstEdgeIsAnApexAtItsSectionPoint) {
    const mgPoint_c apex(0, 0, -4);
    std::vector<gcEdge_w*> column = {nullptr, circleEdge(2.0, 0.0), circleEdge(1.0, 3.0)};
    gcSurface_w* s = loft(column, {apex, onCircle(2.0, 0, 0), onCircle(1.0, 3, 0)});
    ASSERT_NE(s, nullptr);
    EXPECT_LT(edgeDeviation(s, column[1]), 1e-6);
    EXPECT_LT(edgeDeviation(s, column[2]), 1e-6);
    double u[2], v[2];
    ranges(s, u, v);
    for (int k = 0; k <= 4; ++k) {
        mgPoint_c p;
        s->evaluatePoint(u[0] + (u[1] - u[0]) * k / 4.0, v[0], &p);
        EXPECT_TRUE(p.isSame(apex, 1e-9)) << k;
    }
}

TEST_F(LoftSurfacesTest, GuidedLoftsTouchTheirGuides) {
    // Two straight sections 10 apart joined at both ends by guides bowing out along y.
    gcEdge_w* lower = lineEdge({0, 0, 0}, {4, 0, 0});
    gcEdge_w* middle = lineEdge({0, 1, 5}, {4, 1, 5});
    gcEdge_w* upper = lineEdge({0, 0, 10}, {4, 0, 10});
    gcBcurve_w* g1 = quadratic({0, 0, 0}, {0, 2, 5}, {0, 0, 10});
    gcBcurve_w* g2 = quadratic({4, 0, 0}, {4, 2, 5}, {4, 0, 10});
    std::vector<gcEdge_w*> column = {lower, middle, upper};
    int senses[3] = {1, 1, 1};
    gcSurface_w* s = keep(gc_makeGuidedLoftSurfaceThroughEdges(3, column.data(), senses, g1, g2, 0, 0, 0, 0));
    ASSERT_NE(s, nullptr);
    EXPECT_LT(curveDeviation(s, g1), 1e-6);
    EXPECT_LT(curveDeviation(s, g2), 1e-6);
    for (gcEdge_w* e : column) EXPECT_LT(edgeDeviation(s, e), 1e-6);

    // The side sheet through the same column fitted onto the guides.
    std::vector<mgPoint_c> points = {{0, 0, 0}, {0, 1, 5}, {0, 0, 10}};
    gcBody_w* side = sheet(column, points, 1, nullptr, g1, g2);
    ASSERT_NE(side, nullptr);
    gcSurface_w* fitted = side->getFirstFace()->getSurface();
    EXPECT_LT(curveDeviation(fitted, g1), 1e-6);
    EXPECT_LT(curveDeviation(fitted, g2), 1e-6);

    // A point section has no section curve for the guided loft: no surface.
    std::vector<gcEdge_w*> withApex = {nullptr, middle, upper};
    EXPECT_EQ(gc_makeGuidedLoftSurfaceThroughEdges(3, withApex.data(), senses, g1, g2, 0, 0, 0, 0), nullptr);
    g1->destroy();
    g2->destroy();
}

TEST_F(LoftSurfacesTest, SectionsThatCrossOrDifferInClosureGiveNothingAndLeaveNothing) {
    gcEdge_w* ring = circleEdge(2.0, 0.0);
    gcEdge_w* crossing = circleEdge(2.0, 0.0, 0.0, 1.0);
    gcEdge_w* far = circleEdge(2.0, 6.0);
    gcEdge_w* open = lineEdge({-2, 0, 3}, {2, 0, 3});
    // Warm-up: the edges' curves and points get their tags once.
    ASSERT_NE(loft({ring, far}, {onCircle(2, 0, 0), onCircle(2, 6, 0)}), nullptr);
    surfaces.back()->destroy();
    surfaces.pop_back();
    EXPECT_EQ(loft({open, far}, {{-2, 0, 3}, onCircle(2, 6, 0)}), nullptr);
    EXPECT_EQ(loft({ring, crossing, far}, {onCircle(2, 0, 0), {3, 0, 0}, onCircle(2, 6, 0)}), nullptr);
    const int live = edsps_live_entity_count();
    EXPECT_EQ(loft({ring, open, far}, {onCircle(2, 0, 0), {-2, 0, 3}, onCircle(2, 6, 0)}), nullptr);
    EXPECT_EQ(loft({ring, crossing, far}, {onCircle(2, 0, 0), {3, 0, 0}, onCircle(2, 6, 0)}), nullptr);
    EXPECT_EQ(loft({ring}, {onCircle(2, 0, 0)}), nullptr);  // one section only
    EXPECT_EQ(sheet({ring, open, far}, {onCircle(2, 0, 0), {-2, 0, 3}, onCircle(2, 6, 0)}), nullptr);
    EXPECT_EQ(edsps_live_entity_count(), live);
}

// Placed copies of one profile: a square of side 2 in the plane z = 0 about the origin.
class PlacedCopiesTest : public LoftSurfacesTest {
protected:
    void SetUp() override {
        LoftSurfacesTest::SetUp();
        profile = polyline({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {-1, -1, 0}});
        ASSERT_NE(profile, nullptr);
    }
    void TearDown() override {
        profile->destroy();
        for (int t : transforms) deleteEntity(t);
        LoftSurfacesTest::TearDown();
    }
    // A kernel transform turning by angle about the y axis through (-10, 0, 0).
    int turnAboutY(double angle) {
        const double c = std::cos(angle), s = std::sin(angle);
        // x' = c (x + 10) + s z - 10, z' = -s (x + 10) + c z
        const double m[16] = {c, 0, s, 10 * c - 10, 0, 1, 0, 0, -s, 0, c, -10 * s, 0, 0, 0, 1};
        int t = 0, ifail = 0;
        gc_kernelCall([&] { CRETFM(m, &t, &ifail); });
        transforms.push_back(t);
        return t;
    }
    int lift(double dz) {
        transforms.push_back(translation(0, 0, dz));
        return transforms.back();
    }
    gcSurface_w* placed(std::vector<int> xforms, std::vector<mgPoint_c> points, mgVector_c* tangents,
                        mgVector_c* conditions = nullptr, int* near = nullptr) {
        return keep(gc_makeLoftThroughPlacedCopies(profile, tangents, points.data(), conditions, near,
                                                   int(xforms.size()), xforms.data(), 0, &noFaces[0], &noFaces[1]));
    }
    // The profile moved by the transform, for comparing.
    gcCurve_w* placedProfile(int transform) {
        gcCurve_w* c = profile->copy();
        int tag = c->tag(), ifail = 0;
        gc_kernelCall([&] { APPTRA(&tag, &transform, &ifail); });
        return c;
    }
    gcBcurve_w* profile = nullptr;
    std::vector<int> transforms;
};

TEST_F(PlacedCopiesTest, TwoCopiesWithoutConditionsAreRuled) {
    const int live = edsps_live_entity_count();
    gcSurface_w* s = placed({lift(0), lift(6)}, {{0, 0, 0}, {0, 0, 6}}, nullptr);
    ASSERT_NE(s, nullptr);
    // The surface and the two transforms are all that is new: the copies went with the ruled maker.
    EXPECT_EQ(edsps_live_entity_count(), live + 3);
    int nu = 0, nv = 0, periodic[2] = {0, 0}, uOrder = 0, vOrder = 0;
    double *uk = nullptr, *vk = nullptr;
    static_cast<gcBsurface_w*>(s)->getKnotVectors(&nu, &nv, &uk, &vk, periodic, &uOrder, &vOrder);
    delete[] uk;
    delete[] vk;
    EXPECT_EQ(vOrder, 2);
    for (double z : {0.0, 2.0, 6.0}) EXPECT_NEAR(distanceToSurface(s, mgPoint_c(1, 0.3, z)), 0.0, 1e-9) << z;
}

TEST_F(PlacedCopiesTest, EndTangentsAreScaledByTheGapAndMet) {
    mgVector_c tangents[2] = {mgVector_c(0, 0.5, 1), mgVector_c(0, 0, 1)};
    const std::vector<int> xf = {lift(0), lift(3), lift(8)};
    gcSurface_w* s = placed(xf, {{0, 0, 0}, {0, 0, 3}, {0, 0, 8}}, tangents);
    ASSERT_NE(s, nullptr);
    for (int t : xf) {
        gcCurve_w* c = placedProfile(t);
        EXPECT_LT(curveDeviation(s, c), 1e-6);
        c->destroy();
    }
    EXPECT_LT(endRowMiss(s, 0, tangents[0]), 1e-6);
    EXPECT_LT(endRowMiss(s, 1, tangents[1]), 1e-6);
}

TEST_F(PlacedCopiesTest, CopiesRoundAFullTurnCloseTheLoft) {
    // Quarter turns about the y axis through (-10, 0, 0); the last copy repeats the first.
    std::vector<int> xf;
    std::vector<mgPoint_c> points;
    for (int k = 0; k <= 4; ++k) {
        const double a = k * kPi / 2.0;
        xf.push_back(turnAboutY(a));
        points.push_back(k == 4 ? mgPoint_c(0, 0, 0) : mgPoint_c(10 * std::cos(a) - 10, 0, -10 * std::sin(a)));
    }
    mgVector_c none[2];
    gcSurface_w* s = placed(xf, points, none);
    ASSERT_NE(s, nullptr);
    for (int k = 0; k < 4; ++k) {
        gcCurve_w* c = placedProfile(xf[size_t(k)]);
        EXPECT_LT(curveDeviation(s, c), 1e-6) << k;
        c->destroy();
    }
    int nu = 0, nv = 0, periodic[2] = {0, 0}, uOrder = 0, vOrder = 0;
    double *uk = nullptr, *vk = nullptr;
    static_cast<gcBsurface_w*>(s)->getKnotVectors(&nu, &nv, &uk, &vk, periodic, &uOrder, &vOrder);
    delete[] uk;
    delete[] vk;
    EXPECT_EQ(periodic[1], 1);
}

TEST_F(PlacedCopiesTest, ConditionedEndCopiesAreSquaredAcrossTheirVectors) {
    // The profile tilted by the placements; the start condition puts the first copy across z.
    const std::vector<int> xf = {turnAboutY(0.3), lift(4), lift(8)};
    mgVector_c conditions[2] = {mgVector_c(0, 0, 1), mgVector_c(0, 0, 0)};
    int near[2] = {0, 0};
    gcSurface_w* s = placed(xf, {{0, 0, 0}, {0, 0, 4}, {0, 0, 8}}, nullptr, conditions, near);
    ASSERT_NE(s, nullptr);
    double u[2], v[2];
    ranges(s, u, v);
    const double startZ = [&] {
        mgPoint_c p;
        s->evaluatePoint(u[0], v[0], &p);
        return p.z;
    }();
    for (int k = 0; k <= 8; ++k) {
        mgPoint_c p;
        s->evaluatePoint(u[0] + (u[1] - u[0]) * k / 8.0, v[0], &p);
        EXPECT_NEAR(p.z, startZ, 1e-9) << k;
    }
    // A section whose plane holds its condition vector cannot be squared: no surface.
    const std::vector<int> edgeOn = {turnAboutY(kPi / 2.0), lift(4)};
    mgVector_c along[2] = {mgVector_c(0, 0, 1), mgVector_c(0, 0, 0)};
    const int live = edsps_live_entity_count();
    EXPECT_EQ(placed(edgeOn, {{0, 0, 0}, {0, 0, 4}}, nullptr, along, near), nullptr);
    EXPECT_EQ(edsps_live_entity_count(), live);
}

}  // namespace
