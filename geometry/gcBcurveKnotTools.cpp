// Corner smoothing, knot refinement, parameter lists and sample points of B-curves, used by
// lofts, blends, guided sweeps and domes.
#include "geometry/gcBcurve.h"
#include "geometry/gcBcurveInternal.h"
#include "geometry/gcCurveChain.h"
#include "brep/gcBody.h"
#include "brep/gcFace.h"
#include "brep/gcTopEnt.h"
#include "kernel/gcNumberList.h"
#include "mathgeom/mgXformBuild.h"
#include "kernel/gcKernelLock.h"
#include "edsps/ki.h"
#include "edsps/tokens.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A knot is t when within this.
constexpr double kOnKnot = 1e-6;
// Knots closer than this fraction of their span to a span end are not inserted.
constexpr double kInsertRelTol = 0.005;
// Halvings of one gap before it is left as it is (a curve with a jump never gets short gaps).
constexpr int kMaxHalvings = 30;

// The distinct knot values with their multiplicities, index by index, and the order of the curve.
struct Distinct {
    std::vector<double> values;
    std::vector<int> mults;
    int order = 0;
};

// Moves the new[] arrays of getDistinctKnots into vectors and frees them; a negative count gives
// empty lists.
Distinct distinctOf(gcBcurve_w* c) {
    Distinct d;
    double* values = nullptr;
    int* mults = nullptr;
    const int m = c->getDistinctKnots(&values, &mults, &d.order);
    d.values.assign(values, values + std::max(m, 0));
    d.mults.assign(mults, mults + std::max(m, 0));
    delete[] values;
    delete[] mults;
    return d;
}

double dist(const mgPoint_c& a, const mgPoint_c& b) { return (a - b).len(); }

// The parameter of the closest point of the curve; false when the kernel fails.
bool closestParam(gcCurve_w* c, const mgPoint_c& p, double* t, double* distance) {
    mgPoint_c nearest;
    double params[2] = {0.0, 0.0}, d = 0.0;
    if (!gc_wrap<gcTopEnt_w>(c->tag())->closestPointOn(p, &nearest, params, &d, nullptr)) return false;
    *t = params[0];
    if (distance) *distance = dist(p, nearest);
    return true;
}

} // namespace

// Smooths one corner knot after another, each on the result of the one before. The knot list is
// taken once, before the first change. The result is this curve when nothing changed, otherwise a
// curve for the caller to own, or null when a rebuild fails.
gcCurve_w* gcBcurve_w::processC0Knots(int checkTangents, int nInsert, double step, int iterate) {
    gcCurve_w* c = makePeriodicIfClosed(checkTangents);
    if (!c) return nullptr;
    const Distinct d = distinctOf(reinterpret_cast<gcBcurve_w*>(c));
    for (size_t i = 0; i < d.values.size(); ++i) {
        // A knot of multiplicity order - 1 guarantees only continuity of position: 3 on an order 4
        // curve. Clamped end knots have multiplicity 4 there and are passed over.
        if (d.mults[i] != d.order - 1) continue;
        gcCurve_w* next = reinterpret_cast<gcBcurve_w*>(c)->smoothCornerKnot(d.values[i], 1e-6, checkTangents,
                                                                             nInsert, step, iterate);
        if (next != c) {
            // Intermediate curves are dropped as they are replaced, but this curve stays with its
            // owner.
            if (c != this) c->destroy();
            c = next;
        }
        if (!c) return nullptr;  // a failed rebuild ends the smoothing
    }
    return c;
}

