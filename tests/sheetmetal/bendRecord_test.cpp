// Bend records filled by hand from exact parts: the sides, angle, directions and ends a record
// derives from its coedges, swapping and aligning sides, groups of adjacent bends, pending
// transforms, face marks and sameness.
#include "tests/support/sheetMetalFixtures.h"
#include "sheetmetal/gcBendData.h"
#include "brep/gcCoEdge.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcLoop.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcEntityList.h"
#include "mathgeom/mgXformBuild.h"
#include "tests/support/pointChecks.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace zep::fixtures;
using Access = gcBendRecordAccess;

constexpr double kHalfPi = 1.5707963267948966;

using zep::checks::expectPoint;
using zep::checks::expectVec;

TEST_F(SharpLBendTest, RecordFilledFromTheSharpBend) {
    gcBendData_c bend(gcBendData_c::sharpBend);
    fill(bend);
    EXPECT_EQ(bend.getType(), gcBendData_c::sharpBend);
    EXPECT_EQ(bend.getFixedCoedge(), fixedCoedge);
    EXPECT_EQ(bend.getMovingCoedge(), movingCoedge);
    EXPECT_EQ(bend.getBendCoedge(gcBendData_c::movingSide), movingCoedge);
    EXPECT_EQ(bend.getFaceToFix(), face(top));
    EXPECT_EQ(bend.getFaceToMove(), face(inner));
    EXPECT_EQ(bend.getOtherFaceToFix(), face(bottom));
    EXPECT_EQ(bend.getOtherFaceToMove(), face(outer));
    EXPECT_EQ(bend.getPreMadeBendFace(), nullptr);
    EXPECT_DOUBLE_EQ(bend.getThickness(), 2.0);

    // From the moving normal (1, 0, 0) to the fixed normal (0, 0, 1) about the fixed coedge's
    // direction (0, -1, 0): a quarter turn.
    EXPECT_NEAR(bend.getBendAngle(), kHalfPi, 1e-9);
    expectVec(Access::bendDir(bend, 0), 0, -1, 0);
    expectVec(Access::bendDir(bend, 1), 0, 1, 0);
    // n x bendDir points into each face, away from the bend edge.
    expectVec(Access::sideDir(bend, 0), 1, 0, 0);
    expectVec(Access::sideDir(bend, 1), 0, 0, 1);
    // Radius 1 over a right angle sets back by 1; thickness 2 runs 2.
    EXPECT_NEAR(bend.getSetback(), 1.0, 1e-9);
    EXPECT_NEAR(bend.getThicknessRun(), 2.0, 1e-9);

    // End 0 at the fixed coedge's start (y = 10), end 1 at y = 0: the edges before and after
    // run along the convex side edges onto the one side face, so both are of kind 1.
    const struct {
        int index, sideFace;
        mgPoint_c corner;
    } ends[] = {{0, back, {2, 10, 2}}, {1, front, {2, 0, 2}}};
    for (const auto& c : ends) {
        SCOPED_TRACE(c.index);
        gcBendEnd_c& e = Access::end(bend, c.index);
        EXPECT_EQ(Access::owner(e), &bend);
        EXPECT_EQ(Access::endIndex(e), c.index);
        EXPECT_EQ(Access::endKind(e), 1);
        EXPECT_EQ(Access::coedge(e), c.index == 0 ? fixedCoedge : movingCoedge);
        EXPECT_EQ(Access::otherCoedge(e), c.index == 0 ? movingCoedge : fixedCoedge);
        EXPECT_EQ(Access::previous(e), Access::coedge(e)->previous());
        EXPECT_EQ(Access::next(e), Access::otherCoedge(e)->next());
        EXPECT_EQ(Access::previousConvex(e), 1);
        EXPECT_EQ(Access::nextConvex(e), 1);
        mgPoint_c s, t;
        Access::previous(e)->getEndPts(&s, &t);
        expectPoint(t, c.corner.x, c.corner.y, c.corner.z);
        Access::next(e)->getEndPts(&s, &t);
        expectPoint(s, c.corner.x, c.corner.y, c.corner.z);
        EXPECT_EQ(Access::previous(e)->partner()->loop()->face(), face(c.sideFace));
        EXPECT_EQ(e.isValid(), 1);
    }
    EXPECT_EQ(bend.isValid(), 1);
}

