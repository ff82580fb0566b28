// Small curve utilities: ordering curves into an end-to-end chain, the edges of a face's first
// loop in fin order, a curvature-following polyline over a span of a curve, and a B-spline
// interpolated through points.
#pragma once
#include "kernel/gcExport.h"

class gcCurve_w;
class gcEdge_w;
class mgPoint_c;
class mgVector_c;
class mgUnitVector_c;
class CDWordArray;

// Reorders curves[0..count) in place into one chain through curve 0, running from one free
// end to the other (curves are never reversed); slots after the chain are set to null (the
// curves left out are not deleted). ids (may be null) are reordered alike and cut to the
// chain's length. Returns the chain's length.
ZEPGCU_API int chainCurves(int count, gcCurve_w** curves, CDWordArray* ids);

// A B-spline curve through the points into *curve (null when the kernel fails). Tangents (may
// be null) bind the open ends; params (may be null) give one parameter per point; a first
// point equal to the last makes a closed periodic curve through count - 1 points, without
// tangents. *fault977 (may be null) is set to 1 when the kernel reported fault 977.
ZEPGCU_API void gc_makeBsplineFromPoints(int count, mgPoint_c* points, mgUnitVector_c* startTangent,
                                         mgUnitVector_c* endTangent, double* params, int flag,
                                         gcCurve_w** curve, int* fault977);

// The edges of the face's first loop in fin order, in a new array (delete[]) owned by the
// caller; returns their number. 0, with the output untouched, for a null face or output or a
// face without loops.
ZEPGCU_API int gc_getOrderedEdges(int face, gcEdge_w*** edges);

// The points of a polyline over the curve from t0 to t1 within the chord tolerance, thinned
// and refined to follow the curvature, in a new array (delete[]); unit tangents and curvature
// vectors (zero where the curvature is below 1e-6) in parallel arrays when asked. Returns the
// number of points.
ZEPGCU_API int gc_getCurveSpanPoints(gcCurve_w* curve, double t0, double t1, double chordTolerance,
                                     mgPoint_c** points, mgUnitVector_c** tangents, mgVector_c** curvatures);
