// Guides on the section loops of a guided loft: edges split at crossings, guides fitted
// through them, guides ordered along a section, guide vertex positions.
#include "modelling/gcSectionGuides.h"
#include "brep/gcEdge.h"
#include "brep/gcWire.h"
#include "geometry/gcBcurve.h"
#include "geometry/gcCurve.h"
#include "geometry/gcCurveChain.h"
#include "kernel/gcMessageIds.h"
#include "mathgeom/mgPoint.h"
#include "modelling/gcWireXWire.h"
#include "zepmfcu/suString.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

constexpr double kAtPoint = 1e-6;      // a crossing at a vertex or section point
constexpr double kSnap = 1e-4;         // crossings snapped onto section vertices and knot points
constexpr double kEndKnot = 1e-5;      // the guide's end knots onto the end sections' crossings
constexpr double kReverseRatio = 25.0; // a start this many times farther than the end is the far end
constexpr double kShortChord = 5e-5;   // an edge too short to place a guide on

double dist(const mgPoint_c& a, const mgPoint_c& b) { return (a - b).len(); }

// The point where the edge starts (atStart) or ends in walking order.
mgPoint_c walkEnd(gcEdge_w* edge, int sense, bool atStart) {
    mgPoint_c s, e;
    edge->getEndPts(&s, &e);
    // A walk against the edge (sense 0) swaps its ends: the start of the walk is then e.
    return (sense != 0) == atStart ? s : e;
}

// Loop vertices 0 .. k of the walked edges; a null entry repeats the vertex before it, and a
// null first entry takes the last vertex.
std::vector<mgPoint_c> loopVertices(int k, gcEdge_w** edges, const int* senses) {
    // A filler first copies the vertex before it, and the next real edge then writes its own start
    // over that entry. Edges e0, null, e2 give A, B, B, C.
    std::vector<mgPoint_c> v(size_t(k) + 1);
    for (int j = 0; j < k; ++j) {
        if (edges[j] == nullptr) {
            v[size_t(j) + 1] = v[size_t(j)];
            continue;
        }
        v[size_t(j)] = walkEnd(edges[j], senses[j], true);
        v[size_t(j) + 1] = walkEnd(edges[j], senses[j], false);
    }
    // Leading fillers had nothing to copy in the pass above. With null, null, e2 entries 0 and 1
    // both become the last vertex, while entry 2 keeps the start of e2.
    if (k > 0 && edges[0] == nullptr) {
        v[0] = v[size_t(k)];
        for (int j = 0; j + 1 < k && edges[j] == nullptr && edges[j + 1] == nullptr; ++j) v[size_t(j) + 1] = v[0];
    }
    return v;
}

// A record without a second wire stands for a section that is a single point, not a loop of edges.
bool isSectionPoint(gcWireXWire_w* record) {
    gcWire_w* section = nullptr;
    record->getWires(nullptr, &section);
    return section == nullptr;
}

// Puts the two pieces of edges[j] into the loop (see gc_splitSectionEdgesAtGuides).
void insertPieces(int& count, gcEdge_w** edges, int* senses, int j, gcEdge_w* first, gcEdge_w* second,
                  bool wrapAround) {
    // The caller's arrays must have room for one more entry, as nothing is grown here. With sense
    // 0 the pieces change places, so that they follow the walk. Splitting A of A, B, C with
    // wrapAround and sense 1 gives second, B, C, first; splitting B without it gives A, first,
    // second, C.
    const int sense = senses[j];
    if (wrapAround) {
        // The loop starts at the split point: the piece walked from it stays first.
        edges[count] = sense != 0 ? first : second;
        senses[count] = sense;
        edges[0] = sense != 0 ? second : first;
    } else {
        // Shifting runs from the back so that no entry is overwritten before it has been moved.
        for (int m = count; m > j + 1; --m) {
            edges[m] = edges[m - 1];
            senses[m] = senses[m - 1];
        }
        edges[j] = sense != 0 ? first : second;
        edges[j + 1] = sense != 0 ? second : first;
        senses[j + 1] = sense;
    }
    ++count;
}

