// Weld sections: the profile and closing curves of each kind, bulging to the side the section
// plane gives them, the sections that cannot be made, and the inner sections placed along a
// weld's chains.
#include "tests/support/bodyFixtures.h"
#include "tests/support/wireFixtures.h"
#include "features/gcWeldSections.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "geometry/gcCurve.h"
#include "kernel/gcMessageIds.h"
#include "zepmfcu/suContainers.h"
#include <gtest/gtest.h>
#include <algorithm>

namespace {

using namespace zep::fixtures;

class WeldSectionsTest : public KernelSessionTest {};

mgPoint_c midOf(gcEdge_w* edge) {
    mgPoint_c mid;
    edge->getMidData(&mid, nullptr, nullptr);
    return mid;
}

// The wire's edge other than the closing one.
gcEdge_w* profileEdgeOf(gcBody_w* wire, gcEdge_w* closing) {
    int n = 0;
    gcEdge_w** edges = nullptr;
    wire->getEdges(&n, &edges);
    gcEdge_w* other = nullptr;
    for (int i = 0; i < n; ++i)
        if (edges[i] != closing) other = edges[i];
    gc_MemoryFree(edges);
    return n == 2 ? other : nullptr;
}

// p1 = (0,0,0), p2 = (4,0,0), p3 = (0,10,0), p4 = (4,10,0): N = unit(unit(p2 − p3) ×
// unit(p1 − p3)) = (0,0,−1), and both chords run along +x, so J = T × N = (0,1,0). Profile 1
// of kind 1 bulges to −J, kind 2 to +J; profile 2 the other way round. A straight profile closes
// with an arc 0.001 high towards +J, an arc with its chord.
TEST_F(WeldSectionsTest, ProfilesBulgeToTheirSideAndCloseWithTheOtherCurve) {
    struct Row {
        int kind1, kind2;
        double mid1y, mid2y;  // the profile curves' mid points are (2, y, 0)
        double close1y, close2y;
    };
    const Row rows[] = {{0, 0, 0.0, 10.0, 0.001, 10.001},
                        {1, 1, -2.0, 13.0, 0.0, 10.0},
                        {2, 2, 2.0, 7.0, 0.0, 10.0},
                        {2, 0, 2.0, 10.0, 0.0, 10.001}};
    mgPoint_c p1(0, 0, 0), p2(4, 0, 0), p3(0, 10, 0), p4(4, 10, 0);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind1 * 10 + row.kind2);
        gcBody_w *w1 = nullptr, *w2 = nullptr;
        gcEdge_w *c1 = nullptr, *c2 = nullptr;
        ASSERT_TRUE(gc_WeldMakeSectionProfiles(&p1, &p2, &p3, &p4, row.kind1, 2.0, row.kind2, 3.0, &w1, &c1, &w2, &c2)
                        .isOk());
        ASSERT_NE(w1, nullptr);
        ASSERT_NE(w2, nullptr);
        ASSERT_EQ(c1->getBody(), w1);
        ASSERT_EQ(c2->getBody(), w2);
        EXPECT_EQ(c1->curveType(), row.kind1 == 0 ? gcCurve_w::circleType() : gcCurve_w::lineType());
        EXPECT_EQ(c2->curveType(), row.kind2 == 0 ? gcCurve_w::circleType() : gcCurve_w::lineType());
        const mgPoint_c m1 = midOf(profileEdgeOf(w1, c1)), m2 = midOf(profileEdgeOf(w2, c2));
        EXPECT_NEAR(m1.x, 2.0, 1e-9);
        EXPECT_NEAR(m1.y, row.mid1y, 1e-9);
        EXPECT_NEAR(m2.y, row.mid2y, 1e-9);
        EXPECT_NEAR(midOf(c1).y, row.close1y, 1e-9);
        EXPECT_NEAR(midOf(c2).y, row.close2y, 1e-9);
        EXPECT_EQ(w1->isWire(), 1);
        w1->destroy();
        w2->destroy();
    }
}

