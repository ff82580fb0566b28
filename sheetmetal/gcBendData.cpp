// The bend record: construction, sides, values, adjacent bends, pending transforms, face marks,
// validity and sameness.
#include "sheetmetal/gcBendData.h"
#include "sheetmetal/gcBendDataInternal.h"
#include "sheetmetal/gcCoedgeTracker.h"
#include "sheetmetal/gcFaceProximity.h"
#include "sheetmetal/gcFoldUpData.h"
#include "sheetmetal/smgRegionLink.h"
#include "brep/gcBody.h"
#include "brep/gcCoEdge.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcLoop.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcEntityList.h"
#include "mathgeom/mgPlane.h"
#include <utility>

namespace smBend {

// The direction runs from the start point to the end point; a null coedge gives the default
// vector.
mgUnitVector_c coedgeDirection(const gcCoEdge_w* coedge) {
    if (coedge == nullptr) return mgUnitVector_c();
    mgPoint_c start, end;
    coedge->getEndPts(&start, &end);
    return mgUnitVector_c(end - start);
}

// Validity is tested before the loop is asked for, so a coedge that has gone invalid gives null
// like a missing one.
gcFace_w* faceOfCoedge(const gcCoEdge_w* coedge) {
    if (coedge == nullptr || !coedge->isValid()) return nullptr;
    gcLoop_w* loop = coedge->loop();
    return loop != nullptr ? loop->face() : nullptr;
}

// A coedge without a partner gives null, through the null test in faceOfCoedge.
gcFace_w* faceAcrossCoedge(const gcCoEdge_w* coedge) {
    if (coedge == nullptr) return nullptr;
    return faceOfCoedge(coedge->partner());
}

// A mark can be destroyed while a bend still holds its address, so the pointer is read only from a
// valid mark.
void* markPointer(const gcPointerAttrib_w* mark) {
    if (mark == nullptr || !mark->isValid()) return nullptr;
    return mark->getPointer();
}

}  // namespace smBend

using namespace smBend;

namespace {

// The unit normal of a planar face; (0, 0, 0) for any other face or none.
mgUnitVector_c faceNormal(const gcFace_w* face) {
    return face != nullptr ? mgUnitVector_c(face->normal()) : mgUnitVector_c();
}

// Marks the entity with a pointer attribute of the definition holding the pointer.
gcPointerAttrib_w* markWith(gcTopEnt_w* entity, gcAttribDef_w* def, void* pointer) {
    // Lets setFaceMarks pass on a neighbour face that does not exist; the mark is then null.
    if (entity == nullptr) return nullptr;
    return gcPointerAttrib_w::makeAttribute(entity, def, pointer);
}

}  // namespace

// ---- Construction -------------------------------------------------------------------------

gcBendData_c::gcBendData_c(type_e type) : type(type) {}

// Trackers, region links and fold-up data are owned and deleted. The sheets and the adjacent bends
// are only dropped from their lists: destroyConnectingSheets must be called for the bodies, and
// the bends belong to someone else.
gcBendData_c::~gcBendData_c() {
    deleteFaceMarks();
    delete movingTracker;
    delete fixedTracker;
    delete fixedRegionLink;
    delete movingRegionLink;
    delete foldUpData;
    pendingMoves.free();
    connectingSheets.RemoveAll();
    adjacentBends.RemoveAll();
}

void gcBendData_c::init(gcCoEdge_w* movingCoedge, gcCoEdge_w* fixedCoedge, gcFace_w* movingOtherFace,
                        gcFace_w* fixedOtherFace, double sheetThickness) {
    coedge[movingSide] = movingCoedge;
    coedge[fixedSide] = fixedCoedge;
    otherFace[movingSide] = movingOtherFace;
    otherFace[fixedSide] = fixedOtherFace;
    thickness = sheetThickness;
    // The sides and the thickness must be in place before the angle and the side data are
    // computed.
    computeBendAngle();
    updateSideData();
}

void gcBendData_c::initPreMade(gcFace_w* bendFace, gcCoEdge_w* movingCoedge, gcCoEdge_w* fixedCoedge,
                               gcFace_w* movingOtherFace, gcFace_w* fixedOtherFace, double sheetThickness) {
    // Stored ahead of init, so the face is already known while init computes the angle and the
    // side data.
    preMadeBendFace = bendFace;
    init(movingCoedge, fixedCoedge, movingOtherFace, fixedOtherFace, sheetThickness);
    thickness = sheetThickness;
}

