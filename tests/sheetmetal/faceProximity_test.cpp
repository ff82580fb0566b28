// Face-proximity queries on exact parts: distances through surfaces and planes, the face that
// carries an edge (with and without resolving overlapping candidates), connecting faces, and
// the faces of a bend that receive identities.
#include "tests/support/sheetMetalFixtures.h"
#include "sheetmetal/gcFaceProximity.h"
#include "sheetmetal/gcBendData.h"
#include "brep/gcBody.h"
#include "brep/gcCoEdge.h"
#include "brep/gcEdge.h"
#include "brep/gcLoop.h"
#include "brep/gcFace.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKeeper.h"
#include "mathgeom/mgXformBuild.h"
#include "kernel/gcMessageIds.h"
#include "edsps/testSeam.h"
#include "tests/support/pointChecks.h"
#include "zepmfcu/suContainers.h"
#include <gtest/gtest.h>
#include <cmath>
#include <set>
#include <vector>

namespace {

using namespace zep::fixtures;
using zep::checks::expectPoint;

std::set<gcTopEnt_w*> itemsOf(const gcEntityList_c& list) {
    std::set<gcTopEnt_w*> out;
    for (int i = 0; i < list.count(); ++i) out.insert(list.getAt(i));
    return out;
}

// The top faces z = 2 of plates 2 thick spanning x from each pair's first to its second value
// (y in [0, 10]), one body each.
std::vector<gcFace_w*> coplanarTops(std::initializer_list<std::pair<double, double>> spans) {
    std::vector<gcFace_w*> tops;
    for (auto [x0, x1] : spans) tops.push_back(face(flatFaceAt(boxFromTo(x0, 0, 0, x1, 10, 2), 2, 2.0)));
    return tops;
}

suPtrArray arrayOf(const std::vector<gcFace_w*>& faces) {
    suPtrArray out;
    for (gcFace_w* f : faces) out.Add(f);
    return out;
}

TEST_F(SharpLBendTest, DistancesThroughSurfacesAndPlanes) {
    mgPoint_c onA(9, 9, 9), onB(9, 9, 9);
    EXPECT_NEAR(gc_getDistBetweenSurfaces(face(top), face(bottom), &onA, &onB), 2.0, 1e-9);
    EXPECT_NEAR(onA.z, 2.0, 1e-9);
    EXPECT_NEAR(onB.z, 0.0, 1e-9);
    // Antiparallel normals count as parallel planes.
    EXPECT_NEAR(gc_getDistBetweenPlanes(face(top), face(bottom)), 2.0, 1e-12);
    EXPECT_NEAR(gc_getDistBetweenPlanes(face(inner), face(outer)), 2.0, 1e-12);

    // Crossing surfaces give no distance, crossing planes 0; the points stay as they were.
    onA = mgPoint_c(9, 9, 9);
    EXPECT_EQ(gc_getDistBetweenSurfaces(face(top), face(inner), &onA, nullptr), -1.0);
    expectPoint(onA, 9, 9, 9);
    EXPECT_EQ(gc_getDistBetweenPlanes(face(top), face(inner)), 0.0);
}

TEST_F(KernelSessionTest, CoincidentPlanesGiveNoSurfaceDistanceAndZeroPlaneDistance) {
    const int lower = boxFromTo(0, 0, 0, 10, 10, 2), upper = boxFromTo(0, 0, 2, 10, 10, 4);
    gcFace_w* lowerTop = face(flatFaceAt(lower, 2, 2.0));
    gcFace_w* upperBottom = face(flatFaceAt(upper, 2, 2.0));
    EXPECT_EQ(gc_getDistBetweenSurfaces(lowerTop, upperBottom), -1.0);
    EXPECT_EQ(gc_getDistBetweenPlanes(lowerTop, upperBottom), 0.0);
}

TEST_F(FormedLBendTest, CoaxialCylindersAreTheirRadiiApart) {
    EXPECT_NEAR(gc_getDistBetweenSurfaces(face(cylinder), face(cylinderFaceOfRadius(body, 3.0))), 2.0, 1e-7);
}

TEST_F(SharpLBendTest, FaceCarryingTheBendEdge) {
    gcEdge_w* edge = fixedCoedge->edge();
    gcEntityList_c list;
    mgPoint_c nearest(9, 9, 9);
    // Both flange tops carry the edge: the first in kernel order is returned, both listed.
    gcFace_w* first = gc_findFaceNearestEdge(as<gcBody_w>(body), edge, nullptr, &nearest, &list, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(itemsOf(list), (std::set<gcTopEnt_w*>{face(top), face(inner)}));
    EXPECT_EQ(list.getAt(0), first);
    EXPECT_NEAR(nearest.x, 2.0, 1e-9);
    EXPECT_NEAR(nearest.z, 2.0, 1e-9);
    // Both stretches are the whole edge: they do not overlap, and both stay.
    gcEntityList_c resolved;
    EXPECT_EQ(gc_findFaceNearestEdge(as<gcBody_w>(body), edge, nullptr, nullptr, &resolved, 1), first);
    EXPECT_EQ(resolved.count(), 2);

    const mgUnitVector_c up(0, 0, 1), down(0, 0, -1);
    EXPECT_EQ(gc_findFaceNearestEdge(as<gcBody_w>(body), edge, &up, nullptr, nullptr, 0), face(top));
    gcEntityList_c none;
    nearest = mgPoint_c(9, 9, 9);
    EXPECT_EQ(gc_findFaceNearestEdge(as<gcBody_w>(body), edge, &down, &nearest, &none, 0), nullptr);
    EXPECT_EQ(none.count(), 0);
    expectPoint(nearest, 9, 9, 9);

    // An edge above the top face lies in no face's plane.
    gcEdge_w* above = gcEdge_w::make(mgPoint_c(5, 2, 3), mgPoint_c(5, 8, 3));
    EXPECT_EQ(gc_findFaceNearestEdge(as<gcBody_w>(body), above, nullptr, nullptr, nullptr, 1), nullptr);
    above->destroy();
}

TEST_F(KernelSessionTest, OverlappingCandidatesReduceToTheBestMatchOfTheEdgeEnds) {
    gcEdge_w* edge = gcEdge_w::make(mgPoint_c(8, 5, 2), mgPoint_c(20, 5, 2));
    // Along the edge the first top runs over [-8/12, 2/12], the second over [-2/12, 22/12]:
    // they overlap, and the second's ends are nearer the edge's (score 1.0 against 1.5).
    const std::vector<gcFace_w*> tops = coplanarTops({{0, 10}, {6, 30}});
    gcEntityList_c list;
    EXPECT_EQ(gc_findFaceNearestEdgeInFaces(arrayOf(tops), edge, nullptr, nullptr, &list, 0), tops[0]);
    EXPECT_EQ(list.count(), 2);
    list.removeAll();
    EXPECT_EQ(gc_findFaceNearestEdgeInFaces(arrayOf(tops), edge, nullptr, nullptr, &list, 1), tops[1]);
    EXPECT_EQ(list.count(), 1);

    // A third top over [10/12, 32/12] overlaps the second but not the first: no single group.
    const std::vector<gcFace_w*> three = coplanarTops({{0, 10}, {6, 30}, {18, 40}});
    gcEntityList_c untouched;
    mgPoint_c nearest(9, 9, 9);
    EXPECT_EQ(gc_findFaceNearestEdgeInFaces(arrayOf(three), edge, nullptr, &nearest, &untouched, 1), nullptr);
    EXPECT_EQ(untouched.count(), 0);
    expectPoint(nearest, 9, 9, 9);
    edge->destroy();
}

TEST_F(SharpLBendTest, FaceCarryingTheBendLineLeavesNoScratchEdge) {
    gcBendData_c bend(gcBendData_c::sharpBend);
    fill(bend);
    bend.setBendLineStart(mgPoint_c(2, 10, 2));
    bend.setBendLineEnd(mgPoint_c(2, 0, 2));
    bend.setPreBendNormal(mgUnitVector_c(0, 0, 1));
    // The first query may make entities the session keeps; the count is taken after it.
    EXPECT_EQ(gc_findFaceNearestBendLine(as<gcBody_w>(body), bend, 1, nullptr), face(top));
    const int before = edsps_live_entity_count();
    gcEntityList_c list;
    EXPECT_EQ(gc_findFaceNearestBendLine(as<gcBody_w>(body), bend, 0, &list), face(top));
    EXPECT_EQ(list.count(), 1);
    list.destroy();
    EXPECT_EQ(edsps_live_entity_count(), before);
}

TEST_F(SharpLBendTest, ConnectingFacesWithTheirCoedges) {
    gcFace_w* const flanges[2] = {face(top), face(inner)};
    gcEntityList_c all;
    gcEntityList_c partners[2];
    gcFace_w* first = gc_findConnectingFaces(flanges, nullptr, &all, &partners);
    EXPECT_EQ(itemsOf(all), (std::set<gcTopEnt_w*>{face(front), face(back)}));
    EXPECT_EQ(all.getAt(0), first);
    ASSERT_EQ(partners[0].count(), 2);
    ASSERT_EQ(partners[1].count(), 2);
    for (int i = 0; i < 2; ++i) {
        // The partners run along the connecting face, on edges with the two flanges.
        auto* c0 = static_cast<gcCoEdge_w*>(partners[0].getAt(i));
        auto* c1 = static_cast<gcCoEdge_w*>(partners[1].getAt(i));
        EXPECT_EQ(c0->loop()->face(), all.getAt(i));
        EXPECT_EQ(c1->loop()->face(), all.getAt(i));
        EXPECT_EQ(c0->partner()->loop()->face(), face(top));
        EXPECT_EQ(c1->partner()->loop()->face(), face(inner));
    }
    EXPECT_EQ(gc_findConnectingFaces(flanges, face(front), nullptr, nullptr), face(back));

    // The same face twice: its neighbours other than the excepted one, once per shared edge.
    gcFace_w* const twice[2] = {face(bottom), face(bottom)};
    gcEntityList_c around;
    gc_findConnectingFaces(twice, face(front), &around, nullptr);
    EXPECT_EQ(around.count(), 3);
    EXPECT_EQ(itemsOf(around).count(face(front)), 0u);
    gcFace_w* const missing[2] = {face(top), nullptr};
    EXPECT_EQ(gc_findConnectingFaces(missing, nullptr, &around, nullptr), nullptr);
    EXPECT_EQ(around.count(), 3);
}

TEST_F(FormedLBendTest, FacesToIdOfTheFormedBend) {
    bend.setTopFaceMark(face(cylinder));
    bend.setBendLineStart(mgPoint_c(2.5, 10, 2.5));
    bend.setBendLineEnd(mgPoint_c(2.5, 0, 2.5));
    gcEntityList_c lists[4];
    lists[2].add(face(cylinder));  // emptied first
    const utStatus_c status = gc_findFacesToId(as<gcBody_w>(body), &bend, lists, 4711);
    ASSERT_TRUE(status.isOk()) << status.getMessageId();
    for (const gcEntityList_c& l : lists) ASSERT_EQ(l.count(), 1);
    EXPECT_EQ(lists[0].getAt(0), face(cylinder));
    // The flanges meet the cylinder tangentially; of the two sides y = 10 is nearer the start.
    EXPECT_EQ(lists[1].getAt(0), face(flatFaceAt(body, 1, 10.0)));
    EXPECT_EQ(lists[2].getAt(0), face(flatFaceAt(body, 1, 0.0)));
    auto* link = static_cast<gcFace_w*>(lists[3].getAt(0));
    ASSERT_NE(link, nullptr);
    EXPECT_NE(link, face(cylinder));
    EXPECT_NE(gcFace_w::commonEdge(link, static_cast<gcFace_w*>(lists[1].getAt(0)), nullptr), nullptr);
    EXPECT_NE(gcFace_w::commonEdge(link, static_cast<gcFace_w*>(lists[2].getAt(0)), nullptr), nullptr);
}

TEST_F(SharpLBendTest, FacesToIdFailuresNameTheirReason) {
    gcBendData_c bend(gcBendData_c::sharpBend);
    fill(bend);
    gcEntityList_c lists[4];
    // No top face marked.
    EXPECT_EQ(gc_findFacesToId(as<gcBody_w>(body), &bend, lists, 4711).getMessageId(), 4711);
    // The front face, an L of six edges: too many neighbours; its top face stays listed.
    bend.setTopFaceMark(face(front));
    utStatus_c status = gc_findFacesToId(as<gcBody_w>(body), &bend, lists, 4711);
    EXPECT_EQ(status.getMessageId(), gcMsgSheetCutFailed);
    EXPECT_EQ(lists[0].getAt(0), face(front));
    EXPECT_EQ(lists[1].count(), 0);
    bend.wipeTopFaces(as<gcBody_w>(body));
    // The bottom: four neighbours, none tangent, so not two end faces.
    bend.setTopFaceMark(face(bottom));
    status = gc_findFacesToId(as<gcBody_w>(body), &bend, lists, 4711);
    EXPECT_EQ(status.getMessageId(), 4711);
    EXPECT_EQ(lists[0].count(), 1);
    bend.wipeTopFaces(as<gcBody_w>(body));

    // A wedge's triangular end: three neighbours.
    const int wedge = boxFromTo(0, 0, 0, 10, 10, 10);
    const int cut = boxFromTo(-20, -1, 0, 40, 11, 30);  // turned onto x + z = 10
    const mgXform_c turn = mg_RotateAtPoint(mgPoint_c(10, 0, 0), M_PI / 4.0, mgVector_c(0, 1, 0));
    ASSERT_EQ(as<gcBody_w>(cut)->applyXform(turn), 1);
    ASSERT_EQ(subtract(wedge, cut), 1);
    gcFace_w* triangle = face(flatFaceAt(wedge, 1, 0.0));
    ASSERT_NE(triangle, nullptr);
    bend.setTopFaceMark(triangle);
    status = gc_findFacesToId(as<gcBody_w>(wedge), &bend, lists, 4711);
    EXPECT_EQ(status.getMessageId(), 4711);
    EXPECT_EQ(status.getSeverity(), utSeverityWarning);
    EXPECT_EQ(lists[0].getAt(0), triangle);
    int n = 0;
    gcEdge_w** edges = nullptr;
    triangle->getEdges(&n, &edges);
    gcArrayKeeper_c keeper(edges);
    EXPECT_EQ(n, 3);
}

}  // namespace
