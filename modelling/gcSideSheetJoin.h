// Joining neighbouring side sheets of a loft across seams that are smooth in every section: the
// seam test, the merge of the sheets' surfaces (made tangent to each other, or lofted into one
// through their iso-curves) and the sheets remade from the merged surfaces. Side sheets stand
// by loop position (seam i joins position i to i + 1, the last seam closes to position 0).
#pragma once
#include "kernel/gcExport.h"

class gcBody_w;
class gcEdge_w;
class gcFace_w;
class gcSurface_w;
class mgVector_c;
class suObList;

// Merges the k side sheets across smooth seams. Only sheets standing at every one of the m
// positions can be joined: with k other than m the result is -1 as for no smooth seam. With end
// conditions (an end tangent longer than 1e-6 at a real end section, or a face list not empty)
// smooth seams are merged, never only made tangent. The new sheets replace the old ones in
// *sheets (the rest of the k entries null); each sheet made new receives the identities of
// section r's edges at the positions it covers. The new sheet count, -1 when no seam is smooth
// (nothing changed), 0 on failure (every sheet deleted, the entries null).
ZEPGCU_API int gc_joinSmoothSideSheets(int n, int m, gcEdge_w*** edges, int k, gcBody_w** sheets, int r, int idOption,
                                       int guided, mgVector_c* endTangents, suObList* startFaces, suObList* endFaces,
                                       gcBody_w*** sheetArray, int* seamFlags);

// Per seam of the m side sheets (entries may be null), 1 when it is smooth: both sheets present
// with one face each and, in every section taking part (seamFlags, n entries or null: all),
// the two edges meet with parallel tangents. *sameOut (when given) receives a new array of the
// same-direction flags: 1 where the seam's tangent keeps section 0's direction in every section
// (0 with a single section, or a section left out). Both arrays new[], the caller's.
ZEPGCU_API int* gc_findSmoothSeams(int n, int m, gcEdge_w*** edges, gcBody_w** sheets, int* seamFlags, int** sameOut);

// The k surfaces (surfaces[i] between positions i and i + 1, seam i after it) merged across the
// smooth seams: a B-surface next to another kind is made tangent to it, two B-surfaces with the
// same direction get common boundary tangents, and runs of B-surfaces otherwise merged become one
// surface through their iso-curves (alongV, guided: the iso-curve loft's direction and end check;
// endFaces (two, may be null): its end planes; end tangents and face lists its end conditions).
// surfaces is rewritten with the new surfaces; *firsts and *lasts (new[] arrays) receive each new
// surface's first and last position (a run closing over the last seam ends beyond k). Surfaces
// given are never deleted (they may be faces' geometry); ones made here and merged away are.
// The new count; 0 when a merge fails (nothing made here left behind, *firsts and *lasts null).
ZEPGCU_API int gc_mergeSideSurfaces(int k, gcSurface_w** surfaces, int alongV, int guided, int* smooth, int* same,
                                    gcFace_w** endFaces, mgVector_c* endTangents, suObList* startFaces,
                                    suObList* endFaceList, int** firsts, int** lasts);
