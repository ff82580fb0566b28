// Wrapper of a kernel fin: the use of an edge by one loop of a face, the directed side of
// the edge. The object pointer is the fin's kernel tag (null = none).
#pragma once
#include "brep/gcTopEnt.h"

class mgPoint_c;
class mgUnitVector_c;
class mgXform_c;
class gcEdge_w;
class gcLoop_w;
class gcVertex_w;
class gcCurve_w;
class gcFace_w;
class gcSpline_w;

class ZEPGCU_API gcCoEdge_w : public gcTopEnt_w {
public:
    gcEdge_w* edge() const;
    gcLoop_w* loop() const;
    // The other fin of the same edge; null when the edge has one fin.
    gcCoEdge_w* partner() const;
    gcCoEdge_w* previous() const;
    gcCoEdge_w* next() const;
    // 1 when the fin runs in the direction of its edge.
    int sameDirectionAsEdge() const;
    // The ends in the fin's direction; null for a ring edge.
    gcVertex_w* startVertex() const;
    gcVertex_w* endVertex() const;
    // The edge's end points, exchanged for a negative fin of an open edge; the edge's result.
    int getEndPts(mgPoint_c* start, mgPoint_c* end) const;
    // The fin's own curve, null when it has none.
    gcCurve_w* getCurve() const;
    int isTangentEdge(mgUnitVector_c* dir);
    int isEdgeALineOrPointIn2D(mgXform_c* view, mgPoint_c* p1, mgPoint_c* p2, int* isPoint,
                               int* inViewPlane, int* edgeOrder, unsigned long* orientation);
    int isEdgeAnArcIn2D(mgXform_c* view, mgPoint_c* centre, mgPoint_c* start, mgPoint_c* end);
    // The fin's edge as a 2D spline in the sketch plane, running with the fin
    // (gc_makeSpline2DFromEdge, geometry/gcSpline2D.cpp).
    int isEdgeASplineIn2D(mgXform_c* sketch, gcSpline_w** spline, mgPoint_c* start, mgPoint_c* end, double* tol,
                          gcFace_w* face) const;
    int isEdgeAnEllipseIn2D(mgXform_c* view, mgPoint_c* centre, mgUnitVector_c* axis1,
                            mgUnitVector_c* axis2, double* radius1, double* radius2,
                            mgPoint_c* start, mgPoint_c* end);
    // Curve data in the fin's direction: type, end points (three doubles each), parameters
    // and sense; 0 on a kernel failure.
    int getTrimmedCurveParams(int* type, double* p0, double* p1, double* t0, double* t1,
                              int* sense) const;
    // Point and n derivatives at t into out (three doubles each), the first derivative in the
    // fin's direction; 1 on success.
    int evaluate(double t, double* out, int n);
};
