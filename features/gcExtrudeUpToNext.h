// Extrusion up to next (end type 2): the host's two searches for the next face of a target, a
// stepped face across a wall and the first face a grid of rays from a face reaches.
#pragma once
#include "kernel/gcExport.h"
#include "zepmfcu/utStatus.h"

class gcBody_w;
class gcFace_w;
class mgPoint_c;
class mgUnitVector_c;

// The stepped next face: from the plane of the planar face down a perpendicular wall to the
// face across it whose normal points along the direction. Null when there is none.
ZEPGCU_API gcFace_w* vel_getUpToNextFace(const gcBody_w* body, const gcFace_w* face,
                                         const mgUnitVector_c& direction);

// The first face of the target that a grid of rays from the face along the direction reaches
// (passing over the near hit when its parity says the ray starts outside with cut 1 or inside
// with cut 0), with the sample point the ray started from. 10177 when no ray hits a face.
// hitCount (may be null) grows by the number of hits.
ZEPGCU_API utStatus_c vel_hitBodyWithFace(gcBody_w* target, gcFace_w* face, mgUnitVector_c* direction,
                                          int cut, gcFace_w** hitFace, mgPoint_c& hitPoint,
                                          int* hitCount);
