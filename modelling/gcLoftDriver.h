// The loft driver: a solid or sheet through an ordered list of planar sections (either end may
// be a point), optionally along guide curves and with end tangents or end faces. It prepares
// the sections (orientation, edge lists, matching vertices, guides), hands them to one of the
// three loft builders and caps the open ends with copies of the end sections.
#pragma once
#include "brep/gcBody.h"
#include "kernel/gcExport.h"
#include "modelling/gcLoftKnit.h"

class mgPoint_c;
class mgVector_c;
class suObList;
class utStatus_c;
class gcEdge_w;
class gcFace_w;
class gcWireXWire_w;

// The loft through count sections (planar one-face bodies; the first and the last may be null:
// point ends at their section points). records[i][s] (guideCount rows of count records) is
// guide i's meeting with section s, its first wire the guide. points[s] is where section s's
// walk starts (a point section's location); startEdges (may be null) one per section. closed
// joins the last section to the first (no caps). join and approximate go to the builders;
// cappingType is written only when caps are attached. guideTolerance is the guide refit's.
// endTangents (start, end; may be null): a vector longer than 1e-6 counts and is turned to the
// side of its end section's face normal in place. endFaceSlots (two; may be null) receive the
// start and end cap faces. seamFlags (count entries, may be null) choose the sections of the
// smooth-seam test.
// The sections are changed in place (negated, edges split, vertices moved) and the records'
// crossing points snapped; on a failure found before any edge is split they are as they came.
// The new body, or null with the status (when given) saying why: 11504 for fewer than two
// sections, for neighbouring sections that cross each other and for an inner section the loft
// enters and leaves on one side (it folds back); orientation and ordering statuses; 11946 from
// the guide refit; 11947 when unequal edge counts average more than 25 a section; 11948 when
// the sections' edges cannot be matched (no edges at all included) or the result fails the
// kernel's check (a twisted correspondence); 11955 when a guide misses every vertex of a
// section; 11945 when capping fails; and the builders' own statuses (11948 where a builder
// gives no body and no status).
ZEPGCU_API gcBody_w* gc_makeBlendBody(int count, gcBody_w** sections, int guideCount, gcWireXWire_w*** records,
                                      mgPoint_c* points, gcEdge_w** startEdges, int closed, int join,
                                      int approximate, gcBodyType bodyType, gcSheetEndCappingType& cappingType,
                                      double guideTolerance, mgVector_c* const endTangents, suObList& startFaces,
                                      suObList& endFaces, int identityOption, gcFace_w** const endFaceSlots,
                                      utStatus_c* status, int* seamFlags);

// Removes startEdges[s] from section s's edge and sense lists (the entries after it move up, a
// filler of a null edge and sense 1 goes last) and lowers counts[s]; a section whose start edge
// is null or not listed stays as it is. startEdges may be null (nothing done).
ZEPGCU_API void gc_removeStartEdges(int count, gcEdge_w** startEdges, int* counts, gcEdge_w*** edges, int** senses);

// positions[s] (null for a section without edges) holds guideCount + 1 loop vertex indices of
// the guides in section s, the last its edge count. In a section whose guide positions are all
// equal, the positions after the widest gap (the first largest difference of consecutive
// positions) of the last section before it with distinct positions (else the first after it)
// are set to the section's edge count, so the guides are spread round the loop as there.
ZEPGCU_API void gc_spreadDegenerateGuidePositions(int count, int guideCount, int* counts, int** positions);

// Gives the edges of each run of consecutive edges with one EDGE_ID in the m edges of a section
// (cyclically; null entries skipped) ids of their own: the first of the run keeps the id, the
// k-th after it loses its EDGE_IDs and gets id x 1000 + k (the id is kept where that would not
// fit in 32 bits). Edges without an id are left alone.
ZEPGCU_API void gc_splitEdgeIdRuns(int m, gcEdge_w** edges);
