// Curves: a line, a quarter arc and a line joined into one B-curve, a knot inserted into it, and
// a B-curve fitted through twenty points of a helix, with lengths, knot counts and the largest
// deviation.
#include "demo/demoSection.h"
#include "geometry/gcBcurve.h"
#include "geometry/gcBcurveFit.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgPoint.h"
#include "edsps/ki.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A degree 1 B-curve: the doubled end knots clamp it to its two control points, so the parameter
// runs from 0 at a to 1 at b.
gcCurve_w* straight(const mgPoint_c& a, const mgPoint_c& b) {
    double knots[] = {0, 0, 1, 1}, ctrl[] = {a.x, a.y, a.z, b.x, b.y, b.z};
    return gcBcurve_w::make(3, 2, 2, 0, knots, ctrl);
}

// The arc of radius 2 about the z axis from (2, 0, 0) to (0, 2, 0).
gcCurve_w* quarterArc() {
    double centre[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, r = 2.0, t0 = 0.0, t1 = kPi / 2;
    int circle = 0, arc = 0, fail = 0;
    gc_kernelCall([&] { CRCICU(centre, axis, &r, &circle, &fail); });
    if (fail != 0) return nullptr;
    // The arc is the circle cut to the parameters 0 to pi/2, so it needs the circle's tag from the
    // call before.
    gc_kernelCall([&] { CRTRCU(&circle, &t0, &t1, &arc, &fail); });
    return fail == 0 ? gc_wrap<gcCurve_w>(arc) : nullptr;
}

// Radius 3, rising 0.5 per radian, which makes the speed in s a constant sqrt(9.25).
mgPoint_c helix(double s) { return mgPoint_c(3 * std::cos(s), 3 * std::sin(s), 0.5 * s); }

} // namespace

ZEP_DEMO_SECTION(25, "Curves") {
    gc_StartEngine(0, 0, 0);
    // Each piece starts where the one before ends and in the same direction: along +y at (2, 0, 0)
    // and along -x at (0, 2, 0). The lengths should sum to 3 + pi + 3, about 9.141593.
    gcCurve_w* chain[3] = {straight(mgPoint_c(2, -3, 0), mgPoint_c(2, 0, 0)), quarterArc(),
                           straight(mgPoint_c(0, 2, 0), mgPoint_c(-3, 2, 0))};
    double pieces = 0.0;
    for (gcCurve_w* c : chain) pieces += c ? c->getLength(nullptr) : 0.0;
    gcCurve_w* joined = gc_joinCurvesToBcurve(3, chain, 0, 0, 0, 0, nullptr, nullptr);
    if (joined) {
        // Both pointers name one object, so points evaluated through joined after the insertion
        // come from the changed curve.
        auto* b = reinterpret_cast<gcBcurve_w*>(joined);
        std::printf("line + arc + line: pieces %.6f, joined B-curve %.6f, %d knots\n", pieces,
                    joined->getLength(nullptr), b->getKnots(nullptr, nullptr));
        double r[2] = {};
        joined->getEndParams(r, nullptr);
        // Three tenths of the way along the parameter range, so the new knot falls strictly inside
        // it.
        const double t = r[0] + 0.3 * (r[1] - r[0]);
        mgPoint_c before;
        // Has to be sampled before the insertion. A knot inserted into a B-curve leaves its shape
        // alone, so the same parameter should give the same point afterwards, up to rounding.
        joined->getParamPnt(t + 0.01, &before, nullptr, nullptr, nullptr);
        const int inserted = b->insertKnot(t, nullptr);
        mgPoint_c after;
        joined->getParamPnt(t + 0.01, &after, nullptr, nullptr, nullptr);
        std::printf("knot inserted at %.4f: %s, %d knots, shape moved by %.1e\n", t, inserted ? "yes" : "no",
                    b->getKnots(nullptr, nullptr), (after - before).len());
    } else {
        std::printf("line + arc + line: not joined\n");
    }

    std::vector<mgPoint_c> points;
    // Dividing by 19 puts the twentieth point exactly at the end of the second turn, s = 4 pi. The
    // product is already a double, so the division keeps its fraction.
    for (int i = 0; i < 20; ++i) points.push_back(helix(4 * kPi * i / 19));
    const double fitTol = 1e-3;
    int kept = 0;
    gcCurve_w* fitted = gc_fitBcurveToPoints(20, points.data(), fitTol, nullptr, nullptr, nullptr, &kept, nullptr,
                                             nullptr, nullptr);
    if (fitted) {
        double worst = 0.0;
        for (const mgPoint_c& p : points) {
            double t = 0.0, d = 0.0;
            fitted->getNearestPt(p, &t, nullptr, &d);
            worst = std::max(worst, d);
        }
        double worstHelix = 0.0;  // between the fit points, against the helix itself
        for (int i = 0; i < 400; ++i) {
            // Since 399 is 21 x 19, every 21st sample falls on a fit point and the other samples
            // lie between them, where the fit was given no data.
            const double s = 4 * kPi * i / 399;
            double t = 0.0, d = 0.0;
            fitted->getNearestPt(helix(s), &t, nullptr, &d);
            worstHelix = std::max(worstHelix, d);
        }
        // The exact helix length is speed times range, 4 pi sqrt(3^2 + 0.5^2), about 38.219, for
        // comparison with the fitted curve's length.
        std::printf("helix fitted through 20 points (tolerance %.0e, %d kept): length %.6f (helix %.6f), %d knots, "
                    "largest deviation %.1e at the points, %.1e from the helix\n",
                    fitTol, kept, fitted->getLength(nullptr), 4 * kPi * std::sqrt(9.0 + 0.25),
                    reinterpret_cast<gcBcurve_w*>(fitted)->getKnots(nullptr, nullptr), worst, worstHelix);
    } else {
        std::printf("helix: no fit\n");
    }
    gc_StopEngine();
}