// The knot points of the guide with the crossings of every section made knot points: 1 and the
// lists when the guide is to be rebuilt through them.
bool gatherKnotPoints(gcBcurve_w* guide, int sectionCount, gcWireXWire_w*** records, int row, bool moved,
                      std::vector<double>& knots, std::vector<mgPoint_c>& pts) {
    mgPoint_c* p = nullptr;
    double* t = nullptr;
    const int m = guide->getKnotPoints(&p, &t);
    knots.assign(t, t + std::max(0, m));
    pts.assign(p, p + std::max(0, m));
    delete[] p;
    delete[] t;
    if (m < 1) return false;
    // The ends of the guide take the crossings of the first and last section when they are within
    // 1e-5. This does not set moved, so on its own it asks for no rebuild.
    gcWireXWire_w* first = records[row][0];
    gcWireXWire_w* last = records[row][sectionCount - 1];
    if (dist(pts.front(), first->getXPoint()) <= kEndKnot) pts.front() = first->getXPoint();
    if (dist(pts.back(), last->getXPoint()) <= kEndKnot) pts.back() = last->getXPoint();
    for (int s = 0; s < sectionCount; ++s) {
        gcWireXWire_w* r = records[row][s];
        const mgPoint_c found = r->getXPoint0();
        // An exact match leaves moved as it is; only a knot point that is merely close, within
        // 1e-4, makes a rebuild necessary.
        auto hit = std::find_if(pts.begin(), pts.end(), [&](const mgPoint_c& q) { return q == found; });
        if (hit == pts.end()) {
            hit = std::find_if(pts.begin(), pts.end(), [&](const mgPoint_c& q) { return dist(q, found) <= kSnap; });
            if (hit != pts.end()) moved = true;
        }
        if (hit != pts.end()) {
            *hit = r->getXPoint();
            continue;
        }
        // With no knot point near the crossing, a knot is added at the nearest place on the guide.
        // The point stored is the one on the guide, not the crossing, so this alone does not call
        // for a rebuild. A section where either step fails is skipped.
        double at = 0.0;
        mgPoint_c nearest;
        if (!guide->getNearestPt(found, &at, &nearest, nullptr)) continue;
        double relTol = kSnap;
        if (!guide->insertKnot(at, &relTol)) continue;
        // knots and pts must stay parallel and ascending. For knots 0, 0.5, 1 and at = 0.7, k is 2
        // and both lists get their new entry before the last one.
        const size_t k = size_t(std::upper_bound(knots.begin(), knots.end(), at) - knots.begin());
        knots.insert(knots.begin() + long(k), at);
        pts.insert(pts.begin() + long(k), nearest);
    }
    return moved;
}

// The guide through its knot points at its knots; null when the kernel fits none.
gcCurve_w* rebuildGuide(gcCurve_w* guide, std::vector<double> knots, std::vector<mgPoint_c> pts) {
    if (pts.size() < 2) return nullptr;
    // For knots 0 and 1 the guide is sampled at 0.25 and 0.75, which gives four points to fit.
    if (pts.size() < 3) {
        // Two points alone would make a line: hold the shape with quarter-span points.
        const double a = knots[0] + 0.25 * (knots[1] - knots[0]);
        const double b = knots[1] - 0.25 * (knots[1] - knots[0]);
        mgPoint_c pa, pb;
        guide->getParamPnt(a, &pa, nullptr, nullptr, nullptr);
        guide->getParamPnt(b, &pb, nullptr, nullptr, nullptr);
        knots = {knots[0], a, b, knots[1]};
        pts = {pts[0], pa, pb, pts[1]};
    }
    // A guide whose ends nearly meet is closed exactly, so that the new curve does not keep a tiny
    // gap.
    if (dist(pts.back(), pts.front()) <= kSnap) pts.back() = pts.front();
    gcCurve_w* rebuilt = nullptr;
    gc_makeBsplineFromPoints(int(pts.size()), pts.data(), nullptr, nullptr, knots.data(), 0, &rebuilt, nullptr);
    return rebuilt;
}

} // namespace

