// What the kernel benchmarks share: a session with a plain memory frustrum, the pairing of a
// routine with the bare Open CASCADE call doing the same work, and that bare call's set-up.
#pragma once
#include "edsps/frustrum.h"
#include "edsps/pk.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <TopTools_ListOfShape.hxx>
#include <gp_Ax2.hxx>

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

// Builds the cut of tool from target with the settings the stand-in's booleans use: serial,
// non-destructive, with history. True when it is done.
inline bool buildStandInCut(BRepAlgoAPI_Cut& cut, const TopoDS_Shape& target, const TopoDS_Shape& tool) {
    TopTools_ListOfShape args, tools;
    args.Append(target);
    tools.Append(tool);
    cut.SetArguments(args);
    cut.SetTools(tools);
    cut.SetRunParallel(false);
    cut.SetNonDestructive(true);
    cut.SetToFillHistory(true);
    cut.Build();
    return cut.IsDone();
}

// The block-minus-cylinder operands: a block 10 x 20 x 30 centred at the origin and a cylinder
// of radius 2 along z from z = -20 to 20.
inline TopoDS_Shape bareBlock() { return BRepPrimAPI_MakeBox(gp_Pnt(-5, -10, -15), 10, 20, 30).Solid(); }
inline TopoDS_Shape bareCylinder() {
    return BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, -20), gp::DZ()), 2, 40).Solid();
}

}  // namespace edspsbench
