// The four-sided dome surface: a B-surface bounded by four sides, and its control net pushed so
// that it passes through an apex while the boundary stays where it is.
#include "geometry/gcBsurface.h"
#include "geometry/gcBcurve.h"
#include "geometry/gcBsurfaceLoft.h"
#include "geometry/gcCurve.h"
#include "brep/gcBody.h"
#include "brep/gcTopEnt.h"
#include "brep/gcWire.h"
#include "mathgeom/mgPoint.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kPointTolerance = 1e-8;

bool same(const mgPoint_c& a, const mgPoint_c& b) { return a.isSame(b, kPointTolerance) != 0; }

// The wire joined into one B-curve with its C0 knots smoothed; null on failure.
gcCurve_w* sideCurve(gcBody_w* wire) {
    if (wire == nullptr) return nullptr;
    gcCurve_w* curve = reinterpret_cast<gcWire_w*>(wire)->makeBsplineCurve(1.0, 1, 0, 0, 0, 0, 0, nullptr, nullptr,
                                                                             nullptr);
    if (curve == nullptr) return nullptr;
    gcCurve_w* smoothed = static_cast<gcBcurve_w*>(curve)->processC0Knots(0, 4, 0.05, 1);
    if (smoothed != nullptr && smoothed != curve) {
        curve->destroy();
        curve = smoothed;
    }
    return curve;
}

void ends(gcCurve_w* c, mgPoint_c* a, mgPoint_c* b) { c->getEndPts(a, b); }

