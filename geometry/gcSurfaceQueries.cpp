// Geometric questions about a surface: the first point met along a ray, the crossings of a
// curve, clamping parameter pairs into the parameter box, and a direction across a curve.
#include "geometry/gcSurface.h"
#include "brep/gcTopEnt.h"
#include "geometry/gcCurve.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcMessageIds.h"
#include "kernel/gcNumberList.h"
#include "mathgeom/mgBBox.h"
#include "edsps/ki.h"
#include "edsps/tokens.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kParallel = 0.999999;
constexpr double kSmall = 1e-6;

// INCUSU of the curve between a and b with the surface inside the box.
int intersect(int curve, const mgPoint_c& a, const mgPoint_c& b, int surface, const mgBBox_c& box,
              gcPointList_c& points, gcRealList_c& params1, gcRealList_c& params2, int* count) {
    gcIntList_c kinds;
    const mgPoint_c low = box.low(), high = box.high();
    int n = 0, ifail = 0;
    gc_kernelCall([&] {
        INCUSU(&curve, a, b, &surface, low, high, points, params1, params2, kinds, &n, &ifail);
    });
    if (count) *count = n;
    return ifail;
}
} // namespace

int gcSurface_w::getPointOnSurf(const mgPoint_c& point, const mgUnitVector_c& direction, mgPoint_c* out) const {
    if (isNull() || direction.isNull()) return 0;
    const mgBBox_c box = mgBBox_c::maxBox();
    double t0 = 0.0, t1 = 0.0;
    // The intersection needs a bounded stretch of the line, so the ray is cut to the largest box
    // and a and b are its ends there.
    box.limitRay(point, direction, &t0, &t1);
    const mgPoint_c a = point + t0 * direction, b = point + t1 * direction;
    int line = 0, ifail = 0;
    gc_kernelCall([&] { CRLICU(point, direction, &line, &ifail); });
    if (ifail != 0 || line == 0) return 0;
    gcPointList_c points;
    gcRealList_c params1, params2;
    int n = 0;
    const int fault = intersect(line, a, b, tag(), box, points, params1, params2, &n);
    // The helper line is deleted before the result is tested, so the returns below do not leave it
    // in the session. The deletion writes to ifail and cannot disturb the outcome kept in fault.
    gc_kernelCall([&] { DELENT(&line, &ifail); });
    if (fault != 0 || n <= 0 || points.count() <= 0) return 0;

    // The first point not behind the start, else the last one found.
    mgPoint_c chosen;
    points.getAt(points.count() - 1, &chosen);
    for (int i = 0; i < points.count(); ++i) {
        mgPoint_c p;
        points.getAt(i, &p);
        // Signed distance along the ray. Hits at -2, 3 and 7, listed in that order, give 3; hits
        // at -5 and -2 give -2. List order decides, as distances are not compared with each other.
        if ((p - point) % direction >= 0.0) {
            chosen = p;
            break;
        }
    }
    if (out) *out = chosen;
    return 1;
}

utStatus_c gcSurface_w::intersectCurve(gcCurve_w* curve, mgPoint_c* ends, mgBBox_c* box, gcPointList_c* points,
                                       gcRealList_c* params1, gcRealList_c* params2) const {
    if (curve == nullptr || isNull()) return utStatus_c(gcMsgIntersectFailed, utSeverityWarning);
    mgPoint_c a, b;
    // When given, ends must hold two points; otherwise the curve is evaluated at its own end
    // parameters.
    if (ends) {
        a = ends[0];
        b = ends[1];
    } else {
        double t[2] = {};
        curve->getEndParams(t, nullptr);
        curve->getParamPnt(t[0], &a, nullptr, nullptr, nullptr);
        curve->getParamPnt(t[1], &b, nullptr, nullptr, nullptr);
    }
    const mgBBox_c searchBox = box ? *box : mgBBox_c::maxBox();
    gcPointList_c localPoints;
    gcRealList_c local1, local2;
    const int fault = intersect(curve->tag(), a, b, tag(), searchBox, points ? *points : localPoints,
                                params1 ? *params1 : local1, params2 ? *params2 : local2, nullptr);
    // Success speaks only of the kernel call. A caller learns whether there are crossings from the
    // lists it passed.
    return fault == 0 ? utStatus_c() : utStatus_c(gcMsgIntersectFailed, utSeverityWarning);
}

