/*
 * Turns hatch segments into dashes and checks each stage of that path. A segment goes in with the
 * current definition, scale and transform, is cut into dashes and gaps held as scratch lines in
 * the bucket, and becomes hatch calls once its visibility is resolved. Later tests drive the same
 * path through replayed segment callbacks, then check table lookup and the hatch frame. The
 * definition, scale, transform and table are global state, so each test must put back what it
 * changed.
 */
#include "drawingTestSupport.h"
#include "drawing/gcHatch.h"
#include "drawing/gcHatchDashes.h"
#include "mathgeom/mgXform.h"
#include "zepmfcu/gcXhatch.h"
#include <limits>

using namespace zep::drawing;
using namespace edsps;

namespace {

// Resets scale and transform on both sides of a test, so a test that changes them, such as the one
// with scale 0.5, can't affect its neighbours.
class HatchDashesTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        gc_setHatchScale(1.0);
        gc_setHatchXform(mgXform_c());
    }
    void TearDown() override {
        // The current definition is cleared while def still exists; def is destroyed only after
        // TearDown, so the global setting is no longer tied to it by then.
        gc_setCurrentHatchDef(nullptr);
        gc_setHatchScale(1.0);
        gc_setHatchXform(mgXform_c());
        DrawingTest::TearDown();
    }
    // Keeps its own copy of the definition in def, because callers pass temporaries that die at
    // the end of the call. Replacing def destroys the previous definition, so the new one is made
    // current straight away, before any dashes are laid.
    void use(const gcXhatchDef_c& d) {
        def = std::make_unique<gcXhatchDef_c>(d);
        gc_setCurrentHatchDef(def.get());
    }
    // Copies the scratch lines out, since resolving visibility leaves the scratch count at 0. Call
    // it between laying the dashes and resolving them.
    std::vector<gcBucketLine_c> collected() const {
        return {bucket.collectedLines->getHandle(), bucket.collectedLines->getHandle() + bucket.collectedCount()};
    }
    // Dashes laid on a segment, then resolved as one visible piece.
    std::vector<gcBucketLine_c> hatchOf(mgPoint_c a, mgPoint_c b) {
        const double g[6] = {a.x, a.y, a.z, b.x, b.y, b.z};
        // Laying comes first: resolving works on the scratch lines left in the bucket. A single
        // piece covers the whole segment, so no piece bounds are passed.
        gc_addHatchDashes(g, 1, &bucket);
        const int visible = VIS_VISIBLE;
        gc_resolveHatchVisibility(1, &visible, nullptr, &bucket, 42);
        return bucket.linesOf(gcCallHatch);
    }
    std::unique_ptr<gcXhatchDef_c> def;
};

const gcXhatchDef_c kDashed(0.0, 1.0, 0.0, mgVector_c(), {0.5, -0.25});

} // namespace

TEST_F(HatchDashesTest, DashChainFollowsThePattern) {
    use(kDashed);
    const double g[6] = {0, 0, 0, 2, 0, 0};
    gc_addHatchDashes(g, 1, &bucket);
    const auto lines = collected();
    // Running sum of the pattern: 0 + 0.5 = 0.5, + 0.25 = 0.75, + 0.5 = 1.25, + 0.25 = 1.5, + 0.5
    // = 2.0. Gaps are collected too, with code -1, so the pieces join end to end without a break.
    const double ends[] = {0.5, 0.75, 1.25, 1.5, 2.0};
    const int codes[] = {1, -1, 1, -1, 1};
    ASSERT_EQ(lines.size(), 5u);
    double start = 0.0;
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_NEAR(lines[i].p1.x, start, 1e-12);
        EXPECT_NEAR(lines[i].p2.x, ends[i], 1e-12);
        EXPECT_EQ(lines[i].code, codes[i]);
        start = ends[i];
    }
}

