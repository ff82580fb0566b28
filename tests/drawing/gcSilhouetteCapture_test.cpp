/*
 * Replays graphics segments through a silhouette capture and checks what is collected and what is
 * answered. A capture is begun with a face and one of two outputs, segment records or points, fed
 * through replay, then ended before the results are read. While it runs, segments go to the output
 * and the bucket receives no calls.
 */
#include "drawingTestSupport.h"
#include "drawing/gcSilhouetteCapture.h"

using namespace zep::drawing;
using namespace edsps;

namespace {
class SilhouetteCaptureTest : public DrawingTest {};
// The pointer's value is the tag 5 that the replayed calls carry; it never points at an object.
const void* face() { return reinterpret_cast<const void*>(static_cast<intptr_t>(5)); }
} // namespace

TEST_F(SilhouetteCaptureTest, CaptureTakesEverySegment) {
    std::vector<gcSilhSegment_s> segments;
    gc_beginSilhouetteCapture(face(), &segments, nullptr);
    ASSERT_EQ(gc_silhouetteCaptureActive(), 1);
    gcWireframeModeScope_c wireframe;
    SegmentCall sphere{Call::Segment, SEGTYPE_SILHOUETTE, {5}, {0, 0, 0, 0, 0, 1, 3},
                       {LINE_CODE_MODEL, GEOM_CIRCLE, 0, 0, 0}};
    SegmentCall shortArc{Call::Segment, SEGTYPE_SILHOUETTE, {5}, {0, 0, 0}, {LINE_CODE_MODEL, GEOM_ARC}};
    const auto answers = replay({openSeg(SEGTYPE_SILHOUETTE, 5), sphere, line(5, {0, 0, 0}, {1, 0, 0}),
                                 polyline(5, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}), shortArc,
                                 closeSeg(SEGTYPE_SILHOUETTE)});
    gc_endSilhouetteCapture();
    // Answer 4 belongs to shortArc: three values are too few for an arc, so it is refused and adds
    // no record.
    EXPECT_EQ(answers[4], GO_BAD_SEGMENT);
    EXPECT_EQ(gc_silhouetteCaptureActive(), 0);
    EXPECT_TRUE(bucket.calls().empty());
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[0].code, GEOM_CIRCLE);
    EXPECT_EQ(segments[0].count, 7);
    EXPECT_EQ(segments[0].values[6], 3.0);
    EXPECT_EQ(segments[1].code, GEOM_LINE);
    EXPECT_EQ(segments[2].code, GEOM_POLYLINE);
    EXPECT_EQ(segments[2].count, 9);
}

TEST_F(SilhouetteCaptureTest, OlderCaptureKeepsLineEnds) {
    std::vector<mgPoint_c> points;
    gc_beginSilhouetteCapture(face(), nullptr, &points);
    // Two ends from each line make four points; the circle adds none.
    replay({line(5, {0, 0, 0}, {1, 0, 0}), circle(5, {0, 0, 0}, {0, 0, 1}, 1), line(5, {2, 0, 0}, {3, 0, 0})});
    gc_endSilhouetteCapture();
    ASSERT_EQ(points.size(), 4u);
    EXPECT_TRUE(same(points[3], {3, 0, 0}));
}
