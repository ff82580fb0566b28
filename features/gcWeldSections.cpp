/*
 * Builds the cross-sections of a weld, each a pair of closed wires made of a profile edge and a
 * closing edge. One profile spans the picked chains P1 and P2, the other the chains Q1 and Q2, and
 * both lie in one plane when their four points do. Inner sections start from a point on P1, gain
 * the other three by closest-point search, and are dropped if a section already stands there.
 * Profile and closing edge always differ in curve type, one straight and one an arc, which is how
 * the closing edge is found again in the finished wire.
 */
#include "features/gcWeldSections.h"
#include "features/gcWeldInternal.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcVertex.h"
#include "brep/gcWire.h"
#include "geometry/gcCurve.h"
#include "geometry/gcWireBody.h"
#include "kernel/gcKeeper.h"
#include "kernel/gcMessageIds.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgIntersect.h"
#include "mathgeom/mgPoint.h"
#include "zepmfcu/suContainers.h"
#include <cmath>
#include <vector>

namespace {

constexpr double kShortestChord = 0.0005;
constexpr double kSmallestArcSize = 9.999999999999999e-6;  // the double just below 1e-5
// A straight profile is closed by this shallow arc, since a second straight edge would lie on top
// of it.
constexpr double kClosingArcHeight = 0.001;
// Distance within which two points count as the same, both for chain ends and for sections already
// present.
constexpr double kVertexCoincidence = 1e-8;

// The edge's own body goes with it: edge makers give each edge a body of its own.
void destroyEdge(gcEdge_w* edge) {
    if (edge != nullptr) edge->getBody()->destroy();
}

bool isArc(int kind) { return kind == gcWeldArc1 || kind == gcWeldArc2; }

// The arc from a to b through the chord's midpoint moved by height along bulge; null when no
// circle passes through the three points.
gcEdge_w* arcOver(const mgPoint_c& a, const mgPoint_c& b, double height, const mgVector_c& bulge) {
    // The height is the rise over the chord and not the radius, and bulge must have unit length.
    // With a = (0,0,0), b = (2,0,0), height 0.5 and bulge (0,1,0), the arc passes through
    // (1,0.5,0) and has radius 1.25.
    const mgPoint_c through[3] = {a, interpolate(0.5, a, b) + height * bulge, b};
    mgPoint_c centre;
    mgUnitVector_c axis;
    if (!mg_Find3PointArcCenter(through, &centre, &axis)) return nullptr;
    return gcEdge_w::makeCirArc(centre, a, b, axis);
}

// One section wire from a to b: the profile of the kind and its closing curve. An arc bulges by
// the size along kind2Sense * J for kind 2 and the other way for kind 1, J = T x N in the
// section plane; the two profiles of a section bulge oppositely for the same kind.
void makeProfile(const mgPoint_c& a, const mgPoint_c& b, int kind, double size, const mgUnitVector_c& N,
                 double kind2Sense, gcBody_w** wire, gcEdge_w** closing) {
    // Without a chord there is no direction, so the wire and closing edge stay null.
    if (a == b) return;
    const mgUnitVector_c T(b - a);
    const mgUnitVector_c J(T * N);
    gcEdge_w *profile = nullptr, *closer = nullptr;
    if (kind == gcWeldStraight) {
        profile = gcEdge_w::make(a, b);
        if (profile != nullptr) closer = arcOver(a, b, kClosingArcHeight, J);
    } else if (isArc(kind)) {
        // Kind 2 with kind2Sense -1 bulges along -J, and kind 1 with the same sense along +J.
        const double sense = kind == gcWeldArc2 ? kind2Sense : -kind2Sense;
        profile = arcOver(a, b, size, sense * mgVector_c(J));
        if (profile != nullptr) closer = gcEdge_w::make(a, b);
    }
    if (profile != nullptr && closer != nullptr) {
        gcEdge_w* edges[2] = {profile, closer};
        *wire = gc_makeBodyFromEdges(2, edges, 0, 0, nullptr, 0);
        // The closed planar pair comes back as a sheet; the section is its wire of two edges.
        if (*wire != nullptr && !static_cast<gcWire_w*>(*wire)->changeToWireFromSheet()) {
            (*wire)->destroy();
            *wire = nullptr;
        }
        if (*wire != nullptr) {
            // The closer is destroyed below, so it cannot be handed out itself; the wire's own
            // edge of the same curve type is reported in its place.
            const int closingType = closer->curveType();
            int n = 0;
            gcEdge_w** wireEdges = nullptr;
            (*wire)->getEdges(&n, &wireEdges);
            for (int i = 0; i < n; ++i)
                if (wireEdges[i]->curveType() == closingType) *closing = wireEdges[i];
            gc_MemoryFree(wireEdges);
        }
    }
    // Runs on every path, so an edge whose partner could not be made is freed too.
    destroyEdge(profile);
    destroyEdge(closer);
}

std::vector<mgPoint_c> vertexPoints(gcBody_w* wire) {
    gcEntityArray_c vertices;
    const int n = wire->getVertices(&vertices);
    std::vector<mgPoint_c> points;
    for (int i = 0; i < n; ++i) points.push_back(static_cast<gcVertex_w*>(vertices.items[i])->point());
    return points;
}

mgPoint_c closestOn(gcBody_w* wire, mgPoint_c point) {
    // Preset to the point itself, which is what comes back if the search writes nothing.
    mgPoint_c closest = point;
    double param = 0.0;
    wire->closestPointOnWire(point, &closest, &param, nullptr);
    return closest;
}

bool isEnd(const mgPoint_c& p, const mgPoint_c* ends, int count) {
    for (int i = 0; i < count; ++i)
        if (p.isSame(ends[i], kVertexCoincidence)) return true;
    return false;
}

// What the inner-section loops share: the end sections' wires, the kinds and sizes, the outputs.
struct SectionSink {
    gcBody_w *first1, *first2, *second1, *second2;
    int kind1, kind2;
    double size1, size2;
    suPtrArray *wires1, *closings1, *wires2, *closings2;
    utStatus_c status;

