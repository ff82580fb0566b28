// The face wrapper: a kernel face seen through its tag. Geometry queries (box, frame, surface,
// sense, normals, curvature, axes, point classification) and the walks from a face to the
// topology around it. Every normal handed out is corrected by the face's sense flag.
#pragma once
#include "brep/gcTopEnt.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/suDynArray.h"

class gcBody_w;
class gcShell_w;
class gcLoop_w;
class gcCoEdge_w;
class gcEdge_w;
class gcVertex_w;
class gcSurface_w;
class gcPlane_w;
class CPtrArray;
class CUIntArray;
class gcEntityList_c;
class gcIntList_c;
class gcXhatchEntry_c;
class mgBBox_c;
class mgXform_c;
class suPtrArray;
class utStatus_c;
class gcBucket_c;
class gcFacetContainer_c;
class gcXhatch_c;
class gcSheet_w;  // face construction (edges block)
class gcSurfaceParam_c;
class mgUnitVector_c;
class gcMassProp_c;

// Where a face lies against its surface's seam: within the surface's parameter ranges, or
// reaching beyond the range of a periodic or closed u (1) or v (2) direction.
enum gcFaceSeamStraddleType_e : int { gcFaceWithinSeam = 0, gcFaceStraddlesUSeam = 1, gcFaceStraddlesVSeam = 2 };

class ZEPGCU_API gcFace_w : public gcTopEnt_w {
public:
    // ---- Geometry queries --------------------------------------------------------------------
    // Kernel box of the face; 1 on success, else 0 and the box is left as it was.
    int getBBox(mgBBox_c* box) const;
    // mgBBox_c::clash of the face's box with the box; 0 with status 11884 (severity 2) when the
    // face's box cannot be had.
    int faceBoxClashWithBox(const mgBBox_c& box, utStatus_c& status);
    // The transform from placed model coordinates into the face's own frame at the middle of
    // its parameter box: origin on the face, x along u, z along the corrected normal.
    void getXform(mgXform_c& out, const mgXform_c& placing) const;
    // Calls action(fin, user, n) for every fin of every loop (kernel order, loop order) that
    // the predicate accepts (all of them when it is null).
    void doForAllCoEdgesIf(void (*action)(gcCoEdge_w*, void*, int), void* user, int n,
                           int (*predicate)(gcCoEdge_w*, void*, void*, int), void* predicateData);
    // Calls action(edge, user) for every edge the predicate accepts; stops at the first edge
    // for which the action returns 0.
    void doForAllEdgesIf(int (*action)(gcEdge_w*, void*), void* user,
                         int (*predicate)(gcEdge_w*, void*, void*), void* predicateData);

    // The face's surface; null when it has none.
    gcSurface_w* getSurface() const;
    // 1 when the face's outward normal opposes its surface's normal.
    int oppositeSense() const;
    // The same; the kernel's fault code goes to *fault. The integer has no effect.
    int oppositeSense(int* fault, int) const;
    // Makes the surface agree with the face: a surface the face opposes is detached, reversed
    // and attached again. 1 when the last kernel call succeeded.
    int alignSurfaceNormal();
    int alignSurfaceNormal(int* fault, int);

    // A planar face's unit normal (corrected by the face sense); (0, 0, 0) for any other face.
    mgVector_c normal() const;
    // Foot of the perpendicular from the point to the surface and the corrected unit normal
    // there; always 1.
    int getSurfNormal(const mgPoint_c& point, mgUnitVector_c* normalOut, mgPoint_c* foot) const;

    int isPlanar() const;
    int isCylindrical() const;
    int isConical() const;
    int isSpherical() const;
    int isToroidal() const;
    // 1 for a cylindrical face without a peripheral loop (a full turn bounded by winding loops).
    int isFullCylinder() const;

    // Magnitude of the larger principal curvature at the (u, v) pair; 0.0 for a plane.
    double calculateCurvatureAtParams(double* uv);
    // The same at the face point closest to the point.
    double getCurvatureAtPointNearSurface(mgPoint_c& point);
    // The curvature-display mark ("CURVA_FLAG_DATA").
    void setCurvatureDisplay();
    void resetCurvatureDisplay();
    int getCurvatureDisplay();

