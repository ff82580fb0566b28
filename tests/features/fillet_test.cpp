// Fillets and chamfers on real blocks: new faces, volumes against the exact removed amount,
// the face and per-face outputs, the variable-radius tolerance, and every fault mapping driven
// through the kernel's test seams (the body left as it was, or, for a new face failing the face
// check, the face reported).
#include "tests/support/bodyFixtures.h"
#include "features/gcFilletInternal.h"
#include "brep/gcBody.h"
#include "brep/gcCoEdge.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcVertex.h"
#include "kernel/gcEntityList.h"
#include "mathgeom/mgBBox.h"
#include "mathgeom/mgPoint.h"
#include "edsps/tokens.h"
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <string>

namespace {

using namespace zep::fixtures;

constexpr double kPi = 3.14159265358979323846;
// Block 40 x 30 x 20 centred at the origin.
constexpr double kX = 40, kY = 30, kZ = 20;

// The edge of the body running along `axis` whose box sits at (a, b) in the other two axes
// (in increasing axis order); 0 when none.
int edgeAlong(int body, int axis, double a, double b) {
    const int i = axis == 0 ? 1 : 0, j = axis == 2 ? 1 : 2;
    for (int e : edgesOf(body)) {
        Box box = boxOf(e);
        if (std::fabs(box.lo[i] - a) < 1e-7 && std::fabs(box.hi[i] - a) < 1e-7 && std::fabs(box.lo[j] - b) < 1e-7 &&
            std::fabs(box.hi[j] - b) < 1e-7 && box.hi[axis] - box.lo[axis] > 1e-6)
            return e;
    }
    return 0;
}

// The circular edge of a block with a hole along z at height z.
int ringEdgeAt(int body, double z) {
    for (int e : edgesOf(body)) {
        Box box = boxOf(e);
        if (std::fabs(box.lo[2] - z) < 1e-7 && std::fabs(box.hi[2] - z) < 1e-7 && box.hi[0] - box.lo[0] > 1 &&
            box.hi[0] - box.lo[0] < kX - 1)
            return e;
    }
    return 0;
}

gcEntityList_c* listOf(gcEntityList_c& list, std::initializer_list<int> tags) {
    for (int t : tags) list.add(as<gcTopEnt_w>(t));
    return &list;
}

// Cross-section area (1 - pi/4) r^2 of a fillet's removed corner, and the distance of its
// centroid from the edge, measured along either face.
double filletArea(double r) { return (1.0 - kPi / 4.0) * r * r; }
double filletCentroid(double r) { return r * (5.0 / 6.0 - kPi / 4.0) / (1.0 - kPi / 4.0); }

int g_callbackCalls = 0;
int g_callbackCount = 0;
void countingCallback(gcEntityList_c& attached) {
    ++g_callbackCalls;
    g_callbackCount = attached.count();
}

class FilletTest : public KernelSessionTest {
protected:
    void SetUp() override {
        KernelSessionTest::SetUp();
        g_callbackCalls = g_callbackCount = 0;
    }
    void TearDown() override {
        edsps_seam_clear();
        KernelSessionTest::TearDown();
    }

    utStatus_c fillet(std::initializer_list<int> edges, double r, gcFace_w** first = nullptr,
                      gcFace_w** last = nullptr, gcEntityList_c* faces = nullptr, int** data = nullptr) {
        gcEntityList_c list;
        gcFace_w* f = nullptr;
        return velFilletEdge(listOf(list, edges), r, 0, 0, first ? first : &f, last, faces, data, nullptr,
                             &faults, &blendFault, &faultEnt2, 0);
    }
    int chamfer(std::initializer_list<int> edges, double d1, double d2, gcFace_w** first = nullptr,
                gcFace_w** second = nullptr, gcEntityList_c* faces = nullptr, int** data = nullptr) {
        gcEntityList_c list, drop;
        gcFace_w *f = nullptr, *s = nullptr;
        return velChamferEdge(listOf(list, edges), &drop, d1, d2, first ? first : &f, second ? second : &s, faces,
                              data, nullptr, &faults, &blendFault, &faultEnt2, 0);
    }

