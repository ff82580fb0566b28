/*
 * Feeds hand-made segment streams to the modelling kernel's graphics callbacks and checks what
 * reaches the bucket or the facet containers. A stream opens a segment, sends geometry and closes
 * it. In wireframe mode a line is output at once; for hidden lines it is collected until a
 * visibility segment says which pieces are visible. Facets and strips go to the sets that
 * gc_buildingFacetSets points to. The current bucket, the modes, the tolerance and that pointer
 * are globals, so their setup has to come before the stream.
 */
#include "drawingTestSupport.h"
#include "drawing/gcFacetSets.h"
#include "kernel/gcKernelLock.h"
#include "zepmfcu/gcFacetContainer.h"

using namespace zep::drawing;
using namespace edsps;

namespace {

class GraphicsOutputTest : public DrawingTest {};

// Every point of a polyline lies on the circle, and the polyline closes on its start.
void expectWholeCircle(const std::vector<mgPoint_c>& pts, const mgPoint_c& centre, double r, const mgPoint_c& start) {
    // Nine points mean at least eight chords. The check has to come first, since front and back of
    // an empty vector are undefined; on failure it leaves this helper only, not the calling test.
    ASSERT_GE(pts.size(), 9u);
    EXPECT_TRUE(same(pts.front(), start, 1e-12));
    EXPECT_TRUE(same(pts.back(), start, 1e-12));
    for (const mgPoint_c& p : pts) EXPECT_NEAR(std::sqrt((p - centre).sqlen()), r, 1e-9);
}

} // namespace

TEST_F(GraphicsOutputTest, WireframeLinesGoToTheBucketByKind) {
    gcWireframeModeScope_c wireframe;
    // Without this flag the tangent edge 8 would come out as an ordinary wire line, as the next
    // test shows.
    bucket.extraOptions = 1;
    replay({openSeg(SEGTYPE_BODY, 100), openSeg(SEGTYPE_EDGE, 7), line(7, {0, 0, 0}, {1, 0, 0}), closeSeg(SEGTYPE_EDGE),
            openSeg(SEGTYPE_EDGE, 8), line(8, {1, 0, 0}, {1, 1, 0}, SMOOTH_TANGENT), closeSeg(SEGTYPE_EDGE),
            openSeg(SEGTYPE_SILHOUETTE, 9),
            line(9, {2, 0, 0}, {2, 1, 0}, SMOOTH_SHARP, SEGTYPE_SILHOUETTE), closeSeg(SEGTYPE_SILHOUETTE),
            closeSeg(SEGTYPE_BODY)});
    const auto& calls = bucket.calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, gcCallWire);
    EXPECT_EQ(calls[0].entity, 7);
    EXPECT_EQ(calls[0].lineCode, LINE_CODE_MODEL);
    EXPECT_EQ(calls[0].a, 0);
    EXPECT_EQ(calls[0].b, 10);
    EXPECT_TRUE(same(calls[0].points[1], {1, 0, 0}));
    EXPECT_EQ(calls[1].kind, gcCallTanV);
    EXPECT_EQ(calls[1].entity, 8);
    EXPECT_EQ(calls[2].kind, gcCallSilh);
    EXPECT_EQ(calls[2].entity, 9);
    // Wireframe output bypasses the collection, so nothing may be left waiting for a visibility
    // segment.
    EXPECT_EQ(bucket.collectedCount(), 0);
    // The callbacks must have given up the kernel lock by the end of the stream; an owner id of 0
    // is expected then.
    EXPECT_EQ(gc_kernelLock.ownerThreadId.load(), 0u);
}

TEST_F(GraphicsOutputTest, SmoothnessIsReadOnlyWithTheExtraOptionsFlag) {
    gcWireframeModeScope_c wireframe;
    replay({openSeg(SEGTYPE_EDGE, 8), line(8, {0, 0, 0}, {1, 0, 0}, SMOOTH_TANGENT), closeSeg(SEGTYPE_EDGE)});
    ASSERT_EQ(bucket.calls().size(), 1u);
    EXPECT_EQ(bucket.calls()[0].kind, gcCallWire);
}

