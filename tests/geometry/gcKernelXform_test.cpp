/*
 * Checks the conversion between the math library's transforms and kernel transform entities in
 * both directions. gc_makeKernelXform builds an entity from a math transform. The tests then read
 * its raw 16 numbers, apply it to points or a body, or convert it back with gc_getXform or
 * gc_readKernelXform. Results are compared with what the math library computes for the same input.
 * The tag links these steps, so a transform is deleted only after its last use. The remaining
 * tests pin down what happens for degenerate scales, null pointers and tags that are not
 * transforms.
 */
#include "geometry/gcKernelXformInternal.h"
#include "tests/geometry/geomTestSupport.h"
#include "mathgeom/mgPlane.h"
#include "mathgeom/mgXformBuild.h"
#include "edsps/testSeam.h"
#include <algorithm>
#include <vector>

using namespace zep::fixtures;
using geomtest::near;

namespace {

class KernelXformTest : public KernelSessionTest {
protected:
    // Returns the 16 numbers row by row, so entry (i, j) is k[4 * i + j]. A kernel error fails the
    // test but still returns the array.
    std::vector<double> matrixOf(int xform) {
        std::vector<double> k(16, 0.0);
        int ifail = 0;
        gc_kernelCall([&] { OUTRAN(&xform, k.data(), &ifail); });
        EXPECT_EQ(ifail, 0);
        return k;
    }
    // Moves a kernel point entity by the kernel transform and reads it back.
    mgPoint_c moveByKernel(const mgPoint_c& p, int xform) {
        PK_POINT_sf_t sf = {{p.x, p.y, p.z}};
        PK_ENTITY_t point = 0;
        EXPECT_EQ(gc_kernelCall([&] { return PK_POINT_create(&sf, &point); }), 0);
        int ifail = 0;
        // APPTRA changes the point entity in place, so the same tag is read back below and then
        // deleted.
        gc_kernelCall([&] { APPTRA(&point, &xform, &ifail); });
        EXPECT_EQ(ifail, 0);
        PK_POINT_sf_t out = {};
        gc_kernelCall([&] { return PK_POINT_ask(point, &out); });
        deleteEntity(point);
        return mgPoint_c(out.position);
    }
    void deleteXform(int xform) { gc_kernelCall([&] { return PK_ENTITY_delete(1, &xform); }); }
};

TEST_F(KernelXformTest, MatrixLayoutAndRoundTripOfRotationTranslationScale) {
    mgXform_c x = mg_RotateXform(geomtest::kPi / 2.0, mgVector_c(0, 0, 1)) *
                  mg_TranslateXform(mgVector_c(1, 2, 3));
    // Rebuilding with scale 2 keeps the translation at (1, 2, 3), which makes the division by the
    // scale visible in the matrix.
    x = mg_RestoreXform(x.affine(), x.translation(), 2.0);

    int tag = 0;
    ASSERT_EQ(gc_makeKernelXform(&x, &tag), 1);
    ASSERT_NE(tag, 0);
    std::vector<double> k = matrixOf(tag);
    const mgMatrix_c& m = x.affine();
    // Row i of the kernel matrix is column i of the math library's matrix, then t[i] / s.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(k[4 * i + j], m.element(j, i), 1e-15);
        EXPECT_NEAR(k[4 * i + 3], x.translation().component(i) / 2.0, 1e-15);
    }
    // Translation x is 1 and the scale is 2, so 1 / 2 = 0.5 is stored. Dividing by k[15] = 1 / s
    // restores it: 0.5 / 0.5 = 1.
    EXPECT_DOUBLE_EQ(k[3], 0.5);
    EXPECT_EQ(k[12], 0.0);
    EXPECT_EQ(k[13], 0.0);
    EXPECT_EQ(k[14], 0.0);
    EXPECT_DOUBLE_EQ(k[15], 0.5);

    mgXform_c back = gc_getXform(tag);
    EXPECT_TRUE(back.equals(x));
    EXPECT_DOUBLE_EQ(back.scaling(), 2.0);
    EXPECT_TRUE(near(back.translation(), mgVector_c(1, 2, 3), 1e-12));
    deleteXform(tag);
}

// The kernel moves geometry exactly as the math library maps points, and reads back the same
// transform, for rotations, scales (negative too), reflections and views with a perspective.
TEST_F(KernelXformTest, KernelMapsPointsAsTheMathLibraryDoes) {
    mgXform_c withPerspective = mg_RotateXform(0.3, mgVector_c(1, 0, 0));
    withPerspective.addPerspectiveInfo(mgPerspInfo_c(0, 0, 100, 50));
    const mgXform_c cases[] = {
        mgXform_c(),
        mg_RotateAtPoint(mgPoint_c(1, -2, 0.5), 0.7, mgVector_c(1, 1, 1)),
        mg_ScaleXform(2.5) * mg_TranslateXform(mgVector_c(-4, 0, 9)),
        mg_ScaleXform(-1.0),
        mg_PlaneReflectionXform(mgPlane_c(mgPoint_c(0, 0, 2), mgUnitVector_c(0, 1, 1))),
        withPerspective,
    };
    const mgPoint_c probes[] = {mgPoint_c(0, 0, 0), mgPoint_c(3, -1, 7), mgPoint_c(-2.5, 4, 0.25)};
    for (const mgXform_c& x : cases) {
        int tag = 0;
        ASSERT_EQ(gc_makeKernelXform(&x, &tag), 1);
        std::vector<double> k = matrixOf(tag);
        EXPECT_EQ(k[12], 0.0);
        EXPECT_EQ(k[13], 0.0);
        EXPECT_EQ(k[14], 0.0);
        // The kernel matrix carries no perspective, so the expected transform is rebuilt from the
        // other three parts. For the cases without perspective this changes nothing.
        mgXform_c noPerspective = mg_RestoreXform(x.affine(), x.translation(), x.scaling());
        for (const mgPoint_c& p : probes)
            EXPECT_TRUE(near(moveByKernel(p, tag), p * noPerspective, 1e-9));

        mgXform_c back;
        EXPECT_EQ(gc_readKernelXform(tag, &back), 1);
        EXPECT_TRUE(back.equals(noPerspective));
        EXPECT_FALSE(back.hasPerspective());
        deleteXform(tag);
    }
}

