// B-surfaces fitted to boundary curves and the tangency edits of their nets: the fitted surface
// takes each boundary curve (with merged knots, poles, swapped curves, a periodic u and kept
// tangents), small weights are refined away without changing the shape, legs turned onto one
// direction make two patches' normals agree along their shared edge, legs projected into a
// neighbour's tangent plane make the normals agree with the neighbour's, and refused input
// leaves no kernel entity behind.
#include "geometry/gcBsurface.h"
#include "geometry/gcBcurve.h"
#include "tests/geometry/geomTestSupport.h"
#include "edsps/testSeam.h"
#include <cmath>
#include <vector>

using namespace zep::fixtures;
using geomtest::near;

namespace {

// order copies of lo, the interior knots, order copies of hi.
std::vector<double> clamped(int order, const std::vector<double>& interior = {}, double lo = 0.0, double hi = 1.0) {
    // The knot count has to be the point count plus the order, so there must be as many interior
    // knots as points beyond the order. For 5 points of order 4, clamped(4, {0.25}) gives 0 0 0 0
    // 0.25 1 1 1 1, which is 9 knots.
    std::vector<double> k(size_t(order), lo);
    k.insert(k.end(), interior.begin(), interior.end());
    k.insert(k.end(), size_t(order), hi);
    return k;
}

// A B-surface's data with its points as coordinates (weights apart), u fastest.
struct Grid {
    // The defaults describe one bicubic patch of 4 x 4 points with 8 knots each way. A test that
    // changes a count or an order must set the matching knots as well: count plus order of them,
    // or count plus one in a periodic direction.
    int uOrder = 4, vOrder = 4, nu = 4, nv = 4, uPeriodic = 0;
    std::vector<double> uKnots = clamped(4), vKnots = clamped(4), weights;
    std::vector<mgPoint_c> pts;

    // Rows of constant v lie one after another, so in a net 4 points wide at(0, 2) is pts[8]. The
    // index uses nu, which must be set before the first call.
    mgPoint_c& at(int i, int j) { return pts[size_t(j * nu + i)]; }
    gcBsurface_w* make() const {
        const bool rational = !weights.empty();
        std::vector<double> net;
        for (size_t k = 0; k < pts.size(); ++k) {
            // A rational net goes in as (xw, yw, zw, w): the point (2, 0, 1) with weight 0.5 is
            // stored as 1, 0, 0.5, 0.5. When weights are given there must be one for each point,
            // in the same order as pts.
            const double w = rational ? weights[k] : 1.0;
            net.insert(net.end(), {pts[k].x * w, pts[k].y * w, pts[k].z * w});
            if (rational) net.push_back(w);
        }
        return gcBsurface_w::make(rational ? 4 : 3, uOrder, vOrder, nu, nv, net.data(),
                                  const_cast<double*>(uKnots.data()), const_cast<double*>(vKnots.data()),
                                  uPeriodic, 0);
    }
};

// nu x nv points over x = i, y = j with a height of f(i, j).
template <class F>
Grid grid(int nu, int nv, F height) {
    // Only the counts and points are filled in. Orders and knots stay at the defaults for 4
    // points, so a caller asking for more points must replace the knot vectors before make().
    Grid g;
    g.nu = nu;
    g.nv = nv;
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) g.pts.emplace_back(double(i), double(j), height(i, j));
    return g;
}

// The knots must number pts.size() + order. The curve is non-rational, so where a surface boundary
// is to be met exactly that boundary must be polynomial too.
gcBcurve_w* bcurve(int order, const std::vector<double>& knots, const std::vector<mgPoint_c>& pts) {
    std::vector<double> flat;
    for (const mgPoint_c& p : pts) flat.insert(flat.end(), {p.x, p.y, p.z});
    return gcBcurve_w::make(3, order, int(pts.size()), 0, const_cast<double*>(knots.data()), flat.data());
}

// A failed evaluation is reported without ending the test, so the caller then goes on with a
// default point and its own comparison may fail as a consequence.
mgPoint_c pointAt(const gcSurface_w* s, double u, double v) {
    mgPoint_c p;
    EXPECT_EQ(s->evaluate(u, v, 0, 0, 0, &p, nullptr, nullptr), 1);
    return p;
}
// The derivative orders asked are 1 in u and 0 in v, so d receives the single vector of the first
// u derivative. Its length depends on the u knots as well as on the shape.
mgVector_c uDerivAt(const gcSurface_w* s, double u, double v) {
    double d[3] = {0, 0, 0};
    EXPECT_EQ(s->evaluate(u, v, 1, 0, 0, nullptr, d, nullptr), 1);
    return mgVector_c(d);
}
// The result is divided by its own length, so it must not be asked for where the normal vanishes,
// such as at a pole.
mgVector_c unitNormalAt(const gcSurface_w* s, double u, double v) {
    mgVector_c n;
    EXPECT_EQ(s->evaluate(u, v, 0, 0, 1, nullptr, nullptr, &n), 1);
    return n / n.len();
}
mgPoint_c curveAt(const gcCurve_w* c, double t) {
    mgPoint_c p;
    EXPECT_EQ(c->getParamPnt(t, &p, nullptr, nullptr, nullptr), 1);
    return p;
}
// |a x b| of unit vectors: 0 when parallel in either sense.
double sinBetween(const mgVector_c& a, const mgVector_c& b) { return (a * b).len() / (a.len() * b.len()); }

