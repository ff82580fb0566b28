// Body checks with the fault-message table and the IGES error record; the body's marks, time
// stamp, tracking-id lookups, construction curves and centre.
#include "tests/support/bodyFixtures.h"
#include "brep/gcCoEdge.h"
#include "brep/gcEdge.h"
#include "brep/gcLoop.h"
#include "geometry/gcCurve.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcNumberList.h"
#include "mfc/CString.h"
#include "edsps/testSeam.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace zep::fixtures;

namespace {

// Exercises the body wrapper's static tables and the marks kept on bodies, faces and edges. The
// two table tests run without the session fixture; the others take a kernel session or a ready
// holed block from the shared fixtures. Check faults are forced by arming a seam under a kernel
// call name, so the arming has to come before the check it is meant for. Several tests count the
// attribute records or curves behind a mark, which tells a rewritten mark from a second one and
// shows what a removal took away.
class BodyMarksTest : public KernelSessionTest {};

TEST(FaultMessageTest, EveryCodeLoadsItsPair) {
    struct Row {
        int fault;
        unsigned title, text;
        int result;
    };
    // Codes 99901 to 99906 use one string as both title and text. 13812 and 13829 share a pair and
    // are the two rows that return 0. The last three codes have no entry of their own and fall
    // back to 11703 and 11704.
    const Row rows[] = {
        {13801, 11711, 11712, 1}, {13802, 11641, 11642, 1}, {13803, 11679, 11684, 1}, {13804, 11705, 11706, 1},
        {13806, 11647, 11648, 1}, {13808, 11643, 11646, 1}, {13812, 11719, 11720, 0}, {13816, 11709, 11710, 1},
        {13818, 11685, 11686, 1}, {13819, 11687, 11688, 1}, {13820, 11689, 11690, 1}, {13821, 11691, 11692, 1},
        {13822, 11695, 11696, 1}, {13823, 11697, 11698, 1}, {13824, 11699, 11700, 1}, {13825, 11701, 11702, 1},
        {13828, 11713, 11714, 1}, {13829, 11719, 11720, 0}, {13832, 11693, 11694, 1}, {13835, 11715, 11716, 1},
        {99901, 12106, 12106, 1}, {99902, 12107, 12107, 1}, {99903, 12108, 12108, 1}, {99904, 12109, 12109, 1},
        {99905, 12111, 12111, 1}, {99906, 12110, 12110, 1}, {99999, 11723, 11721, 1}, {12345, 11703, 11704, 1},
        {13805, 11703, 11704, 1}, {0, 11703, 11704, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.fault);
        CString title, text;
        EXPECT_EQ(gcBody_w::getFaultMessage(r.fault, &title, &text), r.result);
        // An id without a text of its own loads as its number after IDS_, so code 13802 gives
        // IDS_11641 and the row shows exactly which string was asked for.
        EXPECT_EQ(title.toUtf8(), "IDS_" + std::to_string(r.title));
        EXPECT_EQ(text.toUtf8(), "IDS_" + std::to_string(r.text));
    }
    // The host's own texts are loaded; null outputs are skipped.
    CString::setResourceString(11641, "Invalid geometry");
    CString title;
    EXPECT_EQ(gcBody_w::getFaultMessage(13802, &title, nullptr), 1);
    EXPECT_EQ(title.toUtf8(), "Invalid geometry");
    // The string table is static and outlasts the test, so the text set for 11641 is taken out
    // again; the loop above relies on that id having none.
    CString::setResourceString(11641, nullptr);
}

TEST(IgesRecordTest, CountAndIndicesAreClamped) {
    // The count is held between 0 and 100, so 250 is stored as 100 and -4 as 0.
    gcBody_w::setIgesErrorCount(250);
    EXPECT_EQ(gcBody_w::getIgesErrorCount(), 100);
    gcBody_w::setIgesErrorCount(-4);
    EXPECT_EQ(gcBody_w::getIgesErrorCount(), 0);
    // The count is 0 at this point, yet codes can still be written and read: an index is limited
    // by the table's 100 slots, not by the count. 150 lands in slot 99 and -3 in slot 0. Reads are
    // clamped in the same way, so 1000 reads slot 99 and -1 reads slot 0.
    gcBody_w::setIgesErrorCode(150, 7);
    EXPECT_EQ(gcBody_w::getIgesErrorCode(99), 7);
    gcBody_w::setIgesErrorCode(-3, 8);
    EXPECT_EQ(gcBody_w::getIgesErrorCode(0), 8);
    EXPECT_EQ(gcBody_w::getIgesErrorCode(-1), 8);
    EXPECT_EQ(gcBody_w::getIgesErrorCode(1000), 7);
}

TEST_F(BodyMarksTest, ChecksCountAndRecordFaults) {
    gcBody_w* body = as<gcBody_w>(block());
    EXPECT_EQ(body->check(), 0);
    EXPECT_EQ(gcBody_w::getIgesErrorCount(), 0);

    // The data-corruption check does not count self-intersection, but records it.
    edsps_seam_arm_state("CHCKEN", edsps::CHECK_FAULT_SELF_INTERSECTING);
    // The return value and the record differ on purpose here: a caller that looks at the result
    // alone sees 0, while the record holds one entry with the code.
    EXPECT_EQ(body->checkDataCorruption(), 0);
    EXPECT_EQ(gcBody_w::getIgesErrorCount(), 1);
    EXPECT_EQ(gcBody_w::getIgesErrorCode(0), edsps::CHECK_FAULT_SELF_INTERSECTING);

    // Benign faults are skipped altogether.
    gcIntList_c faults;
    gcEntityList_c entities;
    edsps_seam_arm_state("CHCKEN", edsps::CHECK_FAULT_SIZE_BOX);
    EXPECT_EQ(body->check(&faults, &entities, 3), 0);
    EXPECT_EQ(faults.count(), 0);
    // The record held one entry from the check before, so a count of 0 also shows that this check
    // started the record afresh.
    EXPECT_EQ(gcBody_w::getIgesErrorCount(), 0);

    edsps_seam_arm_state("CHCKEN", edsps::CHECK_FAULT_EDGE_CURVE);
    // A fault that counts shows up in three places at once: the return value, the fault list and,
    // at the same index, the entity list, which here names the body itself.
    EXPECT_EQ(body->check(&faults, &entities, 3), 1);
    ASSERT_EQ(faults.count(), 1);
    EXPECT_EQ(faults.getAt(0), edsps::CHECK_FAULT_EDGE_CURVE);
    EXPECT_EQ(entities.getAt(0), body);

    // Bad tags check as clean.
    for (int t : nullDeadAndFaceTags()) EXPECT_EQ(as<gcBody_w>(t)->checkDataCorruption(), 0) << t;
}

TEST_F(BodyMarksTest, TimeStampIsMadeAtOneHundredAndRewritten) {
    gcBody_w* body = as<gcBody_w>(block());
    // Nothing has stamped the block yet; asking for the stamp gives it the starting value 100.
    EXPECT_EQ(body->getTimeStamp(0), 100u);
    EXPECT_EQ(body->isSameTimeStamp(100), 1);
    // 0xfffffff0 is 4294967280, above the signed 32-bit range, so it shows that the stamp comes
    // back unsigned and is not cut or sign-extended on the way.
    body->updateTimeStamp(0xfffffff0ul, 0);
    EXPECT_EQ(body->getTimeStamp(0), 0xfffffff0ul);
    EXPECT_EQ(body->isSameTimeStamp(100), 0);
    gcAttrib_w** attribs = nullptr;
    // One record after both the first read and the update means the stamp was rewritten in place.
    // The list is allocated for the caller and has to go back through freeAttribList.
    EXPECT_EQ(gcAttrib_w::getAllFromEntity(body, gcPointerAttrib_w::entTimeStamp_ad, &attribs), 1);
    gcAttrib_w::freeAttribList(attribs);

    gcBody_w* fresh = as<gcBody_w>(block());
    // Updating before any read must work too: the stamp becomes 5 and the starting value 100 does
    // not show.
    fresh->updateTimeStamp(5, 0);
    EXPECT_EQ(fresh->getTimeStamp(0), 5u);
}

TEST_F(BodyMarksTest, FlipMarkOnlyCountsOnWires) {
    gcBody_w* wire = as<gcBody_w>(lineWire());
    gcBody_w* sheet = as<gcBody_w>(planarSheet());
    wire->setFlipAttribute();
    // The second call adds a second record instead of finding the first, which the count of 2
    // below confirms. Code that removes the mark therefore has to take all the records.
    wire->setFlipAttribute();
    sheet->setFlipAttribute();
    EXPECT_EQ(wire->hasFlipAttribute(), 1);
    EXPECT_EQ(sheet->hasFlipAttribute(), 0);
    EXPECT_EQ(pointerAttribInts(wire, gcPointerAttrib_w::flipSheetFromWire_ad), (std::vector<int>{1}));
    gcAttrib_w** attribs = nullptr;
    EXPECT_EQ(gcAttrib_w::getAllFromEntity(wire, gcPointerAttrib_w::flipSheetFromWire_ad, &attribs), 2);
    gcAttrib_w::freeAttribList(attribs);
    // One removal clears both records; had it stopped at the first, the mark would still read as
    // set.
    wire->removeFlipAttribute();
    EXPECT_EQ(wire->hasFlipAttribute(), 0);
}

TEST_F(HoledBlockTest, TrackedFacesAndEdges) {
    gcBody_w* b = as<gcBody_w>(body);
    // Lookups take the id as a pointer-sized value, while setTrackingId is given a plain integer.
    // Going through uintptr_t widens the number first, so 41 compares equal on both sides.
    void* id = reinterpret_cast<void*>(static_cast<uintptr_t>(41));
    void* neighbour = reinterpret_cast<void*>(static_cast<uintptr_t>(42));
    // One tagged face: the neighbour id does not matter.
    top->setTrackingId(41);
    int count = -1;
    gcEntityList_c list;
    EXPECT_EQ(b->getFaceFromTrackingId(id, neighbour, &count, &list), top);
    EXPECT_EQ(count, 1);
    // The side tagged too, the bottom with the neighbour id: the side borders the bottom, the
    // top does not.
    side->setTrackingId(41);
    bottom->setTrackingId(42);
    // The neighbour id is used to choose between several matches: a tagged face that borders a
    // face carrying the neighbour id is dropped. Side touches bottom (42) and goes, which leaves
    // top as the single match.
    EXPECT_EQ(b->getFaceFromTrackingId(id, neighbour, &count, &list), top);
    EXPECT_EQ(count, 1);
    gcEntityList_c both;
    // Without a neighbour id there is no choosing, so both faces tagged 41 are counted and listed.
    b->getFaceFromTrackingId(id, nullptr, &count, &both);
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(both.hasEntity(top) && both.hasEntity(side));
    // The hole's face has no peripheral loop: nothing to test, it stays.
    ASSERT_EQ(hole->getPeripheralLoop(), nullptr);
    hole->setTrackingId(41);
    gcEntityList_c kept;
    // Three faces now carry 41. Side is dropped for bordering bottom, while top and hole remain,
    // which makes the count 2.
    b->getFaceFromTrackingId(id, neighbour, &count, &kept);
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(kept.hasEntity(top) && kept.hasEntity(hole));
    // The second mark is separate.
    EXPECT_EQ(b->getFaceFromTrackingId2(id, nullptr, &count, nullptr), nullptr);
    EXPECT_EQ(count, 0);

    std::vector<int> edges = edgesOf(body);
    as<gcEdge_w>(edges[3])->setTrackingId(77);
    EXPECT_EQ(b->getEdgeFromTrackingId(reinterpret_cast<void*>(static_cast<uintptr_t>(77))), as<gcEdge_w>(edges[3]));
    // 41 is set on faces alone, so a face id must not turn up in the edge lookup.
    EXPECT_EQ(b->getEdgeFromTrackingId(id), nullptr);
}

TEST_F(HoledBlockTest, CurvatureDisplayAndSectionMark) {
    gcBody_w* b = as<gcBody_w>(body);
    EXPECT_EQ(b->getCurvatureDisplay(), 0);
    // The mark is set on one face but asked for and reset on the body, so the body has to look
    // through its faces both times.
    hole->setCurvatureDisplay();
    EXPECT_EQ(b->getCurvatureDisplay(), 1);
    b->resetCurvatureDisplay();
    EXPECT_EQ(b->getCurvatureDisplay(), 0);
    EXPECT_EQ(b->isSectionedViewBody(), 0);
    int one = 1;
    gcPointerAttrib_w::makeAttribute(b, gcPointerAttrib_w::trackBody_ad, 1, &one);
    EXPECT_EQ(b->isSectionedViewBody(), 1);
}

TEST_F(HoledBlockTest, ConstructionCurveJoinsThePart) {
    gcBody_w* b = as<gcBody_w>(body);
    gcEdge_w* ring = nullptr;
    for (int e : edgesOf(body))
        if (as<gcEdge_w>(e)->curveType() == gcCurve_w::circleType()) ring = as<gcEdge_w>(e);
    ASSERT_NE(ring, nullptr);
    gcCurve_w* curve = b->addConstructionCurve(ring);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->curveType(0), gcCurve_w::splineCurveType());
    // The hole has radius 5, so its rim is 2 * 5 * pi = 10 pi long. The tolerance is wide because
    // the length is measured on a spline made from the circle.
    EXPECT_NEAR(curve->getLength(nullptr), 10 * 3.14159265358979, 1e-3);
    // The curve belongs to the part: it goes with the body.
    const int c = curve->tag();
    b->destroy(0);
    EXPECT_FALSE(alive(c));
    // Nothing made for a bad edge.
    gcBody_w* other = as<gcBody_w>(block());
    // The dead face is made before the live count is taken; made later, its own leftovers would
    // change the count and hide or fake a leak.
    const int deadFace = deadFaceTag();
    const int live = edsps_live_entity_count();
    EXPECT_EQ(other->addConstructionCurve(nullptr), nullptr);
    EXPECT_EQ(other->addConstructionCurve(as<gcEdge_w>(deadFace)), nullptr);
    EXPECT_EQ(edsps_live_entity_count(), live);
}