TEST_F(SharpLBendTest, NewRecordHoldsTheDefaults) {
    gcBendData_c bend(gcBendData_c::preMadeBend);
    EXPECT_EQ(bend.getBendAngle(), 1.5707963267949);
    EXPECT_EQ(bend.getBendRadius(), 0.0);
    EXPECT_EQ(bend.getThickness(), -1.0);
    EXPECT_EQ(bend.getType(), gcBendData_c::preMadeBend);
    EXPECT_EQ(bend.getFixedCoedge(), nullptr);
    EXPECT_EQ(bend.getMovingCoedge(), nullptr);
    EXPECT_EQ(bend.getFaceToFix(), nullptr);
    EXPECT_EQ(bend.getFaceToMove(), nullptr);
    EXPECT_EQ(bend.getFoldUpData(), nullptr);
    EXPECT_EQ(bend.getFixedRegionLink(), nullptr);
    EXPECT_TRUE(bend.getAdjacentBends().IsEmpty());
    EXPECT_TRUE(bend.getConnectingSheets().IsEmpty());
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(Access::topFaceMark(bend, k), nullptr);
        EXPECT_EQ(Access::endIndex(Access::end(bend, k)), 2);
        EXPECT_EQ(Access::endKind(Access::end(bend, k)), 0);
        EXPECT_EQ(Access::end(bend, k).isValid(), 0);
    }
    EXPECT_EQ(bend.isValid(), 0);
    expectPoint(bend.getBendLineStart(), 0, 0, 0);
}

TEST_F(SharpLBendTest, SwappingSidesKeepsTheAngleAndRecomputesTheSides) {
    gcBendData_c bend(gcBendData_c::sharpBend);
    fill(bend);
    bend.swapFixedAndMoving();
    EXPECT_EQ(bend.getFixedCoedge(), movingCoedge);
    EXPECT_EQ(bend.getMovingCoedge(), fixedCoedge);
    EXPECT_EQ(bend.getOtherFaceToFix(), face(outer));
    EXPECT_EQ(bend.getOtherFaceToMove(), face(bottom));
    // Both normals change places and the fixed coedge now runs along +y: still a quarter turn.
    EXPECT_NEAR(bend.getBendAngle(), kHalfPi, 1e-9);
    expectVec(Access::bendDir(bend, 0), 0, 1, 0);
    expectVec(Access::sideDir(bend, 0), 0, 0, 1);
    expectVec(Access::sideDir(bend, 1), 1, 0, 0);
    EXPECT_EQ(Access::coedge(Access::end(bend, 0)), movingCoedge);

    // setCoedges takes the moving coedge first and leaves the angle alone.
    bend.setBendAngle(1.0);
    bend.setCoedges(movingCoedge, fixedCoedge);
    EXPECT_EQ(bend.getMovingCoedge(), movingCoedge);
    EXPECT_EQ(bend.getFixedCoedge(), fixedCoedge);
    EXPECT_EQ(bend.getBendAngle(), 1.0);
    expectVec(Access::sideDir(bend, 0), 1, 0, 0);
}

// The ends' links to other ends and their relief flags survive a recomputation of the sides.
TEST_F(SharpLBendTest, RecomputedEndsKeepTheirLinkAndReliefFlag) {
    gcBendData_c bend(gcBendData_c::sharpBend), other(gcBendData_c::sharpBend);
    fill(bend);
    Access::link(Access::end(bend, 1), &Access::end(other, 0), 1);
    bend.swapFixedAndMoving();
    EXPECT_EQ(Access::intersectingEnd(Access::end(bend, 1)), &Access::end(other, 0));
    EXPECT_EQ(Access::relieved(Access::end(bend, 1)), 1);
}

