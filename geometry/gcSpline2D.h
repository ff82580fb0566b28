// Model edges turned into sketch splines: the edge's B-spline form mapped into the sketch frame
// (z = 0), with the special case of edges of extruded faces seen along their extrusion, whose
// image is a piece of the profile curve. The members that use these are gcEdge_w and
// gcCoEdge_w::isEdgeASplineIn2D and gcSpline_w::matchWithOffsetSurface.
#pragma once
#include "kernel/gcExport.h"

class gcCurve_w;
class gcEdge_w;
class gcFace_w;
class gcSpline_w;
class gcSurface_w;
class mgPoint_c;
class mgUnitVector_c;
class mgXform_c;

// The 2D spline of the edge under the sketch transform (model to sketch coordinates): the edge's
// B-curve with every control point mapped and its z set to 0; a closed periodic spline turns
// counter-clockwise, an open one runs with the edge unless sameDir is 0. Outputs, each optional:
// the spline (cleared first; owned by the caller, deleted when not asked for), its end points
// (z = 0) and the conversion tolerance (the edge's own tolerance at least). face is not used.
// 1 on success, 0 when the edge has no usable B-spline form or its image crosses itself.
ZEPGCU_API int gc_makeSpline2DFromEdge(gcEdge_w* edge, mgXform_c* sketch, gcSpline_w** spline, mgPoint_c* start,
                                       mgPoint_c* end, gcFace_w* face, double* tolerance, int sameDir);
// The point of the profile curve that the line along d through p's foot on the surface meets
// (the first crossing), its KI parameter into param when given; the foot itself (param
// untouched) when the line misses the profile.
ZEPGCU_API mgPoint_c gc_projectToProfile(gcCurve_w* profile, const mgPoint_c& point, gcSurface_w* surface,
                                         const mgUnitVector_c& direction, double* param);
// 1 when the line along d through p, spanning the edge's extent along d, meets the edge exactly
// once, else 0.
ZEPGCU_API int gc_lineCrossesEdgeOnce(gcEdge_w* edge, const mgPoint_c& point, const mgUnitVector_c& direction);
// 1 when the edge runs the profile's way at its extreme point along d (positive dot product of
// the two first derivatives there), else 0.
ZEPGCU_API int gc_isEdgeAlongProfile(gcEdge_w* edge, gcCurve_w* profile, gcSurface_w* surface,
                                     const mgUnitVector_c& direction);
