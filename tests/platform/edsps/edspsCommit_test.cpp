// Tags and attributes through real Open CASCADE histories: booleans, an imprint split, a
// sweep, copies and transforms; failed operations change nothing.
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"

#include <algorithm>
#include <cmath>

using namespace edspstest;
using namespace edsps;

namespace {

// Runs one BOPBYS subtract with no merge option and returns its fault code. The target and tool
// are passed by value, so the caller's variables stay as they are. resultList goes straight
// through as input and output: 0 lets the kernel make the list, while a tag already in it is taken
// as the list to fill.
int subtract(int target, int tool, int* nresults, int* resultList) {
    int opts[1] = {BOOL_SUBTRACT}, data[1] = {0}, n = 1, ifail = 0;
    BOPBYS(&target, &tool, &n, opts, data, resultList, nresults, &ifail);
    return ifail;
}

}  // namespace

// Fixture for tests that follow tags and attributes through modelling operations. The two
// definitions take the same owners and the same single int field, so a difference in how their
// attributes travel can come only from the definition's class.
class CommitTest : public RecordedSessionTest {
protected:
    void SetUp() override {
        RecordedSessionTest::SetUp();
        follow_ = defineAttdef("TEST_FOLLOW", ATTDEF_CLASS_FOLLOW, {CLASS_FACE, CLASS_EDGE}, {FIELD_TYPE_INT});
        plain_ = defineAttdef("TEST_PLAIN", ATTDEF_CLASS_PLAIN, {CLASS_FACE, CLASS_EDGE}, {FIELD_TYPE_INT});
    }
    int follow_ = 0, plain_ = 0;
};

// Pins the counts the later tests build on: a block has 6 faces, 12 edges and 8 vertices, a
// cylinder 3 faces, 2 edges and no vertices.
TEST_F(CommitTest, BlockAndCylinderShowTheKernelTopology) {
    int block = makeBox(0, 0, 0, 2, 3, 4);
    EXPECT_EQ(faces(block).size(), 6u);
    EXPECT_EQ(edges(block).size(), 12u);
    EXPECT_EQ(vertices(block).size(), 8u);
    int cyl = makeCylinder(0, 0, 0, 1, 2);
    EXPECT_EQ(faces(cyl).size(), 3u);
    EXPECT_EQ(edges(cyl).size(), 2u) << "the seam is hidden";
    EXPECT_EQ(vertices(cyl).size(), 0u) << "two ring edges";
    // Starts at -1 so that the zeros expected below prove the call wrote both ends; a ring edge
    // reports 0 for a vertex it does not have.
    int v[2] = {-1, -1};
    EXPECT_EQ(PK_EDGE_ask_vertices(edges(cyl)[0], v), 0);
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[1], 0);
    int n = 0, *items = nullptr;
    ASSERT_EQ(PK_FACE_ask_edges(faces(cyl)[0], &n, &items), 0);
    EXPECT_EQ(n, 2) << "the side face shows its two circles only";
    PK_MEMORY_free(items);
    int first = 0, next = 0, walked = 0;
    ASSERT_EQ(PK_BODY_ask_first_face(block, &first), 0);
    // The walk ends when the next face is 0. The assertion leaves the test on a fault, so a stale
    // next cannot keep the loop going.
    for (int f = first; f != 0; f = next, ++walked) ASSERT_EQ(PK_FACE_ask_next_in_body(f, &next), 0);
    EXPECT_EQ(walked, 6);
}

