// The engine's entry points: instances, options, compile, find, run, memory release,
// extension tables and call parameters, and the check that a text is a lone expression.
#include "basic/bsEngine.h"
#include "bsParser.h"
#include "bsRuntime.h"
#include <cstring>
#include <new>

namespace bs {
// Each function sits behind its own pointer, so the addresses handed to the parser stay fixed.
// Libraries are shared between the instance and the code compiled with them.
struct ExtLibrary {
    std::string name;
    std::vector<std::unique_ptr<ExtFunction>> functions;
};
} // namespace bs

// Holds what later calls look up: the callbacks report chooses from and the libraries bsCompile
// searches. Libraries registered after a compile do not reach code that already exists.
struct bsInstance {
    std::string compilerText;
    bsErrorCallback errorCallback = nullptr;
    bsErrorCallback errorAtCallback = nullptr;
    std::vector<std::shared_ptr<bs::ExtLibrary>> libraries;
};

struct bsCode {
    bs::Module module;
    // Extension functions the code calls stay alive with it.
    std::vector<std::shared_ptr<bs::ExtLibrary>> libraries;
};

// Collects declarations until finished is set; bsDeclareExtensionFunction ignores a finished table
// and bsRegisterExtensionLibrary refuses an unfinished one.
struct bsExtTable {
    std::vector<bs::ExtFunction> functions;
    bool finished = false;
};

