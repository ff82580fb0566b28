#include "geometry/gcSurface.h"
#include "geometry/gcPoint.h"
#include "tests/geometry/geomTestSupport.h"
#include "kernel/gcEntityList.h"
#include "mathgeom/mgBBox.h"
#include "mathgeom/mgXformBuild.h"
#include <cmath>

using namespace zep::fixtures;
using geomtest::kPi;
using geomtest::near;

namespace {

class PlaneTest : public KernelSessionTest {
protected:
    gcPlane_w* plane(const mgPoint_c& p, const mgUnitVector_c& n) {
        gcPlane_w* made = gcPlane_w::make(p, n);
        EXPECT_NE(made, nullptr);
        return made;
    }
    static int senseOf(gcPlane_w* plane) {
        int t = plane->tag(), type = 0, sense = -1, ifail = 0;
        double p[3], d[3], r1, r2;
        gc_kernelCall([&] { OUTSUR(&t, &type, p, d, &r1, &r2, &sense, &ifail); });
        return sense;
    }
    static mgUnitVector_c directionOf(gcPlane_w* plane) {
        int t = plane->tag(), type = 0, sense = -1, ifail = 0;
        double p[3], d[3], r1, r2;
        gc_kernelCall([&] { OUTSUR(&t, &type, p, d, &r1, &r2, &sense, &ifail); });
        return mgUnitVector_c(d);
    }
};

// A mirrored plane keeps its standard direction but reverses its sense: the normal, the math
// plane and the copy all follow the corrected normal, and the copy has sense 1.
TEST_F(PlaneTest, SenseCorrectedNormalAndCopy) {
    gcPlane_w* p = plane(mgPoint_c(1, 2, 3), mgUnitVector_c(0, 0, 1));
    EXPECT_EQ(senseOf(p), 1);
    EXPECT_TRUE(near(p->normal(), mgVector_c(0, 0, 1)));
    *p *= mg_XReflectionXform();
    ASSERT_EQ(senseOf(p), 0);
    EXPECT_TRUE(near(directionOf(p), mgVector_c(0, 0, 1)));
    EXPECT_TRUE(near(p->normal(), mgVector_c(0, 0, -1)));
    EXPECT_TRUE(near(p->getPlane().normal(), mgVector_c(0, 0, -1)));
    EXPECT_TRUE(near(p->getPlane().rootPoint(), mgPoint_c(-1, 2, 3)));

    gcPlane_w* copy = gcPlane_w::make(*p);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->tag(), p->tag());
    EXPECT_EQ(senseOf(copy), 1);
    EXPECT_TRUE(near(directionOf(copy), mgVector_c(0, 0, -1)));
    EXPECT_TRUE(near(copy->rootPoint(), mgPoint_c(-1, 2, 3)));
}

TEST_F(PlaneTest, MakeRefusesADegenerateNormalAndLeavesNothing) {
    const int before = edsps_live_entity_count();
    EXPECT_EQ(gcPlane_w::make(mgPoint_c(0, 0, 0), mgUnitVector_c(0, 0, 0)), nullptr);
    EXPECT_EQ(gcPlane_w::make(mgPoint_c(1e6, 0, 0), mgUnitVector_c(0, 0, 1)), nullptr);
    EXPECT_EQ(edsps_live_entity_count(), before);
}

TEST_F(PlaneTest, PointOnAndProjections) {
    gcPlane_w* p = plane(mgPoint_c(0, 0, 2), mgUnitVector_c(0, 0, 1));
    EXPECT_EQ(p->isPointOn(mgPoint_c(5, -3, 2.0 + 1e-9), -1.0), 1);
    EXPECT_EQ(p->isPointOn(mgPoint_c(5, -3, 2.0 + 1e-7), -1.0), 0);
    EXPECT_EQ(p->isPointOn(mgPoint_c(5, -3, 2.0 + 1e-7), 1e-6), 1);

    mgPoint_c q(1, 1, 5);
    EXPECT_TRUE(near(p->projectionPoint(q, nullptr), mgPoint_c(1, 1, 2)));
    mgVector_c slanted(1, 0, -1); // not normalised: the projection normalises it
    EXPECT_TRUE(near(p->projectionPoint(q, &slanted), mgPoint_c(4, 1, 2)));
    mgVector_c inPlane(1, 1, 0);
    EXPECT_TRUE(near(p->projectionPoint(q, &inPlane), q));
}

