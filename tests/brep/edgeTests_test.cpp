// Edge tests, tangent chains, splits, intersections and matching on real edges: line and
// circle edges, block edges, the inner edge of an L-block and the tangent chain of a slot.
#include "tests/support/bodyFixtures.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcVertex.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcNumberList.h"
#include "mathgeom/mgPlane.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/suDynArray.h"
#include "zepmfcu/suContainers.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

using namespace zep::fixtures;

namespace {

class EdgeTestsTest : public KernelSessionTest {};

gcEdge_w* line(double x0, double y0, double z0, double x1, double y1, double z1) {
    return gcEdge_w::make(mgPoint_c(x0, y0, z0), mgPoint_c(x1, y1, z1));
}

// The edge of the body whose mid point is at p; null when none.
gcEdge_w* edgeAt(int body, const mgPoint_c& p) {
    for (int e : edgesOf(body)) {
        mgPoint_c mid;
        if (as<gcEdge_w>(e)->getMidData(&mid, nullptr, nullptr) && mid.isSame(p, 1e-6)) return as<gcEdge_w>(e);
    }
    return nullptr;
}

// A slot: a block x in [-5, 5], y in [-10, 10], z in [0, 10] with a half-round end of radius 5
// about (0, 10): its top outline is line, arc, line, line, tangent at the arc's ends.
int slot() {
    int body = boxFromTo(-5.0, -10.0, 0.0, 5.0, 10.0, 10.0);
    int round = cylinder(5.0, 10.0, 0.0, 10.0, 0.0);
    if (body == 0 || round == 0 || !unite(body, round)) return 0;
    as<gcBody_w>(body)->eraseSeams();  // one top face, without the round's inner half circle
    return body;
}

TEST_F(EdgeTestsTest, PlaneTestsOfALineSegment) {
    gcEdge_w* e = line(0, 0, 0, 10, 0, 0);
    ASSERT_NE(e, nullptr);
    struct Case {
        mgPlane_c plane;
        int parallel;
        double distance;
        int on;
    } cases[] = {
        {mgPlane_c(mgPoint_c(0, 0, -5), mgUnitVector_c(0, 0, 1)), 1, 5.0, 0},   // 5 above, on the normal's side
        {mgPlane_c(mgPoint_c(0, 0, 5), mgUnitVector_c(0, 0, 1)), 1, -5.0, 0},
        {mgPlane_c(mgPoint_c(3, 0, 0), mgUnitVector_c(0, 1, 0)), 1, 0.0, 1},    // lies in the plane
        {mgPlane_c(mgPoint_c(0, 0, 0), mgUnitVector_c(1, 0, 1)), 0, 0.0, 0},    // slanted plane
    };
    for (const Case& c : cases) {
        double d = 99.0;
        EXPECT_EQ(e->isParallelToPlane(c.plane, &d), c.parallel);
        if (c.parallel) {
            EXPECT_NEAR(d, c.distance, 1e-9);
        }
        EXPECT_EQ(e->isOnPlane(c.plane), c.on);
    }
    const mgUnitVector_c x(1, 0, 0), y(0, 1, 0);
    EXPECT_TRUE(e->getExtremePoint(&x, nullptr, nullptr).isSame(mgPoint_c(10, 0, 0), 1e-9));
    EXPECT_TRUE(e->getExtremePoint(&y, &x, nullptr).isSame(mgPoint_c(10, 0, 0), 1e-9));  // tie broken by x
}

TEST_F(EdgeTestsTest, PointOnEdgeUsesTheGrownBoxThenTheLargerTolerance) {
    gcEdge_w* e = line(0, 0, 0, 10, 0, 0);
    ASSERT_NE(e, nullptr);
    struct Case {
        mgPoint_c p;
        double tol;
        int expected;
    } cases[] = {
        {mgPoint_c(0, 0, 0), 0.0, 1},        // an end point
        {mgPoint_c(4, 0, 0), 1e-9, 1},
        {mgPoint_c(4, 5e-9, 0), 1e-9, 1},    // within the edge's own 1e-8, above the given 1e-9
        {mgPoint_c(4, 5e-8, 0), 1e-9, 0},    // outside the box grown by the tolerance
        {mgPoint_c(4, 5e-8, 0), 1e-7, 1},
        {mgPoint_c(4, 1e-3, 0), 1e-2, 1},
        {mgPoint_c(12, 0, 0), 1.0, 0},       // outside the grown box
        {mgPoint_c(4, 0.5, 0), 0.1, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(e->isPointOn(c.p, c.tol), c.expected) << c.p.x << "," << c.p.y;
}

TEST_F(EdgeTestsTest, ShapeAndNeighbourQueries) {
    gcEdge_w* straight = line(0, 0, 0, 10, 0, 0);
    gcEdge_w* ring = gcEdge_w::makeCircle(mgPoint_c(1, 2, 3), mgUnitVector_c(0, 0, 1), 5.0);
    gcEdge_w* half = gcEdge_w::makeCirArc(mgPoint_c(0, 0, 0), mgPoint_c(5, 0, 0), mgPoint_c(-5, 0, 0),
                                          mgUnitVector_c(0, 0, 1));
    ASSERT_TRUE(straight && ring && half);
    EXPECT_EQ(straight->isLinear(), 1);
    EXPECT_EQ(straight->isEdgeEffectivelyLinear(), 1);
    EXPECT_EQ(ring->isLinear(), 0);
    EXPECT_EQ(ring->isEdgeEffectivelyLinear(), 0);
    EXPECT_EQ(ring->isCircle(), 1);
    EXPECT_EQ(half->isCircle(), 0);
    EXPECT_EQ(straight->isCircle(), 0);
    double r = 0.0;
    mgPoint_c centre;
    mgUnitVector_c axis;
    ASSERT_EQ(ring->getCircleData(&r, &centre, &axis), 1);
    EXPECT_NEAR(r, 5.0, 1e-12);
    EXPECT_TRUE(centre.isSame(mgPoint_c(1, 2, 3), 1e-12));
    gcEdge_w* oval = gcEdge_w::makeEllipticalArc(mgPoint_c(0, 0, 0), mgPoint_c(6, 0, 0), mgPoint_c(6, 0, 0),
                                                 mgUnitVector_c(1, 0, 0), mgUnitVector_c(0, 1, 0),
                                                 mgUnitVector_c(0, 0, 1), 6.0, 3.0);
    ASSERT_NE(oval, nullptr);
    mgUnitVector_c major, minor;
    double big = 0.0, small = 0.0;
    ASSERT_EQ(oval->getEllipseData(&centre, &major, &minor, &big, &small), 1);
    EXPECT_NEAR(big, 6.0, 1e-12);
    EXPECT_NEAR(small, 3.0, 1e-12);
    EXPECT_NEAR(std::fabs(major.x()), 1.0, 1e-12);
    EXPECT_NEAR((major * minor) % mgVector_c(0, 0, 1), 1.0, 1e-12);  // major x minor is the normal
    EXPECT_EQ(straight->getEllipseData(&centre, &major, &minor, &big, &small), 0);
    // A wire's line has two free ends; the first is its start.
    EXPECT_EQ(straight->getFreeEndVertex(), straight->startVertex());
    EXPECT_EQ(straight->findMinRadius(&r, &centre, nullptr, nullptr), 0);
    int fault = -1;
    double t = 0.0;
    ASSERT_EQ(half->findMinRadius(&r, &centre, &t, &fault), 1);
    EXPECT_EQ(fault, 0);
    EXPECT_NEAR(r, 5.0, 1e-9);
    EXPECT_NEAR(centre.x * centre.x + centre.y * centre.y, 25.0, 1e-7);

    int body = block(10.0, 20.0, 30.0);
    ASSERT_NE(body, 0);
    gcEdge_w* top = edgeAt(body, mgPoint_c(5, 0, 15));  // between the top and the side x = 5
    ASSERT_NE(top, nullptr);
    gcFace_w* topFace = as<gcFace_w>(flatFaceAt(body, 2, 15.0));
    gcFace_w* bottom = as<gcFace_w>(flatFaceAt(body, 2, -15.0));
    EXPECT_EQ(top->isNextToFace(topFace), 1);
    EXPECT_EQ(top->isNextToFace(bottom), 0);
    EXPECT_EQ(top->isNextToSurface(topFace->getSurface()), 1);
    EXPECT_EQ(top->isNextToSurface(bottom->getSurface()), 0);
    EXPECT_EQ(top->getFreeEndVertex(), nullptr);
    EXPECT_EQ(top->isSmooth(100.0), 0);
    EXPECT_EQ(top->check(), 0);
    // The long side of the top face has the opposite side across it; an arc has none.
    gcEdge_w* longSide = edgeAt(body, mgPoint_c(5, 0, 15));
    EXPECT_EQ(longSide->findParallelEdgeAcrossFace(topFace), edgeAt(body, mgPoint_c(-5, 0, 15)));
    EXPECT_EQ(half->findParallelEdgeAcrossFace(topFace), nullptr);
}

TEST_F(EdgeTestsTest, ConvexConcaveAndSmoothEdges) {
    int box = block(10.0, 20.0, 30.0);
    int l = boxFromTo(0, 0, 0, 20, 10, 10);
    int upper = boxFromTo(0, 0, 10, 10, 10, 20);
    ASSERT_TRUE(box && l && upper && unite(l, upper));
    int s = slot();
    ASSERT_NE(s, 0);
    struct Case {
        gcEdge_w* edge;
        int convex;
        int smooth;  // also tangent, with the faces' normals agreeing
    } cases[] = {
        {edgeAt(box, mgPoint_c(5, 0, 15)), 1, 0},
        {edgeAt(l, mgPoint_c(10, 5, 10)), 0, 0},   // the inner edge of the L
        {edgeAt(l, mgPoint_c(20, 5, 10)), 1, 0},
        {edgeAt(s, mgPoint_c(5, 10, 5)), 1, 1},    // where the side runs into the round end
        {edgeAt(s, mgPoint_c(-5, 10, 5)), 1, 1},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.edge, nullptr);
        EXPECT_EQ(c.edge->isConvexEdge(), c.convex);
        EXPECT_EQ(c.edge->isSmooth(100.0), c.smooth);
        mgUnitVector_c normal;
        int same = -1;
        EXPECT_EQ(c.edge->isTangentEdge(&normal, &same), c.smooth);
        if (c.smooth) {
            EXPECT_EQ(same, 1);
            mgPoint_c mid;
            c.edge->getMidData(&mid, nullptr, nullptr);
            EXPECT_NEAR(normal % mgVector_c(mid.x > 0 ? 1.0 : -1.0, 0, 0), 1.0, 1e-9);
        }
    }
}

TEST_F(EdgeTestsTest, TangentChainListsEachContinuingEdgeOnce) {
    int s = slot();
    ASSERT_NE(s, 0);
    gcEdge_w* arc = edgeAt(s, mgPoint_c(0, 15, 10));
    gcEdge_w* right = edgeAt(s, mgPoint_c(5, 0, 10));
    gcEdge_w* left = edgeAt(s, mgPoint_c(-5, 0, 10));
    ASSERT_TRUE(arc && right && left);
    gcEntityList_c next;
    EXPECT_EQ(arc->getTangentlyIncidentEdges(&next, nullptr, nullptr, nullptr), 2);
    gcEntityList_c chain;
    arc->getAllEdgesAlongTangency(&chain, nullptr, nullptr, nullptr);
    ASSERT_EQ(chain.count(), 2);
    EXPECT_NE(chain.find(right), -1);
    EXPECT_NE(chain.find(left), -1);
    EXPECT_EQ(chain.find(arc), -1);
    // From a straight side the chain runs over the arc to the other side; the end at the
    // sharp corner adds nothing.
    gcEntityList_c fromSide;
    right->getAllEdgesAlongTangency(&fromSide, nullptr, nullptr, nullptr);
    EXPECT_EQ(fromSide.count(), 2);
    EXPECT_NE(fromSide.find(arc), -1);
    EXPECT_NE(fromSide.find(left), -1);
}

TEST_F(EdgeTestsTest, SplitAtPoint) {
    gcEdge_w* e = line(0, 0, 0, 10, 0, 0);
    ASSERT_NE(e, nullptr);
    gcEdge_w *a = reinterpret_cast<gcEdge_w*>(1), *b = reinterpret_cast<gcEdge_w*>(1);
    EXPECT_EQ(e->splitAtPoint(mgPoint_c(10, 0, 0), &a, &b), 1);  // at an end: nothing done
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
    // A point 5e-7 off the edge is refused by the kernel and moved onto it.
    ASSERT_EQ(e->splitAtPoint(mgPoint_c(4, 5e-7, 0), &a, &b), 1);
    ASSERT_TRUE(a && b);
    mgPoint_c s, m, t;
    a->getEndPts(&s, &m);
    b->getEndPts(&m, &t);
    EXPECT_TRUE(s.isSame(mgPoint_c(0, 0, 0), 1e-9));
    EXPECT_TRUE(m.isSame(mgPoint_c(4, 0, 0), 1e-9));
    EXPECT_TRUE(t.isSame(mgPoint_c(10, 0, 0), 1e-9));
    EXPECT_EQ(e->splitAtPoint(mgPoint_c(7, 1e-3, 0), &a, &b), 0);  // too far off

    int body = block(10.0, 20.0, 30.0);
    gcEdge_w* top = edgeAt(body, mgPoint_c(5, 0, 15));
    ASSERT_EQ(top->splitAtPoint(mgPoint_c(5, 3, 15), &a, &b), 1);
    EXPECT_EQ(edgesOf(body).size(), 13u);
    EXPECT_EQ(verticesOf(body).size(), 9u);
    EXPECT_EQ(facesOf(body).size(), 6u);
    EXPECT_EQ(a->isNextToFace(as<gcFace_w>(flatFaceAt(body, 2, 15.0))), 1);
}

TEST_F(EdgeTestsTest, PolylineOfACurve) {
    gcEdge_w* straight = line(0, 0, 0, 10, 0, 0);
    gcEdge_w* ring = gcEdge_w::makeCircle(mgPoint_c(0, 0, 0), mgUnitVector_c(0, 0, 1), 5.0);
    mgPoint_c* pts = nullptr;
    mgPoint_c s, e;
    int n = straight->tessSpline(&pts, &s, &e);
    std::unique_ptr<mgPoint_c[]> owned(pts);
    ASSERT_GE(n, 2);
    EXPECT_TRUE(pts[0].isSame(mgPoint_c(0, 0, 0), 1e-12));
    EXPECT_TRUE(pts[n - 1].isSame(mgPoint_c(10, 0, 0), 1e-12));
    EXPECT_TRUE(e.isSame(mgPoint_c(10, 0, 0), 1e-12));
    n = ring->tessSpline(&pts, nullptr, nullptr);
    owned.reset(pts);
    ASSERT_GT(n, 16);
    for (int i = 0; i < n; ++i) EXPECT_NEAR(std::hypot(pts[i].x, pts[i].y), 5.0, 1e-9);
}

TEST_F(EdgeTestsTest, EdgeIntersectionsKindsAndTheBoxSwitch) {
    gcEdge_w* a = line(0, 0, 0, 10, 0, 0);
    struct Case {
        gcEdge_w* other;
        double firstBounds[2][3];  // a's curve bounds; they may reach past the edge
        int boxSwitch;
        std::vector<mgPoint_c> points;
        std::vector<int> kinds;
    } cases[] = {
        {line(5, -5, 0, 5, 5, 0), {{0, 0, 0}, {10, 0, 0}}, 0, {mgPoint_c(5, 0, 0)}, {0}},
        {line(15, -5, 0, 15, 5, 0), {{-20, 0, 0}, {20, 0, 0}}, 0, {mgPoint_c(15, 0, 0)}, {0}},
        {line(15, -5, 0, 15, 5, 0), {{-20, 0, 0}, {20, 0, 0}}, 1, {}, {}},  // outside a's box
        {line(5, 0, 0, 15, 0, 0), {{0, 0, 0}, {10, 0, 0}}, 0, {mgPoint_c(5, 0, 0), mgPoint_c(10, 0, 0)}, {1, -1}},
        {line(0, 1, 0, 10, 1, 0), {{0, 0, 0}, {10, 0, 0}}, 0, {}, {}},      // parallel
    };
    for (Case& c : cases) {
        ASSERT_NE(c.other, nullptr);
        mgPoint_c s, e;
        c.other->getEndPts(&s, &e);
        double second[2][3] = {{s.x, s.y, s.z}, {e.x, e.y, e.z}};
        suDynamicArray<mgPoint_c> points;
        points.alloc(1, 1, 0);
        points.Add(mgPoint_c(-1, -1, -1));  // left as it was when nothing is found
        gcIntList_c kinds;
        int r = gcEdge_w::edgeXedge(a, c.firstBounds, c.other, second, points, c.boxSwitch, &kinds);
        EXPECT_EQ(r, c.points.empty() ? 0 : 1);
        if (c.points.empty()) {
            ASSERT_EQ(points.getSize(), 1);
            EXPECT_TRUE(points[0].isSame(mgPoint_c(-1, -1, -1), 1e-12));
            continue;
        }
        ASSERT_EQ(points.getSize(), int(c.points.size()));
        ASSERT_EQ(kinds.count(), int(c.kinds.size()));
        for (size_t i = 0; i < c.points.size(); ++i) {
            EXPECT_TRUE(points[int(i)].isSame(c.points[i], 1e-7));
            EXPECT_EQ(kinds.getAt(int(i)), c.kinds[i]);
        }
        points.free();
    }
}

TEST_F(EdgeTestsTest, MatchCodes) {
    gcEdge_w* base = line(0, 0, 0, 10, 0, 0);
    struct Case {
        gcEdge_w* other;
        int forward;  // base->isMatched(other)
        int back;     // other->isMatched(base)
    } cases[] = {
        {line(0, 0, 0, 10, 0, 0), 1, 1},
        {line(10, 0, 0, 0, 0, 0), 1, 1},   // reversed
        {line(2, 0, 0, 6, 0, 0), 2, 2},    // a short edge on the long one
        {line(5, 0, 0, 15, 0, 0), 3, 3},   // overlapping in part
        {line(10, 0, 0, 20, 0, 0), 0, 0},  // sharing only an end
        {line(0, 1, 0, 10, 1, 0), 0, 0},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.other, nullptr);
        EXPECT_EQ(base->isMatched(c.other), c.forward);
        EXPECT_EQ(c.other->isMatched(base), c.back);
    }
    // Against a body: the edge itself matches with 1.
    int body = block(10.0, 20.0, 30.0);
    gcEdge_w* top = edgeAt(body, mgPoint_c(5, 0, 15));
    suPtrArray mine, theirs, codes;
    top->getMatchedEdges(as<gcBody_w>(body), mine, theirs, codes);
    ASSERT_EQ(theirs.GetSize(), 1);
    EXPECT_EQ(theirs.GetAt(0), top);
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(codes.GetAt(0)), 1);
}

