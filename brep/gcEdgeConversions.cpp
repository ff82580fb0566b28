// An edge's curve as a free-standing B-curve oriented with the edge, curve copies for sweeps,
// in-place curve replacement and vertex merges, saving an edge, and the edge keeper.
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcVertex.h"
#include "geometry/gcBcurve.h"
#include "geometry/gcCurve.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "kernel/gcKernelLock.h"
#include "mathgeom/mgPoint.h"
#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// Working tolerance of the conversion: the caller's tolerance scaled down, refused below 2e-8.
constexpr double kToleranceScale = 1e-5;
constexpr double kSmallestTolerance = 2e-8;
// A closed copy whose start lies nearer than this to the edge's start is not restarted.
constexpr double kSeamNear = 1e-6;
// The least tolerance of the B-curve that replaces an intersection or SP-curve.
constexpr double kSplineTolerance = 1e-6;

// The raw curve data of the edge (OUGEEF); false on a kernel fault.
bool rawCurve(int edge, int* curve, int* type, double* t0, double* t1) {
    int withParams = 1, sense = 1, ifail = 0;
    double sp[3], ep[3];
    gc_kernelCall([&] { OUGEEF(&edge, &withParams, curve, type, sp, ep, t0, t1, &sense, &ifail); });
    return ifail == 0 && *curve != 0;
}

bool coordinatesWithin(const mgPoint_c& a, const mgPoint_c& b, double tol) {
    return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol && std::fabs(a.z - b.z) < tol;
}

// Replaces *b by next when next is a different curve (the old one deleted).
void replaceCurve(gcCurve_w** b, gcCurve_w* next) {
    if (next == nullptr || next == *b) return;
    (*b)->destroy();
    *b = next;
}
} // namespace

gcCurve_w* gcEdge_w::makeOrientedBcurve(double tolerance, int option1, int option2) const {
    if (this == nullptr) return nullptr;
    const double t = tolerance * kToleranceScale;
    if (!(t >= kSmallestTolerance)) return nullptr;
    // The edge's curve and the interval it covers, in the curve's direction.
    int edge = tag(), withParams = 1, curveTag = 0, type = 0, sense = 0, ifail = 0;
    double sp[3], ep[3], interval[2] = {0.0, 0.0};
    gc_kernelCall([&] { OUGEEF(&edge, &withParams, &curveTag, &type, sp, ep, &interval[0], &interval[1], &sense, &ifail); });
    if (ifail != 0 || curveTag == 0) return nullptr;
    gcCurve_w* curve = gc_wrap<gcCurve_w>(curveTag);
    gcCurve_w* b = gcCurve_w::makePkBcurve(curve, option1, option2, t, interval, nullptr);
    if (!b) return nullptr;

    mgPoint_c start, end;
    getEndPts(&start, &end);
    if (start == end) return b;  // a closed edge
    mgPoint_c curveStart, curveEnd;
    curve->getEndPts(&curveStart, &curveEnd);
    if (!curveStart.isSame(curveEnd, t)) return b;  // an open curve

    // A closed curve under an open edge: the B-curve must run from the edge's start to its end.
    mgPoint_c bs, be;
    b->getEndPts(&bs, &be);
    if (bs.isSame(start, t) && be.isSame(end, t)) return b;
    if (bs.isSame(end, t) && be.isSame(start, t)) return b->reverse();
    b->destroy();
    gcCurve_w* turned = curve->copy();
    if (!turned) return nullptr;
    turned->reverse();
    double range[2] = {0.0, 0.0};
    gcCurve_w* result = nullptr;
    if (turned->getPtParam(start, &range[0]) && turned->getPtParam(end, &range[1])) {
        if (range[0] > range[1]) std::swap(range[0], range[1]);
        result = gcCurve_w::makePkBcurve(turned, option1, option2, t, range, nullptr);
    }
    turned->destroy();
    return result;
}

