// Ribs on the sharp L-bracket (volume 760; inner faces x = 2 and z = 2, y in [0, 10]): a straight
// profile in the plane y = 5 from (2, 5, 12) to (12, 5, 2) closes the triangle with legs 10 and
// 10 against the inner faces, area 50, so a rib of thickness t adds 50 t. The wire normal
// (0, -1, 0) puts the material (tangent x normal) towards the bend.
#include "tests/support/bodyFixtures.h"
#include "tests/support/sheetMetalFixtures.h"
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

TEST_F(RibTest, ProfileAwayFromTheBodyLeavesTheTargetAsItWas) {
    // Beyond the bracket's outer corner, material towards it: the disc never closes.
    const int faces = int(facesOf(bracket->tag()).size());
    const int entities = edsps_live_entity_count();
    utStatus_c status;
    gcBody_w* made = ribBody(mgPoint_c(30, 5, 25), mgPoint_c(25, 5, 30), 98 | gcRibFlipMaterial, 1.0, 0.0, &status);
    ASSERT_NE(made, nullptr) << status.getMessageId();
    EXPECT_EQ(rib->mergeRibBody(made, &status, 0), nullptr);
    EXPECT_EQ(status.getMessageId(), gcMsgRibDiscStays);
    EXPECT_EQ(status.getSeverity(), utSeverityWarning);
    EXPECT_NEAR(volumeOf(bracket), kBracketVolume, 1e-6);
    EXPECT_EQ(int(facesOf(bracket->tag()).size()), faces);
    ribWire->destroy();
    EXPECT_EQ(edsps_live_entity_count(), entities);
}

TEST_F(RibTest, BadRibsGiveTheirStatusAndLeaveNothing) {
    const struct {
        const char* what;
        double t;
        unsigned long reference;
        bool closed;
        int message;
    } cases[] = {
        {"zero thickness", 0.0, kProfileId, false, gcMsgRibNotMade},
        {"reference edge not on the wire", 1.0, kProfileId + 1, false, gcMsgRibNotMade},
        {"closed wire", 1.0, kProfileId, true, gcMsgRibWireNotOpen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gcWire_w* wire = c.closed ? reinterpret_cast<gcWire_w*>(body(circleWire(3.0)))
                                  : profile(mgPoint_c(2, 5, 12), mgPoint_c(12, 5, 2));
        if (c.closed) wire->getFirstEdge()->assignId(kProfileId);
        gcRibSpec_c spec(98);
        spec.setDimValues(c.t, 0, 0, 0);
        spec.setReferenceEdge(c.reference);
        std::unique_ptr<gcRibRegen_c> r(gcRibRegen_c::makeRegenObj(bracket, wire, normal, second, 0, &spec));
        utStatus_c status;
        const int before = int(facesOf(bracket->tag()).size());
        EXPECT_EQ(r->doRibBody(&status), nullptr);
        EXPECT_EQ(status.getMessageId(), c.message);
        EXPECT_EQ(status.getSeverity(), utSeverityWarning);
        EXPECT_EQ(int(facesOf(bracket->tag()).size()), before);
        wire->destroy();
    }
    EXPECT_NEAR(volumeOf(bracket), kBracketVolume, 1e-6);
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

}  // namespace
