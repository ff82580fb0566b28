// The Basic engine: instances with options and error callbacks, compiling a text, finding and
// running a procedure, extension libraries with their dispatcher and call parameters, and the
// release of memory the engine hands out. Records are typed structures; no byte layout is
// implied.
#pragma once
#include "basic/bsExport.h"
#include "basic/bsValue.h"
#include <cstdint>

struct bsInstance;    // an engine instance
struct bsCode;        // compiled code of one text
struct bsExtTable;    // an extension table being declared or finished
struct bsCallContext; // the arguments of one extension-function call

// Error callback, options bsOptionErrorAtCallback and bsOptionErrorCallback. The engine calls
// it with: the instance, the message text, the error number, the line (1-based, of the whole
// text), the column (1-based; 0 for run-time errors), the procedure running (empty when
// compiling), the phase (bsPhaseCompile or bsPhaseRun) and a reserved null.
typedef void (*bsErrorCallback)(bsInstance* instance, const char* message, int32_t errorNumber,
                                int32_t line, int32_t column, const char* procedure,
                                int32_t phase, void* reserved);
enum { bsPhaseCompile = 0, bsPhaseRun = 1 };

// Options of bsSetOption. Compile errors go to the "error at" callback (line and column),
// run-time errors to the error callback; each falls back on the other when only one is set.
enum bsOption : int32_t {
    bsOptionErrorCallback = 2,
    bsOptionErrorAtCallback = 7,
    bsOptionCompilerText = 28, // a text kept with the instance
};

// Extension dispatcher: the instance, the function number, the result of a function call
// (left empty for a statement call) and the call context; returns 0 or a Basic error number.
typedef int32_t (*bsDispatcher)(bsInstance* instance, uint16_t functionNumber, bsValue* result,
                                bsCallContext* context);

// Results of bsCompile.
enum : int16_t {
    bsCompileDone = 0,
    bsCompileFailed = 2,           // failed; no error callback was told
    bsCompileFailedReported = 18,  // failed; an error callback has shown the error
};

struct bsCompileRecord {
    uint16_t version = 1;
    uint16_t flags = 0;
    const char* text = nullptr;     // zero-terminated UTF-8 source
    bsCode* code = nullptr;         // set by bsCompile on success; release with bsReleaseMemory
    bsInstance* instance = nullptr;
};

struct bsRunRecord {
    uint16_t version = 1;
    bsInstance* instance = nullptr;
    char procedureName[87] = {};    // zero-terminated
    uint16_t reserved1 = 0;
    int32_t reserved2 = 0;
    uint16_t reserved3 = 0;
    bsCode* code = nullptr;
    int32_t reserved4 = 0;
    uint16_t errorLine = 0;         // set by bsRun: the line of a run-time error
    int32_t errorNumber = 0;        // set by bsRun: the run-time error number, 0 when none
    int32_t reserved5 = 0;
    int32_t reserved6 = 0;
};

// Instances. version must be 3; errorWord is set to 0, or to an error number with a null
// result.
BASIC_API bsInstance* bsCreateInstance(int32_t version, int32_t reserved, int32_t* errorWord,
                                       int32_t reserved2, int32_t reserved3);
BASIC_API void bsReleaseInstance(bsInstance* instance);
BASIC_API void bsSetOption(bsInstance* instance, int32_t option, int32_t reserved, const char* text);
BASIC_API void bsSetOption(bsInstance* instance, int32_t option, int32_t reserved,
                           bsErrorCallback callback);

// Compiling and running.
BASIC_API int16_t bsCompile(bsCompileRecord* record);
// 0 when code holds a procedure of that name (ignoring case) that takes no arguments.
BASIC_API int16_t bsFindProcedure(const bsCode* code, const char* procedureName);
// Runs record->procedureName of record->code: 0 when it ran (a run-time error is then in the
// record's error fields), otherwise a Basic error number.
BASIC_API int16_t bsRun(bsRunRecord* record);
BASIC_API void bsReleaseMemory(bsCode* code);
BASIC_API void bsReleaseMemory(char* text);

// 0 when text is one numeric expression and nothing else: literals, operators, parentheses
// and the built-in numeric functions; no statement, variable, object or procedure call. On
// failure the error number, with the message and column when asked for.
BASIC_API int32_t bsCheckExpression(const char* text, int32_t* column = nullptr,
                                    const char** message = nullptr);

// Extension libraries.
BASIC_API bsExtTable* bsBeginExtensionTable();
// Declares function name with its number, its least and greatest argument count and one type
// code per argument (maxArgs of them).
BASIC_API void bsDeclareExtensionFunction(bsExtTable* table, int32_t flags, const char* name,
                                          uint16_t functionNumber, int32_t minArgs,
                                          int32_t maxArgs, const uint16_t* typeCodes);
BASIC_API void bsFinishExtensionTable(bsExtTable* table, bsExtTable** finished, int32_t* unused);
// 1 when registered; the instance takes the finished table.
BASIC_API int32_t bsRegisterExtensionLibrary(bsInstance* instance, const char* libraryName,
                                             bsExtTable* finished, bsDispatcher dispatcher);
// The type code of argument n (1-based), or -1 when there is none.
BASIC_API int32_t bsAskParameter(bsCallContext* context, int32_t n);
// Argument n as a double (0 when there is none or it is not numeric).
BASIC_API double bsParameterAsDouble(bsCallContext* context, int32_t n);
// Argument n as the engine passes it (converted to its declared type), or null.
BASIC_API const bsValue* bsParameter(bsCallContext* context, int32_t n);
