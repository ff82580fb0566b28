/*
 * Builds, finds and frees the facet containers of tessellated bodies, and works out tessellation
 * chords and angles. gc_makeFacetSets allocates one container array per body and lets its sets map
 * faces to slots in it, so the set array as a whole owns the containers. Two process-wide maps
 * hold the set arrays by body, live and set aside; saving and restoring move a pointer between
 * them, while replacing or deleting an entry frees it. While gc_buildingFacetSets points at a set
 * array, gc_findFacetContainer looks up a face's container there, ready for gc_addFacetVectors to
 * fill.
 */
#include "drawing/gcFacetSets.h"
#include "kernel/gcEnvironment.h"
#include "mathgeom/mgBBox.h"
#include "zepmfcu/gcFacetContainer.h"
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <new>
#include <unordered_map>
#include <vector>

suPtrArray* gc_buildingFacetSets = nullptr;

namespace {
// Emptied, not freed entry by entry, when the library unloads.
std::unordered_map<const void*, suPtrArray*> gc_liveFacetSets;
std::unordered_map<const void*, suPtrArray*> gc_savedFacetSets;

// The count sits in a header of the block, in front of container 0.
struct ArrayHeader {
    // The strict alignment pads the header, so the container right behind it starts on a suitably
    // aligned address.
    alignas(std::max_align_t) int count;
};

// Valid only for arrays from gc_newFacetContainers, since it steps back over the header that
// function writes.
ArrayHeader* headerOf(const gcFacetContainer_c* array) {
    return reinterpret_cast<ArrayHeader*>(
        const_cast<char*>(reinterpret_cast<const char*>(array)) - sizeof(ArrayHeader));
}
} // namespace

gcFacetContainer_c* gc_newFacetContainers(int n) {
    // n = 0 still gives a non-null array with a count of 0, which has to be deleted like any
    // other.
    if (n < 0) return nullptr;
    void* block = ::operator new(sizeof(ArrayHeader) + sizeof(gcFacetContainer_c) * static_cast<size_t>(n));
    ArrayHeader* header = new (block) ArrayHeader{n};
    gcFacetContainer_c* array = reinterpret_cast<gcFacetContainer_c*>(header + 1);
    for (int i = 0; i < n; ++i) new (array + i) gcFacetContainer_c();
    return array;
}

int gc_facetContainerCount(const gcFacetContainer_c* array) { return array ? headerOf(array)->count : 0; }

void gc_deleteFacetContainers(gcFacetContainer_c* array) {
    if (!array) return;
    ArrayHeader* header = headerOf(array);
    for (int i = header->count - 1; i >= 0; --i) array[i].~gcFacetContainer_c();
    ::operator delete(header);
}

suPtrArray* gc_makeFacetSets(int n, const void* const* faces, const suPtrArray* featureKeys,
                             const suPtrArray* faceFeatures) {
    if (n < 0) return nullptr;
    gcFacetContainer_c* containers = gc_newFacetContainers(n);
    suPtrArray* sets = new suPtrArray();
    const int keys = featureKeys ? static_cast<int>(featureKeys->GetSize()) : 0;
    // Without keys the loop still runs once and makes the single default set with a null key.
    for (int k = 0; k < std::max(keys, 1); ++k) {
        gcFacetSet_s* set = new gcFacetSet_s{keys > 0 ? featureKeys->GetAt(k) : nullptr};
        // Every set carries the shared array under the null key, so gc_facetContainersOf can read
        // it from the first set. Null faces are skipped below and so cannot overwrite it.
        set->faceMap.SetAt(nullptr, containers);
        sets->Add(set);
    }
    // The default set is the first one with a null key. When keys are given and none is null there
    // is none, and without faceFeatures no face then gets an entry.
    gcFacetSet_s* defaultSet = nullptr;
    for (INT_PTR k = 0; k < sets->GetSize() && !defaultSet; ++k) {
        gcFacetSet_s* set = static_cast<gcFacetSet_s*>(sets->GetAt(k));
        if (!set->featureKey) defaultSet = set;
    }
    for (int i = 0; i < n; ++i) {
        const void* face = faces ? faces[i] : nullptr;
        if (!face) continue;
        gcFacetSet_s* target = nullptr;
        if (faceFeatures) {
            if (i < faceFeatures->GetSize()) {
                void* key = faceFeatures->GetAt(i);
                for (INT_PTR k = 0; k < sets->GetSize() && !target; ++k) {
                    gcFacetSet_s* set = static_cast<gcFacetSet_s*>(sets->GetAt(k));
                    // Keys are compared as pointers, and with duplicate keys the first set takes
                    // the face.
                    if (set->featureKey == key) target = set;
                }
            }
        } else {
            target = defaultSet;
        }
        if (target) target->faceMap.SetAt(face, containers + i);
    }
    return sets;
}

