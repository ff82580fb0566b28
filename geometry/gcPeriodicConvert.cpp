/*
 * Turns periodic B-spline data into clamped data by letting the kernel do the knot insertion and
 * then rearranging the arrays. The data go into a temporary kernel curve, whose seam knot is
 * raised to full multiplicity before it is read back. Only then can one period be cut out by
 * taking control points cyclically and padding the knots at both ends. Two-dimensional points make
 * the trip with an extra zero coordinate that is dropped at the end.
 */
#include "geometry/gcPeriodicConvert.h"
#include "geometry/gcBcurve.h"
#include "geometry/gcBcurveInternal.h"
#include "geometry/gcBsurface.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcNumberList.h"
#include "edsps/ki.h"
#include "edsps/tokens.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// End knots this close count as one when the end multiplicities are read.
constexpr double kSameEndKnot = 1e-11;

// Leading and trailing runs of knots equal to the first and the last, each counted from 1.
void endRuns(const double* knots, int count, int* lead, int* trail) {
    int c = 1, d = 1;
    while (c < count && std::fabs(knots[c] - knots[0]) <= kSameEndKnot) ++c;
    while (d < count && std::fabs(knots[count - 1 - d] - knots[count - 1]) <= kSameEndKnot) ++d;
    *lead = c;
    *trail = d;
}

// Inserts value into the kernel entity until the kernel refuses it; a full multiplicity is
// reached within order tries, the bound guards against a kernel that never refuses.
void insertUntilRefused(int tag, double value, int direction, int order) {
    for (int tries = 0; tries < order + 2; ++tries) {
        int ifail = 0;
        gc_kernelCall([&] { ADPAPE(&tag, &value, &direction, &ifail); });
        // A refusal is the normal end of the loop and tells that the multiplicity is full, so it
        // is not reported as an error.
        if (ifail != 0) return;
    }
}

} // namespace

// With order 3, knots 0, 1, 2, 2 and extra 3 there are 7 places: the given knots fill places 2 to
// 5, places 0 and 1 repeat the 0, and place 6 becomes 0 + 2 - 0 = 2. The result 0, 0, 0, 1, 2, 2,
// 2 is clamped at both ends.
void replicate_periodic_knots(double** out, int order, int count, double* knots, int extra) {
    if (!out || !knots || count < 1 || order < 1) return;
    const int total = std::max(count + extra, 1);
    std::vector<double> v(size_t(total), knots[0]);
    for (int i = 0; i < count && order - 1 + i < total; ++i) v[size_t(order - 1 + i)] = knots[i];
    for (int pos = order - 2; pos >= 0; --pos)
        if (pos < total) v[size_t(pos)] = knots[0];
    // Filled from the back while j runs from the front; as long as j is below order, v[j] is the
    // first knot and the entry equals the last one.
    for (int pos = total - 1, j = 0; pos >= count + order - 1; --pos, ++j)
        v[size_t(pos)] = v[size_t(std::min(order - 1, total - 1))] + knots[count - 1] - v[size_t(j)];
    *out = gc_newArrayCopy(v);
}

void standardise_periodic_curve(double** ctrlOut, int* nCtrlOut, double** knotsOut, double* ctrlPts, int dim,
                                int order, int nCtrl, double* knots) {
    if (!ctrlPts || !knots || nCtrl < 1 || dim < 1) return;
    int c = 0, d = 0;
    endRuns(knots, nCtrl + 1, &c, &d);
    // For order 3, 3 control points and knots 0, 1, 2, 2 the runs are c = 1 and d = 2, so e = 3 +
    // 3 - 1 - 2 + 1 = 4. The points taken are 0, 1, 2 and 0 again, which closes the curve.
    const int e = order + nCtrl - c - d + 1;
    if (e < 1) return;
    std::vector<double> pts(size_t(e) * size_t(dim));
    for (int i = 0; i < e; ++i)
        std::copy(ctrlPts + size_t(i % nCtrl) * size_t(dim), ctrlPts + size_t(i % nCtrl + 1) * size_t(dim),
                  pts.begin() + size_t(i) * size_t(dim));
    if (ctrlOut) *ctrlOut = gc_newArrayCopy(pts);
    if (nCtrlOut) *nCtrlOut = e;
    // This extra makes the knot count nCtrl + 1 + 2 * order - c - d, which is exactly order + e,
    // the length a clamped vector needs for e points.
    if (knotsOut) replicate_periodic_knots(knotsOut, order, nCtrl + 1, knots, 2 * order - c - d);
}

