// Sections by surfaces (sides, tags, new faces, misses), the imprint of one body on another
// with its options and output lists, and the repair routines on real solids and sheets.
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"

#include <algorithm>
#include <cmath>

using namespace edspstest;
using namespace edsps;

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Section {
    int ifail = -1, kind = -1;
    std::vector<int> front, back, faces;
};

Section section(int body, int surface) {
    Section s;
    int f = 0, b = 0, nf = 0;
    SECTBY(&body, &surface, &f, &b, &nf, &s.kind, &s.ifail);
    if (s.ifail == 0) s.front = listItems(f), s.back = listItems(b), s.faces = listItems(nf);
    return s;
}

int faceBody(int face) {
    PK_ENTITY_t b = 0;
    EXPECT_EQ(PK_FACE_ask_body(face, &b), 0);
    return b;
}

int intListItem(int list, int pos) {
    int v = 0, n = 1, ifail = 0;
    GTINLI(&list, &pos, &n, &v, &ifail);
    return v;
}

}  // namespace

class SectionTest : public RecordedSessionTest {};

// A 10 x 20 x 30 block cut at z = 9 by a plane facing +z: the back piece (the larger, 24 of
// the 30) keeps the body's tag and its untouched bottom face; one new face per piece.
TEST_F(SectionTest, PlaneCutsBlockIntoTwoSides) {
    int body = makeBox(0, 0, 0, 10, 20, 30);
    int bottom = 0, top = 0;
    for (int f : faces(body)) {
        std::vector<double> b = box(f);
        if (std::fabs(b[2] + 15) < 1e-9 && std::fabs(b[5] + 15) < 1e-9) bottom = f;
        if (std::fabs(b[2] - 15) < 1e-9 && std::fabs(b[5] - 15) < 1e-9) top = f;
    }
    Section s = section(body, planeSurface(0, 0, 9, 0, 0, 1));
    ASSERT_EQ(s.ifail, 0);
    EXPECT_EQ(s.kind, SECTION_CUT);
    ASSERT_EQ(s.front.size(), 1u);
    ASSERT_EQ(s.back, std::vector<int>{body});
    EXPECT_NEAR(volume(body), 10 * 20 * 24.0, 1e-6);
    EXPECT_NEAR(volume(s.front[0]), 10 * 20 * 6.0, 1e-6);
    EXPECT_EQ(faceBody(bottom), body);
    EXPECT_EQ(faceBody(top), s.front[0]);
    ASSERT_EQ(s.faces.size(), 2u);
    std::vector<int> owners{faceBody(s.faces[0]), faceBody(s.faces[1])};
    std::sort(owners.begin(), owners.end());
    std::vector<int> expected{body, s.front[0]};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(owners, expected);
    for (int f : s.faces) EXPECT_NEAR(box(f)[2], 9.0, 1e-9);
    EXPECT_EQ(faces(body).size(), 6u);
    EXPECT_EQ(faces(s.front[0]).size(), 6u);
}