gcFacetContainer_c* gc_facetContainersOf(const suPtrArray* sets) {
    if (!sets || sets->GetSize() == 0) return nullptr;
    void* array = nullptr;
    static_cast<gcFacetSet_s*>(sets->GetAt(0))->faceMap.Lookup(nullptr, array);
    return static_cast<gcFacetContainer_c*>(array);
}

void gc_freeFacetSets(suPtrArray* sets) {
    if (!sets) return;
    // The containers go first, because their address is read from the map of the first set, which
    // the loop below deletes. They are freed once here, not per set.
    gc_deleteFacetContainers(gc_facetContainersOf(sets));
    for (INT_PTR k = 0; k < sets->GetSize(); ++k) delete static_cast<gcFacetSet_s*>(sets->GetAt(k));
    sets->RemoveAll();
    delete sets;
}

gcFacetContainer_c* gc_findContainerInSets(const suPtrArray* sets, const void* face) {
    // A null face must be turned away: the null key holds the shared array, so a lookup would
    // answer container 0.
    if (!sets || !face) return nullptr;
    for (INT_PTR k = 0; k < sets->GetSize(); ++k) {
        void* container = nullptr;
        if (static_cast<gcFacetSet_s*>(sets->GetAt(k))->faceMap.Lookup(face, container))
            return static_cast<gcFacetContainer_c*>(container);
    }
    return nullptr;
}

gcFacetContainer_c* gc_findFacetContainer(const void* face) {
    return gc_findContainerInSets(gc_buildingFacetSets, face);
}

int gc_liveTessellationCount() { return static_cast<int>(gc_liveFacetSets.size()); }
int gc_savedTessellationCount() { return static_cast<int>(gc_savedFacetSets.size()); }

suPtrArray* gc_tessellationOf(const void* body) {
    auto it = body ? gc_liveFacetSets.find(body) : gc_liveFacetSets.end();
    return it == gc_liveFacetSets.end() ? nullptr : it->second;
}

void gc_setTessellationOf(const void* body, suPtrArray* sets) {
    if (!body) return;
    suPtrArray* old = gc_tessellationOf(body);
    // Setting the same sets again must do nothing, or the free below would destroy the entry still
    // in the map.
    if (old == sets) return;
    if (sets) gc_liveFacetSets[body] = sets;
    else gc_liveFacetSets.erase(body);
    // Freed after the map has changed, so the map does not hold a pointer to freed sets.
    gc_freeFacetSets(old);
}

void gc_deleteTessellationOf(const void* body) { gc_setTessellationOf(body, nullptr); }

void gc_deleteAllTessellations() {
    std::unordered_map<const void*, suPtrArray*> live;
    live.swap(gc_liveFacetSets);
    for (auto& entry : live) gc_freeFacetSets(entry.second);
}

