// Connecting sheets in the flat layout of a bend: region sheets trimmed back by the bend-zone
// width, the four-sided sheet and the outline between their bend edges with their edge codes
// in loop order, the pre-made bend face laid flat between the regions, and the inputs that
// give nothing or fail.
#include "tests/support/sheetMetalFixtures.h"
#include "sheetmetal/gcBendData.h"
#include "sheetmetal/gcConnectingSheet.h"
#include "sheetmetal/smgRegion.h"
#include "sheetmetal/smgRegionLink.h"
#include "brep/gcBody.h"
#include "brep/gcCoEdge.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcLoop.h"
#include "brep/gcSheet.h"
#include "brep/gcVertex.h"
#include "geometry/gcBcurve.h"
#include "kernel/gcAttrib.h"
#include "mathgeom/mgXformBuild.h"
#include "tests/support/pointChecks.h"
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace zep::fixtures;
using zep::checks::kPi;

// The sharp L's bend worked out flat: 90 degrees, inner radius 1, thickness 2 and the neutral
// fibre at half the thickness, so the bend zone is pi / 2 x (1 + 1) = pi wide.
const double kZone = kPi / 2.0 * (1.0 + 0.5 * 2.0);
constexpr unsigned long kFixedBendEdgeId = 77, kMovingBendEdgeId = 88;

// Each test with a bend of no topology whose line runs along y at x = 0 in the plane z = 0, the
// fixed region's sheet on the +x side and the moving one's on the -x side (fixed to moving -x).
class ConnectingSheetTest : public KernelSessionTest {
protected:
    void SetUp() override {
        KernelSessionTest::SetUp();
        bend.setBendLineStart(mgPoint_c(0, 0, 0));
        bend.setBendLineEnd(mgPoint_c(0, 10, 0));
        bend.setFixedToMovingDir(mgUnitVector_c(-1, 0, 0));
        bend.setBendAngle(kPi / 2.0);
        bend.setBendRadius(1.0);
        bend.setFixedRegionLink(new smgRegionLink_c(&fixed));
        bend.setMovingRegionLink(new smgRegionLink_c(&moving));
    }
    void TearDown() override {
        bend.destroyConnectingSheets();
        fixed.destroySheet();
        moving.destroySheet();
        KernelSessionTest::TearDown();
    }
    // Gives the region the sheet, its edge along x = 0 tracked by the bend.
    void give(smgRegion_c& region, int sheet, bool markBendEdge = true) {
        ASSERT_NE(sheet, 0);
        if (markBendEdge) {
            gcEdge_w* e = edgeAlongX0(body(sheet));
            ASSERT_NE(e, nullptr);
            gcPointerAttrib_w::makeAttribute(e, gcPointerAttrib_w::trackEdge_ad, &bend);
            e->assignId(&region == &fixed ? kFixedBendEdgeId : kMovingBendEdgeId);
        }
        region.setSheet(as<gcSheet_w>(sheet));
    }
    static gcEdge_w* edgeAlongX0(gcBody_w* b) {
        for (gcEdge_w* e = b->getFirstEdge(); e != nullptr; e = e->getNextInBody()) {
            mgPoint_c s, t;
            e->getEndPts(&s, &t);
            if (std::fabs(s.x) < 1e-9 && std::fabs(t.x) < 1e-9) return e;
        }
        return nullptr;
    }
    smgCSHelper_c request(double lengthA, double zoneWidth, int quadOnly) const {
        smgCSHelper_c cs;
        cs.lengthA = lengthA;
        cs.zoneWidth = zoneWidth;
        cs.quadOnly = quadOnly;
        return cs;
    }
    gcBody_w* onlySheet() const {
        const suPtrArray& sheets = bend.getConnectingSheets();
        return sheets.GetSize() == 1 ? static_cast<gcBody_w*>(sheets.GetAt(0)) : nullptr;
    }

    smgRegion_c fixed{nullptr, nullptr}, moving{nullptr, nullptr};
    gcBendData_c bend{gcBendData_c::sharpBend};
};

