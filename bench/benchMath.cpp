// Math library: point mapping through mgXform_c against the same mapping written inline,
// and arc tessellation into both of its outputs.
#include "mathgeom/mgMatrix.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/mgTessArc.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/mgXformBuild.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

const int kPointCount = 4096;

std::vector<mgPoint_c> samplePoints() {
    std::vector<mgPoint_c> pts;
    pts.reserve(kPointCount);
    for (int i = 0; i < kPointCount; ++i)
        pts.emplace_back(std::sin(i * 0.37) * 50.0, std::cos(i * 0.11) * 20.0, i * 0.01 - 10.0);
    return pts;
}

// A rotation with scale and translation, as the host's views and placements use.
mgXform_c sampleXform() {
    return mg_RestoreXform(mg_RotationMatrix(0.7, mgVector_c(1.0, 2.0, 3.0)), mgVector_c(5.0, -4.0, 3.0), 2.5);
}

// The same mapping as plain arithmetic: p' = s (p M) + t, with M row by row.
struct InlineXform {
    double m[3][3];
    double t[3];
    double s;

    explicit InlineXform(const mgXform_c& x) : s(x.scaling()) {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) m[i][j] = x.affine().element(i, j);
        t[0] = x.translation().x();
        t[1] = x.translation().y();
        t[2] = x.translation().z();
    }
    mgPoint_c map(const mgPoint_c& p) const {
        return mgPoint_c(s * (p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0]) + t[0],
                         s * (p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1]) + t[1],
                         s * (p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2]) + t[2]);
    }
};

void BM_MapPoints_mgXform(benchmark::State& state) {
    const std::vector<mgPoint_c> pts = samplePoints();
    const mgXform_c xf = sampleXform();
    for (auto _ : state) {
        double sum = 0.0;
        for (const mgPoint_c& p : pts) {
            mgPoint_c q = p * xf;
            sum += q.x + q.y + q.z;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPointCount);
}
BENCHMARK(BM_MapPoints_mgXform);

void BM_MapPoints_inline(benchmark::State& state) {
    const std::vector<mgPoint_c> pts = samplePoints();
    const mgXform_c xf = sampleXform();
    const InlineXform plain(xf);
    // Both sides must compute the same mapping for the ratio to mean anything.
    for (const mgPoint_c& p : pts) {
        if (!(plain.map(p) == p * xf)) {
            state.SkipWithError("inline mapping differs from mgXform_c");
            return;
        }
    }
    for (auto _ : state) {
        double sum = 0.0;
        for (const mgPoint_c& p : pts) {
            mgPoint_c q = plain.map(p);
            sum += q.x + q.y + q.z;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPointCount);
}
BENCHMARK(BM_MapPoints_inline);

arcEdgeData circleRecord(double radius) {
    arcEdgeData a{};
    a.axis[2] = 1.0;
    a.radius = radius;
    return a;
}

// Full circle of radius 10 at tolerance range(0) / 1000: 0.01 gives 140 segments.
void BM_TessArc_newArray(benchmark::State& state) {
    const arcEdgeData arc = circleRecord(10.0);
    const mgPoint_c s(10.0, 0.0, 0.0);
    const double tol = state.range(0) / 1000.0;
    int count = 0;
    for (auto _ : state) {
        mgPoint_c* pts = nullptr;
        mg_TessArc(&arc, &s, &s, tol, &pts, count, nullptr);
        benchmark::DoNotOptimize(pts);
        delete[] pts;
    }
    state.counters["segments"] = count;
    state.SetItemsProcessed(state.iterations() * (count + 1));
}
BENCHMARK(BM_TessArc_newArray)->Arg(10)->Arg(1);

void BM_TessArc_dynamicArray(benchmark::State& state) {
    const arcEdgeData arc = circleRecord(10.0);
    const mgPoint_c s(10.0, 0.0, 0.0);
    const double tol = state.range(0) / 1000.0;
    int count = 0;
    for (auto _ : state) {
        suDynamicArray<mgPoint_c> pts;
        mg_TessArc(&arc, &s, &s, tol, nullptr, count, &pts);
        benchmark::DoNotOptimize(pts.getHandle());
    }
    state.counters["segments"] = count;
    state.SetItemsProcessed(state.iterations() * (count + 1));
}
BENCHMARK(BM_TessArc_dynamicArray)->Arg(10)->Arg(1);

// The same points (same segment count, one rotation per point) into a std::vector.
void BM_TessArc_inlineLoop(benchmark::State& state) {
    const arcEdgeData arc = circleRecord(10.0);
    const mgPoint_c s(10.0, 0.0, 0.0);
    int n = 0;
    mgPoint_c* ref = nullptr;
    mg_TessArc(&arc, &s, &s, state.range(0) / 1000.0, &ref, n, nullptr);
    delete[] ref;
    const double dTheta = 6.2831853071796 / n;
    for (auto _ : state) {
        std::vector<mgPoint_c> pts;
        pts.reserve(n + 1);
        pts.push_back(s);
        const double cd = std::cos(dTheta), sd = std::sin(dTheta);
        double c = 1.0, sn = 0.0;
        for (int i = 1; i < n; ++i) {
            const double nc = c * cd - sn * sd;
            sn = sn * cd + c * sd;
            c = nc;
            pts.emplace_back(10.0 * c, 10.0 * sn, 0.0);
        }
        pts.push_back(s);
        benchmark::DoNotOptimize(pts.data());
    }
    state.counters["segments"] = n;
    state.SetItemsProcessed(state.iterations() * (n + 1));
}
BENCHMARK(BM_TessArc_inlineLoop)->Arg(10)->Arg(1);

} // namespace