TEST_F(SharpLBendTest, AdjacentBendsFormOneFlatGroup) {
    gcBendData_c a(gcBendData_c::sharpBend), b(gcBendData_c::sharpBend), c(gcBendData_c::sharpBend),
        d(gcBendData_c::sharpBend);
    fill(a);
    fill(c);
    c.swapFixedAndMoving();
    b.addAdjacentBend(&c);
    b.addAdjacentBend(&d);
    a.addAdjacentBend(&b);
    a.addAdjacentBend(&b);
    ASSERT_EQ(a.getAdjacentBends().GetSize(), 3);
    EXPECT_EQ(a.getAdjacentBends()[0], &b);
    EXPECT_EQ(a.getAdjacentBends()[1], &c);
    EXPECT_EQ(a.getAdjacentBends()[2], &d);
    EXPECT_TRUE(b.getAdjacentBends().IsEmpty());
    // A bend never joins its own group, also not through the group it takes in.
    d.addAdjacentBend(&a);
    d.addAdjacentBend(&d);
    EXPECT_EQ(d.getAdjacentBends().GetSize(), 3);
    EXPECT_FALSE(d.getAdjacentBends().isIn(&d));
    EXPECT_TRUE(a.getAdjacentBends().IsEmpty());
}

TEST_F(SharpLBendTest, GroupsPassValuesAndAnswerForTheirMembers) {
    gcBendData_c group(gcBendData_c::sharpBend), c(gcBendData_c::sharpBend), d(gcBendData_c::sharpBend);
    fill(group);
    fill(c);
    c.swapFixedAndMoving();
    group.addAdjacentBend(&c);
    group.addAdjacentBend(&d);
    group.setPreBendNormal(mgUnitVector_c(0, 0, 1));
    group.setFixedToMovingDir(mgUnitVector_c(-1, 0, 0));
    group.setBendRadius(4.0);
    expectVec(c.getPreBendNormal(), 0, 0, 1);
    expectVec(d.getFixedToMovingDir(), -1, 0, 0);
    EXPECT_EQ(c.getBendRadius(), 1.0);

    // The collectors list each face once, null included (d has no coedges).
    suPtrArray fixedFaces, otherMoving;
    group.getAllFacesToFix(fixedFaces);
    ASSERT_EQ(fixedFaces.GetSize(), 3);
    EXPECT_EQ(fixedFaces[0], face(top));
    EXPECT_EQ(fixedFaces[1], face(inner));  // c is swapped
    EXPECT_EQ(fixedFaces[2], nullptr);
    group.getAllOtherFacesToMove(otherMoving);
    EXPECT_EQ(otherMoving.GetSize(), 3);
    EXPECT_EQ(group.isFixedFace(face(inner)), 1);
    EXPECT_EQ(group.isMovingFace(face(top)), 1);
    EXPECT_EQ(group.isOtherFixedFace(face(outer)), 1);
    EXPECT_EQ(group.isOtherMovingFace(face(front)), 0);

    // The adjacent coedges of the side of the coedge given: the moving side for the moving
    // coedge, the fixed side for anything else; duplicates kept.
    suPtrArray coedges;
    group.getAdjacentCoedges(movingCoedge, &coedges);
    ASSERT_EQ(coedges.GetSize(), 2);
    EXPECT_EQ(coedges[0], fixedCoedge);
    EXPECT_EQ(coedges[1], nullptr);
    group.getAdjacentCoedges(nullptr, &coedges);
    EXPECT_EQ(coedges.GetSize(), 4);
    EXPECT_EQ(coedges[2], movingCoedge);

    // Swapping passes on: c runs the group's way again.
    group.swapFixedAndMoving();
    EXPECT_EQ(c.getFixedCoedge(), fixedCoedge);
    EXPECT_EQ(group.getFixedCoedge(), movingCoedge);
}

TEST_F(SharpLBendTest, AligningTurnsAdjacentBendsThatRunAgainstThisOne) {
    gcBendData_c bend(gcBendData_c::sharpBend), same(gcBendData_c::sharpBend), against(gcBendData_c::sharpBend),
        empty(gcBendData_c::sharpBend), after(gcBendData_c::sharpBend);
    fill(bend);
    fill(same);
    fill(against);
    against.swapFixedAndMoving();
    fill(after);
    after.swapFixedAndMoving();
    bend.addAdjacentBend(&same);
    bend.addAdjacentBend(&against);
    bend.addAdjacentBend(&empty);
    bend.addAdjacentBend(&after);
    bend.alignSidesOnAdjacentBends();
    EXPECT_EQ(same.getFixedCoedge(), fixedCoedge);
    EXPECT_EQ(against.getFixedCoedge(), fixedCoedge);
    // The walk stops at the bend without a fixed coedge.
    EXPECT_EQ(after.getFixedCoedge(), movingCoedge);
}

