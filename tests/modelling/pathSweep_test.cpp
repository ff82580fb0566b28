// Path preparation and cap handling of the path sweep: path edges ordered from the start point
// with their orientation, vertex flags and directions at corners and bounding faces, arc data,
// the topology value; profile-edge records, the other cap and segment identities; end caps
// pushed to bounding faces and a closed ring's caps knitted shut.
#include "tests/support/bodyFixtures.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "geometry/gcWireBody.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcFaceId.h"
#include "mathgeom/mgPoint.h"
#include "modelling/gcCapExtension.h"
#include "modelling/gcPathOrder.h"
#include "modelling/gcProfileEdge.h"
#include "modelling/gcSegmentSweep.h"
#include "modelling/gcSweep.h"
#include "geometry/gcCurveChain.h"
#include "zepmfcu/suContainers.h"
#include <cmath>
#include <vector>

using namespace zep::fixtures;

namespace {
const double kPi = std::acos(-1.0);

class PathSweepTest : public KernelSessionTest {
protected:
    void TearDown() override {
        for (INT_PTR i = 0; i < records.GetSize(); ++i) delete records.GetAt(i);
        records.RemoveAll();
        KernelSessionTest::TearDown();
    }
    // A wire body through the points, one straight edge per step, in the given order.
    gcBody_w* polyline(const std::vector<mgPoint_c>& pts, const std::vector<std::pair<int, int>>& order) {
        std::vector<gcEdge_w*> edges;
        for (auto [a, b] : order) edges.push_back(gcEdge_w::make(pts[size_t(a)], pts[size_t(b)]));
        gcBody_w* wire = gc_makeBodyFromEdges(int(edges.size()), edges.data(), 0, 0, nullptr, 0);
        for (gcEdge_w* e : edges) e->destroy();
        return wire;
    }
    // The 10 x 6 rectangle in the plane y = 0 centred at (30, 0, 0).
    int rectangle() {
        int b = boxFromTo(25.0, -1.0, -3.0, 35.0, 0.0, 3.0);
        int sheet = sheetOfFaceAt(b, 1, 0.0);
        deleteEntity(b);
        return sheet;
    }
    suObArray records;
};

struct Ordered {
    int n = 0;
    std::vector<gcEdge_w*> edges;
    std::vector<int> reversed;
};
Ordered order(gcBody_w* path, const mgPoint_c& start) {
    gcEdge_w** edges = nullptr;
    int* flags = nullptr;
    Ordered o;
    o.n = gc_orderPathEdges(path, start, &edges, &flags);
    if (o.n > 0) {
        o.edges.assign(edges, edges + o.n);
        o.reversed.assign(flags, flags + o.n);
    } else {
        EXPECT_EQ(edges, nullptr);
        EXPECT_EQ(flags, nullptr);
    }
    gc_MemoryFree(edges);
    delete[] flags;
    return o;
}

// The ends of an edge in path order.
std::pair<mgPoint_c, mgPoint_c> pathEnds(gcEdge_w* e, int reversed) {
    mgPoint_c s, t;
    e->getEndPts(&s, &t);
    return reversed ? std::make_pair(t, s) : std::make_pair(s, t);
}

void expectChain(const Ordered& o, const mgPoint_c& start) {
    mgPoint_c at = start;
    for (int i = 0; i < o.n; ++i) {
        auto [s, e] = pathEnds(o.edges[size_t(i)], o.reversed[size_t(i)]);
        EXPECT_TRUE(s == at) << "edge " << i << " starts where the path is";
        at = e;
    }
}
}  // namespace

TEST_F(PathSweepTest, PathEdgesChainFromTheStartPoint) {
    std::vector<mgPoint_c> p = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    // An open chain started from its far end: the kernel order is reversed.
    gcBody_w* open = polyline(p, {{0, 1}, {1, 2}, {2, 3}});
    Ordered o = order(open, p[3]);
    ASSERT_EQ(o.n, 3);
    expectChain(o, p[3]);
    EXPECT_EQ(o.reversed, (std::vector<int>{1, 1, 1}));
    // A closed square started at an inner junction begins there, each edge keeping its flag.
    gcBody_w* ring = polyline(p, {{0, 1}, {1, 2}, {2, 3}, {3, 0}});
    o = order(ring, p[2]);
    ASSERT_EQ(o.n, 4);
    expectChain(o, p[2]);
    // One edge run backwards.
    gcBody_w* one = polyline(p, {{0, 1}});
    o = order(one, p[1]);
    ASSERT_EQ(o.n, 1);
    EXPECT_EQ(o.reversed, std::vector<int>{1});
    // Edges that do not chain: nothing.
    std::vector<mgPoint_c> q = {{0, 0, 0}, {10, 0, 0}, {20, 5, 0}, {30, 5, 0}};
    gcBody_w* broken = polyline(q, {{0, 1}, {2, 3}});
    EXPECT_EQ(order(broken, q[0]).n, 0);
}

