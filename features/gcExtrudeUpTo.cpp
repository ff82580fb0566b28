// Extrusion up to a face or surface and offset from one: the end entity's classification and
// box, the length towards a planar end, the reversal for an end behind the profile, and the
// chain of cuts that ends a swept body at the end entity.
#include "features/gcExtrudeUpTo.h"
#include "features/gcEndSpec.h"
#include "features/gcExtrudeProbesInternal.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcSheet.h"
#include "geometry/gcSurface.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "mathgeom/mgBBox.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/mgXformBuild.h"
#include "edsps/ki.h"
#include "edsps/tokens.h"

#include <cmath>

namespace {

int isSurfaceEntity(const gcTopEnt_w* ent) {
    return ent != nullptr && ent->isType(gcEnt_w::surfaceType()) ? 1 : 0;
}

gcFace_w* asFace(gcTopEnt_w* ent) {
    return ent != nullptr && ent->isFace() ? static_cast<gcFace_w*>(ent) : nullptr;
}

// Cuts and sheet operations can use up a body, so validity is tested before destroying; this lets
// the clean-up paths below name the same body more than once.
void destroyIfLive(gcBody_w* body) {
    if (body != nullptr && body->isValid()) body->destroy(0);
}

// A sheet of a copy of the face re-edged to the face's parameter box; null when none.
gcBody_w* reEdgedFaceSheet(gcFace_w* face) {
    gcFace_w* faces[1] = {face};
    const int dropFaceIds = 1;
    gcSheet_w* sheet = gcSheet_w::makeFromFaces(faces, 1, dropFaceIds);
    if (sheet != nullptr) sheet->reEdgeToFaceUVBox();
    return sheet;
}

// The offset of an end of type 5: the end entity moved back towards the profile by d.
mgXform_c offsetXform(const mgUnitVector_c& direction, double d) {
    // With direction (0, 0, 1) and d = 5 the shift is (0, 0, -5), so the extrusion stops 5 short
    // of the entity.
    return mg_TranslateXform(mgVector_c(direction) * -d);
}

} // namespace

// A surface entity passes on its type alone. A face must be planar and belong to a solid or to a
// sheet of one face, since a sheet of several faces does not end at that single plane.
int gc_isPlanarEndEntity(gcTopEnt_w* endEntity) {
    if (endEntity == nullptr) return 0;
    if (isSurfaceEntity(endEntity)) return 1;
    gcFace_w* face = asFace(endEntity);
    if (face == nullptr || !face->isPlanar()) return 0;
    gcBody_w* body = face->getBody();
    if (body == nullptr) return 0;
    if (body->isSolid()) return 1;
    return body->isSheet() && body->getNumberFaces() == 1 ? 1 : 0;
}

void gc_reverseForEndFace(gcEndSpec_c* endSpec, int pass, const mgPoint_c& P0, mgUnitVector_c* direction) {
    if (endSpec == nullptr || direction == nullptr) return;
    // Only the first pass of a single-ended extrusion may turn round; with two ends, the second
    // pass already covers the opposite side.
    if (pass != 0 || !endSpec->getSingleEnd() || endSpec->getType(pass) != gcEndUpToEntity) return;
    gcTopEnt_w* end = endSpec->getFace(pass);
    gcSurface_w* surface = nullptr;
    gcFace_w* face = asFace(end);
    if (isSurfaceEntity(end)) {
        surface = static_cast<gcSurface_w*>(static_cast<gcEnt_w*>(end));
    } else if (face != nullptr) {
        gcBody_w* body = face->getBody();
        if (body == nullptr || !(body->isSolid() || (body->isSheet() && body->getNumberFaces() <= 1))) return;
        surface = face->getSurface();
    }
    if (surface == nullptr) return;

    mgPoint_c meet;
    // If the line through P0 misses the surface there is nothing to judge by, and the direction
    // stays as given.
    if (!surface->getPointOnSurf(P0, *direction, &meet)) return;
    mgVector_c v = meet - P0;
    // The squared limit 1e-12 ignores a meeting point within 1e-6 of P0, where the sign means
    // nothing. For direction (0, 0, 1) and a meeting point 10 below, the dot product is -10 and
    // the direction is reversed.
    if (v.sqlen() > 1e-12 && (*direction % v) < 0.0) *direction = -*direction;

    // The surface reaches beyond the face, so the face itself is tested too, along the direction
    // as it now stands. If even its furthest point lies behind P0, the whole face does, and the
    // direction turns again.
    if (face != nullptr) {
        mgPoint_c extreme;
        if (face->findExtremePoint(*direction, &extreme, nullptr, nullptr) == nullptr) return;
        v = extreme - P0;
        if (v.sqlen() > 1e-12 && (*direction % v) < 0.0) *direction = -*direction;
    }
}

