// Hidden lines and tessellation of the 50-hole plate through the drawing entries (bucket,
// callbacks, facet sets) against the bare Open CASCADE calls on the same plate, interleaved.
// Both sides see the same view (the bare projector is built from the rotation the drawing
// code hands the kernel), cut their curves into straight pieces at the same chord (the bare
// side reads its lines from HLRBRep_HLRToShape) and mesh at the same chord and angle (those
// the drawing code asks for at quality 22).
#include "bench/benchPair.h"
#include "bench/edsps/bareJobs.h"
#include "brep/gcBody.h"
#include "drawing/gcDrawingState.h"
#include "drawing/gcFacetSets.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSessionInternal.h"
#include "mathgeom/mgBBox.h"
#include "mathgeom/mgXformBuild.h"
#include "edsps/ki.h"
#include "zepmfcu/gcBucket.h"
#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using namespace benchjobs;

// The plate of bareHolesOneByOne(50), made by the kernel's booleans one hole at a time.
int makePlate() {
    const int n = 50;
    double x = 0, y = 0, z = kPlateThickness, centre[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    plateSize(n, &x, &y);
    int plate = 0, ifail = 0;
    gc_kernelCall([&] { CRBXSO(centre, axis, &x, &y, &z, &plate, &ifail); });
    for (int k = 0; k < n && ifail == 0; ++k) {
        double c[2];
        holeCentre(n, k, c);
        double base[3] = {c[0], c[1], -10}, r = kHoleRadius, h = 20;
        int tool = 0;
        gc_kernelCall([&] { CRCYSO(base, axis, &r, &h, &tool, &ifail); });
        int opts[1] = {15902}, data[1] = {0}, one = 1, results = 0, count = 0;
        gc_kernelCall([&] { BOPBYS(&plate, &tool, &one, opts, data, &results, &count, &ifail); });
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

void BM_PairHiddenLinesPlate50Holes(benchmark::State& state) {
    gcBody_w* body = plate();
    if (!body) return state.SkipWithError("no plate");
    mgXform_c view = mg_PointVectorXform(mgPoint_c(), mgPoint_c(), mg_Normalise(mgVector_c(1, -1, 1)),
                                         mgUnitVector_c(0, 0, 1), 0);
    // The kernel reads the view's x axis and its direction toward the eye from the columns of
    // the rotation (points map as p M).
    const mgMatrix_c& m = view.affine();
    const double viewX[3] = {m.element(0, 0), m.element(1, 0), m.element(2, 0)};
    const double viewDir[3] = {m.element(0, 2), m.element(1, 2), m.element(2, 2)};
    // The callbacks cut curves into straight pieces at the drawing tolerance the entry sets
    // from the body's box.
    mgBBox_c box;
    if (!body->getBBox(&box)) return state.SkipWithError("no box");
    gcBucket_c probe;
    gc_setCurrentBucket(&probe);
    gc_findToleranceForBox(&box, 1);
    const double chord = gc_getDrawingTolerance();
    gc_setCurrentBucket(nullptr);
    zepbench::interleave(
        state,
        [&] {
            gcBucket_c bucket;
            body->generateHiddenLines(&bucket, &view, nullptr, nullptr, nullptr);
            benchmark::DoNotOptimize(bucket.calls().size());
            return !bucket.calls().empty();
        },
        [&] { return barePlateHiddenLines(viewDir, viewX, chord); });
    state.counters["chord"] = chord;
}

void BM_PairTessellatePlate50Holes(benchmark::State& state) {
    gcBody_w* body = plate();
    if (!body) return state.SkipWithError("no plate");
    const int quality = 22;
    // The kernel meshes at the finer of the surface and curve chords and the surface angle.
    mgBBox_c box;
    double surfaceChord = 0, curveChord = 0, angle = 0;
    if (!body->getBBox(&box) || !gc_tessellationTolerances(box, quality, 0.0, &surfaceChord, &curveChord, &angle))
        return state.SkipWithError("no tolerances");
    const double chord = curveChord > 0 ? std::min(surfaceChord, curveChord) : surfaceChord;
    const double meshAngle = std::max(angle > 0 ? angle : 0.5, 0.01);
    zepbench::interleave(
        state,
        [&] {
            const bool done = body->tessellate(quality, nullptr, nullptr, 0.0, 0, 0) != 0;
            body->deleteTessellation();
            return done;
        },
        [&] { return barePlateFacets(chord, meshAngle); });
    state.counters["chord"] = chord;
    state.counters["angle"] = meshAngle;
}

}  // namespace

BENCHMARK(BM_PairHiddenLinesPlate50Holes)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PairTessellatePlate50Holes)->Unit(benchmark::kMillisecond)->MinTime(2.0);
