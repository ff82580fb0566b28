// The boolean helper: match records and their tolerances, the fence tokens, subtract ids,
// general topology, face booleans and the kernel fault table.
#include "tests/modelling/booleanTestSupport.h"
#include "brep/brepUtil/gcBoolHelper.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcFaceId.h"
#include "kernel/gcKeeper.h"
#include "zepmfcu/suContainers.h"
#include <cstdint>

using namespace zep::booltest;
using zep::fixtures::alive;
using zep::fixtures::block;
using zep::fixtures::edgesOf;
using zep::fixtures::facesOf;

namespace {

// Each test builds small blocks in a live kernel session, hands their bodies, faces or edges to a
// boolean helper, then checks its match records, the status it returns and the volume or tags that
// remain. Matches and subtract groups are gathered in the helper before a boolean runs, and the
// status queries afterwards depend on what that helper has already done. Some of this state ends
// with the helper, so several tests use an inner block to fix the moment it is destroyed. The
// fault test arms the kernel's seams, which the base fixture clears again in its TearDown.
class GcBoolHelperTest : public BooleanTest {};

// suPtrArray holds untyped pointers, so tags and match kinds travel in it as integers in disguise.
// The step through intptr_t widens the int to pointer size before the cast; the result must not be
// dereferenced.
void* asPtr(int v) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(v)); }

// ASSERT_EQ needs a function returning void, and a failure leaves only this function: the calling
// test carries on with the edge's old tolerance.
void setEdgeTolerance(int edge, double tol) {
    int n = 0;
    // The kernel allocates the array of changed entities, and it is the caller's to free.
    PK_ENTITY_t* changed = nullptr;
    ASSERT_EQ(gc_kernelCall([&] { return PK_EDGE_set_precision(edge, tol, &n, &changed); }), 0);
    gc_MemoryFree(changed);
}

// A record takes the larger tolerance of its two edges, and a face adds none: 1e-5 against 3e-6
// gives 1e-5. The edge at 1e-7 paired with a face is recorded at 2e-6, so its own smaller value is
// not what counts there.
TEST_F(GcBoolHelperTest, MatchesRecordKnownKindsAtTheLargestEdgeTolerance) {
    int a = block(10, 10, 10), b = block(10, 10, 10, 5, 0, 0);
    int e1 = edgesOf(a)[0], e2 = edgesOf(b)[0], face = facesOf(a)[0], e3 = edgesOf(b)[1];
    setEdgeTolerance(e1, 1e-5);
    setEdgeTolerance(e2, 3e-6);
    setEdgeTolerance(e3, 1e-7);

    gcBoolHelper_c helper;
    EXPECT_EQ(helper.matchCount(), 0);
    // Only kinds 1, 2 and 3 are recorded in this test, as tokens 18250, 18251 and 18252. Kinds on
    // either side of that range add no record.
    helper.addMatch(as<gcTopEnt_w>(e1), as<gcTopEnt_w>(e2), 4);  // refused
    helper.addMatch(as<gcTopEnt_w>(e1), as<gcTopEnt_w>(e2), 0);  // refused
    EXPECT_EQ(helper.matchCount(), 0);

    suPtrArray first, second, kinds;
    // The three arrays run in parallel: entry i of each makes one match. The last entry has kind 7
    // and is dropped, so three entries give two records.
    first.Add(asPtr(e1)), second.Add(asPtr(e2)), kinds.Add(asPtr(1));
    first.Add(asPtr(face)), second.Add(asPtr(e3)), kinds.Add(asPtr(3));
    first.Add(asPtr(face)), second.Add(asPtr(e2)), kinds.Add(asPtr(7));
    EXPECT_EQ(helper.matchEnts(first, second, kinds), 2);
    const gcBoolMatch_s* m = helper.matchRecords();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m[0].version, 1);
    EXPECT_EQ(m[0].first, e1);
    EXPECT_EQ(m[0].second, e2);
    EXPECT_EQ(m[0].matchToken, 18250);
    EXPECT_DOUBLE_EQ(m[0].tolerance, 1e-5);
    EXPECT_EQ(m[1].matchToken, 18252);
    EXPECT_DOUBLE_EQ(m[1].tolerance, 2e-6);
    helper.addMatch(as<gcTopEnt_w>(e2), as<gcTopEnt_w>(face), 2);
    // The records are asked for again instead of being read through m, which was fetched before
    // this match was added.
    EXPECT_EQ(helper.matchRecords()[2].matchToken, 18251);
    EXPECT_DOUBLE_EQ(helper.matchRecords()[2].tolerance, 3e-6);
}

