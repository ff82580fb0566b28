// Regions and their links: the region questions a bend answers for itself and its adjacent
// bends, the neighbours of a region on the sharp L and the tray, the flat transform walked
// from a region to the fixed one, the bend line in the flat layout with its fold-up record,
// and the other faces found again from their marks.
#include "tests/support/sheetMetalFixtures.h"
#include "sheetmetal/gcBendData.h"
#include "sheetmetal/gcFoldUpData.h"
#include "sheetmetal/smgRegion.h"
#include "sheetmetal/smgRegionLink.h"
#include "brep/gcBody.h"
#include "brep/gcCoEdge.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "kernel/gcAttrib.h"
#include "mathgeom/mgXformBuild.h"
#include "tests/support/pointChecks.h"
#include <gtest/gtest.h>
#include <cmath>

namespace {

using namespace zep::fixtures;
using zep::checks::expectPoint;
using zep::checks::expectVec;
using zep::checks::kPi;

// A bend of no topology between two regions, the moving link carrying the transform.
void link(gcBendData_c& bend, smgRegion_c* fixed, smgRegion_c* moving, const mgXform_c& x = mgXform_c()) {
    bend.setFixedRegionLink(new smgRegionLink_c(fixed));
    auto* m = new smgRegionLink_c(moving);
    m->setXform(x);
    bend.setMovingRegionLink(m);
}

// Unfolds the sharp L's upright flange about its inner bend line (x = 2, z = 2, along y) into
// the plane z = 2 of the horizontal flange.
mgXform_c unfoldSharpL() { return mg_RotateAtPoint(mgPoint_c(2, 0, 2), -kPi / 2.0, mgVector_c(0, 1, 0)); }

TEST(RegionLinks, FixedUntilATransformIsSetAndRegionQuestionsReachAdjacentBends) {
    smgRegion_c a(nullptr, nullptr), b(nullptr, nullptr), c(nullptr, nullptr), d(nullptr, nullptr);
    smgRegionLink_c fresh(&a);
    EXPECT_EQ(fresh.isFixedRegionLink(), 1);
    fresh.setXform(mg_TranslateXform(mgVector_c(0, 0, 1)));
    EXPECT_EQ(fresh.isFixedRegionLink(), 0);
    EXPECT_EQ(fresh.getRegion(), &a);

    // The main bend joins a and b; its adjacent bend joins a (again fixed) and c, which only
    // the adjacent bend moves. d touches nothing.
    gcBendData_c main(gcBendData_c::sharpBend), adjacent(gcBendData_c::sharpBend), other(gcBendData_c::sharpBend);
    link(main, &a, &b);
    link(adjacent, &a, &c);
    main.addAdjacentBend(&adjacent);
    link(other, &b, &d);
    EXPECT_EQ(main.getFixedRegion(), &a);
    EXPECT_EQ(main.getMovingRegion(), &b);
    EXPECT_EQ(main.isRegionUsed(&c), 1);
    EXPECT_EQ(main.isMovingRegion(&c), 1);
    EXPECT_EQ(main.isMovingRegion(&a), 0);
    EXPECT_EQ(main.isRegionUsed(&d), 0);
    EXPECT_EQ(main.getOtherRegion(&b), &a);
    EXPECT_EQ(main.getOtherRegion(&c), &a);
    EXPECT_EQ(main.getOtherRegion(&d), nullptr);

    // The adjacent bend shares the fixed region: one entry; a second call adds nothing.
    suPtrArray fixedRegions;
    EXPECT_EQ(main.getFixedRegions(fixedRegions), 1);
    EXPECT_EQ(main.getFixedRegions(fixedRegions), 0);
    EXPECT_EQ(fixedRegions.GetSize(), 1);

    suTypedPtrArray<gcBendData_c> bends;
    bends.Add(&main);
    bends.Add(&other);
    suPtrArray nbrs;
    nbrs.Add(&d);  // appended to, never cleared
    EXPECT_EQ(c.findNbrBends(&nbrs, bends), 1);
    ASSERT_EQ(nbrs.GetSize(), 2);
    EXPECT_EQ(nbrs.GetAt(1), &main);
    EXPECT_EQ(b.findNbrBends(&nbrs, bends), 2);

    suPtrArray regions;
    EXPECT_EQ(b.findNbrRegions(&regions, bends), 2);
    ASSERT_EQ(regions.GetSize(), 2);
    EXPECT_EQ(regions.GetAt(0), &a);
    EXPECT_EQ(regions.GetAt(1), &d);
}

TEST(RegionLinks, RegionReachedThroughAnAdjacentBendThatDoesNotKnowTheOtherSide) {
    smgRegion_c a(nullptr, nullptr), b(nullptr, nullptr), c(nullptr, nullptr);
    gcBendData_c main(gcBendData_c::sharpBend), adjacent(gcBendData_c::sharpBend);
    link(main, &a, &b);
    // The adjacent bend's fixed link names c and its moving link no region.
    link(adjacent, &c, nullptr);
    main.addAdjacentBend(&adjacent);
    suTypedPtrArray<gcBendData_c> bends;
    bends.Add(&main);
    suPtrArray regions;
    EXPECT_EQ(c.findNbrRegions(&regions, bends), 1);
    ASSERT_EQ(regions.GetSize(), 1);
    EXPECT_EQ(regions.GetAt(0), nullptr);
}

// The sharp L as two regions: the horizontal flange fixed, the upright flange moving.
class SharpLRegionsTest : public SharpLBendTest {
protected:
    void SetUp() override {
        SharpLBendTest::SetUp();
        fill(bend);
        horizontal = new smgRegion_c(face(top), face(bottom));
        upright = new smgRegion_c(face(inner), face(outer));
        bend.setFixedRegionLink(new smgRegionLink_c(horizontal));
        auto* moving = new smgRegionLink_c(upright);
        moving->setXform(unfoldSharpL());
        bend.setMovingRegionLink(moving);
        bends.Add(&bend);
    }
    void TearDown() override {
        delete horizontal;
        delete upright;
        SharpLBendTest::TearDown();
    }
    gcBendData_c bend{gcBendData_c::sharpBend};
    smgRegion_c* horizontal = nullptr;
    smgRegion_c* upright = nullptr;
    suTypedPtrArray<gcBendData_c> bends;
};

TEST_F(SharpLRegionsTest, NeighboursAcrossTheBend) {
    suPtrArray nbrs, regions;
    EXPECT_EQ(horizontal->findNbrBends(&nbrs, bends), 1);
    EXPECT_EQ(upright->findNbrRegions(&regions, bends), 1);
    ASSERT_EQ(regions.GetSize(), 1);
    EXPECT_EQ(regions.GetAt(0), horizontal);
    EXPECT_EQ(bend.getFixedRegionLink()->isFixedRegionLink(), 1);
    EXPECT_EQ(bend.getMovingRegionLink()->isFixedRegionLink(), 0);
}

TEST_F(SharpLRegionsTest, FlatTransformLaysTheUprightFlangeIntoTheHorizontalPlane) {
    suPtrArray stopAt;
    stopAt.Add(horizontal);
    mgXform_c x;
    upright->computeFlatXform(stopAt, bends, x);
    upright->setFlatXform(x);
    // The upright flange's inner face x = 2 (z from 2 to 20) lies in z = 2 going out to
    // x = -16; its outer face x = 0 in z = 0.
    expectPoint(mgPoint_c(2, 0, 20) * x, -16, 0, 2, 1e-9);
    expectPoint(mgPoint_c(2, 10, 2) * x, 2, 10, 2, 1e-9);
    expectPoint(mgPoint_c(0, 10, 20) * x, -16, 10, 0, 1e-9);
    // Developed along the inner faces of the sharp bend: 18 + 18.
    const mgPoint_c far = mgPoint_c(2, 5, 20) * x;
    EXPECT_NEAR(std::fabs(20.0 - far.x), 36.0, 1e-9);

    // The fixed region is where the walk stops: its transform is not touched.
    mgXform_c y = mg_TranslateXform(mgVector_c(1, 2, 3));
    horizontal->computeFlatXform(stopAt, bends, y);
    EXPECT_TRUE(y.equals(mg_TranslateXform(mgVector_c(1, 2, 3))));
    // Nothing moves the fixed region, so no stop is needed either.
    mgXform_c z;
    horizontal->computeFlatXform(suPtrArray(), bends, z);
    EXPECT_EQ(z.isIdentity(), 1);
}

TEST(FlatTransform, TwoBendsAreCrossedNearestFirstAndCyclesEnd) {
    smgRegion_c a(nullptr, nullptr), b(nullptr, nullptr), c(nullptr, nullptr);
    const mgXform_c t1 = mg_RotateXform(kPi / 2.0, mgVector_c(0, 0, 1));
    const mgXform_c t2 = mg_TranslateXform(mgVector_c(5, 0, 0));
    gcBendData_c first(gcBendData_c::sharpBend), second(gcBendData_c::sharpBend);
    link(first, &a, &b, t1);
    link(second, &b, &c, t2);
    suTypedPtrArray<gcBendData_c> bends;
    bends.Add(&first);
    bends.Add(&second);
    suPtrArray stopAt;
    stopAt.Add(&a);
    mgXform_c x;
    c.computeFlatXform(stopAt, bends, x);
    // (1, 0, 0) moved by 5 along x, then turned a quarter about z: (0, 6, 0). The other order
    // would give (5, 1, 0).
    expectPoint(mgPoint_c(1, 0, 0) * x, 0, 6, 0, 1e-12);

    // Links that form a cycle: a moves over b back to a; the walk ends at the revisit.
    gcBendData_c back(gcBendData_c::sharpBend);
    link(back, &b, &a, t2);
    suTypedPtrArray<gcBendData_c> cyclic;
    cyclic.Add(&first);
    cyclic.Add(&back);
    mgXform_c y;
    a.computeFlatXform(suPtrArray(), cyclic, y);
    expectPoint(mgPoint_c(1, 0, 0) * y, 0, 6, 0, 1e-12);

    // A moving bend without a fixed link stops the walk after its transform.
    gcBendData_c loose(gcBendData_c::sharpBend);
    auto* m = new smgRegionLink_c(&c);
    m->setXform(t2);
    loose.setMovingRegionLink(m);
    suTypedPtrArray<gcBendData_c> only;
    only.Add(&loose);
    mgXform_c z;
    c.computeFlatXform(stopAt, only, z);
    expectPoint(mgPoint_c(1, 0, 0) * z, 6, 0, 0, 1e-12);
}

TEST_F(SharpLRegionsTest, BendLineInTheFlatLayoutAndItsFoldUpRecord) {
    // With the identity on the moving link, the line is the mid line of the coedges as they
    // are: both lie on the bend edge, the fixed one from (2, 10, 2) to (2, 0, 2).
    gcBendData_c plain(gcBendData_c::sharpBend);
    fill(plain);
    plain.setFixedRegionLink(new smgRegionLink_c(horizontal));
    plain.setMovingRegionLink(new smgRegionLink_c(upright));
    plain.setPreBendNormal(mgUnitVector_c(0, 0.6, 0.8));
    EXPECT_EQ(plain.makeBendLine2D(), 1);
    expectPoint(plain.getBendLineStart(), 2, 10, 2, 1e-12);
    expectPoint(plain.getBendLineEnd(), 2, 0, 2, 1e-12);
    // The normal is the fixed face's, already across the line; fixed-to-moving is line x
    // normal: (0, -1, 0) x (0, 0, 1).
    expectVec(plain.getPreBendNormal(), 0, 0, 1);
    expectVec(plain.getFixedToMovingDir(), -1, 0, 0);

    // The upright flange laid flat: moving back by the link and out by the region's flat
    // transform cancel, so the flat line is the line rebuilt from the coedges.
    suPtrArray stopAt;
    stopAt.Add(horizontal);
    mgXform_c flat;
    upright->computeFlatXform(stopAt, bends, flat);
    upright->setFlatXform(flat);
    bend.setFoldUpData();
    const gcFoldUpData_c* record = bend.getFoldUpData();
    ASSERT_NE(record, nullptr);
    expectPoint(record->getFlatBendLineStart(), 2, 10, 2, 1e-9);
    expectPoint(record->getFlatBendLineEnd(), 2, 0, 2, 1e-9);
    expectVec(record->getPreBendNormal(), 0, 0, 1, 1e-9);
    expectVec(record->getFixedToMovingDir(), -1, 0, 0, 1e-9);

    // A flat transform that also shifts the region moves the line and keeps the directions.
    upright->setFlatXform(flat * mg_TranslateXform(mgVector_c(0, 0, 5)));
    bend.setFoldUpData();
    expectPoint(bend.getFoldUpData()->getFlatBendLineStart(), 2, 10, 7, 1e-9);
    expectVec(bend.getFoldUpData()->getFixedToMovingDir(), -1, 0, 0, 1e-9);

    // Folding moves the line elsewhere; the record sets it back.
    bend.setBendLineStart(mgPoint_c(9, 9, 9));
    bend.setFixedToMovingDir(mgUnitVector_c(0, 1, 0));
    bend.updateFromFupData();
    expectPoint(bend.getBendLineStart(), 2, 10, 7, 1e-9);
    expectVec(bend.getFixedToMovingDir(), -1, 0, 0, 1e-9);
}

TEST_F(SharpLRegionsTest, OtherFacesFoundAgainFromTheirMarks) {
    EXPECT_EQ(bend.startTrackingOFFaces(), 1);
    // One marked candidate per side: taken without a test.
    EXPECT_EQ(bend.updateOFFaces(2.0), 1);
    EXPECT_EQ(bend.getOtherFaceToFix(), face(bottom));
    EXPECT_EQ(bend.getOtherFaceToMove(), face(outer));

    // A second candidate for the fixed side that is not across the thickness (the front side
    // face) loses against the face under the horizontal flange.
    gcPointerAttrib_w::makeAttribute(face(front), gcPointerAttrib_w::trackFace2_ad, face(bottom));
    EXPECT_EQ(bend.updateOFFaces(2.0), 1);
    EXPECT_EQ(bend.getOtherFaceToFix(), face(bottom));
    // At the wrong thickness neither candidate qualifies: the face is lost and stored as null.
    EXPECT_EQ(bend.updateOFFaces(3.0), 0);
    EXPECT_EQ(bend.getOtherFaceToFix(), nullptr);

    // Without its coedges a bend has no region face to start from.
    gcBendData_c bare(gcBendData_c::sharpBend);
    EXPECT_EQ(bare.updateOFFaces(2.0), 0);
    // The old way asks the bend finder's candidate record of the bend edge.
    gcBendData_c lost(gcBendData_c::sharpBend);
    lost.init(movingCoedge, fixedCoedge, nullptr, nullptr, 2.0);
    EXPECT_EQ(lost.updateOFFacesOLD(), 1);
    EXPECT_EQ(lost.getOtherFaceToFix(), face(bottom));
    EXPECT_EQ(lost.getOtherFaceToMove(), face(outer));
    // A pre-made bend keeps its other faces.
    gcBendData_c preMade(gcBendData_c::preMadeBend);
    EXPECT_EQ(preMade.updateOFFacesOLD(), 1);
}

TEST_F(SharpLBendTest, MatchedEdgePrefersTheSameEdge) {
    // The part's bend edge against a copy of the part: exactly the same edge is there once.
    gcBody_w* copy = as<gcBody_w>(body)->copy(0, 1);
    ASSERT_NE(copy, nullptr);
    int kind = -1;
    gcEdge_w* match = gc_findMatchedEdge(fixedCoedge->edge(), copy, &kind);
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(kind, 1);
    mgPoint_c s, e;
    match->getEndPts(&s, &e);
    EXPECT_NEAR(s.x, 2.0, 1e-12);
    EXPECT_NEAR(e.x, 2.0, 1e-12);
    // A far edge matches nothing and leaves the kind alone; no body, no match.
    gcEdge_w* far = gcEdge_w::make(mgPoint_c(50, 50, 50), mgPoint_c(60, 50, 50));
    kind = -1;
    EXPECT_EQ(gc_findMatchedEdge(far, copy, &kind), nullptr);
    EXPECT_EQ(kind, -1);
    EXPECT_EQ(gc_findMatchedEdge(far, nullptr, &kind), nullptr);
    far->destroy();
    copy->destroy(1);
}

TEST_F(KernelSessionTest, TrayBaseHasBothFlangesAsNeighbours) {
    const int tray = trayWithTwoFlanges();
    ASSERT_NE(tray, 0);
    smgRegion_c base(face(flatFaceAt(tray, 2, 2.0)), face(flatFaceAt(tray, 2, 0.0)));
    smgRegion_c flangeX(face(flatFaceAt(tray, 0, 2.0)), face(flatFaceAt(tray, 0, 0.0)));
    smgRegion_c flangeY(face(flatFaceAt(tray, 1, 2.0)), face(flatFaceAt(tray, 1, 0.0)));
    gcBendData_c alongY(gcBendData_c::sharpBend), alongX(gcBendData_c::sharpBend);
    link(alongY, &base, &flangeX, mg_RotateAtPoint(mgPoint_c(2, 0, 2), -kPi / 2.0, mgVector_c(0, 1, 0)));
    link(alongX, &base, &flangeY, mg_RotateAtPoint(mgPoint_c(0, 2, 2), kPi / 2.0, mgVector_c(1, 0, 0)));
    suTypedPtrArray<gcBendData_c> bends;
    bends.Add(&alongY);
    bends.Add(&alongX);
    suPtrArray nbrs, regions;
    EXPECT_EQ(base.findNbrBends(&nbrs, bends), 2);
    EXPECT_EQ(base.findNbrRegions(&regions, bends), 2);
    ASSERT_EQ(regions.GetSize(), 2);
    EXPECT_EQ(regions.GetAt(0), &flangeX);
    EXPECT_EQ(regions.GetAt(1), &flangeY);
    suPtrArray fixed;
    EXPECT_EQ(alongY.getFixedRegions(fixed) + alongX.getFixedRegions(fixed), 1);

    // Each flange laid flat into the base's plane z = 2, outward from its bend line.
    suPtrArray stopAt;
    stopAt.Add(&base);
    mgXform_c x, y;
    flangeX.computeFlatXform(stopAt, bends, x);
    flangeY.computeFlatXform(stopAt, bends, y);
    expectPoint(mgPoint_c(2, 10, 20) * x, -16, 10, 2, 1e-9);
    expectPoint(mgPoint_c(10, 2, 20) * y, 10, -16, 2, 1e-9);
}

}  // namespace
