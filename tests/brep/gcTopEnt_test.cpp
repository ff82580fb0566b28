// The topological entity base on real bodies: type queries, closest points and approach,
// clash, mass properties, containment, extreme faces and points, pointer attributes.
#include "tests/support/bodyFixtures.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcTopEnt.h"
#include "brep/gcVertex.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcKeeper.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/mgXformBuild.h"
#include <cmath>

using namespace zep::fixtures;

namespace {
// Puts a 10 x 20 x 30 block, made afresh for each test, and its faces, edges and vertices through
// the queries of gcTopEnt_w. The expected numbers rest on its spans: x from -5 to 5, y from -10 to
// 10 and z from -15 to 15. Several outputs are preset to odd values, so that a write, or its
// absence on failure, shows. Live entity counts taken before and after some queries show that
// temporary kernel entities are gone.
class TopEntTest : public KernelSessionTest {
protected:
    void SetUp() override {
        KernelSessionTest::SetUp();
        body = block();  // 10 x 20 x 30 about the origin
        ASSERT_NE(body, 0);
    }
    // The tag is not checked for its class here: the tests pass 0, deleted tags, curves and
    // surfaces on purpose, and the members called have to cope.
    gcTopEnt_w* ent(int tag) { return as<gcTopEnt_w>(tag); }
    int body = 0;
};

int curveOfEdge(int edge) {
    PK_ENTITY_t curve = 0;
    gc_kernelCall([&] { return PK_EDGE_ask_curve(edge, &curve); });
    return curve;
}

int surfaceOfFace(int face) {
    PK_ENTITY_t surf = 0;
    gc_kernelCall([&] { return PK_FACE_ask_surf(face, &surf); });
    return surf;
}
} // namespace

TEST_F(TopEntTest, IdentityAcceptsOnlyTopology) {
    int face = facesOf(body).at(0), edge = edgesOf(body).at(0), vertex = verticesOf(body).at(0);
    int dead = block();
    deleteEntity(dead);
    int list = 0, type = 10003, ifail = 0;
    // CRLIST takes its arguments by address, hence the locals. The list it makes is a live entity
    // that is neither topology nor geometry.
    gc_kernelCall([&] { CRLIST(&type, &list, &ifail); });
    const struct {
        int tag;
        int identity;
        int curveIdentity;
    } cases[] = {
        {body, 5006, 5006},   {face, 5004, 5004}, {edge, 5002, 5002}, {vertex, 5001, 5001},
        {curveOfEdge(edge), -1, 3001}, {surfaceOfFace(face), -1, 4001}, {list, -1, 6002},
        {0, -1, -1},          {dead, -1, -1},
    };
    for (const auto& c : cases) {
        // For topology both answers agree. For a curve, a surface or a list, identity gives -1 and
        // curveIdentity the entity's own class number; for 0 and a deleted tag both give -1.
        EXPECT_EQ(ent(c.tag)->identity(), c.identity) << c.tag;
        EXPECT_EQ(ent(c.tag)->curveIdentity(), c.curveIdentity) << c.tag;
    }
    EXPECT_EQ(gcTopEnt_w::coedgeType(), 5010);
    EXPECT_EQ(gcTopEnt_w::assemblyType(), 5008);
    EXPECT_EQ(gcTopEnt_w::noEntType(), -1);
}

