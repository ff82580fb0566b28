// Face intersections of two bodies and the edge lookups. The two projections that sweep wires
// first are in modelling/gcProjectionSweeps.cpp.
#include "geometry/gcProjection.h"
#include "geometry/gcProjectionInternal.h"
#include "geometry/gcCurve.h"
#include "geometry/gcWireBody.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "kernel/gcEntityListInternal.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgPoint.h"
#include "mfc/CDWordArray.h"
#include "zepmfcu/suContainers.h"
#include "edsps/ki.h"
#include "edsps/pk.h"

#include <algorithm>
#include <vector>

namespace {

constexpr double kFaceContact = 1e-6;  // an edge lies on a face of gc_getFacesThroughEdge

// The faces of a body in kernel order; empty on a kernel fault.
std::vector<gcFace_w*> facesOf(gcBody_w* body) {
    std::vector<gcFace_w*> out;
    if (body == nullptr) return out;
    int n = 0;
    PK_ENTITY_t* faces = nullptr;
    const int b = body->tag();
    if (gc_kernelCall([&] { return PK_BODY_ask_faces(b, &n, &faces); }) == 0)
        for (int i = 0; i < n; ++i) out.push_back(gc_wrap<gcFace_w>(faces[i]));
    // The tags have been wrapped by now, so the array that carried them can go; the faces
    // themselves stay in the body.
    gc_MemoryFree(faces);
    return out;
}

// The body must not be null, so callers test it first. A null edge array gives an empty result
// whatever the count says.
std::vector<gcEdge_w*> edgesOf(gcBody_w* body) {
    int n = 0;
    gcEdge_w** edges = nullptr;
    body->getEdges(&n, &edges);
    std::vector<gcEdge_w*> out(edges, edges + (edges ? n : 0));
    gc_MemoryFree(edges);
    return out;
}

}  // namespace

// Ids are appended in the same step as their curve, which keeps the arrays parallel; the id arrays
// are not emptied first. The last argument chooses whether the second id is the tracking id of b's
// face or its plain id.
int gc_collectFaceIntersections(gcBody_w* a, gcBody_w* b, gcCurve_w*** curves, CDWordArray* firstIds,
                                CDWordArray* secondIds, bool secondIsTracking) {
    // Cleared before any test, so every return with 0 leaves the caller a null array.
    if (curves) *curves = nullptr;
    if (a == nullptr || b == nullptr || curves == nullptr) return 0;
    std::vector<gcCurve_w*> found;
    const std::vector<gcFace_w*> facesA = facesOf(a), facesB = facesOf(b);
    for (gcFace_w* fa : facesA) {
        for (gcFace_w* fb : facesB) {
            if (fa->getSurface() == nullptr || fb->getSurface() == nullptr) continue;
            gcCurve_w** pair = nullptr;
            const int n = gc_intersectFaces(fb, fa, &pair);
            for (int i = 0; i < n; ++i) {
                // Past the limit the loop goes on instead of stopping, because each further curve
                // already exists in the kernel and has to be destroyed. No id is added for it.
                if (static_cast<int>(found.size()) >= gcMaxProjectionCurves) {
                    pair[i]->destroy();
                    continue;
                }
                found.push_back(pair[i]);
                if (firstIds) firstIds->Add(static_cast<DWORD>(fa->getId()));
                if (secondIds)
                    secondIds->Add(static_cast<DWORD>(secondIsTracking ? fb->getTrackingId() : fb->getId()));
            }
            // Frees the array only; its curves are now in found or destroyed.
            delete[] pair;
        }
    }
    const int count = static_cast<int>(found.size());
    if (count == 0) return 0;
    // A branching set is given up as a whole, so all its curves are destroyed here and none
    // reaches the caller.
    if (!gc_checkFirstCurveEnds(count, found.data())) {
        for (gcCurve_w* c : found) c->destroy();
        return 0;
    }
    *curves = new gcCurve_w*[count];
    std::copy(found.begin(), found.end(), *curves);
    return count;
}

int gc_intersectBodyFaces(gcBody_w* a, gcBody_w* b, gcCurve_w*** curves, CDWordArray* firstIds,
                          CDWordArray* secondIds) {
    return gc_collectFaceIntersections(a, b, curves, firstIds, secondIds, true);
}

int gc_intersectFaces(gcFace_w* first, gcFace_w* second, gcCurve_w*** curves) {
    if (curves) *curves = nullptr;
    if (first == nullptr || second == nullptr || curves == nullptr) return 0;
    int f1 = first->tag(), f2 = second->tag(), list = 0, count = 0, faceList = 0, ifail = 0;
    gc_kernelCall([&] { INFAFA(&f1, &f2, &list, &count, &faceList, &ifail); });
    // The face list is not used, and deleting it ahead of the failure test covers both outcomes.
    gcListOps::deleteList(faceList);
    if (ifail != 0 || count <= 0) {
        gcListOps::deleteList(list);
        return 0;
    }
    // Zero marks an entry the kernel did not fill, which lets the failure path below destroy just
    // the curves it received.
    std::vector<int> made(static_cast<size_t>(count), 0);
    const int from = 1;
    gc_kernelCall([&] { GTTGLI(&list, &from, &count, made.data(), &ifail); });
    gcListOps::deleteList(list);
    if (ifail != 0) {
        for (int c : made)
            if (c != 0) gc_wrap<gcCurve_w>(c)->destroy();
        return 0;
    }
    std::vector<gcCurve_w*> out;
    for (int c : made) {
        gcCurve_w* curve = gc_wrap<gcCurve_w>(c);
        if (curve == nullptr) continue;
        // Lines and circles stay as they are; other curves become B-curves.
        gcCurve_w* converted = curve->makeBsplineCurve(1.0, 0, 1, 1, 0, 0);
        // The conversion may hand back the same curve, which must then survive. Otherwise the raw
        // curve is replaced, and when the conversion gives null it is destroyed and left out of
        // the result.
        if (converted != curve) curve->destroy();
        if (converted) out.push_back(converted);
    }
    if (out.empty()) return 0;
    *curves = new gcCurve_w*[out.size()];
    std::copy(out.begin(), out.end(), *curves);
    return static_cast<int>(out.size());
}