int gc_splitSectionEdgesAtGuides(int sectionCount, int, int guideCount, gcWireXWire_w*** records, int* edgeCounts,
                                 int** senses, gcEdge_w*** edges, mgPoint_c* points) {
    for (int s = 0; s < sectionCount; ++s) {
        if (edgeCounts[s] < 1 || edges[s] == nullptr) continue;
        for (int i = 0; i < guideCount; ++i) {
            gcWireXWire_w* r = records[i][s];
            if (r == nullptr) continue;
            const mgPoint_c x = r->getXPoint();
            gcEdge_w* crossed = r->getXEdge();
            // count is a reference into edgeCounts, so a split made for one guide is seen by the
            // next. A section's edge and sense arrays need room for one more entry per guide from
            // the start.
            int& count = edgeCounts[s];
            gcEdge_w** loop = edges[s];
            // A single edge is compared by its end point only. With more edges, a crossing at
            // either end of the crossed edge already has its vertex and needs no split.
            if (count == 1) {
                mgPoint_c a, b;
                loop[0]->getEndPts(&a, &b);
                if (dist(b, x) <= kAtPoint) continue;
            } else if (crossed != nullptr) {
                mgPoint_c a, b;
                crossed->getEndPts(&a, &b);
                if (dist(a, x) <= kAtPoint || dist(b, x) <= kAtPoint) continue;
            }
            // An earlier guide may have split the crossed edge, and then it can be gone from the
            // loop or no longer contain x. The search below therefore falls back on the first edge
            // that x lies on.
            int j = int(std::find(loop, loop + count, crossed) - loop);
            gcEdge_w *first = nullptr, *second = nullptr;
            if (j < count) loop[j]->splitAtPoint(x, &first, &second);
            if (second == nullptr && count > 1) {
                j = 0;
                while (j < count && !(loop[j] != nullptr && loop[j]->isPointOn(x))) ++j;
                if (j == count) continue;
                loop[j]->splitAtPoint(x, &first, &second);
            }
            if (first == nullptr || second == nullptr) continue;  // a ring edge now starts at x
            // When the split falls in the first edge at the section's own start point, the loop
            // must begin there, so the part before it goes to the end.
            const bool wrap = j == 0 && points != nullptr && dist(x, points[s]) <= kAtPoint;
            insertPieces(count, loop, senses[s], j, first, second, wrap);
        }
    }
    return 1;
}