// The net of a surface as coordinates, rows of v, with the knot vectors.
struct ReadNet {
    int dim = 0, uOrder = 0, vOrder = 0, nu = 0, nv = 0, periodic[2] = {0, 0};
    std::vector<std::vector<mgPoint_c>> rows;
    std::vector<double> uKnots, vKnots;
    mgPoint_c at(int i, int j) const { return rows[size_t(j)][size_t(i)]; }
};
// The net is copied into vectors and the raw arrays are freed here, since they pass to the caller:
// each row, each weight row, the two row tables and the two knot vectors. If no net comes back
// there is nothing to free and an empty ReadNet is returned.
ReadNet readNet(gcSurface_w* s) {
    ReadNet r;
    double *uk = nullptr, *vk = nullptr;
    mgPoint_c** rows = nullptr;
    double** weights = nullptr;
    gcSurface_w* read = gc_wrap<gcBsurface_w>(s->tag())->getCntrlPtsNet(
        0.0, 0, 0, 0, &r.dim, &r.uOrder, &r.vOrder, &r.nu, &r.nv, r.periodic, &uk, &vk, &rows, &weights);
    EXPECT_EQ(read, s);
    if (!read) return r;
    // A periodic direction has one knot more than it has points (6 points, knots 0 to 6), a
    // clamped one has points plus order (4 + 4 = 8). Copying by the wrong rule would run past the
    // array or drop knots.
    r.uKnots.assign(uk, uk + (r.periodic[0] ? r.nu + 1 : r.nu + r.uOrder));
    r.vKnots.assign(vk, vk + (r.periodic[1] ? r.nv + 1 : r.nv + r.vOrder));
    for (int j = 0; j < r.nv; ++j) {
        r.rows.emplace_back();
        for (int i = 0; i < r.nu; ++i) {
            // Points of a rational net are read back multiplied by their weights. Dividing makes
            // them comparable with Grid::pts, which holds plain coordinates.
            const double w = r.dim == 4 ? weights[j][i] : 1.0;
            const mgPoint_c& p = rows[j][i];
            r.rows.back().emplace_back(p.x / w, p.y / w, p.z / w);
        }
        delete[] rows[j];
        if (weights) delete[] weights[j];
    }
    delete[] rows;
    delete[] weights;
    delete[] uk;
    delete[] vk;
    return r;
}

// Entities handed to keep() are destroyed before the base class tears down. Tests that count live
// entities take the count after their input is built, so that the difference comes from the call
// under test alone.
class BsurfaceFitTest : public KernelSessionTest {
protected:
    void TearDown() override {
        // The list mixes surfaces and curves behind one base type. Reading each tag as a surface
        // and asking for its identity tells them apart: a positive value means a surface, anything
        // else is destroyed as a curve.
        for (gcEnt_w* e : made) {
            if (gc_wrap<gcSurface_w>(e->tag())->identity() > 0) gc_wrap<gcSurface_w>(e->tag())->destroy();
            else gc_wrap<gcCurve_w>(e->tag())->destroy();
        }
        KernelSessionTest::TearDown();
    }
    // Null passes through unrecorded, so a result can be kept first and asserted afterwards.
    // Duplicates are not looked for, so a call that is expected to return the surface it was
    // called on is compared without keep().
    template <class T>
    T* keep(T* e) {
        if (e) made.push_back(e);
        return e;
    }
    std::vector<gcEnt_w*> made;
};

// Samples of [0, 1].
const std::vector<double> kSamples = {0.0, 0.1, 0.25, 0.4, 0.5, 0.6, 0.75, 0.9, 1.0};

TEST_F(BsurfaceFitTest, OneCurveCarriesTheStartBoundaryOntoItAfterTheKnotsAreMerged) {
    // The surface has a v knot at 0.25, the curve one at 0.5: each receives the other's.
    Grid g = grid(4, 5, [](int i, int j) { return 0.2 * i * (j % 3); });
    g.vKnots = clamped(4, {0.25});
    gcBsurface_w* s = keep(g.make());
    ASSERT_NE(s, nullptr);
    gcBcurve_w* c = keep(bcurve(4, clamped(4, {0.5}),
                                {{-0.3, 0, 0.1}, {-0.2, 1, 0.4}, {-0.4, 2, -0.2}, {-0.3, 3, 0.3}, {-0.1, 4, 0}}));
    ASSERT_NE(c, nullptr);
    // The samples are taken before the fit because the fit inserts the curve's knot into s itself.
    // Comparing against s afterwards would not show a change of shape.
    std::vector<mgPoint_c> before;
    for (double v : kSamples) before.push_back(pointAt(s, 0.5, v));
    gcSurface_w* fitted = keep(s->fitToBoundaryCurves(c, nullptr, 0, nullptr));
    ASSERT_NE(fitted, nullptr);
    ASSERT_NE(fitted, s);
    // Surface and curve are compared at equal parameters, not by nearest point, so the boundary
    // must match the curve's parameterization as well as its shape. That needs both to share one
    // knot vector.
    for (double v : kSamples) EXPECT_TRUE(near(pointAt(fitted, 0.0, v), curveAt(c, v))) << "v " << v;
    EXPECT_EQ(readNet(fitted).vKnots, clamped(4, {0.25, 0.5}));
    // The curve starts with 5 points and order 4, hence 9 knots; taking the surface's 0.25 makes
    // 10. The curve passed in is therefore modified as well.
    EXPECT_EQ(c->getKnots(nullptr, nullptr), 10) << "the curve took the surface's knot";
    // The surface it was called on keeps its shape (it only gained a knot).
    EXPECT_EQ(readNet(s).vKnots, clamped(4, {0.25, 0.5}));
    for (size_t k = 0; k < kSamples.size(); ++k) EXPECT_TRUE(near(pointAt(s, 0.5, kSamples[k]), before[k]));
}

