// Path sampling of path sweeps: one path edge as a B-spline running in the walking direction,
// sampled as a polyline that follows its curvature, with one placement of the profile per
// sample for the lofted path segments.
#pragma once
#include "kernel/gcExport.h"

class mgPoint_c;
class mgUnitVector_c;
class mgXform_c;
class gcCurve_w;
class gcEdge_w;

// The edge's curve as a B-spline (lines through the edge's oriented B-curve, other kinds
// converted, B-splines as they are), reversed (a copy) when the edge is walked against its
// direction; the parameters of the walking start and end on it. An open curve's parameters
// come in increasing order. *curve is null when the edge has no curve; a curve other than the
// edge's own (gcEdge_w::getCurve) is the caller's to destroy.
ZEPGCU_API void gc_getPathEdgeCurve(gcEdge_w* edge, int reversed, gcCurve_w** curve, double* tStart, double* tEnd);

// Samples the edge in walking order within a chord tolerance of its length x factor x 0.01:
// the points (new[]) and per sample a kernel transformation (new[] array of tags, the caller's
// to delete) placing the profile there. The first placement is startXform (identity when
// null); with startXform the later ones only translate, without it they follow the frames of
// tangent and curvature. endTangents receives the first and the last tangent (two entries).
// Returns the sample count; 0 with nothing allocated when the edge has no curve or the chord
// tolerance would be below 2e-8.
ZEPGCU_API int gc_samplePathEdge(gcEdge_w* edge, mgXform_c* startXform, int reversed, double factor,
                                 mgPoint_c** points, mgUnitVector_c* endTangents, int** transforms);
