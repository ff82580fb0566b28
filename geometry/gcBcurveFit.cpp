/*
 * Thins a point sequence and interpolates a B-curve through the points it keeps. A greedy pass
 * keeps a point wherever the polyline leaves a corridor around the chord from the last kept point,
 * and sets the passed points aside. A first curve through the kept points then tests those set
 * aside; the ones it misses go back into the list, in parameter order, and a second interpolation
 * gives the result.
 */
#include "geometry/gcBcurveFit.h"
#include "geometry/gcCurve.h"
#include "geometry/gcCurveChain.h"
#include "brep/gcTopEnt.h"
#include "mathgeom/mgPoint.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

double dist(const mgPoint_c& a, const mgPoint_c& b) { return (a - b).len(); }

// Distance of p from the line through o along the unit direction e.
double offLine(const mgPoint_c& p, const mgPoint_c& o, const mgVector_c& e) { return ((p - o) * e).len(); }

struct Sample {
    mgPoint_c p;
    double u = 0.0;
    int index = 0;
};

gcCurve_w* interpolate(std::vector<Sample>& kept, mgUnitVector_c* start, mgUnitVector_c* end) {
    std::vector<mgPoint_c> pts;
    std::vector<double> params;
    for (const Sample& s : kept) pts.push_back(s.p), params.push_back(s.u);
    gcCurve_w* curve = nullptr;
    gc_makeBsplineFromPoints(int(pts.size()), pts.data(), start, end, params.data(), 1, &curve, nullptr);
    return curve;
}

} // namespace

gcCurve_w* gc_fitBcurveToPoints(int n, mgPoint_c* pts, double tol, mgVector_c* startTangent, mgVector_c* endTangent,
                                const double* params, int* keptCount, mgPoint_c** keptPts,
                                suDynamicArray<int>** keptIndices, double* maxDeviation) {
    // Written as a negation so that a NaN tolerance is refused along with zero and negative ones.
    if (!pts || n < 2 || !(tol > 0.0)) return nullptr;
    const double corridor = tol * 4.0 / 3.0;
    std::vector<double> u(size_t(n), 0.0);
    if (params) {
        std::copy(params, params + n, u.begin());
    } else {
        double length = 0.0;
        for (int i = 1; i < n; ++i) length += dist(pts[i], pts[i - 1]);
        if (!(length > 0.0)) return nullptr;
        // Normalised chord length: points at 0, 1 and 4 along a line get 0, 0.25 and 1.
        for (int i = 1; i < n; ++i) u[size_t(i)] = u[size_t(i - 1)] + dist(pts[i], pts[i - 1]) / length;
    }
    std::vector<Sample> kept, dropped;
    kept.push_back({pts[0], u[0], 0});
    int m = 0;
    for (int d = 2; d < n;) {
        // Too close to the last kept point to give a reliable chord direction; this also keeps the
        // division below away from zero.
        if (dist(pts[d], pts[m]) < corridor) {
            ++d;
            continue;
        }
        const mgVector_c e = (pts[d] - pts[m]) / dist(pts[d], pts[m]);
        int deviating = -1;
        for (int i = m + 1; i < d; ++i)
            if (offLine(pts[i], pts[m], e) > corridor) {
                deviating = i;
                break;
            }
        if (deviating < 0) {
            ++d;
            continue;
        }
        for (int i = m + 1; i < deviating; ++i) dropped.push_back({pts[i], u[size_t(i)], i});
        kept.push_back({pts[deviating], u[size_t(deviating)], deviating});
        m = deviating;
        // The same d is tried again from the new start unless no point would lie between: with d =
        // 5, deviating = 2 leaves 5, deviating = 4 gives 6.
        d = std::max(d, deviating + 2);
    }
    if (pts[n - 1] != kept.back().p) kept.push_back({pts[n - 1], u[size_t(n - 1)], n - 1});

    mgUnitVector_c startDir, endDir;
    mgUnitVector_c* start = nullptr;
    mgUnitVector_c* end = nullptr;
    // A tangent no longer than the corridor counts as not given, so a zero vector is never
    // normalised.
    if (startTangent && startTangent->len() > corridor) startDir = mgUnitVector_c(*startTangent, 0), start = &startDir;
    if (endTangent && endTangent->len() > corridor) endDir = mgUnitVector_c(*endTangent, 0), end = &endDir;

    gcCurve_w* first = interpolate(kept, start, end);
    if (!first) return nullptr;
    // Dropped points the first curve misses by tol or more are kept after all.
    double worst = 0.0;
    for (const Sample& s : dropped) {
        mgPoint_c on;
        // A failed evaluation yields exactly tol, which skips the closest-point search yet still
        // puts the point back.
        double delta = first->getParamPnt(s.u, &on, nullptr, nullptr, nullptr) ? dist(s.p, on) : tol;
        // The distance at equal parameter can overstate the miss, so the nearest curve point
        // decides.
        if (delta > tol) {
            double distance = 0.0;
            mgPoint_c nearest;
            double at[2] = {0.0, 0.0};
            if (gc_wrap<gcTopEnt_w>(first->tag())->closestPointOn(s.p, &nearest, at, &distance, nullptr))
                delta = dist(s.p, nearest);
        }
        if (delta >= tol) {
            for (size_t k = 0; k + 1 < kept.size(); ++k)
                if (kept[k].u < s.u && kept[k + 1].u > s.u) {
                    kept.insert(kept.begin() + long(k) + 1, s);
                    break;
                }
        } else {
            worst = std::max(worst, delta);
        }
    }
    first->destroy();
    gcCurve_w* result = interpolate(kept, start, end);

    // The outputs are filled even when the second interpolation returns null.
    if (keptCount) *keptCount = int(kept.size());
    if (keptPts) {
        *keptPts = new mgPoint_c[kept.size()];
        for (size_t k = 0; k < kept.size(); ++k) (*keptPts)[k] = kept[k].p;
    }
    if (keptIndices) {
        if (!*keptIndices) *keptIndices = new suDynamicArray<int>();
        for (const Sample& s : kept) (*keptIndices)->Add(s.index);
    }
    if (maxDeviation) *maxDeviation = worst;
    return result;
}
