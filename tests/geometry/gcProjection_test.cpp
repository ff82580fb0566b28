/*
 * These tests build small bodies, wires and curves in a kernel session, hand them to the gc_
 * services and check the geometry, the ids and the return codes that come back. In the projection
 * tests a wire is swept along a vector into a sheet, the sheet is cut with target faces or with a
 * second swept wire, and the section curves come back with two parallel id arrays. The later
 * fixtures cover curve sets, face intersections and edge lookups. Leak checks share one pattern:
 * take the live-entity count, run the service, destroy the results, then compare the count, so the
 * place where the count is taken decides what must be gone.
 */
#include "geometry/gcProjection.h"
#include "geometry/gcBcurve.h"
#include "geometry/gcCircle.h"
#include "geometry/gcSurface.h"
#include "geometry/gcLine.h"
#include "geometry/gcWireBody.h"
#include "brep/gcEdge.h"
#include "brep/gcWire.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcMessageIds.h"
#include "mfc/CDWordArray.h"
#include "zepmfcu/suContainers.h"
#include "zepmfcu/utStatus.h"
#include "tests/geometry/geomTestSupport.h"
#include "edsps/testSeam.h"
#include "edsps/tokens.h"
#include <cmath>
#include <memory>
#include <vector>

using namespace zep::fixtures;

