/*
 * Moves B-spline curves between the kernel and plain arrays, and computes knot data from those
 * arrays. Kernel calls run inside gc_kernelCall; a read-out fills kernel lists, which are then
 * copied into gcBcurveData_c or a caller's buffer. The knot queries build on one another: getKnots
 * feeds getDistinctKnots, which serves getKnotPoints and countTripleKnots, while insertKnot groups
 * the knots itself. The missing-knot and blend functions at the end work on arrays alone. Arrays
 * handed out through double pointers are new[] blocks that the caller must delete[].
 */
#include "geometry/gcBcurve.h"
#include "geometry/gcBcurveInternal.h"
#include "geometry/gcPeriodicConvert.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcNumberList.h"
#include "edsps/ki.h"
#include "edsps/tokens.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {
// Knots differing by more than this are distinct.
constexpr double kDistinctKnot = 1e-16;
// Knots within this are one knot when two vectors are compared.
constexpr double kMissingKnot = 1e-6;
// Trimmed curves shorter than this in parameter have no B-spline read-out.
constexpr double kShortestTrim = 2.3e-8;

// Fills data from the kernel's B-spline lists of a read-out; false when the counts disagree.
bool fromLists(gcRealList_c& ctrl, gcRealList_c& knots, gcIntList_c& props, int dim, int order,
               int n, int nProps, gcBcurveData_c* data) {
    // The sizes are stored first because knotCount() is asked of data just below. When the lists
    // prove too short, data therefore holds the new sizes but its old arrays.
    data->dim = dim;
    data->order = order;
    data->nCtrl = n;
    data->nProps = nProps;
    const int nk = data->knotCount();
    // Only a shortfall is refused; entries beyond the needed count are ignored.
    if (ctrl.count() < n * dim || knots.count() < nk) return false;
    // The vectors must be sized before getAt writes through their raw pointers.
    data->ctrl.assign(size_t(n) * size_t(dim), 0.0);
    data->knots.assign(size_t(nk), 0.0);
    ctrl.getAt(0, n * dim, data->ctrl.data());
    knots.getAt(0, nk, data->knots.data());
    (void)props;
    return true;
}

} // namespace

// If the kernel refuses the curve, data is left untouched.
bool gc_readBcurve(int tag, gcBcurveData_c* data) {
    gcRealList_c ctrl, knots;
    gcIntList_c props;
    int dim = 0, order = 0, n = 0, nProps = 0, ifail = 0;
    gc_kernelCall([&] { OUBSPC(&tag, ctrl, &dim, &order, &n, knots, props, &nProps, &ifail); });
    if (ifail != 0) return false;
    return fromLists(ctrl, knots, props, dim, order, n, nProps, data);
}

gcBcurve_w* gc_makeBcurve(const gcBcurveData_c& data) {
    // The property count doubles as the periodic switch: the token is always passed, but counted
    // only for a periodic curve.
    int dim = data.dim, order = data.order, n = data.nCtrl, nProps = data.periodic() ? 1 : 0;
    const int periodicToken = edsps::BCURVE_PERIODIC;
    int tag = 0, ifail = 0;
    if (data.ctrl.empty() || data.knots.empty()) return nullptr;
    gc_kernelCall([&] {
        CRBSPC(&dim, &order, &n, data.ctrl.data(), data.knots.data(), &nProps, &periodicToken, &tag,
               &ifail);
    });
    return ifail == 0 ? gc_wrap<gcBcurve_w>(tag) : nullptr;
}

// Nothing here can check the array lengths. The caller must supply nCtrl * dim control values and
// nCtrl + order knots, or nCtrl + 1 knots when periodic. Only the value 1 selects periodic; any
// other value makes an open curve.
gcBcurve_w* gcBcurve_w::make(int dim, int order, int nCtrl, int periodic, double* const knots,
                             double* const ctrlPts) {
    if (!knots || !ctrlPts) return nullptr;
    int nProps = periodic == 1 ? 1 : 0;
    const int periodicToken = edsps::BCURVE_PERIODIC;
    int tag = 0, ifail = 0;
    gc_kernelCall([&] {
        CRBSPC(&dim, &order, &nCtrl, ctrlPts, knots, &nProps, &periodicToken, &tag, &ifail);
    });
    return ifail == 0 ? gc_wrap<gcBcurve_w>(tag) : nullptr;
}

