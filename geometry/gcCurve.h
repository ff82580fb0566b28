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
#include "zepmfcu/utStatus.h"

class mgXform_c;
class gcSilhCurveData_c;
class gcFace_w;
class gcEdge_w;
class gcBody_w;
class gcEntityList_c;
class gcIntList_c;
class gcRealList_c;
class gcMassProp_c;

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
    // Debugging aid (geometry/gcCurveSave.cpp): a copy of the curve made into a wire body and
    // written as a binary part file under name (gcBody_w::save without kept attributes); the
    // save's result.
    int save(char* name);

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
    // The length between the end parameters into the record's amount; always 1
    // (brep/gcMassProp.cpp).
    int getLengthMP(gcMassProp_c* record) const;
    // Closest point of the curve to point: parameter always, nearest point and distance when
    // asked. 0 on a kernel fault, else 1.
    int getNearestPt(mgPoint_c const& point, double* t, mgPoint_c* nearest, double* distance) const;
    // Polyline of the curve from the point at t0 to the point at t1 appended to points
    // (chord tolerance tol, 0.0001 when negative); returns the number of points appended.
    int tesselate(double t0, double t1, suDynamicArray<mgPoint_c>* points, double tol);
    // The same between two points on the curve.
    int tesselate(mgPoint_c const& start, mgPoint_c const& end, suDynamicArray<mgPoint_c>* points,
                  double tol);

    // Length over [t0, t1] of the edge of a trimmed copy made into a wire body (the edge's
    // mass-property length); -2.0 when the copy, the edge or the measurement fails.
    double getLengthByParams(double t0, double t1) const;
    // The point at the fraction of the length over range (null: the end parameters), measured
    // from the range's start when fromStart is non-zero, else from its end. Lines and circles
    // (and trimmed ones) are exact; other curves walk the kernel polyline, and a fraction whose
    // target lies at or beyond the polyline's end gives its last point. dir1 and dir2 receive
    // the first and second derivative there where the curve can be evaluated (a trimmed line:
    // dir1 the unit vector from start to end, dir2 untouched).
    mgPoint_c getPointAtLength(int fromStart, double* range, double fraction, mgUnitVector_c* dir1,
                               mgUnitVector_c* dir2);
    // The whole curve between its end points as a new[] array owned by the caller; returns the
    // count, 0 (nothing allocated) when the kernel fails.
    int tesselate(mgPoint_c** points);
    // |D1 x D2| / |D1|^3 at t (not finite where the first derivative vanishes).
    double curvature(double t);
    // Unit direction (and bend direction) at an end point of the curve; 0 with nothing written
    // when the point is neither end. With bend asked: 1 when the second derivative is not null
    // (bend its unit vector), else 0 with bend a unit vector perpendicular to the direction.
    int dirAtEndPt(mgPoint_c const& point, mgUnitVector_c* dir, mgUnitVector_c* bend);
    // 1 when the planar sheet of the closed curve has a normal with positive z, else 0 (also
    // when no sheet can be made).
    int isCounterClockWise() const;
    // Moves the curve so that its ends lie on the two points (a closed curve is translated, an
    // open one moved by the similarity taking its chord onto the new chord); 0 when an open
    // curve is asked to collapse to one point, else 1.
    int update2d(mgPoint_c const& start, mgPoint_c const& end);

    // Conversions.
    // A new curve running the other way (a trimmed curve over the reversed copy of its basis);
    // null when the kernel refuses.
    gcCurve_w* makeReverseCopy();
    // The kernel's B-curve of a curve over interval (null: its own interval), reparametrised to
    // [0, 1] where possible; exact receives 1 when the conversion was exact. Null on refusal.
    static gcCurve_w* makePkBcurve(gcCurve_w* curve, int option1, int option2, double tolerance,
                                   double* interval, int* exact);
    // The curve itself when its kind may stay (keep flags; a B-curve when both options are 0),
    // else a new B-curve within factor x 1e-5; null for a factor below 0.002.
    gcCurve_w* makeBsplineCurve(double factor, int keepEllipse, int keepCircle, int keepLine,
                                int option1, int option2);
    // The B-curve piece from start to end on the curve, parameter range [0, 1]; side picks the
    // arc of a closed curve. The curve itself when the piece is the whole B-curve. Null on failure.
    gcCurve_w* makeTrimmedBsplineCurve(mgPoint_c const& start, mgPoint_c const& end, mgPoint_c* side);
    // The B-curve form between points[0] and points[1] (of the basis of a trimmed curve); null
    // on kernel failure.
    gcCurve_w* getBcurveFromGeneralCurve(mgPoint_c* points);

    // Curves into topology and intersections with faces. Bodies made belong to the caller.
    // A wire body of one edge along a copy of the curve; null on kernel failure.
    gcBody_w* makeEwire() const;
    // The edge of such a wire body (the body is the caller's); null on failure.
    gcEdge_w* makeEdge();
    // The planar sheet bounded by the closed curve; null for an open curve or on failure.
    gcBody_w* makeSheet() const;
    // Picks the curve along a ray clipped to the box of half-size 499.9: the number of hits and
    // a new[] array of their distances from the entry point (null when there are none); the
    // curve is added to hits once when it is hit.
    int getRayHits(mgPoint_c const* start, mgUnitVector_c const* direction, double radius,
                   gcEntityList_c* hits, double*& distances);
    // The kernel's intersections of the curve between two bounding points (null: its ends) with
    // the face, appended to the given lists; their number, 0 on kernel failure.
    int curveXface(gcFace_w const* face, mgPoint_c* bound1, mgPoint_c* bound2, gcRealList_c* points,
                   gcRealList_c* params, gcRealList_c* faceParams, gcIntList_c* kinds,
                   gcEntityList_c* entities) const;
    // Intersections with the face's surface (not tested against its boundary); on a planar face
    // the bounding points lying on its plane come first. Their number, 0 on kernel failure.
    int intersectFace(gcFace_w const* face, mgPoint_c* bound1, mgPoint_c* bound2,
                      gcRealList_c* points, gcRealList_c* params, gcRealList_c* faceParams,
                      gcIntList_c* kinds, gcEntityList_c* entities) const;
    // The intersection with the face nearest the reference point (the first without one): ends on
    // the face's boundary first, then the surface intersections. 0 when there is none.
    int getFaceIntersections(gcFace_w const* face, mgPoint_c const* reference, mgPoint_c* point,
                             double* param) const;

    // 1 when the kernel's check finds the curve meeting itself, else 0.
    int isSelfIntersecting();

    // The fillet of the given radius between the pieces of two curves in the plane z = 0 that
    // leave the corner towards point1 and point2 (each curve used reversed when its flag is set;
    // the curves are not changed). Outputs, each when given: the centre (z = 0), the sense (-1
    // when the pieces turn counter-clockwise, else 1) and the tangent points on curve 1 and
    // curve 2. Message id 0 on success, else gcMsgFilletFailed with nothing written; no kernel
    // entity is left behind.
    static utStatus_c filletCurves(gcCurve_w* curve1, gcCurve_w* curve2, double radius, mgPoint_c const& corner,
                                   mgPoint_c const& point1, mgPoint_c const& point2, int reverse1, int reverse2,
                                   mgPoint_c* centreOut, int* senseOut, mgPoint_c* tangentPointsOut);

