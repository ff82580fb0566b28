// Neighbours of real faces: across edges, across smooth edges of a filleted block, tangent
// neighbours, chains along tangency, neighbours by loop kind, shared edges and smooth walks.
#include "tests/support/bodyFixtures.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "kernel/gcEntityList.h"
#include "mathgeom/mgPoint.h"
#include "zepmfcu/suContainers.h"
#include "edsps/tokens.h"

#include <gtest/gtest.h>
#include <cmath>
#include <vector>

using namespace zep::fixtures;

namespace {

// The block 20 x 30 x 10 centred at the origin with its vertical edge at x = 10, y = 15
// rounded with radius 3: the fillet is tangent to the sides x = 10 and y = 15.
class FilletedBlockTest : public KernelSessionTest {
protected:
    void SetUp() override {
        KernelSessionTest::SetUp();
        body = block(20, 30, 10);
        const int edge = edgeAlongZAt(body, 10, 15);
        ASSERT_NE(edge, 0);
        ASSERT_EQ(filletEdge(body, edge, 3.0), 1);
        top = as<gcFace_w>(flatFaceAt(body, 2, 5.0));
        sideX = as<gcFace_w>(flatFaceAt(body, 0, 10.0));
        sideY = as<gcFace_w>(flatFaceAt(body, 1, 15.0));
        for (int face : facesOf(body))
            if (as<gcFace_w>(face)->isCylindrical()) fillet = as<gcFace_w>(face);
        ASSERT_TRUE(top && sideX && sideY && fillet);
    }
    int body = 0;
    gcFace_w *top = nullptr, *sideX = nullptr, *sideY = nullptr, *fillet = nullptr;
};

std::vector<gcTopEnt_w*> itemsOf(const gcEntityList_c& list) {
    std::vector<gcTopEnt_w*> out;
    for (int i = 0; i < list.count(); ++i) out.push_back(list.getAt(i));
    return out;
}

}  // namespace

TEST_F(FilletedBlockTest, IncidentFacesAllAndSmoothOnly) {
    gcEntityList_c all;
    EXPECT_EQ(top->getIncidentFaces(&all, 0, 0.0, nullptr, 0), 1);
    EXPECT_EQ(all.count(), 5);  // four sides and the fillet
    EXPECT_TRUE(all.hasEntity(fillet));

    gcEntityList_c smooth;
    sideX->getIncidentFaces(&smooth, 1, 1000.0, nullptr, 0);
    EXPECT_EQ(itemsOf(smooth), std::vector<gcTopEnt_w*>{fillet});
    gcEntityList_c around;
    fillet->getIncidentFaces(&around, 1, 1000.0, nullptr, 0);
    EXPECT_EQ(around.count(), 2);
    EXPECT_TRUE(around.hasEntity(sideX) && around.hasEntity(sideY));

    // The first neighbour excluded: the scan stops there, or passes over it.
    gcEntityList_c firstOnly;
    top->getIncidentFaces(&firstOnly, 0, 0.0, nullptr, 0);
    gcEntityList_c exclusion, stopped, skipped;
    exclusion.add(firstOnly.getAt(0));
    top->getIncidentFaces(&stopped, 0, 0.0, &exclusion, 0);
    EXPECT_EQ(stopped.count(), 0);
    top->getIncidentFaces(&skipped, 0, 0.0, &exclusion, 1);
    EXPECT_EQ(skipped.count(), 4);
    EXPECT_FALSE(skipped.hasEntity(firstOnly.getAt(0)));
}

TEST_F(FilletedBlockTest, TangentNeighboursAndChainsAlongTangency) {
    gcEntityList_c tangent;
    EXPECT_EQ(fillet->getTangeInciFaces(&tangent, 0), 2);
    EXPECT_TRUE(tangent.hasEntity(sideX) && tangent.hasEntity(sideY));
    gcEntityList_c none;
    EXPECT_EQ(top->getTangeInciFaces(&none, 1), 0);  // every edge of the top is a sharp one

    int sameDir = -1;
    EXPECT_EQ(sideX->isTangentlyIncident(fillet, nullptr, nullptr, &sameDir), 1);
    EXPECT_EQ(sameDir, 1);
    EXPECT_EQ(sideX->isTangentlyIncident(top, nullptr, nullptr, &sameDir), 0);

    gcEntityList_c chain;
    sideX->findFacesAlongTangecy(chain, sideX, 1);
    EXPECT_EQ(itemsOf(chain), (std::vector<gcTopEnt_w*>{fillet, sideY}));
}

