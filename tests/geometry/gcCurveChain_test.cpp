// Curve chains, the ordered edges of a face's first loop, span polylines and B-splines through
// points, on real kernel curves and faces.
#include "tests/geometry/geomTestSupport.h"
#include "tests/support/bodyFixtures.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "geometry/gcCurve.h"
#include "geometry/gcCurveChain.h"
#include "mathgeom/mgPoint.h"
#include "mfc/CDWordArray.h"
#include <algorithm>
#include <cmath>

using namespace zep::fixtures;

namespace {
// Exercises free functions that order curves into a chain, list the edges round a face, run a
// B-spline through points and sample a curve into a polyline. Small helpers make the lines and
// circles directly in the kernel, and results are judged by geometry: touching ends, distance to
// the curve, tangent direction and length. Several functions return a count and hand back new
// arrays, which the test deletes with delete[]. Invalid input is checked for what happens to the
// output pointer, which differs from function to function.
class CurveChainTest : public KernelSessionTest {};

// A line piece from a to b.
gcCurve_w* segment(const mgPoint_c& a, const mgPoint_c& b) {
    // The difference gives both direction and length, so a and b must not coincide. The trim
    // starts at parameter 0 on a: from (0, 0, 0) to (5, 0, 0) the piece runs over 0..5.
    mgVector_c d = b - a;
    double p[3] = {a.x, a.y, a.z}, dir[3] = {d.x(), d.y(), d.z()};
    int line = 0, piece = 0, ifail = 0;
    gc_kernelCall([&] { CRLICU(p, dir, &line, &ifail); });
    double t0 = 0.0, t1 = d.len();
    gc_kernelCall([&] { CRTRCU(&line, &t0, &t1, &piece, &ifail); });
    return gc_wrap<gcCurve_w>(piece);
}

gcCurve_w* circle(double radius) {
    double c[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    int tag = 0, ifail = 0;
    gc_kernelCall([&] { CRCICU(c, axis, &radius, &tag, &ifail); });
    return gc_wrap<gcCurve_w>(tag);
}

double distanceToCurve(gcCurve_w* c, const mgPoint_c& p) {
    double t = 0, d = -1;
    c->getNearestPt(p, &t, nullptr, &d);
    return d;
}
}  // namespace

TEST_F(CurveChainTest, ChainsTouchingCurvesAndDropsTheRest) {
    mgPoint_c a(0, 0, 0), b(1, 0, 0), c(1, 1, 0), d(0, 1, 0);
    gcCurve_w* first = segment(a, b);
    gcCurve_w* middle = segment(c, b);  // runs against the chain: never reversed
    gcCurve_w* last = segment(c, d);
    gcCurve_w* apart = segment(mgPoint_c(5, 5, 5), mgPoint_c(6, 5, 5));
    // The input is shuffled and has a stray curve in the middle, so the chain has to be found from
    // the ends and not from the order given.
    gcCurve_w* curves[4] = {middle, first, apart, last};
    CDWordArray ids;
    // The ids stand in the same order as the curves and must be moved and dropped along with them.
    for (DWORD id : {20u, 10u, 99u, 30u}) ids.Add(id);
    ASSERT_EQ(chainCurves(4, curves, &ids), 3);
    // A chain may be listed from either end, and both are accepted; only middle has a fixed place.
    bool forward = curves[0] == first;
    EXPECT_EQ(curves[0], forward ? first : last);
    EXPECT_EQ(curves[1], middle);
    EXPECT_EQ(curves[2], forward ? last : first);
    // The array keeps its four slots; the one after the chain is set to null.
    EXPECT_EQ(curves[3], nullptr);
    // Unlike the curve array, the id list shrinks, so 99 is gone with its curve.
    ASSERT_EQ(ids.GetSize(), 3);
    EXPECT_EQ(ids.GetAt(0), forward ? 10u : 30u);
    EXPECT_EQ(ids.GetAt(1), 20u);
    EXPECT_TRUE(apart->isValid()) << "a dropped curve is not deleted";

    gcCurve_w* single[1] = {first};
    // One curve is a chain by itself, and the id list is optional.
    EXPECT_EQ(chainCurves(1, single, nullptr), 1);
    EXPECT_EQ(chainCurves(0, single, nullptr), 0);
}

TEST_F(CurveChainTest, OrderedEdgesOfTheFirstLoopOnly) {
    int solid = blockWithHole(40.0, 30.0, 10.0, 5.0);
    int top = flatFaceAt(solid, 2, 5.0);
    gcEdge_w** edges = nullptr;
    int n = gc_getOrderedEdges(top, &edges);
    ASSERT_EQ(n, 4) << "the hole's loop is not listed";
    // The modulo compares the last edge with the first, so the loop must close. An edge may run
    // against the loop, hence all four pairings of ends.
    for (int i = 0; i < n; ++i) {
        mgPoint_c s0, e0, s1, e1;
        edges[i]->getEndPts(&s0, &e0);
        edges[(i + 1) % n]->getEndPts(&s1, &e1);
        bool touch = s0 == s1 || s0 == e1 || e0 == s1 || e0 == e1;
        EXPECT_TRUE(touch) << "fin order: edge " << i << " meets the next";
        EXPECT_EQ(edges[i]->curveType(), 3001);
    }
    // Only the array is released here, not the edges it points to.
    delete[] edges;
    // The address is a marker that is never followed. With no face the function must return before
    // touching the output.
    gcEdge_w** untouched = reinterpret_cast<gcEdge_w**>(0x1);
    EXPECT_EQ(gc_getOrderedEdges(0, &untouched), 0);
    EXPECT_EQ(untouched, reinterpret_cast<gcEdge_w**>(0x1));
    EXPECT_EQ(gc_getOrderedEdges(top, nullptr), 0);
}

TEST_F(CurveChainTest, BsplineThroughPointsOpenClosedAndFailing) {
    mgPoint_c pts[5] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}};
    mgUnitVector_c start(1, 0, 0), end(1, 0, 0);
    gcCurve_w* open = nullptr;
    int fault = -1;
    // The arguments after the tangents are the optional parameters, the closed flag, the new curve
    // and an optional fault value.
    gc_makeBsplineFromPoints(5, pts, &start, &end, nullptr, 0, &open, &fault);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(fault, 0);
    for (const mgPoint_c& p : pts) EXPECT_LT(distanceToCurve(open, p), 1e-7);
    double range[2];
    int periodic = -1;
    open->getEndParams(range, &periodic);
    EXPECT_EQ(periodic, 0);
    mgUnitVector_c tan;
    open->getParamPnt(range[0], nullptr, nullptr, nullptr, &tan);
    // Both are unit vectors, so their product is the cosine of the angle between them, and a value
    // near 1 means the same direction.
    EXPECT_GT(tan % start, 1.0 - 1e-9) << "the start tangent binds";

    // The first point is repeated as the last, and the closed flag then gives a periodic curve.
    mgPoint_c ring[5] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {1, 0, 0}};
    gcCurve_w* closed = nullptr;
    gc_makeBsplineFromPoints(5, ring, &start, &end, nullptr, 1, &closed, nullptr);
    ASSERT_NE(closed, nullptr);
    closed->getEndParams(range, &periodic);
    EXPECT_EQ(periodic, 1);
    for (const mgPoint_c& p : ring) EXPECT_LT(distanceToCurve(closed, p), 1e-7);

    // The second point is given parameter 2. By chord length it would fall at about 2.24 (the
    // square root of 5), so the point read at 2 shows which parameters were used.
    double params[3] = {0.0, 2.0, 3.0};
    mgPoint_c three[3] = {{0, 0, 0}, {2, 1, 0}, {3, 0, 0}};
    gcCurve_w* timed = nullptr;
    gc_makeBsplineFromPoints(3, three, nullptr, nullptr, params, 0, &timed, nullptr);
    ASSERT_NE(timed, nullptr);
    mgPoint_c at2;
    timed->getParamPnt(2.0, &at2, nullptr, nullptr, nullptr);
    EXPECT_TRUE(at2.isSame(three[1], 1e-7)) << "the given parameters are used";

    mgPoint_c twice[3] = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}};
    // Here the output must be overwritten: a failed build sets it to null, even if it held
    // something before.
    gcCurve_w* bad = reinterpret_cast<gcCurve_w*>(0x1);
    gc_makeBsplineFromPoints(3, twice, nullptr, nullptr, nullptr, 0, &bad, &fault);
    EXPECT_EQ(bad, nullptr);
    EXPECT_EQ(fault, 1);
}

