/*
 * Repeats geometry on a body, either by instancing a seed body's faces at several placements or by
 * uniting the body with its mirrored copy. The pattern collects face tags, builds the kernel
 * transformations and notes the identities the target holds before one kernel call does the work.
 * Identity counts and the caller's map are then brought up to date from the changed target and the
 * kernel's report. The mirror union first pairs the coincident faces, then hands the pairs to a
 * face or a body boolean through one helper.
 */
#include "features/gcQuickPattern.h"
#include "brep/brepUtil/gcBoolHelper.h"
#include "brep/gcBody.h"
#include "brep/gcFace.h"
#include "geometry/gcKernelXformInternal.h"
#include "geometry/gcSurface.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcFaceId.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcMessageIds.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/mgXform.h"
#include "mfc/CMapPtrToWord.h"
#include "mfc/CPtrArray.h"
#include "zepmfcu/suContainers.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"
#include <set>
#include <vector>

namespace {

constexpr const char* kPatternFailed = "Fail to make quick patterns";
constexpr const char* kNoIdInstanced = "Face with no surface id is instanced";

// The host surface-identity objects the body's faces carry, each once.
std::set<gcSurfaceIdRep_c*> identitiesOf(gcBody_w* body) {
    // A set, because several faces may carry the same identity while the body counts for it once.
    std::set<gcSurfaceIdRep_c*> reps;
    gcFaceIdAttrib_w** attribs = nullptr;
    const int n = gcFaceIdAttrib_w::getAllFromBody(body, &attribs);
    for (int i = 0; i < n && attribs != nullptr; ++i)
        if (gcSurfaceIdRep_c* rep = attribs[i]->getGcSurfaceIdRep()) reps.insert(rep);
    // The list is released here; the identities are returned as bare pointers with no count taken.
    gcAttrib_w::freeAttribList(reinterpret_cast<gcAttrib_w**>(attribs));
    return reps;
}

// Deletes the transformations in one kernel call and empties the list, so a repeated call does
// nothing.
void deleteKernelXforms(std::vector<int>& xforms) {
    if (xforms.empty()) return;
    gc_kernelCall([&] { return PK_ENTITY_delete(int(xforms.size()), xforms.data()); });
    xforms.clear();
}

} // namespace

gcBody_w* vel_DoQuickPattern(gcBody_w* target, gcBody_w* seed, const CPtrArray& placements, int subtract,
                             utStatus_c* status, CMapPtrToWord* faceMap, gcEntityList_c* noIdFaces, int tracking) {
    auto failed = [&]() -> gcBody_w* {
        if (status != nullptr) *status = utStatus_c(CString(kPatternFailed), utSeverityWarning);
        return nullptr;
    };
    if (target == nullptr || seed == nullptr) return failed();

    gcEntityList_c targetFaces, seedFaces;
    target->getFaces(&targetFaces);
    seed->getFaces(&seedFaces);
    std::vector<int> targetTags, seedTags;
    for (int i = 0; i < targetFaces.count(); ++i) targetTags.push_back(gc_tagOf(targetFaces.getAt(i)));
    for (int i = 0; i < seedFaces.count(); ++i) seedTags.push_back(gc_tagOf(seedFaces.getAt(i)));

    // One kernel transformation per placement; a placement that cannot be made fails the pattern.
    std::vector<int> xforms;
    for (INT_PTR i = 0; i < placements.GetSize(); ++i) {
        auto* placement = static_cast<const mgXform_c*>(placements.GetAt(i));
        int xform = 0;
        if (placement == nullptr || !gc_makeKernelXform(placement, &xform) || xform == 0) {
            // Transformations of earlier placements must go before leaving: when the third fails,
            // two are deleted here.
            deleteKernelXforms(xforms);
            return failed();
        }
        xforms.push_back(xform);
    }

    PK_FACE_instance_track_o_t track{};
    track.o_t_version = 1;
    track.track_1 = track.track_2 = track.track_3 = track.track_4 = tracking ? 1 : 0;
    PK_FACE_instance_tools_o_t options{};
    options.o_t_version = 4;
    options.function = subtract ? edsps::BOOL_SUBTRACT : edsps::BOOL_UNITE;
    options.tracking = &track;
    // The per-face report is asked for when the caller wants the map or the no-id check.
    options.report_instances = (faceMap != nullptr || noIdFaces != nullptr) ? 1 : 0;
    options.fence = edsps::BOOL_FENCE_NONE;

    // Taken before the kernel call, since new identities are told from old ones by comparing the
    // two sets.
    const std::set<gcSurfaceIdRep_c*> heldBefore = identitiesOf(target);
    PK_FACE_instance_tools_r_t result{};
    const int fault = gc_kernelCall([&] {
        return PK_FACE_instance_tools(int(targetTags.size()), targetTags.data(), int(seedTags.size()), seedTags.data(),
                                      int(xforms.size()), xforms.data(), &options, &result);
    });
    // Freed ahead of the fault test, so success and failure both release them.
    deleteKernelXforms(xforms);
    if (fault != 0) return failed();

    // The new faces carry the seed faces' identities: the target now holds each new one too.
    for (gcSurfaceIdRep_c* rep : identitiesOf(target))
        if (heldBefore.count(rep) == 0) ++rep->refCount;

    for (int i = 0; i < result.n_instanced; ++i) {
        const PK_FACE_instance_t& record = result.instanced[i];
        if (noIdFaces != nullptr && noIdFaces->find(gc_wrap<gcTopEnt_w>(record.seed_face)) >= 0 && status != nullptr)
            *status = utStatus_c(CString(kNoIdInstanced), utSeverityWarning);
        // Instance index 0 is stored as 1 and index 4 as 5. The mask keeps the low 16 bits, so
        // index 65536 is stored as 1 again.
        if (faceMap != nullptr)
            for (int k = 0; k < record.n_new_faces; ++k)
                (*faceMap)[gc_wrap<gcFace_w>(record.new_faces[k])] = WORD((record.instances[k] & 0xFFFF) + 1);
        // The record's own arrays go first, because the array freed after the loop holds the
        // pointers to them.
        gc_MemoryFree(record.new_faces);
        gc_MemoryFree(record.instances);
    }
    gc_MemoryFree(result.instanced);
    gc_MemoryFree(result.changed_faces);
    return target;
}

