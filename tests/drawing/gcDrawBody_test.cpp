// Hidden lines, wireframe, tessellation and crosshatch of real bodies, checked against what
// a viewer sees.
#include "drawingTestSupport.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "drawing/gcDrawBody.h"
#include "drawing/gcFacetSets.h"
#include "drawing/gcHatch.h"
#include "geometry/gcCurve.h"
#include "geometry/gcSurface.h"
#include "kernel/gcEntityList.h"
#include "mathgeom/mgBBox.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/mgXformBuild.h"
#include "mfc/CPtrArray.h"
#include "tests/support/bodyFixtures.h"
#include "zepmfcu/gcFacetContainer.h"
#include "zepmfcu/gcXhatch.h"
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>

using namespace zep::drawing;
using namespace zep::fixtures;

namespace {

// The view whose eye looks along -dir (the eye sits on the dir side of the model).
mgXform_c viewFrom(double x, double y, double z) {
    return mg_PointVectorXform(mgPoint_c(), mgPoint_c(), mg_Normalise(mgVector_c(x, y, z)),
                               mgUnitVector_c(0.0, 0.0, 1.0), 0);
}

class DrawBodyTest : public KernelSessionTest {
protected:
    void TearDown() override {
        gc_setCurrentBucket(nullptr);
        gc_setXhtable(nullptr);
        gcBody_w::deleteAllTessellations();
        KernelSessionTest::TearDown();
    }
    // Edges with visible and with hidden calls, by entity.
    void visibility(std::set<int>* visible, std::set<int>* hidden) const {
        for (const gcBucketCall_s& c : bucket.calls()) {
            if (c.kind == gcCallWire || c.kind == gcCallTanV) visible->insert(c.entity);
            if (c.kind == gcCallHidden || c.kind == gcCallTanH) hidden->insert(c.entity);
        }
    }
    gcBucket_c bucket;
};

} // namespace

TEST_F(DrawBodyTest, ViewRecordHoldsTheRotationRowsAndThePerspective) {
    double record[16];
    gc_makeViewTransfData(mgXform_c(), record, nullptr);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(record[i], (i % 5 == 0) ? 1.0 : 0.0) << i;

    // Translation and scale are not used; the perspective fills column 3 and row 3.
    mgModelPerspInfo_c persp(0.0, 0.0, 0.0, 50.0);
    persp.setModelViewDir(mgUnitVector_c(0.0, 0.0, 1.0));
    gc_makeViewTransfData(mg_TranslateXform(mgVector_c(5.0, 6.0, 7.0)), record, &persp);
    EXPECT_DOUBLE_EQ(record[11], -1.0 / 50.0);
    EXPECT_DOUBLE_EQ(record[14], -50.0);
    EXPECT_DOUBLE_EQ(record[15], 2.0);
    // A zero plane distance leaves the record parallel instead of dividing by zero.
    mgModelPerspInfo_c flat(0.0, 0.0, 0.0, 0.0);
    gc_makeViewTransfData(mgXform_c(), record, &flat);
    EXPECT_EQ(record[11], 0.0);
    EXPECT_EQ(record[15], 1.0);
}

TEST_F(DrawBodyTest, BlockSeenAlongItsDiagonalShowsNineVisibleAndThreeHiddenEdges) {
    gcBody_w* body = as<gcBody_w>(block(10.0, 10.0, 10.0));
    ASSERT_NE(body, nullptr);
    mgXform_c view = viewFrom(1.0, 1.0, 1.0);
    body->generateHiddenLines(&bucket, &view, nullptr, nullptr, nullptr);
    std::set<int> visible, hidden;
    visibility(&visible, &hidden);
    EXPECT_EQ(visible.size(), 9u);
    EXPECT_EQ(hidden.size(), 3u);
    for (int e : hidden) EXPECT_EQ(visible.count(e), 0u);
    // The hidden edges meet at the corner away from the eye.
    for (const gcBucketLine_c& l : bucket.linesOf(gcCallHidden)) {
        const bool touches = same(l.p1, mgPoint_c(-5, -5, -5), 1e-9) || same(l.p2, mgPoint_c(-5, -5, -5), 1e-9);
        EXPECT_TRUE(touches) << l.p1.x << " " << l.p1.y << " " << l.p1.z << " / " << l.p2.x << " " << l.p2.y << " " << l.p2.z;
    }
    // The entry leaves no bucket current and the drawing tolerance reset.
    EXPECT_EQ(gc_getCurrentBucket(), nullptr);
    EXPECT_EQ(gc_getDrawingTolerance(), 1e-4);
    EXPECT_EQ(bucket.collectedCount(), 0);
}

