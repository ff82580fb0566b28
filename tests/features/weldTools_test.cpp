// The weld features' small services: attach points, tracking marks on a weld sheet, planar end
// sheets between section wires and the order of sections along the weld path.
#include "tests/support/bodyFixtures.h"
#include "tests/support/wireFixtures.h"
#include "features/gcWeldSections.h"
#include "features/gcWeldTools.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcSheet.h"
#include "zepmfcu/suContainers.h"
#include <gtest/gtest.h>

namespace {

using namespace zep::fixtures;

class WeldToolsTest : public KernelSessionTest {};

gcEdge_w* firstEdge(gcBody_w* b) { return b->getFirstEdge(); }

// The wire (0,0,0) – (10,0,0) – (10,10,0) less its first edge attaches at (10, 5, 0), the mid
// point of the second. Without body the arrays are read: a one-edge wire whose edge is excluded
// gives nothing, the next body its first edge's mid point; with nothing found, the origin.
TEST_F(WeldToolsTest, AttachPointIsTheMidPointOfTheFirstOtherEdge) {
    gcBody_w* corner = polylineWire({mgPoint_c(0, 0, 0), mgPoint_c(10, 0, 0), mgPoint_c(10, 10, 0)});
    gcBody_w* single = polylineWire({mgPoint_c(0, 0, 5), mgPoint_c(4, 0, 5)});
    suPtrArray none, noEdges;
    EXPECT_EQ(gc_getAttachPoint(corner, firstEdge(corner), none, noEdges), mgPoint_c(10, 5, 0));

    suPtrArray bodies, edges;
    bodies.Add(single);
    edges.Add(firstEdge(single));
    bodies.Add(corner);  // no edge entry for it: its first edge counts
    EXPECT_EQ(gc_getAttachPoint(nullptr, nullptr, bodies, edges), mgPoint_c(5, 0, 0));
    EXPECT_EQ(gc_getAttachPoint(single, firstEdge(single), none, noEdges), mgPoint_c(0, 0, 0));
}

// The end sheet between two straight section wires in z = 0 (profile 1 along y = 0, profile 2
// along y = 3, x in [0, 4]; their 0.001-high closing arcs left out) and the two sides x = 0 and
// x = 4: the 4 x 3 rectangle, area 12. Its four edges get base + 0 .. base + 3, one
// identity each, and its face the tracking mark. A set flag, or edges that do not close round a
// planar face, give no sheet and leave nothing.
TEST_F(WeldToolsTest, PlanarEndSheetBetweenSectionsAndItsTracking) {
    mgPoint_c p1(0, 0, 0), p2(4, 0, 0), p3(0, 3, 0), p4(4, 3, 0);
    gcBody_w *w1 = nullptr, *w2 = nullptr;
    gcEdge_w *c1 = nullptr, *c2 = nullptr;
    ASSERT_TRUE(gc_WeldMakeSectionProfiles(&p1, &p2, &p3, &p4, 0, 0.0, 0, 0.0, &w1, &c1, &w2, &c2).isOk());
    gcBody_w* side0 = polylineWire({mgPoint_c(0, 0, 0), mgPoint_c(0, 3, 0)});
    gcBody_w* side4 = polylineWire({mgPoint_c(4, 0, 0), mgPoint_c(4, 3, 0)});
    gcBody_w* lifted = polylineWire({mgPoint_c(4, 0, 1), mgPoint_c(4, 3, 1)});

    const int entities = edsps_live_entity_count();
    EXPECT_EQ(gc_WeldMakePlanarSheet(1, w1, c1, w2, c2, side0, side4), nullptr);
    EXPECT_EQ(edsps_live_entity_count(), entities);
    EXPECT_EQ(gc_WeldMakePlanarSheet(0, w1, c1, w2, c2, side0, lifted), nullptr);
    // The second call, the wires' edges having their curve and point tags from the first.
    const int mark = tagMark(), warm = edsps_live_entity_count();
    EXPECT_EQ(gc_WeldMakePlanarSheet(0, w1, c1, w2, c2, side0, lifted), nullptr);
    EXPECT_TRUE(liveBodiesSince(mark).empty());
    EXPECT_EQ(edsps_live_entity_count(), warm);

    gcSheet_w* sheet = gc_WeldMakePlanarSheet(0, w1, c1, w2, c2, side0, side4);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->isSheet(), 1);
    EXPECT_NEAR(amountOf(sheet), 12.0, 1e-9);

    gc_WeldAssignTracking(sheet, 700);
    EXPECT_EQ(sheet->getFirstFace()->getTrackingId(), 700u);
    int n = 0;
    gcEdge_w** edges = nullptr;
    sheet->getEdges(&n, &edges);
    ASSERT_EQ(n, 4);
    for (int j = 0; j < n; ++j) {
        EXPECT_EQ(edges[j]->getId(), static_cast<unsigned long>(700 + j));
        EXPECT_EQ(gcAttrib_w::getAllFromEntity(edges[j], gcFaceIdAttrib_w::edgeId_ad, nullptr), 1);
    }
    gc_MemoryFree(edges);
    gc_WeldAssignTracking(nullptr, 1);  // nothing to mark
}

// Sections crossing the path x in [0, 100] at x = 70, 10 and 40 come out as 10, 40, 70, their
// edges in step; with the path missing, one section, or a path without edges (no curve to
// order along), the arrays stay as they are.
TEST_F(WeldToolsTest, SectionsSortAlongThePath) {
    gcBody_w* path = polylineWire({mgPoint_c(0, 0, 0), mgPoint_c(60, 0, 0), mgPoint_c(100, 0, 0)});
    auto section = [](double x) { return polylineWire({mgPoint_c(x, 3, 4), mgPoint_c(x, 0, 0)}); };
    gcBody_w* sections[3] = {section(70), section(10), section(40)};
    gcEdge_w* edges[3] = {firstEdge(sections[0]), firstEdge(sections[1]), firstEdge(sections[2])};
    gcBody_w* const given[3] = {sections[0], sections[1], sections[2]};
    gcEdge_w* const givenEdges[3] = {edges[0], edges[1], edges[2]};

    gc_WeldSortSections(nullptr, 3, sections, edges);
    gc_WeldSortSections(path, 1, sections, edges);
    gcBody_w* noEdges = gcBody_w::createMinBody();
    gc_WeldSortSections(noEdges, 3, sections, edges);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(sections[k], given[k]);
        EXPECT_EQ(edges[k], givenEdges[k]);
    }

    gc_WeldSortSections(path, 3, sections, edges);
    const int want[3] = {1, 2, 0};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(sections[k], given[want[k]]);
        EXPECT_EQ(edges[k], givenEdges[want[k]]);
    }
}

} // namespace