// The bend line from (5, 0, z) to (5, 10, z) with the flange top's normal as pre-bend normal:
// on the part's face z = 2 at z = 2.
void lineAcrossAt(gcBendData_c& bend, double z) {
    bend.setBendLineStart(mgPoint_c(5, 0, z));
    bend.setBendLineEnd(mgPoint_c(5, 10, z));
    bend.setPreBendNormal(mgUnitVector_c(0, 0, 1));
}

TEST_F(SharpLBendTest, PendingMovesApplyInOrderWhereTheBodyCarriesTheLine) {
    gcBendData_c bend(gcBendData_c::sharpBend), adjacent(gcBendData_c::sharpBend);
    fill(bend);
    bend.addAdjacentBend(&adjacent);
    lineAcrossAt(bend, 2.0);
    adjacent.setBendLineStart(mgPoint_c(1, 1, 1));

    mgXform_c shift = mg_TranslateXform(mgVector_c(1, 2, 3));
    mgXform_c turn = mg_RotateXform(kHalfPi, mgVector_c(0, 0, 1));
    bend.update(as<gcBody_w>(body), shift);
    bend.update(as<gcBody_w>(body), turn);
    EXPECT_EQ(Access::pendingMoveCount(bend), 2);
    EXPECT_EQ(Access::pendingMoveCount(adjacent), 2);
    bend.moveToCurPlace();
    EXPECT_EQ(Access::pendingMoveCount(bend), 0);
    EXPECT_EQ(Access::pendingMoveCount(adjacent), 0);
    // (5, 0, 2) + (1, 2, 3) = (6, 2, 5), turned a quarter about z: (-2, 6, 5).
    expectPoint(bend.getBendLineStart(), -2, 6, 5);
    expectPoint(bend.getBendLineEnd(), -12, 6, 5);
    expectVec(bend.getPreBendNormal(), 0, 0, 1);
    // (1, 1, 1) -> (2, 3, 4) -> (-3, 2, 4).
    expectPoint(adjacent.getBendLineStart(), -3, 2, 4);
}

TEST_F(SharpLBendTest, PendingMovesAreIdentitiesWhenNoFaceCarriesTheLine) {
    gcBendData_c bend(gcBendData_c::sharpBend), adjacent(gcBendData_c::sharpBend);
    fill(bend);
    lineAcrossAt(bend, 7.0);  // above the part
    mgXform_c shift = mg_TranslateXform(mgVector_c(1, 2, 3));
    bend.updateAndMove(as<gcBody_w>(body), shift);
    expectPoint(bend.getBendLineStart(), 5, 0, 7);

    // A bend without pending moves applies the identity and still moves its adjacent bends.
    fill(adjacent);
    lineAcrossAt(adjacent, 2.0);
    adjacent.update(as<gcBody_w>(body), shift);
    bend.addAdjacentBend(&adjacent);
    bend.moveToCurPlace();
    expectPoint(bend.getBendLineEnd(), 5, 10, 7);
    expectPoint(adjacent.getBendLineEnd(), 6, 12, 5);
}

// A pending move is rigid: a view's perspective on the transform is not kept (its record
// would be copied into the block by its bytes and left dangling).
TEST_F(SharpLBendTest, PendingMovesDropAPerspective) {
    gcBendData_c bend(gcBendData_c::sharpBend);
    fill(bend);
    lineAcrossAt(bend, 2.0);
    mgXform_c view = mg_TranslateXform(mgVector_c(0, 0, 10));
    view.addPerspectiveInfo(mgPerspInfo_c(0, 0, -100, 50));
    bend.update(as<gcBody_w>(body), view);
    bend.moveToCurPlace();
    expectPoint(bend.getBendLineStart(), 5, 0, 12);
}

