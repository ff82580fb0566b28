// Wire imprinting: the host's wire swept along a direction into a sheet and imprinted onto the
// faces of a body; the faces that border the imprinted lines come back with the side of the line
// each lies on.
#pragma once
#include "kernel/gcExport.h"
#include "zepmfcu/utStatus.h"

class gcEntityList_c;
class gcWire_w;
class mgUnitVector_c;
class suPtrArray;

// Imprints the wire onto the whole body of the first selected face along the direction (both
// ways with twoSided), keeps the new edges that split selected faces and fills the parallel
// arrays with the faces beside them and their signed side counts (see
// vel_FindNumberOfPlineSplits). localSides: a face's side is decided at each edge by itself. The
// status: 11173 (the wire does not fit the body's box), 11174 (sweep, face sets or sides failed),
// 11175 (a new edge with one face), 12089 (nothing imprinted on the selected faces; the body
// as it was).
ZEPGCU_API void vel_ImprintFaces(gcWire_w* wire, gcEntityList_c& faces, const mgUnitVector_c& direction,
                                 int twoSided, suPtrArray* faceArray, suPtrArray* sideArray, int localSides,
                                 utStatus_c* status);

// The same, imprinting onto the selected faces alone.
ZEPGCU_API void vel_ImprintSelectedFaces(gcWire_w* wire, gcEntityList_c& faces, const mgUnitVector_c& direction,
                                         int twoSided, suPtrArray* faceArray, suPtrArray* sideArray,
                                         utStatus_c* status);

// Rewrites each side (0, or any other value read as 1) as the number of faces in the array that
// share the face's tracking id on the same side, negated for side 0.
ZEPGCU_API void vel_FindNumberOfPlineSplits(suPtrArray* faceArray, suPtrArray* sideArray);
