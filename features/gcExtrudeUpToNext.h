// Extrusion up to next (end type 2): a swept body is cut back at the next face of the target
// it runs into, for solids by a boolean with a copy of the target or by rays shot from the
// start face, for sheets by imprinting the target and trimming to the start faces.
#pragma once
#include "kernel/gcExport.h"
#include "zepmfcu/utStatus.h"

class gcBody_w;
class gcEdge_w;
class gcFace_w;
class gcTopEnt_w;
class mgPoint_c;
class mgUnitVector_c;
class mgXform_c;

// Replaces *body (a swept solid) by its part up to the next face of the target, or by null.
// cut 0 keeps the part outside the target, cut 1 the part inside. 10181 without a start face;
// 10177, 11805 or the warning 10724 from the steps below.
ZEPGCU_API utStatus_c gc_upToNextSolid(gcBody_w* target, gcBody_w** body, gcFace_w* startFace,
                                       const mgPoint_c& P0, const mgUnitVector_c& direction,
                                       double length, int cut, int noNesting);

// The boolean step: the swept body less (cut 0) or within (cut 1) a copy of the target, one
// piece chosen. farPoint (may be null) is a point of the far cap. Null when the boolean gave
// nothing usable; *status may be set (11805, 10724, 10177).
ZEPGCU_API gcBody_w* gc_cutToNextFace(gcBody_w* target, gcBody_w* body, gcFace_w* startFace,
                                      const mgPoint_c& P0, const mgUnitVector_c& direction, int cut,
                                      const mgPoint_c* farPoint, utStatus_c* status);

// Cuts body (a copy that may be consumed; keep is its start face) at the face that a ray hit:
// through the sheet of the imprint loop when it can, else by the face's surface, else by a
// plane at the far side of the face's box. transform (may be null) moves the loop sheet.
ZEPGCU_API gcBody_w* gc_trimAtHitFace(gcBody_w* body, gcFace_w* hitFace, gcTopEnt_w* keep,
                                      const mgPoint_c& hitPoint, const mgUnitVector_c& direction,
                                      double length, int cut, const mgXform_c* transform);

// Sections the body by the sheet (turned over when sense is 0) and returns the piece chosen on
// copies first: the last piece without a planar face through the far point, point + length x
// direction, that with cut 0 has one through point. Null when no piece qualifies.
ZEPGCU_API gcBody_w* gc_sectionAndPick(gcBody_w* body, gcBody_w* sheet, int sense,
                                       const mgPoint_c& point, const mgUnitVector_c& direction,
                                       double length, int cut);

// Trims a swept sheet where a copy of the target imprints it, to the faces of its start edges;
// a sheet the target does not meet stays as swept. 11116 without a start edge.
ZEPGCU_API utStatus_c gc_upToNextSheet(gcBody_w* target, gcBody_w* sheet, gcEdge_w* startEdge,
                                       const mgPoint_c& P0, const mgUnitVector_c& direction,
                                       double length);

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
