// Which side of its fins a face lies on, and which way a face's normal runs against its
// surface: every fin of every loop, inner loops included, has its face on the left.
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"

#include <cmath>
#include <string>

using namespace edspstest;
using namespace edsps;

namespace {

struct Vec {
    double x = 0, y = 0, z = 0;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator*(double s, Vec a) { return {s * a.x, s * a.y, s * a.z}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec unit(Vec a) { return (1.0 / std::sqrt(dot(a, a))) * a; }

// The face's outward normal at the surface point nearest to p, and that point.
Vec faceNormalAt(int face, Vec p, Vec* onSurface) {
    PK_ENTITY_t surf = 0;
    PK_LOGICAL_t with = 1;
    EXPECT_EQ(PK_FACE_ask_oriented_surf(face, &surf, &with), 0);
    double at[3] = {p.x, p.y, p.z}, uv[2] = {0, 0}, point[3] = {0, 0, 0}, normal[3] = {0, 0, 0};
    EXPECT_EQ(PK_SURF_parameterise_vector(surf, at, uv), 0);
    EXPECT_EQ(PK_SURF_eval_with_normal(surf, uv, 0, 0, 0, point, normal), 0);
    if (onSurface != nullptr) *onSurface = {point[0], point[1], point[2]};
    Vec n{normal[0], normal[1], normal[2]};
    return with ? n : -1.0 * n;
}

int classify(int face, Vec p) {
    const double values[3] = {p.x, p.y, p.z};
    int n = 3, result = 0, ifail = 0;
    ENPIFA(&face, &n, values, &result, &ifail);
    EXPECT_EQ(ifail, 0);
    return result;
}

// For each fin: n the face normal and t the fin's direction at the edge's midpoint m. Of the two
// points m +- step (n x t), carried onto the face's surface, the face's classifier must find
// exactly the left one inside; the failures are described, one per fin.
std::vector<std::string> finsWithFaceOnTheRight(int body, double step) {
    std::vector<std::string> wrong;
    for (int face : faces(body))
        for (int loop : askTags(PK_FACE_ask_loops, face))
            for (int fin : askTags(PK_LOOP_ask_fins, loop)) {
                PK_ENTITY_t edge = 0, curve = 0;
                PK_LOGICAL_t positive = 1;
                PK_INTERVAL_t range{};
                EXPECT_EQ(PK_FIN_ask_edge(fin, &edge), 0);
                EXPECT_EQ(PK_FIN_is_positive(fin, &positive), 0);
                EXPECT_EQ(PK_EDGE_ask_curve(edge, &curve), 0);
                EXPECT_EQ(PK_EDGE_find_interval(edge, &range), 0);
                double pd[6] = {0, 0, 0, 0, 0, 0};
                EXPECT_EQ(PK_CURVE_eval(curve, 0.5 * (range.value[0] + range.value[1]), 1, pd), 0);
                const Vec mid{pd[0], pd[1], pd[2]};
                const Vec t = (positive ? 1.0 : -1.0) * unit({pd[3], pd[4], pd[5]});
                const Vec n = faceNormalAt(face, mid, nullptr);
                const Vec side = unit(cross(n, t));
                Vec left, right;
                faceNormalAt(face, mid + step * side, &left);
                faceNormalAt(face, mid - step * side, &right);
                const int inLeft = classify(face, left), inRight = classify(face, right);
                Vec inside = inLeft == CONTAINMENT_INSIDE ? left : right;
                const bool ok = (inLeft == CONTAINMENT_INSIDE) != (inRight == CONTAINMENT_INSIDE) &&
                                dot(cross(n, t), inside - mid) > 0;
                if (!ok)
                    wrong.push_back("face " + std::to_string(face) + " fin " + std::to_string(fin) + " at (" +
                                    std::to_string(mid.x) + ", " + std::to_string(mid.y) + ", " +
                                    std::to_string(mid.z) + ")");
            }
    return wrong;
}

int subtract(int target, int tool) {
    int opts[1] = {BOOL_SUBTRACT}, data[1] = {0}, n = 1, results = 0, nresults = 0, ifail = 0;
    BOPBYS(&target, &tool, &n, opts, data, &results, &nresults, &ifail);
    EXPECT_EQ(ifail, 0);
    return target;
}

int loopCount(int body) {
    int n = 0;
    for (int face : faces(body)) n += static_cast<int>(askTags(PK_FACE_ask_loops, face).size());
    return n;
}

}  // namespace

class FaceOrientationTest : public RecordedSessionTest {};

// A box, a plate with a through hole (inner loops on both flat faces), a cylinder (circle rings,
// seams left out) and a sharp L (a concave edge): [0, 20] x [0, 10] x [0, 20] less
// [2, 21] x [-1, 11] x [2, 21].
TEST_F(FaceOrientationTest, EveryFinHasItsFaceOnTheLeft) {
    struct Case {
        const char* name;
        int body;
        int loops;
    } cases[] = {
        {"box", makeBox(0, 0, 0, 4, 6, 8), 6},
        {"plate with hole", subtract(makeBox(0, 0, 0, 40, 30, 4), makeCylinder(5, 3, -5, 2, 10)), 10},
        {"cylinder", makeCylinder(1, 2, 3, 5, 20), 4},
        {"sharp L", subtract(makeBox(10, 5, 10, 20, 10, 20), makeBox(11.5, 5, 11.5, 19, 12, 19)), 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(loopCount(c.body), c.loops);
        EXPECT_EQ(finsWithFaceOnTheRight(c.body, 1e-2), std::vector<std::string>{});
    }
}

// A box's faces at its low corners run against their planes (Open CASCADE makes them reversed):
// the oriented normal is the surface's negated there, and points out of the box on every face.
TEST_F(FaceOrientationTest, OrientedSurfaceNegatesTheNormalOfAReversedFace) {
    int body = makeBox(0, 0, 0, 2, 4, 6);
    int reversed = 0, forward = 0;
    for (int face : faces(body)) {
        PK_ENTITY_t surf = 0;
        PK_LOGICAL_t with = 7;
        ASSERT_EQ(PK_FACE_ask_oriented_surf(face, &surf, &with), 0);
        int sense = 0;
        EXPECT_EQ(surfaceOf(face, &sense), surf);
        EXPECT_EQ(with, sense ? 0 : 1);  // IDSOFF's sense flag: 1 when the normal opposes
        std::vector<double> b = box(face);
        Vec centre{0.5 * (b[0] + b[3]), 0.5 * (b[1] + b[4]), 0.5 * (b[2] + b[5])};
        double at[3] = {centre.x, centre.y, centre.z}, uv[2], point[3], normal[3];
        ASSERT_EQ(PK_SURF_parameterise_vector(surf, at, uv), 0);
        ASSERT_EQ(PK_SURF_eval_with_normal(surf, uv, 0, 0, 0, point, normal), 0);
        const Vec surfaceNormal{normal[0], normal[1], normal[2]};
        EXPECT_GT(dot(faceNormalAt(face, centre, nullptr), centre), 0.5);  // outward from the box centre
        if (with) {
            ++forward;
            EXPECT_GT(dot(surfaceNormal, centre), 0.5);
        } else {
            ++reversed;
            EXPECT_LT(dot(surfaceNormal, centre), -0.5);
        }
    }
    EXPECT_GT(reversed, 0);
    EXPECT_GT(forward, 0);

    PK_ENTITY_t surf = 0;
    PK_LOGICAL_t with = 0;
    EXPECT_EQ(PK_FACE_ask_oriented_surf(edges(body)[0], &surf, &with), FAULT_WRONG_CLASS);
    EXPECT_EQ(PK_FACE_ask_oriented_surf(faces(body)[0], nullptr, &with), FAULT_NULL_ARGUMENT);
    EXPECT_EQ(PK_FACE_ask_oriented_surf(faces(body)[0], &surf, nullptr), FAULT_NULL_ARGUMENT);
    int dead = faces(body)[0], ifail = 0;
    DELENT(&body, &ifail);
    EXPECT_EQ(PK_FACE_ask_oriented_surf(dead, &surf, &with), FAULT_NOT_AN_ENTITY);
}
