// The faces across the sheet from a flat face: both searches on plates, a stepped plate, a
// cylinder's cap and the plate with a tab over a relief slot; the overlap test and its cache,
// face and vertex distances, and the second search's filter.
#include "tests/support/sheetMetalFixtures.h"
#include "sheetmetal/gcOppositeFaces.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcLoop.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKeeper.h"
#include "mfc/CMapPtrToPtr.h"
#include "zepmfcu/suContainers.h"
#include <gtest/gtest.h>
#include <cstdint>
#include <vector>

namespace {

using namespace zep::fixtures;

std::vector<gcEdge_w*> outerEdges(gcFace_w* f) {
    std::vector<gcEdge_w*> out;
    int n = 0;
    gcEdge_w** edges = nullptr;
    f->getPeripheralLoop()->getEdges(&n, &edges);
    gcArrayKeeper_c keeper(edges);
    for (int i = 0; i < n; ++i) out.push_back(edges[i]);
    return out;
}

void* cacheValue(const CMapPtrToPtr& cache, gcFace_w* key) {
    void* value = nullptr;
    return cache.Lookup(key, value) ? value : nullptr;
}

// The first search from the face over the edge finds only the expected face, at the thickness.
void expectOnlyAcross(gcFace_w* from, gcEdge_w* edge, gcFace_w* expected, double thickness) {
    gcEntityList_c list;
    double found = -1.0;
    ASSERT_EQ(gc_getOFCandidatesOldWay(from, edge, nullptr, &list, &found, 0.0), 1);
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.getAt(0), expected);
    EXPECT_NEAR(found, thickness, 1e-12);
}

class PlateTest : public KernelSessionTest {
protected:
    void SetUp() override {
        KernelSessionTest::SetUp();
        plate = boxFromTo(0, 0, 0, 20, 10, 2);
        top = face(flatFaceAt(plate, 2, 2.0));
        bottom = face(flatFaceAt(plate, 2, 0.0));
        side = face(flatFaceAt(plate, 1, 0.0));
        ASSERT_TRUE(top && bottom && side);
    }
    int plate = 0;
    gcFace_w* top = nullptr;
    gcFace_w* bottom = nullptr;
    gcFace_w* side = nullptr;
};

TEST_F(PlateTest, EveryEdgeLeadsOnceToTheFaceAcross) {
    for (gcEdge_w* edge : outerEdges(top)) {
        CMapPtrToPtr cache;
        gcEntityList_c list;
        double thickness = -1.0;
        ASSERT_EQ(gc_getOFCandidatesOldWay(top, edge, &cache, &list, &thickness, 0.0), 1);
        ASSERT_EQ(list.count(), 1);
        EXPECT_EQ(list.getAt(0), bottom);
        EXPECT_NEAR(thickness, 2.0, 1e-12);
        // One overlap test for the walk, its answer kept.
        EXPECT_EQ(cache.GetCount(), 1);
        EXPECT_EQ(reinterpret_cast<intptr_t>(cacheValue(cache, bottom)), 1);

        gcEntityList_c appended;
        appended.add(side);
        thickness = -1.0;
        ASSERT_EQ(gc_getOFCandidates(top, edge, nullptr, &appended, &thickness, 0.0), 1);
        ASSERT_EQ(appended.count(), 2);
        EXPECT_EQ(appended.getAt(1), bottom);
        EXPECT_NEAR(thickness, 2.0, 1e-12);

        gcEntityList_c second;
        thickness = -1.0;
        ASSERT_EQ(gc_getOFCandidatesNewWay(top, edge, &second, &thickness), 1);
        ASSERT_GE(second.count(), 1);
        for (int i = 0; i < second.count(); ++i) EXPECT_EQ(second.getAt(i), bottom);
        EXPECT_NEAR(thickness, 2.0, 1e-12);
    }
}

TEST_F(PlateTest, ARejectionInTheCacheKeepsTheFaceOut) {
    gcEdge_w* edge = outerEdges(top).front();
    CMapPtrToPtr cache;
    cache.SetAt(bottom, reinterpret_cast<void*>(intptr_t{2}));
    EXPECT_EQ(gc_isOFCandidateRejected(bottom, top, &cache), 1);
    gcEntityList_c list;
    double thickness = -1.0;
    EXPECT_EQ(gc_getOFCandidatesOldWay(top, edge, &cache, &list, &thickness, 0.0), 0);
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(thickness, -1.0);
    EXPECT_EQ(gc_getOFCandidates(top, edge, &cache, &list, &thickness, 0.0), 0);
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(gc_isOFCandidateRejected(bottom, top, nullptr), 0);
}

