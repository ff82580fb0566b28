// A bend record given dead entities, no body or a side out of range answers null or 0 without
// a crash, and leaves nothing behind in the session.
#include "tests/support/sheetMetalFixtures.h"
#include "sheetmetal/gcBendData.h"
#include "brep/gcBody.h"
#include "brep/gcCoEdge.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcEntityList.h"
#include "edsps/testSeam.h"
#include "mathgeom/mgXformBuild.h"
#include <gtest/gtest.h>

namespace {

using namespace zep::fixtures;
using Access = gcBendRecordAccess;

TEST_F(KernelSessionTest, RecordOnDeadCoedgesAnswersNothing) {
    int body = sharpLBracket();
    ASSERT_NE(body, 0);
    int top = flatFaceAt(body, 2, 2.0), inner = flatFaceAt(body, 0, 2.0);
    gcCoEdge_w* fixed = coedgeBetween(body, {2, 0, 2}, {2, 10, 2}, top);
    gcCoEdge_w* moving = coedgeBetween(body, {2, 0, 2}, {2, 10, 2}, inner);
    deleteEntity(body);
    ASSERT_FALSE(alive(fixed->tag()));
    int live = edsps_live_entity_count();

    gcBendData_c bend(gcBendData_c::sharpBend);
    bend.init(moving, fixed, nullptr, nullptr, 2.0);
    EXPECT_EQ(bend.getFixedCoedge(), fixed);
    EXPECT_EQ(bend.getFaceToFix(), nullptr);
    EXPECT_EQ(bend.getFaceToMove(), nullptr);
    EXPECT_EQ(bend.isValid(), 0);
    EXPECT_EQ(Access::end(bend, 0).isValid(), 0);
    EXPECT_EQ(Access::endKind(Access::end(bend, 0)), 0);
    bend.setFaceMarks(1);
    bend.setFaceMarks(0);
    EXPECT_EQ(Access::topFaceMark(bend, 0), nullptr);
    bend.startTracking();
    EXPECT_EQ(bend.getCoedgeTracker(gcBendData_c::movingSide), nullptr);
    EXPECT_EQ(bend.getCoedgeTracker(gcBendData_c::fixedSide), nullptr);
    EXPECT_EQ(bend.updateCoedges(nullptr), 0);
    EXPECT_EQ(bend.getTopFace(nullptr, nullptr), nullptr);
    bend.wipeTopFaces(nullptr);
    EXPECT_EQ(bend.getStartFace(nullptr, 1), nullptr);
    EXPECT_EQ(bend.getEndFace(nullptr, 0), nullptr);
    EXPECT_EQ(bend.makeBendLine(nullptr), 0);
    EXPECT_EQ(bend.isOk(nullptr), 0);
    mgXform_c shift = mg_TranslateXform(mgVector_c(1, 0, 0));
    bend.updateAndMove(nullptr, shift);
    EXPECT_DOUBLE_EQ(bend.getBendLineStart().x, 0.0);
    bend.alignSidesOnAdjacentBends();
    int mine = -1, theirs = -1;
    EXPECT_EQ(bend.findCommonSide(bend, &mine, &theirs), 0);
    EXPECT_EQ(mine, -1);
    suPtrArray none;
    EXPECT_EQ(bend.isSame(bend, none), 0);
    EXPECT_EQ(edsps_live_entity_count(), live);
}

TEST_F(KernelSessionTest, SideOutOfRangeIsTheFixedSide) {
    int body = sharpLBracket();
    int top = flatFaceAt(body, 2, 2.0), inner = flatFaceAt(body, 0, 2.0);
    gcBendData_c bend(gcBendData_c::sharpBend);
    bend.init(coedgeBetween(body, {2, 0, 2}, {2, 10, 2}, inner), coedgeBetween(body, {2, 0, 2}, {2, 10, 2}, top),
              nullptr, as<gcFace_w>(flatFaceAt(body, 2, 0.0)), 2.0);
    const auto outside = static_cast<gcBendData_c::side_e>(7);
    EXPECT_EQ(bend.getBendCoedge(outside), bend.getFixedCoedge());
    EXPECT_EQ(bend.getBendRegionFace(outside), bend.getFaceToFix());
    EXPECT_EQ(bend.getBendRegionOtherFace(outside), bend.getOtherFaceToFix());
    bend.startTracking();
    EXPECT_EQ(bend.getCoedgeTracker(outside), bend.getCoedgeTracker(gcBendData_c::fixedSide));
    suPtrArray faces;
    bend.getAllBendRegionFaces(outside, faces);
    ASSERT_EQ(faces.GetSize(), 1);
    EXPECT_EQ(faces[0], bend.getFaceToFix());
}

// The queries and marks of a bend on a live part leave no entity behind: the line edge the
// pending moves measure with is deleted, and a deleted record takes its marks along (the top
// face's mark goes with wipeTopFaces). The first round meets the part's topology, which the
// kernel tags as it is first asked for; the second must end where it began.
TEST_F(KernelSessionTest, BendOperationsLeaveNothingInTheSession) {
    int body = sharpLBracket();
    int top = flatFaceAt(body, 2, 2.0), inner = flatFaceAt(body, 0, 2.0);
    auto round = [&] {
        gcBendData_c bend(gcBendData_c::sharpBend);
        bend.init(coedgeBetween(body, {2, 0, 2}, {2, 10, 2}, inner), coedgeBetween(body, {2, 0, 2}, {2, 10, 2}, top),
                  nullptr, nullptr, 2.0);
        bend.setBendLineStart(mgPoint_c(5, 0, 2));
        bend.setBendLineEnd(mgPoint_c(5, 10, 2));
        bend.setPreBendNormal(mgUnitVector_c(0, 0, 1));
        mgXform_c shift = mg_TranslateXform(mgVector_c(0, 0, 1));
        bend.updateAndMove(as<gcBody_w>(body), shift);
        EXPECT_DOUBLE_EQ(bend.getBendLineStart().z, 3.0);
        bend.setFaceMarks(1);
        bend.setFaceMarks(0);
        bend.startTracking();
        // On the part as it is, a side face joins the flange tops and takes the top mark.
        EXPECT_EQ(bend.makeBendLine(as<gcBody_w>(body)), 1);
        bend.isOk(as<gcBody_w>(body));
        bend.wipeTopFaces(as<gcBody_w>(body));
    };
    round();
    // The trackers' marks stay on the part by design; take them off between rounds.
    for (int f : facesOf(body)) gcAttrib_w::destroyAllOnEntity(as<gcFace_w>(f), gcPointerAttrib_w::trackFace_ad);
    for (int e : edgesOf(body)) gcAttrib_w::destroyAllOnEntity(as<gcEdge_w>(e), gcPointerAttrib_w::trackEdge_ad);
    int live = edsps_live_entity_count();
    round();
    for (int f : facesOf(body)) gcAttrib_w::destroyAllOnEntity(as<gcFace_w>(f), gcPointerAttrib_w::trackFace_ad);
    for (int e : edgesOf(body)) gcAttrib_w::destroyAllOnEntity(as<gcEdge_w>(e), gcPointerAttrib_w::trackEdge_ad);
    EXPECT_EQ(edsps_live_entity_count(), live);
}

}  // namespace