namespace {

// Gives the key for comparing names without case; null becomes an empty string. The cast matters
// because tolower is undefined for negative char values, which UTF-8 bytes can be.
std::string lowerAscii(const char* s) {
    std::string r(s ? s : "");
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

// Tells the instance's error callback; false when none is installed.
bool report(bsInstance* instance, int32_t phase, const std::string& message, int32_t number,
            int32_t line, int32_t column, const std::string& procedure) {
    bsErrorCallback cb = phase == bsPhaseCompile
                             ? (instance->errorAtCallback ? instance->errorAtCallback : instance->errorCallback)
                             : (instance->errorCallback ? instance->errorCallback : instance->errorAtCallback);
    if (!cb) return false;
    // The message and procedure pointers belong to strings of the caller, so a callback that wants
    // to keep them must copy the text.
    cb(instance, message.c_str(), number, line, column, procedure.c_str(), phase, nullptr);
    return true;
}

} // namespace

// Any version but 3 is refused with error 5. Allocation does not throw: running out of memory
// gives null and error 7.
bsInstance* bsCreateInstance(int32_t version, int32_t, int32_t* errorWord, int32_t, int32_t) {
    if (errorWord) *errorWord = 0;
    if (version != 3) {
        if (errorWord) *errorWord = bsErrInvalidCall;
        return nullptr;
    }
    bsInstance* instance = new (std::nothrow) bsInstance;
    if (!instance && errorWord) *errorWord = 7;
    return instance;
}

// Compiled code holds its own share of the libraries and is released separately, but bsRun still
// needs an instance to run it.
void bsReleaseInstance(bsInstance* instance) { delete instance; }

// Only the compiler text is taken by this overload; other option numbers are ignored, and a null
// text clears the stored one.
void bsSetOption(bsInstance* instance, int32_t option, int32_t, const char* text) {
    if (!instance) return;
    if (option == bsOptionCompilerText) instance->compilerText = text ? text : "";
}

// A null callback uninstalls the one set before, after which report falls back on the other if
// that is set.
void bsSetOption(bsInstance* instance, int32_t option, int32_t, bsErrorCallback callback) {
    if (!instance) return;
    if (option == bsOptionErrorCallback) instance->errorCallback = callback;
    else if (option == bsOptionErrorAtCallback) instance->errorAtCallback = callback;
}

// Lexes, then parses into a new code object, which passes to the record only on success. Lexer and
// parser fill the same error, so either failure is reported the same way.
int16_t bsCompile(bsCompileRecord* record) {
    if (!record) return bsCompileFailed;
    // Cleared first, so a failed compile never leaves an old code pointer in the record.
    record->code = nullptr;
    bsInstance* instance = record->instance;
    if (!instance || !record->text) return bsCompileFailed;
    try {
        std::vector<bs::Token> tokens;
        bs::CompileError err;
        auto code = std::make_unique<bsCode>();
        bool ok = bs::lex(record->text, tokens, err);
        if (ok) {
            // Searches libraries from the newest slot back, but the functions within one library
            // in order of declaration, so there the first of two equal names is found. The name
            // must arrive in lower case.
            auto findExt = [instance](const std::string& lower) -> const bs::ExtFunction* {
                // The library registered last wins.
                for (auto it = instance->libraries.rbegin(); it != instance->libraries.rend(); ++it)
                    for (const auto& f : (*it)->functions)
                        if (f->lower == lower) return f.get();
                return nullptr;
            };
            ok = bs::parseModule(tokens, findExt, code->module, err);
        }
        if (!ok) {
            bool told = report(instance, bsPhaseCompile, err.message, err.number, err.line,
                               err.column, "");
            return told ? bsCompileFailedReported : bsCompileFailed;
        }
        // The module may refer to functions found by findExt. Sharing the libraries keeps those
        // alive even when the instance replaces a library or is released.
        code->libraries = instance->libraries;
        record->code = code.release();
        return bsCompileDone;
    } catch (const std::bad_alloc&) {
        // Running out of memory is not told to the callback, hence the plain failure code.
        return bsCompileFailed;
    }
}

// A procedure that exists but takes parameters is answered like a missing one, matching what bsRun
// will accept.
int16_t bsFindProcedure(const bsCode* code, const char* procedureName) {
    if (!code || !procedureName) return bsErrNotDefined;
    std::string lower = lowerAscii(procedureName);
    for (const auto& p : code->module.procs)
        if (p->lower == lower && p->params.empty()) return 0;
    return bsErrNotDefined;
}

// The return value says only whether the procedure could be started. A run-time error still
// returns 0, so the caller must look at errorNumber.
int16_t bsRun(bsRunRecord* record) {
    if (!record || !record->code || !record->instance) return bsErrInvalidCall;
    // Reset before the lookup, so an unknown procedure returns 35 with both error fields at 0.
    record->errorNumber = 0;
    record->errorLine = 0;
    // One byte longer than the record's field and zero-filled, so a name that uses all 87 bytes is
    // still terminated.
    char name[sizeof record->procedureName + 1] = {};
    std::memcpy(name, record->procedureName, sizeof record->procedureName);
    std::string lower = lowerAscii(name);
    const bs::Procedure* proc = nullptr;
    for (const auto& p : record->code->module.procs)
        if (p->lower == lower && p->params.empty()) proc = p.get();
    if (!proc) return bsErrNotDefined;
    bs::RuntimeError err;
    if (bs::runProcedure(record->code->module, *proc, record->instance, err) != 0) {
        record->errorNumber = err.number;
        record->errorLine = static_cast<uint16_t>(err.line > 0xFFFF ? 0xFFFF : err.line);
        report(record->instance, bsPhaseRun, err.message, err.number, err.line, 0, proc->name);
    }
    return 0;
}

void bsReleaseMemory(bsCode* code) { delete code; }
void bsReleaseMemory(char* text) { delete[] text; }

namespace {

// Accepts literals, operators and built-in numeric functions; refuses everything that could
// act: variables, members, object creation, procedures.
bool pureExpression(const bs::Expr& e, const bs::Expr*& bad) {
    switch (e.kind) {
    case bs::Expr::Literal:
        // A literal of object type is Nothing, which has no numeric value.
        if (e.literal.type == bsTypeObject) { bad = &e; return false; }
        return true;
    case bs::Expr::Unary: return pureExpression(*e.left, bad);
    case bs::Expr::Binary: return pureExpression(*e.left, bad) && pureExpression(*e.right, bad);
    case bs::Expr::Name: {
        // A name passes only as a call of a built-in with parentheses and exactly the expected
        // number of arguments. CreateObject is a built-in too, so it has to be ruled out by its
        // number.
        int id = bs::builtinId(e.lower);
        if (id < 0 || id == bs::BiCreateObject || !e.hasParens ||
            e.args.size() != static_cast<size_t>(bs::builtinArgs(id))) {
            bad = &e;
            return false;
        }
        for (const auto& a : e.args)
            if (!pureExpression(*a, bad)) return false;
        return true;
    }
    default: bad = &e; return false;
    }
}

// Keeps the last failure's text alive after the return. The pointer given to the caller holds
// until the next failed check on the same thread.
thread_local std::string checkMessage;

} // namespace

// Rejects several lines first, then lexes, parses and walks the tree. Column and message are
// written only on failure, so on success the caller's variables keep their old values.
int32_t bsCheckExpression(const char* text, int32_t* column, const char** message) {
    auto fail = [&](int32_t number, int32_t col, const std::string& msg) {
        checkMessage = msg;
        if (column) *column = col;
        if (message) *message = checkMessage.c_str();
        return number;
    };
    if (!text) return fail(2, 0, "No expression");
    // The column is the 1-based byte position of the first line break: "1", a line feed, "2" gives
    // column 2.
    const char* lineEnd = std::strpbrk(text, "\r\n");
    if (lineEnd) return fail(2, static_cast<int32_t>(lineEnd - text) + 1, "An expression is one line");
    // A trailing " _" would continue the expression onto whatever line follows it.
    size_t end = std::strlen(text);
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    // "1 + _" is refused at column 5, since a blank stands before the underscore. In "a_" the
    // underscore belongs to the name, so the text goes on to the lexer.
    if (end > 0 && text[end - 1] == '_' && (end == 1 || text[end - 2] == ' ' || text[end - 2] == '\t'))
        return fail(2, static_cast<int32_t>(end), "An expression is one line");
    try {
        std::vector<bs::Token> tokens;
        bs::CompileError err;
        bs::ExprPtr expr;
        if (!bs::lex(text, tokens, err) || !bs::parseLoneExpression(tokens, expr, err))
            return fail(err.number, err.column, err.message);
        const bs::Expr* bad = nullptr;
        // A false result always comes with bad set, so it can be read below without a null check.
        if (!pureExpression(*expr, bad)) {
            std::string what = bad->kind == bs::Expr::Member ? "member '" + bad->name + "'"
                             : bad->kind == bs::Expr::Name ? "'" + bad->name + "'" : "Nothing";
            return fail(2, bad->column, "Not allowed in an expression: " + what);
        }
    } catch (const std::bad_alloc&) {
        return fail(7, 0, "Out of memory");
    }
    return 0;
}

bsExtTable* bsBeginExtensionTable() { return new (std::nothrow) bsExtTable; }

// A bad declaration is dropped without a sign to the caller. The typeCodes array must hold maxArgs
// entries, optional arguments included: with 1 to 3 arguments, three codes are read. A null array
// makes every argument a variant.
void bsDeclareExtensionFunction(bsExtTable* table, int32_t, const char* name, uint16_t functionNumber,
                                int32_t minArgs, int32_t maxArgs, const uint16_t* typeCodes) {
    if (!table || table->finished || !name || minArgs < 0 || maxArgs < minArgs) return;
    bs::ExtFunction f;
    f.name = name;
    f.lower = lowerAscii(name);
    f.number = functionNumber;
    f.minArgs = minArgs;
    f.maxArgs = maxArgs;
    for (int32_t k = 0; k < maxArgs; ++k)
        f.types.push_back(typeCodes ? typeCodes[k] : static_cast<uint16_t>(bsTypeVariant));
    table->functions.push_back(f);
}

// No new table is made: finished receives the same pointer as table, so there is still one object
// to hand over.
void bsFinishExtensionTable(bsExtTable* table, bsExtTable** finished, int32_t* unused) {
    if (unused) *unused = 0;
    if (table) table->finished = true;
    if (finished) *finished = table;
}

int32_t bsRegisterExtensionLibrary(bsInstance* instance, const char* libraryName,
                                   bsExtTable* finished, bsDispatcher dispatcher) {
    // Takes ownership before any check, so the table is freed even when registration fails. The
    // caller must not use it or register it again afterwards.
    std::unique_ptr<bsExtTable> table(finished);
    if (!instance || !libraryName || !table || !table->finished || !dispatcher) return 0;
    auto library = std::make_shared<bs::ExtLibrary>();
    library->name = libraryName;
    for (const bs::ExtFunction& f : table->functions) {
        // Functions are copied out of the table, and each copy gets the dispatcher, which the
        // declaration could not know.
        auto copy = std::make_unique<bs::ExtFunction>(f);
        copy->dispatcher = dispatcher;
        library->functions.push_back(std::move(copy));
    }
    // Registering a library again under its name replaces it for later compiles.
    for (auto& existing : instance->libraries) {
        if (lowerAscii(existing->name.c_str()) == lowerAscii(libraryName)) {
            // The replacement takes the old slot, so the search order stays: after registering A,
            // B and A again, B is still searched before A. Existing code keeps the old library
            // through its own share.
            existing = library;
            return 1;
        }
    }
    instance->libraries.push_back(library);
    return 1;
}

// Reports the type of the value actually held, 5 for a double for example. Numbers start at 1, so
// argument 1 is args[0]; 0, negative or too large numbers give -1.
int32_t bsAskParameter(bsCallContext* context, int32_t n) {
    if (!context || n < 1 || static_cast<size_t>(n) > context->args.size()) return -1;
    return context->args[static_cast<size_t>(n - 1)].type;
}

// A result of 0 is ambiguous: it may be a real zero, a missing argument or a value that does not
// convert. bsAskParameter tells these apart.
double bsParameterAsDouble(bsCallContext* context, int32_t n) {
    if (!context || n < 1 || static_cast<size_t>(n) > context->args.size()) return 0.0;
    double d = 0.0;
    return bs::valueToDouble(context->args[static_cast<size_t>(n - 1)], d) ? d : 0.0;
}

// The pointer leads into the context's own argument list; it is not a copy, and the caller must
// not free it.
const bsValue* bsParameter(bsCallContext* context, int32_t n) {
    if (!context || n < 1 || static_cast<size_t>(n) > context->args.size()) return nullptr;
    return &context->args[static_cast<size_t>(n - 1)];
}
