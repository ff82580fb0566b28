/*
 * Creates, reads and converts B-surfaces through the kernel. CRBSPS builds a surface from a
 * control net and knots, OUBSPS reads one back into a BsurfData, and the get methods copy from
 * that into the caller's arrays or into new ones. In the flat net u runs fastest: point (i, j)
 * starts at (j * nu + i) * dim, and in dimension 4 the fourth real is the weight. getDataArrays
 * passes periodic surfaces through convertSurfToNonPeriodic, which raises the seam knots on a
 * temporary surface and repeats the first row or column at the end.
 */
#include "geometry/gcBsurface.h"
#include "geometry/gcPeriodicConvert.h"
#include "geometry/gcBcurve.h"
#include "geometry/gcBcurveInternal.h"
#include "geometry/gcBsurfaceInternal.h"
#include "brep/gcBody.h"
#include "mathgeom/mgPoint.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcNumberList.h"
#include "edsps/ki.h"
#include "edsps/tokens.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
constexpr double kSameEndKnot = 1e-11;

std::vector<double> readReals(const gcRealList_c& list) {
    // A negative count is treated as empty, since it would turn into a huge size.
    std::vector<double> v(size_t(std::max(list.count(), 0)));
    if (!v.empty()) list.getAt(0, int(v.size()), v.data());
    return v;
}

// The clamped knots of a periodic direction read back (count + 1 values).
std::vector<double> clampedKnots(int order, std::vector<double> knots) {
    const int count = int(knots.size());
    int c = 1, d = 1;
    while (c < count && std::fabs(knots[size_t(c)] - knots[0]) <= kSameEndKnot) ++c;
    while (d < count && std::fabs(knots[size_t(count - 1 - d)] - knots.back()) <= kSameEndKnot) ++d;
    // A clamped vector has order copies at each end, and c and d are the copies already there. For
    // order 4 and 0,1,2,3,4,4,4 they are 1 and 3, so 4 values are added, giving the 11 knots that
    // 7 control points need.
    const int extra = 2 * order - c - d;
    double* out = nullptr;
    replicate_periodic_knots(&out, order, count, knots.data(), extra);
    std::vector<double> v;
    if (out) v.assign(out, out + (count + extra));
    delete[] out;
    return v;
}
} // namespace

