// Wires and sketches projected onto faces and bodies as curves, the face intersections they rest
// on, and small edge lookups of the lofts, guided sweeps and bend code: tangent meeting, an edge
// found by its points, a wire less one edge, the faces that carry an edge.
// Curve arrays handed out are new[] arrays owned by the caller, as is every curve in them; the
// two id arrays get one entry per curve, in curve order.
#pragma once
#include "kernel/gcExport.h"

class gcBody_w;
class gcCurve_w;
class gcEdge_w;
class gcFace_w;
class gcEntityList_c;
class mgPoint_c;
class mgVector_c;
class utStatus_c;
class suObList;
class CDWordArray;

// At most this many curves come out of a projection or body intersection; later ones are deleted.
constexpr int gcMaxProjectionCurves = 40;

// The wire swept along direction cuts copies of the target faces: one curve per crossing, the
// first id the "FROM_EDGE_ID" of the swept face (the wire edge it came from), the second the
// "TRACK_FACE" of the target face (0 without one). Status 10975 when the faces make no sheet,
// 10472 when the wire does not sweep (severity 2; otherwise the status is left alone). Returns
// the number of curves; 0 with a null array when the curves branch at the first one.
// Defined in modelling/ (the sweeps live there).
ZEPGCU_API int gc_projectWireOntoFaces(gcEntityList_c* faces, gcBody_w* wire, mgVector_c direction,
                                       gcCurve_w*** curves, CDWordArray* firstIds, CDWordArray* secondIds,
                                       utStatus_c* status);
// Two sketch wires, each swept along its own direction across the boxes of both, cut into each
// other: the 3D curves both sketches show. Both ids are "FROM_EDGE_ID" values (the first from
// the first wire's sweep). Returns the number of curves, 0 with a null array on failure.
// Defined in modelling/.
ZEPGCU_API int gc_projectSketchOntoBody(gcBody_w* sketch, mgVector_c direction, mgVector_c secondDirection,
                                        gcBody_w* second, gcCurve_w*** curves, CDWordArray* firstIds,
                                        CDWordArray* secondIds);

// Every face of a against every face of b (both in kernel order): their intersection curves, at
// most 40, the first id the "FROM_EDGE_ID" of a's face, the second the "TRACK_FACE" of b's.
// 0 curves and a null array when the first curve branches (the ids keep what was appended).
ZEPGCU_API int gc_intersectBodyFaces(gcBody_w* a, gcBody_w* b, gcCurve_w*** curves, CDWordArray* firstIds,
                                     CDWordArray* secondIds);
// The intersection curves of two faces: lines and circles as they are, other curves as B-curves.
// A new array owned by the caller; 0 and a null array when there are none.
ZEPGCU_API int gc_intersectFaces(gcFace_w* first, gcFace_w* second, gcCurve_w*** curves);
// 1 for at most two curves; else 0 when the first curve's start, or its end, meets an end of
// more than one other curve (the set branches there), 1 otherwise.
ZEPGCU_API int gc_checkFirstCurveEnds(int count, gcCurve_w** curves);

// 1 when the edges share an end and their tangents there are parallel in either sense.
ZEPGCU_API int gc_areEdgesTangent(gcEdge_w* first, gcEdge_w* second);
// The first edge of the body (kernel order) whose ends are points[0] and points[1] (either way
// round) and whose mid point is points[2]; null when none.
ZEPGCU_API gcEdge_w* gc_findEdgeByPoints(gcBody_w* body, mgPoint_c* points);
// A new wire body of all the body's edges but this one (kernel order); the body itself when the
// edge is not one of its edges, null when no edge is left.
ZEPGCU_API gcBody_w* gc_removeEdgeFromWire(gcBody_w* body, gcEdge_w* edge);
// The candidate faces on which the edge's ends and mid point lie (within 1e-6), each once, into
// out (emptied first); without all the search stops at the first. Returns the number found, 0
// for a null edge.
ZEPGCU_API int gc_getFacesThroughEdge(gcEdge_w* edge, suObList* candidates, int all, suObList* out);
