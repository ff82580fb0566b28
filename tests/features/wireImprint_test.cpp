// Wire imprinting onto a block: the faces a closed wire splits and the sides reported for them,
// the split counts, and the wires and faults that must leave the block as it was.
#include "tests/support/bodyFixtures.h"
#include "features/gcWireImprint.h"
#include "brep/gcBody.h"
#include "brep/gcFace.h"
#include "brep/gcWire.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcMessageIds.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/mgXformBuild.h"
#include "zepmfcu/suContainers.h"
#include "edsps/testSeam.h"
#include "edsps/tokens.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>

namespace {

using namespace zep::fixtures;

constexpr double kPi = 3.14159265358979323846;

long sideAt(const suPtrArray& sides, int i) { return static_cast<long>(reinterpret_cast<std::intptr_t>(sides.GetAt(i))); }

double areaOf(void* face) {
    double a = 0.0;
    static_cast<gcFace_w*>(face)->getArea(&a, 0.001);
    return a;
}

class WireImprintTest : public KernelSessionTest {
protected:
    void SetUp() override {
        KernelSessionTest::SetUp();
        b = block(10, 20, 30);  // top z = 15, bottom z = -15
        top = as<gcFace_w>(flatFaceAt(b, 2, 15.0));
        ASSERT_NE(top, nullptr);
        selected.add(top);
    }
    void TearDown() override {
        edsps_seam_clear();
        KernelSessionTest::TearDown();
    }
    int b = 0;
    gcFace_w* top = nullptr;
    gcEntityList_c selected;
    const mgUnitVector_c down{0, 0, -1};
};

// A circle of radius 2 about the z axis cuts the top face into a disc (side 0, counted -1) and
// the face around it (side 1, counted +1); with the whole-body imprint the bottom, which is not
// selected, keeps no split.
TEST_F(WireImprintTest, ClosedWireSplitsTheFaceIntoInsideAndOutside) {
    for (int wholeBody : {1, 0}) {
        SCOPED_TRACE(wholeBody ? "whole body" : "selected faces");
        int blk = block(10, 20, 30);
        gcFace_w* face = as<gcFace_w>(flatFaceAt(blk, 2, 15.0));
        gcEntityList_c faces;
        faces.add(face);
        const int facesBefore = body(blk)->getNumberFaces();
        gcWire_w* wire = as<gcWire_w>(circleWire(2.0));
        suPtrArray outFaces, sides;
        utStatus_c st;
        if (wholeBody)
            vel_ImprintFaces(wire, faces, down, 1, &outFaces, &sides, 0, &st);
        else
            vel_ImprintSelectedFaces(wire, faces, down, 1, &outFaces, &sides, &st);
        ASSERT_TRUE(st.isOk()) << st.getMessageId();
        ASSERT_EQ(outFaces.GetSize(), 2);
        ASSERT_EQ(sides.GetSize(), 2);
        EXPECT_EQ(body(blk)->getNumberFaces(), facesBefore + 1);
        for (int i = 0; i < 2; ++i) {
            const double area = areaOf(outFaces.GetAt(i));
            const bool disc = std::fabs(area - kPi * 4) < 1e-3;
            EXPECT_TRUE(disc || std::fabs(area - (200 - kPi * 4)) < 1e-3) << area;
            EXPECT_EQ(sideAt(sides, i), disc ? -1 : 1);
            // Both pieces still know the selected face they came from.
            EXPECT_EQ(static_cast<gcFace_w*>(outFaces.GetAt(i))->getTrackingId(),
                      static_cast<unsigned int>(face->tag()));
        }
        EXPECT_NEAR(volumeOf(blk), 10 * 20 * 30, 1e-6);
        EXPECT_EQ(body(blk)->check(), 0);
    }
}

// A straight wire across the top face splits it into two halves on opposite sides, each the
// only piece on its side; the same with the sides decided edge by edge.
TEST_F(WireImprintTest, StraightWireSplitsTheFaceIntoTwoSides) {
    struct Case {
        const char* what;
        int wholeBody, localSides;
    };
    const Case cases[] = {{"whole body", 1, 0}, {"whole body, local sides", 1, 1}, {"selected faces", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int blk = block(10, 20, 30);
        gcFace_w* face = as<gcFace_w>(flatFaceAt(blk, 2, 15.0));
        gcEntityList_c faces;
        faces.add(face);
        gcWire_w* wire = as<gcWire_w>(lineWire(20.0));
        ASSERT_TRUE(wire->applyXform(mg_TranslateXform(mgVector_c(-10, 0, 0))));
        suPtrArray outFaces, sides;
        utStatus_c st;
        if (c.wholeBody)
            vel_ImprintFaces(wire, faces, down, 1, &outFaces, &sides, c.localSides, &st);
        else
            vel_ImprintSelectedFaces(wire, faces, down, 1, &outFaces, &sides, &st);
        ASSERT_TRUE(st.isOk()) << st.getMessageId();
        ASSERT_EQ(outFaces.GetSize(), 2);
        EXPECT_EQ(sideAt(sides, 0) * sideAt(sides, 1), -1);
        for (int i = 0; i < 2; ++i) EXPECT_NEAR(areaOf(outFaces.GetAt(i)), 100.0, 1e-6);
        // Only the selected face keeps the split.
        EXPECT_EQ(body(blk)->getNumberFaces(), 7);
        EXPECT_EQ(body(blk)->check(), 0);
    }
}

TEST_F(WireImprintTest, SplitCountsPerTrackedFaceAndSide) {
    // Three pieces of one face (two on side 1) and one piece of another.
    int c = block();
    std::vector<int> f = facesOf(c);
    ASSERT_GE(f.size(), 4u);
    as<gcFace_w>(f[0])->setTrackingId(7);
    as<gcFace_w>(f[1])->setTrackingId(7);
    as<gcFace_w>(f[2])->setTrackingId(7);
    as<gcFace_w>(f[3])->setTrackingId(9);
    suPtrArray faces, sides;
    const long given[] = {1, 0, 1, 5};  // 5 is read as side 1
    for (int i = 0; i < 4; ++i) {
        faces.Add(as<gcFace_w>(f[size_t(i)]));
        sides.Add(reinterpret_cast<void*>(static_cast<std::intptr_t>(given[i])));
    }
    vel_FindNumberOfPlineSplits(&faces, &sides);
    const long expected[] = {2, -1, 2, 1};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(sideAt(sides, i), expected[i]) << i;
    vel_FindNumberOfPlineSplits(nullptr, &sides);
}

// Wires that do not reach the selected faces and kernel faults: the status, the block as it
// was, no tracking marks left and no body left over.
TEST_F(WireImprintTest, FailuresLeaveTheBlockAsItWas) {
    struct Case {
        const char* what;
        double radius, shift;
        int wholeBody;
        const char* seam;
        int fault;
        int expected;
    };
    const Case cases[] = {
        {"wire beside the block (whole body)", 2.0, 50.0, 1, nullptr, 0, gcMsgImprintNothing},
        {"wire beside the block (selected)", 2.0, 50.0, 0, nullptr, 0, gcMsgImprintNothing},
        {"imprint fault", 2.0, 0.0, 1, "IMPRNT", edsps::FAULT_BAD_VALUE, gcMsgImprintNothing},
        {"face-set fault", 2.0, 0.0, 1, "IDFSEN", edsps::FAULT_BAD_VALUE, gcMsgImprintToolFailed},
        {"sweep state", 2.0, 0.0, 1, "SWEENT", 0, gcMsgImprintToolFailed},
        // The faces of the first new edge unreadable: an edge with fewer than two faces.
        {"new edge without faces", 2.0, 0.0, 0, "PK_EDGE_ask_faces", edsps::FAULT_BAD_VALUE, gcMsgImprintEdgeOpen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int blk = block(10, 20, 30);
        gcFace_w* face = as<gcFace_w>(flatFaceAt(blk, 2, 15.0));
        gcEntityList_c faces;
        faces.add(face);
        const int facesBefore = body(blk)->getNumberFaces();
        gcWire_w* wire = as<gcWire_w>(circleWire(c.radius));
        mgXform_c shift;
        shift = mg_TranslateXform(mgVector_c(c.shift, 0, 0));
        ASSERT_TRUE(wire->applyXform(shift));
        const int mark = tagMark();
        if (c.seam != nullptr && c.fault != 0) edsps_seam_arm(c.seam, c.fault);
        if (c.seam != nullptr && c.fault == 0) edsps_seam_arm_state(c.seam, edsps::SWEEP_FAILED);
        suPtrArray outFaces, sides;
        utStatus_c st;
        if (c.wholeBody)
            vel_ImprintFaces(wire, faces, down, 1, &outFaces, &sides, 0, &st);
        else
            vel_ImprintSelectedFaces(wire, faces, down, 1, &outFaces, &sides, &st);
        EXPECT_EQ(st.getMessageId(), c.expected);
        EXPECT_EQ(st.getSeverity(), utSeverityWarning);
        EXPECT_EQ(edsps_seam_pending(), 0);
        EXPECT_EQ(body(blk)->getNumberFaces(), facesBefore);
        EXPECT_EQ(face->getTrackingId(), 0u);
        EXPECT_TRUE(liveBodiesSince(mark).empty());
        edsps_seam_clear();
    }
    // No selected face at all.
    gcEntityList_c none;
    suPtrArray outFaces, sides;
    utStatus_c st;
    vel_ImprintFaces(as<gcWire_w>(circleWire(2.0)), none, down, 1, &outFaces, &sides, 0, &st);
    EXPECT_EQ(st.getMessageId(), gcMsgImprintNothing);
}

}  // namespace
