// A scripted host for the sheet-metal workflow, played from the contracts of the bend, region
// and connecting-sheet members: find the bends, make a region per flat piece and link each
// bend to its two regions, lay the regions flat, build the region sheets and the connecting
// sheets of the bend zones, sweep them to the sheet thickness and unite the flat part; fold it
// back by moving the region solids home, filling each sharp bend's corner and wrapping each
// bend zone with a radius onto its cylinders.
//
// Bend zones are sized as a host sizes them: the neutral fibre at kFactor x thickness from the
// inner face gives the zone width w = (pi - bendAngle) (bendRadius + kFactor t); the moving
// region is unfolded about the bend line and set off by lengthA = w - 2 setback, so that the
// trim takes each setback off the flanges and the zone sheet fills w. A formed bend's flanges
// stop at its cylinders: its moving region turns about the cylinders' axis and is set off by w.
#pragma once
#include "sheetmetal/gcBendData.h"
#include "sheetmetal/smgRegion.h"
#include "mathgeom/mgXform.h"
#include <memory>
#include <vector>

class gcBody_w;
class gcFace_w;

namespace zep {
namespace host {

// The host's sizes of one bend zone.
struct BendZone {
    double lengthA = 0.0;    // the gap the moving region's link leaves in the flat
    double zoneWidth = 0.0;  // the neutral fibre's developed length
};
BendZone bendZoneOf(const gcBendData_c& bend, double kFactor);

class SheetMetalHost {
public:
    // The part (not owned), the radius the finder gives every bend, the sheet thickness.
    SheetMetalHost(int part, double radius, double thickness, double kFactor = 0.5);
    // Deletes the bends, the regions (with their sheets) and every body the host made that
    // the caller did not take.
    ~SheetMetalHost();
    SheetMetalHost(const SheetMetalHost&) = delete;
    SheetMetalHost& operator=(const SheetMetalHost&) = delete;

    // The sharp bends (the bend finder) and the formed ones of the whole part, each bend's sides
    // turned so that the face most bends share is fixed; false when there is none.
    bool findBends();
    // A region per flat piece on either side of each bend (shared where bends share a face);
    // each bend's fixed link to its fixed region and moving link unfolding the moving region.
    // The first bend's fixed region stays in place; the others are laid out from it.
    bool makeRegionsAndLinks();
    // Flat transforms, fold-up data, and the region sheets (and their feature sheets) moved
    // into the flat layout.
    bool layFlat();
    // The connecting sheets of every bend, in the flat layout (the region sheets trimmed where
    // the zone is wider than the gap the link left); quadOnly asks for four-sided sheets.
    bool connect(int quadOnly = 0);
    // Sweeps the region and connecting sheets to the thickness and unites them: the flat part,
    // owned by the caller; null on failure.
    gcBody_w* unite();
    // The folded part (owned by the caller) from the region solids moved back home and each
    // bend's zone; null on failure. Needs unite() first. A bend without a radius folds back
    // into a sharp corner; one with a radius (a setback, or formed) into a formed bend: its
    // connecting sheets wrapped about the bend's axis at the neutral fibre and thickened to
    // the inner cylinder of the bend radius and the outer one a thickness beyond.
    gcBody_w* foldBack();

    const std::vector<gcBendData_c*>& bends() const { return bendList; }
    const std::vector<smgRegion_c*>& regions() const { return regionList; }
    smgRegion_c* fixedRegion() const { return regionList.empty() ? nullptr : regionList[0]; }
    const std::vector<gcBody_w*>& zoneSheets() const { return zoneSheetList; }
    double thickness() const { return sheetThickness; }
    // The flat outline's area: the region sheets' and the connecting sheets' areas.
    double flatArea() const;

private:
    smgRegion_c* regionOf(gcFace_w* top, gcFace_w* bottom);
    int indexOf(const smgRegion_c* region) const;
    // The sweep vector of a region in the flat: thickness along its thickening direction.
    mgVector_c flatSweep(const smgRegion_c* region) const;
    // The formed bend's solid of one of its zone sheets, folded home; null on failure.
    gcBody_w* formedZone(const gcBendData_c& bend, gcBody_w* zoneSheet) const;

    int part;
    double radius, sheetThickness, kFactor;
    std::vector<gcBendData_c*> bendList;  // the finder's bends and those merged into them
    std::vector<smgRegion_c*> regionList;
    std::vector<gcBody_w*> zoneSheetList;
    std::vector<const gcBendData_c*> zoneBendList;  // the bend of each zone sheet
    std::vector<gcBody_w*> homeSolids;  // copies of the region solids, in region order
};

}  // namespace host
}  // namespace zep
