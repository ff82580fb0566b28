// Manifold split, the KI extreme point, and the hole's boolean options: lenient tool lists
// (15904) and the refusal of voids (15908).
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"

#include <algorithm>

using namespace edspstest;
using namespace edsps;

class EdspsManifoldTest : public RecordedSessionTest {
protected:
    void TearDown() override {
        PK_SESSION_set_general_topology(0);
        RecordedSessionTest::TearDown();
    }
};

TEST_F(EdspsManifoldTest, LumpsMeetingAtAnEdgeBecomeBodiesOfTheirOwn) {
    ASSERT_EQ(PK_SESSION_set_general_topology(1), 0);
    int a = makeBox(0.5, 0.5, 0.5, 1, 1, 1), b = makeBox(1.5, 1.5, 0.5, 1, 1, 1);
    int opts[1] = {BOOL_UNITE}, data[1] = {0}, n = 1, list = 0, count = 0, ifail = 0;
    BOPBYS(&a, &b, &n, opts, data, &list, &count, &ifail);
    ASSERT_EQ(ifail, 0);
    ASSERT_EQ(count, 1);
    const std::vector<int> before = faces(a);
    ASSERT_EQ(before.size(), 12u);

    int nBodies = 0;
    PK_ENTITY_t* bodies = nullptr;
    ASSERT_EQ(PK_BODY_make_manifold_bodies(a, &nBodies, &bodies), 0);
    ASSERT_EQ(nBodies, 2);
    EXPECT_EQ(bodies[0], a);
    EXPECT_NEAR(volume(bodies[0]), 1.0, 1e-9);
    EXPECT_NEAR(volume(bodies[1]), 1.0, 1e-9);
    EXPECT_EQ(checkFaults(bodies[0]), 0);
    EXPECT_EQ(checkFaults(bodies[1]), 0);
    // Every face lives on in one of the two, with its tag.
    std::vector<int> after = faces(bodies[0]), second = faces(bodies[1]);
    after.insert(after.end(), second.begin(), second.end());
    std::vector<int> sortedBefore = before;
    std::sort(after.begin(), after.end());
    std::sort(sortedBefore.begin(), sortedBefore.end());
    EXPECT_EQ(after, sortedBefore);
    PK_MEMORY_free(bodies);

    // One lump: the body itself, unchanged.
    int c = makeBox(0, 0, 0, 2, 2, 2);
    ASSERT_EQ(PK_BODY_make_manifold_bodies(c, &nBodies, &bodies), 0);
    ASSERT_EQ(nBodies, 1);
    EXPECT_EQ(bodies[0], c);
    PK_MEMORY_free(bodies);
    // Not a solid.
    int sheet = sheetFromBoxFace(c, 2, 1.0);
    EXPECT_EQ(PK_BODY_make_manifold_bodies(sheet, &nBodies, nullptr), FAULT_WRONG_CLASS);
}