// Takes one copy of the knot at t and the control point at the corner out of a copy of the data,
// and rebuilds the curve from it. Knots inserted close to t beforehand keep the change local.
// Those insertions are made in this curve itself and stay there, even when this is returned.
gcCurve_w* gcBcurve_w::smoothCornerKnot(double t, double tol, int checkTangents, int nInsert, double step,
                                        int iterate) {
    const Distinct d = distinctOf(this);
    const int m = int(d.values.size());
    int at = -1;
    for (int i = 0; i < m && at < 0; ++i)
        if (std::fabs(d.values[size_t(i)] - t) <= kOnKnot) at = i;
    if (at < 0 || m < 2) return this;
    const double knot = d.values[size_t(at)];
    const double first = d.values.front(), last = d.values.back(), range = last - first;
    if (checkTangents) {
        // The tangents are sampled a ten-thousandth of a span away on either side. At the first or
        // last knot the missing side is taken from the other end of the curve, so the seam of a
        // closed curve is tested as well.
        const double before = at > 0 ? knot - (knot - d.values[size_t(at - 1)]) * 1e-4
                                     : last - (last - d.values[size_t(m - 2)]) * 1e-4;
        const double after = at < m - 1 ? knot + (d.values[size_t(at + 1)] - knot) * 1e-4
                                        : first + (d.values[1] - first) * 1e-4;
        mgUnitVector_c t1, t2;
        getParamPnt(before, nullptr, nullptr, nullptr, &t1);
        getParamPnt(after, nullptr, nullptr, nullptr, &t2);
        if (std::fabs(t1 % t2) < 0.9999) return this;
    }
    // At the ends the neighbour comes from across the seam. The knot next to the last is used
    // because the last and the first knot are the same place on a closed curve.
    double prev = at > 0 ? d.values[size_t(at - 1)] : d.values[size_t(m - 2)];
    double next = at < m - 1 ? d.values[size_t(at + 1)] : d.values[1];
    mgPoint_c corner;
    getParamPnt(t, &corner, nullptr, nullptr, nullptr);

    gcCurve_w* result = nullptr;
    double relTol = kInsertRelTol;
    // Each pass starts again from this curve, which still has its corner but has gained knots
    // nearer to it, so the rebuilt curve departs from the corner less.
    for (int pass = 1;; ++pass) {
        if (result) result->destroy();
        result = nullptr;
        // Brings a neighbour from across the seam next to t. On a range of 0 to 10 with t = 0, a
        // prev of 8 becomes -2; wrap later turns such values back into the range for insertKnot.
        if (prev > t) prev -= range;
        if (next < t) next += range;
        bool insertedAny = false;
        auto wrap = [&](double x) {
            if (x < first) x += range;
            if (x > last) x -= range;
            return x;
        };
        // Works inwards to the knot. With t = 5, prev = 1, step 0.25 and nInsert = 2, knots go in
        // at 3 and 4. If the last one succeeds, prev becomes 4, and the next pass uses 4.5 and
        // 4.75.
        for (int j = nInsert; j >= 1; --j) {
            const double x = t - (t - prev) * step * j;
            // Positions this close to the corner are skipped; when all are, insertedAny stays
            // false and no further pass is made.
            if (std::fabs(t - x) < 0.005) continue;
            insertedAny = true;
            if (insertKnot(wrap(x), &relTol) && j == 1) prev = x;
        }
        for (int j = nInsert; j >= 1; --j) {
            const double x = t + (next - t) * step * j;
            if (std::fabs(t - x) < 0.005) continue;
            insertedAny = true;
            if (insertKnot(wrap(x), &relTol) && j == 1) next = x;
        }
        gcBcurveData_c data;
        if (!gc_readBcurve(tag(), &data)) return this;
        int knotAt = -1;
        for (int i = 0; i < int(data.knots.size()) && knotAt < 0; ++i)
            if (std::fabs(data.knots[size_t(i)] - t) <= kOnKnot) knotAt = i;
        if (knotAt < 0) return this;  // the corner knot is gone: nothing to rebuild
        // The control point at the corner, searched near the knot.
        int pointAt = -1;
        // The window reaches one order either side of the knot. On a periodic curve the index
        // wraps, so -1 with 8 control points means point 7; otherwise indices outside the array
        // are skipped.
        for (int i = knotAt - data.order; i <= knotAt + data.order - 1 && pointAt < 0; ++i) {
            int k = i;
            if (data.periodic())
                k = ((i % data.nCtrl) + data.nCtrl) % data.nCtrl;
            else if (k < 0 || k >= data.nCtrl)
                continue;
            const double* p = data.ctrl.data() + size_t(k) * size_t(data.dim);
            if (std::fabs(p[0] - corner.x) <= kOnKnot && std::fabs(p[1] - corner.y) <= kOnKnot &&
                std::fabs(p[2] - corner.z) <= kOnKnot)
                pointAt = k;
        }
        if (pointAt < 0) return this;  // no control point at the corner: leave the curve as it is
        // Knot and control point must go together to keep the count rule of gcBcurveData_c: at
        // order 4, 7 points with 11 knots become 6 with 10.
        data.knots.erase(data.knots.begin() + knotAt);
        data.ctrl.erase(data.ctrl.begin() + long(pointAt) * data.dim, data.ctrl.begin() + long(pointAt + 1) * data.dim);
        --data.nCtrl;
        // On a periodic seam the corner is control point 0 and the first span starts at it; with
        // the seam knot one lower that span starts between the points either side of the corner,
        // so the last point moves to the front (else every span would shift by one point).
        if (data.periodic() && pointAt == 0 && data.nCtrl > 1)
            std::rotate(data.ctrl.begin(), data.ctrl.end() - data.dim, data.ctrl.end());
        result = gc_makeBcurve(data);
        if (!result) return nullptr;
        mgPoint_c now;
        result->getParamPnt(t, &now, nullptr, nullptr, nullptr);
        const double delta = dist(now, corner);
        // Another pass is worth making only if the curve still misses the corner by more than tol
        // and knots were really added. The fourth result is returned whatever its distance.
        if (!(iterate && delta > tol && insertedAny && pass < 4)) break;
    }
    return result;
}

