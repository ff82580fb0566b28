// Features, continued: a block's top and side blended with a radius and then, on the opposite
// edge, between hold lines; a corner chamfered at its vertex; a chamfer larger than the edges
// refused with the block left as it was. The status, face count and volume after each step.
#include "demo/demoSection.h"
#include "demo/demoBodies.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "features/gcFaceBlend.h"
#include "features/gcVertexChamfer.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgPoint.h"
#include "zepmfcu/suContainers.h"
#include "zepmfcu/utStatus.h"
#include "edsps/ki.h"
#include <algorithm>
#include <cstdio>

namespace {

// The block 40 x 30 x 20 on the corner (0, 0, 0).
gcBody_w* demoBlock() { return demo::boxFromTo(0, 0, 0, 40, 30, 20); }

// The block's planar face through the point with the normal.
gcFace_w* faceAt(gcBody_w* body, mgPoint_c point, mgUnitVector_c normal) { return body->getPlanarFace(&point, &normal); }

// Cuts the corner (40, 30, 20) at d1, d2, d3 along its edges with the disc in the chamfer plane.
gcBody_w* chamferCorner(gcBody_w* body, double d1, double d2, double d3, utStatus_c* status) {
    const mgPoint_c a(40 - d1, 30, 20), b(40, 30 - d2, 20), c(40, 30, 20 - d3);
    const mgPoint_c centre((a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, (a.z + b.z + c.z) / 3);
    mgUnitVector_c n((b - a) * (c - a)), s(a - centre);
    double radius = 0;
    for (const mgPoint_c* q : {&a, &b, &c}) radius = std::max(radius, (*q - centre).len() * 1.01);
    double p[3] = {centre.x, centre.y, centre.z}, nn[3] = {n.x(), n.y(), n.z()}, ss[3] = {s.x(), s.y(), s.z()};
    gcFace_w* face = nullptr;
    return velVertexChamfer(body, p, radius, nullptr, nn, ss, nullptr, 1, nullptr, &face, status, 0);
}

}  // namespace

ZEP_DEMO_SECTION(61, "Features: face blends and vertex chamfers") {
    gc_StartEngine(0, 0, 0);
    gcBody_w* block = demoBlock();
    demo::reportStep("block 40 x 30 x 20", 0, block);

    gcEntityList_c top, side, faces, faults;
    top.add(faceAt(block, mgPoint_c(20, 15, 20), mgUnitVector_c(0, 0, 1)));
    side.add(faceAt(block, mgPoint_c(40, 15, 10), mgUnitVector_c(1, 0, 0)));
    gcFace_w *first = nullptr, *last = nullptr;
    suPtrArray data1, data2;
    utStatus_c st = velFaceBlend(&top, &side, 5.0, 0, 0, 0, nullptr, &first, &last, &faces, data1, data2, &faults, 0);
    demo::reportStep("top and side x = 40 blended with radius 5", st.getMessageId(), block);

    gcEntityList_c otherSide, holdLines;
    otherSide.add(faceAt(block, mgPoint_c(0, 15, 10), mgUnitVector_c(1, 0, 0)));
    gcEdge_w* hold = gcEdge_w::make(mgPoint_c(3, 0, 20), mgPoint_c(3, 30, 20));
    holdLines.add(hold);
    st = velTangetHoldLineFaceBlend(&top, &otherSide, 0, 0, 0, nullptr, &first, &last, &faces, data1, data2,
                                    &holdLines, &faults, 0);
    demo::reportStep("top and side x = 0 blended to a hold line 3 in", st.getMessageId(), block);
    if (hold != nullptr) hold->destroy();

    CString::setResourceString(12178, "The hold line does not lie on the faces to blend.");
    faults.removeAll();
    gcEdge_w* off = gcEdge_w::make(mgPoint_c(3, 0, 25), mgPoint_c(3, 30, 25));
    gcEntityList_c offLines;
    offLines.add(off);
    gcEntityList_c front;
    front.add(faceAt(block, mgPoint_c(20, 0, 10), mgUnitVector_c(0, 1, 0)));
    st = velTangetHoldLineFaceBlend(&top, &front, 0, 0, 0, nullptr, &first, &last, &faces, data1, data2, &offLines,
                                    &faults, 0);
    demo::reportStep("a hold line 5 above the top: refused", st.getMessageId(), block);
    std::printf("    the host's text: \"%s\", severity %d, %d entity at fault\n", st.getText().toUtf8().c_str(),
                int(st.getSeverity()), faults.count());
    if (off != nullptr) off->destroy();

    gcBody_w* cornerBlock = demoBlock();
    utStatus_c status;
    gcBody_w* chamfered = chamferCorner(cornerBlock, 4, 6, 5, &status);
    demo::reportStep("corner (40, 30, 20) chamfered at 4, 6, 5 (loses 20)", status.getMessageId(), cornerBlock);
    std::printf("    result is the block: %s\n", chamfered == cornerBlock ? "yes" : "no");
    gcBody_w* tooLarge = demoBlock();
    chamferCorner(tooLarge, 4, 6, 25, &status);
    demo::reportStep("a chamfer of 25 down the 20 high edge: refused", status.getMessageId(), tooLarge);
    CString::setResourceString(12178, nullptr);
    gc_StopEngine();
}
