// Wire bodies as the profile and path code asks about them: closedness, free ends and end
// derivatives, corners, lengths and points at fractions of the length, edge lookups, moves for an
// extrusion, copies under a kernel transform, sheets turned into wires, the projection range, and
// the wire joined into one B-spline (open, and closed from a given point); and what the members
// answer for tags that are no wire, with nothing left behind.
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcWire.h"
#include "geometry/gcCurve.h"
#include "geometry/gcKernelXformInternal.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcMessageIds.h"
#include "mathgeom/mgBBox.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/mgXformBuild.h"
#include "mathgeom/suDynArray.h"
#include "tests/support/bodyFixtures.h"
#include "tests/support/pointChecks.h"

#include <gtest/gtest.h>
#include <cmath>
#include <vector>

using namespace zep::fixtures;
using zep::checks::kPi;
using zep::checks::near;

namespace {

class WireTest : public KernelSessionTest {};

gcWire_w* wire(int tag) { return as<gcWire_w>(tag); }
gcWire_w* wire(gcBody_w* body) { return static_cast<gcWire_w*>(body); }

// A wire of the edges scribed in order; a chain that closes is made a wire again (the scribe
// closes it into a sheet).
gcWire_w* wireOf(std::vector<gcEdge_w*> edges) {
    for (gcEdge_w* e : edges)
        if (e == nullptr) return nullptr;
    gcBody_w* body = gcBody_w::makeEwire(static_cast<int>(edges.size()), edges.data(), nullptr, 1, nullptr, nullptr, 0);
    if (body == nullptr || !wire(body)->changeToWireFromSheet()) return nullptr;
    return wire(body);
}

// The rectangle [0, 10] x [0, 20] in z = 0, counter-clockwise from the origin.
gcWire_w* rectangle() {
    const mgPoint_c p[] = {mgPoint_c(0, 0, 0), mgPoint_c(10, 0, 0), mgPoint_c(10, 20, 0), mgPoint_c(0, 20, 0)};
    return wireOf({gcEdge_w::make(p[0], p[1]), gcEdge_w::make(p[1], p[2]), gcEdge_w::make(p[2], p[3]),
                   gcEdge_w::make(p[3], p[0])});
}

// An S of two quarter circles of radius 5 meeting tangentially at (0, 5, 0): from (5, 0, 0) about
// the origin, then about (0, 10, 0) the other way round to (-5, 10, 0).
gcWire_w* twoTangentArcs() {
    return wireOf({gcEdge_w::makeCirArc(mgPoint_c(0, 0, 0), mgPoint_c(5, 0, 0), mgPoint_c(0, 5, 0),
                                        mgUnitVector_c(0, 0, 1)),
                   gcEdge_w::makeCirArc(mgPoint_c(0, 10, 0), mgPoint_c(0, 5, 0), mgPoint_c(-5, 10, 0),
                                        mgUnitVector_c(0, 0, -1))});
}

double length(gcWire_w* w) {
    double total = -1.0;
    EXPECT_EQ(w->getLengthOfAllEdges(&total), 1);
    return total;
}

TEST_F(WireTest, ClosedRectangle) {
    gcWire_w* w = rectangle();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(bodyType(w->tag()), edsps::BODY_TYPE_WIRE);
    EXPECT_EQ(w->isClosed(), 1);
    gcEdge_w* e1 = reinterpret_cast<gcEdge_w*>(1);
    gcEdge_w* e2 = reinterpret_cast<gcEdge_w*>(1);
    int end1 = 0, end2 = 0;
    EXPECT_EQ(w->getTwoEnds(&e1, &end1, &e2, &end2), 0);
    EXPECT_EQ(e1, nullptr);
    EXPECT_EQ(e2, nullptr);
    mgPoint_c s(7, 7, 7), e(7, 7, 7);
    EXPECT_EQ(w->getEndData(&s, &e, nullptr, nullptr), 0);
    EXPECT_TRUE(near(s, mgPoint_c(7, 7, 7))) << "outputs unwritten";
    EXPECT_EQ(w->isTangent(nullptr), 0);
    suDynamicArray<mgPoint_c> corners;
    EXPECT_EQ(w->isTangent(&corners), 1);
    ASSERT_EQ(corners.getSize(), 4);
    const mgPoint_c expected[] = {mgPoint_c(10, 0, 0), mgPoint_c(10, 20, 0), mgPoint_c(0, 20, 0), mgPoint_c(0, 0, 0)};
    for (const mgPoint_c& p : expected) {
        bool found = false;
        for (int i = 0; i < 4; ++i) found = found || near(corners[i], p, 1e-9);
        EXPECT_TRUE(found) << p.x << ", " << p.y;
    }
    EXPECT_NEAR(length(w), 60.0, 1e-9);
    EXPECT_TRUE(near(w->getFirstPoint(), mgPoint_c(0, 0, 0), 1e-12));
    EXPECT_EQ(w->isPointOnVertex(mgPoint_c(10, 20, 0), 1e-6), 1);
    EXPECT_EQ(w->isPointOnVertex(mgPoint_c(10, 10, 0), 1e-6), 0);
    EXPECT_NE(w->getEdgeByIndex(3), nullptr);
    EXPECT_EQ(w->getEdgeByIndex(4), nullptr);
    EXPECT_EQ(w->getEdgeByIndex(-1), nullptr);
    EXPECT_EQ(w->isSelfIntersecting(), 0);
    w->destroy(0);
}

TEST_F(WireTest, OpenTangentArcs) {
    gcWire_w* w = twoTangentArcs();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->isClosed(), 0);
    gcEdge_w* e1 = nullptr;
    gcEdge_w* e2 = nullptr;
    int end1 = -1, end2 = -1;
    EXPECT_EQ(w->getTwoEnds(&e1, &end1, &e2, &end2), 2);
    EXPECT_NE(e1, e2);
    mgPoint_c free1, free2, unused;
    (end1 == 0 ? e1->getEndPts(&free1, &unused) : e1->getEndPts(&unused, &free1));
    (end2 == 0 ? e2->getEndPts(&free2, &unused) : e2->getEndPts(&unused, &free2));
    EXPECT_TRUE(near(free1, mgPoint_c(5, 0, 0), 1e-9) || near(free1, mgPoint_c(-5, 10, 0), 1e-9));
    EXPECT_FALSE(near(free1, free2, 1e-6));

