/*
 * Builds B-curves from plain arrays of control points and knots, reads them back or alters them,
 * and compares the result with the input, a twin curve or evaluated points. The array sizes follow
 * one convention: an open curve has n + order knots, a periodic one n + 1, and a rational point
 * takes four reals with the weight last. pointAt and largestGap do the comparing by evaluation, so
 * a test of shape does not depend on how the curve is stored. Where a call must leave nothing
 * behind, the kernel's live entity count is taken before and after it. The knot vector helpers at
 * the end work on arrays alone.
 */
#include "geometry/gcBcurve.h"
#include "kernel/gcNumberList.h"
#include "tests/geometry/geomTestSupport.h"
#include "edsps/testSeam.h"
#include <cmath>
#include <memory>
#include <vector>

using namespace zep::fixtures;
using geomtest::kPi;

namespace {

// A clamped cubic of seven control points in the xy plane, knots on [0, 1].
struct Cubic {
    // Eleven knots, 7 points + order 4: each end is repeated four times to clamp the curve, and
    // the three single interior knots leave five distinct values.
    std::vector<double> knots{0, 0, 0, 0, 0.25, 0.5, 0.75, 1, 1, 1, 1};
    std::vector<double> ctrl{0, 0, 0, 1, 2, 0, 2, -1, 0, 3, 3, 0, 4, 0, 1, 5, 2, 0, 6, 0, 0};
    gcBcurve_w* make() { return gcBcurve_w::make(3, 4, 7, 0, knots.data(), ctrl.data()); }
};

// The kernel's B-curve form of the circle of radius r about the z axis (periodic rational).
gcBcurve_w* circleBcurve(double r) {
    double centre[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    int circle = 0, ifail = 0;
    gc_kernelCall([&] { CRCICU(centre, axis, &r, &circle, &ifail); });
    // No circle exists on this path, so there is nothing to destroy.
    if (ifail != 0) return nullptr;
    gcRealList_c ctrl, knots;
    gcIntList_c props;
    int dim = 0, order = 0, n = 0, nProps = 0, nOpts = 0;
    const double tol = 1e-6;
    gc_kernelCall([&] {
        OUBSCU(&circle, &tol, &nOpts, nullptr, ctrl, &dim, &order, &n, knots, props, &nProps, &ifail);
    });
    // The circle is only a source for the conversion. It goes before ifail is tested, so a failed
    // conversion does not leave it behind either.
    as<gcCurve_w>(circle)->destroy();
    if (ifail != 0) return nullptr;
    // The kernel lists hold no sizes of use here, so they come from the counts: a non-empty
    // property list is taken to mean periodic. With the six rational points expected below that is
    // 24 reals and 7 knots. nProps then also serves as the periodic argument of make.
    std::vector<double> c(size_t(n * dim)), k(size_t(nProps ? n + 1 : n + order));
    ctrl.getAt(0, int(c.size()), c.data());
    knots.getAt(0, int(k.size()), k.data());
    return gcBcurve_w::make(dim, order, n, nProps, k.data(), c.data());
}

mgPoint_c pointAt(const gcCurve_w* c, double t) {
    mgPoint_c p;
    // An ASSERT cannot be used in a function that returns a value, so a failed evaluation is
    // recorded with its parameter and the default point goes back to the caller.
    EXPECT_EQ(c->getParamPnt(t, &p, nullptr, nullptr, nullptr), 1) << t;
    return p;
}

// Largest distance between the two curves at n parameters across their common range.
double largestGap(const gcCurve_w* a, const gcCurve_w* b, int n = 100) {
    // Each curve is sampled at the same fraction of its own range, so the ranges may differ but
    // the parametrisation must agree: the same shape run at another speed shows a gap. Both ends
    // are included, which needs n of at least 2 because n - 1 divides.
    double ra[2] = {}, rb[2] = {};
    a->getEndParams(ra, nullptr);
    b->getEndParams(rb, nullptr);
    double worst = 0.0;
    for (int i = 0; i < n; ++i) {
        const double s = double(i) / (n - 1);
        const mgPoint_c pa = pointAt(a, ra[0] + s * (ra[1] - ra[0]));
        const mgPoint_c pb = pointAt(b, rb[0] + s * (rb[1] - rb[0]));
        worst = std::max(worst, (pa - pb).len());
    }
    return worst;
}

using BcurveTest = KernelSessionTest;

TEST_F(BcurveTest, MadeCurveReadsBackItsData) {
    Cubic c;
    gcBcurve_w* curve = c.make();
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->identity(), gcCurve_w::splineCurveType());
    // periodic starts at -1 so that the 0 expected below can only come from the call.
    int dim = 0, order = 0, n = 0, periodic = -1;
    double* data = nullptr;
    ASSERT_EQ(curve->getCtrlPtsData(dim, order, n, periodic, &data, 0), 1);
    // The caller owns the returned array, and the guard frees it even if a later ASSERT leaves the
    // test.
    std::unique_ptr<double[]> own(data);
    EXPECT_EQ(dim, 3);
    EXPECT_EQ(order, 4);
    EXPECT_EQ(n, 7);
    EXPECT_EQ(periodic, 0);
    for (int i = 0; i < 21; ++i) EXPECT_DOUBLE_EQ(data[i], c.ctrl[size_t(i)]) << i;
    // Points and knots share one array: 7 points of 3 reals fill indices 0 to 20, and the knots
    // follow from 21.
    for (int i = 0; i < 11; ++i) EXPECT_DOUBLE_EQ(data[21 + i], c.knots[size_t(i)]) << i;

    mgPoint_c* pts = nullptr;
    ASSERT_EQ(curve->getCtrlPoints(&pts), 7);
    EXPECT_DOUBLE_EQ(pts[4].x, 4.0);
    EXPECT_DOUBLE_EQ(pts[4].z, 1.0);
    delete[] pts;
    // A clamped curve starts and ends on its end control points.
    EXPECT_LT((pointAt(curve, 0.0) - mgPoint_c(0, 0, 0)).len(), 1e-12);
    EXPECT_LT((pointAt(curve, 1.0) - mgPoint_c(6, 0, 0)).len(), 1e-12);
}

TEST_F(BcurveTest, BadDataMakesNoCurveAndLeavesNothing) {
    Cubic good;
    const int before = edsps_live_entity_count();
    // Every array is at least as long as its counts imply, so a refusal comes from the data and
    // not from reading past an end. For example, three points of order 4 still bring 3 + 4 = 7
    // knots, and the periodic case brings 7 + 1 = 8, with its first knot double and its last
    // single.
    struct Case {
        const char* what;
        int dim, order, n, periodic;
        std::vector<double> knots, ctrl;
    } cases[] = {
        {"order below 2", 3, 1, 7, 0, good.knots, good.ctrl},
        {"decreasing knots", 3, 4, 7, 0, {0, 0, 0, 0, 0.5, 0.25, 0.75, 1, 1, 1, 1}, good.ctrl},
        {"too few control points", 3, 4, 3, 0, {0, 0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 0, 0, 2, 0, 0}},
        {"zero weight", 4, 2, 2, 0, {0, 0, 1, 1}, {0, 0, 0, 1, 1, 0, 0, 0}},
        {"negative weight", 4, 2, 2, 0, {0, 0, 1, 1}, {0, 0, 0, -1, 1, 0, 0, 1}},
        {"NaN point", 3, 2, 2, 0, {0, 0, 1, 1}, {0, 0, NAN, 1, 0, 0}},
        {"dimension 5", 5, 2, 2, 0, {0, 0, 1, 1}, {0, 0, 0, 1, 1, 1, 0, 0, 1, 1}},
        {"interior knot above order - 1", 3, 4, 7, 0, {0, 0, 0, 0, 0.5, 0.5, 0.5, 0.5, 1, 1, 1}, good.ctrl},
        {"periodic multiplicities off", 3, 4, 7, 1, {0, 0, 0.2, 0.3, 0.4, 0.5, 0.6, 1}, good.ctrl},
    };
    for (Case& c : cases)
        EXPECT_EQ(gcBcurve_w::make(c.dim, c.order, c.n, c.periodic, c.knots.data(), c.ctrl.data()), nullptr)
            << c.what;
    EXPECT_EQ(gcBcurve_w::make(3, 4, 7, 0, nullptr, good.ctrl.data()), nullptr);
    // One count after all the cases is enough: an entity left by any refused make would raise it.
    EXPECT_EQ(edsps_live_entity_count(), before);
}

TEST_F(BcurveTest, DistinctKnotsAndTripleKnots) {
    // Knots 0,0,0,0.5,1,1,1 (a quadratic of four points).
    std::vector<double> knots{0, 0, 0, 0.5, 1, 1, 1};
    std::vector<double> ctrl{0, 0, 0, 1, 1, 0, 2, 1, 0, 3, 0, 0};
    gcBcurve_w* curve = gcBcurve_w::make(3, 3, 4, 0, knots.data(), ctrl.data());
    ASSERT_NE(curve, nullptr);
    double* values = nullptr;
    int* mults = nullptr;
    int order = 0;
    ASSERT_EQ(curve->getDistinctKnots(&values, &mults, &order), 3);
    // The order comes back with the knots, and each end multiplicity equal to it shows that the
    // curve is clamped.
    EXPECT_EQ(order, 3);
    EXPECT_DOUBLE_EQ(values[1], 0.5);
    EXPECT_EQ(mults[0], 3);
    EXPECT_EQ(mults[1], 1);
    EXPECT_EQ(mults[2], 3);
    delete[] values;
    delete[] mults;
    EXPECT_EQ(curve->countTripleKnots(), 3);

    mgPoint_c* pts = nullptr;
    double* params = nullptr;
    ASSERT_EQ(curve->getKnotPoints(&pts, &params), 3);
    EXPECT_DOUBLE_EQ(params[1], 0.5);
    EXPECT_LT((pts[1] - pointAt(curve, 0.5)).len(), 1e-14);
    EXPECT_LT((pts[2] - mgPoint_c(3, 0, 0)).len(), 1e-12);
    delete[] pts;
    delete[] params;

    // Values within 1e-16 of their neighbour merge into the run's first value.
    double near[] = {0.0, 1e-17, 0.5, 0.5 + 1e-17, 1.0};
    // The two pairs differ in kind: 0.0 and 1e-17 are distinct doubles that need the tolerance,
    // while 0.5 + 1e-17 rounds to exactly 0.5 and is a plain duplicate.
    ASSERT_EQ(gc_getDistinctKnots(5, near, &values, &mults), 3);
    EXPECT_EQ(mults[0], 2);
    EXPECT_EQ(mults[1], 2);
    // Compared exactly, because 1e-17 here would mean that the run had kept its last value instead
    // of its first.
    EXPECT_EQ(values[0], 0.0);
    delete[] values;
    delete[] mults;
}

TEST_F(BcurveTest, KnotInsertionKeepsShapeAndRefusesNearKnotsAndFullMultiplicity) {
    std::vector<double> knots{0, 0, 0, 0, 0.5, 1, 1, 1, 1};
    std::vector<double> ctrl{0, 0, 0, 1, 2, 0, 2, -1, 1, 3, 3, 0, 4, 0, 0};
    gcBcurve_w* curve = gcBcurve_w::make(3, 4, 5, 0, knots.data(), ctrl.data());
    // Insertion changes the curve in place, so a twin from the same arrays is kept as the
    // reference shape.
    gcBcurve_w* original = gcBcurve_w::make(3, 4, 5, 0, knots.data(), ctrl.data());
    ASSERT_NE(curve, nullptr);
    // The tolerance is relative: 0.01 gives a limit of 0.005 here, which refuses 0.504 but lets
    // 0.6 through, 0.1 away from the nearest knot.
    double relTol = 0.01;
    EXPECT_EQ(curve->insertKnot(0.504, &relTol), 0);  // 0.004 from 0.5, under 0.005
    EXPECT_EQ(curve->getKnots(nullptr, nullptr), 9);
    EXPECT_EQ(curve->insertKnot(0.6, &relTol), 1);
    EXPECT_EQ(curve->getKnots(nullptr, nullptr), 10);
    EXPECT_LT(largestGap(curve, original), 1e-12);
    // 0.5 reaches multiplicity 3 (order - 1) and then is refused; ends are full already.
    EXPECT_EQ(curve->insertKnot(0.5, nullptr), 1);
    // With a null tolerance, a value equal to an existing knot is not refused for being near. It
    // raises the multiplicity, here from 2 to 3.
    EXPECT_EQ(curve->insertKnot(0.5, nullptr), 1);
    EXPECT_EQ(curve->insertKnot(0.5, nullptr), 0);
    EXPECT_EQ(curve->insertKnot(0.0, nullptr), 0);
    EXPECT_EQ(curve->insertKnot(1.5, nullptr), 0);  // outside the range
    EXPECT_LT(largestGap(curve, original), 1e-12);
    // Nine knots at the start plus the three accepted insertions, 0.6 once and 0.5 twice. The
    // refused calls added none.
    EXPECT_EQ(curve->getKnots(nullptr, nullptr), 12);
}

TEST_F(BcurveTest, PeriodicCurveCountsAndClampedReadOut) {
    gcBcurve_w* circle = circleBcurve(2.0);
    ASSERT_NE(circle, nullptr);
    int dim = 0, order = 0, n = 0, periodic = 0;
    double* data = nullptr;
    // Only the counts are wanted, so the array is freed at once.
    circle->getCtrlPtsData(dim, order, n, periodic, &data, 0);
    delete[] data;
    EXPECT_EQ(dim, 4);
    EXPECT_EQ(periodic, 1);
    EXPECT_EQ(n, 6);
    EXPECT_EQ(circle->getKnots(nullptr, nullptr), n + 1);
    for (int i = 0; i < 50; ++i) {
        const double t = 2 * kPi * i / 50.0;
        EXPECT_NEAR((pointAt(circle, t) - mgPoint_c(0, 0, 0)).len(), 2.0, 1e-12) << t;  // on the circle
    }

    // The host's read-out gives the clamped equivalent, which evaluates the same.
    double knots[64], ctrl[256];
    int nk = 0;
    ASSERT_EQ(circle->getDataArrays(64, 256, 0, &dim, &order, &n, &periodic, knots, ctrl, 0, 1e-6), 1);
    EXPECT_EQ(periodic, 0);
    // n and order now describe the clamped form, no longer the six periodic points, so the knots
    // in use number n + order.
    nk = n + order;
    gcBcurve_w* clamped = gcBcurve_w::make(dim, order, n, 0, knots, ctrl);
    ASSERT_NE(clamped, nullptr);
    EXPECT_LT(largestGap(circle, clamped), 1e-12);
    // Exact equality is meant: the first knot must be repeated order times, and so must the last.
    EXPECT_EQ(knots[0], knots[order - 1]);
    EXPECT_EQ(knots[nk - 1], knots[nk - order]);
    // Arrays too small fail.
    EXPECT_EQ(circle->getDataArrays(nk - 1, 256, 1, &dim, &order, &n, &periodic, knots, ctrl, 0, 1e-6), 0);
    // Four reals a point make 4 * n the least room that will do, and this limit is one short of
    // it.
    EXPECT_EQ(circle->getDataArrays(64, 4 * n - 1, 1, &dim, &order, &n, &periodic, knots, ctrl, 0, 1e-6), 0);
}

TEST_F(BcurveTest, DataArraysOfOtherCurveKinds) {
    const int cyl = cylinder(5.0, 20.0);
    gcCurve_w* circle = as<gcCurve_w>(geomtest::firstCurveOfClass(cyl, 3002));
    ASSERT_NE(circle, nullptr);
    // The cast converts nothing. The entity is still a circle, so getDataArrays has to find out
    // the kind of curve itself.
    auto* asB = reinterpret_cast<gcBcurve_w*>(circle);
    double knots[64], ctrl[256];
    int dim = 0, order = 0, n = 0, periodic = 0;
    // A circle goes only when asked to approximate; a trimmed arc always.
    EXPECT_EQ(asB->getDataArrays(64, 256, 0, &dim, &order, &n, &periodic, knots, ctrl, 0, 1e-6), 0);
    gcCurve_w* arc = as<gcCurve_w>(geomtest::trimmed(circle->tag(), 0.5, 2.0));
    auto* arcB = reinterpret_cast<gcBcurve_w*>(arc);
    ASSERT_EQ(arcB->getDataArrays(64, 256, 0, &dim, &order, &n, &periodic, knots, ctrl, 0, 1e-6), 1);
    EXPECT_EQ(dim, 4);
    // Building a curve from the read-out shows that the arrays are complete and valid input for
    // make. Just the end points are compared with the arc, not its parametrisation.
    gcBcurve_w* b = gcBcurve_w::make(dim, order, n, 0, knots, ctrl);
    ASSERT_NE(b, nullptr);
    mgPoint_c s, e, bs, be;
    arc->getEndPts(&s, &e);
    b->getEndPts(&bs, &be);
    EXPECT_LT((s - bs).len(), 1e-9);
    EXPECT_LT((e - be).len(), 1e-9);
    // A trimmed curve shorter than 2.3e-8 in parameter has no read-out.
    gcCurve_w* tiny = as<gcCurve_w>(geomtest::trimmed(circle->tag(), 1.0, 1.0 + 1e-8));
    // Makes sure that the 0 below is a refused read-out and not a trim that failed.
    ASSERT_NE(tiny, nullptr);
    EXPECT_EQ(reinterpret_cast<gcBcurve_w*>(tiny)->getDataArrays(64, 256, 0, &dim, &order, &n, &periodic, knots,
                                                                 ctrl, 0, 1e-6),
              0);
}

TEST(BcurveKnotUtilities, MissingKnots) {
    double a[] = {0, 0, 1, 1}, b[] = {0, 0, 0.5, 1, 1};
    int nForA = -1, nForB = -1;
    double *forA = nullptr, *forB = nullptr;
    // The result is the size of the merged knot vector, multiplicities counted, so it equals each
    // input plus what that input lacks: 4 + 1 = 5 + 0 = 5.
    EXPECT_EQ(gc_getMissingKnots(4, a, 5, b, &nForA, &forA, &nForB, &forB), 5);
    EXPECT_EQ(nForB, 0);
    ASSERT_EQ(nForA, 1);
    EXPECT_DOUBLE_EQ(forA[0], 0.5);
    delete[] forA;
    delete[] forB;
    // Multiplicities count: A's double 0.5 against B's single one gives B one more.
    double c[] = {0, 0.5, 0.5, 1}, d[] = {0, 0.5 + 1e-7, 1};
    // 0.5 + 1e-7 counts as the same knot as 0.5; otherwise both sides would lack something. The
    // total is again 4 + 0 = 3 + 1 = 4.
    EXPECT_EQ(gc_getMissingKnots(4, c, 3, d, &nForA, &forA, &nForB, &forB), 4);
    EXPECT_EQ(nForA, 0);
    // forA still holds the address freed above, so the call has to write null for an empty list.
    EXPECT_EQ(forA, nullptr);
    ASSERT_EQ(nForB, 1);
    EXPECT_DOUBLE_EQ(forB[0], 0.5);
    delete[] forB;
}

TEST(BcurveKnotUtilities, BlendCoefficientsOnBezierKnots) {
    double k[] = {0, 0, 0, 0, 1, 1, 1, 1};
    std::unique_ptr<double[]> lin(gc_linearBlendCoefficients(4, 4, 8, k));
    std::unique_ptr<double[]> cub(gc_cubicBlendCoefficients(4, 4, 8, k));
    std::unique_ptr<double[]> quad(gc_quadraticBlendCoefficients(4, 4, 8, k));
    // On these knots the coefficients are Bernstein ones, so each set can be checked by hand. The
    // linear set gives t, from knot means such as (0 + 0 + 1) / 3. The cubic set gives 3t^2(1 - t)
    // + t^3 = 3t^2 - 2t^3, which is flat at both ends because its outer coefficients come in equal
    // pairs. The quadratic set gives t^2(1 - t) + t^3 = t^2.
    const double wantLin[] = {0, 1.0 / 3, 2.0 / 3, 1}, wantCub[] = {0, 0, 1, 1}, wantQuad[] = {0, 0, 1.0 / 3, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(lin[i], wantLin[i], 1e-15) << i;
        EXPECT_NEAR(cub[i], wantCub[i], 1e-15) << i;
        EXPECT_NEAR(quad[i], wantQuad[i], 1e-15) << i;  // Bernstein form of t^2
    }
}

} // namespace

