/*
 * Makes kernel splines through points, samples them as polylines, reads their ends, trims them and
 * turns them into edges. Points and options are flattened into plain arrays for the kernel, and
 * the lists it hands back are deleted once read. Both polyline methods gather points in a vector
 * and pass them out through one helper, which allocates the caller's array. Parameters and points
 * are interchangeable here: end points come from evaluating the ends of the parameter range, and
 * trimming goes from points back to parameters.
 */
#include "geometry/gcSpline.h"
#include "geometry/gcBcurveFit.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcNumberList.h"
#include "kernel/gcEntityList.h"
#include "mathgeom/mgXform.h"
#include "edsps/ki.h"
#include "edsps/tokens.h"
#include <cmath>
#include <vector>

namespace {
constexpr double kDefaultChord = 0.0001;
constexpr double kRecordedTolerance = 1e-8;
constexpr double kSameParam = 1e-8;

// Tag 0 is skipped, so callers can pass on whatever a failed call left without testing it.
void deleteEntity(int tag) {
    int t = tag, ifail = 0;
    if (t != 0) gc_kernelCall([&] { DELENT(&t, &ifail); });
}

// tokens and data run in parallel: the option count is taken from tokens alone, so each token
// needs an entry in data, even one that carries no value.
int makeSpline(int count, const mgPoint_c* points, const std::vector<int>& tokens, const std::vector<int>& data,
               int* fault) {
    std::vector<double> xyz;
    for (int i = 0; i < count; ++i)
        for (int k = 0; k < 3; ++k) xyz.push_back(static_cast<const double*>(points[i])[k]);
    int n = count, nopts = static_cast<int>(tokens.size()), spline = 0, ifail = 0;
    gc_kernelCall([&] {
        CRSPPC(&n, xyz.data(), &nopts, tokens.empty() ? nullptr : tokens.data(),
               data.empty() ? nullptr : data.data(), &spline, &ifail);
    });
    if (fault) *fault = ifail;
    return ifail == 0 ? spline : 0;
}

// The tangent travels as a kernel list of three reals, written from position 1 because kernel
// lists count from 1. The caller deletes the list.
int tangentList(const mgVector_c& v) {
    int type = edsps::LIST_TYPE_REAL, list = 0, ifail = 0;
    gc_kernelCall([&] { CRLIST(&type, &list, &ifail); });
    if (ifail != 0) return 0;
    int pos = 1, n = 3;
    gc_kernelCall([&] { PTRLLI(&list, &pos, &n, static_cast<const double*>(v), &ifail); });
    return list;
}

// The kernel polyline between two points, appended to out.
void polyline(int curve, const mgPoint_c& a, const mgPoint_c& b, double chord, std::vector<mgPoint_c>& out) {
    gcRealList_c list;
    double angle = 0.0, third = 0.0;
    int ifail = 0;
    gc_kernelCall([&] {
        OUCOCU(&curve, static_cast<const double*>(a), static_cast<const double*>(b), &chord, &angle, &third,
               list, &ifail);
    });
    if (ifail != 0) return;
    // Coordinates come as flat triples, and an incomplete triple at the end is ignored: 7 numbers
    // give 2 points. A fault above adds nothing and leaves the points already in out.
    for (int i = 0; i + 3 <= list.count(); i += 3) {
        double xyz[3];
        list.getAt(i, 3, xyz);
        out.push_back(mgPoint_c(xyz));
    }
}

// The caller owns the array and frees it with delete[]. An empty result gives a null array and 0;
// a null out just returns the count.
int handOut(const std::vector<mgPoint_c>& pts, mgPoint_c** out) {
    if (!out) return static_cast<int>(pts.size());
    *out = pts.empty() ? nullptr : new mgPoint_c[pts.size()];
    for (size_t i = 0; i < pts.size(); ++i) (*out)[i] = pts[i];
    return static_cast<int>(pts.size());
}

mgPoint_c pointAt(int curve, double t) {
    double p[3] = {};
    // No derivatives are asked for, so three doubles are enough; endTanVector asks for one and
    // needs six.
    const int nderiv = 0;
    int ifail = 0;
    gc_kernelCall([&] { ENPOPC(&curve, &t, &nderiv, p, &ifail); });
    return mgPoint_c(p);
}
} // namespace

