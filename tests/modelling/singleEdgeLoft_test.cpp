// Lofts through sections of one closed edge: two coaxial circles give the cone frustum at once
// (its volume, its caps in the slots), with a start tangent they go through the loft surface;
// a closed ring of circles gives a sheet or a solid; a guide steers the side through it and is
// turned round when it runs from the last section to the first; a guide that misses the
// sections and a side surface the kernel refuses are reported and leave nothing behind.
#include "tests/support/loftFixtures.h"
#include "tests/support/loftSections.h"
#include "brep/gcFace.h"
#include "kernel/gcMessageIds.h"
#include "modelling/gcSingleEdgeLoft.h"
#include "zepmfcu/suContainers.h"
#include "zepmfcu/utStatus.h"
#include "edsps/testSeam.h"
#include "edsps/tokens.h"
#include <cmath>

using namespace zep::fixtures;
using namespace zep::loft;
using zep::checks::kPi;

namespace {

class SingleEdgeLoftTest : public KernelSessionTest {
protected:
    // The sections' ring edges and their start points become the loop edges and section points.
    void take(std::vector<gcBody_w*> discs) {
        sections = discs;
        const size_t n = discs.size();
        edgeStore.assign(n, nullptr);
        edges.assign(n, nullptr);
        senseStore.assign(n, 1);
        senses.assign(n, nullptr);
        points.assign(n, mgPoint_c());
        for (size_t s = 0; s < n; ++s) {
            edgeStore[s] = discs[s]->getFirstEdge();
            edges[s] = &edgeStore[s];
            senses[s] = &senseStore[s];
            mgPoint_c end;
            edgeStore[s]->getEndPts(&points[s], &end);
        }
    }
    gcBody_w* loft(int bodyType, int closed = 0, mgVector_c* tangents = nullptr, gcCurve_w* guide = nullptr) {
        status = utStatus_c();
        slots[0] = slots[1] = nullptr;
        return gc_makeBlendFromSingleEdgeLoops(int(sections.size()), sections.data(), edges.data(), guide ? 1 : 0,
                                               guide ? &guide : nullptr, senses.data(), points.data(), closed, 0,
                                               gcBodyType(bodyType), tangents, &noFaces[0], &noFaces[1], slots,
                                               &status);
    }
    std::vector<gcBody_w*> sections;
    std::vector<gcEdge_w*> edgeStore;
    std::vector<gcEdge_w**> edges;
    std::vector<int> senseStore;
    std::vector<int*> senses;
    std::vector<mgPoint_c> points;
    suObList noFaces[2];
    gcFace_w* slots[2] = {nullptr, nullptr};
    utStatus_c status;
};

TEST_F(SingleEdgeLoftTest, CoaxialCirclesGiveTheConeFrustumAtOnce) {
    const double R = 2.0, r = 1.0, h = 3.0;
    take({discSection(R, 0.0), discSection(r, h)});
    gcBody_w* solid = loft(0);
    ASSERT_NE(solid, nullptr);
    EXPECT_TRUE(status.isOk());
    EXPECT_EQ(bodyType(solid->tag()), 5601);
    EXPECT_NEAR(volumeOf(solid), kPi * h / 3.0 * (R * R + R * r + r * r), 1e-6);
    ASSERT_NE(slots[0], nullptr);
    ASSERT_NE(slots[1], nullptr);
    EXPECT_TRUE(slots[0]->isPointOn(mgPoint_c(0, 0, 0), 1e-6));
    EXPECT_TRUE(slots[1]->isPointOn(mgPoint_c(0, 0, h), 1e-6));

    // A sheet loft is the side alone.
    gcBody_w* side = loft(1);
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(bodyType(side->tag()), 5602);
    EXPECT_EQ(faceCountOf(side), 1);
    EXPECT_NEAR(amountOf(side), kPi * (R + r) * std::sqrt(h * h + (R - r) * (R - r)), 1e-6);
}

TEST_F(SingleEdgeLoftTest, AStartTangentSendsTheCirclesThroughTheLoftSurface) {
    take({discSection(2.0, 0.0), discSection(1.0, 3.0)});
    mgVector_c tangents[2] = {mgVector_c(0, 0, 1), mgVector_c(0, 0, 0)};
    gcBody_w* solid = loft(0, 0, tangents);
    ASSERT_NE(solid, nullptr) << status.getMessageId();
    EXPECT_EQ(bodyType(solid->tag()), 5601);
    EXPECT_EQ(faceCountOf(solid), 3);
    ASSERT_NE(slots[0], nullptr);
    ASSERT_NE(slots[1], nullptr);
    gcFace_w* sideFace = nullptr;
    for (gcFace_w* f = solid->getFirstFace(); f; f = f->getNextInBody())
        if (f != slots[0] && f != slots[1]) sideFace = f;
    ASSERT_NE(sideFace, nullptr);
    gcSurface_w* s = sideFace->getSurface();
    EXPECT_EQ(s->identity(), gcSurface_w::splineSurfType());
    EXPECT_LT(edgeDeviation(s, edgeStore[0]), 1e-6);
    EXPECT_LT(edgeDeviation(s, edgeStore[1]), 1e-6);
    // Leaving straight up, the side bulges past the straight cone: more than its volume.
    EXPECT_GT(volumeOf(solid), kPi * 3.0 / 3.0 * (4.0 + 2.0 + 1.0));
}

TEST_F(SingleEdgeLoftTest, AClosedRingOfCirclesGivesASheetOrASolid) {
    // Six circles round the z axis, each starting at its point furthest out.
    const double R = 3.0, r = 0.5;
    std::vector<gcBody_w*> wires;
    for (int k = 0; k < 6; ++k) {
        const double a = 2 * kPi * k / 6;
        const mgPoint_c centre(R * std::cos(a), R * std::sin(a), 0);
        const mgPoint_c start(centre.x + r * std::cos(a), centre.y + r * std::sin(a), 0);
        gcBody_w* wire = nullptr;
        edgesAlong({gcCircle_w::make(centre, mgUnitVector_c(-std::sin(a), std::cos(a), 0), r, start, start)}, &wire);
        ASSERT_NE(wire, nullptr);
        wires.push_back(wire);
    }
    take(wires);
    gcBody_w* sheet = loft(1, 1);
    ASSERT_NE(sheet, nullptr) << status.getMessageId();
    EXPECT_EQ(bodyType(sheet->tag()), 5602);
    gcBody_w* ring = loft(0, 1);
    ASSERT_NE(ring, nullptr) << status.getMessageId();
    EXPECT_EQ(bodyType(ring->tag()), 5601);
    EXPECT_EQ(slots[0], nullptr);
    EXPECT_EQ(slots[1], nullptr);
    // Six sections carry the ring close to the torus 2 pi^2 R r^2.
    EXPECT_NEAR(volumeOf(ring) / (2 * kPi * kPi * R * r * r), 1.0, 0.03);
}

TEST_F(SingleEdgeLoftTest, AGuideSteersTheSideAndIsTurnedToRunWithTheSections) {
    take({discSection(1.0, 0.0), discSection(1.5, 2.0)});
    const mgPoint_c a = points[0], b = points[1];
    for (bool backwards : {false, true}) {
        gcBcurve_w* guide = backwards ? bowedCubic(b, a, 1.3) : bowedCubic(a, b, 1.3);
        gcBcurve_w* shape = bowedCubic(a, b, 1.3);
        gcBody_w* solid = loft(0, 0, nullptr, guide);
        ASSERT_NE(solid, nullptr) << backwards << " " << status.getMessageId();
        EXPECT_EQ(bodyType(solid->tag()), 5601);
        mgPoint_c start, end;
        guide->getEndPts(&start, &end);
        EXPECT_TRUE(start == a && end == b) << backwards;
        double worst = 1.0;
        for (gcFace_w* f = solid->getFirstFace(); f; f = f->getNextInBody())
            if (f->getSurface()->identity() == gcSurface_w::splineSurfType())
                worst = curveDeviation(f->getSurface(), shape);
        EXPECT_LT(worst, 1e-6) << backwards;
        guide->destroy();
        shape->destroy();
        solid->destroy(0);
    }
}

TEST_F(SingleEdgeLoftTest, RefusedLoftsReportAndLeaveNothing) {
    take({discSection(1.0, 0.0), discSection(1.0, 2.0)});
    gcBcurve_w* astray = polyline({{10, 10, 0}, {10, 10, 2}});
    const int mark = tagMark();
    EXPECT_EQ(loft(0, 0, nullptr, astray), nullptr);
    EXPECT_EQ(status.getMessageId(), gcMsgLoftGuideNoParams);
    mgVector_c tangents[2] = {mgVector_c(0, 0, 1), mgVector_c(0, 0, 0)};
    edsps_seam_arm("CRLFPS", edsps::FAULT_ALGORITHM);
    EXPECT_EQ(loft(0, 0, tangents), nullptr);
    EXPECT_EQ(status.getMessageId(), gcMsgLoftSideFailed);
    EXPECT_EQ(liveBodiesSince(mark), std::vector<int>{});
    astray->destroy();
}

} // namespace
