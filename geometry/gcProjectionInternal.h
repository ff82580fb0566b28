// Shared by the body intersection and the two projections (modelling/gcProjectionSweeps.cpp).
#pragma once

class gcBody_w;
class gcCurve_w;
class CDWordArray;

// Every face of a (outer loop) against every face of b (inner loop), both in kernel order: at
// most 40 curves, each with the "FROM_EDGE_ID" of a's face as first id and, as second id, the
// "TRACK_FACE" of b's face (secondIsTracking) or its "FROM_EDGE_ID". A set whose first curve
// branches is deleted: 0 curves and a null array.
int gc_collectFaceIntersections(gcBody_w* a, gcBody_w* b, gcCurve_w*** curves, CDWordArray* firstIds,
                                CDWordArray* secondIds, bool secondIsTracking);
