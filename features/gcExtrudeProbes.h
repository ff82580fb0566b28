// The loop of imprinted edges next to a face, which the extrusion and the sheet-metal line
// cut both collect.
#pragma once
#include "kernel/gcExport.h"
#include "kernel/gcEntityList.h"

class gcFace_w;

// Splits edges into the loop next to the face's surface (appended to loop) and the others
// (appended to rest when given), both in list order. The loop is flooded through shared
// vertices from the last edge that lies next to the surface. 0 (lists untouched) when edges
// is empty or no edge lies next to the surface; else 1.
ZEPGCU_API int gc_collectEdgeLoop(gcFace_w* face, gcEntityList_c* edges, gcEntityList_c* loop,
                                  gcEntityList_c* rest);
