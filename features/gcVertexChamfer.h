// Vertex chamfer: the corner of a body at a vertex reshaped along the chamfer plane, by a disc
// in that plane that cuts a convex corner off, or by a solid corner piece bounded by the faces
// around the vertex that fills a concave one.
#pragma once
#include "kernel/gcExport.h"

class gcBody_w;
class gcEntityList_c;
class gcFace_w;
class utStatus_c;

// Chamfers the body at the plane through p with normal n (three doubles each). direct set: the
// disc of the radius about p (reference direction s) cuts the corner off. direct 0: the disc,
// widened to the faces' box, is swept towards p2 and cut by a sheet of copies of the faces
// around the vertex; the piece whose cap holds q (else the other capped piece) fills the corner.
// Returns the body with its chamfer face in chamferFace (null when it has none), or null with
// status 12067 (severity 2) in *status, the body as it was and nothing left behind.
ZEPGCU_API gcBody_w* velVertexChamfer(gcBody_w* body, double* p, double radius, double* q, double* n, double* s,
                                      double* p2, int direct, gcEntityList_c* faces, gcFace_w** chamferFace,
                                      utStatus_c* status, int notRead);