    // Axis point and unit axis of a cylindrical or conical face; 0 (outputs untouched) for any
    // other face or on a kernel failure.
    int axisOfConicalFace(mgPoint_c& point, mgUnitVector_c& dir);
    // 1 when the face's axis is parallel to dir (either sense) and passes through the point.
    int faceWithAxis(mgPoint_c& point, mgUnitVector_c& dir);
    // Two points on the face's axis (circle centres, or a centre and an apex vertex), p1 the
    // one further back along the axis direction; 0 when they cannot be found.
    int pointsOfAxisConicalFace(mgPoint_c& p1, mgPoint_c& p2, int flag, mgPoint_c* axisPoint,
                                mgUnitVector_c* axisDir);
    // Axis direction of a cone, cylinder, sphere or torus face (gcSurface_w::getAxis).
    int getRevolvedSurfaceOrientaion(mgUnitVector_c* dir);
    // 1 when the face is planar, dir (when given) is parallel to its normal and the point lies
    // on the plane.
    int checkPointOnPlanarFace(const mgPoint_c* point, const mgUnitVector_c* dir);
    // Some point on the face: a vertex of its outer loop when it has one.
    mgPoint_c anyPointOn() const;

    // Point classification: 1 inside, 2 outside, 3 on the boundary.
    int isParmgPointOn(double u, double v) const;
    int isPointOn(const mgPoint_c& point) const;
    // 1 when the point lies within tol (at least 1e-8) of the face.
    int isPointOn(const mgPoint_c& point, double tol) const;
    // 1 when the point lies within tol (at least 1e-8) of the face's plane; every point for a
    // face that is not planar.
    int isPointOnPlane(const mgPoint_c& point, double tol) const;

    // The kernel's closest point on this face: the foot and its (u, v) pair.
    void getPointOnFace(mgPoint_c* point, mgPoint_c* foot, double* const uv) const;

    // ---- Points and parameters (brep/gcFacePoints.cpp) -----------------------------------------
    // The first hit of the line through the point along the direction with the face's surface
    // near the face's body (it may lie outside the face); 1 when there is one.
    int getPointOnSurf(mgPoint_c& point, mgUnitVector_c& direction, mgPoint_c* hit);
    // The first such hit that the face does not classify as outside, with the corrected unit
    // normal there when asked; 1 when found (0 also when the normal cannot be had, the hit
    // then written).
    int getPointOnFace(mgPoint_c& point, mgUnitVector_c& direction, mgPoint_c* hit, mgUnitVector_c* normal);
    // A point inside the face (by its parameter box, an isolated vertex, from its edges or on
    // a grid) with the corrected normal there; 0 when none is found.
    int getAPointInside(mgPoint_c* point, mgVector_c* normal) const;
    // The smallest radii of curvature over the face (room for two of each output; params and
    // err may be null), negated for a face opposing its surface; returns their number, 0 when
    // the boxes cannot be had (their fault code to err).
    int findMinRadii(double* const radii, mgPoint_c* const positions, gcSurfaceParam_c* params, int* err);
    // A B-surface face's data: five integers of the kernel's output, the u and v periodic flags,
    // the two knot vectors and the control vertices (arrays sized by the caller); 0 for any
    // other face.
    int getBsurface(int* i1, int* i2, int* i3, int* i4, int* i5, int* periodicU, int* periodicV,
                    double* const knots1, double* const knots2, double* const vertices) const;
    // Pairs each edge of this face (appended to all) with an edge of the other face whose end
    // points coincide (appended to matched; closed edges by lying on each other); each edge of
    // the other face is used once. 1 when every edge found its match.
    int getMatchingEdges(gcFace_w* other, gcEntityList_c* all, gcEntityList_c* matched);

