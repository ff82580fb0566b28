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
