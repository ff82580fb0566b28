/*
 * Checks surface wrappers against solids of known size: the plane on top of a holed block and the
 * side of a cylinder. SetUp builds both bodies anew and stores the tags of the two faces, and
 * top() and tube() go from a face tag to a wrapper of its surface at each call. Expected values
 * come from the dimensions or from a second evaluation at the same parameters. Refusals are
 * provoked by wrapping the tag of a body, a face or nothing as a surface, with outputs preset so
 * that an unwanted write shows.
 */
#include "geometry/gcSurface.h"
#include "geometry/gcPoint.h"
#include "tests/geometry/geomTestSupport.h"
#include "kernel/gcKeeper.h"
#include "kernel/gcNumberList.h"
#include "mathgeom/mgXformBuild.h"
#include <algorithm>
#include <cmath>

using namespace zep::fixtures;
using geomtest::kPi;
using geomtest::near;

namespace {

// Sheet-free fixtures: the block with a hole (40 x 30 x 10, hole radius 5 along z) and a
// cylinder of radius 5 standing on the origin.
class SurfaceTest : public KernelSessionTest {
protected:
    // The base call comes first because the bodies need its session. A fatal failure in SetUp
    // keeps the test body from running, so the tests use the tags unchecked.
    void SetUp() override {
        KernelSessionTest::SetUp();
        holed = blockWithHole();
        cyl = cylinder(5.0, 20.0);
        ASSERT_NE(holed, 0);
        ASSERT_NE(cyl, 0);
        // Axis 2 is z; the block is 10 thick and its top lies at z = 5.
        topFace = flatFaceAt(holed, 2, 5.0);
        ASSERT_NE(topFace, 0);
        for (int f : facesOf(cyl))
            if (kindOf(zep::fixtures::surfaceOf(f)) == 4002) cylFace = f;
        ASSERT_NE(cylFace, 0);
    }
    static int kindOf(int surf) {
        PK_CLASS_t k = 0;
        gc_kernelCall([&] { return PK_ENTITY_ask_class(surf, &k); });
        return k;
    }
    gcSurface_w* top() { return as<gcSurface_w>(zep::fixtures::surfaceOf(topFace)); }
    gcSurface_w* tube() { return as<gcSurface_w>(zep::fixtures::surfaceOf(cylFace)); }

