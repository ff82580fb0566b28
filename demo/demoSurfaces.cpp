// Surfaces: a B-surface lofted through three section curves (a circle, an ellipse, a circle),
// made into a sheet, with the sheet's area and the loft's largest deviation from the sections;
// and a four-sided surface fitted to its boundary curves, with its deviation from them.
#include "demo/demoSection.h"
#include "brep/gcBody.h"
#include "geometry/gcBcurve.h"
#include "geometry/gcBsurfaceLoft.h"
#include "geometry/gcCircle.h"
#include "geometry/gcEllipse.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgPoint.h"
#include "zepmfcu/suContainers.h"
#include "edsps/ki.h"
#include "edsps/tokens.h"
#include <algorithm>
#include <initializer_list>
#include <vector>
#include <cstdio>

namespace {

// The area of a sheet body (the kernel's mass properties, amount level); -1 when not measured.
double sheetArea(gcBody_w* sheet) {
    int body = gc_tagOf(sheet), nopts = 1, opts[1] = {edsps::MASS_AMOUNT}, ifail = 0;
    int periphery = 0, amount = 0, mass = 0, centre = 0, inertia = 0, one = 1;
    double accuracy = 0.99, area = -1.0;
    gc_kernelCall([&] {
        MASSPR(&body, &nopts, opts, &accuracy, &periphery, &amount, &mass, &centre, &inertia, &ifail);
        if (ifail == 0) GTRLLI(&amount, &one, &one, &area, &ifail);
        for (int list : {periphery, amount, mass, centre, inertia})
            if (list != 0) DELENT(&list, &ifail);
    });
    return area;
}

// The largest distance of 64 points of each section from the surface.
double largestDeviation(const gcSurface_w* surface, gcCurve_w* const* sections, int count) {
    double worst = 0.0;
    for (int i = 0; i < count; ++i) {
        double range[2] = {0.0, 0.0};
        sections[i]->getEndParams(range, nullptr);
        for (int k = 0; k < 64; ++k) {
            mgPoint_c p, foot;
            sections[i]->getParamPnt(range[0] + (range[1] - range[0]) * k / 64.0, &p, nullptr, nullptr, nullptr);
            surface->pointPerp(p, &foot, nullptr, nullptr, nullptr);
            worst = std::max(worst, (foot - p).len());
        }
    }
    return worst;
}

// A cubic B-curve of one span through the four control points.
gcBcurve_w* cubic(std::initializer_list<double> points) {
    std::vector<double> ctrl(points);
    double knots[8] = {0, 0, 0, 0, 1, 1, 1, 1};
    return gcBcurve_w::make(3, 4, 4, 0, knots, ctrl.data());
}

// The surface through two opposite boundary curves, fitted onto the other two.
void fourSidedSurface() {
    gcCurve_w* sides[4] = {cubic({0, 0, 0, 3.3, 0, 2, 6.6, 0, 2, 10, 0, 0}),
                           cubic({0, 10, 0, 3.3, 10, 1, 6.6, 10, 1, 10, 10, 0}),
                           cubic({0, 0, 0, 0, 3.3, 1, 0, 6.6, 1, 0, 10, 0}),
                           cubic({10, 0, 0, 10, 3.3, -1, 10, 6.6, -1, 10, 10, 0})};
    gcSurface_w* patch = std::all_of(sides, sides + 4, [](gcCurve_w* c) { return c != nullptr; })
                             ? gc_makeSurfaceFromBoundaryCurves(sides[0], sides[1], sides[2], sides[3])
                             : nullptr;
    if (patch) {
        const double deviation = largestDeviation(patch, sides, 4);
        gcBody_w* sheet = patch->makeSheet(1, 0, 1);
        if (sheet) {
            std::printf("four-sided surface on a 10 x 10 boundary: sheet area %.4f, largest deviation from the four "
                        "boundary curves %.1e\n",
                        sheetArea(sheet), deviation);
            sheet->destroy();
        } else {
            std::printf("four-sided surface: no sheet made; largest deviation from the boundary %.1e\n", deviation);
            patch->destroy();
        }
    } else {
        std::printf("four-sided surface: no surface\n");
    }
    for (gcCurve_w* c : sides)
        if (c) c->destroy();
}

} // namespace

ZEP_DEMO_SECTION(27, "Surfaces") {
    gc_StartEngine(0, 0, 0);
    const mgUnitVector_c z(0, 0, 1);
    gcCurve_w* sections[3] = {
        gcCircle_w::make(mgPoint_c(0, 0, 0), z, 2.0, nullptr),
        gcEllipse_w::make(mgPoint_c(0, 0, 5), 3.0, 1.5, mgUnitVector_c(1, 0, 0), mgUnitVector_c(0, 1, 0)),
        gcCircle_w::make(mgPoint_c(0, 0, 10), z, 1.0, nullptr)};
    suObList noStartFaces, noEndFaces;
    gcSurface_w* loft = std::all_of(sections, sections + 3, [](gcCurve_w* c) { return c != nullptr; })
                            ? gc_makeLoftSurface(3, sections, nullptr, nullptr, 0, 0, nullptr, nullptr,
                                                 &noStartFaces, &noEndFaces)
                            : nullptr;
    if (loft) {
        int orders[2] = {0, 0}, counts[2] = {0, 0}, rational = 0, periodic[2], closed[2];
        static_cast<gcBsurface_w*>(loft)->getBSurfaceInfo(orders, counts, &rational, periodic, closed);
        std::printf("loft through circle r 2, ellipse 3 x 1.5, circle r 1 (z 0, 5, 10): B-surface %d x %d control "
                    "points, orders %d and %d%s\n",
                    counts[0], counts[1], orders[0], orders[1], rational ? ", rational" : "");
        const double deviation = largestDeviation(loft, sections, 3);
        gcBody_w* sheet = loft->makeSheet(1, 0, 1);  // the surface becomes the sheet's face geometry
        if (sheet) {
            std::printf("sheet area %.4f, largest deviation from the sections %.1e\n", sheetArea(sheet), deviation);
            sheet->destroy();
        } else {
            std::printf("no sheet made; largest deviation from the sections %.1e\n", deviation);
            loft->destroy();
        }
    } else {
        std::printf("loft through circle, ellipse, circle: no surface\n");
    }
    for (gcCurve_w* c : sections)
        if (c) c->destroy();
    fourSidedSurface();
    gc_StopEngine();
}
