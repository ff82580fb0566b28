// Guides on the 10 x 10 square section loop in the plane z = 0 (vertices (0, 0, 0), (10, 0, 0),
// (10, 10, 0), (0, 10, 0), walked in that order): edges split at crossings, crossings snapped
// and fitted into the guide curves, guides ordered along the loop and their vertex positions.
#include "tests/support/bodyFixtures.h"
#include "tests/support/pointChecks.h"
#include "tests/support/wireFixtures.h"
#include "brep/gcEdge.h"
#include "brep/gcWire.h"
#include "geometry/gcCurve.h"
#include "geometry/gcCurveChain.h"
#include "kernel/gcMessageIds.h"
#include "modelling/gcSectionGuides.h"
#include "modelling/gcWireXWire.h"
#include "zepmfcu/suString.h"
#include <memory>
#include <vector>

using namespace zep::fixtures;
using zep::checks::near;

namespace {

// Runs the splitting, fitting, ordering and position functions for guides one at a time on small
// hand-computed cases. The fixture supplies the square and the crossing records, made either by
// really intersecting a straight guide with the section or by writing the points straight in. The
// tests lay the records out as records[guide][section] and compare the arrays, curves and records
// that come back with the expected corners. Splitting changes the section itself, so that test
// builds a new square for each case.
const mgPoint_c kCorner[4] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};

class SectionGuidesTest : public KernelSessionTest {
protected:
    void SetUp() override {
        KernelSessionTest::SetUp();
        newSection();
    }
    // A fresh square loop into section, edges and senses.
    void newSection() {
        // The first corner is given again at the end to close the loop: five points make four
        // edges.
        section = polylineWire({kCorner[0], kCorner[1], kCorner[2], kCorner[3], kCorner[0]});
        ASSERT_NE(section, nullptr);
        edges.clear();
        for (int e : edgesOf(section->tag())) edges.push_back(as<gcEdge_w>(e));
        ASSERT_EQ(edges.size(), 4u);
        // Sense 1 means an edge is walked from its start to its end, so edge k runs from corner k
        // to the next one. The expected values below rest on this.
        senses.assign(4, 1);
    }
    // The record of a straight guide's meeting with the section.
    gcWireXWire_w* meeting(const mgPoint_c& guideStart, const mgPoint_c& guideEnd) {
        gcEdge_w* guide = gcEdge_w::make(guideStart, guideEnd);
        auto r = std::make_unique<gcWireXWire_w>();
        r->setWires(static_cast<gcWire_w*>(guide->getBody()), section);
        int found = 0;
        r->doWireIntersection(&found);
        // The fixture keeps each record until the test ends. When the vector grows, only the
        // unique_ptrs move, so raw pointers handed out earlier stay valid.
        owned.push_back(std::move(r));
        return owned.back().get();
    }
    // A record of a crossing at x, first found at x0, with no edge.
    gcWireXWire_w* at(const mgPoint_c& x, const mgPoint_c& x0) {
        auto r = std::make_unique<gcWireXWire_w>();
        r->setWires(nullptr, section);
        r->setXPoints(x, x0);
        owned.push_back(std::move(r));
        return owned.back().get();
    }
    // The loop's vertices in walking order.
    std::vector<mgPoint_c> walk(int n, gcEdge_w** loop, int* s) const {
        // Gives n + 1 points for n edges; on a closed loop the last repeats the first. Each edge
        // must start where the one before it ended, so a wrong sense or a misplaced edge shows up
        // here.
        std::vector<mgPoint_c> v;
        for (int j = 0; j < n; ++j) {
            mgPoint_c a, b;
            loop[j]->getEndPts(&a, &b);
            if (s[j] == 0) std::swap(a, b);
            if (v.empty()) v.push_back(a);
            EXPECT_TRUE(near(v.back(), a, 1e-9)) << "edge " << j << " does not continue the loop";
            v.push_back(b);
        }
        return v;
    }
    gcWire_w* section = nullptr;
    std::vector<gcEdge_w*> edges;
    std::vector<int> senses;
    std::vector<std::unique_ptr<gcWireXWire_w>> owned;
};

