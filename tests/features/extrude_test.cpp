// The extrusion driver and engine: blind, two-ended, mid-plane and through-all ends measured
// against hand-computed volumes and boxes, profiles with holes, sheets from open wires, the
// identities of the new faces, and that a failure leaves the host no body.
#include "tests/features/extrudeSupport.h"
#include "brep/gcEdge.h"
#include "edsps/testSeam.h"
#include <algorithm>
#include <cmath>

using namespace zep::extrude;

namespace {
const mgUnitVector_c up(0, 0, 1), down(0, 0, -1);

// Checks the z extent alone, so callers pair it with a volume or area check that would catch a
// wrong cross-section. The text in what names the case when a bound is off by more than 1e-6.
void expectSpan(gcBody_w* b, double zlo, double zhi, const char* what) {
    mgBBox_c box = boxOfBody(b);
    EXPECT_NEAR(box.low().z, zlo, 1e-6) << what;
    EXPECT_NEAR(box.high().z, zhi, 1e-6) << what;
}
}  // namespace

TEST_F(ExtrudeTest, BlindSingleEndedSweepsTheDistanceFromABlockTopFace) {
    // The 10 x 20 x 30 block has its top at z = 15 and its volume is 6000. The profile is a sheet
    // of that top face, area 200, so a sweep of 5 must give 1000.
    int solid = block(10, 20, 30);
    gcEndSpec_c ends;
    ASSERT_TRUE(fill(ends, 1, gcEndBlind, 5.0).isOk());
    gcEntityList_c results;
    // A value no measurement would give, so that the check below can tell an output left alone
    // from one that was written.
    double depth = -7.0;
    utStatus_c st = run(body(solid), {sheetOfFaceAt(solid, 2, 15.0)}, up, ends, results, gcSolidBody, 0, &depth);
    ASSERT_TRUE(st.isOk()) << st.getMessageId();
    ASSERT_EQ(results.count(), 1);
    EXPECT_NEAR(volumeOf(bodyAt(results, 0)), 10 * 20 * 5, 1e-6);
    expectSpan(bodyAt(results, 0), 15.0, 20.0, "blind 5 up from z = 15");
    EXPECT_EQ(depth, -7.0) << "the depth is only measured for ends at an entity";
    // The block is passed as the target, yet the sweep comes back as a body of its own. Volume and
    // face count together show that nothing was joined to the block or cut from it.
    EXPECT_NEAR(volumeOf(body(solid)), 6000.0, 1e-6) << "the target is untouched";
    EXPECT_EQ(body(solid)->getNumberFaces(), 6);
}

TEST_F(ExtrudeTest, BlindDistanceBelowTheToleranceFails) {
    // Zero, a distance just above zero, and a negative one all end in the same warning. A negative
    // blind distance is refused, not taken as a sweep the other way.
    for (double d : {0.0, 5e-9, -3.0}) {
        int solid = block(10, 20, 30);
        gcEndSpec_c ends;
        fill(ends, 1, gcEndBlind, d);
        gcEntityList_c results;
        int profile = sheetOfFaceAt(solid, 2, 15.0);
        utStatus_c st = run(nullptr, {profile}, up, ends, results);
        EXPECT_EQ(st.getMessageId(), 10243) << d;
        EXPECT_EQ(st.getSeverity(), utSeverityWarning) << d;
        EXPECT_EQ(results.count(), 0) << d;
        // The list belongs to the fixture and outlives one pass of the loop, so it is emptied for
        // the next run to start without this profile.
        profiles.removeAll();
    }
}

