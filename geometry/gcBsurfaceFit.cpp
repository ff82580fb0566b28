// Fitting a B-surface to boundary curves, and the tangency edits of its control net: each reads
// the net in rows, moves control points and makes a new surface from the rows.
#include "geometry/gcBsurface.h"
#include "geometry/gcBcurve.h"
#include "brep/gcTopEnt.h"
#include "mathgeom/mgPoint.h"
#include "kernel/gcKernelLock.h"
#include "edsps/ki.h"
#include "edsps/tokens.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {
constexpr double kBoundaryTol = 1e-6;  // offsets that move a row, poles, curve ends at the corner
constexpr double kShortLeg = 1e-8;
constexpr double kSmallWeight = 1e-5;
constexpr int kMaxWeightRounds = 64;
constexpr int kMaxRefinedKnots = 50;
constexpr double kRefineGap = 0.005;

template <class T>
using owned = std::unique_ptr<T[]>;

// A net in rows with its knots, owned here until make() hands it to makeFromNet. Points are read
// and written as coordinates; the rows of a rational net hold them times the weight.
struct RowNet {
    int dim = 0, uOrder = 0, vOrder = 0, nu = 0, nv = 0;
    int periodic[2] = {0, 0};
    double* uKnots = nullptr;
    double* vKnots = nullptr;
    mgPoint_c** rows = nullptr;
    double** weights = nullptr;

    RowNet() = default;
    RowNet(const RowNet&) = delete;
    RowNet& operator=(const RowNet&) = delete;
    ~RowNet() { release(); }

    void release() {
        delete[] uKnots;
        delete[] vKnots;
        if (rows)
            for (int j = 0; j < nv; ++j) delete[] rows[j];
        delete[] rows;
        if (weights)
            for (int j = 0; j < nv; ++j) delete[] weights[j];
        delete[] weights;
        uKnots = vKnots = nullptr;
        rows = nullptr;
        weights = nullptr;
    }
    bool readable() const { return rows && uKnots && vKnots && nu > 0 && nv > 0 && (dim == 3 || weights); }
    int uKnotCount() const { return periodic[0] ? nu + 1 : nu + uOrder; }
    int vKnotCount() const { return periodic[1] ? nv + 1 : nv + vOrder; }
    double weight(int i, int j) const { return dim == 4 ? weights[j][i] : 1.0; }
    mgPoint_c at(int i, int j) const {
        const mgPoint_c& p = rows[j][i];
        const double w = weight(i, j);
        return w == 1.0 ? p : mgPoint_c(p.x / w, p.y / w, p.z / w);
    }
    void set(int i, int j, const mgPoint_c& p) {
        const double w = weight(i, j);
        rows[j][i] = mgPoint_c(p.x * w, p.y * w, p.z * w);
    }
    // The surface made from the rows (which it releases); null when the kernel makes none.
    gcSurface_w* make() {
        gcSurface_w* made = gcBsurface_w::makeFromNet(dim, uOrder, vOrder, nu, nv, rows, weights, uKnots, vKnots,
                                                      periodic, 1);
        uKnots = vKnots = nullptr;
        rows = nullptr;
        weights = nullptr;
        return made;
    }
};

// The net of the surface (refined on a copy as getCntrlPtsNet refines); the surface read, null
// (net empty) when it is no B-surface.
gcSurface_w* readNet(gcBsurface_w* surface, double fraction, int alongU, int atStart, int refine, RowNet& net) {
    gcSurface_w* read = surface->getCntrlPtsNet(fraction, alongU, atStart, refine, &net.dim, &net.uOrder,
                                                &net.vOrder, &net.nu, &net.nv, net.periodic, &net.uKnots,
                                                &net.vKnots, &net.rows, &net.weights);
    if (read && !net.readable()) {
        if (read != surface) read->destroy();
        return nullptr;
    }
    return read;
}

