// The loft through sections whose loops are one closed edge each (circles, ellipses, closed
// splines), neither end a point: one side surface through all section edges, steered by at
// most one guide, made a sheet and closed with the end sections; two coaxial circles give the
// cylinder or cone directly.
#pragma once
#include "kernel/gcExport.h"
#include "brep/gcBody.h"

class gcCurve_w;
class gcEdge_w;
class gcFace_w;
class mgPoint_c;
class mgVector_c;
class suObList;
class utStatus_c;

// n sections (planar face bodies) with edges[s][0] their loop's edge; g guides (0 or 1; more are
// not read), guides[0] reversed in place when it runs against the sections; senses[s][0] the
// loop's sense. closed: the last section joins the first (no caps); approx: the side-surface
// makers' approximation option; endTangents (start, end; may be null) and the face lists: end
// conditions. endFaceSlots (two, may be null) receive the result's start and end cap faces. A
// sheet (bodyType 1) or solid whose side faces carry the identities of the first section edge,
// or null with the status (when given): 11943 when the sections cannot be placed along the
// guide, 10355 when no side surface or sheet can be made, 11945 when the caps can be neither
// knitted on nor closed into a solid. The sections stay as they are.
ZEPGCU_API gcBody_w* gc_makeBlendFromSingleEdgeLoops(int n, gcBody_w** sections, gcEdge_w*** edges, int g,
                                                     gcCurve_w** guides, int** senses, mgPoint_c* points, int closed,
                                                     int approx, gcBodyType bodyType, mgVector_c* endTangents,
                                                     suObList* startFaces, suObList* endFaces,
                                                     gcFace_w** endFaceSlots, utStatus_c* status);
