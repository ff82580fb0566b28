#include "tests/support/bodyFixtures.h"
#include "kernel/gcAttribInternal.h"
#include "kernel/gcFaceId.h"
#include "kernel/gcEnvironment.h"
#include "edsps/testSeam.h"
#include "kernel/gcSessionInternal.h"
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace fixtures = zep::fixtures;

namespace {

std::vector<gcAttribDef_w*> allDefinitionMembers() {
    using P = gcPointerAttrib_w;
    using F = gcFaceIdAttrib_w;
    return {F::faceId_ad, P::bodyRecipe_ad, P::loopRefWraper_ad, P::entTimeStamp_ad, F::edgeId_ad,
            F::tempSurfId_ad, F::derivedEdgeId_ad, F::thinClosingEdgeId_ad, F::edgeSource_ad, F::fromEdgeId_ad,
            F::reversedFromEdgeId_ad, F::fromEdgeId2_ad, F::fromDerivedEdgeId_ad, F::fromThinClosingEdgeId_ad,
            P::trackEdge_ad, P::trackFace_ad, P::trackFace2_ad, P::trackBody_ad, P::flipSheetFromWire_ad,
            P::parentSketEnt_ad, F::fromSketchEntPtr_ad, P::silhData_ad, P::xFormData_ad, P::surfaceAutomation_ad,
            P::bodyAutomation_ad, P::faceAutomation_ad, P::edgeAutomation_ad, P::vertexAutomation_ad,
            P::loopAutomation_ad, P::shellAutomation_ad, P::attribAutomation_ad, P::faceHatchPtr_ad,
            P::surfaceCutBody_ad, P::invisibleFace_ad, P::CurvatureFlag_ad, gcTolerAttrib_w::entToleranced_ad};
}

} // namespace

using SessionTest = fixtures::KernelSessionTest;

TEST_F(SessionTest, StartSetsParametersAndMakesEveryDefinition) {
    EXPECT_EQ(gc_IsEngineStarted(), 1);
    EXPECT_EQ(fixtures::interfaceParameter(7), 0);
    EXPECT_EQ(fixtures::interfaceParameter(16), 1);
    EXPECT_EQ(fixtures::interfaceParameter(8), 0);

    std::vector<gcAttribDef_w*> members = allDefinitionMembers();
    ASSERT_EQ(members.size(), 36u);
    for (gcAttribDef_w* d : members) {
        EXPECT_NE(d, nullptr);
        EXPECT_EQ(d->isValid(), 1);
    }
    EXPECT_EQ(gc_attribDefMap.GetCount(), 35);
    void* found = nullptr;
    ASSERT_TRUE(gc_attribDefMap.Lookup(CString("FACE_ID"), found));
    EXPECT_EQ(found, gcFaceIdAttrib_w::faceId_ad);
    ASSERT_TRUE(gc_attribDefMap.Lookup(CString("CURVA_FLAG_DATA"), found));
    EXPECT_EQ(found, gcPointerAttrib_w::CurvatureFlag_ad);
    EXPECT_FALSE(gc_attribDefMap.Lookup(CString("KQTolerance"), found));
}

TEST_F(SessionTest, SecondStartIsIgnoredAndRestartAfterStopWorks) {
    gcAttribDef_w* faceId = gcFaceIdAttrib_w::faceId_ad;
    int block = fixtures::block();
    ASSERT_NE(block, 0);
    gc_StartEngine(1, 2, 1);
    EXPECT_EQ(gcFaceIdAttrib_w::faceId_ad, faceId);
    EXPECT_TRUE(fixtures::alive(block));
    EXPECT_FALSE(std::filesystem::exists("vo.j_t"));

    gc_StopEngine();
    EXPECT_EQ(gc_IsEngineStarted(), 0);
    gc_StartEngine(0, 0, 0);
    EXPECT_EQ(gcFaceIdAttrib_w::faceId_ad->isValid(), 1);
    EXPECT_EQ(fixtures::interfaceParameter(16), 1);
}

TEST_F(SessionTest, JournalIsWrittenThroughTheFrustrumWithItsHeader) {
    gc_StopEngine();
    gc_StartEngine(5, 7, 1);
    ASSERT_NE(fixtures::block(), 0);
    gc_StopEngine();  // closes the journal
    std::ifstream in("vo.j_t", std::ios::binary);
    ASSERT_TRUE(in.good());
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first.rfind("**ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0), 0u);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("GUISE=journal;\n"), std::string::npos);
    EXPECT_NE(all.find("KEY=vo;\n"), std::string::npos);
    gc_StartEngine(0, 0, 0);  // for the fixture's stop
}

TEST_F(SessionTest, EngineCheckSwitchesParameterSeven) {
    gc_SetEngineCheck(5);
    EXPECT_EQ(fixtures::interfaceParameter(7), 1);
    gc_SetEngineCheck(0);
    EXPECT_EQ(fixtures::interfaceParameter(7), 0);
    EXPECT_EQ(gcEnvironment_c::get()->getBodyCheckingOn(), 0);
}

TEST_F(SessionTest, VersionAndMemoryFigures) {
    std::string version = gc_GetEngineVersion().toUtf8();
    EXPECT_TRUE(std::regex_match(version, std::regex("PS-[1-9][0-9]*\\.(0|[1-9][0-9]*)\\.(0|[1-9][0-9]*)")))
        << version;
    int v[6];
    gc_AskKernelVersion(v);
    EXPECT_EQ(version, "PS-" + std::to_string(v[0]) + "." + std::to_string(v[1]) + "." + std::to_string(v[2]));

    unsigned before = gc_MemoryAllocated();
    ASSERT_NE(fixtures::block(), 0);
    std::vector<int> faces = fixtures::facesOf(fixtures::block());
    EXPECT_EQ(faces.size(), 6u);
    EXPECT_GE(gc_MemoryAllocated(), before);
    EXPECT_LE(gc_MemoryUsed(), gc_MemoryAllocated());
    gc_MemoryFree(nullptr);  // ignored
}

TEST_F(SessionTest, FileNameCheck) {
    struct Case {
        std::string name;
        int valid;
    };
    const Case cases[] = {
        {"part.xmt", 1},
        {"dir.v2/part.x_t", 1},
        {"old.dir\\abcd", 1},
        {"what?.txt", 0},
        {"a.abcd", 0},
        {"semi;colon", 0},
        {"line\nbreak", 0},
        {std::string(300, 'a'), 0},
        {std::string(254, 'a'), 1},
        {std::string(255, 'a'), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(gc_CheckValidFilename(CString(c.name)), c.valid) << c.name;
    // 100 three-byte characters: 300 bytes once converted, refused as a whole.
    std::string wide;
    for (int i = 0; i < 100; ++i) wide += "\xE2\x82\xAC";
    EXPECT_EQ(gc_CheckValidFilename(CString(wide)), 0);
}

TEST_F(SessionTest, RefusedStartCanBeTriedAgain) {
    gc_StopEngine();
    edsps_seam_arm("PK_SESSION_start", 9010);
    gc_StartEngine(0, 0, 0);
    EXPECT_EQ(gc_IsEngineStarted(), 0);
    gc_StartEngine(0, 0, 0);
    EXPECT_EQ(gc_IsEngineStarted(), 1);
    EXPECT_NE(fixtures::block(), 0);
    edsps_seam_clear();
}
