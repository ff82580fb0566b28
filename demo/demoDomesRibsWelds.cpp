// Domes, ribs and weld beads, a function each (the domes in demoDomes.cpp, the weld bead in demoWelds.cpp). The rib: a straight profile across the inner
// corner of an L-bracket closes a triangle of legs 10 and 10 against its flanges, so a rib 1
// thick adds 50; a profile beyond the bracket is refused with the bracket as it was.
#include "demo/demoSection.h"
#include "demo/demoBodies.h"
#include "demo/demoDomes.h"
#include "demo/demoWelds.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcWire.h"
#include "features/gcRibRegen.h"
#include "features/gcRibSpec.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgPoint.h"
#include "zepmfcu/utStatus.h"
#include <cstdio>
#include <memory>

namespace {

// The L-bracket [0, 20] x [0, 10] x [0, 20] less [2, 21] x [-1, 11] x [2, 21] (volume 760).
gcBody_w* lBracket() {
    gcBody_w* bracket = demo::boxFromTo(0, 0, 0, 20, 10, 20);
    gcBody_w* cut = demo::boxFromTo(2, -1, 2, 21, 11, 21);
    int count = 0;
    if (bracket != nullptr && cut != nullptr) bracket->subtract(cut, &count, nullptr);
    return bracket;
}

// A rib 1 thick, split about the profile's plane y = 5, from a to b; the target's status after.
void addRib(gcBody_w* bracket, const mgPoint_c& a, const mgPoint_c& b, unsigned int props, const char* step) {
    constexpr unsigned long profileId = 1;
    gcEdge_w* edge = gcEdge_w::make(a, b);
    edge->assignId(profileId);
    auto* wire = reinterpret_cast<gcWire_w*>(edge->getBody());
    gcRibSpec_c spec(props);
    spec.setDimValues(1.0, 0.0, 0.0, 0.0);
    spec.setReferenceEdge(profileId);
    mgUnitVector_c normal(0, -1, 0), second(1, 0, 0);
    std::unique_ptr<gcRibRegen_c> regen(gcRibRegen_c::makeRegenObj(bracket, wire, normal, second, 0, &spec));
    utStatus_c status;
    gcBody_w* rib = regen->doRibBody(&status);
    if (rib != nullptr) regen->mergeRibBody(rib, &status, 0);
    demo::reportStep(step, status.getMessageId(), bracket);
    wire->destroy();
}

void ribOnLBracket() {
    gcBody_w* bracket = lBracket();
    demo::reportStep("L-bracket, flanges 2 thick", 0, bracket);
    addRib(bracket, mgPoint_c(2, 5, 12), mgPoint_c(12, 5, 2), gcRibSpec_c::defaultProps,
           "rib 1 thick from (2, 5, 12) to (12, 5, 2) (adds 50)");
    addRib(bracket, mgPoint_c(30, 5, 25), mgPoint_c(25, 5, 30), gcRibSpec_c::defaultProps | gcRibFlipMaterial,
           "rib beyond the bracket: refused (11391), bracket as it was");
    bracket->destroy();
}

}  // namespace

ZEP_DEMO_SECTION(63, "Domes, ribs, welds") {
    gc_StartEngine(0, 0, 0);
    demo::demoDomes();
    ribOnLBracket();
    demo::demoWeldBead();
    gc_StopEngine();
}
