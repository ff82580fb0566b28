// The wire-body wrapper: chain walks over the body's edges, lengths, lookups and the joined
// B-splines of a wire (see gcWire.h).
#include "brep/gcWire.h"
#include "geometry/gcProjection.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcSheet.h"
#include "brep/gcVertex.h"
#include "geometry/gcBcurve.h"
#include "geometry/gcCurve.h"
#include "geometry/gcKernelXformInternal.h"
#include "geometry/gcProjection.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKeeper.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcMessageIds.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgBBox.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/mgXformBuild.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"

#include <cmath>
#include <vector>

namespace {

// The self-intersection checks of a wire (faces are not looked at).
constexpr int kWireSelfIntersectChecks = 0x42;
// Joints count as smooth above this |u1 . u2|, so a wire folding back is smooth too.
constexpr double kSmoothJoint = 0.999999;
// Tolerance for building the closed curve: whether a curve begins at the wanted point, whether two
// edges share an end, and whether the point lies on an edge. It is coarser than the 1e-8 used to
// decide that the wire is closed.
constexpr double kOnPoint = 1e-6;

// True for a live body: the members answer their failure for any other tag.
bool isLiveBody(const gcBody_w* body) {
    // The order matters: the identity is asked only of a tag that is not null and is known to be
    // valid.
    return body != nullptr && body->isValid() && body->identity() == gcTopEnt_w::bodyType();
}

// The body's edges in kernel order; none for a tag that is no body.
std::vector<gcEdge_w*> edgesOf(const gcBody_w* body) {
    std::vector<gcEdge_w*> out;
    // Callers rely on this empty result: most of them test only for an empty vector, which covers
    // both a dead tag and a body without edges.
    if (!isLiveBody(body)) return out;
    int n = 0;
    gcEdge_w** edges = nullptr;
    const_cast<gcBody_w*>(body)->getEdges(&n, &edges);
    for (int i = 0; i < n; ++i) out.push_back(edges[i]);
    // The kernel's array is released once its entries are copied, so callers hold a plain vector
    // and have nothing to free.
    gc_MemoryFree(edges);
    return out;
}

// Number of edges at the vertex; -1 when the kernel cannot say.
int edgeCountAt(gcVertex_w* vertex) {
    int n = 0;
    PK_ENTITY_t* edges = nullptr;
    PK_LOGICAL_t* senses = nullptr;
    // On failure the answer is -1 and not 0 or 1, so getTwoEnds, which looks for exactly 1, does
    // not take the vertex for a free end.
    if (gc_kernelCall([&] { return PK_VERTEX_ask_oriented_edges(vertex->tag(), &n, &edges, &senses); }) != 0)
        return -1;
    gc_MemoryFree(edges);
    gc_MemoryFree(senses);
    return n;
}

// Both end points of an edge, fetched once so that the joint tests can compare them repeatedly
// without asking the kernel again.
struct Ends {
    mgPoint_c start, end;
};

Ends endsOf(const gcEdge_w* edge) {
    Ends e;
    edge->getEndPts(&e.start, &e.end);
    return e;
}

// Tries all four pairings of ends, because neighbouring edges of a chain may run in opposite
// senses.
bool touches(const Ends& a, const Ends& b, double tol) {
    return a.start.isSame(b.start, tol) || a.start.isSame(b.end, tol) || a.end.isSame(b.start, tol) ||
           a.end.isSame(b.end, tol);
}

// The joint of edges a and b from the intersection of their bounded curves: the first
// intersection at b's start (bForward 1; aReversed 1 when it is also a's start), else the first
// at b's end (bForward 0; aReversed 0 when it is also a's end). 0 with nothing written when
// the curves meet at neither end of b.
int findJoint(gcEdge_w* a, gcEdge_w* b, mgPoint_c* joint, int* aReversed, int* bForward) {
    Ends ea = endsOf(a), eb = endsOf(b);
    // The intersection is bounded by the edges' end points, given as coordinate rows: start first,
    // then end.
    double boundsA[2][3] = {{ea.start.x, ea.start.y, ea.start.z}, {ea.end.x, ea.end.y, ea.end.z}};
    double boundsB[2][3] = {{eb.start.x, eb.start.y, eb.start.z}, {eb.end.x, eb.end.y, eb.end.z}};
    suDynamicArray<mgPoint_c> points;
    if (!gcEdge_w::edgeXedge(a, boundsA, b, boundsB, points, 1, nullptr)) return 0;
    const int n = points.getSize();
    // The whole list is searched for b's start before b's end is considered, so when the edges
    // meet at both ends, as in a closed pair, the start wins.
    for (int i = 0; i < n; ++i)
        if (points[i] == eb.start) {
            *bForward = 1;
            *joint = eb.start;
            *aReversed = points[i] == ea.start ? 1 : 0;
            return 1;
        }
    for (int i = 0; i < n; ++i)
        if (points[i] == eb.end) {
            *bForward = 0;
            *joint = eb.end;
            *aReversed = points[i] == ea.end ? 0 : 1;
            return 1;
        }
    return 0;
}

// Length of one edge, 0 when it cannot be measured. The failure is reported only through ok, so a
// caller passing null counts such an edge as having no length.
double edgeLength(const gcEdge_w* edge, bool* ok) {
    double l = 0.0;
    const int done = edge->getLength(&l, -1.0, nullptr);
    if (ok) *ok = done != 0;
    return done ? l : 0.0;
}

}  // namespace

