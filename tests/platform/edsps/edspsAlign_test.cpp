// Turning a face's surface to agree with the face: DETGEO, NEGENT of the detached surface and
// ATTGEO of it again rebuild the face on the reversed surface with nothing else changing.
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"

#include "gtest/gtest.h"

#include <cmath>
#include <vector>

using namespace edsps;
using namespace edspstest;

namespace {

class AlignTest : public RecordedSessionTest {};

int surfaceSense(int surface) {
    int type = 0, sense = -1, ifail = 0;
    double p[3], d[3], r1 = 0, r2 = 0;
    OUTSUR(&surface, &type, p, d, &r1, &r2, &sense, &ifail);
    EXPECT_EQ(ifail, 0);
    return sense;
}

// What must not change: area and centre, a point of the face with its outward normal (at the
// middle of its parameter box), how that point classifies, and the face's box.
struct FaceLook {
    double area = 0, centre[3] = {}, point[3] = {}, normal[3] = {}, box[6] = {};
    double surfaceNormal[3] = {};  // the surface's own, at the point
    int inside = 0;
};

FaceLook look(int face) {
    FaceLook f;
    int none = 0, per = 0, amount = 0, mass = 0, centre = 0, inertia = 0, ifail = 0;
    double acc = 0;
    MASSPR(&face, &none, nullptr, &acc, &per, &amount, &mass, &centre, &inertia, &ifail);
    EXPECT_EQ(ifail, 0);
    f.area = realsOf(amount).at(0);
    std::vector<double> c = realsOf(centre);
    for (int i = 0; i < 3; ++i) f.centre[i] = c.at(size_t(i));
    double ur[2], vr[2];
    ENPBEN(&face, ur, vr, &ifail);
    EXPECT_EQ(ifail, 0);
    int surface = 0;
    int sense = senseOf(face, &surface);
    double u = 0.5 * (ur[0] + ur[1]), v = 0.5 * (vr[0] + vr[1]), out[6];
    int zero = 0, flag = 1;
    ENPOPS(&surface, &u, &v, &zero, &zero, &flag, &zero, out, &ifail);
    EXPECT_EQ(ifail, 0);
    for (int i = 0; i < 3; ++i) {
        f.point[i] = out[i];
        f.normal[i] = sense ? -out[3 + i] : out[3 + i];
        f.surfaceNormal[i] = out[3 + i];
    }
    int three = 3;
    ENPIFA(&face, &three, f.point, &f.inside, &ifail);
    EXPECT_EQ(ifail, 0);
    ENBXEN(&face, f.box, &ifail);
    EXPECT_EQ(ifail, 0);
    return f;
}

void expectSame(const FaceLook& a, const FaceLook& b) {
    EXPECT_NEAR(a.area, b.area, 1e-9 * std::max(1.0, a.area));
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(a.centre[i], b.centre[i], 1e-9);
        EXPECT_NEAR(a.point[i], b.point[i], 1e-9);
        EXPECT_NEAR(a.normal[i], b.normal[i], 1e-9);
    }
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(a.box[i], b.box[i], 1e-7);
    EXPECT_EQ(a.inside, CONTAINMENT_INSIDE);
    EXPECT_EQ(b.inside, CONTAINMENT_INSIDE);
}

// Detach, negate, attach again (the face keeps its outward normal); the last fault.
int turnSurface(int face) {
    int surface = 0, one = 1, ifail = 0;
    senseOf(face, &surface);
    DETGEO(&face, &ifail);
    if (ifail != 0) return ifail;
    NEGENT(&surface, &ifail);
    if (ifail != 0) return ifail;
    ATTGEO(&face, &surface, &one, &ifail);
    return ifail;
}

// Everything a body shows, with the fins' senses, and whether it checks clean.
struct BodyLook {
    std::vector<int> faces, edges, vertices, loops, fins, positive;
    double volume = 0;
};

