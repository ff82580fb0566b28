// Edge and face ids, tracking marks, their propagation rules, and the host's surface-identity
// reference counts through copy and destroy, on real bodies.
#include "tests/support/bodyFixtures.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcIdentity.h"
#include "brep/gcLoop.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcEnvironment.h"
#include "kernel/gcFaceId.h"
#include "mathgeom/mgLine.h"
#include <algorithm>

using namespace zep::fixtures;

namespace {

// A host surface-identity object that records its deletion.
class CountedRep : public gcSurfaceIdRep_c {
public:
    // The object keeps only the address of the caller's counter, so the counter must outlive every
    // body that still holds this object.
    explicit CountedRep(int* deleted) : deleted(deleted) {}
    // A test reads the counter to tell the two failures apart: 0 after the last release means a
    // leak, and 1 before it means the object went too early.
    ~CountedRep() override { ++*deleted; }
    // Sameness is by address, so two separate objects do not match even when they describe one
    // surface.
    int isSameSurface(const gcSurfaceIdRep_c* other) const override { return other == this; }
    int* deleted;
};

// First integer of every attribute of def on the entity, in kernel order.
std::vector<int> values(int ent, gcAttribDef_w* def) {
    // The kernel hands back one array for the list and a separate integer array for each
    // attribute. Both kinds are freed here, so callers own nothing but the vector.
    gcAttrib_w** attribs = nullptr;
    int n = gcAttrib_w::getAllFromEntity(gc_wrap<gcTopEnt_w>(ent), def, &attribs);
    std::vector<int> out;
    for (int i = 0; i < n; ++i) {
        int* v = nullptr;
        int count = static_cast<gcPointerAttrib_w*>(attribs[i])->getIntValues(&v);
        // An attribute without integers still adds an entry, 0, so the size of the result equals
        // the number of attributes. Several tests rely on that and check only the size.
        out.push_back(count > 0 ? v[0] : 0);
        gc_MemoryFree(v);
    }
    gcAttrib_w::freeAttribList(attribs);
    return out;
}

// The list is wanted only for its length. It is freed through the base-class pointer type that
// freeAttribList takes.
int countFaceIds(int body) {
    gcFaceIdAttrib_w** attribs = nullptr;
    int n = gcFaceIdAttrib_w::getAllFromBody(gc_wrap<gcBody_w>(body), &attribs);
    gcAttrib_w::freeAttribList(reinterpret_cast<gcAttrib_w**>(attribs));
    return n;
}

// Each test gets a fresh block, so ids and marks set in one test cannot reach another. The entity
// lists are taken once in SetUp, and an index means the same entity for the whole test.
class IdentityTest : public KernelSessionTest {
protected:
    void SetUp() override {
        // The base set-up must come first, because block() makes a kernel body and needs the
        // session running.
        KernelSessionTest::SetUp();
        body = block();
        faces = facesOf(body);
        edges = edgesOf(body);
    }
    // The at() call throws on a bad index, so a block with fewer edges than a test expects fails
    // at once instead of reading past the list.
    gcEdge_w* edge(int i) { return as<gcEdge_w>(edges.at(i)); }
    gcFace_w* face(int i) { return as<gcFace_w>(faces.at(i)); }
    int body = 0;
    std::vector<int> faces, edges;
};

} // namespace

TEST_F(IdentityTest, EdgeIdsAssignReadAndRemove) {
    gcEdge_w* e = edge(0);
    EXPECT_EQ(e->getId(), 0ul);
    // Assigning the same id twice is deliberate: each call adds an attribute, so the edge now
    // holds 7 twice while getId reports a single 7.
    e->assignId(7);
    e->assignId(7);
    EXPECT_EQ(e->getId(), 7ul);
    // An id the edge does not hold removes nothing, and both attributes stay.
    e->removeId(8);
    EXPECT_EQ(values(e->tag(), gcFaceIdAttrib_w::edgeId_ad).size(), 2u);
    // A match removes one attribute per call, so one of the two 7s is left.
    e->removeId(7);
    EXPECT_EQ(values(e->tag(), gcFaceIdAttrib_w::edgeId_ad), std::vector<int>{7});
    // The two parts are combined as first * 1000 + second: 12 * 1000 + 3 = 12003.
    edge(1)->assignCompId(12, 3);
    EXPECT_EQ(edge(1)->getId(), 12003ul);
}

