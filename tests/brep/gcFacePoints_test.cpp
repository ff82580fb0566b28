// Points on and inside real faces (ray hits, a point inside, smallest radii), B-surface data,
// matching edges, and the face members that make bodies: seams, glue, the bounding wire, the
// saved face and the neutral sheet.
#include "tests/support/bodyFixtures.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcSheet.h"
#include "geometry/gcSurface.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcMessageIds.h"
#include "mathgeom/mgPoint.h"
#include "zepmfcu/utStatus.h"
#include "edsps/tokens.h"

#include <gtest/gtest.h>
#include <cmath>
#include <filesystem>
#include <vector>

using namespace zep::fixtures;

namespace {

class FacePointsTest : public HoledBlockTest {};

int cylindricalFace(int body) {
    for (int f : facesOf(body))
        if (as<gcFace_w>(f)->isCylindrical()) return f;
    return 0;
}

// Tags no face member may take as a face: none, a dead face, a body and an edge.
std::vector<int> badFaceTags() {
    int b = block();
    return {0, deadFaceTag(), b, edgesOf(b).front()};
}

}  // namespace

// The ray down the hole's axis meets the top's plane inside the hole: the surface is hit, the
// face is not. Beside the hole both are, with the top's outward normal.
TEST_F(FacePointsTest, RayHitsSurfaceAndFace) {
    const int before = edsps_live_entity_count();  // the ray's line and lists are temporary
    mgPoint_c start(0, 0, 50), hit;
    mgUnitVector_c down(0, 0, -1);
    ASSERT_EQ(top->getPointOnSurf(start, down, &hit), 1);
    EXPECT_NEAR(hit.z, 5.0, 1e-9);
    EXPECT_EQ(top->getPointOnFace(start, down, &hit, nullptr), 0);

    mgPoint_c beside(15, 5, 50);
    mgUnitVector_c normal;
    ASSERT_EQ(top->getPointOnFace(beside, down, &hit, &normal), 1);
    EXPECT_NEAR((hit - mgPoint_c(15, 5, 5)).len(), 0.0, 1e-9);
    EXPECT_NEAR(normal.z(), 1.0, 1e-9);

    mgPoint_c above(0, 0, 50);
    mgUnitVector_c level(1, 0, 0);
    EXPECT_EQ(top->getPointOnSurf(above, level, &hit), 0);  // runs parallel to the plane
    EXPECT_EQ(edsps_live_entity_count(), before);
}

// A cylinder whose half y < 0 is buried in a block: the ray along +y meets the surface first
// at y = -5, inside the block and off the face, then at y = 5 on it; the normal there points
// out of the solid.
TEST_F(FacePointsTest, RayPassesOverHitsOutsideTheFace) {
    int post = cylinder(5.0, 20.0);
    ASSERT_EQ(unite(post, boxFromTo(-8, -8, 0, 8, 0, 20)), 1);
    gcFace_w* side = as<gcFace_w>(cylindricalFace(post));
    ASSERT_NE(side, nullptr);
    mgPoint_c start(0, -20, 10), hit;
    mgUnitVector_c along(0, 1, 0), normal;
    ASSERT_EQ(side->getPointOnSurf(start, along, &hit), 1);
    EXPECT_NEAR(hit.y, -5.0, 1e-7);
    ASSERT_EQ(side->getPointOnFace(start, along, &hit, &normal), 1);
    EXPECT_NEAR(hit.y, 5.0, 1e-7);
    EXPECT_NEAR(normal.y(), 1.0, 1e-7);
    // The hole's face opposes its surface: its normal points to the axis.
    mgPoint_c inHole(-20, 0, 0);
    mgUnitVector_c alongX(1, 0, 0);
    ASSERT_EQ(hole->getPointOnFace(inHole, alongX, &hit, &normal), 1);
    EXPECT_NEAR(hit.x, -5.0, 1e-7);
    EXPECT_NEAR(normal.x(), 1.0, 1e-7);
}

