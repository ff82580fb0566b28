// The loft driver's own steps: refusals of bad input, sections that cross or fold the loft back
// among them (with nothing left in the session and the sections as they came), the end tangents
// turned to their sections, start edges taken out of the edge lists, degenerate guide positions
// spread and edge identity runs split.
#include "tests/support/loftBodies.h"
#include "tests/support/loftFixtures.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcSheet.h"
#include "brep/gcVertex.h"
#include "kernel/gcMessageIds.h"
#include "modelling/gcLoftDriver.h"
#include "zepmfcu/suContainers.h"
#include "zepmfcu/utStatus.h"
#include <vector>

using namespace zep::fixtures;

namespace {

// One call of the driver without guides, with the caller's arrays kept for the checks.
struct Loft {
    std::vector<gcBody_w*> sections;
    std::vector<mgPoint_c> points;
    mgVector_c tangents[2];
    bool withTangents = false;
    gcSheetEndCappingType capping = gcCapsKnitted;
    gcFace_w* slots[2] = {nullptr, nullptr};
    suObList startFaces, endFaces;
    utStatus_c status;
    gcBody_w* body = nullptr;

    gcBody_w* run(int closed = 0, gcBodyType type = gcSolidBody) {
        body = gc_makeBlendBody(int(sections.size()), sections.data(), 0, nullptr, points.data(), nullptr, closed, 0,
                                0, type, capping, 1.0, withTangents ? tangents : nullptr, startFaces, endFaces, 0,
                                slots, &status, nullptr);
        return body;
    }
};

class LoftDriverTest : public KernelSessionTest {};

TEST_F(LoftDriverTest, BadInputIsRefusedWithNothingLeftAndSectionsAsTheyCame) {
    // A section's first vertex, where a walk round a tilted square may start.
    auto corner = [](gcBody_w* b) { return as<gcVertex_w>(verticesOf(b->tag())[0])->point(); };
    struct Case {
        const char* what;
        std::vector<gcBody_w*> (*sections)();
        std::vector<mgPoint_c> points;  // empty: the first vertex of each
        int id;
    };
    const Case cases[] = {
        {"one section", [] { return std::vector<gcBody_w*>{squareSection(10, 0)}; }, {squareCorner(10, 0)},
         gcMsgSectionDegenerate},
        {"an open wire among closed sections",
         [] {
             return std::vector<gcBody_w*>{squareSection(10, 0),
                                           body(lineWire(10.0))};
         },
         {squareCorner(10, 0), mgPoint_c(0, 0, 0)}, gcMsgSectionNoSurface},
        {"a section point off its section",
         [] { return std::vector<gcBody_w*>{squareSection(10, 0), squareSection(10, 10)}; },
         {squareCorner(10, 0), mgPoint_c(1, 2, 10)}, gcMsgSectionNoStart},
        {"two point ends", [] { return std::vector<gcBody_w*>{nullptr, nullptr}; },
         {mgPoint_c(0, 0, 0), mgPoint_c(0, 0, 10)}, gcMsgLoftNoCorrespondence},
        {"unequal counts of 30 and 32 edges",
         [] { return std::vector<gcBody_w*>{polygonSection(30, 10, 0), polygonSection(32, 10, 20, false)}; },
         {polygonCorner(10, 0), polygonCorner(10, 20)}, gcMsgLoftTooManyEdges},
        {"a tilted section crossing the first",
         [] {
             return std::vector<gcBody_w*>{squareSection(20, 0),
                                           gcSheet_w::makeRectangle(16, 16, mgPoint_c(0, 0, 3), mgUnitVector_c(0.6, 0, 0.8),
                                                                    mgUnitVector_c(0.8, 0, -0.6))};
         },
         {}, gcMsgSectionDegenerate},
        {"sections out of order, the loft folding back at z = 20",
         [] { return std::vector<gcBody_w*>{squareSection(20, 0), squareSection(10, 20), squareSection(15, 10, false)}; },
         {}, gcMsgSectionDegenerate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Loft loft;
        loft.sections = c.sections();
        loft.points = c.points;
        if (loft.points.empty())
            for (gcBody_w* b : loft.sections) loft.points.push_back(corner(b));
        std::vector<SectionLook> before;
        std::vector<int> keep;
        for (gcBody_w* s : loft.sections) {
            before.emplace_back(s);
            if (s != nullptr) keep.push_back(s->tag());
        }
        const int mark = tagMark();
        EXPECT_EQ(loft.run(), nullptr);
        EXPECT_EQ(loft.status.getMessageId(), c.id);
        EXPECT_EQ(loft.status.getSeverity(), utSeverityWarning);
        EXPECT_TRUE(liveBodiesSince(mark).empty());
        EXPECT_EQ(loft.capping, gcCapsKnitted);
        for (size_t s = 0; s < loft.sections.size(); ++s) {
            EXPECT_TRUE(SectionLook(loft.sections[s]) == before[s]) << "section " << s;
            if (loft.sections[s] != nullptr) loft.sections[s]->destroy();
        }
    }
}

TEST_F(LoftDriverTest, EndTangentsAreTurnedToTheirSectionsAndShortOnesIgnored) {
    // The first section faces down; orientation turns it up along the loft, and the tangents
    // follow the normals the sections have then.
    const struct {
        mgVector_c start, end, startAfter, endAfter;
    } cases[] = {
        {{0, 0, -2}, {0.5, 0, 3}, {0, 0, 2}, {0.5, 0, 3}},
        {{0, 0, 5}, {0, 1, -1}, {0, 0, 5}, {0, -1, 1}},
        {{0, 0, -1e-7}, {0, 0, -1e-7}, {0, 0, -1e-7}, {0, 0, -1e-7}},
    };
    for (const auto& c : cases) {
        Loft loft;
        loft.sections = {squareSection(10, 0, false), squareSection(6, 10)};
        loft.points = {squareCorner(10, 0), squareCorner(6, 10)};
        loft.withTangents = true;
        loft.tangents[0] = c.start;
        loft.tangents[1] = c.end;
        gcBody_w* result = loft.run();
        EXPECT_LT((loft.tangents[0] - c.startAfter).len(), 1e-12);
        EXPECT_LT((loft.tangents[1] - c.endAfter).len(), 1e-12);
        if (result != nullptr) result->destroy();
        for (gcBody_w* s : loft.sections) s->destroy();
    }
}

TEST(LoftDriverSteps, StartEdgesLeaveTheirListsAndTheRestMoveUp) {
    // Fake edge pointers: the lists are only rearranged.
    gcEdge_w* e[5];
    for (int k = 0; k < 5; ++k) e[k] = reinterpret_cast<gcEdge_w*>(0x1000 + 0x10 * k);
    gcEdge_w* s0[4] = {e[0], e[1], e[2], nullptr};
    gcEdge_w* s1[3] = {e[3], e[4], nullptr};
    int sense0[4] = {1, 0, 1, 1}, sense1[3] = {0, 1, 1};
    gcEdge_w** edges[3] = {s0, s1, nullptr};
    int* senses[3] = {sense0, sense1, nullptr};
    int counts[3] = {3, 2, 0};
    gcEdge_w* starts[3] = {e[1], reinterpret_cast<gcEdge_w*>(0x9000), e[0]};
    gc_removeStartEdges(3, starts, counts, edges, senses);
    EXPECT_EQ(counts[0], 2);
    EXPECT_EQ(s0[0], e[0]);
    EXPECT_EQ(s0[1], e[2]);
    EXPECT_EQ(s0[2], nullptr);
    EXPECT_EQ(sense0[1], 1);
    EXPECT_EQ(sense0[2], 1);
    EXPECT_EQ(counts[1], 2);  // its start edge is not listed
    EXPECT_EQ(s1[0], e[3]);
    EXPECT_EQ(counts[2], 0);
}

TEST(LoftDriverSteps, GuidesMeetingAtOneVertexAreSpreadAsInTheSectionBefore) {
    // Three guides at vertices 0, 1 and 3 of a square: the widest gap is after the second guide,
    // so in the section where all meet at vertex 0 the third moves to the loop's end.
    int a[4] = {0, 1, 3, 4}, b[4] = {0, 0, 0, 6}, c[4] = {0, 0, 0, 5};
    int* positions[4] = {c, a, nullptr, b};
    int counts[4] = {5, 4, 0, 6};
    gc_spreadDegenerateGuidePositions(4, 3, counts, positions);
    const int wantB[4] = {0, 0, 6, 6}, wantC[4] = {0, 0, 5, 5}, wantA[4] = {0, 1, 3, 4};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(b[k], wantB[k]) << k;
        EXPECT_EQ(c[k], wantC[k]) << k;  // before any distinct section: the one after it
        EXPECT_EQ(a[k], wantA[k]) << k;
    }
}

TEST_F(LoftDriverTest, RunsOfOneEdgeIdGetCompositeIdsRoundTheLoop) {
    std::vector<gcEdge_w*> edges = zep::loft::squareEdges(10.0, 0.0);
    ASSERT_EQ(edges.size(), 4u);
    // Ids 7, 5, 5, 7: the run of 7 wraps round the section's start.
    const unsigned long ids[4] = {7, 5, 5, 7};
    for (int k = 0; k < 4; ++k) edges[size_t(k)]->assignId(ids[k]);
    gc_splitEdgeIdRuns(4, edges.data());
    EXPECT_EQ(edges[0]->getId(), 7001u);
    EXPECT_EQ(edges[1]->getId(), 5u);
    EXPECT_EQ(edges[2]->getId(), 5001u);
    EXPECT_EQ(edges[3]->getId(), 7u);
    edges[0]->getBody()->destroy();
}

}  // namespace
