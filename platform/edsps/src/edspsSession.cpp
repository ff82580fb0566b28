// Session family: frustrum registration, start and stop, the journal, interface parameters,
// statistics, version, the abort routine and the exception mapping of the entry guard.
#include "edspsCore.h"
#include "edsps/ki.h"
#include "edsps/pk.h"

#include <BOPAlgo_Options.hxx>
#include <Standard_Failure.hxx>

#include <cstring>
#include <new>

namespace edsps {

namespace {
// The stand-in's version record: version, release, build, year, month, day.
constexpr PK_SESSION_kernel_version_t kVersion{1, 0, 3, 2026, 12, 21};
}  // namespace

// The object is built on the first call and lives until the process ends. KI and PK routines reach
// the same one, so a parameter set through either interface is seen by both.
Session& session() {
    static Session s;
    return s;
}

// Recursive because one thread may need it twice: KABORT locks it from inside a callback, while
// the call that led to the callback is still on the stack.
std::recursive_mutex& kernelMutex() {
    static std::recursive_mutex m;
    return m;
}

// Call it only from inside a catch handler: it rethrows the exception in flight to sort it by
// type, and with none in flight the bare throw ends the process. A KernelFault keeps its own code;
// the other types are mapped to a general fault.
int faultFromCurrentException() {
    try {
        throw;
    } catch (const KernelFault& f) {
        return f.code;
    } catch (const Standard_Failure&) {
        return FAULT_ALGORITHM;
    } catch (const std::bad_alloc&) {
        return FAULT_NO_MEMORY;
    } catch (...) {
        return FAULT_INTERNAL;
    }
}

// One journal line per outermost call: the routine's name.
void journalCall(const char* routine) {
    Session& s = session();
    // An id of 0 means no journal is open, so calls in a session without one cost nothing here.
    if (s.journalId == 0 || s.frustrum.ffwrit == nullptr) return;
    std::string line = std::string(routine) + "\n";
    // The length counts the newline but no terminating null: "SECTBY" is passed with n = 7.
    int guise = GUISE_JOURNAL, n = int(line.size()), ifail = 0;
    s.frustrum.ffwrit(&guise, &s.journalId, &n, line.data(), &ifail);
    if (ifail != 0) fail(FAULT_FRUSTRUM);
}

namespace {

// The id is cleared whatever the callback reports, so a second call returns at once and a failed
// close does not hold up the stop.
void closeJournal(Session& s) {
    if (s.journalId == 0) return;
    int guise = GUISE_JOURNAL, action = CLOSE_KEEP, ifail = 0;
    if (s.frustrum.ffclos != nullptr) s.frustrum.ffclos(&guise, &s.journalId, &action, &ifail);
    s.journalId = 0;
}

// Run by each start, so settings of an earlier session do not carry over. Slot 0 is cleared too,
// though SEINTP and OUINTP accept indices from 1 only.
void resetParameters(Session& s) {
    for (int i = 0; i < INTP_COUNT; ++i) {
        s.intParams[i] = 0;
        s.realParams[i] = 0.0;
    }
    s.intParams[INTP_TRANSMIT_FORM] = 4;
    s.checkContinuity = true;
    s.generalTopology = false;
}

// Order matters: the journal is closed while the frustrum still runs, and fstop comes last, after
// the session's own state is cleared. Besides STOMOD, a start that cannot open its journal uses
// this to undo itself.
void stopSession(Session& s) {
    closeJournal(s);
    // Every entity of the session ends with it; tags are not reused by the next session.
    for (auto& e : s.table)
        if (e && e->alive) {
            // The slot stays in the table and only its entity dies, which is why the next start
            // may find the table already filled.
            e->markDead();
            e->attribs.clear();
        }
    s.liveCount = 0;
    s.liveInstances = 0;
    // These containers refer to entities that have just died; kept, they would lead the next
    // session to dead ones.
    s.attdefByName.clear();
    s.geometryTag.clear();
    s.pinnedVertices.Clear();
    s.started = false;
    int ifail = 0;
    if (s.frustrum.fstop != nullptr) s.frustrum.fstop(&ifail);
}

}  // namespace

gp_Pnt toPnt(const double* p) {
    if (p == nullptr) fail(FAULT_NULL_ARGUMENT);
    return gp_Pnt(p[0], p[1], p[2]);
}

gp_Dir toDir(const double* d) {
    if (d == nullptr) fail(FAULT_NULL_ARGUMENT);
    double len2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    // The test is written as a negation so that NaN fails it as well, every comparison with NaN
    // being false. The limit applies to the squared length, so it stands for a length of 1e-12:
    // (0, 0, 1e-13) gives 1e-26 and is refused. Components so large that their squares overflow
    // are caught by isfinite.
    if (!(len2 > 1e-24) || !std::isfinite(len2)) fail(FAULT_BAD_VALUE);  // null or not finite
    // gp_Dir normalises, so callers may pass any length: (0, 0, 5) becomes (0, 0, 1).
    return gp_Dir(d[0], d[1], d[2]);
}

}  // namespace edsps

using namespace edsps;

