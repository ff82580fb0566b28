// Path sweeps of a disc of radius 3 (plane z = 0, its edge id 11) along wire paths starting at
// the origin along +z: a line (the cylinder), an arc (the torus segment of Pappus), a line, an
// arc and a spline (a lofted last segment), and the paths that give no solid.
#include "tests/support/bodyFixtures.h"
#include "tests/support/loftSections.h"
#include "tests/support/pointChecks.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcSheet.h"
#include "geometry/gcBcurve.h"
#include "geometry/gcCurve.h"
#include "geometry/gcCurveChain.h"
#include "geometry/gcSurface.h"
#include "geometry/gcWireBody.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcFaceId.h"
#include "kernel/gcMessageIds.h"
#include "mathgeom/mgBBox.h"
#include "modelling/gcPathSweep.h"
#include "zepmfcu/suContainers.h"
#include "zepmfcu/suString.h"
#include "zepmfcu/utStatus.h"
#include <cmath>
#include <vector>

using namespace zep::fixtures;
using zep::checks::kPi;

namespace {

constexpr double kRadius = 3.0;
constexpr int kProfileEdgeId = 11;

class PathSweepDriverTest : public KernelSessionTest {
protected:
    void SetUp() override {
        KernelSessionTest::SetUp();
        profile = discSection(kRadius, 0.0);
        ASSERT_NE(profile, nullptr);
        for (int e : edgesOf(profile->tag())) as<gcEdge_w>(e)->assignId(kProfileEdgeId);
    }
    // A wire of copies of the edges (the edges are destroyed), its edges numbered 21, 22, ...
    gcBody_w* path(std::vector<gcEdge_w*> edges) {
        gcBody_w* wire = gc_makeBodyFromEdges(int(edges.size()), edges.data(), 0, 0, nullptr, 0);
        for (gcEdge_w* e : edges) e->destroy();
        if (wire == nullptr) return nullptr;
        unsigned long id = 21;
        for (int e : edgesOf(wire->tag())) as<gcEdge_w>(e)->assignId(id++);
        return wire;
    }
    gcBody_w* sweep(gcBody_w* wire, utStatus_c* status = nullptr) {
        lateral.destroy();
        ends.destroy();
        return gc_makePathSweep(profile, wire, 1.0, 0, 0, mgPoint_c(0, 0, 0), nullptr, nullptr, nullptr, nullptr,
                                guides1, guides2, &lateral, &ends, status);
    }
    // A cap: planar, through the point, facing along the direction (either sense).
    void expectCapAt(gcTopEnt_w* cap, const mgPoint_c& at, const mgVector_c& along) {
        ASSERT_NE(cap, nullptr);
        gcFace_w* face = static_cast<gcFace_w*>(cap);
        EXPECT_TRUE(face->isPlanar());
        EXPECT_TRUE(face->isPointOnPlane(at, 1e-6));
        EXPECT_NEAR(std::fabs(face->normal() % mgUnitVector_c(along)), 1.0, 1e-6);
    }
    // Every side face carries the profile edge's id and one of the path edges' ids.
    void expectSideIds(const std::vector<int>& pathIds) {
        ASSERT_GT(lateral.count(), 0);
        for (int i = 0; i < lateral.count(); ++i) {
            SCOPED_TRACE(i);
            gcTopEnt_w* side = lateral.getAt(i);
            EXPECT_EQ(pointerAttribInts(side, gcFaceIdAttrib_w::fromEdgeId_ad), std::vector<int>{kProfileEdgeId});
            std::vector<int> fromPath = pointerAttribInts(side, gcFaceIdAttrib_w::fromEdgeId2_ad);
            ASSERT_EQ(fromPath.size(), 1u);
            EXPECT_NE(std::find(pathIds.begin(), pathIds.end(), fromPath[0]), pathIds.end()) << fromPath[0];
        }
    }
    gcBody_w* profile = nullptr;
    suObList guides1, guides2;
    gcEntityList_c lateral, ends;
};

TEST_F(PathSweepDriverTest, CircleAlongALineIsTheCylinder) {
    gcBody_w* line = path({gcEdge_w::make({0, 0, 0}, {0, 0, 12})});
    ASSERT_NE(line, nullptr);
    utStatus_c status;
    gcBody_w* solid = sweep(line, &status);
    ASSERT_NE(solid, nullptr);
    EXPECT_TRUE(status.isOk());
    EXPECT_EQ(bodyType(solid->tag()), 5601);
    EXPECT_NEAR(volumeOf(solid), kPi * kRadius * kRadius * 12.0, 1e-6);
    ASSERT_EQ(ends.count(), 2);
    expectCapAt(ends.getAt(0), {0, 0, 12}, {0, 0, 1});
    expectCapAt(ends.getAt(1), {0, 0, 0}, {0, 0, 1});
    expectSideIds({21});
    EXPECT_EQ(lateral.count() + ends.count(), solid->getNumberFaces());
    // The profile stays as it was.
    EXPECT_NEAR(firstFaceNormal(profile) % mgVector_c(0, 0, 1), 1.0, 1e-12);

    gcEntityList_c side, caps;
    gcBody_w* reduced = gc_rev2MakePathSweep(profile, line, 1.0, mgPoint_c(0, 0, 0), &side, &caps);
    ASSERT_NE(reduced, nullptr);
    EXPECT_NEAR(volumeOf(reduced), kPi * kRadius * kRadius * 12.0, 1e-6);
    EXPECT_EQ(caps.count(), 2);
}

TEST_F(PathSweepDriverTest, CircleAlongAnArcIsTheTorusSegment) {
    // A quarter turn of radius 10 about the y axis through (10, 0, 0), leaving the origin along +z.
    gcBody_w* arc = path({gcEdge_w::makeCirArc({10, 0, 0}, {0, 0, 0}, {10, 0, 10}, mgUnitVector_c(0, 1, 0))});
    ASSERT_NE(arc, nullptr);
    gcBody_w* solid = sweep(arc);
    ASSERT_NE(solid, nullptr);
    EXPECT_NEAR(volumeOf(solid), kPi * kRadius * kRadius * 10.0 * kPi / 2.0, 1e-6);
    ASSERT_EQ(ends.count(), 2);
    expectCapAt(ends.getAt(0), {10, 0, 10}, {1, 0, 0});
    expectCapAt(ends.getAt(1), {0, 0, 0}, {0, 0, 1});
    expectSideIds({21});
}

TEST_F(PathSweepDriverTest, ABoundingFaceCutsTheEndOnItsPlane) {
    gcBody_w* line = path({gcEdge_w::make({0, 0, 0}, {0, 0, 12})});
    ASSERT_NE(line, nullptr);
    const mgUnitVector_c tilt(0.3, 0, 1);
    gcBody_w* wall = gcSheet_w::makeRectangle(20, 20, mgPoint_c(0, 0, 12), tilt, mgUnitVector_c(0, 1, 0));
    ASSERT_NE(wall, nullptr);
    gcBody_w* solid = gc_makePathSweep(profile, line, 1.0, 0, 0, mgPoint_c(0, 0, 0), nullptr, nullptr,
                                       wall->getFirstFace(), nullptr, guides1, guides2, &lateral, &ends, nullptr);
    ASSERT_NE(solid, nullptr);
    // A plane through the axis point cuts off as much as it adds.
    EXPECT_NEAR(volumeOf(solid), kPi * kRadius * kRadius * 12.0, 1e-6);
    ASSERT_EQ(ends.count(), 2);
    expectCapAt(ends.getAt(0), {0, 0, 12}, tilt);
    expectCapAt(ends.getAt(1), {0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(lateral.count() + ends.count(), solid->getNumberFaces());
}

TEST_F(PathSweepDriverTest, EndTangentsLoftEverySegment) {
    gcBody_w* line = path({gcEdge_w::make({0, 0, 0}, {0, 0, 12})});
    ASSERT_NE(line, nullptr);
    struct Case {
        const char* what;
        mgVector_c tangents[2];
    } cases[] = {
        {"a start tangent", {{0, 0, 1}, {}}},
        // Its sense is the caller's: it is turned along the path.
        {"an end tangent against the path", {{}, {0, 0, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mgVector_c tangents[2] = {c.tangents[0], c.tangents[1]};
        lateral.destroy();
        ends.destroy();
        gcBody_w* solid = gc_makePathSweep(profile, line, 1.0, 0, 0, mgPoint_c(0, 0, 0), nullptr, nullptr, nullptr,
                                           tangents, guides1, guides2, &lateral, &ends, nullptr);
        ASSERT_NE(solid, nullptr);
        EXPECT_NEAR(volumeOf(solid), kPi * kRadius * kRadius * 12.0, 0.01 * kPi * kRadius * kRadius * 12.0);
        ASSERT_EQ(lateral.count(), 1);
        EXPECT_EQ(static_cast<gcFace_w*>(lateral.getAt(0))->getSurface()->identity(), gcSurface_w::splineSurfType())
            << "lofted, not swept";
        expectCapAt(ends.getAt(0), {0, 0, 12}, {0, 0, 1});
        expectSideIds({21});
    }
}

// The spline of a path as an edge; null when it cannot be made.
gcEdge_w* splineEdge(gcCurve_w* spline) { return spline != nullptr ? spline->makeEdge() : nullptr; }

TEST_F(PathSweepDriverTest, SplinePathsGiveOneSolidAlongThePath) {
    // Up 10, a quarter turn of radius 10 onto +x, then a cubic leaving along +x and bending up.
    double knots[] = {0, 0, 0, 0, 1, 1, 1, 1};
    double poles[] = {10, 0, 20, 15, 0, 20, 20, 0, 22, 25, 0, 25};
    // Up 10, then a spline through points leaving along +z and arriving along +x; its first
    // chord (6) is long against the unit step of its chord-length parameters.
    mgPoint_c through[4] = {{0, 0, 10}, {1.5, 0, 15.8}, {6, 0, 20.5}, {14, 0, 22}};
    mgUnitVector_c up(0, 0, 1), across(1, 0, 0);
    gcCurve_w* fitted = nullptr;
    gc_makeBsplineFromPoints(4, through, &up, &across, nullptr, 0, &fitted, nullptr);
    struct Case {
        const char* what;
        std::vector<gcEdge_w*> edges;
        mgPoint_c end;
        std::vector<int> ids;
    } cases[] = {
        {"line, arc and a cubic from its poles",
         {gcEdge_w::make({0, 0, 0}, {0, 0, 10}),
          gcEdge_w::makeCirArc({10, 0, 10}, {0, 0, 10}, {10, 0, 20}, mgUnitVector_c(0, 1, 0)),
          splineEdge(gcBcurve_w::make(3, 4, 4, 0, knots, poles))},
         {25, 0, 25},
         {21, 22, 23}},
        {"line and a spline through points with end tangents",
         {gcEdge_w::make({0, 0, 0}, {0, 0, 10}), splineEdge(fitted)},
         through[3],
         {21, 22}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.edges.back(), nullptr);
        gcBody_w* wire = path(c.edges);
        ASSERT_NE(wire, nullptr);
        double length = 0.0;
        for (int e : edgesOf(wire->tag())) length += as<gcEdge_w>(e)->curveLength();

        utStatus_c status;
        gcBody_w* solid = sweep(wire, &status);
        ASSERT_NE(solid, nullptr) << status.getMessageId();
        EXPECT_EQ(bodyType(solid->tag()), 5601);
        // A tube of the disc along the path (Pappus): the lofted spline piece within its sampling.
        EXPECT_NEAR(volumeOf(solid), kPi * kRadius * kRadius * length, 5e-3 * kPi * kRadius * kRadius * length);
        ASSERT_EQ(ends.count(), 2);
        mgUnitVector_c endTangent;
        as<gcEdge_w>(edgesOf(wire->tag()).back())->dirAtEndPt(c.end, &endTangent, 0);
        expectCapAt(ends.getAt(0), c.end, endTangent);
        expectCapAt(ends.getAt(1), {0, 0, 0}, {0, 0, 1});
        expectSideIds(c.ids);
        EXPECT_EQ(lateral.count() + ends.count(), solid->getNumberFaces());
    }
}

TEST_F(PathSweepDriverTest, ASquareFrameGivesAClosedMitredRing) {
    // A disc of radius 2 round the 20 x 20 square in the plane y = 0, from the corner at the
    // origin: four straight pieces mitred at the corners, closed where it started. A mitre
    // plane cuts off as much as it adds, so the volume is the disc's area times the centre line.
    // (The last piece meets the first along cut sections that are B-curve fits; the faces swept
    // from them measure exactly all the same.)
    constexpr double r = 2.0;
    gcBody_w* disc = discSection(r, 0.0);
    ASSERT_NE(disc, nullptr);
    gcBody_w* frame = path({gcEdge_w::make({0, 0, 0}, {0, 0, 20}), gcEdge_w::make({0, 0, 20}, {20, 0, 20}),
                            gcEdge_w::make({20, 0, 20}, {20, 0, 0}), gcEdge_w::make({20, 0, 0}, {0, 0, 0})});
    ASSERT_NE(frame, nullptr);
    utStatus_c status;
    gcBody_w* ring = gc_makePathSweep(disc, frame, 1.0, 0, 0, mgPoint_c(0, 0, 0), nullptr, nullptr, nullptr, nullptr,
                                      guides1, guides2, &lateral, &ends, &status);
    ASSERT_NE(ring, nullptr) << status.getMessageId();
    EXPECT_EQ(bodyType(ring->tag()), 5601);
    EXPECT_NEAR(volumeOf(ring), kPi * r * r * 80.0, 1e-6 * kPi * r * r * 80.0);
    EXPECT_EQ(ends.count(), 0);
    EXPECT_EQ(lateral.count(), ring->getNumberFaces()) << "no caps left in the ring";
    mgBBox_c box;
    ASSERT_TRUE(ring->getBBox(&box));
    EXPECT_TRUE(box.low().isSame({-r, -r, -r}, 1e-6));
    EXPECT_TRUE(box.high().isSame({20 + r, r, 20 + r}, 1e-6));
}

TEST_F(PathSweepDriverTest, AClosedPathIsClosedIntoARing) {
    // Up 20, then a cubic that loops round and comes back into the origin along +z.
    double knots[] = {0, 0, 0, 0, 1.0 / 3, 2.0 / 3, 1, 1, 1, 1};
    double poles[] = {0, 0, 20, 0, 0, 28, 16, 0, 28, 16, 0, -8, 0, 0, -8, 0, 0, 0};
    gcCurve_w* loop = gcBcurve_w::make(3, 4, 6, 0, knots, poles);
    ASSERT_NE(loop, nullptr);
    gcEdge_w* loopEdge = loop->makeEdge();
    gcBody_w* ring = path({gcEdge_w::make({0, 0, 0}, {0, 0, 20}), loopEdge});
    ASSERT_NE(ring, nullptr);
    double length = 0.0;
    for (int e : edgesOf(ring->tag())) length += as<gcEdge_w>(e)->curveLength();
    struct Case {
        const char* what;
        mgVector_c startTangent;  // one that counts lofts every segment
    } cases[] = {
        // The cubic (lofted), then the line closing the ring: the caps are knitted.
        {"closed by a straight segment", {}},
        // The closing segment lofted too: that piece is united with the ring.
        {"closed by a lofted segment", {0, 0, 1}},
    };
    suString::setMessageFormat(gcMsgPathSegmentFailed, "segment %d failed");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lateral.destroy();
        ends.destroy();
        utStatus_c status;
        mgVector_c tangents[2] = {c.startTangent, mgVector_c()};
        gcBody_w* solid = gc_makePathSweep(profile, ring, 1.0, 0, 0, mgPoint_c(0, 0, 0), nullptr, nullptr, nullptr,
                                           tangents, guides1, guides2, &lateral, &ends, &status);
        ASSERT_NE(solid, nullptr) << status.getText().toUtf8();
        EXPECT_EQ(bodyType(solid->tag()), 5601);
        EXPECT_NEAR(volumeOf(solid), kPi * kRadius * kRadius * length, 0.01 * kPi * kRadius * kRadius * length);
        EXPECT_EQ(ends.count(), 0);
        expectSideIds({21, 22});
    }
    suString::setMessageFormat(gcMsgPathSegmentFailed, nullptr);
}

TEST_F(PathSweepDriverTest, PathsThatGiveNoSolidLeaveNothing) {
    suString::setMessageFormat(gcMsgPathSegmentFailed, "segment %d failed");
    struct Case {
        const char* what;
        std::vector<std::pair<mgPoint_c, mgPoint_c>> edges;
        int messageId;
        const char* text;
    } cases[] = {
        {"edges apart", {{{0, 0, 0}, {0, 0, 10}}, {{0, 5, 10}, {0, 5, 20}}}, gcMsgPathNotChained, nullptr},
        {"folding back", {{{0, 0, 0}, {0, 0, 10}}, {{0, 0, 10}, {0, 0, 4}}}, gcMsgPathSegmentFailed, "segment 2 failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<gcEdge_w*> edges;
        for (auto& [a, b] : c.edges) edges.push_back(gcEdge_w::make(a, b));
        gcBody_w* wire = path(edges);
        ASSERT_NE(wire, nullptr);
        sweep(wire);  // geometry tags made once
        const int live = edsps_live_entity_count();
        utStatus_c status;
        EXPECT_EQ(sweep(wire, &status), nullptr);
        EXPECT_EQ(status.getMessageId(), c.messageId);
        EXPECT_EQ(status.getSeverity(), utSeverityWarning);
        if (c.text != nullptr) EXPECT_EQ(status.getText().toUtf8(), c.text);
        EXPECT_EQ(edsps_live_entity_count(), live);
        EXPECT_EQ(lateral.count(), 0);
        EXPECT_EQ(ends.count(), 0);
        EXPECT_EQ(gc_rev2MakePathSweep(profile, wire, 1.0, mgPoint_c(0, 0, 0), nullptr, nullptr), nullptr);
        EXPECT_EQ(edsps_live_entity_count(), live);
    }
    suString::setMessageFormat(gcMsgPathSegmentFailed, nullptr);

    // A path of no length: one vertex, no edge (the edge makers refuse edges shorter than 1e-6).
    gcBody_w* point = body(minimumBody(0, 0, 0));
    sweep(point);
    const int live = edsps_live_entity_count();
    utStatus_c status;
    EXPECT_EQ(sweep(point, &status), nullptr);
    EXPECT_EQ(status.getMessageId(), gcMsgPathNotChained);
    EXPECT_EQ(edsps_live_entity_count(), live);
}

} // namespace
