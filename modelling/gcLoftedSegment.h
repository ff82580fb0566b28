// Lofted segments of the path sweep: a path edge sampled, the profile placed at every sample,
// the copies lofted into side faces, the open ends closed by cap sheets or capping, and the
// profile-edge records carried to the new far cap. Used for segments that are neither plain
// lines nor plain arcs, and for every segment of a sweep with end tangents, guides or corners
// with an inclined profile.
//
// Tangent slots (start, end): the directions a bounding plane at each path end asks for, zero
// where none (a slot counts when longer than 1e-6). Cap flags (start, end; may be null): a set
// flag means a bounding face will meet that end, so no cap sheet is put there. End tangents
// (start, end; may be null): the caller's end conditions, counting when longer than 1e-6. The
// guide lists go to the placed-profile loft as its end-face conditions. ends receives the far
// cap, then the start cap.
#pragma once
#include "kernel/gcExport.h"

class mgUnitVector_c;
class mgVector_c;
class utStatus_c;
class gcBody_w;
class gcEdge_w;
class gcFace_w;
class gcEntityList_c;
class suObArray;
class suObList;

// The segment of the profile sheet's first face along the path edge (walked against it with
// reversed), sampled within factor (see gc_samplePathEdge). profileDir (may be null): the
// direction the profile plane is to face, the placements then only translating. edgeTangents:
// the path's own end tangents are the loft's end conditions. startCorner: the segment starts
// at a corner, the start slot receiving the profile plane's normal. A new solid whose side
// faces go to lateral; a closed edge gives a solid of side faces alone (nothing in ends, the
// records not matched). Null when nothing can be sampled, lofted or closed, or the records do
// not match the far cap; nothing made is left behind then.
ZEPGCU_API gcBody_w* gc_sweepPathSegment(gcBody_w* profile, gcEdge_w* pathEdge, double factor,
                                         mgUnitVector_c* profileDir, int reversed, int edgeTangents,
                                         mgVector_c* tangentSlots, int startCorner, int* capFlags,
                                         suObArray& records, mgVector_c* endTangents, suObList& guides1,
                                         suObList& guides2, gcEntityList_c* lateral, gcEntityList_c* ends,
                                         utStatus_c* status);

// The same segment swept from the far cap of a growing solid, the new piece joined to it:
// united with unite set (the segment that closes a closed path), else glued along the cap.
// Entries of lateral that are no faces of the solid afterwards are dropped. 1 on success; 0
// with the solid as it was.
ZEPGCU_API int gc_sweepFaceAlongEdge(gcFace_w* cap, gcEdge_w* pathEdge, double factor, mgUnitVector_c* profileDir,
                                     int reversed, int edgeTangents, int unite, mgVector_c* tangentSlots,
                                     int startCorner, int* capFlags, suObArray& records, mgVector_c* endTangents,
                                     suObList& guides1, suObList& guides2, gcEntityList_c* lateral,
                                     gcEntityList_c* ends);
