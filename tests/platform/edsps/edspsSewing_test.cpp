// Sewing sheets into sheets and solids, trimmed sheets from loops of SP-curves, and the edge and
// curve enquiries that read them back.
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace edspstest;
using namespace edsps;

namespace {

// Sews sheet bodies, builds trimmed sheets from loops of SP-curves and reads edges, curves and
// surfaces back through enquiries. Small wrappers turn the long argument lists into calls that
// return a struct, so a test can look at the fault, the state and the resulting tags together. A
// trimmed sheet is built in steps: segments on a surface become a tag list, each list is one loop,
// and the loops go to CRTSFA with the same surface. The refusal tests compare the live entity
// count before and after each call to show that nothing was made or lost.
const double kPi = 3.14159265358979323846;

class EdspsSewing : public RecordedSessionTest {};

// The fault is not passed on: type starts at 0, which is what comes back if the enquiry writes
// nothing.
int bodyType(int body) {
    int type = 0, ifail = 0;
    ENBYTY(&body, &type, &ifail);
    return type;
}


// The two lists are filled only when rc is 0, so after a refusal they are empty whatever the
// kernel did with its outputs.
struct Sewn {
    int rc = -1;
    std::vector<int> sewn, unsewn;
};

// The defaults for version and treatment are the accepted values; the refusal test overrides them
// one at a time.
Sewn sewBodies(const std::vector<int>& bodies, double gap, int kind, int version = 3, int treatment = SEW_TREATMENT) {
    PK_BODY_sew_bodies_o_t o = {version, 0, 1, 1, kind, treatment};
    // The problem count starts at -1, so the 0 expected on success has to come from the call.
    int nSewn = 0, nUnsewn = 0, nProblems = -1;
    PK_ENTITY_t *sewn = nullptr, *unsewn = nullptr, *problems = nullptr;
    Sewn out;
    out.rc = PK_BODY_sew_bodies(int(bodies.size()), bodies.data(), gap, &o, &nSewn, &sewn, &nUnsewn, &unsewn,
                                &nProblems, &problems);
    if (out.rc == 0) {
        EXPECT_EQ(nProblems, 0);
        out.sewn.assign(sewn, sewn + nSewn);
        out.unsewn.assign(unsewn, unsewn + nUnsewn);
    }
    // The tags were copied out above, so the kernel's arrays can go back. After a refusal the
    // pointers are expected to be still null, which PK_MEMORY_free accepts.
    PK_MEMORY_free(sewn);
    PK_MEMORY_free(unsewn);
    return out;
}

void moveBody(int body, double dx) {
    // The matrix is given row by row with the translation in the fourth column, so dx at index 3
    // moves the body along x.
    double m[16] = {1, 0, 0, dx, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    int t = 0, ifail = 0;
    CRETFM(m, &t, &ifail);
    ASSERT_EQ(ifail, 0);
    APPTRA(&body, &t, &ifail);
    ASSERT_EQ(ifail, 0);
}

TEST_F(EdspsSewing, SixSheetsOfABoxSewIntoItsSolidKeepingTheFirstBodyAndTheFaceTags) {
    std::vector<int> sheets = boxFaceSheets();
    std::vector<int> faceTags;
    // Face tags are taken before sewing, because afterwards the sheets other than the first are
    // dead and can no longer be asked.
    for (int s : sheets) faceTags.push_back(faces(s)[0]);
    Sewn r = sewBodies(sheets, 1e-6, SEW_RESULT_SOLID);
    ASSERT_EQ(r.rc, 0);
    ASSERT_EQ(r.sewn, (std::vector<int>{sheets[0]}));
    EXPECT_TRUE(r.unsewn.empty());
    EXPECT_EQ(bodyType(sheets[0]), BODY_TYPE_SOLID);
    EXPECT_NEAR(volume(sheets[0]), 24.0, 1e-9);
    EXPECT_EQ(checkFaults(sheets[0]), 0);
    for (int f : faceTags) EXPECT_TRUE(alive(f));
    EXPECT_EQ(faces(sheets[0]).size(), 6u);
    // Six separate rectangles have 24 edges, four each; sewing joins them in pairs, which leaves
    // 12.
    EXPECT_EQ(edges(sheets[0]).size(), 12u);
    for (size_t i = 1; i < sheets.size(); ++i) EXPECT_FALSE(alive(sheets[i]));
}

TEST_F(EdspsSewing, ResultKindsAndBodiesLeftUnsewn) {
    // Without the solid asked for, the closed set stays a sheet; five sheets make an open one.
    std::vector<int> six = boxFaceSheets();
    Sewn closed = sewBodies(six, 1e-6, SEW_RESULT_SHEET);
    ASSERT_EQ(closed.rc, 0);
    ASSERT_EQ(closed.sewn.size(), 1u);
    EXPECT_EQ(bodyType(closed.sewn[0]), BODY_TYPE_SHEET);

    std::vector<int> five = boxFaceSheets(20.0);
    int lone = five.back();
    // Taking one sheet away leaves the set open, so no solid can come of it even though one is
    // asked for below.
    five.pop_back();
    std::vector<int> far = boxFaceSheets(-20.0);
    std::vector<int> given = five;
    // This sheet comes from a set placed elsewhere, so nothing in the list lies within the gap of
    // it.
    given.push_back(far[0]);
    Sewn open = sewBodies(given, 1e-6, SEW_RESULT_SOLID);
    // Falling short of a solid is no fault: the call succeeds, gives an open sheet and lists the
    // stray body as unsewn.
    ASSERT_EQ(open.rc, 0);
    EXPECT_EQ(open.sewn, (std::vector<int>{five[0]}));
    EXPECT_EQ(bodyType(five[0]), BODY_TYPE_SHEET);
    EXPECT_EQ(faces(five[0]).size(), 5u);
    EXPECT_EQ(open.unsewn, (std::vector<int>{far[0]}));
    EXPECT_EQ(faces(far[0]).size(), 1u);
    EXPECT_TRUE(alive(lone));
}

TEST_F(EdspsSewing, TheGapWidthDecidesWhatSews) {
    std::vector<int> sheets = boxFaceSheets();
    // The +x face moved 1e-3 off its place.
    int moved = 0;
    // Entries 0 and 3 of the box are the lowest and highest x. Both being 1 picks the one sheet
    // that lies flat in the plane x = 1.
    for (int s : sheets)
        if (std::fabs(box(s)[0] - 1.0) < 1e-9 && std::fabs(box(s)[3] - 1.0) < 1e-9) moved = s;
    ASSERT_NE(moved, 0);
    moveBody(moved, 1e-3);
    // A gap of 1e-5 is a hundred times smaller than the 1e-3 shift, so the moved face stays out
    // and the other five make an open sheet.
    Sewn tight = sewBodies(sheets, 1e-5, SEW_RESULT_SOLID);
    ASSERT_EQ(tight.rc, 0);
    EXPECT_EQ(tight.unsewn, (std::vector<int>{moved}));
    ASSERT_EQ(tight.sewn.size(), 1u);
    EXPECT_EQ(bodyType(tight.sewn[0]), BODY_TYPE_SHEET);
    // The result of the first sewing is sewn again with the face it left out, now with a gap of
    // 5e-3 that spans the shift.
    std::vector<int> again{tight.sewn[0], moved};
    Sewn wide = sewBodies(again, 5e-3, SEW_RESULT_SOLID);
    ASSERT_EQ(wide.rc, 0);
    ASSERT_EQ(wide.sewn.size(), 1u);
    EXPECT_EQ(bodyType(wide.sewn[0]), BODY_TYPE_SOLID);
    // The bound is loose because closing over the shift may change the volume: a face of area A
    // moved by 1e-3 adds A/1000, so 0.02 leaves room for an area of up to 20.
    EXPECT_NEAR(volume(wide.sewn[0]), 24.0, 0.02);
}

TEST_F(EdspsSewing, RefusalsChangeNothing) {
    std::vector<int> sheets = boxFaceSheets();
    int solid = makeBox(10, 0, 0, 1, 1, 1);
    // Each row spoils one thing in a call that would otherwise be acceptable: a solid among the
    // sheets, a zero or NaN gap, a repeated body, an unsupported version, kind or treatment, an
    // unknown tag, or no bodies at all.
    struct Case {
        std::vector<int> bodies;
        double gap;
        int kind, version, treatment, rc;
    } cases[] = {
        {{sheets[0], solid}, 1e-6, SEW_RESULT_SOLID, 3, SEW_TREATMENT, FAULT_SEW_NOT_SHEET},
        {{sheets[0], sheets[1]}, 0.0, SEW_RESULT_SOLID, 3, SEW_TREATMENT, FAULT_BAD_VALUE},
        {{sheets[0], sheets[1]}, std::nan(""), SEW_RESULT_SOLID, 3, SEW_TREATMENT, FAULT_BAD_VALUE},
        {{sheets[0], sheets[0]}, 1e-6, SEW_RESULT_SOLID, 3, SEW_TREATMENT, FAULT_BAD_VALUE},
        {{sheets[0], sheets[1]}, 1e-6, SEW_RESULT_SOLID, 2, SEW_TREATMENT, FAULT_BAD_VALUE},
        {{sheets[0], sheets[1]}, 1e-6, 1, 3, SEW_TREATMENT, FAULT_BAD_VALUE},
        {{sheets[0], sheets[1]}, 1e-6, SEW_RESULT_SOLID, 3, 0, FAULT_BAD_VALUE},
        {{sheets[0], 999999}, 1e-6, SEW_RESULT_SOLID, 3, SEW_TREATMENT, FAULT_NOT_AN_ENTITY},
        {{}, 1e-6, SEW_RESULT_SOLID, 3, SEW_TREATMENT, FAULT_BAD_VALUE},
    };
    // The rows use the same sheets one after another, so a refusal that altered a sheet would also
    // upset the rows after it.
    for (const Case& c : cases) {
        const int before = edsps_live_entity_count();
        EXPECT_EQ(sewBodies(c.bodies, c.gap, c.kind, c.version, c.treatment).rc, c.rc);
        EXPECT_EQ(edsps_live_entity_count(), before);
    }
    for (int s : sheets) EXPECT_EQ(faces(s).size(), 1u);
}

// ---- Trimmed sheets -----------------------------------------------------------------------

// An SP-curve on the surface: the straight (u, v) segment from a to b.
int segment(int surface, double u0, double v0, double u1, double v1) {
    // Order 2 means degree 1, and two control points then need 2 + 2 = 4 knots. With the end knots
    // doubled the curve starts exactly at the first point and ends at the second.
    int dim = 2, order = 2, n = 2, nprops = 0, prop = 0, count = 0, list = 0, ifail = -1;
    double pts[4] = {u0, v0, u1, v1}, knots[4] = {0, 0, 1, 1};
    CRSPCU(&surface, &dim, &order, &n, pts, knots, &nprops, &prop, &count, &list, &ifail);
    EXPECT_EQ(ifail, 0);
    // CRSPCU returns a list of curves, not a curve; one segment gives one item to take from it.
    return listItems(list)[0];
}

// A closed (u, v) polygon of SP-curves through the corners, as a tag list.
int polygonLoop(int surface, const std::vector<std::pair<double, double>>& corners) {
    std::vector<int> curves;
    for (size_t i = 0; i < corners.size(); ++i) {
        const auto& a = corners[i];
        // The index wraps, so the last corner is joined to the first: three corners give the
        // segments 0-1, 1-2 and 2-0.
        const auto& b = corners[(i + 1) % corners.size()];
        curves.push_back(segment(surface, a.first, a.second, b.first, b.second));
    }
    return tagList(curves);
}

// Two separate answers: ifail says whether the call was accepted, state how well the loops closed
// at the given tolerance. A sheet can exist with a state other than TRIM_STATE_OK.
struct Trimmed {
    int sheet = 0, state = 0, ifail = -1;
};

Trimmed trimmedSheet(int surface, std::vector<int> loops, double tol, int option = TRIM_SHEET_SINGLE_TRY) {
    // The count nt passed below must match the length of this array.
    const int tokens[3] = {TRIM_SHEET_TOKEN_1, TRIM_SHEET_TOKEN_3, TRIM_SHEET_TOKEN_2};
    int flag = 1, n = int(loops.size()), nt = 3, nfaces = 0;
    double tol2 = 1e-8;
    Trimmed t;
    CRTSFA(&surface, &flag, &n, loops.data(), &tol, &tol2, &option, &nt, tokens, &t.sheet, &nfaces, &t.state,
           &t.ifail);
    return t;
}

double areaOf(int sheet) { return volume(sheet); }  // the amount of a sheet is its area

TEST_F(EdspsSewing, TrimmedSheetOfAPlaneWithAHole) {
    const int plane = planeSurface(0, 0, 1, 0, 0, 1);
    const int outer = polygonLoop(plane, {{0, 0}, {4, 0}, {4, 3}, {0, 3}});
    // The hole runs the same way round as the outer loop: the face is turned to bound the region.
    const int hole = polygonLoop(plane, {{1, 1}, {2, 1}, {2, 2}, {1, 2}});
    Trimmed t = trimmedSheet(plane, {outer, hole}, 1e-6);
    ASSERT_EQ(t.ifail, 0);
    EXPECT_EQ(t.state, TRIM_STATE_OK);
    EXPECT_EQ(bodyType(t.sheet), BODY_TYPE_SHEET);
    // The outer rectangle is 4 x 3 = 12 and the hole takes away 1.
    EXPECT_NEAR(areaOf(t.sheet), 11.0, 1e-6);
    // Four edges from the outer loop and four from the hole.
    EXPECT_EQ(edges(t.sheet).size(), 8u);
    EXPECT_EQ(checkFaults(t.sheet), 0);
    EXPECT_NEAR(box(t.sheet)[2], 1.0, 1e-6);  // the box takes in the edge tolerance
    // The loops and the surface stay free entities of their own.
    EXPECT_TRUE(alive(plane));
    for (int c : listItems(outer)) EXPECT_TRUE(alive(c));
}

TEST_F(EdspsSewing, TrimmedSheetOfACylinderBetweenTwoCircles) {
    int solid = makeCylinder(0, 0, 0, 2.0, 10.0);
    // The cylinder found here belongs to the solid, so a free copy of it is made to carry the
    // trimmed sheet.
    int cyl = surfaceOf(faceOfSurfaceClass(solid, CLASS_CYLINDER)), copy = 0, ifail = 0;
    COPYEN(&cyl, &copy, &ifail);
    ASSERT_EQ(ifail, 0);
    const double turn = 2.0 * kPi;
    // On the cylinder u is the angle and v the height, so one segment from u = 0 to 2 pi ends
    // where it began and is a closed loop by itself. The top one runs the other way round, at
    // height 7.
    const int bottom = tagList({segment(copy, 0, 1, turn, 1)});
    const int top = tagList({segment(copy, turn, 7, 0, 7)});
    Trimmed t = trimmedSheet(copy, {bottom, top}, 1e-6);
    ASSERT_EQ(t.ifail, 0);
    EXPECT_EQ(t.state, TRIM_STATE_OK);
    // Circumference times height: 2 pi x 2 x (7 - 1), about 75.4.
    EXPECT_NEAR(areaOf(t.sheet), turn * 2.0 * 6.0, 1e-4);
    EXPECT_EQ(checkFaults(t.sheet), 0);
}

TEST_F(EdspsSewing, TrimmedSheetStatesFollowTheTolerance) {
    const int plane = planeSurface(0, 0, 0, 0, 0, 1);
    // A loop whose last corner misses the first by 1e-4.
    std::vector<int> curves{segment(plane, 0, 0, 2, 0), segment(plane, 2, 0, 2, 2), segment(plane, 2, 2, 0, 2),
                            segment(plane, 0, 2, 0, 1e-4)};
    const int loop = tagList(curves);
    // A tolerance of 1e-6 cannot bridge the 1e-4 opening. The state reports that, while ifail
    // stays 0.
    Trimmed small = trimmedSheet(plane, {loop}, 1e-6, TRIM_SHEET_RETRYING);
    ASSERT_EQ(small.ifail, 0);
    EXPECT_EQ(small.state, TRIM_STATE_TOLERANCE_TOO_SMALL);
    EXPECT_NE(small.sheet, 0);  // made all the same
    // Now the tolerance is ten times the opening, so the loop counts as closed. The sliver at the
    // opening is at most about 1e-4 in area, well within the bound on the area.
    Trimmed fits = trimmedSheet(plane, {loop}, 1e-3, TRIM_SHEET_RETRYING);
    EXPECT_EQ(fits.state, TRIM_STATE_OK);
    EXPECT_NEAR(areaOf(fits.sheet), 4.0, 1e-3);
    // A tolerance of 1.5 is close to the side length of 2, too coarse to tell the corners of the
    // loop apart reliably.
    Trimmed large = trimmedSheet(plane, {loop}, 1.5, TRIM_SHEET_RETRYING);
    EXPECT_EQ(large.state, TRIM_STATE_TOLERANCE_TOO_LARGE);
}

TEST_F(EdspsSewing, TrimmedSheetRefusals) {
    const int plane = planeSurface(0, 0, 0, 0, 0, 1);
    const int other = planeSurface(0, 0, 5, 0, 0, 1);
    const int loop = polygonLoop(plane, {{0, 0}, {1, 0}, {1, 1}});
    const int foreign = polygonLoop(other, {{0, 0}, {1, 0}, {1, 1}});
    int line = 0, ifail = 0;
    double p[3] = {0, 0, 0}, d[3] = {1, 0, 0};
    CRLICU(p, d, &line, &ifail);
    // A line in space is a curve but not an SP-curve, hence a wrong class and not a bad value.
    const int spaceCurve = tagList({line});
    const int empty = tagList({});
    struct Case {
        std::vector<int> loops;
        double tol;
        int option, ifail;
    } cases[] = {
        {{foreign}, 1e-6, TRIM_SHEET_SINGLE_TRY, FAULT_BAD_VALUE},
        {{spaceCurve}, 1e-6, TRIM_SHEET_SINGLE_TRY, FAULT_WRONG_CLASS},
        {{empty}, 1e-6, TRIM_SHEET_SINGLE_TRY, FAULT_BAD_VALUE},
        {{}, 1e-6, TRIM_SHEET_SINGLE_TRY, FAULT_BAD_VALUE},
        {{loop}, 0.0, TRIM_SHEET_SINGLE_TRY, FAULT_BAD_VALUE},
        {{loop}, 1e-6, 4, FAULT_BAD_VALUE},
    };
    for (const Case& c : cases) {
        const int before = edsps_live_entity_count();
        int surface = plane, flag = 0, n = int(c.loops.size()), nt = 0, sheet = 0, state = 0, got = -1;
        double tol = c.tol, tol2 = 0.0;
        int option = c.option;
        // With no loops a valid address is still passed, so the row tests the count of 0 and not a
        // null pointer.
        const int* loops = c.loops.empty() ? &loop : c.loops.data();
        // The token array and the face count are null in every row, yet no row expects
        // FAULT_NULL_ARGUMENT: the fault has to come from the row's own bad input.
        CRTSFA(&surface, &flag, &n, loops, &tol, &tol2, &option, &nt, nullptr, &sheet, nullptr, &state, &got);
        EXPECT_EQ(got, c.ifail);
        EXPECT_EQ(sheet, 0);
        EXPECT_EQ(edsps_live_entity_count(), before);
    }
}

// ---- Enquiries ----------------------------------------------------------------------------

TEST_F(EdspsSewing, EdgePrecisionAndGeometry) {
    int solid = makeBox(0, 0, 0, 2, 3, 4);
    int edge = edges(solid)[0];
    double precision = 0.0;
    ASSERT_EQ(PK_EDGE_ask_precision(edge, &precision), 0);
    EXPECT_NEAR(precision, 1e-7, 1e-12);
    PK_ENTITY_t curve = 0;
    PK_CLASS_t cls = 0;
    double ends[6] = {};
    PK_INTERVAL_t interval{};
    PK_LOGICAL_t sense = 0;
    ASSERT_EQ(PK_EDGE_ask_geometry(edge, 1, &curve, &cls, ends, &interval, &sense), 0);
    EXPECT_EQ(cls, CLASS_LINE);
    EXPECT_NE(curve, 0);
    // The first three values of ends are the start point and the last three the end point.
    const double length = std::sqrt(std::pow(ends[3] - ends[0], 2) + std::pow(ends[4] - ends[1], 2) +
                                    std::pow(ends[5] - ends[2], 2));
    EXPECT_NEAR(interval.value[1] - interval.value[0], length, 1e-9);  // a line runs at unit speed
    EXPECT_EQ(sense, 1);
    EXPECT_EQ(PK_EDGE_ask_precision(solid, &precision), FAULT_WRONG_CLASS);
    EXPECT_EQ(PK_EDGE_ask_geometry(edge, 1, &curve, &cls, ends, nullptr, &sense), FAULT_NULL_ARGUMENT);
}

TEST_F(EdspsSewing, SpcurveAndBcurveData) {
    const int plane = planeSurface(0, 0, 0, 0, 0, 1);
    const int sp = segment(plane, 1, 2, 3, 5);
    PK_SPCURVE_sf_t data{};
    ASSERT_EQ(PK_SPCURVE_ask(sp, &data), 0);
    EXPECT_EQ(data.surf, plane);
    PK_SPCURVE_sf_t again{};
    ASSERT_EQ(PK_SPCURVE_ask(sp, &again), 0);
    // Asking twice must give the same tag, so repeated enquiries do not pile up new curves.
    EXPECT_EQ(again.curve, data.curve);  // one parameter curve per SP-curve
    PK_BCURVE_sf_t b{};
    ASSERT_EQ(PK_BCURVE_ask(data.curve, &b), 0);
    EXPECT_EQ(b.degree, 1);
    EXPECT_EQ(b.n_vertices, 2);
    // The curve was made with two coordinates per point but is read back with three, so the second
    // point starts at index 3.
    EXPECT_EQ(b.vertex_dim, 3);
    EXPECT_EQ(b.periodic, PARAM_NOT_PERIODIC);
    // Knots come back as distinct values with multiplicities: 0, 0, 1, 1 is reported as two knots,
    // each counted twice.
    ASSERT_EQ(b.n_knots, 2);
    EXPECT_EQ(b.knot_mult[0], 2);
    EXPECT_DOUBLE_EQ(b.vertex[3], 3.0);
    EXPECT_DOUBLE_EQ(b.vertex[4], 5.0);
    // The three arrays belong to the caller after a successful enquiry and have to be freed one by
    // one.
    PK_MEMORY_free(b.vertex);
    PK_MEMORY_free(b.knot);
    PK_MEMORY_free(b.knot_mult);
    EXPECT_EQ(PK_SPCURVE_ask(data.curve, &data), FAULT_WRONG_CLASS);
    EXPECT_EQ(PK_BCURVE_ask(plane, &b), FAULT_WRONG_CLASS);
}

TEST_F(EdspsSewing, BsurfaceFormOfACylinderIsExactOverTheBox) {
    int solid = makeCylinder(0, 0, 0, 2.0, 10.0);
    int cyl = surfaceOf(faceOfSurfaceClass(solid, CLASS_CYLINDER));
    // The box lists low u, low v, high u, high v: half a turn around the cylinder, from height 1
    // to height 6.
    PK_UVBOX_t uv = {{0.0, 1.0, kPi, 6.0}};
    PK_ENTITY_t bs = 0;
    ASSERT_EQ(PK_SURF_make_bsurf(cyl, uv, 0, 0, 1e-6, &bs), 0);
    int cls = 0, ifail = 0, classes[8], maxn = 8;
    // Here cls receives the number of classes, so the last filled entry is the most specific one.
    ENENTY(&bs, &maxn, classes, &cls, &ifail);
    EXPECT_EQ(classes[cls - 1], CLASS_BSURFACE);
    // Points of the B-surface lie on the cylinder, within the box's height.
    for (double a : {0.0, 0.3, 0.7, 1.0})
        for (double b : {0.0, 0.5, 1.0}) {
            double out[3];
            int zero = 0, triangular = 0;
            // For example a = 0.3 and b = 0.5 give u of about 0.942 and v = 3.5. The B-surface is
            // therefore expected to keep the parameter range of the box.
            double u = a * kPi, v = 1.0 + 5.0 * b;  // the box's own parameters
            ENPOPS(&bs, &u, &v, &zero, &zero, &zero, &triangular, out, &ifail);
            ASSERT_EQ(ifail, 0);
            // The distance from the z axis must equal the radius far more closely than the 1e-6
            // asked for, which a mere approximation need not do.
            EXPECT_NEAR(std::hypot(out[0], out[1]), 2.0, 1e-9);
            EXPECT_GE(out[2], 1.0 - 1e-9);
            EXPECT_LE(out[2], 6.0 + 1e-9);
        }
    // Low and high u are both 1, so the box has no width and there is no surface to make.
    PK_UVBOX_t empty = {{1.0, 1.0, 1.0, 6.0}};
    EXPECT_EQ(PK_SURF_make_bsurf(cyl, empty, 0, 0, 1e-6, &bs), FAULT_BAD_VALUE);
}

}  // namespace