// The old array is not freed although *pts is overwritten, so the caller must keep its own pointer
// to it.
void promoteSPDimension(int* dim, int count, double** pts) {
    if (!dim || !pts || !*pts || count < 0) return;
    const int d = *dim;
    std::vector<double> v(size_t(count) * size_t(d + 1), 0.0);
    for (int i = 0; i < count; ++i)
        std::copy(*pts + size_t(i) * size_t(d), *pts + size_t(i + 1) * size_t(d), v.begin() + size_t(i) * size_t(d + 1));
    *pts = gc_newArrayCopy(v);
    *dim = d + 1;
}

// The last coordinate of each point is dropped whatever its value; a dimension below 2 is refused
// so that at least one coordinate remains.
void demoteSPDimension(int* dim, int count, double** pts) {
    if (!dim || !pts || !*pts || count < 0 || *dim < 2) return;
    const int d = *dim;
    std::vector<double> v(size_t(count) * size_t(d - 1));
    for (int i = 0; i < count; ++i)
        std::copy(*pts + size_t(i) * size_t(d), *pts + size_t(i) * size_t(d) + size_t(d - 1),
                  v.begin() + size_t(i) * size_t(d - 1));
    *pts = gc_newArrayCopy(v);
    *dim = d - 1;
}

void convertToNonPeriodic(int promote2D, int* dim, int order, int nCtrl, double* knots, double* ctrlPts,
                          int* nKnotsOut, int* nCtrlOut, double** knotsOut, double** ctrlOut) {
    if (!dim || !knots || !ctrlPts || nCtrl < 1) return;
    int d = *dim;
    double* pts = ctrlPts;
    if (promote2D) promoteSPDimension(&d, nCtrl, &pts);
    gcBcurveData_c in;
    in.dim = d;
    in.order = order;
    in.nCtrl = nCtrl;
    in.nProps = 1;
    in.ctrl.assign(pts, pts + size_t(nCtrl) * size_t(d));
    in.knots.assign(knots, knots + nCtrl + 1);
    // Only the raised copy belongs to this function; without promotion pts is still the caller's
    // array.
    if (pts != ctrlPts) delete[] pts;
    gcBcurve_w* temp = gc_makeBcurve(in);
    if (!temp) return;
    insertUntilRefused(temp->tag(), knots[nCtrl], edsps::KNOT_DIRECTION_CURVE, order);
    gcBcurveData_c back;
    const bool read = gc_readBcurve(temp->tag(), &back);
    // Destroyed before the read is judged, so the temporary curve goes away on failure too.
    temp->destroy();
    if (!read) return;
    double* outPts = nullptr;
    double* outKnots = nullptr;
    int e = 0;
    standardise_periodic_curve(&outPts, &e, &outKnots, back.ctrl.data(), back.dim, back.order, back.nCtrl,
                               back.knots.data());
    if (!outPts) return;
    int outDim = back.dim;
    if (promote2D) {
        double* lowered = outPts;
        demoteSPDimension(&outDim, e, &lowered);
        delete[] outPts;
        outPts = lowered;
    }
    *dim = outDim;
    if (nCtrlOut) *nCtrlOut = e;
    if (nKnotsOut) *nKnotsOut = order + e;
    // A result the caller did not ask for is deleted here, since nobody else would hold its
    // pointer.
    if (ctrlOut) *ctrlOut = outPts; else delete[] outPts;
    if (knotsOut) *knotsOut = outKnots; else delete[] outKnots;
}
