// Small wire bodies that mark places in the model: a flat arrow outline and a three-armed point
// cross. The bodies belong to the caller.
#pragma once
#include "kernel/gcExport.h"

class gcBody_w;
class mgPoint_c;
class mgUnitVector_c;
class mgXform_c;
template <class T> class suDynamicArray;

// The closed seven-edge outline of an arrow (a wire body, not faced) along direction at point,
// flat in the plane of the frame's z axis and 50 / (frame scale) long, so that it keeps its size
// on screen; with tipAtPoint the tip lies on the point, else the arrow starts there. outline
// (may be null) receives the points A, B, C, tip, D, E, F. Null for a frame scale below 1e-8, a
// null point or direction, or a kernel fault.
ZEPGCU_API gcBody_w* gc_makeArrow(const mgXform_c& frame, mgPoint_c* point, mgUnitVector_c* direction,
                                  int tipAtPoint, suDynamicArray<mgPoint_c>* outline);
// One wire body of three line edges through the point along x, y and z, each armLength to
// either side. Null on a kernel fault (nothing left behind).
ZEPGCU_API gcBody_w* gc_makePoint(const mgPoint_c& point, double armLength);
