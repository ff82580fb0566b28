/*
 * Builds one side sheet from a profile's edges in four steps: the edges are copied as curves and
 * joined, the joined curve is optionally flattened, a surface is lofted through its placed copies,
 * and the surface becomes a sheet. Each step makes a kernel entity that the next one uses, and the
 * main function deletes what is no longer needed as it goes. Only the last two steps report
 * through the status; earlier failures return a bare null.
 */
#include "modelling/gcLoftPlacedProfiles.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "geometry/gcBcurve.h"
#include "geometry/gcCurve.h"
#include "geometry/gcSurface.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcMessageIds.h"
#include "modelling/gcLoftSurfaces.h"
#include "modelling/gcSectionEndConditions.h"
#include "zepmfcu/utStatus.h"
#include "edsps/ki.h"
#include <vector>

namespace {

// Tag 0 is skipped. The kernel's fault code is dropped, so a failed clean-up does not change the
// caller's result.
void deleteEntity(int tag) {
    int t = tag, ifail = 0;
    if (t != 0) gc_kernelCall([&] { DELENT(&t, &ifail); });
}

// One curve of the kernel's joiner; 0 when the ends do not meet in this order.
int joinCurves(const std::vector<gcCurve_w*>& pieces) {
    std::vector<int> tags;
    for (gcCurve_w* c : pieces) tags.push_back(c->tag());
    int n = int(tags.size()), joined = 0, ifail = 0;
    gc_kernelCall([&] { CRCMPC(&n, tags.data(), &joined, &ifail); });
    return ifail == 0 ? joined : 0;
}

// The profile edges as one curve, null when they do not join.
gcCurve_w* profileCurve(int n, gcEdge_w** edges) {
    // A single edge needs no neighbour to fix its sense, so its copy keeps the edge's own
    // direction.
    if (n == 1) return edges[0]->makeCurveCopy(1, 0, 1.0);
    std::vector<gcCurve_w*> pieces;
    for (int i = 0; i < n; ++i) {
        mgPoint_c s, e, ns, ne;
        edges[i]->getEndPts(&s, &e);
        edges[(i + 1) % n]->getEndPts(&ns, &ne);
        // Sense 1 when this edge's end touches either end of the next one, else 0. With edges B to
        // A and B to C, the end A touches neither B nor C, so the first is copied reversed and
        // runs A to B.
        gcCurve_w* c = edges[i]->makeCurveCopy(e == ns || e == ne ? 1 : 0, 0, 1.0);
        // A failed copy leaves fewer than n pieces, which rules out both joins below; the copies
        // already made are still deleted.
        if (c == nullptr) break;
        pieces.push_back(c);
    }
    int joined = int(pieces.size()) == n ? joinCurves(pieces) : 0;
    if (joined == 0 && int(pieces.size()) == n) {
        // The first edge's sense guessed wrong turns the second one round: try that once.
        int t = pieces[1]->tag(), ifail = 0;
        // Two edges that both run A to B show the need: each end B matches the other's end, both
        // get sense 1, and only turning the second gives A to B to A.
        gc_kernelCall([&] { NEGENT(&t, &ifail); });
        if (ifail == 0) joined = joinCurves(pieces);
    }
    for (gcCurve_w* c : pieces) deleteEntity(c->tag());
    return joined != 0 ? gc_wrap<gcCurve_w>(joined) : nullptr;
}

// Stands for gc_projectSectionCurveOntoPlane (section end conditions) with the plane fixed.
int flattenOntoPlane(gcCurve_w** curve, const mgPoint_c& origin, const mgVector_c& normal) {
    gcBcurve_w* b = static_cast<gcBcurve_w*>(*curve);
    // The pointer is written back even on failure, so the caller deletes the curve the call left.
    const int ok = gc_projectSectionCurveOntoPlane(&b, origin, mgUnitVector_c(normal), 1, 0.0);
    *curve = b;
    return ok;
}

// Stands for gc_makeLoftThroughPlacedCopies (loft surfaces through section edges).
gcSurface_w* loftThroughCopies(gcCurve_w* curve, mgVector_c* endTangents, mgPoint_c* points,
                               mgVector_c* conditionVectors, int* nearConditions, int count, int* transforms,
                               int parameterList, suObList* startFaces, suObList* endFaces) {
    return gc_makeLoftThroughPlacedCopies(curve, endTangents, points, conditionVectors, nearConditions, count,
                                          transforms, parameterList, startFaces, endFaces);
}

gcBody_w* noSurface(utStatus_c* status) {
    if (status != nullptr) *status = utStatus_c(gcMsgLoftSideFailed, utSeverityWarning);
    return nullptr;
}

} // namespace

gcBody_w* gc_loftPlacedProfileCopies(int n, gcEdge_w** edges, mgVector_c* endTangents, mgVector_c profileNormal,
                                     mgPoint_c* points, mgVector_c* conditionVectors, int flatten,
                                     int* nearConditions, int count, int* transforms, int parameterList,
                                     suObList* startFaces, suObList* endFaces, gcEntityList_c* faces,
                                     utStatus_c* status) {
    if (n < 1 || edges == nullptr || points == nullptr) return nullptr;
    gcCurve_w* curve = profileCurve(n, edges);
    if (curve == nullptr) return nullptr;
    if (flatten && !flattenOntoPlane(&curve, points[0], profileNormal)) {
        deleteEntity(curve->tag());
        return nullptr;
    }
    gcSurface_w* surface = loftThroughCopies(curve, endTangents, points, conditionVectors, nearConditions, count,
                                             transforms, parameterList, startFaces, endFaces);
    // Deleted before the surface is tested, so success and failure both drop the curve.
    deleteEntity(curve->tag());
    if (surface == nullptr) return noSurface(status);
    gcBody_w* sheet = surface->makeSheet(1, 0, 1);
    if (sheet == nullptr) {
        deleteEntity(surface->tag());
        return noSurface(status);
    }
    if (faces != nullptr) sheet->getFaces(faces);
    return sheet;
}