// Estimates a sweep length that carries the first profile past the surface; the other profiles are
// not measured. Half the box diagonal, r, stands for the profile's size. A 6 by 8 flat box gives r
// = 5; with the surface 20 away and c = 0.5 the length is 5 + (20 + 5) / 0.5 = 55.
int gc_lengthToSurface(gcSurface_w* surface, gcEntityList_c* profiles, double* length,
                       const mgUnitVector_c& direction) {
    if (surface == nullptr || profiles == nullptr || length == nullptr || profiles->count() == 0) return 0;
    gcBody_w* profile = static_cast<gcBody_w*>(profiles->getAt(0));
    mgBBox_c box;
    if (profile == nullptr || !profile->getBBox(&box)) return 0;
    const double r = (box.high() - box.low()).len() * 0.5;
    const mgPoint_c centre = interpolate(0.5, box.low(), box.high());
    mgPoint_c foot;
    mgUnitVector_c normal;
    surface->pointPerp(centre, &foot, &normal, nullptr, nullptr);
    // c is the cosine between the normal and the direction: dividing a perpendicular distance by
    // it gives the distance travelled along the direction.
    const double c = std::fabs(normal % direction);
    // A direction running along the surface would need an unbounded length, so this fails and
    // leaves *length alone.
    if (c < 1e-8) return 0;
    *length = r + ((centre - foot).len() + r) / c;
    return 1;
}

// For a curved end the box may cover more than the face: the whole sheet body when it has several
// faces, else the face's entire surface. Cuts, planar faces and ends drafted with direction flag 0
// use the face's own box.
int gc_endEntityBox(gcEndSpec_c* endSpec, int pass, int cut, gcFace_w* face, mgBBox_c* box) {
    if (endSpec == nullptr || box == nullptr) return 0;
    face = asFace(face);
    if (face == nullptr) return 0;
    mgBBox_c found;
    int have = 0;
    const int draftedReversed = endSpec->getDraftCheck(pass) != 0 && endSpec->getDraftDir(pass) == 0;
    if (!draftedReversed && cut == 0 && !face->isPlanar()) {
        gcBody_w* body = face->getBody();
        if (body != nullptr && body->isSheet() && body->getNumberFaces() > 1) {
            have = body->getBBox(&found);
        } else if (gcSurface_w* surface = face->getSurface()) {
            // The sheet is built on a copy so that destroying it leaves the face's own surface in
            // place.
            gcSurface_w* copy = surface->copy();
            gcSheet_w* sheet = nullptr;
            const int boundedU = 0, boundedV = 0;  // the whole surface
            if (copy != nullptr && gcSheet_w::make(copy, boundedU, boundedV, nullptr, &sheet).isOk() &&
                sheet != nullptr)
                have = sheet->getBBox(&found);
            destroyIfLive(sheet);
            // The copy may have gone with the sheet, hence the validity test.
            if (copy != nullptr && copy->isValid()) copy->destroy();
        }
    }
    // Also reached when the larger box could not be had, so a failed sheet is not yet a failure of
    // the function.
    if (!have) have = face->getBBox(&found);
    if (!have) return 0;
    found += 1e-6;
    *box = found;
    return 1;
}

