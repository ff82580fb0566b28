// The body and face members of tessellation: facets of every face through the kernel's
// facet renderer into per-face containers, grouped in facet sets that live in the drawing
// output's maps until the tessellation is deleted.
#include "brep/gcBody.h"
#include "brep/gcFace.h"
#include "drawing/gcDrawBody.h"
#include "drawing/gcDrawingState.h"
#include "drawing/gcFacetSets.h"
#include "edsps/ki.h"
#include "edsps/tokens.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "mathgeom/mgBBox.h"
#include "mfc/CPtrArray.h"
#include "mfc/CString.h"
#include "zepmfcu/gcFacetContainer.h"
#include "zepmfcu/suContainers.h"
#include <cstdint>
#include <vector>

namespace {
// The faces of a body in kernel order.
std::vector<gcFace_w*> facesOf(const gcBody_w* body) {
    gcEntityList_c list;
    body->getFaces(&list);
    std::vector<gcFace_w*> faces;
    for (int i = 0; i < list.count(); ++i) faces.push_back(static_cast<gcFace_w*>(list.getAt(i)));
    return faces;
}

// The host's per-face keys as the set builder takes them.
suPtrArray toSuArray(const CPtrArray& in) {
    suPtrArray out;
    for (INT_PTR i = 0; i < in.GetSize(); ++i) out.Add(in.GetAt(i));
    return out;
}
} // namespace

// Derives the chords from the body's box, makes one container per face, and has RRFCET produce the
// facets while gc_buildingFacetSets points at the new sets. The sets are registered for the body
// only after the renderer succeeds; on failure they are freed and 0 is returned.
int gcBody_w::tessellate(int quality, suPtrArray* featureKeys, CPtrArray* faceFeatures, double angle,
                         int /*notRead*/, int option45) {
    if (this == nullptr || isGeneral()) return 0;
    // No box or no positive quality: there is no chord to work from.
    mgBBox_c box;
    if (!getBBox(&box)) return 0;
    double surfaceChord = 0.0, curveChord = 0.0, chordAngle = 0.0;
    if (!gc_tessellationTolerances(box, quality, angle, &surfaceChord, &curveChord, &chordAngle)) return 0;

    gc_setCurrentBucket(nullptr);
    const std::vector<gcFace_w*> faces = facesOf(this);
    const int n = static_cast<int>(faces.size());
    // The face pointers are the keys, and getFacetContainer later searches with the same pointer.
    // The loop below also relies on container i belonging to face i.
    std::vector<const void*> keys(faces.begin(), faces.end());
    suPtrArray perFace;
    if (faceFeatures) perFace = toSuArray(*faceFeatures);
    suPtrArray* sets = gc_makeFacetSets(n, keys.data(), featureKeys, faceFeatures ? &perFace : nullptr);
    if (!sets) return 0;
    gcFacetContainer_c* containers = gc_facetContainersOf(sets);
    for (int i = 0; i < n; ++i) {
        gcFacetContainer_c& c = containers[i];
        // The diagonal is set only when the face has a box.
        if (faces[i]->getBBox(&c.faceBox)) c.faceBoxDiagonal = c.faceBox.diagonalLength();
        c.isSet = 1;
        c.curvatureDisplay = faces[i]->getCurvatureDisplay() ? 1 : 0;
    }

    const int maxSides = gc_makeRealList({256.0});
    const int surfaceList = gc_makeRealList({surfaceChord, chordAngle});
    const int curveList = gc_makeRealList({curveChord, 0.0, chordAngle});
    // opts and data match by position, and options that take no value here carry 0. The strips
    // option must stay last, because it is left out simply by passing a count of 5 instead of 6.
    const int opts[6] = {edsps::RROPT_FACET_MAX_SIDES, edsps::RROPT_FACET_CONVEX, edsps::RROPT_FACET_SURFACE_CHORD,
                         edsps::RROPT_CURVE_CHORD, edsps::RROPT_FACET_PARAMS, edsps::RROPT_FACET_STRIPS};
    const int data[6] = {maxSides, 0, surfaceList, curveList, 0, 0};
    const int nopts = option45 ? 6 : 5;
    const int body = tag();
    const int noTransform = 0;
    int ifail = 0;
    // Set for the length of the render only, and cleared before the result is looked at, so that
    // no return path leaves it pointing at freed sets.
    gc_buildingFacetSets = sets;
    gc_kernelCall([&] { RRFCET(&nopts, opts, data, &body, &noTransform, &ifail); return 0; });
    gc_buildingFacetSets = nullptr;
    // The lists are deleted before the failure check, so a failed render does not leak them.
    gc_deleteKernelList(maxSides);
    gc_deleteKernelList(surfaceList);
    gc_deleteKernelList(curveList);
    if (ifail != 0) {
        gc_freeFacetSets(sets);
        return 0;
    }
    // A tessellation it replaces is freed once the new one is built.
    gc_setTessellationOf(this, sets);
    return 1;
}

