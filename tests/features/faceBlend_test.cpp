// Face blends between two faces of a block: the volume and faces the rounded edge gives, by
// radius and by hold lines; the kernel's result tokens turned into the host's texts; and bad
// input (hold lines off the faces, a radius too large, faces that do not meet) leaving the block
// as it was with nothing behind.
#include "tests/support/bodyFixtures.h"
#include "features/gcFaceBlend.h"
#include "features/gcHole.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcMessageIds.h"
#include "mathgeom/mgPoint.h"
#include "zepmfcu/suContainers.h"
#include "edsps/pk.h"
#include "edsps/testSeam.h"
#include "edsps/tokens.h"
#include <gtest/gtest.h>
#include <cstdint>
#include <string>

namespace {

using namespace zep::fixtures;

constexpr double kPi = 3.14159265358979323846;
constexpr double kVolume = 40.0 * 30.0 * 20.0;
const int kTextIds[] = {12176, 12177, 12178, 12179, 12180, 12181, 12182, 12241};

std::string textOf(int id) { return "face blend text " + std::to_string(id); }

int identifierOf(int entity) {
    int id = 0;
    PK_ENTITY_ask_identifier(entity, &id);
    return id;
}

class FaceBlendTest : public KernelSessionTest {
protected:
    void SetUp() override {
        KernelSessionTest::SetUp();
        for (int id : kTextIds) CString::setResourceString(unsigned(id), textOf(id).c_str());
        body = boxFromTo(0, 0, 0, 40, 30, 20);
        top = flatFaceAt(body, 2, 20.0);
        side = flatFaceAt(body, 0, 40.0);
        bottom = flatFaceAt(body, 2, 0.0);
        set1.add(as<gcTopEnt_w>(top));
        set2.add(as<gcTopEnt_w>(side));
        mark = tagMark();
    }
    void TearDown() override {
        for (int id : kTextIds) CString::setResourceString(unsigned(id), nullptr);
        edsps_seam_clear();
        KernelSessionTest::TearDown();
    }
    utStatus_c blend(double radius, gcEntityList_c* faults = nullptr) {
        return velFaceBlend(&set1, &set2, radius, 0, 0, 0, nullptr, &first, &last, &newFaces, data1, data2, faults, 0);
    }
    // The block as it was: its volume and its six faces, nothing handed out, no body left over.
    void expectBlockUntouched() {
        EXPECT_NEAR(measuredVolume(body), kVolume, 1e-6);
        EXPECT_EQ(facesOf(body).size(), 6u);
        EXPECT_EQ(first, nullptr);
        EXPECT_EQ(newFaces.count(), 0);
        EXPECT_EQ(data1.GetSize(), 0);
        EXPECT_TRUE(liveBodiesSince(mark, body).empty());
    }
    static void expectText(const utStatus_c& status, int id) {
        EXPECT_FALSE(status.isOk());
        EXPECT_EQ(status.getSeverity(), utSeverityWarning);
        EXPECT_EQ(status.getText().toUtf8(), textOf(id));
    }

