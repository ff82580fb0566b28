#include "modelling/gcSectionVertices.h"
#include "modelling/gcSectionSplit.h"
#include "brep/gcEdge.h"
#include "brep/gcVertex.h"
#include "geometry/gcCurve.h"
#include "kernel/gcKernelLock.h"
#include "mathgeom/mgPoint.h"
#include "edsps/ki.h"
#include <cmath>
#include <vector>

namespace {
constexpr double kFullTurn = 6.2831853071796;
constexpr double kAtHigh = 1e-6;        // a split parameter this close to the range end is its start
constexpr double kOffCentre = 1e-8;     // a vertex nearer the centre gives no direction
constexpr double kNoLength = 1e-12;     // a section loop shorter than this has no fractions

// Vertex fractions of one section: f[0] = 0, then summed chords (one edge: its length), divided
// by the total. Empty when the loop has no length or a null entry among its edges.
std::vector<double> ownFractions(int count, gcEdge_w** edges) {
    for (int i = 0; i < count; ++i)
        if (edges[i] == nullptr) return {};
    std::vector<double> f(size_t(count) + 1, 0.0);
    if (count == 1) {
        f[1] = edges[0]->curveLength();
    } else {
        for (int i = 0; i < count; ++i) {
            mgPoint_c s, e;
            edges[i]->getEndPts(&s, &e);
            f[size_t(i) + 1] = f[size_t(i)] + (e - s).len();
        }
    }
    const double total = f[size_t(count)];
    if (!(total > kNoLength)) return {};
    for (double& v : f) v /= total;
    return f;
}

// The start of edge i in walking order.
mgPoint_c walkVertex(gcEdge_w* edge, int sense) {
    mgPoint_c s, e;
    edge->getEndPts(&s, &e);
    return sense != 0 ? s : e;
}

bool isClosedEdge(gcEdge_w* edge) {
    mgPoint_c s, e;
    return edge->getEndPts(&s, &e) >= 0 && s == e;
}

// The parameter range [low, high] of a periodic curve an edge may run across the seam of: a whole
// turn for circles and ellipses, the basis curve's range for trimmed curves. False otherwise.
bool seamRange(gcEdge_w* edge, double& low, double& high) {
    const int type = edge->curveType();
    if (type == gcCurve_w::circleType() || type == gcCurve_w::ellipseType()) {
        low = 0.0, high = kFullTurn;
        return true;
    }
    if (type != gcCurve_w::trimmedType()) return false;
    gcCurve_w* basis = nullptr;
    gcCurve_w* curve = edge->getCurve();
    if (curve == nullptr || !curve->getTrimmedCurveData(&basis, nullptr, nullptr, nullptr, nullptr) || basis == nullptr)
        return false;
    int tag = basis->tag(), ifail = 0;
    double range[2] = {0.0, 0.0};
    gc_kernelCall([&] { ENCUPA(&tag, range, nullptr, nullptr, nullptr, &ifail); });
    if (ifail != 0) return false;
    low = range[0], high = range[1];
    return true;
}

// The m - 1 points dividing the edge at the reference fractions between its two slots, in
// curve order. False when the reference slots have no length or an evaluation fails.
bool splitPoints(gcEdge_w* edge, int sense, int m, const double* reference, std::vector<mgPoint_c>& points) {
    double t0 = 0.0, t1 = 0.0;
    if (!edge->getEndParams(&t0, &t1, nullptr)) return false;
    double low = 0.0, high = 0.0;
    const bool wrapped = t1 < t0;
    if (wrapped && seamRange(edge, low, high)) t1 += high - low;
    const double span = reference[m] - reference[0];
    if (!(std::fabs(span) > kNoLength)) return false;
    const int along = gc_walksWithCurve(edge, sense);
    points.assign(size_t(m) - 1, mgPoint_c());
    for (int i = 1; i < m; ++i) {
        const double f = (reference[i] - reference[0]) / span;
        double t = along ? t0 + f * (t1 - t0) : t1 + f * (t0 - t1);
        if (wrapped) {
            const double h = t - high;
            if (std::fabs(h) <= kAtHigh)
                t = low;
            else if (h > kAtHigh)
                t = h + low;
        }
        if (!edge->getParamPt(t, &points[size_t(along ? i - 1 : m - 1 - i)], nullptr)) return false;
    }
    return true;
}
} // namespace

