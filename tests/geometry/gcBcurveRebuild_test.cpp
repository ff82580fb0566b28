/*
 * Rebuilds B-curves in several ways and checks that the shape survives, or changes just where
 * asked. Curves come from literal knots and control points or from the kernel's own form of a
 * circle, arc or ellipse. A rebuild with nothing to do hands back the same pointer, so the tests
 * tell "unchanged" from "rebuilt" by comparing pointers before they look at geometry. Where the
 * parametrization is kept, points are compared at equal parameters; elsewhere they are measured to
 * the nearest point of the other curve or against the conic's equation.
 */
#include "geometry/gcBcurve.h"
#include "brep/gcBody.h"
#include "brep/gcFace.h"
#include "kernel/gcNumberList.h"
#include "tests/geometry/geomTestSupport.h"
#include "edsps/testSeam.h"
#include <cmath>
#include <memory>
#include <vector>

using namespace zep::fixtures;
using geomtest::kPi;

namespace {

// The point count comes from the array length, so ctrl must hold whole rows of dim numbers. With
// dim 4 a row is x w, y w, z w, w: the row 3, 6, 0, 3 is the point (1, 2, 0) with weight 3.
gcBcurve_w* makeB(int dim, int order, int periodic, std::vector<double> knots, std::vector<double> ctrl) {
    const int n = int(ctrl.size()) / dim;
    return gcBcurve_w::make(dim, order, n, periodic, knots.data(), ctrl.data());
}

// The kernel's B-curve form of a curve (OUBSCU), made into a B-curve.
gcBcurve_w* bcurveFormOf(int curve) {
    gcRealList_c ctrl, knots;
    gcIntList_c props;
    int dim = 0, order = 0, n = 0, nProps = 0, nOpts = 0, ifail = 0;
    const double tol = 1e-6;
    gc_kernelCall([&] {
        OUBSCU(&curve, &tol, &nOpts, nullptr, ctrl, &dim, &order, &n, knots, props, &nProps, &ifail);
    });
    // Callers assert on the null pointer, so a failed conversion stops the test before the lists
    // are read.
    if (ifail != 0) return nullptr;
    // A nonzero nProps is taken as periodic, here and in the call to make. A periodic curve has n
    // + 1 knots, a clamped one n + order: 6 periodic points go with 7 knots, 7 clamped cubic
    // points with 11.
    std::vector<double> c(size_t(n * dim)), k(size_t(nProps ? n + 1 : n + order));
    ctrl.getAt(0, int(c.size()), c.data());
    knots.getAt(0, int(k.size()), k.data());
    return gcBcurve_w::make(dim, order, n, nProps, k.data(), c.data());
}

// The circle lies about the origin in the plane z = 0, which is what largestOffCircle measures
// against. A kernel failure gives tag 0.
int circleTag(double r) {
    double centre[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    int circle = 0, ifail = 0;
    gc_kernelCall([&] { CRCICU(centre, axis, &r, &circle, &ifail); });
    return ifail == 0 ? circle : 0;
}

mgPoint_c pointAt(const gcCurve_w* c, double t) {
    mgPoint_c p;
    // A failed evaluation is recorded with its parameter but does not stop the test; the point is
    // then returned as it stands.
    EXPECT_EQ(c->getParamPnt(t, &p, nullptr, nullptr, nullptr), 1) << t;
    return p;
}

// Largest distance from points of a (n across its range) to the curve b.
double largestOffCurve(const gcCurve_w* a, const gcCurve_w* b, int n = 100) {
    double r[2] = {};
    a->getEndParams(r, nullptr);
    double worst = 0.0;
    for (int i = 0; i < n; ++i) {
        double t = 0.0, d = 0.0;
        // Dividing by n - 1 puts samples on both ends, so n must be at least 2. The measure is
        // one-sided: a short piece of b passes as a, so covering the whole curve takes a second
        // call with the arguments swapped.
        EXPECT_EQ(b->getNearestPt(pointAt(a, r[0] + (r[1] - r[0]) * i / (n - 1)), &t, nullptr, &d), 1);
        worst = std::max(worst, d);
    }
    return worst;
}

// Largest distance from the origin's circle of radius r at n points across the curve's range.
double largestOffCircle(const gcCurve_w* a, double r, int n = 100) {
    double range[2] = {};
    a->getEndParams(range, nullptr);
    double worst = 0.0;
    for (int i = 0; i < n; ++i) {
        const mgPoint_c p = pointAt(a, range[0] + (range[1] - range[0]) * i / (n - 1));
        // The height |z| counts as well, so a curve that leaves the plane fails even if its
        // projection stays on the circle.
        worst = std::max({worst, std::fabs(std::hypot(p.x, p.y) - r), std::fabs(p.z)});
    }
    return worst;
}

std::vector<double> knotsOf(gcBcurve_w* c) {
    double* k = nullptr;
    const int n = c->getKnots(&k, nullptr);
    std::vector<double> out(k, k + n);
    // getKnots hands over an array that the caller frees; the values are copied out first.
    delete[] k;
    return out;
}

using BcurveRebuildTest = KernelSessionTest;

TEST_F(BcurveRebuildTest, ReparametrizeToUnit) {
    gcBcurve_w* c = makeB(3, 3, 0, {2, 2, 2, 3, 4, 4, 4}, {0, 0, 0, 1, 1, 0, 2, 1, 0, 3, 0, 0});
    ASSERT_NE(c, nullptr);
    gcCurve_w* u = c->reparametrizeToUnit();
    ASSERT_NE(u, nullptr);
    ASSERT_NE(u, c);
    const std::vector<double> k = knotsOf(reinterpret_cast<gcBcurve_w*>(u));
    // The range [2, 4] maps to [0, 1] by (t - 2) / 2, so knot 3 becomes 0.5 and parameter 0.25
    // matches the old 2.5.
    EXPECT_EQ(k, (std::vector<double>{0, 0, 0, 0.5, 1, 1, 1}));
    EXPECT_LT((pointAt(u, 0.25) - pointAt(c, 2.5)).len(), 1e-12);
    EXPECT_EQ(reinterpret_cast<gcBcurve_w*>(u)->reparametrizeToUnit(), u);
}

TEST_F(BcurveRebuildTest, ClosedClampedCubicBecomesPeriodicWithSameShape) {
    // Seven control points, the last on the first.
    std::vector<double> ctrl{0, 0, 0, 1, -1, 0, 3, -1, 0, 4, 1, 0, 3, 3, 0, 1, 3, 0, 0, 0, 0};
    gcBcurve_w* closed = makeB(3, 4, 0, {0, 0, 0, 0, 0.25, 0.5, 0.75, 1, 1, 1, 1}, ctrl);
    ASSERT_NE(closed, nullptr);
    gcCurve_w* p = closed->makePeriodicIfClosed(0);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p, closed);
    int dim = 0, order = 0, n = 0, periodic = 0;
    reinterpret_cast<gcBcurve_w*>(p)->getCtrlPtsData(dim, order, n, periodic, nullptr, 0);
    // The seventh point repeats the first, and the periodic form drops it.
    EXPECT_EQ(n, 6);
    EXPECT_EQ(periodic, 1);
    EXPECT_EQ(knotsOf(reinterpret_cast<gcBcurve_w*>(p)).size(), 7u);
    for (int i = 0; i < 100; ++i) {
        const double t = i / 99.0;
        EXPECT_LT((pointAt(p, t) - pointAt(closed, t)).len(), 1e-12) << t;
    }
    // The legs (1, -1) and (0, -3)... are not parallel: with the tangent check it stays.
    EXPECT_EQ(closed->makePeriodicIfClosed(1), closed);
    // Point 5 ends up at (-1, 1), so the closing leg to (0, 0) is parallel to the first leg and
    // the tangent check lets the curve through.
    ctrl[3 * 5 + 0] = 0.0, ctrl[3 * 5 + 1] = 0.0 + 1.0, ctrl[3 * 5 + 0] = -1.0;  // last leg (1, -1)
    gcBcurve_w* smooth = makeB(3, 4, 0, {0, 0, 0, 0, 0.25, 0.5, 0.75, 1, 1, 1, 1}, ctrl);
    ASSERT_NE(smooth, nullptr);
    EXPECT_NE(smooth->makePeriodicIfClosed(1), smooth);
    gcBcurve_w* open = makeB(3, 2, 0, {0, 0, 1, 1}, {0, 0, 0, 1, 0, 0});
    EXPECT_EQ(open->makePeriodicIfClosed(0), open);
}

TEST_F(BcurveRebuildTest, RationalArcRebuildsStayOnTheCircle) {
    const int circle = circleTag(2.0);
    const int arcTag = geomtest::trimmed(circle, 0.0, 3.0);  // more than one span
    gcBcurve_w* arc = bcurveFormOf(arcTag);
    ASSERT_NE(arc, nullptr);
    int dim = 0, order = 0, n = 0, periodic = 0;
    arc->getCtrlPtsData(dim, order, n, periodic, nullptr, 0);
    ASSERT_EQ(dim, 4);
    // This bound is far below the 1e-6 tolerance given to OUBSCU, so the rational form has to
    // represent the circle exactly, not just fit it.
    EXPECT_LT(largestOffCircle(arc, 2.0), 1e-12);
    // New end control points: the curve ends on them.
    mgPoint_c s(2.0, 0.0, 0.0), e(-1.0, 1.0, 0.0);
    // The new end (-1, 1) is about 1.41 from the origin, off the circle of radius 2, so the ends
    // are compared and not the shape between them.
    gcCurve_w* moved = arc->replaceEndCtrlPoints(&s, &e);
    ASSERT_NE(moved, nullptr);
    mgPoint_c ms, me;
    moved->getEndPts(&ms, &me);
    EXPECT_LT((ms - s).len(), 1e-12);
    EXPECT_LT((me - e).len(), 1e-12);
    // The shape and the knots of another curve.
    gcBcurve_w* other = makeB(dim, order, 0, knotsOf(arc), std::vector<double>(size_t(n * dim), 1.0));
    ASSERT_NE(other, nullptr);
    gcCurve_w* onOwnKnots = other->makeWithKnotsOf(arc);
    ASSERT_NE(onOwnKnots, nullptr);
    EXPECT_LT(largestOffCircle(onOwnKnots, 2.0), 1e-12);
}

TEST_F(BcurveRebuildTest, SingleSpanRationalWeightsNormalizedKeepingShape) {
    // A rational quadratic span with end weights 2 and 3 on [1, 5].
    gcBcurve_w* c = makeB(4, 3, 0, {1, 1, 1, 5, 5, 5}, {0, 0, 0, 2, 3, 6, 0, 3, 6 * 3, 0, 0, 3});
    ASSERT_NE(c, nullptr);
    gcCurve_w* u = c->normalizeRationalWeights();
    ASSERT_NE(u, nullptr);
    ASSERT_NE(u, c);
    int dim = 0, order = 0, n = 0, periodic = 0;
    double* data = nullptr;
    // The array holds the control rows followed by the knots: three rows of four at 0 to 11, six
    // knots at 12 to 17. The end weights are therefore at 3 and 11.
    reinterpret_cast<gcBcurve_w*>(u)->getCtrlPtsData(dim, order, n, periodic, &data, 0);
    std::unique_ptr<double[]> own(data);
    ASSERT_EQ(dim, 4);
    EXPECT_NEAR(data[3], 1.0, 1e-12);
    EXPECT_NEAR(data[11], 1.0, 1e-12);
    EXPECT_NEAR(data[12], 0.0, 1e-12);  // knots on [0, 1]
    EXPECT_NEAR(data[17], 1.0, 1e-12);
    // Bringing unequal end weights to 1 changes the speed along the curve, so equal parameters no
    // longer give equal points. Nearest distances are taken both ways to show that neither curve
    // runs past the other.
    EXPECT_LT(largestOffCurve(u, c), 1e-9);
    EXPECT_LT(largestOffCurve(c, u), 1e-9);
    gcBcurve_w* plain = makeB(3, 2, 0, {0, 0, 1, 1}, {0, 0, 0, 1, 0, 0});
    EXPECT_EQ(plain->normalizeRationalWeights(), plain);
}

TEST_F(BcurveRebuildTest, SnappingToPlanes) {
    // Average distance from z = 0 of the three points: 5e-7 snaps, 1e-5 and 0 do not.
    struct Case {
        double offset;
        bool snaps;
    } cases[] = {{5e-7 * 3, true}, {1e-5 * 3, false}, {0.0, false}};
    for (const Case& k : cases) {
        // Just the middle point is raised, so the average over three points is a third of the
        // offset, hence the factor 3 in the cases. At offset 0 the curve is already flat and comes
        // back as it is.
        gcBcurve_w* c = makeB(3, 3, 0, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 1, k.offset, 2, 0, 0});
        ASSERT_NE(c, nullptr);
        gcCurve_w* s = c->snapCtrlPointsToPlane(nullptr);
        EXPECT_EQ(s != c, k.snaps) << k.offset;
        if (k.snaps) EXPECT_NEAR(pointAt(s, 0.5).z, 0.0, 1e-15);
    }
    // Onto a face's plane: the block's top face z = 5.
    const int body = block(40.0, 30.0, 10.0);
    gcFace_w* top = nullptr;
    // Both tests are needed: a point at z = 5 could also lie on the upper edge of a side face, and
    // the bottom face has a vertical normal too.
    for (int f : facesOf(body))
        if (std::fabs(as<gcFace_w>(f)->anyPointOn().z - 5.0) < 1e-9 &&
            std::fabs(std::fabs(as<gcFace_w>(f)->normal().z()) - 1.0) < 1e-12)
            top = as<gcFace_w>(f);
    ASSERT_NE(top, nullptr);
    // The distances 1e-7, 1e-6 and 0 average about 3.7e-7, which snaps. The curve named far
    // averages about 3.3e-4 and is left alone.
    gcBcurve_w* near = makeB(3, 3, 0, {0, 0, 0, 1, 1, 1}, {0, 0, 5 + 1e-7, 1, 1, 5 - 1e-6, 2, 0, 5});
    gcCurve_w* s = near->snapCtrlPointsToPlane(top);
    ASSERT_NE(s, near);
    EXPECT_NEAR(pointAt(s, 0.3).z, 5.0, 1e-14);
    gcBcurve_w* far = makeB(3, 3, 0, {0, 0, 0, 1, 1, 1}, {0, 0, 5.001, 1, 1, 5, 2, 0, 5});
    EXPECT_EQ(far->snapCtrlPointsToPlane(top), far);
}

