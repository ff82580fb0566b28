// Conversions of gcCurve_w: reversed copies, B-curve copies (exact where the kernel can, else
// within a tolerance), the B-curve piece between two points and the B-curve form between two
// points. B-curve results run over [0, 1].
#include "geometry/gcCurve.h"
#include "geometry/gcBcurve.h"
#include "brep/gcTopEnt.h"
#include "kernel/gcKernelLock.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include <algorithm>
#include <cmath>

namespace {
constexpr double kToleranceUnit = 1e-5;
// With the unit above, this makes 0.002 the smallest usable factor in makeBsplineCurve.
constexpr double kSmallestTolerance = 2e-8;
constexpr double kOnEnd = 1e-6;
// Compares parameters, while kOnEnd compares lengths, though the numbers are equal.
constexpr double kSameParam = 1e-6;
constexpr double kKnotSnap = 0.001;

int curveKind(int tag) {
    int type = 0, ifail = 0;
    double p[3], v1[3], v2[3], r1 = 0.0, r2 = 0.0;
    gc_kernelCall([&] { OUTCUR(&tag, &type, p, v1, v2, &r1, &r2, &ifail); });
    return ifail == 0 ? type : 0;
}

int trimRaw(int basis, double t0, double t1) {
    int b = basis, result = 0, ifail = 0;
    gc_kernelCall([&] { CRTRCU(&b, &t0, &t1, &result, &ifail); });
    return ifail == 0 ? result : 0;
}

// The unit form of a B-curve: a new curve replaces the old (deleted), the same one is kept, and
// null leaves the old one as the result.
gcCurve_w* toUnit(gcCurve_w* bcurve) {
    if (!bcurve) return nullptr;
    gcCurve_w* unit = gc_wrap<gcBcurve_w>(bcurve->tag())->reparametrizeToUnit();
    if (!unit) return bcurve;
    if (unit != bcurve) bcurve->destroy();
    return unit;
}

// Closest point on the curve: its parameter and distance.
bool closest(gcCurve_w* curve, const mgPoint_c& p, double* t, double* d) {
    mgPoint_c nearest;
    return gc_wrap<gcTopEnt_w>(curve->tag())->closestPointOn(p, &nearest, t, d, nullptr) != 0;
}

bool nearEnd(const mgPoint_c& p, const mgPoint_c& e0, const mgPoint_c& e1) {
    return (p - e0).len() < kOnEnd || (p - e1).len() < kOnEnd;
}

// Parameters within 0.001 of the knot range of a distinct knot move onto it (later knots win).
void snapToKnots(gcCurve_w* curve, double* tP, double* tQ) {
    double* knots = nullptr;
    const int n = gc_wrap<gcBcurve_w>(curve->tag())->getDistinctKnots(&knots, nullptr, nullptr);
    if (n > 0 && knots) {
        // With knots from 0 to 10 the reach is 0.01, so 3.995 moves to 4. This avoids a sliver of
        // a span beside a knot when the curve is trimmed.
        const double w = (knots[n - 1] - knots[0]) * kKnotSnap;
        for (int i = 0; i < n; ++i) {
            if (std::fabs(knots[i] - *tP) < w) *tP = knots[i];
            if (std::fabs(knots[i] - *tQ) < w) *tQ = knots[i];
        }
    }
    delete[] knots;
}
} // namespace

// An untrimmed curve is copied and the copy reversed. A trimmed one has its basis reversed by
// recursion and is then trimmed anew, with the old end point as the start.
gcCurve_w* gcCurve_w::makeReverseCopy() {
    if (isNull()) return nullptr;
    if (identity() != trimmedType()) {
        gcCurve_w* c = copy();
        return c ? c->reverse() : nullptr;
    }
    gcCurve_w* basis = nullptr;
    mgPoint_c s, e;
    double t0 = 0.0, t1 = 0.0;
    if (!getTrimmedCurveData(&basis, &s, &e, &t0, &t1)) return nullptr;
    gcCurve_w* reversed = basis->makeReverseCopy();
    if (!reversed) return nullptr;
    double a = 0.0, b = 0.0;
    int result = 0;
    // Parameters are looked up from the points because reversal changes them. If it maps t to 10 -
    // t, a trim from 2 to 5 becomes one from 5 to 8.
    if (reversed->getPtParam(e, &a) && reversed->getPtParam(s, &b)) {
        result = trimRaw(reversed->tag(), a, b);
        // If the kernel refuses the limits in that order, they are tried once more in rising
        // order.
        if (result == 0) result = trimRaw(reversed->tag(), std::min(a, b), std::max(a, b));
    }
    // The trim bounds its own copy of the reversed basis, which is nobody's afterwards.
    reversed->destroy();
    return gc_wrap<gcCurve_w>(result);
}

