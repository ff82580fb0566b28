// The language the engine runs: expressions, control flow, procedures, host objects, and the
// compile and run-time errors for everything else.
#include "tests/support/basicInstanceTest.h"
#include <cstring>

using namespace basictest;

// Feeds small Basic programs to the engine and compares three outlets: the values a program passes
// to report, the log kept by the host objects, and the errors sent to the callback. The value
// helper wraps a lone expression in a main procedure, run compiles and executes a whole text, and
// compile stops after the first stage and keeps the code for later calls. Reported values and
// errors are shared lists that collect entries, so a loop over several programs has to clear the
// errors before each one.
TEST_F(BasicInstanceTest, ExpressionsFollowClassicBasicPrecedenceAndTypes) {
    struct Case {
        const char* expression;
        const char* expected;
    };
    const Case cases[] = {
        {"2*(3+4)^2", "Double 98"},
        {"2*3+1", "Long 7"},
        {"1 + 2 * 3 - 4", "Long 3"},
        {"-2^2", "Double -4"},             // unary minus binds looser than ^
        {"2^-1", "Double 0.5"},            // the exponent carries its own sign
        {"2^3^2", "Double 64"},            // ^ is left-associative
        {"- -3", "Long 3"},
        {"10 / 4", "Double 2.5"},
        {"7 \\ 2", "Long 3"},
        {"-7 \\ 2", "Long -3"},
        {"7 Mod 3", "Long 1"},
        {"-7 Mod 3", "Long -1"},
        {"7.6 \\ 2", "Long 4"},            // \ rounds its operands first
        {"1 + 2 Mod 2", "Long 1"},         // Mod binds tighter than +
        {"2147483647 + 1", "Double 2147483648"},
        {"1.5E3", "Double 1500"},
        {".25 * 4", "Double 1"},
        {"&HFF", "Long 255"},
        {"1 < 2", "True"},
        {"Not 1 = 2", "True"},
        {"1 < 2 And 3 > 4", "False"},
        {"1 < 2 Or 3 > 4", "True"},
        {"True + 1", "Long 0"},
        {"6 And 3", "Long 2"},
        {"\"ab\" & 1", "String \"ab1\""},
        {"\"a\" + \"b\"", "String \"ab\""},
        {"\"3\" + 4", "Double 7"},
        {"\"b\" > \"a\"", "True"},
        {"Sqr(16)", "Double 4"},
        {"Abs(-3)", "Long 3"},
        {"Int(-2.5)", "Double -3"},
        {"Fix(-2.5)", "Double -2"},
        {"CInt(2.5)", "Integer 2"},        // round half to even
        {"CInt(3.5)", "Integer 4"},
        {"Sgn(-0.1)", "Long -1"},
        {"Len(\"abc\")", "Long 3"},
        {"CStr(0.1 + 0.2)", "String \"0.3\""},
        {"twice(21)", "Double 42"},
        {"1/0", "error 11"},
        {"5 \\ 0", "error 11"},
        {"5 Mod 0", "error 11"},
        {"Sqr(-1)", "error 5"},
        {"Log(0)", "error 5"},
        {"(-8)^(1/3)", "error 5"},
        {"10^400", "error 6"},
        {"\"abc\" * 2", "error 13"},
        {"CInt(40000)", "error 6"},
        {"1 +", "compile error"},
        {"(1", "compile error"},
        {"nosuch(1)", "compile error"},
        {"twice(1, 2)", "compile error"},
    };
    for (const Case& c : cases) EXPECT_EQ(value(c.expression), c.expected) << c.expression;
}

