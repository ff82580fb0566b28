// The kernel's trim of a sheet at a set of edges, for the sheet-metal operations and the
// extrusion ends.
#pragma once
#include "kernel/gcExport.h"

class gcBody_w;
class gcEdge_w;
class gcFace_w;

// Trims the body at the edges: with keep 1 the faces reached from the given faces without
// crossing an edge stay and the others are deleted. Arguments go unchanged to the kernel; the
// result is not reported.
ZEPGCU_API void gc_trimBody(gcBody_w* body, int edgeCount, gcEdge_w** edges, int faceCount, gcFace_w** faces,
                            int keep);
