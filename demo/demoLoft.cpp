// Lofts: the 40 x 40 square through a circle of radius 15 to a circle of radius 10 over 60 mm,
// capped into a solid, with how far each section lies from the body; the frustum between two
// squares and the cylinder between two circles against their volume formulas.
#include "demo/demoSection.h"
#include "demo/demoBodies.h"
#include "tests/support/pathFixtures.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcSheet.h"
#include "brep/gcWire.h"
#include "geometry/gcBcurve.h"
#include "geometry/gcWireBody.h"
#include "kernel/gcSession.h"
#include "kernel/gcEntityList.h"
#include "mathgeom/mgPoint.h"
#include "modelling/gcLoftDriver.h"
#include "modelling/gcPathSweep.h"
#include "modelling/gcWireXWire.h"
#include "zepmfcu/suContainers.h"
#include "zepmfcu/utStatus.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {
const double kPi = std::acos(-1.0);

// The square is centred on the z axis with its sides along x and y, so square(40, 0) has a corner
// at (20, 20, 0), which the loft uses as its start point.
gcBody_w* square(double side, double z) {
    return gcSheet_w::makeRectangle(side, side, mgPoint_c(0, 0, z), mgUnitVector_c(0, 0, 1), mgUnitVector_c(1, 0, 0));
}
gcBody_w* disc(double r, double z) { return gcSheet_w::makeCircle(r, mgPoint_c(0, 0, z), mgUnitVector_c(0, 0, 1)); }
// The point of a circle about the z axis that lies in the same direction as a square's (+, +)
// corner. For r = 15 it is (10.607, 10.607). Start points in one direction keep the loft from
// twisting between sections.
mgPoint_c at45(double r, double z) { return mgPoint_c(r * std::sqrt(0.5), r * std::sqrt(0.5), z); }

// The capped solid loft through the sections, or null with the status printed.
gcBody_w* loft(std::vector<gcBody_w*> sections, std::vector<mgPoint_c> points, gcFace_w** caps) {
    gcSheetEndCappingType capping = gcCapsKnitted;
    suObList startFaces, endFaces;
    utStatus_c status;
    // There must be one start point for each section, in the same order, and caps must have room
    // for two faces. The sections are still the caller's to destroy.
    gcBody_w* body = gc_makeBlendBody(int(sections.size()), sections.data(), 0, nullptr, points.data(), nullptr, 0, 0,
                                      0, gcSolidBody, capping, 1.0, nullptr, startFaces, endFaces, 0, caps, &status,
                                      nullptr);
    if (body == nullptr) std::printf("    no loft: status %d\n", status.getMessageId());
    return body;
}

// The farthest of 16 points round the outline at the height from the body's boundary.
double outlineMiss(gcBody_w* body, double z, double (*radiusAt)(double)) {
    // The samples are 22.5 degrees apart, so k = 2, 6, 10 and 14 fall on the corners of a square
    // outline. The result is the largest distance found; a value near zero means the sampled
    // outline lies on the body.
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

// A wire on the cubic from a to b whose inner control points are pushed out from the z axis
// by the bow.
gcBody_w* guideWire(const mgPoint_c& a, const mgPoint_c& b, double bow) {
    // Four equal knots at each end make the cubic start exactly at a and end exactly at b; 4 poles
    // of order 4 need these 8 knots.
    double knots[] = {0, 0, 0, 0, 1, 1, 1, 1};
    double poles[12];
    for (int k = 0; k < 4; ++k) {
        // The poles stand at thirds of the line from a to b, and only x and y of the inner two are
        // scaled. From (10, 10, 0) to (10, 10, 20) with a bow of 1.3 they are (13, 13, 6.667) and
        // (13, 13, 13.333), so the curve passes through (12.25, 12.25, 10) halfway.
        const double t = k / 3.0, out = k == 0 || k == 3 ? 1.0 : bow;
        poles[3 * k] = (a.x + (b.x - a.x) * t) * out;
        poles[3 * k + 1] = (a.y + (b.y - a.y) * t) * out;
        poles[3 * k + 2] = a.z + (b.z - a.z) * t;
    }
    return gcEdge_w::makeGeneralWire(gcBcurve_w::make(3, 4, 4, 0, knots, poles), -1.0, -2.0);
}

// The distance from the centre to the edge of a square of half side 20 at angle a: 20 at 0 degrees
// and 28.284 at 45 degrees, the corner (20, 20). It fits square(40, z) only.
double squareRadius(double a) { return 20.0 / std::max(std::fabs(std::cos(a)), std::fabs(std::sin(a))); }
// The angle is ignored; the parameter is there so that circles match the function pointer
// outlineMiss takes.
double circle15(double) { return 15.0; }
double circle10(double) { return 10.0; }

// The destroyed pointers stay in the vector, so it must not be used for bodies afterwards.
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
    // The sections are destroyed whether or not the loft succeeded, so callers can pass
    // temporaries and forget them.
    destroyAll(sections);
}
}  // namespace