TEST_F(GraphicsOutputTest, ArcIsTessellatedWithItsArcData) {
    gcWireframeModeScope_c wireframe;
    // Quarter arc of radius 2 about z from (2,0,0) to (0,2,0).
    SegmentCall arc{Call::Segment, SEGTYPE_EDGE, {5}, {0, 0, 0, 0, 0, 1, 2, 2, 0, 0, 0, 2, 0},
                    {LINE_CODE_MODEL, GEOM_ARC, 0, 0, SMOOTH_SHARP}};
    replay({openSeg(SEGTYPE_EDGE, 5), arc, closeSeg(SEGTYPE_EDGE)});
    ASSERT_EQ(bucket.calls().size(), 1u);
    const gcBucketCall_s& c = bucket.calls()[0];
    EXPECT_EQ(c.kind, gcCallWire);
    EXPECT_EQ(c.polyType, polyFromArc);
    ASSERT_TRUE(c.hasArcData);
    // The order changes on the way: the segment gives centre, axis, radius, start and end, while
    // the bucket receives centre, start, end and axis. The radius is not passed on, but it can be
    // recovered as the distance from centre to start, here 2.
    const std::vector<double> expected = {0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1};
    EXPECT_EQ(c.arcData, expected);
    EXPECT_EQ(c.count, static_cast<int>(c.points.size()));
    EXPECT_TRUE(same(c.points.front(), {2, 0, 0}));
    EXPECT_TRUE(same(c.points.back(), {0, 2, 0}));
    for (const mgPoint_c& p : c.points) EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y), 2.0, 1e-9);
    // The arc data ends with its segment.
    EXPECT_EQ(gc_polyType, 0);
    // These are globals. If they survived the segment, a straight line sent next would be passed
    // on as part of an arc.
    EXPECT_EQ(gc_arcData.getSize(), 0);
}

TEST_F(GraphicsOutputTest, WholeCircleInWireframeIsOneClosedPolyline) {
    gcWireframeModeScope_c wireframe;
    replay({openSeg(SEGTYPE_EDGE, 3), circle(3, {0, 0, 0}, {0, 0, 1}, 2), closeSeg(SEGTYPE_EDGE)});
    ASSERT_EQ(bucket.calls().size(), 1u);
    const gcBucketCall_s& c = bucket.calls()[0];
    EXPECT_EQ(c.kind, gcCallWire);
    EXPECT_EQ(c.polyType, polyFromArc);
    // Without a point or an edge the circle starts off the x axis: axis x x = (0, 1, 0).
    expectWholeCircle(c.points, {0, 0, 0}, 2, {0, 2, 0});
    // In wireframe mode no visibility will follow, so the circle is drawn immediately and must not
    // be left pending.
    EXPECT_EQ(gc_completeCurvePending, 0);
}

TEST_F(GraphicsOutputTest, WholeCircleInHiddenLinesWaitsForItsVisibility) {
    // Sent one call at a time instead of through replay, so that the state between the circle and
    // its visibility can be examined.
    send(openSeg(SEGTYPE_EDGE, 3));
    send(circle(3, {1, 1, 0}, {0, 0, 1}, 1));
    EXPECT_TRUE(bucket.calls().empty());
    EXPECT_EQ(gc_completeCurvePending, 1);
    // The circle has no start point of its own; the visibility segment supplies it. With centre
    // (1,1,0) and radius 1, the point (2,1,0) lies on the circle and becomes both ends of the
    // polyline, in place of the default start (1,2,0).
    send(visibility(3, {VIS_VISIBLE}, {SMOOTH_SHARP}, {{2, 1, 0}, {2, 1, 0}}));
    send(closeSeg(SEGTYPE_EDGE));
    const auto wire = bucket.linesOf(gcCallWire);
    ASSERT_GE(wire.size(), 8u);
    // callCount counts calls and linesOf counts lines: the eight or more chords have to arrive in
    // a single call.
    EXPECT_EQ(bucket.callCount(gcCallWire), 1);
    EXPECT_TRUE(same(wire.front().p1, {2, 1, 0}));
    EXPECT_TRUE(same(wire.back().p2, {2, 1, 0}));
    for (const auto& l : wire) EXPECT_NEAR(std::sqrt((l.p1 - mgPoint_c(1, 1, 0)).sqlen()), 1.0, 1e-9);
    EXPECT_EQ(gc_completeCurvePending, 0);
    // A later visibility segment with nothing collected draws no stale circle.
    send(openSeg(SEGTYPE_EDGE, 4));
    send(visibility(4, {VIS_VISIBLE}, {SMOOTH_SHARP}, {{0, 0, 0}, {0, 0, 0}}));
    EXPECT_EQ(bucket.callCount(gcCallWire), 1);
}

