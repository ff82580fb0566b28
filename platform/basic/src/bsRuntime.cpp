// Tree-walking interpreter of the Basic engine: classic Basic values and coercions, integer
// arithmetic that widens to Double instead of wrapping, run-time errors with their
// conventional numbers, and calls into host objects and extension functions.
#include "bsRuntime.h"
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>

namespace bs {

// Executes a procedure by walking its syntax tree: statements run through exec and return a Flow,
// expressions run through eval and return a bsValue. The tree is read with names already bound to
// slots, procedures, extensions or built-ins, so nothing is looked up by name here except host
// object members and factories. Errors travel as a thrown Raise that unwinds the Basic calls in
// progress to runProcedure, which fills RuntimeError from it and from the interpreter's current
// line. That line is shared state, so code that returns from a loop body or a called procedure has
// to set it again. Module variables live in the Interpreter and last for one run.
std::string errorText(int32_t number) {
    switch (number) {
    case bsErrInvalidCall: return "Invalid procedure call or argument";
    case bsErrOverflow: return "Overflow";
    case 7: return "Out of memory";
    case bsErrDivisionByZero: return "Division by zero";
    case bsErrTypeMismatch: return "Type mismatch";
    case bsErrOutOfStack: return "Out of stack space";
    case bsErrNotDefined: return "Sub or Function not defined";
    case bsErrObjectNotSet: return "Object variable not set";
    case 424: return "Object required";
    case bsErrCannotCreateObject: return "Cannot create object";
    case bsErrMemberNotSupported: return "Object doesn't support this property or method";
    case bsErrAutomation: return "Automation error";
    case bsErrArgumentCount: return "Wrong number of arguments";
    default: return "Run-time error " + std::to_string(number);
    }
}

namespace {

// Each Basic call nests several C++ calls, so this bound keeps runaway recursion from using up the
// native stack. The entry procedure counts too: 200 calls can be active, and one more raises
// bsErrOutOfStack.
const int kMaxCallDepth = 200;

// The C++ exception that carries a Basic error. A non-empty detail, such as a member or function
// name, is appended in quotes to the message by runProcedure.
struct Raise {
    int32_t number;
    std::string detail;
};

[[noreturn]] void raise(int32_t number, const std::string& detail = "") { throw Raise{number, detail}; }

// Types whose arithmetic stays in whole numbers. Empty belongs here as zero, so an unset variable
// plus 1 gives the Long 1, not a Double.
bool isIntegral(bsType t) {
    return t == bsTypeEmpty || t == bsTypeBoolean || t == bsTypeInteger || t == bsTypeLong;
}

// True counts as -1, all bits set, which lets the bitwise operators treat it as a mask. Empty
// falls to the default and gives 0.
int64_t integralOf(const bsValue& v) {
    switch (v.type) {
    case bsTypeBoolean: return v.boolean ? -1 : 0;
    case bsTypeInteger:
    case bsTypeLong: return v.integer;
    default: return 0;
    }
}

// Accepts decimal text with blanks or tabs around it; out is written only on success. " 12 " gives
// 12 and "1E3" gives 1000, while "", "12a" and "0x10" fail.
bool parseNumber(const std::string& s, double& out) {
    const char* b = s.c_str();
    while (*b == ' ' || *b == '\t') ++b;
    if (!*b) return false;
    char* end = nullptr;
    errno = 0;
    double d = std::strtod(b, &end);
    if (end == b) return false;
    while (*end == ' ' || *end == '\t') ++end;
    // Anything left after the number rejects the whole text, so "12 34" is not read as 12. An
    // overflowing literal such as "1e999" comes back from strtod as infinity and fails here too.
    if (*end || !std::isfinite(d)) return false;
    // strtod also reads hexadecimal, infinity and nan spellings; Basic numbers are decimal.
    for (const char* q = b; q < end; ++q)
        if (*q == 'x' || *q == 'X' || *q == 'n' || *q == 'N' || *q == 'i' || *q == 'I') return false;
    out = d;
    return true;
}

double toDouble(const bsValue& v) {
    double d = 0.0;
    if (!valueToDouble(v, d)) raise(bsErrTypeMismatch);
    return d;
}

// Round half to even, as Basic converts to integers.
double roundEven(double x) {
    // With floor, diff lies in 0 to 1 for negative numbers as well, and a tie picks the even
    // neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 (floor -3, odd) gives -2.
    double f = std::floor(x);
    double diff = x - f;
    if (diff > 0.5) return f + 1.0;
    if (diff < 0.5) return f;
    return std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
}

// Rounds before it checks the range, so for an Integer 32767.4 becomes 32767 but 32767.5 rounds to
// 32768 and overflows. Both bounds are inclusive.
int64_t toInteger(const bsValue& v, double least, double most) {
    double d = isIntegral(v.type) ? static_cast<double>(integralOf(v)) : roundEven(toDouble(v));
    // Written as a negated test so that NaN, which fails every comparison, also raises instead of
    // reaching the cast.
    if (!(d >= least && d <= most)) raise(bsErrOverflow);
    return static_cast<int64_t>(d);
}

int32_t toLong(const bsValue& v) { return static_cast<int32_t>(toInteger(v, -2147483648.0, 2147483647.0)); }

// Gives a Long while the result fits 32 bits, otherwise a Double: 2147483647 + 1 becomes the
// Double 2147483648. Above 2^53 the conversion may round.
bsValue fromInteger(int64_t r) {
    if (r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max())
        return bsValue::makeLong(static_cast<int32_t>(r));
    return bsValue::makeDouble(static_cast<double>(r));
}

// Gate for computed Doubles: infinity or NaN becomes an Overflow error. An operation that wants
// another error for such a result has to test for it before calling this.
bsValue fromDouble(double d) {
    if (!std::isfinite(d)) raise(bsErrOverflow);
    return bsValue::makeDouble(d);
}

bool toBool(const bsValue& v) {
    switch (v.type) {
    case bsTypeEmpty: return false;
    case bsTypeBoolean: return v.boolean;
    case bsTypeInteger:
    case bsTypeLong: return v.integer != 0;
    case bsTypeDouble: return v.number != 0.0;
    // Text is true or false by word, in any letter case, and otherwise by its numeric value:
    // "TRUE" and "2" are true, "0" is false, and "yes" raises a type mismatch.
    case bsTypeString: {
        std::string l;
        for (char c : v.text) l += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (l == "true") return true;
        if (l == "false") return false;
        return toDouble(v) != 0.0;
    }
    default: raise(bsErrTypeMismatch);
    }
}

std::string formatDouble(double d) {
    // Catches negative zero as well, which would otherwise print as "-0".
    if (d == 0.0) return "0";
    char buf[40];
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 prints as 0.3. Large values
    // take exponent form, so 1e20 becomes "1E+20" after the loop below.
    std::snprintf(buf, sizeof buf, "%.15g", d);
    std::string s(buf);
    for (char& c : s) if (c == 'e') c = 'E';
    return s;
}

// Objects have no text form and raise a type mismatch, so using one with & or CStr ends the run.
std::string toText(const bsValue& v) {
    switch (v.type) {
    case bsTypeEmpty: return "";
    case bsTypeBoolean: return v.boolean ? "True" : "False";
    case bsTypeInteger:
    case bsTypeLong: return std::to_string(v.integer);
    case bsTypeDouble: return formatDouble(v.number);
    case bsTypeString: return v.text;
    default: raise(bsErrTypeMismatch);
    }
}

// Sets only the type tag and relies on the initial field values of bsValue for the content. Types
// not listed leave the value as constructed.
bsValue defaultOf(bsType t) {
    bsValue v;
    switch (t) {
    case bsTypeInteger: v.type = bsTypeInteger; break;
    case bsTypeLong: v.type = bsTypeLong; break;
    case bsTypeDouble: v.type = bsTypeDouble; break;
    case bsTypeString: v.type = bsTypeString; break;
    case bsTypeBoolean: v.type = bsTypeBoolean; break;
    case bsTypeObject: v.type = bsTypeObject; break;
    default: break;
    }
    return v;
}

// A value converted to a declared type (bsTypeEmpty and bsTypeVariant: kept as it is).
bsValue coerce(const bsValue& v, bsType t) {
    switch (t) {
    case bsTypeDouble: return fromDouble(toDouble(v));
    // An Integer shares the integer field with Long; just the tag and the 16-bit range check set
    // them apart.
    case bsTypeInteger: {
        bsValue r;
        r.type = bsTypeInteger;
        r.integer = static_cast<int32_t>(toInteger(v, -32768.0, 32767.0));
        return r;
    }
    case bsTypeLong: return bsValue::makeLong(toLong(v));
    case bsTypeString: return bsValue::makeString(toText(v));
    case bsTypeBoolean: return bsValue::makeBoolean(toBool(v));
    case bsTypeObject:
        if (v.type != bsTypeObject) raise(424);
        return v;
    default: return v;
    }
}

// A storage cell with the type it was declared with. bsTypeEmpty stands for no fixed type: the
// cell then takes values unconverted.
struct Var {
    bsValue value;
    bsType declared = bsTypeEmpty;
};

// One activation of a procedure. Code reaches locals through slots, whose entries point into own
// or, for a by-reference argument, at the caller's cell. own must not be resized once slots is
// filled, or the pointers would dangle.
struct Frame {
    const Procedure* proc = nullptr;
    std::vector<Var> own;
    std::vector<Var*> slots;
    Var ret;
};

// How a statement ended. Any value but Normal stops the enclosing blocks until a loop of the
// matching kind absorbs it or the procedure body ends.
enum class Flow { Normal, ExitSub, ExitFunction, ExitFor, ExitDo };

class Interpreter {
public:
    // Keeps the module by reference, so the module must outlive the interpreter. module_ is filled
    // here and not resized later, so by-reference arguments may point at its elements.
    Interpreter(const Module& m, bsInstance* instance) : m_(m), instance_(instance) {
        for (const VarDecl& d : m.vars) {
            Var v;
            v.declared = d.type;
            v.value = defaultOf(d.type);
            module_.push_back(v);
        }
    }

