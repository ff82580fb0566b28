// The boss of the features demo through the geometry core: a 100 x 80 x 10 plate, a 60 x 40
// profile with a hole of radius 8 extruded 40 (vel_MakeExtrudedBody) and united with it, the
// boss's four vertical edges filleted at 5 (velFilletEdge). Interleaved with the same shapes
// through the kernel's routines alone (SWEENT, BOPBYS, BLECRB, BLEFIX), so the counter "ratio"
// is the core's cost over the kernel's. Bare Open CASCADE on the same shapes is
// BM_InterleavedExtrudeUniteFillet of edsps_bench, whose "ratio" is the kernel's over bare Open
// CASCADE; the product of the two is the core's over bare Open CASCADE.
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcSheet.h"
#include "features/gcEndSpec.h"
#include "features/gcExtrude.h"
#include "features/gcFillet.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcFaceId.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSessionInternal.h"
#include "mathgeom/mgPoint.h"
#include "zepmfcu/suContainers.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>

namespace {

// Builds the same filleted boss on a plate by two roads, the geometry core and direct kernel
// routines, and compares their times within one loop. Both start from a single profile sheet made
// before the loop, so its construction is not timed and neither road may use it up. They extrude
// it, unite it with a fresh plate, pick the boss's vertical edges with the same test and fillet
// them. A road counts as successful only if it finds four edges and gets four blend faces.
constexpr double kBossX = -15, kBossW = 60, kBossD = 40, kBossH = 40, kHoleR = 8, kFillet = 5;

// Identity is by address: two ids denote the same surface only if they refer to the same object.
// The objects are static, so their addresses stay valid for the whole run.
struct BenchSurfaceId : gcSurfaceIdRep_c {
    int isSameSurface(const gcSurfaceIdRep_c* other) const override { return other == this; }
};
BenchSurfaceId g_reps[2];
gcSurfaceId_c g_ids[2] = {gcSurfaceId_c(&g_reps[0]), gcSurfaceId_c(&g_reps[1])};

// Accepts a vertical edge longer than 1 whose x lies 30 from the boss's centre at -15 and whose y
// is 20 or -20, so x is -45 or 15. The plate's own vertical edges, at x = 50 or -50, lie 65 and 35
// from that centre and are rejected.
bool isBossCorner(const mgPoint_c& a, const mgPoint_c& b) {
    return std::fabs(a.x - b.x) < 1e-7 && std::fabs(a.y - b.y) < 1e-7 && std::fabs(a.z - b.z) > 1 &&
           std::fabs(std::fabs(a.x - kBossX) - kBossW / 2) < 1e-7 && std::fabs(std::fabs(a.y) - kBossD / 2) < 1e-7;
}

// The position is the block's centre, so a height of 10 with cz = 5 spans z from 0 to 10.
int block(double x, double y, double z, double cx, double cy, double cz) {
    double centre[3] = {cx, cy, cz}, axis[3] = {0, 0, 1};
    int body = 0, ifail = 0;
    gc_kernelCall([&] { CRBXSO(centre, axis, &x, &y, &z, &body, &ifail); });
    return body;
}

// The profile sheet: the top face of a slab with the hole cut through it, as a sheet.
gcBody_w* profileSheet() {
    gcBody_w* slab = gc_wrap<gcBody_w>(block(kBossW, kBossD, 10, kBossX, 0, 5));
    // The tool runs from z = -5 to 15 and so passes 5 beyond the slab on both sides, which avoids
    // end faces coinciding with the slab's.
    double base[3] = {kBossX, 0, -5}, axis[3] = {0, 0, 1}, r = kHoleR, h = 20;
    int tool = 0, ifail = 0, count = 0;
    gc_kernelCall([&] { CRCYSO(base, axis, &r, &h, &tool, &ifail); });
    slab->subtract(gc_wrap<gcBody_w>(tool), &count, nullptr);
    // The middle of the top lies inside the hole, so the face is looked up at (15, 0, 10) on its
    // outer border, 30 from the hole's axis. Its height of 10 is also the plate's top, where the
    // boss will stand.
    mgPoint_c onTop(kBossX + kBossW / 2, 0, 10);
    mgUnitVector_c up(0, 0, 1);
    gcFace_w* top = slab->getPlanarFace(&onTop, &up);
    gcBody_w* sheet = top != nullptr ? gcSheet_w::makeFromFaces(&top, 1, 1) : nullptr;
    // The slab goes whether or not a sheet was made; the caller sees a missing face or a failed
    // extraction as null.
    slab->destroy();
    return sheet;
}

// The geometry core's road, as the host drives it.
bool coreBoss(gcBody_w* profile) {
    gcBody_w* plate = gc_wrap<gcBody_w>(block(100, 80, 10, 0, 0, 5));
    gcEndSpec_c spec;
    gcEndSpecType_e types[2] = {gcEndBlind, gcEndBlind};
    double distances[2] = {kBossH, 0}, angles[2] = {0, 0};
    int checks[2] = {0, 0}, dirs[2] = {1, 1}, adjacent[2] = {0, 0};
    gcEntityList_c lists[2], profiles, results;
    spec.set(1, types, distances, lists, checks, dirs, angles, adjacent);
    suObArray ids;
    ids.Add(reinterpret_cast<CObject*>(&g_ids[0]));
    profiles.add(profile);
    int nesting[1] = {0}, count = 0;
    mgUnitVector_c up(0, 0, 1);
    // The order of the conditions matters: the first result is fetched and united only after the
    // extrusion has succeeded with exactly one body.
    bool done = vel_MakeExtrudedBody(plate, &profiles, &up, &spec, 0, nullptr, &results, nesting, ids, gcSolidBody)
                    .isOk() &&
                results.count() == 1 &&
                plate->unite(static_cast<gcBody_w*>(results.getAt(0)), &count, 1).isOk();
    gcEntityList_c edges, faces;
    // The edges are gathered before any fillet is made, so the walk never runs over a body that is
    // being changed. If an earlier step failed, the loop is skipped and the count test below
    // fails.
    for (gcEdge_w* e = plate->getFirstEdge(); done && e; e = e->getNextInBody()) {
        mgPoint_c a, b;
        if (e->getEndPts(&a, &b) == 2 && isBossCorner(a, b)) edges.add(e);
    }
    gcFace_w* first = nullptr;
    done = done && edges.count() == 4 &&
           velFilletEdge(&edges, kFillet, 0, 0, &first, nullptr, &faces, nullptr, nullptr, nullptr, nullptr, nullptr, 0)
               .isOk() &&
           faces.count() == 4;
    plate->destroy();
    return done;
}

// The same shapes through the kernel's routines alone.
bool kernelBoss(gcBody_w* profile) {
    // The whole sequence runs inside one kernel call, and the lambda's result is handed back
    // through it.
    return gc_kernelCall([&] {
        int plate = 0, boss = 0, ifail = 0, sheet = gc_tagOf(profile), one = 1;
        double centre[3] = {0, 0, 5}, axis[3] = {0, 0, 1}, x = 100, y = 80, z = 10;
        CRBXSO(centre, axis, &x, &y, &z, &plate, &ifail);
        // SWEENT turns the sheet it is given into the solid, so it works on a copy and the shared
        // profile survives for the next iteration.
        COPYEN(&sheet, &boss, &ifail);
        double vector[3] = {0, 0, kBossH};
        int lateral = 0, source = 0, count = 0, sweepState = 0;
        SWEENT(&boss, vector, &lateral, &source, &count, &sweepState, &ifail);
        DELIST(&lateral, &ifail);
        DELIST(&source, &ifail);
        int opts[2] = {edsps::BOOL_UNITE, edsps::BOOL_MERGE}, data[2] = {0, 0}, two = 2, results = 0, n = 0;
        // The plate is the target of the union, and its tag is used afterwards for the edges, the
        // fillets and the final deletion.
        BOPBYS(&plate, &boss, &two, opts, data, &results, &n, &ifail);
        DELIST(&results, &ifail);
        int ne = 0, listType = edsps::LIST_TYPE_TAG, edges = 0, corners = 0;
        PK_ENTITY_t* all = nullptr;
        PK_BODY_ask_edges(plate, &ne, &all);
        CRLIST(&listType, &edges, &ifail);
        for (int i = 0; i < ne; ++i) {
            int option = 1, curve = 0, type = 0, sense = 0;
            double a[3], b[3], t0, t1;
            OUGEEF(&all[i], &option, &curve, &type, a, b, &t0, &t1, &sense, &ifail);
            if (ifail == 0 && isBossCorner(mgPoint_c(a), mgPoint_c(b))) {
                // Kernel list positions start at 1, so the counter is raised before use: the four
                // edges go to positions 1 to 4, and corners ends as their number.
                int pos = ++corners;
                PTTGLI(&edges, &pos, &one, &all[i], &ifail);
            }
        }
        PK_MEMORY_free(all);
        int kind = edsps::BLEND_KIND_FILLET, nopts = 0, noOpts[1] = {0}, noData[1] = {0}, blends = 0, nblends = 0;
        double radius = kFillet;
        // BLECRB only sets the blends on the edges, with 5 passed for both radii; BLEFIX then
        // turns them into faces on the plate.
        BLECRB(&edges, &kind, &radius, &radius, &nopts, noOpts, noData, &blends, &nblends, &ifail);
        int nfaces = 0, faces = 0, lists = 0, ints = 0, fault = 0, e1 = 0, e2 = 0, fixFail = 0;
        BLEFIX(&plate, &nfaces, &faces, &lists, &ints, &fault, &e1, &e2, &fixFail);
        bool done = corners == 4 && fixFail == 0 && fault == 0 && nfaces == 4;
        int nl = 0;
        COLIST(&lists, &nl, &ifail);
        // This is a list of lists: the members are deleted first, because their tags can no longer
        // be read once the outer list is gone.
        for (int i = 1; i <= nl; ++i) {
            int member = 0;
            GTTGLI(&lists, &i, &one, &member, &ifail);
            DELIST(&member, &ifail);
        }
        for (int* l : {&edges, &blends, &faces, &lists, &ints}) DELIST(l, &ifail);
        DELENT(&plate, &ifail);
        return done;
    });
}

void BM_GcExtrudeUniteFillet(benchmark::State& state) {
    if (!gc_IsEngineStarted()) gc_StartEngine(0, 0, 0);
    gcBody_w* profile = profileSheet();
    if (profile == nullptr) {
        state.SkipWithError("no profile");
        return;
    }
    using Clock = std::chrono::steady_clock;
    double coreUs = 0, kernelUs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        bool a = coreBoss(profile);
        auto t1 = Clock::now();
        bool b = kernelBoss(profile);
        auto t2 = Clock::now();
        // The failing road is named, the core's first if both fail. Leaving by break rather than
        // return lets the profile still be destroyed below.
        if (!a || !b) {
            state.SkipWithError(!a ? "core road failed" : "kernel road failed");
            break;
        }
        coreUs += std::chrono::duration<double, std::micro>(t1 - t0).count();
        kernelUs += std::chrono::duration<double, std::micro>(t2 - t1).count();
    }
    const double n = double(state.iterations());
    state.counters["core_us"] = n > 0 ? coreUs / n : 0;
    state.counters["kernel_us"] = n > 0 ? kernelUs / n : 0;
    state.counters["ratio"] = kernelUs > 0 ? coreUs / kernelUs : 0;
    profile->destroy();
}

} // namespace

BENCHMARK(BM_GcExtrudeUniteFillet)->Unit(benchmark::kMillisecond)->MinTime(4.0);
