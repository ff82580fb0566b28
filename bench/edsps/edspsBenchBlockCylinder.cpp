// The bare Open CASCADE half of zep_bench's BM_GcBodySubtractCylinder: the same block and
// cylinder made and cut with the settings the stand-in uses, so the two times give the cost of
// the wrapper and the kernel interface together.
#include "benchSupport.h"

#include <BRepAlgoAPI_Cut.hxx>

#include <benchmark/benchmark.h>

namespace {

void BM_BareOcctSubtractCylinder(benchmark::State& state) {
    for (auto _ : state) {
        TopoDS_Shape block = edspsbench::bareBlock();
        TopoDS_Shape cylinder = edspsbench::bareCylinder();
        BRepAlgoAPI_Cut cut;
        if (!edspsbench::buildStandInCut(cut, block, cylinder)) state.SkipWithError("cut failed");
        benchmark::DoNotOptimize(cut.Shape());
    }
}

}  // namespace

BENCHMARK(BM_BareOcctSubtractCylinder)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
