// Lofted path segments: the side sheet through placed copies of a joined profile curve, an open
// segment of a disc of radius 2 (plane z = 0) along a cubic leaving the origin along +z, capped
// three ways, and a closed ring path giving a tube of side faces alone.
#include "tests/support/bodyFixtures.h"
#include "tests/support/loftFixtures.h"
#include "tests/support/loftSections.h"
#include "tests/support/pointChecks.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "geometry/gcBcurve.h"
#include "geometry/gcCurve.h"
#include "geometry/gcWireBody.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcFaceId.h"
#include "modelling/gcLoftPlacedProfiles.h"
#include "modelling/gcLoftedSegment.h"
#include "modelling/gcProfileEdge.h"
#include "zepmfcu/suContainers.h"
#include "zepmfcu/utStatus.h"
#include <cmath>
#include <vector>

using namespace zep::fixtures;
using zep::checks::kPi;
using namespace zep::loft;

namespace {

class LoftedSegmentTest : public KernelSessionTest {
protected:
    void TearDown() override {
        clearRecords();
        KernelSessionTest::TearDown();
    }
    void clearRecords() {
        for (INT_PTR i = 0; i < records.GetSize(); ++i) delete records.GetAt(i);
        records.RemoveAll();
    }
    // The edge of a wire body on the curve (the curve is consumed).
    gcEdge_w* edgeOn(gcCurve_w* curve) {
        gcEdge_w* e = curve->makeEdge();
        curve->destroy();
        return e;
    }
    suObArray records;
    suObList guides1, guides2;
};

TEST_F(LoftedSegmentTest, PlacedCopiesOfTheJoinedProfileMakeTheSideSheet) {
    // The square's second edge runs against the loop: it is joined in its reversed sense.
    std::vector<gcEdge_w*> square = squareEdges(4.0, 0.0);
    gcEdge_w* backwards = lineEdge({2, 2, 0}, {2, -2, 0});
    struct Case {
        const char* what;
        std::vector<gcEdge_w*> profile;
        double area;  // of the sheet between z = 0 and z = 5
    } cases[] = {
        {"square with an edge backwards", {square[0], backwards, square[2], square[3]}, 4 * 4.0 * 5.0},
        // Both halves run from (1.5, 0) to (-1.5, 0): the second is turned round on the retry.
        {"two halves the same way", {arcEdge(1.5, 0.0, 0.0, kPi),
                                     gcEdge_w::makeCirArc({0, 0, 0}, {1.5, 0, 0}, {-1.5, 0, 0}, mgUnitVector_c(0, 0, -1))},
         2 * kPi * 1.5 * 5.0},
        {"one closed edge", {circleEdge(1.5, 0.0)}, 2 * kPi * 1.5 * 5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int transforms[2] = {translation(0, 0, 0), translation(0, 0, 5)};
        mgPoint_c points[2] = {{0, 0, 0}, {0, 0, 5}};
        mgVector_c none[2];
        gcEntityList_c faces;
        utStatus_c status;
        gcBody_w* sheet = gc_loftPlacedProfileCopies(int(c.profile.size()), const_cast<gcEdge_w**>(c.profile.data()),
                                                     nullptr, mgVector_c(0, 0, 1), points, none, 0, nullptr, 2,
                                                     transforms, 0, nullptr, nullptr, &faces, &status);
        ASSERT_NE(sheet, nullptr);
        EXPECT_TRUE(status.isOk());
        EXPECT_EQ(bodyType(sheet->tag()), 5602);
        EXPECT_NEAR(amountOf(sheet), c.area, 1e-6 * c.area);
        EXPECT_EQ(faces.count(), faceCountOf(sheet));
    }
    // Edges that leave a gap do not join: nothing is made, and no status.
    gcEdge_w* gap[] = {square[0], lineEdge({2, -1, 0}, {2, 2, 0}), square[2], square[3]};
    int transforms[2] = {translation(0, 0, 0), translation(0, 0, 5)};
    mgPoint_c points[2] = {{0, 0, 0}, {0, 0, 5}};
    mgVector_c none[2];
    utStatus_c status;
    auto loftGap = [&] {
        return gc_loftPlacedProfileCopies(4, gap, nullptr, mgVector_c(0, 0, 1), points, none, 0, nullptr, 2,
                                          transforms, 0, nullptr, nullptr, nullptr, &status);
    };
    loftGap();  // the edges' curves get their tags once
    const int live = edsps_live_entity_count();
    EXPECT_EQ(loftGap(), nullptr);
    EXPECT_TRUE(status.isOk());
    EXPECT_EQ(edsps_live_entity_count(), live);
}

TEST_F(LoftedSegmentTest, OpenSegmentsAreClosedAndTheRecordsFollowTheFarCap) {
    double knots[] = {0, 0, 0, 0, 1, 1, 1, 1};
    double poles[] = {0, 0, 0, 0, 0, 5, 0, 2, 10, 0, 6, 14};
    gcEdge_w* path = edgeOn(gcBcurve_w::make(3, 4, 4, 0, knots, poles));
    ASSERT_NE(path, nullptr);
    const double length = path->curveLength();
    mgUnitVector_c endTangent;
    const mgPoint_c last(0, 6, 14);
    path->dirAtEndPt(last, &endTangent, 0);
    const mgUnitVector_c tilted(mgVector_c(endTangent) + mgVector_c(0.4, 0, 0));
    struct Case {
        const char* what;
        mgVector_c endSlot;
        int capFlags[2];
        mgVector_c farNormal;
    } cases[] = {
        {"a far cap sheet", {}, {0, 0}, endTangent},
        {"a bounding plane at the end", tilted, {0, 0}, tilted},
        {"a bounding face to come at the end", {}, {0, 1}, endTangent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gcBody_w* profile = discSection(2.0, 0.0);
        for (int e : edgesOf(profile->tag())) as<gcEdge_w>(e)->assignId(11);
        clearRecords();
        gc_makeProfileEdgeRecords(profile->getFirstFace(), records);
        mgVector_c slots[2] = {mgVector_c(), c.endSlot};
        int capFlags[2] = {c.capFlags[0], c.capFlags[1]};
        gcEntityList_c lateral, ends;
        gcBody_w* solid = gc_sweepPathSegment(profile, path, 1.0, nullptr, 0, 0, slots, 0, capFlags, records, nullptr,
                                              guides1, guides2, &lateral, &ends, nullptr);
        ASSERT_NE(solid, nullptr);
        EXPECT_EQ(bodyType(solid->tag()), 5601);
        EXPECT_NEAR(volumeOf(solid), kPi * 4.0 * length, 0.02 * kPi * 4.0 * length);
        ASSERT_EQ(ends.count(), 2);
        gcFace_w* farCap = static_cast<gcFace_w*>(ends.getAt(0));
        gcFace_w* startCap = static_cast<gcFace_w*>(ends.getAt(1));
        EXPECT_TRUE(farCap->isPointOnPlane(last, 1e-6));
        EXPECT_NEAR(std::fabs(farCap->normal() % mgUnitVector_c(c.farNormal)), 1.0, 1e-6);
        EXPECT_TRUE(startCap->isPointOnPlane(mgPoint_c(0, 0, 0), 1e-6));
        // Every record found its side face across the far cap, and lies on that cap.
        for (INT_PTR i = 0; i < records.GetSize(); ++i) {
            gcProfileEdge_c* r = static_cast<gcProfileEdge_c*>(records.GetAt(i));
            EXPECT_NE(r->m_partner, nullptr);
            EXPECT_TRUE(farCap->isPointOnPlane(r->m_mid, 1e-6));
        }
        EXPECT_TRUE(profile->isValid()) << "the profile stays the caller's";
        deleteEntity(solid->tag());
    }
}

TEST_F(LoftedSegmentTest, AClosedPathGivesATubeOfSideFaces) {
    // A ring of radius 10 through the origin, leaving it along +z, as a B-curve.
    gcEdge_w* circle = gcEdge_w::makeCirArc({10, 0, 0}, {0, 0, 0}, {0, 0, 0}, mgUnitVector_c(0, 1, 0));
    ASSERT_NE(circle, nullptr);
    gcEdge_w* ring = edgeOn(circle->makeCurveCopy(1, 0, 1.0));
    circle->destroy();
    ASSERT_NE(ring, nullptr);
    gcBody_w* profile = discSection(2.0, 0.0);
    for (int e : edgesOf(profile->tag())) as<gcEdge_w>(e)->assignId(11);
    gc_makeProfileEdgeRecords(profile->getFirstFace(), records);
    mgVector_c slots[2];
    gcEntityList_c lateral, ends;
    gcBody_w* tube = gc_sweepPathSegment(profile, ring, 1.0, nullptr, 0, 0, slots, 0, nullptr, records, nullptr,
                                         guides1, guides2, &lateral, &ends, nullptr);
    ASSERT_NE(tube, nullptr);
    EXPECT_EQ(bodyType(tube->tag()), 5601);
    EXPECT_NEAR(volumeOf(tube), 2 * kPi * kPi * 10.0 * 4.0, 0.02 * 2 * kPi * kPi * 10.0 * 4.0);
    EXPECT_EQ(ends.count(), 0);
    ASSERT_EQ(lateral.count(), faceCountOf(tube));
    for (int i = 0; i < lateral.count(); ++i)
        EXPECT_EQ(pointerAttribInts(lateral.getAt(i), gcFaceIdAttrib_w::fromEdgeId_ad), std::vector<int>{11});
    // Nothing is matched on a ring.
    EXPECT_EQ(static_cast<gcProfileEdge_c*>(records.GetAt(0))->m_partner, nullptr);
}

} // namespace