TEST_F(PlateTest, OverlapAcrossAndDistancesBetweenFaces) {
    EXPECT_EQ(gc_facesOverlapAcross(top, bottom), 1);
    const int far = boxFromTo(50, 0, 0, 60, 10, 2);
    EXPECT_EQ(gc_facesOverlapAcross(top, face(flatFaceAt(far, 2, 0.0))), 0);
    const int round = cylinder(2.0, 4.0);
    EXPECT_EQ(gc_facesOverlapAcross(top, face(cylinderFaceOfRadius(round, 2.0))), 0);

    mgPoint_c onTop, onBottom;
    EXPECT_NEAR(gc_getDistBetweenFaces(top, bottom, &onTop, &onBottom), 2.0, 1e-9);
    EXPECT_NEAR(onTop.z - onBottom.z, 2.0, 1e-9);
    // Faces that share an edge touch: no answer, and the points stay.
    onTop = mgPoint_c(7, 7, 7);
    EXPECT_EQ(gc_getDistBetweenFaces(top, side, &onTop, nullptr), -1.0);
    EXPECT_EQ(onTop.x, 7.0);

    EXPECT_NEAR(gc_getVertexDistBetweenFaces(top, bottom), 2.0, 1e-12);
    EXPECT_NEAR(gc_getVertexDistBetweenFaces(top, side), 0.0, 1e-12);
}

TEST_F(KernelSessionTest, CylinderCapsAreAcrossTheHeight) {
    // The cap's loop holds only its circle, so the walk crosses that edge to the other cap.
    const int round = cylinder(5.0, 20.0);
    gcFace_w* cap = face(flatFaceAt(round, 2, 20.0));
    gcFace_w* base = face(flatFaceAt(round, 2, 0.0));
    expectOnlyAcross(cap, outerEdges(cap).front(), base, 20.0);
    // Caps bounded by ring edges have no vertices: no vertex distance, never a NaN.
    EXPECT_EQ(gc_getVertexDistBetweenFaces(cap, base), -1.0);
}

TEST_F(KernelSessionTest, OfAStepOnlyTheNearerBottomIsAcross) {
    // The top z = 2 over bottoms z = 0 (x below 10) and z = -0.1 (x above 10).
    const int stepped = boxFromTo(0, 0, 0, 20, 10, 2);
    ASSERT_EQ(unite(stepped, boxFromTo(10, 0, -0.1, 20, 10, 0)), 1);
    gcFace_w* top = face(flatFaceAt(stepped, 2, 2.0));
    gcFace_w* near = face(flatFaceAt(stepped, 2, 0.0));
    ASSERT_TRUE(top && near);
    for (gcEdge_w* edge : outerEdges(top)) expectOnlyAcross(top, edge, near, 2.0);
}

TEST_F(KernelSessionTest, AFaceInThePlaneOfTheFaceIsNotAcrossTheSheet) {
    // Over the relief slot the tab's underside lies in the plane of the plate's top, facing
    // down: parallel, facing and overlapping, but on the face's outer side.
    const int body = plateWithTabAndReliefSlot();
    gcFace_w* top = face(flatFaceAt(body, 2, 2.0));
    gcEdge_w* bendEdge = edgeBetween(body, mgPoint_c(2, 0, 2), mgPoint_c(2, 9, 2));
    ASSERT_TRUE(top && bendEdge);
    expectOnlyAcross(top, bendEdge, face(flatFaceAt(body, 2, 0.0)), 2.0);
}

TEST_F(PlateTest, TheSecondSearchFiltersByVertexDistance) {
    // The top's vertices are 2 from the bottom's: a record claiming 0.5 is refused (2 > 1),
    // one at 2 sets the best, one within 2e-8 of it stays, one at 2.1 goes.
    struct Row {
        double distance;
        bool kept;
    };
    const std::vector<Row> rows = {{0.5, false}, {2.0, true}, {2.0 + 1e-8, true}, {2.1, false}};
    suPtrArray records;
    for (const Row& row : rows) {
        auto* rec = new smOFCandidate_s;
        rec->oppositeFace = bottom;
        rec->face = top;
        rec->distance = row.distance;
        records.Add(rec);
    }
    gc_filterOFCandidates(records);
    std::vector<double> left;
    for (INT_PTR i = 0; i < records.GetSize(); ++i) left.push_back(static_cast<smOFCandidate_s*>(records[i])->distance);
    std::vector<double> want;
    for (const Row& row : rows)
        if (row.kept) want.push_back(row.distance);
    EXPECT_EQ(left, want);
    gcEntityList_c list;
    double thickness = -1.0;
    gc_takeOFCandidates(records, &list, &thickness);
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(thickness, 2.0);
    for (INT_PTR i = 0; i < records.GetSize(); ++i) delete static_cast<smOFCandidate_s*>(records[i]);

    // A single record is kept without a vertex test.
    suPtrArray single;
    smOFCandidate_s alone;
    alone.oppositeFace = bottom;
    alone.face = top;
    alone.distance = 0.5;
    single.Add(&alone);
    gc_filterOFCandidates(single);
    EXPECT_EQ(single.GetSize(), 1);
    EXPECT_EQ(alone.state, 0);
}

}  // namespace
