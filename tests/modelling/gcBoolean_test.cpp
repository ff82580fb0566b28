// The boolean members of the body wrapper on real solids: volumes by hand and by the identity
// V(A-B) + V(A&B) = V(A), tags of untouched faces, consumed tools, the piece kept when the
// kernel returns several, and every kernel fault mapped to its host status.
#include "tests/modelling/booleanTestSupport.h"
#include "brep/gcFace.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcEnvironment.h"
#include "kernel/gcFaceId.h"

using namespace zep::booltest;
using zep::fixtures::alive;
using zep::fixtures::block;
using zep::fixtures::cylinder;
using zep::fixtures::facesOf;
using zep::fixtures::flatFaceAt;

namespace {
constexpr double kPi = 3.14159265358979323846;

class GcBooleanTest : public BooleanTest {};

// Block A is [-5, 5]^3; block B the same moved by 5 along x.
int blockA() { return block(10, 10, 10); }
// The overlap with block A is x in [0, 5], 5 x 10 x 10 = 500. Hence 1500 for the unite (1000 +
// 1000 - 500) and 500 each for the subtract and the intersect.
int blockB() { return block(10, 10, 10, 5, 0, 0); }

// One row per operation, each on a fresh pair of blocks. The subtracted and common volumes are
// kept across the rounds so that the volume identity can be checked after the loop on measured
// values, not on the table's own numbers.
TEST_F(GcBooleanTest, EachKindGivesTheHandComputedVolumeAndKeepsTheTarget) {
    struct Case {
        const char* name;
        int op;
        double volume;
    } cases[] = {{"unite", gcBoolUnite, 1500.0}, {"subtract", gcBoolSubtract, 500.0},
                 {"intersect", gcBoolIntersect, 500.0}};
    double subtracted = 0.0, common = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int a = blockA(), b = blockB();
        int untouched = flatFaceAt(a, 0, -5.0);  // the face x = -5 lies outside B
        ASSERT_NE(untouched, 0);
        gcBody_w* target = as<gcBody_w>(a);
        utStatus_c s;
        // Starts at -1, a value no piece count can have, so a member that fails to write its count
        // is noticed. The intersect call takes no count argument, which is why the check below
        // leaves it out.
        int count = -1;
        if (c.op == gcBoolUnite) s = target->unite(as<gcBody_w>(b), &count, 1);
        if (c.op == gcBoolSubtract) s = target->subtract(as<gcBody_w>(b), &count, nullptr);
        if (c.op == gcBoolIntersect) s = target->intersect(as<gcBody_w>(b), 1);
        expectStatus(s, 0, utSeverityNone);
        if (c.op != gcBoolIntersect) {
            EXPECT_EQ(count, 1);
        }
        EXPECT_NEAR(volumeOf(a), c.volume, 1e-6);
        EXPECT_FALSE(alive(b)) << "the tool is consumed";
        EXPECT_EQ(liveBodiesSince(0), std::vector<int>{a});
        // The face x = -5 lies outside the common part [0, 5], so an intersect cannot keep it. For
        // the other two it must survive under the same tag, which is what lets callers hold on to
        // face references across a boolean.
        if (c.op != gcBoolIntersect) {
            EXPECT_TRUE(alive(untouched));
            EXPECT_EQ(flatFaceAt(a, 0, -5.0), untouched) << "an untouched face keeps its tag";
        }
        if (c.op == gcBoolSubtract) subtracted = volumeOf(a);
        if (c.op == gcBoolIntersect) common = volumeOf(a);
        // Clears the session for the next round: the live-body check expects a list holding
        // nothing but that round's target.
        as<gcBody_w>(a)->destroy();
    }
    EXPECT_NEAR(subtracted + common, 1000.0, 1e-6);
}

// The cylinder runs from z = -20 to 20 and the block from -15 to 15, so the tool sticks out by 5
// at both ends and no tool cap is coplanar with a block face. The volume left is 6000 - 120 pi,
// about 5623.01, and the 7 faces are the block's 6 plus the wall of the hole.
TEST_F(GcBooleanTest, CylinderThroughBlockRemovesItsVolume) {
    int a = block(10, 20, 30), hole = cylinder(2.0, 40.0, 0, 0, -20);
    int keptFace = flatFaceAt(a, 0, 5.0);
    gcBody_w* largest = nullptr;
    int count = 0;
    expectStatus(as<gcBody_w>(a)->subtract(as<gcBody_w>(hole), &count, &largest), 0, utSeverityNone);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(gc_tagOf(largest), a) << "one piece: the target is the largest";
    EXPECT_NEAR(volumeOf(a), 6000.0 - kPi * 4.0 * 30.0, 1e-6);
    EXPECT_EQ(as<gcBody_w>(a)->getNumberFaces(), 7);
    EXPECT_EQ(flatFaceAt(a, 0, 5.0), keptFace);
    EXPECT_FALSE(alive(hole));
}