// ---- Closedness and ends ----------------------------------------------------------------------

int gcWire_w::isClosed() const {
    if (!isLiveBody(this)) return 0;
    auto* self = const_cast<gcWire_w*>(this);
    gcEdge_w* first = self->getFirstEdge();
    if (first == nullptr) return 0;
    if (first->endVertex() == nullptr) return 1;
    const int n = static_cast<int>(edgesOf(this).size());
    // At most n steps: a branched wire could otherwise circle a loop off its tail for ever. The
    // walk must come back into the first edge at its start: a loop hanging off a first edge that
    // is a tail meets that edge at its end.
    gcEdge_w* edge = first;
    gcVertex_w* at = first->endVertex();
    // For a triangle e0, e1, e2 the walk leaves e0 by its end, steps 1 and 2 reach e1 and e2, and
    // step 3 comes back to e0. With steps == n == 3 and the last vertex being e0's start, the wire
    // is closed.
    for (int steps = 1; steps <= n; ++steps) {
        gcVertex_w* far = nullptr;
        gcEdge_w* next = edge->getNextToVertex(at, &far);
        if (next == nullptr) return 0;
        // Coming back early means some edge was not on the loop, so reaching the first edge is not
        // enough without the count.
        if (next == first) return steps == n && at == first->startVertex() ? 1 : 0;
        edge = next;
        at = far;
        if (at == nullptr) return 0;
    }
    return 0;
}

// Looks for vertices used by one edge, in the body's edge order, and stops at the second. The end
// indices are written only for ends that were found, so callers must go by the returned count or
// the edge pointers.
int gcWire_w::getTwoEnds(gcEdge_w** edge1, int* end1, gcEdge_w** edge2, int* end2) {
    if (edge1) *edge1 = nullptr;
    if (edge2) *edge2 = nullptr;
    if (!isLiveBody(this)) return 0;
    gcEdge_w* found[2] = {nullptr, nullptr};
    int which[2] = {0, 0};
    int count = 0;
    for (gcEdge_w* e = getFirstEdge(); e != nullptr && count < 2; e = e->getNextInBody()) {
        gcVertex_w* v[2] = {e->startVertex(), e->endVertex()};
        // One edge without vertices ends the search before any output is written, even if a free
        // end was already found.
        if (v[0] == nullptr || v[1] == nullptr) return 0;
        for (int k = 0; k < 2 && count < 2; ++k)
            if (edgeCountAt(v[k]) == 1) {
                found[count] = e;
                which[count] = k;
                ++count;
            }
    }
    if (count >= 1) {
        if (edge1) *edge1 = found[0];
        if (end1) *end1 = which[0];
    }
    if (count == 2) {
        if (edge2) *edge2 = found[1];
        if (end2) *end2 = which[1];
    }
    if (count == 0) return 0;
    // A single open edge gives count 2 with the same edge twice, so the answer is 1 although both
    // output pairs are filled. Two free ends on different edges give 2.
    return count == 2 && found[0] != found[1] ? 2 : 1;
}

