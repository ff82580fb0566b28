/*
 * Lengthens the two end caps of a swept body until they pass bounding faces, and closes a sweep
 * along a closed path by removing its caps. For an extension the push vector is measured first,
 * the cap is swept along it, the new side faces take a composite id from the path edge, and they
 * then join the lateral list. The far cap is handled before the start cap, and both work through
 * the shared list ends, whose order tells which cap is which. The closing routine empties that
 * list instead.
 */
#include "modelling/gcCapExtension.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcFaceId.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgBBox.h"
#include "mathgeom/mgPoint.h"
#include "modelling/gcProfileEdge.h"
#include "modelling/gcSegmentSweep.h"
#include "zepmfcu/suContainers.h"
#include "edsps/ki.h"
#include "edsps/tokens.h"
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace {
// Serves both as the shortest push worth a sweep and as the smallest cosine that may be divided
// by.
constexpr double kNoExtension = 1e-6;
constexpr double kCapReach = 10.0;
constexpr double kCapMargin = 1.2;
// Added to 1000 times the path edge's id: edge 7 gives 7001 at the start and 7002 at the end, so a
// single-edge path still tells its two extensions apart.
constexpr unsigned long kAtStart = 1, kAtEnd = 2;

// The integer values of each of the entity's attributes of the definition.
std::vector<std::vector<int>> attribValues(gcTopEnt_w* ent, gcAttribDef_w* def) {
    std::vector<std::vector<int>> out;
    gcAttrib_w** all = nullptr;
    const int n = gcAttrib_w::getAllFromEntity(ent, def, &all);
    for (int i = 0; i < n; ++i) {
        int* v = nullptr;
        const int m = static_cast<gcPointerAttrib_w*>(all[i])->getIntValues(&v);
        // The values are copied because the caller destroys the attributes before it writes them
        // back.
        out.emplace_back(v, v + m);
        gc_MemoryFree(v);
    }
    if (all) gcAttrib_w::freeAttribList(all);
    return out;
}

// The path edge's identities go to the segment's faces as a composite id marking the extension;
// afterwards the edge has its own ids back, so that a sweep made again does not compound them.
// An id whose composite would not fit a 32-bit integer is passed on as it is.
void passCompositeId(gcEdge_w* pathEdge, unsigned long k, gcEntityList_c& segment) {
    if (pathEdge == nullptr) return;
    const unsigned long id = pathEdge->getId();
    // Dividing the limit avoids overflow in the test itself: for k = 2 the largest id that fits is
    // 2147483, giving 2147483002.
    const bool fits = id <= (static_cast<unsigned long>(INT_MAX) - k) / 1000;
    std::vector<std::vector<int>> own;
    if (fits) {
        own = attribValues(pathEdge, gcFaceIdAttrib_w::edgeId_ad);
        gcAttrib_w::destroyAllOnEntity(pathEdge, gcFaceIdAttrib_w::edgeId_ad);
        pathEdge->assignCompId(id, k);
    }
    // This has to run while the edge carries the composite id, so between the assignment above and
    // the restore below.
    for (int i = 0; i < segment.count(); ++i)
        if (auto* face = static_cast<gcFace_w*>(segment.getAt(i))) pathEdge->propagateEdge2Ids(face);
    if (fits) {
        gcAttrib_w::destroyAllOnEntity(pathEdge, gcFaceIdAttrib_w::edgeId_ad);
        for (std::vector<int>& values : own)
            gcPointerAttrib_w::makeAttribute(pathEdge, gcFaceIdAttrib_w::edgeId_ad, int(values.size()), values.data());
    }
}

gcFace_w* faceAt(gcEntityList_c* list, int i) { return static_cast<gcFace_w*>(list->getAt(i)); }
}  // namespace

mgVector_c gc_getCapExtension(mgVector_c* out, gcEdge_w*, gcFace_w* cap, gcFace_w* target) {
    mgVector_c result;
    mgBBox_c box;
    if (cap != nullptr && target != nullptr && cap->getBBox(&box)) {
        const mgVector_c n = cap->normal();
        const mgPoint_c H = box.high(), L = box.low();
        mgPoint_c Hf, Lf;
        double dH = 0.0, dL = 0.0;
        if (target->closestPointOn(H, &Hf, nullptr, &dH, nullptr) &&
            target->closestPointOn(L, &Lf, nullptr, &dL, nullptr)) {
            dH = std::fabs(dH);
            dL = std::fabs(dL);
            double b = std::max(dH, dL);
            // The approach is taken from the corner that is farther from the face, the same one
            // that supplied the larger distance in b.
            const mgVector_c w = (H - Hf).len() > (L - Lf).len() ? H - Hf : L - Lf;
            if (w.len() > kNoExtension) {
                const double c = std::fabs(mgUnitVector_c(w) % n);
                if (c > kNoExtension) b /= c;
            }
            // With distances 3 and 1 and a cosine of 0.5, b is 6, below the limit of 40, and the
            // push is 7.2 along n. With a cosine of 0.01, b would be 300, so the limit holds it to
            // 40 and the push is 48.
            result = (std::min(b, kCapReach * (dH + dL)) * kCapMargin) * n;
        }
    }
    if (out != nullptr) *out = result;
    return result;
}

