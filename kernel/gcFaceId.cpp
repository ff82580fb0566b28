/*
 * Marks faces with surface identities, kept as kernel attributes of two integers: a handle for the
 * identity object and a time stamp. Making one runs from the gc_Assign functions through the make
 * methods to makeIdentity; looking one up runs from a face or body to its attributes, or from a
 * body through the kernel's owner query with a filter that turns the handle back into the object.
 * The static definitions must be filled in before identities are made or found. Shared state is
 * the stamp counter and a mutex-guarded set of living identity objects, which isLive consults.
 */
#include "kernel/gcFaceIdInternal.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSession.h"
#include "zepmfcu/suContainers.h"
#include "edsps/handleRegistry.h"
#include "edsps/pk.h"
#include <mutex>
#include <unordered_set>
#include <vector>

// The next temporary stamp. makeTempIdAttribute uses and then advances it; gc_ResetMaxTimeStamp
// can raise it but not lower it.
std::uint32_t gc_maxTimeStamp = 1;

gcAttribDef_w* gcFaceIdAttrib_w::faceId_ad = nullptr;
gcAttribDef_w* gcFaceIdAttrib_w::edgeId_ad = nullptr;
gcAttribDef_w* gcFaceIdAttrib_w::tempSurfId_ad = nullptr;
gcAttribDef_w* gcFaceIdAttrib_w::derivedEdgeId_ad = nullptr;
gcAttribDef_w* gcFaceIdAttrib_w::thinClosingEdgeId_ad = nullptr;
gcAttribDef_w* gcFaceIdAttrib_w::edgeSource_ad = nullptr;
gcAttribDef_w* gcFaceIdAttrib_w::fromEdgeId_ad = nullptr;
gcAttribDef_w* gcFaceIdAttrib_w::reversedFromEdgeId_ad = nullptr;
gcAttribDef_w* gcFaceIdAttrib_w::fromEdgeId2_ad = nullptr;
gcAttribDef_w* gcFaceIdAttrib_w::fromDerivedEdgeId_ad = nullptr;
gcAttribDef_w* gcFaceIdAttrib_w::fromThinClosingEdgeId_ad = nullptr;
gcAttribDef_w* gcFaceIdAttrib_w::fromSketchEntPtr_ad = nullptr;

namespace {
// The identity objects that exist now; the kernel lock keeps their making and deletion on
// one thread at a time, host threads may still make them, hence the mutex. Both are never
// destroyed, so objects the host deletes during exit still find them.
std::mutex& liveRepsMutex() {
    static std::mutex* m = new std::mutex;
    return *m;
}
std::unordered_set<const gcSurfaceIdRep_c*>& liveReps() {
    static auto* set = new std::unordered_set<const gcSurfaceIdRep_c*>;
    return *set;
}
} // namespace

gcSurfaceIdRep_c::gcSurfaceIdRep_c() {
    std::lock_guard<std::mutex> lock(liveRepsMutex());
    liveReps().insert(this);
}

// A copy is a new object with no references of its own.
gcSurfaceIdRep_c::gcSurfaceIdRep_c(const gcSurfaceIdRep_c&) : gcSurfaceIdRep_c() {}

gcSurfaceIdRep_c::~gcSurfaceIdRep_c() {
    std::lock_guard<std::mutex> lock(liveRepsMutex());
    liveReps().erase(this);
}

// Looks up the address and never reads through rep, so a pointer to a deleted object may be asked
// about. A new object at a reused address counts as live.
int gcSurfaceIdRep_c::isLive(const gcSurfaceIdRep_c* rep) {
    if (rep == nullptr) return 0;
    std::lock_guard<std::mutex> lock(liveRepsMutex());
    return liveReps().count(rep) != 0 ? 1 : 0;
}

