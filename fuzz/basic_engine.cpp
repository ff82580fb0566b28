// The Basic engine and expression evaluation. The first byte picks the way in, the rest is
// the text: an expression through the evaluator (which refuses anything but one numeric
// expression), a program through the evaluator's macro path, or a program compiled and its
// main run by the engine directly. The engine's files go under $TMPDIR, set to a directory of
// the target's own, and must be gone afterwards; none may appear in the working directory
// (scripts/fuzz.sh runs each target in an empty one); a refused expression must run nothing and leave the
// result untouched; no expression may create an object.
//
// A Basic program may loop for ever by design, so programs with loop statements are skipped:
// the fuzzer's per-input timeout then only catches the engine's own hangs.
#include "basic/bsEngine.h"
#include "basic/bsValue.h"
#include "macro/ebSummitEngine.h"
#include "mfc/CString.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// Counts the objects that macros create through CreateObject("Fuzz.Probe").
class Probe : public bsAutomationObject {
public:
    int32_t invoke(const std::string&, bsInvokeKind, const std::vector<bsValue>&, bsValue& result) override {
        result = bsValue::makeLong(1);
        return 0;
    }
};
class ProbeFactory : public bsObjectFactory {
public:
    std::shared_ptr<bsAutomationObject> createObject(const std::string&) override {
        ++created;
        return std::make_shared<Probe>();
    }
    int created = 0;
};
ProbeFactory probes;

fs::path tempBase;

void setUp() {
    static bool done = false;
    if (done) return;
    char dir[] = "/tmp/zepfuzz-basic-XXXXXX";
    if (!mkdtemp(dir)) fail("no private directory");
    tempBase = dir;
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(tempBase, ec);
    });
    setenv("TMPDIR", dir, 1);
    bsRegisterObjectFactory("Fuzz.Probe", &probes);
    done = true;
}

std::set<std::string> entries(const fs::path& dir) {
    std::set<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) names.insert(it->path().filename().string());
    return names;
}

bool hasLoop(const std::string& text) {
    static const std::set<std::string> loops = {"do", "loop", "while", "wend", "for", "next", "until"};
    std::string word;
    for (size_t i = 0; i <= text.size(); ++i) {
        const unsigned char c = i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
        if (std::isalnum(c) || c == '_') {
            word.push_back(static_cast<char>(std::tolower(c)));
        } else {
            if (loops.count(word)) return true;
            word.clear();
        }
    }
    return false;
}

void expression(const std::string& text) {
    const int refused = bsCheckExpression(text.c_str());
    const int before = probes.created;
    CString cs(text.c_str());
    double result = -12345.0;
    const int ok = ebSummitEngine_c::evaluate(&cs, result, 0);
    if (refused != 0 && (ok != 0 || result != -12345.0)) fail("a refused expression was evaluated");
    if (probes.created != before) fail("an expression created an object");
}

void evaluatorProgram(const std::string& text) {
    CString cs(text.c_str());
    double result = 0.0;
    ebSummitEngine_c::evaluate(&cs, result, 1);
}

void engineProgram(const std::string& text) {
    int32_t error = 0;
    bsInstance* instance = bsCreateInstance(3, 0, &error, 0, 0);
    if (!instance) fail("no engine instance");
    bsCompileRecord compile;
    compile.text = text.c_str();
    compile.instance = instance;
    if (bsCompile(&compile) == bsCompileDone && compile.code) {
        if (bsFindProcedure(compile.code, "main") == 0) {
            bsRunRecord run;
            run.instance = instance;
            std::snprintf(run.procedureName, sizeof run.procedureName, "main");
            run.code = compile.code;
            bsRun(&run);
        }
        bsReleaseMemory(compile.code);
    }
    bsReleaseInstance(instance);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUp();
    if (size < 1 || size > 2048) return 0;
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (text.find('\0') != std::string::npos) text.resize(text.find('\0'));
    const int mode = data[0] % 3;
    if (mode != 0 && hasLoop(text)) return 0;
    const std::set<std::string> here = entries(fs::current_path());
    switch (mode) {
    case 0: expression(text); break;
    case 1: evaluatorProgram(text); break;
    case 2: engineProgram(text); break;
    }
    if (!entries(tempBase).empty()) fail("the engine left a file in the temporary directory");
    if (entries(fs::current_path()) != here) fail("the engine wrote into the working directory");
    return 0;
}
