/*
 * Tracks which side face of a swept body came from which profile edge by comparing points and
 * walking fins, and hands identities over accordingly. Records are built once from the profile
 * face and matched again against each new cap; matching rewrites m_partner but only reads m_mid,
 * so the point must already lie on the cap being matched. The cap search takes whatever face is
 * not listed as lateral, so a step's side faces have to be in that list before it runs. Lofted
 * segments do not use the records: their side faces are paired with profile edges through fin
 * topology where the faces form a grid, and by point tests otherwise.
 */
#include "modelling/gcProfileEdge.h"
#include "brep/gcBody.h"
#include "brep/gcCoEdge.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcLoop.h"
#include "brep/gcVertex.h"
#include "geometry/gcCurve.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcSession.h"
#include "zepmfcu/suContainers.h"
#include <cmath>
#include <vector>

namespace {
constexpr double kOnTolerance = 1e-6;
// Cosine of 60 degrees: a fin whose tangent makes a larger angle with the path tangent counts as
// running across the path. A perpendicular fin gives 0 and is rejected, one at 30 degrees gives
// about 0.87 and is kept.
constexpr double kAlongPath = 0.5;

gcProfileEdge_c* recordAt(suObArray& records, INT_PTR i) { return static_cast<gcProfileEdge_c*>(records.GetAt(i)); }

std::vector<gcEdge_w*> edgesOfFace(gcFace_w* face) {
    int n = 0;
    gcEdge_w** edges = nullptr;
    face->getEdges(&n, &edges);
    std::vector<gcEdge_w*> out(edges, edges + n);
    gc_MemoryFree(edges);
    return out;
}

// Passing null for the array asks for the count alone, so there is nothing to free.
int edgeCountOfFace(gcFace_w* face) {
    int n = 0;
    face->getEdges(&n, nullptr);
    return n;
}

mgPoint_c vertexPoint(gcVertex_w* v) { return v != nullptr ? v->point() : mgPoint_c(); }

// Unit tangent of the fin's edge at the fin's start, in the fin's direction.
mgVector_c finStartTangent(gcCoEdge_w* fin) {
    gcEdge_w* edge = fin->edge();
    gcCurve_w* curve = nullptr;
    double t0 = 0.0, t1 = 0.0;
    if (edge == nullptr || !edge->getCurveData(&curve, nullptr, nullptr, nullptr, &t0, &t1, nullptr, nullptr) ||
        curve == nullptr)
        return mgVector_c();
    // A fin that runs against its edge starts at the edge's end parameter, and the curve tangent
    // there has to be reversed to point along the fin.
    const int with = fin->sameDirectionAsEdge();
    mgUnitVector_c t;
    curve->getParamPnt(with ? t0 : t1, nullptr, nullptr, nullptr, &t);
    return with ? mgVector_c(t) : -1.0 * t;
}

// Compares component by component, so opposite tangents differ; the grid walk relies on this to
// tell the direction of two fins leaving the same vertex.
bool sameVector(const mgVector_c& a, const mgVector_c& b) {
    return std::fabs(a.x() - b.x()) < 1e-8 && std::fabs(a.y() - b.y()) < 1e-8 && std::fabs(a.z() - b.z()) < 1e-8;
}

// First derivative of the fin's edge's curve at the edge's start parameter.
mgVector_c startDerivative(gcCoEdge_w* fin) {
    gcEdge_w* edge = fin != nullptr ? fin->edge() : nullptr;
    gcCurve_w* curve = nullptr;
    double t0 = 0.0, t1 = 0.0;
    mgVector_c d;
    if (edge != nullptr && edge->getCurveData(&curve, nullptr, nullptr, nullptr, &t0, &t1, nullptr, nullptr) && curve)
        curve->getParamPnt(t0, nullptr, &d, nullptr, nullptr);
    return d;
}

gcCoEdge_w* firstFinOf(gcFace_w* face) {
    int n = 0;
    gcCoEdge_w** fins = nullptr;
    face->getCoEdges(&n, &fins);
    gcCoEdge_w* first = n > 0 ? fins[0] : nullptr;
    delete[] fins;
    return first;
}

gcCoEdge_w* firstFinOfEdge(gcEdge_w* edge) {
    int n = 0;
    gcCoEdge_w** fins = nullptr;
    edge->getCoEdges(&n, &fins);
    gcCoEdge_w* first = n > 0 ? fins[0] : nullptr;
    gc_MemoryFree(fins);
    return first;
}

// Walks from fin (forward or back) until its start (or end) vertex lies at the point; null
// when the walk comes round to where it began.
gcCoEdge_w* walkTo(gcCoEdge_w* fin, bool forward, bool byStart, const mgPoint_c& at) {
    // The given fin is tested before any step, so it may itself be the result; it must not be
    // null.
    gcCoEdge_w* f = fin;
    do {
        if (vertexPoint(byStart ? f->startVertex() : f->endVertex()) == at) return f;
        f = forward ? f->next() : f->previous();
    } while (f != nullptr && f != fin);
    return nullptr;
}
}  // namespace

