// The renderers against a recording graphics frustrum: hidden lines of a box and a cylinder,
// wireframe circles, closed facet meshes, hatch lines, aborts and bad input.
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"

#include "edsps/graphicsTokens.h"

#include <gtest/gtest.h>

#include <array>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

using namespace edspstest;

namespace {

struct Call {
    char what;  // 'o' open, 'g' geometry, 'c' close
    int type;
    std::vector<int> tags;
    std::vector<double> geom;
    std::vector<int> lt;
    int count;
    int nlt;  // for visibility: the number of pieces
};
std::vector<Call> g_calls;
int g_abortAfter = -1;  // KABORT from the n-th call

void record(char what, const int* type, const int* ntags, const int* tags, const int* ngeom,
            const double* geom, const int* nlt, const int* lt, int* ifail) {
    Call c{what, *type, std::vector<int>(tags, tags + *ntags), {}, {}, *ngeom, *nlt};
    int reals = *ngeom;
    if (what == 'g' && (*type == edsps::SEGTYPE_FACET ||
                        (*type != edsps::SEGTYPE_VISIBILITY && *nlt > 1 && lt[1] == edsps::GEOM_POLYLINE)))
        reals *= 3;
    if (geom != nullptr) c.geom.assign(geom, geom + reals);
    int nl = *nlt;
    if (*type == edsps::SEGTYPE_VISIBILITY) nl *= 2;
    if (lt != nullptr) c.lt.assign(lt, lt + nl);
    g_calls.push_back(c);
    *ifail = 0;
    if (g_abortAfter >= 0 && int(g_calls.size()) > g_abortAfter) {
        const int reason = 1;
        KABORT(&reason, ifail);
    }
}
void goopsg(const int* a, const int* b, const int* c, const int* d, const double* e, const int* f,
            const int* g, int* h) { record('o', a, b, c, d, e, f, g, h); }
void gosgmt(const int* a, const int* b, const int* c, const int* d, const double* e, const int* f,
            const int* g, int* h) { record('g', a, b, c, d, e, f, g, h); }
void goclsg(const int* a, const int* b, const int* c, const int* d, const double* e, const int* f,
            const int* g, int* h) { record('c', a, b, c, d, e, f, g, h); }

// View record looking from direction `toEye` (the eye on +z of the view frame): the view's
// axes are the columns of the rotation held in rows 0 to 2, as points map p M.
std::array<double, 16> viewFrom(double x, double y, double z) {
    double n = std::sqrt(x * x + y * y + z * z);
    double zr[3] = {x / n, y / n, z / n};
    double up[3] = {0, 0, 1};
    if (std::abs(zr[2]) > 0.99) up[0] = 1, up[2] = 0;
    double xr[3] = {up[1] * zr[2] - up[2] * zr[1], up[2] * zr[0] - up[0] * zr[2],
                    up[0] * zr[1] - up[1] * zr[0]};
    double m = std::sqrt(xr[0] * xr[0] + xr[1] * xr[1] + xr[2] * xr[2]);
    for (double& v : xr) v /= m;
    double yr[3] = {zr[1] * xr[2] - zr[2] * xr[1], zr[2] * xr[0] - zr[0] * xr[2],
                    zr[0] * xr[1] - zr[1] * xr[0]};
    return {xr[0], yr[0], zr[0], 0, xr[1], yr[1], zr[1], 0, xr[2], yr[2], zr[2], 0, 0, 0, 0, 1};
}

int realList(std::vector<double> v) {
    int type = edsps::LIST_TYPE_REAL, list = 0, ifail = 0, pos = 0, n = int(v.size());
    CRLIST(&type, &list, &ifail);
    PTRLLI(&list, &pos, &n, v.data(), &ifail);
    return list;
}

class RenderTest : public RecordedSessionTest {
protected:
    void SetUp() override {
        RecordedSessionTest::SetUp();
        int ifail = 0;
        STOMOD(&ifail);
        PK_SESSION_frustrum_t f = recordingFrustrum();
        f.goopsg = goopsg;
        f.gosgmt = gosgmt;
        f.goclsg = goclsg;
        ASSERT_EQ(PK_SESSION_register_frustrum(&f), 0);
        PK_SESSION_start_o_t o{1, nullptr, 0, 1};
        ASSERT_EQ(PK_SESSION_start(&o), 0);
        g_calls.clear();
        g_abortAfter = -1;
    }
    int hidden(int entity, const std::array<double, 16>& view, std::vector<int> opts = {6, 38, 24, 37}) {
        g_calls.clear();
        std::vector<int> data(opts.size(), 0);
        for (size_t i = 0; i < opts.size(); ++i)
            if (opts[i] == 24) data[i] = realList({0.01, 0, 0.5235987755983});
        int n = int(opts.size()), t = 0, ifail = 0;
        RRHIDL(&n, opts.data(), data.data(), &entity, &t, view.data(), &ifail);
        return ifail;
    }
    // Geometry calls of one segment type, each with the visibility call after it (or null).
    std::vector<std::pair<const Call*, const Call*>> pieces(int type) {
        std::vector<std::pair<const Call*, const Call*>> out;
        for (size_t i = 0; i < g_calls.size(); ++i)
            if (g_calls[i].what == 'g' && g_calls[i].type == type) {
                const Call* v = i + 1 < g_calls.size() && g_calls[i + 1].type == edsps::SEGTYPE_VISIBILITY
                                    ? &g_calls[i + 1] : nullptr;
                out.push_back({&g_calls[i], v});
            }
        return out;
    }
};

TEST_F(RenderTest, BoxAlongDiagonalShowsNineVisibleAndThreeHiddenEdges) {
    int box = makeBox(0, 0, 0, 10, 10, 10);
    ASSERT_EQ(hidden(box, viewFrom(1, 1, 1)), 0);
    int visible = 0, hiddenEdges = 0;
    std::vector<int> expectedOrder = edges(box), order;
    for (auto [g, v] : pieces(edsps::SEGTYPE_EDGE)) {
        ASSERT_NE(v, nullptr);
        ASSERT_EQ(v->nlt, 1);  // one piece each
        EXPECT_EQ(g->lt.size(), 5u);
        EXPECT_EQ(g->lt[1], edsps::GEOM_LINE);
        EXPECT_EQ(g->lt[4], edsps::SMOOTH_SHARP);
        (v->lt[0] == edsps::VIS_VISIBLE ? visible : hiddenEdges)++;
        order.push_back(g->tags[0]);
        // Boundary points are the ends of the line.
        for (int k = 0; k < 6; ++k) EXPECT_EQ(v->geom[size_t(k)], g->geom[size_t(k)]);
    }
    EXPECT_EQ(visible, 9);
    EXPECT_EQ(hiddenEdges, 3);
    EXPECT_EQ(order, expectedOrder);  // kernel edge order, every edge once
    // The stream is framed by the body's segment and every edge segment is closed.
    ASSERT_GE(g_calls.size(), 2u);
    EXPECT_EQ(g_calls.front().what, 'o');
    EXPECT_EQ(g_calls.front().type, edsps::SEGTYPE_BODY);
    EXPECT_EQ(g_calls.front().tags[0], box);
    EXPECT_EQ(g_calls.back().what, 'c');
    EXPECT_EQ(g_calls.back().type, edsps::SEGTYPE_BODY);
    EXPECT_TRUE(pieces(edsps::SEGTYPE_SILHOUETTE).empty());
    // Without hidden pieces only the visible edges come.
    ASSERT_EQ(hidden(box, viewFrom(1, 1, 1), {38, 24, 37}), 0);
    EXPECT_EQ(pieces(edsps::SEGTYPE_EDGE).size(), 9u);
}

TEST_F(RenderTest, CylinderGivesWholeCirclesSplitCirclesAndSilhouettes) {
    int cyl = makeCylinder(0, 0, 0, 5, 20);
    // Seen from the side and a little above: the top circle wholly visible, the bottom one
    // half hidden, two silhouette lines on the cylindrical face.
    ASSERT_EQ(hidden(cyl, viewFrom(1, 0, 0.3)), 0);
    int whole = 0, split = 0;
    for (auto [g, v] : pieces(edsps::SEGTYPE_EDGE)) {
        ASSERT_NE(v, nullptr);
        if (g->lt[1] == edsps::GEOM_CIRCLE) {
            ++whole;
            ASSERT_EQ(g->geom.size(), 7u);
            EXPECT_NEAR(g->geom[6], 5.0, 1e-9);
            EXPECT_NEAR(g->geom[2], 20.0, 1e-9);
            EXPECT_EQ(v->nlt, 1);
            EXPECT_EQ(v->lt[0], edsps::VIS_VISIBLE);
        } else {
            ++split;
            ASSERT_EQ(g->lt[1], edsps::GEOM_POLYLINE);
            ASSERT_GE(v->nlt, 2);
            bool sawHidden = false, sawVisible = false;
            for (int k = 0; k < v->nlt; ++k) {
                sawHidden |= v->lt[size_t(k)] == edsps::VIS_HIDDEN;
                sawVisible |= v->lt[size_t(k)] == edsps::VIS_VISIBLE;
            }
            EXPECT_TRUE(sawHidden && sawVisible);
            // Every boundary point is one of the polyline's points, as the same doubles.
            for (int b = 0; b <= v->nlt; ++b) {
                bool found = false;
                for (size_t p = 0; p + 2 < g->geom.size(); p += 3)
                    found |= g->geom[p] == v->geom[size_t(3 * b)] &&
                             g->geom[p + 1] == v->geom[size_t(3 * b + 1)] &&
                             g->geom[p + 2] == v->geom[size_t(3 * b + 2)];
                EXPECT_TRUE(found) << "boundary point " << b;
            }
        }
    }
    EXPECT_EQ(whole, 1);
    EXPECT_EQ(split, 1);
    auto sil = pieces(edsps::SEGTYPE_SILHOUETTE);
    ASSERT_EQ(sil.size(), 2u);
    int side = 0;
    for (int f : faces(cyl)) {
        int cls = 0;
        int surf = 0, sense = 0, ifail = 0;
        IDSOFF(&f, &surf, &sense, &ifail);
        PK_ENTITY_ask_class(surf, &cls);
        if (cls == edsps::CLASS_CYLINDER) side = f;
    }
    for (auto [g, v] : sil) {
        EXPECT_EQ(g->tags[0], side);
        EXPECT_EQ(g->lt[1], edsps::GEOM_LINE);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->lt[0], edsps::VIS_VISIBLE);
        EXPECT_NEAR(std::hypot(g->geom[0], g->geom[1]), 5.0, 1e-6);  // on the cylinder
    }
}