int gcBcurve_w::getCtrlPtsData(int& dim, int& order, int& nCtrl, int& periodic, double** data,
                               int useBasis) const {
    int tag = this->tag();
    // With useBasis set, a trimmed curve is replaced by the curve it was cut from, so the data
    // covers the whole basis curve and not just the trimmed part.
    if (useBasis && identity() == trimmedType()) {
        gcCurve_w* basis = gc_wrap<gcTrimmedCurve_w>(tag)->getBaseCurve();
        tag = basis ? basis->tag() : 0;
    }
    gcRealList_c ctrl, knots;
    gcIntList_c props;
    int ifail = 0;
    dim = order = nCtrl = periodic = 0;
    gc_kernelCall([&] { OUBSPC(&tag, ctrl, &dim, &order, &nCtrl, knots, props, &periodic, &ifail); });
    if (data) {
        // One block holds the control values followed by the knots. An open cubic with dim 3 and 4
        // control points gives 12 + 8 = 20 doubles, with the knots starting at index 12; the
        // periodic form has only nCtrl + 1 knots.
        const int nCtrlReals = nCtrl * dim;
        const int nKnots = periodic ? nCtrl + 1 : nCtrl + order;
        *data = new double[size_t(std::max(1, nCtrlReals + nKnots))];
        ctrl.getAt(0, nCtrlReals, *data);
        knots.getAt(0, nKnots, *data + nCtrlReals);
    }
    return 1;
}

// Copies the curve as an open B-spline into buffers the caller owns, converting other curve types
// and periodic splines on the way. A return of 0 can still leave dim, order and periodic written;
// nCtrl is written only on success.
int gcBcurve_w::getDataArrays(int knotCap, int ctrlCap, int approximate, int* dim, int* order,
                              int* nCtrl, int* periodic, double* const knots, double* const ctrlPts,
                              int option13902, double tol) const {
    int tag = this->tag();
    int type = 0, ifail = 0;
    double point[3], v1[3], v2[3], r1 = 0.0, r2 = 0.0;
    gc_kernelCall([&] { OUTCUR(&tag, &type, point, v1, v2, &r1, &r2, &ifail); });
    if (ifail != 0) return 0;
    gcRealList_c ctrlList, knotList;
    gcIntList_c props;
    int d = 0, k = 0, n = 0, nProps = 0;
    // A spline wanted as it stands is read directly; any other type, or either option, goes
    // through the kernel's conversion, where tol applies.
    if (type == splineCurveType() && !approximate && !option13902) {
        gc_kernelCall([&] { OUBSPC(&tag, ctrlList, &d, &k, &n, knotList, props, &nProps, &ifail); });
    } else {
        if (type == trimmedType()) {
            int basis = 0;
            double sp[3], ep[3], t0 = 0.0, t1 = 0.0;
            gc_kernelCall([&] { OUTRCU(&tag, &basis, sp, ep, &t0, &t1, &ifail); });
            if (ifail != 0 || t1 - t0 < kShortestTrim) return 0;
        }
        // These four types are converted without being asked. Any other type that reaches this
        // point needs approximate or option13902, otherwise the call returns 0.
        const bool alwaysConverted = type == trimmedType() || type == intersectionType() ||
                                     type == ellipseType() || type == surfaceParametricType();
        if (!alwaysConverted && !approximate && !option13902) return 0;
        int opts[2], nOpts = 0;
        if (approximate) opts[nOpts++] = edsps::BCURVE_OUTPUT_APPROXIMATE;
        if (option13902) opts[nOpts++] = edsps::BCURVE_OUTPUT_OPTION_2;
        gc_kernelCall([&] {
            OUBSCU(&tag, &tol, &nOpts, opts, ctrlList, &d, &k, &n, knotList, props, &nProps, &ifail);
        });
    }
    if (ifail != 0) return 0;
    if (dim) *dim = d;
    if (order) *order = k;
    gcBcurveData_c data;
    if (!fromLists(ctrlList, knotList, props, d, k, n, nProps, &data)) return 0;
    // The first property is read only when the count says there is one.
    const bool isPeriodic = nProps > 0 && props.getAt(0) == edsps::BCURVE_PERIODIC;
    if (periodic) *periodic = isPeriodic ? 1 : 0;
    if (isPeriodic) {
        int d2 = data.dim, nKnots = 0, n2 = 0;
        double *k2 = nullptr, *c2 = nullptr;
        convertToNonPeriodic(0, &d2, data.order, data.nCtrl, data.knots.data(), data.ctrl.data(), &nKnots, &n2,
                             &k2, &c2);
        // Ownership is taken before the results are checked, so the early return below frees
        // whichever array was made.
        std::unique_ptr<double[]> ownK(k2), ownC(c2);
        if (!k2 || !c2 || nKnots != n2 + data.order) return 0;
        data.nCtrl = n2;
        data.knots.assign(k2, k2 + nKnots);
        data.ctrl.assign(c2, c2 + size_t(n2) * size_t(d2));
        // The arrays are open from here on, so the flag set above is withdrawn.
        if (periodic) *periodic = 0;
    }
    // The count is spelled out for an open curve because data.nProps still holds the value read
    // from the periodic one.
    const int nk = data.nCtrl + data.order;
    // The buffers are filled completely or not at all. Both capacities count doubles: a cubic with
    // dim 3 and 4 control points needs knotCap 8 and ctrlCap 12.
    if (nk > knotCap || data.nCtrl * data.dim > ctrlCap || !knots || !ctrlPts) return 0;
    std::copy(data.knots.begin(), data.knots.begin() + nk, knots);
    std::copy(data.ctrl.begin(), data.ctrl.end(), ctrlPts);
    if (nCtrl) *nCtrl = data.nCtrl;
    if (dim) *dim = data.dim;
    // The host reads the end knots as the curve's range.
    if (knots[0] != knots[1]) knots[0] = knots[1];
    // The last knot takes its neighbour's value just as the first did, so 0, 1, 2, 3 comes back as
    // 1, 1, 2, 2.
    if (knots[nk - 1] != knots[nk - 2]) knots[nk - 1] = knots[nk - 2];
    return 1;
}