ZEP_DEMO_SECTION(43, "Loft") {
    gc_StartEngine(0, 0, 0);
    std::printf("  square 40 x 40 at z = 0, circle r 15 at z = 30, circle r 10 at z = 60:\n");
    {
        std::vector<gcBody_w*> s = {square(40, 0), disc(15, 30), disc(10, 60)};
        gcFace_w* caps[2] = {nullptr, nullptr};
        // All three start points lie at 45 degrees, the first being the corner of the square.
        gcBody_w* body = loft(s, {mgPoint_c(20, 20, 0), at45(15, 30), at45(10, 60)}, caps);
        if (body != nullptr) {
            demo::reportStep("loft through three sections, capped", 0, body);
            // Each height is paired with the outline of the section built there: the square at 0,
            // radius 15 at 30 and radius 10 at 60.
            std::printf("    sections off the body: %.2e, %.2e, %.2e\n", outlineMiss(body, 0, squareRadius),
                        outlineMiss(body, 30, circle15), outlineMiss(body, 60, circle10));
            std::printf("    caps: start face %s, end face %s\n", caps[0] ? "found" : "missing",
                        caps[1] ? "found" : "missing");
            body->destroy();
        }
        destroyAll(s);
    }
    // The end areas are 400 and 100 and the root of their product is 200, so the wanted volume is
    // 10 x 700 / 3 = 2333.333.
    compare("frustum 20 -> 10 over 10", {square(20, 0), square(10, 10)}, {mgPoint_c(10, 10, 0), mgPoint_c(5, 5, 10)},
            10.0 * (400.0 + 100.0 + 200.0) / 3.0, "h(A1 + A2 + sqrt(A1 A2))/3");
    // Both start points lie on the +x side, so the seam runs straight up. The wanted volume is 500
    // pi = 1570.796.
    compare("cylinder r 5 over 20", {disc(5, 0), disc(5, 20)}, {mgPoint_c(5, 0, 0), mgPoint_c(5, 0, 20)},
            kPi * 25.0 * 20.0, "pi r^2 h");
    gc_StopEngine();
}

ZEP_DEMO_SECTION(44, "Loft: guided, and a path sweep") {
    gc_StartEngine(0, 0, 0);
    {
        // Squares 20 x 20 at z = 0 and 20, one guide bowing out through the corner (10, 10).
        std::vector<gcBody_w*> s = {square(20, 0), square(20, 20)};
        std::vector<mgPoint_c> p = {mgPoint_c(10, 10, 0), mgPoint_c(10, 10, 20)};
        // The guide starts and ends at the two section start points, so it meets both squares at
        // their corners.
        gcBody_w* guide = guideWire(p[0], p[1], 1.3);
        gcWireXWire_w records[2];
        gcWireXWire_w* row[2] = {&records[0], &records[1]};
        // Record k pairs the one guide with section k and has to be intersected before the loft
        // reads it. The table is indexed by guide first and section second, so table[0][k] is this
        // record.
        for (int k = 0; k < 2; ++k) {
            records[k].setWires(static_cast<gcWire_w*>(guide), static_cast<gcWire_w*>(s[size_t(k)]));
            int found = 0;
            records[k].doWireIntersection(&found);
        }
        gcWireXWire_w** table[1] = {row};
        gcSheetEndCappingType capping = gcCapsKnitted;
        suObList startFaces, endFaces;
        utStatus_c status;
        gcFace_w* caps[2] = {nullptr, nullptr};
        gcBody_w* body = gc_makeBlendBody(2, s.data(), 1, table, p.data(), nullptr, 0, 0, 0, gcSolidBody, capping, 1.0,
                                          nullptr, startFaces, endFaces, 0, caps, &status, nullptr);
        if (body != nullptr) {
            demo::reportStep("guided loft of two squares, one bowed guide", 0, body);
            body->destroy();
        } else {
            std::printf("    no guided loft: status %d\n", status.getMessageId());
        }
        // The guide and the sections are released on both outcomes, after the loft call that reads
        // them.
        guide->destroy();
        destroyAll(s);
    }
    {
        // A circle of radius 3 along a line up 10, a quarter turn of radius 10 and a cubic.
        gcBody_w* profile = disc(3, 0);
        gcBody_w* path = zep::fixtures::lineArcCubicPath();
        double length = 0.0;
        int n = 0;
        gcEdge_w** edges = nullptr;
        path->getEdges(&n, &edges);
        // The length is summed over the edges for the volume check below. Only the array is freed
        // afterwards; the edges belong to the path.
        for (int i = 0; i < n; ++i) length += edges[i]->curveLength();
        gc_MemoryFree(edges);
        suObList guides1, guides2;
        utStatus_c status;
        gcBody_w* solid = gc_makePathSweep(profile, path, 1.0, 0, 0, mgPoint_c(0, 0, 0), nullptr, nullptr, nullptr,
                                           nullptr, guides1, guides2, nullptr, nullptr, &status);
        if (solid != nullptr) {
            demo::reportStep("circle r 3 along a line, an arc and a spline", 0, solid);
            // A disc swept square to a path through its centre encloses its area times the path
            // length, as long as the tube does not run into itself. The line and the quarter turn
            // alone give 10 + 15.708 = 25.708 of length, and the cubic adds the rest.
            std::printf("    pi r^2 x path length %.3f\n", kPi * 9.0 * length);
            solid->destroy();
        } else {
            std::printf("    no path sweep: status %d\n", status.getMessageId());
        }
        path->destroy();
        profile->destroy();
    }
    gc_StopEngine();
}