// The edge ids of the sheet's one loop from the edge with id 1000, with each edge's mid point.
struct LoopIds {
    std::vector<unsigned long> ids;
    std::vector<mgPoint_c> mids;
};
LoopIds loopIdsFrom1000(gcBody_w* sheet) {
    LoopIds out;
    gcFace_w* face = sheet != nullptr ? sheet->getFirstFace() : nullptr;
    gcLoop_w* loop = face != nullptr ? face->getPeripheralLoop() : nullptr;
    gcCoEdge_w* first = loop != nullptr ? loop->getFirstCoEdge() : nullptr;
    gcCoEdge_w* c = first;
    for (int guard = 0; c != nullptr && c->edge()->getId() != 1000 && guard < 10; ++guard) c = c->next();
    if (c == nullptr || c->edge()->getId() != 1000) return out;
    gcCoEdge_w* start = c;
    do {
        out.ids.push_back(c->edge()->getId());
        mgPoint_c m;
        c->edge()->getMidData(&m, nullptr, nullptr);
        out.mids.push_back(m);
        c = c->next();
    } while (c != nullptr && c != start && out.ids.size() < 10);
    return out;
}

TEST_F(ConnectingSheetTest, SharpBendTrimsRegionSheetsAndFillsTheZoneWithAQuad) {
    give(fixed, rectangleSheet(0, 0, 20, 10));
    give(moving, rectangleSheet(-20, 0, 0, 10));
    EXPECT_EQ(bend.makeConnectingSheets(request(0.0, kZone, 1)), csSheetMade);

    // Each region lost half the zone on its own side of the bend line.
    EXPECT_NEAR(amountOf(fixed.getSheet()), (20.0 - kZone / 2.0) * 10.0, 1e-6);
    EXPECT_NEAR(amountOf(moving.getSheet()), (20.0 - kZone / 2.0) * 10.0, 1e-6);
    for (smgRegion_c* r : {&fixed, &moving}) {
        gcCoEdge_w* c = bend.findBendCoedge(r->getSheet());
        ASSERT_NE(c, nullptr);
        mgPoint_c s, e;
        c->getEndPts(&s, &e);
        const double x = r == &fixed ? kZone / 2.0 : -kZone / 2.0;
        EXPECT_NEAR(s.x, x, 1e-9);
        EXPECT_NEAR(e.x, x, 1e-9);
        // The cut edge carries the id of the bend edge it replaces, the others some id.
        EXPECT_EQ(c->edge()->getId(), r == &fixed ? kFixedBendEdgeId : kMovingBendEdgeId);
        for (gcEdge_w* edge = r->getSheet()->getFirstEdge(); edge != nullptr; edge = edge->getNextInBody())
            EXPECT_NE(edge->getId(), 0u);
    }

    gcBody_w* sheet = onlySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_NEAR(amountOf(sheet), kZone * 10.0, 1e-6);
    const LoopIds loop = loopIdsFrom1000(sheet);
    EXPECT_EQ(loop.ids, (std::vector<unsigned long>{1000, 1500, 2000, 2500}));
    ASSERT_EQ(loop.mids.size(), 4u);
    EXPECT_NEAR(loop.mids[0].x, kZone / 2.0, 1e-9);   // along the fixed bend edge
    EXPECT_NEAR(loop.mids[2].x, -kZone / 2.0, 1e-9);  // along the moving bend edge
}

TEST_F(ConnectingSheetTest, OutlineFollowsSideEdgesAndInsertsCornersWhereTheyConverge) {
    struct Case {
        std::vector<std::pair<double, double>> movingOutline;
        std::vector<unsigned long> ids;
        double area;
    };
    // Straight-on sides give four edges; a moving sheet narrowing from the bend line (its sides
    // meet the fixed sides' lines at x = 0) gives a corner on each side.
    const double h = kZone / 2.0;
    const Case cases[] = {
        {{{-20, 0}, {0, 0}, {0, 10}, {-20, 10}}, {1000, 1001, 2000, 2001}, kZone * 10.0},
        // Sides y = -x / 10 and y = 10 + x / 10: the fixed sides' lines meet them at x = 0.
        {{{-10, 1}, {0, 0}, {0, 10}, {-10, 9}}, {1000, 1001, 1002, 2000, 2001, 2002},
         h * 10.0 + h * (10.0 + (10.0 - 2.0 * h / 10.0)) / 2.0},
    };
    for (const Case& c : cases) {
        give(fixed, rectangleSheet(0, 0, 20, 10));
        give(moving, polygonSheet(c.movingOutline));
        bend.destroyConnectingSheets();
        EXPECT_EQ(bend.makeConnectingSheets(request(0.0, kZone, 0)), csSheetMade);
        gcBody_w* sheet = onlySheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(loopIdsFrom1000(sheet).ids, c.ids);
        EXPECT_NEAR(amountOf(sheet), c.area, 1e-6);
    }
}

