// A recording automation object for the Basic engine and the macro engine: every member a
// program reaches is logged as "Name.Member kind args"; "ActiveDoc" answers a child object
// named "Part", "Count" answers 3 and "Fail" answers error 438.
#pragma once
#include "basic/bsEngine.h"
#include <memory>
#include <string>
#include <vector>

namespace zep {
namespace fixtures {

// How the log writes a call: typed names each argument's type ("Long 1", "String \"a\"") and
// tells Let from Set; plain writes bare values ("1", "\"a\"") and both assignments as "put".
enum class LogStyle { typed, plain };

// A value as the typed log writes it: "Long 1", "String \"a\"", "Nothing"...
std::string describe(const bsValue& v);

class RecordingObject : public bsAutomationObject {
public:
    RecordingObject(std::string name, std::shared_ptr<std::vector<std::string>> log, LogStyle style)
        : name_(std::move(name)), log_(std::move(log)), style_(style) {}
    int32_t invoke(const std::string& member, bsInvokeKind kind, const std::vector<bsValue>& args,
                   bsValue& result) override;

private:
    std::string name_;
    std::shared_ptr<std::vector<std::string>> log_;
    LogStyle style_;
};

// Makes recording objects into one log; the host application's object is named "App".
class RecordingFactory : public bsObjectFactory {
public:
    explicit RecordingFactory(LogStyle style) : style_(style) {}
    std::shared_ptr<bsAutomationObject> createObject(const std::string& progId) override;

    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    int created = 0;

private:
    LogStyle style_;
};

} // namespace fixtures
} // namespace zep
