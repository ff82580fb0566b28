// Guides of a guided loft on the section loops: section edges split where guides cross them,
// guide curves fitted through the crossings, guides ordered along a section, and the loop
// vertex of every guide. The loft driver hands in its per-section arrays: edgeCounts[s] edges
// edges[s][0..] in walking order with senses[s][j] (1: the edge runs with the walk), and
// records[i][s], guide i's meeting with section s (its second wire null for a point section).
//
// Loop vertices of a section of k edges: vertex j is where edge j starts in walking order (its
// start point with sense 1, else its end point), vertex k where edge k - 1 ends.
#pragma once
#include "kernel/gcExport.h"
#include "zepmfcu/utStatus.h"

class mgPoint_c;
class gcCurve_w;
class gcEdge_w;
class gcWireXWire_w;

// Splits, for every section with edges, the edge each guide crosses at the crossing point
// unless it lies at an end of that edge (for a one-edge section: at its end vertex), within
// 1e-6. The two pieces take the edge's entry and the next one in walking order, the later
// entries moving up; when the first edge is split at the section point, the piece walked from
// there stays first and the other goes to the end of the loop. edges[s] and senses[s] must
// have room for one more entry per guide. Returns 1.
ZEPGCU_API int gc_splitSectionEdgesAtGuides(int sectionCount, int, int guideCount, gcWireXWire_w*** records,
                                            int* edgeCounts, int** senses, gcEdge_w*** edges, mgPoint_c* points);

// Turns each guide of (*guides)[0..guideCount) to run from section 0, snaps every crossing
// onto a section vertex within 1e-4, and makes the crossings knot points of the guide: a knot
// point near a crossing takes it (the guide then rebuilt through its knot points), a crossing
// between knots becomes a knot. A rebuilt guide that meets itself is not taken. OK always.
ZEPGCU_API utStatus_c gc_fitGuidesToSections(int sectionCount, int* edgeCounts, int guideCount,
                                             mgPoint_c* points, gcEdge_w*** edges, gcWireXWire_w*** records,
                                             gcCurve_w*** guides);

// Matches every guide's crossing with section s to a loop vertex (within 1e-6; the crossing
// then moved onto it) and, when their vertex indices do not ascend in guide order, sorts the
// guides (the curves and the record rows together) by vertex and rotates them so that the
// guide at the section point comes first. 1 when two guides share a vertex or there is no
// guide; 0 otherwise, and 0 with message 11957 (the guide's number) when a guide meets no
// vertex (status may be null).
ZEPGCU_API int gc_orderGuidesBySection(int s, int, int guideCount, gcCurve_w** guides, int edgeCount,
                                       gcEdge_w** edges, int* senses, mgPoint_c* point, gcWireXWire_w*** records,
                                       utStatus_c* status);

// Per guide the index of its loop vertex on section s, searched from the previous guide's
// vertex on (a vertex repeated by a null edge entry taken once), and the edge count last: a
// new[] array of guideCount + 1 entries, the caller's. An open loop that ends, rather than
// starts, at its section point is counted from that end. Null without edges or guides, for an
// edge that is no kernel edge, with several edges for one whose chord is below 5e-5, and when
// a guide meets no vertex.
ZEPGCU_API int* gc_getGuidePositions(int s, mgPoint_c* point, int guideCount, void*, int edgeCount, gcEdge_w** edges,
                                     int* senses, gcWireXWire_w*** records);
