// The side sheet of a lofted path segment: the profile's edges joined into one curve and lofted
// through copies of it placed along the path.
#pragma once
#include "kernel/gcExport.h"
#include "mathgeom/mgPoint.h"

class utStatus_c;
class gcBody_w;
class gcEdge_w;
class gcEntityList_c;
class suObList;

// The n profile edges in loop order joined into one curve (each edge in the sense that meets
// the next; the second copy turned round once when the join fails) and, with flatten, moved
// onto the plane through points[0] with the profile normal. The loft through its count copies
// placed by the transforms (endTangents, conditionVectors, nearConditions, parameterList and
// the face lists as gc_makeLoftThroughPlacedCopies takes them) made into a sheet, whose faces
// are appended to faces (may be null). Null when the edges do not join or cannot be flattened;
// null with 10355 (status may be null) when no surface or sheet results. Nothing made is left
// behind on failure.
ZEPGCU_API gcBody_w* gc_loftPlacedProfileCopies(int n, gcEdge_w** edges, mgVector_c* endTangents,
                                                mgVector_c profileNormal, mgPoint_c* points,
                                                mgVector_c* conditionVectors, int flatten, int* nearConditions,
                                                int count, int* transforms, int parameterList, suObList* startFaces,
                                                suObList* endFaces, gcEntityList_c* faces, utStatus_c* status);