    // Line of the statement being executed. It is left as it stands when an error is thrown, so
    // runProcedure can report it.
    int line = 0;

    // An actual argument in both forms: value is the evaluated result, and ref is the caller's
    // cell when the argument is a bare variable, else null. call picks one by the parameter's
    // declaration.
    struct Arg {
        Var* ref = nullptr;
        bsValue value;
    };

    // Runs p in a new frame and returns its return cell, which holds the type's default if the
    // body never assigned it. Parameters occupy the first entries of locals, so argument k goes to
    // slot k. Parameters without an argument keep their defaults, and surplus arguments are
    // ignored here.
    bsValue call(const Procedure& p, std::vector<Arg>& args) {
        if (depth_ >= kMaxCallDepth) raise(bsErrOutOfStack);
        ++depth_;
        Frame f;
        f.proc = &p;
        f.own.resize(p.locals.size());
        f.slots.resize(p.locals.size());
        for (size_t k = 0; k < p.locals.size(); ++k) {
            f.own[k].declared = p.locals[k].type;
            f.own[k].value = defaultOf(p.locals[k].type);
            f.slots[k] = &f.own[k];
        }
        for (size_t k = 0; k < p.params.size() && k < args.size(); ++k) {
            Var* ref = args[k].ref;
            // Sharing the caller's cell needs an untyped parameter or an identical declared type.
            // An Integer variable passed to a Double parameter is converted into a private cell,
            // so changes don't reach the caller. With an untyped parameter, assignments still
            // convert to the caller's declared type: storing 1.6 in a shared Integer gives 2.
            if (p.params[k].byRef && ref &&
                (p.params[k].var.type == bsTypeEmpty || p.params[k].var.type == ref->declared)) {
                f.slots[k] = ref;
            } else {
                // An object is passed as if by Set, because a plain assignment of an object raises
                // an error.
                assign(f.own[k], args[k].value, args[k].value.type == bsTypeObject);
            }
        }
        f.ret.declared = p.returnType;
        f.ret.value = defaultOf(p.returnType);
        // The returned Flow is dropped: Exit Sub or Exit Function has done its work once the body
        // stops.
        exec(p.body, f);
        // Not reached when an error is raised; that ends the whole run, and this interpreter with
        // it.
        --depth_;
        return f.ret.value;
    }

private:
    const Module& m_;
    bsInstance* instance_;
    std::vector<Var> module_;
    int depth_ = 0;