TEST_F(GcBoolHelperTest, FenceTokens) {
    EXPECT_EQ(gcBoolHelper_c::fenceToken(gcBoolHelper_c::fenceNone), 18212);
    EXPECT_EQ(gcBoolHelper_c::fenceToken(gcBoolHelper_c::fenceFront), 18210);
    EXPECT_EQ(gcBoolHelper_c::fenceToken(gcBoolHelper_c::fenceBack), 18211);
    // A value outside the known fences gets the same token as fenceNone.
    EXPECT_EQ(gcBoolHelper_c::fenceToken(static_cast<gcBoolHelper_c::gcFENCE_e>(7)), 18212);
    EXPECT_EQ(gcBoolHelper_c::uniteType(), 15903);
    EXPECT_EQ(gcBoolHelper_c::subtractType(), 15902);
    EXPECT_EQ(gcBoolHelper_c::intersectType(), 15901);
}

TEST_F(GcBoolHelperTest, MatchesFromAttributesFollowTheOrderFlag) {
    int target = block(10, 10, 10), tool = block(10, 10, 10, 5, 0, 0);
    int targetEdge = edgesOf(target)[2], id = 0;
    // The attributes name the target edge by its identifier, not its tag; the helper has to find
    // the edge in the target again from that number.
    gc_kernelCall([&] { return PK_ENTITY_ask_identifier(targetEdge, &id); });
    int toolEdge = edgesOf(tool)[0], toolFace = facesOf(tool)[0], otherEdge = edgesOf(tool)[1];
    // The first value is the target edge's identifier and the second the match kind. Kind 5 is
    // refused like any unknown kind, so three attributes give two matches.
    int edgeValues[3] = {id, 2, 0}, faceValues[3] = {id, 1, 0}, badKind[3] = {id, 5, 0};
    gcPointerAttrib_w::makeAttribute(as<gcTopEnt_w>(toolEdge), gcFaceIdAttrib_w::edgeSource_ad, 3, edgeValues);
    gcPointerAttrib_w::makeAttribute(as<gcTopEnt_w>(toolFace), gcFaceIdAttrib_w::edgeSource_ad, 3, faceValues);
    gcPointerAttrib_w::makeAttribute(as<gcTopEnt_w>(otherEdge), gcFaceIdAttrib_w::edgeSource_ad, 3, badKind);
    gcBody_w* tools[1] = {as<gcBody_w>(tool)};

    gcBoolHelper_c ordered;
    ASSERT_EQ(ordered.makeMatchesFromAttribs(as<gcBody_w>(target), tools, 1, 1), 2);
    EXPECT_EQ(ordered.matchRecords()[0].first, targetEdge);
    EXPECT_EQ(ordered.matchRecords()[0].second, toolEdge);
    EXPECT_EQ(ordered.matchRecords()[0].matchToken, 18251);
    EXPECT_EQ(ordered.matchRecords()[1].second, toolFace);
    gcBoolHelper_c reversed;
    // With the flag at 0 the tool's entity comes first in the record and the target's second.
    ASSERT_EQ(reversed.makeMatchesFromAttribs(as<gcBody_w>(target), tools, 1, 0), 2);
    EXPECT_EQ(reversed.matchRecords()[0].first, toolEdge);
    EXPECT_EQ(reversed.matchRecords()[0].second, targetEdge);

    // The records travel with the boolean; the tool loses its attributes first.
    EXPECT_EQ(gcBoolHelper_c::hasMatchAttrib(as<gcBody_w>(tool)), 0) << "only the body's own attribute counts";
    gcBoolHelper_c::destroyMatchAttrib(tools, 1);
    EXPECT_EQ(gcAttrib_w::getAllFromBody(as<gcBody_w>(tool), gcFaceIdAttrib_w::edgeSource_ad, nullptr), 0);
    int n = 0;
    gcBody_w** bodies = nullptr;
    expectStatus(ordered.doBodyBoolean(gcBoolHelper_c::uniteType(), as<gcBody_w>(target), 1, tools, &n, &bodies), 0,
                 utSeverityNone);
    gcArrayKeeper_c keep(bodies);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(gc_tagOf(bodies[0]), target);
    // Two cubes of 1000 shifted by 5 overlap in 5 x 10 x 10 = 500, so the union is 2000 - 500 =
    // 1500.
    EXPECT_NEAR(volumeOf(target), 1500.0, 1e-6);
}