TEST_F(RenderTest, WireframeSendsCirclesAndLinesWithoutVisibility) {
    int cyl = makeCylinder(0, 0, 0, 5, 20), box = makeBox(0, 0, 0, 4, 4, 4);
    for (auto [body, code, count] : {std::tuple{cyl, edsps::GEOM_CIRCLE, 2}, std::tuple{box, edsps::GEOM_LINE, 12}}) {
        g_calls.clear();
        int opts[3] = {38, 1, 24}, data[3] = {0, 0, realList({0.01, 0.55, 0.5235987755983})};
        int n = 3, t = 0, ifail = 0;
        RRVIND(&n, opts, data, &body, &t, &ifail);
        ASSERT_EQ(ifail, 0);
        auto p = pieces(edsps::SEGTYPE_EDGE);
        ASSERT_EQ(int(p.size()), count);
        for (auto [g, v] : p) {
            EXPECT_EQ(v, nullptr);
            EXPECT_EQ(g->lt[1], code);
        }
    }
    // A silhouette render of the cylinder seen from the side: the two lines, nothing else.
    g_calls.clear();
    auto view = viewFrom(1, 0, 0.3);
    int opts[1] = {5}, data[1] = {0}, n = 1, t = 0, ifail = 0;
    RRVDEP(&n, opts, data, &cyl, &t, view.data(), &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(pieces(edsps::SEGTYPE_SILHOUETTE).size(), 2u);
    EXPECT_TRUE(pieces(edsps::SEGTYPE_EDGE).empty());
}

TEST_F(RenderTest, FacetsFormClosedOutwardMeshes) {
    for (int body : {makeBox(1, 2, 3, 10, 20, 30), makeCylinder(0, 0, 0, 5, 20)}) {
        g_calls.clear();
        int opts[2] = {30, 24}, data[2] = {realList({0.05, 0.3}), realList({0.05, 0, 0.3})};
        int n = 2, t = 0, ifail = 0;
        RRFCET(&n, opts, data, &body, &t, &ifail);
        ASSERT_EQ(ifail, 0);
        std::vector<double> bx = box(body);
        const double centre[3] = {(bx[0] + bx[3]) / 2, (bx[1] + bx[4]) / 2, (bx[2] + bx[5]) / 2};
        // Directed edges by rounded end points: a closed, consistently wound mesh uses each
        // once in each direction.
        std::map<std::array<long long, 6>, int> directed;
        auto key = [](const double* p) {
            return std::array<long long, 3>{std::llround(p[0] * 1e6), std::llround(p[1] * 1e6),
                                            std::llround(p[2] * 1e6)};
        };
        int opens = 0, facets = 0;
        for (const Call& c : g_calls) {
            if (c.what == 'o') {
                EXPECT_EQ(c.type, edsps::SEGTYPE_FACE);
                ++opens;
            }
            if (c.what != 'g') continue;
            ASSERT_EQ(c.type, edsps::SEGTYPE_FACET);
            ASSERT_EQ(c.count, 9);
            ASSERT_EQ(c.lt, (std::vector<int>{0, edsps::FACET_POINTS_NORMALS_PARAMS}));
            ++facets;
            for (int k = 0; k < 3; ++k) {
                auto a = key(&c.geom[size_t(3 * k)]), b = key(&c.geom[size_t(3 * ((k + 1) % 3))]);
                directed[{a[0], a[1], a[2], b[0], b[1], b[2]}]++;
                // Normals point away from the centre of these convex bodies.
                double d = 0;
                for (int j = 0; j < 3; ++j)
                    d += c.geom[size_t(9 + 3 * k + j)] * (c.geom[size_t(3 * k + j)] - centre[j]);
                EXPECT_GT(d, 0);
            }
        }
        EXPECT_EQ(opens, int(faces(body).size()));
        EXPECT_GT(facets, 0);
        for (const auto& [e, n1] : directed) {
            EXPECT_EQ(n1, 1);
            auto it = directed.find({e[3], e[4], e[5], e[0], e[1], e[2]});
            EXPECT_TRUE(it != directed.end() && it->second == 1);
        }
    }
}

TEST_F(RenderTest, PlanarHatchOfARectangleAtItsSpacing) {
    int box = makeBox(0, 0, 0, 10, 10, 10);
    int def = 0;
    ASSERT_EQ(PK_ATTDEF_find(edsps::PLANAR_HATCH_ATTDEF, &def), 0);
    ASSERT_NE(def, 0);
    int top = 0;
    for (int f : faces(box)) {
        std::vector<double> b = edspstest::box(f);
        if (std::abs(b[2] - 5) < 1e-9 && std::abs(b[5] - 5) < 1e-9) top = f;
    }
    ASSERT_NE(top, 0);
    int att = 0;
    ASSERT_EQ(PK_ATTRIB_create_empty(top, def, &att), 0);
    double h[7] = {1, 0, 0, 2, 0, 0, 0};  // planes x = 2k
    ASSERT_EQ(PK_ATTRIB_set_doubles(att, 0, 7, h), 0);
    int opts[1] = {3}, data[1] = {0}, n = 1, t = 0, ifail = 0;
    RRVIND(&n, opts, data, &box, &t, &ifail);
    ASSERT_EQ(ifail, 0);
    auto lines = pieces(edsps::SEGTYPE_PLANAR_HATCH);
    ASSERT_EQ(lines.size(), 5u);
    std::vector<double> xs;
    for (auto [g, v] : lines) {
        EXPECT_EQ(v, nullptr);
        EXPECT_EQ(g->tags[0], top);
        EXPECT_EQ(g->lt[1], edsps::GEOM_LINE);
        EXPECT_EQ(g->lt[3], edsps::VIS_VISIBLE);
        EXPECT_NEAR(g->geom[0], g->geom[3], 1e-9);
        EXPECT_NEAR(std::abs(g->geom[1] - g->geom[4]), 10.0, 1e-6);
        xs.push_back(g->geom[0]);
    }
    std::sort(xs.begin(), xs.end());
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], -4.0 + 2.0 * double(i), 1e-9);
    EXPECT_TRUE(pieces(edsps::SEGTYPE_EDGE).empty());  // no edges without option 38
    // Hidden lines from above: the hatch is visible, with one visibility piece per line.
    ASSERT_EQ(hidden(box, viewFrom(0.1, 0.2, 1), {3, 6, 37, 7}), 0);
    auto seen = pieces(edsps::SEGTYPE_PLANAR_HATCH);
    ASSERT_EQ(seen.size(), 5u);
    for (auto [g, v] : seen) {
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->nlt, 1);
        EXPECT_EQ(v->lt[0], edsps::VIS_VISIBLE);
    }
    // From below the same lines are hidden by the body.
    ASSERT_EQ(hidden(box, viewFrom(0.1, 0.2, -1), {3, 6, 37, 7}), 0);
    for (auto [g, v] : pieces(edsps::SEGTYPE_PLANAR_HATCH)) EXPECT_EQ(v->lt[0], edsps::VIS_HIDDEN);
}

