// Running and checking macros: record-then-run round trips against a recording automation
// object, and the messages the user sees for each kind of failure.
#include "tests/support/macroHostTest.h"
#include "basic/bsEngine.h"
#include "macro/ebSummitEngine.h"
#include <cfenv>

using namespace macrotest;

namespace {

// Joins each message to "id text", so one comparison covers ids, wording, order and number of
// messages.
std::vector<std::string> ids(const std::vector<Message>& messages) {
    std::vector<std::string> r;
    for (const Message& m : messages) r.push_back(std::to_string(m.id) + " " + m.text);
    return r;
}

} // namespace

// Macro file and journal are open together, so the lines recorded in between go to both. Replaying
// either must make the same calls, which is why one expected list serves both runs.
TEST_F(MacroHostTest, RecordedMacroAndJournalRunAgainstTheHostObject) {
    ebSummitEngine_c engine;
    ui_EbInit(&engine);
    engine.startJournal();
    ASSERT_EQ(engine.startMacroFile(CString("recorded"), 1), 1);
    engine.writeLine(CString("kqApp.OpenDoc \"block.prt\", 2"));
    engine.writeLine(CString("Set Part = kqApp.ActiveDoc"));
    engine.recordMenuPickInMacro(CString("uiPartDoc_c"), CString("Rebuild"), CString());
    // Must add nothing to the replay: the expected list has a single Part.Rebuild, which the
    // document pick above accounts for.
    engine.recordMenuPickInMacro(CString("uiPartView_c"), CString("Rebuild"), CString()); // a comment
    engine.writeLine(CString("Part.Depth = 12.5"));
    engine.recordMenuPickInMacro(CString("CVoApp"), CString("Save"), CString());
    engine.saveMacroFile(CString("saved.kqb"));
    engine.stopJournal();

    const std::vector<std::string> expected = {"App.OpenDoc call \"block.prt\" 2", "App.ActiveDoc get",
                                               "Part.Rebuild call", "Part.Depth put 12.5", "App.Save call"};
    EXPECT_EQ(engine.runMacro(CString("saved"), 1), 1);
    EXPECT_EQ(*factory.log, expected);
    // The log grows across runs; without this the second comparison would also see the first run's
    // five calls.
    factory.log->clear();
    EXPECT_EQ(engine.runMacro(CString("kqzJRNL.kqj"), 1), 1);
    EXPECT_EQ(*factory.log, expected);
    EXPECT_EQ(factory.created, 2);
    // The streamed text is evaluated only if the check fails, and then the list has an entry 0 to
    // show.
    EXPECT_TRUE(messages.empty()) << ids(messages)[0];
}

// Crosses two independent sources of messages. ui_EbInit brings the detailed ones with file and
// line (10936 for compiling, 10937 for running), and showErrors brings the general ones (10110 and
// 10111). A file that cannot be opened gives 10114 even with both off.
TEST_F(MacroHostTest, FailuresShowTheirMessages) {
    write("syntax.kqb", "Sub main()\n  x = 1\n  Kill \"file\"\nEnd Sub\n");
    write("runtime.kqb", "Sub main()\n  x = 0\n  y = 1 / x\nEnd Sub\n");
    write("nomain.kqb", "Sub other()\nEnd Sub\n");
    write("nohost.kqb", "Sub main()\nSet o = CreateObject(\"Other.Application\")\nEnd Sub\n");
    struct Case {
        const char* file;
        bool init;
        int showErrors;
        std::vector<std::string> expected;
    };
    // With both sources on, a compile error shows only its detailed message, while a runtime error
    // shows both. In "error 11 (3)" the 3 is the line of the division. Messages repeat the name as
    // the caller gave it, so "nohost" appears without .kqb.
    const std::vector<Case> cases = {
        {"syntax.kqb", true, 1, {"10936 syntax.kqb, line 3, column 3: 'Kill' is not supported by this Basic engine"}},
        {"syntax.kqb", false, 1, {"10110 The macro could not be compiled."}},
        {"syntax.kqb", false, 0, {}},
        {"runtime.kqb", true, 1, {"10937 runtime.kqb, line 3: Division by zero", "10111 The macro stopped with error 11 (3)."}},
        {"runtime.kqb", true, 0, {"10937 runtime.kqb, line 3: Division by zero"}},
        {"runtime.kqb", false, 1, {"10111 The macro stopped with error 11 (3)."}},
        {"runtime.kqb", false, 0, {}},
        {"nomain", false, 1, {"10111 The macro stopped with error 35 (%2)."}},
        {"nohost", true, 0, {"10937 nohost, line 2: Cannot create object: 'Other.Application'"}},
        {"missing", false, 0, {"10114 Cannot open the file missing"}},
    };
    for (const Case& c : cases) {
        messages.clear();
        ebSummitEngine_c engine;
        if (c.init) ui_EbInit(&engine);
        EXPECT_EQ(engine.runMacro(CString(c.file), c.showErrors), 0) << c.file;
        EXPECT_EQ(ids(messages), c.expected) << c.file << " init " << c.init << " show " << c.showErrors;
    }
}

