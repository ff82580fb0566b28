// Expression evaluation through a generated routine on the shared silent engine.
#include "tests/support/macroHostTest.h"
#include "macro/ebSummitEngine.h"
#include <cmath>

using namespace macrotest;

namespace {
// The evaluation engine is static and outlives a test, so it is destroyed after each one, while
// the base fixture's handlers and directories are still in place.
class EvaluateTest : public MacroHostTest {
protected:
    void TearDown() override {
        ebSummitEngine_c::destroyEvalEngine();
        MacroHostTest::TearDown();
    }
};
} // namespace

TEST_F(EvaluateTest, ExpressionsEvaluateOrFailWithoutTouchingTheResult) {
    struct Case {
        const char* text;
        int ok;
        double value;
    };
    const Case cases[] = {
        {"2*3+1", 1, 7.0},
        {"2*(3+4)^2", 1, 98.0},
        {"-2^2", 1, -4.0},
        {"(-2)^2", 1, 4.0},
        {"2^-1", 1, 0.5},
        {"-3 - -2", 1, -1.0},
        {"10 Mod 4 + 7 \\ 2", 1, 5.0},
        {"1 + 2 * 3 ^ 2 / 6", 1, 4.0},
        {"Sqr(16) + Abs(-2.5)", 1, 6.5},
        {"1.5e3 / 3", 1, 500.0},
        {"2 > 1", 1, -1.0},          // True is -1
        {"2147483647 * 2", 1, 4294967294.0},
        {"1/0", 0, 0},
        {"Log(-1)", 0, 0},
        {"2*", 0, 0},
        {"", 0, 0},
        {"(1", 0, 0},
        {"\"text\"", 0, 0},          // not a number
        {"1: Kill \"x\"", 0, 0},
        {"1 : setResultValue TRUE, 5", 0, 0},
        {"1\nKill \"x\"", 0, 0},
        {"1\r\n   setResultValue TRUE, 5", 0, 0},
        {"CreateObject(\"Quandor.Application\").Quit", 0, 0},
        {"result", 0, 0},
        {"setResultValue(TRUE, 5)", 0, 0},
    };
    for (const Case& c : cases) {
        // A starting value that no case yields, so a failed evaluation that wrote to the result is
        // noticed.
        double result = -123.0;
        CString text(c.text);
        EXPECT_EQ(ebSummitEngine_c::evaluate(&text, result, 0), c.ok) << c.text;
        EXPECT_DOUBLE_EQ(result, c.ok ? c.value : -123.0) << c.text;
    }
    double pi = 0;
    CString text("Atn(1) * 4");
    EXPECT_EQ(ebSummitEngine_c::evaluate(&text, pi, 0), 1);
    // Pi comes out of a computed arctangent, so it is compared with a small tolerance.
    EXPECT_NEAR(pi, M_PI, 1e-15);
    EXPECT_EQ(factory.created, 0); // nothing reached the host object
    EXPECT_TRUE(messages.empty()); // evaluation is silent
    EXPECT_TRUE(tmpEntries().empty());
    // The generated routine must not appear in the working directory either, where a user may have
    // a file of that name.
    EXPECT_FALSE(exists("eval.kqb"));
    double untouched = 1.0;
    // A null text is refused with 0 and leaves the result alone.
    EXPECT_EQ(ebSummitEngine_c::evaluate(nullptr, untouched, 0), 0);
    EXPECT_EQ(untouched, 1.0);
}

TEST_F(EvaluateTest, ProgramsHandTheirValueBack) {
    double result = 0;
    CString sum("Sub main()\n  Dim s As Double\n  For i = 1 To 4\n    s = s + i\n  Next\n"
                "  setResultValue TRUE, s\nEnd Sub");
    // With 1 as the last argument the text is taken as a whole program with its own main, not as
    // an expression to be wrapped. The loop adds 1 + 2 + 3 + 4 = 10 and hands it over through
    // setResultValue.
    EXPECT_EQ(ebSummitEngine_c::evaluate(&sum, result, 1), 1);
    EXPECT_EQ(result, 10.0);
    // A main that never sets a value succeeds with the value left by the last evaluation.
    CString silent("Sub main()\nEnd Sub");
    // Set to -1 first, so the 10 seen below can come only from the value kept by the engine.
    result = -1;
    EXPECT_EQ(ebSummitEngine_c::evaluate(&silent, result, 1), 1);
    EXPECT_EQ(result, 10.0);
    // One program fails at run time on the division, one has no main to start, and one uses a
    // statement that is refused.
    const char* failing[] = {"Sub main()\n  setResultValue TRUE, 1 / 0\nEnd Sub",
                             "Sub other()\nEnd Sub", "Sub main()\n  Kill \"x\"\nEnd Sub"};
    for (const char* program : failing) {
        CString text(program);
        result = -5;
        EXPECT_EQ(ebSummitEngine_c::evaluate(&text, result, 1), 0) << program;
        EXPECT_EQ(result, -5);
    }
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(tmpEntries().empty());
}

TEST_F(EvaluateTest, EngineCanBeDestroyedAndMadeAgain) {
    ebSummitEngine_c::destroyEvalEngine();
    // The second call finds no engine and has to pass without effect.
    ebSummitEngine_c::destroyEvalEngine(); // without an engine: nothing
    double result = 0;
    CString text("6*7");
    EXPECT_EQ(ebSummitEngine_c::evaluate(&text, result, 0), 1);
    EXPECT_EQ(result, 42.0);
    // Destroying the engine between two evaluations forces the second to build everything anew.
    ebSummitEngine_c::destroyEvalEngine();
    CString again("6*8");
    EXPECT_EQ(ebSummitEngine_c::evaluate(&again, result, 0), 1); // setResultValue registered again
    EXPECT_EQ(result, 48.0);
}

TEST_F(EvaluateTest, NoTemporaryDirectoryMeansNoEvaluation) {
    write("eval.kqb", "' the user's own file\n");
    // Points to a directory that was never made. The evaluation has to fail there and not fall
    // back to the working directory, where it would overwrite the file written above.
    setenv("TMPDIR", (dir() / "missing").c_str(), 1);
    double result = 3;
    CString text("1+1");
    EXPECT_EQ(ebSummitEngine_c::evaluate(&text, result, 0), 0);
    EXPECT_EQ(result, 3);
    EXPECT_EQ(read("eval.kqb"), "' the user's own file\n");
}