TEST_F(SharpLBendTest, FaceMarksFindTheFacesAroundTheBendAgain) {
    auto record = std::make_unique<gcBendData_c>(gcBendData_c::sharpBend);
    gcBendData_c& bend = *record;
    fill(bend);
    gcBody_w* b = as<gcBody_w>(body);

    // The fixed side's marks go into index 1: its region face, and the faces across the
    // edges before (back, y = 10) and after (front, y = 0) the fixed coedge.
    bend.setFaceMarks(0);
    EXPECT_EQ(Access::topFaceMark(bend, 0), nullptr);
    ASSERT_NE(Access::topFaceMark(bend, 1), nullptr);
    EXPECT_EQ(Access::topFaceMark(bend, 1)->getEntity(), face(top));
    EXPECT_EQ(Access::topFaceMark(bend, 1)->getPointer(), face(top));
    EXPECT_EQ(bend.getStartFace(b, 0), face(back));
    EXPECT_EQ(bend.getEndFace(b, 0), face(front));
    EXPECT_EQ(bend.getStartFace(b, 1), nullptr);

    // Any non-zero flag is the moving side: its marks go into index 0. Along the moving
    // coedge (+y) the edge before lies on the front, the edge after on the back.
    bend.setFaceMarks(5);
    ASSERT_NE(Access::topFaceMark(bend, 0), nullptr);
    EXPECT_EQ(Access::topFaceMark(bend, 0)->getEntity(), face(inner));
    EXPECT_EQ(bend.getStartFace(b, 1), face(front));
    EXPECT_EQ(bend.getEndFace(b, 1), face(back));

    // The top face's mark points at the bend.
    bend.setTopFaceMark(face(front));
    gcEntityList_c tops;
    EXPECT_EQ(bend.getTopFace(b, &tops), face(front));
    EXPECT_EQ(tops.count(), 1);
    bend.wipeTopFaces(b);
    EXPECT_EQ(bend.getTopFace(b, nullptr), nullptr);
    EXPECT_EQ(pointerAttribInts(face(top), gcPointerAttrib_w::trackFace2_ad).size(), 1u);

    // Deleting the record removes its six marks from the kernel.
    gcPointerAttrib_w* mark = Access::startFaceMark(bend, 0);
    ASSERT_NE(mark, nullptr);
    record.reset();
    EXPECT_FALSE(alive(mark->tag()));
    for (int f : {top, inner, front, back}) {
        EXPECT_TRUE(pointerAttribInts(face(f), gcPointerAttrib_w::trackFace_ad).empty());
        EXPECT_TRUE(pointerAttribInts(face(f), gcPointerAttrib_w::trackFace2_ad).empty());
    }
}

// Of a group's several top faces, the first (in the order found) beside the moving side's
// region face x = 2.
TEST_F(SharpLBendTest, GroupTopFaceLiesBesideTheMovingRegionFace) {
    gcBendData_c bend(gcBendData_c::sharpBend), adjacent(gcBendData_c::sharpBend);
    fill(bend);
    bend.addAdjacentBend(&adjacent);
    gcBody_w* b = as<gcBody_w>(body);
    // A face away from x = 2 that comes first in kernel order, and a later one beside it.
    const std::vector<int> order = facesOf(body);
    int away = 0, beside = 0;
    for (int f : order)
        if (away == 0 && (f == outer || f == bottom || f == flatFaceAt(body, 0, 20.0))) away = f;
    for (int f : order)
        if (f == front || f == back || f == flatFaceAt(body, 2, 20.0)) beside = f;
    ASSERT_TRUE(away && beside);
    ASSERT_LT(std::find(order.begin(), order.end(), away), std::find(order.begin(), order.end(), beside));
    bend.setTopFaceMark(face(away));
    bend.setTopFaceMark(face(beside));

    // Without the region marks the first face found stands, the list left as it was.
    gcEntityList_c all;
    EXPECT_EQ(bend.getTopFace(b, &all), face(away));
    EXPECT_EQ(all.count(), 0);

    bend.setFaceMarks(1);
    bend.setFaceMarks(0);
    gcEntityList_c found;
    EXPECT_EQ(bend.getTopFace(b, &found), face(beside));
    ASSERT_EQ(found.count(), 2);
    EXPECT_EQ(found.getAt(0), face(away));

    // With the region marks but no top face beside x = 2: the same.
    bend.wipeTopFaces(b);
    bend.setTopFaceMark(face(away));
    bend.setTopFaceMark(face(outer == away ? bottom : outer));
    gcEntityList_c untouched;
    EXPECT_EQ(bend.getTopFace(b, &untouched), face(away));
    EXPECT_EQ(untouched.count(), 0);
}

