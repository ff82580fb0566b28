// Imprints of planes, curves and bodies on real solids, mending, piercing, the non-uniform
// stretch (volumes by hand), and the body queries: laminar loops of sheets, face membership,
// one closed wire inside another, the closest point of a wire.
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "geometry/gcCurve.h"
#include "geometry/gcSurface.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKeeper.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/mgXformBuild.h"
#include "tests/support/bodyFixtures.h"
#include "zepmfcu/suContainers.h"

#include <gtest/gtest.h>

using namespace zep::fixtures;

namespace {

int line(double x, double y, double z, double dx, double dy, double dz) {
    double p[3] = {x, y, z}, d[3] = {dx, dy, dz};
    int c = 0, ifail = 0;
    gc_kernelCall([&] { CRLICU(p, d, &c, &ifail); });
    return c;
}

int circle(double x, double y, double z, double r) {
    double c[3] = {x, y, z}, axis[3] = {0, 0, 1};
    int t = 0, ifail = 0;
    gc_kernelCall([&] { CRCICU(c, axis, &r, &t, &ifail); });
    return t;
}

// A line over [0, 10] from (-5, 0, 5): across the top face z = 5 of a 10 cube.
int boundedLine() {
    int l = line(-5, 0, 5, 1, 0, 0), trimmed = 0, ifail = 0;
    double t0 = 0.0, t1 = 10.0;
    gc_kernelCall([&] { CRTRCU(&l, &t0, &t1, &trimmed, &ifail); });
    return trimmed;
}

class ImprintTest : public KernelSessionTest {};

// A plane through the middle of a 10 cube: its four section edges split the four sides.
TEST_F(ImprintTest, PlaneSplitsTheSides) {
    int body = block(10, 10, 10);
    int n = -1;
    gcEntityList_c edges;
    EXPECT_EQ(as<gcBody_w>(body)->imprintPlane(as<gcPlane_w>(planeSurface(0, 0, 0, 0, 0, 1)), 1e-7, &n, &edges), 1);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(edges.count(), 4);
    EXPECT_EQ(facesOf(body).size(), 10u);
    EXPECT_NEAR(measuredVolume(body), 1000, 1e-6);
    // Not a plane: a kernel error gives 0 and no count.
    n = -1;
    EXPECT_EQ(as<gcBody_w>(body)->imprintPlane(as<gcPlane_w>(facesOf(body)[0]), 1e-7, &n, nullptr), 0);
    EXPECT_EQ(n, -1);
}

// A line across the top face: one new edge, the face in two; a circle above the block
// projected down along -z: discs on the top and bottom faces.
TEST_F(ImprintTest, CurvesOnTheBody) {
    int body = block(10, 10, 10);
    gcEntityList_c newEdges, newFaces;
    int nf = -1;
    EXPECT_EQ(as<gcBody_w>(body)->imprintCurve(as<gcCurve_w>(boundedLine()), &newEdges, &nf, &newFaces), 1);
    EXPECT_EQ(newEdges.count(), 1);
    EXPECT_EQ(nf, 2);
    EXPECT_EQ(newFaces.count(), 2);
    EXPECT_EQ(facesOf(body).size(), 7u);

    int other = block(10, 10, 10);
    gcCurve_w* curves[1] = {as<gcCurve_w>(circle(2, 2, 20, 1))};
    mgUnitVector_c down(mgVector_c(0, 0, -1), 0);
    gcEdge_w** edges = nullptr;
    int made = as<gcBody_w>(other)->imprintCurves(1, curves, down, &edges);
    ASSERT_GE(made, 2);
    ASSERT_NE(edges, nullptr);
    for (int i = 0; i < made; ++i) EXPECT_EQ(edges[i]->getBody(), as<gcBody_w>(other));
    gc_MemoryFree(edges);
    EXPECT_EQ(facesOf(other).size(), 8u);
    EXPECT_NEAR(measuredVolume(other), 1000, 1e-6);
}

// A small block poking through the top of a large one: each gets the square of four edges, the
// two lists paired; the kernel's count covers both.
TEST_F(ImprintTest, BodyOnBody) {
    int a = block(10, 10, 10), b = block(4, 4, 4, 0, 0, 5);
    int count = -1;
    gcEntityList_c first, second;
    ASSERT_EQ(as<gcBody_w>(a)->imprintAbody(as<gcBody_w>(b), count, first, second), 1);
    EXPECT_EQ(count, 8);
    ASSERT_EQ(first.count(), 4);
    ASSERT_EQ(second.count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(static_cast<gcEdge_w*>(first.getAt(i))->getBody(), as<gcBody_w>(a));
        EXPECT_EQ(static_cast<gcEdge_w*>(second.getAt(i))->getBody(), as<gcBody_w>(b));
        Box ea = boxOf(gc_tagOf(first.getAt(i))), eb = boxOf(gc_tagOf(second.getAt(i)));
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(ea.lo[k], eb.lo[k], 1e-7);
    }
    EXPECT_NEAR(measuredVolume(a), 1000, 1e-6);
    EXPECT_NEAR(measuredVolume(b), 64, 1e-6);
}

// Mend, pierce and the stretch: (2, 1, 1, 1) in the identity frame doubles the volume along x;
// (2, 3, 1, 1) in a frame turned about z by 90 degrees stretches y by 2 and x by 3.
TEST_F(ImprintTest, MendPierceAndStretch) {
    int body = block(10, 10, 10);
    EXPECT_EQ(as<gcBody_w>(body)->mend(0), 1);
    EXPECT_EQ(as<gcBody_w>(body)->mend(7), 0);

    double twiceX[4] = {2, 1, 1, 1};
    EXPECT_EQ(as<gcBody_w>(body)->applyNonUniformStretch(mgXform_c(), twiceX, 1e-6), 1);
    EXPECT_NEAR(measuredVolume(body), 2000, 1e-6);
    Box b = boxOf(body);
    EXPECT_NEAR(b.hi[0] - b.lo[0], 20, 1e-6);
    EXPECT_NEAR(b.hi[1] - b.lo[1], 10, 1e-6);

    int cube = block(2, 2, 2);
    double f[4] = {2, 3, 1, 1};
    mgXform_c turned = mg_RotateXform(3.14159265358979323846 / 2, mgVector_c(0, 0, 1));
    EXPECT_EQ(as<gcBody_w>(cube)->applyNonUniformStretch(turned, f, 1e-6), 1);
    EXPECT_NEAR(measuredVolume(cube), 48, 1e-6);
    Box c = boxOf(cube);
    EXPECT_NEAR((c.hi[0] - c.lo[0]) * (c.hi[1] - c.lo[1]), 24, 1e-5);
    EXPECT_NEAR(c.hi[2] - c.lo[2], 2, 1e-6);

    int sheet = lBracketSheet();
    gcEntityList_c none;
    EXPECT_EQ(as<gcBody_w>(sheet)->removefaces(none), 1);
    gcEntityList_c one;
    one.add(as<gcTopEnt_w>(facesOf(sheet)[0]));
    EXPECT_EQ(as<gcBody_w>(sheet)->removefaces(one), 1);
    EXPECT_EQ(facesOf(sheet).size(), 1u);
    EXPECT_EQ(as<gcBody_w>(sheet)->removefaces(one), 0);  // that face is gone: the kernel refuses
}

// Laminar loops: the L sheet's boundary is one loop of six edges (the shared edge is not
// laminar); a solid has none and the array is left alone.
TEST_F(ImprintTest, LaminaEdges) {
    int sheet = lBracketSheet();
    int count = -1;
    suPtrArray loops;
    as<gcBody_w>(sheet)->findLaminaEdges(&count, &loops);
    ASSERT_EQ(count, 1);
    ASSERT_EQ(loops.GetSize(), 1);
    auto* loop = static_cast<gcEntityList_c*>(loops.GetAt(0));
    EXPECT_EQ(loop->count(), 6);
    // Consecutive edges share a vertex.
    for (int i = 0; i < loop->count(); ++i) {
        PK_ENTITY_t v1[2], v2[2];
        gc_kernelCall([&] { return PK_EDGE_ask_vertices(gc_tagOf(loop->getAt(i)), v1); });
        gc_kernelCall([&] { return PK_EDGE_ask_vertices(gc_tagOf(loop->getAt((i + 1) % loop->count())), v2); });
        EXPECT_TRUE(v1[0] == v2[0] || v1[0] == v2[1] || v1[1] == v2[0] || v1[1] == v2[1]);
    }
    delete loop;

    suPtrArray untouched;
    count = -1;
    as<gcBody_w>(block())->findLaminaEdges(&count, &untouched);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(untouched.GetSize(), 0);
}

// Face membership, one closed boundary inside another, the closest point of a wire.
TEST_F(ImprintTest, Queries) {
    int body = block(), other = block(2, 2, 2, 50, 0, 0);
    gcEntityArray_c faces;
    int n = as<gcBody_w>(other)->getFaces(&faces);
    EXPECT_EQ(as<gcBody_w>(other)->isFaceInBody(n, faces), 1);
    EXPECT_EQ(as<gcBody_w>(body)->isFaceInBody(n, faces), 0);

    int small = planarSheet(4.0), big = planarSheet(10.0);
    EXPECT_EQ(as<gcBody_w>(small)->isInsideEwire(as<gcBody_w>(big)), 1);
    EXPECT_EQ(as<gcBody_w>(big)->isInsideEwire(as<gcBody_w>(small)), 0);
    // An open wire: 0 before any face routine (the armed face seam stays armed).
    edsps_seam_arm_state("CRFASU", 13403);
    EXPECT_EQ(as<gcBody_w>(lineWire())->isInsideEwire(as<gcBody_w>(big)), 0);
    EXPECT_EQ(edsps_seam_pending(), 1);
    edsps_seam_clear();

    int wire = lineWire(10.0);
    mgPoint_c p(4, 3, 0), closest;
    double t = -1;
    gcTopEnt_w* nearest = nullptr;
    EXPECT_EQ(as<gcBody_w>(wire)->closestPointOnWire(p, &closest, &t, &nearest), 1);
    EXPECT_TRUE(closest.isSame(mgPoint_c(4, 0, 0), 1e-9));
    EXPECT_NE(nearest, nullptr);
    mgPoint_c on;
    static_cast<gcEdge_w*>(nearest)->getParamPt(t, &on, nullptr);
    EXPECT_TRUE(on.isSame(closest, 1e-9));
}

}  // namespace