// The size is in doubles, three per point, and is what the buffer given to getBcurveAsSplinePts
// must hold. A refused read gives 0.
long gcBcurve_w::getBcurveAsSplinePtsSize() {
    gcRealList_c points;
    int tag = this->tag(), count = 0, ifail = 0;
    gc_kernelCall([&] { OUSPPC(&tag, points, &count, &ifail); });
    return ifail == 0 ? 3L * count : 0L;
}

// Runs the same kernel query as the size call, so the curve must not change between the two or the
// buffer may no longer fit.
int gcBcurve_w::getBcurveAsSplinePts(double* out) const {
    if (!out) return 0;
    gcRealList_c points;
    int tag = this->tag(), count = 0, ifail = 0;
    gc_kernelCall([&] { OUSPPC(&tag, points, &count, &ifail); });
    if (ifail != 0) return 1;
    std::vector<double> reals(size_t(3 * count));
    points.getAt(0, 3 * count, reals.data());
    std::copy(reals.begin(), reals.end(), out);
    return 1;
}

// On failure the count is 0 and the pointer null, while order keeps its old value.
int gcBcurve_w::getKnots(double** knots, int* order) {
    gcBcurveData_c data;
    if (!gc_readBcurve(tag(), &data)) {
        if (knots) *knots = nullptr;
        return 0;
    }
    if (order) *order = data.order;
    if (knots) *knots = gc_newArrayCopy(data.knots);
    return data.knotCount();
}

// Without relTol the knot goes straight to the kernel. With it, t is refused when it lies within
// relTol times a span's length of either end of that span, which also refuses an existing knot for
// a positive relTol.
int gcBcurve_w::insertKnot(double t, double* relTol) {
    if (relTol) {
        double* knots = nullptr;
        const int count = getKnots(&knots, nullptr);
        double* values = nullptr;
        const int m = count > 0 ? gc_getDistinctKnots(count, knots, &values, nullptr) : 0;
        delete[] knots;
        bool refused = false;
        for (int i = 1; i < m && !refused; ++i) {
            // Each span is tested, not only the one holding t. With knots 0, 10, 11 and a relTol
            // of 0.1, the first span gives near = 1, so t = 10.5 is refused for being 0.5 from 10.
            const double a = values[i - 1], b = values[i], near = *relTol * (b - a);
            refused = std::fabs(t - a) < near || std::fabs(t - b) < near;
        }
        delete[] values;
        if (refused) return 0;
    }
    int tag = this->tag(), ifail = 0;
    const int direction = edsps::KNOT_DIRECTION_CURVE;
    gc_kernelCall([&] { ADPAPE(&tag, &t, &direction, &ifail); });
    return ifail == 0 ? 1 : 0;
}

int gcBcurve_w::getDistinctKnots(double** values, int** mults, int* order) {
    double* knots = nullptr;
    const int count = getKnots(&knots, order);
    if (count < 1) {
        delete[] knots;
        if (values) *values = nullptr;
        if (mults) *mults = nullptr;
        return 0;
    }
    const int m = gc_getDistinctKnots(count, knots, values, mults);
    delete[] knots;
    return m;
}