BodyLook lookAt(int body) {
    BodyLook b;
    b.faces = faces(body);
    b.edges = edges(body);
    b.vertices = vertices(body);
    b.loops = askTags(PK_BODY_ask_loops, body);
    b.fins = askTags(PK_BODY_ask_fins, body);
    for (int f : b.fins) {
        PK_LOGICAL_t pos = 0;
        EXPECT_EQ(PK_FIN_is_positive(f, &pos), 0);
        b.positive.push_back(pos);
    }
    int none = 0, per = 0, amount = 0, mass = 0, centre = 0, inertia = 0, ifail = 0;
    double acc = 0;
    MASSPR(&body, &none, nullptr, &acc, &per, &amount, &mass, &centre, &inertia, &ifail);
    EXPECT_EQ(ifail, 0);
    b.volume = realsOf(amount).at(0);
    return b;
}

void expectSame(const BodyLook& a, const BodyLook& b) {
    EXPECT_EQ(a.faces, b.faces);
    EXPECT_EQ(a.edges, b.edges);
    EXPECT_EQ(a.vertices, b.vertices);
    EXPECT_EQ(a.loops, b.loops);
    EXPECT_EQ(a.fins, b.fins);
    EXPECT_EQ(a.positive, b.positive);
    EXPECT_NEAR(a.volume, b.volume, 1e-9 * std::max(1.0, a.volume));
}

// Turns every face's surface over and checks that nothing a user sees changed but the
// sense flag and the surface's own normal; then back again.
void turnEveryFace(int body) {
    int def = defineAttdef("ALIGN_MARK", ATTDEF_CLASS_PLAIN, {CLASS_FACE}, {FIELD_TYPE_INT});
    const BodyLook before = lookAt(body);
    ASSERT_EQ(checkFaults(body), 0);
    for (int pass = 0; pass < 2; ++pass)
        for (int f : before.faces) {
            SCOPED_TRACE(testing::Message() << "pass " << pass << " face " << f);
            int surface = 0;
            int sense = senseOf(f, &surface);
            if (pass == 0) addIntAttrib(f, def, {f});
            const FaceLook was = look(f);
            ASSERT_EQ(turnSurface(f), 0);
            int after = 0;
            EXPECT_EQ(senseOf(f, &after), 1 - sense);
            EXPECT_EQ(after, surface);
            const FaceLook now = look(f);
            expectSame(was, now);
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(now.surfaceNormal[i], -was.surfaceNormal[i], 1e-9);
            EXPECT_EQ(intsOf(attribs(f, def).at(0)), std::vector<int>{f});
            EXPECT_EQ(checkFaults(body), 0);
        }
    expectSame(before, lookAt(body));
}

int revolvedSolid(const std::vector<std::pair<int, std::vector<std::vector<double>>>>& pieces) {
    double origin[3] = {0, 0, 0};
    int body = 0, ifail = 0;
    CRMINO(origin, &body, &ifail);
    EXPECT_EQ(ifail, 0);
    for (const auto& [curve, ends] : pieces) {
        int c = curve, el = 0, fl = 0;
        SCRIBE(&body, &c, ends[0].data(), ends[1].data(), &el, &fl, &ifail);
        EXPECT_EQ(ifail, 0);
    }
    double p[3] = {0, 0, 0}, d[3] = {0, 0, 1}, angle = 2 * M_PI;
    int lat = 0, src = 0, count = 0, state = 0;
    SWIENT(&body, p, d, &angle, &lat, &src, &count, &state, &ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(state, SWEEP_OK);
    return body;
}

int lineThrough(std::vector<double> p, std::vector<double> d) {
    int c = 0, ifail = 0;
    CRLICU(p.data(), d.data(), &c, &ifail);
    EXPECT_EQ(ifail, 0);
    return c;
}

int circleAt(std::vector<double> c, std::vector<double> axis, double r) {
    int t = 0, ifail = 0;
    CRCICU(c.data(), axis.data(), &r, &t, &ifail);
    EXPECT_EQ(ifail, 0);
    return t;
}

int classOfSurface(int face) {
    int s = 0, cls = 0;
    senseOf(face, &s);
    EXPECT_EQ(PK_ENTITY_ask_class(s, &cls), 0);
    return cls;
}

// A 40 x 30 x 10 block with a through hole of radius 5 along z, and its hole face.
int blockWithHole(int& hole) {
    int block = makeBox(0, 0, 0, 40, 30, 10);
    int pin = makeCylinder(0, 0, -10, 5, 20);
    int opts[1] = {BOOL_SUBTRACT}, data[1] = {0}, n = 1, list = 0, count = 0, ifail = 0;
    BOPBYS(&block, &pin, &n, opts, data, &list, &count, &ifail);
    EXPECT_EQ(ifail, 0);
    hole = 0;
    for (int f : faces(block))
        if (classOfSurface(f) == CLASS_CYLINDER) hole = f;
    return block;
}

}  // namespace