// The sweep length past a face: the block's top face (z = 15, box 10 x 20 x 0) seen from the
// plane z = -5 along -z is 20 plus the face box's diagonal; none along a direction in the plane.
TEST_F(PlaneTest, FarDistancePastAFace) {
    const int b = block();
    gcFace_w* top = as<gcFace_w>(flatFaceAt(b, 2, 15.0));
    ASSERT_NE(top, nullptr);
    gcPlane_w* p = plane(mgPoint_c(0, 0, -5), mgUnitVector_c(0, 0, 1));
    mgBBox_c box;
    ASSERT_EQ(top->getBBox(&box), 1);
    const double diagonal = (box.high() - box.low()).len();
    EXPECT_NEAR(diagonal, std::sqrt(500.0), 1e-3);
    EXPECT_NEAR(p->getFarDistance(mgUnitVector_c(0, 0, -1), top), 20.0 + diagonal, 1e-9);
    EXPECT_NEAR(p->getFarDistance(mgUnitVector_c(1, 1, 1), top), 20.0 * std::sqrt(3.0) + diagonal, 1e-9);
    EXPECT_EQ(p->getFarDistance(mgUnitVector_c(1, 0, 0), top), 0.0);
    EXPECT_EQ(p->getFarDistance(mgUnitVector_c(0, 0, 1), nullptr), 0.0);
}

TEST_F(PlaneTest, MatchedFaceInBodyAndTheOthers) {
    const int b = block();
    const int topTag = flatFaceAt(b, 2, 15.0);
    gcFace_w* top = as<gcFace_w>(topTag);
    // Reversed normal: a match in either sense.
    gcPlane_w* p = plane(mgPoint_c(1, 1, 15), mgUnitVector_c(0, 0, -1));
    gcEntityList_c others;
    EXPECT_EQ(p->getMatchedFaceInBody(body(b), nullptr, &others), top);
    ASSERT_EQ(others.count(), 5);
    for (int i = 0; i < others.count(); ++i) EXPECT_NE(others.getAt(i), top);

    gcEntityList_c exclude;
    exclude.add(top);
    exclude.add(as<gcFace_w>(flatFaceAt(b, 2, -15.0)));
    EXPECT_EQ(p->getMatchedFaceInBody(body(b), &exclude, &others), nullptr);
    EXPECT_EQ(others.count(), 4); // emptied first; neither excluded face listed

    gcPlane_w* off = plane(mgPoint_c(0, 0, 14), mgUnitVector_c(0, 0, 1));
    EXPECT_EQ(off->getMatchedFaceInBody(body(b), nullptr, nullptr), nullptr);
}

