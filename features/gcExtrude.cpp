// The extrusion engine: the driver that runs one pass per used end and unites the halves, the
// pass that measures, sweeps and ends every profile, and the common sweep step.
#include "features/gcExtrudeInternal.h"
#include "features/gcEndSpec.h"
#include "features/gcExtrudeDraft.h"
#include "features/gcExtrudeProbesInternal.h"
#include "features/gcExtrudeUpTo.h"
#include "features/gcExtrudeUpToNextInternal.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcSheet.h"
#include "geometry/gcSurface.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcFaceIdInternal.h"
#include "kernel/gcMessageIds.h"
#include "mathgeom/mgBBox.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/mgXformBuild.h"
#include "zepmfcu/suContainers.h"
#include <cmath>

namespace {

// Uses the lowest severity that isFailure treats as ending the operation, so a status made here
// stops the pass and the driver.
utStatus_c failure(int id) { return utStatus_c(id, utSeverityWarning); }

// A status that ends the operation. A severity-1 status (a warning such as 10724 of up to
// next) is carried to the host with the bodies, not treated as a failure.
bool isFailure(const utStatus_c& st) { return !st.isOk() && st.getSeverity() >= utSeverityWarning; }

// The cast is unchecked: every list handed to this helper must hold bodies only.
gcBody_w* bodyAt(gcEntityList_c* list, int i) { return static_cast<gcBody_w*>(list->getAt(i)); }

// The start point of the first edge of the first profile (the profile point of the pass).
bool profilePoint(gcEntityList_c* profiles, mgPoint_c* p0) {
    gcBody_w* first = profiles != nullptr ? bodyAt(profiles, 0) : nullptr;
    if (first == nullptr) return false;
    gcEdge_w* edge = first->getFirstEdge();
    if (edge == nullptr) return false;
    mgPoint_c end;
    return edge->getEndPts(p0, &end) >= 0;
}

// The surface-identity pair of profile i (two consecutive gcSurfaceId_c at the element).
gcSurfaceId_c* surfaceIdPair(suObArray& surfaceIds, int i) {
    // An index outside the array gives null, which the caller takes as "no identities to assign"
    // rather than as an error.
    if (i < 0 || i >= surfaceIds.GetSize()) return nullptr;
    return reinterpret_cast<gcSurfaceId_c*>(surfaceIds.GetAt(i));
}

// nesting is an n by n table stored row by row: with n = 3 and i = 1, elements 3, 4 and 5 are
// read. A missing table counts as all zero, so every profile then passes.
bool rowIsZero(const int* nesting, int n, int i) {
    if (nesting == nullptr) return true;
    for (int k = 0; k < n; ++k)
        if (nesting[i * n + k] != 0) return false;
    return true;
}

void addReversedFromEdgeId(gcFace_w* face, void*) { face->addReversedFromEdgeId(); }

// Both ends drafted in the same way and in opposite senses by the same angle: the two halves'
// side faces continue each other and keep their edge identities as they are.
bool needsReversedIds(gcEndSpec_c* ends) {
    // Two undrafted ends need no change. With both checks equal and non-zero, directions 1 and 0
    // and equal angles give false; angles of 0.1 and 0.2, or equal directions, give true.
    int c0 = ends->getDraftCheck(0), c1 = ends->getDraftCheck(1);
    if (c0 == 0 && c1 == 0) return false;
    return c0 != c1 || ends->getDraftDir(0) == ends->getDraftDir(1) ||
           std::fabs(ends->getAngle(0) - ends->getAngle(1)) > 1e-8;
}

// Replaces body i of the list by the body the end step made, deleting the old one when the
// step left it alive beside the new one.
void replaceResult(gcEntityList_c* results, int i, gcBody_w* made) {
    // The end step may hand back the very body that is in the list, or may have used up the old
    // one. Both cases must be ruled out before destroying, or the result itself or a dead body
    // would be destroyed.
    gcBody_w* old = bodyAt(results, i);
    if (old != made && old != nullptr && old->isValid()) old->destroy();
    results->setAt(i, made);
}
}  // namespace

