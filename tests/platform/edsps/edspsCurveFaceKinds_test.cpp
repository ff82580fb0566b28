// Crossing kinds of lines lying in a face's plane: entering and leaving, stretches along the
// boundary, touches from either side, ends on the face, and what each point hits.
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"

#include "gtest/gtest.h"

#include <cmath>
#include <string>
#include <vector>

using namespace edsps;
using namespace edspstest;

namespace {

class CurveFaceKindsTest : public RecordedSessionTest {};

// What INCUFA gives for the line from a to b bounded by them: kind, x, y and what was hit
// ('f' the face, 'e' an edge, 'v' a vertex) of each point.
struct Point {
    int kind;
    double x, y;
    char hit;
};

std::vector<Point> crossings(int face, std::vector<double> a, std::vector<double> b, int* ifail = nullptr) {
    const double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    int line = 0, fail = 0;
    CRLICU(a.data(), d, &line, &fail);
    EXPECT_EQ(fail, 0);
    int points = 0, kinds = 0, ents = 0, n = 0;
    INCUFA(&line, a.data(), b.data(), &face, &points, nullptr, nullptr, &kinds, &ents, &n, &fail);
    if (ifail) *ifail = fail;
    std::vector<Point> out;
    if (fail != 0) return out;
    const std::vector<double> xyz = realsOf(points);
    std::vector<int> k(static_cast<size_t>(n)), e = listItems(ents);
    int pos = 1;
    if (n > 0) GTINLI(&kinds, &pos, &n, k.data(), &fail);
    for (int i = 0; i < n; ++i) {
        int maxn = 4, classes[4] = {}, nc = 0, ifl = 0;
        ENENTY(&e[size_t(i)], &maxn, classes, &nc, &ifl);
        const int cls = nc >= 2 ? classes[1] : 0;
        const char hit = e[size_t(i)] == face ? 'f' : cls == CLASS_VERTEX ? 'v' : cls == CLASS_EDGE ? 'e' : '?';
        out.push_back({k[size_t(i)], xyz[3 * size_t(i)], xyz[3 * size_t(i) + 1], hit});
    }
    return out;
}

std::string describe(const std::vector<Point>& ps) {
    std::string s;
    for (const Point& p : ps)
        s += std::to_string(p.kind) + "@(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")" + p.hit + " ";
    return s;
}

void expectCrossings(const char* what, const std::vector<Point>& got, const std::vector<Point>& want) {
    SCOPED_TRACE(what);
    ASSERT_EQ(got.size(), want.size()) << describe(got);
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].kind, want[i].kind) << i << ": " << describe(got);
        EXPECT_NEAR(got[i].x, want[i].x, 1e-7) << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-7) << i;
        EXPECT_EQ(got[i].hit, want[i].hit) << i;
    }
}

int subtract(int body, int tool) {
    int opts[1] = {BOOL_SUBTRACT}, data[1] = {0}, one = 1, results = 0, count = 0, ifail = 0;
    BOPBYS(&body, &tool, &one, opts, data, &results, &count, &ifail);
    EXPECT_EQ(ifail, 0);
    return body;
}

// A line from a to b and the points it should give.
struct LineCase {
    const char* what;
    std::vector<double> a, b;
    std::vector<Point> want;
};

void expectCases(int face, const std::vector<LineCase>& cases) {
    for (const LineCase& c : cases) expectCrossings(c.what, crossings(face, c.a, c.b), c.want);
}

// The top face (z = 1) of a 10 x 10 x 2 block centred at the origin: the square [-5, 5]^2.
int squareTop(int block) {
    for (int f : faces(block)) {
        const std::vector<double> b = box(f);
        if (std::fabs(b[2] - 1.0) < 1e-9 && std::fabs(b[5] - 1.0) < 1e-9) return f;
    }
    return 0;
}

}  // namespace