TEST_F(IdentityTest, FaceIdsAndReversedCopies) {
    gcFace_w* f = face(0);
    // With no ids on the face there is nothing to copy and the result is 0. Once ids 4 and 9 are
    // there, the same call gives 1 and copies both in order.
    EXPECT_EQ(f->addReversedFromEdgeId(), 0);
    f->assignId(4);
    f->assignId(9);
    EXPECT_EQ(f->getId(), 4ul);
    EXPECT_EQ(f->addReversedFromEdgeId(), 1);
    EXPECT_EQ(values(f->tag(), gcFaceIdAttrib_w::reversedFromEdgeId_ad), (std::vector<int>{4, 9}));
    // Values the other face already holds are not doubled.
    face(1)->assignId(9);
    // The source holds 4 and 9 and the target already holds 9, so only 4 is added, behind the
    // existing value.
    EXPECT_EQ(f->propagateFromEdgeIds(face(1)), 1);
    EXPECT_EQ(values(face(1)->tag(), gcFaceIdAttrib_w::fromEdgeId_ad), (std::vector<int>{9, 4}));
    EXPECT_EQ(face(2)->propagateFromEdgeIds(face(1)), 0);
    // Only the first id is compared. The face holds 4 then 9, so asking for 9 changes nothing, as
    // the later calls show: after 4 is removed, getId still finds 9.
    f->removeId(9);
    EXPECT_EQ(f->getId(), 4ul);
    f->removeId(4);
    EXPECT_EQ(f->getId(), 9ul);

    // With the last argument 1, values the target already has are skipped. The second call
    // therefore still returns 1 but leaves two values.
    EXPECT_EQ(gc_copyFromEdgeIds(face(1), face(3), gcFaceIdAttrib_w::fromEdgeId2_ad, 1), 1);
    EXPECT_EQ(gc_copyFromEdgeIds(face(1), face(3), gcFaceIdAttrib_w::fromEdgeId2_ad, 1), 1);
    EXPECT_EQ(values(face(3)->tag(), gcFaceIdAttrib_w::fromEdgeId2_ad), (std::vector<int>{9, 4}));
    // With the last argument 0 there is no such check: 9 and 4 are added again, which makes four.
    EXPECT_EQ(gc_copyFromEdgeIds(face(1), face(3), gcFaceIdAttrib_w::fromEdgeId2_ad, 0), 1);
    EXPECT_EQ(values(face(3)->tag(), gcFaceIdAttrib_w::fromEdgeId2_ad).size(), 4u);
    // A source face without ids gives 0, whatever the target holds.
    EXPECT_EQ(gc_copyFromEdgeIds(face(4), face(3), gcFaceIdAttrib_w::fromEdgeId2_ad, 0), 0);
}