TEST_F(EdgeTestsTest, IntersectionWithAPlanarSheetAndInPlaneFace) {
    int sheet = planarSheet(10.0);  // z = 0, [-5, 5] x [-5, 5]
    ASSERT_NE(sheet, 0);
    gcEdge_w* across = line(1, 2, -5, 1, 2, 5);
    mgPoint_c at;
    ASSERT_EQ(across->getClosestIntPt(reinterpret_cast<gcWire_w*>(as<gcBody_w>(sheet)), 0, &at, nullptr), 1);
    EXPECT_TRUE(at.isSame(mgPoint_c(1, 2, 0), 1e-9));
    gcEdge_w* piece = nullptr;
    ASSERT_EQ(across->getClosestIntPt(reinterpret_cast<gcWire_w*>(as<gcBody_w>(sheet)), 1, &at, &piece), 1);
    ASSERT_NE(piece, nullptr);
    mgPoint_c s, e;
    piece->getEndPts(&s, &e);
    EXPECT_TRUE(s.isSame(mgPoint_c(1, 2, 0), 1e-9));

    // A line in the sheet's plane crossing the face: where it meets the boundary.
    gcEdge_w* inPlane = line(-10, 1, 0, 10, 1, 0);
    gcPointList_c points;
    gcFace_w* face = as<gcFace_w>(facesOf(sheet).at(0));
    ASSERT_EQ(inPlane->inPlaneEdgeXface(face, &points, nullptr, nullptr, nullptr, nullptr), 2);
    mgPoint_c p0, p1;
    points.getAt(0, &p0);
    points.getAt(1, &p1);
    EXPECT_TRUE(p0.isSame(mgPoint_c(-5, 1, 0), 1e-7));
    EXPECT_TRUE(p1.isSame(mgPoint_c(5, 1, 0), 1e-7));
    EXPECT_EQ(across->inPlaneEdgeXface(face, &points, nullptr, nullptr, nullptr, nullptr), 0);  // not in plane
}

} // namespace