int insertSurfaceKnot(int surface, double value, int direction) {
    int fault = 0;
    gc_kernelCall([&] { ADPAPE(&surface, &value, &direction, &fault); });
    return fault;
}

double distance(const mgPoint_c& a, const mgPoint_c& b) { return (a - b).len(); }

// Coefficients over the u knots (mapped onto [0, 1]) of a blend running from 0 at the u start to
// 1 at the u end: t, or with keep one flat at the end it corrects (the start blend s enters as
// 1 - s): 3t^2 - 2t^3, flat at both ends, from u order 4; t^2 (start) or 2t - t^2 (end) for u
// order 3, whose splines hold no cubic. Empty when the knots span nothing.
std::vector<double> uBlend(const RowNet& net, bool keep, bool forEnd) {
    const int nk = net.uKnotCount();
    const double t0 = net.uKnots[0], span = net.uKnots[nk - 1] - t0;
    if (!(span > 0.0)) return {};
    std::vector<double> unit(static_cast<size_t>(nk));
    for (int k = 0; k < nk; ++k) unit[size_t(k)] = (net.uKnots[k] - t0) / span;
    const int order = net.uOrder, n = net.nu;
    auto coefficients = [&](double* (*blend)(int, int, int, double*)) {
        owned<double> c(blend(order, n, nk, unit.data()));
        return c ? std::vector<double>(c.get(), c.get() + n) : std::vector<double>();
    };
    if (!keep || order < 3) return coefficients(gc_linearBlendCoefficients);
    if (order >= 4) return coefficients(gc_cubicBlendCoefficients);
    std::vector<double> square = coefficients(gc_quadraticBlendCoefficients);
    if (!forEnd || square.empty()) return square;
    const std::vector<double> line = coefficients(gc_linearBlendCoefficients);
    if (line.empty()) return {};
    for (int i = 0; i < n; ++i) square[size_t(i)] = 2.0 * line[size_t(i)] - square[size_t(i)];
    return square;
}

// The control points of a B-curve (coordinates); empty when it is none.
std::vector<mgPoint_c> curvePoints(gcBcurve_w* curve) {
    mgPoint_c* pts = nullptr;
    const int n = curve->getCtrlPoints(&pts);
    owned<mgPoint_c> own(pts);
    return pts && n > 0 ? std::vector<mgPoint_c>(pts, pts + n) : std::vector<mgPoint_c>();
}

// The column i collapses onto one point.
bool isPole(const RowNet& net, int i) {
    const mgPoint_c first = net.at(i, 0);
    for (int j = 1; j < net.nv; ++j)
        if (distance(net.at(i, j), first) > kBoundaryTol) return false;
    return true;
}

// The control points of the surface's constant-u curve through the point of the surface nearest
// to point; empty when the kernel finds none.
std::vector<mgPoint_c> nearestIsoCurvePoints(int surface, const mgPoint_c& point) {
    mgPoint_c nearest;
    double uv[2] = {0.0, 0.0};
    if (!gc_wrap<gcTopEnt_w>(surface)->closestPointOn(point, &nearest, uv, nullptr, nullptr)) return {};
    int iso = 0, fault = 0;
    const int direction = edsps::ISO_CONSTANT_U;
    gc_kernelCall([&] { CRCPCU(&surface, &direction, &uv[0], &iso, &fault); });
    if (fault != 0 || iso == 0) return {};
    std::vector<mgPoint_c> pts = curvePoints(gc_wrap<gcBcurve_w>(iso));
    gc_wrap<gcCurve_w>(iso)->destroy();
    return pts;
}
} // namespace

