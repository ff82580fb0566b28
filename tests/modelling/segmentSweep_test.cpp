// Straight and circular segments of the path sweep on a 10 x 6 rectangle: the first segment
// between bounding planes and the far cap of the growing solid swept on, against the closed
// forms (area x length; Pappus), with the records carried to the far cap and the side faces
// given the profile edges' identities; bad input leaves nothing behind.
#include "tests/support/bodyFixtures.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "geometry/gcSurface.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcFaceId.h"
#include "mathgeom/mgPoint.h"
#include "modelling/gcProfileEdge.h"
#include "modelling/gcSegmentSweep.h"
#include "zepmfcu/suContainers.h"
#include <cmath>

using namespace zep::fixtures;

namespace {
constexpr double kArea = 60.0;
constexpr double kRadius = 30.0;
const double kQuarter = std::acos(-1.0) / 2.0;

// The rectangle 10 (along x) by 6 (along z) in the plane y = 0, centred at (30, 0, 0): the
// profile of a path starting there along +y, or turning about the z axis.
class SegmentSweepTest : public KernelSessionTest {
protected:
    void SetUp() override {
        KernelSessionTest::SetUp();
        int b = boxFromTo(25.0, -1.0, -3.0, 35.0, 0.0, 3.0);
        profile = sheetOfFaceAt(b, 1, 0.0);
        deleteEntity(b);
        ASSERT_NE(profile, 0);
        gcFace_w* face = body(profile)->getFirstFace();
        std::vector<int> edges = edgesOf(profile);
        for (size_t k = 0; k < edges.size(); ++k) as<gcEdge_w>(edges[k])->assignId(unsigned(200 + k));
        gc_makeProfileEdgeRecords(face, records);
        mark = tagMark();
    }
    void TearDown() override {
        for (INT_PTR i = 0; i < records.GetSize(); ++i) delete records.GetAt(i);
        records.RemoveAll();
        KernelSessionTest::TearDown();
    }
    gcProfileEdge_c* record(int i) { return static_cast<gcProfileEdge_c*>(records.GetAt(i)); }
    // Every record's partner is a lateral face (of this segment, or of an earlier one it merged
    // into) carrying its profile edge's identity.
    void expectPartnersCarryIds(gcEntityList_c& lateral, gcEntityList_c* earlier = nullptr) {
        ASSERT_EQ(records.GetSize(), 4);
        for (int i = 0; i < 4; ++i) {
            gcFace_w* partner = record(i)->m_partner;
            ASSERT_NE(partner, nullptr) << i;
            EXPECT_TRUE(lateral.hasEntity(partner) || (earlier && earlier->hasEntity(partner))) << i;
            std::vector<int> ids = pointerAttribInts(partner, gcFaceIdAttrib_w::fromEdgeId_ad);
            ASSERT_FALSE(ids.empty()) << i;
            EXPECT_EQ(unsigned(ids[0]), record(i)->m_edge->getId()) << i;
        }
    }
    int profile = 0;
    int mark = 0;
    suObArray records;
};

gcPlane_w* plane(double px, double py, double pz, double nx, double ny, double nz) {
    return gcPlane_w::make(mgPoint_c(px, py, pz), mgUnitVector_c(nx, ny, nz));
}

bool onPlane(gcFace_w* face, gcPlane_w* p) {
    return face != nullptr && face->isPlanar() && mgUnitVector_c(face->normal()).isParallelTo(p->normal()) &&
           p->isPointOn(face->anyPointOn(), 1e-7);
}
}  // namespace

TEST_F(SegmentSweepTest, StraightSegmentEndingOnInclinedPlaneKeepsAreaTimesLength) {
    // The end plane passes through the path's end, tilted: the wedge gained and lost cancel.
    gcPlane_w* end = plane(30.0, 40.0, 0.0, 0.3, 1.0, 0.2);
    gcPlane_w* endArg = end;
    mgVector_c v(0.0, 40.0, 0.0);
    gcEntityList_c lateral, ends;
    gcBody_w* solid = gc_sweepProfileBetweenPlanes(body(profile), &v, nullptr, &endArg, records, &lateral, &ends);
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(endArg, end) << "a useful plane is kept";
    EXPECT_NEAR(volumeOf(solid), kArea * 40.0, 1e-6);
    EXPECT_EQ(solid->getNumberFaces(), 6);
    ASSERT_EQ(ends.count(), 2);
    EXPECT_TRUE(onPlane(static_cast<gcFace_w*>(ends.getAt(0)), end)) << "the far cap lies on the end plane";
    EXPECT_NEAR(boxOf(ends.getAt(1)->tag()).hi[1], 0.0, 1e-9) << "the start cap stays at the profile";
    EXPECT_EQ(lateral.count(), 4);
    expectPartnersCarryIds(lateral);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(end->isPointOn(record(i)->m_mid, 1e-7)) << i;
    EXPECT_EQ(liveBodiesSince(mark, solid->tag()), std::vector<int>{}) << "no disc or piece is left";
    end->destroy();
}

