// The body wrapper: a kernel body (solid, sheet, wire or general) seen through its tag. Its
// life (destroy, copy, negate, merge, simplify), classification, box, the walks and lookups
// over its faces, edges, vertices, shells and regions, the face finders and the small part
// queries. A body made by any operation belongs to the caller until destroy.
#pragma once
#include "brep/gcTopEnt.h"
#include "edsps/tokens.h"
#include "zepmfcu/utStatus.h"
#include "mathgeom/mgPoint.h"

class mgPoint_c;
class mgVector_c;
class mgUnitVector_c;
class mgXform_c;
class mgBBox_c;
class gcFace_w;
class gcEdge_w;
class gcCoEdge_w;
class gcEntityArray_c;
class gcEntityList_c;
class gcIntList_c;
class gcEndSpec_c;
class suObArray;
class suPtrArray;
class CPtrArray;
class CString;
class gcBucket_c;
class mgModelPerspInfo_c;
template <class T> class suDynamicArray; // shell thicknesses (blend block)
class gcSurface_w;  // trims and imprints (trim block)
class gcCurve_w;
class gcPlane_w;
class uoSelectType_e;  // ray hits (rays block)
class gcSurfaceParam_c;
class gcMassProp_c;
class CArchive;

// Kind of the bodies a multi-profile sweep makes: solids from planar profile sheets, sheets
// from wire bodies.
enum gcBodyType : int { gcSolidBody = 0, gcSheetBody = 1 };

// The flags of gcBody_w::copy by name: keepFaceIds, then addNoRefs.
constexpr int gcCopyDropFaceIds = 0, gcCopyKeepFaceIds = 1;
constexpr int gcCopyAddRefs = 0, gcCopyNoRefs = 1;

class ZEPGCU_API gcBody_w : public gcTopEnt_w {
public:
    // Body type codes of the kernel.
    static int solidBodyType() { return edsps::BODY_TYPE_SOLID; }
    static int sheetBodyType() { return edsps::BODY_TYPE_SHEET; }
    static int minimumBodyType() { return edsps::BODY_TYPE_MINIMUM; }
    static int wireBodyType() { return edsps::BODY_TYPE_WIRE; }
    static int generalBodyType() { return edsps::BODY_TYPE_GENERAL; }

    // ---- Life and changes --------------------------------------------------------------
    // Deletes the body; unless keepFaceIds is set, first drops one reference of each
    // face-identity object on its faces. Nothing for a null or dead tag.
    void destroy(int keepFaceIds = 0);
    // An independent copy without automation attributes or silhouette curves; face ids are
    // removed unless keepFaceIds, and with them one reference is added per distinct identity
    // object unless addNoRefs. Null on failure.
    gcBody_w* copy(int keepFaceIds, int addNoRefs) const;
    // Reverses the body; 1 on success.
    int negate();
    // Merges redundant edges and vertices.
    void eraseSeams();
    // Simplifies the body's geometry.
    void simplify();
    // Removes every attribute of the seven automation definitions from the body's part.
    void destroyAutomationAttribs();
    // Deletes the temporary silhouette curves held for the body's drawing; how many.
    int destroyTempSilhouetteData();
    // The first fault token of the self-intersection check, 0 when clean.
    int isSelfIntersecting() const;
    // Moves the body in place by the transform; 1 on success, 0 when the transform has no
    // kernel form or the kernel fails.
    int applyXform(const mgXform_c& xform);
    // A body of one vertex at the origin; null when the kernel made none.
    static gcBody_w* createMinBody();
    // A copy of the body for the host's IGES writer, faces that close on themselves or reach
    // over their surface's seam split by iso-parameter lines; the body itself is not changed.
    // Owned by the caller.
    gcBody_w* copyForIges();
    // The same for the listed faces of this body only: the faces of the copy that make each of
    // them up (its new pieces, then the face itself) are appended to out. Owned by the caller.
    gcBody_w* FaceForIges(gcEntityList_c* faces, gcEntityList_c& out);

