// The B-curve form of an edge (OUBSED), the interval between two positions on a curve
// (PK_CURVE_find_vector_interval) and crossings of curves in space (PK_CURVE_intersect_curve,
// options version 2).
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"
#include "edsps/testSeam.h"
#include "edsps/tokens.h"

#include <gtest/gtest.h>
#include <cmath>
#include <vector>

using namespace edspstest;

namespace {

// Reads edges as B-curve data, rebuilds curves from that data and checks that they lie where the
// edge does; also looks up parameter intervals and crossings in space. The form helper turns the
// lists OUBSED returns into plain vectors, and pointOf feeds those vectors back to CRBSPC and
// evaluates the new curve, so the circle test covers the round trip and not just the numbers. The
// remaining tests use the line and circle helpers, whose parameters (distance along the line,
// angle round the circle) give the expected values directly. Outputs are preset to values that a
// refused call must leave in place.
const double kPi = 3.14159265358979323846;

// On a refusal ifail holds the fault and the vectors stay empty, so a test has to check ifail
// before it indexes them.
struct EdgeForm {
    int ifail = -1;
    int dimension = 0, order = 0, count = 0, nprops = 0;
    std::vector<double> ctrl, knots;
    std::vector<int> props;
};

class EdgeBcurveTest : public RecordedSessionTest {
protected:
    EdgeForm form(int edge, double tol) {
        EdgeForm f;
        int ctrl = 0, knots = 0, props = 0;
        OUBSED(&edge, &tol, &ctrl, &f.dimension, &f.order, &f.count, &knots, &props, &f.nprops, &f.ifail);
        if (f.ifail == 0) {
            f.ctrl = realsOf(ctrl);
            f.knots = realsOf(knots);
            int n = 0, ifail = 0;
            COLIST(&props, &n, &ifail);
            // Sized from the list's own length and not from nprops, so a test can compare the two
            // independently.
            f.props.resize(size_t(n));
            const int from = 1;
            // List positions start at 1. An empty list is skipped, as there is nothing to copy and
            // the vector has no storage.
            if (n > 0) GTINLI(&props, &from, &n, f.props.data(), &ifail);
        }
        return f;
    }
    // The B-curve the data makes, evaluated at the fraction of its knot range.
    static void pointOf(const EdgeForm& f, double fraction, double p[3]) {
        // Of the properties only the periodic one is passed on, and it is looked for in first
        // place only. The test of nprops comes first because props may be empty.
        const int nprops = f.nprops > 0 && f.props[0] == edsps::BCURVE_PERIODIC ? 1 : 0;
        const int props = edsps::BCURVE_PERIODIC;
        int curve = 0, ifail = 0;
        CRBSPC(&f.dimension, &f.order, &f.count, f.ctrl.data(), f.knots.data(), &nprops, &props, &curve, &ifail);
        ASSERT_EQ(ifail, 0);
        const double t = f.knots.front() + (f.knots.back() - f.knots.front()) * fraction;
        const int n = 0;
        ENPOPC(&curve, &t, &n, p, &ifail);
        ASSERT_EQ(ifail, 0);
    }
    int line(const double p[3], const double d[3]) {
        int out = 0, ifail = 0;
        CRLICU(p, d, &out, &ifail);
        EXPECT_EQ(ifail, 0);
        return out;
    }
    int circle(double r) {
        const double c[3] = {0, 0, 0}, a[3] = {0, 0, 1};
        int out = 0, ifail = 0;
        CRCICU(c, a, &r, &out, &ifail);
        EXPECT_EQ(ifail, 0);
        return out;
    }
};

TEST_F(EdgeBcurveTest, ExactFormsOfLineAndCircleEdges) {
    const int cyl = makeCylinder(0, 0, 0, 2.0, 5.0);
    int ring = 0;
    for (int e : edges(cyl)) {
        int curve = 0, cls = 0;
        PK_EDGE_ask_curve(e, &curve);
        PK_ENTITY_ask_class(curve, &cls);
        // The last circular edge wins. Either end of the cylinder would do, since the samples
        // below are measured only by their distance from the z axis.
        if (cls == edsps::CLASS_CIRCLE) ring = e;
    }
    ASSERT_NE(ring, 0);
    const EdgeForm f = form(ring, 1e-6);
    ASSERT_EQ(f.ifail, 0);
    // The whole circle, periodic and exact, rational.
    EXPECT_EQ(f.props, (std::vector<int>{edsps::BCURVE_PERIODIC, edsps::BCURVE_EXACT_FORM}));
    EXPECT_EQ(f.nprops, 2);
    EXPECT_EQ(f.dimension, 4);
    // An open B-curve with its full knot vector would have count + order knots; this periodic form
    // gives just one more than its control points.
    EXPECT_EQ(int(f.knots.size()), f.count + 1);
    for (int i = 0; i <= 8; ++i) {
        double p[3] = {};
        pointOf(f, i / 8.0, p);
        EXPECT_NEAR(std::hypot(p[0], p[1]), 2.0, 1e-12) << i;
    }

    const int box = makeBox(0, 0, 0, 2, 4, 6);
    const int e = edges(box).front();
    int curve = 0, type = 0, sense = 0, ifail = 0, option = 1;
    double s[3], t[3], t0 = 0, t1 = 0;
    OUGEEF(&e, &option, &curve, &type, s, t, &t0, &t1, &sense, &ifail);
    ASSERT_EQ(ifail, 0);
    const EdgeForm g = form(e, 1e-6);
    ASSERT_EQ(g.ifail, 0);
    EXPECT_EQ(g.props, (std::vector<int>{edsps::BCURVE_EXACT_FORM}));
    // Order 2 with two control points is a straight segment, and its control points are its ends.
    // They are plain x, y, z triples, so the second starts at index 3 below.
    EXPECT_EQ(g.order, 2);
    ASSERT_EQ(g.count, 2);
    // Runs with the curve from its start to its end.
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(g.ctrl[size_t(k)], s[k], 1e-12);
        EXPECT_NEAR(g.ctrl[size_t(3 + k)], t[k], 1e-12);
    }
}

