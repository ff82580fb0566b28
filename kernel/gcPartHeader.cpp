/*
 * Writes the text header that precedes a part file's data, and skips it on reading. Both
 * directions share three fixed lines held in file-level strings: the writer puts them out, and the
 * reader compares the start of the file with the first of them. The writer sends one line at a
 * time through putLine and stops at the first nonzero ifail. The stream's format, guise, key and
 * file name go into the header, so they must be set before it is written.
 */
#include "kernel/gcPartHeader.h"
#include "kernel/gcEnvironment.h"
#include "kernel/gcFrustrumStream.h"
#include "kernel/gcSessionInternal.h"
#include "edsps/tokens.h"
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

constexpr size_t kLineWidth = 80;
constexpr size_t kLineLimit = 100;  // APPL and SITE lines stay shorter than this
constexpr int kSkipChunk = 100;

std::string gc_charSetLine1;
std::string gc_charSetLine2;
std::string gc_endLine;

// Hands one finished line to the stream in line mode.
bool putLine(gcFrustrumStream_c* stream, const std::string& line, int* ifail) {
    stream->write(line.data(), 1, static_cast<int>(line.size()), ifail);
    return *ifail == 0;
}

// An unset variable gives "unknown"; one that is set but empty gives an empty value.
std::string envValue(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string("unknown");
}

// Cuts UTF-8 text to at most maxBytes without splitting a character.
std::string fitUtf8(const std::string& text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    // text[cut] is the first byte dropped; while it is a continuation byte, the cut lies inside a
    // character and moves back. With the bytes a, b, c, C3, A9 and maxBytes 4, byte 4 is A9, so
    // cut becomes 3 and "abc" remains.
    size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut);
}

// KEY= and FILE= lines: wrapped at 80 characters, continuations without a prefix.
bool putWrapped(gcFrustrumStream_c* stream, const char* prefix, const std::string& value, int* ifail) {
    std::string line = prefix;
    for (char c : value) {
        line += c;
        // The prefix counts towards the width: after KEY= the first line holds 76 bytes of the
        // value, later ones 80. A value of exactly 76 bytes leaves the closing semicolon on a line
        // of its own.
        if (line.size() == kLineWidth) {
            line += '\n';
            if (!putLine(stream, line, ifail)) return false;
            line.clear();
        }
    }
    line += ";\n";
    return putLine(stream, line, ifail);
}

const char* formatName(int format) {
    return format == edsps::FORMAT_BINARY ? "binary" : (format == edsps::FORMAT_TEXT ? "text" : "unknown");
}

const char* guiseName(int guise) {
    switch (guise) {
    case edsps::GUISE_ROLLBACK: return "rollback";
    case edsps::GUISE_SNAPSHOT: return "snapshot";
    case edsps::GUISE_JOURNAL: return "journal";
    case edsps::GUISE_TRANSMIT: return "transmit";
    case edsps::GUISE_SCHEMA: return "schema";
    default: return "unknown";
    }
}

} // namespace

// Each line comes to 80 characters and a newline. gc_SkipPartHeader compares the first one byte
// for byte, so after a change here, files with the former line would be read as having no header.
void gc_BuildHeaderLines() {
    std::string a = "**";
    for (char c = 'A'; c <= 'Z'; ++c) a += c;
    for (char c = 'a'; c <= 'z'; ++c) a += c;
    a.append(26, '*');
    gc_charSetLine1 = a + "\n";

    std::string b = "**PARASOLID";
    for (int c = 32; c <= 126; ++c)
        if (!std::isalnum(static_cast<unsigned char>(c)) || c == ' ') b += static_cast<char>(c);
    b += "0123456789";
    b.append(26, '*');
    gc_charSetLine2 = b + "\n";

    std::string e = "**END_OF_HEADER";
    e.append(65, '*');
    gc_endLine = e + "\n";
}

