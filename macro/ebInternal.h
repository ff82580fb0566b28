// Helpers shared inside the macro engine library.
#pragma once
#include "macro/ebMessageIds.h"
#include "mfc/CString.h"
#include <cstdint>
#include <initializer_list>

class ebEngine_c;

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
