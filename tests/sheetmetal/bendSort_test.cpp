// Adjacent bends ordered by the starts of their fixed coedges, and faces ordered from the
// start of the bend line, on the corners and faces of a plate.
#include "tests/support/sheetMetalFixtures.h"
#include "sheetmetal/gcBendData.h"
#include "sheetmetal/gcBendSort.h"
#include "brep/gcCoEdge.h"
#include "brep/gcFace.h"
#include "brep/gcLoop.h"
#include <gtest/gtest.h>
#include <cmath>
#include <vector>

namespace {

using namespace zep::fixtures;

// A plate [0, 20] x [0, 10] x [0, 2] and records whose fixed coedges run round its top face,
// starting at its four corners.
class BendSortTest : public KernelSessionTest {
protected:
    void SetUp() override {
        KernelSessionTest::SetUp();
        plate = boxFromTo(0, 0, 0, 20, 10, 2);
        top = face(flatFaceAt(plate, 2, 2.0));
        ASSERT_NE(top, nullptr);
    }
    // The record whose fixed coedge (in the top face) starts at (x, y, 2).
    void fixAt(gcBendData_c& bend, double x, double y) {
        int n = 0;
        gcCoEdge_w** coedges = nullptr;
        top->getCoEdges(&n, &coedges);
        for (int i = 0; i < n; ++i) {
            mgPoint_c s, e;
            if (coedges[i]->getEndPts(&s, &e) == 2 && std::fabs(s.x - x) < 1e-9 && std::fabs(s.y - y) < 1e-9)
                bend.setCoedges(coedges[i]->partner(), coedges[i]);
        }
        delete[] coedges;
        ASSERT_NE(bend.getFixedCoedge(), nullptr);
    }
    int plate = 0;
    gcFace_w* top = nullptr;
};

TEST_F(BendSortTest, AdjacentBendsNearestFirst) {
    gcBendData_c bend(gcBendData_c::sharpBend), far(gcBendData_c::sharpBend), mid(gcBendData_c::sharpBend),
        nearest(gcBendData_c::sharpBend);
    fixAt(bend, 0, 0);
    fixAt(far, 20, 10);     // sqrt(500) from (0, 0, 2)
    fixAt(mid, 20, 0);      // 20
    fixAt(nearest, 0, 10);  // 10
    gcBendData_c* given[1] = {nullptr};
    gcBendData_c** sorted = given;
    EXPECT_EQ(bend.sortAdjBends(&sorted), 0);
    EXPECT_EQ(sorted, given);

    bend.addAdjacentBend(&far);
    ASSERT_EQ(bend.sortAdjBends(&sorted), 1);
    EXPECT_EQ(sorted[0], &far);
    delete[] sorted;

    bend.addAdjacentBend(&mid);
    bend.addAdjacentBend(&nearest);
    ASSERT_EQ(bend.sortAdjBends(&sorted), 3);
    EXPECT_EQ(std::vector<gcBendData_c*>(sorted, sorted + 3), (std::vector<gcBendData_c*>{&nearest, &mid, &far}));
    delete[] sorted;

    // Without a fixed coedge there is no reference: 0, and no array left to free.
    gcBendData_c lost(gcBendData_c::sharpBend);
    lost.addAdjacentBend(&mid);
    lost.addAdjacentBend(&far);
    sorted = given;
    EXPECT_EQ(lost.sortAdjBends(&sorted), 0);
    EXPECT_EQ(sorted, nullptr);
}

TEST_F(BendSortTest, FacesFromTheBendLineStartWithNullsLast) {
    gcBendData_c bend(gcBendData_c::sharpBend);
    bend.setBendLineStart(mgPoint_c(-5, 5, 1));
    bend.setBendLineEnd(mgPoint_c(-5, 6, 1));
    gcFace_w* xLow = face(flatFaceAt(plate, 0, 0.0));
    gcFace_w* xHigh = face(flatFaceAt(plate, 0, 20.0));
    // From x = -5 the face x = 0 is nearer than the face x = 20.
    std::vector<gcFace_w*> faces = {xHigh, nullptr, xLow, nullptr};
    bend.sortFacesFromBendLine(static_cast<int>(faces.size()), faces.data());
    EXPECT_EQ(faces, (std::vector<gcFace_w*>{xLow, xHigh, nullptr, nullptr}));

    // The comparisons put nulls last and agree whichever way round a pair comes.
    gcFace_w* none = nullptr;
    EXPECT_EQ(gc_compareFacesByDistance(&none, &xLow), 1);
    EXPECT_EQ(gc_compareFacesByDistance(&xLow, &none), -1);
    EXPECT_EQ(gc_compareFacesByDistance(&none, &none), 0);
    EXPECT_EQ(gc_compareFacesByDistance(&xLow, &xLow), 0);
    EXPECT_EQ(gc_compareFacesByDistance(&xLow, &xHigh), -gc_compareFacesByDistance(&xHigh, &xLow));
}

}  // namespace
