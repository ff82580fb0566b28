#include "brep/gcVertex.h"
#include "brep/gcCoEdge.h"
#include "brep/gcEdge.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSession.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include <vector>

mgPoint_c gcVertex_w::point() {
    int vertex = tag(), pointTag = 0, ifail = 0;
    gc_kernelCall([&] { IDPOFV(&vertex, &pointTag, &ifail); });
    mgPoint_c p;
    if (ifail != 0 || pointTag == 0) return p;
    double xyz[3] = {0.0, 0.0, 0.0};
    gc_kernelCall([&] { OUTPOI(&pointTag, xyz, &ifail); });
    if (ifail == 0) p = mgPoint_c(xyz[0], xyz[1], xyz[2]);
    return p;
}

gcBody_w* gcVertex_w::getBody() {
    PK_ENTITY_t body = 0;
    gc_kernelCall([&] { return PK_VERTEX_ask_body(tag(), &body); });
    return gc_wrap<gcBody_w>(body);
}

int gcVertex_w::getEdges(gcEntityList_c* edges) {
    int n = 0;
    PK_ENTITY_t* tags = nullptr;
    if (gc_kernelCall([&] { return PK_VERTEX_ask_oriented_edges(tag(), &n, &tags, nullptr); }) != 0)
        return 0;
    for (int i = 0; i < n && edges; ++i) edges->add(gc_wrap<gcTopEnt_w>(tags[i]));
    gc_MemoryFree(tags);
    return n;
}

int gcVertex_w::getFaces(gcEntityList_c* faces) {
    int n = 0;
    PK_ENTITY_t* tags = nullptr;
    if (gc_kernelCall([&] { return PK_VERTEX_ask_faces(tag(), &n, &tags); }) != 0) return 0;
    for (int i = 0; i < n && faces; ++i) faces->add(gc_wrap<gcTopEnt_w>(tags[i]));
    gc_MemoryFree(tags);
    return n;
}

int gcVertex_w::getCoEdges(gcEntityList_c* coedges) {
    int n = 0;
    PK_ENTITY_t* tags = nullptr;
    PK_LOGICAL_t* orientations = nullptr;
    if (gc_kernelCall([&] {
            return PK_VERTEX_ask_oriented_edges(tag(), &n, &tags, &orientations);
        }) != 0)
        return 0;
    int added = 0;
    for (int i = 0; i < n; ++i) {
        // The coedge wanted leaves the vertex. The kernel's sense is true when the edge points
        // towards the vertex; then the fin running with the edge arrives, and its partner leaves.
        int arrives = (orientations && orientations[i]) ? 1 : 0;
        gcCoEdge_w* chosen = gc_wrap<gcEdge_w>(tags[i])->coEdge();
        if (chosen && chosen->sameDirectionAsEdge() == arrives) chosen = chosen->partner();
        // An edge without fins (a wire's) gives no coedge.
        if (!chosen) continue;
        if (coedges) coedges->add(chosen);
        ++added;
    }
    if (n != 0) {
        gc_MemoryFree(tags);
        gc_MemoryFree(orientations);
    }
    return added;
}

int gcVertex_w::getOrientedCoEdges(gcEntityList_c* coedges) {
    // Collected apart first, so that what the caller's list held before is kept.
    gcEntityList_c found;
    int count = getCoEdges(&found);
    if (count <= 2) {
        if (coedges) coedges->append(&found);
        return count;
    }
    gcCoEdge_w* current = static_cast<gcCoEdge_w*>(found.getAt(0));
    for (int i = 0; i < count && current; ++i) {
        if (coedges) coedges->add(current);
        gcCoEdge_w* before = current->previous();
        // A coedge without partner ends the walk (a sheet's boundary).
        current = before ? before->partner() : nullptr;
    }
    return count;
}

int gcVertex_w::getTol(double* tol) const {
    int vertex = tag(), ifail = 0;
    double t = 0.0;
    gc_kernelCall([&] { OUTLEN(&vertex, &t, &ifail); });
    if (tol && ifail == 0) *tol = t;
    return 1;
}

int gcVertex_w::setTol(double tol) {
    gc_kernelCall([&] { return PK_VERTEX_set_precision(tag(), tol); });
    return 1;
}
