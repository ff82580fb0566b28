// The silhouette tests' view planes: kernel planes through the origin.
#pragma once
#include "edsps/ki.h"
#include "geometry/gcSurface.h"
#include "kernel/gcKernelLock.h"
#include "mathgeom/mgPoint.h"

namespace zep::drawing {

inline gcPlane_w* planeThroughOrigin(mgVector_c normal) {
    double root[3] = {0.0, 0.0, 0.0};
    int p = 0, ifail = 0;
    gc_kernelCall([&] { CRPLSU(root, normal, &p, &ifail); });
    return ifail == 0 ? gc_wrap<gcPlane_w>(p) : nullptr;
}

} // namespace zep::drawing
