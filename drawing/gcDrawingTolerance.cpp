/*
 * Turns the box of a body or a face into a chordal tolerance; the body variant alone also updates
 * the running drawing's tolerance.
 */
#include "brep/gcBody.h"
#include "brep/gcFace.h"
#include "drawing/gcDrawingState.h"
#include "mathgeom/mgBBox.h"

double gcFindToleranceForBody(gcBody_w* body) {
    mgBBox_c box;
    if (!body || !body->getBBox(&box)) return 1e-4;
    return gc_findToleranceForBox(&box, 1);
}

double gcFindToleranceForFace(gcFace_w* face) {
    mgBBox_c box;
    if (!face || !face->getBBox(&box)) return 1e-4;
    return gc_findToleranceForBox(&box, 0);
}
