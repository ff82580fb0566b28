// Offset, thicken, shell and draft on real bodies: volumes against their formulas, the
// originals the makers leave alone, the identities thickening hands to the walls, the shell's
// tolerance and lists, and the draft of an extruded block's side faces.
#include "tests/support/bodyFixtures.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcFaceId.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/suDynArray.h"
#include "modelling/gcBodyOffset.h"
#include "modelling/gcBodyShell.h"
#include "edsps/testSeam.h"
#include <cmath>

using namespace zep::fixtures;

namespace {
class OffsetShellTest : public KernelSessionTest {};

// A 40 x 30 x 20 block from z = 0 to z = 20: the solid a 40 x 30 profile extruded by 20 makes.
int extrudedBlock() { return block(40.0, 30.0, 20.0, 0.0, 0.0, 10.0); }

// Volume of the block with its sides tapered by a about the plane z = top, the section growing
// by 2 s tan(a) per side at depth s below it.
double taperedBlock(double a, double h = 20.0, double x = 40.0, double y = 30.0) {
    double t = std::tan(a);
    return h * (x * y + (x + y) * h * t + 4.0 / 3.0 * h * h * t * t);
}

std::vector<gcFace_w*> sideFaces(int tag) {
    std::vector<gcFace_w*> out;
    for (int f : facesOf(tag)) {
        Box b = boxOf(f);
        if (b.hi[2] - b.lo[2] > 1e-6) out.push_back(as<gcFace_w>(f));
    }
    return out;
}
}  // namespace

TEST_F(OffsetShellTest, OffsetCopyMovesEveryFaceAndLeavesTheOriginal) {
    int tag = block(40.0, 30.0, 20.0);
    utStatus_c status;
    gcBody_w* bigger = gcBody_w::makeOffset(body(tag), 2.0, 0, 0, &status);
    ASSERT_NE(bigger, nullptr);
    EXPECT_TRUE(status.isOk());
    EXPECT_NEAR(volumeOf(bigger), 44.0 * 34.0 * 24.0, 1e-6);
    EXPECT_NEAR(volumeOf(body(tag)), 40.0 * 30.0 * 20.0, 1e-6);
    gcBody_w* smaller = gcBody_w::makeOffset(body(tag), 3.0, 1, 0, &status);
    ASSERT_NE(smaller, nullptr) << "mode 1 offsets by -3";
    EXPECT_NEAR(volumeOf(smaller), 34.0 * 24.0 * 14.0, 1e-6);
    EXPECT_DOUBLE_EQ(gc_offsetTolerance(0.00005), 1e-6);
    EXPECT_DOUBLE_EQ(gc_offsetTolerance(2.0), 0.02);
    EXPECT_DOUBLE_EQ(gc_offsetTolerance(-2.0), 0.02);

    // An offset that cannot be made: null, 10929, the original unchanged and no copy left.
    int live = edsps_live_entity_count();
    EXPECT_EQ(gcBody_w::makeOffset(body(tag), -30.0, 0, 0, &status), nullptr);
    EXPECT_EQ(status.getMessageId(), 10929);
    EXPECT_EQ(edsps_live_entity_count(), live);
    EXPECT_NEAR(volumeOf(body(tag)), 40.0 * 30.0 * 20.0, 1e-6);
    // The in-place worker changes the body it is given.
    EXPECT_EQ(gc_offsetBody(body(tag), 1.0, 0, 0, nullptr), body(tag));
    EXPECT_NEAR(volumeOf(body(tag)), 42.0 * 32.0 * 22.0, 1e-6);
    EXPECT_EQ(gc_offsetBody(nullptr, 1.0, 0, 0, &status), nullptr);
}

