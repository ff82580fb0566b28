// Bend reliefs cut from exact parts: the tool of each kind of end is the box its frame gives
// (worked out by hand beside each case), the part loses exactly the tool's share of it, and a
// relief that cannot be made leaves the part and the session as they were.
#include "tests/support/sheetMetalFixtures.h"
#include "sheetmetal/gcBendData.h"
#include "sheetmetal/gcBendEnd.h"
#include "brep/gcBody.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcFaceId.h"
#include "edsps/testSeam.h"
#include <gtest/gtest.h>
#include <cmath>
#include <map>
#include <vector>

namespace {

using namespace zep::fixtures;
using Access = gcBendRecordAccess;

void expectBox(int tag, const Box& want) {
    const Box got = boxOf(tag);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(got.lo[k], want.lo[k], 1e-7) << "low " << k;
        EXPECT_NEAR(got.hi[k], want.hi[k], 1e-7) << "high " << k;
    }
}

// The ids the tool's side faces took from the profile's edges, by the plane each lies in.
std::map<std::pair<int, double>, int> sideFaceIds(int tool) {
    std::map<std::pair<int, double>, int> ids;
    for (int f : facesOf(tool)) {
        const std::vector<int> v = pointerAttribInts(as<gcFace_w>(f), gcFaceIdAttrib_w::fromEdgeId_ad);
        if (v.size() != 1) continue;
        const Box b = boxOf(f);
        for (int k = 0; k < 3; ++k)
            if (std::fabs(b.hi[k] - b.lo[k]) < 1e-9) ids[{k, std::round(b.lo[k] * 100.0) / 100.0}] = v[0];
    }
    return ids;
}

// The bend of a plate with a tab from endAt to (2, 0, 2): the tab's face x = 2 moving, the
// plate's top fixed, 2 thick.
void fillTabBend(gcBendData_c& bend, int body, const mgPoint_c& endAt) {
    const mgPoint_c farEnd(2, 0, 2);
    bend.init(coedgeBetween(body, endAt, farEnd, flatFaceAt(body, 0, 2.0)),
              coedgeBetween(body, endAt, farEnd, flatFaceAt(body, 2, 2.0)), nullptr, nullptr, 2.0);
}

// Records the host hook's calls.
struct HookCalls {
    static int calls, caps;
    static gcBendEnd_c* end;
    static int record(gcBendEnd_c* e, gcEntityList_c* list) {
        ++calls;
        end = e;
        caps = list != nullptr ? list->count() : -1;
        return 0;
    }
};
int HookCalls::calls = 0, HookCalls::caps = 0;
gcBendEnd_c* HookCalls::end = nullptr;

class ReliefTest : public TrayBendsTest {
protected:
    void SetUp() override {
        TrayBendsTest::SetUp();
        HookCalls::calls = 0;
        gcBendEnd_c::pAssignEndIds = &HookCalls::record;
    }
    void TearDown() override {
        gcBendEnd_c::pAssignEndIds = nullptr;
        edsps_seam_clear();
        TrayBendsTest::TearDown();
    }
    // The tray's corner ends linked, radius 1: setback 1, thickness run 2.
    void linkedTray() {
        make(trayWithTwoFlanges, 2, 1.0);
        x->intersectEnds(y.get(), 1.0);
        ASSERT_EQ(Access::intersectingEnd(*cornerX), cornerY);
    }
};