TEST_F(BodyMarksTest, CentreAndAPoint) {
    // One circle: its centre.
    gcBody_w* circle = as<gcBody_w>(circleWire(3.0));
    mgPoint_c c = circle->getCenter();
    EXPECT_NEAR(c.x, 0.0, 1e-12);
    EXPECT_NEAR(c.z, 0.0, 1e-12);
    // One line from (0,0,0) to (10,0,0): halfway between start and middle.
    EXPECT_NEAR(as<gcBody_w>(lineWire(10.0))->getCenter().x, 2.5, 1e-12);
    // A block: the mean of its edges' weighted points is its centre.
    mgPoint_c bc = as<gcBody_w>(block(10, 20, 30, 1, 2, 3))->getCenter();
    EXPECT_NEAR(bc.x, 1.0, 1e-9);
    EXPECT_NEAR(bc.y, 2.0, 1e-9);
    EXPECT_NEAR(bc.z, 3.0, 1e-9);
    // No edges: the origin.
    mgPoint_c m = as<gcBody_w>(minimumBody(4, 5, 6))->getCenter();
    EXPECT_EQ(m.x, 0.0);
    // The same kind of body has a point to give although it has no edges: getAPoint finds the
    // position it was made at, where getCenter gives the origin.
    EXPECT_EQ(as<gcBody_w>(minimumBody(4, 5, 6))->getAPoint().y, 5.0);
    EXPECT_EQ(as<gcBody_w>(0)->getCenter().x, 0.0);
}

}  // namespace

