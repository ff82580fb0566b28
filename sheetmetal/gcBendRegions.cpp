// The bend record's side of the regions: its two region links, the region questions it
// answers for itself and its adjacent bends, the bend line in the flat layout with the
// fold-up records, and the other faces found again after the part's faces were rebuilt.
#include "sheetmetal/gcBendData.h"
#include "sheetmetal/gcBendDataInternal.h"
#include "sheetmetal/gcBendFinder.h"
#include "sheetmetal/gcFoldUpData.h"
#include "sheetmetal/smgRegion.h"
#include "sheetmetal/smgRegionLink.h"
#include "brep/gcBody.h"
#include "brep/gcCoEdge.h"
#include "brep/gcFace.h"
#include "brep/gcSheet.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcEntityList.h"
#include "mathgeom/mgBBox.h"
#include "mathgeom/mgPlane.h"
#include "mathgeom/mgXformBuild.h"
#include <cmath>

using smBend::faceOfCoedge;

// ---- Region links and region questions ----------------------------------------------------

void gcBendData_c::setFixedRegionLink(smgRegionLink_c* link) {
    // The bend owns its links, so a replaced one is deleted here. Setting the link it already
    // holds must not delete it, or the member would point at freed memory.
    if (link != fixedRegionLink) delete fixedRegionLink;
    fixedRegionLink = link;
}

void gcBendData_c::setMovingRegionLink(smgRegionLink_c* link) {
    if (link != movingRegionLink) delete movingRegionLink;
    movingRegionLink = link;
}

smgRegion_c* gcBendData_c::getFixedRegion() const {
    return fixedRegionLink != nullptr ? fixedRegionLink->getRegion() : nullptr;
}

smgRegion_c* gcBendData_c::getMovingRegion() const {
    return movingRegionLink != nullptr ? movingRegionLink->getRegion() : nullptr;
}

// Asks this bend's own two regions first, then each adjacent bend in turn, which asks its own
// adjacent bends the same way. A bend without a link yields a null region that equals a null
// argument, so computeFlatXform tests its region before it asks.
int gcBendData_c::isRegionUsed(const smgRegion_c* region) const {
    if (region == getFixedRegion() || region == getMovingRegion()) return 1;
    for (INT_PTR i = 0; i < adjacentBends.GetSize(); ++i)
        if (adjacentAt(i)->isRegionUsed(region)) return 1;
    return 0;
}

int gcBendData_c::isMovingRegion(const smgRegion_c* region) const {
    if (region == getMovingRegion()) return 1;
    for (INT_PTR i = 0; i < adjacentBends.GetSize(); ++i)
        if (adjacentAt(i)->isMovingRegion(region)) return 1;
    return 0;
}

// When the region is one of this bend's own, the answer is final, even if the link across is
// missing and the result is null. A null from an adjacent bend only moves the search on to the
// next.
smgRegion_c* gcBendData_c::getOtherRegion(const smgRegion_c* region) const {
    if (region == getFixedRegion()) return getMovingRegion();
    if (region == getMovingRegion()) return getFixedRegion();
    for (INT_PTR i = 0; i < adjacentBends.GetSize(); ++i)
        if (smgRegion_c* other = adjacentAt(i)->getOtherRegion(region)) return other;
    return nullptr;
}

// Returns how many regions were new to the list: a fixed region shared by several bends, or
// already in the list, counts once.
int gcBendData_c::getFixedRegions(suPtrArray& regions) const {
    int added = regions.addUnique(getFixedRegion());
    for (INT_PTR i = 0; i < adjacentBends.GetSize(); ++i) added += regions.addUnique(adjacentAt(i)->getFixedRegion());
    return added;
}

// ---- The region's walk to the fixed region ------------------------------------------------