// The corner frame from the end of the bend along y (relief factor 1, c = 2): the outline
// runs along that bend's side direction +x for 1.1 x (1 + 2) = 3.3 and along -y for 1 + 2 + c
// = 5, from c beyond the setback lines' crossing (3, 3); grown by c and swept from rise 1 + c
// above the base down to 1.01 x 2 below it: [-0.3, 5] x [-2, 5] x [-0.02, 5], 5.3 x 7 x 5.02.
// From the other end the same box is mirrored in x = y. Either cuts [0, 5]^2 x [0, 5] less the
// hollow [2, 5]^3 out of the tray: 125 - 27 = 98. The ids run round from the edge ending in
// the outline's corner above the origin: (-0.3, 5) from the first end, (5, -0.3) from the other.
TEST_F(ReliefTest, CornerToolsAreTheFramesBoxes) {
    linkedTray();
    struct Case {
        const char* what;
        bool fromY;
        Box box;
        std::map<std::pair<int, double>, int> ids;
    };
    const Case cases[] = {
        {"from the bend along y (end 1)", false, {{-0.3, -2, -0.02}, {5, 5, 5}},
         {{{1, 5.0}, 1}, {{0, -0.3}, 2}, {{1, -2.0}, 3}, {{0, 5.0}, 4}}},
        {"from the bend along x (end 0)", true, {{-2, -0.3, -0.02}, {5, 5, 5}},
         {{{1, -0.3}, 100001}, {{0, 5.0}, 100002}, {{1, 5.0}, 100003}, {{0, -2.0}, 100004}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gcBendEnd_c* end = c.fromY ? cornerY : cornerX;
        HookCalls::calls = 0;
        gcBody_w* tool = end->makeReliefTool(1.0);
        ASSERT_NE(tool, nullptr);
        expectBox(tool->tag(), c.box);
        EXPECT_NEAR(volumeOf(tool), 5.3 * 7 * 5.02, 1e-6);
        EXPECT_EQ(sideFaceIds(tool->tag()), c.ids);
        EXPECT_EQ(HookCalls::calls, 1);
        EXPECT_EQ(HookCalls::end, end);
        EXPECT_EQ(HookCalls::caps, 2);
        tool->destroy();
    }
}

TEST_F(ReliefTest, CornerReliefIsCutOnceForBothEnds) {
    for (bool fromY : {false, true}) {
        SCOPED_TRACE(fromY ? "the bend along x first" : "the bend along y first");
        linkedTray();
        gcBendData_c& first = fromY ? *y : *x;
        gcBendData_c& second = fromY ? *x : *y;
        gcBendEnd_c* firstEnd = fromY ? cornerY : cornerX;
        gcBendEnd_c* secondEnd = fromY ? cornerX : cornerY;
        gcBody_w* newBody = as<gcBody_w>(body);
        EXPECT_EQ(first.addAutoRelief(Access::endIndex(*firstEnd), 1.0, &newBody), 1);
        EXPECT_EQ(newBody, nullptr);
        EXPECT_NEAR(volumeOf(body), 2168.0 - 98.0, 1e-6);
        EXPECT_EQ(as<gcBody_w>(body)->check(), 0);
        EXPECT_EQ(Access::relieved(*firstEnd), 1);
        EXPECT_EQ(Access::relieved(*secondEnd), 0);
        EXPECT_EQ(first.needsRelief(Access::endIndex(*firstEnd)), 0);
        EXPECT_EQ(second.needsRelief(Access::endIndex(*secondEnd)), 1);

        // The partner only takes note: no tool, no kernel entity, the part unchanged.
        const int live = edsps_live_entity_count();
        HookCalls::calls = 0;
        EXPECT_EQ(second.addAutoRelief(Access::endIndex(*secondEnd), 1.0, &newBody), 1);
        EXPECT_EQ(edsps_live_entity_count(), live);
        EXPECT_EQ(HookCalls::calls, 0);
        EXPECT_NEAR(volumeOf(body), 2168.0 - 98.0, 1e-6);
        EXPECT_EQ(Access::relieved(*secondEnd), 1);
        EXPECT_EQ(second.needsRelief(-1), 0);
        deleteEntity(body);
    }
}

// Single ends, relief factor 1 on sheets 2 thick (c = 2):
//  - plate with a tab, end at y = 10 (kind 3, radius 1): drawn on the plate's top from the far
//    end (0, 10) of the concave edge with the tab's end face, along +x for 1 + 2 (setback and
//    thickness run) and out of the bend along +y for 0, grown by c; swept from 1 + c above the
//    top: [0, 5] x [10, 12] x [-0.02, 5]. It cuts [0, 5] x [10, 12] x [0, 2] = 20 from the plate;
//  - the same with a ledge beside the plate, on which the outline runs straight on past (0, 10):
//    the rectangle grows by 1 % of its 5 on that side to [-0.05, 5]; it cuts 0.05 x 2 x 2 of
//    the ledge as well;
//  - plate with a tab over a relief slot, end at y = 9 (kind 2, radius 0.5): drawn on the tab's
//    face x = 2, whose neighbour edge runs on along the bend, up from (2, 9, 2) for the setback
//    0.5 and along +y for 0, grown by c: 2.5 wide and 2 long; swept from 0.5 + c off the face,
//    2.02 + 2.5 deep: [-0.02, 4.5] x [9, 11] x [2, 4.5]. It cuts the tab's end over the slot,
//    [0, 2] x [9, 10] x [2, 4.5] = 5.
TEST_F(KernelSessionTest, SingleEndReliefsAreTheFramesBoxes) {
    struct Case {
        const char* what;
        int (*make)();
        mgPoint_c endAt;
        double radius;
        int kind, wider;
        Box box;
        double toolVolume, before, removed;
    };
    const Case cases[] = {
        {"kind 3: tab end", plateWithTab, {2, 10, 2}, 1.0, 3, 0, {{0, 10, -0.02}, {5, 12, 5}}, 5 * 2 * 5.02,
         1160.0, 20.0},
        {"kind 3: tab end beside a ledge", plateWithTabAndLedge, {2, 10, 2}, 1.0, 3, 1,
         {{-0.05, 10, -0.02}, {5, 12, 5}}, 5.05 * 2 * 5.02, 1260.0, 20.2},
        {"kind 2: tab over a slot", plateWithTabAndReliefSlot, {2, 9, 2}, 0.5, 2, 0,
         {{-0.02, 9, 2}, {4.5, 11, 4.5}}, 2.5 * 2 * 4.52, 1144.0, 5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int body = c.make();
        ASSERT_NE(body, 0);
        gcBendData_c bend(gcBendData_c::sharpBend);
        fillTabBend(bend, body, c.endAt);
        bend.setBendRadius(c.radius);
        gcBendEnd_c* end = bendEndAt(bend, c.endAt);
        ASSERT_NE(end, nullptr);
        ASSERT_EQ(Access::endKind(*end), c.kind);
        EXPECT_EQ(end->needsWiderRelief(), c.wider);

        gcBody_w* tool = end->makeReliefTool(1.0);
        ASSERT_NE(tool, nullptr);
        expectBox(tool->tag(), c.box);
        EXPECT_NEAR(volumeOf(tool), c.toolVolume, 1e-6);
        tool->destroy();

        EXPECT_EQ(bend.needsRelief(Access::endIndex(*end)), 1);
        gcBody_w* newBody = nullptr;
        EXPECT_EQ(bend.addAutoRelief(Access::endIndex(*end), 1.0, &newBody), 1);
        EXPECT_EQ(newBody, nullptr);
        EXPECT_NEAR(volumeOf(body), c.before - c.removed, 1e-6);
        EXPECT_EQ(as<gcBody_w>(body)->check(), 0);
        EXPECT_EQ(bend.needsRelief(Access::endIndex(*end)), 0);
        deleteEntity(body);
    }
}

// Nothing is cut, and nothing is left behind, when the relief cannot be made: linked bends
// outside the 90 degree window (the window is 1e-11 either side of the written right angle),
// an end that gets no relief of its own (the tray's free end, kind 1), an end the bend does
// not have, and a subtraction the kernel refuses.
TEST_F(ReliefTest, ReliefThatCannotBeMadeLeavesThePartAsItWas) {
    struct Case {
        const char* what;
        double angleX;
        int end;  // -1: the corner end
        const char* failingRoutine;
    };
    const double rightAngle = 1.5707963267949;
    const Case cases[] = {
        {"89.9 degrees", 89.9 * M_PI / 180.0, -1, nullptr},
        {"just under the window", rightAngle - 2e-11, -1, nullptr},
        {"just over the window", rightAngle + 2e-11, -1, nullptr},
        {"the free end", rightAngle, 0, nullptr},
        {"no such end", rightAngle, 2, nullptr},
        {"the boolean fails", rightAngle, -1, "PK_BODY_boolean"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        linkedTray();
        x->setBendAngle(c.angleX);
        const int end = c.end >= 0 ? c.end : Access::endIndex(*cornerX);
        if (c.failingRoutine != nullptr) edsps_seam_arm(c.failingRoutine, 9010);
        const int live = edsps_live_entity_count();
        gcBody_w* newBody = as<gcBody_w>(body);
        EXPECT_EQ(x->addAutoRelief(end, 1.0, &newBody), 0);
        EXPECT_EQ(newBody, nullptr);
        EXPECT_EQ(edsps_live_entity_count(), live);
        EXPECT_NEAR(volumeOf(body), 2168.0, 1e-6);
        EXPECT_EQ(Access::relieved(*cornerX), 0);
        EXPECT_EQ(edsps_seam_pending(), 0);
        deleteEntity(body);
    }
    // Inside the window the corner frame is the rectangle's.
    linkedTray();
    x->setBendAngle(rightAngle + 5e-12);
    mgPoint_c origin;
    mgUnitVector_c dirA[2], dirB[2], normal;
    double extentA = 0, extentB = 0, rise = 0;
    EXPECT_EQ(cornerX->getReliefFrame(&origin, dirA, dirB, &normal, &extentA, &extentB, &rise, 1.0), 1);
    x->setBendAngle(rightAngle - 2e-11);
    EXPECT_EQ(cornerX->getReliefFrame(&origin, dirA, dirB, &normal, &extentA, &extentB, &rise, 1.0), 3);
}

// The four-edge tool from hand-made frames on the tray's corner end (thickness 2, end 1: ids
// 1 to 4 from P0 -> P1).
TEST_F(ReliefTest, FourEdgeToolFollowsItsFrame) {
    make(trayWithTwoFlanges, 2, 1.0);
    const mgUnitVector_c z(0, 0, 1), xAxis(1, 0, 0), yAxis(0, 1, 0);
    const double r2 = std::sqrt(2.0);

    // Directions at right angles (the corner frame of the bend along y, c = 2): P0 = (3, 3) is
    // moved back by 5.3 along x and out by c along y to (-2.3, 5); P2 = (3, 3) - 7 y + c x =
    // (5, -4); P1 = (5, 5), P3 = (-2.3, -4). Raised by 3 and 5.02 deep: 7.3 x 9 x 5.02.
    {
        const mgUnitVector_c dirA[2] = {xAxis, -xAxis}, dirB[2] = {-yAxis, yAxis};
        gcBody_w* tool = cornerX->makeQuadReliefTool({-0.3, 5, 2}, dirA, dirB, z, 3.3, 5, 1, 1.0);
        ASSERT_NE(tool, nullptr);
        expectBox(tool->tag(), {{-2.3, -4, -0.02}, {5, 5, 5}});
        EXPECT_NEAR(volumeOf(tool), 7.3 * 9 * 5.02, 1e-6);
        const std::map<std::pair<int, double>, int> ids = {
            {{1, 5.0}, 1}, {{0, 5.0}, 2}, {{1, -4.0}, 3}, {{0, -2.3}, 4}};
        EXPECT_EQ(sideFaceIds(tool->tag()), ids);
        tool->destroy();
    }
    // An obtuse corner: dirB[1] at 135 degrees to -dirA[1], k = cos 45; relief factor 0.5
    // (c = 1), extents 1, rise 0. P0 = (1, 1) + (2 / k)(-x) + dirB[1] = (1 - 2r2 - 1/r2,
    // 1 + 1/r2); P2 = (1, 1) - (2 / k) dirB[1] + x = (4, -1); P1 = (4, 1 + 1/r2), P3 =
    // (3 - 2r2, -1): a trapezoid of parallel sides 3 + 2r2 + 1/r2 and 1 + 2r2, 2 + 1/r2 apart,
    // area 6.25 + 5.5 r2; raised by 1 and 3.02 deep.
    {
        const mgUnitVector_c dirA[2] = {xAxis, -xAxis}, dirB[2] = {yAxis, mgUnitVector_c(-1, 1, 0)};
        gcBody_w* tool = cornerX->makeQuadReliefTool({0, 0, 0}, dirA, dirB, z, 1, 1, 0, 0.5);
        ASSERT_NE(tool, nullptr);
        expectBox(tool->tag(), {{1 - 2 * r2 - 1 / r2, -1, -2.02}, {4, 1 + 1 / r2, 1}});
        EXPECT_NEAR(volumeOf(tool), (6.25 + 5.5 * r2) * 3.02, 1e-6);
        tool->destroy();
    }
    // Directions that run back on each other give no outline, and leave nothing behind.
    {
        const int live = edsps_live_entity_count();
        const mgUnitVector_c dirA[2] = {xAxis, -xAxis}, dirB[2] = {yAxis, -xAxis};
        EXPECT_EQ(cornerX->makeQuadReliefTool({0, 0, 0}, dirA, dirB, z, 1, 1, 0, 0.5), nullptr);
        EXPECT_EQ(edsps_live_entity_count(), live);
    }
}

// Which ends need a relief of their own.
TEST_F(KernelSessionTest, EndsNeedReliefByKindRadiusAndLink) {
    int slotted = plateWithTabAndReliefSlot();
    ASSERT_NE(slotted, 0);
    gcBendData_c bend(gcBendData_c::sharpBend);
    fillTabBend(bend, slotted, {2, 9, 2});
    gcBendEnd_c& kind2 = *bendEndAt(bend, {2, 9, 2});
    ASSERT_EQ(Access::endKind(kind2), 2);
    EXPECT_EQ(kind2.needsRelief(), 0);  // a sharp bend
    EXPECT_EQ(bend.needsRelief(-1), 0);
    bend.setBendRadius(0.5);
    EXPECT_EQ(kind2.needsRelief(), 1);
    bend.setBendRadius(0.0);
    gcBendEnd_c other;
    kind2.linkTo(&other);
    EXPECT_EQ(kind2.needsRelief(), 1);
    EXPECT_EQ(bend.needsRelief(-1), 1);
    Access::link(kind2, &other, 1);
    EXPECT_EQ(kind2.needsRelief(), 0);

    int tab = plateWithTab();
    gcBendData_c tabBend(gcBendData_c::sharpBend);
    fillTabBend(tabBend, tab, {2, 10, 2});
    gcBendEnd_c& kind3 = *bendEndAt(tabBend, {2, 10, 2});
    ASSERT_EQ(Access::endKind(kind3), 3);
    EXPECT_EQ(kind3.needsRelief(), 1);  // whatever the radius
    EXPECT_EQ(tabBend.needsRelief(-1), 1);
    EXPECT_EQ(tabBend.needsRelief(1 - Access::endIndex(kind3)), 0);  // the free end, kind 1
}

TEST_F(FormedLBendTest, PreMadeBendNeedsNoRelief) {
    gcBendEnd_c other;
    Access::end(bend, 0).linkTo(&other);
    for (int which : {0, 1, -1, 2}) EXPECT_EQ(bend.needsRelief(which), 0) << which;
}

}  // namespace
