// Feature jobs through the kernel's routines against the bare Open CASCADE calls, interleaved:
//  - box fillet and cut: CRBXSO, BLECRB of all 12 edges and BLEFIX, CRCYSO and BOPBYS subtract,
//    against BRepPrimAPI_MakeBox, BRepFilletAPI_MakeFillet, BRepPrimAPI_MakeCylinder and
//    BRepAlgoAPI_Cut;
//  - the boss of the features demo: CRBXSO, COPYEN of the profile sheet, SWEENT, BOPBYS unite
//    with merge, BLECRB and BLEFIX of the four corners, against BRepPrimAPI_MakeBox,
//    BRepPrimAPI_MakePrism of a copy of the profile face, BRepAlgoAPI_Fuse and
//    BRepFilletAPI_MakeFillet.
#include "bareJobs.h"
#include "benchSupport.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace benchjobs;

int routineBlock(double x, double y, double z, double cx, double cy, double cz) {
    double centre[3] = {cx, cy, cz}, axis[3] = {0, 0, 1};
    int body = 0, ifail = 0;
    CRBXSO(centre, axis, &x, &y, &z, &body, &ifail);
    return body;
}

// BLECRB and BLEFIX of the edges in list on body; true when every edge got its blend.
bool routineFillet(int body, int edges, double radius, int expectedFaces) {
    int kind = edsps::BLEND_KIND_FILLET, nopts = 0, blends = 0, nblends = 0, noOpts[1] = {0}, noData[1] = {0};
    int ifail = 0, one = 1;
    BLECRB(&edges, &kind, &radius, &radius, &nopts, noOpts, noData, &blends, &nblends, &ifail);
    int nfaces = 0, faces = 0, lists = 0, ints = 0, fault = 0, e1 = 0, e2 = 0, fixFail = 0;
    BLEFIX(&body, &nfaces, &faces, &lists, &ints, &fault, &e1, &e2, &fixFail);
    const bool done = ifail == 0 && fixFail == 0 && fault == 0 && nfaces >= expectedFaces;
    int nl = 0;
    COLIST(&lists, &nl, &ifail);
    for (int i = 1; i <= nl; ++i) {
        int member = 0;
        GTTGLI(&lists, &i, &one, &member, &ifail);
        DELIST(&member, &ifail);
    }
    for (int* l : {&blends, &faces, &lists, &ints})
        if (*l) DELIST(l, &ifail);
    return done;
}

// ---- Box fillet and cut ----------------------------------------------------------------------

bool routineBoxFilletCut() {
    int block = routineBlock(kBlockX, kBlockY, kBlockZ, 0, 0, 0), ifail = 0;
    int ne = 0, listType = edsps::LIST_TYPE_TAG, edges = 0, pos = 0;
    PK_ENTITY_t* all = nullptr;
    PK_BODY_ask_edges(block, &ne, &all);
    CRLIST(&listType, &edges, &ifail);
    PTTGLI(&edges, &pos, &ne, all, &ifail);
    PK_MEMORY_free(all);
    bool done = ne == 12 && routineFillet(block, edges, kBlockFillet, 12);
    DELIST(&edges, &ifail);
    double base[3] = {0, 0, kCylinderBaseZ}, axis[3] = {0, 0, 1}, r = kCylinderRadius, h = kCylinderHeight;
    int cylinder = 0;
    CRCYSO(base, axis, &r, &h, &cylinder, &ifail);
    int opts[1] = {edsps::BOOL_SUBTRACT}, data[1] = {0}, one = 1, results = 0, n = 0;
    BOPBYS(&block, &cylinder, &one, opts, data, &results, &n, &ifail);
    done = done && ifail == 0 && n == 1;
    DELIST(&results, &ifail);
    DELENT(&block, &ifail);
    return done;
}

void BM_PairBoxFilletCut(benchmark::State& state) {
    edspsbench::ensureSession();
    zepbench::interleave(state, routineBoxFilletCut, bareBoxFilletCut);
}

// ---- Extrude, unite and fillet -----------------------------------------------------------------

// The profile sheet: the top face of a slab with the hole, copied into a sheet.
int routineProfile() {
    int slab = routineBlock(kBossW, kBossD, 10, kBossX, 0, 5), tool = 0, ifail = 0;
    double base[3] = {kBossX, 0, -5}, axis[3] = {0, 0, 1}, r = kBossHoleR, h = 20;
    CRCYSO(base, axis, &r, &h, &tool, &ifail);
    int opts[1] = {edsps::BOOL_SUBTRACT}, data[1] = {0}, one = 1, results = 0, n = 0;
    BOPBYS(&slab, &tool, &one, opts, data, &results, &n, &ifail);
    DELIST(&results, &ifail);
    int nf = 0, top = 0;
    PK_ENTITY_t* faces = nullptr;
    PK_BODY_ask_faces(slab, &nf, &faces);
    for (int i = 0; i < nf && top == 0; ++i) {
        double box[6];
        ENBXEN(&faces[i], box, &ifail);
        if (std::fabs(box[2] - 10) < 1e-7 && std::fabs(box[5] - 10) < 1e-7) top = faces[i];
    }
    PK_MEMORY_free(faces);
    int sheet = 0;
    CRSHFA(&one, &top, &sheet, &ifail);
    DELENT(&slab, &ifail);
    return sheet;
}

bool routineBoss(int profile) {
    int plate = routineBlock(100, 80, 10, 0, 0, 5), boss = 0, ifail = 0;
    COPYEN(&profile, &boss, &ifail);
    double up[3] = {0, 0, kBossH};
    int lateral = 0, source = 0, count = 0, sweepState = 0;
    SWEENT(&boss, up, &lateral, &source, &count, &sweepState, &ifail);
    DELIST(&lateral, &ifail);
    DELIST(&source, &ifail);
    int opts[2] = {edsps::BOOL_UNITE, edsps::BOOL_MERGE}, data[2] = {0, 0}, two = 2, results = 0, n = 0;
    BOPBYS(&plate, &boss, &two, opts, data, &results, &n, &ifail);
    DELIST(&results, &ifail);

    int ne = 0, listType = edsps::LIST_TYPE_TAG, edges = 0, one = 1;
    PK_ENTITY_t* all = nullptr;
    PK_BODY_ask_edges(plate, &ne, &all);
    CRLIST(&listType, &edges, &ifail);
    int corners = 0;
    for (int i = 0; i < ne; ++i) {
        int option = 1, curve = 0, type = 0, sense = 0;
        double a[3], b[3], t0, t1;
        OUGEEF(&all[i], &option, &curve, &type, a, b, &t0, &t1, &sense, &ifail);
        if (ifail == 0 && isBossCorner(a, b)) {
            int pos = ++corners;
            PTTGLI(&edges, &pos, &one, &all[i], &ifail);
        }
    }
    PK_MEMORY_free(all);
    const bool done = corners == 4 && routineFillet(plate, edges, kBossFillet, 4);
    DELIST(&edges, &ifail);
    DELENT(&plate, &ifail);
    return done;
}

void BM_PairExtrudeUniteFillet(benchmark::State& state) {
    edspsbench::ensureSession();
    int profile = routineProfile();
    zepbench::interleave(state, [&] { return routineBoss(profile); }, bareExtrudeUniteFillet);
    int ifail = 0;
    DELENT(&profile, &ifail);
}

}  // namespace

BENCHMARK(BM_PairBoxFilletCut)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PairExtrudeUniteFillet)->Unit(benchmark::kMillisecond)->MinTime(2.0);