TEST_F(BsurfaceFitTest, OnlyRowsWhoseOffsetCountsMove) {
    Grid g = grid(4, 4, [](int i, int j) { return 0.3 * i * j; });
    gcBsurface_w* s = keep(g.make());
    ASSERT_NE(s, nullptr);
    std::vector<mgPoint_c> boundary = {g.at(0, 0), g.at(0, 1), g.at(0, 2), g.at(0, 3)};
    gcBcurve_w* same = keep(bcurve(4, clamped(4), boundary));
    // With all offsets zero the call hands back s rather than a copy. The result is not kept, as s
    // is already on the list.
    EXPECT_EQ(s->fitToBoundaryCurves(same, nullptr, 0, nullptr), s) << "nothing to change";

    boundary[2] += mgVector_c(0.0, 0.0, 0.5);
    boundary[1] += mgVector_c(0.0, 0.0, 5e-7);  // below the offset that moves a row
    gcBcurve_w* c = keep(bcurve(4, clamped(4), boundary));
    gcSurface_w* fitted = keep(s->fitToBoundaryCurves(c, nullptr, 0, nullptr));
    ASSERT_NE(fitted, nullptr);
    ASSERT_NE(fitted, s);
    const ReadNet n = readNet(fitted);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            // Row 2 is expected to move by the full 0.5 at all four points, not just at the
            // boundary: with a single curve and no tangents kept the correction does not fade
            // towards the far end. Row 1 must ignore its 5e-7.
            const mgVector_c shift = j == 2 ? mgVector_c(0, 0, 0.5) : mgVector_c();
            EXPECT_TRUE(near(n.at(i, j), g.at(i, j) + shift)) << i << ", " << j;
        }
}

TEST_F(BsurfaceFitTest, ARationalSurfaceFollowsAShiftedCurveAsAWhole) {
    // Every row moves by the same offset, so the whole surface moves with it, weights and all.
    Grid g = grid(4, 4, [](int i, int j) { return 0.2 * i * j; });
    // With u running fastest, the first and last weight of every row are 1. The boundary u = 0 is
    // therefore a polynomial curve that a non-rational curve can match, while the weights inside
    // vary from 0.4 to 3.
    g.weights = {1, 0.5, 2, 1, 1, 3, 0.7, 1, 1, 1.5, 0.4, 1, 1, 0.8, 2.5, 1};
    gcBsurface_w* s = keep(g.make());
    ASSERT_NE(s, nullptr);
    const mgVector_c shift(-0.5, 0.25, 0.75);
    gcBcurve_w* c = keep(bcurve(4, clamped(4), {g.at(0, 0) + shift, g.at(0, 1) + shift, g.at(0, 2) + shift,
                                                g.at(0, 3) + shift}));
    gcSurface_w* fitted = keep(s->fitToBoundaryCurves(c, nullptr, 0, nullptr));
    ASSERT_NE(fitted, nullptr);
    ASSERT_NE(fitted, s);
    // Adding one vector to every point of a rational net moves each surface point by that vector,
    // because the weights cancel in the quotient. This holds only if the offset is multiplied by
    // each point's weight in the stored coordinates.
    for (double u : kSamples)
        for (double v : kSamples) EXPECT_TRUE(near(pointAt(fitted, u, v), pointAt(s, u, v) + shift)) << u << ", " << v;
}

