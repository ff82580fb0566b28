// Math library, interleaved pairs: point mapping through mgXform_c against the same mapping
// written inline, and arc tessellation into both of its outputs against an inline loop.
#include "bench/benchPair.h"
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

double sumOfMapped(const std::vector<mgPoint_c>& pts, const mgXform_c& xf) {
    double sum = 0.0;
    for (const mgPoint_c& p : pts) {
        mgPoint_c q = p * xf;
        sum += q.x + q.y + q.z;
    }
    return sum;
}

double sumOfMapped(const std::vector<mgPoint_c>& pts, const InlineXform& plain) {
    double sum = 0.0;
    for (const mgPoint_c& p : pts) {
        mgPoint_c q = plain.map(p);
        sum += q.x + q.y + q.z;
    }
    return sum;
}

void BM_PairMapPoints(benchmark::State& state) {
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
    zepbench::interleave(
        state,
        [&] {
            benchmark::DoNotOptimize(sumOfMapped(pts, xf));
            return true;
        },
        [&] {
            benchmark::DoNotOptimize(sumOfMapped(pts, plain));
            return true;
        });
    state.SetItemsProcessed(state.iterations() * kPointCount);
}
BENCHMARK(BM_PairMapPoints)->MinTime(1.0);

arcEdgeData circleRecord(double radius) {
    arcEdgeData a{};
    a.axis[2] = 1.0;
    a.radius = radius;
    return a;
}

// Full circle of radius 10 at tolerance range(0) / 1000: 0.01 gives 140 segments.
void tessArcNewArray(const arcEdgeData& arc, const mgPoint_c& s, double tol, int& count) {
    mgPoint_c* pts = nullptr;
    mg_TessArc(&arc, &s, &s, tol, &pts, count, nullptr);
    benchmark::DoNotOptimize(pts);
    delete[] pts;
}

void tessArcDynamicArray(const arcEdgeData& arc, const mgPoint_c& s, double tol, int& count) {
    suDynamicArray<mgPoint_c> pts;
    mg_TessArc(&arc, &s, &s, tol, nullptr, count, &pts);
    benchmark::DoNotOptimize(pts.getHandle());
}

// The same points (same segment count, one rotation per point) into a std::vector.
void tessArcInline(const mgPoint_c& s, int n) {
    const double dTheta = 6.2831853071796 / n;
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

// mg_TessArc into a new array (range(1) 0) or a dynamic array (1) against the inline loop.
void BM_PairTessArc(benchmark::State& state) {
    const arcEdgeData arc = circleRecord(10.0);
    const mgPoint_c s(10.0, 0.0, 0.0);
    const double tol = state.range(0) / 1000.0;
    const bool dynamic = state.range(1) != 0;
    int n = 0;
    tessArcNewArray(arc, s, tol, n);
    if (n <= 0) return state.SkipWithError("no segments");
    int count = 0;
    zepbench::interleave(
        state,
        [&] {
            if (dynamic) tessArcDynamicArray(arc, s, tol, count);
            else tessArcNewArray(arc, s, tol, count);
            return count == n;
        },
        [&] {
            tessArcInline(s, n);
            return true;
        });
    state.counters["segments"] = n;
}
BENCHMARK(BM_PairTessArc)->Args({10, 0})->Args({1, 0})->Args({10, 1})->Args({1, 1})->MinTime(1.0);

} // namespace