// Works on coordinates instead of vertices: an end is free when no other edge has an end at the
// same point. The wire is open when one edge (alone) or two edges carry free ends.
int gcWire_w::getEndData(mgPoint_c* start, mgPoint_c* end, mgVector_c* startDeriv, mgVector_c* endDeriv) const {
    const std::vector<gcEdge_w*> edges = edgesOf(this);
    const size_t n = edges.size();
    if (n == 0) return 0;
    std::vector<Ends> ends;
    for (gcEdge_w* e : edges) {
        Ends x;
        if (e->getEndPts(&x.start, &x.end) == 1) return 0;  // a closed edge
        ends.push_back(x);
    }
    auto isFree = [&](size_t i, const mgPoint_c& p) {
        // The edge itself is skipped, since its own end would otherwise match and no end could be
        // free.
        for (size_t j = 0; j < n; ++j)
            if (j != i && (p == ends[j].start || p == ends[j].end)) return false;
        return true;
    };
    std::vector<size_t> withFree;
    std::vector<bool> startFree(n);
    for (size_t i = 0; i < n; ++i) {
        startFree[i] = isFree(i, ends[i].start);
        // Each edge is listed at most once, even when both its ends are free; that is how a lone
        // edge comes out as a list of one.
        if (startFree[i] || isFree(i, ends[i].end)) withFree.push_back(i);
    }
    auto eval = [](gcEdge_w* e, double t, mgPoint_c* p, mgVector_c* d) {
        // Evaluated into locals first, so a failed evaluation leaves the caller's outputs alone,
        // and null outputs need no special call.
        mgPoint_c pp;
        mgVector_c dd;
        if (!e->getParamPt(t, &pp, &dd)) return false;
        if (p) *p = pp;
        if (d) *d = dd;
        return true;
    };
    if (withFree.size() == 1) {
        // The lone edge supplies both ends: its lower parameter gives the start, its upper one the
        // end.
        gcEdge_w* e = edges[withFree[0]];
        double t0 = 0.0, t1 = 0.0;
        e->getEndParams(&t0, &t1, nullptr);
        eval(e, t0, start, startDeriv);
        eval(e, t1, end, endDeriv);
        return 2;
    }
    if (withFree.size() == 2) {
        double t[2];
        for (int k = 0; k < 2; ++k) {
            double t0 = 0.0, t1 = 0.0;
            edges[withFree[k]]->getEndParams(&t0, &t1, nullptr);
            // The free end decides the parameter. For edges A to B and C to B both starts are
            // free, so t0 is used twice and the results are A and C.
            t[k] = startFree[withFree[k]] ? t0 : t1;
        }
        const bool a = eval(edges[withFree[0]], t[0], start, startDeriv);
        const bool b = eval(edges[withFree[1]], t[1], end, endDeriv);
        return a && b ? 2 : 0;
    }
    return 0;
}

