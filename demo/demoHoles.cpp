// Holes, gap join and wire imprints: a counterbored hole and a plain through hole in a plate, a
// hole tool beside the plate refused, the tool block of a gap join moved until it no longer
// clashes, and a circle imprinted onto the plate's top with the sides of its pieces. The status,
// face count and volume after each step.
#include "demo/demoSection.h"
#include "demo/demoBodies.h"
#include "brep/gcBody.h"
#include "brep/gcFace.h"
#include "brep/gcSheet.h"
#include "brep/gcWire.h"
#include "features/gcGapJoin.h"
#include "features/gcHole.h"
#include "features/gcWireImprint.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcMessageIds.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/mgXform.h"
#include "zepmfcu/suContainers.h"
#include "edsps/ki.h"
#include <cstdint>
#include <cstdio>

namespace {

// The hole profile in its own frame: the face z = 0 of the slab [0, r1] x [0, depth] less the
// notch beyond r2 below depth1 (r2 = r1 gives a plain rectangle).
gcBody_w* profile(double r1, double depth1, double r2, double depth) {
    gcBody_w* slab = demo::boxFromTo(0, 0, -1, r1, depth, 0);
    if (r2 < r1) {
        int count = 0;
        slab->subtract(demo::boxFromTo(r2, depth1, -2, r1 + 1, depth + 1, 1), &count, nullptr);
    }
    mgPoint_c onFace(r2 / 2, depth / 2, 0);
    mgUnitVector_c up(0, 0, 1);
    gcFace_w* face = slab->getPlanarFace(&onFace, &up);
    gcBody_w* sheet = face != nullptr ? gcSheet_w::makeFromFaces(&face, 1, 1) : nullptr;
    slab->destroy();
    return sheet;
}

utStatus_c hole(gcBody_w* plate, gcBody_w* profileSheet, const mgPoint_c& at, gcFace_w* end, double depth) {
    mgPoint_c onTop(at.x, at.y, 10);
    mgUnitVector_c up(0, 0, 1);
    gcFace_w* top = plate->getPlanarFace(&onTop, &up);
    mgPoint_c p1 = onTop, origin(0, 0, 0), p2(at.x, at.y, 10 - depth);
    mgUnitVector_c axis(0, 1, 0);
    mgXform_c back;
    gcBody_w* tool = vel_HoleTool(top, &p1, &origin, &axis, &back, profileSheet, nullptr, nullptr);
    if (tool == nullptr) return utStatus_c(gcMsgBooleanNoResult, utSeverityWarning);
    utStatus_c st = vel_MakeHole(plate, top, &p1, end, &p2, nullptr, nullptr, tool, 0, nullptr);
    if (tool->isValid()) tool->destroy(0);  // left over only when the subtraction failed
    return st;
}

} // namespace

ZEP_DEMO_SECTION(62, "Features: holes, gap join and wire imprints") {
    gc_StartEngine(0, 0, 0);
    gcBody_w* plate = demo::boxFromTo(-50, -40, 0, 50, 40, 10);
    demo::reportStep("plate 100 x 80 x 10", 0, plate);
    mgPoint_c onBottom(0, 0, 0);
    mgUnitVector_c down(0, 0, -1);

    utStatus_c st = hole(plate, profile(8, 4, 4, 14), mgPoint_c(-25, 0, 0), plate->getPlanarFace(&onBottom, &down), 10);
    demo::reportStep("counterbore r 8 x 4 deep, then r 4 through", st.getMessageId(), plate);
    std::printf("    removed by hand: pi (64 x 4 + 16 x 6) = %.3f\n", 3.14159265358979323846 * (64 * 4 + 16 * 6));
    st = hole(plate, profile(3, 0, 3, 6), mgPoint_c(25, 0, 0), nullptr, 6);
    demo::reportStep("blind hole r 3 x 6 deep", st.getMessageId(), plate);
    st = hole(plate, profile(3, 0, 3, 6), mgPoint_c(80, 0, 0), nullptr, 6);
    demo::reportStep("hole tool beside the plate (refused)", st.getMessageId(), plate);

    // A tab 4 wide through the plate's side, its bottom 0.00005 above the plate's bottom: its
    // faces across z, the smallest that clash, move until they no longer clash with the side
    // (the bottom by 0.0001, the top by 0.0001 x (2^16 - 1) past the plate's top).
    gcBody_w* tab = demo::boxFromTo(45, -2, 0.00005, 60, 2, 6);
    demo::reportStep("tab through the plate's side", 0, tab);
    gc_JoinExtendGapFaces(plate, tab);
    demo::reportStep("tab after the gap join", 0, tab);
    std::printf("    one manifold body: %s\n", gc_JoinMakeManifoldBody(plate) == plate ? "the plate" : "none");

    // A circle of radius 5 about (0, 20) imprinted onto the top: the disc inside, the rest outside.
    mgPoint_c onTop(0, 20, 10);
    mgUnitVector_c up(0, 0, 1);
    gcEntityList_c faces;
    faces.add(plate->getPlanarFace(&onTop, &up));
    gcBody_w* disc = gcSheet_w::makeCircle(5.0, mgPoint_c(0, 20, 20), up);
    gcWire_w* wire = static_cast<gcWire_w*>(disc);
    suPtrArray split, sides;
    st = utStatus_c();
    vel_ImprintFaces(wire, faces, down, 1, &split, &sides, 0, &st);
    demo::reportStep("circle r 5 imprinted on the top", st.getMessageId(), plate);
    for (INT_PTR i = 0; i < split.GetSize(); ++i) {
        double area = 0;
        static_cast<gcFace_w*>(split.GetAt(i))->getArea(&area, 0.001);
        std::printf("    piece of area %8.3f on side %ld\n", area,
                    static_cast<long>(reinterpret_cast<std::intptr_t>(sides.GetAt(i))));
    }
    if (wire->isValid()) wire->destroy();
    tab->destroy();
    plate->destroy();
    gc_StopEngine();
}
