// Meetings of guide wires with a 10 x 10 square section in the plane z = 0 (corners (0, 0, 0),
// (10, 0, 0), (10, 10, 0), (0, 10, 0), edges in that order): touching ends, crossings (snapped
// near an edge end), the nearest approach, the cases without a single meeting point, and a
// planar section face hit by a guide.
#include "tests/support/bodyFixtures.h"
#include "tests/support/pointChecks.h"
#include "tests/support/wireFixtures.h"
#include "brep/gcEdge.h"
#include "brep/gcWire.h"
#include "modelling/gcWireXWire.h"
#include <vector>

using namespace zep::fixtures;
using zep::checks::near;

namespace {

class WireXWireTest : public KernelSessionTest {
protected:
    void SetUp() override {
        KernelSessionTest::SetUp();
        section = polylineWire({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}});
        ASSERT_NE(section, nullptr);
        sectionEdges = edgesOf(section->tag());
        ASSERT_EQ(sectionEdges.size(), 4u);
    }
    // The index of the section edge, -1 for none or another edge.
    int edgeIndex(gcEdge_w* edge) const {
        for (size_t i = 0; i < sectionEdges.size(); ++i)
            if (sectionEdges[i] == edge->tag()) return int(i);
        return -1;
    }
    gcWire_w* section = nullptr;
    std::vector<int> sectionEdges;
};

struct Meeting {
    const char* what;
    mgPoint_c guideStart, guideEnd;
    int result;
    wireXwire_Type type;
    mgPoint_c xPoint, xPoint0;
    int edge;  // index of the section edge, -1 for none
};

TEST_F(WireXWireTest, GuideMeetsSectionAtTheNamedPoint) {
    const double third = 10.0 / 3.0;
    const Meeting cases[] = {
        // The vertex (10, 0, 0) ends edges 0 and 1: the first in kernel order is reported.
        {"ends at a vertex", {10, 0, 0}, {10, 0, 20}, 1, wireXwireTouch, {10, 0, 0}, {10, 0, 0}, 0},
        {"ends inside edge 0", {4, 0, 0}, {4, -3, 20}, 1, wireXwireTouch, {4, 0, 0}, {4, 0, 0}, 0},
        {"ends inside edge 1, reversed", {10, 6, 20}, {10, 6, 0}, 1, wireXwireTouch, {10, 6, 0}, {10, 6, 0}, 1},
        {"crosses edge 0 at a third", {third, 0, -5}, {third, 0, 5}, 1, wireXwireCross, {third, 0, 0}, {third, 0, 0}, 0},
        // 0.1 from the start, 9.9 from the end: more than 50 times nearer the start.
        {"crosses near edge 0's start", {0.1, 0, -5}, {0.1, 0, 5}, 1, wireXwireNear, {0, 0, 0}, {0.1, 0, 0}, 0},
        {"crosses near edge 1's end", {10, 9.9, -5}, {10, 9.9, 5}, 1, wireXwireNear, {10, 10, 0}, {10, 9.9, 0}, 1},
        {"passes 5e-5 from edge 0", {4, 5e-5, -5}, {4, 5e-5, 5}, 1, wireXwireNear, {4, 0, 0}, {4, 5e-5, 0}, 0},
        {"passes 2e-4 from edge 0", {4, 2e-4, -5}, {4, 2e-4, 5}, 0, wireXwireNone, {}, {}, -1},
        {"lies along edge 0", {2, 0, 0}, {6, 0, 0}, 0, wireXwireNone, {}, {}, -1},
        {"spans edge 0's two points", {0, 0, 0}, {10, 0, 0}, 0, wireXwireNone, {}, {}, -1},
    };
    for (const Meeting& c : cases) {
        SCOPED_TRACE(c.what);
        gcEdge_w* guideEdge = gcEdge_w::make(c.guideStart, c.guideEnd);
        gcWireXWire_w record;
        record.setWires(static_cast<gcWire_w*>(guideEdge->getBody()), section);
        int found = -1;
        const int mark = tagMark();
        EXPECT_EQ(record.doWireIntersection(&found), c.result);
        EXPECT_TRUE(liveBodiesSince(mark).empty());  // the copies for the nearest approach are gone
        EXPECT_EQ(record.getXType(), c.type);
        if (c.edge < 0) {
            EXPECT_EQ(record.getXEdge(), nullptr);
        } else {
            EXPECT_EQ(found, 1);
            EXPECT_EQ(edgeIndex(record.getXEdge()), c.edge);
            EXPECT_TRUE(near(record.getXPoint(), c.xPoint, 1e-7));
            EXPECT_TRUE(near(record.getXPoint0(), c.xPoint0, 1e-7));
        }
        guideEdge->destroy();
    }
}

