// The B-curve rebuilds: each reads the curve's data, changes control points, weights or knots
// in a fixed way and makes a new curve with the periodic property of the old one.
#include "geometry/gcBcurve.h"
#include "geometry/gcBcurveInternal.h"
#include "brep/gcFace.h"
#include "geometry/gcCurveChain.h"
#include "mathgeom/mgPoint.h"
#include <algorithm>
#include <cmath>

namespace {
constexpr double kUnitKnotTol = 1e-8;     // knots already on [0, 1]
constexpr double kClosedTol = 1e-6;       // end points of a closed curve
constexpr double kSnapLow = 1e-8;         // control points closer to the plane are on it
constexpr double kSnapHigh = 1e-6;        // ... farther ones are meant to be off it
constexpr double kSeamKnotRelTol = 0.0005;
constexpr double kSeamRunTol = 1e-8;
constexpr double kWeightTol = 1e-6;

// Control point i as a point: its first three reals.
mgPoint_c ctrlPoint(const gcBcurveData_c& d, int i) {
    return mgPoint_c(&d.ctrl[size_t(i) * size_t(d.dim)]);
}
// Sets the first three reals of control point i.
void setCtrlPoint(gcBcurveData_c& d, int i, const mgPoint_c& p) {
    double* c = &d.ctrl[size_t(i) * size_t(d.dim)];
    c[0] = p.x, c[1] = p.y, c[2] = p.z;
}
// Valid only for dim 4, where the stride is four reals and the weight comes last.
double& weightOf(gcBcurveData_c& d, int i) { return d.ctrl[size_t(i) * 4 + 3]; }

// Maps the knots onto [0, 1]: the first becomes 0, the others (k - first) / (last - first).
void mapKnotsToUnit(std::vector<double>& k) {
    // Both values are taken before the loop rewrites the vector. The span must not be zero. Knots
    // 2, 2, 4, 6 become 0, 0, 0.5, 1.
    const double first = k.front(), span = k.back() - first;
    for (size_t i = 1; i < k.size(); ++i) k[i] = (k[i] - first) / span;
    k.front() = 0.0;
}
} // namespace

// Returns this curve itself when its knots already run from 0 to 1, so a caller has to compare
// pointers before destroying either one. Null means the curve could not be read.
gcCurve_w* gcBcurve_w::reparametrizeToUnit() {
    gcBcurveData_c d;
    if (!gc_readBcurve(tag(), &d)) return nullptr;
    if (std::fabs(d.knots.front()) < kUnitKnotTol && std::fabs(d.knots.back() - 1.0) < kUnitKnotTol)
        return this;
    mapKnotsToUnit(d.knots);
    return gc_makeBcurve(d);
}

// Only the three coordinates of the two end points change; a rational curve keeps its end weights,
// and the knots stay as they are.
gcCurve_w* gcBcurve_w::replaceEndCtrlPoints(mgPoint_c* start, mgPoint_c* end) {
    gcBcurveData_c d;
    if (!start || !end || !gc_readBcurve(tag(), &d)) return nullptr;
    setCtrlPoint(d, 0, *start);
    setCtrlPoint(d, d.nCtrl - 1, *end);
    return gc_makeBcurve(d);
}

gcCurve_w* gcBcurve_w::makePeriodicIfClosed(int checkTangents) {
    gcBcurveData_c d;
    if (!gc_readBcurve(tag(), &d)) return nullptr;
    mgPoint_c s, e;
    getEndPts(&s, &e);
    // An open curve, one already periodic or one with under three control points comes back
    // unchanged.
    if (!s.isSame(e, kClosedTol) || d.nProps == 1 || d.nCtrl < 3) return this;
    if (checkTangents) {
        // The first and last legs of the control polygon give the end directions. If they are not
        // parallel the seam has a corner, and the curve is left as it is.
        const mgVector_c first = ctrlPoint(d, 1) - ctrlPoint(d, 0);
        const mgVector_c last = ctrlPoint(d, d.nCtrl - 1) - ctrlPoint(d, d.nCtrl - 2);
        if (!first.isParallelTo(last)) return this;
    }
    const int n = d.nCtrl;
    // The last control point repeats the first and is dropped. The knots shrink from n + order
    // values to one more than the new point count.
    gcBcurveData_c p = d;
    p.nCtrl = n - 1;
    p.nProps = 1;
    p.ctrl.resize(size_t(n - 1) * size_t(d.dim));
    p.knots.assign(1, d.knots.front());
    // For a cubic with 7 points and knots 0,0,0,0,1,2,3,4,4,4,4 this takes indices 4 to 9, which
    // gives 0,1,2,3,4,4,4: seven knots for six points.
    for (int i = d.order; i <= d.order + n - 2; ++i) p.knots.push_back(d.knots[size_t(i)]);
    return gc_makeBcurve(p);
}

