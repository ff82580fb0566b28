// Guided lofts between squares: one guide at the loops' start steers every side (the other
// position curves are iso-curves of one surface), two guides at neighbouring corners need no
// surface between them, a loft to a point ends where the position curves meet, and the result
// touches its guides and its sections; a guide running from the last section to the first is
// turned round; a guide that misses the sections is reported and leaves nothing behind.
#include "tests/support/loftFixtures.h"
#include "tests/support/loftSections.h"
#include "brep/gcFace.h"
#include "kernel/gcMessageIds.h"
#include "modelling/gcGuidedLoft.h"
#include "zepmfcu/suContainers.h"
#include "zepmfcu/utStatus.h"
#include <cmath>

using namespace zep::fixtures;
using namespace zep::loft;

namespace {

class GuidedLoftTest : public KernelSessionTest {
protected:
    // The loft through the sections (an empty one is a point section) along the guides.
    gcBody_w* loft(std::vector<std::vector<gcEdge_w*>> sections, std::vector<mgPoint_c> pts,
                   std::vector<gcCurve_w*> guides, std::vector<int> positions, int bodyType = 1) {
        sections_.reset(std::move(sections));
        points = pts;
        guideStore = guides;
        positions.push_back(sections_.m);
        status = utStatus_c();
        return gc_makeBlendAlongGuides(sections_.n(), sections_.m, sections_.edges.data(), nullptr, int(guides.size()),
                                       guideStore.data(), positions.data(), 0, sections_.senses.data(), points.data(),
                                       0, &join, 0, gcBodyType(bodyType), 0.005, nullptr, &noFaces[0], &noFaces[1], 0,
                                       &status);
    }
    int join = 1;
    SectionArrays sections_;
    std::vector<mgPoint_c> points;
    std::vector<gcCurve_w*> guideStore;
    suObList noFaces[2];
    utStatus_c status;
};

const mgPoint_c c0{-1, -1, 0}, c0Top{-1, -1, 2}, c1{1, -1, 0}, c1Top{1, -1, 2};

TEST_F(GuidedLoftTest, OneGuideAtTheLoopsStartSteersEverySide) {
    std::vector<gcEdge_w*> lower = squareEdges(2.0, 0.0), upper = squareEdges(2.0, 2.0);
    gcBcurve_w* guide = bowedCubic(c0, c0Top, 1.3);
    gcBcurve_w* shape = bowedCubic(c0, c0Top, 1.3);
    gcBody_w* body = loft({lower, upper}, {c0, c0Top}, {guide}, {0});
    ASSERT_NE(body, nullptr) << status.getMessageId();
    EXPECT_EQ(bodyType(body->tag()), 5602);
    EXPECT_EQ(faceCountOf(body), 4);
    EXPECT_LT(bodyDeviation(body, shape), 1e-6);
    for (gcEdge_w* e : lower) EXPECT_LT(bodyDeviation(body, e), 1e-6);
    for (gcEdge_w* e : upper) EXPECT_LT(bodyDeviation(body, e), 1e-6);
    shape->destroy();
    guideStore[0]->destroy();
}

TEST_F(GuidedLoftTest, TwoGuidesAtNeighbouringCornersBothTouchTheLoft) {
    std::vector<gcEdge_w*> lower = squareEdges(2.0, 0.0), upper = squareEdges(2.0, 2.0);
    gcBcurve_w* shapes[2] = {bowedCubic(c0, c0Top, 1.2), bowedCubic(c1, c1Top, 1.2)};
    gcBody_w* body = loft({lower, upper}, {c0, c0Top}, {bowedCubic(c0, c0Top, 1.2), bowedCubic(c1, c1Top, 1.2)},
                          {0, 1});
    ASSERT_NE(body, nullptr) << status.getMessageId();
    EXPECT_EQ(faceCountOf(body), 4);
    for (gcBcurve_w* shape : shapes) {
        EXPECT_LT(bodyDeviation(body, shape), 1e-6);
        shape->destroy();
    }
    for (gcEdge_w* e : lower) EXPECT_LT(bodyDeviation(body, e), 1e-6);
    for (gcEdge_w* e : upper) EXPECT_LT(bodyDeviation(body, e), 1e-6);
    for (gcCurve_w* g : guideStore) g->destroy();
}

TEST_F(GuidedLoftTest, ALoftToAPointEndsWherePositionCurvesMeet) {
    const mgPoint_c apex(0, 0, 2);
    gcBcurve_w* shape = bowedCubic(c0, apex, 1.2);
    // The point section's point is not where the guide ends: it is moved there.
    gcBody_w* body = loft({squareEdges(2.0, 0.0), {}}, {c0, mgPoint_c(0, 0, 2 + 1e-7)}, {bowedCubic(c0, apex, 1.2)},
                          {0});
    ASSERT_NE(body, nullptr) << status.getMessageId();
    EXPECT_EQ(faceCountOf(body), 4);
    EXPECT_TRUE(points[1] == apex);
    EXPECT_LT(bodyDeviation(body, shape), 1e-6);
    for (gcEdge_w* e : sections_.store[0]) EXPECT_LT(bodyDeviation(body, e), 1e-6);
    shape->destroy();
    guideStore[0]->destroy();
}

TEST_F(GuidedLoftTest, AGuideFromTheLastSectionToTheFirstIsTurnedRound) {
    gcBody_w* body = loft({squareEdges(2.0, 0.0), squareEdges(2.0, 2.0)}, {c0, c0Top}, {bowedCubic(c0Top, c0, 1.3)},
                          {0});
    ASSERT_NE(body, nullptr) << status.getMessageId();
    mgPoint_c start, end;
    guideStore[0]->getEndPts(&start, &end);
    EXPECT_TRUE(start == c0);
    EXPECT_TRUE(end == c0Top);
    EXPECT_LT(bodyDeviation(body, guideStore[0]), 1e-6);
    guideStore[0]->destroy();
}

TEST_F(GuidedLoftTest, AGuideThatMissesTheSectionsIsReportedAndLeavesNothing) {
    std::vector<gcEdge_w*> lower = squareEdges(2.0, 0.0), upper = squareEdges(2.0, 2.0);
    gcBcurve_w* astray = bowedCubic({5, 5, 0}, {5, 5, 2}, 1.0);
    const int mark = tagMark();
    EXPECT_EQ(loft({lower, upper}, {c0, c0Top}, {astray}, {0}), nullptr);
    EXPECT_EQ(status.getMessageId(), gcMsgLoftGuidedNoParams);
    EXPECT_EQ(liveBodiesSince(mark), std::vector<int>{});
    guideStore[0]->destroy();
}
}  // namespace