    gcEntityList_c faults;
    int blendFault = 0, faultEnt2 = 0;
};

TEST_F(FilletTest, FilletOfOneBlockEdgeRemovesTheCornerAndReportsItsFace) {
    int block = zep::fixtures::block(kX, kY, kZ);
    int edge = edgeAlong(block, 2, kX / 2, kY / 2);
    ASSERT_NE(edge, 0);
    gcBody_w* body = as<gcBody_w>(block);
    const double before = volumeOf(body);

    gcEntityList_c list, faces;
    list.add(as<gcTopEnt_w>(edge));
    gcFace_w *first = nullptr, *last = nullptr;
    int* data = nullptr;
    utStatus_c st = velFilletEdge(&list, 5.0, 0, 0, &first, &last, &faces, &data, countingCallback, &faults,
                                  &blendFault, &faultEnt2, 0);
    ASSERT_TRUE(st.isOk()) << st.getMessageId();
    EXPECT_EQ(g_callbackCalls, 1);
    EXPECT_EQ(g_callbackCount, 1);
    EXPECT_EQ(body->getNumberFaces(), 7);
    EXPECT_NEAR(volumeOf(body), before - filletArea(5.0) * kZ, 1e-3);
    ASSERT_EQ(faces.count(), 1);
    EXPECT_EQ(first, faces.getAt(0));
    EXPECT_EQ(last, first);
    EXPECT_TRUE(first->isCylindrical());
    EXPECT_EQ(first->getBody(), body);
    ASSERT_NE(data, nullptr);
    EXPECT_NE(data[0], 0);  // the blend runs between two faces: the fix step's integer stays
    delete[] data;
    EXPECT_EQ(blendFault, 0);
    EXPECT_EQ(faults.count(), 0);
    EXPECT_EQ(body->check(), 0);
}

TEST_F(FilletTest, FilletOfFourEdgesAppendsAfterTheCallersFacesAndGivesFirstAndLast) {
    int block = zep::fixtures::block(kX, kY, kZ);
    int e[4] = {edgeAlong(block, 2, kX / 2, kY / 2), edgeAlong(block, 2, -kX / 2, kY / 2),
                edgeAlong(block, 2, kX / 2, -kY / 2), edgeAlong(block, 2, -kX / 2, -kY / 2)};
    for (int t : e) ASSERT_NE(t, 0);
    gcBody_w* body = as<gcBody_w>(block);
    const double before = volumeOf(body);
    gcEntityList_c faces;
    int older = zep::fixtures::block(1, 1, 1);
    faces.add(as<gcTopEnt_w>(older));  // an item the caller already had
    gcFace_w *first = nullptr, *last = nullptr;
    int* data = nullptr;
    ASSERT_TRUE(fillet({e[0], e[1], e[2], e[3]}, 3.0, &first, &last, &faces, &data).isOk());
    EXPECT_EQ(body->getNumberFaces(), 10);
    EXPECT_NEAR(volumeOf(body), before - 4 * filletArea(3.0) * kZ, 1e-3);
    ASSERT_EQ(faces.count(), 5);
    EXPECT_EQ(faces.getAt(0), as<gcTopEnt_w>(older));
    EXPECT_EQ(first, faces.getAt(1));
    EXPECT_EQ(last, faces.getAt(4));
    EXPECT_NE(first, last);
    ASSERT_NE(data, nullptr);
    for (int i = 0; i < 4; ++i) EXPECT_NE(data[i], 0) << i;
    delete[] data;
}

TEST_F(FilletTest, FilletAndChamferOfTheHoleLipFollowTheRing) {
    // Pappus: the removed corner turns about the hole's axis at the hole radius plus its centroid.
    const double hole = 5.0, r = 2.0;
    int solid = blockWithHole(kX, kY, kZ, hole);
    gcBody_w* body = as<gcBody_w>(solid);
    int top = ringEdgeAt(solid, kZ / 2), bottom = ringEdgeAt(solid, -kZ / 2);
    ASSERT_NE(top, 0);
    ASSERT_NE(bottom, 0);
    double v0 = volumeOf(body);

    ASSERT_TRUE(fillet({top}, r).isOk());
    EXPECT_EQ(body->getNumberFaces(), 8);
    double v1 = volumeOf(body);
    EXPECT_NEAR(v1, v0 - 2 * kPi * (hole + filletCentroid(r)) * filletArea(r), 1e-2);

    gcFace_w *first = nullptr, *second = nullptr;
    ASSERT_EQ(chamfer({bottom}, r, r, &first, &second), 0);
    EXPECT_EQ(body->getNumberFaces(), 9);
    EXPECT_NEAR(volumeOf(body), v1 - 2 * kPi * (hole + r / 3) * (r * r / 2), 1e-2);
    EXPECT_TRUE(first->isConical());
    EXPECT_EQ(second, nullptr);  // one new face
    EXPECT_EQ(body->check(), 0);
}

TEST_F(FilletTest, ChamferRemovesTheTriangularPrismAndGivesTwoFaces) {
    int block = zep::fixtures::block(kX, kY, kZ);
    gcBody_w* body = as<gcBody_w>(block);
    int a = edgeAlong(block, 0, kY / 2, kZ / 2), b = edgeAlong(block, 0, -kY / 2, kZ / 2);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    const double before = volumeOf(body);
    gcFace_w *first = nullptr, *second = nullptr;
    gcEntityList_c faces;
    int* data = nullptr;
    ASSERT_EQ(chamfer({a, b}, 2.0, 3.0, &first, &second, &faces, &data), 0);
    EXPECT_EQ(body->getNumberFaces(), 8);
    EXPECT_NEAR(volumeOf(body), before - 2 * (2.0 * 3.0 / 2) * kX, 1e-6);
    ASSERT_EQ(faces.count(), 2);
    EXPECT_EQ(first, faces.getAt(0));
    EXPECT_EQ(second, faces.getAt(1));
    EXPECT_TRUE(first->isPlanar());
    ASSERT_NE(data, nullptr);
    delete[] data;
}

TEST_F(FilletTest, ChamferThatTheCheckCannotMakeIsDroppedBeforeTheFix) {
    // A thin plate: 5 x 5 fits across the top and side faces of a vertical edge, not the 4 mm
    // high side face of an edge of the top.
    int block = zep::fixtures::block(kX, kY, 4.0);
    gcBody_w* body = as<gcBody_w>(block);
    int vertical = edgeAlong(block, 2, kX / 2, kY / 2), topEdge = edgeAlong(block, 0, kY / 2, 2.0);
    ASSERT_NE(vertical, 0);
    ASSERT_NE(topEdge, 0);
    const double before = volumeOf(body);
    ASSERT_EQ(chamfer({vertical, topEdge}, 5.0, 5.0), 0);
    EXPECT_EQ(body->getNumberFaces(), 7);
    EXPECT_NEAR(volumeOf(body), before - 12.5 * 4.0, 1e-6);
}

TEST_F(FilletTest, VariableFilletRunsFromTheStartRadiusToTheEndRadiusAlongTheCoedge) {
    int block = zep::fixtures::block(kX, kY, kZ);
    gcBody_w* body = as<gcBody_w>(block);
    gcEdge_w* edge = as<gcEdge_w>(edgeAlong(block, 2, kX / 2, kY / 2));
    ASSERT_NE(edge, nullptr);
    gcCoEdge_w** fins = nullptr;
    int n = 0;
    edge->getCoEdges(&n, &fins);
    ASSERT_GE(n, 1);
    gcCoEdge_w* fin = fins[0];
    gc_MemoryFree(fins);
    mgPoint_c start, end;
    fin->getEndPts(&start, &end);
    const double before = volumeOf(body);

    gcEntityList_c coedges, faces;
    coedges.add(fin);
    double radii[2] = {2.0, 4.0};
    int* data = nullptr;
    utStatus_c st = velVarFilletEdges(&coedges, radii, 0, 0, 0, 0, &faces, &data, &faults, &blendFault,
                                      &faultEnt2, 0);
    ASSERT_TRUE(st.isOk()) << st.getMessageId();
    EXPECT_EQ(body->getNumberFaces(), 7);
    ASSERT_EQ(faces.count(), 1);
    ASSERT_NE(data, nullptr);
    delete[] data;
    // A linear radius removes (1 - pi/4) L (r0^2 + r0 r1 + r1^2) / 3, near enough for a rolling ball.
    const double removed = (1.0 - kPi / 4.0) * kZ * (4.0 + 8.0 + 16.0) / 3.0;
    EXPECT_NEAR(volumeOf(body), before - removed, 0.02 * removed);
    // The blend's reach from the edge (across one face or the other) is the start radius at the
    // coedge's start point and the end radius at its end point.
    gcVertex_w** verts = nullptr;
    int nv = 0;
    as<gcFace_w>(gc_tagOf(faces.getAt(0)))->getVerts(&nv, &verts);
    int seen = 0;
    for (int i = 0; i < nv; ++i) {
        mgPoint_c p = verts[i]->point();
        const double reach = (kX / 2 - p.x) + (kY / 2 - p.y);
        if (reach < 1e-6) continue;  // a vertex on the edge itself
        ++seen;
        EXPECT_NEAR(reach, std::fabs(p.z - start.z) < 1e-6 ? 2.0 : 4.0, 1e-3) << p.x << " " << p.y << " " << p.z;
    }
    gc_MemoryFree(verts);
    EXPECT_EQ(seen, 4);
}

TEST(FilletToleranceTest, VariableFilletToleranceFollowsTheMeanAndTheSmallestRadius) {
    struct Case {
        double r0, r1;
        int mode;
        double expected;
    } cases[] = {
        {2.0, 4.0, 0, 0.003},     {2.0, 4.0, 1, 0.03},      {0.01, 100.0, 0, 0.001},
        {1e-4, 1e-4, 0, 1e-6},    {0.0, 0.0, 0, 1e-6},      {0.0, -5.0, 1, 1e-5},
    };
    for (const Case& c : cases) {
        double radii[2] = {c.r0, c.r1};
        EXPECT_NEAR(gc_varFilletTolerance(2, radii, c.mode), c.expected, 1e-12)
            << c.r0 << " " << c.r1 << " mode " << c.mode;
    }
    double four[4] = {2.0, 4.0, 6.0, 8.0};
    EXPECT_NEAR(gc_varFilletTolerance(4, four, 0), 0.005, 1e-12);
}

// Every kernel fault the three entry points map, armed on a real block; the body must come back
// as it was, and a later fillet of another edge must not meet the failed blends.
TEST_F(FilletTest, EveryKernelFaultMapsToItsMessageWithTheBodyUnchanged) {
    enum Entry { Fillet, VarFillet, Chamfer };
    enum Arm { Fault, State };
    struct Case {
        Entry entry;
        const char* routine;
        Arm arm;
        int code;
        int message;  // the chamfer's return code for Chamfer rows
        utSeverity_e severity;
    } cases[] = {
        {Fillet, "BLECRB", Fault, 900, 10192, utSeverityError},
        {Fillet, "BLECRB", Fault, 920, 10192, utSeverityError},
        {Fillet, "BLEFIX", Fault, 900, 11451, utSeverityWarning},
        {Fillet, "BLEFIX", Fault, 920, 10935, utSeverityWarning},
        {Fillet, "BLEFIX", Fault, 9010, 10192, utSeverityWarning},
        {Fillet, "BLEFIX", State, 16053, 10500, utSeverityWarning},
        {Fillet, "BLEFIX", State, 16062, 11209, utSeverityWarning},
        {Fillet, "BLEFIX", State, 16067, 11209, utSeverityWarning},
        {Fillet, "BLEFIX", State, 16064, 11857, utSeverityWarning},
        {Fillet, "BLEFIX", State, 16071, 11992, utSeverityWarning},
        {Fillet, "BLEFIX", State, 16099, 10192, utSeverityWarning},
        {VarFillet, "BLECVR", Fault, 900, 11451, utSeverityWarning},
        {VarFillet, "BLECVR", Fault, 920, 10935, utSeverityWarning},
        {VarFillet, "BLECVR", Fault, 9004, 10192, utSeverityWarning},
        {VarFillet, "BLEFIX", Fault, 900, 11451, utSeverityWarning},
        {VarFillet, "BLEFIX", State, 16053, 10500, utSeverityWarning},
        {VarFillet, "BLEFIX", State, 16062, 11209, utSeverityWarning},
        {VarFillet, "BLEFIX", State, 16064, 11857, utSeverityWarning},
        {VarFillet, "BLEFIX", State, 16071, 11992, utSeverityWarning},
        {Chamfer, "BLECRB", Fault, 920, 1058, utSeverityNone},
        {Chamfer, "BLECRB", Fault, 900, 1057, utSeverityNone},
        {Chamfer, "BLEFIX", Fault, 900, 1056, utSeverityNone},
        {Chamfer, "BLEFIX", State, 16053, 1055, utSeverityNone},
        {Chamfer, "BLEFIX", State, 16064, 1056, utSeverityNone},
    };
    int block = zep::fixtures::block(kX, kY, kZ);
    gcBody_w* body = as<gcBody_w>(block);
    int edge = edgeAlong(block, 2, kX / 2, kY / 2);
    ASSERT_NE(edge, 0);
    const int facesBefore = body->getNumberFaces();
    const double volumeBefore = volumeOf(body);

    for (const Case& c : cases) {
        const std::string what = std::string(c.routine) + " " + std::to_string(c.code);
        faults.removeAll();
        blendFault = faultEnt2 = 0;
        if (c.arm == Fault)
            edsps_seam_arm(c.routine, c.code);
        else
            edsps_seam_arm_state(c.routine, c.code);
        if (c.entry == Chamfer) {
            EXPECT_EQ(chamfer({edge}, 2.0, 2.0), c.message) << what;
        } else {
            utStatus_c st;
            if (c.entry == Fillet) {
                st = fillet({edge}, 2.0);
            } else {
                gcEdge_w* e = as<gcEdge_w>(edge);
                gcCoEdge_w** fins = nullptr;
                int n = 0;
                e->getCoEdges(&n, &fins);
                gcEntityList_c coedges;
                coedges.add(fins[0]);
                gc_MemoryFree(fins);
                double radii[2] = {2.0, 3.0};
                st = velVarFilletEdges(&coedges, radii, 1, 1, 0, 0, nullptr, nullptr, &faults, &blendFault,
                                       &faultEnt2, 0);
            }
            EXPECT_EQ(st.getMessageId(), c.message) << what;
            EXPECT_EQ(st.getSeverity(), c.severity) << what;
        }
        EXPECT_EQ(edsps_seam_pending(), 0) << what;
        EXPECT_EQ(blendFault, c.arm == State ? c.code : 0) << what;
        EXPECT_EQ(body->getNumberFaces(), facesBefore) << what;
        EXPECT_NEAR(volumeOf(body), volumeBefore, 1e-9) << what;
        edsps_seam_clear();
    }
    // The failed blends were dropped: a fillet of another edge makes one face only.
    ASSERT_TRUE(fillet({edgeAlong(block, 2, -kX / 2, -kY / 2)}, 2.0).isOk());
    EXPECT_EQ(body->getNumberFaces(), facesBefore + 1);
}

// A new blend face that fails the face check (armed on the kernel's check) is reported with the
// face in the fault list; the blend is made, so the face belongs to the changed body. The
// chamfer's check filters benign tokens, so a loop fault is used throughout.
TEST_F(FilletTest, NewFaceFailingTheFaceCheckIsReportedWithTheFace) {
    enum Entry { Fillet, VarFillet, Chamfer };
    struct Case {
        Entry entry;
        int message;  // the chamfer's return code for the Chamfer row
        utSeverity_e severity;
    } cases[] = {
        {Fillet, 12140, utSeverityError},
        {VarFillet, 12140, utSeverityWarning},
        {Chamfer, 1056, utSeverityNone},
    };
    for (const Case& c : cases) {
        const std::string what = "entry " + std::to_string(int(c.entry));
        int block = zep::fixtures::block(kX, kY, kZ);
        gcBody_w* body = as<gcBody_w>(block);
        int edge = edgeAlong(block, 2, kX / 2, kY / 2);
        ASSERT_NE(edge, 0) << what;
        faults.removeAll();
        blendFault = faultEnt2 = 0;
        gcEntityList_c faces;
        gcFace_w *first = nullptr, *other = nullptr;
        int* data = nullptr;
        edsps_seam_arm_state("CHCKEN", edsps::CHECK_FAULT_LOOPS_INTERSECT);
        if (c.entry == Chamfer) {
            EXPECT_EQ(chamfer({edge}, 2.0, 2.0, &first, &other, &faces, &data), c.message) << what;
            EXPECT_EQ(other, nullptr) << what;
        } else {
            utStatus_c st;
            if (c.entry == Fillet) {
                st = fillet({edge}, 2.0, &first, &other, &faces, &data);
                EXPECT_EQ(other, nullptr) << what;
            } else {
                gcCoEdge_w** fins = nullptr;
                int n = 0;
                as<gcEdge_w>(edge)->getCoEdges(&n, &fins);
                ASSERT_GE(n, 1) << what;
                gcEntityList_c coedges;
                coedges.add(fins[0]);
                gc_MemoryFree(fins);
                double radii[2] = {2.0, 3.0};
                st = velVarFilletEdges(&coedges, radii, 0, 0, 0, 0, &faces, &data, &faults, &blendFault, &faultEnt2,
                                       0);
            }
            EXPECT_EQ(st.getMessageId(), c.message) << what;
            EXPECT_EQ(st.getSeverity(), c.severity) << what;
        }
        EXPECT_EQ(edsps_seam_pending(), 0) << what;  // the face check ran and met the armed fault
        EXPECT_EQ(blendFault, 0) << what;
        EXPECT_EQ(first, nullptr) << what;
        // The chamfer hands out its per-face array before the face check, the fillets after it.
        EXPECT_EQ(data != nullptr, c.entry == Chamfer) << what;
        delete[] data;
        ASSERT_EQ(faces.count(), 1) << what;
        ASSERT_EQ(faults.count(), 1) << what;
        EXPECT_EQ(gc_tagOf(faults.getAt(0)), gc_tagOf(faces.getAt(0))) << what;
        EXPECT_EQ(as<gcFace_w>(gc_tagOf(faults.getAt(0)))->getBody(), body) << what;
        EXPECT_EQ(body->getNumberFaces(), 7) << what;
        edsps_seam_clear();
    }
}

// Sizes of zero or below are refused when the blends are attached: the fillet with 10192
// (severity 3), the chamfer with 1058; the body is unchanged and takes a good blend afterwards.
TEST_F(FilletTest, SizesOfZeroOrBelowAreRefusedOnAttach) {
    int block = zep::fixtures::block(kX, kY, kZ);
    gcBody_w* body = as<gcBody_w>(block);
    int edge = edgeAlong(block, 2, kX / 2, kY / 2);
    const double before = volumeOf(body);
    for (double r : {0.0, -2.0}) {
        utStatus_c st = fillet({edge}, r);
        EXPECT_EQ(st.getMessageId(), 10192) << r;
        EXPECT_EQ(st.getSeverity(), utSeverityError) << r;
    }
    for (auto d : {std::make_pair(0.0, 2.0), std::make_pair(2.0, -1.0)})
        EXPECT_EQ(chamfer({edge}, d.first, d.second), 1058) << d.first << " x " << d.second;
    EXPECT_EQ(body->getNumberFaces(), 6);
    EXPECT_NEAR(volumeOf(body), before, 1e-9);
    ASSERT_TRUE(fillet({edge}, 2.0).isOk());
    EXPECT_EQ(body->getNumberFaces(), 7);
}

TEST_F(FilletTest, TooLargeSizeOnARealBodyIsReportedWithTheBodyUnchanged) {
    int block = zep::fixtures::block(kX, kY, kZ);
    gcBody_w* body = as<gcBody_w>(block);
    int edge = edgeAlong(block, 2, kX / 2, kY / 2);
    const double before = volumeOf(body);

    gcFace_w *first = nullptr, *last = nullptr;
    int* data = nullptr;
    // 31 is wider than the 30 mm face beside the edge.
    utStatus_c st = fillet({edge}, 31.0, &first, &last, nullptr, &data);
    EXPECT_EQ(st.getMessageId(), 10500);
    EXPECT_EQ(st.getSeverity(), utSeverityWarning);
    EXPECT_EQ(blendFault, 16053);
    ASSERT_EQ(faults.count(), 1);
    EXPECT_EQ(gc_tagOf(faults.getAt(0)), edge);
    EXPECT_NE(faultEnt2, 0);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(last, nullptr);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(body->getNumberFaces(), 6);
    EXPECT_NEAR(volumeOf(body), before, 1e-9);

    // A chamfer that does not fit is dropped by the check, so nothing is left to make.
    blendFault = 0;
    EXPECT_EQ(chamfer({edge}, 45.0, 45.0), 1056);
    EXPECT_EQ(body->getNumberFaces(), 6);
    EXPECT_NEAR(volumeOf(body), before, 1e-9);

    // The body takes a fitting fillet afterwards.
    ASSERT_TRUE(fillet({edge}, 5.0).isOk());
    EXPECT_EQ(body->getNumberFaces(), 7);
}

TEST_F(FilletTest, EmptyOrMissingEdgeListsFailWithoutAKernelCall) {
    gcEntityList_c empty;
    gcFace_w *first = nullptr, *second = nullptr;
    utStatus_c st = velFilletEdge(&empty, 2.0, 0, 0, &first, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, 0);
    EXPECT_EQ(st.getMessageId(), 10192);
    EXPECT_EQ(st.getSeverity(), utSeverityWarning);
    double radii[2] = {1, 1};
    EXPECT_EQ(velVarFilletEdges(nullptr, radii, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, 0)
                  .getMessageId(),
              10192);
    EXPECT_EQ(velChamferEdge(&empty, nullptr, 1, 1, &first, &second, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, 0),
              1057);
}

} // namespace
