// Curves made into wire bodies, edges and sheets; ray picks; intersections with faces; the
// orientation of section curves; wire bodies from curves and from edges.
#include "geometry/gcCircle.h"
#include "geometry/gcLine.h"
#include "geometry/gcWireBody.h"
#include "brep/gcEdge.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcNumberList.h"
#include "kernel/gcSession.h"
#include "mfc/CDWordArray.h"
#include "tests/geometry/geomTestSupport.h"
#include "edsps/testSeam.h"
#include <cmath>

using namespace zep::fixtures;
using geomtest::kPi;
using geomtest::near;

namespace {

using geomtest::kOrigin;
using geomtest::kZ;

class CurveTopologyTest : public KernelSessionTest {};

TEST_F(CurveTopologyTest, WiresAndEdgesLeaveTheCurveToTheCaller) {
    gcCircle_w* circle = gcCircle_w::make(kOrigin, kZ, 2.0, nullptr);
    ASSERT_NE(circle, nullptr);
    const int before = edsps_live_entity_count();
    gcBody_w* wire = circle->makeEwire();
    ASSERT_NE(wire, nullptr);
    EXPECT_EQ(bodyType(wire->tag()), 5604);
    wire->destroy(0);
    gcEdge_w* edge = circle->makeEdge();
    ASSERT_NE(edge, nullptr);
    double length = 0.0;
    int fault = 0;
    ASSERT_EQ(edge->getLength(&length, -1.0, &fault), 1);
    EXPECT_NEAR(length, 4.0 * kPi, 1e-6);
    edge->getBody()->destroy(0);
    EXPECT_EQ(edsps_live_entity_count(), before);
    EXPECT_EQ(circle->identity(), 3002);  // still the caller's
}

TEST_F(CurveTopologyTest, SheetsOnlyFromClosedCurves) {
    gcCircle_w* circle = gcCircle_w::make(kOrigin, kZ, 2.0, nullptr);
    gcBody_w* sheet = circle->makeSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(bodyType(sheet->tag()), 5602);
    ASSERT_EQ(facesOf(sheet->tag()).size(), 1u);
    gcFace_w* face = as<gcFace_w>(facesOf(sheet->tag())[0]);
    EXPECT_EQ(face->isPlanar(), 1);
    EXPECT_NEAR(amountOf(sheet), 4.0 * kPi, 1e-6);
    const int param18 = interfaceParameter(18);
    gcCurve_w* open = gc_makeTrimmedLine(kOrigin, mgPoint_c(1, 0, 0));
    const int before = edsps_live_entity_count();
    EXPECT_EQ(open->makeSheet(), nullptr);
    EXPECT_EQ(edsps_live_entity_count(), before);
    EXPECT_EQ(interfaceParameter(18), param18);
}

TEST_F(CurveTopologyTest, RayHitsMeasureFromTheEntryPoint) {
    gcCurve_w* seg = gc_makeTrimmedLine(mgPoint_c(5, -1, 0), mgPoint_c(5, 1, 0));
    ASSERT_NE(seg, nullptr);
    gcEntityList_c hits;
    double* distances = reinterpret_cast<double*>(1);
    const mgPoint_c inside(0, 0, 0);
    const mgUnitVector_c alongX(1, 0, 0);
    const int before = edsps_live_entity_count();
    ASSERT_EQ(seg->getRayHits(&inside, &alongX, 0.01, &hits, distances), 1);
    ASSERT_NE(distances, nullptr);
    EXPECT_NEAR(distances[0], 5.0, 1e-9);
    EXPECT_EQ(hits.count(), 1);
    EXPECT_EQ(gc_tagOf(hits.getAt(0)), seg->tag());
    delete[] distances;
    hits.destroy();
    EXPECT_EQ(edsps_live_entity_count(), before);
    // From outside the box: distances from where the ray enters it.
    const mgPoint_c far(-1000, 0, 0);
    ASSERT_EQ(seg->getRayHits(&far, &alongX, 0.01, nullptr, distances), 1);
    EXPECT_NEAR(distances[0], 504.9, 1e-9);
    delete[] distances;
    // Away from the box: no hits and a null array.
    const mgUnitVector_c back(-1, 0, 0);
    distances = reinterpret_cast<double*>(1);
    EXPECT_EQ(seg->getRayHits(&far, &back, 0.01, nullptr, distances), 0);
    EXPECT_EQ(distances, nullptr);
}

TEST_F(CurveTopologyTest, IntersectionsWithFacesAndTheirEndPoints) {
    const int box = block(10.0, 10.0, 10.0);  // [-5, 5]^3
    const int top = flatFaceAt(box, 2, 5.0);
    ASSERT_NE(top, 0);
    gcFace_w* face = as<gcFace_w>(top);
    // A segment starting in the top plane and running down through the block.
    gcCurve_w* seg = gc_makeTrimmedLine(mgPoint_c(1, 1, 5), mgPoint_c(1, 1, -8));
    gcRealList_c pts, params;
    const int n = seg->intersectFace(face, nullptr, nullptr, &pts, &params, nullptr, nullptr, nullptr);
    ASSERT_GE(n, 1);
    double first[3] = {};
    pts.getAt(0, 3, first);
    EXPECT_TRUE(near(mgPoint_c(first), mgPoint_c(1, 1, 5)));
    double range[2] = {};
    seg->getEndParams(range, nullptr);
    EXPECT_NEAR(params.getAt(0), range[0], 1e-12);

    // Through the face from above: one crossing inside the face, from the boundary-aware query.
    gcCurve_w* through = gc_makeTrimmedLine(mgPoint_c(2, 2, 9), mgPoint_c(2, 2, 1));
    gcRealList_c xpts;
    EXPECT_EQ(through->curveXface(face, nullptr, nullptr, &xpts, nullptr, nullptr, nullptr, nullptr), 1);
    pts.getAt(0, 3, first);
    mgPoint_c hit;
    double t = -1.0;
    ASSERT_EQ(through->getFaceIntersections(face, nullptr, &hit, &t), 1);
    EXPECT_TRUE(near(hit, mgPoint_c(2, 2, 5)));
    // A curve that misses the face's plane: nothing.
    gcCurve_w* beside = gc_makeTrimmedLine(mgPoint_c(2, 2, 9), mgPoint_c(3, 2, 9));
    EXPECT_EQ(beside->getFaceIntersections(face, nullptr, &hit, &t), 0);
}

TEST_F(CurveTopologyTest, FaceIntersectionPrefersTheBoundaryStartThenTheNearest) {
    const int box = block(10.0, 10.0, 10.0);
    gcFace_w* top = as<gcFace_w>(flatFaceAt(box, 2, 5.0));
    // Starts on the top face's edge x = 5 and crosses the top plane again at x = -3.
    gcCurve_w* seg = gc_makeTrimmedLine(mgPoint_c(5, 0, 5), mgPoint_c(-3, 0, 5.0001));
    mgPoint_c hit;
    ASSERT_EQ(seg->getFaceIntersections(top, nullptr, &hit, nullptr), 1);
    EXPECT_TRUE(near(hit, mgPoint_c(5, 0, 5)));
    gcCurve_w* down = gc_makeTrimmedLine(mgPoint_c(0, 0, 9), mgPoint_c(0, 0, -9));
    gcFace_w* bottom = as<gcFace_w>(flatFaceAt(box, 2, -5.0));
    const mgPoint_c ref(0, 0, -6);
    ASSERT_EQ(down->getFaceIntersections(bottom, &ref, &hit, nullptr), 1);
    EXPECT_TRUE(near(hit, mgPoint_c(0, 0, -5)));
}

TEST_F(CurveTopologyTest, SectionCurvesTurnTheSameWay) {
    gcCurve_w* c[3] = {gcCircle_w::make(kOrigin, kZ, 1.0, nullptr),
                       gcCircle_w::make(mgPoint_c(0, 0, 5), mgUnitVector_c(0, 0, -1), 2.0, nullptr),
                       gcCircle_w::make(mgPoint_c(0, 0, 9), kZ, 1.5, nullptr)};
    const int before = edsps_live_entity_count();
    EXPECT_EQ(gc_orientSectionCurves(3, c, nullptr), 1);
    EXPECT_EQ(edsps_live_entity_count(), before);
    for (gcCurve_w* curve : c) EXPECT_EQ(curve->isCounterClockWise(), 1);
    // One curve: nothing changes.
    gcCurve_w* one[1] = {gcCircle_w::make(kOrigin, mgUnitVector_c(0, 0, -1), 1.0, nullptr)};
    EXPECT_EQ(gc_orientSectionCurves(1, one, nullptr), 1);
    EXPECT_EQ(one[0]->isCounterClockWise(), 0);
    // Open curves follow the start direction of the one before.
    gcCurve_w* open[2] = {gc_makeTrimmedLine(kOrigin, mgPoint_c(1, 0, 0)),
                          gc_makeTrimmedLine(mgPoint_c(1, 0, 3), mgPoint_c(0, 0, 3))};
    EXPECT_EQ(gc_orientSectionCurves(2, open, nullptr), 1);
    mgPoint_c s, e;
    open[1]->getEndPts(&s, &e);
    EXPECT_TRUE(near(s, mgPoint_c(0, 0, 3)));
}

TEST_F(CurveTopologyTest, BodyFromCurvesGivesIdsAndListsEdgesInCurveOrder) {
    // A closed triangle given in an order the kernel does not keep.
    gcCurve_w* c[3] = {gc_makeTrimmedLine(mgPoint_c(0, 0, 0), mgPoint_c(4, 0, 0)),
                       gc_makeTrimmedLine(mgPoint_c(0, 3, 0), mgPoint_c(0, 0, 0)),
                       gc_makeTrimmedLine(mgPoint_c(4, 0, 0), mgPoint_c(0, 3, 0))};
    CDWordArray ids;
    ids.Add(7);
    ids.Add(8);
    ids.Add(9);
    gcEdge_w* first = nullptr;
    gcEntityList_c edges;
    // Asking for the bases gives them tags, which live as long as the trimmed curves.
    for (gcCurve_w* curve : c) ASSERT_EQ(curve->curveType(1), 3001);
    const int before = edsps_live_entity_count();
    gcBody_w* body = gc_makeBodyFromCurves(3, c, 0, &ids, &first, 0, &edges);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(bodyType(body->tag()), 5602);  // the closed loop became a face
    ASSERT_EQ(edges.count(), 3);
    for (int i = 0; i < 3; ++i) {
        gcEdge_w* edge = as<gcEdge_w>(gc_tagOf(edges.getAt(i)));
        mgPoint_c es, ee, cs, ce;
        edge->getEndPts(&es, &ee);
        c[i]->getEndPts(&cs, &ce);
        EXPECT_TRUE((es == cs && ee == ce) || (es == ce && ee == cs)) << i;
        EXPECT_EQ(edge->getId(), 7u + unsigned(i)) << i;
    }
    EXPECT_EQ(gc_tagOf(first), gc_tagOf(edges.getAt(0)));
    edges.destroy();
    body->destroy(0);
    EXPECT_EQ(edsps_live_entity_count(), before);
    for (gcCurve_w* curve : c) EXPECT_EQ(curve->identity(), 3009);  // never consumed

    // A curve that cannot be scribed fails the whole call, leaving nothing.
    gcLine_w* unbounded = gcLine_w::make(kOrigin, mgUnitVector_c(1, 0, 0));
    gcCurve_w* bad[2] = {c[0], unbounded};
    const int mark = edsps_live_entity_count();
    EXPECT_EQ(gc_makeBodyFromCurves(2, bad, 0, nullptr, nullptr, 1, nullptr), nullptr);
    EXPECT_EQ(edsps_live_entity_count(), mark);
    EXPECT_EQ(interfaceParameter(18), 0);
    // No curves: the minimum body.
    gcBody_w* minimum = gc_makeBodyFromCurves(0, nullptr, 0, nullptr, nullptr, 0, nullptr);
    ASSERT_NE(minimum, nullptr);
    EXPECT_EQ(bodyType(minimum->tag()), 5603);
}

TEST_F(CurveTopologyTest, BodyFromEdgesCopiesTheGeometryAndClosesAFace) {
    const int box = block(10.0, 10.0, 10.0);
    const int top = flatFaceAt(box, 2, 5.0);
    int n = 0;
    gcEdge_w** loop = nullptr;
    as<gcFace_w>(top)->getEdges(&n, &loop);
    ASSERT_EQ(n, 4);
    const int faces = int(facesOf(box).size());
    gcBody_w* body = gc_makeBodyFromEdges(n, loop, 0, 0, nullptr, 0);
    gc_MemoryFree(loop);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(bodyType(body->tag()), 5602);
    EXPECT_NEAR(amountOf(body), 100.0, 1e-6);
    EXPECT_EQ(int(facesOf(box).size()), faces);
    EXPECT_NEAR(volumeOf(box), 1000.0, 1e-6);
    EXPECT_EQ(gc_makeBodyFromEdges(0, nullptr, 0, 0, nullptr, 0), nullptr);

    // A hole's circular edge: the conversion keeps lines and circles as they are.
    const int holed = blockWithHole();
    gcEdge_w* ring = nullptr;
    for (int e : edgesOf(holed))
        if (as<gcEdge_w>(e)->curveType() == 3002) ring = as<gcEdge_w>(e);
    ASSERT_NE(ring, nullptr);
    gcBody_w* converted = gc_makeBodyFromEdges(1, &ring, 1, 0, nullptr, 0);
    ASSERT_NE(converted, nullptr);
    const std::vector<int> edges = edgesOf(converted->tag());
    ASSERT_EQ(edges.size(), 1u);
    EXPECT_EQ(as<gcEdge_w>(edges[0])->curveType(), 3002);
    EXPECT_NEAR(amountOf(converted), 25.0 * kPi, 1e-4);
}

// Two line edges of a block's top face, the opposite ones along x, make a wire of two edges
// and leave nothing behind once it is gone: neither the trimmed curves nor, when a join is
// asked, the B-curves the join made of them before finding they do not chain. The first call
// gives the block's edges their curve and point tags, which stay with the block.
TEST_F(CurveTopologyTest, BodyFromEdgesLeavesNoGeometryBehind) {
    const int box = block(10.0, 10.0, 10.0);
    int n = 0;
    gcEdge_w** loop = nullptr;
    as<gcFace_w>(flatFaceAt(box, 2, 5.0))->getEdges(&n, &loop);
    ASSERT_EQ(n, 4);
    std::vector<gcEdge_w*> alongX;
    for (int i = 0; i < n; ++i) {
        mgPoint_c s, e;
        loop[i]->getEndPts(&s, &e);
        if (std::fabs(s.y - e.y) < 1e-9) alongX.push_back(loop[i]);
    }
    gc_MemoryFree(loop);
    ASSERT_EQ(alongX.size(), 2u);
    for (int join : {0, 1}) {
        SCOPED_TRACE(join);
        gcBody_w* warmUp = gc_makeBodyFromEdges(2, alongX.data(), 0, join, nullptr, 0);
        ASSERT_NE(warmUp, nullptr);
        warmUp->destroy(0);
        const int before = edsps_live_entity_count();
        for (int round = 0; round < 2; ++round) {
            gcBody_w* wire = gc_makeBodyFromEdges(2, alongX.data(), 0, join, nullptr, 0);
            ASSERT_NE(wire, nullptr);
            EXPECT_EQ(bodyType(wire->tag()), 5604);
            EXPECT_NEAR(amountOf(wire), 20.0, 1e-9);
            EXPECT_EQ(edgesOf(wire->tag()).size(), 2u);
            wire->destroy(0);
            EXPECT_EQ(edsps_live_entity_count(), before);
        }
    }
}

} // namespace