// Results are stored at the very end, so on failure none of the outputs is touched; a caller can
// set its pointers to null beforehand and test them. The arrays handed out are new and belong to
// the caller.
void gcBsurface_w::convertSurfToNonPeriodic(int dim, int uOrder, int vOrder, int nu, int nv, int uPeriodic,
                                            int vPeriodic, double* uKnots, double* vKnots, double* ctrlPts,
                                            int* nuKnotsOut, int* nvKnotsOut, int* nuOut, int* nvOut,
                                            double** uKnotsOut, double** vKnotsOut, double** ctrlOut) const {
    if (!uKnots || !vKnots || !ctrlPts || nu < 1 || nv < 1) return;
    int props[2], nProps = 0;
    if (uPeriodic) props[nProps++] = edsps::BSURF_PERIODIC_U;
    if (vPeriodic) props[nProps++] = edsps::BSURF_PERIODIC_V;
    int surface = 0, ifail = 0;
    gc_kernelCall([&] {
        CRBSPS(&dim, &uOrder, &vOrder, &nu, &nv, ctrlPts, uKnots, vKnots, &nProps, props, &surface, &ifail);
    });
    if (ifail != 0 || surface == 0) return;
    // The seam knot of each periodic direction up to its full multiplicity. The kernel reads
    // 13716 as a u knot and 13715 as a v knot.
    auto insertSeam = [&](double value, int direction, int order) {
        // The same knot is added again until the kernel refuses, which is the normal way out. The
        // limit of order + 2 only keeps the loop finite.
        for (int tries = 0; tries < order + 2; ++tries) {
            int fault = 0;
            gc_kernelCall([&] { ADPAPE(&surface, &value, &direction, &fault); });
            if (fault != 0) return;
        }
    };
    // A periodic direction has one knot more than it has points, so index nu is the last knot, the
    // one at the seam.
    if (uPeriodic) insertSeam(uKnots[nu], edsps::KNOT_DIRECTION_U, uOrder);
    if (vPeriodic) insertSeam(vKnots[nv], edsps::KNOT_DIRECTION_V, vOrder);
    gcRealList_c net, uk, vk;
    gcIntList_c propList;
    int d = 0, ou = 0, ov = 0, nu2 = 0, nv2 = 0, np = 0;
    gc_kernelCall([&] { OUBSPS(&surface, net, &d, &ou, &ov, &nu2, &nv2, uk, vk, propList, &np, &ifail); });
    gc_kernelCall([&] {
        // A separate variable keeps the result of the read in ifail, which is tested after the
        // temporary surface has been deleted. That way the surface goes even when the read failed.
        int fault = 0;
        DELENT(&surface, &fault);
    });
    if (ifail != 0) return;
    const std::vector<double> pts = readReals(net);
    std::vector<double> us = readReals(uk), vs = readReals(vk);
    if (int(pts.size()) < nu2 * nv2 * d) return;
    // A periodic surface does not store its closing row or column, so each periodic direction
    // gains one.
    const int outNu = uPeriodic ? nu2 + 1 : nu2, outNv = vPeriodic ? nv2 + 1 : nv2;
    std::vector<double> outNet;
    outNet.reserve(size_t(outNu) * size_t(outNv) * size_t(d));
    for (int j = 0; j < outNv; ++j)
        for (int i = 0; i < outNu; ++i) {
            // The modulo brings the extra index back to 0. With nu2 = 6 the column i = 6 reads
            // column 0, so the net closes on itself.
            const size_t at = (size_t(j % nv2) * size_t(nu2) + size_t(i % nu2)) * size_t(d);
            outNet.insert(outNet.end(), pts.begin() + long(at), pts.begin() + long(at) + d);
        }
    // Only a periodic direction needs its end knots filled up; the other one was read back with
    // all of them.
    if (uPeriodic) us = clampedKnots(ou, us);
    if (vPeriodic) vs = clampedKnots(ov, vs);
    if (nuOut) *nuOut = outNu;
    if (nvOut) *nvOut = outNv;
    if (nuKnotsOut) *nuKnotsOut = int(us.size());
    if (nvKnotsOut) *nvKnotsOut = int(vs.size());
    if (uKnotsOut) *uKnotsOut = gc_newArrayCopy(us);
    if (vKnotsOut) *vKnotsOut = gc_newArrayCopy(vs);
    if (ctrlOut) *ctrlOut = gc_newArrayCopy(outNet);
}