TEST_F(PathSweepTest, VertexFlagsAtCornersCuspsAndBoundingFaces) {
    std::vector<mgPoint_c> p = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {5, 10, 0}, {12, 10, 0}};
    gcBody_w* path = polyline(p, {{0, 1}, {1, 2}, {2, 3}, {3, 4}});
    Ordered o = order(path, p[0]);
    ASSERT_EQ(o.n, 4);
    int* f = nullptr;
    mgVector_c* d = nullptr;
    int perpendicular = -1, noCorner = -1;
    mgUnitVector_c normal(1, 0, 0);
    int closed = gc_getPathVertexDirections(o.n, o.edges.data(), normal, nullptr, nullptr, nullptr,
                                            o.reversed.data(), &f, &d, &perpendicular, &noCorner);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(perpendicular, 1);
    EXPECT_EQ(noCorner, 0);
    EXPECT_EQ(std::vector<int>(f, f + 5), (std::vector<int>{0, 1, 1, 0, 0})) << "corners; the cusp is no corner";
    EXPECT_TRUE(d[1] == mgVector_c(mgUnitVector_c(1, 1, 0)));
    EXPECT_TRUE(d[3] == mgVector_c(1, 0, 0)) << "at the cusp: the second edge's tangent";
    EXPECT_TRUE(d[4] == mgVector_c(1, 0, 0));
    delete[] f;
    delete[] d;

    // One edge with bounding faces: a perpendicular one flags nothing, an inclined one flags
    // its vertex with its normal (minus at the start), unless its cap extension is on.
    gcBody_w* line = polyline(p, {{0, 1}});
    o = order(line, p[0]);
    int block = boxFromTo(-5, -5, -5, 0, 5, 5);  // face x = 0 perpendicular
    gcFace_w* square = as<gcFace_w>(flatFaceAt(block, 0, 0.0));
    int wedge = boxFromTo(0, 0, 0, 1, 1, 1);
    gcFace_w* slanted = nullptr;
    {
        // An inclined plane: a face of the block turned about z.
        int t = boxFromTo(9, -5, -5, 11, 5, 5);
        double c[3] = {10, 0, 0}, ax[3] = {0, 0, 1}, angle = 0.3;
        int rot = 0, ifail = 0;
        CREROT(c, ax, &angle, &rot, &ifail);
        APPTRA(&t, &rot, &ifail);
        ASSERT_EQ(ifail, 0);
        for (int fc : facesOf(t)) {
            gcFace_w* face = as<gcFace_w>(fc);
            mgVector_c n = face->normal();
            if (std::fabs(n.z()) < 1e-9 && n.x() < -0.5) slanted = face;
        }
        ASSERT_NE(slanted, nullptr);
    }
    deleteEntity(wedge);
    const int noExtend[2] = {0, 0}, extend[2] = {1, 1};
    gc_getPathVertexDirections(1, o.edges.data(), normal, square, slanted, noExtend, o.reversed.data(), &f, &d,
                               nullptr, nullptr);
    EXPECT_EQ(f[0], 0);
    EXPECT_EQ(f[1], 1);
    EXPECT_TRUE(d[1] == slanted->normal());
    delete[] f;
    delete[] d;
    gc_getPathVertexDirections(1, o.edges.data(), normal, square, slanted, extend, o.reversed.data(), &f, &d,
                               nullptr, nullptr);
    EXPECT_EQ(f[1], 0);
    delete[] f;
    delete[] d;
}

