// The body wrapper on real bodies: full topology walks, classification, box, copy, negate,
// transform, lookups, callback walks, face finders and face sets, and bad input.
#include "tests/support/bodyFixtures.h"
#include "brep/gcBody.h"
#include "brep/gcCoEdge.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKeeper.h"
#include "mathgeom/mgBBox.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/mgXformBuild.h"
#include <cmath>
#include <functional>

using namespace zep::fixtures;

namespace {
// Runs the body wrapper over small bodies with known shape and checks its walks, queries, edits
// and face searches against counts and positions worked out by hand. Expected values come either
// from a table of fixtures or from direct kernel calls, so the wrapper is not checked against
// itself alone. Wrappers are made from tags, and a tag of 0, a deleted body or a face passed as a
// body must give neutral results. The helper callbacks show the contract of the walks: a filter
// decides, then the visitor is called with the caller's data.
class BodyWrapperTest : public KernelSessionTest {};

int ringEdges(int tag) {
    int rings = 0;
    for (int e : edgesOf(tag)) {
        // The kernel reports 0 for both vertices of a closed edge without any. Starting from -1
        // keeps an edge whose vertices were not filled in from being counted as a ring.
        PK_ENTITY_t v[2] = {-1, -1};
        gc_kernelCall([&] { return PK_EDGE_ask_vertices(e, v); });
        if (v[0] == 0 && v[1] == 0) ++rings;
    }
    return rings;
}

int loopCount(int tag) {
    int n = 0;
    // A null array asks for the number of loops alone, so there is nothing to free.
    gc_kernelCall([&] { return PK_BODY_ask_loops(tag, &n, nullptr); });
    return n;
}

struct Fixture {
    const char* name;
    // The body is made by a function called inside the test, because the table itself is built
    // before any kernel session has started.
    std::function<int()> make;
    // type is the kernel's body type: 5601 solid, 5602 sheet, 5604 wire. A genus of -1 marks the
    // bodies for which the Euler check is skipped.
    int faces, edges, vertices, rings, type, genus;
};

const Fixture kFixtures[] = {
    {"block", [] { return block(); }, 6, 12, 8, 0, 5601, 0},
    {"blockWithHole", [] { return blockWithHole(); }, 7, 14, 8, 2, 5601, 1},
    {"cylinder", [] { return cylinder(); }, 3, 2, 0, 2, 5601, 0},
    {"planarSheet", [] { return planarSheet(); }, 1, 4, 4, 0, 5602, -1},
    {"lBracketSheet", [] { return lBracketSheet(); }, 2, 7, 6, 0, 5602, -1},
    {"lineWire", [] { return lineWire(); }, 0, 1, 2, 0, 5604, -1},
    {"circleWire", [] { return circleWire(); }, 0, 1, 0, 1, 5604, -1},
};
} // namespace

TEST_F(BodyWrapperTest, WalksCountAndTheEulerRelationHolds) {
    for (const Fixture& f : kFixtures) {
        SCOPED_TRACE(f.name);
        int tag = f.make();
        ASSERT_NE(tag, 0);
        gcBody_w* b = body(tag);
        EXPECT_EQ(bodyType(tag), f.type);
        EXPECT_EQ(b->isSolid(), f.type == 5601 ? 1 : 0);
        EXPECT_EQ(b->isSheet(), f.type == 5602 ? 1 : 0);
        EXPECT_EQ(b->isWire(), f.type == 5604 ? 1 : 0);
        EXPECT_EQ(b->isGeneral(), 0);

        // The first/next walks and the arrays agree, in kernel order.
        std::vector<int> walked;
        for (gcFace_w* face = b->getFirstFace(); face != nullptr; face = face->getNextInBody())
            walked.push_back(face->tag());
        // Comparing whole vectors checks the order as well as the members, and the later loops
        // index into the walked lists on that basis.
        EXPECT_EQ(walked, facesOf(tag));
        std::vector<int> walkedEdges;
        for (gcEdge_w* e = b->getFirstEdge(); e != nullptr; e = e->getNextInBody()) walkedEdges.push_back(e->tag());
        EXPECT_EQ(walkedEdges, edgesOf(tag));
        gcEntityArray_c faces, vertices;
        EXPECT_EQ(b->getFaces(&faces), f.faces);
        EXPECT_EQ(b->getNumberFaces(), f.faces);
        EXPECT_EQ(b->getVertices(&vertices), f.vertices);
        for (int i = 0; i < f.faces; ++i) EXPECT_EQ(faces.items[i]->tag(), walked[i]);
        gcEntityList_c list;
        EXPECT_EQ(b->getFaces(&list), f.faces);
        EXPECT_EQ(list.count(), f.faces);
        int n = -1;
        gcEdge_w** edges = nullptr;
        b->getEdges(&n, &edges);
        EXPECT_EQ(n, f.edges);
        for (int i = 0; i < n; ++i) EXPECT_EQ(edges[i]->tag(), walkedEdges[i]);
        // The edge array is allocated for the caller and is released with gc_MemoryFree, unlike
        // the array and list classes, which look after their own storage.
        gc_MemoryFree(edges);
        EXPECT_EQ(ringEdges(tag), f.rings);

        // Euler-Poincare for the solids, a ring edge counted with the one vertex it hides:
        // V - E + F - (L - F) = 2 (S - G).
        if (f.genus >= 0) {
            // The block with a hole has 8 + 2 = 10 vertices, 14 edges, 7 faces and 10 loops: two
            // each on top, bottom and hole, one on each side. That gives 10 - 14 + 7 - 3 = 0,
            // which is 2 * (1 - 1) for one through hole.
            int v = f.vertices + f.rings, e = f.edges, fc = f.faces, l = loopCount(tag);
            EXPECT_EQ(v - e + fc - (l - fc), 2 * (1 - f.genus));
        }
    }
}