// End tangents whose end chords are long against the parameter steps: the curve still runs
// through its points, leaves and arrives along the tangents, and goes forward all the way (an
// end derivative scaled by the chord alone made the first of these loop).
TEST_F(CurveChainTest, BsplineEndTangentsFollowTheParameterisation) {
    mgPoint_c pts[4] = {{0, 0, 0}, {4.8, 3.6, 0}, {10, 4, 0}, {16, 2, 0}};  // first chord 6
    double polyline = 0.0;
    for (int i = 1; i < 4; ++i) polyline += (pts[i] - pts[i - 1]).len();
    // The same first chord of 6 is covered in a step of 1 with the uniform values and 0.4 with the
    // unit ones, so the end derivative needs a different length in each case.
    double uniform[4] = {0, 1, 2, 3}, unit[4] = {0, 0.4, 0.7, 1};
    struct Case {
        const char* what;
        double* params;
    } cases[] = {{"chord-length parameters", nullptr}, {"uniform steps", uniform}, {"within 0..1", unit}};
    mgUnitVector_c start(1, 0, 0), end(1, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gcCurve_w* curve = nullptr;
        gc_makeBsplineFromPoints(4, pts, &start, &end, c.params, 0, &curve, nullptr);
        ASSERT_NE(curve, nullptr);
        for (const mgPoint_c& p : pts) EXPECT_LT(distanceToCurve(curve, p), 1e-7);
        double range[2];
        curve->getEndParams(range, nullptr);
        mgUnitVector_c tan;
        curve->getParamPnt(range[0], nullptr, nullptr, nullptr, &tan);
        EXPECT_GT(tan % start, 1.0 - 1e-9);
        curve->getParamPnt(range[1], nullptr, nullptr, nullptr, &tan);
        EXPECT_GT(tan % end, 1.0 - 1e-9);
        // Forward all the way, and no longer than a gentle bend through the points.
        constexpr int kSamples = 400;
        double length = 0.0, leastForward = 1.0;
        mgPoint_c last = pts[0];
        // Sampling starts at k = 1 because last already holds the first point; k = kSamples lands
        // exactly on the end of the range.
        for (int k = 1; k <= kSamples; ++k) {
            const double t = range[0] + (range[1] - range[0]) * k / kSamples;
            mgPoint_c p;
            curve->getParamPnt(t, &p, nullptr, nullptr, &tan);
            length += (p - last).len();
            last = p;
            // The start tangent is the x axis, so the smallest product seen tells whether x ever
            // stops increasing along the samples.
            leastForward = std::min(leastForward, tan % start);
        }
        EXPECT_GT(leastForward, 0.0) << "the curve turns back";
        // The chords are 6, about 5.22 and about 6.32, together about 17.5, so the curve may be
        // about 18.4 long. A loop would exceed that.
        EXPECT_LT(length, 1.05 * polyline);
    }
}

