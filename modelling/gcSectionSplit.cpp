#include "modelling/gcSectionSplit.h"
#include "brep/gcEdge.h"
#include "brep/gcVertex.h"
#include "geometry/gcCurve.h"
#include "kernel/gcKernelLock.h"
#include "edsps/ki.h"
#include <cmath>

namespace {
constexpr double kSamePoint = 1e-6;     // consecutive split points closer than this coincide
constexpr double kZeroDirection = 1e-12;
constexpr double kBeforeEnd = 1e-8;     // a split parameter this close to the end wraps

mgPoint_c scaled(const mgPoint_c& p, double s) { return mgPoint_c(p.x * s, p.y * s, p.z * s); }
mgPoint_c sum(const mgPoint_c& a, const mgPoint_c& b) { return mgPoint_c(a.x + b.x, a.y + b.y, a.z + b.z); }

// The pieces made so far and the vertices that made them, so that a failed split can be undone.
struct SplitRun {
    gcEdge_w* original = nullptr;
    std::vector<gcEdge_w*> pieces;        // in curve order from the edge's start
    std::vector<gcVertex_w*> added;       // every vertex this run put on the edge

    // Splits the last piece at the point; the piece after it becomes the last one.
    bool splitLast(const mgPoint_c& point) {
        gcEdge_w* first = nullptr;
        gcEdge_w* second = nullptr;
        if (!pieces.back()->splitAtPoint(point, &first, &second) || first == nullptr || second == nullptr)
            return false;
        pieces.back() = first;
        pieces.push_back(second);
        if (gcVertex_w* v = gc_vertexBetween(first, second, point)) added.push_back(v);
        return true;
    }
    // A ring edge (no vertex) gets one at the point; it stays one closed edge.
    bool giveRingVertex(const mgPoint_c& point) {
        gcEdge_w* first = nullptr;
        if (!pieces.back()->splitAtPoint(point, &first, nullptr) || first == nullptr) return false;
        pieces.back() = first;
        if (gcVertex_w* v = first->startVertex()) added.push_back(v);
        return true;
    }
    // Merges the added vertices away. The section then holds one edge again; when the merge
    // fails the safety copy stands in for it, so the caller still gets a whole closed edge.
    void undo(gcEdge_w** edges, gcEdge_w*& safety) {
        gcEdge_w* back = gc_mergeVertices(added) ? gc_survivingEdge(original, pieces) : nullptr;
        if (back != nullptr) {
            edges[0] = back;
        } else {
            edges[0] = safety;
            safety = nullptr;
        }
    }
};

// A copy of the closed edge on a body of its own, the fallback if a failed split cannot be
// merged back.
gcEdge_w* safetyCopy(gcEdge_w* edge) {
    gcCurve_w* curve = edge->getCurve();
    return curve != nullptr ? curve->makeEdge() : nullptr;
}

// Entries 0 .. m-1 from the pieces (in curve order) whose piece j starts at split point
// (first + j) mod m; reversed into walking order when the walk runs against the curve.
void storePieces(int m, const SplitRun& run, int first, int alongCurve, gcEdge_w** edges, int* senses) {
    for (int i = 0; i < m; ++i) {
        gcEdge_w* piece = run.pieces[size_t(((i - first) % m + m) % m)];
        const int slot = alongCurve ? i : m - 1 - i;
        edges[slot] = piece;
        senses[slot] = senses[0];
    }
}

bool preconditionsHold(int m, gcEdge_w** edges, int* senses) {
    return m >= 1 && edges != nullptr && senses != nullptr && edges[0] != nullptr && edges[0]->isValid();
}
} // namespace

int gc_walksWithCurve(gcEdge_w* edge, int sense) {
    int curveSense = 1;
    edge->getCurveData(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &curveSense, nullptr);
    return (sense != 0) == (curveSense != 0) ? 1 : 0;
}

gcVertex_w* gc_vertexBetween(gcEdge_w* before, gcEdge_w* after, const mgPoint_c& point) {
    gcVertex_w* candidates[2] = {before->startVertex(), before->endVertex()};
    gcVertex_w* theirs[2] = {after->startVertex(), after->endVertex()};
    gcVertex_w* best = nullptr;
    double bestDistance = 0.0;
    for (gcVertex_w* v : candidates) {
        if (v == nullptr || (v != theirs[0] && v != theirs[1])) continue;
        const double d = (v->point() - point).len();
        if (best == nullptr || d < bestDistance) best = v, bestDistance = d;
    }
    return best;
}

int gc_mergeVertices(const std::vector<gcVertex_w*>& vertices) {
    int ok = 1;
    for (auto v = vertices.rbegin(); v != vertices.rend(); ++v) {
        if (!(*v)->isValid()) continue;
        int vertex = (*v)->tag(), ifail = 0;
        gc_kernelCall([&] { MERGEN(&vertex, &ifail); });
        if (ifail != 0) ok = 0;
    }
    return ok;
}

gcEdge_w* gc_survivingEdge(gcEdge_w* original, const std::vector<gcEdge_w*>& pieces) {
    if (original != nullptr && original->isValid()) return original;
    for (gcEdge_w* piece : pieces)
        if (piece != nullptr && piece->isValid()) return piece;
    return nullptr;
}

