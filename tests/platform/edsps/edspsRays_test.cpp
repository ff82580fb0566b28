// Rays, picks, vertex insertion and the edge and surface routines of the kernel: ordering,
// limits, faults that leave everything as it was, and tags kept through a split.
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"

#include "gtest/gtest.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace edsps;
using namespace edspstest;

namespace {

class RaysTest : public RecordedSessionTest {};

std::vector<double> realItems(int list) {
    int n = 0, ifail = 0, one = 1;
    COLIST(&list, &n, &ifail);
    std::vector<double> out(n);
    if (n > 0) GTRLLI(&list, &one, &n, out.data(), &ifail);
    return out;
}

TEST_F(RaysTest, RayfirOrdersHitsAndHonoursTheLimit) {
    int body = makeBox(0, 0, 0, 10, 10, 10);
    const double ray[6] = {0, 0, 50, 0, 0, -1};
    int all = 0, one = 1, n = 0, points = 0, faceList = 0, ifail = 0;
    RAYFIR(&body, ray, &all, &n, &points, &faceList, &ifail);
    ASSERT_EQ(ifail, 0);
    ASSERT_EQ(n, 2);
    std::vector<double> p = realItems(points);
    EXPECT_NEAR(p[2], 5.0, 1e-9);
    EXPECT_NEAR(p[5], -5.0, 1e-9);
    int n1 = 0, points1 = 0, faces1 = 0;
    RAYFIR(&body, ray, &one, &n1, &points1, &faces1, &ifail);
    ASSERT_EQ(n1, 1);
    EXPECT_EQ(listItems(faces1).at(0), listItems(faceList).at(0));

    // Faults write nothing: no list is made.
    int bad = -1, slotA = 0, slotB = 0, count = 7;
    RAYFIR(&body, ray, &bad, &count, &slotA, &slotB, &ifail);
    EXPECT_EQ(ifail, FAULT_BAD_VALUE);
    EXPECT_EQ(slotA, 0);
    EXPECT_EQ(count, 7);
    const double noDir[6] = {0, 0, 50, 0, 0, 0};
    RAYFIR(&body, noDir, &all, &count, &slotA, &slotB, &ifail);
    EXPECT_EQ(ifail, FAULT_BAD_VALUE);
    edsps_seam_arm("RAYFIR", FAULT_ALGORITHM);
    RAYFIR(&body, ray, &all, &count, &slotA, &slotB, &ifail);
    EXPECT_EQ(ifail, FAULT_ALGORITHM);
    EXPECT_EQ(slotA, 0);
}

TEST_F(RaysTest, PickenFindsPartCurvesAndRefusesUnknownMethods) {
    int body = makeBox(0, 0, 0, 10, 10, 10);
    const double p[3] = {20, 0, 0}, d[3] = {0, 1, 0};
    int line = 0, ifail = 0;
    CRLICU(p, d, &line, &ifail);
    ASSERT_EQ(PK_PART_add_geoms(body, 1, &line), 0);
    const double ray[6] = {20.001, 3, 50, 0, 0, -1};
    const double radius = 0.01;
    int method = PICK_METHOD_DISTANCE, curves = PICK_CURVES, n = 0, ents = 0, pts = 0;
    PICKEN(&body, ray, &radius, &method, &curves, &n, &ents, &pts, &ifail);
    ASSERT_EQ(ifail, 0);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(listItems(ents).at(0), line);
    std::vector<double> at = realItems(pts);
    EXPECT_NEAR(at[0], 20.0, 1e-7);
    EXPECT_NEAR(at[1], 3.0, 1e-7);
    int edgesType = PICK_EDGES, none = 0, e2 = 0, p2 = 0;
    PICKEN(&body, ray, &radius, &method, &edgesType, &none, &e2, &p2, &ifail);
    EXPECT_EQ(none, 0);  // the box is far from the ray
    // An edge along the ray: its first point along the ray.
    const double alongEdge[6] = {5, 5, -100, 0, 0, 1};
    int n3 = 0, e3 = 0, p3 = 0;
    PICKEN(&body, alongEdge, &radius, &method, &edgesType, &n3, &e3, &p3, &ifail);
    EXPECT_EQ(n3, 5);  // the edge itself and the four edges across the ray at its two corners
    bool sawNearEnd = false;
    std::vector<double> along = realItems(p3);
    for (int i = 0; i < n3; ++i) sawNearEnd = sawNearEnd || std::fabs(along[3 * i + 2] + 5.0) < 1e-9;
    EXPECT_TRUE(sawNearEnd);
    int other = 13692;
    PICKEN(&body, ray, &radius, &other, &curves, &n, &ents, &pts, &ifail);
    EXPECT_EQ(ifail, FAULT_BAD_VALUE);
}

TEST_F(RaysTest, AdvxedSplitsKeepingTagsAndRefusesWhatItCannotDo) {
    int body = makeBox(0, 0, 0, 10, 20, 30);
    std::vector<int> facesBefore = faces(body);
    int edge = 0;
    for (int e : edges(body)) {
        std::vector<double> b = box(e);
        if (std::fabs(b[0] - 5) < 1e-9 && std::fabs(b[3] - 5) < 1e-9 && std::fabs(b[2] - 15) < 1e-9 &&
            std::fabs(b[5] - 15) < 1e-9)
            edge = e;  // along y at x = 5, z = 15, from y = -10 to 10
    }
    ASSERT_NE(edge, 0);
    int vertex = 0, first = 0, second = 0, ifail = 0;
    const double far[3] = {5, 0, 15.001};
    ADVXED(&edge, far, &vertex, &first, &second, &ifail);
    EXPECT_EQ(ifail, FAULT_BAD_VALUE);
    EXPECT_EQ(edges(body).size(), 12u);
    const double end[3] = {5, 10, 15};
    ADVXED(&edge, end, &vertex, &first, &second, &ifail);
    EXPECT_EQ(ifail, FAULT_BAD_VALUE);

    const double at[3] = {5, 4, 15};
    ADVXED(&edge, at, &vertex, &first, &second, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(edges(body).size(), 13u);
    EXPECT_EQ(faces(body), facesBefore);
    EXPECT_TRUE(first == edge || second == edge);  // the longer piece keeps the tag
    std::vector<double> b1 = box(first), b2 = box(second);
    std::vector<double> longer = first == edge ? b1 : b2;
    EXPECT_NEAR(longer[4] - longer[1], 14.0, 1e-9);
    EXPECT_NEAR(std::min(b1[1], b2[1]), -10.0, 1e-9);
    EXPECT_NEAR(b1[1], -10.0, 1e-9);  // the first piece runs up to the point
    ASSERT_NE(vertex, 0);
}

std::vector<int> verticesOfEdge(int edge) {
    PK_ENTITY_t v[2] = {-1, -1};
    EXPECT_EQ(PK_EDGE_ask_vertices(edge, v), 0);
    return {v[0], v[1]};
}

// The body's ring edge (no vertices) lying at height z; 0 when none.
int ringAt(int body, double z) {
    for (int e : edges(body))
        if (verticesOfEdge(e)[0] == 0 && std::fabs(box(e)[2] - z) < 1e-9) return e;
    return 0;
}

double lengthOf(int edge) {
    int none = 0, per = 0, amount = 0, mass = 0, centre = 0, inertia = 0, ifail = 0;
    double acc = 0.99;
    MASSPR(&edge, &none, nullptr, &acc, &per, &amount, &mass, &centre, &inertia, &ifail);
    EXPECT_EQ(ifail, 0);
    std::vector<double> a = realsOf(amount);
    return a.empty() ? 0.0 : a[0];
}

// Distance between a point given by three doubles and (x, y, z).
double distanceTo(const double* p, double x, double y, double z) {
    return std::sqrt((p[0] - x) * (p[0] - x) + (p[1] - y) * (p[1] - y) + (p[2] - z) * (p[2] - z));
}

double vertexDistance(int vertex, double x, double y, double z) {
    int point = 0, ifail = 0;
    IDPOFV(&vertex, &point, &ifail);
    double xyz[3] = {0, 0, 0};
    OUTPOI(&point, xyz, &ifail);
    return distanceTo(xyz, x, y, z);
}

TEST_F(RaysTest, AdvxedGivesARingEdgeItsVertexAndMergenTakesItAway) {
    // On the cylinder's ring at the ring's own start: the edge keeps its tag and now runs
    // through one vertex; nothing else changes.
    int cyl = makeCylinder(0, 0, 0, 5, 10);
    int ring = ringAt(cyl, 0.0);
    ASSERT_NE(ring, 0);
    std::vector<int> facesBefore = faces(cyl), edgesBefore = edges(cyl);
    const double start[3] = {5, 0, 0};
    int vertex = 0, first = 0, second = -1, ifail = 0;
    ADVXED(&ring, start, &vertex, &first, &second, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(first, ring);
    EXPECT_EQ(second, 0);  // no second edge: the ring is not split
    ASSERT_NE(vertex, 0);
    EXPECT_EQ(verticesOfEdge(ring), (std::vector<int>{vertex, 0}));
    EXPECT_EQ(vertices(cyl), std::vector<int>{vertex});
    EXPECT_EQ(faces(cyl), facesBefore);
    EXPECT_EQ(edges(cyl), edgesBefore);
    EXPECT_EQ(checkFaults(cyl), 0);
    // A second vertex on a closed edge that has one is a split, refused at the vertex itself.
    ADVXED(&ring, start, &vertex, &first, &second, &ifail);
    EXPECT_EQ(ifail, FAULT_BAD_VALUE);

    MERGEN(&ring, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(verticesOfEdge(ring), (std::vector<int>{0, 0}));
    EXPECT_FALSE(alive(vertex));
    EXPECT_TRUE(vertices(cyl).empty());
    EXPECT_EQ(edges(cyl), edgesBefore);

    // Away from its start the cylinder's ring would need its seam moved: refused, unchanged.
    const double across[3] = {0, 5, 0};
    ADVXED(&ring, across, &vertex, &first, &second, &ifail);
    EXPECT_EQ(ifail, FAULT_NOT_BUILT);
    EXPECT_TRUE(vertices(cyl).empty());
}

TEST_F(RaysTest, AdvxedRestartsARingOfAWireOrAPlanarFaceAtThePoint) {
    // A wire of one full circle, and the holed top face of a block as a sheet.
    const double centre[3] = {0, 0, 0}, z[3] = {0, 0, 1}, radius = 5;
    int circle = 0, wire = 0, none = 0, ifail = 0;
    CRCICU(centre, z, &radius, &circle, &ifail);
    ASSERT_EQ(ifail, 0);
    CRBYGE(&circle, &none, nullptr, nullptr, &wire, &ifail);
    ASSERT_EQ(ifail, 0);
    int block = makeBox(0, 0, 0, 20, 20, 10);
    int pin = makeCylinder(0, 0, -10, 5, 20);
    int n = 1, opts[1] = {BOOL_SUBTRACT}, data[1] = {0}, list = 0, count = 0;
    BOPBYS(&block, &pin, &n, opts, data, &list, &count, &ifail);
    ASSERT_EQ(ifail, 0);
    int sheet = sheetFromBoxFace(block, 2, 5.0);
    ASSERT_NE(sheet, 0);

    for (int body : {wire, sheet}) {
        SCOPED_TRACE(body);
        const double height = body == wire ? 0.0 : 5.0;
        int ring = ringAt(body, height);
        ASSERT_NE(ring, 0);
        const double at[3] = {0, 5, height};
        const double lengthBefore = lengthOf(ring);
        int vertex = 0, first = 0, second = -1;
        ADVXED(&ring, at, &vertex, &first, &second, &ifail);
        ASSERT_EQ(ifail, 0);
        EXPECT_EQ(first, ring);
        EXPECT_EQ(second, 0);
        ASSERT_NE(vertex, 0);
        EXPECT_EQ(verticesOfEdge(ring), (std::vector<int>{vertex, 0}));
        EXPECT_LT(vertexDistance(vertex, 0, 5, height), 1e-9);
        // The edge now starts there and is still the whole circle.
        int curve = 0, type = 0, sense = 0, withParams = 1;
        double s[3], e[3], t0 = 0, t1 = 0;
        OUGEEF(&ring, &withParams, &curve, &type, s, e, &t0, &t1, &sense, &ifail);
        ASSERT_EQ(ifail, 0);
        EXPECT_LT(distanceTo(s, 0, 5, height), 1e-9);
        EXPECT_NEAR(t1 - t0, 2 * M_PI, 1e-9);
        EXPECT_EQ(checkFaults(body), 0);
        EXPECT_NEAR(lengthOf(ring), lengthBefore, 1e-6);
        EXPECT_NEAR(lengthBefore, 2 * M_PI * radius, 1e-6);
    }
}

TEST_F(RaysTest, EdgeAndSurfaceQueries) {
    int body = makeBox(0, 0, 0, 10, 10, 10);
    int edge = edges(body).at(0);
    int n = -1;
    PK_check_fault_t* faults = nullptr;
    ASSERT_EQ(PK_EDGE_check(edge, nullptr, &n, &faults), 0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(faults, nullptr);
    PK_LOGICAL_t smooth = 1;
    ASSERT_EQ(PK_EDGE_is_smooth(edge, 0.1, &smooth), 0);
    EXPECT_EQ(smooth, 0);
    EXPECT_EQ(PK_EDGE_is_smooth(edge, 2.0, &smooth), 0);  // a right angle is within 2 rad
    EXPECT_EQ(smooth, 1);

    // A cylinder's surface spans one period in u at most.
    int cyl = makeCylinder(0, 0, 0, 5, 10);
    int side = 0, surf = 0;
    for (int f : faces(cyl)) {
        PK_FACE_ask_surf(f, &surf);
        PK_CLASS_t cls = 0;
        PK_ENTITY_ask_class(surf, &cls);
        if (cls == 4002) side = f;
    }
    ASSERT_NE(side, 0);
    PK_FACE_ask_surf(side, &surf);
    PK_UVBOX_t uv{};
    ASSERT_EQ(PK_FACE_find_uvbox(side, &uv), 0);
    EXPECT_NEAR(uv.param[2] - uv.param[0], 2 * M_PI, 1e-9);
    PK_UVBOX_t tooWide = {{-1.0, 0.0, 2 * M_PI, 10.0}};
    PK_ENTITY_t sheet = 0;
    EXPECT_EQ(PK_SURF_make_sheet_body(surf, tooWide, &sheet), FAULT_BAD_VALUE);
    PK_UVBOX_t shifted = {{-1.0, -2.0, 2 * M_PI - 1.0, 12.0}};
    ASSERT_EQ(PK_SURF_make_sheet_body(surf, shifted, &sheet), 0);
    EXPECT_EQ(faces(sheet).size(), 1u);

    int holes = intList({});
    int ifail = 0;
    DEHOSH(&body, &holes, &ifail);
    EXPECT_EQ(ifail, FAULT_WRONG_CLASS);  // sheets only
}

} // namespace
