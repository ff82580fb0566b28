// Recursive-descent parser of the Basic engine, with classic Basic operator precedence
// (^, unary -, * /, \, Mod, + -, &, comparisons, Not, And, Or, Xor, Eqv, Imp), followed by a
// pass that resolves names so that undefined procedures are compile errors.
#include "bsParser.h"
#include <array>
#include <map>
#include <set>

namespace bs {

namespace {

// Builds the syntax tree of a module from the token list and then binds its names. Parser walks
// the tokens with one index: module() passes each Sub or Function to procedure(), block() and
// statement() call each other for nested constructs, and expressions descend through a table of
// precedence levels. Resolver runs after the whole module is parsed, so a procedure may call one
// declared further down. Errors travel as a thrown ParseFail, which the two entry functions at the
// end turn into a CompileError and a false result. The token list must end with an End token,
// since the index never moves past it.
struct ParseFail {
    CompileError error;
};

// Reserved words in lower case, which identifier() and primary() refuse as names. Type names such
// as Integer are absent, so they remain usable as names.
const std::set<std::string>& keywords() {
    static const std::set<std::string> k = {
        "and", "as", "byref", "byval", "call", "dim", "do", "else", "elseif", "end", "eqv",
        "exit", "false", "for", "function", "if", "imp", "is", "let", "loop", "mod", "new",
        "next", "not", "nothing", "or", "set", "step", "sub", "then", "to", "true", "until",
        "wend", "while", "xor"};
    return k;
}

// Statements of the wider Basic language that this engine deliberately does not offer: no
// file, process, library or user-interface access.
const std::set<std::string>& unsupportedStatements() {
    // Looked up just for the first word of a statement, so a word that is not also in keywords()
    // can still name a variable in an expression or after Dim.
    static const std::set<std::string> k = {
        "kill", "shell", "open", "close", "print", "declare", "input", "write", "put", "get",
        "name", "mkdir", "rmdir", "chdir", "chdrive", "filecopy", "setattr", "goto", "gosub",
        "on", "resume", "error", "static", "redim", "select", "case", "with", "type",
        "private", "public", "global", "stop", "beep", "sendkeys", "appactivate", "randomize",
        "erase", "lset", "rset", "lock", "unlock", "seek", "reset", "option", "const", "new",
        "msgbox", "end", "attribute", "def", "property", "enum", "event", "raiseevent",
        "implements", "debug", "load", "unload", "savesetting", "deletesetting"};
    return k;
}

// Keeps a reference to the token list, which must therefore outlive the parser. An instance serves
// one parse: after fail() its depth and its list of open loops are left as they were.
class Parser {
public:
    Parser(const std::vector<Token>& tokens) : t_(tokens) {}

    // module_ is set first because procedure() compares each new name with the procedures already
    // stored there.
    void module(Module& m) {
        module_ = &m;
        for (;;) {
            skipSeparators();
            if (cur().kind == Tok::End) break;
            if (isKw("sub") || isKw("function")) {
                procedure();
                continue;
            }
            if (isKw("dim")) {
                advance();
                dimList(m.vars);
                statementEnd(false);
                continue;
            }
            fail(cur(), "Statement not valid outside Sub or Function");
        }
    }

    // Works without a module or procedure because expression parsing touches neither module_ nor
    // proc_. End must follow directly, so even a Newline token after the expression is an error.
    ExprPtr loneExpression() {
        ExprPtr e = expr();
        if (cur().kind != Tok::End) fail(cur(), "Syntax error: expected end of expression");
        return e;
    }

private:
    const std::vector<Token>& t_;
    size_t i_ = 0;
    int depth_ = 0;
    Module* module_ = nullptr;
    // The procedure whose body is being parsed: Dim adds to its locals and Exit checks its kind.
    // The pointer is borrowed, as the module owns the procedure.
    Procedure* proc_ = nullptr;
    std::vector<std::string> open_; // open constructs: "for", "do", "while"

    const Token& cur() const { return t_[i_]; }
    // Clamped to the last token, so looking ahead from End gives End again.
    const Token& peek(size_t k = 1) const { return t_[std::min(i_ + k, t_.size() - 1)]; }
    // Stays put on End, which keeps cur() in range however often a caller advances.
    void advance() { if (cur().kind != Tok::End) ++i_; }
    // w must be given in lower case, as it is compared with the folded text. It may be any
    // identifier, reserved or not.
    bool isKw(const char* w) const { return cur().kind == Tok::Ident && cur().lower == w; }
    bool isOp(const char* o) const { return cur().kind == Tok::Op && cur().text == o; }