TEST_F(SharpLBendTest, ForgottenMarksStayAndDeletedMarksAreSkipped) {
    gcBendData_c bend(gcBendData_c::sharpBend);
    fill(bend);
    bend.setFaceMarks(1);
    gcPointerAttrib_w* top2 = Access::topFaceMark(bend, 0);
    bend.initFaceMarks();
    EXPECT_EQ(Access::topFaceMark(bend, 0), nullptr);
    EXPECT_TRUE(alive(top2->tag()));
    top2->destroy();

    bend.setFaceMarks(1);
    Access::endFaceMark(bend, 0)->destroy();
    bend.deleteFaceMarks();
    EXPECT_EQ(Access::endFaceMark(bend, 0), nullptr);
    EXPECT_EQ(bend.getStartFace(as<gcBody_w>(body), 1), nullptr);
}

TEST_F(SharpLBendTest, ConnectingSheetsOutliveTheRecordUntilDestroyed) {
    int sheet = planarSheet(), kept = planarSheet();
    {
        gcBendData_c bend(gcBendData_c::sharpBend);
        Access::addConnectingSheet(bend, as<gcBody_w>(kept));
    }
    EXPECT_TRUE(alive(kept));
    gcBendData_c bend(gcBendData_c::sharpBend);
    Access::addConnectingSheet(bend, as<gcBody_w>(sheet));
    bend.destroyConnectingSheets();
    EXPECT_FALSE(alive(sheet));
    EXPECT_TRUE(bend.getConnectingSheets().IsEmpty());
}

TEST_F(SharpLBendTest, HostValuesAreStoredAndPassedOn) {
    gcBendData_c bend(gcBendData_c::sharpBend), adjacent(gcBendData_c::sharpBend);
    bend.addAdjacentBend(&adjacent);
    auto* host = reinterpret_cast<moOneBend_c*>(&bend);
    bend.setUnBendData(host);
    EXPECT_EQ(Access::unBendData(adjacent), host);
    bend.setBendFailed(1);
    EXPECT_EQ(bend.addBendFailed(), 1);
    EXPECT_EQ(bend.addBendFailed(), 1);
    EXPECT_EQ(adjacent.addBendFailed(), 0);
}

// A bend split by a notch in the bend: both pieces have the same region faces.
TEST_F(KernelSessionTest, SameBendSplitByTheTopologyIsRecognised) {
    int notched = notchedLBracket();
    ASSERT_NE(notched, 0);
    int top = flatFaceAt(notched, 2, 2.0), inner = flatFaceAt(notched, 0, 2.0);
    int bottom = flatFaceAt(notched, 2, 0.0), outer = flatFaceAt(notched, 0, 0.0);
    gcBendData_c first(gcBendData_c::sharpBend), second(gcBendData_c::sharpBend);
    first.init(coedgeBetween(notched, {2, 0, 2}, {2, 4, 2}, inner), coedgeBetween(notched, {2, 0, 2}, {2, 4, 2}, top),
               as<gcFace_w>(outer), as<gcFace_w>(bottom), 2.0);
    second.init(coedgeBetween(notched, {2, 6, 2}, {2, 10, 2}, inner),
                coedgeBetween(notched, {2, 6, 2}, {2, 10, 2}, top), as<gcFace_w>(outer), as<gcFace_w>(bottom), 2.0);
    ASSERT_EQ(first.isValid(), 1);
    ASSERT_EQ(second.isValid(), 1);
    EXPECT_EQ(first.getFaceToFix(), second.getFaceToFix());
    suPtrArray bends;
    bends.Add(&first);
    bends.Add(&second);
    EXPECT_EQ(first.isSame(second, bends), 1);
    EXPECT_EQ(second.isSame(first, bends), 1);

    // The same planes on another part are not linked through any bend.
    int other = sharpLBracket();
    gcBendData_c elsewhere(gcBendData_c::sharpBend);
    elsewhere.init(coedgeBetween(other, {2, 0, 2}, {2, 10, 2}, flatFaceAt(other, 0, 2.0)),
                   coedgeBetween(other, {2, 0, 2}, {2, 10, 2}, flatFaceAt(other, 2, 2.0)), nullptr, nullptr, 2.0);
    EXPECT_EQ(first.isSame(elsewhere, bends), 0);

    // Region faces in other planes.
    int tray = trayWithTwoFlanges();
    gcBendData_c across(gcBendData_c::sharpBend);
    across.init(coedgeBetween(tray, {2, 2, 2}, {20, 2, 2}, flatFaceAt(tray, 1, 2.0)),
                coedgeBetween(tray, {2, 2, 2}, {20, 2, 2}, flatFaceAt(tray, 2, 2.0)), nullptr, nullptr, 2.0);
    ASSERT_EQ(across.isValid(), 1);
    EXPECT_EQ(first.isSame(across, bends), 0);
    gcBendData_c unset(gcBendData_c::sharpBend);
    EXPECT_EQ(unset.isSame(first, bends), 0);
    EXPECT_EQ(first.isSame(unset, bends), 0);
}