TEST_F(BsurfaceFitTest, TwoCurvesTakeBothEndsWhicheverComesFirst) {
    struct Case {
        const char* what;
        int uOrder;
        bool endCurveFirst;
        int keep[2];
        int onBoundary;  // 1: the start curve, 2: the end curve runs on the surface's boundary
    };
    const std::vector<Case> cases = {
        {"start curve first", 4, false, {0, 0}, 0},
        {"end curve first: the curves are swapped", 4, true, {0, 0}, 0},
        {"tangents kept at both ends", 4, false, {1, 1}, 0},
        // One correction each: the other end's correction fades linearly and tilts this end.
        {"tangent kept at the end only", 4, true, {0, 1}, 1},
        {"tangent kept at the start of a quadratic u", 3, false, {1, 0}, 2},
        {"tangent kept at the end of a quadratic u", 3, false, {0, 1}, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Grid g = grid(5, 4, [](int i, int j) { return 0.1 * i * i - 0.2 * j + 0.05 * i * j; });
        g.uOrder = k.uOrder;
        // Both vectors suit 5 points in u: 4 + 1 + 4 = 9 knots for the cubic and 3 + 2 + 3 = 8 for
        // the quadratic.
        g.uKnots = k.uOrder == 4 ? clamped(4, {0.5}) : clamped(3, {0.3, 0.7});
        gcBsurface_w* s = keep(g.make());
        ASSERT_NE(s, nullptr);
        // The guides meet the net's corners and miss the boundaries in between.
        auto boundary = [&](int i) { return std::vector<mgPoint_c>{g.at(i, 0), g.at(i, 1), g.at(i, 2), g.at(i, 3)}; };
        // The end points are the net's own corners, so rows 0 and 3 need no correction and the
        // offsets sit in rows 1 and 2. Point 1 of the start curve, for instance, goes from (0, 1,
        // -0.2) to (-0.4, 1, 0.3).
        gcBcurve_w* start = keep(bcurve(4, clamped(4), k.onBoundary == 1 ? boundary(0)
                                                       : std::vector<mgPoint_c>{g.at(0, 0), {-0.4, 1, 0.3},
                                                                                {0.2, 2, -0.6}, g.at(0, 3)}));
        gcBcurve_w* end = keep(bcurve(4, clamped(4), k.onBoundary == 2 ? boundary(4)
                                                     : std::vector<mgPoint_c>{g.at(4, 0), {4.3, 1.2, 1.0},
                                                                              {3.8, 2, 2.0}, g.at(4, 3)}));
        // The flags belong to the surface's ends, not to the order of the curve arguments: in the
        // case that passes the end curve first with {0, 1}, the tangent is still kept at u = 1.
        int keepTangents[2] = {k.keep[0], k.keep[1]};
        gcSurface_w* fitted = keep(k.endCurveFirst ? s->fitToBoundaryCurves(end, start, 0, keepTangents)
                                                   : s->fitToBoundaryCurves(start, end, 0, keepTangents));
        ASSERT_NE(fitted, nullptr);
        ASSERT_NE(fitted, s);
        for (double v : kSamples) {
            EXPECT_TRUE(near(pointAt(fitted, 0.0, v), curveAt(start, v))) << "start, v " << v;
            EXPECT_TRUE(near(pointAt(fitted, 1.0, v), curveAt(end, v))) << "end, v " << v;
            if (k.keep[0]) {
                EXPECT_TRUE(near(uDerivAt(fitted, 0.0, v), uDerivAt(s, 0.0, v), 1e-8)) << "v " << v;
            }
            if (k.keep[1]) {
                EXPECT_TRUE(near(uDerivAt(fitted, 1.0, v), uDerivAt(s, 1.0, v), 1e-8)) << "v " << v;
            }
        }
        // A correction that fades linearly tilts its own end.
        if (!k.keep[0] && k.onBoundary != 1) {
            EXPECT_FALSE(near(uDerivAt(fitted, 0.0, 0.5), uDerivAt(s, 0.0, 0.5), 1e-3));
        }
        // These two counter-checks run in the first two cases, where no tangent is kept and both
        // curves leave the boundary. They show that the derivative comparison above can tell a
        // kept tangent from a tilted one.
        if (!k.keep[1] && k.onBoundary != 2) {
            EXPECT_FALSE(near(uDerivAt(fitted, 1.0, 0.5), uDerivAt(s, 1.0, 0.5), 1e-3));
        }
    }
}

TEST_F(BsurfaceFitTest, APoleStaysWhereItIsAndOnlyTheEndIsFitted) {
    const mgPoint_c apex(0, 1.5, 1);
    Grid g = grid(4, 4, [](int i, int j) { return 0.1 * i * j; });
    // Giving all four points of the column i = 0 the same position collapses the boundary u = 0 to
    // a point for every v.
    for (int j = 0; j < 4; ++j) g.at(0, j) = apex;
    gcBsurface_w* s = keep(g.make());
    ASSERT_NE(s, nullptr);
    // This curve lies at x = -1, well away from the apex at x = 0, so a fit that used it despite
    // the pole flag would move the start visibly.
    gcBcurve_w* elsewhere = keep(bcurve(4, clamped(4), {{-1, 0, 0}, {-1, 1, 1}, {-1, 2, 1}, {-1, 3, 0}}));
    gcBcurve_w* end = keep(bcurve(4, clamped(4), {{3.5, 0, 0}, {3.2, 1, 1}, {3.1, 2, -1}, {3.4, 3, 0.5}}));
    gcSurface_w* fitted = keep(s->fitToBoundaryCurves(elsewhere, end, 1, nullptr));
    ASSERT_NE(fitted, nullptr);
    ASSERT_NE(fitted, s);
    for (double v : kSamples) {
        EXPECT_TRUE(near(pointAt(fitted, 0.0, v), apex)) << "v " << v;
        EXPECT_TRUE(near(pointAt(fitted, 1.0, v), curveAt(end, v))) << "v " << v;
    }
}

TEST_F(BsurfaceFitTest, APeriodicSurfaceIsCarriedOntoTheCurveAlongItsNearestIsoCurve) {
    // A tube about the z axis, periodic in u (six points round, simple knots 0 .. 6).
    Grid g;
    g.nu = 6;
    g.uPeriodic = 1;
    // Seven simple knots serve six points because the direction is periodic. At its knots such a
    // cubic averages neighbours as 1 : 4 : 1, so the tube's radius there is (4 + 2 * 0.5) / 6 =
    // 5/6 rather than 1, and the curve below starts outside it.
    g.uKnots = {0, 1, 2, 3, 4, 5, 6};
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 6; ++i) {
            const double a = i * geomtest::kPi / 3.0;
            g.pts.emplace_back(std::cos(a), std::sin(a), double(j));
        }
    gcBsurface_w* s = keep(g.make());
    ASSERT_NE(s, nullptr);
    gcBcurve_w* c = keep(bcurve(4, clamped(4), {{1.2, 0.1, 0}, {1.4, 0.0, 1}, {1.1, -0.1, 2}, {1.3, 0.2, 3}}));
    gcSurface_w* fitted = keep(s->fitToBoundaryCurves(c, nullptr, 0, nullptr));
    ASSERT_NE(fitted, nullptr);
    ASSERT_NE(fitted, s);
    int uPeriodic = 0;
    fitted->isPeriodic(&uPeriodic, nullptr);
    EXPECT_EQ(uPeriodic, 1);
    // Which u the curve ends up on is left open, so each curve point is projected onto the fitted
    // surface and the distance to its foot is measured, instead of evaluating at a fixed u.
    for (double t : kSamples) {
        const mgPoint_c p = curveAt(c, t);
        mgPoint_c foot;
        fitted->pointPerp(p, &foot, nullptr, nullptr, nullptr);
        EXPECT_LT((foot - p).len(), 1e-7) << "t " << t;
    }
}