// Compares the chords between neighbouring knot points with their mean and cuts the long spans
// into thirds, changing this curve. Chords of 1, 1, 1, 1, 1 and 11 have a mean of 2.67, so the
// last exceeds 8 and is split. With three spans or fewer no chord can exceed the limit.
void gcBcurve_w::refineLongSpans() {
    mgPoint_c* pts = nullptr;
    double* params = nullptr;
    const int m = getKnotPoints(&pts, &params);
    if (m >= 2) {
        double sum = 0.0;
        for (int i = 0; i + 1 < m; ++i) sum += dist(pts[i + 1], pts[i]);
        const double mean = sum / (m - 1);
        for (int i = 0; i + 1 < m; ++i)
            if (dist(pts[i + 1], pts[i]) > 3.0 * mean) {
                const double a = params[i], b = params[i + 1];
                insertKnot(a + (b - a) / 3.0, nullptr);
                insertKnot(a + 2.0 * (b - a) / 3.0, nullptr);
            }
    }
    delete[] pts;
    delete[] params;
}

// Replaces a curve that has multiple inner knots by one interpolated through its knot points.
// Returns this when there are none; otherwise the fitted curve is a separate one and this curve
// keeps the inserted knots.
gcCurve_w* gcBcurve_w::refitAtMultipleKnots() {
    const Distinct d = distinctOf(this);
    const int m = int(d.values.size());
    std::vector<int> multiple;
    for (int j = 1; j + 1 < m; ++j)
        if (d.mults[size_t(j)] > 1) multiple.push_back(j);
    if (multiple.empty()) return this;
    for (int j : multiple) {
        const double tj = d.values[size_t(j)], before = d.values[size_t(j - 1)], after = d.values[size_t(j + 1)];
        // Adds quarter points on both sides, so the fit has enough points near the multiple knot:
        // for a knot at 4 between 0 and 8 these are 3, 2, 1 and 5, 6, 7.
        for (int k = 1; k <= 3; ++k) {
            insertKnot(tj - k * (tj - before) / 4.0, nullptr);
            insertKnot(tj + k * (after - tj) / 4.0, nullptr);
        }
    }
    mgPoint_c* pts = nullptr;
    double* params = nullptr;
    const int n = getKnotPoints(&pts, &params);
    gcCurve_w* fitted = nullptr;
    gc_makeBsplineFromPoints(n, pts, nullptr, nullptr, params, 0, &fitted, nullptr);
    delete[] pts;
    delete[] params;
    return fitted;
}

