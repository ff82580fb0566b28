// The recorder of the user's actions: the journal and macro files with their headers and
// preamble, menu picks as Basic statements. Base of the Basic-engine host ebSummitEngine_c,
// which overrides the virtual operations to run, check and edit macros.
#pragma once
#include "basic/bsEngine.h"
#include "macro/ebExport.h"
#include "mfc/CString.h"
#include <cstdint>
#include <cstdio>

// The host's document types, for temporary macros.
enum kqDocumentTypes_e { kqPartDocument = 1, kqAssemblyDocument = 2 };

// What the host hands to the macro editor: the value the editor receives from it.
class ZEPEBU_API ebEditorHost_c {
public:
    virtual ~ebEditorHost_c();
    virtual intptr_t editorValue() const = 0;
};

class ZEPEBU_API ebEngine_c {
public:
    ebEngine_c();
    virtual ~ebEngine_c();
    ebEngine_c(const ebEngine_c&) = delete;
    ebEngine_c& operator=(const ebEngine_c&) = delete;

    // Base versions do nothing and return 0.
    virtual int runMacro(const CString& file, int showErrors);
    virtual int checkMacro(const CString& file, int ignored, int showErrors);
    virtual int editMacro(const CString& file, ebEditorHost_c* host, int ignored);
    virtual int spareOperation();

    int isRecording() const;
    int isPaused() const;
    void startJournal();
    void stopJournal();
    void writeJournalLine(const CString& text);
    int startMacroFile(const CString& name, int fullHeader);
    int startTempRelMacroFile(const CString& name, kqDocumentTypes_e docType, CString& path);
    int endMacroFile();
    // Finishes the macro and moves it to dest; a failed move raises CFileException.
    int saveMacroFile(const CString& dest);
    int abortMacroFile();
    int removeMacroFile(const CString& name);
    int writeText(const CString& text);
    int writeLine(const CString& text);
    int writeMacroLine(const CString& text);
    int recordMenuPickInMacro(const CString& className, const CString& member, const CString& ignored);
    const CString& getHelpFileName() const;
    void setHelpFileName(const CString& name);

    // Engine work on a text or file (1 done, 0 failed), extension registration and the
    // engine's two error callbacks.
    int runMain(const char* text, int showErrors);
    int compileText(const char* text, int showErrors);
    int processMacroFile(const CString& file, int mode, int showErrors); // mode 0 check, 1 run
    int registerExtensionLibrary(const char* libraryName, bsExtTable* finished, bsDispatcher dispatcher);
    void setErrorAtCallback(bsErrorCallback callback);
    void setErrorCallback(bsErrorCallback callback);

protected:
    void writeToFile(std::FILE* file, const CString& text);
    void writeJournalText(const CString& text);
    static CString macroVariableFor(const CString& className);
    int writeMacroTextOnly(const CString& text);

    bsInstance* m_engineInstance = nullptr;
    std::FILE* m_macroFile = nullptr;

public:
    // While not zero, nothing is written to the macro file. The host sets and clears it.
    int m_paused = 0;

protected:
    CString m_macroPath;
    std::FILE* m_journalFile = nullptr;
    int m_journalling = 0;
    int m_reserved = 0;
    CString m_helpFileName;
};