    // ---- Navigation ----------------------------------------------------------------------------
    // Arrays from getEdges, getVerts and getLoops are kernel memory (gc_MemoryFree or a keeper);
    // arrays from getCoEdges and getEdgesWithDirPartner come from operator new[] (delete[]).
    gcFace_w* getNextInBody();
    gcBody_w* getBody() const;
    // Of the shells on the face's two sides, the first that encloses material; null when none.
    gcShell_w* getShell() const;
    gcLoop_w* getFirstLoop() const;
    // Returns the count.
    int getLoops(gcLoop_w*** loops) const;
    // Count through the pointer; always 1.
    int getLoops(int* count, gcLoop_w*** loops) const;
    gcLoop_w* getPeripheralLoop() const;
    // Appends the loops that are not holes (and the holes too when those hold fewer than two
    // fins); returns how many were appended.
    int getNonHoleLoops(suPtrArray* loops) const;
    // The face's loop holding one of the edge's fins; null when the edge does not bound it.
    gcLoop_w* getLoopOnEdge(gcEdge_w* edge) const;
    // Always 1; a null array pointer asks for the count only.
    int getEdges(int* count, gcEdge_w*** edges) const;
    gcEdge_w* getOneEdge(int* count) const;
    int getVerts(int* count, gcVertex_w*** verts) const;
    int getCoEdges(int* count, gcCoEdge_w*** coedges) const;
    // Per fin its edge, optionally the face across it and its direction flag; 0 with null
    // outputs when a fin has no edge or an asked partner is missing.
    int getEdgesWithDirPartner(int* count, gcEdge_w*** edges, gcFace_w*** partners,
                               int** dirs) const;
    // The last face on the edge, in kernel order, that is not this one; null when none.
    gcFace_w* getPartner(gcEdge_w* edge) const;
    // An edge both faces share: the first one, or with an array all of them appended and the
    // last returned.
    static gcEdge_w* commonEdge(const gcFace_w* f1, const gcFace_w* f2, suPtrArray* edges);
    // A face adjacent to both faces; null when none.
    static gcFace_w* connectingFace(gcFace_w* f1, gcFace_w* f2);
    // The first edge other than skip with an end closer than 1e-6 to the point.
    gcEdge_w* getConnectingEdgeAt(gcEdge_w* skip, const mgPoint_c& point);
    // The open edge whose chord is closest to parallel to the direction.
    gcEdge_w* findClosestToParallelEdge(const mgUnitVector_c& dir);
    // Open edges whose chord is parallel to the direction, appended to the list; their number.
    int findAllParallelEdges(const mgUnitVector_c& dir, gcEntityList_c* list);
    // The hatch-table entry of the face's crosshatch, made current; null when it has none.
    gcXhatchEntry_c* getFaceHatch();

    // ---- Drawing output (drawing/) ------------------------------------------------------------
    // Wireframe (and silhouettes when asked) of the face into the bucket.
    void generateModelForWireframe(gcBucket_c* bucket, mgXform_c* view, const mgXform_c* second,
                                   int withSilhouettes, int moreOptions);
    // The face's facet container in the body's (or, for a null body, its own body's) live
    // facet sets; null when none.
    gcFacetContainer_c* getFacetContainer(gcBody_w* body);
    // Planar hatch of the face with its hatch pattern: as wireframe (hidden 0) or hidden by its
    // body (and by the instances of tagList/xformList, the body going to position count).
    void generatePlanarXhatch(mgXform_c* view, int hidden, int tagList, int xformList, int count);
    // Hatch along counts[0] u and counts[1] v parameter lines; 1 when it rendered.
    int generateParamXhatch(mgXform_c* view, int counts[2]);
    void generateParamXhatchForWireframe(mgXform_c* view, int counts[2]);
    // Replaces the face's hatch by a new one with the hatch's name, angle and scale.
    void setFaceXhatch(const gcXhatch_c& hatch);
    // Sets the hatch and appends the end points of each hatch line seen in the view (identity
    // when null) to points; returns the number of hatch polylines.
    int updateFaceHatch(gcXhatch_c* hatch, suDynamicArray<mgPoint_c>* points, const mgXform_c* view);
    // Trims the line segments (point pairs of segments, in the plane z = 0 of a face lying
    // there) to the face: the pieces inside go to points as (x, y, 0) pairs and grow box when
    // given, runLengths gets the number of pieces of each segment. The parameters where the
    // lines cross the face's edges are merged into one ascending list per edge, slot k for the
    // edge whose "EDGE_ID" is k + 1: read from edgeCounts and edgeParameters when edgeCounts is
    // not empty (else started from each edge's end parameters) and written back there.
    void contourEwireTrim2DLines(suDynamicArray<mgPoint_c>& segments, CUIntArray& runLengths,
                                 suDynamicArray<mgTessPoint2D_c>& points, CUIntArray& edgeCounts,
                                 suDynamicArray<double>& edgeParameters, mgBBox_c* box);
    // (u, v) box of the face: u range into u[0..1], v range into v[0..1]; 1 on success.
    int getUVBounds(double* u, double* v) const;
    // The tolerance t (3e-6 when not positive) times the face's smallest box extent, but at
    // least a floor that grows with t (2e-7 to 1e-6); t itself when the face has no box.
    double getScaledTolerance(double tolerance) const;
    // Imprints on the n faces the parting line seen along the direction (the curves where the
    // normal makes the angle with the direction's normal plane), with the tolerance (the first
    // face's scaled tolerance, at least 1e-6, when not positive). The split faces go to
    // newFaces with their kernel flag in faceFlags (0: the side leaning towards the
    // direction), the new edges to newEdges when given. No edge made or a kernel failure:
    // status 11083, severity 2.
    static void imprintPartingLine(int n, gcFace_w** const faces, mgUnitVector_c& direction, double angle,
                                   double tolerance, suPtrArray* newFaces, suPtrArray* faceFlags,
                                   suPtrArray* newEdges, utStatus_c* status);

