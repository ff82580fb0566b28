// The wrapper of a kernel B-spline surface (kind 4006). The object pointer is the surface's tag.
#pragma once
#include "geometry/gcSurface.h"

class mgPoint_c;
class gcBcurve_w;
class gcWire_w;
class gcBody_w;

// Directions: u is the first order, count and knot vector (periodic option 13717), v the second
// (13718). The flat net runs u fastest: point (i, j) starts at real (j * uCount + i) * dimension;
// dimension 4 holds the coordinates times the weight, then the weight. A clamped direction has
// count + order knots, a periodic one count + 1. A net in rows is vCount arrays (array-new) of
// uCount points, for dimension 4 with vCount weight rows of uCount doubles beside them.
class ZEPGCU_API gcBsurface_w : public gcSurface_w {
public:
    // ---- Making -----------------------------------------------------------------------------
    // A B-surface from a flat net; null when the net is degenerate (isPolyhedronDegenerate,
    // which records IGES error -50) or the kernel makes no surface.
    static gcBsurface_w* make(int dimension, int uOrder, int vOrder, int uCount, int vCount,
                              double* const net, double* const uKnots, double* const vKnots,
                              int uPeriodic, int vPeriodic);
    // A B-surface from a net in rows (no degeneracy test); with release set the knot arrays,
    // every row and weight row and both row arrays are deleted, whatever the outcome.
    static gcSurface_w* makeFromNet(int dimension, int uOrder, int vOrder, int uCount, int vCount,
                                    mgPoint_c** rows, double** weightRows, double* uKnots,
                                    double* vKnots, int* periodic, int release);
    // 1 when in every u column all points coincide with the column's first (1e-8 a coordinate),
    // so a net of one row, or of no column, is degenerate; then IGES error -50 is recorded with
    // count 1. Reads only the net; `this` is not used.
    int isPolyhedronDegenerate(int dimension, int uCount, int vCount, double* const net) const;

    // The dome surface over a wire (or sheet) body whose one closed edge is a circle or an
    // ellipse, through the apex: a sphere (hemisphere or spherical cap), a revolved spheroid, or
    // the rational half-ellipsoid B-surface (spherical 0). poleFlag (may be null) is cleared
    // first and set, with the two poles, when a revolved spheroid's poles lie on the dome. The
    // wire is destroyed on the sphere and B-surface paths. Null for any other wire, an apex
    // within 1e-6 of it, or a kernel failure.
    static gcSurface_w* createEllipsolidSurface(gcWire_w* wire, mgPoint_c const& apex, int spherical,
                                                int* poleFlag, mgPoint_c* poles);

    // A surface bounded by four wires given as first, third, second and fourth side: each
    // joined into one B-curve, opposite sides turned to run alike and made compatible, then the
    // first and third lofted onto the second and fourth. The wires stay the caller's; null on
    // failure.
    static gcSurface_w* createFourSidedSurface(gcBody_w* side1, gcBody_w* side3, gcBody_w* side2, gcBody_w* side4);
    // A new surface whose control net is pushed, by a lift that vanishes on the boundary, so that
    // it passes through the apex; a copy when the surface already does (1e-8); null when the
    // apex lies over the fixed boundary or the net cannot be read. This surface is unchanged.
    gcBsurface_w* forceBsurfaceThroughApex(mgPoint_c const& apex);
    // A rational surface whose rows are scaled copies of the boundary curve's control polygon
    // (u: the curve's order, knots and periodic flag; v: vOrder, rowCount rows, vKnots with
    // rowCount + vOrder values, rowCount + 1 when vPeriodic). Row 0 is the curve; row r > 0 is
    // centres[r] + scales[r] * (P - centres[0]) for each control point P, or centres[r] itself
    // when |scales[r]| is below 1e-12; weights are the curve's times rowWeights[r]. The fourth
    // argument is not read. Null when the curve is no B-curve or the kernel makes no surface.
    static gcBsurface_w* createScaledCntrlPtsSurf(gcBcurve_w* curve, mgPoint_c* centres, double* scales, int,
                                                  int vOrder, int rowCount, double* vKnots, double* rowWeights,
                                                  int vPeriodic);

