/*
 * Answers questions about one directed use of an edge, asking the kernel afresh on each call.
 * Topology queries go through askFin and wrap the tag they get. Most shape queries fetch the edge
 * and let it do the work; end points and straight 2D segments are then turned by
 * sameDirectionAsEdge to follow the fin. The trimmed curve data and the evaluation bypass the
 * edge: they check that the tag is a fin, then take curve and sense from one kernel call.
 */
#include "brep/gcCoEdge.h"
#include "brep/gcEdge.h"
#include "brep/gcLoop.h"
#include "brep/gcVertex.h"
#include "geometry/gcCurve.h"
#include "kernel/gcKernelLock.h"
#include "mathgeom/mgPoint.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"
#include <algorithm>
#include <utility>

namespace {
constexpr unsigned long kOrientationFlip = 0x10; // turns orientation code 1 into 17 and back

// A kernel fault becomes tag 0, the tag of no entity, so callers can wrap the answer directly and
// get null.
int askFin(PK_ERROR_code_t (*ask)(PK_ENTITY_t, PK_ENTITY_t*), int fin) {
    PK_ENTITY_t out = 0;
    if (gc_kernelCall([&] { return ask(fin, &out); }) != 0) return 0;
    return out;
}

// The curve data below come from a routine that also takes edges: an edge passed as a coedge
// is refused here, as every other coedge member refuses it.
bool isFin(int tag) {
    PK_CLASS_t cls = 0;
    return gc_kernelCall([&] { return PK_ENTITY_ask_class(tag, &cls); }) == 0 && cls == edsps::CLASS_FIN;
}
} // namespace

gcEdge_w* gcCoEdge_w::edge() const { return gc_wrap<gcEdge_w>(askFin(PK_FIN_ask_edge, tag())); }

gcLoop_w* gcCoEdge_w::loop() const { return gc_wrap<gcLoop_w>(askFin(PK_FIN_ask_loop, tag())); }

gcCoEdge_w* gcCoEdge_w::partner() const {
    // The kernel steps round the edge's fins in a ring, so an edge with a single fin hands back
    // the same tag; the comparison turns that into null.
    int other = askFin(PK_FIN_ask_next_of_edge, tag());
    return other == tag() ? nullptr : gc_wrap<gcCoEdge_w>(other);
}

gcCoEdge_w* gcCoEdge_w::previous() const {
    return gc_wrap<gcCoEdge_w>(askFin(PK_FIN_ask_previous_in_loop, tag()));
}

gcCoEdge_w* gcCoEdge_w::next() const {
    return gc_wrap<gcCoEdge_w>(askFin(PK_FIN_ask_next_in_loop, tag()));
}

int gcCoEdge_w::sameDirectionAsEdge() const {
    PK_LOGICAL_t positive = 0;
    // A failed query gives 0, the same answer as a negative fin.
    if (gc_kernelCall([&] { return PK_FIN_is_positive(tag(), &positive); }) != 0) return 0;
    return positive ? 1 : 0;
}

gcVertex_w* gcCoEdge_w::startVertex() const {
    PK_ENTITY_t v[2] = {0, 0};
    int e = askFin(PK_FIN_ask_edge, tag());
    if (e == 0 || gc_kernelCall([&] { return PK_EDGE_ask_vertices(e, v); }) != 0 || v[0] == 0)
        return nullptr;
    // A negative fin swaps the roles: on an edge from vertex 11 to vertex 12 it starts at 12, and
    // endVertex gives 11. A closed edge has only v[0], so its negative fin has a null start and
    // that vertex as its end.
    return gc_wrap<gcVertex_w>(sameDirectionAsEdge() ? v[0] : v[1]);
}

gcVertex_w* gcCoEdge_w::endVertex() const {
    PK_ENTITY_t v[2] = {0, 0};
    int e = askFin(PK_FIN_ask_edge, tag());
    if (e == 0 || gc_kernelCall([&] { return PK_EDGE_ask_vertices(e, v); }) != 0 || v[0] == 0)
        return nullptr;
    return gc_wrap<gcVertex_w>(sameDirectionAsEdge() ? v[1] : v[0]);
}

int gcCoEdge_w::getEndPts(mgPoint_c* start, mgPoint_c* end) const {
    gcEdge_w* e = edge();
    if (!e) return -1;
    mgPoint_c s, f;
    int count = e->getEndPts(&s, &f);
    // Only two distinct vertices are exchanged. With a count of 0 or 1 the points stay as the edge
    // gave them, and a negative count leaves the caller's points untouched.
    if (count == 2 && !sameDirectionAsEdge()) std::swap(s, f);
    if (count >= 0) {
        if (start) *start = s;
        if (end) *end = f;
    }
    return count;
}

