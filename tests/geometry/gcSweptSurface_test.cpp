/*
 * Makes cylinder, sphere, cone, torus, extruded, revolved and offset surfaces and reads their
 * defining data back. The cone and torus come from blends on the edges of a cylinder body and are
 * picked off its faces; the rest are made directly. Where a call returns a general surface, it is
 * rewrapped by tag as its specific type before its data is read. Evaluated points are checked
 * against the geometry of the shape. For bad input, the count of live entities taken before and
 * after must agree.
 */
#include "geometry/gcSurface.h"
#include "geometry/gcCircle.h"
#include "geometry/gcLine.h"
#include "tests/geometry/geomTestSupport.h"
#include "kernel/gcNumberList.h"
#include "edsps/tokens.h"
#include <cmath>

using namespace zep::fixtures;
using geomtest::kPi;
using geomtest::near;

namespace {

// Keeps no bodies of its own; each test makes what it needs. Blending changes the faces of a body,
// so surfaces are looked up with surfaceOfKind after the blends.
class SweptSurfaceTest : public KernelSessionTest {
protected:
    // Attaches a blend of the kind to the circular edge of the cylinder at height z and makes it;
    // 1 on success.
    static int blendCircleAt(int body, double z, int kind, double size) {
        // An edge lies flat at height z when the bottom and top of its box both do; an edge that
        // rises along the cylinder fails one side. The value 0 stays if nothing matches.
        int edge = 0;
        for (int e : edgesOf(body)) {
            const Box b = boxOf(e);
            if (std::fabs(b.lo[2] - z) < 1e-6 && std::fabs(b.hi[2] - z) < 1e-6) edge = e;
        }
        if (edge == 0) return 0;
        int ifail = 0;
        gc_kernelCall([&] {
            int list = 0, f = 0, type = edsps::LIST_TYPE_TAG, pos = 0, n = 1, nopts = 0, out = 0, count = 0;
            CRLIST(&type, &list, &f);
            PTTGLI(&list, &pos, &n, &edge, &f);
            // size is passed twice, so both sides of the edge get the same amount: a chamfer of 1
            // on the top edge runs from (5, 0, 19) to (4, 0, 20).
            BLECRB(&list, &kind, &size, &size, &nopts, nullptr, nullptr, &out, &count, &ifail);
            // Deleted before ifail is looked at, so a refused blend leaves no list behind.
            // Returning early keeps the code in ifail, which the outer function turns into 0.
            DELENT(&list, &f);
            if (ifail != 0) return;
            int nfaces = 0, faces = 0, lists = 0, ints = 0, fault = 0, e1 = 0, e2 = 0;
            BLEFIX(&body, &nfaces, &faces, &lists, &ints, &fault, &e1, &e2, &ifail);
            // BLEFIX can succeed as a call and still report a fault, so the fault is carried over
            // into ifail.
            if (ifail == 0 && fault != 0) ifail = fault;
        });
        return ifail == 0 ? 1 : 0;
    }
    static gcSurface_w* surfaceOfKind(int body, int kind) {
        for (int f : facesOf(body)) {
            gcSurface_w* s = as<gcSurface_w>(zep::fixtures::surfaceOf(f));
            if (s->identity() == kind) return s;
        }
        return nullptr;
    }
};

// A chamfer of 1 on the top edge of a cylinder of radius 5 and height 20 lies on a cone of
// half angle 45 degrees through (5, 0, 19) and (4, 0, 20); a fillet of 1 on its bottom edge on
// a torus about (0, 0, 1) with radii 4 and 1.
TEST_F(SweptSurfaceTest, ConeAndTorusOfBlendsReadBackTheirData) {
    const int body = cylinder(5.0, 20.0);
    ASSERT_EQ(blendCircleAt(body, 20.0, edsps::BLEND_KIND_CHAMFER, 1.0), 1);
    // The chamfer leaves edges at z = 19 and 20 and does not touch the one at z = 0, so the search
    // by height still finds the bottom edge.
    ASSERT_EQ(blendCircleAt(body, 0.0, edsps::BLEND_KIND_FILLET, 1.0), 1);

    gcSurface_w* coneSurface = surfaceOfKind(body, gcSurface_w::coneType());
    ASSERT_NE(coneSurface, nullptr);
    gcCone_w* cone = gc_wrap<gcCone_w>(coneSurface->tag());
    const mgPoint_c o = cone->origin();
    const mgUnitVector_c a = cone->axis();
    EXPECT_NEAR(std::fabs(a.z()), 1.0, 1e-9);
    EXPECT_NEAR(std::hypot(o.x, o.y), 0.0, 1e-9);
    const double half = cone->halfAngle();
    EXPECT_NEAR(std::fabs(half), kPi / 4, 1e-9);
    // The radius of a cone at height h along its axis is radius + h * tan(half). With the origin
    // at (0, 0, 19), axis +z, radius 5 and half angle -45 degrees, the second point gives 5 + 1 *
    // (-1) = 4, its x. Another origin on the axis or the opposite sense gives the same result, so
    // neither is fixed here.
    for (const mgPoint_c& p : {mgPoint_c(5, 0, 19), mgPoint_c(4, 0, 20)})
        EXPECT_NEAR(cone->radius() + ((p - o) % a) * std::tan(half), p.x, 1e-6) << p.z;

    gcSurface_w* torusSurface = surfaceOfKind(body, gcSurface_w::torusType());
    ASSERT_NE(torusSurface, nullptr);
    gcTorus_w* torus = gc_wrap<gcTorus_w>(torusSurface->tag());
    EXPECT_TRUE(near(torus->center(), mgPoint_c(0, 0, 1), 1e-6));
    EXPECT_NEAR(std::fabs(torus->axis().z()), 1.0, 1e-9);
    EXPECT_NEAR(torus->majorRadius(), 4.0, 1e-6);
    EXPECT_NEAR(torus->minorRadius(), 1.0, 1e-6);
}

TEST_F(SweptSurfaceTest, CylinderAndSphereReadBackTheirData) {
    gcCylinder_w* c = gcCylinder_w::make(mgPoint_c(1, 2, 3), mgUnitVector_c(0, 1, 1), 2.5);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->identity(), gcSurface_w::cylinderType());
    mgPoint_c o;
    mgUnitVector_c a;
    double r = 0.0;
    c->outputCylinder(&o, &a, r);
    EXPECT_TRUE(near(o, c->origin()));
    EXPECT_TRUE(near(a, c->axis()));
    EXPECT_EQ(r, c->radius());
    EXPECT_TRUE(near(o, mgPoint_c(1, 2, 3)));
    EXPECT_TRUE(near(a, mgUnitVector_c(0, 1, 1)));
    EXPECT_DOUBLE_EQ(r, 2.5);
    mgPoint_c p;
    ASSERT_EQ(c->evaluatePoint(0.7, 4.0, &p), 1);
    // Taking away the part along the axis leaves the perpendicular distance, which is the radius
    // whatever u and v are.
    const mgVector_c off = p - o;
    EXPECT_NEAR((off - (off % a) * a).len(), 2.5, 1e-9);

