/*
 * Checks the tolerance derived from a box or a length together with the bucket's quality, the
 * switching of current and instance buckets, the mode flags, and the test of whether a line
 * brackets a point. The drawing tolerance is a global that the tolerance calls may write as a side
 * effect. The tests therefore preset it to 0.5 and read it back to tell a write from no write.
 */
#include "drawingTestSupport.h"
#include "mathgeom/mgBBox.h"
#include <limits>

using namespace zep::drawing;

namespace {
class DrawingStateTest : public DrawingTest {};
}

TEST_F(DrawingStateTest, ToleranceFollowsSizeAndQuality) {
    // For length 0.2 the base is 0.2 * 0.0005 = 1e-4. At quality 104 the factor 1 - 79 * 0.0127 is
    // about -0.0033, and the expected result is a small positive 5e-7 instead of a negative
    // tolerance.
    struct Case {
        double diagonal;
        int quality;
        double tolerance;
        double drawing;
    } cases[] = {
        {0.2, 25, 1e-4, 1e-4},
        {0.2, 50, 0.2 * 0.0005 * (1 - 25 * 0.012700000000000001), 1e-4},
        {0.2, 104, 5e-7, 1e-4},
        {1.0, 25, 0.000175, 1e-4},
        {0.01, 25, 5e-6, 1e-5},
        {1e-9, 25, 1e-8, 0.5}, // below 1e-8: no drawing-tolerance step
    };
    for (const Case& c : cases) {
        bucket.quality = c.quality;
        // Set again in each round, because the last case expects to find 0.5 untouched.
        gc_drawingTolerance = 0.5;
        const mgBBox_c box(mgPoint_c(0, 0, 0), mgPoint_c(c.diagonal, 0, 0));
        EXPECT_DOUBLE_EQ(gc_findToleranceForBox(&box, 1), c.tolerance) << c.diagonal << " " << c.quality;
        EXPECT_DOUBLE_EQ(gc_drawingTolerance, c.drawing) << c.diagonal << " " << c.quality;
        EXPECT_DOUBLE_EQ(gcFindToleranceForLength(c.diagonal), c.tolerance);
    }
}

TEST_F(DrawingStateTest, NoBoxOrNoSizeGivesTheDefaults) {
    gc_drawingTolerance = 0.5;
    const mgBBox_c unset;
    EXPECT_EQ(gc_findToleranceForBox(&unset, 1), 1e-4);
    EXPECT_EQ(gc_findToleranceForBox(nullptr, 1), 1e-4);
    EXPECT_EQ(gc_drawingTolerance, 0.5);
    // NaN fails every ordered comparison, so a lower limit written as a plain less-than test would
    // let it through.
    for (double d : {0.0, -3.0, std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()})
        EXPECT_EQ(gcFindToleranceForLength(d), 1e-8) << d;
    // Without an instance bucket the quality is 25.
    gc_setCurrentBucket(nullptr);
    EXPECT_DOUBLE_EQ(gcFindToleranceForLength(0.2), 1e-4);
    EXPECT_EQ(gc_drawingTolerance, 1e-4);
}

TEST_F(DrawingStateTest, InstanceBucketsAndModes) {
    // Selection goes by the record's listPosition, here 2, and not by the 3 given to addInstance
    // or by the record's index 0. Position -1 goes back to the bucket itself.
    gcBucket_c* second = bucket.addInstance(3);
    (*bucket.instanceRecords)[0].listPosition = 2;
    gc_selectInstanceBucket(2);
    EXPECT_EQ(gc_getCurrentInstanceBucket(), second);
    gc_selectInstanceBucket(-1);
    EXPECT_EQ(gc_getCurrentInstanceBucket(), &bucket);
    gc_setCurrentBucket(nullptr);
    gc_selectInstanceBucket(2);
    EXPECT_EQ(gc_getCurrentInstanceBucket(), nullptr);
    {
        gcWireframeModeScope_c wireframe;
        EXPECT_EQ(gc_getWireframeMode(), 1);
    }
    EXPECT_EQ(gc_getWireframeMode(), 0);
    gc_setXhatchOnly();
    EXPECT_EQ(gc_getXhatchOnly(), 1);
    gc_clearXhatchOnly();
    EXPECT_EQ(gc_getXhatchOnly(), 0);
}

TEST(BucketLineTest, BracketsIncludesItsEnds) {
    const gcBucketLine_c l(mgPoint_c(0, 0, 0), mgPoint_c(10, 0, 0));
    EXPECT_EQ(l.brackets(mgPoint_c(0, 0, 0), 1e-6), 1);
    EXPECT_EQ(l.brackets(mgPoint_c(10, 0, 0), 1e-6), 1);
    // The tolerance applies across the line as well: 5e-7 off the axis is within 1e-6, while 2e-6
    // is not.
    EXPECT_EQ(l.brackets(mgPoint_c(4, 5e-7, 0), 1e-6), 1);
    EXPECT_EQ(l.brackets(mgPoint_c(4, 2e-6, 0), 1e-6), 0);
    EXPECT_EQ(l.brackets(mgPoint_c(10.1, 0, 0), 1e-6), 0);
    // A line of zero length has no direction to project on, yet it must still bracket its own
    // point.
    const gcBucketLine_c point(mgPoint_c(1, 1, 1), mgPoint_c(1, 1, 1));
    EXPECT_EQ(point.brackets(mgPoint_c(1, 1, 1), 1e-6), 1);
}
