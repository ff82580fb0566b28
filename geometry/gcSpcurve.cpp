/*
 * Turns 2D B-spline data in a surface's (u, v) space into kernel SP-curves, trims each one and
 * hands out the trimmed curves. The data take one of three routes: straight to the kernel, through
 * a temporary 3D B-curve from which a sub-range is cut, or through a 2D B-curve split at its
 * tangent breaks and converted piece by piece. The routes fill one local list, so a fault in a
 * later step can still delete what earlier steps made. Temporary pieces are deleted before the
 * curve they were cut from.
 */
#include "geometry/gcSpcurve.h"
#include "geometry/gcPeriodicConvert.h"
#include "geometry/gcSurface.h"
#include "brep/gcBody.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcNumberList.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kShortest = 1e-8;       // parameter ranges shorter than this make nothing
constexpr double kFirstTolerance = 1e-6; // of the conversion onto the surface, doubled per try
constexpr int kConversionTries = 10;
constexpr double kReadTolerance = 1e-7;  // of the read-out of a trimmed piece

void deleteEntity(int tag) {
    if (tag == 0) return;
    gc_kernelCall([&] {
        int ifail = 0;
        DELENT(&tag, &ifail);
    });
}

// DELSEN instead of DELENT: an SP-curve refers to its surface, and the surface has to survive the
// deletion.
void deleteCurveOnly(int tag) {
    if (tag == 0) return;
    gc_kernelCall([&] {
        int ifail = 0;
        DELSEN(&tag, &ifail);
    });
}

// Any fault gives 0, and the fault code stays in *ifail for the caller to test.
int trim(int curve, double t0, double t1, int* ifail) {
    int out = 0;
    gc_kernelCall([&] { CRTRCU(&curve, &t0, &t1, &out, ifail); });
    return *ifail == 0 ? out : 0;
}

// A snapshot of the tags, so that a loop can delete curves without depending on the list. A null
// entry becomes 0, which the delete helpers skip.
std::vector<int> tagsOf(gcEntityList_c& list) {
    std::vector<int> tags;
    for (int i = 0; i < list.count(); ++i) tags.push_back(list.getAt(i) ? list.getAt(i)->tag() : 0);
    return tags;
}

// Slot 0 is written and the count set to 1, so a call leaves one code here however many pieces it
// tried.
void recordFailure(int code) {
    gcBody_w::setIgesErrorCode(0, code);
    gcBody_w::setIgesErrorCount(1);
}

} // namespace