TEST_F(RenderTest, InstancesCarryTheirPositionAndAbortStopsTheRender) {
    int a = makeBox(0, 0, 0, 2, 2, 2), b = makeBox(10, 0, 0, 2, 2, 2);
    int type = edsps::LIST_TYPE_TAG, list = 0, ifail = 0, pos = 0, two = 2;
    CRLIST(&type, &list, &ifail);
    int tags[2] = {a, b};
    PTTGLI(&list, &pos, &two, tags, &ifail);
    ASSERT_EQ(hidden(list, viewFrom(1, 1, 1), {6, 38, 7, 24, 21, 37, 46}), 0);
    std::vector<int> bodyOpens;
    for (const Call& c : g_calls)
        if (c.what == 'o') {
            ASSERT_EQ(c.lt.size(), 1u);
            if (c.type == edsps::SEGTYPE_BODY) bodyOpens.push_back(c.lt[0]);
        }
    EXPECT_EQ(bodyOpens, (std::vector<int>{1, 2}));
    EXPECT_EQ(pieces(edsps::SEGTYPE_EDGE).size(), 24u);
    // A KABORT from the third callback ends the call with 9009 right after it.
    g_abortAfter = 3;
    EXPECT_EQ(hidden(a, viewFrom(1, 1, 1)), edsps::FAULT_NO_MEMORY);
    EXPECT_EQ(g_calls.size(), 4u);
}