    // ---- Seams, glue, bounding wire, saving, neutral sheets (brep/gcFaceSeams.cpp) --------------
    // Scribe the surface's curve at u = 0 (v = 0) across the face's v (u) range; always 1.
    int scribeUSeam();
    int scribeVSeam();
    // Scribes the straight line from start to end onto the face; the new edge when the kernel
    // made exactly one, else null.
    gcEdge_w* scribeLine(const mgPoint_c* start, const mgPoint_c* end);
    // Unites the bodies of the two face lists (merging same-surface faces unless flag is 0).
    // Unless exactly one body results: status 10332 (none), 10330 (fault 547), 10354 (fault
    // 1058) or 10472, and every result body but the first face's body is deleted.
    static void glueFaces(gcEntityList_c& first, gcEntityList_c& second, utStatus_c* status, int flag);
    // A wire body of the edges of the face's peripheral loop (a bare minimum body without one).
    gcBody_w* getBoundingEwire() const;
    // Saves a one-face sheet copy of the face (without face identities) as a part file; 0 when
    // the copy cannot be made, else the save's result.
    int save(char* name) const;
    // The untrimmed neutral sheet between this face and the other, distance apart; status
    // 11239 when they lie on different bodies (the sheet is still made), null with 11243 when
    // none is made.
    gcBody_w* getNeutralSheet(gcFace_w* other, double distance, utStatus_c* status);

    // ---- Neighbours (brep/gcFaceNeighbours.cpp) -----------------------------------------------
    // The faces across the face's edges appended once each to list (with smooth set, only
    // across edges smooth to a tolerance scaled by the faces' own). A neighbour in exclusion
    // is passed over (skipExcluded 1) or ends the scan (0). Always 1.
    int getIncidentFaces(gcEntityList_c* list, int smooth, double tolerance, gcEntityList_c* exclusion,
                         int skipExcluded) const;
    // Appends the neighbours meeting the face tangentially (with agreeing normals unless
    // anyDirection); the list's count afterwards.
    int getTangeInciFaces(gcEntityList_c* list, int anyDirection);
    // Collects into list every face reachable across smooth edges, depth first; face is never
    // collected.
    void findFacesAlongTangecy(gcEntityList_c& list, gcFace_w* face, int skipExcluded);
    // The faces across the edges of the outer loops (mode 0), the holes (1) or all loops (other)
    // appended to faces (null where an edge has not two faces), the edges to edges when given;
    // with unique a face already in faces is not added again. The number added.
    int getNeighbors(int mode, suPtrArray* faces, suPtrArray* edges, int unique) const;
    // The edges shared with each face of faces appended to edges (all of them with all, else
    // the first one or null); 1 when every face shares an edge.
    int getCommonEdges(suPtrArray* faces, suPtrArray* edges, int all);
    // Extends the parallel face and edge arrays by walking from each listed edge's fin on its
    // face along the loops across smooth edges; the number of pairs added.
    static int getSmoothNeighbors(suPtrArray* faces, suPtrArray* edges);

