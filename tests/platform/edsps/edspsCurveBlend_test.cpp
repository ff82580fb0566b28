// Crossings of curves in a plane, reversed curves, and the refusals of the round between swept
// sheet faces (PK_CURVE_intersect_curve, PK_CURVE_make_curve_reversed, PK_FACE_make_blend).
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"
#include "edsps/testSeam.h"
#include "edsps/tokens.h"

#include <gtest/gtest.h>
#include <cmath>
#include <vector>

using namespace edspstest;

namespace {

// Calls the kernel on small curves and a box and compares the answers with values worked out by
// hand. The two helpers make lines and circles in the plane z = 0, fail the running test if the
// kernel reports a fault, and hand back the new curve's tag for the PK calls. Refused calls are
// checked by fault code and, for the blend, also by the number of live entities, which has to be
// taken after the inputs are built and before the first refused call.
class CurveBlendTest : public RecordedSessionTest {
protected:
    // The line passes through (0, py, 0), where its parameter is 0. With direction (1, 0) the
    // parameter is then the x coordinate, which the crossings test relies on when it compares t1
    // with x.
    int line(double py, double dx, double dy) {
        const double p[3] = {0, py, 0}, d[3] = {dx, dy, 0};
        int out = 0, ifail = 0;
        CRLICU(p, d, &out, &ifail);
        EXPECT_EQ(ifail, 0);
        return out;
    }
    int circle(double cx, double r) {
        const double c[3] = {cx, 0, 0}, a[3] = {0, 0, 1};
        int out = 0, ifail = 0;
        CRCICU(c, a, &r, &out, &ifail);
        EXPECT_EQ(ifail, 0);
        return out;
    }
};

TEST_F(CurveBlendTest, CrossingsInAPlaneComeSortedAlongTheFirstCurve) {
    const int l = line(0.5, 1, 0), c = circle(0, 1), plane = planeSurface(0, 0, 0, 0, 0, 1);
    PK_CURVE_intersect_curve_o_t o{};
    o.version = 1;
    o.plane = plane;
    PK_INTERVAL_t li{{-5, 5}}, ci{{0, 2 * M_PI}};
    int n = 0;
    double *pts = nullptr, *t1 = nullptr, *t2 = nullptr;
    int* kinds = nullptr;
    ASSERT_EQ(PK_CURVE_intersect_curve(l, li, c, ci, &o, &n, &pts, &t1, &t2, &kinds), 0);
    ASSERT_EQ(n, 2);
    // On y = 0.5 the unit circle has x^2 = 1 - 0.25 = 0.75, so the crossings lie at x = -0.866 and
    // 0.866, in that order along the line.
    const double x = std::sqrt(0.75);
    EXPECT_NEAR(t1[0], -x, 1e-7);
    EXPECT_NEAR(t1[1], x, 1e-7);
    // Points are packed as x, y, z triples, so index 3 is the x of the second crossing and index 4
    // its y.
    EXPECT_NEAR(pts[3], x, 1e-7);
    EXPECT_NEAR(pts[4], 0.5, 1e-7);
    EXPECT_NEAR(std::cos(t2[1]), x, 1e-7);
    EXPECT_EQ(kinds[0], edsps::CURVE_CROSSING_POINT);
    for (void* p : {(void*)pts, (void*)t1, (void*)t2, (void*)kinds}) PK_MEMORY_free(p);

    // A piece short of the circle does not cross it; no plane is refused.
    PK_INTERVAL_t shortPiece{{-0.5, 0.5}};
    // The line stops at x = 0.5, before 0.866. Null result arrays are accepted when only the count
    // is wanted.
    ASSERT_EQ(PK_CURVE_intersect_curve(l, shortPiece, c, ci, &o, &n, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(n, 0);
    o.plane = 0;
    EXPECT_EQ(PK_CURVE_intersect_curve(l, li, c, ci, &o, &n, nullptr, nullptr, nullptr, nullptr),
              edsps::FAULT_BAD_VALUE);
}

TEST_F(CurveBlendTest, ReversedCurveRunsTheOtherWay) {
    const int l = line(0, 1, 0);
    int r = 0;
    ASSERT_EQ(PK_CURVE_make_curve_reversed(l, &r), 0);
    double a[6] = {}, b[6] = {};
    ASSERT_EQ(PK_CURVE_eval(l, 1.0, 1, a), 0);
    ASSERT_EQ(PK_CURVE_eval(r, -1.0, 1, b), 0);
    // Both evaluations land on (1, 0, 0), as the reversed curve's parameter is the negated one.
    // Indices 3 to 5 hold the first derivative, which turns from 1 to -1 in x.
    EXPECT_NEAR(a[0], b[0], 1e-12);
    EXPECT_NEAR(a[3], -b[3], 1e-12);
}

TEST_F(CurveBlendTest, BlendRefusesBadOptionsAndLeavesNothing) {
    const int block = makeBox(0, 0, 0, 2, 2, 2);
    const std::vector<int> f = faces(block);
    ASSERT_GE(f.size(), 2u);
    // The refused calls depart from this set of options one at a time: the version, the radius,
    // then the number of faces on the first side.
    PK_FACE_make_blend_o_t o{};
    o.version = 2;
    o.shape = edsps::BLEND_SHAPE_ROUND;
    o.size_kind = edsps::BLEND_SIZE_RADIUS;
    o.radius_kind = edsps::BLEND_RADIUS_CONSTANT;
    o.radius = 0.1;
    for (PK_blend_side_o_t& s : o.sides) s = {1, edsps::BLEND_SIDE_FACE, {0, 0}};
    o.walls = edsps::BLEND_WALLS_NONE;
    o.trim = edsps::BLEND_TRIM_NONE;
    o.output = edsps::BLEND_OUTPUT_SHEET;
    const int live = edsps_live_entity_count();
    int n = -1, status = -1;
    PK_ENTITY_t* bodies = nullptr;
    PK_FACE_make_blend_o_t badVersion = o, badRadius = o;
    badVersion.version = 1;
    badRadius.radius = 0.0;
    EXPECT_EQ(PK_FACE_make_blend(1, &f[0], 1, &f[1], 0, 0, &badVersion, &n, &bodies, &status), edsps::FAULT_BAD_VALUE);
    EXPECT_EQ(PK_FACE_make_blend(1, &f[0], 1, &f[1], 0, 0, &badRadius, &n, &bodies, &status), edsps::FAULT_BAD_VALUE);
    // A count of 2 from f[0] takes in f[1] too, which is also the second side's face. The size
    // check above keeps this read inside the vector.
    EXPECT_EQ(PK_FACE_make_blend(2, &f[0], 1, &f[1], 0, 0, &o, &n, &bodies, &status), edsps::FAULT_BAD_VALUE);
    EXPECT_EQ(n, -1);
    EXPECT_EQ(edsps_live_entity_count(), live);
}

} // namespace
