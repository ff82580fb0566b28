// The wrapper of a kernel B-curve, and the knot-vector utilities of the B-curve toolkit.
//
// B-curve data as every member reads and writes it: dimension 3 (x, y, z) or 4 (rational:
// x, y, z, then the weight, as the kernel stores them), order (degree + 1), the
// control-point count n, the periodic flag, the knot vector (n + order values for a clamped
// curve, n + 1 over one period for a periodic one) and n x dimension control-point reals,
// point after point. Arrays these members return are new[] arrays owned by the caller.
#pragma once
#include "geometry/gcCurve.h"

class gcEdge_w;
class suObList;

class ZEPGCU_API gcBcurve_w : public gcCurve_w {
public:
    // ==== B-curve tools: piecewise polynomials, corner knots and sampling, vector lists ====

    // ---- Piecewise-polynomial conversion ---------------------------------------------------
    // B-spline data in (dimension, order, periodic flag, count, knots, control points), its
    // piecewise-polynomial form out in the same arrays: power-basis coefficients (dimension x
    // order x segments reals) into ctrlPts, the breaks 0 .. segments into knots. *nBreaks is
    // written once the kernel read the segments, before the capacities are checked. 1 on
    // success; 0 (arrays unchanged) when the kernel fails or breakCap or coefCap is too small.
    int convertBspl2Pspl(int breakCap, int coefCap, int* dim, int* order, int* periodic, int* nCtrl,
                         double* const knots, double* const ctrlPts, int* nSegments, int* nBreaks) const;
    // A new B-curve from polynomial segments in the basis (13651 .. 13654, any other read as the
    // power basis 13653, whose segment starts within 2e-6 of the previous segment's end are
    // snapped onto it); coefficients scaled by scale unless it is 0 or 1, then placed by the 3 x 4
    // transform when given. Null, with the kernel's fault in the IGES error record, when the
    // kernel makes no curve. `this` is not used; the coefficients are the caller's and may be
    // scaled and snapped in place.
    gcBcurve_w* convertPcurveToBcurve(int dim, int order, int nSegments, double* coefficients, int basis,
                                      double* transform, double scale);

    // ---- Corner knots, knot refinement and sampling ----------------------------------------
    // Every knot of multiplicity order - 1 smoothed when the tangents agree across it (after
    // the curve is made periodic if closed). May return this curve; intermediate curves are
    // destroyed; null when a rebuild failed.
    gcCurve_w* processC0Knots(int checkTangents, int nInsert, double step, int iterate);
    // The curve rebuilt without the corner at knot t: knots inserted around it (they stay in
    // this curve), the corner knot and its control point removed, up to 4 passes while the
    // result misses the corner point by more than tol. This curve when t is no knot, the
    // tangents differ (with checkTangents) or the corner point is no control point; null when
    // the kernel makes no curve.
    gcCurve_w* smoothCornerKnot(double t, double tol, int checkTangents, int nInsert, double step, int iterate);
    // Two knots into every span whose knot-point chord exceeds three times the mean chord.
    void refineLongSpans();
    // With interior multiple knots: knots inserted around each, then a new curve interpolated
    // through the points at all distinct knots (null when the fit fails); else this curve.
    gcCurve_w* refitAtMultipleKnots();
    // The parameters of the closest points to the other curve's knot points inserted as knots
    // (with relTol); the range of those parameters, clipped to the other's knot range, into
    // the outputs. Nothing for a curve of more than 300 knots. Returns 1.
    int insertKnotsFromCurve(gcCurve_w* other, double* relTol, double* lowOut, double* highOut);
    // A new kernel real list (owned by the caller) of the knot values that belong to the points
    // (all distinct knots without points); 0 when a point is off the curve by more than 1e-6 or,
    // with closedCheck and orderFailed, the values run backwards (*orderFailed = 1).
    int makeParamListAtPoints(int nPts, mgPoint_c* pts, int closedCheck, int* orderFailed);
    // Sample points span by span, evened out (regularizePointSpacing), with unit tangents and
    // curvature vectors when asked (new arrays); returns their count.
    int getSamplePoints(double step, int extraEnds, mgPoint_c** pts, mgUnitVector_c** tangents,
                        mgUnitVector_c** curvatures);

