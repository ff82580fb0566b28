// Offset of a planar wire (or planar sheet) within its plane z = 0: the body is swept up into a
// thin sheet or solid, the kernel offsets that sideways, and the offset base edges are read back
// on the plane.
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "geometry/gcCurve.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgPlane.h"
#include "mathgeom/mgPoint.h"
#include "modelling/gcRevolve.h"
#include "modelling/gcSweep.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Sheet checks a sheet offset must pass (the self-intersection checks of a body).
constexpr int kOffsetSheetChecks = 0x242;

std::vector<gcEdge_w*> edgesOf(gcBody_w* body) {
    std::vector<gcEdge_w*> out;
    int n = 0;
    gcEdge_w** edges = nullptr;
    body->getEdges(&n, &edges);
    for (int i = 0; i < n; ++i) out.push_back(edges[i]);
    gc_MemoryFree(edges);
    return out;
}

// The face the offset keeps in place on a swept solid: the base face under the base edges.
gcFace_w* heldBaseFace(const std::vector<gcEdge_w*>& base) {
    std::vector<gcEdge_w*> found;
    for (gcEdge_w* e : base)
        if (e != nullptr) found.push_back(e);
    if (found.empty()) return nullptr;
    if (found.size() == 1) {
        gcFace_w* two[2] = {nullptr, nullptr};
        int count = 0;
        found[0]->getTwoAdjacentFaces(two, &count);
        for (int i = 0; i < std::min(count, 2); ++i)
            if (two[i] != nullptr && two[i]->isPlanar()) return two[i];
        return nullptr;
    }
    gcFace_w* common = nullptr;
    gcEdge_w::getOneCommonFace(found[0], found[1], &common);
    return common;
}

}  // namespace

gcBody_w* gcBody_w::offsetPlanarWire(gcBody_w* body, double distance, int& zero, int* edgeCount,
                                     gcEdge_w** const edgeMap, int* notAWire, int* survivors) {
    zero = 0;
    if (notAWire) *notAWire = 0;
    if (survivors) *survivors = 0;
    if (edgeCount) *edgeCount = 0;
    if (body == nullptr || !body->isValid() || body->identity() != bodyType() || !std::isfinite(distance))
        return nullptr;
    const bool isWireBody = body->isWire() != 0;
    if (notAWire) *notAWire = isWireBody ? 0 : 1;

    const std::vector<gcEdge_w*> given = edgesOf(body);
    const int n = static_cast<int>(given.size());
    if (edgeCount) *edgeCount = n;
    if (edgeMap)
        for (int k = 0; k < n; ++k) {
            edgeMap[k] = nullptr;
            edgeMap[n + k] = given[k];
        }

    // Sweep far enough that the offset walls meet nothing but each other.
    const double height = std::max(4.0 * std::abs(distance), 4e-6);
    mgVector_c up(0.0, 0.0, height);
    gcBody_w* swept = nullptr;
    if (isWireBody) swept = gc_SweepOpenWire(body, &up, nullptr, 0);
    else if (body->isSheet()) swept = gc_GenericSweep(body, &up, nullptr, nullptr, nullptr);
    if (swept == nullptr) return nullptr;

    // Base edge k: the swept body's edge on z = 0 that is given edge k.
    const mgPlane_c base(mgPoint_c(0.0, 0.0, 0.0), mgUnitVector_c(0.0, 0.0, 1.0));
    std::vector<gcEdge_w*> onBase;
    for (gcEdge_w* e : edgesOf(swept))
        if (e->isOnPlane(base)) onBase.push_back(e);
    const int midTest = n == 2 && given[0]->curveType() == gcCurve_w::circleType() &&
                        given[1]->curveType() == gcCurve_w::circleType();
    std::vector<gcEdge_w*> matched(static_cast<size_t>(n), nullptr);
    for (int k = 0; k < n; ++k)
        for (gcEdge_w*& e : onBase)
            if (e != nullptr && gc_sameEdges(e, given[k], midTest)) {
                matched[k] = e;
                e = nullptr;  // each base edge answers for one given edge
                break;
            }

    gcEntityList_c held;
    if (swept->isSolid()) {
        gcFace_w* face = heldBaseFace(matched);
        if (face != nullptr) held.add(face);
    }
    int bodyTag = swept->tag(), zeroOption = 0, noList = 0, extra = 0, result = 0, ifail = 0;
    int heldTag = held.getTag();
    double tolerance = std::max(std::abs(distance) * 0.01, 1e-6);
    gc_kernelCall([&] {
        OFFABY(&bodyTag, &distance, &zeroOption, &heldTag, &noList, &noList, &tolerance, &zeroOption, &extra,
               &result, &ifail);
    });
    if (result == edsps::OFFSET_OK_TOO) result = edsps::OFFSET_OK;
    if (ifail != 0 && ifail != edsps::FAULT_OFFSET_QUIET) gc_ReportKernelError(ifail);
    if (extra != 0) {
        int e = extra, f = 0;
        gc_kernelCall([&] { DELENT(&e, &f); });
    }
    bool failed = result != edsps::OFFSET_OK || ifail != 0;
    if (!failed && swept->isSheet() && swept->genericCheck(kOffsetSheetChecks, nullptr) != 0) failed = true;
    if (failed) {
        swept->destroy(0);
        return nullptr;
    }

    // Base edges the offset did not keep are gone.
    const std::vector<gcEdge_w*> now = edgesOf(swept);
    int kept = 0;
    for (gcEdge_w*& e : matched) {
        if (e != nullptr && std::find(now.begin(), now.end(), e) == now.end()) e = nullptr;
        if (e != nullptr) ++kept;
    }
    if (edgeMap) {
        for (int k = 0; k < n; ++k) edgeMap[k] = matched[k];
        if (survivors) *survivors = kept;
        return swept;
    }
    gcBody_w* wire = kept > 0 ? makeEwire(n, matched.data(), nullptr, 0, nullptr, nullptr, 0) : nullptr;
    swept->destroy(0);
    return wire;
}