// Projects the knot points of the other curve onto this one and inserts a knot at each foot point.
// A curve with more than 300 knots is not refined further. The return value is 1 in that case too,
// and the outputs are then left unset.
int gcBcurve_w::insertKnotsFromCurve(gcCurve_w* other, double* relTol, double* lowOut, double* highOut) {
    if (!other || getKnots(nullptr, nullptr) > 300) return 1;
    gcBcurve_w* o = reinterpret_cast<gcBcurve_w*>(other);
    mgPoint_c* pts = nullptr;
    double* params = nullptr;
    const int m = o->getKnotPoints(&pts, &params);
    double low = 0.0, high = 1.0;
    bool any = false;
    for (int i = 0; i < m; ++i) {
        double s = 0.0;
        // A point that cannot be projected is skipped and the others still count.
        if (!closestParam(this, pts[i], &s, nullptr)) continue;
        if (!any) low = high = s;
        low = std::min(low, s);
        high = std::max(high, s);
        any = true;
        insertKnot(s, relTol);
    }
    if (low > high) std::swap(low, high);
    if (m > 0) {
        if (lowOut) *lowOut = std::max(low, params[0]);
        if (highOut) *highOut = std::min(high, params[m - 1]);
    }
    delete[] pts;
    delete[] params;
    return 1;
}

// Turns points into knot parameters of this curve and returns them as a kernel list of reals, or 0
// on failure. Without points the list holds all distinct knot values.
int gcBcurve_w::makeParamListAtPoints(int nPts, mgPoint_c* pts, int closedCheck, int* orderFailed) {
    mgPoint_c* kp = nullptr;
    double* kv = nullptr;
    const int m = getKnotPoints(&kp, &kv);
    std::vector<mgPoint_c> K(kp, kp + std::max(m, 0));
    std::vector<double> k(kv, kv + std::max(m, 0));
    delete[] kp;
    delete[] kv;
    if (m < 1) return 0;
    std::vector<double> q;
    if (nPts <= 0 || !pts) {
        q = k;
    } else {
        for (int j = 0; j < nPts; ++j) {
            bool found = false;
            // The radius grows in steps so that a close match beats a rough one found earlier in
            // the knot order: with knot points 1.5e-3 and 1e-5 away, the second is taken in the
            // 2e-5 round.
            for (double radius : {2e-6, 2e-5, 2e-4, 2e-3}) {
                for (int i = 0; i < m && !found; ++i)
                    if (dist(K[size_t(i)], pts[j]) < radius) q.push_back(k[size_t(i)]), found = true;
                if (found) break;
            }
            if (found) continue;
            double s = 0.0, off = 0.0;
            // A point near no knot must lie on the curve within 1e-6, or the whole list fails.
            if (!closestParam(this, pts[j], &s, &off) || off > 1e-6) return 0;
            // The nearest distinct knot value, k_0 not a candidate; the first of equals wins.
            int best = m > 1 ? 1 : 0;
            for (int i = 2; i < m; ++i)
                if (std::fabs(k[size_t(i)] - s) < std::fabs(k[size_t(best)] - s)) best = i;
            q.push_back(k[size_t(best)]);
        }
        if (std::fabs(q.front() - k.front()) < 1e-4) q.front() = k.front();
        if (std::fabs(q.back() - k.back()) < 1e-4) q.back() = k.back();
        if (closedCheck && orderFailed) {
            // On a closed curve the first point may have matched the end of the range although it
            // means the start.
            if (q.size() > 1 && q[0] > q[1] &&
                (std::fabs(q[0] - k.front()) < 0.005 || std::fabs(q[0] - k.back()) < 0.005))
                q[0] = k.front();
            // Closes the loop: two points give three parameters, the last at the end of the range.
            q.push_back(k.back());
            bool ordered = true;
            for (size_t i = 1; i < q.size(); ++i)
                if (q[i] < q[i - 1]) ordered = false;
            // Two points can look ordered whichever way round the loop they are meant. The foot of
            // their chord mid-point decides: with parameters 0 and 0.3 and a foot at 0.7, the
            // middle lies beyond the second point, so the order counts as failed.
            if (ordered && nPts == 2) {
                const mgPoint_c mid((pts[0].x + pts[1].x) / 2, (pts[0].y + pts[1].y) / 2, (pts[0].z + pts[1].z) / 2);
                double s = 0.0;
                if (closestParam(this, mid, &s, nullptr)) {
                    const double range = k.back() - k.front();
                    if (s < k.front()) s += range;
                    if (s > k.back()) s -= range;
                    if (q[1] < s) ordered = false;
                }
            }
            if (!ordered) {
                *orderFailed = 1;
                return 0;
            }
        }
        for (size_t i = 1; i < q.size(); ++i)
            if (q[i] < q[i - 1]) std::swap(q[i], q[i - 1]);
    }
    int list = 0, ifail = 0;
    const int type = edsps::LIST_TYPE_REAL;
    // The list is made and filled inside one kernel call; positions in it count from 1.
    gc_kernelCall([&] {
        CRLIST(&type, &list, &ifail);
        int pos = 1, n = int(q.size());
        if (ifail == 0 && n > 0) PTRLLI(&list, &pos, &n, q.data(), &ifail);
    });
    return ifail == 0 ? list : 0;
}