// From the side x = 10 along its top edge, the walk turns onto the fillet (smooth) and follows
// the top boundary over it to the side y = 15: the top edges of the chain, one pair per face.
TEST_F(FilletedBlockTest, SmoothWalkFollowsTheTopBoundaryOverTheFillet) {
    suPtrArray faces, edges;
    faces.Add(sideX);
    edges.Add(gcFace_w::commonEdge(sideX, top, nullptr));
    ASSERT_NE(edges.GetAt(0), nullptr);
    EXPECT_EQ(gcFace_w::getSmoothNeighbors(&faces, &edges), 2);
    ASSERT_EQ(faces.GetSize(), 3);
    ASSERT_EQ(edges.GetSize(), 3);
    EXPECT_EQ(faces.GetAt(1), fillet);
    EXPECT_EQ(faces.GetAt(2), sideY);
    EXPECT_EQ(edges.GetAt(1), gcFace_w::commonEdge(fillet, top, nullptr));
    EXPECT_EQ(edges.GetAt(2), gcFace_w::commonEdge(sideY, top, nullptr));
    // Again from the end of the chain: everything reachable is listed already.
    EXPECT_EQ(gcFace_w::getSmoothNeighbors(&faces, &edges), 0);
    suPtrArray none1, none2;
    EXPECT_EQ(gcFace_w::getSmoothNeighbors(&none1, &none2), 0);
}

class HoledNeighboursTest : public HoledBlockTest {};

TEST_F(HoledNeighboursTest, NeighboursByLoopKindAndSharedEdges) {
    suPtrArray outer, outerEdges, holes, every;
    EXPECT_EQ(top->getNeighbors(0, &outer, &outerEdges, 0), 4);
    EXPECT_EQ(outerEdges.GetSize(), 4);
    EXPECT_TRUE(outer.isIn(side));
    EXPECT_EQ(top->getNeighbors(1, &holes, nullptr, 0), 1);
    EXPECT_EQ(holes.GetAt(0), hole);
    EXPECT_EQ(top->getNeighbors(2, &every, nullptr, 1), 5);
    EXPECT_EQ(top->getNeighbors(2, &every, nullptr, 1), 0);  // unique: all already there
    EXPECT_EQ(side->getNeighbors(1, &holes, nullptr, 0), 0);  // no holes

    suPtrArray faces, edges;
    faces.Add(side);
    faces.Add(hole);
    faces.Add(bottom);
    EXPECT_EQ(top->getCommonEdges(&faces, &edges, 0), 0);  // the bottom shares nothing
    ASSERT_EQ(edges.GetSize(), 3);
    EXPECT_NE(edges.GetAt(0), nullptr);
    EXPECT_NE(edges.GetAt(1), nullptr);
    EXPECT_EQ(edges.GetAt(2), nullptr);
    suPtrArray shared, sharedEdges;
    shared.Add(side);
    shared.Add(hole);
    EXPECT_EQ(top->getCommonEdges(&shared, &sharedEdges, 1), 1);
    EXPECT_EQ(sharedEdges.GetSize(), 2);
}

TEST_F(HoledNeighboursTest, BadFaceTagsFindNothing) {
    int b = block();
    std::vector<int> bad = {0, deadFaceTag(), b, edgesOf(b).front()};
    const int before = edsps_live_entity_count();
    for (int t : bad) {
        gcFace_w* f = as<gcFace_w>(t);
        gcEntityList_c list;
        EXPECT_EQ(f->getIncidentFaces(&list, 1, 1000.0, nullptr, 0), 1);
        EXPECT_EQ(list.count(), 0);
        EXPECT_EQ(f->getTangeInciFaces(&list, 1), 0);
        f->findFacesAlongTangecy(list, nullptr, 1);
        EXPECT_EQ(list.count(), 0);
        suPtrArray faces, edges;
        EXPECT_EQ(f->getNeighbors(2, &faces, &edges, 0), 0);
        faces.Add(top);
        EXPECT_EQ(f->getCommonEdges(&faces, &edges, 1), 0);
        EXPECT_EQ(top->isTangentlyIncident(f, nullptr, nullptr, nullptr), 0);
    }
    EXPECT_EQ(edsps_live_entity_count(), before);
}
