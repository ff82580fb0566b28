// Attaching another surface to a face (DETGEO, then ATTGEO of a free surface): the face is
// rebuilt on it keeping every tag, attribute and the outward side; the old surface becomes
// free geometry; tolerances widen where the boundary lies a little off the new surface; a
// surface that does not fit, or a sense that turns a solid's face over, changes nothing.
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"

#include "gtest/gtest.h"

#include <cmath>
#include <vector>

using namespace edsps;
using namespace edspstest;

namespace {

class AttachSurfaceTest : public RecordedSessionTest {};

double volumeOf(int body) {
    int none = 0, per = 0, amount = 0, mass = 0, centre = 0, inertia = 0, ifail = 0, one = 1;
    double acc = 0, v = 0;
    MASSPR(&body, &none, nullptr, &acc, &per, &amount, &mass, &centre, &inertia, &ifail);
    EXPECT_EQ(ifail, 0);
    GTRLLI(&amount, &one, &one, &v, &ifail);
    return v;
}

struct BodyLook {
    std::vector<int> faces, edges, vertices, loops, fins;
    double volume = 0;
};

BodyLook lookAt(int body) {
    return {faces(body), edges(body), vertices(body), askTags(PK_BODY_ask_loops, body),
            askTags(PK_BODY_ask_fins, body), volumeOf(body)};
}

void expectSameTopology(const BodyLook& a, const BodyLook& b, double volumeTol) {
    EXPECT_EQ(a.faces, b.faces);
    EXPECT_EQ(a.edges, b.edges);
    EXPECT_EQ(a.vertices, b.vertices);
    EXPECT_EQ(a.loops, b.loops);
    EXPECT_EQ(a.fins, b.fins);
    EXPECT_NEAR(a.volume, b.volume, volumeTol);
}

int facesOnSurface(int surface) {
    int n = -1;
    PK_ENTITY_t* arr = nullptr;
    EXPECT_EQ(PK_SURF_ask_faces(surface, &n, &arr), 0);
    PK_MEMORY_free(arr);
    return n;
}

// The face of a box with both bounds of coordinate k equal to value.
int faceAt(int body, int k, double value) {
    for (int f : faces(body)) {
        std::vector<double> b = box(f);
        if (std::fabs(b[size_t(k)] - value) < 1e-9 && std::fabs(b[size_t(k + 3)] - value) < 1e-9) return f;
    }
    ADD_FAILURE() << "no face there";
    return 0;
}

int plane(double x, double nx) { return planeSurface(x, 0, 0, nx, 0, 0); }

int detachAndAttach(int face, int surface, int sense) {
    int ifail = 0;
    DETGEO(&face, &ifail);
    if (ifail != 0) return ifail;
    ATTGEO(&face, &surface, &sense, &ifail);
    return ifail;
}

int classOf(int entity) {
    PK_CLASS_t c = 0;
    EXPECT_EQ(PK_ENTITY_ask_class(entity, &c), 0);
    return int(c);
}

double toleranceOf(int entity) {
    double t = 0;
    int ifail = 0;
    OUTLEN(&entity, &t, &ifail);
    EXPECT_EQ(ifail, 0);
    return t;
}

}  // namespace

// The face of a 2 x 2 x 2 block on x = 1 moves to another plane there: with the plane's
// normal along or against the outward one, and a plane 4e-7 off (the edges widen to it).
TEST_F(AttachSurfaceTest, AnotherPlaneOntoABlockFace) {
    struct Case {
        double x, nx;
    } cases[] = {{1.0, 1.0}, {1.0, -1.0}, {1.0 + 4e-7, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "plane x = " << c.x << " normal " << c.nx);
        int blk = makeBox(0, 0, 0, 2, 2, 2);
        int face = faceAt(blk, 0, 1.0);
        int def = defineAttdef("ATTACH_MARK", ATTDEF_CLASS_PLAIN, {CLASS_FACE}, {FIELD_TYPE_INT});
        addIntAttrib(face, def, {42});
        const BodyLook before = lookAt(blk);
        int old = surfaceOf(face);
        int next = plane(c.x, c.nx);
        ASSERT_EQ(detachAndAttach(face, next, c.nx > 0 ? 1 : 0), 0);

        int sense = -1;
        EXPECT_EQ(surfaceOf(face, &sense), next);
        EXPECT_EQ(sense, c.nx > 0 ? 0 : 1);
        expectSameTopology(before, lookAt(blk), 1e-5);
        EXPECT_EQ(intsOf(attribs(face, def).at(0)), std::vector<int>{42});
        EXPECT_EQ(checkFaults(blk), 0);
        EXPECT_EQ(box(face)[0], box(face)[3]);

        // The old surface is free: no face, deletable; the new one is the body's.
        ASSERT_TRUE(alive(old));
        EXPECT_EQ(facesOnSurface(old), 0);
        int ifail = 0;
        DELENT(&next, &ifail);
        EXPECT_EQ(ifail, FAULT_IN_USE);
        DELENT(&old, &ifail);
        EXPECT_EQ(ifail, 0);

        std::vector<int> faceEdges;
        for (int e : edges(blk))
            if (std::fabs(box(e)[0] - 1.0) < 1e-9 && std::fabs(box(e)[3] - 1.0) < 1e-9) faceEdges.push_back(e);
        ASSERT_EQ(faceEdges.size(), 4u);
        for (int e : faceEdges) {
            PK_EDGE_type_t type{};
            ASSERT_EQ(PK_EDGE_ask_type(e, &type), 0);
            if (c.x != 1.0) {
                EXPECT_GE(toleranceOf(e), 4e-7);
                EXPECT_EQ(type.precision, EDGE_TYPE_TOLERANT);
            } else {
                // Made tolerant for the change, then exact again.
                double t = 1e-5;
                SETLEN(&e, &t, nullptr, &ifail);
                int result = 0;
                RETLEN(&e, &result, &ifail);
                EXPECT_EQ(ifail, 0);
                EXPECT_EQ(result, TOLERANCE_EXACT);
                EXPECT_EQ(toleranceOf(e), 1e-8);
            }
        }
        DELENT(&blk, &ifail);
        EXPECT_EQ(ifail, 0);
        EXPECT_FALSE(alive(next));
    }
}