TEST_F(BasicInstanceTest, ControlFlowAndProcedures) {
    const char* program = R"(Function Fact(n As Long) As Double
  If n <= 1 Then Fact = 1 Else Fact = n * Fact(n - 1)
End Function
Sub Bump(x As Long)
  x = x + 1
End Sub
Sub Keep(ByVal x As Long)
  x = 100
End Sub
Sub main()
  Dim i As Long, total As Long
  For i = 1 To 10 Step 3: total = total + i: Next i
  report total
  report Fact(10)
  Dim k As Long
  Bump k: Bump k
  Keep k
  report k
  Dim s As String
  Do While Len(s) < 3
    s = s & "x"
  Loop
  report s
  i = 0
  Do
    i = i + 1
    If i = 5 Then Exit Do
  Loop Until i > 100
  report i
  While i > 0
    i = i - 2
  Wend
  report i
  For i = 10 To 1 Step -1
    If i = 7 Then
      Exit For
    ElseIf i > 8 Then
      total = 0
    Else
      total = -1
    End If
  Next
  report i
  report total
  If total = -1 Then Exit Sub
  report "not reached"
End Sub
)";
    ASSERT_EQ(run(program), 0) << (errors.empty() ? "" : errors[0].message);
    std::vector<std::string> got;
    for (const bsValue& v : reported) got.push_back(describe(v));
    // The Step 3 loop adds 1 + 4 + 7 + 10 = 22. Bump takes its argument by reference, so two calls
    // bring k from 0 to 2, while Keep changes only its own copy. While takes i from 5 through 3
    // and 1 to -1. The countdown sets total to 0 at 10 and 9, to -1 at 8, and leaves i at 7; total
    // = -1 then triggers Exit Sub before the last report.
    EXPECT_EQ(got, (std::vector<std::string>{"Long 22", "Double 3628800", "Long 2", "String \"xxx\"",
                                             "Long 5", "Long -1", "Long 7", "Long -1"}));
}

TEST_F(BasicInstanceTest, CommentsContinuationsAndLineEnds) {
    const char* program = "' header line\r\nRem a remark\r\nSub main() ' trailing\r\n"
                          "  report 1 + _\r\n    2 : rem after a colon\r\nEnd Sub\r\n";
    // The underscore joins the two physical lines, so report receives 1 + 2; the carriage returns
    // must not end up in any token.
    ASSERT_EQ(run(program), 0);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(describe(reported[0]), "Long 3");
}

TEST_F(BasicInstanceTest, HostObjectsReceiveCallsGetsAndAssignments) {
    const char* program = R"(Dim kqApp As Object
Dim Part As Object
Sub main()
Set kqApp = CreateObject ("Quandor.Application")
kqApp.OpenDoc "a.prt", 1
Set Part = kqApp.ActiveDoc
Part.Rebuild
Part.Name = "bracket"
report kqApp.Count + 1
kqApp.Visible = True
Call kqApp.Save("b.prt")
kqApp.ActiveDoc.Close
report Part Is Nothing
End Sub
)";
    ASSERT_EQ(run(program), 0) << (errors.empty() ? "" : errors[0].message);
    // A member used as a statement is logged as a call, a read as a get and an assignment as a
    // let. Set Part = kqApp.ActiveDoc therefore logs just the get, and kqApp.ActiveDoc.Close logs
    // a get on App followed by a call on the child it answers.
    EXPECT_EQ(*factory.log, (std::vector<std::string>{
                                "App.OpenDoc call String \"a.prt\" Long 1", "App.ActiveDoc get",
                                "Part.Rebuild call", "Part.Name let String \"bracket\"", "App.Count get",
                                "App.Visible let True", "App.Save call String \"b.prt\"",
                                "App.ActiveDoc get", "Part.Close call"}));
    ASSERT_EQ(reported.size(), 2u);
    // The host answers 3 for Count, and the program adds 1.
    EXPECT_EQ(describe(reported[0]), "Long 4");
    // Close is an ordinary member call to the engine; the variable keeps its reference, so Part is
    // not Nothing afterwards.
    EXPECT_EQ(describe(reported[1]), "False");
}

// An open Function gets no such leniency: CompileErrorsNameTheLine expects an error for it.
TEST_F(BasicInstanceTest, JournalWithoutEndSubRuns) {
    // A journal is never closed by End Sub: the last Sub ends with the text.
    const char* journal = "Dim kqApp As Object\nSub main()\n"
                          "Set kqApp = CreateObject (\"Quandor.Application\")\nkqApp.Rebuild\n";
    ASSERT_EQ(run(journal), 0);
    EXPECT_EQ(*factory.log, std::vector<std::string>{"App.Rebuild call"});
}