TEST_F(AlignTest, BlockFacesTurnOverWithNothingElseChanging) {
    int block = makeBox(0, 0, 0, 4, 3, 2);
    turnEveryFace(block);
    // The rule of the face wrapper: only faces that oppose their surface are turned.
    for (int f : faces(block)) {
        if (senseOf(f) == 1) {
            EXPECT_EQ(turnSurface(f), 0);
        }
    }
    for (int f : faces(block)) EXPECT_EQ(senseOf(f), 0);
    EXPECT_EQ(checkFaults(block), 0);
}

TEST_F(AlignTest, HoleFaceOfABlockAgreesWithItsCylinderAfterwards) {
    int hole = 0;
    int block = blockWithHole(hole);
    ASSERT_NE(hole, 0);
    int surface = 0;
    ASSERT_EQ(senseOf(hole, &surface), 1);
    EXPECT_EQ(surfaceSense(surface), 1);
    const BodyLook before = lookAt(block);
    const FaceLook was = look(hole);
    ASSERT_EQ(turnSurface(hole), 0);
    EXPECT_EQ(senseOf(hole), 0);
    EXPECT_EQ(surfaceSense(surface), 0);
    expectSame(was, look(hole));
    expectSame(before, lookAt(block));
    EXPECT_EQ(checkFaults(block), 0);
    // The surface's own normal now points into the hole: towards the axis.
    double p[3] = {5, 0, 1}, uv[2], out[6];
    int ifail = 0, zero = 0, flag = 1;
    ENPAPS(&surface, p, uv, &ifail);
    ASSERT_EQ(ifail, 0);
    ENPOPS(&surface, &uv[0], &uv[1], &zero, &zero, &flag, &zero, out, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_NEAR(out[3], -1.0, 1e-9);
    int n = 0;
    PK_ENTITY_t* users = nullptr;
    ASSERT_EQ(PK_SURF_ask_faces(surface, &n, &users), 0);
    EXPECT_EQ(n, 1);
    if (n == 1) {
        EXPECT_EQ(users[0], hole);
    }
    PK_MEMORY_free(users);

    // The body stays a working body: a later boolean through the hole succeeds.
    int cutter = makeBox(0, 0, 0, 60, 4, 4);
    int opts[1] = {BOOL_SUBTRACT}, data[1] = {0}, no = 1, list = 0, count = 0;
    BOPBYS(&block, &cutter, &no, opts, data, &list, &count, &ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(checkFaults(block), 0);
}

TEST_F(AlignTest, RevolvedSurfacesTurnByTheSameReversal) {
    struct Case {
        const char* what;
        int surfaceClass;
        std::vector<std::pair<int, std::vector<std::vector<double>>>> profile;  // in the xz plane
    } cases[] = {
        {"ring (revolved circle)", CLASS_REVOLVED_SURFACE, {{circleAt({10, 0, 0}, {0, 1, 0}, 3), {{13, 0, 0}, {13, 0, 0}}}}},
        {"sphere",
         CLASS_SPHERE,
         {{circleAt({0, 0, 0}, {0, 1, 0}, 3), {{0, 0, 3}, {0, 0, -3}}},
          {lineThrough({0, 0, 0}, {0, 0, 1}), {{0, 0, -3}, {0, 0, 3}}}}},
        {"cone",
         CLASS_CONE,
         {{lineThrough({0, 0, 0}, {1, 0, 0}), {{0, 0, 0}, {3, 0, 0}}},
          {lineThrough({3, 0, 0}, {-3, 0, 5}), {{3, 0, 0}, {0, 0, 5}}},
          {lineThrough({0, 0, 0}, {0, 0, 1}), {{0, 0, 5}, {0, 0, 0}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int body = revolvedSolid(c.profile);
        bool found = false;
        for (int f : faces(body)) found = found || classOfSurface(f) == c.surfaceClass;
        EXPECT_TRUE(found);
        turnEveryFace(body);
    }
}

TEST_F(AlignTest, RefusalsAndUndoneNegationsChangeNothing) {
    int hole = 0;
    int block = blockWithHole(hole);
    int surface = 0, one = 1, zero = 0, ifail = 0;
    senseOf(hole, &surface);
    const BodyLook before = lookAt(block);
    const FaceLook was = look(hole);

    NEGENT(&surface, &ifail);  // still used by its face
    EXPECT_EQ(ifail, FAULT_IN_USE);
    EXPECT_EQ(surfaceSense(surface), 1);

    DETGEO(&hole, &ifail);
    ASSERT_EQ(ifail, 0);
    DETGEO(&hole, &ifail);
    EXPECT_EQ(ifail, FAULT_BAD_VALUE);
    double ur[2], vr[2];
    ENPBEN(&hole, ur, vr, &ifail);
    EXPECT_EQ(ifail, FAULT_ALGORITHM);
    int n = -1;
    PK_ENTITY_t* users = nullptr;
    ASSERT_EQ(PK_SURF_ask_faces(surface, &n, &users), 0);
    EXPECT_EQ(n, 0);  // detached: used by no face
    NEGENT(&surface, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(surfaceSense(surface), 0);

    // Refused: another surface the face does not lie on, or a face that gives up its
    // outward normal.
    double p[3] = {0, 0, 0}, z[3] = {0, 0, 1};
    int plane = 0;
    CRPLSU(p, z, &plane, &ifail);
    ASSERT_EQ(ifail, 0);
    ATTGEO(&hole, &plane, &one, &ifail);
    EXPECT_EQ(ifail, FAULT_ALGORITHM);
    ATTGEO(&hole, &surface, &zero, &ifail);
    EXPECT_EQ(ifail, FAULT_NOT_BUILT);

    // Negated twice: attaching gives the face back its own surface, unchanged.
    NEGENT(&surface, &ifail);
    ASSERT_EQ(ifail, 0);
    ATTGEO(&hole, &surface, &one, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(senseOf(hole), 1);
    EXPECT_EQ(surfaceSense(surface), 1);
    expectSame(was, look(hole));
    expectSame(before, lookAt(block));

    // A failed attach leaves the face detached on its unchanged shape; a later one succeeds.
    DETGEO(&hole, &ifail);
    ASSERT_EQ(ifail, 0);
    NEGENT(&surface, &ifail);
    ASSERT_EQ(ifail, 0);
    edsps_seam_arm("ATTGEO", FAULT_ALGORITHM);
    ATTGEO(&hole, &surface, &one, &ifail);
    EXPECT_EQ(ifail, FAULT_ALGORITHM);
    ENPBEN(&hole, ur, vr, &ifail);
    EXPECT_EQ(ifail, FAULT_ALGORITHM);
    ATTGEO(&hole, &surface, &one, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(senseOf(hole), 0);
    expectSame(was, look(hole));
    expectSame(before, lookAt(block));
    EXPECT_EQ(checkFaults(block), 0);
}
