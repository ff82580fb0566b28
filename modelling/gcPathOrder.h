// Path preparation of the path sweep: the path wire's edges ordered into a chain from the
// start point, the bounding-plane flag and direction at every path vertex, and three small
// helpers (the swept angle of an arc, a point turned about an axis, the sweep's topology value).
#pragma once
#include "kernel/gcExport.h"

class mgPoint_c;
class mgVector_c;
class mgUnitVector_c;
class gcBody_w;
class gcEdge_w;
class gcFace_w;

// The path body's edges into *edges (kernel memory, gc_MemoryFree) in path order from the start
// point, and one flag per edge into *reversed (new[]): 1 when the edge runs against the path.
// Returns the edge count; 0 (both outputs null, nothing left allocated) when consecutive edges
// share no end point or the path has no edges.
ZEPGCU_API int gc_orderPathEdges(gcBody_w* path, const mgPoint_c& start, gcEdge_w*** edges, int** reversed);

// Per path vertex k = 0..n a flag (1: the segment is bounded by a plane there) into *flags and a
// direction into *dirs (both new[], n + 1 entries): the tangent, the corner bisector or a
// bounding face's normal. startFace and endFace may be null; extend holds the start and end
// cap-extension switches (a set switch keeps its face from flagging the vertex). A closed path
// with a corner may be reversed in place (edges, reversed flags, flags and directions).
// perpendicular (profile normal along the path at its start) and noCorner are written only for
// a path of several edges and may be null. Returns 1 when the path is closed.
ZEPGCU_API int gc_getPathVertexDirections(int n, gcEdge_w** edges, const mgUnitVector_c& profileNormal,
                                          gcFace_w* startFace, gcFace_w* endFace, const int* extend,
                                          int* reversed, int** flags, mgVector_c** dirs, int* perpendicular,
                                          int* noCorner);

// Centre, unit axis and signed swept angle (negated for a reversed edge; a closed edge is a
// full turn, 6.2831853071796, either way) of a circular edge; radius when asked. Outputs stay
// untouched for an edge that is not circular.
ZEPGCU_API void gc_getArcSweepData(gcEdge_w* edge, int reversed, mgPoint_c* centre, mgUnitVector_c* axis,
                                   double* angle, double* radius);

// The point turned by angle (right hand about axisDir) about the axis through axisPoint.
ZEPGCU_API mgPoint_c gc_rotatePointAboutAxis(const mgPoint_c& point, double angle, const mgPoint_c& axisPoint,
                                             const mgUnitVector_c& axisDir);

// Loops of all faces plus vertices minus edges; less the segment index when the profile has one
// edge. The sweep compares it after every lofted segment.
ZEPGCU_API int gc_getPathSweepEulerValue(gcBody_w* body, int oneEdgeProfile, int segment);
