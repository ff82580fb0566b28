// A region's sheet to thicken and its solid: the common outline of the sharp L's horizontal
// flange with its bend edge marked, the tray's base with both, the statuses of regions whose
// bends are missing or wrong, and the swept solid's volume and face identities.
#include "tests/support/sheetMetalFixtures.h"
#include "sheetmetal/gcBendData.h"
#include "sheetmetal/smgRegion.h"
#include "sheetmetal/smgRegionLink.h"
#include "brep/gcBody.h"
#include "brep/gcCoEdge.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcLoop.h"
#include "brep/gcSheet.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcFaceId.h"
#include "kernel/gcMessageIds.h"
#include "edsps/testSeam.h"
#include "mathgeom/mgBBox.h"
#include "mathgeom/mgXformBuild.h"
#include "kernel/gcEntityList.h"
#include "tests/support/pointChecks.h"
#include <gtest/gtest.h>
#include <cmath>
#include <vector>

namespace {

using namespace zep::fixtures;

// The pointer held by the edge's first "TRACK_EDGE"; null without one.
void* trackOf(gcTopEnt_w* e) {
    auto* a = static_cast<gcPointerAttrib_w*>(gcAttrib_w::getFromEntity(e, gcPointerAttrib_w::trackEdge_ad));
    return a != nullptr ? a->getPointer() : nullptr;
}

// The edges of the sheet marked with the bend, as (start, end) pairs.
std::vector<gcEdge_w*> edgesMarkedWith(gcBody_w* sheet, const void* bend) {
    std::vector<gcEdge_w*> out;
    for (int e : edgesOf(sheet->tag()))
        if (trackOf(as<gcEdge_w>(e)) == bend) out.push_back(as<gcEdge_w>(e));
    return out;
}

// The number of "TRACK_EDGE" marks on the edges of the part.
int trackMarksOn(int body) {
    int n = 0;
    for (int e : edgesOf(body)) n += gcAttrib_w::getAllFromEntity(as<gcEdge_w>(e), gcPointerAttrib_w::trackEdge_ad, nullptr);
    return n;
}

class SharpLSheetTest : public SharpLBendTest {
protected:
    void SetUp() override {
        SharpLBendTest::SetUp();
        fill(bend);
        region = new smgRegion_c(face(top), face(bottom));
        bend.setFixedRegionLink(new smgRegionLink_c(region));
        bends.Add(&bend);
    }
    void TearDown() override {
        delete region;
        SharpLBendTest::TearDown();
    }
    gcBendData_c bend{gcBendData_c::sharpBend};
    smgRegion_c* region = nullptr;
    suPtrArray bends;
};

TEST_F(SharpLSheetTest, CommonOutlineWithTheBendEdgeMarked) {
    bend.startTracking();
    gcEdge_w* front = edgeBetween(body, {2, 0, 2}, {20, 0, 2});
    ASSERT_NE(front, nullptr);
    front->setTrackingId(77);
    const int marksBefore = trackMarksOn(body);
    gcSheet_w* sheet = nullptr;
    utStatus_c status = region->makeSheetToThicken(mgUnitVector_c(0, 0, -1), 2.0, bends, &sheet);
    ASSERT_TRUE(status.isOk()) << status.getMessageId();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(region->getSheet(), sheet);
    // The top face [2, 20] x [0, 10] is the smaller of the two: the outline is its rectangle
    // in the plane z = 2.
    EXPECT_NEAR(amountOf(sheet), 180.0, 1e-6);
    mgBBox_c box;
    ASSERT_TRUE(sheet->getBBox(&box));
    EXPECT_NEAR(box.low().x, 2.0, 1e-9);
    EXPECT_NEAR(box.low().z, 2.0, 1e-9);
    EXPECT_NEAR(box.high().z, 2.0, 1e-9);

    // Exactly the edge on the bend line carries the bend; every edge names a live edge of
    // the part as its source.
    std::vector<gcEdge_w*> onBend = edgesMarkedWith(sheet, &bend);
    ASSERT_EQ(onBend.size(), 1u);
    mgPoint_c s, e;
    onBend[0]->getEndPts(&s, &e);
    EXPECT_NEAR(s.x, 2.0, 1e-9);
    EXPECT_NEAR(e.x, 2.0, 1e-9);
    EXPECT_EQ(onBend[0]->getId(), static_cast<unsigned long>(fixedCoedge->edge()->tag()));
    for (int edge : edgesOf(sheet->tag())) {
        auto* source = gc_wrap<gcEdge_w>(static_cast<int>(as<gcEdge_w>(edge)->getId()));
        EXPECT_TRUE(source->isValid() && source->getBody() == as<gcBody_w>(body));
    }

    // Thickened against the top face's normal: along the bottom face's.
    EXPECT_EQ(region->reverseThickenDir(), 1);
    // The part's edges carry the marks they had (a host's number, the bend's trackers), and
    // the trackers still find the coedges.
    EXPECT_EQ(trackMarksOn(body), marksBefore);
    EXPECT_EQ(front->hasTrackingId(77), 1);
    EXPECT_EQ(bend.updateCoedges(as<gcBody_w>(body)), 1);
    EXPECT_EQ(bend.getFixedCoedge(), fixedCoedge);
    // The flood from the top face stops at its outline: one feature sheet from each side.
    ASSERT_NE(smgRegionAccess::extraBody1(*region), nullptr);
    ASSERT_NE(smgRegionAccess::extraBody2(*region), nullptr);
    EXPECT_NEAR(amountOf(smgRegionAccess::extraBody1(*region)), 180.0, 1e-6);
    EXPECT_NEAR(amountOf(smgRegionAccess::extraBody2(*region)), 200.0, 1e-6);
    EXPECT_EQ(region->isLosingBosses(), 0);

    // A second call hands out the same sheet at once, the direction as it was.
    gcSheet_w* again = nullptr;
    EXPECT_TRUE(region->makeSheetToThicken(mgUnitVector_c(0, 0, 1), 2.0, bends, &again).isOk());
    EXPECT_EQ(again, sheet);
    EXPECT_EQ(region->reverseThickenDir(), 1);
}

TEST_F(SharpLSheetTest, MissingFacesAndUnreachedBendsFailWithNothingLeft) {
    const int mark = tagMark();
    // A bend of the upright flange only: no edge of this region lies on it.
    gcBendData_c elsewhere(gcBendData_c::sharpBend);
    gcCoEdge_w* upper = coedgeBetween(body, {0, 0, 20}, {0, 10, 20}, outer);
    ASSERT_NE(upper, nullptr);
    elsewhere.init(upper, upper, nullptr, nullptr, 2.0);
    suPtrArray wrong;
    wrong.Add(&elsewhere);
    gcSheet_w* sheet = reinterpret_cast<gcSheet_w*>(1);
    utStatus_c status = region->makeSheetToThicken(mgUnitVector_c(0, 0, 1), 2.0, wrong, &sheet);
    EXPECT_EQ(status.getMessageId(), gcMsgSheetCutFailed);
    EXPECT_EQ(sheet, nullptr);
    EXPECT_EQ(region->getSheet(), nullptr);
    EXPECT_EQ(smgRegionAccess::extraBody1(*region), nullptr);
    EXPECT_TRUE(liveBodiesSince(mark).empty());
    EXPECT_EQ(trackMarksOn(body), 0);

    smgRegion_c noBottom(face(top), nullptr);
    EXPECT_EQ(noBottom.makeSheetToThicken(mgUnitVector_c(0, 0, 1), 2.0, bends, &sheet).getMessageId(),
              gcMsgSheetCutFailed);
    EXPECT_TRUE(liveBodiesSince(mark).empty());
}

TEST_F(KernelSessionTest, RegionWithoutBendsIsItsOutline) {
    // A plain plate: the outline of its top face, a feature sheet of either face, success
    // with no bend to mark.
    const int plate = boxFromTo(0, 0, 0, 20, 10, 2);
    ASSERT_NE(plate, 0);
    smgRegion_c region(face(flatFaceAt(plate, 2, 2.0)), face(flatFaceAt(plate, 2, 0.0)));
    gcSheet_w* sheet = nullptr;
    ASSERT_TRUE(region.makeSheetToThicken(mgUnitVector_c(0, 0, 1), 2.0, suPtrArray(), &sheet).isOk());
    EXPECT_NEAR(amountOf(sheet), 200.0, 1e-6);
    EXPECT_EQ(region.reverseThickenDir(), 0);
    EXPECT_NE(smgRegionAccess::extraBody2(region), nullptr);
}

TEST_F(KernelSessionTest, TrayBaseMarksBothBendEdges) {
    const int tray = trayWithTwoFlanges();
    ASSERT_NE(tray, 0);
    const int base = flatFaceAt(tray, 2, 2.0), under = flatFaceAt(tray, 2, 0.0);
    const int wallX = flatFaceAt(tray, 0, 2.0), wallY = flatFaceAt(tray, 1, 2.0);
    gcCoEdge_w* fx = coedgeBetween(tray, {2, 2, 2}, {2, 20, 2}, base);
    gcCoEdge_w* mx = coedgeBetween(tray, {2, 2, 2}, {2, 20, 2}, wallX);
    gcCoEdge_w* fy = coedgeBetween(tray, {2, 2, 2}, {20, 2, 2}, base);
    gcCoEdge_w* my = coedgeBetween(tray, {2, 2, 2}, {20, 2, 2}, wallY);
    ASSERT_TRUE(fx && mx && fy && my);
    gcBendData_c alongY(gcBendData_c::sharpBend), alongX(gcBendData_c::sharpBend);
    alongY.init(mx, fx, face(flatFaceAt(tray, 0, 0.0)), face(under), 2.0);
    alongX.init(my, fy, face(flatFaceAt(tray, 1, 0.0)), face(under), 2.0);
    suPtrArray bends;
    bends.Add(&alongY);
    bends.Add(&alongX);
    smgRegion_c region(face(base), face(under));
    gcSheet_w* sheet = nullptr;
    ASSERT_TRUE(region.makeSheetToThicken(mgUnitVector_c(0, 0, -1), 2.0, bends, &sheet).isOk());
    EXPECT_NEAR(amountOf(sheet), 18.0 * 18.0, 1e-6);
    EXPECT_EQ(edgesMarkedWith(sheet, &alongY).size(), 1u);
    EXPECT_EQ(edgesMarkedWith(sheet, &alongX).size(), 1u);
}

TEST_F(SharpLSheetTest, SweptRegionIsTheFlangeWithTheFacesIdentities) {
    FakeSurfaceId topId, bottomId, innerId, frontIdA, frontIdB;
    gc_AssignSurfId(face(top), &topId, 1, 11);
    gc_AssignSurfId(face(bottom), &bottomId, 1, 12);
    gcFaceIdAttrib_w::makeTempIdAttribute(face(inner), &innerId);
    gc_AssignSurfId(face(front), &frontIdA, 1, 21);
    gc_AssignSurfId(face(front), &frontIdB, 1, 22);
    gcSheet_w* sheet = nullptr;
    ASSERT_TRUE(region->makeSheetToThicken(mgUnitVector_c(0, 0, -1), 2.0, bends, &sheet).isOk());

    // Without feature sheets the sheet is swept along the vector: the flange's 18 x 10 x 2.
    smgRegionAccess::dropFeatureSheets(*region);
    const int refsBefore = frontIdA.refCount;
    gcBody_w* solid = region->sweepRegion(mgVector_c(0, 0, -2));
    ASSERT_NE(solid, nullptr);
    EXPECT_NEAR(volumeOf(solid), 360.0, 1e-6);
    // Thickened along the bottom's normal: the top identity stays at z = 2 (the start cap),
    // the bottom's goes to the far cap at z = 0.
    gcFace_w* up = as<gcFace_w>(flatFaceAt(solid->tag(), 2, 2.0));
    gcFace_w* down = as<gcFace_w>(flatFaceAt(solid->tag(), 2, 0.0));
    ASSERT_TRUE(up && down);
    EXPECT_EQ(gcFaceIdAttrib_w::getFromEntity(up)->getGcSurfaceIdRep(), &topId);
    EXPECT_EQ(gcFaceIdAttrib_w::getFromEntity(down)->getGcSurfaceIdRep(), &bottomId);
    // The side at y = 0 came from the front face's edge: both of its identities, their stamps
    // kept, one more reference each.
    gcFace_w* side = as<gcFace_w>(flatFaceAt(solid->tag(), 1, 0.0));
    ASSERT_NE(side, nullptr);
    gcFaceIdAttrib_w** ids = nullptr;
    ASSERT_EQ(gcFaceIdAttrib_w::getAllFromEntity(side, &ids), 2);
    EXPECT_EQ(ids[0]->getGcSurfaceIdRep(), &frontIdA);
    EXPECT_EQ(ids[0]->getTimeStamp(), 21u);
    EXPECT_EQ(ids[1]->getGcSurfaceIdRep(), &frontIdB);
    EXPECT_EQ(ids[1]->getTimeStamp(), 22u);
    gcAttrib_w::freeAttribList(reinterpret_cast<gcAttrib_w**>(ids));
    EXPECT_EQ(frontIdA.refCount, refsBefore + 1);
    EXPECT_EQ(gcAttrib_w::getFromEntity(side, gcFaceIdAttrib_w::fromEdgeId_ad), nullptr);
    // The side on the bend line came from the inner face, which has a temporary identity only.
    gcFace_w* bendSide = as<gcFace_w>(flatFaceAt(solid->tag(), 0, 2.0));
    ASSERT_NE(bendSide, nullptr);
    ASSERT_NE(gcFaceIdAttrib_w::getFromEntity(bendSide), nullptr);
    EXPECT_EQ(gcFaceIdAttrib_w::getFromEntity(bendSide)->getGcSurfaceIdRep(), &innerId);
    solid->destroy(1);
}

TEST_F(SharpLSheetTest, RegionWithFeatureSheetsIsCutFromATallPrism) {
    gcSheet_w* sheet = nullptr;
    ASSERT_TRUE(region->makeSheetToThicken(mgUnitVector_c(0, 0, -1), 2.0, bends, &sheet).isOk());
    mgBBox_c before;
    ASSERT_TRUE(sheet->getBBox(&before));
    const double e = sheet->maxExtent();
    gcBody_w* solid = region->sweepRegion(mgVector_c(0, 0, 100));
    // The vector plays no part: the prism through the sheet less what lies outside the
    // feature sheets is the flange itself.
    ASSERT_NE(solid, nullptr);
    EXPECT_NEAR(volumeOf(solid), 360.0, 1e-6);
    mgBBox_c after;
    ASSERT_TRUE(sheet->getBBox(&after));
    EXPECT_NEAR(before.low().z - after.low().z, 2.0 * e, 1e-9);
    solid->destroy(1);
}

TEST_F(HoledBlockTest, ThroughHoleIsCapturedWholeAndFilledInTheOutline) {
    smgRegion_c region(top, bottom);
    gcSheet_w* sheet = nullptr;
    ASSERT_TRUE(region.makeSheetToThicken(mgUnitVector_c(0, 0, 1), 10.0, suPtrArray(), &sheet).isOk());
    // The flood runs from the top face through the hole's wall to the bottom face: one
    // feature sheet of all three.
    ASSERT_NE(smgRegionAccess::extraBody1(region), nullptr);
    EXPECT_EQ(smgRegionAccess::extraBody2(region), nullptr);
    const double pi = zep::checks::kPi;
    EXPECT_NEAR(amountOf(smgRegionAccess::extraBody1(region)), 2.0 * (1200.0 - 25.0 * pi) + 100.0 * pi, 1e-6);
    // The outline has the hole filled: the feature sheet shapes the hole again.
    EXPECT_NEAR(amountOf(sheet), 1200.0, 1e-6);
    gcBody_w* solid = region.sweepRegion(mgVector_c(0, 0, -10));
    ASSERT_NE(solid, nullptr);
    EXPECT_NEAR(volumeOf(solid), 12000.0 - 250.0 * pi, 1e-6);
    solid->destroy(1);
}

// A 20 x 10 x 2 plate with a 4 x 4 x 3 boss on its top face.
class BossPlateTest : public KernelSessionTest {
protected:
    void SetUp() override {
        KernelSessionTest::SetUp();
        plate = boxFromTo(0, 0, 0, 20, 10, 2);
        ASSERT_EQ(unite(plate, boxFromTo(8, 3, 2, 12, 7, 5)), 1);
        top = face(flatFaceAt(plate, 2, 2.0));
        bottom = face(flatFaceAt(plate, 2, 0.0));
        ASSERT_TRUE(top && bottom);
    }
    int plate = 0;
    gcFace_w* top = nullptr;
    gcFace_w* bottom = nullptr;
};

TEST_F(BossPlateTest, BossIsCutOutAsAnExtraBodyAndSplicedBack) {
    smgRegion_c region(top, bottom);
    gcEntityList_c topLoops, bottomLoops;
    gcSheet_w* topSheet = smgRegionAccess::faceSheet(region, top, suPtrArray(), topLoops);
    gcSheet_w* bottomSheet = smgRegionAccess::faceSheet(region, bottom, suPtrArray(), bottomLoops);
    ASSERT_TRUE(topSheet && bottomSheet);
    // The boss's footprint is a hole of the top face with concave edges: a boss loop.
    ASSERT_EQ(topLoops.count(), 1);
    EXPECT_EQ(static_cast<gcLoop_w*>(topLoops.getAt(0))->face(), top);
    EXPECT_EQ(bottomLoops.count(), 0);
    EXPECT_EQ(trackMarksOn(plate), 0);
    topSheet->destroy(1);
    bottomSheet->destroy(1);

    // No hole across the thickness: the tool is made on the top side, and the boss with the
    // plug under it comes out of a copy of the part.
    ASSERT_EQ(smgRegionAccess::reconcileBossLoops(region, topLoops, bottomLoops, suPtrArray(), 2.0), 1);
    ASSERT_EQ(region.numExtraBodies(), 1);
    auto* extra = static_cast<gcBody_w*>(smgRegionAccess::extraBodies(region)->getAt(0));
    EXPECT_NEAR(volumeOf(extra), 4.0 * 4.0 * 5.0, 1e-6);
    EXPECT_NEAR(volumeOf(plate), 400.0 + 48.0, 1e-6);
    EXPECT_EQ(trackMarksOn(plate), 0);

    // Moved with the region and spliced into the region's solid (here a plain plate).
    region.placeExtraBodies(mg_TranslateXform(mgVector_c(0, 0, 10)));
    mgBBox_c box;
    ASSERT_TRUE(extra->getBBox(&box));
    EXPECT_NEAR(box.low().z, 10.0, 1e-9);
    region.placeExtraBodies(mg_TranslateXform(mgVector_c(0, 0, -10)));
    const int solid = boxFromTo(0, 0, 0, 20, 10, 2);
    EXPECT_TRUE(region.spliceInExtraBodies(as<gcBody_w>(solid)).isOk());
    EXPECT_NEAR(volumeOf(solid), 448.0, 1e-6);
    EXPECT_EQ(region.numExtraBodies(), 0);
    // Nothing more to splice: at once.
    EXPECT_TRUE(region.spliceInExtraBodies(as<gcBody_w>(solid)).isOk());
}

TEST_F(BossPlateTest, ExtraBodiesThatStayApartAreReported) {
    smgRegion_c region(top, bottom);
    smgRegionAccess::extraBodies(region)->add(as<gcBody_w>(boxFromTo(50, 0, 0, 52, 2, 2)));
    const int solid = boxFromTo(0, 0, 0, 20, 10, 2);
    utStatus_c status = region.spliceInExtraBodies(as<gcBody_w>(solid));
    EXPECT_EQ(status.getMessageId(), gcMsgRegionExtrasApart);
    // The block that stayed apart is still the region's to carry.
    ASSERT_EQ(region.numExtraBodies(), 1);
    auto* apart = static_cast<gcBody_w*>(smgRegionAccess::extraBodies(region)->getAt(0));
    EXPECT_NE(apart, as<gcBody_w>(solid));
    EXPECT_NEAR(volumeOf(apart), 8.0, 1e-6);
}

}  // namespace
