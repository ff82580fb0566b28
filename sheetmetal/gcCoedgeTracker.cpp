/*
 * Turns a coedge into two marks that outlive a rebuild and later turns the marks back into a
 * coedge. The stored edge and face pointers act as lookup keys once the body has been rebuilt, so
 * the tracker must be constructed before the operation and queried after it. Several faces may
 * carry the face mark, which is why the edge decides between them.
 */
#include "sheetmetal/gcCoedgeTracker.h"
#include "sheetmetal/gcBendDataInternal.h"
#include "brep/gcBody.h"
#include "brep/gcCoEdge.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcEntityList.h"

coedgeTracker_c::coedgeTracker_c(gcCoEdge_w* coedge)
    : edge(coedge != nullptr ? coedge->edge() : nullptr), face(smBend::faceOfCoedge(coedge)) {
    mark();
}

coedgeTracker_c::coedgeTracker_c(gcEdge_w* e, gcFace_w* f) : edge(e), face(f) { mark(); }

void coedgeTracker_c::mark() {
    if (edge != nullptr) gcPointerAttrib_w::makeAttribute(edge, gcPointerAttrib_w::trackEdge_ad, edge);
    if (face != nullptr) gcPointerAttrib_w::makeAttribute(face, gcPointerAttrib_w::trackFace_ad, face);
}

gcCoEdge_w* coedgeTracker_c::getNewCoedge(const gcBody_w* body) const {
    if (edge == nullptr || face == nullptr || body == nullptr) return nullptr;
    gcBody_w* b = const_cast<gcBody_w*>(body);
    gcEntityList_c faces;
    b->getFaceFromTrackingId(face, nullptr, nullptr, &faces);
    if (faces.count() == 0) return nullptr;
    gcEdge_w* e = b->getEdgeFromTrackingId(edge);
    if (e == nullptr) return nullptr;
    gcFace_w* chosen = nullptr;
    for (int i = 0; i < faces.count() && chosen == nullptr; ++i) {
        gcFace_w* f = static_cast<gcFace_w*>(faces.getAt(i));
        // The tracked coedge lay on a flat face; a curved successor means the face is gone.
        if (!f->isPlanar()) return nullptr;
        if (e->isNextToFace(f)) chosen = f;
    }
    if (chosen == nullptr) return nullptr;
    // The edge's own coedge may lie on the face across it, in which case its partner is the one on
    // the chosen face.
    gcCoEdge_w* c = e->coEdge();
    if (c != nullptr && smBend::faceOfCoedge(c) != chosen) c = c->partner();
    return c;
}