    // Throws, so callers need no error result and the code after a check can rely on what was
    // checked.
    [[noreturn]] void fail(const Token& at, const std::string& message, int number = 2) {
        ParseFail f;
        f.error.line = at.line;
        f.error.column = at.column;
        f.error.number = number;
        f.error.message = message;
        throw f;
    }
    static std::string describe(const Token& tok) {
        switch (tok.kind) {
        case Tok::Newline: return "end of line";
        case Tok::End: return "end of text";
        case Tok::String: return "string \"" + tok.text + "\"";
        default: return "'" + tok.text + "'";
        }
    }
    void expectKw(const char* w, const char* shown) {
        if (!isKw(w)) fail(cur(), std::string("Syntax error: expected '") + shown + "', found " + describe(cur()));
        advance();
    }
    void expectOp(const char* o) {
        if (!isOp(o)) fail(cur(), std::string("Syntax error: expected '") + o + "', found " + describe(cur()));
        advance();
    }
    // Returns the name as written, for use in messages; callers fold it with lower() before
    // comparing.
    std::string identifier(const char* what) {
        if (cur().kind != Tok::Ident || keywords().count(cur().lower))
            fail(cur(), std::string("Syntax error: expected ") + what + ", found " + describe(cur()));
        std::string name = cur().text;
        advance();
        return name;
    }
    // Else also ends a statement in a single-line If: in If c Then a Else b, the call of a must
    // stop there and not read Else as an argument.
    bool atStatementEnd(bool singleLine) const {
        return cur().kind == Tok::Newline || cur().kind == Tok::End || isOp(":") ||
               (singleLine && isKw("else"));
    }
    // Checks without consuming, so the separator is left for skipSeparators() or for the caller's
    // own test.
    void statementEnd(bool singleLine) {
        if (!atStatementEnd(singleLine))
            fail(cur(), "Syntax error: expected end of statement, found " + describe(cur()));
    }
    void skipSeparators() {
        while (cur().kind == Tok::Newline || isOp(":")) advance();
    }

    // Folds in the same way as the lexer does for Token::lower, so names from either source
    // compare equal.
    static std::string lower(const std::string& s) {
        std::string r(s);
        for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return r;
    }

    // Type names are not reserved, so they are matched here as identifiers. Single is stored as a
    // double, and Variant shares bsTypeEmpty with declarations that have no As part.
    bsType typeName() {
        if (isKw("new")) fail(cur(), "'As New' is not supported by this Basic engine");
        const Token& tok = cur();
        std::string name = tok.kind == Tok::Ident ? tok.lower : "";
        bsType type;
        if (name == "object") type = bsTypeObject;
        else if (name == "double" || name == "single") type = bsTypeDouble;
        else if (name == "integer") type = bsTypeInteger;
        else if (name == "long") type = bsTypeLong;
        else if (name == "string") type = bsTypeString;
        else if (name == "boolean") type = bsTypeBoolean;
        else if (name == "variant") type = bsTypeEmpty;
        else fail(tok, "Syntax error: unknown type " + describe(tok));
        advance();
        return type;
    }

    // Compares folded names within one list: Dim a, A fails, while a local may repeat the name of
    // a module variable and then hides it.
    void declare(std::vector<VarDecl>& vars, const Token& at, const std::string& name, bsType type) {
        std::string l = lower(name);
        for (const VarDecl& v : vars)
            if (v.lower == l) fail(at, "Duplicate declaration: '" + name + "'");
        vars.push_back({name, l, type});
    }

    void dimList(std::vector<VarDecl>& vars) {
        for (;;) {
            // Copied before identifier() moves on, so that a duplicate is reported at the name
            // itself.
            const Token at = cur();
            std::string name = identifier("a variable name");
            if (isOp("(")) fail(cur(), "Arrays are not supported by this Basic engine");
            // Starts afresh for each name: in Dim a, b As Long, b is a Long and a is a Variant.
            bsType type = bsTypeEmpty;
            if (isKw("as")) {
                advance();
                type = typeName();
            }
            declare(vars, at, name, type);
            if (!isOp(",")) break;
            advance();
        }
    }

    // Parses the header, body and closing words of one procedure. The end of the text may close a
    // Sub, whereas a Function must have its End Function.
    void procedure() {
        const Token start = cur();
        bool isFunction = isKw("function");
        advance();
        const Token nameTok = cur();
        auto p = std::make_unique<Procedure>();
        p->name = identifier("a procedure name");
        p->lower = lower(p->name);
        p->isFunction = isFunction;
        p->line = start.line;
        // Has to run before the new procedure is stored, or it would clash with itself.
        for (const auto& other : module_->procs)
            if (other->lower == p->lower) fail(nameTok, "Ambiguous name detected: '" + p->name + "'");
        if (isOp("(")) {
            advance();
            if (!isOp(")")) {
                for (;;) {
                    Param param;
                    if (isKw("byval")) { param.byRef = false; advance(); }
                    else if (isKw("byref")) advance();
                    const Token at = cur();
                    std::string name = identifier("a parameter name");
                    bsType type = bsTypeEmpty;
                    if (isKw("as")) { advance(); type = typeName(); }
                    // Parameters enter locals before any Dim does, so the first locals are the
                    // parameters in their order, and a Dim that repeats a parameter's name is a
                    // duplicate.
                    declare(p->locals, at, name, type);
                    param.var = p->locals.back();
                    p->params.push_back(param);
                    if (!isOp(",")) break;
                    advance();
                }
            }
            expectOp(")");
        }
        if (isFunction && isKw("as")) {
            advance();
            p->returnType = typeName();
        }
        statementEnd(false);
        // Taken before the move and still valid after it, since the move passes on ownership and
        // leaves the object where it is.
        proc_ = p.get();
        module_->procs.push_back(std::move(p));
        std::string term = block(proc_->body, {isFunction ? "end function" : "end sub"}, start,
                                 isFunction ? "'Function' without 'End Function'" : "", true);
        // Two steps, one for End and one for Sub or Function. An empty term means that the text
        // ended first and there is nothing to skip.
        if (!term.empty()) { advance(); advance(); }
        statementEnd(false);
        proc_ = nullptr;
    }

