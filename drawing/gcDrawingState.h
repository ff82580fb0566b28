// Drawing state: the bucket a running drawing call fills, the output mode the graphics-
// output callbacks work in, and the chordal tolerance of the drawing, worked out from the
// size of what is drawn and the bucket's quality. Plain process-wide state: one drawing at
// a time, on the thread that called it.
#pragma once
#include "drawing/gcDrawingTolerance.h"
#include "kernel/gcExport.h"
#include "mathgeom/suDynArray.h"

class gcBucket_c;
class gcFace_w;
class mgBBox_c;

extern gcBucket_c* gc_currentBucket;
extern gcBucket_c* gc_currentInstanceBucket;
extern ZEPGCU_API double gc_drawingTolerance;
extern ZEPGCU_API int gc_wireframeMode;
extern int gc_xhatchOnlyMode;
// Centre, start point, end point and axis (12 values) of the arc that the polyline being
// output was tessellated from.
extern ZEPGCU_API suDynamicArray<double> gc_arcData;

// Sets both buckets; a null bucket also puts the drawing tolerance back to 1e-4.
ZEPGCU_API void gc_setCurrentBucket(gcBucket_c* bucket);
// The current instance bucket becomes the current bucket's sub-bucket for the value (null
// without a current bucket).
ZEPGCU_API void gc_selectInstanceBucket(int value);
ZEPGCU_API gcBucket_c* gc_getCurrentBucket();
ZEPGCU_API gcBucket_c* gc_getCurrentInstanceBucket();
ZEPGCU_API double gc_getDrawingTolerance();
ZEPGCU_API void gc_setWireframeMode(int mode);
ZEPGCU_API int gc_getWireframeMode();
ZEPGCU_API void gc_setXhatchOnly();
ZEPGCU_API void gc_clearXhatchOnly();
ZEPGCU_API int gc_getXhatchOnly();

// Sets the wireframe mode for its lifetime and restores the saved mode on every exit.
class gcWireframeModeScope_c {
public:
    explicit gcWireframeModeScope_c(int mode = 1) : m_saved(gc_wireframeMode) { gc_wireframeMode = mode; }
    ~gcWireframeModeScope_c() { gc_wireframeMode = m_saved; }
    gcWireframeModeScope_c(const gcWireframeModeScope_c&) = delete;
    gcWireframeModeScope_c& operator=(const gcWireframeModeScope_c&) = delete;

private:
    int m_saved;
};

// Chordal tolerance of a drawing of size d (a box diagonal) at the quality q of the current
// instance bucket (25 without one): 1e-8 below d = 1e-8, else d * 0.0005 * (1 - (q - 25) *
// 0.0127) kept within [5e-7, 0.000175]. A negative or non-finite d counts as no size.
ZEPGCU_API double gcFindToleranceForLength(double length);
// The same for a box; an unset box (or none) gives 1e-4. With setDrawingTolerance, a result
// above 1e-8 also makes the drawing tolerance min(d * 0.001, 1e-4).
ZEPGCU_API double gc_findToleranceForBox(const mgBBox_c* box, int setDrawingTolerance);
// The tolerance of a face's box by the rule above (1e-4 when the face has no box); unlike
// gcFindToleranceForBody it never takes the drawing-tolerance step.
double gcFindToleranceForFace(gcFace_w* face);
// The drawing-tolerance step on its own, for callers that work from a length: when t > 1e-8
// the drawing tolerance becomes min(length * 0.001, 1e-4).
void gc_applyDrawingToleranceStep(double t, double length);