// Samples the curve span by span, evens out the spacing and then evaluates the kernel at each
// remaining point. Above 100 distinct knots the work goes to gc_getCurveSpanPoints instead, and
// extraEnds has no effect. The arrays handed out are for the caller to delete[].
int gcBcurve_w::getSamplePoints(double step, int extraEnds, mgPoint_c** pts, mgUnitVector_c** tangents,
                                mgUnitVector_c** curvatures) {
    const Distinct d = distinctOf(this);
    const int m = int(d.values.size());
    if (m > 100) {
        double range[2];
        getEndParams(range, nullptr);
        mgVector_c* curv = nullptr;
        const int n = gc_getCurveSpanPoints(this, range[0], range[1], step, pts, tangents, curvatures ? &curv : nullptr);
        if (curvatures) {
            *curvatures = new mgUnitVector_c[size_t(std::max(n, 1))];
            // Assigned through the base class so that the vector keeps its length, which carries
            // the curvature.
            for (int i = 0; i < n && curv; ++i) static_cast<mgVector_c&>((*curvatures)[i]) = curv[i];
            delete[] curv;
        }
        return n;
    }
    suDynamicArray<mgPoint_c> list;
    std::vector<mgPoint_c> K(static_cast<size_t>(m));
    for (int i = 0; i < m; ++i) getParamPnt(d.values[size_t(i)], &K[size_t(i)], nullptr, nullptr, nullptr);
    for (int i = 0; i + 1 < m; ++i) {
        const bool lastSpan = i + 2 == m;
        if (dist(K[size_t(i)], K[size_t(i + 1)]) >= step) {
            suDynamicArray<mgPoint_c> span;
            const int n = tesselate(d.values[size_t(i)], d.values[size_t(i + 1)], &span, step);
            // The last point of a span is the first of the next, so it is left out except on the
            // final span.
            for (int j = 0; j < n - (lastSpan ? 0 : 1); ++j) list.Add(span[j]);
        } else {
            list.Add(K[size_t(i)]);
            // Neighbouring short spans repeat their common point here; regularizePointSpacing
            // drops such repeats as crowded points.
            list.Add(K[size_t(i + 1)]);
        }
    }
    mgPoint_c* even = nullptr;
    const int n = regularizePointSpacing(&list, extraEnds, 2.5, 0.05, &even);
    if (tangents) *tangents = new mgUnitVector_c[size_t(std::max(n, 1))];
    if (curvatures) *curvatures = new mgUnitVector_c[size_t(std::max(n, 1))];
    if (tangents || curvatures) {
        const int curve = tag();
        for (int i = 0; i < n; ++i) {
            // The evaluation is by position, because the even spacing returns points without their
            // parameters.
            double at[3] = {even[i].x, even[i].y, even[i].z}, t[3] = {}, nrm[3] = {}, b[3] = {}, k = 0.0;
            int ifail = 0;
            gc_kernelCall([&] { ENPOGC(&curve, at, t, nrm, b, &k, &ifail); });
            if (tangents) (*tangents)[i] = mgUnitVector_c(mgVector_c(t[0], t[1], t[2]), 0);
            if (curvatures) {
                // A nearly straight spot gets the zero vector; elsewhere the length is the
                // curvature, so a radius of 50 gives 0.02.
                mgVector_c v = std::fabs(k) < 1e-6 ? mgVector_c(0, 0, 0) : mgVector_c(nrm[0], nrm[1], nrm[2]) * k;
                static_cast<mgVector_c&>((*curvatures)[i]) = v;
            }
        }
    }
    if (pts)
        *pts = even;
    else
        delete[] even;
    return n;
}

