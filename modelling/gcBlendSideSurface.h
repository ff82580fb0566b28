// Side surfaces of two-section lofts: between two corresponding section edges (or an edge and
// an apex) the exact plane, cylinder or cone where the sections allow one, else a ruled
// B-surface; and the ruled B-surface between two compatible B-curves.
#pragma once
#include "kernel/gcExport.h"

class gcBody_w;
class gcCurve_w;
class gcEdge_w;
class gcSurface_w;
class mgPoint_c;

// The side surface between edge A and edge B (either may be null: the section is its point,
// points[0] for A, points[1] for B). startLink, endLink (may be null): curves joining the
// sections' start and end points. senses: 1 where the section runs with its edge. sheet 0 asks
// for a solid where two full coaxial circles give a cylinder or cone; otherwise a sheet of its
// side faces. Outputs (each may be null, cleared first): the surface (none for the full-circle
// solids) and the body: the planar sheet (4001), the solid or side sheet of full circles or the
// revolved sheet of arcs (4002, 4003), the sheet of the ruled B-surface (4006). Returns the kind
// (gcSurface_w::planeType() .. splineSurfType()); 0 when both sections are points, the curves
// cannot be made compatible or the kernel makes no surface. Nothing the maker made is left in the session but its outputs.
ZEPGCU_API int gc_makeTwoSectionSideSurface(gcEdge_w* edgeA, gcEdge_w* edgeB, mgPoint_c* points,
                                            gcCurve_w* startLink, gcCurve_w* endLink, int* senses, int sheet,
                                            gcSurface_w** surfaceOut, gcBody_w** bodyOut);

// The ruled B-surface (order 2 across, knots 0, 0, 1, 1) from curves[0] to curves[1], two
// compatible B-curve tags in a new[] array; both curves are deleted and the array freed, also
// on failure. Null when a curve is no B-curve, they are not compatible or the kernel makes no
// surface.
ZEPGCU_API gcSurface_w* gc_makeRuledBsurface(int* curves);