TEST_F(PathSweepTest, ArcDataRotationAndTopologyValue) {
    mgPoint_c centre(0, 0, 0);
    mgUnitVector_c z(0, 0, 1);
    gcEdge_w* arc = gcEdge_w::makeCirArc(centre, mgPoint_c(30, 0, 0), mgPoint_c(0, 30, 0), z);
    ASSERT_NE(arc, nullptr);
    mgPoint_c c;
    mgUnitVector_c axis;
    double angle = 0, radius = 0;
    gc_getArcSweepData(arc, 0, &c, &axis, &angle, &radius);
    EXPECT_NEAR(angle, kPi / 2, 1e-12);
    EXPECT_NEAR(radius, 30.0, 1e-12);
    EXPECT_TRUE(c == centre);
    gc_getArcSweepData(arc, 1, &c, &axis, &angle, nullptr);
    EXPECT_NEAR(angle, -kPi / 2, 1e-12);
    gcEdge_w* circle = gcEdge_w::makeCircle(centre, z, 5.0);
    for (int reversed : {0, 1}) {
        gc_getArcSweepData(circle, reversed, &c, &axis, &angle, nullptr);
        EXPECT_EQ(angle, 6.2831853071796) << "a full turn either way";
    }
    mgPoint_c turned = gc_rotatePointAboutAxis(mgPoint_c(30, 0, 7), kPi / 2, centre, axis);
    EXPECT_TRUE(turned == mgPoint_c(0, 30, 7));

    int b = block();
    EXPECT_EQ(gc_getPathSweepEulerValue(body(b), 0, 3), 6 + 8 - 12);
    EXPECT_EQ(gc_getPathSweepEulerValue(body(b), 1, 3), 6 + 8 - 12 - 3);
    int holed = blockWithHole();
    EXPECT_EQ(gc_getPathSweepEulerValue(body(holed), 0, 0), 10 + 8 - 14) << "inner loops and winding loops count";
}

TEST_F(PathSweepTest, RecordsOtherCapAndSegmentIdentities) {
    int sheet = planarSheetWithHole();
    gcFace_w* face = body(sheet)->getFirstFace();
    gc_makeProfileEdgeRecords(face, records);
    ASSERT_EQ(records.GetSize(), 5) << "outer and inner fins";
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        auto* r = static_cast<gcProfileEdge_c*>(records.GetAt(i));
        EXPECT_EQ(r->m_partner, nullptr);
        EXPECT_TRUE(r->m_edge->isPointOn(r->m_mid, 1e-9)) << i;
    }
    // On an unswept profile no cap edge has a face across it: no record finds a partner.
    EXPECT_EQ(gc_matchProfileEdgesToFace(records, face), 0);

    int b = block();
    gcEntityList_c lateral, ends;
    std::vector<int> faces = facesOf(b);
    for (size_t i = 2; i < faces.size(); ++i) lateral.add(as<gcFace_w>(faces[i]));
    ends.add(as<gcFace_w>(faces[0]));
    ends.add(nullptr);
    gcFace_w* other = nullptr;
    EXPECT_EQ(gc_findOtherCap(as<gcFace_w>(faces[0]), &lateral, &ends, &other), 1);
    EXPECT_EQ(other, as<gcFace_w>(faces[1]));
    EXPECT_EQ(ends.getAt(1), other);
    lateral.add(as<gcFace_w>(faces[1]));
    EXPECT_EQ(gc_findOtherCap(as<gcFace_w>(faces[0]), &lateral, &ends, &other), 0) << "every other face is lateral";
    EXPECT_EQ(gc_findOtherCap(as<gcFace_w>(deadFaceTag()), &lateral, &ends, &other), 1) << "a dead cap: nothing";

    // Segment faces take the path edge's identity as FROM_EDGE2_ID and join the lateral list;
    // entries no longer of the body drop out.
    gcEdge_w* pathEdge = gcEdge_w::make(mgPoint_c(0, 0, 0), mgPoint_c(1, 0, 0));
    pathEdge->assignId(42);
    auto* segment = new gcEntityList_c;
    segment->add(as<gcFace_w>(faces[0]));
    gcEntityList_c all;
    all.add(as<gcFace_w>(deadFaceTag()));
    all.add(as<gcFace_w>(faces[1]));
    gc_addSegmentFaces(&all, segment, pathEdge, body(b));
    EXPECT_EQ(pointerAttribInts(as<gcFace_w>(faces[0]), gcFaceIdAttrib_w::fromEdgeId2_ad), std::vector<int>{42});
    ASSERT_EQ(all.count(), 2);
    EXPECT_EQ(all.getAt(0), as<gcFace_w>(faces[1]));
    EXPECT_EQ(all.getAt(1), as<gcFace_w>(faces[0]));
    pathEdge->destroy();

    // A lofted segment of one side face takes the first profile edge's identities.
    gcEdge_w* first = static_cast<gcProfileEdge_c*>(records.GetAt(0))->m_edge;
    first->assignId(9);
    gcFace_w* side = as<gcFace_w>(faces[2]);
    gc_propagateLoftEdgeIds(1, &first, 1, &side, nullptr);
    EXPECT_EQ(pointerAttribInts(side, gcFaceIdAttrib_w::fromEdgeId_ad), std::vector<int>{9});
}