    // Single path for writing variables, so declared types hold. Set stores objects, and the plain
    // form converts other values to the declared type. An object target without Set, or an object
    // value without Set, raises an error.
    void assign(Var& v, const bsValue& value, bool isSet) {
        if (isSet) {
            if (value.type != bsTypeObject) raise(424);
            if (v.declared != bsTypeObject && v.declared != bsTypeEmpty) raise(bsErrTypeMismatch);
            v.value = value;
            return;
        }
        if (v.declared == bsTypeObject) raise(bsErrObjectNotSet);
        if (value.type == bsTypeObject) raise(bsErrMemberNotSupported);
        v.value = coerce(value, v.declared);
    }

    // Returns the cell itself, so callers can write through it or pass its address on. Slot
    // numbers are used unchecked and must match the frame's procedure and the module.
    Var& variable(const Expr& e, Frame& f) {
        switch (e.ref) {
        case Ref::Local: return *f.slots[static_cast<size_t>(e.slot)];
        case Ref::Module: return module_[static_cast<size_t>(e.slot)];
        case Ref::ReturnValue: return f.ret;
        default: raise(bsErrInvalidCall);
        }
    }

    Flow exec(const Block& b, Frame& f) {
        for (const StmtPtr& s : b) {
            Flow flow = exec(*s, f);
            if (flow != Flow::Normal) return flow;
        }
        return Flow::Normal;
    }