namespace {
constexpr double kApproxTol = 0.01;

// A B-surface's data as OUBSPS gives it.
struct BsurfData {
    int dim = 0, uOrder = 0, vOrder = 0, nu = 0, nv = 0;
    int uPeriodic = 0, vPeriodic = 0;
    std::vector<double> net, uKnots, vKnots;
};

void readPeriodicity(const gcIntList_c& props, int nProps, int* uPeriodic, int* vPeriodic) {
    *uPeriodic = *vPeriodic = 0;
    // A surface has at most two periodic directions, so no more than two properties are read.
    for (int k = 0; k < nProps && k < 2; ++k) {
        const int token = props.getAt(k);
        if (token == edsps::BSURF_PERIODIC_U) *uPeriodic = 1;
        if (token == edsps::BSURF_PERIODIC_V) *vPeriodic = 1;
    }
}

// False when the tag is no B-surface.
bool readBsurf(int surface, BsurfData& d) {
    gcRealList_c net, uk, vk;
    gcIntList_c props;
    int np = 0, ifail = 0;
    gc_kernelCall([&] {
        OUBSPS(&surface, net, &d.dim, &d.uOrder, &d.vOrder, &d.nu, &d.nv, uk, vk, props, &np, &ifail);
    });
    if (ifail != 0) return false;
    d.net = readReals(net);
    d.uKnots = readReals(uk);
    d.vKnots = readReals(vk);
    readPeriodicity(props, np, &d.uPeriodic, &d.vPeriodic);
    // The net must hold all the points the counts promise, because later code indexes it by those
    // counts without testing again.
    return int(d.net.size()) >= d.nu * d.nv * d.dim;
}

// Every u column collapsed onto its first point; an unreadable net counts as degenerate.
bool netIsDegenerate(int dimension, int uCount, int vCount, const double* net) {
    // A point is compared with the one at the same i in row 0, and the first difference settles
    // it. With a vCount of 1 there is nothing to compare, so such a net also counts as degenerate.
    if (!net || dimension < 3) return true;
    for (int i = 0; i < uCount; ++i) {
        const mgPoint_c first(&net[size_t(i) * size_t(dimension)]);
        for (int j = 1; j < vCount; ++j) {
            // One step in v skips a whole row of uCount points: with uCount = 4, point i = 1, j =
            // 2 is number 9.
            const mgPoint_c p(&net[(size_t(j) * size_t(uCount) + size_t(i)) * size_t(dimension)]);
            if (!p.isSame(first, -1.0)) return false;
        }
    }
    return true;
}

// The net and knots are passed on unchecked, so they must match the counts. Any kernel failure
// gives null.
gcBsurface_w* createBsurf(int dim, int uOrder, int vOrder, int nu, int nv, const double* net,
                          const double* uKnots, const double* vKnots, int uPeriodic, int vPeriodic) {
    int opts[2], nOpts = 0;
    if (uPeriodic) opts[nOpts++] = edsps::BSURF_PERIODIC_U;
    if (vPeriodic) opts[nOpts++] = edsps::BSURF_PERIODIC_V;
    int surface = 0, ifail = 0;
    gc_kernelCall([&] {
        CRBSPS(&dim, &uOrder, &vOrder, &nu, &nv, net, uKnots, vKnots, &nOpts, opts, &surface, &ifail);
    });
    return ifail == 0 && surface != 0 ? gc_wrap<gcBsurface_w>(surface) : nullptr;
}

// Rows are indexed [j][i] with v first, each one a separate allocation, which is the form
// makeFromNet takes and can release. The caller frees them.
void fillRows(const BsurfData& d, mgPoint_c*** rows, double*** weightRows) {
    if (rows) {
        *rows = new mgPoint_c*[size_t(d.nv)];
        for (int j = 0; j < d.nv; ++j) {
            (*rows)[j] = new mgPoint_c[size_t(d.nu)];
            for (int i = 0; i < d.nu; ++i)
                (*rows)[j][i] = mgPoint_c(&d.net[(size_t(j) * size_t(d.nu) + size_t(i)) * size_t(d.dim)]);
        }
    }
    // For a surface without weights the pointer is not written, so the caller must have set it to
    // null beforehand.
    if (weightRows && d.dim == 4) {
        *weightRows = new double*[size_t(d.nv)];
        for (int j = 0; j < d.nv; ++j) {
            (*weightRows)[j] = new double[size_t(d.nu)];
            for (int i = 0; i < d.nu; ++i)
                (*weightRows)[j][i] = d.net[(size_t(j) * size_t(d.nu) + size_t(i)) * 4 + 3];
        }
    }
}
} // namespace

gcBsurface_w* gcBsurface_w::make(int dimension, int uOrder, int vOrder, int uCount, int vCount,
                                 double* const net, double* const uKnots, double* const vKnots,
                                 int uPeriodic, int vPeriodic) {
    // A null or collapsed net is refused before the kernel sees it and leaves an IGES error
    // behind; missing knots give null without one.
    if (gc_recordDegenerateNet(dimension, uCount, vCount, net)) return nullptr;
    if (!uKnots || !vKnots) return nullptr;
    return createBsurf(dimension, uOrder, vOrder, uCount, vCount, net, uKnots, vKnots, uPeriodic, vPeriodic);
}

