// Wire bodies whose edges run along given curves or along the edges of other bodies, and the
// kernel's body trim. Bodies made belong to the caller; input curves and edges stay the caller's.
#pragma once
#include "kernel/gcExport.h"

class gcBody_w;
class gcCurve_w;
class gcEdge_w;
class gcEntityList_c;
class gcTopEnt_w;
class CDWordArray;

// A body with one edge per curve (or one edge along all of them joined into one B-curve when
// join is set and they join), each along a copy of its curve: ids[i] (when given) becomes the
// "EDGE_ID" of the first edge of curve i, the first edge goes to firstEdge, and edgeList receives
// the edges in the order of the curves. What comes back is the scribe's: with param18 clear (the
// kernel's default scribe) edges that close one planar chain become a one-face sheet on the
// chain's plane, any other chain a wire body; with param18 set (kernel interface parameter 18 is 1
// around each scribe) every chain stays a wire, closed or not. A count of 0 gives a minimum body.
// Null on any kernel fault (nothing left behind).
ZEPGCU_API gcBody_w* gc_makeBodyFromCurves(int count, gcCurve_w** curves, int join, CDWordArray* ids,
                                           gcEdge_w** firstEdge, int param18, gcEntityList_c* edgeList);
// A body along copies of the edges' curves, made as gc_makeBodyFromCurves makes it with param18
// clear (null entries skipped; with convert set every curve other than a line or circle becomes a
// B-curve, ellipses too unless keepEllipses): a wire, or a one-face sheet when the edges close a
// planar loop, its face given a surface. Null for a count of 0 or less or on failure.
ZEPGCU_API gcBody_w* gc_makeBodyFromEdges(int count, gcEdge_w** edges, int convert, int join, CDWordArray* ids,
                                          int keepEllipses);
// The kernel's body trim (PK_BODY_trim) with the arguments as given.
ZEPGCU_API void gc_trimBody(gcBody_w* body, int nEdges, gcTopEnt_w** edges, int nFaces, gcTopEnt_w** faces,
                            int keep);