    // ---- Reading ----------------------------------------------------------------------------
    // The surface as clamped B-surface data in caller arrays: a B-surface read as it is, blend
    // and offset surfaces (and any surface with approximate set) approximated within 0.01 over
    // uRange x vRange; a periodic direction is converted to clamped form. dimension and the
    // orders are written as soon as the kernel answers, the counts before the capacity tests.
    // 1 when knots and net fitted the capacities (knotCapacity a vector, netCapacity reals).
    int getDataArrays(int knotCapacity, int netCapacity, int approximate, double* const uRange,
                      double* const vRange, int* dimension, int* uOrder, int* vOrder, int* uCount,
                      int* vCount, int* uPeriodic, int* vPeriodic, double* const uKnots,
                      double* const vKnots, double* const net, int secondOption) const;
    // Debug output: does nothing.
    void dump(int, int) const {}
    // Orders and counts (u, v), rational (dimension 4), periodic and closed (both the periodic
    // flags). 1; 0 when the tag is no B-surface (outputs untouched).
    int getBSurfaceInfo(int* const orders, int* const counts, int* rational, int* const periodic,
                        int* const closed);
    // The first uKnotCount u knots and vKnotCount v knots and three reals a control point (the
    // weight apart for a rational surface). 0 and nothing copied unless pointCount is the number
    // of control points and weightCount is that number (rational) or 0 (non-rational), or when a
    // knot count exceeds the surface's.
    int getBSurfaceData(int pointCount, double* points, int uKnotCount, double* uKnots,
                        int vKnotCount, double* vKnots, int weightCount, double* weights);
    // Appends to bodies (owned by the caller) the control polygon along u: per row a wire body
    // per segment and a point cross at each control point (rational points divided by their
    // weight), the crosses' arms 0.05 of the first segment (1e-4 when that is below 1e-8).
    // 0 when the tag is no B-surface, else 1.
    int makePolygonNet(suPtrArray* bodies);
    // Periodic flags always written (periodic[0] u, [1] v) when the surface is read; the other
    // outputs when not null, the knot vectors as new arrays owned by the caller.
    void getKnotVectors(int* uKnotCount, int* vKnotCount, double** uKnots, double** vKnots,
                        int* periodic, int* uOrder, int* vOrder);
    // The net in rows, optionally (refine) of a copy with one knot inserted near an end of the
    // u (alongU) or v direction: at fraction of the first (atStart) or last distinct knot span.
    // A bilinear copy is first raised to cubic in u. Returns the surface read: this one, or the
    // refined copy owned by the caller; null when the surface cannot be read.
    gcSurface_w* getCntrlPtsNet(double fraction, int alongU, int atStart, int refine, int* dimension,
                                int* uOrder, int* vOrder, int* uCount, int* vCount, int* periodic,
                                double** uKnots, double** vKnots, mgPoint_c*** rows,
                                double*** weightRows);

    // ---- Knots ------------------------------------------------------------------------------
    // 1 when a knot of the v (alongV) or u vector has multiplicity above 1: every distinct knot
    // of a periodic direction, all but the end knots of a clamped one.
    int hasMultipleInnerKnots(int alongV);
    // A new cubic-in-u surface for a non-rational one of u order 2 with two u points (the row
    // P0, P1 becomes thirds of the segment, u knots 0 x4, 1 x4); any other surface returns itself.
    gcSurface_w* raiseLinearUToCubic(int);

    // ---- Fitting to boundary curves and tangency edits (geometry/gcBsurfaceFit.cpp) ----------
    // Edits of the control net. Boundary curves are B-curves along v matched index by index with
    // the v index of the net; offsets, legs and projections are taken on the control points'
    // coordinates (a rational net's weights are kept).