TEST_F(BasicInstanceTest, RunTimeErrorsCarryNumberAndLine) {
    struct Case {
        const char* program;
        int32_t number;
        int32_t line;
    };
    const Case cases[] = {
        {"Sub main()\n  x = 1\n  y = x / 0\nEnd Sub\n", 11, 3},
        {"Dim Part As Object\nSub main()\nPart.Rebuild\nEnd Sub\n", 91, 3},
        {"Sub main()\nSet o = CreateObject(\"No.Such.Program\")\nEnd Sub\n", 429, 2},
        {"Sub main()\nSet o = CreateObject(\"Quandor.Application\")\no.Fail\nEnd Sub\n", 438, 3},
        {"Sub main()\nDim o As Object\no = 5\nEnd Sub\n", 91, 3},
        {"Sub main()\nSet o = 5\nEnd Sub\n", 424, 2},
        {"Sub main()\nDim i As Integer\ni = 40000\nEnd Sub\n", 6, 3},
        {"Sub main()\nDim d As Double\nd = \"text\"\nEnd Sub\n", 13, 3},
        {"Sub r()\nr\nEnd Sub\nSub main()\nr\nEnd Sub\n", 28, 2},
        {"Function f(x)\n  f = 1 / x\nEnd Function\nSub main()\n  report f(0)\nEnd Sub\n", 11, 2},
    };
    for (const Case& c : cases) {
        // The list keeps the errors of earlier rows; without this the check for exactly one error
        // would fail from the second row on.
        errors.clear();
        EXPECT_EQ(run(c.program), c.number) << c.program;
        // The return value, the run record and the callback must all agree on the same error.
        EXPECT_EQ(record.errorNumber, c.number) << c.program;
        EXPECT_EQ(record.errorLine, c.line) << c.program;
        ASSERT_EQ(errors.size(), 1u) << c.program;
        EXPECT_EQ(errors[0].phase, bsPhaseRun);
        EXPECT_EQ(errors[0].number, c.number);
        EXPECT_EQ(errors[0].line, c.line);
    }
}

TEST_F(BasicInstanceTest, CompileErrorsNameTheLine) {
    struct Case {
        const char* program;
        int32_t line;
        int32_t column;
        const char* message;
    };
    // Lines and columns count from 1 and point at the offending token: in x = 1 $ 2 the dollar
    // sign is character 7. An unclosed If, For or Function is reported where it opens, not where
    // its end was missed. For x = (1 + the column is 9, just past the last character, where an
    // operand should follow. Main clashes with main because names ignore case.
    const Case cases[] = {
        {"Sub main()\n  Kill \"x\"\nEnd Sub\n", 2, 3, "'Kill' is not supported"},
        {"Sub main()\n  Shell \"ls\"\nEnd Sub\n", 2, 3, "'Shell' is not supported"},
        {"Sub main()\nNew:Foo.Rebuild\nEnd Sub\n", 2, 1, "'New' is not supported"},
        {"Sub main()\nIf 1 Then\nx = 1\nEnd Sub\n", 2, 1, "'If' without 'End If'"},
        {"Sub main()\nFor i = 1 To 2\n", 2, 1, "'For' without 'Next'"},
        {"Sub main()\nNext\nEnd Sub\n", 2, 1, "'Next' without 'For'"},
        {"Sub main()\nFoo 1\nEnd Sub\n", 2, 1, "Sub or Function not defined: 'Foo'"},
        {"Sub main()\nx = twice(1, 2)\nEnd Sub\n", 2, 5, "Wrong number of arguments"},
        {"x = 1\n", 1, 1, "Statement not valid outside Sub or Function"},
        {"Sub main()\nx = (1 +\nEnd Sub\n", 2, 9, "expected an expression"},
        {"Sub main()\nx = \"abc\nEnd Sub\n", 2, 5, "unterminated string"},
        {"Sub main()\nx = 1 $ 2\nEnd Sub\n", 2, 7, "unexpected character '$'"},
        {"Sub main()\nEnd Sub\nSub Main()\nEnd Sub\n", 3, 5, "Ambiguous name"},
        {"Function f()\nx = 1\n", 1, 1, "'Function' without 'End Function'"},
        {"Sub main()\nExit For\nEnd Sub\n", 2, 6, "not within"},
        {"Sub main()\nDim a As Widget\nEnd Sub\n", 2, 10, "unknown type"},
        {"Sub main()\nx = 1 2\nEnd Sub\n", 2, 7, "expected end of statement"},
    };
    for (const Case& c : cases) {
        errors.clear();
        EXPECT_EQ(compile(c.program), bsCompileFailedReported) << c.program;
        // A failed compile leaves no code behind that could be run.
        EXPECT_EQ(code, nullptr);
        ASSERT_EQ(errors.size(), 1u) << c.program;
        EXPECT_EQ(errors[0].phase, bsPhaseCompile);
        EXPECT_EQ(errors[0].line, c.line) << c.program;
        EXPECT_EQ(errors[0].column, c.column) << c.program;
        // Rows hold just a part of the message, so wording around it may change without breaking
        // them.
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].message;
    }
}

