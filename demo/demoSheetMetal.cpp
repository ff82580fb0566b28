// Sheet metal: the bends of a sharp L-bracket 2 thick and of a tray whose two flanges leave an
// open corner, the bracket laid flat (its regions unfolded about the bend, the connecting sheet
// of the neutral fibre's zone between them) with the flat outline's size and area, and the
// corner relief cut where the tray's bends meet.
#include "demo/demoSection.h"
#include "demo/demoBodies.h"
#include "brep/gcBody.h"
#include "brep/gcCoEdge.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcSheet.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgBBox.h"
#include "mathgeom/mgXformBuild.h"
#include "sheetmetal/gcBendData.h"
#include "sheetmetal/gcBendFinder.h"
#include "sheetmetal/gcConnectingSheet.h"
#include "sheetmetal/smgRegion.h"
#include "sheetmetal/smgRegionLink.h"
#include <cmath>
#include <cstdio>
#include <vector>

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

double areaOf(gcBody_w* sheet) {
    double area = 0;
    sheet->calcMprop(&area, -1.0, nullptr, nullptr, nullptr, nullptr, nullptr);
    return area;
}

void printBends(const char* part, const gcBendFinder& finder) {
    std::printf("  %s: %d bend(s) found\n", part, finder.getBendCount());
    for (INT_PTR i = 0; i < finder.GetSize(); ++i) {
        auto* b = static_cast<gcBendData_c*>(finder.GetAt(i));
        std::printf("    bend %d: angle %.3f deg, radius %.3f, thickness %.3f, setback %.3f\n", int(i),
                    b->getBendAngle() * 180.0 / kPi, b->getBendRadius(), b->getThickness(), b->getSetback());
    }
}

// Lays the bracket flat: the region of the bend's fixed side stays, the moving one unfolds
// about the bend edge and moves out by the zone of the neutral fibre at half the thickness.
void flatten(gcBendData_c* bend) {
    smgRegion_c fixed(bend->getFaceToFix(), bend->getOtherFaceToFix());
    smgRegion_c moving(bend->getFaceToMove(), bend->getOtherFaceToMove());
    mgPoint_c p, q;
    bend->getFixedCoedge()->getEndPts(&p, &q);
    const double turn = kPi - bend->getBendAngle();
    const double zone = turn * (bend->getBendRadius() + 0.5 * kThickness);
    const mgVector_c nF = bend->getFaceToFix()->normal(), nM = bend->getFaceToMove()->normal();
    mgXform_c unfold;
    for (double sense : {1.0, -1.0}) {
        const mgXform_c r = mg_RotateAtPoint(p, sense * turn, q - p);
        if (((p + nM) * r - p * r - nF).len() < 1e-9) unfold = r;
    }
    // Out of the fixed face, across the bend edge: the fixed face lies on its left.
    const mgVector_c out = -1.0 * (nF * mgUnitVector_c(q - p));
    unfold *= mg_TranslateXform((zone - 2.0 * bend->getSetback()) * out);
    bend->setFixedRegionLink(new smgRegionLink_c(&fixed));
    auto* link = new smgRegionLink_c(&moving);
    link->setXform(unfold);
    bend->setMovingRegionLink(link);

    suTypedPtrArray<gcBendData_c> bends;
    bends.Add(bend);
    suPtrArray stopAt, bendList;
    stopAt.Add(&fixed);
    bendList.Add(bend);
    mgXform_c flat;
    moving.computeFlatXform(stopAt, bends, flat);
    moving.setFlatXform(flat);
    bend->setFoldUpData();
    for (smgRegion_c* r : {&fixed, &moving}) {
        gcSheet_w* sheet = nullptr;
        mgVector_c down = r->getBottomFace()->normal();
        down *= r->getFlatXform();
        if (!r->makeSheetToThicken(mgUnitVector_c(down), kThickness, bendList, &sheet).isOk()) {
            std::printf("  the region sheet could not be made\n");
            return;
        }
        sheet->applyXform(r->getFlatXform());
    }
    smgCSHelper_c cs;
    cs.zoneWidth = zone;
    cs.lengthA = zone - 2.0 * bend->getSetback();
    if (bend->makeConnectingSheets(cs) == csFailed) {
        std::printf("  the bend zone could not be made\n");
        return;
    }
    std::vector<gcBody_w*> sheets = {fixed.getSheet(), moving.getSheet()};
    for (INT_PTR i = 0; i < bend->getConnectingSheets().GetSize(); ++i)
        sheets.push_back(static_cast<gcBody_w*>(bend->getConnectingSheets().GetAt(i)));
    double area = 0;
    mgBBox_c outline;
    for (gcBody_w* sheet : sheets) {
        area += areaOf(sheet);
        mgBBox_c box;
        sheet->getBBox(&box);
        outline |= box;
    }
    const mgVector_c size = outline.high() - outline.low();
    std::printf("  flat outline %.3f x %.3f x %.3f, area %.3f (bend zone %.3f wide)\n", size.x(), size.y(), size.z(),
                area, zone);
    bend->destroyConnectingSheets();
}

}  // namespace

ZEP_DEMO_SECTION(70, "Sheet metal") {
    gc_StartEngine(0, 0, 0);
    gcBody_w* bracket = cut(demo::boxFromTo(0, 0, 0, 20, 10, 20), 2, -1, 2, 21, 11, 21);
    {
        gcBendFinder finder(bracket, nullptr, 0.0, kThickness);
        printBends("sharp L-bracket 20 x 10 x 20, 2 thick", finder);
        if (finder.GetSize() == 1) flatten(static_cast<gcBendData_c*>(finder.GetAt(0)));
        for (INT_PTR i = 0; i < finder.GetSize(); ++i) delete static_cast<gcBendData_c*>(finder.GetAt(i));
    }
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