// Order, dimension, control points and periodic property come from shape, and only the knots from
// this curve. Both must therefore have the same number of knots, which is not tested here.
gcCurve_w* gcBcurve_w::makeWithKnotsOf(gcCurve_w* shape) {
    gcBcurveData_c own, from;
    if (!shape || !gc_readBcurve(tag(), &own) || !gc_readBcurve(shape->tag(), &from)) return nullptr;
    from.knots = own.knots;
    return gc_makeBcurve(from);
}

gcCurve_w* gcBcurve_w::snapCtrlPointsToPlane(gcFace_w* face) {
    gcBcurveData_c d;
    if (!gc_readBcurve(tag(), &d)) return nullptr;
    const int n = d.nCtrl;
    // Two control points make a straight line, so there is nothing to flatten.
    if (n <= 2) return this;
    if (face) {
        const mgPoint_c p = face->anyPointOn();
        mgVector_c u = face->normal();
        const double len = u.len();
        // Written as a negated comparison so that a NaN length is turned away along with a zero
        // one, before the division.
        if (!(len > 0.0)) return this;
        u = u * (1.0 / len);
        double s = 0.0;
        // The % operator is the dot product, so with u of unit length each term is a point's
        // distance from the plane.
        for (int i = 0; i < n; ++i) s += std::fabs((ctrlPoint(d, i) - p) % u);
        // The sum is tested against n * kSnapHigh, which bounds the average distance. With 10
        // points it must lie between 1e-8 and 1e-5: below that the curve counts as on the plane,
        // above it as off the plane on purpose.
        if (!(s > kSnapLow && s < n * kSnapHigh)) return this;
        for (int i = 0; i < n; ++i) {
            const mgPoint_c q = ctrlPoint(d, i);
            // Removes the part of q - p along the normal, which leaves the foot of the
            // perpendicular on the plane. A weight is not touched.
            setCtrlPoint(d, i, q - u * ((q - p) % u));
        }
        return gc_makeBcurve(d);
    }
    bool snapped = false;
    for (int c = 0; c < 3; ++c) {
        // Without a face, each coordinate is tried by itself against its value at the first
        // control point, so the curve can only be flattened onto planes square to an axis.
        const double first = d.ctrl[size_t(c)];
        double m = 0.0;
        for (int i = 0; i < n; ++i) m += std::fabs(d.ctrl[size_t(i * d.dim + c)] - first);
        // The mean deviation decides. For four points off by 0, 4e-7, 4e-7 and 0 it is 2e-7,
        // inside the limits, so all four take the first value.
        m /= n;
        if (m > kSnapLow && m < kSnapHigh) {
            for (int i = 0; i < n; ++i) d.ctrl[size_t(i * d.dim + c)] = first;
            snapped = true;
        }
    }
    // A new curve is made only if some coordinate really moved; otherwise the caller gets this one
    // back.
    return snapped ? gc_makeBcurve(d) : this;
}