TEST_F(BasicInstanceTest, CompileFailureWithoutCallbackIsNotReported) {
    // With both callbacks cleared the result is bsCompileFailed instead of
    // bsCompileFailedReported, which tells the caller that nobody has been shown the error yet.
    bsSetOption(instance, bsOptionErrorAtCallback, 0, static_cast<bsErrorCallback>(nullptr));
    bsSetOption(instance, bsOptionErrorCallback, 0, static_cast<bsErrorCallback>(nullptr));
    EXPECT_EQ(compile("Sub main()\nKill \"x\"\nEnd Sub\n"), bsCompileFailed);
    EXPECT_TRUE(errors.empty());
    // A run-time error is still in the record.
    EXPECT_EQ(run("Sub main()\nx = 1 / 0\nEnd Sub\n"), 11);
    EXPECT_TRUE(errors.empty());
}

TEST_F(BasicInstanceTest, DeepNestingIsAnErrorNotACrash) {
    // The parentheses balance, so depth is the sole reason for refusing this text.
    std::string deep = std::string(5000, '(') + "1" + std::string(5000, ')');
    EXPECT_EQ(value(deep), "compile error");
    // A chain of minus signs nests without any parenthesis, so the depth limit has to cover unary
    // operators as well; the short chain - -3 is accepted in the expression table.
    std::string minus = std::string(5000, '-') + "1";
    EXPECT_EQ(value(minus), "compile error");
}

TEST_F(BasicInstanceTest, ProceduresAreFoundByNameIgnoringCase) {
    ASSERT_EQ(compile("Sub Main()\nEnd Sub\nSub WithArgs(a)\nEnd Sub\n"), bsCompileDone);
    // Zero means found here, so a caller must compare with bsErrNotDefined and not test for a
    // non-zero result.
    EXPECT_EQ(bsFindProcedure(code, "main"), 0);
    EXPECT_EQ(bsFindProcedure(code, "MAIN"), 0);
    EXPECT_EQ(bsFindProcedure(code, "other"), bsErrNotDefined);
    EXPECT_EQ(bsFindProcedure(code, "WithArgs"), bsErrNotDefined); // takes arguments
    // Filled by hand because the run helper always starts main; the unknown name is looked up at
    // run time and gives the same code as bsFindProcedure.
    bsRunRecord r;
    r.instance = instance;
    r.code = code;
    std::strcpy(r.procedureName, "missing");
    EXPECT_EQ(bsRun(&r), bsErrNotDefined);
}

TEST(BasicInstance, CreationChecksItsVersion) {
    int32_t error = 0;
    EXPECT_EQ(bsCreateInstance(2, 0, &error, 0, 0), nullptr);
    EXPECT_NE(error, 0);
    // The text is valid and no instance is set, so the missing instance alone makes the compile
    // fail.
    bsCompileRecord rec;
    rec.text = "Sub main()\nEnd Sub\n";
    EXPECT_EQ(bsCompile(&rec), bsCompileFailed); // no instance
    EXPECT_EQ(bsRun(nullptr), bsErrInvalidCall);
}
