// Drafted extrusion ends: the side faces of swept bodies tapered about the profile plane,
// with a fallback that first cuts the sweep at its end entity.
#pragma once
#include "kernel/gcExport.h"
#include "zepmfcu/utStatus.h"

class gcBody_w;
class gcFace_w;
class gcEntityList_c;
class gcEndSpec_c;
class mgPoint_c;
class mgUnitVector_c;

// Drafts every solid result of the pass in place in the list; the angle's sign follows the
// end's draft direction and the nesting of the profile (n x n matrix, row i for result i).
utStatus_c gc_draftSolidEnds(gcBody_w* target, gcEntityList_c* results, mgPoint_c* point,
                             mgUnitVector_c* direction, gcEndSpec_c* endSpec, int* nesting,
                             int pass);

// Sheet extrusions are not drafted: 11115 when there is any result.
utStatus_c gc_draftSheetEnds(gcEntityList_c* results, mgPoint_c* point,
                             mgUnitVector_c* direction, gcEndSpec_c* endSpec, int pass);

// The fallback: imprints the end entity on *body, cuts the body just beyond the imprint and
// drafts the piece that keeps the start face; that piece replaces *body. 10317 on failure.
utStatus_c gc_draftEndByImprint(gcBody_w* target, gcBody_w** body, gcFace_w* startFace,
                                mgUnitVector_c* direction, double angle,
                                gcEndSpec_c* endSpec, int pass);