gcSurface_w* gcBsurface_w::fitToBoundaryCurves(gcBcurve_w* first, gcBcurve_w* second, int detectPoles,
                                               int* keepTangents) {
    if (isNull()) return nullptr;
    if (first == nullptr) return this;
    if (second == first) second = nullptr;
    double* curveKnotsRaw = nullptr;
    int curveOrder = 0;
    const int nCurveKnots = first->getKnots(&curveKnotsRaw, &curveOrder);
    owned<double> curveKnots(curveKnotsRaw);
    if (nCurveKnots < 1 || curveOrder == 2) return this;
    if (second) {
        int secondOrder = 0;
        second->getKnots(nullptr, &secondOrder);
        if (secondOrder != curveOrder) return this;  // its points would not match the net's rows
    }
    int nvKnots = 0, periodic[2] = {0, 0}, vOrder = 0;
    double* vKnotsRaw = nullptr;
    getKnotVectors(nullptr, &nvKnots, nullptr, &vKnotsRaw, periodic, nullptr, &vOrder);
    owned<double> vKnots(vKnotsRaw);
    if (!vKnots || vOrder == 2 || vOrder != curveOrder) return this;

    // Merge the v knots: the curves take what the surface has beyond the first curve, the
    // surface what the first curve has beyond it.
    int nForCurves = 0, nForSurface = 0;
    double *forCurvesRaw = nullptr, *forSurfaceRaw = nullptr;
    gc_getMissingKnots(nCurveKnots, curveKnots.get(), nvKnots, vKnots.get(), &nForCurves, &forCurvesRaw,
                       &nForSurface, &forSurfaceRaw);
    owned<double> forCurves(forCurvesRaw), forSurface(forSurfaceRaw);
    for (int k = 0; k < nForCurves; ++k) {
        if (!first->insertKnot(forCurves[k], nullptr)) return nullptr;
        if (second && !second->insertKnot(forCurves[k], nullptr)) return nullptr;
    }
    for (int k = 0; k < nForSurface; ++k) insertSurfaceKnot(tag(), forSurface[k], edsps::KNOT_DIRECTION_V);

    RowNet net;
    if (!readNet(this, 0.0, 0, 0, 0, net)) return this;
    const int nu = net.nu, nv = net.nv;
    std::vector<mgPoint_c> startPts = curvePoints(first), endPts;
    if (second) endPts = curvePoints(second);
    // Matched index by index: a curve of another count (a knot the other side refused) allows no fit.
    if (int(startPts.size()) != nv || (second && int(endPts.size()) != nv)) return this;

    const bool startPole = detectPoles && isPole(net, 0);
    const bool endPole = detectPoles && isPole(net, nu - 1);
    if (second && !startPole && !endPole) {
        mgPoint_c s, e;
        first->getEndPts(&s, &e);
        const mgPoint_c corner = net.at(0, 0);
        if (distance(s, corner) > kBoundaryTol && distance(e, corner) > kBoundaryTol) std::swap(startPts, endPts);
    }

    std::vector<mgVector_c> m(static_cast<size_t>(nv)), o(static_cast<size_t>(nv));
    if (!net.periodic[0] || second) {
        if (!startPole)
            for (int j = 0; j < nv; ++j) m[size_t(j)] = startPts[size_t(j)] - net.at(0, j);
    } else {
        // Periodic u, one curve: the iso-curve nearest the curve is carried onto it.
        mgPoint_c s, e;
        first->getEndPts(&s, &e);
        const std::vector<mgPoint_c> iso = nearestIsoCurvePoints(tag(), s);
        if (int(iso.size()) != nv) return this;
        for (int j = 0; j < nv; ++j) m[size_t(j)] = startPts[size_t(j)] - iso[size_t(j)];
    }

    bool changed = false;
    if (!second) {
        for (int j = 0; j < nv; ++j) {
            if (m[size_t(j)].len() < kBoundaryTol) continue;
            for (int i = 0; i < nu; ++i) net.set(i, j, net.at(i, j) + m[size_t(j)]);
            changed = true;
        }
    } else {
        if (!endPole)
            for (int j = 0; j < nv; ++j) o[size_t(j)] = endPts[size_t(j)] - net.at(nu - 1, j);
        const bool keepStart = keepTangents && keepTangents[0], keepEnd = keepTangents && keepTangents[1];
        const std::vector<double> s = uBlend(net, keepStart, false), e = uBlend(net, keepEnd, true);
        if (int(s.size()) != nu || int(e.size()) != nu) return this;
        for (int j = 0; j < nv; ++j) {
            const mgVector_c& mj = m[size_t(j)];
            const mgVector_c& oj = o[size_t(j)];
            if (mj.len() < kBoundaryTol && oj.len() < kBoundaryTol) continue;
            for (int i = 0; i < nu; ++i)
                net.set(i, j, net.at(i, j) + (1.0 - s[size_t(i)]) * mj + e[size_t(i)] * oj);
            changed = true;
        }
    }
    return changed ? net.make() : this;
}