TEST_F(IdentityTest, TrackingIdsOnEdgesAndFaces) {
    gcEdge_w* e = edge(0);
    // An argument of 0 asks whether there is any mark at all, not whether a mark of value 0
    // exists.
    EXPECT_EQ(e->hasTrackingId(0), 0);
    e->setTrackingId(5);
    e->setTrackingId(9);
    EXPECT_EQ(e->getTrackingId(), 5u);
    EXPECT_EQ(e->hasTrackingId(0), 1);
    // The edge does hold 9, but only its first mark, 5, is compared.
    EXPECT_EQ(e->hasTrackingId(9), 0);
    e->removeTrackingId(9);
    EXPECT_EQ(values(e->tag(), gcPointerAttrib_w::trackEdge_ad).size(), 2u);
    // When the first mark matches, an edge loses all its marks, here 5 and 9 together. A face
    // behaves differently, as the next part shows.
    e->removeTrackingId(5);
    EXPECT_TRUE(values(e->tag(), gcPointerAttrib_w::trackEdge_ad).empty());

    gcFace_w* f = face(0);
    // The value 5 is set on both sides of 9 to show that a face drops every mark equal to the
    // given one, not just the first, and keeps the rest.
    for (unsigned int id : {5u, 9u, 5u}) f->setTrackingId(id);
    f->removeTrackingId(9);  // the first mark is 5: nothing goes
    EXPECT_EQ(values(f->tag(), gcPointerAttrib_w::trackFace_ad), (std::vector<int>{5, 9, 5}));
    f->removeTrackingId(5);
    EXPECT_EQ(values(f->tag(), gcPointerAttrib_w::trackFace_ad), std::vector<int>{9});
    // Here 0 acts as a wildcard and takes away the remaining 9.
    f->removeTrackingId(0);
    EXPECT_EQ(f->hasTrackingId(0), 0);

    // The face finds its own edge by its mark, and no other.
    std::vector<int> faceEdges;
    gcEdge_w** fe = nullptr;
    int n = 0;
    face(1)->getEdges(&n, &fe);
    // This guards the use of fe[2] below. The array belongs to the caller and is freed only after
    // the last comparison with it.
    ASSERT_GE(n, 3);
    fe[2]->setTrackingId(42);
    EXPECT_EQ(face(1)->getEdgeWithTrackingId(42), fe[2]);
    EXPECT_EQ(face(1)->getEdgeWithTrackingId(43), nullptr);
    gc_MemoryFree(fe);
}

TEST_F(IdentityTest, EdgeToEdgeCarriesEveryKindAndRaisesTolerance) {
    gcEdge_w* from = edge(0);
    gcEdge_w* to = edge(1);
    from->assignId(3);
    int closing[2] = {11, 12}, source[3] = {1, 2, 3};
    // These two kinds carry several integers in one attribute, so the checks below look at the
    // count as well, to catch a copy that keeps only the first value.
    gcPointerAttrib_w::makeAttribute(from, gcFaceIdAttrib_w::thinClosingEdgeId_ad, 2, closing);
    gcPointerAttrib_w::makeAttribute(from, gcFaceIdAttrib_w::edgeSource_ad, 3, source);
    // The source is looser than the target, 1e-4 against 1e-5, and the larger value must win on
    // the target.
    gcTolerAttrib_w::setTolerance(from, 1e-4);
    gcTolerAttrib_w::setTolerance(to, 1e-5);
    from->propagateEdgeIds(to);
    EXPECT_EQ(to->getId(), 3ul);
    gcAttrib_w* pair = gcAttrib_w::getFromEntity(to, gcFaceIdAttrib_w::thinClosingEdgeId_ad);
    ASSERT_NE(pair, nullptr);
    int* v = nullptr;
    ASSERT_EQ(static_cast<gcPointerAttrib_w*>(pair)->getIntValues(&v), 2);
    EXPECT_EQ(v[1], 12);
    gc_MemoryFree(v);
    gcAttrib_w* src = gcAttrib_w::getFromEntity(to, gcFaceIdAttrib_w::edgeSource_ad);
    ASSERT_NE(src, nullptr);
    // A null output pointer asks for the count alone, so there is no array to free.
    EXPECT_EQ(static_cast<gcPointerAttrib_w*>(src)->getIntValues(nullptr), 3);
    double tol = 0;
    ASSERT_TRUE(gcTolerAttrib_w::getTolerance(to, &tol));
    EXPECT_DOUBLE_EQ(tol, 1e-4);
}