TEST_F(BodyWrapperTest, BoxAndExtent) {
    mgBBox_c box;
    ASSERT_EQ(body(block())->getBBox(&box), 1);
    EXPECT_EQ(box.low(), mgPoint_c(-5, -10, -15));
    EXPECT_EQ(box.high(), mgPoint_c(5, 10, 15));
    // The extent is the box diagonal: for 10 by 20 by 30 it is the root of 1400, about 37.42.
    EXPECT_NEAR(body(block())->maxExtent(), std::sqrt(100.0 + 400.0 + 900.0), 1e-9);
    // A failed query must leave the caller's box as it was, so it starts with values that would
    // show a change.
    mgBBox_c untouched(mgPoint_c(1, 1, 1), mgPoint_c(2, 2, 2));
    EXPECT_EQ(body(0)->getBBox(&untouched), 0);
    EXPECT_EQ(untouched.low(), mgPoint_c(1, 1, 1));
}

TEST_F(BodyWrapperTest, ApplyXformMovesTheBodyInPlace) {
    int tag = block();
    int firstFace = facesOf(tag).at(0);
    ASSERT_EQ(body(tag)->applyXform(mg_TranslateXform(mgVector_c(100, 0, 0))), 1);
    mgBBox_c box;
    body(tag)->getBBox(&box);
    EXPECT_EQ(box.low(), mgPoint_c(95, -10, -15));
    EXPECT_EQ(facesOf(tag).at(0), firstFace);  // tags survive
    // A scale this small is refused, and the box read afterwards shows that the refusal left the
    // earlier move in place and changed nothing else.
    EXPECT_EQ(body(tag)->applyXform(mg_ScaleXform(1e-9)), 0);
    body(tag)->getBBox(&box);
    EXPECT_EQ(box.low(), mgPoint_c(95, -10, -15));
    EXPECT_EQ(body(0)->applyXform(mg_TranslateXform(mgVector_c(1, 0, 0))), 0);
}

TEST_F(BodyWrapperTest, CopyIsIndependentAndStripsAutomationAndSilhouettes) {
    int tag = block();
    int face = facesOf(tag).at(0);
    int marker = 0;
    // One mark is set on a face and one on a free curve in the part, because copy has to clear
    // both kinds from the new body.
    gcPointerAttrib_w::makeAttribute(as<gcTopEnt_w>(face), gcPointerAttrib_w::faceAutomation_ad, &marker);
    // A silhouette curve held by the body's part.
    PK_ENTITY_t curve = 0;
    gc_kernelCall([&] { return PK_EDGE_ask_curve(edgesOf(tag).at(0), &curve); });
    int freeCurve = 0, ifail = 0;
    gc_kernelCall([&] { COPYEN(&curve, &freeCurve, &ifail); });
    ASSERT_EQ(ifail, 0);
    gcPointerAttrib_w::makeAttribute(as<gcTopEnt_w>(freeCurve), gcPointerAttrib_w::silhData_ad, &marker);
    gcEnt_w* geoms[1] = {as<gcEnt_w>(freeCurve)};
    ASSERT_EQ(body(tag)->addGeomsToPart(geoms, 1), 1);

    gcBody_w* copy = body(tag)->copy(0, 0);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->tag(), tag);
    EXPECT_EQ(facesOf(copy->tag()).size(), 6u);
    EXPECT_EQ(gcAttrib_w::getAllFromBody(copy, gcPointerAttrib_w::faceAutomation_ad, nullptr), 0);
    EXPECT_EQ(gcAttrib_w::getAllFromBody(copy, gcPointerAttrib_w::silhData_ad, nullptr), 0);
    // The stripping must happen on the copy alone; the source still has both of its marks.
    EXPECT_EQ(gcAttrib_w::getAllFromBody(body(tag), gcPointerAttrib_w::faceAutomation_ad, nullptr), 1);
    EXPECT_EQ(gcAttrib_w::getAllFromBody(body(tag), gcPointerAttrib_w::silhData_ad, nullptr), 1);
    // Destroying the copy leaves the source whole.
    copy->destroy(0);
    // The wrapper can still give its tag after the destroy, which lets the test ask whether that
    // entity is alive.
    EXPECT_FALSE(alive(copy->tag()));
    EXPECT_TRUE(alive(tag));
    EXPECT_EQ(facesOf(tag).size(), 6u);
    EXPECT_EQ(body(0)->copy(0, 0), nullptr);
}

