// Helpers shared inside the macro engine library.
#pragma once
#include "mfc/CString.h"
#include <cstdint>
#include <initializer_list>

class ebEngine_c;

// Message identifiers of the host's string table.
enum ebMessageId {
    ebMsgEngineNotStarted = 10108,
    ebMsgCompileFailed = 10110,
    ebMsgMacroError = 10111,   // %1 error number, %2 second number
    ebMsgCannotOpen = 10114,   // followed directly by the file name
    ebMsgJournalFailed = 10232,
    ebMsgErrorAt = 10936,      // %1 macro, %2 and %3 numbers, %4 engine text
    ebMsgError = 10937,        // %1 macro, %2 number, %3 engine text
    ebMsgCannotWrite = 11821,
    ebMsgEditorFailed1 = 11822,
    ebMsgEditorFailed2 = 11823,
    ebMsgEditorFailed3 = 11824,
};

CString eb_loadString(int messageId);
// The host string with %1, %2, ... replaced by args in one pass.
CString eb_formatString(int messageId, std::initializer_list<CString> args);
void eb_messageBox(int messageId);
void eb_messageBoxText(int messageId, const CString& text);
void eb_showHelp(const CString& helpFile, void* window, unsigned command, uintptr_t data);
CString eb_userName();
CString eb_dateText();

// The file as zero-terminated text (free with std::free), or null after telling the user.
char* eb_ReadMacroFile(const CString& name);
int eb_WriteMacroFile(const char* text, const CString& name, int* messageId);
int32_t eb_HelpCallback(void* window, uint32_t request, int32_t key, uintptr_t data, void* engine);
// The name of the macro being run or checked, for the error callbacks.
CString& eb_currentMacroName();
