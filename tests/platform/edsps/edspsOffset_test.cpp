// Offsets, thickening, hollowing and tapers on real blocks and sheets: volumes against their
// formulas, tags that survive, the result tokens of the cases that cannot be made.
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"

#include <algorithm>
#include <cmath>

using namespace edspstest;
using namespace edsps;

namespace {

// Offsets the whole body by d, with no lists of single faces, and keeps two answers apart: the
// returned ifail reports a fault of the call, while result receives the token that says whether
// the offset could be made. Callers check both, since an impossible offset still returns 0.
int offset(int body, double d, int* result) {
    int zero = 0, extra = -1, ifail = 0;
    // One percent of the distance, so d = 2 gives 0.02; the floor keeps the tolerance positive
    // when d is near zero.
    double tol = std::max(std::abs(d) * 0.01, 1e-6);
    OFFABY(&body, &d, &zero, &zero, &zero, &zero, &tol, &zero, &extra, result, &ifail);
    return ifail;
}

// ifail starts at -1, so a value the kernel has not written cannot pass for success.
struct Hollow {
    int ifail = -1, result = 0;
    std::vector<int> offsetWalls, kept, rims;
};

// Removes the listed faces and makes walls of thickness t from the rest, inside the body for a
// positive t and outside for a negative one. The kernel's lists are copied into vectors, so the
// caller has no list tags to free.
Hollow hollow(int body, double t, std::vector<int> remove) {
    Hollow h;
    int removeList = tagList(remove), zero = 0, flag = 0, one = 1, a = 0, b = 0, c = 0;
    double tol = 1e-3;
    HOLLBY(&body, &t, &flag, &removeList, &zero, &zero, &tol, &one, &a, &b, &c, &h.result, &h.ifail);
    if (h.ifail == 0) {
        h.offsetWalls = listItems(a);
        h.kept = listItems(b);
        h.rims = listItems(c);
    }
    // Deletion reports into flag, which HOLLBY has finished with, so h.ifail still holds the
    // outcome of the hollow itself. A tag of 0 means there is no list to delete.
    for (int l : {removeList, a, b, c})
        if (l != 0) DELENT(&l, &flag);
    return h;
}

// Faces of the block whose normal is horizontal (its four sides), in kernel order.
std::vector<int> sideFaces(int body) {
    std::vector<int> out;
    for (int f : faces(body)) {
        // A box holds the three minima, then the three maxima, so b[5] - b[2] is the height. The
        // caps of an axis-aligned block have none and drop out.
        std::vector<double> b = box(f);
        if (b[5] - b[2] > 1e-6) out.push_back(f);
    }
    return out;
}

}  // namespace

using OffsetTest = RecordedSessionTest;