TEST_F(FacePointsTest, PointInsideFaces) {
    int plain = block(10, 20, 30);
    gcFace_w* rect = as<gcFace_w>(flatFaceAt(plain, 2, 15.0));
    mgPoint_c p;
    mgVector_c n;
    ASSERT_EQ(rect->getAPointInside(&p, &n), 1);
    EXPECT_NEAR((p - mgPoint_c(0, 0, 15)).len(), 0.0, 1e-9);  // the centre of its (u, v) box
    EXPECT_NEAR(n.z(), 1.0, 1e-9);
    // The top with the hole in its middle: the point found lies on the face, off the hole.
    for (gcFace_w* f : {top, bottom, hole}) {
        ASSERT_EQ(f->getAPointInside(&p, &n), 1);
        EXPECT_EQ(f->isPointOn(p), 1);
    }
    ASSERT_EQ(hole->getAPointInside(&p, &n), 1);
    EXPECT_NEAR(n % (mgPoint_c(0, 0, p.z) - p), 5.0, 1e-7);  // towards the axis
    const int before = edsps_live_entity_count();
    top->getAPointInside(&p, &n);
    EXPECT_EQ(edsps_live_entity_count(), before);
}

// Radii of the solid cylinder's side (convex: -5) and of the hole (concave: +5); a filleted
// edge of radius 3; a plane has none.
TEST_F(FacePointsTest, MinimumRadiiOfCylindricalFaces) {
    int cyl = cylinder(5.0, 20.0);
    double radii[2] = {0, 0};
    mgPoint_c where[2];
    gcSurfaceParam_c uv[2];
    int err = -1;
    ASSERT_EQ(as<gcFace_w>(cylindricalFace(cyl))->findMinRadii(radii, where, uv, &err), 1);
    EXPECT_EQ(err, 0);
    EXPECT_NEAR(radii[0], -5.0, 1e-9);
    EXPECT_NEAR(std::hypot(where[0].x, where[0].y), 5.0, 1e-9);
    EXPECT_GE(where[0].z, -1e-9);
    EXPECT_LE(where[0].z, 20.0 + 1e-9);
    ASSERT_EQ(hole->findMinRadii(radii, where, nullptr, nullptr), 1);
    EXPECT_NEAR(radii[0], 5.0, 1e-9);
    EXPECT_EQ(top->findMinRadii(radii, where, nullptr, &err), 0);
}