    mgPoint_c centre(-1, 0, 4);
    gcSurface_w* s = gc_createSphereSurface(&centre, 3.0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->identity(), gcSurface_w::sphereType());
    gcSphere_w* sphere = gc_wrap<gcSphere_w>(s->tag());
    EXPECT_TRUE(near(sphere->center(), centre));
    EXPECT_DOUBLE_EQ(sphere->radius(), 3.0);
}

TEST_F(SweptSurfaceTest, BadAnalyticDataMakesNothing) {
    const int before = edsps_live_entity_count();
    EXPECT_EQ(gcCylinder_w::make(mgPoint_c(0, 0, 0), mgUnitVector_c(0, 0, 1), 0.0), nullptr);
    EXPECT_EQ(gcCylinder_w::make(mgPoint_c(0, 0, 0), mgUnitVector_c(0, 0, 1), -1.0), nullptr);
    EXPECT_EQ(gcCylinder_w::make(mgPoint_c(0, 0, 0), mgUnitVector_c(0, 0, 0), 1.0), nullptr);
    mgPoint_c centre(0, 0, 0);
    // NaN makes ordered comparisons false, so a test such as radius <= 0 would not catch it.
    EXPECT_EQ(gc_createSphereSurface(&centre, std::nan("")), nullptr);
    EXPECT_EQ(gc_createSphereSurface(nullptr, 1.0), nullptr);
    EXPECT_EQ(edsps_live_entity_count(), before);
}

