// The host side of the macro engine tests: captured message boxes and help requests, a fixed
// user name and date, a private TMPDIR inside the test's directory, and a recording
// automation object registered as "Quandor.Application".
#pragma once
#include "basic/bsValue.h"
#include "macro/ebHostHooks.h"
#include "tests/support/TempDir.h"
#include "tests/support/recordingObject.h"
#include <memory>
#include <string>
#include <vector>

namespace macrotest {

struct Message {
    int id;
    std::string text;
};

struct HelpRequest {
    std::string file;
    unsigned command;
    uintptr_t data;
};

using zep::fixtures::RecordingFactory;

class MacroHostTest : public zep::TempDirTest, public ebMessageHandler, public ebHelpHandler {
public:
    static const std::string stars;

protected:
    void SetUp() override;
    void TearDown() override;
    void messageBox(int messageId, const CString& text) override;
    void showHelp(const CString& helpFile, void* window, unsigned command, uintptr_t data) override;

    static std::string read(const std::string& path);
    static void write(const std::string& path, const std::string& text);
    static bool exists(const std::string& path);
    std::string tmpDir() const { return (dir() / "tmp").string(); }
    // The entries of the private TMPDIR.
    std::vector<std::string> tmpEntries() const;

    std::vector<Message> messages;
    std::vector<HelpRequest> help;
    RecordingFactory factory{zep::fixtures::LogStyle::plain};

private:
    std::string previousTmp_;
    bool hadTmp_ = false;
};

} // namespace macrotest
