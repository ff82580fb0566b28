// An edge's curve as a free B-curve: over the edge only, oriented with the edge on a closed
// curve, refused below the smallest working tolerance, nothing left behind.
#include "tests/support/bodyFixtures.h"
#include "brep/gcEdge.h"
#include "brep/gcVertex.h"
#include "geometry/gcBcurve.h"
#include "geometry/gcCurve.h"
#include "zepmfcu/utStatus.h"
#include <cmath>
#include <string>
#include "edsps/testSeam.h"
#include <gtest/gtest.h>

using namespace zep::fixtures;

namespace {

using EdgeConversionsTest = KernelSessionTest;

// Compares within 1e-7 and prints both points on failure, so that a mismatch shows which end is
// wrong and by how much.
void expectSame(const mgPoint_c& a, const mgPoint_c& b, const char* what) {
    EXPECT_TRUE(a.isSame(b, 1e-7)) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                   << b.x << ", " << b.y << ", " << b.z << ")";
}

TEST_F(EdgeConversionsTest, ArcOfAClosedCurveRunsFromTheEdgesStartToItsEnd) {
    // Three quarters of an ellipse, and the quarter the other way round: both pieces of one
    // closed curve, each B-curve covering only its edge and running with it.
    const mgPoint_c o(0, 0, 0);
    // Seen against the z axis, (4,0,0) is at 0 degrees and (0,-2,0) at 270. The first case
    // therefore covers 270 degrees and the second the remaining 90, crossing the point where the
    // full ellipse closes.
    struct Case {
        mgPoint_c start, end;
    } cases[] = {{{4, 0, 0}, {0, -2, 0}}, {{0, -2, 0}, {4, 0, 0}}};
    for (const Case& c : cases) {
        gcEdge_w* e = gcEdge_w::makeEllipticalArc(o, c.start, c.end, mgUnitVector_c(1, 0, 0),
                                                  mgUnitVector_c(0, 1, 0), mgUnitVector_c(0, 0, 1), 4, 2);
        ASSERT_NE(e, nullptr);
        // The returned curve is free and belongs to the caller, so each pass destroys it
        // separately from the edge.
        gcCurve_w* b = e->makeOrientedBcurve(0.01, 0, 0);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->identity(), gcCurve_w::splineCurveType());
        mgPoint_c bs, be;
        b->getEndPts(&bs, &be);
        expectSame(bs, c.start, "start");
        expectSame(be, c.end, "end");
        // The middle of the B-curve lies on the ellipse.
        double range[2] = {0, 0};
        b->getEndParams(range, nullptr);
        mgPoint_c mid;
        // Takes the middle of the parameter range, which need not be the middle by length; any
        // point of the piece must satisfy x²/16 + y²/4 = 1 for half axes 4 and 2.
        ASSERT_EQ(b->getParamPnt(0.5 * (range[0] + range[1]), &mid, nullptr, nullptr, nullptr), 1);
        EXPECT_NEAR(mid.x * mid.x / 16 + mid.y * mid.y / 4, 1.0, 1e-6);
        b->destroy();
        e->destroy();
    }
}

TEST_F(EdgeConversionsTest, OpenAndClosedEdgesKeepTheirCurvesWay) {
    int box = block(10, 20, 30);
    ASSERT_NE(box, 0);
    // The block's edges belong to the body, so only the B-curves made from them are destroyed
    // here.
    for (int tag : edgesOf(box)) {
        gcEdge_w* e = as<gcEdge_w>(tag);
        mgPoint_c s, t;
        e->getEndPts(&s, &t);
        gcCurve_w* b = e->makeOrientedBcurve(0.01, 0, 0);
        ASSERT_NE(b, nullptr);
        mgPoint_c bs, be;
        b->getEndPts(&bs, &be);
        // A line is an open curve: the B-curve covers the edge, in the line's direction.
        EXPECT_TRUE((bs.isSame(s, 1e-7) && be.isSame(t, 1e-7)) || (bs.isSame(t, 1e-7) && be.isSame(s, 1e-7)));
        b->destroy();
    }
    int cyl = cylinder(5, 20);
    ASSERT_NE(cyl, 0);
    for (int tag : edgesOf(cyl)) {
        gcCurve_w* b = as<gcEdge_w>(tag)->makeOrientedBcurve(0.01, 0, 0);
        ASSERT_NE(b, nullptr);  // a closed edge: the whole circle
        mgPoint_c bs, be;
        b->getEndPts(&bs, &be);
        // A full circle begins and ends at one point, so comparing its two ends is enough to show
        // that the whole edge was covered.
        expectSame(bs, be, "closed");
        b->destroy();
    }
}