// Converts the given interval, or the curve's whole parameter range when interval is null. The
// source curve is left in place, and the result is a separate curve.
gcCurve_w* gcCurve_w::makePkBcurve(gcCurve_w* curve, int option1, int option2, double tolerance,
                                   double* interval, int* exact) {
    if (!curve) return nullptr;
    PK_INTERVAL_t range{};
    if (interval) {
        range.value[0] = interval[0];
        range.value[1] = interval[1];
    } else {
        PK_PARAM_sf_t param{};
        const int c = curve->tag();
        if (gc_kernelCall([&] { return PK_CURVE_ask_param(c, &param); }) != 0) return nullptr;
        range.value[0] = param.range[0];
        range.value[1] = param.range[1];
    }
    PK_ENTITY_t bcurve = 0;
    int exactness = 0;
    const int c = curve->tag();
    // The kernel call takes option2 before option1, the reverse of this method's own order.
    if (gc_kernelCall([&] {
            return PK_CURVE_make_bcurve(c, range, option2, option1, tolerance, &bcurve, &exactness);
        }) > 0)
        return nullptr;
    if (exact) *exact = exactness == 1 ? 1 : 0;
    return toUnit(gc_wrap<gcCurve_w>(bcurve));
}

// May return this, a new curve or null, so a caller must compare the result with the source before
// destroying either.
gcCurve_w* gcCurve_w::makeBsplineCurve(double factor, int keepEllipse, int keepCircle, int keepLine,
                                       int option1, int option2) {
    if (isNull()) return nullptr;
    const int kind = curveKind(tag());
    auto kept = [&](int k) {
        return (keepLine && k == lineType()) || (keepCircle && k == circleType()) ||
               (keepEllipse && k == ellipseType());
    };
    if (kept(kind) || (kind == splineCurveType() && option1 == 0 && option2 == 0)) return this;
    if (kind == trimmedType()) {
        gcCurve_w* basis = nullptr;
        mgPoint_c s, e;
        double t0 = 0.0, t1 = 0.0;
        // A trimmed line, circle or ellipse counts as its basis for the keep flags and is returned
        // still trimmed; a trimmed spline goes on to be converted.
        if (getTrimmedCurveData(&basis, &s, &e, &t0, &t1)) {
            const int basisKind = curveKind(basis->tag());
            if (basisKind != splineCurveType() && kept(basisKind)) return this;
        }
    }
    const double tolerance = factor * kToleranceUnit;
    // A factor of 0.001 gives 1e-8 and is refused. Curves returned unchanged above never reach
    // this test, whatever the factor.
    if (tolerance < kSmallestTolerance) return nullptr;
    return makePkBcurve(this, option1, option2, tolerance, nullptr, nullptr);
}

