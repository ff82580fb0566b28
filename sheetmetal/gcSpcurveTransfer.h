// Inside the plane-cylinder mapping, the steps both directions share: an edge's curve carried
// from one surface to the other through its surface-parametric form, the curves and edge
// scratch bodies of the direct routes, loop walks and the trim to the new outline. Not installed.
#pragma once
#include "kernel/gcExport.h"
#include "zepmfcu/utStatus.h"
#include <functional>
#include <vector>

class mgPoint_c;
class gcEdge_w;
class gcFace_w;
class gcLoop_w;
class gcSurface_w;
class gcEntityList_c;
class gcRealList_c;

// The edge's trimmed curve made an SP-curve on `from`, its control points rewritten by
// mapPoints (dimension, control list) and made again on `to`; the new curves appended. 20018
// when a kernel step fails or the data do not add up; mapPoints' status when it fails.
utStatus_c gc_transferSpEdge(gcEdge_w* edge, gcSurface_w* from, gcSurface_w* to,
                             const std::function<utStatus_c(int, gcRealList_c*)>& mapPoints, gcEntityList_c* curves);
// Appends the trimmed curve of the new edge to curves and deletes the edge's scratch body; 0
// for a null edge.
int gc_takeEdgeCurve(gcEdge_w* edge, gcEntityList_c* curves);
// 1 when the surface's closest point to p is p (within 1e-8).
int gc_liesOnSurface(gcSurface_w* surface, const mgPoint_c& p);
// The loop's edges in loop order.
std::vector<gcEdge_w*> gc_loopEdgesInOrder(gcLoop_w* loop);
// Trims the body of face at the new edges, keeping what is reached from keep (PK_BODY_trim).
void gc_trimToNewEdges(gcFace_w* face, const gcEntityList_c& newEdges, gcFace_w* keep);
// Deletes the curves of the list (free curves) and empties it.
void gc_deleteCurves(gcEntityList_c& curves);
// An edge whose own curve is an SP-curve gets a B-curve of the same shape instead, its C0 knots
// smoothed (DETGEO, ATTGEO); 1 when replaced, 0 for other edges or when the kernel refuses.
ZEPGCU_API int gc_replaceSpcurveGeometry(gcEdge_w* edge);
