// The extrusion feature: planar profiles (or open wires) swept along a direction and ended as
// a gcEndSpec_c asks, in one pass per used end, the two halves united profile by profile.
#pragma once
#include "kernel/gcExport.h"
#include "brep/gcBody.h"
#include "zepmfcu/utStatus.h"

class gcEntityList_c;
class gcEndSpec_c;
class mgUnitVector_c;
class suObArray;

// The host's extrusion. One result body per profile in results (profile order); the caller
// owns them on success, and on failure the list holds none. The target is never changed
// (only the imprint steps may add edges to the body of an end face).
ZEPGCU_API utStatus_c vel_MakeExtrudedBody(gcBody_w* target, gcEntityList_c* profiles,
                                           mgUnitVector_c* direction, gcEndSpec_c* endSpec, int cut,
                                           double* depth, gcEntityList_c* results, int* nesting,
                                           suObArray& surfaceIds, gcBodyType bodyType);
