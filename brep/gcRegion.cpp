/*
 * Asks the kernel afresh for a region's body and solidity on each call, storing nothing, and turns
 * a kernel fault into null or 0.
 */
#include "brep/gcRegion.h"
#include "brep/gcBody.h"
#include "kernel/gcKernelLock.h"
#include "edsps/pk.h"

gcBody_w* gcRegion_w::getBody() const {
    PK_ENTITY_t body = 0;
    if (gc_kernelCall([&] { return PK_REGION_ask_body(tag(), &body); }) != 0) return nullptr;
    return gc_wrap<gcBody_w>(body);
}

int gcRegion_w::isSolid() const {
    PK_LOGICAL_t solid = 0;
    if (gc_kernelCall([&] { return PK_REGION_is_solid(tag(), &solid); }) != 0) return 0;
    return solid ? 1 : 0;
}
