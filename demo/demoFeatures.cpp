// Features: a base plate with a boss extruded from a profile with a hole and united with it, a
// through-all hole cut beside the boss, the boss's vertical edges filleted and its top edges
// chamfered, then a fillet too large for the plate refused with the body left as it was. The
// status, face count and volume after each step.
#include "demo/demoSection.h"
#include "demo/demoBodies.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcLoop.h"
#include "brep/gcSheet.h"
#include "features/gcEndSpec.h"
#include "features/gcExtrude.h"
#include "features/gcFillet.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcFaceId.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgBBox.h"
#include "mathgeom/mgPoint.h"
#include "zepmfcu/suContainers.h"
#include "edsps/ki.h"
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// The boss sits on the plate's top face z = 10, centred at (-15, 0); the cut goes through x = 35.
constexpr double kBossX = -15.0, kBossW = 60.0, kBossD = 40.0, kBossH = 40.0, kHoleR = 8.0;
constexpr double kCutX = 35.0, kCutR = 5.0;

struct DemoSurfaceId : gcSurfaceIdRep_c {
    int isSameSurface(const gcSurfaceIdRep_c* other) const override { return other == this; }
};

// The host's surface identities of the caps of each extrusion; faces keep pointers to them, so
// they live as long as the demo.
DemoSurfaceId g_capReps[2];
gcSurfaceId_c g_capIds[2] = {gcSurfaceId_c(&g_capReps[0]), gcSurfaceId_c(&g_capReps[1])};

int block(double x, double y, double z, double cx, double cy, double cz) {
    double centre[3] = {cx, cy, cz}, axis[3] = {0, 0, 1};
    int body = 0, fail = 0;
    gc_kernelCall([&] { CRBXSO(centre, axis, &x, &y, &z, &body, &fail); });
    return body;
}

// The 60 x 40 rectangle with a hole of radius 8 in the plane z = 10: the top face of a slab with
// the hole cut through, copied into a sheet of one face with an inner loop.
gcBody_w* bossProfile() {
    gcBody_w* slab = gc_wrap<gcBody_w>(block(kBossW, kBossD, 10.0, kBossX, 0.0, 5.0));
    double base[3] = {kBossX, 0, -5}, axis[3] = {0, 0, 1}, radius = kHoleR, height = 20;
    int tool = 0, fail = 0;
    gc_kernelCall([&] { CRCYSO(base, axis, &radius, &height, &tool, &fail); });
    int count = 0;
    slab->subtract(gc_wrap<gcBody_w>(tool), &count, nullptr);
    mgPoint_c onTop(kBossX + kBossW / 2, 0, 10);
    mgUnitVector_c up(0, 0, 1);
    gcFace_w* top = slab->getPlanarFace(&onTop, &up);
    gcBody_w* sheet = top != nullptr ? gcSheet_w::makeFromFaces(&top, 1, 1) : nullptr;
    slab->destroy();
    return sheet;
}

// One extrusion of one profile through the host's entry, single-ended.
utStatus_c extrude(gcBody_w* target, gcBody_w* profile, const mgUnitVector_c& direction, gcEndSpecType_e type,
                   double distance, int cut, gcBody_w** result) {
    *result = nullptr;
    gcEndSpec_c spec;
    gcEndSpecType_e types[2] = {type, gcEndBlind};
    double distances[2] = {distance, 0}, angles[2] = {0, 0};
    int checks[2] = {0, 0}, dirs[2] = {1, 1}, adjacent[2] = {0, 0};
    gcEntityList_c lists[2];
    utStatus_c st = spec.set(1, types, distances, lists, checks, dirs, angles, adjacent);
    if (!st.isOk()) return st;
    suObArray surfaceIds;
    surfaceIds.Add(reinterpret_cast<CObject*>(&g_capIds[0]));
    gcEntityList_c profiles, results;
    profiles.add(profile);
    int nesting[1] = {0};
    mgUnitVector_c dir = direction;
    st = vel_MakeExtrudedBody(target, &profiles, &dir, &spec, cut, nullptr, &results, nesting, surfaceIds,
                              gcSolidBody);
    if (st.isOk() && results.count() == 1) *result = static_cast<gcBody_w*>(results.getAt(0));
    return st;
}

// Edges of the body along z (vertical) whose ends lie at the corners of the boss.
std::vector<gcEdge_w*> bossVerticalEdges(gcBody_w* body) {
    std::vector<gcEdge_w*> out;
    for (gcEdge_w* e = body->getFirstEdge(); e; e = e->getNextInBody()) {
        mgPoint_c a, b;
        if (e->getEndPts(&a, &b) != 2) continue;
        bool vertical = std::fabs(a.x - b.x) < 1e-7 && std::fabs(a.y - b.y) < 1e-7 && std::fabs(a.z - b.z) > 1;
        bool corner = std::fabs(std::fabs(a.x - kBossX) - kBossW / 2) < 1e-7 &&
                      std::fabs(std::fabs(a.y) - kBossD / 2) < 1e-7;
        if (vertical && corner) out.push_back(e);
    }
    return out;
}

