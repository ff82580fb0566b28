// Planar-wire offsets and the frame and vector sweeps of profiles and wires: what they measure
// (offset lengths, swept volumes and areas), the edge map of the offset, where a centred sweep
// lands, and the refusals of bodies that cannot be swept or offset, with nothing left behind.
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcWire.h"
#include "kernel/gcEntityList.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/mgXformBuild.h"
#include "tests/support/bodyFixtures.h"

#include <gtest/gtest.h>
#include <cmath>
#include <vector>

using namespace zep::fixtures;

namespace {

class WireOffsetSweepTest : public KernelSessionTest {};

// A closed wire (no face) round the rectangle [0, w] x [0, h] in z = 0, counter-clockwise from
// the origin: the closed chain of edges makes a sheet, whose face is pierced out.
gcBody_w* rectangleWire(double w, double h) {
    const mgPoint_c p[] = {mgPoint_c(0, 0, 0), mgPoint_c(w, 0, 0), mgPoint_c(w, h, 0), mgPoint_c(0, h, 0)};
    gcEdge_w* edges[4];
    for (int i = 0; i < 4; ++i) edges[i] = gcEdge_w::make(p[i], p[(i + 1) % 4]);
    gcBody_w* body = gcBody_w::makeEwire(4, edges, nullptr, 1, nullptr, nullptr, 0);
    if (body == nullptr || !static_cast<gcWire_w*>(body)->changeToWireFromSheet()) return nullptr;
    return body;
}

double lengthOfEdges(gcBody_w* body) {
    double total = 0.0;
    for (int e : edgesOf(body->tag())) {
        double l = 0.0;
        EXPECT_EQ(as<gcEdge_w>(e)->getLength(&l, -1.0, nullptr), 1);
        total += l;
    }
    return total;
}

bool allOnPlaneZ0(gcBody_w* body) {
    for (int e : edgesOf(body->tag())) {
        Box b = boxOf(e);
        if (std::abs(b.lo[2]) > 1e-7 || std::abs(b.hi[2]) > 1e-7) return false;
    }
    return true;
}

// A rectangle offset by d becomes the rectangle grown by d on every side (sharp corners), so
// its length changes by 8d; the sheet's sides move outwards for d > 0, the wire's to the side
// the kernel gives its thin sheet, so for the wire only the size of the change is fixed.
TEST_F(WireOffsetSweepTest, OffsetRectangleLength) {
    const int live = edsps_live_entity_count();
    {
        gcBody_w* sheet = body(planarSheet(10.0));  // 40 round
        int zero = 7, n = 0, notWire = 7;
        gcBody_w* grown = gcBody_w::offsetPlanarWire(sheet, 1.0, zero, &n, nullptr, &notWire, nullptr);
        ASSERT_NE(grown, nullptr);
        EXPECT_EQ(zero, 0);
        EXPECT_EQ(n, 4);
        EXPECT_EQ(notWire, 1);
        // The closed chain of offset edges is rebuilt into a body that closes into a sheet.
        EXPECT_EQ(bodyType(grown->tag()), edsps::BODY_TYPE_SHEET);
        EXPECT_EQ(edgesOf(grown->tag()).size(), 4u);
        EXPECT_NEAR(lengthOfEdges(grown), 48.0, 1e-6);
        EXPECT_TRUE(allOnPlaneZ0(grown));
        Box b = boxOf(grown->tag());
        EXPECT_NEAR(b.lo[0], -6.0, 1e-6);
        EXPECT_NEAR(b.hi[1], 6.0, 1e-6);
        grown->destroy(0);
        sheet->destroy(0);
    }
    {
        gcBody_w* wire = rectangleWire(10.0, 20.0);  // 60 round
        ASSERT_NE(wire, nullptr);
        int zero = 7, n = 0, notWire = 7;
        gcBody_w* moved = gcBody_w::offsetPlanarWire(wire, 2.0, zero, &n, nullptr, &notWire, nullptr);
        ASSERT_NE(moved, nullptr);
        EXPECT_EQ(notWire, 0);
        EXPECT_EQ(n, 4);
        EXPECT_NEAR(std::abs(lengthOfEdges(moved) - 60.0), 16.0, 1e-6);
        EXPECT_TRUE(allOnPlaneZ0(moved));
        // The other way round gives the other rectangle.
        gcBody_w* other = gcBody_w::offsetPlanarWire(wire, -2.0, zero, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(other, nullptr);
        EXPECT_NEAR(lengthOfEdges(moved) + lengthOfEdges(other), 120.0, 1e-6);
        moved->destroy(0);
        other->destroy(0);
        wire->destroy(0);
    }
    EXPECT_EQ(edsps_live_entity_count(), live);
}

// With an edge map the offset body itself comes back: entry k is the offset of edge k and lies
// in that body, the upper half holds the given edges in order.
TEST_F(WireOffsetSweepTest, OffsetEdgeMap) {
    gcBody_w* sheet = body(planarSheet(10.0));
    const std::vector<int> given = edgesOf(sheet->tag());
    ASSERT_EQ(given.size(), 4u);
    gcEdge_w* map[8] = {};
    int zero = 1, n = 0, survivors = 0;
    gcBody_w* offset = gcBody_w::offsetPlanarWire(sheet, 0.5, zero, &n, map, nullptr, &survivors);
    ASSERT_NE(offset, nullptr);
    EXPECT_EQ(survivors, 4);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(map[4 + k], as<gcEdge_w>(given[k]));
        ASSERT_NE(map[k], nullptr);
        EXPECT_EQ(map[k]->getBody(), offset);
        double l = 0.0;
        ASSERT_EQ(map[k]->getLength(&l, -1.0, nullptr), 1);
        EXPECT_NEAR(l, 11.0, 1e-6);
        // Parallel to its given edge, half a unit further out.
        mgPoint_c gs, ge, os, oe;
        as<gcEdge_w>(given[k])->getEndPts(&gs, &ge);
        map[k]->getEndPts(&os, &oe);
        mgVector_c gd = ge - gs, od = oe - os;
        EXPECT_NEAR(std::abs(gd % od) / (gd.len() * od.len()), 1.0, 1e-9);
    }
    offset->destroy(0);
    sheet->destroy(0);
}

TEST_F(WireOffsetSweepTest, OffsetRefusals) {
    const int live = edsps_live_entity_count();
    const int solid = block();
    const int minimum = minimumBody();
    const int dead = lineWire();
    deleteEntity(dead);
    const int edge = edgesOf(solid)[0];
    struct Case {
        const char* what;
        gcBody_w* body;
        double distance;
    } cases[] = {
        {"a solid", body(solid), 1.0},
        {"a minimum body", body(minimum), 1.0},
        {"a dead tag", body(dead), 1.0},
        {"the zero tag", nullptr, 1.0},
        {"an edge", reinterpret_cast<gcBody_w*>(as<gcEdge_w>(edge)), 1.0},
        {"an inward offset past the middle", body(0), -6.0},
        {"a distance that is not a number", body(0), std::nan("")},
    };
    gcBody_w* square = body(planarSheet(10.0));
    cases[5].body = square;
    cases[6].body = square;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int zero = 3;
        gcEdge_w* map[24] = {};
        EXPECT_EQ(gcBody_w::offsetPlanarWire(c.body, c.distance, zero, nullptr, nullptr, nullptr, nullptr), nullptr);
        EXPECT_EQ(gcBody_w::offsetPlanarWire(c.body, c.distance, zero, nullptr, map, nullptr, nullptr), nullptr);
        EXPECT_EQ(zero, 0);
        EXPECT_EQ(bodyType(square->tag()), edsps::BODY_TYPE_SHEET);
        EXPECT_EQ(liveBodiesSince(0).size(), 3u) << "nothing but the square, the block and the minimum body";
    }
    square->destroy(0);
    deleteEntity(solid);
    deleteEntity(minimum);
    EXPECT_EQ(edsps_live_entity_count(), live);
}