extern "C" {

PK_ERROR_code_t PK_SESSION_register_frustrum(const PK_SESSION_frustrum_t* frustrum) {
    return guarded("PK_SESSION_register_frustrum", false, [&] {
        Session& s = session();
        if (frustrum == nullptr) fail(FAULT_NULL_ARGUMENT);
        // Swapping the callbacks under a running session would send its fstop and journal close to
        // a frustrum that never started it.
        if (s.started) fail(FAULT_SESSION_RUNNING);
        // The structure is copied, so the caller's may go away afterwards, but the functions it
        // points to must stay valid. Which of them are present is checked at start, not here.
        s.frustrum = *frustrum;
        s.frustrumRegistered = true;
    });
}

PK_ERROR_code_t PK_SESSION_start(const PK_SESSION_start_o_t* options) {
    return guarded("PK_SESSION_start", false, [&] {
        Session& s = session();
        if (options == nullptr) fail(FAULT_NULL_ARGUMENT);
        if (s.started) fail(FAULT_SESSION_RUNNING);
        const PK_SESSION_frustrum_t& f = s.frustrum;
        // These four are needed by every session; the file callbacks are checked further down, and
        // only when a journal is asked for.
        if (!s.frustrumRegistered || f.fstart == nullptr || f.fstop == nullptr ||
            f.fmallo == nullptr || f.fmfree == nullptr)
            fail(FAULT_FRUSTRUM);
        // Every callback must come on the calling thread: no parallel algorithms.
        BOPAlgo_Options::SetParallelMode(false);
        int ifail = 0;
        f.fstart(&ifail);
        // Nothing of the session has been set up yet, so a refused fstart needs no undoing and
        // fstop is not called.
        if (ifail != 0) fail(FAULT_FRUSTRUM);
        resetParameters(s);
        if (s.table.empty()) s.table.emplace_back();  // tag 0 is never an entity
        // Set before the journal is opened; both failure paths below go through stopSession, which
        // clears it again and pairs the successful fstart with an fstop.
        s.started = true;
        if (options->journal_name != nullptr) {
            if (f.ffopwr == nullptr || f.ffwrit == nullptr || f.ffclos == nullptr) {
                stopSession(s);
                fail(FAULT_FRUSTRUM);
            }
            int guise = GUISE_JOURNAL, format = FORMAT_TEXT;
            int keylen = int(std::strlen(options->journal_name));
            const char* pd2 = "JOURNAL=edsps;";
            int pd2len = int(std::strlen(pd2)), id = 0;
            ifail = 0;
            f.ffopwr(&guise, &format, options->journal_name, &keylen, pd2, &pd2len, &id, &ifail);
            if (ifail != 0) {
                stopSession(s);
                fail(FAULT_FRUSTRUM);
            }
            // Stored only after a successful open, so journalCall and closeJournal never see the
            // id of a file that failed to open.
            s.journalId = id;
        }
    });
}

PK_ERROR_code_t PK_SESSION_ask_kernel_version(PK_SESSION_kernel_version_t* version) {
    return guarded("PK_SESSION_ask_kernel_version", false, [&] { needArg(version) = kVersion; });
}

// Any non-zero value counts as on, and the ask routine then returns LOGICAL_TRUE rather than the
// value given. The setting lasts until the next start, which turns it on again.
PK_ERROR_code_t PK_SESSION_set_check_continuity(PK_LOGICAL_t on) {
    return guarded("PK_SESSION_set_check_continuity", true,
                   [&] { session().checkContinuity = on != 0; });
}

PK_ERROR_code_t PK_SESSION_ask_check_continuity(PK_LOGICAL_t* on) {
    return guarded("PK_SESSION_ask_check_continuity", true,
                   [&] { needArg(on) = session().checkContinuity ? LOGICAL_TRUE : LOGICAL_FALSE; });
}

PK_ERROR_code_t PK_SESSION_set_general_topology(PK_LOGICAL_t on) {
    return guarded("PK_SESSION_set_general_topology", true,
                   [&] { session().generalTopology = on != 0; });
}

void STOMOD(int* ifail) {
    kiCall("STOMOD", ifail, [&] { stopSession(session()); });
}

void SEINTP(const int* param, const int* ivalue, const double* rvalue, int* ifail) {
    kiCall("SEINTP", ifail, [&] {
        int p = needArg(param);
        if (p < 1 || p >= INTP_COUNT) fail(FAULT_BAD_VALUE);
        session().intParams[p] = needArg(ivalue);
        // The integer value is required but the real one is optional: with a null rvalue the
        // stored real stays as it was.
        if (rvalue != nullptr) session().realParams[p] = *rvalue;
    });
}

void OUINTP(const int* param, int* ivalue, double* rvalue, int* ifail) {
    kiCall("OUINTP", ifail, [&] {
        int p = needArg(param);
        if (p < 1 || p >= INTP_COUNT) fail(FAULT_BAD_VALUE);
        needArg(ivalue) = session().intParams[p];
        if (rvalue != nullptr) *rvalue = session().realParams[p];
    });
}

void OUSTAT(const int* token, int* value, int* value2, int* ifail) {
    kiCall("OUSTAT", ifail, [&] {
        const Session& s = session();
        long long v = 0;
        switch (needArg(token)) {
            case STAT_MEMORY_ALLOCATED: v = s.bytesAllocated; break;
            case STAT_MEMORY_FREE: v = 0; break;  // no free pool: every block is in use
            default: fail(FAULT_BAD_VALUE);
        }
        // The counter is wider than the int handed back, so large values stop at the int maximum:
        // 3000000000 is reported as 2147483647.
        needArg(value) = v > 0x7fffffffLL ? 0x7fffffff : int(v);
        if (value2 != nullptr) *value2 = 0;
    });
}

void KABORT(const int* /*reason*/, const int* /*ifail*/) {
    // Called from inside a frustrum callback of the current call: the call ends with fault
    // 9009 once the callback returns (an exception must not cross the host's frames).
    std::lock_guard<std::recursive_mutex> lock(kernelMutex());
    // Outside any call the request is dropped, so it is not held over to end a later, unrelated
    // call.
    if (session().depth > 0) session().abortRequested = true;
}

}  // extern "C"