TEST_F(IdentityTest, EdgeToBodyFacesNumbersEachFace) {
    struct Case {
        int edgeId;
        int faceCount;  // faces of the body the ids go to
        int expected;
        std::vector<std::vector<int>> fromIds;
        // This is the id the edge itself holds after the call, which is the last number given out.
        int edgeEnds;
    };
    // The first face gets the edge's own id and face i after it gets id * 1000 + i, so id 4 on
    // three faces gives 4, 4001, 4002. If more faces are expected than exist, the surplus numbers
    // go on the first face: with 5 expected, it also gets 4003 and 4004. An edge with id 0 gives
    // its first face nothing and the second 0 * 1000 + 1 = 1.
    const Case cases[] = {
        {4, 3, 0, {{4}, {4001}, {4002}}, 4002},
        {4, 3, 5, {{4, 4003, 4004}, {4001}, {4002}}, 4004},
        {0, 2, 0, {{}, {1}}, 1},
        {4, 1, 0, {{4}}, 4},
    };
    for (const Case& c : cases) {
        // A sheet of the first faceCount faces of a fresh block is the body that receives ids.
        int solid = block();
        std::vector<int> fs = facesOf(solid);
        int sheet = sheetOfFaces(std::vector<int>(fs.begin(), fs.begin() + c.faceCount));
        ASSERT_NE(sheet, 0);
        // The edge comes from the solid and the faces from the sheet, so both bodies must stay
        // alive until the checks are done.
        gcEdge_w* e = as<gcEdge_w>(edgesOf(solid).at(0));
        if (c.edgeId != 0) e->assignId(c.edgeId);
        e->propagateEdgeIds(as<gcBody_w>(sheet), 0, nullptr, 0, c.expected);
        std::vector<int> sheetFaces = facesOf(sheet);
        ASSERT_EQ(static_cast<int>(sheetFaces.size()), c.faceCount);
        for (int i = 0; i < c.faceCount; ++i)
            EXPECT_EQ(values(sheetFaces[i], gcFaceIdAttrib_w::fromEdgeId_ad), c.fromIds[i])
                << "edge id " << c.edgeId << " face " << i;
        EXPECT_EQ(e->getId(), static_cast<unsigned long>(c.edgeEnds));
        deleteEntity(sheet);
        deleteEntity(solid);
    }
}

TEST_F(IdentityTest, EdgeToFaceIdsAndSketchPointer) {
    gcEdge_w* e = edge(0);
    e->assignId(21);
    int derived = 31;
    gcPointerAttrib_w::makeAttribute(e, gcFaceIdAttrib_w::derivedEdgeId_ad, 1, &derived);
    int sketchEntity = 0;
    // The attribute stores an address and the test compares only that address, so the value of
    // sketchEntity does not matter.
    gcPointerAttrib_w::makeAttribute(e, gcPointerAttrib_w::parentSketEnt_ad, &sketchEntity);
    // The edge's ids end up under separate definitions on the face: 21 as its main id and again as
    // its second id, and 31 as the derived one. Reading each by its own definition shows that they
    // do not mix.
    e->propagateEdgeIds(face(0), 0, nullptr, 0);
    e->propagateEdge2Ids(face(0));
    e->propagateParentEntAttribute(face(0));
    edge(1)->propagateParentEntAttribute(face(1));  // no sketch entity: nothing
    EXPECT_EQ(face(0)->getId(), 21ul);
    EXPECT_EQ(values(face(0)->tag(), gcFaceIdAttrib_w::fromDerivedEdgeId_ad), std::vector<int>{31});
    EXPECT_EQ(values(face(0)->tag(), gcFaceIdAttrib_w::fromEdgeId2_ad), std::vector<int>{21});
    gcAttrib_w* p = gcAttrib_w::getFromEntity(face(0), gcFaceIdAttrib_w::fromSketchEntPtr_ad);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(static_cast<gcPointerAttrib_w*>(p)->getPointer(), &sketchEntity);
    EXPECT_EQ(gcAttrib_w::getFromEntity(face(1), gcFaceIdAttrib_w::fromSketchEntPtr_ad), nullptr);
}

