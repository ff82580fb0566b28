/*
 * Puts a test in the host's place: SetUp makes a private temporary directory, points TMPDIR at it,
 * then installs the hooks and the object factory. While the test runs, message boxes and help
 * requests arrive through the hooks and pile up in vectors the test reads. The hooks are given the
 * fixture itself, so TearDown withdraws them before the fixture ends.
 */
#include "tests/support/macroHostTest.h"
#include "basic/bsEngine.h"
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace macrotest {

const std::string MacroHostTest::stars = "' " + std::string(78, '*');

namespace {
CString testUser() { return CString("tester"); }
CString testDate() { return CString("01/02/24"); }
} // namespace

void MacroHostTest::SetUp() {
    zep::TempDirTest::SetUp();
    const char* tmp = std::getenv("TMPDIR");
    // Kept apart from the text, so that TearDown can tell a variable that was unset from one that
    // was set to nothing.
    hadTmp_ = tmp != nullptr;
    if (tmp) previousTmp_ = tmp;
    std::filesystem::create_directory(tmpDir());
    setenv("TMPDIR", tmpDir().c_str(), 1);
    eb_setMessageHandler(this);
    eb_setHelpHandler(this);
    eb_setUserNameSource(testUser);
    eb_setDateSource(testDate);
    bsRegisterObjectFactory("Quandor.Application", &factory);
}

void MacroHostTest::TearDown() {
    bsRevokeObjectFactory("Quandor.Application");
    eb_setMessageHandler(nullptr);
    eb_setHelpHandler(nullptr);
    eb_setUserNameSource(nullptr);
    eb_setDateSource(nullptr);
    if (hadTmp_) setenv("TMPDIR", previousTmp_.c_str(), 1);
    else unsetenv("TMPDIR");
    // The base goes last, once TMPDIR no longer names a place inside its directory.
    zep::TempDirTest::TearDown();
}

void MacroHostTest::messageBox(int messageId, const CString& text) { messages.push_back({messageId, text.toUtf8()}); }

void MacroHostTest::showHelp(const CString& helpFile, void*, unsigned command, uintptr_t data) {
    help.push_back({helpFile.toUtf8(), command, data});
}

// A file that cannot be opened reads as an empty string; exists() tells the two apart.
std::string MacroHostTest::read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void MacroHostTest::write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

bool MacroHostTest::exists(const std::string& path) { return std::filesystem::exists(path); }

std::vector<std::string> MacroHostTest::tmpEntries() const {
    std::vector<std::string> names;
    // The iterator promises no order, so sort the names before comparing several.
    for (const auto& e : std::filesystem::directory_iterator(tmpDir())) names.push_back(e.path().filename().string());
    return names;
}

} // namespace macrotest