    // ---- Tangent and control-point lists (for the loft routine) -----------------------------
    // Each returns the tag of a new kernel real list (owned by the caller) or 0. Vector lists
    // hold three reals per distinct knot of this curve, in knot order, less the last knot of a
    // periodic curve.
    // The control-point reals with every point moved to the apex (weights kept).
    int makeCollapsedCtrlPtList(const mgPoint_c* apex);
    // At each knot point K: along dir with the length |K - ref| (its sense towards K), or with
    // perpendicular set the part of K - ref across dir; negated with flip.
    int makeTangentListAlongVector(const mgPoint_c* ref, mgVector_c* dir, int perpendicular, int flip);
    // Along dir with the length from the other curve's point at the same parameter.
    int makeTangentListToCurve(gcCurve_w* other, mgVector_c* dir, int flip);
    // Along the face direction at each knot point (a corner's free edge, else the surface's
    // direction across this curve) with the length from pt, or from the other curve's knot
    // points; 0 when a knot point lies on none of the faces (gcFace_w tags in the list).
    int makeTangentListToPoint(suObList* faces, const mgPoint_c* pt, int flip);
    int makeTangentListFromFaces(suObList* faces, gcCurve_w* other, int flip, double tolScale);

    // ==== end of the B-curve tools ====
    // ---- Construction and read-out ---------------------------------------------------------
    // A new B-curve from its data; periodic exactly 1 makes it periodic. Null when the kernel
    // makes none.
    static gcBcurve_w* make(int dim, int order, int nCtrl, int periodic, double* const knots,
                            double* const ctrlPts);
    // Dimension, order, count and periodic flag (the kernel's property count); with data, one
    // new array of the control-point reals followed by the knots. With useBasis a trimmed
    // curve is read through its basis. Returns 1.
    int getCtrlPtsData(int& dim, int& order, int& nCtrl, int& periodic, double** data,
                       int useBasis) const;
    // The host's read-out of any curve as clamped B-spline data into the caller's arrays
    // (knotCap knots, ctrlCap control-point reals). Lines, circles and B-curves are converted
    // only with approximate or option13902 set; a periodic result is made clamped. 0 for an
    // unsupported curve, a trimmed curve shorter than 2.3e-8 in parameter, or small arrays.
    int getDataArrays(int knotCap, int ctrlCap, int approximate, int* dim, int* order, int* nCtrl,
                      int* periodic, double* const knots, double* const ctrlPts, int option13902,
                      double tol) const;
    // 3 x the number of the kernel's spline points of the curve (its points at the distinct
    // knots).
    long getBcurveAsSplinePtsSize();
    // Those points' reals into out (room for getBcurveAsSplinePtsSize); 0 for a null out.
    int getBcurveAsSplinePts(double* out) const;
    // Does nothing.
    void dump(int) const {}

    // ---- Knots -----------------------------------------------------------------------------
    // The knot count (n + 1 periodic, else n + order); order and a new array of the whole
    // knot vector when asked.
    int getKnots(double** knots, int* order);
    // Inserts t as a knot; with relTol, refused (0, curve unchanged) when t lies closer than
    // relTol x (b - a) to an end of some span [a, b] of distinct knots. 1 when the kernel
    // inserted it, else 0.
    int insertKnot(double t, double* relTol);
    // Distinct knots and their multiplicities (new arrays when asked); returns their count.
    int getDistinctKnots(double** values, int** mults, int* order);
    // The first three reals of each control point as a new point array; returns n.
    int getCtrlPoints(mgPoint_c** pts);
    // The curve points at the distinct knots (new array) and the knots when asked; returns
    // their count.
    int getKnotPoints(mgPoint_c** pts, double** params);
    // 1 + the number of distinct knots of multiplicity exactly 3.
    int countTripleKnots();

    // ---- Rebuilds ---------------------------------------------------------------------------
    // Each reads the curve's data, changes it in a fixed way and makes a new curve (periodic
    // when this one is); this curve is neither changed nor destroyed. The result is this
    // curve when nothing needs to change, null when the kernel makes no curve.

    // Knots mapped onto [0, 1].
    gcCurve_w* reparametrizeToUnit();
    // The first control point moved to start, the last to end.
    gcCurve_w* replaceEndCtrlPoints(mgPoint_c* start, mgPoint_c* end);
    // A closed clamped curve made periodic (its last control point dropped); with checkTangents
    // only when the first and last legs of the control polygon are parallel.
    gcCurve_w* makePeriodicIfClosed(int checkTangents);
    // The control points of shape on this curve's knot vector.
    gcCurve_w* makeWithKnotsOf(gcCurve_w* shape);
    // Control points lying within about 1e-6 of the face's plane (or, without a face, of an
    // axis plane through the first control point) put onto it.
    gcCurve_w* snapCtrlPointsToPlane(gcFace_w* face);
    // The middle control point and its knot removed (open circular and elliptic arcs).
    gcCurve_w* dropMiddleCtrlPoint();
    // The kernel's periodic form of a full circle or ellipse as eight control points in four
    // quarters.
    gcCurve_w* convertClosedConicToQuarters();
    // A closed curve's seam moved to the curve point nearest point (a knot is inserted there
    // first, in this curve).
    gcCurve_w* moveSeamToPoint(mgPoint_c* point);
    // End weights of a single-span rational curve set to 1, and the knots mapped onto [0, 1].
    gcCurve_w* normalizeRationalWeights();

