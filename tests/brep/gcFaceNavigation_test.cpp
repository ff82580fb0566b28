// Face navigation and checks on real bodies: walks to loops, fins, edges, vertices and the
// faces around a face, the loops of a full cylindrical face, and neutral results on bad input.
#include "brep/gcBody.h"
#include "brep/gcCoEdge.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcLoop.h"
#include "brep/gcShell.h"
#include "brep/gcVertex.h"
#include "drawing/gcHatch.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcNumberList.h"
#include "tests/support/bodyFixtures.h"
#include "zepmfcu/gcXhatch.h"
#include "zepmfcu/suContainers.h"
#include "gtest/gtest.h"
#include <cmath>
#include <set>
#include <vector>

using namespace zep::fixtures;

namespace {

// Walks the topology around the faces of a drilled block and compares what each query returns with
// what another route through the same model gives. The two static helpers reduce faces to sets of
// edge tags, so that loops, fins and partners can be checked against edges found independently.
// Ownership of returned arrays differs by method: those from getEdges, getVerts, getLoops and a
// loop's getCoEdges go back through gc_MemoryFree, while those from a face's getCoEdges and
// getEdgesWithDirPartner are released with delete[]. The last two tests of the class leave plain
// navigation for fault checks and bad input, and the hatch test after them also changes global
// state, which it resets.
class FaceNavigationTest : public HoledBlockTest {
protected:
    // The edges of a face as a set of tags.
    static std::set<int> edgeSet(gcFace_w* face) {
        int n = 0;
        gcEdge_w** edges = nullptr;
        face->getEdges(&n, &edges);
        std::set<int> out;
        // Tags rather than pointers go into the set, which also sorts them and drops an edge that
        // is listed twice.
        for (int i = 0; i < n; ++i) out.insert(gc_tagOf(edges[i]));
        gc_MemoryFree(edges);
        return out;
    }

    // The edge shared by two faces, found through the kernel's own lists.
    static int sharedEdge(gcFace_w* a, gcFace_w* b) {
        // The second face's set is built once, then the first face's tags are tried in ascending
        // order. With several shared edges the lowest tag wins, and 0 stands for no shared edge.
        std::set<int> second = edgeSet(b);
        for (int e : edgeSet(a))
            if (second.count(e)) return e;
        return 0;
    }
};

TEST_F(FaceNavigationTest, WalkFromBodyToFacesAndBack) {
    gcBody_w* b = as<gcBody_w>(body);
    std::vector<int> walked;
    for (gcFace_w* f = b->getFirstFace(); f; f = f->getNextInBody()) {
        walked.push_back(gc_tagOf(f));
        // Wrappers are compared by address here, so the way back from a face must give the very
        // same body object and not just an equal one.
        EXPECT_EQ(f->getBody(), b);
        gcShell_w* shell = f->getShell();
        ASSERT_NE(shell, nullptr);
        EXPECT_EQ(shell->enclosesMaterial(), 1);
    }
    // Comparing vectors checks the order as well as the members: the walk must visit the faces in
    // the order of the body's own list.
    EXPECT_EQ(walked, facesOf(body));

    // Euler on the faces' own counts: every edge is seen by two faces, every vertex by three.
    int edgeUses = 0, vertexUses = 0, loops = 0;
    for (int f : walked) {
        int n = 0;
        // A null array pointer asks for the count alone, so there is nothing to free in this loop.
        as<gcFace_w>(f)->getEdges(&n, nullptr);
        edgeUses += n;
        as<gcFace_w>(f)->getVerts(&n, nullptr);
        vertexUses += n;
        as<gcFace_w>(f)->getLoops(&n, nullptr);
        loops += n;
    }
    // Four sides with 4 edges, top and bottom with 5 and the hole with 2 make 28 edge uses, so 14
    // edges. The vertex uses are 6 times 4, or 24, so 8 vertices; the hole adds none. The loops
    // are 4 + 2 + 2 + 2 = 10.
    int faces = static_cast<int>(walked.size()), edges = edgeUses / 2, vertices = vertexUses / 3;
    EXPECT_EQ(faces, 7);
    EXPECT_EQ(edges, 14);
    EXPECT_EQ(vertices, 8);
    // V - E + F - (L - F) = 2 (S - G) for one shell of genus one, a ring edge standing in for
    // the vertex it does not show.
    int rings = 0;
    // A closed ring edge is recognised by its missing start vertex. The hole has one such edge at
    // each end.
    for (int e : edgesOf(body))
        if (!as<gcEdge_w>(e)->startVertex()) ++rings;
    EXPECT_EQ(rings, 2);
    EXPECT_EQ(loops, 10);
    // With the numbers filled in: 8 + 2 - 14 + 7 - (10 - 7) = 0, which is 2 (1 - 1) for one shell
    // with one through hole.
    EXPECT_EQ(vertices + rings - edges + faces - (loops - faces), 0);
}

TEST_F(FaceNavigationTest, LoopsOfAFaceWithAHole) {
    gcLoop_w** loops = nullptr;
    int n = top->getLoops(&loops);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(loops[0], top->getFirstLoop());
    gcLoop_w* outer = top->getPeripheralLoop();
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->isPeripheral(), 1);
    EXPECT_TRUE(outer == loops[0] || outer == loops[1]);
    // The order of the two loops is left open, so the inner one is found as whichever is not the
    // peripheral one.
    gcLoop_w* inner = outer == loops[0] ? loops[1] : loops[0];
    // Only the array is released; the loops belong to the model, and inner and outer are used to
    // the end of the test.
    gc_MemoryFree(loops);
    EXPECT_EQ(inner->isHole(), 1);

