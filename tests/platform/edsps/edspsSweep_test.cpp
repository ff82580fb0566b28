// Sweeps and revolutions of real profiles: face counts, lateral faces in the profile's edge
// order, the profile face's tag at the far cap, nothing made for degenerate input; scribing
// onto minimum bodies; CRFASU and RETLEN.
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace edspstest;
using namespace edsps;

namespace {

constexpr double kPi = 3.14159265358979323846;

int bodyType(int body) {
    int type = 0, ifail = 0;
    ENBYTY(&body, &type, &ifail);
    EXPECT_EQ(ifail, 0);
    return type;
}

struct SweepOut {
    int ifail = 0, count = -1, state = 0;
    std::vector<int> lateral, source;
};

SweepOut sweep(int entity, double x, double y, double z) {
    SweepOut o;
    double v[3] = {x, y, z};
    int lat = 0, src = 0;
    SWEENT(&entity, v, &lat, &src, &o.count, &o.state, &o.ifail);
    if (o.ifail == 0 && o.state == SWEEP_OK) {
        o.lateral = listItems(lat);
        o.source = listItems(src);
    }
    return o;
}

SweepOut revolve(int entity, double angle) {
    SweepOut o;
    double p[3] = {0, 0, 0}, d[3] = {0, 0, 1};
    int lat = 0, src = 0;
    SWIENT(&entity, p, d, &angle, &lat, &src, &o.count, &o.state, &o.ifail);
    if (o.ifail == 0 && o.state == SWEEP_OK) {
        o.lateral = listItems(lat);
        o.source = listItems(src);
    }
    return o;
}

bool faceHasEdge(int face, int edge) {
    int n = 0;
    PK_ENTITY_t* arr = nullptr;
    EXPECT_EQ(PK_FACE_ask_edges(face, &n, &arr), 0);
    bool found = false;
    for (int i = 0; i < n; ++i) found = found || arr[i] == edge;
    PK_MEMORY_free(arr);
    return found;
}

int minimumBody() {
    double origin[3] = {0, 0, 0};
    int body = 0, ifail = 0;
    CRMINO(origin, &body, &ifail);
    EXPECT_EQ(ifail, 0);
    return body;
}

int line(double px, double py, double pz, double dx, double dy, double dz) {
    double p[3] = {px, py, pz}, d[3] = {dx, dy, dz};
    int c = 0, ifail = 0;
    CRLICU(p, d, &c, &ifail);
    EXPECT_EQ(ifail, 0);
    return c;
}

int scribe(int body, int curve, std::vector<double> a, std::vector<double> b, std::vector<int>* newFaces = nullptr) {
    int el = 0, fl = 0, ifail = 0;
    SCRIBE(&body, &curve, a.data(), b.data(), &el, &fl, &ifail);
    if (newFaces != nullptr && ifail == 0) *newFaces = listItems(fl);
    return ifail;
}

}  // namespace

class EdspsSweepTest : public RecordedSessionTest {};

// A 4 x 2 rectangle swept 5 along +z: a box of 6 faces; the four side faces in the order of
// the profile's edges, each bounded by its source edge (now at the far end); the profile face
// keeps its tag (and its attributes) at z = 5; the start cap is new at z = 0.
TEST_F(EdspsSweepTest, LinearSweepOfASheet) {
    int plain = defineAttdef("TEST_PLAIN", ATTDEF_CLASS_PLAIN, {CLASS_FACE}, {FIELD_TYPE_INT});
    int blk = makeBox(0, 0, 0.5, 4, 2, 1);
    int sheet = sheetFromBoxFace(blk, 2, 0.0);
    int profileFace = faces(sheet)[0];
    addIntAttrib(profileFace, plain, {7});
    std::vector<int> profileEdges = edges(sheet);
    ASSERT_EQ(profileEdges.size(), 4u);
    SweepOut o = sweep(sheet, 0, 0, 5);
    ASSERT_EQ(o.ifail, 0);
    ASSERT_EQ(o.state, SWEEP_OK);
    EXPECT_EQ(bodyType(sheet), BODY_TYPE_SOLID);
    EXPECT_EQ(faces(sheet).size(), 6u);
    ASSERT_EQ(o.count, 4);
    EXPECT_EQ(o.source, profileEdges);
    for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(faceHasEdge(o.lateral[i], o.source[i])) << i;
    ASSERT_TRUE(alive(profileFace));
    EXPECT_EQ(faces(sheet)[0], profileFace);
    std::vector<double> cap = box(profileFace);
    EXPECT_NEAR(cap[2], 5.0, 1e-9);
    EXPECT_NEAR(cap[5], 5.0, 1e-9);
    EXPECT_EQ(intsOf(attribs(profileFace, plain).at(0)), std::vector<int>{7});
    int startCaps = 0;
    for (int f : faces(sheet)) {
        std::vector<double> b = box(f);
        if (std::fabs(b[2]) < 1e-9 && std::fabs(b[5]) < 1e-9) {
            ++startCaps;
            EXPECT_NE(f, profileFace);
            EXPECT_TRUE(attribs(f, plain).empty());
        }
    }
    EXPECT_EQ(startCaps, 1);
    EXPECT_NEAR(volume(sheet), 40.0, 1e-9);
    // Sweeping against the face normal gives a solid on the vector's side too.
    int other = sheetFromBoxFace(blk, 2, 0.0);
    ASSERT_EQ(sweep(other, 0, 0, -3).state, SWEEP_OK);
    EXPECT_NEAR(volume(other), 24.0, 1e-9);
    EXPECT_NEAR(box(other)[2], -3.0, 1e-9);
}

