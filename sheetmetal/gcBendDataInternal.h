// Helpers the bend record shares between its source files; not part of the host's interface.
#pragma once
#include "mathgeom/mgPoint.h"

class gcBendData_c;
class gcBody_w;
class gcCoEdge_w;
class gcEdge_w;
class gcEntityList_c;
class gcFace_w;
class gcPointerAttrib_w;

namespace smBend {

// The unit direction from the coedge's start to its end; (0, 0, 0) without a coedge.
mgUnitVector_c coedgeDirection(const gcCoEdge_w* coedge);
// The face of the loop of the coedge when the coedge is live, else null.
gcFace_w* faceOfCoedge(const gcCoEdge_w* coedge);
// The face across the coedge's edge (the face of its partner's loop), null when none.
gcFace_w* faceAcrossCoedge(const gcCoEdge_w* coedge);
// The pointer a live mark holds; null for a missing or dead mark.
void* markPointer(const gcPointerAttrib_w* mark);

// Stands for the face-proximity query gc_findFaceNearestBendLine(body, bend, 0, null): a
// planar face of the body with the bend's pre-bend normal whose plane holds the bend line and
// which the line touches. Of several, the first in kernel order: the overlap disambiguation
// of that query (which needs the line cut's exits) is not made here, as the pending moves
// only ask whether there is such a face.
gcFace_w* faceNearestBendLine(const gcBody_w* body, const gcBendData_c& bend);

// Stands for the face-proximity query gc_findConnectingFaces(faces, except, all, partners):
// every face adjacent to both faces (other than the excepted one) into all, once per edge it
// shares with faces[0], with its coedge along faces[0] into partners[0] and along faces[1]
// into partners[1]; the first such face, or null.
gcFace_w* findConnectingFaces(gcFace_w* const faces[2], const gcFace_w* except, gcEntityList_c* all,
                              gcEntityList_c (*partners)[2]);

// Of the candidates, the face across the thickness from the planar region face that overlaps
// it most (a single candidate without a test); null when none overlaps.
gcFace_w* pickOppositeFace(gcFace_w* regionFace, gcEntityList_c& candidates, double thickness);

// Stands for the bend finder's candidate record of the edge, evaluated: its face and the two
// opposite faces; 1 on success.
int evaluateCandidateBend(gcEdge_w* edge, gcFace_w** face, gcFace_w* opposite[2]);

}  // namespace smBend