gcCurve_w* gcBcurve_w::dropMiddleCtrlPoint() {
    gcBcurveData_c d;
    if (!gc_readBcurve(tag(), &d)) return nullptr;
    const int n = d.nCtrl, mid = n / 2;
    // At least two control points must remain, so a curve with two or fewer gives null.
    if (n - 1 < 2) return nullptr;
    d.ctrl.erase(d.ctrl.begin() + mid * d.dim, d.ctrl.begin() + (mid + 1) * d.dim);
    // One knot goes with the one point, which keeps the knot count in step with the point count. A
    // cubic with 7 points loses point 3 and knot 3 + 4 - 1 = 6.
    d.knots.erase(d.knots.begin() + (mid + d.order - 1));
    d.nCtrl = n - 1;
    if (d.dim == 4 && d.nCtrl > 1) {
        // Read after the removal and copied before the loop overwrites it. With w = 0.9 points 1
        // to 4 get weights 0.81, 0.729, 0.729 and 0.81, as far as such points exist.
        const double w = weightOf(d, 1);
        const double pattern[4] = {w * w, w * w * w, w * w * w, w * w};
        for (int i = 1; i <= 4 && i < d.nCtrl; ++i) weightOf(d, i) = pattern[i - 1];
    }
    return gc_makeBcurve(d);
}

// Accepts only a rational curve stored with six control points. The new points come from the old
// positions alone; the old weights and knots are not used, while the order is carried over.
gcCurve_w* gcBcurve_w::convertClosedConicToQuarters() {
    gcBcurveData_c d;
    if (!gc_readBcurve(tag(), &d)) return nullptr;
    if (d.dim != 4 || d.nCtrl != 6) return nullptr;
    const double r7 = std::sqrt(7.0);
    // The values are about a = 0.850, b = 0.262, c = 0.738 and dd = 1.466, so the lighter weights
    // 1 / dd further down are about 0.682.
    const double a = (5.0 + r7) / 9.0, b = (5.0 - r7) / 9.0, c = 1.0 - b;
    const double dd = 1.5 * a * a / (1.0 - b);
    mgPoint_c P[6];
    for (int i = 0; i < 6; ++i) P[i] = ctrlPoint(d, i);
    auto mix = [](double s, const mgPoint_c& x, double t, const mgPoint_c& y) {
        return mgPoint_c(s * x.x + t * y.x, s * x.y + t * y.y, s * x.z + t * y.z);
    };
    const mgPoint_c P0 = P[0], P3 = P[3];
    // Points 1, 2, 4 and 5 move halfway towards whichever of P0 and P3 is their neighbour. This
    // must come first, since the eight new points are mixed from the moved ones.
    P[1] = mix(0.5, P0, 0.5, P[1]);
    P[2] = mix(0.5, P[2], 0.5, P3);
    P[4] = mix(0.5, P3, 0.5, P[4]);
    P[5] = mix(0.5, P[5], 0.5, P0);
    // The two factors in each mix add up to 1, so each new point lies on the line through its two
    // sources. The first two sit on either side of P0, the fifth and sixth on either side of P3.
    const mgPoint_c N[8] = {
        mix(b, P[5], c, P[0]),
        mix(b, P[1], c, P[0]),
        mix((1 + a) / 2, P[1], (1 - a) / 2, P[2]),
        mix((1 - a) / 2, P[1], (1 + a) / 2, P[2]),
        mix(c, P[3], b, P[2]),
        mix(c, P[3], b, P[4]),
        mix((1 + a) / 2, P[4], (1 - a) / 2, P[5]),
        mix((1 + a) / 2, P[5], (1 - a) / 2, P[4]),
    };
    const double w[8] = {1, 1, 1 / dd, 1 / dd, 1, 1, 1 / dd, 1 / dd};
    gcBcurveData_c q;
    q.dim = 4;
    q.order = d.order;
    q.nCtrl = 8;
    q.nProps = 1;
    for (int i = 0; i < 8; ++i) q.ctrl.insert(q.ctrl.end(), {N[i].x, N[i].y, N[i].z, w[i]});
    // A periodic curve takes one knot more than it has points, here 9 for 8. The inner quarter
    // knots are double.
    q.knots = {0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1};
    return gc_makeBcurve(q);
}