TEST_F(BcurveRebuildTest, SeamMovedToAPointKeepsTheClosedCurve) {
    gcBcurve_w* circle = bcurveFormOf(circleTag(2.0));
    ASSERT_NE(circle, nullptr);
    mgPoint_c start, end;
    circle->getEndPts(&start, &end);
    EXPECT_EQ(circle->moveSeamToPoint(&start), circle);
    mgPoint_c target(0.0, -2.0, 0.0);
    gcCurve_w* moved = circle->moveSeamToPoint(&target);
    ASSERT_NE(moved, nullptr);
    ASSERT_NE(moved, circle);
    mgPoint_c ms, me;
    moved->getEndPts(&ms, &me);
    EXPECT_LT((ms - target).len(), 1e-9);
    EXPECT_LT(largestOffCircle(moved, 2.0), 1e-12);
    // Lying on the circle would also hold for an open arc; measuring from the old circle to the
    // moved curve shows that the full turn is still there.
    EXPECT_LT(largestOffCurve(circle, moved), 1e-9);
}

TEST_F(BcurveRebuildTest, ClosedCircleInQuartersAndArcWithoutItsMiddlePoint) {
    gcBcurve_w* circle = bcurveFormOf(circleTag(2.0));
    ASSERT_NE(circle, nullptr);
    gcCurve_w* quarters = circle->convertClosedConicToQuarters();
    ASSERT_NE(quarters, nullptr);
    int dim = 0, order = 0, n = 0, periodic = 0;
    reinterpret_cast<gcBcurve_w*>(quarters)->getCtrlPtsData(dim, order, n, periodic, nullptr, 0);
    // Four quarters take two points each, since the end of one is the start of the next and the
    // periodic form does not repeat the seam point.
    EXPECT_EQ(n, 8);
    EXPECT_EQ(periodic, 1);
    EXPECT_LT(largestOffCircle(quarters, 2.0), 1e-12);

    // An arc of more than half a turn has two spans.
    gcBcurve_w* arc = bcurveFormOf(geomtest::trimmed(circleTag(2.0), 0.0, 4.5));
    ASSERT_NE(arc, nullptr);
    arc->getCtrlPtsData(dim, order, n, periodic, nullptr, 0);
    // With seven points the middle one is index 3, with three on either side.
    EXPECT_EQ(n, 7);
    gcCurve_w* fewer = arc->dropMiddleCtrlPoint();
    ASSERT_NE(fewer, nullptr);
    EXPECT_LT(largestOffCircle(fewer, 2.0), 1e-12);
    mgPoint_c s0, e0, s1, e1;
    arc->getEndPts(&s0, &e0);
    fewer->getEndPts(&s1, &e1);
    EXPECT_LT((s0 - s1).len(), 1e-12);
    EXPECT_LT((e0 - e1).len(), 1e-12);
}

} // namespace