TEST_F(ConnectingSheetTest, NothingToMakeAndFailures) {
    // No zone: nothing is cut and no sheet is made, whatever the kind asked for.
    give(fixed, rectangleSheet(0, 0, 20, 10));
    give(moving, rectangleSheet(-20, 0, 0, 10));
    for (int quadOnly : {0, 1}) EXPECT_EQ(bend.makeConnectingSheets(request(0.0, 0.0, quadOnly)), csNothingToMake);
    EXPECT_EQ(bend.trimRegionSheets(request(0.0, -1.0, 0), 1.0), csNothingToMake);
    EXPECT_EQ(bend.getConnectingSheets().GetSize(), 0);
    EXPECT_NEAR(amountOf(fixed.getSheet()), 200.0, 1e-6);

    // A region line crossing the outline three times (a slot from the far side): the cut fails
    // and both sheets stay.
    gcSheet_w* before = moving.getSheet();
    give(fixed, polygonSheet({{0, 0}, {20, 0}, {20, 4}, {1, 4}, {1, 6}, {20, 6}, {20, 10}, {0, 10}}));
    EXPECT_EQ(bend.trimRegionSheets(request(0.0, kZone, 0), 1.0), csFailed);
    EXPECT_EQ(moving.getSheet(), before);
    EXPECT_NEAR(amountOf(fixed.getSheet()), 200.0 - 19.0 * 2.0, 1e-6);

    // The fixed-side line leaves the sheet over the edge of another bend.
    give(fixed, rectangleSheet(0, 0, 20, 10));
    gcBendData_c other(gcBendData_c::sharpBend);
    gcEdge_w* front = edgeBetween(fixed.getSheet()->tag(), mgPoint_c(0, 0, 0), mgPoint_c(20, 0, 0));
    ASSERT_NE(front, nullptr);
    gcPointerAttrib_w::makeAttribute(front, gcPointerAttrib_w::trackEdge_ad, &other);
    before = fixed.getSheet();
    EXPECT_EQ(bend.trimRegionSheets(request(0.0, kZone, 0), 1.0), csFailed);
    EXPECT_EQ(fixed.getSheet(), before);
    EXPECT_NEAR(amountOf(fixed.getSheet()), 200.0, 1e-6);

    // A region sheet without the bend's tracked edge.
    give(fixed, rectangleSheet(0, 0, 20, 10), false);
    EXPECT_EQ(bend.makeConnectingSheets(request(0.0, kZone, 1)), csFailed);
    EXPECT_EQ(bend.getConnectingSheets().GetSize(), 0);
}

// An adjacent bend's sheet joins the list of the bend the call was made on; a failing adjacent
// bend stops the loop, the sheets made before it staying listed.
TEST_F(ConnectingSheetTest, AdjacentBendsSheetsGoToTheCallingBend) {
    // Region sheets 2 apart, so that the zone needs no trimming (lengthA equals its width).
    const auto sheetTrackedAt = [](int sheet, double x, gcBendData_c* by) {
        for (gcEdge_w* e = body(sheet)->getFirstEdge(); e != nullptr; e = e->getNextInBody()) {
            mgPoint_c a, b;
            e->getEndPts(&a, &b);
            if (std::fabs(a.x - x) < 1e-9 && std::fabs(b.x - x) < 1e-9)
                gcPointerAttrib_w::makeAttribute(e, gcPointerAttrib_w::trackEdge_ad, by);
        }
        return as<gcSheet_w>(sheet);
    };
    fixed.setSheet(sheetTrackedAt(rectangleSheet(1, 0, 20, 10), 1, &bend));
    moving.setSheet(sheetTrackedAt(rectangleSheet(-20, 0, -1, 10), -1, &bend));
    smgRegion_c fixed2(nullptr, nullptr), moving2(nullptr, nullptr);
    gcBendData_c adjacent(gcBendData_c::sharpBend);
    adjacent.setFixedRegionLink(new smgRegionLink_c(&fixed2));
    adjacent.setMovingRegionLink(new smgRegionLink_c(&moving2));
    fixed2.setSheet(sheetTrackedAt(rectangleSheet(1, 20, 20, 30), 1, &adjacent));
    moving2.setSheet(sheetTrackedAt(rectangleSheet(-20, 20, -1, 30), -1, &adjacent));
    bend.addAdjacentBend(&adjacent);

    EXPECT_EQ(bend.makeConnectingSheets(request(2.0, 2.0, 1)), csSheetMade);
    ASSERT_EQ(bend.getConnectingSheets().GetSize(), 2);
    EXPECT_EQ(adjacent.getConnectingSheets().GetSize(), 0);
    for (int i = 0; i < 2; ++i)
        EXPECT_NEAR(amountOf(static_cast<gcBody_w*>(bend.getConnectingSheets().GetAt(i))), 20.0, 1e-6);

    moving2.setSheet(as<gcSheet_w>(rectangleSheet(-20, 20, -1, 30)));  // no tracked edge
    EXPECT_EQ(bend.makeConnectingSheets(request(2.0, 2.0, 1)), csFailed);
    EXPECT_EQ(bend.getConnectingSheets().GetSize(), 3);
}