TEST_F(EdgeConversionsTest, ToleranceBelowTheWorkingLimitIsRefused) {
    int box = block();
    gcEdge_w* e = as<gcEdge_w>(edgesOf(box).front());
    // The first conversion gives the edge's curve and vertex points their tags for good.
    if (gcCurve_w* first = e->makeOrientedBcurve(0.01, 0, 0)) first->destroy();
    // Counted only after the first conversion; taken earlier, the tags which that call hands out
    // for good would look like entities left behind.
    const int live = edsps_live_entity_count();
    EXPECT_EQ(e->makeOrientedBcurve(1e-3, 0, 0), nullptr);  // 1e-8 working tolerance
    // A null edge is answered with a null curve, and the count below covers this call as well as
    // the refused one.
    EXPECT_EQ(static_cast<const gcEdge_w*>(nullptr)->makeOrientedBcurve(0.01, 0, 0), nullptr);
    EXPECT_EQ(edsps_live_entity_count(), live);
    // The same edge converts again once the tolerance is large enough, so the refusal above came
    // from the tolerance and did not spoil the edge.
    gcCurve_w* b = e->makeOrientedBcurve(0.01, 0, 0);  // 1e-7
    EXPECT_NE(b, nullptr);
    if (b) b->destroy();
    EXPECT_EQ(edsps_live_entity_count(), live);
}

} // namespace

namespace {

// Unlike makeOrientedBcurve, which follows the line's own direction on an open curve,
// makeTrimmedCurve has to follow the edge. That is why the ends are compared in one fixed order
// here, with no swapped alternative.
TEST_F(EdgeConversionsTest, TrimmedCurveOfAnEdgeRunsWithTheEdge) {
    // Every edge of a block and of a cylinder: the trimmed curve starts at the edge's start and
    // ends at its end, whichever way the edge runs along its curve.
    for (int body : {block(10, 20, 30), cylinder(5, 20)}) {
        ASSERT_NE(body, 0);
        for (int tag : edgesOf(body)) {
            gcEdge_w* e = as<gcEdge_w>(tag);
            mgPoint_c s, t;
            e->getEndPts(&s, &t);
            gcCurve_w* c = e->makeTrimmedCurve();
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->identity(), gcCurve_w::trimmedType());
            mgPoint_c cs, ce;
            c->getEndPts(&cs, &ce);
            // For the cylinder's ring edges s and t are the same point, so both checks then
            // compare against the ring's start.
            expectSame(cs, s, "start");
            expectSame(ce, t, "end");
            c->destroy();
        }
    }
    EXPECT_EQ(static_cast<const gcEdge_w*>(nullptr)->makeTrimmedCurve(), nullptr);
}

TEST_F(EdgeConversionsTest, MinimumBodyTakesTheResultOnlyOnSuccess) {
    // The -1 markers make sure that the later values were really written by the call.
    int slot = -1, result = -1, fail = -1;
    gc_makeMinimumBody(&slot, &result, &fail);
    EXPECT_EQ(fail, 0);
    EXPECT_NE(slot, 0);
    EXPECT_EQ(result, slot);
    int type = 0, ifail = 0;
    // Asks the kernel itself for the class of the new entity, so the check does not rest on the
    // wrapper's own idea of it.
    gc_kernelCall([&] { ENBYTY(&result, &type, &ifail); });
    EXPECT_EQ(type, gcBody_w::minimumBodyType());
    // A refused kernel call leaves the result as it was.
    edsps_seam_arm("CRMINO", edsps::FAULT_BAD_VALUE);
    // With CRMINO made to fail, 7 stands for a result the caller already holds; it must survive
    // while the failure code is passed on.
    int kept = 7;
    gc_makeMinimumBody(&slot, &kept, &fail);
    EXPECT_EQ(fail, edsps::FAULT_BAD_VALUE);
    EXPECT_EQ(kept, 7);
}

} // namespace