int gcBcurve_w::getCtrlPoints(mgPoint_c** pts) {
    gcBcurveData_c data;
    if (!gc_readBcurve(tag(), &data)) {
        if (pts) *pts = nullptr;
        return 0;
    }
    if (pts) {
        *pts = new mgPoint_c[size_t(std::max(1, data.nCtrl))];
        // Control values are packed dim apart: with dim 4, point 2 starts at index 8.
        for (int i = 0; i < data.nCtrl; ++i) (*pts)[i] = mgPoint_c(&data.ctrl[size_t(i * data.dim)]);
    }
    return data.nCtrl;
}

// Evaluates the curve once per distinct knot, so repeated knots give one point and pts[i] belongs
// to params[i].
int gcBcurve_w::getKnotPoints(mgPoint_c** pts, double** params) {
    double* values = nullptr;
    const int m = getDistinctKnots(&values, nullptr, nullptr);
    if (pts) {
        *pts = new mgPoint_c[size_t(std::max(1, m))];
        for (int i = 0; i < m; ++i) getParamPnt(values[i], &(*pts)[i], nullptr, nullptr, nullptr);
    }
    // The values array either passes to the caller or is freed here.
    if (params)
        *params = values;
    else
        delete[] values;
    return m;
}

// Returns one more than the number of knots of multiplicity exactly 3. Multiplicities 4, 3, 4 give
// 2, since the fourfold ends do not count; an unreadable curve gives 1.
int gcBcurve_w::countTripleKnots() {
    int* mults = nullptr;
    const int m = getDistinctKnots(nullptr, &mults, nullptr);
    int triples = 0;
    for (int i = 0; i < m; ++i)
        if (mults[i] == 3) ++triples;
    delete[] mults;
    return 1 + triples;
}

// Expects ascending knots, since each is compared only with the one before. The knots 0, 0, 0, 1,
// 2, 2 give values 0, 1, 2 and multiplicities 3, 1, 2.
int gc_getDistinctKnots(int count, double* knots, double** values, int** mults) {
    std::vector<double> v;
    std::vector<int> m;
    for (int i = 0; i < count; ++i) {
        // The test on i also ensures that a group exists before its count is raised. From 0.5
        // upwards neighbouring doubles lie further apart than this tolerance, so there only equal
        // knots merge.
        if (i == 0 || knots[i] - knots[i - 1] > kDistinctKnot) {
            v.push_back(knots[i]);
            m.push_back(1);
        } else {
            ++m.back();
        }
    }
    if (values) *values = gc_newArrayCopy(v);
    if (mults) {
        *mults = new int[std::max<size_t>(1, m.size())];
        std::copy(m.begin(), m.end(), *mults);
    }
    return int(v.size());
}

namespace {
// The copies of A's distinct values that B lacks, in order.
std::vector<double> lackedBy(const std::vector<double>& va, const std::vector<int>& ma,
                             const std::vector<double>& vb, const std::vector<int>& mb) {
    std::vector<double> out;
    for (size_t i = 0; i < va.size(); ++i) {
        int have = -1;
        for (size_t j = 0; j < vb.size(); ++j)
            if (std::fabs(vb[j] - va[i]) < kMissingKnot) {
                have = mb[j];
                break;
            }
        // An unmatched value is needed in all its copies, a matched one only in its surplus: three
        // copies in A against one in B leave two.
        const int copies = have < 0 ? ma[i] : std::max(0, ma[i] - have);
        out.insert(out.end(), size_t(copies), va[i]);
    }
    return out;
}

void distinct(int count, double* knots, std::vector<double>& v, std::vector<int>& m) {
    double* values = nullptr;
    int* mults = nullptr;
    const int n = count > 0 ? gc_getDistinctKnots(count, knots, &values, &mults) : 0;
    v.assign(values, values + n);
    m.assign(mults, mults + n);
    delete[] values;
    delete[] mults;
}
} // namespace