int gcBsurface_w::fixSmallWeights() {
    if (isNull()) return 0;
    for (int round = 0; round < kMaxWeightRounds; ++round) {
        RowNet net;
        if (!readNet(this, 0.0, 0, 0, 0, net)) return 0;
        if (net.dim != 4) return 1;
        int found = -1;
        for (int j = 0; j < net.nv && found < 0; ++j)
            for (int i = 0; i < net.nu && found < 0; ++i)
                if (net.weights[j][i] < kSmallWeight) found = j;
        if (found < 0) return 1;
        // The two middle spans of that row's support along v.
        const int q = net.vOrder, a = q + found - 3, c = q + found - 1;
        if (a < 0 || c >= net.vKnotCount()) return 0;
        const double* k = net.vKnots;
        if (insertSurfaceKnot(tag(), 0.5 * (k[a] + k[a + 1]), edsps::KNOT_DIRECTION_V) != 0) return 0;
        if (insertSurfaceKnot(tag(), 0.5 * (k[a + 1] + k[c]), edsps::KNOT_DIRECTION_V) != 0) return 0;
    }
    return 0;
}

namespace {
// The reference direction of the legs at one u end: that of row 0, else of the last row, else of
// the middle row; false when all three are too short.
bool legDirection(const RowNet& net, int from, int to, mgVector_c* dir) {
    for (int j : {0, net.nv - 1, net.nv / 2}) {
        const mgVector_c leg = net.at(to, j) - net.at(from, j);
        if (leg.len() > kShortLeg) {
            *dir = leg / leg.len();
            return true;
        }
    }
    return false;
}

// Every leg from column `from` to column `to` turned onto the end's reference direction, its
// length kept.
void alignLegs(RowNet& net, int from, int to) {
    mgVector_c d;
    if (!legDirection(net, from, to, &d)) return;
    for (int j = 0; j < net.nv; ++j) {
        const mgPoint_c base = net.at(from, j);
        const double length = (net.at(to, j) - base).len();
        if (length > kShortLeg) net.set(to, j, base + length * d);
    }
}
} // namespace

