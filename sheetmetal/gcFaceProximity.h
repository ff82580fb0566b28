// How the faces of a sheet-metal body relate to one another: distances between faces through
// their surfaces or their planes, the planar face that carries an edge or a bend line, the
// faces that connect two faces, and the faces of a bend that receive identities. None keeps
// state between calls; a failure gives a null face, a sentinel distance or a status.
#pragma once
#include "kernel/gcExport.h"
#include "zepmfcu/utStatus.h"

class gcBendData_c;
class gcBody_w;
class gcEdge_w;
class gcEntityList_c;
class gcFace_w;
class mgPoint_c;
class mgUnitVector_c;
class suPtrArray;

// Closest approach of the two faces' surfaces; the nearest point on each to the outputs
// given. -1.0 with the outputs untouched when the query fails or the surfaces come nearer
// than 1e-8 (touching surfaces give no answer, never 0).
ZEPGCU_API double gc_getDistBetweenSurfaces(const gcFace_w* a, const gcFace_w* b, mgPoint_c* onA = nullptr,
                                            mgPoint_c* onB = nullptr);
// The distance between the planes of two planar faces when they are parallel (either sense,
// cosine within 1e-7 of 1), else 0.0. The points are never written.
ZEPGCU_API double gc_getDistBetweenPlanes(const gcFace_w* a, const gcFace_w* b, mgPoint_c* onA = nullptr,
                                          mgPoint_c* onB = nullptr);

// The planar face of the array that carries the edge: the edge's ends lie in its plane and
// the edge touches it, with the required normal (when given) as the face's normal. point
// receives the nearest point on the edge, list every remaining candidate (the result first).
// With disambiguate set, candidates whose stretches along the edge overlap are reduced to
// the one whose stretch best matches the edge's ends; overlaps that do not form one group
// give null. Null when none qualifies; the outputs are then untouched.
ZEPGCU_API gcFace_w* gc_findFaceNearestEdgeInFaces(const suPtrArray& faces, const gcEdge_w* edge,
                                                   const mgUnitVector_c* requiredNormal, mgPoint_c* point,
                                                   gcEntityList_c* list, int disambiguate);
// The same over every face of the body, in kernel order.
ZEPGCU_API gcFace_w* gc_findFaceNearestEdge(const gcBody_w* body, const gcEdge_w* edge,
                                            const mgUnitVector_c* requiredNormal, mgPoint_c* point,
                                            gcEntityList_c* list, int disambiguate);
// The body's face carrying the bend's line (the extended line with extended set) with the
// bend's pre-bend normal, disambiguated; the other candidates to the list.
ZEPGCU_API gcFace_w* gc_findFaceNearestBendLine(const gcBody_w* body, const gcBendData_c& bend, int extended,
                                                gcEntityList_c* list);

// The first face adjacent to both faces other than except, or null (at once when either face
// is null). all receives every such face, once per edge it shares with faces[0]; partners
// receives per match the connecting face's coedge along faces[0] in [0] and along faces[1]
// in [1].
ZEPGCU_API gcFace_w* gc_findConnectingFaces(gcFace_w* const faces[2], const gcFace_w* except,
                                            gcEntityList_c* all, gcEntityList_c (*partners)[2]);

// Empties the four lists, then appends for the bend and each of its adjacent bends: [0] its
// top face, [1] the non-tangent neighbour of the top face nearer the extended bend-line
// start, [2] the other one, [3] the face connecting those two other than the top face (null
// when none). The first bend whose faces cannot be found ends the walk with 20018 (more than
// four neighbours) or the caller's message identifier, severity 2; lists filled before stay.
ZEPGCU_API utStatus_c gc_findFacesToId(gcBody_w* body, gcBendData_c* bend, gcEntityList_c lists[4], int msgId);