// With release set, the arrays are deleted whether or not a surface was made, so the caller must
// not use them again. They must come from new[], with one separately allocated row for each v.
gcSurface_w* gcBsurface_w::makeFromNet(int dimension, int uOrder, int vOrder, int uCount, int vCount,
                                       mgPoint_c** rows, double** weightRows, double* uKnots,
                                       double* vKnots, int* periodic, int release) {
    gcSurface_w* made = nullptr;
    const bool rational = dimension == 4;
    // A rational surface without weight rows is refused, and so is any dimension other than 3 or
    // 4.
    if (rows && uKnots && vKnots && uCount > 0 && vCount > 0 && (dimension == 3 || (rational && weightRows))) {
        std::vector<double> net;
        net.reserve(size_t(uCount) * size_t(vCount) * size_t(dimension));
        for (int j = 0; j < vCount; ++j)
            for (int i = 0; i < uCount; ++i) {
                const mgPoint_c& p = rows[j][i];
                net.insert(net.end(), {p.x, p.y, p.z});
                // The weight goes straight after its point, which gives the stride of 4 the kernel
                // expects.
                if (rational) net.push_back(weightRows[j][i]);
            }
        made = createBsurf(dimension, uOrder, vOrder, uCount, vCount, net.data(), uKnots, vKnots,
                           periodic ? periodic[0] : 0, periodic ? periodic[1] : 0);
    }
    if (release) {
        // The kernel call is over and the net was a copy, so nothing reads these arrays any more.
        delete[] uKnots;
        delete[] vKnots;
        if (rows) {
            for (int j = 0; j < vCount; ++j) delete[] rows[j];
            delete[] rows;
        }
        if (weightRows) {
            for (int j = 0; j < vCount; ++j) delete[] weightRows[j];
            delete[] weightRows;
        }
    }
    return made;
}

// Returns 1 for a degenerate net and sets the IGES error code to -50 with a count of 1. A good net
// returns 0 and leaves the earlier error state alone.
int gc_recordDegenerateNet(int dimension, int uCount, int vCount, const double* net) {
    if (!netIsDegenerate(dimension, uCount, vCount, net)) return 0;
    gcBody_w::setIgesErrorCode(0, -50);
    gcBody_w::setIgesErrorCount(1);
    return 1;
}

// Although it reads as a question, a degenerate answer also changes the shared IGES error state.
int gcBsurface_w::isPolyhedronDegenerate(int dimension, int uCount, int vCount, double* const net) const {
    return gc_recordDegenerateNet(dimension, uCount, vCount, net);
}