// The block spans z -1..1 and the cylinder z -2..2, so the cut goes right through. Only the
// cylinder's side face can bound the result, which gives 6 + 1 = 7 faces.
TEST_F(CommitTest, SubtractKeepsTagsMovesToolFacesAndKillsTheTool) {
    int block = makeBox(0, 0, 0, 4, 4, 2);
    int cyl = makeCylinder(0, 0, -2, 1, 4);
    std::vector<int> before = faces(block);
    int top = entityWithBox(faces(block), {-2, -2, 1, 2, 2, 1});
    ASSERT_NE(top, 0);
    int topId = 0;
    PK_ENTITY_ask_identifier(top, &topId);
    int fa = addIntAttrib(top, follow_, {42});
    int side = faces(cyl)[0];  // the cylinder's side face
    addIntAttrib(side, follow_, {7});
    // The cap tags are read now because the subtract kills the cylinder, and its faces can then no
    // longer be asked for through it.
    int cylCaps[2] = {faces(cyl)[1], faces(cyl)[2]};
    int nres = 0, results = 0;
    ASSERT_EQ(subtract(block, cyl, &nres, &results), 0);
    EXPECT_EQ(nres, 1);
    EXPECT_EQ(listItems(results), std::vector<int>{block});
    EXPECT_FALSE(alive(cyl));
    std::vector<int> after = faces(block);
    ASSERT_EQ(after.size(), 7u);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin())) << "the block's faces keep tags and order";
    EXPECT_EQ(after[6], side) << "the tool's surviving face moves into the target";
    for (int cap : cylCaps) EXPECT_FALSE(alive(cap));
    int id = 0;
    PK_ENTITY_ask_identifier(top, &id);
    EXPECT_EQ(id, topId);
    // Compares the attribute's own tag, so a fresh attribute holding the same 42 would fail. For
    // the side face below only the value 7 is compared.
    EXPECT_EQ(attribs(top, follow_), std::vector<int>{fa});
    EXPECT_EQ(intsOf(attribs(side, follow_).at(0)), std::vector<int>{7});
    // The hole adds one circle at each end, 12 + 2 = 14 edges. Circles carry no vertices, so the
    // block's 8 remain the whole count.
    EXPECT_EQ(edges(block).size(), 14u);
    EXPECT_EQ(vertices(block).size(), 8u);
}

// The boxes span x -0.5..0.5 and 4.5..5.5. The intersect runs first because its failure must leave
// both bodies usable for the unite that follows on the same tags.
TEST_F(CommitTest, UniteOfDisjointBodiesGivesTwoResultsAndIntersectGives547) {
    int a = makeBox(0, 0, 0, 1, 1, 1);
    int b = makeBox(5, 0, 0, 1, 1, 1);
    std::vector<int> fa = faces(a), fb = faces(b);
    int opts[1] = {BOOL_INTERSECT}, data[1] = {0}, one = 1, results = 0, n = 0, ifail = 0;
    BOPBYS(&a, &b, &one, opts, data, &results, &n, &ifail);
    EXPECT_EQ(ifail, FAULT_NO_INTERACTION);
    EXPECT_TRUE(alive(b)) << "a failed boolean consumes nothing";
    EXPECT_EQ(faces(a), fa);
    EXPECT_EQ(faces(b), fb);
    opts[0] = BOOL_UNITE;
    BOPBYS(&a, &b, &one, opts, data, &results, &n, &ifail);
    ASSERT_EQ(ifail, 0);
    ASSERT_EQ(n, 2);
    std::vector<int> out = listItems(results);
    EXPECT_EQ(out[0], a);
    EXPECT_FALSE(alive(b));
    EXPECT_EQ(faces(a), fa);
    // The tool's body tag is dead by now, yet its faces live on in the same order under the body
    // of the second result.
    EXPECT_EQ(faces(out[1]), fb) << "the tool's lump becomes a new body with its faces' tags";
}

// Three calls fail for different reasons, then the same subtract succeeds on the same bodies,
// which shows that the failures left them usable.
TEST_F(CommitTest, FailedOperationsChangeNothing) {
    int block = makeBox(0, 0, 0, 4, 4, 2);
    int cyl = makeCylinder(0, 0, -2, 1, 4);
    std::vector<int> f = faces(block), e = edges(block);
    std::vector<double> bx = box(block);
    int count = edsps_live_entity_count(), nres = 0, results = 0;
    // The armed fault serves one call only: the next BOPBYS returns it, the one after fails for
    // its own reason, and the last one in the test succeeds.
    edsps_seam_arm("BOPBYS", FAULT_BOOLEAN_FAILED);
    EXPECT_EQ(subtract(block, cyl, &nres, &results), FAULT_BOOLEAN_FAILED);
    EXPECT_EQ(subtract(block, block, &nres, &results), FAULT_BAD_VALUE);
    int list = intList({1});
    EXPECT_EQ(subtract(block, cyl, &nres, &list), FAULT_WRONG_CLASS) << "an int list for the results";
    // Parameter 7 on with a result that passes the check still works; the checks run first.
    int p = 7, on = 1, ifail = 0;
    double r = 0;
    SEINTP(&p, &on, &r, &ifail);
    EXPECT_EQ(faces(block), f);
    EXPECT_EQ(edges(block), e);
    EXPECT_EQ(box(block), bx);
    EXPECT_TRUE(alive(cyl));
    // The one extra entity is the int list made above for the wrong-class call, so the failed
    // booleans left no entity behind.
    EXPECT_EQ(edsps_live_entity_count(), count + 1);
    EXPECT_EQ(results, 0) << "no result list was made";
    EXPECT_EQ(subtract(block, cyl, &nres, &results), 0);
    EXPECT_EQ(faces(block).size(), 7u);
}