gcCurve_w* gcEdge_w::makeCurveCopy(int forward, int convert, double tolerance) {
    if (this == nullptr) return nullptr;
    mgPoint_c s, e;
    getEndPts(&s, &e);
    const bool closed = s == e;
    // A ring edge gets a vertex at its start for the conversion, merged away afterwards.
    PK_ENTITY_t v[2] = {0, 0};
    gc_kernelCall([&] { return PK_EDGE_ask_vertices(tag(), v); });
    gcEdge_w* split = nullptr;
    bool temporaryVertex = false;
    if (v[0] == 0) temporaryVertex = splitAtPoint(s, &split, nullptr) != 0;
    gcCurve_w* b = makeOrientedBcurve(tolerance, 0, 0);
    if (temporaryVertex && split != nullptr) {
        int merged = split->tag(), ifail = 0;
        gc_kernelCall([&] { MERGEN(&merged, &ifail); });
    }
    if (b == nullptr) return nullptr;
    if (forward == 0) b->reverse();

    int curve = 0, type = 0;
    double t0 = 0.0, t1 = 0.0;
    const bool conic = rawCurve(tag(), &curve, &type, &t0, &t1) &&
                       (type == gcCurve_w::circleType() || type == gcCurve_w::ellipseType());
    if (conic && (!closed || convert != 0)) {
        gcBcurve_w* bc = gc_wrap<gcBcurve_w>(b->tag());
        if (closed) {
            replaceCurve(&b, bc->convertClosedConicToQuarters());
        } else {
            double* values = nullptr;
            const int distinct = bc->getDistinctKnots(&values, nullptr, nullptr);
            delete[] values;
            if (distinct >= 3) replaceCurve(&b, bc->dropMiddleCtrlPoint());
        }
    }
    if (coordinatesWithin(s, e, 1e-8)) {
        mgPoint_c bs, be;
        b->getEndPts(&bs, &be);
        if (!bs.isSame(s, kSeamNear)) {
            gcCurve_w* moved = gc_wrap<gcBcurve_w>(b->tag())->moveSeamToPoint(&s);
            if (moved != nullptr && moved != b && b->tag() != curve && !moved->isSelfIntersecting())
                replaceCurve(&b, moved);
            else if (moved != nullptr && moved != b)
                moved->destroy();
        }
    }
    return b;
}

int gcEdge_w::convert2Spl() {
    if (this == nullptr) return -1;
    int curve = 0, type = 0;
    double interval[2] = {0.0, 0.0};
    if (!rawCurve(tag(), &curve, &type, &interval[0], &interval[1])) return -1;
    if (type != gcCurve_w::intersectionType() && type != gcCurve_w::surfaceParametricType()) return -1;
    // The replacement is made in model space over the edge's piece of its curve, within the
    // edge's tolerance (the view-plane spline maker would flatten it onto z = 0).
    double edgeTol = 0.0;
    getTol(&edgeTol);
    gcCurve_w* spline = gcCurve_w::makePkBcurve(gc_wrap<gcCurve_w>(curve), 0, 0,
                                                std::max(kSplineTolerance, edgeTol), interval, nullptr);
    if (spline == nullptr) return 0;
    gcCurve_w* old = getCurve();
    const int edge = tag(), newCurve = spline->tag(), sense = 1;
    int ifail = 0;
    gc_kernelCall([&] { DETGEO(&edge, &ifail); });
    if (ifail == 0) gc_kernelCall([&] { ATTGEO(&edge, &newCurve, &sense, &ifail); });
    if (ifail == 0) {
        if (old != nullptr) {
            int oldTag = old->tag(), ignored = 0;
            gc_kernelCall([&] { DELENT(&oldTag, &ignored); });
        }
        return 1;
    }
    // The old curve goes back on the edge; the spline was never attached.
    if (old != nullptr) {
        int oldTag = old->tag(), ignored = 0;
        gc_kernelCall([&] { ATTGEO(&edge, &oldTag, &sense, &ignored); });
    }
    spline->destroy();
    return 0;
}

int gcEdge_w::save(char* name) const {
    if (this == nullptr) return 0;
    gcCurve_w* curve = makeTrimmedCurve();
    if (curve == nullptr) return 0;
    gcCurve_w* copy = curve->copy();  // the wire body takes the copy; the trimmed curve is ours
    gcBody_w* wire = copy ? makeGeneralWire(copy, -1.0, -2.0) : nullptr;
    if (copy && !wire) copy->destroy();
    const int result = wire ? wire->save(name, 0, 1, 0) : 0;
    curve->destroy();
    return result;
}

int gcEdge_w::merge(gcVertex_w* vertex) {
    if (this == nullptr) return 0;
    int target = vertex != nullptr ? vertex->tag() : tag(), ifail = 0;
    gc_kernelCall([&] { MERGEN(&target, &ifail); });
    return ifail == 0 ? 1 : 0;
}

int gcEdge_w::moveVertex(const mgPoint_c& point) {
    if (this == nullptr) return 0;
    PK_ENTITY_t v[2] = {0, 0};
    gc_kernelCall([&] { return PK_EDGE_ask_vertices(tag(), v); });
    if (v[0] != 0) {
        int edge = tag(), ifail = 0;
        gc_kernelCall([&] { MERGEN(&edge, &ifail); });
        if (ifail != 0) return 0;
    }
    return splitAtPoint(point, nullptr, nullptr);
}

gcEdgeKeeper_c::~gcEdgeKeeper_c() {
    if (edge == nullptr) return;
    PK_ENTITY_t body = 0;
    const int e = edge->tag();
    if (gc_kernelCall([&] { return PK_EDGE_ask_body(e, &body); }) == 0 && body != 0)
        gc_wrap<gcBody_w>(body)->destroy(0);
}
