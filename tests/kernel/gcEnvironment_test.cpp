/*
 * Checks the library's environment object: its defaults, the body checking switch, the version
 * text, the tolerance sets and nested match regions. gcEnvironment_c::get hands out shared state,
 * so the tests put back what they change.
 */
#include "tests/support/bodyFixtures.h"
#include "kernel/gcEnvironment.h"

namespace fixtures = zep::fixtures;

namespace {
// One set of expected values serves three objects: the system tolerances, the user tolerances and
// a set built by the host.
void expectDefaults(const gcTolerances_c& t) {
    EXPECT_EQ(t.getBCurveOutputTol(), 0.01);
    EXPECT_EQ(t.getBCurveNonRationalOutputTol(), 0.001);
    EXPECT_EQ(t.getUVCurveOutputTol(), 0.0);
    EXPECT_EQ(t.getInitGapBoundWidth(), 0.0);
    EXPECT_EQ(t.getSurfChordTessellationTol(), -1.0);
    EXPECT_EQ(t.getSurfAngularTessellationTol(), -1.0);
    EXPECT_EQ(t.getCurveChordTessellationTol(), -1.0);
}
} // namespace

using EnvironmentTest = fixtures::KernelSessionTest;

TEST_F(EnvironmentTest, DefaultsOfTheLibraryAndOfAHostMadeTolerances) {
    const gcEnvironment_c* env = gcEnvironment_c::get();
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(env->getDateCode(), 0);
    EXPECT_TRUE(env->getAppName().IsEmpty());
    EXPECT_TRUE(env->getCompanyName().IsEmpty());
    EXPECT_EQ(env->getBodyCheckingOn(), 0);
    EXPECT_EQ(env->getMatchBodies(), 0);
    EXPECT_EQ(env->getPropergateSketchTol(), 1);
    EXPECT_EQ(env->getDumpParaInfo(), 0);
    EXPECT_EQ(env->getDumpParaInfoForNewFeature(), 0);
    expectDefaults(env->getSysTolerances());
    expectDefaults(env->getUserTolerances());
    // Made on the heap over dirty memory, every field still starts at its default.
    alignas(gcTolerances_c) unsigned char raw[sizeof(gcTolerances_c)];
    // The fill pattern makes a field that the constructor forgot show up as a wrong value instead
    // of an accidental zero.
    for (unsigned char& b : raw) b = 0xAB;
    gcTolerances_c* made = new (raw) gcTolerances_c();
    expectDefaults(*made);
}

TEST_F(EnvironmentTest, BodyCheckingStoresTheValueAndSwitchesTheKernel) {
    gcEnvironment_c* env = gcEnvironment_c::get();
    env->setBodyCheckingOn(7);
    EXPECT_EQ(env->getBodyCheckingOn(), 7);
    // This 7 is the number of the kernel's interface parameter, unrelated to the stored value 7.
    // The environment keeps the 7 as given, while the kernel's switch becomes 1.
    EXPECT_EQ(fixtures::interfaceParameter(7), 1);
    env->setBodyCheckingOn(0);
    EXPECT_EQ(fixtures::interfaceParameter(7), 0);
}

TEST_F(EnvironmentTest, CombinedVersionAndUserTolerances) {
    gcEnvironment_c* env = gcEnvironment_c::get();
    env->setAppName(CString("Designer"));
    env->setDateCode(2001);
    // The text is the application name, a dash, the date code, a comma and the engine version, so
    // here it starts with "Designer-2001, ".
    EXPECT_EQ(env->getCombinedVersion().toUtf8(), "Designer-2001, " + gc_GetEngineVersion().toUtf8());
    env->setAppName(CString());
    env->setDateCode(0);

    env->getUserTolerancesToUpdate()->setSurfChordTessellationTol(0.25);
    // The update pointer reaches the user set itself, not a copy, and the system set is separate.
    EXPECT_EQ(env->getUserTolerances().getSurfChordTessellationTol(), 0.25);
    EXPECT_EQ(env->getSysTolerances().getSurfChordTessellationTol(), -1.0);
    env->getUserTolerancesToUpdate()->setSurfChordTessellationTol(-1.0);
}

TEST_F(EnvironmentTest, MatchRegionsNestAndRestore) {
    gcEnvironment_c* env = gcEnvironment_c::get();
    {
        gcDoMatchRegion_c on(1);
        EXPECT_EQ(env->getMatchBodies(), 1);
        {
            // A region made with 0 leaves the current value alone instead of clearing it.
            gcDoMatchRegion_c keep(0);
            EXPECT_EQ(env->getMatchBodies(), 1);
            // The inner region remembers the 1 it found on entry, so leaving its scope undoes this
            // 5 as well.
            env->setMatchBodies(5);
        }
        EXPECT_EQ(env->getMatchBodies(), 1);
    }
    EXPECT_EQ(env->getMatchBodies(), 0);
}
