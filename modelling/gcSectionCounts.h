// Edge counts of loft sections and their equalisation segment by segment: a summary of the
// counts, the filling up of the edge and sense arrays to a common size, and the equalisation
// run separately between consecutive guide points when guides divide the sections.
//
// Section edge lists are parallel arrays by section: counts[j] edges (0: an empty section),
// edges[j] in walking order (null entries are fillers) and senses[j] (1 where the coedge runs
// along its edge; fillers 1), all new[]; an operation that resizes them deletes the old arrays
// and stores the new ones in place. segmentStarts[j] holds n + 1 indices into section j's
// arrays: segment i is entries segmentStarts[j][i] .. segmentStarts[j][i + 1] - 1.
#pragma once
#include "kernel/gcExport.h"

class mgPoint_c;
class gcEdge_w;

// maxCount the largest count, total (may be null) their sum. referenceIndex (may be null): when
// the counts differ, or the first or the last section is empty, the first section with the
// largest count and no null entry in its edge array (0 when none); otherwise 0. Returns 1 when
// every section has either no edges or the largest count.
ZEPGCU_API int gc_getSectionEdgeCountSummary(int count, int* counts, gcEdge_w** edges[], int* maxCount, int* total,
                                             int* referenceIndex);

// Grows the arrays of every section with fewer than n (and more than 0) edges to n entries:
// its counts[j] entries kept, the rest fillers. counts is not changed; a section with n or more
// entries is left alone.
ZEPGCU_API void gc_padSectionEdgeLists(int count, int n, int* counts, gcEdge_w** edges[], int* senses[]);

// Equalises the n segments one by one (gc_equaliseSectionEdgeCounts over the segment's entries;
// with n = 1 the whole lists, newCount not written). The new arrays have the sum of the largest
// segment sizes (at least the largest count) entries, written to newCount (may be null); counts
// is not changed. 1 on success; 0 when a segment could not be equalised: the arrays handed in
// are then unchanged and the splits made for earlier segments merged back.
ZEPGCU_API int gc_equaliseSectionEdgesBySegments(int count, int n, int* counts, gcEdge_w** edges[], int* senses[],
                                                 int** segmentStarts, mgPoint_c* points, int* newCount);
