// Trimming 2D lines to a face: the pieces kept inside a face with a hole, the run lengths, the
// box, and the parameters collected where the lines cross each edge, read back in and merged.
#include "drawing/gcLineTrim.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "mathgeom/mgBBox.h"
#include "mfc/CUIntArray.h"
#include "tests/support/bodyFixtures.h"
#include "edsps/tokens.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <vector>

using namespace zep::fixtures;
using namespace edsps;

namespace {

constexpr double kPi = 3.14159265358979323846;

// The piece ends of a crossing sequence starting at (0, 0).
std::vector<double> piecesOf(const std::vector<gcTrimCrossing_s>& crossings) {
    std::vector<double> xs;
    for (const mgPoint_c& p : gc_trimLinePieces(mgPoint_c(0, 0, 0), crossings)) xs.push_back(p.x);
    return xs;
}

gcTrimCrossing_s at(int kind, double x, bool onBoundary = true) { return {kind, mgPoint_c(x, 0, 0), onBoundary}; }

// The walk through every crossing kind along the x axis from x = 0 (S), as a draughtsman would
// cut the line: kept pieces as x pairs.
TEST(LineTrimPieces, EveryKindKeepsWhatLiesInside) {
    struct Case {
        const char* what;
        std::vector<gcTrimCrossing_s> crossings;
        std::vector<double> pieces;
    } cases[] = {
        {"enter then leave", {at(CROSS_ENTER, 1), at(CROSS_LEAVE, 3)}, {1, 3}},
        {"start on the boundary, leave: from S", {at(CROSS_CURVE_END, 0), at(CROSS_LEAVE, 3)}, {0, 3}},
        {"start inside, end inside", {at(CROSS_CURVE_END, 0, false), at(CROSS_CURVE_END, 4, false)}, {0, 4}},
        {"start on the boundary, end inside: from S",
         {at(CROSS_CURVE_END, 0), at(CROSS_CURVE_END, 4, false)}, {0, 4}},
        {"start outside, enter, end on the boundary", {at(CROSS_ENTER, 1), at(CROSS_CURVE_END, 4)}, {1, 4}},
        {"along the boundary from outside and off again: nothing",
         {at(CROSS_ONTO_FROM_OUT, 1), at(CROSS_OFF_TO_OUT, 3)}, {}},
        {"inside, along the boundary, inside again",
         {at(CROSS_ENTER, 1), at(CROSS_ONTO_FROM_IN, 2), at(CROSS_OFF_TO_IN, 3), at(CROSS_LEAVE, 5)}, {1, 2, 3, 5}},
        {"from outside along the boundary into the face",
         {at(CROSS_ONTO_FROM_OUT, 1), at(CROSS_OFF_TO_IN, 2), at(CROSS_LEAVE, 4)}, {2, 4}},
        {"start on the boundary, inside along it: from S",
         {at(CROSS_CURVE_END, 0), at(CROSS_ONTO_FROM_IN, 2), at(CROSS_OFF_TO_OUT, 3)}, {0, 2}},
        {"touches inside and outside change nothing",
         {at(CROSS_ENTER, 1), at(CROSS_TOUCH_INSIDE, 2), at(CROSS_LEAVE, 3), at(CROSS_TOUCH_OUTSIDE, 4)}, {1, 3}},
        {"start on the boundary, touch from inside: from S",
         {at(CROSS_CURVE_END, 0), at(CROSS_TOUCH_INSIDE, 1), at(CROSS_LEAVE, 3)}, {0, 3}},
        {"start on the boundary, touch from outside, end on it", 
         {at(CROSS_CURVE_END, 0), at(CROSS_TOUCH_OUTSIDE, 1), at(CROSS_CURVE_END, 3)}, {}},
        {"a piece left open drops its end, so later pairs keep their places",
         {at(CROSS_ENTER, 1), at(CROSS_OFF_TO_OUT, 2)}, {}},
        {"a piercing kind is no crossing", {at(INTERSECT_SIMPLE, 1), at(INTERSECT_SIMPLE, 2)}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(piecesOf(c.crossings), c.pieces) << c.what;
}

// The rectangle [-10, 10] x [-5, 5] in z = 0 with a hole of radius 2 about the origin, its
// edges numbered 1 ... 5 in the face's order.
class LineTrimTest : public KernelSessionTest {
protected:
    void SetUp() override {
        KernelSessionTest::SetUp();
        const int sheet = planarSheetWithHole(20.0, 10.0, 2.0);
        ASSERT_NE(sheet, 0);
        face = as<gcFace_w>(facesOf(sheet).at(0));
        int n = 0;
        gcEdge_w** all = nullptr;
        face->getEdges(&n, &all);
        for (int i = 0; i < n; ++i) edges.push_back(all[i]);
        gc_MemoryFree(all);
        ASSERT_EQ(edges.size(), 5u);
        for (size_t i = 0; i < edges.size(); ++i) edges[i]->assignId(static_cast<unsigned long>(i + 1));
    }
    // The slot of the edge lying at the point.
    int slotAt(const mgPoint_c& p) const {
        for (size_t i = 0; i < edges.size(); ++i)
            if (edges[i]->isPointOn(p, 1e-7)) return int(i);
        return -1;
    }
    // The values of slot k.
    static std::vector<double> slot(const CUIntArray& counts, const suDynamicArray<double>& values, int k) {
        int first = 0;
        for (int i = 0; i < k; ++i) first += int(counts[i]);
        std::vector<double> out;
        for (int i = first; i < first + int(counts[k]); ++i) out.push_back(values[i]);
        return out;
    }
    static void addSegment(suDynamicArray<mgPoint_c>& s, double x0, double y0, double x1, double y1) {
        s.Add(mgPoint_c(x0, y0, 0));
        s.Add(mgPoint_c(x1, y1, 0));
    }
    gcFace_w* face = nullptr;
    std::vector<gcEdge_w*> edges;
};

TEST_F(LineTrimTest, KeepsThePiecesInsideWithTheirRunLengthsAndBox) {
    suDynamicArray<mgPoint_c> segments;
    addSegment(segments, -15, 0, 15, 0);   // across the hole: two pieces
    addSegment(segments, -15, 7, 15, 7);   // wholly outside
    addSegment(segments, 1, 1, 1, 1);      // of zero length
    addSegment(segments, -5, 3, 15, 3);    // starts inside
    addSegment(segments, -8, -3, -4, -3);  // wholly inside
    addSegment(segments, -15, 5, 15, 5);   // along the top edge: the edge is no piece
    addSegment(segments, 3, -4, 3, -4.5);  // inside, reversed direction of y
    segments.Add(mgPoint_c(0, 0, 0));      // an unpaired last point is no segment
    CUIntArray runs, counts;
    suDynamicArray<mgTessPoint2D_c> points;
    suDynamicArray<double> params;
    mgBBox_c box;
    face->contourEwireTrim2DLines(segments, runs, points, counts, params, &box);

    const std::vector<unsigned> wantRuns = {2, 0, 0, 1, 1, 0, 1};
    ASSERT_EQ(runs.GetSize(), INT_PTR(wantRuns.size()));
    for (size_t i = 0; i < wantRuns.size(); ++i) EXPECT_EQ(runs[INT_PTR(i)], wantRuns[i]) << "segment " << i;
    const std::vector<std::vector<double>> want = {{-10, 0}, {-2, 0}, {2, 0},  {10, 0},  {-5, 3},
                                                   {10, 3},  {-8, -3}, {-4, -3}, {3, -4}, {3, -4.5}};
    ASSERT_EQ(points.getSize(), int(want.size()));
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(points[int(i)].x, want[i][0], 1e-5) << i;
        EXPECT_NEAR(points[int(i)].y, want[i][1], 1e-5) << i;
        EXPECT_EQ(points[int(i)].z, 0.0f);
    }
    EXPECT_TRUE(box.low().isSame(mgPoint_c(-10, -4.5, 0), 1e-7));
    EXPECT_TRUE(box.high().isSame(mgPoint_c(10, 3, 0), 1e-7));
}

// A failed intersection keeps nothing of its segment and the next segment is trimmed as
// ever; the kernel line and lists of every call are gone afterwards.
TEST_F(LineTrimTest, AFailedIntersectionKeepsNoPieceAndLeavesNothingBehind) {
    suDynamicArray<mgPoint_c> segments;
    addSegment(segments, -15, 3, 15, 3);
    addSegment(segments, -15, 3, 15, 3);
    CUIntArray runs, counts;
    suDynamicArray<mgTessPoint2D_c> points;
    suDynamicArray<double> params;
    face->contourEwireTrim2DLines(segments, runs, points, counts, params, nullptr);  // lists made
    const int live = edsps_live_entity_count();
    CUIntArray runsAfterFault;
    suDynamicArray<mgTessPoint2D_c> pointsAfterFault;
    edsps_seam_arm("INCUFA", edsps::FAULT_BAD_VALUE);
    face->contourEwireTrim2DLines(segments, runsAfterFault, pointsAfterFault, counts, params, nullptr);
    EXPECT_EQ(edsps_seam_pending(), 0);
    ASSERT_EQ(runsAfterFault.GetSize(), 2);
    EXPECT_EQ(runsAfterFault[0], 0u);
    EXPECT_EQ(runsAfterFault[1], 1u);
    ASSERT_EQ(pointsAfterFault.getSize(), 2);
    EXPECT_NEAR(pointsAfterFault[0].x, -10.0, 1e-5);
    EXPECT_NEAR(pointsAfterFault[1].x, 10.0, 1e-5);
    EXPECT_EQ(edsps_live_entity_count(), live);
}

// Each edge's list: its end parameters, then every crossing in order; a second run over the
// same lines with the first run's lists, and a line crossing at the same places, add nothing.
TEST_F(LineTrimTest, CollectsEachEdgesCrossingParametersOnce) {
    suDynamicArray<mgPoint_c> segments;
    addSegment(segments, -15, 0, 15, 0);
    addSegment(segments, -15, 0, 15, 0);  // the same crossings again
    addSegment(segments, 0, -9, 0, 9);    // through the hole, top and bottom edges
    CUIntArray runs, counts;
    suDynamicArray<mgTessPoint2D_c> points;
    suDynamicArray<double> params;
    face->contourEwireTrim2DLines(segments, runs, points, counts, params, nullptr);
    ASSERT_EQ(counts.GetSize(), 5);

    // Where the crossings are, worked out from the picture: each edge has its two ends and
    // the crossings on it, ascending, each one evaluating to its crossing point. The hole's
    // ring starts and ends at (2, 0), where its circle starts, so that crossing is no new value.
    const std::vector<mgPoint_c> crossings = {{-10, 0, 0}, {10, 0, 0}, {0, -5, 0}, {0, 5, 0},
                                              {-2, 0, 0},  {2, 0, 0},  {0, -2, 0}, {0, 2, 0}};
    std::vector<int> perSlot(5, 2);
    for (const mgPoint_c& c : crossings) {
        if (c.isSame(mgPoint_c(2, 0, 0), 1e-9)) continue;
        const int k = slotAt(c);
        ASSERT_GE(k, 0);
        ++perSlot[size_t(k)];
    }
    int total = 0;
    for (int k = 0; k < 5; ++k) {
        const std::vector<double> values = slot(counts, params, k);
        EXPECT_EQ(int(values.size()), perSlot[size_t(k)]) << "edge " << k + 1;
        EXPECT_TRUE(std::is_sorted(values.begin(), values.end())) << "edge " << k + 1;
        for (size_t i = 1; i + 1 < values.size(); ++i) {
            mgPoint_c p;
            ASSERT_TRUE(edges[size_t(k)]->getParamPt(values[i], &p, nullptr));
            bool isCrossing = false;
            for (const mgPoint_c& c : crossings) isCrossing = isCrossing || p.isSame(c, 1e-6);
            EXPECT_TRUE(isCrossing) << "edge " << k + 1 << " value " << values[i];
        }
        total += int(values.size());
    }
    EXPECT_EQ(params.getSize(), total);
    // The hole's ring runs once round: its list spans one full turn.
    const std::vector<double> ring = slot(counts, params, slotAt(mgPoint_c(-2, 0, 0)));
    EXPECT_NEAR(ring.back() - ring.front(), 2 * kPi, 1e-9);

    CUIntArray countsAgain = counts;
    std::vector<double> before;
    for (int i = 0; i < params.getSize(); ++i) before.push_back(params[i]);
    CUIntArray runsAgain;
    face->contourEwireTrim2DLines(segments, runsAgain, points, counts, params, nullptr);
    ASSERT_EQ(counts.GetSize(), 5);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(counts[k], countsAgain[k]);
    ASSERT_EQ(params.getSize(), int(before.size()));
    for (int i = 0; i < params.getSize(); ++i) EXPECT_EQ(params[i], before[size_t(i)]);
}

// Lists that do not fit the face: an edge numbered beyond the face's edges has no slot, and
// counts reaching past the values read only what is there.
TEST_F(LineTrimTest, ListsThatDoNotFitAreReadOnlyAsFarAsTheyGo) {
    const int right = slotAt(mgPoint_c(10, 0, 0));
    gcAttrib_w::destroyAllOnEntity(edges[size_t(right)], gcFaceIdAttrib_w::edgeId_ad);
    edges[size_t(right)]->assignId(99);
    suDynamicArray<mgPoint_c> segments;
    addSegment(segments, -15, 0, 15, 0);
    CUIntArray runs, counts;
    suDynamicArray<mgTessPoint2D_c> points;
    suDynamicArray<double> params;
    face->contourEwireTrim2DLines(segments, runs, points, counts, params, nullptr);
    ASSERT_EQ(counts.GetSize(), 5);
    EXPECT_EQ(counts[right], 0u);
    EXPECT_EQ(runs[0], 2u);

    CUIntArray tooMany;
    tooMany.Add(7);
    suDynamicArray<double> two;
    two.Add(0.0);
    two.Add(1.0);
    CUIntArray runs2;
    face->contourEwireTrim2DLines(segments, runs2, points, tooMany, two, nullptr);
    ASSERT_EQ(tooMany.GetSize(), 5);
    const std::vector<double> first = slot(tooMany, two, 0);
    ASSERT_GE(first.size(), 2u);
    EXPECT_EQ(first.front(), 0.0);
    EXPECT_EQ(first.back(), 1.0);
    for (int k = 1; k < 5; ++k) EXPECT_EQ(tooMany[k], 0u) << "an empty list takes no crossing";
}

} // namespace