gcSpline_w* gcSpline_w::make(int count, mgPoint_c* points, mgVector_c* startTangent, mgVector_c* endTangent,
                             int periodic) {
    if (count < 1 || !points) return nullptr;
    std::vector<int> tokens, data, lists;
    if (startTangent) {
        lists.push_back(tangentList(*startTangent));
        tokens.push_back(edsps::FIT_OPT_START_DERIVATIVE);
        data.push_back(lists.back());
    }
    if (endTangent) {
        lists.push_back(tangentList(*endTangent));
        tokens.push_back(edsps::FIT_OPT_END_DERIVATIVE);
        data.push_back(lists.back());
    }
    if (periodic) {
        tokens.push_back(edsps::FORM_PERIODIC);
        // The periodic option has no value, but the 0 keeps data in step with tokens: a start
        // tangent with periodic set gives the data {list, 0}.
        data.push_back(0);
    }
    const int spline = makeSpline(count, points, tokens, data, nullptr);
    // The options refer to these lists by tag, so they can go only after the spline has been made.
    for (int l : lists) deleteEntity(l);
    return gc_wrap<gcSpline_w>(spline);
}

int gcSpline_w::areSequentialPointsDistinct(int count, mgPoint_c* points) {
    if (count < 1 || !points) return 1;
    int fault = 0;
    // A trial spline is built just for its fault code and deleted at once. Other faults do not
    // count as coincident points, so 1 does not promise that make will succeed.
    const int spline = makeSpline(count, points, {}, {}, &fault);
    deleteEntity(spline);
    return fault == edsps::FAULT_SPCURVE ? 0 : 1;
}

int gcCurve_w::isSelfIntersecting() {
    if (isNull()) return 0;
    // The check may stop at the first fault, since one is enough for the answer. Whatever kind of
    // fault it reports counts, because the returned lists are deleted unread.
    int c = tag(), maxFaults = 1, nopts = 0, tokens = 0, entities = 0, extra = 0, nfaults = 0, ifail = 0;
    gc_kernelCall([&] { CHCKEN(&c, &maxFaults, &nopts, nullptr, &tokens, &entities, &extra, &nfaults, &ifail); });
    deleteEntity(tokens);
    deleteEntity(entities);
    deleteEntity(extra);
    return (ifail == 0 && nfaults > 0) ? 1 : 0;
}

int gcSpline_w::tesselateByParams(mgPoint_c** points, double t0, double t1) {
    const mgPoint_c p0 = pointAt(tag(), t0), p1 = pointAt(tag(), t1);
    std::vector<mgPoint_c> pts;
    if (t0 > t1) {
        mgPoint_c s, e;
        endPoint(&s, 0);
        endPoint(&e, 1);
        // On a closed spline over [0, 10], t0 = 8 and t1 = 2 give the stretch from 8 to 10
        // followed by the one from 0 to 2, keeping the direction of increasing parameter.
        polyline(tag(), p0, e, kDefaultChord, pts);
        polyline(tag(), s, p1, kDefaultChord, pts);
    } else {
        polyline(tag(), p0, p1, kDefaultChord, pts);
    }
    return handOut(pts, points);
}

int gcSpline_w::tesselate(mgPoint_c** points, double* tol, mgPoint_c* start, mgPoint_c* end) {
    gcCurve_w* curve = this;
    if (identity() == trimmedType()) {
        // A trimmed curve is sampled on its base curve, while the default ends below still come
        // from the trimmed curve itself, so the polyline keeps to the trimmed part.
        curve = gc_wrap<gcTrimmedCurve_w>(tag())->getBaseCurve();
        if (!curve) return handOut({}, points);
    }
    mgPoint_c s, e;
    if (start)
        s = *start;
    else
        endPoint(&s, 0);
    if (end)
        e = *end;
    else
        endPoint(&e, 1);
    std::vector<mgPoint_c> pts;
    polyline(curve->tag(), s, e, tol ? *tol : kDefaultChord, pts);
    return handOut(pts, points);
}

int gcSpline_w::endTanVector(mgVector_c* out, int index) {
    // Success is a return equal to index, not merely one that is not negative: index 5 returns 3,
    // and a null out with index 1 returns -1.
    if (!out || (index != 0 && index != 1)) return index - 2;
    double range[2] = {};
    getEndParams(range, nullptr);
    // The position fills the first three values and the derivative the last three. The derivative
    // is not normalised, so its length depends on the parametrisation.
    double d[6] = {};
    const int nderiv = 1;
    int c = tag(), ifail = 0;
    gc_kernelCall([&] { ENPOPC(&c, &range[index], &nderiv, d, &ifail); });
    *out = mgVector_c(d + 3);
    return index;
}

