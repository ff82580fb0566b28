// State of the graphics-output callbacks between the segments of one render: what is
// being drawn, with which line code and tangent kind, how the next polyline was made, and a
// complete circle or ellipse waiting for its visibility. Plain process-wide state.
#pragma once
#include "kernel/gcExport.h"

// What the open segment draws.
enum gcSegmentKind_e {
    gcSegmentEdges = 0,
    gcSegmentSilhouettes = 1,
    gcSegmentHatch = 2,
};

// A whole circle (centre, axis, radius) or ellipse (centre, first axis, second axis, first
// radius, second radius) sent as one curve.
struct gcCompleteCurve_s {
    double values[11];
    int kind; // 0 circle, 1 ellipse
};

extern int gc_segmentKind;
extern ZEPGCU_API int gc_segmentEntity;
extern int gc_segmentLineCode;
extern int gc_tangentKind;
extern ZEPGCU_API int gc_polyType;
extern gcCompleteCurve_s gc_completeCurve;
extern ZEPGCU_API int gc_completeCurvePending;

// Puts every value above back to its value at load and frees the arc data.
ZEPGCU_API void gc_resetSegmentState();
// Trace of the callbacks; it discards its text.
void gc_traceGraphics(const char* text);
