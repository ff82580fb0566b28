// Holes: a tool body revolved from the host's hole profile and placed at the hole point, cut
// back at a stop face, then cut where it runs through the end face and subtracted from the body.
#pragma once
#include "kernel/gcExport.h"
#include "zepmfcu/utStatus.h"

class gcBody_w;
class gcEntityList_c;
class gcFace_w;
class gcSurfaceId_c;
class mgPoint_c;
class mgUnitVector_c;
class mgXform_c;

// The first face of the body (kernel order) on a plane within 1e-8 of the point; null when none.
ZEPGCU_API gcFace_w* gc_GetPlanarFace(gcBody_w* body, mgPoint_c* point);

// The hole tool: the profile (a planar sheet in its own frame, moved in place) placed so that its
// point p2 lies on the hole point p1 with its y axis into the material below startFace, and
// revolved a full turn about the axis (given in the profile's frame). toProfile receives the
// transform from world back to the profile's frame; lateral and ends the faces of the revolution.
// Null on failure.
ZEPGCU_API gcBody_w* vel_HoleTool(gcFace_w* startFace, mgPoint_c* p1, mgPoint_c* p2, mgUnitVector_c* axis,
                                  mgXform_c* toProfile, gcBody_w* profile, gcEntityList_c* lateral,
                                  gcEntityList_c* ends);

// Cuts the tool at the stop face's surface (moved back towards p1 by offset when given), keeping
// the piece with the tool's start face; *tool becomes that piece and *trimmed 1. A stop face that
// is not planar without an offset leaves the tool as it is (ok, *trimmed 0). 10725 when no piece
// results. The first argument is not read.
ZEPGCU_API utStatus_c vel_TrimHoleTool(gcBody_w* notRead, gcBody_w** tool, mgPoint_c* p1, mgPoint_c* p2,
                                       gcFace_w* stopFace, double* offset, gcEntityList_c* newFaces,
                                       int* trimmed);

// Subtracts the tool from the target (the tag of the list `target`; the body when the list has
// none): unchanged when endFace is null or subtractUnchanged is set, otherwise cut where it runs
// through the end face. New faces take temporary identities of surfaceId when given. 10725 (the
// tool could not be cut at the end face), 10330 (the tool misses the body, or would leave a void),
// 10589 (any other kernel fault), 10332 (no result body); the body as it was on failure.
ZEPGCU_API utStatus_c vel_MakeHole(gcBody_w* body, gcFace_w* notRead, mgPoint_c* p1, gcFace_w* endFace,
                                   mgPoint_c* p2, double* notRead2, gcEntityList_c* target, gcBody_w* tool,
                                   int subtractUnchanged, gcSurfaceId_c* surfaceId);
