// Lofted B-surfaces inside the core: surfaces through section curves (with guides, apexes, end
// tangent vectors and end faces) and one surface through the iso-curves of a row of adjacent
// B-surfaces, all made by the kernel's loft routine (CRLFPS). Sections run along u, the loft
// along v. Exported for the lofts of the modelling layer and for the tests; not installed.
#pragma once
#include "geometry/gcBsurface.h"

class gcCurve_w;
class gcFace_w;
class mgPoint_c;
class mgVector_c;
class suObList;

// The general loft. parameterList: a kernel real list of loft parameters or 0; pointSections:
// (start, end) flags, a set one making that end an apex at the matching end of guide1 (may be
// null); endTangents: (start, end) or null, a vector no longer than 1e-6 counting as absent;
// startFaces, endFaces: face lists, a condition when not empty. One section (or two, closed),
// no apex and no condition: gc_makeSurfaceFromBoundaryCurves. Otherwise the conditioned loft,
// fitted to the guides when guide1 is given. Null when the kernel makes no surface, a guide
// passes neither end of a section (within 1e-4), or an apex is asked for without guide1.
ZEPGCU_API gcSurface_w* gc_makeLoftSurface(int count, gcCurve_w** sections, gcCurve_w* guide1, gcCurve_w* guide2,
                                           int parameterList, int closed, int* pointSections, mgVector_c* endTangents,
                                           suObList* startFaces, suObList* endFaces);

// The sections (section2 may be null: section1 twice, and a third time for a closed guide1)
// lofted at guide1's knots and fitted onto the guides (guide2 may be null): with one section
// and one guide, the section swept along the guide. Null when guide1 or section1 is missing,
// guide1 is no B-curve, a guide misses a section, or the kernel or the fit fails.
ZEPGCU_API gcSurface_w* gc_makeSurfaceFromBoundaryCurves(gcCurve_w* section1, gcCurve_w* section2, gcCurve_w* guide1,
                                                         gcCurve_w* guide2);

// The loft through count sections with the kernel's options for closure, guide, parameters,
// apexes (endPoints: start and end apex, needed where a point-section flag is set) and end
// conditions (vectors before faces at the same end). The sections stay the caller's: they are
// worked on as copies, in their B-curve form where a condition list is made from them. Null
// when a section is null or the kernel makes no surface.
ZEPGCU_API gcSurface_w* gc_makeConditionedLoftSurface(int count, gcCurve_w** sections, mgPoint_c* endPoints,
                                                      int parameterList, int* pointSections, int closed, int withGuide,
                                                      int, mgVector_c* endTangents, suObList* startFaces,
                                                      suObList* endFaces);

// One surface through the joined iso-curves of count adjacent B-surfaces at the distinct knots
// of the first one's loft direction (v when alongV, else u), poles becoming apexes; the ends
// snapped to endPlaneFaces (null or a start, end pair, each may be null) and given the end
// conditions (faces before vectors at the same end), then fitted to the outer boundaries. The
// input surfaces are not changed. Null when a join fails or the kernel makes no surface.
ZEPGCU_API gcSurface_w* gc_makeLoftedSurfaceFromIsoCurves(int count, gcSurface_w** surfaces, int alongV, int checkEnds,
                                                          gcFace_w** endPlaneFaces, mgVector_c* endTangents,
                                                          suObList* startFaces, suObList* endFaces);

// The loft fitted to the boundary iso-curves (across the loft direction) of the first and the
// last surface, each taken at the end of its range that touches a corner of the loft; the loft
// itself when either curve is missing.
ZEPGCU_API gcSurface_w* gc_fitLoftToOuterBoundaries(gcSurface_w* loft, int alongV, gcSurface_w* first,
                                                    gcSurface_w* last);
