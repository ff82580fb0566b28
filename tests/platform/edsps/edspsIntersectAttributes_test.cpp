// Follow and plain attributes through an intersect of two overlapping coplanar sheets, as a
// plate's top and bottom outlines are intersected: the overlap keeps the target's face, takes
// the tool's follow attributes, and every edge piece carries its source edge's attributes.
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"

#include <cmath>

using namespace edspstest;
using namespace edsps;

namespace {

// The edge of the list whose box is [x0, x1] x [y0, y1] at z = 1; 0 when none.
int edgeFrom(const std::vector<int>& list, double x0, double y0, double x1, double y1) {
    return entityWithBox(list, {x0, y0, 1, x1, y1, 1});
}

std::vector<int> valuesOn(int owner, int def) {
    std::vector<int> values;
    for (int a : attribs(owner, def))
        for (int v : intsOf(a)) values.push_back(v);
    return values;
}

}  // namespace

class IntersectAttributesTest : public RecordedSessionTest {
protected:
    void SetUp() override {
        RecordedSessionTest::SetUp();
        follow_ = defineAttdef("COMMON_FOLLOW", ATTDEF_CLASS_FOLLOW, {CLASS_FACE, CLASS_EDGE}, {FIELD_TYPE_INT});
        plain_ = defineAttdef("COMMON_PLAIN", ATTDEF_CLASS_PLAIN, {CLASS_FACE, CLASS_EDGE}, {FIELD_TYPE_INT});
    }
    int follow_ = 0, plain_ = 0;
};

// Target [0, 10] x [0, 10], tool [4, 14] x [-2, 8], both at z = 1; the overlap [4, 10] x [0, 8]
// is bounded by pieces of the target's edges x = 10 and y = 0 and of the tool's x = 4 and y = 8.
// The tool's face faces the target's way or the other way (a plate's bottom outline); in the
// second case its follow value is the target face's own, which is not doubled.
TEST_F(IntersectAttributesTest, OverlapOfTwoSheetsCarriesAttributesByClass) {
    for (double toolSide : {1.0, -1.0}) {
        SCOPED_TRACE(toolSide > 0 ? "tool facing the same way" : "tool facing the other way");
        const int target = sheetFromBoxFace(makeBox(5, 5, 0, 10, 10, 2), 2, 1.0);
        const int tool = sheetFromBoxFace(makeBox(9, 3, 1 + toolSide, 10, 10, 2), 2, 1.0);
        const int targetFace = faces(target)[0], toolFace = faces(tool)[0];
        addIntAttrib(targetFace, follow_, {1});
        addIntAttrib(targetFace, plain_, {2});
        const int toolFollow = toolSide > 0 ? 3 : 1;
        addIntAttrib(toolFace, follow_, {toolFollow});
        addIntAttrib(toolFace, plain_, {4});
        const std::vector<int> targetEdges = edges(target), toolEdges = edges(tool);
        const int right = edgeFrom(targetEdges, 10, 0, 10, 10), low = edgeFrom(targetEdges, 0, 0, 10, 0);
        const int left = edgeFrom(toolEdges, 4, -2, 4, 8), high = edgeFrom(toolEdges, 4, 8, 14, 8);
        const int outside = edgeFrom(toolEdges, 14, -2, 14, 8);
        for (int e : {right, low, left, high, outside}) ASSERT_NE(e, 0);
        int value = 10;
        for (int e : {right, low, left, high}) {
            addIntAttrib(e, follow_, {value});
            addIntAttrib(e, plain_, {value + 1});
            value += 10;
        }

        PK_BODY_boolean_o_t options{};
        options.o_t_version = 3;
        options.function = BOOL_INTERSECT;
        options.fence = BOOL_FENCE_NONE;
        PK_ENTITY_t toolTag = tool;
        int n = 0;
        PK_ENTITY_t* bodies = nullptr;
        ASSERT_EQ(PK_BODY_boolean(target, 1, &toolTag, &options, &n, &bodies), 0);
        ASSERT_EQ(n, 1);
        EXPECT_EQ(bodies[0], target);
        PK_MEMORY_free(bodies);
        EXPECT_FALSE(alive(tool));
        EXPECT_FALSE(alive(outside));

        // The tool's face merged into the target's: its follow attribute moved, its plain one died.
        ASSERT_EQ(faces(target), std::vector<int>{targetFace});
        EXPECT_EQ(entityWithBox({targetFace}, {4, 0, 1, 10, 8, 1}), targetFace);
        EXPECT_EQ(valuesOn(targetFace, follow_), toolSide > 0 ? (std::vector<int>{1, 3}) : std::vector<int>{1});
        EXPECT_EQ(valuesOn(targetFace, plain_), std::vector<int>{2});

        // Each edge is the one piece of its source edge left: tag and both attributes kept.
        const std::vector<int> result = edges(target);
        ASSERT_EQ(result.size(), 4u);
        struct Piece {
            int source;
            double x0, y0, x1, y1;
            int follow;
        } pieces[] = {{right, 10, 0, 10, 8, 10}, {low, 4, 0, 10, 0, 20}, {left, 4, 0, 4, 8, 30},
                      {high, 4, 8, 10, 8, 40}};
        for (const Piece& p : pieces) {
            const int e = edgeFrom(result, p.x0, p.y0, p.x1, p.y1);
            EXPECT_EQ(e, p.source) << "piece of the edge with follow value " << p.follow;
            EXPECT_EQ(valuesOn(e, follow_), std::vector<int>{p.follow});
            EXPECT_EQ(valuesOn(e, plain_), std::vector<int>{p.follow + 1});
        }
    }
}
