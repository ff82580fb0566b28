// Periodic B-spline data made clamped for export formats and array read-outs, and the passage of
// surface-parameter (2D) point arrays to three dimensions and back.
//
// Data follow the B-curve layout of geometry/gcBcurve.h: a periodic knot vector holds n + 1
// values, a clamped one n + order. Output arrays are new[] arrays owned by the caller; input
// arrays are not freed.
#pragma once
#include "kernel/gcExport.h"

// The clamped form of a periodic B-curve: a temporary periodic kernel curve of the data, its
// seam knot inserted until the kernel refuses, read back and standardised. With promote2D the
// control points are two-dimensional (raised for the kernel, lowered again on output; *dim
// stays as given). Outputs are left untouched when the kernel makes no curve.
ZEPGCU_API void convertToNonPeriodic(int promote2D, int* dim, int order, int nCtrl, double* knots,
                                     double* ctrlPts, int* nKnotsOut, int* nCtrlOut, double** knotsOut,
                                     double** ctrlOut);
// Control points and a clamped knot vector of one period of periodic data whose seam knot has
// its full multiplicity: order + nCtrl - c - d + 1 points taken cyclically (c, d the leading and
// trailing runs of equal end knots, within 1e-11).
ZEPGCU_API void standardise_periodic_curve(double** ctrlOut, int* nCtrlOut, double** knotsOut, double* ctrlPts,
                                           int dim, int order, int nCtrl, double* knots);
// count + extra knots: the count given from position order - 1 on, the first repeated in front
// and the period's continuation behind.
ZEPGCU_API void replicate_periodic_knots(double** out, int order, int count, double* knots, int extra);
// A new array of the points with a zero third coordinate (*dim raised by 1), and the reverse.
ZEPGCU_API void promoteSPDimension(int* dim, int count, double** pts);
ZEPGCU_API void demoteSPDimension(int* dim, int count, double** pts);