TEST_F(WireXWireTest, GuideTangentToASectionEdgeHasNoMeeting) {
    gcWire_w* circle = arcWire({0, 0, 0}, {5, 0, 0}, {5, 0, 0}, mgUnitVector_c(0, 0, 1));
    ASSERT_NE(circle, nullptr);
    gcWire_w* crossing = polylineWire({{5, -3, 0}, {5, 3, 0}});
    gcWireXWire_w record;
    record.setWires(crossing, circle);
    EXPECT_EQ(record.doWireIntersection(nullptr), 0);
    EXPECT_EQ(record.getXType(), wireXwireNone);
    EXPECT_EQ(record.getXEdge(), nullptr);
}

TEST_F(WireXWireTest, MissingWireIsNoMeeting) {
    // Nothing to intersect is reported as such, not as a meeting found.
    gcWireXWire_w record;
    record.setWires(nullptr, section);
    int found = -1;
    EXPECT_EQ(record.doWireIntersection(&found), 0);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(record.getXType(), wireXwireNone);
    EXPECT_EQ(record.doFaceIntersection(), 0);
}

TEST_F(WireXWireTest, SetWiresKeepsTheWireGivenAsNull) {
    gcWire_w* guide = polylineWire({{1, 1, -5}, {1, 1, 5}});
    gcWireXWire_w record;
    record.setWires(guide, section);
    record.setWires(nullptr, guide);
    gcWire_w* w1 = nullptr;
    gcWire_w* w2 = nullptr;
    record.getWires(&w1, &w2);
    EXPECT_EQ(w1, guide);
    EXPECT_EQ(w2, guide);
    record.setWires(section, nullptr);
    record.getWires(&w1, nullptr);
    EXPECT_EQ(w1, section);
    EXPECT_EQ(record.getXType(), wireXwireNone);
    EXPECT_EQ(record.getXEdge(), nullptr);
}

TEST_F(WireXWireTest, GuideHitsThePlanarSectionFace) {
    gcWire_w* sheet = static_cast<gcWire_w*>(body(planarSheet(10.0)));  // z = 0, corners at +-5
    gcWire_w* guide = polylineWire({{-8, 1, -5}, {-8, 1, 5}, {1, 2, 5}, {1, 2, -5}});
    std::vector<int> guideEdges = edgesOf(guide->tag());
    ASSERT_EQ(guideEdges.size(), 3u);
    // Either body may hold the face; the first guide edge reaching the plane is reported.
    for (bool faceFirst : {false, true}) {
        SCOPED_TRACE(faceFirst ? "face body first" : "face body second");
        gcWireXWire_w record;
        if (faceFirst) record.setWires(sheet, guide);
        else record.setWires(guide, sheet);
        EXPECT_EQ(record.doFaceIntersection(), 1);
        EXPECT_EQ(record.getXType(), wireXwireTouch);
        EXPECT_TRUE(near(record.getXPoint(), mgPoint_c(-8, 1, 0), 1e-7));
        EXPECT_TRUE(near(record.getXPoint0(), record.getXPoint()));
        ASSERT_NE(record.getXEdge(), nullptr);
        EXPECT_EQ(record.getXEdge()->tag(), guideEdges[0]);
    }
    // Two faces in one plane have no single meeting.
    gcWire_w* other = static_cast<gcWire_w*>(body(planarSheet(4.0)));
    gcWireXWire_w coplanar;
    coplanar.setWires(other, sheet);
    EXPECT_EQ(coplanar.doFaceIntersection(), 0);
    EXPECT_EQ(coplanar.getXType(), wireXwireNone);
    // A guide that stays above the plane misses it.
    gcWire_w* above = polylineWire({{0, 0, 1}, {0, 0, 5}});
    gcWireXWire_w miss;
    miss.setWires(above, sheet);
    EXPECT_EQ(miss.doFaceIntersection(), 0);
}

}  // namespace