namespace {

TEST_F(CurveTopologyTest, JoinedCurvesMakeOneEdgeAndStayTheCallers) {
    gcCurve_w* c[3] = {gc_makeTrimmedLine(mgPoint_c(0, 0, 0), mgPoint_c(4, 0, 0)),
                       gc_makeTrimmedLine(mgPoint_c(4, 0, 0), mgPoint_c(4, 3, 0)),
                       gc_makeTrimmedLine(mgPoint_c(4, 3, 0), mgPoint_c(8, 3, 0))};
    for (gcCurve_w* curve : c) ASSERT_EQ(curve->curveType(1), 3001);
    CDWordArray ids;
    ids.Add(21);
    ids.Add(22);
    gcEntityList_c edges;
    const int before = edsps_live_entity_count();
    gcBody_w* body = gc_makeBodyFromCurves(3, c, 1, &ids, nullptr, 0, &edges);
    ASSERT_NE(body, nullptr);
    const std::vector<int> all = edgesOf(body->tag());
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(as<gcEdge_w>(all[0])->getId(), 21u);
    ASSERT_EQ(edges.count(), 1);
    EXPECT_EQ(gc_tagOf(edges.getAt(0)), all[0]);
    double length = 0.0;
    int fault = 0;
    ASSERT_EQ(as<gcEdge_w>(all[0])->getLength(&length, -1.0, &fault), 1);
    EXPECT_NEAR(length, 11.0, 1e-6);
    edges.destroy();
    body->destroy(0);
    EXPECT_EQ(edsps_live_entity_count(), before);
    for (gcCurve_w* curve : c) EXPECT_EQ(curve->identity(), 3009);
}

} // namespace
