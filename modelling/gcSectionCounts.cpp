/*
 * Brings the edge lists of loft sections to a common length. The summary tells whether the counts
 * already agree and which section can serve as reference, padding only appends fillers, and the
 * segment version matches the sections piece by piece between guides. That version builds its
 * result in new arrays and swaps them in at the very end, so a failure leaves the caller's arrays
 * alone. Splits made in the edges themselves are undone by comparing vertex tags with those noted
 * at the start.
 */
#include "modelling/gcSectionCounts.h"
#include "modelling/gcSectionSplit.h"
#include "modelling/gcSectionVertices.h"
#include "brep/gcEdge.h"
#include "brep/gcVertex.h"
#include <algorithm>
#include <set>
#include <vector>

namespace {
// A section with no edges or no edge array counts as empty and takes no part in the equalisation.
bool hasEdges(int j, const int* counts, gcEdge_w** edges[]) { return counts[j] > 0 && edges[j] != nullptr; }

// A pair of section arrays of size entries: fillers (null edge, sense 1).
struct Lists {
    // There is no destructor: the arrays are either freed with release() or handed to the caller
    // by copying the pointers, after which release() must not be called.
    gcEdge_w** edges = nullptr;
    int* senses = nullptr;
    void make(int size) {
        edges = new gcEdge_w*[size_t(size)];
        senses = new int[size_t(size)];
        std::fill(edges, edges + size, nullptr);
        std::fill(senses, senses + size, 1);
    }
    void release() {
        delete[] edges;
        delete[] senses;
        edges = nullptr;
        senses = nullptr;
    }
};

// Collecting tags in a set counts a vertex shared by two edges once; an edge without vertices adds
// nothing.
void addVertices(gcEdge_w* edge, std::set<int>& into) {
    if (edge == nullptr) return;
    if (gcVertex_w* v = edge->startVertex()) into.insert(v->tag());
    if (gcVertex_w* v = edge->endVertex()) into.insert(v->tag());
}

// Merges away every vertex of the edges that the sections did not have before.
void mergeNewVertices(const std::vector<gcEdge_w*>& edges, const std::set<int>& before) {
    // With 10 and 11 before and 10, 11 and 14 now, only 14 is merged away.
    std::set<int> now;
    for (gcEdge_w* e : edges) addVertices(e, now);
    std::vector<gcVertex_w*> added;
    for (int v : now)
        if (before.count(v) == 0) added.push_back(gc_wrap<gcVertex_w>(v));
    gc_mergeVertices(added);
}
} // namespace

int gc_getSectionEdgeCountSummary(int count, int* counts, gcEdge_w** edges[], int* maxCount, int* total,
                                  int* referenceIndex) {
    int largest = 0, sum = 0;
    for (int j = 0; j < count; ++j) {
        largest = std::max(largest, counts[j]);
        sum += counts[j];
    }
    // Empty sections do not spoil the match: counts 4, 0, 4 give 1, while 4, 3, 4 give 0.
    int matched = 1;
    for (int j = 0; j < count; ++j)
        if (counts[j] > 0 && counts[j] < largest) matched = 0;
    if (maxCount != nullptr) *maxCount = largest;
    if (total != nullptr) *total = sum;
    if (referenceIndex != nullptr) {
        *referenceIndex = 0;
        // Matching counts still need a search when an end section is empty: 0, 4, 4 gives
        // reference 1, since section 0 has no edges to refer to.
        if (count > 0 && (!matched || counts[0] == 0 || counts[count - 1] == 0)) {
            for (int j = 0; j < count; ++j) {
                if (counts[j] != largest || edges == nullptr || edges[j] == nullptr) continue;
                // A null entry is a filler, so a section that reached the largest count by padding
                // is passed over.
                if (std::find(edges[j], edges[j] + largest, nullptr) != edges[j] + largest) continue;
                *referenceIndex = j;
                break;
            }
        }
    }
    return matched;
}

void gc_padSectionEdgeLists(int count, int n, int* counts, gcEdge_w** edges[], int* senses[]) {
    for (int j = 0; j < count; ++j) {
        // An empty section stays empty and is not turned into a list of fillers.
        if (counts[j] <= 0 || counts[j] >= n) continue;
        Lists grown;
        grown.make(n);
        if (edges[j] != nullptr) std::copy(edges[j], edges[j] + counts[j], grown.edges);
        if (senses[j] != nullptr) std::copy(senses[j], senses[j] + counts[j], grown.senses);
        delete[] edges[j];
        delete[] senses[j];
        // The caller owns the grown arrays from here. Two edges padded to n = 4 become e0, e1,
        // null, null with senses s0, s1, 1, 1.
        edges[j] = grown.edges;
        senses[j] = grown.senses;
    }
}