    Flow exec(const Stmt& s, Frame& f) {
        line = s.line;
        switch (s.kind) {
        case Stmt::Assign: {
            const Expr& t = *s.target;
            if (t.kind == Expr::Member) {
                bsValue object = eval(*t.left, f);
                // Source order is kept: object, indexes, then the new value. The host object
                // receives that value as the last argument, so obj.Item(2) = 7 passes 2, 7.
                std::vector<bsValue> args = evalArgs(t, f);
                args.push_back(eval(*s.value, f));
                line = s.line;
                invoke(object, t, s.isSet ? bsInvokeSet : bsInvokeLet, args);
            } else {
                bsValue v = eval(*s.value, f);
                line = s.line;
                assign(variable(t, f), v, s.isSet);
            }
            return Flow::Normal;
        }
        case Stmt::Call: callStatement(*s.target, f); return Flow::Normal;
        case Stmt::If:
            // Conditions are tested in turn and the first true one ends the search; later
            // conditions are not evaluated, so their side effects don't happen.
            for (size_t k = 0; k < s.conds.size(); ++k) {
                line = s.line;
                if (toBool(eval(*s.conds[k], f))) return exec(s.blocks[k], f);
            }
            return exec(s.elseBlock, f);
        case Stmt::For: return forLoop(s, f);
        case Stmt::Do:
        case Stmt::While: {
            // For preKind and postKind, 1 continues while the condition is true, 2 continues until
            // it is true, and 0 means no test at that end. While is run as a Do with a leading
            // test of kind 1.
            int pre = s.kind == Stmt::While ? 1 : s.preKind;
            for (;;) {
                line = s.line;
                if (pre) {
                    bool c = toBool(eval(*s.conds[0], f));
                    if ((pre == 1 && !c) || (pre == 2 && c)) break;
                }
                Flow flow = exec(s.blocks[0], f);
                if (flow == Flow::ExitDo) break;
                // Other exits pass outward: an Exit For inside a Do loop leaves this loop and then
                // the For around it.
                if (flow != Flow::Normal) return flow;
                if (s.postKind) {
                    // The body moved line to its own statements, so it is set back before the
                    // trailing condition can fail.
                    line = s.line;
                    bool c = toBool(eval(*s.postCond, f));
                    if ((s.postKind == 1 && !c) || (s.postKind == 2 && c)) break;
                }
            }
            return Flow::Normal;
        }
        case Stmt::Exit:
            if (s.exitWhat == "sub") return Flow::ExitSub;
            if (s.exitWhat == "function") return Flow::ExitFunction;
            if (s.exitWhat == "for") return Flow::ExitFor;
            return Flow::ExitDo;
        case Stmt::Nop: return Flow::Normal;
        }
        return Flow::Normal;
    }

