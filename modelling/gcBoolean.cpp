/*
 * Runs unite, subtract and intersect between a target body and one or more tools, and turns the
 * outcome into a status. Most members forward to gc_bodyBoolean, which goes either through the
 * boolean helper or straight to the kernel's BOPBYS. It then cuts several result pieces down to
 * one and derives the status from the helper's status, the kernel fault and the result count.
 * uniteWithMarker bypasses this path and calls BOPBYS on face lists.
 */
#include "modelling/gcBoolean.h"
#include "brep/brepUtil/gcBoolHelper.h"
#include "brep/gcBody.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcEnvironment.h"
#include "kernel/gcFaceId.h"
#include "kernel/gcKeeper.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSessionInternal.h"
#include "kernel/gcMessageIds.h"
#include "kernel/gcSession.h"
#include "edsps/ki.h"
#include "edsps/tokens.h"
#include <vector>

namespace {
// Interface parameter 18 lets the older boolean routine leave non-manifold results.
// Flags of gc_bodyBoolean as the members pass them.
constexpr int kHelperPath = 0, kDirectPath = 1;
constexpr int kMerge = 1;
constexpr int kNotRead = 0;
// With this flag the target gets no protection: it is deleted like the other pieces when a
// different piece is kept.
constexpr int kDeleteTarget = 1;
constexpr double kPieceVolumeAccuracy = 0.8;
// It is both the starting best volume and the mark of a failed measure. The comparison is strict,
// so a failed piece cannot win.
constexpr double kNoVolume = -2.0;

// The tool bodies of a tool set: the body itself, or every body of the kernel list in order.
std::vector<gcBody_w*> toolsOf(gcEnt_w* toolSet) {
    std::vector<gcBody_w*> tools;
    auto* ent = reinterpret_cast<gcTopEnt_w*>(toolSet);
    if (ent != nullptr && ent->identity() == gcTopEnt_w::bodyType()) {
        tools.push_back(reinterpret_cast<gcBody_w*>(toolSet));
        return tools;
    }
    // A null tool set gives an empty vector, so callers can loop over the result without a check.
    if (toolSet == nullptr) return tools;
    auto* list = reinterpret_cast<gcEntList_w*>(toolSet);
    const int n = list->count();
    for (int i = 0; i < n; ++i) tools.push_back(reinterpret_cast<gcBody_w*>(list->getAt(i)));
    return tools;
}

// This writes a session-wide interface parameter, so each call with 1 needs a matching call with
// 0.
void setNonManifold(int value) { gc_setInterfaceParameter(edsps::INTP_SCRIBE_MODE, value); }

utStatus_c mapDirectFault(int fault, int nResults) {
    switch (fault) {
        // No fault but no bodies either is a warning, not success.
        case 0: return nResults > 0 ? utStatus_c() : utStatus_c(gcMsgBooleanNoResult, utSeverityWarning);
        case edsps::FAULT_NO_INTERACTION: return utStatus_c(gcMsgBooleanNoInteraction, utSeverityError);
        case edsps::FAULT_BOOLEAN_FAILED:
        case edsps::FAULT_BAD_BOOLEAN_ARGS:
        case edsps::FAULT_BOOLEAN_SHEET: return utStatus_c(gcMsgBooleanFailed, utSeverityWarning);
        case edsps::FAULT_BOOLEAN_NON_MANIFOLD:
        case edsps::FAULT_BOOLEAN_BAD_RESULT: return utStatus_c(gcMsgBooleanBadResult, utSeverityError);
        // Faults not listed above are also reported to the session; the listed ones are only
        // returned as a status.
        default:
            gc_ReportKernelError(fault);
            return utStatus_c(gcMsgBooleanFailed, utSeverityWarning);
    }
}
} // namespace

