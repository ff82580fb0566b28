// Whether a surface is cylinder-like along a direction.
#include "geometry/gcSurface.h"
#include "mathgeom/mgPoint.h"
#include <cmath>

// Gives the direction along which the surface is straight, or for a plane its normal, so a caller
// must read kind before using dir.
int gcSurface_w::getCylindricalDir(mgUnitVector_c* dir, int planeFlag, int* kind) const {
    if (kind) *kind = 0;
    if (this == nullptr) return 0;
    const int type = identity();
    mgUnitVector_c found;
    if (type == planeType()) {
        if (!planeFlag) return 0;
        if (kind) *kind = 1;
        found = gc_wrap<gcPlane_w>(tag())->normal();
    } else if (type == cylinderType()) {
        found = gc_wrap<gcCylinder_w>(tag())->axis();
    } else if (type == extruType()) {
        gc_wrap<gcExtruSurface_w>(tag())->getExtruDirection(&found);
    } else if (type == offsetType()) {
        gcSurface_w* base = nullptr;
        gc_wrap<gcOffsetSurface_w>(tag())->getData(&base, nullptr, nullptr);
        // Only one offset is unwrapped, and only over an extrusion, whose direction the offset
        // keeps.
        if (!base || base->identity() != extruType()) return 0;
        gc_wrap<gcExtruSurface_w>(base->tag())->getExtruDirection(&found);
    } else {
        return 0;
    }
    if (found.isNull()) return 0;
    if (dir) *dir = found;
    return 1;
}

int gcSurface_w::isCylindricalInDir(const mgUnitVector_c& dir, int planeFlag, int* kind) const {
    int foundKind = 0;
    mgUnitVector_c found;
    if (!getCylindricalDir(&found, planeFlag, &foundKind)) {
        if (kind) *kind = 0;
        return 0;
    }
    if (kind) *kind = foundKind;
    const double d = std::fabs(dir % found);
    // For a plane, found is the normal, so dir lies in the plane when the product is near 0.
    // Otherwise dir must be parallel in either sense, within about 0.00014 radians.
    if (planeFlag && foundKind == 1) return d < 1e-8 ? 1 : 0;
    return d > 0.99999999 ? 1 : 0;
}