protected:
    ~gcCurve_w() {}
};

// Reverses closed section curves in place so that they all turn the same way; always 1.
ZEPGCU_API int gc_orientSectionCurves(int count, gcCurve_w** curves, mgPoint_c* points);

// A trimmed curve: a basis curve bounded by two parameters.
class ZEPGCU_API gcTrimmedCurve_w : public gcCurve_w {
public:
    // Basis, start point, end point, start parameter, end parameter (OUTRCU); all outputs
    // are required. 1 on success, 0 when the kernel fails.
    int getData(gcCurve_w** basis, mgPoint_c* start, mgPoint_c* end, double* t0,
                double* t1) const;
    // The basis curve; null when the kernel gives none.
    gcCurve_w* getBaseCurve();

    // A trimmed copy of the curve between two points on it; a periodic curve runs on through its
    // seam when end comes before start. Null when the points are equal, the curve is open and
    // end comes first, the piece is 1e-8 or shorter in parameter, or the kernel refuses.
    static gcTrimmedCurve_w* make(gcCurve_w* curve, mgPoint_c const& start, mgPoint_c const& end);
    // A trimmed copy over [t0, t1] (of the basis of a trimmed curve); null when |t1 - t0| <= 1e-8
    // or the kernel refuses.
    static gcTrimmedCurve_w* make(gcCurve_w* curve, double t0, double t1);
    // The same without the interval test.
    static gcTrimmedCurve_w* makeNoBaseCopy(gcCurve_w* curve, double t0, double t1);

protected:
    ~gcTrimmedCurve_w() {}
};