    // ---- Part files and the host's archives (brep/gcBodySave.cpp) ------------------------
    // Writes the body as a kernel part file under name (null: "body<n>", n counting every
    // call from 0); format nonzero: text, else binary; option goes into the file's header.
    // Without keepAttribs a copy stripped of the system's attributes is written. 1 on success.
    int save(char* name, int keepAttribs, int format, int option) const;
    // Writes the body into the archive (binary) as save does; 1 on success.
    int saveInt(CArchive* archive, int keepAttribs) const;
    // Reads the first body of the part file path (text: the text form). Null with a status
    // (10696 file not opened, 12317 not a part file, 10087 any other fault) on failure.
    static gcBody_w* restore(const CString& path, int text, utStatus_c* status);
    // Reads a body that saveInt wrote into the archive; null on failure.
    static gcBody_w* restoreInt(CArchive* archive);

    // ---- Classification and measure -----------------------------------------------------
    int isSolid() const;
    int isSheet() const;
    int isWire() const;
    int isGeneral() const;
    // The kernel box into *box and 1; 0 (box untouched) on failure.
    int getBBox(mgBBox_c* box);
    // Diagonal of the kernel box (of an unset box on failure).
    double maxExtent();
    // Memory the kernel holds for the body, in bytes; 0 on failure.
    unsigned int getSize();
    // The part state token (5662, 5663); 0 on failure.
    int getState();

    // ---- Walks and lookups (kernel order) -----------------------------------------------
    gcFace_w* getFirstFace();
    gcEdge_w* getFirstEdge();
    // The holder receives a kernel array; the count is returned (0 on error).
    int getVertices(gcEntityArray_c* vertices) const;
    int getShells(gcEntityArray_c* shells) const;
    int getFaces(gcEntityArray_c* faces) const;
    int getRegions(gcEntityArray_c* regions) const;
    int getNumberFaces() const;
    // Appends every face to the list; returns the count.
    int getFaces(gcEntityList_c* faces) const;
    // Every edge in a kernel array that the caller frees (gc_MemoryFree); on error count 0
    // and a null array.
    void getEdges(int* count, gcEdge_w*** edges);
    // The entity of the body's part with the kernel identifier and class; null when none.
    gcEnt_w* getEntFromId(int identifier, int classCode);
    void doForAllFacesIf(void (*action)(gcFace_w*, void*), void* actionData,
                         int (*predicate)(gcFace_w*, void*, void*), void* predicateData);
    // Through the faces' loops with n = 0, and for a wire body over its fins with n = -1.
    // Not re-entrant: the callbacks are held in module variables for the call.
    void doForAllCoEdgesIf(void (*action)(gcCoEdge_w*, void*, int), void* actionData,
                           int (*predicate)(gcCoEdge_w*, void*, void*, int), void* predicateData);
    gcFace_w* getFaceWithAxis(mgPoint_c& point, mgUnitVector_c& axis);
    gcFace_w* getPlanarFace(mgPoint_c* point, mgUnitVector_c* dir);
    int getPlanarFaceList(mgPoint_c* point, gcEntityList_c* faces, mgUnitVector_c* dir);
    // The first planar face whose unit normal equals v (same sense only); null when none.
    gcFace_w* getAPlanarFaceWithNormal(mgUnitVector_c* v);
    // The face set grown from the seed face up to the bounding entities; 1 when found.
    int identifyFaceSet(gcFace_w* seed, gcEntityList_c* bounding, gcEntityList_c* faces,
                        gcEntityList_c* boundary, gcEntityList_c* extra);
    // Adds n free geometric entities (an array of wrapper pointers) to the body's part; 1 on
    // success.
    int addGeomsToPart(const void* geoms, int n);
    // The body's part state becomes 5663 (assembly instances).
    void setInstancePartState();

    // ---- Ray hits and picking (brep/gcBodyRays.cpp) -----------------------------------------
    // Faces, edges, silhouette curves and vertices of the body that the ray meets, as the
    // selection asks, filtered by the body's visibility marks; appended vertices first, then
    // edges, silhouettes, faces. depths receives a new[] array (caller deletes; null when no
    // hit) of the distances from start; firstHit (may be null) the first hit point of the last
    // kind hit. Returns the number appended; 0 when the ray misses the working cube.
    int getRayHits(const mgPoint_c* start, const mgUnitVector_c* direction, double pickRadius,
                   const uoSelectType_e& selection, gcEntityList_c* hits, double*& depths,
                   mgPoint_c* firstHit) const;
    // The first face the ray meets, the point, its (u, v) and the face's outward unit normal
    // there (each output but face may be null). 1 on a hit; 0 (face null) otherwise.
    int getFirstRayHit(const mgPoint_c& start, const mgUnitVector_c& direction, gcFace_w** face,
                       mgPoint_c* hit, gcSurfaceParam_c* params, mgUnitVector_c* normal) const;
    // Section-view filter: appends the candidates that neither are nor touch (through a vertex)
    // an "INVISIBLE_FACE" face, moving their depths (may be null) down with them. Number kept.
    static int processVisibleEntities(gcEntityList_c* list, int count, int* candidates, double* depths);

