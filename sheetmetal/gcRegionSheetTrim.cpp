// Region sheets cut back at the bend zone of a sharp bend: each loses half the zone width on
// its own side of the bend line, so that the connecting sheet between them gets the zone's
// flat width.
#include "sheetmetal/gcConnectingSheet.h"
#include "sheetmetal/gcBendData.h"
#include "sheetmetal/gcConnectingSheetInternal.h"
#include "sheetmetal/gcLineCut.h"
#include "sheetmetal/smgRegion.h"
#include "brep/gcBody.h"
#include "brep/gcCoEdge.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcSheet.h"
#include "geometry/gcCurve.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcFaceId.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgPlane.h"
#include "edsps/pk.h"
#include <cmath>

namespace {

// Shortens the two region sheets of a bend so that a connecting sheet fits between them.
// trimRegionSheets copies both sheets, finds where each side's line leaves its sheet, cuts the
// second copies there through gc_cutSheetAlongEdge, then marks and numbers the edges and hands the
// copies to the regions. The regions' own sheets stay untouched until both cuts have succeeded.
// Each line is clipped to its exits first, because an imprint that does not split the face removes
// nothing.
constexpr double kTol = 1e-8;
// How far past the cut the kept side is probed.
constexpr double kKeepNudge = 1e-6;
// The id an edge gets when nothing tells where it came from.
constexpr unsigned long kNoSourceId = 1;

bool hasEdgeId(gcEdge_w* edge) { return gcAttrib_w::getFromEntity(edge, gcFaceIdAttrib_w::edgeId_ad) != nullptr; }

bool hasTrackingMark(gcEdge_w* edge) {
    return gcAttrib_w::getFromEntity(edge, gcPointerAttrib_w::trackEdge_ad) != nullptr;
}

mgPlane_c planeOfFirstFace(gcBody_w* sheet) {
    gcFace_w* face = sheet->getFirstFace();
    if (face == nullptr) return mgPlane_c();
    return mgPlane_c(face->anyPointOn(), mgUnitVector_c(face->normal()));
}

// The line s-e projected onto the plane of the sheet's first face and replaced by its exits
// from that face; false when the face has no exit on either side, when the line crosses the
// outline more than once or leaves over an edge of another bend.
bool exitsOnSheet(gcBody_w* search, const mgPlane_c& plane, const gcBendData_c* bend, mgPoint_c& s, mgPoint_c& e) {
    gcFace_w* face = search->getFirstFace();
    if (face == nullptr) return false;
    mgPoint_c ps, pe;
    plane.pointPerp(s, &ps);
    plane.pointPerp(e, &pe);
    gcTopEnt_w* ents[2] = {nullptr, nullptr};
    int crossings = 0;
    mgPoint_c xs, xe;
    if (!gc_findNearestExits(ps, pe, face, &xs, &xe, ents, &crossings)) return false;
    if (ents[0] == nullptr || ents[1] == nullptr || crossings > 1) return false;
    // An edge marked with another bend belongs to that bend, so a cut must not end on it. Unmarked
    // edges, edges of this bend and exits that are not edges pass.
    for (gcTopEnt_w* ent : ents) {
        if (!ent->isEdge()) continue;
        auto* edge = static_cast<gcEdge_w*>(ent);
        if (hasTrackingMark(edge) && !smConnect::isTrackedBy(edge, bend)) return false;
    }
    s = xs;
    e = xe;
    return true;
}

// The line s-e made into an edge and the sheet cut along it; the scratch line is deleted.
gcBody_w* cutAlongLine(gcBody_w* sheet, const mgPoint_c& s, const mgPoint_c& e, const mgVector_c& keepDir,
                       gcEdge_w** cutEdge) {
    gcEdge_w* line = gcEdge_w::make(s, e);
    if (line == nullptr) return nullptr;
    gcBody_w* cut = gc_cutSheetAlongEdge(sheet, line, keepDir, cutEdge);
    line->destroy();
    return cut;
}

}  // namespace