TEST_F(SectionGuidesTest, CrossingsInsideEdgesSplitThemAndVerticesSplitNothing) {
    struct Case {
        const char* what;
        mgPoint_c sectionPoint;
        std::vector<mgPoint_c> crossings;
        std::vector<mgPoint_c> loop;  // the walked vertices afterwards
    } cases[] = {
        {"mid edge 0 and at a corner", kCorner[0], {{4, 0, 0}, {10, 10, 0}},
         {kCorner[0], {4, 0, 0}, kCorner[1], kCorner[2], kCorner[3], kCorner[0]}},
        {"mid edges 1 and 3", kCorner[0], {{10, 6, 0}, {0, 3, 0}},
         {kCorner[0], kCorner[1], {10, 6, 0}, kCorner[2], kCorner[3], {0, 3, 0}, kCorner[0]}},
        // The loop is walked from the section point inside its first edge: it starts there still.
        {"at the section point inside edge 0", {4, 0, 0}, {{4, 0, 0}},
         {{4, 0, 0}, kCorner[1], kCorner[2], kCorner[3], kCorner[0], {4, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        newSection();
        const int g = int(c.crossings.size());
        std::vector<gcWireXWire_w*> row;
        std::vector<gcWireXWire_w**> records;
        // Each guide is a line of length 10 along z, centred on the crossing, so it pierces the
        // plane z = 0 exactly at x.
        for (const mgPoint_c& x : c.crossings) row.push_back(meeting(x + mgVector_c(0, 0, -5), x + mgVector_c(0, 0, 5)));
        // The addresses are taken only once row is full; a later push_back could reallocate it and
        // leave them dangling.
        for (int i = 0; i < g; ++i) records.push_back(&row[size_t(i)]);
        std::vector<gcEdge_w*> loop(edges);
        std::vector<int> s(senses);
        // Splitting works in place, so both arrays need room for one more edge per guide. The
        // first case leaves a slot over: of its two crossings only (4, 0, 0) splits, giving 5
        // edges in 6 slots.
        loop.resize(4 + size_t(g));
        s.resize(4 + size_t(g));
        gcEdge_w** sectionEdges[] = {loop.data()};
        int* sectionSenses[] = {s.data()};
        int count[] = {4};
        mgPoint_c points[] = {c.sectionPoint};
        EXPECT_EQ(gc_splitSectionEdgesAtGuides(1, 0, g, records.data(), count, sectionSenses, sectionEdges, points), 1);
        ASSERT_EQ(count[0] + 1, int(c.loop.size()));
        const std::vector<mgPoint_c> walked = walk(count[0], loop.data(), s.data());
        for (size_t k = 0; k < walked.size(); ++k) EXPECT_TRUE(near(walked[k], c.loop[k], 1e-9)) << "vertex " << k;
        // The pieces must belong to the section body as well as stand in the array.
        EXPECT_EQ(int(edgesOf(section->tag()).size()), count[0]);
    }
}

// Two sections, the square at z = 0 and a point at (5, 5, 10); one guide B-curve through them.
TEST_F(SectionGuidesTest, CrossingsSnapOntoNearVerticesAndGuidesRunFromTheFirstSection) {
    // The first two cases bracket the snapping distance: 5e-5 moves onto the corner, 2e-4 stays
    // where it is. The third shows that a guide given from top to bottom comes back starting on
    // the square.
    struct Case {
        const char* what;
        mgPoint_c crossing;    // on the square
        bool reversed;         // the guide runs from the point section down to the square
        mgPoint_c start;       // the fitted guide's start and the record's points
    } cases[] = {
        {"5e-5 from a vertex", {5e-5, 0, 0}, false, kCorner[0]},
        {"2e-4 from a vertex", {2e-4, 0, 0}, false, {2e-4, 0, 0}},
        {"running the other way", {5e-5, 0, 0}, true, kCorner[0]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mgPoint_c pts[] = {c.crossing, {2.5, 2.5, 5.5}, {5, 5, 10}};
        if (c.reversed) std::swap(pts[0], pts[2]);
        gcCurve_w* guide = nullptr;
        gc_makeBsplineFromPoints(3, pts, nullptr, nullptr, nullptr, 0, &guide, nullptr);
        ASSERT_NE(guide, nullptr);
        gcWireXWire_w* onSquare = at(c.crossing, c.crossing);
        gcWireXWire_w onPoint;
        onPoint.setXPoints({5, 5, 10}, {5, 5, 10});
        // One guide meeting two sections: the row holds its record on the square, then its record
        // on the point.
        gcWireXWire_w* row[] = {onSquare, &onPoint};
        gcWireXWire_w** records[] = {row};
        gcEdge_w* square[] = {edges[0], edges[1], edges[2], edges[3]};
        // A point section has no edges, so its list is null and its count 0; only its entry in
        // points places it.
        gcEdge_w** sectionEdges[] = {square, nullptr};
        int counts[] = {4, 0};
        mgPoint_c points[] = {kCorner[0], {5, 5, 10}};
        gcCurve_w* guides[] = {guide};
        gcCurve_w** guideArray = guides;
        EXPECT_TRUE(gc_fitGuidesToSections(2, counts, 1, points, sectionEdges, records, &guideArray).isOk());
        // The record must follow the snap in both of its points, or it would disagree with the
        // fitted curve's start.
        EXPECT_TRUE(near(onSquare->getXPoint(), c.start, 1e-12));
        EXPECT_TRUE(near(onSquare->getXPoint0(), c.start, 1e-12));
        mgPoint_c a, b;
        // The curve is read, and later destroyed, through the array entry, since the function is
        // given the array's address and not the local guide pointer.
        guides[0]->getEndPts(&a, &b);
        EXPECT_TRUE(near(a, c.start, 1e-9));
        EXPECT_TRUE(near(b, {5, 5, 10}, 1e-9));
        guides[0]->destroy();
    }
}

TEST_F(SectionGuidesTest, GuidesAreSortedAlongTheLoopFromTheSectionPoint) {
    gcCurve_w* const g1 = as<gcCurve_w>(101);  // stand-ins: the curves are only moved
    gcCurve_w* const g2 = as<gcCurve_w>(102);
    gcCurve_w* const g3 = as<gcCurve_w>(103);
    // The format is set through a static call and so is not tied to this fixture; it is set back
    // to null at the end of the test.
    suString::setMessageFormat(gcMsgGuideOffSectionVertex, "guide %d is off the section");
    // Order counts from the section point, not from the first edge. From corner 1 the walk meets
    // corners 1, 2, 3, 0 at steps 0 to 3, so guides at corners 3, 0 and 1 have steps 2, 3 and 0
    // and sort to g3, g1, g2. Two guides on one vertex give 1 and keep their order. A guide off
    // the vertices also keeps the order but gives 0, so only the status tells it from a sorted
    // result. The message counts guides from 1.
    struct Case {
        const char* what;
        std::vector<mgPoint_c> crossings;
        int result;
        std::vector<gcCurve_w*> order;
        const char* text;
    } cases[] = {
        {"vertices 3, 0, 1, section point at 1", {kCorner[3], {0, 0, 5e-7}, kCorner[1]}, 0, {g3, g1, g2}, nullptr},
        {"ascending already", {kCorner[1], kCorner[2], kCorner[3]}, 0, {g1, g2, g3}, nullptr},
        {"two guides on one vertex", {kCorner[2], kCorner[0], kCorner[2]}, 1, {g1, g2, g3}, nullptr},
        {"a guide off the vertices", {kCorner[1], {5, 0, 0}, kCorner[2]}, 0, {g1, g2, g3}, "guide 2 is off the section"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<gcWireXWire_w*> cells;
        for (const mgPoint_c& x : c.crossings) cells.push_back(at(x, x));
        // Each row is a single cell. Sorting moves the row pointers and leaves cells in the
        // original order, so cells can serve below to look up which record belonged to which
        // guide.
        gcWireXWire_w** records[] = {&cells[0], &cells[1], &cells[2]};
        gcCurve_w* guides[] = {g1, g2, g3};
        mgPoint_c point = kCorner[1];
        utStatus_c status;
        EXPECT_EQ(gc_orderGuidesBySection(0, 0, 3, guides, 4, edges.data(), senses.data(), &point, records, &status),
                  c.result);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(guides[i], c.order[size_t(i)]) << "guide " << i;
        // The record rows moved with their guides.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(records[i][0], cells[size_t(guides[i]->tag() - 101)]);
        if (c.text != nullptr) {
            EXPECT_EQ(status.getMessageId(), gcMsgGuideOffSectionVertex);
            EXPECT_EQ(status.getSeverity(), utSeverityWarning);
            EXPECT_EQ(status.getText().toUtf8(), c.text);
        } else {
            EXPECT_TRUE(status.isOk());
        }
    }
    // The crossing 5e-7 off vertex 0 was moved onto it.
    EXPECT_TRUE(near(owned[1]->getXPoint(), kCorner[0], 0.0));
    // Index 1 is the second crossing of the first case, as records are stored in the order they
    // are made. The tolerance of 0 asks for the corner itself, not a point near it.
    EXPECT_TRUE(near(owned[1]->getXPoint0(), kCorner[0], 0.0));
    suString::setMessageFormat(gcMsgGuideOffSectionVertex, nullptr);
    // With no guides the result is 1, and the null arrays and null status are accepted.
    EXPECT_EQ(gc_orderGuidesBySection(0, 0, 0, nullptr, 4, edges.data(), senses.data(), nullptr, nullptr, nullptr), 1);
}

TEST_F(SectionGuidesTest, GuidePositionsAreLoopVerticesInGuideOrder) {
    gcEdge_w* const e0 = edges[0];
    gcEdge_w* const e1 = edges[1];
    gcEdge_w* const e2 = edges[2];
    gcEdge_w* const e3 = edges[3];
    // A result holds one vertex index per guide and then the number of loop entries, so two guides
    // on four edges give three values. A guide at the section point gets 0, not the closing index
    // 4. In the null entry case corner 2 stands at indices 2 and 3, and the last value is 5
    // because the null entry counts.
    struct Case {
        const char* what;
        std::vector<gcEdge_w*> loop;
        std::vector<mgPoint_c> crossings;
        std::vector<int> positions;  // empty: null
    } cases[] = {
        {"vertices 1 and 3", {e0, e1, e2, e3}, {kCorner[1], kCorner[3]}, {1, 3, 4}},
        {"at the section point", {e0, e1, e2, e3}, {kCorner[0], kCorner[2]}, {0, 2, 4}},
        // The second guide is searched from the first one's vertex on only.
        {"against the loop", {e0, e1, e2, e3}, {kCorner[3], kCorner[1]}, {}},
        {"off the vertices", {e0, e1, e2, e3}, {{5, 0, 0}}, {}},
        // A null entry repeats vertex 2; the second guide there takes the repeat.
        {"null entry", {e0, e1, nullptr, e2, e3}, {kCorner[2], kCorner[2]}, {2, 3, 5}},
        {"an entry that is no edge", {e0, as<gcEdge_w>(section->tag()), e2, e3}, {kCorner[1]}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<gcWireXWire_w*> cells;
        for (const mgPoint_c& x : c.crossings) cells.push_back(at(x, x));
        std::vector<gcWireXWire_w**> records;
        // The loop variable must be a reference: the address has to be that of the element in
        // cells, which outlives the loop.
        for (auto& cell : cells) records.push_back(&cell);
        std::vector<gcEdge_w*> loop(c.loop);
        std::vector<int> s(loop.size(), 1);
        mgPoint_c point = kCorner[0];
        int* positions = gc_getGuidePositions(0, &point, int(cells.size()), nullptr, int(loop.size()), loop.data(),
                                              s.data(), records.data());
        if (c.positions.empty()) {
            EXPECT_EQ(positions, nullptr);
            continue;
        }
        ASSERT_NE(positions, nullptr);
        EXPECT_EQ(std::vector<int>(positions, positions + c.positions.size()), c.positions);
        // The returned array belongs to the caller.
        delete[] positions;
    }
    gcEdge_w* loop[] = {e0};
    int s[] = {1};
    // No guides, and then no edges, both give null, even with null points and records.
    EXPECT_EQ(gc_getGuidePositions(0, nullptr, 0, nullptr, 1, loop, s, nullptr), nullptr);
    EXPECT_EQ(gc_getGuidePositions(0, nullptr, 1, nullptr, 0, loop, s, nullptr), nullptr);
}

} // namespace