// Runs the boolean through the helper. The bodies are added to results only when the status is ok.
void gc_bodyBooleanByHelper(utStatus_c* status, gcBody_w* target, gcEnt_w* toolSet, int operation, int merge,
                            int* count, gcEntityList_c* results) {
    std::vector<gcBody_w*> tools = toolsOf(toolSet);
    gcBoolHelper_c helper;
    helper.setBoolOptions(merge, gcBoolHelper_c::fenceNone, 0, 0, 0);
    if (gcEnvironment_c::get()->getMatchBodies())
        helper.makeMatchesFromAttribs(target, tools.data(), int(tools.size()), 1);
    // This has to follow the matching above, which works from the attributes, and it runs even
    // when matching is switched off.
    gcBoolHelper_c::destroyMatchAttrib(tools.data(), int(tools.size()));

    int n = 0;
    gcBody_w** bodies = nullptr;
    utStatus_c result = helper.doBodyBoolean(operation, target, int(tools.size()), tools.data(), &n, &bodies);
    gcArrayKeeper_c keeper(bodies);
    if (result.isOk() && n > 0 && results != nullptr)
        for (int i = 0; i < n; ++i) results->add(bodies[i]);
    // The count is passed on even when the status is not ok, so read it together with the status.
    if (count != nullptr) *count = n;
    if (status != nullptr) *status = result;
}

// Shared body of the members. When several pieces result, one survives: the largest by volume if
// largest is given, otherwise the target. With deleteTarget 0 the target survives as well.
void gc_bodyBoolean(utStatus_c* status, gcBody_w* target, gcEnt_w* toolSet, int operation, int* count, int direct,
                    gcBody_w** largest, int merge, int /*notRead*/, int deleteTarget) {
    // This value stands when there are fewer than two pieces, as no volume is measured then.
    if (largest != nullptr) *largest = target;

    // Groups on the tools' regions tell afterwards whether a subtract removed anything.
    gcBoolHelper_c subtractCheck;
    if (operation == gcBoolSubtract)
        for (gcBody_w* tool : toolsOf(toolSet)) subtractCheck.makeSubtractId(tool);

    gcEntityList_c results;
    utStatus_c helperStatus;
    int fault = 0, nResults = 0;
    if (direct) {
        setNonManifold(1);
        int targetTag = gc_tagOf(target), toolTag = gc_tagOf(toolSet);
        // Without merge the option count is 1, so the kernel reads just the operation and the
        // merge entry is ignored.
        int nopts = merge ? 2 : 1;
        int opts[2] = {operation, edsps::BOOL_MERGE}, data[2] = {0, 0};
        gc_kernelCall([&] { BOPBYS(&targetTag, &toolTag, &nopts, opts, data, results, &nResults, &fault); });
        setNonManifold(0);
        if (fault != 0) nResults = 0;
    } else {
        gc_bodyBooleanByHelper(&helperStatus, target, toolSet, operation, merge, &nResults, &results);
    }
    // The count is taken before the pieces are reduced: a cut into three reports 3 although two of
    // them may be deleted below.
    if (count != nullptr) *count = nResults;

    const int listed = results.count();
    if (listed > 1) {
        gcBody_w* best = nullptr;
        if (largest != nullptr) {
            double bestVolume = kNoVolume;
            for (int i = 0; i < listed; ++i) {
                auto* body = reinterpret_cast<gcBody_w*>(results.getAt(i));
                double volume = kNoVolume;  // a failed measure is never chosen
                if (!body->getVolume(&volume, kPieceVolumeAccuracy)) volume = kNoVolume;
                // On a tie the earlier piece stays: volumes 2, 5, 5 choose the second.
                if (volume > bestVolume) {
                    bestVolume = volume;
                    best = body;
                }
            }
            *largest = best;
        }
        // The target is kept when largest was not asked for or no piece could be measured.
        gcBody_w* keep = best != nullptr ? best : target;
        // Taking the target off the list shields it from both the attribute removal and the
        // deletion that follow.
        if (!deleteTarget && keep != target) {
            int at = results.find(target);
            if (at >= 0) results.removeAt(at);
        }
        // Pieces share the face identities of the faces they were split from: their "FACE_ID"
        // attributes go first, so deleting them releases no reference.
        for (int i = 0; i < results.count(); ++i) {
            auto* body = reinterpret_cast<gcBody_w*>(results.getAt(i));
            if (body != keep) gcAttrib_w::destroyAllOnBody(body, gcFaceIdAttrib_w::faceId_ad);
        }
        results.deleteIfNotEqual(keep);
    }

    // By now the target may be deleted, but only when there were several pieces. The subtract
    // check reads the target only for a single result, so it does not touch a deleted body. A
    // helper run that is ok but gives no bodies ends in mapDirectFault with fault 0, hence the
    // no-result warning.
    utStatus_c result;
    if (!direct && !helperStatus.isOk())
        result = helperStatus;
    else if (fault == 0 && nResults > 0)
        result = (operation == gcBoolSubtract && nResults == 1) ? subtractCheck.isSubtractReal(target) : utStatus_c();
    else
        result = mapDirectFault(fault, nResults);
    if (status != nullptr) *status = result;
}