// The edges of the outer loop of the boss's top face.
std::vector<gcEdge_w*> bossTopOuterEdges(gcBody_w* body) {
    std::vector<gcEdge_w*> out;
    mgPoint_c onTop(kBossX, 0, 10 + kBossH);
    mgUnitVector_c up(0, 0, 1);
    gcFace_w* top = body->getPlanarFace(&onTop, &up);
    gcLoop_w* outer = top != nullptr ? top->getPeripheralLoop() : nullptr;
    if (outer == nullptr) return out;
    gcEdge_w** edges = nullptr;
    int n = 0;
    outer->getEdges(&n, &edges);
    out.assign(edges, edges + n);
    gc_MemoryFree(edges);
    return out;
}

// An edge of the plate's bottom face running along x at the front.
gcEdge_w* plateBottomFrontEdge(gcBody_w* body) {
    for (gcEdge_w* e = body->getFirstEdge(); e; e = e->getNextInBody()) {
        mgPoint_c a, b;
        if (e->getEndPts(&a, &b) == 2 && std::fabs(a.z) < 1e-7 && std::fabs(b.z) < 1e-7 &&
            std::fabs(a.y + 40) < 1e-7 && std::fabs(b.y + 40) < 1e-7)
            return e;
    }
    return nullptr;
}

} // namespace

ZEP_DEMO_SECTION(60, "Features") {
    gc_StartEngine(0, 0, 0);
    gcBody_w* plate = gc_wrap<gcBody_w>(block(100, 80, 10, 0, 0, 5));
    demo::reportStep("base plate 100 x 80 x 10", 0, plate);

    gcBody_w* profile = bossProfile();
    if (profile == nullptr) {
        std::printf("  the boss profile could not be made\n");
        gc_StopEngine();
        return;
    }
    gcBody_w* boss = nullptr;
    utStatus_c st = extrude(plate, profile, mgUnitVector_c(0, 0, 1), gcEndBlind, kBossH, 0, &boss);
    std::printf("  boss profile 60 x 40 with a hole of radius 8 extruded by 40: status %d\n", st.getMessageId());
    if (boss == nullptr) {
        gc_StopEngine();
        return;
    }
    demo::reportStep("  the boss", st.getMessageId(), boss);
    int count = 0;
    st = plate->unite(boss, &count, 1);
    demo::reportStep("boss united with the plate", st.getMessageId(), plate);

    gcBody_w* disc = gcSheet_w::makeCircle(kCutR, mgPoint_c(kCutX, 0, 10), mgUnitVector_c(0, 0, 1));
    gcBody_w* cutter = nullptr;
    st = extrude(plate, disc, mgUnitVector_c(0, 0, -1), gcEndThroughAll, 0, 1, &cutter);
    if (cutter != nullptr) {
        st = plate->subtract(cutter, &count, nullptr);
        demo::reportStep("through-all hole of radius 5 cut beside the boss", st.getMessageId(), plate);
    } else {
        std::printf("  through-all cut: status %d\n", st.getMessageId());
    }

    gcEntityList_c edges;
    for (gcEdge_w* e : bossVerticalEdges(plate)) edges.add(e);
    gcFace_w *first = nullptr, *last = nullptr;
    gcEntityList_c faces, faults;
    int* faceData = nullptr;
    int blendFault = 0, faultEnt2 = 0;
    st = velFilletEdge(&edges, 5.0, 0, 0, &first, &last, &faces, &faceData, nullptr, &faults, &blendFault,
                       &faultEnt2, 0);
    demo::reportStep("boss's 4 vertical edges filleted at 5", st.getMessageId(), plate);
    std::printf("    %d new faces, first tag %d, last tag %d\n", faces.count(), first ? first->tag() : 0,
                last ? last->tag() : 0);
    delete[] faceData;

    gcEntityList_c topEdges, chamferFaces;
    for (gcEdge_w* e : bossTopOuterEdges(plate)) topEdges.add(e);
    gcFace_w *c1 = nullptr, *c2 = nullptr;
    int code = velChamferEdge(&topEdges, nullptr, 2.0, 2.0, &c1, &c2, &chamferFaces, nullptr, nullptr, &faults,
                              &blendFault, &faultEnt2, 0);
    char step[64];
    std::snprintf(step, sizeof step, "boss's %d top outer edges chamfered 2 x 2", topEdges.count());
    demo::reportStep(step, code, plate);

    gcEntityList_c plateEdge;
    plateEdge.add(plateBottomFrontEdge(plate));
    faults.removeAll();
    blendFault = 0;
    st = velFilletEdge(&plateEdge, 30.0, 0, 0, &first, nullptr, nullptr, nullptr, nullptr, &faults, &blendFault,
                       &faultEnt2, 0);
    demo::reportStep("fillet of 30 on the 10 mm plate edge", st.getMessageId(), plate);
    std::printf("    refused: blend fault %d on edge %d, the body unchanged\n", blendFault,
                faults.count() ? faults.getAt(0)->tag() : 0);
    gc_StopEngine();
}
