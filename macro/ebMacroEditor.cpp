// Editing a macro in the engine's editor; a failed write-back reopens the editor on the edited
// text so that no edit is lost. Help requests go to the help viewer.
#include "basic/bsEditor.h"
#include "macro/ebHostHooks.h"
#include "macro/ebInternal.h"
#include "macro/ebSummitEngine.h"
#include <cstdlib>
#include <cstring>
#include <string>

// Returns 1 only when every byte was written and the close succeeded; messageId is set only on
// failure. Opening with "w+" empties an existing file at once, so after a failed write the old
// content is gone and the caller's text is the copy to keep.
int eb_WriteMacroFile(const char* text, const CString& name, int* messageId) {
    CString path = name.Find(CString(".kqb")) >= 0 ? name : name + CString(".kqb");
    std::FILE* f = std::fopen(path.toUtf8().c_str(), "w+");
    if (!f) {
        if (messageId) *messageId = ebMsgCannotWrite;
        return 0;
    }
    size_t length = text ? std::strlen(text) : 0;
    bool ok = std::fwrite(text, 1, length, f) == length;
    // The close comes first in the expression so that the file is closed even after a short write.
    // Buffered data may reach the disk only here, so its result counts as much as that of the
    // write.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        // A short write (a full disk) must not pass for a saved edit.
        if (messageId) *messageId = ebMsgCannotWrite;
        return 0;
    }
    return 1;
}

int32_t eb_HelpCallback(void* window, uint32_t request, int32_t key, uintptr_t data, void* engine) {
    if (!engine || request != bsHelpRequest) return 0;
    const CString& helpFile = static_cast<ebEngine_c*>(engine)->getHelpFileName();
    static const char search[] = "Search()";
    switch (key) {
    // Only the low 16 bits of data form the context number: 0x00021234 asks for context 0x1234.
    case ',': eb_showHelp(helpFile, window, ebHelpContext, data & 0xFFFF); break;
    case '.': eb_showHelp(helpFile, window, ebHelpKey, data); break;
    case '1': eb_showHelp(helpFile, window, ebHelpContents, 0); break;
    case '2':
        eb_showHelp(helpFile, window, ebHelpContents, 0);
        eb_showHelp(helpFile, window, ebHelpCommand, reinterpret_cast<uintptr_t>(search));
        break;
    // Any other key is itself the context number.
    default: eb_showHelp(helpFile, window, ebHelpContext, static_cast<uintptr_t>(key)); break;
    }
    return 0;
}

int ebSummitEngine_c::runEditorDialog(const char* text, char** edited, ebEditorHost_c* host, const char* fileName) {
    bsEditorBlock block;
    block.instance = m_engineInstance;
    block.text = text;
    block.fileName = fileName;
    block.hostValue = host ? host->editorValue() : 0;
    std::strcpy(block.entryName, "Main");
    block.helpCallback = eb_HelpCallback;
    block.helpData = this;
    int32_t result = bsEditorDialog(&block);
    // The edited text passes to the caller only when it was saved and the caller asked for it;
    // otherwise it is released here, so no outcome leaks it.
    if (result == bsEditorSaved && edited) {
        *edited = block.editedText;
    } else if (block.editedText) {
        bsReleaseMemory(block.editedText);
    }
    return result;
}

int ebSummitEngine_c::editMacro(const CString& file, ebEditorHost_c* host, int) {
    if (!m_engineInstance) return 0;
    // A null result needs no message here, because the reader has already told the user.
    char* current = eb_ReadMacroFile(file);
    if (!current) return 0;
    // The first text comes from calloc and later ones from the engine, and each must go back to
    // its own allocator. This flag records which kind current holds.
    bool currentFromEngine = false;
    auto releaseCurrent = [&]() {
        if (currentFromEngine) bsReleaseMemory(current);
        else std::free(current);
        current = nullptr;
    };
    std::string name = file.toUtf8();
    int result;
    // Each round edits current. The loop ends when a write succeeds or when the editor returns
    // without a saved text; a failed write makes the edited text the input of the next round.
    for (;;) {
        char* edited = nullptr;
        result = runEditorDialog(current, &edited, host, name.c_str());
        if (result != bsEditorSaved || !edited) break;
        int messageId = 0;
        if (eb_WriteMacroFile(edited, file, &messageId)) {
            bsReleaseMemory(edited);
            break;
        }
        eb_messageBox(messageId);
        // The old text must be released before current and the flag change, since releaseCurrent
        // picks the deallocator by the flag.
        releaseCurrent();
        current = edited;
        currentFromEngine = true;
    }
    if (result == bsEditorCannotReadBack) eb_messageBox(ebMsgEditorFailed3);
    else if (result == bsEditorCannotPrepare) eb_messageBox(ebMsgEditorFailed2);
    else if (result == bsEditorCannotStart) eb_messageBox(ebMsgEditorFailed1);
    releaseCurrent();
    // The result says that the editor was called, not that anything was saved: 1 is also returned
    // after a cancelled edit or one of the failures reported above.
    return 1;
}