// The first end runs along the direction and the second against it: from z = 15, 10 up reaches 25
// and 5 down reaches 10, one body 15 high with volume 3000.
TEST_F(ExtrudeTest, TwoEndedBlindHalvesAreUnitedIntoOneSpan) {
    int solid = block(10, 20, 30);
    int profile = sheetOfFaceAt(solid, 2, 15.0);
    unsigned long id = 0;
    // Gives the profile's edges the ids 1, 2, 3 and so on before the sweep, for the side faces to
    // take over. Counting starts at 1 because the check at the end reads 0 as no id.
    for (gcEdge_w* e = body(profile)->getFirstEdge(); e != nullptr; e = e->getNextInBody()) e->assignId(++id);
    gcEndSpec_c ends;
    ASSERT_TRUE(fill(ends, 0, gcEndBlind, 10.0, gcEndBlind, 5.0).isOk());
    gcEntityList_c results;
    utStatus_c st = run(body(solid), {profile}, up, ends, results);
    ASSERT_TRUE(st.isOk()) << st.getMessageId();
    ASSERT_EQ(results.count(), 1);
    gcBody_w* made = bodyAt(results, 0);
    EXPECT_NEAR(volumeOf(made), 10 * 20 * 15, 1e-6);
    expectSpan(made, 10.0, 25.0, "10 up and 5 down from z = 15");
    EXPECT_EQ(made->getNumberFaces(), 6) << "the halves are merged: no face at the profile plane";
    // Caps: the far end of the first half carries the pair's second identity, the far end of
    // the second half its first; the sides the identities of the profile's edges.
    std::vector<unsigned long> sideIds;
    for (gcFace_w* f = made->getFirstFace(); f != nullptr; f = f->getNextInBody()) {
        Box b = boxOf(f->tag());
        // A face with no height in z is a cap; a side face spans the whole 15. For the caps, 20
        // lies between the two planes: the one at z = 25 must have reps[1], the one at z = 10
        // reps[0].
        if (std::fabs(b.hi[2] - b.lo[2]) < 1e-7) {
            EXPECT_EQ(tempIdOf(f), b.lo[2] > 20 ? &reps[1] : &reps[0]) << "cap at z = " << b.lo[2];
        } else {
            sideIds.push_back(f->getId());
        }
    }
    // Four sides, not eight: the sides of the two halves have merged across the profile plane. The
    // count also keeps the loop below from passing on an empty list.
    ASSERT_EQ(sideIds.size(), 4u);
    for (unsigned long id : sideIds) EXPECT_NE(id, 0u) << "every side face has the id of its edge";
}

// Stricter than the two-ended test, which only asks for non-zero side ids: here the ids on the
// sides must be exactly those given to the profile's edges.
TEST_F(ExtrudeTest, CapsTakeTemporaryIdentitiesAndSidesTheirEdgesIds) {
    int solid = block(10, 20, 30);
    int profile = sheetOfFaceAt(solid, 2, 15.0);
    std::vector<unsigned long> assigned;
    unsigned long next = 100;
    for (gcEdge_w* e = body(profile)->getFirstEdge(); e != nullptr; e = e->getNextInBody()) {
        e->assignId(next);
        assigned.push_back(next++);
    }
    gcEndSpec_c ends;
    fill(ends, 1, gcEndBlind, 4.0);
    gcEntityList_c results;
    ASSERT_TRUE(run(nullptr, {profile}, up, ends, results).isOk());
    std::vector<unsigned long> sides;
    int caps = 0;
    for (gcFace_w* f = bodyAt(results, 0)->getFirstFace(); f != nullptr; f = f->getNextInBody()) {
        Box b = boxOf(f->tag());
        if (std::fabs(b.hi[2] - b.lo[2]) < 1e-7) {
            ++caps;
            // The cap left at the profile plane, z = 15, takes the first identity and the far cap
            // at z = 19 the second; 16 separates them. In a two-ended sweep no cap remains at the
            // profile, and the first identity goes to the far end of the second half.
            EXPECT_EQ(tempIdOf(f), b.lo[2] < 16 ? &reps[0] : &reps[1]) << "TEMP_SURFID of the cap at " << b.lo[2];
        } else {
            EXPECT_EQ(tempIdOf(f), nullptr);
            sides.push_back(f->getId());
        }
    }
    EXPECT_EQ(caps, 2);
    // The order of faces in a body need not follow the order of the profile's edges, so the ids
    // are sorted first; assigned is ascending already. Comparing whole lists also catches a
    // missing, extra or repeated id.
    std::sort(sides.begin(), sides.end());
    EXPECT_EQ(sides, assigned) << "FROM_EDGE_ID: one side face per profile edge";
}

