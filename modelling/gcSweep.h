// Linear sweep of a planar profile into a solid: the profile sheet, the sweep, the lateral
// faces in the order of the profile's edges with the edges' identities, and the two caps
// (the profile face carried to the far end first, then the new cap at the start).
#pragma once
#include "kernel/gcExport.h"

class mgVector_c;
class gcBody_w;
class gcFace_w;
class gcEdge_w;
class gcSurface_w;
class gcEntityList_c;

// Sweeps the first face of a planar profile sheet along vector (its length is the distance).
// lateral (may be null) receives one entry per profile edge, in the profile's edge order
// (null where an edge swept no face); ends (may be null) the profile face, now at the far
// end, then the start cap. A profile edge's "SOURCEEDGE_ID" of kind 7 names a face of the
// reference body (may be null) whose surface its lateral face takes. Returns a new body (the
// profile is not changed) or null; on failure nothing is added to the lists and nothing is
// left in the session.
ZEPGCU_API gcBody_w* gc_GenericSweep(gcBody_w* profile, mgVector_c* vector, gcEntityList_c* lateral,
                                     gcEntityList_c* ends, gcBody_w const* reference);

// A new one-face sheet copied from the profile's first face, its face normal turned along
// vector; the plane normal (negated with the sheet) into normalOut when given. Null for a body
// that is not a sheet, a face that gets no surface or a face that is not planar.
ZEPGCU_API gcBody_w* gc_makeSweepProfileSheet(gcBody_w* profile, mgVector_c* vector, mgVector_c* normalOut);

// 1 when the edges have the same curve type, start and end points (within 1e-8 a coordinate,
// in that order) and, with midPointTest set, the same mid points; else 0.
ZEPGCU_API int gc_sameEdges(gcEdge_w* a, gcEdge_w* b, int midPointTest);

// The cap at the start of a sweep: scanning the body's faces from the last, the first that is
// not the profile face, not in the lateral list, planar and without "FROM_EDGE_ID". Null
// when none.
ZEPGCU_API gcFace_w* gc_findSweepStartCap(gcBody_w* body, gcEntityList_c* lateral, gcFace_w* profileFace);

// 1 when the unit normals of the two surfaces at the feet of the edge's mid point agree
// (positive dot product), else 0.
int gc_surfacesAgreeAtEdge(gcSurface_w* first, gcSurface_w* second, gcEdge_w* edge);

// With entity matching on: the edge's first "SOURCEEDGE_ID" [v0, kind, v2] with v0 != 0 goes
// to the face as [v0, kind, 0], kinds 1 to 4 written as 3.
void gc_copyEdgeSourceToFace(gcEdge_w* edge, gcFace_w* face);

// Sink of the sweeps' diagnostic texts; does nothing.
void gc_traceSweep(const char* text);