void gc_WritePartHeader(gcFrustrumStream_c* stream, const char* partTwo, int partTwoLength, int* ifail) {
    *ifail = 0;
    if (!stream) {
        *ifail = edsps::FR_FAILURE;
        return;
    }
    // gc_endLine is assigned last, so text in it means that all three lines are built.
    if (gc_endLine.empty()) gc_BuildHeaderLines();

    if (!putLine(stream, gc_charSetLine1, ifail)) return;
    if (!putLine(stream, gc_charSetLine2, ifail)) return;
    if (!putLine(stream, "**PART1;\n", ifail)) return;
    if (!putLine(stream, "MC=" + envValue("PROCESSOR_ARCHITECTURE") + ";\n", ifail)) return;
    if (!putLine(stream, "MC_MODEL=" + envValue("PROCESSOR_IDENTIFIER") + ";\n", ifail)) return;
    if (!putLine(stream, "MC_ID=unknown;\n", ifail)) return;
    if (!putLine(stream, "OS=" + envValue("OS") + ";\n", ifail)) return;
    if (!putLine(stream, "OS_RELEASE=" + envValue("OS_VERSION") + ";\n", ifail)) return;

    int v[6] = {0, 0, 0, 0, 0, 0};
    gc_AskKernelVersion(v);
    char fru[160];
    // The record is ordered year, month, day, hence the indexes 4, 5, 3 for month, day, year.
    // Month 3, day 7 of 2020 prints as " 3- 7-2020".
    std::snprintf(fru, sizeof fru, "FRU=Parasolid Version %d.%d, build %d, %2d-%2d-%4d;\n", v[0], v[1], v[2],
                  v[4], v[5], v[3]);
    if (!putLine(stream, fru, ifail)) return;

    // APPL and SITE stay under 100 characters: a longer name is cut, never dropped.
    const gcEnvironment_c* env = gcEnvironment_c::get();
    std::string dateCode = "-" + std::to_string(env->getDateCode()) + ";\n";
    // A date code of 2020123 makes a 10-byte tail, newline included, so the name gets 100 - 1 - 5
    // - 10 = 84 bytes and the whole line has 99.
    size_t nameRoom = kLineLimit - 1 - std::strlen("APPL=") - dateCode.size();
    std::string appl = "APPL=" + fitUtf8(env->getAppName().toUtf8(), nameRoom) + dateCode;
    if (!putLine(stream, appl, ifail)) return;
    size_t companyRoom = kLineLimit - 1 - std::strlen("SITE=");
    std::string site = "SITE=" + fitUtf8(env->getCompanyName().toUtf8(), companyRoom) + ";\n";
    if (!putLine(stream, site, ifail)) return;

    if (!putLine(stream, "USER=unknown;\n", ifail)) return;
    if (!putLine(stream, std::string("FORMAT=") + formatName(stream->format) + ";\n", ifail)) return;
    if (!putLine(stream, std::string("GUISE=") + guiseName(stream->guise) + ";\n", ifail)) return;
    if (!putWrapped(stream, "KEY=", stream->key, ifail)) return;
    if (!putWrapped(stream, "FILE=", stream->fileName, ifail)) return;

    std::string date = "DATE=unknown;\n";
    std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[64];
    if (now != static_cast<std::time_t>(-1) && localtime_r(&now, &local) && asctime_r(&local, text)) {
        std::string t(text);
        // The newline that asctime_r appends would push the semicolon onto the next line.
        if (!t.empty() && t.back() == '\n') t.pop_back();
        date = "DATE=" + t + ";\n";
    }
    if (!putLine(stream, date, ifail)) return;

    if (!putLine(stream, "**PART2;\n", ifail)) return;
    // One line per item, each cut after its ';'; text after the last ';' is not written.
    std::string item;
    for (int i = 0; partTwo && i < partTwoLength; ++i) {
        item += partTwo[i];
        if (partTwo[i] == ';') {
            if (!putLine(stream, item + "\n", ifail)) return;
            item.clear();
        }
    }
    if (!putLine(stream, "**PART3;\n", ifail)) return;
    putLine(stream, gc_endLine, ifail);
}

void gc_SkipPartHeader(gcFrustrumStream_c* stream, int* ifail) {
    *ifail = 0;
    if (!stream) {
        *ifail = edsps::FR_FAILURE;
        return;
    }
    if (gc_charSetLine1.empty()) gc_BuildHeaderLines();
    char chunk[kSkipChunk];
    bool first = true;
    for (;;) {
        int got = 0;
        // The end marker is looked for only at the start of what a read returns, so the loop
        // relies on reads stopping at line ends. A file that runs out first ends the loop through
        // ifail.
        stream->read(chunk, 1, kSkipChunk, &got, ifail);
        if (*ifail != 0) return;
        std::string text(chunk, static_cast<size_t>(got));
        if (text.compare(0, 15, "**END_OF_HEADER") == 0) return;
        if (first && text.compare(0, gc_charSetLine1.size(), gc_charSetLine1) != 0) {
            // No header: the data starts at the first byte.
            stream->rewind();
            return;
        }
        first = false;
    }
}
