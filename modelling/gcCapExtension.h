// End caps of the path sweep: a cap pushed along its normal until it passes a bounding face
// (the extension marked by a composite identity of the path edge), and the two caps of a closed
// path removed so that the body is knitted shut along their edges.
#pragma once
#include "kernel/gcExport.h"

class mgVector_c;
class gcBody_w;
class gcEdge_w;
class gcFace_w;
class gcEntityList_c;
class suObArray;

// The push along the planar cap's unit normal that takes the cap past the target face: the
// larger distance of the cap box's corners to the face, divided by the cosine between the cap
// normal and the approach of the farther corner, never more than 10 times the two distances
// together, then 1.2 times that. Written to *out when given; the path edge is not used.
ZEPGCU_API mgVector_c gc_getCapExtension(mgVector_c* out, gcEdge_w* pathEdge, gcFace_w* cap, gcFace_w* target);

// Pushes the far cap (ends entry 0) past endFace and the start cap (entry 1) past startFace
// (either may be null), each by a linear cap sweep whose side faces join lateral and take the
// last (first) path edge's identities as a composite id (1000 x id + 2, or + 1 at the start;
// the id itself when that would not fit). The path edges keep their own ids. Afterwards ends
// holds the far cap first and the start cap second again. An extension that fails leaves the
// body as it was before it.
ZEPGCU_API void gc_extendEndCaps(gcEdge_w* firstPathEdge, gcEdge_w* lastPathEdge, gcFace_w* startFace,
                                 gcFace_w* endFace, suObArray& records, gcEntityList_c* lateral,
                                 gcEntityList_c* ends);

// A closed path's caps (ends entries 0 and 1) lie on each other: when their edges match one for
// one, both are deleted and the body knitted along the pairs into a solid. ends is emptied. 1
// when knitted, else 0 (the caps stay when they do not match).
ZEPGCU_API int gc_knitClosedPathCaps(gcBody_w* body, gcEntityList_c* ends);