    suPtrArray nonHoles;
    // The outer loop here has four edges, so the hole is left out. An outer loop made of a single
    // closed edge behaves differently, as the annular cap below shows.
    EXPECT_EQ(top->getNonHoleLoops(&nonHoles), 1);
    ASSERT_EQ(nonHoles.GetSize(), 1);
    EXPECT_EQ(nonHoles.GetAt(0), outer);

    // The loop a given edge lies on, and none for an edge that does not bound the face.
    int ring = sharedEdge(top, hole), outerEdge = sharedEdge(top, side);
    // sharedEdge answers 0 when it finds nothing, and the lookups below would then no longer be
    // asked about a real edge.
    ASSERT_NE(ring, 0);
    ASSERT_NE(outerEdge, 0);
    EXPECT_EQ(top->getLoopOnEdge(as<gcEdge_w>(ring)), inner);
    EXPECT_EQ(top->getLoopOnEdge(as<gcEdge_w>(outerEdge)), outer);
    // This edge bounds the side but lies at its lower end, so the top has no loop through it even
    // though the two faces are neighbours.
    EXPECT_EQ(top->getLoopOnEdge(as<gcEdge_w>(sharedEdge(bottom, side))), nullptr);
    EXPECT_EQ(top->getLoopOnEdge(nullptr), nullptr);

    // Fins loop by loop, each loop in its own order.
    int count = 0;
    gcCoEdge_w** fins = nullptr;
    EXPECT_EQ(top->getCoEdges(&count, &fins), 1);
    // Four fins of the outer loop and one of the ring.
    ASSERT_EQ(count, 5);
    std::vector<gcCoEdge_w*> expected;
    // The expected list is rebuilt by visiting the loops in face order and appending each loop's
    // fins, so a change in either order shows up as a mismatch.
    for (gcLoop_w* l = top->getFirstLoop(); l; l = l->getNextInFace()) {
        gcCoEdge_w** own = nullptr;
        int m = 0;
        l->getCoEdges(&m, &own);
        expected.insert(expected.end(), own, own + m);
        gc_MemoryFree(own);
    }
    EXPECT_EQ(std::vector<gcCoEdge_w*>(fins, fins + count), expected);
    for (int i = 0; i < count; ++i) EXPECT_EQ(fins[i]->loop()->face(), top);
    delete[] fins;
}