// Sections that are not made: the status, every output null, nothing left behind. p3 = p4 (the
// parts meet at the root) is no failure: profile 2 is simply not made. Nor is a straight profile
// whose 0.001-high closing arc would pass the edge maker's largest radius (the chord of 10 here
// needs 12500): its wire is left null.
TEST_F(WeldSectionsTest, SectionsThatCannotBeMade) {
    struct Row {
        mgPoint_c p2, p3;
        int kind1;
        double size1;
        int kind2;
        double size2;
        int msg;
    };
    const Row rows[] = {{{10, 0, 0}, {20, 0, 0}, 0, 0.0, 0, 0.0, gcMsgWeldSectionInLine},
                        {{0.0004, 0, 0}, {0, 0.001, 0}, 0, 0.0, 0, 0.0, gcMsgWeldChordTooShort},
                        {{10, 0, 0}, {0, 10, 0}, 1, 0.0, 0, 0.0, gcMsgWeldProfile1Size},
                        {{10, 0, 0}, {0, 10, 0}, 2, 9.999999999999999e-6 / 2, 0, 0.0, gcMsgWeldProfile1Size},
                        {{10, 0, 0}, {0, 10, 0}, 0, 0.0, 2, -1.0, gcMsgWeldProfile2Size},
                        {{4, 0, 0}, {10, 10, 0}, 0, 0.0, 1, 1.0, 0},
                        {{10, 0, 0}, {10, 10, 0}, 0, 0.0, 1, 1.0, -1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.msg);
        mgPoint_c p1(0, 0, 0), p2 = row.p2, p3 = row.p3, p4(10, 10, 0);
        gcBody_w *w1 = nullptr, *w2 = reinterpret_cast<gcBody_w*>(1);
        gcEdge_w *c1 = nullptr, *c2 = reinterpret_cast<gcEdge_w*>(1);
        const int entities = edsps_live_entity_count();
        const utStatus_c status =
            gc_WeldMakeSectionProfiles(&p1, &p2, &p3, &p4, row.kind1, row.size1, row.kind2, row.size2, &w1, &c1, &w2, &c2);
        EXPECT_EQ(status.getMessageId(), std::max(row.msg, 0));
        EXPECT_EQ(w2, nullptr);
        EXPECT_EQ(c2, nullptr);
        if (row.msg != 0) {
            if (row.msg > 0) {
                EXPECT_EQ(status.getSeverity(), utSeverityWarning);
            }
            EXPECT_EQ(w1, nullptr);
            EXPECT_EQ(c1, nullptr);
            EXPECT_EQ(edsps_live_entity_count(), entities);
        } else {
            ASSERT_NE(w1, nullptr);
            w1->destroy();
        }
    }
}

// The chains of a T weld of size 4 along y in [0, 60]: P1 on the base at x = 9, P2 on the
// upright at z = 4, Q1 and Q2 both the root line x = 5, z = 0 (so profile 2 meets itself and is
// never made).
struct Chains {
    gcBody_w *P1, *P2, *Q1, *Q2;
    explicit Chains(const std::vector<double>& ys) {
        auto line = [&](double x, double z) {
            std::vector<mgPoint_c> points;
            for (double y : ys) points.emplace_back(x, y, z);
            return static_cast<gcBody_w*>(polylineWire(points));
        };
        P1 = line(9, 0);
        P2 = line(5, 4);
        Q1 = line(5, 0);
        Q2 = line(5, 0);
    }
};

std::vector<double> sectionYs(const suPtrArray& wires) {
    std::vector<double> ys;
    for (INT_PTR i = 0; i < wires.GetSize(); ++i) ys.push_back(boxOf(static_cast<gcBody_w*>(wires[i])->tag()).lo[1]);
    return ys;
}

// One straight edge of length 60, open: samples at k/8 of it for k = 1 .. 7; the first end's
// section already lies at y = 7.5, so that sample makes none. Two collinear edges (tangent) and
// their middle vertex: samples at thirds of each edge (y = 10, 20, 40, 50), then the vertex
// y = 30; without the intermediate flag an open weld gets none.
TEST_F(WeldSectionsTest, InnerSectionsAlongTheChains) {
    struct Row {
        std::vector<double> chainYs;
        int intermediate;
        bool sectionAt7_5;
        std::vector<double> want;
    };
    const Row rows[] = {{{0, 60}, 1, false, {7.5, 15, 22.5, 30, 37.5, 45, 52.5}},
                        {{0, 60}, 1, true, {15, 22.5, 30, 37.5, 45, 52.5}},
                        {{0, 30, 60}, 1, false, {10, 20, 40, 50, 30}},
                        {{0, 30, 60}, 0, false, {}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.want.size());
        Chains c(row.chainYs);
        gcBody_w* end1 = nullptr;
        if (row.sectionAt7_5) {
            mgPoint_c a(9, 7.5, 0), b(5, 7.5, 4), d(5, 7.5, 0);
            gcEdge_w* closing = nullptr;
            ASSERT_TRUE(gc_WeldMakeSectionProfiles(&a, &b, &d, &d, 0, 0.0, 0, 0.0, &end1, &closing, nullptr, nullptr)
                            .isOk());
        }
        suPtrArray w1, c1, w2, c2;
        const utStatus_c status = gc_WeldMakeInnerSections(0, row.intermediate, c.P1, c.P2, c.Q1, c.Q2, end1, nullptr,
                                                           nullptr, nullptr, 0, 0.0, 0, 0.0, &w1, &c1, &w2, &c2);
        EXPECT_TRUE(status.isOk());
        const std::vector<double> ys = sectionYs(w1);
        ASSERT_EQ(ys.size(), row.want.size());
        for (size_t i = 0; i < ys.size(); ++i) EXPECT_NEAR(ys[i], row.want[i], 1e-9);
        EXPECT_EQ(c1.GetSize(), w1.GetSize());
        ASSERT_EQ(w2.GetSize(), w1.GetSize());
        for (INT_PTR i = 0; i < w2.GetSize(); ++i) {
            EXPECT_EQ(w2[i], nullptr);
            EXPECT_EQ(c2[i], nullptr);
            const Box box = boxOf(static_cast<gcBody_w*>(w1[i])->tag());
            EXPECT_NEAR(box.lo[0], 5.0, 1e-6);  // from the base at x = 9 to the upright at z = 4
            EXPECT_NEAR(box.hi[0], 9.0, 1e-6);
            EXPECT_NEAR(box.hi[2], 4.0, 1e-6);
        }
    }
}

