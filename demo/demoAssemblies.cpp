// Assemblies and properties: two blocks placed in an assembly and the volume of their
// interference, the mass properties of a part against their closed forms, and the length and
// closedness of wires.
#include "demo/demoSection.h"
#include "brep/gcAssembly.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcMassProp.h"
#include "brep/gcWire.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/mgXformBuild.h"
#include "mfc/CMapPtrToPtr.h"
#include "mfc/CPtrArray.h"
#include "zepmfcu/gcOccurenceNum.h"
#include "zepmfcu/utStatus.h"
#include "edsps/ki.h"
#include "edsps/tokens.h"
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

double shown(double v) { return std::fabs(v) < 1e-9 ? 0.0 : v; }

int makeBlock(double x, double y, double z) {
    double centre[3] = {0.0, 0.0, 0.0}, axis[3] = {0.0, 0.0, 1.0};
    int block = 0, fail = 0;
    gc_kernelCall([&] { CRBXSO(centre, axis, &x, &y, &z, &block, &fail); });
    return fail == 0 ? block : 0;
}

// A block 40 x 30 x 10 centred at the origin minus a cylinder of radius 5 along z.
int makeBlockWithHole() {
    int block = makeBlock(40.0, 30.0, 10.0), tool = 0, fail = 0;
    double base[3] = {0.0, 0.0, -15.0}, axis[3] = {0.0, 0.0, 1.0}, radius = 5.0, height = 30.0;
    gc_kernelCall([&] { CRCYSO(base, axis, &radius, &height, &tool, &fail); });
    if (block == 0 || fail != 0) return 0;
    int opts[1] = {edsps::BOOL_SUBTRACT}, data[1] = {0}, nopts = 1, results = 0, nresults = 0;
    gc_kernelCall([&] { BOPBYS(&block, &tool, &nopts, opts, data, &results, &nresults, &fail); });
    int ignored = 0;
    if (results != 0) gc_kernelCall([&] { DELIST(&results, &ignored); });
    return fail == 0 ? block : 0;
}

// A wire of one circular edge of the radius about z, over the angles (a full turn: a ring).
int makeArcWire(double radius, double from, double to) {
    double centre[3] = {0.0, 0.0, 0.0}, axis[3] = {0.0, 0.0, 1.0}, range[2] = {from, to};
    int circle = 0, list = 0, type = edsps::LIST_TYPE_REAL, pos = 0, two = 2, fail = 0, wire = 0;
    int nbounds = 1, boundTypes[1] = {edsps::BOUND_PARAM_U};
    gc_kernelCall([&] { CRCICU(centre, axis, &radius, &circle, &fail); });
    if (fail == 0) gc_kernelCall([&] { CRLIST(&type, &list, &fail); });
    if (fail == 0) gc_kernelCall([&] { PTRLLI(&list, &pos, &two, range, &fail); });
    if (fail == 0) gc_kernelCall([&] { CRBYGE(&circle, &nbounds, boundTypes, &list, &wire, &fail); });
    int ignored = 0;
    if (list != 0) gc_kernelCall([&] { DELIST(&list, &ignored); });
    return fail == 0 ? wire : 0;
}

// The length of a wire (the sum of its edges' lengths) and whether its chain closes.
void describeWire(const char* name, gcBody_w* body) {
    gcWire_w* wire = gc_wrap<gcWire_w>(gc_tagOf(body));
    double length = 0.0;
    if (!wire->getLengthOfAllEdges(&length)) length = -1.0;
    std::printf("  %s: length %.6f, %s\n", name, length, wire->isClosed() ? "closed" : "open");
}

}  // namespace

