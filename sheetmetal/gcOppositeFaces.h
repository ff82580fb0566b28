// The opposite face of a flat face of a sheet-metal solid: the parallel face across the sheet,
// facing the other way, found by walking from the face over its side faces to the faces
// beyond them; the distance between the two is the sheet thickness. The first search keeps
// the nearest candidates that overlap the face; the second filters by vertex distances.
#pragma once
#include "kernel/gcExport.h"

class CMapPtrToPtr;
class gcEdge_w;
class gcEntityList_c;
class gcFace_w;
class mgPoint_c;
class suPtrArray;

// One candidate of the second search, alive during one call.
struct ZEPGCU_API smOFCandidate_s {
    gcFace_w* oppositeFace = nullptr;
    gcFace_w* face = nullptr;      // the face searched from
    gcFace_w* sideFace = nullptr;  // the side face walked over
    double distance = 0.0;         // plane distance between opposite face and face
    int state = 0;                 // 0 open, 2 rejected
};

// The opposite faces of the face nearest across the sheet, walking from the loop that holds
// the edge, appended to list, and their distance to thickness; the cache (opposite face to 1
// overlapping, 2 not; may be null) keeps the overlap answers for the walk. 1 when found; 0
// with both outputs untouched when none was found or a side face offers no loop to walk.
// The last argument takes no part in the search.
ZEPGCU_API int gc_getOFCandidatesOldWay(gcFace_w* face, gcEdge_w* edge, CMapPtrToPtr* cache, gcEntityList_c* list,
                                        double* thickness, double unused);
// The same through a list of its own, appended to list only on success.
ZEPGCU_API int gc_getOFCandidates(gcFace_w* face, gcEdge_w* edge, CMapPtrToPtr* cache, gcEntityList_c* list,
                                  double* thickness, double unused);
// The second search: the candidates that pass the vertex test, nearest first group. 0 only
// when a side face offers no loop to walk; 1 otherwise, also when nothing was found (the
// outputs are then untouched).
ZEPGCU_API int gc_getOFCandidatesNewWay(gcFace_w* face, gcEdge_w* edge, gcEntityList_c* list, double* thickness);

// Closest approach of the two faces; the nearest points to the outputs given. -1.0 when the
// query fails or the faces come nearer than 1e-8 (faces that touch give no answer).
ZEPGCU_API double gc_getDistBetweenFaces(const gcFace_w* a, const gcFace_w* b, mgPoint_c* onA = nullptr,
                                         mgPoint_c* onB = nullptr);
// 1 when both faces are planar and b's box, moved onto a's plane, clashes with a's box.
ZEPGCU_API int gc_facesOverlapAcross(const gcFace_w* a, const gcFace_w* b);
// 0 when the opposite face overlaps the face (accepted), 1 when not; the answer comes from and
// goes to the cache when one is given. The last argument is not read.
ZEPGCU_API int gc_isOFCandidateRejected(const gcFace_w* opposite, const gcFace_w* face, CMapPtrToPtr* cache,
                                        double unused = 0.0);
// The second search's filter over its records (smOFCandidate_s*): with two or more, a record
// nearer than the best so far whose vertex distance exceeds twice its distance is rejected;
// then the rejected ones and those beyond the best by more than 2e-8 are removed and deleted.
ZEPGCU_API void gc_filterOFCandidates(suPtrArray& records);
// The first record's distance to thickness and every record's opposite face to list, in
// order; nothing when there is no record.
ZEPGCU_API void gc_takeOFCandidates(const suPtrArray& records, gcEntityList_c* list, double* thickness);
// The shortest distance between a vertex of a and a vertex of b; -1 when either face's
// vertices cannot be had.
ZEPGCU_API double gc_getVertexDistBetweenFaces(const gcFace_w* a, const gcFace_w* b);
