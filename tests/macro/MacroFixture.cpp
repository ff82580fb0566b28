/*
 * Separates each macro test from the process around it and records what the macro engine does to
 * its host. SetUp points TMPDIR at a directory of the test's own, installs the fixture as message
 * and help handler with a fixed user and date, and registers the object factory; TearDown takes
 * this back. Message boxes and help requests collect in lists, while calls on a RecordingObject
 * become text entries in a log, so tests compare plain values and file contents.
 */
#include "MacroFixture.h"
#include "basic/bsEngine.h"
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace macrotest {

// The apostrophe makes the line a Basic comment; with the space and 78 stars it is 80 characters
// long.
const std::string MacroTest::stars = "' " + std::string(78, '*');

namespace {
// Strings get quotes, so the text "5" and the number 5 look different in the log.
std::string describe(const bsValue& v) {
    switch (v.type) {
    case bsTypeBoolean: return v.boolean ? "True" : "False";
    case bsTypeInteger:
    case bsTypeLong: return std::to_string(v.integer);
    case bsTypeDouble: {
        char buf[40];
        // %g keeps six significant digits: 2.50 is logged as 2.5 and 1234567.0 as 1.23457e+06.
        std::snprintf(buf, sizeof buf, "%g", v.number);
        return buf;
    }
    case bsTypeString: return "\"" + v.text + "\"";
    case bsTypeObject: return "object";
    default: return "empty";
    }
}
CString testUser() { return CString("tester"); }
CString testDate() { return CString("01/02/24"); }
} // namespace

int32_t RecordingObject::invoke(const std::string& member, bsInvokeKind kind,
                                const std::vector<bsValue>& args, bsValue& result) {
    // A typical entry is the object's name, a dot, the member and the kind, then the arguments, as
    // in "Part.Rebuild call". A kind that is neither call nor get is logged as put.
    std::string entry = name_ + "." + member + (kind == bsInvokeCall ? " call" : kind == bsInvokeGet ? " get" : " put");
    for (const bsValue& a : args) entry += " " + describe(a);
    log_->push_back(entry);
    // The document object is new on each request but writes to the same log, so calls on it and on
    // its parent stay in one sequence.
    if (member == "ActiveDoc") result = bsValue::makeObject(std::make_shared<RecordingObject>("Part", log_));
    return 0;
}

void MacroTest::SetUp() {
    zep::TempDirTest::SetUp();
    const char* tmp = std::getenv("TMPDIR");
    hadTmp_ = tmp != nullptr;
    // The value is copied before setenv below, because the pointer from getenv may no longer be
    // valid once the variable changes.
    if (tmp) previousTmp_ = tmp;
    std::filesystem::create_directory(tmpDir());
    setenv("TMPDIR", tmpDir().c_str(), 1);
    eb_setMessageHandler(this);
    eb_setHelpHandler(this);
    eb_setUserNameSource(testUser);
    eb_setDateSource(testDate);
    bsRegisterObjectFactory("Quandor.Application", &factory);
}

// The handlers are registered as pointers to this fixture, so they are cleared before it is
// destroyed.
void MacroTest::TearDown() {
    bsRevokeObjectFactory("Quandor.Application");
    eb_setMessageHandler(nullptr);
    eb_setHelpHandler(nullptr);
    eb_setUserNameSource(nullptr);
    eb_setDateSource(nullptr);
    if (hadTmp_) setenv("TMPDIR", previousTmp_.c_str(), 1);
    else unsetenv("TMPDIR");
    zep::TempDirTest::TearDown();
}

void MacroTest::messageBox(int messageId, const CString& text) { messages.push_back({messageId, text.toUtf8()}); }

void MacroTest::showHelp(const CString& helpFile, void*, unsigned command, uintptr_t data) {
    help.push_back({helpFile.toUtf8(), command, data});
}

// A file that cannot be opened reads as an empty string; exists() tells that apart from an empty
// file.
std::string MacroTest::read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void MacroTest::write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

bool MacroTest::exists(const std::string& path) { return std::filesystem::exists(path); }

// The order of the names is whatever the directory iterator gives, and the iterator throws if the
// directory is gone.
std::vector<std::string> MacroTest::tmpEntries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(tmpDir())) names.push_back(e.path().filename().string());
    return names;
}

} // namespace macrotest