// ---- Sides --------------------------------------------------------------------------------

void gcBendData_c::setCoedges(gcCoEdge_w* moving, gcCoEdge_w* fixed) {
    coedge[movingSide] = moving;
    coedge[fixedSide] = fixed;
    // Only the side data is refreshed; the bend angle and the other faces keep their values.
    updateSideData();
}

gcFace_w* gcBendData_c::getBendRegionFace(side_e side) const { return faceOfCoedge(coedge[sideIndex(side)]); }

// Gathers this bend's face and then those of the adjacent bends, each face once. A side without a
// face contributes a null entry, because addUnique stores null like any other pointer.
void gcBendData_c::getAllBendRegionFaces(side_e side, suPtrArray& faces) const {
    faces.addUnique(getBendRegionFace(side));
    for (INT_PTR i = 0; i < adjacentBends.GetSize(); ++i) adjacentAt(i)->getAllBendRegionFaces(side, faces);
}

void gcBendData_c::getAllBendRegionOtherFaces(side_e side, suPtrArray& faces) const {
    faces.addUnique(getBendRegionOtherFace(side));
    for (INT_PTR i = 0; i < adjacentBends.GetSize(); ++i) adjacentAt(i)->getAllBendRegionOtherFaces(side, faces);
}

namespace {

// Whether the face is among those a collector of the bend gathers.
int gathers(const gcBendData_c& bend, void (gcBendData_c::*collect)(suPtrArray&) const, const gcFace_w* face) {
    // The faces are gathered afresh on each call, so the answer follows the current coedges and
    // adjacent bends.
    suPtrArray faces;
    (bend.*collect)(faces);
    return faces.isIn(face);
}

}  // namespace

int gcBendData_c::isFixedFace(const gcFace_w* face) const { return gathers(*this, &gcBendData_c::getAllFacesToFix, face); }

int gcBendData_c::isMovingFace(const gcFace_w* face) const {
    return gathers(*this, &gcBendData_c::getAllFacesToMove, face);
}

int gcBendData_c::isOtherFixedFace(const gcFace_w* face) const {
    return gathers(*this, &gcBendData_c::getAllOtherFacesToFix, face);
}

int gcBendData_c::isOtherMovingFace(const gcFace_w* face) const {
    return gathers(*this, &gcBendData_c::getAllOtherFacesToMove, face);
}

// ---- Values passed on to the adjacent bends -----------------------------------------------

void gcBendData_c::setFixedToMovingDir(const mgUnitVector_c& dir) {
    fixedToMovingDir = dir;
    for (INT_PTR i = 0; i < adjacentBends.GetSize(); ++i) adjacentAt(i)->setFixedToMovingDir(dir);
}

void gcBendData_c::setPreBendNormal(const mgUnitVector_c& normal) {
    preBendNormal = normal;
    for (INT_PTR i = 0; i < adjacentBends.GetSize(); ++i) adjacentAt(i)->setPreBendNormal(normal);
}

void gcBendData_c::setUnBendData(moOneBend_c* data) {
    // The whole group shares one pointer, which the destructor does not delete.
    unBendData = data;
    for (INT_PTR i = 0; i < adjacentBends.GetSize(); ++i) adjacentAt(i)->setUnBendData(data);
}

void gcBendData_c::destroyConnectingSheets() {
    for (INT_PTR i = 0; i < connectingSheets.GetSize(); ++i)
        if (gcBody_w* sheet = static_cast<gcBody_w*>(connectingSheets.GetAt(i))) sheet->destroy(1);
    // The list is emptied so that it keeps no pointers to destroyed bodies.
    connectingSheets.RemoveAll();
}

// ---- Adjacent bends and sides -------------------------------------------------------------

