/*
 * Checks the edge wrapper on live kernel bodies: blocks, a cylinder and a planar sheet whose
 * topology and sizes are known in advance. Edges are reached by the body's own walk or as a list
 * of wrappers, and answers from different queries are compared with one another, so faces, fins
 * and directions have to agree. Wrappers are compared by pointer, which relies on one entity
 * giving the same pointer from every query used here. The last tests cover destruction and
 * unusable tags.
 */
#include "tests/brep/brepEdgeTestSupport.h"
#include "mathgeom/mgBBox.h"
#include <algorithm>
#include <set>

using namespace brepEdgeTest;

namespace {
class EdgeTest : public KernelSessionTest {};

// Walks a body's edges through the wrapper and checks the topology every edge must show.
TEST_F(EdgeTest, BlockWalkShowsTwoVerticesTwoFacesAndOpposedFins) {
    int body = block(10.0, 20.0, 30.0);
    ASSERT_NE(body, 0);
    // Three edges meet at each corner of a block, so the 24 insertions collapse to 8 distinct
    // tags, giving 8 - 12 + 6 = 2 in the Euler check.
    std::set<int> vertices;
    int edges = 0;
    for (gcEdge_w* e = as<gcBody_w>(body)->getFirstEdge(); e; e = e->getNextInBody()) {
        ++edges;
        ASSERT_NE(e->startVertex(), nullptr);
        ASSERT_NE(e->endVertex(), nullptr);
        EXPECT_NE(e->startVertex(), e->endVertex());
        vertices.insert(e->startVertex()->tag());
        vertices.insert(e->endVertex()->tag());
        EXPECT_EQ(e->getBody()->tag(), body);

        gcEntityArray_c faces;
        ASSERT_EQ(e->getFaces(&faces), 2);
        gcFace_w* f0 = static_cast<gcFace_w*>(faces.items[0]);
        gcFace_w* f1 = static_cast<gcFace_w*>(faces.items[1]);
        EXPECT_EQ(e->getOtherFace(f0), f1);
        EXPECT_EQ(e->getOtherFace(f1), f0);

        int n = 0;
        gcCoEdge_w** fins = nullptr;
        // The return value is only a status; the number of fins comes back in n.
        EXPECT_EQ(e->getCoEdges(&n, &fins), 1);
        // Set up before the next ASSERT, because a failed ASSERT leaves the test at once and would
        // skip any clean-up written further down.
        gcArrayKeeper_c keeper(fins);
        ASSERT_EQ(n, 2);
        EXPECT_NE(fins[0]->sameDirectionAsEdge(), fins[1]->sameDirectionAsEdge());
        // One fin of the pair answers 1 and the other 0, so a walk over all fins that filters on
        // this handles the edge once instead of twice.
        EXPECT_EQ(vo_edgeOnlyOnce(fins[0], nullptr, nullptr, 0) + vo_edgeOnlyOnce(fins[1], nullptr, nullptr, 0), 1);

        gcCoEdge_w* with = e->coEdge();
        ASSERT_NE(with, nullptr);
        EXPECT_EQ(with->sameDirectionAsEdge(), 1);
        EXPECT_EQ(with->edge(), e);
        for (int i = 0; i < 2; ++i) {
            gcFace_w* face = fins[i]->loop()->face();
            EXPECT_EQ(e->getCoEdgeOnFace(face), fins[i]);
            EXPECT_EQ(e->dirInFace(face), fins[i]->sameDirectionAsEdge());
        }
        gcFace_w* right = nullptr;
        gcFace_w* left = nullptr;
        ASSERT_EQ(e->getRightAndLeftFace(&right, &left), 1);
        // Left is the face whose fin runs with the edge; right is the face across it.
        EXPECT_EQ(left, with->loop()->face());
        EXPECT_EQ(right, e->getOtherFace(left));
    }
    EXPECT_EQ(edges, 12);
    // Euler: V - E + F = 2 for one shell without holes.
    EXPECT_EQ(static_cast<int>(vertices.size()) - edges + static_cast<int>(facesOf(body).size()), 2);
}

TEST_F(EdgeTest, NextToVertexGivesAnotherEdgeAndItsFarEnd) {
    int body = block();
    gcEdge_w* e = as<gcBody_w>(body)->getFirstEdge();
    gcVertex_w* v = e->startVertex();
    gcVertex_w* far = nullptr;
    // Three edges meet at a block corner, so either of the other two is a valid answer; the checks
    // below therefore test the relation to v, not a particular edge.
    gcEdge_w* next = e->getNextToVertex(v, &far);
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, e);
    EXPECT_TRUE(next->startVertex() == v || next->endVertex() == v);
    ASSERT_NE(far, nullptr);
    EXPECT_NE(far, v);
    EXPECT_TRUE(next->startVertex() == far || next->endVertex() == far);
}