namespace {

const mgUnitVector_c kZ(0, 0, 1);

// A wire body of straight edges, edge i from ends[2i] to ends[2i + 1] with "EDGE_ID" ids[i].
gcBody_w* lineWire(const std::vector<mgPoint_c>& ends, const std::vector<DWORD>& idValues) {
    std::vector<gcCurve_w*> curves;
    CDWordArray ids;
    // Points are read in pairs and joints are not merged, so a connected chain has to repeat each
    // inner point. An unpaired last point is ignored.
    for (size_t i = 0; i + 1 < ends.size(); i += 2) {
        curves.push_back(gcLine_w::convertToBcurve(ends[i], ends[i + 1]));
        // An empty idValues gives each edge id 0. Otherwise it must hold one id per pair, since
        // the index is not checked: the edge starting at ends[4] reads idValues[2].
        ids.Add(idValues.empty() ? 0 : idValues[i / 2]);
    }
    gcBody_w* wire = gc_makeBodyFromCurves(int(curves.size()), curves.data(), 0, &ids, nullptr, 0, nullptr);
    // The input curves stay the caller's after the body is made. Left alive, they would upset the
    // live-entity counts that the tests compare.
    for (gcCurve_w* c : curves) c->destroy();
    return wire;
}

// Only y and z count, so a point beyond the ends of the cylinder still passes if its radius is
// right.
double distanceFromXAxis(const mgPoint_c& p) { return std::hypot(p.y, p.z); }

// Curves of a projection, deleted with their array at the end of the test.
struct Projected {
    // The service allocates this array and the caller owns both it and its curves. Keep count in
    // step with it, because the destructor destroys exactly count curves before freeing the array.
    gcCurve_w** curves = nullptr;
    int count = 0;
    CDWordArray first, second;
    ~Projected() {
        for (int i = 0; i < count; ++i) curves[i]->destroy();
        delete[] curves;
    }
    // Every curve lies on the cylinder of the radius about the x axis (ends and six inner points),
    // within the B-curve conversion of the section curves.
    void expectOnCylinder(double radius) const {
        // With count 0 nothing is checked here, so tests check the count before they call this.
        for (int i = 0; i < count; ++i) {
            double range[2] = {0, 0};
            curves[i]->getEndParams(range, nullptr);
            for (int k = 0; k <= 7; ++k) {
                mgPoint_c p;
                // Dividing by 7 puts k = 0 and k = 7 on the two ends. A range of 0 to 14 is
                // sampled at 0, 2, 4 and so on up to 14.
                curves[i]->getParamPnt(range[0] + (range[1] - range[0]) * k / 7.0, &p, nullptr, nullptr, nullptr);
                EXPECT_NEAR(distanceFromXAxis(p), radius, 5e-5) << "curve " << i << " point " << k;
            }
        }
    }
};

class ProjectionTest : public KernelSessionTest {
protected:
    // A cylinder of radius 5 along x from x = 0 to 20; each face's tracking id is 100 + its index.
    void SetUp() override {
        KernelSessionTest::SetUp();
        const double base[3] = {0, 0, 0}, axis[3] = {1, 0, 0};
        cyl = body(cylinderAlong(5.0, 20.0, base, axis));
        ASSERT_NE(cyl, nullptr);
        cyl->getFaces(&targets);
        for (int i = 0; i < targets.count(); ++i)
            static_cast<gcFace_w*>(targets.getAt(i))->setTrackingId(100 + i);
        // The side is picked by its surface type rather than by its place in the face list, so the
        // tests do not depend on face order. Ids start at 100, which leaves 0 free to mean that no
        // such face was found.
        for (int i = 0; i < targets.count(); ++i)
            if (static_cast<gcFace_w*>(targets.getAt(i))->getSurface()->identity() == 4002) sideId = 100 + i;
        ASSERT_NE(sideId, 0);
    }
    gcBody_w* cyl = nullptr;
    gcEntityList_c targets;
    DWORD sideId = 0;
};

TEST_F(ProjectionTest, OpenWireProjectsOntoTheCylinderWithIdsPerCurve) {
    // Counted before the wire is made, so both the wire and the projected curves must be gone for
    // the final comparison to hold.
    const int live = edsps_live_entity_count();
    gcBody_w* wire = lineWire({{2, 0, 20}, {18, 0, 20}}, {7});
    ASSERT_NE(wire, nullptr);
    utStatus_c status;
    // Held by pointer so that reset() can destroy the curves before the live count is compared. A
    // plain local would keep them until the test returns.
    auto p = std::make_unique<Projected>();
    // The sweep runs from z = 20 to z = -20, right through the cylinder, which spans z = -5 to 5.
    // The wire covers x = 2 to 18, inside the length 0 to 20, so the end discs are not cut and two
    // side curves are expected.
    p->count = gc_projectWireOntoFaces(&targets, wire, mgVector_c(0, 0, -40), &p->curves, &p->first, &p->second,
                                       &status);
    // The sheet y = 0 meets the side along z = 5 and z = -5.
    ASSERT_EQ(p->count, 2);
    EXPECT_TRUE(status.isOk());
    p->expectOnCylinder(5.0);
    ASSERT_EQ(p->first.GetSize(), 2);
    ASSERT_EQ(p->second.GetSize(), 2);
    for (int i = 0; i < 2; ++i) {
        // The first array names the source edge by its EDGE_ID and the second names the face that
        // was hit by its tracking id, both at the index of the curve.
        EXPECT_EQ(p->first[i], 7u);
        EXPECT_EQ(p->second[i], sideId);
    }
    // Only the curves were new: the sheet and the sweep are gone.
    p.reset();
    wire->destroy(0);
    EXPECT_EQ(edsps_live_entity_count(), live);
}

TEST_F(ProjectionTest, TheWireWrapperProjectsThroughTheSameService) {
    gcBody_w* wire = lineWire({{2, 0, 20}, {18, 0, 20}}, {7});
    ASSERT_NE(wire, nullptr);
    utStatus_c status;
    Projected p;
    mgVector_c down(0, 0, -40);
    // The wrapper takes the face list and the id arrays by reference, where the free function
    // takes pointers.
    p.count = gc_wrap<gcWire_w>(wire->tag())->projectFaces(targets, down, &p.curves, p.first, p.second, &status);
    ASSERT_EQ(p.count, 2);
    p.expectOnCylinder(5.0);
    EXPECT_EQ(p.second[0], sideId);
    wire->destroy(0);
}

TEST_F(ProjectionTest, ClosedWireLosesItsCapsBeforeTheCut) {
    // A tube from z = 20 down to z = 0 around (10, 4): its bottom cap would cross the cylinder at
    // y = 5; the curves come from the tube's side only.
    gcCircle_w* circle = gcCircle_w::make(mgPoint_c(10, 4, 20), kZ, 2.0, static_cast<const double*>(nullptr));
    ASSERT_NE(circle, nullptr);
    CDWordArray ids;
    ids.Add(9);
    gcCurve_w* curves[1] = {circle};
    gcBody_w* wire = gc_makeBodyFromCurves(1, curves, 0, &ids, nullptr, 0, nullptr);
    circle->destroy();
    ASSERT_NE(wire, nullptr);
    Projected p;
    // The tube spans y = 2 to 6 and so straddles the cylinder's edge at y = 5. The null status
    // shows that a caller may leave it out.
    p.count = gc_projectWireOntoFaces(&targets, wire, mgVector_c(0, 0, -20), &p.curves, &p.first, &p.second, nullptr);
    // The section may come back in one or more pieces, so only a minimum is asked for. The radius
    // and id checks then apply to each piece.
    ASSERT_GE(p.count, 1);
    p.expectOnCylinder(5.0);
    for (int i = 0; i < p.count; ++i) EXPECT_EQ(p.first[i], 9u) << "curve " << i;
}

TEST_F(ProjectionTest, AtMostFortyCurvesComeBack) {
    // 21 separate edges across the cylinder, each cutting its side twice: 42 crossings.
    std::vector<mgPoint_c> ends;
    std::vector<DWORD> ids;
    for (int i = 0; i < 21; ++i) {
        // y runs from -4.0 to 4.0 (i = 20 gives -4.0 + 8.0), inside the radius of 5, so each swept
        // edge crosses the side twice. At y = 4 it does so at z = 3 and z = -3.
        const double y = -4.0 + 0.4 * i;
        ends.push_back({2, y, 20});
        ends.push_back({18, y, 20});
        ids.push_back(DWORD(i + 1));
    }
    const int live = edsps_live_entity_count();
    gcBody_w* wire = lineWire(ends, ids);
    ASSERT_NE(wire, nullptr);
    {
        // The inner scope destroys the returned curves before the live count is compared.
        Projected p;
        p.count = gc_projectWireOntoFaces(&targets, wire, mgVector_c(0, 0, -40), &p.curves, &p.first, &p.second,
                                          nullptr);
        EXPECT_EQ(p.count, gcMaxProjectionCurves);
        // The id arrays must stop at the same limit as the curves, or an index would no longer
        // pair a curve with its ids.
        EXPECT_EQ(p.first.GetSize(), gcMaxProjectionCurves);
        EXPECT_EQ(p.second.GetSize(), gcMaxProjectionCurves);
        p.expectOnCylinder(5.0);
    }
    // The curves past the fortieth were deleted, not leaked.
    wire->destroy(0);
    EXPECT_EQ(edsps_live_entity_count(), live);
}

TEST_F(ProjectionTest, MissesAndFailuresLeaveNothingBehind) {
    gcBody_w* far = lineWire({{2, 100, 20}, {18, 100, 20}}, {1});
    gcBody_w* wire = lineWire({{2, 0, 20}, {18, 0, 20}}, {1});
    ASSERT_NE(far, nullptr);
    ASSERT_NE(wire, nullptr);
    // Taken with both wires alive, so each case below must return to exactly this count, whether
    // it misses or fails.
    const int live = edsps_live_entity_count();
    struct Case {
        const char* what;
        gcBody_w* wire;
        const char* seam;  // routine armed to fail, or null
        bool sweepMakesNothing;
        int message;
    };
    // A miss is not an error: it gives no curves and message 0. A failed sheet or sweep also
    // returns 0 curves but leaves a warning, so the status is what tells the two apart.
    const Case cases[] = {
        {"wire misses the body", far, nullptr, false, 0},
        {"faces make no sheet", wire, "CRSHFA", false, gcMsgProjectionSheetFailed},
        {"wire does not sweep", wire, nullptr, true, gcMsgProjectionSweepFailed},
        {"no wire", nullptr, nullptr, false, gcMsgProjectionSweepFailed},
    };
    for (const Case& c : cases) {
        if (c.seam) edsps_seam_arm(c.seam, edsps::FAULT_ALGORITHM);
        if (c.sweepMakesNothing) edsps_seam_arm_state("SWEENT", edsps::SWEEP_FAILED);
        utStatus_c status;
        gcCurve_w** curves = reinterpret_cast<gcCurve_w**>(&status);  // overwritten with null
        CDWordArray first, second;
        EXPECT_EQ(gc_projectWireOntoFaces(&targets, c.wire, mgVector_c(0, 0, -40), &curves, &first, &second,
                                          &status),
                  0)
            << c.what;
        EXPECT_EQ(curves, nullptr) << c.what;
        EXPECT_EQ(status.getMessageId(), c.message) << c.what;
        if (c.message != 0) EXPECT_EQ(status.getSeverity(), utSeverityWarning) << c.what;
        EXPECT_EQ(edsps_live_entity_count(), live) << c.what;
        // Drops any fault that was not used up, so that it cannot fire in the next case.
        edsps_seam_clear();
    }
    gcEntityList_c none;
    utStatus_c status;
    gcCurve_w** curves = nullptr;
    // An empty face list is reported like a failed sheet, and null id arrays are accepted.
    EXPECT_EQ(gc_projectWireOntoFaces(&none, wire, mgVector_c(0, 0, -40), &curves, nullptr, nullptr, &status), 0);
    EXPECT_EQ(status.getMessageId(), gcMsgProjectionSheetFailed);
    EXPECT_EQ(edsps_live_entity_count(), live);
}

class SketchProjectionTest : public KernelSessionTest {};

TEST_F(SketchProjectionTest, TwoViewsMeetInTheSpaceCurve) {
    // Top view: y = x; front view: z = x. Together: the line x = y = z.
    const int live = edsps_live_entity_count();
    gcBody_w* top = lineWire({{0, 0, 0}, {10, 10, 0}}, {3});
    gcBody_w* front = lineWire({{0, 0, 0}, {10, 0, 10}}, {4});
    ASSERT_NE(top, nullptr);
    ASSERT_NE(front, nullptr);
    Projected p;
    // Directions of any length: the sweeps span both boxes all the same.
    p.count = gc_projectSketchOntoBody(top, mgVector_c(0, 0, 3), mgVector_c(0, -0.5, 0), front, &p.curves, &p.first,
                                       &p.second);
    ASSERT_EQ(p.count, 1);
    mgPoint_c s, e;
    p.curves[0]->getEndPts(&s, &e);
    // The direction of the result is not part of the check, so the ends are sorted by x first.
    if (s.x > e.x) std::swap(s, e);
    EXPECT_TRUE(geomtest::near(s, mgPoint_c(0, 0, 0), 1e-6));
    EXPECT_TRUE(geomtest::near(e, mgPoint_c(10, 10, 10), 1e-6));
    ASSERT_EQ(p.first.GetSize(), 1);
    EXPECT_EQ(p.first[0], 3u);
    EXPECT_EQ(p.second[0], 4u);
    // Both wires are back where they were.
    mgPoint_c ts, te;
    top->getFirstEdge()->getEndPts(&ts, &te);
    EXPECT_TRUE(geomtest::near(ts, mgPoint_c(0, 0, 0), 1e-9) || geomtest::near(te, mgPoint_c(0, 0, 0), 1e-9));
    front->getFirstEdge()->getEndPts(&ts, &te);
    EXPECT_TRUE(geomtest::near(ts, mgPoint_c(10, 0, 10), 1e-9) || geomtest::near(te, mgPoint_c(10, 0, 10), 1e-9));
    // The curves must go before the live count is compared, which is earlier than the destructor
    // runs. Setting count to 0 then keeps the destructor from destroying them again, while it
    // still frees the array.
    for (int i = 0; i < p.count; ++i) p.curves[i]->destroy();
    p.count = 0;
    top->destroy(0);
    front->destroy(0);
    EXPECT_EQ(edsps_live_entity_count(), live);
}

TEST_F(SketchProjectionTest, ParallelViewsGiveNothing) {
    const int live = edsps_live_entity_count();
    gcBody_w* a = lineWire({{0, 0, 0}, {10, 0, 0}}, {1});
    gcBody_w* b = lineWire({{0, 5, 0}, {10, 5, 0}}, {2});
    gcCurve_w** curves = nullptr;
    // Swept along z, the wires give the parallel planes y = 0 and y = 5, which never meet.
    EXPECT_EQ(gc_projectSketchOntoBody(a, mgVector_c(0, 0, 1), mgVector_c(0, 0, 1), b, &curves, nullptr, nullptr), 0);
    EXPECT_EQ(curves, nullptr);
    // A direction of zero length cannot sweep anything and also gives 0 curves.
    EXPECT_EQ(gc_projectSketchOntoBody(a, mgVector_c(0, 0, 0), mgVector_c(0, 0, 1), b, &curves, nullptr, nullptr), 0);
    a->destroy(0);
    b->destroy(0);
    EXPECT_EQ(edsps_live_entity_count(), live);
}

class CurveSetTest : public KernelSessionTest {};

TEST_F(CurveSetTest, FirstCurveThatBranchesFailsTheSet) {
    const mgPoint_c o(0, 0, 0), x(1, 0, 0), y(0, 1, 0), z(0, 0, 1), xy(1, 1, 0);
    struct Case {
        const char* what;
        std::vector<std::pair<mgPoint_c, mgPoint_c>> segments;
        int expected;
    };
    // Only the two ends of the first segment, o and x, matter, and a segment may touch them with
    // either of its own ends. In the start branch, o is shared by three segments. In the last case
    // three segments meet at xy, but o has just one neighbour and x has none, so the set passes.
    const Case cases[] = {
        {"two curves always pass", {{o, x}, {o, y}}, 1},
        {"a chain", {{o, x}, {x, xy}, {xy, y}}, 1},
        {"a loop", {{o, x}, {x, xy}, {xy, o}}, 1},
        {"branch at the start", {{o, x}, {o, y}, {z, o}}, 0},
        {"branch at the end", {{o, x}, {x, y}, {z, x}}, 0},
        {"branch elsewhere is not looked at", {{o, x}, {y, xy}, {z, xy}, {xy, o}}, 1},
    };
    for (const Case& c : cases) {
        std::vector<gcCurve_w*> curves;
        for (const auto& s : c.segments) curves.push_back(gcLine_w::convertToBcurve(s.first, s.second));
        EXPECT_EQ(gc_checkFirstCurveEnds(int(curves.size()), curves.data()), c.expected) << c.what;
        for (gcCurve_w* cv : curves) cv->destroy();
    }
}

TEST_F(CurveSetTest, FaceIntersectionsKeepCirclesAndConvertTheRest) {
    int cyl = cylinder(5.0, 20.0);
    int side = 0;
    for (int f : facesOf(cyl))
        if (as<gcFace_w>(f)->getSurface()->identity() == 4002) side = f;
    ASSERT_NE(side, 0);
    struct Case {
        const char* what;
        double normal[3];
        int basisKind;  // of the curve or of its basis
    };
    // A plane square to the cylinder's axis cuts a circle. The normal (0, 1, 1) tilts the plane by
    // 45 degrees, which gives an ellipse, and that is expected as a B-curve.
    const Case cases[] = {{"square cut: a circle", {0, 0, 1}, 3002}, {"slanted cut: a B-curve", {0, 1, 1}, 3005}};
    for (const Case& c : cases) {
        int plane = planeSurface(0, 0, 10, c.normal[0], c.normal[1], c.normal[2]);
        gcBody_w* sheet = as<gcSurface_w>(plane)->makeSheet(0, 0, 0);
        ASSERT_NE(sheet, nullptr) << c.what;
        gcFace_w* face = sheet->getFirstFace();
        // Counted after the sheet is made, so the comparison below covers just what the
        // intersection created.
        const int live = edsps_live_entity_count();
        gcCurve_w** curves = nullptr;
        const int n = gc_intersectFaces(as<gcFace_w>(side), face, &curves);
        ASSERT_EQ(n, 1) << c.what;
        gcCurve_w* basis = curves[0];
        mgPoint_c s, e;
        double t0 = 0.0, t1 = 0.0;
        // A trimmed curve is replaced by its basis so that the kind can be compared. An untrimmed
        // curve is its own basis and is compared as it stands.
        if (basis->identity() == 3009) ASSERT_EQ(curves[0]->getTrimmedCurveData(&basis, &s, &e, &t0, &t1), 1);
        EXPECT_EQ(basis->identity(), c.basisKind) << c.what;
        // Only the returned curve is destroyed, so a basis curve left behind in the kernel would
        // show in the count.
        curves[0]->destroy();
        delete[] curves;
        EXPECT_EQ(edsps_live_entity_count(), live) << c.what;
        sheet->destroy(0);
    }
}

class EdgeLookupTest : public KernelSessionTest {};

TEST_F(EdgeLookupTest, TangentEdgesMeetAtAnEndInLine) {
    gcEdge_w* line = gcEdge_w::make(mgPoint_c(0, 0, 0), mgPoint_c(10, 0, 0));
    // The centre is 5 above the shared point (10, 0, 0), so the radius there is vertical and the
    // arc leaves along x, in line with the first edge.
    gcEdge_w* arc = gcEdge_w::makeCirArc(mgPoint_c(10, 5, 0), mgPoint_c(10, 0, 0), mgPoint_c(15, 5, 0), kZ);
    gcEdge_w* back = gcEdge_w::make(mgPoint_c(20, 0, 0), mgPoint_c(10, 0, 0));
    gcEdge_w* corner = gcEdge_w::make(mgPoint_c(10, 0, 0), mgPoint_c(10, -10, 0));
    gcEdge_w* apart = gcEdge_w::make(mgPoint_c(30, 0, 0), mgPoint_c(40, 0, 0));
    ASSERT_TRUE(line && arc && back && corner && apart);
    EXPECT_EQ(gc_areEdgesTangent(line, arc), 1);
    EXPECT_EQ(gc_areEdgesTangent(arc, line), 1);
    EXPECT_EQ(gc_areEdgesTangent(line, back), 1);   // ends meet, the tangents run opposite
    EXPECT_EQ(gc_areEdgesTangent(line, corner), 0);  // a right angle
    EXPECT_EQ(gc_areEdgesTangent(line, apart), 0);   // collinear but not touching
    EXPECT_EQ(gc_areEdgesTangent(line, nullptr), 0);
}

TEST_F(EdgeLookupTest, EdgeFoundByEndsAndMidPoint) {
    // An arc and its chord share both ends; the mid point tells them apart.
    const mgPoint_c a(10, 0, 0), b(15, 5, 0);
    gcCircle_w* circle = gcCircle_w::make(mgPoint_c(10, 5, 0), kZ, 5.0, static_cast<const double*>(nullptr));
    gcCurve_w* arc = gcTrimmedCurve_w::make(circle, a, b);
    gcCurve_w* chord = gcLine_w::convertToBcurve(a, b);
    ASSERT_TRUE(arc && chord);
    gcCurve_w* curves[2] = {arc, chord};
    gcBody_w* wire = gc_makeBodyFromCurves(2, curves, 0, nullptr, nullptr, 0, nullptr);
    ASSERT_NE(wire, nullptr);
    int n = 0;
    gcEdge_w** edges = nullptr;
    wire->getEdges(&n, &edges);
    ASSERT_EQ(n, 2);
    for (int i = 0; i < 2; ++i) {
        mgPoint_c s, e, mid;
        edges[i]->getEndPts(&s, &e);
        edges[i]->getMidData(&mid, nullptr, nullptr);
        // The mid point stays third in both orders. Only the two ends may be swapped.
        mgPoint_c forward[3] = {s, e, mid}, reversed[3] = {e, s, mid};
        EXPECT_EQ(gc_findEdgeByPoints(wire, forward), edges[i]);
        EXPECT_EQ(gc_findEdgeByPoints(wire, reversed), edges[i]);
    }
    // The ends match both edges, but this mid point has z = 1 while the arc and the chord lie in z
    // = 0, so neither may be returned.
    mgPoint_c offMid[3] = {a, b, mgPoint_c(12, 2, 1)};
    EXPECT_EQ(gc_findEdgeByPoints(wire, offMid), nullptr);
    gc_MemoryFree(edges);
    circle->destroy();
    arc->destroy();
    chord->destroy();
}

TEST_F(EdgeLookupTest, RemovingAnEdgeMakesANewWire) {
    gcBody_w* wire = lineWire({{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 10, 0}, {10, 10, 0}, {0, 10, 0}}, {});
    ASSERT_NE(wire, nullptr);
    int n = 0;
    gcEdge_w** edges = nullptr;
    wire->getEdges(&n, &edges);
    ASSERT_EQ(n, 3);
    gcEdge_w* middle = edges[1];
    // This frees just the array. The edges belong to the wire, so middle stays usable.
    gc_MemoryFree(edges);
    gcBody_w* rest = gc_removeEdgeFromWire(wire, middle);
    ASSERT_NE(rest, nullptr);
    ASSERT_NE(rest, wire);
    rest->getEdges(&n, &edges);
    EXPECT_EQ(n, 2);
    for (int i = 0; i < n; ++i) {
        mgPoint_c s, e;
        edges[i]->getEndPts(&s, &e);
        // Only the middle edge has x = 10 at both ends; the other two run between x = 0 and x =
        // 10.
        EXPECT_FALSE(s.x == 10 && e.x == 10) << "the removed edge came back";
    }
    gc_MemoryFree(edges);
    wire->getEdges(&n, &edges);
    EXPECT_EQ(n, 3);  // the source wire is untouched
    gc_MemoryFree(edges);

    gcEdge_w* foreign = gcEdge_w::make(mgPoint_c(0, 0, 0), mgPoint_c(1, 0, 0));
    // An edge from another body gives back the input wire itself, not a copy. A caller must
    // compare the two pointers before destroying either one.
    EXPECT_EQ(gc_removeEdgeFromWire(wire, foreign), wire);
    // Taking away the only edge leaves no wire, so the result is null.
    EXPECT_EQ(gc_removeEdgeFromWire(foreign->getBody(), foreign), nullptr);
}

TEST_F(EdgeLookupTest, FacesThroughAnEdge) {
    int blk = block(10, 20, 30);
    suObList candidates, found;
    // The list merely carries face pointers cast to CObject*. They must be cast back to gcFace_w*
    // before use, as is done below.
    for (int f : facesOf(blk)) candidates.AddTail(reinterpret_cast<CObject*>(as<gcFace_w>(f)));
    gcEdge_w* edge = as<gcEdge_w>(edgesOf(blk).front());
    EXPECT_EQ(gc_getFacesThroughEdge(edge, &candidates, 1, &found), 2);
    ASSERT_EQ(found.GetCount(), 2);
    for (int i = 0; i < 2; ++i) {
        gcFace_w* f = reinterpret_cast<gcFace_w*>(found.GetAt(i));
        gcFace_w* faces[2] = {nullptr, nullptr};
        edge->getTwoAdjacentFaces(faces, nullptr);
        EXPECT_TRUE(f == faces[0] || f == faces[1]);
    }
    // With the flag at 0 the search gives one face instead of all. The list still holds two faces
    // from the call before, so a count of 1 also shows that old contents are cleared.
    EXPECT_EQ(gc_getFacesThroughEdge(edge, &candidates, 0, &found), 1);
    ASSERT_EQ(found.GetCount(), 1);
    // The first face in list order, whatever else holds the edge.
    for (INT_PTR i = 0; i < candidates.GetCount(); ++i) {
        suObList one, out;
        one.AddTail(candidates.GetAt(i));
        // Each candidate is tried alone, in list order. The first one that holds the edge must be
        // the face found above.
        if (gc_getFacesThroughEdge(edge, &one, 0, &out) == 1) {
            EXPECT_EQ(found.GetAt(0), candidates.GetAt(i));
            break;
        }
    }
    // A face listed twice counts once.
    suObList twice;
    twice.AddTail(found.GetAt(0));
    twice.AddTail(found.GetAt(0));
    EXPECT_EQ(gc_getFacesThroughEdge(edge, &twice, 1, &found), 1);
    EXPECT_EQ(gc_getFacesThroughEdge(nullptr, &candidates, 1, &found), 0);
}

} // namespace
