// Orientation and start fins of loft sections, and their edge lists in walking order.
#include "modelling/gcSectionOrder.h"
#include "brep/gcCoEdge.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcVertex.h"
#include "brep/gcWire.h"
#include "edsps/ki.h"
#include "edsps/tokens.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcMessageIds.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgPoint.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
constexpr double kDegenerate = 1e-8;
constexpr double kAtPoint = 1e-6;

utStatus_c failure(int id) { return utStatus_c(id, utSeverityWarning); }

// Negating again what a failed call negated leaves the caller's sections as they came.
void undoNegations(gcBody_w** sections, const std::vector<int>& negated) {
    for (auto it = negated.rbegin(); it != negated.rend(); ++it) sections[*it]->negate();
}

// The face takes a surface when it has none; false when the kernel fits none.
bool faceHasSurface(gcFace_w* face) {
    int f = gc_tagOf(face), type = 0, surface = 0, state = 0, ifail = 0;
    gc_kernelCall([&] { CRFASU(&f, &type, &surface, &state, &ifail); });
    return ifail == 0 && state != edsps::FACE_SURFACE_NONE;
}

// The fin of the face from which the walk round the section starts at the point.
gcCoEdge_w* finAtPoint(gcCoEdge_w** fins, int n, const mgPoint_c& point) {
    for (int k = 0; k < n; ++k) {
        gcCoEdge_w* fin = fins[k];
        gcVertex_w* start = fin->startVertex();
        if (start == nullptr) return fin;  // a ring edge
        if (start->point().isSame(point, kAtPoint)) return fin;
        gcVertex_w* end = fin->endVertex();
        if (end != nullptr && end->point().isSame(point, kAtPoint)) continue;
        if (gcEdge_w* edge = fin->edge())
            if (edge->isPointOn(point, 0.0)) return fin;
    }
    return nullptr;
}

// The fin after the chosen one when its edge has the point as an end, else the one before the
// chosen one: the fin that ends at the point in a loop of three or more.
gcCoEdge_w* finIntoPoint(gcCoEdge_w* chosen, const mgPoint_c& point) {
    gcCoEdge_w* follower = chosen->next();
    if (follower == nullptr) return chosen;
    mgPoint_c a, b;
    gcEdge_w* edge = follower->edge();
    if (edge != nullptr) edge->getEndPts(&a, &b);
    if (edge != nullptr && (a == point || b == point)) return follower;
    gcCoEdge_w* before = chosen->previous();
    return before != nullptr ? before : follower;
}
}  // namespace

utStatus_c gcWire_w::orientSections(int count, gcBody_w** sections, mgPoint_c* points, int allowDegenerate) {
    if (count < 2 || sections == nullptr || points == nullptr) return utStatus_c();
    std::vector<int> negated;
    auto fail = [&](int id) {
        undoNegations(sections, negated);
        return failure(id);
    };
    mgVector_c d;
    for (int i = 0; i < count; ++i) {
        if (i + 1 < count) d = points[i + 1] - points[i];
        if (d.len() < kDegenerate && !allowDegenerate) return fail(gcMsgSectionDegenerate);
        gcBody_w* section = sections[i];
        if (section == nullptr) continue;
        gcFace_w* face = section->getFirstFace();
        if (face == nullptr || !faceHasSurface(face)) return fail(gcMsgSectionNoSurface);
        const double s = face->normal() % d;
        if (s < 0.0 && section->negate()) negated.push_back(i);
        if (std::fabs(s) < kDegenerate && !allowDegenerate) return fail(gcMsgSectionDegenerate);
    }
    return utStatus_c();
}

utStatus_c gcWire_w::orderSectionEdges(int count, gcBody_w** sections, mgPoint_c* points, gcEdge_w** startEdges,
                                       gcCoEdge_w** startCoEdges) {
    if (count <= 0 || sections == nullptr || startCoEdges == nullptr) return utStatus_c();
    std::vector<int> negated;
    for (int i = 0; i < count; ++i) {
        startCoEdges[i] = nullptr;
        gcBody_w* section = sections[i];
        if (section == nullptr) continue;
        gcFace_w* face = section->getFirstFace();
        int n = 0;
        gcCoEdge_w** fins = nullptr;
        if (face != nullptr) face->getCoEdges(&n, &fins);
        gcCoEdge_w* chosen = nullptr;
        if (fins != nullptr && n > 0) chosen = points == nullptr ? fins[0] : finAtPoint(fins, n, points[i]);
        if (chosen == nullptr) {
            delete[] fins;
            // Turned back, those sections have new fins.
            undoNegations(sections, negated);
            for (int j : negated) startCoEdges[j] = nullptr;
            return failure(gcMsgSectionNoStart);
        }
        if (points != nullptr && startEdges != nullptr && startEdges[i] != nullptr &&
            chosen->edge() == startEdges[i]) {
            // Turning the section over makes its fins anew: the fin is found again by its edge.
            gcEdge_w* into = finIntoPoint(chosen, points[i])->edge();
            if (section->negate()) negated.push_back(i);
            gcFace_w* turnedFace = section->getFirstFace();
            chosen = into != nullptr && turnedFace != nullptr ? into->getCoEdgeOnFace(turnedFace) : nullptr;
        }
        startCoEdges[i] = chosen;
        delete[] fins;
    }
    return utStatus_c();
}

void gc_getSectionEdgeLists(utStatus_c* status, int count, gcBody_w** sections, mgPoint_c* points,
                            gcEdge_w** startEdges, int* edgeCounts, gcEdge_w*** edgeLists, int** senseLists) {
    if (count <= 0 || sections == nullptr || edgeCounts == nullptr || edgeLists == nullptr || senseLists == nullptr)
        return;
    std::vector<gcCoEdge_w*> starts(static_cast<size_t>(count), nullptr);
    utStatus_c ordered = gcWire_w::orderSectionEdges(count, sections, points, startEdges, starts.data());
    if (!ordered.isOk()) {
        if (status != nullptr) *status = ordered;
        return;
    }
    for (int i = 0; i < count; ++i) {
        edgeLists[i] = nullptr;
        senseLists[i] = nullptr;
        edgeCounts[i] = 0;
        if (sections[i] == nullptr || starts[static_cast<size_t>(i)] == nullptr) continue;
        int n = 0;
        gcEdge_w** all = nullptr;
        sections[i]->getEdges(&n, &all);
        gc_MemoryFree(all);
        if (n <= 0) continue;
        gcEdge_w** edges = new gcEdge_w*[static_cast<size_t>(n)];
        int* senses = new int[static_cast<size_t>(n)];
        gcCoEdge_w* fin = starts[static_cast<size_t>(i)];
        for (int k = 0; k < n; ++k) {
            edges[k] = fin != nullptr ? fin->edge() : nullptr;
            senses[k] = fin != nullptr && fin->sameDirectionAsEdge() ? 1 : 0;
            if (fin != nullptr) fin = fin->next();
        }
        if (startEdges != nullptr && startEdges[i] != nullptr && edges[0] == startEdges[i]) {
            std::rotate(edges, edges + 1, edges + n);
            std::rotate(senses, senses + 1, senses + n);
        }
        edgeCounts[i] = n;
        edgeLists[i] = edges;
        senseLists[i] = senses;
    }
    if (status != nullptr) *status = utStatus_c();
}