// A block profile and a sheet swept along a vector: the solid's volume is the area times the
// height reached, the sheet's area the wire's length times it; the frame turns the sweep.
TEST_F(WireOffsetSweepTest, SweepsMeasureAreaTimesDistance) {
    const int live = edsps_live_entity_count();
    gcBody_w* square = body(planarSheet(10.0));
    {
        gcEntityList_c lateral, ends;
        const mgXform_c tilted = mg_RotateXform(0.3, mgVector_c(1, 0, 0));
        gcBody_w* prism = gcBody_w::makeSweep(square, 5.0, &tilted, &lateral, &ends);
        ASSERT_NE(prism, nullptr);
        // A tilt of 0.3 rad leaves a height of 5 cos 0.3 over the square.
        EXPECT_NEAR(volumeOf(prism), 100.0 * 5.0 * std::cos(0.3), 1e-6);
        EXPECT_EQ(lateral.count(), 4);
        EXPECT_EQ(ends.count(), 2);
        Box b = boxOf(prism->tag());
        EXPECT_NEAR(b.hi[2], 5.0 * std::cos(0.3), 1e-6);
        prism->destroy(0);
        gcBody_w* straight = gcBody_w::makeSweep(square, 3.0, nullptr, nullptr, nullptr);
        ASSERT_NE(straight, nullptr);
        EXPECT_NEAR(volumeOf(straight), 300.0, 1e-6);
        straight->destroy(0);
    }
    {
        gcBody_w* wire = rectangleWire(10.0, 20.0);
        gcEntityList_c lateral;
        mgVector_c v(0.0, 3.0, 4.0);  // 4 up over the plane of the wire
        gcBody_w* sheet = gcBody_w::makeVecSweep(wire, &v, &lateral);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(bodyType(sheet->tag()), edsps::BODY_TYPE_SHEET);
        EXPECT_EQ(lateral.count(), 4);
        // Each wall is the parallelogram of its edge and the vector: the walls along x are
        // 10 x |v| = 10 x 5, those along y keep 20 x 4 (the height across them).
        EXPECT_NEAR(amountOf(sheet), 2 * 10.0 * 5.0 + 2 * 20.0 * 4.0, 1e-6);
        sheet->destroy(0);
        wire->destroy(0);
    }
    square->destroy(0);
    EXPECT_EQ(edsps_live_entity_count(), live);
}

