// Values of the Basic engine and the automation interface through which macros reach host
// objects (CreateObject, obj.Member, obj.Property = value).
#pragma once
#include "basic/bsExport.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class bsAutomationObject;

// Type codes are the automation variant codes (11 boolean, 5 double, ...), which are also the
// parameter type codes of extension functions.
enum bsType : uint16_t {
    bsTypeEmpty = 0,
    bsTypeInteger = 2, // 16-bit
    bsTypeLong = 3,    // 32-bit
    bsTypeDouble = 5,
    bsTypeString = 8,
    bsTypeObject = 9,
    bsTypeBoolean = 11,
    bsTypeVariant = 12, // parameter code only: any value
};

struct BASIC_API bsValue {
    bsType type = bsTypeEmpty;
    bool boolean = false;
    int32_t integer = 0; // Integer and Long
    double number = 0.0;
    std::string text;                           // UTF-8
    std::shared_ptr<bsAutomationObject> object; // null: Nothing

    static bsValue makeBoolean(bool b);
    static bsValue makeLong(int32_t v);
    static bsValue makeDouble(double v);
    static bsValue makeString(const std::string& s);
    static bsValue makeObject(std::shared_ptr<bsAutomationObject> o);
};

// How a member is reached: called as a statement, read for a value, assigned a value (Let) or
// an object (Set).
enum bsInvokeKind { bsInvokeCall = 1, bsInvokeGet = 2, bsInvokeLet = 4, bsInvokeSet = 8 };

// Basic run-time error numbers the engine raises and that host objects may return.
enum bsErrorNumber : int32_t {
    bsErrNone = 0,
    bsErrInvalidCall = 5,
    bsErrOverflow = 6,
    bsErrDivisionByZero = 11,
    bsErrTypeMismatch = 13,
    bsErrOutOfStack = 28,
    bsErrNotDefined = 35,
    bsErrObjectNotSet = 91,
    bsErrCannotCreateObject = 429,
    bsErrAutomation = 440,
    bsErrArgumentCount = 450,
    bsErrMemberNotSupported = 438,
};

// A host object that macros drive. invoke returns 0, or a Basic error number (438 when the
// member is unknown); for bsInvokeLet and bsInvokeSet the assigned value is the last argument.
class BASIC_API bsAutomationObject {
public:
    virtual ~bsAutomationObject();
    virtual int32_t invoke(const std::string& member, bsInvokeKind kind,
                           const std::vector<bsValue>& args, bsValue& result) = 0;
};

// Makes the object that CreateObject("progId") returns; null when it cannot.
class BASIC_API bsObjectFactory {
public:
    virtual ~bsObjectFactory();
    virtual std::shared_ptr<bsAutomationObject> createObject(const std::string& progId) = 0;
};

// Process-wide registry of program identifiers (compared ignoring case), like the system
// registry a Basic host reads. The factory is not owned; revoke it before it goes.
BASIC_API void bsRegisterObjectFactory(const char* progId, bsObjectFactory* factory);
BASIC_API void bsRevokeObjectFactory(const char* progId);