void gcBendData_c::addAdjacentBend(gcBendData_c* other) {
    // A bend in its own group would make every passed-on operation recurse without end.
    if (other == nullptr || other == this) return;
    // Takes over the other bend's group as well, which keeps the group one level deep. If this
    // bend lists B and C arrives listing D, this list becomes B, C, D and C's list is emptied.
    adjacentBends.addUnique(other);
    for (INT_PTR i = 0; i < other->adjacentBends.GetSize(); ++i) {
        gcBendData_c* b = other->adjacentAt(i);
        // The other bend may already list this one; adding it would put the bend into its own
        // group.
        if (b != this) adjacentBends.addUnique(b);
    }
    // Without this, C would still pass operations on to D, and D would receive them twice.
    other->adjacentBends.RemoveAll();
}

void gcBendData_c::getAdjacentCoedges(const gcCoEdge_w* c, suPtrArray* out) const {
    if (out == nullptr) return;
    // A coedge that is not the moving one counts as the fixed one, unknown coedges included.
    const int side = c == coedge[movingSide] ? movingSide : fixedSide;
    for (INT_PTR i = 0; i < adjacentBends.GetSize(); ++i) out->Add(adjacentAt(i)->coedge[side]);
}

// Exchanges coedges and other faces, then recomputes what depends on the side. Adjacent bends swap
// too, so the group keeps agreeing on which side moves.
void gcBendData_c::swapFixedAndMoving() {
    std::swap(coedge[fixedSide], coedge[movingSide]);
    std::swap(otherFace[fixedSide], otherFace[movingSide]);
    computeBendAngle();
    updateSideData();
    for (INT_PTR i = 0; i < adjacentBends.GetSize(); ++i) adjacentAt(i)->swapFixedAndMoving();
}

namespace {

// The unit direction of the bend's fixed coedge when it has two distinct end points.
bool fixedCoedgeDirection(const gcCoEdge_w* fixed, mgVector_c* dir) {
    if (fixed == nullptr) return false;
    mgPoint_c start, end;
    // Both end points are needed; with fewer the difference would not be a direction.
    if (fixed->getEndPts(&start, &end) != 2) return false;
    mgVector_c d = end - start;
    // Coincident end points have no direction to normalize.
    if (d.isNull()) return false;
    *dir = mgUnitVector_c(d);
    return true;
}

}  // namespace

// Makes the adjacent bends agree with this one on the direction of the fixed coedge. This bend is
// the reference and is never swapped.
void gcBendData_c::alignSidesOnAdjacentBends() {
    mgVector_c d;
    if (adjacentBends.IsEmpty() || !fixedCoedgeDirection(coedge[fixedSide], &d)) return;
    for (INT_PTR i = 0; i < adjacentBends.GetSize(); ++i) {
        gcBendData_c* b = adjacentAt(i);
        mgVector_c bd;
        // A bend without a usable direction ends the pass; it and the bends after it stay as they
        // are.
        if (!fixedCoedgeDirection(b->coedge[fixedSide], &bd)) return;
        // Parallel is not enough: with d (1,0,0), a bend at (-1,0,0) is swapped.
        if (!bd.isSameDirection(d)) b->swapFixedAndMoving();
    }
}

// ---- Pending transforms -------------------------------------------------------------------

void gcBendData_c::update(gcBody_w* body, mgXform_c& xform) {
    // When the search finds no face for this bend in the body, an identity transform is queued, so
    // the move has no effect on the bend.
    mgXform_c kept = gc_findFaceNearestBendLine(body, *this, 0, nullptr) != nullptr ? xform : mgXform_c();
    // The moves are rigid; a perspective record would be copied into the block by its bytes
    // and left dangling there.
    kept.deletePerspectiveInfo();
    pendingMoves.Add(kept);
    // Adjacent bends take this bend's decision without a search of their own, so one move adds the
    // same entry to each of them.
    for (INT_PTR i = 0; i < adjacentBends.GetSize(); ++i) adjacentAt(i)->pendingMoves.Add(kept);
}

// Brings the bend line and both directions up to date by applying the queued moves as one product,
// oldest first. Moves of 10 in x and then 5 in y take a bend line start at (0,0,0) to (10,5,0).
void gcBendData_c::moveToCurPlace() {
    mgXform_c total;
    for (int i = 0; i < pendingMoves.getSize(); ++i) total *= pendingMoves[i];
    bendLineStart *= total;
    bendLineEnd *= total;
    fixedToMovingDir *= total;
    preBendNormal *= total;
    // Emptying the queue makes a second call harmless: the product is then the identity.
    pendingMoves.free();
    // Each adjacent bend applies its own queue, which update filled.
    for (INT_PTR i = 0; i < adjacentBends.GetSize(); ++i) adjacentAt(i)->moveToCurPlace();
}

