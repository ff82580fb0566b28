// Inside the core: the progress guard of knitting and the groups of the disjoint-sheet
// search (exported for the tests).
#pragma once
#include "brep/gcSheet.h"

// Progress guard of gcSheet_w::makeSolid (process-wide): unknitted edges of the last
// iteration (32768 at load) and the number of iterations counted (0 at load).
extern ZEPGCU_API int gc_lastUnknittedCount;
extern ZEPGCU_API int gc_knitIterationCount;
// Group i of gcSheet_w::findDisjointSheets: the list entries are registry handles of the
// heap lists (pointers are wider than the kernel's 32-bit list items).
ZEPGCU_API gcEntityList_c* gc_sheetGroupAt(gcEntityList_c& groups, int i);

// What one sewing call leaves: when it sewed nothing and left nothing unsewn, the given bodies
// are destroyed; otherwise every sewn and unsewn body and every problem entity (kernel tags).
ZEPGCU_API void gc_freeSewResults(gcBody_w** given, int nGiven, gcBody_w** sewn, int nSewn, gcBody_w** unsewn,
                                  int nUnsewn, int* problems, int nProblems);

// The loops rebuilt on a fresh copy of the surface (turned over when the surface is reversed
// against its standard form): each curve's SP-curve read as data (OUSPCU) and made again on the
// copy. 1 with the copy and the new loop lists (appended to rebuilt), which the caller deletes;
// 0 with nothing left behind.
ZEPGCU_API int gc_rebuildTrimLoops(gcSurface_w* surface, gcEntityList_c& loops, gcSurface_w** surfaceCopy,
                                   gcEntityList_c& rebuilt);
// The faces of a sheet on extrusions of circles and on revolutions of lines or straight
// B-curves given B-surface geometry over their boxes; on any failure the sheet is replaced by a
// backup copy (the pointer changes). The last kernel fault, 0 on success.
ZEPGCU_API int gc_replaceRuledSurfacesByBsurfaces(gcSheet_w** sheet);