// The wave extruded along z: the profile read back is the wave, the surface runs straight
// along z, and it is cylinder-like along z (either sense), as is its offset.
TEST_F(SweptSurfaceTest, ExtrudedSurfaceAndItsOffset) {
    gcSpline_w* wave = geomtest::wave();
    ASSERT_NE(wave, nullptr);
    mgUnitVector_c z(0, 0, 1);
    gcExtruSurface_w* ex = gcExtruSurface_w::make(wave, z);
    ASSERT_NE(ex, nullptr);
    EXPECT_EQ(ex->identity(), gcSurface_w::extruType());
    gcCurve_w* profile = nullptr;
    mgUnitVector_c dir;
    int flag = -1;
    ex->getData(&profile, &dir, &flag);
    ASSERT_NE(profile, nullptr);
    EXPECT_NE(profile->tag(), wave->tag()); // the surface keeps its own copy
    EXPECT_TRUE(near(dir, z));
    EXPECT_EQ(flag, 0);
    mgUnitVector_c alone;
    ex->getExtruDirection(&alone);
    EXPECT_TRUE(near(alone, z));

    mgPoint_c p0, p1;
    ASSERT_EQ(ex->evaluatePoint(0.3, 0.0, &p0), 1);
    ASSERT_EQ(ex->evaluatePoint(0.3, 2.5, &p1), 1);
    // Same u, with v going from 0 to 2.5: v measures length along the direction, so the points
    // differ by 2.5 in z.
    EXPECT_TRUE(near(p1 - p0, mgVector_c(0, 0, 2.5)));

    mgUnitVector_c found;
    int kind = -1;
    EXPECT_EQ(ex->getCylindricalDir(&found, 0, &kind), 1);
    EXPECT_TRUE(near(found, z));
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(ex->isCylindricalInDir(mgUnitVector_c(0, 0, -1), 0, nullptr), 1);
    EXPECT_EQ(ex->isCylindricalInDir(mgUnitVector_c(1, 0, 0), 0, nullptr), 0);

    gcSurface_w* off = ex->createOffsetSurface(0.5);
    ASSERT_NE(off, nullptr);
    ASSERT_EQ(off->identity(), gcSurface_w::offsetType());
    gcSurface_w* base = nullptr;
    double distance = 0.0;
    flag = -1;
    gc_wrap<gcOffsetSurface_w>(off->tag())->getData(&base, &distance, &flag);
    ASSERT_NE(base, nullptr);
    // The offset stays a layer over the extrusion: its base is still an extruded surface, with the
    // distance held apart.
    EXPECT_EQ(base->identity(), gcSurface_w::extruType());
    EXPECT_DOUBLE_EQ(distance, 0.5);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(off->isCylindricalInDir(mgUnitVector_c(0, 0, -1), 0, nullptr), 1);
    EXPECT_EQ(off->getCylindricalDir(&found, 0, nullptr), 1);
    EXPECT_TRUE(near(found, z));
}

