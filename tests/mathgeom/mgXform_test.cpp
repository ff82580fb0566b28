// Transforms: mapping, copy rules, composition, inversion, equality, OpenGL exchange and the
// perspective records.
#include "mathgeom/mgXform.h"
#include "mathgeom/mgXformBuild.h"

#include "mathgeom/mgLine.h"
#include "mathgeom/mgPlane.h"

#include "mfc/CArchive.h"
#include "mfc/CFile.h"

#include <gtest/gtest.h>
#include "tests/support/pointChecks.h"

#include <cmath>
#include <vector>

namespace {

using zep::checks::expectPoint;
using zep::checks::expectVec;
using zep::checks::kPi;

// A transform read from an archive record, to reach states the builders never make
// (a flagged matrix with off elements, a tiny translation).
void fromRecord(mgXform_c& x, const double rows[9], const mgVector_c& t, double scale)
{
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        ar << static_cast<BYTE>(1);
        for (int i = 0; i < 9; ++i)
            ar << rows[i];
        ar << t.x() << t.y() << t.z() << scale << static_cast<BYTE>(0);
        ar.Close();
    }
    CMemFile in(out.data());
    CArchive ar(&in, CArchive::load);
    x.restore(ar); // restored in place: a copy would apply the copy rules
}

mgXform_c sample() // rotation 30 degrees about z, scale 2, translation (1, 2, 3)
{
    return mg_RotateXform(kPi / 6, mgVector_c(0, 0, 1)) * mg_ScaleXform(2) *
           mg_TranslateXform(mgVector_c(1, 2, 3));
}

} // namespace

TEST(mgXform, DefaultIsIdentity)
{
    mgXform_c x;
    EXPECT_EQ(x.isIdentity(), 1);
    EXPECT_EQ(x.rotate(), 0);
    EXPECT_EQ(x.scaling(), 1.0);
    EXPECT_EQ(x.translation().null(), 1);
    EXPECT_EQ(x.hasPerspective(), 0);
    EXPECT_EQ(x.getPerspectiveInfo(nullptr), 0);
    expectPoint(mgPoint_c(1, 2, 3) * x, 1, 2, 3, 0);
}

TEST(mgXform, PointMappingOrderAndScaleThreshold)
{
    mgXform_c x = sample();
    EXPECT_EQ(x.rotate(), 1);
    EXPECT_EQ(x.isIdentity(), 0);
    // (1, 0, 0) -> rotated (cos30, sin30, 0) -> scaled x2 -> moved by (1, 2, 3).
    expectPoint(mgPoint_c(1, 0, 0) * x, 1 + std::sqrt(3.0), 3, 3);
    // Directions get rotation and scale only; unit vectors rotation only.
    expectVec(mgVector_c(1, 0, 0) * x, std::sqrt(3.0), 1, 0);
    expectVec(mgUnitVector_c(1, 0, 0) * x, std::sqrt(3.0) / 2, 0.5, 0);
    mgPoint_c p(1, 0, 0);
    p *= x;
    expectPoint(p, 1 + std::sqrt(3.0), 3, 3);
    mgVector_c v(0, 0, 1);
    v *= x;
    expectVec(v, 0, 0, 2);
    mgUnitVector_c u(0, 1, 0);
    u *= x;
    expectVec(u, -0.5, std::sqrt(3.0) / 2, 0);

    // A scale within 1e-8 of 1 is ignored; beyond it, it is applied.
    mgPoint_c q(1e8, 0, 0);
    EXPECT_EQ((q * mg_ScaleXform(1 + 5e-9)).x, 1e8);
    EXPECT_NEAR((q * mg_ScaleXform(1 + 2e-8)).x, 1e8 + 2.0, 1e-6);
    EXPECT_EQ(mg_ScaleXform(1 + 5e-9).isIdentity(), 1);
}