// Cylinders and misses: a cylinder of radius 2 along z through a cube cuts the core out (the
// core lies behind the cylinder's outward normal); a plane beside the body misses and changes
// nothing; a minimum body is refused; a fault leaves the body whole.
TEST_F(SectionTest, CylinderCutAndMiss) {
    int body = makeBox(0, 0, 0, 10, 10, 10);
    int cyl = makeCylinder(0, 0, -10, 2, 20);
    int cylSurf = 0;
    for (int f : faces(cyl)) {
        int s = 0, sense = 0, ifail = 0;
        IDSOFF(&f, &s, &sense, &ifail);
        int cls = 0;
        PK_ENTITY_ask_class(s, &cls);
        if (cls == CLASS_CYLINDER) cylSurf = s;
    }
    ASSERT_NE(cylSurf, 0);
    int copy = 0, ifail = 0;
    COPYEN(&cylSurf, &copy, &ifail);
    ASSERT_EQ(ifail, 0);
    Section s = section(body, copy);
    ASSERT_EQ(s.ifail, 0);
    EXPECT_EQ(s.kind, SECTION_CUT);
    ASSERT_EQ(s.front, std::vector<int>{body});
    ASSERT_EQ(s.back.size(), 1u);
    EXPECT_NEAR(volume(s.back[0]), kPi * 4 * 10, 1e-6);
    EXPECT_NEAR(volume(body), 1000 - kPi * 4 * 10, 1e-6);

    int other = makeBox(0, 0, 0, 10, 10, 10);
    std::vector<int> before = faces(other);
    Section miss = section(other, planeSurface(0, 0, 50, 0, 0, 1));
    ASSERT_EQ(miss.ifail, 0);
    EXPECT_EQ(miss.kind, SECTION_MISSED);
    EXPECT_TRUE(miss.front.empty() && miss.back.empty() && miss.faces.empty());
    EXPECT_EQ(faces(other), before);
    EXPECT_NEAR(volume(other), 1000, 1e-6);

    double origin[3] = {0, 0, 0};
    int minimum = 0;
    CRMINO(origin, &minimum, &ifail);
    ASSERT_EQ(ifail, 0);
    Section bad = section(minimum, planeSurface(0, 0, 0, 1, 0, 0));
    EXPECT_EQ(bad.ifail, FAULT_WRONG_CLASS);
    edsps_seam_arm("SECTBY", FAULT_ALGORITHM);
    EXPECT_EQ(section(other, planeSurface(0, 0, 0, 0, 0, 1)).ifail, FAULT_ALGORITHM);
    EXPECT_NEAR(volume(other), 1000, 1e-6);
}

// A U-shaped sheet (the sides x = +-5 and the bottom of a 10 x 20 x 30 block) cut at z = 3 by a
// plane facing +z: the top of each arm is a front piece of its own, the rest (the larger) keeps
// the body's tag; no faces are made. Untouched faces keep tags and attributes, a split face
// keeps its tag and plain attribute on its larger piece, a follow attribute reaches both
// pieces. A plane along the arms' top edges touches; one above misses.
TEST_F(SectionTest, PlaneCutsSheetIntoPiecesOnEachSide) {
    int block = makeBox(0, 0, 0, 10, 20, 30);
    int left = 0, right = 0, bottom = 0;
    for (int f : faces(block)) {
        std::vector<double> b = box(f);
        if (std::fabs(b[0] + 5) < 1e-9 && std::fabs(b[3] + 5) < 1e-9) left = f;
        if (std::fabs(b[0] - 5) < 1e-9 && std::fabs(b[3] - 5) < 1e-9) right = f;
        if (std::fabs(b[2] + 15) < 1e-9 && std::fabs(b[5] + 15) < 1e-9) bottom = f;
    }
    std::vector<int> three{left, bottom, right};
    int n = 3, sheet = 0, ifail = 0;
    CRSHFA(&n, three.data(), &sheet, &ifail);
    ASSERT_EQ(ifail, 0);
    std::vector<int> sf = faces(sheet);
    ASSERT_EQ(sf.size(), 3u);
    int sLeft = 0, sRight = 0, sBottom = 0;
    for (int f : sf) {
        std::vector<double> b = box(f);
        if (std::fabs(b[3] + 5) < 1e-9) sLeft = f;
        else if (std::fabs(b[0] - 5) < 1e-9) sRight = f;
        else sBottom = f;
    }
    int rightTop = 0;  // the edge along the top of the right arm
    for (int e : edges(sheet)) {
        std::vector<double> b = box(e);
        if (std::fabs(b[0] - 5) < 1e-9 && std::fabs(b[2] - 15) < 1e-9 && std::fabs(b[5] - 15) < 1e-9) rightTop = e;
    }
    ASSERT_NE(rightTop, 0);
    int follow = defineAttdef("SECT_FOLLOW", ATTDEF_CLASS_FOLLOW, {CLASS_FACE}, {FIELD_TYPE_INT});
    int plain = defineAttdef("SECT_PLAIN", ATTDEF_CLASS_PLAIN, {CLASS_FACE}, {FIELD_TYPE_INT});
    addIntAttrib(sLeft, follow, {7});
    addIntAttrib(sRight, plain, {8});
    addIntAttrib(sBottom, plain, {9});

    Section touch = section(sheet, planeSurface(0, 0, 15, 0, 0, 1));
    ASSERT_EQ(touch.ifail, 0);
    EXPECT_EQ(touch.kind, SECTION_TOUCHED);
    EXPECT_TRUE(touch.front.empty());
    EXPECT_EQ(touch.back, std::vector<int>{sheet});
    Section miss = section(sheet, planeSurface(0, 0, 50, 0, 0, 1));
    ASSERT_EQ(miss.ifail, 0);
    EXPECT_EQ(miss.kind, SECTION_MISSED);
    EXPECT_EQ(faces(sheet), sf);

    Section s = section(sheet, planeSurface(0, 0, 3, 0, 0, 1));
    ASSERT_EQ(s.ifail, 0);
    EXPECT_EQ(s.kind, SECTION_CUT);
    EXPECT_EQ(s.back, std::vector<int>{sheet});
    ASSERT_EQ(s.front.size(), 2u);
    EXPECT_TRUE(s.faces.empty());
    EXPECT_NEAR(volume(sheet), 200 + 2 * 20 * 18.0, 1e-6);  // a sheet's amount is its area
    int type = 0;
    for (int piece : s.front) {
        EXPECT_NEAR(volume(piece), 20 * 12.0, 1e-6);
        ASSERT_EQ(faces(piece).size(), 1u);
        EXPECT_NEAR(box(piece)[2], 3.0, 1e-9);
        ENBYTY(&piece, &type, &ifail);
        EXPECT_EQ(type, BODY_TYPE_SHEET);
    }
    ENBYTY(&sheet, &type, &ifail);
    EXPECT_EQ(type, BODY_TYPE_SHEET);
    EXPECT_EQ(faces(sheet).size(), 3u);
    for (int f : {sLeft, sRight, sBottom}) EXPECT_EQ(faceBody(f), sheet);
    EXPECT_NEAR(box(sRight)[5], 3.0, 1e-9);
    EXPECT_EQ(intsOf(attribs(sBottom, plain).at(0)), std::vector<int>{9});
    EXPECT_EQ(attribs(sRight, plain).size(), 1u);
    EXPECT_EQ(attribs(sLeft, follow).size(), 1u);
    PK_ENTITY_t edgeBody = 0;
    ASSERT_EQ(PK_EDGE_ask_body(rightTop, &edgeBody), 0);
    ASSERT_NE(edgeBody, sheet);
    int rightPiece = faces(edgeBody)[0], leftPiece = 0;
    for (int piece : s.front)
        if (piece != edgeBody) leftPiece = faces(piece)[0];
    EXPECT_TRUE(attribs(rightPiece, plain).empty());
    ASSERT_EQ(attribs(leftPiece, follow).size(), 1u);
    EXPECT_EQ(intsOf(attribs(leftPiece, follow)[0]), std::vector<int>{7});
}

