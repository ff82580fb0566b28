// Hatch lines at fine spacings: the array is sized once for the lines it receives (a fine
// spacing stays fast), keeps its own growth step and mode, and a line count no array can hold
// gives no lines.
#include "mathgeom/mgZoomHatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

namespace {

struct Stats {
    int growBy = -1, growMode = -1;
};
Stats statsOf(const suDynamicArray<mgPoint_c>& a) {
    Stats s;
    suDynamicGetStats(a.getHandle(), &s.growBy, &s.growMode, nullptr);
    return s;
}

TEST(mgHatchSpacing, FineCircleSpacingIsFastAndComplete) {
    suDynamicArray<mgPoint_c> lines;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(mg_calcHatchLinesCircle2D(mgPoint_c(), 1.0, 0.3, 1e-5, lines), 1);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Offsets 0, +-1e-5, ..., +-(1 - 1e-5): 99999 each side of the centre line.
    EXPECT_EQ(lines.getSize(), 2 * (1 + 2 * 99999));
    EXPECT_LT(seconds, 2.0);
    const Stats s = statsOf(lines);
    EXPECT_EQ(s.growBy, 16);  // the defaults of a first Add
    EXPECT_EQ(s.growMode, 1);
    for (int i : {0, 1, lines.getSize() - 2, lines.getSize() - 1})
        EXPECT_NEAR(lines[i].x * lines[i].x + lines[i].y * lines[i].y, 1.0, 1e-9) << i;
}

TEST(mgHatchSpacing, TheArrayKeepsItsOwnGrowthStepAndMode) {
    struct Case {
        int growBy, growMode;
    };
    for (Case c : {Case{3, 1}, Case{0, 2}, Case{100, 2}}) {
        SCOPED_TRACE(c.growBy);
        suDynamicArray<mgPoint_c> lines;
        ASSERT_EQ(lines.alloc(2, c.growBy, c.growMode), 1);
        ASSERT_EQ(mg_calcHatchLinesCircle2D(mgPoint_c(), 1.0, 0.0, 1e-3, lines), 1);
        EXPECT_EQ(lines.getSize(), 2 * (1 + 2 * 999));
        EXPECT_EQ(statsOf(lines).growBy, c.growBy);
        EXPECT_EQ(statsOf(lines).growMode, c.growMode);
        ASSERT_EQ(mg_calcHatchLinesRect2D(mgPoint_c(), 2.0, 1.0, 0.4, 1e-3, lines), 1);
        EXPECT_GT(lines.getSize(), 1000);
        EXPECT_EQ(lines.getSize() % 2, 0);
        EXPECT_EQ(statsOf(lines).growBy, c.growBy);
        EXPECT_EQ(statsOf(lines).growMode, c.growMode);
        // Appending after the fill still grows the block.
        const int added = lines.Add(mgPoint_c(1, 2, 3));
        EXPECT_EQ(added, lines.getSize() - 1);
    }
}

TEST(mgHatchSpacing, FineRectangleSpacingIsFast) {
    suDynamicArray<mgPoint_c> lines;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(mg_calcHatchLinesRect2D(mgPoint_c(), 2.0, 2.0, 0.0, 1e-5, lines), 1);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(lines.getSize(), 2 * (1 + 2 * 99999));
    EXPECT_LT(seconds, 2.0);
}

TEST(mgHatchSpacing, MoreLinesThanAnArrayHoldsGiveNone) {
    suDynamicArray<mgPoint_c> lines;
    lines.Add(mgPoint_c(1, 2, 3));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(mg_calcHatchLinesCircle2D(mgPoint_c(), 1e300, 0.0, 1e-300, lines), 1);
    EXPECT_EQ(lines.getSize(), 0);
    EXPECT_EQ(mg_calcHatchLinesRect2D(mgPoint_c(), 1e300, 1e300, 0.2, 1e-300, lines), 1);
    EXPECT_EQ(lines.getSize(), 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 1.0);
}

}  // namespace