TEST_F(RenderTest, BadInputGivesAFaultOrNothing) {
    int box = makeBox(0, 0, 0, 2, 2, 2);
    auto view = viewFrom(1, 1, 1);
    int t = 0, ifail = 0;
    struct Case {
        std::vector<int> opts;
        std::vector<double> chord;
        int expected;
    };
    for (const Case& c : {Case{{-1}, {}, edsps::FAULT_BAD_VALUE}, Case{{24}, {0.0}, edsps::FAULT_BAD_VALUE},
                          Case{{24}, {-1.0}, edsps::FAULT_BAD_VALUE}, Case{{999}, {}, edsps::FAULT_BAD_VALUE}}) {
        std::vector<int> data(c.opts.size(), 0);
        if (!c.chord.empty()) data[0] = realList(c.chord);
        int n = c.opts[0] == -1 ? -1 : int(c.opts.size());
        g_calls.clear();
        RRHIDL(&n, c.opts.data(), data.data(), &box, &t, view.data(), &ifail);
        EXPECT_EQ(ifail, c.expected);
        RRFCET(&n, c.opts.data(), data.data(), &box, &t, &ifail);
        EXPECT_EQ(ifail, c.expected);
        EXPECT_TRUE(g_calls.empty());
    }
    // Degenerate views: zero, non-orthogonal, not finite; a missing view.
    int opts[2] = {38, 6}, data[2] = {0, 0}, n = 2;
    std::array<double, 16> zero{}, skew = view, nan = view;
    skew[8] = skew[0];
    skew[9] = skew[1];
    skew[10] = skew[2];
    nan[5] = std::nan("");
    for (const auto& v : {zero, skew, nan}) {
        RRHIDL(&n, opts, data, &box, &t, v.data(), &ifail);
        EXPECT_EQ(ifail, edsps::FAULT_BAD_VALUE);
    }
    RRHIDL(&n, opts, data, &box, &t, nullptr, &ifail);
    EXPECT_EQ(ifail, edsps::FAULT_NULL_ARGUMENT);
    // A face is not a body for hidden lines; tag 0 is no entity.
    int face = faces(box)[0], none = 0;
    RRHIDL(&n, opts, data, &face, &t, view.data(), &ifail);
    EXPECT_EQ(ifail, edsps::FAULT_WRONG_CLASS);
    int wire = 38, one1 = 1;
    RRVIND(&one1, &wire, data, &none, &t, &ifail);
    EXPECT_EQ(ifail, edsps::FAULT_NOT_AN_ENTITY);
    // A minimum body and an empty list draw nothing.
    double origin[3] = {0, 0, 0};
    int minimum = 0;
    CRMINO(origin, &minimum, &ifail);
    ASSERT_EQ(ifail, 0);
    int type = edsps::LIST_TYPE_TAG, empty = 0;
    CRLIST(&type, &empty, &ifail);
    g_calls.clear();
    for (int e : {minimum, empty}) {
        RRHIDL(&n, opts, data, &e, &t, view.data(), &ifail);
        EXPECT_EQ(ifail, 0);
        RRVIND(&one1, &wire, data, &e, &t, &ifail);
        EXPECT_EQ(ifail, 0);
    }
    EXPECT_TRUE(g_calls.empty());
    // A hatch with zero spacing draws no hatch.
    int def = 0, att = 0;
    PK_ATTDEF_find(edsps::PLANAR_HATCH_ATTDEF, &def);
    PK_ATTRIB_create_empty(face, def, &att);
    double h[7] = {1, 0, 0, 0, 0, 0, 0};
    PK_ATTRIB_set_doubles(att, 0, 7, h);
    int hatch = 3;
    int one = 1, zeroData = 0;
    RRVIND(&one, &hatch, &zeroData, &box, &t, &ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_TRUE(pieces(edsps::SEGTYPE_PLANAR_HATCH).empty());
}

}  // namespace

