// Holes in a plate: volumes removed against the profile revolved a full turn (Pappus), the trim at
// a stop face, and the bad inputs and kernel faults that must leave the plate as it was.
#include "tests/support/bodyFixtures.h"
#include "features/gcHole.h"
#include "brep/gcBody.h"
#include "brep/gcFace.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcFaceId.h"
#include "kernel/gcMessageIds.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/mgXform.h"
#include "edsps/testSeam.h"
#include "edsps/tokens.h"
#include <gtest/gtest.h>
#include <cmath>

namespace {

using namespace zep::fixtures;

constexpr double kPi = 3.14159265358979323846;
// The plate 40 x 30 x 10 centred at the origin: top z = 5, bottom z = -5.
constexpr double kPlate = 40.0 * 30.0 * 10.0;

class HoleTest : public KernelSessionTest {
protected:
    void SetUp() override {
        KernelSessionTest::SetUp();
        plate = block(40, 30, 10);
        ASSERT_NE(plate, 0);
        top = as<gcFace_w>(flatFaceAt(plate, 2, 5.0));
        bottom = as<gcFace_w>(flatFaceAt(plate, 2, -5.0));
        ASSERT_NE(top, nullptr);
    }
    void TearDown() override {
        edsps_seam_clear();
        KernelSessionTest::TearDown();
    }
    // A rectangle profile x in [0, width], y in [y0, y0 + height] of the plane z = 0.
    static gcBody_w* rectangle(double width, double y0, double height) {
        int b = boxFromTo(0, y0, -1, width, y0 + height, 0);
        int sheet = sheetOfFaceAt(b, 2, 0.0);
        deleteEntity(b);
        return body(sheet);
    }
    // The tool of the profile placed at p1 on the top face, profile origin on p1, axis along y.
    gcBody_w* tool(gcBody_w* profile, const mgPoint_c& at, mgXform_c* back = nullptr) {
        mgPoint_c p1 = at, p2(0, 0, 0);
        mgUnitVector_c axis(0, 1, 0);
        mgXform_c local;
        return vel_HoleTool(top, &p1, &p2, &axis, back != nullptr ? back : &local, profile, nullptr, nullptr);
    }
    int plate = 0;
    gcFace_w* top = nullptr;
    gcFace_w* bottom = nullptr;
};

TEST_F(HoleTest, PlanarFaceRuleTakesTheFirstPlaneThroughThePoint) {
    mgPoint_c onTop(1, 2, 5), offTop(1, 2, 5 + 1e-7), onTopWithinTolerance(1, 2, 5 + 1e-9);
    EXPECT_EQ(gc_GetPlanarFace(body(plate), &onTop), top);
    EXPECT_EQ(gc_GetPlanarFace(body(plate), &onTopWithinTolerance), top);
    EXPECT_EQ(gc_GetPlanarFace(body(plate), &offTop), nullptr);
    // A cylinder's curved face never holds the point; its caps do.
    int c = cylinder(5, 20);
    mgPoint_c onSide(5, 0, 10);
    EXPECT_EQ(gc_GetPlanarFace(body(c), &onSide), nullptr);
    EXPECT_EQ(gc_GetPlanarFace(nullptr, &onTop), nullptr);
    const int entities = edsps_live_entity_count();
    gc_GetPlanarFace(body(plate), &onTop);
    EXPECT_EQ(edsps_live_entity_count(), entities);
}

TEST_F(HoleTest, ToolIsTheProfileRevolvedAboutTheHoleAxisIntoTheMaterial) {
    mgXform_c back;
    gcBody_w* t = tool(rectangle(2, 0, 4), mgPoint_c(3, 2, 5), &back);
    ASSERT_NE(t, nullptr);
    EXPECT_NEAR(volumeOf(t), kPi * 4 * 4, 1e-6);
    Box box = boxOf(t->tag());
    EXPECT_NEAR(box.lo[2], 1.0, 1e-6);
    EXPECT_NEAR(box.hi[2], 5.0, 1e-6);
    EXPECT_NEAR(box.lo[0], 1.0, 1e-6);
    EXPECT_NEAR(box.hi[0], 5.0, 1e-6);
    // The transform back takes the hole point to the profile's point p2.
    mgPoint_c p = mgPoint_c(3, 2, 5) * back;
    EXPECT_TRUE(p.isSame(mgPoint_c(0, 0, 0), 1e-9));
}

TEST_F(HoleTest, HolesRemoveTheirProfilesRevolved) {
    struct Case {
        const char* what;
        double radius, depth;
        bool throughToBottom;  // the bottom is the end face
        int unchanged;
        double removed;        // pi r^2 times the depth inside the plate
    };
    const Case cases[] = {
        {"blind hole, no end face", 2.0, 4.0, false, 0, kPi * 4 * 4},
        {"through hole cut at the bottom", 1.5, 12.0, true, 0, kPi * 2.25 * 10},
        {"through hole subtracted unchanged", 1.5, 12.0, true, 1, kPi * 2.25 * 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int p = block(40, 30, 10);
        top = as<gcFace_w>(flatFaceAt(p, 2, 5.0));
        gcFace_w* end = c.throughToBottom ? as<gcFace_w>(flatFaceAt(p, 2, -5.0)) : nullptr;
        gcBody_w* t = tool(rectangle(c.radius, 0, c.depth), mgPoint_c(3, 2, 5));
        ASSERT_NE(t, nullptr);
        mgPoint_c p1(3, 2, 5), p2(3, 2, -5);
        const int mark = tagMark();
        utStatus_c st = vel_MakeHole(body(p), nullptr, &p1, end, &p2, nullptr, nullptr, t, c.unchanged, nullptr);
        EXPECT_TRUE(st.isOk()) << st.getMessageId();
        EXPECT_NEAR(volumeOf(p), kPlate - c.removed, 1e-5);
        EXPECT_TRUE(liveBodiesSince(mark).empty());
        EXPECT_EQ(body(p)->check(), 0);
    }
}

// The new faces the hole leaves in the plate carry the host's temporary identity; the plate's
// own faces keep none.
TEST_F(HoleTest, NewFacesTakeTheTemporaryIdentity) {
    FakeSurfaceId rep;
    gcSurfaceId_c id(&rep);
    gcBody_w* t = tool(rectangle(2, 0, 12), mgPoint_c(3, 2, 5));
    ASSERT_NE(t, nullptr);
    mgPoint_c p1(3, 2, 5), p2(3, 2, -5);
    ASSERT_TRUE(vel_MakeHole(body(plate), nullptr, &p1, bottom, &p2, nullptr, nullptr, t, 0, &id).isOk());
    int curved = 0;
    for (int f : facesOf(plate)) {
        gcFace_w* face = as<gcFace_w>(f);
        if (face->isPlanar()) {
            EXPECT_EQ(tempIdOf(face), nullptr);
        } else {
            EXPECT_EQ(tempIdOf(face), &rep);
            ++curved;
        }
    }
    EXPECT_EQ(curved, 1);
}

// Blind holes to a tunnel's ceiling, an end face inside the body: the tool runs on through the
// tunnel and its floor, and only its part from the top to the ceiling is removed. Under a
// ceiling narrower than the hole (2 wide, the hole's radius 2) the imprint on it leaves the tool
// in one piece, so the tool is cut at the ceiling's plane. When that cut fails, the tool's faces
// inside the body are chosen from the body's imprint instead; its one face set is the last and
// stays, so the hole goes through.
TEST_F(HoleTest, HolesToAnEndFaceInsideTheBody) {
    // The part of the circle of radius 2 with |y| < 1 (the narrow tunnel's width).
    const double strip = 2.0 * (std::sqrt(3.0) + 4.0 * std::asin(0.5));
    struct Case {
        const char* what;
        double halfWidth;  // of the tunnel, along y
        bool sectionFails;
        double removed;
    };
    const Case cases[] = {
        {"the tool separated at the ceiling", 5.0, false, kPi * 4 * 4},
        {"a narrow ceiling: cut at its plane", 1.0, false, kPi * 4 * 4},
        {"a narrow ceiling, second imprint: the tool inside the body", 1.0, true, kPi * 4 * 10 - 2.0 * strip},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int p = block(40, 30, 10);
        top = as<gcFace_w>(flatFaceAt(p, 2, 5.0));
        ASSERT_EQ(subtract(p, boxFromTo(-30, -c.halfWidth, -1, 30, c.halfWidth, 1)), 1);  // z from -1 to 1
        const double before = kPlate - 40.0 * 2.0 * c.halfWidth * 2.0;
        gcFace_w* ceiling = as<gcFace_w>(flatFaceAt(p, 2, 1.0));
        ASSERT_NE(ceiling, nullptr);
        gcBody_w* t = tool(rectangle(2, 0, 12), mgPoint_c(0, 0, 5));  // down to z = -7
        ASSERT_NE(t, nullptr);
        mgPoint_c p1(0, 0, 5), p2(0, 0, 1);
        if (c.sectionFails) edsps_seam_arm("SECTBY", edsps::FAULT_BAD_VALUE);
        const int mark = tagMark();
        utStatus_c st = vel_MakeHole(body(p), nullptr, &p1, ceiling, &p2, nullptr, nullptr, t, 0, nullptr);
        EXPECT_EQ(edsps_seam_pending(), 0);
        ASSERT_TRUE(st.isOk()) << st.getMessageId();
        EXPECT_NEAR(before - volumeOf(p), c.removed, 1e-5);
        EXPECT_TRUE(liveBodiesSince(mark).empty());
        EXPECT_EQ(body(p)->check(), 0);
    }
}

TEST_F(HoleTest, CounterboreRemovesItsTwoCylinders) {
    // The L profile: radius 3 down to depth 2, then radius 1.5 down to depth 7.
    int l = boxFromTo(0, 0, -1, 3, 7, 0), notch = boxFromTo(1.5, 2, -2, 4, 8, 1);
    ASSERT_EQ(subtract(l, notch), 1);
    gcBody_w* profile = body(sheetOfFaceAt(l, 2, 0.0));
    deleteEntity(l);
    ASSERT_NE(profile, nullptr);
    gcBody_w* t = tool(profile, mgPoint_c(-4, 1, 5));
    ASSERT_NE(t, nullptr);
    mgPoint_c p1(-4, 1, 5), p2(-4, 1, -2);
    utStatus_c st = vel_MakeHole(body(plate), nullptr, &p1, nullptr, &p2, nullptr, nullptr, t, 0, nullptr);
    ASSERT_TRUE(st.isOk()) << st.getMessageId();
    EXPECT_NEAR(volumeOf(plate), kPlate - kPi * (9 * 2 + 2.25 * 5), 1e-5);
}

TEST_F(HoleTest, TrimCutsTheToolAtTheStopFaceOrAnOffsetFromIt) {
    int stopper = boxFromTo(-50, -50, -50, 50, 50, 1);  // its top is the plane z = 1
    gcFace_w* stop = as<gcFace_w>(flatFaceAt(stopper, 2, 1.0));
    ASSERT_NE(stop, nullptr);
    struct Case {
        const char* what;
        double* offset;
        double depth;
    };
    double one = 1.0;
    const Case cases[] = {{"at the face", nullptr, 4.0}, {"offset towards the start", &one, 3.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gcBody_w* t = tool(rectangle(2, 0, 12), mgPoint_c(3, 2, 5));
        ASSERT_NE(t, nullptr);
        mgPoint_c p1(3, 2, 5), p2(3, 2, -5);
        int trimmed = -1;
        gcEntityList_c newFaces;
        utStatus_c st = vel_TrimHoleTool(nullptr, &t, &p1, &p2, stop, c.offset, &newFaces, &trimmed);
        ASSERT_TRUE(st.isOk()) << st.getMessageId();
        EXPECT_EQ(trimmed, 1);
        EXPECT_EQ(newFaces.count(), 1);
        EXPECT_NEAR(volumeOf(t), kPi * 4 * c.depth, 1e-6);
        t->destroy(0);
    }
    // A curved stop face without an offset leaves the tool alone.
    int c = cylinder(5, 20);
    gcFace_w* curved = nullptr;
    for (int f : facesOf(c))
        if (!as<gcFace_w>(f)->isPlanar()) curved = as<gcFace_w>(f);
    gcBody_w* t = tool(rectangle(2, 0, 12), mgPoint_c(3, 2, 5));
    gcBody_w* before = t;
    mgPoint_c p1(3, 2, 5), p2(3, 2, -5);
    int trimmed = -1;
    EXPECT_TRUE(vel_TrimHoleTool(nullptr, &t, &p1, &p2, curved, nullptr, nullptr, &trimmed).isOk());
    EXPECT_EQ(trimmed, 0);
    EXPECT_EQ(t, before);
    EXPECT_NEAR(volumeOf(t), kPi * 4 * 12, 1e-6);
    // A stop plane the tool never reaches: no piece.
    int far = boxFromTo(-50, -50, -50, 50, 50, -40);
    gcFace_w* farFace = as<gcFace_w>(flatFaceAt(far, 2, -40.0));
    EXPECT_EQ(vel_TrimHoleTool(nullptr, &t, &p1, &p2, farFace, nullptr, nullptr, &trimmed).getMessageId(),
              gcMsgNoTrimmedBody);
    EXPECT_EQ(trimmed, 0);
}

// Bad tools and kernel faults: the Part's status with severity 2, the plate as it was, the tool
// still the host's, and no body left over.
TEST_F(HoleTest, FailuresLeaveThePlateAsItWas) {
    struct Case {
        const char* what;
        double width, y0, height;
        mgPoint_c at;
        const char* seam;
        int fault;
        int expected;
        bool throughBottom = false;  // cut at the bottom first (imprinted, then merged back)
    };
    const Case cases[] = {
        {"tool beside the plate", 2, 0, 4, mgPoint_c(60, 0, 5), nullptr, 0, gcMsgBooleanNoInteraction},
        {"tool swallowing the plate", 60, -20, 40, mgPoint_c(0, 0, 5), nullptr, 0, gcMsgHoleSubtractFailed},
        {"tool inside the plate (a void)", 1, -4, 2, mgPoint_c(0, 0, 5), nullptr, 0, gcMsgBooleanNoInteraction},
        {"fault 547", 2, 0, 4, mgPoint_c(3, 2, 5), "BOPBYS", edsps::FAULT_NO_INTERACTION, gcMsgBooleanNoInteraction},
        {"other fault", 2, 0, 4, mgPoint_c(3, 2, 5), "BOPBYS", edsps::FAULT_BOOLEAN_FAILED, gcMsgHoleSubtractFailed},
        {"fault after the cut at the bottom", 2, 0, 12, mgPoint_c(3, 2, 5), "BOPBYS", edsps::FAULT_BOOLEAN_FAILED,
         gcMsgHoleSubtractFailed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gcBody_w* t = tool(rectangle(c.width, c.y0, c.height), c.at);
        ASSERT_NE(t, nullptr);
        const double toolVolume = volumeOf(t);
        mgPoint_c p1 = c.at, p2(c.at.x, c.at.y, -5);
        const int faces = body(plate)->getNumberFaces();
        const int mark = tagMark();
        const int entities = edsps_live_entity_count();
        if (c.seam != nullptr) edsps_seam_arm(c.seam, c.fault);
        gcFace_w* end = c.throughBottom ? bottom : nullptr;
        utStatus_c st = vel_MakeHole(body(plate), nullptr, &p1, end, &p2, nullptr, nullptr, t, 0, nullptr);
        EXPECT_EQ(st.getMessageId(), c.expected);
        EXPECT_EQ(st.getSeverity(), utSeverityWarning);
        EXPECT_NEAR(volumeOf(plate), kPlate, 1e-6);
        EXPECT_EQ(body(plate)->getNumberFaces(), faces);
        ASSERT_TRUE(t->isValid());
        EXPECT_NEAR(volumeOf(t), toolVolume, 1e-6);
        EXPECT_TRUE(liveBodiesSince(mark).empty());
        // Nothing else is left behind either (lists of the calls included).
        if (!c.throughBottom) EXPECT_EQ(edsps_live_entity_count(), entities);
        t->destroy(0);
    }
    EXPECT_EQ(vel_MakeHole(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr)
                  .getMessageId(),
              gcMsgHoleSubtractFailed);
}

}  // namespace