TEST_F(EdgeTest, RingEdgesOfACylinderHaveNoVertices) {
    int body = cylinder(5.0, 20.0);
    std::vector<gcEdge_w*> edges = edgeWrappers(body);
    ASSERT_EQ(edges.size(), 2u);
    for (gcEdge_w* e : edges) {
        EXPECT_EQ(e->startVertex(), nullptr);
        EXPECT_EQ(e->endVertex(), nullptr);
        gcFace_w* faces[2] = {nullptr, nullptr};
        int n = 0;
        e->getTwoAdjacentFaces(faces, &n);
        EXPECT_EQ(n, 2);
        EXPECT_EQ(e->getOtherFace(faces[0]), faces[1]);
        // Alone at no vertex: nothing to walk to.
        EXPECT_EQ(e->getNextToVertex(nullptr, nullptr), nullptr);
    }
    // Each cap is bounded by one ring only, so the side is the single face both rings share.
    gcFace_w* common = nullptr;
    EXPECT_EQ(gcEdge_w::getOneCommonFace(edges[0], edges[1], &common), 1);
    EXPECT_EQ(common->isCylindrical(), 1);
}

TEST_F(EdgeTest, SheetBoundaryEdgeHasOneFaceAndNoOtherFace) {
    int sheet = planarSheet(10.0);
    ASSERT_NE(sheet, 0);
    std::vector<gcEdge_w*> edges = edgeWrappers(sheet);
    ASSERT_EQ(edges.size(), 4u);
    gcFace_w* face = as<gcFace_w>(facesOf(sheet)[0]);
    // The wrapper for -7 is only a recognisable pointer value to compare with; nothing is called
    // on it.
    gcFace_w* marker = as<gcFace_w>(-7);
    gcFace_w* slots[2] = {nullptr, marker};
    int n = 0;
    edges[0]->getTwoAdjacentFaces(slots, &n);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(slots[0], face);
    EXPECT_EQ(slots[1], marker); // a slot beyond the count is not written
    EXPECT_EQ(edges[0]->getOtherFace(face), nullptr);
    EXPECT_EQ(edges[0]->coEdge()->partner(), nullptr);
    gcFace_w* common = nullptr;
    EXPECT_EQ(gcEdge_w::getOneCommonFace(edges[0], edges[2], &common), 1);
    EXPECT_EQ(common, face);
    // A face the edge does not bound: no fin there.
    int other = block();
    gcFace_w* foreign = as<gcFace_w>(facesOf(other)[0]);
    // With no fin on the face the direction falls back to 1, the same value a fin running with the
    // edge gives; the null from getCoEdgeOnFace is what tells the two cases apart.
    EXPECT_EQ(edges[0]->dirInFace(foreign), 1);
    EXPECT_EQ(edges[0]->getCoEdgeOnFace(foreign), nullptr);
    EXPECT_EQ(edges[0]->getOtherFace(foreign), nullptr);
}

TEST_F(EdgeTest, ToleranceIsReportedOnlyWhenWidenedAndResetMakesItExact) {
    int body = block();
    gcEdge_w* e = as<gcBody_w>(body)->getFirstEdge();
    double tol = -1.0;
    EXPECT_EQ(e->getTol(&tol), 0);
    EXPECT_LE(tol, 1e-8);

    int n = -1;
    gcEdge_w** changed = nullptr;
    EXPECT_EQ(e->setTol(1e-5, &n, &changed), 1);
    gcArrayKeeper_c keeper(changed);
    // Lower bounds only: the change may list more than this edge, and the resulting tolerance may
    // exceed the one asked for.
    EXPECT_GE(n, 1);
    EXPECT_EQ(e->getTol(&tol), 1);
    EXPECT_GE(tol, 1e-5);

    EXPECT_EQ(e->setAccurate(), 1);
    EXPECT_EQ(e->getTol(nullptr), 0);
}

