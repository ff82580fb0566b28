// An edge's curve as a free-standing B-curve oriented with the edge.
#include "brep/gcEdge.h"
#include "geometry/gcCurve.h"
#include "edsps/ki.h"
#include "kernel/gcKernelLock.h"
#include "mathgeom/mgPoint.h"
#include <utility>

namespace {
// Working tolerance of the conversion: the caller's tolerance scaled down, refused below 2e-8.
constexpr double kToleranceScale = 1e-5;
constexpr double kSmallestTolerance = 2e-8;
} // namespace

gcCurve_w* gcEdge_w::makeOrientedBcurve(double tolerance, int option1, int option2) const {
    if (this == nullptr) return nullptr;
    const double t = tolerance * kToleranceScale;
    if (!(t >= kSmallestTolerance)) return nullptr;
    // The edge's curve and the interval it covers, in the curve's direction.
    int edge = tag(), withParams = 1, curveTag = 0, type = 0, sense = 0, ifail = 0;
    double sp[3], ep[3], interval[2] = {0.0, 0.0};
    gc_kernelCall([&] { OUGEEF(&edge, &withParams, &curveTag, &type, sp, ep, &interval[0], &interval[1], &sense, &ifail); });
    if (ifail != 0 || curveTag == 0) return nullptr;
    gcCurve_w* curve = gc_wrap<gcCurve_w>(curveTag);
    gcCurve_w* b = gcCurve_w::makePkBcurve(curve, option1, option2, t, interval, nullptr);
    if (!b) return nullptr;

    mgPoint_c start, end;
    getEndPts(&start, &end);
    if (start == end) return b;  // a closed edge
    mgPoint_c curveStart, curveEnd;
    curve->getEndPts(&curveStart, &curveEnd);
    if (!curveStart.isSame(curveEnd, t)) return b;  // an open curve

    // A closed curve under an open edge: the B-curve must run from the edge's start to its end.
    mgPoint_c bs, be;
    b->getEndPts(&bs, &be);
    if (bs.isSame(start, t) && be.isSame(end, t)) return b;
    if (bs.isSame(end, t) && be.isSame(start, t)) return b->reverse();
    b->destroy();
    gcCurve_w* turned = curve->copy();
    if (!turned) return nullptr;
    turned->reverse();
    double range[2] = {0.0, 0.0};
    gcCurve_w* result = nullptr;
    if (turned->getPtParam(start, &range[0]) && turned->getPtParam(end, &range[1])) {
        if (range[0] > range[1]) std::swap(range[0], range[1]);
        result = gcCurve_w::makePkBcurve(turned, option1, option2, t, range, nullptr);
    }
    turned->destroy();
    return result;
}
