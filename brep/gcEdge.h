// Wrapper of a kernel edge: its vertices, body, neighbours, coedges and faces, its kernel
// tolerance and box, and its curve data, end points, parameters and tangents. The object
// pointer is the edge's kernel tag (null = none); wrappers are cast from tags, never allocated.
#pragma once
#include "brep/gcTopEnt.h"
#include "mathgeom/suDynArray.h"
#include "mathgeom/mgPoint.h"  // extreme point by value (edge tests block)

class mgPoint_c;
class mgVector_c;
class mgUnitVector_c;
class mgBBox_c;
class mgXform_c;
class mgLine_c;
class gcBody_w;
class gcFace_w;
class gcVertex_w;
class gcCoEdge_w;
class gcMassProp_c;
class gcCurve_w;
class gcEntityArray_c;
class gcBucket_c;
class mgPlane_c;  // edge tests and intersections (edges block)
class gcSurface_w;
class gcSpline_w;
class gcWire_w;
class gcEntityList_c;
class gcIntList_c;
class gcRealList_c;
class gcPointList_c;
class suPtrArray;

class ZEPGCU_API gcEdge_w : public gcTopEnt_w {
public:
    // ---- Topology ------------------------------------------------------------------------
    // The start of an edge is its first vertex. A ring edge has none (both null); a closed
    // edge through one vertex has it as start and null as end.
    gcVertex_w* startVertex() const;
    gcVertex_w* endVertex() const;
    gcBody_w* getBody() const;
    // Null after the body's last edge.
    gcEdge_w* getNextInBody() const;
    // Another edge at the vertex (null when this is the only one); far receives the far
    // vertex of the result when given.
    gcEdge_w* getNextToVertex(gcVertex_w* vertex, gcVertex_w** far) const;
    // Deletes the whole body that owns the edge (edges made by the makers are single-edge
    // bodies); nothing for a null or dead edge.
    void destroy();
    // Every fin of the edge in a kernel array that the caller frees; always 1.
    int getCoEdges(int* count, gcCoEdge_w*** coedges) const;
    gcCoEdge_w* getCoEdgeOnFace(const gcFace_w* face) const;
    // The fin that runs with the edge.
    gcCoEdge_w* coEdge() const;
    // 1 when the edge's fin in the face is positive (also when it has none there), else 0.
    int dirInFace(gcFace_w* face) const;
    // The faces of the edge into the holder; returns their count.
    int getFaces(gcEntityArray_c* faces) const;
    // The first min(count, 2) faces into the two slots; the total count when asked.
    void getTwoAdjacentFaces(gcFace_w** const faces, int* count) const;
    // The face across the edge: null unless the edge has exactly two faces, one of them face.
    gcFace_w* getOtherFace(const gcFace_w* face) const;
    static int getOneCommonFace(gcEdge_w* a, gcEdge_w* b, gcFace_w** common);
    int getRightAndLeftFace(gcFace_w** right, gcFace_w** left) const;
    // The largest of the edge's tolerance and those of its first two faces; 1 when above 1e-8.
    int getTol(double* tol) const;
    int setAccurate();
    int setTol(double tol, int* count, gcEdge_w*** edges);
    int getBBox(mgBBox_c* box) const;

    // ---- Curve data and parameters (parameters of the kernel's routine interface) --------
    int getCurveData(gcCurve_w** curve, int* type, mgPoint_c* start, mgPoint_c* end,
                     double* startParam, double* endParam, int* sense, int* closed) const;
    // The kernel's curve data straight into the caller's buffers (three doubles a point).
    void param(int* curve, int* type, double* start, double* end, double* startParam,
               double* endParam) const;
    int curveType() const;
    // The ends in the edge's direction; returns the vertex count (0, 1, 2), or -1 for an edge
    // with neither vertices nor curve.
    int getEndPts(mgPoint_c* start, mgPoint_c* end) const;
    int getEndParams(double* startParam, double* endParam, int* closed) const;
    int getEndTangents(mgPoint_c* start, mgPoint_c* end, mgVector_c* startDeriv,
                       mgVector_c* endDeriv);
    // The edge's curve, or the first curve of its fins when it has none of its own.
    gcCurve_w* getCurve() const;
    gcCurve_w* getEdgeCurve() const;
    double curveLength() const;
    int getPtParam(const mgPoint_c& point, double* t, int nearest) const;
    int getParamPt(double t, mgPoint_c* point, mgVector_c* deriv) const;
    int getPtFromLength(const mgPoint_c& endPoint, double length, mgPoint_c* point);
    int tesselate(double t0, double t1, suDynamicArray<mgPoint_c>* points, double tol);
    int dirAtEndPt(gcVertex_w* vertex, mgUnitVector_c* dir, int outward) const;
    int dirAtEndPt(const mgPoint_c& point, mgUnitVector_c* dir, int outward) const;
    int getMidData(mgPoint_c* point, mgUnitVector_c* tangent, mgUnitVector_c* second) const;
    int getMidTangent(mgPoint_c* point, mgUnitVector_c* dir) const;
    // The curve's range kept away from zero, with the curve points there; the edge is not used.
    void getTrimmedCurveParams(int curve, int* unused, double* p0, double* p1, double* t0,
                               double* t1) const;