// The verdict moves with the number of groups whose tool has cut the target: none gives warning
// 11836, one of two gives info 11837, both give an ok status.
TEST_F(GcBoolHelperTest, SubtractIdsJudgeTheOutcome) {
    int target = block(10, 10, 10), used = block(2, 2, 20, -3, 0, 0), unused = block(2, 2, 20, 3, 0, 0);
    {
        gcBoolHelper_c helper;
        EXPECT_EQ(helper.getSubtractIds(), nullptr);
        expectStatus(helper.isSubtractReal(as<gcBody_w>(target)), 11836, utSeverityWarning);  // no groups at all
        int g1 = helper.makeSubtractId(as<gcBody_w>(used));
        int g2 = helper.makeSubtractId(as<gcBody_w>(unused));
        EXPECT_NE(g1, 0);
        ASSERT_NE(helper.getSubtractIds(), nullptr);
        EXPECT_EQ(helper.getSubtractIds()->GetSize(), 2);
        // Having groups is not enough: until a subtract has run, the answer is the same as with no
        // groups.
        expectStatus(helper.isSubtractReal(as<gcBody_w>(target)), 11836, utSeverityWarning);
        gcBody_w* tools[1] = {as<gcBody_w>(used)};
        int n = 0;
        gcBody_w** bodies = nullptr;
        expectStatus(helper.doBodyBoolean(gcBoolHelper_c::subtractType(), as<gcBody_w>(target), 1, tools, &n, &bodies),
                     0, utSeverityNone);
        gc_MemoryFree(bodies);
        expectStatus(helper.isSubtractReal(as<gcBody_w>(target)), 11837, utSeverityInfo);
        // Despite its name this tool is now subtracted too, which completes the set. The result
        // array is optional, so null is passed for it.
        tools[0] = as<gcBody_w>(unused);
        expectStatus(helper.doBodyBoolean(gcBoolHelper_c::subtractType(), as<gcBody_w>(target), 1, tools, &n, nullptr),
                     0, utSeverityNone);
        expectStatus(helper.isSubtractReal(as<gcBody_w>(target)), 0, utSeverityNone);
        EXPECT_TRUE(alive(g1) && alive(g2));
    }
    // Each tool is longer than the block is high and removes 2 x 2 x 10 = 40.
    EXPECT_NEAR(volumeOf(target), 1000.0 - 80.0, 1e-6);
}

TEST_F(GcBoolHelperTest, GroupsAreDeletedWithTheHelper) {
    int tool = block(2, 2, 2);
    int group = 0;
    {
        gcBoolHelper_c helper;
        group = helper.makeSubtractId(as<gcBody_w>(tool));
        ASSERT_NE(group, 0);
        EXPECT_TRUE(alive(group));
    }
    // The helper owns the group but not the body it was made from, so only the group goes.
    EXPECT_FALSE(alive(group));
    EXPECT_TRUE(alive(tool));
}

TEST_F(GcBoolHelperTest, GeneralTopologyAllowsANonManifoldResultForTheHelpersLife) {
    auto uniteAtAnEdge = [](gcBoolHelper_c& helper) {
        // The second block spans 5 to 15 in x and y, so the two touch only along the edge x = y =
        // 5. Four faces would meet there, which an ordinary solid does not allow.
        int a = block(10, 10, 10), b = block(10, 10, 10, 10, 10, 0);
        gcBody_w* tools[1] = {as<gcBody_w>(b)};
        int n = 0;
        return helper.doBodyBoolean(gcBoolHelper_c::uniteType(), as<gcBody_w>(a), 1, tools, &n, nullptr);
    };
    {
        gcBoolHelper_c helper;
        helper.setBoolOptions(1, gcBoolHelper_c::fenceNone, 1, 0, 0);
        expectStatus(uniteAtAnEdge(helper), 0, utSeverityNone);
    }
    // This helper must be created after the first one's block has closed; otherwise the general
    // topology setting would still be on and the unite would succeed.
    gcBoolHelper_c plain;
    // Switched off again by the destructor.
    expectStatus(uniteAtAnEdge(plain), 10354, utSeverityError);
}

