/*
 * Opens, reads, writes and closes files for the kernel, keeping each open one as a record in a
 * doubly linked list with an id from a table of 32. FSTART must come first, since opening and
 * looking up a stream fail while the start count is 0. The read and write opens share beginOpen
 * for checks and names, then create the record, enter it with gc_AddStream and return its id.
 * Later calls find the record by id and guise and pass the work to it. FFCLOS and FSTOP take
 * records out and delete them.
 */
#include "kernel/gcFrustrumStream.h"
#include "kernel/gcArchiveStream.h"
#include "kernel/gcPartHeader.h"
#include "edsps/tokens.h"
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

int gc_frustrumStartCount = 0;
// Counts the records entered by gc_AddStream and not yet released; it must move with the list,
// because 0 frees the line buffer and 32 refuses further opens.
int gc_openStreamCount = 0;

namespace {

constexpr int kMaxStreams = 32;
constexpr size_t kMaxName = 255;

// Entry i holds i + 1 while that id is in use and 0 when it is free.
int gc_streamIds[kMaxStreams] = {};
gcFrustrumStream_c* gc_streamList = nullptr;
gcFrustrumStream_c* gc_streamTail = nullptr;
// One scratch buffer shared by all streams for line reads; freed with the last stream.
std::vector<char> gc_lineBuffer;

bool growLineBuffer(size_t needed) {
    // The buffer only grows, to the largest line read asked for so far, so repeated reads do not
    // allocate.
    if (gc_lineBuffer.size() >= needed) return true;
    try {
        gc_lineBuffer.resize(needed);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Swapping with an empty vector gives the memory back, which clear() would not do.
void freeLineBuffer() { std::vector<char>().swap(gc_lineBuffer); }

void clearIds() { std::fill(std::begin(gc_streamIds), std::end(gc_streamIds), 0); }

// The stream must already be out of the list: this deletes the record without touching its
// neighbours.
void releaseRecord(gcFrustrumStream_c* stream) {
    delete stream;
    if (gc_openStreamCount > 0) --gc_openStreamCount;
    if (gc_openStreamCount == 0) freeLineBuffer();
}

// The key text as the kernel gave it: its first keylen characters.
bool keyText(const char* key, const int* keylen, std::string& out) {
    if (!keylen || *keylen < 0 || (*keylen > 0 && !key)) return false;
    out.assign(key ? key : "", static_cast<size_t>(*keylen));
    return true;
}

// Builds the file name for guises 2..6; ifail 99 for an unknown guise or format.
int buildFileName(int guise, int format, const std::string& key, std::string& name,
                  std::string& secondChoice) {
    const char* ext = nullptr;
    switch (guise) {
    case edsps::GUISE_SNAPSHOT: ext = ".n"; break;
    case edsps::GUISE_JOURNAL: ext = ".j"; break;
    case edsps::GUISE_TRANSMIT: ext = ".x"; break;
    case edsps::GUISE_TRANSMIT_XMT: ext = ".xmt"; break;
    case edsps::GUISE_SCHEMA: ext = ".s"; break;
    default: return edsps::FR_FAILURE;
    }
    name = key + ext;
    // The .xmt name carries no format suffix, so its format is not checked here.
    if (guise != edsps::GUISE_TRANSMIT_XMT) {
        if (format == edsps::FORMAT_BINARY) name += "_b";
        else if (format == edsps::FORMAT_TEXT) name += "_t";
        else return edsps::FR_FAILURE;
    }
    secondChoice.clear();
    // A schema gets two candidates. Key "SCH_1" in text form with P_SCHEMA set to "/Data" gives
    // the name "/Data/sch_1.s_t" and the second choice "SCH_1.s_t": lower case is applied before
    // the directory is added, so the directory keeps its capitals.
    if (guise == edsps::GUISE_SCHEMA) {
        secondChoice = name;
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (const char* dir = std::getenv("P_SCHEMA")) {
            std::string d(dir);
            if (!d.empty() && d.back() != '/') d += '/';
            name = d + name;
        }
    }
    return 0;
}

} // namespace

// ---- the stream record ---------------------------------------------------------------------

gcFrustrumStream_c::gcFrustrumStream_c(int guise_, int format_, int mode_, const std::string& fileName_,
                                       const std::string& key_, std::FILE* file_)
    : guise(guise_), format(format_), mode(mode_), fileName(fileName_.substr(0, kMaxName)),
      key(key_.substr(0, kMaxName)), file(file_) {}

gcFrustrumStream_c::~gcFrustrumStream_c() {
    if (file) std::fclose(file);
}

int gcFrustrumStream_c::close() {
    if (file) {
        std::FILE* f = file;
        // The runtime releases the stream even when its close fails (a full disk shows
        // here), so the handle is dropped either way and never closed twice.
        file = nullptr;
        // A failed close returns before unlink, so the record keeps its place and id but has no
        // file; a caller that then deletes it must unlink it first.
        if (std::fclose(f) != 0) return edsps::FR_CLOSE_FAILED;
    }
    unlink();
    return 0;
}

void gcFrustrumStream_c::read(char* buffer, int lineMode, int maxCount, int* countRead, int* ifail) {
    *countRead = 0;
    if (!file || !buffer || maxCount < 0) {
        *ifail = edsps::FR_FAILURE;
        return;
    }
    // A request for nothing succeeds, so it is not mistaken for end of file below.
    if (maxCount == 0) {
        *ifail = 0;
        return;
    }
    size_t got = 0;
    // Text is delivered a line at a time even when lineMode is 0. With maxCount 10, the text "ab",
    // newline, "cd" gives 3 bytes first and 2 on the next read; a line longer than maxCount is
    // continued by the next call.
    if (lineMode || format == edsps::FORMAT_TEXT) {
        if (!growLineBuffer(static_cast<size_t>(maxCount) + 1)) {
            *ifail = edsps::FR_FAILURE;
            return;
        }
        // A line read that stops after a newline and counts what it read, so that zero
        // bytes inside a line are delivered too.
        int c;
        while (got < static_cast<size_t>(maxCount) && (c = std::getc(file)) != EOF) {
            gc_lineBuffer[got++] = static_cast<char>(c);
            if (c == '\n') break;
        }
        std::memcpy(buffer, gc_lineBuffer.data(), got);
    } else {
        got = std::fread(buffer, 1, static_cast<size_t>(maxCount), file);
    }
    // Whatever arrived counts as success; end of file or an error is reported only by a read that
    // gets no bytes.
    if (got > 0) {
        *countRead = static_cast<int>(got);
        *ifail = 0;
    } else {
        *ifail = std::feof(file) ? edsps::FR_END_OF_FILE : edsps::FR_READ_FAILED;
    }
}

void gcFrustrumStream_c::write(const char* data, int, int count, int* ifail) {
    if (!file || count < 0 || (count > 0 && !data)) {
        *ifail = edsps::FR_FAILURE;
        return;
    }
    // Text and binary alike are written byte for byte; text holds newlines only.
    size_t put = count ? std::fwrite(data, 1, static_cast<size_t>(count), file) : 0;
    *ifail = put == static_cast<size_t>(count) ? 0 : edsps::FR_WRITE_FAILED;
}

// Can be called twice: the first call leaves id -1 and null links, so a second one changes neither
// the table nor the list. The comparisons with head and tail keep a record that is not in the list
// from emptying it.
void gcFrustrumStream_c::unlink() {
    if (id >= 1 && id <= kMaxStreams) gc_streamIds[id - 1] = 0;
    id = -1;
    if (prev) prev->next = next;
    else if (gc_streamList == this) gc_streamList = next;
    if (next) next->prev = prev;
    else if (gc_streamTail == this) gc_streamTail = prev;
    next = prev = nullptr;
}

void gcFrustrumStream_c::rewind() {
    if (file) {
        std::clearerr(file);
        std::fseek(file, 0, SEEK_SET);
    }
}

// ---- the table of open streams ---------------------------------------------------------------

bool gc_AddStream(gcFrustrumStream_c* stream) {
    // The lowest free id is reused: with 1, 2 and 3 open and 2 then closed, the next stream gets 2
    // but still goes to the end of the list.
    int slot = 0;
    while (slot < kMaxStreams && gc_streamIds[slot] != 0) ++slot;
    if (slot == kMaxStreams) return false;
    gc_streamIds[slot] = slot + 1;
    stream->id = slot + 1;
    stream->prev = gc_streamTail;
    stream->next = nullptr;
    if (gc_streamTail) gc_streamTail->next = stream;
    else gc_streamList = stream;
    gc_streamTail = stream;
    ++gc_openStreamCount;
    return true;
}

// Serves an open call that fails after the record was entered. close can fail and leave the record
// linked, hence the separate unlink before the delete.
void gc_DiscardStream(gcFrustrumStream_c* stream) {
    if (!stream) return;
    stream->close();
    stream->unlink();
    releaseRecord(stream);
}

gcFrustrumStream_c* gc_FindStream(int id, int guise) {
    if (gc_frustrumStartCount < 1) return nullptr;
    // Ids are unique in the list, so the search ends at the first equal id, and a different guise
    // there means failure, not a further search.
    for (gcFrustrumStream_c* s = gc_streamList; s; s = s->next)
        if (s->id == id) return s->guise == guise ? s : nullptr;
    return nullptr;
}

// ---- the file-name rule --------------------------------------------------------------------

int gc_FileNameIsValid(const std::string& name) {
    const size_t n = name.size();
    if (n > kMaxName) return 0;
    // Positions count from 1, so 0 means none found. A separator resets lastDot, because a dot in
    // a directory name starts no extension. For "a.b/part.x_t", n is 12, lastSep 4 and lastDot 9,
    // leaving 3 characters after the dot, the most allowed.
    size_t lastSep = 0, lastDot = 0;
    for (size_t i = 1; i <= n; ++i) {
        unsigned char c = static_cast<unsigned char>(name[i - 1]);
        if (std::strchr("%*;<>?|", c) && c != 0) return 0;
        // Control characters would break the KEY and FILE lines of the part-file header.
        if (c < 0x20 || c == 0x7f) return 0;
        if (c == '/' || c == '\\') {
            lastSep = i;
            lastDot = 0;
        } else if (c == '.') {
            lastDot = i;
        }
    }
    if (lastDot) {
        if (n - lastDot > 3) return 0;
        if (lastDot - lastSep > kMaxName) return 0;
    } else if (n - lastSep > 254) {
        return 0;
    }
    return 1;
}

void gc_CheckFileName(const char* name, int* ifail) {
    if (!ifail) return;
    *ifail = (name && gc_FileNameIsValid(name)) ? 0 : edsps::FR_BAD_NAME;
}

void gc_MakeShortFileName(const int* guise, const int* format, const int* number, char* name,
                          int* length, int* ifail) {
    if (!guise || !format || !number || !name || !length || !ifail) {
        if (ifail) *ifail = edsps::FR_FAILURE;
        return;
    }
    // Guise transmit, text format and number 7 give "dxtps07k". Magnitudes from 1 to 20 get two
    // digits; 0 and larger ones get "__". The name has 8 characters, so the caller's buffer needs
    // 9 bytes with the terminator, which *length leaves out.
    std::string s = "d";
    switch (*guise) {
    case edsps::GUISE_SNAPSHOT: s += 'n'; break;
    case edsps::GUISE_JOURNAL: s += 'j'; break;
    case edsps::GUISE_TRANSMIT: s += 'x'; break;
    case edsps::GUISE_TRANSMIT_XMT: s += 'o'; break;
    case edsps::GUISE_SCHEMA: s += 's'; break;
    default: s += '_'; break;
    }
    s += *format == edsps::FORMAT_BINARY ? 'b' : (*format == edsps::FORMAT_TEXT ? 't' : '_');
    s += *number >= 0 ? "ps" : "ng";
    long magnitude = std::labs(static_cast<long>(*number));
    if (magnitude >= 1 && magnitude <= 20) {
        s += static_cast<char>('0' + magnitude / 10);
        s += static_cast<char>('0' + magnitude % 10);
    } else {
        s += "__";
    }
    s += *number >= 0 ? 'k' : '?';
    *length = static_cast<int>(s.size());
    if (s.size() > kMaxName) {
        *ifail = edsps::FR_FAILURE;
        return;
    }
    std::memcpy(name, s.c_str(), s.size() + 1);
    *ifail = 0;
}

// ---- callbacks -----------------------------------------------------------------------------

void FSTART(int* ifail) {
    *ifail = edsps::FR_FAILURE;
    // Only the first start resets the id table; a nested one must not, or ids of open streams
    // would be given out again.
    if (gc_frustrumStartCount == 0) {
        clearIds();
        gc_BuildHeaderLines();
    }
    ++gc_frustrumStartCount;
    *ifail = 0;
}

// Succeeds without closing anything; open streams stay until FFCLOS or FSTOP.
void FABORT(int* ifail) { *ifail = 0; }

void FSTOP(int* ifail) {
    *ifail = edsps::FR_FAILURE;
    if (gc_frustrumStartCount == 0) return;
    // Each pass takes the current head, and unlink moves the head on, so no pointer into a deleted
    // record is followed.
    while (gcFrustrumStream_c* s = gc_streamList) {
        s->close();   // a file stream closes its file; an archive stream closes nothing
        s->unlink();  // also when the close failed
        delete s;
    }
    gc_streamList = gc_streamTail = nullptr;
    clearIds();
    gc_openStreamCount = 0;
    freeLineBuffer();
    *ifail = 0;
    --gc_frustrumStartCount;
}

// The part of opening a stream that reading and writing share: the session and stream-count
// checks, the key, an archive registered under the key (guise 4), and the file names.
// Returns true when the caller goes on to open the file `name`; otherwise *ifail and *strid
// are final.
static bool beginOpen(const int* guise, const int* format, const char* key, const int* keylen, int mode,
               int* strid, int* ifail, std::string& keyStr, std::string& name, std::string& secondChoice) {
    *ifail = edsps::FR_FAILURE;
    *strid = edsps::FR_NO_STREAM_ID;
    if (gc_frustrumStartCount < 1 || !guise || !format) return false;
    if (gc_openStreamCount >= kMaxStreams) {
        *ifail = edsps::FR_CANNOT_OPEN;
        return false;
    }
    if (!keyText(key, keylen, keyStr)) {
        *ifail = edsps::FR_BAD_NAME;
        return false;
    }
    if (*guise == edsps::GUISE_TRANSMIT && gc_IsArchiveRegistered(keyStr.c_str())) {
        gcFrustrumStream_c* stream = nullptr;
        *ifail = gc_OpenArchiveStream(keyStr.c_str(), mode, &stream);
        if (*ifail == 0) *strid = stream->id;
        return false;
    }
    if (buildFileName(*guise, *format, keyStr, name, secondChoice) != 0) return false;
    // The finished name is checked, so the suffix and any schema directory count toward the
    // limits.
    if (!gc_FileNameIsValid(name)) {
        *ifail = edsps::FR_BAD_NAME;
        return false;
    }
    return true;
}

void FFOPRD(const int* guise, const int* format, const char* key, const int* keylen,
            const int* skiphdr, int* strid, int* ifail) {
    std::string keyStr, name, secondChoice;
    if (!beginOpen(guise, format, key, keylen, 1, strid, ifail, keyStr, name, secondChoice)) return;
    const char* mode = *format == edsps::FORMAT_BINARY ? "rb" : "r";
    std::FILE* f = std::fopen(name.c_str(), mode);
    if (!f) {
        // errno is saved at once, before a later library call can overwrite it.
        int err = errno;
        // A schema that does not open under its first name is tried as the key was written,
        // without the P_SCHEMA directory.
        if (*guise == edsps::GUISE_SCHEMA) {
            if (gc_FileNameIsValid(secondChoice)) f = std::fopen(secondChoice.c_str(), mode);
            if (!f) {
                *ifail = edsps::FR_NOT_FOUND;
                return;
            }
            name = secondChoice;
        } else {
            *ifail = err == ENOENT ? edsps::FR_NOT_FOUND : edsps::FR_CANNOT_OPEN;
            return;
        }
    }
    auto* stream = new gcFrustrumStream_c(*guise, *format, 1, name, keyStr, f);
    gc_AddStream(stream);
    // A header that cannot be skipped discards the record, and *strid keeps FR_NO_STREAM_ID.
    if (skiphdr && *skiphdr == 1) {
        int skip = 0;
        gc_SkipPartHeader(stream, &skip);
        if (skip != 0) {
            gc_DiscardStream(stream);
            *ifail = skip;
            return;
        }
    }
    *strid = stream->id;
    *ifail = 0;
}

void FFOPWR(const int* guise, const int* format, const char* key, const int* keylen,
            const char* pd2hdr, const int* pd2len, int* strid, int* ifail) {
    std::string keyStr, name, secondChoice;
    if (!beginOpen(guise, format, key, keylen, 2, strid, ifail, keyStr, name, secondChoice)) return;
    // An existing file of this name is emptied by "wb"; binary mode also keeps newlines
    // untranslated for text formats.
    std::FILE* f = std::fopen(name.c_str(), "wb");
    if (!f) {
        *ifail = *guise == edsps::GUISE_SCHEMA ? edsps::FR_CANNOT_OPEN : edsps::FR_CANNOT_CREATE;
        return;
    }
    auto* stream = new gcFrustrumStream_c(*guise, *format, 2, name, keyStr, f);
    gc_AddStream(stream);
    int header = 0;
    int partTwoLength = (pd2hdr && pd2len && *pd2len > 0) ? *pd2len : 0;
    gc_WritePartHeader(stream, pd2hdr, partTwoLength, &header);
    if (header != 0) {
        gc_DiscardStream(stream);
        *ifail = header;
        return;
    }
    *strid = stream->id;
    *ifail = 0;
}

void FFOPRB(const int* guise, const int*, const int* maxsize, int* actsize, int* strid, int* ifail) {
    *ifail = edsps::FR_FAILURE;
    *strid = edsps::FR_NO_STREAM_ID;
    if (gc_frustrumStartCount < 1) return;
    if (gc_openStreamCount >= kMaxStreams) {
        *ifail = edsps::FR_CANNOT_OPEN;
        return;
    }
    if (!guise || *guise != edsps::GUISE_ROLLBACK) return;
    std::FILE* f = std::fopen("rollback.001", "wb+");
    if (!f) {
        *ifail = edsps::FR_CANNOT_OPEN;
        return;
    }
    // Mode 3 goes with a file open for both reading and writing, and makes FFCLOS remove the file
    // whatever action says.
    auto* stream =
        new gcFrustrumStream_c(edsps::GUISE_ROLLBACK, edsps::FORMAT_BINARY, 3, "rollback.001", "rollback", f);
    gc_AddStream(stream);
    if (actsize && maxsize) *actsize = *maxsize;
    *strid = stream->id;
    *ifail = 0;
}

void FFCLOS(const int* guise, const int* strid, const int* action, int* ifail) {
    gcFrustrumStream_c* stream = (guise && strid) ? gc_FindStream(*strid, *guise) : nullptr;
    *ifail = edsps::FR_FAILURE;
    if (!stream) return;
    // The name is copied now because releaseRecord deletes the record, and the file is removed
    // only once it is closed. A stream opened for reading keeps its file; one opened for writing
    // loses it only with CLOSE_REMOVE.
    std::string remove;
    if (stream->mode == 3 || (stream->mode == 2 && action && *action == edsps::CLOSE_REMOVE)) remove = stream->fileName;
    int closed = stream->close();
    if (closed != 0) {
        *ifail = closed;
        return;
    }
    releaseRecord(stream);
    if (!remove.empty() && std::remove(remove.c_str()) != 0) {
        *ifail = edsps::FR_CLOSE_FAILED;
        return;
    }
    *ifail = 0;
}

void FFREAD(const int* guise, const int* strid, const int* nmax, char* buffer, int* nactual,
            int* ifail) {
    gcFrustrumStream_c* stream = (guise && strid) ? gc_FindStream(*strid, *guise) : nullptr;
    *ifail = edsps::FR_FAILURE;
    if (nactual) *nactual = 0;
    if (!stream || !nmax || !nactual) return;
    int got = 0, result = edsps::FR_FAILURE;
    stream->read(buffer, 0, *nmax, &got, &result);
    if (result == 0) *nactual = got;
    *ifail = result;
}

void FFWRIT(const int* guise, const int* strid, const int* nchars, const char* buffer, int* ifail) {
    gcFrustrumStream_c* stream = (guise && strid) ? gc_FindStream(*strid, *guise) : nullptr;
    *ifail = edsps::FR_FAILURE;
    if (!stream || !nchars) return;
    stream->write(buffer, 0, *nchars, ifail);
}

void FFSEEK(const int* guise, const int* strid, const int* position, int* ifail) {
    *ifail = edsps::FR_FAILURE;
    if (!guise || *guise != edsps::GUISE_ROLLBACK || !strid || !position) return;
    gcFrustrumStream_c* stream = gc_FindStream(*strid, edsps::GUISE_ROLLBACK);
    if (!stream || !stream->file || *position < 0) return;
    // Positions count bytes from the start of the rollback file, the same measure FFTELL returns.
    if (std::fseek(stream->file, *position, SEEK_SET) != 0) return;
    *ifail = 0;
}

void FFTELL(const int* guise, const int* strid, int* position, int* ifail) {
    *ifail = edsps::FR_FAILURE;
    if (!guise || *guise != edsps::GUISE_ROLLBACK || !strid || !position) return;
    gcFrustrumStream_c* stream = gc_FindStream(*strid, edsps::GUISE_ROLLBACK);
    if (!stream || !stream->file) return;
    long at = std::ftell(stream->file);
    if (at < 0) return;
    *position = static_cast<int>(at);
    *ifail = 0;
}
