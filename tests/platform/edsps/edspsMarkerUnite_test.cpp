// A unite through a marker keeps of its tool only the piece that holds the marker: a bar
// [-10, 10] x [-2, 2] x [-2, 2] through the cube [-5, 5]^3 is split into three by it, and with a
// marker edge on its end x = 10 only the piece x in [5, 10] (volume 80) joins the cube.
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"

#include <cmath>

using namespace edspstest;
using namespace edsps;

class EdspsMarkerUniteTest : public RecordedSessionTest {};

TEST_F(EdspsMarkerUniteTest, OnlyThePieceHoldingTheMarkerJoins) {
    const int cube = makeBox(0, 0, 0, 10, 10, 10);
    const int bar = makeBox(0, 0, 0, 20, 4, 4);
    int marker = 0;
    for (int e : edges(bar)) {
        const std::vector<double> b = box(e);
        if (std::abs(b[0] - 10) < 1e-9 && std::abs(b[3] - 10) < 1e-9) marker = e;  // an edge of the end x = 10
    }
    ASSERT_NE(marker, 0);
    int target = cube, tool = bar, n = 3, list = 0, count = 0, ifail = 0;
    int opts[3] = {BOOL_MARKER, BOOL_UNITE, BOOL_MERGE}, data[3] = {marker, 0, 0};
    BOPBYS(&target, &tool, &n, opts, data, &list, &count, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(count, 1);
    EXPECT_NEAR(volume(cube), 1000.0 + 80.0, 1e-6);
    const std::vector<double> b = box(cube);
    EXPECT_NEAR(b[0], -5.0, 1e-9);  // nothing reaches past the cube on the far side
    EXPECT_NEAR(b[3], 10.0, 1e-9);
    EXPECT_TRUE(alive(marker));
    EXPECT_FALSE(alive(bar));
}