TEST_F(GcBooleanTest, ManyToolsAndTheMergeFlag) {
    // Two blocks side by side on A: the unite with merge leaves a plain box of 6 faces.
    int a = blockA();
    // The tools fill [5, 15] and [-15, -5] along x, each sharing a whole end face with A. The
    // result is a bar from -15 to 15 with volume 30 x 10 x 10 = 3000.
    gcEntityList_c tools;
    tools.add(as<gcTopEnt_w>(block(10, 10, 10, 10, 0, 0)));
    tools.add(as<gcTopEnt_w>(block(10, 10, 10, -10, 0, 0)));
    int count = 0;
    expectStatus(as<gcBody_w>(a)->uniteMany(&tools, &count, 1), 0, utSeverityNone);
    EXPECT_EQ(count, 1);
    EXPECT_NEAR(volumeOf(a), 3000.0, 1e-6);
    EXPECT_EQ(as<gcBody_w>(a)->getNumberFaces(), 6);

    // Without merge the shared boundaries stay as separate faces.
    int c = blockA(), d = block(10, 10, 10, 10, 0, 0);
    expectStatus(as<gcBody_w>(c)->unite(as<gcBody_w>(d), nullptr, 0), 0, utSeverityNone);
    // Only a lower bound is checked. The four long sides are each divided where the blocks meet at
    // x = 5, so the count must exceed the 6 of a merged box, while the volume is the same as it
    // would be with merging.
    EXPECT_GT(as<gcBody_w>(c)->getNumberFaces(), 6);
    EXPECT_NEAR(volumeOf(c), 2000.0, 1e-6);
}

// A = [-5, 5]^3 with a 1 x 1 x 1 bump on its face x = -5 (so the piece at that end holds most
// of its faces and stays the target), cut by slabs x in [-4, -3] and [0, 1] into pieces of
// 101 (the target), 300 and 400.
struct ThreePieces {
    int target = 0;
    gcEntityList_c slabs;
};
// The result goes out through the parameter because ASSERT_TRUE returns from the enclosing
// function without a value and so needs a void one. The slabs are 20 wide in y and z against A's
// 10, so each cuts right through: [-5, -4] plus the bump is 101, [-3, 0] is 300 and [1, 5] is 400.
void makeThreePieces(ThreePieces& p) {
    p.target = blockA();
    ASSERT_TRUE(as<gcBody_w>(p.target)->unite(as<gcBody_w>(block(1, 1, 1, -5.5, 0, 0)), nullptr, 1).isOk());
    p.slabs.add(as<gcTopEnt_w>(block(1, 20, 20, -3.5, 0, 0)));
    p.slabs.add(as<gcTopEnt_w>(block(1, 20, 20, 0.5, 0, 0)));
}

TEST_F(GcBooleanTest, SubtractManyKeepingTheTargetKeepsItAndTheLargestPiece) {
    ThreePieces p;
    makeThreePieces(p);
    gcBody_w* largest = nullptr;
    // The last argument 0 keeps the target although it is the smallest piece. Two bodies therefore
    // survive, the target with 101 and the largest with 400, and the 300 between them goes. With 1
    // there, as in a later test, the largest alone is left.
    expectStatus(as<gcBody_w>(p.target)->subtractMany(&p.slabs, &largest, 0, 0), 0, utSeverityNone);
    ASSERT_NE(largest, nullptr);
    EXPECT_NEAR(volumeOf(largest->tag()), 400.0, 1e-6);
    EXPECT_NEAR(volumeOf(p.target), 101.0, 1e-6);
    std::vector<int> expected = {p.target, largest->tag()};
    // The list of live bodies is compared as a vector, so order counts. Which of the two tags is
    // lower depends on the kernel's numbering, and sorting removes that dependence.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(liveBodiesSince(0), expected) << "the third piece is destroyed";
}

