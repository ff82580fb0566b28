// The extrusion end record: defaults, filling it (entities appended, the missing-entity
// failure and what it leaves) and what its destructor deletes.
#include "tests/support/bodyFixtures.h"
#include "features/gcEndSpec.h"
#include "brep/gcBody.h"
#include "brep/gcFace.h"
#include "kernel/gcEntityList.h"

using namespace zep::fixtures;

namespace {
// Checks the two-ended record against real planes, sheets and solids made in the kernel. The
// record keeps parallel slots, one for each end, and a single-end flag that decides whether slot 1
// counts. The tests hand a Filling to set and read the slots back through the getters; where
// ownership matters they write endEntities, ownsEntities and singleEnd directly. Deletion is
// observed by letting a record go out of scope and then asking which tags are still alive.
class EndSpecTest : public KernelSessionTest {};

// A free plane surface z = 0.
int planeSurface() {
    double p[3] = {0, 0, 0}, n[3] = {0, 0, 1};
    int plane = 0, ifail = 0;
    // The lambda fills plane and ifail by reference, so both are meaningful only once the wrapped
    // call has returned; a non-zero ifail turns the result into tag 0.
    gc_kernelCall([&] { CRPLSU(p, n, &plane, &ifail); });
    return ifail == 0 ? plane : 0;
}

gcTopEnt_w* ent(int tag) { return as<gcTopEnt_w>(tag); }

// The argument arrays for set. Checks, directions, angles and adjacent flags all differ from the
// record's defaults (1 against 0, 0 against 1, 0.1 and 0.2 against 0.0, 1 against 0), so a getter
// shows whether set wrote them. Types and distances equal the defaults, so a test that checks
// those must change them first.
struct Filling {
    gcEndSpecType_e types[2] = {gcEndBlind, gcEndBlind};
    double distances[2] = {0.0, 0.0};
    int checks[2] = {1, 1};
    int dirs[2] = {0, 0};
    double angles[2] = {0.1, 0.2};
    int adjacent[2] = {1, 1};
};
}  // namespace

TEST_F(EndSpecTest, DefaultsAreOneBlindEndWithoutDraft) {
    gcEndSpec_c ends;
    EXPECT_EQ(ends.getSingleEnd(), 1);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(ends.getType(i), gcEndBlind);
        EXPECT_EQ(ends.getDistance(i), 0.0);
        EXPECT_EQ(ends.getDraftCheck(i), 0);
        EXPECT_EQ(ends.getDraftDir(i), 1);
        EXPECT_EQ(ends.getAngle(i), 0.0);
        EXPECT_EQ(ends.getUseAdjacentFaces(i), 0);
        EXPECT_EQ(ends.ownsEntities[i], 0);
        EXPECT_EQ(ends.getFace(i), nullptr);
    }
    EXPECT_FALSE(ends.getModelBBox().isSet());
    // Only 0 and 1 name an end; an index on either side of that range must give null.
    EXPECT_EQ(ends.getFace(2), nullptr);
    EXPECT_EQ(ends.getFace(-1), nullptr);
}

TEST_F(EndSpecTest, SetNeedsAnEntityOnlyForUsedEndsUpToOrOffset) {
    int solid = block();
    int face = facesOf(solid)[0];
    // entity0 puts a face into end 0's list, while end 1's list stays empty in each case. A
    // single-ended record may therefore have an up-to type at end 1 without an entity, but the
    // same types with singleEnd 0 give 10177.
    struct Case {
        const char* what;
        int singleEnd;
        gcEndSpecType_e end0, end1;
        bool entity0;
        int message;
    } cases[] = {
        {"end 1 unused", 1, gcEndBlind, gcEndUpToEntity, false, 0},
        {"end 1 used", 0, gcEndBlind, gcEndUpToEntity, false, 10177},
        {"offset at end 1", 0, gcEndBlind, gcEndOffsetFromEntity, false, 10177},
        {"end 0 up to, no entity", 1, gcEndUpToEntity, gcEndBlind, false, 10177},
        {"end 0 offset, no entity", 1, gcEndOffsetFromEntity, gcEndBlind, false, 10177},
        {"end 0 up to, entity", 1, gcEndUpToEntity, gcEndBlind, true, 0},
        {"up to next needs none", 0, gcEndUpToNext, gcEndThroughAll, false, 0},
    };
    for (const Case& c : cases) {
        // A fresh record for each case, because the checks after a failure compare with the
        // defaults and values from an earlier successful set would spoil them.
        gcEndSpec_c ends;
        Filling f;
        f.types[0] = c.end0, f.types[1] = c.end1;
        f.distances[0] = 4.0, f.distances[1] = 6.0;
        gcEntityList_c lists[2];
        if (c.entity0) lists[0].add(ent(face));
        utStatus_c st = ends.set(c.singleEnd, f.types, f.distances, lists, f.checks, f.dirs, f.angles, f.adjacent);
        EXPECT_EQ(st.getMessageId(), c.message) << c.what;
        if (c.message != 0) {
            EXPECT_EQ(st.getSeverity(), utSeverityWarning) << c.what;
        }
        // Written before the check whatever its outcome.
        EXPECT_EQ(ends.getSingleEnd(), c.singleEnd) << c.what;
        EXPECT_EQ(ends.getType(0), c.end0) << c.what;
        EXPECT_EQ(ends.getType(1), c.end1) << c.what;
        EXPECT_EQ(ends.getDistance(1), 6.0) << c.what;
        // Written only after it: a failure keeps the defaults.
        bool ok = c.message == 0;
        // The two outcomes are Filling's value and the default: the check at end 1 reads 1 after
        // success and 0 after failure, its angle 0.2 or 0.0.
        EXPECT_EQ(ends.getDraftCheck(1), ok ? 1 : 0) << c.what;
        EXPECT_EQ(ends.getDraftDir(0), ok ? 0 : 1) << c.what;
        EXPECT_EQ(ends.getAngle(1), ok ? 0.2 : 0.0) << c.what;
        EXPECT_EQ(ends.getUseAdjacentFaces(0), 0) << c.what << ": set does not read the flags";
    }
}

