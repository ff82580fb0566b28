// Intermediate sections of a variable-section sweep: between two sections placed on a path,
// copies of both carried by moving frames to sample points of the path and morphed, edge pair
// by edge pair, by the fraction of the path length covered. The sections are sheets of one
// planar face (either may be missing: a point section at its section point); start edges (one
// per section, may be null) are left out of the walk. Bodies made belong to the caller.
#pragma once
#include "kernel/gcExport.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/suDynArray.h"

class utStatus_c;
class suObList;
class gcBody_w;
class gcCurve_w;
class gcEdge_w;

// The sections between section 1 and section 2 along the path (from the path's tessellation
// within length x factor x 0.01; an open path's order taken from section 1 to section 2, a
// closed one's across its seam), appended to sections with their section points and plane
// normals (normals may be null). Samples whose morph fails add nothing. The first failing
// status ends the sampling and is set (11506 from the edge lists, 11948 when the edge counts
// cannot be matched); the sections made before stay in the list.
ZEPGCU_API void gc_makeIntermediateSections(utStatus_c* status, double factor, gcCurve_w* path,
                                            mgPoint_c* sectionPoints, gcBody_w* section1, gcBody_w* section2,
                                            gcEdge_w** startEdgePair, suObList* sections,
                                            suDynamicArray<mgPoint_c>* points, suDynamicArray<mgPoint_c>* normals);

// The section at the sample point: both sections carried from where the path meets them
// (pathPoints) to the sample point by the path's frames and blended at the fraction, first with
// analytic edges, then with B-spline edges. richer: 1 when section 1 has fewer edges than
// section 2. Its section point and unit normal go to the outputs. Null when no blend is made.
ZEPGCU_API gcBody_w* gc_makeIntermediateSection(double fraction, gcCurve_w* path, mgPoint_c* sectionPoints,
                                                mgPoint_c samplePoint, mgPoint_c* pathPoints, gcBody_w* section1,
                                                gcBody_w* section2, gcEdge_w** startEdgePair, int richer,
                                                mgPoint_c* newSectionPoint, mgUnitVector_c* newNormal,
                                                utStatus_c* status);

// The blend of two placed copies (either may be null): their edge lists from the moved section
// points (start edges found by their start, end and mid points, six points or null, and left
// out), brought to one count, blended pair by pair into a wire of the richer section's edge
// count whose edges carry that section's edge ids. Normal and section point of the new section
// into the outputs (each may be null). Null on failure: with 11948 when the counts cannot be
// matched, the edge lists' status, or none when an edge pair cannot be blended.
ZEPGCU_API gcBody_w* gc_blendSectionBodies(double fraction, gcBody_w* copy1, gcBody_w* copy2, mgPoint_c samplePoint,
                                           mgPoint_c* movedSectionPoints, mgPoint_c* startEdgePoints,
                                           int useBsplines, int richer, mgUnitVector_c* normal,
                                           mgPoint_c* newSectionPoint, utStatus_c* status);

// The linear blend of a and b at the fraction, projected onto the plane through centre with the
// unit normal.
ZEPGCU_API mgPoint_c gc_blendSectionPoint(double fraction, mgPoint_c a, mgPoint_c b, mgPoint_c centre,
                                          mgVector_c normal);

// One new edge from the pair (an absent edge is null: its section point stands for it; senses
// 1 where the walk runs with the edge). Analytic: a line, circle or arc, or a closed ellipse
// (the larger kind of the two; a closed blend through the sample point when both edges pass
// through it). B-spline: the blended control polygons of compatible B-curve copies. Null on
// failure; the edge's wire body is the caller's.
ZEPGCU_API gcEdge_w* gc_blendEdgePairAnalytic(double fraction, mgPoint_c samplePoint, mgVector_c normal,
                                              gcEdge_w** edgePair, int* sensePair, mgPoint_c* movedSectionPoints);
ZEPGCU_API gcEdge_w* gc_blendEdgePairBspline(double fraction, mgPoint_c samplePoint, mgVector_c normal,
                                             gcEdge_w** edgePair, int* sensePair, mgPoint_c* movedSectionPoints);
