// Transform builders: translations, rotations, scales, reflections, frames and the
// point-and-direction transforms.
#include "mathgeom/mgXformBuild.h"

#include "mathgeom/mgPlane.h"

#include <gtest/gtest.h>
#include "tests/support/pointChecks.h"

#include <cmath>

namespace {

using zep::checks::expectPoint;
using zep::checks::expectVec;
using zep::checks::kPi;

// Determinant of the matrix part: +1 for rotations, -1 for reflections.
double det(const mgXform_c& x)
{
    const mgMatrix_c& m = x.affine();
    return m.element(0, 0) * (m.element(1, 1) * m.element(2, 2) - m.element(1, 2) * m.element(2, 1)) -
           m.element(0, 1) * (m.element(1, 0) * m.element(2, 2) - m.element(1, 2) * m.element(2, 0)) +
           m.element(0, 2) * (m.element(1, 0) * m.element(2, 1) - m.element(1, 1) * m.element(2, 0));
}

} // namespace

TEST(mgXformBuild, RestoreTranslateScale)
{
    mgMatrix_c rot = mg_RotationMatrix(kPi / 2, mgVector_c(0, 0, 1));
    mgXform_c x = mg_RestoreXform(rot, mgVector_c(1, 2, 3), 2);
    EXPECT_EQ(x.affine() == rot, 1);
    EXPECT_EQ(x.scaling(), 2.0);
    expectPoint(mgPoint_c(1, 0, 0) * x, 1, 4, 3);
    // Copy rules: a null translation arrives as exactly zero.
    EXPECT_EQ(mg_RestoreXform(mgMatrix_c(), mgVector_c(1e-9, 0, 0), 1).translation().null(), 1);

    mgXform_c t = mg_TranslateXform(mgVector_c(1, -1, 2));
    expectPoint(mgPoint_c(1, 1, 1) * t, 2, 0, 3, 0);
    EXPECT_EQ(mg_TranslateXform(mgVector_c(5e-9, 0, 0)).isIdentity(), 1);

    for (double s : {0.0, -2.0, 3.0}) {
        mgXform_c sx = mg_ScaleXform(s);
        EXPECT_EQ(sx.scaling(), s);
        expectPoint(mgPoint_c(1, 2, 3) * sx, s, 2 * s, 3 * s, 0);
    }
}

TEST(mgXformBuild, RotateThresholds)
{
    EXPECT_EQ(mg_RotateXform(1e-11, mgVector_c(0, 0, 1)).isIdentity(), 1);
    EXPECT_EQ(mg_RotateXform(1, mgVector_c(0, 0, 5e-9)).isIdentity(), 1);
    mgXform_c small = mg_RotateXform(2e-11, mgVector_c(0, 0, 1));
    EXPECT_EQ(small.affine().isIdentity(), 0);
    EXPECT_EQ(small.rotate(), 1);

    mgXform_c r = mg_RotateXform(kPi / 2, mgVector_c(0, 0, 2));
    expectPoint(mgPoint_c(1, 0, 0) * r, 0, 1, 0);
    EXPECT_NEAR(det(r), 1.0, 1e-15);
}

TEST(mgXformBuild, RotateAboutPoint)
{
    expectPoint(mgPoint_c(2, 0, 0) * mg_RotateAtPoint(mgPoint_c(1, 0, 0), kPi / 2, mgVector_c(0, 0, 1)),
                1, 1, 0);
    // The centre stays where it is.
    expectPoint(mgPoint_c(4, 5, 6) * mg_RotateAtPoint(mgPoint_c(4, 5, 6), 1.2, mgVector_c(1, 2, 3)),
                4, 5, 6);
    // mg_PointAngleXform moves the rotation centre from p1 to p2.
    mgXform_c pa = mg_PointAngleXform(mgPoint_c(1, 0, 0), mgPoint_c(0, 0, 5), kPi / 2, mgVector_c(0, 0, 1));
    expectPoint(mgPoint_c(1, 0, 0) * pa, 0, 0, 5);
    expectPoint(mgPoint_c(2, 0, 0) * pa, 0, 1, 5);
}

TEST(mgXformBuild, Reflections)
{
    struct Case { mgXform_c x; mgPoint_c expected; };
    const Case cases[] = {
        {mg_XReflectionXform(), {-1, 2, 3}},
        {mg_YReflectionXform(), {1, -2, 3}},
        {mg_ZReflectionXform(), {1, 2, -3}},
        {mg_ReflectionXform(mgUnitVector_c(0, 1, 0)), {1, -2, 3}},
        {mg_ReflectionXform(mgUnitVector_c(1, 1, 0)), {-2, -1, 3}},
    };
    for (const Case& c : cases) {
        expectPoint(mgPoint_c(1, 2, 3) * c.x, c.expected.x, c.expected.y, c.expected.z);
        EXPECT_EQ(c.x.affine().isIdentity(), 0);
        EXPECT_NEAR(det(c.x), -1.0, 1e-12);
        EXPECT_EQ(c.x.hasPerspective(), 0);
    }

    mgPlane_c plane(mgPoint_c(0, 0, 2), mgUnitVector_c(0, 0, 1));
    expectPoint(mgPoint_c(1, 1, 5) * mg_PlaneReflectionXform(plane), 1, 1, -1);
    // An oblique plane: p maps to p - 2 ((p - r) . n) n, and twice is the identity.
    mgPlane_c oblique(mgPoint_c(1, 2, 3), mgUnitVector_c(1, -2, 2));
    mgXform_c m = mg_PlaneReflectionXform(oblique);
    mgPoint_c p(4, -1, 7);
    mgUnitVector_c n(1, -2, 2);
    mgPoint_c expected = p - 2.0 * ((p - mgPoint_c(1, 2, 3)) % n) * n;
    mgPoint_c got = p * m;
    expectPoint(got, expected.x, expected.y, expected.z);
    expectPoint(got * m, p.x, p.y, p.z);
}

