// Fillet weld bead between two placed parts: the parts' copies are united, the edges where the
// two weld face sets meet are filleted with the weld size, and the unfilleted union is taken away
// from the filleted one, leaving the bead; its faces are sorted by the part they lie on.
#pragma once
#include "kernel/gcExport.h"
#include "zepmfcu/utStatus.h"
#include "mathgeom/mgXform.h"

class gcBody_w;
class suPtrArray;

// The kind of a weld's cross-section profile: 0 straight, 1 and 2 arcs bulging to either side.
enum gcWeldSurfaceType_e : int { gcWeldStraight = 0, gcWeldArc1 = 1, gcWeldArc2 = 2 };

// The bead of a fillet weld of the size (the fillet radius) between part1 and part2, each placed
// by its transform. weldFaces1 and weldFaces2 are the faces of each part the weld touches; the
// faces of marks3 and marks4 are carried to the bead as "other" faces. filletFlag is handed to
// the fillet as its replace flag; surfaceType is not read. On success *bead receives the bead
// (null when nothing is left; the caller owns it), beadFaces1 and beadFaces2 the bead faces lying
// on part 1 and part 2 and otherFaces the rest of the marked ones. The parts are left as they
// were. Failures: 11569 (no union; the subtraction failed), 11576 (the weld faces do not meet),
// 12237 (the bead falls apart), or the fillet's status; *bead is not written then.
ZEPGCU_API utStatus_c gc_WeldCreateFilletBead(gcBody_w& part1, gcBody_w& part2, suPtrArray& weldFaces1,
                                              suPtrArray& weldFaces2, suPtrArray& marks3, suPtrArray& marks4,
                                              mgXform_c placement1, mgXform_c placement2, int filletFlag,
                                              gcWeldSurfaceType_e surfaceType, double size, gcBody_w** bead,
                                              suPtrArray& beadFaces1, suPtrArray& beadFaces2,
                                              suPtrArray& otherFaces);
