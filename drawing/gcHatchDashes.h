// Dash patterns on hatch lines: the dashes and gaps of the current hatch definition laid
// on each hatch segment, collected as scratch lines and turned into hatch lines once their
// visibility is known.
#pragma once
#include "kernel/gcExport.h"
#include <vector>

class gcBucket_c;
class mgPoint_c;

// Most pieces one hatch segment is cut into; beyond it the segment is drawn solid.
constexpr int gc_maxHatchPieces = 100000;

// geometry: the segment's end points P1, P2 (6 reals); code: the visibility code of dashes.
ZEPGCU_API void gc_addHatchDashes(const double* geometry, int code, gcBucket_c* bucket);
// Scratch lines (point j, point j + 1) with code j, first to last when forward, else last to
// first; either way they run from the segment's P1 end to its P2 end.
void gc_addScratchChain(gcBucket_c* bucket, const std::vector<mgPoint_c>& points,
                        const std::vector<int>& codes, int forward);
// Visibility of the collected dashes: m pieces with visibility at lineTypes[0..m-1] and the
// m + 1 boundary points P0..Pm in geometry (read only for m > 1). Dashes in visible pieces
// become hatch lines of the entity; the collected lines are emptied.
ZEPGCU_API void gc_resolveHatchVisibility(int m, const int* lineTypes, const double* geometry,
                                          gcBucket_c* bucket, int entity);
