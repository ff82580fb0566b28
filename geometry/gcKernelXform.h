// Conversion between the math library's transform (rotation, uniform scale, translation) and
// the kernel's transformation entity (a 4 x 4 matrix, row by row, p -> (R p + T) / w).
#pragma once
#include "kernel/gcExport.h"
#include "mathgeom/mgXform.h"

// The transform of a kernel transformation entity: rotation from the normalised columns of
// its 3 x 3 block, scale 1 / w, translation T / w; the identity for tag 0 or a failed read.
ZEPGCU_API mgXform_c gc_getXform(int kernelXform);