TEST_F(CurveChainTest, SpanPointsFollowTheCurveWithTangentsAndCurvature) {
    gcCurve_w* c = circle(10.0);
    mgPoint_c* points = nullptr;
    mgUnitVector_c* tangents = nullptr;
    mgVector_c* curvatures = nullptr;
    int n = gc_getCurveSpanPoints(c, 0.0, M_PI, 0.01, &points, &tangents, &curvatures);
    ASSERT_GE(n, 7);
    EXPECT_TRUE(points[0].isSame(mgPoint_c(10, 0, 0), 1e-9));
    EXPECT_TRUE(points[n - 1].isSame(mgPoint_c(-10, 0, 0), 1e-9));
    for (int i = 0; i < n; ++i) {
        // The circle is centred on the origin, so the vector from there to a point is its radius.
        // The curvature vector has length 1 / 10 and runs against it.
        mgVector_c radial = points[i] - mgPoint_c();
        EXPECT_NEAR(radial.len(), 10.0, 1e-9);
        EXPECT_NEAR(tangents[i] % radial, 0.0, 1e-9);
        EXPECT_NEAR(curvatures[i].len(), 0.1, 1e-9);
        EXPECT_LT(curvatures[i] % radial, 0.0) << "curvature points to the centre";
    }
    delete[] points;
    delete[] tangents;
    delete[] curvatures;

    // A reversed range on a periodic curve runs on past the seam.
    n = gc_getCurveSpanPoints(c, 1.5 * M_PI, 0.5 * M_PI, 0.01, &points, nullptr, nullptr);
    ASSERT_GE(n, 3);
    EXPECT_TRUE(points[0].isSame(mgPoint_c(0, -10, 0), 1e-9));
    EXPECT_TRUE(points[n - 1].isSame(mgPoint_c(0, 10, 0), 1e-9));
    bool passesSeam = false;
    // The other way round passes (-10, 0, 0) and never has x above 0, so x above 9 proves the seam
    // was crossed.
    for (int i = 0; i < n; ++i) passesSeam |= points[i].x > 9.0;
    EXPECT_TRUE(passesSeam);
    delete[] points;

    // A straight piece keeps its two ends only.
    gcCurve_w* line = segment(mgPoint_c(0, 0, 0), mgPoint_c(5, 0, 0));
    // A line has no period to add, so a reversed range is put in rising order and the first point
    // is the one at parameter 0.
    n = gc_getCurveSpanPoints(line, 5.0, 0.0, 0.01, &points, nullptr, nullptr);
    ASSERT_EQ(n, 2);
    EXPECT_TRUE(points[0].isSame(mgPoint_c(0, 0, 0), 1e-9));
    delete[] points;
    EXPECT_EQ(gc_getCurveSpanPoints(nullptr, 0.0, 1.0, 0.01, &points, nullptr, nullptr), 0);
}