    mgPoint_c s, e;
    mgVector_c ds, de;
    ASSERT_EQ(w->getEndData(&s, &e, &ds, &de), 2);
    EXPECT_TRUE(near(s, mgPoint_c(5, 0, 0), 1e-9));
    EXPECT_TRUE(near(e, mgPoint_c(-5, 10, 0), 1e-9));
    // The curves' own derivatives: both across the radius at the ends.
    EXPECT_NEAR(std::fabs(ds % mgVector_c(1, 0, 0)), 0.0, 1e-9);
    EXPECT_NEAR(std::fabs(de % mgVector_c(1, 0, 0)), 0.0, 1e-9);

    EXPECT_EQ(w->isTangent(nullptr), 1);
    suDynamicArray<mgPoint_c> corners;
    EXPECT_EQ(w->isTangent(&corners), 0);
    EXPECT_EQ(corners.getSize(), 0);
    EXPECT_NEAR(length(w), 5.0 * kPi, 1e-6);

    // Halfway along is the joint; a quarter along is the middle of the first arc.
    mgPoint_c p;
    ASSERT_EQ(w->getPointAtLength(0.5, &p, nullptr, nullptr), 1);
    EXPECT_TRUE(near(p, mgPoint_c(0, 5, 0), 1e-6));
    ASSERT_EQ(w->getPointAtLength(0.25, &p, nullptr, nullptr), 1);
    const double r = 5.0 / std::sqrt(2.0);
    EXPECT_TRUE(near(p, mgPoint_c(r, r, 0), 1e-6));
    ASSERT_EQ(w->getPointAtLength(0.75, &p, nullptr, nullptr), 1);
    EXPECT_TRUE(near(p, mgPoint_c(-r, 10 - r, 0), 1e-6));
    w->destroy(0);
}

