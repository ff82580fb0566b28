// A B-curve fitted through a dense point sequence within a tolerance: the points are thinned by
// a chord corridor, interpolated, and the points the first curve misses are kept as well.
#pragma once
#include "kernel/gcExport.h"
#include "mathgeom/suDynArray.h"

class gcCurve_w;
class mgPoint_c;
class mgVector_c;

// The curve through a reduced set of the n points (params: one per point, or null for chord
// length) such that every dropped point was within tol of the first fit; the end vectors bind
// the ends when longer than 4/3 tol. The result belongs to the caller; null for a polyline of
// zero length or when the kernel fits nothing. Outputs, each when given: the number of kept
// points, a new array of them (delete[]), their indices (appended to *keptIndices, or a new
// array there when it is null) and the largest distance of a dropped point from the first fit.
ZEPGCU_API gcCurve_w* gc_fitBcurveToPoints(int n, mgPoint_c* pts, double tol, mgVector_c* startTangent,
                                           mgVector_c* endTangent, const double* params, int* keptCount,
                                           mgPoint_c** keptPts, suDynamicArray<int>** keptIndices,
                                           double* maxDeviation);
