// Lofts: the 40 x 40 square through a circle of radius 15 to a circle of radius 10 over 60 mm,
// capped into a solid, with how far each section lies from the body; the frustum between two
// squares and the cylinder between two circles against their volume formulas.
#include "demo/demoSection.h"
#include "demo/demoBodies.h"
#include "brep/gcBody.h"
#include "brep/gcFace.h"
#include "brep/gcSheet.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgPoint.h"
#include "modelling/gcLoftDriver.h"
#include "zepmfcu/suContainers.h"
#include "zepmfcu/utStatus.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {
const double kPi = std::acos(-1.0);

gcBody_w* square(double side, double z) {
    return gcSheet_w::makeRectangle(side, side, mgPoint_c(0, 0, z), mgUnitVector_c(0, 0, 1), mgUnitVector_c(1, 0, 0));
}
gcBody_w* disc(double r, double z) { return gcSheet_w::makeCircle(r, mgPoint_c(0, 0, z), mgUnitVector_c(0, 0, 1)); }
mgPoint_c at45(double r, double z) { return mgPoint_c(r * std::sqrt(0.5), r * std::sqrt(0.5), z); }

// The capped solid loft through the sections, or null with the status printed.
gcBody_w* loft(std::vector<gcBody_w*> sections, std::vector<mgPoint_c> points, gcFace_w** caps) {
    gcSheetEndCappingType capping = gcCapsKnitted;
    suObList startFaces, endFaces;
    utStatus_c status;
    gcBody_w* body = gc_makeBlendBody(int(sections.size()), sections.data(), 0, nullptr, points.data(), nullptr, 0, 0,
                                      0, gcSolidBody, capping, 1.0, nullptr, startFaces, endFaces, 0, caps, &status,
                                      nullptr);
    if (body == nullptr) std::printf("    no loft: status %d\n", status.getMessageId());
    return body;
}

// The farthest of 16 points round the outline at the height from the body's boundary.
double outlineMiss(gcBody_w* body, double z, double (*radiusAt)(double)) {
    double worst = 0.0;
    for (int k = 0; k < 16; ++k) {
        const double a = 2 * kPi * k / 16;
        const double r = radiusAt(a);
        mgPoint_c nearest;
        double d = 0.0;
        body->closestPointOn(mgPoint_c(r * std::cos(a), r * std::sin(a), z), &nearest, nullptr, &d, nullptr);
        worst = std::max(worst, std::fabs(d));
    }
    return worst;
}

double squareRadius(double a) { return 20.0 / std::max(std::fabs(std::cos(a)), std::fabs(std::sin(a))); }
double circle15(double) { return 15.0; }
double circle10(double) { return 10.0; }

void destroyAll(std::vector<gcBody_w*>& bodies) {
    for (gcBody_w* b : bodies)
        if (b != nullptr) b->destroy();
}

// The loft's volume and face count against the volume a formula gives.
void compare(const char* what, std::vector<gcBody_w*> sections, std::vector<mgPoint_c> points, double want,
             const char* formula) {
    gcFace_w* caps[2] = {nullptr, nullptr};
    gcBody_w* body = loft(sections, points, caps);
    if (body != nullptr) {
        double v = 0.0;
        body->getVolume(&v, -1.0);
        std::printf("    %s: volume %.6f, %s %.6f, %d faces\n", what, v, formula, want, body->getNumberFaces());
        body->destroy();
    }
    destroyAll(sections);
}
}  // namespace

ZEP_DEMO_SECTION(43, "Loft") {
    gc_StartEngine(0, 0, 0);
    std::printf("  square 40 x 40 at z = 0, circle r 15 at z = 30, circle r 10 at z = 60:\n");
    {
        std::vector<gcBody_w*> s = {square(40, 0), disc(15, 30), disc(10, 60)};
        gcFace_w* caps[2] = {nullptr, nullptr};
        gcBody_w* body = loft(s, {mgPoint_c(20, 20, 0), at45(15, 30), at45(10, 60)}, caps);
        if (body != nullptr) {
            demo::reportStep("loft through three sections, capped", 0, body);
            std::printf("    sections off the body: %.2e, %.2e, %.2e\n", outlineMiss(body, 0, squareRadius),
                        outlineMiss(body, 30, circle15), outlineMiss(body, 60, circle10));
            std::printf("    caps: start face %s, end face %s\n", caps[0] ? "found" : "missing",
                        caps[1] ? "found" : "missing");
            body->destroy();
        }
        destroyAll(s);
    }
    compare("frustum 20 -> 10 over 10", {square(20, 0), square(10, 10)}, {mgPoint_c(10, 10, 0), mgPoint_c(5, 5, 10)},
            10.0 * (400.0 + 100.0 + 200.0) / 3.0, "h(A1 + A2 + sqrt(A1 A2))/3");
    compare("cylinder r 5 over 20", {disc(5, 0), disc(5, 20)}, {mgPoint_c(5, 0, 0), mgPoint_c(5, 0, 20)},
            kPi * 25.0 * 20.0, "pi r^2 h");
    gc_StopEngine();
}