int gcSpcurve_w::makeSubrangedSpcurve(gcSurface_w* surface, int* dim, int* order, int* nCtrl, double* ctrlPts,
                                      double* knots, int nProps, int propToken, double t0, double t1, int* count,
                                      gcEntityList_c* list) {
    if (count) *count = 0;
    if (std::fabs(t0 - t1) < kShortest) return 0;
    if (!surface || !dim || !order || !nCtrl || !ctrlPts || !knots || *nCtrl < 1) return 1;
    // The data as a 3D B-curve (periodic when the data are), trimmed and read back.
    int d = *dim;
    // The code relies on promoteSPDimension to put a new array here: raised is freed with delete[]
    // below, while ctrlPts stays the caller's and may be written again further down.
    double* raised = ctrlPts;
    promoteSPDimension(&d, *nCtrl, &raised);
    const bool periodic = nProps != 0;
    // With 6 control points of order 4, a clamped curve has 10 knots and a periodic one 7. The
    // same rule sizes the read-out of the piece.
    const int nKnots = periodic ? *nCtrl + 1 : *nCtrl + *order;
    const int props = periodic ? 1 : 0, token = edsps::BCURVE_PERIODIC;
    (void)propToken;
    int curve = 0, ifail = 0, k = *order, n = *nCtrl;
    gc_kernelCall([&] { CRBSPC(&d, &k, &n, raised, knots, &props, &token, &curve, &ifail); });
    delete[] raised;
    if (ifail != 0) return 1;
    int piece = trim(curve, t0, t1, &ifail);
    if (ifail != 0) {
        deleteEntity(curve);
        return 1;
    }
    gcRealList_c ctrlList, knotList;
    gcIntList_c propList;
    int outDim = 0, outOrder = 0, outN = 0, outProps = 0, none = 0;
    const double tol = kReadTolerance;
    gc_kernelCall([&] {
        OUBSCU(&piece, &tol, &none, nullptr, ctrlList, &outDim, &outOrder, &outN, knotList, propList, &outProps,
               &ifail);
    });
    deleteEntity(piece);
    deleteEntity(curve);
    if (ifail != 0 || outDim < 3) return 1;
    const int outKnots = outProps > 0 ? outN + 1 : outN + outOrder;
    std::vector<double> pts(static_cast<size_t>(outN * outDim)), kv(static_cast<size_t>(outKnots));
    ctrlList.getAt(0, int(pts.size()), pts.data());
    knotList.getAt(0, int(kv.size()), kv.data());
    double* lowered = pts.data();
    int d2 = outDim;
    demoteSPDimension(&d2, outN, &lowered);
    std::vector<double> uv(lowered, lowered + size_t(outN) * size_t(d2));
    delete[] lowered;
    // The piece replaces the caller's data where the arrays have room for it (a piece of a
    // clamped curve always fits; one of a periodic curve may not).
    if (outN <= *nCtrl && outKnots <= nKnots) {
        // Both counts must fit. A clamped curve of order 4 with 6 points has room for 10 knots, so
        // a piece with 5 points and 9 knots is copied back. The 7 knots of a periodic one cannot
        // take a clamped piece that needs 10; the caller's data then stay unchanged, though the
        // SP-curve is still made from the piece.
        std::copy(uv.begin(), uv.end(), ctrlPts);
        std::copy(kv.begin(), kv.end(), knots);
        *dim = d2;
        *order = outOrder;
        *nCtrl = outN;
    }
    int surf = surface->tag(), made = 0;
    const int spProps = outProps > 0 ? 1 : 0;
    gcEntityList_c local;
    // The kernel call needs a list to fill even when the caller passes none.
    gcEntityList_c* out = list ? list : &local;
    gc_kernelCall([&] {
        CRSPCU(&surf, &d2, &outOrder, &outN, uv.data(), kv.data(), &spProps, &token, &made, *out, &ifail);
    });
    if (ifail != 0) return 1;
    if (count) *count = made;
    return 0;
}