// Finds what each knot vector must gain for the two to match, and returns A's length after its
// additions. With A = 0, 0, 1, 1 and B = 0, 0, 0.5, 1, 1, forA holds 0.5, nothing is needed for B,
// and the result is 5.
int gc_getMissingKnots(int countA, double* knotsA, int countB, double* knotsB, int* nForA,
                       double** forA, int* nForB, double** forB) {
    std::vector<double> va, vb;
    std::vector<int> ma, mb;
    distinct(countA, knotsA, va, ma);
    distinct(countB, knotsB, vb, mb);
    const std::vector<double> toB = lackedBy(va, ma, vb, mb);
    const std::vector<double> toA = lackedBy(vb, mb, va, ma);
    if (nForB) *nForB = int(toB.size());
    if (forB)
        *forB = gc_newArrayCopy(toB);
    if (nForA) *nForA = int(toA.size());
    if (forA) *forA = toA.empty() ? nullptr : gc_newArrayCopy(toA);
    return countA + int(toA.size());
}

namespace {
// Knot p of the vector, extended periodically past its end.
double knotAt(int p, int nKnots, const double* t) {
    // The last knot stands for the first one a period later, so counting resumes at t[1]. For 0,
    // 1, 2, 3, index 4 gives 1 + 3 = 4. Only one wrap is handled: p may not exceed 2 * nKnots - 2.
    if (p < nKnots) return t[p];
    return t[p - nKnots + 1] + (t[nKnots - 1] - t[0]);
}

// Each step adds the mean knot spacing over order - 1 spans, giving the coefficients of a function
// linear in the parameter and starting at 0. Order 4 on four knots at 0 and four at 1 gives 0,
// 1/3, 2/3, 1.
std::vector<double> linearBlend(int order, int count, int nKnots, const double* t) {
    std::vector<double> c(size_t(std::max(count, 1)), 0.0);
    for (int j = 1; j < count; ++j)
        c[size_t(j)] = c[size_t(j - 1)] +
                       (knotAt(j + order - 1, nKnots, t) - knotAt(j, nKnots, t)) / (order - 1);
    return c;
}

// Sums the linear blend of one order lower, as integrating 2t gives t squared. The same order 4
// knots give 0, 0, 1/3, 1.
std::vector<double> quadraticBlend(int order, int count, int nKnots, const double* t) {
    const std::vector<double> g = linearBlend(order - 1, count, nKnots, t);
    std::vector<double> c(size_t(std::max(count, 1)), 0.0);
    for (int j = 1; j < count; ++j)
        c[size_t(j)] = c[size_t(j - 1)] + 2.0 *
                       (knotAt(j + order - 1, nKnots, t) - knotAt(j, nKnots, t)) * g[size_t(j)] /
                       (order - 1);
    return c;
}

// A count of zero still returns a block that must be freed.
double* toArray(const std::vector<double>& c, int count) {
    double* out = new double[size_t(std::max(count, 1))];
    std::copy(c.begin(), c.begin() + std::max(count, 0), out);
    return out;
}
} // namespace

double* gc_linearBlendCoefficients(int order, int count, int nKnots, double* knots) {
    // Order 2 is the least that keeps the divisor order - 1 above zero.
    if (order < 2 || count < 0 || nKnots < 1 || !knots) return nullptr;
    return toArray(linearBlend(order, count, nKnots, knots), count);
}

double* gc_quadraticBlendCoefficients(int order, int count, int nKnots, double* knots) {
    // The minimum rises to 3 because the linear blend inside runs at order - 1.
    if (order < 3 || count < 0 || nKnots < 1 || !knots) return nullptr;
    return toArray(quadraticBlend(order, count, nKnots, knots), count);
}

// Combines the squared blend Q and a cubed blend s as 3Q - 2s, a smooth step that leaves 0 and
// reaches 1 with zero slope. On the order 4 knots above, Q is 0, 0, 1/3, 1 and s is 0, 0, 0, 1, so
// the result is 0, 0, 1, 1.
double* gc_cubicBlendCoefficients(int order, int count, int nKnots, double* knots) {
    if (order < 4 || count < 0 || nKnots < 1 || !knots) return nullptr;
    const std::vector<double> q = quadraticBlend(order - 1, count, nKnots, knots);
    const std::vector<double> Q = quadraticBlend(order, count, nKnots, knots);
    std::vector<double> s(size_t(std::max(count, 1)), 0.0), c(s.size(), 0.0);
    for (int j = 1; j < count; ++j) {
        s[size_t(j)] = s[size_t(j - 1)] + 3.0 *
                       (knotAt(j + order - 1, nKnots, knots) - knotAt(j, nKnots, knots)) *
                       q[size_t(j)] / (order - 1);
        c[size_t(j)] = 3.0 * Q[size_t(j)] - 2.0 * s[size_t(j)];
    }
    return toArray(c, count);
}