int gcSpline_w::endPoint(mgPoint_c* out, int index) {
    if (!out || (index != 0 && index != 1)) return index - 2;
    double range[2] = {};
    getEndParams(range, nullptr);
    *out = pointAt(tag(), range[index]);
    return index;
}

gcEdge_w* gcSpline_w::makeEdge(mgXform_c const* xform, double* tol) const {
    gcCurve_w* geometry = copy();
    if (!geometry) return nullptr;
    if (xform) *geometry *= *xform;
    mgPoint_c s, e;
    // The ends are read after the transform, because the scribe needs points that lie on the moved
    // curve.
    geometry->getEndPts(&s, &e);
    gcBody_w* body = gcBody_w::createMinBody();
    if (!body) {
        geometry->destroy();
        return nullptr;
    }
    int b = body->tag(), c = geometry->tag(), edges = 0, faces = 0, ifail = 0;
    gc_kernelCall([&] {
        SCRIBE(&b, &c, static_cast<const double*>(s), static_cast<const double*>(e), &edges, &faces, &ifail);
    });
    int edge = 0;
    if (ifail == 0) {
        // The scribe returns its edges as a kernel list; the first entry, at position 1, is the
        // edge wanted.
        int pos = 1, n = 1;
        gc_kernelCall([&] { GTTGLI(&edges, &pos, &n, &edge, &ifail); });
    }
    deleteEntity(edges);
    deleteEntity(faces);
    geometry->destroy();  // the scribe put a copy of its own into the edge
    if (ifail != 0 || edge == 0) {
        // Without an edge the new body would be left behind with no one to delete it. On success
        // it stays, as it holds the edge.
        body->destroy(0);
        return nullptr;
    }
    gcEdge_w* result = gc_wrap<gcEdge_w>(edge);
    if (tol && *tol > kRecordedTolerance) gcTolerAttrib_w::setTolerance(result, *tol);
    return result;
}

gcSpline_w* gcSpline_w::trim(mgPoint_c& start, mgPoint_c& end, double) {
    double t0 = 0.0, t1 = 0.0;
    if (!getNearestPt(start, &t0, nullptr, nullptr) || !getNearestPt(end, &t1, nullptr, nullptr)) return nullptr;
    if (std::fabs(t1 - t0) < kSameParam) return nullptr;
    // Reverse order makes sense only across a seam. A trimmed curve is judged by its base curve,
    // since the trimmed part need not be periodic where the base is. With a periodic base over [0,
    // 10], 8 to 2 is passed on and runs through the seam.
    if (t1 < t0) {
        gcCurve_w* basis = identity() == trimmedType() ? gc_wrap<gcTrimmedCurve_w>(tag())->getBaseCurve() : this;
        int periodic = 0;
        if (basis) basis->getEndParams(nullptr, &periodic);
        if (!periodic) return nullptr;
    }
    int c = tag(), trimmed = 0, ifail = 0;
    // The result is a new curve entity.
    gc_kernelCall([&] { CRTRCU(&c, &t0, &t1, &trimmed, &ifail); });
    return ifail == 0 ? gc_wrap<gcSpline_w>(trimmed) : nullptr;
}

gcSpline_w* gcSpline_w::makeByFitting(suDynamicArray<mgPoint_c>& points, double tol, mgVector_c* startTangent,
                                      mgVector_c* endTangent, double* params, int* keptCount,
                                      mgPoint_c** keptPts, suDynamicArray<int>* keptIndices,
                                      double* maxDeviation) {
    const int n = points.getSize();
    // The fit takes a plain array, so the points are copied into contiguous storage that lasts
    // until the call returns.
    std::vector<mgPoint_c> plain(size_t(std::max(n, 0)));
    for (int i = 0; i < n; ++i) plain[size_t(i)] = points[i];
    // The caller's index array is filled in place; without one no indices are returned.
    suDynamicArray<int>* indices = keptIndices;
    gcCurve_w* fitted = gc_fitBcurveToPoints(n, plain.data(), tol, startTangent, endTangent, params, keptCount,
                                             keptPts, keptIndices ? &indices : nullptr, maxDeviation);
    return gc_wrap<gcSpline_w>(fitted ? fitted->tag() : 0);
}