// A loop hanging off a tail, walked from the tail: the walk is bounded, and the wire is neither
// closed nor has two ends to report data for (three edges meet at the loop's foot).
TEST_F(WireTest, LoopOnATailIsNotClosed) {
    const mgPoint_c foot(0, 0, 0), a(10, 0, 0), b(5, 5, 0);
    gcWire_w* w = wireOf({gcEdge_w::make(mgPoint_c(-5, 0, 0), foot), gcEdge_w::make(foot, a), gcEdge_w::make(a, b),
                          gcEdge_w::make(b, foot)});
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(edgesOf(w->tag()).size(), 4u);
    EXPECT_EQ(w->isClosed(), 0);
    mgPoint_c s, e;
    EXPECT_EQ(w->getEndData(&s, &e, nullptr, nullptr), 2) << "one edge, the tail, has a free end";
    EXPECT_TRUE(near(s, mgPoint_c(-5, 0, 0), 1e-9));
    EXPECT_TRUE(near(e, foot, 1e-9));
    gcEdge_w* e1 = nullptr;
    gcEdge_w* e2 = nullptr;
    EXPECT_EQ(w->getTwoEnds(&e1, nullptr, &e2, nullptr), 1);
    EXPECT_NE(e1, nullptr);
    EXPECT_EQ(e2, nullptr);
    w->destroy(0);
}

TEST_F(WireTest, RingEdge) {
    gcWire_w* w = wire(circleWire(5.0));
    EXPECT_EQ(w->isClosed(), 1);
    EXPECT_EQ(w->isTangent(nullptr), 1);
    suDynamicArray<mgPoint_c> corners;
    EXPECT_EQ(w->isTangent(&corners), 1);
    EXPECT_EQ(w->getTwoEnds(nullptr, nullptr, nullptr, nullptr), 0);
    const int live = edsps_live_entity_count();
    EXPECT_EQ(w->isPointOnVertex(mgPoint_c(0, 5.0 + 1e-7, 0), 1e-6), 1);
    EXPECT_EQ(w->isPointOnVertex(mgPoint_c(0, 5.1, 0), 1e-6), 0);
    EXPECT_EQ(edsps_live_entity_count(), live) << "the measured copy is gone";
    EXPECT_NEAR(length(w), 10.0 * kPi, 1e-6);
    w->destroy(0);
}

// Points at fractions of the length: on one line, and on two lines whose second runs back
// towards the joint, so it is measured from its end.
TEST_F(WireTest, PointAtLength) {
    gcWire_w* line = wire(lineWire(10.0));
    struct Case {
        double fraction;
        int result;
        double x;
    } single[] = {{0.5, 1, 5.0}, {0.25, 1, 2.5}, {0.0, 1, 0.0}, {1.0, 1, 10.0}};
    for (const Case& c : single) {
        mgPoint_c p;
        ASSERT_EQ(line->getPointAtLength(c.fraction, &p, nullptr, nullptr), c.result) << c.fraction;
        EXPECT_TRUE(near(p, mgPoint_c(c.x, 0, 0), 1e-9)) << c.fraction;
    }
    EXPECT_EQ(line->isPointOnVertex(mgPoint_c(0, 0, 0), 1e-6), 1);
    EXPECT_EQ(line->isPointOnVertex(mgPoint_c(10, 0, 0), 1e-6), 1);
    EXPECT_EQ(line->isPointOnVertex(mgPoint_c(5, 0, 0), 1e-6), 0);

    gcWire_w* bent = wireOf({gcEdge_w::make(mgPoint_c(0, 0, 0), mgPoint_c(10, 0, 0)),
                             gcEdge_w::make(mgPoint_c(10, 10, 0), mgPoint_c(10, 0, 0))});
    ASSERT_NE(bent, nullptr);
    Case chain[] = {{0.5, 1, 10.0}, {0.25, 1, 5.0}};
    for (const Case& c : chain) {
        mgPoint_c p;
        ASSERT_EQ(bent->getPointAtLength(c.fraction, &p, nullptr, nullptr), c.result) << c.fraction;
        EXPECT_TRUE(near(p, mgPoint_c(c.x, 0, 0), 1e-9)) << c.fraction;
    }
    mgPoint_c p(1, 2, 3);
    ASSERT_EQ(bent->getPointAtLength(0.75, &p, nullptr, nullptr), 1);
    EXPECT_TRUE(near(p, mgPoint_c(10, 5, 0), 1e-9));
    ASSERT_EQ(bent->getPointAtLength(1.0, &p, nullptr, nullptr), 1);
    EXPECT_TRUE(near(p, mgPoint_c(10, 10, 0), 1e-9));
    p = mgPoint_c(1, 2, 3);
    EXPECT_EQ(bent->getPointAtLength(1.5, &p, nullptr, nullptr), 0);
    EXPECT_TRUE(near(p, mgPoint_c(1, 2, 3))) << "unwritten beyond the end";
    line->destroy(0);
    bent->destroy(0);
}

