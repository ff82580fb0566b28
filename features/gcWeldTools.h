// Small services of the weld features: a point to attach a weld's annotation to, tracking marks
// on a weld sheet, planar end sheets between section wires, and section wires put in order along
// the weld path.
#pragma once
#include "kernel/gcExport.h"
#include "mathgeom/mgPoint.h"

class gcBody_w;
class gcEdge_w;
class gcSheet_w;
class suPtrArray;

// The mid point of the first edge of body (kernel order) that is not edge, when both are given;
// otherwise, or when that edge gives no mid point, of the first edge of bodies[i] that is not
// edges[i], for the first body that gives one. (0, 0, 0) when none does.
ZEPGCU_API mgPoint_c gc_getAttachPoint(gcBody_w* body, gcEdge_w* edge, suPtrArray& bodies, suPtrArray& edges);

// Every face of the sheet is tracked by baseId ("TRACK_FACE"); the edge at position j of the
// kernel order gets the identity baseId + j ("EDGE_ID"). Nothing for a null sheet.
ZEPGCU_API void gc_WeldAssignTracking(gcSheet_w* sheet, int baseId);

// A planar sheet bounded by the edges of b1 but e1, of b3, of b2 but e2 and of b4 (each body
// when given); null, leaving nothing behind, when flag is set or the edges bound no planar face
// the kernel accepts. The caller owns the sheet.
ZEPGCU_API gcSheet_w* gc_WeldMakePlanarSheet(int flag, gcBody_w* b1, gcEdge_w* e1, gcBody_w* b2, gcEdge_w* e2,
                                             gcBody_w* b3, gcBody_w* b4);

// Puts the n section wires (and their edges, in step) in order along the path wire: each by the
// parameter, on one B-spline through the path, of its vertex that lies on the path. Nothing
// changes when an argument is missing or the path gives no curve.
ZEPGCU_API void gc_WeldSortSections(gcBody_w* path, int n, gcBody_w** sections, gcEdge_w** edges);