    // ---- Length (mass properties) ---------------------------------------------------------
    // The edge's length by the kernel's mass properties at the accuracy; 1 on success.
    int getLength(double* length, double accuracy, int* fault) const;
    // The length into the record's amount and the straight distance between the ends into its
    // periphery; 0 (record untouched but for a failed measure's zeros) on a kernel failure.
    int getLengthMP(gcMassProp_c* record) const;

    // ---- Tangency of the edge's faces (brep/gcEdgeTests.cpp) ------------------------------
    int isTangentEdge(mgUnitVector_c* dir, int* kind) const;

    // ---- Shape in a view (brep/gcEdgeViews.cpp) --------------------------------------------
    // The view transform's matrix columns are the view x axis, the view y axis and the view
    // direction W in model space; view-form results are mapped and flattened (z = 0). A null
    // view, or one whose scale is zero or not finite, recognises nothing.
    //
    // 1 when the edge shows as a segment or a single point (isPoint 1; start = end). Optional:
    // inViewPlane 1 for a line whose mapped ends had |z| < 1e-8; edgeOrder 1 when start and end
    // are the edge's own open, non-periodic ends; orientation for a planar edge of a solid seen
    // edge-on, 1 when the segment runs with the edge and 17 when against it.
    int isEdgeALineOrPointIn2D(mgXform_c* view, mgPoint_c* start, mgPoint_c* end, int* isPoint,
                               int* inViewPlane, int* edgeOrder, unsigned long* orientation);
    // The same without the solid rule: the segment always runs with the edge.
    int isEdgeALineOrPointIn2DbyKQ97(mgXform_c* view, mgPoint_c* start, mgPoint_c* end,
                                     int* isPoint);
    // modelSpace 0: as the form above. Otherwise 1 when the edge is straight in model space
    // (or shorter than 1e-8, isPoint 1), its mapped ends not flattened.
    int isEdgeALineOrPoint(mgXform_c* view, int modelSpace, mgPoint_c* start, mgPoint_c* end,
                           int* isPoint);
    // 1 when one of the edge's first two faces is planar with its normal perpendicular to dir;
    // normal receives the unit normal of the last planar face looked at.
    int isEdgePlanar(const mgUnitVector_c& dir, mgUnitVector_c* normal);
    // 1 when one of the edge's faces lies on a surface that is cylinder-like along the view
    // direction (with kind given, also a plane seen edge-on; kind receives what was found);
    // that face and its surface to the outputs given.
    int isEdgeFaceBoundIn2D(const mgXform_c* view, gcFace_w** face, gcSurface_w** surface,
                            int* kind) const;
    // 1 when the edge shows as a circular arc (a full circle: start = end); normal (may be null)
    // (0, 0, 1) when the arc runs counterclockwise about W, else (0, 0, -1).
    int isEdgeAnArcIn2D(mgXform_c* view, mgPoint_c* centre, mgPoint_c* start, mgPoint_c* end,
                        mgUnitVector_c* normal);
    // modelSpace 0: as isEdgeAnArcIn2D. Otherwise a circle's data mapped (not flattened); with
    // ellipseOnCylinder an ellipse on a cylinder gives the cylinder's full circle at its start.
    int isEdgeAnArc(mgXform_c* view, int modelSpace, int ellipseOnCylinder, mgPoint_c* centre,
                    mgPoint_c* start, mgPoint_c* end, mgUnitVector_c* normal);
    // 1 when the edge shows as an ellipse: its centre, two axis directions with their radii
    // (conjugate axes of the drawn ellipse) and its ends. Tilted circles, ellipses, sections of
    // elliptic extrusions seen along them and plane sections of cylinders and cones.
    int isEdgeAnEllipseIn2D(mgXform_c* view, mgPoint_c* centre, mgUnitVector_c* axis1,
                            mgUnitVector_c* axis2, double* radius1, double* radius2,
                            mgPoint_c* start, mgPoint_c* end);
    // 1 when the edge's curve is of a general kind but lies where two analytic surfaces meet in
    // a line, circle or ellipse; types (may be null) receives the two faces' surface kinds.
    int hasGoodGeomBadType(int* const types) const;
    // The edge as a 2D spline in the sketch plane, running with the edge (gc_makeSpline2DFromEdge,
    // geometry/gcSpline2D.cpp).
    int isEdgeASplineIn2D(mgXform_c* sketch, gcSpline_w** spline, mgPoint_c* start, mgPoint_c* end, double* tol,
                          gcFace_w* face) const;

