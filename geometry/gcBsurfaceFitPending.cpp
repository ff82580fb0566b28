// Stands in for the boundary fit until its own translation unit is linked: a weak definition
// that any strong one replaces. It reports "the data allow no fit" (the surface itself).
#include "geometry/gcBsurface.h"

__attribute__((weak)) gcSurface_w* gcBsurface_w::fitToBoundaryCurves(gcBcurve_w*, gcBcurve_w*, int, int*) {
    return this;
}