// Compares each edge with the next one in the body's order, the last with the first, and finds
// their common point from the end coordinates. With corners given it goes through every joint;
// without, it stops at the first corner.
int gcWire_w::isTangent(suDynamicArray<mgPoint_c>* corners) const {
    const std::vector<gcEdge_w*> edges = edgesOf(this);
    const int n = static_cast<int>(edges.size());
    if (n == 0) return 0;
    if (n == 1) return 1;
    Ends ab = endsOf(edges[0]);
    for (int k = 1; k <= n; ++k) {
        // At k == n the index wraps to 0, which is the closing joint between the last edge and the
        // first.
        const int i = k % n;
        const Ends cd = endsOf(edges[i]);
        const bool aMeets = ab.start == cd.start || ab.start == cd.end;
        const bool bMeets = ab.end == cd.start || ab.end == cd.end;
        bool hasJoint = true;
        mgPoint_c joint;
        if (i == 0 && n == 2) {
            // Two edges close only when both ends of the second meet the first.
            hasJoint = aMeets && bMeets;
            joint = ab.start;
        } else if (aMeets) {
            joint = ab.start;
        } else if (i > 0) {
            // Inside the chain the previous edge's end is taken without a test: neighbours in the
            // edge order are expected to meet, so if its start does not, its end must.
            joint = ab.end;
        } else if (bMeets) {
            joint = ab.end;
        } else {
            hasJoint = false;  // an open chain has no closing joint
        }
        if (hasJoint) {
            mgUnitVector_c u1, u2;
            edges[k - 1]->dirAtEndPt(joint, &u1, 1);
            edges[i]->dirAtEndPt(joint, &u2, 1);
            // The absolute value makes the senses of the two edges irrelevant. The limit
            // corresponds to about 0.08 degrees; a right angle gives 0 and counts as a corner.
            if (std::fabs(u1 % u2) < kSmoothJoint) {
                if (corners == nullptr) return 0;
                corners->Add(joint);
            }
        }
        ab = cd;
    }
    if (corners == nullptr) return 1;
    // The size covers the whole array, so points it held before the call also make the answer 1.
    return corners->getSize() > 0 ? 1 : 0;
}

// ---- Lengths and points -------------------------------------------------------------------------

int gcWire_w::getPointAtLength(double fraction, mgPoint_c* point, mgUnitVector_c* dir1, mgUnitVector_c* dir2) {
    const std::vector<gcEdge_w*> edges = edgesOf(this);
    const int n = static_cast<int>(edges.size());
    if (n == 0 || point == nullptr || !std::isfinite(fraction)) return 0;
    std::vector<double> lengths;
    double total = 0.0;
    for (gcEdge_w* e : edges) {
        lengths.push_back(edgeLength(e, nullptr));
        total += lengths.back();
    }
    const double target = total * fraction;
    auto pointOn = [&](gcEdge_w* e, int fromStart, double local) {
        gcCurve_w* curve = e->getCurve();
        if (curve == nullptr) return 0;
        double range[2] = {0.0, 0.0};
        e->getEndParams(&range[0], &range[1], nullptr);
        *point = curve->getPointAtLength(fromStart, range, local, dir1, dir2);
        return 1;
    };
    // A single edge has no neighbour to take a direction from, so it is measured from its own
    // start, with the fraction unchanged.
    if (n == 1) return pointOn(edges[0], 1, fraction);

    int m = -1;
    double running = 0.0;
    if (target <= 0.0) {
        m = 0;
        running = lengths[0];
    } else {
        for (int i = 0; i < n && m < 0; ++i) {
            running += lengths[i];
            // The lengths are added in the same order as for the total, so a fraction of exactly 1
            // reaches the last sum without a rounding gap. A larger fraction finds no edge and the
            // answer is 0.
            if (running >= target) m = i;
        }
    }
    if (m < 0) return 0;
    int fromStart = 0;
    mgPoint_c joint;
    int aReversed = 0, bForward = 0;
    if (m >= 1) {
        // The joint with the preceding edge is where the walk enters this one: at its start when
        // bForward is 1, otherwise at its end.
        findJoint(edges[m - 1], edges[m], &joint, &aReversed, &bForward);
        fromStart = bForward;
    } else {
        // The first edge has no predecessor, so the joint with the second tells its sense: if they
        // meet at the first edge's start, the walk began at its end. The second edge exists
        // because single-edge wires have already returned.
        findJoint(edges[0], edges[1], &joint, &aReversed, &bForward);
        fromStart = aReversed ? 0 : 1;
    }
    const double l = lengths[m];
    // running - target is what remains of the edge beyond the target. With lengths 4 and 6 and
    // fraction 0.7 the target is 7, the sum reaches 10 on the second edge, and local is (6 - 3) /
    // 6 = 0.5. An edge of length 0 gives 0 instead of a division by zero.
    const double local = l > 0.0 ? (l - (running - target)) / l : 0.0;
    return pointOn(edges[m], fromStart, local);
}

