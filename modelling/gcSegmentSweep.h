// Straight and circular segments of the path sweep: the kernel's linear or rotational sweep of
// the whole profile (first segment) or of the growing solid's far cap (later segments), bounded
// where asked by planes: the face is swept past the plane and the body cut there by a large disc.
// After every step the profile-edge records are carried to the new far cap and matched to it.
//
// Lists: lateral (side faces) and ends (entry 0 the far cap, entry 1 the start cap). Bounding
// planes are passed by address: a plane found useless is destroyed and the caller's pointer
// cleared.
#pragma once
#include "kernel/gcExport.h"

class mgPoint_c;
class mgVector_c;
class mgUnitVector_c;
class mgXform_c;
class gcBody_w;
class gcFace_w;
class gcPlane_w;
class gcEntityList_c;
class suObArray;

// First segment along vector between the optional start and end planes. A new solid whose side
// faces are appended to lateral and whose caps to ends; null on failure (nothing left in the
// session, nothing added to the lists).
ZEPGCU_API gcBody_w* gc_sweepProfileBetweenPlanes(gcBody_w* profile, mgVector_c* vector, gcPlane_w** startPlane,
                                                  gcPlane_w** endPlane, suObArray& records, gcEntityList_c* lateral,
                                                  gcEntityList_c* ends);
// First segment turned by angle about the axis (moved by placement first when given; radius is
// not used) between the optional planes. As above; a full turn is refused (it has no caps).
ZEPGCU_API gcBody_w* gc_revolveProfileBetweenPlanes(gcBody_w* profile, double angle, double radius,
                                                    mgPoint_c* axisPoint, mgUnitVector_c* axisDir,
                                                    mgXform_c* placement, gcPlane_w** startPlane,
                                                    gcPlane_w** endPlane, suObArray& records,
                                                    gcEntityList_c* lateral, gcEntityList_c* ends);

// Later segments: the far cap (ends entry 0) of the growing solid swept along vector, or turned
// by angle; the new side faces go to segment (may be null for the unbounded forms) in the cap's
// fin order. tolerate: "made nothing" alone does not fail the step (the closing segment).
// 1 when the step was made and the records matched the far cap, else 0.
ZEPGCU_API int gc_sweepFaceLinear(gcFace_w* cap, mgVector_c* vector, int tolerate, suObArray& records,
                                  gcEntityList_c* segment, gcEntityList_c* ends);
ZEPGCU_API int gc_revolveFace(gcFace_w* cap, double angle, mgPoint_c* axisPoint, mgUnitVector_c* axisDir,
                              int tolerate, suObArray& records, gcEntityList_c* segment, gcEntityList_c* ends);
// The same, ending on the plane: the far cap becomes the body's face on the plane.
ZEPGCU_API int gc_sweepFaceToPlane(gcFace_w* cap, mgVector_c* vector, gcPlane_w* plane, suObArray& records,
                                   gcEntityList_c* segment, gcEntityList_c* ends);
// The segment that closes a ring on the plane through the ring's start cap. Swept past the plane
// inside the ring, the piece would run into the ring's start, where no cut can take it off
// again: it is made on its own from a copy of the cap, cut at the plane there and united with
// the ring, whose two caps then die. As above otherwise.
ZEPGCU_API int gc_closeRingToPlane(gcFace_w* cap, mgVector_c* vector, gcPlane_w* plane, suObArray& records,
                                   gcEntityList_c* segment, gcEntityList_c* ends);
ZEPGCU_API int gc_revolveFaceToPlane(gcFace_w* cap, double angle, mgPoint_c* axisPoint, mgUnitVector_c* axisDir,
                                     gcPlane_w* plane, suObArray& records, gcEntityList_c* segment,
                                     gcEntityList_c* ends);

// Cuts the body of the lateral faces at the plane, keeping the piece holding the first lateral
// face: a disc on the plane big enough for the cap seen along the sweep (or turned onto the
// plane), subtracted from the body. start: the plane bounds the start of the sweep. 1 when the
// disc cut the body, else 0 (the body unchanged).
ZEPGCU_API int gc_cutSweepAtPlane(gcEntityList_c* lateral, gcFace_w* cap, mgVector_c* vector, gcPlane_w* plane,
                                  int start);
ZEPGCU_API int gc_cutRevolutionAtPlane(gcEntityList_c* lateral, gcFace_w* cap, double hint, mgPoint_c* axisPoint,
                                       mgUnitVector_c* axisDir, gcPlane_w* plane, int start);
// The disc through the two points (its diameter twice their distance), normal along direction
// (reversed for a start plane).
ZEPGCU_API int gc_cutBodyByDisc(gcEntityList_c* lateral, const mgPoint_c& first, const mgPoint_c& second,
                                const mgUnitVector_c& direction, int start);

// Record moves: by the vector and, with a plane, onto it along the vector; or turned about the
// axis onto the plane.
ZEPGCU_API void gc_moveProfileEdgeMids(suObArray& records, const mgVector_c& vector, gcPlane_w* plane);
ZEPGCU_API void gc_rotateProfileEdgeMidsToPlane(suObArray& records, double angle, mgPoint_c* axisPoint,
                                                mgUnitVector_c* axisDir, gcPlane_w* plane);
// How far to turn past the hinted angle so that the whole face passes the plane: 1.5 times the
// larger turn of its box corners onto the plane, with the hint's sign.
ZEPGCU_API double gc_getAngleToPlane(gcFace_w* face, gcPlane_w* plane, double hint, mgPoint_c* axisPoint,
                                     mgUnitVector_c* axisDir);
