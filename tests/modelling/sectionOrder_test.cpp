// Loft sections: orientation along the loft, the start fin of each section and the edge lists
// walked from the section points, with the refusals and what they leave behind.
#include "tests/support/loftSections.h"
#include "brep/gcCoEdge.h"
#include "brep/gcEdge.h"
#include "brep/gcVertex.h"
#include "brep/gcWire.h"
#include "kernel/gcSession.h"
#include "modelling/gcSectionOrder.h"
#include <vector>

using namespace zep::fixtures;

namespace {

class SectionOrderTest : public KernelSessionTest {};

// The edge lists of the sections, copied out and the arrays released.
struct EdgeLists {
    utStatus_c status;
    std::vector<std::vector<gcEdge_w*>> edges;
    std::vector<std::vector<int>> senses;
};
EdgeLists edgeLists(std::vector<gcBody_w*> sections, std::vector<mgPoint_c>* points,
                    std::vector<gcEdge_w*>* startEdges) {
    const int n = static_cast<int>(sections.size());
    std::vector<int> counts(size_t(n), -1);
    std::vector<gcEdge_w**> edges(size_t(n), nullptr);
    std::vector<int*> senses(size_t(n), nullptr);
    EdgeLists out;
    gc_getSectionEdgeLists(&out.status, n, sections.data(), points ? points->data() : nullptr,
                           startEdges ? startEdges->data() : nullptr, counts.data(), edges.data(), senses.data());
    for (int i = 0; i < n && out.status.isOk(); ++i) {
        out.edges.emplace_back(edges[size_t(i)], edges[size_t(i)] + counts[size_t(i)]);
        out.senses.emplace_back(senses[size_t(i)], senses[size_t(i)] + counts[size_t(i)]);
        delete[] edges[size_t(i)];
        delete[] senses[size_t(i)];
    }
    return out;
}

// The ends of a listed edge in walking order.
std::pair<mgPoint_c, mgPoint_c> walkEnds(gcEdge_w* edge, int sense) {
    mgPoint_c a, b;
    edge->getEndPts(&a, &b);
    return sense ? std::make_pair(a, b) : std::make_pair(b, a);
}

TEST_F(SectionOrderTest, MixedSectionsComeBackAlikeAndWalkFromTheirPoints) {
    // The middle and last squares face down; the last takes the direction before it.
    std::vector<gcBody_w*> sections = {squareSection(10.0, 0.0, true), squareSection(10.0, 10.0, false),
                                       squareSection(10.0, 20.0, false)};
    std::vector<mgPoint_c> points = {squareCorner(10.0, 0.0), squareCorner(10.0, 10.0), squareCorner(10.0, 20.0)};
    ASSERT_TRUE(gcWire_w::orientSections(3, sections.data(), points.data(), 0).isOk());
    for (gcBody_w* s : sections) EXPECT_NEAR(firstFaceNormal(s).z(), 1.0, 1e-12);

    EdgeLists lists = edgeLists(sections, &points, nullptr);
    ASSERT_TRUE(lists.status.isOk());
    for (size_t i = 0; i < sections.size(); ++i) {
        ASSERT_EQ(lists.edges[i].size(), 4u);
        // A closed walk from the section point, edge after edge.
        mgPoint_c at = points[i];
        for (size_t k = 0; k < 4; ++k) {
            auto [from, to] = walkEnds(lists.edges[i][k], lists.senses[i][k]);
            EXPECT_TRUE(from.isSame(at, 1e-9)) << "section " << i << " edge " << k;
            at = to;
        }
        EXPECT_TRUE(at.isSame(points[i], 1e-9));
        // Seen along the loft every walk turns the same way: first along -x from the corner.
        auto [from, to] = walkEnds(lists.edges[i][0], lists.senses[i][0]);
        EXPECT_NEAR(to.x, -5.0, 1e-9);
        EXPECT_NEAR(to.y, 5.0, 1e-9);
    }
}

TEST_F(SectionOrderTest, OneSectionAndCoincidentPointsWhenAllowedChangeNothing) {
    gcBody_w* down = squareSection(10.0, 0.0, false);
    mgPoint_c p = squareCorner(10.0, 0.0);
    EXPECT_TRUE(gcWire_w::orientSections(1, &down, &p, 0).isOk());
    std::vector<gcBody_w*> two = {down, squareSection(10.0, 0.0, false)};
    std::vector<mgPoint_c> same = {p, p};
    EXPECT_TRUE(gcWire_w::orientSections(2, two.data(), same.data(), 1).isOk());
    for (gcBody_w* s : two) EXPECT_NEAR(firstFaceNormal(s).z(), -1.0, 1e-12);
}

TEST_F(SectionOrderTest, DegenerateSectionsAreRefusedAsTheyCame) {
    struct Case {
        const char* what;
        mgVector_c lastOffset;  // of the fourth section point from the third
    } cases[] = {
        {"points coincide", mgVector_c(0.0, 0.0, 0.0)},
        {"direction across a section", mgVector_c(10.0, 0.0, 0.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The second section faces down, so orientation turns it before it fails at the third.
        std::vector<gcBody_w*> sections = {squareSection(10.0, 0.0), squareSection(10.0, 5.0, false),
                                           squareSection(10.0, 10.0), squareSection(10.0, 15.0)};
        std::vector<mgPoint_c> points = {squareCorner(10.0, 0.0), squareCorner(10.0, 5.0), squareCorner(10.0, 10.0)};
        points.push_back(points[2] + c.lastOffset);
        for (gcBody_w* b : sections) firstFaceNormal(b);  // the surfaces' tags are handed out
        int live = edsps_live_entity_count();
        utStatus_c status = gcWire_w::orientSections(4, sections.data(), points.data(), 0);
        EXPECT_EQ(status.getMessageId(), 11504);
        EXPECT_EQ(status.getSeverity(), utSeverityWarning);
        EXPECT_NEAR(firstFaceNormal(sections[1]).z(), -1.0, 1e-12);
        EXPECT_EQ(edsps_live_entity_count(), live);
        // Allowed, the same sections pass.
        EXPECT_TRUE(gcWire_w::orientSections(4, sections.data(), points.data(), 1).isOk());
    }
    // A face the kernel gives no plane.
    std::vector<gcBody_w*> sections = {squareSection(10.0, 0.0), squareSection(10.0, 5.0)};
    std::vector<mgPoint_c> points = {squareCorner(10.0, 0.0), squareCorner(10.0, 5.0)};
    edsps_seam_arm_state("CRFASU", 13403);
    EXPECT_EQ(gcWire_w::orientSections(2, sections.data(), points.data(), 0).getMessageId(), 11505);
    edsps_seam_clear();
}

// The start fin of one section for the point; null when there is none.
gcCoEdge_w* startFin(gcBody_w* section, mgPoint_c point) {
    gcCoEdge_w* fin = nullptr;
    return gcWire_w::orderSectionEdges(1, &section, &point, nullptr, &fin).isOk() ? fin : nullptr;
}
gcEdge_w* startEdgeOf(gcBody_w* section, const mgPoint_c& point) {
    gcCoEdge_w* fin = startFin(section, point);
    return fin != nullptr ? fin->edge() : nullptr;
}

TEST_F(SectionOrderTest, StartFinFollowsTheSectionPoint) {
    gcBody_w* square = squareSection(10.0, 0.0);
    // At a vertex the fin leaving it, never the one arriving.
    const mgPoint_c corner = squareCorner(10.0, 0.0);
    gcCoEdge_w* fin = startFin(square, corner);
    ASSERT_NE(fin, nullptr);
    mgPoint_c from, to;
    fin->getEndPts(&from, &to);
    EXPECT_TRUE(from.isSame(corner, 1e-9));
    // Inside an edge, that edge's fin.
    const mgPoint_c inside(-5.0, 1.0, 0.0);
    gcEdge_w* edge = startEdgeOf(square, inside);
    ASSERT_NE(edge, nullptr);
    EXPECT_TRUE(edge->isPointOn(inside, 1e-9));
    // A disc's ring edge is its start whatever the point.
    gcBody_w* disc = discSection(4.0, 0.0);
    EXPECT_EQ(startEdgeOf(disc, mgPoint_c(100.0, 0.0, 0.0)), disc->getFirstEdge());
    // A point off the section: no start.
    std::vector<gcBody_w*> both = {square, squareSection(10.0, 10.0)};
    std::vector<mgPoint_c> points = {corner, mgPoint_c(50.0, 0.0, 10.0)};
    std::vector<gcCoEdge_w*> fins(2, nullptr);
    EXPECT_EQ(gcWire_w::orderSectionEdges(2, both.data(), points.data(), nullptr, fins.data()).getMessageId(), 11506);
}

TEST_F(SectionOrderTest, StartEdgeEndsTheWalk) {
    // With points: the section is turned so that the walk leaves the point away from the start
    // edge, which comes last.
    gcBody_w* square = squareSection(10.0, 0.0);
    mgPoint_c p = squareCorner(10.0, 0.0);
    std::vector<gcEdge_w*> start = {startEdgeOf(square, p)};
    std::vector<mgPoint_c> points = {p};
    EdgeLists lists = edgeLists({square}, &points, &start);
    ASSERT_TRUE(lists.status.isOk());
    EXPECT_NEAR(firstFaceNormal(square).z(), -1.0, 1e-12);
    ASSERT_EQ(lists.edges[0].size(), 4u);
    EXPECT_EQ(lists.edges[0][3], start[0]);
    EXPECT_TRUE(walkEnds(lists.edges[0][0], lists.senses[0][0]).first.isSame(p, 1e-9));
    EXPECT_TRUE(walkEnds(lists.edges[0][3], lists.senses[0][3]).second.isSame(p, 1e-9));

    // Without points the lists start at the face's first fin; a start edge there moves to the
    // end of both lists together.
    gcBody_w* other = squareSection(10.0, 10.0);
    EdgeLists plain = edgeLists({other}, nullptr, nullptr);
    ASSERT_TRUE(plain.status.isOk());
    std::vector<gcEdge_w*> first = {plain.edges[0][0]};
    EdgeLists moved = edgeLists({other}, nullptr, &first);
    ASSERT_TRUE(moved.status.isOk());
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(moved.edges[0][k], plain.edges[0][(k + 1) % 4]);
        EXPECT_EQ(moved.senses[0][k], plain.senses[0][(k + 1) % 4]);
    }
}

TEST_F(SectionOrderTest, FailedOrderingGivesBackTheTurnedSections) {
    gcBody_w* square = squareSection(10.0, 0.0);
    mgPoint_c p = squareCorner(10.0, 0.0);
    std::vector<gcBody_w*> sections = {square, squareSection(10.0, 10.0)};
    std::vector<mgPoint_c> points = {p, mgPoint_c(50.0, 0.0, 10.0)};
    std::vector<gcEdge_w*> start = {startEdgeOf(square, p), nullptr};
    std::vector<int> counts(2, -1);
    std::vector<gcEdge_w**> edges(2, nullptr);
    std::vector<int*> senses(2, nullptr);
    utStatus_c status;
    gc_getSectionEdgeLists(&status, 2, sections.data(), points.data(), start.data(), counts.data(), edges.data(),
                           senses.data());
    EXPECT_EQ(status.getMessageId(), 11506);
    EXPECT_NEAR(firstFaceNormal(square).z(), 1.0, 1e-12);
    EXPECT_EQ(counts[0], -1);  // nothing written
    EXPECT_EQ(edges[0], nullptr);
}

} // namespace