// ---- Face marks ---------------------------------------------------------------------------

void gcBendData_c::setFaceMarks(int moving) {
    const int s = moving != 0 ? movingSide : fixedSide;
    // In the mark arrays slot 0 is the moving side and slot 1 the fixed side, whatever values the
    // side constants have; getStartFace and getEndFace use the same slots.
    const int k = s == movingSide ? 0 : 1;
    gcCoEdge_w* c = coedge[s];
    if (c == nullptr) return;
    gcFace_w* region = faceOfCoedge(c);
    // The region face uses the second tracking definition, the neighbours the first, so the two
    // searches do not mix.
    topFaceMark[k] = markWith(region, gcPointerAttrib_w::trackFace2_ad, region);
    gcFace_w* before = faceAcrossCoedge(c->previous());
    startFaceMark[k] = markWith(before, gcPointerAttrib_w::trackFace_ad, before);
    gcFace_w* after = faceAcrossCoedge(c->next());
    endFaceMark[k] = markWith(after, gcPointerAttrib_w::trackFace_ad, after);
    for (INT_PTR i = 0; i < adjacentBends.GetSize(); ++i) adjacentAt(i)->setFaceMarks(moving);
}

// Only forgets the marks; the attributes stay on their faces. deleteFaceMarks is the one that
// destroys them.
void gcBendData_c::initFaceMarks() {
    for (int k = 0; k < 2; ++k) topFaceMark[k] = startFaceMark[k] = endFaceMark[k] = nullptr;
}

void gcBendData_c::deleteFaceMarks() {
    gcPointerAttrib_w** marks[] = {&topFaceMark[0], &topFaceMark[1], &startFaceMark[0],
                                   &startFaceMark[1], &endFaceMark[0], &endFaceMark[1]};
    for (gcPointerAttrib_w** mark : marks) {
        // A mark that is no longer valid must not be destroyed again, so only the pointer is
        // cleared.
        if (*mark != nullptr && (*mark)->isValid()) (*mark)->destroy();
        *mark = nullptr;
    }
}

// The key here is the bend's own address, unlike the region marks, which hold a face address under
// the same definition. The mark is not kept in topFaceMark, so deleteFaceMarks does not reach it;
// wipeTopFaces does.
void gcBendData_c::setTopFaceMark(gcFace_w* face) { markWith(face, gcPointerAttrib_w::trackFace2_ad, this); }

gcFace_w* gcBendData_c::getTopFace(const gcBody_w* body, gcEntityList_c* list) const {
    if (body == nullptr) return nullptr;
    gcBody_w* b = const_cast<gcBody_w*>(body);
    int count = 0;
    gcEntityList_c found;
    // The bend's address is the key that setTopFaceMark stored; the call also reports how many
    // faces carry it.
    gcFace_w* first = b->getFaceFromTrackingId2(const_cast<gcBendData_c*>(this), nullptr, &count, &found);
    if (count >= 2 && !adjacentBends.IsEmpty()) {
        // Of a group's top faces, the one beside the moving side's region face.
        void* movingRegion = markPointer(topFaceMark[0]);
        gcFace_w* r = movingRegion != nullptr
                          ? b->getFaceFromTrackingId2(movingRegion, markPointer(topFaceMark[1]), nullptr, nullptr)
                          : nullptr;
        if (r != nullptr) {
            for (int i = 0; i < found.count(); ++i) {
                gcFace_w* f = static_cast<gcFace_w*>(found.getAt(i));
                // Sharing an edge with the region face is the test for lying beside it.
                if (gcFace_w::commonEdge(f, r, nullptr) != nullptr) {
                    if (list != nullptr) list->append(&found);
                    return f;
                }
            }
        }
        return first;
    }
    if (list != nullptr) list->append(&found);
    return first;
}

