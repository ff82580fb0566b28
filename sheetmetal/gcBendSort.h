// The comparisons, in the qsort form, with which a bend orders its adjacent bends and faces
// by their distance from a reference point that the sort sets before it runs: nulls last,
// keys within 1e-16 of each other equal.
#pragma once
#include "kernel/gcExport.h"

// Elements are gcBendData_c*: the key is the start of the bend's fixed coedge.
ZEPGCU_API int gc_compareBendsByStart(const void* a, const void* b);
// Elements are gcFace_w*: the key is a point on the face.
ZEPGCU_API int gc_compareFacesByDistance(const void* a, const void* b);
