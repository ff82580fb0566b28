/*
 * Writes each call on an automation object as one line of a log, then picks the answer from the
 * member's name. The factory and the objects it makes, children included, share one log, so its
 * lines stand in call order across objects.
 */
#include "tests/support/recordingObject.h"
#include <cstdio>

namespace zep {
namespace fixtures {

std::string describe(const bsValue& v) {
    switch (v.type) {
    case bsTypeEmpty: return "Empty";
    case bsTypeBoolean: return v.boolean ? "True" : "False";
    case bsTypeInteger: return "Integer " + std::to_string(v.integer);
    case bsTypeLong: return "Long " + std::to_string(v.integer);
    case bsTypeDouble: {
        char buf[64];
        // 17 significant digits bring back the exact double: 0.1 is logged as 0.10000000000000001,
        // where the plain style writes 0.1.
        std::snprintf(buf, sizeof buf, "Double %.17g", v.number);
        return buf;
    }
    case bsTypeString: return "String \"" + v.text + "\"";
    case bsTypeObject: return v.object ? "Object" : "Nothing";
    default: return "?";
    }
}

namespace {

std::string describePlain(const bsValue& v) {
    switch (v.type) {
    case bsTypeBoolean: return v.boolean ? "True" : "False";
    case bsTypeInteger:
    case bsTypeLong: return std::to_string(v.integer);
    case bsTypeDouble: {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%g", v.number);
        return buf;
    }
    case bsTypeString: return "\"" + v.text + "\"";
    case bsTypeObject: return "object";
    default: return "empty";
    }
}

// An assignment of Long 1 to Size on App reads "App.Size let Long 1" in the typed style and
// "App.Size put 1" in the plain one.
const char* kindName(bsInvokeKind kind, LogStyle style) {
    if (kind == bsInvokeCall) return " call";
    if (kind == bsInvokeGet) return " get";
    if (style == LogStyle::plain) return " put";
    return kind == bsInvokeLet ? " let" : " set";
}

} // namespace

int32_t RecordingObject::invoke(const std::string& member, bsInvokeKind kind,
                                const std::vector<bsValue>& args, bsValue& result) {
    std::string entry = name_ + "." + member + kindName(kind, style_);
    for (const bsValue& a : args) entry += " " + (style_ == LogStyle::typed ? describe(a) : describePlain(a));
    // Logged before the answer is chosen, so a call that fails leaves its line too.
    log_->push_back(entry);
    if (member == "Fail") return bsErrMemberNotSupported;
    // The child gets the same log and style; members not named here leave result as the caller
    // passed it.
    if (member == "ActiveDoc") result = bsValue::makeObject(std::make_shared<RecordingObject>("Part", log_, style_));
    if (member == "Count") result = bsValue::makeLong(3);
    return 0;
}

std::shared_ptr<bsAutomationObject> RecordingFactory::createObject(const std::string& progId) {
    ++created;
    return std::make_shared<RecordingObject>(progId == "Quandor.Application" ? "App" : progId, log, style_);
}

} // namespace fixtures
} // namespace zep