    // ---- Edge tests and tangent chains (brep/gcEdgeTests.cpp) ---------------------------
    // The edge's point farthest along d1, ties broken by d2 then d3 (null: the defaults).
    mgPoint_c getExtremePoint(const mgUnitVector_c* d1, const mgUnitVector_c* d2,
                              const mgUnitVector_c* d3) const;
    // 1 when the edge's extent along the plane normal is below 1e-8; distance (when given)
    // receives the signed distance from the plane.
    int isParallelToPlane(const mgPlane_c& plane, double* distance) const;
    int isOnPlane(const mgPlane_c& plane) const;
    int getCircleData(double* radius, mgPoint_c* centre, mgUnitVector_c* axis) const;
    // Centre, major and minor axis directions, major and minor radius.
    int getEllipseData(mgPoint_c* centre, mgUnitVector_c* majorDir, mgUnitVector_c* minorDir,
                       double* majorRadius, double* minorRadius) const;
    int isNextToFace(gcFace_w* face) const;
    int isNextToSurface(gcSurface_w* surface) const;
    using gcTopEnt_w::isPointOn;
    // 1 when the point lies on the edge within tol (or the edge's own larger tolerance).
    int isPointOn(const mgPoint_c& point, double tol) const;
    // Adds a vertex at the point; the edges on either side go to the outputs (set to null
    // first). 1 also when the point is an end of an open edge (nothing done).
    int splitAtPoint(const mgPoint_c& point, gcEdge_w** first, gcEdge_w** second);
    int isLinear() const;
    int isEdgeEffectivelyLinear() const;
    // 1 only for a full circle.
    int isCircle() const;
    gcVertex_w* getFreeEndVertex() const;
    int isSmooth(double tolerance) const;
    // 1 for a convex (or smooth) edge and for an edge with fewer than two faces.
    int isConvexEdge() const;
    void dump(int) {}
    // The curve's polyline (chord tolerance 1e-4) in a new[] array the caller deletes; the
    // ends to start and end when given. Returns the number of points.
    int tessSpline(mgPoint_c** points, mgPoint_c* start, mgPoint_c* end);
    // The whole tangent chain through this edge (not the edge itself), each edge once.
    int getAllEdgesAlongTangency(gcEntityList_c* list, const gcEdge_w* const startEdge,
                                 const gcVertex_w* const va, const gcVertex_w* const vb) const;
    // The edges continuing this one tangentially at its vertices (other than va, vb and the
    // start edge's); returns how many were appended.
    int getTangentlyIncidentEdges(gcEntityList_c* list, const gcEdge_w* const startEdge,
                                  const gcVertex_w* const va, const gcVertex_w* const vb) const;

