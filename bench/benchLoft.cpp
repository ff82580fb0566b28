// The square-to-circle loft of the demo (40 x 40 square, circle r 15 at 30, circle r 10 at 60)
// through gc_makeBlendBody, and where its time goes: the same sections taken stage by stage in
// the same iteration (orientation, edge lists and equalisation; one side sheet per edge
// position; knitting the sheets; capping). The counters are microseconds per iteration; the
// stages' sum against the whole shows what the driver adds. There is no bare Open CASCADE pair:
// a single skinning call does other work than the equalise-loft-sew road.
// The path sweep of the demo (a circle of radius 3 along a line up 10, a quarter turn of radius
// 10 and a cubic) through gc_makePathSweep, with the paths of its first one and first two
// segments swept in the same iteration: the differences are the time each further segment
// adds (the arc an analytic revolve, the spline a loft of placed profile copies).
#include "tests/support/pathFixtures.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcSheet.h"
#include "brep/gcWire.h"
#include "geometry/gcBcurve.h"
#include "geometry/gcWireBody.h"
#include "edsps/tokens.h"
#include "kernel/gcSessionInternal.h"
#include "mathgeom/mgPoint.h"
#include "modelling/gcLoftDriver.h"
#include "modelling/gcLoftKnit.h"
#include "modelling/gcLoftSurfaces.h"
#include "modelling/gcPathSweep.h"
#include "modelling/gcSectionCounts.h"
#include "modelling/gcSectionOrder.h"
#include "modelling/gcSectionVertices.h"
#include "zepmfcu/suContainers.h"
#include "zepmfcu/utStatus.h"
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kSections = 3;

void ensureEngine() {
    if (!gc_IsEngineStarted()) gc_StartEngine(0, 0, 0);
}

struct Sections {
    Sections() {
        const double h = std::sqrt(0.5);
        bodies = {gcSheet_w::makeRectangle(40, 40, mgPoint_c(0, 0, 0), mgUnitVector_c(0, 0, 1),
                                           mgUnitVector_c(1, 0, 0)),
                  gcSheet_w::makeCircle(15, mgPoint_c(0, 0, 30), mgUnitVector_c(0, 0, 1)),
                  gcSheet_w::makeCircle(10, mgPoint_c(0, 0, 60), mgUnitVector_c(0, 0, 1))};
        points = {mgPoint_c(20, 20, 0), mgPoint_c(15 * h, 15 * h, 30), mgPoint_c(10 * h, 10 * h, 60)};
    }
    ~Sections() {
        for (gcBody_w* b : bodies)
            if (b != nullptr) b->destroy();
    }
    std::vector<gcBody_w*> bodies;
    std::vector<mgPoint_c> points;
};

double since(Clock::time_point t0) { return std::chrono::duration<double, std::micro>(Clock::now() - t0).count(); }

// The stages on fresh sections; false when one of them fails.
bool stages(double* us) {
    Sections s;
    int counts[kSections] = {0, 0, 0};
    gcEdge_w** edges[kSections] = {nullptr, nullptr, nullptr};
    int* senses[kSections] = {nullptr, nullptr, nullptr};
    auto t = Clock::now();
    utStatus_c status = gcWire_w::orientSections(kSections, s.bodies.data(), s.points.data(), 1);
    gc_getSectionEdgeLists(&status, kSections, s.bodies.data(), s.points.data(), nullptr, counts, edges, senses);
    int m = 0;
    gc_getSectionEdgeCountSummary(kSections, counts, edges, &m, nullptr, nullptr);
    gc_padSectionEdgeLists(kSections, m, counts, edges, senses);
    bool ok = status.isOk() && gc_equaliseSectionEdgeCounts(kSections, counts, s.points.data(), edges, senses);
    us[0] += since(t);

    std::vector<gcBody_w*> sheets;
    t = Clock::now();
    for (int i = 0; ok && i < m; ++i) {
        gcEdge_w* column[kSections];
        int columnSenses[kSections];
        for (int k = 0; k < kSections; ++k) {
            column[k] = edges[k][i];
            columnSenses[k] = senses[k][i];
        }
        gcBody_w* sheet = gc_makeLoftSheetThroughEdges(kSections, column, columnSenses, nullptr, nullptr,
                                                       s.points.data(), 1, 0, 0, 0, 0, nullptr, nullptr, nullptr);
        ok = sheet != nullptr;
        if (ok) sheets.push_back(sheet);
    }
    us[1] += since(t);

    gcBody_w* tube = nullptr;
    t = Clock::now();
    if (ok) tube = gc_knitSheets(edsps::KNIT_SHEET_OPTION, int(sheets.size()), sheets.data(), nullptr, nullptr,
                                 nullptr, nullptr);
    us[2] += since(t);
    ok = ok && tube != nullptr;

    gcBody_w* solid = nullptr;
    t = Clock::now();
    int capping = 0;
    if (ok) solid = gc_capBlendBody(s.bodies[0], s.bodies[kSections - 1], tube, &capping, nullptr, nullptr);
    us[3] += since(t);
    ok = ok && solid != nullptr;
    if (solid != nullptr) solid->destroy();
    if (!ok) {
        // What a failed knit leaves is the first sheet; the others died into it or are listed.
        for (gcBody_w* b : sheets)
            if (b->isValid()) b->destroy();
    }
    for (int k = 0; k < kSections; ++k) {
        delete[] edges[k];
        delete[] senses[k];
    }
    return ok;
}