// Cuts a copy of body, so that body survives a failed try and the caller can go on with another
// sheet. On success body is destroyed and the result replaces it; the caller's old pointer, and
// faces or edges taken from it, must not be used again. The sheet is handed over: the caller must
// not use it after either outcome.
gcBody_w* gc_trimCopyBySheet(gcBody_w* body, gcBody_w* sheet, const mgPoint_c& P0,
                             const mgUnitVector_c& direction, const mgXform_c* X, double length) {
    if (sheet == nullptr) return nullptr;
    if (body == nullptr || (X != nullptr && !sheet->applyXform(*X))) {
        destroyIfLive(sheet);
        return nullptr;
    }
    gcBody_w* copy = body->copy(gcCopyKeepFaceIds, gcCopyAddRefs);
    if (copy == nullptr) {
        destroyIfLive(sheet);
        return nullptr;
    }
    // The marker must come from the copy and before the cut, because the caller's own keep entity
    // lies on body, which is not cut here.
    gcTopEnt_w* keep = gc_startKeep(copy, P0, direction);

    gcEntityList_c pieces;
    int fault = 0;
    gcBody_w* result = nullptr;
    if (copy->trimBySheet(sheet, &pieces, &fault)) {
        if (keep != nullptr && keep->isFace()) {
            result = static_cast<gcFace_w*>(keep)->getBody();
            // The point lies on the far cap of the uncut sweep: with length 30 it is P0 moved 30
            // along the direction. The check is only run on a piece with a planar face there.
            mgPoint_c farPoint = P0 + mgVector_c(direction) * length;
            mgUnitVector_c dir = direction;
            // A piece that still reaches the far cap and is faulty is no end.
            if (result != nullptr && result->getPlanarFace(&farPoint, &dir) != nullptr &&
                result->check() != 0)
                result = nullptr;
        } else if (keep != nullptr && keep->isEdge()) {
            result = static_cast<gcEdge_w*>(keep)->getBody();
        } else if (keep == nullptr) {
            // Without a start entity on the copy, the pieces themselves are searched for a sheet
            // with an edge in the profile plane.
            for (int i = 0; i < pieces.count() && result == nullptr; ++i) {
                gcBody_w* piece = static_cast<gcBody_w*>(pieces.getAt(i));
                if (piece != nullptr && piece->isSheet() && gc_findStartEdge(piece, P0, direction) != nullptr)
                    result = piece;
            }
        }
    }
    if (result != nullptr) {
        pieces.deleteIfNotEqual(result);
        // The cut may leave the copy itself as the wanted piece, so it is compared before being
        // destroyed.
        if (copy != result) destroyIfLive(copy);
        body->destroy(0);
        return result;
    }
    destroyIfLive(sheet);
    // The copy can be among the pieces; it is destroyed afterwards only if it is still live.
    pieces.deleteAll();
    destroyIfLive(copy);
    return nullptr;
}

// Unlike gc_trimCopyBySheet this cuts body itself and uses up both body and sheet on failure as
// well, so a caller with a second try in mind must copy body first.
gcBody_w* gc_trimKeepStart(gcBody_w* body, gcBody_w* sheet, const mgPoint_c& P0,
                           const mgUnitVector_c& direction, const mgXform_c* X) {
    if (body == nullptr || sheet == nullptr || (X != nullptr && !sheet->applyXform(*X))) {
        destroyIfLive(body);
        destroyIfLive(sheet);
        return nullptr;
    }
    mgUnitVector_c dir = direction;
    mgPoint_c point = P0;
    // Noted before the cut: afterwards this face leads to the piece on the far side, which must
    // not be returned.
    gcFace_w* farCap = body->getAPlanarFaceWithNormal(&dir);

    gcEntityList_c pieces;
    int target = body->tag(), tool = sheet->tag(), nopts = 2, n = 0, fault = 0;
    int opts[2] = {edsps::BOOL_SUBTRACT, edsps::BOOL_MERGE}, data[2] = {0, 0};
    gc_kernelCall([&] { BOPBYS(&target, &tool, &nopts, opts, data, pieces, &n, &fault); });
    if (fault != 0 || n == 0) {
        pieces.deleteAll();
        destroyIfLive(body);
        destroyIfLive(sheet);
        return nullptr;
    }
    // The boolean may have removed the cap, in which case no piece is ruled out by it.
    gcBody_w* farBody = farCap != nullptr && farCap->isValid() ? farCap->getBody() : nullptr;
    gcBody_w* result = nullptr;
    for (int i = 0; i < pieces.count() && result == nullptr; ++i) {
        gcBody_w* piece = static_cast<gcBody_w*>(pieces.getAt(i));
        // If the sheet did not cut right through, the one piece holds both the start face and the
        // far cap; it is rejected and the result is null.
        if (piece != nullptr && piece != farBody && piece->getPlanarFace(&point, &dir) != nullptr)
            result = piece;
    }
    pieces.deleteIfNotEqual(result);
    // The start piece may be body itself, now shortened, and must then survive.
    if (result != body) destroyIfLive(body);
    destroyIfLive(sheet);
    return result;
}

