// Line cuts of sheet-metal bodies: a straight line drawn on faces of the part is clipped (or
// lengthened) to where it leaves those faces, swept into a cut sheet against a direction, and a
// copy of the body is sectioned by that sheet. Also the exits of a line on planar faces, the
// imprint of a one-face planar sheet onto a body and a marker box saved at a point for
// debugging. Every body returned belongs to the caller.
#pragma once
#include "kernel/gcExport.h"
#include "zepmfcu/utStatus.h"

class mgPoint_c;
class mgUnitVector_c;
class gcBody_w;
class gcFace_w;
class gcTopEnt_w;
class gcEntityList_c;

// The exits of the line p0-p1 lying in the plane of a planar face: start receives the exit
// nearest to p0 where the line enters the face, end the one nearest to p1 where it leaves (p0 and
// p1 themselves where that side has none); exitEnts (two slots, may be null) the entities the
// line crosses there (left as they are on a side without an exit); crossings (may be null, set to
// 0 first) the number of crossings strictly between the two exits plus one, when both were found.
// 0 for a face that is not planar, a line off its plane or one that misses it, and for p0 or p1
// not on the line; else 1.
ZEPGCU_API int gc_findNearestExits(const mgPoint_c& p0, const mgPoint_c& p1, const gcFace_w* face,
                                   mgPoint_c* start, mgPoint_c* end, gcTopEnt_w** const exitEnts,
                                   int* crossings);
// The same over the faces: the start exit of all of them nearest to p0 along the line, the end
// exit farthest along it (p0 and p1 when none), with their entities (cleared first). Always 1.
ZEPGCU_API int gc_findNearestExits(const mgPoint_c& p0, const mgPoint_c& p1, const gcEntityList_c& faces,
                                   mgPoint_c* start, mgPoint_c* end, gcTopEnt_w** const exitEnts);
// A wire of one line edge from the exits of the line over the faces (from p0 to p1 with
// useGivenPoints); extended (may be null, set to null first) receives a second wire of the same
// line lengthened by distance at both ends. Null when the edge cannot be made.
ZEPGCU_API gcBody_w* gc_makeCuttingWire(const mgPoint_c& p0, const mgPoint_c& p1, const gcEntityList_c& faces,
                                        double distance, int useGivenPoints, gcBody_w** extended);
// The cut sheet: the cutting wire over the exits swept by distance against the direction.
// 20018 (severity 2) when the wire or the sweep fails; nothing is left behind then.
ZEPGCU_API utStatus_c gc_makeCutSheet(const mgPoint_c& p0, const mgPoint_c& p1, const gcEntityList_c& faces,
                                      double distance, const mgUnitVector_c& direction, gcBody_w** sheet);
// Sections a copy of the body by the cut sheet of the line (turned over first for sense 0); the
// body itself is not changed. cutFaces (may be null) receives the copy's faces made by the
// sheet, pieces (may be null) the bodies of the section, the copy first. One selected face
// limits the section to the faces around the loop the sheet imprints on that face. With
// clashCheck a sheet that does not meet the body gives 20018. 20018 also when the sheet or the
// section fails, 20009 when the section gives no piece (severity 2); on every failure no body is
// left behind.
ZEPGCU_API utStatus_c gc_cutBodyWithLine(const gcBody_w* body, const mgPoint_c& p0, const mgPoint_c& p1,
                                         const gcEntityList_c& faces, double distance,
                                         const mgUnitVector_c& direction, int sense, gcEntityList_c* cutFaces,
                                         gcEntityList_c* pieces, int clashCheck);
// Imprints the one face of the planar sheet onto the body. Edges of the body lying in the
// sheet's plane with two faces go to planeEdges; those with another count of faces are merged
// away first. With prune, new edges that lack one of two faces are dropped from the lists and
// merged away. The number of edges in newEdges afterwards (without newEdges, the number the
// imprint made); 0 when the sheet has not exactly one planar face or the imprint fails.
ZEPGCU_API int gc_imprintPlaneOnBody(gcBody_w* body, gcBody_w* sheet, gcEntityList_c* newEdges,
                                     gcEntityList_c* planeEdges, int prune);
// gc_imprintPlaneOnBody with pruning; ok only when the sheet has one face and the imprint left
// new edges, as many as newEdges holds; else 20040 (severity 2).
ZEPGCU_API utStatus_c gc_imprintTheCut(gcBody_w* body, gcBody_w* cutSheet, gcEntityList_c* newEdges,
                                       gcEntityList_c* planeEdges);
// Debugging aid: a small box solid centred at the point saved as a part file under the name;
// the save's result, 0 when the box cannot be made. The box is deleted.
ZEPGCU_API int gc_savePoint(char* name, mgPoint_c* point);