TEST_F(WireTest, EdgeById) {
    gcWire_w* w = rectangle();
    ASSERT_NE(w, nullptr);
    w->getEdgeByIndex(1)->assignId(77);
    w->getEdgeByIndex(3)->assignId(77);
    w->getEdgeByIndex(2)->assignId(5);
    int index = -1;
    EXPECT_EQ(w->getEdgeById(77, &index), w->getEdgeByIndex(3));
    EXPECT_EQ(index, 3);
    EXPECT_EQ(w->getEdgeById(5, nullptr), w->getEdgeByIndex(2));
    index = -1;
    EXPECT_EQ(w->getEdgeById(6, &index), nullptr);
    EXPECT_EQ(index, -1);
    w->destroy(0);
}

// Forward only, a box behind the wire is refused; otherwise the wire moves back to the box and
// the extent covers the box with 1e-5 to spare at each end.
TEST_F(WireTest, AdjustForExtrude) {
    gcWire_w* w = wire(lineWire(10.0));  // at z = 0
    const mgBBox_c behind(mgPoint_c(-1, -1, -30), mgPoint_c(11, 1, -10));
    const mgUnitVector_c up(0, 0, 1);
    mgVector_c extent(9, 9, 9);
    EXPECT_EQ(w->adjustWireForExtrude(behind, up, 1, &extent), 0);
    EXPECT_TRUE(near(extent, mgVector_c(9, 9, 9)));
    EXPECT_NEAR(boxOf(w->tag()).lo[2], 0.0, 1e-12);
    ASSERT_EQ(w->adjustWireForExtrude(behind, up, 0, &extent), 1);
    EXPECT_NEAR(boxOf(w->tag()).lo[2], -30.0 - 1e-5, 1e-9);
    EXPECT_TRUE(near(extent, mgVector_c(0, 0, 20.0 + 2e-5), 1e-9));
    const mgBBox_c ahead(mgPoint_c(-1, -1, 0), mgPoint_c(11, 1, 50));
    ASSERT_EQ(w->adjustWireForExtrude(ahead, up, 1, &extent), 1);
    EXPECT_TRUE(near(extent, mgVector_c(0, 0, 80.0 + 1e-5 + 1e-5), 1e-6));
    w->destroy(0);
}

TEST_F(WireTest, CopyUnderKernelTransform) {
    gcWire_w* w = rectangle();
    ASSERT_NE(w, nullptr);
    int xform = 0;
    const mgXform_c shift = mg_TranslateXform(mgVector_c(0, 0, 7));
    ASSERT_EQ(gc_makeKernelXform(&shift, &xform), 1);
    mgPoint_c mapped;
    gcWire_w* moved = w->getWireFromXform(xform, mgPoint_c(1, 2, 3), &mapped);
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved, w);
    EXPECT_TRUE(near(mapped, mgPoint_c(1, 2, 10), 1e-12));
    EXPECT_NEAR(boxOf(moved->tag()).lo[2], 7.0, 1e-12);
    EXPECT_NEAR(boxOf(w->tag()).lo[2], 0.0, 1e-12);
    EXPECT_EQ(moved->isClosed(), 1);
    moved->destroy(0);
    // A tag that is no transformation is refused rather than read as the identity.
    const int live = edsps_live_entity_count();
    mapped = mgPoint_c(4, 4, 4);
    EXPECT_EQ(w->getWireFromXform(w->tag(), mgPoint_c(1, 2, 3), &mapped), nullptr);
    EXPECT_EQ(w->getWireFromXform(0, mgPoint_c(1, 2, 3), &mapped), nullptr);
    EXPECT_TRUE(near(mapped, mgPoint_c(4, 4, 4)));
    EXPECT_EQ(edsps_live_entity_count(), live);
    deleteEntity(xform);
    w->destroy(0);
}