gcCurve_w* gcCoEdge_w::getCurve() const {
    return gc_wrap<gcCurve_w>(askFin(PK_FIN_ask_curve, tag()));
}

int gcCoEdge_w::isTangentEdge(mgUnitVector_c* dir) {
    gcEdge_w* e = edge();
    return e ? e->isTangentEdge(dir, nullptr) : 0;
}

int gcCoEdge_w::isEdgeALineOrPointIn2D(mgXform_c* view, mgPoint_c* p1, mgPoint_c* p2,
                                       int* isPoint, int* inViewPlane, int* edgeOrder,
                                       unsigned long* orientation) {
    gcEdge_w* e = edge();
    if (!e) return 0;
    int pointFlag = 0;
    unsigned long code = 0;
    int result = e->isEdgeALineOrPointIn2D(view, p1, p2, &pointFlag, inViewPlane, edgeOrder, &code);
    if (isPoint) *isPoint = pointFlag;
    // Only a recognised line (not a point) is turned to follow the fin.
    if (result != 0 && pointFlag == 0 && p1 && p2 && !sameDirectionAsEdge()) {
        // Direction is expressed once, by the code or by the point order. With code 1 a negative
        // fin reports 17 and the points stay; with code 0 the points themselves are exchanged.
        // Doing both would cancel the turn.
        if (code != 0) code ^= kOrientationFlip;
        if (code == 0) std::swap(*p1, *p2);
    }
    if (orientation) *orientation = code;
    return result;
}

// The edge's answer is passed on as it stands; the fin's sense is not applied to start and end.
int gcCoEdge_w::isEdgeAnArcIn2D(mgXform_c* view, mgPoint_c* centre, mgPoint_c* start,
                                mgPoint_c* end) {
    gcEdge_w* e = edge();
    return e ? e->isEdgeAnArcIn2D(view, centre, start, end, nullptr) : 0;
}

int gcCoEdge_w::isEdgeAnEllipseIn2D(mgXform_c* view, mgPoint_c* centre, mgUnitVector_c* axis1,
                                    mgUnitVector_c* axis2, double* radius1, double* radius2,
                                    mgPoint_c* start, mgPoint_c* end) {
    gcEdge_w* e = edge();
    return e ? e->isEdgeAnEllipseIn2D(view, centre, axis1, axis2, radius1, radius2, start, end) : 0;
}

int gcCoEdge_w::getTrimmedCurveParams(int* type, double* p0, double* p1, double* t0, double* t1,
                                      int* sense) const {
    if (!isFin(tag())) return 0;
    int fin = tag(), withParams = 1, curve = 0, kind = 0, dir = 1, ifail = 0;
    double s[3] = {}, e[3] = {}, ts = 0.0, te = 0.0;
    gc_kernelCall([&] { OUGEEF(&fin, &withParams, &curve, &kind, s, e, &ts, &te, &dir, &ifail); });
    if (ifail != 0) return 0;
    // Points and parameters are exchanged together so that p0 still belongs to t0. If the kernel
    // returns the range 0 to 5 with sense 0, the caller gets t0 = 5 and t1 = 0, so t0 is not
    // necessarily the smaller one.
    if (dir != 1) {
        std::swap(s, e);
        std::swap(ts, te);
    }
    if (type) *type = kind;
    if (p0) std::copy(s, s + 3, p0);
    if (p1) std::copy(e, e + 3, p1);
    if (t0) *t0 = ts;
    if (t1) *t1 = te;
    if (sense) *sense = dir;
    return 1;
}

// The parameter t is the curve's own and is not reversed for the fin. The buffer must hold 3 * (n
// + 1) doubles: the point, then n derivatives.
int gcCoEdge_w::evaluate(double t, double* out, int n) {
    if (!isFin(tag())) return 0;
    int fin = tag(), withParams = 0, curve = 0, kind = 0, dir = 1, ifail = 0;
    double s[3] = {}, e[3] = {}, ts = 0.0, te = 0.0;
    gc_kernelCall([&] { OUGEEF(&fin, &withParams, &curve, &kind, s, e, &ts, &te, &dir, &ifail); });
    if (ifail != 0 || !out) return 0;
    int evalFail = 0;
    gc_kernelCall([&] { ENPOPC(&curve, &t, &n, out, &evalFail); });
    if (evalFail != 0) return 0;
    // Running a curve backwards negates its first derivative but leaves the point and the second
    // derivative alone, so just out[3] to out[5] change. With n = 0 those slots are not part of
    // the result and must not be touched.
    if (dir == 0 && n > 0)
        for (int i = 3; i < 6; ++i) out[i] = -out[i];
    return 1;
}
