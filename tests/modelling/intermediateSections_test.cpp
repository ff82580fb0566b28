// Intermediate sections: the blended point, squares and circles morphed at a sample of a
// straight path (corners and radii worked by hand), a triangle matched to a square, and the
// sections sampled along a quarter arc standing across the path.
#include "tests/support/loftBodies.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcSheet.h"
#include "geometry/gcCircle.h"
#include "geometry/gcCurve.h"
#include "geometry/gcLine.h"
#include "modelling/gcIntermediateSections.h"
#include "edsps/testSeam.h"
#include "zepmfcu/suContainers.h"
#include "zepmfcu/utStatus.h"
#include <algorithm>
#include <cmath>
#include <vector>

using namespace zep::fixtures;

namespace {
const double kPi = std::acos(-1.0);

// One intermediate section on the straight path along z from 0 to 10, with its outputs.
struct Morph {
    // The section made, which the test destroys itself; it stays null when none could be made, so
    // tests assert on it before reading its edges.
    gcBody_w* body = nullptr;
    mgPoint_c at;
    mgUnitVector_c normal;
    utStatus_c status;
};

// Holds the straight path that morph() samples. The path is a kernel entity, so it is made after
// the base class's SetUp and destroyed before its TearDown.
class IntermediateSectionsTest : public KernelSessionTest {
protected:
    void SetUp() override {
        KernelSessionTest::SetUp();
        path = gc_makeTrimmedLine(mgPoint_c(0, 0, 0), mgPoint_c(0, 0, 10));
        ASSERT_NE(path, nullptr);
    }
    void TearDown() override {
        // Google Test runs TearDown even after a fatal failure in SetUp, so the path may still be
        // null here.
        if (path != nullptr) path->destroy();
        KernelSessionTest::TearDown();
    }
    // The sample is the path point at z = 10 * f, so f = 0.25 puts the section in the plane z =
    // 2.5. p0 and p1 are the matching start points on a and b, whose blend comes back in
    // Morph::at. The caller keeps a and b and destroys them along with the result.
    Morph morph(double f, gcBody_w* a, gcBody_w* b, mgPoint_c p0, mgPoint_c p1, int richer = 0) {
        mgPoint_c points[2] = {p0, p1}, pathPoints[2] = {{0, 0, 0}, {0, 0, 10}};
        Morph m;
        m.body = gc_makeIntermediateSection(f, path, points, mgPoint_c(0, 0, 10 * f), pathPoints, a, b, nullptr, richer,
                                            &m.at, &m.normal, &m.status);
        return m;
    }
    gcCurve_w* path = nullptr;
};

// Copies the edge array into a vector and frees the kernel's array at once, so callers have only
// the body to clean up.
std::vector<gcEdge_w*> edgesOfBody(gcBody_w* b) {
    int n = 0;
    gcEdge_w** e = nullptr;
    b->getEdges(&n, &e);
    std::vector<gcEdge_w*> out(e, e + n);
    gc_MemoryFree(e);
    return out;
}

// Blend first, then drop along n onto the plane through centre. At f = 0.25, x is 10 + 0.25 * (5 -
// 10) = 8.75 and z is already 2.5, so nothing moves. At f = 0 the blend is a itself, (1, 2, 3),
// and the plane z = 0 takes it to (1, 2, 0); at f = 1 it is b, and the plane x = 0 clears its x.
TEST(IntermediateSectionPoint, IsTheBlendProjectedOntoThePlaneThroughTheCentre) {
    const struct {
        double f;
        mgPoint_c a, b, centre;
        mgVector_c n;
        mgPoint_c want;
    } cases[] = {
        {0.25, {10, 10, 0}, {5, 5, 10}, {0, 0, 2.5}, {0, 0, 1}, {8.75, 8.75, 2.5}},
        {0.0, {1, 2, 3}, {7, 7, 7}, {0, 0, 0}, {0, 0, 1}, {1, 2, 0}},
        {1.0, {1, 2, 3}, {7, 7, 7}, {0, 0, 0}, {1, 0, 0}, {0, 7, 7}},
    };
    for (const auto& c : cases) {
        const mgPoint_c p = gc_blendSectionPoint(c.f, c.a, c.b, c.centre, c.n);
        EXPECT_LT((p - c.want).len(), 1e-12) << c.f;
    }
}

TEST_F(IntermediateSectionsTest, SquaresAndCirclesMorphAtASampleOfAStraightPath) {
    {
        gcBody_w* a = squareSection(20, 0);
        gcBody_w* b = squareSection(10, 10);
        // The half sides are 10 and 5, so a quarter of the way the corner is at 0.75 * 10 + 0.25 *
        // 5 = 8.75.
        Morph m = morph(0.25, a, b, squareCorner(20, 0), squareCorner(10, 10));
        ASSERT_NE(m.body, nullptr);
        EXPECT_TRUE(m.status.isOk());
        EXPECT_LT((m.at - mgPoint_c(8.75, 8.75, 2.5)).len(), 1e-9);
        // Either direction along the path is accepted for the normal.
        EXPECT_NEAR(std::fabs(m.normal.z()), 1.0, 1e-12);
        std::vector<gcEdge_w*> edges = edgesOfBody(m.body);
        ASSERT_EQ(edges.size(), 4u);
        for (gcEdge_w* e : edges) {
            mgPoint_c p, q;
            e->getEndPts(&p, &q);
            // Absolute values let one check serve all four corners, whatever the order or
            // direction of the edges.
            for (const mgPoint_c& c : {p, q}) {
                EXPECT_NEAR(std::fabs(c.x), 8.75, 1e-9);
                EXPECT_NEAR(std::fabs(c.y), 8.75, 1e-9);
                EXPECT_NEAR(c.z, 2.5, 1e-9);
            }
        }
        for (gcBody_w* d : {m.body, a, b}) d->destroy();
    }
    {
        gcBody_w* a = discSection(10, 0);
        gcBody_w* b = discSection(20, 10);
        // The radius blends as the corners did: 0.75 * 10 + 0.25 * 20 = 12.5.
        Morph m = morph(0.25, a, b, mgPoint_c(10, 0, 0), mgPoint_c(20, 0, 10));
        ASSERT_NE(m.body, nullptr);
        std::vector<gcEdge_w*> edges = edgesOfBody(m.body);
        // A circular section has to stay one closed edge, as getCircleData is asked of that edge
        // alone.
        ASSERT_EQ(edges.size(), 1u);
        double radius = 0.0;
        mgPoint_c centre;
        mgUnitVector_c axis;
        ASSERT_TRUE(edges[0]->getCircleData(&radius, &centre, &axis));
        EXPECT_NEAR(radius, 12.5, 1e-9);
        EXPECT_LT((centre - mgPoint_c(0, 0, 2.5)).len(), 1e-9);
        EXPECT_LT((m.at - mgPoint_c(12.5, 0, 2.5)).len(), 1e-9);
        for (gcBody_w* d : {m.body, a, b}) d->destroy();
    }
}

TEST_F(IntermediateSectionsTest, ACircleAndAnEllipseThroughTheSampleBlendIntoAnEllipseThroughIt) {
    // The circle r 10 and the ellipse 20 x 5 about the origin meet at (sqrt 80, sqrt 20). Halfway
    // the radii are 15 and 7.5; scaled by sqrt((x / 15)^2 + (y / 7.5)^2) = sqrt(32 / 45) the
    // ellipse passes through that point again.
    const mgPoint_c o(0, 0, 0), sample(std::sqrt(80.0), std::sqrt(20.0), 0);
    const mgUnitVector_c z(0, 0, 1), x(1, 0, 0), y(0, 1, 0);
    gcEdge_w* circle = gcEdge_w::makeCircle(o, z, 10.0);
    gcEdge_w* ellipse = gcEdge_w::makeEllipticalArc(o, mgPoint_c(20, 0, 0), mgPoint_c(20, 0, 0), x, y, z, 20.0, 5.0);
    ASSERT_NE(circle, nullptr);
    ASSERT_NE(ellipse, nullptr);
    // The worked numbers hold only if both curves pass through the sample: 80 + 20 = 100 for the
    // circle, 80 / 400 + 20 / 25 = 1 for the ellipse.
    ASSERT_TRUE(circle->isPointOn(sample, 1e-9));
    ASSERT_TRUE(ellipse->isPointOn(sample, 1e-9));
    gcEdge_w* pair[2] = {circle, ellipse};
    int senses[2] = {1, 1};
    mgPoint_c points[2] = {mgPoint_c(10, 0, 0), mgPoint_c(20, 0, 0)};
    gcEdge_w* e = gc_blendEdgePairAnalytic(0.5, sample, mgVector_c(0, 0, 1), pair, senses, points);
    ASSERT_NE(e, nullptr);
    mgPoint_c centre;
    mgUnitVector_c major, minor;
    double r1 = 0.0, r2 = 0.0;
    ASSERT_TRUE(e->getEllipseData(&centre, &major, &minor, &r1, &r2));
    const double k = std::sqrt(32.0 / 45.0);
    EXPECT_NEAR(r1, 15.0 * k, 1e-9);
    EXPECT_NEAR(r2, 7.5 * k, 1e-9);
    EXPECT_NEAR(std::fabs(major.x()), 1.0, 1e-12);
    EXPECT_TRUE(e->isPointOn(sample, 1e-6));
    // These edges were made on their own, so each is deleted through the body that holds it.
    for (gcEdge_w* d : {circle, ellipse, e}) d->getBody()->destroy();
}

TEST_F(IntermediateSectionsTest, ATriangleIsMatchedToASquareAndTakesItsEdgeIds) {
    gcBody_w* a = polygonSection(3, 10, 0);
    gcBody_w* b = squareSection(10, 10);
    std::vector<gcEdge_w*> square = edgesOfBody(b);
    // The ids go on before the morph, since the new section takes them from the square's edges.
    for (size_t k = 0; k < square.size(); ++k) square[k]->assignId(100 + k);
    // The last argument is 1 because the square, second of the pair, has the more edges: four
    // against three.
    Morph m = morph(0.5, a, b, polygonCorner(10, 0), squareCorner(10, 10), 1);
    ASSERT_NE(m.body, nullptr);
    std::vector<gcEdge_w*> edges = edgesOfBody(m.body);
    ASSERT_EQ(edges.size(), 4u);
    std::vector<unsigned long> ids;
    for (gcEdge_w* e : edges) ids.push_back(e->getId());
    // Sorted because only the set of ids matters, not the order in which the edges are listed.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<unsigned long>{100, 101, 102, 103}));
    EXPECT_NEAR(m.at.z, 5.0, 1e-9);
    for (gcBody_w* d : {m.body, a, b}) d->destroy();
}

TEST_F(IntermediateSectionsTest, SectionsAlongAQuarterArcStandAcrossThePath) {
    // The arc of radius 50 in the x-z plane from (50, 0, 0) to (0, 0, 50); squares across it at
    // both ends.
    const double R = 50.0;
    // Counted before the first entity is made, so the check at the end covers the arc, both
    // squares and every section.
    const int live = edsps_live_entity_count();
    // The axis is -y so that the circle turns from +x towards +z: (0, -1, 0) x (1, 0, 0) = (0, 0,
    // 1).
    gcCircle_w* circle = gcCircle_w::make(mgPoint_c(0, 0, 0), mgUnitVector_c(0, -1, 0), R, mgPoint_c(R, 0, 0),
                                          mgPoint_c(R, 0, 0));
    ASSERT_NE(circle, nullptr);
    gcCurve_w* arc = gcTrimmedCurve_w::make(circle, mgPoint_c(R, 0, 0), mgPoint_c(0, 0, R));
    circle->destroy();
    ASSERT_NE(arc, nullptr);
    // Each square's normal is the arc's tangent at its end: +z at (50, 0, 0) and -x at (0, 0, 50).
    gcBody_w* a = gcSheet_w::makeRectangle(10, 10, mgPoint_c(R, 0, 0), mgUnitVector_c(0, 0, 1),
                                           mgUnitVector_c(1, 0, 0));
    gcBody_w* b = gcSheet_w::makeRectangle(6, 6, mgPoint_c(0, 0, R), mgUnitVector_c(-1, 0, 0),
                                           mgUnitVector_c(0, 1, 0));
    // Matching corners, both on the outer side of the arc and at positive y: half of 10 and half
    // of 6 away from the path.
    mgPoint_c points[2] = {{R + 5, 5, 0}, {0, 3, R + 3}};
    suObList list;
    suDynamicArray<mgPoint_c> at, normals;
    utStatus_c status;
    gc_makeIntermediateSections(&status, 1.0, arc, points, a, b, nullptr, &list, &at, &normals);
    EXPECT_TRUE(status.isOk());
    ASSERT_GT(list.GetCount(), 2);
    // The three outputs run in parallel, with one point and one normal for each section.
    ASSERT_EQ(at.getSize(), int(list.GetCount()));
    ASSERT_EQ(normals.getSize(), int(list.GetCount()));
    double lastAngle = 0.0;
    for (int k = 0; k < int(list.GetCount()); ++k) {
        gcBody_w* s = reinterpret_cast<gcBody_w*>(list.GetAt(k));
        ASSERT_EQ(edgesOfBody(s).size(), 4u) << k;
        // The face's centre lies on the arc and its normal along the arc's tangent there.
        Box box = boxOf(s->tag());
        // A square is symmetric about its centre, so the middle of its box is that centre even
        // when the square is tilted.
        const mgPoint_c c((box.lo[0] + box.hi[0]) / 2, (box.lo[1] + box.hi[1]) / 2, (box.lo[2] + box.hi[2]) / 2);
        EXPECT_NEAR(std::hypot(c.x, c.z), R, 1e-3) << k;
        const double angle = std::atan2(c.z, c.x);
        // Starting from 0, this demands sections in path order and none at the start, where square
        // a already stands.
        EXPECT_GT(angle, lastAngle) << k;
        lastAngle = angle;
        const mgVector_c tangent(-std::sin(angle), 0, std::cos(angle));
        const mgVector_c n(normals[k].x, normals[k].y, normals[k].z);
        // The product of two unit vectors is the cosine between them; the tolerance allows about
        // 2.6 degrees, in either direction.
        EXPECT_NEAR(std::fabs(n % tangent), 1.0, 1e-3) << k;
        // The corner's y blends from 5 down to 3, so it may not exceed 5.
        EXPECT_LT(at[k].y, 5.0 + 1e-9);
        s->destroy();
    }
    // The last section stops short of the arc's end, where square b stands.
    EXPECT_LT(lastAngle, kPi / 2);
    a->destroy();
    b->destroy();
    arc->destroy();
    EXPECT_EQ(edsps_live_entity_count(), live);
}

}  // namespace
