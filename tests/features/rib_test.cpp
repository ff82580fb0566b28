// Ribs on the sharp L-bracket (volume 760; inner faces x = 2 and z = 2, y in [0, 10]): a straight
// profile in the plane y = 5 from (2, 5, 12) to (12, 5, 2) closes the triangle with legs 10 and
// 10 against the inner faces, area 50, so a rib of thickness t adds 50 t. The wire normal
// (0, -1, 0) puts the material (tangent x normal) towards the bend.
#include "tests/support/bodyFixtures.h"
#include "tests/support/sheetMetalFixtures.h"
#include "tests/support/wireFixtures.h"
#include "features/gcRibRegen.h"
#include "features/gcRibSpec.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcWire.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcFaceId.h"
#include "kernel/gcMessageIds.h"
#include "mathgeom/mgBBox.h"
#include "mathgeom/mgPoint.h"
#include "zepmfcu/utStatus.h"
#include "edsps/testSeam.h"
#include "edsps/tokens.h"
#include <gtest/gtest.h>
#include <cmath>
#include <memory>

namespace {

using namespace zep::fixtures;

constexpr unsigned long kProfileId = 7;
constexpr double kGussetArea = 50.0;
constexpr double kBracketVolume = 760.0;

int attribCount(gcTopEnt_w* ent, gcAttribDef_w* def) {
    gcAttrib_w** list = nullptr;
    const int n = gcAttrib_w::getAllFromEntity(ent, def, &list);
    if (list != nullptr) gcAttrib_w::freeAttribList(list);
    return n;
}

class RibTest : public KernelSessionTest {
protected:
    void SetUp() override {
        KernelSessionTest::SetUp();
        bracket = body(sharpLBracket());
    }
    // A straight profile wire from a to b whose edge carries the reference identity.
    gcWire_w* profile(const mgPoint_c& a, const mgPoint_c& b) {
        gcEdge_w* e = gcEdge_w::make(a, b);
        e->assignId(kProfileId);
        return reinterpret_cast<gcWire_w*>(e->getBody());
    }
    std::unique_ptr<gcRibRegen_c> regen(gcWire_w* wire, gcRibSpec_c& spec) {
        spec.setReferenceEdge(kProfileId);
        return std::unique_ptr<gcRibRegen_c>(gcRibRegen_c::makeRegenObj(bracket, wire, normal, second, 0, &spec));
    }
    // The rib body on the bracket of the profile from a to b with thickness t and draft angle
    // (regenerator, spec and wire kept in the fixture).
    gcBody_w* ribBody(const mgPoint_c& a, const mgPoint_c& b, unsigned int props, double t, double draft,
                      utStatus_c* status) {
        ribWire = profile(a, b);
        ribSpec = gcRibSpec_c(props);
        ribSpec.setDimValues(t, 0, draft, 0);
        rib = regen(ribWire, ribSpec);
        return rib->doRibBody(status);
    }
    gcBody_w* bracket = nullptr;
    gcWire_w* ribWire = nullptr;
    gcRibSpec_c ribSpec;
    std::unique_ptr<gcRibRegen_c> rib;
    mgUnitVector_c normal{0.0, -1.0, 0.0};
    mgUnitVector_c second{1.0, 0.0, 0.0};
};

TEST(RibSpec, ConsistencyOfPropertySets) {
    const struct {
        unsigned int props;
        int ok;
    } cases[] = {{98, 1}, {6, 0}, {8, 0}, {9, 1}, {256, 0}, {384, 1}, {1024, 1}, {1025, 0}};
    for (const auto& c : cases) EXPECT_EQ(gcRibSpec_c(c.props).checkOk(), c.ok) << c.props;
}

TEST(RibSpec, FieldsAndBits) {
    gcRibSpec_c spec;
    EXPECT_EQ(spec.getRibPropRep(), 98u);
    EXPECT_EQ(spec.hasProp(6), 1);  // bit 1 of 98
    EXPECT_EQ(spec.hasProp(gcRibDraft | gcRibNoBody), 0);
    spec.setDimValues(1, 2, 3, 4);
    const double* fields = &spec.m_dim1;  // record order: d1, d3, d2, d4
    EXPECT_EQ(fields[0], 1);
    EXPECT_EQ(fields[1], 3);
    EXPECT_EQ(fields[2], 2);
    EXPECT_EQ(fields[3], 4);
    spec.setProp(gcRibDraft, 1);
    spec.setProp(gcRibBothSides, 0);
    EXPECT_EQ(spec.getRibPropRep(), 98u - 2u + 128u);
}

TEST_F(RibTest, FactoryRootAndWorkBox) {
    gcWire_w* wire = profile(mgPoint_c(2, 5, 12), mgPoint_c(30, 5, 40));  // reaches out of the bracket
    gcRibSpec_c spec(98);
    auto thick = regen(wire, spec);
    ASSERT_NE(dynamic_cast<gcRibRegenThicken_c*>(thick.get()), nullptr);
    // Root at the edge's middle; material (1, 0, 1)/sqrt 2 x (0, -1, 0) = (1, 0, -1)/sqrt 2.
    EXPECT_NEAR((thick->getRootPt() - mgPoint_c(16, 5, 26)).len(), 0.0, 1e-9);
    EXPECT_NEAR(thick->getMaterialVec() % mgVector_c(1, 0, -1), std::sqrt(2.0), 1e-9);
    EXPECT_NEAR((thick->getMaterialPt() - thick->getRootPt()).len(), 2e-6, 1e-12);
    // Work box: [0, 30] x [0, 10] x [0, 40] grown by 1e-5.
    EXPECT_NEAR(thick->getWorkBox().low().x, -1e-5, 1e-9);
    EXPECT_NEAR(thick->getWorkBox().high().x, 30 + 1e-5, 1e-9);
    EXPECT_NEAR(thick->getWorkBox().high().z, 40 + 1e-5, 1e-9);

    gcRibSpec_c flipped(98 | gcRibFlipMaterial);
    auto other = regen(wire, flipped);
    EXPECT_NEAR(other->getMaterialVec() % mgVector_c(1, 0, -1), -std::sqrt(2.0), 1e-9);

    gcRibSpec_c none(99);
    auto noBody = regen(wire, none);
    ASSERT_NE(dynamic_cast<gcRibRegenNoBody_c*>(noBody.get()), nullptr);
    utStatus_c status;
    EXPECT_EQ(noBody->doRibBody(&status), nullptr);
    EXPECT_TRUE(status.isOk());
    EXPECT_EQ(noBody->getRootPt(), mgPoint_c(0, 0, 0));
    // The wire is extended all the same: its free ends now lie outside the work box's sphere.
    gcEdge_w* ends[2] = {nullptr, nullptr};
    int which[2] = {0, 0};
    ASSERT_EQ(wire->getTwoEnds(&ends[0], &which[0], &ends[1], &which[1]), 1);  // still one edge
    const mgBBox_c& work = noBody->getWorkBox();
    for (int i = 0; i < 2; ++i) {
        mgPoint_c s, e;
        ends[i]->getEndPts(&s, &e);
        EXPECT_GT(((which[i] == 0 ? s : e) - work.sphCenter()).len(), work.sphRadius());
    }
}

TEST_F(RibTest, RibAddsThePrismItsProfileBounds) {
    // Symmetric (98), in front (0) and behind (4) the wire's plane: the same gusset, 50 t.
    const struct {
        unsigned int props;
        double t;
    } cases[] = {{98, 1.0}, {0, 0.5}, {4, 2.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.props);
        gcBody_w* target = body(sharpLBracket());
        gcWire_w* wire = profile(mgPoint_c(2, 5, 12), mgPoint_c(12, 5, 2));
        gcRibSpec_c spec(c.props);
        spec.setDimValues(c.t, 0, 0, 0);
        spec.setReferenceEdge(kProfileId);
        std::unique_ptr<gcRibRegen_c> r(gcRibRegen_c::makeRegenObj(target, wire, normal, second, 0, &spec));
        utStatus_c status;
        gcBody_w* rib = r->doRibBody(&status);
        ASSERT_NE(rib, nullptr) << status.getMessageId();
        ASSERT_NE(r->getResultEdge(), nullptr);

        // One front wall (normal along (0, -1, 0)) and one back wall; every side face that came
        // from the profile edge carries its identity.
        int front = 0, back = 0, fromProfile = 0;
        for (int f : facesOf(rib->tag())) {
            front += as<gcFace_w>(f)->hasTrackingId(1);
            back += as<gcFace_w>(f)->hasTrackingId(2);
            fromProfile += attribCount(as<gcTopEnt_w>(f), gcFaceIdAttrib_w::fromEdgeId_ad) > 0;
        }
        EXPECT_EQ(front, 1);
        EXPECT_EQ(back, 1);
        EXPECT_GE(fromProfile, 1);
        // Both straight extensions were merged into the profile edge, which keeps its identity.
        ASSERT_NE(wire->getFirstEdge(), nullptr);
        EXPECT_EQ(wire->getFirstEdge()->getNextInBody(), nullptr);
        EXPECT_EQ(wire->getFirstEdge()->getId(), kProfileId);

        gcBody_w* merged = r->mergeRibBody(rib, &status, 0);
        ASSERT_EQ(merged, target) << status.getMessageId();
        EXPECT_TRUE(status.isOk());
        EXPECT_NEAR(volumeOf(target), kBracketVolume + kGussetArea * c.t, 1e-4);
        EXPECT_FALSE(alive(rib->tag()));
        for (int f : facesOf(target->tag()))  // no rib mark reaches the target
            EXPECT_EQ(attribCount(as<gcTopEnt_w>(f), gcPointerAttrib_w::trackFace_ad), 0);
        wire->destroy();
        target->destroy();
    }
}

// Rib bodies whose unite would leave part of the over-sized rib behind, or that cannot be
// united at all, are refused with the bracket as it was and nothing left in the session.
TEST_F(RibTest, RefusedMergesLeaveTheTargetAsItWas) {
    const struct {
        const char* what;
        mgPoint_c a, b;
        unsigned int props;
        double t, draft;
        int message;
    } cases[] = {
        // Beyond the bracket's outer corner, material towards it: the disc never closes.
        {"away from the body", {30, 5, 25}, {25, 5, 30}, 98 | gcRibFlipMaterial, 1.0, 0.0, gcMsgRibDiscStays},
        // In the plane y = 15, clear of the bracket (y in [0, 10]): nothing to unite with.
        {"beside the body", {2, 15, 12}, {12, 15, 2}, 98, 1.0, 0.0, gcMsgRibNotMade},
        // Drafted walls of t = 2 at 0.1 meet 9.97 from the root, short of the corner 11.3 away:
        // the depth cut is left standing in the corner.
        {"deeper than the drafted walls meet", {2, 5, 18}, {18, 5, 2}, 98 | gcRibDraft, 2.0, 0.1,
         gcMsgRibDepthCutStays},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int faces = int(facesOf(bracket->tag()).size());
        // The first of two runs gives the bracket's entities the tags they keep.
        for (int run = 0; run < 2; ++run) {
            const int entities = edsps_live_entity_count();
            utStatus_c status;
            gcBody_w* made = ribBody(c.a, c.b, c.props, c.t, c.draft, &status);
            ASSERT_NE(made, nullptr) << status.getMessageId();
            EXPECT_EQ(rib->mergeRibBody(made, &status, 0), nullptr);
            EXPECT_EQ(status.getMessageId(), c.message);
            EXPECT_EQ(status.getSeverity(), utSeverityWarning);
            EXPECT_FALSE(alive(made->tag()));
            EXPECT_NEAR(volumeOf(bracket), kBracketVolume, 1e-6);
            EXPECT_EQ(int(facesOf(bracket->tag()).size()), faces);
            ribWire->destroy();
            if (run == 1) {
                EXPECT_EQ(edsps_live_entity_count(), entities);
            }
        }
    }
}

TEST_F(RibTest, BadRibsGiveTheirStatusAndLeaveNothing) {
    enum Wire { Straight, Closed, CrossingItself };
    const struct {
        const char* what;
        Wire wire;
        unsigned int props;
        double t, draft;
        unsigned long reference;
        const char* failingRoutine;  // armed to fail once, or null
        int message;
    } cases[] = {
        {"zero thickness", Straight, 98, 0.0, 0.0, kProfileId, nullptr, gcMsgRibNotMade},
        {"reference edge not on the wire", Straight, 98, 1.0, 0.0, kProfileId + 1, nullptr, gcMsgRibNotMade},
        {"closed wire", Closed, 98, 1.0, 0.0, kProfileId, nullptr, gcMsgRibWireNotOpen},
        // The last edge runs back down; extended, it crosses the first.
        {"wire crossing itself once extended", CrossingItself, 98, 1.0, 0.0, kProfileId, nullptr,
         gcMsgRibWireCrossesItself},
        // The kernel refuses to taper by a right angle or more.
        {"draft past a right angle", Straight, 98 | gcRibDraft, 1.0, 1.6, kProfileId, nullptr, gcMsgRibDraftFailed},
        {"extension not scribed", Straight, 98, 1.0, 0.0, kProfileId, "SCRIBE", gcMsgRibScribeFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int entities = edsps_live_entity_count();
        gcWire_w* wire = nullptr;
        if (c.wire == Closed) {
            wire = reinterpret_cast<gcWire_w*>(body(circleWire(3.0)));
            wire->getFirstEdge()->assignId(kProfileId);
        } else if (c.wire == CrossingItself) {
            wire = polylineWire({mgPoint_c(5, 5, 5), mgPoint_c(15, 5, 5), mgPoint_c(15, 5, 10), mgPoint_c(10, 5, 7)});
            wire->getFirstEdge()->assignId(kProfileId);
        } else {
            wire = profile(mgPoint_c(2, 5, 12), mgPoint_c(12, 5, 2));
        }
        gcRibSpec_c spec(c.props);
        spec.setDimValues(c.t, 0, c.draft, 0);
        spec.setReferenceEdge(c.reference);
        std::unique_ptr<gcRibRegen_c> r(gcRibRegen_c::makeRegenObj(bracket, wire, normal, second, 0, &spec));
        utStatus_c status;
        const int before = int(facesOf(bracket->tag()).size());
        if (c.failingRoutine != nullptr) edsps_seam_arm(c.failingRoutine, edsps::FAULT_SCRIBE_ENDS);
        EXPECT_EQ(r->doRibBody(&status), nullptr);
        edsps_seam_clear();
        EXPECT_EQ(status.getMessageId(), c.message);
        EXPECT_EQ(status.getSeverity(), utSeverityWarning);
        EXPECT_EQ(int(facesOf(bracket->tag()).size()), before);
        wire->destroy();
        EXPECT_EQ(edsps_live_entity_count(), entities);
    }
    EXPECT_NEAR(volumeOf(bracket), kBracketVolume, 1e-6);
}

// The disc made by the thickening regenerator is deleted when a wire edge cannot be scribed on
// it (the wire already extended, so the disc's scribe is the first to fail).
TEST_F(RibTest, DiscIsDeletedWhenAWireEdgeCannotBeScribed) {
    gcWire_w* wire = profile(mgPoint_c(2, 5, 12), mgPoint_c(12, 5, 2));
    gcRibSpec_c spec(98);
    spec.setDimValues(1.0, 0, 0, 0);
    auto r = regen(wire, spec);
    utStatus_c status;
    mgPoint_c ends[2];
    ASSERT_EQ(r->extendWireEnds(wire, ends, &status), wire);
    ASSERT_TRUE(status.isOk());
    // The first of two runs makes the attribute definitions the marks need.
    for (int run = 0; run < 2; ++run) {
        const int mark = tagMark(), entities = edsps_live_entity_count();
        utStatus_c failed;
        edsps_seam_arm("SCRIBE", edsps::FAULT_SCRIBE_ENDS);
        EXPECT_EQ(r->makeRibBody(wire, &failed), nullptr);
        edsps_seam_clear();
        EXPECT_EQ(failed.getMessageId(), gcMsgRibScribeFailed);
        EXPECT_TRUE(liveBodiesSince(mark).empty());
        if (run == 1) {
            EXPECT_EQ(edsps_live_entity_count(), entities);
        }
    }
}

}  // namespace

namespace {

TEST_F(RibTest, DraftedRibTapersToTheDepthCut) {
    // t = 2, draft 0.1: each wall leans in by tan 0.1 per unit s from the hypotenuse (s along the
    // material), the walls meeting at 1 / tan 0.1 = 9.97, past the corner at h = 5 sqrt 2. Over
    // the triangle (hypotenuse L = 10 sqrt 2) the thickness t - 2 s tan a gives
    // L h (t / 2 - h tan a / 3) = 100 (1 - 7.0711 * 0.10033 / 3).
    utStatus_c status;
    gcBody_w* made = ribBody(mgPoint_c(2, 5, 12), mgPoint_c(12, 5, 2), 98 | gcRibDraft, 2.0, 0.1, &status);
    ASSERT_NE(made, nullptr) << status.getMessageId();
    ASSERT_EQ(rib->mergeRibBody(made, &status, 0), bracket) << status.getMessageId();
    const double h = 5 * std::sqrt(2.0);
    EXPECT_NEAR(volumeOf(bracket), kBracketVolume + 100 * (1 - h * std::tan(0.1) / 3), 1e-3);
}

TEST_F(RibTest, CurvedProfileKeepsItsExtensionsAsEdgesOfTheirOwn) {
    // A quarter circle of radius 10 about the inner corner (2, 5, 2), from (12, 5, 2) to
    // (2, 5, 12): the rib fills the quarter disc, 25 pi t. Its straight extensions cannot be
    // merged into the arc, so they stay edges of their own: 100001 at the start, 100002 at the
    // end. The material (tangent x normal) points away from the corner and is flipped.
    gcWire_w* wire = arcWire(mgPoint_c(2, 5, 2), mgPoint_c(12, 5, 2), mgPoint_c(2, 5, 12), mgUnitVector_c(0, -1, 0));
    wire->getFirstEdge()->assignId(kProfileId);
    gcRibSpec_c spec(98 | gcRibFlipMaterial);
    spec.setDimValues(1.5, 0, 0, 0);
    auto r = regen(wire, spec);
    utStatus_c status;
    gcBody_w* made = r->doRibBody(&status);
    ASSERT_NE(made, nullptr) << status.getMessageId();

    std::vector<unsigned long> ids;
    for (gcEdge_w* e = wire->getFirstEdge(); e != nullptr; e = e->getNextInBody()) ids.push_back(e->getId());
    ASSERT_EQ(ids.size(), 3u);
    int index = 0;
    gcEdge_w* first = wire->getEdgeById(100001, &index);
    gcEdge_w* last = wire->getEdgeById(100002, &index);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    mgPoint_c a, b;
    first->getEndPts(&a, &b);
    EXPECT_TRUE(a == mgPoint_c(12, 5, 2) || b == mgPoint_c(12, 5, 2));
    last->getEndPts(&a, &b);
    EXPECT_TRUE(a == mgPoint_c(2, 5, 12) || b == mgPoint_c(2, 5, 12));

    ASSERT_EQ(r->mergeRibBody(made, &status, 0), bracket) << status.getMessageId();
    EXPECT_NEAR(volumeOf(bracket), kBracketVolume + 25 * M_PI * 1.5, 1e-3);
}

}  // namespace
