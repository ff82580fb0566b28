// The variable-section sweep: a loft through sections placed along a path wire, in one piece or
// in pieces between split points glued together, its side faces taking the path edges' ids.
#pragma once
#include "brep/gcBody.h"
#include "kernel/gcExport.h"
#include "mathgeom/suDynArray.h"
#include "modelling/gcLoftKnit.h"

class mgPoint_c;
class mgVector_c;
class suObList;
class utStatus_c;
class gcEdge_w;
class gcEntityList_c;
class gcFace_w;

// The sweep through count sections (as gc_makeBlendBody takes them, no guides, guide tolerance
// 1.0) along the path wire. Without split points one loft; its side faces (all but the end
// faces) take every path edge's EDGE_ID as their second id. Each split point on a section's
// face plane (1e-6; not an end section nor one already bounding a piece) starts a new piece
// there; each piece is lofted on its own and glued to the pieces before it (a closed sweep's
// last piece runs back to section 0 and is glued at both ends). Piece j takes path edge j's id
// (the path's order turned when its first vertex is not on section 0's plane); pieces beyond
// the path's edges take the last edge's id x 1000 + their count past it. sideFaces (may be
// null) is emptied and receives the side faces, endFaceSlots (may be null) the start and end
// faces of an open sweep. The body, or null with the status of the failing piece or glue.
ZEPGCU_API gcBody_w* gc_makeVarSectionSweepBody(int count, gcBody_w** sections, gcBody_w* path, mgPoint_c* points,
                                                gcEdge_w** startEdges, suDynamicArray<mgPoint_c>& splitPoints,
                                                int closed, int join, int approximate, gcBodyType bodyType,
                                                gcSheetEndCappingType& cappingType, mgVector_c* const endTangents,
                                                suObList& startFaces, suObList& endFaces, gcEntityList_c* sideFaces,
                                                gcFace_w** const endFaceSlots, utStatus_c* status);