// Two overlapping blocks imprinted on each other: the square of intersection edges on both,
// the lists paired by position; 14901 leaves the tool alone; blocks apart imprint nothing.
TEST_F(SectionTest, ImprintOptions) {
    struct Case {
        int nopts;
        int option;
        bool toolImprinted;
    } cases[] = {{1, IMPRINT_OPT_FACES_OF_TARGET, true}, {1, IMPRINT_OPT_TARGET_ONLY, false}, {0, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        int a = makeBox(0, 0, 0, 10, 10, 10);
        int b = makeBox(0, 0, 5, 4, 4, 4);  // pokes through the top face z = 5
        size_t facesA = faces(a).size(), facesB = faces(b).size();
        int l1 = 0, l2 = 0, l3 = 0, l4 = 0, count = 0, ifail = 0;
        IMPRNT(&a, &b, &c.nopts, &c.option, &l1, &l2, &l3, &l4, &count, &ifail);
        ASSERT_EQ(ifail, 0);
        std::vector<int> e1 = listItems(l1), e2 = listItems(l2);
        EXPECT_EQ(e1.size(), 4u);  // the square where the top face of a meets the sides of b
        EXPECT_EQ(faces(a).size(), facesA + 1);
        EXPECT_NEAR(volume(a), 1000, 1e-6);
        if (c.toolImprinted) {
            ASSERT_EQ(e2.size(), 4u);
            EXPECT_EQ(count, 8);
            EXPECT_EQ(faces(b).size(), facesB + 4);  // each side of b split at z = 5
            for (size_t i = 0; i < 4; ++i) {
                std::vector<double> ba = box(e1[i]), bb = box(e2[i]);
                for (int k = 0; k < 6; ++k) EXPECT_NEAR(ba[size_t(k)], bb[size_t(k)], 1e-7);
            }
        } else {
            EXPECT_TRUE(e2.empty());
            EXPECT_EQ(count, 4);
            EXPECT_EQ(faces(b).size(), facesB);
        }
    }
    int a = makeBox(0, 0, 0, 10, 10, 10), far = makeBox(50, 0, 0, 4, 4, 4);
    int n = 1, opt = IMPRINT_OPT_FACES_OF_TARGET, l1 = 0, l2 = 0, l3 = 0, l4 = 0, count = -1, ifail = 0;
    IMPRNT(&a, &far, &n, &opt, &l1, &l2, &l3, &l4, &count, &ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(listItems(l1).empty());
    int bad = 14999;
    IMPRNT(&a, &far, &n, &bad, &l1, &l2, &l3, &l4, &count, &ifail);
    EXPECT_EQ(ifail, FAULT_BAD_VALUE);
}

// The imprint splits by the attribute classes: a's top face z = 5 into a 4 x 4 square and the
// ring keeping the tag, b's side x = 2 and its edge at (2, 2) at z = 5 with the upper (larger)
// pieces keeping the tags; the other pieces get follow attributes only, the new edges none.
TEST_F(SectionTest, ImprintSplitsCarryAttributesByClass) {
    const int follow = defineAttdef("IMPR_FOLLOW", ATTDEF_CLASS_FOLLOW, {CLASS_FACE, CLASS_EDGE}, {FIELD_TYPE_INT});
    const int plain = defineAttdef("IMPR_PLAIN", ATTDEF_CLASS_PLAIN, {CLASS_FACE, CLASS_EDGE}, {FIELD_TYPE_INT});
    int a = makeBox(0, 0, 0, 10, 10, 10);
    int b = makeBox(0, 0, 6, 4, 4, 4);  // z from 4 to 8
    const int top = entityWithBox(faces(a), {-5, -5, 5, 5, 5, 5});
    const int side = entityWithBox(faces(b), {2, -2, 4, 2, 2, 8});
    const int edge = entityWithBox(edges(b), {2, 2, 4, 2, 2, 8});
    for (int e : {top, side, edge}) ASSERT_NE(e, 0);
    int value = 1;
    for (int owner : {top, side, edge}) {
        addIntAttrib(owner, follow, {value});
        addIntAttrib(owner, plain, {value + 1});
        value += 10;
    }
    int nopts = 0, option = 0, l1 = 0, l2 = 0, l3 = 0, l4 = 0, count = 0, ifail = 0;
    IMPRNT(&a, &b, &nopts, &option, &l1, &l2, &l3, &l4, &count, &ifail);
    ASSERT_EQ(ifail, 0);
    ASSERT_EQ(count, 8);

    struct Split {
        int tagged;
        int piece;  // the other piece
        int follow;
    } splits[] = {{top, entityWithBox(faces(a), {-2, -2, 5, 2, 2, 5}), 1},
                  {side, entityWithBox(faces(b), {2, -2, 4, 2, 2, 5}), 11},
                  {edge, entityWithBox(edges(b), {2, 2, 4, 2, 2, 5}), 21}};
    EXPECT_EQ(box(side)[2], 5.0);
    EXPECT_EQ(box(edge)[2], 5.0);
    for (const Split& s : splits) {
        SCOPED_TRACE(s.follow);
        ASSERT_NE(s.piece, 0);
        ASSERT_NE(s.piece, s.tagged);
        EXPECT_EQ(intsOf(attribs(s.tagged, follow).at(0)), std::vector<int>{s.follow});
        EXPECT_EQ(intsOf(attribs(s.tagged, plain).at(0)), std::vector<int>{s.follow + 1});
        ASSERT_EQ(attribs(s.piece, follow).size(), 1u);
        EXPECT_EQ(intsOf(attribs(s.piece, follow)[0]), std::vector<int>{s.follow});
        EXPECT_TRUE(attribs(s.piece, plain).empty());
    }
    for (int list : {l1, l2})
        for (int e : listItems(list)) EXPECT_TRUE(attribs(e, follow).empty() && attribs(e, plain).empty());
}

// A face target (14903): only that face of the target is imprinted.
TEST_F(SectionTest, ImprintOnOneFace) {
    int a = makeBox(0, 0, 0, 10, 10, 10);
    int top = 0;
    for (int f : faces(a))
        if (std::fabs(box(f)[2] - 5) < 1e-9) top = f;
    int b = makeBox(0, 0, 5, 4, 4, 4);
    int n = 1, opt = IMPRINT_OPT_FACE_TARGET, l1 = 0, l2 = 0, l3 = 0, l4 = 0, count = 0, ifail = 0;
    IMPRNT(&top, &b, &n, &opt, &l1, &l2, &l3, &l4, &count, &ifail);
    ASSERT_EQ(ifail, 0);
    std::vector<int> e1 = listItems(l1);
    ASSERT_EQ(e1.size(), 4u);
    for (int e : e1) {
        PK_ENTITY_t body = 0;
        PK_EDGE_ask_body(e, &body);
        EXPECT_EQ(body, a);
    }
    EXPECT_TRUE(alive(top));
    EXPECT_EQ(faces(a).size(), 7u);
}

// Face deletion: a boss on a block healed away (volume back to the block's), an open sheet
// left when healing is off, the state list, and the PK form.
TEST_F(SectionTest, DeleteFacesWithAndWithoutHealing) {
    int body = makeBox(0, 0, 0, 10, 10, 10);
    int boss = makeBox(0, 0, 6, 2, 2, 2);
    int opts[2] = {BOOL_UNITE}, data[2] = {0}, nopts = 1, results = 0, nres = 0, ifail = 0;
    BOPBYS(&body, &boss, &nopts, opts, data, &results, &nres, &ifail);
    ASSERT_EQ(ifail, 0);
    ASSERT_NEAR(volume(body), 1008, 1e-6);
    std::vector<int> bossFaces;
    for (int f : faces(body)) {
        std::vector<double> b = box(f);
        if (b[5] > 5 + 1e-9) bossFaces.push_back(f);  // the boss's sides and top
    }
    ASSERT_EQ(bossFaces.size(), 5u);
    int list = tagList(bossFaces), heal = DELFAS_HEAL_GROW, one = 1, bodies = 0, states = 0;
    DELFAS(&list, &one, &heal, &bodies, &states, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(listItems(bodies), std::vector<int>{body});
    EXPECT_EQ(intListItem(states, 1), DELFAS_BODY_OK);
    EXPECT_NEAR(volume(body), 1000, 1e-6);
    EXPECT_EQ(faces(body).size(), 6u);
    for (int f : bossFaces) EXPECT_FALSE(alive(f));

    int top = 0;
    for (int f : faces(body))
        if (std::fabs(box(f)[2] - 5) < 1e-9) top = f;
    int noHeal = DELFAS_NO_HEAL;
    bodies = 0, states = 0;
    DELFAS(&top, &one, &noHeal, &bodies, &states, &ifail);
    ASSERT_EQ(ifail, 0);
    int type = 0;
    ENBYTY(&body, &type, &ifail);
    EXPECT_EQ(type, BODY_TYPE_SHEET);
    EXPECT_EQ(faces(body).size(), 5u);

    int cube = makeBox(0, 0, 0, 4, 4, 4);
    std::vector<int> f = faces(cube);
    PK_FACE_delete_o_t o{1, FACE_DELETE_NO_HEAL, 0, 0};
    int nb = 0;
    PK_ENTITY_t* out = nullptr;
    int* st = nullptr;
    ASSERT_EQ(PK_FACE_delete(2, f.data(), &o, &nb, &out, &st), 0);
    ASSERT_EQ(nb, 1);
    EXPECT_EQ(out[0], cube);
    EXPECT_EQ(st[0], DELFAS_BODY_OK);
    PK_MEMORY_free(out);
    PK_MEMORY_free(st);
    EXPECT_EQ(faces(cube).size(), 4u);
    o.heal_action = 17;
    EXPECT_EQ(PK_FACE_delete(1, f.data() + 3, &o, &nb, &out, &st), FAULT_BAD_VALUE);
}

// Pierce, trim at edges, laminar loops, combine, a non-uniform transform and mend.
TEST_F(SectionTest, RepairRoutines) {
    // A two-face sheet: pierce one face, then the last one leaves a wire of four edges.
    int solid = makeBox(0, 0, 0, 10, 10, 10);
    int sheet = 0;
    {
        std::vector<int> two;
        for (int f : faces(solid)) {
            std::vector<double> b = box(f);
            if (std::fabs(b[2] - 5) < 1e-9 || std::fabs(b[0] - 5) < 1e-9) two.push_back(f);
        }
        int n = 2, ifail = 0;
        CRSHFA(&n, two.data(), &sheet, &ifail);
        ASSERT_EQ(ifail, 0);
    }
    int n = 0;
    int* sizes = nullptr;
    PK_ENTITY_t** loops = nullptr;
    ASSERT_EQ(PK_BODY_find_laminar_edges(sheet, &n, &sizes, &loops), 0);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(sizes[0], 6);
    PK_MEMORY_free(loops[0]);
    PK_MEMORY_free(loops);
    PK_MEMORY_free(sizes);
    ASSERT_EQ(PK_BODY_find_laminar_edges(solid, &n, &sizes, &loops), 0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(loops, nullptr);

    int seed = faces(sheet)[0], ifail = 0;
    PIERCE(&seed, &ifail);
    ASSERT_EQ(ifail, 0);
    ASSERT_EQ(faces(sheet).size(), 1u);
    int last = faces(sheet)[0];
    PIERCE(&last, &ifail);
    ASSERT_EQ(ifail, 0);
    int type = 0;
    ENBYTY(&sheet, &type, &ifail);
    EXPECT_EQ(type, BODY_TYPE_WIRE);
    EXPECT_EQ(edges(sheet).size(), 4u);

    // Trim: an L sheet cut at its shared edge keeps the seed's face.
    std::vector<int> two;
    for (int f : faces(solid)) {
        std::vector<double> b = box(f);
        if (std::fabs(b[2] - 5) < 1e-9 || std::fabs(b[0] - 5) < 1e-9) two.push_back(f);
    }
    int l = 0, cnt = 2;
    CRSHFA(&cnt, two.data(), &l, &ifail);
    ASSERT_EQ(ifail, 0);
    std::vector<int> lf = faces(l);
    int shared = 0;
    for (int e : edges(l)) {
        int nf = 0;
        PK_ENTITY_t* ef = nullptr;
        PK_EDGE_ask_faces(e, &nf, &ef);
        if (nf == 2) shared = e;
        PK_MEMORY_free(ef);
    }
    ASSERT_NE(shared, 0);
    ASSERT_EQ(PK_BODY_trim(l, 1, &shared, 1, &lf[1], 1), 0);
    EXPECT_EQ(faces(l), std::vector<int>{lf[1]});
    EXPECT_FALSE(alive(lf[0]));

    // Combine a block into the outer void of another: one body, two lumps, the other dies.
    int a = makeBox(0, 0, 0, 2, 2, 2), b = makeBox(10, 0, 0, 2, 2, 2);
    std::vector<int> bFaces = faces(b);
    int nr = 0;
    PK_REGION_t* regions = nullptr;
    ASSERT_EQ(PK_BODY_ask_regions(a, &nr, &regions), 0);
    PK_LOGICAL_t isSolid = 1;
    ASSERT_EQ(PK_REGION_is_solid(regions[0], &isSolid), 0);
    EXPECT_FALSE(isSolid);
    ASSERT_EQ(PK_REGION_combine_bodies(regions[0], 1, &b), 0);
    PK_MEMORY_free(regions);
    EXPECT_FALSE(alive(b));
    EXPECT_NEAR(volume(a), 16, 1e-9);
    EXPECT_EQ(faces(a).size(), 12u);
    EXPECT_EQ(faceBody(bFaces[0]), a);
    int c = makeBox(0, 0, 0, 1, 1, 1);  // inside a's material
    ASSERT_EQ(PK_BODY_ask_regions(a, &nr, &regions), 0);
    EXPECT_EQ(PK_REGION_combine_bodies(regions[0], 1, &c), FAULT_BAD_VALUE);
    PK_MEMORY_free(regions);

    // A stretch by (2, 3, 1) multiplies the volume by 6; tags stay.
    int cube = makeBox(0, 0, 0, 2, 2, 2);
    std::vector<int> cf = faces(cube);
    double m[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    PK_ENTITY_t t = 0;
    ASSERT_EQ(PK_TRANSF_create(m, &t), 0);
    ASSERT_EQ(PK_BODY_transform(cube, t, 1e-6), 0);
    EXPECT_NEAR(volume(cube), 48, 1e-6);
    EXPECT_EQ(faces(cube), cf);
    std::vector<double> bb = box(cube);
    EXPECT_NEAR(bb[3] - bb[0], 4, 1e-6);
    EXPECT_NEAR(bb[4] - bb[1], 6, 1e-6);
    double singular[16] = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_EQ(PK_TRANSF_create(singular, &t), FAULT_BAD_VALUE);

    int mendOpt = MEND_FIX, list = 0, count = 0;
    MENDEN(&cube, &mendOpt, &list, &count, &ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_NEAR(volume(cube), 48, 1e-6);
}

// Curves imprinted on a block: a line across the top face splits it; a circle projected down
// onto the top face leaves a disc face.
TEST_F(SectionTest, ImprintCurves) {
    int body = makeBox(0, 0, 0, 10, 10, 10);
    double p[3] = {-5, 0, 5}, d[3] = {1, 0, 0};
    int line = 0, ifail = 0;
    CRLICU(p, d, &line, &ifail);
    PK_INTERVAL_t range{{0.0, 10.0}};
    int ne = 0, nf = 0;
    PK_ENTITY_t *e = nullptr, *f = nullptr;
    ASSERT_EQ(PK_BODY_imprint_curve(body, line, range, &ne, &e, &nf, &f), 0);
    EXPECT_EQ(ne, 1);
    EXPECT_EQ(nf, 2);
    PK_MEMORY_free(e);
    PK_MEMORY_free(f);
    EXPECT_EQ(faces(body).size(), 7u);

    int other = makeBox(0, 0, 0, 10, 10, 10);
    double c[3] = {2, 2, 20}, axis[3] = {0, 0, 1}, r = 1.0;
    int circle = 0;
    CRCICU(c, axis, &r, &circle, &ifail);
    double down[3] = {0, 0, -1};
    ASSERT_EQ(PK_BODY_imprint_curves_vector(other, 1, &circle, 1e-7, down, &ne, &e), 0);
    ASSERT_GE(ne, 1);
    PK_MEMORY_free(e);
    EXPECT_EQ(faces(other).size(), 8u);  // the disc on the top face and on the bottom face
    PK_INTERVAL_t iv{};
    ASSERT_EQ(PK_CURVE_ask_interval(circle, &iv), 0);
    EXPECT_NEAR(iv.value[1] - iv.value[0], 2 * kPi, 1e-12);
}

// A sheet across a block, imprinted with no option (both sides), then trimmed to its part
// inside the block at the imprinted loop: the flow of a sheet extrusion up to a body.
TEST_F(SectionTest, SheetImprintedThenTrimmed) {
    int block = makeBox(0, 0, 0, 4, 4, 4);
    int big = makeBox(0, 0, -5, 20, 20, 10);  // its top face z = 0 is 20 x 20
    int sheet = sheetFromBoxFace(big, 2, 0.0);
    int n = 0, l1 = 0, l2 = 0, l3 = 0, l4 = 0, count = 0, ifail = 0;
    IMPRNT(&sheet, &block, &n, nullptr, &l1, &l2, &l3, &l4, &count, &ifail);
    ASSERT_EQ(ifail, 0);
    std::vector<int> loop = listItems(l1);
    EXPECT_EQ(loop.size(), 4u);
    EXPECT_EQ(count, 8);
    ASSERT_EQ(faces(sheet).size(), 2u);
    EXPECT_EQ(faces(block).size(), 10u);
    int inner = 0;
    for (int f : faces(sheet))
        if (box(f)[3] < 2 + 1e-7) inner = f;
    ASSERT_NE(inner, 0);
    ASSERT_EQ(PK_BODY_trim(sheet, int(loop.size()), loop.data(), 1, &inner, 1), 0);
    EXPECT_EQ(faces(sheet), std::vector<int>{inner});
    EXPECT_NEAR(volume(sheet), 16, 1e-6);  // a sheet's amount is its area
}
