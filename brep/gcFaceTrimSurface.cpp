// A face as a trimmed parametric surface in the host's flat arrays, for its IGES writer.
//
// Layout (the contract with the host's writer), curves numbered across all loops, loop after
// loop, in the kernel's order within each loop:
// - curvesPerLoop: one entry per loop; orders, periodic (as the kernel reported it, also when the
//   data were made clamped), dims (doubles a control point), counts, edges and owners: one
//   entry per curve;
// - knots: order + count doubles per curve, curve after curve; ctrlPts: dim x count doubles per
//   curve, one point's coordinates together;
// - samples, per curve: n + 0.01 (truncation gives n), then n records u, v, du/dt, dv/dt at
//   t(i) = t0 + i (t1 - t0) / (n - 1), t0 and t1 the curve's first and last knot; n is 2 for
//   an order up to 2, else (order - 1) x (order + count);
// - the surface (with the surface flag): the B-surface's data as gcBsurface_w::getDataArrays
//   gives them for knot capacity 36500, net capacity 456250 and the ranges [0, 1].
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "geometry/gcBcurve.h"
#include "geometry/gcBsurface.h"
#include "geometry/gcPeriodicConvert.h"
#include "kernel/gcEntityListInternal.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcNumberList.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kPasses = 2;            // enquiry passes, the body mended between them
constexpr int kAttempts = 5;          // attempts a pass, the tolerance growing between them
constexpr double kToleranceGrowth = 5.0;
constexpr int kSurfaceKnotCapacity = 36500;
constexpr int kSurfaceNetCapacity = 456250;

// The body this operation mended last: a body is mended at most once in a row, across calls.
int g_lastMendedBody = 0;

void deleteEntity(int tag) {
    int t = tag, ifail = 0;
    if (t != 0) gc_kernelCall([&] { DELENT(&t, &ifail); });
}

std::vector<int> tagsOf(int list) {
    std::vector<int> out;
    const int n = list != 0 ? gcListOps::count(list) : 0;
    for (int i = 1; i <= n; ++i) out.push_back(gcListOps::tagAt(list, i));
    return out;
}

std::vector<double> realsOf(int list) {
    int n = 0, ifail = 0, l = list;
    if (l == 0) return {};
    gc_kernelCall([&] { COLIST(&l, &n, &ifail); });
    std::vector<double> out(size_t(std::max(n, 0)));
    const int pos = 1;
    if (n > 0) gc_kernelCall([&] { GTRLLI(&l, &pos, &n, out.data(), &ifail); });
    return ifail == 0 ? out : std::vector<double>();
}

int classOf(int tag) {
    PK_CLASS_t cls = 0;
    if (tag == 0 || gc_kernelCall([&] { return PK_ENTITY_ask_class(tag, &cls); }) != 0) return 0;
    return cls;
}

// What OUTSFA handed out: the surface, and per piece the loops of SP-curves, of their fins or
// vertices, and of model-space curves. Deleted as a whole.
struct TrimmedForm {
    int surface = 0, pieces = 0, loopLists = 0, finLists = 0, curveLists = 0;

    void release() {
        for (int piece : tagsOf(loopLists)) {
            for (int loop : tagsOf(piece)) {
                for (int curve : tagsOf(loop)) deleteEntity(curve);
                deleteEntity(loop);
            }
            deleteEntity(piece);
        }
        for (int piece : tagsOf(finLists)) {
            for (int loop : tagsOf(piece)) deleteEntity(loop);  // the fins are the body's
            deleteEntity(piece);
        }
        for (int piece : tagsOf(curveLists)) {
            for (int loop : tagsOf(piece)) {
                for (int curve : tagsOf(loop)) deleteEntity(curve);
                deleteEntity(loop);
            }
            deleteEntity(piece);
        }
        for (int list : {loopLists, finLists, curveLists}) deleteEntity(list);
        deleteEntity(surface);
        *this = TrimmedForm();
    }
};

// One OUTSFA call with the options of the case and the tolerance; the kernel's fault.
int askTrimmedForm(int face, bool withSurface, bool second, double tolerance, TrimmedForm& out) {
    gcRealList_c full, half;
    full.add(tolerance);
    half.add(tolerance * 0.5);
    std::vector<int> opts, data;
    auto option = [&](int token, int datum) {
        opts.push_back(token);
        data.push_back(datum);
    };
    option(edsps::TRIMSURF_OPT_SPCURVES, 0);
    option(edsps::TRIMSURF_OPT_SURFACE_TOL, full.getTag());
    if (withSurface || second) option(edsps::TRIMSURF_OPT_CURVE_TOL, half.getTag());
    if (withSurface) option(edsps::TRIMSURF_OPT_SURFACE, 0);
    option(edsps::TRIMSURF_OPT_MODEL_CURVES, 0);
    if (second) option(edsps::TRIMSURF_OPT_ACCEPTED, 0);
    int f = face, n = int(opts.size()), ifail = 0;
    TrimmedForm form;
    gc_kernelCall([&] {
        OUTSFA(&f, &n, opts.data(), data.data(), &form.surface, &form.pieces, &form.loopLists, &form.finLists,
               &form.curveLists, &ifail);
    });
    if (ifail != 0) {
        form.release();
        return ifail;
    }
    out = form;
    return 0;
}

