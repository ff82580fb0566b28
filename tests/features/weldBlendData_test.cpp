// Weld blend data of a corner joint: the chains that bound each part's weld face, the chain
// points the end sections run between, the sections themselves and the failures that leave
// nothing with the caller.
#include "tests/support/weldFixtures.h"
#include "features/gcWeldBlendData.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "kernel/gcMessageIds.h"
#include "zepmfcu/suContainers.h"
#include <gtest/gtest.h>
#include <algorithm>

namespace {

using namespace zep::fixtures;

class WeldBlendDataTest : public KernelSessionTest {};

// Plate 1: x in [-4, 0], y in [0, 20], z in [-2, 0], weld face its top z = 0. Plate 2, made at
// z in [-20, -17] and placed 20 up: x in [0, 2], z in [0, 3], weld face its side x = 0. The two
// weld faces share the line x = 0, z = 0 (each as an edge of its own), the weld's root; the end
// faces are each plate's y = 0 and y = 20.
struct Corner {
    static constexpr double L = 20.0;
    int plate1 = boxFromTo(-4, 0, -2, 0, L, 0);
    int plate2 = boxFromTo(0, 0, -20, 2, L, -17);
    mgXform_c place1;
    mgXform_c place2 = translation(0, 0, 20);
    suPtrArray ends1, ends2, weld1, weld2;
    gcFace_w *ref1 = nullptr, *ref2 = nullptr;
    int contact = 1, sameEdge = 0, intermediate = 1, closed = -1;
    gcWeldSurfaceType_e kind1 = gcWeldStraight, kind2 = gcWeldStraight;
    double size1 = 1.0;
    gcBody_w* wires[8] = {};
    gcBody_w* sections[8] = {};  // first end p1, copy, p2, copy; second end likewise
    gcEdge_w* closings[8] = {};
    suPtrArray inner1, innerClosing1, inner2, innerClosing2;