    void add(mgPoint_c A, mgPoint_c B, mgPoint_c C, mgPoint_c D) {
        // Both profiles must be new: if either one matches an existing wire, the whole section is
        // skipped.
        if (!gc_WeldIsNewSection(A, B, first1, second1, wires1) || !gc_WeldIsNewSection(C, D, first2, second2, wires2))
            return;
        gcBody_w *w1 = nullptr, *w2 = nullptr;
        gcEdge_w *c1 = nullptr, *c2 = nullptr;
        status = gc_WeldMakeSectionProfiles(&A, &B, &C, &D, kind1, size1, kind2, size2, &w1, &c1, &w2, &c2);
        if (!status.isOk()) return;
        // The four arrays grow together, so one index gives a section's two wires and their
        // closing edges.
        wires1->Add(w1);
        closings1->Add(c1);
        wires2->Add(w2);
        closings2->Add(c2);
    }
};

} // namespace

utStatus_c gc_WeldMakeSectionProfiles(mgPoint_c* p1, mgPoint_c* p2, mgPoint_c* p3, mgPoint_c* p4, int kind1,
                                      double size1, int kind2, double size2, gcBody_w** wire1, gcEdge_w** closing1,
                                      gcBody_w** wire2, gcEdge_w** closing2) {
    gcBody_w* unusedWire[2] = {nullptr, nullptr};
    gcEdge_w* unusedEdge[2] = {nullptr, nullptr};
    if (wire1 == nullptr) wire1 = &unusedWire[0];
    if (wire2 == nullptr) wire2 = &unusedWire[1];
    if (closing1 == nullptr) closing1 = &unusedEdge[0];
    if (closing2 == nullptr) closing2 = &unusedEdge[1];
    *wire1 = *wire2 = nullptr;
    *closing1 = *closing2 = nullptr;
    if (p1 == nullptr || p2 == nullptr || p3 == nullptr || p4 == nullptr)
        return utStatus_c(gcMsgWeldSectionInLine, utSeverityWarning);

    // The section plane is spanned by p1, p2 and p3. If these are in line there is no normal, so
    // the test must come before N is computed.
    const mgVector_c toP2 = *p2 - *p3, toP1 = *p1 - *p3;
    if (toP2.isParallelTo(toP1)) return utStatus_c(gcMsgWeldSectionInLine, utSeverityWarning);
    if (std::sqrt((*p2 - *p1).sqlen()) < kShortestChord) return utStatus_c(gcMsgWeldChordTooShort, utSeverityWarning);
    // The size matters only for arcs. Written as a negated comparison, the test also refuses a
    // NaN.
    if (isArc(kind1) && !(size1 >= kSmallestArcSize)) return utStatus_c(gcMsgWeldProfile1Size, utSeverityWarning);
    if (isArc(kind2) && !(size2 >= kSmallestArcSize)) return utStatus_c(gcMsgWeldProfile2Size, utSeverityWarning);

    // With p3 = (0,0,0), p1 = (1,0,0) and p2 = (0,1,0), N is (0,0,-1) and J for the first profile
    // points from the chord towards p3. Kind 2 therefore bulges towards p3 there and kind 1 away
    // from it.
    const mgUnitVector_c N(mgVector_c(mgUnitVector_c(toP2)) * mgVector_c(mgUnitVector_c(toP1)));
    makeProfile(*p1, *p2, kind1, size1, N, 1.0, wire1, closing1);
    makeProfile(*p3, *p4, kind2, size2, N, -1.0, wire2, closing2);
    // Wires the caller did not ask for are not left behind.
    for (gcBody_w* unused : unusedWire)
        if (unused != nullptr) unused->destroy();
    return utStatus_c();
}