// With a distance of 10 the profile moves from z = 15 back to z = 10, and one sweep of 10 carries
// it to z = 20. The result is therefore centred on the original plane without a union of halves.
TEST_F(ExtrudeTest, MidPlaneWithoutDraftSweepsOnceFromTheMovedProfile) {
    int solid = block(10, 20, 30);
    int profile = sheetOfFaceAt(solid, 2, 15.0);
    gcEndSpec_c ends;
    // End 1 would fail (up to next without a target) if a second pass ran.
    ASSERT_TRUE(fill(ends, 0, gcEndMidPlane, 10.0, gcEndUpToNext, 0.0).isOk());
    gcEntityList_c results;
    utStatus_c st = run(nullptr, {profile}, up, ends, results);
    ASSERT_TRUE(st.isOk()) << st.getMessageId();
    ASSERT_EQ(results.count(), 1);
    EXPECT_NEAR(volumeOf(bodyAt(results, 0)), 10 * 20 * 10, 1e-6);
    expectSpan(bodyAt(results, 0), 10.0, 20.0, "symmetric about z = 15");
    expectSpan(body(profile), 10.0, 10.0, "the profile stays moved back by half the distance");
}

// The sweep runs down from z = 15. With the block as target it stops at the block's bottom, z =
// -15, although a larger model box is set too, so the target's box takes precedence. With the
// model box alone it goes on to z = -50, a length of 65 and a volume of 13000. With neither, the
// run fails with 10051.
TEST_F(ExtrudeTest, ThroughAllRunsToTheTargetBoxOrTheModelBox) {
    struct Case {
        const char* what;
        bool withTarget;
        bool modelBox;
        int message;
        double zlo;
    } cases[] = {
        {"target's box, not grown", true, true, 0, -15.0},
        {"model box without target", false, true, 0, -50.0},
        {"nothing to measure against", false, false, 10051, 0.0},
    };
    for (const Case& c : cases) {
        int solid = block(10, 20, 30);
        gcEndSpec_c ends;
        fill(ends, 1, gcEndThroughAll, 0.0);
        if (c.modelBox) {
            mgBBox_c model(mgPoint_c(-50, -50, -50), mgPoint_c(50, 50, 50));
            ends.setModelBBox(model);
        }
        gcEntityList_c results;
        utStatus_c st = run(c.withTarget ? body(solid) : nullptr, {sheetOfFaceAt(solid, 2, 15.0)}, down, ends, results);
        EXPECT_EQ(st.getMessageId(), c.message) << c.what;
        if (c.message == 0 && results.count() == 1) {
            expectSpan(bodyAt(results, 0), c.zlo, 15.0, c.what);
            EXPECT_NEAR(volumeOf(bodyAt(results, 0)), 200.0 * (15.0 - c.zlo), 1e-6) << c.what;
        } else {
            EXPECT_EQ(results.count(), 0) << c.what;
        }
        // The block exists in each case, even where it is not passed as the target, so this holds
        // for the failing run as well.
        EXPECT_NEAR(volumeOf(body(solid)), 6000.0, 1e-6) << c.what << ": target untouched";
        profiles.removeAll();
    }
}

TEST_F(ExtrudeTest, UpToNextNeedsATarget) {
    int solid = block(10, 20, 30);
    gcEndSpec_c ends;
    fill(ends, 1, gcEndUpToNext, 0.0);
    gcEntityList_c results;
    // The profile is taken from the block, but the block is not passed as the target, and its
    // being there does not make up for that.
    utStatus_c st = run(nullptr, {sheetOfFaceAt(solid, 2, 15.0)}, up, ends, results);
    EXPECT_EQ(st.getMessageId(), 12004);
    EXPECT_EQ(st.getSeverity(), utSeverityWarning);
    EXPECT_EQ(results.count(), 0);
}

