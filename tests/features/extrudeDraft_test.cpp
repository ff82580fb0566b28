// Drafted extrusion ends: tapered prisms measured against the frustum formula, the sign rules
// (draft direction flag, nested profiles, both halves of a mid-plane end), the fallback that
// cuts at the end entity first, and sheets, which are not drafted.
#include "tests/features/extrudeSupport.h"
#include "brep/gcEdge.h"
#include "kernel/gcAttrib.h"
#include "edsps/testSeam.h"
#include <cmath>

using namespace zep::extrude;

namespace {
// Sweeps flat profiles along +z with drafted ends and decides from the resulting volume which way
// the walls lean. Each solid test fills an end record, runs the extrusion without a target body
// and compares the result with taperedPrism through taperSign, with its bounding box, or with
// both. The last test looks at the attributes left on the side faces instead. Expected signs are
// mostly relative, one result against another, so the tests do not fix which flag value means
// inwards.
const mgUnitVector_c up(0, 0, 1);
const double kAngle = 0.1;

// Volume of an a x b rectangle swept h with every side tapered by the angle: each side moves
// by t tan(angle) at height t (outwards for a negative angle).
double taperedPrism(double a, double b, double h, double angle) {
    // The volume is the integral of (a - 2kt)(b - 2kt) for t from 0 to h. For 10 x 20 x 5 at 0.1,
    // k is about 0.1003 and the terms are 1000 - 75.25 + 1.68, about 926.4; the negative angle
    // gives about 1076.9. It holds only while 2kh stays below the shorter side, since beyond that
    // the walls would cross.
    double k = std::tan(angle);
    return a * b * h - (a + b) * h * h * k + 4.0 / 3.0 * h * h * h * k * k;
}

// +1 when the volume is the inward taper's, -1 when it is the outward one's, 0 for neither.
int taperSign(double volume, double a, double b, double h, double angle) {
    // The tolerance is absolute, in volume units. The two candidates differ by 2(a + b)h²k, about
    // 150 for the 10 x 20 x 5 prism, so they cannot be confused; at angle 0 they would coincide
    // and the answer would be 1.
    if (std::fabs(volume - taperedPrism(a, b, h, angle)) < 1e-4) return 1;
    if (std::fabs(volume - taperedPrism(a, b, h, -angle)) < 1e-4) return -1;
    return 0;
}

class ExtrudeDraftTest : public ExtrudeTest {};
}  // namespace

TEST_F(ExtrudeDraftTest, DraftedBlindEndIsAFrustumAndTheDirectionFlagTurnsIt) {
    int signs[2] = {0, 0};
    for (int flag : {1, 0}) {
        int solid = block(10, 20, 30);
        gcEndSpec_c ends;
        ASSERT_TRUE(fill(ends, 1, gcEndBlind, 5.0, gcEndBlind, 0.0, 1, kAngle, flag).isOk());
        gcEntityList_c results;
        utStatus_c st = run(nullptr, {sheetOfFaceAt(solid, 2, 15.0)}, up, ends, results);
        ASSERT_TRUE(st.isOk()) << st.getMessageId();
        ASSERT_EQ(results.count(), 1);
        gcBody_w* made = bodyAt(results, 0);
        EXPECT_EQ(made->getNumberFaces(), 6);
        EXPECT_NE(flatFaceAt(made->tag(), 2, 20.0), 0) << "the far cap stays planar at the distance";
        signs[flag] = taperSign(volumeOf(made), 10, 20, 5, kAngle);
        // Needed for the comparison after the loop, where two zeros would also pass as opposite
        // signs.
        EXPECT_NE(signs[flag], 0) << "flag " << flag << ": volume " << volumeOf(made);
        mgBBox_c box = boxOfBody(made);
        EXPECT_NEAR(box.low().z, 15.0, 1e-6);
        EXPECT_NEAR(box.high().z, 20.0, 1e-6);
        profiles.removeAll();
    }
    EXPECT_EQ(signs[0], -signs[1]) << "draft direction 0 negates the angle";
}

