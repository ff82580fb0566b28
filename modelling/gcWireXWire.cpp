// The meeting of a guide with a section: touching ends, one kernel crossing of an edge pair
// (INCUCU inside the overlap of the two edge boxes), or the nearest approach of the two wires.
#include "modelling/gcWireXWire.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcWire.h"
#include "geometry/gcCurve.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcNumberList.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgBBox.h"
#include "edsps/ki.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kOnEdge = 1e-6;      // an end lying on the other edge; near an end
constexpr double kNearRatio = 50.0;   // a crossing this many times nearer one end snaps to it
constexpr double kApproach = 1e-4;    // wires closer than this still meet
constexpr double kCoplanar = 1e-6;

// The body's edges in kernel order; the kernel array is released at once.
std::vector<gcEdge_w*> edgesOf(gcBody_w* body) {
    int n = 0;
    gcEdge_w** edges = nullptr;
    body->getEdges(&n, &edges);
    std::vector<gcEdge_w*> out;
    if (n > 0 && edges != nullptr) out.assign(edges, edges + n);
    gc_MemoryFree(edges);
    return out;
}

struct EdgeEnds {
    mgPoint_c start, end;
};

EdgeEnds endsOf(gcEdge_w* edge) {
    EdgeEnds e;
    edge->getEndPts(&e.start, &e.end);
    return e;
}

// Two edges are tangent at a point on both when their tangents there are parallel either way.
bool tangentAt(gcEdge_w* a, gcEdge_w* b, const mgPoint_c& x) {
    double ta = 0.0, tb = 0.0;
    mgVector_c da, db;
    mgPoint_c p;
    if (!a->getPtParam(x, &ta, 1) || !b->getPtParam(x, &tb, 1)) return false;
    if (!a->getParamPt(ta, &p, &da) || !b->getParamPt(tb, &p, &db)) return false;
    return da.isParallelTo(db) != 0;
}

// The end of [p, q] that x lies near (within 1e-6, or 50 times nearer than to the other end).
const mgPoint_c* nearEnd(const mgPoint_c& x, const mgPoint_c& p, const mgPoint_c& q) {
    const double dP = (x - p).len(), dQ = (x - q).len();
    if (dP < kOnEdge || dQ > kNearRatio * dP) return &p;
    if (dQ < kOnEdge || dP > kNearRatio * dQ) return &q;
    return nullptr;
}

// The overlap of two boxes as six reals: low corner then high corner.
void commonBox(const mgBBox_c& a, const mgBBox_c& b, double* box) {
    const mgPoint_c la = a.low(), lb = b.low(), ha = a.high(), hb = b.high();
    box[0] = std::max(la.x, lb.x), box[1] = std::max(la.y, lb.y), box[2] = std::max(la.z, lb.z);
    box[3] = std::min(ha.x, hb.x), box[4] = std::min(ha.y, hb.y), box[5] = std::min(ha.z, hb.z);
}

// The two points as six reals, the kernel's form of curve bounds.
void putPoints(const mgPoint_c& a, const mgPoint_c& b, double* out) {
    out[0] = a.x, out[1] = a.y, out[2] = a.z, out[3] = b.x, out[4] = b.y, out[5] = b.z;
}

// Planar face data for the coplanarity test.
bool planeOf(gcFace_w* face, mgPoint_c* point, mgUnitVector_c* normal) {
    if (face == nullptr || !face->isPlanar()) return false;
    *point = face->anyPointOn();
    *normal = mgUnitVector_c(face->normal());
    return true;
}

}  // namespace

gcWireXWire_w::~gcWireXWire_w() = default;

void gcWireXWire_w::getWires(gcWire_w** w1, gcWire_w** w2) const {
    if (w1 != nullptr) *w1 = wire1;
    if (w2 != nullptr) *w2 = wire2;
}

void gcWireXWire_w::setWires(gcWire_w* w1, gcWire_w* w2) {
    if (w1 != nullptr) wire1 = w1;
    if (w2 != nullptr) wire2 = w2;
}

int gcWireXWire_w::noMeeting() {
    xEdge = nullptr;
    xType = wireXwireNone;
    return 0;
}

int gcWireXWire_w::doFaceIntersection() {
    if (wire1 == nullptr || wire2 == nullptr) return 0;
    gcFace_w* f1 = wire1->getFirstFace();
    gcFace_w* f2 = wire2->getFirstFace();
    if (f1 == nullptr && f2 == nullptr) return 0;
    mgPoint_c pA, pB;
    mgUnitVector_c nA, nB;
    if (planeOf(f1, &pA, &nA) && planeOf(f2, &pB, &nB) && nA.isParallelTo(nB) &&
        std::fabs((pB - pA) % nA) < kCoplanar)
        return 0;
    const bool firstIsFace = f1 != nullptr && f1->isPlanar();
    gcWire_w* faceBody = firstIsFace ? wire1 : wire2;
    gcWire_w* edgeBody = firstIsFace ? wire2 : wire1;
    for (gcEdge_w* edge : edgesOf(edgeBody)) {
        mgPoint_c hit;
        if (edge->getClosestIntPt(faceBody, 0, &hit, nullptr)) {
            xPoint = xPoint0 = hit;
            xEdge = edge;
            xType = wireXwireTouch;
            return 1;
        }
    }
    return 0;
}