// Sweeps all profiles by one length, then drafts the results if the pass asks for it. Any failure
// of either step empties results and deletes its bodies, so a caller never gets a half-drafted
// set. Warnings pass through with the bodies kept.
utStatus_c gc_sweepAndDraft(gcBody_w* target, gcEntityList_c* profiles, mgUnitVector_c* direction,
                            double length, int* nesting, gcEntityList_c* results, suObArray& surfaceIds,
                            int pass, gcEndSpec_c* endSpec, gcBodyType bodyType) {
    utStatus_c st = target->makeMultiSweep(profiles, direction, length, nesting, results, surfaceIds, pass,
                                           endSpec, bodyType);
    // A drafted mid-plane takes its draft from end 0 in both passes, so pass 1 must draft even
    // when the check of end 1 is zero.
    bool drafted = endSpec->getDraftCheck(pass) != 0 ||
                   (endSpec->getType(0) == gcEndMidPlane && endSpec->getDraftCheck(0) != 0);
    if (st.isOk() && drafted) {
        mgPoint_c point = bodyAt(profiles, 0)->getAPoint();
        if (bodyType == gcSolidBody)
            st = gc_draftSolidEnds(target, results, &point, direction, endSpec, nesting, pass);
        else if (bodyType == gcSheetBody)
            st = gc_draftSheetEnds(results, &point, direction, endSpec, pass);
    }
    if (isFailure(st)) {
        results->deleteAll();
        return st;
    }
    // Only the second half is marked, and only after its draft has succeeded; the first half keeps
    // its identities as swept.
    if (pass == 1 && needsReversedIds(endSpec)) {
        for (int i = 0; i < results->count(); ++i)
            bodyAt(results, i)->doForAllFacesIf(addReversedFromEdgeId, nullptr, nullptr, nullptr);
    }
    return st;
}