    // The block terminator at the current token, or "".
    std::string terminator() const {
        if (cur().kind != Tok::Ident) return "";
        const std::string& w = cur().lower;
        if (w == "end") {
            // End closes a block only together with the next word. A bare End gives "" and so
            // reaches statement(), which reports it as not supported.
            const Token& n = peek();
            if (n.kind == Tok::Ident && (n.lower == "sub" || n.lower == "function" || n.lower == "if"))
                return "end " + n.lower;
            return "";
        }
        if (w == "else" || w == "elseif" || w == "next" || w == "loop" || w == "wend") return w;
        return "";
    }

    // Parses statements up to one of the terminators and returns it (not consumed); at the end
    // of the text returns "" when missing is empty (the block is closed by the end of text),
    // else fails with missing at the opening token.
    std::string block(Block& out, const std::set<std::string>& terminators, const Token& opening,
                      const std::string& missing, bool procedureBody = false) {
        for (;;) {
            skipSeparators();
            if (cur().kind == Tok::End) {
                if (missing.empty()) return "";
                fail(opening, "Syntax error: " + missing);
            }
            std::string term = terminator();
            if (!term.empty()) {
                if (terminators.count(term)) return term;
                // Another construct's end: this block is the one left open.
                if (!procedureBody) fail(opening, "Syntax error: " + missing);
                // Needs an entry for each string that terminator() can return, because at() throws
                // on an unknown key.
                static const std::map<std::string, std::string> without = {
                    {"end if", "'End If' without 'If'"}, {"else", "'Else' without 'If'"},
                    {"elseif", "'ElseIf' without 'If'"}, {"next", "'Next' without 'For'"},
                    {"loop", "'Loop' without 'Do'"}, {"wend", "'Wend' without 'While'"},
                    {"end sub", "'End Sub' without 'Sub'"},
                    {"end function", "'End Function' without 'Function'"}};
                fail(cur(), "Syntax error: " + without.at(term));
            }
            statement(out, false);
            statementEnd(false);
        }
    }

