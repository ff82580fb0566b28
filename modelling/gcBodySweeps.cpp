// Sweeps of a profile or a wire along the z axis of a frame or along a vector: thin forms of the
// linear sweep of a planar profile and of the open-wire sweep.
#include "brep/gcBody.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/mgXformBuild.h"
#include "modelling/gcRevolve.h"
#include "modelling/gcSweep.h"

namespace {

// (0, 0, length) in the frame; along z when there is no frame.
mgVector_c alongFrameZ(double length, mgXform_c const* frame) {
    mgVector_c v(0.0, 0.0, length);
    return frame != nullptr ? v * *frame : v;
}

}  // namespace

gcBody_w* gcBody_w::makeSweep(gcBody_w* profile, double length, mgXform_c const* frame, gcEntityList_c* lateral,
                              gcEntityList_c* ends) {
    mgVector_c v = alongFrameZ(length, frame);
    return gc_GenericSweep(profile, &v, lateral, ends, nullptr);
}

gcBody_w* gcBody_w::makeSheetSweep(gcBody_w* wire, double length, mgXform_c const* frame, gcEntityList_c* lateral,
                                   int centred) {
    if (wire == nullptr || !wire->isValid() || wire->identity() != bodyType()) return nullptr;
    mgVector_c v = alongFrameZ(length, frame);
    // Centred: the wire itself moves back by half the sweep and stays there; a sweep that fails
    // moves it back, so a failure leaves the wire as it was.
    const mgVector_c back = v * -0.5;
    if (centred && !wire->applyXform(mg_TranslateXform(back))) return nullptr;
    gcBody_w* sheet = gc_SweepOpenWire(wire, &v, lateral, 0);
    if (sheet == nullptr && centred) wire->applyXform(mg_TranslateXform(back * -1.0));
    return sheet;
}

gcBody_w* gcBody_w::makeVecSweep(gcBody_w* wire, mgVector_c* vector, gcEntityList_c* lateral) {
    return gc_SweepOpenWire(wire, vector, lateral, 0);
}