TEST_F(GcBooleanTest, SubtractOfSeveralPiecesKeepsOnlyTheLargest) {
    ThreePieces p;
    makeThreePieces(p);
    int tool = gc_tagOf(p.slabs.getAt(0));
    // One slab at a time is a single-tool subtract: first the slab at [-4, -3] (two pieces),
    // then the second slab on the largest.
    int count = 0;
    gcBody_w* largest = nullptr;
    // The slab at [-4, -3] leaves 101 on the bumped side and [-3, 5], 8 x 100 = 800, on the other.
    // The target's tag stays with the 101, so this call destroys the body it was made on:
    // afterwards a caller has to go on with the pointer returned in largest, not with the target.
    expectStatus(as<gcBody_w>(p.target)->subtract(as<gcBody_w>(tool), &count, &largest), 0, utSeverityNone);
    EXPECT_EQ(count, 2);
    ASSERT_NE(largest, nullptr);
    EXPECT_NEAR(volumeOf(largest->tag()), 800.0, 1e-6);
    EXPECT_FALSE(alive(p.target)) << "delete target: the smaller piece, the target, is gone";
    // The second slab was not used as a tool and is still a live body, so it is expected beside
    // the largest piece. The minimum and maximum put the two tags in ascending order for the
    // vector comparison.
    EXPECT_EQ(liveBodiesSince(0), (std::vector<int>{std::min(largest->tag(), gc_tagOf(p.slabs.getAt(1))),
                                              std::max(largest->tag(), gc_tagOf(p.slabs.getAt(1)))}));
}

TEST_F(GcBooleanTest, ThreePiecesReportedAndOnlyTheLargestSurvives) {
    // No bump here, so the pieces are 100, 300 and 400. The test looks for the survivor through
    // the returned pointer alone and makes no assumption about which piece inherits the target's
    // tag.
    int a = blockA();
    gcEntityList_c slabs;
    slabs.add(as<gcTopEnt_w>(block(1, 20, 20, -3.5, 0, 0)));
    slabs.add(as<gcTopEnt_w>(block(1, 20, 20, 0.5, 0, 0)));
    gcBody_w* largest = nullptr;
    expectStatus(as<gcBody_w>(a)->subtractMany(&slabs, &largest, 0, 1), 0, utSeverityNone);
    ASSERT_NE(largest, nullptr);
    EXPECT_NEAR(volumeOf(largest->tag()), 400.0, 1e-6);
    EXPECT_EQ(liveBodiesSince(0), std::vector<int>{largest->tag()});

    // The count out of the driver reports every piece the kernel made.
    int b = blockA(), count = 0;
    gcEntityList_c slabs2;
    slabs2.add(as<gcTopEnt_w>(block(1, 20, 20, -3.5, 0, 0)));
    slabs2.add(as<gcTopEnt_w>(block(1, 20, 20, 0.5, 0, 0)));
    utStatus_c s;
    // The driver is called directly because subtractMany has no count argument. It takes its tools
    // as one entity, so the list's own tag is wrapped and passed in place of a body. The count is
    // 3 although one body is left: it tells what the kernel made, not what was kept.
    gc_bodyBoolean(&s, as<gcBody_w>(b), gc_wrap<gcEnt_w>(slabs2.getTag()), gcBoolSubtract, &count, 0, &largest, 1, 0,
                   1);
    expectStatus(s, 0, utSeverityNone);
    EXPECT_EQ(count, 3);
    EXPECT_NEAR(volumeOf(largest->tag()), 400.0, 1e-6);
}

TEST_F(GcBooleanTest, EqualPiecesTheFirstInKernelOrderIsTheLargest) {
    // The slab is centred on the origin and leaves two pieces of 4.5 x 100 = 450 each. With equal
    // volumes the earlier piece has to win. If a later equal one could replace it, the target
    // would be destroyed and the caller's body would vanish for no gain in volume.
    int a = blockA(), slab = block(1, 20, 20);  // pieces [-5, -0.5] and [0.5, 5]
    gcBody_w* largest = nullptr;
    int count = 0;
    expectStatus(as<gcBody_w>(a)->subtract(as<gcBody_w>(slab), &count, &largest), 0, utSeverityNone);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(gc_tagOf(largest), a) << "the target comes first in the kernel's results";
    EXPECT_NEAR(volumeOf(a), 450.0, 1e-6);
    EXPECT_EQ(liveBodiesSince(0), std::vector<int>{a});
}