TEST_F(ConnectingSheetTest, QuadSheetRefusesPointsOffThePlaneAndCrossingSides) {
    EXPECT_EQ(gc_makeQuadSheet(mgPoint_c(0, 0, 0), mgPoint_c(0, 10, 0), mgPoint_c(-3, 0, 0), mgPoint_c(-3, 10, 1)),
              nullptr);
    // The second segment walked against the first would cross it.
    EXPECT_EQ(gc_makeQuadSheet(mgPoint_c(0, 0, 0), mgPoint_c(0, 10, 0), mgPoint_c(-3, 0, 0), mgPoint_c(-1, 10, 0)),
              nullptr);
    gcBody_w* q = gc_makeQuadSheet(mgPoint_c(0, 0, 0), mgPoint_c(0, 10, 0), mgPoint_c(-3, 0, 0), mgPoint_c(-3, 10, 0));
    ASSERT_NE(q, nullptr);
    EXPECT_NEAR(amountOf(q), 30.0, 1e-9);
    EXPECT_EQ(loopIdsFrom1000(q).ids, (std::vector<unsigned long>{1000, 1500, 2000, 2500}));
    q->destroy();
}

// The formed L's bend face is bounded by lines and arcs: its connecting sheet is the four-sided
// sheet between the region sheets, laid apart by the developed length of the bend.
TEST_F(FormedLBendTest, PreMadeBendFaceBecomesTheSheetOfTheDevelopedLength) {
    smgRegion_c fixedRegion(nullptr, nullptr), movingRegion(nullptr, nullptr);
    gcBendData_c flat{gcBendData_c::preMadeBend};
    flat.setPreMadeBendFace(face(cylinder));
    flat.setBendAngle(kPi / 2.0);
    flat.setBendRadius(1.0);
    flat.setFixedToMovingDir(mgUnitVector_c(-1, 0, 0));
    flat.setFixedRegionLink(new smgRegionLink_c(&fixedRegion));
    flat.setMovingRegionLink(new smgRegionLink_c(&movingRegion));
    const int f = rectangleSheet(kZone / 2.0, 0, 20, 10), m = rectangleSheet(-20, 0, -kZone / 2.0, 10);
    for (int s : {f, m}) {
        for (gcEdge_w* e = as<gcBody_w>(s)->getFirstEdge(); e != nullptr; e = e->getNextInBody()) {
            mgPoint_c a, b;
            e->getEndPts(&a, &b);
            if (std::fabs(a.x - b.x) < 1e-9 && std::fabs(std::fabs(a.x) - kZone / 2.0) < 1e-9)
                gcPointerAttrib_w::makeAttribute(e, gcPointerAttrib_w::trackEdge_ad, &flat);
        }
    }
    fixedRegion.setSheet(as<gcSheet_w>(f));
    movingRegion.setSheet(as<gcSheet_w>(m));
    smgCSHelper_c cs;
    cs.zoneWidth = kZone;
    EXPECT_EQ(flat.makeConnectingSheets(cs), csSheetMade);
    ASSERT_EQ(flat.getConnectingSheets().GetSize(), 1);
    auto* sheet = static_cast<gcBody_w*>(flat.getConnectingSheets().GetAt(0));
    EXPECT_NEAR(amountOf(sheet), kZone * 10.0, 1e-6);
    EXPECT_EQ(loopIdsFrom1000(sheet).ids, (std::vector<unsigned long>{1000, 1500, 2000, 2500}));
    // The region sheets of a pre-made bend are not trimmed.
    EXPECT_NEAR(amountOf(fixedRegion.getSheet()), (20.0 - kZone / 2.0) * 10.0, 1e-6);
    flat.destroyConnectingSheets();
}

}  // namespace