namespace {

// Counts the control points of a spline curve. getCtrlPoints hands over an array that the caller
// must release with delete[], and the curve is wrapped again as a gcBcurve_w by its tag, so call
// this only on curves known to be B-curves.
int ctrlPointCount(gcCurve_w* c) {
    mgPoint_c* pts = nullptr;
    const int n = gc_wrap<gcBcurve_w>(c->tag())->getCtrlPoints(&pts);
    delete[] pts;
    return n;
}

TEST_F(EdgeConversionsTest, CurveCopyOfARingStartsAtItsStartInTheFormAsked) {
    const int wire = circleWire(5.0);
    gcEdge_w* ring = as<gcEdge_w>(edgesOf(wire)[0]);
    mgPoint_c s, e;
    // The result 0 says that the ring has no vertices; s still receives the point where the ring
    // starts, which the copies below must start at too.
    ASSERT_EQ(ring->getEndPts(&s, &e), 0);
    // With convert 1 the copy must have exactly 8 control points. With convert 0 only its class,
    // its ends and the clean-up are checked.
    struct Case {
        int convert;
        int ctrl;  // control points; 0: any
    } cases[] = {{1, 8}, {0, 0}};
    // Baseline for the whole loop: each pass destroys its copy and must come back to this count,
    // so a temporary left by one form cannot hide behind the other.
    const int live = edsps_live_entity_count();
    for (const Case& c : cases) {
        gcCurve_w* b = ring->makeCurveCopy(1, c.convert, 0.01);
        ASSERT_NE(b, nullptr) << c.convert;
        EXPECT_EQ(b->identity(), gcCurve_w::splineCurveType());
        if (c.ctrl) EXPECT_EQ(ctrlPointCount(b), c.ctrl) << "quarter form";
        mgPoint_c bs, be;
        b->getEndPts(&bs, &be);
        expectSame(bs, s, "starts at the ring's start");
        expectSame(be, s, "closed");
        b->destroy();
        EXPECT_EQ(edsps_live_entity_count(), live) << "the temporary vertex and curves are gone";
    }
    // The ring is as it was: no vertex shown, the same start.
    PK_ENTITY_t v[2] = {1, 1};
    PK_EDGE_ask_vertices(ring->tag(), v);
    EXPECT_EQ(v[0], 0);
    // Asking the ring again shows that adding and removing a temporary vertex did not shift its
    // start.
    mgPoint_c s2, e2;
    ring->getEndPts(&s2, &e2);
    expectSame(s2, s, "ring start kept");
}

TEST_F(EdgeConversionsTest, CurveCopyOfAnArcRunsAsAskedWithTheMiddlePointDropped) {
    const mgPoint_c o(0, 0, 0), a(5, 0, 0), b(0, 5, 0);
    gcEdge_w* arc = gcEdge_w::makeCirArc(o, a, b, mgUnitVector_c(0, 0, 1));
    ASSERT_NE(arc, nullptr);
    gcCurve_w* plain = arc->makeOrientedBcurve(0.01, 0, 0);
    ASSERT_NE(plain, nullptr);
    // Size of the plain conversion, kept as the upper limit for the copies below.
    const int plainCount = ctrlPointCount(plain);
    plain->destroy();
    // Forward 1 runs from a to b as the arc does; forward 0 must give the same arc from b to a.
    struct Case {
        int forward;
        mgPoint_c start, end;
    } cases[] = {{1, a, b}, {0, b, a}};
    for (const Case& c : cases) {
        gcCurve_w* copy = arc->makeCurveCopy(c.forward, 0, 0.01);
        ASSERT_NE(copy, nullptr);
        mgPoint_c cs, ce;
        copy->getEndPts(&cs, &ce);
        expectSame(cs, c.start, "start");
        expectSame(ce, c.end, "end");
        double range[2] = {0, 0};
        copy->getEndParams(range, nullptr);
        mgPoint_c mid;
        ASSERT_EQ(copy->getParamPnt(0.5 * (range[0] + range[1]), &mid, nullptr, nullptr, nullptr), 1);
        // Both directions must still pass through the arc: dropping a control point may not pull
        // the curve off the radius of 5.
        EXPECT_NEAR((mid - o).len(), 5.0, 1e-6) << "still on the circle";
        // The copy may equal the plain conversion in size but never exceed it.
        EXPECT_LE(ctrlPointCount(copy), plainCount);
        copy->destroy();
    }
    EXPECT_EQ(static_cast<gcEdge_w*>(nullptr)->makeCurveCopy(1, 0, 0.01), nullptr);
    EXPECT_EQ(arc->makeCurveCopy(1, 0, 1e-3), nullptr);  // below the working tolerance
    arc->destroy();
}

// A wire edge on an SP-curve of a cylinder of radius 5: a straight line in (u, v).
int spcurveWireEdge() {
    // The surface is a cylinder of radius 5 around the z axis through the origin; the curve below
    // is defined in its parameters.
    const double point[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, radius = 5.0;
    int surface = 0, ifail = 0;
    CRCYSU(point, axis, &radius, &surface, &ifail);
    // Two coordinates per control point, order 2 (degree 1) and two control points, which calls
    // for 2 + 2 = 4 knots.
    const int dim = 2, order = 2, count = 2, nprops = 0;
    // The control points are (0, 0) and (1, 5) in (u, v). With u as the angle and v as the height,
    // the line becomes a piece of helix that turns by one radian while rising 5.
    const double ctrl[4] = {0.0, 0.0, 1.0, 5.0}, knots[4] = {0.0, 0.0, 1.0, 1.0};
    int n = 0, curves = 0;
    CRSPCU(&surface, &dim, &order, &count, ctrl, knots, &nprops, nullptr, &n, &curves, &ifail);
    // Gives 0 on failure, which the tests catch by asserting that the wrapped edge is not null.
    if (ifail != 0 || n != 1) return 0;
    int curve = 0;
    const int first = 1;
    // The new curve comes back inside a kernel list. Its first entry is read before the list is
    // deleted; the curve itself lives on and is used for the body.
    GTTGLI(&curves, &first, &first, &curve, &ifail);
    DELIST(&curves, &ifail);
    // Without bounds the wire covers the curve's full range, so the two bound arrays may be null.
    const int nbounds = 0;
    int body = 0;
    CRBYGE(&curve, &nbounds, nullptr, nullptr, &body, &ifail);
    return ifail == 0 ? edgesOf(body).at(0) : 0;
}

TEST_F(EdgeConversionsTest, SurfaceCurveIsReplacedInPlaceByASpline) {
    gcEdge_w* e = as<gcEdge_w>(spcurveWireEdge());
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->curveType(), gcCurve_w::surfaceParametricType());
    mgPoint_c s, t;
    e->getEndPts(&s, &t);
    // Ends and length are read before the conversion, since the edge's curve is replaced in place
    // and the old values could not be asked for later.
    const double length = e->curveLength();
    // convert2Spl answers 1 when the curve was replaced, 0 when the kernel refused, and -1 when
    // there was nothing to convert.
    ASSERT_EQ(e->convert2Spl(), 1);
    EXPECT_EQ(e->curveType(), gcCurve_w::splineCurveType());
    mgPoint_c s2, t2;
    e->getEndPts(&s2, &t2);
    expectSame(s2, s, "start kept");
    expectSame(t2, t, "end kept");
    // Looser than the 1e-9 used for exact copies in these tests, because the spline approximates
    // the surface curve.
    EXPECT_NEAR(e->curveLength(), length, 1e-5);
    double t0 = 0, t1 = 0;
    int closed = 0;
    e->getEndParams(&t0, &t1, &closed);
    mgPoint_c mid;
    // The ends alone would also match a straight chord; a point from the middle of the range shows
    // that the spline follows the surface.
    ASSERT_EQ(e->getParamPt(0.5 * (t0 + t1), &mid, nullptr), 1);
    EXPECT_NEAR(std::hypot(mid.x, mid.y), 5.0, 1e-5) << "still on the cylinder";
    // Now a B-curve: nothing more to convert.
    EXPECT_EQ(e->convert2Spl(), -1);
}

TEST_F(EdgeConversionsTest, SurfaceCurveEdgeCopiesAsASurfaceCurve) {
    gcEdge_w* e = as<gcEdge_w>(spcurveWireEdge());
    ASSERT_NE(e, nullptr);
    gcEdge_w* copy = e->makeCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->curveType(), gcCurve_w::surfaceParametricType());
    EXPECT_NEAR(copy->curveLength(), e->curveLength(), 1e-9);
    // The copy has its own curve entity, so destroying the copy leaves the original edge with its
    // curve.
    EXPECT_NE(copy->getCurve(), e->getCurve());
    copy->destroy();
}