namespace {

int gc_traceSurfId = 0;

// [surface-identity object, stamp]: the object goes through the kernel's handle registry.
gcFaceIdAttrib_w* makeIdentity(gcFace_w* face, gcAttribDef_w* def, gcSurfaceIdRep_c* rep,
                               std::uint32_t stamp) {
    // A pointer does not fit an int on a 64-bit build, hence the handle. Index 0 is the handle and
    // index 1 the stamp; the filters, getTimeStamp and resetAll rely on that order.
    int values[2] = {edsps_handle_of(rep), static_cast<int>(stamp)};
    return reinterpret_cast<gcFaceIdAttrib_w*>(
        gcPointerAttrib_w::makeAttribute(reinterpret_cast<gcTopEnt_w*>(face), def, 2, values));
}

// The values a host predicate sees: the object itself in place of its handle, then the stamp.
struct HostValues {
    moSurfaceIdRep_c* rep;
    std::uintptr_t stamp;
};

struct PredicateContext {
    gcFaceIdPredicate_f pred;
    void* ctx;
};

int matchFilter(int* values, void* context) {
    auto* wanted = static_cast<gcSurfaceIdRep_c*>(context);
    auto* rep = values ? static_cast<gcSurfaceIdRep_c*>(edsps_pointer_of(values[0])) : nullptr;
    // An identity restored from another session names no live object: no match.
    return (wanted && rep && wanted->isSameSurface(rep)) ? 1 : 0;
}

int predicateFilter(int* values, void* context) {
    auto* pc = static_cast<PredicateContext*>(context);
    if (!values || !pc || !pc->pred) return 0;
    // The step through uint32_t stops sign extension: a stored -1 reaches the predicate as
    // 4294967295 and not as a 64-bit value of all ones.
    HostValues host{static_cast<moSurfaceIdRep_c*>(edsps_pointer_of(values[0])),
                    static_cast<std::uintptr_t>(static_cast<std::uint32_t>(values[1]))};
    // The predicate receives the address of the first member and can reach the stamp in the slot
    // after it, so the order and pointer size of both members must stay.
    return pc->pred(&host.rep, pc->ctx) ? 1 : 0;
}

// The kernel's owner query over the body's "FACE_ID" attributes.
int askOwners(gcBody_w* body, PK_ATTRIB_filter_f filter, void* context, PK_ENTITY_t** owners) {
    *owners = nullptr;
    if (!body || !gcFaceIdAttrib_w::faceId_ad) return 0;
    int rejected = 0, examined = 0, n = 0;
    int fault = gc_kernelCall([&] {
        return PK_PART_ask_attrib_owners(gc_tagOf(body), gc_tagOf(gcFaceIdAttrib_w::faceId_ad), 1,
                                         &rejected, &examined, 0, filter, context, &n, owners);
    });
    if (fault != 0) {
        *owners = nullptr;
        return 0;
    }
    return n;
}

int stampOf(const gcFaceIdAttrib_w* attrib) { return static_cast<int>(attrib->getTimeStamp()); }

} // namespace

// ---- gcFaceIdAttrib_w -----------------------------------------------------------------------

gcFaceIdAttrib_w* gcFaceIdAttrib_w::makeFaceIdAttribute(gcFace_w* face, gcSurfaceIdRep_c* rep,
                                                        unsigned long stamp) {
    return makeIdentity(face, faceId_ad, rep, static_cast<std::uint32_t>(stamp));
}

// With the counter at 5 the attribute gets stamp 5 and the counter becomes 6; it advances even
// when no attribute was made.
gcFaceIdAttrib_w* gcFaceIdAttrib_w::makeTempIdAttribute(gcFace_w* face, gcSurfaceIdRep_c* rep) {
    gcFaceIdAttrib_w* attrib = makeIdentity(face, tempSurfId_ad, rep, gc_maxTimeStamp);
    ++gc_maxTimeStamp;
    return attrib;
}

gcFaceIdAttrib_w* gcFaceIdAttrib_w::getFromEntity(gcTopEnt_w* ent) {
    return reinterpret_cast<gcFaceIdAttrib_w*>(gcAttrib_w::getFromEntity(ent, faceId_ad));
}

gcFaceIdAttrib_w* gcFaceIdAttrib_w::getTempFromEntity(gcTopEnt_w* ent) {
    return reinterpret_cast<gcFaceIdAttrib_w*>(gcAttrib_w::getFromEntity(ent, tempSurfId_ad));
}

int gcFaceIdAttrib_w::getAllFromEntity(gcTopEnt_w* ent, gcFaceIdAttrib_w*** out) {
    return gcAttrib_w::getAllFromEntity(ent, faceId_ad, reinterpret_cast<gcAttrib_w***>(out));
}