gcProfileEdge_c::~gcProfileEdge_c() = default;

void gc_makeProfileEdgeRecords(gcFace_w* face, suObArray& records) {
    if (face == nullptr) return;
    int n = 0;
    gcCoEdge_w** fins = nullptr;
    face->getCoEdges(&n, &fins);
    for (int i = 0; i < n; ++i) {
        gcEdge_w* edge = fins[i]->edge();
        mgPoint_c mid;
        if (edge != nullptr) edge->getMidData(&mid, nullptr, nullptr);
        // A record is added even for a fin without an edge, which keeps the records in step with
        // the fins; an edge used by two fins gets two records.
        records.Add(new gcProfileEdge_c(edge, mid));
    }
    delete[] fins;
}

int gc_matchProfileEdgesToFace(suObArray& records, gcFace_w* cap) {
    const INT_PTR count = records.GetSize();
    for (INT_PTR i = 0; i < count; ++i) recordAt(records, i)->m_partner = nullptr;
    // Without a usable cap the matching succeeds only if there was nothing to match.
    if (cap == nullptr || !cap->isValid()) return count == 0 ? 1 : 0;
    INT_PTR remaining = count;
    std::vector<gcEdge_w*> edges = edgesOfFace(cap);
    const int J = static_cast<int>(edges.size());
    for (int j = 0; j < J && remaining > 0; ++j) {
        gcEdge_w* e = edges[size_t(j)];
        mgPoint_c mid;
        e->getMidData(&mid, nullptr, nullptr);
        // One cap edge may take several records, as when profile edges have merged. With 4 records
        // and 3 cap edges, the first cap edge can take two: after one match 3 remain for 2 edges
        // and the search goes on, after the second 2 remain for 2 edges and it stops, leaving one
        // for each.
        for (INT_PTR i = 0; i < count; ++i) {
            gcProfileEdge_c* r = recordAt(records, i);
            if (r->m_partner != nullptr) continue;
            const bool match = mid == r->m_mid || e->isPointOn(r->m_mid, 0.0) ||
                               (r->m_edge != nullptr && r->m_edge->isValid() && r->m_edge->isPointOn(mid, 0.0));
            if (!match) continue;
            r->m_partner = cap->getPartner(e);
            // The record counts as used even if no face lies across the cap edge; the loop at the
            // end turns that case into a failure.
            --remaining;
            // The profile edge may have died during the sweep; the partner is then still recorded,
            // but there are no identities to pass on.
            if (r->m_partner != nullptr && r->m_edge != nullptr && r->m_edge->isValid())
                r->m_edge->propagateEdgeIds(r->m_partner, 0, nullptr, 0);
            // The edges still to come can hold no fewer records than remain.
            if (J - j - 1 == remaining) break;
        }
    }
    if (remaining != 0) return 0;
    for (INT_PTR i = 0; i < count; ++i)
        if (recordAt(records, i)->m_partner == nullptr) return 0;
    return 1;
}

int gc_findOtherCap(gcFace_w* known, gcEntityList_c* lateral, gcEntityList_c* ends, gcFace_w** other) {
    if (known == nullptr || !known->isValid()) return 1;
    const int p = ends != nullptr ? ends->find(known) : -1;
    gcBody_w* body = known->getBody();
    if (body == nullptr) return 0;
    gcFace_w* found = nullptr;
    for (gcFace_w* f = body->getFirstFace(); f != nullptr && found == nullptr; f = f->getNextInBody())
        if (f != known && (lateral == nullptr || !lateral->hasEntity(f))) found = f;
    if (found == nullptr) return 0;
    if (ends != nullptr) {
        // A known cap at index 0 sends the other to slot 1; at index 1, or when it is not listed,
        // the other goes to slot 0. The list is padded with nulls up to that slot.
        const int slot = p == 0 ? 1 : 0;
        while (ends->count() <= slot) ends->add(nullptr);
        ends->setAt(slot, found);
    }
    if (other != nullptr) *other = found;
    return 1;
}

void gc_addSegmentFaces(gcEntityList_c* lateral, gcEntityList_c* segment, gcEdge_w* pathEdge, gcBody_w* body) {
    if (segment != nullptr && pathEdge != nullptr)
        for (int i = 0; i < segment->count(); ++i)
            if (auto* face = static_cast<gcFace_w*>(segment->getAt(i))) pathEdge->propagateEdge2Ids(face);
    // The list is deleted even when there is no lateral list to receive its faces, so the caller
    // must not touch it afterwards.
    if (segment != nullptr && segment != lateral) {
        if (lateral != nullptr) lateral->append(segment);
        delete segment;
    }
    if (body == nullptr || lateral == nullptr) return;
    // Runs backwards so that a removal does not shift entries still to be visited.
    for (int i = lateral->count() - 1; i >= 0; --i) {
        auto* face = static_cast<gcFace_w*>(lateral->getAt(i));
        if (face == nullptr || !face->isValid() || face->getBody() != body) lateral->removeAt(i);
    }
}