TEST_F(BodyWrapperTest, DestroyIsSafeOnNullDeadAndRepeated) {
    int tag = block();
    body(tag)->destroy(0);
    EXPECT_FALSE(alive(tag));
    body(tag)->destroy(0);
    body(0)->destroy(0);
    gcEntityList_c list;
    int a = block(), b = cylinder();
    list.add(as<gcTopEnt_w>(a));
    list.add(as<gcTopEnt_w>(b));
    list.add(as<gcTopEnt_w>(a));  // listed twice: the second delete finds it dead
    list.deleteAll();
    EXPECT_FALSE(alive(a));
    EXPECT_FALSE(alive(b));
}

TEST_F(BodyWrapperTest, NegateTurnsTheSolidInsideOut) {
    int tag = block();
    // 1 means the point is in the material and 2 that it is outside. After negate the two swap:
    // the origin becomes 2, and x = 50, far beyond the block's face at x = 5, becomes 1.
    ASSERT_EQ(body(tag)->isPointOn(mgPoint_c(0, 0, 0)), 1);
    ASSERT_EQ(body(tag)->negate(), 1);
    EXPECT_EQ(body(tag)->isPointOn(mgPoint_c(0, 0, 0)), 2);
    EXPECT_EQ(body(tag)->isPointOn(mgPoint_c(50, 0, 0)), 1);
    EXPECT_EQ(body(0)->negate(), 0);
}

TEST_F(BodyWrapperTest, SeamsSimplifyAndSelfIntersection) {
    int tag = blockWithHole();
    body(tag)->eraseSeams();
    body(tag)->simplify();
    // This body has no seams or redundant edges to merge, so both clean-ups must leave its 7 faces
    // and 14 edges alone.
    EXPECT_EQ(facesOf(tag).size(), 7u);
    EXPECT_EQ(edgesOf(tag).size(), 14u);
    EXPECT_EQ(body(tag)->isSelfIntersecting(), 0);
    body(0)->eraseSeams();
    body(0)->simplify();
}

TEST_F(BodyWrapperTest, PartQueries) {
    int tag = block();
    EXPECT_GT(body(tag)->getSize(), 0u);
    int fresh = body(tag)->getState();
    EXPECT_NE(fresh, 0);
    body(tag)->setInstancePartState();
    EXPECT_EQ(body(tag)->getState(), 5663);
    EXPECT_EQ(body(0)->getSize(), 0u);
    EXPECT_EQ(body(0)->getState(), 0);
    // Lookup by identifier and class.
    for (int f : facesOf(tag)) {
        int id = as<gcEnt_w>(f)->getNodeId();
        // The identifier is looked up together with the class, 5004 for faces, and must lead back
        // to the same tag for each face.
        EXPECT_EQ(gc_tagOf(body(tag)->getEntFromId(id, 5004)), f);
    }
    EXPECT_EQ(body(tag)->getEntFromId(987654, 5004), nullptr);
    EXPECT_EQ(body(0)->getEntFromId(1, 5004), nullptr);
}

TEST_F(BodyWrapperTest, MinimumBody) {
    gcBody_w* minimum = gcBody_w::createMinBody();
    ASSERT_NE(minimum, nullptr);
    EXPECT_EQ(bodyType(minimum->tag()), 5603);
    // A minimum body has a type of its own, 5603, so none of the four class questions is answered
    // with yes.
    EXPECT_EQ(minimum->isSolid() + minimum->isSheet() + minimum->isWire() + minimum->isGeneral(), 0);
    EXPECT_EQ(minimum->getFirstFace(), nullptr);
    EXPECT_EQ(minimum->getFirstEdge(), nullptr);
    gcEntityArray_c vertices;
    // It has no faces or edges, but it does hold a single vertex.
    EXPECT_EQ(minimum->getVertices(&vertices), 1);
    minimum->destroy(0);
}

