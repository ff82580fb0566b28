/*
 * Checks the curve data that gcEdge_w gives for the straight edges of a block and the ring edges
 * of a cylinder. Edge end points follow the edge, while getCurveData reports in the direction of
 * the curve, with a sense flag linking the two. Positions, parameters, tangents and lengths are
 * cross-checked against each other and against the vertices, so an error in one query shows up as
 * a disagreement with another. The remaining tests cover tolerant vertices, parameter ranges that
 * touch zero, and tags that are no usable edge.
 */
#include "tests/brep/brepEdgeTestSupport.h"
#include "geometry/gcCurve.h"
#include "mathgeom/suDynArray.h"
#include <cmath>

using namespace brepEdgeTest;

namespace {
class EdgeCurveTest : public KernelSessionTest {};

// A ring edge is recognised by having no start vertex. Gives null when the body has none, so the
// caller asserts before using it.
gcEdge_w* anyRingEdge(int body) {
    for (gcEdge_w* e : edgeWrappers(body))
        if (!e->startVertex()) return e;
    return nullptr;
}

TEST_F(EdgeCurveTest, StraightEdgeDataAgreesWithItsVertices) {
    int body = block(10.0, 20.0, 30.0);
    for (gcEdge_w* e : edgeWrappers(body)) {
        mgPoint_c s, f;
        ASSERT_EQ(e->getEndPts(&s, &f), 2);
        EXPECT_LT(distance(s, e->startVertex()->point()), 1e-12);
        EXPECT_LT(distance(f, e->endVertex()->point()), 1e-12);

        gcCurve_w* curve = nullptr;
        // Starting sense and closed at -1 keeps an unwritten output from passing as a valid 0 or
        // 1.
        int type = 0, sense = -1, closed = -1;
        mgPoint_c cs, cf;
        double t0 = 0.0, t1 = 0.0;
        ASSERT_EQ(e->getCurveData(&curve, &type, &cs, &cf, &t0, &t1, &sense, &closed), 1);
        EXPECT_EQ(type, 3001);
        EXPECT_EQ(e->curveType(), 3001);
        EXPECT_EQ(closed, 0);
        EXPECT_EQ(curve, e->getCurve());
        EXPECT_EQ(curve, e->getEdgeCurve());
        // With a nonzero sense the curve's start is the edge's start; otherwise the edge starts
        // where the curve ends.
        EXPECT_LT(distance(sense ? cs : cf, s), 1e-9);
        EXPECT_NEAR(e->curveLength(), distance(s, f), 1e-9);

        double p0 = 0.0, p1 = 0.0;
        int c = -1;
        EXPECT_EQ(e->getEndParams(&p0, &p1, &c), 1);
        // Exact equality is intended: both queries must return the same stored range, not two
        // separately computed ones.
        EXPECT_EQ(p0, t0);
        EXPECT_EQ(p1, t1);

        // Parameter of the middle point and back.
        mgPoint_c mid = interpolate(0.5, s, f), back;
        double t = 0.0;
        // A round trip, point to parameter to point, which works without knowing how the line is
        // parametrised.
        ASSERT_EQ(e->getPtParam(mid, &t, 0), 1);
        ASSERT_EQ(e->getParamPt(t, &back, nullptr), 1);
        EXPECT_LT(distance(mid, back), 1e-9);
        ASSERT_EQ(e->getPtParam(mid, &t, 1), 1);

        mgPoint_c es, ef;
        mgVector_c ds, df;
        ASSERT_EQ(e->getEndTangents(&es, &ef, &ds, &df), 1);
        EXPECT_LT(distance(es, s), 1e-9);
        // Both tangents point from s towards f, even the one at the far end; neither is turned
        // outward as dirAtEndPt can do.
        EXPECT_GT((f - s) % ds, 0.0);
        EXPECT_GT((f - s) % df, 0.0);

        int curveTag = 0, kind = 0;
        double a[3], b[3], q0, q1;
        e->param(&curveTag, &kind, a, b, &q0, &q1);
        EXPECT_EQ(curveTag, curve->tag());
        EXPECT_EQ(q0, t0);
    }
}

TEST_F(EdgeCurveTest, DirectionAtTheEndsPointsOutwardWhenAsked) {
    int body = block(10.0, 20.0, 30.0);
    gcEdge_w* e = as<gcBody_w>(body)->getFirstEdge();
    mgPoint_c s, f;
    e->getEndPts(&s, &f);
    mgUnitVector_c along(f - s), dir;
    // Only the start with outward set gives -1, because leaving the edge there means going against
    // it. At the end, outward and along the edge are the same direction, so both settings give 1.
    // Passing a vertex or a point must make no difference.
    struct Case {
        bool atStart, byVertex;
        int outward;
        double expected; // dir . along
    } cases[] = {{true, true, 1, -1.0}, {true, true, 0, 1.0}, {false, true, 1, 1.0},
                 {false, true, 0, 1.0}, {true, false, 1, -1.0}, {true, false, 0, 1.0},
                 {false, false, 1, 1.0}, {false, false, 0, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.atStart << c.byVertex << c.outward);
        int ok = c.byVertex ? e->dirAtEndPt(c.atStart ? e->startVertex() : e->endVertex(), &dir, c.outward)
                            : e->dirAtEndPt(c.atStart ? s : f, &dir, c.outward);
        ASSERT_EQ(ok, 1);
        EXPECT_NEAR(dir % along, c.expected, 1e-12);
    }
    // A block has eight vertices and the edge uses two, so one that is not on the edge is certain
    // to be found.
    gcVertex_w* foreign = nullptr;
    for (int v : verticesOf(body))
        if (as<gcVertex_w>(v) != e->startVertex() && as<gcVertex_w>(v) != e->endVertex())
            foreign = as<gcVertex_w>(v);
    EXPECT_EQ(e->dirAtEndPt(foreign, &dir, 1), 0);
    EXPECT_EQ(e->dirAtEndPt(nullptr, &dir, 1), 0);
    // A point on the edge but not at one of its ends is refused as well.
    EXPECT_EQ(e->dirAtEndPt(interpolate(0.5, s, f), &dir, 1), 0);
}

TEST_F(EdgeCurveTest, PointFromLengthWalksFromEitherEnd) {
    int body = block(10.0, 20.0, 30.0);
    gcEdge_w* e = as<gcBody_w>(body)->getFirstEdge();
    mgPoint_c s, f, out;
    e->getEndPts(&s, &f);
    double length = distance(s, f);
    ASSERT_EQ(e->getPtFromLength(s, length, &out), 1);
    EXPECT_LT(distance(out, f), 1e-9);
    ASSERT_EQ(e->getPtFromLength(s, 0.0, &out), 1);
    EXPECT_LT(distance(out, s), 1e-9);
    // The walk starts at the end that was passed in: a quarter of the length back from f lies at
    // 0.75 of the way from s to f.
    ASSERT_EQ(e->getPtFromLength(f, 0.25 * length, &out), 1);
    EXPECT_LT(distance(out, interpolate(0.75, s, f)), 1e-7);
    // Going past the far end by as little as 1e-6 is refused; the point is not clamped to the end.
    EXPECT_EQ(e->getPtFromLength(s, length + 1e-6, &out), 0);
    EXPECT_EQ(e->getPtFromLength(interpolate(0.5, s, f), 1.0, &out), 0);
}

TEST_F(EdgeCurveTest, RingEdgeUsesItsCurveAndItsSeamTakesTheStartParameter) {
    int body = cylinder(5.0, 20.0);
    gcEdge_w* ring = anyRingEdge(body);
    ASSERT_NE(ring, nullptr);
    // The start value lies off the ring, so the closeness check below passes only if both points
    // were written, although the result is 0.
    mgPoint_c s(1, 1, 1), f;
    EXPECT_EQ(ring->getEndPts(&s, &f), 0);
    EXPECT_LT(distance(s, f), 1e-9);
    EXPECT_EQ(ring->curveType(), 3002);
    double t0 = 0.0, t1 = 0.0;
    int closed = 0;
    ASSERT_EQ(ring->getEndParams(&t0, &t1, &closed), 1);
    EXPECT_EQ(closed, 1);
    double t = -1.0;
    // On a closed edge the seam point belongs to both t0 and t1; the lower end of the range must
    // be chosen.
    ASSERT_EQ(ring->getPtParam(s, &t, 0), 1);
    EXPECT_NEAR(t, t0, 1e-9);
    // A closed edge cannot be walked by length.
    mgPoint_c out;
    EXPECT_EQ(ring->getPtFromLength(s, 1.0, &out), 0);
    EXPECT_NEAR(ring->curveLength(), 2.0 * M_PI * 5.0, 1e-3);

    // At the middle of a circle the second derivative points to the centre.
    mgPoint_c mid;
    mgUnitVector_c tangent, second;
    ASSERT_EQ(ring->getMidData(&mid, &tangent, &second), 1);
    // The cylinder stands on the z axis, so the circle's centre has x = y = 0 at the height of the
    // middle point.
    mgPoint_c centre(0.0, 0.0, mid.z);
    // Both are unit vectors, so a dot product of 1 means the same direction, and 0 below means a
    // right angle.
    EXPECT_NEAR(second % mgUnitVector_c(centre - mid), 1.0, 1e-9);
    EXPECT_NEAR(tangent % second, 0.0, 1e-9);
}

TEST_F(EdgeCurveTest, TolerantVertexSendsEndPointsToTheCurve) {
    int body = block(10.0, 20.0, 30.0);
    gcEdge_w* e = as<gcBody_w>(body)->getFirstEdge();
    mgPoint_c vs = e->startVertex()->point(), ve = e->endVertex()->point();
    // Once the start vertex carries its own tolerance, the ends are compared within 1e-7 and no
    // longer within the 1e-12 used for exact vertices.
    e->startVertex()->setTol(2e-8);
    mgPoint_c s, f;
    EXPECT_EQ(e->getEndPts(&s, &f), 2);
    EXPECT_LT(distance(s, vs), 1e-7);
    EXPECT_LT(distance(f, ve), 1e-7);
}

TEST_F(EdgeCurveTest, MidDataOfALineLeavesTheSecondDerivativeAlone) {
    int body = block();
    gcEdge_w* e = as<gcBody_w>(body)->getFirstEdge();
    mgPoint_c s, f, mid;
    e->getEndPts(&s, &f);
    // A unit vector is normalised when built, so (7,0,0) is held as (1,0,0). Reading x as 1.0
    // later shows that getMidData left it alone.
    mgUnitVector_c tangent, second(7.0, 0.0, 0.0);
    ASSERT_EQ(e->getMidData(&mid, &tangent, &second), 1);
    EXPECT_LT(distance(mid, interpolate(0.5, s, f)), 1e-9);
    // The absolute value allows for a tangent that follows the curve against the edge.
    EXPECT_NEAR(std::fabs(tangent % mgUnitVector_c(f - s)), 1.0, 1e-12);
    EXPECT_EQ(second.x(), 1.0);
    // Both outputs may be left out; the call still succeeds.
    EXPECT_EQ(e->getMidTangent(nullptr, nullptr), 1);

    suDynamicArray<mgPoint_c> points;
    double t0 = 0.0, t1 = 0.0;
    e->getEndParams(&t0, &t1, nullptr);
    ASSERT_GE(e->tesselate(t0, t1, &points, 0.01), 2);
    EXPECT_LT(distance(points[0], s), 1e-9);
    EXPECT_LT(distance(points[points.getSize() - 1], f), 1e-9);
}

// The curve's range is moved off zero, on the side where the curve lies.
TEST_F(EdgeCurveTest, TrimmedCurveParamsKeepAwayFromZero) {
    int body = block();
    gcEdge_w* e = as<gcBody_w>(body)->getFirstEdge();
    gcCurve_w* line = e->getCurve();
    // A range touching zero is pulled in by 1e-8 at that end: 0 to 1 becomes 1e-8 to 1, and -1 to
    // 0 becomes -1 to -1e-8. The range 2 to 3 does not touch zero and stays as it is.
    struct Case {
        double t0, t1, want0, want1;
    } cases[] = {{0.0, 1.0, 1e-8, 1.0}, {-1.0, 0.0, -1.0, -1e-8}, {2.0, 3.0, 2.0, 3.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t0);
        int trimmed = 0, ifail = 0, curve = line->tag();
        // Builds a trimmed curve on the edge's line with exactly the range of the case; its tag is
        // then handed to the edge's query.
        gc_kernelCall([&] { CRTRCU(&curve, &c.t0, &c.t1, &trimmed, &ifail); });
        ASSERT_EQ(ifail, 0);
        double p0[3], p1[3], r0 = 0.0, r1 = 0.0;
        e->getTrimmedCurveParams(trimmed, nullptr, p0, p1, &r0, &r1);
        EXPECT_NEAR(r0, c.want0, 1e-15);
        EXPECT_NEAR(r1, c.want1, 1e-15);
        mgPoint_c at;
        // The returned end point has to match the returned parameter, so it is evaluated on the
        // untrimmed line.
        line->getParamPnt(r1, &at, nullptr, nullptr, nullptr);
        EXPECT_LT(distance(at, mgPoint_c(p1[0], p1[1], p1[2])), 1e-9);
        deleteEntity(trimmed);
    }
}

TEST_F(EdgeCurveTest, BadTagsGiveNeutralResults) {
    // Each query must answer with its own neutral value, and the trace names the tag that failed.
    for (int t : nullDeadAndFaceTags()) {
        SCOPED_TRACE(t);
        gcEdge_w* e = as<gcEdge_w>(t);
        mgPoint_c s(1, 2, 3), f(4, 5, 6);
        EXPECT_EQ(e->getEndPts(&s, &f), -1);
        EXPECT_EQ(s, mgPoint_c(1, 2, 3));
        // A non-null marker: getCurveData must reset the curve to null on failure, whereas
        // getEndPts above leaves its points untouched.
        gcCurve_w* curve = as<gcCurve_w>(-1);
        int type = 0;
        EXPECT_EQ(e->getCurveData(&curve, &type, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
        EXPECT_EQ(curve, nullptr);
        EXPECT_EQ(e->curveType(), 0);
        EXPECT_EQ(e->getCurve(), nullptr);
        EXPECT_EQ(e->getEdgeCurve(), nullptr);
        EXPECT_EQ(e->curveLength(), 0.0);
        double param = 0.0;
        EXPECT_EQ(e->getPtParam(s, &param, 0), 0);
        EXPECT_EQ(e->getParamPt(0.0, &s, nullptr), 0);
        EXPECT_EQ(e->getPtFromLength(s, 1.0, &f), 0);
        mgUnitVector_c dir;
        EXPECT_EQ(e->dirAtEndPt(s, &dir, 1), 0);
        EXPECT_EQ(e->getMidData(&s, &dir, nullptr), 0);
        EXPECT_EQ(e->getEndTangents(&s, &f, nullptr, nullptr), 0);
    }
}
} // namespace