TEST_F(SweptSurfaceTest, WrongClassesAndStraightProfilesGiveNothing) {
    // The line runs along z, the same direction it is extruded in below, so the sweep would have
    // no area.
    gcLine_w* line = gcLine_w::make(mgPoint_c(0, 0, 0), mgUnitVector_c(0, 0, 1));
    ASSERT_NE(line, nullptr);
    gcCylinder_w* cyl = gcCylinder_w::make(mgPoint_c(0, 0, 0), mgUnitVector_c(0, 0, 1), 1.0);
    ASSERT_NE(cyl, nullptr);
    const int before = edsps_live_entity_count();
    mgUnitVector_c z(0, 0, 1), zero(0, 0, 0);
    EXPECT_EQ(gcExtruSurface_w::make(line, z), nullptr);
    EXPECT_EQ(gcExtruSurface_w::make(nullptr, z), nullptr);
    EXPECT_EQ(gcExtruSurface_w::make(line, zero), nullptr);
    mgPoint_c origin(0, 0, 0);
    EXPECT_EQ(gcRevSurface_w::make(line, origin, zero, nullptr), nullptr);
    double reversed[2] = {1.0, 0.5};
    mgUnitVector_c x(1, 0, 0);
    EXPECT_EQ(gcRevSurface_w::make(line, origin, x, reversed), nullptr);

    // Readers of the wrong class leave their outputs alone.
    gcCurve_w* profile = nullptr;
    mgUnitVector_c dir(1, 0, 0);
    // Wrapping does not check the class, so getData has to see that the tag is a cylinder and
    // leave the presets as they are.
    gc_wrap<gcExtruSurface_w>(cyl->tag())->getData(&profile, &dir, nullptr);
    EXPECT_EQ(profile, nullptr);
    EXPECT_TRUE(near(dir, mgVector_c(1, 0, 0)));
    double distance = 7.0;
    gc_wrap<gcOffsetSurface_w>(cyl->tag())->getData(nullptr, &distance, nullptr);
    EXPECT_EQ(distance, 7.0);
    int count = 5;
    gc_wrap<gcRevSurface_w>(cyl->tag())->getData(nullptr, nullptr, nullptr, &count, nullptr, nullptr);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(cyl->isCylindricalInDir(z, 0, nullptr), 1);
    EXPECT_EQ(edsps_live_entity_count(), before);
}

// A unit circle about (3, 0, 0) in the xz plane turned about the z axis: every point lies on
// the torus it sweeps; a full turn reads back no range, a quarter turn its two angles.
TEST_F(SweptSurfaceTest, RevolvedSurfaceFullAndRanged) {
    // The circle spans x from 2 to 4 and so keeps clear of the z axis.
    gcCircle_w* circle = gcCircle_w::make(mgPoint_c(3, 0, 0), mgUnitVector_c(0, 1, 0), 1.0, nullptr);
    ASSERT_NE(circle, nullptr);
    mgPoint_c origin(0, 0, 0);
    mgUnitVector_c z(0, 0, 1);
    gcRevSurface_w* full = gcRevSurface_w::make(circle, origin, z, nullptr);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->identity(), gcSurface_w::revolvedType());
    for (double u : {0.0, 1.0, 4.0})
        for (double v : {0.0, 2.0, 5.5}) {
            mgPoint_c p;
            ASSERT_EQ(full->evaluatePoint(u, v, &p), 1);
            // hypot gives the distance from the z axis, and taking off 3 measures it from the
            // tube's centre circle. At (4, 0, 0) the sum below is 1 * 1 + 0 = 1, the squared tube
            // radius.
            const double ring = std::hypot(p.x, p.y) - 3.0;
            EXPECT_NEAR(ring * ring + p.z * p.z, 1.0, 1e-9) << u << " " << v;
        }
    gcCurve_w* profile = nullptr;
    mgPoint_c axisPoint(9, 9, 9);
    mgUnitVector_c axis;
    int count = -1, flag = -1;
    double range[2] = {-7.0, -7.0};
    full->getData(&profile, &axisPoint, &axis, &count, range, &flag);
    ASSERT_NE(profile, nullptr);
    EXPECT_TRUE(near(axisPoint, origin));
    EXPECT_TRUE(near(axis, z));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(range[0], -7.0); // untouched without a range
    EXPECT_EQ(range[1], -7.0);
    EXPECT_EQ(flag, 1);        // the circle is periodic

    double quarter[2] = {0.0, kPi / 2};
    gcRevSurface_w* part = gcRevSurface_w::make(circle, origin, z, quarter);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->identity(), gcSurface_w::revolvedType());
    // Reuses range, which held -7 until now; the count of 2 goes with the two angles written.
    part->getData(nullptr, nullptr, nullptr, &count, range, nullptr);
    EXPECT_EQ(count, 2);
    EXPECT_NEAR(range[0], 0.0, 1e-12);
    EXPECT_NEAR(range[1], kPi / 2, 1e-12);
}

} // namespace