    // Parses one statement and appends it to out, except that Dim adds locals and appends nothing.
    // singleLine tells it that Else may end the statement. The separator after the statement is
    // left to the caller.
    void statement(Block& out, bool singleLine) {
        const Token tok = cur();
        if (tok.kind != Tok::Ident) fail(tok, "Syntax error: expected a statement, found " + describe(tok));
        const std::string& w = tok.lower;
        auto s = std::make_unique<Stmt>();
        s->line = tok.line;
        if (w == "dim") {
            advance();
            // Locals belong to the procedure and not to the block, so a Dim inside an If or a loop
            // holds for the whole body, even above the Dim, as names are resolved later.
            dimList(proc_->locals);
            return;
        }
        if (w == "set" || w == "let") {
            advance();
            s->kind = Stmt::Assign;
            s->isSet = w == "set";
            s->target = callee(singleLine);
            if (!isOp("=")) fail(cur(), "Syntax error: expected '=', found " + describe(cur()));
            advance();
            s->value = expr();
            checkTarget(*s->target);
        } else if (w == "call") {
            advance();
            s->kind = Stmt::Call;
            // postfix() is used here and not callee(), so a blank is allowed between the name and
            // its argument list after Call.
            s->target = postfix();
            if (s->target->kind != Expr::Name && s->target->kind != Expr::Member)
                fail(tok, "Syntax error: expected a procedure after 'Call'");
        } else if (w == "if") {
            ifStatement(*s, singleLine);
        } else if (w == "for") {
            forStatement(*s);
        } else if (w == "do") {
            doStatement(*s);
        } else if (w == "while") {
            advance();
            s->kind = Stmt::While;
            s->conds.push_back(expr());
            statementEnd(false);
            s->blocks.emplace_back();
            open_.push_back("while");
            block(s->blocks[0], {"wend"}, tok, "'While' without 'Wend'");
            open_.pop_back();
            advance();
        } else if (w == "exit") {
            advance();
            s->kind = Stmt::Exit;
            const Token what = cur();
            std::string k = what.kind == Tok::Ident ? what.lower : "";
            // Exit Sub and Exit Function must match the kind of procedure. For the loops a match
            // anywhere in open_ is enough, so Exit For is accepted in a Do that sits inside a For.
            bool ok = false;
            if (k == "sub") ok = !proc_->isFunction;
            else if (k == "function") ok = proc_->isFunction;
            else if (k == "for" || k == "do")
                for (const std::string& o : open_) ok = ok || o == k;
            else fail(what, "Syntax error: expected 'Sub', 'Function', 'For' or 'Do' after 'Exit'");
            if (!ok) fail(what, "Syntax error: 'Exit " + what.text + "' not within " + what.text);
            s->exitWhat = k;
            advance();
        } else if (unsupportedStatements().count(w)) {
            // Tested ahead of the reserved words because End is in both sets; in the other order a
            // bare End would be reported as merely unexpected.
            fail(tok, "'" + tok.text + "' is not supported by this Basic engine");
        } else if (keywords().count(w)) {
            fail(tok, "Syntax error: unexpected " + describe(tok));
        } else {
            ExprPtr target = callee(singleLine);
            // An equals sign right after the head makes an assignment; further on it is a
            // comparison, so a = b = c assigns the result of b = c.
            if (isOp("=")) {
                advance();
                s->kind = Stmt::Assign;
                s->target = std::move(target);
                s->value = expr();
                checkTarget(*s->target);
            } else {
                s->kind = Stmt::Call;
                if (!atStatementEnd(singleLine)) {
                    // After f(1) the arguments are complete and nothing more may follow. In f (1),
                    // 2 the blank leaves the parentheses to expr(), and the loop below collects
                    // two arguments.
                    if (target->hasParens)
                        fail(cur(), "Syntax error: expected end of statement, found " + describe(cur()));
                    for (;;) {
                        // For a.b 1 the target is the member node, so the argument goes to b.
                        // hasParens stays false, which is why the resolver also looks at args.
                        target->args.push_back(expr());
                        if (!isOp(",")) break;
                        advance();
                    }
                }
                s->target = std::move(target);
            }
        }
        out.push_back(std::move(s));
    }

    // Accepts a plain name or a member, the latter also with arguments, as in a.b(1) = 2. A name
    // with parentheses, as in a(1) = 2, is refused.
    void checkTarget(const Expr& e) {
        if (e.kind == Expr::Name && !e.hasParens) return;
        if (e.kind == Expr::Member) return;
        Token at;
        at.line = e.line;
        at.column = e.column;
        fail(at, "Syntax error: cannot assign to '" + e.name + "(...)'");
    }

    // conds[i] guards blocks[i], and the Else part goes to elseBlock. The token after Then picks
    // the form: a line end starts the block form, other tokens the single-line form.
    void ifStatement(Stmt& s, bool singleLine) {
        const Token start = cur();
        advance();
        s.kind = Stmt::If;
        s.conds.push_back(expr());
        expectKw("then", "Then");
        if (!(cur().kind == Tok::Newline || cur().kind == Tok::End)) {
            // Single-line form: If c Then a: b Else c: d
            s.blocks.emplace_back();
            singleLineStatements(s.blocks.back());
            // In nested single-line Ifs the inner one sees Else first: If a Then If b Then x Else
            // y ties y to the test of b.
            if (isKw("else")) {
                advance();
                singleLineStatements(s.elseBlock);
            }
            return;
        }
        // The block form runs over several lines, while the enclosing statement list has to end on
        // its own line.
        if (singleLine) fail(start, "Syntax error: block 'If' inside a single-line 'If'");
        for (;;) {
            s.blocks.emplace_back();
            std::string term = block(s.blocks.back(), {"else", "elseif", "end if"}, start,
                                     "'If' without 'End If'");
            if (term == "elseif") {
                advance();
                s.conds.push_back(expr());
                expectKw("then", "Then");
                statementEnd(false);
                continue;
            }
            if (term == "else") {
                advance();
                statementEnd(false);
                // End If is the sole terminator after Else, so another Else or an ElseIf makes
                // block() fail at the opening If.
                block(s.elseBlock, {"end if"}, start, "'If' without 'End If'");
            }
            // On both paths the current token is now End, and the two steps take End and If.
            advance();
            advance();
            return;
        }
    }

    void singleLineStatements(Block& out) {
        for (;;) {
            statement(out, true);
            if (!isOp(":")) break;
            advance();
            // Allows a trailing colon: x: before the line end or before Else does not demand
            // another statement.
            if (cur().kind == Tok::Newline || cur().kind == Tok::End || isKw("else")) break;
        }
        statementEnd(true);
    }