TEST_F(EdspsManifoldTest, ExtremePointOfFacesAndEdges) {
    int box = makeBox(0, 0, 0, 2, 4, 6);
    int top = entityWithBox(faces(box), {-1, -2, 3, 1, 2, 3});
    ASSERT_NE(top, 0);
    double up[3] = {0, 0, 1}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, at[3] = {0, 0, 0};
    int on = 0, ifail = 0;
    ENEXEN(&top, up, x, y, at, &on, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_NEAR(at[0], 1, 1e-9);
    EXPECT_NEAR(at[1], 2, 1e-9);
    EXPECT_NEAR(at[2], 3, 1e-9);
    EXPECT_NE(on, 0);
    ENEXEN(&box, up, x, y, at, &on, &ifail);
    EXPECT_EQ(ifail, FAULT_WRONG_CLASS);
    double zero[3] = {0, 0, 0};
    ENEXEN(&top, zero, x, y, at, &on, &ifail);
    EXPECT_EQ(ifail, FAULT_BAD_VALUE);
}

TEST_F(EdspsManifoldTest, HoleOptionsReadToolListsLenientlyAndRefuseVoids) {
    int plate = makeBox(0, 0, 0, 10, 10, 2);
    int tool = makeCylinder(0, 0, -2, 1, 4);
    const std::vector<int> toolFaces = faces(tool);
    // The tool by itself and by two of its faces: one subtraction of it.
    int tools = tagList({tool, toolFaces[0], toolFaces[1]});
    int plain[1] = {BOOL_SUBTRACT}, data[3] = {0, 0, 0}, one = 1, list = 0, count = 0, ifail = 0;
    BOPBYS(&plate, &tools, &one, plain, data, &list, &count, &ifail);
    EXPECT_NE(ifail, 0);
    EXPECT_TRUE(alive(tool));
    int hole[3] = {BOOL_SUBTRACT, BOOL_TOOLS_AS_BODIES, BOOL_NO_VOIDS}, three = 3;
    BOPBYS(&plate, &tools, &three, hole, data, &list, &count, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(count, 1);
    EXPECT_NEAR(volume(plate), 200.0 - 3.14159265358979323846 * 2, 1e-6);
    EXPECT_FALSE(alive(tool));

    // A tool inside the plate would leave a void: refused, nothing changes.
    int inside = makeBox(3, 3, 0, 1, 1, 1);
    BOPBYS(&plate, &inside, &three, hole, data, &list, &count, &ifail);
    EXPECT_EQ(ifail, FAULT_NO_INTERACTION);
    EXPECT_TRUE(alive(inside));
    EXPECT_NEAR(volume(plate), 200.0 - 3.14159265358979323846 * 2, 1e-6);
    // Without the option the void is made.
    BOPBYS(&plate, &inside, &one, plain, data, &list, &count, &ifail);
    EXPECT_EQ(ifail, 0);
}

// Faces named without their body restrict a hole tool: the tool imprinted at a tunnel's ceiling
// and given by its faces above the ceiling removes only the part between the top and the
// ceiling, not the floor beneath.
TEST_F(EdspsManifoldTest, ToolFacesRestrictTheToolToThePartTheyBound) {
    const double pi = 3.14159265358979323846;
    int plate = makeBox(0, 0, 0, 10, 10, 10);  // z from -5 to 5
    int tunnel = makeBox(0, 0, 0, 20, 4, 2);   // through along x, z from -1 to 1
    int opts[3] = {BOOL_SUBTRACT, BOOL_TOOLS_AS_BODIES, BOOL_NO_VOIDS}, data[3] = {0, 0, 0}, one = 1, three = 3;
    int list = 0, count = 0, ifail = 0;
    BOPBYS(&plate, &tunnel, &one, opts, data, &list, &count, &ifail);
    ASSERT_EQ(ifail, 0);
    const double before = 1000.0 - 80.0;
    ASSERT_NEAR(volume(plate), before, 1e-6);

    int tool = makeCylinder(0, 0, -7, 1, 12);  // z from -7 to 5, through the tunnel
    int ceiling = entityWithBox(faces(plate), {-5, -2, 1, 5, 2, 1});
    ASSERT_NE(ceiling, 0);
    int imprint[4] = {0, 0, 0, 0}, made = 0, faceTarget = IMPRINT_OPT_FACE_TARGET;
    IMPRNT(&ceiling, &tool, &one, &faceTarget, &imprint[0], &imprint[1], &imprint[2], &imprint[3], &made, &ifail);
    ASSERT_EQ(ifail, 0);
    ASSERT_GT(made, 0);
    std::vector<int> upper;
    for (int f : faces(tool))
        if (box(f)[2] > 1.0 - 1e-6) upper.push_back(f);
    ASSERT_EQ(upper.size(), 2u);  // the top cap and the side above the ceiling
    int tools = tagList(upper);
    BOPBYS(&plate, &tools, &three, opts, data, &list, &count, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(count, 1);
    EXPECT_NEAR(volume(plate), before - pi * 4.0, 1e-6);
    EXPECT_FALSE(alive(tool));
    EXPECT_EQ(checkFaults(plate), 0);
    // The side above the ceiling is the hole's wall now, with its tag.
    EXPECT_TRUE(alive(upper[0]) || alive(upper[1]));

    // A box tool by two adjacent faces: their open loop lies in no plane and on no face of the
    // plate, so the whole box is cut, as without the restriction.
    int block = makeBox(3, 3, 4, 2, 2, 4);  // z from 2 to 6
    const std::vector<int> blockFaces = faces(block);
    int cap = entityWithBox(blockFaces, {2, 2, 6, 4, 4, 6});
    int side = entityWithBox(blockFaces, {4, 2, 2, 4, 4, 6});
    ASSERT_NE(cap, 0);
    ASSERT_NE(side, 0);
    int open = tagList({cap, side});
    BOPBYS(&plate, &open, &three, opts, data, &list, &count, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_NEAR(volume(plate), before - pi * 4.0 - 2.0 * 2.0 * 3.0, 1e-6);
    EXPECT_FALSE(alive(block));
}
