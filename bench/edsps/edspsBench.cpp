// The kernel stand-in's pairs against the bare Open CASCADE calls (edsps_bench). Here: a
// subtract of two overlapping blocks through the routine interface (tagging, commit,
// re-tagging) and the same boolean done directly on the same shapes.
#include "benchSupport.h"
#include "edsps/frustrum.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <gp_Ax2.hxx>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

const double kTargetCentre[3] = {0, 0, 0}, kToolCentre[3] = {0.5, 0.5, 0.5}, kAxis[3] = {0, 0, 1};
const double kTargetSize = 2.0, kToolSize = 1.5;

bool routineSubtract() {
    int target = 0, tool = 0, ifail = 0;
    CRBXSO(kTargetCentre, kAxis, &kTargetSize, &kTargetSize, &kTargetSize, &target, &ifail);
    CRBXSO(kToolCentre, kAxis, &kToolSize, &kToolSize, &kToolSize, &tool, &ifail);
    int opts[1] = {edsps::BOOL_SUBTRACT}, data[1] = {0}, one = 1, results = 0, n = 0;
    BOPBYS(&target, &tool, &one, opts, data, &results, &n, &ifail);
    bool done = ifail == 0;
    DELENT(&results, &ifail);
    DELENT(&target, &ifail);
    return done;
}

TopoDS_Shape centredBox(const double* c, double s) {
    return BRepPrimAPI_MakeBox(gp_Ax2(gp_Pnt(c[0] - s / 2, c[1] - s / 2, c[2] - s / 2), gp::DZ(), gp::DX()), s, s, s)
        .Solid();
}

bool bareSubtract() {
    TopoDS_Shape target = centredBox(kTargetCentre, kTargetSize);
    TopoDS_Shape tool = centredBox(kToolCentre, kToolSize);
    BRepAlgoAPI_Cut cut;
    const bool done = edspsbench::buildStandInCut(cut, target, tool);
    benchmark::DoNotOptimize(cut.Shape());
    return done;
}

void BM_PairBlockSubtract(benchmark::State& state) {
    edspsbench::ensureSession();
    zepbench::interleave(state, routineSubtract, bareSubtract);
}

}  // namespace

BENCHMARK(BM_PairBlockSubtract)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK_MAIN();
