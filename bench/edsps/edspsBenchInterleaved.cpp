// Interleaved pairs of a routine and the bare Open CASCADE calls on the same shapes:
//  - block minus cylinder through BOPBYS against BRepAlgoAPI_Cut;
//  - the same cut as the geometry core's subtract asks for it (the tool's regions grouped,
//    PK_BODY_boolean with merged faces) against BRepAlgoAPI_Cut and ShapeUpgrade_UnifySameDomain;
//  - SWEENT of a copied 20-gon sheet against a face copy and BRepPrimAPI_MakePrism.
#include "bareJobs.h"
#include "benchSupport.h"
#include "edsps/frustrum.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using edspsbench::ensureSession;
using zepbench::interleave;

// ---- Block minus cylinder ------------------------------------------------------------------

// Block 10 x 20 x 30 centred at the origin; cylinder of radius 2 along z from z = -20 to 20.
const double kCentre[3] = {0, 0, 0}, kAxis[3] = {0, 0, 1}, kBase[3] = {0, 0, -20};
const double kX = 10, kY = 20, kZ = 30, kRadius = 2, kHeight = 40;

bool routineCylinderSubtract() {
    int block = 0, cylinder = 0, ifail = 0;
    CRBXSO(kCentre, kAxis, &kX, &kY, &kZ, &block, &ifail);
    CRCYSO(kBase, kAxis, &kRadius, &kHeight, &cylinder, &ifail);
    int opts[1] = {edsps::BOOL_SUBTRACT}, data[1] = {0}, one = 1, results = 0, n = 0;
    BOPBYS(&block, &cylinder, &one, opts, data, &results, &n, &ifail);
    bool done = ifail == 0 && n == 1;
    DELENT(&results, &ifail);
    DELENT(&block, &ifail);
    return done;
}

// What the geometry core's subtract asks of the kernel: a group of the tool's solid regions
// (to tell afterwards whether anything was removed), then the boolean with merged faces.
bool routineCylinderSubtractAsCoreDoes() {
    int block = 0, cylinder = 0, ifail = 0;
    CRBXSO(kCentre, kAxis, &kX, &kY, &kZ, &block, &ifail);
    CRCYSO(kBase, kAxis, &kRadius, &kHeight, &cylinder, &ifail);
    int nRegions = 0;
    PK_ENTITY_t* regions = nullptr;
    PK_BODY_ask_regions(cylinder, &nRegions, &regions);
    std::vector<PK_ENTITY_t> solid;
    for (int i = 0; i < nRegions; ++i) {
        PK_LOGICAL_t isSolid = 0;
        PK_REGION_is_solid(regions[i], &isSolid);
        if (isSolid) solid.push_back(regions[i]);
    }
    PK_MEMORY_free(regions);
    PK_ENTITY_t group = 0;
    PK_GROUP_create_from_entities(cylinder, edsps::GROUP_CLASS_REGION, int(solid.size()), solid.data(), &group);
    PK_BODY_boolean_o_t o{};
    o.function = edsps::BOOL_SUBTRACT;
    o.merge_faces = 1;
    o.fence = edsps::BOOL_FENCE_NONE;
    int n = 0;
    PK_ENTITY_t* bodies = nullptr;
    bool done = PK_BODY_boolean(block, 1, &cylinder, &o, &n, &bodies) == 0 && n == 1;
    PK_ENTITY_t part = 0;
    done = done && PK_GROUP_ask_part(group, &part) == 0 && part == block;
    PK_MEMORY_free(bodies);
    DELENT(&group, &ifail);
    DELENT(&block, &ifail);
    return done;
}

BRepAlgoAPI_Cut* bareCut(BRepAlgoAPI_Cut& cut) {
    return edspsbench::buildStandInCut(cut, edspsbench::bareBlock(), edspsbench::bareCylinder()) ? &cut : nullptr;
}

bool bareCylinderSubtract() {
    BRepAlgoAPI_Cut cut;
    if (bareCut(cut) == nullptr) return false;
    benchmark::DoNotOptimize(cut.Shape());
    return true;
}

bool bareCylinderSubtractMerged() {
    BRepAlgoAPI_Cut cut;
    if (bareCut(cut) == nullptr) return false;
    ShapeUpgrade_UnifySameDomain unify(cut.Shape(), true, true, false);
    unify.Build();
    benchmark::DoNotOptimize(unify.Shape());
    return true;
}

void BM_PairCylinderSubtract(benchmark::State& state) {
    ensureSession();
    interleave(state, routineCylinderSubtract, bareCylinderSubtract);
}

void BM_PairCylinderSubtractAsCore(benchmark::State& state) {
    ensureSession();
    interleave(state, routineCylinderSubtractAsCoreDoes, bareCylinderSubtractMerged);
}

// ---- Linear sweep of a 20-gon --------------------------------------------------------------

using benchjobs::kSides;

// The 20-gon scribed edge by edge onto a minimum body: a sheet of one face.
int polygonSheet() {
    double origin[3];
    benchjobs::polygonCorner(0, origin);
    int body = 0, ifail = 0;
    CRMINO(origin, &body, &ifail);
    for (int i = 0; i < kSides; ++i) {
        double p0[3], p1[3];
        benchjobs::polygonCorner(i, p0);
        benchjobs::polygonCorner(i + 1, p1);
        double d[3] = {p1[0] - p0[0], p1[1] - p0[1], 0};
        int line = 0, edges = 0, faces = 0;
        CRLICU(p0, d, &line, &ifail);
        SCRIBE(&body, &line, p0, p1, &edges, &faces, &ifail);
        DELENT(&line, &ifail);
        if (edges) DELIST(&edges, &ifail);
        if (faces) DELIST(&faces, &ifail);
    }
    return body;
}

void BM_PairSweep20(benchmark::State& state) {
    ensureSession();
    int profile = polygonSheet();
    int face = 0, ifail = 0;
    PK_BODY_ask_first_face(profile, &face);
    auto routine = [&] {
        int one = 1, sheet = 0, f = 0;
        CRSHFA(&one, &face, &sheet, &f);
        if (f != 0) return false;
        double v[3] = {0, 0, benchjobs::kSweep};
        int lateral = 0, sources = 0, count = 0, sweepState = 0;
        SWEENT(&sheet, v, &lateral, &sources, &count, &sweepState, &f);
        bool done = f == 0 && count == kSides;
        DELIST(&lateral, &f);
        DELIST(&sources, &f);
        DELENT(&sheet, &f);
        return done;
    };
    interleave(state, routine, benchjobs::bareSweep20);
    DELENT(&profile, &ifail);
}

}  // namespace

BENCHMARK(BM_PairCylinderSubtract)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_PairCylinderSubtractAsCore)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_PairSweep20)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
