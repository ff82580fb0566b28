// The boss of the features demo, through the kernel's routines and through bare Open CASCADE,
// interleaved: a 100 x 80 x 10 plate, a 60 x 40 profile with a hole of radius 8 on its top face
// swept 40 up and united with it, the boss's four vertical edges filleted at 5.
//  - routines: CRBXSO, COPYEN of the profile sheet, SWEENT, BOPBYS unite, BLECRB and BLEFIX;
//  - bare: BRepPrimAPI_MakeBox, BRepPrimAPI_MakePrism of a copy of the profile face,
//    BRepAlgoAPI_Fuse, BRepFilletAPI_MakeFillet.
// The geometry core's road on the same shapes is BM_GcExtrudeUniteFillet of zep_bench; its
// counter "ratio" (the core over these routines) times this one's gives the core over bare
// Open CASCADE.
#include "benchSupport.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"

#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Circ.hxx>
#include <gp_Vec.hxx>

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using edspsbench::ensureSession;
using edspsbench::interleave;

constexpr double kBossX = -15, kBossW = 60, kBossD = 40, kBossH = 40, kHoleR = 8, kFillet = 5;

// A vertical edge at a corner of the boss, from its two end points.
bool isBossCorner(const double* a, const double* b) {
    return std::fabs(a[0] - b[0]) < 1e-7 && std::fabs(a[1] - b[1]) < 1e-7 && std::fabs(a[2] - b[2]) > 1 &&
           std::fabs(std::fabs(a[0] - kBossX) - kBossW / 2) < 1e-7 && std::fabs(std::fabs(a[1]) - kBossD / 2) < 1e-7;
}

// ---- Routines ------------------------------------------------------------------------------

int routineBlock(double x, double y, double z, double cx, double cy, double cz) {
    double centre[3] = {cx, cy, cz}, axis[3] = {0, 0, 1};
    int body = 0, ifail = 0;
    CRBXSO(centre, axis, &x, &y, &z, &body, &ifail);
    return body;
}

// The profile sheet: the top face of a slab with the hole, copied into a sheet.
int routineProfile() {
    int slab = routineBlock(kBossW, kBossD, 10, kBossX, 0, 5), tool = 0, ifail = 0;
    double base[3] = {kBossX, 0, -5}, axis[3] = {0, 0, 1}, r = kHoleR, h = 20;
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
    int kind = edsps::BLEND_KIND_FILLET, nopts = 0, blends = 0, nblends = 0, noOpts[1] = {0}, noData[1] = {0};
    double radius = kFillet;
    BLECRB(&edges, &kind, &radius, &radius, &nopts, noOpts, noData, &blends, &nblends, &ifail);
    int nfaces = 0, faces = 0, lists = 0, ints = 0, fault = 0, e1 = 0, e2 = 0, fixFail = 0;
    BLEFIX(&plate, &nfaces, &faces, &lists, &ints, &fault, &e1, &e2, &fixFail);
    bool done = corners == 4 && fixFail == 0 && fault == 0 && nfaces == 4;
    int nl = 0;
    COLIST(&lists, &nl, &ifail);
    for (int i = 1; i <= nl; ++i) {
        int member = 0;
        GTTGLI(&lists, &i, &one, &member, &ifail);
        DELIST(&member, &ifail);
    }
    for (int* l : {&edges, &blends, &faces, &lists, &ints}) DELIST(l, &ifail);
    DELENT(&plate, &ifail);
    return done;
}

// ---- Bare Open CASCADE -----------------------------------------------------------------------

TopoDS_Face bareProfile() {
    BRepBuilderAPI_MakePolygon outline(gp_Pnt(kBossX - kBossW / 2, -kBossD / 2, 10),
                                       gp_Pnt(kBossX + kBossW / 2, -kBossD / 2, 10),
                                       gp_Pnt(kBossX + kBossW / 2, kBossD / 2, 10),
                                       gp_Pnt(kBossX - kBossW / 2, kBossD / 2, 10), Standard_True);
    BRepBuilderAPI_MakeFace face(outline.Wire(), Standard_True);
    gp_Circ circle(gp_Ax2(gp_Pnt(kBossX, 0, 10), gp_Dir(0, 0, -1)), kHoleR);
    face.Add(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(circle).Edge()).Wire());
    return face.Face();
}

bool bareBoss(const TopoDS_Face& profile) {
    TopoDS_Shape plate = BRepPrimAPI_MakeBox(gp_Pnt(-50, -40, 0), 100, 80, 10).Shape();
    // The prism copies the profile (as the routines sweep a copy of the sheet): the fuse adds
    // p-curves to the edges of its arguments, so a shared profile would gather more at every
    // round and slow every later one.
    TopoDS_Shape boss = BRepPrimAPI_MakePrism(profile, gp_Vec(0, 0, kBossH), Standard_True).Shape();
    BRepAlgoAPI_Fuse fuse(plate, boss);
    if (!fuse.IsDone()) return false;
    BRepFilletAPI_MakeFillet fillet(fuse.Shape());
    int corners = 0;
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(fuse.Shape(), TopAbs_EDGE, edges);
    for (int i = 1; i <= edges.Extent(); ++i) {
        const TopoDS_Edge& e = TopoDS::Edge(edges(i));
        TopoDS_Vertex v0, v1;
        TopExp::Vertices(e, v0, v1);
        if (v0.IsNull() || v1.IsNull()) continue;
        gp_Pnt p0 = BRep_Tool::Pnt(v0), p1 = BRep_Tool::Pnt(v1);
        double a[3] = {p0.X(), p0.Y(), p0.Z()}, b[3] = {p1.X(), p1.Y(), p1.Z()};
        if (isBossCorner(a, b)) {
            fillet.Add(kFillet, e);
            ++corners;
        }
    }
    fillet.Build();
    return corners == 4 && fillet.IsDone();
}

void BM_InterleavedExtrudeUniteFillet(benchmark::State& state) {
    ensureSession();
    int profile = routineProfile();
    TopoDS_Face face = bareProfile();
    interleave(state, [&] { return routineBoss(profile); }, [&] { return bareBoss(face); });
    int ifail = 0;
    DELENT(&profile, &ifail);
}

void BM_BareOcctExtrudeUniteFillet(benchmark::State& state) {
    TopoDS_Face face = bareProfile();
    for (auto _ : state)
        if (!bareBoss(face)) state.SkipWithError("bare fillet failed");
}

}  // namespace

BENCHMARK(BM_InterleavedExtrudeUniteFillet)->Unit(benchmark::kMillisecond)->MinTime(4.0);
BENCHMARK(BM_BareOcctExtrudeUniteFillet)->Unit(benchmark::kMillisecond)->MinTime(2.0);