int gcSpcurve_w::makeTrimmedSpcurve(gcSurface_w* surface, int direct, int dim, int order, int nCtrl,
                                    double* ctrlPts, double* knots, int nProps, int propToken, int subrange,
                                    double t0, double t1, gcEntityList_c* result) {
    // Direct calls skip this test: without subrange the range is not used at all, and with it
    // makeSubrangedSpcurve makes the same test itself.
    if (!direct && std::fabs(t0 - t1) < kShortest) return 0;
    if (!surface || !ctrlPts || !knots || nCtrl < 1) {
        recordFailure(edsps::FAULT_NULL_ARGUMENT);
        return 0;
    }
    int surf = surface->tag();
    int failure = 0, lastCount = 0;
    gcEntityList_c made;  // the SP-curves of this call, in order
    if (direct && subrange) {
        // The caller's arrays stay as given: the subrange works on copies.
        const bool periodic = nProps != 0;
        std::vector<double> pts(ctrlPts, ctrlPts + size_t(nCtrl) * size_t(dim));
        std::vector<double> kv(knots, knots + (periodic ? nCtrl + 1 : nCtrl + order));
        int d = dim, k = order, n = nCtrl;
        failure = makeSubrangedSpcurve(surface, &d, &k, &n, pts.data(), kv.data(), nProps, propToken, t0, t1,
                                       &lastCount, &made);
    } else if (direct) {
        int ifail = 0, token = propToken;
        gc_kernelCall([&] {
            CRSPCU(&surf, &dim, &order, &nCtrl, ctrlPts, knots, &nProps, &token, &lastCount, made, &ifail);
        });
        failure = ifail;
    } else {
        // The 2D B-curve, cut at its tangent breaks, each piece converted onto the surface.
        const int props = nProps != 0 ? 1 : 0, token = edsps::BCURVE_PERIODIC;
        int curve = 0, ifail = 0;
        gc_kernelCall([&] { CRBSPC(&dim, &order, &nCtrl, ctrlPts, knots, &props, &token, &curve, &ifail); });
        failure = ifail;
        std::vector<double> breaks;
        if (failure == 0) {
            int nBreaks = 0;
            double* found = nullptr;
            failure = gc_kernelCall([&] { return PK_BCURVE_find_g1_discontinuity(curve, &nBreaks, &found); });
            // The kernel's array is copied and then freed, so no later exit has to release it. A
            // null array gives no breaks and the curve stays in one piece.
            breaks.assign(found, found + (found ? nBreaks : 0));
            if (found) gc_kernelCall([&] { return PK_MEMORY_free(found); });
        }
        const int nb = int(breaks.size());
        for (int i = 0; i <= nb && failure == 0; ++i) {
            // Breaks in ascending order cut the range into at most one piece more than there are
            // breaks. With breaks 3 and 7, the range [0, 10] gives [0, 3], [3, 7] and [7, 10]. The
            // range [4, 6] gives 4 to 3, 4 to 6 and 7 to 6; the first and last have negative
            // length and are skipped below.
            const double lower = i == 0 ? t0 : std::max(t0, breaks[size_t(i - 1)]);
            const double upper = (i < nb && t1 >= breaks[size_t(i)]) ? breaks[size_t(i)] : t1;
            if (upper - lower < kShortest) continue;
            int piece = trim(curve, lower, upper, &failure);
            if (failure != 0) break;
            double tol = kFirstTolerance;
            // The tolerance runs from 1e-6 to 5.12e-4 on the tenth try. If that fails too, its
            // fault stays in failure, which ends the outer loop and leads to the clean-up.
            for (int attempt = 0; attempt < kConversionTries; ++attempt, tol *= 2.0) {
                int one = 1, n = 0;
                gc_kernelCall([&] { CRSPTC(&surf, &piece, &tol, &one, &one, &n, made, &failure); });
                if (failure == 0) {
                    lastCount = n;
                    break;
                }
            }
            deleteEntity(piece);
        }
        deleteEntity(curve);
    }
    if (failure != 0) {
        // Pieces converted before the fault are deleted too, so the caller gets either the whole
        // result or nothing.
        for (int tag : tagsOf(made)) deleteCurveOnly(tag);
        recordFailure(failure);
        return 0;
    }
    // Each SP-curve trimmed to its part of the range.
    for (int sp : tagsOf(made)) {
        double e[2] = {0.0, 0.0};
        gc_wrap<gcCurve_w>(sp)->getEndParams(e, nullptr);
        if (direct && subrange) {
            // A curve wholly outside [t0, t1] is dropped; one that overlaps it is clamped, so [0,
            // 1] against [0.2, 0.8] becomes [0.2, 0.8].
            if (e[0] > t1 || e[1] < t0) {
                deleteCurveOnly(sp);
                continue;
            }
            if (e[0] <= t0) e[0] = t0;
            if (e[1] >= t1) e[1] = t1;
            // A curve that only touches the range gets past the first test: one over [0, 2] with
            // t0 = 2 is clamped to [2, 2] and dropped here.
            if (std::fabs(e[0] - e[1]) < kShortest) {
                deleteCurveOnly(sp);
                continue;
            }
        }
        int ifail = 0;
        // On the other routes e still holds the curve's own ends, so this trims to the full
        // length. After success sp is kept, as the trimmed curve is built on it.
        const int trimmed = trim(sp, e[0], e[1], &ifail);
        if (ifail == 0 && trimmed != 0 && result)
            result->add(gc_wrap<gcTopEnt_w>(trimmed));
        else
            deleteCurveOnly(sp);
    }
    made.removeAll();
    return lastCount > 0 ? 1 : 0;
}

void gcSpcurve_w::destroyCurveOnly() {
    if (tag() != 0) deleteCurveOnly(tag());
}
