/*
 * Supplies the kernel's callbacks for files, memory and graphics, and starts one session with
 * them. Opening a file derives its name and stores a Stream under a fresh id; reads, writes and
 * the close then find it by that id, while the contents stay in the map behind memoryFiles, which
 * a target can fill or inspect itself. Blocks go into a ledger of live pointers, whose size
 * liveKernelBlocks reports. This state belongs to the process and carries over from one input to
 * the next.
 */
#include "fuzzKernel.h"

#include "edsps/frustrum.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

namespace zepfuzz {

namespace {

// An open stream holds the name of its file, not the contents, so each read or write looks the
// file up again. Only reads move pos; writes append.
struct Stream {
    std::string name;
    bool writing = false;
    bool text = false;
    size_t pos = 0;
};
std::map<int, Stream>& streams() {
    static std::map<int, Stream> s;
    return s;
}
std::set<void*>& blocks() {
    static std::set<void*> b;
    return b;
}
// Ids start at 1 because a failed open hands back 0, and a closed id is not given out again.
int nextStream = 1;
int allocationsLeft = -1;

void fstart(int* ifail) { *ifail = edsps::FR_OK; }
void fabort(int* ifail) { *ifail = edsps::FR_OK; }
// Drops the open streams only; the files and the block ledger stay.
void fstop(int* ifail) {
    streams().clear();
    *ifail = edsps::FR_OK;
}
void fmallo(const int* nbytes, void** block, int* ifail) {
    // With 2 left, two blocks are granted and the third request fails, as do later ones until the
    // limit is set again. A negative count is not decremented, so it means no limit.
    if (allocationsLeft == 0) {
        *block = nullptr;
        *ifail = edsps::FR_NO_MEMORY;
        return;
    }
    if (allocationsLeft > 0) --allocationsLeft;
    *block = std::malloc(*nbytes > 0 ? size_t(*nbytes) : 1);
    if (!*block) {
        *ifail = edsps::FR_NO_MEMORY;
        return;
    }
    blocks().insert(*block);
    *ifail = edsps::FR_OK;
}
void fmfree(const int*, void** block, int* ifail) {
    // A block the frustrum never gave out is the kernel's fault: stop at once.
    if (blocks().erase(*block) == 0) std::abort();
    std::free(*block);
    *ifail = edsps::FR_OK;
}
void gosgmt(const int*, const int*, const int*, const int*, const double*, const int*, const int*, int* ifail) {
    *ifail = edsps::FR_OK;
}
void gopixl(const int*, const int*, const double*, const int*, int* ifail) { *ifail = edsps::FR_OK; }

void ffoprd(const int* guise, const int* format, const char* key, const int* keylen, const int*, int* strid,
            int* ifail) {
    *strid = 0;
    // A negative length converted to size_t would become a huge one, so it is refused before the
    // key is read.
    if (*keylen < 0) {
        *ifail = edsps::FR_NOT_FOUND;
        return;
    }
    std::string name = memoryFileName(*guise, *format, std::string(key, size_t(*keylen)));
    // Looks with count, because operator[] would create an empty file under the missing name.
    if (memoryFiles().count(name) == 0) {
        *ifail = edsps::FR_NOT_FOUND;
        return;
    }
    int id = nextStream++;
    streams()[id] = Stream{name, false, *format == edsps::FORMAT_TEXT, 0};
    *strid = id;
    *ifail = edsps::FR_OK;
}
void ffopwr(const int* guise, const int* format, const char* key, const int* keylen, const char*, const int*,
            int* strid, int* ifail) {
    if (*keylen < 0) {
        *ifail = edsps::FR_NOT_FOUND;
        return;
    }
    std::string name = memoryFileName(*guise, *format, std::string(key, size_t(*keylen)));
    // Opening for writing empties an existing file at once, before anything is written.
    memoryFiles()[name].clear();
    int id = nextStream++;
    streams()[id] = Stream{name, true, *format == edsps::FORMAT_TEXT, 0};
    *strid = id;
    *ifail = edsps::FR_OK;
}
void ffclos(const int*, const int* strid, const int* action, int* ifail) {
    auto it = streams().find(*strid);
    if (it == streams().end()) {
        *ifail = edsps::FR_FAILURE;
        return;
    }
    // Only a written file is dropped when the kernel does not ask to keep it; a file opened for
    // reading stays whatever the action.
    if (it->second.writing && *action != edsps::CLOSE_KEEP) memoryFiles().erase(it->second.name);
    streams().erase(it);
    *ifail = edsps::FR_OK;
}
void ffread(const int*, const int* strid, const int* nmax, char* buffer, int* nactual, int* ifail) {
    *nactual = 0;
    auto it = streams().find(*strid);
    if (it == streams().end() || *nmax < 0) {
        *ifail = edsps::FR_FAILURE;
        return;
    }
    Stream& s = it->second;
    const std::string& data = memoryFiles()[s.name];
    // Must come before the subtraction below, which would wrap if pos were past the end.
    if (s.pos >= data.size()) {
        *ifail = edsps::FR_END_OF_FILE;
        return;
    }
    size_t n = std::min(size_t(*nmax), data.size() - s.pos);
    if (s.text) {  // one line per read, as a host's text streams do
        // The newline is part of the line: "ab\ncd" read with room for 10 gives "ab\n", then "cd".
        // A line longer than nmax comes in pieces.
        size_t nl = data.find('\n', s.pos);
        if (nl != std::string::npos) n = std::min(n, nl - s.pos + 1);
    }
    std::memcpy(buffer, data.data() + s.pos, n);
    s.pos += n;
    *nactual = int(n);
    *ifail = edsps::FR_OK;
}
void ffwrit(const int*, const int* strid, const int* nchars, const char* buffer, int* ifail) {
    auto it = streams().find(*strid);
    if (it == streams().end() || !it->second.writing || *nchars < 0) {
        *ifail = edsps::FR_FAILURE;
        return;
    }
    memoryFiles()[it->second.name].append(buffer, size_t(*nchars));
    *ifail = edsps::FR_OK;
}
void ffoprb(const int*, const int*, const int*, int*, int* strid, int* ifail) {
    *strid = 0;
    *ifail = edsps::FR_CANNOT_OPEN;
}
void ffseek(const int*, const int*, const int*, int* ifail) { *ifail = edsps::FR_FAILURE; }
void fftell(const int*, const int*, int*, int* ifail) { *ifail = edsps::FR_FAILURE; }
void fgcr(const char*, const int*, const int*, const int*, const int*, const double*, int*, void** handle,
          int* ifail) {
    *handle = nullptr;
    *ifail = edsps::FG_UNKNOWN_KEY;
}
void fgevcu(const int*, const double*, void* const*, const double*, const int*, double*, int* ifail) {
    *ifail = edsps::FG_NO_HANDLE;
}
void fgevsu(const int*, const double*, void* const*, const double*, const double*, const int*, const int*,
            const int*, double*, int* ifail) {
    *ifail = edsps::FG_NO_HANDLE;
}
void fgpr(const int*, const double*, void* const*, double*, int*, int* ifail) { *ifail = edsps::FG_NO_RANGE; }

}  // namespace

std::map<std::string, std::string>& memoryFiles() {
    static std::map<std::string, std::string> files;
    return files;
}

// Guise and format are part of the name so that equal keys of different kinds stay apart: key
// "part", guise 2, text format gives "part.2_t".
std::string memoryFileName(int guise, int format, const std::string& key) {
    return key + "." + std::to_string(guise) + (format == edsps::FORMAT_BINARY ? "_b" : "_t");
}

void startKernelSession() {
    static bool started = false;
    if (started) return;
    // Zeroed first, so slots not assigned below are null.
    PK_SESSION_frustrum_t f{};
    f.fstart = fstart;
    f.fabort = fabort;
    f.fstop = fstop;
    f.fmallo = fmallo;
    f.fmfree = fmfree;
    f.gosgmt = gosgmt;
    // One do-nothing function fills several slots that share a signature, here and for the pixel
    // and geometry slots.
    f.goopsg = gosgmt;
    f.goclsg = gosgmt;
    f.gopixl = gopixl;
    f.gooppx = gopixl;
    f.goclpx = gopixl;
    f.ffoprd = ffoprd;
    f.ffopwr = ffopwr;
    f.ffclos = ffclos;
    f.ffread = ffread;
    f.ffwrit = ffwrit;
    f.ffoprb = ffoprb;
    f.ffseek = ffseek;
    f.fftell = fftell;
    f.fgcrcu = fgcr;
    f.fgcrsu = fgcr;
    f.fgevcu = fgevcu;
    f.fgevsu = fgevsu;
    f.fgprcu = fgpr;
    f.fgprsu = fgpr;
    PK_SESSION_start_o_t o{1, nullptr, 0, 1};
    if (PK_SESSION_register_frustrum(&f) != 0 || PK_SESSION_start(&o) != 0) {
        std::fprintf(stderr, "the kernel session did not start\n");
        std::abort();
    }
    started = true;
}

long long liveKernelBlocks() { return static_cast<long long>(blocks().size()); }

void failAllocationAfter(int n) { allocationsLeft = n; }

}  // namespace zepfuzz
