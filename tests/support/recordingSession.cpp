/*
 * Plays the host beneath the kernel: a table of callbacks keeps files as strings, serves memory
 * from malloc and evaluates one foreign curve, with its state in a single static recorder. Opening
 * a file hands out a stream id from a counter; reads, writes and closes look that id up and answer
 * 99 when it is unknown. The fixture resets the recorder, registers the table and then starts the
 * session, which TearDown stops. Because the recorder is shared by the whole program, two sessions
 * at once would mix their records.
 */
#include "tests/support/recordingSession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace edspstest {

int Recorder::count(const std::string& name) const {
    int n = 0;
    for (const auto& c : calls) n += c == name;
    return n;
}

// Assigning a fresh recorder also restarts the stream ids at 1 and drops an allocation failure
// that was armed but not used.
void Recorder::reset() { *this = Recorder(); }

Recorder& recorder() {
    static Recorder r;
    return r;
}

// The key is taken by its length, so it needs no terminator: key "part", length 4, guise 1 and
// format 1 give "part.1_b". A format other than 1 ends in "_t".
std::string fileName(int guise, int format, const char* key, int keylen) {
    return std::string(key, size_t(keylen)) + "." + std::to_string(guise) + (format == 1 ? "_b" : "_t");
}

namespace {

Recorder& R() { return recorder(); }

void fstart(int* ifail) { R().calls.push_back("FSTART"), *ifail = 0; }
void fabort(int* ifail) { R().calls.push_back("FABORT"), *ifail = 0; }
void fstop(int* ifail) {
    R().calls.push_back("FSTOP");
    // Only the open streams go; the files stay, so a test can still look at them after the session
    // has stopped.
    R().streams.clear();
    *ifail = 0;
}
void fmallo(const int* nbytes, void** block, int* ifail) {
    R().calls.push_back("FMALLO");
    if (R().failNextAlloc != 0) {
        int mode = R().failNextAlloc;
        // Cleared at once, so one setting fails one request and the next allocation succeeds.
        R().failNextAlloc = 0;
        *block = nullptr;
        *ifail = 15;
        if (mode == 2) {
            int reason = 3;
            KABORT(&reason, ifail);
        }
        return;
    }
    *block = std::malloc(size_t(*nbytes));
    R().liveBlocks.insert(*block);
    R().bytesOut += *nbytes;
    *ifail = 0;
}
void fmfree(const int* nbytes, void** block, int* ifail) {
    R().calls.push_back("FMFREE");
    // A block not in the ledger, or one already freed, is refused here and never reaches
    // std::free.
    if (R().liveBlocks.erase(*block) == 0) {
        *ifail = 99;
        return;
    }
    // Counts the size the kernel states when freeing, not the size first asked for: 100 bytes
    // taken and 80 given back leave bytesOut at 20 although liveBlocks is empty.
    R().bytesOut -= *nbytes;
    std::free(*block);
    *ifail = 0;
}
void gosgmt(const int*, const int*, const int*, const int*, const double*, const int*, const int*, int* ifail) {
    *ifail = 0;
}
void gopixl(const int*, const int*, const double*, const int*, int* ifail) { *ifail = 0; }

void ffoprd(const int* guise, const int* format, const char* key, const int* keylen, const int*, int* strid,
            int* ifail) {
    R().calls.push_back("FFOPRD");
    *strid = -32764;
    std::string name = fileName(*guise, *format, key, *keylen);
    // Looked up with count, because operator[] would create the file that is being asked for.
    if (R().files.count(name) == 0) {
        *ifail = 2;
        return;
    }
    int id = R().nextId++;
    R().streams[id] = Recorder::Stream{name, false, *format == 2, 0};
    *strid = id;
    *ifail = 0;
}
void ffopwr(const int* guise, const int* format, const char* key, const int* keylen, const char*, const int*,
            int* strid, int* ifail) {
    R().calls.push_back("FFOPWR");
    // The header writer enquires the version from inside the kernel call.
    PK_SESSION_kernel_version_t v;
    // Asked before the file is touched, so a failure leaves an earlier file of the same name as it
    // was and opens no stream.
    if (PK_SESSION_ask_kernel_version(&v) != 0) {
        *ifail = 99;
        return;
    }
    std::string name = fileName(*guise, *format, key, *keylen);
    // Creates the file or empties an existing one; the old bytes are gone at opening, not at
    // closing.
    R().files[name].clear();
    int id = R().nextId++;
    R().streams[id] = Recorder::Stream{name, true, *format == 2, 0};
    *strid = id;
    *ifail = 0;
}
void ffclos(const int*, const int* strid, const int* action, int* ifail) {
    R().calls.push_back("FFCLOS");
    auto it = R().streams.find(*strid);
    if (it == R().streams.end()) {
        *ifail = 99;
        return;
    }
    // Action 2 discards what was written; on a stream opened for reading it only closes.
    if (it->second.writing && *action == 2) R().files.erase(it->second.name);
    R().streams.erase(it);
    *ifail = 0;
}
void ffread(const int*, const int* strid, const int* nmax, char* buffer, int* nactual, int* ifail) {
    R().calls.push_back("FFREAD");
    *nactual = 0;
    auto it = R().streams.find(*strid);
    if (it == R().streams.end()) {
        *ifail = 99;
        return;
    }
    Recorder::Stream& s = it->second;
    const std::string& data = R().files[s.name];
    // The end is reported by a read of its own with no bytes, not together with the last ones.
    if (s.pos >= data.size()) {
        *ifail = 4;
        return;
    }
    size_t n = std::min(size_t(*nmax), data.size() - s.pos);
    if (s.text) {  // one line per read, as the host's text streams do
        size_t nl = data.find('\n', s.pos);
        // The newline belongs to the line it ends. With "ab\ncd" and room for 80, the reads give 3
        // bytes, then 2, then the end; a line longer than the room is continued by the next read.
        if (nl != std::string::npos) n = std::min(n, nl - s.pos + 1);
    }
    std::memcpy(buffer, data.data() + s.pos, n);
    s.pos += n;
    *nactual = int(n);
    *ifail = 0;
}
void ffwrit(const int*, const int* strid, const int* nchars, const char* buffer, int* ifail) {
    R().calls.push_back("FFWRIT");
    auto it = R().streams.find(*strid);
    // A stream opened for reading is refused in the same way as an unknown id.
    if (it == R().streams.end() || !it->second.writing) {
        *ifail = 99;
        return;
    }
    R().files[it->second.name].append(buffer, size_t(*nchars));
    *ifail = 0;
}
void ffoprb(const int*, const int*, const int*, int*, int* strid, int* ifail) {
    *strid = -32764;
    *ifail = 10;
}
void ffseek(const int*, const int*, const int*, int* ifail) { *ifail = 99; }
void fftell(const int*, const int*, int*, int* ifail) { *ifail = 99; }

// One foreign curve, "TEST/line": C(t) = (t, A t, 0) with A the first real.
void fgevLine(const int*, const double* reals, void* const*, const double* t, const int* nderiv, double* out,
              int* ifail) {
    ++R().foreignEvaluations;
    double a = reals[0];
    // Point, first and second derivative, three numbers each: A = 2 at t = 3 gives (3, 6, 0), (1,
    // 2, 0), (0, 0, 0).
    double v[9] = {*t, a * *t, 0, 1, a, 0, 0, 0, 0};
    // Writes 3 numbers for nderiv 0, 6 for 1 and 9 from 2 on; above 2 those 9 are still written,
    // but ifail is 2.
    for (int i = 0; i < 3 * (std::min(*nderiv, 2) + 1); ++i) out[i] = v[i];
    *ifail = *nderiv > 2 ? 2 : 0;
}
void fgcrcu(const char* key, const int* keylen, const int*, const int*, const int* nreals, const double*, int*,
            void** handle, int* ifail) {
    R().calls.push_back("FGCRCU");
    *handle = nullptr;
    if (std::string(key, size_t(*keylen)) != "TEST/line") {
        *ifail = 4;
        return;
    }
    // The evaluator reads reals[0] without a check of its own, so the count is settled here.
    if (*nreals != 1) {
        *ifail = 7;
        return;
    }
    *handle = reinterpret_cast<void*>(&fgevLine);
    *ifail = 0;
}
void fgcrsu(const char*, const int*, const int*, const int*, const int*, const double*, int*, void** handle,
            int* ifail) {
    *handle = nullptr;
    *ifail = 4;
}
void fgevcu(const int* ints, const double* reals, void* const* handle, const double* t, const int* nderiv,
            double* out, int* ifail) {
    R().calls.push_back("FGEVCU");
    if (*handle == nullptr) {
        *ifail = 1;
        return;
    }
    // The handle is the evaluator's address stored by fgcrcu, cast back to its function type; a
    // curve that fgcrcu refused has a null handle and is stopped above.
    reinterpret_cast<FGEVCU_f>(*handle)(ints, reals, handle, t, nderiv, out, ifail);
}
void fgevsu(const int*, const double*, void* const*, const double*, const double*, const int*, const int*,
            const int*, double*, int* ifail) {
    *ifail = 1;
}
void fgprcu(const int*, const double*, void* const*, double*, int*, int* ifail) { *ifail = 3; }
void fgprsu(const int*, const double*, void* const*, double*, int*, int* ifail) { *ifail = 3; }

}  // namespace