    // ---- Volume and mass properties (brep/gcBodyVolume.cpp, brep/gcMassProp.cpp) ---------
    // The body's volume at the accuracy (-1.0: the default); 1 on success, 0 (volume
    // untouched) on a kernel failure.
    int getVolume(double* volume, double accuracy) const;
    // Volume, surface area, mass, centre and inertia into the record at the density, which is
    // stored on the body (one not above 0 becomes 1.0). Inertia 0 when the mass is not positive.
    void getMassProps(gcMassProp_c* record, double density) const;
    // The body's "SDL/TYSA_DENSITY" attribute holds the value (made when it has none).
    void setDensity(double density);
    // The summed properties of the bodies with a positive density, or of all of them (densities
    // 1.0 for the measure; mass and inertia then 0.0, and every existing density attribute
    // reads 0.0 afterwards) when none has one. A kernel failure zeroes all but the centre.
    static void getMultiMassProps(gcMassProp_c* record, CPtrArray& bodies);

    // ---- Booleans (this body is the target, changed in place; tools are consumed) ---------
    // Every member returns ok or the failure's host message identifier and severity; on
    // failure the target is as it was. Several pieces: only the one kept survives.
    utStatus_c unite(gcBody_w* tool, int* count, int merge);
    utStatus_c uniteMany(gcEntityList_c* tools, int* count, int merge);
    // Unite that may leave a non-manifold result (kernel interface parameter 18 on).
    utStatus_c uniteNonManifold(gcBody_w* tool, int* count);
    // Several pieces: the largest is written to *largest (when given) and kept.
    utStatus_c subtract(gcBody_w* tool, int* count, gcBody_w** largest);
    // As subtract; with deleteTarget 0 the target survives beside the largest piece.
    utStatus_c subtractMany(gcEntityList_c* tools, gcBody_w** largest, int notRead, int deleteTarget);
    utStatus_c intersect(gcBody_w* tool, int merge);
    // Unites the tool's faces onto this body's, leaving the marker entity in the result.
    utStatus_c uniteWithMarker(gcBody_w* tool, gcTopEnt_w* marker, int notRead);

    // ---- Sweeps and marks (modelling/) ---------------------------------------------------
    // The profile's planar face revolved about the axis by angle (radians): lateral faces in
    // the order of the face's first loop, and unless the turn is full the end faces (the
    // profile face at the end of the turn, then the start cap). Null on failure.
    static gcBody_w* makeRevolution(gcBody_w* profile, double angle, mgPoint_c const* axisPoint,
                                    mgUnitVector_c const* axisDir, gcEntityList_c* lateral,
                                    gcEntityList_c* ends);
    // A copy of the body (without face ids) revolved about the axis; null on failure.
    static gcBody_w* makeRevolutionSheet(gcBody_w* body, double angle, mgPoint_c const* axisPoint,
                                         mgUnitVector_c const* axisDir);
    // Sweeps every profile by distance along direction (solids from sheets, sheets from wires),
    // appends the bodies to results in profile order, gives the caps of solids the temporary
    // identities of the surface-id pairs and fills the n x n nesting matrix. Ok or 10052.
    utStatus_c makeMultiSweep(gcEntityList_c* profiles, mgUnitVector_c* direction, double distance,
                              int* nesting, gcEntityList_c* results, suObArray& surfaceIds,
                              int identityOrder, gcEndSpec_c* endSpec, gcBodyType kind);
    // Some point of the body: the start of its first edge, else a point on its first face, else
    // its first vertex; the origin for an empty body.
    mgPoint_c getAPoint();
    // 1 when a wire body carries "FLIP_SWEEP_FROM_WIRE"; 0 for every other body.
    int hasFlipAttribute();
    void setFlipAttribute();
    void removeFlipAttribute();