TEST_F(GraphicsOutputTest, OnePieceVisibilityChoosesTheLineKind) {
    // A code for hidden in perspective counts only when the bucket is in perspective, so the same
    // code appears twice with different results. An unknown code such as 4711 drops the line
    // without an error.
    struct Case {
        int visibility;
        int perspective;
        gcBucketCallKind_e kind; // gcCallScratch: dropped
    } cases[] = {{VIS_VISIBLE, 0, gcCallWire},
                 {VIS_HIDDEN, 0, gcCallHidden},
                 {VIS_HIDDEN_PERSPECTIVE, 0, gcCallScratch},
                 {VIS_HIDDEN_PERSPECTIVE, 1, gcCallHidden},
                 {4711, 0, gcCallScratch}};
    for (const Case& c : cases) {
        bucket.clear();
        bucket.perspective = c.perspective;
        // One visibility code needs two boundary points; in general n pieces need n + 1.
        replay({openSeg(SEGTYPE_EDGE, 7), line(7, {0, 0, 0}, {3, 0, 0}),
                visibility(7, {c.visibility}, {SMOOTH_SHARP}, {{0, 0, 0}, {3, 0, 0}}), closeSeg(SEGTYPE_EDGE)});
        const int expected = c.kind == gcCallScratch ? 0 : 1;
        // The two kinds are added up instead of taking the size of calls(), because scratch calls
        // may be recorded as well and are not output.
        EXPECT_EQ(bucket.callCount(gcCallWire) + bucket.callCount(gcCallHidden), expected) << c.visibility;
        if (expected) {
            EXPECT_EQ(bucket.callCount(c.kind), 1) << c.visibility;
            // Scratch calls can come earlier in the list, so the last call is the one to read.
            const gcBucketCall_s& out = bucket.calls().back();
            EXPECT_TRUE(out.builtLines);
            EXPECT_EQ(out.entity, 7);
            EXPECT_EQ(out.lineCode, LINE_CODE_MODEL);
            ASSERT_EQ(out.lines.size(), 1u);
            EXPECT_TRUE(same(out.lines[0].p2, {3, 0, 0}));
        }
        // Collected lines must be used up even when the piece is dropped; otherwise they would be
        // mixed into the next edge.
        EXPECT_EQ(bucket.collectedCount(), 0);
    }
}

TEST_F(GraphicsOutputTest, PartlyHiddenEdgeIsSplitAtTheBoundary) {
    // Three boundary points describe two pieces, 0 to 4 visible and 4 to 10 hidden. The boundary
    // at 4 falls inside the only line, which is therefore cut in two.
    replay({openSeg(SEGTYPE_EDGE, 7), line(7, {0, 0, 0}, {10, 0, 0}),
            visibility(7, {VIS_VISIBLE, VIS_HIDDEN}, {SMOOTH_SHARP, SMOOTH_SHARP}, {{0, 0, 0}, {4, 0, 0}, {10, 0, 0}}),
            closeSeg(SEGTYPE_EDGE)});
    const auto visible = bucket.linesOf(gcCallWire);
    const auto hidden = bucket.linesOf(gcCallHidden);
    ASSERT_EQ(visible.size(), 1u);
    ASSERT_EQ(hidden.size(), 1u);
    EXPECT_TRUE(same(visible[0].p1, {0, 0, 0}));
    EXPECT_TRUE(same(visible[0].p2, {4, 0, 0}));
    EXPECT_TRUE(same(hidden[0].p1, {4, 0, 0}));
    EXPECT_TRUE(same(hidden[0].p2, {10, 0, 0}));
    EXPECT_EQ(bucket.calls()[1].entity, 7);
    EXPECT_EQ(bucket.calls()[1].b, 4); // twice the number of lines after the split
}

