// Lexer of the Basic engine: identifiers, numbers (decimal, exponent, &H), strings with
// doubled quotes, operators; ' and Rem comments; " _" line continuation; LF, CRLF and CR.
#include "bsSyntax.h"
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace bs {

// Turns a zero-terminated Basic text into a flat token list in one left-to-right pass, tracking
// the line, where it starts and whether a blank came just before. lex() drops blanks and comments,
// keeps line ends as Newline tokens and closes a successful run with one End token, which the
// parser relies on to stop. At the first bad character, number or string it fills err and returns
// false, leaving the tokens read so far in the list. Identifiers carry a lower-cased copy so that
// later name comparisons ignore case.
static std::string toLower(const std::string& s) {
    std::string r(s);
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

// Bytes from 0x80 up count as letters, so a UTF-8 name passes through whole without being decoded.
static bool isIdentStart(unsigned char c) { return std::isalpha(c) || c >= 0x80; }
static bool isIdentChar(unsigned char c) { return std::isalnum(c) || c == '_' || c >= 0x80; }

bool lex(const char* text, std::vector<Token>& tokens, CompileError& err) {
    tokens.clear();
    const char* p = text;
    int line = 1;
    const char* lineStart = p;
    bool space = false;
    // Columns start at 1 and count bytes, so a tab adds one and a two-byte letter adds two.
    auto column = [&](const char* at) { return static_cast<int>(at - lineStart) + 1; };
    // Rem is a comment only where a statement can begin, so a.Rem keeps its member name.
    auto statementStart = [&]() {
        return tokens.empty() || tokens.back().kind == Tok::Newline ||
               (tokens.back().kind == Tok::Op && tokens.back().text == ":");
    };
    // CR and LF together must be taken in one step, or the line would be counted twice.
    auto newline = [&](const char*& q) {
        if (*q == '\r' && q[1] == '\n') q += 2; else ++q;
        ++line;
        lineStart = q;
    };
    auto skipToLineEnd = [&](const char*& q) {
        while (*q && *q != '\n' && *q != '\r') ++q;
    };
    while (*p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == ' ' || c == '\t') { ++p; space = true; continue; }
        if (c == '\n' || c == '\r') {
            Token t; t.kind = Tok::Newline; t.line = line; t.column = column(p);
            tokens.push_back(t);
            newline(p);
            space = false;
            continue;
        }
        if (c == '\'') { skipToLineEnd(p); continue; }
        // An underscore continues the line if nothing but blanks follows it. Otherwise it drops
        // through to the operator check and is refused, since a name cannot start with it.
        if (c == '_' && (space || p == lineStart)) {
            const char* q = p + 1;
            while (*q == ' ' || *q == '\t') ++q;
            if (*q == '\n' || *q == '\r' || *q == 0) {
                if (*q) newline(q);
                p = q;
                // The join counts as a blank, so a "(" that opens the next line is not taken as
                // directly after a name.
                space = true;
                continue;
            }
        }
        Token t;
        t.line = line;
        t.column = column(p);
        t.spaceBefore = space;
        space = false;
        if (isIdentStart(c)) {
            const char* s = p;
            while (isIdentChar(static_cast<unsigned char>(*p))) ++p;
            t.kind = Tok::Ident;
            t.text.assign(s, p);
            t.lower = toLower(t.text);
            if (t.lower == "rem" && statementStart()) { skipToLineEnd(p); continue; }
            tokens.push_back(t);
            continue;
        }
        if (std::isdigit(c) || (c == '.' && std::isdigit(static_cast<unsigned char>(p[1])))) {
            const char* s = p;
            bool integral = true;
            while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
            if (*p == '.') {
                integral = false;
                ++p;
                while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
            }
            // An exponent is taken only if a digit follows, with or without a sign. 1e+5 is read
            // whole, while 1e stops before the e and fails the check below.
            if ((*p == 'e' || *p == 'E') &&
                (std::isdigit(static_cast<unsigned char>(p[1])) ||
                 ((p[1] == '+' || p[1] == '-') && std::isdigit(static_cast<unsigned char>(p[2]))))) {
                integral = false;
                p += 2;
                while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
            }
            if (isIdentChar(static_cast<unsigned char>(*p))) {
                err = {line, column(p), 2, "Syntax error: malformed number"};
                return false;
            }
            t.kind = Tok::Number;
            t.text.assign(s, p);
            t.number = std::strtod(t.text.c_str(), nullptr);
            // 2147483647 is still an integer; 2147483648 is kept as a number but becomes a double
            // in the parser.
            t.isInteger = integral && t.number <= 2147483647.0;
            if (!std::isfinite(t.number)) {
                err = {t.line, t.column, 6, "Overflow: number too large"};
                return false;
            }
            tokens.push_back(t);
            continue;
        }
        if (c == '&' && (p[1] == 'H' || p[1] == 'h') && std::isxdigit(static_cast<unsigned char>(p[2]))) {
            const char* s = p + 2;
            const char* q = s;
            while (std::isxdigit(static_cast<unsigned char>(*q))) ++q;
            // Eight hex digits fill 32 bits, so a longer run is refused before the conversion
            // could drop bits.
            if (q - s > 8 || isIdentChar(static_cast<unsigned char>(*q))) {
                err = {line, column(p), 2, "Syntax error: malformed hexadecimal number"};
                return false;
            }
            unsigned long v = std::strtoul(std::string(s, q).c_str(), nullptr, 16);
            t.kind = Tok::Number;
            t.text.assign(p, q);
            // &H literals are 32-bit patterns: &HFFFFFFFF is -1.
            t.number = static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(v)));
            t.isInteger = true;
            p = q;
            tokens.push_back(t);
            continue;
        }
        if (c == '"') {
            ++p;
            std::string s;
            for (;;) {
                if (*p == 0 || *p == '\n' || *p == '\r') {
                    err = {t.line, t.column, 2, "Syntax error: unterminated string"};
                    return false;
                }
                if (*p == '"') {
                    // Has to be tested before the closing quote: "a""b" yields a"b.
                    if (p[1] == '"') { s += '"'; p += 2; continue; }
                    ++p;
                    break;
                }
                s += *p++;
            }
            t.kind = Tok::String;
            t.text = s;
            tokens.push_back(t);
            continue;
        }
        // Tried before the single characters, or <= would come out as < followed by =.
        static const char* const twoChar[] = {"<=", ">=", "<>"};
        bool matched = false;
        for (const char* op : twoChar) {
            if (p[0] == op[0] && p[1] == op[1]) {
                t.kind = Tok::Op;
                t.text = op;
                p += 2;
                matched = true;
                break;
            }
        }
        if (!matched) {
            if (std::string("+-*/\\^&=<>(),.:").find(static_cast<char>(c)) == std::string::npos) {
                err = {line, column(p), 2,
                       std::string("Syntax error: unexpected character '") + static_cast<char>(c) + "'"};
                return false;
            }
            t.kind = Tok::Op;
            t.text = std::string(1, static_cast<char>(c));
            ++p;
        }
        tokens.push_back(t);
    }
    Token end;
    end.kind = Tok::End;
    end.line = line;
    end.column = column(p);
    tokens.push_back(end);
    return true;
}

} // namespace bs
