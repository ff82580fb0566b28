// Sheet metal: an L-bracket 2 thick with a sharp bend given the inner radius 1, laid flat by
// the scripted host (the flat outline's size and area) and folded back into a formed bend (its
// volume against the one worked by hand); the bends of a tray whose two flanges leave an open
// corner, and the corner relief cut where they meet.
#include "demo/demoSection.h"
#include "demo/demoBodies.h"
#include "brep/gcBody.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgBBox.h"
#include "sheetmetal/gcBendData.h"
#include "sheetmetal/gcBendFinder.h"
#include "tests/support/sheetMetalHost.h"
#include <cmath>
#include <cstdio>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kThickness = 2.0;

gcBody_w* cut(gcBody_w* body, double x0, double y0, double z0, double x1, double y1, double z1) {
    int count = 0;
    if (body != nullptr) body->subtract(demo::boxFromTo(x0, y0, z0, x1, y1, z1), &count, nullptr);
    return body;
}

double volumeOf(gcBody_w* body) {
    double v = 0;
    body->getVolume(&v, -1.0);
    return v;
}

void printBend(int index, const gcBendData_c* b) {
    std::printf("    bend %d: angle %.3f deg, radius %.3f, thickness %.3f, setback %.3f\n", index,
                b->getBendAngle() * 180.0 / kPi, b->getBendRadius(), b->getThickness(), b->getSetback());
}

void printBends(const char* part, const gcBendFinder& finder) {
    std::printf("  %s: %d bend(s) found\n", part, finder.getBendCount());
    for (INT_PTR i = 0; i < finder.GetSize(); ++i) printBend(int(i), static_cast<gcBendData_c*>(finder.GetAt(i)));
}

// The bracket as the scripted host plays it with the bend radius: its bend, laid flat (the
// regions unfolded about the bend, the connecting sheet of the neutral fibre's zone between
// them) and folded back into a formed bend.
void flattenAndFold(gcBody_w* bracket, double radius) {
    zep::host::SheetMetalHost host(bracket->tag(), radius, kThickness, 0.5);
    if (!host.findBends() || host.bends().size() != 1) {
        std::printf("  no single bend found\n");
        return;
    }
    std::printf("  L-bracket 20 x 10 x 20, 2 thick, inner bend radius %.3f:\n", radius);
    printBend(0, host.bends()[0]);
    gcBody_w* flat = nullptr;
    if (host.makeRegionsAndLinks() && host.layFlat() && host.connect()) flat = host.unite();
    if (flat == nullptr) {
        std::printf("  the bracket could not be laid flat\n");
        return;
    }
    mgBBox_c outline;
    flat->getBBox(&outline);
    const mgVector_c size = outline.high() - outline.low();
    // By hand: the flanges' straight lengths and the quarter turn of the neutral fibre at r + 1.
    const double outer = radius + kThickness;
    const double developed = 2.0 * (20.0 - outer) + kPi / 2.0 * (radius + 0.5 * kThickness);
    std::printf("  flat outline %.3f x %.3f x %.3f, area %.3f (developed length by hand %.3f)\n", size.x(),
                size.y(), size.z(), host.flatArea(), developed);
    gcBody_w* folded = host.foldBack();
    // By hand: the flanges, each 20 less the outer radius r + 2 long, 2 x 10 across, and the
    // quarter annulus of radii r and r + 2, 10 long.
    const double expected =
        2.0 * (20.0 - outer) * kThickness * 10.0 + kPi / 4.0 * (outer * outer - radius * radius) * 10.0;
    if (folded != nullptr)
        std::printf("  folded back: volume %.3f (by hand %.3f)\n", volumeOf(folded), expected);
    else
        std::printf("  the bracket could not be folded back\n");
    flat->destroy(1);
    if (folded != nullptr) folded->destroy(1);
}

}  // namespace

ZEP_DEMO_SECTION(70, "Sheet metal") {
    gc_StartEngine(0, 0, 0);
    gcBody_w* bracket = cut(demo::boxFromTo(0, 0, 0, 20, 10, 20), 2, -1, 2, 21, 11, 21);
    flattenAndFold(bracket, 1.0);
    bracket->destroy();

    // The flanges stop 3 short of each other: each bend runs out into its flange's free end.
    gcBody_w* tray = cut(cut(demo::boxFromTo(0, 0, 0, 20, 20, 20), 2, 2, 2, 21, 21, 21), -1, -1, 2, 5, 5, 21);
    {
        gcBendFinder finder(tray, nullptr, 1.0, kThickness);
        printBends("tray 20 x 20 x 20 with two flanges, open corner", finder);
        if (finder.GetSize() == 2) {
            auto* a = static_cast<gcBendData_c*>(finder.GetAt(0));
            auto* b = static_cast<gcBendData_c*>(finder.GetAt(1));
            a->intersectEnds(b, 1.0);
            const double before = volumeOf(tray);
            int relieved = 0;
            for (gcBendData_c* bend : {a, b})
                for (int end = 0; end < 2; ++end)
                    if (bend->needsRelief(end)) {
                        gcBody_w* other = nullptr;
                        relieved += bend->addAutoRelief(end, 1.0, &other);
                    }
            std::printf("  corner relief: %d end(s) relieved, volume %.3f -> %.3f, %.3f removed\n", relieved, before,
                        volumeOf(tray), before - volumeOf(tray));
        }
        for (INT_PTR i = 0; i < finder.GetSize(); ++i) delete static_cast<gcBendData_c*>(finder.GetAt(i));
    }
    tray->destroy();
    gc_StopEngine();
}