// Projects P and Q onto the curve, trims between the two parameters, converts the piece and, where
// needed, adjusts its ends. On a closed curve two arcs qualify, and side chooses between them. The
// result can be this itself, and this may be left reversed.
gcCurve_w* gcCurve_w::makeTrimmedBsplineCurve(mgPoint_c const& P, mgPoint_c const& Q, mgPoint_c* side) {
    if (isNull()) return nullptr;
    mgPoint_c e0, e1;
    getEndPts(&e0, &e1);
    const bool isBcurve = curveType(0) == splineCurveType();
    if (isBcurve && nearEnd(P, e0, e1) && nearEnd(Q, e0, e1)) return this;
    const bool closed = e0 == e1;
    if (closed && P == Q && P == e0 && isBcurve) return this;

    double tP = 0.0, tQ = 0.0, dP = 0.0, dQ = 0.0;
    if (!closest(this, P, &tP, &dP) || !closest(this, Q, &tQ, &dQ)) return nullptr;
    if (isBcurve) snapToKnots(this, &tP, &tQ);
    // Points that project to the same parameter leave nothing to trim.
    if (std::fabs(tP - tQ) < kSameParam) return nullptr;

    gcCurve_w* piece = nullptr;
    if (!closed) {
        piece = gcTrimmedCurve_w::make(this, std::min(tP, tQ), std::max(tP, tQ));
    } else {
        auto closedPiece = [&](double a, double b) -> gcCurve_w* {
            bool reversed = false;
            // A falling pair is handled by reversing the curve and mirroring the parameters in its
            // range: over 0 to 1, 0.8 and 0.3 become 0.2 and 0.7. The curve stays reversed
            // afterwards, so earlier parameters no longer apply to it.
            if (b < a) {
                double range[2] = {};
                getEndParams(range, nullptr);
                reverse();
                a = range[0] + range[1] - a;
                b = range[0] + range[1] - b;
                reversed = true;
            }
            gcCurve_w* p = gcTrimmedCurve_w::make(this, a, b);
            if (p && reversed) p->reverse();
            return p;
        };
        piece = closedPiece(tP, tQ);
        // A side point equal to P or Q lies on both arcs and can't choose between them.
        if (piece && side && !(*side == P) && !(*side == Q)) {
            double ts = 0.0, ds = 0.0;
            if (closest(piece, *side, &ts, &ds) && ds > kOnEnd) {
                // The other arc: the curve is turned round and the piece runs from P to Q along
                // it, on through the seam of a periodic curve. (Turning the curve back again
                // before trimming would give the first arc once more, reversed.)
                piece->destroy();
                // Cleared so that the null test below catches the case where no other arc is made,
                // instead of using the destroyed piece.
                piece = nullptr;
                reverse();
                // Parameters must be measured afresh, since the curve has just been reversed and
                // may have been reversed in closedPiece too.
                if (!closest(this, P, &tP, &dP) || !closest(this, Q, &tQ, &dQ)) return nullptr;
                if (isBcurve) snapToKnots(this, &tP, &tQ);
                double range[2] = {};
                int periodic = 0;
                getEndParams(range, &periodic);
                // Over a range of 0 to 1, P at 0.8 and Q at 0.3 give a trim from 0.8 to 1.3.
                // Without a period a falling pair makes no piece, and the method returns null.
                if (tQ < tP && periodic) tQ += range[1] - range[0];
                if (tQ > tP) piece = gcTrimmedCurve_w::make(this, tP, tQ);
            }
        }
    }
    if (!piece) return nullptr;
    // Factor 1.0 means a tolerance of 1e-5, and with no keep flags set a trimmed line or arc is
    // converted too.
    gcCurve_w* bcurve = piece->makeBsplineCurve(1.0, 0, 0, 0, 0, 0);
    // The piece is temporary and goes even when the conversion failed, unless it was itself
    // returned as the result.
    if (bcurve != piece) piece->destroy();
    if (!bcurve) return nullptr;
    // makePkBcurve already gives [0, 1]; a unit curve comes back unchanged.
    gcCurve_w* unit = toUnit(bcurve);
    // P or Q lay off the curve, so the piece ends at the nearest points instead; replacing the end
    // control points closes that gap.
    if (dP > kOnEnd || dQ > kOnEnd) {
        mgPoint_c p = P, q = Q;
        gcCurve_w* moved = gc_wrap<gcBcurve_w>(unit->tag())->replaceEndCtrlPoints(&p, &q);
        // When no separate curve comes back, unit remains the result.
        if (moved && moved != unit) {
            unit->destroy();
            return moved;
        }
    }
    return unit;
}

// Reads two entries from points, so the array must hold both.
gcCurve_w* gcCurve_w::getBcurveFromGeneralCurve(mgPoint_c* points) {
    if (isNull() || !points) return nullptr;
    gcCurve_w* curve = this;
    // For a trimmed curve the kernel gets the base curve, so the two points are not tied to the
    // trim's own limits.
    if (identity() == trimmedType()) {
        curve = gc_wrap<gcTrimmedCurve_w>(tag())->getBaseCurve();
        if (!curve) return nullptr;
    }
    double xyz[6] = {points[0].x, points[0].y, points[0].z, points[1].x, points[1].y, points[1].z};
    int c = curve->tag(), bcurve = 0, status = -1, ifail = 0;
    gc_kernelCall([&] { CRCUPC(&c, xyz, &bcurve, &status, &ifail); });
    return ifail == 0 ? gc_wrap<gcCurve_w>(bcurve) : nullptr;
}