    // ---- Marks, stamps and points (brep/gcBodyMarks.cpp) ----------------------------------
    // The body's time stamp: written into its first "ENT_TIME_STAMP" (made when it has none);
    // read from it, a stamp of 100 being made when there is none. The int arguments are unused.
    void updateTimeStamp(unsigned long stamp, int unused);
    unsigned long getTimeStamp(int unused);
    int isSameTimeStamp(unsigned long stamp);
    // A B-spline copy of the edge's curve added to the body's part as free geometry; null when
    // it cannot be made or added (nothing is left behind then).
    gcCurve_w* addConstructionCurve(gcEdge_w* edge);
    // The curvature-display mark of every face: cleared, or 1 when any face has it.
    void resetCurvatureDisplay();
    int getCurvatureDisplay();
    // 1 when the body is marked as a section-view body ("TRACK_BODY").
    int isSectionedViewBody();
    // The first edge (edge-walk order) whose "TRACK_EDGE" holds the id; null when none.
    gcEdge_w* getEdgeFromTrackingId(void* id);
    // The faces whose "TRACK_FACE" (the second form: "TRACK_FACE2") holds the id, in face-walk
    // order; of several, those bordering (across their peripheral loop) a face whose mark holds
    // neighbourId, when given, are left out. Their number into *count and the faces into list
    // (each when given); the first of them, null when none is left.
    gcFace_w* getFaceFromTrackingId(void* id, void* neighbourId, int* count, gcEntityList_c* list);
    gcFace_w* getFaceFromTrackingId2(void* id, void* neighbourId, int* count, gcEntityList_c* list);
    // A centre of the body: of its one circle or ellipse edge, else the mean of the edges'
    // weighted points (start + 2 mid + end) / 4; the origin for a body without edges.
    mgPoint_c getCenter();
    // Casts a ray along dir from just behind a point strictly inside the first planar face
    // through point with normal dir; when it meets exactly two faces, every face goes (in
    // face-walk order) to hit or notHit and 1 is returned, else 0.
    int splitFacesByRay(mgPoint_c* point, mgVector_c* dir, gcEntityList_c* notHit, gcEntityList_c* hit);

    // ---- Wire bodies (modelling/gcBodyWire.cpp) -------------------------------------------
    // A wire made on a minimum body by scribing a copy of each edge's curve between its ends
    // (null edges skipped, their newEdges entry null); each first new edge takes its source's
    // identities. deleteSources destroys each source once used. With param18, kernel interface
    // parameter 18 is 1 around each scribe. A failed scribe deletes the wire and returns null
    // with the edge's index and kind (1 fault 942, 2 fault 999, 3 any other); else index -2,
    // kind 0. A count of 0 or less gives the bare minimum body.
    static gcBody_w* makeEwire(int count, gcEdge_w** const edges, gcEdge_w** const newEdges, int deleteSources,
                               int* failIndex, int* failKind, int param18);
    // Offsets a wire or sheet lying in the plane z = 0 by distance within that plane (the
    // kernel's sign: sideways off the thin body swept up from it); zero is set to 0. edgeCount
    // receives the body's edge count n. With edgeMap (2n entries): n .. 2n - 1 the given edges in
    // kernel order, entry k the offset edge of edge k (null when it did not survive); the offset
    // body is returned with the number of survivors in *survivors. Without: a new wire of the
    // surviving offset edges, null when none survived. notAWire is 1 for a body that is not a
    // wire. Null on every failure, nothing left behind (modelling/gcBodyWireOffset.cpp).
    static gcBody_w* offsetPlanarWire(gcBody_w* body, double distance, int& zero, int* edgeCount,
                                      gcEdge_w** const edgeMap, int* notAWire, int* survivors);
    // The linear sweep (gc_GenericSweep) of the profile along (0, 0, length) in the frame (may
    // be null: along z) (modelling/gcBodySweeps.cpp).
    static gcBody_w* makeSweep(gcBody_w* profile, double length, mgXform_c const* frame,
                               gcEntityList_c* lateral, gcEntityList_c* ends);
    // The open-wire sweep of the wire along (0, 0, length) in the frame; with centred the wire
    // is first moved back by half that vector, and stays moved; a failed sweep moves it back.
    // Null on failure.
    static gcBody_w* makeSheetSweep(gcBody_w* wire, double length, mgXform_c const* frame,
                                    gcEntityList_c* lateral, int centred);
    // The open-wire sweep of the wire along the vector.
    static gcBody_w* makeVecSweep(gcBody_w* wire, mgVector_c* vector, gcEntityList_c* lateral);

