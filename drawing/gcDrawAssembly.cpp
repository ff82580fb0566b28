// Hidden lines of assemblies: every instance rendered in one hidden-line call so that the
// bodies hide each other, each instance's lines sent to its body's instance bucket; hatch of
// each body afterwards at its placement.
#include "brep/gcAssembly.h"
#include "brep/gcBody.h"
#include "drawing/gcDrawBody.h"
#include "drawing/gcDrawingState.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"
#include "geometry/gcKernelXformInternal.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcKernelLock.h"
#include "mathgeom/mgXform.h"
#include "mfc/CPtrArray.h"
#include "zepmfcu/gcBucket.h"
#include "zepmfcu/gcOccurenceNum.h"
#include <cstdint>
#include <vector>

namespace {

// Instance tags serve as keys of the occurrence map, widened first so that the integer has the
// size of a pointer.
void* keyOf(int tag) { return reinterpret_cast<void*>(static_cast<intptr_t>(tag)); }

int newTagList() {
    int list = 0, ifail = 0;
    gc_kernelCall([&] { CRLIST(&edsps::LIST_TYPE_TAG, &list, &ifail); return 0; });
    return ifail == 0 ? list : 0;
}

// Puts tag at the 1-based position of the kernel tag list (at most one past its end).
void putAt(int list, int position, int tag) {
    const int pos = position, one = 1;
    int ifail = 0;
    gc_kernelCall([&] { PTTGLI(&list, &pos, &one, &tag, &ifail); return 0; });
}

// Gives the single entity of class cls connected to entity, or 0 when the call fails.
int connectedOne(int entity, int cls) {
    int result = 0, ifail = 0;
    gc_kernelCall([&] { IDSCEN(&entity, &cls, &result, &ifail); return 0; });
    return ifail == 0 ? result : 0;
}

// The entities of class cls connected to entity (IDCOEN), in kernel order.
std::vector<int> connected(int entity, int cls) {
    int list = 0, ifail = 0;
    gc_kernelCall([&] { IDCOEN(&entity, &cls, &list, &ifail); return 0; });
    std::vector<int> out;
    if (ifail != 0 || list == 0) return out;
    int n = 0;
    gc_kernelCall([&] { COLIST(&list, &n, &ifail); return 0; });
    if (ifail == 0 && n > 0) {
        out.resize(static_cast<size_t>(n));
        // List positions count from 1, while the vector is filled from its start.
        const int first = 1;
        gc_kernelCall([&] { GTTGLI(&list, &first, &n, out.data(), &ifail); return 0; });
        // A failed read gives an empty result instead of a vector of zero tags.
        if (ifail != 0) out.clear();
    }
    gc_deleteKernelList(list);
    return out;
}

bool isCut(gcBody_w* body) { return gcAttrib_w::getFromEntity(body, gcPointerAttrib_w::surfaceCutBody_ad) != nullptr; }

} // namespace

// Renders the instances in a single call. Bodies and transforms go into two parallel kernel lists,
// and the position in them is also written to the occurrence and bucket records, which ties each
// instance to its list entry.
void gcAssembly_w::generateHiddenLines(gcBucket_c* bucket, mgXform_c* view, double size,
                                       mgModelPerspInfo_c* perspective) {
    if (this == nullptr) return;
    // Made current before the tolerance is found, because the quality of the current bucket enters
    // it.
    gc_setCurrentBucket(bucket);
    const double t = gcFindToleranceForLength(size);
    gc_applyDrawingToleranceStep(t, size);
    const int chords = gc_makeRealList({t, 0.0, gc_drawingAngle});
    const int bodies = newTagList(), xforms = newTagList();
    CMapPtrToPtr& occurrences = gc_OccurenceNumMap();
    const std::vector<int> instances = connected(tag(), edsps::CLASS_INSTANCE);
    for (size_t k = 0; k < instances.size(); ++k) {
        // The same 1-based position is used for the body, the transform and the occurrence, so the
        // first instance is 1 in each. Filling only one of the lists would shift the pairs.
        const int position = static_cast<int>(k + 1);
        void* record = nullptr;
        if (occurrences.Lookup(keyOf(instances[k]), record) && record)
            static_cast<gcOccurenceNum_c*>(record)->instanceNumber = position;
        putAt(bodies, position, connectedOne(instances[k], edsps::CLASS_BODY));
        putAt(xforms, position, connectedOne(instances[k], edsps::CLASS_TRANSFORM));
    }
    // Each instance record of the bucket takes the list position of the first occurrence of
    // its body.
    if (bucket && bucket->instanceRecords) {
        for (int i = 0; i < bucket->instanceRecords->getSize(); ++i) {
            gcBucketInstance_s& r = (*bucket->instanceRecords)[i];
            // Stays -1 when no occurrence has this body, so a position from an earlier drawing
            // cannot linger.
            r.listPosition = -1;
            for (POSITION pos = occurrences.GetStartPosition(); pos != nullptr;) {
                void* key = nullptr;
                void* value = nullptr;
                occurrences.GetNextAssoc(pos, key, value);
                const gcOccurenceNum_c* o = static_cast<const gcOccurenceNum_c*>(value);
                if (o && o->bodyIndex == r.bodyIndex) {
                    r.listPosition = o->instanceNumber;
                    break;
                }
            }
        }
    }
    int opts[7] = {edsps::RROPT_HIDDEN_PIECES, edsps::RROPT_DRAW_EDGES, edsps::RROPT_INSTANCES_HIDE,
                   edsps::RROPT_CURVE_CHORD,   edsps::RROPT_SMOOTHNESS, edsps::RROPT_PARALLEL,
                   edsps::RROPT_REGIONAL};
    // Each value belongs to the option at the same index: chords sits at 3 beside the curve chord
    // option. The perspective option can replace the parallel one at 5 because both take 0.
    const int data[7] = {0, 0, 0, chords, 0, 0, 0};
    if (perspective) {
        opts[5] = edsps::RROPT_PERSPECTIVE;
        if (bucket) bucket->perspective = 1;
    }
    double record[16];
    static const mgXform_c identity;
    gc_makeViewTransfData(view ? *view : identity, record, perspective);
    // With no instances the render is skipped, but the lists above were made and are still freed
    // below.
    if (!instances.empty()) {
        const int n = 7;
        int ifail = 0;
        gc_kernelCall([&] { RRHIDL(&n, opts, data, &bodies, &xforms, record, &ifail); return 0; });
    }
    gc_deleteKernelList(chords);
    gc_deleteKernelList(bodies);
    gc_deleteKernelList(xforms);
    gc_setCurrentBucket(nullptr);
}