int gcSurface_w::checkClosure(gcEntityList_c& loops, double) {
    // Walks the loops' curves through the kernel's enquiries; no closure test is made.
    for (int i = 0; i < loops.count(); ++i) {
        gcEntityList_c loop(reinterpret_cast<gcEntList_w*>(loops.getAt(i)));
        for (int k = 0; k < loop.count(); ++k) {
            gcCurve_w* curve = reinterpret_cast<gcCurve_w*>(loop.getAt(k));
            // A curve of type 0 ends the walk over all loops, not just its own, with the same
            // answer of 1.
            if (curve->curveType(0) == 0) return 1;
            mgPoint_c start, end;
            double params[2] = {};
            curve->getEndPts(&start, &end);
            curve->getEndParams(params, nullptr);
        }
    }
    return 1;
}

int gcSurface_w::forceSpcurveToSurface(double* values, int count, int stride, int clamp) {
    double ur[2] = {}, vr[2] = {};
    int uf[2] = {}, vf[2] = {};
    // A 0 means only that the parameter box could not be had; with clamping off the answer is
    // still 1.
    if (!parameterization(ur, vr, uf, vf, nullptr, nullptr, nullptr, nullptr)) return 0;
    if (!clamp || values == nullptr || stride < 2) return 1;
    // Each end is clamped unless it is periodic or unbounded.
    auto clamps = [](int form) { return form != edsps::FORM_PERIODIC && form != edsps::FORM_UNBOUNDED; };
    // The count is in doubles, not pairs: 10 values with stride 4 make 2 records, and the last 2
    // values stay untouched.
    const int records = count / stride;
    for (int i = 0; i < records; ++i) {
        double* uv = values + i * stride;
        // With u bounded by 0 and 5, 7 becomes 5 and -1 becomes 0. The two ends are judged apart,
        // so a range open at one end is still held at the other.
        if (clamps(uf[0])) uv[0] = std::max(ur[0], uv[0]);
        if (clamps(uf[1])) uv[0] = std::min(ur[1], uv[0]);
        if (clamps(vf[0])) uv[1] = std::max(vr[0], uv[1]);
        if (clamps(vf[1])) uv[1] = std::min(vr[1], uv[1]);
    }
    return 1;
}

mgUnitVector_c gcSurface_w::getCrossDirection(const mgPoint_c& point, gcCurve_w* curve) {
    double uv[2] = {};
    mgPoint_c nearest;
    gc_wrap<gcTopEnt_w>(tag())->closestPointOn(point, &nearest, uv, nullptr, nullptr);
    double derivs[9] = {};
    if (!evaluate(uv[0], uv[1], 1, 1, 0, nullptr, derivs, nullptr)) return mgUnitVector_c();
    const mgVector_c q(derivs), r(derivs + 3);
    // Without a curve, q serves as the direction unless it has shrunk to almost nothing, as at a
    // pole; then r does.
    if (curve == nullptr) return q.len() >= kSmall ? mg_Normalise(q) : mg_Normalise(r);

    double t = 0.0;
    mgUnitVector_c tangent;
    curve->getPtParam(point, &t);
    curve->getParamPnt(t, nullptr, nullptr, nullptr, &tangent);
    const mgUnitVector_c Q = mg_Normalise(q), R = mg_Normalise(r);
    // Here the tangent runs along Q within about 0.08 degrees, in either sense, so R is the way
    // across. The next test is the mirror case.
    if (std::fabs(tangent % Q) > kParallel) return R;
    if (std::fabs(tangent % R) > kParallel) return Q;
    // alpha and beta solve tangent = alpha Q + beta R in the surface's tangent plane, and k allows
    // for Q and R not being square to each other. If they are square, b = 0.6 and c = 0.8 give p =
    // 0.8 Q - 0.6 R, whose product with the tangent is 0.48 - 0.48 = 0.
    const double a = Q % R, b = Q % tangent, c = R % tangent, k = 1.0 - a * a;
    const double alpha = (b - a * c) / k, beta = (c - a * b) / k;
    const mgVector_c p = beta * Q - alpha * R;
    return p.len() > kSmall ? mg_Normalise(p) : R;
}