// Changes the sheet in place and returns it. On null the sheet is still alive and may already
// carry imprinted edges, so the caller must discard it, as trimRegionSheets does with its copies.
gcBody_w* gc_cutSheetAlongEdge(gcBody_w* sheet, gcEdge_w* lineEdge, const mgVector_c& keepDir, gcEdge_w** cutEdge) {
    if (cutEdge != nullptr) *cutEdge = nullptr;
    if (sheet == nullptr || lineEdge == nullptr) return nullptr;
    gcCurve_w* curve = lineEdge->makeTrimmedCurve();
    if (curve == nullptr) return nullptr;
    const int curveTag = curve->tag();
    int made = 0;
    PK_ENTITY_t* imprinted = nullptr;
    const PK_ERROR_code_t fault = gc_kernelCall(
        [&] { return PK_BODY_imprint_curves_normal(sheet->tag(), 1, &curveTag, kTol, &made, &imprinted); });
    curve->destroy();
    gcEntityList_c newEdges;
    for (int i = 0; fault == 0 && i < made && imprinted != nullptr; ++i) newEdges.add(gc_wrap<gcEdge_w>(imprinted[i]));
    gc_MemoryFree(imprinted);
    if (fault != 0 || newEdges.count() == 0) return nullptr;

    auto* e = static_cast<gcEdge_w*>(newEdges.getAt(0));
    // Only an edge with a face on both sides parts the sheet. With one such edge among three that
    // one is taken, with two the cut is ambiguous and fails, and with none the first edge goes on
    // to the checks below.
    if (newEdges.count() > 1) {
        int twoFaced = 0;
        for (int i = 0; i < newEdges.count(); ++i) {
            auto* c = static_cast<gcEdge_w*>(newEdges.getAt(i));
            gcFace_w* faces[2] = {nullptr, nullptr};
            int n = 0;
            c->getTwoAdjacentFaces(faces, &n);
            if (n == 2) {
                e = c;
                ++twoFaced;
            }
        }
        if (twoFaced > 1) return nullptr;
    }
    // Set before the checks below, so the edge may since have been merged away; callers test
    // isValid before using it.
    if (cutEdge != nullptr) *cutEdge = e;

    gcFace_w* faces[2] = {nullptr, nullptr};
    int n = 0;
    e->getTwoAdjacentFaces(faces, &n);
    if (n == 1) {
        // A cut that ends inside the face leaves a dangling edge.
        gcCoEdge_w* c = smConnect::finOf(e);
        if (c == nullptr || c->next() == nullptr || c->previous() == nullptr) e->merge(nullptr);
        return sheet;
    }
    if (n != 2) return nullptr;
    mgPoint_c mid;
    lineEdge->getMidData(&mid, nullptr, nullptr);
    // For a line along x = 0 and keepDir (1, 0, 0) the probe lies at x = 0.000001, and the face
    // holding it is kept. The step scales with the length of keepDir. A probe in neither face
    // fails the cut.
    const mgPoint_c probe = mid + kKeepNudge * keepDir;
    const auto inside = [&](gcFace_w* f) {
        const int where = f->isPointOn(probe);
        return where == 1 || where == 3;
    };
    gcFace_w* drop = inside(faces[0]) ? faces[1] : inside(faces[1]) ? faces[0] : nullptr;
    if (drop == nullptr) return nullptr;
    return smConnect::deleteSheetFace(drop) ? sheet : nullptr;
}

// Ids already present are kept; missing ones come from the matched edge of reference, together
// with its bend mark. An edge without such a match gets kNoSourceId and turns the result to 0. A
// null reference matches nothing, so all edges still lacking an id end that way.
int gc_copyEdgeIds(gcBody_w* body, gcBody_w* reference) {
    if (body == nullptr) return 0;
    int count = 0;
    gcEdge_w** edges = nullptr;
    body->getEdges(&count, &edges);
    bool missed = false;
    for (int i = count - 1; i >= 0 && edges != nullptr; --i) {
        gcEdge_w* edge = edges[i];
        if (hasEdgeId(edge)) continue;
        gcEdge_w* match = gc_findMatchedEdge(edge, reference, nullptr);
        if (match != nullptr && hasEdgeId(match)) {
            edge->assignId(match->getId());
            if (hasTrackingMark(match)) {
                auto* mark = static_cast<gcPointerAttrib_w*>(gcAttrib_w::getFromEntity(match, gcPointerAttrib_w::trackEdge_ad));
                gcPointerAttrib_w::makeAttribute(edge, gcPointerAttrib_w::trackEdge_ad, mark->getPointer());
            }
        } else {
            edge->assignId(kNoSourceId);
            missed = true;
        }
    }
    gc_MemoryFree(edges);
    return missed ? 0 : 1;
}