// A solid torus (tube radius 2 about a circle of radius 10): the tube bends away everywhere
// (-2); the inner equator is a saddle whose other radius, 8, bends towards the normal.
TEST_F(FacePointsTest, MinimumRadiiOfTorusFace) {
    gcSheet_w* disc = gcSheet_w::makeCircle(2.0, mgPoint_c(10, 0, 0), mgUnitVector_c(0, 1, 0));
    ASSERT_NE(disc, nullptr);
    int body = disc->tag(), lateral = 0, sources = 0, count = 0, state = 0, ifail = 0;
    const double origin[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, turn = 2.0 * M_PI;
    gc_kernelCall([&] { SWIENT(&body, origin, axis, &turn, &lateral, &sources, &count, &state, &ifail); });
    ASSERT_EQ(ifail, 0);
    ASSERT_EQ(state, edsps::SWEEP_OK);
    std::vector<int> faces = facesOf(body);
    ASSERT_EQ(faces.size(), 1u);
    double radii[2] = {0, 0};
    mgPoint_c where[2];
    ASSERT_EQ(as<gcFace_w>(faces[0])->findMinRadii(radii, where, nullptr, nullptr), 2);
    EXPECT_NEAR(radii[0], -2.0, 1e-6);
    EXPECT_NEAR(radii[1], 8.0, 1e-6);
    EXPECT_NEAR(std::hypot(where[1].x, where[1].y), 8.0, 1e-6);
}

TEST_F(FacePointsTest, BsurfaceDataOnlyForBsurfaceFaces) {
    int sentinel[7] = {-7, -7, -7, -7, -7, -7, -7};
    double knots[4] = {-7, -7, -7, -7};
    EXPECT_EQ(top->getBsurface(&sentinel[0], &sentinel[1], &sentinel[2], &sentinel[3], &sentinel[4], &sentinel[5],
                               &sentinel[6], knots, knots, knots),
              0);
    for (int v : sentinel) EXPECT_EQ(v, -7);
    EXPECT_EQ(knots[0], -7);
}

// The cylinder standing on the holed top: its base circle matches the hole's top circle, but
// the top's four outer edges find nothing on the disc.
TEST_F(FacePointsTest, MatchingEdgesByEndPoints) {
    int lower = block(10, 20, 30), upper = block(10, 20, 30, 0, 0, 30);
    gcFace_w* a = as<gcFace_w>(flatFaceAt(lower, 2, 15.0));
    gcFace_w* b = as<gcFace_w>(flatFaceAt(upper, 2, 15.0));
    gcEntityList_c all, matched;
    EXPECT_EQ(a->getMatchingEdges(b, &all, &matched), 1);
    EXPECT_EQ(all.count(), 4);
    EXPECT_EQ(matched.count(), 4);
    for (int i = 0; i < matched.count(); ++i)
        for (int j = i + 1; j < matched.count(); ++j) EXPECT_NE(matched.getAt(i), matched.getAt(j));

    const double base[3] = {0, 0, 5}, up[3] = {0, 0, 1};
    int post = cylinderAlong(5.0, 10.0, base, up);
    gcFace_w* disc = as<gcFace_w>(flatFaceAt(post, 2, 5.0));
    gcEntityList_c discAll, discMatched, topAll, topMatched;
    EXPECT_EQ(disc->getMatchingEdges(top, &discAll, &discMatched), 1);
    ASSERT_EQ(discMatched.count(), 1);
    EXPECT_EQ(top->getMatchingEdges(disc, &topAll, &topMatched), 0);
    EXPECT_EQ(topAll.count(), 5);
    EXPECT_EQ(topMatched.count(), 1);
}

TEST_F(FacePointsTest, BadFaceTagsGiveFailuresAndLeaveNothing) {
    std::vector<int> bad = badFaceTags();
    const int before = edsps_live_entity_count();
    for (int t : bad) {
        gcFace_w* f = as<gcFace_w>(t);
        mgPoint_c start(0, 0, 50), p;
        mgUnitVector_c down(0, 0, -1);
        mgVector_c n;
        double radii[2];
        mgPoint_c where[2];
        gcEntityList_c all, matched;
        utStatus_c status;
        EXPECT_EQ(f->getPointOnSurf(start, down, &p), 0) << t;
        EXPECT_EQ(f->getPointOnFace(start, down, &p, nullptr), 0) << t;
        EXPECT_EQ(f->getAPointInside(&p, &n), 0) << t;
        EXPECT_EQ(f->findMinRadii(radii, where, nullptr, nullptr), 0) << t;
        EXPECT_EQ(f->getBsurface(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr),
                  0);
        EXPECT_EQ(f->getMatchingEdges(top, &all, &matched), 0) << t;
        EXPECT_EQ(top->getMatchingEdges(f, &all, &matched), 0) << t;
        EXPECT_EQ(f->scribeUSeam(), 1);
        mgPoint_c a(0, 0, 0), b(1, 0, 0);
        EXPECT_EQ(f->scribeLine(&a, &b), nullptr);
        EXPECT_EQ(f->getNeutralSheet(top, 10.0, &status), nullptr);
        EXPECT_EQ(status.getMessageId(), gcMsgNeutralSheetFailed);
        char name[] = "bad_face";
        EXPECT_EQ(f->save(name), 0);
    }
    EXPECT_EQ(edsps_live_entity_count(), before);
}

// ---- Bodies made from faces ---------------------------------------------------------------

TEST_F(FacePointsTest, BoundingWireOfOuterLoop) {
    gcBody_w* wire = top->getBoundingEwire();
    ASSERT_NE(wire, nullptr);
    EXPECT_EQ(bodyType(wire->tag()), 5604);  // a closed wire, not a faced loop
    EXPECT_EQ(edgesOf(wire->tag()).size(), 4u);  // the hole's circle is not its boundary
    Box b = boxOf(wire->tag());
    EXPECT_NEAR(b.hi[0] - b.lo[0], 40.0, 1e-9);
    EXPECT_NEAR(b.lo[2], 5.0, 1e-9);
    EXPECT_EQ(edgesOf(body).size(), 14u);  // the block is not touched
    wire->destroy(0);
    // A face without a peripheral loop (the hole's full turn) gives the bare minimum body.
    gcBody_w* none = hole->getBoundingEwire();
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(bodyType(none->tag()), 5603);
    none->destroy(0);
}

TEST_F(FacePointsTest, SavedFaceLeavesNoSheetBehind) {
    const int before = edsps_live_entity_count();
    char name[] = "top_face";
    // The part file goes where the frustrum puts it, under this test's directory.
    EXPECT_EQ(top->save(name), 1);
    EXPECT_EQ(edsps_live_entity_count(), before);
    bool written = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("."))
        written = written || entry.path().filename().string().rfind("top_face", 0) == 0;
    EXPECT_TRUE(written);
}

