// The bend finder on exact parts: the bends of the sharp L, the plate with a tab and the
// notched L (two pieces merged), the tray's closed and open corners, picks that give no bend and why,
// thickness bounds and sheets of two thicknesses, a slanted end face, and the part left as it
// was.
#include "tests/support/sheetMetalFixtures.h"
#include "sheetmetal/gcBendFinder.h"
#include "sheetmetal/gcBendData.h"
#include "brep/gcBody.h"
#include "brep/gcCoEdge.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "kernel/gcMessageIds.h"
#include "edsps/testSeam.h"
#include "mathgeom/mgXformBuild.h"
#include <gtest/gtest.h>
#include <cmath>
#include <set>
#include <vector>

namespace {

using namespace zep::fixtures;

constexpr double kHalfPi = 1.5707963267948966;

// The caller owns every bend of the finder and the bends merged into them.
void deleteBends(const suPtrArray& bends) {
    for (INT_PTR i = 0; i < bends.GetSize(); ++i) {
        auto* b = static_cast<gcBendData_c*>(bends.GetAt(i));
        const suPtrArray& adjacent = b->getAdjacentBends();
        for (INT_PTR k = 0; k < adjacent.GetSize(); ++k) delete static_cast<gcBendData_c*>(adjacent.GetAt(k));
        delete b;
    }
}

gcBendData_c* bendAt(const suPtrArray& bends, INT_PTR i) { return static_cast<gcBendData_c*>(bends.GetAt(i)); }
smCandidateBend_s* recordAt(const suPtrArray& records, INT_PTR i) {
    return static_cast<smCandidateBend_s*>(records.GetAt(i));
}

// The L-bracket with its vertical flange x in [0, t] (the horizontal one stays 2 thick).
int lBracketWithFlange(double t) {
    const int body = boxFromTo(0, 0, 0, 20, 10, 20);
    return subtract(body, boxFromTo(t, -1, 2, 21, 11, 21)) ? body : 0;
}

// The sharp L-bracket with its front end cut by the plane y + z / 2 = 1: below the bend the
// end face slants from the flange top's edge (y = 0, z = 2) down to the bottom at y = 1.
int lBracketWithSlantedEnd() {
    const int body = sharpLBracket();
    const int tool = boxFromTo(-1, -30, -30, 21, 0, 30);
    mgXform_c tilt = mg_RotateAtPoint(mgPoint_c(0, 0, 2), std::atan(0.5), mgVector_c(1, 0, 0));
    if (body == 0 || tool == 0 || !as<gcBody_w>(tool)->applyXform(tilt) || !subtract(body, tool)) return 0;
    return body;
}

suPtrArray picksOf(std::initializer_list<gcCoEdge_w*> coedges) {
    suPtrArray out;
    for (gcCoEdge_w* c : coedges) out.Add(c);
    return out;
}

void expectSharpRightBend(const gcBendData_c& bend, double radius) {
    EXPECT_EQ(bend.getType(), gcBendData_c::sharpBend);
    EXPECT_NEAR(bend.getBendAngle(), kHalfPi, 1e-9);
    EXPECT_EQ(bend.getBendRadius(), radius);
    EXPECT_NEAR(bend.getThickness(), 2.0, 1e-9);
    EXPECT_NEAR(bend.getSetback(), radius, 1e-9);
    EXPECT_NEAR(bend.getThicknessRun(), 2.0, 1e-9);
    EXPECT_EQ(bend.getEndCheckStatus(), 0);
}

TEST_F(SharpLBendTest, TheSharpBendIsFoundWithItsSidesAndSizes) {
    gcBendFinder finder(as<gcBody_w>(body), nullptr, 1.5, 10.0);
    ASSERT_EQ(finder.GetSize(), 1);
    EXPECT_EQ(finder.getBendCount(), 1);
    EXPECT_NEAR(finder.getThickness(), 2.0, 1e-12);
    gcBendData_c* bend = bendAt(finder, 0);
    expectSharpRightBend(*bend, 1.5);
    // The bend edge's first coedge is the moving side; each side's other face is across it.
    gcEdge_w* edge = fixedCoedge->edge();
    EXPECT_EQ(bend->getMovingCoedge(), edge->coEdge());
    EXPECT_EQ(bend->getFixedCoedge(), edge->coEdge()->partner());
    const std::set<gcFace_w*> regions{bend->getFaceToMove(), bend->getFaceToFix()};
    EXPECT_EQ(regions, (std::set<gcFace_w*>{face(top), face(inner)}));
    for (gcBendData_c::side_e side : {gcBendData_c::fixedSide, gcBendData_c::movingSide})
        EXPECT_EQ(bend->getBendRegionOtherFace(side), bend->getBendRegionFace(side) == face(top) ? face(bottom)
                                                                                                : face(outer));
    // Nothing was picked: the bend is unselected too, and no record is kept.
    ASSERT_EQ(finder.getUnselectedBends().GetSize(), 1);
    EXPECT_EQ(finder.getUnselectedBends().GetAt(0), bend);
    EXPECT_EQ(finder.getFailedPicks().GetSize(), 0);
    EXPECT_EQ(finder.getFailedOthers().GetSize(), 0);
    deleteBends(finder);
}

TEST_F(KernelSessionTest, ThePlateWithATabHasOneBend) {
    const int body = plateWithTab();
    gcBendFinder finder(as<gcBody_w>(body), nullptr, 0.5, 2.0);
    ASSERT_EQ(finder.getBendCount(), 1);
    gcBendData_c* bend = bendAt(finder, 0);
    expectSharpRightBend(*bend, 0.5);
    const std::set<gcFace_w*> regions{bend->getFaceToMove(), bend->getFaceToFix()};
    EXPECT_EQ(regions, (std::set<gcFace_w*>{face(flatFaceAt(body, 2, 2.0)), face(flatFaceAt(body, 0, 2.0))}));
    const std::set<gcFace_w*> others{bend->getOtherFaceToMove(), bend->getOtherFaceToFix()};
    EXPECT_EQ(others, (std::set<gcFace_w*>{face(flatFaceAt(body, 2, 0.0)), face(flatFaceAt(body, 0, 0.0))}));
    mgPoint_c s, e;
    ASSERT_EQ(bend->getFixedCoedge()->getEndPts(&s, &e), 2);
    EXPECT_NEAR(std::fabs(e.y - s.y), 10.0, 1e-9);
    deleteBends(finder);
}

TEST_F(KernelSessionTest, PiecesOfANotchedBendEndAsOneBend) {
    const int body = notchedLBracket();
    gcEdge_w* near = edgeBetween(body, mgPoint_c(2, 0, 2), mgPoint_c(2, 4, 2));
    gcEdge_w* far = edgeBetween(body, mgPoint_c(2, 6, 2), mgPoint_c(2, 10, 2));
    ASSERT_TRUE(near && far);
    suPtrArray picks = picksOf({far->coEdge()});
    gcBendFinder finder(as<gcBody_w>(body), &picks, 1.0, 2.0);
    ASSERT_EQ(finder.GetSize(), 1);
    EXPECT_EQ(finder.getBendCount(), 1);
    gcBendData_c* bend = bendAt(finder, 0);
    ASSERT_EQ(bend->getAdjacentBends().GetSize(), 1);
    const std::set<gcEdge_w*> pieces{bend->getFixedCoedge()->edge(),
                                     bendAt(bend->getAdjacentBends(), 0)->getFixedCoedge()->edge()};
    EXPECT_EQ(pieces, (std::set<gcEdge_w*>{near, far}));
    // The merged piece leaves the unselected bends with the array.
    for (INT_PTR i = 0; i < finder.getUnselectedBends().GetSize(); ++i)
        EXPECT_EQ(finder.getUnselectedBends().GetAt(i), bend);
    deleteBends(finder);
}

TEST_F(KernelSessionTest, TheTraysClosedCornerGivesNoBend) {
    // At the corner (2, 2, 2) both edges beside each bend edge are concave: the other bend
    // edge on one side, the flanges' corner edge on the other.
    const int body = trayWithTwoFlanges();
    gcEdge_w* alongY = edgeBetween(body, mgPoint_c(2, 2, 2), mgPoint_c(2, 20, 2));
    gcEdge_w* alongX = edgeBetween(body, mgPoint_c(2, 2, 2), mgPoint_c(20, 2, 2));
    ASSERT_TRUE(alongY && alongX);
    suPtrArray picks = picksOf({alongY->coEdge(), alongX->coEdge()->partner()});
    gcBendFinder finder(as<gcBody_w>(body), &picks, 1.0, 2.0);
    EXPECT_EQ(finder.GetSize(), 0);
    EXPECT_EQ(finder.getBendCount(), 0);
    EXPECT_EQ(finder.getThickness(), 2.0);
    ASSERT_EQ(finder.getFailedPicks().GetSize(), 2);
    std::set<gcEdge_w*> failed;
    for (INT_PTR i = 0; i < 2; ++i) {
        EXPECT_EQ(recordAt(finder.getFailedPicks(), i)->state, gcMsgBendEndBothConcave);
        failed.insert(recordAt(finder.getFailedPicks(), i)->edge);
    }
    EXPECT_EQ(failed, (std::set<gcEdge_w*>{alongY, alongX}));
}

TEST_F(KernelSessionTest, AnOpenCornerGivesBothBendsSharingTheBase) {
    // The flanges stop 3 short of each other: at the corner end of each bend edge the flange
    // side turns over a convex edge onto the flange's free end face.
    const int body = trayWithOpenCorner(3.0);
    const int base = flatFaceAt(body, 2, 2.0);
    gcEdge_w* alongY = edgeBetween(body, mgPoint_c(2, 5, 2), mgPoint_c(2, 20, 2));
    gcEdge_w* alongX = edgeBetween(body, mgPoint_c(5, 2, 2), mgPoint_c(20, 2, 2));
    ASSERT_TRUE(alongY && alongX);
    suPtrArray picks = picksOf({alongY->coEdge(), alongX->coEdge()->partner()});
    gcBendFinder finder(as<gcBody_w>(body), &picks, 1.0, 2.0);
    ASSERT_EQ(finder.GetSize(), 2);
    EXPECT_EQ(finder.getBendCount(), 2);
    EXPECT_EQ(finder.getFailedPicks().GetSize(), 0);
    EXPECT_EQ(finder.getUnselectedBends().GetSize(), 0);
    std::set<gcEdge_w*> edges;
    for (INT_PTR i = 0; i < 2; ++i) {
        gcBendData_c* bend = bendAt(finder, i);
        SCOPED_TRACE(i);
        expectSharpRightBend(*bend, 1.0);
        // Two bends at right angles are no pieces of one bend.
        EXPECT_EQ(bend->getAdjacentBends().GetSize(), 0);
        edges.insert(bend->getFixedCoedge()->edge());
    }
    EXPECT_EQ(edges, (std::set<gcEdge_w*>{alongY, alongX}));
    // They meet in the base: each shares it through the side that holds it.
    gcBendData_c* a = bendAt(finder, 0);
    gcBendData_c* b = bendAt(finder, 1);
    int mine = -1, theirs = -1;
    ASSERT_EQ(a->findCommonSide(*b, &mine, &theirs), 1);
    EXPECT_EQ(a->getBendRegionFace(gcBendData_c::side_e(mine)), face(base));
    EXPECT_EQ(b->getBendRegionFace(gcBendData_c::side_e(theirs)), face(base));
    EXPECT_EQ(a->getBendRegionOtherFace(gcBendData_c::side_e(mine)), face(flatFaceAt(body, 2, 0.0)));
    // Their corner ends are linked, so one relief serves both.
    EXPECT_EQ(a->intersectEnds(b, 2.0), 1);
    EXPECT_EQ(a->howManyIntersectingEnds(), 1);
    EXPECT_EQ(b->howManyIntersectingEnds(), 1);
    auto cornerEnd = [](gcBendData_c& bend) {
        gcBendEnd_c* end = bendEndAt(bend, {2, 5, 2});
        return end != nullptr ? end : bendEndAt(bend, {5, 2, 2});
    };
    ASSERT_TRUE(cornerEnd(*a) && cornerEnd(*b));
    EXPECT_EQ(gcBendRecordAccess::intersectingEnd(*cornerEnd(*a)), cornerEnd(*b));
    EXPECT_EQ(gcBendRecordAccess::intersectingEnd(*cornerEnd(*b)), cornerEnd(*a));
    deleteBends(finder);
}

TEST_F(SharpLBendTest, PicksThatGiveNoBendKeepTheirReason) {
    gcEdge_w* convexEdge = edgeBetween(body, mgPoint_c(0, 0, 0), mgPoint_c(0, 10, 0));
    ASSERT_NE(convexEdge, nullptr);
    // The bend edge picked through its partner coedge counts as picked.
    suPtrArray picks = picksOf({convexEdge->coEdge(), fixedCoedge->edge()->coEdge()->partner()});
    gcBendFinder finder(as<gcBody_w>(body), &picks, 1.0, 2.0);
    ASSERT_EQ(finder.getBendCount(), 1);
    EXPECT_EQ(finder.getUnselectedBends().GetSize(), 0);
    ASSERT_EQ(finder.getFailedPicks().GetSize(), 1);
    const smCandidateBend_s* failed = recordAt(finder.getFailedPicks(), 0);
    EXPECT_EQ(failed->state, gcMsgBendEdgeConvex);
    EXPECT_EQ(failed->edge, convexEdge);
    EXPECT_EQ(failed->selectedCoedge, convexEdge->coEdge());
    EXPECT_EQ(failed->bend, nullptr);

    // The convex edge lies between the bend's two other faces.
    smCandidateBend_s outside(convexEdge, nullptr);
    EXPECT_EQ(outside.findOtherBendEdge(suPtrArray()), -1);
    EXPECT_EQ(outside.findOtherBendEdge(finder), 0);
    deleteBends(finder);
}

TEST_F(SharpLBendTest, ACandidateRecordFromConstructionToBend) {
    gcEdge_w* edge = fixedCoedge->edge();
    smCandidateBend_s candidate(edge, nullptr);
    EXPECT_EQ(candidate.state, -1);
    EXPECT_EQ(candidate.coedge, edge->coEdge());
    EXPECT_EQ(candidate.partnerCoedge, edge->coEdge()->partner());
    EXPECT_EQ(candidate.distance[0], -100000.0);
    EXPECT_EQ(candidate.distance[1], -100000.0);
    EXPECT_EQ(candidate.oppositeFacesMeet(), 0);
    ASSERT_EQ(candidate.evaluate(), 1);
    EXPECT_EQ(candidate.state, -1);
    EXPECT_NEAR(candidate.distance[0], 2.0, 1e-12);
    EXPECT_NEAR(candidate.distance[1], 2.0, 1e-12);
    gcFace_w* first = nullptr;
    gcFace_w* second = nullptr;
    candidate.getOppositeFaces(&first, &second);
    EXPECT_EQ(first, candidate.face == face(top) ? face(bottom) : face(outer));
    EXPECT_EQ(second, candidate.partnerFace == face(top) ? face(bottom) : face(outer));
    EXPECT_EQ(candidate.oppositeFacesMeet(), 1);
    EXPECT_EQ(candidate.checkEnds(), 1);

    const smCandidateBend_s copy(candidate);
    EXPECT_EQ(copy.oppositeFace[1], second);
    gcBendData_c* bend = candidate.makeBend(2.5);
    ASSERT_EQ(candidate.bend, bend);
    EXPECT_EQ(bend->getMovingCoedge(), candidate.coedge);
    EXPECT_EQ(bend->getOtherFaceToMove(), first);
    EXPECT_EQ(bend->getBendRadius(), 2.5);
    delete bend;
}

TEST_F(SharpLBendTest, TheThicknessArgumentBoundsTheSheet) {
    struct Row {
        double argument;
        int bends;
        double thickness;
    };
    for (const Row& row : {Row{1.0, 0, 1.0}, Row{2.0 - 2e-8, 0, 2.0 - 2e-8}, Row{2.0, 1, 2.0}, Row{10.0, 1, 2.0}}) {
        SCOPED_TRACE(row.argument);
        suPtrArray picks = picksOf({fixedCoedge});
        gcBendFinder finder(as<gcBody_w>(body), &picks, 1.0, row.argument);
        EXPECT_EQ(finder.getBendCount(), row.bends);
        EXPECT_EQ(finder.GetSize(), row.bends);
        EXPECT_NEAR(finder.getThickness(), row.thickness, 1e-12);
        // A picked bend dropped for its thickness leaves no record.
        EXPECT_EQ(finder.getFailedPicks().GetSize(), 0);
        deleteBends(finder);
    }
}

TEST_F(KernelSessionTest, SidesOfTwoThicknessesGiveNoBend) {
    struct Row {
        double flange;
        int state;
    };
    for (const Row& row : {Row{3.0, gcMsgBendNotConstantThickness}, Row{2.0 + 2e-8, gcMsgBendNotConstantThickness},
                           Row{2.0 + 5e-9, -1}}) {
        SCOPED_TRACE(row.flange);
        const int body = lBracketWithFlange(row.flange);
        gcEdge_w* edge = edgeBetween(body, mgPoint_c(row.flange, 0, 2), mgPoint_c(row.flange, 10, 2));
        ASSERT_NE(edge, nullptr);
        suPtrArray picks = picksOf({edge->coEdge()});
        gcBendFinder finder(as<gcBody_w>(body), &picks, 1.0, 10.0);
        if (row.state == -1) {
            EXPECT_EQ(finder.getBendCount(), 1);
            EXPECT_EQ(finder.getFailedPicks().GetSize(), 0);
        } else {
            EXPECT_EQ(finder.getBendCount(), 0);
            ASSERT_EQ(finder.getFailedPicks().GetSize(), 1);
            EXPECT_EQ(recordAt(finder.getFailedPicks(), 0)->state, row.state);
        }
        deleteBends(finder);
        deleteEntity(body);
    }
}

TEST_F(KernelSessionTest, ASlantedEndFaceTouchingTheFarFaceMarksTheBend) {
    const int body = lBracketWithSlantedEnd();
    ASSERT_NE(body, 0);
    gcBendFinder finder(as<gcBody_w>(body), nullptr, 1.0, 2.0);
    ASSERT_EQ(finder.getBendCount(), 1);
    EXPECT_EQ(bendAt(finder, 0)->getEndCheckStatus(), gcMsgBendEndTouchesFarFace);
    deleteBends(finder);
}

TEST_F(SharpLBendTest, TheSearchLeavesThePartAsItWas) {
    const double volume = volumeOf(body);
    const size_t faceCount = facesOf(body).size(), edgeCount = edgesOf(body).size();
    { gcBendFinder warmUp(as<gcBody_w>(body), nullptr, 1.0, 2.0); deleteBends(warmUp); }
    const int before = edsps_live_entity_count();
    {
        suPtrArray picks = picksOf({fixedCoedge});
        gcBendFinder finder(as<gcBody_w>(body), &picks, 1.0, 2.0);
        EXPECT_EQ(finder.getBendCount(), 1);
        deleteBends(finder);
    }
    EXPECT_EQ(edsps_live_entity_count(), before);
    EXPECT_NEAR(volumeOf(body), volume, 1e-9);
    EXPECT_EQ(facesOf(body).size(), faceCount);
    EXPECT_EQ(edgesOf(body).size(), edgeCount);

    // A body without concave edges between flat faces gives an empty finder.
    const int plate = boxFromTo(0, 0, 0, 20, 10, 2);
    gcBendFinder empty(as<gcBody_w>(plate), nullptr, 1.0, 7.0);
    EXPECT_EQ(empty.GetSize(), 0);
    EXPECT_EQ(empty.getBendCount(), 0);
    EXPECT_EQ(empty.getThickness(), 7.0);
}

}  // namespace
