// Scribing onto faces: one edge per curve, clipped to the face; a dangling edge leaves the face
// count as it was, a chain that closes a loop splits the face; the body stays valid and keeps
// its volume; refused curves change nothing and leave nothing behind. Scribe mode 1 keeps a
// closed chain on a wire body a wire.
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"

#include <algorithm>
#include <cmath>

using namespace edspstest;
using namespace edsps;

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Scribed {
    int ifail = 0;
    std::vector<int> edges, faces;
};

Scribed scribe(int target, int curve, std::vector<double> a, std::vector<double> b) {
    Scribed out;
    int el = 0, fl = 0;
    SCRIBE(&target, &curve, a.data(), b.data(), &el, &fl, &out.ifail);
    if (out.ifail == 0) {
        out.edges = listItems(el);
        out.faces = listItems(fl);
    }
    for (int list : {el, fl}) {
        int l = list, ifail = 0;
        if (l != 0) DELENT(&l, &ifail);
    }
    return out;
}

int line(double px, double py, double pz, double dx, double dy, double dz) {
    double p[3] = {px, py, pz}, d[3] = {dx, dy, dz};
    int c = 0, ifail = 0;
    CRLICU(p, d, &c, &ifail);
    EXPECT_EQ(ifail, 0);
    return c;
}

bool faceHasEdge(int face, int edge) {
    int n = 0;
    PK_ENTITY_t* arr = nullptr;
    EXPECT_EQ(PK_FACE_ask_edges(face, &n, &arr), 0);
    const bool found = std::find(arr, arr + n, edge) != arr + n;
    PK_MEMORY_free(arr);
    return found;
}

int bodyType(int body) {
    int type = 0, ifail = 0;
    ENBYTY(&body, &type, &ifail);
    EXPECT_EQ(ifail, 0);
    return type;
}

double edgeLength(int edge) {
    const std::vector<double> b = box(edge);
    return std::sqrt((b[3] - b[0]) * (b[3] - b[0]) + (b[4] - b[1]) * (b[4] - b[1]) + (b[5] - b[2]) * (b[5] - b[2]));
}

}  // namespace

class EdspsScribeTest : public RecordedSessionTest {};

// On the top face of a 10-cube: an open line is one dangling edge of that face; a second line
// running on past the face is clipped at its boundary and still closes nothing; a third line
// from the other end of the first to the opposite side closes the chain across the face, which
// splits in two. The cube stays one valid solid of the same volume.
TEST_F(EdspsScribeTest, OpenCurvesDangleUntilTheChainClosesALoop) {
    const int blk = makeBox(0, 0, 5, 10, 10, 10);
    const int top = entityWithBox(faces(blk), {-5, -5, 10, 5, 5, 10});
    ASSERT_NE(top, 0);

    Scribed first = scribe(top, line(-2, 0, 10, 1, 0, 0), {-2, 0, 10}, {2, 0, 10});
    ASSERT_EQ(first.ifail, 0);
    ASSERT_EQ(first.edges.size(), 1u);
    EXPECT_TRUE(first.faces.empty());
    EXPECT_EQ(faces(blk).size(), 6u);
    EXPECT_EQ(edges(blk).size(), 13u);
    EXPECT_TRUE(faceHasEdge(top, first.edges[0]));
    EXPECT_NEAR(edgeLength(first.edges[0]), 4.0, 1e-9);
    EXPECT_EQ(checkFaults(blk), 0);

    Scribed second = scribe(top, line(2, 0, 10, 0, 1, 0), {2, 0, 10}, {2, 8, 10});
    ASSERT_EQ(second.ifail, 0);
    ASSERT_EQ(second.edges.size(), 1u);
    EXPECT_TRUE(second.faces.empty());
    EXPECT_EQ(faces(blk).size(), 6u);
    EXPECT_NEAR(edgeLength(second.edges[0]), 5.0, 1e-9) << "clipped at the face's boundary";

    Scribed third = scribe(top, line(-2, 0, 10, 0, -1, 0), {-2, 0, 10}, {-2, -9, 10});
    ASSERT_EQ(third.ifail, 0);
    ASSERT_EQ(third.edges.size(), 1u);
    ASSERT_EQ(third.faces.size(), 1u);
    EXPECT_EQ(faces(blk).size(), 7u);
    EXPECT_TRUE(alive(top));
    for (int e : {first.edges[0], second.edges[0], third.edges[0]}) {
        EXPECT_TRUE(faceHasEdge(top, e)) << e;
        EXPECT_TRUE(faceHasEdge(third.faces[0], e)) << e;
    }
    EXPECT_EQ(bodyType(blk), BODY_TYPE_SOLID);
    EXPECT_EQ(checkFaults(blk), 0);
    EXPECT_NEAR(volume(blk), 1000.0, 1e-6);
}