TEST(mgXformBuild, CoordinateFrame)
{
    mgXform_c f = mg_CoordinateXform(mgPoint_c(1, 2, 3), mgUnitVector_c(1, 0, 0), mgUnitVector_c(0, 1, 0));
    expectPoint(mgPoint_c(0, 0, 1) * f, 1, 2, 4);

    // A hint that is not perpendicular: y is the hint made perpendicular to x.
    mgUnitVector_c xdir(0, 0, 1);
    mgXform_c g = mg_CoordinateXform(mgPoint_c(), xdir, mgUnitVector_c(1, 0, 1));
    expectPoint(mgPoint_c(1, 0, 0) * g, 0, 0, 1);
    expectPoint(mgPoint_c(0, 1, 0) * g, 1, 0, 0);
    expectPoint(mgPoint_c(0, 0, 1) * g, 0, 1, 0);

    // A hint along xdir: still a proper right-handed frame with the given x axis.
    for (const mgUnitVector_c& hint : {mgUnitVector_c(0, 0, 1), mgUnitVector_c(0, 0, -1), mgUnitVector_c()}) {
        mgXform_c h = mg_CoordinateXform(mgPoint_c(5, 0, 0), xdir, hint);
        EXPECT_NEAR(det(h), 1.0, 1e-12);
        expectPoint(mgPoint_c(2, 0, 0) * h, 5, 0, 2);
    }
}

TEST(mgXformBuild, PointVecScale)
{
    const mgPoint_c p1(1, 1, 1), p2(-3, 0, 2);
    mgXform_c x = mg_PointVecScaleXform(p1, p2, mgVector_c(2, 0, 0), mgVector_c(0, 3, 0), 2);
    expectPoint(p1 * x, p2.x, p2.y, p2.z);
    expectPoint((p1 + mgVector_c(1, 0, 0)) * x, p2.x, p2.y + 2, p2.z);

    // Same direction: no rotation; opposite: a half turn that still maps d1 onto d2.
    mgXform_c same = mg_PointVecScaleXform(p1, p2, mgVector_c(0, 0, 1), mgVector_c(0, 0, 4), 1);
    expectPoint((p1 + mgVector_c(0, 1, 0)) * same, p2.x, p2.y + 1, p2.z);
    mgXform_c opp = mg_PointVecScaleXform(p1, p2, mgVector_c(0, 0, 1), mgVector_c(0, 0, -4), 1);
    expectPoint((p1 + mgVector_c(0, 0, 1)) * opp, p2.x, p2.y, p2.z - 1);
    EXPECT_NEAR(det(opp), 1.0, 1e-12);
}

TEST(mgXformBuild, PointVector)
{
    const mgPoint_c p(1, 2, 3), q(-1, 0, 4);
    // Opposite directions: a half turn about (0, -1, 0), or about z with the flag.
    mgXform_c perp = mg_PointVectorXform(p, q, mgUnitVector_c(1, 0, 0), mgUnitVector_c(-1, 0, 0), 0);
    mgXform_c aboutZ = mg_PointVectorXform(p, q, mgUnitVector_c(1, 0, 0), mgUnitVector_c(-1, 0, 0), 1);
    for (const mgXform_c* x : {&perp, &aboutZ}) {
        expectPoint(p * *x, q.x, q.y, q.z);
        expectVec(mgVector_c(1, 0, 0) * *x, -1, 0, 0);
    }
    // The half turn about y flips z; about z it flips y.
    expectVec(mgVector_c(0, 0, 1) * perp, 0, 0, -1);
    expectVec(mgVector_c(0, 1, 0) * perp, 0, 1, 0);
    expectVec(mgVector_c(0, 1, 0) * aboutZ, 0, -1, 0);
    expectVec(mgVector_c(0, 0, 1) * aboutZ, 0, 0, 1);

    // u1 = (0.6, -0.8, 0), u2 = -u1: a half turn about (-0.8, -0.6, 0).
    mgUnitVector_c u1(0.6, -0.8, 0);
    mgXform_c h = mg_PointVectorXform(mgPoint_c(), mgPoint_c(), u1, -u1, 0);
    expectVec(u1 * h, -0.6, 0.8, 0);
    expectVec(mgVector_c(-0.8, -0.6, 0) * h, -0.8, -0.6, 0); // the axis stays

    // The general case turns u1 onto u2 about their common normal.
    mgUnitVector_c a(1, 0, 0), b(0, 1, 1);
    mgXform_c g = mg_PointVectorXform(p, q, a, b, 0);
    expectVec(a * g, b.x(), b.y(), b.z());
    expectVec(mgVector_c(a * b) * g, a.y() * b.z() - a.z() * b.y(), a.z() * b.x() - a.x() * b.z(),
              a.x() * b.y() - a.y() * b.x());
    // Same direction: a pure translation.
    mgXform_c t = mg_PointVectorXform(p, q, a, a, 0);
    EXPECT_EQ(t.rotate(), 0);
    expectPoint(mgPoint_c() * t, q.x - p.x, q.y - p.y, q.z - p.z);
}