    // End and step are evaluated once, before the variable is first assigned, so the body can't
    // change them. For i = 1 To 3 runs with 1, 2 and 3 and leaves i at 4; if the start is already
    // past the end, the body doesn't run but i still holds the start.
    Flow forLoop(const Stmt& s, Frame& f) {
        Var& v = variable(*s.target, f);
        bsValue start = eval(*s.value, f);
        bsValue endValue = eval(*s.to, f);
        bsValue stepValue = s.step ? eval(*s.step, f) : bsValue::makeLong(1);
        double end = toDouble(endValue);
        double step = toDouble(stepValue);
        assign(v, start, false);
        for (;;) {
            line = s.line;
            // Read again on each pass, so assignments to the loop variable inside the body affect
            // the count.
            double current = toDouble(v.value);
            // The sign of the step chooses the direction. A step of 0 counts as upward and ends
            // only by an exit, an error or a change to the variable.
            if (step >= 0 ? current > end : current < end) break;
            Flow flow = exec(s.blocks[0], f);
            if (flow == Flow::ExitFor) break;
            if (flow != Flow::Normal) return flow;
            line = s.line;
            // The increment goes through the normal assignment and its range check: an Integer
            // variable counting to 32767 overflows when it steps to 32768.
            assign(v, arithmetic("+", v.value, stepValue), false);
        }
        return Flow::Normal;
    }

    std::vector<bsValue> evalArgs(const Expr& e, Frame& f) {
        std::vector<bsValue> args;
        for (const ExprPtr& a : e.args) args.push_back(eval(*a, f));
        return args;
    }

    // A member used as a statement is invoked with bsInvokeCall, whereas inside an expression it
    // is bsInvokeGet. Results are discarded either way.
    void callStatement(const Expr& e, Frame& f) {
        if (e.kind == Expr::Member) {
            bsValue object = eval(*e.left, f);
            std::vector<bsValue> args = evalArgs(e, f);
            invoke(object, e, bsInvokeCall, args);
            return;
        }
        eval(e, f);
    }

    // Gate to host objects. A non-object and an object reference that is not set raise different
    // errors; a nonzero code returned by the object becomes the Basic error number, with the
    // member name as detail.
    bsValue invoke(const bsValue& object, const Expr& member, bsInvokeKind kind,
                   const std::vector<bsValue>& args) {
        if (object.type != bsTypeObject) raise(424, member.name);
        if (!object.object) raise(bsErrObjectNotSet, member.name);
        bsValue result;
        int32_t code;
        try {
            // An exception from the host object must not pass through the interpreter, so whatever
            // it throws is turned into an automation error.
            code = object.object->invoke(member.name, kind, args, result);
        } catch (...) {
            code = bsErrAutomation;
        }
        if (code != 0) raise(code, member.name);
        return result;
    }

    bsValue callExtension(const ExtFunction& fn, const Expr& e, Frame& f) {
        bsCallContext ctx;
        for (size_t k = 0; k < e.args.size(); ++k) {
            bsValue v = eval(*e.args[k], f);
            // Arguments beyond the declared types are passed as Variant, unconverted. Conversion
            // happens before the dispatcher is checked, so a bad argument is reported first.
            uint16_t t = k < fn.types.size() ? fn.types[k] : static_cast<uint16_t>(bsTypeVariant);
            ctx.args.push_back(t == bsTypeVariant || t == bsTypeEmpty ? v : coerce(v, static_cast<bsType>(t)));
        }
        if (!fn.dispatcher) raise(bsErrNotDefined, fn.name);
        bsValue result;
        int32_t code;
        try {
            code = fn.dispatcher(instance_, fn.number, &result, &ctx);
        } catch (...) {
            code = bsErrAutomation;
        }
        if (code != 0) raise(code, fn.name);
        return result;
    }