utStatus_c gc_fitGuidesToSections(int sectionCount, int* edgeCounts, int guideCount, mgPoint_c* points,
                                  gcEdge_w*** edges, gcWireXWire_w*** records, gcCurve_w*** guides) {
    if (sectionCount < 1 || guideCount < 1 || guides == nullptr || *guides == nullptr) return utStatus_c();
    gcCurve_w** curves = *guides;
    // The guides are turned to run from the first section to the last before any fitting, because
    // gatherKnotPoints pairs the front knot with the first section and the back knot with the
    // last.
    for (int i = 0; i < guideCount; ++i) {
        gcCurve_w* guide = curves[i];
        if (guide == nullptr) continue;
        const mgPoint_c p = isSectionPoint(records[i][0]) ? points[0] : records[i][0]->getXPoint();
        mgPoint_c a, b;
        guide->getEndPts(&a, &b);
        const bool open = !(a == b);
        const double toStart = dist(p, a), toEnd = dist(p, b);
        // A guide is reversed when its end lies on the first section's crossing, or when its start
        // is off it and more than 25 times farther away. Distances 0.3 and 0.01 reverse it, 0.2
        // and 0.01 do not. A closed guide is left alone.
        if (open && (toEnd <= kAtPoint || (toStart > kAtPoint && toStart > kReverseRatio * toEnd))) guide->reverse();
    }
    for (int i = 0; i < guideCount; ++i) {
        bool moved = false;
        for (int s = 0; s < sectionCount; ++s) {
            gcWireXWire_w* r = records[i][s];
            // A section without edges is a point, so that point is the crossing.
            if (edgeCounts[s] < 1) {
                r->setXPoints(points[s], points[s]);
                continue;
            }
            const mgPoint_c x = r->getXPoint();
            for (int j = 0; j < edgeCounts[s]; ++j) {
                gcEdge_w* e = edges[s][j];
                if (e == nullptr) continue;
                mgPoint_c ends[2];
                e->getEndPts(&ends[0], &ends[1]);
                // The start of an edge is tried before its end, and the first edge with a vertex
                // within 1e-4 of the crossing settles it.
                const mgPoint_c* snap = dist(ends[0], x) <= kSnap ? &ends[0] : dist(ends[1], x) <= kSnap ? &ends[1] : nullptr;
                if (snap == nullptr) continue;
                // Only a crossing that really changed makes the guide need a rebuild; one already
                // exactly on the vertex does not.
                if (!(*snap == r->getXPoint0())) moved = true;
                r->setXPoints(*snap, *snap);
                break;
            }
        }
        gcCurve_w* guide = curves[i];
        // Other kinds of curve keep their shape; for them only the crossings in the records have
        // been updated.
        if (guide == nullptr || guide->identity() != gcCurve_w::splineCurveType()) continue;
        std::vector<double> knots;
        std::vector<mgPoint_c> pts;
        if (!gatherKnotPoints(static_cast<gcBcurve_w*>(guide), sectionCount, records, i, moved, knots, pts)) continue;
        gcCurve_w* rebuilt = rebuildGuide(guide, knots, pts);
        if (rebuilt == nullptr) continue;
        // A fit that crosses itself is thrown away and the guide stays in use.
        if (rebuilt->isSelfIntersecting()) {
            rebuilt->destroy();
            continue;
        }
        // The guide is destroyed only once its replacement has been accepted. The caller's array
        // then holds the new curve, and older pointers to this guide are no longer valid.
        guide->destroy();
        curves[i] = rebuilt;
    }
    return utStatus_c();
}

int gc_orderGuidesBySection(int s, int, int guideCount, gcCurve_w** guides, int edgeCount, gcEdge_w** edges,
                            int* senses, mgPoint_c* point, gcWireXWire_w*** records, utStatus_c* status) {
    if (guideCount < 1) return 1;
    const std::vector<mgPoint_c> v = loopVertices(edgeCount, edges, senses);
    std::vector<int> at(static_cast<size_t>(guideCount), -1);
    for (int i = 0; i < guideCount; ++i) {
        gcWireXWire_w* r = records[i][s];
        const mgPoint_c x = r->getXPoint();
        // The lowest matching index wins, so on a closed loop a guide at the start gets 0 and not
        // edgeCount. A near match also moves the record exactly onto the vertex.
        for (size_t k = 0; k < v.size() && at[size_t(i)] < 0; ++k) {
            if (v[k] == x) {
                at[size_t(i)] = int(k);
            } else if (dist(v[k], x) <= kAtPoint) {
                at[size_t(i)] = int(k);
                r->setXPoints(v[k], v[k]);
            }
        }
        // This returns 0 as the ordered case does, so only status tells the two apart. The guide
        // number in the message counts from 1.
        if (at[size_t(i)] < 0) {
            if (status != nullptr)
                *status = utStatus_c(suString::formatString1(gcMsgGuideOffSectionVertex, i + 1), utSeverityWarning);
            return 0;
        }
    }
    bool shared = false;
    for (int i = 0; i < guideCount && !shared; ++i)
        for (int k = i + 1; k < guideCount && !shared; ++k) shared = at[size_t(i)] == at[size_t(k)];
    // Guides that meet on a vertex cannot be put in order by position, so nothing is moved and 1
    // is returned.
    if (shared) return 1;
    // Guides already in ascending order stay as they are, without the rotation to point done
    // below.
    if (std::is_sorted(at.begin(), at.end())) return 0;

    // order lists guide indices by position: positions 2, 0, 3 give 1, 0, 2.
    std::vector<int> order(static_cast<size_t>(guideCount));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return at[size_t(a)] < at[size_t(b)]; });
    auto first = std::find_if(order.begin(), order.end(), [&](int i) {
        return point != nullptr && dist(records[i][s]->getXPoint(), *point) <= kAtPoint;
    });
    // Rotating keeps the order around the loop but starts it with the guide at point. If that is
    // guide 0, the order 1, 0, 2 becomes 0, 2, 1.
    if (first != order.end()) std::rotate(order.begin(), first, order.end());
    // The new order is gathered in copies first, since writing in place would overwrite entries
    // still to be read. Guides and record rows move together, because records[i] describes
    // guides[i]; as whole rows move, the new order holds for every section.
    std::vector<gcCurve_w*> curves(static_cast<size_t>(guideCount));
    std::vector<gcWireXWire_w**> rows(static_cast<size_t>(guideCount));
    for (int i = 0; i < guideCount; ++i) {
        curves[size_t(i)] = guides != nullptr ? guides[order[size_t(i)]] : nullptr;
        rows[size_t(i)] = records[order[size_t(i)]];
    }
    for (int i = 0; i < guideCount; ++i) {
        if (guides != nullptr) guides[i] = curves[size_t(i)];
        records[i] = rows[size_t(i)];
    }
    return 0;
}