TEST_F(HatchDashesTest, VisibleCloseGivesTheDashesBothWays) {
    use(kDashed);
    for (bool reversed : {false, true}) {
        bucket.clear();
        const auto hatch = reversed ? hatchOf({2, 0, 0}, {0, 0, 0}) : hatchOf({0, 0, 0}, {2, 0, 0});
        ASSERT_EQ(hatch.size(), 3u) << reversed;
        std::vector<std::pair<double, double>> spans;
        // Taking the smaller x first and sorting the spans makes the check independent of the
        // order and direction in which the dashes come out.
        for (const auto& l : hatch) spans.emplace_back(std::min(l.p1.x, l.p2.x), std::max(l.p1.x, l.p2.x));
        std::sort(spans.begin(), spans.end());
        const std::pair<double, double> expected[] = {{0, 0.5}, {0.75, 1.25}, {1.5, 2}};
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(spans[i].first, expected[i].first, 1e-12);
            EXPECT_NEAR(spans[i].second, expected[i].second, 1e-12);
        }
        EXPECT_EQ(bucket.calls().back().entity, 42);
        // One polyline per drawn dash; the two gaps yield none, and the scratch lines are used up.
        EXPECT_EQ(bucket.polyArray.size(), 3u);
        EXPECT_EQ(bucket.collectedCount(), 0);
    }
}

TEST_F(HatchDashesTest, OffsetShiftsThePatternFromLineToLine) {
    // Offset 0.25 per line: the line through y = 1 starts its pattern at x = 0.25.
    use(gcXhatchDef_c(0.0, 1.0, 0.25, mgVector_c(), {0.5, -0.25}));
    const double g[6] = {0, 1, 0, 1, 1, 0};
    gc_addHatchDashes(g, 1, &bucket);
    const auto lines = collected();
    // The dash of the repetition before ends at x = 0, so its gap fills 0 to 0.25; then come the
    // dash to 0.75 and the gap to 1.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].code, -1); // the gap of the repetition before, up to 0.25
    EXPECT_NEAR(lines[0].p2.x, 0.25, 1e-12);
    EXPECT_EQ(lines[1].code, 1);
    EXPECT_NEAR(lines[1].p2.x, 0.75, 1e-12);
    EXPECT_EQ(lines[2].code, -1);
    EXPECT_NEAR(lines[2].p2.x, 1.0, 1e-12);
}

TEST_F(HatchDashesTest, ScaleStretchesEveryLength) {
    use(kDashed);
    gc_setHatchScale(0.5);
    const auto hatch = hatchOf({0, 0, 0}, {1, 0, 0});
    // At scale 0.5 the dash is 0.25 and the gap 0.125, a repetition of 0.375: dashes start at 0,
    // 0.375 and 0.75, and the last ends exactly at 1.
    ASSERT_EQ(hatch.size(), 3u);
    EXPECT_NEAR(hatch[0].p2.x, 0.25, 1e-12);
    EXPECT_NEAR(hatch[1].p1.x, 0.375, 1e-12);
}

