/*
 * Offers four independent services on weld bodies, keeping no state between calls. Three of them
 * start from gc_weldEdgesOf, whose order decides which edge gives the attach point, which number
 * an edge gets and how the edges of a planar sheet are lined up. The sheet builder hands its body
 * over only after the kernel accepts the face and destroys it otherwise. The sorter measures
 * sections along a temporary curve and rewrites the caller's arrays only once the new order is
 * known.
 */
#include "features/gcWeldTools.h"
#include "features/gcWeldInternal.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcSheet.h"
#include "brep/gcVertex.h"
#include "brep/gcWire.h"
#include "geometry/gcCurve.h"
#include "geometry/gcWireBody.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKeeper.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSession.h"
#include "zepmfcu/suContainers.h"
#include "edsps/ki.h"
#include "edsps/tokens.h"
#include <utility>
#include <vector>

namespace {

constexpr double kOnPath = 1e-8;
// The path's B-spline: fitting tolerance and the joiner's first option.
constexpr double kPathCurveTolerance = 1.0;
constexpr int kPathCurveOption = 1;

// The mid point of the body's first edge other than skip; true when there is one and it gave
// its mid point.
bool midOfFirstOtherEdge(gcBody_w* body, const gcEdge_w* skip, mgPoint_c* point) {
    // Only the first edge that is not skip is tried: if it gives no mid point the body counts as
    // failed and its later edges are not asked.
    for (gcEdge_w* e : gc_weldEdgesOf(body))
        if (e != skip) return e->getMidData(point, nullptr, nullptr) != 0;
    return false;
}

void appendEdges(gcBody_w* body, const gcEdge_w* skip, std::vector<gcEdge_w*>& out) {
    if (body == nullptr) return;
    for (gcEdge_w* e : gc_weldEdgesOf(body))
        if (e != skip) out.push_back(e);
}

} // namespace

mgPoint_c gc_getAttachPoint(gcBody_w* body, gcEdge_w* edge, suPtrArray& bodies, suPtrArray& edges) {
    mgPoint_c point(0, 0, 0);
    if (body != nullptr && edge != nullptr && midOfFirstOtherEdge(body, edge, &point)) return point;
    // The arrays are parallel: edges is read at the index of each body that is not null, so it
    // must be at least as long as bodies.
    for (INT_PTR i = 0; i < bodies.GetSize(); ++i) {
        auto* b = static_cast<gcBody_w*>(bodies.GetAt(i));
        if (b != nullptr && midOfFirstOtherEdge(b, static_cast<gcEdge_w*>(edges.GetAt(i)), &point)) return point;
    }
    return point;
}

void gc_WeldAssignTracking(gcSheet_w* sheet, int baseId) {
    if (sheet == nullptr) return;
    gcEntityList_c faces;
    sheet->getFaces(&faces);
    for (int i = 0; i < faces.count(); ++i)
        static_cast<gcFace_w*>(faces.getAt(i))->setTrackingId(static_cast<unsigned int>(baseId));
    const std::vector<gcEdge_w*> edges = gc_weldEdgesOf(sheet);
    // Edge ids start at the face id: with baseId 100 and four edges they are 100 to 103. Bases of
    // two sheets closer than the edge count give overlapping ids.
    for (size_t j = 0; j < edges.size(); ++j) edges[j]->assignId(static_cast<unsigned long>(baseId + static_cast<int>(j)));
}

gcSheet_w* gc_WeldMakePlanarSheet(int flag, gcBody_w* b1, gcEdge_w* e1, gcBody_w* b2, gcEdge_w* e2, gcBody_w* b3,
                                  gcBody_w* b4) {
    if (flag != 0) return nullptr;
    std::vector<gcEdge_w*> edges;
    appendEdges(b1, e1, edges);
    appendEdges(b3, nullptr, edges);
    appendEdges(b2, e2, edges);
    appendEdges(b4, nullptr, edges);
    gcBody_w* body = edges.empty() ? nullptr
                                   : gc_makeBodyFromEdges(static_cast<int>(edges.size()), edges.data(), 0, 0, nullptr, 0);
    if (body == nullptr) return nullptr;
    gcFace_w* face = body->getFirstFace();
    if (face != nullptr && face->isPlanar()) {
        int f = face->tag(), type = 0, surface = 0, state = 0, ifail = 0;
        gc_kernelCall([&] { CRFASU(&f, &type, &surface, &state, &ifail); });
        // The sheet test justifies the cast; a failed kernel call or any other state sends the
        // body to the destroy below.
        if (body->isSheet() && ifail == 0 && state == edsps::FACE_SURFACE_OK) return static_cast<gcSheet_w*>(body);
    }
    body->destroy();
    return nullptr;
}

void gc_WeldSortSections(gcBody_w* path, int n, gcBody_w** sections, gcEdge_w** edges) {
    if (path == nullptr || sections == nullptr || edges == nullptr || n <= 0) return;
    std::vector<mgPoint_c> points(static_cast<size_t>(n), mgPoint_c(0, 0, 0));
    for (int i = 0; i < n; ++i) {
        if (sections[i] == nullptr) continue;
        gcEntityArray_c vertices;
        const int nv = sections[i]->getVertices(&vertices);
        for (int k = 0; k < nv; ++k) {
            const mgPoint_c v = static_cast<gcVertex_w*>(vertices.items[k])->point();
            mgPoint_c nearest;
            // Starts far above kOnPath, so a distance left unset cannot pass as a hit. With
            // several vertices on the path the last one decides.
            double distance = 1.0;
            if (path->closestPointOn(v, &nearest, nullptr, &distance, nullptr) && distance < kOnPath)
                points[static_cast<size_t>(i)] = nearest;
        }
    }
    // Made before the arrays are touched, so a path without a curve leaves the order as it was.
    // The cast needs path to be a wire.
    gcCurve_w* curve = static_cast<gcWire_w*>(path)->makeBsplineCurve(kPathCurveTolerance, kPathCurveOption, 0, 0, 0,
                                                                      0, 0, nullptr, nullptr, nullptr);
    if (curve == nullptr) return;
    std::vector<std::pair<double, int>> order;
    for (int i = 0; i < n; ++i) {
        double t = 0.0;
        curve->getPtParam(points[static_cast<size_t>(i)], &t);
        order.emplace_back(t, i);
    }
    // Exchange sort as the weld features have always ordered sections (equal keys never swap).
    for (int i = 0; i + 1 < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (order[static_cast<size_t>(i)].first > order[static_cast<size_t>(j)].first)
                std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(j)]);
    curve->destroy();
    // Copies are needed because slots are overwritten while others are still to be read.
    // Parameters 0.7, 0.2, 0.5 sort to the old indices 1, 2, 0, so slot 0 takes old section 1 and
    // slot 2 takes old section 0, each with its edge.
    const std::vector<gcBody_w*> oldSections(sections, sections + n);
    const std::vector<gcEdge_w*> oldEdges(edges, edges + n);
    for (int k = 0; k < n; ++k) {
        sections[k] = oldSections[static_cast<size_t>(order[static_cast<size_t>(k)].second)];
        edges[k] = oldEdges[static_cast<size_t>(order[static_cast<size_t>(k)].second)];
    }
}