    // ---- Bodies from faces and primitives (modelling/gcBodyFromFaces.cpp) -------------------
    // A general body of copies of the faces (of one body), without automation attributes or face
    // ids; null for no faces and on failure.
    static gcBody_w* createGeneralBodyFromFaces(gcEntityList_c* faces);
    // Solids made from copies of the faces (of one body; mode nonzero: open planar holes capped).
    // Success needs every body made to be a solid, and with more than one a list out (all are
    // appended to it); their attributes are stripped: the automation ones (automationOnly) or
    // all. The first body, null when none was made; on failure every body made is deleted.
    static gcBody_w* createBodyFromFaces(gcEntityList_c* faces, gcEntityList_c* bodiesOut, int automationOnly,
                                         int mode);
    // One sheet body holding a sheet per set of faces joined across edges, without attributes;
    // the list is emptied. Null when no sheet could be made.
    static gcBody_w* createTopoBodyFromFaces(gcEntityList_c* faces);
    // Primitive solids; null on a kernel fault. The cone runs from radius a at the base to
    // radius b at height h; the box is centred at point, its z axis along the direction.
    static gcBody_w* createCylindricalSolid(mgPoint_c const& base, mgUnitVector_c const& axis, double radius,
                                            double height);
    static gcBody_w* createConicalSolid(mgPoint_c const& base, mgUnitVector_c const& axis, double a, double b,
                                        double h);
    // values: a point, a direction and three sizes.
    static gcBody_w* createBodyFromBox(double* values);
    // A planar sheet bounded by the polygon of n points (3n doubles), drawn edge by edge from a
    // minimum body at the first point. The last edge closing the polygon fails: *success 0 and
    // the body is returned without a face surface; else 1. Null (*success 0) without points or
    // when not even the minimum body is made. notRead is not read.
    static gcBody_w* createPlanarTrimSurface(long int n, double* points, double* notRead, int* success);

    // ---- Neutral sheets (modelling/gcNeutralSurface.cpp) ----------------------------------
    // Kept for the host; does nothing.
    static utStatus_c makeNeutralSurface(double notRead, gcEntityList_c* notReadList);
    // Mid sheets of this body between face sets: entry i of setsA and of setsB (lists held as
    // handles of gcEntityList_c objects) form pair i, at most 100 pairs. Each pair's sheet is
    // made between the first face of each set, distance apart, and trimmed to the body. Per
    // trimmed sheet: the sheet into sheets, a new list of its faces into faceLists and, parallel
    // to it, new lists of the faces each lies against into sideLists1 (of set B) and sideLists2
    // (of set A); the new lists belong to the caller. Ok, or 11243 (severity 2) with nothing
    // appended and no sheet left behind.
    utStatus_c generateNeutralSurface(gcEntityList_c* setsA, gcEntityList_c* setsB, double distance,
                                      gcEntityList_c* sheets, gcEntityList_c* faceLists,
                                      gcEntityList_c* sideLists1, gcEntityList_c* sideLists2);

    // ---- Thicken, offset, shell and draft (modelling/gcBodyOffset.cpp, gcBodyShell.cpp) ----
    // A thickened copy of the sheet (mode 0 front, 1 back, 2 both: distances[0], [1]); the
    // given sheet is unchanged. Null (status 10929) on failure.
    static gcBody_w* makeThicken(gcBody_w* sheet, double* distances, int mode, int kernelOption,
                                 int identityFlag, int notRead, utStatus_c* status);
    // A copy of the body with every face offset by distance (mode 1: by -distance); null
    // (status 10929) on failure.
    static gcBody_w* makeOffset(gcBody_w* body, double distance, int mode, int notRead,
                                utStatus_c* status);
    // Hollows this solid: removes the faces, gives the rest thickness t (the listed faces
    // their own). 0 or a host message identifier.
    int shellBody(gcEntityList_c* removeFaces, double thickness, gcEntityList_c* ownFaces,
                  suDynamicArray<double>* ownThicknesses, gcEntityList_c* listA, gcEntityList_c* listB,
                  int kernelFlag, int toleranceFlag, gcEntityList_c* listC, int notRead);
    // Tapers the faces by angle about the neutral plane (or the hinge edges when given) with
    // the pull direction; 1 on success.
    int draftBody(int nfaces, mgPoint_c const& point, mgUnitVector_c const& pull, gcFace_w** faces,
                  gcEdge_w** hinges, double angle);
    // Tapers the side faces of an extrusion about the edges of its end face; 1 on success.
    int draftExtrudedBody(gcFace_w* endFace, double angle);