    // The loop variable is built as a plain Name node, so the resolver can treat it as an
    // assignment target. Without Step, step stays null and the resolver has to test for that.
    void forStatement(Stmt& s) {
        const Token start = cur();
        advance();
        s.kind = Stmt::For;
        const Token varTok = cur();
        s.target = std::make_unique<Expr>();
        s.target->kind = Expr::Name;
        s.target->line = varTok.line;
        s.target->column = varTok.column;
        s.target->name = identifier("a loop variable");
        s.target->lower = lower(s.target->name);
        expectOp("=");
        s.value = expr();
        expectKw("to", "To");
        s.to = expr();
        if (isKw("step")) {
            advance();
            s.step = expr();
        }
        statementEnd(false);
        s.blocks.emplace_back();
        // Recorded while the body is parsed, so that Exit For is accepted there; the pop
        // afterwards restores the view of the enclosing loops.
        open_.push_back("for");
        block(s.blocks[0], {"next"}, start, "'For' without 'Next'");
        open_.pop_back();
        advance();
        // The name after Next is optional but must match, ignoring case. A reserved word is left
        // alone, so Else can follow Next in a single-line If.
        if (cur().kind == Tok::Ident && !keywords().count(cur().lower)) {
            if (cur().lower != s.target->lower)
                fail(cur(), "Syntax error: 'Next " + cur().text + "' does not match 'For " + s.target->name + "'");
            advance();
        }
    }

    // Consumes the word it finds, so the condition comes next. 1 stands for While, 2 for Until and
    // 0 for neither.
    int loopCondKind() {
        if (isKw("while")) { advance(); return 1; }
        if (isKw("until")) { advance(); return 2; }
        return 0;
    }

    // A condition after Do goes to conds and one after Loop to postCond, so the resolver has to
    // visit both. Having both is an error, having neither is accepted.
    void doStatement(Stmt& s) {
        const Token start = cur();
        advance();
        s.kind = Stmt::Do;
        s.preKind = loopCondKind();
        if (s.preKind) s.conds.push_back(expr());
        statementEnd(false);
        s.blocks.emplace_back();
        open_.push_back("do");
        block(s.blocks[0], {"loop"}, start, "'Do' without 'Loop'");
        open_.pop_back();
        advance();
        s.postKind = loopCondKind();
        if (s.postKind) {
            if (s.preKind) fail(start, "Syntax error: 'Do' and 'Loop' both carry a condition");
            s.postCond = expr();
        }
    }

    ExprPtr nameNode(const Token& tok) {
        auto e = std::make_unique<Expr>();
        e->kind = Expr::Name;
        e->line = tok.line;
        e->column = tok.column;
        e->name = tok.text;
        e->lower = tok.lower;
        return e;
    }

    // hasParens is set even for an empty list, so f() stays distinct from f. The resolver needs
    // this to tell a recursive call from the function's return value.
    void argumentList(Expr& e) {
        expectOp("(");
        e.hasParens = true;
        if (!isOp(")")) {
            for (;;) {
                e.args.push_back(expr());
                if (!isOp(",")) break;
                advance();
            }
        }
        expectOp(")");
    }

    // The head of an assignment or call statement: a name and members, where "(" directly
    // after a name opens its arguments and "(" after a blank starts an argument list.
    ExprPtr callee(bool) {
        const Token tok = cur();
        if (tok.kind != Tok::Ident || keywords().count(tok.lower))
            fail(tok, "Syntax error: expected a statement, found " + describe(tok));
        advance();
        ExprPtr e = nameNode(tok);
        // f(1) opens its arguments here. In f (1) + 2 the parenthesis stays unread, and
        // statement() takes (1) + 2 as a single argument.
        if (isOp("(") && !cur().spaceBefore) argumentList(*e);
        return members(std::move(e), true);
    }

    // ".Name" after e, each with the arguments that follow it; in a statement head only a
    // "(" with no blank before it opens a member's arguments.
    ExprPtr members(ExprPtr e, bool argumentsNeedNoBlank) {
        // Each pass wraps the chain so far as the left side, so a.b.c becomes member c of the node
        // for a.b.
        while (isOp(".")) {
            advance();
            const Token m = cur();
            // Reserved words are not refused here, so a.Next is a valid member access.
            if (m.kind != Tok::Ident) fail(m, "Syntax error: expected a member name, found " + describe(m));
            advance();
            auto member = std::make_unique<Expr>();
            member->kind = Expr::Member;
            member->line = m.line;
            member->column = m.column;
            member->name = m.text;
            member->lower = m.lower;
            member->left = std::move(e);
            e = std::move(member);
            if (isOp("(") && !(argumentsNeedNoBlank && cur().spaceBefore)) argumentList(*e);
        }
        return e;
    }

