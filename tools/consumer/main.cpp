// A host of the installed libraries: the math types, a kernel session with a sheet made and
// measured, a null wrapper's answers, and an expression evaluated by the macro engine. It
// includes installed headers only and sets no compile flag: what the headers need (C++17, the
// kept null tests of wrappers) comes with the imported targets.
#include "brep/gcSheet.h"
#include "kernel/gcSession.h"
#include "macro/ebSummitEngine.h"
#include "mathgeom/mgBBox.h"
#include "mathgeom/mgPoint.h"
#include <cstdio>

namespace {

int failures = 0;

void check(bool ok, const char* what) {
    std::printf("%-48s %s\n", what, ok ? "ok" : "FAILED");
    if (!ok) ++failures;
}

// A wrapper pointer the optimiser cannot see through, as a host receives one from a lookup.
__attribute__((noinline)) gcBody_w* noBody() {
    static gcBody_w* volatile none = nullptr;
    return none;
}

} // namespace

int main() {
    const mgPoint_c a(1.0, 2.0, 3.0);
    const mgPoint_c b(4.0, 6.0, 3.0);
    check((b - a).len() == 5.0, "distance of two points");

    gc_StartEngine(0, 0, 0);
    std::printf("kernel %s\n", gc_GetEngineVersion().toUtf8().c_str());

    gcSheet_w* sheet = gcSheet_w::makeRectangle(40.0, 20.0, mgPoint_c(0.0, 0.0, 0.0), mgUnitVector_c(0.0, 0.0, 1.0),
                                                mgUnitVector_c(1.0, 0.0, 0.0));
    check(sheet != nullptr && sheet->isSheet() == 1, "a rectangle sheet is made");
    if (sheet != nullptr) {
        check(sheet->getNumberFaces() == 1, "the sheet has one face");
        mgBBox_c box;
        check(sheet->getBBox(&box) == 1 && box.width() > 39.99 && box.width() < 40.01, "the sheet is 40 wide");
        sheet->destroy();
    }

    // A null wrapper is a null tag: its queries give their null answers, and a test of the
    // pointer after calls through it still holds, where the optimiser would otherwise take
    // the calls as proof that the pointer is not null and drop the test.
    gcBody_w* none = noBody();
    const int faces = none->getNumberFaces();
    const int valid = none->isValid();
    check(faces == 0, "a null body has no faces");
    check(valid == 0, "a null body is not valid");
    check(none->getFirstFace() == nullptr, "a null body has no first face");
    check(none->isNull() == 1, "a null body is null");
    check(none == nullptr, "the null body still tests null after the calls");
    gc_StopEngine();

    CString expression("2 * (3 + 4)");
    double value = 0.0;
    check(ebSummitEngine_c::evaluate(&expression, value, 0) == 1 && value == 14.0, "an expression is evaluated");
    ebSummitEngine_c::destroyEvalEngine();

    return failures == 0 ? 0 : 1;
}