// ---- The members -------------------------------------------------------------------------------

utStatus_c gcBody_w::unite(gcBody_w* tool, int* count, int merge) {
    utStatus_c status;
    gc_bodyBoolean(&status, this, tool, gcBoolUnite, count, kHelperPath, nullptr, merge, kNotRead, kDeleteTarget);
    return status;
}

// The list goes in as one tool set, so all tools are united in a single boolean. A null list
// becomes a null tool set.
utStatus_c gcBody_w::uniteMany(gcEntityList_c* tools, int* count, int merge) {
    utStatus_c status;
    gc_bodyBoolean(&status, this, tools != nullptr ? gc_wrap<gcEnt_w>(tools->getTag()) : nullptr, gcBoolUnite, count,
                   kHelperPath, nullptr, merge, kNotRead, kDeleteTarget);
    return status;
}

// The only member here that takes the direct path, where non-manifold results are switched on for
// the kernel call.
utStatus_c gcBody_w::uniteNonManifold(gcBody_w* tool, int* count) {
    utStatus_c status;
    gc_bodyBoolean(&status, this, tool, gcBoolUnite, count, kDirectPath, nullptr, kMerge, kNotRead, kDeleteTarget);
    return status;
}

utStatus_c gcBody_w::subtract(gcBody_w* tool, int* count, gcBody_w** largest) {
    utStatus_c status;
    gc_bodyBoolean(&status, this, tool, gcBoolSubtract, count, kHelperPath, largest, kMerge, kNotRead, kDeleteTarget);
    return status;
}

// Passing deleteTarget 0 keeps this body alive even when another piece is returned in largest.
utStatus_c gcBody_w::subtractMany(gcEntityList_c* tools, gcBody_w** largest, int notRead, int deleteTarget) {
    utStatus_c status;
    gc_bodyBoolean(&status, this, tools != nullptr ? gc_wrap<gcEnt_w>(tools->getTag()) : nullptr, gcBoolSubtract,
                   nullptr, kHelperPath, largest, kMerge, notRead, deleteTarget);
    return status;
}

// No largest piece is asked for, so if the intersection falls apart, this body is the piece that
// stays.
utStatus_c gcBody_w::intersect(gcBody_w* tool, int merge) {
    utStatus_c status;
    gc_bodyBoolean(&status, this, tool, gcBoolIntersect, nullptr, kHelperPath, nullptr, merge, kNotRead, kDeleteTarget);
    return status;
}

utStatus_c gcBody_w::uniteWithMarker(gcBody_w* tool, gcTopEnt_w* marker, int /*notRead*/) {
    gcEntityList_c targetFaces, toolFaces, results;
    getFaces(&targetFaces);
    if (tool != nullptr) tool->getFaces(&toolFaces);
    int targetTag = targetFaces.getTag(), toolTag = toolFaces.getTag();
    // Options and data pair up by index: the marker's tag belongs to BOOL_MARKER, and the other
    // two options take no data.
    int nopts = 3, opts[3] = {edsps::BOOL_MARKER, gcBoolUnite, edsps::BOOL_MERGE}, data[3] = {gc_tagOf(marker), 0, 0};
    int n = 0, fault = 0;
    gc_kernelCall([&] { BOPBYS(&targetTag, &toolTag, &nopts, opts, data, results, &n, &fault); });
    // Exactly one body is required, so two pieces without a fault still count as a bad result.
    if (fault != 0 || n != 1) {
        // Only the extra pieces go: this body is the caller's and stays alive.
        results.deleteIfNotEqual(this);
        return utStatus_c(gcMsgBooleanBadResult, utSeverityWarning);
    }
    // The boolean may have used up the marker, so its validity is tested again before its tag is
    // read. The outcome of the merge does not affect the status.
    if (marker != nullptr && marker->isValid()) {
        int m = marker->tag(), ifail = 0;
        gc_kernelCall([&] { MERGEN(&m, &ifail); });
    }
    return utStatus_c();
}