    // ---- Sketch faces (brep/gcFaceSketch.cpp) -------------------------------------------------
    // The outline of the face seen along the sketch z axis, as a planar sheet in the plane z = 0
    // of the coordinates the transform maps into; null on failure.
    gcBody_w* projectToSketch(const mgXform_c& xform) const;
    // Joins closed profile sheets (boundaries: their boundary entities, same positions) into the
    // largest one with the others as holes; that sheet, changed in place. Null when a profile
    // lies outside the largest (code 11010), two touch (11009) or two inner ones overlap (11846),
    // with index p x n + q of the two profiles; code 12018 otherwise.
    static gcBody_w* makeOneSketchFace(gcEntityList_c& sheets, gcEntityList_c& boundaries, int* index,
                                       unsigned int* code);
    // 1 when the face is planar, the direction is parallel to its normal (either sense) and the
    // point lies on its plane.
    int isOverlap(const mgPoint_c& point, const mgUnitVector_c& direction);

    // Silhouettes (drawing/gcSilhouettes.cpp).
    // 1 when the face's kind of surface needs silhouette lines at all.
    int doSilhouette();
    // The silhouette curves of the face seen along the plane's normal, captured from the
    // kernel's view-dependent render, appended to edges as free edges (owned by the caller).
    void getSilhouettes(gcPlane_w* plane, suPtrArray& edges);
    // The silhouette edges imprinted as a parting line on a sheet copy of the face, kept when
    // both their ends lie on boundary edges of the face; the faces across those boundary edges
    // go to faces (start then end) when given. The unused array is not read.
    void getSilhouettes(gcPlane_w* plane, double tolerance, suPtrArray& edges, CPtrArray* unused, suPtrArray* faces);
    // Older capture of the straight silhouette pieces: edges between their end points into
    // edges, and between the end points projected onto the plane into projectedEdges (either
    // may be null).
    void oldGenerateAllSilhLinesOnAPlane(gcPlane_w* plane, CPtrArray* edges, CPtrArray* projectedEdges);

    // ---- Checks --------------------------------------------------------------------------------
    // The kernel's face check with the first n of its eight options (all when n is outside
    // 1..8); fault tokens and faulty entities to the lists when given. Returns the fault count.
    int check(gcIntList_c* faults, gcEntityList_c* ents, int n);
    int check();
    int isBadLoopOrSelfIntersect() const;
    int isSelfIntersecting() const;
    int isVtxOnFace() const;
    // 1 when the kernel's check of the two faces as a pair reports a fault.
    int isInconsistent(gcFace_w* other);
    void dump();

    // ---- Face construction (brep/gcFaceConstruction.cpp) --------------------------------------
    // Merges away redundant edges and vertices of the face; 1 on success.
    int eraseSeams();
    // Refits the face's surface; 1 unless the kernel fails or reports no fit.
    int fitSurface();
    // Removes the listed loops from the face's body in place; its first face, null on failure.
    gcFace_w* creatAcopy_without_loops(gcEntityList_c& loops);
    // A sheet on the face's surface over its parameter box widened by 1 % each way (a torus
    // only in u); null on failure.
    gcSheet_w* makeBiggerSheet();
    // A sheet on the plane, cylinder or cone of the face extended to cover the box (two
    // corners, six doubles); null for other surfaces or on failure.
    gcBody_w* createSheetByExtending(double* box);
    // Every (face edge, body edge) pair that gcEdge_w::isMatched pairs, with the code.
    void getMatchedEdges(gcBody_w* body, suPtrArray& faceEdges, suPtrArray& bodyEdges, suPtrArray& codes);
    // nu constant-u and nv constant-v wire bodies over the face appended to wires (the caller
    // owns them); the third argument is not read. 1 on success.
    int makeMeshLines(int nu, int nv, suPtrArray* unused, suPtrArray* wires);
    // Intersection curves with the other face appended to curves (B-splines when toBspline);
    // 1 when the list is not empty afterwards.
    int faceXface(gcFace_w* other, gcEntityList_c& curves, int toBspline);
    // 1 when this face and the other meet tangentially along the edge (null: their first
    // common edge); the normal there and whether the normals agree (1) when asked.
    int isTangentlyIncident(gcFace_w* other, gcEdge_w* edge, mgUnitVector_c* normal, int* sameDir) const;