TEST_F(MacroHostTest, CheckingCompilesWithoutRunning) {
    // Running this creates the host object, so factory.created tells a run from a mere compile.
    write("good.kqb", "Dim kqApp As Object\nSub main()\nSet kqApp = CreateObject (\"Quandor.Application\")\n"
                      "kqApp.Rebuild\nEnd Sub\n");
    write("bad.kqb", "Sub main()\nIf 1 Then\nEnd Sub\n");
    ebSummitEngine_c engine;
    ui_EbInit(&engine);
    EXPECT_EQ(engine.checkMacro(CString("good"), 0, 1), 1);
    EXPECT_EQ(factory.created, 0);
    EXPECT_TRUE(factory.log->empty());
    EXPECT_EQ(engine.checkMacro(CString("bad"), 0, 1), 0);
    EXPECT_EQ(ids(messages), std::vector<std::string>{"10936 bad, line 2, column 1: Syntax error: 'If' without 'End If'"});
    EXPECT_EQ(engine.processMacroFile(CString("good"), 0, 1), 1);
    EXPECT_EQ(factory.created, 0);
    // The second argument decides: 0 stops after compiling, 1 also runs, which takes the count
    // from 0 to 1.
    EXPECT_EQ(engine.processMacroFile(CString("good"), 1, 1), 1);
    EXPECT_EQ(factory.created, 1);
}

TEST_F(MacroHostTest, FileNamesGetTheMacroExtensionUnlessTheyHaveOne) {
    const char* text = "Sub main()\nEnd Sub\n";
    write("upper.KQJ", text);
    write("journal.kqj", text);
    write("name.txt.kqb", text);
    write("plain.kqb", text);
    ebSummitEngine_c engine;
    EXPECT_EQ(engine.checkMacro(CString("upper.KQJ"), 0, 1), 1);
    EXPECT_EQ(engine.checkMacro(CString("journal.kqj"), 0, 1), 1);
    // .txt is not a macro extension, so .kqb is added and name.txt.kqb is opened. The .KQJ above
    // is accepted as it is, in upper case too.
    EXPECT_EQ(engine.checkMacro(CString("name.txt"), 0, 1), 1);
    EXPECT_EQ(engine.checkMacro(CString("plain"), 0, 1), 1);
    EXPECT_EQ(engine.checkMacro(CString("."), 0, 1), 0); // a directory is no macro
    EXPECT_EQ(ids(messages), std::vector<std::string>{"10114 Cannot open the file ."});
}

TEST_F(MacroHostTest, CurrentMacroNameIsClearedAfterEveryRunAndCheck) {
    write("a.kqb", "Sub main()\nEnd Sub\n");
    ebSummitEngine_c engine;
    ui_EbInit(&engine);
    EXPECT_EQ(engine.runMacro(CString("a"), 1), 1);
    EXPECT_EQ(engine.checkMacro(CString("a"), 0, 1), 1);
    EXPECT_EQ(engine.runMacro(CString("missing"), 1), 0);
    messages.clear();
    // The text comes from no file, so the message has an empty name before the comma. A name left
    // over from the run, the check or the failed open would appear there instead.
    EXPECT_EQ(engine.compileText("Sub main()\nKill\nEnd Sub\n", 1), 0);
    EXPECT_EQ(ids(messages), std::vector<std::string>{"10936 , line 2, column 1: 'Kill' is not supported by this Basic engine"});
}

namespace {
// Leaves upward rounding and a raised divide-by-zero flag behind, the two changes that the test
// below expects runMacro to undo.
int32_t changeFloatingPoint(bsInstance*, uint16_t, bsValue*, bsCallContext*) {
    std::fesetround(FE_UPWARD);
    std::feraiseexcept(FE_DIVBYZERO);
    return 0;
}
} // namespace

TEST_F(MacroHostTest, FloatingPointModesDoNotLeakFromAMacro) {
    ebSummitEngine_c engine;
    bsExtTable* table = bsBeginExtensionTable();
    bsDeclareExtensionFunction(table, 0, "roundUp", 1, 0, 0, nullptr);
    bsExtTable* finished = nullptr;
    int32_t unused = 0;
    bsFinishExtensionTable(table, &finished, &unused);
    ASSERT_EQ(engine.registerExtensionLibrary("Test", finished, changeFloatingPoint), 1);
    write("fp.kqb", "Sub main()\n  roundUp\nEnd Sub\n");
    // Exception flags stay set until cleared, so one left by earlier code would make the last
    // check fail.
    std::feclearexcept(FE_ALL_EXCEPT);
    ASSERT_EQ(std::fegetround(), FE_TONEAREST);
    EXPECT_EQ(engine.runMacro(CString("fp"), 1), 1);
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    EXPECT_EQ(std::fetestexcept(FE_DIVBYZERO), 0);
}

TEST_F(MacroHostTest, PlainRecorderRunsNothing) {
    // A valid macro, so the zeros below come from ebEngine_c itself and not from a file it could
    // not open or compile.
    write("a.kqb", "Sub main()\nEnd Sub\n");
    ebEngine_c engine;
    EXPECT_EQ(engine.runMacro(CString("a"), 1), 0);
    EXPECT_EQ(engine.checkMacro(CString("a"), 0, 1), 0);
    EXPECT_EQ(engine.editMacro(CString("a"), nullptr, 0), 0);
    EXPECT_EQ(engine.spareOperation(), 0);
    EXPECT_EQ(engine.runMain("Sub main()\nEnd Sub\n", 1), 0); // no engine instance
    ui_EbInit(&engine);                                        // harmless without one
    EXPECT_TRUE(messages.empty());
}
