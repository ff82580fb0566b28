// Blend sections: the user's sections copied with the intermediate sections between them.
#include "modelling/gcBlendSections.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcWire.h"
#include "geometry/gcCurve.h"
#include "geometry/gcProjection.h"
#include "kernel/gcMessageIds.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/suDynArray.h"
#include "modelling/gcIntermediateSections.h"
#include "zepmfcu/suContainers.h"

#include <vector>

namespace {
// The list stores bodies as CObject pointers; this cast undoes the one made when they are
// appended, and the entries are used only as bodies.
gcBody_w* bodyAt(const suObList* list, INT_PTR i) { return reinterpret_cast<gcBody_w*>(list->GetAt(i)); }

void deleteListed(suObList* list) {
    for (INT_PTR i = 0; i < list->GetCount(); ++i) {
        gcBody_w* b = bodyAt(list, i);
        // Null entries stand for point sections. A body that is no longer valid is just dropped
        // from the list.
        if (b != nullptr && b->isValid()) b->destroy();
    }
    list->RemoveAll();
}

// The section's copy without its start edge (a wire of the other edges); null for a point
// section.
gcBody_w* userCopy(gcBody_w* section, gcEdge_w* startEdge) {
    if (section == nullptr) return nullptr;
    gcBody_w* copy = section->copy(1, 0);
    if (copy == nullptr || startEdge == nullptr) return copy;
    // The start edge belongs to the original section, so its counterpart in the copy is found by
    // position. The mid point is needed because two edges can share both ends, as two half circles
    // do.
    mgPoint_c pts[3];
    startEdge->getEndPts(&pts[0], &pts[1]);
    startEdge->getMidData(&pts[2], nullptr, nullptr);
    gcEdge_w* inCopy = gc_findEdgeByPoints(copy, pts);
    if (inCopy == nullptr) return copy;
    gcBody_w* rest = gc_removeEdgeFromWire(copy, inCopy);
    // The removal may hand back the same body or a different one; destroying the copy in the first
    // case would destroy the result.
    if (rest != copy) copy->destroy();
    return rest;
}

template <class T>
T* newArrayOf(const std::vector<T>& v) {
    // An empty vector still gets a one-element array, so the caller receives a pointer to delete[]
    // either way.
    T* out = new T[v.empty() ? 1 : v.size()];
    for (size_t i = 0; i < v.size(); ++i) out[i] = v[i];
    return out;
}
}  // namespace

utStatus_c gc_createBlendSections(int n, gcBody_w** sections, gcBody_w* path, mgPoint_c* sectionPoints,
                                  gcEdge_w** startEdges, double tolerance, int closed, suObList* list,
                                  mgPoint_c** pointsOut, mgVector_c** normalsOut, int** flagsOut) {
    utStatus_c status = gcWire_w::orientSections(n, sections, sectionPoints, 1);
    if (!status.isOk() || list == nullptr || sections == nullptr || sectionPoints == nullptr) return status;
    // The old bodies go before the path curve is tried, so the list is empty even when no curve
    // can be made.
    deleteListed(list);
    gcCurve_w* curve = path != nullptr ? static_cast<gcWire_w*>(path)->makeBsplineCurve(
                                             tolerance, 0, 0, 0, 1, 0, 0, nullptr, nullptr, nullptr)
                                       : nullptr;
    if (curve == nullptr) return utStatus_c(gcMsgGuidedSweepNoPathCurve, utSeverityWarning);

    // Normals are kept as points because the intermediate-section call gets both arrays in the
    // same form; they become vectors again on output.
    suDynamicArray<mgPoint_c> points, normals;
    std::vector<int> flags;
    for (int i = 0; i < n; ++i) {
        gcEdge_w* start = startEdges != nullptr ? startEdges[i] : nullptr;
        // Appended, not added once: a second point section is an entry of its own.
        list->AddTail(reinterpret_cast<CObject*>(userCopy(sections[i], start)));
        points.Add(sectionPoints[i]);
        flags.push_back(1);
        gcFace_w* face = sections[i] != nullptr ? sections[i]->getFirstFace() : nullptr;
        const mgVector_c nrm = face != nullptr ? face->normal() : mgVector_c();
        normals.Add(mgPoint_c(nrm.x(), nrm.y(), nrm.z()));
        // An open sweep has n - 1 gaps, so the last section ends the loop. A closed one goes on,
        // and the index wraps: with n = 3, i = 2 pairs with j = 0.
        if (i == n - 1 && !closed) break;
        const int j = (i + 1) % n;
        gcEdge_w* pair[2] = {start, startEdges != nullptr ? startEdges[j] : nullptr};
        mgPoint_c ends[2] = {sectionPoints[i], sectionPoints[j]};
        const INT_PTR before = list->GetCount();
        utStatus_c made;
        // The intermediate sections are made from the original sections with their start edges,
        // not from the copies in the list.
        gc_makeIntermediateSections(&made, tolerance, curve, ends, sections[i], sections[j],
                                    startEdges != nullptr ? pair : nullptr, list, &points, &normals);
        // A failure also deletes the copies and intermediate bodies of earlier gaps, and the
        // output arrays are left unwritten.
        if (!made.isOk()) {
            deleteListed(list);
            curve->destroy();
            return made;
        }
        // The list's growth tells how many intermediate sections were made. Two user sections with
        // three between them give the flags 1, 0, 0, 0, 1.
        for (INT_PTR k = before; k < list->GetCount(); ++k) flags.push_back(0);
    }
    curve->destroy();
    // The list's length bounds the unchecked reads of points and normals below, so each list entry
    // needs one point and one normal, null entries included.
    const int total = int(list->GetCount());
    if (pointsOut != nullptr) {
        std::vector<mgPoint_c> v;
        for (int k = 0; k < total; ++k) v.push_back(points[k]);
        *pointsOut = newArrayOf(v);
    }
    if (normalsOut != nullptr) {
        std::vector<mgVector_c> v;
        for (int k = 0; k < total; ++k) v.push_back(mgVector_c(normals[k]));
        *normalsOut = newArrayOf(v);
    }
    if (flagsOut != nullptr) *flagsOut = newArrayOf(flags);
    return status;
}
