// gcBody_w::subtract of a cylinder through a block: the wrapper's whole road (subtract ids,
// the kernel's body boolean, commit and re-tagging, the subtract check). Its bare Open CASCADE
// counterpart on the same shapes is BM_BareOcctSubtractCylinder of edsps_bench; the ratio of
// the two times is the wrapper's cost.
#include "brep/gcBody.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSessionInternal.h"
#include "edsps/ki.h"
#include <benchmark/benchmark.h>

namespace {

// Block 10 x 20 x 30 centred at the origin; cylinder of radius 2 along z from z = -20 to 20.
const double kCentre[3] = {0, 0, 0}, kAxis[3] = {0, 0, 1}, kBase[3] = {0, 0, -20};
const double kX = 10, kY = 20, kZ = 30, kRadius = 2, kHeight = 40;

void BM_GcBodySubtractCylinder(benchmark::State& state) {
    if (!gc_IsEngineStarted()) gc_StartEngine(0, 0, 0);
    for (auto _ : state) {
        int block = 0, cylinder = 0, ifail = 0;
        gc_kernelCall([&] { CRBXSO(kCentre, kAxis, &kX, &kY, &kZ, &block, &ifail); });
        gc_kernelCall([&] { CRCYSO(kBase, kAxis, &kRadius, &kHeight, &cylinder, &ifail); });
        gcBody_w* target = gc_wrap<gcBody_w>(block);
        int count = 0;
        utStatus_c status = target->subtract(gc_wrap<gcBody_w>(cylinder), &count, nullptr);
        if (!status.isOk() || count != 1) state.SkipWithError("subtract failed");
        target->destroy();
    }
}

// The same cut through the kernel routine alone, to tell the wrapper's share from the kernel
// stand-in's.
void BM_KernelSubtractCylinder(benchmark::State& state) {
    if (!gc_IsEngineStarted()) gc_StartEngine(0, 0, 0);
    for (auto _ : state) {
        int block = 0, cylinder = 0, ifail = 0;
        gc_kernelCall([&] { CRBXSO(kCentre, kAxis, &kX, &kY, &kZ, &block, &ifail); });
        gc_kernelCall([&] { CRCYSO(kBase, kAxis, &kRadius, &kHeight, &cylinder, &ifail); });
        int opts[1] = {15902}, data[1] = {0}, one = 1, results = 0, n = 0;
        gc_kernelCall([&] { BOPBYS(&block, &cylinder, &one, opts, data, &results, &n, &ifail); });
        if (ifail != 0 || n != 1) state.SkipWithError("BOPBYS failed");
        gc_kernelCall([&] { DELENT(&results, &ifail); });
        gc_kernelCall([&] { DELENT(&block, &ifail); });
    }
}

} // namespace

BENCHMARK(BM_KernelSubtractCylinder)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_GcBodySubtractCylinder)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
