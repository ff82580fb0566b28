// The wrapper of a kernel B-spline surface (kind 4006). The object pointer is the surface's tag.
#pragma once
#include "geometry/gcSurface.h"

class ZEPGCU_API gcBsurface_w : public gcSurface_w {
public:
    // ---- Periodic conversion ---------------------------------------------------------------
    // The clamped form of B-surface data periodic in u and/or v: a temporary kernel surface,
    // the seam knot of each periodic direction inserted until the kernel refuses, read back;
    // a periodic direction gains one control point per row (u) or one row (v) and a clamped
    // knot vector, a clamped direction is copied. The net runs u fastest. New arrays owned by
    // the caller; outputs untouched when the kernel makes no surface. `this` is not used.
    void convertSurfToNonPeriodic(int dim, int uOrder, int vOrder, int nu, int nv, int uPeriodic,
                                  int vPeriodic, double* uKnots, double* vKnots, double* ctrlPts,
                                  int* nuKnotsOut, int* nvKnotsOut, int* nuOut, int* nvOut,
                                  double** uKnotsOut, double** vKnotsOut, double** ctrlOut) const;

protected:
    ~gcBsurface_w() {}
};