TEST_F(PathSweepTest, CapExtensionReachesTheBoundingFace) {
    // Cap z = 10 of a block, target the face z = 20 of another block, straight ahead: the corner
    // distances are 10 each, pushed by 1.2 x 10 along the normal.
    int cap = boxFromTo(0, 0, 0, 4, 2, 10), target = boxFromTo(-10, -10, 20, 10, 10, 25);
    gcFace_w* capFace = as<gcFace_w>(flatFaceAt(cap, 2, 10.0));
    gcFace_w* targetFace = as<gcFace_w>(flatFaceAt(target, 2, 20.0));
    mgVector_c out;
    mgVector_c v = gc_getCapExtension(&out, nullptr, capFace, targetFace);
    EXPECT_TRUE(v == mgVector_c(0, 0, 12));
    EXPECT_TRUE(out == v);
    // A target beside the cap, the face x = 30: the farther corner (distance 30, the other 26)
    // approaches across the normal (cosine 0), so no division: 1.2 x 30 along the normal.
    int beside = boxFromTo(30, -10, -10, 40, 10, 40);
    gcFace_w* sideFace = as<gcFace_w>(flatFaceAt(beside, 0, 30.0));
    v = gc_getCapExtension(nullptr, nullptr, capFace, sideFace);
    EXPECT_TRUE(v == mgVector_c(0, 0, 36));
    // A target inclined at 45 degrees (the face z = 20 of a block turned about the y axis
    // through (0, 0, 20)): corner distances 6 / sqrt 2 and 10 / sqrt 2, the farther divided by
    // the cosine 1 / sqrt 2 gives 10, pushed by 1.2 x 10.
    int slab = boxFromTo(-50, -50, 20, 50, 50, 30);
    gcFace_w* slabFace = as<gcFace_w>(flatFaceAt(slab, 2, 20.0));
    double pivot[3] = {0, 0, 20}, yAxis[3] = {0, 1, 0}, angle = kPi / 4;
    int rot = 0, ifail = 0;
    CREROT(pivot, yAxis, &angle, &rot, &ifail);
    APPTRA(&slab, &rot, &ifail);
    ASSERT_EQ(ifail, 0);
    deleteEntity(rot);
    v = gc_getCapExtension(nullptr, nullptr, capFace, slabFace);
    EXPECT_NEAR(v.x(), 0.0, 1e-9);
    EXPECT_NEAR(v.y(), 0.0, 1e-9);
    EXPECT_NEAR(v.z(), 12.0, 1e-9);
}