// Gives the surface in non-periodic form. Types other than B-surface, blend and offset succeed
// only with approximate set; otherwise they return 0.
int gcBsurface_w::getDataArrays(int knotCapacity, int netCapacity, int approximate, double* const uRange,
                                double* const vRange, int* dimension, int* uOrder, int* vOrder, int* uCount,
                                int* vCount, int* uPeriodic, int* vPeriodic, double* const uKnots,
                                double* const vKnots, double* const net, int secondOption) const {
    int surface = tag(), type = 0, sense = 0, ifail = 0;
    double point[3], direction[3], r1 = 0, r2 = 0;
    gc_kernelCall([&] { OUTSUR(&surface, &type, point, direction, &r1, &r2, &sense, &ifail); });
    if (ifail != 0) return 0;
    BsurfData d;
    // Blend and offset surfaces are approximated even when the caller did not ask for it. uRange
    // and vRange are used in this branch alone.
    if (approximate || type == edsps::CLASS_BLEND_SURFACE || type == edsps::CLASS_OFFSET_SURFACE) {
        int opts[2] = {edsps::BSURF_OUTPUT_OPTION_1, edsps::BSURF_OUTPUT_OPTION_2};
        // Without approximate no option is passed; with it the first is, and secondOption adds the
        // other.
        int nOpts = approximate ? (secondOption ? 2 : 1) : 0;
        const double tol = kApproxTol;
        gcRealList_c netList, uk, vk;
        gcIntList_c props;
        int np = 0;
        gc_kernelCall([&] {
            OUBSSU(&surface, uRange, vRange, &tol, &nOpts, opts, netList, uk, vk, &d.dim, &d.uOrder,
                   &d.vOrder, &d.nu, &d.nv, props, &np, &ifail);
        });
        if (ifail != 0) return 0;
        d.net = readReals(netList);
        d.uKnots = readReals(uk);
        d.vKnots = readReals(vk);
        readPeriodicity(props, np, &d.uPeriodic, &d.vPeriodic);
    } else if (type == edsps::CLASS_BSURFACE) {
        if (!readBsurf(surface, d)) return 0;
    } else {
        return 0;
    }
    if (dimension) *dimension = d.dim;
    if (uOrder) *uOrder = d.uOrder;
    if (vOrder) *vOrder = d.vOrder;
    // These flags describe the surface as the kernel holds it. The knots and net returned below
    // are non-periodic even when a flag is 1.
    if (uPeriodic) *uPeriodic = d.uPeriodic;
    if (vPeriodic) *vPeriodic = d.vPeriodic;
    if (d.uPeriodic || d.vPeriodic) {
        int nuK = 0, nvK = 0, nu = 0, nv = 0;
        double *uk = nullptr, *vk = nullptr, *pts = nullptr;
        convertSurfToNonPeriodic(d.dim, d.uOrder, d.vOrder, d.nu, d.nv, d.uPeriodic, d.vPeriodic,
                                 d.uKnots.data(), d.vKnots.data(), d.net.data(), &nuK, &nvK, &nu, &nv, &uk,
                                 &vk, &pts);
        const int netReals = d.dim * nu * nv;
        // pts is still null if the conversion failed. Everything is tested before the first copy,
        // so a periodic surface that does not fit leaves counts and arrays untouched.
        const bool fits = pts && knotCapacity >= nuK && knotCapacity >= nvK && netCapacity >= netReals;
        if (fits) {
            if (uCount) *uCount = nu;
            if (vCount) *vCount = nv;
            std::copy(uk, uk + nuK, uKnots);
            std::copy(vk, vk + nvK, vKnots);
            std::copy(pts, pts + netReals, net);
        }
        // The conversion made these arrays for this call; delete[] on a null pointer does nothing,
        // so the failed case needs no test.
        delete[] uk;
        delete[] vk;
        delete[] pts;
        return fits ? 1 : 0;
    }
    // Here the counts are stored before the capacity tests, so a caller with too little room still
    // learns the size. A return of 0 may also come after some knots have been copied.
    if (uCount) *uCount = d.nu;
    if (vCount) *vCount = d.nv;
    const int netReals = d.dim * d.nu * d.nv;
    if (knotCapacity < int(d.uKnots.size()) || !uKnots) return 0;
    std::copy(d.uKnots.begin(), d.uKnots.end(), uKnots);
    if (knotCapacity < int(d.vKnots.size()) || !vKnots) return 0;
    std::copy(d.vKnots.begin(), d.vKnots.end(), vKnots);
    if (netCapacity < netReals || !net) return 0;
    std::copy(d.net.begin(), d.net.begin() + netReals, net);
    return 1;
}

// Each pair has u first and v second. A null pointer skips that output, and when the surface
// cannot be read nothing is written.
int gcBsurface_w::getBSurfaceInfo(int* const orders, int* const counts, int* rational, int* const periodic,
                                  int* const closed) {
    BsurfData d;
    if (!readBsurf(tag(), d)) return 0;
    if (orders) orders[0] = d.uOrder, orders[1] = d.vOrder;
    if (counts) counts[0] = d.nu, counts[1] = d.nv;
    if (rational) *rational = d.dim == 4 ? 1 : 0;
    if (periodic) periodic[0] = d.uPeriodic, periodic[1] = d.vPeriodic;
    // Closed is taken from the periodic flags; the edges of the surface are not compared.
    if (closed) closed[0] = d.uPeriodic, closed[1] = d.vPeriodic;
    return 1;
}