TEST_F(FacePointsTest, NeutralSheetAndItsStatuses) {
    int plate = block(10, 20, 2);
    gcFace_w* upper = as<gcFace_w>(flatFaceAt(plate, 2, 1.0));
    gcFace_w* lower = as<gcFace_w>(flatFaceAt(plate, 2, -1.0));
    utStatus_c status;
    gcBody_w* mid = upper->getNeutralSheet(lower, 2.0, &status);
    ASSERT_NE(mid, nullptr);
    EXPECT_TRUE(status.isOk());
    EXPECT_EQ(bodyType(mid->tag()), 5602);
    EXPECT_NEAR(boxOf(mid->tag()).lo[2], 0.0, 1e-9);

    // Faces of two bodies: the sheet is still made, with 11239.
    int other = block(10, 20, 2, 0, 0, 10);
    gcFace_w* far = as<gcFace_w>(flatFaceAt(other, 2, 9.0));
    utStatus_c apart;
    gcBody_w* between = upper->getNeutralSheet(far, 8.0, &apart);
    ASSERT_NE(between, nullptr);
    EXPECT_EQ(apart.getMessageId(), gcMsgNeutralSheetBodies);
    EXPECT_NEAR(boxOf(between->tag()).lo[2], 5.0, 1e-9);
    // No sheet: 11243 replaces it.
    utStatus_c none;
    EXPECT_EQ(upper->getNeutralSheet(far, 3.0, &none), nullptr);
    EXPECT_EQ(none.getMessageId(), gcMsgNeutralSheetFailed);
    EXPECT_EQ(none.getSeverity(), utSeverityWarning);
}

// Two blocks meeting face to face glue into one; blocks apart leave two bodies: 10472 and only
// the first face's body stays.
TEST_F(FacePointsTest, GlueFacesOfTouchingAndSeparateBlocks) {
    int a = block(10, 10, 10), b = block(10, 10, 10, 10, 0, 0);
    gcEntityList_c first, second;
    first.add(as<gcFace_w>(flatFaceAt(a, 0, 5.0)));
    second.add(as<gcFace_w>(flatFaceAt(b, 0, 5.0)));
    utStatus_c status;
    gcFace_w::glueFaces(first, second, &status, 1);
    EXPECT_TRUE(status.isOk());
    EXPECT_TRUE(alive(a));
    EXPECT_FALSE(alive(b));
    EXPECT_NEAR(volumeOf(a), 2000.0, 1e-6);
    EXPECT_EQ(facesOf(a).size(), 6u);  // merged: one box

    int c = block(10, 10, 10, 0, 50, 0), d = block(10, 10, 10, 0, 80, 0);
    gcEntityList_c third, fourth;
    third.add(as<gcFace_w>(facesOf(c).front()));
    fourth.add(as<gcFace_w>(facesOf(d).front()));
    const int mark = tagMark();
    utStatus_c apart;
    gcFace_w::glueFaces(third, fourth, &apart, 0);
    EXPECT_FALSE(apart.isOk());
    EXPECT_TRUE(alive(c));
    EXPECT_TRUE(liveBodiesSince(mark, c).empty());
}

// A line scribed inside a face is one new edge, the one asked for, left dangling in the face.
TEST_F(FacePointsTest, ScribedLineIsTheOneAskedFor) {
    const size_t edgesBefore = edgesOf(body).size(), facesBefore = facesOf(body).size();
    mgPoint_c a(10, -10, 5), b(10, 10, 5);
    gcEdge_w* edge = top->scribeLine(&a, &b);
    ASSERT_NE(edge, nullptr);
    mgPoint_c s, e;
    edge->getEndPts(&s, &e);
    EXPECT_NEAR(std::min((s - a).len(), (s - b).len()), 0.0, 1e-7);
    EXPECT_NEAR(std::min((e - a).len(), (e - b).len()), 0.0, 1e-7);
    EXPECT_EQ(edgesOf(body).size(), edgesBefore + 1);
    EXPECT_EQ(facesOf(body).size(), facesBefore);
    EXPECT_EQ(top->scribeLine(&a, &a), nullptr);
    EXPECT_EQ(top->scribeLine(nullptr, &b), nullptr);
    // On the hole the seam at u = 0 and the circle at v = 0 are edges already: nothing changes and
    // nothing is left behind.
    const size_t edgesNow = edgesOf(body).size();
    const int before = edsps_live_entity_count();
    EXPECT_EQ(hole->scribeUSeam(), 1);
    EXPECT_EQ(hole->scribeVSeam(), 1);
    EXPECT_EQ(edgesOf(body).size(), edgesNow);
    EXPECT_EQ(facesOf(body).size(), facesBefore);
    EXPECT_EQ(edsps_live_entity_count(), before);
}