TEST_F(ExtrudeDraftTest, AnInnerProfileIsDraftedWithTheOppositeSign) {
    // Both blocks are 2 high and centred at z = -1, so their top faces lie in the plane z = 0 and
    // the 6 x 6 square sits inside the 20 x 20 one.
    int outerBlock = block(20, 20, 2, 0, 0, -1), innerBlock = block(6, 6, 2, 0, 0, -1);
    gcEndSpec_c ends;
    fill(ends, 1, gcEndBlind, 4.0, gcEndBlind, 0.0, 1, kAngle);
    gcEntityList_c results;
    utStatus_c st = run(nullptr, {sheetOfFaceAt(outerBlock, 2, 0.0), sheetOfFaceAt(innerBlock, 2, 0.0)}, up, ends, results);
    ASSERT_TRUE(st.isOk()) << st.getMessageId();
    ASSERT_EQ(results.count(), 2);
    // The matrix is flattened by rows of two: row 1, column 0 relates the second profile to the
    // first.
    EXPECT_EQ(nesting[1 * 2 + 0], -1) << "the second profile lies in the first";
    int outer = taperSign(volumeOf(bodyAt(results, 0)), 20, 20, 4, kAngle);
    int inner = taperSign(volumeOf(bodyAt(results, 1)), 6, 6, 4, kAngle);
    EXPECT_NE(outer, 0);
    // With outer known to be non-zero, this also rules out an inner volume that fits neither
    // taper.
    EXPECT_EQ(inner, -outer) << "the hole's walls lean with the outer walls";
}

TEST_F(ExtrudeDraftTest, DraftedMidPlaneRunsTwoHalvesWithEndZerosAngle) {
    int solid = block(10, 20, 30);
    gcEndSpec_c ends;
    // Single-ended record: both halves use angle[0] and draftDir[0]; end 1's values differ.
    gcEndSpecType_e types[2] = {gcEndMidPlane, gcEndBlind};
    double distances[2] = {8.0, 0.0}, angles[2] = {kAngle, -0.3};
    int checks[2] = {1, 0}, dirs[2] = {1, 0}, adjacent[2] = {0, 0};
    gcEntityList_c lists[2];
    ASSERT_TRUE(ends.set(1, types, distances, lists, checks, dirs, angles, adjacent).isOk());
    gcEntityList_c results;
    int profile = sheetOfFaceAt(solid, 2, 15.0);
    utStatus_c st = run(nullptr, {profile}, up, ends, results);
    ASSERT_TRUE(st.isOk()) << st.getMessageId();
    ASSERT_EQ(results.count(), 1);
    gcBody_w* made = bodyAt(results, 0);
    mgBBox_c box = boxOfBody(made);
    // The distance 8 is the total length, so each half runs 4 from the profile at z = 15.
    EXPECT_NEAR(box.low().z, 11.0, 1e-6);
    EXPECT_NEAR(box.high().z, 19.0, 1e-6);
    // Halving the total is enough to catch halves that lean differently. Two equal tapers give
    // about 752.7 each, while one inward and one outward half would average about 800.9, which
    // matches neither candidate.
    double half = volumeOf(made) / 2.0;
    EXPECT_NE(taperSign(half, 10, 20, 4, kAngle), 0) << "two frusta of height 4 sharing the profile: " << half * 2;
    mgBBox_c profileBox = boxOfBody(body(profile));
    EXPECT_NEAR(profileBox.low().z, 15.0, 1e-9) << "with draft the profile is not moved";
}

TEST_F(ExtrudeDraftTest, ADraftTheKernelRefusesUsesTheFallbackOnlyForEndsAtAnEntity) {
    // Blind: no fallback; blind to an entity: cut just beyond the imprint of the entity, then
    // drafted.
    double at[3] = {0, 0, 18}, normal[3] = {0, 0, 1};
    for (gcEndSpecType_e type : {gcEndBlind, gcEndBlindToEntity}) {
        int solid = block(10, 20, 30);
        int plane = 0, ifail = 0;
        gc_kernelCall([&] { CRPLSU(at, normal, &plane, &ifail); });
        gcEndSpec_c ends;
        gcEndSpecType_e types[2] = {type, gcEndBlind};
        double distances[2] = {5.0, 0.0}, angles[2] = {kAngle, 0.0};
        int checks[2] = {1, 0}, dirs[2] = {1, 1}, adjacent[2] = {0, 0};
        gcEntityList_c lists[2];
        // The entity goes into the list for both types, so the end type is the only difference
        // between the two rounds.
        lists[0].add(as<gcTopEnt_w>(plane));
        ASSERT_TRUE(ends.set(1, types, distances, lists, checks, dirs, angles, adjacent).isOk());
        gcEntityList_c results;
        int profile = sheetOfFaceAt(solid, 2, 15.0);
        // Made after the block, plane and profile, so that liveBodiesSince counts only bodies that
        // the run creates.
        int from = minimumBody();
        edsps_seam_arm("PK_FACE_install_surfs_isocline", 1);
        utStatus_c st = run(nullptr, {profile}, up, ends, results);
        // Cleared before the assertions, because a failing ASSERT returns from the test and would
        // skip this call.
        edsps_seam_clear();
        if (type == gcEndBlind) {
            EXPECT_EQ(st.getMessageId(), 10317);
            EXPECT_EQ(st.getSeverity(), utSeverityWarning);
            EXPECT_EQ(results.count(), 0);
            EXPECT_EQ(liveBodiesSince(from).size(), 0u) << "the sweep and its backup are gone";
        } else {
            ASSERT_TRUE(st.isOk()) << st.getMessageId();
            ASSERT_EQ(results.count(), 1);
            gcBody_w* made = bodyAt(results, 0);
            mgBBox_c box = boxOfBody(made);
            // The plane at z = 18 is 3 above the profile, so the cut lies at 15 + 3.3 = 18.3, not
            // at the blind distance's 20; the frustum below is therefore measured with height 3.3.
            EXPECT_NEAR(box.high().z, 15.0 + 1.1 * 3.0, 1e-6) << "cut 1.1 x the imprint's reach";
            EXPECT_NE(taperSign(volumeOf(made), 10, 20, 3.3, kAngle), 0) << volumeOf(made);
        }
        profiles.removeAll();
    }
}