TEST(mgXform, PerspectivePull)
{
    mgXform_c x;
    x.addPerspectiveInfo(mgPerspInfo_c(0, 0, -10, 10));
    EXPECT_EQ(x.hasPerspective(), 1);
    expectPoint(mgPoint_c(1, 1, 10) * x, 0.5, 0.5, 10);
    expectPoint(mgPoint_c(3, -4, 0) * x, 3, -4, 0);                // on the picture plane
    expectPoint(mgPoint_c(1, 1, -10 + 5e-9) * x, 1, 1, -10 + 5e-9, 0); // at the eye's depth
    // Vectors and unit vectors never see the perspective.
    expectVec(mgVector_c(1, 1, 10) * x, 1, 1, 10);

    mgPerspInfo_c got(7, 7, 7, 7);
    EXPECT_EQ(x.getPerspectiveInfo(&got), 1);
    mgPoint_c eye;
    got.getEyePoint(&eye);
    expectPoint(eye, 0, 0, -10, 0);
    EXPECT_EQ(got.getPlaneDistance(), 10.0);

    // Replacing the record, also with the transform's own record as the source.
    x.addPerspectiveInfo(mgPerspInfo_c(1, 2, 3, 4));
    mgPerspInfo_c again;
    x.getPerspectiveInfo(&again);
    x.addPerspectiveInfo(again);
    x.getPerspectiveInfo(&got);
    EXPECT_EQ(got.getPlaneDistance(), 4.0);
    x.deletePerspectiveInfo();
    EXPECT_EQ(x.hasPerspective(), 0);
    x.deletePerspectiveInfo(); // harmless twice
}

TEST(mgXform, PerspectiveRecords)
{
    mgPerspInfo_c p(1, 2, 3, 5);
    mgPoint_c f;
    p.getFocusPoint(&f);
    expectPoint(f, 1, 2, 8, 0);
    mgPoint_c newEye(0, 0, 1);
    p.setEyePoint(&newEye);
    p.getFocusPoint(&f);
    expectPoint(f, 0, 0, 6, 0);

    mgModelPerspInfo_c m(1, 1, 1, 2);
    const mgPerspInfo_c& asBase = m;
    asBase.getFocusPoint(&f); // virtual: the model form
    expectPoint(f, 1, 1, 3, 0);
    m.setModelViewDir(mgUnitVector_c(1, 0, 0));
    asBase.getFocusPoint(&f);
    expectPoint(f, 3, 1, 1, 0);
    mgModelPerspInfo_c copy(m);
    copy.getFocusPoint(&f);
    expectPoint(f, 3, 1, 1, 0);

    // Reading a transform's record into a model record keeps its class and view direction.
    mgXform_c x;
    x.addPerspectiveInfo(mgPerspInfo_c(0, 0, 0, 4));
    ASSERT_EQ(x.getPerspectiveInfo(&m), 1);
    asBase.getFocusPoint(&f);
    expectPoint(f, 4, 0, 0, 0);
    // Only eye and distance pass between records: the probe keeps its own view direction.
    x.addPerspectiveInfo(m);
    mgModelPerspInfo_c probe;
    probe.setModelViewDir(mgUnitVector_c(0, 1, 0));
    x.getPerspectiveInfo(&probe);
    probe.getFocusPoint(&f);
    expectPoint(f, 0, 4, 0, 0);
}

TEST(mgXform, CopyRules)
{
    const double nearIdentity[9] = {1, 1e-13, 0, -1e-13, 1, 0, 0, 0, 1};
    mgXform_c restored;
    fromRecord(restored, nearIdentity, mgVector_c(1e-9, 0, 0), 1.0);
    ASSERT_EQ(restored.affine().isIdentity(), 1);
    ASSERT_EQ(restored.affine().element(0, 1), 1e-13); // stored as read
    ASSERT_EQ(restored.translation().x(), 1e-9);

    mgXform_c copy(restored);
    EXPECT_EQ(copy.affine().element(0, 1), 0.0); // exact identity
    EXPECT_EQ(copy.translation().x(), 0.0);       // null translation zeroed
    mgXform_c assigned;
    assigned = restored;
    EXPECT_EQ(assigned.affine().element(1, 0), 0.0);
    EXPECT_EQ(assigned.translation().x(), 0.0);

    mgXform_c self = sample();
    self = self; // self-assignment keeps everything
    EXPECT_EQ(self.equals(sample()), 1);
}

