#include "geometry/gcKernelXformInternal.h"
#include "kernel/gcKernelLock.h"
#include "mathgeom/mgXformBuild.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include <cmath>

namespace {
constexpr double kMinScale = 1e-8;
// A kernel transform whose w is this small cannot be read back as a finite scale.
constexpr double kMinW = 1e-300;
} // namespace

int gc_makeKernelXform(const mgXform_c* xform, int* kernelXform) {
    if (!xform || !kernelXform) return 0;
    const double s = xform->scaling();
    if (std::fabs(s) < kMinScale) return 0;

    // Row i of R is column i of M (points are row vectors in the math library, column
    // vectors in the kernel); the scale travels in w so that R stays orthonormal.
    const mgMatrix_c& m = xform->affine();
    const mgVector_c& t = xform->translation();
    double k[16];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) k[4 * i + j] = m.element(j, i);
        k[4 * i + 3] = t.component(i) / s;
    }
    k[12] = k[13] = k[14] = 0.0;
    k[15] = 1.0 / s;

    int ifail = 0;
    gc_kernelCall([&] { CRETFM(k, kernelXform, &ifail); });
    return 1;
}

int gc_readKernelXform(int kernelXform, mgXform_c* xform) {
    if (kernelXform == 0 || !xform) return 1;
    double k[16] = {};
    int ifail = 0;
    gc_kernelCall([&] { OUTRAN(&kernelXform, k, &ifail); });
    if (ifail != 0 || std::fabs(k[15]) < kMinW) return 1;

    // The columns of R are the rows of the math library's matrix; normalising them drops any
    // scale folded into R (only w carries the scale back). Perspective terms are ignored.
    const mgUnitVector_c a = mg_Normalise(mgVector_c(k[0], k[4], k[8]));
    const mgUnitVector_c b = mg_Normalise(mgVector_c(k[1], k[5], k[9]));
    const mgUnitVector_c c = mg_Normalise(mgVector_c(k[2], k[6], k[10]));
    const mgMatrix_c matrix(a, b, c);
    const double s = 1.0 / k[15];
    const mgVector_c translation(k[3] * s, k[7] * s, k[11] * s);
    *xform = mg_RestoreXform(matrix, translation, s);
    return 1;
}

mgXform_c gc_getXform(int kernelXform) {
    mgXform_c xform;
    gc_readKernelXform(kernelXform, &xform);
    return xform;
}

int gc_transformEntity(int entity, const mgXform_c& xform) {
    int kernelXform = 0;
    if (!gc_makeKernelXform(&xform, &kernelXform)) return 0;
    int ifail = 0;
    gc_kernelCall([&] { APPTRA(&entity, &kernelXform, &ifail); });
    gc_kernelCall([&] { return PK_ENTITY_delete(1, &kernelXform); });
    return ifail == 0 ? 1 : 0;
}
