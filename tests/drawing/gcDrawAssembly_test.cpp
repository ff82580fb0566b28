// Hidden lines of placed bodies drawn as one picture: each body hides the others, each
// instance's lines reach its own bucket, and the bodies end where they started.
#include "drawingTestSupport.h"
#include "brep/gcAssembly.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "mathgeom/mgBBox.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/mgXformBuild.h"
#include "mfc/CPtrArray.h"
#include "tests/support/bodyFixtures.h"
#include "zepmfcu/gcOccurenceNum.h"
#include <set>

using namespace zep::drawing;
using namespace zep::fixtures;

namespace {

class DrawAssemblyTest : public KernelSessionTest {
protected:
    void TearDown() override {
        // The occurrence records are the host's, and this test is the host.
        CMapPtrToPtr& map = gc_OccurenceNumMap();
        for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
            void* key = nullptr;
            void* record = nullptr;
            map.GetNextAssoc(pos, key, record);
            delete static_cast<gcOccurenceNum_c*>(record);
        }
        map.RemoveAll();
        gc_setCurrentBucket(nullptr);
        KernelSessionTest::TearDown();
    }
    // The edges of the body drawn visible and drawn hidden into the bucket.
    static void linesOf(const gcBucket_c* bucket, int body, std::set<int>* visible, std::set<int>* hidden) {
        const std::vector<int> edges = edgesOf(body);
        const std::set<int> mine(edges.begin(), edges.end());
        for (const gcBucketCall_s& c : bucket->calls()) {
            if (mine.count(c.entity) == 0) continue;
            if (c.kind == gcCallWire || c.kind == gcCallTanV) visible->insert(c.entity);
            if (c.kind == gcCallHidden || c.kind == gcCallTanH) hidden->insert(c.entity);
        }
    }
    // The top face's four edges of a block (the edges whose box lies at its highest z).
    static std::set<int> topEdges(int body) {
        std::set<int> out;
        const double top = boxOf(body).hi[2];
        for (int e : edgesOf(body)) {
            const Box b = boxOf(e);
            if (b.lo[2] > top - 1e-6) out.insert(e);
        }
        return out;
    }
};

} // namespace

TEST_F(DrawAssemblyTest, TwoPlacedBlocksHideEachOtherInOnePicture) {
    // Two 10 x 10 x 10 blocks made at the origin; the second placed 20 below the first. Seen
    // from the top, the first covers the second exactly: the second's top rectangle, visible on
    // its own, is hidden behind the first; the first's top rectangle stays visible.
    const int front = block(10.0, 10.0, 10.0), back = block(10.0, 10.0, 10.0);
    ASSERT_NE(front, 0);
    ASSERT_NE(back, 0);
    const Box frontBox = boxOf(front), backBox = boxOf(back);
    mgXform_c stay, below = mg_TranslateXform(mgVector_c(0.0, 0.0, -20.0));
    CPtrArray bodies, placements, none;
    bodies.Add(as<gcBody_w>(front));
    bodies.Add(as<gcBody_w>(back));
    placements.Add(&stay);
    placements.Add(&below);
    gcBucket_c bucket;
    gcBucket_c* frontBucket = bucket.addInstance(0);
    gcBucket_c* backBucket = bucket.addInstance(1);
    mgXform_c view = mg_PointVectorXform(mgPoint_c(), mgPoint_c(), mgUnitVector_c(0.0, 0.0, 1.0),
                                         mgUnitVector_c(0.0, 0.0, 1.0), 0);
    ASSERT_EQ(gcAssembly_w::CreateAssemblyHiddenLines(bodies, placements, none, none, &bucket, &view, 40.0, nullptr), 1);

    // Each instance record took its instance's position in the render's list.
    EXPECT_EQ((*bucket.instanceRecords)[0].listPosition, 1);
    EXPECT_EQ((*bucket.instanceRecords)[1].listPosition, 2);
    std::set<int> frontVisible, frontHidden, backVisible, backHidden;
    linesOf(frontBucket, front, &frontVisible, &frontHidden);
    linesOf(backBucket, back, &backVisible, &backHidden);
    for (int e : topEdges(front)) EXPECT_EQ(frontVisible.count(e), 1u) << "front top edge " << e;
    for (int e : topEdges(back)) {
        EXPECT_EQ(backHidden.count(e), 1u) << "back top edge " << e;
        EXPECT_EQ(backVisible.count(e), 0u) << "back top edge " << e;
    }
    // Nothing of either body reached the other's bucket or the main bucket.
    std::set<int> stray;
    linesOf(frontBucket, back, &stray, &stray);
    linesOf(backBucket, front, &stray, &stray);
    linesOf(&bucket, front, &stray, &stray);
    linesOf(&bucket, back, &stray, &stray);
    EXPECT_TRUE(stray.empty());
    // The bodies end where they started, and the temporary assembly is gone with its instances.
    EXPECT_TRUE(zep::checks::near(mgPoint_c(boxOf(front).lo), mgPoint_c(frontBox.lo), 1e-9));
    EXPECT_TRUE(zep::checks::near(mgPoint_c(boxOf(back).hi), mgPoint_c(backBox.hi), 1e-9));
    EXPECT_EQ(gc_getCurrentBucket(), nullptr);

    // Each block on its own sees its top rectangle.
    gcBucket_c alone;
    as<gcBody_w>(back)->generateHiddenLines(&alone, &view, nullptr, nullptr, nullptr);
    std::set<int> aloneVisible, aloneHidden;
    linesOf(&alone, back, &aloneVisible, &aloneHidden);
    for (int e : topEdges(back)) EXPECT_EQ(aloneVisible.count(e), 1u);
}

TEST_F(DrawAssemblyTest, MismatchedArraysAndEmptyScenes) {
    const int a = block(10.0, 10.0, 10.0);
    CPtrArray bodies, placements, none;
    gcBucket_c bucket;
    mgXform_c view;
    EXPECT_EQ(gcAssembly_w::CreateAssemblyHiddenLines(none, none, none, none, &bucket, &view, 10.0, nullptr), 1);
    bodies.Add(as<gcBody_w>(a));
    EXPECT_EQ(gcAssembly_w::CreateAssemblyHiddenLines(bodies, placements, none, none, &bucket, &view, 10.0, nullptr), 0);
    EXPECT_TRUE(bucket.calls().empty());
    // A bucket instance record whose body index matches no occurrence keeps -1.
    mgXform_c stay;
    placements.Add(&stay);
    bucket.addInstance(7);
    EXPECT_EQ(gcAssembly_w::CreateAssemblyHiddenLines(bodies, placements, none, none, &bucket, &view, 10.0, nullptr), 1);
    EXPECT_EQ((*bucket.instanceRecords)[0].listPosition, -1);
    EXPECT_FALSE(bucket.calls().empty());  // the lines of position 1 stay in the bucket itself
    // A perspective record sets the bucket's perspective flag.
    mgModelPerspInfo_c persp(0.0, 0.0, 0.0, 50.0);
    persp.setModelViewDir(mgUnitVector_c(0.0, 0.0, 1.0));
    gcBucket_c seen;
    EXPECT_EQ(gcAssembly_w::CreateAssemblyHiddenLines(bodies, placements, none, none, &seen, &view, 10.0, &persp), 1);
    EXPECT_EQ(seen.perspective, 1);
}
