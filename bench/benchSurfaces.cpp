// B-surfaces through the wrappers against bare Open CASCADE on the same data, interleaved in one
// loop (zepbench::interleave): evaluation with first derivatives at 1000 parameter pairs,
// gcSurface_w::evaluate (point and the derivatives up to first order in u and v, the mixed one
// included, as the wrapper hands them out) against Geom_BSplineSurface::D1.
#include "bench/benchPair.h"
#include "geometry/gcBsurface.h"
#include "kernel/gcSessionInternal.h"
#include "mathgeom/mgPoint.h"

#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Vec.hxx>
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// Clamped uniform knots of a direction: the flat vector and Open CASCADE's knots and multiplicities.
struct Knots {
    std::vector<double> flat;
    TColStd_Array1OfReal values;
    TColStd_Array1OfInteger mults;
    Knots(int count, int order) : values(1, count - order + 2), mults(1, count - order + 2) {
        const int spans = count - order + 1;
        for (int i = 0; i < order; ++i) flat.push_back(0.0);
        for (int i = 1; i < spans; ++i) flat.push_back(double(i) / spans);
        for (int i = 0; i < order; ++i) flat.push_back(1.0);
        for (int i = 0; i <= spans; ++i) {
            values.SetValue(i + 1, double(i) / spans);
            mults.SetValue(i + 1, i == 0 || i == spans ? order : 1);
        }
    }
};

void BM_PairBsurfaceEval1000(benchmark::State& state) {
    if (!gc_IsEngineStarted()) gc_StartEngine(0, 0, 0);
    // A bicubic net of 10 x 8 control points on a wavy sheet, u fastest.
    const int nu = 10, nv = 8, order = 4;
    std::vector<double> net;
    TColgp_Array2OfPnt poles(1, nu, 1, nv);
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) {
            const gp_Pnt p(i, j, std::sin(i * 0.6) * std::cos(j * 0.5));
            net.insert(net.end(), {p.X(), p.Y(), p.Z()});
            poles.SetValue(i + 1, j + 1, p);
        }
    Knots ku(nu, order), kv(nv, order);
    gcBsurface_w* surface =
        gcBsurface_w::make(3, order, order, nu, nv, net.data(), ku.flat.data(), kv.flat.data(), 0, 0);
    Handle(Geom_BSplineSurface) bare =
        new Geom_BSplineSurface(poles, ku.values, kv.values, ku.mults, kv.mults, order - 1, order - 1);
    if (surface == nullptr) {
        state.SkipWithError("no surface");
        return;
    }
    // 40 x 25 parameter pairs over the whole surface.
    std::vector<std::pair<double, double>> uv;
    for (int i = 0; i < 40; ++i)
        for (int j = 0; j < 25; ++j) uv.emplace_back(i / 39.0, j / 24.0);
    double sink = 0.0;
    zepbench::interleave(
        state,
        [&] {
            mgPoint_c p;
            double d[9];
            for (const auto& [u, v] : uv)
                if (!surface->evaluate(u, v, 1, 1, 0, &p, d, nullptr)) return false;
            sink += p.x + d[0] + d[3];
            return true;
        },
        [&] {
            gp_Pnt p;
            gp_Vec du, dv;
            for (const auto& [u, v] : uv) bare->D1(u, v, p, du, dv);
            sink += p.X() + du.X() + dv.X();
            return true;
        });
    benchmark::DoNotOptimize(sink);
    surface->destroy();
}

}  // namespace

BENCHMARK(BM_PairBsurfaceEval1000)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