utStatus_c gc_WeldMakeInnerSections(int closed, int intermediate, gcBody_w* P1, gcBody_w* P2, gcBody_w* Q1,
                                    gcBody_w* Q2, gcBody_w* first1, gcBody_w* first2, gcBody_w* second1,
                                    gcBody_w* second2, int kind1, double size1, int kind2, double size2,
                                    suPtrArray* wires1, suPtrArray* closings1, suPtrArray* wires2,
                                    suPtrArray* closings2) {
    if (P1 == nullptr || P2 == nullptr || Q1 == nullptr || Q2 == nullptr || wires1 == nullptr ||
        closings1 == nullptr || wires2 == nullptr || closings2 == nullptr)
        return utStatus_c(gcMsgWeldInnerSections, utSeverityWarning);
    const std::vector<mgPoint_c> vertices = vertexPoints(P1);
    const size_t nv = vertices.size();
    // Sections join matching places on four chains, so unequal vertex counts give none. That is a
    // failure only for a closed weld without intermediate sections, which has no end sections to
    // fall back on.
    if (vertexPoints(P2).size() != nv || vertexPoints(Q1).size() != nv || vertexPoints(Q2).size() != nv) {
        if (!intermediate && closed) return utStatus_c(gcMsgWeldInnerSections, utSeverityWarning);
        return utStatus_c();
    }
    SectionSink sink{first1, first2, second1, second2, kind1, kind2, size1, size2,
                     wires1, closings1, wires2, closings2, utStatus_c()};

    // A closed chain with two vertices or fewer is sampled along its edges even when not asked
    // for, as its vertices alone would give too few sections.
    if (intermediate || (closed && nv <= 2)) {
        const std::vector<gcEdge_w*> edges = gc_weldEdgesOf(P1);
        // Number of equal parameter steps per edge. With 1 and at least one vertex, the loop below
        // makes nothing.
        int n = 1;
        if (edges.size() == 1) n = closed ? 64 : 8;
        else if (static_cast<gcWire_w*>(P1)->isTangent(nullptr) && static_cast<gcWire_w*>(P2)->isTangent(nullptr))
            n = 3;
        for (gcEdge_w* edge : edges) {
            gcCurve_w* curve = nullptr;
            double t0 = 0.0, t1 = 0.0;
            if (!edge->getCurveData(&curve, nullptr, nullptr, nullptr, &t0, &t1, nullptr, nullptr) || curve == nullptr)
                continue;
            // Step 0 is taken only on a ring without vertices; otherwise the vertex pass covers
            // the edge's start. An open single edge with parameters 0 to 8 and n = 8 is sampled at
            // 1 to 7.
            for (int k = nv == 0 ? 0 : 1; k < n; ++k) {
                const double t = t0 + k * (1.0 / n) * (t1 - t0);
                mgPoint_c A;
                if (!curve->getParamPnt(t, &A, nullptr, nullptr, nullptr)) continue;
                const mgPoint_c B = closestOn(P2, A), C = closestOn(Q1, A), D = closestOn(Q2, C);
                sink.add(A, B, C, D);
            }
        }
    }

    if ((intermediate || closed) && nv > 0) {
        mgPoint_c ends[2];
        int nEnds = 0;
        // The ends of an open chain already carry the end sections, so their vertices are
        // collected here to be passed over below.
        if (!closed) {
            gcEdge_w *e1 = nullptr, *e2 = nullptr;
            int end1 = 0, end2 = 0;
            if (static_cast<gcWire_w*>(P1)->getTwoEnds(&e1, &end1, &e2, &end2) > 0) {
                for (auto [edge, end] : {std::pair<gcEdge_w*, int>{e1, end1}, {e2, end2}}) {
                    if (edge == nullptr) continue;
                    mgPoint_c s, e;
                    edge->getEndPts(&s, &e);
                    ends[nEnds++] = end == 0 ? s : e;
                }
            }
        }
        for (const mgPoint_c& A : vertices) {
            if (isEnd(A, ends, nEnds)) continue;
            mgPoint_c C = closestOn(Q1, A), B = closestOn(P2, A);
            // D is sought from B before B is snapped; moving the snaps up would change which point
            // of Q2 is found.
            mgPoint_c D = closestOn(Q2, B);
            // A closest point may fall inside an edge, so the three found points are moved to
            // vertices; A already is one.
            gc_WeldSnapToWireVertex(Q1, C);
            gc_WeldSnapToWireVertex(P2, B);
            gc_WeldSnapToWireVertex(Q2, D);
            sink.add(A, B, C, D);
        }
    }
    return sink.status;
}