TEST_F(EdgeConversionsTest, ConversionRefusedByTheKernelPutsTheOldCurveBack) {
    gcEdge_w* e = as<gcEdge_w>(spcurveWireEdge());
    ASSERT_NE(e, nullptr);
    // Kept as a pointer, so that the later comparison proves the very same curve is back and not
    // an equal one.
    gcCurve_w* old = e->getCurve();
    const int before = edsps_live_entity_count();
    // Makes the attaching step fail, the point at which the edge could be left without a curve.
    edsps_seam_arm("ATTGEO", edsps::FAULT_ALGORITHM);
    EXPECT_EQ(e->convert2Spl(), 0);
    edsps_seam_clear();
    // An unchanged count shows that the spline made for the refused conversion is gone as well.
    EXPECT_EQ(edsps_live_entity_count(), before);
    EXPECT_EQ(e->getCurve(), old);
    EXPECT_EQ(e->curveType(), gcCurve_w::surfaceParametricType());
    mgPoint_c s, t;
    EXPECT_EQ(e->getEndPts(&s, &t), 2) << "the edge is attached again";
    // Lines, dead edges and other entities are not converted.
    gcEdge_w* line = gcEdge_w::make(mgPoint_c(0, 0, 0), mgPoint_c(1, 0, 0));
    EXPECT_EQ(line->convert2Spl(), -1);
    EXPECT_EQ(line->curveType(), gcCurve_w::lineType());
    line->destroy();
    // The line edge was destroyed just above, so this call meets a dead tag.
    EXPECT_EQ(line->convert2Spl(), -1);
    EXPECT_EQ(as<gcEdge_w>(facesOf(block())[0])->convert2Spl(), -1);
}

