// The macro editor entry of the Basic engine. There is no window here: the dialog hands the
// text to a replaceable editor handler. The default runs the user's $VISUAL or $EDITOR when a
// terminal is attached and answers "closed" otherwise.
#pragma once
#include "basic/bsExport.h"
#include "basic/bsEngine.h"
#include <cstdint>
#include <string>

// Help callback of the dialog: window, request code, key character, data word and the value
// stored beside it in the block; returns 0.
typedef int32_t (*bsHelpCallback)(void* window, uint32_t request, int32_t key, uintptr_t data,
                                  void* helpData);
enum : uint32_t { bsHelpRequest = 269 };
enum : int32_t { bsUseDefault = static_cast<int32_t>(0x80000000u) };

struct bsEditorBlock {
    uint32_t size = sizeof(bsEditorBlock);
    bsInstance* instance = nullptr;
    const char* text = nullptr;      // the macro text
    char* editedText = nullptr;      // set when the dialog returns 1; release with bsReleaseMemory
    const char* fileName = nullptr;
    int32_t x = bsUseDefault, y = bsUseDefault, width = bsUseDefault, height = bsUseDefault;
    intptr_t hostValue = 0;          // the value the host hands to its editor
    char entryName[64] = {};         // the entry procedure, "Main"
    bsHelpCallback helpCallback = nullptr;
    void* helpData = nullptr;
};

// Results of the dialog: saved (edited text in the block), closed without saving, failures.
enum : int32_t {
    bsEditorSaved = 1,
    bsEditorClosed = 0,
    bsEditorCannotStart = -1,
    bsEditorCannotPrepare = -2,
    bsEditorCannotReadBack = -3,
};

class BASIC_API bsEditorHandler {
public:
    virtual ~bsEditorHandler();
    // Edits block.text; on bsEditorSaved puts the new text into edited.
    virtual int32_t edit(const bsEditorBlock& block, std::string& edited) = 0;
};

// An editor program run on a copy of the text in a private temporary directory. The command
// is split at blanks (no shell); the file name is appended as the last argument. With
// requireTerminal, it answers bsEditorClosed unless standard input and output are terminals.
class BASIC_API bsExternalEditor : public bsEditorHandler {
public:
    bsExternalEditor(const std::string& command, bool requireTerminal);
    int32_t edit(const bsEditorBlock& block, std::string& edited) override;

private:
    std::string m_command;
    bool m_requireTerminal;
};

// Replaces the editor handler (not owned); null restores the default.
BASIC_API void bsSetEditorHandler(bsEditorHandler* handler);
// Runs the editor on the block: one of the results above.
BASIC_API int32_t bsEditorDialog(bsEditorBlock* block);