// The square [-5, 5]^2: the kinds of every way a line can meet it, worked out from the picture.
TEST_F(CurveFaceKindsTest, LinesAcrossASquare) {
    const int face = squareTop(makeBox(0, 0, 0, 10, 10, 2));
    ASSERT_NE(face, 0);
    expectCases(face, {
        {"across: in through the left edge, out through the right",
         {-10, 1, 1}, {10, 1, 1}, {{CROSS_ENTER, -5, 1, 'e'}, {CROSS_LEAVE, 5, 1, 'e'}}},
        {"from inside: the start is an end on the face", {0, 1, 1}, {10, 1, 1},
         {{CROSS_CURVE_END, 0, 1, 'f'}, {CROSS_LEAVE, 5, 1, 'e'}}},
        {"wholly inside: both ends", {-2, 1, 1}, {3, 1, 1},
         {{CROSS_CURVE_END, -2, 1, 'f'}, {CROSS_CURVE_END, 3, 1, 'f'}}},
        {"wholly outside", {-10, 7, 1}, {10, 7, 1}, {}},
        {"through two corners", {-10, -10, 1}, {10, 10, 1},
         {{CROSS_ENTER, -5, -5, 'v'}, {CROSS_LEAVE, 5, 5, 'v'}}},
        {"touching a corner from outside", {0, 10, 1}, {10, 0, 1}, {{CROSS_TOUCH_OUTSIDE, 5, 5, 'v'}}},
        {"along the top edge", {-10, 5, 1}, {10, 5, 1},
         {{CROSS_ONTO_FROM_OUT, -5, 5, 'v'}, {CROSS_OFF_TO_OUT, 5, 5, 'v'}}},
        {"starting on the top edge, along it", {0, 5, 1}, {10, 5, 1},
         {{CROSS_CURVE_END, 0, 5, 'e'}, {CROSS_OFF_TO_OUT, 5, 5, 'v'}}},
        {"ending on the right edge from inside", {0, 1, 1}, {5, 1, 1},
         {{CROSS_CURVE_END, 0, 1, 'f'}, {CROSS_CURVE_END, 5, 1, 'e'}}},
    });
}

// The square with a notch [-1, 1] x [3, 5] cut from its top and a hole of radius 1 about
// (0, -2): reflex corners, a stretch along the notch's bottom from inside, and the hole.
TEST_F(CurveFaceKindsTest, NotchAndHoleGiveInsideStretchesAndTouches) {
    const int block = subtract(makeBox(0, 0, 0, 10, 10, 2), makeBox(0, 4, 0, 2, 2, 4));
    const int face = squareTop(subtract(block, makeCylinder(0, -2, -2, 1, 4)));
    ASSERT_NE(face, 0);
    expectCases(face, {
        {"along the notch's bottom: inside, along it, inside again", {-10, 3, 1}, {10, 3, 1},
         {{CROSS_ENTER, -5, 3, 'e'}, {CROSS_ONTO_FROM_IN, -1, 3, 'v'}, {CROSS_OFF_TO_IN, 1, 3, 'v'},
          {CROSS_LEAVE, 5, 3, 'e'}}},
        {"through the notch's reflex corner, inside on both sides", {-3, 5, 1}, {1, 1, 1},
         {{CROSS_CURVE_END, -3, 5, 'e'}, {CROSS_TOUCH_INSIDE, -1, 3, 'v'}, {CROSS_CURVE_END, 1, 1, 'f'}}},
        {"across the hole: out into the hole and back", {-10, -2, 1}, {10, -2, 1},
         {{CROSS_ENTER, -5, -2, 'e'}, {CROSS_LEAVE, -1, -2, 'e'}, {CROSS_ENTER, 1, -2, 'e'},
          {CROSS_LEAVE, 5, -2, 'e'}}},
        {"tangent to the hole, inside on both sides", {-10, -1, 1}, {10, -1, 1},
         {{CROSS_ENTER, -5, -1, 'e'}, {CROSS_TOUCH_INSIDE, 0, -1, 'e'}, {CROSS_LEAVE, 5, -1, 'e'}}},
    });
}

// A line piercing the face keeps its one kind; the face's own tag is what it hits.
TEST_F(CurveFaceKindsTest, PiercingLineKeepsTheSimpleKind) {
    const int face = squareTop(makeBox(0, 0, 0, 10, 10, 2));
    expectCrossings("through the plane", crossings(face, {1, 2, -5}, {1, 2, 5}), {{INTERSECT_SIMPLE, 1, 2, 'f'}});
}

