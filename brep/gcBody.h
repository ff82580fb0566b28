// The body wrapper: a kernel body (solid, sheet, wire or general) seen through its tag. Its
// life (destroy, copy, negate, merge, simplify), classification, box, the walks and lookups
// over its faces, edges, vertices, shells and regions, the face finders and the small part
// queries. A body made by any operation belongs to the caller until destroy.
#pragma once
#include "brep/gcTopEnt.h"
#include "zepmfcu/utStatus.h"
#include "mathgeom/mgPoint.h"

class mgPoint_c;
class mgUnitVector_c;
class mgXform_c;
class mgBBox_c;
class gcFace_w;
class gcEdge_w;
class gcCoEdge_w;
class gcEntityArray_c;
class gcEntityList_c;
class gcEndSpec_c;
class suObArray;
class suPtrArray;
class CPtrArray;
class CString;
class gcBucket_c;
class mgModelPerspInfo_c;

// Kind of the bodies a multi-profile sweep makes: solids from planar profile sheets, sheets
// from wire bodies.
enum gcBodyType : int { gcSolidBody = 0, gcSheetBody = 1 };

class ZEPGCU_API gcBody_w : public gcTopEnt_w {
public:
    // Body type codes of the kernel.
    static int solidBodyType() { return 5601; }
    static int sheetBodyType() { return 5602; }
    static int minimumBodyType() { return 5603; }
    static int wireBodyType() { return 5604; }
    static int generalBodyType() { return 5605; }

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
    // The first fault token of the self-intersection check, 0 when clean.
    int isSelfIntersecting() const;
    // Moves the body in place by the transform; 1 on success, 0 when the transform has no
    // kernel form or the kernel fails.
    int applyXform(const mgXform_c& xform);
    // A body of one vertex at the origin; null when the kernel made none.
    static gcBody_w* createMinBody();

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

    // ---- Volume ---------------------------------------------------------------------------
    // The body's volume at the accuracy (-1.0: the default); 1 on success, 0 (volume
    // untouched) on a kernel failure.
    int getVolume(double* volume, double accuracy) const;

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
};
