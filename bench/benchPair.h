// The pairing every benchmark here uses: the system's (or the kernel's) road and the bare Open
// CASCADE calls that make the same shape, run alternately in one loop, so that a change of
// machine load hits both alike. The counter "ratio" is the road's time over the bare calls'
// (1.05 is 5 % overhead); bench/report.sh takes its median over repeated rounds.
#pragma once
#include <benchmark/benchmark.h>

#include <chrono>

namespace zepbench {

// Each half runs in a function of its own, kept out of line, so that an instruction-count
// profile (callgrind) gives the road and the bare calls as two inclusive costs of one run.
template <class Job>
[[gnu::noinline]] bool runRoad(Job& job) {
    return job();
}
template <class Job>
[[gnu::noinline]] bool runBare(Job& job) {
    return job();
}

// Runs road, then bare, every iteration; either failing ends the benchmark with an error.
template <class Road, class Bare>
void interleave(benchmark::State& state, Road road, Bare bare) {
    using Clock = std::chrono::steady_clock;
    double roadUs = 0, bareUs = 0;
    // One untimed round first: shapes and tables either half makes once (a static profile, the
    // plate a bare job saves, a session's lazily made tags) are not charged to one half.
    if (!road() || !bare()) {
        state.SkipWithError("warm-up round failed");
        return;
    }
    for (auto _ : state) {
        auto t0 = Clock::now();
        bool a = runRoad(road);
        auto t1 = Clock::now();
        bool b = runBare(bare);
        auto t2 = Clock::now();
        if (!a || !b) {
            state.SkipWithError(!a ? "road failed" : "bare calls failed");
            break;
        }
        roadUs += std::chrono::duration<double, std::micro>(t1 - t0).count();
        bareUs += std::chrono::duration<double, std::micro>(t2 - t1).count();
    }
    const double n = double(state.iterations());
    state.counters["road_us"] = n > 0 ? roadUs / n : 0;
    state.counters["bare_us"] = n > 0 ? bareUs / n : 0;
    state.counters["ratio"] = bareUs > 0 ? roadUs / bareUs : 0;
}

}  // namespace zepbench