int gcWire_w::getLengthOfAllEdges(double* total) {
    if (total == nullptr) return 0;
    *total = 0.0;
    // A failed edge adds 0 and the sum goes on, so on answer 0 the total still holds the other
    // edges. No edges at all gives total 0 and answer 1.
    int result = 1;
    for (gcEdge_w* e : edgesOf(this)) {
        bool ok = false;
        *total += edgeLength(e, &ok);
        if (!ok) result = 0;
    }
    return result;
}

mgPoint_c gcWire_w::getFirstPoint() {
    if (!isLiveBody(this)) return mgPoint_c();
    gcEdge_w* first = getFirstEdge();
    if (first == nullptr) return mgPoint_c();
    // A ring edge has no vertex, so its start point comes from the edge's end points instead.
    if (gcVertex_w* v = first->startVertex()) return v->point();
    mgPoint_c s, e;
    first->getEndPts(&s, &e);
    return s;
}

gcEdge_w* gcWire_w::getEdgeByIndex(int index) {
    const std::vector<gcEdge_w*> edges = edgesOf(this);
    if (index < 0 || index >= static_cast<int>(edges.size())) return nullptr;
    return edges[static_cast<size_t>(index)];
}

gcEdge_w* gcWire_w::getEdgeById(unsigned long id, int* index) {
    const std::vector<gcEdge_w*> edges = edgesOf(this);
    gcEdge_w* found = nullptr;
    // The search does not stop at a match, so with repeated identities the last edge wins. The
    // index is left as it was when nothing matches.
    for (size_t i = 0; i < edges.size(); ++i)
        if (edges[i]->getId() == id) {
            found = edges[i];
            if (index) *index = static_cast<int>(i);
        }
    return found;
}

int gcWire_w::isPointOnVertex(const mgPoint_c& point, double tol) {
    const std::vector<gcEdge_w*> edges = edgesOf(this);
    if (edges.empty()) return 0;
    if (edges.size() == 1) {
        gcEdge_w* e = edges[0];
        gcVertex_w* s = e->startVertex();
        gcVertex_w* t = e->endVertex();
        if (s != nullptr) return s->point().isSame(point, tol) || (t != nullptr && t->point().isSame(point, tol));
        // A ring edge: on it anywhere. A copy is measured, so a sheet round it stays as it is.
        auto* copy = static_cast<gcWire_w*>(this->copy(gcCopyKeepFaceIds, gcCopyAddRefs));
        if (copy == nullptr) return 0;
        // Stays negative until a distance is measured; the result is 1 only if both the change to
        // a wire and the closest-point search succeed.
        double distance = -1.0;
        mgPoint_c nearest;
        int on = 0;
        if (copy->changeToWireFromSheet() && copy->closestPointOn(point, &nearest, nullptr, &distance, nullptr))
            on = std::fabs(distance) < tol ? 1 : 0;
        // The copy is destroyed whatever the outcome; only a failed copy returns earlier.
        copy->destroy(0);
        return on;
    }
    for (gcEdge_w* e : edges) {
        const Ends x = endsOf(e);
        if (x.start.isSame(point, tol) || x.end.isSame(point, tol)) return 1;
    }
    return 0;
}

// ---- Copies and moves -----------------------------------------------------------------------------

gcWire_w* gcWire_w::getWireFromXform(int kernelXform, const mgPoint_c& point, mgPoint_c* mapped) {
    // A tag that is no kernel transformation would read as the identity: refuse it instead.
    if (!isLiveBody(this) || !gc_wrap<gcEnt_w>(kernelXform)->isValid() ||
        gc_wrap<gcEnt_w>(kernelXform)->identity() != edsps::CLASS_TRANSFORM)
        return nullptr;
    mgXform_c xform;
    gc_readKernelXform(kernelXform, &xform);
    auto* copy = static_cast<gcWire_w*>(this->copy(gcCopyKeepFaceIds, gcCopyAddRefs));
    if (copy == nullptr) return nullptr;
    if (!copy->applyXform(xform)) {
        // The copy belongs to this method until it is returned, so a failed move must destroy it.
        // The mapped point is likewise written only after success.
        copy->destroy(0);
        return nullptr;
    }
    if (mapped) *mapped = point * xform;
    return copy;
}

