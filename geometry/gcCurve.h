// The wrapper of a kernel curve: its kind, end parameters, evaluation, point inversion, copy,
// comparison, transformation, reversal and deletion. The object pointer is the curve's tag.
//
// Parameters crossing this interface are those of the kernel's routine interface (as ENCUPA,
// ENPAPC and the edge enquiries report them); getParamPnt converts them for evaluation and
// turns the first derivative and tangent to point along increasing routine-interface
// parameter (except on trimmed curves, whose derivatives come as the kernel evaluates them).
#pragma once
#include "kernel/gcEnt.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/suDynArray.h"

class mgXform_c;
class gcSilhCurveData_c;
class gcFace_w;
class gcEdge_w;
class gcBody_w;

class ZEPGCU_API gcCurve_w : public gcEnt_w {
public:
    // ---- Sampling for the B-curve tools -----------------------------------------------------
    // Evens out points on this curve: extra points near open ends (more with extraEnds), gaps
    // above gapFactor x the mean gap halved, interior points nearer than minFactor x the mean
    // to their predecessor removed. pts is updated; out receives a new copy (delete[]) when
    // given. Returns the point count.
    int regularizePointSpacing(suDynamicArray<mgPoint_c>* pts, int extraEnds, double gapFactor, double minFactor,
                               mgPoint_c** out);
    // This curve as a path: bisects the path between from and to for where the section body,
    // carried along the path frames, has its first face crossed by the guide. The outputs
    // (each when given) are the last path point tried, its unit tangent and the last crossing;
    // the section stays where the last move put it. 0 (nothing moved) when guideRef is an end of
    // the guide or from and to lie at one path parameter, else 1.
    int findGuideCrossingOnPath(gcBody_w* section, gcCurve_w* guide, mgPoint_c* guideRef, mgPoint_c* from,
                                mgPoint_c* to, mgPoint_c* pathPointOut, mgUnitVector_c* tangentOut,
                                mgPoint_c* crossingOut);

    // Curve kinds as identity() and curveType() report them.
    static int lineType() { return gcEnt_w::lineType(); }
    static int circleType() { return gcEnt_w::circleType(); }
    static int ellipseType() { return gcEnt_w::ellipseType(); }
    static int intersectionType() { return gcEnt_w::intersectionType(); }
    static int splineCurveType() { return gcEnt_w::splineCurveType(); }
    static int surfaceParametricType() { return gcEnt_w::surfaceParametricType(); }
    static int trimmedType() { return gcEnt_w::trimmedType(); }
    static int unknownType() { return gcEnt_w::unknownType(); }
    // The class code of every curve (2002).
    using gcEnt_w::curveType;

    // The curve's kind code (3001 ... 3009) when the tag is a curve, else -1.
    int identity() const;
    // The kernel's curve type (OUTCUR); 0 when the enquiry fails. With a non-zero argument a
    // trimmed curve reports the type of its basis.
    int curveType(int basisOfTrimmed) const;

    // Start and end parameter into params[0], params[1]; the periodic flag (1 or 0) into
    // *periodic when given. Kernel failures are not reported.
    void getEndParams(double* const params, int* periodic) const;
    // 0 for a non-periodic curve (values untouched); else brings t0 (and t1) into the
    // curve's period (mg_PutParamInRange with the end parameter as period) and returns 1.
    int putParamInRange(double* t0, double* t1);
    // Point, first and second derivative and unit tangent at parameter t; each output may be
    // null. 1 when the evaluation succeeded, else 0.
    int getParamPnt(double t, mgPoint_c* point, mgVector_c* d1, mgVector_c* d2,
                    mgUnitVector_c* tangent) const;
    // Parameter of a point on (or near) the curve, the seam read as the start of a periodic
    // curve. 1 on success, 0 when the kernel fails (then *t is not to be used).
    int getPtParam(mgPoint_c const& point, double* t) const;
    // The points at the two end parameters.
    void getEndPts(mgPoint_c* start, mgPoint_c* end) const;
    // Radius, centre and unit axis of a circle; 0 without writing for any other curve.
    int getCircleData(double* radius, mgPoint_c* centre, mgUnitVector_c* axis) const;
    // Centre, axis (normal of the ellipse's plane), major direction, major and minor radius
    // of an ellipse; 0 without writing for any other curve.
    int getEllipseData(mgPoint_c* centre, mgUnitVector_c* axis, mgUnitVector_c* majorDir,
                       double* majorRadius, double* minorRadius) const;
    // Basis, end points and end parameters of a trimmed curve (gcTrimmedCurve_w::getData).
    int getTrimmedCurveData(gcCurve_w** basis, mgPoint_c* start, mgPoint_c* end, double* t0,
                            double* t1) const;

    // A new copy owned by the caller; null for a null curve or when the kernel fails.
    gcCurve_w* copy() const;
    // 1 when the curves are geometrically equal, 0 when not or when either is null.
    int isSame(gcCurve_w const* other) const;
    // Transforms the curve in place; a transform with a degenerate scale changes nothing.
    gcCurve_w& operator*=(mgXform_c const& xform);
    // Reverses the curve's sense in place; returns this.
    gcCurve_w* reverse();
    // Deletes the kernel curve; nothing for a null curve.
    void destroy();

    // Silhouette record ("SILHOUETTE_DATA", drawing/gcSilhouettes.cpp): assign returns 1 when
    // the attribute was made; the getters give null when the curve has no record.
    int assignSilhDataAttribute(gcSilhCurveData_c* data);
    gcSilhCurveData_c* getSilhData() const;
    gcFace_w* getSilhBaseFace() const;
    gcEdge_w* getSilhEdge() const;
    void* getSilhComponent() const;
    void* getSilhOwner() const;

    // Measures and sampling.
    // Length over the parameter range range[0..1] (null: the end parameters): exact for lines
    // and circles (and trimmed ones), along the kernel polyline otherwise; 0.0 when the
    // polyline fails.
    double getLength(double* range) const;
    // Closest point of the curve to point: parameter always, nearest point and distance when
    // asked. 0 on a kernel fault, else 1.
    int getNearestPt(mgPoint_c const& point, double* t, mgPoint_c* nearest, double* distance) const;
    // Polyline of the curve from the point at t0 to the point at t1 appended to points
    // (chord tolerance tol, 0.0001 when negative); returns the number of points appended.
    int tesselate(double t0, double t1, suDynamicArray<mgPoint_c>* points, double tol);
    // The same between two points on the curve.
    int tesselate(mgPoint_c const& start, mgPoint_c const& end, suDynamicArray<mgPoint_c>* points,
                  double tol);

protected:
    ~gcCurve_w() {}
};

// A trimmed curve: a basis curve bounded by two parameters.
class ZEPGCU_API gcTrimmedCurve_w : public gcCurve_w {
public:
    // Basis, start point, end point, start parameter, end parameter (OUTRCU); all outputs
    // are required. 1 on success, 0 when the kernel fails.
    int getData(gcCurve_w** basis, mgPoint_c* start, mgPoint_c* end, double* t0,
                double* t1) const;
    // The basis curve; null when the kernel gives none.
    gcCurve_w* getBaseCurve();

protected:
    ~gcTrimmedCurve_w() {}
};
