// Filling a hole of a sheet face by deleting its loop: the face keeps its tag and grows by the
// hole, the hole's edges die; outer loops, loops of solids and other entities are refused.
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"

#include <algorithm>
#include <cmath>

using namespace edspstest;
using namespace edsps;

namespace {

int loopType(int loop) {
    int type = 0, ifail = 0;
    ENLOTY(&loop, &type, &ifail);
    return ifail == 0 ? type : -1;
}

int loopOfType(int face, int type) {
    for (int l : askTags(PK_FACE_ask_loops, face))
        if (loopType(l) == type) return l;
    return 0;
}

std::vector<int> loopEdges(int loop) {
    std::vector<int> out;
    for (int fin : askTags(PK_LOOP_ask_fins, loop)) {
        PK_ENTITY_t e = 0;
        EXPECT_EQ(PK_FIN_ask_edge(fin, &e), 0);
        out.push_back(e);
    }
    return out;
}

}  // namespace

class LoopDeleteTest : public RecordedSessionTest {
protected:
    void SetUp() override {
        RecordedSessionTest::SetUp();
        // A 20 x 10 x 2 plate with a 4 x 4 hole; the sheet of its top face z = 1.
        plate = makeBox(0, 0, 0, 20, 10, 2);
        int tool = makeBox(0, 0, 0, 4, 4, 10);
        int opts[1] = {BOOL_SUBTRACT}, data[1] = {0}, nopts = 1, results = 0, nresults = 0, ifail = 0;
        BOPBYS(&plate, &tool, &nopts, opts, data, &results, &nresults, &ifail);
        ASSERT_EQ(ifail, 0);
        int top = entityWithBox(faces(plate), {-10, -5, 1, 10, 5, 1});
        ASSERT_NE(top, 0);
        int one = 1;
        CRSHFA(&one, &top, &sheet, &ifail);
        ASSERT_EQ(ifail, 0);
        ASSERT_EQ(faces(sheet).size(), 1u);
        face = faces(sheet)[0];
    }
    int plate = 0, sheet = 0, face = 0;
};

TEST_F(LoopDeleteTest, HoleIsFilledAndItsEdgesDie) {
    EXPECT_NEAR(volume(sheet), 200.0 - 16.0, 1e-6);
    const int hole = loopOfType(face, LOOP_TYPE_HOLE);
    ASSERT_NE(hole, 0);
    const std::vector<int> holeEdges = loopEdges(hole);
    ASSERT_EQ(holeEdges.size(), 4u);
    std::vector<int> outerEdges = loopEdges(loopOfType(face, LOOP_TYPE_OUTER));
    std::sort(outerEdges.begin(), outerEdges.end());

    ASSERT_EQ(PK_LOOP_delete_from_sheet_body(hole), 0);
    ASSERT_EQ(faces(sheet), std::vector<int>{face});
    EXPECT_NEAR(volume(sheet), 200.0, 1e-6);
    EXPECT_EQ(askTags(PK_FACE_ask_loops, face).size(), 1u);
    for (int e : holeEdges) EXPECT_FALSE(alive(e));
    // The outer edges keep their tags (the body lists them in creation order).
    EXPECT_EQ(edges(sheet), outerEdges);
    EXPECT_EQ(checkFaults(sheet), 0);
}

TEST_F(LoopDeleteTest, OuterLoopsSolidsAndOtherEntitiesAreRefused) {
    EXPECT_EQ(PK_LOOP_delete_from_sheet_body(loopOfType(face, LOOP_TYPE_OUTER)), FAULT_BAD_VALUE);
    int plateTop = entityWithBox(faces(plate), {-10, -5, 1, 10, 5, 1});
    EXPECT_EQ(PK_LOOP_delete_from_sheet_body(loopOfType(plateTop, LOOP_TYPE_HOLE)), FAULT_WRONG_CLASS);
    EXPECT_EQ(PK_LOOP_delete_from_sheet_body(face), FAULT_WRONG_CLASS);
    // Nothing changed on the way.
    EXPECT_NEAR(volume(sheet), 200.0 - 16.0, 1e-6);
    EXPECT_NEAR(volume(plate), 400.0 - 32.0, 1e-6);
}
