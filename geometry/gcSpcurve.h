// The wrapper of SP-curves (kind 3006): curves on a surface given by a 2D B-spline in its (u, v)
// parameter space. The makers turn a trimmed surface's 2D trimming curves into kernel curves on
// that surface; failures go to the process-wide IGES error record. The object pointer is the
// curve's tag.
#pragma once
#include "geometry/gcCurve.h"

class gcSurface_w;
class gcEntityList_c;

class ZEPGCU_API gcSpcurve_w : public gcCurve_w {
public:
    // SP-curves on the surface from the 2D B-spline (dimension, order, count, points, knots,
    // property count and token 13701 for a periodic curve), each trimmed to its part of
    // [t0, t1] and appended to result. With direct 0 the B-spline is split at its tangent
    // breaks and each piece converted onto the surface (tolerance 1e-6, doubled up to ten
    // tries); with direct set it is made at once (only its part [t0, t1] with subrange set).
    // 1 when SP-curves were made; 0 at once when |t0 - t1| < 1e-8 (direct 0), else 0 with the
    // kernel's fault in the IGES error record and nothing left in the kernel.
    static int makeTrimmedSpcurve(gcSurface_w* surface, int direct, int dim, int order, int nCtrl, double* ctrlPts,
                                  double* knots, int nProps, int propToken, int subrange, double t0, double t1,
                                  gcEntityList_c* result);
    // The SP-curves of the part [t0, t1] of the 2D B-spline: the piece's data replace the
    // caller's (dimension, order, count, points, knots) when they fit the arrays; *count and
    // list receive the curves. 0 on success (also when |t0 - t1| < 1e-8: nothing made, count
    // 0); 1 when a kernel step failed.
    static int makeSubrangedSpcurve(gcSurface_w* surface, int* dim, int* order, int* nCtrl, double* ctrlPts,
                                    double* knots, int nProps, int propToken, double t0, double t1, int* count,
                                    gcEntityList_c* list);
    // Deletes the curve alone (its surface stays); nothing for a null curve.
    void destroyCurveOnly();

protected:
    ~gcSpcurve_w() {}
};