namespace {
struct FinCount {
    int calls = 0;
    int minusOne = 0;
};
void countFin(gcCoEdge_w*, void* data, int n) {
    FinCount* c = static_cast<FinCount*>(data);
    ++c->calls;
    // -1 is the number the walk passes for the fins of a wire; counting it apart shows which route
    // was taken.
    if (n == -1) ++c->minusOne;
}
// A filter returns non-zero to let the visitor see the item. Its second argument is the item and
// visitor data's counterpart for the filter, which stays unused here.
int onlyPositive(gcCoEdge_w* fin, void*, void*, int) { return fin->sameDirectionAsEdge(); }
void collectFace(gcFace_w* f, void* data) { static_cast<std::vector<int>*>(data)->push_back(f->tag()); }
int planarOnly(gcFace_w* f, void*, void*) { return f->isPlanar(); }
} // namespace

TEST_F(BodyWrapperTest, CallbackWalksOverFacesAndCoedges) {
    int tag = blockWithHole();
    std::vector<int> seen;
    body(tag)->doForAllFacesIf(collectFace, &seen, nullptr, nullptr);
    EXPECT_EQ(seen, facesOf(tag));
    seen.clear();
    body(tag)->doForAllFacesIf(collectFace, &seen, planarOnly, nullptr);
    // Seven faces less the cylindrical hole leave six.
    EXPECT_EQ(seen.size(), 6u);

    // Every edge of a closed solid has two fins, one of each sense.
    FinCount all, positive;
    body(tag)->doForAllCoEdgesIf(countFin, &all, nullptr, nullptr);
    body(tag)->doForAllCoEdgesIf(countFin, &positive, onlyPositive, nullptr);
    // 14 edges with two fins each give 28 calls, and the filter lets through one fin per edge,
    // which is 14.
    EXPECT_EQ(all.calls, 28);
    EXPECT_EQ(all.minusOne, 0);
    EXPECT_EQ(positive.calls, 14);

    // A wire body is walked over its fins with -1.
    int wire = lineWire();
    int fins = 0;
    // The number of fins on a wire is asked from the kernel rather than assumed; the walk must
    // then match it exactly.
    gc_kernelCall([&] { return PK_BODY_ask_fins(wire, &fins, nullptr); });
    FinCount wireCount;
    body(wire)->doForAllCoEdgesIf(countFin, &wireCount, nullptr, nullptr);
    EXPECT_EQ(wireCount.calls, fins);
    EXPECT_EQ(wireCount.minusOne, fins);
    body(0)->doForAllCoEdgesIf(countFin, &wireCount, nullptr, nullptr);
    body(0)->doForAllFacesIf(collectFace, &seen, nullptr, nullptr);
}

TEST_F(BodyWrapperTest, FaceFinders) {
    int tag = blockWithHole();  // 40 x 30 x 10, hole of radius 5 along z
    mgUnitVector_c up(0, 0, 1), down(0, 0, -1);
    EXPECT_EQ(gc_tagOf(body(tag)->getAPlanarFaceWithNormal(&up)), flatFaceAt(tag, 2, 5.0));
    // The opposite normal finds the bottom and not the top, so the sense of the face normal counts
    // in this search.
    EXPECT_EQ(gc_tagOf(body(tag)->getAPlanarFaceWithNormal(&down)), flatFaceAt(tag, 2, -5.0));
    mgUnitVector_c slanted(1, 1, 0);
    EXPECT_EQ(body(tag)->getAPlanarFaceWithNormal(&slanted), nullptr);

    // The point lies about 14.1 from the axis, well outside the hole's radius of 5, so it is on
    // the top face and not over the opening.
    mgPoint_c onTop(10, 10, 5);
    EXPECT_EQ(gc_tagOf(body(tag)->getPlanarFace(&onTop, &up)), flatFaceAt(tag, 2, 5.0));
    gcEntityList_c list;
    mgPoint_c onSide(20, 0, 0);
    mgUnitVector_c x(1, 0, 0);
    // The result is the number of faces put in the list; the point sits in the middle of the side
    // at x = 20.
    EXPECT_EQ(body(tag)->getPlanarFaceList(&onSide, &list, &x), 1);
    EXPECT_EQ(list.getAt(0)->tag(), flatFaceAt(tag, 0, 20.0));
    mgPoint_c nowhere(100, 100, 100);
    EXPECT_EQ(body(tag)->getPlanarFace(&nowhere, nullptr), nullptr);

    mgPoint_c axisPoint(0, 0, 0);
    gcFace_w* hole = body(tag)->getFaceWithAxis(axisPoint, up);
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(hole->isCylindrical(), 1);
    // The point is inside the hole but 3 away from its axis. Being within the cylinder is not
    // enough; the point has to lie on the axis line.
    mgPoint_c offAxis(3, 0, 0);
    EXPECT_EQ(body(tag)->getFaceWithAxis(offAxis, up), nullptr);
    EXPECT_EQ(body(0)->getFaceWithAxis(axisPoint, up), nullptr);
}