void gcBody_w::deleteAllTessellations() { gc_deleteAllTessellations(); }

void gcBody_w::saveAndRemoveTessellation() { gc_saveAndRemoveTessellationOf(this); }

void gcBody_w::restoreTessellation() { gc_restoreTessellationOf(this); }

// Rebuilds a tessellation from containers the caller already has, without calling the renderer.
// The sets get copies, so the given containers remain the caller's.
int gcBody_w::reconnectTessData(const suPtrArray& containers, int byIndex, suPtrArray* featureKeys,
                                CPtrArray* faceFeatures) {
    const int n = static_cast<int>(containers.GetSize());
    std::vector<const void*> keys;
    if (!byIndex) {
        if (this == nullptr || isGeneral()) return 0;
        gc_setCurrentBucket(nullptr);
        const std::vector<gcFace_w*> faces = facesOf(this);
        // Containers are matched to faces by position alone, so a different face count makes the
        // match meaningless and is refused.
        if (static_cast<int>(faces.size()) != n) return 0;
        keys.assign(faces.begin(), faces.end());
    } else {
        // Keys run from 1, not 0, so that none is null: three containers get the keys 1, 2 and 3.
        for (int i = 0; i < n; ++i) keys.push_back(reinterpret_cast<const void*>(static_cast<intptr_t>(i + 1)));
    }
    suPtrArray perFace;
    if (faceFeatures) perFace = toSuArray(*faceFeatures);
    suPtrArray* sets = gc_makeFacetSets(n, keys.data(), featureKeys, faceFeatures ? &perFace : nullptr);
    if (!sets) return 0;
    gcFacetContainer_c* copies = gc_facetContainersOf(sets);
    // A null entry leaves the fresh container of that position as it was made.
    for (int i = 0; i < n; ++i)
        if (const gcFacetContainer_c* given = static_cast<const gcFacetContainer_c*>(containers.GetAt(i)))
            copies[i] = *given;
    gc_setTessellationOf(this, sets);
    return 1;
}

suPtrArray* gcBody_w::getFeatureFaceFacetsMap() { return gc_tessellationOf(this); }

int gcBody_w::GetNumTessTriangles(int quality) {
    if (this == nullptr || isGeneral()) return 0;
    // The quality counts only when the body has no tessellation yet; an existing one is counted as
    // it is, whatever quality it was built with.
    if (!gc_tessellationOf(this)) tessellate(quality, nullptr, nullptr, 0.0, 0, 0);
    int total = 0;
    // Faces without a container add nothing to the total.
    for (gcFace_w* face : facesOf(this))
        if (gcFacetContainer_c* c = face->getFacetContainer(this)) total += c->numFacets;
    return total;
}

void gcBody_w::AbortTessellation() {
    const int reason = 1;
    int ifail = 0;
    gc_kernelCall([&] { KABORT(&reason, &ifail); return 0; });
}

void gcBody_w::dumpFacets(const CString& /*name*/) {}

// A null body stands for the face's own body. The result points into the body's facet sets, so it
// must not be used after that tessellation is deleted or replaced.
gcFacetContainer_c* gcFace_w::getFacetContainer(gcBody_w* body) {
    if (this == nullptr) return nullptr;
    const gcBody_w* owner = body ? body : getBody();
    if (!owner) return nullptr;
    return gc_findContainerInSets(gc_tessellationOf(owner), this);
}

// A body's tessellation is its live entry in the drawing output's facet-set maps.
void gcBody_w::deleteTessellation() { gc_deleteTessellationOf(this); }

int gcBody_w::tessellated() { return gc_tessellationOf(this) != nullptr ? 1 : 0; }