// Centred, a sweep of 10 along z runs from z = -5 to z = 5 about where the wire was, and the
// wire stays moved down by 5; without the flag it starts at the wire.
TEST_F(WireOffsetSweepTest, SheetSweepCentred) {
    gcBody_w* wire = body(lineWire(10.0));
    gcEntityList_c lateral;
    gcBody_w* centred = gcBody_w::makeSheetSweep(wire, 10.0, nullptr, &lateral, 1);
    ASSERT_NE(centred, nullptr);
    Box b = boxOf(centred->tag());
    EXPECT_NEAR(b.lo[2], -5.0, 1e-9);
    EXPECT_NEAR(b.hi[2], 5.0, 1e-9);
    EXPECT_NEAR(amountOf(centred), 100.0, 1e-6);
    EXPECT_EQ(lateral.count(), 1);
    EXPECT_NEAR(boxOf(wire->tag()).lo[2], -5.0, 1e-9);
    const mgXform_c frame = mg_TranslateXform(mgVector_c(0, 0, 100)) * mg_RotateXform(M_PI / 2, mgVector_c(1, 0, 0));
    gcBody_w* plain = gcBody_w::makeSheetSweep(wire, 4.0, &frame, nullptr, 0);
    ASSERT_NE(plain, nullptr);
    b = boxOf(plain->tag());
    // The frame's z axis, turned about x, points along -y; the frame's place does not count.
    EXPECT_NEAR(b.lo[1], -4.0, 1e-9);
    EXPECT_NEAR(b.hi[1], 0.0, 1e-9);
    EXPECT_NEAR(b.lo[2], -5.0, 1e-9);
    plain->destroy(0);
    centred->destroy(0);
    wire->destroy(0);
}

TEST_F(WireOffsetSweepTest, SweepRefusals) {
    const int solid = block();
    const int dead = lineWire();
    deleteEntity(dead);
    const int face = facesOf(solid)[0];
    const int live = edsps_live_entity_count();
    mgVector_c up(0, 0, 1), none(0, 0, 0);
    gcBody_w* wrong[] = {nullptr, body(dead), reinterpret_cast<gcBody_w*>(as<gcFace_w>(face)), body(solid)};
    const Box solidBox = boxOf(solid);
    for (gcBody_w* w : wrong) {
        gcEntityList_c lateral, ends;
        EXPECT_EQ(gcBody_w::makeSweep(w, 1.0, nullptr, &lateral, &ends), nullptr);
        EXPECT_EQ(gcBody_w::makeSheetSweep(w, 1.0, nullptr, &lateral, 1), nullptr);
        EXPECT_EQ(gcBody_w::makeVecSweep(w, &up, &lateral), nullptr);
        EXPECT_EQ(lateral.count() + ends.count(), 0);
    }
    EXPECT_NEAR(boxOf(solid).lo[2], solidBox.lo[2], 1e-12) << "a failed centred sweep moves nothing";
    gcBody_w* wire = body(lineWire());
    const int withWire = edsps_live_entity_count();
    EXPECT_EQ(gcBody_w::makeVecSweep(wire, &none, nullptr), nullptr);
    EXPECT_EQ(gcBody_w::makeSheetSweep(wire, 0.0, nullptr, nullptr, 1), nullptr);
    EXPECT_EQ(gcBody_w::makeVecSweep(wire, nullptr, nullptr), nullptr);
    EXPECT_EQ(gcBody_w::makeSweep(wire, 1.0, nullptr, nullptr, nullptr), nullptr) << "a wire is no profile";
    EXPECT_EQ(edsps_live_entity_count(), withWire);
    wire->destroy(0);
    EXPECT_EQ(edsps_live_entity_count(), live);
}

}  // namespace

