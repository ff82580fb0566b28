// The recorder joined to an instance of the Basic engine: runs, checks and edits macro files,
// and evaluates expressions on one shared, silent engine.
#pragma once
#include "macro/ebEngine.h"

class ZEPEBU_API ebSummitEngine_c : public ebEngine_c {
public:
    ebSummitEngine_c();
    ~ebSummitEngine_c() override;

    int runMacro(const CString& file, int showErrors) override;
    int checkMacro(const CString& file, int ignored, int showErrors) override;
    int editMacro(const CString& file, ebEditorHost_c* host, int ignored) override;
    int spareOperation() override;

    // Evaluates an expression (or, with textIsProgram, a program whose main calls
    // setResultValue): 1 with result set, else 0 with result untouched.
    static int evaluate(CString* text, double& result, int textIsProgram);
    static void destroyEvalEngine();

    // Runs the editor on text; returns its result and, when 1, the edited text in edited
    // (release with bsReleaseMemory).
    int runEditorDialog(const char* text, char** edited, ebEditorHost_c* host, const char* fileName);
};

// Installs the error callbacks that show engine errors in message boxes.
ZEPEBU_API void ui_EbInit(ebEngine_c* engine);