namespace {
TEST_F(BcurveTest, SplinePointsAreThePointsAtTheDistinctKnots) {
    Cubic c;
    gcBcurve_w* curve = c.make();
    // The size is in reals, not points: five distinct knots times three coordinates.
    ASSERT_EQ(curve->getBcurveAsSplinePtsSize(), 3L * 5);
    double out[15] = {};
    EXPECT_EQ(curve->getBcurveAsSplinePts(nullptr), 0);
    ASSERT_EQ(curve->getBcurveAsSplinePts(out), 1);
    for (int i = 0; i < 5; ++i) {
        // The distinct knots are evenly spaced, so 0.25 * i lands on each of them in turn.
        const mgPoint_c p = pointAt(curve, 0.25 * i);
        EXPECT_LT((mgPoint_c(out + 3 * i) - p).len(), 1e-14) << i;
    }
}
} // namespace

namespace {
TEST_F(BcurveTest, SmoothPeriodicCurveReadsOutClampedWithTheSameShape) {
    // A periodic cubic of six points with simple knots: smooth through its seam.
    std::vector<double> knots{0, 1, 2, 3, 4, 5, 6};
    std::vector<double> ctrl{2, 0, 0, 1, 2, 1, -1, 2, 0, -2, 0, 1, -1, -2, 0, 1, -2, 1};
    gcBcurve_w* periodic = gcBcurve_w::make(3, 4, 6, 1, knots.data(), ctrl.data());
    ASSERT_NE(periodic, nullptr);
    // Counted once the periodic curve exists, so the read-out itself must come out even.
    const int live = edsps_live_entity_count();
    double k[64], c[256];
    int dim = 0, order = 0, n = 0, isPeriodic = 1;
    ASSERT_EQ(periodic->getDataArrays(64, 256, 0, &dim, &order, &n, &isPeriodic, k, c, 0, 1e-6), 1);
    EXPECT_EQ(edsps_live_entity_count(), live);  // the temporary curve is gone
    EXPECT_EQ(isPeriodic, 0);
    // Two insertions raise the single seam knot to order - 1 = 3 and turn six points into eight;
    // the repeated first point makes nine. The knots agree: 9 + 4 = 13, four at each end and five
    // inside.
    EXPECT_EQ(n, 9);  // the seam knot raised to multiplicity 3, the first point repeated
    gcBcurve_w* clamped = gcBcurve_w::make(dim, order, n, 0, k, c);
    ASSERT_NE(clamped, nullptr);
    for (int i = 0; i < 100; ++i) {
        // The same t goes to both curves without rescaling, so the read-out must also keep the
        // range 0 to 6. The samples include both ends, where the seam lies.
        const double t = 6.0 * i / 99;
        EXPECT_LT((pointAt(clamped, t) - pointAt(periodic, t)).len(), 1e-12) << t;
    }
}
} // namespace