namespace {

// The formed L cut at its front by the vertical plane y = 1 + tan(a) (x - 3): the bend face's
// front edge becomes an ellipse arc, so the face has to be unrolled.
class ObliqueFormedLTest : public KernelSessionTest {
protected:
    void SetUp() override {
        KernelSessionTest::SetUp();
        body = formedLBracket();
        ASSERT_NE(body, 0);
        int tool = boxFromTo(-10, -20, -10, 30, 1, 30);
        ASSERT_NE(tool, 0);
        ASSERT_TRUE(as<gcBody_w>(tool)->applyXform(mg_RotateAtPoint(mgPoint_c(3, 1, 0), kAngle, mgVector_c(0, 0, 1))));
        ASSERT_EQ(subtract(body, tool), 1);
        bendFace = cylinderFaceOfRadius(body, 1.0);
        ASSERT_NE(bendFace, 0);
        fixedTop = flatFaceAt(body, 2, 2.0);
        ASSERT_NE(fixedTop, 0);

        bend.setPreMadeBendFace(face(bendFace));
        bend.setBendAngle(kPi / 2.0);
        bend.setBendRadius(1.0);
        bend.setFixedToMovingDir(mgUnitVector_c(-1, 0, 0));
        bend.setBendLineStart(mgPoint_c(3, 0, 2));
        bend.setBendLineEnd(mgPoint_c(3, 10, 2));
        fixedRegion = std::make_unique<smgRegion_c>(face(fixedTop), nullptr);
        movingRegion = std::make_unique<smgRegion_c>(nullptr, nullptr);
        bend.setFixedRegionLink(new smgRegionLink_c(fixedRegion.get()));
        bend.setMovingRegionLink(new smgRegionLink_c(movingRegion.get()));
        // Flat layout in the plane z = 2: the fixed flange from x = 3 on, the moving flange laid
        // out beyond the developed bend, its bend edge from the cut at the inner face (x = 2).
        const double front = 1.0 - std::tan(kAngle);
        fixedRegion->setSheet(as<gcSheet_w>(regionSheet(3, 1, 20, 10, 3)));
        movingRegion->setSheet(as<gcSheet_w>(regionSheet(-20, front, 3 - kPi / 2.0, 10, 3 - kPi / 2.0)));
    }
    void TearDown() override {
        bend.destroyConnectingSheets();
        fixedRegion.reset();
        movingRegion.reset();
        KernelSessionTest::TearDown();
    }
    // A rectangle in the plane z = 2 whose edge at x = bendX is tracked by the bend.
    int regionSheet(double x0, double y0, double x1, double y1, double bendX) {
        const int sheet = rectangleSheet(x0, y0, x1, y1);
        as<gcBody_w>(sheet)->applyXform(mg_TranslateXform(mgVector_c(0, 0, 2)));
        for (gcEdge_w* e = as<gcBody_w>(sheet)->getFirstEdge(); e != nullptr; e = e->getNextInBody()) {
            mgPoint_c a, b;
            e->getEndPts(&a, &b);
            if (std::fabs(a.x - bendX) < 1e-9 && std::fabs(b.x - bendX) < 1e-9)
                gcPointerAttrib_w::makeAttribute(e, gcPointerAttrib_w::trackEdge_ad, &bend);
        }
        return sheet;
    }