TEST_F(GcBooleanTest, UniteOfDisjointBodiesLeavesOnlyTheTargetAndReleasesNoIdentity) {
    zep::fixtures::FakeSurfaceId rep;
    // The reference count is set by hand to 1, so a release during the unite would show as a lower
    // number at the end. The object lives on the stack, and the count is read after the body that
    // carried it is gone.
    rep.refCount = 1;
    int a = blockA(), far = block(2, 2, 2, 20, 0, 0);
    gcFaceIdAttrib_w::makeFaceIdAttribute(as<gcFace_w>(facesOf(far).front()), &rep, 1);
    int count = 0;
    expectStatus(as<gcBody_w>(a)->unite(as<gcBody_w>(far), &count, 1), 0, utSeverityNone);
    // The far block spans x from 19 to 21 and does not meet A, so the kernel returns two bodies
    // and the count says so. The dropped one is the far block with its volume of 8, which is why
    // the target is expected at 1000 and not 1008.
    EXPECT_EQ(count, 2);
    EXPECT_EQ(liveBodiesSince(0), std::vector<int>{a});
    EXPECT_NEAR(volumeOf(a), 1000.0, 1e-6);
    EXPECT_EQ(rep.refCount, 1) << "the dropped piece's face identities are removed, not released";
}

TEST_F(GcBooleanTest, BadOperandsGiveTheirStatusAndLeaveTheTarget) {
    struct Case {
        const char* name;
        int toolTag;  // made below
        int op;
        int id;
        utSeverity_e severity;
    };
    // One target serves all the cases, which works because each of them must fail and leave it as
    // it was. A case that altered it would also upset the checks of those after it.
    int a = blockA();
    std::vector<int> before = facesOf(a);
    Case cases[] = {
        {"intersect of disjoint bodies", block(2, 2, 2, 20, 0, 0), gcBoolIntersect, 10330, utSeverityError},
        {"subtract of a disjoint body", block(2, 2, 2, 20, 0, 0), gcBoolSubtract, 10330, utSeverityError},
        {"null tool", 0, gcBoolSubtract, 10472, utSeverityWarning},
        {"unite with a sheet", zep::fixtures::planarSheet(4.0), gcBoolUnite, 10472, utSeverityWarning},
        {"the target as its own tool", a, gcBoolUnite, 10472, utSeverityWarning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        utStatus_c s;
        // Tag 0 is the null-tool case and is passed through the same conversion as the others. The
        // check that the tool is still alive is skipped for it, since there is no entity to ask
        // about.
        gcBody_w* tool = as<gcBody_w>(c.toolTag);
        if (c.op == gcBoolUnite) s = as<gcBody_w>(a)->unite(tool, nullptr, 1);
        if (c.op == gcBoolSubtract) s = as<gcBody_w>(a)->subtract(tool, nullptr, nullptr);
        if (c.op == gcBoolIntersect) s = as<gcBody_w>(a)->intersect(tool, 1);
        expectStatus(s, c.id, c.severity);
        // Comparing the face tags is stricter than comparing volumes: a target rebuilt in the same
        // shape under new tags would pass the volume check and fail here.
        EXPECT_EQ(facesOf(a), before);
        EXPECT_NEAR(volumeOf(a), 1000.0, 1e-6);
        if (c.toolTag != 0) {
            EXPECT_TRUE(alive(c.toolTag)) << "a failed boolean consumes nothing";
        }
    }
}

TEST_F(GcBooleanTest, TouchingAndCoplanarOperandsDoNotCrash) {
    // Tool sharing the face x = 5 from outside: nothing to remove.
    int a = blockA(), touching = block(10, 10, 10, 10, 0, 0);
    // The tool fills x from 5 to 15 and shares nothing but a face with A. Two statuses are
    // accepted, 10330 as for a disjoint tool or 11836 as for a cut that removed nothing. What is
    // fixed is that the call fails and the volume stays 1000.
    utStatus_c s = as<gcBody_w>(a)->subtract(as<gcBody_w>(touching), nullptr, nullptr);
    EXPECT_FALSE(s.isOk());
    EXPECT_TRUE(s.getMessageId() == 10330 || s.getMessageId() == 11836) << s.getMessageId();
    EXPECT_NEAR(volumeOf(a), 1000.0, 1e-6);
    // A tool flush with the top face: a coplanar cut.
    int flush = block(4, 4, 5, 0, 0, 2.5);
    expectStatus(as<gcBody_w>(a)->subtract(as<gcBody_w>(flush), nullptr, nullptr), 0, utSeverityNone);
    EXPECT_NEAR(volumeOf(a), 1000.0 - 80.0, 1e-6);
}

// Every fault of the helper path (the kernel's body boolean) through the failure seam.
TEST_F(GcBooleanTest, HelperPathFaultsMapToHostStatuses) {
    // The operation is part of the row because the same fault can map to different statuses.
    // Faults 1067 and 5072 give 11836 for a subtract but 10352 for a unite or an intersect.
    struct Case {
        int fault;
        int op;
        int id;
        utSeverity_e severity;
    } cases[] = {
        {547, gcBoolUnite, 10330, utSeverityError},     {549, gcBoolUnite, 10472, utSeverityWarning},
        {900, gcBoolSubtract, 10472, utSeverityWarning}, {1071, gcBoolIntersect, 10472, utSeverityWarning},
        {5060, gcBoolUnite, 10472, utSeverityWarning},  {1040, gcBoolUnite, 10354, utSeverityError},
        {1058, gcBoolSubtract, 10354, utSeverityError}, {1067, gcBoolSubtract, 11836, utSeverityWarning},
        {5072, gcBoolSubtract, 11836, utSeverityWarning}, {1067, gcBoolUnite, 10352, utSeverityWarning},
        {5072, gcBoolIntersect, 10352, utSeverityWarning}, {9010, gcBoolUnite, 10472, utSeverityWarning},
    };
    int a = blockA();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fault " << c.fault << " op " << c.op);
        int b = blockB();
        edsps_seam_arm("PK_BODY_boolean", c.fault);
        utStatus_c s;
        int count = -1;
        gc_bodyBoolean(&s, as<gcBody_w>(a), as<gcEnt_w>(b), c.op, &count, 0, nullptr, 1, 0, 1);
        expectStatus(s, c.id, c.severity);
        EXPECT_EQ(count, 0);
        // Nothing pending proves that the armed fault was really met. Without this check a path
        // that did not call the armed routine could still return the expected status for some
        // other reason, and the row would prove nothing.
        EXPECT_EQ(edsps_seam_pending(), 0);
        EXPECT_TRUE(alive(b));
        EXPECT_NEAR(volumeOf(a), 1000.0, 1e-6);
        // A failed boolean leaves the tool alive, so it is removed here. The target is carried
        // over to the next row, where its volume of 1000 is checked again.
        as<gcBody_w>(b)->destroy();
    }
}