// With two curves there is only one other, so neither counter could pass 1. With three, a first
// curve whose start touches both others gets atStart = 2 and the result 0. A curve touching the
// start with both of its ends still counts once.
int gc_checkFirstCurveEnds(int count, gcCurve_w** curves) {
    if (count <= 2 || curves == nullptr) return 1;
    mgPoint_c start, end;
    curves[0]->getEndPts(&start, &end);
    int atStart = 0, atEnd = 0;
    for (int i = 1; i < count; ++i) {
        mgPoint_c s, e;
        curves[i]->getEndPts(&s, &e);
        if (start == s || start == e) ++atStart;
        if (end == s || end == e) ++atEnd;
    }
    return (atStart > 1 || atEnd > 1) ? 0 : 1;
}

int gc_areEdgesTangent(gcEdge_w* first, gcEdge_w* second) {
    if (first == nullptr || second == nullptr) return 0;
    mgPoint_c s1, e1, s2, e2;
    mgVector_c ds1, de1, ds2, de2;
    first->getEndTangents(&s1, &e1, &ds1, &de1);
    second->getEndTangents(&s2, &e2, &ds2, &de2);
    const mgVector_c* t1 = nullptr;
    const mgVector_c* t2 = nullptr;
    // The first matching pair of ends decides. Two edges that share both ends, such as two arcs
    // closing a loop, are therefore compared at the first edge's start only.
    if (s2 == s1) t1 = &ds1, t2 = &ds2;
    else if (s2 == e1) t1 = &de1, t2 = &ds2;
    else if (e2 == s1) t1 = &ds1, t2 = &de2;
    else if (e2 == e1) t1 = &de1, t2 = &de2;
    else return 0;
    return t1->isParallelTo(*t2) ? 1 : 0;
}

// The array must hold three points. The mid point tells apart edges with the same ends, for
// example the two halves of a circle.
gcEdge_w* gc_findEdgeByPoints(gcBody_w* body, mgPoint_c* points) {
    if (body == nullptr || points == nullptr) return nullptr;
    for (gcEdge_w* edge : edgesOf(body)) {
        mgPoint_c s, e, mid;
        edge->getEndPts(&s, &e);
        const bool ends = (s == points[0] && e == points[1]) || (s == points[1] && e == points[0]);
        if (!ends || !edge->getMidData(&mid, nullptr, nullptr)) continue;
        if (mid == points[2]) return edge;
    }
    return nullptr;
}

// The result can be a new body, the very body passed in, or null, so a caller must compare
// pointers before it destroys the old body. The edge is matched by pointer, not by its geometry.
gcBody_w* gc_removeEdgeFromWire(gcBody_w* body, gcEdge_w* edge) {
    if (body == nullptr) return nullptr;
    std::vector<gcEdge_w*> edges = edgesOf(body);
    auto it = std::find(edges.begin(), edges.end(), edge);
    if (edge == nullptr || it == edges.end()) return body;
    edges.erase(it);
    if (edges.empty()) return nullptr;
    return gc_makeBodyFromEdges(static_cast<int>(edges.size()), edges.data(), 0, 0, nullptr, 0);
}

int gc_getFacesThroughEdge(gcEdge_w* edge, suObList* candidates, int all, suObList* out) {
    // A null edge returns before the list is emptied, so out keeps its old entries in this case;
    // with null candidates it is emptied.
    if (edge == nullptr) return 0;
    if (out) out->RemoveAll();
    if (candidates == nullptr || out == nullptr) return 0;
    mgPoint_c s, e, mid;
    edge->getEndPts(&s, &e);
    if (!edge->getMidData(&mid, nullptr, nullptr)) return 0;
    for (INT_PTR i = 0; i < candidates->GetCount(); ++i) {
        gcFace_w* face = reinterpret_cast<gcFace_w*>(candidates->GetAt(i));
        if (face == nullptr) continue;
        if (face->isPointOn(s, kFaceContact) != 1 || face->isPointOn(e, kFaceContact) != 1 ||
            face->isPointOn(mid, kFaceContact) != 1)
            continue;
        // A face listed twice among the candidates is added once, and the count returned at the
        // end is that of the distinct faces.
        out->addUnique(reinterpret_cast<CObject*>(face));
        if (!all) return 1;
    }
    return static_cast<int>(out->GetCount());
}