TEST_F(OffsetTest, OffsetMovesEveryFaceAndKeepsTheirTags) {
    int block = makeBox(0, 0, 0, 40, 30, 20);
    std::vector<int> before = faces(block);
    int result = 0;
    ASSERT_EQ(offset(block, 2.0, &result), 0);
    EXPECT_EQ(result, OFFSET_OK);
    EXPECT_NEAR(volume(block), 44.0 * 34.0 * 24.0, 1e-6);
    EXPECT_EQ(faces(block), before) << "every face keeps its tag on its offset";
    // Starts from the enlarged block, and opposite faces both move: 44 - 2 * 4 = 36, and likewise
    // 26 and 16.
    ASSERT_EQ(offset(block, -4.0, &result), 0);
    EXPECT_EQ(result, OFFSET_OK);
    EXPECT_NEAR(volume(block), 36.0 * 26.0 * 16.0, 1e-6);
    // Only the listed face moves, by its own value.
    int top = 0;
    // The block is now 16 high about z = 0, so its top lies at 8; the sides have their minimum at
    // -8 and do not match.
    for (int f : faces(block))
        if (std::fabs(box(f)[2] - 8.0) < 1e-6) top = f;
    ASSERT_NE(top, 0);
    // own and values run in parallel, one distance for one face. The general distance d is 0,
    // which leaves the other faces in place, so only the height changes, from 16 to 19.
    int own = tagList({top}), values = 0, type = LIST_TYPE_REAL, ifail = 0, zero = 0, extra = 0, pos = 0, n = 1;
    CRLIST(&type, &values, &ifail);
    double three = 3.0, d = 0.0, tol = 1e-3;
    PTRLLI(&values, &pos, &n, &three, &ifail);
    OFFABY(&block, &d, &zero, &zero, &own, &values, &tol, &zero, &extra, &result, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(result, OFFSET_OK);
    EXPECT_NEAR(volume(block), 36.0 * 26.0 * 19.0, 1e-6);
    // An inward offset through the whole block cannot be made; nothing changes.
    const double v = volume(block);
    // 36 - 2 * 30 is negative, so no block would be left. The call still returns no fault; the
    // token alone tells.
    ASSERT_EQ(offset(block, -30.0, &result), 0);
    EXPECT_NE(result, OFFSET_OK);
    EXPECT_DOUBLE_EQ(volume(block), v);
}

TEST_F(OffsetTest, ThickenMakesASolidWithParallelEdgeAndWallLists) {
    // The sheet lies at z = 10; front grows towards +z and back towards -z. Thus front 2 and back
    // 1 give a solid from 9 to 12.
    struct Case {
        double front, back, zlow, zhigh;
    } cases[] = {{3.0, 0.0, 10.0, 13.0}, {0.0, 2.0, 8.0, 10.0}, {2.0, 1.0, 9.0, 12.0}};
    for (const Case& c : cases) {
        int block = makeBox(0, 0, 0, 40, 30, 20);
        int sheet = sheetFromBoxFace(block, 2, 10.0);
        int face = faces(sheet)[0];
        // Taken before thickening, because afterwards the same tag names a solid with more edges
        // than the sheet's four.
        std::vector<int> sheetEdges = edges(sheet);
        int option = 0, passes = 10, edgeList = 0, wallList = 0, extra = 0, result = 0, ifail = 0;
        double tol = 1e-6;
        THIKEN(&sheet, &c.front, &c.back, &option, &tol, &passes, &edgeList, &wallList, &extra, &result, &ifail);
        ASSERT_EQ(ifail, 0);
        ASSERT_EQ(result, OFFSET_OK);
        int type = 0;
        ENBYTY(&sheet, &type, &ifail);
        EXPECT_EQ(type, BODY_TYPE_SOLID) << "the sheet's tag names the solid";
        EXPECT_NEAR(volume(sheet), 40.0 * 30.0 * (c.front + c.back), 1e-6);
        std::vector<double> b = box(sheet);
        EXPECT_NEAR(b[2], c.zlow, 1e-6);
        EXPECT_NEAR(b[5], c.zhigh, 1e-6);
        EXPECT_TRUE(alive(face));
        std::vector<int> es = listItems(edgeList), walls = listItems(wallList);
        ASSERT_EQ(es.size(), 4u);
        ASSERT_EQ(walls.size(), 4u);
        std::vector<int> farFaces = listItems(extra);
        EXPECT_EQ(farFaces.size(), 1u);
        // Entry i of the wall list belongs to entry i of the edge list, so the pairing is tested
        // as well as the counts.
        for (size_t i = 0; i < es.size(); ++i) {
            EXPECT_EQ(std::count(sheetEdges.begin(), sheetEdges.end(), es[i]), 1);
            ASSERT_NE(walls[i], 0);
            // The wall made from an edge spans the thickness along that edge.
            std::vector<double> eb = box(es[i]), wb = box(walls[i]);
            EXPECT_NEAR(wb[5] - wb[2], c.front + c.back, 1e-6);
            for (int k = 0; k < 2; ++k) {
                EXPECT_NEAR(wb[size_t(k)], eb[size_t(k)], 1e-6);
                EXPECT_NEAR(wb[size_t(k) + 3], eb[size_t(k) + 3], 1e-6);
            }
        }
        for (int l : {edgeList, wallList, extra}) DELENT(&l, &ifail);
    }
    // Zero thickness and a solid are refused.
    int block = makeBox(0, 0, 0, 10, 10, 10);
    int sheet = sheetFromBoxFace(block, 2, 5.0);
    double zero = 0.0, tol = 1e-6;
    int option = 0, passes = 10, l1 = 0, l2 = 0, l3 = 0, result = 0, ifail = 0;
    THIKEN(&sheet, &zero, &zero, &option, &tol, &passes, &l1, &l2, &l3, &result, &ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(result, OFFSET_FACE_VANISHES);
    double one = 1.0;
    THIKEN(&block, &one, &zero, &option, &tol, &passes, &l1, &l2, &l3, &result, &ifail);
    EXPECT_EQ(ifail, FAULT_WRONG_CLASS);
}

TEST_F(OffsetTest, HollowLeavesWallsOfTheThickness) {
    int block = makeBox(0, 0, 0, 40, 30, 20);
    int top = 0;
    for (int f : faces(block))
        if (std::fabs(box(f)[2] - 10.0) < 1e-6) top = f;
    std::vector<int> before = faces(block);
    Hollow in = hollow(block, 2.0, {top});
    ASSERT_EQ(in.ifail, 0);
    ASSERT_EQ(in.result, OFFSET_OK);
    // The cavity loses 2 on both sides in x and y but only at the floor in z, as the top is open:
    // 36 x 26 x 18.
    EXPECT_NEAR(volume(block), 40.0 * 30.0 * 20.0 - 36.0 * 26.0 * 18.0, 1e-4);
    EXPECT_FALSE(alive(top));
    EXPECT_EQ(in.kept.size(), 5u) << "the outer faces stay with their tags";
    for (int f : in.kept) EXPECT_EQ(std::count(before.begin(), before.end(), f), 1);
    EXPECT_EQ(in.offsetWalls.size(), 5u);
    EXPECT_EQ(in.offsetWalls.size() + in.rims.size() + in.kept.size(), faces(block).size());

    int other = makeBox(0, 0, 0, 40, 30, 20);
    int otherTop = 0;
    for (int f : faces(other))
        if (std::fabs(box(f)[2] - 10.0) < 1e-6) otherTop = f;
    Hollow out = hollow(other, -2.0, {otherTop});
    ASSERT_EQ(out.ifail, 0);
    ASSERT_EQ(out.result, OFFSET_OK);
    EXPECT_NEAR(volume(other), 44.0 * 34.0 * 22.0 - 40.0 * 30.0 * 20.0, 1e-4);

    int plain = makeBox(0, 0, 0, 40, 30, 20);
    int plainTop = faces(plain)[0];
    // For the walls that meet, two walls of 15 use up the whole width of 30 and more than the
    // height of 20, so no cavity remains whichever face is removed.
    struct Case {
        const char* what;
        double t;
        std::vector<int> remove;
        int result;
    } cases[] = {
        {"zero thickness", 0.0, {plainTop}, OFFSET_ZERO_THICKNESS},
        {"a face of another body", 2.0, {faces(other)[0]}, OFFSET_BAD_FACE},
        {"every face", 2.0, faces(plain), OFFSET_NOTHING_LEFT},
        {"walls that meet", 15.0, {plainTop}, OFFSET_FACE_VANISHES},
    };
    // The cases share one body, so a refused hollow must leave it whole for the next one.
    const double v = volume(plain);
    for (const Case& c : cases) {
        Hollow h = hollow(plain, c.t, c.remove);
        EXPECT_EQ(h.ifail, 0) << c.what;
        EXPECT_EQ(h.result, c.result) << c.what;
    }
    EXPECT_DOUBLE_EQ(volume(plain), v);
}

TEST_F(OffsetTest, TaperTurnsTheSideFacesAboutTheNeutralPlane) {
    // Block 40 x 30 x 20 (z from -10 to 10), sides tapered about z = 10 with pull +z: the
    // section grows by 2 s tan(a) per side at depth s below the neutral plane.
    const double a = 0.1, h = 20.0, x = 40.0, y = 30.0, t = std::tan(a);
    // Integral over s from 0 to h of (x + 2 s t)(y + 2 s t). With these numbers it comes to about
    // 26917, against 24000 for the plain block.
    const double expected = h * (x * y + (x + y) * h * t + 4.0 / 3.0 * h * h * t * t);
    int block = makeBox(0, 0, 0, x, y, h);
    std::vector<int> sides = sideFaces(block), before = faces(block);
    ASSERT_EQ(sides.size(), 4u);
    int list = tagList(sides), newFaces = 0, check = 1, state = 0, ifail = 0;
    double point[3] = {0, 0, 10}, dir[3] = {0, 0, 1};
    TAPFAS(&list, point, dir, &a, &newFaces, &check, &state, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(state, TAPER_OK);
    EXPECT_NEAR(volume(block), expected, 1e-6 * expected);
    EXPECT_EQ(faces(block), before) << "tapered faces keep their tags";
    EXPECT_EQ(listItems(newFaces), sides);

    // The same taper about each face's top edge.
    int other = makeBox(0, 0, 0, x, y, h);
    // hinges is filled in the order of otherSides, because the call below pairs the two arrays by
    // index.
    std::vector<int> otherSides = sideFaces(other), hinges;
    for (int f : otherSides) {
        int n = 0, *fe = nullptr;
        ASSERT_EQ(PK_FACE_ask_edges(f, &n, &fe), 0);
        for (int i = 0; i < n; ++i) {
            std::vector<double> eb = box(fe[i]);
            // Both z limits at 10 pick the one top edge of the face; a vertical edge starts at -10
            // and a bottom one stays there.
            if (std::fabs(eb[2] - 10.0) < 1e-9 && std::fabs(eb[5] - 10.0) < 1e-9) hinges.push_back(fe[i]);
        }
        PK_MEMORY_free(fe);
    }
    ASSERT_EQ(hinges.size(), 4u);
    ASSERT_EQ(PK_FACE_install_surfs_isocline(4, otherSides.data(), hinges.data(), dir, a, 1e-6, 1), 0);
    EXPECT_NEAR(volume(other), expected, 1e-6 * expected);
    // A hinge that is not an edge of its face, and a right angle, are refused.
    std::vector<int> swapped = {hinges[1], hinges[0], hinges[2], hinges[3]};
    // Hinges 0 and 1 are real top edges, but each now stands against the other's face.
    EXPECT_EQ(PK_FACE_install_surfs_isocline(4, otherSides.data(), swapped.data(), dir, a, 1e-6, 1), FAULT_BAD_VALUE);
    EXPECT_EQ(PK_FACE_install_surfs_isocline(4, otherSides.data(), hinges.data(), dir, M_PI / 2, 1e-6, 1),
              FAULT_BAD_VALUE);
    // A negative angle narrows the block below the neutral plane.
    int third = makeBox(0, 0, 0, x, y, h);
    int thirdList = tagList(sideFaces(third)), thirdNew = 0;
    double negative = -a;
    TAPFAS(&thirdList, point, dir, &negative, &thirdNew, &check, &state, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(state, TAPER_OK);
    // The same integral with t negated: only the linear term changes sign, giving about 21298.
    const double narrowed = h * (x * y - (x + y) * h * t + 4.0 / 3.0 * h * h * t * t);
    EXPECT_NEAR(volume(third), narrowed, 1e-6 * narrowed);
    for (int l : {list, newFaces, thirdList, thirdNew}) DELENT(&l, &ifail);
}
