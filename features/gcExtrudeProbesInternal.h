// Inside the extrusion: the start-edge test of swept sheets, the piece that keeps the start
// face, the depth an extrusion reached and the cutting sheet made from a loop of imprinted
// edges (the exported ones for the tests).
#pragma once
#include "features/gcExtrudeProbes.h"

class gcBody_w;
class gcEdge_w;
class gcTopEnt_w;
class mgPoint_c;
class mgUnitVector_c;

// 1 when the edge lies in the profile plane (through P0, normal d): both ends on the plane
// within 1e-8 (the end not tested for an edge without vertices) and both end tangents
// perpendicular to d.
ZEPGCU_API int gc_isStartEdge(gcEdge_w* edge, const mgPoint_c& P0, const mgUnitVector_c& d);

// The body's first edge (kernel order) that passes gc_isStartEdge,
// and the entity that tells a piece's start (a solid's planar face through P0 parallel to d, a
// sheet's first start edge); null when there is none.
gcEdge_w* gc_findStartEdge(gcBody_w* body, const mgPoint_c& P0, const mgUnitVector_c& d);
gcTopEnt_w* gc_startKeep(gcBody_w* body, const mgPoint_c& P0, const mgUnitVector_c& d);

// The first piece (list order) with a planar face through P0 parallel to d; every other piece
// of the list is deleted. Null (all deleted) when none qualifies.
ZEPGCU_API gcBody_w* gc_pickStartPiece(gcEntityList_c* pieces, const mgPoint_c& P0,
                                       const mgUnitVector_c& d);

// The largest distance along d at which the ray from P0 meets an edge of the body into
// *depth, and 1; 0 with *depth unchanged when the ray meets no edge.
ZEPGCU_API int gc_measureExtrudeDepth(gcBody_w* body, const mgPoint_c& P0, const mgUnitVector_c& d,
                                      double* depth);

// What the loop sheet of an end face and a swept body went through. The caller reads how far
// it got and decides what a missing step means; the record deletes its lists (not their
// entities) and, unless released, the sheet.
struct ZEPGCU_API gcLoopSheet_s {
    enum stage_e {
        noImprint = 0,  // the imprint faulted or made no edge
        noLoop = 1,     // no imprinted edge lies next to the end face's surface
        noFaces = 2,    // the loop edges have no faces
        noSheet = 3,    // the faces could not be copied into a sheet
        made = 4        // sheet holds the loop sheet
    };
    gcLoopSheet_s() = default;
    ~gcLoopSheet_s();
    gcLoopSheet_s(const gcLoopSheet_s&) = delete;
    gcLoopSheet_s& operator=(const gcLoopSheet_s&) = delete;
    // The sheet now belongs to the caller.
    gcBody_w* releaseSheet();

    int stage = noImprint;
    int count = 0;               // the imprint's count
    int fault = 0;               // the imprint's fault
    gcEntityList_c imprint[4];   // the imprint's four lists; the first holds the new edges
    gcEntityList_c loop;         // the loop edges next to the end face's surface
    gcEntityList_c faces;        // the faces next to the loop, each once, first seen first
    gcBody_w* sheet = nullptr;   // copies of those faces, without face identities
};

// Imprints the swept body on the end face, collects the loop of new edges next to the face's
// surface and copies the faces next to that loop into a sheet without face identities.
// Returns the sheet (still owned by out) or null; out tells how far it got.
ZEPGCU_API gcBody_w* gc_makeLoopSheet(gcFace_w* endFace, gcBody_w* swept, gcLoopSheet_s* out);
