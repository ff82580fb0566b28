// Rotation matrices: re-orthonormalisation, the identity flag, products, equality and the
// axis rotation.
#include "mathgeom/mgMatrix.h"

#include <gtest/gtest.h>
#include "tests/support/pointChecks.h"

#include <cmath>

namespace {

using zep::checks::kPi;

mgUnitVector_c raw(double x, double y, double z)
{
    mgUnitVector_c u;
    u.set(x, y, z);
    return u;
}

void expectRow(const mgMatrix_c& m, int i, double a, double b, double c, double tol = 1e-15)
{
    EXPECT_NEAR(m.element(i, 0), a, tol) << "row " << i;
    EXPECT_NEAR(m.element(i, 1), b, tol) << "row " << i;
    EXPECT_NEAR(m.element(i, 2), c, tol) << "row " << i;
}

double orthoResidual(const mgMatrix_c& m)
{
    double worst = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double d = 0;
            for (int k = 0; k < 3; ++k)
                d += m.element(i, k) * m.element(j, k);
            worst = std::fmax(worst, std::fabs(d - (i == j ? 1.0 : 0.0)));
        }
    return worst;
}

} // namespace

TEST(mgMatrix, DefaultIsFlaggedIdentity)
{
    mgMatrix_c m;
    EXPECT_EQ(m.isIdentity(), 1);
    for (int i = 0; i < 3; ++i)
        expectRow(m, i, i == 0, i == 1, i == 2, 0);
    EXPECT_EQ(m.element(3, 0), 0.0);
    EXPECT_EQ(m.element(0, -1), 0.0);
}

TEST(mgMatrix, RowsConstructorNormalisesAndFlags)
{
    // Nearly the identity: snapped back to exact axes, flagged.
    mgMatrix_c nearId(raw(1, 0, 0), raw(0, 1, 0), raw(0, 0, 1 + 1e-13));
    EXPECT_EQ(nearId.isIdentity(), 1);
    expectRow(nearId, 2, 0, 0, 1, 0);

    // An exact reflection has zero residual: unchanged, not flagged.
    mgMatrix_c refl(raw(1, 0, 0), raw(0, 1, 0), raw(0, 0, -1));
    EXPECT_EQ(refl.isIdentity(), 0);
    expectRow(refl, 2, 0, 0, -1, 0);

    // The new third row takes the sense of the old one.
    mgMatrix_c refl2(raw(1, 0, 0), raw(0, 1, 0), raw(0, 0, -1.0000001));
    expectRow(refl2, 2, 0, 0, -1, 0);
    EXPECT_EQ(refl2.isIdentity(), 0);

    // Orthonormal rows below the residual threshold are stored bit for bit.
    const double c = std::cos(0.3), s = std::sin(0.3);
    mgUnitVector_c r0 = raw(c, s, 0), r1 = raw(-s, c, 0), r2 = raw(0, 0, 1);
    mgMatrix_c rot(r0, r1, r2, 0);
    EXPECT_EQ(rot.element(0, 0), c);
    EXPECT_EQ(rot.element(0, 1), s);
    EXPECT_EQ(rot.element(1, 0), -s);
    EXPECT_EQ(rot.isIdentity(), 0);
}

TEST(mgMatrix, NormalizeIsOneFirstOrderStep)
{
    mgMatrix_c skew(raw(1, 1e-6, 0), raw(1e-6, 1, 0), raw(0, 0, 1 + 1e-6));
    EXPECT_LT(orthoResidual(skew), 1e-11); // first-order error gone
    // The integer argument changes nothing.
    mgMatrix_c a = skew, b = skew;
    a.normalize(0);
    b.normalize(7);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(a.element(i, j), b.element(i, j));
    // Far from orthonormal stays far after one pass: nothing iterates.
    mgMatrix_c far(raw(1.5, 0, 0), raw(0, 1, 0), raw(0, 0, 1));
    EXPECT_GT(orthoResidual(far), 0.1);
}

TEST(mgMatrix, EqualityFollowsFlags)
{
    mgMatrix_c identity;
    mgMatrix_c rot = mg_RotationMatrix(0.5, mgVector_c(0, 0, 1));
    mgMatrix_c rotCopy = rot;
    EXPECT_EQ(rot == rotCopy, 1);
    EXPECT_EQ(rot == identity, 0);
    EXPECT_EQ(rot == mg_RotationMatrix(0.5 + 1e-11, mgVector_c(0, 0, 1)), 0);

    // Two flagged matrices compare equal even when their elements differ by ~2e-12.
    mgMatrix_c nearA(raw(1, 9e-13, 0), raw(-9e-13, 1, 0), raw(0, 0, 1));
    mgMatrix_c nearB(raw(1, -9e-13, 0), raw(9e-13, 1, 0), raw(0, 0, 1));
    ASSERT_EQ(nearA.isIdentity(), 1);
    ASSERT_EQ(nearB.isIdentity(), 1);
    EXPECT_EQ(nearA == nearB, 1);

    // An offset of exactly 1e-12 is not below the flag tolerance: unflagged, so unequal to the
    // identity whatever the elements.
    mgMatrix_c offset(raw(1, 1e-12, 0), raw(-1e-12, 1, 0), raw(0, 0, 1));
    EXPECT_EQ(offset.isIdentity(), 0);
    EXPECT_EQ(offset == identity, 0);
    EXPECT_EQ(identity == offset, 0);
}

