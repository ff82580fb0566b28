// Line cuts: the exits chosen among a line's crossings with a face, cutting wires, the section
// of a copy of the plate into two solids with their cut faces, the imprint of a planar sheet,
// and failures that leave the part and the session as they were.
#include "tests/support/bodyFixtures.h"
#include "tests/support/sheetMetalFixtures.h"

#include "sheetmetal/gcLineCut.h"
#include "sheetmetal/gcLineCutExits.h"

#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcMessageIds.h"
#include "mathgeom/mgBBox.h"
#include "mathgeom/mgPoint.h"
#include "mfc/CString.h"
#include "edsps/tokens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace zep::fixtures;
namespace t = edsps;

namespace {

class LineCut : public KernelSessionTest {};

gcLineCrossing_s crossing(double at, int kind) {
    gcLineCrossing_s c;
    c.point = mgPoint_c(at, 0, 0);
    c.t = at;
    c.kind = kind;
    return c;
}

double area(gcTopEnt_w* face) {
    double a = -1.0;
    static_cast<gcFace_w*>(face)->getArea(&a, -1.0);
    return a;
}

// The line x = 8 across the plate's top face, from y = -1 to y = 11.
const mgPoint_c kCutStart(8, -1, 2), kCutEnd(8, 11, 2);

}  // namespace