TEST_F(FaceNavigationTest, FullCylindricalFaceHasTwoWindingLoopsOfRingEdges) {
    EXPECT_EQ(hole->isFullCylinder(), 1);
    // Both loops run once around the cylinder, and neither of them encloses the face on its own,
    // so there is no outer loop to return. Callers have to be ready for null on a face that is
    // perfectly sound.
    EXPECT_EQ(hole->getPeripheralLoop(), nullptr);
    int n = 0;
    gcLoop_w** loops = nullptr;
    EXPECT_EQ(hole->getLoops(&n, &loops), 1);
    ASSERT_EQ(n, 2);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(loops[i]->isPeripheral(), 0);
        EXPECT_EQ(loops[i]->isHole(), 0);
        int fins = 0;
        gcCoEdge_w** own = nullptr;
        loops[i]->getCoEdges(&fins, &own);
        gc_MemoryFree(own);
        // One fin per loop, since each loop is a single ring edge.
        EXPECT_EQ(fins, 1);
    }
    gc_MemoryFree(loops);

    // Winding loops are not holes: both come back, and there is nothing else to add.
    suPtrArray nonHoles;
    EXPECT_EQ(hole->getNonHoleLoops(&nonHoles), 2);

    // Its two edges are the ring edges it shares with the top and the bottom; no vertices.
    std::set<int> edges = edgeSet(hole);
    EXPECT_EQ(edges, (std::set<int>{sharedEdge(hole, top), sharedEdge(hole, bottom)}));
    for (int e : edges) {
        EXPECT_EQ(as<gcEdge_w>(e)->startVertex(), nullptr);
        EXPECT_EQ(as<gcEdge_w>(e)->endVertex(), nullptr);
    }
    // Starts at -1 so that the 0 expected below must have been written by the call.
    int nverts = -1;
    gcVertex_w** verts = nullptr;
    // Finding no vertices still counts as success: the result is 1, the count 0 and the array
    // null, which leaves nothing to free.
    EXPECT_EQ(hole->getVerts(&nverts, &verts), 1);
    EXPECT_EQ(nverts, 0);
    EXPECT_EQ(verts, nullptr);
}

TEST_F(FaceNavigationTest, AnOuterLoopOfOneClosedEdgeBringsItsHoles) {
    // An annular cap: a cylinder with a coaxial hole. Its outer loop is one ring edge.
    int tube = cylinder(10.0, 20.0);
    ASSERT_NE(tube, 0);
    // The tool runs from z = -20 to z = 40, well past both ends of the tube at 0 and 20, so the
    // cut goes right through and no tool face coincides with a cap.
    ASSERT_EQ(subtract(tube, cylinder(3.0, 60.0, 0.0, 0.0, -20.0)), 1);
    gcFace_w* cap = as<gcFace_w>(flatFaceAt(tube, 2, 20.0));
    ASSERT_NE(cap, nullptr);
    gcLoop_w* outer = cap->getPeripheralLoop();
    ASSERT_NE(outer, nullptr);
    suPtrArray loops;
    // Despite the method's name the hole is returned too, because the outer loop is one closed
    // edge. The outer loop comes first and the hole follows it.
    ASSERT_EQ(cap->getNonHoleLoops(&loops), 2);
    EXPECT_EQ(loops.GetAt(0), outer);
    EXPECT_EQ(static_cast<gcLoop_w*>(loops.GetAt(1))->isHole(), 1);
}

TEST_F(FaceNavigationTest, EdgesVerticesAndPartners) {
    int n = 0;
    gcEdge_w* one = top->getOneEdge(&n);
    // The count covers the whole face, four straight edges and the ring, although only one edge is
    // returned.
    EXPECT_EQ(n, 5);
    EXPECT_TRUE(edgeSet(top).count(gc_tagOf(one)));
    gcVertex_w** verts = nullptr;
    top->getVerts(&n, &verts);
    // The ring edge has no vertices, so only the four corners are left.
    ASSERT_EQ(n, 4);
    for (int i = 0; i < n; ++i) {
        mgPoint_c p = verts[i]->point();
        EXPECT_NEAR(std::fabs(p.x), 20.0, 1e-9);
        EXPECT_NEAR(p.z, 5.0, 1e-9);
    }
    gc_MemoryFree(verts);

    int ring = sharedEdge(top, hole), outer = sharedEdge(top, side);
    EXPECT_EQ(top->getPartner(as<gcEdge_w>(ring)), hole);
    EXPECT_EQ(top->getPartner(as<gcEdge_w>(outer)), side);
    EXPECT_EQ(side->getPartner(as<gcEdge_w>(outer)), top);

    gcEdge_w** edges = nullptr;
    gcFace_w** partners = nullptr;
    int* dirs = nullptr;
    // The three arrays run in parallel: entry i of each describes the same edge of the face.
    ASSERT_EQ(top->getEdgesWithDirPartner(&n, &edges, &partners, &dirs), 1);
    ASSERT_EQ(n, 5);
    gcCoEdge_w** fins = nullptr;
    int nfins = 0;
    top->getCoEdges(&nfins, &fins);
    // The loop below indexes the fins with the edge count, so the two must agree first.
    ASSERT_EQ(nfins, n);
    for (int i = 0; i < n; ++i) {
        // The edges come in fin order, which is what allows each direction flag to be compared
        // with the fin at the same index.
        EXPECT_EQ(edges[i], fins[i]->edge());
        EXPECT_EQ(partners[i], top->getPartner(edges[i]));
        EXPECT_NE(partners[i], top);
        EXPECT_EQ(dirs[i], fins[i]->sameDirectionAsEdge());
    }
    delete[] fins;
    delete[] edges;
    delete[] partners;
    delete[] dirs;
}