TEST_F(GcBoolHelperTest, SheetToolWithAFenceKeepsOneSide) {
    // The sheet z = 0 (normal +z) through the block [-5, 5]^3: a subtract fenced at the front
    // removes the upper half.
    int target = block(10, 10, 10), sheet = zep::fixtures::planarSheet(20.0);
    gcBoolHelper_c helper;
    helper.setBoolOptions(0, gcBoolHelper_c::fenceFront, 0, 0, 0);
    gcBody_w* tools[1] = {as<gcBody_w>(sheet)};
    int n = 0;
    gcBody_w** bodies = nullptr;
    expectStatus(helper.doBodyBoolean(gcBoolHelper_c::subtractType(), as<gcBody_w>(target), 1, tools, &n, &bodies), 0,
                 utSeverityNone);
    gcArrayKeeper_c keep(bodies);
    ASSERT_EQ(n, 1);
    // What stays is the half below the sheet, 10 x 10 x 5 = 500, with its top at z = 0.
    EXPECT_NEAR(volumeOf(target), 500.0, 1e-6);
    zep::fixtures::Box box = zep::fixtures::boxOf(target);
    EXPECT_NEAR(box.hi[2], 0.0, 1e-7);
}

TEST_F(GcBoolHelperTest, FaceBooleanUnitesTheFacesBodies) {
    // All the faces of both blocks are passed, yet the outcome is that of a body unite: the target
    // keeps its tag and the tool is consumed.
    int a = block(10, 10, 10), b = block(10, 10, 10, 5, 0, 0);
    suPtrArray targets, tools;
    for (int f : facesOf(a)) targets.Add(asPtr(f));
    for (int f : facesOf(b)) tools.Add(asPtr(f));
    gcBoolHelper_c helper;
    int n = 0;
    gcBody_w** bodies = nullptr;
    expectStatus(helper.doFaceBoolean(gcBoolHelper_c::uniteType(), targets, tools, &n, &bodies), 0, utSeverityNone);
    gcArrayKeeper_c keep(bodies);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(gc_tagOf(bodies[0]), a);
    EXPECT_NEAR(volumeOf(a), 1500.0, 1e-6);
    EXPECT_FALSE(alive(b));
}

TEST_F(GcBoolHelperTest, KernelFaultTable) {
    // With fault 0 the count decides: 2 is a success, while 0 and -1 give warning 10332. Faults
    // 1067 and 5072 also depend on the operation: 11836 for a subtract, 10352 otherwise. A fault
    // without a row of its own, such as 12345, gives 10472.
    struct Case {
        int fault, count, op, id;
        utSeverity_e severity;
    } cases[] = {
        {0, 2, 15903, 0, utSeverityNone},         {0, 0, 15903, 10332, utSeverityWarning},
        {0, -1, 15902, 10332, utSeverityWarning}, {547, 0, 15903, 10330, utSeverityError},
        {549, 0, 15903, 10472, utSeverityWarning}, {900, 0, 15903, 10472, utSeverityWarning},
        {1071, 0, 15903, 10472, utSeverityWarning}, {5060, 0, 15903, 10472, utSeverityWarning},
        {1040, 0, 15903, 10354, utSeverityError},  {1058, 0, 15903, 10354, utSeverityError},
        {1067, 0, 15902, 11836, utSeverityWarning}, {5072, 0, 15902, 11836, utSeverityWarning},
        {1067, 0, 15903, 10352, utSeverityWarning}, {5072, 0, 15901, 10352, utSeverityWarning},
        {12345, 0, 15903, 10472, utSeverityWarning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fault " << c.fault << " op " << c.op);
        // The operation of the last boolean decides 1067 and 5072: run one that the seam stops.
        gcBoolHelper_c helper;
        int a = block(2, 2, 2), b = block(2, 2, 2, 1, 0, 0);
        gcBody_w* tools[1] = {as<gcBody_w>(b)};
        // Starting at -1 shows that a failed boolean itself sets the count to 0.
        int n = -1;
        edsps_seam_arm("PK_BODY_boolean", 9010);
        // The status is ignored here; the call only makes the helper remember c.op for
        // mapKernelFault below.
        helper.doBodyBoolean(c.op, as<gcBody_w>(a), 1, tools, &n, nullptr);
        EXPECT_EQ(n, 0);
        expectStatus(helper.mapKernelFault(c.fault, c.count), c.id, c.severity);
        // The same fault from the kernel itself.
        if (c.fault != 0) {
            edsps_seam_arm("PK_BODY_boolean", c.fault);
            expectStatus(helper.doBodyBoolean(c.op, as<gcBody_w>(a), 1, tools, &n, nullptr), c.id, c.severity);
            EXPECT_TRUE(alive(b));
        }
        // Every boolean in the loop was stopped by the seam, so the tool was not consumed and both
        // blocks are still there to destroy.
        as<gcBody_w>(a)->destroy();
        as<gcBody_w>(b)->destroy();
    }
}

} // namespace