int gcFaceIdAttrib_w::getAllTempFromEntity(gcTopEnt_w* ent, gcFaceIdAttrib_w*** out) {
    return gcAttrib_w::getAllFromEntity(ent, tempSurfId_ad, reinterpret_cast<gcAttrib_w***>(out));
}

int gcFaceIdAttrib_w::getAllFromBody(gcBody_w* body, gcFaceIdAttrib_w*** out) {
    return gcAttrib_w::getAllFromBody(body, faceId_ad, reinterpret_cast<gcAttrib_w***>(out));
}

int gcFaceIdAttrib_w::getAllTempFromBody(gcBody_w* body, gcFaceIdAttrib_w*** out) {
    return gcAttrib_w::getAllFromBody(body, tempSurfId_ad, reinterpret_cast<gcAttrib_w***>(out));
}

gcFaceIdAttrib_w* gcFaceIdAttrib_w::getOldestFromEntity(gcFace_w* face) {
    gcFaceIdAttrib_w** all = nullptr;
    const int n = getAllFromEntity(reinterpret_cast<gcTopEnt_w*>(face), &all);
    gcFaceIdAttrib_w* best = nullptr;
    if (n > 0 && all) {
        best = all[0];
        int bestStamp = stampOf(best);
        for (int i = 1; i < n; ++i) {
            int s = stampOf(all[i]);
            // Strictly less keeps the first of equal stamps: 7, 3, 3 gives the second attribute.
            if (s < bestStamp) {
                best = all[i];
                bestStamp = s;
            }
        }
    }
    // Frees the array alone. best is a tag held in a pointer, not an address inside the array, so
    // it outlives it.
    gcAttrib_w::freeAttribList(reinterpret_cast<gcAttrib_w**>(all));
    return best;
}

unsigned long gcFaceIdAttrib_w::getTimeStamp() const {
    if (isNull()) return 0;
    int value = 0;
    int fault = gc_kernelCall([&] { return PK_ATTRIB_ask_nth_int(tag(), 0, 1, &value); });
    // Goes through uint32_t so that a stamp above 2147483647, stored as a negative int, comes back
    // positive. A result of 0 can also mean a null attribute or a failed call.
    return fault == 0 ? static_cast<std::uint32_t>(value) : 0;
}

moSurfaceIdRep_c* gcFaceIdAttrib_w::getSurfaceIdRep() const {
    return static_cast<moSurfaceIdRep_c*>(getPointer());
}

gcSurfaceIdRep_c* gcFaceIdAttrib_w::getGcSurfaceIdRep() const {
    return static_cast<gcSurfaceIdRep_c*>(getPointer());
}

// Reads the whole array, swaps the handle and writes it all back, which preserves the stamp at
// index 1. No refCount is changed here, so the caller accounts for the old and new object.
void gcFaceIdAttrib_w::resetAll(gcSurfaceIdRep_c* rep) {
    int* values = nullptr;
    const int n = getIntValues(&values);
    if (n > 0 && values) {
        values[0] = edsps_handle_of(rep);
        setIntValues(values, n, 0);
    }
    gc_MemoryFree(values);
}

gcFace_w* gcFaceIdAttrib_w::getFace() const { return reinterpret_cast<gcFace_w*>(getEntity()); }

// The result is the kernel's owner count, not the number added, since a face already in out is not
// added again. A null out makes this a plain count.
int gcFaceIdAttrib_w::getMatchingFaces(gcBody_w* body, const gcSurfaceId_c& id, suPtrArray* out) {
    gcSurfaceIdRep_c* wanted = id.getRep();
    if (!wanted) return 0;
    PK_ENTITY_t* owners = nullptr;
    const int n = askOwners(body, matchFilter, wanted, &owners);
    if (n <= 0) {
        gc_MemoryFree(owners);
        return n;
    }
    for (int i = 0; out && i < n; ++i) out->addUnique(gc_wrap<void>(owners[i]));
    gc_MemoryFree(owners);
    return n;
}