TEST_F(ExtrudeTest, AProfileWithAHoleGivesAPrismWithABore) {
    gcEndSpec_c ends;
    fill(ends, 1, gcEndBlind, 3.0);
    gcEntityList_c results;
    ASSERT_TRUE(run(nullptr, {planarSheetWithHole(20, 10, 2)}, up, ends, results).isOk());
    ASSERT_EQ(results.count(), 1);
    // The area is the 20 x 10 outline less a hole of radius 2, 200 - 4 pi, swept by 3: about
    // 562.3.
    EXPECT_NEAR(volumeOf(bodyAt(results, 0)), (200.0 - M_PI * 4.0) * 3.0, 1e-5);
    EXPECT_EQ(bodyAt(results, 0)->getNumberFaces(), 7) << "two caps, four walls, the bore";
}

TEST_F(ExtrudeTest, OpenWiresGiveSheets) {
    gcEndSpec_c ends;
    fill(ends, 1, gcEndBlind, 4.0);
    gcEntityList_c results;
    ASSERT_TRUE(run(nullptr, {lineWire(10.0)}, up, ends, results, gcSheetBody).isOk());
    ASSERT_EQ(results.count(), 1);
    EXPECT_EQ(bodyType(results.getAt(0)->tag()), 5602);
    EXPECT_NEAR(amountOf(bodyAt(results, 0)), 40.0, 1e-6);
    expectSpan(bodyAt(results, 0), 0.0, 4.0, "a sheet 4 high");
}

// The wire lies at z = 0 and is swept 4 up and 3 down, so the united sheet has an area of 10 x 7 =
// 70.
TEST_F(ExtrudeTest, TwoEndedSheetHalvesAreUnitedThroughAReversedCopy) {
    gcEndSpec_c ends;
    fill(ends, 0, gcEndBlind, 4.0, gcEndBlind, 3.0);
    gcEntityList_c results;
    int wire = lineWire(10.0);
    // Taken once the wire exists, so the count at the end covers bodies made by the run. The one
    // still alive is the result itself.
    int from = minimumBody();
    utStatus_c st = run(nullptr, {wire}, up, ends, results, gcSheetBody);
    ASSERT_TRUE(st.isOk()) << st.getMessageId();
    ASSERT_EQ(results.count(), 1);
    EXPECT_EQ(bodyType(results.getAt(0)->tag()), 5602);
    EXPECT_NEAR(amountOf(bodyAt(results, 0)), 70.0, 1e-6);
    expectSpan(bodyAt(results, 0), -3.0, 4.0, "4 up and 3 down");
    EXPECT_EQ(liveBodiesSince(from).size(), 1u) << "the second half and its reversed copy are gone";
}