// A cylinder's side (a periodic face with a seam) onto a copy of its surface turned by one
// radian about the axis and moved along it: the p-curves are rebuilt across the new seam.
TEST_F(AttachSurfaceTest, CylinderSideOntoATurnedCopyOfItsSurface) {
    int cyl = makeCylinder(0, 0, 0, 1.0, 2.0);
    int side = 0;
    for (int f : faces(cyl))
        if (classOf(surfaceOf(f)) == CLASS_CYLINDER) side = f;
    ASSERT_NE(side, 0);
    const BodyLook before = lookAt(cyl);
    int sense = -1;
    int own = surfaceOf(side, &sense);
    int copy = 0, ifail = 0;
    COPYEN(&own, &copy, &ifail);
    ASSERT_EQ(ifail, 0);
    const double c = std::cos(1.0), s = std::sin(1.0);
    double m[16] = {c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0.5, 0, 0, 0, 1};
    int turn = 0;
    CRETFM(m, &turn, &ifail);
    ASSERT_EQ(ifail, 0);
    APPTRA(&copy, &turn, &ifail);
    ASSERT_EQ(ifail, 0);
    ASSERT_EQ(detachAndAttach(side, copy, 1 - sense), 0);
    EXPECT_EQ(surfaceOf(side), copy);
    expectSameTopology(before, lookAt(cyl), 1e-7);
    EXPECT_NEAR(volumeOf(cyl), 2.0 * M_PI, 1e-7);
    EXPECT_EQ(checkFaults(cyl), 0);
    EXPECT_EQ(facesOnSurface(own), 0);
}

// Failures change nothing: the face stays detached and takes its own surface back.
TEST_F(AttachSurfaceTest, SurfacesThatDoNotFitChangeNothing) {
    int blk = makeBox(0, 0, 0, 2, 2, 2);
    int other = makeBox(5, 0, 0, 1, 1, 1);
    int face = faceAt(blk, 0, 1.0);
    int own = surfaceOf(face);
    const BodyLook before = lookAt(blk);
    int curve = 0, ifail = 0;
    {
        double p[3] = {0, 0, 0}, d[3] = {1, 0, 0};
        CRLICU(p, d, &curve, &ifail);
        ASSERT_EQ(ifail, 0);
    }
    struct Case {
        const char* what;
        int surface, sense, fault;
    } cases[] = {
        {"a plane 0.1 away", plane(1.1, 1.0), 1, FAULT_ALGORITHM},
        {"a sense that turns the face inside out", plane(1.0, 1.0), 0, FAULT_BAD_VALUE},
        {"a plane across the face", plane(0.0, 1.0), 1, FAULT_ALGORITHM},
        {"the surface of another body", surfaceOf(faces(other)[0]), 1, FAULT_IN_USE},
        {"a curve", curve, 1, FAULT_WRONG_CLASS},
        {"a bad sense", plane(1.0, 1.0), 2, FAULT_BAD_VALUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DETGEO(&face, &ifail);
        ASSERT_EQ(ifail, 0);
        int s = c.surface, sense = c.sense;
        ATTGEO(&face, &s, &sense, &ifail);
        EXPECT_EQ(ifail, c.fault);
        EXPECT_EQ(facesOnSurface(own), 0) << "still detached";
        int one = 1;
        ATTGEO(&face, &own, &one, &ifail);
        EXPECT_EQ(ifail, 0);
        EXPECT_EQ(surfaceOf(face), own);
        expectSameTopology(before, lookAt(blk), 1e-12);
        EXPECT_EQ(checkFaults(blk), 0);
    }
    // Another surface onto a face that still has its own.
    int next = plane(1.0, 1.0), one = 1;
    ATTGEO(&face, &next, &one, &ifail);
    EXPECT_EQ(ifail, FAULT_BAD_VALUE);
    EXPECT_EQ(surfaceOf(face), own);
}
