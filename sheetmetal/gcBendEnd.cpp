/*
 * Classifies a bend end by the edges that adjoin it: the one before the first bend coedge and the
 * one after the other, their convexity and the faces across them. The validity test reads only the
 * coedges stored by the last classification.
 */
#include "sheetmetal/gcBendEnd.h"
#include "sheetmetal/gcBendData.h"
#include "sheetmetal/gcBendDataInternal.h"
#include "brep/gcCoEdge.h"
#include "brep/gcEdge.h"

int (*gcBendEnd_c::pAssignEndIds)(gcBendEnd_c*, gcEntityList_c*) = nullptr;

namespace {

int isConvex(const gcCoEdge_w* c) {
    gcEdge_w* edge = c != nullptr ? c->edge() : nullptr;
    return edge != nullptr && edge->isConvexEdge() ? 1 : 0;
}

}  // namespace

void gcBendEnd_c::set(gcBendData_c* bend, gcCoEdge_w* c, gcCoEdge_w* oc, int index) {
    owner = bend;
    endIndex = index;
    coedge = c;
    otherCoedge = oc;
    previous = c != nullptr ? c->previous() : nullptr;
    next = oc != nullptr ? oc->next() : nullptr;
    previousConvex = isConvex(previous);
    nextConvex = isConvex(next);
    gcFace_w* previousFace = smBend::faceAcrossCoedge(previous);
    gcFace_w* nextFace = smBend::faceAcrossCoedge(next);
    // Two missing faces would compare equal, hence the null test.
    const bool oneFace = previousFace != nullptr && previousFace == nextFace;

    endKind = 0;
    // Neighbours and convexity are already stored, so a pre-made bend's end can still pass
    // isValid.
    if (owner != nullptr && owner->getPreMadeBendFace() != nullptr) return;
    if (previousConvex && nextConvex) {
        if (oneFace) {
            endKind = 1;
        } else {
            // The corner of the neighbour face beyond the end decides.
            gcCoEdge_w* partner = previous->partner();
            // previous cannot be null here, since isConvex gives 0 for null; a missing partner
            // yields kind 2.
            gcCoEdge_w* beyond = partner != nullptr ? partner->previous() : nullptr;
            endKind = isConvex(beyond) ? 4 : 2;
        }
    } else if ((previousConvex != 0) != (nextConvex != 0) && oneFace) {
        endKind = 3;
    }
}

int gcBendEnd_c::isValid() const {
    const gcCoEdge_w* coedges[] = {coedge, otherCoedge, previous, next};
    // An end never set holds nulls and gives 0.
    for (const gcCoEdge_w* c : coedges)
        if (c == nullptr || !c->isValid()) return 0;
    return 1;
}