// ---- Classification and visibility of hidden lines, checked against the geometry -------------

namespace {

double dist(const double* a, const double* b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

// The drawn points of one curve segment: a line's ends, a polyline's points; arcs, circles and
// ellipses (sent only with one visibility) give no points.
std::vector<std::array<double, 3>> drawnPoints(const Call& g) {
    std::vector<std::array<double, 3>> pts;
    if (g.lt[1] == edsps::GEOM_LINE || g.lt[1] == edsps::GEOM_POLYLINE)
        for (size_t p = 0; p + 2 < g.geom.size(); p += 3) pts.push_back({g.geom[p], g.geom[p + 1], g.geom[p + 2]});
    return pts;
}

// Arc length along the drawn points to the point q, which lies on them, at or beyond `from`
// (a closed curve passes its start point twice); -1 when it does not lie on them.
double lengthTo(const std::vector<std::array<double, 3>>& pts, const double* q, double tol,
                double from = 0) {
    double s = 0;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const double seg = dist(pts[i].data(), pts[i + 1].data());
        const double a = dist(pts[i].data(), q), b = dist(q, pts[i + 1].data());
        if (a + b <= seg + tol && s + a >= from - tol) return s + a;
        s += seg;
    }
    return -1;
}

double totalLength(const std::vector<std::array<double, 3>>& pts) {
    double s = 0;
    for (size_t i = 0; i + 1 < pts.size(); ++i) s += dist(pts[i].data(), pts[i + 1].data());
    return s;
}

// Visibility at a model-space point q of the drawn edge or silhouette pieces that pass through
// it; 0 when none does.
int visibilityAt(const std::vector<std::pair<const Call*, const Call*>>& segments, std::array<double, 3> q) {
    for (auto [g, v] : segments) {
        if (v == nullptr) continue;
        if (g->lt[1] == edsps::GEOM_CIRCLE || g->lt[1] == edsps::GEOM_ARC) {
            // Sent with one visibility: the point on its circle (and between an arc's ends).
            const double* c = g->geom.data();
            const double d[3] = {q[0] - c[0], q[1] - c[1], q[2] - c[2]};
            const double along = d[0] * c[3] + d[1] * c[4] + d[2] * c[5];
            if (std::abs(along) > 1e-6 || std::abs(dist(q.data(), c) - c[6]) > 1e-6) continue;
            if (g->lt[1] == edsps::GEOM_ARC) {
                auto angle = [&](const double* p) {  // counter-clockwise about the axis from the start
                    const double* st = &g->geom[7];
                    const double u[3] = {st[0] - c[0], st[1] - c[1], st[2] - c[2]};
                    const double w[3] = {c[4] * u[2] - c[5] * u[1], c[5] * u[0] - c[3] * u[2],
                                         c[3] * u[1] - c[4] * u[0]};
                    const double x = (p[0] - c[0]) * u[0] + (p[1] - c[1]) * u[1] + (p[2] - c[2]) * u[2];
                    const double y = (p[0] - c[0]) * w[0] + (p[1] - c[1]) * w[1] + (p[2] - c[2]) * w[2];
                    const double a = std::atan2(y, x);
                    return a < 0 ? a + 2 * M_PI : a;
                };
                if (angle(q.data()) > angle(&g->geom[10]) + 1e-9) continue;
            }
            return v->lt[0];
        }
        const auto pts = drawnPoints(*g);
        const double s = lengthTo(pts, q.data(), 1e-3);
        if (s < 0) continue;
        double a = 0;
        for (int k = 0; k < v->nlt; ++k) {
            const double b = lengthTo(pts, &v->geom[size_t(3 * k + 3)], 1e-9, a + 1e-9);
            if (s >= a - 1e-6 && s <= b + 1e-6) return v->lt[size_t(k)];
            a = b;
        }
    }
    return 0;
}

}  // namespace

