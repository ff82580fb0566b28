// Guided-sweep frames: the step between two section frames against its closed forms, and the
// placements of a square profile along a straight path and a quarter arc of radius 20 with a
// guide 5 away (concentric arc of radius 25): every placement on the path, the guide at its
// distance, the transforms carrying the start frame onto each sample; a guide ending early, a
// path walked from its far end, a guide starting just off the profile, and bad input.
#include "tests/support/bodyFixtures.h"
#include "tests/support/pointChecks.h"
#include "tests/support/wireFixtures.h"
#include "brep/gcWire.h"
#include "kernel/gcMessageIds.h"
#include "mathgeom/mgXformBuild.h"
#include "modelling/gcGuidedSweepFrames.h"
#include "zepmfcu/suString.h"
#include <cmath>
#include <string>
#include <vector>

using namespace zep::fixtures;
using zep::checks::kPi;
using zep::checks::near;

namespace {

// What one call of getXformsForGuidedSweep handed out, read back and released.
struct Placements {
    int count = 0;
    utStatus_c status;
    std::vector<mgXform_c> xforms;
    std::vector<std::vector<mgPoint_c>> rows;  // path point, then one point per guide
};

Placements place(gcWire_w* path, const mgPoint_c& start, int profile, std::vector<gcBody_w*> guides, int frameType,
                 double tolerance = 1.0) {
    Placements out;
    int* tags = nullptr;
    mgPoint_c** points = nullptr;
    mgUnitVector_c direction(0, 0, 1);
    out.count = path->getXformsForGuidedSweep(start, &direction, body(profile), int(guides.size()), guides.data(),
                                              tolerance, frameType, &tags, &points, &out.status);
    if (out.count == 0) {
        EXPECT_EQ(tags, nullptr);
        EXPECT_EQ(points, nullptr);
    }
    out.xforms = takeKernelXforms(tags, out.count);
    for (int i = 0; i < out.count; ++i) {
        out.rows.emplace_back(points[i], points[i] + guides.size() + 1);
        delete[] points[i];
    }
    delete[] points;
    return out;
}

// A square profile of side 10 in the plane y = 0 centred at (cx, 0, 0).
int squareAcrossY(double cx) {
    int b = boxFromTo(cx - 5.0, -1.0, -5.0, cx + 5.0, 0.0, 5.0);
    int sheet = sheetOfFaceAt(b, 1, 0.0);
    deleteEntity(b);
    return sheet;
}

class GuidedSweepFramesTest : public KernelSessionTest {};

TEST(SectionFrameXform, CarriesOneFrameOntoTheNext) {
    const mgPoint_c p0(1, 2, 3), p1(4, -1, 7);
    const mgUnitVector_c z(0, 0, 1), y(0, 1, 0);
    const double c30 = std::cos(kPi / 6), s30 = std::sin(kPi / 6);
    const double c50 = std::cos(50 * kPi / 180), s50 = std::sin(50 * kPi / 180);
    enum Kind { translation, turn, frames };
    struct Case {
        const char* what;
        mgUnitVector_c t0, t1;
        mgVector_c s0, s1;
        Kind kind;
        mgVector_c side, sideImage;  // for frames: a side vector and where it goes
    } cases[] = {
        {"no side vectors, parallel tangents", z, z, {}, {}, translation, {}, {}},
        {"no side vectors", z, y, {}, {}, turn, {}, {}},
        {"side vectors 30 degrees apart", z, z, {1, 0, 0}, {c30, s30, 0}, frames, {1, 0, 0}, {c30, s30, 0}},
        {"side vectors 30 degrees apart, tangent turned", z, y, {1, 0, 0}, {c30, 0, s30}, frames, {1, 0, 0}, {c30, 0, s30}},
        {"one side vector stands in for both", z, z, {}, {0, 2, 0}, frames, {0, 1, 0}, {0, 1, 0}},
        {"side vectors 50 degrees apart", z, z, {1, 0, 0}, {c50, s50, 0}, translation, {}, {}},
        {"side vectors 50 degrees apart, tangent turned", z, y, {1, 0, 0}, {c50, 0, s50}, turn, {}, {}},
        {"side vector along the tangent", z, y, {0, 0, 1}, {1, 0, 0}, turn, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const mgXform_c x = gc_makeSectionFrameXform(p0, c.t0, c.s0, p1, c.t1, c.s1);
        EXPECT_TRUE(near(p0 * x, p1, 1e-12));
        EXPECT_TRUE(near(mgVector_c(c.t0) * x, c.t1, 1e-12));
        if (c.kind == translation) EXPECT_TRUE(x.equals(mg_TranslateXform(p1 - p0)));
        if (c.kind == turn) EXPECT_TRUE(x.equals(mg_PointVectorXform(p0, p1, c.t0, c.t1, 0)));
        if (c.kind == frames) EXPECT_TRUE(near(c.side * x, c.sideImage, 1e-12));
    }
}

// Every sample lies on the path, the guide points at distance 5 from it, and the transform of
// each sample carries the start frame (point, tangent) onto the sample's.
void expectFramesFollowPath(const Placements& r, const mgPoint_c& start, const mgUnitVector_c& startTangent,
                            double radius /* 0: the straight path x = y = 0 along z */) {
    ASSERT_GE(r.count, 2);
    EXPECT_TRUE(r.status.isOk());
    EXPECT_TRUE(near(r.rows[0][0], start, 1e-12));
    double lastAngle = -1.0;
    for (int i = 0; i < r.count; ++i) {
        SCOPED_TRACE(i);
        const mgPoint_c P = r.rows[size_t(i)][0], G = r.rows[size_t(i)][1];
        const mgXform_c& X = r.xforms[size_t(i)];
        EXPECT_TRUE(near(start * X, P, 1e-6));
        EXPECT_NEAR((G - P).len(), 5.0, 1e-6);
        if (radius == 0.0) {
            EXPECT_NEAR(P.x, 0.0, 1e-9);
            EXPECT_NEAR(P.y, 0.0, 1e-9);
            EXPECT_TRUE(near(G, P + mgVector_c(5, 0, 0), 1e-6));
            EXPECT_TRUE(near(mgVector_c(startTangent) * X, startTangent, 1e-9));
        } else {
            EXPECT_NEAR(mgVector_c(P).len(), radius, 1e-5);
            EXPECT_NEAR(P.z, 0.0, 1e-9);
            const double angle = std::atan2(P.y, P.x);
            EXPECT_GT(angle, lastAngle);
            lastAngle = angle;
            EXPECT_TRUE(near(G, mgPoint_c(25 * std::cos(angle), 25 * std::sin(angle), 0), 1e-5));
            EXPECT_TRUE(near(mgVector_c(startTangent) * X, mgVector_c(-std::sin(angle), std::cos(angle), 0), 1e-5));
            // Samples close enough for the chord step: length x tolerance (1) x 0.001.
            if (i > 0) {
                const double chord = (P - r.rows[size_t(i - 1)][0]).len();
                EXPECT_LE(radius - std::sqrt(radius * radius - chord * chord / 4), radius * kPi / 2 * 0.001 * 1.01);
            }
        }
    }
}

TEST_F(GuidedSweepFramesTest, StraightPathWithGuideOnlyTranslates) {
    gcWire_w* path = polylineWire({{0, 0, 0}, {0, 0, 40}});
    gcWire_w* guide = polylineWire({{5, 0, 0}, {5, 0, 40}});
    const int profile = planarSheet(10.0);  // z = 0, corners at +-5
    for (int frameType : {0, 1, 2}) {
        SCOPED_TRACE(frameType);
        const Placements r = place(path, {0, 0, 0}, profile, {guide}, frameType);
        expectFramesFollowPath(r, {0, 0, 0}, mgUnitVector_c(0, 0, 1), 0.0);
        ASSERT_GE(r.count, 2);
        EXPECT_NEAR(r.rows.back()[0].z, 40.0, 1e-9);
        for (const mgXform_c& x : r.xforms) EXPECT_EQ(x.rotate(), 0);
    }
}

TEST_F(GuidedSweepFramesTest, ArcPathTurnsTheProfileAndKeepsTheGuideAtItsDistance) {
    const mgUnitVector_c z(0, 0, 1);
    gcWire_w* path = arcWire({0, 0, 0}, {20, 0, 0}, {0, 20, 0}, z);
    gcWire_w* guide = arcWire({0, 0, 0}, {25, 0, 0}, {0, 25, 0}, z);
    ASSERT_NE(path, nullptr);
    ASSERT_NE(guide, nullptr);
    const int profile = squareAcrossY(20.0);  // its edge x = 25 holds the guide's start
    for (int frameType : {0, 2}) {
        SCOPED_TRACE(frameType);
        const Placements r = place(path, {20, 0, 0}, profile, {guide}, frameType);
        expectFramesFollowPath(r, {20, 0, 0}, mgUnitVector_c(0, 1, 0), 20.0);
        ASSERT_GE(r.count, 3);
        EXPECT_TRUE(near(r.rows.back()[0], mgPoint_c(0, 20, 0), 1e-6));
    }
}

TEST_F(GuidedSweepFramesTest, TranslationFramesKeepTheProfileTurnedAlongAnArc) {
    gcWire_w* path = arcWire({0, 0, 0}, {20, 0, 0}, {0, 20, 0}, mgUnitVector_c(0, 0, 1));
    const Placements r = place(path, {20, 0, 0}, squareAcrossY(20.0), {}, 1);
    ASSERT_GE(r.count, 3);
    for (int i = 0; i < r.count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.xforms[size_t(i)].rotate(), 0);
        EXPECT_NEAR(mgVector_c(r.rows[size_t(i)][0]).len(), 20.0, 1e-5);
        EXPECT_TRUE(near(mgPoint_c(20, 0, 0) * r.xforms[size_t(i)], r.rows[size_t(i)][0], 1e-6));
    }
}

TEST_F(GuidedSweepFramesTest, SamplingStopsWhereAGuideEnds) {
    gcWire_w* path = polylineWire({{0, 0, 0}, {0, 0, 40}});
    gcWire_w* guide = polylineWire({{4, 0, 0}, {4, 0, 25}});  // the path is sampled every 10
    // Square to the path the sweep is cut to the guide's range; tilted, the guide runs out of
    // the placed profile between two samples.
    const int square = planarSheet(10.0);
    const int tilted = planarSheet(10.0);
    ASSERT_TRUE(body(tilted)->applyXform(mg_RotateXform(kPi / 6, mgVector_c(1, 0, 0))));
    for (int profile : {square, tilted}) {
        SCOPED_TRACE(profile == square ? "square" : "tilted");
        const Placements r = place(path, {0, 0, 0}, profile, {guide}, 0);
        ASSERT_GE(r.count, 2);
        EXPECT_TRUE(r.status.isOk());
        EXPECT_NEAR(r.rows.back()[0].z, 25.0, 1e-3);
        EXPECT_TRUE(near(r.rows.back()[1], mgPoint_c(4, 0, 25), 1e-3));
        for (const auto& row : r.rows) EXPECT_LE(row[0].z, 25.0 + 1e-3);
    }
}

TEST_F(GuidedSweepFramesTest, PathGivenFromItsFarEndIsWalkedFromThere) {
    gcWire_w* path = polylineWire({{0, 0, -40}, {0, 0, 0}});
    gcWire_w* guide = polylineWire({{5, 0, -40}, {5, 0, 0}});
    const Placements r = place(path, {0, 0, 0}, planarSheet(10.0), {guide}, 0);
    ASSERT_GE(r.count, 2);
    EXPECT_TRUE(near(r.rows.front()[0], mgPoint_c(0, 0, 0), 1e-12));
    EXPECT_TRUE(near(r.rows.back()[0], mgPoint_c(0, 0, -40), 1e-9));
    for (size_t i = 1; i < r.rows.size(); ++i) EXPECT_LT(r.rows[i][0].z, r.rows[i - 1][0].z);
}

TEST_F(GuidedSweepFramesTest, GuideStartingJustOffTheProfileIsSnappedToItsStartOnTheProfile) {
    // The guide starts 3e-6 below the profile and 2e-6 outside its edge x = 5: its first point
    // is the guide's start pressed onto the profile's plane, not the nearest point of the edge.
    gcWire_w* path = polylineWire({{0, 0, 0}, {0, 0, 40}});
    gcWire_w* guide = polylineWire({{5 + 2e-6, 0, -3e-6}, {5 + 2e-6, 0, 40}});
    const Placements r = place(path, {0, 0, 0}, planarSheet(10.0), {guide}, 0);
    ASSERT_GE(r.count, 2);
    EXPECT_TRUE(near(r.rows[0][1], mgPoint_c(5 + 2e-6, 0, 0), 1e-12));
}

TEST_F(GuidedSweepFramesTest, BadInputGivesItsStatusAndLeavesNothing) {
    gcWire_w* path = polylineWire({{0, 0, 0}, {0, 0, 40}});
    gcWire_w* guide = polylineWire({{5, 0, 0}, {5, 0, 40}});
    gcWire_w* away = polylineWire({{50, 0, 10}, {50, 0, 40}});  // never reaches the profile plane
    const int profile = planarSheet(10.0);
    suString::setMessageFormat(gcMsgGuideMissesProfile, "guide %d misses");
    struct Case {
        const char* what;
        std::vector<gcBody_w*> guides;
        int frameType;
        int messageId;
        const char* text;
    } cases[] = {
        {"second guide misses the profile", {guide, away}, 0, gcMsgGuideMissesProfile, "guide 2 misses"},
        {"no guide to aim at", {}, 2, gcMsgGuidedSweepTooFew, nullptr},
        {"one guide for two", {guide}, 3, gcMsgGuidedSweepTooFew, nullptr},
        {"a guide that is no wire", {nullptr}, 0, gcMsgGuideNoCurve, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place(path, {0, 0, 0}, profile, c.guides, c.frameType);  // geometry tags made once
        const int live = edsps_live_entity_count();
        const Placements r = place(path, {0, 0, 0}, profile, c.guides, c.frameType);
        EXPECT_EQ(r.count, 0);
        EXPECT_EQ(r.status.getMessageId(), c.messageId);
        EXPECT_EQ(r.status.getSeverity(), utSeverityWarning);
        if (c.text != nullptr) EXPECT_EQ(r.status.getText().toUtf8(), c.text);
        EXPECT_EQ(edsps_live_entity_count(), live);
    }
    suString::setMessageFormat(gcMsgGuideMissesProfile, nullptr);
    // A good call without outputs deletes what it made.
    mgUnitVector_c direction(0, 0, 1);
    gcBody_w* guides[] = {guide};
    EXPECT_GE(place(path, {0, 0, 0}, profile, {guide}, 0).count, 2);
    const int live = edsps_live_entity_count();
    EXPECT_GE(path->getXformsForGuidedSweep({0, 0, 0}, &direction, body(profile), 1, guides, 1.0, 0, nullptr,
                                            nullptr, nullptr),
              2);
    EXPECT_EQ(edsps_live_entity_count(), live);
}

}  // namespace
