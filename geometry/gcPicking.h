// Services of ray picking: the start of a ray moved onto a box, and the point of a face nearest
// a point with the face's outward normal there.
#pragma once
#include "kernel/gcExport.h"
#include "mathgeom/mgPoint.h"

class mgBBox_c;
class gcFace_w;

// Moves the ray's start onto the box, axis by axis (x, y, z), into out: 1 when the ray reaches
// the box (a start inside it is kept), 0 when it runs away from it or lies outside a slab it
// runs parallel to. The moved point is not tested against the box again.
ZEPGCU_API int gc_ClipRay(const mgPoint_c& start, const mgUnitVector_c& direction, const mgBBox_c& box,
                          mgPoint_c& out);
// The point of the face nearest the point and the face's outward unit normal there; outputs
// untouched when the kernel fails.
ZEPGCU_API void gc_PointOnFace(gcFace_w* face, mgPoint_c* point, mgPoint_c* out, mgUnitVector_c* normal);