int gcBendData_c::trimRegionSheets(const smgCSHelper_c& cs, double factor) {
    const double w = cs.zoneWidth * factor;
    if (std::fabs(cs.lengthA) < kTol && w < kTol) return csNothingToMake;
    smgRegion_c* fixedRegion = getFixedRegion();
    smgRegion_c* movingRegion = getMovingRegion();
    gcBody_w* fixedSheet = smConnect::regionSheet(fixedRegion);
    gcBody_w* movingSheet = smConnect::regionSheet(movingRegion);
    gcCoEdge_w* cF = findBendCoedge(fixedSheet);
    gcCoEdge_w* cM = findBendCoedge(movingSheet);
    if (cF == nullptr || cM == nullptr) return csFailed;
    // The cut edges below take over these ids from the old bend edges; 0 stands for none.
    const unsigned long idF = hasEdgeId(cF->edge()) ? cF->edge()->getId() : 0;
    const unsigned long idM = hasEdgeId(cM->edge()) ? cM->edge()->getId() : 0;

    // Each side gets two copies: f1 and m1 serve the exit search and are thrown away, f2 and m2
    // are cut and become the new sheets.
    gcBody_w* f1 = fixedSheet->copy(1, 1);
    gcBody_w* f2 = fixedSheet->copy(1, 1);
    gcBody_w* m1 = movingSheet->copy(1, 1);
    gcBody_w* m2 = movingSheet->copy(1, 1);
    if (f1 == nullptr || f2 == nullptr || m1 == nullptr || m2 == nullptr) {
        smConnect::destroyBodies({f1, f2, m1, m2});
        return csFailed;
    }
    mgPoint_c mS, mE, fS, fE, lS, lE;
    computeBendRegionLines(mS, mE, fS, fE, lS, lE, w, 0, 0);
    // Each side's line is searched on its own sheet's plane.
    if (!exitsOnSheet(m1, planeOfFirstFace(m1), this, mS, mE) ||
        !exitsOnSheet(f1, planeOfFirstFace(f1), this, fS, fE)) {
        smConnect::destroyBodies({f1, f2, m1, m2});
        return csFailed;
    }
    smConnect::destroyBodies({f1, m1});

    gcEdge_w *oF = nullptr, *oM = nullptr;
    // Each sheet keeps the side away from the bend, hence the opposite signs. When the fixed cut
    // fails, the moving one is not tried and both copies go.
    gcBody_w* cutF = cutAlongLine(f2, fS, fE, -fixedToMovingDir, &oF);
    gcBody_w* cutM = cutF != nullptr ? cutAlongLine(m2, mS, mE, fixedToMovingDir, &oM) : nullptr;
    if (cutF == nullptr || cutM == nullptr) {
        smConnect::destroyBodies({f2, m2});
        return csFailed;
    }
    // With this mark, a later trim for another bend refuses a line that leaves the sheet over the
    // new edge.
    for (gcEdge_w* o : {oF, oM})
        if (o != nullptr && o->isValid() && !hasTrackingMark(o)) smConnect::trackBy(o, this);
    // Must come before gc_copyEdgeIds, which would otherwise give the cut edges kNoSourceId
    // instead of the bend edge's id.
    if (oF != nullptr && oF->isValid() && !hasEdgeId(oF)) oF->assignId(idF);
    if (oM != nullptr && oM->isValid() && !hasEdgeId(oM)) oM->assignId(idM);
    gc_copyEdgeIds(cutM, nullptr);
    gc_copyEdgeIds(cutF, nullptr);

    cutF->mend(0);
    cutM->mend(0);
    // The regions now own the copies and delete their former sheets, so cF, cM, fixedSheet and
    // movingSheet are dead from here on.
    fixedRegion->setSheet(static_cast<gcSheet_w*>(cutF));
    movingRegion->setSheet(static_cast<gcSheet_w*>(cutM));
    return csSheetMade;
}