TEST_F(BsurfaceFitTest, DataThatAllowNoFitGiveTheSurfaceItselfAndFailedCurveKnotsNull) {
    Grid g = grid(4, 4, [](int i, int j) { return 0.1 * i * j; });
    gcBsurface_w* s = keep(g.make());
    gcSurface_w* plane = keep(gcPlane_w::make(mgPoint_c(0, 0, 0), mgUnitVector_c(0, 0, 1)));
    ASSERT_NE(s, nullptr);
    ASSERT_NE(plane, nullptr);
    const std::vector<mgPoint_c> four = {{-1, 0, 0}, {-1, 1, 1}, {-1, 2, 1}, {-1, 3, 0}};
    struct Case {
        const char* what;
        gcBsurface_w* surface;
        gcBcurve_w* curve;
        bool fails;
    };
    // The curves are built while the table is filled, before any entity is counted. Each has 4
    // points with knots to suit its order, so a refusal comes from the pairing with the surface
    // and not from malformed data.
    const std::vector<Case> cases = {
        {"linear curve", s, keep(bcurve(2, clamped(2, {1.0 / 3, 2.0 / 3}), four)), false},
        {"curve order other than the surface's v order", s, keep(bcurve(3, clamped(3, {0.5}), four)), false},
        {"no curve", s, nullptr, false},
        {"a plane", gc_wrap<gcBsurface_w>(plane->tag()), keep(bcurve(4, clamped(4), four)), false},
        // The surface's end knot 1 cannot go into a curve running to 2 four times over.
        {"curve over another range", s, keep(bcurve(4, clamped(4, {}, 0.0, 2.0), four)), true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const int before = edsps_live_entity_count();
        gcSurface_w* result = k.surface->fitToBoundaryCurves(k.curve, nullptr, 0, nullptr);
        // A pairing that allows no fit gives back the surface it was called on, while a knot merge
        // that fails gives null. A caller has to tell these two apart, and neither result is a new
        // entity to be kept.
        EXPECT_EQ(result, k.fails ? nullptr : static_cast<gcSurface_w*>(k.surface));
        EXPECT_EQ(edsps_live_entity_count(), before);
        // A successful fit does refine the surface it is called on, so a refusal must be settled
        // before that happens, or the knots must be unchanged after a failed merge: still the 8 of
        // a clamped cubic.
        EXPECT_EQ(readNet(s).vKnots, clamped(4)) << "the surface took no knot";
    }
}

TEST_F(BsurfaceFitTest, SmallWeightsAreRefinedAwayWithoutChangingTheShape) {
    auto rational = [](int smallRow) {
        Grid g = grid(4, 7, [](int i, int j) { return 0.2 * std::sin(i + 0.5 * j); });
        g.vKnots = clamped(4, {1, 2, 3}, 0.0, 4.0);
        g.weights.assign(g.pts.size(), 1.0);
        // Row smallRow, column 2 gets the tiny weight and its neighbour in column 1 gets 0.5. For
        // smallRow = 3 these are entries 14 and 13 of 28, away from the net's border.
        g.weights[size_t(smallRow * 4 + 2)] = 1e-6;
        g.weights[size_t(smallRow * 4 + 1)] = 0.5;
        return g;
    };
    struct Case {
        const char* what;
        Grid grid;
        int result;
        bool weightsFixed;
    };
    const std::vector<Case> cases = {
        {"non-rational", grid(4, 4, [](int i, int j) { return 0.1 * i * j; }), 1, true},
        {"small weight inside", rational(3), 1, true},
        // An end row's weight stays whatever is inserted: the kernel refuses the end knot.
        {"small weight on the v boundary", rational(0), 0, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        gcBsurface_w* s = keep(k.grid.make());
        ASSERT_NE(s, nullptr);
        std::vector<mgPoint_c> before;
        // The v knots run from 0 to 4, so the samples of [0, 1] are scaled by 4 to cover the whole
        // range. For the non-rational case, whose v range ends at 1, this reaches beyond the knots
        // both before and after.
        for (double u : kSamples)
            for (double v : kSamples) before.push_back(pointAt(s, u, 4.0 * v));
        const int entities = edsps_live_entity_count();
        // The surface is refined in place. A result of 1 also covers a surface with nothing to
        // mend; 0 means that a small weight is left or that the surface is no B-surface, as with
        // the plane at the end.
        EXPECT_EQ(s->fixSmallWeights(), k.result);
        EXPECT_EQ(edsps_live_entity_count(), entities);
        size_t n = 0;
        for (double u : kSamples)
            for (double v : kSamples) EXPECT_TRUE(near(pointAt(s, u, 4.0 * v), before[n++], 1e-8));
        // The counts are read again because inserted knots add points; buffers sized for the
        // original 28 could be too small.
        int orders[2], counts[2], isRational = 0;
        ASSERT_EQ(s->getBSurfaceInfo(orders, counts, &isRational, nullptr, nullptr), 1);
        if (!isRational) continue;
        std::vector<double> pts(size_t(3 * counts[0] * counts[1])), w(size_t(counts[0] * counts[1]));
        ASSERT_EQ(s->getBSurfaceData(counts[0] * counts[1], pts.data(), 0, nullptr, 0, nullptr, int(w.size()), w.data()), 1);
        // The planted weight of 1e-6 is below the 1e-5 tested here, so the comparison fails unless
        // refinement has replaced it. In the boundary case it is expected to remain.
        EXPECT_EQ(*std::min_element(w.begin(), w.end()) >= 1e-5, k.weightsFixed);
    }
    gcSurface_w* plane = keep(gcPlane_w::make(mgPoint_c(0, 0, 0), mgUnitVector_c(0, 0, 1)));
    EXPECT_EQ(gc_wrap<gcBsurface_w>(plane->tag())->fixSmallWeights(), 0);
}

// Two patches meeting along the line x = 0, z = 0 (their u = 0): A runs to +x, B to -x. Their
// first rows leave the edge in opposite directions, the other rows twist away.
Grid patch(double side, const double (&lift)[4], bool rational) {
    Grid g = grid(4, 4, [](int, int) { return 0.0; });
    // The leg from column 0 to column 1 of row j is (side, 0.2 * (j % 2), lift[j]): (1, 0.2, 0.4)
    // in row 1 of A. With lift[0] = 0 row 0's leg is (1, 0, 0) in A and (-1, 0, 0) in B, so
    // turning the other legs onto it leaves both normals along z.
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) g.at(i, j) = mgPoint_c(side * i, j + 0.2 * i * (j % 2), lift[j] * i);
    if (rational) {
        g.weights.assign(16, 1.0);
        // Column 1 gets the weights 0.6, 0.9, 1.2 and 1.5 while the edge keeps 1, so weighted and
        // drawn legs point differently. In row 1 of A the drawn leg is (1, 0.2, 0.4), the weighted
        // difference (0.9, 0.08, 0.36).
        for (int j = 0; j < 4; ++j) g.weights[size_t(j * 4 + 1)] = 0.6 + 0.3 * j;
    }
    return g;
}

TEST_F(BsurfaceFitTest, LegsTurnedOntoOneDirectionMakeTheNormalsAgreeAlongTheSharedEdge) {
    for (bool rational : {false, true}) {
        SCOPED_TRACE(rational ? "rational" : "non-rational");
        gcBsurface_w* a = keep(patch(1.0, {0.0, 0.4, -0.3, 0.2}, rational).make());
        gcBsurface_w* b = keep(patch(-1.0, {0.0, -0.2, 0.5, 0.1}, rational).make());
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        // The patches must disagree to begin with, or the agreement checked later would prove
        // nothing. In the non-rational pair the middle legs climb by 0.0625 and 0.125 per unit of
        // x, on opposite sides, which makes the sine about 0.19.
        EXPECT_GT(sinBetween(unitNormalAt(a, 0, 0.5), unitNormalAt(b, 0, 0.5)), 0.05);

        int both[2] = {1, 1}, startOnly[2] = {1, 0};
        const int entities = edsps_live_entity_count();
        gcSurface_w* a2 = a->setBoundaryTangents(both, nullptr);
        gcSurface_w* b2 = b->setBoundaryTangents(startOnly, nullptr);
        ASSERT_NE(a2, a);
        ASSERT_NE(b2, b);
        EXPECT_EQ(edsps_live_entity_count(), entities + 2) << "only the two new surfaces";
        // The results are recorded only after they are known to differ from a and b, since
        // otherwise the same entity would be entered twice.
        keep(a2);
        keep(b2);
        for (double v : kSamples) {
            EXPECT_TRUE(near(pointAt(a2, 0, v), pointAt(a, 0, v))) << "the edge stays, v " << v;
            EXPECT_TRUE(near(pointAt(b2, 0, v), pointAt(b, 0, v))) << "v " << v;
            EXPECT_LT(sinBetween(unitNormalAt(a2, 0, v), unitNormalAt(b2, 0, v)), 1e-9) << "v " << v;
            // The far end of A leaves along one direction too.
            EXPECT_LT(sinBetween(uDerivAt(a2, 1, v), uDerivAt(a2, 1, 0)), 1e-9) << "v " << v;
            EXPECT_TRUE(near(pointAt(a2, 1, v), pointAt(a, 1, v))) << "v " << v;
        }
        // The legs of the net as drawn (weights apart) run along row 0's.
        const ReadNet n = readNet(a2);
        for (int j = 1; j < n.nv; ++j)
            EXPECT_LT(sinBetween(n.at(1, j) - n.at(0, j), n.at(1, 0) - n.at(0, 0)), 1e-12) << "row " << j;
        // The surface it was called on is as it was.
        EXPECT_GT(sinBetween(unitNormalAt(a, 0, 0.5), unitNormalAt(b, 0, 0.5)), 0.05);
    }
    gcBsurface_w* a = keep(patch(1.0, {0.0, 0.4, -0.3, 0.2}, false).make());
    gcSurface_w* plane = keep(gcPlane_w::make(mgPoint_c(0, 0, 0), mgUnitVector_c(0, 0, 1)));
    int none[2] = {0, 0}, start[2] = {1, 0};
    const int entities = edsps_live_entity_count();
    // An all-zero first array asks for nothing even when the second one is set. In this and the
    // next two calls the surface called on comes back and no entity is made.
    EXPECT_EQ(a->setBoundaryTangents(none, start), a);
    EXPECT_EQ(a->setBoundaryTangents(nullptr, nullptr), a);
    EXPECT_EQ(gc_wrap<gcBsurface_w>(plane->tag())->setBoundaryTangents(start, nullptr), plane);
    EXPECT_EQ(edsps_live_entity_count(), entities);
}

// A cone: the surface of a chamfer 0.5 x 0.5 on the top edge of a cylinder solid (radius 1, z
// 0 .. 4), through (1, 0, 3.5) and (0.5, 0, 4), its normal there (1, 0, 1) / sqrt 2.
int conicalSurface() {
    const int body = cylinder(1.0, 4.0);
    int edge = 0;
    // An edge whose box starts at z = 4 lies wholly at the top; an edge that merely reaches up to
    // it starts lower. If none is found, 0 is returned and the calling test stops.
    for (int e : edgesOf(body))
        if (std::fabs(boxOf(e).lo[2] - 4.0) < 1e-6) edge = e;
    if (edge == 0) return 0;
    int list = 0, f = 0, type = edsps::LIST_TYPE_TAG, one = 1, at = 0;
    int kind = edsps::BLEND_KIND_CHAMFER, nopts = 0, blends = 0, count = 0, ifail = 0;
    double size = 0.5;
    int nfaces = 0, faceList = 0, lists = 0, ints = 0, fault = 0, e1 = 0, e2 = 0;
    // The blend is first recorded on the edge and then carried out on the body, the second step
    // only if the first reported no failure. The edge list is needed just for the first and is
    // deleted in between.
    gc_kernelCall([&] {
        CRLIST(&type, &list, &f);
        PTTGLI(&list, &at, &one, &edge, &f);
        BLECRB(&list, &kind, &size, &size, &nopts, nullptr, nullptr, &blends, &count, &ifail);
        DELENT(&list, &f);
        if (ifail == 0) BLEFIX(&body, &nfaces, &faceList, &lists, &ints, &fault, &e1, &e2, &ifail);
    });
    if (ifail != 0 || fault != 0 || nfaces != 1) return 0;
    // The tag returned is that of a surface still used by the body's chamfer face, so the caller
    // wraps it without handing it to keep().
    for (int face : facesOf(body))
        if (gc_wrap<gcFace_w>(face)->getSurface()->identity() == gcSurface_w::coneType())
            return gc_tagOf(gc_wrap<gcFace_w>(face)->getSurface());
    return 0;
}

TEST_F(BsurfaceFitTest, LegsProjectedIntoTheNeighboursTangentPlaneMakeTheNormalsAgree) {
    // A 6 x 6 bump whose border lies in z = 0: its legs at every boundary rise out of the plane.
    const std::vector<double> knots = clamped(4, {1.0 / 3, 2.0 / 3});
    // The inner heights lie between 0.1 and 0.5, so every inner leg really leaves the plane. Six
    // points each way go with the 10 knots above.
    Grid bump = grid(6, 6, [](int i, int j) {
        return (i == 0 || j == 0 || i == 5 || j == 5) ? 0.0 : 0.3 + 0.2 * std::sin(1.7 * i + j);
    });
    bump.uKnots = bump.vKnots = knots;
    gcSurface_w* plane = keep(gcPlane_w::make(mgPoint_c(0, 0, 0), mgUnitVector_c(0, 0, 1)));
    gcBsurface_w* s = keep(bump.make());
    ASSERT_NE(s, nullptr);
    const mgVector_c z(0, 0, 1);
    for (int alongU : {1, 0})
        for (int atStart : {1, 0}) {
            SCOPED_TRACE(testing::Message() << "alongU " << alongU << " atStart " << atStart);
            gcSurface_w* t = keep(s->makeTangentToSurface(plane, alongU, atStart));
            ASSERT_NE(t, s);
            const ReadNet n = readNet(t);
            const int count = alongU ? n.nu : n.nv, others = alongU ? n.nv : n.nu;
            // Index b is the boundary line and c the one next to it: with 6 points these are 0 and
            // 1 at the start, 5 and 4 at the end. The counts come from the net returned, not from
            // the one passed in.
            const int b = atStart ? 0 : count - 1, c = atStart ? 1 : count - 2;
            for (int k = 1; k < others - 1; ++k) {
                const mgVector_c leg = alongU ? n.at(c, k) - n.at(b, k) : n.at(k, c) - n.at(k, b);
                EXPECT_NEAR(leg % z, 0.0, 1e-12) << "leg " << k;
            }
            // Along the boundary's middle span the corner rows have no say.
            const double edge = atStart ? 0.0 : 1.0;
            // With knots at 1/3 and 2/3 the first cubic basis function ends at 1/3 and the last
            // begins at 2/3. The parameters 0.34 to 0.66 therefore depend on the inner rows, the
            // ones whose legs were checked above.
            for (double w : {0.34, 0.5, 0.66}) {
                const mgVector_c normal = alongU ? unitNormalAt(t, edge, w) : unitNormalAt(t, w, edge);
                EXPECT_LT(sinBetween(normal, z), 1e-9) << "at " << w;
            }
        }

    // Against a cylinder (x^2 + y^2 = 1 along z) and a cone the boundary u = 0 lies on a line
    // of the neighbour; the legs leave it outwards and sideways.
    gcSurface_w* cylinderSurface = keep(gcCylinder_w::make(mgPoint_c(0, 0, 0), mgUnitVector_c(0, 0, 1), 1.0));
    const int cone = conicalSurface();
    ASSERT_NE(cone, 0);
    struct Case {
        const char* what;
        gcSurface_w* neighbour;
        mgPoint_c from, to;  // the line of the neighbour the boundary runs along
        mgVector_c normal;
    };
    // Each line is perpendicular to its normal: the cone's runs by (-0.5, 0, 0.5), whose product
    // with (1, 0, 1) is 0. The boundary thus already lies in the neighbour's tangent plane and
    // only the legs have to be brought into it.
    const std::vector<Case> cases = {
        {"cylinder", cylinderSurface, {1, 0, 0}, {1, 0, 2.5}, mgVector_c(1, 0, 0)},
        // Not the direction away from the axis: the cone's normal leans by its half angle.
        {"cone", gc_wrap<gcSurface_w>(cone), {1, 0, 3.5}, {0.5, 0, 4}, mgVector_c(1, 0, 1) / std::sqrt(2.0)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Grid g = grid(4, 6, [](int, int) { return 0.0; });
        g.vKnots = clamped(4, {1.0 / 3, 2.0 / 3});
        // The leg of row 2 is (0.4, 0.5, 0.1). Against the cylinder's normal (1, 0, 0) its 0.4 has
        // to go, while the y part, between 0.3 and 0.8 over the rows, keeps the projected leg from
        // vanishing and the surface normal defined.
        for (int j = 0; j < 6; ++j)
            for (int i = 0; i < 4; ++i)
                g.at(i, j) = interpolate(j / 5.0, k.from, k.to) + i * mgVector_c(0.4, 0.3 + 0.1 * j, 0.05 * j);
        gcBsurface_w* strip = keep(g.make());
        ASSERT_NE(strip, nullptr);
        gcSurface_w* t = keep(strip->makeTangentToSurface(k.neighbour, 1, 1));
        ASSERT_NE(t, strip);
        const ReadNet n = readNet(t);
        for (int j = 1; j < n.nv - 1; ++j) EXPECT_NEAR((n.at(1, j) - n.at(0, j)) % k.normal, 0.0, 1e-12) << j;
        for (double w : {0.34, 0.5, 0.66}) EXPECT_LT(sinBetween(unitNormalAt(t, 0, w), k.normal), 1e-9) << w;
    }
}

TEST_F(BsurfaceFitTest, NeighboursThatAllowNoProjectionLeaveNothingBehind) {
    Grid g = grid(4, 4, [](int i, int j) { return 0.1 * i * j; });
    gcBsurface_w* s = keep(g.make());
    mgPoint_c centre(0, 0, 0);
    gcSurface_w* sphere = keep(gc_createSphereSurface(&centre, 2.0));
    gcSurface_w* plane = keep(gcPlane_w::make(mgPoint_c(0, 0, 0), mgUnitVector_c(0, 0, 1)));
    ASSERT_NE(s, nullptr);
    ASSERT_NE(sphere, nullptr);
    const int entities = edsps_live_entity_count();
    // A sphere, no neighbour at all and a plane in place of the B-surface are each refused by
    // returning the surface called on, so these results are compared and not kept.
    EXPECT_EQ(s->makeTangentToSurface(sphere, 1, 1), s);
    EXPECT_EQ(s->makeTangentToSurface(nullptr, 0, 0), s);
    EXPECT_EQ(gc_wrap<gcBsurface_w>(plane->tag())->makeTangentToSurface(plane, 1, 1), plane);
    EXPECT_EQ(edsps_live_entity_count(), entities);

    // A periodic surface comes back refined, its net untouched otherwise.
    Grid tube;
    tube.nu = 6;
    tube.uPeriodic = 1;
    tube.uKnots = {0, 1, 2, 3, 4, 5, 6};
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 6; ++i) tube.pts.emplace_back(std::cos(i * 1.0), std::sin(i * 1.0), double(j));
    gcBsurface_w* periodic = keep(tube.make());
    ASSERT_NE(periodic, nullptr);
    // The tube's legs at v = 0 run along z, straight out of the plane, so a projection would
    // flatten them to nothing. The samples below would show it at once if a periodic net were
    // edited.
    gcSurface_w* refined = keep(periodic->makeTangentToSurface(plane, 0, 1));
    ASSERT_NE(refined, periodic);
    // The net had 4 points in v, so 5 means that one v knot was inserted. The refinement is made
    // in a new entity, which therefore has to be kept.
    EXPECT_EQ(readNet(refined).nv, 5);
    for (double u : {0.0, 1.5, 4.0})
        for (double v : kSamples) EXPECT_TRUE(near(pointAt(refined, u, v), pointAt(periodic, u, v), 1e-9));
}

} // namespace