// The far cap of a sweep and of a part turn is geometry of its own at the far end: its
// surface and its edges' curves keep their tags when asked again, and the surface lies at the
// cap, not where the profile started.
TEST_F(EdspsSweepTest, FarCapHasItsOwnGeometry) {
    struct Case {
        const char* name;
        int boxFace;
        double offset;
        bool turn;
        int axis;      // the coordinate fixed on the far cap's plane
        double value;  // and its value there
    };
    const Case cases[] = {
        {"sweep 5 along z", 2, 0.0, false, 2, 5.0},
        {"quarter turn about z of the face on y = -1", 1, -1.0, true, 0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int blk = makeBox(3, 0, 0.5, 2, 2, 1);
        int sheet = sheetFromBoxFace(blk, c.boxFace, c.offset);
        int cap = faces(sheet)[0];
        std::vector<int> capEdges = edges(sheet);
        ASSERT_EQ((c.turn ? revolve(sheet, kPi / 2) : sweep(sheet, 0, 0, 5)).state, SWEEP_OK);
        int s1 = 0, s2 = 0;
        ASSERT_EQ(PK_FACE_ask_surf(cap, &s1), 0);
        ASSERT_EQ(PK_FACE_ask_surf(cap, &s2), 0);
        EXPECT_NE(s1, 0);
        EXPECT_EQ(s1, s2);
        double p[3] = {0, 0, 0};
        ASSERT_EQ(PK_SURF_eval(s1, 0.3, 0.7, 0, 0, p), 0);
        EXPECT_NEAR(p[c.axis], c.value, 1e-9);
        for (int e : capEdges) {
            int c1 = 0, c2 = 0;
            ASSERT_EQ(PK_EDGE_ask_curve(e, &c1), 0);
            ASSERT_EQ(PK_EDGE_ask_curve(e, &c2), 0);
            EXPECT_NE(c1, 0);
            EXPECT_EQ(c1, c2) << e;
        }
    }
}

// A profile with a hole: laterals for all eight edges, ten faces, the right volume.
TEST_F(EdspsSweepTest, ProfileWithAHole) {
    int blk = makeBox(0, 0, 0.5, 10, 10, 1);
    int hole = makeCylinder(0, 0, -1, 2, 3);
    int opts[1] = {BOOL_SUBTRACT}, data[1] = {0}, n = 1, list = 0, count = 0, ifail = 0;
    BOPBYS(&blk, &hole, &n, opts, data, &list, &count, &ifail);
    ASSERT_EQ(ifail, 0);
    int sheet = sheetFromBoxFace(blk, 2, 0.0);
    std::vector<int> profileEdges = edges(sheet);
    ASSERT_EQ(profileEdges.size(), 5u);  // four lines and the hole's circle
    SweepOut o = sweep(sheet, 0, 0, 4);
    ASSERT_EQ(o.state, SWEEP_OK);
    EXPECT_EQ(o.source, profileEdges);
    EXPECT_EQ(faces(sheet).size(), 7u);
    EXPECT_NEAR(volume(sheet), (100.0 - kPi * 4.0) * 4.0, 1e-6);
}

// Nothing to sweep: a zero vector or one in the profile's plane gives 13403, no fault, and
// the profile as it was; a solid is refused.
TEST_F(EdspsSweepTest, DegenerateSweepsMakeNothing) {
    int blk = makeBox(0, 0, 0.5, 4, 2, 1);
    int sheet = sheetFromBoxFace(blk, 2, 0.0);
    std::vector<int> fs = faces(sheet), es = edges(sheet);
    for (std::vector<double> v : {std::vector<double>{0, 0, 0}, {1, 1, 0}}) {
        SweepOut o = sweep(sheet, v[0], v[1], v[2]);
        EXPECT_EQ(o.ifail, 0);
        EXPECT_EQ(o.state, SWEEP_FAILED);
        EXPECT_EQ(o.count, 0);
        EXPECT_EQ(faces(sheet), fs);
        EXPECT_EQ(edges(sheet), es);
        EXPECT_EQ(bodyType(sheet), BODY_TYPE_SHEET);
    }
    EXPECT_EQ(sweep(blk, 0, 0, 1).ifail, FAULT_WRONG_CLASS);
    edsps_seam_arm("SWEENT", FAULT_ALGORITHM);
    EXPECT_EQ(sweep(sheet, 0, 0, 1).ifail, FAULT_ALGORITHM);
    EXPECT_EQ(faces(sheet), fs);
    // The result-token seams: the sweep makes nothing and says so, once.
    for (const char* routine : {"SWEENT", "SWIENT"}) {
        edsps_seam_arm_state(routine, SWEEP_FAILED);
        SweepOut o = std::string(routine) == "SWEENT" ? sweep(sheet, 0, 0, 1) : revolve(sheet, 1.0);
        EXPECT_EQ(o.ifail, 0);
        EXPECT_EQ(o.state, SWEEP_FAILED);
        EXPECT_EQ(edsps_seam_pending(), 0);
        EXPECT_EQ(faces(sheet), fs);
    }
    int type = 0, surf = 0, state = 0, ifail = 0;
    edsps_seam_arm_state("CRFASU", SWEEP_FAILED);
    CRFASU(&fs[0], &type, &surf, &state, &ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(state, SWEEP_FAILED);
    CRFASU(&fs[0], &type, &surf, &state, &ifail);
    EXPECT_EQ(state, SWEEP_OK);
    EXPECT_EQ(type, CLASS_PLANE);
    EXPECT_EQ(sweep(sheet, 0, 0, 1).state, SWEEP_OK);
}

// Profile faces whose loop crosses itself sweep into nothing: a bow tie of straight edges, and
// one whose last side is an arc (the curved path of the test).
TEST_F(EdspsSweepTest, CrossingLoopsMakeNothing) {
    for (bool arc : {false, true}) {
        int body = minimumBody();
        const double corners[4][2] = {{-5, -5}, {5, 5}, {5, -5}, {-5, 5}};
        for (int i = 0; i < (arc ? 3 : 4); ++i) {
            const double* a = corners[i];
            const double* b = corners[(i + 1) % 4];
            int edge = line(a[0], a[1], 0, b[0] - a[0], b[1] - a[1], 0);
            ASSERT_EQ(scribe(body, edge, {a[0], a[1], 0}, {b[0], b[1], 0}), 0);
        }
        if (arc) {  // from (-5, 5) round through (-7.07, 0) to (-5, -5)
            double centre[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, radius = std::sqrt(50.0);
            int circle = 0, ifail = 0;
            CRCICU(centre, axis, &radius, &circle, &ifail);
            ASSERT_EQ(ifail, 0);
            ASSERT_EQ(scribe(body, circle, {-5, 5, 0}, {-5, -5, 0}), 0);
        }
        ASSERT_EQ(bodyType(body), BODY_TYPE_SHEET) << arc;
        std::vector<int> fs = faces(body);
        SweepOut o = sweep(body, 0, 0, 5);
        EXPECT_EQ(o.ifail, 0) << arc;
        EXPECT_EQ(o.state, SWEEP_FAILED) << arc;
        EXPECT_EQ(bodyType(body), BODY_TYPE_SHEET) << arc;
        EXPECT_EQ(faces(body), fs) << arc;
    }
}

// A wire of two lines swept into a sheet: one side face per edge, in edge order.
TEST_F(EdspsSweepTest, WireSweepsIntoASheet) {
    int w = minimumBody();
    ASSERT_EQ(scribe(w, line(0, 0, 0, 1, 0, 0), {0, 0, 0}, {3, 0, 0}), 0);
    ASSERT_EQ(scribe(w, line(3, 0, 0, 0, 1, 0), {3, 0, 0}, {3, 2, 0}), 0);
    EXPECT_EQ(bodyType(w), BODY_TYPE_WIRE);
    std::vector<int> es = edges(w);
    ASSERT_EQ(es.size(), 2u);
    SweepOut o = sweep(w, 0, 0, 2);
    ASSERT_EQ(o.state, SWEEP_OK);
    EXPECT_EQ(bodyType(w), BODY_TYPE_SHEET);
    EXPECT_EQ(o.source, es);
    ASSERT_EQ(o.lateral.size(), 2u);
    for (size_t i = 0; i < 2; ++i) EXPECT_TRUE(faceHasEdge(o.lateral[i], o.source[i]));
    EXPECT_EQ(faces(w).size(), 2u);
    // A vector along one of the lines would make a flat face: nothing is made.
    int w2 = minimumBody();
    ASSERT_EQ(scribe(w2, line(0, 0, 0, 1, 0, 0), {0, 0, 0}, {3, 0, 0}), 0);
    EXPECT_EQ(sweep(w2, 2, 0, 0).state, SWEEP_FAILED);
}

// A 2 x 1 rectangle at x 2..4 revolved about z: a quarter turn keeps the profile face at the
// end of the turn and makes a start cap; a full turn makes no caps.
TEST_F(EdspsSweepTest, Revolutions) {
    int blk = makeBox(3, 0, 0.5, 2, 2, 1);
    int sheet = sheetFromBoxFace(blk, 1, -1.0);  // the face on y = -1 (x 2..4, z 0..1)
    int profileFace = faces(sheet)[0];
    std::vector<int> es = edges(sheet);
    SweepOut o = revolve(sheet, kPi / 2);
    ASSERT_EQ(o.ifail, 0);
    ASSERT_EQ(o.state, SWEEP_OK);
    EXPECT_EQ(bodyType(sheet), BODY_TYPE_SOLID);
    EXPECT_EQ(faces(sheet).size(), 6u);
    EXPECT_EQ(o.source, es);
    EXPECT_EQ(o.count, 4);
    ASSERT_TRUE(alive(profileFace));
    EXPECT_NEAR(volume(sheet), kPi * (16.0 - 4.0) / 4.0, 1e-6);

    // A full turn: each profile edge becomes the hidden seam of its side face, keeping its tag
    // and attributes, so the side faces are listed with their sources.
    int full = sheetFromBoxFace(blk, 1, -1.0);
    int fullFace = faces(full)[0];
    std::vector<int> fullEdges = edges(full);
    int def = defineAttdef("SEAM_MARK", ATTDEF_CLASS_PLAIN, {CLASS_EDGE}, {FIELD_TYPE_INT});
    for (int e : fullEdges) addIntAttrib(e, def, {e});
    SweepOut f = revolve(full, 2 * kPi + 5e-9);
    ASSERT_EQ(f.state, SWEEP_OK);
    EXPECT_EQ(faces(full).size(), 4u);  // two cylinders, two annuli
    EXPECT_FALSE(alive(fullFace));
    EXPECT_NEAR(volume(full), kPi * (16.0 - 4.0), 1e-6);
    EXPECT_EQ(f.source, fullEdges);
    ASSERT_EQ(f.lateral.size(), 4u);
    std::vector<int> shown = edges(full);
    for (size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(alive(f.source[i]));
        EXPECT_EQ(std::count(shown.begin(), shown.end(), f.source[i]), 0) << "seams are not shown";
        EXPECT_EQ(intsOf(attribs(f.source[i], def).at(0)), std::vector<int>{f.source[i]});
        int owner = 0;
        ASSERT_EQ(PK_EDGE_ask_body(f.source[i], &owner), 0);
        EXPECT_EQ(owner, full);
    }
    // They die with the body.
    int ifail = 0;
    DELENT(&full, &ifail);
    ASSERT_EQ(ifail, 0);
    for (int e : f.source) EXPECT_FALSE(alive(e));

    int again = sheetFromBoxFace(blk, 1, -1.0);
    EXPECT_EQ(revolve(again, 0.0).state, SWEEP_FAILED);
    EXPECT_EQ(revolve(again, 7.0).ifail, FAULT_BAD_VALUE);
    EXPECT_EQ(bodyType(again), BODY_TYPE_SHEET);
}

// Scribing onto a minimum body: lines join end to end, the fourth closes the square and makes
// a planar face (a sheet); a circle alone gives a one-face sheet; bad ends are refused.
TEST_F(EdspsSweepTest, ScribeOntoMinimumBodies) {
    int b = minimumBody();
    EXPECT_EQ(bodyType(b), BODY_TYPE_MINIMUM);
    std::vector<int> made;
    ASSERT_EQ(scribe(b, line(0, 0, 0, 1, 0, 0), {0, 0, 0}, {2, 0, 0}, &made), 0);
    ASSERT_EQ(scribe(b, line(2, 0, 0, 0, 1, 0), {2, 0, 0}, {2, 2, 0}, &made), 0);
    ASSERT_EQ(scribe(b, line(2, 2, 0, -1, 0, 0), {2, 2, 0}, {0, 2, 0}, &made), 0);
    EXPECT_TRUE(made.empty());
    EXPECT_EQ(bodyType(b), BODY_TYPE_WIRE);
    EXPECT_EQ(vertices(b).size(), 4u);
    ASSERT_EQ(scribe(b, line(0, 2, 0, 0, -1, 0), {0, 2, 0}, {0, 0, 0}, &made), 0);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(bodyType(b), BODY_TYPE_SHEET);
    EXPECT_EQ(edges(b).size(), 4u);
    int type = 0, surf = 0, state = 0, ifail = 0;
    CRFASU(&made[0], &type, &surf, &state, &ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(state, SWEEP_OK);
    EXPECT_EQ(type, CLASS_PLANE);
    ASSERT_EQ(sweep(b, 0, 0, 1).state, SWEEP_OK);  // the square is a profile
    EXPECT_NEAR(volume(b), 4.0, 1e-9);

    double c[3] = {0, 0, 0}, z[3] = {0, 0, 1}, r = 3;
    int circle = 0;
    CRCICU(c, z, &r, &circle, &ifail);
    ASSERT_EQ(ifail, 0);
    int disc = minimumBody();
    ASSERT_EQ(scribe(disc, circle, {3, 0, 0}, {3, 0, 0}, &made), 0);
    EXPECT_EQ(bodyType(disc), BODY_TYPE_SHEET);
    EXPECT_EQ(made.size(), 1u);

    int m = minimumBody();
    EXPECT_EQ(scribe(m, line(0, 0, 0, 1, 0, 0), {0, 1, 0}, {2, 0, 0}), FAULT_SCRIBE_ENDS);
    EXPECT_EQ(scribe(m, line(0, 0, 0, 1, 0, 0), {1, 0, 0}, {1, 0, 0}), FAULT_SCRIBE_DEGENERATE);
    EXPECT_EQ(bodyType(m), BODY_TYPE_MINIMUM);
    int blk = makeBox(0, 0, 0, 1, 1, 1);
    EXPECT_EQ(scribe(blk, line(0, 0, 0, 1, 0, 0), {0, 0, 0}, {1, 0, 0}), FAULT_NOT_BUILT);
}

// RETLEN: an edge of a primitive is exact.
TEST_F(EdspsSweepTest, ResetTolerance) {
    int blk = makeBox(0, 0, 0, 1, 1, 1);
    int e = edges(blk)[0], result = 0, ifail = 0;
    RETLEN(&e, &result, &ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(result, TOLERANCE_EXACT);
    edsps_seam_arm_state("RETLEN", TOLERANCE_TOLERANT);
    RETLEN(&e, &result, &ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(result, TOLERANCE_TOLERANT);
    int f = faces(blk)[0];
    RETLEN(&f, &result, &ifail);
    EXPECT_EQ(ifail, FAULT_WRONG_CLASS);
}

// A swept body moved by a translation: every vertex moves by it, every tag stays.
TEST_F(EdspsSweepTest, TranslationKeepsTags) {
    int blk = makeBox(0, 0, 0.5, 4, 2, 1);
    int sheet = sheetFromBoxFace(blk, 2, 0.0);
    ASSERT_EQ(sweep(sheet, 0, 0, 5).state, SWEEP_OK);
    std::vector<int> fs = faces(sheet), es = edges(sheet), vs = vertices(sheet);
    std::vector<std::vector<double>> before;
    for (int v : vs) before.push_back(box(v));
    double m[16] = {1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1};
    int t = 0, ifail = 0;
    CRETFM(m, &t, &ifail);
    ASSERT_EQ(ifail, 0);
    APPTRA(&sheet, &t, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(faces(sheet), fs);
    EXPECT_EQ(edges(sheet), es);
    ASSERT_EQ(vertices(sheet), vs);
    for (size_t i = 0; i < vs.size(); ++i) {
        std::vector<double> now = box(vs[i]);
        EXPECT_NEAR(now[0], before[i][0] + 1, 1e-9);
        EXPECT_NEAR(now[1], before[i][1] + 2, 1e-9);
        EXPECT_NEAR(now[2], before[i][2] + 3, 1e-9);
    }
    EXPECT_NEAR(volume(sheet), 40.0, 1e-9);
}