// Tries cutters from the most exact to the most extended and returns the first success. The order
// matters, since a larger cutter may meet the body where the face does not. Each sheet try works
// on a copy, so body is still whole for the next one.
gcBody_w* gc_trimByEndFace(gcBody_w* body, gcFace_w* face, gcTopEnt_w* keep, const mgPoint_c& P0,
                           const mgUnitVector_c& direction, double length, const mgXform_c* X) {
    if (body == nullptr || face == nullptr) return nullptr;
    gcSurface_w* surface = face->getSurface();
    if (surface == nullptr) return nullptr;
    mgXform_c* placement = X != nullptr ? const_cast<mgXform_c*>(X) : nullptr;
    const int kind = surface->identity();

    // A plane has no bounds to miss, so the surface cuts directly and no sheet is needed.
    if (kind == gcSurface_w::planeType()) return body->trimBySurf(surface, keep, placement, nullptr);

    gcFace_w* faces[1] = {face};
    const int dropFaceIds = 1;
    if (gcBody_w* sheet = gcSheet_w::makeFromFaces(faces, 1, dropFaceIds))
        if (gcBody_w* result = gc_trimCopyBySheet(body, sheet, P0, direction, X, length)) return result;

    // This answer is final for cylinders, null or not; the wider sheets below serve the other
    // kinds of surface.
    if (kind == gcSurface_w::cylinderType()) return body->trimBySurf(surface, keep, placement, nullptr);

    int periodic = surface->isPeriodic(nullptr, nullptr);
    if (gcSurface_w* copy = surface->copy()) {
        const int checkSelf = 1, simplify = 0, keepContinuity = 1;
        gcBody_w* sheet = copy->makeSheet(checkSelf, simplify, keepContinuity);
        if (sheet == nullptr) {
            // With no sheet to hold it, the copied surface has to be destroyed here.
            copy->destroy();
        } else if (gcBody_w* result = gc_trimCopyBySheet(body, sheet, P0, direction, X, length)) {
            return result;
        }
    }

    gcBody_w* bigger = face->makeBiggerSheet();
    if (bigger == nullptr) {
        bigger = reEdgedFaceSheet(face);
        // The re-edged sheet is now the one being tried, so the last step must not repeat it.
        periodic = 0;
    }
    if (bigger != nullptr)
        if (gcBody_w* result = gc_trimCopyBySheet(body, bigger, P0, direction, X, length)) return result;

    // Reached with a periodic surface whose bigger sheet was made but did not give a result.
    if (periodic)
        if (gcBody_w* sheet = reEdgedFaceSheet(face))
            if (gcBody_w* result = gc_trimCopyBySheet(body, sheet, P0, direction, X, length)) return result;
    return nullptr;
}