int gcWire_w::adjustWireForExtrude(const mgBBox_c& box, const mgUnitVector_c& dir, int forwardOnly,
                                   mgVector_c* extent) {
    if (!isLiveBody(this)) return 0;
    const mgPoint_c p = getAPoint();
    double tMin = 0.0, tMax = 0.0;
    box.limitRay(p, dir, &tMin, &tMax);
    // Tested before the widening and before any move, so a refusal leaves both the wire and extent
    // as they were.
    if (forwardOnly && tMax < 1e-8) return 0;
    tMin -= 1e-5;
    tMax += 1e-5;
    const mgVector_c d(dir);
    // A box from -3 to 5 along dir is widened to -3.00001 and 5.00001. The wire moves back by
    // 3.00001 and the extent grows to 8.00002, so the far side is still reached. A box beginning
    // right at the wire also causes a move of 1e-5, because the widening comes first.
    if (!forwardOnly && tMin < 0.0) {
        if (!applyXform(mg_TranslateXform(d * tMin))) return 0;
        tMax -= tMin;
    }
    if (extent) *extent = d * tMax;
    return 1;
}

int gcWire_w::changeToWireFromSheet() {
    if (!isLiveBody(this)) return 0;
    if (isWire()) return 1;
    if (!isSheet()) return 0;
    gcEntityArray_c faces;
    // Anything but exactly one face is refused before the kernel is called, so such a sheet stays
    // unchanged.
    if (getFaces(&faces) != 1) return 0;
    int face = faces.items[0]->tag(), ifail = 0;
    gc_kernelCall([&] { PIERCE(&face, &ifail); });
    return ifail == 0 ? 1 : 0;
}

// ---- Checks -------------------------------------------------------------------------------------------

int gcWire_w::isSelfIntersecting() const {
    return const_cast<gcWire_w*>(this)->genericCheck(kWireSelfIntersectChecks, nullptr);
}

int gcWire_w::isSelfIntersectingWS() {
    if (!isLiveBody(this)) return 0;
    if (!isWire()) {
        gcFace_w* face = getFirstFace();
        if (face != nullptr && face->getSurface() == nullptr) {
            int f = face->tag(), type = 0, surface = 0, state = 0, ifail = 0;
            // This changes the body: the fitted surface stays on the face after the check.
            gc_kernelCall([&] { CRFASU(&f, &type, &surface, &state, &ifail); });
            if (ifail != 0 || state == edsps::FACE_SURFACE_NONE) return 1;
        }
    }
    return isSelfIntersecting();
}

int gcWire_w::findProjDistance(gcEntityList_c& faces, mgUnitVector_c& dir, double* tMin, double* tMax,
                               utStatus_c* status) {
    std::vector<gcFace_w*> list;
    for (int i = 0; i < faces.count(); ++i) list.push_back(static_cast<gcFace_w*>(faces.getAt(i)));
    // The sheet serves only this query; its face copies carry no identities.
    gcSheet_w* sheet = list.empty() ? nullptr
                                    : gcSheet_w::makeFromFaces(list.data(), static_cast<int>(list.size()), 1);
    if (sheet == nullptr) {
        if (status) *status = utStatus_c(gcMsgWireProjectionFaces, utSeverityWarning);
        return 0;
    }
    mgBBox_c box;
    const int boxed = sheet->getBBox(&box);
    // Only the box is needed, so the temporary sheet goes here, before the returns below could
    // skip it.
    sheet->destroy(1);
    gcEdge_w* first = isLiveBody(this) ? getFirstEdge() : nullptr;
    mgPoint_c origin;
    if (!boxed || first == nullptr || !first->getMidData(&origin, nullptr, nullptr)) return 0;
    box += 1e-6;
    double lo = 0.0, hi = 0.0;
    box.limitRay(origin, dir, &lo, &hi);
    if (tMin) *tMin = lo;
    if (tMax) *tMax = hi;
    // The limit with the larger magnitude keeps its sign, so d * far points along dir or against
    // it. Limits -8 and 2 give -8, a product of -1 and the answer 1; limits 1 and 9 give 9, a
    // product of 1 and the answer 0. Equal magnitudes take hi.
    const double far = std::fabs(lo) > std::fabs(hi) ? lo : hi;
    const mgVector_c d(dir);
    const mgUnitVector_c along = mg_Normalise(d * far);
    return (along % dir) <= 0.1 ? 1 : 0;
}

