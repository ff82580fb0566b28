// Inside the drawing code: silhouette curves of faces as edges, which faces have them, where a
// silhouette edge starts and ends, and the edge made from a captured silhouette curve (exported
// for the tests).
#pragma once
#include "drawing/gcSilhouettes.h"

class gcPlane_w;
struct gcSilhSegment_s;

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
