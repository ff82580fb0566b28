/*
 * Builds one side surface through the single closed edges of all sections and turns it into a
 * sheet or a solid. Two plain sections go first to the two-section maker, whose cylinder or cone
 * body is returned directly; otherwise its surface is used, or a loft through the edges if it
 * gives none. The surface then becomes a sheet, which takes the reference edge's identities and is
 * capped with copies of the end sections. A closed loft needs no caps, and its solid is made from
 * the sheet's faces. Each stage destroys what it replaces, so a failure leaves only the current
 * object to clean up.
 */
#include "modelling/gcSingleEdgeLoft.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "geometry/gcBcurve.h"
#include "geometry/gcBsurface.h"
#include "geometry/gcSurface.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcMessageIds.h"
#include "mathgeom/mgPoint.h"
#include "modelling/gcBlendSideSurface.h"
#include "modelling/gcLoftGuideParams.h"
#include "modelling/gcLoftKnit.h"
#include "modelling/gcLoftSurfaces.h"
#include "zepmfcu/suContainers.h"
#include "zepmfcu/utStatus.h"
#include "edsps/ki.h"

#include <vector>

namespace {
constexpr double kAbsentVector = 1e-6;  // an end tangent this short is none
constexpr double kOnFace = 1e-6;        // a cap face passes its section point this close

// Gives back null so that a failing step can set the status and return in one statement; a null
// status is accepted.
gcBody_w* fail(utStatus_c* status, int id) {
    if (status) *status = utStatus_c(id, utSeverityWarning);
    return nullptr;
}

bool hasVector(const mgVector_c* v, int end) { return v && v[end].len() > kAbsentVector; }
bool hasFaces(const suObList* faces) { return faces && !faces->IsEmpty(); }

// Tag 0 means there is nothing to delete. The kernel's failure code is not looked at, so a failed
// deletion does not stop the loft.
void deleteTag(int tag) {
    if (tag == 0) return;
    int ifail = 0;
    gc_kernelCall([&] { DELENT(&tag, &ifail); });
}

// The cylinder or cone of two coaxial circles as the two-section maker made it: the side faces
// take the reference edge's identities, the planar faces through the section points fill the
// end-face slots.
gcBody_w* finishCircularBody(gcBody_w* body, gcEdge_w* reference, mgPoint_c* points, gcFace_w** slots) {
    // A slot is written only when a planar face passes its point, so the caller clears both slots
    // beforehand. A face through both points would go to the start slot.
    for (gcFace_w* f = body->getFirstFace(); f; f = f->getNextInBody()) {
        gcSurface_w* s = f->getSurface();
        const bool planar = s && s->identity() == gcSurface_w::planeType();
        if (!planar) {
            if (reference) reference->propagateEdgeIds(f, 0, nullptr, 0);
        } else if (slots) {
            if (f->isPointOn(points[0], kOnFace))
                slots[0] = f;
            else if (f->isPointOn(points[1], kOnFace))
                slots[1] = f;
        }
    }
    return body;
}

// The open side sheet closed with copies of the end sections: knitted on, else the sheet's faces
// closed into a solid. Null (the sheet used up) when neither works.
gcBody_w* capSideSheet(gcBody_w* sheet, gcBody_w* first, gcBody_w* last, gcFace_w** slots) {
    // The caps are copies because the knit may use up what it is given, while the sections have to
    // stay as they are.
    gcBody_w* caps[2] = {first ? first->copy(1, 0) : nullptr, last ? last->copy(1, 0) : nullptr};
    if (caps[0] || caps[1]) {
        // Kept for the second attempt, since a failed knit may leave the sheet changed or gone.
        gcBody_w* spare = sheet->copy(1, 0);
        gcBody_w* knitted = gc_knitEndCaps(caps[0], sheet, caps[1], slots, nullptr);
        if (knitted) {
            if (spare) spare->destroy(0);
            return knitted;
        }
        // The failed knit may already have destroyed some of these bodies, so each is checked
        // before it is destroyed.
        for (gcBody_w* b : {caps[0], caps[1], sheet})
            if (b && b->isValid()) b->destroy(0);
        if (!spare) return nullptr;
        sheet = spare;
    }
    // The centre of each end section goes to the solid maker; a missing section passes null
    // instead.
    mgPoint_c centres[2] = {first ? first->getCenter() : mgPoint_c(), last ? last->getCenter() : mgPoint_c()};
    gcBody_w* solid = gc_makeSolidFromFaces(sheet, first ? &centres[0] : nullptr, last ? &centres[1] : nullptr,
                                            nullptr, slots);
    // The sheet goes whether or not a solid came out, so the caller must not touch it after this
    // function.
    sheet->destroy(0);
    return solid;
}
}  // namespace