TEST_F(DrawBodyTest, CylinderTopCircleIsWholeAndItsBottomCircleSplitsWhereItGoesBehind) {
    const int cyl = cylinder(5.0, 20.0);
    ASSERT_NE(cyl, 0);
    mgXform_c view = viewFrom(0.0, -1.0, 1.0); // from above and in front
    as<gcBody_w>(cyl)->generateHiddenLines(&bucket, &view, nullptr, nullptr, nullptr);

    // Locate the two circle edges by their height.
    int top = 0, bottom = 0;
    for (gcEdge_w* e = as<gcBody_w>(cyl)->getFirstEdge(); e; e = e->getNextInBody()) {
        mgPoint_c s, t;
        e->getEndPts(&s, &t);
        mgBBox_c box;
        e->getBBox(&box);
        if (e->curveType() == gcCurve_w::circleType()) (box.high().z > 10.0 ? top : bottom) = e->tag();
    }
    ASSERT_NE(top, 0);
    ASSERT_NE(bottom, 0);
    int topCalls = 0, topPoints = 0;
    bool bottomVisible = false, bottomHidden = false;
    for (const gcBucketCall_s& c : bucket.calls()) {
        if (c.kind == gcCallScratch) continue;
        if (c.entity == top) {
            EXPECT_EQ(c.kind, gcCallWire);
            EXPECT_EQ(c.polyType, 1); // from the arc of a whole circle
            ++topCalls;
            topPoints = c.count;
            if (!c.points.empty()) {
                EXPECT_TRUE(same(c.points.front(), c.points.back(), 1e-9)); // a full turn
            }
        }
        if (c.entity == bottom) {
            bottomVisible |= c.kind == gcCallWire;
            bottomHidden |= c.kind == gcCallHidden;
        }
    }
    EXPECT_EQ(topCalls, 1);
    EXPECT_GT(topPoints, 8);
    EXPECT_TRUE(bottomVisible);
    EXPECT_TRUE(bottomHidden);
    // The split points of the bottom circle lie on the silhouette lines: x = +-5.
    std::vector<gcBucketLine_c> hiddenLines = bucket.linesOf(gcCallHidden);
    double minX = 1e9, maxX = -1e9;
    for (const gcBucketLine_c& l : hiddenLines) {
        minX = std::min({minX, l.p1.x, l.p2.x});
        maxX = std::max({maxX, l.p1.x, l.p2.x});
    }
    EXPECT_NEAR(minX, -5.0, 1e-3);
    EXPECT_NEAR(maxX, 5.0, 1e-3);
}

TEST_F(DrawBodyTest, WireframeGoesStraightToTheBucketAndRestoresTheMode) {
    gcBody_w* body = as<gcBody_w>(block(10.0, 20.0, 30.0));
    mgXform_c view;
    gc_setWireframeMode(0);
    body->generateModelForWireframe(&bucket, &view, nullptr, 0, 0, nullptr);
    EXPECT_EQ(bucket.callCount(gcCallWire), 12);
    EXPECT_EQ(bucket.callCount(gcCallHidden), 0);
    EXPECT_EQ(gc_getWireframeMode(), 0);
    EXPECT_EQ(gc_getCurrentBucket(), nullptr);

    bucket.clear();
    gcEdge_w* edge = body->getFirstEdge();
    edge->generateModelForWireframe(&bucket, &view, nullptr);
    ASSERT_EQ(bucket.calls().size(), 1u);
    EXPECT_EQ(bucket.calls()[0].entity, edge->tag());

    // An empty list draws nothing.
    bucket.clear();
    gcEntityList_c empty;
    body->generateModelForWireframe(&empty, &bucket, &view, nullptr, 0, 0);
    body->generateModelForWireframe(nullptr, &bucket, &view, nullptr, 0, 0);
    EXPECT_TRUE(bucket.calls().empty());
}