    // Bounds the recursion through parentheses, arguments, Not and signs, which deep input could
    // otherwise drive until the stack runs out. 200 levels pass and the next one fails. If the
    // constructor throws, the destructor does not run and the count stays raised, which no longer
    // matters because the parse is over.
    struct DepthGuard {
        Parser& p;
        explicit DepthGuard(Parser& parser) : p(parser) {
            if (++p.depth_ > 200) p.fail(p.cur(), "Expression too complex");
        }
        ~DepthGuard() { --p.depth_; }
    };

    // at is the operator's token, so the position of the node points at the operator and not at
    // its left operand.
    ExprPtr binary(const std::string& op, ExprPtr l, ExprPtr r, const Token& at) {
        auto e = std::make_unique<Expr>();
        e->kind = Expr::Binary;
        e->line = at.line;
        e->column = at.column;
        e->op = op;
        e->left = std::move(l);
        e->right = std::move(r);
        return e;
    }
    // The operand goes into left, where the resolver looks for it; right stays null.
    ExprPtr unary(const std::string& op, ExprPtr operand, const Token& at) {
        auto e = std::make_unique<Expr>();
        e->kind = Expr::Unary;
        e->line = at.line;
        e->column = at.column;
        e->op = op;
        e->left = std::move(operand);
        return e;
    }

    // Starts again at the loosest operator, as the inside of parentheses and each argument need.
    ExprPtr expr() {
        DepthGuard g(*this);
        return binaryLevel(0);
    }

    // A binary operator as the lexer gives it: a keyword (And, Mod, Is) or a symbol.
    struct BinaryOperator {
        const char* text;
        bool keyword;
    };
    // One precedence level: its operators, all left-associative, and the rules that parse
    // its operands; a null rule is the next, tighter level.
    struct BinaryLevel {
        std::vector<BinaryOperator> operators;
        ExprPtr (Parser::*leftOperand)();
        ExprPtr (Parser::*rightOperand)();
    };

    // Not binds between And and the comparisons, unary minus between * / and ^.
    static constexpr size_t kComparisonLevel = 5;
    // Both constants are indexes into binaryLevels(), counted from 0, so adding or moving a level
    // means adjusting them: the comparisons are at 5 and ^ is at 11. This one also fixes the size
    // of the array.
    static constexpr size_t kPowerLevel = 11;

    // The binary levels from loosest to tightest.
    static const std::array<BinaryLevel, kPowerLevel + 1>& binaryLevels() {
        // The last level must name both operand rules, because a null one would send binaryLevel()
        // past the end of the array. Not enters through the operands of And, and the signs through
        // those of * and /.
        static const std::array<BinaryLevel, kPowerLevel + 1> levels = {{
            {{{"imp", true}}, nullptr, nullptr},
            {{{"eqv", true}}, nullptr, nullptr},
            {{{"xor", true}}, nullptr, nullptr},
            {{{"or", true}}, nullptr, nullptr},
            {{{"and", true}}, &Parser::notExpr, &Parser::notExpr},
            {{{"=", false}, {"<>", false}, {"<", false}, {">", false}, {"<=", false}, {">=", false},
              {"is", true}},
             nullptr, nullptr},
            {{{"&", false}}, nullptr, nullptr},
            {{{"+", false}, {"-", false}}, nullptr, nullptr},
            {{{"mod", true}}, nullptr, nullptr},
            {{{"\\", false}}, nullptr, nullptr},
            {{{"*", false}, {"/", false}}, &Parser::negation, &Parser::negation},
            {{{"^", false}}, &Parser::postfix, &Parser::powerOperand},
        }};
        return levels;
    }

    const BinaryOperator* binaryOperatorAt(const BinaryLevel& level) const {
        for (const BinaryOperator& op : level.operators)
            if (op.keyword ? isKw(op.text) : isOp(op.text)) return &op;
        return nullptr;
    }

    // Reads one operand, then folds in the operators of this level from left to right: 10 - 4 - 3
    // becomes (10 - 4) - 3, which is 3, and 2 ^ 3 ^ 2 becomes (2 ^ 3) ^ 2, which is 64. An
    // operator of a looser level ends the loop and is left for the caller.
    ExprPtr binaryLevel(size_t level) {
        const BinaryLevel& rule = binaryLevels()[level];
        ExprPtr l = rule.leftOperand ? (this->*rule.leftOperand)() : binaryLevel(level + 1);
        while (const BinaryOperator* op = binaryOperatorAt(rule)) {
            Token at = cur();
            advance();
            ExprPtr r = rule.rightOperand ? (this->*rule.rightOperand)() : binaryLevel(level + 1);
            l = binary(op->text, std::move(l), std::move(r), at);
        }
        return l;
    }

    // The operand is read at the comparison level, so Not a = b means Not (a = b), while Not a And
    // b means (Not a) And b.
    ExprPtr notExpr() {
        if (isKw("not")) {
            DepthGuard g(*this);
            Token at = cur();
            advance();
            return unary("not", notExpr(), at);
        }
        return binaryLevel(kComparisonLevel);
    }

