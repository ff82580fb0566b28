#include "tests/support/sheetMetalHost.h"
#include "sheetmetal/gcBendFinder.h"
#include "sheetmetal/gcBodyCap.h"
#include "sheetmetal/gcConnectingSheet.h"
#include "sheetmetal/gcPlaneCylMapping.h"
#include "sheetmetal/gcPreMadeBends.h"
#include "sheetmetal/smgRegionLink.h"
#include "brep/gcBody.h"
#include "brep/gcCoEdge.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcSheet.h"
#include "geometry/gcSurface.h"
#include "mathgeom/mgLine.h"
#include "mathgeom/mgMatrix.h"
#include "kernel/gcEnt.h"
#include "kernel/gcEntityList.h"
#include "mathgeom/mgXformBuild.h"
#include "modelling/gcBodyOffset.h"
#include "modelling/gcSweep.h"
#include <cmath>

namespace zep {
namespace host {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The face's outward unit normal.
mgVector_c normalOf(const gcFace_w* face) { return face != nullptr ? face->normal() : mgVector_c(); }

bool sameDirection(const mgVector_c& a, const mgVector_c& b) { return (a - b).len() < 1e-9; }

double areaOf(gcBody_w* sheet) {
    double a = -1.0;
    sheet->calcMprop(&a, -1.0, nullptr, nullptr, nullptr, nullptr, nullptr);
    return a;
}

// Across the bend edge into the fixed face, which lies on the left of the fixed coedge p -> q.
mgUnitVector_c intoFixedFace(const gcBendData_c& bend, const mgPoint_c& p, const mgPoint_c& q) {
    return mgUnitVector_c(mgVector_c(normalOf(bend.getFaceToFix())) * mgVector_c(mgUnitVector_c(q - p)));
}

// The linear sweep of a one-face sheet; null on failure.
gcBody_w* sweep(gcBody_w* sheet, mgVector_c v) { return gc_GenericSweep(sheet, &v, nullptr, nullptr, nullptr); }

// Unites the bodies into the first in one operation, the last as the second end body.
gcBody_w* uniteAll(const std::vector<gcBody_w*>& bodies) {
    if (bodies.size() < 2) return bodies.empty() ? nullptr : bodies[0];
    gcEntityList_c middle;
    for (size_t i = 1; i + 1 < bodies.size(); ++i) middle.add(bodies[i]);
    gcBody_w* result = nullptr;
    return gc_uniteThreeBodiesGlobal(bodies.front(), middle, bodies.back(), &result).isOk() ? result : nullptr;
}

}  // namespace

BendZone bendZoneOf(const gcBendData_c& bend, double kFactor) {
    BendZone zone;
    zone.zoneWidth = (kPi - bend.getBendAngle()) * (bend.getBendRadius() + kFactor * bend.getThickness());
    // A formed bend's flanges end where its zone begins: nothing to trim.
    zone.lengthA = bend.getType() == gcBendData_c::preMadeBend ? zone.zoneWidth
                                                               : zone.zoneWidth - 2.0 * bend.getSetback();
    return zone;
}

SheetMetalHost::SheetMetalHost(int part, double radius, double thickness, double kFactor)
    : part(part), radius(radius), sheetThickness(thickness), kFactor(kFactor) {}

SheetMetalHost::~SheetMetalHost() {
    for (smgRegion_c* r : regionList) delete r;
    for (gcBendData_c* b : bendList) {
        const suPtrArray& adjacent = b->getAdjacentBends();
        for (INT_PTR k = 0; k < adjacent.GetSize(); ++k) delete static_cast<gcBendData_c*>(adjacent.GetAt(k));
        delete b;
    }
    for (gcBody_w* s : zoneSheetList)
        if (s->isValid()) s->destroy(1);
    for (gcBody_w* s : homeSolids)
        if (s->isValid()) s->destroy(1);
}

bool SheetMetalHost::findBends() {
    gcBody_w* body = gc_wrap<gcBody_w>(part);
    gcBendFinder finder(body, nullptr, radius, sheetThickness);
    for (INT_PTR i = 0; i < finder.GetSize(); ++i) bendList.push_back(static_cast<gcBendData_c*>(finder.GetAt(i)));
    suPtrArray known, formed, fresh;
    gc_findPreMadeBends(body, suPtrArray(), known, &formed, &fresh, sheetThickness);
    for (INT_PTR i = 0; i < formed.GetSize(); ++i) bendList.push_back(static_cast<gcBendData_c*>(formed.GetAt(i)));
    if (bendList.empty()) return false;
    // The part stays on the face most bends share: every bend holds it on its fixed side.
    gcFace_w* base = nullptr;
    int most = 0;
    for (gcBendData_c* candidate : bendList)
        for (gcFace_w* f : {candidate->getFaceToFix(), candidate->getFaceToMove()}) {
            int sharing = 0;
            for (gcBendData_c* b : bendList) sharing += b->isFixedFace(f) || b->isMovingFace(f);
            if (sharing > most) most = sharing, base = f;
        }
    for (gcBendData_c* b : bendList)
        if (b->getFaceToMove() == base) b->swapFixedAndMoving();
    return true;
}

smgRegion_c* SheetMetalHost::regionOf(gcFace_w* top, gcFace_w* bottom) {
    for (smgRegion_c* r : regionList)
        if (r->getTopFace() == top) return r;
    regionList.push_back(new smgRegion_c(top, bottom));
    return regionList.back();
}

int SheetMetalHost::indexOf(const smgRegion_c* region) const {
    for (size_t i = 0; i < regionList.size(); ++i)
        if (regionList[i] == region) return static_cast<int>(i);
    return -1;
}

bool SheetMetalHost::makeRegionsAndLinks() {
    for (gcBendData_c* b : bendList) {
        if (b->getFaceToFix() == nullptr || b->getFaceToMove() == nullptr) return false;
        smgRegion_c* fixed = regionOf(b->getFaceToFix(), b->getOtherFaceToFix());
        smgRegion_c* moving = regionOf(b->getFaceToMove(), b->getOtherFaceToMove());
        mgPoint_c p, q;
        if (b->getFixedCoedge()->getEndPts(&p, &q) != 2) return false;
        // Unfold about the bend edge (a formed bend: its cylinder's axis) by the turn that brings
        // the moving face's normal onto the fixed face's, then leave the gap lengthA beyond it.
        mgPoint_c pivot = p;
        if (b->getType() == gcBendData_c::preMadeBend) {
            auto* cylinder = static_cast<gcCylinder_w*>(b->getPreMadeBendFace()->getSurface());
            const mgLine_c axis(cylinder->origin(), cylinder->axis());
            axis.pointPerp(p, &pivot);
        }
        const double turn = kPi - b->getBendAngle();
        const mgVector_c nF = normalOf(b->getFaceToFix()), nM = normalOf(b->getFaceToMove());
        mgXform_c unfold;
        for (double sense : {1.0, -1.0}) {
            const mgXform_c r = mg_RotateAtPoint(pivot, sense * turn, q - p);
            if (sameDirection((p + nM) * r - p * r, nF)) unfold = r;
        }
        const mgVector_c awayFromFixed = -mgVector_c(intoFixedFace(*b, p, q));
        unfold *= mg_TranslateXform(bendZoneOf(*b, kFactor).lengthA * awayFromFixed);
        b->setFixedRegionLink(new smgRegionLink_c(fixed));
        auto* link = new smgRegionLink_c(moving);
        link->setXform(unfold);
        b->setMovingRegionLink(link);
    }
    return regionList.size() >= 2;
}

mgVector_c SheetMetalHost::flatSweep(const smgRegion_c* region) const {
    // From the top face's plane into the material: along the bottom face's flat normal.
    mgVector_c down = normalOf(region->getBottomFace());
    down *= region->getFlatXform();
    return sheetThickness * down;
}

bool SheetMetalHost::layFlat() {
    suTypedPtrArray<gcBendData_c> bends;
    for (gcBendData_c* b : bendList) bends.Add(b);
    suPtrArray stopAt;
    stopAt.Add(fixedRegion());
    for (smgRegion_c* r : regionList) {
        mgXform_c flat;
        r->computeFlatXform(stopAt, bends, flat);
        r->setFlatXform(flat);
    }
    for (gcBendData_c* b : bendList) b->setFoldUpData();
    for (smgRegion_c* r : regionList) {
        gcSheet_w* sheet = nullptr;
        const mgVector_c down = flatSweep(r);
        // Each region's sheet marks the edges of the bends around it, and of no others.
        suPtrArray around;
        r->findNbrBends(&around, bends);
        if (!r->makeSheetToThicken(mgUnitVector_c(down), sheetThickness, around, &sheet).isOk()) return false;
        if (!sheet->applyXform(r->getFlatXform())) return false;
        r->placeExtraBodies(r->getFlatXform());
    }
    return true;
}

bool SheetMetalHost::connect(int quadOnly) {
    for (gcBendData_c* b : bendList) {
        const BendZone zone = bendZoneOf(*b, kFactor);
        smgCSHelper_c cs;
        cs.lengthA = zone.lengthA;
        cs.zoneWidth = zone.zoneWidth;
        cs.quadOnly = quadOnly;
        const csStatus_e code = b->makeConnectingSheets(cs);
        // The sheets are the host's: it takes them over from the bend.
        const suPtrArray& sheets = b->getConnectingSheets();
        for (INT_PTR i = 0; i < sheets.GetSize(); ++i) {
            zoneSheetList.push_back(static_cast<gcBody_w*>(sheets.GetAt(i)));
            zoneBendList.push_back(b);
        }
        if (code == csFailed) return false;
    }
    return true;
}

double SheetMetalHost::flatArea() const {
    double area = 0.0;
    for (const smgRegion_c* r : regionList) area += areaOf(r->getSheet());
    for (gcBody_w* s : zoneSheetList) area += areaOf(s);
    return area;
}

gcBody_w* SheetMetalHost::unite() {
    std::vector<gcBody_w*> solids;
    for (smgRegion_c* r : regionList) {
        gcBody_w* solid = r->sweepRegion(flatSweep(r));
        if (solid == nullptr) break;
        solids.push_back(solid);
        homeSolids.push_back(solid->copy(1, 0));
    }
    const mgVector_c down = flatSweep(fixedRegion());
    for (gcBody_w* s : zoneSheetList)
        if (gcBody_w* zone = sweep(s, down)) solids.insert(solids.end() - 1, zone);
    if (homeSolids.size() != regionList.size()) {
        for (gcBody_w* s : solids) s->destroy(1);
        return nullptr;
    }
    return uniteAll(solids);
}

gcBody_w* SheetMetalHost::formedZone(const gcBendData_c& bend, gcBody_w* zoneSheet) const {
    const smgRegion_c* fixed = bend.getFixedRegion();
    mgPoint_c p, q;
    if (fixed == nullptr || bend.getFixedCoedge()->getEndPts(&p, &q) != 2) return nullptr;
    const double r = bend.getBendRadius(), t = sheetThickness, neutral = r + kFactor * t;
    const double turn = kPi - bend.getBendAngle();
    const mgVector_c n = normalOf(bend.getFaceToFix());
    const mgUnitVector_c into = intoFixedFace(bend, p, q), away(-mgVector_c(into));
    const mgUnitVector_c along(mgVector_c(away) * n);
    // The zone begins where the fixed flange ends: at the bend edge of a formed bend, a setback
    // into the fixed face from a sharp one's. The frame's plane is the neutral fibre's, its
    // cylinder the neutral one about the bend's axis, a radius r over the fixed top face.
    const double setback = bend.getType() == gcBendData_c::preMadeBend ? 0.0 : bend.getSetback();
    const mgPoint_c origin = p + setback * mgVector_c(into) - kFactor * t * n;
    const mgXform_c frame = mg_RestoreXform(mgMatrix_c(along, away, mgUnitVector_c(n)), origin - mgPoint_c(), 1.0);
    gcCylinder_w* cylinder = gcCylinder_w::make(origin + neutral * n, along, neutral);
    if (cylinder == nullptr) return nullptr;

    // A cylinder sheet wider and longer than the wrapped zone: the fold's angles from a little
    // before the contact line to a little past the turn, and along the bend edge its length
    // again beyond each end.
    gcSurfaceParam_c at0, at1, far;
    const double margin = 0.1;
    const bool found = cylinder->reverseEvaluate(origin, &at0) && cylinder->reverseEvaluate(origin + (q - p), &at1) &&
                       cylinder->reverseEvaluate(gc_foldPointOntoCylinder(origin + 0.1 * mgVector_c(away), frame,
                                                                          neutral),
                                                 &far);
    gcSheet_w* wrapped = nullptr;
    if (found) {
        const double sense = std::sin(far.u() - at0.u()) > 0 ? 1.0 : -1.0;
        double u0 = at0.u() - sense * margin, u1 = at0.u() + sense * (turn + margin);
        if (u0 > u1) std::swap(u0, u1);
        const double span = std::fabs(at1.v() - at0.v());
        double box[4] = {u0, u1, std::fmin(at0.v(), at1.v()) - span, std::fmax(at0.v(), at1.v()) + span};
        gcSheet_w::make(cylinder, 1, 1, box, &wrapped);
    }
    cylinder->destroy();
    if (wrapped == nullptr) return nullptr;

    // The zone sheet goes home with the fixed region, down to the neutral fibre, and wraps.
    gcBody_w* flat = zoneSheet->copy(1, 0);
    gcFace_w* face = wrapped->getFirstFace();
    const bool mapped = flat != nullptr && flat->applyXform(fixed->getFlatXform().inverse()) &&
                        flat->applyXform(mg_TranslateXform(-kFactor * t * n)) &&
                        gc_mapTopologyFromPlaneToCylinder(flat->getFirstFace(), frame, &face).isOk();
    if (flat != nullptr) flat->destroy(1);
    if (!mapped) {
        wrapped->destroy(1);
        return nullptr;
    }
    // Thickened to the inner cylinder of radius r and the outer one of r + t.
    mgPoint_c inside;
    mgVector_c normal;
    if (!face->getAPointInside(&inside, &normal)) {
        wrapped->destroy(1);
        return nullptr;
    }
    const bool outward = normal % (inside - (origin + neutral * n)) > 0.0;
    const double toOuter = (1.0 - kFactor) * t, toInner = kFactor * t;
    double distances[2] = {outward ? toOuter : toInner, outward ? toInner : toOuter};
    utStatus_c status;
    gcBody_w* solid = gc_thickenSheet(wrapped, distances, 2, 0, 0, 0, &status);
    if (solid == nullptr || !status.isOk()) {
        if (wrapped->isValid()) wrapped->destroy(1);
        return nullptr;
    }
    return solid;
}

gcBody_w* SheetMetalHost::foldBack() {
    if (homeSolids.size() != regionList.size() || homeSolids.size() < 2) return nullptr;
    std::vector<gcBody_w*> solids;
    for (size_t i = 0; i < regionList.size(); ++i) {
        homeSolids[i]->applyXform(regionList[i]->getFlatXform().inverse());
        solids.push_back(homeSolids[i]);
    }
    homeSolids.clear();
    auto give = [&](gcBody_w* zone) {
        if (zone != nullptr) solids.insert(solids.end() - 1, zone);
        return zone != nullptr;
    };
    bool complete = true;
    // A bend with a radius, formed or given: its zone sheets wrapped about the bend's axis.
    for (size_t i = 0; i < zoneSheetList.size(); ++i) {
        const gcBendData_c& b = *zoneBendList[i];
        if (b.getType() == gcBendData_c::preMadeBend || b.getSetback() > 1e-8)
            complete = give(formedZone(b, zoneSheetList[i])) && complete;
    }
    // A sharp bend's corner: the prism along the bend edge between the two region faces'
    // planes and the planes across the thickness from them.
    for (gcBendData_c* b : bendList) {
        if (b->getType() == gcBendData_c::preMadeBend || b->getSetback() > 1e-8) continue;
        mgPoint_c p, q;
        b->getFixedCoedge()->getEndPts(&p, &q);
        const mgVector_c nF = normalOf(b->getFaceToFix()), nM = normalOf(b->getFaceToMove());
        const double t = sheetThickness;
        const mgPoint_c outer = p - (t / (1.0 + nF % nM)) * (nF + nM);
        gcBody_w* quad = gc_makeQuadSheet(p, p - t * nF, outer, p - t * nM);
        gcBody_w* corner = quad != nullptr ? sweep(quad, q - p) : nullptr;
        if (quad != nullptr) quad->destroy(1);
        complete = give(corner) && complete;
    }
    if (!complete) {
        for (gcBody_w* s : solids) s->destroy(1);
        return nullptr;
    }
    return uniteAll(solids);
}

}  // namespace host
}  // namespace zep