    bsValue eval(const Expr& e, Frame& f) {
        switch (e.kind) {
        case Expr::Literal: return e.literal;
        case Expr::Unary: return unaryOp(e.op, eval(*e.left, f));
        case Expr::Binary: {
            // Both sides are evaluated for every operator, And and Or included. With x = 0, the
            // test x <> 0 And 1 / x > 1 still raises a division by zero.
            bsValue l = eval(*e.left, f);
            bsValue r = eval(*e.right, f);
            return binaryOp(e.op, l, r);
        }
        case Expr::Member: {
            bsValue object = eval(*e.left, f);
            std::vector<bsValue> args = evalArgs(e, f);
            return invoke(object, e, bsInvokeGet, args);
        }
        // A plain name leaves this switch and is handled below according to what it was resolved
        // to.
        case Expr::Name: break;
        }
        switch (e.ref) {
        case Ref::Local:
        case Ref::Module:
        case Ref::ReturnValue: return variable(e, f).value;
        case Ref::UserProc: {
            std::vector<Interpreter::Arg> args;
            for (const ExprPtr& a : e.args) {
                Arg arg;
                if (a->kind == Expr::Name &&
                    (a->ref == Ref::Local || a->ref == Ref::Module || a->ref == Ref::ReturnValue))
                    arg.ref = &variable(*a, f);
                // The value is computed even when ref is set, because call decides later whether
                // the parameter can share the cell.
                arg.value = eval(*a, f);
                args.push_back(std::move(arg));
            }
            int saved = line;
            bsValue r = call(*e.proc, args);
            // Restored so that an error later in the same statement is reported at the caller's
            // line. If the callee itself raises, this is skipped and the callee's line stays.
            line = saved;
            return r;
        }
        case Ref::Extension: return callExtension(*e.ext, e, f);
        case Ref::Builtin: return builtin(e.slot, eval(*e.args[0], f));
        default: raise(bsErrNotDefined, e.name);
        }
    }

    bsValue builtin(int id, const bsValue& a) {
        switch (id) {
        case BiAbs:
            // Works in 64 bits, so Abs(-2147483648) gives the Double 2147483648 instead of
            // overflowing. Abs(True) gives 1.
            if (isIntegral(a.type)) return fromInteger(std::llabs(integralOf(a)));
            return fromDouble(std::fabs(toDouble(a)));
        case BiSgn: {
            double d = toDouble(a);
            return bsValue::makeLong(d > 0 ? 1 : d < 0 ? -1 : 0);
        }
        case BiSqr: {
            double d = toDouble(a);
            // Tested first because the square root of a negative number is NaN, which fromDouble
            // would report as Overflow.
            if (d < 0) raise(bsErrInvalidCall, "Sqr");
            return fromDouble(std::sqrt(d));
        }
        case BiExp: return fromDouble(std::exp(toDouble(a)));
        case BiLog: {
            double d = toDouble(a);
            if (d <= 0) raise(bsErrInvalidCall, "Log");
            return fromDouble(std::log(d));
        }
        case BiSin: return fromDouble(std::sin(toDouble(a)));
        case BiCos: return fromDouble(std::cos(toDouble(a)));
        case BiTan: return fromDouble(std::tan(toDouble(a)));
        case BiAtn: return fromDouble(std::atan(toDouble(a)));
        case BiInt:
            if (isIntegral(a.type)) return fromInteger(integralOf(a));
            // Int rounds down while Fix cuts toward zero: for -2.5 they give -3 and -2.
            return fromDouble(std::floor(toDouble(a)));
        case BiFix:
            if (isIntegral(a.type)) return fromInteger(integralOf(a));
            return fromDouble(std::trunc(toDouble(a)));
        case BiCDbl: return fromDouble(toDouble(a));
        case BiCInt: return coerce(a, bsTypeInteger);
        case BiCLng: return coerce(a, bsTypeLong);
        case BiCStr: return bsValue::makeString(toText(a));
        case BiCBool: return bsValue::makeBoolean(toBool(a));
        case BiLen: {
            std::string s = toText(a);
            int32_t n = 0;
            // Counts UTF-8 characters by skipping continuation bytes, which have the form
            // 10xxxxxx; a two-byte letter counts as one. Numbers are measured by their text, so
            // Len(123) is 3.
            for (unsigned char c : s) if ((c & 0xC0) != 0x80) ++n;
            return bsValue::makeLong(n);
        }
        case BiCreateObject: {
            std::string progId = toText(a);
            bsObjectFactory* factory = findObjectFactory(progId);
            std::shared_ptr<bsAutomationObject> object;
            if (factory) {
                try {
                    object = factory->createObject(progId);
                } catch (...) {
                    object = nullptr;
                }
            }
            // An unknown progId, a factory that throws and a factory that returns nothing all end
            // in this one error.
            if (!object) raise(bsErrCannotCreateObject, progId);
            return bsValue::makeObject(object);
        }
        default: raise(bsErrNotDefined);
        }
    }