    // ---- Export preparation (brep/gcFaceIges.cpp, brep/gcFaceTrimSurface.cpp) -----------------
    // 1 when the face closes on itself round a periodic u direction: its u span is the surface's
    // (within 1e-8), or it lies between two collapsed v ends and stops short of both; 0 for a
    // face without a surface or when an enquiry fails.
    int isUClosedPeriodic() const;
    // 1 when the face closes on itself in v: a sphere's face spanning pi in v, or a periodic v
    // direction that closes on itself (a bounded one only over a full turn).
    int isVClosedPeriodic() const;
    // Scribes the curve of constant u across the face (its ends 1.1e-8 past the face's v range,
    // else the curve's own ends); the new faces go to faces (a null reference: not wanted), the
    // new edges to edges when given. 1 when the face was split, else 0.
    int scribeUIsoline(double u, gcEntityList_c& faces, gcEntityList_c* edges);
    // Scribes the curve of constant v between its own ends (curveEnds set) or between the
    // surface points at the face's u bounds; lists as for scribeUIsoline. 1, or 0 for a face
    // without a surface.
    int scribeVIsoline(double v, gcEntityList_c& faces, gcEntityList_c* edges, int curveEnds);
    // The surface's u and v ranges and the face's (two doubles each, every output may be null)
    // and whether the face reaches beyond a periodic or closed direction's range.
    gcFaceSeamStraddleType_e straddlesSurfaceSeam(double* surfaceU, double* surfaceV, double* faceU,
                                                  double* faceV);
    // The face as a trimmed parametric surface for the host's IGES writer: a B-spline surface
    // and its boundary loops of B-spline curves in parameter space, copied into the host's flat
    // arrays (layout in brep/gcFaceTrimSurface.cpp). 1 when everything asked for was written,
    // 0 on any failure (what was written before stays).
    int getTrimSurfRepArrays(int loopCap, int curveCap, int knotCap, int ctrlCap, int withSurface,
                             double tolerance, int* const curvesPerLoop, int* const orders,
                             int* const periodic, int* const dims, int* const counts, double* const knots,
                             double* const ctrlPts, int& nPieces, int& piece, int& nLoops, int& nCurves,
                             int& surfDim, int& uOrder, int& vOrder, int& uCount, int& vCount,
                             double* const uKnots, double* const vKnots, double* const net, int& uPeriodic,
                             int& vPeriodic, gcEdge_w** const edges, gcTopEnt_w** const owners, int withSamples,
                             int sampleCap, double* const samples, int secondOption);

    // ---- Identity and tracking marks (brep/gcIdentity.cpp) -------------------------------------
    void assignId(unsigned long id);
    unsigned long getId();
    void removeId(unsigned long id);
    int propagateFromEdgeIds(gcFace_w* other);
    int addReversedFromEdgeId();
    void setTrackingId(unsigned int id);
    unsigned int getTrackingId();
    int hasTrackingId(unsigned int id);
    void removeTrackingId(unsigned int id);
    gcEdge_w* getEdgeWithTrackingId(unsigned int id);
    void copyFaceIds(gcTopEnt_w* other);

    // ---- Mass properties (brep/gcMassProp.cpp) ----------------------------------------------
    // The face's area at the accuracy (not above 0: 0.995); 1 on success.
    int getArea(double* area, double accuracy) const;
    // Circumference into the record's periphery, area into its amount; 0 for a face without a
    // surface or on a kernel failure, else 1.
    int getAreaAndCircum(gcMassProp_c* record) const;
    // Section properties of a planar face: the area into the periphery field, then (unless it is
    // 0) the centre and inertia; 1 when they were stored, 0 on a kernel fault or a zero area.
    int calcSectionProps(gcMassProp_c* record) const;
};