TEST(mgXform, PerspectiveFollowsCompositionAndAssignment)
{
    mgXform_c a = mg_TranslateXform(mgVector_c(1, 0, 0));
    a.addPerspectiveInfo(mgPerspInfo_c(0, 0, -10, 10));
    mgXform_c b = mg_RotateXform(kPi / 2, mgVector_c(0, 0, 1));

    mgXform_c x = a;
    EXPECT_EQ(x.hasPerspective(), 1);
    x *= b;
    EXPECT_EQ(x.hasPerspective(), 1); // keeps its own when b has none
    mgXform_c composed(a * b);
    EXPECT_EQ(composed.hasPerspective(), 0); // a's record is not carried over
    mgXform_c fromB(b * a);
    EXPECT_EQ(fromB.hasPerspective(), 1);

    // Assigning a transform without a record keeps the target's record; with one, replaces it.
    mgXform_c target;
    target.addPerspectiveInfo(mgPerspInfo_c(5, 5, 5, 5));
    target = b;
    mgPerspInfo_c got;
    ASSERT_EQ(target.getPerspectiveInfo(&got), 1);
    EXPECT_EQ(got.getPlaneDistance(), 5.0);
    target = a;
    target.getPerspectiveInfo(&got);
    EXPECT_EQ(got.getPlaneDistance(), 10.0);
}

TEST(mgXform, CompositionAppliesLeftThenRight)
{
    mgXform_c a = mg_RotateXform(kPi / 2, mgVector_c(0, 0, 1)) * mg_TranslateXform(mgVector_c(1, 0, 0));
    mgXform_c b = mg_ScaleXform(3) * mg_TranslateXform(mgVector_c(0, 0, 5));
    const mgPoint_c samples[] = {{1, 2, 3}, {-4, 0.5, 2}, {0, 0, 0}};
    for (const mgPoint_c& p : samples) {
        mgPoint_c stepwise = (p * a) * b;
        mgPoint_c direct = p * (a * b);
        expectPoint(direct, stepwise.x, stepwise.y, stepwise.z);
    }
}

TEST(mgXform, InverseUndoesTheTransform)
{
    mgXform_c x = sample();
    mgXform_c round = x * x.inverse();
    const mgPoint_c samples[] = {{1, 2, 3}, {-7, 0.25, 100}, {0, 0, 0}};
    for (const mgPoint_c& p : samples) {
        mgPoint_c q = p * round;
        expectPoint(q, p.x, p.y, p.z, 1e-12);
        q = (p * x.inverse()) * x;
        expectPoint(q, p.x, p.y, p.z, 1e-12);
    }
    EXPECT_DOUBLE_EQ(x.inverse().scaling(), 0.5);
    EXPECT_EQ(mgXform_c().inverse().isIdentity(), 1);

    // The inverse never carries a perspective record.
    mgXform_c persp = x;
    persp.addPerspectiveInfo(mgPerspInfo_c(0, 0, -10, 10));
    EXPECT_EQ(persp.inverse().hasPerspective(), 0);
    // Reflections are their own inverses.
    mgXform_c refl = mg_ZReflectionXform();
    expectPoint(mgPoint_c(1, 2, 3) * refl.inverse(), 1, 2, -3);
}

TEST(mgXform, InverseOfZeroScaleStaysFinite)
{
    mgXform_c x = mg_ScaleXform(0) * mg_TranslateXform(mgVector_c(1, 2, 3));
    mgXform_c inv = x.inverse();
    EXPECT_TRUE(std::isfinite(inv.scaling()));
    mgPoint_c p = mgPoint_c(4, 5, 6) * inv;
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    expectPoint(p, 3, 3, 3); // translation still undone
}

TEST(mgXform, Equality)
{
    mgXform_c a = sample(), b = sample();
    EXPECT_EQ(a.equals(b), 1);
    EXPECT_EQ(a.equals(b * mg_TranslateXform(mgVector_c(2e-8, 0, 0))), 0);
    EXPECT_EQ(a.equals(b * mg_TranslateXform(mgVector_c(5e-9, 0, 0))), 1);
    EXPECT_EQ(a.equals(b * mg_ScaleXform(1.0001)), 0);
    EXPECT_EQ(a.equals(mgXform_c()), 0);

    a.addPerspectiveInfo(mgPerspInfo_c(1, 2, 3, 10));
    EXPECT_EQ(a.equals(b), 0); // only one has a record
    b.addPerspectiveInfo(mgPerspInfo_c(1, 2, 3, 99));
    EXPECT_EQ(a.equals(b), 1); // plane distance is not compared
    b.addPerspectiveInfo(mgPerspInfo_c(1, 2, 3 + 1e-12, 10));
    EXPECT_EQ(a.equals(b), 0); // eye points must be exactly equal
}