TEST_F(FaceNavigationTest, OpenSheetEdgesHaveNoPartner) {
    gcFace_w* square = as<gcFace_w>(facesOf(planarSheet()).front());
    int n = 0;
    gcEdge_w* edge = square->getOneEdge(&n);
    EXPECT_EQ(n, 4);
    // A sheet's boundary edge has a face on one side only, so there is no partner to return.
    EXPECT_EQ(square->getPartner(edge), nullptr);

    // The outputs start as non-null markers, so finding null afterwards proves that the call
    // cleared them. The markers must not be read or deleted.
    gcEdge_w** edges = reinterpret_cast<gcEdge_w**>(1);
    gcFace_w** partners = reinterpret_cast<gcFace_w**>(1);
    int* dirs = reinterpret_cast<int*>(1);
    int count = -7;
    // One edge without a partner fails the whole request when partners are asked for. The arrays
    // are then nulled but the count keeps its old value, so it must not be used after a result of
    // 0.
    EXPECT_EQ(square->getEdgesWithDirPartner(&count, &edges, &partners, &dirs), 0);
    EXPECT_EQ(count, -7);
    EXPECT_EQ(edges, nullptr);
    EXPECT_EQ(partners, nullptr);
    EXPECT_EQ(dirs, nullptr);
    // Without partners asked, the edges and directions come back.
    EXPECT_EQ(square->getEdgesWithDirPartner(&count, &edges, nullptr, &dirs), 1);
    EXPECT_EQ(count, 4);
    delete[] edges;
    delete[] dirs;
}

TEST_F(FaceNavigationTest, CommonEdgesAndConnectingFaces) {
    EXPECT_EQ(gc_tagOf(gcFace_w::commonEdge(top, hole, nullptr)), sharedEdge(top, hole));
    EXPECT_EQ(gcFace_w::commonEdge(top, bottom, nullptr), nullptr);
    suPtrArray shared;
    EXPECT_EQ(gc_tagOf(gcFace_w::commonEdge(top, side, &shared)), sharedEdge(top, side));
    // The optional list collects the shared edges, here the single one that is also returned.
    EXPECT_EQ(shared.GetSize(), 1);
    EXPECT_EQ(gcFace_w::commonEdge(nullptr, side, &shared), nullptr);

    // Top and bottom are joined by each side and by the hole; faces of two bodies by none.
    gcFace_w* joining = gcFace_w::connectingFace(top, bottom);
    ASSERT_NE(joining, nullptr);
    EXPECT_NE(joining, top);
    EXPECT_NE(joining, bottom);
    // Five faces could be the answer, so the test checks only that the one chosen touches both and
    // is neither of them.
    EXPECT_NE(gcFace_w::commonEdge(joining, top, nullptr), nullptr);
    EXPECT_NE(gcFace_w::commonEdge(joining, bottom, nullptr), nullptr);
    gcFace_w* across = gcFace_w::connectingFace(hole, side);
    // The hole and the side share no edge, and the two flat faces that touch both are the only
    // possible links.
    EXPECT_TRUE(across == top || across == bottom);
    gcFace_w* elsewhere = as<gcFace_w>(facesOf(block()).front());
    EXPECT_EQ(gcFace_w::connectingFace(top, elsewhere), nullptr);
    EXPECT_EQ(gcFace_w::connectingFace(top, nullptr), nullptr);
}