int gcWireXWire_w::doWireIntersection(int* found) {
    // Nothing to meet is no meeting: the caller must not read a record that was never filled.
    if (wire1 == nullptr || wire2 == nullptr) {
        if (found != nullptr) *found = 0;
        return noMeeting();
    }
    if (found != nullptr) *found = 1;
    const std::vector<gcEdge_w*> E1 = edgesOf(wire1), E2 = edgesOf(wire2);

    // A guide edge lying along a section edge has no single meeting point.
    for (gcEdge_w* e1 : E1) {
        const EdgeEnds k = endsOf(e1);
        mgPoint_c mid;
        e1->getMidData(&mid, nullptr, nullptr);
        for (gcEdge_w* e2 : E2)
            if (e2->isPointOn(k.start, 0.0) && e2->isPointOn(k.end, 0.0) && e2->isPointOn(mid, 0.0))
                return noMeeting();
    }

    std::vector<mgBBox_c> B1(E1.size()), B2(E2.size());
    for (size_t i = 0; i < E1.size(); ++i) E1[i]->getBBox(&B1[i]);
    for (size_t j = 0; j < E2.size(); ++j) E2[j]->getBBox(&B2[j]);

    for (size_t i = 0; i < E1.size(); ++i) {
        gcEdge_w* e1 = E1[i];
        const EdgeEnds k = endsOf(e1);  // K start, L end
        for (size_t j = 0; j < E2.size(); ++j) {
            gcEdge_w* e2 = E2[j];
            const EdgeEnds p = endsOf(e2);  // P start, Q end
            const bool R = k.start == p.start || k.start == p.end;
            const bool S = k.end == p.start || k.end == p.end;
            if (R && S && p.start != p.end && k.start != k.end) return noMeeting();

            // Touching: an end of one edge on the other, unless the two run tangent there.
            const mgPoint_c* candidates[6] = {
                R ? &k.start : nullptr,
                S ? &k.end : nullptr,
                e1->isPointOn(p.start, kOnEdge) ? &p.start : nullptr,
                e1->isPointOn(p.end, kOnEdge) ? &p.end : nullptr,
                e2->isPointOn(k.start, kOnEdge) ? &k.start : nullptr,
                e2->isPointOn(k.end, kOnEdge) ? &k.end : nullptr,
            };
            for (const mgPoint_c* c : candidates) {
                if (c == nullptr || tangentAt(e1, e2, *c)) continue;
                xPoint = xPoint0 = *c;
                xEdge = e2;
                xType = wireXwireTouch;
                return 1;
            }

            if (!B1[i].clash(&B2[j])) continue;
            gcCurve_w* c1 = e1->getCurve();
            gcCurve_w* c2 = e2->getCurve();
            if (c1 == nullptr || c2 == nullptr) continue;
            double box[6], bounds1[6], bounds2[6];
            commonBox(B1[i], B2[j], box);
            putPoints(k.start, k.end, bounds1);
            putPoints(p.start, p.end, bounds2);
            const int t1 = c1->tag(), t2 = c2->tag(), option = 0;
            int n = 0, ifail = 0;
            gcRealList_c points, params1, params2;
            gcIntList_c kinds;
            gc_kernelCall([&] {
                INCUCU(&t1, bounds1, &t2, bounds2, &option, box, points, params1, params2, kinds, &n, &ifail);
            });
            if (ifail != 0 || n <= 0) continue;  // a refused pair only skips that pair
            if (n > 1) return noMeeting();
            double xyz[3] = {0.0, 0.0, 0.0};
            points.getAt(0, 3, xyz);
            const mgPoint_c X(xyz[0], xyz[1], xyz[2]);
            if (tangentAt(e1, e2, X)) return noMeeting();
            const mgPoint_c* end = nearEnd(X, p.start, p.end);
            xPoint = end != nullptr ? *end : X;
            xPoint0 = X;
            xType = end != nullptr ? wireXwireNear : wireXwireCross;
            xEdge = e2;
            return 1;
        }
    }

    // No touch and no crossing: the nearest approach of the two bodies seen as wires.
    gcBody_w* copy1 = wire1->copy(gcCopyKeepFaceIds, gcCopyAddRefs);
    gcBody_w* copy2 = wire2->copy(gcCopyKeepFaceIds, gcCopyAddRefs);
    mgPoint_c A, B;
    double d = kApproach * 2.0;
    int asked = 0;
    if (copy1 != nullptr && copy2 != nullptr && static_cast<gcWire_w*>(copy1)->changeToWireFromSheet() &&
        static_cast<gcWire_w*>(copy2)->changeToWireFromSheet())
        asked = copy1->closestApproach(copy2, &A, &B, &d, nullptr, nullptr);
    if (copy1 != nullptr) copy1->destroy();
    if (copy2 != nullptr) copy2->destroy();
    if (!asked || d > kApproach) return noMeeting();
    for (gcEdge_w* e2 : E2) {
        if (!e2->isPointOn(B, 0.0)) continue;
        const EdgeEnds p = endsOf(e2);
        const mgPoint_c* end = nearEnd(B, p.start, p.end);
        xPoint = end != nullptr ? *end : B;
        xPoint0 = A;
        xEdge = e2;
        xType = wireXwireNear;
        if (found != nullptr) *found = 1;
        return 1;
    }
    if (found != nullptr) *found = 0;
    return 1;
}
