// Running and checking macros on the Basic engine, with the engine's errors shown to the user
// and the floating-point environment kept from leaking into the host.
#include "macro/ebSummitEngine.h"
#include "macro/ebInternal.h"
#include <cfenv>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

// One name is shared by all engines in the process, and it is returned by reference so that
// CurrentMacro can set and clear it.
CString& eb_currentMacroName() {
    static CString name;
    return name;
}

namespace {

// Sets the current macro name for the callbacks and clears it on every way out.
struct CurrentMacro {
    explicit CurrentMacro(const CString& file) { eb_currentMacroName() = file; }
    ~CurrentMacro() { eb_currentMacroName().Empty(); }
};

// Whatever a macro does to the floating-point modes and flags does not reach the host.
struct FloatingPointGuard {
    std::fenv_t saved;
    // The whole environment is saved, rounding mode as well as exception flags, so the guard's
    // scope should enclose just the engine step.
    FloatingPointGuard() { std::fegetenv(&saved); }
    ~FloatingPointGuard() {
        std::feclearexcept(FE_ALL_EXCEPT);
        std::fesetenv(&saved);
    }
};

CString number(long value) {
    CString s;
    s.Format("%ld", value);
    return s;
}

// The engine's text as shown in a message: at most 255 characters.
CString engineText(const char* message) {
    CString text(message ? message : "");
    if (text.GetLength() > 255) {
        int n = 255;
        // If the unit at index 254 is a leading surrogate, n drops to 254 and the whole pair is
        // left out.
        if (text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) --n; // keep surrogate pairs whole
        text = text.Left(n);
    }
    return text;
}

void ui_EbReportErrorAt(bsInstance*, const char* message, int32_t, int32_t first, int32_t second,
                        const char*, int32_t, void*) {
    // The engine's numbers are shown as unsigned 16-bit values, so -1 appears as 65535 and 70000
    // as 4464.
    eb_messageBoxText(ebMsgErrorAt, eb_formatString(ebMsgErrorAt,
        {eb_currentMacroName(), number(static_cast<uint16_t>(first)), number(static_cast<uint16_t>(second)),
         engineText(message)}));
}

void ui_EbReportError(bsInstance*, const char* message, int32_t, int32_t first, int32_t,
                      const char*, int32_t, void*) {
    eb_messageBoxText(ebMsgError, eb_formatString(ebMsgError,
        {eb_currentMacroName(), number(static_cast<uint16_t>(first)), engineText(message)}));
}

// Releases compiled code on every way out.
struct CodeKeeper {
    // Holds the only duty to release the code; a run record may share the pointer but must not
    // free it.
    bsCode* code = nullptr;
    ~CodeKeeper() { if (code) bsReleaseMemory(code); }
};

} // namespace

char* eb_ReadMacroFile(const CString& name) {
    // Finds the last dot, so only the final extension counts: "part.v2" has the extension "v2" and
    // is opened as "part.v2.kqb". Lower-casing lets "A.KQB" be opened under its own name.
    int dot = -1;
    for (int i = 0; i < name.GetLength(); ++i)
        if (name[i] == '.') dot = i;
    CString extension = dot >= 0 ? name.Mid(dot + 1) : CString();
    extension.MakeLower();
    CString path = extension == CString("kqb") || extension == CString("kqj") ? name : name + CString(".kqb");
    std::FILE* f = std::fopen(path.toUtf8().c_str(), "r");
    struct stat info;
    // Opening a directory for reading can succeed, so the type is checked as well. A regular file
    // is also what makes st_size usable as the length to read.
    if (f && (fstat(fileno(f), &info) != 0 || !S_ISREG(info.st_mode))) {
        std::fclose(f);
        f = nullptr;
    }
    if (!f) {
        eb_messageBoxText(ebMsgCannotOpen, eb_loadString(ebMsgCannotOpen) + name);
        return nullptr;
    }
    size_t length = static_cast<size_t>(info.st_size);
    // The extra byte leaves room for the terminator, even for an empty file, which yields an empty
    // string and not null.
    char* text = static_cast<char*>(std::calloc(length + 1, 1));
    if (!text) {
        std::fclose(f);
        eb_messageBoxText(ebMsgCannotOpen, eb_loadString(ebMsgCannotOpen) + name);
        return nullptr;
    }
    size_t got = std::fread(text, 1, length, f);
    // Fewer bytes than the size may arrive, for instance when the file shrinks in between, so the
    // text is ended at what was really read.
    text[got] = '\0';
    std::fclose(f);
    return text;
}

namespace {

// Reads a macro file and hands its text to one engine step (run or compile), with the file
// named as the current macro and the host's floating-point state kept.
int withMacroText(ebEngine_c& engine, const CString& file, int (ebEngine_c::*step)(const char*, int),
                  int showErrors) {
    // Set before the file is read and cleared only on return, so the name is in place whenever the
    // step triggers an error callback.
    CurrentMacro current(file);
    char* text = eb_ReadMacroFile(file);
    if (!text) return 0;
    int result;
    {
        // The inner block puts the host's floating-point state back before the text is freed and
        // the result returned.
        FloatingPointGuard fp;
        result = (engine.*step)(text, showErrors);
    }
    std::free(text);
    return result;
}

} // namespace

