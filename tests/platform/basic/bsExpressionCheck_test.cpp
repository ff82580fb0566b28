// The lone-expression check that stands between caller text and generated code.
#include "basic/bsEngine.h"
#include <gtest/gtest.h>

// Runs bsCheckExpression over a table of texts and takes a return of zero as acceptance. The
// accepted rows combine numbers, operators and numeric functions; the refused ones add a second
// statement after a colon or line end, use strings, variables or host calls, or stop short. A
// refusal must also come with a message that is not empty.
TEST(BasicExpressionCheck, AcceptsOnlyOneNumericExpression) {
    struct Case {
        const char* text;
        bool accepted;
    };
    const Case cases[] = {
        {"2*(3+4)^2", true},
        {"-Sqr(4) + Abs(-1) * 1.5e3", true},
        {"(1 < 2) + Int(2.7)", true},
        {"1: Kill \"x\"", false},
        {"1 : Kill \"x\"", false},
        {"1\nKill \"x\"", false},
        {"1\r\nKill \"x\"", false},
        {"1\rKill \"x\"", false},
        {"Kill \"x\"", false},
        {"1) : Kill (\"x\"", false},
        {"CreateObject(\"Quandor.Application\").Quit", false},
        {"\"a\" & Shell(\"ls\")", false},
        {"setResultValue(TRUE, 5)", false},
        {"result", false},
        {"x + 1", false},
        {"Sqr", false},
        {"Nothing", false},
        {"1 +", false},
        {"", false},
        {"1 2", false},
        {"1 _", false},
        {"1 + _  ", false},
    };
    for (const Case& c : cases) {
        int32_t column = -1;
        // Reset for every row, so a message found after a refusal was set by that call.
        const char* message = nullptr;
        int32_t r = bsCheckExpression(c.text, &column, &message);
        EXPECT_EQ(r == 0, c.accepted) << c.text;
        if (!c.accepted) {
            ASSERT_NE(message, nullptr);
            EXPECT_GT(std::string(message).size(), 0u) << c.text;
        }
    }
    // Null text is refused too, and the column and message arguments may be left out.
    EXPECT_NE(bsCheckExpression(nullptr), 0);
}
