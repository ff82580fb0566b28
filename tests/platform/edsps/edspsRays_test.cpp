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

    int cyl = makeCylinder(0, 0, 0, 5, 10);
    int ring = 0;
    for (int e : edges(cyl)) {
        PK_ENTITY_t v[2] = {0, 0};
        PK_EDGE_ask_vertices(e, v);
        if (v[0] == 0) ring = e;
    }
    ASSERT_NE(ring, 0);
    const double onRing[3] = {5, 0, 0};
    ADVXED(&ring, onRing, &vertex, &first, &second, &ifail);
    EXPECT_EQ(ifail, FAULT_NOT_BUILT);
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