TEST_F(FaceNavigationTest, ConnectingEdgeAtACorner) {
    mgPoint_c corner(20.0, 15.0, 5.0);
    int outer = sharedEdge(top, side);
    // The given edge runs along y at x = 20 and ends at this corner, so the answer must be the
    // top's other edge there, along x at y = 15.
    gcEdge_w* other = top->getConnectingEdgeAt(as<gcEdge_w>(outer), corner);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(gc_tagOf(other), outer);
    EXPECT_TRUE(edgeSet(top).count(gc_tagOf(other)));
    mgPoint_c s, e;
    other->getEndPts(&s, &e);
    // Either end may be the one at the corner, since the direction of the edge is not fixed.
    EXPECT_TRUE((s - corner).len() < 1e-6 || (e - corner).len() < 1e-6);
    // The edge given is never the answer, even with both its ends at hand.
    EXPECT_NE(top->getConnectingEdgeAt(other, corner), other);
    EXPECT_EQ(top->getConnectingEdgeAt(nullptr, mgPoint_c(0.0, 0.0, 5.0)), nullptr);
}

TEST_F(FaceNavigationTest, ParallelEdges) {
    // The side face x = 20 has two edges along z and two along y.
    struct Case {
        // The sign of the direction does not matter, so plus and minus z find the same two edges.
        // The diagonal (0, 1, 1) lies in the plane of the face but follows none of its edges.
        mgUnitVector_c dir;
        int expected;
    } cases[] = {
        {mgUnitVector_c(0.0, 0.0, 1.0), 2},
        {mgUnitVector_c(0.0, 0.0, -1.0), 2},
        {mgUnitVector_c(0.0, 1.0, 0.0), 2},
        {mgUnitVector_c(1.0, 0.0, 0.0), 0},
        {mgUnitVector_c(0.0, 1.0, 1.0), 0},
    };
    for (const Case& c : cases) {
        gcEntityList_c list;
        EXPECT_EQ(side->findAllParallelEdges(c.dir, &list), c.expected);
        EXPECT_EQ(list.count(), c.expected);
        for (int i = 0; i < list.count(); ++i) {
            mgPoint_c s, e;
            static_cast<gcEdge_w*>(list.getAt(i))->getEndPts(&s, &e);
            // The dot product with a unit direction reaches the full chord length only when the
            // two are parallel.
            EXPECT_NEAR(std::fabs((e - s) % c.dir), (e - s).len(), 1e-9);
        }
    }
    // The list is optional; without it the edges are just counted.
    EXPECT_EQ(side->findAllParallelEdges(mgUnitVector_c(0.0, 0.0, 1.0), nullptr), 2);

    gcEdge_w* best = side->findClosestToParallelEdge(mgUnitVector_c(0.0, 0.2, 1.0));
    ASSERT_NE(best, nullptr);
    mgPoint_c s, e;
    best->getEndPts(&s, &e);
    // The direction leans about 11 degrees from z and 79 from y, so an edge along z wins. Its
    // length, the height of the block, is 10, while an edge along y would give 0 here.
    EXPECT_NEAR(std::fabs(e.z - s.z), 10.0, 1e-9);
    // Ring edges have no chord.
    EXPECT_EQ(hole->findClosestToParallelEdge(mgUnitVector_c(0.0, 0.0, 1.0)), nullptr);
    EXPECT_EQ(hole->findAllParallelEdges(mgUnitVector_c(1.0, 0.0, 0.0), nullptr), 0);
}

TEST_F(FaceNavigationTest, ChecksOfSoundFaces) {
    for (int f : facesOf(body)) {
        gcFace_w* face = as<gcFace_w>(f);
        SCOPED_TRACE(f);
        gcIntList_c faults;
        gcEntityList_c ents;
        EXPECT_EQ(face->check(&faults, &ents, 0), 0);
        EXPECT_EQ(faults.count(), 0);
        EXPECT_EQ(face->check(), 0);
        EXPECT_EQ(face->check(nullptr, nullptr, 3), 0);
        EXPECT_EQ(face->isSelfIntersecting(), 0);
        EXPECT_EQ(face->isBadLoopOrSelfIntersect(), 0);
        // This holds for the hole too, which has no vertices that could lie off it.
        EXPECT_EQ(face->isVtxOnFace(), 1);
    }
    EXPECT_EQ(top->isInconsistent(side), 0);
    EXPECT_EQ(top->isInconsistent(hole), 0);
    EXPECT_EQ(top->getFaceHatch(), nullptr);
}