ebSummitEngine_c::ebSummitEngine_c() {
    int32_t error = 0;
    bsInstance* instance = bsCreateInstance(3, 0, &error, 0, 0);
    if (error != 0) {
        eb_messageBox(ebMsgEngineNotStarted);
        // A failed instance is never used: every engine operation then answers 0.
        if (instance) bsReleaseInstance(instance);
        instance = nullptr;
    }
    // Stored even when null: a null instance is the sign by which the other operations know to do
    // nothing.
    m_engineInstance = instance;
    if (m_engineInstance) {
        bsSetOption(m_engineInstance, bsOptionCompilerText, 0, "RO Rered");
        // The engine starts out silent; error callbacks are attached later, by ui_EbInit for
        // messages or by evaluate for its ignoring ones.
        bsSetOption(m_engineInstance, bsOptionErrorAtCallback, 0, static_cast<bsErrorCallback>(nullptr));
        bsSetOption(m_engineInstance, bsOptionErrorCallback, 0, static_cast<bsErrorCallback>(nullptr));
    }
}

ebSummitEngine_c::~ebSummitEngine_c() {
    if (m_engineInstance) bsReleaseInstance(m_engineInstance);
    // The base class part is destroyed after this body, so it must not find a pointer to the
    // released instance.
    m_engineInstance = nullptr;
}

int ebSummitEngine_c::spareOperation() { return 0; }

int ebSummitEngine_c::runMacro(const CString& file, int showErrors) {
    // Tested before the file is touched, so without an engine the answer is 0 and no message about
    // the file appears.
    if (!m_engineInstance) return 0;
    return withMacroText(*this, file, &ebEngine_c::runMain, showErrors);
}

int ebSummitEngine_c::checkMacro(const CString& file, int, int showErrors) {
    if (!m_engineInstance) return 0;
    return withMacroText(*this, file, &ebEngine_c::compileText, showErrors);
}

// Compiles only to learn whether the text is valid: the code is released on return and nothing
// runs.
int ebEngine_c::compileText(const char* text, int showErrors) {
    if (!m_engineInstance || !text) return 0;
    bsCompileRecord record;
    record.text = text;
    record.instance = m_engineInstance;
    int16_t code = bsCompile(&record);
    CodeKeeper keeper;
    // The keeper takes the code before the result is looked at, so whatever a failed compile left
    // in the record is released too.
    keeper.code = record.code;
    if (code == bsCompileDone) return 1;
    // A failure the engine has already reported gets no second message; other failures are shown
    // only if the caller wants errors.
    if (code != bsCompileFailedReported && showErrors) eb_messageBox(ebMsgCompileFailed);
    return 0;
}

// Compiles the text afresh, looks up its "main" procedure and runs it. Each stage must succeed
// before the next begins, and only a run without a run-time error returns 1.
int ebEngine_c::runMain(const char* text, int showErrors) {
    if (!m_engineInstance || !text) return 0;
    bsCompileRecord compile;
    compile.text = text;
    compile.instance = m_engineInstance;
    int16_t code = bsCompile(&compile);
    // Declared at function level because the code must outlive the run below, which uses the same
    // pointer.
    CodeKeeper keeper;
    keeper.code = compile.code;
    if (code == bsCompileFailedReported) return 0;
    if (code != bsCompileDone) {
        if (showErrors) eb_messageBox(ebMsgCompileFailed);
        return 0;
    }
    bsRunRecord run;
    run.instance = m_engineInstance;
    std::strcpy(run.procedureName, "main");
    run.code = compile.code;
    // Looking the procedure up first gives a text without "main" its own error number and keeps
    // the run from starting.
    int16_t found = bsFindProcedure(run.code, run.procedureName);
    if (found != 0) {
        if (showErrors) eb_messageBoxText(ebMsgMacroError, eb_formatString(ebMsgMacroError, {number(found)}));
        return 0;
    }
    int16_t ran = bsRun(&run);
    if (ran != 0) {
        if (showErrors) eb_messageBoxText(ebMsgMacroError, eb_formatString(ebMsgMacroError, {number(ran)}));
        return 0;
    }
    // A run can return 0 and still have stopped on a run-time error, which is left in the record.
    // Only this case has a line to report, so it passes two numbers to the message.
    if (run.errorNumber != 0) {
        if (showErrors)
            eb_messageBoxText(ebMsgMacroError,
                              eb_formatString(ebMsgMacroError, {number(run.errorNumber), number(run.errorLine)}));
        return 0;
    }
    return 1;
}

int ebEngine_c::processMacroFile(const CString& file, int mode, int showErrors) {
    // Any mode other than 1 means check. Both calls are virtual, so they reach the overrides of
    // ebSummitEngine_c, while a plain ebEngine_c answers 0.
    return mode == 1 ? runMacro(file, showErrors) : checkMacro(file, 0, showErrors);
}

// The caller gives up the finished table in both cases and must not use or release it afterwards.
int ebEngine_c::registerExtensionLibrary(const char* libraryName, bsExtTable* finished, bsDispatcher dispatcher) {
    if (!m_engineInstance) {
        // The instance takes the table; without one it is released here.
        bsRegisterExtensionLibrary(nullptr, libraryName, finished, dispatcher);
        return 0;
    }
    return bsRegisterExtensionLibrary(m_engineInstance, libraryName, finished, dispatcher);
}

void ebEngine_c::setErrorAtCallback(bsErrorCallback callback) {
    // Without an instance the request is dropped and not remembered. Passing null detaches the
    // present callback.
    if (m_engineInstance) bsSetOption(m_engineInstance, bsOptionErrorAtCallback, 0, callback);
}

void ebEngine_c::setErrorCallback(bsErrorCallback callback) {
    if (m_engineInstance) bsSetOption(m_engineInstance, bsOptionErrorCallback, 0, callback);
}

// Once installed, these callbacks show a message whenever the engine calls them. The showErrors
// argument of compileText and runMain governs only the messages those methods show themselves, so
// a quiet engine needs other callbacks, as evaluate installs.
void ui_EbInit(ebEngine_c* engine) {
    if (!engine) return;
    engine->setErrorAtCallback(ui_EbReportErrorAt);
    engine->setErrorCallback(ui_EbReportError);
}