TEST_F(DrawBodyTest, TessellationGivesClosedMeshesPerFace) {
    for (int tag : {block(10.0, 20.0, 30.0), blockWithHole(), cylinder(5.0, 20.0)}) {
        gcBody_w* body = as<gcBody_w>(tag);
        ASSERT_NE(body, nullptr);
        ASSERT_EQ(body->tessellate(25, nullptr, nullptr, 0.0, 0, 0), 1);
        EXPECT_TRUE(body->tessellated());
        // Every edge of every triangle is shared by exactly two triangles.
        std::map<std::pair<std::tuple<long, long, long>, std::tuple<long, long, long>>, int> edges;
        auto key = [](const mgTessPoint2D_c& p) {
            return std::make_tuple(std::lround(p.x * 1e3), std::lround(p.y * 1e3), std::lround(p.z * 1e3));
        };
        int total = 0;
        for (gcFace_w* face = body->getFirstFace(); face; face = face->getNextInBody()) {
            gcFacetContainer_c* c = face->getFacetContainer(body);
            ASSERT_NE(c, nullptr);
            EXPECT_GE(c->numFacets, 2);
            EXPECT_EQ(c->isSet, 1);
            EXPECT_EQ(c->points.getSize(), 3 * c->numFacets);
            EXPECT_EQ(c->normals.getSize(), 3 * c->numFacets);
            total += c->numFacets;
            for (int f = 0; f < c->numFacets; ++f)
                for (int k = 0; k < 3; ++k) {
                    auto a = key(c->points[3 * f + k]), b = key(c->points[3 * f + (k + 1) % 3]);
                    if (b < a) std::swap(a, b);
                    ++edges[{a, b}];
                }
        }
        int open = 0;
        for (const auto& e : edges) open += e.second != 2;
        EXPECT_EQ(open, 0);
        EXPECT_EQ(body->GetNumTessTriangles(25), total);
    }
}

TEST_F(DrawBodyTest, TessellationSetAsideRestoredAndDeleted) {
    gcBody_w* body = as<gcBody_w>(block());
    gcFace_w* face = body->getFirstFace();
    // Two feature keys: faces split between them, one shared container array.
    int keyA = 0, keyB = 0;
    suPtrArray keys;
    keys.Add(&keyA);
    keys.Add(&keyB);
    CPtrArray perFace;
    for (int i = 0; i < body->getNumberFaces(); ++i) perFace.Add(i % 2 ? &keyB : &keyA);
    ASSERT_EQ(body->tessellate(10, &keys, &perFace, 0.0, 0, 0), 1);
    suPtrArray* sets = body->getFeatureFaceFacetsMap();
    ASSERT_NE(sets, nullptr);
    EXPECT_EQ(sets->GetSize(), 2);
    EXPECT_NE(face->getFacetContainer(nullptr), nullptr);

    body->saveAndRemoveTessellation();
    EXPECT_FALSE(body->tessellated());
    EXPECT_EQ(face->getFacetContainer(nullptr), nullptr);
    body->restoreTessellation();
    EXPECT_TRUE(body->tessellated());

    // The curvature display reaches the face's container.
    face->setCurvatureDisplay();
    EXPECT_EQ(face->getFacetContainer(nullptr)->curvatureDisplay, 1);
    face->resetCurvatureDisplay();
    EXPECT_EQ(face->getFacetContainer(nullptr)->curvatureDisplay, 0);

    // Reconnecting copies the host's containers.
    suPtrArray given;
    std::vector<gcFacetContainer_c> copies(body->getNumberFaces());
    copies[0].numFacets = 42;
    for (gcFacetContainer_c& c : copies) given.Add(&c);
    EXPECT_EQ(body->reconnectTessData(given, 0, nullptr, nullptr), 1);
    EXPECT_EQ(face->getFacetContainer(body)->numFacets, 42);
    given.RemoveAt(0);
    EXPECT_EQ(body->reconnectTessData(given, 0, nullptr, nullptr), 0);

    body->deleteTessellation();
    EXPECT_FALSE(body->tessellated());
    EXPECT_EQ(body->getFeatureFaceFacetsMap(), nullptr);
}

TEST_F(DrawBodyTest, TessellationRefusesWhatHasNoChord) {
    gcBody_w* body = as<gcBody_w>(block());
    EXPECT_EQ(body->tessellate(0, nullptr, nullptr, 0.0, 0, 0), 0);
    EXPECT_EQ(body->tessellate(-3, nullptr, nullptr, 0.0, 0, 0), 0);
    EXPECT_EQ(gc_wrap<gcBody_w>(999999)->tessellate(25, nullptr, nullptr, 0.0, 0, 0), 0);
    EXPECT_FALSE(body->tessellated());
    EXPECT_EQ(gc_buildingFacetSets, nullptr);
}