// Removes this bend's top face marks from the body's faces and leaves the faces themselves alone.
void gcBendData_c::wipeTopFaces(const gcBody_w* body) {
    gcEntityList_c faces;
    getTopFace(body, &faces);
    for (int i = 0; i < faces.count(); ++i) {
        gcAttrib_w** attribs = nullptr;
        int n = gcAttrib_w::getAllFromEntity(faces.getAt(i), gcPointerAttrib_w::trackFace2_ad, &attribs);
        for (int j = 0; j < n && attribs != nullptr; ++j) {
            gcPointerAttrib_w* mark = static_cast<gcPointerAttrib_w*>(attribs[j]);
            // A face may carry marks of other bends or a region mark under the same definition;
            // comparing the pointer spares those.
            if (mark->getPointer() == this) mark->destroy();
        }
        // The attribute array is allocated for each face and must be released on each pass.
        gcAttrib_w::freeAttribList(attribs);
    }
}

// Finds the face by the key in the mark, so the mark must still be valid and setFaceMarks must
// have run for this side; otherwise the result is null.
gcFace_w* gcBendData_c::getStartFace(const gcBody_w* body, int moving) const {
    void* mark = markPointer(startFaceMark[moving != 0 ? 0 : 1]);
    if (body == nullptr || mark == nullptr) return nullptr;
    return const_cast<gcBody_w*>(body)->getFaceFromTrackingId(mark, nullptr, nullptr, nullptr);
}

gcFace_w* gcBendData_c::getEndFace(const gcBody_w* body, int moving) const {
    void* mark = markPointer(endFaceMark[moving != 0 ? 0 : 1]);
    if (body == nullptr || mark == nullptr) return nullptr;
    return const_cast<gcBody_w*>(body)->getFaceFromTrackingId(mark, nullptr, nullptr, nullptr);
}

// ---- Validity and sameness ----------------------------------------------------------------

int gcBendData_c::isValid() const {
    for (int s = 0; s < 2; ++s) {
        if (coedge[s] == nullptr || !coedge[s]->isValid()) return 0;
        gcFace_w* region = faceOfCoedge(coedge[s]);
        if (region == nullptr || !region->isValid()) return 0;
        if (!end[s].isValid()) return 0;
    }
    return 1;
}

// Pairs region face with region face and other face with other face, in both directions. A face
// outside these four gives null.
gcFace_w* gcBendData_c::faceAcross(const gcFace_w* a) const {
    // Without this a null argument would match a side whose face is missing.
    if (a == nullptr) return nullptr;
    if (a == getBendRegionFace(fixedSide)) return getBendRegionFace(movingSide);
    if (a == otherFace[fixedSide]) return otherFace[movingSide];
    if (a == getBendRegionFace(movingSide)) return getBendRegionFace(fixedSide);
    if (a == otherFace[movingSide]) return otherFace[fixedSide];
    return nullptr;
}

namespace {

// Whether face a reaches face t across the bends of the array, skipping bends on the edge;
// each bend crossed is cleared from the array, so it is crossed once.
bool linkedThrough(gcFace_w* a, const gcFace_w* t, suPtrArray& bends, const gcEdge_w* edge) {
    // The search goes depth first from the last bend. A bend that leads nowhere stays cleared, so
    // each step uses up a bend and the recursion must end.
    if (a == t) return true;
    for (INT_PTR i = bends.GetSize() - 1; i >= 0; --i) {
        gcBendData_c* b = static_cast<gcBendData_c*>(bends.GetAt(i));
        if (b == nullptr || b->getFixedCoedge() == nullptr) continue;
        if (b->getFixedCoedge()->edge() == edge) continue;
        gcFace_w* next = nullptr;
        if (a == b->getFaceToFix()) next = b->getFaceToMove();
        else if (a == b->getOtherFaceToFix()) next = b->getOtherFaceToMove();
        else if (a == b->getFaceToMove()) next = b->getFaceToFix();
        else if (a == b->getOtherFaceToMove()) next = b->getOtherFaceToFix();
        if (next == nullptr) continue;
        // Cleared before the recursion, or the next step could cross straight back over the same
        // bend.
        bends.SetAt(i, nullptr);
        if (linkedThrough(next, t, bends, edge)) return true;
    }
    return false;
}

// The plane of a face: a point on it and its unit normal.
mgPlane_c planeOf(const gcFace_w* face) { return mgPlane_c(face->anyPointOn(), faceNormal(face)); }

}  // namespace

