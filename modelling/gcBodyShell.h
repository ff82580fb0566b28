// Tapers of faces about hinge edges (the isocline taper behind gcBody_w::draftBody and
// gcBody_w::draftExtrudedBody).
#pragma once
#include "kernel/gcExport.h"

class gcFace_w;
class gcEdge_w;
class mgUnitVector_c;

// The shell tolerance: min(|t| x 0.00999000999000999, R x 0.001) for the radius R of the sphere
// around the body's box, at least 1e-6, times 7.71 when toleranceFlag is 1.
ZEPGCU_API double gc_shellTolerance(double thickness, double boxRadius, int toleranceFlag);
// The isocline taper tolerance: the mean radius of the spheres around the edges' boxes times
// 0.0001, at least 1e-6.
ZEPGCU_API double gc_isoclineTaperTolerance(int nedges, gcEdge_w** edges);
// Tapers faces[i] about edges[i] by angle (radians) with the pull direction. 0 on success,
// the kernel's error unchanged, or 141 when checkFlag is set and a tapered face that is still
// valid self-intersects.
int gc_installIsoclineTaper(int nfaces, gcFace_w** faces, gcEdge_w** edges,
                            mgUnitVector_c const& pull, double angle, int checkFlag);