ZEP_DEMO_SECTION(35, "Assemblies and properties") {
    gc_StartEngine(0, 0, 0);

    // Two blocks 10 x 20 x 30, the second placed 4 along x and 5 along y.
    gcBody_w* first = gc_wrap<gcBody_w>(makeBlock(10.0, 20.0, 30.0));
    gcBody_w* second = gc_wrap<gcBody_w>(makeBlock(10.0, 20.0, 30.0));
    mgXform_c here = mg_TranslateXform(mgVector_c(0, 0, 0)), there = mg_TranslateXform(mgVector_c(4, 5, 0));
    gcBody_w* bodies[2] = {first, second};
    mgXform_c* xforms[2] = {&here, &there};
    gcAssembly_w* assembly = gcAssembly_w::makeAssembly(2, bodies, xforms);
    std::printf("assembly of two blocks 10 x 20 x 30, the second moved by (4, 5, 0): %d occurrence records\n",
                static_cast<int>(gc_OccurenceNumMap().GetCount()));
    CPtrArray placedBodies, placedXforms;
    for (int i = 0; i < 2; ++i) {
        placedBodies.Add(bodies[i]);
        placedXforms.Add(xforms[i]);
    }
    gcEntityList_c intersections;
    CMapPtrToPtr pairs;
    utStatus_c status;
    int touching = 0;
    int found = gcAssembly_w::interferes(placedBodies, placedXforms, &intersections, &pairs, 1, &status, &touching);
    double volume = 0.0;
    for (int i = 0; i < intersections.count(); ++i) {
        double v = 0.0;
        if (static_cast<gcBody_w*>(intersections.getAt(i))->getVolume(&v, -1.0)) volume += v;
    }
    std::printf("  interference %s: volume %.6f (the overlap 6 x 15 x 30 = %.6f)\n", found ? "found" : "none", volume,
                6.0 * 15.0 * 30.0);
    // The host owns the records, the pair arrays and the intersection bodies.
    POSITION pos = pairs.GetStartPosition();
    while (pos != nullptr) {
        void* key = nullptr;
        void* pair = nullptr;
        pairs.GetNextAssoc(pos, key, pair);
        delete static_cast<CPtrArray*>(pair);
    }
    intersections.deleteAll();
    pos = gc_OccurenceNumMap().GetStartPosition();
    while (pos != nullptr) {
        void* key = nullptr;
        void* record = nullptr;
        gc_OccurenceNumMap().GetNextAssoc(pos, key, record);
        delete static_cast<gcOccurenceNum_c*>(record);
    }
    gc_OccurenceNumMap().RemoveAll();
    assembly->destroy();
    first->destroy(0);
    second->destroy(0);

    // Mass properties of the block with a hole at density 1.
    gcBody_w* part = gc_wrap<gcBody_w>(makeBlockWithHole());
    gcMassProp_c props;
    part->getMassProps(&props, 1.0);
    const double block = 40.0 * 30.0 * 10.0, hole = kPi * 25.0 * 10.0;
    std::printf("block 40 x 30 x 10 with a hole of radius 5 along z, density 1\n");
    std::printf("  volume  %.6f  closed form %.6f\n", props.amount, block - hole);
    std::printf("  area    %.6f  closed form %.6f\n", props.periphery,
                2 * (1200.0 - 25 * kPi) + 2 * (400.0 + 300.0) + 2 * kPi * 5 * 10);
    std::printf("  centre  (%g, %g, %g)\n", shown(props.centre.x), shown(props.centre.y), shown(props.centre.z));
    std::printf("  Ixx     %.4f  closed form %.4f\n", props.xx, block * (900 + 100) / 12 - hole * (75 + 100) / 12);
    std::printf("  Iyy     %.4f  closed form %.4f\n", props.yy, block * (1600 + 100) / 12 - hole * (75 + 100) / 12);
    std::printf("  Izz     %.4f  closed form %.4f\n", props.zz, block * (1600 + 900) / 12 - hole * 25 / 2);
    std::printf("  products %g %g %g\n", shown(props.xy), shown(props.yz), shown(props.xz));
    part->destroy(0);

    // Wires: a full circle of radius 3 and a half circle of radius 4.
    gcBody_w* ring = gc_wrap<gcBody_w>(makeArcWire(3.0, 0.0, 2 * kPi));
    gcBody_w* arc = gc_wrap<gcBody_w>(makeArcWire(4.0, 0.0, kPi));
    describeWire("circle of radius 3", ring);
    describeWire("half circle of radius 4", arc);
    std::printf("  (closed forms %.6f and %.6f)\n", 6 * kPi, 4 * kPi);
    ring->destroy(0);
    arc->destroy(0);
    gc_StopEngine();
}