    // Makes the surface run through one boundary curve (at the u start, or for a periodic u
    // along the iso-curve nearest the curve's start) or two (u start and end; the curves are
    // swapped when the first does not touch net point (0, 0)). The v knots are merged first: the
    // curves and this surface receive each other's missing knots. With detectPoles a collapsed
    // end column stays. keepTangents (start, end; null: both 0) fades that end's correction
    // smoothly (cubic blend, quadratic for u order 3) so the cross-boundary derivative there is
    // kept. Returns a new surface when the net changed (this one stays, for the caller to
    // delete); this surface when nothing needed changing or the data allow no fit (a curve of
    // order 2, a v order of 2 or other than the curve's, a curve whose count is not vCount
    // after merging); null when a knot insertion into a curve fails or the kernel makes no
    // surface.
    gcSurface_w* fitToBoundaryCurves(gcBcurve_w* first, gcBcurve_w* second, int detectPoles, int* keepTangents);
    // Refines a rational surface in place along v around the first weight below 1e-5 until none
    // is left: 1 then, or at once for a non-rational surface; 0 when the surface cannot be read,
    // has no control point, a knot insertion fails or 64 rounds do not suffice (the knots
    // inserted so far stay).
    int fixSmallWeights();
    // A new surface whose cross-boundary legs P(1, j) - P(0, j) (adjust[0]) and P(nu-1, j) -
    // P(nu-2, j) (adjust[1]) all run along one direction per end, that of row 0 (else the last
    // row, else the middle one), each keeping its length. The copy is first refined along u near
    // the ends adjusted, or asked for by unconstrained (start, end; null: both 0). This surface
    // when both adjust flags are 0 (or adjust is null) or it cannot be read or remade.
    gcSurface_w* setBoundaryTangents(int* adjust, int* unconstrained);
    // A new surface, refined near the boundary (u = start or end with alongU, else v), whose legs
    // from that boundary lie in the neighbour's tangent plane: a plane's, a cylinder's at the
    // boundary point of row (column) 0, a cone's normal there; the corner rows (columns) stay.
    // Any other neighbour moves nothing. The refined copy as it is for a periodic surface; this
    // surface for a sphere or torus neighbour or one that is no surface.
    gcSurface_w* makeTangentToSurface(gcSurface_w* neighbour, int alongU, int atStart);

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

    // ---- Piecewise-polynomial patches ------------------------------------------------------
    // One cubic B-surface from a grid of bicubic patches (uPatches x vPatches, u fastest, 16 x
    // dimension coefficients each in CRPWPS's layout and basis form): the coefficients are scaled
    // in place by unitScale (unless 0 or 1), the surface is made (gc_makeBsurfFromPatches) and,
    // with a transform (three rows of four, the fourth column scaled likewise), transformed. The
    // IGES error record holds 129 on success, else the failure's code. `this` is not used.
    gcBsurface_w* makeBsurfFromPsurf(int dimension, int uOrder, int vOrder, int uPatches, int vPatches,
                                     double* coefficients, int form, double* transform, double unitScale);

protected:
    ~gcBsurface_w() {}
};

// The patch conversion proper: orders other than 4 give null (record 129); each patch through
// CRPWPS (a kernel fault is recorded and gives null) and read back as 16 points; neighbouring
// patches meet at the mean of their shared points; the net is snapped to poles at nearly
// collapsed boundaries, made periodic where it closes, and refused when degenerate (-50).
ZEPGCU_API gcBsurface_w* gc_makeBsurfFromPatches(int dimension, int uOrder, int vOrder, int uPatches,
                                                 int vPatches, double* coefficients, int form);
// Shifts each patch's knotsPerPatch knots by the patch's index (in place) and joins them: a knot
// is kept among the first order, when it starts a new value, as the 2nd .. (order - 1)th of a
// run of equal values, or as the very last. Unit cubic patches give 0 x4, 1 x3, ..., m x4.
ZEPGCU_API void gc_joinPatchKnots(int order, int patchCount, int knotsPerPatch, double* patchKnots, int* count,
                                  double* knots);
// gc_snapNearPoleBoundary on the first and last row and the first and last column of a net of
// dimension reals a point; 1 when any was changed.
ZEPGCU_API int gc_snapNearPoleBoundaries(double* net, int uCount, int vCount, int dimension);
// The points net[start + k * step], k < count: when every coordinate spreads by at most 1e-5,
// each coordinate spreading by 1e-9 or more is set to its mean in every point (1 when any was).
ZEPGCU_API int gc_snapNearPoleBoundary(double* net, int start, int step, int count);
// closedU: every row's first and last point agree within 1e-6 a real; closedV: the first and the
// last row agree point by point. 3 reals a point, 4 when rational.
ZEPGCU_API void gc_findClosedNetDirections(int rational, int uCount, int vCount, double* net, int* closedU,
                                           int* closedV);
// In place: a periodic direction keeps its knots from index order - 1 on (knotCount - order of
// them) and drops the last point of every row (u) or the last row (v); the counts follow.
ZEPGCU_API void gc_makeNetPeriodic(int* uKnotCount, int* vKnotCount, int* uCount, int* vCount, int uOrder,
                                   int vOrder, int periodicU, int periodicV, int rational, double* uKnots,
                                   double* vKnots, double* net);