TEST_F(FaceNavigationTest, BadFacesGiveNeutralResults) {
    int edge = edgesOf(body).front();
    int deadFace = deadFaceTag();
    gcFace_w* bad[] = {nullptr, as<gcFace_w>(deadFace), as<gcFace_w>(edge), as<gcFace_w>(body)};
    for (gcFace_w* f : bad) {
        SCOPED_TRACE(gc_tagOf(f));
        EXPECT_EQ(f->getNextInBody(), nullptr);
        EXPECT_EQ(f->getBody(), nullptr);
        EXPECT_EQ(f->getShell(), nullptr);
        EXPECT_EQ(f->getFirstLoop(), nullptr);
        EXPECT_EQ(f->getPeripheralLoop(), nullptr);
        gcLoop_w** loops = nullptr;
        EXPECT_EQ(f->getLoops(&loops), 0);
        EXPECT_EQ(loops, nullptr);
        // Preset to -1, so the zero counts below have to come from the calls.
        int n = -1;
        gcEdge_w** edges = nullptr;
        // An empty answer is reported as success here, unlike getLoops above, which returns 0. For
        // these list queries the count tells whether anything was found, not the result.
        EXPECT_EQ(f->getEdges(&n, &edges), 1);
        EXPECT_EQ(n, 0);
        EXPECT_EQ(edges, nullptr);
        EXPECT_EQ(f->getOneEdge(&n), nullptr);
        EXPECT_EQ(n, 0);
        gcCoEdge_w** fins = nullptr;
        EXPECT_EQ(f->getCoEdges(&n, &fins), 1);
        EXPECT_EQ(n, 0);
        EXPECT_EQ(fins, nullptr);
        EXPECT_EQ(f->getEdgesWithDirPartner(&n, &edges, nullptr, nullptr), 1);
        EXPECT_EQ(n, 0);
        EXPECT_EQ(edges, nullptr);
        suPtrArray array;
        EXPECT_EQ(f->getNonHoleLoops(&array), 0);
        EXPECT_EQ(f->getPartner(as<gcEdge_w>(edge)), nullptr);
        EXPECT_EQ(f->getLoopOnEdge(as<gcEdge_w>(edge)), nullptr);
        EXPECT_EQ(gcFace_w::commonEdge(f, top, nullptr), nullptr);
        EXPECT_EQ(gcFace_w::connectingFace(f, top), nullptr);
        EXPECT_EQ(f->findAllParallelEdges(mgUnitVector_c(0.0, 0.0, 1.0), nullptr), 0);
        // A sound face also gives 0, so this result alone does not show that the face is valid.
        // isVtxOnFace below does tell them apart, with 1 for the sound faces and 0 here.
        EXPECT_EQ(f->check(), 0);
        EXPECT_EQ(f->isVtxOnFace(), 0);
        EXPECT_EQ(f->isSelfIntersecting(), 0);
        EXPECT_EQ(f->isInconsistent(top), 0);
        EXPECT_EQ(f->getFaceHatch(), nullptr);
    }
}

} // namespace

// A face's hatch is looked up by name in the host's table (entry 0 when the name is unknown)
// and becomes the current entry of the hatch output.
TEST_F(FaceNavigationTest, FaceHatchFindsTheTableEntryAndMakesItCurrent) {
    gcXhatchTable_c table;
    // Added first, so this is entry 0, the one an unknown name falls back to.
    gcXhatchEntry_c* iron = table.addHatch(CString("ANSI31"));
    gcXhatchEntry_c* steel = table.addHatch(CString("ANSI32"));
    gc_setXhtable(&table);
    gcXhatch_c steelHatch(CString("ANSI32"), 0.0, 1.0), unknownHatch(CString("NONE"), 0.0, 1.0);

    ASSERT_NE(gcPointerAttrib_w::makeAttribute(top, gcPointerAttrib_w::faceHatchPtr_ad, &steelHatch), nullptr);
    EXPECT_EQ(top->getFaceHatch(), steel);
    EXPECT_EQ(gc_currentHatchEntry, steel);

    ASSERT_NE(gcPointerAttrib_w::makeAttribute(side, gcPointerAttrib_w::faceHatchPtr_ad, &unknownHatch), nullptr);
    // NONE is not in the table, so entry 0 is returned. Looking up steel first makes the fallback
    // visible, because the current entry has to move from steel to iron.
    EXPECT_EQ(side->getFaceHatch(), iron);
    EXPECT_EQ(gc_currentHatchEntry, iron);

    // The table is a local registered by address, so it is taken out before it goes out of scope.
    // The top still carries its hatch attribute, yet without a table the lookup finds nothing.
    gc_setXhtable(nullptr);
    EXPECT_EQ(top->getFaceHatch(), nullptr);
    EXPECT_EQ(bottom->getFaceHatch(), nullptr);
}
