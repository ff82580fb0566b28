/*
 * Gives each test a script engine whose programs can hand values back to C++. A program's call to
 * report reaches dispatch, which appends the argument to a static list, and onError fills a second
 * list in the same way. Both are free functions without a fixture pointer, hence the static lists,
 * which SetUp empties for each test. An evaluated expression passes through compile and run before
 * its reported value is turned into text.
 */
#include "tests/support/basicInstanceTest.h"
#include <cstdio>
#include <cstring>

namespace basictest {

std::vector<bsValue> BasicInstanceTest::reported;
std::vector<ReportedError> BasicInstanceTest::errors;

namespace {

// Functions of the test's extension library: 10 report(value), 2 twice(x As Double).
int32_t dispatch(bsInstance*, uint16_t number, bsValue* result, bsCallContext* context) {
    // The numbers tested here must match those declared in SetUp, 10 for report and 2 for twice;
    // any other is answered with bsErrNotDefined.
    if (number == 10) {
        BasicInstanceTest::reportedValues().push_back(*bsParameter(context, 1));
        return 0;
    }
    if (number == 2) {
        *result = bsValue::makeDouble(2 * bsParameterAsDouble(context, 1));
        return 0;
    }
    return bsErrNotDefined;
}

void onError(bsInstance*, const char* message, int32_t number, int32_t line, int32_t column,
             const char*, int32_t phase, void*) {
    BasicInstanceTest::reportedErrors().push_back({message, number, line, column, phase});
}

} // namespace

std::vector<bsValue>& BasicInstanceTest::reportedValues() { return reported; }
std::vector<ReportedError>& BasicInstanceTest::reportedErrors() { return errors; }

void BasicInstanceTest::SetUp() {
    zep::TempDirTest::SetUp();
    reported.clear();
    errors.clear();
    int32_t error = -1;
    instance = bsCreateInstance(3, 0, &error, 0, 0);
    ASSERT_NE(instance, nullptr);
    ASSERT_EQ(error, 0);
    bsSetOption(instance, bsOptionErrorAtCallback, 0, onError);
    bsSetOption(instance, bsOptionErrorCallback, 0, onError);
    bsExtTable* table = bsBeginExtensionTable();
    const uint16_t variant[] = {bsTypeVariant};
    const uint16_t number[] = {bsTypeDouble};
    bsDeclareExtensionFunction(table, 0, "report", 10, 1, 1, variant);
    bsDeclareExtensionFunction(table, 0, "twice", 2, 1, 1, number);
    bsExtTable* finished = nullptr;
    int32_t unused = 0;
    bsFinishExtensionTable(table, &finished, &unused);
    ASSERT_EQ(bsRegisterExtensionLibrary(instance, "Test Extensions", finished, dispatch), 1);
    bsRegisterObjectFactory("Quandor.Application", &factory);
}

void BasicInstanceTest::TearDown() {
    bsRevokeObjectFactory("Quandor.Application");
    if (code) bsReleaseMemory(code);
    code = nullptr;
    bsReleaseInstance(instance);
    zep::TempDirTest::TearDown();
}

int16_t BasicInstanceTest::compile(const std::string& text) {
    // Releasing the previous program first lets a test compile repeatedly while code holds at most
    // one; TearDown releases the last.
    if (code) bsReleaseMemory(code);
    code = nullptr;
    bsCompileRecord rec;
    rec.text = text.c_str();
    rec.instance = instance;
    int16_t result = bsCompile(&rec);
    code = rec.code;
    return result;
}

int32_t BasicInstanceTest::run(const std::string& text) {
    if (compile(text) != bsCompileDone) return -1;
    record = bsRunRecord();
    record.instance = instance;
    std::strcpy(record.procedureName, "main");
    record.code = code;
    int16_t ran = bsRun(&record);
    // A nonzero result from bsRun takes precedence over the error number in the record.
    if (ran != 0) return ran;
    return record.errorNumber;
}

std::string BasicInstanceTest::value(const std::string& expression) {
    // Values from earlier runs would spoil the count below: twice(4) must leave just the one
    // entry, 8, or the answer is "not reported".
    reported.clear();
    int32_t r = run("Sub main()\n  report " + expression + "\nEnd Sub\n");
    if (r == -1) return "compile error";
    if (r != 0) return "error " + std::to_string(r);
    if (reported.size() != 1) return "not reported";
    return describe(reported[0]);
}

} // namespace basictest