TEST_F(OffsetShellTest, ThickenGivesTheSheetThicknessOnTheChosenSides) {
    struct Case {
        int mode;
        double d[2];
        double zlow, zhigh;
    } cases[] = {{0, {2.0, 9.0}, 0.0, 2.0}, {1, {2.0, 9.0}, -2.0, 0.0}, {2, {2.0, 1.0}, -1.0, 2.0}};
    for (const Case& c : cases) {
        int sheet = planarSheet(10.0);  // z = 0, normal +z
        // Each sheet edge carries an edge identity that its wall is to receive.
        std::vector<int> sheetEdges = edgesOf(sheet);
        for (size_t i = 0; i < sheetEdges.size(); ++i) {
            int id = 100 + int(i);
            gcPointerAttrib_w::makeAttribute(as<gcEdge_w>(sheetEdges[i]), gcFaceIdAttrib_w::edgeId_ad, 1, &id);
        }
        utStatus_c status;
        double distances[2] = {c.d[0], c.d[1]};
        gcBody_w* solid = gcBody_w::makeThicken(body(sheet), distances, c.mode, 0, 1, 0, &status);
        ASSERT_NE(solid, nullptr) << "mode " << c.mode;
        EXPECT_EQ(bodyType(solid->tag()), 5601);
        EXPECT_EQ(bodyType(sheet), 5602) << "the given sheet is unchanged";
        Box b = boxOf(solid->tag());
        EXPECT_NEAR(b.lo[2], c.zlow, 1e-6) << "mode " << c.mode;
        EXPECT_NEAR(b.hi[2], c.zhigh, 1e-6) << "mode " << c.mode;
        EXPECT_NEAR(volumeOf(solid), 100.0 * (c.zhigh - c.zlow), 1e-6);
        std::vector<int> ids;
        for (int f : facesOf(solid->tag())) {
            std::vector<int> v = pointerAttribInts(as<gcFace_w>(f), gcFaceIdAttrib_w::fromEdgeId_ad);
            if (!v.empty()) {
                ids.push_back(v[0]);
                Box fb = boxOf(f);
                EXPECT_NEAR(fb.hi[2] - fb.lo[2], c.zhigh - c.zlow, 1e-6) << "a side wall";
            }
        }
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, (std::vector<int>{100, 101, 102, 103}));
    }
    // Other modes thicken by nothing: a failure; nothing is left behind.
    int sheet = planarSheet(10.0);
    double d[2] = {2.0, 2.0};
    utStatus_c status;
    int live = edsps_live_entity_count();
    EXPECT_EQ(gcBody_w::makeThicken(body(sheet), d, 5, 0, 0, 0, &status), nullptr);
    EXPECT_EQ(status.getMessageId(), 10929);
    EXPECT_EQ(edsps_live_entity_count(), live);
    EXPECT_EQ(gc_thickenSheet(nullptr, d, 0, 0, 0, 0, &status), nullptr);
}

