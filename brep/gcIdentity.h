// Edge and face identity across rebuilds: the free functions of the identity rules. The
// members that set, read, remove and propagate ids are declared with their classes
// (gcEdge_w, gcFace_w) and defined in brep/gcIdentity.cpp.
#pragma once
#include "kernel/gcExport.h"

class gcTopEnt_w;
class gcAttribDef_w;
class gcBody_w;
class gcEdge_w;
class gcFace_w;
class mgLine_c;

// Each FROM_EDGE_ID value of from becomes an attribute of def on to; with skipHeld 1 a value
// that to already holds under def is skipped. 1 when from had any.
ZEPGCU_API int gc_copyFromEdgeIds(gcTopEnt_w* from, gcTopEnt_w* to, gcAttribDef_w* def, int skipHeld);
// Moves the edge's sketch tolerance onto its counterpart edge in the face; 1 when moved.
ZEPGCU_API int gc_propagateSketchTolerance(gcEdge_w* edge, gcFace_w* face, mgLine_c* line);
// One reference more for each distinct surface-identity object on the body's faces.
ZEPGCU_API void gc_addFaceIdRefs(gcBody_w* body);
// One reference less for each distinct object, deleting it at zero.
ZEPGCU_API void gc_releaseFaceIdRefs(gcBody_w* body);
