/*
 * Creates kernel points and reads their coordinates back; each call's fault code is tested before
 * its result is used, so a failure gives null or a default point.
 */
#include "geometry/gcPoint.h"
#include "kernel/gcKernelLock.h"
#include "edsps/pk.h"

gcPoint_w* gcPoint_w::make(const mgPoint_c& position) {
    PK_POINT_sf_t sf;
    sf.position[0] = position.x;
    sf.position[1] = position.y;
    sf.position[2] = position.z;
    PK_ENTITY_t point = 0;
    const int fault = gc_kernelCall([&] { return PK_POINT_create(&sf, &point); });
    return fault == 0 ? gc_wrap<gcPoint_w>(point) : nullptr;
}

mgPoint_c gcPoint_w::getPoint() {
    PK_POINT_sf_t sf;
    const int fault = gc_kernelCall([&] { return PK_POINT_ask(tag(), &sf); });
    return fault == 0 ? mgPoint_c(sf.position[0], sf.position[1], sf.position[2]) : mgPoint_c();
}
