// Isocline imprint: a cylinder seen side-on gets its two silhouette lines as edges.
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace edspstest;

namespace {

class IsoclineTest : public RecordedSessionTest {};

int cylindricalFace(int body) {
    for (int f : faces(body)) {
        int s = 0, sense = 0, ifail = -1;
        IDSOFF(&f, &s, &sense, &ifail);
        int cls = 0;
        if (ifail == 0 && PK_ENTITY_ask_class(s, &cls) == 0 && cls == 4002) return f;
    }
    return 0;
}

}  // namespace

TEST_F(IsoclineTest, CylinderSeenSideOnSplitsAlongTwoSilhouetteLines) {
    // Seen along x the lines lie clear of the seam (at x = +2); seen along y one is the seam.
    const double dirs[2][3] = {{1, 0, 0}, {0, 1, 0}};
    for (const double* dir : dirs) {
        const int body = makeCylinder(0, 0, 0, 2, 5);  // along z
        const int face = cylindricalFace(body);
        ASSERT_NE(0, face);
        int nf = 0, ne = 0, *newFaces = nullptr, *newEdges = nullptr;
        char* flags = nullptr;
        ASSERT_EQ(0, PK_FACE_imprint_curves_isocline(1, &face, dir, 0.0, 1e-6, &nf, &newFaces, &flags, &ne,
                                                     &newEdges));
        ASSERT_EQ(2, ne);
        ASSERT_EQ(2, nf);
        EXPECT_NE(flags[0], flags[1]);  // one half faces the direction, the other away
        const int across = dir[0] != 0 ? 1 : 0;  // the lines sit at +-2 on the other axis
        for (int i = 0; i < ne; ++i) {
            const std::vector<double> b = box(newEdges[i]);
            EXPECT_NEAR(0.0, b[1 - across], 1e-6);
            EXPECT_NEAR(0.0, b[4 - across], 1e-6);
            EXPECT_NEAR(2.0, std::fabs(b[across]), 1e-6);
            EXPECT_NEAR(0.0, b[2], 1e-6);
            EXPECT_NEAR(5.0, b[5], 1e-6);
        }
        EXPECT_EQ(4u, faces(body).size());
        EXPECT_EQ(dir[0] != 0 ? 8u : 6u, edges(body).size());  // the circles also keep their seam vertex
        EXPECT_TRUE(alive(face));            // the split keeps the tag on one half
        PK_MEMORY_free(newFaces);
        PK_MEMORY_free(flags);
        PK_MEMORY_free(newEdges);
    }
}

TEST_F(IsoclineTest, FacesWithoutIsoclinesOrBadInputChangeNothing) {
    const int body = makeCylinder(0, 0, 0, 2, 5);
    const int face = cylindricalFace(body);
    const double along[3] = {0, 0, 1}, zero[3] = {0, 0, 0}, side[3] = {1, 0, 0};
    int nf = -1, ne = -1, *newFaces = nullptr, *newEdges = nullptr;
    char* flags = nullptr;
    // Seen along its axis a cylinder has no silhouette on its side.
    ASSERT_EQ(0, PK_FACE_imprint_curves_isocline(1, &face, along, 0.0, 0.0, &nf, &newFaces, &flags, &ne, &newEdges));
    EXPECT_EQ(0, nf);
    EXPECT_EQ(0, ne);
    EXPECT_EQ(3u, faces(body).size());
    EXPECT_EQ(9004, PK_FACE_imprint_curves_isocline(1, &face, zero, 0.0, 0.0, &nf, &newFaces, &flags, &ne, &newEdges));
    EXPECT_EQ(9004, PK_FACE_imprint_curves_isocline(1, &face, side, 0.0, -1.0, &nf, &newFaces, &flags, &ne, &newEdges));
    EXPECT_EQ(9004, PK_FACE_imprint_curves_isocline(0, &face, side, 0.0, 0.0, &nf, &newFaces, &flags, &ne, &newEdges));
    EXPECT_EQ(9002, PK_FACE_imprint_curves_isocline(1, &body, side, 0.0, 0.0, &nf, &newFaces, &flags, &ne, &newEdges));
    EXPECT_EQ(9003, PK_FACE_imprint_curves_isocline(1, &face, side, 0.0, 0.0, nullptr, &newFaces, &flags, &ne, &newEdges));
    EXPECT_EQ(3u, faces(body).size());
}