TEST(mgMatrix, ColumnsAndRows)
{
    mgMatrix_c m = mg_RotationMatrix(kPi / 2, mgVector_c(0, 0, 1));
    mgUnitVector_c col, row;
    m.getXAxis(&col);
    m.getIXAxis(&row);
    EXPECT_NEAR(col.x(), 0, 1e-15);
    EXPECT_NEAR(col.y(), -1, 1e-15);
    EXPECT_NEAR(row.x(), 0, 1e-15);
    EXPECT_NEAR(row.y(), 1, 1e-15);
    m.getZAxis(&col);
    m.getIZAxis(&row);
    EXPECT_NEAR(col.z(), 1, 1e-15);
    EXPECT_NEAR(row.z(), 1, 1e-15);
    m.getYAxis(&col);
    m.getIYAxis(&row);
    EXPECT_NEAR(col.x(), 1, 1e-15);
    EXPECT_NEAR(row.x(), -1, 1e-15);
}

TEST(mgMatrix, RotationMatrix)
{
    mgMatrix_c tiny = mg_RotationMatrix(5e-13, mgVector_c(0, 0, 1));
    EXPECT_EQ(tiny.isIdentity(), 1);
    expectRow(tiny, 0, 1, 0, 0, 0);

    mgMatrix_c quarter = mg_RotationMatrix(kPi / 2, mgVector_c(0, 0, 3));
    mgPoint_c p = mgPoint_c(1, 0, 0) * quarter;
    EXPECT_NEAR(p.x, 0, 1e-15);
    EXPECT_NEAR(p.y, 1, 1e-15);

    // Right-hand rule about an oblique axis: a third of a turn about (1,1,1) cycles the axes.
    mgMatrix_c third = mg_RotationMatrix(2 * kPi / 3, mgVector_c(1, 1, 1));
    mgPoint_c q = mgPoint_c(1, 0, 0) * third;
    EXPECT_NEAR(q.x, 0, 1e-12);
    EXPECT_NEAR(q.y, 1, 1e-12);
    EXPECT_NEAR(q.z, 0, 1e-12);
    EXPECT_LT(orthoResidual(third), 1e-15);

    // A null axis defines no rotation: the identity, never a scaled or reflected matrix.
    for (double angle : {kPi, 1.0}) {
        mgMatrix_c m = mg_RotationMatrix(angle, mgVector_c(0, 0, 1e-9));
        EXPECT_EQ(m.isIdentity(), 1);
        expectRow(m, 2, 0, 0, 1, 0);
    }
    EXPECT_EQ(mg_RotationMatrix(std::nan(""), mgVector_c(0, 0, 1)).isIdentity(), 1);
}

TEST(mgMatrix, ProductAppliesLeftThenRight)
{
    mgMatrix_c a = mg_RotationMatrix(kPi / 2, mgVector_c(0, 0, 1)); // x -> y
    mgMatrix_c b = mg_RotationMatrix(kPi / 2, mgVector_c(1, 0, 0)); // y -> z
    mgMatrix_c ab = a * b;
    mgPoint_c p = mgPoint_c(1, 0, 0) * ab;
    EXPECT_NEAR(p.z, 1, 1e-15);
    mgPoint_c stepwise = (mgPoint_c(0.3, -2, 5) * a) * b;
    mgPoint_c direct = mgPoint_c(0.3, -2, 5) * ab;
    EXPECT_NEAR(stepwise.x, direct.x, 1e-14);
    EXPECT_NEAR(stepwise.y, direct.y, 1e-14);
    EXPECT_NEAR(stepwise.z, direct.z, 1e-14);
    EXPECT_EQ(ab.isIdentity(), 0);

    mgMatrix_c inv = mg_RotationMatrix(-kPi / 2, mgVector_c(0, 0, 1));
    EXPECT_EQ((a * inv).isIdentity(), 1);
    EXPECT_EQ((mgMatrix_c() * mgMatrix_c()).isIdentity(), 1);
}

TEST(mgMatrix, PointAndVectorProducts)
{
    mgMatrix_c m = mg_RotationMatrix(kPi / 2, mgVector_c(0, 0, 1));
    mgPoint_c rowMapped = mgPoint_c(1, 2, 3) * m;   // p M
    mgPoint_c colMapped = m * mgPoint_c(1, 2, 3);   // M p
    mgVector_c v = mgVector_c(1, 2, 3) * m;
    EXPECT_NEAR(rowMapped.x, -2, 1e-15);
    EXPECT_NEAR(rowMapped.y, 1, 1e-15);
    EXPECT_NEAR(colMapped.x, 2, 1e-15);
    EXPECT_NEAR(colMapped.y, -1, 1e-15);
    EXPECT_NEAR(v.x(), -2, 1e-15);
    EXPECT_NEAR(v.z(), 3, 1e-15);
}
