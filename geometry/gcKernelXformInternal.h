// Inside the core: the two conversions behind gc_getXform and every placement of kernel
// geometry. They are exact inverses for a rotation, a uniform scale and a translation.
#pragma once
#include "geometry/gcKernelXform.h"

// Makes a kernel transformation entity from xform and stores its tag in *kernelXform; the
// entity belongs to the caller, who deletes it after use (PK_ENTITY_delete). Returns 0 and
// makes nothing when |scale| < 1e-8 (the output is not written then), else 1. Reflection flag
// and perspective record are not carried over. Exported for the tests.
ZEPGCU_API int gc_makeKernelXform(const mgXform_c* xform, int* kernelXform);

// Reads a kernel transformation entity into *xform: rotation from the normalised columns of
// its 3 x 3 block, scale 1 / w, translation T / w. Tag 0, or a tag the kernel cannot read,
// leaves *xform unchanged. Always returns 1. Exported for the tests.
ZEPGCU_API int gc_readKernelXform(int kernelXform, mgXform_c* xform);

// Transforms a kernel entity (curve, surface or body) in place by xform, through a kernel
// transformation entity made for the call and deleted after. 1 when done; 0 when xform cannot
// be made (as gc_makeKernelXform) or the kernel refuses.
int gc_transformEntity(int entity, const mgXform_c& xform);