// Patterns that can't be laid sensibly fall back to one solid line, so the number of pieces stays
// bounded: dashes of 1e-9 over a length of 10 would otherwise give ten thousand million pieces. A
// zero increment still dashes: 13 repetitions reach 9.75 with 26 pieces, and a cut dash to 10
// makes 27.
TEST_F(HatchDashesTest, DegenerateInputGivesAClearBoundedResult) {
    const double segment[6] = {0, 0, 0, 10, 0, 0};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        gcXhatchDef_c def;
        double scale;
        size_t lines; // scratch lines collected
    } cases[] = {
        {"perpendicular segment", kDashed, 1.0, 0},
        {"solid pattern", gcXhatchDef_c(0.0, 1.0, 0.0, mgVector_c(), {}), 1.0, 1},
        {"zero scale", kDashed, 0.0, 1},
        {"zero increment", gcXhatchDef_c(0.0, 0.0, 0.3, mgVector_c(), {0.5, -0.25}), 1.0, 27},
        {"very short dashes", gcXhatchDef_c(0.0, 1.0, 0.0, mgVector_c(), {1e-9, -1e-9}), 1.0, 1},
        {"all lengths zero", [] { gcXhatchDef_c d(0.0, 1.0, 0.0, mgVector_c(), {0.0, 0.0}); d.setPatternLength(1.0); return d; }(), 1.0, 1},
        {"pattern length off the lengths", [] { gcXhatchDef_c d(0.0, 1.0, 0.0, mgVector_c(), {1e-6, -1e-6}); d.setPatternLength(1e6); return d; }(), 1.0, 1},
        {"not a number", gcXhatchDef_c(0.0, nan, 0.0, mgVector_c(), {0.5, -0.25}), 1.0, 1},
    };
    for (const Case& c : cases) {
        bucket.clear();
        use(c.def);
        gc_setHatchScale(c.scale);
        // The pattern runs along x, so this case needs a segment along y, which yields no lines at
        // all.
        if (std::string(c.what) == "perpendicular segment") {
            const double across[6] = {0, 0, 0, 0, 5, 0};
            gc_addHatchDashes(across, 1, &bucket);
        } else {
            gc_addHatchDashes(segment, 1, &bucket);
        }
        EXPECT_EQ(static_cast<size_t>(bucket.collectedCount()), c.lines) << c.what;
        // A single line must be the fallback: the full segment, drawn with code 1.
        if (c.lines == 1) {
            EXPECT_TRUE(same(collected()[0].p2, {10, 0, 0})) << c.what;
            EXPECT_EQ(collected()[0].code, 1) << c.what;
        }
    }
    // No current definition at all: the line is drawn solid.
    bucket.clear();
    gc_setCurrentHatchDef(nullptr);
    gc_addHatchDashes(segment, 1, &bucket);
    EXPECT_EQ(bucket.collectedCount(), 1);
    // Null coordinates or a null bucket must simply return; nothing is checked after these two
    // calls.
    gc_addHatchDashes(nullptr, 1, &bucket);
    gc_addHatchDashes(segment, 1, nullptr);
}

TEST_F(HatchDashesTest, HiddenLinePiecesCutTheDashes) {
    use(kDashed);
    const double g[6] = {0, 0, 0, 2, 0, 0};
    gc_addHatchDashes(g, 1, &bucket);
    // Visible up to x = 1, hidden beyond: the dash 0.75-1.25 is cut at 1.
    const int vis[4] = {VIS_VISIBLE, VIS_HIDDEN, 0, 0};
    // Two pieces need three bounding points, here at x = 0, 1 and 2.
    const double bounds[9] = {0, 0, 0, 1, 0, 0, 2, 0, 0};
    gc_resolveHatchVisibility(2, vis, bounds, &bucket, 42);
    const auto hatch = bucket.linesOf(gcCallHatch);
    // The third dash, 1.5 to 2, lies wholly in the hidden piece and disappears.
    ASSERT_EQ(hatch.size(), 2u);
    EXPECT_NEAR(hatch[0].p2.x, 0.5, 1e-12);
    EXPECT_NEAR(hatch[1].p1.x, 0.75, 1e-12);
    EXPECT_NEAR(hatch[1].p2.x, 1.0, 1e-12);
    EXPECT_EQ(bucket.collectedCount(), 0);
}