    int holed = 0, cyl = 0, topFace = 0, cylFace = 0;
};

TEST_F(SurfaceTest, KindsOfRealSurfacesAndOfThingsThatAreNotSurfaces) {
    EXPECT_EQ(top()->identity(), 4001);
    EXPECT_EQ(tube()->identity(), 4002);
    const int curve = geomtest::curveOf(edgesOf(cyl)[0]);
    // The cast gives a callable wrapper for all of these tags, so the class check rests with
    // identity(), which answers -1.
    for (int tag : {curve, holed, topFace, 0, 999999})
        EXPECT_EQ(as<gcSurface_w>(tag)->identity(), -1) << tag;
    EXPECT_EQ(gcSurface_w::planeType(), 4001);
    EXPECT_EQ(gcSurface_w::revolvedType(), 4010);
    EXPECT_EQ(gcSurface_w::foreignType(), 4011);
    EXPECT_EQ(gcSurface_w::unknownType(), -1);
}

// On the cylinder: points at radius 5, the normal radial, the first partials Su along the
// circle and Sv along the axis; the derivative array holds exactly the vectors after the point.
TEST_F(SurfaceTest, EvaluationPointDerivativesAndNormal) {
    const double u = 0.8, v = 3.0;
    mgPoint_c p;
    // Room for the largest case below, orders 2 and 2: (2 + 1) * (2 + 1) - 1 = 8 vectors after the
    // point, 24 doubles, plus three spare ones that would show an overrun.
    double d[3 * 8 + 3];
    for (double& x : d) x = 12345.0;
    mgVector_c n;
    ASSERT_EQ(tube()->evaluate(u, v, 1, 1, 1, &p, d, &n), 1);
    EXPECT_NEAR(std::hypot(p.x, p.y), 5.0, 1e-9);
    const mgVector_c su(d), sv(d + 3), radial(p.x, p.y, 0.0);
    EXPECT_NEAR(su.len(), 5.0, 1e-9);
    // % is the dot product and * between vectors the cross product. Su is tangent to the circle,
    // so it is perpendicular to the radius.
    EXPECT_NEAR(su % radial, 0.0, 1e-9);
    EXPECT_NEAR(std::fabs(sv.z()), sv.len(), 1e-12);
    EXPECT_NEAR(std::fabs(mg_Normalise(n) % mg_Normalise(radial)), 1.0, 1e-12);
    EXPECT_TRUE(near(mg_Normalise(n), mg_Normalise(su * sv), 1e-12));
    // Orders 1 and 1 give at most three vectors, nine doubles, so d[9] keeps its marker.
    EXPECT_EQ(d[9], 12345.0);

    ASSERT_EQ(tube()->evaluate(u, v, 2, 2, 0, nullptr, d, nullptr), 1);
    EXPECT_NE(d[23], 12345.0);
    EXPECT_EQ(d[24], 12345.0);
    // The order in d runs through u first, so with order 2 the second vector is Suu; with order 1
    // it was Sv. On a circle the second derivative by angle is minus the radius vector.
    EXPECT_TRUE(near(mgVector_c(d + 3 * 1), -1.0 * radial, 1e-9));  // Suu

    mgPoint_c q(1, 2, 3);
    // Order 3, order -1 and a body tag are each refused with 0, and q keeps its value.
    EXPECT_EQ(tube()->evaluate(u, v, 3, 2, 0, &q, d, nullptr), 0);
    EXPECT_EQ(tube()->evaluate(u, v, -1, 0, 0, &q, d, nullptr), 0);
    EXPECT_EQ(as<gcSurface_w>(holed)->evaluate(u, v, 0, 0, 0, &q, nullptr, nullptr), 0);
    EXPECT_TRUE(near(q, mgPoint_c(1, 2, 3)));

    mgPoint_c p2, p3;
    mgVector_c n2;
    ASSERT_EQ(tube()->evaluateNormal(u, v, &p2, &n2), 1);
    ASSERT_EQ(tube()->evaluatePoint(u, v, &p3), 1);
    EXPECT_TRUE(near(p2, p));
    EXPECT_TRUE(near(p3, p));
    EXPECT_TRUE(near(n2, n));
}

TEST_F(SurfaceTest, PointsInvertToTheirParameters) {
    for (gcSurface_w* s : {top(), tube()}) {
        // All three lie within 0 to 2 pi, so the cylinder must return the same angle and not one a
        // turn away: 5.9, not about -0.383.
        for (double u : {0.3, 2.0, 5.9}) {
            mgPoint_c p;
            ASSERT_EQ(s->evaluatePoint(u, 1.5, &p), 1);
            gcSurfaceParam_c uv(-1, -1);
            ASSERT_EQ(s->reverseEvaluate(p, &uv), 1);
            EXPECT_NEAR(uv.u(), u, 1e-9);
            EXPECT_NEAR(uv.v(), 1.5, 1e-9);
        }
    }
    gcSurfaceParam_c uv(7, 8);
    EXPECT_EQ(as<gcSurface_w>(topFace)->reverseEvaluate(mgPoint_c(), &uv), 0);
    EXPECT_EQ(uv.u(), 7.0);
    EXPECT_EQ(uv.v(), 8.0);
}

TEST_F(SurfaceTest, PeriodicityAndParametrisation) {
    int pu = -1, pv = -1;
    EXPECT_EQ(tube()->isPeriodic(&pu, &pv), 1);
    EXPECT_EQ(pu, 1);
    EXPECT_EQ(pv, 0);
    EXPECT_EQ(top()->isPeriodic(&pu, &pv), 0);
    EXPECT_EQ(pu, 0);
    EXPECT_EQ(pv, 0);
    EXPECT_EQ(tube()->isPeriodic(nullptr, nullptr), 1);

    double ur[2], vr[2];
    int uf[2] = {}, vf[2] = {}, nu = -1, nv = -1;
    gcIntList_c ul, vl;
    ASSERT_EQ(tube()->parameterization(ur, vr, uf, vf, &ul, &nu, &vl, &nv), 1);
    EXPECT_NEAR(ur[1] - ur[0], 2.0 * kPi, 1e-12);
    EXPECT_EQ(uf[0], 13701);
    EXPECT_NE(vf[0], 13701);
    EXPECT_EQ(ul.count(), nu);
    EXPECT_EQ(vl.count(), nv);
    EXPECT_GT(nu, 0);
    EXPECT_EQ(tube()->parameterization(ur, vr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 1);
    double keep[2] = {4, 4};
    EXPECT_EQ(as<gcSurface_w>(cyl)->parameterization(keep, vr, uf, vf, &ul, &nu, &vl, &nv), 0);
    EXPECT_EQ(keep[0], 4.0);

    // Corners in the order (ulo, vlo), (ulo, vhi), (uhi, vlo), (uhi, vhi); nothing on failure.
    mgPoint_c c[4];
    tube()->getCornerPoints(&c[0], &c[1], &c[2], &c[3]);
    // ur and vr must still hold the cylinder's ranges here. The refused call above was also given
    // vr, so these expectations depend on it leaving vr alone.
    mgPoint_c expect[4];
    tube()->evaluatePoint(ur[0], vr[0], &expect[0]);
    tube()->evaluatePoint(ur[0], vr[1], &expect[1]);
    tube()->evaluatePoint(ur[1], vr[0], &expect[2]);
    tube()->evaluatePoint(ur[1], vr[1], &expect[3]);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(near(c[i], expect[i], 0.0)) << i;
    mgPoint_c untouched(1, 1, 1);
    as<gcSurface_w>(cyl)->getCornerPoints(&untouched, nullptr, nullptr, nullptr);
    EXPECT_TRUE(near(untouched, mgPoint_c(1, 1, 1)));
}

// Above the hole the closest point of the top face lies on the hole's rim, not on the plane
// below the point; the normal is the plane's own.
TEST_F(SurfaceTest, ClosestPointOnAFaceWithAHoleAndOnItsSurface) {
    // One unit off the hole's axis, so the nearest rim point is unique: (5, 0, 5). On the axis the
    // whole rim would be equally near.
    const mgPoint_c above(1.0, 0.0, 8.0);
    mgPoint_c foot;
    mgUnitVector_c normal;
    gcSurfaceParam_c uv(-9, -9);
    top()->pointPerp(above, &foot, &normal, as<gcFace_w>(topFace), &uv);
    EXPECT_NEAR(foot.z, 5.0, 1e-9);
    EXPECT_NEAR(std::hypot(foot.x, foot.y), 5.0, 1e-7);
    EXPECT_NEAR(foot.x, 5.0, 1e-7);
    EXPECT_NEAR(std::fabs(normal.z()), 1.0, 1e-12);
    mgPoint_c atUv;
    top()->evaluatePoint(uv.u(), uv.v(), &atUv);
    EXPECT_TRUE(near(atUv, foot, 1e-7));

    // Without a face the plane is unbounded, and the foot is straight below at (1, 0, 5), inside
    // the hole.
    top()->pointPerp(above, &foot, nullptr, nullptr, nullptr);
    EXPECT_TRUE(near(foot, mgPoint_c(1.0, 0.0, 5.0), 1e-9));

    // A failed query: the foot is the point itself, the rest untouched.
    gcSurfaceParam_c keep(3, 4);
    mgUnitVector_c keepNormal(0, 1, 0);
    as<gcSurface_w>(999999)->pointPerp(above, &foot, &keepNormal, nullptr, &keep);
    EXPECT_TRUE(near(foot, above, 0.0));
    EXPECT_EQ(keep.u(), 3.0);
    EXPECT_TRUE(near(keepNormal, mgVector_c(0, 1, 0), 0.0));
    top()->pointPerp(above, nullptr, nullptr, nullptr, nullptr);
}

TEST_F(SurfaceTest, CopyTransformAndDestroy) {
    gcSurface_w* copy = top()->copy();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, top());
    EXPECT_EQ(copy->identity(), 4001);
    // The copy carries no face, which is what lets the transforms below move it.
    EXPECT_EQ(copy->getOneFace(), nullptr);
    gcEntityArray_c none;
    EXPECT_EQ(copy->getFaces(&none), 0);

    mgPoint_c p, q;
    copy->evaluatePoint(0.5, 0.5, &p);
    *copy *= mg_TranslateXform(mgVector_c(0, 0, 3));
    copy->evaluatePoint(0.5, 0.5, &q);
    EXPECT_TRUE(near(q, p + mgVector_c(0, 0, 3)));
    *copy *= mg_ScaleXform(0.0);
    // A scale of 0 would collapse the plane, so it is refused and this point equals q exactly.
    copy->evaluatePoint(0.5, 0.5, &p);
    EXPECT_TRUE(near(p, q, 0.0));

    // The surface of a face changes only with its body.
    *top() *= mg_TranslateXform(mgVector_c(0, 0, 3));
    top()->evaluatePoint(0.5, 0.5, &p);
    EXPECT_NEAR(p.z, 5.0, 1e-12);

    const int tag = copy->tag();
    copy->destroy();
    EXPECT_FALSE(alive(tag));
    as<gcSurface_w>(0)->destroy();
    EXPECT_EQ(as<gcSurface_w>(0)->copy(), nullptr);
}

TEST_F(SurfaceTest, FacesOnASurface) {
    gcEntityArray_c faces;
    ASSERT_EQ(top()->getFaces(&faces), 1);
    EXPECT_EQ(gc_tagOf(faces.items[0]), topFace);
    EXPECT_EQ(gc_tagOf(top()->getOneFace()), topFace);
    EXPECT_EQ(tube()->getFaces(nullptr), 1);
    EXPECT_EQ(as<gcSurface_w>(holed)->getOneFace(), nullptr);
}

// Standard forms: the plane's sense-corrected normal, the axis of a cylinder, curvatures.
TEST_F(SurfaceTest, StandardFormsAxesAndCurvature) {
    gcPlane_w* plane = as<gcPlane_w>(top()->tag());
    EXPECT_NEAR(plane->rootPoint().z, 5.0, 1e-12);
    const mgUnitVector_c n = plane->normal();
    EXPECT_NEAR(std::fabs(n.z()), 1.0, 1e-12);
    mgVector_c evaluated;
    top()->evaluateNormal(0, 0, nullptr, &evaluated);
    EXPECT_GT(n % evaluated, 0.0);
    EXPECT_EQ(top()->oppositeSense(), 0);
    mgPoint_c root;
    mgUnitVector_c dir;
    // A plane returns 0 yet still writes its root point and normal, so 0 does not mean that the
    // outputs are untouched.
    EXPECT_EQ(top()->getAxis(&root, &dir), 0);
    EXPECT_NEAR(root.z, 5.0, 1e-12);
    EXPECT_NEAR(std::fabs(dir.z()), 1.0, 1e-12);

    mgPoint_c origin(9, 9, 9);
    mgUnitVector_c axis;
    ASSERT_EQ(tube()->getAxis(&origin, &axis), 1);
    EXPECT_NEAR(origin.x, 0.0, 1e-12);
    EXPECT_NEAR(origin.y, 0.0, 1e-12);
    EXPECT_NEAR(std::fabs(axis.z()), 1.0, 1e-12);
    gcCylinder_w* cylinderSurf = as<gcCylinder_w>(tube()->tag());
    EXPECT_NEAR(cylinderSurf->radius(), 5.0, 1e-12);
    double r = 0;
    mgPoint_c o;
    mgUnitVector_c a;
    cylinderSurf->outputCylinder(&o, &a, r);
    EXPECT_NEAR(r, 5.0, 1e-12);
    EXPECT_TRUE(near(a, cylinderSurf->axis()));
    EXPECT_EQ(as<gcSurface_w>(holed)->getAxis(&origin, &axis), 0);

    double uv[2] = {1.0, 2.0}, k[2] = {};
    ASSERT_EQ(tube()->evaluateCurvature(uv, k), 1);
    // Curvature is 0 along the axis and 1 / 5 = 0.2 around it. Taking the smaller and larger size
    // keeps the check free of order and sign.
    EXPECT_NEAR(std::min(std::fabs(k[0]), std::fabs(k[1])), 0.0, 1e-9);
    EXPECT_NEAR(std::max(std::fabs(k[0]), std::fabs(k[1])), 0.2, 1e-9);
    EXPECT_EQ(as<gcSurface_w>(holed)->evaluateCurvature(uv, k), 0);

    // The geometric enquiry at a point: the foot on the cylinder first, then the unit normal.
    double at[3] = {10.0, 0.0, 4.0}, out[11] = {};
    // From (10, 0, 4) the foot is (5, 0, 4) in out[0] to out[2]; the normal starts at out[3], here
    // plus or minus 1 along x.
    ASSERT_EQ(tube()->evaluateAtPoint(at, out), 1);
    EXPECT_TRUE(near(mgPoint_c(out), mgPoint_c(5.0, 0.0, 4.0), 1e-9));
    EXPECT_NEAR(std::fabs(out[3]), 1.0, 1e-9);
    EXPECT_EQ(as<gcSurface_w>(holed)->evaluateAtPoint(at, out), 0);
}

TEST_F(SurfaceTest, KernelPointsAtPositions) {
    gcPoint_w* p = gcPoint_w::make(mgPoint_c(1, 2, 3));
    ASSERT_NE(p, nullptr);
    // Reads the position straight from the kernel, so the check does not lean on the wrapper.
    PK_POINT_sf_t sf = {};
    ASSERT_EQ(gc_kernelCall([&] { return PK_POINT_ask(p->tag(), &sf); }), 0);
    EXPECT_TRUE(near(mgPoint_c(sf.position), mgPoint_c(1, 2, 3), 0.0));
    p->destroy();
    EXPECT_FALSE(alive(p->tag()));
}

} // namespace