TEST_F(DrawBodyTest, RectangleFaceHatchLinesAtTheirSpacing) {
    gcXhatchTable_c table;
    table.addHatch(CString("SOLID"))->addDefinition(gcXhatchDef_c(0.0, 2.0, 0.0, mgVector_c(), {}));
    gc_setXhtable(&table);
    gcBody_w* body = as<gcBody_w>(block(10.0, 20.0, 30.0));
    mgUnitVector_c up(0.0, 0.0, 1.0);
    gcFace_w* top = body->getAPlanarFaceWithNormal(&up);
    ASSERT_NE(top, nullptr);
    // An unknown name falls back to the table's first pattern.
    top->setFaceXhatch(gcXhatch_c(CString("UNKNOWN"), 0.0, 1.0));
    mgXform_c view;
    body->generateXhatchForWireframe(&bucket, &view);
    ASSERT_GE(bucket.polyArray.size(), 9u);
    std::set<long> rows;
    for (gcBucketPoly_c& poly : bucket.polyArray) {
        ASSERT_EQ(poly.getPointList().getSize(), 2);
        const mgPoint_c a = poly.getPointList()[0], b = poly.getPointList()[1];
        EXPECT_NEAR(a.y, b.y, 1e-9);            // along x
        EXPECT_NEAR(std::fabs(a.x - b.x), 10.0, 1e-6);
        EXPECT_NEAR(a.z, 15.0, 1e-9);
        const double k = a.y / 2.0;             // on the planes y = 2k
        EXPECT_NEAR(k, std::round(k), 1e-9);
        rows.insert(std::lround(k));
    }
    EXPECT_EQ(rows.size(), bucket.polyArray.size());

    // Scale 2 on a bucket of hatch scale 1 halves the spacing; updateFaceHatch reports it.
    suDynamicArray<mgPoint_c> points;
    gcXhatch_c finer(CString("SOLID"), 0.0, 2.0);
    const int n = top->updateFaceHatch(&finer, &points, nullptr);
    EXPECT_GE(n, 19);
    EXPECT_EQ(points.getSize(), 2 * n);
    EXPECT_EQ(gc_getCurrentBucket(), nullptr);

    // A zero scale or increment hatches nothing and ends.
    gcXhatch_c zero(CString("SOLID"), 0.0, 0.0);
    EXPECT_EQ(top->updateFaceHatch(&zero, &points, nullptr), 0);
}

TEST_F(DrawBodyTest, HiddenLineHatchLeavesTheStateAsItFoundIt) {
    gcXhatchTable_c table;
    table.addHatch(CString("SOLID"))->addDefinition(gcXhatchDef_c(0.0, 2.0, 0.0, mgVector_c(), {}));
    gc_setXhtable(&table);
    gcBody_w* body = as<gcBody_w>(block(10.0, 20.0, 30.0));
    mgUnitVector_c up(0.0, 0.0, 1.0);
    body->getAPlanarFaceWithNormal(&up)->setFaceXhatch(gcXhatch_c(CString("SOLID"), 0.0, 1.0));
    gcBucket_c other;
    gc_setCurrentBucket(&other);
    mgXform_c view = viewFrom(0.0, 0.0, 1.0);
    body->generateXhatchForHidLines(&bucket, &view, 0, 0, -1, nullptr, nullptr);
    EXPECT_EQ(gc_getXhatchOnly(), 0);
    EXPECT_EQ(gc_getCurrentBucket(), &other);
    EXPECT_EQ(gc_getCurrentInstanceBucket(), &other);
    // Seen from above the top face's hatch is visible; no edge got through.
    EXPECT_GE(bucket.polyArray.size(), 9u);
    EXPECT_EQ(bucket.callCount(gcCallWire), 0);
    // From below it is hidden by the body.
    gcBucket_c below;
    mgXform_c under = viewFrom(0.0, 0.0, -1.0);
    body->generateXhatchForHidLines(&below, &under, 0, 0, -1, nullptr, nullptr);
    EXPECT_EQ(below.polyArray.size(), 0u);
}