TEST_F(IdentityTest, OppositeEdgeInQuadAndHoledFaces) {
    // A quad face: the edge two places on is the opposite one, which shares no vertex.
    gcFace_w* f = face(0);
    gcLoop_w* loop = f->getFirstLoop();
    ASSERT_NE(loop, nullptr);
    gcEdge_w** le = nullptr;
    int n = 0;
    loop->getEdges(&n, &le);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(le[0]->getOppositeEdgeInFace(f), le[2]);
    // The count wraps round the loop: (3 + 2) mod 4 = 1.
    EXPECT_EQ(le[3]->getOppositeEdgeInFace(f), le[1]);
    EXPECT_EQ(as<gcEdge_w>(0)->getOppositeEdgeInFace(f), nullptr);
    gc_MemoryFree(le);
    // The top face of a holed block: an outer edge's counterpart is the hole's ring edge.
    int holed = blockWithHole();
    gcFace_w* top = as<gcFace_w>(flatFaceAt(holed, 2, 5.0));
    ASSERT_NE(top, nullptr);
    gcLoop_w** loops = nullptr;
    ASSERT_EQ(top->getLoops(&loops), 2);
    // The hole is found by asking the loop, so the test does not depend on the order in which the
    // face lists its loops.
    gcLoop_w* hole = loops[0]->isHole() ? loops[0] : loops[1];
    gcLoop_w* outer = hole == loops[0] ? loops[1] : loops[0];
    gc_MemoryFree(loops);
    gcEdge_w** oe = nullptr;
    outer->getEdges(&n, &oe);
    gcEdge_w** he = nullptr;
    int nh = 0;
    hole->getEdges(&nh, &he);
    ASSERT_GE(n, 1);
    ASSERT_EQ(nh, 1);
    EXPECT_EQ(oe[1]->getOppositeEdgeInFace(top), he[0]);
    // The relation is not symmetric here: each outer edge maps to the ring, but the ring maps back
    // to the first outer edge only.
    EXPECT_EQ(he[0]->getOppositeEdgeInFace(top), oe[0]);
    gc_MemoryFree(oe);
    gc_MemoryFree(he);
}

TEST_F(IdentityTest, SketchToleranceMovesToTheOppositeEdge) {
    gcFace_w* f = face(0);
    gcEdge_w** le = nullptr;
    int n = 0;
    f->getFirstLoop()->getEdges(&n, &le);
    ASSERT_EQ(n, 4);
    gcEdge_w* e = le[0];
    gcEdge_w* opposite = le[2];
    // Only the array is released; the edge pointers taken from it stay valid.
    gc_MemoryFree(le);
    EXPECT_EQ(gc_propagateSketchTolerance(e, f, nullptr), 0);  // no tolerance attribute
    gcTolerAttrib_w::setTolerance(e, 1e-4);
    // The environment setting must be on before the ids are propagated, since that call is what
    // moves the tolerance.
    gcEnvironment_c::get()->setPropergateSketchTol(1);
    e->propagateEdgeIds(f, 1, nullptr, 0);
    double tol = 0;
    // The attribute is gone from the edge and its value has become the tolerance of both edges,
    // which is why getTol is asked below rather than the attribute.
    EXPECT_FALSE(gcTolerAttrib_w::getTolerance(e, &tol));
    for (gcEdge_w* x : {e, opposite}) {
        ASSERT_TRUE(x->getTol(&tol));
        EXPECT_NEAR(tol, 1e-4, 1e-12);
    }
}

