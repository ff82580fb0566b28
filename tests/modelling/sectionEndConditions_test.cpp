// Section end conditions: a section's control points are moved onto the plane its end tangent
// asks for (orthogonally, or along the section's own normal, or onto the plane halfway), and a
// loft's end sections and their neighbours are treated so; sections that span no plane or lie
// along the tangent are refused and stay as they were.
#include "tests/support/loftFixtures.h"
#include "modelling/gcSectionEndConditions.h"
#include "edsps/tokens.h"
#include <cmath>

using namespace zep::fixtures;
using zep::loft::polyline;

namespace {

// The control points of the curve.
std::vector<mgPoint_c> ctrlPoints(gcBcurve_w* c) {
    mgPoint_c* pts = nullptr;
    const int n = c->getCtrlPoints(&pts);
    std::vector<mgPoint_c> out(pts, pts + n);
    delete[] pts;
    return out;
}

// A closed square of side 2 about (0, 0, z) in the plane through that centre whose normal is
// (sin tilt, 0, cos tilt): tilted about the y axis.
gcBcurve_w* tiltedSquare(double z, double tilt) {
    const mgVector_c ex(std::cos(tilt), 0, -std::sin(tilt)), ey(0, 1, 0);
    const mgPoint_c c(0, 0, z);
    std::vector<mgPoint_c> pts;
    for (auto [a, b] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}}) pts.push_back(c + a * ex + b * ey);
    return polyline(pts);
}

class SectionEndConditionsTest : public KernelSessionTest {
protected:
    const mgUnitVector_c up{0, 0, 1};
};

TEST_F(SectionEndConditionsTest, ControlPointsLandOnThePlaneTheWeightAsks) {
    const double tilt = 0.4;
    const mgUnitVector_c own(std::sin(tilt), 0, std::cos(tilt));
    struct Case {
        int fixed;
        double weight;
        mgUnitVector_c normal;  // of the plane the points must land on
        mgUnitVector_c along;   // the direction they move in
    } cases[] = {
        {1, 0.0, up, up},
        {0, 0.0, up, own},
        {0, 0.5, mgUnitVector_c(0.5 * own + 0.5 * up), own},
        {0, 1.0, own, own},
    };
    const mgPoint_c origin(0, 0, 3);
    for (const Case& k : cases) {
        gcBcurve_w* curve = tiltedSquare(3.0, tilt);
        const std::vector<mgPoint_c> before = ctrlPoints(curve);
        gcBcurve_w* given = curve;
        ASSERT_EQ(gc_projectSectionCurveOntoPlane(&curve, origin, up, k.fixed, k.weight), 1) << k.weight;
        const std::vector<mgPoint_c> after = ctrlPoints(curve);
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i) {
            EXPECT_NEAR((after[i] - origin) % k.normal, 0.0, 1e-12) << i;
            EXPECT_LT(((after[i] - before[i]) * k.along).len(), 1e-12) << i;
        }
        if (k.weight == 1.0 && !k.fixed) {
            for (size_t i = 0; i < after.size(); ++i) EXPECT_TRUE(after[i].isSame(before[i], 1e-12));
        }
        EXPECT_NE(curve, given);
        EXPECT_FALSE(alive(given->tag()));  // the old curve makes way for the new one
        curve->destroy();
    }
}

TEST_F(SectionEndConditionsTest, ASectionAlreadyAcrossItsTangentStaysWhereItIs) {
    gcBcurve_w* curve = tiltedSquare(2.0, 0.0);
    const std::vector<mgPoint_c> before = ctrlPoints(curve);
    ASSERT_EQ(gc_projectSectionCurveOntoPlane(&curve, mgPoint_c(0, 0, 2), up, 0, 0.0), 1);
    const std::vector<mgPoint_c> after = ctrlPoints(curve);
    for (size_t i = 0; i < before.size(); ++i) EXPECT_TRUE(after[i].isSame(before[i], 1e-12));
    curve->destroy();
}