TEST_F(EdgeConversionsTest, SavedEdgeReadsBackAsAWireOfItsCurve) {
    gcEdge_w* e = gcEdge_w::makeCirArc(mgPoint_c(0, 0, 0), mgPoint_c(2, 0, 0), mgPoint_c(0, 2, 0), mgUnitVector_c(0, 0, 1));
    ASSERT_NE(e, nullptr);
    std::string name = "arc";
    // save takes a writable character buffer, hence data() on a string object and not a literal.
    ASSERT_EQ(e->save(name.data()), 1);
    utStatus_c status;
    gcBody_w* back = gcBody_w::restore(CString("arc"), 1, &status);
    ASSERT_NE(back, nullptr);
    std::vector<int> edges = edgesOf(back->tag());
    ASSERT_EQ(edges.size(), 1u);
    // A quarter circle of radius 2 has the length 2 · π / 2 = π.
    EXPECT_NEAR(as<gcEdge_w>(edges[0])->curveLength(), M_PI, 1e-9);
    back->destroy();
    e->destroy();
    EXPECT_EQ(e->save(name.data()), 0);  // a dead edge
}

TEST_F(EdgeConversionsTest, MergeAndMoveVertex) {
    // Two pieces of one line joined at a vertex merge back into one edge.
    const int wire = lineWire(10.0);
    gcEdge_w* edge = as<gcEdge_w>(edgesOf(wire)[0]);
    // Splits the single edge of the wire into two that share a new vertex at x = 4.
    ASSERT_EQ(edge->splitAtPoint(mgPoint_c(4, 0, 0), nullptr, nullptr), 1);
    ASSERT_EQ(edgesOf(wire).size(), 2u);
    gcVertex_w* middle = nullptr;
    // The new vertex is found by position, as the order of the vertex list is not relied on. The
    // comparison is exact because the vertex was placed at these very coordinates.
    for (int v : verticesOf(wire))
        if (as<gcVertex_w>(v)->point() == mgPoint_c(4, 0, 0)) middle = as<gcVertex_w>(v);
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(edge->merge(middle), 1);
    EXPECT_EQ(edgesOf(wire).size(), 1u);
    EXPECT_EQ(edge->merge(nullptr), 0);  // nothing left to merge
    EXPECT_EQ(static_cast<gcEdge_w*>(nullptr)->merge(nullptr), 0);

    // A ring restarts where asked; an open edge whose vertices cannot be merged stays.
    gcEdge_w* ring = as<gcEdge_w>(edgesOf(circleWire(5.0))[0]);
    // The new start has to lie on the ring: (0,5,0) is on the circle of radius 5.
    ASSERT_EQ(ring->moveVertex(mgPoint_c(0, 5, 0)), 1);
    mgPoint_c s, t;
    ring->getEndPts(&s, &t);
    expectSame(s, mgPoint_c(0, 5, 0), "restarted");
    // Still the full circumference, so restarting the ring did not cut a piece off it.
    EXPECT_NEAR(ring->curveLength(), 2 * M_PI * 5.0, 1e-9);
    const int single = lineWire(3.0);
    gcEdge_w* open = as<gcEdge_w>(edgesOf(single)[0]);
    EXPECT_EQ(open->moveVertex(mgPoint_c(1, 0, 0)), 0);
    // The refused move must not leave the edge split at the requested point, which would show up
    // as two edges.
    EXPECT_EQ(edgesOf(single).size(), 1u);
    EXPECT_EQ(static_cast<gcEdge_w*>(nullptr)->moveVertex(mgPoint_c(1, 0, 0)), 0);
}

