// Mass properties after a transform, general ones above all (non-uniform, sheared, nearly
// singular: the faces become B-spline geometry): MASSPR ends and gives the affine image of the
// original's properties: volume times |det|, area times the stretch of its plane, the centre
// mapped.
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

using namespace edspstest;
using namespace edsps;

namespace {

class GeneralTransformMassTest : public RecordedSessionTest {};

struct Mass {
    double amount = 0.0;
    std::array<double, 3> centre{};
};

Mass massOf(int body) {
    int opts[2] = {MASS_CENTRE, MASS_NO_PERIPHERY}, n = 2, ifail = -1;
    int per = 0, amount = 0, mass = 0, centre = 0, inertia = 0;
    double accuracy = 0.99;
    MASSPR(&body, &n, opts, &accuracy, &per, &amount, &mass, &centre, &inertia, &ifail);
    EXPECT_EQ(ifail, 0);
    Mass m;
    int one = 1, three = 3;
    GTRLLI(&amount, &one, &one, &m.amount, &ifail);
    GTRLLI(&centre, &one, &three, m.centre.data(), &ifail);
    for (int l : {per, amount, mass, centre, inertia})
        if (l != 0) DELENT(&l, &ifail);
    return m;
}

int disc(double radius, double x, PK_AXIS2_sf_t basis) {
    basis.location[0] = x;
    int body = 0;
    EXPECT_EQ(PK_BODY_create_sheet_circle(radius, &basis, &body), 0);
    return body;
}

// The half of a body on the positive x side of the plane x = 0.
int positiveHalf(int body) {
    double p[3] = {0, 0, 0}, n[3] = {1, 0, 0};
    int plane = 0, front = 0, back = 0, cut = 0, kind = 0, ifail = 0;
    CRPLSU(p, n, &plane, &ifail);
    SECTBY(&body, &plane, &front, &back, &cut, &kind, &ifail);
    EXPECT_EQ(ifail, 0);
    std::vector<int> pieces = listItems(front);
    return pieces.empty() ? 0 : pieces[0];
}

void spin(int body, double angle) {
    double p[3] = {0, 0, 0}, d[3] = {0, 0, 1};
    int lat = 0, src = 0, n = 0, state = -1, ifail = -1;
    SWIENT(&body, p, d, &angle, &lat, &src, &n, &state, &ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(state, SWEEP_OK);
}

// A disc in the xz plane at distance x from the z axis, turned about it.
int spun(double x, double angle) {
    int body = disc(1.0, x, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    spin(body, angle);
    return body;
}

// A unit sphere: a half disc turned once about its diameter (a hidden profile edge lies on
// the axis).
int sphere() {
    int body = positiveHalf(disc(1.0, 0.0, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}));
    spin(body, 2 * M_PI);
    return body;
}

int blendedBlock() {
    int block = makeBox(0, 0, 0, 4, 4, 4);
    int list = 0, type = LIST_TYPE_TAG, ifail = 0, pos = 0;
    CRLIST(&type, &list, &ifail);
    std::vector<int> e = edges(block);
    int n = int(e.size());
    PTTGLI(&list, &pos, &n, e.data(), &ifail);
    int kind = 1, zero = 0, blends = 0, count = 0;
    double r = 0.5;
    BLECRB(&list, &kind, &r, &r, &zero, nullptr, nullptr, &blends, &count, &ifail);
    EXPECT_EQ(ifail, 0);
    int nfaces = 0, faceList = 0, lists = 0, ints = 0, fault = 0, e1 = 0, e2 = 0;
    BLEFIX(&block, &nfaces, &faceList, &lists, &ints, &fault, &e1, &e2, &ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(fault, 0);
    return block;
}

using Matrix = std::array<double, 16>;

std::array<double, 3> image(const Matrix& m, const std::array<double, 3>& p) {
    std::array<double, 3> out{};
    for (int i = 0; i < 3; ++i)
        out[size_t(i)] = m[size_t(4 * i)] * p[0] + m[size_t(4 * i + 1)] * p[1] + m[size_t(4 * i + 2)] * p[2] +
                         m[size_t(4 * i + 3)];
    return out;
}

double det(const Matrix& m) {
    return m[0] * (m[5] * m[10] - m[6] * m[9]) - m[1] * (m[4] * m[10] - m[6] * m[8]) +
           m[2] * (m[4] * m[9] - m[5] * m[8]);
}

// How the map stretches areas in the xy plane: |M x * M y|.
double planeStretch(const Matrix& m) {
    const double a[3] = {m[0], m[4], m[8]}, b[3] = {m[1], m[5], m[9]};
    const double c[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    return std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
}

}  // namespace

// Solids and a sheet with periodic, spherical, toroidal and blend faces, under a stretch with
// shear, a large shear, a nearly singular map and a similarity: each transform is applied and
// every measure ends with the affine image of the original's (a fixed-rule integration of the
// B-spline faces was off by up to a percent; a spun sphere refused every transform).
TEST_F(GeneralTransformMassTest, MeasuresAfterATransformAreTheAffineImage) {
    const Matrix matrices[] = {
        {2, 0.5, 0, 1, 0, 1, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1},   // stretch diag(2, 1, 3), shear 0.5
        {1, 50, 0, 0, 0, 1, 20, 0, 0, 0, 1, 0, 0, 0, 0, 1},   // large shears
        {1, 1, 0, 0, 1, 1.000001, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},  // determinant 1e-6
        {0, -2, 0, 1, 2, 0, 0, 2, 0, 0, 2, 3, 0, 0, 0, 1},       // a similarity: turn, scale 2
    };
    struct Body {
        const char* what;
        std::function<int()> make;
        bool sheet;
    } bodies[] = {
        {"cylinder", [] { return makeCylinder(0, 0, 0, 1, 2); }, false},
        {"sphere", sphere, false},
        {"torus", [] { return spun(3.0, 2 * M_PI); }, false},
        {"horn torus", [] { return spun(1.0, 2 * M_PI); }, false},
        {"part torus", [] { return spun(3.0, 1.0); }, false},
        {"blended block", blendedBlock, false},
        {"disc", [] { return disc(2.0, 0.5, {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}); }, true},
    };
    for (const Matrix& m : matrices) {
        for (const Body& b : bodies) {
            SCOPED_TRACE(b.what);
            int body = b.make();
            ASSERT_NE(body, 0);
            const Mass before = massOf(body);
            int t = 0;
            ASSERT_EQ(PK_TRANSF_create(m.data(), &t), 0);
            ASSERT_EQ(PK_BODY_transform(body, t, 1e-6), 0);
            const Mass after = massOf(body);
            const double factor = b.sheet ? planeStretch(m) : std::fabs(det(m));
            EXPECT_NEAR(after.amount / (before.amount * factor), 1.0, 1e-5) << m[1];
            const std::array<double, 3> c = image(m, before.centre);
            for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(after.centre[i], c[i], 1e-4 * (1 + std::fabs(c[i]))) << m[1];
        }
    }
}

// A freeform face with more knot spans than the adaptive rule is bounded for is measured by
// the fixed rule: the call ends with the area (exact here: flat bilinear patches), before and
// after a general stretch.
TEST_F(GeneralTransformMassTest, ManySpannedFacesAreMeasuredByTheFixedRule) {
    const int nu = 201;
    std::vector<double> net, uk{0.0}, vk{0, 0, 1, 1};
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < nu; ++i) net.insert(net.end(), {0.05 * i, double(j), 0.0});
    for (int i = 0; i < nu; ++i) uk.push_back(double(i));
    uk.push_back(double(nu - 1));
    int dim = 3, order = 2, count = nu, two = 2, nopts = 0, surf = 0, ifail = -1;
    CRBSPS(&dim, &order, &order, &count, &two, net.data(), uk.data(), vk.data(), &nopts, nullptr, &surf, &ifail);
    ASSERT_EQ(ifail, 0);
    PK_UVBOX_t uv{{0.0, 0.0, double(nu - 1), 1.0}};
    int sheet = 0;
    ASSERT_EQ(PK_SURF_make_sheet_body(surf, uv, &sheet), 0);
    EXPECT_NEAR(massOf(sheet).amount, 10.0, 1e-9);

    const Matrix stretch{2, 0.5, 0, 0, 0, 1, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1};
    int t = 0;
    ASSERT_EQ(PK_TRANSF_create(stretch.data(), &t), 0);
    ASSERT_EQ(PK_BODY_transform(sheet, t, 1e-6), 0);
    EXPECT_NEAR(massOf(sheet).amount, 10.0 * planeStretch(stretch), 1e-8);
}