TEST_F(SegmentSweepTest, StraightSegmentBetweenTwoPlanesAndUselessPlaneDropped) {
    gcPlane_w* start = plane(30.0, 0.0, 0.0, -0.2, 1.0, 0.4);
    gcPlane_w* end = plane(30.0, 25.0, 0.0, 0.0, 1.0, -0.5);
    mgVector_c v(0.0, 25.0, 0.0);
    gcEntityList_c lateral, ends;
    gcBody_w* solid = gc_sweepProfileBetweenPlanes(body(profile), &v, &start, &end, records, &lateral, &ends);
    ASSERT_NE(solid, nullptr);
    EXPECT_NEAR(volumeOf(solid), kArea * 25.0, 1e-6);
    ASSERT_EQ(ends.count(), 2);
    EXPECT_TRUE(onPlane(static_cast<gcFace_w*>(ends.getAt(1)), start));
    EXPECT_TRUE(onPlane(static_cast<gcFace_w*>(ends.getAt(0)), end));
    expectPartnersCarryIds(lateral);
    start->destroy();
    end->destroy();

    // A plane along the sweep bounds nothing: it is destroyed, the pointer cleared, and the
    // sweep runs its whole length.
    for (INT_PTR i = 0; i < records.GetSize(); ++i) delete records.GetAt(i);
    records.RemoveAll();
    int again = tagMark();
    gc_makeProfileEdgeRecords(body(profile)->getFirstFace(), records);
    gcPlane_w* along = plane(40.0, 0.0, 0.0, 1.0, 0.0, 0.0);
    gcEntityList_c lateral2, ends2;
    solid = gc_sweepProfileBetweenPlanes(body(profile), &v, nullptr, &along, records, &lateral2, &ends2);
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(along, nullptr);
    EXPECT_NEAR(volumeOf(solid), kArea * 25.0, 1e-6);
    EXPECT_NEAR(boxOf(ends2.getAt(0)->tag()).lo[1], 25.0, 1e-9);
    EXPECT_EQ(liveBodiesSince(again, solid->tag()), std::vector<int>{});
}

TEST_F(SegmentSweepTest, QuarterTurnBetweenTiltedPlanesKeepsPappusVolume) {
    // Planes through the arc's ends, each tilted about the radial line there: the rectangle is
    // symmetric about the path, so the volume is area x 30 x pi / 2.
    mgPoint_c centre(0.0, 0.0, 0.0);
    mgUnitVector_c axis(0.0, 0.0, 1.0);
    gcPlane_w* start = plane(30.0, 0.0, 0.0, 0.0, 1.0, 0.3);
    gcPlane_w* end = plane(0.0, 30.0, 0.0, -1.0, 0.0, -0.3);
    gcEntityList_c lateral, ends;
    gcBody_w* solid = gc_revolveProfileBetweenPlanes(body(profile), kQuarter, kRadius, &centre, &axis, nullptr,
                                                     &start, &end, records, &lateral, &ends);
    ASSERT_NE(solid, nullptr);
    EXPECT_NEAR(volumeOf(solid), kArea * kRadius * kQuarter, 1e-3);
    ASSERT_EQ(ends.count(), 2);
    EXPECT_TRUE(onPlane(static_cast<gcFace_w*>(ends.getAt(0)), end));
    EXPECT_TRUE(onPlane(static_cast<gcFace_w*>(ends.getAt(1)), start));
    expectPartnersCarryIds(lateral);
    EXPECT_EQ(liveBodiesSince(mark, solid->tag()), std::vector<int>{});
    start->destroy();
    end->destroy();
}

TEST_F(SegmentSweepTest, FarCapGrowsTheSolidAndKeepsItsIdentity) {
    mgVector_c v(0.0, 40.0, 0.0);
    gcEntityList_c lateral, ends;
    gcBody_w* solid = gc_sweepProfileBetweenPlanes(body(profile), &v, nullptr, nullptr, records, &lateral, &ends);
    ASSERT_NE(solid, nullptr);
    gcFace_w* cap = static_cast<gcFace_w*>(ends.getAt(0));
    cap->assignId(77);
    // Straight on, then a quarter turn about the z axis through (0, 40, 0).
    mgVector_c more(0.0, 10.0, 0.0);
    gcEntityList_c seg1;
    ASSERT_EQ(gc_sweepFaceLinear(cap, &more, 0, records, &seg1, &ends), 1);
    EXPECT_EQ(ends.getAt(0), cap) << "the cap's tag is at the far end";
    EXPECT_NEAR(boxOf(cap->tag()).lo[1], 50.0, 1e-9);
    EXPECT_EQ(cap->getId(), 77u);
    EXPECT_NEAR(volumeOf(solid), kArea * 50.0, 1e-6);
    expectPartnersCarryIds(seg1);
    mgPoint_c pivot(0.0, 50.0, 0.0);
    mgUnitVector_c axis(0.0, 0.0, 1.0);
    gcEntityList_c seg2;
    ASSERT_EQ(gc_revolveFace(cap, kQuarter, &pivot, &axis, 0, records, &seg2, &ends), 1);
    EXPECT_EQ(ends.getAt(0), cap);
    EXPECT_EQ(cap->getId(), 77u);
    EXPECT_NEAR(volumeOf(solid), kArea * 50.0 + kArea * kRadius * kQuarter, 1e-3);
    expectPartnersCarryIds(seg2);
    EXPECT_EQ(seg2.count(), 4);
    EXPECT_EQ(solid->getNumberFaces(), 14);
}

