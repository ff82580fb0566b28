// B-curves through the routine interface: the flat knot conventions (clamped and periodic), the
// conic form, knot insertion refusing full multiplicity on curves and surfaces, joining only
// chains that meet, matching.
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"
#include "edsps/pk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace edspstest;
namespace t = edsps;

namespace {

// Builds B-curves and a B-surface from flat arrays, reads curves back and evaluates points on
// them. The helpers make and read are opposites: one hands over dimension, order, points and
// knots, the other copies them back out of lists, so tests can compare whole vectors. Where the
// numbers may differ but the shape may not, at and dist compare positions instead. Clamped curves
// here carry n + order knots and periodic ones n + 1, a difference that runs through most of the
// data below.
constexpr double kPi = 3.14159265358979323846;

class EdspsBcurve : public RecordedSessionTest {};

struct Data {
    int dim = 0, order = 0, n = 0, nprops = 0;
    std::vector<double> ctrl, knots;
    std::vector<int> props;
};

// Copies a curve's definition out of the kernel. The list of properties is counted first so that
// the vector has room before it is filled. A failed read is recorded as a test failure and gives
// back a Data without points or knots.
Data read(int curve) {
    Data d;
    int ctrl = 0, knots = 0, props = 0, ifail = -1;
    OUBSPC(&curve, &ctrl, &d.dim, &d.order, &d.n, &knots, &props, &d.nprops, &ifail);
    EXPECT_EQ(ifail, 0);
    if (ifail != 0) return d;
    d.ctrl = realsOf(ctrl);
    d.knots = realsOf(knots);
    int count = 0;
    COLIST(&props, &count, &ifail);
    d.props.resize(size_t(count));
    if (count > 0) {
        // List positions count from 1, and an empty list is never read.
        int one = 1;
        GTINLI(&props, &one, &count, d.props.data(), &ifail);
    }
    return d;
}

// The token is passed on each call but counts only when nprops is 1. A refusal is left in ifail,
// so callers check that before they use the returned tag.
int make(int dim, int order, int n, bool periodic, const std::vector<double>& knots, const std::vector<double>& ctrl,
         int* ifail) {
    int nprops = periodic ? 1 : 0, token = t::BCURVE_PERIODIC, curve = 0;
    CRBSPC(&dim, &order, &n, ctrl.data(), knots.data(), &nprops, &token, &curve, ifail);
    return curve;
}

// Gives three plain coordinates even for a rational curve of dimension 4, which is how the circle
// test can measure a radius from them.
std::vector<double> at(int curve, double u) {
    std::vector<double> p(3);
    int zero = 0, ifail = -1;
    ENPOPC(&curve, &u, &zero, p.data(), &ifail);
    EXPECT_EQ(ifail, 0);
    return p;
}

double dist(const std::vector<double>& a, const std::vector<double>& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

TEST_F(EdspsBcurve, PeriodicKnotsRoundTripAndStartAtTheFirstPoint) {
    // A periodic cubic of six points, seam multiplicity 3: 0 listed once, 1 three times.
    const std::vector<double> knots{0, 0.25, 0.5, 0.75, 1, 1, 1};
    const std::vector<double> ctrl{1, 0, 0, 2, 1, 0, 1, 2, 0, 0, 2, 1, -1, 1, 0, 0, 0, 0};
    int ifail = -1;
    // After the start value the knots have multiplicities 1 + 1 + 1 + 3 = 6, which is the number
    // of points.
    const int c = make(3, 4, 6, true, knots, ctrl, &ifail);
    ASSERT_EQ(ifail, 0);
    const Data d = read(c);
    EXPECT_EQ(d.nprops, 1);
    ASSERT_EQ(d.props.size(), 1u);
    EXPECT_EQ(d.props[0], t::BCURVE_PERIODIC);
    EXPECT_EQ(d.knots, knots);
    EXPECT_EQ(d.ctrl, ctrl);
    // The seam knot has multiplicity 3, equal to the degree, so the curve passes through its first
    // control point there.
    EXPECT_LT(dist(at(c, 0.0), {1, 0, 0}), 1e-14);
    // Multiplicities that do not add up to the count are refused.
    make(3, 4, 6, true, {0, 0, 0.5, 0.75, 1, 1, 1}, ctrl, &ifail);
    // There are still seven knots, but after the start value come only 0.5, 0.75 and the triple 1:
    // 1 + 1 + 3 = 5, one short of the six points.
    EXPECT_EQ(ifail, t::FAULT_BAD_VALUE);
}

TEST_F(EdspsBcurve, CirclesComeAsTwoRationalCubicHalves) {
    double centre[3] = {1, 2, 3}, axis[3] = {0, 0, 1}, r = 2.0;
    int circle = 0, ifail = -1, nopts = 0, ctrl = 0, knots = 0, props = 0, dim = 0, order = 0, n = 0, nprops = 0;
    CRCICU(centre, axis, &r, &circle, &ifail);
    ASSERT_EQ(ifail, 0);
    const double tol = 1e-6;
    OUBSCU(&circle, &tol, &nopts, nullptr, &ctrl, &dim, &order, &n, &knots, &props, &nprops, &ifail);
    ASSERT_EQ(ifail, 0);
    // Each point takes four numbers, three coordinates and a weight, so c[3] is the weight of the
    // first point and c[7] that of the second.
    EXPECT_EQ(dim, 4);
    EXPECT_EQ(order, 4);
    EXPECT_EQ(n, 6);
    EXPECT_EQ(nprops, 1);
    const std::vector<double> k = realsOf(knots), c = realsOf(ctrl);
    // Six points need n + 1 = 7 knots: the start, then pi and 2 pi three times each for the two
    // cubic halves.
    ASSERT_EQ(k.size(), 7u);
    EXPECT_NEAR(k[1], kPi, 1e-15);
    EXPECT_NEAR(k[6], 2 * kPi, 1e-15);
    // Unweighted points: the first on the circle at the conic's parameter 0, weight 1; the next
    // at weight 1/3.
    EXPECT_NEAR(c[0], 3.0, 1e-15);
    EXPECT_NEAR(c[3], 1.0, 1e-15);
    EXPECT_NEAR(c[7], 1.0 / 3, 1e-15);
    // The arrays go back in exactly as they came out, so the form OUBSCU writes must be the form
    // CRBSPC accepts.
    const int b = make(dim, order, n, true, k, c, &ifail);
    ASSERT_EQ(ifail, 0);
    for (int i = 0; i < 40; ++i) {
        const std::vector<double> p = at(b, 2 * kPi * i / 40);
        EXPECT_NEAR(std::hypot(p[0] - 1, p[1] - 2), 2.0, 1e-13);
        EXPECT_NEAR(p[2], 3.0, 1e-13);
    }
    // An unbounded line has no B-curve form.
    double root[3] = {0, 0, 0}, dir[3] = {1, 0, 0};
    int line = 0;
    CRLICU(root, dir, &line, &ifail);
    OUBSCU(&line, &tol, &nopts, nullptr, &ctrl, &dim, &order, &n, &knots, &props, &nprops, &ifail);
    EXPECT_EQ(ifail, t::FAULT_BAD_VALUE);
}

TEST_F(EdspsBcurve, KnotInsertionRefusesFullMultiplicity) {
    int ifail = -1;
    // A clamped quadratic: four points and order 3 make seven knots.
    const int c = make(3, 3, 4, false, {0, 0, 0, 0.5, 1, 1, 1}, {0, 0, 0, 1, 1, 0, 2, 1, 0, 3, 0, 0}, &ifail);
    ASSERT_EQ(ifail, 0);
    const int dir = t::KNOT_DIRECTION_CURVE;
    double u = 0.5;
    ADPAPE(&c, &u, &dir, &ifail);
    EXPECT_EQ(ifail, 0);  // multiplicity 2 = order - 1
    ADPAPE(&c, &u, &dir, &ifail);
    EXPECT_EQ(ifail, t::FAULT_BAD_VALUE);
    // Just one more 0.5 than at the start: the refused insertion left the curve as it was.
    EXPECT_EQ(read(c).knots, (std::vector<double>{0, 0, 0, 0.5, 0.5, 1, 1, 1}));
    // The end knot already stands three times, the full order, so not even one more fits.
    u = 1.0;
    ADPAPE(&c, &u, &dir, &ifail);
    EXPECT_EQ(ifail, t::FAULT_BAD_VALUE);
    const int wrong = t::KNOT_DIRECTION_U;
    // 0.25 is a fresh interior value that could be inserted, which leaves the surface direction as
    // the only ground for refusal.
    u = 0.25;
    ADPAPE(&c, &u, &wrong, &ifail);
    EXPECT_EQ(ifail, t::FAULT_BAD_VALUE);
}

TEST_F(EdspsBcurve, SurfaceKnotDirections) {
    // A bilinear-by-quadratic patch: u order 2 (2 points), v order 3 (3 points).
    int dim = 3, uo = 2, vo = 3, nu = 2, nv = 3, nopts = 0, surface = 0, ifail = -1;
    const double net[] = {0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1, 1, 0, 2, 0, 1, 2, 0};
    const double uk[] = {0, 0, 1, 1}, vk[] = {0, 0, 0, 1, 1, 1};
    CRBSPS(&dim, &uo, &vo, &nu, &nv, net, uk, vk, &nopts, nullptr, &surface, &ifail);
    ASSERT_EQ(ifail, 0);
    double w = 0.5;
    // 13716 is a u knot: u is linear, so an interior u knot is already at full multiplicity once
    // inserted (order - 1 = 1).
    const int u = t::KNOT_DIRECTION_U, v = t::KNOT_DIRECTION_V;
    ADPAPE(&surface, &w, &u, &ifail);
    EXPECT_EQ(ifail, 0);
    ADPAPE(&surface, &w, &u, &ifail);
    EXPECT_EQ(ifail, t::FAULT_BAD_VALUE);
    // The same value 0.5 still fits twice in v, because v has order 3 and its knots are counted
    // apart from those of u.
    ADPAPE(&surface, &w, &v, &ifail);
    EXPECT_EQ(ifail, 0);
    ADPAPE(&surface, &w, &v, &ifail);
    EXPECT_EQ(ifail, 0);
    ADPAPE(&surface, &w, &v, &ifail);
    EXPECT_EQ(ifail, t::FAULT_BAD_VALUE);
}

TEST_F(EdspsBcurve, JoinTakesOnlyChainsThatMeetInOrder) {
    int ifail = -1;
    const int a = make(3, 2, 2, false, {0, 0, 1, 1}, {0, 0, 0, 1, 0, 0}, &ifail);
    const int b = make(3, 2, 2, false, {0, 0, 1, 1}, {1, 0, 0, 1, 1, 0}, &ifail);
    // The same segment as b drawn backwards: it ends at (1, 0, 0), where a ends, instead of
    // starting there.
    const int back = make(3, 2, 2, false, {0, 0, 1, 1}, {1, 1, 0, 1, 0, 0}, &ifail);
    PK_BCURVE_join_o_t options{1, 0, 0, 0.1};
    PK_ENTITY_t list[2] = {a, b}, joined = 0;
    int np = 0;
    double* params = nullptr;
    ASSERT_EQ(PK_BCURVE_join(2, list, &options, &joined, &np, &params), 0);
    // Two pieces of parameter length 1 give the start, the joint and the end, so the joined curve
    // runs from 0 to 2.
    ASSERT_EQ(np, 3);
    EXPECT_DOUBLE_EQ(params[0], 0.0);
    EXPECT_DOUBLE_EQ(params[2], 2.0);
    PK_MEMORY_free(params);
    EXPECT_LT(dist(at(joined, 2.0), {1, 1, 0}), 1e-14);
    PK_ENTITY_t wrong[2] = {a, back};
    PK_ENTITY_t none = 0;
    EXPECT_EQ(PK_BCURVE_join(2, wrong, &options, &none, &np, &params), t::FAULT_BAD_VALUE);
    EXPECT_EQ(none, 0);

    PK_BCURVE_make_matched_o_t match{1};
    // A line of order 2 with two points is matched with a quadratic of three. The line has to take
    // on the higher order and still pass through the same midpoint.
    const int q = make(3, 3, 3, false, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 2, 0, 2, 0, 0}, &ifail);
    PK_ENTITY_t pair[2] = {a, q}, out[2] = {0, 0};
    ASSERT_EQ(PK_BCURVE_make_matched(2, pair, &match, out), 0);
    const Data da = read(out[0]), dq = read(out[1]);
    EXPECT_EQ(da.order, dq.order);
    EXPECT_EQ(da.n, dq.n);
    EXPECT_EQ(da.knots, dq.knots);
    EXPECT_LT(dist(at(out[0], 0.5), at(a, 0.5)), 1e-14);
}

}  // namespace