// ---- B-spline curves of the wire --------------------------------------------------------------

gcCurve_w* gcWire_w::makeBsplineCurve(double tol, int option1, int option2, int option3, int option4, int option5,
                                      int option6, double* out1, int* nKnots, double** knots) {
    (void)out1;  // the joiner gives nothing for it
    std::vector<gcEdge_w*> edges = edgesOf(this);
    if (edges.empty()) return nullptr;
    // The joiner takes the options in another order than this method's parameters: option4 before
    // the tolerance, then 2, 1, 3, 5 and 6.
    gcCurve_w* joined = gc_makeBcurveFromEdges(0, static_cast<int>(edges.size()), edges.data(), option4, tol, nullptr,
                                               option2, option1, option3, option5, option6, 0, nKnots, knots);
    if (joined == nullptr) return nullptr;
    gcCurve_w* unit = static_cast<gcBcurve_w*>(joined)->reparametrizeToUnit();
    // If the change to [0, 1] fails, the joined curve is handed out with its own range. If it
    // gives a new curve, the joined one is destroyed below, so the caller owns exactly one curve.
    if (unit == nullptr) return joined;
    if (unit != joined) joined->destroy();
    return unit;
}

gcCurve_w* gcWire_w::makeClosedBsplineCurve(const mgPoint_c& start, double tol, int option1, int option2,
                                            int option3, int option4, int option5) {
    mgPoint_c s, e;
    // The return value is not needed: a closed wire leaves both points at their equal default
    // values, so the next test passes, while an open wire fills in two different points.
    getEndData(&s, &e, nullptr, nullptr);
    if (!s.isSame(e, 1e-8)) return nullptr;  // an open wire
    std::vector<gcEdge_w*> edges = edgesOf(this);
    const int n = static_cast<int>(edges.size());
    if (n == 0) return nullptr;
    auto join = [&](std::vector<gcEdge_w*>& chain) {
        return gc_makeBcurveFromEdges(0, static_cast<int>(chain.size()), chain.data(), option4, tol, nullptr, option2,
                                      option1, option3, option5, 0, 0, nullptr, nullptr);
    };
    // Only the curve's first point is compared, since this decides where the seam lies, not
    // whether the curve is closed.
    auto startsAt = [&](gcCurve_w* c) {
        mgPoint_c a, b;
        c->getEndPts(&a, &b);
        return a.isSame(start, kOnPoint);
    };

    std::vector<gcEdge_w*> chain = edges;
    gcCurve_w* curve = nullptr;
    // A single edge keeps its place: the seam of its curve is moved to the start below.
    if (n >= 2 && !s.isSame(start, kOnPoint)) {
        // Index of the edge whose joint with its predecessor lies at the start point; the chain
        // will begin with that edge. The predecessor of edge 0 is the last edge.
        int at = -1;
        for (int i = 0; i < n && at < 0; ++i) {
            const Ends prev = endsOf(edges[static_cast<size_t>((i + n - 1) % n)]);
            const Ends here = endsOf(edges[static_cast<size_t>(i)]);
            const bool startJoins = prev.start.isSame(here.start, kOnPoint) || prev.start.isSame(here.end, kOnPoint);
            const mgPoint_c joint = startJoins ? prev.start : prev.end;
            if (joint.isSame(start, kOnPoint)) at = i;
        }
        if (at >= 0 && n == 2) {
            curve = join(chain);
            if (curve != nullptr && !startsAt(curve)) {
                // Rotating two edges just swaps them, so the given order is joined first and the
                // swapped one only if that curve begins elsewhere. The first curve is destroyed
                // before it is replaced.
                std::vector<gcEdge_w*> reversed = {edges[1], edges[0]};
                gcCurve_w* other = join(reversed);
                curve->destroy();
                curve = other;
            }
            if (curve == nullptr) return nullptr;
        } else if (at >= 0) {
            // Rotates the chain cyclically: with four edges and at == 2 the order becomes 2, 3, 0,
            // 1.
            for (int k = 0; k < n; ++k) chain[static_cast<size_t>(k)] = edges[static_cast<size_t>((at + k) % n)];
        } else {
            // The start lies inside an edge: split it there and begin the chain at the split.
            int on = -1;
            for (int i = 0; i < n && on < 0; ++i)
                if (edges[static_cast<size_t>(i)]->isPointOn(start, kOnPoint)) on = i;
            if (on >= 0) {
                gcEdge_w* first = nullptr;
                gcEdge_w* second = nullptr;
                gcEdge_w* kept = edges[static_cast<size_t>(on)];
                // The split changes the wire itself, which keeps the additional edge after this
                // call.
                kept->splitAtPoint(start, &first, &second);
                // The piece the split made next to the edge that keeps its place in the chain.
                gcEdge_w* piece = second != kept ? second : first;
                if (piece != nullptr && piece != kept) {
                    // One slot more than before: the split edge goes to slot 1 with its followers
                    // behind it, and slot 0 waits for the new piece. With at least two edges, slot
                    // 2 is always the follower.
                    std::vector<gcEdge_w*> arranged(static_cast<size_t>(n + 1), nullptr);
                    for (int k = 0; k < n; ++k)
                        arranged[static_cast<size_t>(k + 1)] = edges[static_cast<size_t>((on + k) % n)];
                    // If the kept part touches the follower, the new piece belongs before it;
                    // otherwise the piece lies between the two and they change places.
                    if (touches(endsOf(arranged[2]), endsOf(arranged[1]), kOnPoint)) {
                        arranged[0] = piece;
                    } else {
                        arranged[0] = arranged[1];
                        arranged[1] = piece;
                    }
                    // Begin the closed chain at the joint the split made, so the joined curve
                    // starts at the point and its seam need not move.
                    const size_t m = arranged.size();
                    auto endsAtStart = [&](gcEdge_w* x) {
                        const Ends q = endsOf(x);
                        return q.start.isSame(start, kOnPoint) || q.end.isSame(start, kOnPoint);
                    };
                    size_t from = 0;
                    // The split joint lies where an edge and its cyclic predecessor both end at
                    // the start point. For piece, kept, next this is r == 1, and the chain becomes
                    // kept, next, piece.
                    for (size_t r = 0; r < m; ++r)
                        if (endsAtStart(arranged[r]) && endsAtStart(arranged[(r + m - 1) % m])) {
                            from = r;
                            break;
                        }
                    chain.clear();
                    for (size_t k = 0; k < m; ++k) chain.push_back(arranged[(from + k) % m]);
                }
            }
        }
    }
    // A curve exists here already only when the two-edge case made it; all other chains are joined
    // now.
    if (curve == nullptr) curve = join(chain);
    if (curve == nullptr) return nullptr;
    if (startsAt(curve)) return curve;
    mgPoint_c p = start;
    gcCurve_w* moved = static_cast<gcBcurve_w*>(curve)->moveSeamToPoint(&p);
    // If the move gives a new curve or fails with null, the old one is destroyed here, so nothing
    // is left over when null is returned.
    if (moved != curve) curve->destroy();
    return moved;
}

// ---- Projections ----------------------------------------------------------------------------------

// The projections are made by the geometry services, which do not offer them yet: both answer
// as they do on failure, with no curves.
int gcWire_w::projectSketch(gcBody_w* body, mgUnitVector_c& dir1, mgUnitVector_c& dir2, gcCurve_w*** curves,
                            CDWordArray& ids1, CDWordArray& ids2) {
    return gc_projectSketchOntoBody(body, mgVector_c(dir1), mgVector_c(dir2), this, curves, &ids1, &ids2);
}

int gcWire_w::projectFaces(gcEntityList_c& faces, mgVector_c& dir, gcCurve_w*** curves, CDWordArray& ids1,
                           CDWordArray& ids2, utStatus_c* status) {
    // The service's answer is returned as it is, and status is passed on without being written
    // here.
    return gc_projectWireOntoFaces(&faces, this, dir, curves, &ids1, &ids2, status);
}
