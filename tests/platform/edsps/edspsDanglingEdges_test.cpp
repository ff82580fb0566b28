// Dangling edges near the boundary of a large half disc (radius 20 about the origin, normal z, cut
// at y = 0 by two collinear edges): a line 0.005 long across the cut, starting 2e-6 inside, is scribed as one edge of the
// face, and the half disc thickened by 0.5 leaves it out, a half cylinder of volume 0.5 pi 400 / 2.
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"

#include <cmath>

using namespace edspstest;
using namespace edsps;

class EdspsDanglingEdgesTest : public RecordedSessionTest {};

TEST_F(EdspsDanglingEdgesTest, NearTheBoundaryScribedAndLeftOutOfTheThickening) {
    PK_AXIS2_sf_t basis = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    int disc = 0;
    ASSERT_EQ(PK_BODY_create_sheet_circle(20.0, &basis, &disc), 0);
    // The cut: a chord through the centre, the half y < 0 pierced.
    // in two pieces from (-3, 0, 0), as a profile wire and its extension are scribed.
    const double joint[3] = {-3, 0, 0}, left[3] = {-25, 0, 0}, right[3] = {25, 0, 0};
    int face = faces(disc).at(0), edgeList = 0, faceList = 0, ifail = 0;
    for (const double* far : {right, left}) {
        PK_LINE_sf_t piece = {{-3, 0, 0}, {far[0] > 0 ? 1.0 : -1.0, 0, 0}};
        int cutLine = 0;
        ASSERT_EQ(PK_LINE_create(&piece, &cutLine), 0);
        face = faces(disc).at(0);
        SCRIBE(&face, &cutLine, joint, far, &edgeList, &faceList, &ifail);
        ASSERT_EQ(ifail, 0);
        edgeList = faceList = 0;
    }
    ASSERT_EQ(faces(disc).size(), 2u);
    for (int f : faces(disc)) {
        const double below[3] = {5, -1, 0};
        int n = 3, where = 0, fault = 0;
        ENPIFA(&f, &n, below, &where, &fault);
        if (fault == 0 && where == CONTAINMENT_INSIDE) PIERCE(&f, &fault);
    }
    ASSERT_EQ(faces(disc).size(), 1u);

    const double start[3] = {5, 2e-6, 0}, end[3] = {5, 2e-6 + 0.005, 0};
    PK_LINE_sf_t sf = {{5, 2e-6, 0}, {0, 1, 0}};
    int line = 0;
    ASSERT_EQ(PK_LINE_create(&sf, &line), 0);
    face = faces(disc).at(0);
    edgeList = 0;
    faceList = 0;
    SCRIBE(&face, &line, start, end, &edgeList, &faceList, &ifail);
    ASSERT_EQ(ifail, 0);
    const std::vector<int> made = listItems(edgeList);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(faces(disc).size(), 1u);
    EXPECT_EQ(checkFaults(disc), 0);

    double front = 0.5, back = 0.0, tol = 0.005;
    int option = 0, passes = 0, walls = 0, sides = 0, far = 0, result = 0;
    THIKEN(&disc, &front, &back, &option, &tol, &passes, &walls, &sides, &far, &result, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(result, OFFSET_OK);
    EXPECT_NEAR(volume(disc), 0.5 * M_PI * 400.0 / 2, 1e-6);
    EXPECT_FALSE(alive(made[0]));
}