int gcBsurface_w::getBSurfaceData(int pointCount, double* points, int uKnotCount, double* uKnots,
                                  int vKnotCount, double* vKnots, int weightCount, double* weights) {
    BsurfData d;
    if (!readBsurf(tag(), d)) return 0;
    const bool rational = d.dim == 4;
    // The point count must match exactly, and the weight count must equal it for a rational
    // surface or be 0 for any other.
    if (pointCount != d.nu * d.nv || weightCount != (rational ? pointCount : 0)) return 0;
    if (uKnotCount < 0 || vKnotCount < 0 || uKnotCount > int(d.uKnots.size()) ||
        vKnotCount > int(d.vKnots.size()) || !points || (uKnotCount && !uKnots) ||
        (vKnotCount && !vKnots) || (rational && !weights))
        return 0;
    // The knot counts may be smaller than what the surface has: the first uKnotCount and
    // vKnotCount values are copied, and 0 skips a direction.
    std::copy(d.uKnots.begin(), d.uKnots.begin() + uKnotCount, uKnots);
    std::copy(d.vKnots.begin(), d.vKnots.begin() + vKnotCount, vKnots);
    for (int k = 0; k < pointCount; ++k) {
        // Splits each point from its weight. In a rational net point 2 starts at real 8, and its
        // three coordinates go to points[6] onward.
        std::copy(&d.net[size_t(k) * size_t(d.dim)], &d.net[size_t(k) * size_t(d.dim)] + 3, points + 3 * k);
        if (rational) weights[k] = d.net[size_t(k) * 4 + 3];
    }
    return 1;
}

// The knot arrays are new copies that the caller must delete. They have the kernel's own form, so
// a periodic direction is not clamped here.
void gcBsurface_w::getKnotVectors(int* uKnotCount, int* vKnotCount, double** uKnots, double** vKnots,
                                  int* periodic, int* uOrder, int* vOrder) {
    BsurfData d;
    if (!readBsurf(tag(), d)) return;
    if (periodic) periodic[0] = d.uPeriodic, periodic[1] = d.vPeriodic;
    if (uKnotCount) *uKnotCount = int(d.uKnots.size());
    if (vKnotCount) *vKnotCount = int(d.vKnots.size());
    if (uKnots) *uKnots = gc_newArrayCopy(d.uKnots);
    if (vKnots) *vKnots = gc_newArrayCopy(d.vKnots);
    if (uOrder) *uOrder = d.uOrder;
    if (vOrder) *vOrder = d.vOrder;
}

// Without refine it returns this surface; with refine it returns a separate one that the caller
// owns, as it does the knot arrays and rows.
gcSurface_w* gcBsurface_w::getCntrlPtsNet(double fraction, int alongU, int atStart, int refine, int* dimension,
                                          int* uOrder, int* vOrder, int* uCount, int* vCount, int* periodic,
                                          double** uKnots, double** vKnots, mgPoint_c*** rows,
                                          double*** weightRows) {
    gcSurface_w* work = this;
    if (refine) {
        // Raising the order and adding a knot must not change this surface, so they are done on a
        // copy.
        gcSurface_w* copied = copy();
        if (!copied) return nullptr;
        gcSurface_w* raised = gc_wrap<gcBsurface_w>(copied->tag())->raiseLinearUToCubic(0);
        // When there is nothing to raise the copy itself comes back and is used further. Otherwise
        // it has been replaced and is destroyed here.
        if (raised != copied) {
            copied->destroy();
            if (!raised) return nullptr;
        }
        work = raised;
    }
    BsurfData d;
    if (!readBsurf(work->tag(), d)) {
        // The working surface may be this object, which must not be destroyed.
        if (work != this) work->destroy();
        return nullptr;
    }
    if (refine) {
        std::vector<double>& knots = alongU ? d.uKnots : d.vKnots;
        double* values = nullptr;
        int* mults = nullptr;
        const int n = gc_getDistinctKnots(int(knots.size()), knots.data(), &values, &mults);
        if (n >= 2) {
            // Picks a value inside the first or last span. For distinct knots 0, 2, 5 and a
            // fraction of 0.25 it is 0.5 at the start, or 5 - 0.25 * 3 = 4.25 at the end.
            double value = atStart ? values[0] + fraction * (values[1] - values[0])
                                   : values[n - 1] - fraction * (values[n - 1] - values[n - 2]);
            int tag = work->tag(), direction = alongU ? edsps::KNOT_DIRECTION_U : edsps::KNOT_DIRECTION_V;
            int fault = 0;
            gc_kernelCall([&] { ADPAPE(&tag, &value, &direction, &fault); });
        }
        delete[] values;
        delete[] mults;
        d = BsurfData();
        // A new knot changes the counts and the net, so the earlier copy is out of date and
        // everything is read again.
        if (!readBsurf(work->tag(), d)) {
            work->destroy();
            return nullptr;
        }
    }
    if (dimension) *dimension = d.dim;
    if (uOrder) *uOrder = d.uOrder;
    if (vOrder) *vOrder = d.vOrder;
    if (uCount) *uCount = d.nu;
    if (vCount) *vCount = d.nv;
    if (periodic) periodic[0] = d.uPeriodic, periodic[1] = d.vPeriodic;
    if (uKnots) *uKnots = gc_newArrayCopy(d.uKnots);
    if (vKnots) *vKnots = gc_newArrayCopy(d.vKnots);
    fillRows(d, rows, weightRows);
    return work;
}