utStatus_c velMirrorSolid(gcBody_w* body, gcFace_w* mirrorFace, gcBody_w* mirrored, int faceBoolean) {
    const utStatus_c failed(gcMsgBooleanBadResult, utSeverityError);
    if (body == nullptr || mirrored == nullptr || mirrorFace == nullptr || !mirrorFace->isPlanar()) return failed;
    // The cast relies on the isPlanar test above.
    auto* plane = static_cast<gcPlane_w*>(mirrorFace->getSurface());
    if (plane == nullptr) return failed;
    mgPoint_c root = plane->rootPoint();
    mgUnitVector_c normal(mirrorFace->normal());

    // Faces of the body on the plane, each matched with the copy's face of the same identifier;
    // a face the copy has no partner for is left out.
    gcEntityList_c onPlane;
    body->getPlanarFaceList(&root, &onPlane, &normal);
    suPtrArray bodyFaces, copyFaces;
    gcBoolHelper_c helper;
    for (int i = 0; i < onPlane.count(); ++i) {
        auto* face = reinterpret_cast<gcFace_w*>(onPlane.getAt(i));
        auto* partner = reinterpret_cast<gcTopEnt_w*>(mirrored->getEntFromId(face->getNodeId(), gcEnt_w::faceType()));
        // Skipping before both Add calls keeps the two lists in step: entry i of one is the
        // partner of entry i of the other.
        if (partner == nullptr) continue;
        bodyFaces.Add(face);
        copyFaces.Add(partner);
        helper.addMatch(face, partner, 1);
    }

    int n = 0;
    gcBody_w** results = nullptr;
    gcBody_w* tools[1] = {mirrored};
    // The face boolean takes the two parallel lists; the body boolean takes whole bodies, with the
    // matches already held by the helper.
    utStatus_c st = faceBoolean
                        ? helper.doFaceBoolean(gcBoolHelper_c::uniteType(), bodyFaces, copyFaces, &n, &results)
                        : helper.doBodyBoolean(gcBoolHelper_c::uniteType(), body, 1, tools, &n, &results);
    // Success with more than one result body still counts as failure here.
    const bool split = st.isOk() && n > 1;
    if (!st.isOk() || split) {
        // The body itself is the host's and stays; only the bodies the union split off go.
        for (int i = 0; i < n && results != nullptr; ++i)
            if (results[i] != body) results[i]->destroy();
        st = failed;
    }
    gc_MemoryFree(results);
    return st;
}