mgPoint_c gc_getSectionCentre(int count, gcEdge_w** edges) {
    if (count < 1 || edges == nullptr) return mgPoint_c();
    if (count == 1) {
        gcEdge_w* edge = edges[0];
        mgPoint_c centre;
        const int type = edge->curveType();
        if (type == gcCurve_w::circleType() && edge->getCircleData(nullptr, &centre, nullptr)) return centre;
        if (type == gcCurve_w::ellipseType() &&
            edge->getEllipseData(&centre, nullptr, nullptr, nullptr, nullptr))
            return centre;
        mgPoint_c start, end, mid;
        edge->getEndPts(&start, &end);
        edge->getMidData(&mid, nullptr, nullptr);
        return scaled(sum(start, mid), 0.5);
    }
    mgPoint_c total;
    for (int i = 0; i < count; ++i) {
        mgPoint_c start, end, mid;
        edges[i]->getEndPts(&start, &end);
        edges[i]->getMidData(&mid, nullptr, nullptr);
        total = sum(total, scaled(sum(sum(start, end), scaled(mid, 2.0)), 0.25));
    }
    return scaled(total, 1.0 / count);
}

int gc_splitClosedEdgeByDirections(int m, mgVector_c* directions, gcEdge_w** edges, int* senses) {
    if (!preconditionsHold(m, edges, senses) || directions == nullptr) return 0;
    for (int j = 0; j < m; ++j)
        if (directions[j].len() < kZeroDirection) return 0;
    gcEdge_w* edge = edges[0];
    const int alongCurve = gc_walksWithCurve(edge, senses[0]);

    // Split points in curve order: the point of direction j goes to p[j] when the walk runs with
    // the curve, else to p[m - j].
    std::vector<mgPoint_c> p(static_cast<size_t>(m));
    mgPoint_c previous;
    for (int j = 0; j < m; ++j) {
        const mgUnitVector_c d = mg_Normalise(directions[j]);
        const mgPoint_c q = edge->getExtremePoint(&d, nullptr, nullptr);
        if (j >= 1 && (q - previous).len() < kSamePoint) return 0;
        p[size_t(j == 0 || alongCurve ? j : m - j)] = q;
        previous = q;
    }

    gcEdge_w* safety = safetyCopy(edge);
    if (safety == nullptr) return 0;
    SplitRun run;
    run.original = edge;
    run.pieces.push_back(edge);

    // The edge's own start vertex stands in for the split point nearest to it; a ring edge is
    // given its vertex at p[0].
    int skipped = 0;
    if (gcVertex_w* v = edge->startVertex()) {
        const mgPoint_c at = v->point();
        double nearest = (p[0] - at).len();
        for (int i = 1; i < m; ++i) {
            const double d = (p[size_t(i)] - at).len();
            if (d < nearest) nearest = d, skipped = i;
        }
    } else if (!run.giveRingVertex(p[0])) {
        run.undo(edges, safety);
        if (safety != nullptr) safety->destroy();
        return 0;
    }

    // From the start vertex on round the curve, so that every point lies on the last piece.
    for (int step = 1; step < m; ++step) {
        if (!run.splitLast(p[size_t((skipped + step) % m)])) {
            run.undo(edges, safety);
            if (safety != nullptr) safety->destroy();
            return 0;
        }
    }
    storePieces(m, run, skipped, alongCurve, edges, senses);
    safety->destroy();
    return 1;
}

int gc_splitClosedEdgeByParameters(int m, mgPoint_c sectionPoint, double* fractions, gcEdge_w** edges,
                                   int* senses) {
    if (!preconditionsHold(m, edges, senses) || fractions == nullptr) return 0;
    gcEdge_w* edge = edges[0];
    const int alongCurve = gc_walksWithCurve(edge, senses[0]);
    double t0 = 0.0, t1 = 0.0, ts = 0.0;
    if (!edge->getEndParams(&t0, &t1, nullptr) || !edge->getPtParam(sectionPoint, &ts, 0)) return 0;

    // Walking fraction f is curve fraction f with the curve, 1 - f against it; the points then
    // run along the curve from the section point either way.
    std::vector<mgPoint_c> p(static_cast<size_t>(m));
    for (int k = 1; k < m; ++k) {
        const double f = alongCurve ? fractions[k] : 1.0 - fractions[m - k];
        double t = ts + (t1 - t0) * f;
        if (t > t1 - kBeforeEnd) t = t0 + (t - t1);
        if (!edge->getParamPt(t, &p[size_t(k)], nullptr)) return 0;
    }

    gcEdge_w* safety = safetyCopy(edge);
    if (safety == nullptr) return 0;
    SplitRun run;
    run.original = edge;
    run.pieces.push_back(edge);
    bool ok = edge->startVertex() != nullptr || run.giveRingVertex(sectionPoint);
    for (int k = 1; ok && k < m; ++k) ok = run.splitLast(p[size_t(k)]);
    if (!ok) {
        run.undo(edges, safety);
        if (safety != nullptr) safety->destroy();
        return 0;
    }
    storePieces(m, run, 0, alongCurve, edges, senses);
    safety->destroy();
    return 1;
}
