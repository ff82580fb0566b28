// Wire bodies built edge by edge on a minimum body.
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "edsps/ki.h"
#include "edsps/tokens.h"
#include "geometry/gcCurve.h"
#include "kernel/gcEntityListInternal.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSessionInternal.h"
#include "mathgeom/mgPoint.h"
#include <optional>

namespace {

void deleteEntity(int tag) {
    int t = tag, ifail = 0;
    if (t != 0) gc_kernelCall([&] { DELENT(&t, &ifail); });
}

// A zero tag means the kernel made no list, so there is nothing to delete.
void deleteListIfAny(int list) {
    if (list != 0) gcListOps::deleteList(list);
}

// Any fault outside the two named ones gives 3, including the fault 0 that arises when an edge has
// no curve.
int failureKind(int fault) {
    if (fault == edsps::FAULT_SCRIBE_ENDS) return 1;
    if (fault == edsps::FAULT_SCRIBE_DEGENERATE) return 2;
    return 3;
}

} // namespace

// Builds one wire in the order of the edges, scribing each onto the same body as a curve copy
// between its end points. A count of zero or less returns the bare minimum body. The caller owns
// the result.
gcBody_w* gcBody_w::makeEwire(int count, gcEdge_w** const edges, gcEdge_w** const newEdges, int deleteSources,
                              int* failIndex, int* failKind, int param18) {
    if (failIndex) *failIndex = -2;
    if (failKind) *failKind = 0;
    gcBody_w* body = createMinBody();
    if (!body || count <= 0) return body;
    if (!edges) {
        body->destroy(0);
        return nullptr;
    }
    // A failure at edge i takes the partial wire with it, and, when the sources were handed
    // over, the sources not yet consumed.
    auto fail = [&](int i, int fault) -> gcBody_w* {
        body->destroy(0);
        if (failIndex) *failIndex = i;
        if (failKind) *failKind = failureKind(fault);
        // Sources before i were already destroyed as they were used, so the clean-up starts at i;
        // starting at 0 would destroy them twice.
        if (deleteSources)
            for (int k = i; k < count; ++k)
                if (edges[k]) edges[k]->destroy();
        return nullptr;
    };
    for (int i = 0; i < count; ++i) {
        gcEdge_w* source = edges[i];
        if (newEdges) newEdges[i] = nullptr;
        // A null source is skipped and its newEdges slot stays null, so both arrays keep the same
        // indices.
        if (!source) continue;
        mgPoint_c s, e;
        source->getEndPts(&s, &e);
        gcCurve_w* curve = source->getCurve();
        int copy = 0, ifail = 0;
        if (curve) {
            int c = curve->tag();
            gc_kernelCall([&] { COPYEN(&c, &copy, &ifail); });
        }
        if (!curve || ifail != 0 || copy == 0) return fail(i, ifail);

        int b = body->tag(), newEdgeList = 0, newFaceList = 0, fault = 0;
        {
            // The parameter scope covers just the scribe and ends with this block, before any
            // later kernel call.
            std::optional<gcInterfaceParameterScope_c> scribeMode;
            if (param18) {
                scribeMode.emplace(edsps::INTP_SCRIBE_MODE, 1);
                if (scribeMode->fault() != 0) {
                    deleteEntity(copy);
                    body->destroy(0);
                    return nullptr;
                }
            }
            gc_kernelCall([&] {
                SCRIBE(&b, &copy, static_cast<const double*>(s), static_cast<const double*>(e), &newEdgeList,
                       &newFaceList, &fault);
            });
        }
        deleteEntity(copy);  // the scribe makes the edge on a copy of its own
        // Kernel lists count from 1. An empty list with no fault leaves first at 0, and the source
        // then gets no new edge.
        int first = 0;
        if (fault == 0 && newEdgeList != 0 && gcListOps::count(newEdgeList) > 0)
            first = gcListOps::tagAt(newEdgeList, 1);
        deleteListIfAny(newEdgeList);
        deleteListIfAny(newFaceList);
        if (fault != 0) return fail(i, fault);
        if (first != 0) {
            gcEdge_w* made = gc_wrap<gcEdge_w>(first);
            source->propagateEdgeIds(made);
            if (newEdges) newEdges[i] = made;
        }
        // The source goes last, because its ids are passed on to the new edge just above.
        if (deleteSources) source->destroy();
    }
    return body;
}
