/*
 * Checks the identities that tie faces to the surfaces they came from. Each identity joins a
 * surface representation to a time stamp; temporary ones draw their stamp from the global counter
 * gc_maxTimeStamp, while permanent ones are given theirs. The tests follow stamps, reference
 * counts, the choice of the oldest identity, and searches over a body by representation or by
 * callback.
 */
#include "tests/support/bodyFixtures.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcFaceIdInternal.h"
#include "zepmfcu/suContainers.h"

namespace fixtures = zep::fixtures;

namespace {

// A minimal representation whose surface is just a number, so two separate objects can stand for
// the same surface.
class TestRep : public gcSurfaceIdRep_c {
public:
    explicit TestRep(int surface) : surface(surface) {}
    int isSameSurface(const gcSurfaceIdRep_c* other) const override {
        // The cast is unchecked, so a comparison must be between two TestRep objects.
        return static_cast<const TestRep*>(other)->surface == surface;
    }
    int surface;
};

gcFace_w* fc(int tag) { return gc_wrap<gcFace_w>(tag); }
gcTopEnt_w* t(int tag) { return gc_wrap<gcTopEnt_w>(tag); }
gcBody_w* b(int tag) { return gc_wrap<gcBody_w>(tag); }

class FaceIdTest : public fixtures::KernelSessionTest {
protected:
    void SetUp() override {
        fixtures::KernelSessionTest::SetUp();
        // The counter is global and would carry over from an earlier test; the stamps expected
        // below assume it starts at 1.
        gc_maxTimeStamp = 1;
        block = fixtures::block();
        faces = fixtures::facesOf(block);
    }
    int block = 0;
    std::vector<int> faces;
};

} // namespace

TEST_F(FaceIdTest, TemporaryStampsAndTheCounter) {
    TestRep rep(1);
    gcFaceIdAttrib_w* first = gc_AssignTempId(fc(faces[0]), &rep, 0);
    // The last argument decides whether a reference is taken: 0 for the first face, 1 for this
    // one, hence a refCount of 1.
    gcFaceIdAttrib_w* second = gc_AssignTempId(fc(faces[1]), &rep, 1);
    EXPECT_EQ(first->getTimeStamp(), 1u);
    EXPECT_EQ(second->getTimeStamp(), 2u);
    EXPECT_EQ(rep.refCount, 1);
    EXPECT_EQ(second->getGcSurfaceIdRep(), &rep);
    gc_ResetMaxTimeStamp(10);
    EXPECT_EQ(gc_AssignTempId(fc(faces[2]), &rep, 0)->getTimeStamp(), 10u);
    // The counter only moves up. It stood at 10, the assignment used that and left 11, and a reset
    // to 5 is ignored.
    gc_ResetMaxTimeStamp(5);
    EXPECT_EQ(gc_maxTimeStamp, 11u);
    gc_ResetMaxTimeStamp(4294967295ul);
    EXPECT_EQ(gc_maxTimeStamp, 4294967295u);
    EXPECT_EQ(gcFaceIdAttrib_w::getTempFromEntity(t(faces[0])), first);
    // Temporary and permanent identities are looked up separately, so a face with just a temporary
    // one has none here.
    EXPECT_EQ(gcFaceIdAttrib_w::getFromEntity(t(faces[0])), nullptr);
}

TEST_F(FaceIdTest, PermanentIdentitiesAndTheOldest) {
    TestRep rep(1);
    gc_AssignSurfId(fc(faces[0]), &rep, 1, 7);
    gcFaceIdAttrib_w* three = gc_AssignSurfId(fc(faces[0]), &rep, 0, 3);
    // A second identity with stamp 3 ties with the first. The face now holds 7, 3 and 3, and the
    // oldest is the 3 assigned earlier.
    gc_AssignSurfId(fc(faces[0]), &rep, 0, 3);
    EXPECT_EQ(rep.refCount, 1);
    EXPECT_EQ(gcFaceIdAttrib_w::getAllFromEntity(t(faces[0]), nullptr), 3);
    EXPECT_EQ(gcFaceIdAttrib_w::getOldestFromEntity(fc(faces[0])), three);
    EXPECT_EQ(three->getFace(), fc(faces[0]));

    gc_AssignSurfId(fc(faces[1]), &rep, 0, 5);
    // 2147483648 is 2^31, which as a signed 32-bit number is -2147483648 and so sorts below 5.
    // Reading the stamp still gives the unsigned value.
    gcFaceIdAttrib_w* high = gc_AssignSurfId(fc(faces[1]), &rep, 0, 2147483648ul);
    EXPECT_EQ(gcFaceIdAttrib_w::getOldestFromEntity(fc(faces[1])), high);  // compares as negative
    EXPECT_EQ(high->getTimeStamp(), 2147483648ul);
    EXPECT_EQ(gcFaceIdAttrib_w::getOldestFromEntity(fc(faces[2])), nullptr);

    TestRep other(2);
    // Replaces the representation and leaves the stamp as it was.
    high->resetAll(&other);
    EXPECT_EQ(high->getSurfaceIdRep(), &other);
    EXPECT_EQ(high->getTimeStamp(), 2147483648ul);
    EXPECT_EQ(gcFaceIdAttrib_w::getAllFromBody(b(block), nullptr), 5);
}