TEST_F(TopEntTest, ClosestPointOutsideInsideAndOnEdges) {
    mgPoint_c nearest;
    double params[2] = {-7, -7}, distance = 0;
    gcTopEnt_w* on = nullptr;
    // The +x face lies at x = 5, so the distance is 20 - 5 = 15. The nearest point (5, 0, 0) is
    // away from that face's edges, so the entity handed back is a face.
    ASSERT_EQ(ent(body)->closestPointOn(mgPoint_c(20, 0, 0), &nearest, params, &distance, &on), 1);
    EXPECT_NEAR(nearest.x, 5.0, 1e-9);
    EXPECT_NEAR(distance, 15.0, 1e-9);
    EXPECT_EQ(on->identity(), gcTopEnt_w::faceType());
    // Inside the solid the distance is negative.
    ASSERT_EQ(ent(body)->closestPointOn(mgPoint_c(0, 0, 0), &nearest, nullptr, &distance, nullptr), 1);
    // From the centre the walls are 5, 10 and 15 away along x, y and z; the nearest gives the
    // size, and being inside gives the minus sign.
    EXPECT_NEAR(distance, -5.0, 1e-9);
    // An edge takes one parameter: the second slot stays as it was.
    int edge = edgesOf(body).at(0);
    // The query on the body had room to fill both slots, so the mark is set again before the edge
    // query.
    params[1] = -7;
    ASSERT_EQ(ent(edge)->closestPointOn(mgPoint_c(100, 100, 100), &nearest, params, &distance, nullptr), 1);
    EXPECT_EQ(params[1], -7);
    EXPECT_GT(distance, 0);
    // Failures write nothing.
    mgPoint_c untouched(1, 2, 3);
    EXPECT_EQ(ent(0)->closestPointOn(mgPoint_c(), &untouched, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(ent(body)->closestPointOn(mgPoint_c(), nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(untouched, mgPoint_c(1, 2, 3));
}

TEST_F(TopEntTest, ClosestApproachOfTwoBodiesAndOfAPlacedBody) {
    int other = block(10, 20, 30, 20, 0, 0);  // x from 15 to 25: 10 away
    mgPoint_c a, b;
    double d = -1;
    ASSERT_EQ(ent(body)->closestApproach(ent(other), &a, &b, &d, nullptr, nullptr), 1);
    EXPECT_NEAR(d, 10.0, 1e-9);
    EXPECT_NEAR(a.x, 5.0, 1e-9);
    EXPECT_NEAR(b.x, 15.0, 1e-9);
    // Placed 30 further along x, the other is 40 away; the placed copy is gone afterwards.
    int live = edsps_live_entity_count();
    mgXform_c shift = mg_TranslateXform(mgVector_c(30, 0, 0));
    // The near side of the other block moves from x = 15 to 45, and 45 - 5 = 40.
    ASSERT_EQ(ent(body)->closestApproach_Asm(ent(other), &a, &b, &d, &shift), 1);
    EXPECT_NEAR(d, 40.0, 1e-9);
    EXPECT_EQ(edsps_live_entity_count(), live);
    // A face of the other body is found again in the placed copy by its identifier.
    int otherFace = flatFaceAt(other, 0, 15.0);
    ASSERT_EQ(ent(body)->closestApproach_Asm(ent(otherFace), &a, &b, &d, &shift), 1);
    EXPECT_NEAR(d, 40.0, 1e-9);
    // A failed measurement is reported, not passed off as a distance.
    d = -1;
    EXPECT_EQ(ent(body)->closestApproach(ent(0), &a, &b, &d, nullptr, nullptr), 0);
    EXPECT_EQ(d, -1);
    EXPECT_EQ(ent(body)->closestApproach_Asm(ent(0), &a, &b, &d, &shift), 0);
}

TEST_F(TopEntTest, ClashTellsInterferenceFromTouching) {
    const struct {
        double cx;
        int interferes;
        int touching;
    } cases[] = {{5, 1, 0}, {10, 0, 1}, {30, 0, 0}};
    // Both blocks are 10 wide in x. Centred at 5, the other spans 0 to 10 and overlaps by 5; at 10
    // it spans 5 to 15 and shares only the plane x = 5; at 30 it starts at 25, 20 clear.
    for (const auto& c : cases) {
        int other = block(10, 20, 30, c.cx, 0, 0);
        int interferes = -1, touching = -1;
        int n = gcTopEnt_w::topolClash(ent(body), ent(other), nullptr, nullptr, 1, interferes, &touching);
        EXPECT_EQ(interferes, c.interferes) << c.cx;
        EXPECT_EQ(touching, c.touching) << c.cx;
        if (c.interferes || c.touching) {
            EXPECT_GT(n, 0);
        }
        deleteEntity(other);
    }
    // Moved apart by its transform, an overlapping block clashes no more.
    int other = block(10, 20, 30, 5, 0, 0);
    mgXform_c away = mg_TranslateXform(mgVector_c(100, 0, 0));
    int interferes = -1;
    EXPECT_EQ(gcTopEnt_w::topolClash(ent(body), ent(other), nullptr, &away, 0, interferes, nullptr), 0);
    EXPECT_EQ(interferes, 0);
    EXPECT_EQ(gcTopEnt_w::topolClash(ent(0), ent(other), nullptr, nullptr, 0, interferes, nullptr), 0);
}

TEST_F(TopEntTest, MassPropertiesOfABlockAndAFace) {
    double volume = 0, area = 0, mass = 0, inertia[9] = {};
    mgPoint_c centre(9, 9, 9);
    ASSERT_EQ(ent(body)->calcMprop(&volume, 0.0, &area, &centre, &mass, inertia, nullptr), 1);
    EXPECT_NEAR(volume, 6000.0, 1e-6);
    EXPECT_NEAR(area, 2 * (200.0 + 300.0 + 600.0), 1e-6);
    EXPECT_NEAR(mass, 6000.0, 1e-6);
    EXPECT_NEAR(centre.x, 0.0, 1e-9);
    // The x moment of a box is m * (b * b + c * c) / 12, here 6000 * 1300 / 12 = 650000. The mass
    // equals the volume, so the density is 1.
    EXPECT_NEAR(inertia[0], 6000.0 * (20 * 20 + 30 * 30) / 12.0, 1e-3);
    int top = flatFaceAt(body, 2, 15.0);
    double faceArea = 0, perimeter = 0;
    // For a face the same two slots carry area and perimeter: 10 * 20 = 200 and 2 * (10 + 20) =
    // 60.
    ASSERT_EQ(ent(top)->calcMprop(&faceArea, -1.0, &perimeter, nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_NEAR(faceArea, 200.0, 1e-6);
    EXPECT_NEAR(perimeter, 60.0, 1e-6);
    // A fault other than "nothing to measure" is handed back when asked for.
    int fault = 0;
    EXPECT_EQ(ent(0)->calcMprop(&volume, 0.995, nullptr, nullptr, nullptr, nullptr, &fault), 0);
    EXPECT_NE(fault, 0);
}

TEST_F(TopEntTest, PointContainment) {
    int top = flatFaceAt(body, 2, 15.0);
    // The answers are 1 inside, 2 outside and 3 on the boundary. For the top face, (0, 0, 0) is 15
    // below its plane and so outside, and (5, 0, 15) is on its +x edge. The null tag also answers
    // 3.
    const struct {
        int tag;
        mgPoint_c p;
        int expected;
    } cases[] = {
        {body, mgPoint_c(0, 0, 0), 1},   {body, mgPoint_c(50, 0, 0), 2}, {body, mgPoint_c(5, 0, 0), 3},
        {top, mgPoint_c(0, 0, 15), 1},   {top, mgPoint_c(0, 0, 0), 2},   {top, mgPoint_c(5, 0, 15), 3},
        {0, mgPoint_c(0, 0, 0), 3},
    };
    int live = edsps_live_entity_count();
    for (const auto& c : cases) EXPECT_EQ(ent(c.tag)->isPointOn(c.p), c.expected) << c.tag;
    EXPECT_EQ(edsps_live_entity_count(), live);  // the kernel points made are deleted
}

TEST_F(TopEntTest, ExtremeAngleFaceOfAnEdge) {
    int top = flatFaceAt(body, 2, 15.0), side = flatFaceAt(body, 0, 5.0);
    // The edge shared by the top and the +x side.
    int shared = 0;
    for (int e : edgesOf(body)) {
        Box b = boxOf(e);
        // Both x limits at 5 and the lower z limit at 15 leave one edge: the other three edges at
        // x = 5 reach down to z = -15.
        if (std::fabs(b.lo[0] - 5) < 1e-9 && std::fabs(b.hi[0] - 5) < 1e-9 && std::fabs(b.lo[2] - 15) < 1e-9) shared = e;
    }
    ASSERT_NE(shared, 0);
    mgPoint_c mid(5, 0, 15);
    // The face chosen is the one whose outward normal points along the direction: +z gives the
    // top, +x the side.
    EXPECT_EQ(gc_tagOf(ent(shared)->getExtremeAngleFace(mid, mgUnitVector_c(0, 0, 1), nullptr)), top);
    EXPECT_EQ(gc_tagOf(ent(shared)->getExtremeAngleFace(mid, mgUnitVector_c(1, 0, 0), nullptr)), side);
    // Equal scores keep the first face listed.
    std::vector<int> edgeFaces;
    gcEntityArray_c holder;
    int n = as<gcEdge_w>(shared)->getFaces(&holder);
    ASSERT_EQ(n, 2);
    // The direction (1, 0, 1) leans equally to both normals, so only the listing order decides.
    EXPECT_EQ(ent(shared)->getExtremeAngleFace(mid, mgUnitVector_c(1, 0, 1), nullptr), holder.items[0]);
    // Every face through the excluded point is dropped.
    EXPECT_EQ(ent(shared)->getExtremeAngleFace(mid, mgUnitVector_c(0, 0, 1), &mid), nullptr);
    EXPECT_EQ(ent(top)->getExtremeAngleFace(mid, mgUnitVector_c(0, 0, 1), nullptr), nullptr);
}

TEST_F(TopEntTest, ExtremePointOfFacesAndEdgesOnly) {
    int top = flatFaceAt(body, 2, 15.0);
    mgPoint_c p(7, 7, 7);
    // Over the top's corners x + y is greatest at (5, 10), 15 against 5 for the next best, so a
    // single vertex wins.
    gcTopEnt_w* on = ent(top)->findExtremePoint(mgVector_c(1, 1, 0), &p, nullptr, nullptr);
    ASSERT_NE(on, nullptr);
    EXPECT_EQ(on->identity(), gcTopEnt_w::vertexType());
    EXPECT_NEAR(p.x, 5.0, 1e-9);
    EXPECT_NEAR(p.y, 10.0, 1e-9);
    EXPECT_NEAR(p.z, 15.0, 1e-9);
    int edge = edgesOf(body).at(0);
    EXPECT_NE(ent(edge)->findExtremePoint(mgVector_c(0, 0, 1), &p, nullptr, nullptr), nullptr);
    mgPoint_c untouched(1, 2, 3);
    for (int tag : {verticesOf(body).at(0), body, 0})
        EXPECT_EQ(ent(tag)->findExtremePoint(mgVector_c(1, 0, 0), &untouched, nullptr, nullptr), nullptr);
    EXPECT_EQ(untouched, mgPoint_c(1, 2, 3));
}

TEST_F(TopEntTest, PointerAttributeByPointerAndPosition) {
    int face = facesOf(body).at(0);
    int a = 0, b = 0;
    gcAttribDef_w* def = gcPointerAttrib_w::faceAutomation_ad;
    gcPointerAttrib_w* first = gcPointerAttrib_w::makeAttribute(ent(face), def, &a);
    gcPointerAttrib_w* second = gcPointerAttrib_w::makeAttribute(ent(face), def, &b);
    // Both attributes share one definition, so the stored address tells them apart. Position -1
    // searches them all, while a given position must itself hold the pointer: &b is found at 1 but
    // not at 0, where the first attribute made sits.
    EXPECT_EQ(ent(face)->getAttribPointer(def, &b, -1), second);
    EXPECT_EQ(ent(face)->getAttribPointer(def, &a, -1), first);
    EXPECT_EQ(ent(face)->getAttribPointer(def, &b, 1), second);
    EXPECT_EQ(ent(face)->getAttribPointer(def, &b, 0), nullptr);
    EXPECT_EQ(ent(face)->getAttribPointer(def, nullptr, -1), nullptr);
    EXPECT_EQ(ent(0)->getAttribPointer(def, &a, -1), nullptr);
}