// One row: a body seen from a direction, with the numbers of visible and hidden pieces of its
// model edges and of its silhouettes, each worked out from the geometry, and points whose
// visibility the geometry decides.
TEST_F(RenderTest, HiddenLinesOfViewsAndBodiesMatchTheirGeometry) {
    const double r = 5, s = std::sqrt(0.5);
    auto plateWithHole = [] {
        int plate = makeBox(0, 0, 0, 40, 30, 10), tool = makeCylinder(0, 0, -15, 5, 30);
        int opts[1] = {edsps::BOOL_SUBTRACT}, data[1] = {0}, n = 1, results = 0, nresults = 0, ifail = 0;
        BOPBYS(&plate, &tool, &n, opts, data, &results, &nresults, &ifail);
        EXPECT_EQ(ifail, 0);
        return plate;
    };
    auto filletedBlock = [] {
        int block = makeBox(0, 0, 0, 20, 20, 20), edge = 0;
        for (int e : edges(block)) {
            const std::vector<double> b = box(e);  // the edge along y at x = 10, z = 10
            if (b[0] > 9.9 && b[2] > 9.9 && b[4] - b[1] > 19.9) edge = e;
        }
        int list = 0, f = 0, type = edsps::LIST_TYPE_TAG, one = 1, pos = 0;
        CRLIST(&type, &list, &f);
        PTTGLI(&list, &pos, &one, &edge, &f);
        int kind = edsps::BLEND_KIND_FILLET, nopts = 0, out = 0, count = 0, ifail = 0;
        double radius = 5;
        BLECRB(&list, &kind, &radius, &radius, &nopts, nullptr, nullptr, &out, &count, &ifail);
        EXPECT_EQ(ifail, 0);
        int nfaces = 0, faceList = 0, lists = 0, ints = 0, fault = 0, e1 = 0, e2 = 0;
        BLEFIX(&block, &nfaces, &faceList, &lists, &ints, &fault, &e1, &e2, &ifail);
        EXPECT_EQ(ifail, 0);
        EXPECT_EQ(nfaces, 1);
        return block;
    };
    struct Probe {
        std::array<double, 3> at;
        int visibility;
    };
    struct Row {
        const char* name;
        std::function<int()> make;
        std::array<double, 3> eye;
        int visibleEdges, hiddenEdges, visibleSilhouettes, hiddenSilhouettes;
        std::vector<Probe> probes;
    };
    const int V = edsps::VIS_VISIBLE, H = edsps::VIS_HIDDEN;
    const std::vector<Row> rows = {
        // Cube of side 10 on its centre, eye on the diagonal: the three edges at the far corner
        // (-5, -5, -5) hidden, the nine others visible; planes have no silhouette.
        {"box along its diagonal", [] { return makeBox(0, 0, 0, 10, 10, 10); }, {1, 1, 1}, 9, 3, 0, 0,
         {{{5, 5, 0}, V}, {{-5, -5, 0}, H}, {{0, -5, -5}, H}, {{0, 5, 5}, V}}},
        // Cylinder r 5, height 10 on the origin, eye on +x a little above: the top circle whole
        // and visible; the bottom circle cut where the silhouette lines y = +-5 meet it, its
        // front half (x > 0) visible and its back half hidden; the circle's seam at angle 0 lies
        // in the front half, so along its parameter: visible [0, 90], hidden [90, 270], visible
        // [270, 360] degrees; two visible silhouette lines x = 0, y = +-5.
        {"cylinder from the side", [] { return makeCylinder(0, 0, 0, 5, 10); }, {1, 0, 0.3}, 3, 1, 2, 0,
         {{{r, 0, 0}, V}, {{-r, 0, 0}, H}, {{0, r, 5}, V}, {{0, -r, 5}, V}}},
        // The same cylinder exactly from the side: its end faces are seen edge-on and have no
        // silhouette; the circles are edges, each projecting onto a line, their front halves
        // (x > 0) visible and their back halves behind them, hidden: visible [0, 90], hidden
        // [90, 270], visible [270, 360] degrees each; the two silhouette lines as above.
        {"cylinder square from the side", [] { return makeCylinder(0, 0, 0, 5, 10); }, {1, 0, 0}, 4, 2, 2, 0,
         {{{r, 0, 0}, V}, {{r, 0, 10}, V}, {{-r, 0, 0}, H}, {{-r, 0, 10}, H}, {{0, r, 5}, V},
          {{0, -r, 5}, V}}},
        // The same cylinder from (1, 1, 1): silhouette lines at 135 and 315 degrees, where the
        // normal (cos a, sin a, 0) is square to the view. Top circle visible; the bottom
        // circle's front half (315 through 0 to 135 degrees) visible, its back half hidden:
        // pieces visible [0, 135], hidden [135, 315], visible [315, 360] along its parameter.
        {"cylinder isometric", [] { return makeCylinder(0, 0, 0, 5, 10); }, {1, 1, 1}, 3, 1, 2, 0,
         {{{r * s, r * s, 0}, V}, {{-r * s, -r * s, 0}, H}, {{r, 0, 0}, V}, {{0, r, 0}, V},
          {{-r, 0, 0}, H}, {{0, -r, 0}, H}, {{-r * s, -r * s, 10}, V}, {{-r * s, r * s, 5}, V}}},
        // Plate 40 x 30 x 10 with a through hole r 5, from the top: the top rectangle and the
        // hole's top circle visible (5); the bottom rectangle and bottom circle lie under them
        // and the four vertical edges, seen end-on, under the top corners: hidden (9); the
        // hole's wall is seen along its axis and has no silhouette, nor have the plane side
        // faces seen edge-on.
        {"plate with a hole from the top", plateWithHole, {0, 0, 1}, 5, 9, 0, 0,
         {{{0, 15, 5}, V}, {{20, 0, 5}, V}, {{r, 0, 5}, V}}},
        // The same plate from (1, 1, 1): the outer block as the cube (9 visible, 3 hidden), the
        // hole's top circle visible; its bottom circle hidden behind the wall (the line of sight
        // moves 14.1 sideways over the depth of 10, more than the diameter); the wall's
        // silhouette lines at 135 and 315 degrees lie inside the material's shadow: hidden.
        {"plate with a hole isometric", plateWithHole, {1, 1, 1}, 10, 4, 0, 2,
         {{{0, 15, 5}, V}, {{-20, -15, 0}, H}, {{-r * s, -r * s, 5}, V}, {{r * s, r * s, -5}, H}}},
        // Cube of side 20 with its edge x = z = 10 filleted r 5, from (1, 1, 1): 15 edges (the
        // fillet's two tangent lines and two quarter arcs for the one edge); the three at the far
        // corner hidden; the fillet's normals (cos a, 0, sin a) never square to the view: no
        // silhouette.
        {"filleted block", filletedBlock, {1, 1, 1}, 12, 3, 0, 0,
         {{{5, 0, 10}, V}, {{10, 0, 5}, V}, {{-10, -10, 0}, H}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const int body = row.make();
        ASSERT_EQ(hidden(body, viewFrom(row.eye[0], row.eye[1], row.eye[2])), 0);
        const std::vector<int> modelEdges = edges(body), modelFaces = faces(body);
        int visible = 0, hiddenPieces = 0;
        std::map<int, int> segmentsOfEdge;
        for (auto [g, v] : pieces(edsps::SEGTYPE_EDGE)) {
            ASSERT_NE(v, nullptr);
            ++segmentsOfEdge[g->tags[0]];
            for (int k = 0; k < v->nlt; ++k) (v->lt[size_t(k)] == V ? visible : hiddenPieces)++;
            // The pieces cover the edge once: P0 at its start, Pm at its end, in order along it.
            const auto pts = drawnPoints(*g);
            if (pts.empty()) continue;  // an arc or circle with one visibility: whole by its code
            double prev = -1e-8;
            for (int b = 0; b <= v->nlt; ++b) {
                const double at = lengthTo(pts, &v->geom[size_t(3 * b)], 1e-9, prev + 1e-9);
                ASSERT_GE(at, 0) << "boundary " << b << " off the edge";
                EXPECT_GT(at, prev) << "boundary " << b;
                prev = at;
            }
            EXPECT_NEAR(lengthTo(pts, &v->geom[0], 1e-9), 0, 1e-9);
            EXPECT_NEAR(prev, totalLength(pts), 1e-9);
        }
        for (auto [edge, n] : segmentsOfEdge) {
            EXPECT_EQ(n, 1) << "edge " << edge << " in one segment";
            EXPECT_NE(std::find(modelEdges.begin(), modelEdges.end(), edge), modelEdges.end());
        }
        int visibleSil = 0, hiddenSil = 0;
        for (auto [g, v] : pieces(edsps::SEGTYPE_SILHOUETTE)) {
            ASSERT_NE(v, nullptr);
            // Silhouettes belong to curved faces, never to model edges or planes.
            EXPECT_EQ(std::find(modelEdges.begin(), modelEdges.end(), g->tags[0]), modelEdges.end());
            ASSERT_NE(std::find(modelFaces.begin(), modelFaces.end(), g->tags[0]), modelFaces.end());
            int cls = 0;
            PK_ENTITY_ask_class(surfaceOf(g->tags[0]), &cls);
            EXPECT_NE(cls, edsps::CLASS_PLANE);
            for (int k = 0; k < v->nlt; ++k) (v->lt[size_t(k)] == V ? visibleSil : hiddenSil)++;
        }
        EXPECT_EQ(visible, row.visibleEdges);
        EXPECT_EQ(hiddenPieces, row.hiddenEdges);
        EXPECT_EQ(visibleSil, row.visibleSilhouettes);
        EXPECT_EQ(hiddenSil, row.hiddenSilhouettes);
        auto all = pieces(edsps::SEGTYPE_EDGE), sil = pieces(edsps::SEGTYPE_SILHOUETTE);
        all.insert(all.end(), sil.begin(), sil.end());
        for (const Probe& p : row.probes)
            EXPECT_EQ(visibilityAt(all, p.at), p.visibility)
                << "at " << p.at[0] << " " << p.at[1] << " " << p.at[2];
    }
}
