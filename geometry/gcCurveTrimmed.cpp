// Makers of trimmed curves. The kernel's trim (CRTRCU) bounds a copy of the curve it is given,
// so the caller's curve never becomes shared geometry, with or without a basis copy.
#include "geometry/gcCurve.h"
#include "kernel/gcKernelLock.h"
#include "edsps/ki.h"
#include <cmath>

namespace {
constexpr double kShortestPiece = 1e-8;

gcCurve_w* basisOf(gcCurve_w* curve) {
    if (curve->identity() != gcCurve_w::trimmedType()) return curve;
    return gc_wrap<gcTrimmedCurve_w>(curve->tag())->getBaseCurve();
}

gcTrimmedCurve_w* trim(gcCurve_w* basis, double t0, double t1) {
    if (!basis) return nullptr;
    int b = basis->tag(), result = 0, ifail = 0;
    gc_kernelCall([&] { CRTRCU(&b, &t0, &t1, &result, &ifail); });
    return ifail == 0 ? gc_wrap<gcTrimmedCurve_w>(result) : nullptr;
}
} // namespace

gcTrimmedCurve_w* gcTrimmedCurve_w::make(gcCurve_w* curve, mgPoint_c const& start,
                                         mgPoint_c const& end) {
    if (!curve || start == end) return nullptr;
    double t0 = 0.0, t1 = 0.0;
    if (!curve->getPtParam(start, &t0) || !curve->getPtParam(end, &t1)) return nullptr;
    if (t1 < t0) {
        double range[2] = {};
        int periodic = 0;
        curve->getEndParams(range, &periodic);
        if (!periodic) return nullptr;
        t1 += range[1] - range[0];
    }
    if (std::fabs(t1 - t0) <= kShortestPiece) return nullptr;
    return trim(basisOf(curve), t0, t1);
}

gcTrimmedCurve_w* gcTrimmedCurve_w::make(gcCurve_w* curve, double t0, double t1) {
    if (!curve || std::fabs(t1 - t0) <= kShortestPiece) return nullptr;
    return trim(basisOf(curve), t0, t1);
}

gcTrimmedCurve_w* gcTrimmedCurve_w::makeNoBaseCopy(gcCurve_w* curve, double t0, double t1) {
    if (!curve) return nullptr;
    return trim(basisOf(curve), t0, t1);
}