// The plane z = 0.5 cuts the four side faces and the four vertical edges. That gives 6 + 4 = 10
// faces, 12 + 4 split + 4 new = 20 edges and 8 + 4 = 12 vertices.
TEST_F(CommitTest, ImprintSplitKeepsTagsOnTheLargerPieceAndCopiesFollowAttributes) {
    int block = makeBox(0, 0, 0, 2, 2, 2);  // z from -1 to 1
    // The face is found by its box, lowest corner first and then highest; equal x values of 1 pick
    // the flat side at x = 1.
    int side = entityWithBox(faces(block), {1, -1, -1, 1, 1, 1});
    ASSERT_NE(side, 0);
    addIntAttrib(side, follow_, {5});
    addIntAttrib(side, plain_, {6});
    double p[3] = {0, 0, 0.5}, nz[3] = {0, 0, 1};
    int plane = 0, ifail = 0, n = 0, *newEdges = nullptr;
    CRPLSU(p, nz, &plane, &ifail);
    std::vector<int> oldEdges = edges(block);
    ASSERT_EQ(PK_BODY_imprint_plane(block, plane, 0.0, &n, &newEdges), 0);
    EXPECT_EQ(n, 4);
    PK_MEMORY_free(newEdges);
    EXPECT_EQ(faces(block).size(), 10u);
    EXPECT_EQ(edges(block).size(), 20u);
    EXPECT_EQ(vertices(block).size(), 12u);
    ASSERT_TRUE(alive(side));
    // The lower piece is 2 by 1.5, area 3, against 2 by 0.5, area 1, for the upper one, so the tag
    // stays below the cut.
    EXPECT_EQ(box(side), (std::vector<double>{1, -1, -1, 1, 1, 0.5})) << "the larger piece keeps the tag";
    int upper = entityWithBox(faces(block), {1, -1, 0.5, 1, 1, 1});
    ASSERT_NE(upper, 0);
    EXPECT_EQ(intsOf(attribs(upper, follow_).at(0)), std::vector<int>{5}) << "follow class reaches every piece";
    EXPECT_TRUE(attribs(upper, plain_).empty()) << "plain class stays on the tagged piece";
    EXPECT_EQ(attribs(side, plain_).size(), 1u);
    for (int e : oldEdges) EXPECT_TRUE(alive(e)) << "split edges keep their tag on one piece";
    // Depends on newEdges having been freed above; a returned array still held would be listed
    // here.
    EXPECT_TRUE(recorder().liveBlocks.empty());
}