TEST_F(SectionEndConditionsTest, SectionsThatSpanNoPlaneOrHoldTheTangentAreRefusedUnchanged) {
    // A straight section through its section point spans no plane with it; a section whose plane
    // holds the tangent can be moved onto no plane across it.
    gcBcurve_w* straight = polyline({{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}});
    gcBcurve_w* edgeOn = polyline({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}});
    for (gcBcurve_w* given : {straight, edgeOn}) {
        gcBcurve_w* curve = given;
        const std::vector<mgPoint_c> before = ctrlPoints(curve);
        const int live = edsps_live_entity_count();
        EXPECT_EQ(gc_projectSectionCurveOntoPlane(&curve, mgPoint_c(0, 0, 0), up, 0, 0.0), 0);
        EXPECT_EQ(curve, given);
        EXPECT_EQ(edsps_live_entity_count(), live);
        const std::vector<mgPoint_c> after = ctrlPoints(curve);
        for (size_t i = 0; i < before.size(); ++i) EXPECT_TRUE(after[i].isSame(before[i], 1e-15));
        curve->destroy();
    }
}

TEST_F(SectionEndConditionsTest, ACurveTheKernelRefusesToRemakeLeavesTheCallersCurve) {
    gcBcurve_w* curve = tiltedSquare(3.0, 0.4);
    gcBcurve_w* given = curve;
    const int live = edsps_live_entity_count();
    edsps_seam_arm("CRBSPC", edsps::FAULT_BAD_VALUE);
    EXPECT_EQ(gc_projectSectionCurveOntoPlane(&curve, mgPoint_c(0, 0, 3), up, 1, 0.0), 0);
    EXPECT_EQ(curve, given);
    EXPECT_TRUE(alive(given->tag()));
    EXPECT_EQ(edsps_live_entity_count(), live);
    curve->destroy();
}

TEST_F(SectionEndConditionsTest, EndSectionsAreSquaredAndTheirNeighboursTurnedHalfway) {
    const double tilt = 0.3;
    const mgUnitVector_c own(std::sin(tilt), 0, std::cos(tilt));
    mgPoint_c points[3] = {{0, 0, 0}, {0, 0, 5}, {0, 0, 10}};
    gcBcurve_w* curves[3] = {tiltedSquare(0, tilt), tiltedSquare(5, tilt), tiltedSquare(10, tilt)};
    mgVector_c tangents[2] = {mgVector_c(0, 0, 2), mgVector_c(0, 0, 3)};
    int ends[2] = {1, 1}, near[2] = {1, 1};
    ASSERT_EQ(gc_applySectionEndConditions(3, curves, points, tangents, ends, near), 1);
    for (int k : {0, 2})
        for (const mgPoint_c& p : ctrlPoints(curves[k])) EXPECT_NEAR(p.z, points[k].z, 1e-12);
    // The middle section was turned twice, towards the start plane and then the end plane: its
    // plane normal went from own to the half of own and up, then to the half of that and up.
    const mgUnitVector_c once(0.5 * own + 0.5 * up);
    const mgUnitVector_c twice(0.5 * once + 0.5 * up);
    for (const mgPoint_c& p : ctrlPoints(curves[1])) EXPECT_NEAR((p - points[1]) % twice, 0.0, 1e-12);
    for (gcBcurve_w* c : curves) c->destroy();

    // With two sections only the ends are treated, whatever the near flags say.
    gcBcurve_w* pair[2] = {tiltedSquare(0, tilt), tiltedSquare(10, tilt)};
    mgPoint_c ends2[2] = {points[0], points[2]};
    int startOnly[2] = {1, 0};
    ASSERT_EQ(gc_applySectionEndConditions(2, pair, ends2, tangents, startOnly, near), 1);
    for (const mgPoint_c& p : ctrlPoints(pair[0])) EXPECT_NEAR(p.z, 0.0, 1e-12);
    for (const mgPoint_c& p : ctrlPoints(pair[1])) EXPECT_NEAR((p - ends2[1]) % own, 0.0, 1e-12);
    for (gcBcurve_w* c : pair) c->destroy();
}

TEST_F(SectionEndConditionsTest, AnEndThatCannotBeSquaredFailsTheConditions) {
    mgPoint_c points[2] = {{0, 0, 0}, {0, 0, 10}};
    gcBcurve_w* curves[2] = {polyline({{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}}), tiltedSquare(10, 0.2)};
    gcBcurve_w* straight = curves[0];
    mgVector_c tangents[2] = {mgVector_c(0, 0, 1), mgVector_c(0, 0, 1)};
    int ends[2] = {1, 1};
    EXPECT_EQ(gc_applySectionEndConditions(2, curves, points, tangents, ends, nullptr), 0);
    EXPECT_EQ(curves[0], straight);
    for (gcBcurve_w* c : curves) c->destroy();
}

}  // namespace
