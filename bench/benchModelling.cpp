// Modelling jobs through the geometry core, as a host drives them, against the bare Open
// CASCADE calls that make the same shapes (bench/edsps/bareJobs.h), interleaved:
//  - box fillet and cut: velFilletEdge of all 12 edges of a block, then gcBody_w::subtract of a
//    cylinder;
//  - the boss of the features demo: vel_MakeExtrudedBody of the profile sheet, gcBody_w::unite
//    with merge and velFilletEdge of the boss's four corners;
//  - n holes cut one at a time by gcBody_w::subtract (n = 10, 50, 200);
//  - gc_GenericSweep of the 20-gon profile.
#include "bench/benchPair.h"
#include "bench/edsps/bareJobs.h"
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
#include "modelling/gcSweep.h"
#include "zepmfcu/suContainers.h"
#include "edsps/ki.h"
#include <benchmark/benchmark.h>

namespace {

using namespace benchjobs;

// Starts the engine only when it isn't running yet, so each benchmark can call this first and none
// depends on another having run before it.
void ensureEngine() {
    if (!gc_IsEngineStarted()) gc_StartEngine(0, 0, 0);
}

// The point is the middle of the block in all three directions: thickness 10 with cz = 5 spans z =
// 0 to 10. The sizes arrive by value because the kernel routine takes their addresses. The caller
// owns the body.
gcBody_w* block(double x, double y, double z, double cx, double cy, double cz) {
    double centre[3] = {cx, cy, cz}, axis[3] = {0, 0, 1};
    int body = 0, ifail = 0;
    gc_kernelCall([&] { CRBXSO(centre, axis, &x, &y, &z, &body, &ifail); });
    return gc_wrap<gcBody_w>(body);
}

// Here z is the lower end, not the middle as in block(): z = -10 with height 20 reaches z = 10.
// Callers choose both to overshoot the plate, so that no end face of the tool coincides with a
// face of the target.
gcBody_w* cylinder(double x, double y, double z, double radius, double height) {
    double base[3] = {x, y, z}, axis[3] = {0, 0, 1};
    int body = 0, ifail = 0;
    gc_kernelCall([&] { CRCYSO(base, axis, &radius, &height, &body, &ifail); });
    return gc_wrap<gcBody_w>(body);
}

// expectedFaces is a lower bound, not an exact count, so further faces, such as those at corners,
// do not fail the job.
bool fillet(gcEntityList_c* edges, double radius, int expectedFaces) {
    gcEntityList_c faces;
    gcFace_w* first = nullptr;
    return velFilletEdge(edges, radius, 0, 0, &first, nullptr, &faces, nullptr, nullptr, nullptr, nullptr, nullptr, 0)
               .isOk() &&
           faces.count() >= expectedFaces;
}

// ---- Box fillet and cut ----------------------------------------------------------------------

bool coreBoxFilletCut() {
    gcBody_w* body = block(kBlockX, kBlockY, kBlockZ, 0, 0, 0);
    gcEntityList_c edges;
    // All edges are collected before the fillet starts, because it replaces the very edges this
    // walk steps along.
    for (gcEdge_w* e = body->getFirstEdge(); e; e = e->getNextInBody()) edges.add(e);
    int count = 0;
    // The order of the conditions matters: the cylinder is made only after the fillet has
    // succeeded, and count is read only after subtract has. As count starts at 0, a call that
    // leaves it alone fails the job.
    const bool done = edges.count() == 12 && fillet(&edges, kBlockFillet, 12) &&
                      body->subtract(cylinder(0, 0, kCylinderBaseZ, kCylinderRadius, kCylinderHeight), &count,
                                     nullptr)
                          .isOk() &&
                      count == 1;
    body->destroy();
    return done;
}

void BM_PairBoxFilletCut(benchmark::State& state) {
    ensureEngine();
    zepbench::interleave(state, coreBoxFilletCut, bareBoxFilletCut);
}

// ---- Extrude, unite and fillet -----------------------------------------------------------------

struct BenchSurfaceId : gcSurfaceIdRep_c {
    // Identity is by address: two separate objects never count as the same surface, whatever they
    // hold.
    int isSameSurface(const gcSurfaceIdRep_c* other) const override { return other == this; }
};
BenchSurfaceId g_rep;
// Objects at namespace scope in one file are constructed in order of declaration, so g_rep must
// stay above this line.
gcSurfaceId_c g_id(&g_rep);

// The profile sheet: the top face of a slab with the hole cut through it, as a sheet.
gcBody_w* profileSheet() {
    // With its centre at z = 5 the slab's top lies at z = 10, level with the top of the plate in
    // coreBoss, so the boss grows straight from it.
    gcBody_w* slab = block(kBossW, kBossD, 10, kBossX, 0, 5);
    int count = 0;
    slab->subtract(cylinder(kBossX, 0, -5, kBossHoleR, 20), &count, nullptr);
    // The point is x = -15 + 30 = 15, the middle of one side of the top face. The centre of the
    // face would not do, since the hole of radius 8 has removed it.
    mgPoint_c onTop(kBossX + kBossW / 2, 0, 10);
    mgUnitVector_c up(0, 0, 1);
    gcFace_w* top = slab->getPlanarFace(&onTop, &up);
    gcBody_w* sheet = top != nullptr ? gcSheet_w::makeFromFaces(&top, 1, 1) : nullptr;
    // The face belongs to the slab, so the sheet has to be made before this. When no face was
    // found the sheet is null, which the caller tests.
    slab->destroy();
    return sheet;
}

// The profile is borrowed: the same sheet serves every round, and the benchmark that made it
// destroys it.
bool coreBoss(gcBody_w* profile) {
    gcBody_w* plate = block(100, 80, 10, 0, 0, 5);
    gcEndSpec_c spec;
    // There is one entry for each of the two ends. Distances 40 and 0 put the whole extrusion on
    // one side of the profile, from z = 10 to 50.
    gcEndSpecType_e types[2] = {gcEndBlind, gcEndBlind};
    double distances[2] = {kBossH, 0}, angles[2] = {0, 0};
    int checks[2] = {0, 0}, dirs[2] = {1, 1}, adjacent[2] = {0, 0};
    gcEntityList_c lists[2], profiles, results;
    spec.set(1, types, distances, lists, checks, dirs, angles, adjacent);
    suObArray ids;
    // The array holds CObject pointers, so the id goes in under a cast, and whoever reads it must
    // cast it back to the id type.
    ids.Add(reinterpret_cast<CObject*>(&g_id));
    profiles.add(profile);
    int nesting[1] = {0}, count = 0;
    mgUnitVector_c up(0, 0, 1);
    // getAt(0) is reached only once the list is known to hold exactly one body.
    bool done = vel_MakeExtrudedBody(plate, &profiles, &up, &spec, 0, nullptr, &results, nesting, ids, gcSolidBody)
                    .isOk() &&
                results.count() == 1 &&
                plate->unite(static_cast<gcBody_w*>(results.getAt(0)), &count, 1).isOk();
    gcEntityList_c edges;
    // The walk comes after the unite, because the edges to fillet are those of the joined body. It
    // is skipped altogether if an earlier step failed.
    for (gcEdge_w* e = plate->getFirstEdge(); done && e; e = e->getNextInBody()) {
        mgPoint_c a, b;
        // The end points are used only when both were delivered, which the return value 2 tells.
        if (e->getEndPts(&a, &b) == 2 && isBossCorner(a, b)) edges.add(e);
    }
    done = done && edges.count() == 4 && fillet(&edges, kBossFillet, 4);
    plate->destroy();
    return done;
}

void BM_PairExtrudeUniteFillet(benchmark::State& state) {
    ensureEngine();
    // Made once, outside the timed rounds, just as the bare half keeps its profile in a static.
    gcBody_w* profile = profileSheet();
    if (profile == nullptr) return state.SkipWithError("no profile");
    zepbench::interleave(state, [&] { return coreBoss(profile); }, bareExtrudeUniteFillet);
    profile->destroy();
}

// ---- Holes cut one at a time -------------------------------------------------------------------

bool coreHolesOneByOne(int n) {
    double x = 0, y = 0;
    plateSize(n, &x, &y);
    gcBody_w* plate = block(x, y, kPlateThickness, 0, 0, 0);
    bool done = true;
    // Every cut works on the result of the one before, so later holes meet a plate with more
    // faces. The first failure ends the loop through done.
    for (int k = 0; k < n && done; ++k) {
        double c[2];
        holeCentre(n, k, c);
        int count = 0;
        done = plate->subtract(cylinder(c[0], c[1], -10, kHoleRadius, 20), &count, nullptr).isOk() && count == 1;
    }
    plate->destroy();
    return done;
}

void BM_PairHolesOneByOne(benchmark::State& state) {
    ensureEngine();
    const int n = int(state.range(0));
    zepbench::interleave(state, [n] { return coreHolesOneByOne(n); }, [n] { return bareHolesOneByOne(n); });
}

// ---- Linear sweep of a 20-gon ------------------------------------------------------------------

// The 20-gon scribed edge by edge onto a minimum body.
gcBody_w* polygonProfile() {
    double origin[3];
    polygonCorner(0, origin);
    int body = 0, ifail = 0;
    gc_kernelCall([&] { CRMINO(origin, &body, &ifail); });
    // The last side ends at polygonCorner(20), which is exactly corner 0, where the minimum body
    // was made, so the outline closes without a gap.
    for (int i = 0; i < kSides; ++i) {
        double p0[3], p1[3];
        polygonCorner(i, p0);
        polygonCorner(i + 1, p1);
        double d[3] = {p1[0] - p0[0], p1[1] - p0[1], 0};
        int line = 0, edges = 0, faces = 0;
        gc_kernelCall([&] { CRLICU(p0, d, &line, &ifail); });
        gc_kernelCall([&] { SCRIBE(&body, &line, p0, p1, &edges, &faces, &ifail); });
        gc_kernelCall([&] { DELENT(&line, &ifail); });
        // A tag of zero means that no list came back, and then there is nothing to delete.
        if (edges) gc_kernelCall([&] { DELIST(&edges, &ifail); });
        if (faces) gc_kernelCall([&] { DELIST(&faces, &ifail); });
    }
    return gc_wrap<gcBody_w>(body);
}

void BM_PairSweep20(benchmark::State& state) {
    ensureEngine();
    gcBody_w* profile = polygonProfile();
    // This tests that the scribed edges really closed into a face; an open outline would leave a
    // body of another kind.
    if (!profile->isSheet()) return state.SkipWithError("no profile sheet");
    mgVector_c v(0, 0, kSweep);
    zepbench::interleave(
        state,
        [&] {
            // The lists are new in every round, so the count of 20 below covers this sweep alone
            // and not the faces of earlier ones.
            gcEntityList_c lateral, ends;
            gcBody_w* swept = gc_GenericSweep(profile, &v, &lateral, &ends, nullptr);
            const bool done = swept != nullptr && lateral.count() == kSides;
            if (swept) swept->destroy();
            return done;
        },
        bareSweep20);
    profile->destroy();
}

}  // namespace

BENCHMARK(BM_PairBoxFilletCut)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PairExtrudeUniteFillet)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// The sizes fall on both sides of the change in holeColumns: plates of 200 x 20, 200 x 100 and 400
// x 200.
BENCHMARK(BM_PairHolesOneByOne)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PairSweep20)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