// A weld round a ring: one closed edge without vertices on every chain gives 64 sections at
// k/64 of the turn, k = 0 .. 63. Chains whose vertex counts differ give nothing: 11820 on a
// closed weld without the intermediate flag, ok otherwise.
TEST_F(WeldSectionsTest, ClosedWeldsAndChainsThatDisagree) {
    const mgUnitVector_c z(0, 0, 1);
    auto ring = [&](double r, double h) {
        return static_cast<gcBody_w*>(arcWire(mgPoint_c(0, 0, h), mgPoint_c(r, 0, h), mgPoint_c(r, 0, h), z));
    };
    gcBody_w *P1 = ring(14, 0), *P2 = ring(10, 4), *Q1 = ring(10, 0), *Q2 = ring(10, 0);
    suPtrArray w1, c1, w2, c2;
    EXPECT_TRUE(gc_WeldMakeInnerSections(1, 0, P1, P2, Q1, Q2, nullptr, nullptr, nullptr, nullptr, 0, 0.0, 0, 0.0, &w1,
                                         &c1, &w2, &c2)
                    .isOk());
    ASSERT_EQ(w1.GetSize(), 64);
    for (INT_PTR i = 0; i < 64; ++i) {
        mgPoint_c a, b;
        static_cast<gcBody_w*>(w1[i])->getFirstEdge()->getEndPts(&a, &b);
        const double angle = 2.0 * M_PI * static_cast<double>(i) / 64.0;
        const mgPoint_c onP1 = a.z < 1.0 ? a : b;  // the end on the base's chain
        EXPECT_NEAR(onP1.x, 14.0 * std::cos(angle), 1e-6);
        EXPECT_NEAR(onP1.y, 14.0 * std::sin(angle), 1e-6);
    }

    gcBody_w* open = polylineWire({mgPoint_c(14, 0, 0), mgPoint_c(0, 14, 0)});
    for (int closed : {1, 0}) {
        suPtrArray v1, e1, v2, e2;
        const utStatus_c status = gc_WeldMakeInnerSections(closed, 0, open, P2, Q1, Q2, nullptr, nullptr, nullptr,
                                                           nullptr, 0, 0.0, 0, 0.0, &v1, &e1, &v2, &e2);
        EXPECT_EQ(status.getMessageId(), closed ? gcMsgWeldInnerSections : 0);
        EXPECT_EQ(v1.GetSize(), 0);
    }
}

// Snapping goes to the nearest end point of the wire's edges; a new section is one whose ends
// match no existing section wire (a wire without vertices, a ring, matches any).
TEST_F(WeldSectionsTest, SnappingAndTheNewSectionTest) {
    gcBody_w* wire = polylineWire({mgPoint_c(0, 0, 0), mgPoint_c(10, 0, 0), mgPoint_c(10, 10, 0)});
    mgPoint_c p(9, 1, 0);
    gc_WeldSnapToWireVertex(wire, p);
    EXPECT_EQ(p, mgPoint_c(10, 0, 0));
    mgPoint_c q(1, 0.5, 0);
    gc_WeldSnapToWireVertex(wire, q);
    EXPECT_EQ(q, mgPoint_c(0, 0, 0));

    gcBody_w* section = polylineWire({mgPoint_c(0, 0, 0), mgPoint_c(0, 5, 0)});
    suPtrArray list;
    list.Add(nullptr);
    list.Add(section);
    EXPECT_EQ(gc_WeldIsNewSection(mgPoint_c(0, 5, 0), mgPoint_c(0, 0, 0), nullptr, nullptr, &list), 0);
    EXPECT_EQ(gc_WeldIsNewSection(mgPoint_c(0, 5, 0), mgPoint_c(1, 0, 0), nullptr, nullptr, &list), 1);
    EXPECT_EQ(gc_WeldIsNewSection(mgPoint_c(0, 5, 0), mgPoint_c(1, 0, 0), wire, section, nullptr), 1);
    gcBody_w* ring = arcWire(mgPoint_c(0, 0, 0), mgPoint_c(3, 0, 0), mgPoint_c(3, 0, 0), mgUnitVector_c(0, 0, 1));
    EXPECT_EQ(gc_WeldIsNewSection(mgPoint_c(0, 5, 0), mgPoint_c(1, 0, 0), wire, ring, nullptr), 0);
}

} // namespace