    // ---- Edge intersections, ray hits and matching (brep/gcEdgeIntersect.cpp) ----------
    // Intersections of the two curves, each bounded by its two rows (start, end); with
    // boxSwitch inside the first edge's box. 1 when found (points replaced), else 0 (points
    // untouched). kinds (may be null): 0 simple, 1 start, -1 end of a coincident stretch.
    static int edgeXedge(const gcEdge_w* first, double (* const firstBounds)[3], const gcEdge_w* second,
                         double (* const secondBounds)[3], suDynamicArray<mgPoint_c>& points,
                         int boxSwitch, gcIntList_c* kinds);
    // Ray picking of this edge alone; the count, distances and point as gcBody_w::getRayHits
    // (the listed entities belong to a temporary body already deleted).
    int getRayHits(const mgPoint_c* start, const mgUnitVector_c* direction, double pickRadius,
                   gcEntityList_c* hits, double*& depths, mgPoint_c* point);
    // The intersection with the planar wire's surface nearest the wire's centre; with split
    // the edge is split there (the second piece to newEdge). 1 on success.
    int getClosestIntPt(gcWire_w* wire, int split, mgPoint_c* point, gcEdge_w** newEdge);
    gcEdge_w* findParallelEdgeAcrossFace(gcFace_w* face);
    // Intersections of a line edge lying in a planar face's plane with the face; the count.
    int inPlaneEdgeXface(gcFace_w* face, gcPointList_c* points, gcRealList_c* params,
                         gcRealList_c* faceParams, gcIntList_c* kinds, gcEntityList_c* ents);
    // 0 no overlap, 1 same edge, 2 one within the other, 3 partial overlap.
    int isMatched(gcEdge_w* other);
    // Every body edge that matches this one, with the code (as a pointer-sized integer).
    void getMatchedEdges(gcBody_w* body, suPtrArray& edges, suPtrArray& bodyEdges, suPtrArray& codes);
    // Number of minimum-radius positions (0 for a line); radius, position, parameter, fault.
    int findMinRadius(double* radius, mgPoint_c* position, double* param, int* fault);
    // Number of faults the kernel's edge check reports.
    int check();

    // ---- Identity attributes (defined with the face identity, brep/gcIdentity.cpp) --------
    void assignId(unsigned long id);
    void assignCompId(const unsigned long& first, const unsigned long& second);
    unsigned long getId();
    void removeId(unsigned long id);
    void setTrackingId(unsigned int id);
    unsigned int getTrackingId();
    int hasTrackingId(unsigned int id);
    void removeTrackingId(unsigned int id);
    void propagateEdgeIds(gcEdge_w* other);
    void propagateEdgeIds(gcFace_w* face, int tolFlag, mgLine_c* line, int unused);
    void propagateEdgeIds(gcBody_w* body, int tolFlag, mgLine_c* line, int unused, int count);
    void propagateEdge2Ids(gcFace_w* face);
    void propagateParentEntAttribute(gcFace_w* face);
    gcEdge_w* getOppositeEdgeInFace(gcFace_w* face);

