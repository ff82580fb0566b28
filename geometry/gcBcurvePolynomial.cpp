// Conversion between B-curve data and piecewise-polynomial segments through the kernel.
#include "geometry/gcBcurve.h"
#include "geometry/gcBcurveInternal.h"
#include "brep/gcBody.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcNumberList.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"

#include <algorithm>
#include <vector>

namespace {
// Segment starts closer than this to the previous segment's end are moved onto it.
constexpr double kSnapSquared = 2e-6;
} // namespace

// The arrays work both ways: knots and ctrlPts bring in the B-curve and are overwritten with
// breaks and coefficients on success. A return of 0 leaves them as they were.
int gcBcurve_w::convertBspl2Pspl(int breakCap, int coefCap, int* dim, int* order, int* periodic, int* nCtrl,
                                 double* const knots, double* const ctrlPts, int* nSegments, int* nBreaks) const {
    if (!dim || !order || !periodic || !nCtrl || !knots || !ctrlPts || !nSegments || !nBreaks) return 0;
    if (*dim < 1 || *nCtrl < 1 || *order < 1) return 0;
    gcBcurveData_c data;
    data.dim = *dim;
    data.order = *order;
    data.nCtrl = *nCtrl;
    data.nProps = *periodic == 1 ? 1 : 0;
    data.ctrl.assign(ctrlPts, ctrlPts + size_t(*nCtrl) * size_t(*dim));
    data.knots.assign(knots, knots + data.knotCount());
    gcBcurve_w* temp = gc_makeBcurve(data);
    if (!temp) return 0;
    int tag = temp->tag(), basis = edsps::POLY_BASIS_POWER, d = 0, k = 0, s = 0, ifail = 0;
    gcRealList_c coefs;
    gc_kernelCall([&] { OUPWPC(&tag, &basis, coefs, &d, &k, &s, &ifail); });
    int result = 0;
    if (ifail == 0) {
        *nBreaks = s + 1;
        // Nothing is copied unless both capacities suffice, but the break count is already stored,
        // so a refused caller can see how many breaks there are. A cubic in 3D with 5 segments
        // needs 6 breaks and 3 * 4 * 5 = 60 coefficients.
        if (breakCap >= s + 1 && coefCap >= d * k * s && coefs.count() >= d * k * s) {
            coefs.getAt(0, d * k * s, ctrlPts);
            *dim = d;
            *order = k;
            *nSegments = s;
            // Breaks are segment indices 0..s, not the curve's knot values, so the spacing of the
            // original knots is not handed back.
            for (int i = 0; i <= s; ++i) knots[i] = double(i);
            result = 1;
        }
    }
    temp->destroy();
    return result;
}

// Works in place on coefficients: scaling and the joining of segments both change the caller's
// array. Returns null on bad input or when the kernel refuses the data.
gcBcurve_w* gcBcurve_w::convertPcurveToBcurve(int dim, int order, int nSegments, double* coefficients, int basis,
                                              double* transform, double scale) {
    if (!coefficients || dim < 3 || order < 1 || nSegments < 1) return nullptr;
    const long total = long(dim) * order * nSegments;
    if (scale != 0.0 && scale != 1.0)
        for (long i = 0; i < total; ++i) coefficients[i] *= scale;
    if (basis != edsps::POLY_BASIS_BEZIER && basis != edsps::POLY_BASIS_HERMITE && basis != edsps::POLY_BASIS_POWER &&
        basis != edsps::POLY_BASIS_TAYLOR)
        basis = edsps::POLY_BASIS_POWER;
    if (basis == edsps::POLY_BASIS_POWER) {
        // A power segment ends at the sum of its coefficients: the next one starts there.
        const long block = long(dim) * order;
        // Segments go in order, because a start moved here enters the sum that the next segment is
        // compared with. At parameter 1 all powers are 1, so x coefficients 1, 2, 3 end at 6.
        for (int j = 1; j < nSegments; ++j) {
            const double* prev = coefficients + (j - 1) * block;
            double* first = coefficients + j * block;
            double sum[3] = {0.0, 0.0, 0.0};
            for (int i = 0; i < order; ++i)
                for (int x = 0; x < 3; ++x) sum[x] += prev[long(i) * dim + x];
            // gap is a squared distance, so the constant is squared again at the test: a start
            // moves when it lies within 2e-6 of the previous end.
            double gap = 0.0;
            for (int x = 0; x < 3; ++x) gap += (first[x] - sum[x]) * (first[x] - sum[x]);
            if (gap < kSnapSquared * kSnapSquared)
                for (int x = 0; x < 3; ++x) first[x] = sum[x];
        }
    }
    int tag = 0, ifail = 0;
    gc_kernelCall([&] { CRPWPC(&dim, &order, &nSegments, coefficients, &basis, &tag, &ifail); });
    if (ifail != 0 || tag == 0) {
        gcBody_w::setIgesErrorCode(0, ifail);
        gcBody_w::setIgesErrorCount(1);
        return nullptr;
    }
    if (transform) {
        double m[16];
        std::copy(transform, transform + 12, m);
        // The twelve reals are three rows of four with the translation last in each row. The
        // coefficients were scaled already, so the translation has to follow them.
        m[3] *= scale;
        m[7] *= scale;
        m[11] *= scale;
        m[12] = m[13] = m[14] = 0.0;
        m[15] = 1.0;
        gc_kernelCall([&] {
            int xform = 0, fault = 0;
            CRETFM(m, &xform, &fault);
            // The transform is a kernel entity of its own and is deleted once it has been applied
            // to the curve.
            if (fault == 0 && xform != 0) {
                APPTRA(&tag, &xform, &fault);
                PK_ENTITY_delete(1, &xform);
            }
        });
    }
    return gc_wrap<gcBcurve_w>(tag);
}
