/*
 * Checks the surface wrapper against geometry that can be worked out by hand, mainly a plane, a
 * cylinder of radius 5 and a ball of radius 5. The fixture builds a solid cylinder for each test
 * and copies its side surface, which the tests then query, intersect, offset or turn into sheets,
 * curves and B-spline surfaces. Results are compared with known coordinates or fed back through
 * evaluatePoint and pointPerp. Failures are provoked with a tag that is no surface, with unusable
 * input, or by arming a kernel routine to fail, and outputs, entity counts and session settings
 * are checked afterwards.
 */
#include "geometry/gcSurface.h"
#include "geometry/gcCurve.h"
#include "brep/gcBody.h"
#include "brep/gcSheet.h"
#include "kernel/gcNumberList.h"
#include "mathgeom/mgBBox.h"
#include "zepmfcu/suContainers.h"
#include "tests/geometry/geomTestSupport.h"

#include <cmath>

using namespace zep::fixtures;
using geomtest::kPi;

namespace {

// Free surfaces owned by the test: a plane, and the cylinder of radius 5 about the z axis.
class SurfaceQueriesTest : public KernelSessionTest {
protected:
    // Finds the side of the solid by its surface class 4002, which skips the flat ends. The copy
    // belongs to no body, which matters to makeSheet: it refuses a surface that already carries a
    // face.
    void SetUp() override {
        KernelSessionTest::SetUp();
        solid = cylinder(5.0, 20.0);
        for (int f : facesOf(solid)) {
            int s = zep::fixtures::surfaceOf(f);
            if (as<gcSurface_w>(s)->identity() == 4002) tube = zep::fixtures::copyOf(s);
        }
        ASSERT_NE(tube, 0);
    }
    // Armed failures are cleared before the base class shuts down, so one that a test left unused
    // cannot strike during the shutdown or in a later test.
    void TearDown() override {
        edsps_seam_clear();
        KernelSessionTest::TearDown();
    }
    gcSurface_w* cyl() { return as<gcSurface_w>(tube); }
    int solid = 0, tube = 0;
};

TEST_F(SurfaceQueriesTest, FirstPointAlongARayInFrontOrBehind) {
    gcSurface_w* plane = as<gcSurface_w>(planeSurface(0, 0, 5, 0, 0, 1));
    // The second ray points away from the plane, so its hit lies behind the start. The slanted
    // third ray reaches the plane at (0, 5, 5).
    struct Case {
        mgUnitVector_c dir;
        double z;
    } cases[] = {{mgUnitVector_c(0, 0, 1), 5.0}, {mgUnitVector_c(0, 0, -1), 5.0}, {mgUnitVector_c(0, 1, 1), 5.0}};
    for (const Case& c : cases) {
        mgPoint_c hit(9, 9, 9);
        ASSERT_EQ(plane->getPointOnSurf(mgPoint_c(0, 0, 0), c.dir, &hit), 1);
        EXPECT_NEAR(hit.z, c.z, 1e-9);
        EXPECT_NEAR(hit.x, 0.0, 1e-9);
    }

    // From inside the cylinder across the axis: the wall in front, not the one behind.
    mgPoint_c wall;
    ASSERT_EQ(cyl()->getPointOnSurf(mgPoint_c(1, 0, 10), mgUnitVector_c(1, 0, 0), &wall), 1);
    EXPECT_NEAR(wall.x, 5.0, 1e-9);
    EXPECT_NEAR(wall.z, 10.0, 1e-9);
    // Here the wall in front is 6 away and the one behind only 4, so a search for the nearest hit
    // in either direction would wrongly give x = 5.
    ASSERT_EQ(cyl()->getPointOnSurf(mgPoint_c(1, 0, 10), mgUnitVector_c(-1, 0, 0), &wall), 1);
    EXPECT_NEAR(wall.x, -5.0, 1e-9);

    // A ray that misses leaves the output alone.
    mgPoint_c untouched(7, 7, 7);
    // The first ray runs parallel to the plane; the second passes the axis at a distance of 20,
    // well outside the radius of 5.
    EXPECT_EQ(plane->getPointOnSurf(mgPoint_c(0, 0, 0), mgUnitVector_c(1, 0, 0), &untouched), 0);
    EXPECT_EQ(cyl()->getPointOnSurf(mgPoint_c(20, 0, 0), mgUnitVector_c(0, 1, 0), &untouched), 0);
    EXPECT_NEAR(untouched.x, 7.0, 0.0);
    // The same ray hits at z = 5 when the kernel works, so the 0 and the untouched output come
    // from the armed failure alone.
    edsps_seam_arm("INCUSU", 9010);
    EXPECT_EQ(plane->getPointOnSurf(mgPoint_c(0, 0, 0), mgUnitVector_c(0, 0, 1), &untouched), 0);
    EXPECT_NEAR(untouched.z, 7.0, 0.0);
}

TEST_F(SurfaceQueriesTest, FootOfThePerpendicularOnPlaneAndCylinder) {
    gcSurface_w* plane = as<gcSurface_w>(planeSurface(0, 0, 5, 0, 0, 1));
    mgPoint_c foot;
    mgUnitVector_c normal;
    gcSurfaceParam_c uv;
    plane->pointPerp(mgPoint_c(1, 2, 9), &foot, &normal, nullptr, &uv);
    EXPECT_NEAR(foot.x, 1.0, 1e-9);
    EXPECT_NEAR(foot.y, 2.0, 1e-9);
    EXPECT_NEAR(foot.z, 5.0, 1e-9);
    // Only the line of the normal is checked, not its sense, hence the absolute value here and in
    // the cylinder case.
    EXPECT_NEAR(std::fabs(normal.z()), 1.0, 1e-12);

    cyl()->pointPerp(mgPoint_c(10, 0, 3), &foot, &normal, nullptr, &uv);
    EXPECT_NEAR(foot.x, 5.0, 1e-9);
    EXPECT_NEAR(foot.z, 3.0, 1e-9);
    EXPECT_NEAR(std::fabs(normal.x()), 1.0, 1e-9);
    // The parameters returned with the foot must lead back to it: evaluating (u, v) has to give x
    // = 5 again.
    mgPoint_c back;
    cyl()->evaluatePoint(uv.u(), uv.v(), &back);
    EXPECT_NEAR(back.x, 5.0, 1e-9);
}

TEST_F(SurfaceQueriesTest, ParameterizationFormsOfPlaneAndCylinder) {
    double ur[2], vr[2];
    int uf[2], vf[2];
    ASSERT_EQ(cyl()->parameterization(ur, vr, uf, vf, nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(uf[0], 13701);
    EXPECT_EQ(uf[1], 13701);
    EXPECT_NEAR(ur[1] - ur[0], 2.0 * kPi, 1e-12);
    EXPECT_EQ(vf[0], 13734);
    // Both flags start at the opposite of what is expected, so the checks pass only if isPeriodic
    // writes them.
    int uPeriodic = 0, vPeriodic = 1;
    EXPECT_EQ(cyl()->isPeriodic(&uPeriodic, &vPeriodic), 1);
    EXPECT_EQ(uPeriodic, 1);
    EXPECT_EQ(vPeriodic, 0);

    gcSurface_w* plane = as<gcSurface_w>(planeSurface(0, 0, 0, 0, 0, 1));
    ASSERT_EQ(plane->parameterization(ur, vr, uf, vf, nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(uf[0], 13734);
    EXPECT_EQ(vf[1], 13734);
    // The result alone answers whether either direction is periodic; both outputs may be null.
    EXPECT_EQ(plane->isPeriodic(nullptr, nullptr), 0);
}

TEST_F(SurfaceQueriesTest, CurveCrossingsOfACylinder) {
    int line = 0, ifail = 0;
    double p[3] = {-20, 0, 4}, d[3] = {1, 0, 0};
    gc_kernelCall([&] { CRLICU(p, d, &line, &ifail); });
    ASSERT_EQ(ifail, 0);
    // The line itself is unbounded; these two points limit the stretch that is searched and set
    // the direction in which crossings are ordered.
    mgPoint_c ends[2] = {mgPoint_c(-20, 0, 4), mgPoint_c(20, 0, 4)};
    gcPointList_c points;
    gcRealList_c curveParams, surfParams;
    utStatus_c st = cyl()->intersectCurve(as<gcCurve_w>(line), ends, nullptr, &points, &curveParams, &surfParams);
    ASSERT_TRUE(st.isOk());
    ASSERT_EQ(points.count(), 2);
    mgPoint_c first, second;
    points.getAt(0, &first);
    points.getAt(1, &second);
    EXPECT_NEAR(first.x, -5.0, 1e-9);  // along the curve from its start
    EXPECT_NEAR(second.x, 5.0, 1e-9);
    // Each crossing adds one curve parameter but a (u, v) pair to the surface list, so two
    // crossings give 2 and 4 entries. Crossing i has its u at 2i and its v at 2i + 1; v is the
    // height along the axis, here 4.
    EXPECT_EQ(curveParams.count(), 2);
    EXPECT_EQ(surfParams.count(), 4);
    EXPECT_NEAR(surfParams.getAt(1), 4.0, 1e-9);  // v of the first crossing

    // Ends short of the wall: nothing, still a success; a box excludes the far crossing.
    mgPoint_c shortEnds[2] = {mgPoint_c(-1, 0, 4), mgPoint_c(1, 0, 4)};
    gcPointList_c none;
    EXPECT_TRUE(cyl()->intersectCurve(as<gcCurve_w>(line), shortEnds, nullptr, &none, nullptr, nullptr).isOk());
    EXPECT_EQ(none.count(), 0);
    // The box covers x from -10 to 0, which keeps the crossing at (-5, 0, 4) and drops the one at
    // (5, 0, 4).
    mgBBox_c halfBox(mgPoint_c(-10, -10, -10), mgPoint_c(0, 10, 10));
    gcPointList_c near;
    EXPECT_TRUE(cyl()->intersectCurve(as<gcCurve_w>(line), ends, &halfBox, &near, nullptr, nullptr).isOk());
    EXPECT_EQ(near.count(), 1);

    // A kernel failure has to differ from finding nothing: the empty result above was a success,
    // while this gives an error status. All optional arguments may be null at once.
    edsps_seam_arm("INCUSU", 9010);
    st = cyl()->intersectCurve(as<gcCurve_w>(line), ends, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(st.getMessageId(), 10294);
    EXPECT_EQ(st.getSeverity(), 2);
}

// A ball of radius 5 about the origin: a half disc in the x-z plane turned about the z axis.
int ballSurface() {
    gcBody_w* disc = gcSheet_w::makeCircle(5.0, mgPoint_c(0, 0, 0), mgUnitVector_c(0, 1, 0));
    // Cutting away x < 0 leaves the profile on one side of the axis. A whole disc turned through a
    // full circle would sweep the same space twice.
    if (disc == nullptr || !subtract(gc_tagOf(disc), boxFromTo(-10, -10, -10, 0, 10, 10))) return 0;
    mgPoint_c origin(0, 0, 0);
    mgUnitVector_c z(0, 0, 1);
    gcBody_w* ball = gcBody_w::makeRevolution(disc, 2.0 * kPi, &origin, &z, nullptr, nullptr);
    if (ball == nullptr) return 0;
    for (int f : facesOf(gc_tagOf(ball))) {
        int s = zep::fixtures::surfaceOf(f);
        int kind = as<gcSurface_w>(s)->identity();
        // Either class is accepted here, and the caller checks which one it got. The copy frees
        // the surface from the ball's body.
        if (kind == 4004 || kind == 4010) return zep::fixtures::copyOf(s);
    }
    return 0;
}

TEST_F(SurfaceQueriesTest, ParameterPairsAreClampedExceptInPeriodicDirections) {
    gcSurface_w* ball = as<gcSurface_w>(ballSurface());
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->identity(), 4004);
    double ur[2], vr[2];
    ASSERT_EQ(ball->parameterization(ur, vr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 1);
    // Records of three doubles: (u, v) and a third value that is never touched.
    double values[9] = {-1.0, -50.0, 99.0, 10.0, 50.0, 98.0, 3.0, 0.5 * (vr[0] + vr[1]), 97.0};
    // The arguments are 9 doubles in all, 3 per record, with clamping on. The v values -50 and 50
    // move to the ends of the range and the middle one stays; u is left as it is, even at -1 and
    // 10.
    ASSERT_EQ(ball->forceSpcurveToSurface(values, 9, 3, 1), 1);
    EXPECT_EQ(values[0], -1.0);  // periodic u never clamped
    EXPECT_EQ(values[3], 10.0);
    EXPECT_EQ(values[1], vr[0]);
    EXPECT_EQ(values[4], vr[1]);
    EXPECT_EQ(values[7], 0.5 * (vr[0] + vr[1]));
    EXPECT_EQ(values[2], 99.0);
    EXPECT_EQ(values[5], 98.0);
    EXPECT_EQ(values[8], 97.0);
    // With the last argument 0 nothing is clamped, so v stays at -50 and the call still succeeds.
    // The records here are bare pairs.
    double kept[2] = {0.0, -50.0};
    EXPECT_EQ(ball->forceSpcurveToSurface(kept, 2, 2, 0), 1);
    EXPECT_EQ(kept[1], -50.0);
    EXPECT_EQ(as<gcSurface_w>(999999)->forceSpcurveToSurface(values, 9, 3, 1), 0);

    // The foot of the perpendicular on the ball lies on its radius.
    mgPoint_c foot;
    mgUnitVector_c normal;
    // The point is 13 from the centre, so the foot is 5/13 of it, about (1.15, 1.54, 4.62). That
    // gives a squared length of 25 and z / x = 12 / 3 = 4.
    ball->pointPerp(mgPoint_c(3, 4, 12), &foot, &normal, nullptr, nullptr);
    EXPECT_NEAR(foot.x * foot.x + foot.y * foot.y + foot.z * foot.z, 25.0, 1e-7);
    EXPECT_NEAR(foot.z / foot.x, 4.0, 1e-6);
    // The % operator is the dot product; a unit normal along (3, 4, 12) gives 13 or -13, hence the
    // division and the absolute value.
    EXPECT_NEAR(std::fabs(normal % mgVector_c(3, 4, 12)) / 13.0, 1.0, 1e-7);
}

TEST_F(SurfaceQueriesTest, CrossDirectionOfACurveOnTheSurface) {
    // On the cylinder u runs round the axis, v along it.
    int line = 0, ifail = 0;
    double p[3] = {5, 0, 0}, d[3] = {0, 0, 1};
    gc_kernelCall([&] { CRLICU(p, d, &line, &ifail); });
    // The direction lies in the surface and at right angles to the curve. At (5, 0, 3) the surface
    // normal is x and the line runs along z, which leaves y.
    mgUnitVector_c across = cyl()->getCrossDirection(mgPoint_c(5, 0, 3), as<gcCurve_w>(line));
    EXPECT_NEAR(std::fabs(across.y()), 1.0, 1e-9);  // round the axis
    mgUnitVector_c first = cyl()->getCrossDirection(mgPoint_c(5, 0, 3), nullptr);
    EXPECT_NEAR(std::fabs(first.y()), 1.0, 1e-9);  // Su
    int circle = 0;
    // This circle passes through the same point, but its tangent there is y, so the direction
    // across it becomes z.
    double c[3] = {0, 0, 3}, axis[3] = {0, 0, 1}, r = 5.0;
    gc_kernelCall([&] { CRCICU(c, axis, &r, &circle, &ifail); });
    across = cyl()->getCrossDirection(mgPoint_c(5, 0, 3), as<gcCurve_w>(circle));
    EXPECT_NEAR(std::fabs(across.z()), 1.0, 1e-9);  // along the axis
}

TEST_F(SurfaceQueriesTest, SheetOfTheWholeSurfaceRestoresTheSessionSettings) {
    // Interface parameter 10 is off for the call (the self-intersection check then runs) and
    // back on afterwards.
    int param = 10, value = 1, ifail = 0;
    double real = 0.0;
    // The parameter has to be on beforehand; otherwise a call that left it off could not be told
    // from one that restored it.
    gc_kernelCall([&] { SEINTP(&param, &value, &real, &ifail); });
    gcBody_w* sheet = cyl()->makeSheet(1, 0, 1);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(bodyType(gc_tagOf(sheet)), 5602);
    // Overwritten so that the 1 checked below can only come from the enquiry, not from the value
    // set earlier.
    value = -1;
    gc_kernelCall([&] { OUINTP(&param, &value, &real, &ifail); });
    EXPECT_EQ(value, 1);

    // Continuity checking is switched off for the call and back on afterwards.
    PK_LOGICAL_t on = 0;
    gc_kernelCall([&] { return PK_SESSION_set_check_continuity(1); });
    gcSurface_w* plane = as<gcSurface_w>(planeSurface(0, 0, 0, 0, 0, 1));
    // This sheet takes the plane as the surface of its face, which is what makes the second
    // makeSheet on the same plane fail below.
    ASSERT_NE(plane->makeSheet(0, 1, 0), nullptr);
    gc_kernelCall([&] { return PK_SESSION_ask_check_continuity(&on); });
    EXPECT_EQ(on, 1);

    // The surface of a body's face: the kernel's code goes into the IGES record.
    gcBody_w::setIgesErrorCount(0);
    EXPECT_EQ(plane->makeSheet(0, 0, 1), nullptr);
    EXPECT_EQ(gcBody_w::getIgesErrorCount(), 1);
    EXPECT_EQ(gcBody_w::getIgesErrorCode(0), 9014);
}

TEST_F(SurfaceQueriesTest, ConstantParameterCurvesAndMeshLines) {
    gcCurve_w* along = cyl()->getConstantParamCurve(0, 0.0);  // constant u: a line along v
    ASSERT_NE(along, nullptr);
    EXPECT_EQ(along->curveType(1), 3001);
    mgPoint_c a, b;
    along->getEndPts(&a, &b);
    EXPECT_NEAR(a.x, 5.0, 1e-9);
    EXPECT_NEAR(std::fabs(b.z - a.z), 2000.0, 1e-6);  // the unbounded range reaches the session box

    gcCurve_w* round = cyl()->getConstantParamCurve(1, 3.0);  // constant v: the circle at z = 3
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(round->curveType(1), 3002);
    EXPECT_NEAR(round->getLength(nullptr), 2.0 * kPi * 5.0, 1e-6);

    suPtrArray uLines, vLines;
    // Three lines are asked for in u and two in v. Only the periodic direction gets the extra two,
    // so 3 becomes 5 while v stays at 2.
    ASSERT_EQ(cyl()->makeMeshLines(3, 2, &uLines, &vLines), 1);
    EXPECT_EQ(uLines.GetSize(), 5);  // periodic in u: two more, the last on the seam
    EXPECT_EQ(vLines.GetSize(), 2);
    for (INT_PTR i = 0; i < uLines.GetSize(); ++i)
        EXPECT_EQ(bodyType(gc_tagOf(uLines.GetAt(i))), 5604);
    EXPECT_EQ(as<gcSurface_w>(999999)->getConstantParamCurve(0, 0.0), nullptr);
}

TEST_F(SurfaceQueriesTest, OffsetSurfaces) {
    gcSurface_w* wider = cyl()->createOffsetSurface(2.0);
    ASSERT_NE(wider, nullptr);
    EXPECT_EQ(wider->identity(), 4002);
    mgPoint_c foot;
    // The radius grows from 5 to 7, so a point far out on the x axis drops to x = 7.
    wider->pointPerp(mgPoint_c(20, 0, 1), &foot, nullptr, nullptr, nullptr);
    EXPECT_NEAR(foot.x, 7.0, 1e-9);
    gcSurface_w* plane = as<gcSurface_w>(planeSurface(0, 0, 0, 0, 0, 1));
    // A negative distance moves against the plane's normal, here from z = 0 down to z = -3.
    gcSurface_w* lifted = plane->createOffsetSurface(-3.0);
    ASSERT_NE(lifted, nullptr);
    lifted->pointPerp(mgPoint_c(1, 1, 10), &foot, nullptr, nullptr, nullptr);
    EXPECT_NEAR(foot.z, -3.0, 1e-9);
    EXPECT_EQ(as<gcSurface_w>(999999)->createOffsetSurface(1.0), nullptr);
}

TEST_F(SurfaceQueriesTest, BsplineSurfaceOverARegion) {
    // A quarter turn in u and heights 1 to 4 in v; the corner check below relies on the height
    // difference of 3.
    double ur[2] = {0.0, kPi / 2.0}, vr[2] = {1.0, 4.0};
    gcSurface_w* quarter = reinterpret_cast<gcSurface_w*>(cyl()->getBsplineSurfaceInRegion(ur, vr, 0, 0, 1e-6));
    ASSERT_NE(quarter, nullptr);
    EXPECT_EQ(quarter->identity(), 4006);
    mgPoint_c c[4];
    quarter->getCornerPoints(&c[0], &c[1], &c[2], &c[3]);
    for (const mgPoint_c& p : c) EXPECT_NEAR(std::hypot(p.x, p.y), 5.0, 1e-6);
    EXPECT_NEAR(std::fabs(c[1].z - c[0].z), 3.0, 1e-6);
    // Any point of it lies on the cylinder.
    double qu[2], qv[2];
    ASSERT_EQ(quarter->parameterization(qu, qv, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 1);
    mgPoint_c mid;
    // An uneven position in u avoids the corners and the middle, where an approximation might
    // happen to be exact.
    quarter->evaluatePoint(0.3 * qu[0] + 0.7 * qu[1], 0.5 * (qv[0] + qv[1]), &mid);
    EXPECT_NEAR(std::hypot(mid.x, mid.y), 5.0, 1e-6);

    // Both ends are equal, so the region has no width in u and no surface can be made.
    double bad[2] = {1.0, 1.0};
    EXPECT_EQ(cyl()->getBsplineSurfaceInRegion(bad, vr, 1, 1, 1e-6), nullptr);
}

// The ball of radius 2 rolling between the floor z = 0 and the wall x = 0 runs along x = z = 2:
// the blend surface stays 2 from that line and touches floor and wall where the ball does.
// Distances of different size, offsets that never meet and a non-surface make nothing.
TEST_F(SurfaceQueriesTest, BlendSurfaceOfTwoPlanes) {
    gcSurface_w* floor = as<gcSurface_w>(planeSurface(0, 0, 0, 0, 0, 1));
    gcSurface_w* wall = as<gcSurface_w>(planeSurface(0, 0, 0, 1, 0, 0));
    // The point (1, 0, 1) lies on the side of both planes where the ball rolls, and the direction
    // follows the y axis, the line in which floor and wall meet.
    double point[3] = {1, 0, 1}, direction[3] = {0, 1, 0}, data1[3] = {1, 2, 3}, data2[6] = {};
    gcSurface_w* blend = gcSurface_w::makeBlendSurface(floor, 2.0, wall, 2.0, point, direction, 1, data1, 0, data2);
    ASSERT_NE(blend, nullptr);
    double ur[2], vr[2];
    ASSERT_EQ(blend->parameterization(ur, vr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 1);
    for (double a : {0.1, 0.5, 0.9})
        for (double b : {0.3, 0.5, 0.7}) {
            mgPoint_c p;
            ASSERT_TRUE(blend->evaluatePoint(ur[0] + a * (ur[1] - ur[0]), vr[0] + b * (vr[1] - vr[0]), &p));
            // The distance is measured in the x-z plane from the line x = z = 2, so y plays no
            // part.
            EXPECT_NEAR(std::hypot(p.x - 2.0, p.z - 2.0), 2.0, 1e-6);
        }
    // Each start lies beyond a plane, straight across from the ball's centre line. From (2, 5, -7)
    // the centre line is 9 away, and the foot 2 short of it is (2, 5, 0).
    struct Touch {
        mgPoint_c from, contact;
    } touches[] = {{mgPoint_c(2, 5, -7), mgPoint_c(2, 5, 0)}, {mgPoint_c(-7, -3, 2), mgPoint_c(0, -3, 2)}};
    for (const Touch& t : touches) {
        mgPoint_c foot;
        blend->pointPerp(t.from, &foot, nullptr, nullptr, nullptr);
        EXPECT_TRUE(geomtest::near(foot, t.contact, 1e-6));
    }

    gcSurface_w* roof = as<gcSurface_w>(planeSurface(0, 0, 10, 0, 0, 1));
    // Taken after the roof is made, so the final comparison shows that the refused calls leave no
    // helper entities behind.
    const int live = edsps_live_entity_count();
    EXPECT_EQ(gcSurface_w::makeBlendSurface(floor, 2.0, wall, 3.0, point, direction, 0, nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(gcSurface_w::makeBlendSurface(floor, 2.0, roof, 2.0, point, direction, 0, nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(gcSurface_w::makeBlendSurface(as<gcSurface_w>(999999), 2.0, wall, 2.0, point, direction, 0, nullptr, 0,
                                            nullptr),
              nullptr);
    EXPECT_EQ(edsps_live_entity_count(), live);
}

} // namespace