// Rotation about the x axis onto the plane z = 3 of the point (0, 0, 5) (radius 5): the two
// solutions are (0, +-4, 3); the hint picks one and the angle is measured from the hinted point.
TEST_F(PlaneTest, RotatePointOntoThePlane) {
    gcPlane_w* p = plane(mgPoint_c(0, 0, 3), mgUnitVector_c(0, 0, 1));
    mgPoint_c axisPoint(0, 0, 0), start(0, 0, 5);
    mgUnitVector_c xAxis(1, 0, 0);
    const double full = std::acos(3.0 / 5.0);
    struct Case {
        double hint;
        mgPoint_c expected;
        double angle;
    } cases[] = {
        {0.0, mgPoint_c(0, -4, 3), 0.0 + full}, // no hint: nearer (either), angle from the start
        {full, mgPoint_c(0, -4, 3), 0.0},       // rotating by +full about x takes z towards -y
        {-full, mgPoint_c(0, 4, 3), -0.0},
        {-0.5, mgPoint_c(0, 4, 3), -(full - 0.5)},
    };
    for (const Case& c : cases) {
        double angle = 99.0;
        const mgPoint_c got = p->rotatePointTo(start, c.hint, axisPoint, xAxis, &angle);
        if (c.hint == 0.0) {
            EXPECT_NEAR(std::fabs(got.y), 4.0, 1e-9);
            EXPECT_NEAR(got.z, 3.0, 1e-9);
            EXPECT_NEAR(std::fabs(angle), full, 1e-9);
            continue;
        }
        EXPECT_TRUE(near(got, c.expected)) << c.hint;
        EXPECT_NEAR(angle, c.angle, 1e-9) << c.hint;
    }

    double angle = 99.0;
    mgPoint_c onPlane(2, 2, 3);
    EXPECT_TRUE(near(p->rotatePointTo(onPlane, 0.3, axisPoint, xAxis, &angle), onPlane));
    EXPECT_EQ(angle, 0.0);
    mgUnitVector_c zAxis(0, 0, 1);
    angle = 99.0;
    EXPECT_TRUE(near(p->rotatePointTo(start, 0.3, axisPoint, zAxis, &angle), start));
    EXPECT_EQ(angle, 0.0);
    // The circle of radius 2 about the x axis stays below z = 3: the normal projection.
    mgPoint_c low(1, 0, 2);
    angle = 99.0;
    EXPECT_TRUE(near(p->rotatePointTo(low, 0.3, axisPoint, xAxis, &angle), mgPoint_c(1, 0, 3)));
    EXPECT_EQ(angle, 0.0);
    // A point on the axis cannot move: the normal projection, no angle out of a zero radius.
    mgPoint_c onAxis(4, 0, 0);
    angle = 99.0;
    EXPECT_TRUE(near(p->rotatePointTo(onAxis, 0.3, axisPoint, xAxis, &angle), mgPoint_c(4, 0, 3)));
    EXPECT_EQ(angle, 0.0);
}

// The radius line of a point level with the axis runs parallel to the plane; the rotation
// still finds the plane: (0, 5, 0) about the x axis onto z = 3 gives (0, 4, 3).
TEST_F(PlaneTest, RotateWhenTheRadiusLineIsParallelToThePlane) {
    gcPlane_w* p = plane(mgPoint_c(0, 0, 3), mgUnitVector_c(0, 0, 1));
    mgPoint_c axisPoint(0, 0, 0), start(0, 5, 0);
    mgUnitVector_c xAxis(1, 0, 0);
    double angle = 0.0;
    EXPECT_TRUE(near(p->rotatePointTo(start, 0.5, axisPoint, xAxis, &angle), mgPoint_c(0, 4, 3)));
    EXPECT_NEAR(angle, std::asin(3.0 / 5.0) - 0.5, 1e-9);
}

TEST_F(PlaneTest, DistanceBetweenParallelPlanes) {
    gcPlane_w* a = plane(mgPoint_c(0, 0, 1), mgUnitVector_c(0, 0, 1));
    gcPlane_w* up = plane(mgPoint_c(7, 3, 4), mgUnitVector_c(0, 0, 1));
    gcPlane_w* flipped = plane(mgPoint_c(-2, 0, -3), mgUnitVector_c(0, 0, -1));
    gcPlane_w* crossing = plane(mgPoint_c(0, 0, 9), mgUnitVector_c(1, 0, 0));
    EXPECT_NEAR(gc_calcDistanceBetweenParallelPlanes(a, up), 3.0, 1e-12);
    EXPECT_NEAR(gc_calcDistanceBetweenParallelPlanes(up, a), -3.0, 1e-12);
    EXPECT_NEAR(gc_calcDistanceBetweenParallelPlanes(a, flipped), -4.0, 1e-12);
    EXPECT_NEAR(gc_calcDistanceBetweenParallelPlanes(flipped, a), -4.0, 1e-12);
    EXPECT_EQ(gc_calcDistanceBetweenParallelPlanes(a, crossing), 0.0);
}

TEST_F(PlaneTest, PointEntityReadsBack) {
    gcPoint_w* pt = gcPoint_w::make(mgPoint_c(1.5, -2, 7));
    ASSERT_NE(pt, nullptr);
    EXPECT_TRUE(near(pt->getPoint(), mgPoint_c(1.5, -2, 7)));
    EXPECT_TRUE(near(as<gcPoint_w>(0)->getPoint(), mgPoint_c(0, 0, 0)));
}

} // namespace