// Both cases fail late, when there is already something to delete. In the first, the second end's
// distance of 0 is refused after the first half was asked for; in the second, both distances are
// valid and the boolean that joins the halves is made to fail.
TEST_F(ExtrudeTest, AFailedExtrusionLeavesNoBody) {
    struct Case {
        const char* what;
        double d1;
        const char* seam;
        int message;
    } cases[] = {
        {"second pass fails", 0.0, nullptr, 10243},
        {"the union of the halves fails", 5.0, "PK_BODY_boolean", 10472},
    };
    for (const Case& c : cases) {
        int solid = block(10, 20, 30);
        int profile = sheetOfFaceAt(solid, 2, 15.0);
        gcEndSpec_c ends;
        fill(ends, 0, gcEndBlind, 10.0, gcEndBlind, c.d1);
        gcEntityList_c results;
        // Taken after the block and the profile are made, so that these inputs do not count as
        // leftovers.
        int from = minimumBody();
        if (c.seam != nullptr) edsps_seam_arm(c.seam, 1);
        utStatus_c st = run(body(solid), {profile}, up, ends, results);
        // Nothing pending means the armed fault was used up, so the run did reach the boolean.
        // Without this check a failure from some earlier step could be mistaken for the intended
        // one.
        EXPECT_EQ(edsps_seam_pending(), 0) << c.what;
        // Disarms the seam before the measuring calls and the next case, so a fault that was not
        // used cannot strike there.
        edsps_seam_clear();
        EXPECT_EQ(st.getMessageId(), c.message) << c.what;
        EXPECT_EQ(st.getSeverity(), utSeverityWarning) << c.what;
        EXPECT_EQ(results.count(), 0) << c.what;
        EXPECT_EQ(liveBodiesSince(from).size(), 0u) << c.what << ": every body made was deleted";
        EXPECT_NEAR(volumeOf(body(solid)), 6000.0, 1e-6) << c.what;
        profiles.removeAll();
    }
}

// The profile is a 10 x 10 square at z = 0 under a roof whose underside is z = 25, so each volume
// is 100 times the height. A positive offset stops before the face, 25 - 3 = 22, and a negative
// one goes past it, 25 + 3 = 28.
TEST_F(ExtrudeTest, EndsAtAFaceAnOffsetOrTheNextFaceOfTheTarget) {
    struct Case {
        const char* what;
        gcEndSpecType_e type;
        double distance;
        int message;
        double height;
    } cases[] = {
        {"up to the roof's underside", gcEndUpToEntity, 0.0, 0, 25.0},
        {"offset 3 short of it", gcEndOffsetFromEntity, 3.0, 0, 22.0},
        {"offset 3 beyond it", gcEndOffsetFromEntity, -3.0, 0, 28.0},
        {"up to the next face of the target", gcEndUpToNext, 0.0, 0, 25.0},
        {"a face parallel to the direction", gcEndUpToEntity, 0.0, 10305, 0.0},
    };
    for (const Case& c : cases) {
        int roof = boxFromTo(-20, -20, 25, 20, 20, 35);
        int base = boxFromTo(-5, -5, -1, 5, 5, 0);
        int profile = sheetOfFaceAt(base, 2, 0.0);
        // The failing row takes the roof's side at x = 20, whose plane runs along z and so is
        // never met by a sweep in that direction.
        int face = c.message == 10305 ? flatFaceAt(roof, 0, 20.0) : flatFaceAt(roof, 2, 25.0);
        gcEndSpec_c ends;
        // The ends are set single-ended, so the second entry is a filler. A blind end of distance
        // 0 would fail with 10243 if it were run, so a stray second pass would show.
        gcEndSpecType_e types[2] = {c.type, gcEndBlind};
        double distances[2] = {c.distance, 0.0}, angles[2] = {0.0, 0.0};
        int checks[2] = {0, 0}, dirs[2] = {1, 1}, adjacent[2] = {0, 0};
        gcEntityList_c lists[2];
        // Up to next has no end entity; it finds the face on the target, which is why the roof is
        // the target for that row alone. In the other rows the roof is known only through the face
        // in the list.
        if (c.type != gcEndUpToNext) lists[0].add(as<gcTopEnt_w>(face));
        ASSERT_TRUE(ends.set(1, types, distances, lists, checks, dirs, angles, adjacent).isOk()) << c.what;
        gcEntityList_c results;
        double depth = -1.0;
        gcBody_w* target = c.type == gcEndUpToNext ? body(roof) : nullptr;
        utStatus_c st = run(target, {profile}, up, ends, results, gcSolidBody, 0, &depth);
        EXPECT_EQ(st.getMessageId(), c.message) << c.what;
        EXPECT_NEAR(volumeOf(body(roof)), 40.0 * 40.0 * 10.0, 1e-6) << c.what << ": the roof is only read";
        // Cleared before the branch below, because the failing row leaves the loop body early and
        // must not hand its profile on.
        profiles.removeAll();
        if (c.message != 0) {
            EXPECT_EQ(results.count(), 0) << c.what;
            continue;
        }
        ASSERT_EQ(results.count(), 1) << c.what;
        gcBody_w* made = bodyAt(results, 0);
        EXPECT_NEAR(volumeOf(made), 100.0 * c.height, 1e-6) << c.what;
        expectSpan(made, 0.0, c.height, c.what);
        // Looks the end face up by its plane, z = height. Finding none would mean the body does
        // not end in a flat face there, and the identity check needs a real face.
        int top = flatFaceAt(made->tag(), 2, c.height);
        ASSERT_NE(top, 0) << c.what;
        EXPECT_EQ(tempIdOf(as<gcFace_w>(top)), &reps[1]) << c.what << ": the end face has the far identity";
        if (c.type == gcEndUpToNext) {
            EXPECT_EQ(depth, -1.0) << c.what << ": no depth for up to next";
        } else {
            EXPECT_NEAR(depth, c.height, 1e-6) << c.what << ": the depth reached";
        }
    }
}