// Ownership differs by path. When a solid ends at a sheet and the cuts fail, body is already gone;
// when a sheet result fails there, body is left to the caller. The returned body may or may not be
// the one passed in, so callers must continue with the result only.
gcBody_w* gc_extrudeToEndEntity(gcBody_w* body, gcEndSpec_c* endSpec, int pass, gcTopEnt_w* keep,
                                const mgPoint_c& P0, const mgUnitVector_c& direction, double length,
                                gcBodyType bodyType) {
    if (body == nullptr || endSpec == nullptr) return nullptr;
    gcTopEnt_w* end = endSpec->getFace(pass);
    if (end == nullptr) return nullptr;
    mgXform_c offset;
    // X stays null for an end without offset, which spares the cutters a transform.
    const mgXform_c* X = nullptr;
    if (endSpec->getType(pass) == gcEndOffsetFromEntity) {
        offset = offsetXform(direction, endSpec->getDistance(pass));
        X = &offset;
    }

    if (isSurfaceEntity(end))
        return body->trimBySurf(static_cast<gcSurface_w*>(static_cast<gcEnt_w*>(end)), keep,
                                const_cast<mgXform_c*>(X), nullptr);
    gcFace_w* face = asFace(end);
    gcBody_w* endBody = face != nullptr ? face->getBody() : nullptr;
    if (endBody == nullptr) return nullptr;
    if (!endBody->isSheet()) return gc_trimByEndFace(body, face, keep, P0, direction, length, X);

    // The end is a face of a sheet body: cut at the whole sheet first (solids), then, for a
    // sheet of one face, at the face itself from a fallback copy.
    const int oneFace = endBody->getNumberFaces() == 1;
    // Both copies are made before any cut, because gc_trimKeepStart destroys its body and its
    // sheet even when it fails.
    gcBody_w* fallback = body->copy(gcCopyKeepFaceIds, gcCopyAddRefs);
    gcBody_w* endCopy = endBody->copy(gcCopyDropFaceIds, gcCopyAddRefs);
    if (fallback == nullptr || endCopy == nullptr) {
        destroyIfLive(fallback);
        destroyIfLive(endCopy);
        return nullptr;
    }
    if (bodyType == gcSolidBody) {
        if (gcBody_w* result = gc_trimKeepStart(body, endCopy, P0, direction, X)) {
            fallback->destroy(0);
            return result;
        }
        // body and endCopy are gone; the fallback copy takes the body's place.
        if (!oneFace) {
            fallback->destroy(0);
            return nullptr;
        }
        // The caller's keep entity went with the original body, so the start is looked up again on
        // the copy.
        gcTopEnt_w* fallbackKeep = gc_startKeep(fallback, P0, direction);
        gcBody_w* result = gc_trimByEndFace(fallback, face, fallbackKeep, P0, direction, length, X);
        // A failed gc_trimByEndFace can leave the fallback alive, while a successful one may have
        // replaced it or returned it.
        if (result != fallback) destroyIfLive(fallback);
        return result;
    }

    destroyIfLive(endCopy);
    if (!oneFace) {
        // A sheet result ending at a sheet of several faces stays as swept.
        fallback->destroy(0);
        return body;
    }
    gcTopEnt_w* fallbackKeep = gc_startKeep(fallback, P0, direction);
    gcBody_w* result = gc_trimByEndFace(fallback, face, fallbackKeep, P0, direction, length, X);
    if (result != nullptr) {
        // The cut was made on the fallback, so the swept original is only given up once there is a
        // result.
        if (result != body) body->destroy(0);
    } else {
        destroyIfLive(fallback);
    }
    return result;
}

// Ends a body at the end entity together with its neighbours: at the entire sheet when the face
// belongs to one, else at a sheet made from the faces around the imprint of body on the face. Only
// a piece with a planar start face is returned.
gcBody_w* gc_extrudeToAdjacentFaces(gcBody_w* body, gcEndSpec_c* endSpec, int pass, gcTopEnt_w* keep,
                                    const mgPoint_c& P0, const mgUnitVector_c& direction) {
    (void)keep; // the piece is told by its start face
    if (body == nullptr || endSpec == nullptr) return nullptr;
    gcFace_w* face = asFace(endSpec->getFace(pass));
    gcBody_w* endBody = face != nullptr ? face->getBody() : nullptr;
    if (endBody == nullptr) return nullptr;

    gcBody_w* sheet = nullptr;
    gcLoopSheet_s loopSheet;
    if (endBody->isSheet()) {
        // The cut may use up its tool, so the end entity's own body is never passed.
        sheet = endBody->copy(gcCopyDropFaceIds, gcCopyAddRefs);
    } else {
        // Released from the record because the sheet is destroyed below; otherwise the record's
        // destructor would destroy it again.
        if (gc_makeLoopSheet(face, body, &loopSheet) != nullptr) sheet = loopSheet.releaseSheet();
    }
    if (sheet == nullptr) return nullptr;

    gcEntityList_c pieces;
    gcBody_w* result = nullptr;
    if (body->trimBySheet(sheet, &pieces, nullptr)) {
        // When no piece holds the start face, all pieces are deleted and the result is null.
        result = gc_pickStartPiece(&pieces, P0, direction);
    } else {
        // The body stays for the engine to delete; every other piece goes.
        pieces.deleteIfNotEqual(body);
    }
    destroyIfLive(sheet);
    return result;
}