    // ---- Makers (brep/gcEdgeMakers.cpp) ---------------------------------------------------
    // Each edge is the only edge of a new body owned by the caller (released by destroy).
    // Straight edge from start to end; coincident points give a line along y.
    static gcEdge_w* make(const mgPoint_c& start, const mgPoint_c& end);
    // A new trimmed curve over the edge's interval, running with the edge; on a curve that is not
    // periodic an end lying past the curve's range by at most the user B-curve output tolerance
    // is moved onto it. Null when the trimmed copy cannot be made; the caller owns the curve.
    gcCurve_w* makeTrimmedCurve() const;
    static gcEdge_w* makeCircle(const mgPoint_c& centre, const mgUnitVector_c& axis, double radius);
    // Arc about the axis from start to end (equal points: the full circle); null when either
    // point is at the centre, the mean radius is outside [1e-8, 9999.99999999] or start is
    // off the mean-radius circle.
    static gcEdge_w* makeCirArc(const mgPoint_c& centre, const mgPoint_c& start, const mgPoint_c& end,
                                const mgUnitVector_c& axis);
    // Elliptical arc about the normal from start to end (equal points: the full ellipse); the
    // larger radius is the major one (the second on a tie).
    static gcEdge_w* makeEllipticalArc(const mgPoint_c& centre, const mgPoint_c& start, const mgPoint_c& end,
                                       const mgUnitVector_c& firstDir, const mgUnitVector_c& secondDir,
                                       const mgUnitVector_c& normal, double firstRadius, double secondRadius);
    // B-spline edge through the points (repeated points dropped when the kernel refuses
    // them); null when no curve results or it crosses itself.
    static gcEdge_w* makeFromPolyline(int count, mgPoint_c* points);
    // A wire body on the curve (attached to the body, not copied) over [t0, t1]; -1.0 and -2.0
    // together mean the whole curve. Null when the kernel refuses; the caller owns the body.
    static gcBody_w* makeGeneralWire(gcCurve_w* curve, double t0, double t1);
    // A new free edge with the same geometry: lines, circles, ellipses, B-curves and SP-curves;
    // null for other curve kinds (intersection and trimmed curves) and on failure.
    gcEdge_w* makeCopy() const;
    // A new B-curve of the edge's curve over the edge (the kernel's B-curve maker with the two
    // options, at tolerance x 1e-5; null below 2e-8). On an open curve, and on a closed edge, it
    // runs with the curve; on a closed curve bounded by an open edge it runs from the edge's start
    // to its end. Null on failure; the caller owns the curve.
    gcCurve_w* makeOrientedBcurve(double tolerance, int option1, int option2) const;
    // A B-curve copy of the edge for sweeps, lofts and domes, running with the edge (against it
    // when forward is 0). Circular and elliptic edges come back in the quarter form (closed) or
    // with the middle control point dropped (open) when the edge is open or convert is set; a
    // closed edge's copy starts at the edge's start. Null on failure; the caller owns the curve.
    gcCurve_w* makeCurveCopy(int forward, int convert, double tolerance);
    // Replaces an intersection or SP-curve of the edge in place by a B-curve within the edge's
    // tolerance (at least 1e-6): 1 when replaced, 0 when the conversion or the attachment fails
    // (the old curve stays), -1 for any other curve kind.
    int convert2Spl();
    // A wire body on a trimmed copy of the edge's curve running with the edge's first fin (an
    // accurate edge's positive fin), against it when reverse is 1. Null for an edge without
    // fins; the caller owns the body.
    gcBody_w* createEwire(int reverse);
    // Writes a wire body of a copy of the edge as a part file under name (gcBody_w::save, text
    // format); the save's result, 0 when the copy cannot be made. The wire body stays alive.
    int save(char* name) const;
    // Merges the vertex away (null: the edge's own vertices); 1 when the kernel reports no fault.
    int merge(gcVertex_w* vertex);
    // Restarts a closed edge at the point: its vertex is merged away first (0 when that fails),
    // then the splitAtPoint result of adding a vertex there.
    int moveVertex(const mgPoint_c& point);

    // ---- Drawing output (drawing/gcDrawBody.cpp) --------------------------------------------
    // Wireframe of the edge into the bucket (never silhouettes).
    void generateModelForWireframe(gcBucket_c* bucket, mgXform_c* view, const mgXform_c* second);
};

// Loop-walk predicate for the host: 1 when the fin is its edge's first fin, so a walk over
// every fin of a set of loops accepts each edge once. The other arguments are not read.
ZEPGCU_API int vo_edgeOnlyOnce(gcCoEdge_w* fin, void* a, void* b, int c);
// Owns a temporary edge for a scope: on leaving it, the whole body of the edge (when set) is
// destroyed. Filled in place by its users.
class ZEPGCU_API gcEdgeKeeper_c {
public:
    ~gcEdgeKeeper_c();
    gcEdge_w* edge = nullptr;
};

// Where the surfaces of faces[0] and faces[1] meet between the surfaces of faces[2] (start)
// and faces[3] (end), searched inside the box of faces[0]'s body doubled about its centre (the
// whole modelling space when that body has no box): the two cut points, and with body given a
// new wire body along the intersection curve between them (a full turn of a closed curve when
// both cuts coincide; null when none was made). 1 when both points (and the body when asked)
// were found; 0 otherwise, the start point possibly written already.
ZEPGCU_API int gc_makeEdgeFromSurfaces(gcFace_w** const faces, mgPoint_c* start, mgPoint_c* end,
                                       gcBody_w** body);
// A minimum body (one vertex, at the origin) into *slot with the kernel's fault into *fail;
// *result takes the new tag only when the fault is 0.
ZEPGCU_API void gc_makeMinimumBody(int* slot, int* result, int* fail);
