// Knitting pattern and knitting, splitting, re-edging, iso curves, offsets and curve-surface
// intersections.
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"

#include <cmath>

using namespace edspstest;
using namespace edsps;

namespace {


// Runs the knitting calls on sheets made from the faces of a box, then checks related calls for
// splitting, re-edging, intersecting and offsetting. In the knitting tests, pattern() finds which
// edges coincide, and the two edge lists it returns go straight into KNITEN, which merges the
// other sheets into the first. Each later test builds its own solid or curve. Faults come back
// through ifail, so a nonzero value is an expected result in several cases.
struct PatternOut {
    int first = 0, second = 0, npairs = 0, reverse = 0, nreverse = 0, isolated = 0, nisolated = 0, ifail = 0;
};

// Leaves ifail unchecked so that a caller can also test a pattern call that fails.
PatternOut pattern(const std::vector<int>& bodies) {
    PatternOut p;
    int list = tagList(bodies);
    CRKNPA(&list, &p.first, &p.second, &p.npairs, &p.reverse, &p.nreverse, &p.isolated, &p.nisolated, &p.ifail);
    return p;
}

class KnitTest : public RecordedSessionTest {};

// Six separate faces have 6 x 4 = 24 edges, and each box edge is shared by two of them, giving 12
// pairs.
TEST_F(KnitTest, PatternPairsTheEdgesOfTouchingSheets) {
    std::vector<int> sheets = boxFaceSheets();
    int ifail = 0;
    // Flipping one sheet makes it disagree with its neighbours, so it alone must appear in the
    // reverse list.
    NEGENT(&sheets[2], &ifail);
    std::vector<int> far = boxFaceSheets(50.0);
    std::vector<int> bodies = sheets;
    // A sheet 50 away touches nothing. It is listed as isolated and the call still succeeds,
    // because the other sheets do pair.
    bodies.push_back(far[0]);
    PatternOut p = pattern(bodies);
    ASSERT_EQ(p.ifail, 0);
    EXPECT_EQ(p.npairs, 12);
    EXPECT_EQ(listItems(p.first).size(), 12u);
    EXPECT_EQ(listItems(p.reverse), (std::vector<int>{sheets[2]}));
    EXPECT_EQ(listItems(p.isolated), (std::vector<int>{far[0]}));
    EXPECT_EQ(p.nisolated, 1);

    // Sheets that touch nowhere: nothing to knit.
    PatternOut none = pattern({far[1], sheets[0]});
    EXPECT_EQ(none.ifail, FAULT_KNIT_NOTHING);
    EXPECT_EQ(none.first, 0);
}

TEST_F(KnitTest, KnittingKeepsTheTargetFacesAndAttributes) {
    std::vector<int> sheets = boxFaceSheets();
    int def = defineAttdef("MARK", ATTDEF_CLASS_FOLLOW, {CLASS_FACE}, {FIELD_TYPE_INT});
    // The marked face belongs to a sheet that gets merged away, so finding it later shows that
    // faces keep their tags and attributes when they move into the target.
    int marked = faces(sheets[4])[0];
    int mark = addIntAttrib(marked, def, {42});
    PatternOut p = pattern(sheets);
    ASSERT_EQ(p.ifail, 0);
    // The pattern only names the sheets to flip; the caller has to negate them before knitting
    // into a solid.
    for (int b : listItems(p.reverse)) {
        int ifail = 0;
        NEGENT(&b, &ifail);
    }
    // Starting n at -1 means the 0 checked below must have been written by the call.
    int option = KNIT_SOLID_OPTION, one = 1, kind = 0, unknitted = 0, n = -1, ifail = 0;
    KNITEN(&option, &sheets[0], &p.first, &p.second, &one, &kind, &unknitted, &n, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(kind, KNIT_RESULT_SOLID);
    EXPECT_EQ(n, 0);
    EXPECT_NEAR(volume(sheets[0]), 24.0, 1e-9);
    // The 24 sheet edges merge in pairs into 12, and the 24 sheet corners meet in threes at 8
    // vertices.
    EXPECT_EQ(edges(sheets[0]).size(), 12u);
    EXPECT_EQ(vertices(sheets[0]).size(), 8u);
    std::vector<int> fs = faces(sheets[0]);
    EXPECT_NE(std::find(fs.begin(), fs.end(), marked), fs.end());
    EXPECT_EQ(attribs(marked, def), (std::vector<int>{mark}));
    // Starts at 1 because sheets[0] is the target and now holds the result.
    for (size_t i = 1; i < sheets.size(); ++i) EXPECT_FALSE(alive(sheets[i]));

    int bad = 15203;
    KNITEN(&bad, &sheets[0], &p.first, &p.second, &one, &kind, &unknitted, &n, &ifail);
    EXPECT_EQ(ifail, FAULT_BAD_VALUE);
}

TEST_F(KnitTest, KnittingAnOpenSetGivesASheet) {
    std::vector<int> sheets = boxFaceSheets();
    sheets.pop_back();
    PatternOut p = pattern(sheets);
    ASSERT_EQ(p.ifail, 0);
    // Five faces have 20 edges. 16 of them form these 8 pairs and 4 stay free around the gap, so
    // the result has 8 + 4 = 12 edges.
    EXPECT_EQ(p.npairs, 8);
    int option = KNIT_SHEET_OPTION, one = 1, kind = 0, unknitted = 0, n = -1, ifail = 0;
    KNITEN(&option, &sheets[0], &p.first, &p.second, &one, &kind, &unknitted, &n, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(kind, KNIT_RESULT_SHEET);
    EXPECT_EQ(faces(sheets[0]).size(), 5u);
    EXPECT_EQ(edges(sheets[0]).size(), 12u);
    int type = 0;
    ENBYTY(&sheets[0], &type, &ifail);
    EXPECT_EQ(type, BODY_TYPE_SHEET);
}

TEST_F(KnitTest, SplitGivesOneBodyPerConnectedPiece) {
    int solid = makeBox(0, 0, 0, 2, 2, 2);
    std::vector<int> fs;
    for (int f : faces(solid)) {
        std::vector<double> b = box(f);
        // Entries 2 and 5 of a box are its lowest and highest z, so equal values pick the
        // horizontal faces; the side faces span 2 in z.
        if (std::fabs(b[2] - b[5]) < 1e-9) fs.push_back(f);  // top and bottom
    }
    ASSERT_EQ(fs.size(), 2u);
    int n = 2, sheet = 0, ifail = 0;
    // Opposite faces share no edge, so this makes one sheet body with two unconnected pieces.
    CRSHFA(&n, fs.data(), &sheet, &ifail);
    ASSERT_EQ(ifail, 0);
    // Read before the split, to check afterwards which piece stays with the original body.
    int first = faces(sheet)[0];
    int pieces = 0, count = 0;
    SPLTEN(&sheet, &pieces, &count, &ifail);
    ASSERT_EQ(ifail, 0);
    ASSERT_EQ(count, 2);
    std::vector<int> bodies = listItems(pieces);
    EXPECT_EQ(bodies[0], sheet);
    EXPECT_EQ(faces(sheet), (std::vector<int>{first}));
    EXPECT_EQ(faces(bodies[1]).size(), 1u);

    // A connected body is not an error: it counts as one piece.
    int whole = 0;
    SPLTEN(&solid, &whole, &count, &ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(count, 1);
}

TEST_F(KnitTest, ReEdgedCylinderFaceIsLimitedToOnePeriod) {
    int solid = makeCylinder(0, 0, 0, 1, 2);
    int side = faceOfSurfaceClass(solid, CLASS_CYLINDER);
    int n = 1, sheet = 0, ifail = 0;
    CRSHFA(&n, &side, &sheet, &ifail);
    ASSERT_EQ(ifail, 0);
    // The order is u low, u high, v low, v high. The u range of 10 is longer than a full turn of
    // about 6.28, while v runs along the axis and becomes z from 0.5 to 1.5.
    double uv[4] = {0.0, 10.0, 0.5, 1.5};
    REEDSH(&sheet, uv, &ifail);
    ASSERT_EQ(ifail, 0);
    std::vector<double> b = box(sheet);
    EXPECT_NEAR(b[2], 0.5, 1e-7);
    EXPECT_NEAR(b[5], 1.5, 1e-7);
    EXPECT_NEAR(b[3], 1.0, 1e-7);
    // The u range from 1 to 1 has no width.
    double empty[4] = {1.0, 1.0, 0.0, 1.0};
    REEDSH(&sheet, empty, &ifail);
    EXPECT_EQ(ifail, FAULT_BAD_VALUE);
    // These uv limits worked on the sheet, so the fault comes from passing a solid.
    REEDSH(&solid, uv, &ifail);
    EXPECT_EQ(ifail, FAULT_WRONG_CLASS);
}

TEST_F(KnitTest, CurveInThePlaneGivesACoincidentStretch) {
    double o[3] = {0, 0, 0}, zn[3] = {0, 0, 1}, xd[3] = {1, 0, 0};
    int plane = 0, line = 0, ifail = 0;
    CRPLSU(o, zn, &plane, &ifail);
    CRLICU(o, xd, &line, &ifail);
    double s[3] = {-2, 0, 0}, e[3] = {3, 0, 0}, lo[3] = {-100, -100, -100}, hi[3] = {100, 100, 100};
    int pts = 0, cp = 0, sp = 0, kinds = 0, count = 0;
    INCUSU(&line, s, e, &plane, lo, hi, &pts, &cp, &sp, &kinds, &count, &ifail);
    ASSERT_EQ(ifail, 0);
    // One coincident stretch is reported as two entries, its start and its end.
    ASSERT_EQ(count, 2);
    int k[2] = {0, 0}, pos = 1, two = 2;
    GTINLI(&kinds, &pos, &two, k, &ifail);
    EXPECT_EQ(k[0], INTERSECT_COINCIDENT_START);
    EXPECT_EQ(k[1], INTERSECT_COINCIDENT_END);
    double params[2] = {};
    GTRLLI(&cp, &pos, &two, params, &ifail);
    // The line starts at the origin with a unit direction along x, so its parameters equal the x
    // values of the bounds.
    EXPECT_NEAR(params[0], -2.0, 1e-9);
    EXPECT_NEAR(params[1], 3.0, 1e-9);

    double off[3] = {1, 1, 1};
    INCUSU(&line, off, e, &plane, lo, hi, &pts, &cp, &sp, &kinds, &count, &ifail);
    EXPECT_EQ(ifail, FAULT_BAD_VALUE) << "a bound off the curve";
}

TEST_F(KnitTest, IsoCurvesAndOffsets) {
    int solid = makeCylinder(0, 0, 0, 2, 5);
    int tube = 0;
    PK_FACE_ask_surf(faceOfSurfaceClass(solid, CLASS_CYLINDER), &tube);
    int dir = ISO_CONSTANT_V, curve = 0, ifail = 0, cls = 0;
    double v = 1.0;
    CRCPCU(&tube, &dir, &v, &curve, &ifail);
    ASSERT_EQ(ifail, 0);
    PK_ENTITY_ask_class(curve, &cls);
    EXPECT_EQ(cls, CLASS_CIRCLE);
    dir = 13717;
    CRCPCU(&tube, &dir, &v, &curve, &ifail);
    EXPECT_EQ(ifail, FAULT_BAD_VALUE);

    double d = -3.0;  // inwards past the axis: no surface
    int offset = 0;
    CROFSU(&tube, &d, &offset, &ifail);
    EXPECT_NE(ifail, 0);
    // Outwards the radius grows from 2 to 3, so the offset is still a cylinder.
    d = 1.0;
    CROFSU(&tube, &d, &offset, &ifail);
    ASSERT_EQ(ifail, 0);
    PK_ENTITY_ask_class(offset, &cls);
    EXPECT_EQ(cls, CLASS_CYLINDER);
}

}  // namespace
