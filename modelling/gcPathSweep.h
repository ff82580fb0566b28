// Path sweeps: a planar profile swept along the chained edges of a wire body into a new solid.
// The first path edge sweeps the whole profile, every further edge the growing body's far cap:
// straight and circular edges by the kernel's analytic sweeps (bounded by planes at corners and
// bounding faces), all others, and every edge of a sweep with end tangents or guides, by
// lofting placed copies of the profile. Side faces carry their profile edge's and path edge's
// identities; caps are extended to bounding faces, and a closed path's caps knitted together.
#pragma once
#include "kernel/gcExport.h"

class mgPoint_c;
class mgUnitVector_c;
class mgVector_c;
class utStatus_c;
class gcBody_w;
class gcFace_w;
class gcEntityList_c;
class suObList;

// profile: a sheet whose first face is planar; path: a wire whose edges chain end to end from
// start (the first edge may get a vertex there). factor: sampling of lofted segments.
// edgeTangents: the path's own end tangents condition the first lofted segment. capExtension:
// caps may be pushed to the start and end faces (only at B-spline path ends; always both when
// the two faces are one). profileDir (may be null; ignored for a path of lines): the direction
// the profile plane faces; the sweep overwrites it with the path tangent at bounded vertices.
// startFace, endFace (may be null): bounding faces at the path ends. endTangents (may be null):
// start and end conditions, counting when longer than 1e-6. guides1, guides2: the lofts'
// end-face conditions; either not empty lofts every segment. lateral (may be null) receives the
// side faces, ends (may be null) the far cap then the start cap. The new solid, or null with
// status (may be null): 11512 the path does not chain; 11950 (segment number) a segment failed
// or changed the topology; 11952 (segment number) no far cap after it; 11953 a closed path's
// caps do not knit; 11954 the result's topology or faces do not check. Nothing made is left
// behind on failure.
ZEPGCU_API gcBody_w* gc_makePathSweep(gcBody_w* profile, gcBody_w* path, double factor, int edgeTangents,
                                      int capExtension, const mgPoint_c& start, mgUnitVector_c* profileDir,
                                      gcFace_w* startFace, gcFace_w* endFace, mgVector_c* const endTangents,
                                      suObList& guides1, suObList& guides2, gcEntityList_c* lateral,
                                      gcEntityList_c* ends, utStatus_c* status);

// The same sweep without profile direction, bounding faces, end tangents or guides, and
// without a status: the first edge gets a start vertex only where it has none, bounded
// vertices always loft, and a closed path lofted at its end lists no end faces.
ZEPGCU_API gcBody_w* gc_rev2MakePathSweep(gcBody_w* profile, gcBody_w* path, double factor, const mgPoint_c& start,
                                          gcEntityList_c* lateral, gcEntityList_c* ends);
