/*
 * Builds blocks, holed blocks and flat square sheets in a kernel session and checks how their
 * loops and vertices report the topology around them. Loops are classed as outer, hole or winding,
 * and their edges, coedges and vertices are compared index by index with the order of the fins.
 * Vertices are checked for position, tolerance and the coedges that leave them. The last test
 * sends null, dead and wrong-class tags through the same calls. Kernel entities are looked up by
 * tag and reached through wrapper pointers.
 */
#include "tests/brep/brepEdgeTestSupport.h"
#include "kernel/gcEntityList.h"
#include <algorithm>

using namespace brepEdgeTest;

namespace {
class LoopVertexTest : public KernelSessionTest {};

TEST_F(LoopVertexTest, FaceWithHoleHasAnOuterLoopAndAHole) {
    int body = blockWithHole(40.0, 30.0, 10.0, 5.0);
    ASSERT_NE(body, 0);
    // The block is 10 high and centred on the origin, so its top lies at z = 10 / 2 = 5.
    int top = flatFaceAt(body, 2, 5.0);
    std::vector<gcLoop_w*> loops = loopsOf(top);
    ASSERT_EQ(loops.size(), 2u);
    int outer = 0, holes = 0;
    for (gcLoop_w* loop : loops) {
        EXPECT_EQ(loop->face()->tag(), top);
        EXPECT_EQ(loop->getBody()->tag(), body);
        EXPECT_EQ(loop->isNotHole(), 1 - loop->isHole());
        // Summing the flags over both loops shows that exactly one is outer and one a hole,
        // without assuming which comes first.
        outer += loop->isPeripheral();
        holes += loop->isHole();
    }
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(holes, 1);
    EXPECT_EQ(loops[0]->getNextInFace(), loops[1]);
    // The chain through getNextInFace ends in null and does not wrap round to the first loop.
    EXPECT_EQ(loops[1]->getNextInFace(), nullptr);
}

// The side of a through hole is a full cylindrical face: two winding loops of one ring edge.
TEST_F(LoopVertexTest, FullCylindricalFaceHasTwoWindingLoops) {
    int body = blockWithHole();
    // The wall of the hole is the block's only cylindrical face, so the scan cannot pick a wrong
    // one.
    int side = 0;
    for (int f : facesOf(body))
        if (as<gcFace_w>(f)->isCylindrical()) side = f;
    ASSERT_NE(side, 0);
    std::vector<gcLoop_w*> loops = loopsOf(side);
    ASSERT_EQ(loops.size(), 2u);
    for (gcLoop_w* loop : loops) {
        EXPECT_EQ(loop->isPeripheral(), 0);
        EXPECT_EQ(loop->isHole(), 0);
        // A winding loop is neither outer nor hole, yet isNotHole gives 1. A result of 1 there
        // does not prove that the loop is peripheral.
        EXPECT_EQ(loop->isNotHole(), 1);
        gcEdge_w** edges = nullptr;
        ASSERT_EQ(loop->getEdges(&edges), 1);
        gcArrayKeeper_c keeper(edges);
        // A ring edge closes on itself without a vertex, so the search for a vertex below has
        // nothing to find and must also accept a null output.
        EXPECT_EQ(edges[0]->startVertex(), nullptr);
        EXPECT_EQ(loop->getMinTolVertex(nullptr), nullptr);
        EXPECT_NEAR(loop->getPerimeter(), 2.0 * M_PI * 5.0, 1e-3);
    }
}

TEST_F(LoopVertexTest, LoopEdgesFollowTheFinsAndPerimeterSumsThem) {
    int sheet = planarSheet(2.0);
    gcLoop_w* loop = loopsOf(facesOf(sheet)[0])[0];
    // This overload returns the count, even for a null array, while the two-argument one below
    // returns 1 for success and gives the count through n.
    EXPECT_EQ(loop->getEdges(nullptr), 4);
    int n = 0;
    gcEdge_w** edges = nullptr;
    EXPECT_EQ(loop->getEdges(&n, &edges), 1);
    gcArrayKeeper_c keepEdges(edges);
    ASSERT_EQ(n, 4);
    std::vector<gcCoEdge_w*> fins = finsOfLoop(loop);
    ASSERT_EQ(fins.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(edges[i], fins[i]->edge());
    EXPECT_EQ(loop->getFirstCoEdge(), fins[0]);
    int count = 0;
    gcCoEdge_w** again = nullptr;
    EXPECT_EQ(loop->getCoEdges(&count, &again), 1);
    gcArrayKeeper_c keepFins(again);
    EXPECT_EQ(count, 4);
    // Four sides of 2 make 8. The length is allowed to be off by half a percent, 0.04.
    EXPECT_NEAR(loop->getPerimeter(), 8.0, 8.0 * 0.005);

    gcVertex_w** vertices = nullptr;
    EXPECT_EQ(loop->getVertices(&vertices), 4);
    gcArrayKeeper_c keepVertices(vertices);
    // Vertex i is where fin i starts, so the edge, fin and vertex arrays can be walked with one
    // index.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(vertices[i], fins[i]->startVertex());
}

TEST_F(LoopVertexTest, MinTolVertexTakesTheFirstOfTheSmallest) {
    int sheet = planarSheet(10.0);
    gcLoop_w* loop = loopsOf(facesOf(sheet)[0])[0];
    gcVertex_w** vertices = nullptr;
    ASSERT_EQ(loop->getVertices(&vertices), 4);
    gcArrayKeeper_c keeper(vertices);
    // The smallest value, 1e-7, stands at both index 1 and index 2. The first must be kept, so a
    // later equal value may not replace it.
    const double tols[4] = {1e-5, 1e-7, 1e-7, 1e-6};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(vertices[i]->setTol(tols[i]), 1);
    double tol = 0.0;
    EXPECT_EQ(loop->getMinTolVertex(&tol), vertices[1]);
    EXPECT_NEAR(tol, 1e-7, 1e-12);
}

// A corner of a block: three edges, faces and coedges, each coedge leaving the corner, and the
// oriented walk goes round the corner face by face.
TEST_F(LoopVertexTest, BlockCornerCoEdgesLeaveTheVertexInRotationalOrder) {
    int body = block(10.0, 20.0, 30.0);
    for (int vt : verticesOf(body)) {
        gcVertex_w* v = as<gcVertex_w>(vt);
        mgPoint_c p = v->point();
        // The block is centred on the origin, so each corner lies at half the sizes, and only the
        // signs differ from corner to corner.
        EXPECT_NEAR(std::fabs(p.x), 5.0, 1e-9);
        EXPECT_NEAR(std::fabs(p.y), 10.0, 1e-9);
        EXPECT_NEAR(std::fabs(p.z), 15.0, 1e-9);
        EXPECT_EQ(v->getBody()->tag(), body);

        gcEntityList_c edges, faces, coedges, oriented;
        EXPECT_EQ(v->getEdges(&edges), 3);
        EXPECT_EQ(v->getFaces(&faces), 3);
        ASSERT_EQ(v->getCoEdges(&coedges), 3);
        for (int i = 0; i < 3; ++i) {
            gcCoEdge_w* c = static_cast<gcCoEdge_w*>(coedges.getAt(i));
            EXPECT_EQ(c->startVertex(), v);
            // Coedge i runs along edge i, so the two lists pair up by index.
            EXPECT_EQ(c->edge(), edges.getAt(i));
        }
        oriented.add(as<gcTopEnt_w>(vt)); // what the list held before is kept
        // The result counts only what was added, 3, while the list now holds 4 with the entry put
        // in before.
        ASSERT_EQ(v->getOrientedCoEdges(&oriented), 3);
        ASSERT_EQ(oriented.count(), 4);
        EXPECT_EQ(oriented.getAt(0)->tag(), vt);
        EXPECT_EQ(oriented.getAt(1), coedges.getAt(0));
        for (int i = 1; i <= 3; ++i) {
            gcCoEdge_w* c = static_cast<gcCoEdge_w*>(oriented.getAt(i));
            // The three coedges sit at 1 to 3, and the one after 3 is 1 again, which closes the
            // walk round the corner.
            gcCoEdge_w* next = static_cast<gcCoEdge_w*>(oriented.getAt(i == 3 ? 1 : i + 1));
            EXPECT_EQ(coedges.hasEntity(c), 1);
            // The partner of the next coedge runs into the corner on the neighbouring face, and
            // the coedge that follows it in that loop leaves the corner again. This must be c,
            // otherwise the order skips a face or turns the other way.
            EXPECT_EQ(next->partner()->next(), c);
        }
    }
}

TEST_F(LoopVertexTest, VertexToleranceIsExactUntilSet) {
    int body = block();
    gcVertex_w* v = as<gcVertex_w>(verticesOf(body)[0]);
    double tol = 0.0;
    // The call succeeds for a vertex without a tolerance of its own and reports the kernel's
    // precision instead of failing.
    EXPECT_EQ(v->getTol(&tol), 1);
    EXPECT_LE(tol, 1e-8);
    EXPECT_EQ(v->setTol(1e-5), 1);
    EXPECT_EQ(v->getTol(&tol), 1);
    EXPECT_NEAR(tol, 1e-5, 1e-12);
}

TEST_F(LoopVertexTest, BadTagsGiveNeutralResults) {
    for (int t : nullDeadAndFaceTags()) {
        SCOPED_TRACE(t);
        gcLoop_w* loop = as<gcLoop_w>(t);
        EXPECT_EQ(loop->face(), nullptr);
        EXPECT_EQ(loop->getFirstCoEdge(), nullptr);
        EXPECT_EQ(loop->getNextInFace(), nullptr);
        gcEdge_w** edges = nullptr;
        EXPECT_EQ(loop->getEdges(&edges), 0);
        // The array pointer must still be null, so the caller has nothing to free.
        EXPECT_EQ(edges, nullptr);
        EXPECT_EQ(loop->getPerimeter(), 0.0);
        EXPECT_EQ(loop->isPeripheral() + loop->isHole(), 0);
        double tol = 0.0;
        EXPECT_EQ(loop->getMinTolVertex(&tol), nullptr);
        // The output is written even when no vertex is found: it gets the huge value 1e100, which
        // no real tolerance reaches.
        EXPECT_EQ(tol, 1e100);

        gcVertex_w* v = as<gcVertex_w>(t);
        EXPECT_EQ(v->point(), mgPoint_c(0, 0, 0));
        EXPECT_EQ(v->getBody(), nullptr);
        gcEntityList_c list;
        // One list goes through all four calls, so a stray entity from any of them shows up in the
        // count below.
        EXPECT_EQ(v->getEdges(&list) + v->getFaces(&list) + v->getCoEdges(&list) +
                      v->getOrientedCoEdges(&list),
                  0);
        EXPECT_EQ(list.count(), 0);
    }
}
} // namespace
