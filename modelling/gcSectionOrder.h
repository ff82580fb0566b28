// Section edge lists of a loft: each section's boundary as edges in walking order from its
// section point, with their senses (the orientation and start-fin members are gcWire_w's).
#pragma once
#include "kernel/gcExport.h"
#include "zepmfcu/utStatus.h"

class mgPoint_c;
class gcBody_w;
class gcEdge_w;

// Orders the sections (gcWire_w::orderSectionEdges) and fills, per section i, edgeCounts[i] with
// the number of its edges and edgeLists[i] / senseLists[i] with new[] arrays (the caller's) of
// its edges in walking order from the start fin and their senses (1: the fin runs with the
// edge). A start edge that still comes first is moved to the end of both lists. A null section
// gets count 0 and null lists. On failure the status says why and nothing is written.
ZEPGCU_API void gc_getSectionEdgeLists(utStatus_c* status, int count, gcBody_w** sections, mgPoint_c* points,
                                       gcEdge_w** startEdges, int* edgeCounts, gcEdge_w*** edgeLists,
                                       int** senseLists);
