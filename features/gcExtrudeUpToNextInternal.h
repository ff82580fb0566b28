// Inside the extrusion: the steps that cut a swept body back at the next face of the target
// it runs into, for solids by a boolean with a copy of the target or by rays shot from the
// start face, for sheets by imprinting the target and trimming to the start faces (the
// exported ones for the tests).
#pragma once
#include "features/gcExtrudeUpToNext.h"

class gcEdge_w;
class gcTopEnt_w;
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
gcBody_w* gc_cutToNextFace(gcBody_w* target, gcBody_w* body, gcFace_w* startFace,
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
gcBody_w* gc_sectionAndPick(gcBody_w* body, gcBody_w* sheet, int sense,
                            const mgPoint_c& point, const mgUnitVector_c& direction,
                            double length, int cut);

// Trims a swept sheet where a copy of the target imprints it, to the faces of its start edges;
// a sheet the target does not meet stays as swept. 11116 without a start edge.
ZEPGCU_API utStatus_c gc_upToNextSheet(gcBody_w* target, gcBody_w* sheet, gcEdge_w* startEdge,
                                       const mgPoint_c& P0, const mgUnitVector_c& direction,
                                       double length);