// The B-spline data of one trimming curve in parameter space, clamped.
struct CurveData {
    int order = 0, periodic = 0, dim = 0, count = 0;
    std::vector<double> knots, ctrl;
};

bool readTrimmingCurve(int curve, CurveData& out) {
    int source = curve;
    const int cls = classOf(curve);
    if (cls == edsps::CLASS_TRIMMED_CURVE) {
        double s[3], e[3], t0 = 0, t1 = 0;
        int c = curve, ifail = 0;
        gc_kernelCall([&] { OUTRCU(&c, &source, s, e, &t0, &t1, &ifail); });
        if (ifail != 0) return false;
    } else if (cls != edsps::CLASS_SPCURVE) {
        return false;
    }
    int copy = 0, ifail = 0;
    gc_kernelCall([&] { COPYEN(&source, &copy, &ifail); });
    if (ifail != 0 || copy == 0) return false;
    int ctrlList = 0, knotList = 0;
    gc_kernelCall([&] {
        OUSPCU(&copy, &ctrlList, &out.dim, &out.order, &out.count, &knotList, &out.periodic, &ifail);
    });
    out.ctrl = realsOf(ctrlList);
    out.knots = realsOf(knotList);
    deleteEntity(ctrlList);
    deleteEntity(knotList);
    deleteEntity(copy);
    if (ifail != 0) return false;
    if (out.periodic) {
        int dim = out.dim, nKnots = 0, nCtrl = 0;
        double* knots = nullptr;
        double* ctrl = nullptr;
        convertToNonPeriodic(1, &dim, out.order, out.count, out.knots.data(), out.ctrl.data(), &nKnots, &nCtrl, &knots,
                             &ctrl);
        if (!knots || !ctrl) {
            delete[] knots;
            delete[] ctrl;
            return false;
        }
        out.count = nCtrl;
        out.knots.assign(knots, knots + nKnots);
        out.ctrl.assign(ctrl, ctrl + size_t(nCtrl) * size_t(out.dim));
        delete[] knots;
        delete[] ctrl;
    }
    return int(out.knots.size()) == out.order + out.count && int(out.ctrl.size()) == out.dim * out.count;
}

// n samples of (u, v) and its derivative along the curve, appended to out.
bool sampleCurve(const CurveData& c, int n, std::vector<double>& out) {
    int dim = c.dim;
    double* raised = const_cast<double*>(c.ctrl.data());
    promoteSPDimension(&dim, c.count, &raised);
    if (raised == c.ctrl.data()) return false;  // nothing to raise
    std::vector<double> knots = c.knots;
    gcBcurve_w* curve = gcBcurve_w::make(dim, c.order, c.count, 0, knots.data(), raised);
    delete[] raised;
    if (!curve) return false;
    const double t0 = c.knots.front(), t1 = c.knots.back();
    bool ok = true;
    for (int i = 0; i < n && ok; ++i) {
        double t = t0 + i * (t1 - t0) / (n - 1), value[6] = {};
        int tag = curve->tag(), one = 1, ifail = 0;
        gc_kernelCall([&] { ENPOPC(&tag, &t, &one, value, &ifail); });
        ok = ifail == 0;
        out.insert(out.end(), {value[0], value[1], value[3], value[4]});
    }
    curve->destroy();
    return ok;
}

} // namespace