// Adds points in the end gaps, halves long gaps and drops crowded points, in that order. Both
// limits come from the mean of the incoming points, so the added points do not shift them. The
// list is rewritten in place, and *out receives its own new[] copy.
int gcCurve_w::regularizePointSpacing(suDynamicArray<mgPoint_c>* pts, int extraEnds, double gapFactor,
                                      double minFactor, mgPoint_c** out) {
    if (!pts) return 0;
    std::vector<mgPoint_c> p;
    for (int i = 0; i < pts->getSize(); ++i) p.push_back((*pts)[i]);
    if (p.size() >= 2) {
        double sum = 0.0;
        for (size_t i = 1; i < p.size(); ++i) sum += dist(p[i], p[i - 1]);
        // Divided by the number of points, not of gaps: 5 points over a length of 8 give 1.6, so
        // factors of 2.5 and 0.05 set the limits to 4 and 0.08.
        const double mean = sum / double(p.size());
        double ends[2];
        getEndParams(ends, nullptr);
        const double range = ends[1] - ends[0];
        auto param = [&](const mgPoint_c& q) {
            double t = 0.0;
            getPtParam(q, &t);
            return t;
        };
        auto pointAt = [&](double t) {
            mgPoint_c q;
            getParamPnt(t, &q, nullptr, nullptr, nullptr);
            return q;
        };
        // Points between t0 and t1 at the fractions, in order.
        auto between = [&](double t0, double t1, const std::vector<double>& fractions) {
            // A gap that crosses the seam has t1 below t0. With a range of 10, going from 9 to 1
            // becomes 9 to 11, which keeps the direction forward.
            if (t1 < t0) t1 += range;
            std::vector<mgPoint_c> q;
            for (double f : fractions) q.push_back(pointAt(t0 + (t1 - t0) * f));
            return q;
        };
        // Only an open sequence gets extra end points; a closed one has no end gaps.
        if (p.front() != p.back()) {
            const double a0 = param(p[0]), a1 = param(p[1]);
            std::vector<mgPoint_c> head =
                between(a0, a1, extraEnds ? std::vector<double>{1.0 / 3, 2.0 / 3} : std::vector<double>{0.5});
            const size_t n = p.size();
            const double b0 = param(p[n - 2]), b1 = param(p[n - 1]);
            std::vector<double> tailFractions =
                extraEnds ? std::vector<double>{0.2, 0.4, 0.6, 0.8, 0.9, 0.99, 0.999, 0.9999} : std::vector<double>{0.5};
            std::vector<mgPoint_c> tail = between(b0, b1, tailFractions);
            if (n == 2) {
                // One gap: the head points, then the tail points beyond them.
                std::vector<mgPoint_c> q = {p[0]};
                q.insert(q.end(), head.begin(), head.end());
                q.insert(q.end(), tail.begin(), tail.end());
                q.push_back(p[1]);
                p = q;
            } else {
                p.insert(p.end() - 1, tail.begin(), tail.end());
                p.insert(p.begin() + 1, head.begin(), head.end());
            }
        }
        // Long gaps halved at their parameter mid-point.
        const double limit = gapFactor * mean;
        for (size_t i = 1; i < p.size(); ++i) {
            // The index stays put while the gap before it is halved, so the left half is finished
            // first and the rest follows as i moves on. On a straight, evenly parametrised piece
            // with limit 3, a gap of 8 becomes 4, then 2, and ends as four gaps of 2.
            for (int h = 0; h < kMaxHalvings && dist(p[i], p[i - 1]) > limit; ++h) {
                double t0 = param(p[i - 1]), t1 = param(p[i]);
                if (t1 < t0) t1 += range;
                p.insert(p.begin() + long(i), pointAt((t0 + t1) / 2.0));
            }
        }
        // Interior points crowding their predecessor dropped.
        const double least = minFactor * mean;
        // Each point is measured against the last one kept, so a run of tiny steps still leaves a
        // point once they add up. The first and last points always stay.
        std::vector<mgPoint_c> kept = {p.front()};
        for (size_t i = 1; i + 1 < p.size(); ++i)
            if (dist(p[i], kept.back()) >= least) kept.push_back(p[i]);
        kept.push_back(p.back());
        p = kept;
    }
    pts->setSize(0);
    for (const mgPoint_c& q : p) pts->Add(q);
    if (out) {
        *out = new mgPoint_c[std::max<size_t>(p.size(), 1)];
        std::copy(p.begin(), p.end(), *out);
    }
    return int(p.size());
}