    // ---- Joining ----------------------------------------------------------------------------
    // This curve, or a new straight two-point B-curve when the control polygon of this clamped,
    // non-rational curve has collapsed (L1 length below 1e-5).
    gcCurve_w* makeLineIfCollapsed();

protected:
    ~gcBcurve_w() {}
};

// Distinct values and multiplicities of a knot vector of count >= 1 values: a knot more than
// 1e-16 above the one before it opens a new value. New arrays for the outputs given; returns
// the distinct count.
ZEPGCU_API int gc_getDistinctKnots(int count, double* knots, double** values, int** mults);
// The knots each of two vectors lacks of the other (values within 1e-6 are one): forB to be
// inserted into B, forA into A (null when empty). Returns countA + nForA.
ZEPGCU_API int gc_getMissingKnots(int countA, double* knotsA, int countB, double* knotsB,
                                  int* nForA, double** forA, int* nForB, double** forB);
// New arrays of count B-spline coefficients, on the knot vector (extended periodically past
// its end), of t - t0, (t - t0)^2 and 3 (t - t0)^2 - 2 (t - t0)^3.
ZEPGCU_API double* gc_linearBlendCoefficients(int order, int count, int nKnots, double* knots);
ZEPGCU_API double* gc_quadraticBlendCoefficients(int order, int count, int nKnots, double* knots);
ZEPGCU_API double* gc_cubicBlendCoefficients(int order, int count, int nKnots, double* knots);

// Joins the chain curves[0..count) into one B-curve. The array is changed in place: curves are
// converted to B-curves on [0, 1], reversed or reordered to meet, the replaced ones destroyed.
// When the kernel refuses the chain as given, the curves are oriented to meet and joined again,
// then ordered (chainCurves) and joined a third time. With uniformSections the result is
// reparametrised so that each of max(count, minSections) sections (the pieces, the largest
// knot spans halved as needed) takes an equal share of [0, 1]; nKnots and knots then receive
// its knot vector. Otherwise knots receives the join parameters of the kernel (nKnots is not
// written). Arrays are new[] arrays owned by the caller; knots null frees them. A single
// curve is returned untouched; null when the chain cannot be joined.
ZEPGCU_API gcCurve_w* gc_joinCurvesToBcurve(int count, gcCurve_w** curves, int joinOption1,
                                            int joinOption2, int uniformSections, int minSections,
                                            int* nKnots, double** knots);
// Orients the chain curves[0..count) in place so that each curve starts where the one before
// it ends; reversed curves are replaced by reversed copies and destroyed.
ZEPGCU_API void gc_reverseCurvesToMeet(int count, gcCurve_w** curves);

// Refits the curves with the short knot spans of curves[0] removed: its simple and double knots
// closer than fraction x its knot range to the knot before them are dropped (the end knots are
// kept), and each curve is interpolated through its points at the remaining knots (fitOption
// passed to the fit), piece by piece between triple knots, the pieces joined. Works in place;
// a curve whose refit fails is kept. Nothing happens unless some span lies strictly between
// 0.01 and 1 times that length.
ZEPGCU_API void gc_removeShortKnotSpans(int nCurves, gcCurve_w** curves, double fraction, int fitOption);

// Makes curves[0..n) compatible (one degree, knot vector and control-point count), replacing
// each by its compatible version and destroying the old one. Two curves the kernel cannot match
// get each other's missing knots inserted instead. Returns 1 on success or when n < 2, 0 when a
// match of more than two curves fails (the curves stay as they are). cornerPrepass smooths
// corner knots first.
ZEPGCU_API int gc_makeBcurvesCompatible(int n, gcCurve_w** curves, int cornerPrepass);

// The edges [start, end) of the array (null entries skipped) as one B-curve: each edge's curve
// over the edge as a B-curve running with the edge (tolerance tol x 1e-5), reversed where
// senses (indexed like the edges, may be null) holds 0; lines get knots at their thirds when
// option2 and refineLines are set; the pieces are joined as gc_joinCurvesToBcurve joins them
// (joinOption1, joinOption2, uniformSections, minSections, nKnots, knots). Null for an empty
// range or when an edge's curve cannot be made (nothing is left behind).
ZEPGCU_API gcCurve_w* gc_makeBcurveFromEdges(int start, int end, gcEdge_w** edges, int refineLines,
                                             double tol, int* senses, int option1, int option2,
                                             int uniformSections, int minSections, int joinOption1,
                                             int joinOption2, int* nKnots, double** knots);
