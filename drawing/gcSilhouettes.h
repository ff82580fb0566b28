// Silhouette curves of faces as edges, and the record that ties a silhouette curve to the
// edge, face and host objects it came from (a "SILHOUETTE_DATA" pointer attribute on the curve).
#pragma once
#include "kernel/gcExport.h"
#include <vector>

class gcEdge_w;
class gcFace_w;
class gcCurve_w;
class gcPlane_w;
struct gcSilhSegment_s;

class ZEPGCU_API gcSilhCurveData_c {
public:
    gcEdge_w* edge = nullptr;
    gcFace_w* baseFace = nullptr;
    gcCurve_w* curve = nullptr;
    void* owner = nullptr;
    void* component = nullptr;

    // A new record (owned by the caller) without a curve.
    static gcSilhCurveData_c* get(gcEdge_w* edge, gcFace_w* baseFace, void* owner, void* component);
    // Stores the curve, destroying a previous one that is still alive.
    void setCurve(gcCurve_w* newCurve);
};

// 1 when the face can have silhouettes seen along the plane's normal: not a plane, not a
// cylinder along the normal, not a cone seen end-on.
ZEPGCU_API int gc_faceHasSilhouettes(gcFace_w* face, gcPlane_w* plane);

// The faces across the face's boundary edges where the silhouette edge starts and ends
// (the face itself for both on a sphere's closed silhouette); 1 when both were found.
ZEPGCU_API int gc_GetSilhStartEndFaces(gcEdge_w* edge, gcFace_w* face, double tolerance, gcFace_w** start,
                                       gcFace_w** end);

// A free edge for a captured silhouette record; null for a code without an edge or when the
// edge cannot be made.
ZEPGCU_API gcEdge_w* gc_segmentToEdge(const gcSilhSegment_s& segment);