    const double kAngle = 10.0 * kPi / 180.0;
    int body = 0, bendFace = 0, fixedTop = 0;
    std::unique_ptr<smgRegion_c> fixedRegion, movingRegion;
    gcBendData_c bend{gcBendData_c::preMadeBend};
};

TEST_F(ObliqueFormedLTest, ZoneNarrowerThanTheInnerArcFailsAndLeavesNothing) {
    const int mark = tagMark();
    smgCSHelper_c cs;
    cs.zoneWidth = 1.0;  // below pi / 2 x 1: the neutral fibre would lie inside the bend
    gcBody_w* sheet = nullptr;
    EXPECT_EQ(bend.makePreMadeConnectingSheet(cs, &sheet), csFailed);
    EXPECT_EQ(sheet, nullptr);
    EXPECT_TRUE(liveBodiesSince(mark).empty());
}

TEST_F(ObliqueFormedLTest, BendFaceUnrollsAtTheNeutralFibre) {
    const int mark = tagMark();
    smgCSHelper_c cs;
    cs.zoneWidth = kPi / 2.0;  // the fibre on the inner face
    gcBody_w* sheet = nullptr;
    ASSERT_EQ(bend.makePreMadeConnectingSheet(cs, &sheet), csSheetMade);
    ASSERT_NE(sheet, nullptr);
    // Up to the back at y = 10 the front runs from y = 1 at the fixed edge along
    // y = 1 - tan(a) sin(s) over the developed arc s in [0, pi / 2].
    EXPECT_NEAR(amountOf(sheet), 9.0 * kPi / 2.0 + std::tan(kAngle), 1e-6);
    EXPECT_EQ(loopIdsFrom1000(sheet).ids, (std::vector<unsigned long>{1000, 1500, 2000, 2500}));
    EXPECT_EQ(liveBodiesSince(mark, sheet->tag()).size(), 0u);
    sheet->destroy();
}

// The fibre at mid-thickness, 1 above the inner face: the bend face offset to radius r = 2,
// its front an approximated side lying off the exact offset cylinder by about 1e-7. Unrolled,
// a point at angle s develops to r s, its front still at y = 1 - tan(a) sin(s), so the sheet
// is r (9 pi / 2 + tan(a)) and reaches the moving flange laid out at x = 3 - r pi / 2.
TEST_F(ObliqueFormedLTest, BendFaceUnrollsAtAFibreAboveTheInnerFace) {
    const double r = 2.0;
    movingRegion->setSheet(
        as<gcSheet_w>(regionSheet(-20, 1.0 - std::tan(kAngle), 3 - r * kPi / 2.0, 10, 3 - r * kPi / 2.0)));
    smgCSHelper_c cs;
    cs.zoneWidth = r * kPi / 2.0;
    gcBody_w* sheet = nullptr;
    // A first run gives the part's faces and edges the tags they keep.
    ASSERT_EQ(bend.makePreMadeConnectingSheet(cs, &sheet), csSheetMade);
    ASSERT_NE(sheet, nullptr);
    sheet->destroy();
    const int mark = tagMark(), entities = edsps_live_entity_count();
    ASSERT_EQ(bend.makePreMadeConnectingSheet(cs, &sheet), csSheetMade);
    ASSERT_NE(sheet, nullptr);
    // The offset front is an approximation within its edge's tolerance.
    EXPECT_NEAR(amountOf(sheet), r * (9.0 * kPi / 2.0 + std::tan(kAngle)), 1e-4);
    EXPECT_EQ(loopIdsFrom1000(sheet).ids, (std::vector<unsigned long>{1000, 1500, 2000, 2500}));
    EXPECT_EQ(liveBodiesSince(mark, sheet->tag()).size(), 0u);
    sheet->destroy();
    EXPECT_EQ(edsps_live_entity_count(), entities);
}

}  // namespace

namespace {

// The side (3, 0) .. (3, 10) of a 10 x 10 sheet as a quadratic B-curve bulging to x = 4: its
// first control point moves by p = (1, 0, 0) and the others, whose knot weights are 1, by q = 0,
// so the new side runs from (4, 0) over the control point (4, 5) to (3, 10); the smaller face,
// left of it, goes.
TEST_F(ConnectingSheetTest, StretchedSideMovesItsEndsByTheirShifts) {
    const int sheet = rectangleSheet(0, 0, 10, 10);
    const int v0 = minimumBody(3, 0, 0), v1 = minimumBody(3, 10, 0);
    ASSERT_TRUE(sheet && v0 && v1);
    double knots[6] = {0, 0, 0, 1, 1, 1};
    double ctrl[9] = {3, 0, 0, 4, 5, 0, 3, 10, 0};
    gcBcurve_w* side = gcBcurve_w::make(3, 3, 3, 0, knots, ctrl);
    ASSERT_NE(side, nullptr);
    smgEndShift_s a, b;
    a.vertex = as<gcVertex_w>(verticesOf(v0).at(0));
    a.shift = mgVector_c(1, 0, 0);
    b.vertex = as<gcVertex_w>(verticesOf(v1).at(0));
    // Either record may hold the curve's start.
    ASSERT_EQ(gc_stretchSideEdge(body(sheet), side, b, a), body(sheet));
    // The kept face: 100 less the area left of x(t) = 4 (1 - t)^2 + 4 x 2t (1 - t) + 3 t^2, y = 10 t.
    EXPECT_NEAR(amountOf(body(sheet)), 100.0 - 10.0 * (4.0 + 4.0 + 3.0) / 3.0, 1e-6);
    EXPECT_NE(edgeBetween(sheet, mgPoint_c(4, 0, 0), mgPoint_c(3, 10, 0)), nullptr);
    side->destroy();
    for (int t : {sheet, v0, v1}) deleteEntity(t);
}

}  // namespace
