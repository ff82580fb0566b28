// Face geometry queries on real bodies: surface kinds, normals corrected by the face sense,
// frames, boxes, point classification, axes, curvature marks and neutral results on bad input.
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "geometry/gcSurface.h"
#include "kernel/gcAttrib.h"
#include "mathgeom/mgBBox.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/mgXformBuild.h"
#include "tests/support/bodyFixtures.h"
#include "tests/support/pointChecks.h"
#include "zepmfcu/utStatus.h"
#include "edsps/testSeam.h"
#include "gtest/gtest.h"
#include <cmath>

using namespace zep::fixtures;

namespace {

using FaceGeometryTest = HoledBlockTest;

// Unit vectors are checked through this overload as well, so a computed direction and a plain
// vector are compared component by component in the same way.
void expectNear(const mgVector_c& v, double x, double y, double z, double tol = 1e-9) {
    zep::checks::expectVec(v, x, y, z, tol);
}

void expectNear(const mgPoint_c& p, double x, double y, double z, double tol = 1e-9) {
    zep::checks::expectPoint(p, x, y, z, tol);
}

// Checks each flat face twice: against its own bounding box, which does not depend on any normal,
// and against the plane's normal turned by the sense flag. The fixture block is centred on the
// origin and spans 40 by 30 by 10, which gives the half extents 20, 15 and 5 used below.
TEST_F(FaceGeometryTest, PlanarNormalsPointOutOfTheSolid) {
    int planes = 0;
    for (int f : facesOf(body)) {
        gcFace_w* face = as<gcFace_w>(f);
        if (!face->isPlanar()) continue;
        ++planes;
        Box b = boxOf(f);
        mgVector_c n = face->normal();
        EXPECT_NEAR(n.len(), 1.0, 1e-12);
        // The box of a planar face is flat along its normal, on the side the normal points to.
        for (int axis = 0; axis < 3; ++axis) {
            double along = axis == 0 ? n.x() : axis == 1 ? n.y() : n.z();
            // The normals here run along the axes, so one component is 1 or -1 and the others are
            // about 0; 0.5 separates them clearly.
            if (std::fabs(along) < 0.5) continue;
            double extent = along > 0 ? 20.0 : -20.0;
            if (axis == 1) extent = along > 0 ? 15.0 : -15.0;
            if (axis == 2) extent = along > 0 ? 5.0 : -5.0;
            // Both ends of the box must match. For the top face the normal is (0, 0, 1), so only
            // axis 2 is checked and lo and hi must both be 5; a normal turned inwards would ask
            // for -5 and fail.
            EXPECT_NEAR(b.lo[axis], extent, 1e-9);
            EXPECT_NEAR(b.hi[axis], extent, 1e-9);
        }
        // The plane's own normal, corrected by the sense flag, is what the face hands out.
        mgVector_c planeNormal = static_cast<gcPlane_w*>(face->getSurface())->normal();
        if (face->oppositeSense()) planeNormal = -planeNormal;
        expectNear(n, planeNormal.x(), planeNormal.y(), planeNormal.z());
    }
    // Keeps the loop from passing on too few faces: six outer sides are planar, and the hole's
    // wall is skipped.
    EXPECT_EQ(planes, 6);
    expectNear(top->normal(), 0.0, 0.0, 1.0);
    // A curved face has no single normal, so the answer is the zero vector rather than a normal at
    // some chosen point.
    expectNear(hole->normal(), 0.0, 0.0, 0.0, 0.0);
}

// Follows the hole's normal through a refused and then a successful alignment. The direction
// handed out must stay the same throughout, although the sense flag and the surface underneath it
// change.
TEST_F(FaceGeometryTest, HoleNormalPointsIntoTheHoleAndSurvivesAlignment) {
    // The hole's face opposes its cylinder: material lies outside the cylinder.
    ASSERT_EQ(hole->oppositeSense(), 1);
    mgUnitVector_c n;
    mgPoint_c foot;
    // The point need not be on the face. (10, 0, 1) is dropped onto the cylinder of radius 5 at
    // the same height, giving (5, 0, 1). The cylinder's own normal there is +x, and the sense flag
    // turns it to -x, towards the axis.
    EXPECT_EQ(hole->getSurfNormal(mgPoint_c(10.0, 0.0, 1.0), &n, &foot), 1);
    expectNear(foot, 5.0, 0.0, 1.0, 1e-7);
    expectNear(n, -1.0, 0.0, 0.0, 1e-7);

    // A refused reversal leaves the face on its surface as it was.
    int fault = -1;
    // The armed failure hits one call only: the alignment that follows returns 0 with fault 9010,
    // and the next one succeeds without anything being disarmed.
    edsps_seam_arm("NEGENT", 9010);
    EXPECT_EQ(hole->alignSurfaceNormal(&fault, 0), 0);
    EXPECT_EQ(fault, 9010);
    EXPECT_EQ(hole->isCylindrical(), 1);
    EXPECT_EQ(hole->oppositeSense(), 1);
    EXPECT_EQ(hole->getSurfNormal(mgPoint_c(10.0, 0.0, 1.0), &n, nullptr), 1);
    expectNear(n, -1.0, 0.0, 0.0, 1e-7);

    // Success clears the fault left from the refused attempt. The surface itself is now reversed
    // and the flag drops to 0, so the two changes cancel out and the normal at (0, 10, -2) still
    // points to the axis, along -y.
    EXPECT_EQ(hole->alignSurfaceNormal(&fault, 0), 1);
    EXPECT_EQ(fault, 0);
    // A sense of 0 is also what a bad face returns, so the fault has to be read to tell agreement
    // from failure.
    EXPECT_EQ(hole->oppositeSense(&fault, 0), 0);
    EXPECT_EQ(fault, 0);
    EXPECT_EQ(hole->getSurfNormal(mgPoint_c(0.0, 10.0, -2.0), &n, nullptr), 1);
    expectNear(n, 0.0, -1.0, 0.0, 1e-7);
    EXPECT_EQ(hole->isCylindrical(), 1);

    // A face that already agrees with its surface is left alone.
    EXPECT_EQ(hole->alignSurfaceNormal(), 1);
    EXPECT_EQ(hole->oppositeSense(), 0);
}

TEST_F(FaceGeometryTest, OutsideOfACylinderPointsAway) {
    gcFace_w* side = nullptr;
    int cyl = cylinder(5.0, 20.0);
    for (int f : facesOf(cyl))
        if (as<gcFace_w>(f)->isCylindrical()) side = as<gcFace_w>(f);
    ASSERT_NE(side, nullptr);
    mgUnitVector_c n;
    side->getSurfNormal(mgPoint_c(0.0, 8.0, 3.0), &n, nullptr);
    expectNear(n, 0.0, 1.0, 0.0, 1e-7);
    EXPECT_EQ(side->isFullCylinder(), 1);
    // The curvature is one over the radius, 1 / 5 = 0.2; no parameters need to be passed for a
    // cylinder.
    EXPECT_NEAR(side->calculateCurvatureAtParams(nullptr), 0.2, 1e-12);
}

TEST_F(FaceGeometryTest, FrameSitsOnTheFaceWithZAlongTheCorrectedNormal) {
    mgXform_c identity;
    mgXform_c frame;
    // The resulting transform takes model coordinates into the face's frame, not the other way
    // round: a point on the top gets z = 0, and one 2 above it gets z = 2.
    top->getXform(frame, identity);
    mgPoint_c onFace(12.0, -3.0, 5.0), above(12.0, -3.0, 7.0);
    onFace *= frame;
    above *= frame;
    EXPECT_NEAR(onFace.z, 0.0, 1e-9);
    EXPECT_NEAR(above.z, 2.0, 1e-9);

    // On the hole the corrected normal points at the axis: from the frame's origin on the
    // cylinder, the axis point at the same height lies 5 along frame z.
    hole->getXform(frame, identity);
    mgPoint_c origin(0.0, 0.0, 0.0);
    // The inverse brings the frame's origin back into model space, where its distance from the z
    // axis must equal the hole's radius.
    origin *= frame.inverse();
    EXPECT_NEAR(std::hypot(origin.x, origin.y), 5.0, 1e-7);
    mgPoint_c axisAtHeight(0.0, 0.0, origin.z);
    axisAtHeight *= frame;
    expectNear(axisAtHeight, 0.0, 0.0, 5.0, 1e-7);

    // The same once the surface has been turned to agree with the face.
    ASSERT_EQ(hole->alignSurfaceNormal(), 1);
    // The frame has to be fetched again, because the alignment reversed the surface it is derived
    // from. If the sense were applied twice or not at all, the axis point would come out at -5.
    hole->getXform(frame, identity);
    origin = mgPoint_c(0.0, 0.0, 0.0);
    origin *= frame.inverse();
    axisAtHeight = mgPoint_c(0.0, 0.0, origin.z);
    axisAtHeight *= frame;
    expectNear(axisAtHeight, 0.0, 0.0, 5.0, 1e-7);

    // A placing transform moves the frame with the face: a shifted point maps as before.
    mgXform_c shift = mg_PointVecScaleXform(mgPoint_c(0.0, 0.0, 0.0), mgPoint_c(0.0, 0.0, 100.0),
                                            mgVector_c(1.0, 0.0, 0.0), mgVector_c(1.0, 0.0, 0.0), 1.0);
    // The second argument places the body in space. Moved up by 100, the top lies at z = 105, so
    // the point at 107 is 2 above it; if the placement were ignored the result would be 102.
    top->getXform(frame, shift);
    mgPoint_c placedAbove(12.0, -3.0, 107.0);
    placedAbove *= frame;
    EXPECT_NEAR(placedAbove.z, 2.0, 1e-9);
}

TEST_F(FaceGeometryTest, BoxesAndBoxClash) {
    mgBBox_c box;
    ASSERT_EQ(top->getBBox(&box), 1);
    EXPECT_EQ(box.containsPoint(mgPoint_c(-20.0, -15.0, 5.0)), 1);
    EXPECT_EQ(box.containsPoint(mgPoint_c(20.0, 15.0, 5.0)), 1);
    EXPECT_EQ(box.containsPoint(mgPoint_c(0.0, 0.0, 4.0)), 0);

    utStatus_c status;
    mgBBox_c near, far;
    // Corner arrays hold the low x, y, z first and then the high x, y, z.
    double nearCorners[6] = {-1.0, -1.0, 4.0, 1.0, 1.0, 6.0};
    double farCorners[6] = {50.0, 50.0, 50.0, 60.0, 60.0, 60.0};
    near.set(nearCorners);
    far.set(farCorners);
    // This compares boxes, not the face itself. The near box reaches only 1 from the axis and so
    // sits wholly within the hole of radius 5, yet it counts as a clash because the face's box
    // covers the hole.
    EXPECT_EQ(top->faceBoxClashWithBox(near, status), 1);
    EXPECT_EQ(top->faceBoxClashWithBox(far, status), 0);
    // A miss is an ordinary answer and leaves the status ok; only a face that cannot be read
    // raises the warning checked below.
    EXPECT_TRUE(status.isOk());

    gcFace_w* dead = as<gcFace_w>(gc_tagOf(top));
    // Deleting the body has to come after the checks on the living face, since it takes the top
    // face with it.
    deleteEntity(body);
    mgBBox_c untouched;
    untouched.set(nearCorners);
    EXPECT_EQ(dead->getBBox(&untouched), 0);
    // The failed call must leave the caller's box alone: z = 5.5 lies within the preset range 4 to
    // 6 but outside the flat box at z = 5.
    EXPECT_EQ(untouched.containsPoint(mgPoint_c(0.0, 0.0, 5.5)), 1);
    EXPECT_EQ(dead->faceBoxClashWithBox(near, status), 0);
    EXPECT_EQ(status.getMessageId(), 11884);
    EXPECT_EQ(status.getSeverity(), utSeverityWarning);
}

TEST_F(FaceGeometryTest, PointClassification) {
    // Expected codes are 1 for inside, 2 for outside and 3 for on an edge. Outside covers both the
    // hole and points off the plane.
    struct Case {
        mgPoint_c point;
        int expected;
    } cases[] = {
        {mgPoint_c(10.0, 0.0, 5.0), 1},   // inside the face
        {mgPoint_c(0.0, 0.0, 5.0), 2},    // in the hole
        {mgPoint_c(30.0, 0.0, 5.0), 2},   // beyond the outer edge
        {mgPoint_c(20.0, 0.0, 5.0), 3},   // on the outer edge
        {mgPoint_c(5.0, 0.0, 5.0), 3},    // on the hole's circle
        {mgPoint_c(10.0, 0.0, 6.0), 2},   // off the plane: the kernel refuses, outside
    };
    for (const Case& c : cases) {
        EXPECT_EQ(top->isPointOn(c.point), c.expected) << c.point.x << " " << c.point.z;
    }
    // Any other refusal places nothing on the face either.
    edsps_seam_arm("ENPIFA", 9010);
    // The armed refusal reads as outside even for a point well inside the face, so a caller cannot
    // tell a kernel error from a real miss. The repeat returns 1 because the failure is used up.
    EXPECT_EQ(top->isPointOn(cases[0].point), 2);
    EXPECT_EQ(top->isPointOn(cases[0].point), 1);
    // The same by parameters.
    gcSurface_w* plane = top->getSurface();
    for (const Case& c : cases) {
        // A parameter pair can only name a point on the plane, so the case at z = 6 has no
        // counterpart here.
        if (c.point.z != 5.0) continue;
        gcSurfaceParam_c uv;
        ASSERT_EQ(plane->reverseEvaluate(c.point, &uv), 1);
        EXPECT_EQ(top->isParmgPointOn(uv.u(), uv.v()), c.expected) << c.point.x;
    }
}

// With a tolerance, isPointOn answers yes or no, 1 or 0, and not with the three codes of the
// overload without one.
TEST_F(FaceGeometryTest, PointOnWithinTolerance) {
    EXPECT_EQ(top->isPointOn(mgPoint_c(10.0, 0.0, 5.0 + 0.5e-8), 0.0), 1);  // floor 1e-8
    EXPECT_EQ(top->isPointOn(mgPoint_c(10.0, 0.0, 5.001), 0.0), 0);
    EXPECT_EQ(top->isPointOn(mgPoint_c(10.0, 0.0, 5.001), 0.01), 1);
    // The point is 2 from the axis and therefore 3 short of the rim, much more than the tolerance;
    // passing the box test alone must not be enough.
    EXPECT_EQ(top->isPointOn(mgPoint_c(2.0, 0.0, 5.0), 0.01), 0);   // in the hole, box holds it
    EXPECT_EQ(top->isPointOn(mgPoint_c(25.0, 0.0, 5.0), 0.01), 0);  // outside the grown box
    EXPECT_EQ(hole->isPointOn(mgPoint_c(0.0, 5.0, 2.0), 1e-6), 1);

    // The plane is treated as unbounded: (100, -70) is far beyond the 40 by 30 face and still
    // counts.
    EXPECT_EQ(top->isPointOnPlane(mgPoint_c(100.0, -70.0, 5.0 + 0.5e-8), 0.0), 1);
    EXPECT_EQ(top->isPointOnPlane(mgPoint_c(0.0, 0.0, 5.1), 0.0), 0);
    EXPECT_EQ(top->isPointOnPlane(mgPoint_c(0.0, 0.0, 5.1), 0.2), 1);
    EXPECT_EQ(hole->isPointOnPlane(mgPoint_c(99.0, 99.0, 99.0), 0.0), 1);  // not planar: any point
}

TEST_F(FaceGeometryTest, PlanarFacePointTest) {
    mgPoint_c onPlane(100.0, 0.0, 5.0), offPlane(0.0, 0.0, 5.01);
    mgUnitVector_c down(0.0, 0.0, -1.0), sideways(1.0, 0.0, 0.0);
    EXPECT_EQ(top->checkPointOnPlanarFace(&onPlane, nullptr), 1);
    // The direction may run against the face normal; it only has to be parallel to it. A
    // perpendicular one is refused.
    EXPECT_EQ(top->checkPointOnPlanarFace(&onPlane, &down), 1);
    EXPECT_EQ(top->checkPointOnPlanarFace(&onPlane, &sideways), 0);
    EXPECT_EQ(top->checkPointOnPlanarFace(&offPlane, nullptr), 0);
    // A curved face gives 0 here, whereas isPointOnPlane gives 1 for it, so the two are not
    // interchangeable.
    EXPECT_EQ(hole->checkPointOnPlanarFace(&onPlane, nullptr), 0);
}

TEST_F(FaceGeometryTest, AxesOfTheHole) {
    // The outputs start with values that are wrong for this hole, so a call that reports success
    // without filling them is caught.
    mgPoint_c root(7.0, 7.0, 7.0);
    mgUnitVector_c dir(1.0, 0.0, 0.0);
    ASSERT_EQ(hole->axisOfConicalFace(root, dir), 1);
    EXPECT_NEAR(root.x, 0.0, 1e-9);
    EXPECT_NEAR(root.y, 0.0, 1e-9);
    // The axis may come back pointing up or down, so only its size along z is checked.
    EXPECT_NEAR(std::fabs(dir.z()), 1.0, 1e-12);

    mgPoint_c untouched(7.0, 7.0, 7.0);
    mgUnitVector_c untouchedDir(1.0, 0.0, 0.0);
    EXPECT_EQ(top->axisOfConicalFace(untouched, untouchedDir), 0);
    expectNear(untouched, 7.0, 7.0, 7.0, 0.0);

    mgPoint_c onAxis(0.0, 0.0, 3.0), offAxis(1e-7, 0.0, 3.0);
    mgUnitVector_c down(0.0, 0.0, -1.0), tilted(0.0, 0.1, 1.0);
    EXPECT_EQ(hole->faceWithAxis(onAxis, down), 1);
    // An offset of 1e-7 is already too much, so the axis match is stricter than the 1e-7 tolerance
    // used for many points in these tests.
    EXPECT_EQ(hole->faceWithAxis(offAxis, down), 0);
    EXPECT_EQ(hole->faceWithAxis(onAxis, tilted), 0);
    EXPECT_EQ(top->faceWithAxis(onAxis, down), 0);

    mgUnitVector_c orientation;
    EXPECT_EQ(hole->getRevolvedSurfaceOrientaion(&orientation), 1);
    EXPECT_NEAR(std::fabs(orientation.z()), 1.0, 1e-12);
    EXPECT_EQ(top->getRevolvedSurfaceOrientaion(&orientation), 0);

    // The two ring edges' centres, the first further back along the axis direction.
    mgPoint_c p1, p2;
    ASSERT_EQ(hole->pointsOfAxisConicalFace(p1, p2, 0, nullptr, nullptr), 1);
    EXPECT_NEAR(p1.x, 0.0, 1e-9);
    EXPECT_NEAR(p2.x, 0.0, 1e-9);
    EXPECT_NEAR(std::fabs(p1.z), 5.0, 1e-9);
    EXPECT_NEAR(std::fabs(p2.z), 5.0, 1e-9);
    // The order follows the axis direction: if dir is +z, p1 is at z = -5 and p2 at z = 5, and the
    // product is 10.
    EXPECT_GT((p2 - p1) % dir, 0.0);
    mgUnitVector_c reversed(-dir.x(), -dir.y(), -dir.z());
    mgPoint_c q1, q2;
    // Given the reversed axis explicitly, the same two centres come back in swapped order, so q1
    // is the former p2.
    ASSERT_EQ(hole->pointsOfAxisConicalFace(q1, q2, 0, &root, &reversed), 1);
    expectNear(q1, p2.x, p2.y, p2.z);
    EXPECT_EQ(hole->pointsOfAxisConicalFace(q1, q2, 1, nullptr, nullptr), 0);
    EXPECT_EQ(top->pointsOfAxisConicalFace(q1, q2, 0, nullptr, nullptr), 0);  // no circles
}

TEST_F(FaceGeometryTest, ClosestPointOnTheFaceRespectsItsBoundary) {
    struct Case {
        mgPoint_c point;
        mgPoint_c foot;
    } cases[] = {
        {mgPoint_c(10.0, 0.0, 50.0), mgPoint_c(10.0, 0.0, 5.0)},   // straight down
        {mgPoint_c(3.0, 0.0, 50.0), mgPoint_c(5.0, 0.0, 5.0)},     // over the hole: its rim
        {mgPoint_c(30.0, 0.0, 6.0), mgPoint_c(20.0, 0.0, 5.0)},    // beyond the outer edge
    };
    // The foot and parameters are preset to values that match no case, so an output left unwritten
    // fails.
    for (Case& c : cases) {
        mgPoint_c foot(-1.0, -1.0, -1.0);
        double uv[2] = {99.0, 99.0};
        top->getPointOnFace(&c.point, &foot, uv);
        expectNear(foot, c.foot.x, c.foot.y, c.foot.z, 1e-7);
        mgPoint_c atUv;
        // The parameters must name the same point as the foot, also where it was moved to an edge.
        // For (3, 0, 50) they have to give the rim point (5, 0, 5), not the spot (3, 0, 5)
        // straight below.
        ASSERT_EQ(top->getSurface()->evaluatePoint(uv[0], uv[1], &atUv), 1);
        expectNear(atUv, foot.x, foot.y, foot.z, 1e-7);
    }
}

TEST_F(FaceGeometryTest, CurvatureAndItsDisplayMark) {
    EXPECT_EQ(top->calculateCurvatureAtParams(nullptr), 0.0);
    mgPoint_c p(0.0, 0.0, 100.0);
    EXPECT_EQ(top->getCurvatureAtPointNearSurface(p), 0.0);
    // The point is on the hole's axis and far above the face, but a cylinder has the same
    // curvature everywhere, so 0.2 is still expected.
    EXPECT_NEAR(hole->getCurvatureAtPointNearSurface(p), 0.2, 1e-12);

    EXPECT_EQ(top->getCurvatureDisplay(), 0);
    // Setting the mark twice is deliberate: each call adds an attribute, hence the count of 2
    // below, while the display query still answers 1.
    top->setCurvatureDisplay();
    top->setCurvatureDisplay();
    EXPECT_EQ(top->getCurvatureDisplay(), 1);
    EXPECT_EQ(gcAttrib_w::getAllFromEntity(top, gcPointerAttrib_w::CurvatureFlag_ad, nullptr), 2);
    gcPointerAttrib_w* mark = static_cast<gcPointerAttrib_w*>(
        gcAttrib_w::getFromEntity(top, gcPointerAttrib_w::CurvatureFlag_ad));
    int* values = nullptr;
    ASSERT_EQ(mark->getIntValues(&values), 1);
    EXPECT_EQ(values[0], 5);
    // getIntValues hands the array over to the caller, who has to free it.
    gc_MemoryFree(values);
    // One reset is enough to switch the display off, even after two sets.
    top->resetCurvatureDisplay();
    EXPECT_EQ(top->getCurvatureDisplay(), 0);
    EXPECT_EQ(hole->getCurvatureDisplay(), 0);
}

TEST_F(FaceGeometryTest, AnyPointOnLiesOnTheFace) {
    // Any of the four corners will do, which is why x and y are compared without their sign.
    mgPoint_c corner = top->anyPointOn();
    EXPECT_NEAR(std::fabs(corner.x), 20.0, 1e-9);
    EXPECT_NEAR(std::fabs(corner.y), 15.0, 1e-9);
    EXPECT_NEAR(corner.z, 5.0, 1e-9);
    // The hole has no outer loop and no vertex: a point of one of its ring edges.
    mgPoint_c onRing = hole->anyPointOn();
    EXPECT_NEAR(std::hypot(onRing.x, onRing.y), 5.0, 1e-9);
    EXPECT_NEAR(std::fabs(onRing.z), 5.0, 1e-9);
}

// Counters for the walks.
struct WalkCount {
    int actions = 0;
    int predicates = 0;
    // A negative value means no limit.
    int stopAfter = -1;
};
// The return value steers the walk: 1 goes on, 0 ends it. With stopAfter = 1 the first edge raises
// actions to 1, 1 < 1 is false, and the walk stops there.
int countEdge(gcEdge_w*, void* user) {
    WalkCount* w = static_cast<WalkCount*>(user);
    ++w->actions;
    return w->stopAfter < 0 || w->actions < w->stopAfter ? 1 : 0;
}
// The predicate receives the action's user pointer as its last argument, after its own data, so
// both can count in one WalkCount.
int refuseEdge(gcEdge_w*, void*, void* user) {
    ++static_cast<WalkCount*>(user)->predicates;
    return 0;
}
void countFin(gcCoEdge_w*, void* user, int n) { static_cast<WalkCount*>(user)->actions += n; }
// Keeps its count in its own data, apart from the action's. The count is tested before it is
// raised, so the first, third and fifth fins pass.
int everyOtherFin(gcCoEdge_w*, void* data, void*, int) {
    int* seen = static_cast<int*>(data);
    return (*seen)++ % 2 == 0 ? 1 : 0;
}

TEST_F(FaceGeometryTest, EdgeAndFinWalks) {
    WalkCount all;
    top->doForAllEdgesIf(countEdge, &all, nullptr, nullptr);
    EXPECT_EQ(all.actions, 5);  // four outer edges and the hole's ring edge

    WalkCount stop;
    stop.stopAfter = 1;
    top->doForAllEdgesIf(countEdge, &stop, nullptr, nullptr);
    EXPECT_EQ(stop.actions, 1);

    WalkCount refused;
    top->doForAllEdgesIf(countEdge, &refused, refuseEdge, nullptr);
    EXPECT_EQ(refused.actions, 0);
    // Refusing an edge skips its action but does not end the walk: all five are still offered.
    EXPECT_EQ(refused.predicates, 5);

    WalkCount fins;
    top->doForAllCoEdgesIf(countFin, &fins, 10, nullptr, nullptr);
    // The number given to the walk reaches the action on each call, so five fins add 10 each.
    EXPECT_EQ(fins.actions, 50);
    WalkCount half;
    int seen = 0;
    top->doForAllCoEdgesIf(countFin, &half, 1, everyOtherFin, &seen);
    EXPECT_EQ(seen, 5);
    // Of five fins the predicate accepts numbers 0, 2 and 4, which makes three actions.
    EXPECT_EQ(half.actions, 3);
}

TEST_F(FaceGeometryTest, BadFacesGiveNeutralResults) {
    int edge = edgesOf(body).front();
    int sheet = planarSheet();
    int deadFace = deadFaceTag();
    // Four kinds of bad handle: null, a deleted face, and living entities of the wrong class, an
    // edge and a sheet body.
    gcFace_w* bad[] = {nullptr, as<gcFace_w>(deadFace), as<gcFace_w>(edge), as<gcFace_w>(sheet)};
    for (gcFace_w* f : bad) {
        SCOPED_TRACE(gc_tagOf(f));
        EXPECT_EQ(f->getSurface(), nullptr);
        expectNear(f->normal(), 0.0, 0.0, 0.0, 0.0);
        EXPECT_EQ(f->isPlanar() + f->isCylindrical() + f->isConical() + f->isSpherical() +
                      f->isToroidal() + f->isFullCylinder(),
                  0);
        int fault = 0;
        // The returned 0 looks like a valid sense, so the fault is what shows the failure; it is
        // preset to 0 to prove that the call wrote it.
        EXPECT_EQ(f->oppositeSense(&fault, 0), 0);
        EXPECT_NE(fault, 0);
        EXPECT_EQ(f->alignSurfaceNormal(), 0);
        mgBBox_c box;
        EXPECT_EQ(f->getBBox(&box), 0);
        EXPECT_EQ(f->isPointOn(mgPoint_c(0.0, 0.0, 0.0)), 2);
        EXPECT_EQ(f->isParmgPointOn(0.0, 0.0), 2);
        // Both overloads mean not on the face, but one says 2 and the other 0.
        EXPECT_EQ(f->isPointOn(mgPoint_c(0.0, 0.0, 0.0), 1.0), 0);
        mgPoint_c p;
        mgUnitVector_c d;
        EXPECT_EQ(f->axisOfConicalFace(p, d), 0);
        EXPECT_EQ(f->calculateCurvatureAtParams(nullptr), 0.0);
        mgUnitVector_c n;
        // Success is reported even for a bad face, with the query point handed back as its own
        // foot, so the return value does not prove that a surface was found.
        EXPECT_EQ(f->getSurfNormal(mgPoint_c(1.0, 2.0, 3.0), &n, &p), 1);
        expectNear(p, 1.0, 2.0, 3.0, 0.0);
        expectNear(f->anyPointOn(), 0.0, 0.0, 0.0, 0.0);
        mgXform_c frame, identity;
        // The call only has to return; the frame's contents are not checked.
        f->getXform(frame, identity);
        WalkCount none;
        f->doForAllEdgesIf(countEdge, &none, nullptr, nullptr);
        f->doForAllCoEdgesIf(countFin, &none, 1, nullptr, nullptr);
        EXPECT_EQ(none.actions, 0);
    }
}

} // namespace