mgPoint_c midpoint(const mgPoint_c& a, const mgPoint_c& b) {
    return mgPoint_c((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
}

// The control net in rows (homogeneous points, weight rows when rational) with its orders,
// counts and knot vectors, as getCntrlPtsNet hands it over; release frees what it holds.
struct Net {
    int dim = 0, uOrder = 0, vOrder = 0, nu = 0, nv = 0, periodic[2] = {0, 0};
    double *uKnots = nullptr, *vKnots = nullptr;
    mgPoint_c** rows = nullptr;
    double** weights = nullptr;

    void release() {
        for (int r = 0; r < nv && rows != nullptr; ++r) {
            delete[] rows[r];
            if (weights) delete[] weights[r];
        }
        delete[] rows;
        delete[] weights;
        delete[] uKnots;
        delete[] vKnots;
        rows = nullptr, weights = nullptr, uKnots = nullptr, vKnots = nullptr;
    }
};

// A linear direction of two points raised to quadratic: the middle point halves the segment (in
// homogeneous coordinates, so a rational net keeps its shape too) and the knots {a, a, b, b}
// become {a, a, a, b, b, b}. The surface does not change; the net gets the inner row or column
// the push lifts, which a bilinear patch lofted from four straight sides lacks.
void raiseTwoPointDirections(Net& net) {
    if (net.nu == 2 && net.uOrder == 2 && !net.periodic[0]) {
        for (int r = 0; r < net.nv; ++r) {
            auto* row = new mgPoint_c[3]{net.rows[r][0], midpoint(net.rows[r][0], net.rows[r][1]), net.rows[r][1]};
            delete[] net.rows[r];
            net.rows[r] = row;
            if (net.weights) {
                auto* w = new double[3]{net.weights[r][0], (net.weights[r][0] + net.weights[r][1]) / 2,
                                        net.weights[r][1]};
                delete[] net.weights[r];
                net.weights[r] = w;
            }
        }
        const double a = net.uKnots[0], b = net.uKnots[3];
        delete[] net.uKnots;
        net.uKnots = new double[6]{a, a, a, b, b, b};
        net.nu = 3, net.uOrder = 3;
    }
    if (net.nv == 2 && net.vOrder == 2 && !net.periodic[1]) {
        auto** rows = new mgPoint_c*[3]{net.rows[0], new mgPoint_c[size_t(net.nu)], net.rows[1]};
        for (int c = 0; c < net.nu; ++c) rows[1][c] = midpoint(net.rows[0][c], net.rows[1][c]);
        delete[] net.rows;
        net.rows = rows;
        if (net.weights) {
            auto** w = new double*[3]{net.weights[0], new double[size_t(net.nu)], net.weights[1]};
            for (int c = 0; c < net.nu; ++c) w[1][c] = (net.weights[0][c] + net.weights[1][c]) / 2;
            delete[] net.weights;
            net.weights = w;
        }
        const double a = net.vKnots[0], b = net.vKnots[3];
        delete[] net.vKnots;
        net.vKnots = new double[6]{a, a, a, b, b, b};
        net.nv = 3, net.vOrder = 3;
    }
}

} // namespace

gcSurface_w* gcBsurface_w::createFourSidedSurface(gcBody_w* side1, gcBody_w* side3, gcBody_w* side2,
                                                  gcBody_w* side4) {
    gcCurve_w* c[4] = {sideCurve(side1), sideCurve(side3), sideCurve(side2), sideCurve(side4)};
    auto cleanup = [&] {
        for (gcCurve_w* x : c)
            if (x != nullptr) x->destroy();
    };
    for (gcCurve_w* x : c)
        if (x == nullptr) {
            cleanup();
            return nullptr;
        }
    mgPoint_c a[4], b[4];
    for (int i = 0; i < 4; ++i) ends(c[i], &a[i], &b[i]);
    // C0 and C2 start at their common corner.
    if (same(a[0], b[2])) {
        c[2]->reverse();
    } else if (same(b[0], a[2])) {
        c[0]->reverse();
    } else if (same(b[0], b[2])) {
        c[0]->reverse();
        c[2]->reverse();
    }
    for (int i = 0; i < 4; ++i) ends(c[i], &a[i], &b[i]);
    if (same(b[1], b[2])) c[1]->reverse();  // C1 starts where C2 ends
    if (same(b[3], b[0])) c[3]->reverse();  // C3 starts where C0 ends
    gcCurve_w* sections[2] = {c[0], c[1]};
    gcCurve_w* guides[2] = {c[2], c[3]};
    gc_makeBcurvesCompatible(2, sections, 0);
    gc_makeBcurvesCompatible(2, guides, 0);
    c[0] = sections[0], c[1] = sections[1], c[2] = guides[0], c[3] = guides[1];
    gcSurface_w* surface = gc_makeSurfaceFromBoundaryCurves(c[0], c[1], c[2], c[3]);
    cleanup();
    return surface;
}

gcBsurface_w* gcBsurface_w::forceBsurfaceThroughApex(mgPoint_c const& apex) {
    auto* asTop = reinterpret_cast<gcTopEnt_w*>(this);
    mgPoint_c nearest;
    double uv[2] = {0.0, 0.0}, distance = 0.0;
    if (!asTop->closestPointOn(apex, &nearest, uv, &distance, nullptr)) return nullptr;
    distance = std::fabs(distance);
    if (distance <= kPointTolerance) return static_cast<gcBsurface_w*>(copy());

    Net net;
    if (getCntrlPtsNet(0.0, 0, 0, 0, &net.dim, &net.uOrder, &net.vOrder, &net.nu, &net.nv, net.periodic, &net.uKnots,
                       &net.vKnots, &net.rows, &net.weights) == nullptr ||
        net.rows == nullptr) {
        net.release();
        return nullptr;
    }
    raiseTwoPointDirections(net);
    if (net.nu < 3 || net.nv < 3) {
        net.release();
        return nullptr;
    }
    const int dim = net.dim, uOrder = net.uOrder, vOrder = net.vOrder, nu = net.nu, nv = net.nv;
    int* periodic = net.periodic;
    double *uKnots = net.uKnots, *vKnots = net.vKnots;
    mgPoint_c** rows = net.rows;
    double** weights = net.weights;
    const bool rational = dim == 4 && weights != nullptr;
    auto weightAt = [&](int r, int c) { return rational ? weights[r][c] : 1.0; };

    // Parameters of the nearest surface point of every control point, smoothed inside.
    using Grid = std::vector<std::vector<double>>;
    const Grid zero(static_cast<size_t>(nv), std::vector<double>(static_cast<size_t>(nu), 0.0));
    Grid s = zero, t = zero, f = zero;
    for (int r = 0; r < nv; ++r)
        for (int c = 0; c < nu; ++c) {
            const double w = weightAt(r, c);
            const mgPoint_c p(rows[r][c].x / w, rows[r][c].y / w, rows[r][c].z / w);
            mgPoint_c foot;
            double puv[2] = {0.0, 0.0};
            asTop->closestPointOn(p, &foot, puv, nullptr, nullptr);
            s[r][c] = puv[0];
            t[r][c] = puv[1];
        }
    for (auto* x : {&s, &t})
        for (int r = 1; r < nv - 1; ++r)
            for (int c = 1; c < nu - 1; ++c) {
                auto& m = *x;
                if (m[r][c] > m[r + 1][c])
                    m[r][c] = (m[r - 1][c] + m[r + 1][c]) / 2;
                else if (m[r][c] > m[r][c + 1])
                    m[r][c] = (m[r][c - 1] + m[r][c + 1]) / 2;
            }
    const int nuKnots = periodic[0] ? nu + 1 : nu + uOrder, nvKnots = periodic[1] ? nv + 1 : nv + vOrder;
    const double cu = (uKnots[0] + uKnots[nuKnots - 1]) / 2, hu = (uKnots[nuKnots - 1] - uKnots[0]) / 2;
    const double cv = (vKnots[0] + vKnots[nvKnots - 1]) / 2, hv = (vKnots[nvKnots - 1] - vKnots[0]) / 2;
    for (int r = 0; r < nv; ++r)
        for (int c = 0; c < nu; ++c) {
            const bool boundary = r == 0 || r == nv - 1 || c == 0 || c == nu - 1;
            const double a = hv * hv - (t[r][c] - cv) * (t[r][c] - cv), b = hu * hu - (s[r][c] - cu) * (s[r][c] - cu);
            f[r][c] = boundary ? 0.0 : std::sqrt(std::max(0.0, a)) * std::sqrt(std::max(0.0, b));
        }

    // The lift of the surface point at (u, v) for a unit push: the net (s, t, f) evaluated there.
    auto** liftRows = new mgPoint_c*[size_t(nv)];
    for (int r = 0; r < nv; ++r) {
        liftRows[r] = new mgPoint_c[size_t(nu)];
        for (int c = 0; c < nu; ++c) {
            const double w = weightAt(r, c);
            liftRows[r][c] = mgPoint_c(s[r][c] * w, t[r][c] * w, f[r][c] * w);
        }
    }
    gcSurface_w* lift = makeFromNet(dim, uOrder, vOrder, nu, nv, liftRows, weights, uKnots, vKnots, periodic, 0);
    for (int r = 0; r < nv; ++r) delete[] liftRows[r];
    delete[] liftRows;
    mgPoint_c lifted;
    const int evaluated = lift != nullptr && lift->evaluatePoint(uv[0], uv[1], &lifted);
    if (lift != nullptr) lift->destroy();
    if (!evaluated || std::fabs(lifted.z) < kPointTolerance) {
        net.release();
        return nullptr;
    }
    const mgUnitVector_c d(apex - nearest);
    const double k = distance / lifted.z;
    for (int r = 0; r < nv; ++r)
        for (int c = 0; c < nu; ++c) rows[r][c] += (f[r][c] * k * weightAt(r, c)) * d;
    return static_cast<gcBsurface_w*>(makeFromNet(dim, uOrder, vOrder, nu, nv, rows, weights, uKnots, vKnots, periodic, 1));
}
