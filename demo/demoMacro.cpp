// Demo: record a journal and a macro of a few user actions, run the macro against a host
// object that prints what it is asked to do, and evaluate an expression and a small routine.
#include "basic/bsValue.h"
#include "demo/demoSection.h"
#include "macro/ebSummitEngine.h"
#include "zeputu/suTempDirectory.h"
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

namespace {

// Formats a value much as it would look in macro source: strings get quotes, without escaping any
// inside them, and doubles print in short form, 12.5 as 12.5. Types without a case, objects among
// them, show as a question mark.
std::string show(const bsValue& v) {
    switch (v.type) {
    case bsTypeString: return "\"" + v.text + "\"";
    case bsTypeInteger:
    case bsTypeLong: return std::to_string(v.integer);
    case bsTypeDouble: {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", v.number);
        return buf;
    }
    case bsTypeBoolean: return v.boolean ? "True" : "False";
    default: return "?";
    }
}

// The host application as macros see it: every member reached is printed.
class PrintingApp : public bsAutomationObject {
public:
    explicit PrintingApp(std::string name) : name_(std::move(name)) {}
    int32_t invoke(const std::string& member, bsInvokeKind kind, const std::vector<bsValue>& args,
                   bsValue& result) override {
        // Builds one line per access. Setting ExtrudeDepth to 12.5 on the object named Part prints
        // "host: Part.ExtrudeDepth = 12.5".
        std::string line = "  host: " + name_ + "." + member;
        if (kind == bsInvokeLet || kind == bsInvokeSet) line += " =";
        for (size_t i = 0; i < args.size(); ++i) line += (i ? ", " : " ") + show(args[i]);
        std::printf("%s\n", line.c_str());
        // Only ActiveDoc hands back an object, a new one on each access, so members reached
        // through it print under the name Part. For other members result is left as it came in,
        // and 0 is returned for all of them.
        if (member == "ActiveDoc") result = bsValue::makeObject(std::make_shared<PrintingApp>("Part"));
        return 0;
    }

private:
    std::string name_;
};

class PrintingFactory : public bsObjectFactory {
public:
    // The requested class name is ignored; each call makes a fresh host object.
    std::shared_ptr<bsAutomationObject> createObject(const std::string&) override {
        return std::make_shared<PrintingApp>("kqApp");
    }
};

} // namespace

ZEP_DEMO_SECTION(90, "Macro engine") {
    namespace fs = std::filesystem;
    CString work = su_CreateTempDirectory();
    if (work.IsEmpty()) {
        std::printf("no temporary directory\n");
        return;
    }
    // Kept so that the directory can be restored at the end. The relative macro and journal names
    // below resolve against the temporary directory.
    fs::path previous = fs::current_path();
    fs::current_path(work.toUtf8()); // the journal is written to the current directory

    PrintingFactory factory;
    // The registration takes the address of a local, so it must be revoked before factory goes out
    // of scope.
    bsRegisterObjectFactory("Quandor.Application", &factory);
    {
        ebSummitEngine_c engine;
        ui_EbInit(&engine);
        engine.startJournal();
        engine.startMacroFile(CString("bracket"), 1);
        engine.writeLine(CString("kqApp.OpenDoc \"bracket.prt\""));
        engine.writeLine(CString("Set Part = kqApp.ActiveDoc"));
        engine.writeLine(CString("Part.ExtrudeDepth = 12.5"));
        engine.recordMenuPickInMacro(CString("uiPartDoc_c"), CString("Rebuild"), CString());
        engine.recordMenuPickInMacro(CString("CVoApp"), CString("Save"), CString());
        engine.saveMacroFile(CString("bracket-saved.kqb"));
        // The journal is closed before it is itself run as a macro further down.
        engine.stopJournal();

        std::ifstream macro("bracket-saved.kqb");
        std::printf("recorded macro:\n");
        for (std::string line; std::getline(macro, line);) std::printf("  | %s\n", line.c_str());
        std::printf("running it:\n");
        int ran = engine.runMacro(CString("bracket-saved.kqb"), 1);
        std::printf("run result: %d\n", ran);
        std::printf("running the journal:\n");
        std::printf("run result: %d\n", engine.runMacro(CString("kqzJRNL.kqj"), 1));
    }
    // The engine's block has ended by now, so no macro can still ask for the factory.
    bsRevokeObjectFactory("Quandor.Application");

    double value = 0;
    // The power binds tighter than the product, so this is 2 x 49 = 98, not 14 squared.
    CString expression("2*(3+4)^2");
    int ok = ebSummitEngine_c::evaluate(&expression, value, 0);
    std::printf("evaluate \"2*(3+4)^2\": %d, %g\n", ok, value);
    // A whole routine, passed with a last argument of 1 instead of 0, hands its value back through
    // setResultValue. Fact(6) is 720, so the value is 360.
    CString routine("Function Fact(n As Long) As Double\n"
                    "  If n <= 1 Then Fact = 1 Else Fact = n * Fact(n - 1)\n"
                    "End Function\n"
                    "Sub main()\n"
                    "  setResultValue TRUE, Fact(6) / 2\n"
                    "End Sub");
    ok = ebSummitEngine_c::evaluate(&routine, value, 1);
    std::printf("evaluate routine Fact(6) / 2: %d, %g\n", ok, value);
    CString smuggled("1: Kill \"bracket-saved.kqb\"");
    // Without this reset value would still hold the routine's result, and an untouched output
    // could not be told from a stale one.
    value = -1;
    ok = ebSummitEngine_c::evaluate(&smuggled, value, 0);
    std::printf("evaluate \"1: Kill ...\": %d (refused), value untouched: %g\n", ok, value);
    ebSummitEngine_c::destroyEvalEngine();

    std::error_code ec;
    // Leave the temporary directory before deleting it, or the process would be left with a
    // current directory that no longer exists. The error code keeps either step from throwing.
    fs::current_path(previous, ec);
    fs::remove_all(work.toUtf8(), ec);
}
