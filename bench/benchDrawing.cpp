// Hidden lines and tessellation of a plate with 50 holes through the drawing entries
// (bucket, callbacks, facet sets). The bare Open CASCADE halves on the same shape are in
// edsps_bench (HLRBRep_Algo and BRepMesh_IncrementalMesh); the ratio of the times is the
// system's cost.
#include "brep/gcBody.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSessionInternal.h"
#include "mathgeom/mgXformBuild.h"
#include "edsps/ki.h"
#include "zepmfcu/gcBucket.h"
#include <benchmark/benchmark.h>

namespace {

// A plate 200 x 100 x 5 centred at the origin with a 10 x 5 grid of holes of radius 3.
int makePlate() {
    double centre[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, x = 200, y = 100, z = 5;
    int plate = 0, ifail = 0;
    gc_kernelCall([&] { CRBXSO(centre, axis, &x, &y, &z, &plate, &ifail); });
    for (int i = 0; i < 10 && ifail == 0; ++i)
        for (int j = 0; j < 5 && ifail == 0; ++j) {
            double base[3] = {-90.0 + 20.0 * i, -40.0 + 20.0 * j, -10.0}, r = 3.0, h = 20.0;
            int tool = 0;
            gc_kernelCall([&] { CRCYSO(base, axis, &r, &h, &tool, &ifail); });
            int opts[1] = {15902}, data[1] = {0}, one = 1, results = 0, n = 0;
            gc_kernelCall([&] { BOPBYS(&plate, &tool, &one, opts, data, &results, &n, &ifail); });
            int ignored = 0;
            if (results) gc_kernelCall([&] { DELIST(&results, &ignored); });
        }
    return ifail == 0 ? plate : 0;
}

gcBody_w* plate() {
    if (!gc_IsEngineStarted()) gc_StartEngine(0, 0, 0);
    static int tag = makePlate();
    return gc_wrap<gcBody_w>(tag);
}

void BM_GcBodyHiddenLinesPlate50Holes(benchmark::State& state) {
    gcBody_w* body = plate();
    if (!body) return state.SkipWithError("no plate");
    mgXform_c view = mg_PointVectorXform(mgPoint_c(), mgPoint_c(), mg_Normalise(mgVector_c(1, -1, 1)),
                                         mgUnitVector_c(0, 0, 1), 0);
    for (auto _ : state) {
        gcBucket_c bucket;
        body->generateHiddenLines(&bucket, &view, nullptr, nullptr, nullptr);
        if (bucket.calls().empty()) state.SkipWithError("no lines");
        benchmark::DoNotOptimize(bucket.calls().size());
    }
}

void BM_GcBodyTessellatePlate50Holes(benchmark::State& state) {
    gcBody_w* body = plate();
    if (!body) return state.SkipWithError("no plate");
    for (auto _ : state) {
        if (!body->tessellate(22, nullptr, nullptr, 0.0, 0, 0)) state.SkipWithError("tessellation failed");
        body->deleteTessellation();
    }
}

} // namespace

BENCHMARK(BM_GcBodyHiddenLinesPlate50Holes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GcBodyTessellatePlate50Holes)->Unit(benchmark::kMillisecond);
