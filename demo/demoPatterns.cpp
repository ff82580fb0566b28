// Features, repeated geometry: a pattern of four bosses placed on a plate in one step, the part
// mirrored across its end face, a pattern whose bosses overlap refused with the part left as it
// was, and an extruded boss merged by imprinting and knitting. The status, faces and volume
// after each step.
#include "demo/demoSection.h"
#include "demo/demoBodies.h"
#include "brep/gcBody.h"
#include "brep/gcFace.h"
#include "features/gcJoinTools.h"
#include "features/gcQuickPattern.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/mgXformBuild.h"
#include "mfc/CMapPtrToWord.h"
#include "mfc/CPtrArray.h"
#include "edsps/ki.h"
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string statusText(const utStatus_c& st) {
    if (st.isOk()) return "ok";
    std::string text = st.getText().toUtf8();
    return text.empty() ? "status " + std::to_string(st.getMessageId()) : text;
}

} // namespace

ZEP_DEMO_SECTION(61, "Features: patterns, mirror, merged tools") {
    gc_StartEngine(0, 0, 0);
    gcBody_w* plate = demo::boxFromTo(0, 0, 0, 100, 60, 10);
    demo::reportStep("plate 100 x 60 x 10", "ok", plate);

    // Four bosses 10 x 10 x 8 from one seed standing at the origin.
    gcBody_w* seed = demo::boxFromTo(-5, -5, 10, 5, 5, 18);
    std::vector<mgXform_c> placements;
    for (double x : {20.0, 45.0, 70.0})
        placements.push_back(mg_TranslateXform(mgVector_c(x, 30, 0)));
    placements.push_back(mg_TranslateXform(mgVector_c(45, 12, 0)));
    CPtrArray at;
    for (mgXform_c& p : placements) at.Add(&p);
    CMapPtrToWord instanceOf;
    utStatus_c st;
    gcBody_w* patterned = vel_DoQuickPattern(plate, seed, at, 0, &st, &instanceOf, nullptr, 0);
    demo::reportStep(patterned != nullptr ? "pattern of four bosses united" : "pattern of four bosses refused", statusText(st).c_str(),
           plate);
    std::printf("    %d new faces mapped to their instance\n", int(instanceOf.GetCount()));

    // Overlapping bosses are refused; the plate stays as it was.
    CPtrArray overlapping;
    mgXform_c a = mg_TranslateXform(mgVector_c(20, 10, 0)), b = mg_TranslateXform(mgVector_c(24, 10, 0));
    overlapping.Add(&a);
    overlapping.Add(&b);
    utStatus_c refused;
    vel_DoQuickPattern(plate, seed, overlapping, 0, &refused, nullptr, nullptr, 0);
    demo::reportStep("pattern of two overlapping bosses", statusText(refused).c_str(), plate);
    seed->destroy();

    // The part mirrored across its end face x = 100: a copy keeping identities, reflected.
    mgPoint_c onEnd(100, 30, 5);
    mgUnitVector_c along(1, 0, 0);
    gcFace_w* end = plate->getPlanarFace(&onEnd, &along);
    gcBody_w* copy = plate->copy(1, 0);
    mgXform_c reflect = mg_TranslateXform(mgVector_c(-100, 0, 0));
    reflect *= mg_XReflectionXform();
    reflect *= mg_TranslateXform(mgVector_c(100, 0, 0));
    copy->applyXform(reflect);
    st = velMirrorSolid(plate, end, copy, 0);
    demo::reportStep("part mirrored across its end face", statusText(st).c_str(), plate);

    // An extruded boss merged into the part by imprinting and knitting.
    gcBody_w* tool = demo::boxFromTo(90, 20, 10, 110, 40, 25);
    int merged = vel_Extrude(plate, tool, nullptr, 0);
    demo::reportStep("boss 20 x 20 x 15 merged across the mirror", merged ? "ok" : "failed", plate);
    gc_StopEngine();
}
