// Assemblies of placed bodies: making and taking apart kernel assemblies, and interference
// between placed bodies.
#include "brep/gcAssembly.h"
#include "brep/gcBody.h"
#include "geometry/gcKernelXformInternal.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcMessageIds.h"
#include "kernel/gcNumberList.h"
#include "kernel/gcSession.h"
#include "kernel/gcSessionInternal.h"
#include "mathgeom/mgBBox.h"
#include "mathgeom/mgXform.h"
#include "mfc/CMapPtrToPtr.h"
#include "mfc/CPtrArray.h"
#include "zepmfcu/gcOccurenceNum.h"
#include "zepmfcu/suContainers.h"
#include "zepmfcu/utStatus.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"

#include <cstdint>
#include <vector>

namespace {

int newKernelAssembly() {
    int type = edsps::ASSEMBLY_TYPE, assembly = 0, ifail = 0;
    gc_kernelCall([&] { CREASS(&type, &assembly, &ifail); });
    return ifail == 0 ? assembly : 0;
}

// One instance of the part in the assembly under the transform (null: the identity), through a
// kernel transform made for the call. The instance tag, 0 when nothing was placed.
int placeInstance(int assembly, int part, const mgXform_c* xform) {
    int kernelXform = 0;
    // A transform the kernel cannot represent ends the call before any instance exists. For a null
    // transform kernelXform stays 0, which CREINS takes as no transform.
    if (xform != nullptr && !gc_makeKernelXform(xform, &kernelXform)) return 0;
    int type = edsps::INSTANCE_TYPE, instance = 0, ifail = 0;
    gc_kernelCall([&] { CREINS(&assembly, &part, &kernelXform, &type, &instance, &ifail); });
    if (kernelXform != 0) gc_kernelCall([&] { return PK_ENTITY_delete(1, &kernelXform); });
    return ifail == 0 ? instance : 0;
}

// A copy of the body made for instancing: its part state set, the system's attributes gone.
gcBody_w* makeInstanceCopy(gcBody_w* body) {
    if (body->identity() != gcTopEnt_w::bodyType()) return nullptr;
    gcBody_w* copy = body->copy(gcCopyDropFaceIds, gcCopyAddRefs);
    if (copy == nullptr) return nullptr;
    copy->setInstancePartState();
    gcAttrib_w::destroyAllOnBody(copy, nullptr);
    return copy;
}

// The occurrence map is keyed by pointers, so the tag is widened to one: tag 57 becomes the
// pointer value 0x39. It is a key only and must not be dereferenced.
void* keyOf(int tag) { return reinterpret_cast<void*>(static_cast<intptr_t>(tag)); }

int connectedOne(int entity, int cls) {
    int result = 0, ifail = 0;
    gc_kernelCall([&] { IDSCEN(&entity, &cls, &result, &ifail); });
    return ifail == 0 ? result : 0;
}

// Only the count is wanted, so the kernel's array is freed at once; an error reads as 0 regions.
// The kernel counts the outer void too: a plain solid block has 2 regions, a plain sheet 1, and
// the limits in interferes work on these numbers.
int regionCount(gcBody_w* body) {
    int n = 0;
    PK_ENTITY_t* regions = nullptr;
    int fault = gc_kernelCall([&] { return PK_BODY_ask_regions(body->tag(), &n, &regions); });
    gc_MemoryFree(regions);
    return fault == 0 ? n : 0;
}

// This is a setting of the kernel session, not of one call: a 1 stays in force for later kernel
// work until 0 is set, so each path through interferes has to set it back.
void setParameter18(int value) { gc_setInterfaceParameter(edsps::INTP_SCRIBE_MODE, value); }

}  // namespace

gcAssembly_w* gcAssembly_w::makeAssembly(int count, gcBody_w** const bodies, mgXform_c** const xforms) {
    const int assembly = newKernelAssembly();
    if (assembly == 0) return nullptr;
    for (int i = 0; i < count && bodies != nullptr; ++i) {
        const int instance = placeInstance(assembly, gc_tagOf(bodies[i]), xforms != nullptr ? xforms[i] : nullptr);
        // The record holds the body's position in the list. A body that could not be placed gets
        // none and the others keep their numbers: if body 1 of 3 fails, the records are {0, -1}
        // and {2, -1}.
        if (instance != 0) gc_OccurenceNumMap().SetAt(keyOf(instance), new gcOccurenceNum_c(i, -1));
    }
    return gc_wrap<gcAssembly_w>(assembly);
}

void gcAssembly_w::destroy() {
    if (this == nullptr) return;
    int t = tag(), ifail = 0;
    gc_kernelCall([&] { DELENT(&t, &ifail); });
}

