// The guided loft: side faces that follow guide curves. One position curve a loop position runs
// through the corresponding vertex of every section (the guides at their positions, iso-curves
// of lofted surfaces between them); a side sheet is lofted between each pair of neighbouring
// position curves, and the sheets are joined and sewn as the unguided loft does.
#pragma once
#include "kernel/gcExport.h"
#include "brep/gcBody.h"

class gcCurve_w;
class gcEdge_w;
class mgPoint_c;
class mgVector_c;
class suObList;
class utStatus_c;

// n sections of m edges (edges[s] null for a point section at either end; senses parallel);
// startEdges (n, may be null): an edge per section whose position is left out; g guides (B-curves,
// rebuilt and reversed in place, still the caller's) crossing the loops at the vertices
// guidePositions[0..g) (guidePositions[g] = m); r: the section whose edges pass their identities
// (idOption) to the sheets; points: the section points, a point section's moved onto the common
// end of its neighbouring position curves; workTol: the share of a guide's range below which its
// knot spans are removed. closed, join, approx, bodyType, end tangents and face lists as for
// gc_makeBlendFromSectionEdges. The sewn loft, or null with the status (when given): 11943 when
// the guides cannot be made compatible, 11944 when the sections cannot be placed along the first
// guide, 10355 when an interval curve, surface or side sheet fails, 10907 when the sewing fails;
// nothing made here is left behind then.
ZEPGCU_API gcBody_w* gc_makeBlendAlongGuides(int n, int m, gcEdge_w*** edges, gcEdge_w** startEdges, int g,
                                             gcCurve_w** guides, int* guidePositions, int r, int** senses,
                                             mgPoint_c* points, int closed, int* join, int approx,
                                             gcBodyType bodyType, double workTol, mgVector_c* endTangents,
                                             suObList* startFaces, suObList* endFaces, int idOption,
                                             utStatus_c* status);