// Finds the loop vertex of each guide. The result is a new[] array owned by the caller, with
// guideCount + 1 entries ending in edgeCount, the layout that segmentStarts has in
// gcSectionCounts.h. Null means that the inputs were empty, an edge was unusable or a guide was
// not found in order.
int* gc_getGuidePositions(int s, mgPoint_c* point, int guideCount, void*, int edgeCount, gcEdge_w** edges,
                          int* senses, gcWireXWire_w*** records) {
    if (edgeCount < 1 || edges == nullptr || guideCount < 1) return nullptr;
    bool hasNull = false;
    for (int j = 0; j < edgeCount; ++j) {
        gcEdge_w* e = edges[j];
        if (e == nullptr) {
            hasNull = true;
            continue;
        }
        if (!e->isEdge()) return nullptr;
        mgPoint_c a, b;
        e->getEndPts(&a, &b);
        // A single edge is exempt, since a closed one has both ends at the same point.
        if (edgeCount > 1 && dist(a, b) < kShortChord) return nullptr;
    }
    std::vector<mgPoint_c> v = loopVertices(edgeCount, edges, senses);
    const bool open = !(v.front() == v.back());
    // An open section that ends at point is walked from its other end, so the vertices are
    // reversed to count from point.
    if (open && point != nullptr && !(v.front() == *point) && v.back() == *point) std::reverse(v.begin(), v.end());

    int* positions = new int[size_t(guideCount) + 1];
    std::vector<bool> taken(v.size(), false);
    // The search goes on from the last position found, so positions never decrease, and a guide
    // that lies before its predecessor makes the call fail.
    int from = 0;
    for (int i = 0; i < guideCount; ++i) {
        const mgPoint_c x = records[i][s]->getXPoint();
        int found = -1;
        for (int k = from; k < int(v.size()) && found < 0; ++k) {
            // Fillers repeat a vertex, and each guide then takes its own copy. For edges e0, null,
            // e2 with vertices A, B, B, C, two guides at B get 1 and 2, which leaves the filler as
            // the segment between them. Without fillers both guides would share one position.
            if (hasNull && taken[size_t(k)]) continue;
            if (v[size_t(k)].isSame(x, kAtPoint)) found = k;
        }
        if (found < 0) {
            delete[] positions;
            return nullptr;
        }
        positions[i] = found;
        taken[size_t(found)] = true;
        from = found;
    }
    positions[guideCount] = edgeCount;
    return positions;
}
