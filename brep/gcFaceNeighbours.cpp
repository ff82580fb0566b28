// The faces around a face: across its edges (optionally only smooth ones), meeting it
// tangentially, chains joined by smooth edges, and the edges it shares with given faces.
#include "brep/gcFace.h"
#include "brep/gcCoEdge.h"
#include "brep/gcEdge.h"
#include "brep/gcKernelTags.h"
#include "brep/gcLoop.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "zepmfcu/suContainers.h"
#include "edsps/ki.h"
#include "edsps/pk.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMinExtent = 1e-8;
constexpr double kTinyRatio = 1e-11;       // below it, faces count as exact
constexpr double kExactFaceTolerance = 100;   // smoothness tolerance of exact faces (1e-9 rad)
constexpr double kRatioScale = 1e16;
constexpr double kLooseTolerance = 1000;      // the largest smoothness tolerance (1e-8 rad)
constexpr double kWalkTolerance = 100;

// The largest tolerance-to-size ratio of the edge's (at most two) faces; 0 when none has a box.
double toleranceRatio(gcFace_w* const faces[2]) {
    double ratio = 0.0;
    for (int i = 0; i < 2; ++i) {
        if (faces[i] == nullptr) continue;
        int face = gc_tagOf(faces[i]), ifail = 0;
        double box[6];
        gc_kernelCall([&] { ENBXEN(&face, box, &ifail); });
        if (ifail != 0) continue;
        const double ext[3] = {std::fabs(box[3] - box[0]), std::fabs(box[4] - box[1]), std::fabs(box[5] - box[2])};
        const double largest = std::max(ext[0], std::max(ext[1], ext[2]));
        // The last extent (x, y, z order) below the largest: the face's middle size.
        double e = largest;
        for (double x : ext)
            if (x < largest) e = x;
        if (e < kMinExtent) continue;
        double tol = 0.0;
        gc_kernelCall([&] { OUTLEN(&face, &tol, &ifail); });
        if (ifail != 0) continue;
        ratio = std::max(ratio, tol / e);
    }
    return ratio;
}

}  // namespace

// The return value is 1 on both paths, a null list included, so a caller learns the outcome only
// from what was added to the list. The exclusion list is only read here. Faces already in the list
// on entry are kept and are not added again.
int gcFace_w::getIncidentFaces(gcEntityList_c* list, int smooth, double tolerance, gcEntityList_c* exclusion,
                               int skipExcluded) const {
    if (list == nullptr) return 1;
    double working = tolerance;
    for (int e : gc_askTags(PK_FACE_ask_edges, tag())) {
        gcEdge_w* edge = gc_wrap<gcEdge_w>(e);
        gcFace_w* slots[2] = {nullptr, nullptr};
        int count = 0;
        edge->getTwoAdjacentFaces(slots, &count);
        // An edge with one face leaves a null slot, and an edge with this face on both sides, such
        // as a seam, gives this face back. The test on the next line drops both cases.
        gcFace_w* neighbour = slots[0] == this ? slots[1] : slots[0];
        if (neighbour == nullptr || neighbour == this) continue;
        if (exclusion != nullptr && exclusion->hasEntity(neighbour)) {
            // Without skipExcluded, the first excluded neighbour ends the whole scan, not just
            // this edge. Neighbours added before it stay in the list, so the result then depends
            // on the kernel's edge order.
            if (!skipExcluded) break;
            continue;
        }
        // This comes before the smoothness test, so a face already listed costs no further kernel
        // calls. A face turned down across one sharp edge is not listed, and can still get in
        // across another edge that is smooth.
        if (list->hasEntity(neighbour)) continue;
        if (smooth) {
            const double ratio = toleranceRatio(slots);
            if (ratio > 0.0) working = ratio <= kTinyRatio ? kExactFaceTolerance : std::min(ratio * kRatioScale, kLooseTolerance);
            if (!edge->isSmooth(working)) continue;
        }
        list->addUnique(slots[0] != this ? slots[0] : slots[1]);
    }
    return 1;
}

int gcFace_w::getTangeInciFaces(gcEntityList_c* list, int anyDirection) {
    if (list == nullptr) return 0;
    gcEntityList_c incident;
    // Smoothness is left out here, so the tangency test below sees the faces across sharp edges
    // too. The tolerance of 0.0 is not used in that mode.
    getIncidentFaces(&incident, 0, 0.0, nullptr, 0);
    for (int i = 0; i < incident.count(); ++i) {
        gcFace_w* other = reinterpret_cast<gcFace_w*>(incident.getAt(i));
        int sameDir = 0;
        if (isTangentlyIncident(other, nullptr, nullptr, &sameDir) && (anyDirection || sameDir == 1))
            list->add(other);
    }
    // This is the size of the whole list, including whatever the caller had in it before the call,
    // not the number found here.
    return list->count();
}

// Works by recursion: the list is both the result and the record of faces already reached. The
// face argument is passed down unchanged and is not added, so a caller can keep the starting face
// out of its own chain.
void gcFace_w::findFacesAlongTangecy(gcEntityList_c& list, gcFace_w* face, int skipExcluded) {
    gcEntityList_c found;
    // Passing the list as the exclusion gives skipExcluded its meaning for the chain: when it is
    // 0, meeting a face already collected ends the scan of this face's remaining edges.
    getIncidentFaces(&found, 1, kLooseTolerance, &list, skipExcluded);
    std::vector<gcFace_w*> added;
    for (int i = 0; i < found.count(); ++i) {
        gcFace_w* f = reinterpret_cast<gcFace_w*>(found.getAt(i));
        if (f == face || list.hasEntity(f)) continue;
        // The face must be in the list before the recursion below. That is what ends the recursion
        // when smooth edges lead round in a ring, since a listed face is not visited again.
        list.add(f);
        added.push_back(f);
    }
    for (gcFace_w* f : added) f->findFacesAlongTangecy(list, face, skipExcluded);
}

