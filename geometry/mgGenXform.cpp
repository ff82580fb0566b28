/*
 * Builds one 4 x 4 matrix from two transforms and a scale along three axes by composing temporary
 * kernel transforms. set and create check the scale before they store anything, and getGenGLData
 * later does the kernel work from the stored members. Inside it a tag of 0 stands for failure and
 * passes through each combine, so a single test at the end is enough.
 */
#include "geometry/mgGenXform.h"
#include "geometry/gcKernelXformInternal.h"
#include "kernel/gcKernelLock.h"
#include "edsps/pk.h"
#include <cmath>

namespace {
constexpr double kMinScale = 0.001;
constexpr double kMaxScale = 1000.0;
constexpr double kUnitScale = 1e-8;

void deleteTransform(int t) {
    if (t != 0) gc_kernelCall([&] { return PK_ENTITY_delete(1, &t); });
}

// The combination of a then b (b applied last); both inputs deleted. 0 on failure.
int combine(int a, int b) {
    int result = 0;
    // A 0 on either side skips the product, yet the other input is still deleted below, so nested
    // calls leak nothing.
    if (a != 0 && b != 0 && gc_kernelCall([&] { return PK_TRANSF_transform(a, b, &result); }) != 0)
        result = 0;
    deleteTransform(a);
    deleteTransform(b);
    return result;
}

int kernelXform(const mgXform_c& x) {
    int t = 0;
    return gc_makeKernelXform(&x, &t) ? t : 0;
}
} // namespace

mgGenXform_c::mgGenXform_c() {}

mgGenXform_c::mgGenXform_c(const mgXform_c& first) : m_first(first) {}

int mgGenXform_c::validScale(const double* s) {
    for (int i = 0; i < 3; ++i)
        if (!(s[i] >= kMinScale && s[i] <= kMaxScale)) return 0;
    return 1;
}

int mgGenXform_c::isScaleIdentity() const {
    for (double s : m_scale)
        if (std::fabs(1.0 - s) > kUnitScale) return 0;
    return 1;
}

int mgGenXform_c::set(mgXform_c* first, mgXform_c* second, double* const scale) {
    if (scale && !validScale(scale)) return 0;
    if (scale)
        for (int i = 0; i < 3; ++i) m_scale[i] = scale[i];
    if (first) *this = mgGenXform_c(*first);
    if (second) m_second = *second;
    return 1;
}

mgGenXform_c* mgGenXform_c::create(mgXform_c* first, mgXform_c* second, double* const scale) {
    if (scale && !validScale(scale)) return nullptr;
    mgGenXform_c* x = new mgGenXform_c();
    if (first) x->m_first = *first;
    if (second) x->m_second = *second;
    if (scale)
        for (int i = 0; i < 3; ++i) x->m_scale[i] = scale[i];
    return x;
}

void mgGenXform_c::getGenGLData(double* const out) const {
    if (!out) return;
    // With unit scale the second transform and its inverse cancel, so the first transform alone is
    // the answer and no kernel call is needed.
    if (isScaleIdentity()) {
        m_first.getGLData(out);
        return;
    }
    const double diagonal[16] = {m_scale[0], 0, 0, 0, 0, m_scale[1], 0, 0,
                                 0, 0, m_scale[2], 0, 0, 0, 0, 1};
    int scale = 0;
    if (gc_kernelCall([&] { return PK_TRANSF_create(diagonal, &scale); }) != 0) scale = 0;
    // The scale acts in the second transform's frame: its inverse, the scale, then itself.
    int result = combine(combine(kernelXform(m_second.inverse()), scale), kernelXform(m_second));
    if (result != 0 && !m_first.isIdentity()) result = combine(result, kernelXform(m_first));
    // On failure out keeps whatever the caller had in it.
    if (result == 0) return;
    double m[16] = {};
    // Swaps rows and columns: m[3], the x translation in the kernel's row order, lands in out[12].
    if (gc_kernelCall([&] { return PK_TRANSF_ask(result, m); }) == 0)
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) out[4 * c + r] = m[4 * r + c];
    deleteTransform(result);
}
