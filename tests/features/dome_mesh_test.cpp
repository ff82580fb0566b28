// The dome preview: stacks of circles and ellipses that lie on the dome the feature then builds,
// constant-parameter lines of surfaces and bodies at their stated parameters (the body left as
// it was), and the boundary circle or ellipse rebuilt from a dome surface and its axis points.
#include "tests/support/bodyFixtures.h"
#include "tests/support/domeFixtures.h"
#include "features/gcDomeMesh.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "geometry/gcBsurface.h"
#include "geometry/gcCircle.h"
#include "geometry/gcCurve.h"
#include "geometry/gcSurface.h"
#include "mathgeom/mgPoint.h"
#include "zepmfcu/suContainers.h"
#include "zepmfcu/utStatus.h"
#include <gtest/gtest.h>
#include <cmath>
#include <vector>

namespace {

using namespace zep::fixtures;

constexpr double kPi = 3.14159265358979323846;
constexpr double kTol = 1e-7;

class DomeMeshTest : public KernelSessionTest {
protected:
    void TearDown() override {
        for (INT_PTR i = 0; i < out.GetSize(); ++i) static_cast<gcBody_w*>(out.GetAt(i))->destroy();
        KernelSessionTest::TearDown();
    }

    gcBody_w* wire(INT_PTR i) { return static_cast<gcBody_w*>(out.GetAt(i)); }

    // The only edge of a body; null unless there is exactly one.
    static gcEdge_w* onlyEdge(gcBody_w* body) {
        int n = 0;
        gcEdge_w** edges = nullptr;
        body->getEdges(&n, &edges);
        gcEdge_w* edge = n == 1 ? edges[0] : nullptr;
        gc_MemoryFree(edges);
        return edge;
    }

    // Points along the edge, both ends included.
    static std::vector<mgPoint_c> samples(gcEdge_w* edge) {
        double t0 = 0.0, t1 = 0.0;
        int closed = 0;
        edge->getEndParams(&t0, &t1, &closed);
        std::vector<mgPoint_c> points;
        for (int k = 0; k <= 8; ++k) {
            mgPoint_c p;
            EXPECT_TRUE(edge->getParamPt(t0 + (t1 - t0) * k / 8.0, &p, nullptr));
            points.push_back(p);
        }
        return points;
    }

    // The largest distance of the edge's samples from the surface.
    static double offSurface(gcEdge_w* edge, gcSurface_w* surface) {
        double worst = 0.0;
        for (const mgPoint_c& p : samples(edge)) {
            mgPoint_c foot = p + mgVector_c(1e3, 0, 0);
            surface->pointPerp(p, &foot, nullptr, nullptr, nullptr);
            worst = std::max(worst, (foot - p).len());
        }
        return worst;
    }

    // The largest distance of the edge's samples from the surface's line of constant u
    // (direction 0) or v at the value: each sample against S(value, v) or S(u, value) at its own
    // other parameter.
    static double offIsoLine(gcEdge_w* edge, gcSurface_w* surface, int direction, double value) {
        double worst = 0.0;
        for (const mgPoint_c& p : samples(edge)) {
            gcSurfaceParam_c uv;
            EXPECT_TRUE(surface->reverseEvaluate(p, &uv));
            mgPoint_c q;
            EXPECT_TRUE(surface->evaluatePoint(direction == 0 ? value : uv.u(), direction == 0 ? uv.v() : value, &q));
            worst = std::max(worst, (q - p).len());
        }
        return worst;
    }

