// The planar-face search of the hole features, exported for the host.
#pragma once
#include "kernel/gcExport.h"

class gcBody_w;
class gcFace_w;
class mgPoint_c;

// The first face of the body (kernel order) on a plane that holds the point within 1e-8; null
// when none does, or for a null body or point.
ZEPGCU_API gcFace_w* gc_GetPlanarFace(gcBody_w* body, mgPoint_c* point);