namespace {

TEST_F(HoledBlockTest, FacesSplitByARayThroughTheTop) {
    gcBody_w* b = as<gcBody_w>(body);
    mgPoint_c onTop(0.0, 0.0, 5.0);  // in the plane of the top, over the hole
    mgVector_c down(0.0, 0.0, -2.0);
    gcEntityList_c notHit, hit;
    // The ray runs against the top's outward normal and has length 2, so neither the sense nor the
    // length of the vector matters. Of the seven faces, top and bottom are hit; the four sides and
    // the hole, parallel to the ray, are not.
    ASSERT_EQ(b->splitFacesByRay(&onTop, &down, &notHit, &hit), 1);
    EXPECT_EQ(hit.count(), 2);
    EXPECT_TRUE(hit.hasEntity(top) && hit.hasEntity(bottom));
    EXPECT_EQ(notHit.count(), 5);
    EXPECT_TRUE(notHit.hasEntity(side) && notHit.hasEntity(hole));
    // No planar face through the point with that normal.
    mgPoint_c off(0.0, 0.0, 2.0);
    gcEntityList_c a, c;
    EXPECT_EQ(b->splitFacesByRay(&off, &down, &a, &c), 0);
    mgVector_c sideways(1.0, 0.0, 0.0);
    EXPECT_EQ(b->splitFacesByRay(&onTop, &sideways, &a, &c), 0);
    // A refused split leaves both lists empty, so a caller may reuse them.
    EXPECT_EQ(a.count() + c.count(), 0);
}

}  // namespace

