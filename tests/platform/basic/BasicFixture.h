// A Basic engine instance with an extension function "report" that records what a program
// hands it, an error callback that records every error, and a recording host object.
#pragma once
#include "basic/bsEngine.h"
#include "tests/support/TempDir.h"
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

// Logs every member reached, as "Name.Member(args)" with the kind; "ActiveDoc" answers a
// child object named "Part"; "Fail" answers error 438.
class RecordingObject : public bsAutomationObject {
public:
    RecordingObject(std::string name, std::shared_ptr<std::vector<std::string>> log)
        : name_(std::move(name)), log_(std::move(log)) {}
    int32_t invoke(const std::string& member, bsInvokeKind kind, const std::vector<bsValue>& args,
                   bsValue& result) override;

private:
    std::string name_;
    std::shared_ptr<std::vector<std::string>> log_;
};

class RecordingFactory : public bsObjectFactory {
public:
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    int created = 0;
    std::shared_ptr<bsAutomationObject> createObject(const std::string& progId) override {
        ++created;
        return std::make_shared<RecordingObject>(progId == "Quandor.Application" ? "App" : progId, log);
    }
};

std::string describe(const bsValue& v);

class BasicTest : public zep::TempDirTest {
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
    RecordingFactory factory;
    static std::vector<bsValue> reported;
    static std::vector<ReportedError> errors;

public:
    static std::vector<bsValue>& reportedValues();
    static std::vector<ReportedError>& reportedErrors();
};

} // namespace basictest
