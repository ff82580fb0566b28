// The general transform with scale, ray clipping onto a box and the point of a face nearest a
// point.
#include "geometry/gcPicking.h"
#include "geometry/mgGenXform.h"
#include "mathgeom/mgBBox.h"
#include "mathgeom/mgXformBuild.h"
#include "tests/geometry/geomTestSupport.h"
#include "edsps/testSeam.h"
#include <cmath>

using namespace zep::fixtures;
using geomtest::kPi;
using geomtest::near;

namespace {

// The session fixture serves the tests that reach the kernel; ray clipping works on plain values
// and uses a bare TEST.
class GenXformTest : public KernelSessionTest {};

// Takes the fourth coordinate of p as 1 and never divides by the resulting one, so the answer
// holds only while m[3], m[7] and m[11] are 0 and m[15] is 1.
mgPoint_c applyGL(const double m[16], const mgPoint_c& p) {
    // Column-major: element 4c + r is row r, column c.
    double out[3];
    for (int r = 0; r < 3; ++r) out[r] = m[r] * p.x + m[4 + r] * p.y + m[8 + r] * p.z + m[12 + r];
    return mgPoint_c(out[0], out[1], out[2]);
}

TEST_F(GenXformTest, UnitScaleGivesTheFirstTransformsOwnMatrix) {
    mgXform_c first = mg_RotateXform(0.3, mgVector_c(0, 0, 1));
    first *= mg_TranslateXform(mgVector_c(1, 2, 3));
    mgGenXform_c x(first);
    EXPECT_EQ(x.isScaleIdentity(), 1);
    double a[16], b[16];
    x.getGenGLData(a);
    first.getGLData(b);
    for (int i = 0; i < 16; ++i) EXPECT_DOUBLE_EQ(a[i], b[i]) << i;
}

TEST_F(GenXformTest, ScaleActsInTheSecondFrameBeforeTheFirstTransform) {
    // Scale x by 2 in a frame turned a quarter about z: along the world y axis.
    mgXform_c second = mg_RotateXform(0.5 * kPi, mgVector_c(0, 0, 1));
    mgXform_c first = mg_TranslateXform(mgVector_c(10, 0, 0));
    double scale[3] = {2.0, 1.0, 1.0};
    mgGenXform_c* x = mgGenXform_c::create(&first, &second, scale);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->isScaleIdentity(), 0);
    // Counted after create, so the comparison below sees just what getGenGLData leaves behind, not
    // what building the object made.
    const int before = edsps_live_entity_count();
    double m[16] = {};
    x->getGenGLData(m);
    EXPECT_EQ(edsps_live_entity_count(), before);  // every kernel transform deleted
    mgPoint_c p(1, 1, 1);
    // The expected point takes the long way: back into the second frame, scaled there, out again,
    // then through the first transform. The order matters, because scaling after the move to x =
    // 10 would stretch that offset too.
    mgPoint_c expected = p;
    expected *= second.inverse();
    expected = mgPoint_c(2.0 * expected.x, expected.y, expected.z);
    expected *= second;
    expected *= first;
    EXPECT_TRUE(near(applyGL(m, p), expected, 1e-12));
    // (0, 1, 0) becomes (1, 0, 0) in the turned frame, is scaled to (2, 0, 0), turns back to (0,
    // 2, 0) and is moved to (10, 2, 0).
    EXPECT_TRUE(near(applyGL(m, mgPoint_c(0, 1, 0)), mgPoint_c(10, 2, 0), 1e-12));
    EXPECT_DOUBLE_EQ(m[15], 1.0);
    delete x;
}

TEST_F(GenXformTest, ScalesOutsideTheRangeAreRefused) {
    mgXform_c first = mg_TranslateXform(mgVector_c(1, 0, 0));
    // One component out of range is enough for a refusal: 1001 is too large and 0.0009 too small,
    // while 0.5 to 3 passes.
    double good[3] = {2.0, 3.0, 0.5}, bad[3] = {1.0, 1001.0, 1.0}, tiny[3] = {0.0009, 1.0, 1.0};
    mgGenXform_c x;
    ASSERT_EQ(x.set(nullptr, nullptr, good), 1);
    EXPECT_EQ(x.isScaleIdentity(), 0);
    EXPECT_EQ(x.set(nullptr, nullptr, bad), 0);
    EXPECT_EQ(x.isScaleIdentity(), 0);  // unchanged
    EXPECT_EQ(mgGenXform_c::create(nullptr, nullptr, bad), nullptr);
    EXPECT_EQ(mgGenXform_c::create(nullptr, nullptr, tiny), nullptr);
    // A first transform given with a scale resets the scale (create keeps it).
    ASSERT_EQ(x.set(&first, nullptr, good), 1);
    // The set above still returned 1, so its result does not tell a caller that the scale was
    // dropped; only isScaleIdentity shows it.
    EXPECT_EQ(x.isScaleIdentity(), 1);
    mgGenXform_c* kept = mgGenXform_c::create(&first, nullptr, good);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->isScaleIdentity(), 0);
    mgGenXform_c copy(*kept);
    EXPECT_EQ(copy.isScaleIdentity(), 0);
    delete kept;
}

TEST(ClipRayTest, StartsMovedOntoTheBox) {
    const mgBBox_c unit(mgPoint_c(0, 0, 0), mgPoint_c(1, 1, 1));
    mgPoint_c out;
    // On a miss the expected point is the start itself, as in the fourth case, where the box lies
    // behind the ray. In the last case the x and y slabs are entered at the same distance, so the
    // ray lands on the edge at (0, 0, 0.5).
    struct Case {
        mgPoint_c start;
        mgUnitVector_c dir;
        int hit;
        mgPoint_c expected;
    } cases[] = {
        {{0.5, 0.5, 0.5}, {1, 0, 0}, 1, {0.5, 0.5, 0.5}},
        {{-10, 0.5, 0.5}, {1, 0, 0}, 1, {0, 0.5, 0.5}},
        {{10, 0.5, 0.5}, {-1, 0, 0}, 1, {1, 0.5, 0.5}},
        {{-10, 0.5, 0.5}, {-1, 0, 0}, 0, {-10, 0.5, 0.5}},
        {{0.5, 5, 0.5}, {1, 0, 0}, 0, {0.5, 5, 0.5}},  // outside a slab it runs parallel to
        {{-1, -1, 0.5}, {1, 1, 0}, 1, {0, 0, 0.5}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gc_ClipRay(c.start, c.dir, unit, out), c.hit);
        EXPECT_TRUE(near(out, c.expected));
    }
}

TEST_F(GenXformTest, PointOnFaceGivesTheOutwardNormal) {
    const int box = block(10.0, 10.0, 10.0);
    struct Case {
        int axis;
        double at;
        mgPoint_c query, foot;
        mgVector_c normal;
    } cases[] = {
        {2, 5.0, {1, 2, 9}, {1, 2, 5}, {0, 0, 1}},
        {2, -5.0, {1, 2, -9}, {1, 2, -5}, {0, 0, -1}},
        {0, -5.0, {-7, 1, 1}, {-5, 1, 1}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        gcFace_w* face = as<gcFace_w>(flatFaceAt(box, c.axis, c.at));
        ASSERT_NE(face, nullptr);
        mgPoint_c q = c.query, foot;
        mgUnitVector_c n;
        gc_PointOnFace(face, &q, &foot, &n);
        EXPECT_TRUE(near(foot, c.foot));
        // The sign counts here: the faces at z = 5 and z = -5 must give opposite normals, each
        // pointing out of the block.
        EXPECT_TRUE(near(n, c.normal));
    }
}

} // namespace
