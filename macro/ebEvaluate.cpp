// Expression evaluation: a temporary macro whose main hands its value back through the
// extension function setResultValue, checked and run on one shared, silent engine.
#include "basic/bsEngine.h"
#include "macro/ebInternal.h"
#include "macro/ebSummitEngine.h"
#include "zeputu/suTempDirectory.h"
#include <filesystem>

namespace {

ebSummitEngine_c* evalEngine = nullptr;
double evalResult = 0.0;

int32_t eb_setResultValue(bsInstance*, bsValue*, bsCallContext* context) {
    bsAskParameter(context, 1);
    evalResult = bsParameterAsDouble(context, 2);
    return 0;
}

int32_t eb_ExtensionDispatch(bsInstance* instance, uint16_t functionNumber, bsValue* result,
                             bsCallContext* context) {
    switch (functionNumber) {
    case 1: return eb_setResultValue(instance, result, context);
    default: return bsErrNotDefined;
    }
}

void eb_IgnoreError(bsInstance*, const char*, int32_t, int32_t, int32_t, const char*, int32_t, void*) {}

void removeDirectory(const CString& dir) {
    std::error_code ec;
    std::filesystem::remove_all(dir.toUtf8(), ec);
}

} // namespace

int ebSummitEngine_c::evaluate(CString* text, double& result, int textIsProgram) {
    if (!text) return 0;
    // Only an expression is evaluated: text that would add statements to the generated
    // routine (a line break, ':', a call or an object) is refused before anything is written.
    if (!textIsProgram && bsCheckExpression(text->toUtf8().c_str()) != 0) return 0;
    if (!evalEngine) {
        evalEngine = new ebSummitEngine_c;
        evalEngine->setErrorAtCallback(eb_IgnoreError);
        evalEngine->setErrorCallback(eb_IgnoreError);
        bsExtTable* table = bsBeginExtensionTable();
        static const uint16_t types[] = {bsTypeBoolean, bsTypeDouble};
        bsDeclareExtensionFunction(table, 0, "setResultValue", 1, 2, 2, types);
        bsExtTable* finished = nullptr;
        int32_t unused = 0;
        bsFinishExtensionTable(table, &finished, &unused);
        evalEngine->registerExtensionLibrary("Evaluator Extensions", finished, eb_ExtensionDispatch);
    }
    if (!evalEngine->m_engineInstance) return 0;
    // A private directory of its own, so no file of the user's is ever overwritten.
    CString dir = su_CreateTempDirectory();
    if (dir.IsEmpty()) return 0;
    CString path = dir + CString("eval");
    if (!evalEngine->startMacroFile(path, 0)) {
        removeDirectory(dir);
        return 0;
    }
    if (textIsProgram) {
        evalEngine->writeMacroLine(*text);
    } else {
        evalEngine->writeMacroLine(CString("Sub main()"));
        evalEngine->writeMacroLine(CString("   Dim result As Double"));
        evalEngine->writeMacroLine(CString("   result = ") + *text);
        evalEngine->writeMacroLine(CString("   setResultValue TRUE, result"));
        evalEngine->writeMacroLine(CString("End Sub"));
    }
    evalEngine->endMacroFile();
    int ok = 0;
    if (evalEngine->checkMacro(path, 0, 0) && evalEngine->runMacro(path, 0)) {
        result = evalResult;
        ok = 1;
    }
    evalEngine->removeMacroFile(path);
    removeDirectory(dir);
    return ok;
}

void ebSummitEngine_c::destroyEvalEngine() {
    delete evalEngine;
    evalEngine = nullptr;
}
