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

// Of the candidates, the face across the thickness from the planar region face that overlaps
// it most (a single candidate without a test); null when none overlaps.
gcFace_w* pickOppositeFace(gcFace_w* regionFace, gcEntityList_c& candidates, double thickness);

}  // namespace smBend