namespace {

TEST_F(BcurveRebuildTest, ShortKnotSpansRemovedAndRefitThroughTheKept) {
    // A cubic with distinct knots 0, 0.05, 0.5, 1.
    gcBcurve_w* c = makeB(3, 4, 0, {0, 0, 0, 0, 0.05, 0.5, 1, 1, 1, 1},
                          {0, 0, 0, 1, 2, 0, 2, 3, 0, 4, 1, 0, 5, -1, 0, 6, 0, 0});
    ASSERT_NE(c, nullptr);
    // These points are taken before the call, which puts another curve into the array; afterwards
    // c serves just for the pointer comparison.
    const mgPoint_c at0 = pointAt(c, 0.0), atMid = pointAt(c, 0.5), at1 = pointAt(c, 1.0);
    gcCurve_w* curves[1] = {c};
    // With L = 0.1 the span from 0 to 0.05 lies between 0.01 L = 0.001 and L, so knot 0.05 goes.
    // Knots 0, 0.5 and 1 stay, and the new curve must pass through the old points at those same
    // parameters.
    gc_removeShortKnotSpans(1, curves, 0.1, 0);
    ASSERT_NE(curves[0], c);
    double* values = nullptr;
    const int m = reinterpret_cast<gcBcurve_w*>(curves[0])->getDistinctKnots(&values, nullptr, nullptr);
    std::unique_ptr<double[]> own(values);
    for (int i = 0; i < m; ++i) EXPECT_GT(std::fabs(values[i] - 0.05), 1e-9);
    EXPECT_LT((pointAt(curves[0], 0.0) - at0).len(), 1e-9);
    EXPECT_LT((pointAt(curves[0], 0.5) - atMid).len(), 1e-9);
    EXPECT_LT((pointAt(curves[0], 1.0) - at1).len(), 1e-9);

    // No span between 0.01 L and L: nothing changes.
    gcBcurve_w* even = makeB(3, 4, 0, {0, 0, 0, 0, 0.5, 1, 1, 1, 1}, {0, 0, 0, 1, 2, 0, 2, 3, 0, 4, 1, 0, 5, 0, 0});
    gcCurve_w* same[1] = {even};
    // Both spans are 0.5 long, above L, so the array entry keeps its pointer.
    gc_removeShortKnotSpans(1, same, 0.1, 0);
    EXPECT_EQ(same[0], even);
}

} // namespace

