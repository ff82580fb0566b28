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