gcAssembly_w* gcAssembly_w::buildAssembly(int count, gcBody_w** const bodies, mgXform_c** const xforms,
                                          gcBody_w** const instanceBodies, int* noSheet) {
    if (noSheet != nullptr) *noSheet = 1;
    const int assembly = newKernelAssembly();
    if (assembly == 0) return nullptr;
    for (int i = 0; i < count && bodies != nullptr; ++i) {
        // Entries of instanceBodies from the sheet's position on are not written: with a sheet at
        // index 2 only 0 and 1 are set, so the caller should clear the array beforehand.
        if (bodies[i] != nullptr && bodies[i]->isSheet()) {
            if (noSheet != nullptr) *noSheet = 0;
            break;
        }
        gcBody_w* copy = nullptr;
        // Earlier copies are found through instanceBodies: for A, B, A the third pass finds A at j
        // = 0 and places the same copy again, making entries 0 and 2 equal. Without that array
        // each listing gets its own copy.
        for (int j = 0; j < i && copy == nullptr; ++j)
            if (bodies[j] == bodies[i] && instanceBodies != nullptr) copy = instanceBodies[j];
        if (copy == nullptr) copy = makeInstanceCopy(bodies[i]);
        if (copy != nullptr) placeInstance(assembly, copy->tag(), xforms != nullptr ? xforms[i] : nullptr);
        if (instanceBodies != nullptr) instanceBodies[i] = copy;
    }
    return gc_wrap<gcAssembly_w>(assembly);
}

gcAssembly_w* gcAssembly_w::createAssemblyInstance(gcAssembly_w* sub, mgXform_c* xform) {
    const int assembly = newKernelAssembly();
    if (assembly != 0 && sub != nullptr) placeInstance(assembly, sub->tag(), xform);
    return gc_wrap<gcAssembly_w>(assembly);
}

gcBody_w* gcAssembly_w::addBodyInstance(gcAssembly_w* assembly, gcBody_w* body, mgXform_c* xform,
                                        suPtrArray& sources, suPtrArray& copies) {
    // The arrays run in parallel, copies[i] being the instance copy of sources[i]. For a later
    // call to reuse a copy returned from here, the caller has to append the pair itself.
    for (INT_PTR i = 0; i < sources.GetSize(); ++i)
        if (sources.GetAt(i) == body) {
            if (gcBody_w* copy = static_cast<gcBody_w*>(copies.GetAt(i)))
                placeInstance(gc_tagOf(assembly), copy->tag(), xform);
            return nullptr;
        }
    gcBody_w* copy = makeInstanceCopy(body);
    if (copy == nullptr) return nullptr;
    if (placeInstance(gc_tagOf(assembly), copy->tag(), xform) == 0) {
        // Nothing holds the copy: it is not handed out.
        copy->destroy(0);
        return nullptr;
    }
    return copy;
}

void gcAssembly_w::makeBodyListFromParazepAssem(gcBody_w* assembly, suPtrArray& parts, suPtrArray& xforms,
                                                 suPtrArray& owners, int* count) {
    gcEntityList_c instances;
    int entity = gc_tagOf(assembly), cls = edsps::CLASS_INSTANCE, ifail = 0;
    gc_kernelCall([&] { IDCOEN(&entity, &cls, instances, &ifail); });
    if (ifail != 0) return;
    const int n = instances.count();
    for (int i = 0; i < n; ++i) {
        int instance = gc_tagOf(instances.getAt(i));
        int below = 0, assemblyClass = edsps::CLASS_ASSEMBLY, fault = 0;
        gc_kernelCall([&] { IDNCEN(&instance, &assemblyClass, &below, &fault); });
        // An instance places either a body or a sub-assembly, and the count of connected
        // assemblies decides which class to ask for: 0 means a body.
        const int part = connectedOne(instance, below != 0 ? edsps::CLASS_ASSEMBLY : edsps::CLASS_BODY);
        // The three arrays grow together, so one index means the same instance in each. A top
        // assembly with body A and sub-assembly S of B and C gives parts A, S, B, C and owners
        // top, top, S, S, and adds 4 to the count. Each transform is the instance's own, not
        // combined with those above it.
        parts.Add(gc_wrap<gcTopEnt_w>(part));
        owners.Add(assembly);
        auto* xform = new mgXform_c();
        gc_readKernelXform(connectedOne(instance, edsps::CLASS_TRANSFORM), xform);
        xforms.Add(xform);
        if (below != 0 && part != 0)
            makeBodyListFromParazepAssem(gc_wrap<gcBody_w>(part), parts, xforms, owners, count);
        // The instance goes last, because its part and its transform are looked up through it.
        gc_kernelCall([&] { DELENT(&instance, &fault); });
    }
    if (count != nullptr) *count += n;
}

