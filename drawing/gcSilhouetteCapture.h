// Capture of a view-dependent render: while a capture face is set the graphics-output
// callbacks hand every segment here, and the silhouette curves are kept as records (or, for
// the older generator, as line end points) to be turned into edges afterwards.
#pragma once
#include "kernel/gcExport.h"
#include "mathgeom/mgPoint.h"
#include <vector>

// One captured silhouette curve: its geometry code and a copy of its reals (three per point
// for polylines).
struct gcSilhSegment_s {
    int code;
    int count;
    std::vector<double> values;
};

extern const void* gc_silhCaptureFace;
extern std::vector<gcSilhSegment_s>* gc_silhSegments;
extern std::vector<mgPoint_c>* gc_silhPoints;

// 1 while a capture face is set.
ZEPGCU_API int gc_silhouetteCaptureActive();
// Sets the face and the arrays (each only when not set already); clears them all.
ZEPGCU_API void gc_beginSilhouetteCapture(const void* face, std::vector<gcSilhSegment_s>* segments,
                                          std::vector<mgPoint_c>* points);
ZEPGCU_API void gc_endSilhouetteCapture();
// The GOSGMT call while capturing.
void gc_silhouetteCaptureSink(const int* segtype, const int* ntags, const int* tags,
                              const int* ngeom, const double* geom, const int* nlntp,
                              const int* lntp, int* ifail);