void gc_saveAndRemoveTessellationOf(const void* body) {
    suPtrArray* live = gc_tessellationOf(body);
    if (!live) return;
    auto it = gc_savedFacetSets.find(body);
    // A body can be saved twice without a restore between; the older set-aside sets are then
    // freed.
    if (it != gc_savedFacetSets.end() && it->second != live) gc_freeFacetSets(it->second);
    gc_savedFacetSets[body] = live;
    // Erased without freeing, because the set-aside map owns the sets from here on.
    gc_liveFacetSets.erase(body);
}

void gc_restoreTessellationOf(const void* body) {
    auto it = body ? gc_savedFacetSets.find(body) : gc_savedFacetSets.end();
    if (it == gc_savedFacetSets.end()) return;
    suPtrArray* saved = it->second;
    // Taken out of this map before it becomes live again, so one map owns the sets at a time. A
    // live entry made in the meantime is freed by the call below.
    gc_savedFacetSets.erase(it);
    gc_setTessellationOf(body, saved);
}

int gc_facetGroupCount(int code, const int table[4]) {
    static const int groups[4] = {1, 2, 3, 5};
    for (int i = 0; table && i < 4; ++i)
        if (table[i] == code) return groups[i];
    return 0;
}

namespace {
float toFloat(double v) {
    const float f = static_cast<float>(v);
    return std::fabs(f) <= FLT_MIN ? 0.0f : f;
}
} // namespace

void gc_addFacetVectors(const double* geometry, int n, int code, const int table[4], gcFacetContainer_c* container) {
    const int groups = gc_facetGroupCount(code, table);
    if (groups == 0 || !geometry || !container || n <= 0) return;
    // For n = 9 in three groups, per is 3: vectors 0 to 2 are points, 3 to 5 normals and 6 to 8
    // parameters.
    const int per = n / groups;
    for (int g = 0; g < groups && g < 3; ++g) {
        for (int i = 0; i < per; ++i) {
            const double* v = geometry + 3 * (g * per + i);
            const float x = toFloat(v[0]), y = toFloat(v[1]), z = toFloat(v[2]);
            if (g == 0) container->points.Add(mgTessPoint2D_c(x, y, z));
            else if (g == 1) container->normals.Add(mgTessPoint2D_c(x, y, z));
            else container->params.Add(gcFacetParam_s{0, static_cast<double>(x), static_cast<double>(y)});
        }
    }
}

int gc_tessellationTolerances(const mgBBox_c& box, int quality, double angle, double* surfaceChord,
                              double* curveChord, double* angleOut) {
    if (quality <= 0 || !box.isSet()) return 0;
    const double d = box.diagonalLength();
    const mgPoint_c lo = box.low(), hi = box.high();
    const double extents[3] = {hi.x - lo.x, hi.y - lo.y, hi.z - lo.z};
    double largest = 0.0;
    // A 10 x 10 x 0.5 box has d of about 14.15, and 14.15 / 0.5 = 28.3 is above 10, so v = 6. An
    // axis of no extent counts as 1, so a flat box is not treated as thin.
    for (double e : extents) largest = std::max(largest, e > 1e-8 ? d / e : 1.0);
    const double v = largest > 10.0 ? 6.0 : 3.0;
    // A diagonal of 1 at quality 25 gives a chord of 0.002.
    double chord = d * 2.0 * 0.025 / quality;
    double a = 1.5707963267949 / v;
    if (angle > 0.0) a = angle;
    double sChord = chord, cChord = chord;
    const gcTolerances_c& user = gcEnvironment_c::get()->getUserTolerances();
    // A stored -1 means not set. A user angle set here wins even over the angle passed by the
    // caller.
    if (user.getSurfChordTessellationTol() != -1.0) sChord = user.getSurfChordTessellationTol();
    if (user.getCurveChordTessellationTol() != -1.0) cChord = user.getCurveChordTessellationTol();
    if (user.getSurfAngularTessellationTol() != -1.0) a = user.getSurfAngularTessellationTol();
    if (surfaceChord) *surfaceChord = sChord;
    if (curveChord) *curveChord = cChord;
    if (angleOut) *angleOut = a;
    return 1;
}
