// General (non-similarity) transforms made by CRETFM: kept as given, applied by APPTRA as
// general affine maps to bodies, points, transforms and the free geometry whose kind such a
// map keeps; refused for the rest.
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace edspstest;
using namespace edsps;

namespace {

class TransformTest : public RecordedSessionTest {};

// x stretched by 2, y by 3, shifted by (1, 0, 0); w = 2 halves all of it.
const double kStretch[16] = {4, 0, 0, 2, 0, 6, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2};

int stretch() {
    int t = 0, ifail = -1;
    CRETFM(kStretch, &t, &ifail);
    EXPECT_EQ(ifail, 0);
    return t;
}

std::vector<double> pointAt(int pt) {
    double c[3] = {0, 0, 0};
    int ifail = -1;
    OUTPOI(&pt, c, &ifail);
    EXPECT_EQ(ifail, 0);
    return {c[0], c[1], c[2]};
}

}  // namespace

// The stretch reads back exactly; a block's volume grows six times with its tags kept; a
// point maps exactly; a composition applied to a transform reads back as the matrix product.
TEST_F(TransformTest, NonUniformMatrixIsKeptAndAppliedExactly) {
    int t = stretch();
    double back[16];
    int ifail = -1;
    OUTRAN(&t, back, &ifail);
    ASSERT_EQ(ifail, 0);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(back[i], kStretch[i]);

    int block = makeBox(0, 0, 0, 2, 2, 2);
    std::vector<int> f = faces(block), e = edges(block);
    APPTRA(&block, &t, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_NEAR(volume(block), 8 * 6.0, 1e-6);
    EXPECT_EQ(faces(block), f);
    EXPECT_EQ(edges(block), e);
    std::vector<double> b = box(block);
    std::vector<double> expected{-1, -3, -1, 3, 3, 1};
    for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(b[i], expected[i], 1e-6);

    PK_POINT_sf_t sf{{1, 1, 1}};
    int pt = 0;
    ASSERT_EQ(PK_POINT_create(&sf, &pt), 0);
    APPTRA(&pt, &t, &ifail);
    ASSERT_EQ(ifail, 0);
    std::vector<double> p = pointAt(pt);
    EXPECT_NEAR(p[0], 3, 1e-12);
    EXPECT_NEAR(p[1], 3, 1e-12);
    EXPECT_NEAR(p[2], 1, 1e-12);

    // A turn by 90 degrees about z, then the stretch: (1, 0, 0) -> (0, 1, 0) -> (1, 3, 0).
    const double turnM[16] = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    int turn = 0;
    CRETFM(turnM, &turn, &ifail);
    ASSERT_EQ(ifail, 0);
    APPTRA(&turn, &t, &ifail);
    ASSERT_EQ(ifail, 0);
    PK_POINT_sf_t sf2{{1, 0, 0}};
    int pt2 = 0;
    ASSERT_EQ(PK_POINT_create(&sf2, &pt2), 0);
    APPTRA(&pt2, &turn, &ifail);
    ASSERT_EQ(ifail, 0);
    p = pointAt(pt2);
    EXPECT_NEAR(p[0], 1, 1e-12);
    EXPECT_NEAR(p[1], 3, 1e-12);
    EXPECT_NEAR(p[2], 0, 1e-12);
    int composed = 0;
    ASSERT_EQ(PK_TRANSF_transform(t, t, &composed), 0);  // x by 4, y by 9
    PK_POINT_sf_t sf3{{1, 1, 1}};
    int pt3 = 0;
    ASSERT_EQ(PK_POINT_create(&sf3, &pt3), 0);
    APPTRA(&pt3, &composed, &ifail);
    ASSERT_EQ(ifail, 0);
    p = pointAt(pt3);
    EXPECT_NEAR(p[0], 7, 1e-12);
    EXPECT_NEAR(p[1], 9, 1e-12);
}

// Free geometry: a line and a plane stay what they are (the plane's normal follows its
// parametrisation); a circle would become an ellipse and is refused, unchanged; a singular
// block is refused by CRETFM.
TEST_F(TransformTest, FreeGeometryUnderAGeneralTransform) {
    int t = stretch();
    double p[3] = {1, 1, 0}, d[3] = {1, 1, 0};
    int line = 0, ifail = -1;
    CRLICU(p, d, &line, &ifail);
    ASSERT_EQ(ifail, 0);
    APPTRA(&line, &t, &ifail);
    ASSERT_EQ(ifail, 0);
    int type = 0;
    double q[3], v1[3], v2[3], r1 = 0, r2 = 0;
    OUTCUR(&line, &type, q, v1, v2, &r1, &r2, &ifail);
    EXPECT_EQ(type, CLASS_LINE);
    EXPECT_NEAR(q[0], 3, 1e-12);
    EXPECT_NEAR(q[1], 3, 1e-12);
    EXPECT_NEAR(v1[0], 2 / std::sqrt(13.0), 1e-12);
    EXPECT_NEAR(v1[1], 3 / std::sqrt(13.0), 1e-12);

    // The plane x + y = 0 (normal (1, 1, 0) / sqrt 2) maps to 3 x + 2 y = 3.
    double o[3] = {0, 0, 0}, n[3] = {1, 1, 0};
    int plane = 0;
    CRPLSU(o, n, &plane, &ifail);
    ASSERT_EQ(ifail, 0);
    APPTRA(&plane, &t, &ifail);
    ASSERT_EQ(ifail, 0);
    int sense = 0;
    OUTSUR(&plane, &type, q, v1, &r1, &r2, &sense, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(type, CLASS_PLANE);
    EXPECT_NEAR(3 * q[0] + 2 * q[1], 3, 1e-9);
    double len = std::sqrt(13.0);
    EXPECT_NEAR(v1[0] * (sense ? 1 : -1), 3 / len, 1e-9);
    EXPECT_NEAR(v1[1] * (sense ? 1 : -1), 2 / len, 1e-9);

    double c[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, r = 1;
    int circle = 0;
    CRCICU(c, axis, &r, &circle, &ifail);
    APPTRA(&circle, &t, &ifail);
    EXPECT_EQ(ifail, FAULT_BAD_VALUE);
    OUTCUR(&circle, &type, q, v1, v2, &r1, &r2, &ifail);
    EXPECT_EQ(type, CLASS_CIRCLE);
    EXPECT_NEAR(r1, 1, 1e-12);

    const double flat[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    int bad = 0;
    CRETFM(flat, &bad, &ifail);
    EXPECT_EQ(ifail, FAULT_BAD_VALUE);
}