void smgRegion_c::computeFlatXform(const suPtrArray& stopAt, const suTypedPtrArray<gcBendData_c>& bends,
                                   mgXform_c& xform) const {
    // Links that form a cycle would make the walk go round for ever: a region is left once.
    suPtrArray visited;
    const smgRegion_c* region = this;
    // The walk ends at a region in stopAt, at a bend without a fixed region, or at a region met
    // before. The caller's xform is multiplied on and never reset, so it has to come in with the
    // wanted start value.
    while (region != nullptr && !stopAt.isIn(region) && visited.addUnique(const_cast<smgRegion_c*>(region))) {
        const gcBendData_c* crossed = nullptr;
        for (INT_PTR i = 0; i < bends.GetSize() && crossed == nullptr; ++i) {
            const gcBendData_c* b = bends.GetAt(i);
            if (b != nullptr && b->isRegionUsed(region) && b->isMovingRegion(region)) crossed = b;
        }
        // No bend moves this region, so the walk has arrived; xform keeps the steps gathered so
        // far.
        if (crossed == nullptr || crossed->getMovingRegionLink() == nullptr) return;
        // The factors follow the walk outward from this region. If C moves against B and B against
        // A, starting at C gives xform * X(C) * X(B), which takes C into B's place first and then
        // into A's.
        xform *= crossed->getMovingRegionLink()->getXform();
        region = crossed->getFixedRegion();
    }
}

// ---- Bend line in the flat layout ---------------------------------------------------------

namespace {

mgPoint_c midPoint(const mgPoint_c& a, const mgPoint_c& b) {
    return mgPoint_c((a.x + b.x) / 2.0, (a.y + b.y) / 2.0, (a.z + b.z) / 2.0);
}

}  // namespace

void gcBendData_c::makeFlatBendLine() {
    mgPoint_c p0, p1, q0, q1;
    if (coedge[fixedSide] != nullptr) coedge[fixedSide]->getEndPts(&p0, &p1);
    if (coedge[movingSide] != nullptr) coedge[movingSide]->getEndPts(&q0, &q1);
    // The moving side's end points are brought to the fixed side's place through the link before
    // the two sides are averaged; without a link they are taken where they are.
    if (movingRegionLink != nullptr) {
        q0 *= movingRegionLink->getXform();
        q1 *= movingRegionLink->getXform();
    }
    // The two coedges run against each other along the bend.
    bendLineStart = midPoint(p0, q1);
    // With p0 = (0,0,0), p1 = (10,0,0), q0 = (10,-2,0) and q1 = (0,-2,0) the line runs from
    // (0,-1,0) to (10,-1,0). Pairing p0 with q0 and p1 with q1 would shrink it to the single point
    // (5,-1,0).
    bendLineEnd = midPoint(p1, q0);
    if (const gcFace_w* f = getBendRegionFace(fixedSide)) preBendNormal = mgUnitVector_c(f->normal());
    for (INT_PTR i = 0; i < adjacentBends.GetSize(); ++i) adjacentAt(i)->makeFlatBendLine();
}

int gcBendData_c::makeBendLine2D() {
    makeFlatBendLine();
    const mgVector_c d = mgUnitVector_c(bendLineEnd - bendLineStart);
    const mgVector_c n = preBendNormal;
    // Takes out the part of the normal that runs along the bend line. For d = (1,0,0) and n =
    // (0.6,0,0.8) this leaves (0,0,0.8), which becomes the unit vector (0,0,1).
    const mgUnitVector_c straightNormal(n - (n % d) * d);
    setPreBendNormal(straightNormal);
    const mgVector_c nn = straightNormal;
    // The cross product of line and normal points across the bend: (1,0,0) and (0,0,1) give
    // (0,-1,0). The two subtractions after it clear what rounding left along either one, so the
    // three directions stay square to each other.
    mgVector_c f = d * nn;
    f = f - (f % d) * d;
    f = f - (f % nn) * nn;
    setFixedToMovingDir(mgUnitVector_c(f));
    return 1;
}

void gcBendData_c::moveToFlat2D() {
    const smgRegion_c* moving = getMovingRegion();
    if (moving != nullptr) {
        // The line was built in the fixed side's place. The inverse link transform takes it back
        // to where the moving region lies, and that region's flat transform then carries it into
        // the layout. The link needs no test of its own, as a moving region can only come from
        // one.
        const mgXform_c t = movingRegionLink->getXform().inverse() * moving->getFlatXform();
        bendLineStart *= t;
        bendLineEnd *= t;
        fixedToMovingDir *= t;
        preBendNormal *= t;
        pendingMoves.free();
    }
    // Each call applies the transform again to the stored values, so the line has to be rebuilt by
    // makeFlatBendLine before a second move.
    for (INT_PTR i = 0; i < adjacentBends.GetSize(); ++i) adjacentAt(i)->moveToFlat2D();
}

