// A Basic engine instance for each test, with an extension function "report" that records what
// a program hands it, an error callback that records every error, and a recording host object
// registered as "Quandor.Application".
#pragma once
#include "basic/bsEngine.h"
#include "tests/support/TempDir.h"
#include "tests/support/recordingObject.h"
#include <memory>
#include <string>
#include <vector>

namespace basictest {

struct ReportedError {
    std::string message;
    int32_t number;
    int32_t line;
    int32_t column;
    int32_t phase;
};

using zep::fixtures::describe;
using zep::fixtures::RecordingFactory;

class BasicInstanceTest : public zep::TempDirTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Compiles text: the compile result; code is kept for run().
    int16_t compile(const std::string& text);
    // Compiles and runs main: the run-time error number (0 when it ran), -1 when it did not
    // compile.
    int32_t run(const std::string& text);
    // Runs "Sub main() / report <expression> / End Sub" and returns the reported value, or
    // "error N" for a run-time error and "compile error" when it did not compile.
    std::string value(const std::string& expression);

    bsInstance* instance = nullptr;
    bsCode* code = nullptr;
    bsRunRecord record;
    RecordingFactory factory{zep::fixtures::LogStyle::typed};
    static std::vector<bsValue> reported;
    static std::vector<ReportedError> errors;

public:
    static std::vector<bsValue>& reportedValues();
    static std::vector<ReportedError>& reportedErrors();
};

} // namespace basictest
