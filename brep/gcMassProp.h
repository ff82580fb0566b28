// The record of mass-property results that the host makes and the mass-property members fill
// (gcBody_w::getMassProps, gcFace_w::getAreaAndCircum, gcEdge_w::getLengthMP, ...). Its layout
// is the host's: plain doubles in this order.
#pragma once
#include "kernel/gcExport.h"
#include "mathgeom/mgPoint.h"

class gcEntityList_c;

class ZEPGCU_API gcMassProp_c {
public:
    double periphery = 0.0;  // surface area of a body; circumference of a face; chord of an edge;
                             // the area in the section properties
    double amount = 0.0;     // volume of a body; area of a face; length of an edge or curve
    double mass = 0.0;       // amount x density
    mgPoint_c centre;        // centre of gravity
    // Moments and products of inertia about the centre, as the kernel gives them.
    double xx = 0.0, yy = 0.0, zz = 0.0, xy = 0.0, yz = 0.0, xz = 0.0;

    // Section properties of profile sheets, some inside others (holes): each sheet that meets
    // another has it subtracted (the smaller area from the larger), then the area, centre and
    // inertia of the faces left. The caller's sheets are changed; those subtracted are consumed.
    void calcSketchSectionProps(gcEntityList_c& sheets);
};