// Moves the point to the nearest edge end, however far that is; a wire without edges leaves it
// unchanged.
void gc_WeldSnapToWireVertex(gcBody_w* wire, mgPoint_c& point) {
    if (wire == nullptr) return;
    bool proposed = false;
    double best = 0.0;
    mgPoint_c snapped = point;
    for (gcEdge_w* edge : gc_weldEdgesOf(wire)) {
        mgPoint_c s, e;
        edge->getEndPts(&s, &e);
        const double ds = std::sqrt((point - s).sqlen()), de = std::sqrt((point - e).sqlen());
        // Only a strictly nearer end replaces the proposal. If the first edge gives distances 3
        // and 1, its end is kept with best = 1, and a later edge at 1 and 4 is passed over.
        if (proposed && !(ds < best || de < best)) continue;
        snapped = ds >= de ? e : s;
        best = std::min(ds, de);
        proposed = true;
    }
    point = snapped;
}

int gc_WeldIsNewSection(const mgPoint_c& a, const mgPoint_c& b, gcBody_w* wire1, gcBody_w* wire2,
                        const suPtrArray* wires) {
    std::vector<gcBody_w*> existing;
    if (wires != nullptr)
        for (INT_PTR i = 0; i < wires->GetSize(); ++i) existing.push_back(static_cast<gcBody_w*>(wires->GetAt(i)));
    // The end sections are compared as well; they may be null, as in a closed weld, and are then
    // skipped.
    existing.push_back(wire1);
    existing.push_back(wire2);
    for (gcBody_w* wire : existing) {
        if (wire == nullptr) continue;
        bool all = true;
        // A wire counts as the same section when each of its vertices lies at a or b, whichever
        // way round, so its direction does not matter.
        for (const mgPoint_c& v : vertexPoints(wire))
            all = all && (v.isSame(a, kVertexCoincidence) || v.isSame(b, kVertexCoincidence));
        if (all) return 0;
    }
    return 1;
}
