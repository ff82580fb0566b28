// What the kernel benchmarks share: a session with a plain memory frustrum, and the pairing
// of a routine with the bare Open CASCADE call doing the same work.
#pragma once
#include "edsps/frustrum.h"
#include "edsps/pk.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace edspsbench {

inline void ok(int* ifail) { *ifail = 0; }
inline void alloc(const int* n, void** p, int* ifail) {
    *p = std::malloc(size_t(*n));
    *ifail = *p ? 0 : 15;
}
inline void release(const int*, void** p, int* ifail) {
    std::free(*p);
    *ifail = 0;
}

// Starts the session unless an earlier benchmark did (both calls then give 9007).
inline void ensureSession() {
    PK_SESSION_frustrum_t f{};
    f.fstart = ok;
    f.fabort = ok;
    f.fstop = ok;
    f.fmallo = alloc;
    f.fmfree = release;
    PK_SESSION_register_frustrum(&f);
    PK_SESSION_start_o_t o{1, nullptr, 0, 1};
    PK_SESSION_start(&o);
}

// Runs the pair alternately, the routine first, so that a change of machine load hits both
// alike, and reports both means and their ratio (the routine's time over the bare call's).
template <class Routine, class Bare>
void interleave(benchmark::State& state, Routine routine, Bare bare) {
    using Clock = std::chrono::steady_clock;
    double routineUs = 0, bareUs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        bool a = routine();
        auto t1 = Clock::now();
        bool b = bare();
        auto t2 = Clock::now();
        if (!a || !b) {
            state.SkipWithError(!a ? "routine failed" : "bare call failed");
            break;
        }
        routineUs += std::chrono::duration<double, std::micro>(t1 - t0).count();
        bareUs += std::chrono::duration<double, std::micro>(t2 - t1).count();
    }
    double n = double(state.iterations());
    state.counters["routine_us"] = n > 0 ? routineUs / n : 0;
    state.counters["bare_us"] = n > 0 ? bareUs / n : 0;
    state.counters["ratio"] = bareUs > 0 ? routineUs / bareUs : 0;
}

}  // namespace edspsbench
