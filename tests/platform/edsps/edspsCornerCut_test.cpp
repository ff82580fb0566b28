// The corner cut of BOPBYS (15909 alone) on a box: one body back with the corner's volume gone,
// the section with 15907 still keeping every piece, and the cuts the kernel refuses leaving the
// box and the disc as they were.
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"
#include "edsps/pk.h"

#include <cmath>

using namespace edspstest;
using namespace edsps;

namespace {

// A disc in the plane through (10 - a, 10, 10), (10, 10 - a, 10), (10, 10, 10 - a): the corner
// (10, 10, 10) of the box [0, 10]^3 cut at a along each edge.
int cornerDisc(double a, double radius) {
    PK_AXIS2_sf_t basis = {{10 - a / 3, 10 - a / 3, 10 - a / 3}, {1, 1, 1}, {1, -1, 0}};
    int disc = 0;
    EXPECT_EQ(PK_BODY_create_sheet_circle(radius, &basis, &disc), 0);
    return disc;
}

int section(int target, int tool, bool merge, std::vector<int>* results) {
    int opts[2] = {BOOL_SECTION, BOOL_MERGE}, data[2] = {0, 0}, n = merge ? 2 : 1, list = 0, count = 0, ifail = 0;
    BOPBYS(&target, &tool, &n, opts, data, &list, &count, &ifail);
    *results = ifail == 0 ? listItems(list) : std::vector<int>{};
    return ifail;
}

}  // namespace

class EdspsCornerCutTest : public RecordedSessionTest {};

TEST_F(EdspsCornerCutTest, SectionAloneCutsTheCornerOff) {
    const double a = 3.0, cornerVolume = a * a * a / 6.0;
    int box = makeBox(5, 5, 5, 10, 10, 10);
    int disc = cornerDisc(a, 3.0);
    std::vector<int> results;
    ASSERT_EQ(section(box, disc, false, &results), 0);
    ASSERT_EQ(results, std::vector<int>{box});
    EXPECT_NEAR(volume(box), 1000.0 - cornerVolume, 1e-6);
    EXPECT_EQ(faces(box).size(), 7u);
    EXPECT_FALSE(alive(disc));

    int other = makeBox(5, 5, 5, 10, 10, 10);
    ASSERT_EQ(section(other, cornerDisc(a, 3.0), true, &results), 0);  // with 15907: both pieces
    ASSERT_EQ(results.size(), 2u);
    EXPECT_NEAR(volume(results[0]) + volume(results[1]), 1000.0, 1e-6);
}

// A disc reaching past the edges (two corners cut), or one too small to cut anything off: 1058,
// the box and the disc as they were.
TEST_F(EdspsCornerCutTest, CutThatIsNoCornersIsRefused) {
    for (auto [a, radius] : {std::pair<double, double>{14.0, 14.0}, {3.0, 0.5}}) {
        int box = makeBox(5, 5, 5, 10, 10, 10);
        const std::vector<int> before = faces(box);
        int disc = cornerDisc(a, radius);
        std::vector<int> results;
        EXPECT_EQ(section(box, disc, false, &results), FAULT_BOOLEAN_BAD_RESULT);
        EXPECT_NEAR(volume(box), 1000.0, 1e-6);
        EXPECT_EQ(faces(box), before);
        EXPECT_TRUE(alive(disc));
    }
}
