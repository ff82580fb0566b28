// Inside the extrusion: one pass per used end and the sweep step every end condition shares.
#pragma once
#include "features/gcExtrude.h"

// One half of the extrusion: pass 0 along the direction (end 0), pass 1 along it reversed
// (end 1). The bodies are appended to results.
utStatus_c gc_extrudeOnePass(gcBody_w* target, gcEntityList_c* profiles,
                             mgUnitVector_c* direction, gcEndSpec_c* endSpec, int cut,
                             int singleEnd, int pass, double* depth, gcEntityList_c* results,
                             int* nesting, suObArray& surfaceIds, gcBodyType bodyType);

// The sweep step of every end condition: the multi-profile sweep by length, then the drafted
// ends when the pass's end is drafted. On failure every body of results is deleted.
utStatus_c gc_sweepAndDraft(gcBody_w* target, gcEntityList_c* profiles,
                            mgUnitVector_c* direction, double length, int* nesting,
                            gcEntityList_c* results, suObArray& surfaceIds, int pass,
                            gcEndSpec_c* endSpec, gcBodyType bodyType);