int gcAssembly_w::interferes(const CPtrArray& bodies, const CPtrArray& xforms, gcEntityList_c* intersections,
                             CMapPtrToPtr* pairs, int strict, utStatus_c* status, int* touching) {
    const INT_PTR n = bodies.GetSize();
    if (n < 2) return 0;
    const mgXform_c identity;
    auto xformOf = [&](INT_PTR i) {
        const auto* x = static_cast<const mgXform_c*>(xforms.GetAt(i));
        return x != nullptr ? *x : identity;
    };
    std::vector<mgBBox_c> boxes(static_cast<size_t>(n));
    for (INT_PTR i = 0; i < n; ++i) {
        // Only bodies take part: anything else keeps an unset box, which clashes with nothing.
        auto* body = static_cast<gcBody_w*>(bodies.GetAt(i));
        if (body->identity() == gcTopEnt_w::bodyType() && body->getBBox(&boxes[size_t(i)]))
            boxes[size_t(i)] *= xformOf(i);
    }
    const int limit = strict ? 0 : 1;
    int found = 0;
    for (INT_PTR i = 0; i < n; ++i)
        for (INT_PTR j = i + 1; j < n; ++j) {
            if (!boxes[size_t(i)].clash(&boxes[size_t(j)])) continue;
            auto* first = static_cast<gcBody_w*>(bodies.GetAt(i));
            auto* second = static_cast<gcBody_w*>(bodies.GetAt(j));
            if (first == nullptr || second == nullptr) continue;
            // Copies are moved and intersected, since applyXform changes the body itself and the
            // boolean uses up its operands; the source bodies stay as they were.
            gcBody_w* a = first->copy(gcCopyDropFaceIds, gcCopyAddRefs);
            gcBody_w* b = second->copy(gcCopyDropFaceIds, gcCopyAddRefs);
            if (a == nullptr || b == nullptr) {
                a->destroy(0);
                b->destroy(0);
                continue;
            }
            a->applyXform(xformOf(i));
            b->applyXform(xformOf(j));
            setParameter18(1);
            int interference = 0;
            const int records =
                gcTopEnt_w::topolClash(a, b, nullptr, nullptr, intersections != nullptr ? 1 : 0, interference, touching);
            // The setting outlasts the clash test only when a strict intersection is about to be
            // computed; otherwise it is back at 0 before the boolean or the next pair.
            const bool keep18 = interference && records > 0 && intersections != nullptr && strict;
            if (!keep18) setParameter18(0);
            // No boolean is needed here. Records can be above 0 in this branch only without an
            // intersection list, and then the first clashing pair settles the answer.
            if (intersections == nullptr || records == 0) {
                a->destroy(0);
                b->destroy(0);
                if (records > 0) return 1;
                continue;
            }
            // The intersection of the two placed copies; the tool copy is consumed.
            gcEntityList_c results;
            int target = a->tag(), tool = b->tag(), nopts = 1, opts[1] = {edsps::BOOL_INTERSECT}, data[1] = {0};
            int nresults = 0, fault = 0;
            gc_kernelCall([&] { BOPBYS(&target, &tool, &nopts, opts, data, results, &nresults, &fault); });
            if (keep18) setParameter18(0);
            if (fault != 0) {
                a->destroy(0);
                b->destroy(0);
                nresults = 0;
            }
            // A fault and an empty result both arrive with nresults 0. Only an ok status is
            // overwritten, so the first message survives while later pairs are still tested.
            if (nresults == 0 && status != nullptr && status->isOk() && interference && strict)
                *status = utStatus_c(gcMsgInterferenceNotComputed, utSeverityWarning);
            bool marked = false;
            for (int k = 0; k < results.count(); ++k) {
                auto* piece = static_cast<gcBody_w*>(results.getAt(k));
                const int regions = regionCount(piece);
                // Marking needs at least the limit, listing needs more than it. With limit 1 a
                // sheet piece of 1 region sets the answer to 1 but is deleted, while a solid piece
                // of 2 regions is also listed. With limit 0 a piece of 1 region is listed too.
                if (!marked && regions >= limit) marked = true;
                if (regions > limit) {
                    intersections->add(piece);
                    if (pairs != nullptr) {
                        auto* pair = new CPtrArray();
                        pair->Add(first);
                        pair->Add(second);
                        pairs->SetAt(piece, pair);
                    }
                } else {
                    // Not handed to anybody: deleted here.
                    piece->destroy(0);
                }
            }
            // The loop goes on after a hit, so that the intersections of the remaining pairs are
            // collected as well.
            if (marked) found = 1;
        }
    return found;
}
