// B-curves made compatible for lofting: the kernel's match, with mutual knot insertion as the
// fallback for two curves.
#include "geometry/gcBcurve.h"
#include "geometry/gcBcurveInternal.h"
#include "kernel/gcKernelLock.h"
#include "edsps/pk.h"
#include <cmath>
#include <memory>
#include <vector>

namespace {
// A knot closer than this fraction of the other vector's range to one of its knots is there.
constexpr double kPresentKnot = 1e-4;

std::vector<double> knotsOf(gcCurve_w* c) {
    double* k = nullptr;
    const int n = reinterpret_cast<gcBcurve_w*>(c)->getKnots(&k, nullptr);
    std::vector<double> out(k, k + std::max(n, 0));
    delete[] k;
    return out;
}

// Inserts into curve every value of from that has no knot of into closer than the tolerance.
void insertMissing(gcCurve_w* curve, const std::vector<double>& from, const std::vector<double>& into) {
    if (into.empty()) return;
    const double tol = kPresentKnot * (into.back() - into.front());
    for (double v : from) {
        bool present = false;
        for (double k : into) present = present || std::fabs(k - v) < tol;
        if (!present) reinterpret_cast<gcBcurve_w*>(curve)->insertKnot(v, nullptr);
    }
}
} // namespace

int gc_makeBcurvesCompatible(int n, gcCurve_w** curves, int cornerPrepass) {
    if (n < 2 || !curves) return 1;
    (void)cornerPrepass;  // the corner-knot pass joins with the corner tools
    std::vector<PK_ENTITY_t> tags(static_cast<size_t>(n)), matched(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i) tags[size_t(i)] = curves[i] ? curves[i]->tag() : 0;
    PK_BCURVE_make_matched_o_t options{1};
    const int fault = gc_kernelCall(
        [&] { return PK_BCURVE_make_matched(n, tags.data(), &options, matched.data()); });
    bool ok = fault <= 0;
    if (ok && n == 2) {
        gcBcurveData_c a, b;
        ok = gc_readBcurve(matched[0], &a) && gc_readBcurve(matched[1], &b) && a.dim == b.dim &&
             a.order == b.order && a.nCtrl == b.nCtrl && a.nProps == b.nProps;
    }
    if (ok) {
        for (int i = 0; i < n; ++i)
            if (matched[size_t(i)] != tags[size_t(i)]) {
                if (curves[i]) curves[i]->destroy();
                curves[i] = gc_wrap<gcCurve_w>(matched[size_t(i)]);
            }
        return 1;
    }
    for (int i = 0; i < n; ++i)
        if (matched[size_t(i)] != 0 && matched[size_t(i)] != tags[size_t(i)])
            gc_wrap<gcCurve_w>(matched[size_t(i)])->destroy();
    if (n != 2) return 0;
    const std::vector<double> a = knotsOf(curves[0]), b = knotsOf(curves[1]);
    insertMissing(curves[1], a, b);
    insertMissing(curves[0], b, a);
    return 1;
}