// Mode 0 takes only the loops that are not holes, mode 1 only the holes, and other values take
// both. The return value counts the entries added by this call.
int gcFace_w::getNeighbors(int mode, suPtrArray* faces, suPtrArray* edges, int unique) const {
    if (faces == nullptr) return 0;
    int added = 0;
    gcLoop_w** loops = nullptr;
    const int nl = getLoops(&loops);
    for (int i = 0; i < nl; ++i) {
        const int hole = loops[i]->isNotHole() ? 0 : 1;
        if ((hole && mode == 0) || (!hole && mode == 1)) continue;
        int ne = 0;
        gcEdge_w** loopEdges = nullptr;
        loops[i]->getEdges(&ne, &loopEdges);
        for (int j = 0; j < ne; ++j) {
            gcFace_w* other = loopEdges[j]->getOtherFace(this);
            // With unique set, entries the caller already had in faces count as duplicates too.
            // The edge is skipped together with its face, so the two arrays stay paired by index
            // if they started at equal length; a face met across several edges keeps the first
            // one.
            if (unique && faces->isIn(other)) continue;
            faces->Add(other);
            if (edges) edges->Add(loopEdges[j]);
            ++added;
        }
        gc_MemoryFree(loopEdges);
    }
    gc_MemoryFree(loops);
    return added;
}

// Returns 1 when each given face has a common edge with this one, and also for an empty array. One
// face without a common edge makes it 0, but the loop goes on to handle the rest.
int gcFace_w::getCommonEdges(suPtrArray* faces, suPtrArray* edges, int all) {
    if (faces == nullptr || edges == nullptr) return 0;
    int result = 1;
    const INT_PTR n = faces->GetSize();
    for (INT_PTR i = 0; i < n; ++i) {
        const gcFace_w* g = static_cast<const gcFace_w*>(faces->GetAt(i));
        gcEdge_w* shared = nullptr;
        if (all) {
            shared = commonEdge(g, this, edges);
        } else {
            shared = commonEdge(g, this, nullptr);
            // A null is added when there is no common edge, so one entry is added per face and the
            // new edges keep the order of the faces.
            edges->Add(shared);
        }
        if (shared == nullptr) result = 0;
    }
    return result;
}

namespace {

gcFace_w* faceOf(gcCoEdge_w* fin) {
    gcLoop_w* loop = fin ? fin->loop() : nullptr;
    return loop ? loop->face() : nullptr;
}

// Walks from the fin along its loop (+1 forward, -1 back) across smooth edges, appending each
// face reached with the edge it was reached by; the number appended.
int walkSmooth(gcCoEdge_w* start, int direction, suPtrArray* faces, suPtrArray* edges) {
    int added = 0;
    gcCoEdge_w* current = start;
    for (;;) {
        gcCoEdge_w* next = direction > 0 ? current->next() : current->previous();
        if (next == nullptr) break;
        gcCoEdge_w* partner = next->partner();
        gcFace_w* across = faceOf(partner);
        // The walk ends at an edge with no face beyond it, at a face already collected, or at an
        // edge that is not smooth. Faces from earlier walks are in the same array and stop this
        // one too.
        if (across == nullptr || faces->isIn(across) || !next->edge()->isSmooth(kWalkTolerance)) break;
        gcCoEdge_w* following = nullptr;
        // When one face lies across both the current fin and the next, the walk stays in its own
        // loop: it moves to the next fin and records the current fin's face. Otherwise it crosses
        // over and goes on from the partner's neighbour in the same direction.
        if (across == faceOf(current->partner())) {
            across = faceOf(current);
            following = next;
        } else {
            following = direction > 0 ? partner->next() : partner->previous();
        }
        if (following == nullptr || edges->isIn(following->edge())) break;
        faces->Add(across);
        // The edge stored is the one the walk goes on from, and it lies on the face stored with
        // it.
        edges->Add(following->edge());
        ++added;
        current = following;
    }
    return added;
}

}  // namespace

int gcFace_w::getSmoothNeighbors(suPtrArray* faces, suPtrArray* edges) {
    if (faces == nullptr || edges == nullptr) return 0;
    // The count is taken before any walk appends to the arrays, so only the caller's own pairs act
    // as starting points. Entry i of edges must belong to entry i of faces.
    const INT_PTR n = faces->GetSize();
    int added = 0;
    for (INT_PTR i = 0; i < n; ++i) {
        auto* edge = static_cast<gcEdge_w*>(edges->GetAt(i));
        auto* face = static_cast<gcFace_w*>(faces->GetAt(i));
        if (edge == nullptr || face == nullptr) continue;
        gcCoEdge_w* fin = edge->getCoEdgeOnFace(face);
        if (fin == nullptr) continue;
        added += walkSmooth(fin, +1, faces, edges);
        // The backward walk starts from the same fin but already sees what the forward walk
        // appended, so it stops where the two would meet.
        added += walkSmooth(fin, -1, faces, edges);
    }
    return added;
}
