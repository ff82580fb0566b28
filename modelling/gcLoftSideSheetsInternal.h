// What the loft builders through side sheets share (internal).
#pragma once
#include "brep/gcBody.h"
#include <vector>

class gcEdge_w;
class mgVector_c;
class suObList;
class utStatus_c;

// The side sheets (in position order, all of them made) turned into the loft: with m = 1 the
// sheet itself; one sheet of a solid loft between two point ends closed into a body whose faces
// take section r's first edge's identities; several sheets joined across smooth seams when
// *join is set (joinIdOption, guided and seamFlags go to the join; *join cleared when no seam is
// smooth), simplified and sewn (a solid for a solid loft that is closed or runs between two
// points). The sheets are used up. Null with 10355 (no sheet, a failed join or body) or 10907
// (the sewing failed) in the status when given.
gcBody_w* gc_finishBlendSheets(std::vector<gcBody_w*>& sheets, int n, int m, gcEdge_w*** edges, int r, int closed,
                               int* join, gcBodyType bodyType, mgVector_c* endTangents, suObList* startFaces,
                               suObList* endFaces, int idOption, int joinIdOption, int guided, int* seamFlags,
                               utStatus_c* status);

// The faces of the candidate list on which the edge lies, into out (nothing for a null edge or
// an empty list).
void gc_facesThroughColumnEnd(gcEdge_w* edge, suObList* candidates, suObList* out);