// Returns 1 when a knot inside the range is repeated, and 0 also when the surface cannot be read.
int gcBsurface_w::hasMultipleInnerKnots(int alongV) {
    BsurfData d;
    if (!readBsurf(tag(), d)) return 0;
    std::vector<double>& knots = alongV ? d.vKnots : d.uKnots;
    const bool periodic = alongV ? d.vPeriodic : d.uPeriodic;
    if (knots.empty()) return 0;
    double* values = nullptr;
    int* mults = nullptr;
    const int n = gc_getDistinctKnots(int(knots.size()), knots.data(), &values, &mults);
    int found = 0;
    // The end knots of a non-periodic direction are repeated by nature and are skipped. With
    // multiplicities 4, 2, 4 only the middle one is looked at and gives 1. A periodic direction
    // has no such ends, so all are tested.
    for (int k = periodic ? 0 : 1; k < (periodic ? n : n - 1); ++k)
        if (mults[k] > 1) found = 1;
    delete[] values;
    delete[] mults;
    return found;
}

// Only a non-rational surface with a single straight, non-periodic span in u is raised. Any other
// surface, or one that cannot be read, returns this.
gcSurface_w* gcBsurface_w::raiseLinearUToCubic(int) {
    BsurfData d;
    if (!readBsurf(tag(), d) || d.dim != 3 || d.uOrder != 2 || d.nu != 2 || d.uPeriodic) return this;
    mgPoint_c** rows = new mgPoint_c*[size_t(d.nv)];
    for (int j = 0; j < d.nv; ++j) {
        // Each row has two points of three reals, hence the step of 6.
        const mgPoint_c p0(&d.net[size_t(j) * 6]), p1(&d.net[size_t(j) * 6 + 3]);
        rows[j] = new mgPoint_c[4];
        // Cubic control points spaced evenly from p0 to p1 give the same straight line at the same
        // even speed. From x = 0 to x = 3 they are 0, 1, 2 and 3.
        for (int k = 0; k < 4; ++k)
            rows[j][k] = mgPoint_c(p0.x + (p1.x - p0.x) * k / 3.0, p0.y + (p1.y - p0.y) * k / 3.0,
                                   p0.z + (p1.z - p0.z) * k / 3.0);
        // Written again so that the far edge matches the old one exactly, free of rounding.
        rows[j][3] = p1;
    }
    // Order 4 with one span needs four copies of each end. The u range becomes 0 to 1 whatever it
    // was before, while v keeps its knots.
    double* uKnots = new double[8]{0, 0, 0, 0, 1, 1, 1, 1};
    double* vKnots = gc_newArrayCopy(d.vKnots);
    int periodic[2] = {0, d.vPeriodic};
    // The last argument hands rows and both knot arrays over for deletion, so they must not be
    // deleted here. A null result means the kernel refused the surface.
    return makeFromNet(3, 4, d.vOrder, 4, d.nv, rows, nullptr, uKnots, vKnots, periodic, 1);
}