// Collects owners once each in order of first appearance: 12, 15, 12 adds two faces and returns 2.
// Faces already in list are not looked for, and a null list still yields the count.
int gcFaceIdAttrib_w::getAllFacesThat(gcBody_w* body, gcEntityList_c* list, gcFaceIdPredicate_f pred, void* ctx) {
    if (!pred) return 0;
    PredicateContext pc{pred, ctx};
    PK_ENTITY_t* owners = nullptr;
    const int n = askOwners(body, predicateFilter, &pc, &owners);
    if (n <= 0) {
        gc_MemoryFree(owners);
        return 0;
    }
    suPtrMap seen(10);
    std::vector<gcTopEnt_w*> kept;
    for (int i = 0; i < n; ++i) {
        void* face = gc_wrap<void>(owners[i]);
        void* unused = nullptr;
        if (seen.Lookup(face, unused)) continue;
        seen.SetAt(face, face);
        kept.push_back(static_cast<gcTopEnt_w*>(face));
    }
    if (list && !kept.empty()) list->addArray(static_cast<int>(kept.size()), kept.data());
    gc_MemoryFree(owners);
    return static_cast<int>(kept.size());
}

// ---- free functions -------------------------------------------------------------------------

gcFaceIdAttrib_w* gc_AssignSurfId(gcFace_w* face, gcSurfaceIdRep_c* rep, int incRef, unsigned long stamp) {
    if (incRef && rep) ++rep->refCount;
    return gcFaceIdAttrib_w::makeFaceIdAttribute(face, rep, stamp);
}

gcFaceIdAttrib_w* gc_AssignTempId(gcFace_w* face, gcSurfaceIdRep_c* rep, int incRef) {
    if (incRef && rep) ++rep->refCount;
    return gcFaceIdAttrib_w::makeTempIdAttribute(face, rep);
}

// Despite its name it can just raise the counter: at 8, a value of 5 changes nothing and 20 makes
// it 20. The clamp matters where unsigned long has 64 bits, as a plain cast would cut 0x100000000
// to 0.
void gc_ResetMaxTimeStamp(unsigned long s) {
    if (s > 0xFFFFFFFFul) s = 0xFFFFFFFFul;
    if (s > gc_maxTimeStamp) gc_maxTimeStamp = static_cast<std::uint32_t>(s);
}

gcSurfaceIdRep_c* gc_GetSurfaceIdRep(gcSurfaceId_c* id) { return id ? id->getRep() : nullptr; }

// One of the five identities is enough to leave ent alone. The object's refCount is not raised,
// unlike in gc_AssignTempId with incRef set.
int gc_AssignTempIdIfNone(gcTopEnt_w* ent, gcSurfaceId_c* id) {
    if (!ent) return 0;
    gcAttribDef_w* identities[] = {gcFaceIdAttrib_w::faceId_ad, gcFaceIdAttrib_w::tempSurfId_ad,
                                   gcFaceIdAttrib_w::fromEdgeId_ad, gcFaceIdAttrib_w::fromDerivedEdgeId_ad,
                                   gcFaceIdAttrib_w::fromThinClosingEdgeId_ad};
    for (gcAttribDef_w* def : identities)
        if (def && gcAttrib_w::getFromEntity(ent, def)) return 0;
    gcFaceIdAttrib_w* made =
        gcFaceIdAttrib_w::makeTempIdAttribute(reinterpret_cast<gcFace_w*>(ent), gc_GetSurfaceIdRep(id));
    return made ? 1 : 0;
}

// Returns 1 when at least one face got an identity. New ones take successive stamps: three
// unmarked faces with the counter at 5 get 5, 6 and 7.
int gc_AssignTempIdsToBody(gcBody_w* body, gcSurfaceId_c* id) {
    if (!body) return 0;
    int n = 0;
    PK_ENTITY_t* faces = nullptr;
    if (gc_kernelCall([&] { return PK_BODY_ask_faces(gc_tagOf(body), &n, &faces); }) != 0) return 0;
    int any = 0;
    for (int i = 0; i < n; ++i)
        if (gc_AssignTempIdIfNone(gc_wrap<gcTopEnt_w>(faces[i]), id)) any = 1;
    gc_MemoryFree(faces);
    return any;
}

void setTraceSurfId(int on) { gc_traceSurfId = on; }

int dbg_gcTraceSurfId() { return gc_traceSurfId; }