TEST_F(GraphicsOutputTest, PolylineSplitsInsideAChordAndAtAJoint) {
    // Hidden, visible, hidden over a polyline: the first boundary lies inside the first
    // chord, the second on the joint of the second and third chords.
    replay({openSeg(SEGTYPE_EDGE, 7), polyline(7, {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {6, 0, 0}}),
            visibility(7, {VIS_HIDDEN, VIS_VISIBLE, VIS_HIDDEN}, {SMOOTH_SHARP, SMOOTH_TANGENT, SMOOTH_SHARP},
                       {{0, 0, 0}, {1, 0, 0}, {4, 0, 0}, {6, 0, 0}}),
            closeSeg(SEGTYPE_EDGE)});
    const auto hidden = bucket.linesOf(gcCallHidden);
    const auto tangent = bucket.linesOf(gcCallTanV);
    // The extra options flag is not set here, yet the visible piece becomes tangent: for hidden
    // lines the smoothness comes from the visibility segment, one code per piece, and not from the
    // line.
    ASSERT_EQ(hidden.size(), 2u);
    ASSERT_EQ(tangent.size(), 2u); // visible piece of kind 1014: tangent lines
    // The chords run 0 to 2, 2 to 4 and 4 to 6. Cutting at 1 makes four lines; the boundary at 4
    // is already a joint and must not add a line of zero length.
    EXPECT_TRUE(same(hidden[0].p1, {0, 0, 0}));
    EXPECT_TRUE(same(hidden[0].p2, {1, 0, 0}));
    EXPECT_TRUE(same(tangent[0].p1, {1, 0, 0}));
    EXPECT_TRUE(same(tangent[0].p2, {2, 0, 0}));
    EXPECT_TRUE(same(tangent[1].p2, {4, 0, 0}));
    EXPECT_TRUE(same(hidden[1].p1, {4, 0, 0}));
    EXPECT_TRUE(same(hidden[1].p2, {6, 0, 0}));
}

TEST_F(GraphicsOutputTest, RecordedHiddenLineStreamOfAnInstance) {
    // The open segments below carry the instance path {1}, which is matched with listPosition 1
    // and not with the record's index 0.
    gcBucket_c* instance = bucket.addInstance(0);
    (*bucket.instanceRecords)[0].listPosition = 1;
    // Instance 1: a visible edge, a hidden edge, a silhouette, a whole visible circle.
    replay({openSeg(SEGTYPE_BODY, 100, {1}),
            openSeg(SEGTYPE_EDGE, 11, {1}), line(11, {0, 0, 0}, {1, 0, 0}),
            visibility(11, {VIS_VISIBLE}, {SMOOTH_SHARP}, {{0, 0, 0}, {1, 0, 0}}), closeSeg(SEGTYPE_EDGE),
            openSeg(SEGTYPE_EDGE, 12, {1}), line(12, {0, 0, -1}, {1, 0, -1}),
            visibility(12, {VIS_HIDDEN}, {SMOOTH_SHARP}, {{0, 0, -1}, {1, 0, -1}}), closeSeg(SEGTYPE_EDGE),
            openSeg(SEGTYPE_SILHOUETTE, 20, {1}),
            line(20, {0, 1, 0}, {0, 1, 1}, SMOOTH_SHARP, SEGTYPE_SILHOUETTE),
            visibility(20, {VIS_VISIBLE}, {SMOOTH_SHARP}, {{0, 1, 0}, {0, 1, 1}}), closeSeg(SEGTYPE_SILHOUETTE),
            openSeg(SEGTYPE_EDGE, 13, {1}), circle(13, {5, 5, 0}, {0, 0, 1}, 1),
            visibility(13, {VIS_VISIBLE}, {SMOOTH_SHARP}, {{6, 5, 0}, {6, 5, 0}}), closeSeg(SEGTYPE_EDGE),
            closeSeg(SEGTYPE_BODY)});
    // Output belongs to the instance bucket alone; a call here would mean that the parent had
    // received it too or instead.
    EXPECT_TRUE(bucket.calls().empty());
    std::vector<gcBucketCall_s> calls;
    // Scratch calls are left out so that the indexes below count real output in stream order.
    for (const auto& c : instance->calls())
        if (c.kind != gcCallScratch) calls.push_back(c);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].kind, gcCallWire);
    EXPECT_EQ(calls[0].entity, 11);
    EXPECT_EQ(calls[1].kind, gcCallHidden);
    EXPECT_EQ(calls[1].entity, 12);
    EXPECT_EQ(calls[2].kind, gcCallSilh);
    EXPECT_EQ(calls[2].entity, 20);
    EXPECT_EQ(calls[3].kind, gcCallWire);
    EXPECT_EQ(calls[3].entity, 13);
    EXPECT_EQ(calls[3].polyType, polyFromArc);
    // With centre (5,5,0) and radius 1, the start (6,5,0) comes from the visibility segment of the
    // circle.
    EXPECT_TRUE(same(calls[3].lines.front().p1, {6, 5, 0}));
}

