// Domes: the top of a cylinder of radius 10 and height 20 raised by a spherical cap of height
// 5 (the volume grows by pi h (3a^2 + h^2) / 6), and the top of a 40 x 40 block domed to an
// apex 8 above its centre (the patch rises by 16 h s(1-s) t(1-t), adding 4 h a b / 9).
#include "demo/demoDomes.h"
#include "demo/demoBodies.h"
#include "brep/gcBody.h"
#include "brep/gcFace.h"
#include "features/gcDome.h"
#include "kernel/gcKernelLock.h"
#include "mathgeom/mgPoint.h"
#include "zepmfcu/utStatus.h"
#include "edsps/ki.h"
#include <cmath>
#include <cstdio>

namespace {

constexpr double kPi = 3.14159265358979323846;

gcBody_w* cylinder(double radius, double height) {
    double base[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    int body = 0, fail = 0;
    gc_kernelCall([&] { CRCYSO(base, axis, &radius, &height, &body, &fail); });
    return fail == 0 ? gc_wrap<gcBody_w>(body) : nullptr;
}

gcFace_w* topFace(gcBody_w* body, double z) {
    mgPoint_c at(0, 0, z);
    mgUnitVector_c up(0, 0, 1);
    return body->getPlanarFace(&at, &up);
}

void domeTop(const char* what, gcBody_w* body, double z, double height) {
    gcFace_w* top = body ? topFace(body, z) : nullptr;
    if (top == nullptr) {
        std::printf("  %s: no top face\n", what);
        return;
    }
    gcDomeFaceType_e kind = gcDomeUnclassified;
    mgPoint_c base, apex;
    const utStatus_c st = velDomeFace(top, &kind, height, 0, 0, &base, &apex, 1, 0, nullptr);
    // A coordinate a rounding step below zero prints as 0.000, not -0.000.
    auto shown = [](double v) { return std::fabs(v) < 5e-4 ? 0.0 : v; };
    std::printf("  kind %d, apex (%.3f, %.3f, %.3f)\n", int(kind), shown(apex.x), shown(apex.y), shown(apex.z));
    demo::reportStep(what, st.getMessageId(), body);
}

} // namespace

namespace demo {

void demoDomes() {
    const double a = 10.0, h = 5.0;
    gcBody_w* cyl = cylinder(a, 20.0);
    domeTop("spherical dome of height 5 on a cylinder of radius 10", cyl, 20.0, h);
    std::printf("  the cap's volume pi h (3a^2 + h^2) / 6 = %.4f\n", kPi * h * (3 * a * a + h * h) / 6.0);
    gcBody_w* block = boxFromTo(-20, -20, 0, 20, 20, 10);
    domeTop("four-sided dome of height 8 on a 40 x 40 face", block, 10.0, 8.0);
    std::printf("  the block 16000 and the lifted patch 4 h a b / 9 = %.4f\n", 4.0 * 8.0 * 40.0 * 40.0 / 9.0);
    if (cyl) cyl->destroy();
    if (block) block->destroy();
}

} // namespace demo
