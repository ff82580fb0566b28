// The record that ties a silhouette curve of a face to the edge, face and host objects it came
// from: a "SILHOUETTE_DATA" pointer attribute on the curve holds it (gcCurve_w::getSilhData).
#pragma once
#include "kernel/gcExport.h"

class gcEdge_w;
class gcFace_w;
class gcCurve_w;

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
