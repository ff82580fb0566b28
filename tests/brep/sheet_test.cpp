/*
 * Builds sheet bodies in a live kernel session, then makes, copies, knits, groups and
 * re-tolerances them through the sheet class. Bodies travel as integer tags: as<> turns a tag into
 * a wrapper pointer for the call, and gc_tagOf turns a result back into a tag for measuring.
 * Results are judged from outside, by area, volume, box, counts of faces and edges, and whether a
 * tag is still alive. Failure paths are reached by arming a named kernel routine with a fault
 * code. Armed faults and the knitting counters are global, so the fixture resets them after each
 * test.
 */
#include "brep/gcSheetInternal.h"
#include "brep/gcFace.h"
#include "geometry/gcSurface.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcFaceId.h"
#include "kernel/gcNumberList.h"
#include "tests/support/bodyFixtures.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace zep::fixtures;

namespace {

const double kPi = 3.14159265358979323846;

// Adds up the faces one by one. A face whose properties can't be computed adds nothing, so a
// kernel failure shows up as an area that is too small.
double areaOf(int body) {
    double area = 0.0;
    for (int f : facesOf(body)) {
        double a = 0.0;
        int fault = 0;
        if (as<gcTopEnt_w>(f)->calcMprop(&a, 0.9999, nullptr, nullptr, nullptr, nullptr, &fault)) area += a;
    }
    return area;
}

// A failed kernel call gives -1.0, which no real tolerance can equal, so the comparison in the
// calling test fails instead of passing by chance.
double toleranceOf(int entity) {
    double tol = 0.0;
    int ifail = 0;
    gc_kernelCall([&] { OUTLEN(&entity, &tol, &ifail); });
    return ifail == 0 ? tol : -1.0;
}

// A free copy of the surface of the first face of body of the given kind (4001, 4002).
int surfaceCopyOfKind(int body, int kind) {
    for (int f : facesOf(body)) {
        int s = surfaceOf(f);
        // The copy matters: a surface still attached to a body is refused by the sheet makers,
        // with status 10493.
        if (as<gcSurface_w>(s)->identity() == kind) return copyOf(s);
    }
    // Zero means that no face had a surface of this kind. Callers check for it before they use the
    // tag.
    return 0;
}

// The list keeps the order of the tags. Knitting depends on it, because knit works into the first
// sheet of the list and returns that one.
void fill(gcEntityList_c& list, const std::vector<int>& bodies) {
    for (int b : bodies) list.add(as<gcTopEnt_w>(b));
}

class SheetTest : public KernelSessionTest {
protected:
    void TearDown() override {
        // The armed fault and both counters outlive a test body. Without this reset, a fault that
        // was armed but not reached, or a raised iteration count, would change the result of the
        // next test.
        edsps_seam_clear();
        gc_lastUnknittedCount = 32768;
        gc_knitIterationCount = 0;
        KernelSessionTest::TearDown();
    }
};

// ---- Making -------------------------------------------------------------------------------

TEST_F(SheetTest, SheetOfAWholePlaneAndOfABoundedPlane) {
    int plane = planeSurface(0, 0, 2, 0, 0, 1);
    gcSheet_w* whole = nullptr;
    ASSERT_TRUE(gcSheet_w::make(as<gcSurface_w>(plane), 0, 0, nullptr, &whole).isOk());
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(bodyType(gc_tagOf(whole)), 5602);
    ASSERT_EQ(facesOf(gc_tagOf(whole)).size(), 1u);
    EXPECT_EQ(surfaceOf(facesOf(gc_tagOf(whole))[0]), plane);  // the surface is attached
    Box box = boxOf(gc_tagOf(whole));
    EXPECT_NEAR(box.lo[2], 2.0, 1e-7);
    EXPECT_GE(box.hi[0] - box.lo[0], 1000.0);  // reaches across the session box

    int plane2 = planeSurface(0, 0, 0, 0, 0, 1);
    // The order is u low, u high, v low, v high, and both flags in the call below are 1, so both
    // ranges apply: (3 + 2) * (4 + 1) = 25.
    double uv[4] = {-2.0, 3.0, -1.0, 4.0};
    gcSheet_w* bounded = nullptr;
    ASSERT_TRUE(gcSheet_w::make(as<gcSurface_w>(plane2), 1, 1, uv, &bounded).isOk());
    EXPECT_NEAR(areaOf(gc_tagOf(bounded)), 25.0, 1e-6);
}

TEST_F(SheetTest, SheetOfACylinderBoundedAlongItsAxisOnly) {
    int solid = cylinder(5.0, 20.0);
    int tube = surfaceCopyOfKind(solid, 4002);
    ASSERT_NE(tube, 0);
    double uv[4] = {0.0, 0.0, 2.0, 7.0};  // u ignored: only v is bounded
    gcSheet_w* sheet = nullptr;
    ASSERT_TRUE(gcSheet_w::make(as<gcSurface_w>(tube), 0, 1, uv, &sheet).isOk());
    // The unbounded u gives the full circumference, 2 * pi * 5, and v runs from 2 to 7, a height
    // of 5. The two fives are therefore different things, the radius and the height.
    EXPECT_NEAR(areaOf(gc_tagOf(sheet)), 2.0 * kPi * 5.0 * 5.0, 1e-4);
    Box box = boxOf(gc_tagOf(sheet));
    EXPECT_NEAR(box.hi[2] - box.lo[2], 5.0, 1e-6);

    // A second copy is needed because the first one now belongs to the sheet made above.
    int tube2 = surfaceCopyOfKind(solid, 4002);
    gcSheet_w* whole = nullptr;
    ASSERT_TRUE(gcSheet_w::make(as<gcSurface_w>(tube2), 0, 0, nullptr, &whole).isOk());
    EXPECT_EQ(facesOf(gc_tagOf(whole)).size(), 1u);
    EXPECT_GE(boxOf(gc_tagOf(whole)).hi[2], 1000.0 - 1e-6);
}

TEST_F(SheetTest, SheetMakersReportTheKernelCodeWhenTheSurfaceBelongsToABody) {
    int solid = block();
    int own = surfaceOf(facesOf(solid)[0]);  // not a copy: the kernel refuses it
    // The pointer starts as a value that isn't null, so the null check below proves that a failing
    // make clears its output.
    gcSheet_w* sheet = reinterpret_cast<gcSheet_w*>(1);
    double uv[4] = {-1, 1, -1, 1};
    utStatus_c st = gcSheet_w::make(as<gcSurface_w>(own), 1, 1, uv, &sheet);
    EXPECT_EQ(st.getMessageId(), 10493);
    EXPECT_EQ(st.getSeverity(), 2);
    EXPECT_EQ(sheet, nullptr);
    EXPECT_EQ(gcBody_w::getIgesErrorCount(), 1);
    // The caller's status and the error record hold different codes: 10493 is the status for a
    // sheet that couldn't be made, while 9014 is what the kernel itself answered.
    EXPECT_EQ(gcBody_w::getIgesErrorCode(0), 9014);

    // Emptying the record first ties the count of 1 below to the unbounded make alone.
    gcBody_w::setIgesErrorCount(0);
    EXPECT_EQ(gcSheet_w::make(as<gcSurface_w>(own), 0, 0, nullptr, &sheet).getMessageId(), 10493);
    EXPECT_EQ(gcBody_w::getIgesErrorCount(), 1);
    EXPECT_EQ(gcBody_w::getIgesErrorCode(0), 9014);
}

TEST_F(SheetTest, IgesErrorRecordClampsItsCountAndIndices) {
    // The record has 100 places, so 250 becomes 100. Indices are pulled to the nearest end on
    // writing and on reading: 150 and 500 both reach place 99, and -3 reaches place 0.
    gcBody_w::setIgesErrorCount(250);
    EXPECT_EQ(gcBody_w::getIgesErrorCount(), 100);
    gcBody_w::setIgesErrorCode(150, 7);
    EXPECT_EQ(gcBody_w::getIgesErrorCode(99), 7);
    gcBody_w::setIgesErrorCode(-3, 8);
    EXPECT_EQ(gcBody_w::getIgesErrorCode(0), 8);
    EXPECT_EQ(static_cast<gcBody_w*>(nullptr)->getIgesErrorCode(500), 7);  // any pointer reaches it
}

TEST_F(SheetTest, RectangleAndDiscLieInTheirPlanes) {
    gcSheet_w* rect = gcSheet_w::makeRectangle(4.0, 2.0, mgPoint_c(1, 1, 3), mgUnitVector_c(0, 0, 1),
                                               mgUnitVector_c(1, 0, 0));
    ASSERT_NE(rect, nullptr);
    EXPECT_NEAR(areaOf(gc_tagOf(rect)), 8.0, 1e-9);
    Box rb = boxOf(gc_tagOf(rect));
    // The position is the centre of the rectangle and the last direction carries the first length:
    // x starts at 1 - 4 / 2 = -1 and y ends at 1 + 2 / 2 = 2.
    EXPECT_NEAR(rb.lo[0], -1.0, 1e-7);
    EXPECT_NEAR(rb.hi[1], 2.0, 1e-7);
    EXPECT_NEAR(rb.lo[2], 3.0, 1e-7);
    gcFace_w* rf = as<gcFace_w>(facesOf(gc_tagOf(rect))[0]);
    EXPECT_NEAR(rf->normal().z(), 1.0, 1e-12);

    gcSheet_w* disc = gcSheet_w::makeCircle(2.0, mgPoint_c(0, 0, 0), mgUnitVector_c(0, 1, 0));
    ASSERT_NE(disc, nullptr);
    EXPECT_NEAR(areaOf(gc_tagOf(disc)), kPi * 4.0, 1e-6);
    EXPECT_NEAR(as<gcFace_w>(facesOf(gc_tagOf(disc))[0])->normal().y(), 1.0, 1e-12);

    // A zero or negative size gives null, with no status to read, so callers must check the
    // pointer.
    EXPECT_EQ(gcSheet_w::makeRectangle(0.0, 2.0, mgPoint_c(), mgUnitVector_c(0, 0, 1), mgUnitVector_c(1, 0, 0)),
              nullptr);
    EXPECT_EQ(gcSheet_w::makeCircle(-1.0, mgPoint_c(), mgUnitVector_c(0, 0, 1)), nullptr);
}

TEST_F(SheetTest, SheetsOfFacesFaceTheWayOfTheirFaces) {
    // Half the faces of a block lie against their surfaces: their copies must not turn over.
    int solid = block();
    for (int f : facesOf(solid)) {
        gcFace_w* faces[1] = {as<gcFace_w>(f)};
        gcSheet_w* sheet = gcSheet_w::makeFromFaces(faces, 1, 0);
        ASSERT_NE(sheet, nullptr);
        gcFace_w* copy = as<gcFace_w>(facesOf(gc_tagOf(sheet))[0]);
        // The % operator is the dot product. For unit normals, 1 means the same direction and -1
        // means turned over.
        EXPECT_NEAR(copy->normal() % as<gcFace_w>(f)->normal(), 1.0, 1e-12) << f;
    }
}

TEST_F(SheetTest, ReversedCopyFlipsNormalsAndDropsFaceIdentities) {
    int sheet = planarSheet();
    int face = facesOf(sheet)[0];
    // The face gets a temporary and a permanent identity, so that the copies made below can be
    // told apart by which of the two they still carry.
    ASSERT_NE(gcFaceIdAttrib_w::makeTempIdAttribute(as<gcFace_w>(face), nullptr), nullptr);
    ASSERT_NE(gcFaceIdAttrib_w::faceId_ad, nullptr);
    ASSERT_NE(gcFaceIdAttrib_w::makeFaceIdAttribute(as<gcFace_w>(face), nullptr, 5), nullptr);
    const mgVector_c before = as<gcFace_w>(face)->normal();

    gcSheet_w* reversed = as<gcSheet_w>(sheet)->makeReversedCopy();
    ASSERT_NE(reversed, nullptr);
    EXPECT_NE(gc_tagOf(reversed), sheet);
    int copyFace = facesOf(gc_tagOf(reversed))[0];
    EXPECT_NEAR((as<gcFace_w>(copyFace)->normal() % before), -1.0, 1e-12);
    EXPECT_NEAR((as<gcFace_w>(face)->normal() % before), 1.0, 1e-12);  // the original stays
    EXPECT_EQ(gcFaceIdAttrib_w::getFromEntity(as<gcFace_w>(copyFace)), nullptr);
    EXPECT_NE(gcFaceIdAttrib_w::getFromEntity(as<gcFace_w>(face)), nullptr);

    // Sheets of copies of the face: identities kept, dropped, or every attribute dropped.
    gcFace_w* faces[1] = {as<gcFace_w>(face)};
    // The last argument chooses whether the permanent identities are dropped. It doesn't touch the
    // temporary ones, which is why the second sheet still has its temporary identity, while
    // makeFromBodyFace leaves neither.
    gcSheet_w* kept = gcSheet_w::makeFromFaces(faces, 1, 0);
    gcSheet_w* dropped = gcSheet_w::makeFromFaces(faces, 1, 1);
    gcSheet_w* bare = gcSheet_w::makeFromBodyFace(faces, 1);
    ASSERT_TRUE(kept && dropped && bare);
    gcFace_w* keptFace = as<gcFace_w>(facesOf(gc_tagOf(kept))[0]);
    gcFace_w* droppedFace = as<gcFace_w>(facesOf(gc_tagOf(dropped))[0]);
    gcFace_w* bareFace = as<gcFace_w>(facesOf(gc_tagOf(bare))[0]);
    EXPECT_NE(gcFaceIdAttrib_w::getFromEntity(keptFace), nullptr);
    EXPECT_EQ(gcFaceIdAttrib_w::getFromEntity(droppedFace), nullptr);
    EXPECT_NE(gcFaceIdAttrib_w::getTempFromEntity(droppedFace), nullptr);
    EXPECT_EQ(gcFaceIdAttrib_w::getFromEntity(bareFace), nullptr);
    EXPECT_EQ(gcFaceIdAttrib_w::getTempFromEntity(bareFace), nullptr);
    EXPECT_NEAR(keptFace->normal() % before, 1.0, 1e-12);
}

TEST_F(SheetTest, ReEdgeToTheFaceParameterBoxDropsTheHole) {
    int sheet = planarSheetWithHole(20.0, 10.0, 2.0);
    ASSERT_NE(sheet, 0);
    int face = facesOf(sheet)[0];
    // The plate is 20 * 10 = 200 and the hole of radius 2 takes away pi * 4, which leaves about
    // 187.43. Re-edging must bring back the full 200.
    EXPECT_NEAR(areaOf(sheet), 200.0 - kPi * 4.0, 1e-6);
    ASSERT_EQ(as<gcSheet_w>(sheet)->reEdgeToFaceUVBox(), 1);
    ASSERT_EQ(facesOf(sheet).size(), 1u);
    EXPECT_EQ(facesOf(sheet)[0], face);  // the face keeps its tag
    EXPECT_NEAR(areaOf(sheet), 200.0, 1e-6);
    EXPECT_EQ(edgesOf(sheet).size(), 4u);

    // A kernel failure and a body of the wrong type both end in a plain 0, so the caller can't
    // tell them apart from the return value.
    edsps_seam_arm("REEDSH", 9010);
    EXPECT_EQ(as<gcSheet_w>(sheet)->reEdgeToFaceUVBox(), 0);
    EXPECT_EQ(as<gcSheet_w>(block())->reEdgeToFaceUVBox(), 0);  // a solid is no sheet
}

TEST_F(SheetTest, AcceptanceCheckOfASoundSheet) {
    // The start value of 7 shows that the check writes its second result even when it finds
    // nothing.
    int seen = 7;
    EXPECT_EQ(as<gcSheet_w>(lBracketSheet())->igesCheck(0, seen), 0);
    EXPECT_EQ(seen, 0);
}

TEST_F(SheetTest, ParameterPointsOfASurface) {
    int plane = planeSurface(0, 0, 4, 0, 0, 1);
    // The outputs start at 9, so a z of 4 can only have been written by the calls: parameter (0,
    // 0) lies on the plane at height 4.
    double uv[2] = {0.0, 0.0}, p[3] = {9, 9, 9}, q[3] = {9, 9, 9};
    EXPECT_EQ(gcSheet_w::paramPoint(as<gcSurface_w>(plane), uv, p), 0);
    EXPECT_EQ(gcSheet_w::paramPointOnly(as<gcSurface_w>(plane), uv, q), 0);
    EXPECT_NEAR(p[2], 4.0, 1e-12);
    EXPECT_NEAR(q[2], 4.0, 1e-12);
    double untouched[3] = {1, 2, 3};
    // An unusable surface gives 1 and leaves the output as it was. Callers must test the return
    // value before they read the point.
    EXPECT_EQ(gcSheet_w::paramPoint(as<gcSurface_w>(999999), uv, untouched), 1);
    EXPECT_EQ(untouched[0], 1.0);
}

TEST_F(SheetTest, ListsOfSheetsAreCopiedAndDeleted) {
    gcEntityList_c empty;
    gcBody_w* none[1] = {nullptr};
    EXPECT_EQ(gcSheet_w::CopySheetListToArray(empty, none), 0);
    EXPECT_EQ(none[0], nullptr);

    gcEntityList_c sheets;
    fill(sheets, {planarSheet(), lBracketSheet()});
    gcBody_w* copies[2] = {};
    ASSERT_EQ(gcSheet_w::CopySheetListToArray(sheets, copies), 0);
    // Copies stand in the order of the list: the second one has two faces because the L bracket
    // was added second.
    EXPECT_EQ(facesOf(gc_tagOf(copies[1])).size(), 2u);
    gcEntityList_c more;
    EXPECT_EQ(gcSheet_w::CopySheetList(sheets, more, 1), 0);
    EXPECT_EQ(more.count(), 2);
    // Only the copies are deleted. The originals in the list stay alive and are copied again
    // below.
    EXPECT_EQ(gcSheet_w::DeleteSheetArray(copies, 2), 0);
    EXPECT_FALSE(alive(gc_tagOf(copies[0])));
    EXPECT_FALSE(alive(gc_tagOf(copies[1])));

    edsps_seam_arm("COPYEN", 9010);
    // Here the kernel code comes back as it is, unlike the makers, which turn it into a status of
    // their own.
    EXPECT_EQ(gcSheet_w::CopySheetListToArray(sheets, copies), 9010);
}

TEST_F(SheetTest, TrimmedSheetsFromLoopsReportTheSheetFailure) {
    gcEntityList_c* loops = gcSheet_w::initMake();
    // The entry is counted although its data is null. Finishing then answers with the same 10493
    // that a refused surface gives, and leaves the sheet null.
    gcSheet_w::addMakeData(loops, 0, nullptr);
    EXPECT_EQ(loops->count(), 1);
    gcSheet_w* sheet = nullptr;
    EXPECT_EQ(gcSheet_w::finishMake(loops, as<gcSurface_w>(planeSurface(0, 0, 0, 0, 0, 1)), &sheet).getMessageId(),
              10493);
    EXPECT_EQ(sheet, nullptr);
}

// ---- Knitting -----------------------------------------------------------------------------

TEST_F(SheetTest, KnittingTheSixFacesOfABoxGivesItsSolid) {
    std::vector<int> sheets = blockFaceSheets();
    // Turn one over: the pattern asks for it to be reversed again before knitting.
    int ifail = 0;
    gc_kernelCall([&] { NEGENT(&sheets[3], &ifail); });
    gcEntityList_c list;
    fill(list, sheets);
    utStatus_c st;
    gcSheet_w* knitted = gcSheet_w::knit(list, &st);
    ASSERT_NE(knitted, nullptr);
    EXPECT_TRUE(st.isOk());
    // Knitting happens in place: the first sheet keeps its tag and turns from a sheet (5602) into
    // a solid (5601), while the other five are used up.
    EXPECT_EQ(gc_tagOf(knitted), sheets[0]);
    EXPECT_EQ(bodyType(sheets[0]), 5601);
    EXPECT_NEAR(volumeOf(sheets[0]), 6000.0, 1e-6);
    EXPECT_EQ(facesOf(sheets[0]).size(), 6u);
    // Six separate faces bring 6 * 4 = 24 edges. Each edge meets one partner and the two become
    // one, which leaves 12.
    EXPECT_EQ(edgesOf(sheets[0]).size(), 12u);
    for (size_t i = 1; i < sheets.size(); ++i) EXPECT_FALSE(alive(sheets[i]));
    EXPECT_EQ(as<gcBody_w>(sheets[0])->check(), 0);
}

TEST_F(SheetTest, MakeSolidKnitsAndFinishesInOneIteration) {
    std::vector<int> sheets = blockFaceSheets();
    // The face tags are collected before knitting because most of the sheets that own them no
    // longer exist afterwards.
    std::vector<int> faces;
    for (int s : sheets) faces.push_back(facesOf(s)[0]);
    gcEntityList_c list, unknitted;
    fill(list, sheets);
    gcBody_w* body = nullptr;
    int count = -1;
    utStatus_c st = gcSheet_w::makeSolid(0, 0, list, &body, count, &unknitted, 1);
    ASSERT_TRUE(st.isOk()) << st.getMessageId();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(as<gcBody_w>(gc_tagOf(body))->isSolid());
    EXPECT_NEAR(volumeOf(gc_tagOf(body)), 6000.0, 1e-6);
    std::vector<int> after = facesOf(gc_tagOf(body));
    for (int f : faces) EXPECT_NE(std::find(after.begin(), after.end(), f), after.end());  // tags kept
    EXPECT_EQ(gc_lastUnknittedCount, 32768);  // a solid ends the iterations
}

TEST_F(SheetTest, MakeSolidOfAnOpenSetGivesTheSheetAndAsksForAnotherIteration) {
    std::vector<int> sheets = blockFaceSheets();
    deleteEntity(sheets.back());
    // The dead tag has to leave the vector as well, or the list would be filled with a body that
    // no longer exists.
    sheets.pop_back();
    gcEntityList_c list;
    fill(list, sheets);
    gcBody_w* body = nullptr;
    int count = -1;
    utStatus_c st = gcSheet_w::makeSolid(0, 0, list, &body, count, nullptr, 1);
    // This status comes together with a usable body: five faces knitted, but still open on one
    // side. A caller must not take every status that isn't ok to mean that there is no result.
    EXPECT_EQ(st.getMessageId(), 10496);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(bodyType(gc_tagOf(body)), 5602);
    EXPECT_EQ(facesOf(gc_tagOf(body)).size(), 5u);
    EXPECT_EQ(gc_knitIterationCount, 1);  // the guard goes on counting
}

TEST_F(SheetTest, KnitFailuresAndTheirStatuses) {
    // Each row arms one routine with one kernel code and names the status expected from it. The
    // middle row is the exception: 1041 from the pattern step gives 10496, the status of an
    // unfinished knit, and isn't entered in the error record.
    struct Case {
        const char* routine;
        int fault;
        int status;
        bool iges;
    } cases[] = {
        {"CRKNPA", 9010, 10494, true},
        {"CRKNPA", 1041, 10496, false},
        {"KNITEN", 9010, 10495, true},
    };
    for (const Case& c : cases) {
        // Every case needs new sheets, since the failure before it destroyed its own set.
        std::vector<int> sheets = blockFaceSheets();
        gcEntityList_c list;
        fill(list, sheets);
        gcBody_w* body = nullptr;
        int count = 0;
        gcBody_w::setIgesErrorCount(0);
        edsps_seam_arm(c.routine, c.fault);
        utStatus_c st = gcSheet_w::makeSolid(0, 0, list, &body, count, nullptr, 1);
        EXPECT_EQ(st.getMessageId(), c.status) << c.routine << " " << c.fault;
        EXPECT_EQ(gcBody_w::getIgesErrorCount(), c.iges ? 1 : 0) << c.routine;
        if (c.iges) {
            EXPECT_EQ(gcBody_w::getIgesErrorCode(0), c.fault);
        }
        for (int s : sheets) EXPECT_FALSE(alive(s)) << c.routine;  // the sheets are destroyed
    }

    // knit: pattern and knit failures destroy every sheet.
    for (const char* routine : {"CRKNPA", "KNITEN"}) {
        std::vector<int> sheets = blockFaceSheets();
        gcEntityList_c list;
        fill(list, sheets);
        utStatus_c st;
        edsps_seam_arm(routine, 9010);
        EXPECT_EQ(gcSheet_w::knit(list, &st), nullptr);
        EXPECT_EQ(st.getMessageId(), std::string(routine) == "CRKNPA" ? 10494 : 10495);
        for (int s : sheets) EXPECT_FALSE(alive(s)) << routine;
    }
}

TEST_F(SheetTest, NoProgressEndsTheIterations) {
    // After more than two iterations a growing number of unknitted edges stops the knitting.
    gc_knitIterationCount = 3;
    // An edge count can't be below 0, so a last count of -1 makes even a complete set of box faces
    // look like growth.
    gc_lastUnknittedCount = -1;
    std::vector<int> sheets = blockFaceSheets();
    gcEntityList_c list;
    fill(list, sheets);
    gcBody_w* body = nullptr;
    int count = 0;
    EXPECT_EQ(gcSheet_w::makeSolid(0, 0, list, &body, count, nullptr, 4).getMessageId(), 10294);
    // Giving up also puts both counters back to their starting values, so the next knitting isn't
    // stopped by the history of this one.
    EXPECT_EQ(gc_knitIterationCount, 0);
    EXPECT_EQ(gc_lastUnknittedCount, 32768);
    for (int s : sheets) EXPECT_FALSE(alive(s));
}

TEST_F(SheetTest, KnitOfASheetWithoutPartnerReturnsItAndDestroysTheOthers) {
    std::vector<int> sheets = blockFaceSheets();
    int lonely = planarSheet(2.0);
    gcEntityList_c list;
    // The sheet without a partner stands first on purpose, because knit starts from the first
    // entry. The others are destroyed even though nothing was knitted to it, so callers lose them
    // despite the ok status.
    fill(list, {lonely, sheets[0], sheets[1]});
    utStatus_c st;
    EXPECT_EQ(gc_tagOf(gcSheet_w::knit(list, &st)), lonely);
    EXPECT_TRUE(st.isOk());
    EXPECT_FALSE(alive(sheets[0]));
    EXPECT_FALSE(alive(sheets[1]));

    // knit0 knits into the first sheet that has a partner and lists the isolated ones.
    int alone = planarSheet(2.0);
    std::vector<int> more = blockFaceSheets();
    gcEntityList_c list0, isolated;
    fill(list0, {alone, more[0], more[2]});
    int index = -1, code = -1;
    gcBody_w* target = gcSheet_w::knit0(list0, isolated, index, &st, code);
    EXPECT_EQ(code, 0);
    // The index counts positions in the input list: the lone sheet is at 0, so the first sheet
    // with a partner is at 1, and that one becomes the target.
    EXPECT_EQ(index, 1);
    EXPECT_EQ(gc_tagOf(target), more[0]);
    EXPECT_EQ(isolated.count(), 1);
    EXPECT_EQ(gc_tagOf(isolated.getAt(0)), alone);
    EXPECT_EQ(facesOf(more[0]).size(), 2u);

    // Nothing to knit at all: code 1048 and every sheet destroyed.
    int a = planarSheet(2.0), b = lBracketSheet();
    gcEntityList_c none, iso;
    fill(none, {a, b});
    EXPECT_EQ(gcSheet_w::knit0(none, iso, index, &st, code), nullptr);
    EXPECT_EQ(code, 1048);
    EXPECT_FALSE(alive(a));
    EXPECT_FALSE(alive(b));
}

TEST_F(SheetTest, RaisedTolerancesLetSheetsWithAGapKnit) {
    // The first sheet lies at z = 0 with x from -1 to 1. The second stands upright at x = 1.00001
    // with z from 0 to 2, so its lower edge runs beside the first sheet's edge. Each call makes
    // new sheets, because knitting uses them up.
    auto pair = [] {
        gcSheet_w* a = gcSheet_w::makeRectangle(2.0, 2.0, mgPoint_c(0, 0, 0), mgUnitVector_c(0, 0, 1),
                                                mgUnitVector_c(1, 0, 0));
        // Standing on the edge x = 1 of the first, 1e-5 away from it.
        gcSheet_w* b = gcSheet_w::makeRectangle(2.0, 2.0, mgPoint_c(1.0 + 1e-5, 0, 1), mgUnitVector_c(1, 0, 0),
                                                mgUnitVector_c(0, 0, 1));
        return std::vector<int>{gc_tagOf(a), gc_tagOf(b)};
    };
    // Exact edges 1e-5 apart do not meet: the first sheet comes back alone.
    std::vector<int> apart = pair();
    gcEntityList_c list;
    fill(list, apart);
    utStatus_c st;
    EXPECT_EQ(gc_tagOf(gcSheet_w::knit(list, &st)), apart[0]);
    EXPECT_EQ(facesOf(apart[0]).size(), 1u);
    EXPECT_FALSE(alive(apart[1]));

    std::vector<int> close = pair();
    gcEntityList_c list2;
    fill(list2, close);
    // The tolerance of 1e-4 is ten times the gap of 1e-5, so the two edges now count as meeting.
    // It must be set before knitting, while both sheets still exist.
    ASSERT_EQ(gcSheet_w::SetTol(list2, 1e-4, 0.0), 1);
    gcSheet_w* knitted = gcSheet_w::knit(list2, &st);
    ASSERT_EQ(gc_tagOf(knitted), close[0]);
    EXPECT_EQ(facesOf(close[0]).size(), 2u);
    // Two rectangles have 4 + 4 = 8 edges, and merging one pair leaves 7.
    EXPECT_EQ(edgesOf(close[0]).size(), 7u);  // the two edges along the gap became one
    EXPECT_FALSE(alive(close[1]));
}

TEST_F(SheetTest, DisjointSheetsFormGroups) {
    std::vector<int> first = blockFaceSheets();
    int solid2 = 0;
    std::vector<int> second;
    {
        // This box starts at x = 100, far from the first one, so no sheet of one box can touch a
        // sheet of the other.
        int b = boxFromTo(100, 0, 0, 110, 10, 10);
        for (int f : facesOf(b)) second.push_back(sheetOfFaces({f}));
        solid2 = b;
    }
    // The sheets are bodies of their own and outlive the solid that their faces came from.
    deleteEntity(solid2);
    // Two pairs of touching sheets: a face of each box with one of its neighbours.
    auto neighbour = [](const std::vector<int>& s) {
        for (size_t i = 1; i < s.size(); ++i) {
            Box a = boxOf(s[0]), b = boxOf(s[i]);
            bool touch = true;
            // The boxes touch when their ranges overlap along all three axes, with 1e-7 allowed
            // for rounding.
            for (int k = 0; k < 3; ++k) touch = touch && a.lo[k] <= b.hi[k] + 1e-7 && b.lo[k] <= a.hi[k] + 1e-7;
            bool same = true;
            for (int k = 0; k < 3; ++k) same = same && std::fabs(a.lo[k] - b.lo[k]) < 1e-7 && std::fabs(a.hi[k] - b.hi[k]) < 1e-7;
            Box d = boxOf(s[i]);
            // The box of a flat face has no thickness along one axis. Two boxes thin along the
            // same axis belong to parallel faces, such as those at x = 0 and x = 10, which share
            // no edge to knit along.
            bool parallel = false;
            for (int k = 0; k < 3; ++k)
                parallel = parallel || (std::fabs(a.hi[k] - a.lo[k]) < 1e-7 && std::fabs(d.hi[k] - d.lo[k]) < 1e-7);
            if (touch && !same && !parallel) return s[i];
        }
        return 0;
    };
    int n1 = neighbour(first), n2 = neighbour(second);
    ASSERT_NE(n1, 0);
    ASSERT_NE(n2, 0);
    gcEntityList_c sheets, groups;
    // The two pairs are interleaved, so the right groups can only come from contact between sheets
    // and not from their order in the list.
    fill(sheets, {first[0], second[0], n1, n2});
    ASSERT_EQ(gcSheet_w::findDisjointSheets(sheets, groups), 2);
    for (int g = 0; g < 2; ++g) {
        gcEntityList_c* group = gc_sheetGroupAt(groups, g);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->count(), 2);
        // Each group is a list that the caller owns and has to delete. The sheets in it aren't
        // deleted with it.
        delete group;
    }