TEST_F(OffsetShellTest, ShellHollowsWithTheFacesRemoved) {
    int tag = extrudedBlock();
    gcEntityList_c remove, outer, inner, rims;
    remove.add(as<gcFace_w>(flatFaceAt(tag, 2, 20.0)));
    ASSERT_EQ(body(tag)->shellBody(&remove, 2.0, nullptr, nullptr, &outer, &inner, 0, 0, &rims, 0), 0);
    EXPECT_NEAR(volumeOf(body(tag)), 40.0 * 30.0 * 20.0 - 36.0 * 26.0 * 18.0, 1e-4);
    // List A holds the outer walls (the faces that stayed), list B the inner ones.
    EXPECT_EQ(outer.count(), 5);
    EXPECT_EQ(inner.count(), 5);
    for (int i = 0; i < inner.count(); ++i) {
        Box b = boxOf(inner.getAt(i)->tag());
        EXPECT_GE(b.lo[0], -18.0 - 1e-6);
        EXPECT_LE(b.hi[0], 18.0 + 1e-6);
    }

    // A negative thickness grows the walls outwards and swaps the lists in the kernel call:
    // A still holds the outer walls, now the offset ones.
    int other = extrudedBlock();
    gcEntityList_c remove2, a2, b2;
    remove2.add(as<gcFace_w>(flatFaceAt(other, 2, 20.0)));
    ASSERT_EQ(body(other)->shellBody(&remove2, -2.0, nullptr, nullptr, &a2, &b2, 0, 0, nullptr, 0), 0);
    EXPECT_NEAR(volumeOf(body(other)), 44.0 * 34.0 * 22.0 - 40.0 * 30.0 * 20.0, 1e-4);
    ASSERT_EQ(a2.count(), 5);
    double lowest = 0.0;
    for (int i = 0; i < a2.count(); ++i) lowest = std::min(lowest, boxOf(a2.getAt(i)->tag()).lo[2]);
    EXPECT_NEAR(lowest, -2.0, 1e-6);

    // A face with its own thickness.
    int third = extrudedBlock();
    gcEntityList_c remove3, own;
    remove3.add(as<gcFace_w>(flatFaceAt(third, 2, 20.0)));
    own.add(as<gcFace_w>(flatFaceAt(third, 2, 0.0)));
    suDynamicArray<double> ownT;
    ownT.Add(5.0);
    ASSERT_EQ(body(third)->shellBody(&remove3, 2.0, &own, &ownT, nullptr, nullptr, 0, 0, nullptr, 0), 0);
    EXPECT_NEAR(volumeOf(body(third)), 40.0 * 30.0 * 20.0 - 36.0 * 26.0 * 15.0, 1e-4);

    // Failures: the host message of each kernel result; the body stays as it was.
    int plain = extrudedBlock();
    gcEntityList_c none, top;
    top.add(as<gcFace_w>(flatFaceAt(plain, 2, 20.0)));
    EXPECT_EQ(body(plain)->shellBody(&none, 2.0, nullptr, nullptr, nullptr, nullptr, 0, 0, nullptr, 0), 10095);
    EXPECT_EQ(body(plain)->shellBody(nullptr, 2.0, nullptr, nullptr, nullptr, nullptr, 0, 0, nullptr, 0), 10095);
    EXPECT_EQ(body(plain)->shellBody(&top, 0.0, nullptr, nullptr, nullptr, nullptr, 0, 0, nullptr, 0), 12139);
    EXPECT_EQ(body(plain)->shellBody(&top, 16.0, nullptr, nullptr, nullptr, nullptr, 0, 0, nullptr, 0), 12135);
    EXPECT_NEAR(volumeOf(body(plain)), 40.0 * 30.0 * 20.0, 1e-6);
}