void gcBendData_c::setFoldUpData() {
    // The order matters: the line is built for this bend and its adjacent ones, then moved into
    // the layout, and only then are the fold-up records made from the bends.
    makeBendLine2D();
    moveToFlat2D();
    rebuildFoldUpData();
}

void gcBendData_c::rebuildFoldUpData() {
    // The bend owns its record. Pointers to the old one are invalid after this call.
    delete foldUpData;
    foldUpData = new gcFoldUpData_c(this);
    for (INT_PTR i = 0; i < adjacentBends.GetSize(); ++i) adjacentAt(i)->rebuildFoldUpData();
}

void gcBendData_c::updateFromFupData() {
    if (foldUpData != nullptr) {
        // Read first: the setters pass the directions on to the adjacent bends.
        const gcFoldUpData_c kept = *foldUpData;
        setBendLineStart(kept.getFlatBendLineStart());
        setBendLineEnd(kept.getFlatBendLineEnd());
        setFixedToMovingDir(kept.getFixedToMovingDir());
        setPreBendNormal(kept.getPreBendNormal());
    }
    // The adjacent bends come last, so a record of their own overrides the directions that the
    // setters above passed down to them. One without a record keeps those directions.
    for (INT_PTR i = 0; i < adjacentBends.GetSize(); ++i) adjacentAt(i)->updateFromFupData();
}

// ---- Other faces found again --------------------------------------------------------------

int gcBendData_c::startTrackingOFFaces() {
    for (int s = 0; s < 2; ++s) {
        gcFace_w* f = otherFace[s];
        // The face is marked with its own pointer, and updateOFFaces later searches the rebuilt
        // body for faces that carry this mark. By then the stored pointer serves as a search key,
        // not as a face to work on.
        if (f != nullptr) gcPointerAttrib_w::makeAttribute(f, gcPointerAttrib_w::trackFace2_ad, f);
        trackedOtherFace[s] = f;
    }
    for (INT_PTR i = 0; i < adjacentBends.GetSize(); ++i) adjacentAt(i)->startTrackingOFFaces();
    return 1;
}

namespace {

// The area of the overlap of two planar sheets (copies, so the sheets stay); 0 when the
// kernel does not answer with exactly one sheet.
double overlapArea(gcBody_w* a, gcBody_w* b) {
    gcBody_w* target = a->copy(gcCopyKeepFaceIds, gcCopyNoRefs);
    gcBody_w* tool = b->copy(gcCopyKeepFaceIds, gcCopyNoRefs);
    if (target == nullptr || tool == nullptr) {
        if (target != nullptr) target->destroy(1);
        if (tool != nullptr) tool->destroy(1);
        return 0.0;
    }
    suPtrArray results;
    gc_intersectBodies(target, tool, &results);
    double area = 0.0;
    if (results.GetSize() == 1) {
        auto* r = static_cast<gcBody_w*>(results.GetAt(0));
        // A failed calculation may have written something into area, so it is set back to 0.
        if (r->isSheet() && !r->calcMprop(&area, 0.0, nullptr, nullptr, nullptr, nullptr, nullptr)) area = 0.0;
    }
    // Every result, the target among them, and whatever a failed boolean left alive.
    for (INT_PTR i = 0; i < results.GetSize(); ++i) static_cast<gcBody_w*>(results.GetAt(i))->destroy(1);
    for (gcBody_w* b : {target, tool})
        if (b->isValid()) b->destroy(1);
    return area;
}

}  // namespace

