#include "geometry/gcBsurface.h"
#include "geometry/gcPeriodicConvert.h"
#include "geometry/gcBcurveInternal.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcNumberList.h"
#include "edsps/ki.h"
#include "edsps/tokens.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
constexpr double kSameEndKnot = 1e-11;

std::vector<double> readReals(const gcRealList_c& list) {
    std::vector<double> v(size_t(std::max(list.count(), 0)));
    if (!v.empty()) list.getAt(0, int(v.size()), v.data());
    return v;
}

// The clamped knots of a periodic direction read back (count + 1 values).
std::vector<double> clampedKnots(int order, std::vector<double> knots) {
    const int count = int(knots.size());
    int c = 1, d = 1;
    while (c < count && std::fabs(knots[size_t(c)] - knots[0]) <= kSameEndKnot) ++c;
    while (d < count && std::fabs(knots[size_t(count - 1 - d)] - knots.back()) <= kSameEndKnot) ++d;
    const int extra = 2 * order - c - d;
    double* out = nullptr;
    replicate_periodic_knots(&out, order, count, knots.data(), extra);
    std::vector<double> v;
    if (out) v.assign(out, out + (count + extra));
    delete[] out;
    return v;
}
} // namespace

void gcBsurface_w::convertSurfToNonPeriodic(int dim, int uOrder, int vOrder, int nu, int nv, int uPeriodic,
                                            int vPeriodic, double* uKnots, double* vKnots, double* ctrlPts,
                                            int* nuKnotsOut, int* nvKnotsOut, int* nuOut, int* nvOut,
                                            double** uKnotsOut, double** vKnotsOut, double** ctrlOut) const {
    if (!uKnots || !vKnots || !ctrlPts || nu < 1 || nv < 1) return;
    int props[2], nProps = 0;
    if (uPeriodic) props[nProps++] = edsps::BSURF_PERIODIC_U;
    if (vPeriodic) props[nProps++] = edsps::BSURF_PERIODIC_V;
    int surface = 0, ifail = 0;
    gc_kernelCall([&] {
        CRBSPS(&dim, &uOrder, &vOrder, &nu, &nv, ctrlPts, uKnots, vKnots, &nProps, props, &surface, &ifail);
    });
    if (ifail != 0 || surface == 0) return;
    // The seam knot of each periodic direction up to its full multiplicity. The kernel reads
    // 13716 as a u knot and 13715 as a v knot.
    auto insertSeam = [&](double value, int direction, int order) {
        for (int tries = 0; tries < order + 2; ++tries) {
            int fault = 0;
            gc_kernelCall([&] { ADPAPE(&surface, &value, &direction, &fault); });
            if (fault != 0) return;
        }
    };
    if (uPeriodic) insertSeam(uKnots[nu], edsps::KNOT_DIRECTION_U, uOrder);
    if (vPeriodic) insertSeam(vKnots[nv], edsps::KNOT_DIRECTION_V, vOrder);
    gcRealList_c net, uk, vk;
    gcIntList_c propList;
    int d = 0, ou = 0, ov = 0, nu2 = 0, nv2 = 0, np = 0;
    gc_kernelCall([&] { OUBSPS(&surface, net, &d, &ou, &ov, &nu2, &nv2, uk, vk, propList, &np, &ifail); });
    gc_kernelCall([&] {
        int fault = 0;
        DELENT(&surface, &fault);
    });
    if (ifail != 0) return;
    const std::vector<double> pts = readReals(net);
    std::vector<double> us = readReals(uk), vs = readReals(vk);
    if (int(pts.size()) < nu2 * nv2 * d) return;
    const int outNu = uPeriodic ? nu2 + 1 : nu2, outNv = vPeriodic ? nv2 + 1 : nv2;
    std::vector<double> outNet;
    outNet.reserve(size_t(outNu) * size_t(outNv) * size_t(d));
    for (int j = 0; j < outNv; ++j)
        for (int i = 0; i < outNu; ++i) {
            const size_t at = (size_t(j % nv2) * size_t(nu2) + size_t(i % nu2)) * size_t(d);
            outNet.insert(outNet.end(), pts.begin() + long(at), pts.begin() + long(at) + d);
        }
    if (uPeriodic) us = clampedKnots(ou, us);
    if (vPeriodic) vs = clampedKnots(ov, vs);
    if (nuOut) *nuOut = outNu;
    if (nvOut) *nvOut = outNv;
    if (nuKnotsOut) *nuKnotsOut = int(us.size());
    if (nvKnotsOut) *nvKnotsOut = int(vs.size());
    if (uKnotsOut) *uKnotsOut = gc_newArrayCopy(us);
    if (vKnotsOut) *vKnotsOut = gc_newArrayCopy(vs);
    if (ctrlOut) *ctrlOut = gc_newArrayCopy(outNet);
}