TEST_F(WireTest, SheetToWire) {
    gcWire_w* square = wire(planarSheet(10.0));
    ASSERT_EQ(square->changeToWireFromSheet(), 1);
    EXPECT_EQ(bodyType(square->tag()), edsps::BODY_TYPE_WIRE);
    EXPECT_EQ(edgesOf(square->tag()).size(), 4u);
    EXPECT_EQ(square->isClosed(), 1);
    EXPECT_EQ(square->changeToWireFromSheet(), 1) << "already a wire";
    const int solid = block();
    EXPECT_EQ(wire(solid)->changeToWireFromSheet(), 0);
    EXPECT_EQ(bodyType(solid), edsps::BODY_TYPE_SOLID);
    const int bracket = lBracketSheet();
    EXPECT_EQ(wire(bracket)->changeToWireFromSheet(), 0) << "two faces";
    EXPECT_EQ(wire(bracket)->isSelfIntersectingWS(), 0);
    EXPECT_EQ(square->isSelfIntersectingWS(), 0);
    EXPECT_EQ(facesOf(bracket).size(), 2u);
    square->destroy(0);
}

// Faces ahead of the wire along the direction: 0 with the far end ahead; behind it: 1. Faces
// that make no sheet give the status.
TEST_F(WireTest, ProjectionDistance) {
    gcWire_w* w = wire(lineWire(10.0));
    const int solid = block(10.0, 10.0, 10.0, 5.0, 0.0, 20.0);  // z from 15 to 25
    gcEntityList_c top;
    top.add(as<gcFace_w>(flatFaceAt(solid, 2, 25.0)));
    const int live = edsps_live_entity_count();
    mgUnitVector_c up(0, 0, 1), down(0, 0, -1);
    double lo = 0.0, hi = 0.0;
    utStatus_c status;
    EXPECT_EQ(w->findProjDistance(top, up, &lo, &hi, &status), 0);
    EXPECT_NEAR(hi, 25.0 + 1e-6, 1e-9);
    EXPECT_EQ(w->findProjDistance(top, down, &lo, &hi, &status), 1);
    EXPECT_NEAR(lo, -25.0 - 1e-6, 1e-9);
    EXPECT_EQ(status.getMessageId(), 0);
    EXPECT_EQ(edsps_live_entity_count(), live) << "the sheet serves the query only";
    gcEntityList_c none;
    EXPECT_EQ(w->findProjDistance(none, up, &lo, &hi, &status), 0);
    EXPECT_EQ(status.getMessageId(), gcMsgWireProjectionFaces);
    w->destroy(0);
}

TEST_F(WireTest, OpenBspline) {
    gcWire_w* w = twoTangentArcs();
    ASSERT_NE(w, nullptr);
    // The edges' curves get their tags on first use; what the join makes besides must go.
    w->makeBsplineCurve(0.01, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr)->destroy();
    const int live = edsps_live_entity_count();
    gcCurve_w* c = w->makeBsplineCurve(0.01, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->identity(), gcCurve_w::splineCurveType());
    double params[2] = {-1, -1};
    c->getEndParams(params, nullptr);
    EXPECT_NEAR(params[0], 0.0, 1e-12);
    EXPECT_NEAR(params[1], 1.0, 1e-12);
    mgPoint_c s, e;
    c->getEndPts(&s, &e);
    EXPECT_TRUE(near(s, mgPoint_c(5, 0, 0), 1e-6));
    EXPECT_TRUE(near(e, mgPoint_c(-5, 10, 0), 1e-6));
    EXPECT_NEAR(c->getLength(nullptr), 5.0 * kPi, 1e-4);
    c->destroy();
    EXPECT_EQ(edsps_live_entity_count(), live);
    gcWire_w* empty = wire(minimumBody());
    EXPECT_EQ(empty->makeBsplineCurve(0.01, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr), nullptr);
    w->destroy(0);
}