// Makes one body per profile for one end. Mid-plane and blind ends know their length and return
// straight after the sweep. The others first measure a length that reaches far enough, sweep by
// it, and then cut each swept body back to its end; through all skips that last step. A failure in
// the cutting loop leaves the bodies in results, and the caller must delete them.
utStatus_c gc_extrudeOnePass(gcBody_w* target, gcEntityList_c* profiles, mgUnitVector_c* direction,
                             gcEndSpec_c* endSpec, int cut, int singleEnd, int pass, double* depth,
                             gcEntityList_c* results, int* nesting, suObArray& surfaceIds,
                             gcBodyType bodyType) {
    if (profiles == nullptr || direction == nullptr || endSpec == nullptr || results == nullptr ||
        profiles->count() == 0)
        return failure(gcMsgSweepFailed);
    // A local copy, because the direction may be reversed below for an end face; the caller's
    // vector stays as it was, and the driver derives the second direction from it.
    mgUnitVector_c dir = *direction;

    // Mid-plane: symmetric about the profile plane.
    if (endSpec->getType(0) == gcEndMidPlane) {
        double full = endSpec->getDistance(0);
        // Each pass sweeps half: a distance of 10 gives 5 here in pass 0, and the driver runs pass
        // 1 for the other 5 along the reversed direction.
        if (endSpec->getDraftCheck(0) != 0)
            return gc_sweepAndDraft(target, profiles, &dir, full * 0.5, nesting, results, surfaceIds, pass,
                                    endSpec, bodyType);
        // Without draft the profiles are moved back by half the distance and swept once by all
        // of it; when the sweep fails they are moved back where the host had them.
        mgXform_c back = mg_TranslateXform(mgVector_c(dir) * (-full * 0.5));
        // With a distance of 10 the profiles go back by 5 and are swept by 10, so the body spans
        // -5 to +5 about the profile plane.
        mgXform_c forth = mg_TranslateXform(mgVector_c(dir) * (full * 0.5));
        // Counts the profiles actually moved, so that after a failed transform only those are
        // moved forth again and the rest are not shifted by mistake.
        int moved = 0;
        for (; moved < profiles->count(); ++moved)
            if (!bodyAt(profiles, moved)->applyXform(back)) break;
        utStatus_c st = moved == profiles->count()
                            ? target->makeMultiSweep(profiles, &dir, full, nesting, results, surfaceIds, pass,
                                                     endSpec, bodyType)
                            : failure(gcMsgSweepFailed);
        if (isFailure(st)) {
            for (int i = 0; i < moved; ++i) bodyAt(profiles, i)->applyXform(forth);
            results->deleteAll();
        }
        return st;
    }

    gcEndSpecType_e type = endSpec->getType(pass);
    double d = endSpec->getDistance(pass);
    if (type == gcEndBlind || type == gcEndBlindToEntity) {
        // Negative distances are refused here as well; a blind end does not turn round by its
        // sign.
        if (d < 1e-8) return failure(gcMsgBlindTooShort);
        return gc_sweepAndDraft(target, profiles, &dir, d, nesting, results, surfaceIds, pass, endSpec, bodyType);
    }
    // Only the end conditions below measure their length; anything else (mid-plane read at
    // end 1, an unknown value) has no length to sweep.
    if (type != gcEndThroughAll && type != gcEndUpToNext && type != gcEndUpToEntity &&
        type != gcEndOffsetFromEntity)
        return failure(gcMsgExtrudeTooShort);
    if (type == gcEndUpToNext && target == nullptr) return failure(gcMsgUpToNextNoTarget);

    mgPoint_c p0;
    if (!profilePoint(profiles, &p0)) return failure(gcMsgSweepFailed);
    bool toEntity = type == gcEndUpToEntity || type == gcEndOffsetFromEntity;
    gcTopEnt_w* endEntity = toEntity ? endSpec->getFace(pass) : nullptr;
    if (toEntity && endEntity == nullptr) return failure(gcMsgEndEntityMissing);
    bool planarEnd = toEntity && gc_isPlanarEndEntity(endEntity) != 0;
    // Only a single-ended extrusion up to an entity may turn towards it. With two ends the passes
    // must stay opposite, or the halves would no longer meet at the profile plane.
    if (type == gcEndUpToEntity && singleEnd != 0 && pass == 0) gc_reverseForEndFace(endSpec, pass, p0, &dir);

    double length = 0.0;
    // A planar end gives its length directly from the surface. For other ends the length comes
    // from where a ray leaves a box around everything the sweep may have to reach.
    if (planarEnd) {
        gcSurface_w* surface = endEntity->isFace() ? static_cast<gcFace_w*>(endEntity)->getSurface()
                                                   : reinterpret_cast<gcSurface_w*>(endEntity);
        if (!gc_lengthToSurface(surface, profiles, &length, dir)) return failure(gcMsgEndParallel);
    } else {
        mgBBox_c rayBox;
        if (toEntity) {
            mgBBox_c endBox;
            gc_endEntityBox(endSpec, pass, cut, static_cast<gcFace_w*>(endEntity), &endBox);
            rayBox |= endBox;
        }
        if (target != nullptr) {
            mgBBox_c targetBox;
            if (target->getBBox(&targetBox)) {
                // The margin takes the sweep slightly past the target, which the later cut relies
                // on. Through all has no later cut and uses the box as it is.
                if (type != gcEndThroughAll) targetBox += 1e-6;
                // A negative offset moves the end away from the profile, so the reach must grow
                // with it. For d = -2 the box grows by 2 and the length by another 2 below,
                // leaving spare material to cut.
                if (type == gcEndOffsetFromEntity && d < 0.0) targetBox += -d;
                rayBox |= targetBox;
            }
        } else if (type == gcEndThroughAll) {
            rayBox |= endSpec->getModelBBox();
        }
        // Nothing to measure against (through all without target or model box).
        if (!rayBox.isSet()) return failure(gcMsgExtrudeTooShort);
        double tMin = 0.0, tMax = 0.0;
        // The direction is a unit vector, so the ray parameter at the exit is the length itself. A
        // box lying wholly behind the profile point yields no positive length and is refused
        // below.
        rayBox.limitRay(p0, dir, &tMin, &tMax);
        length = tMax;
    }
    // Applies to planar and box-measured lengths alike. A positive offset needs no extra, since
    // the end then lies nearer to the profile than the entity.
    if (type == gcEndOffsetFromEntity && d < 0.0) length += -d;
    if (length <= 1e-8) return failure(gcMsgExtrudeTooShort);

    utStatus_c st = gc_sweepAndDraft(target, profiles, &dir, length, nesting, results, surfaceIds, pass, endSpec,
                                     bodyType);
    // A through-all sweep is already final; all that remain here are up-to ends, whose sweep is
    // longer than needed or has yet to be shaped at its end.
    if (isFailure(st) || type == gcEndThroughAll) return st;

    int n = profiles->count();
    for (int i = 0; i < results->count(); ++i) {
        gcBody_w* swept = bodyAt(results, i);
        gcTopEnt_w* keep = nullptr;
        if (bodyType == gcSolidBody) {
            // The face or edge at the profile tells the end step which part of the swept body to
            // keep, so without it the body cannot be cut.
            keep = swept->getPlanarFace(&p0, &dir);
            if (keep == nullptr) return failure(gcMsgNoStartFace);
        } else if (bodyType == gcSheetBody) {
            if (!swept->isSheet() || (keep = gc_findStartEdge(swept, p0, dir)) == nullptr)
                return failure(gcMsgNoStartEdge);
        } else {
            return failure(gcMsgNoStartFace);
        }

        gcBody_w* made = nullptr;
        if (toEntity) {
            // Adjacent faces are used for type 4 alone; an offset end goes to the other function
            // whatever the flag says.
            if (type == gcEndUpToEntity && endSpec->getUseAdjacentFaces(pass) != 0)
                made = gc_extrudeToAdjacentFaces(swept, endSpec, pass, keep, p0, dir);
            else
                made = gc_extrudeToEndEntity(swept, endSpec, pass, keep, p0, dir, length, bodyType);
            if (made == nullptr) return failure(gcMsgNoTrimmedBody);
            // The only place where depth is written: blind, mid-plane, through-all and up-to-next
            // ends leave the caller's value untouched.
            if (depth != nullptr) gc_measureExtrudeDepth(made, p0, dir, depth);
        } else {
            // Passed by address to the solid step, which may put another body in its place; the
            // sheet step works on the swept body itself.
            gcBody_w* body = swept;
            utStatus_c next;
            if (bodyType == gcSolidBody)
                next = gc_upToNextSolid(target, &body, static_cast<gcFace_w*>(keep), p0, dir, length, cut,
                                        rowIsZero(nesting, n, i) ? 1 : 0);
            else
                next = gc_upToNextSheet(target, swept, static_cast<gcEdge_w*>(keep), p0, dir, length);
            if (isFailure(next)) {
                // Puts the current body in the list even on failure, so that the caller's clean-up
                // deletes that one and not a body already replaced.
                if (body != swept) replaceResult(results, i, body);
                return next;
            }
            // The loop goes on after a warning. If several profiles give one, the status of the
            // last is returned.
            if (!next.isOk()) st = next;
            made = body;
            if (made == nullptr) return failure(gcMsgNoUpToNextBody);
        }
        replaceResult(results, i, made);
        if (bodyType == gcSolidBody) {
            // The end step may have produced a different body, so identities are assigned again
            // after it. Pass 0 uses the second of the pair and pass 1 the first, which keeps the
            // two ends apart.
            gcSurfaceId_c* pair = surfaceIdPair(surfaceIds, i);
            if (pair != nullptr) gc_AssignTempIdsToBody(made, &pair[pass == 0 ? 1 : 0]);
        }
    }
    return st;
}