int gc_equaliseSectionEdgesBySegments(int count, int n, int* counts, gcEdge_w** edges[], int* senses[],
                                      int** segmentStarts, mgPoint_c* points, int* newCount) {
    if (count < 1 || n < 1 || counts == nullptr || edges == nullptr || senses == nullptr) return 0;
    if (n == 1) return gc_equaliseSectionEdgeCounts(count, counts, points, edges, senses);
    if (segmentStarts == nullptr) return 0;

    // Gives 0 for an empty section without reading its segmentStarts entry. Starts 0, 2, 5 give 2
    // entries in segment 0 and 3 in segment 1.
    auto entries = [&](int j, int i) {
        return hasEdges(j, counts, edges) ? segmentStarts[j][i + 1] - segmentStarts[j][i] : 0;
    };
    // Segments are sized one by one, so the total can exceed the largest section. Starts 0, 2, 5
    // and 0, 3, 4 give sizes 3 and 3, hence 6 entries, though the longer section has 5.
    std::vector<int> size(size_t(n), 0);
    int largest = 0;
    for (int j = 0; j < count; ++j) {
        if (!hasEdges(j, counts, edges)) continue;
        largest = std::max(largest, counts[j]);
        for (int i = 0; i < n; ++i) size[size_t(i)] = std::max(size[size_t(i)], entries(j, i));
    }
    int total = 0;
    for (int s : size) total += s;
    // The new arrays must not be shorter than the counts the caller still holds.
    total = std::max(total, largest);

    // The vertices the sections have now, so that a failure can merge away what was added.
    std::set<int> before;
    for (int j = 0; j < count; ++j)
        if (hasEdges(j, counts, edges))
            for (int k = 0; k < counts[j]; ++k) addVertices(edges[j][k], before);

    // Empty sections get no arrays, and the null edges pointer marks them in the loops below.
    std::vector<Lists> out(static_cast<size_t>(count));
    for (int j = 0; j < count; ++j)
        if (hasEdges(j, counts, edges)) out[size_t(j)].make(total);
    auto releaseAll = [&](std::vector<Lists>& lists) {
        for (Lists& l : lists) l.release();
    };

    // Write position shared by the sections: segment i starts at the same index in all of the new
    // arrays, which is what lines the sections up.
    int d = 0;
    for (int i = 0; i < n; ++i) {
        const int segment = size[size_t(i)];
        bool uneven = false;
        for (int j = 0; j < count; ++j) {
            const int e = entries(j, i);
            // A section with no entry in this segment does not make it uneven; it just keeps its
            // fillers there.
            if (e >= 1 && e <= segment - 1) uneven = true;
        }
        if (uneven) {
            // The equaliser works on copies with room for the segment's full size, and its result
            // is read back from those same arrays. Sections without entries are passed as count 0
            // and null.
            std::vector<Lists> seg(static_cast<size_t>(count));
            std::vector<int> segCounts(size_t(count), 0);
            std::vector<gcEdge_w**> segEdges(size_t(count), nullptr);
            std::vector<int*> segSenses(size_t(count), nullptr);
            for (int j = 0; j < count; ++j) {
                const int e = entries(j, i);
                if (e <= 0) continue;
                seg[size_t(j)].make(segment);
                const int from = segmentStarts[j][i];
                std::copy(edges[j] + from, edges[j] + from + e, seg[size_t(j)].edges);
                std::copy(senses[j] + from, senses[j] + from + e, seg[size_t(j)].senses);
                segCounts[size_t(j)] = e;
                segEdges[size_t(j)] = seg[size_t(j)].edges;
                segSenses[size_t(j)] = seg[size_t(j)].senses;
            }
            if (!gc_equaliseSectionEdgeCounts(count, segCounts.data(), points, segEdges.data(), segSenses.data())) {
                // New vertices can sit on the edges of finished segments, the first d entries of
                // out, and on those of the current one. Later segments have not been split yet.
                std::vector<gcEdge_w*> made;
                for (int j = 0; j < count; ++j) {
                    if (out[size_t(j)].edges != nullptr) made.insert(made.end(), out[size_t(j)].edges, out[size_t(j)].edges + d);
                    if (seg[size_t(j)].edges != nullptr)
                        made.insert(made.end(), seg[size_t(j)].edges, seg[size_t(j)].edges + segment);
                }
                mergeNewVertices(made, before);
                releaseAll(seg);
                releaseAll(out);
                return 0;
            }
            for (int j = 0; j < count; ++j) {
                if (seg[size_t(j)].edges == nullptr || out[size_t(j)].edges == nullptr) continue;
                std::copy(seg[size_t(j)].edges, seg[size_t(j)].edges + segment, out[size_t(j)].edges + d);
                std::copy(seg[size_t(j)].senses, seg[size_t(j)].senses + segment, out[size_t(j)].senses + d);
            }
            releaseAll(seg);
        } else {
            // The sections that take part already have the full size here, so their entries are
            // copied as they are.
            for (int j = 0; j < count; ++j) {
                const int e = entries(j, i);
                if (e <= 0) continue;
                const int from = segmentStarts[j][i];
                std::copy(edges[j] + from, edges[j] + from + e, out[size_t(j)].edges + d);
                std::copy(senses[j] + from, senses[j] + from + e, out[size_t(j)].senses + d);
            }
        }
        d += segment;
    }

    // Reached only when every segment succeeded. The arrays in out now belong to the caller, so
    // they are not released.
    for (int j = 0; j < count; ++j) {
        if (out[size_t(j)].edges == nullptr) continue;
        delete[] edges[j];
        delete[] senses[j];
        edges[j] = out[size_t(j)].edges;
        senses[j] = out[size_t(j)].senses;
    }
    if (newCount != nullptr) *newCount = total;
    return 1;
}