// The end faces of an extrusion that ends at another body's face take the extrusion's own
// temporary identity, never that body's "FACE_ID"; the end body keeps its identities.
TEST_F(ExtrudeTest, EndFacesTakeTheFarIdentityAndNoFaceIdOfTheEndBody) {
    // Runs the same geometry without and with adjacent faces, since both ways of ending must keep
    // the roof's identities out of the result.
    for (int adjacent : {0, 1}) {
        int roof = boxFromTo(-20, -20, 25, 20, 20, 35);
        FakeSurfaceId roofRep;
        // Marks each face of the roof, not just the end face, so that an identity carried over
        // from any of them would show on the new body.
        for (int f : facesOf(roof)) ASSERT_NE(gc_AssignSurfId(as<gcFace_w>(f), &roofRep, 0, 1), nullptr);
        int base = boxFromTo(-5, -5, -1, 5, 5, 0);
        int profile = sheetOfFaceAt(base, 2, 0.0);
        gcEndSpec_c ends;
        ASSERT_TRUE(fillEnd(ends, gcEndUpToEntity, as<gcTopEnt_w>(flatFaceAt(roof, 2, 25.0))).isOk());
        ends.setUseAdjacentFaces(adjacent, 0);
        gcEntityList_c results;
        utStatus_c st = run(nullptr, {profile}, up, ends, results);
        profiles.removeAll();
        ASSERT_TRUE(st.isOk()) << adjacent << ": " << st.getMessageId();
        ASSERT_EQ(results.count(), 1);
        gcBody_w* made = bodyAt(results, 0);
        EXPECT_NEAR(volumeOf(made), 100.0 * 25.0, 1e-6) << adjacent;
        for (gcFace_w* f = made->getFirstFace(); f != nullptr; f = f->getNextInBody()) {
            EXPECT_EQ(gcFaceIdAttrib_w::getOldestFromEntity(f), nullptr) << adjacent << ": no identity of the roof";
            Box b = boxOf(f->tag());
            // Picks the faces lying wholly at the end plane, z = 25. The sides start at z = 0 and
            // the start cap lies there, so neither passes 24.9.
            if (b.lo[2] > 24.9) {
                EXPECT_EQ(tempIdOf(f), &reps[1]) << adjacent << ": the end face";
            }
        }
        for (int f : facesOf(roof)) {
            gcFaceIdAttrib_w* id = gcFaceIdAttrib_w::getOldestFromEntity(as<gcFace_w>(f));
            ASSERT_NE(id, nullptr) << adjacent << ": the roof keeps its identities";
            // Compares the address of the very object attached above, so an identity that was
            // replaced on the roof fails as well as one that was removed.
            EXPECT_EQ(id->getGcSurfaceIdRep(), &roofRep) << adjacent;
        }
    }
}