    suPtrArray out;
};

// Radius 10 on a cylinder's top: four circles at i H / 4.01 above the face, of the sphere
// through the circle and the apex (R = (r^2 + H^2) / 2H) or of the spheroid with the circle as
// equator, each on the very dome the feature then builds with the same flag.
TEST_F(DomeMeshTest, CircleStackLiesOnTheDome) {
    const double r = 10.0;
    const struct {
        double H;
        int elliptic;
    } rows[] = {{10.0, 0}, {10.0, 1}, {5.0, 0}, {5.0, 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "H " << row.H << " elliptic " << row.elliptic);
        const int cyl = cylinder(r, 20.0);
        auto* top = as<gcFace_w>(flatFaceAt(cyl, 2, 20.0));
        mgPoint_c apex(0, 0, 20.0 + row.H);
        ASSERT_EQ(velDomeMakeSurfaceMesh(reinterpret_cast<gcEnt_w*>(top), apex, gcDomeCircularFace, row.elliptic, &out), 1);
        ASSERT_EQ(out.GetSize(), 4);
        const double R = (r * r + row.H * row.H) / (2 * row.H);
        for (int i = 1; i <= 4; ++i) {
            const double s = i * row.H / 4.01, q = row.H - s;
            const double want = row.elliptic ? r * std::sqrt(1 - (i / 4.01) * (i / 4.01)) : std::sqrt(2 * q * R - q * q);
            gcEdge_w* edge = onlyEdge(wire(i - 1));
            ASSERT_NE(edge, nullptr);
            double radius = 0.0;
            mgPoint_c centre;
            mgUnitVector_c axis;
            ASSERT_TRUE(edge->getCircleData(&radius, &centre, &axis));
            EXPECT_NEAR(radius, want, kTol) << i;
            EXPECT_TRUE(centre.isSame(mgPoint_c(0, 0, 20.0 + s), kTol)) << i;
            EXPECT_NEAR(std::fabs(axis.z()), 1.0, kTol);
        }

        mgPoint_c base, builtApex;
        gcDomeFaceType_e kind = gcDomeUnclassified;
        ASSERT_TRUE(velDomeFace(top, &kind, row.H, 0, row.elliptic, &base, &builtApex, 1, 0, nullptr).isOk());
        for (int i = 0; i < 4; ++i) EXPECT_LT(offSurface(onlyEdge(wire(i)), top->getSurface()), 1e-6) << i;
        for (INT_PTR i = 0; i < out.GetSize(); ++i) wire(i)->destroy();
        out.RemoveAll();
        deleteEntity(cyl);
    }
}

// The ellipse of semi-axes 20 and 10 with the apex 5 above: ellipses of semi-axes 2h and h,
// h = sqrt(2 q E - q^2) with E = (10^2 + 5^2) / 10, whatever the elliptic flag; they lie on the
// spheroid the spherical dome then puts on the face.
TEST_F(DomeMeshTest, EllipseStackLiesOnTheSpheroid) {
    const double H = 5.0, E = (100.0 + H * H) / (2 * H);
    gcFace_w* face = nullptr;
    const int blockTag = blockWithEllipticalFace(&face);
    ASSERT_NE(face, nullptr);
    mgPoint_c apex(0, 0, 20.0 + H);
    for (int elliptic : {1, 0}) {
        ASSERT_EQ(velDomeMakeSurfaceMesh(reinterpret_cast<gcEnt_w*>(face), apex, gcDomeEllipticalFace, elliptic, &out), 1);
    }
    ASSERT_EQ(out.GetSize(), 8);
    for (int i = 0; i < 8; ++i) {
        const double s = (i % 4 + 1) * H / 4.01, q = H - s, h = std::sqrt(2 * q * E - q * q);
        gcEdge_w* edge = onlyEdge(wire(i));
        ASSERT_NE(edge, nullptr);
        mgPoint_c centre;
        mgUnitVector_c major, minor;
        double r1 = 0.0, r2 = 0.0;
        ASSERT_TRUE(edge->getEllipseData(&centre, &major, &minor, &r1, &r2)) << i;
        EXPECT_TRUE(centre.isSame(mgPoint_c(0, 0, 20.0 + s), kTol)) << i;
        EXPECT_NEAR(r1, 2 * h, kTol) << i;
        EXPECT_NEAR(r2, h, kTol) << i;
        EXPECT_NEAR(std::fabs(major.x()), 1.0, kTol) << i;
    }
    mgPoint_c base, builtApex;
    gcDomeFaceType_e kind = gcDomeUnclassified;
    ASSERT_TRUE(velDomeFace(face, &kind, H, 0, 0, &base, &builtApex, 1, 0, nullptr).isOk());
    for (int i = 0; i < 4; ++i) EXPECT_LT(offSurface(onlyEdge(wire(i)), face->getSurface()), 1e-6) << i;
    deleteEntity(blockTag);
}

// Faces of the other kinds, or an apex on the circle's centre, add nothing and succeed; no
// output array, or an entity that is neither face, body nor surface, gives 0.
TEST_F(DomeMeshTest, NothingToTraceAndRefusals) {
    const int cyl = cylinder(10.0, 20.0);
    auto* top = reinterpret_cast<gcEnt_w*>(as<gcFace_w>(flatFaceAt(cyl, 2, 20.0)));
    const int blockTag = block();
    auto* square = reinterpret_cast<gcEnt_w*>(as<gcFace_w>(flatFaceAt(blockTag, 2, 15.0)));
    mgPoint_c apex(0, 0, 30), centre(0, 0, 20);
    EXPECT_EQ(velDomeMakeSurfaceMesh(square, apex, gcDomeFourSidedFace, 0, &out), 1);
    EXPECT_EQ(velDomeMakeSurfaceMesh(square, apex, gcDomeGeneralFace, 0, &out), 1);
    EXPECT_EQ(velDomeMakeSurfaceMesh(top, apex, gcDomeUnclassified, 0, &out), 1);
    EXPECT_EQ(velDomeMakeSurfaceMesh(top, centre, gcDomeCircularFace, 0, &out), 1);
    EXPECT_EQ(out.GetSize(), 0);

    EXPECT_EQ(velDomeMakeSurfaceMesh(top, apex, gcDomeCircularFace, 0, nullptr), 0);
    gcCircle_w* circle = gcCircle_w::make(centre, mgUnitVector_c(0, 0, 1), 3.0, nullptr);
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(velDomeMakeSurfaceMesh(reinterpret_cast<gcEnt_w*>(circle), apex, gcDomeCircularFace, 0, &out), 0);
    EXPECT_EQ(velDomeMakeSurfaceMesh(nullptr, apex, gcDomeCircularFace, 0, &out), 0);
    EXPECT_EQ(out.GetSize(), 0);
    circle->destroy();
}

// Two lines at the thirds of a direction, four at its quarters (the last on the seam) when it is
// periodic; constant-v lines first. Each line lies on the surface at its stated parameter.
TEST_F(DomeMeshTest, SurfaceLinesAtTheirParameters) {
    // Neither periodic: a cubic x quadratic net over [0, 1] x [0, 2].
    std::vector<double> net;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 4; ++i) net.insert(net.end(), {double(i), double(j), double((i % 2) * j)});
    std::vector<double> uk{0, 0, 0, 0, 1, 1, 1, 1}, vk{0, 0, 0, 2, 2, 2};
    gcSurface_w* open = gcBsurface_w::make(3, 4, 3, 4, 3, net.data(), uk.data(), vk.data(), 0, 0);
    // Periodic in u only: a sphere.
    mgPoint_c origin(0, 0, 0);
    gcSurface_w* sphere = gc_createSphereSurface(&origin, 5.0);
    // Periodic in v only: a linear tube whose sections are a periodic quadratic ring.
    std::vector<double> ring;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 2; ++i) ring.insert(ring.end(), {5 * std::cos(j * kPi / 2), 5 * std::sin(j * kPi / 2), 10.0 * i});
    std::vector<double> ruk{0, 0, 1, 1}, rvk{0, 1, 2, 3, 4};
    gcSurface_w* tube = gcBsurface_w::make(3, 2, 3, 2, 4, ring.data(), ruk.data(), rvk.data(), 0, 1);
    ASSERT_NE(open, nullptr);
    ASSERT_NE(sphere, nullptr);
    ASSERT_NE(tube, nullptr);

    const struct {
        const char* name;
        gcSurface_w* surface;
        int uLines, vLines;
    } rows[] = {{"open", open, 2, 2}, {"sphere", sphere, 4, 2}, {"tube", tube, 2, 4}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        double ur[2] = {}, vr[2] = {};
        ASSERT_TRUE(row.surface->parameterization(ur, vr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
        mgPoint_c apex;
        ASSERT_EQ(velDomeMakeSurfaceMesh(reinterpret_cast<gcEnt_w*>(row.surface), apex, gcDomeUnclassified, 0, &out), 1);
        ASSERT_EQ(out.GetSize(), row.uLines + row.vLines);
        const double dv = (vr[1] - vr[0]) / (row.vLines == 4 ? 4 : 3), du = (ur[1] - ur[0]) / (row.uLines == 4 ? 4 : 3);
        for (int i = 0; i < row.vLines; ++i) {
            gcEdge_w* edge = onlyEdge(wire(i));
            ASSERT_NE(edge, nullptr);
            EXPECT_LT(offIsoLine(edge, row.surface, 1, vr[0] + (i + 1) * dv), 1e-6) << "v line " << i;
        }
        for (int i = 0; i < row.uLines; ++i) {
            gcEdge_w* edge = onlyEdge(wire(row.vLines + i));
            ASSERT_NE(edge, nullptr);
            EXPECT_LT(offIsoLine(edge, row.surface, 0, ur[0] + (i + 1) * du), 1e-6) << "u line " << i;
        }
        for (INT_PTR i = 0; i < out.GetSize(); ++i) wire(i)->destroy();
        out.RemoveAll();
    }
    for (gcSurface_w* s : {open, sphere, tube}) s->destroy();
}

// The boundary of a dome on a sphere of radius 12.5 with the apex 5 above the base: the disc of
// radius 10 about the base across the axis. No body for an apex on the base point, one beyond
// the sphere, or a surface that is neither sphere nor revolved; nothing is left behind.
TEST_F(DomeMeshTest, SphereGivesTheBoundaryDisc) {
    mgPoint_c centre(1, 2, -7.5);
    gcSurface_w* sphere = gc_createSphereSurface(&centre, 12.5);
    ASSERT_NE(sphere, nullptr);
    const mgPoint_c base(1, 2, 0), apex(1, 2, 5);
    const int entities = edsps_live_entity_count();
    gcBody_w* disc = velDomeRegenerateEdge(sphere, apex, base);
    ASSERT_NE(disc, nullptr);
    EXPECT_EQ(disc->getNumberFaces(), 1);
    gcEdge_w* edge = onlyEdge(disc);
    ASSERT_NE(edge, nullptr);
    double radius = 0.0;
    mgPoint_c at;
    mgUnitVector_c axis;
    ASSERT_TRUE(edge->getCircleData(&radius, &at, &axis));
    EXPECT_NEAR(radius, 10.0, kTol);
    EXPECT_TRUE(at.isSame(base, kTol));
    EXPECT_NEAR(std::fabs(axis.z()), 1.0, kTol);
    disc->destroy();
    EXPECT_EQ(edsps_live_entity_count(), entities);

    gcPlane_w* plane = gcPlane_w::make(base, mgUnitVector_c(0, 0, 1));
    EXPECT_EQ(velDomeRegenerateEdge(sphere, base, base), nullptr);
    EXPECT_EQ(velDomeRegenerateEdge(sphere, mgPoint_c(1, 2, 30), base), nullptr);
    EXPECT_EQ(velDomeRegenerateEdge(plane, apex, base), nullptr);
    EXPECT_EQ(velDomeRegenerateEdge(nullptr, apex, base), nullptr);
    plane->destroy();
    sphere->destroy();
}

// The revolved spheroids the dome puts on a real face: revolved about the dome axis (a circle
// with the elliptic flag) the boundary comes back as the disc of the face's circle; revolved
// about the ellipse's major axis (an ellipse, spherical) as the body of the face's ellipse.
TEST_F(DomeMeshTest, RevolvedDomeGivesTheFacesBoundary) {
    // Circle of radius 10 on the cylinder's top, spheroid of height 5.
    {
        const int cyl = cylinder(10.0, 20.0);
        auto* top = as<gcFace_w>(flatFaceAt(cyl, 2, 20.0));
        double r0 = 0.0;
        mgPoint_c c0;
        mgUnitVector_c n0;
        int count = 0;
        gcEdge_w** edges = nullptr;
        top->getEdges(&count, &edges);
        ASSERT_EQ(count, 1);
        ASSERT_TRUE(edges[0]->getCircleData(&r0, &c0, &n0));
        gc_MemoryFree(edges);
        mgPoint_c base, apex;
        gcDomeFaceType_e kind = gcDomeUnclassified;
        ASSERT_TRUE(velDomeFace(top, &kind, 5.0, 0, 1, &base, &apex, 1, 0, nullptr).isOk());
        ASSERT_EQ(top->getSurface()->identity(), gcSurface_w::revolvedType());
        // The profile's tag is made on the first enquiry and belongs to the body.
        if (gcBody_w* warm = velDomeRegenerateEdge(top->getSurface(), apex, base)) warm->destroy();
        const int entities = edsps_live_entity_count();
        gcBody_w* disc = velDomeRegenerateEdge(top->getSurface(), apex, base);
        ASSERT_NE(disc, nullptr);
        gcEdge_w* edge = onlyEdge(disc);
        ASSERT_NE(edge, nullptr);
        double r = 0.0;
        mgPoint_c c;
        mgUnitVector_c n;
        ASSERT_TRUE(edge->getCircleData(&r, &c, &n));
        EXPECT_NEAR(r, r0, kTol);
        EXPECT_TRUE(c.isSame(c0, kTol));
        EXPECT_TRUE(n.isParallelTo(n0));
        disc->destroy();
        EXPECT_EQ(edsps_live_entity_count(), entities);
        deleteEntity(cyl);
    }
    // Ellipse of semi-axes 20 and 10, spherical dome of height 5.
    {
        gcFace_w* face = nullptr;
        const int blockTag = blockWithEllipticalFace(&face);
        ASSERT_NE(face, nullptr);
        int count = 0;
        gcEdge_w** edges = nullptr;
        face->getEdges(&count, &edges);
        ASSERT_EQ(count, 1);
        mgPoint_c c0;
        mgUnitVector_c major0, minor0;
        double a0 = 0.0, b0 = 0.0;
        ASSERT_TRUE(edges[0]->getEllipseData(&c0, &major0, &minor0, &a0, &b0));
        gc_MemoryFree(edges);
        mgPoint_c base, apex;
        gcDomeFaceType_e kind = gcDomeUnclassified;
        ASSERT_TRUE(velDomeFace(face, &kind, 5.0, 0, 0, &base, &apex, 1, 0, nullptr).isOk());
        ASSERT_EQ(face->getSurface()->identity(), gcSurface_w::revolvedType());
        if (gcBody_w* warm = velDomeRegenerateEdge(face->getSurface(), apex, base)) warm->destroy();
        const int entities = edsps_live_entity_count();
        gcBody_w* boundary = velDomeRegenerateEdge(face->getSurface(), apex, base);
        ASSERT_NE(boundary, nullptr);
        gcEdge_w* edge = onlyEdge(boundary);
        ASSERT_NE(edge, nullptr);
        mgPoint_c c;
        mgUnitVector_c major, minor;
        double a = 0.0, b = 0.0;
        ASSERT_TRUE(edge->getEllipseData(&c, &major, &minor, &a, &b));
        EXPECT_TRUE(c.isSame(c0, kTol));
        EXPECT_NEAR(a, a0, kTol);
        EXPECT_NEAR(b, b0, kTol);
        EXPECT_TRUE(major.isParallelTo(major0));
        EXPECT_TRUE(minor.isParallelTo(minor0));
        boundary->destroy();
        EXPECT_EQ(edsps_live_entity_count(), entities);
        deleteEntity(blockTag);
    }
}

// Domed bodies (a dome out of the cylinder's top and one into it): every face's
// constant-parameter lines (two of each, four constant-v for the general kind; a periodic
// direction two more), each on its face's surface, and the body exactly as before: the same
// faces on the same surfaces with the same senses, the same volume and a clean check.
TEST_F(DomeMeshTest, BodyMeshLeavesTheBodyAsItWas) {
    for (int reversed : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "reversed " << reversed);
        const int cyl = cylinder(10.0, 20.0);
        mgPoint_c base, apex;
        gcDomeFaceType_e kind = gcDomeUnclassified;
        ASSERT_TRUE(velDomeFace(as<gcFace_w>(flatFaceAt(cyl, 2, 20.0)), &kind, 5.0, reversed, 0, &base, &apex, 1, 0,
                                nullptr).isOk());
        gcBody_w* domed = body(cyl);
        const std::vector<int> faces = facesOf(cyl);
        std::vector<int> surfaces, senses;
        for (int f : faces) {
            surfaces.push_back(surfaceOf(f));
            senses.push_back(as<gcFace_w>(f)->oppositeSense());
        }
        const double volume = measuredVolume(cyl);

        for (gcDomeFaceType_e meshKind : {gcDomeCircularFace, gcDomeGeneralFace}) {
            SCOPED_TRACE(int(meshKind));
            const int nu = meshKind == gcDomeGeneralFace ? 0 : 2, nv = meshKind == gcDomeGeneralFace ? 4 : 2;
            int expected = 0;
            for (int f : faces) {
                int uPeriodic = 0, vPeriodic = 0;
                as<gcFace_w>(f)->getSurface()->isPeriodic(&uPeriodic, &vPeriodic);
                expected += (uPeriodic ? nu + 2 : nu) + (vPeriodic ? nv + 2 : nv);
            }
            ASSERT_EQ(velDomeMakeSurfaceMesh(reinterpret_cast<gcEnt_w*>(domed), apex, meshKind, 0, &out), 1);
            EXPECT_EQ(out.GetSize(), expected);
            for (INT_PTR i = 0; i < out.GetSize(); ++i) {
                gcEdge_w* edge = onlyEdge(wire(i));
                ASSERT_NE(edge, nullptr);
                double nearest = 1e9;
                for (int f : faces) nearest = std::min(nearest, offSurface(edge, as<gcFace_w>(f)->getSurface()));
                EXPECT_LT(nearest, 1e-6) << i;
            }
            for (INT_PTR i = 0; i < out.GetSize(); ++i) wire(i)->destroy();
            out.RemoveAll();

            EXPECT_EQ(facesOf(cyl), faces);
            for (size_t i = 0; i < faces.size(); ++i) {
                EXPECT_EQ(surfaceOf(faces[i]), surfaces[i]) << i;
                EXPECT_EQ(as<gcFace_w>(faces[i])->oppositeSense(), senses[i]) << i;
                // The surface is the face's again: the kernel finds the face on it.
                EXPECT_EQ(as<gcFace_w>(faces[i])->getSurface()->getOneFace(), as<gcFace_w>(faces[i])) << i;
            }
            EXPECT_NEAR(measuredVolume(cyl), volume, 1e-9 * volume);
            EXPECT_EQ(reinterpret_cast<gcEnt_w*>(domed)->genericCheck(4095, nullptr), 0);
        }
        deleteEntity(cyl);
    }
}

}  // namespace