namespace smBend {

gcFace_w* pickOppositeFace(gcFace_w* regionFace, gcEntityList_c& candidates, double thickness) {
    // A sole candidate is taken as it is; the tests of plane, distance and overlap below only
    // decide between several.
    if (candidates.count() == 1) return static_cast<gcFace_w*>(candidates.getAt(0));
    mgBBox_c box;
    if (regionFace == nullptr || !regionFace->isPlanar() || !regionFace->getBBox(&box)) return nullptr;
    const mgUnitVector_c n(regionFace->normal());
    const mgPlane_c plane(regionFace->anyPointOn(), n);
    gcFace_w* faces[1] = {regionFace};
    gcSheet_w* s = gcSheet_w::makeFromFaces(faces, 1, 0);
    if (s == nullptr) return nullptr;
    gcFace_w* choice = nullptr;
    double best = 0.0;
    for (int i = 0; i < candidates.count(); ++i) {
        auto* g = static_cast<gcFace_w*>(candidates.getAt(i));
        if (g == nullptr || !g->isPlanar() || !g->normal().isOppositeDirection(n)) continue;
        const mgPoint_c p = g->anyPointOn();
        mgPoint_c foot;
        plane.pointPerp(p, &foot);
        // The shift runs square to the region face's plane, so its length is the distance between
        // the two faces. With thickness 2, a region face at z = 0 and p = (5,5,-2), foot is
        // (5,5,0) and the shift (0,0,2) has length 2, so the face passes; a face at z = -3 is
        // dropped.
        const mgVector_c shift = foot - p;
        mgBBox_c gBox;
        if (std::fabs(shift.len() - thickness) > 1e-8 || !g->getBBox(&gBox)) continue;
        // Boxes are compared after the shift, which spares the costly sheet and boolean for faces
        // that lie elsewhere on the part.
        gBox += shift;
        if (!gBox.clash(&box)) continue;
        gcFace_w* gFaces[1] = {g};
        gcSheet_w* sheetG = gcSheet_w::makeFromFaces(gFaces, 1, 0);
        if (sheetG == nullptr) continue;
        double area = 0.0;
        // Once shifted, the sheet lies in the region face's plane, and the intersection is a flat
        // patch with an area. Sheet s can serve every candidate because overlapArea works on
        // copies.
        if (sheetG->applyXform(mg_TranslateXform(shift))) area = overlapArea(s, sheetG);
        sheetG->destroy(1);
        // The largest overlap wins, and of two equal ones the first. If none overlaps, the choice
        // stays null.
        if (area > 0.0 && area > best) {
            best = area;
            choice = g;
        }
    }
    s->destroy(1);
    return choice;
}

}  // namespace smBend

int gcBendData_c::updateOFFaces(double sheetThickness) {
    gcFace_w* r0 = getBendRegionFace(fixedSide);
    gcFace_w* r1 = getBendRegionFace(movingSide);
    gcBody_w* body = r0 != nullptr ? r0->getBody() : nullptr;
    if (body == nullptr) return 0;
    gcEntityList_c c0, c1;
    // Needs an earlier startTrackingOFFaces. When either search comes back empty, the function
    // returns before it touches otherFace.
    body->getFaceFromTrackingId2(trackedOtherFace[0], nullptr, nullptr, &c0);
    if (c0.count() == 0) return 0;
    body->getFaceFromTrackingId2(trackedOtherFace[1], nullptr, nullptr, &c1);
    if (c1.count() == 0) return 0;
    otherFace[0] = smBend::pickOppositeFace(r0, c0, sheetThickness);
    otherFace[1] = smBend::pickOppositeFace(r1, c1, sheetThickness);
    if (otherFace[0] == nullptr || otherFace[1] == nullptr) return 0;
    int all = 1;
    // The bitwise form calls each adjacent bend even after one has failed; a short-circuit &&
    // would leave the later ones with their old faces.
    for (INT_PTR i = 0; i < adjacentBends.GetSize(); ++i) all &= adjacentAt(i)->updateOFFaces(sheetThickness);
    return all;
}

int gcBendData_c::updateOFFacesOLD() {
    if (type != sharpBend) return 1;
    gcCoEdge_w* fixed = coedge[fixedSide];
    if (fixed == nullptr) return 0;
    // Finds the faces by evaluating the fixed edge afresh as a bend candidate, without the
    // tracking marks.
    smCandidateBend_s candidate(fixed->edge(), nullptr);
    if (!candidate.evaluate()) return 0;
    if (candidate.face == getBendRegionFace(fixedSide)) {
        otherFace[0] = candidate.oppositeFace[0];
        otherFace[1] = candidate.oppositeFace[1];
    } else if (candidate.face == getBendRegionFace(movingSide)) {
        // The candidate may have started from the moving side's face. Its opposite faces are then
        // in reverse order and are swapped, so that otherFace[0] still belongs to the fixed side.
        otherFace[0] = candidate.oppositeFace[1];
        otherFace[1] = candidate.oppositeFace[0];
    } else {
        return 0;
    }
    int all = 1;
    for (INT_PTR i = 0; i < adjacentBends.GetSize(); ++i) all &= adjacentAt(i)->updateOFFacesOLD();
    return all;
}