namespace {

TEST_F(BcurveRebuildTest, ClosedEllipseInQuartersStaysOnTheEllipse) {
    double centre[3] = {1, -1, 2}, axis[3] = {0, 0, 1}, major[3] = {1, 1, 0}, a = 3.0, b = 1.5;
    int ellipse = 0, ifail = 0;
    gc_kernelCall([&] { CRELCU(centre, axis, major, &a, &b, &ellipse, &ifail); });
    ASSERT_EQ(ifail, 0);
    gcBcurve_w* form = bcurveFormOf(ellipse);
    ASSERT_NE(form, nullptr);
    gcCurve_w* quarters = form->convertClosedConicToQuarters();
    ASSERT_NE(quarters, nullptr);
    // In the ellipse's frame: (u / a)^2 + (v / b)^2 = 1 at every point.
    const double s = std::sqrt(0.5);
    double worst = 0.0;
    for (int i = 0; i < 100; ++i) {
        const mgPoint_c p = pointAt(quarters, i / 99.0);
        const double x = p.x - 1, y = p.y + 1;
        // u runs along the major direction (1, 1) and v across it, with s making both unit
        // directions. The end of the major axis, 3 (s, s) from the centre, gives u = 3, v = 0 and
        // u / a = 1.
        const double u = (x + y) * s, v = (y - x) * s;
        // The first term is relative to the ellipse's size and not a length; the second is the
        // height off the plane z = 2.
        worst = std::max({worst, std::fabs(std::hypot(u / a, v / b) - 1.0), std::fabs(p.z - 2)});
    }
    EXPECT_LT(worst, 1e-12);
}

} // namespace

