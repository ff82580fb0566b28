// Equal edge counts for the sections of a loft: the mean vertex positions of the richest
// sections along their loops, and the splitting of every poorer section's edges to match, so
// that edge i of every section can be joined to edge i of the next.
//
// Section edge lists: per section an edge count, an edge array and a sense array (1: the coedge
// runs along its edge) in walking order from the section point; every array has room for the
// largest count. Vertex fractions are the vertices' positions along the loop from the section
// point by summed edge chords (one edge: its length), divided by the total.
#pragma once
#include "kernel/gcExport.h"

class mgPoint_c;
class gcEdge_w;

// Splits edges in place so that every section with edges has the largest count: a single closed
// edge at the richest sections' mean vertex directions from their centres (else at their mean
// vertex fractions from its section point), any other section by vertex insertion. The counts
// are not updated. 1 when every poorer section was split (or none needed it); 0 when any failed
// (the others are still treated; a failed section is as it was) or a section with edges has no
// length.
ZEPGCU_API int gc_equaliseSectionEdgeCounts(int sectionCount, int* edgeCounts, mgPoint_c* sectionPoints,
                                            gcEdge_w*** edges, int** senses);

// Splits the edgeCount edges at the front of one section's arrays (room for targetCount) so that
// it has targetCount edges: each inner vertex takes the reference vertex slot nearest to its own
// fraction (referenceFractions: targetCount + 1 entries; ownFractions: edgeCount + 1), slots made
// increasing and the last inner one pulled to targetCount - 1, then every edge split at the
// reference fractions between its slots. 1 on success; 0 when the slots leave an edge no room
// (nothing changed) or a split fails (every split of this call merged back, the arrays restored).
ZEPGCU_API int gc_insertSectionVertices(int targetCount, int edgeCount, gcEdge_w** edges, int* senses,
                                        double* referenceFractions, double* ownFractions);