// Draws the bodies' hidden lines as one assembly, then hatches each body at its placement. An
// empty set counts as done and returns 1; a different number of placements returns 0 before
// anything is drawn.
int gcAssembly_w::CreateAssemblyHiddenLines(const CPtrArray& bodies, const CPtrArray& placements,
                                            const CPtrArray& instances, const CPtrArray& instanceXforms,
                                            gcBucket_c* bucket, mgXform_c* view, double size,
                                            mgModelPerspInfo_c* perspective) {
    const int n = static_cast<int>(bodies.GetSize());
    if (n < 1) return 1;
    if (placements.GetSize() != n) return 0;
    std::vector<gcBody_w*> bodyArray(static_cast<size_t>(n));
    std::vector<mgXform_c*> xformArray(static_cast<size_t>(n));
    bool cut = false;
    for (int i = 0; i < n; ++i) {
        bodyArray[i] = static_cast<gcBody_w*>(bodies.GetAt(i));
        xformArray[i] = static_cast<mgXform_c*>(placements.GetAt(i));
        // One cut body is enough to skip the assembly for the whole set. Cut bodies are then drawn
        // as the wireframe of their visible faces in the loop below.
        cut = cut || (bodyArray[i] != nullptr && isCut(bodyArray[i]));
    }
    gcAssembly_w* assembly = nullptr;
    if (!cut) {
        assembly = makeAssembly(n, bodyArray.data(), xformArray.data());
        assembly->generateHiddenLines(bucket, view, size, perspective);  // null-safe
    }
    // The hatch's context: the instances and their kernel transforms.
    int instanceList = 0, xformList = 0, count = -1;
    const int m = static_cast<int>(instances.GetSize());
    std::vector<int> kernelXforms;
    if (!cut && m > 0 && instanceXforms.GetSize() == m) {
        instanceList = newTagList();
        xformList = newTagList();
        for (int i = 0; i < m; ++i) {
            putAt(instanceList, i + 1, gc_tagOf(static_cast<gcTopEnt_w*>(instances.GetAt(i))));
            int kx = 0;
            gc_makeKernelXform(static_cast<mgXform_c*>(instanceXforms.GetAt(i)), &kx);
            if (kx != 0) kernelXforms.push_back(kx);
            putAt(xformList, i + 1, kx);
        }
        // The extra position is for the body being hatched. With 3 instances it is 4, and each
        // body in turn overwrites it.
        count = m + 1;
    }
    for (int i = 0; i < n; ++i) {
        gcBody_w* body = bodyArray[i];
        if (body == nullptr) continue;
        const mgXform_c placement = xformArray[i] ? *xformArray[i] : mgXform_c();
        // The hatched body enters the list without a transform, so the body itself has to be moved
        // to its placement. The inverse after the drawing moves it back; an exit between the two
        // would leave the caller's body displaced.
        body->applyXform(placement);
        // Null arrays make the call use the kernel lists built above, which stay owned here and
        // serve each body.
        body->generateXhatchForHidLines(bucket, view, instanceList, xformList, count, nullptr, nullptr);
        if (cut && isCut(body)) gc_drawVisibleFacesWireframe(body, view, bucket, perspective);
        body->applyXform(placement.inverse());
    }
    gc_deleteKernelList(instanceList);
    gc_deleteKernelList(xformList);
    // The transforms are freed only after the last body is hatched, since the shared list refers
    // to them throughout the loop.
    for (int kx : kernelXforms) gc_kernelCall([&] { return PK_ENTITY_delete(1, &kx); });
    assembly->destroy();
    return 1;
}