int gc_insertSectionVertices(int targetCount, int edgeCount, gcEdge_w** edges, int* senses,
                             double* referenceFractions, double* ownFractions) {
    if (edgeCount < 1 || targetCount < edgeCount || edges == nullptr || senses == nullptr ||
        referenceFractions == nullptr || ownFractions == nullptr)
        return 0;
    // Match every inner vertex to its nearest reference slot (the lowest index on ties).
    std::vector<int> slot(size_t(edgeCount) + 1, 0);
    slot[size_t(edgeCount)] = targetCount;
    for (int k = 1; k < edgeCount; ++k) {
        int best = 0;
        double bestDistance = std::fabs(referenceFractions[0] - ownFractions[k]);
        for (int i = 1; i < targetCount; ++i) {
            const double d = std::fabs(referenceFractions[i] - ownFractions[k]);
            if (d < bestDistance) best = i, bestDistance = d;
        }
        slot[size_t(k)] = best;
    }
    // Increasing slots: a later inner vertex on a taken slot moves up one.
    for (int k = 0; k < edgeCount; ++k)
        for (int l = k + 1; l < edgeCount; ++l)
            if (slot[size_t(l)] == slot[size_t(k)]) ++slot[size_t(l)];
    // The last inner vertex goes to the last reference slot, earlier ones following as needed.
    const int pull = slot[size_t(edgeCount) - 1] - (targetCount - 1);
    for (int k = edgeCount - 1; k >= 2; --k) {
        slot[size_t(k)] -= pull;
        if (slot[size_t(k)] > slot[size_t(k) - 1]) break;
    }
    // A slot collision leaves some edge no room: refused before anything is touched.
    for (int k = 0; k < edgeCount; ++k)
        if (slot[size_t(k) + 1] - slot[size_t(k)] <= 0) return 0;

    const std::vector<gcEdge_w*> oldEdges(edges, edges + targetCount);
    const std::vector<int> oldSenses(senses, senses + targetCount);
    std::vector<std::vector<gcEdge_w*>> piecesOf(static_cast<size_t>(edgeCount));
    std::vector<gcVertex_w*> added;
    auto undo = [&] {
        gc_mergeVertices(added);
        for (int i = 0; i < targetCount; ++i) edges[i] = oldEdges[size_t(i)], senses[i] = oldSenses[size_t(i)];
        for (int k = 0; k < edgeCount; ++k) edges[k] = gc_survivingEdge(oldEdges[size_t(k)], piecesOf[size_t(k)]);
        return 0;
    };

    for (int k = 0; k < edgeCount; ++k) {
        gcEdge_w* edge = oldEdges[size_t(k)];
        const int sense = oldSenses[size_t(k)];
        const int at = slot[size_t(k)];
        const int m = slot[size_t(k) + 1] - at;
        std::vector<gcEdge_w*>& pieces = piecesOf[size_t(k)];
        pieces.push_back(edge);
        if (m > 1) {
            std::vector<mgPoint_c> points;
            if (edge == nullptr || !splitPoints(edge, sense, m, referenceFractions + at, points)) return undo();
            const int along = gc_walksWithCurve(edge, sense);
            for (const mgPoint_c& p : points) {
                gcEdge_w* first = nullptr;
                gcEdge_w* second = nullptr;
                if (!pieces.back()->splitAtPoint(p, &first, &second) || first == nullptr || second == nullptr)
                    return undo();
                pieces.back() = first;
                pieces.push_back(second);
                if (gcVertex_w* v = gc_vertexBetween(first, second, p)) added.push_back(v);
            }
            // Pieces run along the curve; a walk against it takes them from the back.
            for (int i = 0; i < m; ++i) {
                edges[at + i] = pieces[size_t(along ? i : m - 1 - i)];
                senses[at + i] = sense;
            }
        } else {
            edges[at] = edge;
            senses[at] = sense;
        }
    }
    return 1;
}

int gc_equaliseSectionEdgeCounts(int sectionCount, int* edgeCounts, mgPoint_c* sectionPoints, gcEdge_w*** edges,
                                 int** senses) {
    if (sectionCount < 1 || edgeCounts == nullptr || edges == nullptr || senses == nullptr) return 0;
    int m = 0;
    for (int j = 0; j < sectionCount; ++j)
        if (edgeCounts[j] > m) m = edgeCounts[j];
    if (m == 0) return 1;

    int result = 1;
    std::vector<std::vector<double>> own(static_cast<size_t>(sectionCount));
    for (int j = 0; j < sectionCount; ++j) {
        if (edgeCounts[j] <= 0 || edges[j] == nullptr) continue;
        own[size_t(j)] = ownFractions(edgeCounts[j], edges[j]);
        if (own[size_t(j)].empty()) result = 0;
    }

    // Mean fractions F and summed unit vertex directions T of the richest sections.
    std::vector<double> F(size_t(m) + 1, 0.0);
    std::vector<mgVector_c> T(size_t(m) + 1);
    int richest = 0;
    for (int j = 0; j < sectionCount; ++j) {
        if (edgeCounts[j] != m || own[size_t(j)].empty()) continue;
        ++richest;
        const mgPoint_c centre = gc_getSectionCentre(m, edges[j]);
        for (int i = 0; i <= m; ++i) F[size_t(i)] += own[size_t(j)][size_t(i)];
        for (int i = 0; i < m; ++i) {
            const mgVector_c d = walkVertex(edges[j][i], senses[j][i]) - centre;
            if (d.len() > kOffCentre) T[size_t(i)] = T[size_t(i)] + mgVector_c(mg_Normalise(d));
        }
    }
    if (richest == 0) return 0;
    const double sections = F[size_t(m)];  // every richest section ends at fraction 1
    for (double& f : F) f /= sections;

    for (int j = 0; j < sectionCount; ++j) {
        const int count = edgeCounts[j];
        if (count <= 0 || count >= m || edges[j] == nullptr || own[size_t(j)].empty()) continue;
        int done = 0;
        if (count == 1 && isClosedEdge(edges[j][0])) {
            done = gc_splitClosedEdgeByDirections(m, T.data(), edges[j], senses[j]);
            if (!done && sectionPoints != nullptr)
                done = gc_splitClosedEdgeByParameters(m, sectionPoints[j], F.data(), edges[j], senses[j]);
        } else {
            done = gc_insertSectionVertices(m, count, edges[j], senses[j], F.data(), own[size_t(j)].data());
        }
        if (!done) result = 0;
    }
    return result;
}