TEST_F(PathSweepTest, EndCapsExtendedToFacesAndClosedRingKnitted) {
    int profile = rectangle();
    gc_makeProfileEdgeRecords(body(profile)->getFirstFace(), records);
    mgVector_c v(0, 20, 0);
    gcEntityList_c lateral, ends;
    gcBody_w* solid = gc_sweepProfileBetweenPlanes(body(profile), &v, nullptr, nullptr, records, &lateral, &ends);
    ASSERT_NE(solid, nullptr);
    gcFace_w* far = static_cast<gcFace_w*>(ends.getAt(0));
    gcFace_w* start = static_cast<gcFace_w*>(ends.getAt(1));
    int wallEnd = boxFromTo(0, 30, -20, 60, 35, 20), wallStart = boxFromTo(0, -15, -20, 60, -10, 20);
    gcFace_w* endFace = as<gcFace_w>(flatFaceAt(wallEnd, 1, 30.0));
    gcFace_w* startFace = as<gcFace_w>(flatFaceAt(wallStart, 1, -10.0));
    gcEdge_w* firstPath = gcEdge_w::make(mgPoint_c(30, 0, 0), mgPoint_c(30, 20, 0));
    firstPath->assignId(7);
    const int lateralBefore = lateral.count();
    gc_extendEndCaps(firstPath, firstPath, startFace, endFace, records, &lateral, &ends);
    // Each cap pushed along its normal by 1.2 x its distance (10) to the face: 12 at either end.
    EXPECT_NEAR(volumeOf(solid), 60.0 * (20.0 + 12.0 + 12.0), 1e-6);
    ASSERT_EQ(ends.count(), 2);
    EXPECT_EQ(ends.getAt(0), far) << "the far cap first again, with its tag";
    EXPECT_EQ(ends.getAt(1), start);
    EXPECT_NEAR(boxOf(far->tag()).lo[1], 32.0, 1e-9);
    EXPECT_NEAR(boxOf(start->tag()).hi[1], -12.0, 1e-9);
    ASSERT_EQ(lateral.count(), lateralBefore + 8);
    EXPECT_EQ(pointerAttribInts(lateral.getAt(lateralBefore), gcFaceIdAttrib_w::fromEdgeId2_ad),
              std::vector<int>{7002});
    EXPECT_EQ(pointerAttribInts(lateral.getAt(lateralBefore + 4), gcFaceIdAttrib_w::fromEdgeId2_ad),
              std::vector<int>{7001});
    EXPECT_EQ(firstPath->getId(), 7u) << "the path edge keeps its own id";
    firstPath->destroy();

    // A ring of four quarter turns about the z axis: the caps lie on each other and are
    // knitted shut into a torus-like solid.
    for (INT_PTR i = 0; i < records.GetSize(); ++i) delete records.GetAt(i);
    records.RemoveAll();
    int ringProfile = rectangle();
    gc_makeProfileEdgeRecords(body(ringProfile)->getFirstFace(), records);
    mgPoint_c centre(0, 0, 0);
    mgUnitVector_c axis(0, 0, 1);
    gcEntityList_c ringLateral, ringEnds;
    gcBody_w* ring = gc_revolveProfileBetweenPlanes(body(ringProfile), kPi / 2, 30.0, &centre, &axis, nullptr,
                                                    nullptr, nullptr, records, &ringLateral, &ringEnds);
    ASSERT_NE(ring, nullptr);
    for (int k = 0; k < 3; ++k) {
        gcEntityList_c seg;
        ASSERT_EQ(gc_revolveFace(static_cast<gcFace_w*>(ringEnds.getAt(0)), kPi / 2, &centre, &axis, k == 2,
                                 records, &seg, &ringEnds),
                  1)
            << k;
    }
    EXPECT_EQ(gc_knitClosedPathCaps(ring, &ringEnds), 1);
    EXPECT_EQ(ringEnds.count(), 0);
    EXPECT_TRUE(ring->isSolid());
    EXPECT_NEAR(volumeOf(ring), 60.0 * 2.0 * kPi * 30.0, 1e-2);
}

TEST_F(PathSweepTest, LoftedSideFacesOfAGridTakeTheirProfileEdgesIds) {
    // Four-sided side faces round a straight sweep stand for a lofted segment's patches: walking
    // from the path's start, each takes the identities of the start-cap edge it springs from.
    int profile = rectangle();
    mgVector_c v(0, 40, 0);
    gcEntityList_c ends;
    gcBody_w* solid = gc_GenericSweep(body(profile), &v, nullptr, &ends, nullptr);
    ASSERT_NE(solid, nullptr);
    // The profile's own edges lie where the start cap's do, as a loft's section edges do.
    auto* start = static_cast<gcFace_w*>(ends.getAt(1));
    gcEdge_w** ordered = nullptr;
    const int m = gc_getOrderedEdges(body(profile)->getFirstFace()->tag(), &ordered);
    ASSERT_EQ(m, 4);
    std::vector<gcFace_w*> sides;
    int n = 0;
    gcEdge_w** capEdges = nullptr;
    start->getEdges(&n, &capEdges);
    for (int i = 0; i < m; ++i) {
        ordered[i]->assignId(unsigned(11 + i));
        mgPoint_c mid;
        ordered[i]->getMidData(&mid, nullptr, nullptr);
        for (int j = 0; j < n; ++j)
            if (capEdges[j]->isPointOn(mid, 1e-9)) sides.push_back(start->getPartner(capEdges[j]));
    }
    gc_MemoryFree(capEdges);
    ASSERT_EQ(sides.size(), 4u);
    gcEdge_w* path = gcEdge_w::make(mgPoint_c(30, 0, 0), mgPoint_c(30, 40, 0));
    gc_propagateLoftEdgeIds(m, ordered, m, sides.data(), path);
    for (int i = 0; i < m; ++i)
        EXPECT_EQ(pointerAttribInts(sides[size_t(i)], gcFaceIdAttrib_w::fromEdgeId_ad), std::vector<int>{11 + i}) << i;
    delete[] ordered;
    path->destroy();
}
