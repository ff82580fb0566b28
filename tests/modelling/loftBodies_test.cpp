// Whole lofts through the driver checked against hand-computed solids: two equal coaxial
// circles give the cylinder, two centred squares the frustum h (A1 + A2 + sqrt(A1 A2)) / 3;
// the 40 x 40 square through circles of radius 15 and 10 is a capped solid through every
// section with its caps in the slots and the square's edge ids on its side faces; a point end
// caps one end only; a sheet loft gets no caps; a guided loft touches its guide; a twisted
// correspondence is refused. The variable-section sweep glues its pieces at a split point into
// the same solid, its side faces carrying the path's edge ids; a failed glue reports its status.
#include "tests/support/loftBodies.h"
#include "tests/support/loftFixtures.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "edsps/testSeam.h"
#include "edsps/tokens.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcFaceId.h"
#include "kernel/gcMessageIds.h"
#include "mathgeom/suDynArray.h"
#include "modelling/gcLoftDriver.h"
#include "modelling/gcVarSectionSweep.h"
#include "modelling/gcWireXWire.h"
#include "zepmfcu/suContainers.h"
#include "zepmfcu/utStatus.h"
#include <algorithm>
#include <cmath>
#include <vector>

using namespace zep::fixtures;

namespace {
const double kPi = std::acos(-1.0);

mgPoint_c at45(double r, double z) { return mgPoint_c(r * std::sqrt(0.5), r * std::sqrt(0.5), z); }

class LoftBodyTest : public KernelSessionTest {
protected:
    gcBody_w* loft(std::vector<gcBody_w*> sections, std::vector<mgPoint_c> points, gcBodyType type = gcSolidBody) {
        capping = gcCapsKnitted;
        caps[0] = caps[1] = nullptr;
        status = utStatus_c();
        return gc_makeBlendBody(int(sections.size()), sections.data(), 0, nullptr, points.data(), nullptr, 0, 0, 0,
                                type, capping, 1.0, nullptr, startFaces, endFaces, 0, caps, &status, nullptr);
    }
    // The farthest of 16 outline points of the section (radius by angle) from the body.
    static double miss(gcBody_w* body, double z, double (*radius)(double)) {
        double worst = 0.0;
        for (int k = 0; k < 16; ++k) {
            const double a = 2 * kPi * k / 16 + 0.1;
            mgPoint_c nearest;
            double d = 0.0;
            body->closestPointOn(mgPoint_c(radius(a) * std::cos(a), radius(a) * std::sin(a), z), &nearest, nullptr,
                                 &d, nullptr);
            worst = std::max(worst, std::fabs(d));
        }
        return worst;
    }
    // The open solid sweep through the sections along the path.
    gcBody_w* sweep(std::vector<gcBody_w*>& sections, std::vector<mgPoint_c>& points, gcEdge_w* path,
                    suDynamicArray<mgPoint_c>& splits, gcEntityList_c* sides, gcFace_w** slots) {
        return gc_makeVarSectionSweepBody(int(sections.size()), sections.data(), path->getBody(), points.data(),
                                          nullptr, splits, 0, 0, 0, gcSolidBody, capping, nullptr, startFaces,
                                          endFaces, sides, slots, &status);
    }
    static void destroy(std::vector<gcBody_w*> bodies) {
        for (gcBody_w* b : bodies)
            if (b != nullptr) b->destroy();
    }
    gcSheetEndCappingType capping = gcCapsKnitted;
    gcFace_w* caps[2] = {nullptr, nullptr};
    suObList startFaces, endFaces;
    utStatus_c status;
};

double square40(double a) { return 20.0 / std::max(std::fabs(std::cos(a)), std::fabs(std::sin(a))); }
double circle15(double) { return 15.0; }
double circle10(double) { return 10.0; }

TEST_F(LoftBodyTest, CoaxialCirclesGiveTheCylinderAndCentredSquaresTheFrustum) {
    const struct {
        const char* what;
        bool squares;
        double a, b, h;
    } cases[] = {{"circles r 5 over 20", false, 5, 5, 20}, {"squares 20 and 10 over 10", true, 20, 10, 10},
                 {"squares 12 and 30 over 7", true, 12, 30, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<gcBody_w*> s;
        std::vector<mgPoint_c> p;
        double want = 0.0;
        if (c.squares) {
            s = {squareSection(c.a, 0), squareSection(c.b, c.h)};
            p = {squareCorner(c.a, 0), squareCorner(c.b, c.h)};
            const double A1 = c.a * c.a, A2 = c.b * c.b;
            want = c.h * (A1 + A2 + std::sqrt(A1 * A2)) / 3.0;
        } else {
            s = {discSection(c.a, 0), discSection(c.b, c.h)};
            p = {mgPoint_c(c.a, 0, 0), mgPoint_c(c.b, 0, c.h)};
            want = kPi * c.a * c.a * c.h;
        }
        gcBody_w* body = loft(s, p);
        ASSERT_NE(body, nullptr) << status.getMessageId();
        EXPECT_NEAR(volumeOf(body), want, want * 1e-6);
        ASSERT_NE(caps[0], nullptr);
        ASSERT_NE(caps[1], nullptr);
        EXPECT_EQ(caps[0]->getBody(), body);
        EXPECT_NEAR(caps[0]->normal().z(), -1.0, 1e-9);
        EXPECT_NEAR(caps[1]->normal().z(), 1.0, 1e-9);
        body->destroy();
        destroy(s);
    }
}

TEST_F(LoftBodyTest, SquareThroughTwoCirclesIsACappedSolidThroughEverySection) {
    const int live = edsps_live_entity_count();
    std::vector<gcBody_w*> s = {squareSection(40, 0), discSection(15, 30), discSection(10, 60)};
    std::vector<gcEdge_w*> squareEdges;
    for (int e : edgesOf(s[0]->tag())) squareEdges.push_back(as<gcEdge_w>(e));
    for (size_t k = 0; k < squareEdges.size(); ++k) squareEdges[k]->assignId(11 + k);
    gcBody_w* body = loft(s, {squareCorner(40, 0), at45(15, 30), at45(10, 60)});
    ASSERT_NE(body, nullptr) << status.getMessageId();
    EXPECT_EQ(bodyType(body->tag()), edsps::BODY_TYPE_SOLID);
    EXPECT_GT(volumeOf(body), 0.0);
    EXPECT_LT(miss(body, 0, square40), 1e-6);
    EXPECT_LT(miss(body, 30, circle15), 1e-5);
    EXPECT_LT(miss(body, 60, circle10), 1e-6);
    ASSERT_NE(caps[0], nullptr);
    ASSERT_NE(caps[1], nullptr);
    EXPECT_NEAR(boxOf(caps[0]->tag()).hi[2], 0.0, 1e-6);
    EXPECT_NEAR(boxOf(caps[1]->tag()).lo[2], 60.0, 1e-6);
    // Caps and sides: every side face takes one of the square's edge ids, the caps none.
    std::vector<unsigned long> sideIds;
    for (int f : facesOf(body->tag())) {
        gcFace_w* face = as<gcFace_w>(f);
        if (face == caps[0] || face == caps[1]) {
            EXPECT_TRUE(pointerAttribInts(face, gcFaceIdAttrib_w::fromEdgeId_ad).empty());
            continue;
        }
        sideIds.push_back(face->getId());
    }
    std::sort(sideIds.begin(), sideIds.end());
    EXPECT_EQ(sideIds, (std::vector<unsigned long>{11, 12, 13, 14}));
    body->destroy();
    destroy(s);
    EXPECT_EQ(edsps_live_entity_count(), live);
}

TEST_F(LoftBodyTest, APointEndCapsOneEndAndASheetLoftNone) {
    {
        std::vector<gcBody_w*> s = {squareSection(20, 0), nullptr};
        gcBody_w* body = loft(s, {squareCorner(20, 0), mgPoint_c(0, 0, 15)});
        ASSERT_NE(body, nullptr) << status.getMessageId();
        EXPECT_NEAR(volumeOf(body), 400.0 * 15.0 / 3.0, 1e-6 * 2000.0);  // the pyramid
        EXPECT_NE(caps[0], nullptr);
        EXPECT_EQ(caps[1], nullptr);
        body->destroy();
        destroy(s);
    }
    {
        std::vector<gcBody_w*> s = {squareSection(20, 0), squareSection(10, 10)};
        capping = gcCapsSolidFromFaces;
        gcBody_w* body = loft(s, {squareCorner(20, 0), squareCorner(10, 10)}, gcSheetBody);
        ASSERT_NE(body, nullptr) << status.getMessageId();
        EXPECT_EQ(bodyType(body->tag()), edsps::BODY_TYPE_SHEET);
        EXPECT_EQ(faceCountOf(body), 4);
        EXPECT_EQ(capping, gcCapsKnitted);  // loft() set it; no caps leave it as it was
        body->destroy();
        destroy(s);
    }
}

TEST_F(LoftBodyTest, ASweepSplitAtASectionIsGluedThereAndTakesThePathIds) {
    // Squares 20, 16, 12, 16, 20 at z = 0, 10, 20, 30, 40 along the path on the z axis; split at
    // z = 20. Both pieces are ruled between their sections: four frustums.
    const double sizes[5] = {20, 16, 12, 16, 20};
    std::vector<gcBody_w*> s;
    std::vector<mgPoint_c> p;
    double want = 0.0;
    for (int k = 0; k < 5; ++k) {
        s.push_back(squareSection(sizes[k], 10.0 * k));
        p.push_back(squareCorner(sizes[k], 10.0 * k));
        if (k > 0) {
            const double A1 = sizes[k - 1] * sizes[k - 1], A2 = sizes[k] * sizes[k];
            want += 10.0 * (A1 + A2 + std::sqrt(A1 * A2)) / 3.0;
        }
    }
    gcEdge_w* pathEdge = gcEdge_w::make(mgPoint_c(0, 0, 0), mgPoint_c(0, 0, 40));
    pathEdge->assignId(77);
    suDynamicArray<mgPoint_c> splits;
    splits.Add(mgPoint_c(3, 3, 20));
    gcEntityList_c sides;
    gcFace_w* slots[2] = {nullptr, nullptr};
    gcBody_w* body = sweep(s, p, pathEdge, splits, &sides, slots);
    ASSERT_NE(body, nullptr) << status.getMessageId();
    EXPECT_NEAR(volumeOf(body), want, want * 1e-6);
    ASSERT_NE(slots[0], nullptr);
    ASSERT_NE(slots[1], nullptr);
    EXPECT_NEAR(boxOf(slots[0]->tag()).hi[2], 0.0, 1e-9);
    EXPECT_NEAR(boxOf(slots[1]->tag()).lo[2], 40.0, 1e-9);
    // The first piece takes the path edge's id, the second (past the path's one edge) 77001.
    ASSERT_GT(sides.count(), 0);
    int low = 0, high = 0;
    for (int i = 0; i < sides.count(); ++i) {
        gcTopEnt_w* f = sides.getAt(i);
        EXPECT_NE(f, slots[0]);
        EXPECT_NE(f, slots[1]);
        const std::vector<int> ids = pointerAttribInts(f, gcFaceIdAttrib_w::fromEdgeId2_ad);
        ASSERT_FALSE(ids.empty());
        const bool below = boxOf(f->tag()).hi[2] <= 20.0 + 1e-6;
        EXPECT_EQ(ids[0], below ? 77 : 77001);
        (below ? low : high)++;
    }
    EXPECT_GT(low, 0);
    EXPECT_GT(high, 0);
    EXPECT_EQ(pathEdge->getId(), 77u);  // the path keeps its own id
    body->destroy();
    pathEdge->getBody()->destroy();
    destroy(s);
}

TEST_F(LoftBodyTest, ATwistedCorrespondenceIsRefusedWithNothingLeft) {
    // The walks start at opposite corners: every side would run through the axis.
    std::vector<gcBody_w*> s = {squareSection(20, 0), squareSection(20, 10, false)};
    const SectionLook before0(s[0]), before1(s[1]);
    const int mark = tagMark();
    EXPECT_EQ(loft(s, {squareCorner(20, 0), mgPoint_c(-10, -10, 10)}), nullptr);
    EXPECT_EQ(status.getMessageId(), gcMsgLoftNoCorrespondence);
    EXPECT_TRUE(liveBodiesSince(mark).empty());
    EXPECT_TRUE(SectionLook(s[0]) == before0);
    EXPECT_TRUE(SectionLook(s[1]) == before1);
    EXPECT_EQ(caps[0], nullptr);
    destroy(s);
}

TEST_F(LoftBodyTest, AFailedGlueOfSweepPiecesReportsItsStatusAndLeavesNothing) {
    std::vector<gcBody_w*> s = {squareSection(20, 0), squareSection(12, 10), squareSection(20, 20)};
    std::vector<mgPoint_c> p = {squareCorner(20, 0), squareCorner(12, 10), squareCorner(20, 20)};
    gcEdge_w* pathEdge = gcEdge_w::make(mgPoint_c(0, 0, 0), mgPoint_c(0, 0, 20));
    suDynamicArray<mgPoint_c> splits;
    splits.Add(mgPoint_c(0, 0, 10));
    gcFace_w* slots[2] = {nullptr, nullptr};
    const int mark = tagMark();
    edsps_seam_arm("BOPBYS", 547);
    gcBody_w* body = sweep(s, p, pathEdge, splits, nullptr, slots);
    edsps_seam_clear();
    EXPECT_EQ(body, nullptr);
    EXPECT_EQ(status.getMessageId(), gcMsgBooleanNoResult);
    EXPECT_TRUE(liveBodiesSince(mark).empty());
    pathEdge->getBody()->destroy();
    destroy(s);
}

TEST_F(LoftBodyTest, ASweepWithoutSplitPointsIsOneLoftWhoseSidesTakeThePathIds) {
    std::vector<gcBody_w*> s = {squareSection(20, 0), squareSection(10, 10)};
    std::vector<mgPoint_c> p = {squareCorner(20, 0), squareCorner(10, 10)};
    gcEdge_w* pathEdge = gcEdge_w::make(mgPoint_c(0, 0, 0), mgPoint_c(0, 0, 10));
    pathEdge->assignId(5);
    suDynamicArray<mgPoint_c> none;
    gcEntityList_c sides;
    gcFace_w* slots[2] = {nullptr, nullptr};
    gcBody_w* body = sweep(s, p, pathEdge, none, &sides, slots);
    ASSERT_NE(body, nullptr) << status.getMessageId();
    EXPECT_NEAR(volumeOf(body), 10.0 * 700.0 / 3.0, 1e-3);
    ASSERT_EQ(sides.count(), 4);
    for (int i = 0; i < sides.count(); ++i) {
        EXPECT_NE(sides.getAt(i), slots[0]);
        EXPECT_NE(sides.getAt(i), slots[1]);
        EXPECT_EQ(pointerAttribInts(sides.getAt(i), gcFaceIdAttrib_w::fromEdgeId2_ad), std::vector<int>{5});
    }
    body->destroy();
    pathEdge->getBody()->destroy();
    destroy(s);
}

TEST_F(LoftBodyTest, AGuidedLoftIsACappedSolidTouchingItsGuideAndSections) {
    std::vector<gcBody_w*> s = {squareSection(20, 0), squareSection(20, 20)};
    std::vector<mgPoint_c> p = {squareCorner(20, 0), squareCorner(20, 20)};
    gcBcurve_w* shape = zep::loft::bowedCubic(p[0], p[1], 1.3);
    gcBody_w* guide = gcEdge_w::makeGeneralWire(zep::loft::bowedCubic(p[0], p[1], 1.3), -1.0, -2.0);
    ASSERT_NE(guide, nullptr);
    gcWireXWire_w records[2];
    gcWireXWire_w* row[2] = {&records[0], &records[1]};
    for (int k = 0; k < 2; ++k) {
        records[k].setWires(static_cast<gcWire_w*>(guide), static_cast<gcWire_w*>(s[size_t(k)]));
        int found = 0;
        ASSERT_EQ(records[k].doWireIntersection(&found), 1);
    }
    gcWireXWire_w** table[1] = {row};
    gcBody_w* body = gc_makeBlendBody(2, s.data(), 1, table, p.data(), nullptr, 0, 0, 0, gcSolidBody, capping, 1.0,
                                      nullptr, startFaces, endFaces, 0, caps, &status, nullptr);
    ASSERT_NE(body, nullptr) << status.getMessageId();
    EXPECT_EQ(bodyType(body->tag()), edsps::BODY_TYPE_SOLID);
    EXPECT_LT(zep::loft::bodyDeviation(body, shape), 1e-5);
    // One guide steers every side: each level is the square moved along the guide, so the
    // volume stays 20 x 20 x 20 (Cavalieri), while the corner bows out to the cubic's middle,
    // x = (10 + 3 x 13 + 3 x 13 + 10) / 8 = 12.25.
    EXPECT_NEAR(volumeOf(body), 8000.0, 1e-3);
    EXPECT_NEAR(boxOf(body->tag()).hi[0], 12.25, 1e-6);
    for (gcBody_w* section : s)
        for (int e : edgesOf(section->tag())) EXPECT_LT(zep::loft::bodyDeviation(body, as<gcEdge_w>(e)), 1e-6);
    EXPECT_NE(caps[0], nullptr);
    EXPECT_NE(caps[1], nullptr);
    body->destroy();
    shape->destroy();
    guide->destroy();
    destroy(s);
}

}  // namespace
