// What the macro engine needs of its host and platform, as replaceable handlers: message
// boxes, the host's string table, the help viewer, and the user name and date written into
// file headers. Every default works without a window: messages and help requests are logged.
#pragma once
#include "macro/ebExport.h"
#include "mfc/CString.h"
#include <cstdint>

// A message box with an OK button: the host message identifier and the text to show.
class ZEPEBU_API ebMessageHandler {
public:
    virtual ~ebMessageHandler();
    virtual void messageBox(int messageId, const CString& text) = 0;
};

// The host's string table: the text of a message identifier.
class ZEPEBU_API ebStringTable {
public:
    virtual ~ebStringTable();
    virtual CString loadString(int messageId) = 0;
};

// Help viewer commands, with the values the help requests of the macro editor use.
enum ebHelpCommand_e : unsigned {
    ebHelpContext = 0x0001,  // data: context number
    ebHelpContents = 0x0003, // data: 0
    ebHelpKey = 0x0101,      // data: address of the keyword (zero-terminated multibyte text)
    ebHelpCommand = 0x0102,  // data: address of the command text
};

class ZEPEBU_API ebHelpHandler {
public:
    virtual ~ebHelpHandler();
    virtual void showHelp(const CString& helpFile, void* window, unsigned command, uintptr_t data) = 0;
};

typedef CString (*ebTextSource)();

// Each setter takes a handler that is not owned; null restores the default.
ZEPEBU_API void eb_setMessageHandler(ebMessageHandler* handler);
ZEPEBU_API void eb_setStringTable(ebStringTable* table);
ZEPEBU_API void eb_setHelpHandler(ebHelpHandler* handler);
// The login name (default: the current user's, empty when longer than 30 characters) and
// the date text MM/DD/YY (default: today's).
ZEPEBU_API void eb_setUserNameSource(ebTextSource source);
ZEPEBU_API void eb_setDateSource(ebTextSource source);
