// Splitting the single closed edge of a loft section (a circle, an ellipse, a closed spline)
// into as many edges as the richest section has, so that the loft can join edge to edge: at
// the edge's extreme points in the richest sections' mean vertex directions, else at their
// mean vertex fractions from the section point. Also the section centre those directions are
// measured from, and the small tools every section splitter shares (walking direction, the
// vertex a split made, undoing splits).
//
// A section's edge array and sense array (1: the coedge runs along its edge) have room for m
// entries; on entry entry 0 holds the closed edge. The edge is split in place in its body.
#pragma once
#include "kernel/gcExport.h"
#include "mathgeom/mgPoint.h"
#include <vector>

class gcEdge_w;
class gcVertex_w;

// The centre of a section: of one circular or elliptic edge its centre, of one other edge
// (start + mid) / 2, of several edges the mean of (start + 2 mid + end) / 4. The origin for no
// edges.
ZEPGCU_API mgPoint_c gc_getSectionCentre(int count, gcEdge_w** edges);

// Splits edges[0] at its points farthest along the m directions (not necessarily unit; the
// direction of entry i is that of vertex i of the walk); entries 0 .. m-1 then hold the pieces
// in walking order, piece i starting at the point of direction i, each with the sense of the
// section. A start vertex of the edge stands in for the split point nearest to it. 1 on success;
// 0 when two consecutive directions give the same point (1e-6), a direction is zero or a split
// fails: the section is then as it was (added vertices merged away, entry 0 the edge).
ZEPGCU_API int gc_splitClosedEdgeByDirections(int m, mgVector_c* directions, gcEdge_w** edges, int* senses);

// Splits edges[0] at the fractions 1 .. m-1 of fractions (m + 1 entries, 0 to 1) of its length
// in walking order from the section point (the parameter fraction along the edge); a ring edge
// is first given a vertex at the section point. Result and failure as above.
ZEPGCU_API int gc_splitClosedEdgeByParameters(int m, mgPoint_c sectionPoint, double* fractions, gcEdge_w** edges,
                                              int* senses);

// ---- Shared by the section splitters (not exported) -----------------------------------------
// 1 when walking the edge with the coedge sense runs with the edge's curve.
int gc_walksWithCurve(gcEdge_w* edge, int sense);
// The vertex that splitting at point put between the pieces before and after it.
gcVertex_w* gc_vertexBetween(gcEdge_w* before, gcEdge_w* after, const mgPoint_c& point);
// Merges the vertices away (last first) with the kernel's MERGEN; 1 when every merge succeeded.
int gc_mergeVertices(const std::vector<gcVertex_w*>& vertices);
// The live edge that is left of original after its pieces were merged back: original itself
// when still alive, else the first live piece; null when none is.
gcEdge_w* gc_survivingEdge(gcEdge_w* original, const std::vector<gcEdge_w*>& pieces);