TEST_F(SegmentSweepTest, FarCapSweptToPlanes) {
    mgVector_c v(0.0, 20.0, 0.0);
    gcEntityList_c lateral, ends;
    gcBody_w* solid = gc_sweepProfileBetweenPlanes(body(profile), &v, nullptr, nullptr, records, &lateral, &ends);
    ASSERT_NE(solid, nullptr);
    gcPlane_w* end = plane(30.0, 40.0, 0.0, 0.0, 1.0, 0.4);
    mgVector_c more(0.0, 20.0, 0.0);
    gcEntityList_c seg1;
    ASSERT_EQ(gc_sweepFaceToPlane(static_cast<gcFace_w*>(ends.getAt(0)), &more, end, records, &seg1, &ends), 1);
    EXPECT_NEAR(volumeOf(solid), kArea * 40.0, 1e-6);
    EXPECT_TRUE(onPlane(static_cast<gcFace_w*>(ends.getAt(0)), end));
    // The cut merges the new side faces into the coplanar ones of the first segment.
    expectPartnersCarryIds(seg1, &lateral);
    end->destroy();

    mgPoint_c pivot(0.0, 40.0, 0.0);
    mgUnitVector_c axis(0.0, 0.0, 1.0);
    // Through the arc's end at (0, 70, 0), tilted about the radial line.
    gcPlane_w* arcEnd = plane(0.0, 70.0, 0.0, -1.0, 0.0, 0.25);
    gcEntityList_c seg2;
    ASSERT_EQ(gc_revolveFaceToPlane(static_cast<gcFace_w*>(ends.getAt(0)), kQuarter, &pivot, &axis, arcEnd,
                                    records, &seg2, &ends),
              1);
    EXPECT_NEAR(volumeOf(solid), kArea * 40.0 + kArea * kRadius * kQuarter, 2e-2);
    EXPECT_TRUE(onPlane(static_cast<gcFace_w*>(ends.getAt(0)), arcEnd));
    gcEntityList_c before;
    before.append(&lateral);
    before.append(&seg1);
    expectPartnersCarryIds(seg2, &before);
    arcEnd->destroy();
    EXPECT_EQ(liveBodiesSince(mark, solid->tag()), std::vector<int>{});
}

TEST_F(SegmentSweepTest, SelfIntersectingArcAndMissedPlaneFailWithNothingLeft) {
    // The axis runs through the profile (radius 2 below the reach of 5).
    mgPoint_c centre(28.0, 0.0, 0.0);
    mgUnitVector_c axis(0.0, 0.0, 1.0);
    gcEntityList_c lateral, ends;
    EXPECT_EQ(gc_revolveProfileBetweenPlanes(body(profile), kQuarter, 2.0, &centre, &axis, nullptr, nullptr,
                                             nullptr, records, &lateral, &ends),
              nullptr);
    EXPECT_EQ(lateral.count(), 0);
    EXPECT_EQ(ends.count(), 0);
    EXPECT_EQ(liveBodiesSince(mark), std::vector<int>{});
    // A path that does not cross the profile (along its plane) sweeps nothing.
    mgVector_c inPlane(0.0, 0.0, 40.0);
    gcPlane_w* end = plane(30.0, 0.0, 40.0, 0.0, 0.3, 1.0);
    EXPECT_EQ(gc_sweepProfileBetweenPlanes(body(profile), &inPlane, nullptr, &end, records, &lateral, &ends), nullptr);
    EXPECT_EQ(lateral.count(), 0);
    EXPECT_EQ(liveBodiesSince(mark), std::vector<int>{});
    if (end) end->destroy();

    // A far cap swept back into its own solid makes nothing.
    mgVector_c v(0.0, 20.0, 0.0);
    gcBody_w* solid = gc_sweepProfileBetweenPlanes(body(profile), &v, nullptr, nullptr, records, &lateral, &ends);
    ASSERT_NE(solid, nullptr);
    const double before = volumeOf(solid);
    mgVector_c back(0.0, -5.0, 0.0);
    gcEntityList_c seg;
    EXPECT_EQ(gc_sweepFaceLinear(static_cast<gcFace_w*>(ends.getAt(0)), &back, 0, records, &seg, &ends), 0);
    EXPECT_NEAR(volumeOf(solid), before, 1e-9);
    EXPECT_EQ(seg.count(), 0);
}