// Runs pass 0 along the direction and, when needed, pass 1 along its reverse, then unites the
// halves pair by pair into results. It is all or nothing: a failure in either pass or in any union
// deletes every body made so far, while a warning is returned together with the bodies.
utStatus_c vel_MakeExtrudedBody(gcBody_w* target, gcEntityList_c* profiles, mgUnitVector_c* direction,
                                gcEndSpec_c* endSpec, int cut, double* depth, gcEntityList_c* results,
                                int* nesting, suObArray& surfaceIds, gcBodyType bodyType) {
    if (results == nullptr) return failure(gcMsgSweepFailed);
    if (endSpec == nullptr || direction == nullptr) return failure(gcMsgSweepFailed);
    utStatus_c st = gc_extrudeOnePass(target, profiles, direction, endSpec, cut, endSpec->getSingleEnd(), 0, depth,
                                      results, nesting, surfaceIds, bodyType);
    if (isFailure(st)) {
        results->deleteAll();
        return st;
    }
    bool midPlane = endSpec->getType(0) == gcEndMidPlane;
    // For mid-plane the single-end flag plays no part: without draft, one sweep has made the whole
    // body; with draft, each side tapers from the profile plane and needs its own pass.
    bool secondPass = midPlane ? endSpec->getDraftCheck(0) != 0 : endSpec->getSingleEnd() == 0;
    if (!secondPass) return st;

    mgUnitVector_c reversed = -*direction;
    // Takes the depth of the second pass, so the host's value stays the one measured for end 0.
    double thrownAway = 0.0;
    gcEntityList_c halves;
    utStatus_c second = gc_extrudeOnePass(target, profiles, &reversed, endSpec, cut, 0, 1, &thrownAway, &halves,
                                          nesting, surfaceIds, bodyType);
    // Halves are matched by index, so unequal counts would leave a body without its partner.
    if (!isFailure(second) && halves.count() != results->count()) second = failure(gcMsgNoUpToNextBody);
    if (isFailure(second)) {
        halves.deleteAll();
        results->deleteAll();
        return second;
    }
    // A warning from the second pass replaces one from the first; only one status can be returned.
    if (!second.isOk()) st = second;

    for (int i = 0; i < results->count(); ++i) {
        gcBody_w* half = bodyAt(&halves, i);
        gcBody_w* tool = half;
        gcBody_w* reversedCopy = nullptr;
        // A sheet half swept the opposite way is united through a reversed copy; if no copy can be
        // made, the half itself is used.
        if (bodyType == gcSheetBody && half->isSheet()) {
            reversedCopy = static_cast<gcSheet_w*>(half)->makeReversedCopy();
            if (reversedCopy != nullptr) tool = reversedCopy;
        }
        const int merge = 1;
        utStatus_c united = bodyAt(results, i)->unite(tool, nullptr, merge);
        // The union may have used up the copy, hence the validity test; the copy is in no list, so
        // it must be released here on success and failure alike.
        if (reversedCopy != nullptr && reversedCopy->isValid()) reversedCopy->destroy();
        if (!united.isOk()) {
            halves.deleteAll();
            results->deleteAll();
            return failure(gcMsgNoUpToNextBody);
        }
    }
    // The sheet halves themselves are not part of the result (their reversed copies were).
    halves.deleteAll();
    return st;
}
