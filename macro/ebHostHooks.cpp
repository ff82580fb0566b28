// Default host services of the macro engine and the formatting of host strings.
#include "macro/ebHostHooks.h"
#include "macro/ebInternal.h"
#include <cstdio>
#include <ctime>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

ebMessageHandler::~ebMessageHandler() = default;
ebStringTable::~ebStringTable() = default;
ebHelpHandler::~ebHelpHandler() = default;

namespace {

// These pointers are borrowed: whoever installs a handler must keep it alive until another one, or
// null, takes its place, because the functions below read the pointer afresh on every call.
ebMessageHandler* messageHandler = nullptr;
ebStringTable* stringTable = nullptr;
ebHelpHandler* helpHandler = nullptr;
ebTextSource userNameSource = nullptr;
ebTextSource dateSource = nullptr;

// Texts for the messages this library shows, used until the host supplies its table.
const char* defaultText(int id) {
    switch (id) {
    case ebMsgEngineNotStarted: return "The Basic engine could not be started.";
    case ebMsgCompileFailed: return "The macro could not be compiled.";
    case ebMsgMacroError: return "The macro stopped with error %1 (%2).";
    // The trailing space matters: eb_ReadMacroFile appends the file name directly to this text.
    case ebMsgCannotOpen: return "Cannot open the file ";
    case ebMsgJournalFailed: return "The journal could not be started.";
    // The digits are positions in the argument list given to eb_formatString, so a reworded text
    // may move the placeholders but must keep their numbers.
    case ebMsgErrorAt: return "%1, line %2, column %3: %4";
    case ebMsgError: return "%1, line %2: %3";
    case ebMsgCannotWrite: return "The macro file could not be written.";
    case ebMsgEditorFailed1: return "The macro editor could not be started.";
    case ebMsgEditorFailed2: return "The macro editor could not prepare the macro.";
    case ebMsgEditorFailed3: return "The macro editor could not read the edited macro.";
    default: return nullptr;
    }
}

} // namespace

void eb_setMessageHandler(ebMessageHandler* handler) { messageHandler = handler; }
void eb_setStringTable(ebStringTable* table) { stringTable = table; }
void eb_setHelpHandler(ebHelpHandler* handler) { helpHandler = handler; }
void eb_setUserNameSource(ebTextSource source) { userNameSource = source; }
void eb_setDateSource(ebTextSource source) { dateSource = source; }

CString eb_loadString(int messageId) {
    // An installed table answers for every identifier and its result is returned as it is, so the
    // built-in texts are not consulted even when the table gives back an empty string.
    if (stringTable) return stringTable->loadString(messageId);
    const char* text = defaultText(messageId);
    if (text) return CString(text);
    CString s;
    // An identifier without a built-in text still yields something to show: 5 becomes "Message 5".
    s.Format("Message %d", messageId);
    return s;
}

CString eb_formatString(int messageId, std::initializer_list<CString> args) {
    const CString text = eb_loadString(messageId);
    const std::u16string& pattern = text.units();
    std::vector<CString> values(args);
    std::u16string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        // Placeholders have one digit from 1 to 9, so "%12" means the first argument followed by
        // the character 2. The length test keeps a '%' at the very end from reading past the
        // pattern.
        if (pattern[i] == u'%' && i + 1 < pattern.size() && pattern[i + 1] >= u'1' && pattern[i + 1] <= u'9') {
            size_t k = static_cast<size_t>(pattern[i + 1] - u'1');
            if (k < values.size()) {
                out += values[k].units();
                // This steps onto the digit and the loop's own increment steps past it.
                ++i;
                continue;
            }
        }
        // A placeholder with no matching argument also ends up here and is copied literally, the
        // '%' now and its digit in the next round.
        out += pattern[i];
    }
    return CString(out);
}

void eb_messageBoxText(int messageId, const CString& text) {
    if (messageHandler) {
        messageHandler->messageBox(messageId, text);
        return;
    }
    std::fprintf(stderr, "zepebu message %d: %s\n", messageId, text.toUtf8().c_str());
}

void eb_messageBox(int messageId) { eb_messageBoxText(messageId, eb_loadString(messageId)); }

void eb_showHelp(const CString& helpFile, void* window, unsigned command, uintptr_t data) {
    if (helpHandler) {
        helpHandler->showHelp(helpFile, window, command, data);
        return;
    }
    std::fprintf(stderr, "zepebu help: file \"%s\" command 0x%04x data %llu\n", helpFile.toUtf8().c_str(),
                 command, static_cast<unsigned long long>(data));
}

CString eb_userName() {
    // Text from an installed source is returned unchanged; the limit of 30 characters below
    // applies only to the name read from the system.
    if (userNameSource) return userNameSource();
    // Read into room for 30 characters and the terminator; a longer name counts as unreadable.
    std::string name;
    // The strings that pw points to live in this buffer, so the name has to be copied out before
    // the buffer goes away.
    std::vector<char> buffer(16384);
    struct passwd pw;
    struct passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry, leaving found null, hence the separate
    // test before the login name is tried instead.
    if (getpwuid_r(geteuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        name = found->pw_name;
    else {
        char login[256] = {};
        if (getlogin_r(login, sizeof login) == 0) name = login;
    }
    CString result(name);
    // A name of exactly 30 units passes; one of 31 gives an empty string, not a shortened name.
    if (result.GetLength() > 30) return CString();
    return result;
}

CString eb_dateText() {
    if (dateSource) return dateSource();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[16] = {};
    // If the local time cannot be had, the zeroed buffer yields an empty date.
    if (localtime_r(&now, &local)) std::strftime(text, sizeof text, "%m/%d/%y", &local);
    return CString(text);
}