// A body moved by the kernel transform of a quarter turn, a scale and a shift has the box of
// its corners mapped by the math library.
TEST_F(KernelXformTest, BodyMovedByTheKernelTransform) {
    const int body = block(10.0, 20.0, 30.0, 1.0, 2.0, 3.0);
    ASSERT_NE(body, 0);
    const Box before = boxOf(body);
    const mgXform_c x = mg_RotateXform(geomtest::kPi / 2.0, mgVector_c(0, 0, 1)) *
                        mg_ScaleXform(1.5) * mg_TranslateXform(mgVector_c(-3, 4, 0.5));
    int tag = 0;
    ASSERT_EQ(gc_makeKernelXform(&x, &tag), 1);
    int ifail = 0;
    gc_kernelCall([&] { APPTRA(&body, &tag, &ifail); });
    ASSERT_EQ(ifail, 0);
    // The body has already been moved, so its box can be measured after the transform is gone.
    deleteXform(tag);

    // The limits start inverted so that the first corner replaces them all.
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    // Bits 0, 1 and 2 of the counter choose the high or low x, y and z. Corner 5 (binary 101) is
    // high x, low y, high z.
    for (int corner = 0; corner < 8; ++corner) {
        mgPoint_c p((corner & 1) ? before.hi[0] : before.lo[0], (corner & 2) ? before.hi[1] : before.lo[1],
                    (corner & 4) ? before.hi[2] : before.lo[2]);
        const mgPoint_c q = p * x;
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min(lo[i], q[i]);
            hi[i] = std::max(hi[i], q[i]);
        }
    }
    // A quarter turn about z keeps box edges parallel to the axes, so the mapped corners give the
    // exact box; another angle could give a looser one.
    const Box after = boxOf(body);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(after.lo[i], lo[i], 1e-9) << i;
        EXPECT_NEAR(after.hi[i], hi[i], 1e-9) << i;
    }
    EXPECT_EQ(facesOf(body).size(), 6u);
}

TEST_F(KernelXformTest, DegenerateScaleMakesNothing) {
    const int before = edsps_live_entity_count();
    for (double s : {1e-9, -1e-9, 0.0}) {
        mgXform_c x = mg_ScaleXform(s);
        // The odd start value shows that a refused call leaves the tag unwritten, rather than
        // setting it to 0.
        int tag = -7;
        EXPECT_EQ(gc_makeKernelXform(&x, &tag), 0) << s;
        EXPECT_EQ(tag, -7);
    }
    EXPECT_EQ(edsps_live_entity_count(), before);
    int tag = -7;
    EXPECT_EQ(gc_makeKernelXform(nullptr, &tag), 0);
    EXPECT_EQ(tag, -7);
}

TEST_F(KernelXformTest, ReadingNothingLeavesTheOutputAlone) {
    const mgXform_c moved = mg_TranslateXform(mgVector_c(5, 6, 7));
    // The local variable hides the fixture function of the same name, hence the qualified call.
    const int block = zep::fixtures::block();
    for (int tag : {0, block, 999999}) {
        mgXform_c out = moved;
        // The return value is 1 even when nothing was read, so it cannot tell a caller whether the
        // tag was a transform.
        EXPECT_EQ(gc_readKernelXform(tag, &out), 1);
        EXPECT_TRUE(out.equals(moved)) << tag;
    }
    EXPECT_TRUE(gc_getXform(0).isIdentity());
    EXPECT_DOUBLE_EQ(gc_getXform(0).scaling(), 1.0);
    EXPECT_TRUE(gc_getXform(block).isIdentity());
    EXPECT_EQ(gc_readKernelXform(0, nullptr), 1);
}

// A transform built by the kernel itself (a rotation composed with a translation) reads back
// as the composition of the two math transforms.
TEST_F(KernelXformTest, KernelComposedTransformReadsBack) {
    const mgXform_c a = mg_RotateXform(1.1, mgVector_c(0, 1, 0));
    const mgXform_c b = mg_TranslateXform(mgVector_c(2, 0, -3));
    int ka = 0, kb = 0;
    ASSERT_EQ(gc_makeKernelXform(&a, &ka), 1);
    ASSERT_EQ(gc_makeKernelXform(&b, &kb), 1);
    PK_ENTITY_t both = 0;
    ASSERT_EQ(gc_kernelCall([&] { return PK_TRANSF_transform(ka, kb, &both); }), 0);
    // Order matters: a * b rotates first and then shifts, so the shift itself is not rotated. The
    // kernel call takes ka and kb in that same order.
    EXPECT_TRUE(gc_getXform(both).equals(a * b));
    deleteXform(ka);
    deleteXform(kb);
    // The composed transform is an entity of its own, so it is deleted separately from its two
    // inputs.
    deleteXform(both);
}

} // namespace