    gcEntityList_c apart, groups3;
    fill(apart, {planarSheet(1.0), lBracketSheet(), blockFaceSheets()[0]});
    EXPECT_EQ(gcSheet_w::findDisjointSheets(apart, groups3), 3);
    for (int g = 0; g < 3; ++g) {
        gcEntityList_c* group = gc_sheetGroupAt(groups3, g);
        EXPECT_EQ(group->count(), 1);
        delete group;
    }
    gcEntityList_c empty, none;
    EXPECT_EQ(gcSheet_w::findDisjointSheets(empty, none), 0);
}

TEST_F(SheetTest, TolerancesAreRaisedFromTheShortestEdgeAndRestored) {
    int sheet = planarSheet(10.0);
    gcEntityList_c list;
    fill(list, {sheet});
    int edge0 = edgesOf(sheet)[0];
    // One edge is set above the 1e-3 asked for below, to show that a higher tolerance survives.
    double high = 5e-3;
    gcEntityList_c changed;
    int ifail = 0;
    gc_kernelCall([&] { SETLEN(&edge0, &high, changed, &ifail); });
    ASSERT_EQ(ifail, 0);
    ASSERT_EQ(gcSheet_w::SetTol(list, 1e-3, 0.0), 1);
    // The face receives half of the tolerance asked for, 1e-3 / 2 = 5e-4, while its edges receive
    // the whole of it.
    EXPECT_NEAR(toleranceOf(facesOf(sheet)[0]), 5e-4, 1e-12);
    EXPECT_NEAR(toleranceOf(edgesOf(sheet)[1]), 1e-3, 1e-12);
    EXPECT_NEAR(toleranceOf(edge0), 5e-3, 1e-12);  // tolerances are only raised

    // Unknitted edges: min(tol, 0.2 length), at least 2e-8.
    int other = planarSheet(10.0);
    gcEntityList_c edges;
    for (int e : edgesOf(other)) edges.add(as<gcTopEnt_w>(e));
    EXPECT_EQ(gcSheet_w::setUnknitEdgeTol(&edges, 1e-9), 1);
    // The 1e-9 asked for is below the floor and becomes 2e-8. The next call asks for 1e-4, which
    // lies above the floor and well below a fifth of the edge length, so it is used as it is.
    EXPECT_NEAR(toleranceOf(edgesOf(other)[0]), 2e-8, 1e-15);
    EXPECT_EQ(gcSheet_w::setUnknitEdgeTol(&edges, 1e-4), 1);
    EXPECT_NEAR(toleranceOf(edgesOf(other)[2]), 1e-4, 1e-15);

    EXPECT_EQ(as<gcSheet_w>(other)->restoreTolerances(), 0);
    // Restoring is the one step here that lowers a tolerance: the edge goes from 1e-4 to 1e-8,
    // which is even below the floor that the setter keeps.
    EXPECT_NEAR(toleranceOf(edgesOf(other)[2]), 1e-8, 1e-15);
}

TEST_F(SheetTest, FinishingASoundSolidKeepsIt) {
    int solid = block();
    gcBody_w* body = as<gcBody_w>(solid);
    // The body is passed by address, so finishing can put another one in its place. The volume is
    // therefore read through the pointer and not through the old tag.
    EXPECT_TRUE(gcSheet_w::finishSolid(&body, 1).isOk());
    EXPECT_NEAR(volumeOf(gc_tagOf(body)), 6000.0, 1e-6);
    EXPECT_EQ(gcSheet_w::alwaysOk(nullptr, nullptr, nullptr), 1);
}

} // namespace
