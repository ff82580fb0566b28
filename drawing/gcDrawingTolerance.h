// The drawing tolerance of a body: the chordal tolerance its drawing is made with, worked out
// from the size of the body and the quality of the bucket being filled.
#pragma once
#include "kernel/gcExport.h"

class gcBody_w;

// For d the diagonal of the body's box and q the quality of the current instance bucket (25
// without one): 1e-8 below d = 1e-8, else d * 0.0005 * (1 - (q - 25) * 0.0127) kept within
// [5e-7, 0.000175]; 1e-4 when the body has no box. Above 1e-8 the tolerance the running
// drawing tessellates with also becomes min(d * 0.001, 1e-4).
ZEPGCU_API double gcFindToleranceForBody(gcBody_w* body);
