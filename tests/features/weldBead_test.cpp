// Fillet weld beads along the joint of two plates in a T: the bead's volume and place worked out
// from the fillet's cross-section, its faces sorted by the plate they lie on, the parts left as
// they were, and the joints that give no bead.
#include "tests/support/weldFixtures.h"
#include "features/gcWeldBead.h"
#include "brep/gcBody.h"
#include "brep/gcFace.h"
#include "kernel/gcMessageIds.h"
#include "zepmfcu/suContainers.h"
#include <gtest/gtest.h>

namespace {

using namespace zep::fixtures;

class WeldBeadTest : public KernelSessionTest {};

struct BeadRun {
    suPtrArray weld1, weld2, marks3, marks4;
    suPtrArray faces1, faces2, others;
    gcBody_w* bead = reinterpret_cast<gcBody_w*>(1);  // shows whether the call wrote it

    utStatus_c run(TJoint& t, double size) {
        return gc_WeldCreateFilletBead(*body(t.base), *body(t.upright), weld1, weld2, marks3, marks4, t.placeBase,
                                       t.placeUpright, 0, gcWeldStraight, size, &bead, faces1, faces2, others);
    }
};

int trackMarksOn(int b) {
    gcAttrib_w** all = nullptr;
    const int n = gcAttrib_w::getAllFromBody(body(b), gcPointerAttrib_w::trackFace_ad, &all);
    gcAttrib_w::freeAttribList(all);
    return n;
}

// Size l along the straight 90° joint x = 5, z = 0 of length L: the fillet of radius l leaves
// the cross-section l² − πl²/4 between the plates, so the bead holds l²(1 − π/4)·L and fills
// x in [5, 5 + l], z in [0, l] over the joint's whole length. It lies on the base's top (one
// face), on the upright's side (one face); its two end faces (y = 0 and y = L, from the plates'
// ends) border those and are the other marked faces; the fillet face carries no mark.
TEST_F(WeldBeadTest, BeadFillsTheFilletsCrossSectionAlongTheJoint) {
    TJoint t;
    const double l = 4.0, L = t.length;
    BeadRun r;
    r.weld1.Add(t.baseTop());
    r.weld2.Add(t.uprightSide());
    {
        // A first bead gives the parts' faces and edges the tags they keep.
        BeadRun warmUp;
        warmUp.weld1.Add(t.baseTop());
        warmUp.weld2.Add(t.uprightSide());
        ASSERT_TRUE(warmUp.run(t, l).isOk());
        warmUp.bead->destroy();
    }
    const int mark = tagMark(), entities = edsps_live_entity_count();
    ASSERT_TRUE(r.run(t, l).isOk());
    ASSERT_NE(r.bead, nullptr);
    EXPECT_NEAR(volumeOf(r.bead), l * l * (1.0 - M_PI / 4.0) * L, 1e-4);
    const Box box = boxOf(r.bead->tag());
    EXPECT_NEAR(box.lo[0], 5.0, 1e-6);
    EXPECT_NEAR(box.hi[0], 5.0 + l, 1e-6);
    EXPECT_NEAR(box.lo[1], 0.0, 1e-6);
    EXPECT_NEAR(box.hi[1], L, 1e-6);
    EXPECT_NEAR(box.lo[2], 0.0, 1e-6);
    EXPECT_NEAR(box.hi[2], l, 1e-6);
    EXPECT_EQ(r.bead->getNumberFaces(), 5);

    ASSERT_EQ(r.faces1.GetSize(), 1);
    ASSERT_EQ(r.faces2.GetSize(), 1);
    const Box onBase = boxOf(static_cast<gcFace_w*>(r.faces1[0])->tag());
    EXPECT_NEAR(onBase.hi[2] - onBase.lo[2], 0.0, 1e-6);  // the plane z = 0 ...
    EXPECT_NEAR(onBase.hi[0] - onBase.lo[0], l, 1e-6);    // ... a strip l wide
    const Box onUpright = boxOf(static_cast<gcFace_w*>(r.faces2[0])->tag());
    EXPECT_NEAR(onUpright.lo[0], 5.0, 1e-6);  // the plane x = 5 ...
    EXPECT_NEAR(onUpright.hi[0], 5.0, 1e-6);
    EXPECT_NEAR(onUpright.hi[2], l, 1e-6);  // ... a strip l high
    ASSERT_EQ(r.others.GetSize(), 2);
    for (INT_PTR i = 0; i < 2; ++i) {
        const Box end = boxOf(static_cast<gcFace_w*>(r.others[i])->tag());
        EXPECT_NEAR(end.hi[1] - end.lo[1], 0.0, 1e-6);
    }
    EXPECT_EQ(trackMarksOn(r.bead->tag()), 0);

    // The parts are as they were, without marks; the bead is all that is new.
    EXPECT_NEAR(volumeOf(t.base), 100.0 * L * 10.0, 1e-6);
    EXPECT_NEAR(volumeOf(t.upright), 10.0 * L * 40.0, 1e-6);
    EXPECT_NEAR(boxOf(t.upright).lo[2], -20.0, 1e-9);
    EXPECT_EQ(trackMarksOn(t.base), 0);
    EXPECT_EQ(trackMarksOn(t.upright), 0);
    EXPECT_EQ(liveBodiesSince(mark), std::vector<int>{r.bead->tag()});
    r.bead->destroy();
    EXPECT_EQ(edsps_live_entity_count(), entities);
}

// Faces of the third and fourth sets keep their mark on the bead: the base's end y = 0 is one,
// so the bead's end face cut from it is an "other" face even without a neighbour test.
TEST_F(WeldBeadTest, ThirdSetFacesReachTheOtherFaces) {
    TJoint t;
    BeadRun r;
    r.weld1.Add(t.baseTop());
    r.weld2.Add(t.uprightSide());
    r.marks3.Add(as<gcFace_w>(flatFaceAt(t.base, 1, 0.0)));
    ASSERT_TRUE(r.run(t, 2.0).isOk());
    ASSERT_NE(r.bead, nullptr);
    EXPECT_EQ(r.faces1.GetSize(), 1);
    EXPECT_EQ(r.faces2.GetSize(), 1);
    EXPECT_EQ(r.others.GetSize(), 2);
}

// Joints that give no bead: the status, *bead not written, nothing left behind, the parts
// unchanged. Weld faces that never meet (the upright's top, or no faces at all) give 11576;
// parts placed apart cannot be united (11569); a leg of zero or below is refused by the fillet,
// whose own status (10192, severity 3) comes back; welding both sides of the upright at once
// leaves two beads (12237).
TEST_F(WeldBeadTest, JointsWithoutABeadLeaveNothing) {
    enum Case { TopFace, NoFaces, Apart, ZeroLeg, NegativeLeg, BothSides, SubtractionFault };
    struct Row {
        Case c;
        int msg;
        utSeverity_e severity;
    };
    const Row rows[] = {{TopFace, gcMsgWeldNoContact, utSeverityWarning},
                        {NoFaces, gcMsgWeldNoContact, utSeverityWarning},
                        {Apart, gcMsgWeldUniteFailed, utSeverityWarning},
                        {ZeroLeg, gcMsgBlendFailed, utSeverityError},
                        {NegativeLeg, gcMsgBlendFailed, utSeverityError},
                        {BothSides, gcMsgWeldSeveralBeads, utSeverityWarning},
                        {SubtractionFault, gcMsgWeldUniteFailed, utSeverityWarning}};
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.c));
        TJoint t;
        BeadRun r;
        if (row.c != NoFaces) r.weld1.Add(t.baseTop());
        if (row.c == TopFace) r.weld2.Add(t.uprightTop());
        else if (row.c != NoFaces) r.weld2.Add(t.uprightSide());
        if (row.c == BothSides) r.weld2.Add(as<gcFace_w>(flatFaceAt(t.upright, 0, -5.0)));
        if (row.c == Apart) t.placeUpright = translation(0.0, 0.0, 50.0);
        const double size = row.c == ZeroLeg ? 0.0 : row.c == NegativeLeg ? -2.0 : 2.0;
        const int entities = edsps_live_entity_count();
        // The kernel's boolean by options is called by the bead's subtraction alone.
        if (row.c == SubtractionFault) edsps_seam_arm("BOPBYS", edsps::FAULT_BOOLEAN_FAILED);
        const utStatus_c status = r.run(t, size);
        EXPECT_EQ(edsps_seam_pending(), 0);
        edsps_seam_clear();
        EXPECT_EQ(status.getMessageId(), row.msg);
        EXPECT_EQ(status.getSeverity(), row.severity);
        EXPECT_EQ(r.bead, reinterpret_cast<gcBody_w*>(1));
        EXPECT_EQ(edsps_live_entity_count(), entities);
        EXPECT_EQ(r.faces1.GetSize() + r.faces2.GetSize() + r.others.GetSize(), 0);
        EXPECT_NEAR(volumeOf(t.base), 100.0 * t.length * 10.0, 1e-6);
        EXPECT_EQ(trackMarksOn(t.base) + trackMarksOn(t.upright), 0);
        body(t.base)->destroy();
        body(t.upright)->destroy();
    }
}