    // True for two strings or for a string with Empty. Two Empty values are excluded, so their sum
    // is the number 0.
    static bool bothText(const bsValue& l, const bsValue& r) {
        return (l.type == bsTypeString || l.type == bsTypeEmpty) &&
               (r.type == bsTypeString || r.type == bsTypeEmpty) &&
               (l.type == bsTypeString || r.type == bsTypeString);
    }

    // Chooses by operand type: text joins under +, whole numbers use 64-bit arithmetic, and the
    // rest goes through Double. "1" + "2" gives "12", but "1" + 2 gives 3.
    static bsValue arithmetic(const std::string& op, const bsValue& l, const bsValue& r) {
        if (l.type == bsTypeObject || r.type == bsTypeObject) raise(bsErrTypeMismatch);
        if (op == "+" && bothText(l, r)) return bsValue::makeString(l.text + r.text);
        if ((op == "+" || op == "-" || op == "*") && isIntegral(l.type) && isIntegral(r.type)) {
            // Operands fit 32 bits, so even their product fits 64 bits, and fromInteger then picks
            // Long or Double.
            int64_t a = integralOf(l), b = integralOf(r);
            return fromInteger(op == "+" ? a + b : op == "-" ? a - b : a * b);
        }
        double a = toDouble(l), b = toDouble(r);
        if (op == "+") return fromDouble(a + b);
        if (op == "-") return fromDouble(a - b);
        if (op == "*") return fromDouble(a * b);
        // This division gives a Double even for whole operands: 4 / 2 is the Double 2.
        if (op == "/") {
            if (b == 0.0) raise(bsErrDivisionByZero);
            return fromDouble(a / b);
        }
        if (op == "^") {
            double p = std::pow(a, b);
            // A negative base with a fractional exponent gives NaN and is an invalid call. Zero to
            // a negative power is infinite and counts as division by zero; other infinities reach
            // fromDouble as Overflow.
            if (std::isnan(p)) raise(bsErrInvalidCall);
            if (std::isinf(p) && a == 0.0) raise(bsErrDivisionByZero);
            return fromDouble(p);
        }
        // \ and Mod work on operands rounded to integers.
        int64_t x = toInteger(l, -9.2e18, 9.2e18), y = toInteger(r, -9.2e18, 9.2e18);
        // The check follows rounding, so a divisor of 0.4 becomes 0 and raises here.
        if (y == 0) raise(bsErrDivisionByZero);
        if (x == std::numeric_limits<int64_t>::min() && y == -1) raise(bsErrOverflow);
        return fromInteger(op == "\\" ? x / y : x % y);
    }

