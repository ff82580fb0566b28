// Lofted B-surfaces (CRLFPS): the surface runs through every section at its row parameter, takes
// the end derivatives the tangent lists ask for at the knot points, closes on apexes and on
// itself, and bad sections leave nothing behind.
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"

#include "edsps/testSeam.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

using namespace edspstest;
namespace t = edsps;

namespace {

class EdspsLoftSurface : public RecordedSessionTest {};

int circle(double cx, double cy, double cz, double r, double ax = 0, double ay = 0, double az = 1) {
    const double c[3] = {cx, cy, cz}, a[3] = {ax, ay, az};
    int tag = 0, ifail = -1;
    CRCICU(c, a, &r, &tag, &ifail);
    EXPECT_EQ(ifail, 0);
    return tag;
}

int ellipse(double cz, double major, double minor) {
    const double c[3] = {0, 0, cz}, a[3] = {0, 0, 1}, x[3] = {1, 0, 0};
    int tag = 0, ifail = -1;
    CRELCU(c, a, x, &major, &minor, &tag, &ifail);
    EXPECT_EQ(ifail, 0);
    return tag;
}

// A clamped cubic through the poles (z = height), knots uneven so the knot points are no poles.
int cubic(const std::vector<std::array<double, 2>>& xy, double z) {
    std::vector<double> pts;
    for (const auto& p : xy) pts.insert(pts.end(), {p[0], p[1], z});
    const int n = int(xy.size()), dim = 3, order = 4, nprops = 0;
    std::vector<double> knots(4, 0.0);
    for (int i = 1; i < n - 3; ++i) knots.push_back(i * i);
    knots.insert(knots.end(), 4, double((n - 3) * (n - 3)));
    int tag = 0, ifail = -1;
    CRBSPC(&dim, &order, &n, pts.data(), knots.data(), &nprops, nullptr, &tag, &ifail);
    EXPECT_EQ(ifail, 0);
    return tag;
}

int realList(const std::vector<double>& values) {
    const int type = t::LIST_TYPE_REAL, pos = 0, n = int(values.size());
    int list = 0, ifail = -1;
    CRLIST(&type, &list, &ifail);
    PTRLLI(&list, &pos, &n, values.data(), &ifail);
    EXPECT_EQ(ifail, 0);
    return list;
}

struct Loft {
    int surface = 0;
    int ifail = -1;
};

Loft loft(const std::vector<int>& sections, const std::vector<int>& opts, const std::vector<int>& data) {
    Loft out;
    const int n = int(sections.size()), no = int(opts.size());
    CRLFPS(&n, sections.data(), &no, opts.data(), data.data(), &out.surface, &out.ifail);
    return out;
}

std::array<double, 6> pointAndDv(int surface, double u, double v) {
    double out[12] = {};
    const int nu = 0, nv = 1, zero = 0;
    int ifail = -1;
    ENPOPS(&surface, &u, &v, &nu, &nv, &zero, &zero, out, &ifail);
    EXPECT_EQ(ifail, 0);
    return {out[0], out[1], out[2], out[3], out[4], out[5]};
}

std::array<double, 3> curvePoint(int curve, double t) {
    double out[3] = {};
    const int zero = 0;
    int ifail = -1;
    ENPOPC(&curve, &t, &zero, out, &ifail);
    return {out[0], out[1], out[2]};
}

double distance(const double* a, const double* b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// Largest distance from the row S(u, v), 0 <= u <= 1, to the section (its closest point); the
// row's ends are the section's ends.
double rowDeviation(int surface, double v, int section) {
    double worst = 0.0;
    for (int k = 0; k <= 40; ++k) {
        const auto s = pointAndDv(surface, k / 40.0, v);
        double tt = 0.0;
        int ifail = -1;
        ENPAPC(&section, s.data(), &tt, &ifail);
        EXPECT_EQ(ifail, 0);
        const auto c = curvePoint(section, tt);
        worst = std::max(worst, distance(s.data(), c.data()));
    }
    double ends[2] = {};
    int e[2] = {}, nprops = 0, props = 0, ifail = -1;
    ENCUPA(&section, ends, e, &props, &nprops, &ifail);
    const auto s0 = pointAndDv(surface, 0.0, v), s1 = pointAndDv(surface, 1.0, v);
    const auto c0 = curvePoint(section, ends[0]), c1 = curvePoint(section, ends[1]);
    worst = std::max({worst, distance(s0.data(), c0.data()), distance(s1.data(), c1.data())});
    return worst;
}

int vOrderOf(int surface) {
    int dim = 0, uo = 0, vo = 0, nu = 0, nv = 0, ifail = -1;
    OUBSPS(&surface, nullptr, &dim, &uo, &vo, &nu, &nv, nullptr, nullptr, nullptr, nullptr, &ifail);
    EXPECT_EQ(ifail, 0);
    return vo;
}

const double kTurn = 2 * M_PI;

TEST_F(EdspsLoftSurface, RunsThroughEverySectionAtItsParameter) {
    const int a = circle(0, 0, 0, 2), b = ellipse(5, 3, 1.5), c = circle(0, 0, 10, 1);
    const Loft l = loft({a, b, c}, {t::LOFT_OPT_MATCH_SECTIONS, t::LOFT_OPT_PARAMETERS}, {0, realList({0, 0.4, 1})});
    ASSERT_EQ(l.ifail, 0);
    EXPECT_LT(rowDeviation(l.surface, 0.0, a), 1e-9);
    EXPECT_LT(rowDeviation(l.surface, 0.4, b), 1e-9);
    EXPECT_LT(rowDeviation(l.surface, 1.0, c), 1e-9);
    // Without parameters the rows sit at chord-length parameters; the sections are still on it.
    const Loft d = loft({a, b, c}, {}, {});
    ASSERT_EQ(d.ifail, 0);
    for (double tt : {0.3, 2.0, 4.5}) {
        const auto p = curvePoint(b, tt);
        double uv[2] = {}, q[12] = {};
        int ifail = -1;
        ENPAPS(&d.surface, p.data(), uv, &ifail);
        ASSERT_EQ(ifail, 0);
        const int zero = 0;
        ENPOPS(&d.surface, &uv[0], &uv[1], &zero, &zero, &zero, &zero, q, &ifail);
        EXPECT_LT(distance(q, p.data()), 1e-7);
    }
}

TEST_F(EdspsLoftSurface, EndDerivativesMeetTheTangentLists) {
    // Circles: their B-form has knot points at 0 and pi (the seam once); a tilted vector at the
    // start and an upright one at the end, the same at every knot point.
    const int a = circle(0, 0, 0, 2), b = circle(0, 0, 4, 2), c = circle(0, 0, 8, 1);
    const std::vector<double> start{1, 0, 4, 1, 0, 4}, end{0, 0, 6, 0, 0, 6};
    const Loft l = loft({a, b, c}, {t::LOFT_OPT_PARAMETERS, t::LOFT_OPT_START_TANGENTS, t::LOFT_OPT_END_TANGENTS},
                        {realList({0, 0.5, 1}), realList(start), realList(end)});
    ASSERT_EQ(l.ifail, 0);
    for (double u : {0.0, 0.2, 0.5, 0.85}) {
        const auto s = pointAndDv(l.surface, u, 0.0);
        EXPECT_NEAR(s[3], 1 / 0.5, 1e-7) << u;  // each vector over the first v step
        EXPECT_NEAR(s[4], 0.0, 1e-7) << u;
        EXPECT_NEAR(s[5], 4 / 0.5, 1e-7) << u;
        const auto e = pointAndDv(l.surface, u, 1.0);
        EXPECT_NEAR(e[3], 0.0, 1e-7) << u;
        EXPECT_NEAR(e[5], 6 / 0.5, 1e-7) << u;
    }
    EXPECT_LT(rowDeviation(l.surface, 0.5, b), 1e-9);

    // A cubic section whose vectors differ from knot point to knot point: met at each of them.
    const std::vector<std::array<double, 2>> xy{{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}, {5, 1}};
    const int p = cubic(xy, 0), q = cubic(xy, 3);
    const std::vector<double> knots{0, 1, 4, 9};  // its distinct knots, over 0 .. 9
    std::vector<double> vectors;
    for (size_t k = 0; k < knots.size(); ++k) vectors.insert(vectors.end(), {0.2 * double(k), -0.1, 3.0});
    const Loft m = loft({p, q}, {t::LOFT_OPT_START_TANGENTS, t::LOFT_OPT_CUBIC}, {realList(vectors), 0});
    ASSERT_EQ(m.ifail, 0);
    EXPECT_EQ(vOrderOf(m.surface), 4);
    for (size_t k = 0; k < knots.size(); ++k) {
        const auto s = pointAndDv(m.surface, knots[k] / 9.0, 0.0);
        EXPECT_NEAR(s[3], 0.2 * double(k), 1e-7) << k;  // one v step of length 1
        EXPECT_NEAR(s[4], -0.1, 1e-7) << k;
        EXPECT_NEAR(s[5], 3.0, 1e-7) << k;
    }
    EXPECT_LT(rowDeviation(m.surface, 1.0, q), 1e-9);
}

TEST_F(EdspsLoftSurface, ApexesAndClosedLofts) {
    const int a = circle(0, 0, 0, 2), b = circle(0, 0, 3, 2);
    const Loft l = loft({a, b}, {t::LOFT_OPT_START_APEX, t::LOFT_OPT_END_APEX, t::LOFT_OPT_PARAMETERS},
                        {realList({0, 0, -2}), realList({0, 0, 5, 99, 99}), realList({0, 1, 2, 3})});
    ASSERT_EQ(l.ifail, 0);
    for (double u : {0.0, 0.3, 0.7}) {
        const auto s0 = pointAndDv(l.surface, u, 0.0), s3 = pointAndDv(l.surface, u, 3.0);
        EXPECT_NEAR(distance(s0.data(), std::array<double, 3>{0, 0, -2}.data()), 0.0, 1e-9);
        EXPECT_NEAR(distance(s3.data(), std::array<double, 3>{0, 0, 5}.data()), 0.0, 1e-9);
    }
    EXPECT_LT(rowDeviation(l.surface, 1.0, a), 1e-9);
    EXPECT_LT(rowDeviation(l.surface, 2.0, b), 1e-9);

    // Four circles around the z axis close into a ring: periodic in v, each on it.
    std::vector<int> ring;
    for (int k = 0; k < 4; ++k) {
        const double ang = k * M_PI / 2;
        ring.push_back(circle(4 * std::cos(ang), 4 * std::sin(ang), 0, 1, -std::sin(ang), std::cos(ang), 0));
    }
    const Loft r = loft(ring, {t::LOFT_OPT_PERIODIC, t::LOFT_OPT_PARAMETERS}, {0, realList({0, 1, 2, 3, 4})});
    ASSERT_EQ(r.ifail, 0);
    for (int k = 0; k < 4; ++k) EXPECT_LT(rowDeviation(r.surface, k, ring[size_t(k)]), 1e-9) << k;
    for (double u : {0.1, 0.6}) {
        const auto s0 = pointAndDv(r.surface, u, 0.0), s4 = pointAndDv(r.surface, u, 4.0);
        EXPECT_LT(distance(s0.data(), s4.data()), 1e-9);
        EXPECT_LT(distance(s0.data() + 3, s4.data() + 3), 1e-7);  // smooth across the seam row
    }
}

TEST_F(EdspsLoftSurface, RepeatedSectionsArePlaceholderRows) {
    const int a = circle(0, 0, 0, 2);
    const Loft l = loft({a, a}, {t::LOFT_OPT_PARAMETERS, t::LOFT_OPT_CUBIC}, {realList({0, 7}), 0});
    ASSERT_EQ(l.ifail, 0);
    EXPECT_EQ(vOrderOf(l.surface), 4);
    EXPECT_LT(rowDeviation(l.surface, 3.5, a), 1e-9);
}

TEST_F(EdspsLoftSurface, BadSectionsAndOptionsLeaveNothing) {
    const int a = circle(0, 0, 0, 2), b = circle(0, 0, 4, 2);
    const int crossing = circle(0, 0, 0, 2, 0, 1, 0);  // meets a at (+-2, 0, 0)
    const int inner = circle(0, 0, 0, 1);  // inside a, in its plane: apart
    const std::vector<std::array<double, 2>> xy{{0, 0}, {1, 1}, {2, 0}, {3, 1}};
    const int open = cubic(xy, 2);
    const int point = cubic({{1, 1}, {1, 1}, {1, 1}, {1, 1}}, 2);
    double lineP[3] = {0, 0, 0}, lineD[3] = {1, 0, 0};
    int line = 0, ifail = -1;
    CRLICU(lineP, lineD, &line, &ifail);
    const int shortList = realList({0, 0, 1});  // one vector for a circle's two knot points
    const int falling = realList({0, 0.7, 0.5});
    struct Case {
        const char* what;
        std::vector<int> sections, opts, data;
        int fault;
    };
    const std::vector<Case> cases{
        {"different closure", {a, open}, {}, {}, t::FAULT_BAD_VALUE},
        {"collapsed section", {a, point}, {}, {}, t::FAULT_BAD_VALUE},
        {"crossing sections", {a, crossing}, {}, {}, t::FAULT_BAD_VALUE},
        {"unbounded section", {a, line}, {}, {}, t::FAULT_BAD_VALUE},
        {"not a curve", {a, shortList}, {}, {}, t::FAULT_WRONG_CLASS},
        {"tangent count", {a, b}, {t::LOFT_OPT_START_TANGENTS}, {shortList}, t::FAULT_BAD_VALUE},
        {"parameters fall", {a, b, circle(0, 0, 8, 1)}, {t::LOFT_OPT_PARAMETERS}, {falling}, t::FAULT_BAD_VALUE},
        {"too few parameters", {a, b}, {t::LOFT_OPT_PARAMETERS}, {realList({0})}, t::FAULT_BAD_VALUE},
        {"closed, two rows", {a, b}, {t::LOFT_OPT_PERIODIC}, {0}, t::FAULT_BAD_VALUE},
        {"unknown token", {a, b}, {13799}, {0}, t::FAULT_BAD_VALUE},
        {"repeated token", {a, b}, {t::LOFT_OPT_CUBIC, t::LOFT_OPT_CUBIC}, {0, 0}, t::FAULT_BAD_VALUE},
        {"one row", {a}, {}, {}, t::FAULT_BAD_VALUE},
    };
    for (const Case& c : cases) {
        const int before = edsps_live_entity_count();
        const Loft l = loft(c.sections, c.opts, c.data);
        EXPECT_EQ(l.ifail, c.fault) << c.what;
        EXPECT_EQ(l.surface, 0) << c.what;
        EXPECT_EQ(edsps_live_entity_count(), before) << c.what;
    }
    // A section inside another in the same plane does not meet it: a flat ring.
    const Loft ok = loft({a, inner}, {}, {});
    EXPECT_EQ(ok.ifail, 0);
}

}  // namespace