TEST_F(GraphicsOutputTest, FacetsAndStripsFillTheFaceContainer) {
    // Tags cast to pointers act as face keys, so a segment with tag 41 finds the first container.
    // Nothing may dereference them.
    const void* faces[2] = {reinterpret_cast<void*>(41), reinterpret_cast<void*>(42)};
    suPtrArray* sets = gc_makeFacetSets(2, faces, nullptr, nullptr);
    // The callbacks find their containers through this global. It does not own the sets: the test
    // clears it and then frees them itself.
    gc_buildingFacetSets = sets;
    gc_setCurrentBucket(nullptr); // tessellation draws into no bucket
    std::vector<double> facet;
    // Nine vectors (i, i + 0.5, 1e-40) for one triangle: 0 to 2 are points, 3 to 5 normals and 6
    // to 8 parameters. That is why the first normal has x = 3 and the first parameter pair is 6
    // and 6.5.
    for (int i = 0; i < 9; ++i) facet.insert(facet.end(), {i * 1.0, i + 0.5, 1e-40});
    SegmentCall f{Call::Segment, SEGTYPE_FACET, {41}, facet, {0, FACET_POINTS_NORMALS_PARAMS}, 9};
    std::vector<double> strip(3 * 5, 1.0);
    SegmentCall st{Call::Segment, SEGTYPE_STRIP, {41}, strip, {0, STRIP_POINTS, 5}, 5};
    // Face 99 is in no set. Its facet is skipped and still answered with 0, since an unknown face
    // is not a malformed segment.
    SegmentCall other{Call::Segment, SEGTYPE_FACET, {99}, facet, {0, FACET_POINTS_NORMALS_PARAMS}, 9};
    const auto answers = replay({openSeg(SEGTYPE_FACE, 41), f, st, other, closeSeg(SEGTYPE_FACE)});
    for (int a : answers) EXPECT_EQ(a, 0);
    gcFacetContainer_c* c = gc_findFacetContainer(faces[0]);
    ASSERT_NE(c, nullptr);
    // The single facet gives one triangle and the strip of 5 vertices gives 5 - 2 = 3.
    EXPECT_EQ(c->numFacets, 4);
    // A single facet is stored as a strip of 3, so the strip sizes cover the whole point array: 3
    // + 5 = 8.
    EXPECT_EQ(c->numStrips, 2);
    ASSERT_EQ(c->stripSizes.getSize(), 2);
    EXPECT_EQ(c->stripSizes[0], 3);
    EXPECT_EQ(c->stripSizes[1], 5);
    ASSERT_EQ(c->points.getSize(), 3 + 5);
    // The strip layout used here carries points only, so normals and parameters come from the
    // facet alone and their arrays are shorter than the point array.
    ASSERT_EQ(c->normals.getSize(), 3);
    ASSERT_EQ(c->params.getSize(), 3);
    EXPECT_EQ(c->points[1].x, 1.0f);
    EXPECT_EQ(c->points[0].z, 0.0f); // below the smallest normal float
    EXPECT_EQ(c->normals[0].x, 3.0f);
    EXPECT_EQ(c->params[0].flag, 0);
    EXPECT_EQ(c->params[0].u, 6.0);
    EXPECT_EQ(c->params[0].v, static_cast<double>(6.5f));
    EXPECT_EQ(gc_findFacetContainer(faces[1])->numFacets, 0);
    // Cleared before the sets are freed, so that the global never points to freed memory.
    gc_buildingFacetSets = nullptr;
    gc_freeFacetSets(sets);
}

