// B-curves made compatible for lofting (the kernel's match, with mutual knot insertion as the
// fallback for two curves), and B-curves made from ranges of edges.
#include "geometry/gcBcurve.h"
#include "geometry/gcBcurveInternal.h"
#include "kernel/gcKernelLock.h"
#include "brep/gcEdge.h"
#include "kernel/gcNumberList.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"
#include <cmath>
#include <memory>
#include <vector>

namespace {
// A knot closer than this fraction of the other vector's range to one of its knots is there.
constexpr double kPresentKnot = 1e-4;

std::vector<double> knotsOf(gcCurve_w* c) {
    double* k = nullptr;
    const int n = reinterpret_cast<gcBcurve_w*>(c)->getKnots(&k, nullptr);
    std::vector<double> out(k, k + std::max(n, 0));
    delete[] k;
    return out;
}

// Inserts into curve every value of from that has no knot of into closer than the tolerance.
void insertMissing(gcCurve_w* curve, const std::vector<double>& from, const std::vector<double>& into) {
    if (into.empty()) return;
    const double tol = kPresentKnot * (into.back() - into.front());
    for (double v : from) {
        bool present = false;
        for (double k : into) present = present || std::fabs(k - v) < tol;
        if (!present) reinterpret_cast<gcBcurve_w*>(curve)->insertKnot(v, nullptr);
    }
}
} // namespace

int gc_makeBcurvesCompatible(int n, gcCurve_w** curves, int cornerPrepass) {
    if (n < 2 || !curves) return 1;
    if (cornerPrepass)
        for (int i = 0; i < n; ++i) {
            if (!curves[i]) continue;
            gcCurve_w* smoothed = reinterpret_cast<gcBcurve_w*>(curves[i])->processC0Knots(0, 1, 0.05, 1);
            // A failed rebuild keeps the curve as it was rather than losing it.
            if (smoothed && smoothed != curves[i]) {
                curves[i]->destroy();
                curves[i] = smoothed;
            }
        }
    std::vector<PK_ENTITY_t> tags(static_cast<size_t>(n)), matched(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i) tags[size_t(i)] = curves[i] ? curves[i]->tag() : 0;
    PK_BCURVE_make_matched_o_t options{1};
    const int fault = gc_kernelCall(
        [&] { return PK_BCURVE_make_matched(n, tags.data(), &options, matched.data()); });
    bool ok = fault <= 0;
    if (ok && n == 2) {
        gcBcurveData_c a, b;
        ok = gc_readBcurve(matched[0], &a) && gc_readBcurve(matched[1], &b) && a.dim == b.dim &&
             a.order == b.order && a.nCtrl == b.nCtrl && a.nProps == b.nProps;
    }
    if (ok) {
        for (int i = 0; i < n; ++i)
            if (matched[size_t(i)] != tags[size_t(i)]) {
                if (curves[i]) curves[i]->destroy();
                curves[i] = gc_wrap<gcCurve_w>(matched[size_t(i)]);
            }
        return 1;
    }
    for (int i = 0; i < n; ++i)
        if (matched[size_t(i)] != 0 && matched[size_t(i)] != tags[size_t(i)])
            gc_wrap<gcCurve_w>(matched[size_t(i)])->destroy();
    if (n != 2) return 0;
    const std::vector<double> a = knotsOf(curves[0]), b = knotsOf(curves[1]);
    insertMissing(curves[1], a, b);
    insertMissing(curves[0], b, a);
    return 1;
}

namespace {
// The basis type of the edge's curve (3001 ... 3009), 0 when the kernel gives none.
int edgeCurveType(gcEdge_w* edge) {
    int e = edge->tag(), withParams = 0, curve = 0, type = 0, sense = 0, ifail = 0;
    gc_kernelCall([&] { OUGEEF(&e, &withParams, &curve, &type, nullptr, nullptr, nullptr, nullptr, &sense, &ifail); });
    return ifail == 0 ? type : 0;
}
} // namespace

gcCurve_w* gc_makeBcurveFromEdges(int start, int end, gcEdge_w** edges, int refineLines, double tol,
                                  int* senses, int option1, int option2, int uniformSections,
                                  int minSections, int joinOption1, int joinOption2, int* nKnots,
                                  double** knots) {
    if (!edges || end <= start) return nullptr;
    std::vector<gcCurve_w*> made;
    for (int i = start; i < end; ++i) {
        if (!edges[i]) continue;
        const int type = edgeCurveType(edges[i]);
        gcCurve_w* c = edges[i]->makeOrientedBcurve(tol, option1, option2);
        if (!c) {
            for (gcCurve_w* m : made) m->destroy();
            return nullptr;
        }
        if (senses && senses[i] == 0) c->reverse();
        if (option2 && refineLines && type == gcCurve_w::lineType()) {
            double r[2] = {};
            c->getEndParams(r, nullptr);
            auto* b = reinterpret_cast<gcBcurve_w*>(c);
            b->insertKnot(r[0] + (r[1] - r[0]) / 3, nullptr);
            b->insertKnot(r[0] + 2 * (r[1] - r[0]) / 3, nullptr);
        }
        if (option1 && uniformSections == 0 &&
            (type == gcCurve_w::circleType() || type == gcCurve_w::ellipseType())) {
            gcCurve_w* refit = reinterpret_cast<gcBcurve_w*>(c)->refitAtMultipleKnots();
            // A failed fit keeps the arc's own B-curve rather than losing the piece.
            if (refit && refit != c) {
                c->destroy();
                c = refit;
            }
        }
        made.push_back(c);
    }
    if (made.empty()) return nullptr;
    if (made.size() == 1) return made[0];
    gcCurve_w* joined = gc_joinCurvesToBcurve(int(made.size()), made.data(), joinOption1, joinOption2,
                                              uniformSections, minSections, nKnots, knots);
    for (gcCurve_w* m : made)
        if (m != joined) m->destroy();
    return joined;
}