TEST_F(EdgeTest, BoxSpansTheEdgeAndFailureLeavesTheBoxAlone) {
    int body = block(10.0, 20.0, 30.0);
    for (gcEdge_w* e : edgeWrappers(body)) {
        mgBBox_c box;
        ASSERT_EQ(e->getBBox(&box), 1);
        mgPoint_c s = e->startVertex()->point(), f = e->endVertex()->point();
        // A straight edge fills its box from corner to corner: an edge of length 10 along an axis
        // gives a 10 x 0 x 0 box with diagonal 10. The tight 1e-9 leaves no room for padding.
        EXPECT_NEAR(box.diagonalLength(), distance(s, f), 1e-9);
    }
    mgBBox_c untouched;
    EXPECT_EQ(as<gcEdge_w>(0)->getBBox(&untouched), 0);
    EXPECT_EQ(untouched.isSet(), 0);
}

TEST_F(EdgeTest, LengthComesFromTheMassProperties) {
    int body = block(10.0, 20.0, 30.0);
    std::vector<double> lengths;
    for (gcEdge_w* e : edgeWrappers(body)) {
        double length = 0.0;
        ASSERT_EQ(e->getLength(&length, -1.0, nullptr), 1);
        lengths.push_back(length);
    }
    // Sorting removes any dependence on edge order: the twelve lengths are four each of 10, 20 and
    // 30, so the ends of the list must be 10 and 30.
    std::sort(lengths.begin(), lengths.end());
    EXPECT_NEAR(lengths.front(), 10.0, 1e-6);
    EXPECT_NEAR(lengths.back(), 30.0, 1e-6);
}

TEST_F(EdgeTest, DestroyDeletesTheOwningBody) {
    int body = block();
    gcEdge_w* e = as<gcBody_w>(body)->getFirstEdge();
    e->destroy();
    EXPECT_FALSE(alive(body));
    // The edge went with its body, so this call works on a dead tag.
    e->destroy(); // a dead edge: nothing
    as<gcEdge_w>(0)->destroy();
}

// Null, dead and wrong-class tags give each member's neutral result.
TEST_F(EdgeTest, BadTagsGiveNeutralResults) {
    int body = block();
    int face = facesOf(body)[0];
    int dead = block();
    deleteEntity(dead);
    // The face and the body are live entities of the wrong class, so a check for existence alone
    // would not be enough to pass.
    for (int t : {0, dead, face, body}) {
        SCOPED_TRACE(t);
        gcEdge_w* e = as<gcEdge_w>(t);
        EXPECT_EQ(e->startVertex(), nullptr);
        EXPECT_EQ(e->endVertex(), nullptr);
        EXPECT_EQ(e->getNextInBody(), nullptr);
        EXPECT_EQ(e->coEdge(), nullptr);
        gcEntityArray_c faces;
        EXPECT_EQ(e->getFaces(&faces), 0);
        int n = -1;
        // Starts as a non-null junk pointer, never followed, so that the null check below proves
        // the call wrote to it; n starts at -1 for the same reason.
        gcCoEdge_w** fins = reinterpret_cast<gcCoEdge_w**>(&n);
        // Unlike the other queries this still returns 1: a bad tag counts as an edge with an empty
        // fin list.
        EXPECT_EQ(e->getCoEdges(&n, &fins), 1);
        EXPECT_EQ(n, 0);
        EXPECT_EQ(fins, nullptr);
        EXPECT_EQ(e->dirInFace(as<gcFace_w>(face)), 1);
        EXPECT_EQ(e->getOtherFace(as<gcFace_w>(face)), nullptr);
        gcFace_w* right = nullptr;
        EXPECT_EQ(e->getRightAndLeftFace(&right, nullptr), 0);
        EXPECT_EQ(e->getTol(nullptr), 0);
        EXPECT_EQ(e->setAccurate(), 0);
        EXPECT_EQ(vo_edgeOnlyOnce(as<gcCoEdge_w>(t), nullptr, nullptr, 0), 0);
    }
    // None of the calls made through the face and body tags may have harmed the live block.
    EXPECT_TRUE(alive(body));
}
} // namespace
