// A point of a body and the flip mark that asks for the sheet swept from a wire to be reversed.
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcVertex.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSession.h"
#include "edsps/pk.h"

mgPoint_c gcBody_w::getAPoint() {
    if (gcEdge_w* edge = getFirstEdge()) {
        mgPoint_c start, end;
        if (edge->getEndPts(&start, &end) >= 0) return start;
    }
    if (gcFace_w* face = getFirstFace()) return face->anyPointOn();
    int n = 0;
    PK_ENTITY_t* vertices = nullptr;
    mgPoint_c point;
    if (gc_kernelCall([&] { return PK_BODY_ask_vertices(tag(), &n, &vertices); }) == 0 && n > 0)
        point = gc_wrap<gcVertex_w>(vertices[0])->point();
    gc_MemoryFree(vertices);
    return point;
}

int gcBody_w::hasFlipAttribute() {
    if (!isWire()) return 0;
    return gcAttrib_w::getFromEntity(this, gcPointerAttrib_w::flipSheetFromWire_ad) != nullptr ? 1 : 0;
}

void gcBody_w::setFlipAttribute() {
    int one = 1;
    gcPointerAttrib_w::makeAttribute(this, gcPointerAttrib_w::flipSheetFromWire_ad, 1, &one);
}

void gcBody_w::removeFlipAttribute() { gcAttrib_w::destroyAllOnEntity(this, gcPointerAttrib_w::flipSheetFromWire_ad); }