    static bsValue binaryOp(const std::string& op, const bsValue& l, const bsValue& r) {
        if (op == "+" || op == "-" || op == "*" || op == "/" || op == "^" || op == "\\" || op == "mod")
            return arithmetic(op, l, r);
        if (op == "&") return bsValue::makeString(toText(l) + toText(r));
        if (op == "is") {
            if (l.type != bsTypeObject || r.type != bsTypeObject) raise(424);
            // Compares identity: true when both sides refer to the same object, or when neither is
            // set.
            return bsValue::makeBoolean(l.object == r.object);
        }
        if (op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=") {
            if (l.type == bsTypeObject || r.type == bsTypeObject) raise(bsErrTypeMismatch);
            int c;
            // Text is compared byte by byte, so case matters and "B" sorts before "a". If one side
            // is a number, both are compared as numbers: "10" > 9 is true, and "abc" = 1 raises a
            // type mismatch.
            if (bothText(l, r)) {
                c = l.text.compare(r.text);
            } else {
                double a = toDouble(l), b = toDouble(r);
                c = a < b ? -1 : a > b ? 1 : 0;
            }
            bool v = op == "=" ? c == 0 : op == "<>" ? c != 0 : op == "<" ? c < 0 : op == ">" ? c > 0
                   : op == "<=" ? c <= 0 : c >= 0;
            return bsValue::makeBoolean(v);
        }
        // Logical operators: on Booleans logical, otherwise bitwise on 32-bit integers.
        if (l.type == bsTypeBoolean && r.type == bsTypeBoolean) {
            bool a = l.boolean, b = r.boolean;
            bool v = op == "and" ? (a && b) : op == "or" ? (a || b) : op == "xor" ? (a != b)
                   : op == "eqv" ? (a == b) : (!a || b);
            return bsValue::makeBoolean(v);
        }
        // A Boolean mixed with a number becomes -1 or 0, so True And 6 gives 6. Two nonzero
        // numbers can give zero: 5 And 2 is 0.
        int32_t a = toLong(l), b = toLong(r);
        int32_t v = op == "and" ? (a & b) : op == "or" ? (a | b) : op == "xor" ? (a ^ b)
                  : op == "eqv" ? ~(a ^ b) : (~a | b);
        return bsValue::makeLong(v);
    }

    static bsValue unaryOp(const std::string& op, const bsValue& v) {
        if (v.type == bsTypeObject) raise(bsErrTypeMismatch);
        if (op == "not") {
            if (v.type == bsTypeBoolean) return bsValue::makeBoolean(!v.boolean);
            // Bitwise for everything but Booleans: Not 5 is -6, which still counts as true.
            return bsValue::makeLong(~toLong(v));
        }
        if (isIntegral(v.type)) {
            int64_t x = integralOf(v);
            // Negating in 64 bits lets -2147483648 turn into a Double. Unary plus on other types
            // still converts, so text must be numeric.
            return fromInteger(op == "-" ? -x : x);
        }
        double d = toDouble(v);
        return fromDouble(op == "-" ? -d : d);
    }
};

} // namespace

bool valueToDouble(const bsValue& v, double& out) {
    switch (v.type) {
    case bsTypeEmpty: out = 0.0; return true;
    case bsTypeBoolean: out = v.boolean ? -1.0 : 0.0; return true;
    case bsTypeInteger:
    case bsTypeLong: out = v.integer; return true;
    case bsTypeDouble: out = v.number; return true;
    case bsTypeString: return parseNumber(v.text, out);
    default: return false;
    }
}

int32_t runProcedure(const Module& module, const Procedure& proc, bsInstance* instance,
                     RuntimeError& err) {
    // Created outside the try block so that the handlers can still read its line. A new one for
    // each run means module variables start from their defaults every time.
    Interpreter in(module, instance);
    try {
        std::vector<Interpreter::Arg> none;
        in.call(proc, none);
        return 0;
    } catch (const Raise& r) {
        err.number = r.number;
        err.line = in.line;
        err.message = errorText(r.number);
        if (!r.detail.empty()) err.message += ": '" + r.detail + "'";
    } catch (const std::bad_alloc&) {
        err.number = 7;
        err.line = in.line;
        err.message = errorText(7);
    }
    return err.number;
}

} // namespace bs