    // ---- Trims, sections, face deletion, combine (modelling/gcBodyTrim.cpp) --------------
    // Healing after face deletion.
    enum gcBodyMendOption : int { gcMendGrow = 0, gcMendGrowLocal = 1, gcMendCap = 2 };
    // Cuts the body by the surface (placed by the transform when given) and keeps the piece
    // of the keep entity (a face or edge of the body): the rest is deleted, the new faces on
    // the kept piece are appended to newFaces. Null when the surface misses (the body stays
    // whole) and on failure.
    gcBody_w* trimBySurf(gcSurface_w* surface, gcTopEnt_w* keep, mgXform_c* placement,
                         gcEntityList_c* newFaces);
    // The same by a sheet knitted from the surfaces.
    gcBody_w* trimBySurfs(gcEntityList_c* surfaces, gcTopEnt_w* keep, mgXform_c* placement);
    // Subtracts the sheet (merge on); 1 when the kernel reports no fault and more than one
    // body results. The bodies go to results.
    int trimBySheet(gcBody_w* sheet, gcEntityList_c* results, int* fault);
    // Kernel boolean with the operation token and merge; 1 when no fault and a body results.
    int performBoolean(int operation, gcBody_w* tool, gcEntityList_c* results, int* fault);
    // Sections the targets (this body when null) by the sheet (negated first for sense 0);
    // every piece goes to results. 1 when no fault and a body results.
    int sectionBodyBySheet(gcBody_w* sheet, int sense, gcEntityList_c* results, int merge,
                           gcEntityList_c* targets);
    // Deletes the faces with healing; 1 on success. Without a results list every result body
    // after the first is deleted.
    int deleteFaces(gcEntityList_c* faces, gcBody_w::gcBodyMendOption option, int* fault,
                    gcEntityList_c* results);
    int deleteFaces2(gcEntityList_c* faces, gcBody_w::gcBodyMendOption option);
    // Puts the other body into this body's first void region; 1 when done, 0 when none.
    int combine(gcBody_w* other);

    // ---- Imprint, repair and body queries (modelling/gcBodyImprint.cpp) -------------------
    // Imprints the curves projected along the direction; the new edges (kernel array owned by
    // the caller) when asked; returns their number.
    int imprintCurves(int count, gcCurve_w** curves, mgUnitVector_c& direction, gcEdge_w*** newEdges);
    // Imprints the curve over its interval; returns the number of new edges.
    int imprintCurve(gcCurve_w* curve, gcEntityList_c* newEdges, int* newFaceCount,
                     gcEntityList_c* newFaces);
    // Imprints the plane's section; 1 on success, 0 on a kernel error.
    int imprintPlane(gcPlane_w* plane, double tolerance, int* newEdgeCount, gcEntityList_c* newEdges);
    // Imprints the tool and this body on each other (kernel option 14902); 1 when no fault.
    int imprintAbody(gcBody_w* tool, int& count, gcEntityList_c& first, gcEntityList_c& second);
    // Kernel mend with the option; 1 when no fault.
    int mend(int option);
    // Pierces every listed face out of the body in order; 0 at the first fault.
    int removefaces(gcEntityList_c& faces);
    // Scales the body in place by the four factors (x, y, z, homogeneous) in the frame.
    int applyNonUniformStretch(mgXform_c const& frame, double* const factors, double tolerance);
    // The boundary loops of a sheet: one new list per loop appended to loops (the caller owns
    // them), their number in *count.
    void findLaminaEdges(int* count, suPtrArray* loops);
    // 1 when a valid face of the array belongs to this body.
    int isFaceInBody(int count, gcEntityArray_c& faces) const;
    // 1 when this closed wire lies inside the other closed wire.
    int isInsideEwire(gcBody_w* other);
    // Closest point of the wire to the point, its parameter and entity; 1 on success.
    int closestPointOnWire(mgPoint_c& point, mgPoint_c* closest, double* param, gcTopEnt_w** nearest);