    Corner() {
        weld1.Add(as<gcFace_w>(flatFaceAt(plate1, 2, 0.0)));
        weld2.Add(as<gcFace_w>(flatFaceAt(plate2, 0, 0.0)));
        for (double y : {0.0, L}) {
            ends1.Add(as<gcFace_w>(flatFaceAt(plate1, 1, y)));
            ends2.Add(as<gcFace_w>(flatFaceAt(plate2, 1, y)));
        }
    }
    utStatus_c run() {
        return gc_WeldGetBlendData(place1, place2, ref1, ref2, ends1, ends2, weld1, weld2, kind1, size1, kind2, 1.0,
                                   contact, sameEdge, intermediate, &closed, &wires[0], &wires[1], &wires[2], &wires[3],
                                   &wires[4], &wires[5], &wires[6], &wires[7], &sections[0], &closings[0],
                                   &sections[1], &closings[1], &sections[2], &closings[2], &sections[3], &closings[3],
                                   &sections[4], &closings[4], &sections[5], &closings[5], &sections[6], &closings[6],
                                   &sections[7], &closings[7], inner1, innerClosing1, inner2, innerClosing2);
    }
};

// A straight wire's box as (x, y-low, y-high, z) where it runs along y.
void expectAlongY(gcBody_w* wire, double x, double z) {
    ASSERT_NE(wire, nullptr);
    const Box b = boxOf(wire->tag());
    EXPECT_NEAR(b.lo[0], x, 1e-9);
    EXPECT_NEAR(b.hi[0], x, 1e-9);
    EXPECT_NEAR(b.lo[2], z, 1e-9);
    EXPECT_NEAR(b.hi[2], z, 1e-9);
    EXPECT_NEAR(b.hi[1] - b.lo[1], Corner::L, 1e-9);
}

void expectAtY(gcBody_w* wire, double y) {
    ASSERT_NE(wire, nullptr);
    const Box b = boxOf(wire->tag());
    EXPECT_NEAR(b.lo[1], y, 1e-9);
    EXPECT_NEAR(b.hi[1], y, 1e-9);
}

// Each weld face's boundary less its end edges falls into its far edge (the picked chain: it
// holds no contact edge) and the root (the other). Walking the top face of plate 1 round its
// outward normal +z, its far edge x = -4 runs from y = 20 to y = 0, so a1 = (-4, 20, 0); the side
// x = 0 of plate 2 (normal -x) runs its far edge z = 3 from y = 0 to y = 20, so a2 = (0, 20, 3).
// The first end's section therefore lies at y = 20, from (-4, 20, 0) to (0, 20, 3) (profile 2
// would join the root to itself and is not made), and the end chains through a1 and a2 are the
// edges at y = 20. Seven inner sections lie at k/8 of the length, k = 1 .. 7.
TEST_F(WeldBlendDataTest, ChainsPointsAndSectionsOfACornerJoint) {
    Corner c;
    ASSERT_TRUE(c.run().isOk());
    EXPECT_EQ(c.closed, 0);
    expectAlongY(c.wires[0], -4, 0);  // P1
    expectAlongY(c.wires[1], 0, 0);   // Q1
    expectAlongY(c.wires[4], 0, 3);   // P2
    expectAlongY(c.wires[5], 0, 0);   // Q2
    expectAtY(c.wires[2], Corner::L);
    expectAtY(c.wires[3], 0.0);
    expectAtY(c.wires[6], Corner::L);
    expectAtY(c.wires[7], 0.0);

    for (int copy : {0, 1}) {
        expectAtY(c.sections[copy], Corner::L);
        expectAtY(c.sections[4 + copy], 0.0);
        EXPECT_EQ(c.sections[2 + copy], nullptr);
        EXPECT_EQ(c.sections[6 + copy], nullptr);
        EXPECT_EQ(c.closings[2 + copy], nullptr);
    }
    EXPECT_NE(c.sections[0], c.sections[1]);
    const Box end = boxOf(c.sections[0]->tag());
    EXPECT_NEAR(end.lo[0], -4.0, 1e-6);
    EXPECT_NEAR(end.hi[0], 0.0, 1e-3);  // the closing arc bulges 0.001 off the chord
    EXPECT_NEAR(end.lo[2], 0.0, 1e-3);
    EXPECT_NEAR(end.hi[2], 3.0, 1e-3);
    ASSERT_NE(c.closings[0], nullptr);
    EXPECT_EQ(c.closings[0]->getBody(), c.sections[0]);

    ASSERT_EQ(c.inner1.GetSize(), 7);
    EXPECT_EQ(c.innerClosing1.GetSize(), 7);
    std::vector<double> ys;
    for (INT_PTR i = 0; i < 7; ++i) ys.push_back(boxOf(static_cast<gcBody_w*>(c.inner1[i])->tag()).lo[1]);
    std::sort(ys.begin(), ys.end());
    for (int k = 1; k <= 7; ++k) EXPECT_NEAR(ys[static_cast<size_t>(k - 1)], Corner::L * k / 8.0, 1e-6);
}

// A reference face picks the chain holding its first long edge: plate 1's side x = 0 picks the
// root as P1.
TEST_F(WeldBlendDataTest, ReferenceFacePicksItsChain) {
    Corner c;
    c.ref1 = as<gcFace_w>(flatFaceAt(c.plate1, 0, 0.0));
    c.intermediate = 0;
    ASSERT_TRUE(c.run().isOk());
    expectAlongY(c.wires[0], 0, 0);
    expectAlongY(c.wires[1], -4, 0);
}

// Both weld faces on one body, matched by their shared edge: plate 1's top z = 0 and its side
// x = 0 meet in the edge x = 0, z = 0, the root of both; each far edge is its face's picked chain.
TEST_F(WeldBlendDataTest, SharedEdgeIsTheContactOfFacesOfOneBody) {
    Corner c;
    c.sameEdge = 1;
    c.intermediate = 0;
    c.place2 = c.place1;
    c.weld2.RemoveAll();
    c.ends2.RemoveAll();
    c.weld2.Add(as<gcFace_w>(flatFaceAt(c.plate1, 0, 0.0)));
    for (INT_PTR i = 0; i < c.ends1.GetSize(); ++i) c.ends2.Add(c.ends1[i]);
    ASSERT_TRUE(c.run().isOk());
    expectAlongY(c.wires[0], -4, 0);  // P1
    expectAlongY(c.wires[1], 0, 0);   // Q1
    expectAlongY(c.wires[4], 0, -2);  // P2
    expectAlongY(c.wires[5], 0, 0);   // Q2
    EXPECT_NE(c.sections[0], nullptr);
    EXPECT_NE(c.sections[4], nullptr);

    // Matched as the same edge only: plate 2's own edge on the root is another edge.
    Corner apart;
    apart.sameEdge = 1;
    EXPECT_EQ(apart.run().getMessageId(), gcMsgWeldNoContact);
}

// Joints without blend data: the status, every output null, the arrays empty, no body left.
TEST_F(WeldBlendDataTest, FailuresLeaveNothingWithTheCaller) {
    // Ring: part 1 welded round a cylinder's side, whose chains are closed, to the open plate.
    // HoledTop: part 1 the top of a block with a hole, one end face: the outer edges make an
    // open chain, the hole a closed one.
    // FlatArc: the first end's profile 1 an arc of no height, refused once both parts' chains
    // have been made.
    enum Case { Apart, OneEndFace, ReferenceOffChains, Clash, Ring, HoledTop, FlatArc };
    const std::pair<Case, int> rows[] = {{Apart, gcMsgWeldNoContact},
                                         {OneEndFace, gcMsgWeldChainCount},
                                         {ReferenceOffChains, gcMsgWeldNoPickedChain},
                                         {Clash, gcMsgWeldBodiesClash},
                                         {Ring, gcMsgWeldChainsMixed},
                                         {HoledTop, gcMsgWeldChainsMixed},
                                         {FlatArc, gcMsgWeldProfile1Size}};
    for (const auto& [kase, msg] : rows) {
        SCOPED_TRACE(static_cast<int>(kase));
        Corner c;
        if (kase == Apart) c.place2 = translation(0, 0, 21);
        if (kase == OneEndFace) c.ends1.RemoveAt(1);
        if (kase == ReferenceOffChains) c.ref1 = as<gcFace_w>(flatFaceAt(c.plate1, 2, -2.0));
        if (kase == Clash) c.contact = 0;
        if (kase == FlatArc) {
            c.kind1 = gcWeldArc1;
            c.size1 = 0.0;
        }
        if (kase == Ring || kase == HoledTop) {
            // Clear of plate 2, checked for clashes only.
            c.contact = 0;
            c.weld1.RemoveAll();
            c.ends1.RemoveAll();
            c.place1 = translation(-100, 0, 0);
        }
        if (kase == Ring) {
            const int tube = cylinder(3.0, 20.0);
            for (int f : facesOf(tube))
                if (!as<gcFace_w>(f)->isPlanar()) c.weld1.Add(as<gcFace_w>(f));
        }
        if (kase == HoledTop) {
            const int holed = blockWithHole();
            c.weld1.Add(as<gcFace_w>(flatFaceAt(holed, 2, 5.0)));
            c.ends1.Add(as<gcFace_w>(flatFaceAt(holed, 1, -15.0)));
        }
        // A first run gives the parts' faces and edges the tags they keep.
        EXPECT_FALSE(c.run().isOk());
        const int mark = tagMark(), entities = edsps_live_entity_count();
        const utStatus_c status = c.run();
        EXPECT_EQ(status.getMessageId(), msg);
        EXPECT_EQ(status.getSeverity(), utSeverityWarning);
        EXPECT_TRUE(std::all_of(std::begin(c.wires), std::end(c.wires), [](gcBody_w* w) { return w == nullptr; }));
        EXPECT_TRUE(
            std::all_of(std::begin(c.sections), std::end(c.sections), [](gcBody_w* w) { return w == nullptr; }));
        EXPECT_EQ(c.inner1.GetSize() + c.inner2.GetSize() + c.innerClosing1.GetSize(), 0);
        EXPECT_TRUE(liveBodiesSince(mark).empty());
        EXPECT_EQ(edsps_live_entity_count(), entities);
    }
}

// Without contact the parts only must not clash: plate 2 lifted clear of plate 1 gives chains
// and sections all the same.
TEST_F(WeldBlendDataTest, ApartPartsWithoutContactGiveTheirChains) {
    Corner c;
    c.contact = 0;
    c.intermediate = 0;
    c.place2 = translation(0, 0, 21);
    ASSERT_TRUE(c.run().isOk());
    EXPECT_NE(c.wires[0], nullptr);
    EXPECT_NE(c.wires[4], nullptr);
    EXPECT_NE(c.sections[0], nullptr);
}

} // namespace
