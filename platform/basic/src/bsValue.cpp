// Values, the object-factory registry and the table of built-in functions.
#include "basic/bsValue.h"
#include "bsSyntax.h"
#include <algorithm>
#include <map>
#include <mutex>

// Builds tagged script values, keeps a process-wide map from program id to object factory, and
// lists the built-in functions. Registration and lookup lower-case the id and take the same lock,
// so ids match in any letter case. Built-in names resolve to an index that also selects their
// argument count.
bsAutomationObject::~bsAutomationObject() = default;
bsObjectFactory::~bsObjectFactory() = default;

bsValue bsValue::makeBoolean(bool b) {
    bsValue v;
    v.type = bsTypeBoolean;
    v.boolean = b;
    return v;
}
bsValue bsValue::makeLong(int32_t i) {
    bsValue v;
    v.type = bsTypeLong;
    v.integer = i;
    return v;
}
bsValue bsValue::makeDouble(double d) {
    bsValue v;
    v.type = bsTypeDouble;
    v.number = d;
    return v;
}
bsValue bsValue::makeString(const std::string& s) {
    bsValue v;
    v.type = bsTypeString;
    v.text = s;
    return v;
}
bsValue bsValue::makeObject(std::shared_ptr<bsAutomationObject> o) {
    bsValue v;
    v.type = bsTypeObject;
    v.object = std::move(o);
    return v;
}

namespace {

std::string lowerAscii(const char* s) {
    std::string r(s ? s : "");
    // The unsigned char parameter keeps bytes above 127 from reaching tolower as negative values,
    // which is undefined behaviour.
    std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return r;
}

struct FactoryRegistry {
    std::mutex lock;
    std::map<std::string, bsObjectFactory*> byProgId;
};

FactoryRegistry& registry() {
    // Constructed on first call, so registrations made during static initialisation find a ready
    // map.
    static FactoryRegistry r;
    return r;
}

} // namespace

void bsRegisterObjectFactory(const char* progId, bsObjectFactory* factory) {
    if (!progId) return;
    FactoryRegistry& r = registry();
    std::lock_guard<std::mutex> g(r.lock);
    // Stores the bare pointer without taking ownership, replacing an earlier entry for that id; a
    // null factory erases it instead.
    if (factory) r.byProgId[lowerAscii(progId)] = factory;
    else r.byProgId.erase(lowerAscii(progId));
}

void bsRevokeObjectFactory(const char* progId) { bsRegisterObjectFactory(progId, nullptr); }

namespace bs {

bsObjectFactory* findObjectFactory(const std::string& progId) {
    FactoryRegistry& r = registry();
    std::lock_guard<std::mutex> g(r.lock);
    auto it = r.byProgId.find(lowerAscii(progId.c_str()));
    return it == r.byProgId.end() ? nullptr : it->second;
}

namespace {
struct BuiltinInfo {
    const char* name;
    int args;
};
// Rows must follow the order of enum Builtin, because the index is the id: "len" sits at 16, which
// equals BiLen.
const BuiltinInfo builtins[BiCount] = {
    {"abs", 1}, {"sgn", 1}, {"sqr", 1}, {"exp", 1}, {"log", 1}, {"sin", 1}, {"cos", 1},
    {"tan", 1}, {"atn", 1}, {"int", 1}, {"fix", 1}, {"cdbl", 1}, {"cint", 1}, {"clng", 1},
    {"cstr", 1}, {"cbool", 1}, {"len", 1}, {"createobject", 1}};
} // namespace

// Compares exactly, so the caller must pass the name already in lower case.
int builtinId(const std::string& lower) {
    for (int i = 0; i < BiCount; ++i)
        if (lower == builtins[i].name) return i;
    return -1;
}

int builtinArgs(int id) { return id >= 0 && id < BiCount ? builtins[id].args : 0; }

} // namespace bs