    // ---- Tessellation held by the drawing output (drawing/gcTessellation.cpp) -----------
    // Facets of every face into one container per face, grouped by the host's feature keys
    // (faceFeatures: the key of each face in kernel face order). 1 on success; 0 for general
    // bodies, a quality <= 0, a body without a box and on kernel failure.
    int tessellate(int quality, suPtrArray* featureKeys, CPtrArray* faceFeatures, double angle,
                   int notRead, int option45);
    // Drops the body's facet sets; nothing when it has none.
    void deleteTessellation();
    // 1 when the body has facet sets.
    int tessellated();
    // Drops every live tessellation; set-aside ones stay.
    static void deleteAllTessellations();
    // Moves the facet sets aside (not live) and back; neither copies nor frees.
    void saveAndRemoveTessellation();
    void restoreTessellation();
    // New facet sets from copies of the host's containers: container i for face i, or with
    // byIndex for the key i + 1 (the body's faces are not read). 1 or 0.
    int reconnectTessData(const suPtrArray& containers, int byIndex, suPtrArray* featureKeys,
                          CPtrArray* faceFeatures);
    // The body's set array (gcFacetSet_s*), null when not tessellated.
    suPtrArray* getFeatureFaceFacetsMap();
    // Total facet count, tessellating first at that quality when needed.
    int GetNumTessTriangles(int quality);
    // Stops a rendering in progress.
    void AbortTessellation();
    void dumpFacets(const CString& name);

    // ---- Drawing output (drawing/gcDrawBody.cpp, drawing/gcCrosshatch.cpp) -------------
    // Hidden lines (with the hatch of hatched faces) of the body in the view into the bucket.
    void generateHiddenLines(gcBucket_c* bucket, mgXform_c* view, mgModelPerspInfo_c* perspective,
                             suPtrArray* instances, suPtrArray* instanceXforms);
    // Wireframe (and silhouettes when asked) of the body, then its planar hatch.
    void generateModelForWireframe(gcBucket_c* bucket, mgXform_c* view, const mgXform_c* second,
                                   int withSilhouettes, int moreOptions, mgModelPerspInfo_c* perspective);
    // Wireframe of a list of entities, at the tolerance of this body's size; nothing for a
    // missing or empty list.
    void generateModelForWireframe(gcEntityList_c* entities, gcBucket_c* bucket, mgXform_c* view,
                                   const mgXform_c* second, int withSilhouettes, int moreOptions);
    // Planar hatch of every hatched face: as wireframe, or hidden by the body itself (and by
    // the instances of tagList/xformList at positions 1 .. count - 1, the body at count).
    void generateXhatchForWireframe(gcBucket_c* bucket, mgXform_c* view);
    void generateXhatchForHidLines(gcBucket_c* bucket, mgXform_c* view, int tagList, int xformList,
                                   int count, suPtrArray* instances, suPtrArray* instanceXforms);
    // Hatch of every hatched face along counts[0] u and counts[1] v parameter lines.
    void generateParamXhatchForWireframe(gcBucket_c* bucket, mgXform_c* view, int counts[2]);

    // ---- Body checks and the IGES error record (brep/gcBodyCheck.cpp; sheets helper) ------
    // Kernel check with the first `level` (1..11) options, else the default checks: counted
    // faults (13812, 13829 never; at level 1 13803 not in the number) into the optional lists
    // and the IGES record; their number.
    int check(gcIntList_c* faults, gcEntityList_c* faultEntities, int level);
    int check();
    // check(null, null, 1): the data-corruption check alone.
    int checkDataCorruption();
    // The kernel's fault count of the self-intersection checks, unfiltered and not recorded.
    int checkSelfIntersect();
    // Loads the host's title and text (string resources) for a fault code of check, or for one
    // of the host's own codes (99901..99906, 99999); any other code gets the general pair.
    // 0 for the faults check never counts (13812, 13829), else 1.
    static int getFaultMessage(int fault, CString* title, CString* text);
    void dump(int level);
    // The process-wide IGES error record: a count (0 to 100) and 100 codes; any wrapper
    // pointer, also null, reaches it. Indices are clamped to 0..99.
    static long getIgesErrorCount();
    static long getIgesErrorCode(long index);
    static void setIgesErrorCount(long count);
    static void setIgesErrorCode(long index, long code);
};