bool wholeLoft(double* us) {
    Sections s;
    gcSheetEndCappingType capping = gcCapsKnitted;
    suObList startFaces, endFaces;
    utStatus_c status;
    auto t = Clock::now();
    gcBody_w* body = gc_makeBlendBody(kSections, s.bodies.data(), 0, nullptr, s.points.data(), nullptr, 0, 0, 0,
                                      gcSolidBody, capping, 1.0, nullptr, startFaces, endFaces, 0, nullptr, &status,
                                      nullptr);
    *us += since(t);
    if (body == nullptr) return false;
    body->destroy();
    return true;
}

void BM_LoftSquareToCircles(benchmark::State& state) {
    ensureEngine();
    double whole = 0.0, parts[4] = {0.0, 0.0, 0.0, 0.0};
    for (auto _ : state) {
        if (!wholeLoft(&whole)) {
            state.SkipWithError("the loft failed");
            break;
        }
        if (!stages(parts)) {
            state.SkipWithError("a stage failed");
            break;
        }
    }
    const double n = state.iterations() > 0 ? double(state.iterations()) : 1.0;
    state.counters["loft_us"] = whole / n;
    state.counters["prepare_us"] = parts[0] / n;
    state.counters["sheets_us"] = parts[1] / n;
    state.counters["knit_us"] = parts[2] / n;
    state.counters["cap_us"] = parts[3] / n;
}

bool sweepAlong(gcBody_w* profile, gcBody_w* path, double* us) {
    suObList guides1, guides2;
    auto t = Clock::now();
    gcBody_w* solid = gc_makePathSweep(profile, path, 1.0, 0, 0, mgPoint_c(0, 0, 0), nullptr, nullptr, nullptr,
                                       nullptr, guides1, guides2, nullptr, nullptr, nullptr);
    *us += since(t);
    if (solid == nullptr) return false;
    solid->destroy();
    return true;
}

void BM_PathSweepThreeSegments(benchmark::State& state) {
    ensureEngine();
    gcBody_w* profile = gcSheet_w::makeCircle(3, mgPoint_c(0, 0, 0), mgUnitVector_c(0, 0, 1));
    using zep::fixtures::lineArcCubicPath;
    gcBody_w* paths[3] = {lineArcCubicPath(1), lineArcCubicPath(2), lineArcCubicPath(3)};
    double us[3] = {0.0, 0.0, 0.0};
    for (auto _ : state) {
        bool ok = true;
        for (int k = 2; ok && k >= 0; --k) ok = sweepAlong(profile, paths[k], &us[k]);
        if (!ok) {
            state.SkipWithError("a path sweep failed");
            break;
        }
    }
    const double n = state.iterations() > 0 ? double(state.iterations()) : 1.0;
    state.counters["sweep_us"] = us[2] / n;
    state.counters["line_us"] = us[0] / n;
    state.counters["arc_us"] = (us[1] - us[0]) / n;
    state.counters["spline_us"] = (us[2] - us[1]) / n;
    for (gcBody_w* p : paths) p->destroy();
    profile->destroy();
}

}  // namespace

BENCHMARK(BM_PathSweepThreeSegments)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoftSquareToCircles)->Unit(benchmark::kMillisecond)->MinTime(2.0);