// Closed curves: a circle inside the bottom face cuts out a disc; a generator line of a full
// cylindrical face, run past both ends, parts it into two faces that no longer close on
// themselves.
TEST_F(EdspsScribeTest, ClosedLoopsSplitTheFace) {
    const int blk = makeBox(0, 0, 5, 10, 10, 10);
    const int bottom = entityWithBox(faces(blk), {-5, -5, 0, 5, 5, 0});
    double c[3] = {1, 1, 0}, z[3] = {0, 0, 1}, r = 2;
    int circle = 0, ifail = 0;
    CRCICU(c, z, &r, &circle, &ifail);
    ASSERT_EQ(ifail, 0);
    Scribed disc = scribe(bottom, circle, {3, 1, 0}, {3, 1, 0});
    ASSERT_EQ(disc.ifail, 0);
    EXPECT_EQ(disc.edges.size(), 1u);
    ASSERT_EQ(disc.faces.size(), 1u);
    EXPECT_EQ(faces(blk).size(), 7u);
    EXPECT_EQ(checkFaults(blk), 0);
    EXPECT_NEAR(volume(blk), 1000.0, 1e-6);

    const int cyl = makeCylinder(0, 0, 0, 5, 20);
    const int side = faceOfSurfaceClass(cyl, CLASS_CYLINDER);
    ASSERT_NE(side, 0);
    Scribed cut = scribe(side, line(-5, 0, 0, 0, 0, 1), {-5, 0, -1e-3}, {-5, 0, 20 + 1e-3});
    ASSERT_EQ(cut.ifail, 0);
    EXPECT_EQ(cut.edges.size(), 1u);
    ASSERT_EQ(cut.faces.size(), 1u);
    EXPECT_EQ(faces(cyl).size(), 4u);
    EXPECT_EQ(checkFaults(cyl), 0);
    EXPECT_NEAR(volume(cyl), kPi * 25.0 * 20.0, 1e-6);
    for (int f : {side, cut.faces[0]}) {
        const std::vector<double> b = box(f);
        EXPECT_NEAR(b[3] - b[0], 10.0, 1e-6);
        EXPECT_NEAR(b[4] - b[1], 5.0, 1e-6) << "half a turn: one side of the axis";
    }
}

// Curves the face cannot take: off its surface, or on its plane but outside it. The body is as
// it was and no list or other entity is left behind. A curve along an existing edge adds
// nothing.
TEST_F(EdspsScribeTest, RefusedCurvesChangeNothing) {
    const int blk = makeBox(0, 0, 5, 10, 10, 10);
    const int top = entityWithBox(faces(blk), {-5, -5, 10, 5, 5, 10});
    const int offSurface = line(-2, 0, 11, 1, 0, 0), outside = line(-2, 20, 10, 1, 0, 0);
    const int alongEdge = line(-5, -5, 10, 1, 0, 0);
    const int live = edsps_live_entity_count();
    EXPECT_EQ(scribe(top, offSurface, {-2, 0, 11}, {2, 0, 11}).ifail, FAULT_BAD_VALUE);
    EXPECT_EQ(scribe(top, outside, {-2, 20, 10}, {2, 20, 10}).ifail, FAULT_BAD_VALUE);
    EXPECT_EQ(scribe(top, offSurface, {-2, 1, 11}, {2, 0, 11}).ifail, FAULT_SCRIBE_ENDS);
    EXPECT_EQ(edsps_live_entity_count(), live);
    EXPECT_EQ(faces(blk).size(), 6u);
    EXPECT_EQ(edges(blk).size(), 12u);

    Scribed along = scribe(top, alongEdge, {-5, -5, 10}, {5, -5, 10});
    ASSERT_EQ(along.ifail, 0);
    EXPECT_TRUE(along.edges.empty());
    EXPECT_TRUE(along.faces.empty());
    EXPECT_EQ(edges(blk).size(), 12u);
}

// A closed square chain on a minimum body: faced in scribe mode 0, kept a closed wire in mode 1.
TEST_F(EdspsScribeTest, ScribeModeOneKeepsClosedChainsWires) {
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        int p = INTP_SCRIBE_MODE, ifail = 0;
        double none = 0.0;
        SEINTP(&p, &mode, &none, &ifail);
        ASSERT_EQ(ifail, 0);
        double origin[3] = {0, 0, 0};
        int body = 0;
        CRMINO(origin, &body, &ifail);
        const double pts[5][3] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}};
        Scribed last;
        for (int i = 0; i < 4; ++i) {
            const double* a = pts[i];
            const double* b = pts[i + 1];
            last = scribe(body, line(a[0], a[1], a[2], b[0] - a[0], b[1] - a[1], b[2] - a[2]), {a[0], a[1], a[2]},
                          {b[0], b[1], b[2]});
            ASSERT_EQ(last.ifail, 0);
        }
        EXPECT_EQ(bodyType(body), mode == 1 ? BODY_TYPE_WIRE : BODY_TYPE_SHEET);
        EXPECT_EQ(last.faces.size(), mode == 1 ? 0u : 1u);
        EXPECT_EQ(edges(body).size(), 4u);
        EXPECT_EQ(vertices(body).size(), 4u);
        const int zero = 0;
        SEINTP(&p, &zero, &none, &ifail);
    }
}