// Bisects the path between from and to for the last place where the guide still meets the first
// face of the section. A hit moves the lower bound up to the tried place, a miss moves the upper
// bound down. The section body itself is moved and stays at the last place tried.
int gcCurve_w::findGuideCrossingOnPath(gcBody_w* section, gcCurve_w* guide, mgPoint_c* guideRef, mgPoint_c* from,
                                       mgPoint_c* to, mgPoint_c* pathPointOut, mgUnitVector_c* tangentOut,
                                       mgPoint_c* crossingOut) {
    if (!section || !guide || !guideRef || !from || !to) return 0;
    mgPoint_c g0, g1;
    guide->getEndPts(&g0, &g1);
    // A reference point at either end of the guide ends the search before the section is moved.
    if (dist(*guideRef, g0) < 1e-6 || dist(*guideRef, g1) < 1e-6) return 0;
    double lower = 0.0, upper = 0.0;
    if (!getPtParam(*from, &lower) || !getPtParam(*to, &upper)) return 0;
    if (std::fabs(upper - lower) < 1e-6) return 0;
    // The section starts in the frame at to.
    mgPoint_c framePoint;
    mgUnitVector_c frameDir;
    getParamPnt(upper, &framePoint, nullptr, nullptr, &frameDir);
    const double width = std::fabs(upper - lower);
    mgPoint_c crossing;
    bool crossed = false;
    // The interval halves each time, so the loop ends after 14 steps, at about 6e-5 of the
    // starting width. The absolute value lets from lie after to on the path.
    while (std::fabs(upper - lower) > 1e-4 * width) {
        const double mid = 0.5 * (lower + upper);
        mgPoint_c p;
        mgUnitVector_c dir;
        getParamPnt(mid, &p, nullptr, nullptr, &dir);
        // The transform leads from the previous frame to the new one, so framePoint and frameDir
        // must be updated after each move, or the next move would start from the wrong place.
        section->applyXform(mg_PointVectorXform(framePoint, p, frameDir, dir, 0));
        framePoint = p;
        frameDir = dir;
        mgPoint_c hit;
        if (guide->getFaceIntersections(section->getFirstFace(), guideRef, &hit, nullptr)) {
            lower = mid;
            crossing = hit;
            crossed = true;
        } else {
            upper = mid;
        }
    }
    // This is the last place tried, where the section now stands, while the crossing comes from
    // the last hit and may belong to an earlier step. Without a hit crossingOut is left untouched
    // and the result is still 1.
    if (pathPointOut) *pathPointOut = framePoint;
    if (tangentOut) *tangentOut = frameDir;
    if (crossingOut && crossed) *crossingOut = crossing;
    return 1;
}
