// gc_GenericSweep of a planar 20-gon profile: the profile sheet copy, the order map of the
// lateral faces, the kernel sweep with its commit and re-tagging, the identities passed to the
// lateral faces and the caps found. Its bare Open CASCADE counterpart on the same polygon is
// BM_BareOcctPrism20 of edsps_bench (a face copy and BRepPrimAPI_MakePrism); the ratio of the
// two times is the wrapper's cost.
#include "brep/gcBody.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSessionInternal.h"
#include "mathgeom/mgPoint.h"
#include "modelling/gcSweep.h"
#include "edsps/ki.h"
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

constexpr int kSides = 20;
constexpr double kRadius = 10.0, kHeight = 15.0;

// The regular 20-gon of radius 10 in z = 0, scribed edge by edge onto a minimum body.
int polygonProfile() {
    double origin[3] = {kRadius, 0, 0};
    int body = 0, ifail = 0;
    gc_kernelCall([&] { CRMINO(origin, &body, &ifail); });
    for (int i = 0; i < kSides; ++i) {
        double a0 = 2.0 * M_PI * i / kSides, a1 = 2.0 * M_PI * (i + 1) / kSides;
        double p0[3] = {kRadius * std::cos(a0), kRadius * std::sin(a0), 0};
        double p1[3] = {kRadius * std::cos(a1), kRadius * std::sin(a1), 0};
        if (i == kSides - 1) p1[0] = kRadius, p1[1] = 0;
        double d[3] = {p1[0] - p0[0], p1[1] - p0[1], 0};
        int line = 0, edges = 0, faces = 0;
        gc_kernelCall([&] { CRLICU(p0, d, &line, &ifail); });
        gc_kernelCall([&] { SCRIBE(&body, &line, p0, p1, &edges, &faces, &ifail); });
        gc_kernelCall([&] { DELENT(&line, &ifail); });
        if (edges) gc_kernelCall([&] { DELIST(&edges, &ifail); });
        if (faces) gc_kernelCall([&] { DELIST(&faces, &ifail); });
    }
    return body;
}

void BM_GcGenericSweep20(benchmark::State& state) {
    if (!gc_IsEngineStarted()) gc_StartEngine(0, 0, 0);
    gcBody_w* profile = gc_wrap<gcBody_w>(polygonProfile());
    if (!profile->isSheet()) state.SkipWithError("no profile sheet");
    mgVector_c v(0, 0, kHeight);
    for (auto _ : state) {
        gcEntityList_c lateral, ends;
        gcBody_w* swept = gc_GenericSweep(profile, &v, &lateral, &ends, nullptr);
        if (swept == nullptr || lateral.count() != kSides) state.SkipWithError("sweep failed");
        swept->destroy();
    }
    profile->destroy();
}

} // namespace

BENCHMARK(BM_GcGenericSweep20)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