    // Unary minus binds looser than ^: -2^2 is -4.
    ExprPtr negation() {
        if (isOp("-") || isOp("+")) {
            DepthGuard g(*this);
            Token at = cur();
            advance();
            // Recursing here allows repeated signs, and the operand stops before * or /, so -a * b
            // is (-a) * b.
            return unary(at.text, negation(), at);
        }
        return binaryLevel(kPowerLevel);
    }

    // The exponent may carry its own sign: 2^-1.
    ExprPtr powerOperand() {
        if (isOp("-") || isOp("+")) {
            DepthGuard g(*this);
            Token at = cur();
            advance();
            // The sign covers just the operand next to it: 2 ^ -3 ^ 2 is (2 ^ -3) ^ 2.
            return unary(at.text, powerOperand(), at);
        }
        return postfix();
    }

    ExprPtr postfix() { return members(primary(), false); }

    ExprPtr primary() {
        const Token tok = cur();
        auto lit = [&](bsValue v) {
            auto e = std::make_unique<Expr>();
            e->kind = Expr::Literal;
            e->line = tok.line;
            e->column = tok.column;
            e->literal = std::move(v);
            advance();
            return e;
        };
        // The cast stays in range, because the lexer sets isInteger just for whole numbers up to
        // 2147483647 and for 32-bit &H values.
        if (tok.kind == Tok::Number)
            return lit(tok.isInteger ? bsValue::makeLong(static_cast<int32_t>(tok.number))
                                     : bsValue::makeDouble(tok.number));
        if (tok.kind == Tok::String) return lit(bsValue::makeString(tok.text));
        if (isOp("(")) {
            advance();
            // No node is made for the parentheses; the shape of the tree alone keeps the grouping.
            ExprPtr e = expr();
            expectOp(")");
            return e;
        }
        if (tok.kind == Tok::Ident) {
            if (tok.lower == "true") return lit(bsValue::makeBoolean(true));
            if (tok.lower == "false") return lit(bsValue::makeBoolean(false));
            if (tok.lower == "nothing") return lit(bsValue::makeObject(nullptr));
            if (keywords().count(tok.lower)) fail(tok, "Syntax error: unexpected " + describe(tok));
            advance();
            ExprPtr e = nameNode(tok);
            // Inside an expression a blank before the parenthesis makes no difference, unlike in a
            // statement head.
            if (isOp("(")) argumentList(*e);
            return e;
        }
        fail(tok, "Syntax error: expected an expression, found " + describe(tok));
    }
};

// Resolves the names of one procedure against its locals, the module, the extensions and
// the built-ins.
class Resolver {
public:
    // Both arguments are kept as references, so the module and the lookup must outlive the
    // resolver.
    Resolver(Module& m, const ExtLookup& findExt) : m_(m), findExt_(findExt) {}

    // Expects the module to hold its procedures already. Implicit variables found in one body are
    // added to that procedure's locals alone.
    void run() {
        for (auto& p : m_.procs) {
            proc_ = p.get();
            block(p->body);
        }
    }

private:
    // How a name is used, which limits what it may stand for: a Sub has no value, a variable
    // cannot be called and a procedure cannot be assigned to.
    enum Use { Value, CallTarget, AssignTarget };
    Module& m_;
    const ExtLookup& findExt_;
    Procedure* proc_ = nullptr;

    [[noreturn]] void fail(const Expr& at, const std::string& message, int number) {
        ParseFail f;
        f.error = {at.line, at.column, number, message};
        throw f;
    }

    void block(Block& b) {
        for (auto& s : b) statement(*s);
    }

    // Visits the parts special to a kind first, then the conditions, blocks and Else part, which
    // are simply empty where a kind does not use them. If and While need nothing beyond that
    // shared part.
    void statement(Stmt& s) {
        switch (s.kind) {
        case Stmt::Assign:
            expr(*s.target, AssignTarget);
            expr(*s.value, Value);
            break;
        case Stmt::Call: expr(*s.target, CallTarget); break;
        case Stmt::For:
            expr(*s.target, AssignTarget);
            expr(*s.value, Value);
            expr(*s.to, Value);
            if (s.step) expr(*s.step, Value);
            break;
        case Stmt::Do:
            if (s.postCond) expr(*s.postCond, Value);
            break;
        default: break;
        }
        for (auto& c : s.conds) expr(*c, Value);
        for (auto& b : s.blocks) block(b);
        block(s.elseBlock);
    }

    // Both limits are inclusive, so passing the same number twice demands an exact count.
    void checkCount(const Expr& e, size_t least, size_t most) {
        if (e.args.size() < least || e.args.size() > most)
            fail(e, "Wrong number of arguments: '" + e.name + "'", bsErrArgumentCount);
    }