gcCurve_w* gcBcurve_w::moveSeamToPoint(mgPoint_c* point) {
    if (!point) return this;
    mgPoint_c s, e;
    getEndPts(&s, &e);
    // Only a closed curve has a seam to move, and a point already at the seam needs no work.
    if (!(s == e) || s.isSame(*point, kClosedTol)) return this;
    double t = 0.0;
    if (!getNearestPt(*point, &t, nullptr, nullptr)) return nullptr;
    double relTol = kSeamKnotRelTol;
    insertKnot(t, &relTol);  // a refusal moves the seam to the nearest knot
    // The data is read after the insertion, so that a knot added at t is among those searched
    // below.
    gcBcurveData_c d;
    if (!gc_readBcurve(tag(), &d)) return nullptr;
    std::vector<double>& k = d.knots;
    const int N = int(k.size());
    int at = 0;
    for (int i = 1; i < N; ++i)
        if (std::fabs(k[size_t(i)] - t) < std::fabs(k[size_t(at)] - t)) at = i;
    // Moves to the last copy of a repeated knot, at most order - 1 steps on, so that the new knot
    // vector does not begin with leftover copies of the seam knot.
    for (int run = 0; run < d.order - 1 && at + 1 < N && std::fabs(k[size_t(at + 1)] - k[size_t(at)]) <= kSeamRunTol;
         ++run)
        ++at;
    std::vector<double> nk(static_cast<size_t>(N));
    // The knots from the new seam onward are shifted to begin at the old start value. With 0, 1,
    // 2.5, 3, 4 and at = 2 they give 0, 0.5, 1.5.
    for (int i = 0; i <= N - 1 - at; ++i) nk[size_t(i)] = k[0] + (k[size_t(at + i)] - k[size_t(at)]);
    const double h = k[0] + (k[size_t(N - 1)] - k[size_t(at)]);
    // The knots before the seam follow, moved up by h. Index 0 is skipped because the old last
    // knot already stands for it. In the same example h = 1.5 adds 2.5 and 4, so the total length
    // stays 4.
    for (int i = 1; i <= at; ++i) nk[size_t(N - 1 - at + i)] = k[size_t(i)] + h;
    const size_t reals = size_t(d.nCtrl) * size_t(d.dim);
    std::vector<double> nc(reals);
    // The control points turn by the same count as the knots: point at becomes the first, and the
    // ones before it wrap round to the end.
    for (size_t j = 0; j < reals; ++j) nc[j] = d.ctrl[(j + size_t(at) * size_t(d.dim)) % reals];
    d.knots = nk;
    d.ctrl = nc;
    return gc_makeBcurve(d);
}

gcCurve_w* gcBcurve_w::normalizeRationalWeights() {
    gcBcurveData_c d;
    if (!gc_readBcurve(tag(), &d)) return nullptr;
    const bool unitKnots = std::fabs(d.knots.front()) <= kWeightTol && std::fabs(d.knots.back() - 1.0) <= kWeightTol;
    if (d.dim == 3 && unitKnots) return this;
    bool changed = false;
    const int n = d.nCtrl;
    // The weights are rescaled only for a single span, where the point count equals the order. A
    // curve with more spans gets at most its knots mapped.
    if (d.dim == 4 && n == d.order) {
        const double w0 = weightOf(d, 0), wn = weightOf(d, n - 1);
        if (std::fabs(w0 - 1.0) > kWeightTol || std::fabs(wn - 1.0) > kWeightTol) {
            // The weights of a reparametrised span, w_i a^(p - i) b^i with p the degree and a, b
            // making the end weights 1, keep the shape (the points are stored unweighted).
            const int p = d.order - 1;
            // Chosen so that w0 * alpha^p and wn * beta^p are both 1, which needs positive end
            // weights. For degree 2 and weights 4, 3, 9 they are 1/2 and 1/3, and the middle
            // weight becomes 3 * 1/2 * 1/3 = 0.5.
            const double alpha = std::pow(w0, -1.0 / p), beta = std::pow(wn, -1.0 / p);
            for (int i = 1; i <= n - 2; ++i) weightOf(d, i) *= std::pow(alpha, p - i) * std::pow(beta, i);
            // Set outright, so that rounding in pow cannot leave the end weights slightly off 1.
            weightOf(d, 0) = 1.0;
            weightOf(d, n - 1) = 1.0;
            changed = true;
        }
    }
    if (!unitKnots) {
        mapKnotsToUnit(d.knots);
        changed = true;
    }
    return changed ? gc_makeBcurve(d) : this;
}