PK_SESSION_frustrum_t recordingFrustrum() {
    PK_SESSION_frustrum_t f{};
    f.fstart = fstart;
    f.fabort = fabort;
    f.fstop = fstop;
    f.fmallo = fmallo;
    f.fmfree = fmfree;
    // The three segment slots share one callback that ignores its input, as the three pixel slots
    // below do.
    f.gosgmt = gosgmt;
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
    f.fgcrcu = fgcrcu;
    f.fgcrsu = fgcrsu;
    f.fgevcu = fgevcu;
    f.fgevsu = fgevsu;
    f.fgprcu = fgprcu;
    f.fgprsu = fgprsu;
    return f;
}

void RecordedSessionTest::SetUp() {
    zep::TempDirTest::SetUp();
    // Must come before the session starts, or the calls made during the start would be wiped from
    // the record.
    recorder().reset();
    edsps_seam_clear();
    PK_SESSION_frustrum_t f = recordingFrustrum();
    ASSERT_EQ(PK_SESSION_register_frustrum(&f), 0);
    PK_SESSION_start_o_t o{1, journal_ ? "vo" : nullptr, 0, 1};
    ASSERT_EQ(PK_SESSION_start(&o), 0);
}

void RecordedSessionTest::TearDown() {
    int ifail = 0;
    STOMOD(&ifail);
    // An expectation rather than an assertion, so the cleanup below runs even when the stop fails.
    EXPECT_EQ(ifail, 0);
    edsps_seam_clear();
    zep::TempDirTest::TearDown();
}

}  // namespace edspstest
