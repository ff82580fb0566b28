// The wrapper of a kernel spline interpolated through points (reported as a B-curve, 3005): makers,
// polylines, end points and tangents, an edge of a copy, trimming and fitting through points.
#pragma once
#include "geometry/gcCurve.h"
#include "mathgeom/suDynArray.h"

class gcCoEdge_w;

class ZEPGCU_API gcSpline_w : public gcCurve_w {
public:
    // The spline through count points, with the start and end tangents when given and periodic
    // when the flag is set; null when the kernel refuses.
    static gcSpline_w* make(int count, mgPoint_c* points, mgVector_c* startTangent, mgVector_c* endTangent,
                            int periodic);
    // 0 exactly when the kernel reports consecutive coincident points (977), else 1.
    static int areSequentialPointsDistinct(int count, mgPoint_c* points);
    // The face whose offset or extruded surface runs along the sketch's view direction at the
    // fin's edge, when this spline is that edge's 2D spline (geometry/gcSpline2D.cpp); else null.
    gcFace_w* matchWithOffsetSurface(mgXform_c const& sketch, gcCoEdge_w const* const fin) const;

    // Polyline from t0 to t1 (across the seam of a closed spline when t0 > t1, the seam point
    // listed twice) as a new[] array; returns the count.
    int tesselateByParams(mgPoint_c** points, double t0, double t1);
    // Polyline between two points (defaults: the end points) with the chord tolerance (0.0001 when
    // null) as a new[] array; returns the count.
    int tesselate(mgPoint_c** points, double* tol, mgPoint_c* start, mgPoint_c* end);
    // First derivative at the start (index 0) or end (1); returns the index. A null output or any
    // other index: nothing computed, index - 2 returned.
    int endTanVector(mgVector_c* out, int index);
    // Point at the start (0) or end (1); returns the index; any other index: -2 + index, nothing
    // written.
    int endPoint(mgPoint_c* out, int index);
    // An edge (of a new wire body) along a copy, transformed when a transform is given; a
    // tolerance above 1e-8 is recorded on the edge. Null on failure.
    gcEdge_w* makeEdge(mgXform_c const* xform, double* tol) const;
    // Trims the spline itself to the parameters of the points nearest start and end; null when
    // they coincide within 1e-8 or (open spline) come in reverse order.
    gcSpline_w* trim(mgPoint_c& start, mgPoint_c& end, double unused);
    // The B-curve fitted within tol through the points (gc_fitBcurveToPoints, whose arguments
    // these are); kept indices are appended to *keptIndices when it is given. Null on failure.
    static gcSpline_w* makeByFitting(suDynamicArray<mgPoint_c>& points, double tol, mgVector_c* startTangent,
                                     mgVector_c* endTangent, double* params, int* keptCount,
                                     mgPoint_c** keptPts, suDynamicArray<int>* keptIndices,
                                     double* maxDeviation);
    void dump(int) {}

protected:
    ~gcSpline_w() {}
};