TEST_F(OffsetShellTest, ShellTolerance) {
    struct Case {
        double t, radius;
        int flag;
        double expected;
    } cases[] = {
        {2.0, 10.0, 0, 0.01},
        {0.05, 10.0, 0, 0.05 * 0.00999000999000999},
        {0.00001, 10.0, 0, 1e-6},
        {-2.0, 10.0, 1, 0.01 * 7.71},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(gc_shellTolerance(c.t, c.radius, c.flag), c.expected, 1e-15) << c.t;
}

TEST_F(OffsetShellTest, DraftOfAnExtrudedBlockTapersItsSidesAboutTheEndFace) {
    int tag = extrudedBlock();
    gcFace_w* end = as<gcFace_w>(flatFaceAt(tag, 2, 20.0));
    std::vector<gcFace_w*> sides = sideFaces(tag);
    int source[3] = {1, 7, 0};
    for (gcFace_w* f : sides) gcPointerAttrib_w::makeAttribute(f, gcFaceIdAttrib_w::edgeSource_ad, 3, source);
    ASSERT_EQ(body(tag)->draftExtrudedBody(end, 0.1), 1);
    EXPECT_NEAR(volumeOf(body(tag)), taperedBlock(0.1), 1e-6 * taperedBlock(0.1));
    for (gcFace_w* f : sides) {
        EXPECT_TRUE(f->isValid()) << "tapered faces keep their tags";
        EXPECT_EQ(gcAttrib_w::getFromEntity(f, gcFaceIdAttrib_w::edgeSource_ad), nullptr);
    }
    Box b = boxOf(tag);
    EXPECT_NEAR(b.hi[0], 20.0 + 20.0 * std::tan(0.1), 1e-6) << "widest at the start";

    // A negative angle tapers the other way about the same edges.
    int other = extrudedBlock();
    ASSERT_EQ(body(other)->draftExtrudedBody(as<gcFace_w>(flatFaceAt(other, 2, 20.0)), -0.1), 1);
    double t = std::tan(0.1);
    EXPECT_NEAR(volumeOf(body(other)), 20.0 * (1200.0 - 70.0 * 20.0 * t + 4.0 / 3.0 * 400.0 * t * t), 1e-3);

    // A tiny angle changes nothing.
    int third = extrudedBlock();
    EXPECT_EQ(body(third)->draftExtrudedBody(as<gcFace_w>(flatFaceAt(third, 2, 20.0)), 1e-12), 1);
    EXPECT_NEAR(volumeOf(body(third)), 24000.0, 1e-9);
}

TEST_F(OffsetShellTest, DraftBodyFindsHingesOnTheNeutralPlaneOrTapersAboutIt) {
    // The neutral plane through the top edges: each side face hinges on its top edge.
    int tag = extrudedBlock();
    std::vector<gcFace_w*> sides = sideFaces(tag);
    mgPoint_c top(0.0, 0.0, 20.0), middle(0.0, 0.0, 10.0);
    mgUnitVector_c up(0.0, 0.0, 1.0);
    ASSERT_EQ(body(tag)->draftBody(int(sides.size()), top, up, sides.data(), nullptr, 0.1), 1);
    EXPECT_NEAR(volumeOf(body(tag)), taperedBlock(0.1), 1e-6 * taperedBlock(0.1));

    // Through the middle no side face has an edge on the plane: the faces taper about it, the
    // section shrinking above and growing below, so the linear terms cancel.
    int other = extrudedBlock();
    std::vector<gcFace_w*> otherSides = sideFaces(other);
    ASSERT_EQ(body(other)->draftBody(int(otherSides.size()), middle, up, otherSides.data(), nullptr, 0.1), 1);
    double t = std::tan(0.1);
    EXPECT_NEAR(volumeOf(body(other)), 24000.0 + 4.0 * t * t * 2000.0 / 3.0, 1e-3);

    // With hinge edges given.
    int third = extrudedBlock();
    std::vector<gcFace_w*> thirdSides = sideFaces(third);
    std::vector<gcEdge_w*> hinges;
    for (gcFace_w* f : thirdSides) {
        int n = 0;
        gcEdge_w** edges = nullptr;
        f->getEdges(&n, &edges);
        for (int i = 0; i < n; ++i) {
            Box eb = boxOf(edges[i]->tag());
            if (std::fabs(eb.lo[2] - 20.0) < 1e-9 && std::fabs(eb.hi[2] - 20.0) < 1e-9) hinges.push_back(edges[i]);
        }
        gc_MemoryFree(edges);
    }
    ASSERT_EQ(hinges.size(), thirdSides.size());
    // Two edges of 40 and two of 30: their box spheres' mean radius is 17.5.
    EXPECT_NEAR(gc_isoclineTaperTolerance(int(hinges.size()), hinges.data()), 0.00175, 1e-9);
    ASSERT_EQ(body(third)->draftBody(int(thirdSides.size()), top, up, thirdSides.data(), hinges.data(), -0.1), 1);
    EXPECT_NEAR(volumeOf(body(third)), 20.0 * (1200.0 - 70.0 * 20.0 * t + 4.0 / 3.0 * 400.0 * t * t), 1e-3);

    int fourth = extrudedBlock();
    EXPECT_EQ(body(fourth)->draftBody(0, top, up, nullptr, nullptr, 1e-12), 1);
    EXPECT_NEAR(volumeOf(body(fourth)), 24000.0, 1e-9);
}