void gc_propagateLoftEdgeIds(int m, gcEdge_w** e, int n, gcFace_w** s, gcEdge_w* pathEdge) {
    if (m <= 0 || e == nullptr || n <= 0 || s == nullptr) return;
    if (n == 1) {
        if (e[0] != nullptr && s[0] != nullptr) e[0]->propagateEdgeIds(s[0], 0, nullptr, 0);
        return;
    }
    bool grid = true;
    for (int i = 0; i < n; ++i) grid = grid && s[i] != nullptr && edgeCountOfFace(s[i]) == 4;
    if (grid && pathEdge != nullptr && e[0] != nullptr) {
        gcCurve_w* curve = nullptr;
        double t0 = 0.0, t1 = 0.0;
        if (!pathEdge->getCurveData(&curve, nullptr, nullptr, nullptr, &t0, &t1, nullptr, nullptr) || !curve) return;
        mgVector_c T;
        curve->getParamPnt(t0, nullptr, &T, nullptr, nullptr);
        gcCoEdge_w* c = firstFinOf(s[0]);
        if (c == nullptr) return;
        mgPoint_c cs, ce;
        // Unless the first fin's edge is closed, the walk begins one fin back.
        if (c->edge() != nullptr && c->edge()->getEndPts(&cs, &ce) >= 0 && !(cs == ce)) c = c->previous();
        mgVector_c V = startDerivative(c);
        // The walk starts from a fin running along the path; in a four-sided patch that is the
        // neighbour of a fin running across it.
        if (std::fabs(mgUnitVector_c(T) % mgUnitVector_c(V)) < kAlongPath && c->next() != nullptr) {
            c = c->next();
            V = startDerivative(c);
        }
        // Picks the neighbour of c on the section where the path starts. If c runs along the path,
        // the fin before it ends there; if c runs against the path, the fin after it begins there.
        // For example, T % V positive with c in its edge's direction compares true with false and
        // gives previous().
        const bool against = !c->sameDirectionAsEdge();
        gcCoEdge_w* next = ((T % V > 0.0) == against) ? c->next() : c->previous();
        gcCoEdge_w* F = firstFinOfEdge(e[0]);
        if (next == nullptr || F == nullptr) return;
        F = walkTo(F, true, true, vertexPoint(next->startVertex()));
        if (F == nullptr) return;
        // If both fins leave the shared vertex in the same direction, F is the matching profile
        // fin. Otherwise the loops run opposite ways, and the profile edge wanted is the one
        // ending at that vertex.
        const bool same = sameVector(finStartTangent(next), finStartTangent(F));
        if (!same) F = F->previous();
        if (F == nullptr || F->edge() == nullptr) return;
        F->edge()->propagateEdgeIds(s[0], 0, nullptr, 0);
        for (int k = 1; k < n; ++k) {
            // Crosses to the neighbouring patch: the fin after the section fin is the shared side,
            // its partner runs back to the starting section, and the fin after that partner lies
            // on this section again.
            gcCoEdge_w* across = next->next() != nullptr ? next->next()->partner() : nullptr;
            if (across == nullptr || across->next() == nullptr) return;
            next = across->next();
            const mgPoint_c Q = vertexPoint(next->startVertex());
            // The profile is walked in the patches' direction, comparing start vertices going
            // forward and end vertices going back. Profile edges in between that have no patch of
            // their own are passed over.
            gcCoEdge_w* start = same ? F->next() : F->previous();
            if (start == nullptr) return;
            gcCoEdge_w* found = walkTo(start, same, same, Q);
            if (found == nullptr) continue;  // the walk came round: this face gets no identity
            F = found;
            gcLoop_w* loop = next->loop();
            gcFace_w* face = loop != nullptr ? loop->face() : nullptr;
            if (face != nullptr && F->edge() != nullptr) F->edge()->propagateEdgeIds(face, 0, nullptr, 0);
        }
        return;
    }
    for (int k = 0; k < m; ++k) {
        if (e[k] == nullptr) continue;
        bool any = false;
        for (int i = 0; i < n; ++i) {
            if (s[i] == nullptr) continue;
            std::vector<gcEdge_w*> edges = edgesOfFace(s[i]);
            // Only faces bounded by exactly two edges are tried here, and both edges must start on
            // the profile edge.
            if (edges.size() != 2) continue;
            mgPoint_c a0, a1, b0, b1;
            edges[0]->getEndPts(&a0, &a1);
            edges[1]->getEndPts(&b0, &b1);
            if (e[k]->isPointOn(a0, kOnTolerance) && e[k]->isPointOn(b0, kOnTolerance)) {
                e[k]->propagateEdgeIds(s[i], 0, nullptr, 0);
                any = true;
            }
        }
        // The looser test, both end points of the profile edge lying on the face, serves only
        // edges that matched no two-edged face.
        if (any) continue;
        mgPoint_c p0, p1;
        e[k]->getEndPts(&p0, &p1);
        for (int i = 0; i < n; ++i)
            if (s[i] != nullptr && s[i]->isPointOn(p0, kOnTolerance) && s[i]->isPointOn(p1, kOnTolerance))
                e[k]->propagateEdgeIds(s[i], 0, nullptr, 0);
    }
}