TEST_F(EdgeBcurveTest, RefusalsLeaveTheOutputsAlone) {
    const int box = makeBox(0, 0, 0, 2, 4, 6);
    const int e = edges(box).front(), face = faces(box).front();
    struct Case {
        const char* what;
        int entity;
        double tol;
        int fault;
    };
    const Case cases[] = {{"zero tolerance", e, 0.0, edsps::FAULT_BAD_VALUE},
                          {"negative tolerance", e, -1e-6, edsps::FAULT_BAD_VALUE},
                          {"not finite", e, std::nan(""), edsps::FAULT_BAD_VALUE},
                          {"a face", face, 1e-6, edsps::FAULT_WRONG_CLASS},
                          {"no entity", 0, 1e-6, edsps::FAULT_NOT_AN_ENTITY}};
    for (const Case& c : cases) {
        // The outputs start at values a successful call would not give (0 for the list, -1 for the
        // counts), so a write made before the refusal would show.
        int ctrl = 0, knots = 0, props = 0, dim = -1, order = -1, count = -1, nprops = -1, ifail = 0;
        OUBSED(&c.entity, &c.tol, &ctrl, &dim, &order, &count, &knots, &props, &nprops, &ifail);
        EXPECT_EQ(ifail, c.fault) << c.what;
        EXPECT_EQ(ctrl, 0) << c.what;
        EXPECT_EQ(dim, -1) << c.what;
        EXPECT_EQ(nprops, -1) << c.what;
    }
    int ctrl = 0, ifail = 0;
    // Only the edge, the control list and ifail are given; the tolerance and the other outputs are
    // all null.
    OUBSED(&e, nullptr, &ctrl, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &ifail);
    EXPECT_EQ(ifail, edsps::FAULT_NULL_ARGUMENT);
}

