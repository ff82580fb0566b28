// Path sampling: the edge's walking-order B-spline, its curvature-following polyline and the
// placements along it (translations after a given start, else the section frame steps).
#include "modelling/gcPathSampling.h"
#include "modelling/gcGuidedSweepFrames.h"
#include "brep/gcEdge.h"
#include "geometry/gcCurve.h"
#include "geometry/gcCurveChain.h"
#include "geometry/gcKernelXformInternal.h"
#include "kernel/gcEnt.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/mgXformBuild.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr double kLeastChord = 2e-8;

// The parameter of the point on the curve: an end's own parameter when the point is that end.
double paramOf(gcCurve_w* curve, const mgPoint_c& point, const double* range, const mgPoint_c& first,
               const mgPoint_c& last) {
    // The ends are compared first, so they get the exact range limits instead of a searched value
    // close to them.
    if (point == first) return range[0];
    if (point == last) return range[1];
    double t = range[0];
    curve->getNearestPt(point, &t, nullptr, nullptr);
    return t;
}

}  // namespace

void gc_getPathEdgeCurve(gcEdge_w* edge, int reversed, gcCurve_w** curve, double* tStart, double* tEnd) {
    if (curve == nullptr) return;
    *curve = nullptr;
    gcCurve_w* own = edge != nullptr ? edge->getCurve() : nullptr;
    if (own == nullptr) return;
    mgPoint_c S, E;
    edge->getEndPts(&S, &E);
    // From here on S and E are the ends in walking order, matching the curve once it has been
    // reversed below.
    if (reversed) std::swap(S, E);

    gcCurve_w* c = own;
    const int kind = own->identity();
    if (kind == gcCurve_w::lineType()) c = edge->makeOrientedBcurve(1.0, 0, 0);
    else if (kind != gcCurve_w::splineCurveType()) c = own->makeBsplineCurve(1.0, 0, 0, 0, 0, 0);
    if (c == nullptr) return;
    if (reversed) {
        // The copy is reversed, never the curve at hand, because that may be the edge's own and
        // turning it would change the model. A converted curve is destroyed after copying, as
        // nothing else holds it.
        gcCurve_w* copy = c->copy();
        if (c != own) c->destroy();
        if (copy == nullptr) return;
        c = copy->reverse();
    }
    double range[2] = {0.0, 0.0};
    c->getEndParams(range, nullptr);
    mgPoint_c first, last;
    c->getEndPts(&first, &last);
    // A closed edge gives one parameter twice: the span sampler walks such a curve all round.
    double t0 = paramOf(c, S, range, first, last);
    double t1 = paramOf(c, E, range, first, last);
    // Puts the pair of an open curve in rising order: 0.8 and 0.3 come out as 0.3 and 0.8. A
    // closed curve is exempt because its two parameters are equal on purpose.
    if (first != last && t0 > t1 - 1e-6) std::swap(t0, t1);
    if (tStart != nullptr) *tStart = t0;
    if (tEnd != nullptr) *tEnd = t1;
    *curve = c;
}

int gc_samplePathEdge(gcEdge_w* edge, mgXform_c* startXform, int reversed, double factor, mgPoint_c** points,
                      mgUnitVector_c* endTangents, int** transforms) {
    if (points != nullptr) *points = nullptr;
    if (transforms != nullptr) *transforms = nullptr;
    gcCurve_w* curve = nullptr;
    double t0 = 0.0, t1 = 0.0;
    gc_getPathEdgeCurve(edge, reversed, &curve, &t0, &t1);
    if (curve == nullptr) return 0;
    // The converted or reversed curve is ours; the edge's own curve stays.
    std::unique_ptr<gcCurve_w, void (*)(gcCurve_w*)> converted(curve != edge->getCurve() ? curve : nullptr,
                                                               [](gcCurve_w* c) { c->destroy(); });
    const double chord = edge->curveLength() * factor * 0.01;
    // Written as a negated comparison so that a chord that is not a number is refused too. An edge
    // of length 50 with factor 1 gives a chord of 0.5.
    if (!(chord >= kLeastChord)) return 0;

    mgPoint_c* P = nullptr;
    mgUnitVector_c* T = nullptr;
    mgVector_c* C = nullptr;
    const int n = gc_getCurveSpanPoints(curve, t0, t1, chord, &P, &T, &C);
    // The three arrays are owned from here on, so the early returns below free them. Only the
    // points are released to the caller, at the very end.
    std::unique_ptr<mgPoint_c[]> ownPoints(P);
    std::unique_ptr<mgUnitVector_c[]> ownTangents(T);
    std::unique_ptr<mgVector_c[]> ownCurvatures(C);
    if (n <= 0 || P == nullptr || T == nullptr || C == nullptr) return 0;

    std::vector<int> tags;
    // Destroys the kernel transformations made so far. It serves both the failure path, where its
    // 0 is the result, and the call that asked for no transformations.
    auto release = [&] {
        for (int t : tags) gc_wrap<gcEnt_w>(t)->destroy();
        return 0;
    };
    // X accumulates: placement k is placement k - 1 followed by the step between the two samples,
    // so the samples must be visited in order.
    mgXform_c X = startXform != nullptr ? *startXform : mgXform_c();
    for (int k = 0; k < n; ++k) {
        if (k > 0)
            X = X * (startXform != nullptr ? mg_TranslateXform(P[k] - P[k - 1])
                                           : gc_makeSectionFrameXform(P[k - 1], T[k - 1], C[k - 1], P[k], T[k], C[k]));
        // The kernel transformation is made from X as it stands at this sample. A failure at
        // sample k destroys the k tags made before it.
        int tag = 0;
        if (!gc_makeKernelXform(&X, &tag)) return release();
        tags.push_back(tag);
    }
    if (endTangents != nullptr) endTangents[0] = T[0], endTangents[1] = T[n - 1];
    if (transforms != nullptr) {
        *transforms = new int[size_t(n)];
        std::copy(tags.begin(), tags.end(), *transforms);
    } else {
        // Without an output array nobody would own the tags, so they are destroyed although the
        // sampling succeeded.
        release();
    }
    if (points != nullptr) *points = ownPoints.release();
    return n;
}