namespace {

TEST_F(BodyMarksTest, TemporarySilhouetteCurvesAreCountedAsTheyGo) {
    int tag = block();
    int marker = 0;
    std::vector<int> curves;
    for (int i = 0; i < 2; ++i) {
        PK_ENTITY_t curve = 0;
        PK_EDGE_ask_curve(edgesOf(tag).at(size_t(i)), &curve);
        int copy = 0, ifail = 0;
        // The edge's own curve is in use by the block, so a free copy is made that can be added to
        // the part by itself.
        COPYEN(&curve, &copy, &ifail);
        ASSERT_EQ(ifail, 0);
        // Two records on the first curve: it still goes once.
        for (int k = 0; k <= (i == 0 ? 1 : 0); ++k)
            gcPointerAttrib_w::makeAttribute(as<gcTopEnt_w>(copy), gcPointerAttrib_w::silhData_ad, &marker);
        gcEnt_w* geoms[1] = {as<gcEnt_w>(copy)};
        ASSERT_EQ(body(tag)->addGeomsToPart(geoms, 1), 1);
        curves.push_back(copy);
    }
    // Three records sit on two curves, and the result counts curves. The curve with two records
    // must not be deleted or counted again when its second record is reached.
    EXPECT_EQ(body(tag)->destroyTempSilhouetteData(), 2);
    for (int c : curves) EXPECT_FALSE(alive(c));
    EXPECT_EQ(body(tag)->destroyTempSilhouetteData(), 0);
    EXPECT_EQ(facesOf(tag).size(), 6u);
}

}  // namespace