TEST_F(IdentityTest, ReferenceCountsThroughCopyAndDestroy) {
    int deleted = 0;
    CountedRep* rep = new CountedRep(&deleted);
    for (int f : faces) gc_AssignSurfId(as<gcFace_w>(f), rep, 0, 1);
    // The count is set by hand so that the checks below start from a known value, whatever the six
    // assignments did to it.
    rep->refCount = 1;  // the source body's one reference

    gc_addFaceIdRefs(as<gcBody_w>(body));
    EXPECT_EQ(rep->refCount, 2);  // six faces, one object: one reference
    gc_releaseFaceIdRefs(as<gcBody_w>(body));
    EXPECT_EQ(rep->refCount, 1);

    // The first argument of copy keeps the face ids and the second, when 1, leaves the reference
    // count alone. Of the three copies here only this one adds a reference, taking the count from
    // 1 to 2.
    gcBody_w* kept = as<gcBody_w>(body)->copy(1, 0);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(rep->refCount, 2);
    EXPECT_EQ(countFaceIds(kept->tag()), 6);
    gcBody_w* noRefs = as<gcBody_w>(body)->copy(1, 1);
    EXPECT_EQ(rep->refCount, 2);
    gcBody_w* stripped = as<gcBody_w>(body)->copy(0, 0);
    EXPECT_EQ(countFaceIds(stripped->tag()), 0);
    EXPECT_EQ(rep->refCount, 2);

    // This copy added no reference, so it must be destroyed with 1; a plain destroy would drop a
    // reference that belongs to another body.
    noRefs->destroy(1);  // keeps the counts
    stripped->destroy(0);
    EXPECT_EQ(rep->refCount, 2);
    // The qualified name forces the base-class version, which must release the reference just as
    // the body's own destroy(0) does.
    kept->gcEnt_w::destroy();  // the entity path destroys a body in full
    EXPECT_EQ(rep->refCount, 1);
    EXPECT_FALSE(alive(kept->tag()));
    EXPECT_EQ(deleted, 0);
    // The last reference goes here and the object is deleted with it, so rep must not be used
    // afterwards.
    as<gcBody_w>(body)->destroy(0);
    EXPECT_EQ(deleted, 1);
}

TEST_F(IdentityTest, FaceIdsCopiedWithoutReferences) {
    int deleted = 0;
    CountedRep* rep = new CountedRep(&deleted);
    rep->refCount = 1;
    gc_AssignSurfId(face(0), rep, 0, 77);
    // The copy shares the object and the time stamp without adding a reference. That is right
    // within one body, because a body counts an object once however many of its faces hold it.
    face(0)->copyFaceIds(face(1));
    gcFaceIdAttrib_w* copied = gcFaceIdAttrib_w::getFromEntity(face(1));
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->getGcSurfaceIdRep(), rep);
    EXPECT_EQ(copied->getTimeStamp(), 77u);
    EXPECT_EQ(rep->refCount, 1);
    // Two faces hold the object but it is released once, so the count goes from 1 to 0 and it is
    // deleted a single time.
    as<gcBody_w>(body)->destroy(0);
    EXPECT_EQ(deleted, 1);
}

TEST_F(IdentityTest, NullAndDeadEntitiesAreHarmless) {
    int dead = block();
    deleteEntity(dead);
    // Tag 0 stands for no entity and the other tag for one already deleted. Every call must cope
    // with both and give a neutral result.
    for (int tag : {0, dead}) {
        gcEdge_w* e = as<gcEdge_w>(tag);
        e->assignId(5);
        EXPECT_EQ(e->getId(), 0ul);
        EXPECT_EQ(e->hasTrackingId(0), 0);
        e->removeTrackingId(0);
        e->propagateEdgeIds(edge(0));
        gcFace_w* f = as<gcFace_w>(tag);
        EXPECT_EQ(f->getId(), 0ul);
        EXPECT_EQ(f->propagateFromEdgeIds(face(0)), 0);
        EXPECT_EQ(f->getEdgeWithTrackingId(1), nullptr);
        gc_addFaceIdRefs(as<gcBody_w>(tag));
        gc_releaseFaceIdRefs(as<gcBody_w>(tag));
    }
    // The bad edges were used as sources for this live edge, which must have received no id from
    // them.
    EXPECT_EQ(edge(0)->getId(), 0ul);
}