TEST_F(BodyWrapperTest, FaceSetGrowsFromTheSeedUpToTheBoundingEdges) {
    int tag = blockWithHole();
    std::vector<int> rings;
    for (int e : edgesOf(tag)) {
        PK_ENTITY_t v[2] = {-1, -1};
        gc_kernelCall([&] { return PK_EDGE_ask_vertices(e, v); });
        // The two closed edges are the rims of the hole, which together cut its face off from the
        // rest of the body.
        if (v[0] == 0 && v[1] == 0) rings.push_back(e);
    }
    ASSERT_EQ(rings.size(), 2u);
    gcFace_w* hole = nullptr;
    for (int f : facesOf(tag))
        if (as<gcFace_w>(f)->isCylindrical()) hole = as<gcFace_w>(f);
    ASSERT_NE(hole, nullptr);
    const struct {
        gcFace_w* seed;
        size_t expected;
    } cases[] = {{hole, 1u}, {as<gcFace_w>(flatFaceAt(tag, 2, 5.0)), 6u}};
    for (const auto& c : cases) {
        gcEntityList_c bounding, faces, boundary;
        for (int r : rings) bounding.add(as<gcTopEnt_w>(r));
        ASSERT_EQ(body(tag)->identifyFaceSet(c.seed, &bounding, &faces, &boundary, nullptr), 1);
        EXPECT_EQ(static_cast<size_t>(faces.count()), c.expected);
        EXPECT_EQ(faces.hasEntity(c.seed), 1);
        // Both rims are reported as boundary whichever side of them the seed is on.
        EXPECT_EQ(boundary.count(), 2);
    }
    gcEntityList_c faces;
    EXPECT_EQ(body(0)->identifyFaceSet(hole, nullptr, &faces, nullptr, nullptr), 0);
}

TEST_F(BodyWrapperTest, WrongClassesGiveNeutralResults) {
    int solid = block();
    int face = facesOf(solid).at(0);
    int dead = block();
    deleteEntity(dead);
    // The three tags stand for no entity, a deleted body and a live entity of another class; all
    // have to be turned down in the same way.
    for (int tag : {0, dead, face}) {
        SCOPED_TRACE(tag);
        gcBody_w* b = body(tag);
        EXPECT_EQ(b->isSolid() + b->isSheet() + b->isWire() + b->isGeneral(), 0);
        EXPECT_EQ(b->getFirstFace(), nullptr);
        EXPECT_EQ(b->getFirstEdge(), nullptr);
        gcEntityArray_c arr;
        EXPECT_EQ(b->getFaces(&arr), 0);
        EXPECT_EQ(b->getVertices(&arr), 0);
        EXPECT_EQ(b->getShells(&arr), 0);
        EXPECT_EQ(b->getRegions(&arr), 0);
        EXPECT_EQ(b->getNumberFaces(), 0);
        gcEntityList_c list;
        EXPECT_EQ(b->getFaces(&list), 0);
        int n = -1;
        // The pointer starts out non-null and the count at -1, so the test sees that getEdges sets
        // both even when it has nothing to return.
        gcEdge_w** edges = reinterpret_cast<gcEdge_w**>(&n);
        b->getEdges(&n, &edges);
        EXPECT_EQ(n, 0);
        EXPECT_EQ(edges, nullptr);
        mgUnitVector_c up(0, 0, 1);
        EXPECT_EQ(b->getAPlanarFaceWithNormal(&up), nullptr);
        EXPECT_EQ(b->negate(), 0);
        EXPECT_EQ(b->isSelfIntersecting(), 0);
    }
    // negate and the other calls went to this face under the guise of a body, and none of them may
    // have harmed it.
    EXPECT_TRUE(alive(face));
    // A wire has no faces to list.
    gcEntityList_c none;
    EXPECT_EQ(body(lineWire())->getFaces(&none), 0);
    EXPECT_EQ(none.count(), 0);
}