gcSurface_w* gcBsurface_w::setBoundaryTangents(int* adjust, int* unconstrained) {
    if (isNull()) return nullptr;
    const bool adjustStart = adjust && adjust[0], adjustEnd = adjust && adjust[1];
    if (!adjustStart && !adjustEnd) return this;
    const bool refineStart = adjustStart || (unconstrained && unconstrained[0]);
    const bool refineEnd = adjustEnd || (unconstrained && unconstrained[1]);

    int nuKnots = 0, uOrder = 0, periodic[2] = {0, 0};
    double* uKnotsRaw = nullptr;
    getKnotVectors(&nuKnots, nullptr, &uKnotsRaw, nullptr, periodic, &uOrder, nullptr);
    owned<double> uKnots(uKnotsRaw);
    if (!uKnots) return this;
    gcSurface_w* copied = copy();
    if (!copied) return this;

    // Knots crowding towards each adjusted end, so the legs turned there reach little inside.
    // The values come from the u knots, the direction they are inserted in.
    double* distinctRaw = nullptr;
    const int n = gc_getDistinctKnots(nuKnots, uKnots.get(), &distinctRaw, nullptr);
    owned<double> d(distinctRaw);
    if (uOrder >= 3 && n >= 2 && n <= kMaxRefinedKnots) {
        auto crowd = [&](double end, double inner) {
            double last = end;
            for (int p = 1; p <= 3; ++p) {
                const double t = end + std::pow(p / 4.0, 3) * (inner - end);
                if (std::fabs(t - last) <= kRefineGap) continue;
                insertSurfaceKnot(copied->tag(), t, edsps::KNOT_DIRECTION_U);
                last = t;
            }
        };
        if (refineStart) crowd(d[0], d[1]);
        if (refineEnd) crowd(d[n - 1], d[n - 2]);
    }

    RowNet net;
    gcSurface_w* refined = readNet(gc_wrap<gcBsurface_w>(copied->tag()), 0.2, 1, adjustStart ? 1 : 0, 1, net);
    gcSurface_w* made = nullptr;
    if (refined && net.nu >= 3) {
        if (adjustStart) alignLegs(net, 0, 1);
        if (adjustEnd) alignLegs(net, net.nu - 1, net.nu - 2);
        made = net.make();
    }
    if (refined) refined->destroy();
    copied->destroy();
    return made ? made : this;
}

gcSurface_w* gcBsurface_w::makeTangentToSurface(gcSurface_w* neighbour, int alongU, int atStart) {
    if (isNull()) return nullptr;
    RowNet net;
    gcSurface_w* refined = readNet(this, 0.05, alongU, atStart, 1, net);
    if (!refined) return this;
    if (net.periodic[0] || net.periodic[1]) return refined;

    int surface = gc_tagOf(neighbour), type = 0, sense = 0, fault = 0;
    double point[3] = {0, 0, 0}, direction[3] = {0, 0, 0}, r1 = 0.0, r2 = 0.0;
    gc_kernelCall([&] { OUTSUR(&surface, &type, point, direction, &r1, &r2, &sense, &fault); });
    if (fault != 0 || type == edsps::CLASS_SPHERE || type == edsps::CLASS_TORUS) {
        refined->destroy();
        return this;
    }
    const int count = alongU ? net.nu : net.nv;
    const int b = atStart ? 0 : count - 1, c = atStart ? 1 : count - 2;
    auto P = [&](int across, int along) { return alongU ? net.at(across, along) : net.at(along, across); };

    mgVector_c normal;
    const mgPoint_c boundary = P(b, 0);
    if (type == edsps::CLASS_PLANE) {
        normal = mgVector_c(direction);
    } else if (type == edsps::CLASS_CYLINDER) {
        const mgVector_c axis(direction), off = boundary - mgPoint_c(point);
        normal = off - (off % axis) / axis.sqlen() * axis;
    } else if (type == edsps::CLASS_CONE) {
        // A cone's normal leans off the radial direction by its half angle: take it at the
        // cone's point nearest the boundary point.
        mgPoint_c nearest;
        double uv[2] = {0.0, 0.0};
        if (gc_wrap<gcTopEnt_w>(surface)->closestPointOn(boundary, &nearest, uv, nullptr, nullptr))
            neighbour->evaluate(uv[0], uv[1], 0, 0, 1, nullptr, nullptr, &normal);
    }
    if (normal.len() > kShortLeg) normal = normal / normal.len();
    else normal = mgVector_c();

    const int others = alongU ? net.nv : net.nu;
    for (int k = 1; k < others - 1; ++k) {
        const mgPoint_c base = P(b, k);
        const mgVector_c leg = P(c, k) - base;
        const mgPoint_c moved = base + (leg - (leg % normal) * normal);
        if (alongU) net.set(c, k, moved);
        else net.set(k, c, moved);
    }
    gcSurface_w* made = net.make();
    refined->destroy();
    return made ? made : this;
}