// Two sharp L-brackets at the same place: their bends lie in the same planes, and are the same
// bend exactly when the array links their fixed and their moving faces through other bends.
// The linking records are made from coedges on other edges of those faces.
TEST_F(KernelSessionTest, SameBendWhenTheFacesAreLinkedThroughOtherBends) {
    const SharpLBend a = sharpLBend(sharpLBracket()), b = sharpLBend(sharpLBracket()),
                     c = sharpLBend(sharpLBracket());
    ASSERT_TRUE(a.complete() && b.complete() && c.complete());
    gcBendData_c bendA(gcBendData_c::sharpBend), bendB(gcBendData_c::sharpBend);
    fillSharpLBend(bendA, a);
    fillSharpLBend(bendB, b);
    // A record from face `from` to face `to` of two parts, on their edges from p to q.
    auto link = [](const SharpLBend& from, int fromFace, const SharpLBend& to, int toFace, const mgPoint_c& p,
                   const mgPoint_c& q) {
        auto* r = new gcBendData_c(gcBendData_c::sharpBend);
        r->init(coedgeBetween(to.body, p, q, toFace), coedgeBetween(from.body, p, q, fromFace), nullptr, nullptr, 2.0);
        return std::unique_ptr<gcBendData_c>(r);
    };
    const mgPoint_c frontOfTop[2] = {{2, 0, 2}, {20, 0, 2}}, frontOfInner[2] = {{2, 0, 2}, {2, 0, 20}};
    auto tops = link(a, a.top, b, b.top, frontOfTop[0], frontOfTop[1]);
    auto inners = link(a, a.inner, b, b.inner, frontOfInner[0], frontOfInner[1]);
    // Through a third part: a's top to c's top, then c's top to b's.
    auto topsToC = link(a, a.top, c, c.top, frontOfTop[0], frontOfTop[1]);
    auto cToB = link(b, b.top, c, c.top, frontOfTop[0], frontOfTop[1]);
    // One record linking both pairs, the inner faces as its other faces; crossed once only.
    auto both = link(a, a.top, b, b.top, frontOfTop[0], frontOfTop[1]);
    auto bothAgain = link(a, a.top, b, b.top, frontOfTop[0], frontOfTop[1]);
    for (gcBendData_c* r : {both.get(), bothAgain.get()})
        r->init(r->getMovingCoedge(), r->getFixedCoedge(), face(b.inner), face(a.inner), 2.0);
    // On a's own bend edge: skipped by the walk.
    gcBendData_c onEdge(gcBendData_c::sharpBend);
    onEdge.init(coedgeBetween(b.body, {2, 0, 2}, {2, 10, 2}, b.top), a.fixedCoedge, nullptr, nullptr, 2.0);

    const struct {
        const char* what;
        std::vector<gcBendData_c*> others;
        int same;
    } cases[] = {
        {"both pairs linked", {tops.get(), inners.get()}, 1},
        {"through a third part", {cToB.get(), inners.get(), topsToC.get()}, 1},
        {"moving faces not linked", {tops.get()}, 0},
        {"fixed faces not linked", {inners.get()}, 0},
        {"the link on the bend's own edge does not count", {&onEdge, inners.get()}, 0},
        {"a record is crossed once", {both.get()}, 0},
        {"two records linking both pairs", {both.get(), bothAgain.get()}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        suPtrArray bends;
        bends.Add(&bendA);
        for (gcBendData_c* o : c.others) bends.Add(o);
        bends.Add(&bendB);
        EXPECT_EQ(bendA.isSame(bendB, bends), c.same);
        // The caller's array is not changed by the walk.
        EXPECT_EQ(bends.GetSize(), static_cast<INT_PTR>(c.others.size() + 2));
        EXPECT_EQ(bends[1], c.others[0]);
    }
}

}  // namespace