    // Binds a name to the first match in a fixed order: the function's own return value, locals,
    // module variables, procedures, extensions, built-ins and last a new implicit local. Arguments
    // and operands are resolved as values. For a member, the expression to its left is resolved,
    // but the member's own name is not checked.
    void expr(Expr& e, Use use) {
        for (auto& a : e.args) expr(*a, Value);
        switch (e.kind) {
        case Expr::Literal: return;
        case Expr::Unary: expr(*e.left, Value); return;
        case Expr::Binary:
            expr(*e.left, Value);
            expr(*e.right, Value);
            return;
        case Expr::Member: expr(*e.left, Value); return;
        case Expr::Name: break;
        }
        // Both tests are needed: f() has parentheses but no arguments, while the statement f 1 has
        // an argument but no parentheses.
        bool bare = !e.hasParens && e.args.empty();
        // Inside Function f a plain f is the return value, whereas f(n - 1) or Call f goes on to
        // the search below as recursion. f = n * f(n - 1) uses both meanings.
        if (proc_->isFunction && e.lower == proc_->lower && bare && use != CallTarget) {
            e.ref = Ref::ReturnValue;
            return;
        }
        // Searched ahead of module variables and procedures, so a local or parameter hides those
        // of the same name.
        for (size_t k = 0; k < proc_->locals.size(); ++k) {
            if (proc_->locals[k].lower == e.lower) {
                variable(e, use, Ref::Local, static_cast<int>(k));
                return;
            }
        }
        for (size_t k = 0; k < m_.vars.size(); ++k) {
            if (m_.vars[k].lower == e.lower) {
                variable(e, use, Ref::Module, static_cast<int>(k));
                return;
            }
        }
        for (auto& p : m_.procs) {
            if (p->lower == e.lower) {
                if (use == AssignTarget) fail(e, "Cannot assign to procedure '" + e.name + "'", 2);
                if (use == Value && !p->isFunction)
                    fail(e, "Sub '" + e.name + "' has no value", 2);
                // Parameters cannot be optional, so the count must match exactly.
                checkCount(e, p->params.size(), p->params.size());
                e.ref = Ref::UserProc;
                // Borrowed from the module, so the tree must not be used after the module's
                // procedures are gone.
                e.proc = p.get();
                return;
            }
        }
        // The lookup may be empty and is tested before the call. Coming ahead of the built-ins, an
        // extension replaces a built-in of the same name.
        if (const ExtFunction* f = findExt_ ? findExt_(e.lower) : nullptr) {
            if (use == AssignTarget) fail(e, "Cannot assign to procedure '" + e.name + "'", 2);
            checkCount(e, static_cast<size_t>(f->minArgs), static_cast<size_t>(f->maxArgs));
            e.ref = Ref::Extension;
            e.ext = f;
            return;
        }
        int id = builtinId(e.lower);
        // Assigning to a built-in's name skips this branch and creates a local below, which later
        // uses in the procedure then find first.
        if (id >= 0 && use != AssignTarget) {
            checkCount(e, static_cast<size_t>(builtinArgs(id)), static_cast<size_t>(builtinArgs(id)));
            e.ref = Ref::Builtin;
            e.slot = id;
            return;
        }
        // Calls are left out, so an unknown name standing alone as a statement is reported as
        // undefined and not turned into a variable.
        if (bare && use != CallTarget) {
            // An undeclared variable is an implicit Variant local, as in classic Basic.
            proc_->locals.push_back({e.name, e.lower, bsTypeEmpty});
            e.ref = Ref::Local;
            // New locals are appended, so the slots given out earlier keep their meaning.
            e.slot = static_cast<int>(proc_->locals.size() - 1);
            return;
        }
        fail(e, "Sub or Function not defined: '" + e.name + "'", bsErrNotDefined);
    }

    // Shared by locals and module variables; slot is the index in the list that ref selects.
    void variable(Expr& e, Use use, Ref ref, int slot) {
        if (use == CallTarget) fail(e, "Sub or Function not defined: '" + e.name + "'", bsErrNotDefined);
        if (e.hasParens || !e.args.empty())
            fail(e, "Arrays are not supported by this Basic engine: '" + e.name + "'", 2);
        e.ref = ref;
        e.slot = slot;
    }
};

} // namespace

// Resolves names only after the parse has succeeded. The module is filled in place without being
// cleared first, so a failure leaves in it what was parsed up to then.
bool parseModule(const std::vector<Token>& tokens, const ExtLookup& findExt, Module& module,
                 CompileError& err) {
    try {
        Parser p(tokens);
        p.module(module);
        Resolver r(module, findExt);
        r.run();
        return true;
    } catch (const ParseFail& f) {
        err = f.error;
        return false;
    }
}

// No Resolver runs here, so the names in the tree stay unbound. expr is assigned only once the
// whole token list has been accepted.
bool parseLoneExpression(const std::vector<Token>& tokens, ExprPtr& expr, CompileError& err) {
    try {
        Parser p(tokens);
        expr = p.loneExpression();
        return true;
    } catch (const ParseFail& f) {
        err = f.error;
        return false;
    }
}

} // namespace bs