    int body = 0, top = 0, side = 0, bottom = 0, mark = 0;
    gcEntityList_c set1, set2, newFaces;
    gcFace_w* first = nullptr;
    gcFace_w* last = nullptr;
    suPtrArray data1, data2;
};

// The edge between the top and a side rounded by 5 along its 30 length: the block loses
// (1 - pi/4) r^2 per unit length and gains one face; the per-face integers name the two faces.
TEST_F(FaceBlendTest, RadiusBlendRoundsTheCommonEdge) {
    gcFace_w* lastBefore = as<gcFace_w>(bottom);
    last = lastBefore;
    ASSERT_TRUE(blend(5.0).isOk());
    EXPECT_NEAR(measuredVolume(body), kVolume - (1.0 - kPi / 4.0) * 25.0 * 30.0, 1e-6);
    EXPECT_EQ(facesOf(body).size(), 7u);
    ASSERT_EQ(newFaces.count(), 1);
    EXPECT_EQ(first, reinterpret_cast<gcFace_w*>(newFaces.getAt(0)));
    EXPECT_EQ(last, lastBefore);  // one new face: the last-face output is left alone
    ASSERT_EQ(data1.GetSize(), 1);
    ASSERT_EQ(data2.GetSize(), 1);
    EXPECT_EQ(reinterpret_cast<intptr_t>(data1.GetAt(0)), identifierOf(top));
    EXPECT_EQ(reinterpret_cast<intptr_t>(data2.GetAt(0)), identifierOf(side));
    EXPECT_TRUE(alive(top));  // trimmed faces keep their tags
    EXPECT_TRUE(alive(side));
    EXPECT_TRUE(liveBodiesSince(mark, body).empty());
}

// A hold line on the top 5 from the edge: the square edge asks for radius 5, the same blend.
TEST_F(FaceBlendTest, HoldLineGivesTheRadius) {
    gcEdge_w* hold = gcEdge_w::make(mgPoint_c(35, 0, 20), mgPoint_c(35, 30, 20));
    ASSERT_NE(hold, nullptr);
    gcEntityList_c holdLines;
    holdLines.add(hold);
    mgPoint_c help(38, 15, 18);
    ASSERT_TRUE(velTangetHoldLineFaceBlend(&set1, &set2, 1, 0, 0, &help, &first, &last, &newFaces, data1, data2,
                                           &holdLines, nullptr, 0)
                    .isOk());
    EXPECT_NEAR(measuredVolume(body), kVolume - (1.0 - kPi / 4.0) * 25.0 * 30.0, 1e-6);
    EXPECT_EQ(facesOf(body).size(), 7u);
    EXPECT_NE(first, nullptr);
    hold->destroy();
}

// Bad input: the kernel's token becomes the host's text (severity 2), the entity at fault goes
// to the fault list, and the block stays as it was.
TEST_F(FaceBlendTest, BadInputLeavesTheBlock) {
    gcEdge_w* above = gcEdge_w::make(mgPoint_c(35, 0, 25), mgPoint_c(35, 30, 25));     // off the faces
    gcEdge_w* slanted = gcEdge_w::make(mgPoint_c(35, 0, 20), mgPoint_c(30, 30, 20));  // not along the edge
    ASSERT_NE(above, nullptr);
    ASSERT_NE(slanted, nullptr);
    mark = tagMark();  // the hold lines' own bodies are the test's
    for (gcEdge_w* hold : {above, slanted}) {
        SCOPED_TRACE(hold == above ? "off the faces" : "slanted");
        gcEntityList_c holdLines, faults;
        holdLines.add(hold);
        utStatus_c st = velTangetHoldLineFaceBlend(&set1, &set2, 0, 0, 0, nullptr, &first, &last, &newFaces, data1,
                                                   data2, &holdLines, &faults, 0);
        expectText(st, hold == above ? gcMsgFaceBlendHoldLineOff : gcMsgFaceBlendHoldLines);
        ASSERT_EQ(faults.count(), 1);
        EXPECT_EQ(faults.getAt(0), reinterpret_cast<gcTopEnt_w*>(hold));
        expectBlockUntouched();
    }
    above->destroy();
    slanted->destroy();

    gcEntityList_c faults;
    expectText(blend(25.0, &faults), gcMsgFaceBlendTooLarge);  // wider than the 20 high side
    EXPECT_EQ(faults.count(), 1);
    expectBlockUntouched();

    gcEntityList_c topOnly, bottomOnly;
    topOnly.add(as<gcTopEnt_w>(top));
    bottomOnly.add(as<gcTopEnt_w>(bottom));
    expectText(velFaceBlend(&topOnly, &bottomOnly, 5.0, 0, 0, 0, nullptr, &first, nullptr, &newFaces, data1, data2,
                            nullptr, 0),
               gcMsgFaceBlendNotMade);
    expectBlockUntouched();

    gcEntityList_c emptied;  // a face set with nothing in it: the kernel's fault
    emptied.add(as<gcTopEnt_w>(top));
    emptied.removeAll();
    expectText(velFaceBlend(&emptied, &set2, 5.0, 0, 0, 0, nullptr, &first, nullptr, &newFaces, data1, data2, nullptr,
                            0),
               gcMsgFaceBlendFailed);
    expectBlockUntouched();

    gcEntityList_c faults2;  // a face in both sets
    set2.add(as<gcTopEnt_w>(top));
    expectText(blend(5.0, &faults2), gcMsgFaceBlendFailed);
    ASSERT_EQ(faults2.count(), 1);
    EXPECT_EQ(faults2.getAt(0), as<gcTopEnt_w>(top));
    expectBlockUntouched();
}

// Every row of the result table through the kernel's result seam, a kernel fault, and the
// fallback when the host has no text.
TEST_F(FaceBlendTest, ResultTokensMapToTheHostTexts) {
    const struct {
        int token;
        int message;
    } rows[] = {{17452, 12176}, {17453, 12241}, {17454, 12177}, {17459, 12177}, {17460, 12178},
                {17461, 12179}, {17462, 12179}, {17463, 12180}, {17465, 12180}, {17466, 12181},
                {17467, 12182}, {17469, 12182}, {17470, 12241}, {17450, 12241}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.token);
        edsps_seam_arm_state("BLEFXF", row.token);
        expectText(blend(5.0), row.message);
        expectBlockUntouched();
    }
    edsps_seam_arm("BLEFXF", edsps::FAULT_ALGORITHM);
    expectText(blend(5.0), gcMsgFaceBlendFailed);
    expectBlockUntouched();

    CString::setResourceString(12177, nullptr);
    edsps_seam_arm_state("BLEFXF", 17455);
    utStatus_c st = blend(5.0);
    EXPECT_EQ(st.getMessageId(), gcMsgBlendFailed);
    EXPECT_EQ(st.getSeverity(), utSeverityError);
    expectBlockUntouched();
}

// A new face failing the face check: status 10192 (severity 3), that face alone in the fault
// list, no outputs.
TEST_F(FaceBlendTest, BadNewFaceFailsTheBlend) {
    gcEntityList_c faults;
    edsps_seam_arm_state("CHCKEN", 16602);
    utStatus_c st = blend(5.0, &faults);
    EXPECT_EQ(st.getMessageId(), gcMsgBlendFailed);
    EXPECT_EQ(st.getSeverity(), utSeverityError);
    ASSERT_EQ(faults.count(), 1);
    int owner = 0;
    PK_FACE_ask_body(gc_tagOf(faults.getAt(0)), &owner);
    EXPECT_EQ(owner, body);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(newFaces.count(), 0);
    EXPECT_EQ(data1.GetSize(), 0);
}

// The planar-face search: the first face whose plane holds the point, whether or not the face
// reaches it; none for a point on no face's plane.
TEST_F(FaceBlendTest, PlanarFaceHoldingAPoint) {
    mgPoint_c onTop(100, 100, 20), nowhere(1, 2, 3);
    EXPECT_EQ(gc_GetPlanarFace(as<gcBody_w>(body), &onTop), as<gcFace_w>(top));
    EXPECT_EQ(gc_GetPlanarFace(as<gcBody_w>(body), &nowhere), nullptr);
    EXPECT_EQ(gc_GetPlanarFace(nullptr, &onTop), nullptr);
}

}  // namespace