// The sheet is made from the top face at z = 1 and swept by 3, so the profile face ends at z = 4
// and a different face closes the solid at z = 1.
TEST_F(CommitTest, SweepMovesTheProfileFaceToTheFarEnd) {
    int block = makeBox(0, 0, 0, 2, 2, 2);
    int top = entityWithBox(faces(block), {-1, -1, 1, 1, 1, 1});
    addIntAttrib(top, follow_, {9});
    int one = 1, sheet = 0, ifail = 0;
    CRSHFA(&one, &top, &sheet, &ifail);
    ASSERT_EQ(ifail, 0);
    int type = 0;
    ENBYTY(&sheet, &type, &ifail);
    EXPECT_EQ(type, BODY_TYPE_SHEET);
    int profile = faces(sheet).at(0);
    EXPECT_EQ(intsOf(attribs(profile, follow_).at(0)), std::vector<int>{9}) << "copies carry attributes";
    std::vector<int> profileEdges = edges(sheet);
    double v[3] = {0, 0, 3};
    int lateral = 0, source = 0, count = 0, state = 0;
    SWEENT(&sheet, v, &lateral, &source, &count, &state, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(state, SWEEP_OK);
    // One lateral face for each of the square's four edges; with the two ends that makes the 6
    // faces checked below.
    EXPECT_EQ(count, 4);
    ENBYTY(&sheet, &type, &ifail);
    EXPECT_EQ(type, BODY_TYPE_SOLID);
    EXPECT_EQ(faces(sheet).size(), 6u);
    EXPECT_EQ(faces(sheet)[0], profile);
    EXPECT_EQ(box(profile), (std::vector<double>{-1, -1, 4, 1, 1, 4}));
    EXPECT_EQ(attribs(profile, follow_).size(), 1u);
    EXPECT_EQ(listItems(source), profileEdges) << "sources in the profile's edge order";
    for (int e : profileEdges) EXPECT_DOUBLE_EQ(box(e)[2], 4.0) << "profile edges went with the face";
    for (int f : listItems(lateral)) EXPECT_TRUE(attribs(f, follow_).empty()) << "generated faces get nothing";
    double zero[3] = {0, 0, 0};
    // The body is solid after the first sweep. The vector is zero as well, but the fault returned
    // is the one for the body's class.
    SWEENT(&sheet, zero, &lateral, &source, &count, &state, &ifail);
    EXPECT_EQ(ifail, FAULT_WRONG_CLASS) << "a solid is not swept";
}

// First compares the copy with its source face by face, then moves the copy alone, so the block
// can serve at the end to show that the two share no geometry that moves.
TEST_F(CommitTest, CopyKeepsOrderIdentifiersAndAttributesTransformKeepsTags) {
    int block = makeBox(0, 0, 0, 2, 2, 2);
    std::vector<int> f = faces(block);
    addIntAttrib(f[2], plain_, {3});
    int copy = 0, ifail = 0;
    COPYEN(&block, &copy, &ifail);
    ASSERT_EQ(ifail, 0);
    std::vector<int> g = faces(copy);
    ASSERT_EQ(g.size(), f.size());
    // Faces are paired by index, so this holds only if the copy lists them in the source's order;
    // equal identifiers and equal boxes confirm each pair.
    for (size_t i = 0; i < f.size(); ++i) {
        int a = 0, b = 0;
        PK_ENTITY_ask_identifier(f[i], &a);
        PK_ENTITY_ask_identifier(g[i], &b);
        EXPECT_EQ(a, b);
        EXPECT_EQ(box(f[i]), box(g[i]));
    }
    EXPECT_EQ(intsOf(attribs(g[2], plain_).at(0)), std::vector<int>{3});
    int surfDef = defineAttdef("TEST_SURF", ATTDEF_CLASS_PLAIN, {CLASS_SURFACE}, {FIELD_TYPE_INT});
    int surf = 0;
    ASSERT_EQ(PK_FACE_ask_surf(g[0], &surf), 0);
    addIntAttrib(surf, surfDef, {1});
    double before[3], after[3];
    ASSERT_EQ(PK_SURF_eval(surf, 0, 0, 0, 0, before), 0);
    // The matrix is written row by row with the translation in the fourth column, here 10 along x.
    // The copy's x range of -1..1 therefore becomes 9..11.
    double m[16] = {1, 0, 0, 10, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    int tf = 0;
    CRETFM(m, &tf, &ifail);
    ASSERT_EQ(ifail, 0);
    APPTRA(&copy, &tf, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(faces(copy), g);
    EXPECT_EQ(box(copy), (std::vector<double>{9, -1, -1, 11, 1, 1}));
    EXPECT_EQ(attribs(g[2], plain_).size(), 1u) << "transform keeps plain attributes";
    int surfAfter = 0;
    ASSERT_EQ(PK_FACE_ask_surf(g[0], &surfAfter), 0);
    EXPECT_EQ(surfAfter, surf) << "the face's surface keeps its tag";
    EXPECT_EQ(attribs(surf, surfDef).size(), 1u);
    // Evaluated with the same arguments as before the move, so the difference in x is the
    // translation itself and not another point of the surface.
    ASSERT_EQ(PK_SURF_eval(surf, 0, 0, 0, 0, after), 0);
    EXPECT_NEAR(after[0] - before[0], 10.0, 1e-12) << "and is the moved surface";
    EXPECT_EQ(box(block), (std::vector<double>{-1, -1, -1, 1, 1, 1})) << "the source is untouched";
}

TEST_F(CommitTest, CheckReportsNothingOnAValidBlock) {
    int block = makeBox(0, 0, 0, 1, 1, 1);
    // nf starts at -1 so that a 0 afterwards shows the check wrote it. The three output tags start
    // at 0, which asks the kernel to make the lists, even when there is nothing to report.
    int three = 3, nopts = 0, tokens = 0, ents = 0, extra = 0, nf = -1, ifail = 0;
    CHCKEN(&block, &three, &nopts, nullptr, &tokens, &ents, &extra, &nf, &ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(nf, 0);
    EXPECT_NE(tokens, 0) << "output lists are made when none is given";
    EXPECT_TRUE(alive(ents));
}