// The direct path maps the older routine's faults itself.
TEST_F(GcBooleanTest, DirectPathFaultsMapToHostStatuses) {
    struct Case {
        int fault;
        int id;
        utSeverity_e severity;
    } cases[] = {{547, 10330, utSeverityError},   {549, 10472, utSeverityWarning}, {900, 10472, utSeverityWarning},
                 {1071, 10472, utSeverityWarning}, {1040, 10354, utSeverityError},  {1058, 10354, utSeverityError},
                 {5060, 10472, utSeverityWarning}, {9010, 10472, utSeverityWarning}};
    int a = blockA();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        int b = blockB(), count = -1;
        // The fault is armed on BOPBYS, not on PK_BODY_boolean, because the non-manifold unite
        // goes through the older routine. The count starts at -1, so the 0 expected afterwards has
        // to be written by the failing call.
        edsps_seam_arm("BOPBYS", c.fault);
        expectStatus(as<gcBody_w>(a)->uniteNonManifold(as<gcBody_w>(b), &count), c.id, c.severity);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(interfaceParameter(18), 0) << "parameter 18 is off again after a failure";
        EXPECT_TRUE(alive(b));
        as<gcBody_w>(b)->destroy();
    }
}

TEST_F(GcBooleanTest, SubtractJudgedByWhereTheToolsGroupsEnded) {
    // The group enquiry fails: no group is known to be in the target, so nothing was removed.
    int a = blockA(), b = blockB();
    // The enquiry fails after the cut is done: the volume is already down to 500 while the status
    // is the 11836 of a subtract without effect. A caller must not read that warning as proof that
    // the target is unchanged.
    edsps_seam_arm("PK_GROUP_ask_part", 9010);
    expectStatus(as<gcBody_w>(a)->subtract(as<gcBody_w>(b), nullptr, nullptr), 11836, utSeverityWarning);
    EXPECT_NEAR(volumeOf(a), 500.0, 1e-6);
    // Two tools, one of whose groups cannot be found: partly real.
    int c = blockA();
    gcEntityList_c tools;
    tools.add(as<gcTopEnt_w>(block(2, 2, 20, -3, 0, 0)));
    tools.add(as<gcTopEnt_w>(block(2, 2, 20, 3, 0, 0)));
    // The armed fault hits one of the two group enquiries and the other one succeeds, so the
    // answer is the milder 11837. Both tools have cut all the same: each is 2 x 2 through a height
    // of 10, together 80.
    edsps_seam_arm("PK_GROUP_ask_part", 9010);
    expectStatus(as<gcBody_w>(c)->subtractMany(&tools, nullptr, 0, 1), 11837, utSeverityInfo);
    EXPECT_NEAR(volumeOf(c), 1000.0 - 80.0, 1e-6);
}