// Closed B-splines of the rectangle: from its own start, from another corner and from a point
// inside an edge; each starts and ends there and keeps the rectangle's length. An open wire
// gives none.
TEST_F(WireTest, ClosedBsplineFromPoint) {
    const mgPoint_c starts[] = {mgPoint_c(0, 0, 0), mgPoint_c(10, 20, 0), mgPoint_c(10, 5, 0)};
    for (const mgPoint_c& at : starts) {
        SCOPED_TRACE(testing::Message() << at.x << ", " << at.y);
        gcWire_w* w = rectangle();
        ASSERT_NE(w, nullptr);
        gcCurve_w* c = w->makeClosedBsplineCurve(at, 0.01, 0, 0, 0, 0, 0);
        ASSERT_NE(c, nullptr);
        mgPoint_c s, e;
        c->getEndPts(&s, &e);
        EXPECT_TRUE(near(s, at, 1e-6));
        EXPECT_TRUE(near(e, at, 1e-6));
        EXPECT_NEAR(c->getLength(nullptr), 60.0, 1e-3);
        c->destroy();
        w->destroy(0);
    }
    gcWire_w* arcs = twoTangentArcs();
    EXPECT_EQ(arcs->makeClosedBsplineCurve(mgPoint_c(5, 0, 0), 0.01, 0, 0, 0, 0, 0), nullptr);
    gcWire_w* ring = wire(circleWire(5.0));
    gcCurve_w* c = ring->makeClosedBsplineCurve(mgPoint_c(0, -5, 0), 0.01, 0, 0, 0, 0, 0);
    ASSERT_NE(c, nullptr);
    mgPoint_c s, e;
    c->getEndPts(&s, &e);
    EXPECT_TRUE(near(s, mgPoint_c(0, -5, 0), 1e-6));
    EXPECT_NEAR(c->getLength(nullptr), 10.0 * kPi, 1e-3);
    c->destroy();
    arcs->destroy(0);
    ring->destroy(0);
}

// The null tag, a dead wire and a face seen as a wire: every member answers its failure.
TEST_F(WireTest, TagsThatAreNoWire) {
    const int solid = block();
    const int dead = lineWire();
    deleteEntity(dead);
    const int live = edsps_live_entity_count();
    gcWire_w* bad[] = {nullptr, wire(dead), reinterpret_cast<gcWire_w*>(as<gcFace_w>(facesOf(solid)[0]))};
    for (gcWire_w* w : bad) {
        SCOPED_TRACE(w == nullptr ? 0 : w->tag());
        EXPECT_EQ(w->isClosed(), 0);
        EXPECT_EQ(w->getTwoEnds(nullptr, nullptr, nullptr, nullptr), 0);
        mgPoint_c s, e;
        EXPECT_EQ(w->getEndData(&s, &e, nullptr, nullptr), 0);
        EXPECT_EQ(w->isTangent(nullptr), 0);
        mgPoint_c p;
        EXPECT_EQ(w->getPointAtLength(0.5, &p, nullptr, nullptr), 0);
        double total = -1.0;
        EXPECT_EQ(w->getLengthOfAllEdges(&total), 1);
        EXPECT_EQ(total, 0.0);
        EXPECT_TRUE(near(w->getFirstPoint(), mgPoint_c(0, 0, 0)));
        EXPECT_EQ(w->getEdgeByIndex(0), nullptr);
        EXPECT_EQ(w->getEdgeById(1, nullptr), nullptr);
        EXPECT_EQ(w->isPointOnVertex(mgPoint_c(0, 0, 0), 1e-6), 0);
        EXPECT_EQ(w->changeToWireFromSheet(), 0);
        EXPECT_EQ(w->makeBsplineCurve(0.01, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr), nullptr);
        EXPECT_EQ(w->makeClosedBsplineCurve(mgPoint_c(0, 0, 0), 1e-6, 0, 0, 0, 0, 0), nullptr);
        EXPECT_EQ(w->getWireFromXform(0, mgPoint_c(), nullptr), nullptr);
        mgVector_c extent;
        EXPECT_EQ(w->adjustWireForExtrude(mgBBox_c(mgPoint_c(0, 0, 0), mgPoint_c(1, 1, 1)), mgUnitVector_c(0, 0, 1),
                                          0, &extent),
                  0);
    }
    EXPECT_EQ(facesOf(solid).size(), 6u);
    EXPECT_EQ(edsps_live_entity_count(), live);
}

}  // namespace