TEST_F(FaceIdTest, TemporaryIdentitiesOnlyWhereNoneIsPresent) {
    TestRep rep(1);
    gcSurfaceId_c id(&rep);
    EXPECT_EQ(gc_GetSurfaceIdRep(&id), &rep);
    // This attribute alone makes the face count as already identified, so it gets no temporary
    // identity and uses up no stamp.
    gcPointerAttrib_w::makeAttribute(t(faces[0]), gcFaceIdAttrib_w::fromEdgeId_ad, nullptr);
    gc_AssignSurfId(fc(faces[1]), &rep, 0, 3);
    EXPECT_EQ(gc_AssignTempIdIfNone(t(faces[0]), &id), 0);
    EXPECT_EQ(gc_maxTimeStamp, 1u);
    EXPECT_EQ(gc_AssignTempIdsToBody(b(block), &id), 1);
    // Two of the six faces are skipped, so stamps 1 to 4 are used and the counter ends at 5.
    EXPECT_EQ(gc_maxTimeStamp, 5u);  // four faces received one, in face order
    EXPECT_EQ(gcFaceIdAttrib_w::getTempFromEntity(t(faces[2]))->getTimeStamp(), 1u);
    EXPECT_EQ(gcFaceIdAttrib_w::getTempFromEntity(t(faces[5]))->getTimeStamp(), 4u);
    EXPECT_EQ(gcFaceIdAttrib_w::getTempFromEntity(t(faces[0])), nullptr);
    EXPECT_EQ(rep.refCount, 0);
    EXPECT_EQ(gc_AssignTempIdsToBody(b(block), &id), 0);
}

TEST_F(FaceIdTest, SearchesByIdentity) {
    TestRep a(1), a2(1), c(3);
    gc_AssignSurfId(fc(faces[2]), &a, 0, 1);
    gc_AssignSurfId(fc(faces[2]), &a2, 0, 2);
    gc_AssignSurfId(fc(faces[4]), &c, 0, 3);
    suPtrArray out;
    // The result counts matching identities, not faces: a and a2 both match on one face, which is
    // listed once.
    EXPECT_EQ(gcFaceIdAttrib_w::getMatchingFaces(b(block), gcSurfaceId_c(&a), &out), 2);
    ASSERT_EQ(out.GetSize(), 1);
    EXPECT_EQ(gc_tagOf(out[0]), faces[2]);

    gcEntityList_c list;
    auto none = [](moSurfaceIdRep_c**, void*) -> unsigned char { return 0; };
    EXPECT_EQ(gcFaceIdAttrib_w::getAllFacesThat(b(block), &list, none, nullptr), 0);
    EXPECT_EQ(list.getTag(), 0);
    auto surfaceIs = [](moSurfaceIdRep_c** values, void* ctx) -> unsigned char {
        // The callback gets a face's representations and the caller's context; the first entry is
        // tested for null before it is read.
        return values[0] && static_cast<TestRep*>(values[0])->surface == *static_cast<int*>(ctx);
    };
    int wanted = 1;
    EXPECT_EQ(gcFaceIdAttrib_w::getAllFacesThat(b(block), &list, surfaceIs, &wanted), 1);
    wanted = 3;
    // Matches are appended, so the list keeps the face found for 1 and gains the one for 3.
    EXPECT_EQ(gcFaceIdAttrib_w::getAllFacesThat(b(block), &list, surfaceIs, &wanted), 1);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(gc_tagOf(list.getAt(0)), faces[2]);
    EXPECT_EQ(gc_tagOf(list.getAt(1)), faces[4]);
}