TEST_F(EndSpecTest, SetAppendsEntitiesAndTheSettersWrite) {
    int solid = block();
    std::vector<int> faces = facesOf(solid);
    gcEndSpec_c ends;
    Filling f;
    f.types[0] = gcEndUpToEntity;
    for (int k = 0; k < 2; ++k) {
        gcEntityList_c lists[2];
        lists[0].add(ent(faces[k]));
        // Round 0 adds faces 0 and 2, round 1 adds faces 1 and 3, so the ends share no face. End 1
        // is blind here and still takes its entity.
        lists[1].add(ent(faces[k + 2]));
        ASSERT_TRUE(ends.set(0, f.types, f.distances, lists, f.checks, f.dirs, f.angles, f.adjacent).isOk());
        EXPECT_EQ(lists[0].count(), 1) << "the caller's lists stay as they were";
    }
    EXPECT_EQ(ends.endEntities[0].count(), 2);
    EXPECT_EQ(ends.endEntities[1].count(), 2);
    // After two fills getFace still gives the face from the first one: set appends behind what is
    // there, and getFace reads the front of the list.
    EXPECT_EQ(ends.getFace(0), ent(faces[0]));
    EXPECT_EQ(ends.getFace(1), ent(faces[2]));

    // The setters take the value first and the end index second.
    ends.setDistance(7.5, 1);
    ends.setAngle(-0.3, 0);
    ends.setDraftDir(1, 1);
    ends.setUseAdjacentFaces(1, 0);
    mgBBox_c box(mgPoint_c(-1, -2, -3), mgPoint_c(4, 5, 6));
    ends.setModelBBox(box);
    EXPECT_EQ(ends.getDistance(1), 7.5);
    EXPECT_EQ(ends.getAngle(0), -0.3);
    EXPECT_EQ(ends.getDraftDir(1), 1);
    EXPECT_EQ(ends.getUseAdjacentFaces(0), 1);
    EXPECT_EQ(ends.getUseAdjacentFaces(1), 0);
    EXPECT_TRUE(ends.getModelBBox().isSet());
    EXPECT_TRUE(ends.getModelBBox().high() == mgPoint_c(4, 5, 6));
}

TEST_F(EndSpecTest, DestructorDeletesOnlyOwnedSurfacesAndSheetsOfUsedEnds) {
    for (int owns : {0, 1}) {
        int surface = planeSurface(), sheet = planarSheet(), solid = block();
        int sheetFace = facesOf(sheet)[0], solidFace = facesOf(solid)[0];
        int endOneSheet = planarSheet();
        {
            // The inner scope makes the destructor run before the checks below. End 0 holds the
            // three kinds it must tell apart: a free surface, a face of a sheet and a face of a
            // solid.
            gcEndSpec_c ends;
            ends.endEntities[0].add(ent(surface));
            ends.endEntities[0].add(ent(sheetFace));
            ends.endEntities[0].add(ent(solidFace));
            ends.endEntities[1].add(ent(facesOf(endOneSheet)[0]));
            ends.ownsEntities[0] = owns;
            ends.ownsEntities[1] = 1;  // single-ended: end 1 is not looked at
        }
        EXPECT_EQ(alive(surface), owns == 0) << owns;
        // The list held only a face of the sheet, yet with ownership the whole sheet body goes.
        EXPECT_EQ(alive(sheet), owns == 0) << owns;
        EXPECT_TRUE(alive(solid)) << "faces of solids are never deleted";
        EXPECT_TRUE(alive(solidFace));
        EXPECT_TRUE(alive(endOneSheet));
    }
    // Both ends used: end 1's owned entities go too; a dead entity in a list is passed over.
    int sheet = planarSheet(), gone = planarSheet();
    // The face tag is taken while the sheet still exists, since it is found through the body.
    int goneFace = facesOf(gone)[0];
    deleteEntity(gone);
    {
        gcEndSpec_c ends;
        ends.singleEnd = 0;
        ends.endEntities[1].add(ent(goneFace));
        // The live face follows the dead one in the list, so the sheet disappears only if the
        // destructor carries on past the dead entry.
        ends.endEntities[1].add(ent(facesOf(sheet)[0]));
        ends.ownsEntities[1] = 1;
    }
    EXPECT_FALSE(alive(sheet));
}