TEST_F(DrawBodyTest, OccurrenceMapKeepsRecordsByInstance) {
    CMapPtrToPtr& map = gc_OccurenceNumMap();
    gcOccurrence_s record{3, -1};
    void* key = reinterpret_cast<void*>(static_cast<intptr_t>(77));
    map.SetAt(key, &record);
    void* found = nullptr;
    ASSERT_TRUE(map.Lookup(key, found));
    EXPECT_EQ(static_cast<gcOccurrence_s*>(found)->bodyIndex, 3);
    EXPECT_EQ(&map, &gc_OccurenceNumMap());
    map.RemoveKey(key);
    EXPECT_FALSE(map.Lookup(key, found));
}

TEST_F(DrawBodyTest, ModelEdgesAreEdgesAndOnlyCurvedFacesHaveSilhouettes) {
    struct Case {
        const char* name;
        int body;
        mgXform_c view;
        int edgesDrawn;      // model edges with a visible or hidden call
        int visibleEdges;    // model edges with a visible call
        int silhouetteFaces; // faces with silhouette calls
    };
    // A cylinder r 5, height 20, square from the side: its end faces are seen edge-on; both
    // circles are edges (front halves visible), the two silhouette lines belong to the side.
    // The plate with a hole from the top: the top rectangle and the hole's top circle visible,
    // the bottom rectangle, bottom circle and the vertical edges (end-on) hidden, and not one
    // silhouette: the side faces are planes seen edge-on, the hole's wall is seen along its axis.
    const Case cases[] = {
        {"cylinder from the side", cylinder(5.0, 20.0), viewFrom(1.0, 0.0, 0.0), 2, 2, 1},
        {"plate with a hole from the top", blockWithHole(), viewFrom(0.0, 0.0, 1.0), 14, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.body, 0);
        bucket.clear();
        mgXform_c view = c.view;
        as<gcBody_w>(c.body)->generateHiddenLines(&bucket, &view, nullptr, nullptr, nullptr);
        const std::vector<int> edges = edgesOf(c.body);
        const std::set<int> edgeSet(edges.begin(), edges.end());
        std::set<int> drawn, visible, silhouetteFaces;
        for (const gcBucketCall_s& call : bucket.calls()) {
            if (call.kind == gcCallScratch) continue;
            if (call.kind == gcCallSilh) {
                EXPECT_EQ(edgeSet.count(call.entity), 0u) << "model edge " << call.entity << " as a silhouette";
                silhouetteFaces.insert(call.entity);
                continue;
            }
            if (edgeSet.count(call.entity) == 0) continue;
            drawn.insert(call.entity);
            if (call.kind == gcCallWire || call.kind == gcCallTanV) visible.insert(call.entity);
        }
        EXPECT_EQ(int(drawn.size()), c.edgesDrawn);
        EXPECT_EQ(int(visible.size()), c.visibleEdges);
        EXPECT_EQ(int(silhouetteFaces.size()), c.silhouetteFaces);
        for (int f : silhouetteFaces)
            EXPECT_NE(as<gcFace_w>(f)->getSurface()->identity(), gcSurface_w::planeType()) << "face " << f;
    }
}

TEST_F(DrawBodyTest, PartFileSavedAfterTessellationHasItsSizeFromBefore) {
    // Facets live in the drawing output's facet sets: the body's part file is the same size
    // before and after the body is tessellated, in both forms, with and without the system's
    // attributes.
    const int tag = blockWithHole();
    gcBody_w* body = as<gcBody_w>(tag);
    ASSERT_NE(body, nullptr);
    auto savedSize = [&](const char* name, int keep, int text) {
        std::string n = name;
        EXPECT_EQ(body->save(n.data(), keep, text, 0), 1);
        const std::string file = n + (text ? ".x_t" : ".x_b");
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
        return std::filesystem::exists(file) ? std::filesystem::file_size(file) : 0;
    };
    std::vector<std::uintmax_t> before;
    for (int keep : {1, 0})
        for (int text : {1, 0}) before.push_back(savedSize("plate", keep, text));
    ASSERT_EQ(body->tessellate(50, nullptr, nullptr, 0.0, 0, 0), 1);
    EXPECT_TRUE(body->tessellated());
    EXPECT_GT(body->GetNumTessTriangles(50), 100);
    std::vector<std::uintmax_t> after;
    for (int keep : {1, 0})
        for (int text : {1, 0}) after.push_back(savedSize("plate", keep, text));
    EXPECT_EQ(after, before);
    // The facets stay with the drawing output.
    EXPECT_TRUE(body->tessellated());
    EXPECT_NE(body->getFirstFace()->getFacetContainer(body), nullptr);
}
