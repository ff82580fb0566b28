// The sections of a variable-section sweep: copies of the user's sections without their start
// edges, with intermediate sections along the path between neighbouring ones.
#pragma once
#include "kernel/gcExport.h"
#include "zepmfcu/utStatus.h"

class mgPoint_c;
class mgVector_c;
class suObList;
class gcBody_w;
class gcEdge_w;

// Orients the count sections along their points (a null section is a point section), deletes
// the bodies already in sections and fills it with copy 0, the intermediate sections to the
// next section (path tessellated within its length x tolerance x 0.01), copy 1, ... (a closed
// sweep also fills the gap from the last section back to the first). A copy whose section has a
// start edge is the wire of its other edges; a point section is a null entry. points, normals
// and flags (each may be null) receive new[] arrays, the caller's, parallel to the list: the
// section points, unit plane normals (zero for a point section) and 1 for a user section, 0 for
// an intermediate one. The orientation's status (nothing else done), 11958 when the path makes
// no curve, or the intermediate sections' status (the list then emptied and its bodies deleted).
ZEPGCU_API utStatus_c gc_createBlendSections(int count, gcBody_w** sections, gcBody_w* path, mgPoint_c* sectionPoints,
                                             gcEdge_w** startEdges, double tolerance, int closed,
                                             suObList* sectionList, mgPoint_c** points, mgVector_c** normals,
                                             int** flags);
