// The link from a bend to the flat region on one of its sides, with the transform that moves
// that region about the bend. The bend owns its two links; the region is not owned.
#pragma once
#include "kernel/gcExport.h"
#include "mathgeom/mgXform.h"

class smgRegion_c;

class ZEPGCU_API smgRegionLink_c {
public:
    // The region and the identity transform.
    explicit smgRegionLink_c(smgRegion_c* region) : region(region) {}

    void setXform(const mgXform_c& x) { xform = x; }
    const mgXform_c& getXform() const { return xform; }
    smgRegion_c* getRegion() const { return region; }
    // 1 while the transform is the identity: the link on the fixed side of its bend.
    int isFixedRegionLink() const { return xform.isIdentity(); }

private:
    smgRegion_c* region;
    mgXform_c xform;
};
