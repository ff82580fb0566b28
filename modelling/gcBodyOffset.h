// Thickening sheets into solids and offsetting bodies, in place (the workers behind
// gcBody_w::makeThicken and gcBody_w::makeOffset; the sheet-metal code calls them too).
#pragma once
#include "kernel/gcExport.h"
#include "zepmfcu/utStatus.h"

class gcBody_w;

// Thickens the sheet in place (mode 0: front = distances[0]; 1: back = distances[0]; 2: front
// = distances[0], back = distances[1]; other: 0 and 0). With identityFlag the identities of
// each sheet edge pass to the side face made from it. The sheet (now a solid) or null; on
// failure the status (when given) is 10929, severity 2.
ZEPGCU_API gcBody_w* gc_thickenSheet(gcBody_w* sheet, double* distances, int mode, int kernelOption,
                                     int identityFlag, int notRead, utStatus_c* status);
// The offset tolerance: 1 % of the distance, at least 1e-6.
ZEPGCU_API double gc_offsetTolerance(double distance);
// Offsets every face of the body in place by distance (mode 1: by -distance). The body or
// null; on failure the status (when given) is 10929, severity 2.
ZEPGCU_API gcBody_w* gc_offsetBody(gcBody_w* body, double distance, int mode, int notRead,
                                   utStatus_c* status);