// Only the first edge of each section and the first guide are read. Sections may lack an edge
// array; points then stands in for them in the surface makers, which is why it must not be null.
gcBody_w* gc_makeBlendFromSingleEdgeLoops(int n, gcBody_w** sections, gcEdge_w*** edges, int g, gcCurve_w** guides,
                                          int** senses, mgPoint_c* points, int closed, int approx, gcBodyType bodyType,
                                          mgVector_c* endTangents, suObList* startFaces, suObList* endFaces,
                                          gcFace_w** endFaceSlots, utStatus_c* status) {
    if (n < 1 || !sections || !edges || !points) return fail(status, gcMsgLoftSideFailed);
    std::vector<gcEdge_w*> column(size_t(n), nullptr);
    for (int s = 0; s < n; ++s) column[size_t(s)] = edges[s] ? edges[s][0] : nullptr;
    // The edge whose identities the side faces take: the first section's, or the second's when the
    // first has none.
    gcEdge_w* reference = column[0] ? column[0] : (n > 1 ? column[1] : nullptr);
    const bool conditions =
        hasVector(endTangents, 0) || hasVector(endTangents, 1) || hasFaces(startFaces) || hasFaces(endFaces);
    gcCurve_w* guide = g > 0 && guides ? guides[0] : nullptr;

    gcSurface_w* surface = nullptr;
    // The two-section maker is given neither guide nor end conditions, so this shortcut holds only
    // without them and only for an open loft.
    if (n == 2 && !guide && !closed && !conditions) {
        // A section without senses counts as running forward, 1.
        int pair[2] = {senses && senses[0] ? senses[0][0] : 1, senses && senses[1] ? senses[1][0] : 1};
        gcSurface_w* made = nullptr;
        gcBody_w* body = nullptr;
        const int kind = gc_makeTwoSectionSideSurface(column[0], column[1], points, nullptr, nullptr, pair, bodyType,
                                                      &made, &body);
        if ((kind == gcSurface_w::cylinderType() || kind == gcSurface_w::coneType()) && body) {
            // The body is already the finished result, so the separate surface is not needed.
            if (made) made->destroy();
            if (endFaceSlots) endFaceSlots[0] = endFaceSlots[1] = nullptr;
            return finishCircularBody(body, reference, points, endFaceSlots);
        }
        if (kind > 0) {
            if (made) {
                // For other kinds only the surface is taken. It is copied because the body it may
                // belong to is destroyed just below; the capping then follows the general path.
                surface = made->copy();
                made->destroy();
            } else if (body && body->getFirstFace() && body->getFirstFace()->getSurface()) {
                surface = body->getFirstFace()->getSurface()->copy();
            }
        }
        if (body) body->destroy(0);
    }

    if (!surface) {
        // The edge's direction in its section face, so that the sections can be run through
        // consistently; 1 where there is no edge or no face.
        std::vector<int> dirs(size_t(n), 1);
        for (int s = 0; s < n; ++s) {
            gcFace_w* face = sections[s] ? sections[s]->getFirstFace() : nullptr;
            if (column[size_t(s)] && face) dirs[size_t(s)] = column[size_t(s)]->dirInFace(face);
        }
        // End conditions come before the guide: the guided maker takes none, so with both present
        // the surface is first lofted without the guide and then fitted to it further down.
        if (!guide || conditions) {
            surface = gc_makeLoftSurfaceThroughEdges(n, column.data(), dirs.data(), points, 0, closed, 0, approx,
                                                     endTangents, startFaces, endFaces);
        } else {
            int against = 0;
            int params = gc_sectionParamsAlongGuide(guide, n, points, closed, &against);
            // Parameters measured along a guide that runs against the sections do not fit, so the
            // guide is turned and measured again. It stays reversed for the caller.
            if (against) {
                guide->reverse();
                params = gc_sectionParamsAlongGuide(guide, n, points, closed, &against);
            }
            if (params == 0) return fail(status, gcMsgLoftGuideNoParams);
            surface = gc_makeGuidedLoftSurfaceThroughEdges(n, column.data(), dirs.data(), guide, nullptr, params,
                                                           closed, 1, approx);
            // The parameters are a kernel entity needed only while the surface is being made.
            deleteTag(params);
        }
        if (surface && guide && conditions) {
            // Marks the ends whose condition the fit has to keep: an end with an edge and with
            // either a tangent or faces. With only a start tangent the flags are 1 and 0.
            int keep[2] = {column[0] && (hasVector(endTangents, 0) || hasFaces(startFaces)),
                           column[size_t(n - 1)] && (hasVector(endTangents, 1) || hasFaces(endFaces))};
            gcBcurve_w* b = static_cast<gcBcurve_w*>(guide);
            // The guide is passed for both boundaries because the surface goes once round closed
            // edges, so its two side boundaries meet along the same curve.
            gcSurface_w* fitted = static_cast<gcBsurface_w*>(surface)->fitToBoundaryCurves(b, b, 1, keep);
            // The fit may return the same surface, which must then not be destroyed. If it returns
            // null the old surface is destroyed too, and the check below reports the failure.
            if (fitted != surface) surface->destroy();
            surface = fitted;
        }
    }
    if (!surface) return fail(status, gcMsgLoftSideFailed);

    if (closed) {
        // A loft closed on itself has no end faces to report.
        if (endFaceSlots) endFaceSlots[0] = endFaceSlots[1] = nullptr;
        gcBody_w* sheet = surface->makeSheet(1, 0, 1);
        if (!sheet) {
            // Without a sheet nothing has taken over the surface, so it is destroyed here.
            surface->destroy();
            return fail(status, gcMsgLoftSideFailed);
        }
        if (bodyType != gcSolidBody) return sheet;
        gcEntityList_c faces;
        sheet->getFaces(&faces);
        gcBody_w* body = gcBody_w::createBodyFromFaces(&faces, nullptr, 0, 0);
        faces.destroy();
        // The sheet was only the source of the faces and goes whether or not a body was made.
        sheet->destroy(0);
        if (!body) return fail(status, gcMsgLoftSideFailed);
        if (reference) reference->propagateEdgeIds(body, 0, nullptr, 0, 1);
        return body;
    }

    // The sheet is built on a copy and the original goes at once, so from here on only the copy
    // has to be cleaned up on failure.
    gcSurface_w* copy = surface->copy();
    surface->destroy();
    gcBody_w* sheet = copy ? copy->makeSheet(1, 0, 1) : nullptr;
    if (!sheet) {
        if (copy) copy->destroy();
        return fail(status, gcMsgLoftSideFailed);
    }
    // Done while the body is still the bare side sheet, before any cap faces are added to it.
    if (reference) reference->propagateEdgeIds(sheet, 1, nullptr, 0, 1);
    if (bodyType == gcSheetBody) return sheet;
    // The sheet is used up here even on failure, so there is nothing left to destroy when null
    // comes back.
    gcBody_w* solid = capSideSheet(sheet, sections[0], sections[n - 1], endFaceSlots);
    return solid ? solid : fail(status, gcMsgLoftNotClosed);
}
