// Modelling: a plate profile with a round hole swept into a solid, its lateral faces carrying
// the profile edges' identities, then a cylinder subtracted from it; the faces with their
// identity attributes and the volume after each step.
#include "demo/demoSection.h"
#include "demo/demoBodies.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcFaceId.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgBBox.h"
#include "mathgeom/mgPoint.h"
#include "modelling/gcSweep.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Values closer to zero than 1e-9 print as plain 0, so a height of -3e-12 shows as 0.00 and not
// -0.00.
double shown(double v) { return std::fabs(v) < 1e-9 ? 0.0 : v; }

// The face z = 5 of a block 40 x 30 x 10 with a hole of radius 5 along z, as a one-face sheet.
int plateProfile() {
    double centre[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, x = 40, y = 30, z = 10;
    // The cylinder runs from z = -15 to 15 while the block spans -5 to 5, so it overshoots both
    // faces by 10 and no end face of the tool is coplanar with the block.
    double base[3] = {0, 0, -15}, radius = 5, height = 30;
    int block = 0, tool = 0, fail = 0;
    gc_kernelCall([&] { CRBXSO(centre, axis, &x, &y, &z, &block, &fail); });
    gc_kernelCall([&] { CRCYSO(base, axis, &radius, &height, &tool, &fail); });
    int opts[1] = {15902}, data[1] = {0}, nopts = 1, results = 0, n = 0;
    gc_kernelCall([&] { BOPBYS(&block, &tool, &nopts, opts, data, &results, &n, &fail); });
    // The cut block is still reached through its own tag below, so the list of results can be
    // released at once.
    if (results != 0) gc_kernelCall([&] { DELIST(&results, &fail); });
    int top = 0;
    for (gcFace_w* f = gc_wrap<gcBody_w>(block)->getFirstFace(); f; f = f->getNextInBody()) {
        mgBBox_c box;
        f->getBBox(&box);
        // Both ends of the z range must sit at 5: the bottom face gives -5 and the side walls span
        // -5 to 5, so only the top face passes.
        if (f->isPlanar() && std::fabs(box.low().z - 5.0) < 1e-9 && std::fabs(box.high().z - 5.0) < 1e-9)
            top = f->tag();
    }
    int one = 1, sheet = 0;
    gc_kernelCall([&] { CRSHFA(&one, &top, &sheet, &fail); });
    // The block goes only after the sheet has been made from one of its faces.
    gc_kernelCall([&] { DELENT(&block, &fail); });
    return sheet;
}

std::string fromEdgeIds(gcFace_w* f) { return demo::attribInts(f, gcFaceIdAttrib_w::fromEdgeId_ad); }

void printFaces(gcBody_w* body, gcEntityList_c* ends) {
    int i = 0;
    for (gcFace_w* f = body->getFirstFace(); f; f = f->getNextInBody(), ++i) {
        mgBBox_c box;
        f->getBBox(&box);
        // The caps are recognised by pointer, the far one first in the list; a null list leaves
        // the role blank.
        const char* role = ends && f == ends->getAt(0) ? " (far cap)" : ends && f == ends->getAt(1) ? " (start cap)" : "";
        std::printf("    face %2d tag %4d %-9s z %6.2f..%6.2f  FROM_EDGE_ID %s%s\n", i, f->tag(),
                    f->isPlanar() ? "plane" : f->isCylindrical() ? "cylinder" : "other", shown(box.low().z),
                    shown(box.high().z), fromEdgeIds(f).c_str(), role);
    }
    double v = 0;
    body->getVolume(&v, -1.0);
    std::printf("    volume %.4f\n", v);
}

}  // namespace

ZEP_DEMO_SECTION(40, "Modelling") {
    gc_StartEngine(0, 0, 0);
    gcBody_w* profile = gc_wrap<gcBody_w>(plateProfile());
    int id = 1;
    // The ids must be in place before the sweep for the lateral faces to carry them. Four sides
    // and the hole's circle leave id at 6, hence id - 1 in the message.
    for (gcEdge_w* e = profile->getFirstEdge(); e; e = e->getNextInBody()) e->assignId(id++);
    std::printf("  profile: a 40 x 30 plate with a hole of radius 5, %d edges numbered 1..%d\n", id - 1, id - 1);

    mgVector_c up(0, 0, 20);
    gcEntityList_c lateral, ends;
    gcBody_w* solid = gc_GenericSweep(profile, &up, &lateral, &ends, nullptr);
    if (solid == nullptr) {
        std::printf("  the sweep failed\n");
        gc_StopEngine();
        return;
    }
    std::printf("  swept by 20 along z: %d faces, %d lateral (in profile edge order)\n", solid->getNumberFaces(),
                lateral.count());
    // Expected volume: (40 x 30 - 25 pi) x 20 = 22429.2037.
    printFaces(solid, &ends);

    // This cylinder covers x = 11 to 19, between the hole's rim at 5 and the plate's side at 20,
    // and passes right through the solid, which spans z = 5 to 25. It removes 16 pi x 20 =
    // 1005.3096, leaving 21423.8940.
    double base[3] = {15, 0, -10}, axis[3] = {0, 0, 1}, radius = 4, height = 60;
    int cyl = 0, fail = 0;
    gc_kernelCall([&] { CRCYSO(base, axis, &radius, &height, &cyl, &fail); });
    int count = 0;
    utStatus_c st = solid->subtract(gc_wrap<gcBody_w>(cyl), &count, nullptr);
    std::printf("  subtract a cylinder of radius 4 at x = 15: %s, %d piece(s)\n", st.isOk() ? "ok" : "failed", count);
    printFaces(solid, &ends);
    gc_StopEngine();
}