TEST_F(EdgeBcurveTest, IntervalBetweenPositions) {
    const double origin[3] = {0, 0, 0}, x[3] = {1, 0, 0};
    const int l = line(origin, x), c = circle(2.0);
    struct Case {
        const char* what;
        int curve;
        double p0[3], p1[3];
        double lo, hi;
    };
    // On the line the order of the positions does not matter: 3 and -2 give [-2, 3]. On the circle
    // it does: (0, -2) is at 1.5 pi and (0, 2) at 0.5 pi, so the end is moved on by a period to
    // 2.5 pi and the interval still rises. Two equal positions would give no length and stand for
    // the full turn.
    const Case cases[] = {
        {"line, lower first", l, {3, 0, 0}, {-2, 0, 0}, -2, 3},
        {"circle, forward", c, {2, 0, 0}, {0, 2, 0}, 0, kPi / 2},
        {"circle, on past the seam", c, {0, -2, 0}, {0, 2, 0}, 1.5 * kPi, 2.5 * kPi},
        {"circle, one position: the whole curve", c, {2, 0, 0}, {2, 0, 0}, 0, 2 * kPi},
    };
    for (const Case& k : cases) {
        PK_INTERVAL_t i{{-9, -9}};
        ASSERT_EQ(PK_CURVE_find_vector_interval(k.curve, k.p0, k.p1, &i), 0) << k.what;
        EXPECT_NEAR(i.value[0], k.lo, 1e-9) << k.what;
        EXPECT_NEAR(i.value[1], k.hi, 1e-9) << k.what;
    }
    PK_INTERVAL_t i{{-9, -9}};
    // This point is 1e-3 off the line, too far to count as on it. The interval keeps its -9
    // afterwards.
    const double off[3] = {1, 1e-3, 0};
    EXPECT_EQ(PK_CURVE_find_vector_interval(l, origin, off, &i), edsps::FAULT_BAD_VALUE);
    EXPECT_EQ(i.value[0], -9);
    EXPECT_EQ(PK_CURVE_find_vector_interval(l, origin, nullptr, &i), edsps::FAULT_NULL_ARGUMENT);
    EXPECT_EQ(PK_CURVE_find_vector_interval(l, origin, x, nullptr), edsps::FAULT_NULL_ARGUMENT);
}

TEST_F(EdgeBcurveTest, CurvesCrossInSpace) {
    // A line along z through the circle of radius 2 in z = 0, and one that passes beside it.
    const double through[3] = {2, 0, -5}, beside[3] = {2, 0.5, -5}, z[3] = {0, 0, 1};
    // The second line meets z = 0 at (2, 0.5), which is sqrt(4.25) = 2.06 from the centre and so
    // about 0.06 outside the circle.
    const int hit = line(through, z), miss = line(beside, z), c = circle(2.0);
    PK_CURVE_intersect_curve_o_t o{};
    // This version needs no plane, so that field stays zero, unlike the crossings in a plane,
    // where a zero plane is refused.
    o.version = edsps::CURVE_INTERSECT_IN_SPACE;
    PK_INTERVAL_t li{{0, 10}}, ci{{0, 2 * kPi}};
    int n = -1;
    double *pts = nullptr, *t1 = nullptr, *t2 = nullptr;
    int* kinds = nullptr;
    ASSERT_EQ(PK_CURVE_intersect_curve(c, ci, hit, li, &o, &n, &pts, &t1, &t2, &kinds), 0);
    ASSERT_EQ(n, 1);
    EXPECT_NEAR(pts[0], 2, 1e-9);
    EXPECT_NEAR(pts[1], 0, 1e-9);
    EXPECT_NEAR(pts[2], 0, 1e-9);
    // The circle is the first curve here, so t1 is its angle. The crossing sits on the seam, where
    // 0 and 2 pi are the same point, and fmod takes 2 pi to 0.
    EXPECT_NEAR(std::fmod(t1[0], 2 * kPi), 0, 1e-7);
    // The line starts at z = -5 and runs up at unit speed, so it reaches the circle's plane at
    // parameter 5.
    EXPECT_NEAR(t2[0], 5, 1e-9);
    EXPECT_EQ(kinds[0], edsps::CURVE_CROSSING_POINT);
    for (void* p : {(void*)pts, (void*)t1, (void*)t2, (void*)kinds}) PK_MEMORY_free(p);
    ASSERT_EQ(PK_CURVE_intersect_curve(c, ci, miss, li, &o, &n, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(n, 0);
    // A piece of the line that stops short of the plane.
    PK_INTERVAL_t shortPiece{{0, 4}};
    // At parameter 4 the line has only come to z = -1, so the same pair of curves that crossed
    // above gives a count of 0 and no fault.
    ASSERT_EQ(PK_CURVE_intersect_curve(c, ci, hit, shortPiece, &o, &n, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(n, 0);
    o.version = 3;
    EXPECT_EQ(PK_CURVE_intersect_curve(c, ci, hit, li, &o, &n, nullptr, nullptr, nullptr, nullptr),
              edsps::FAULT_BAD_VALUE);
}

} // namespace