TEST_F(EdgeConversionsTest, KeeperDestroysTheBodyOfItsEdge) {
    const int before = edsps_live_entity_count();
    gcBody_w* body = nullptr;
    {
        // The inner scope decides when the keeper's destructor runs; the body has to be alive
        // inside it and gone right after.
        gcEdgeKeeper_c keeper;
        keeper.edge = gcEdge_w::make(mgPoint_c(0, 0, 0), mgPoint_c(1, 1, 1));
        ASSERT_NE(keeper.edge, nullptr);
        // The body is asked for while the edge is alive, since the edge goes together with it.
        body = keeper.edge->getBody();
        EXPECT_TRUE(alive(body->tag()));
    }
    EXPECT_FALSE(alive(body->tag()));
    EXPECT_EQ(edsps_live_entity_count(), before);
    { gcEdgeKeeper_c empty; }  // owns nothing: nothing happens
}

} // namespace

namespace {

TEST_F(EdgeConversionsTest, DeadZeroAndWrongClassEdgesChangeAndLeaveNothing) {
    const int box = block();
    const int dead = block(1, 1, 1);
    const int deadEdge = edgesOf(dead)[0];
    // Deleted before the live count is taken, so its disappearance is not part of the comparison.
    deleteEntity(dead);
    const int face = facesOf(box)[0];
    // The face tag belongs to this box. A call that mistook the face for an edge could change the
    // box, so its edges are recorded up front.
    const std::vector<int> boxEdges = edgesOf(box);
    const int live = edsps_live_entity_count();
    std::string name = "never";
    // Zero, a deleted edge and a live face go through each operation, and the tag is printed with
    // a failure to tell them apart.
    for (int tag : {0, deadEdge, face}) {
        gcEdge_w* e = as<gcEdge_w>(tag);
        EXPECT_EQ(e->makeCurveCopy(1, 1, 0.01), nullptr) << tag;
        EXPECT_EQ(e->convert2Spl(), -1) << tag;
        EXPECT_EQ(e->save(name.data()), 0) << tag;
        EXPECT_EQ(e->merge(nullptr), 0) << tag;
        EXPECT_EQ(e->moveVertex(mgPoint_c(0, 0, 0)), 0) << tag;
        EXPECT_EQ(e->makeCopy(), nullptr) << tag;
        EXPECT_EQ(e->createEwire(0), nullptr) << tag;
        { gcEdgeKeeper_c keeper; keeper.edge = e; }
        // Checked after the keeper's scope has closed, so it covers the destructor too: a keeper
        // holding a face must not destroy the box.
        EXPECT_EQ(edsps_live_entity_count(), live) << tag;
    }
    // The same tags in the same order as before, which also rules out an edge being replaced by an
    // equal one.
    EXPECT_EQ(edgesOf(box), boxEdges);
    EXPECT_EQ(facesOf(box).size(), 6u);
}

} // namespace