int gcFace_w::getTrimSurfRepArrays(int loopCap, int curveCap, int knotCap, int ctrlCap, int withSurface,
                                   double tolerance, int* const curvesPerLoop, int* const orders,
                                   int* const periodic, int* const dims, int* const counts, double* const knots,
                                   double* const ctrlPts, int& nPieces, int& piece, int& nLoops, int& nCurves,
                                   int& surfDim, int& uOrder, int& vOrder, int& uCount, int& vCount,
                                   double* const uKnots, double* const vKnots, double* const net, int& uPeriodic,
                                   int& vPeriodic, gcEdge_w** const edges, gcTopEnt_w** const owners,
                                   int withSamples, int sampleCap, double* const samples, int secondOption) {
    if (!isVtxOnFace()) return 0;
    nPieces = 0;

    // The enquiry: attempts with a growing tolerance, the body mended once between passes.
    TrimmedForm form;
    bool found = false;
    for (int pass = 0; pass < kPasses && !found; ++pass) {
        double tol = getScaledTolerance(tolerance);
        int fault = 0;
        for (int attempt = 0; attempt < kAttempts && !found; ++attempt) {
            fault = askTrimmedForm(tag(), withSurface != 0, secondOption != 0, tol, form);
            found = fault == 0;
            if (!found && attempt + 1 < kAttempts) tol *= kToleranceGrowth;
        }
        if (found) break;
        if (fault == edsps::FAULT_NO_TRIMMED_FORM) return 0;
        gcBody_w* body = getBody();
        if (!body || gc_tagOf(body) == g_lastMendedBody) return 0;
        body->mend(gcBody_w::gcMendGrow);
        g_lastMendedBody = gc_tagOf(body);
    }
    if (!found) return 0;

    // Every later failure deletes the kernel's outputs first.
    auto failed = [&] {
        form.release();
        return 0;
    };
    if (withSurface) {
        double range[2] = {0.0, 1.0};
        double uRange[2] = {range[0], range[1]}, vRange[2] = {range[0], range[1]};
        const int read = gc_wrap<gcBsurface_w>(form.surface)
                             ->getDataArrays(kSurfaceKnotCapacity, kSurfaceNetCapacity, 0, uRange, vRange, &surfDim,
                                             &uOrder, &vOrder, &uCount, &vCount, &uPeriodic, &vPeriodic, uKnots,
                                             vKnots, net, secondOption);
        if (!read) return failed();
    }

    nLoops = 0;
    nCurves = 0;
    const std::vector<int> curvePieces = tagsOf(form.loopLists), finPieces = tagsOf(form.finLists);
    if (form.pieces < 2 || piece > form.pieces || piece < 1) piece = 1;
    const size_t chosen = size_t(piece - 1);
    if (chosen >= curvePieces.size() || chosen >= finPieces.size()) return failed();
    const std::vector<int> loops = tagsOf(curvePieces[chosen]), finLoops = tagsOf(finPieces[chosen]);
    if (int(loops.size()) > loopCap || finLoops.size() != loops.size()) return failed();
    nLoops = int(loops.size());

    std::vector<CurveData> curves;
    std::vector<int> owned;  // per curve: its fin, vertex or 0
    size_t knotsUsed = 0, ctrlUsed = 0;
    for (int l = 0; l < nLoops; ++l) {
        const std::vector<int> loop = tagsOf(loops[size_t(l)]), fins = tagsOf(finLoops[size_t(l)]);
        curvesPerLoop[l] = int(loop.size());
        nCurves += int(loop.size());
        if (nCurves > curveCap || fins.size() != loop.size()) return failed();
        for (size_t k = 0; k < loop.size(); ++k) {
            CurveData c;
            if (!readTrimmingCurve(loop[k], c)) return failed();
            const size_t at = curves.size();
            orders[at] = c.order;
            periodic[at] = c.periodic;
            dims[at] = c.dim;
            counts[at] = c.count;
            if (knotsUsed + c.knots.size() > size_t(knotCap) || ctrlUsed + c.ctrl.size() > size_t(ctrlCap))
                return failed();
            std::copy(c.knots.begin(), c.knots.end(), knots + knotsUsed);
            std::copy(c.ctrl.begin(), c.ctrl.end(), ctrlPts + ctrlUsed);
            knotsUsed += c.knots.size();
            ctrlUsed += c.ctrl.size();
            curves.push_back(c);
            owned.push_back(fins[k]);
        }
    }

    // The edge each curve trims along, or the point of the vertex it stands at.
    std::fill(edges, edges + nCurves, nullptr);
    std::fill(owners, owners + nCurves, nullptr);
    for (int k = 0; k < nCurves; ++k) {
        const int entry = owned[size_t(k)];
        const int cls = classOf(entry);
        PK_ENTITY_t found = 0;
        if (cls == edsps::CLASS_FIN && gc_kernelCall([&] { return PK_FIN_ask_edge(entry, &found); }) == 0 && found) {
            edges[k] = gc_wrap<gcEdge_w>(found);
            owners[k] = gc_wrap<gcTopEnt_w>(found);
        } else if (cls == edsps::CLASS_VERTEX &&
                   gc_kernelCall([&] { return PK_VERTEX_ask_point(entry, &found); }) == 0 && found) {
            owners[k] = gc_wrap<gcTopEnt_w>(found);
        }
    }
    nPieces = form.pieces;
    form.release();
    if (!withSamples) return 1;

    size_t written = 0;
    for (const CurveData& c : curves) {
        const int n = c.order <= 2 ? 2 : (c.order - 1) * (c.order + c.count);
        if (written + 1 + 4 * size_t(n) > size_t(std::max(sampleCap, 0))) return 0;
        std::vector<double> record{n + 0.01};
        if (!sampleCurve(c, n, record)) return 0;
        std::copy(record.begin(), record.end(), samples + written);
        written += record.size();
    }
    return 1;
}