TEST_F(GraphicsOutputTest, MalformedSegmentsAreRefusedWithoutTrace) {
    const void* faces[1] = {reinterpret_cast<void*>(41)};
    suPtrArray* sets = gc_makeFacetSets(1, faces, nullptr, nullptr);
    gc_buildingFacetSets = sets;
    // 27 numbers make nine vectors, enough for one complete facet. Each facet row below therefore
    // fails for the reason in its own remark and not for lack of data.
    std::vector<double> nine(27, 1.0);
    const std::vector<SegmentCall> bad = {
        {Call::Segment, SEGTYPE_EDGE, {7}, {0, 0, 0}, {LINE_CODE_MODEL, GEOM_LINE}},           // short line
        {Call::Segment, SEGTYPE_EDGE, {7}, {0, 0, 0, 0, 0, 1}, {LINE_CODE_MODEL, GEOM_ARC}},   // short arc
        {Call::Segment, SEGTYPE_EDGE, {7}, {0, 0, 0}, {LINE_CODE_MODEL, GEOM_ELLIPSE}},        // short ellipse
        {Call::Segment, SEGTYPE_FACET, {}, nine, {0, FACET_POINTS_NORMALS_PARAMS}, 9},         // no face tag
        {Call::Segment, SEGTYPE_FACET, {41}, nine, {0, FACET_POINTS_NORMALS_PARAMS}, 6},       // 2 vertices
        {Call::Segment, SEGTYPE_FACET, {41}, nine, {0, 4711}, 9},                              // unknown layout
        {Call::Segment, SEGTYPE_STRIP, {41}, nine, {0, STRIP_POINTS, 2}, 2},                   // strip of 2
        {Call::Segment, SEGTYPE_STRIP, {41}, nine, {0, STRIP_POINTS, -5}, 9},                  // negative size
        {Call::Segment, SEGTYPE_STRIP, {41}, nine, {0, STRIP_POINTS, 50}, 9},                  // too few vectors
        {Call::Segment, SEGTYPE_VISIBILITY, {7}, {0, 0, 0}, {VIS_VISIBLE, VIS_HIDDEN, 0, 0}, -1, 2}, // 1 point for 2 pieces
        {Call::Segment, SEGTYPE_MANGLED_FACET, {41}, {}, {}},
    };
    // The only text expected from the whole loop is the message for the mangled facet; the other
    // refusals must be silent.
    testing::internal::CaptureStdout();
    for (const SegmentCall& c : bad) {
        send(openSeg(SEGTYPE_EDGE, 7));
        // The visibility case needs a collected line to work on, so that its refusal comes from
        // the boundary points: two pieces need three points and one is given.
        if (c.type == SEGTYPE_VISIBILITY) send(line(7, {0, 0, 0}, {1, 0, 0}));
        EXPECT_EQ(send(c), GO_BAD_SEGMENT) << c.type;
        send(closeSeg(SEGTYPE_EDGE));
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Mangled facet\n");
    EXPECT_TRUE(bucket.calls().size() <= 1u); // only the scratch line of the visibility case
    EXPECT_EQ(bucket.callCount(gcCallWire) + bucket.callCount(gcCallHidden), 0);
    // A refused visibility segment must not leave its line in the collection, where a later edge
    // would pick it up.
    EXPECT_EQ(bucket.collectedCount(), 0);
    gcFacetContainer_c* c = gc_findFacetContainer(faces[0]);
    // Refusal has to come before any storing. A container that had already counted a facet or
    // taken some points would no longer agree with itself.
    EXPECT_EQ(c->numFacets, 0);
    EXPECT_EQ(c->numStrips, 0);
    EXPECT_EQ(c->points.getSize(), 0);
    // An unknown type at open is reported, and the open still goes ahead.
    EXPECT_EQ(send(openSeg(4711, 8)), GO_BAD_SEGMENT);
    EXPECT_EQ(gc_segmentEntity, 8);
    // Null addresses everywhere: nothing read, nothing written.
    GOOPSG(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    GOSGMT(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    GOCLSG(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    // Starts at a nonzero value so that the 0 afterwards proves the callback wrote it.
    int ifail = 5;
    GOPIXL(nullptr, nullptr, nullptr, nullptr, &ifail);
    EXPECT_EQ(ifail, 0);
    gc_buildingFacetSets = nullptr;
    gc_freeFacetSets(sets);
    // Early returns for bad or null input must release the kernel lock as well.
    EXPECT_EQ(gc_kernelLock.ownerThreadId.load(), 0u);
}

TEST_F(GraphicsOutputTest, CrosshatchOnlyModeKeepsNoEdgesOrFacets) {
    const void* faces[1] = {reinterpret_cast<void*>(41)};
    suPtrArray* sets = gc_makeFacetSets(1, faces, nullptr, nullptr);
    gc_buildingFacetSets = sets;
    gc_setXhatchOnly();
    std::vector<double> nine(27, 1.0);
    // The line and the circle wait for visibility in different ways, one collected and one
    // pending, so both are sent, followed by a facet for a known face. All three must be held
    // back.
    replay({openSeg(SEGTYPE_EDGE, 7), line(7, {0, 0, 0}, {1, 0, 0}),
            visibility(7, {VIS_VISIBLE}, {SMOOTH_SHARP}, {{0, 0, 0}, {1, 0, 0}}), closeSeg(SEGTYPE_EDGE),
            openSeg(SEGTYPE_EDGE, 8), circle(8, {0, 0, 0}, {0, 0, 1}, 1),
            visibility(8, {VIS_VISIBLE}, {SMOOTH_SHARP}, {{1, 0, 0}, {1, 0, 0}}), closeSeg(SEGTYPE_EDGE),
            {Call::Segment, SEGTYPE_FACET, {41}, nine, {0, FACET_POINTS_NORMALS_PARAMS}, 9}});
    // Not even a scratch call is allowed, which is stricter than checking the wire and hidden
    // counts.
    EXPECT_TRUE(bucket.calls().empty());
    EXPECT_EQ(gc_findFacetContainer(faces[0])->numFacets, 0);
    gc_buildingFacetSets = nullptr;
    gc_freeFacetSets(sets);
}

TEST_F(GraphicsOutputTest, ZeroOrNegativeDrawingToleranceStaysBounded) {
    gcWireframeModeScope_c wireframe;
    // A chord count worked out from the tolerance grows without limit as the tolerance nears 0 and
    // has no meaning below it. 1e-300 is positive, so a mere test for zero or less would miss it.
    for (double tol : {0.0, -1.0, 1e-300}) {
        bucket.clear();
        gc_drawingTolerance = tol;
        // The numbers are the centre, the two axis directions and the radii 3 and 1. The ellipse
        // is tested beside the circle so that the limits are checked for both kinds of curve.
        SegmentCall ellipse{Call::Segment, SEGTYPE_EDGE, {4}, {0, 0, 0, 1, 0, 0, 0, 1, 0, 3, 1},
                            {LINE_CODE_MODEL, GEOM_ELLIPSE, 0, 0, SMOOTH_SHARP}};
        replay({openSeg(SEGTYPE_EDGE, 3), circle(3, {0, 0, 0}, {0, 0, 1}, 2), closeSeg(SEGTYPE_EDGE),
                openSeg(SEGTYPE_EDGE, 4), ellipse, closeSeg(SEGTYPE_EDGE)});
        ASSERT_EQ(bucket.calls().size(), 2u) << tol;
        for (const auto& c : bucket.calls()) {
            EXPECT_GE(c.points.size(), 9u);
            // Both limits matter: too few points would make the curve coarse, and an unlimited
            // number would exhaust time and memory.
            EXPECT_LE(c.points.size(), 250u);
        }
    }
    // Clearing the current bucket also resets the drawing tolerance, so the extreme value set in
    // the loop does not outlast it.
    gc_setCurrentBucket(nullptr);
    EXPECT_EQ(gc_drawingTolerance, 1e-4);
}

TEST_F(GraphicsOutputTest, SegmentsWithoutABucketAreIgnored) {
    gc_setCurrentBucket(nullptr);
    gcWireframeModeScope_c wireframe;
    // Having nowhere to draw is not an error: the callbacks answer 0, not GO_BAD_SEGMENT, to
    // well-formed segments.
    const auto answers = replay({openSeg(SEGTYPE_EDGE, 7), line(7, {0, 0, 0}, {1, 0, 0}),
                                 visibility(7, {VIS_VISIBLE}, {SMOOTH_SHARP}, {{0, 0, 0}, {1, 0, 0}}),
                                 closeSeg(SEGTYPE_EDGE)});
    for (int a : answers) EXPECT_EQ(a, 0);
    // The fixture's bucket still exists but is no longer current, so it must receive nothing.
    EXPECT_TRUE(bucket.calls().empty());
}
