// Topology walk: a block with a cylindrical hole through it, walked face by face and edge by
// edge through the wrappers, with surface kinds, normals, loop counts, curve kinds, lengths
// and the body's box.
#include "demo/demoSection.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "geometry/gcSurface.h"
#include "kernel/gcEnt.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgBBox.h"
#include "edsps/ki.h"
#include <cmath>
#include <cstdio>
#include <string>

namespace {

std::string kindName(int code) { return gcEnt_w::nameOfType(code).toUtf8(); }

// Rounding noise and negative zeros printed as 0.
double shown(double v) { return std::fabs(v) < 1e-9 ? 0.0 : v; }

// A block 40 x 30 x 10 centred at the origin minus a cylinder of radius 5 along z.
int makeBlockWithHole() {
    double centre[3] = {0.0, 0.0, 0.0}, axis[3] = {0.0, 0.0, 1.0}, x = 40.0, y = 30.0, z = 10.0;
    double base[3] = {0.0, 0.0, -15.0}, radius = 5.0, height = 30.0;
    int block = 0, tool = 0, fail = 0;
    gc_kernelCall([&] { CRBXSO(centre, axis, &x, &y, &z, &block, &fail); });
    if (fail != 0) return 0;
    gc_kernelCall([&] { CRCYSO(base, axis, &radius, &height, &tool, &fail); });
    if (fail != 0) return 0;
    int opts[1] = {15902}, data[1] = {0}, nopts = 1, results = 0, nresults = 0;
    gc_kernelCall([&] { BOPBYS(&block, &tool, &nopts, opts, data, &results, &nresults, &fail); });
    if (results != 0) {
        int ignored = 0;
        gc_kernelCall([&] { DELIST(&results, &ignored); });
    }
    return fail == 0 ? block : 0;
}

} // namespace

ZEP_DEMO_SECTION(30, "Topology walk") {
    gc_StartEngine(0, 0, 0);
    gcBody_w* body = gc_wrap<gcBody_w>(makeBlockWithHole());
    if (!body) {
        std::printf("block with hole not made\n");
        gc_StopEngine();
        return;
    }
    std::printf("block 40 x 30 x 10 with a hole of radius 5 along z\n");

    int faceCount = 0;
    for (gcFace_w* face = body->getFirstFace(); face; face = face->getNextInBody()) {
        ++faceCount;
        gcSurface_w* surface = face->getSurface();
        int loops = 0;
        face->getLoops(&loops, nullptr);
        std::printf("  face %d: %-9s loops %d", faceCount,
                    surface ? kindName(surface->identity()).c_str() : "none", loops);
        if (face->isPlanar()) {
            mgVector_c n = face->normal();
            std::printf("  normal (%g, %g, %g)", shown(n.x()), shown(n.y()), shown(n.z()));
        } else {
            // A curved face's normal depends on where it is asked: at a point of the face.
            mgPoint_c at = face->anyPointOn();
            mgUnitVector_c n;
            face->getSurfNormal(at, &n, nullptr);
            std::printf("  normal at (%g, %g, %g): (%g, %g, %g)%s", shown(at.x), shown(at.y), shown(at.z),
                        shown(n.x()), shown(n.y()), shown(n.z()), face->isFullCylinder() ? "  full cylinder" : "");
        }
        std::printf("\n");
    }

    int edgeCount = 0;
    for (gcEdge_w* edge = body->getFirstEdge(); edge; edge = edge->getNextInBody()) {
        ++edgeCount;
        mgPoint_c start, end;
        int vertices = edge->getEndPts(&start, &end);
        std::printf("  edge %2d: %-7s length %8.4f%s\n", edgeCount, kindName(edge->curveType()).c_str(),
                    edge->curveLength(), vertices == 0 ? "  ring edge, no vertices" : "");
    }

    mgBBox_c box;
    if (body->getBBox(&box)) {
        mgPoint_c lo = box.low(), hi = box.high();
        std::printf("  box (%g, %g, %g) .. (%g, %g, %g)\n", shown(lo.x), shown(lo.y), shown(lo.z), shown(hi.x),
                    shown(hi.y), shown(hi.z));
    }
    std::printf("%d faces, %d edges\n", faceCount, edgeCount);
    gc_wrap<gcEnt_w>(gc_tagOf(body))->destroy();
    gc_StopEngine();
}
