// A fillet weld bead along one side of a T joint: the base plate 100 x 60 x 10 and an upright
// 10 x 60 x 40 made about its own origin and placed onto the base's top; the bead of size 4 on
// the side x = 5, its faces sorted by the plate they lie on; a joint whose weld faces never
// meet (refused) leaves nothing.
#include "demo/demoWelds.h"
#include "demo/demoBodies.h"
#include "brep/gcBody.h"
#include "brep/gcFace.h"
#include "features/gcWeldBead.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/mgXformBuild.h"
#include "zepmfcu/suContainers.h"
#include <cstdio>

namespace {

gcFace_w* planarFace(gcBody_w* body, double x, double y, double z, double nx, double ny, double nz) {
    mgPoint_c at(x, y, z);
    mgUnitVector_c normal(nx, ny, nz);
    return body->getPlanarFace(&at, &normal);
}

} // namespace

namespace demo {

void demoWeldBead() {
    const double size = 4.0, length = 60.0;
    gcBody_w* base = boxFromTo(-50, 0, -10, 50, length, 0);
    gcBody_w* upright = boxFromTo(-5, 0, -20, 5, length, 20);
    reportStep("base plate 100 x 60 x 10", 0, base);
    reportStep("upright 10 x 60 x 40, placed 20 up", 0, upright);
    const mgXform_c stay, up = mg_TranslateXform(mgVector_c(0, 0, 20));

    suPtrArray weld1, weld2, none3, none4, faces1, faces2, others;
    weld1.Add(planarFace(base, 20, 30, 0, 0, 0, 1));
    weld2.Add(planarFace(upright, 5, 30, 0, 1, 0, 0));
    gcBody_w* bead = nullptr;
    utStatus_c st = gc_WeldCreateFilletBead(*base, *upright, weld1, weld2, none3, none4, stay, up, 0, gcWeldStraight,
                                            size, &bead, faces1, faces2, others);
    reportStep("fillet weld bead, size 4, along x = 5", st.getMessageId(), bead);
    std::printf("    by hand: l^2 (1 - pi/4) L = %.3f; faces on the base %d, on the upright %d, others %d\n",
                size * size * (1.0 - 3.14159265358979323846 / 4.0) * length, static_cast<int>(faces1.GetSize()),
                static_cast<int>(faces2.GetSize()), static_cast<int>(others.GetSize()));
    if (bead != nullptr) bead->destroy();

    suPtrArray top, f1, f2, o;
    top.Add(planarFace(upright, 0, 30, 20, 0, 0, 1));
    gcBody_w* none = nullptr;
    st = gc_WeldCreateFilletBead(*base, *upright, weld1, top, none3, none4, stay, up, 0, gcWeldStraight, size, &none,
                                 f1, f2, o);
    reportStep("weld faces that never meet (refused)", st.getMessageId(), none);
    base->destroy();
    upright->destroy();
}

} // namespace demo
