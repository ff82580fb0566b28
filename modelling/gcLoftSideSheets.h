// Lofts made one edge position at a time: every section holds m edges in walking order (edges[s]
// null for a point section at either end) with parallel senses (1: the loop runs with the edge);
// the edges at position i of all sections (a column) are lofted into one side sheet, sheets
// across seams smooth in every section may be merged, and the sheets are sewn into one body.
// Shared by the unguided loft, the dome and the guided loft builder.
#pragma once
#include "kernel/gcExport.h"
#include "brep/gcBody.h"

class gcEdge_w;
class mgPoint_c;
class mgVector_c;
class suObList;
class utStatus_c;

// The loft through n sections of m edges each. r: the section whose edges pass their identities
// (identity option idOption) to the side sheets; closed: the last section joins the first;
// join (by address, may be null): merge sheets across smooth seams, cleared when no seam is
// smooth; approx: the side-surface makers' approximation option; endTangents (start, end; may
// be null) and the face lists: the loft's end conditions; seamFlags (n entries, may be null):
// the sections that take part in the smooth-seam test. Positions whose column is one edge
// shared by all sections are left out. The sewn body (a solid for a solid loft that is closed or
// runs between two points, else a sheet), or null with the status (when given): 11942 for a
// closed loft through only two distinct edges at a position, 10355 when no side sheet can be
// made, 10907 when the sheets cannot be sewn; nothing made here is left behind then.
ZEPGCU_API gcBody_w* gc_makeBlendFromSectionEdges(int n, int m, gcEdge_w*** edges, int r, int** senses,
                                                  mgPoint_c* points, int closed, int* join, int approx,
                                                  gcBodyType bodyType, mgVector_c* endTangents,
                                                  suObList* startFaces, suObList* endFaces, int idOption,
                                                  utStatus_c* status, int* seamFlags);

// A new kernel real list of one loft parameter per section (one more, the return to section 0,
// for a closed loft): 0, then the running sum of the distances between neighbouring sections'
// coedge start points and edge mid points over all positions (a point section counts with its
// section point), divided by the last value. 0 when the sections all coincide (no parameters
// can be made) or the kernel makes no list.
ZEPGCU_API int gc_makeSectionParamList(int n, int m, gcEdge_w*** edges, int** senses, mgPoint_c* points, int closed);

// Removes from the column (n entries, a point section null at either end) every edge that repeats
// the edge before it (the same end points, in either order, and mid point), later entries moving
// up and the freed tail set null. Returns the number of edges left, a point end counting as one.
ZEPGCU_API int gc_countDistinctColumnEdges(int n, gcEdge_w** column);

// Sews the k side sheets (a sheet listed twice counts once) into one body, a solid with option
// 15201, sheets with 15202; no sheet gives null, one sheet itself. Null when the sewing fails or
// leaves more than one body; the sheets stay as they are.
ZEPGCU_API gcBody_w* gc_sewBlendSheets(int option, int k, gcBody_w** sheets);