TEST_F(HatchDashesTest, HatchSegmentsThroughTheCallbacks) {
    use(kDashed);
    gcWireframeModeScope_c wireframe;
    SegmentCall hatch{Call::Segment, SEGTYPE_PLANAR_HATCH, {30}, {0, 0, 0, 2, 0, 0},
                      {LINE_CODE_MODEL, GEOM_LINE, 0, VIS_VISIBLE, 0}};
    SegmentCall notDrawn = hatch;
    notDrawn.lntp[LNTP_HATCH_DRAW] = VIS_HIDDEN;
    replay({openSeg(SEGTYPE_PLANAR_HATCH, 30), hatch, closeSeg(SEGTYPE_PLANAR_HATCH),
            openSeg(SEGTYPE_PARAM_HATCH, 30), notDrawn, closeSeg(SEGTYPE_PARAM_HATCH)});
    // All three come from the first segment; the one whose draw flag is hidden adds none.
    EXPECT_EQ(bucket.callCount(gcCallHatch), 3);
    EXPECT_EQ(bucket.calls().back().entity, 30);
    // Hidden lines: the hatch pass keeps only hatch and its visibility.
    bucket.clear();
    gcWireframeModeScope_c hidden(0);
    gc_setXhatchOnly();
    replay({openSeg(SEGTYPE_BODY, 1), openSeg(SEGTYPE_EDGE, 7), line(7, {0, 0, 0}, {1, 0, 0}),
            visibility(7, {VIS_VISIBLE}, {SMOOTH_SHARP}, {{0, 0, 0}, {1, 0, 0}}), closeSeg(SEGTYPE_EDGE),
            openSeg(SEGTYPE_PLANAR_HATCH, 30), hatch,
            visibility(30, {VIS_HIDDEN, VIS_VISIBLE}, {0, 0}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}),
            closeSeg(SEGTYPE_PLANAR_HATCH), closeSeg(SEGTYPE_BODY)});
    const auto lines = bucket.linesOf(gcCallHatch);
    ASSERT_EQ(lines.size(), 2u); // 1.0-1.25 and 1.5-2.0
    EXPECT_NEAR(lines[0].p1.x, 1.0, 1e-12);
    EXPECT_NEAR(lines[1].p2.x, 2.0, 1e-12);
    // The edge is replayed as visible, yet the hatch-only pass must emit no wire call for it.
    EXPECT_EQ(bucket.callCount(gcCallWire), 0);
}

// An unknown name falls back to the first entry added, while a missing table or a null hatch gives
// null. Indices past the end also give null.
TEST(HatchTableTest, EntriesAreFoundByNameElseTheFirst) {
    gcXhatchTable_c table;
    gcXhatchEntry_c* iso = table.addHatch("ISO");
    gcXhatchEntry_c* steel = table.addHatch("STEEL");
    steel->addDefinition(kDashed);
    const gcXhatch_c steelHatch("STEEL", 0.5, 2.0), unknown("NONE", 0.0, 1.0);
    gc_setXhtable(nullptr);
    EXPECT_EQ(gc_findHatchEntry(&steelHatch), nullptr);
    gc_setXhtable(&table);
    EXPECT_EQ(gc_findHatchEntry(&steelHatch), steel);
    EXPECT_EQ(gc_findHatchEntry(&unknown), iso);
    EXPECT_EQ(gc_findHatchEntry(nullptr), nullptr);
    EXPECT_EQ(steel->getDefinitionCount(), 1);
    EXPECT_DOUBLE_EQ(steel->getDefinition(0)->getPatternLength(), 0.75);
    EXPECT_EQ(steel->getDefinition(1), nullptr);
    EXPECT_EQ(table.getHatchAt(2), nullptr);
    gc_setCurrentHatchEntry(steel);
    EXPECT_EQ(gc_currentHatchEntry, steel);
    gc_setCurrentHatchEntry(nullptr);
    // The table is a local variable, so the global pointer to it must be dropped before the test
    // returns.
    gc_setXhtable(nullptr);
}

// This test has no fixture to restore the transform, so it sets the identity back itself.
TEST(HatchTableTest, HatchFrameTurnsPatternDirections) {
    // A quarter turn of hatch angle: the pattern's x direction becomes y.
    gc_setHatchFrame(nullptr, 1.5707963267948966);
    const mgVector_c d = mgVector_c(1, 0, 0) * gc_getHatchXform();
    EXPECT_NEAR(d.x(), 0.0, 1e-12);
    EXPECT_NEAR(d.y(), 1.0, 1e-12);
    gc_setHatchXform(mgXform_c());
}