void gc_extendEndCaps(gcEdge_w* firstPathEdge, gcEdge_w* lastPathEdge, gcFace_w* startFace, gcFace_w* endFace,
                      suObArray& records, gcEntityList_c* lateral, gcEntityList_c* ends) {
    if (ends == nullptr || ends->count() < 2) return;
    gcFace_w* S = faceAt(ends, 1);
    gcFace_w* C = faceAt(ends, 0);
    if (endFace != nullptr && C != nullptr) {
        mgVector_c v = gc_getCapExtension(nullptr, lastPathEdge, C, endFace);
        gcEntityList_c segment;
        if (v.len() > kNoExtension && gc_sweepFaceLinear(C, &v, 0, records, &segment, ends)) {
            passCompositeId(lastPathEdge, kAtEnd, segment);
            if (lateral != nullptr) lateral->append(&segment);
            // The face returned in other is not used here.
            gcFace_w* other = nullptr;
            gc_findOtherCap(S, lateral, ends, &other);
        }
    }
    // Read again because the sweep and the search above were both handed the list.
    S = faceAt(ends, 1);
    C = faceAt(ends, 0);
    if (startFace != nullptr && S != nullptr) {
        // The start cap has its own boundary edges, so it needs its own profile records; the
        // caller's records serve the far cap's sweep.
        suObArray startRecords;
        gc_makeProfileEdgeRecords(S, startRecords);
        mgVector_c v = gc_getCapExtension(nullptr, firstPathEdge, S, startFace);
        // The cap being pushed stands at entry 0 during its sweep, as the far cap did above, so
        // the two entries change places for a while.
        ends->setAt(0, S);
        ends->setAt(1, C);
        if (v.len() > kNoExtension) {
            int n = 0;
            gcEdge_w** edges = nullptr;
            S->getEdges(&n, &edges);
            for (int i = 0; i < n; ++i)
                if (gcAttrib_w::getFromEntity(edges[i], gcFaceIdAttrib_w::edgeId_ad) == nullptr)
                    edges[i]->assignId(static_cast<unsigned long>(i + 1));
            gc_MemoryFree(edges);
            gcEntityList_c segment;
            if (gc_sweepFaceLinear(S, &v, 0, startRecords, &segment, ends)) {
                passCompositeId(firstPathEdge, kAtStart, segment);
                if (lateral != nullptr) lateral->append(&segment);
                gcFace_w* other = nullptr;
                gc_findOtherCap(C, lateral, ends, &other);
            }
        }
        // The swap is undone whether or not the sweep ran or succeeded, so the far cap is first
        // again.
        ends->setAt(0, C);
        ends->setAt(1, S);
        // The records were made for this call alone and are freed here; RemoveAll then drops the
        // dangling pointers.
        for (INT_PTR i = 0; i < startRecords.GetSize(); ++i) delete startRecords.GetAt(i);
        startRecords.RemoveAll();
    }
}

int gc_knitClosedPathCaps(gcBody_w* body, gcEntityList_c* ends) {
    if (body == nullptr || ends == nullptr || ends->count() < 2) {
        if (ends != nullptr) ends->removeAll();
        return 0;
    }
    gcFace_w* F0 = faceAt(ends, 0);
    gcFace_w* F1 = faceAt(ends, 1);
    gcEntityList_c A, B;
    if (F0 != nullptr && F1 != nullptr) F0->getMatchingEdges(F1, &A, &B);
    // Emptied before the deletion, so that the caller is not left with faces that no longer exist.
    ends->removeAll();
    // The edges must pair up before anything is deleted, because the knit joins A and B entry by
    // entry and the caps cannot be matched once they are gone.
    if (F0 == nullptr || F1 == nullptr || A.count() == 0 || A.count() != B.count()) return 0;
    gcEntityList_c caps, bodies, states;
    caps.add(F0);
    caps.add(F1);
    // The openings must stay open, since their edges are what the knit below joins.
    const int opts[1] = {edsps::DELFAS_NO_HEAL}, nopts = 1;
    int ifail = 0;
    gc_kernelCall([&] { DELFAS(caps, &nopts, opts, bodies, states, &ifail); });
    if (ifail != 0) return 0;
    int option = edsps::KNIT_SOLID_OPTION, target = body->tag(), flag = 1, kind = 0, nunknitted = 0;
    gcEntityList_c unknitted;
    gc_kernelCall([&] { KNITEN(&option, &target, A, B, &flag, &kind, unknitted, &nunknitted, &ifail); });
    return ifail == 0 ? 1 : 0;
}