TEST(mgXform, OpenGLExchange)
{
    double gl[16];
    mgXform_c().getGLData(gl);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(gl[i], (i % 5 == 0) ? 1.0 : 0.0) << i;

    mgXform_c x = sample();
    x.getGLData(gl);
    EXPECT_NEAR(gl[0], 2 * std::cos(kPi / 6), 1e-15);
    EXPECT_NEAR(gl[1], 2 * std::sin(kPi / 6), 1e-15); // M[0][1] x s
    EXPECT_EQ(gl[3], 0.0);
    EXPECT_EQ(gl[12], 1.0);
    EXPECT_EQ(gl[14], 3.0);
    EXPECT_EQ(gl[15], 1.0);

    // Column-major rotation by +90 about z, read back, is the rotation by -90.
    const double plus90[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1};
    mgXform_c back = mgXform_c::createFromGLData(plus90);
    expectPoint(mgPoint_c(1, 0, 0) * back, 7, 7, 9);
    EXPECT_EQ(back.scaling(), 1.0);
    EXPECT_EQ(back.hasPerspective(), 0);
}

TEST(mgXform, PerspectiveInverseOntoPicturePlane)
{
    // Without perspective: the plain inverse, z untouched beforehand.
    mgXform_c x = sample();
    mgPoint_c p(5, 6, 7);
    mgPoint_c expected = p * x.inverse();
    mgPoint_c r = p.xformByPerspInverse(x);
    expectPoint(p, expected.x, expected.y, expected.z);
    expectPoint(r, expected.x, expected.y, expected.z);

    // With perspective: the point is first put on the picture plane z = eye.z + d.
    mgXform_c view = mg_TranslateXform(mgVector_c(0, 0, 1));
    view.addPerspectiveInfo(mgPerspInfo_c(0, 0, -10, 10));
    mgPoint_c q(0.5, 0.5, 123);
    q.xformByPerspInverse(view);
    expectPoint(q, 0.5, 0.5, -1);
}

TEST(mgXform, PerspectiveInverseOntoPlaneAndLine)
{
    // A view placed by a rotation and a translation, then seen in perspective: undoing the
    // view onto a plane or a line through the model point recovers the model point.
    mgXform_c view = mg_RotateXform(0.3, mgVector_c(0, 0, 1)) * mg_TranslateXform(mgVector_c(1, 2, 5));
    view.addPerspectiveInfo(mgPerspInfo_c(0, 0, -10, 10));
    const mgPoint_c model(2, 3, 4);
    const mgPoint_c picture = model * view;

    mgPoint_c onPlane = picture;
    mgPoint_c r = onPlane.xformByPerspInversePlane(view, mgPlane_c(mgPoint_c(0, 0, 4), mgUnitVector_c(0, 0, 1)));
    expectPoint(onPlane, 2, 3, 4, 1e-12);
    expectPoint(r, 2, 3, 4, 1e-12);

    mgPoint_c onLine = picture;
    onLine.xformByPerspInverseLine(view, mgLine_c(mgPoint_c(-7, 3, 4), mgUnitVector_c(1, 0, 0)));
    expectPoint(onLine, 2, 3, 4, 1e-12);

    // Without a hit the point stays on the picture plane, carried back into model space.
    mgXform_c plain;
    plain.addPerspectiveInfo(mgPerspInfo_c(0, 0, -10, 10));
    mgPoint_c parallel(0, 1, 77);
    parallel.xformByPerspInversePlane(plain, mgPlane_c(mgPoint_c(5, 0, 0), mgUnitVector_c(1, 0, 0)));
    expectPoint(parallel, 0, 1, 0, 0);
    mgPoint_c skew(1, 1, 77);
    skew.xformByPerspInverseLine(plain, mgLine_c(mgPoint_c(0, 5, 0), mgUnitVector_c(0, 0, 1)));
    expectPoint(skew, 1, 1, 0, 0);
    // A plane through the eye itself: the eye point.
    mgPoint_c atEye(1, 1, 77);
    atEye.xformByPerspInversePlane(plain, mgPlane_c(mgPoint_c(0, 0, -10), mgUnitVector_c(1, 0, 0)));
    expectPoint(atEye, 0, 0, -10, 0);
}