namespace {
// The curve interpolated through its points at the parameters; null when the fit fails.
gcCurve_w* fitThrough(gcCurve_w* curve, const std::vector<double>& params, int fitOption) {
    std::vector<mgPoint_c> pts(params.size());
    for (size_t i = 0; i < params.size(); ++i)
        if (!curve->getParamPnt(params[i], &pts[i], nullptr, nullptr, nullptr)) return nullptr;
    // The fit takes a writable parameter array, so it gets a copy; the same parameters serve for
    // further curves.
    std::vector<double> t = params;
    gcCurve_w* fitted = nullptr;
    gc_makeBsplineFromPoints(int(pts.size()), pts.data(), nullptr, nullptr, t.data(), fitOption, &fitted,
                             nullptr);
    return fitted;
}
} // namespace

// The knots of the first curve decide for all of them, so that the curves keep matching knots.
// Each refitted curve replaces the old one in the array, and the old one is destroyed.
void gc_removeShortKnotSpans(int nCurves, gcCurve_w** curves, double fraction, int fitOption) {
    if (nCurves < 1 || !curves || !curves[0]) return;
    double* values = nullptr;
    int* mults = nullptr;
    const int m0 = reinterpret_cast<gcBcurve_w*>(curves[0])->getDistinctKnots(&values, &mults, nullptr);
    std::vector<double> e(values, values + m0);
    std::vector<int> mult(mults, mults + m0);
    delete[] values;
    delete[] mults;
    if (m0 < 2) return;
    const double L = fraction * (e.back() - e.front());
    bool anyShort = false;
    for (size_t i = 1; i < e.size(); ++i) {
        const double span = e[i] - e[i - 1];
        // Spans of up to a hundredth of L do not start the work by themselves. With a range of 10
        // and a fraction of 0.01, L is 0.1, and a span between 0.001 and 0.1 is needed.
        anyShort = anyShort || (span > 0.01 * L && span < L);
    }
    if (!anyShort) return;
    // The last knot stays: dropping it would cut the curve short.
    for (size_t i = 1; i + 1 < e.size();) {
        // After a removal i stays put, so the next knot is measured from the same kept one. From
        // 0, 0.05, 0.08, 1 with L = 0.1 both inner knots go. A knot of multiplicity 3 or more
        // stays.
        if (mult[i] < 3 && e[i] - e[i - 1] < L) {
            e.erase(e.begin() + long(i));
            mult.erase(mult.begin() + long(i));
        } else {
            ++i;
        }
    }
    std::vector<std::vector<double>> pieces(1);
    for (size_t i = 0; i < e.size(); ++i) {
        pieces.back().push_back(e[i]);
        // An inner triple knot ends one piece and begins the next, so that no fit smooths across
        // it. Values 0, 1, 2, 3 with a triple knot at 1 give {0, 1} and {1, 2, 3}.
        if (i > 0 && i + 1 < e.size() && mult[i] == 3) pieces.push_back({e[i]});
    }
    for (int c = 0; c < nCurves; ++c) {
        if (!curves[c]) continue;
        if (pieces.size() == 1) {
            gcCurve_w* fitted = fitThrough(curves[c], pieces[0], fitOption);
            // If the fit fails the old curve stays in its slot.
            if (fitted) {
                curves[c]->destroy();
                curves[c] = fitted;
            }
            continue;
        }
        std::vector<gcCurve_w*> fitted;
        for (const std::vector<double>& piece : pieces)
            if (gcCurve_w* f = fitThrough(curves[c], piece, fitOption)) fitted.push_back(f);
        gcCurve_w* joined = nullptr;
        // Joining with a piece left out would leave a gap, so all fits must have succeeded.
        if (fitted.size() == pieces.size())
            joined = gc_joinCurvesToBcurve(int(fitted.size()), fitted.data(), 0, 0, 1, 0, nullptr, nullptr);
        // The pieces are temporary, but the join may hand back one of them as its result, and that
        // one must survive.
        for (gcCurve_w* f : fitted)
            if (f != joined) f->destroy();
        if (joined) {
            curves[c]->destroy();
            curves[c] = joined;
        }
    }
}
