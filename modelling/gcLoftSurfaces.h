// Loft surfaces and side sheets through columns of corresponding section edges, and the loft
// through placed copies of one profile curve. A column holds count edges in loft order with a
// parallel array of senses (non-zero: the edge runs in its section's walking direction); a null
// entry at either end is a point section (an apex at that end's section point). End tangents
// (start, end; a vector no longer than 1e-6 is none), end-face lists (a condition when not
// empty) and the parameter list (a kernel real list of loft parameters, or 0) are those of the
// core's lofted B-surfaces. Results belong to the caller; the inputs stay as they are.
#pragma once
#include "kernel/gcExport.h"

class gcBody_w;
class gcCurve_w;
class gcEdge_w;
class gcSurface_w;
class mgPoint_c;
class mgUnitVector_c;
class mgVector_c;
class suObList;

// The loft through count copies of the section curve, copy k moved by the kernel transform
// transforms[k]. conditionVectors (start, end): where one is longer than 1e-6 the end copy is
// made to lie across it (and its neighbour turned halfway where nearConditions asks; see
// gc_applySectionEndConditions). Two copies without end tangents (null) or end faces: the
// ruled surface between them. Closed (points[0] equals the last point): periodic through all
// copies but the last. End tangents, scaled by the gap between the first (last) two copies, are
// used unless with two copies they run along the chord between the section points; end faces
// where no vector is. Null when an end condition cannot be met or the kernel makes no surface.
ZEPGCU_API gcSurface_w* gc_makeLoftThroughPlacedCopies(gcCurve_w* section, mgVector_c* endTangents, mgPoint_c* points,
                                                       mgVector_c* conditionVectors, int* nearConditions, int count,
                                                       int* transforms, int parameterList, suObList* startFaces,
                                                       suObList* endFaces);

// A new kernel real list into *list: for each of the knotCount knots t, direction x |b(t) -
// a(t)| as three reals. *list is 0 when the kernel makes no list.
ZEPGCU_API void gc_makeScaledTangentList(mgUnitVector_c direction, int knotCount, double* knots, gcCurve_w* a,
                                         gcCurve_w* b, int* list);

// The side sheet through one column, fitted onto the guides (either may be null). Two sections,
// open and without conditions: the two-section side surface (with the guides as the links of
// the section ends), its body returned where it is more than one B-surface face. Otherwise the
// loft surface through the column. bodyType is the two-section maker's sheet flag. Null when no
// surface is made, the fit fails or no sheet can be made of it.
ZEPGCU_API gcBody_w* gc_makeLoftSheetThroughEdges(int count, gcEdge_w** edges, int* senses, gcCurve_w* guide1,
                                                  gcCurve_w* guide2, mgPoint_c* points, int bodyType,
                                                  int parameterList, int closed, int withGuide, int approximate,
                                                  mgVector_c* endTangents, suObList* startFaces,
                                                  suObList* endFaces);

// The loft surface through the column's edges (B-curve copies; approximated within approximate
// where it is set), point sections as apexes, end vectors before end faces at one end, cubic
// across with withGuide, periodic with closed. Unless approximate is set, vanishing weights are
// refined away. Null on a kernel fault, no surface, or weights that cannot be refined.
ZEPGCU_API gcSurface_w* gc_makeLoftSurfaceThroughEdges(int count, gcEdge_w** edges, int* senses, mgPoint_c* points,
                                                       int parameterList, int closed, int withGuide, int approximate,
                                                       mgVector_c* endTangents, suObList* startFaces,
                                                       suObList* endFaces);

// The loft through the column fitted onto the guides (the general loft of the core). A point
// section gives no surface. The eighth argument is not read.
ZEPGCU_API gcSurface_w* gc_makeGuidedLoftSurfaceThroughEdges(int count, gcEdge_w** edges, int* senses,
                                                             gcCurve_w* guide1, gcCurve_w* guide2, int parameterList,
                                                             int closed, int, int approximate);