// Two bends are the same when their faces lie in the same planes, side for side, and both pairs of
// faces are linked through the other bends of the array. The caller's array is not changed,
// because the search works on a copy.
int gcBendData_c::isSame(const gcBendData_c& other, const suPtrArray& bends) const {
    gcFace_w* f = getFaceToFix();
    if (f == nullptr) return 0;
    const mgPlane_c p = planeOf(f);
    int i = -1;
    gcFace_w* g = nullptr;
    for (int side = 0; side < 2 && i < 0; ++side) {
        g = other.getBendRegionFace(static_cast<side_e>(side));
        // Picks the other bend's side whose face is parallel to this fixed face; its fixed and
        // moving sides may be the reverse of this bend's.
        if (g != nullptr && faceNormal(g).isParallelTo(p.normal())) i = side;
    }
    // Parallel faces may still be offset, so a point of the second face must also lie on the first
    // plane.
    if (i < 0 || !p.isPointOn(g->anyPointOn(), -1.0)) return 0;

    gcFace_w* m = getFaceToMove();
    // The side left over: with i 0 it is 1, with i 1 it is 0.
    gcFace_w* h = other.getBendRegionFace(static_cast<side_e>(1 - i));
    if (m == nullptr || h == nullptr || !planeOf(m).isCoincidentWith(planeOf(h))) return 0;

    suPtrArray rest;
    for (INT_PTR k = 0; k < bends.GetSize(); ++k) {
        void* b = bends.GetAt(k);
        // Both bends under comparison are left out, so the link has to run through other bends.
        if (b != this && b != &other) rest.Add(b);
    }
    const gcEdge_w* edge = coedge[fixedSide] != nullptr ? coedge[fixedSide]->edge() : nullptr;
    if (!linkedThrough(f, g, rest, edge)) return 0;
    // Runs on what the first search left: bends crossed there are already cleared and cannot link
    // the moving side.
    return linkedThrough(m, h, rest, edge) ? 1 : 0;
}

// ---- Coedge tracking ----------------------------------------------------------------------

void gcBendData_c::startTracking() {
    // Indexed by side, so the order here must follow the values of fixedSide and movingSide.
    coedgeTracker_c** trackers[2] = {&fixedTracker, &movingTracker};
    for (int s : {static_cast<int>(movingSide), static_cast<int>(fixedSide)}) {
        gcFace_w* face = getBendRegionFace(static_cast<side_e>(s));
        gcEdge_w* edge = coedge[s] != nullptr ? coedge[s]->edge() : nullptr;
        // Tracking can be started again; the earlier tracker is owned and goes first.
        delete *trackers[s];
        *trackers[s] = new coedgeTracker_c(edge, face);
    }
    for (INT_PTR i = 0; i < adjacentBends.GetSize(); ++i) adjacentAt(i)->startTracking();
}

// An incomplete tracker is treated as none, so callers need only test for null.
coedgeTracker_c* gcBendData_c::getCoedgeTracker(side_e side) const {
    coedgeTracker_c* t = side == movingSide ? movingTracker : fixedTracker;
    return t != nullptr && t->isComplete() ? t : nullptr;
}

// Replaces the coedges by those the trackers find in the body. startTracking must have run before,
// or the result is 0.
int gcBendData_c::updateCoedges(const gcBody_w* body) {
    coedgeTracker_c* moving = getCoedgeTracker(movingSide);
    coedgeTracker_c* fixed = getCoedgeTracker(fixedSide);
    if (moving == nullptr || fixed == nullptr) return 0;
    gcCoEdge_w* newMoving = moving->getNewCoedge(body);
    gcCoEdge_w* newFixed = fixed->getNewCoedge(body);
    // Both new coedges must be found before either is stored, so a failure here leaves this bend
    // unchanged.
    if (newMoving == nullptr || newFixed == nullptr) return 0;
    coedge[movingSide] = newMoving;
    coedge[fixedSide] = newFixed;
    updateSideData();
    // The first adjacent bend that fails stops the pass; this bend and the ones before it already
    // have their new coedges then.
    for (INT_PTR i = 0; i < adjacentBends.GetSize(); ++i)
        if (!adjacentAt(i)->updateCoedges(body)) return 0;
    return 1;
}