// Exits chosen among crossings along the line (parameters as the kernel gives them); tA and tB are
// the parameters of p0 and p1.
TEST(LineCutExits, StartNearestP0EndNearestP1AndCrossingsBetween) {
    struct Case {
        const char* what;
        std::vector<gcLineCrossing_s> crossings;
        double tA, tB;
        int found0, found1;
        double start, end;
        int count;
    } cases[] = {
        // Both ends outside a rectangle: in at 1, out at 9, nothing between: 0 + 1.
        {"rectangle", {crossing(1, t::CROSS_ENTER), crossing(9, t::CROSS_LEAVE)}, 0, 10, 1, 1, 1, 9, 1},
        // Across a hole: out at 4 and in at 6 lie between the exits: 2 + 1.
        {"hole",
         {crossing(1, t::CROSS_ENTER), crossing(4, t::CROSS_OFF_TO_OUT),
          crossing(6, t::CROSS_ONTO_FROM_OUT), crossing(9, t::CROSS_LEAVE)},
         0, 10, 1, 1, 1, 9, 3},
        // p0 inside near the far side (t = 8): the entry at 12 is nearer than the one at 1, and
        // the end scan stops at the chosen start.
        {"p0 inside",
         {crossing(1, t::CROSS_ENTER), crossing(9, t::CROSS_LEAVE),
          crossing(12, t::CROSS_ENTER), crossing(15, t::CROSS_LEAVE)},
         8, 20, 1, 1, 12, 15, 1},
        // Tangent stretches are exits but are not counted between them: 0 + 1.
        {"tangent",
         {crossing(1, t::CROSS_OFF_TO_IN), crossing(4, t::CROSS_ONTO_FROM_IN), crossing(6, t::CROSS_OFF_TO_IN),
          crossing(9, t::CROSS_ONTO_FROM_IN)},
         0, 10, 1, 1, 1, 9, 1},
        // A start-side crossing beyond p1 is not taken; no end found: no count.
        {"beyond p1", {crossing(1, t::CROSS_ENTER), crossing(12, t::CROSS_ENTER)}, 0, 10, 1, 0, 1, 0, 0},
        // Crossings of other kinds are no exits.
        {"other kind", {crossing(1, t::INTERSECT_SIMPLE), crossing(9, t::INTERSECT_SIMPLE)}, 0, 10, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const gcLineExits_s e = gc_chooseLineExits(c.crossings, c.tA, c.tB);
        EXPECT_EQ(e.found[0], c.found0);
        EXPECT_EQ(e.found[1], c.found1);
        if (c.found0) EXPECT_DOUBLE_EQ(e.point[0].x, c.start);
        if (c.found1) EXPECT_DOUBLE_EQ(e.point[1].x, c.end);
        EXPECT_EQ(e.crossings, c.count);
    }
}

TEST_F(LineCut, ExitsRefuseNonPlanarFacesAndLinesOffThePlane) {
    const int plate = plateWithHole();
    ASSERT_NE(plate, 0);
    gcFace_w* top = as<gcFace_w>(flatFaceAt(plate, 2, 2.0));
    gcFace_w* hole = nullptr;
    for (int f : facesOf(plate))
        if (as<gcFace_w>(f)->isCylindrical()) hole = as<gcFace_w>(f);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(hole, nullptr);
    const int before = edsps_live_entity_count();
    mgPoint_c start, end;
    int crossings = 7;
    // The line lies 1 above the top face's plane: 0, the exits stay at the ends.
    const mgPoint_c p0(8, -1, 3), p1(8, 11, 3);
    EXPECT_EQ(gc_findNearestExits(p0, p1, top, &start, &end, nullptr, &crossings), 0);
    EXPECT_TRUE(start == p0);
    EXPECT_TRUE(end == p1);
    EXPECT_EQ(crossings, 0);
    EXPECT_EQ(gc_findNearestExits(kCutStart, kCutEnd, hole, &start, &end, nullptr, &crossings), 0);
    EXPECT_EQ(edsps_live_entity_count(), before);  // the temporary line edge went
}

TEST_F(LineCut, CuttingWireRunsBetweenTheEndsAndTheExtendedOneIsLongerByTwiceTheDistance) {
    gcEntityList_c none;
    gcBody_w* extended = nullptr;
    gcBody_w* wire = gc_makeCuttingWire(mgPoint_c(1, 2, 3), mgPoint_c(4, 6, 3), none, 1.5, 0, &extended);
    ASSERT_NE(wire, nullptr);
    ASSERT_NE(extended, nullptr);
    gcEdge_w* edge = wire->getFirstEdge();
    mgPoint_c s, e;
    ASSERT_EQ(edge->getEndPts(&s, &e), 2);
    EXPECT_TRUE(s == mgPoint_c(1, 2, 3));
    EXPECT_TRUE(e == mgPoint_c(4, 6, 3));
    double length = 0, longer = 0;
    ASSERT_TRUE(edge->getLength(&length, -1, nullptr));
    ASSERT_TRUE(extended->getFirstEdge()->getLength(&longer, -1, nullptr));
    EXPECT_NEAR(length, 5.0, 1e-9);           // |(3, 4, 0)|
    EXPECT_NEAR(longer, 5.0 + 2 * 1.5, 1e-9);  // 1.5 past each end
    ASSERT_TRUE(extended->getFirstEdge()->getEndPts(&s, &e) == 2);
    EXPECT_TRUE(s == mgPoint_c(1 - 0.9, 2 - 1.2, 3));  // start - 1.5 (0.6, 0.8, 0)
    wire->destroy();
    extended->destroy();
}

// The plate 20 x 10 x 2 cut along x = 8 through its thickness: pieces of 8 x 10 x 2 = 160 and
// 12 x 10 x 2 = 240, the cut face 10 x 2 = 20 on the copy; the plate itself is unchanged.
TEST_F(LineCut, PlateCutIntoTwoSolidsWithTheirCutFaces) {
    const int plate = flatPlate();
    ASSERT_NE(plate, 0);
    const int top = flatFaceAt(plate, 2, 2.0);
    for (int picked : {0, 1}) {
        SCOPED_TRACE(picked ? "one face picked" : "no face picked");
        gcEntityList_c faces, cutFaces, pieces;
        if (picked) faces.add(as<gcTopEnt_w>(top));
        const int mark = tagMark();
        utStatus_c s = gc_cutBodyWithLine(body(plate), kCutStart, kCutEnd, faces, 2.0, mgUnitVector_c(0, 0, 1), 1,
                                          &cutFaces, &pieces, 1);
        ASSERT_TRUE(s.isOk()) << s.getMessageId();
        ASSERT_EQ(pieces.count(), 2);
        std::vector<double> volumes;
        for (int i = 0; i < 2; ++i) volumes.push_back(volumeOf(static_cast<gcBody_w*>(pieces.getAt(i))));
        std::sort(volumes.begin(), volumes.end());
        EXPECT_NEAR(volumes[0], 160.0, 1e-6);
        EXPECT_NEAR(volumes[1], 240.0, 1e-6);
        ASSERT_EQ(cutFaces.count(), 1);
        EXPECT_NEAR(area(cutFaces.getAt(0)), 20.0, 1e-6);
        mgPoint_c onCut = static_cast<gcFace_w*>(cutFaces.getAt(0))->anyPointOn();
        EXPECT_NEAR(onCut.x, 8.0, 1e-9);
        // Nothing but the pieces is left; the plate is as it was.
        std::vector<int> left = liveBodiesSince(mark);
        EXPECT_EQ(left.size(), 2u);
        EXPECT_NEAR(volumeOf(plate), 400.0, 1e-6);
        EXPECT_EQ(facesOf(plate).size(), 6u);
        for (int i = 0; i < pieces.count(); ++i) static_cast<gcBody_w*>(pieces.getAt(i))->destroy(1);
    }
}

TEST_F(LineCut, LineMissingThePartLeavesNothingBehind) {
    const int plate = flatPlate();
    ASSERT_NE(plate, 0);
    const int before = edsps_live_entity_count();
    gcEntityList_c none, cutFaces, pieces;
    // The line runs beside the plate (x = 30).
    utStatus_c s = gc_cutBodyWithLine(body(plate), mgPoint_c(30, -1, 2), mgPoint_c(30, 11, 2), none, 2.0,
                                      mgUnitVector_c(0, 0, 1), 1, &cutFaces, &pieces, 1);
    EXPECT_EQ(s.getMessageId(), gcMsgSheetCutFailed);
    EXPECT_EQ(s.getSeverity(), utSeverityWarning);
    EXPECT_EQ(pieces.count(), 0);
    EXPECT_EQ(cutFaces.count(), 0);
    EXPECT_EQ(edsps_live_entity_count(), before);
    EXPECT_NEAR(volumeOf(plate), 400.0, 1e-6);
}

TEST_F(LineCut, FailedSectionDeletesTheCopy) {
    const int plate = flatPlate();
    ASSERT_NE(plate, 0);
    const int before = edsps_live_entity_count();
    gcEntityList_c none, pieces;
    edsps_seam_arm("BOPBYS", t::FAULT_ALGORITHM);
    utStatus_c s = gc_cutBodyWithLine(body(plate), kCutStart, kCutEnd, none, 2.0, mgUnitVector_c(0, 0, 1), 1, nullptr,
                                      &pieces, 0);
    edsps_seam_clear();
    EXPECT_EQ(s.getMessageId(), gcMsgSheetCutFailed);
    EXPECT_EQ(pieces.count(), 0);
    EXPECT_EQ(edsps_live_entity_count(), before);
}

// A vertical sheet in the plane x = 8 imprinted on the plate: it crosses the top, bottom and
// the two faces y = 0 and y = 10, so four new edges each between two faces; the plate keeps its
// volume and has ten faces.
TEST_F(LineCut, PlanarSheetImprintsItsSectionOnTheBody) {
    const int plate = flatPlate();
    ASSERT_NE(plate, 0);
    gcEntityList_c none;
    gcBody_w* sheet = nullptr;
    // The cut sheet of the line x = 8 from z = 3 down by 4: it reaches past the plate.
    ASSERT_TRUE(gc_makeCutSheet(mgPoint_c(8, -1, 3), mgPoint_c(8, 11, 3), none, 4.0, mgUnitVector_c(0, 0, 1), &sheet)
                    .isOk());
    gcEntityList_c newEdges, planeEdges;
    EXPECT_TRUE(gc_imprintTheCut(body(plate), sheet, &newEdges, &planeEdges).isOk());
    EXPECT_EQ(newEdges.count(), 4);
    EXPECT_EQ(planeEdges.count(), 0);
    for (int i = 0; i < newEdges.count(); ++i) {
        gcEdge_w* e = static_cast<gcEdge_w*>(newEdges.getAt(i));
        mgPoint_c a, b;
        e->getEndPts(&a, &b);
        EXPECT_NEAR(a.x, 8.0, 1e-9);
        EXPECT_NEAR(b.x, 8.0, 1e-9);
    }
    EXPECT_EQ(facesOf(plate).size(), 10u);
    EXPECT_NEAR(volumeOf(plate), 400.0, 1e-6);
    // Imprinted again: the section lies along edges the plate now has; they are the plane edges
    // and no new edge is made, so the cut imprint fails.
    gcEntityList_c again, inPlane;
    EXPECT_EQ(gc_imprintTheCut(body(plate), sheet, &again, &inPlane).getMessageId(), gcMsgSheetImprintFailed);
    EXPECT_EQ(again.count(), 0);
    EXPECT_EQ(inPlane.count(), 4);
    // A failed imprint counts no edge.
    gcEntityList_c failed, planeEdges2;
    edsps_seam_arm("PK_BODY_imprint_faces", t::FAULT_ALGORITHM);
    EXPECT_EQ(gc_imprintPlaneOnBody(body(plate), sheet, &failed, &planeEdges2, 1), 0);
    edsps_seam_clear();
    EXPECT_EQ(failed.count(), 0);
    sheet->destroy();
}

TEST_F(LineCut, MarkerBoxIsSavedAndDeleted) {
    const int before = edsps_live_entity_count();
    mgPoint_c at(1, 2, 3);
    char name[] = "marker";
    EXPECT_EQ(gc_savePoint(name, &at), 1);
    EXPECT_EQ(edsps_live_entity_count(), before);
    utStatus_c status;
    gcBody_w* back = gcBody_w::restore(CString("marker"), 1, &status);
    ASSERT_NE(back, nullptr) << status.getMessageId();
    EXPECT_NEAR(volumeOf(back), 0.001 * 0.003 * 0.002, 1e-15);
    mgBBox_c box;
    ASSERT_TRUE(back->getBBox(&box));
    EXPECT_NEAR(box.center().x, 1.0, 1e-9);
    EXPECT_NEAR(box.width(), 0.001, 1e-9);
    back->destroy();
}

// The plate with the hole of radius 2 about (10, 5): the line y = 5 across its top face enters at
// x = 0, leaves the hole's rim at 8, comes back at 12 and leaves at 20: exits (0, 5, 2) and
// (20, 5, 2), crossings 2 + 1 = 3; the line y = 2 passes the hole: crossings 1. The bottom face
// does not hold the line and adds nothing to the list form. Needs the kernel's crossing kinds
// of a line with a face (INCUFA).
TEST_F(LineCut, LineIsClippedToTheExitsOfPlanarFaces) {
    const int plate = plateWithHole();
    ASSERT_NE(plate, 0);
    gcFace_w* top = as<gcFace_w>(flatFaceAt(plate, 2, 2.0));
    gcFace_w* bottom = as<gcFace_w>(flatFaceAt(plate, 2, 0.0));
    gcEdge_w* probe = gcEdge_w::make(mgPoint_c(-1, 5, 2), mgPoint_c(21, 5, 2));
    bool kinds = false;
    for (const gcLineCrossing_s& c : gc_lineCrossingsOfFace(probe, top))
        kinds = kinds || gc_isStartSideCrossing(c.kind) || gc_isEndSideCrossing(c.kind);
    probe->destroy();
    ASSERT_TRUE(kinds) << "INCUFA reports no crossing kinds";
    struct Case {
        double y;
        int crossings;
    } cases[] = {{5.0, 3}, {2.0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        const mgPoint_c p0(-1, c.y, 2), p1(21, c.y, 2);
        mgPoint_c start, end;
        gcTopEnt_w* ents[2] = {nullptr, nullptr};
        int count = 0;
        ASSERT_EQ(gc_findNearestExits(p0, p1, top, &start, &end, ents, &count), 1);
        EXPECT_TRUE(start == mgPoint_c(0, c.y, 2));
        EXPECT_TRUE(end == mgPoint_c(20, c.y, 2));
        EXPECT_EQ(count, c.crossings);
        EXPECT_NE(ents[0], nullptr);
        EXPECT_NE(ents[1], nullptr);
        gcEntityList_c faces;
        faces.add(bottom);
        faces.add(top);
        ASSERT_EQ(gc_findNearestExits(p0, p1, faces, &start, &end, ents), 1);
        EXPECT_TRUE(start == mgPoint_c(0, c.y, 2));
        EXPECT_TRUE(end == mgPoint_c(20, c.y, 2));
    }
}