TEST_F(ExtrudeDraftTest, DraftedSheetsAreRefused) {
    gcEndSpec_c ends;
    fill(ends, 1, gcEndBlind, 4.0, gcEndBlind, 0.0, 1, kAngle);
    gcEntityList_c results;
    // The profile is an open wire and the requested result a sheet; the refusal comes from the
    // run, as the end record itself has an ordinary drafted blind end.
    utStatus_c st = run(nullptr, {lineWire(10.0)}, up, ends, results, gcSheetBody);
    EXPECT_EQ(st.getMessageId(), 11115);
    EXPECT_EQ(st.getSeverity(), utSeverityWarning);
    EXPECT_EQ(results.count(), 0);
}

TEST_F(ExtrudeDraftTest, SecondHalfSidesTakeReversedEdgeIdsUnlessTheHalvesMirror) {
    // End 0 keeps direction 1 and kAngle throughout; dir1 and angle1 describe end 1. The halves
    // mirror only when the directions differ and the angles agree, and the other two rows break
    // one condition each.
    struct Case {
        const char* what;
        int dir1;
        double angle1;
        bool reversed;
    } cases[] = {
        {"opposite directions, equal angles: the halves mirror", 0, kAngle, false},
        {"the same direction", 1, kAngle, true},
        {"different angles", 0, 2 * kAngle, true},
    };
    for (const Case& c : cases) {
        int solid = block(10, 20, 30);
        int profile = sheetOfFaceAt(solid, 2, 15.0);
        unsigned long id = 0;
        // The edges need ids before the run, since the side faces take theirs from them. Counting
        // starts at 1, so no edge gets id 0.
        for (gcEdge_w* e = body(profile)->getFirstEdge(); e != nullptr; e = e->getNextInBody()) e->assignId(++id);
        gcEndSpec_c ends;
        gcEndSpecType_e types[2] = {gcEndBlind, gcEndBlind};
        // The lengths differ, 4 and 3, even in the mirrored case, so unequal distances alone must
        // not cause reversed ids.
        double distances[2] = {4.0, 3.0}, angles[2] = {kAngle, c.angle1};
        int checks[2] = {1, 1}, dirs[2] = {1, c.dir1}, adjacent[2] = {0, 0};
        gcEntityList_c lists[2];
        ASSERT_TRUE(ends.set(0, types, distances, lists, checks, dirs, angles, adjacent).isOk());
        gcEntityList_c results;
        utStatus_c st = run(nullptr, {profile}, up, ends, results);
        ASSERT_TRUE(st.isOk()) << c.what << ": " << st.getMessageId();
        ASSERT_EQ(results.count(), 1) << c.what;
        gcAttrib_w** marks = nullptr;
        int n = gcAttrib_w::getAllFromBody(bodyAt(results, 0), gcFaceIdAttrib_w::reversedFromEdgeId_ad, &marks);
        // The list is released at once because only the count n is used afterwards.
        gcAttrib_w::freeAttribList(marks);
        EXPECT_EQ(n > 0, c.reversed) << c.what << ": " << n;
        profiles.removeAll();
    }
}