TEST_F(GcBooleanTest, NonManifoldUniteIsOneBodyAndParameter18IsRestored) {
    // Blocks meeting along one edge only.
    int a = blockA(), b = block(10, 10, 10, 10, 10, 0);
    int count = 0;
    expectStatus(as<gcBody_w>(a)->uniteNonManifold(as<gcBody_w>(b), &count), 0, utSeverityNone);
    EXPECT_EQ(count, 1);
    EXPECT_NEAR(volumeOf(a), 2000.0, 1e-6);
    EXPECT_EQ(interfaceParameter(18), 0);
    // The helper path refuses the same result.
    int c = blockA(), d = block(10, 10, 10, 10, 10, 0);
    expectStatus(as<gcBody_w>(c)->unite(as<gcBody_w>(d), nullptr, 1), 10354, utSeverityError);
    EXPECT_TRUE(alive(d));
}

TEST_F(GcBooleanTest, MatchAttributesAreTurnedIntoMatchesAndRemovedFromTheTools) {
    gcDoMatchRegion_c matching(1);
    int a = blockA(), b = blockB();
    // Every edge of the tool claims an edge of the target (kind 1).
    int targetEdge = zep::fixtures::edgesOf(a).front(), id = 0;
    gc_kernelCall([&] { return PK_ENTITY_ask_identifier(targetEdge, &id); });
    for (int e : zep::fixtures::edgesOf(b)) {
        // The values are the identifier of the target edge, the kind and a zero. All the tool's
        // edges claim the same target edge, so most claims cannot be true, and the unite must
        // still give the plain 1500.
        int values[3] = {id, 1, 0};
        gcPointerAttrib_w::makeAttribute(as<gcTopEnt_w>(e), gcFaceIdAttrib_w::edgeSource_ad, 3, values);
    }
    expectStatus(as<gcBody_w>(a)->unite(as<gcBody_w>(b), nullptr, 1), 0, utSeverityNone);
    EXPECT_NEAR(volumeOf(a), 1500.0, 1e-6);
    // The tool is consumed, so a mark could only live on in an edge the target took over. Finding
    // none on the target shows that the marks were removed and did not travel into the result.
    EXPECT_EQ(gcAttrib_w::getAllFromBody(as<gcBody_w>(a), gcFaceIdAttrib_w::edgeSource_ad, nullptr), 0);
}

TEST_F(GcBooleanTest, UniteWithMarker) {
    int a = blockA(), b = blockB();
    int marker = flatFaceAt(a, 0, -5.0);
    expectStatus(as<gcBody_w>(a)->uniteWithMarker(as<gcBody_w>(b), as<gcTopEnt_w>(marker), 0), 0, utSeverityNone);
    EXPECT_NEAR(volumeOf(a), 1500.0, 1e-6);
    EXPECT_TRUE(alive(marker));
    EXPECT_EQ(liveBodiesSince(0), std::vector<int>{a});

    // Two results: the extra piece goes, the caller's body stays alive.
    int far = block(2, 2, 2, 20, 0, 0);
    // The far block stays a separate piece, and this member reports that with 10354, whereas the
    // plain unite returns success with a count of 2. The target is unchanged at the 1500 of the
    // first unite, and its body is still the only live one.
    expectStatus(as<gcBody_w>(a)->uniteWithMarker(as<gcBody_w>(far), as<gcTopEnt_w>(marker), 0), 10354,
                 utSeverityWarning);
    EXPECT_EQ(liveBodiesSince(0), std::vector<int>{a});
    EXPECT_NEAR(volumeOf(a), 1500.0, 1e-6);

    // A kernel fault.
    int c = blockB();
    edsps_seam_arm("BOPBYS", 549);
    // Fault 549 comes back as 10354 here, although the other two unite paths turn it into 10472.
    // Both operands survive, so the caller can try again with the same bodies.
    expectStatus(as<gcBody_w>(a)->uniteWithMarker(as<gcBody_w>(c), as<gcTopEnt_w>(marker), 0), 10354,
                 utSeverityWarning);
    EXPECT_TRUE(alive(a));
    EXPECT_TRUE(alive(c));
}

} // namespace
