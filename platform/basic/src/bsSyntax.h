// Tokens and syntax tree of the Basic engine, shared by the lexer, parser and interpreter.
#pragma once
#include "basic/bsEngine.h"
#include "basic/bsValue.h"
#include <memory>
#include <string>
#include <vector>

struct bsCallContext {
    std::vector<bsValue> args;
};

namespace bs {

struct CompileError {
    int line = 0;
    int column = 0;
    int number = 2; // 2 syntax error, 35 not defined, 450 argument count
    std::string message;
};

enum class Tok { Ident, Number, String, Op, Newline, End };

struct Token {
    Tok kind = Tok::End;
    std::string text;   // identifier as written, operator symbol, string contents
    std::string lower;  // identifier in lower case
    double number = 0.0;
    bool isInteger = false;
    int line = 1;
    int column = 1;
    bool spaceBefore = false;
};

// Splits a text into tokens: comments and line continuations are dropped, line ends become
// Newline tokens. False with err set on a character the language does not have.
bool lex(const char* text, std::vector<Token>& tokens, CompileError& err);

struct Procedure;
struct ExtFunction;

enum class Ref { None, Local, Module, ReturnValue, UserProc, Extension, Builtin };

struct Expr {
    enum Kind { Literal, Name, Member, Unary, Binary } kind = Literal;
    int line = 0;
    int column = 0;
    bsValue literal;
    std::string name;   // Name and Member: as written
    std::string lower;
    std::string op;     // Unary and Binary: "-", "not", "+", "mod", "<=", ...
    std::unique_ptr<Expr> left, right;
    std::vector<std::unique_ptr<Expr>> args;
    bool hasParens = false;
    // Resolution of a Name.
    Ref ref = Ref::None;
    int slot = -1;                       // Local, Module; Builtin id
    const Procedure* proc = nullptr;     // UserProc
    const ExtFunction* ext = nullptr;    // Extension
};
using ExprPtr = std::unique_ptr<Expr>;

struct Stmt;
using StmtPtr = std::unique_ptr<Stmt>;
using Block = std::vector<StmtPtr>;

struct Stmt {
    enum Kind { Assign, Call, If, For, Do, While, Exit, Nop } kind = Nop;
    int line = 0;
    bool isSet = false;            // Assign: Set x = ...
    ExprPtr target;                // Assign: variable or member; Call: the callee; For: variable
    ExprPtr value;                 // Assign: value; For: start
    std::vector<ExprPtr> conds;    // If: one condition a branch; Do/While: [0] the condition
    std::vector<Block> blocks;     // If: one block a branch; loops: [0] the body
    Block elseBlock;
    ExprPtr to, step;              // For
    int preKind = 0, postKind = 0; // Do: 0 none, 1 While, 2 Until
    ExprPtr postCond;
    std::string exitWhat;          // Exit: "sub", "function", "for", "do"
};

struct VarDecl {
    std::string name;
    std::string lower;
    bsType type = bsTypeEmpty; // bsTypeEmpty: Variant
};

struct Param {
    VarDecl var;
    bool byRef = true;
};

struct Procedure {
    std::string name;
    std::string lower;
    bool isFunction = false;
    bsType returnType = bsTypeEmpty;
    int line = 0;
    std::vector<Param> params;
    std::vector<VarDecl> locals; // params first, then Dim'd and implicit locals
    Block body;
};

struct ExtFunction {
    std::string name;
    std::string lower;
    uint16_t number = 0;
    int minArgs = 0;
    int maxArgs = 0;
    std::vector<uint16_t> types;
    bsDispatcher dispatcher = nullptr; // set when its library is registered
};

struct Module {
    std::vector<VarDecl> vars;
    std::vector<std::unique_ptr<Procedure>> procs;
};

// Built-in functions: id by lower-case name, -1 when none.
enum Builtin {
    BiAbs, BiSgn, BiSqr, BiExp, BiLog, BiSin, BiCos, BiTan, BiAtn, BiInt, BiFix,
    BiCDbl, BiCInt, BiCLng, BiCStr, BiCBool, BiLen, BiCreateObject, BiCount
};
int builtinId(const std::string& lower);
int builtinArgs(int id); // every built-in takes exactly this many arguments

} // namespace bs