// A first union that fails (the kernel's boolean refuses once) is tried again with the weld
// faces moved 1e-4 along their outward normals: the base's top to z = 1e-4, the upright's side
// to x = 5 + 1e-4, so the bead is made against those. Moving its faces back by -1e-4 is tried on
// a copy first: the kernel cannot offset the zero-angle wedges where the fillet runs tangent into
// the plates, so the bead stays as made, its face on the upright at x = 5 + 1e-4, and its volume
// within a strip of 1e-4 of the unshifted l²(1 − π/4)·L.
TEST_F(WeldBeadTest, SecondUniteAttemptMovesTheWeldFacesIntoEachOther) {
    TJoint t;
    const double l = 4.0, L = t.length, shift = 1e-4;
    BeadRun r;
    r.weld1.Add(t.baseTop());
    r.weld2.Add(t.uprightSide());
    edsps_seam_arm("PK_BODY_boolean", edsps::FAULT_BOOLEAN_EMPTY);
    const int mark = tagMark();
    ASSERT_TRUE(r.run(t, l).isOk());
    edsps_seam_clear();
    ASSERT_NE(r.bead, nullptr);
    EXPECT_NEAR(volumeOf(r.bead), l * l * (1.0 - M_PI / 4.0) * L, 2.0 * l * L * shift);
    ASSERT_EQ(r.faces1.GetSize(), 1);
    ASSERT_EQ(r.faces2.GetSize(), 1);
    EXPECT_EQ(r.others.GetSize(), 2);
    const Box onUpright = boxOf(static_cast<gcFace_w*>(r.faces2[0])->tag());
    EXPECT_NEAR(onUpright.lo[0], 5.0 + shift, 1e-9);
    EXPECT_NEAR(onUpright.hi[0], 5.0 + shift, 1e-9);
    EXPECT_NEAR(boxOf(t.base).hi[2], 0.0, 1e-12);  // the parts themselves never moved
    EXPECT_NEAR(boxOf(t.upright).hi[0], 5.0, 1e-12);
    EXPECT_EQ(liveBodiesSince(mark), std::vector<int>{r.bead->tag()});
}

} // namespace
