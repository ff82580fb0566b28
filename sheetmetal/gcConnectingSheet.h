// Connecting sheets: the flat bodies that fill the bend zone between the two region sheets of
// a bend once the part is laid flat, the host's record that says how wide that zone is, and
// the sheet functions the bend's connecting-sheet members share.
#pragma once
#include "kernel/gcExport.h"
#include "mathgeom/mgPoint.h"

class gcBody_w;
class gcCoEdge_w;
class gcCurve_w;
class gcEdge_w;
class gcVertex_w;

// The host's request. The layout (two doubles, then an int) is the host's own.
class smgCSHelper_c {
public:
    double lengthA = 0.0;    // compared with 1e-8 and with zoneWidth only
    double zoneWidth = 0.0;  // flat width of the bend zone: the neutral fibre's arc length
    int quadOnly = 0;        // non-zero: the plain four-sided sheet for sharp bends
};

// Results of the connecting-sheet members.
enum csStatus_e : int { csSheetMade = 0, csNothingToMake = 1, csFailed = 2 };

// The four-sided sheet between the segments p0->p1 and p2->p3, its edges numbered 1000, 1500,
// 2000 and 2500 in loop order from p0->p1; the second segment is walked against the first.
// Null when the four points are not in one plane (1e-8) or the sides would cross.
ZEPGCU_API gcBody_w* gc_makeQuadSheet(const mgPoint_c& p0, const mgPoint_c& p1, const mgPoint_c& p2,
                                      const mgPoint_c& p3);

// One end of an unrolled side edge to be moved onto a region sheet's bend edge.
struct ZEPGCU_API smgEndShift_s {
    gcEdge_w* edge = nullptr;      // the side edge whose curve is moved
    gcVertex_w* vertex = nullptr;  // its end on the unrolled bend edge
    gcEdge_w* target = nullptr;    // the region sheet's bend edge the end should meet
    mgVector_c shift;              // from the vertex to the nearer end of target; zero until set

    // Takes the three and sets the shift to the nearer end of target (its start on a tie).
    void set(gcEdge_w* sideEdge, gcVertex_w* end, gcEdge_w* bendEdge);
    mgPoint_c vertexPoint() const;
    mgVector_c getShift() const { return shift; }
};

// The B-spline side edge of the unrolled sheet that runs from the fixed image edge to the moving
// one (after it with forward 1, before it with 0), its two end shifts into the records; null when
// the loop does not run so, the side is not a B-spline, or neither end needs to move (1e-8).
ZEPGCU_API gcEdge_w* gc_findStretchEdge(gcEdge_w* fixedImage, gcCoEdge_w* fixedBend, gcEdge_w* movingImage,
                                        gcCoEdge_w* movingBend, smgEndShift_s* atFixed, smgEndShift_s* atMoving,
                                        int forward);
// Replaces one side of the sheet by the B-spline curve with its control points moved from one
// end's shift to the other's along the knots: the curve is scribed onto the sheet's face and
// the smaller of the two faces it makes is deleted. The sheet, or null.
ZEPGCU_API gcBody_w* gc_stretchSideEdge(gcBody_w* sheet, gcCurve_w* curve, const smgEndShift_s& a,
                                        const smgEndShift_s& b);

// Cuts the sheet along the line edge (lying in the sheet's plane) and keeps the side towards
// keepDir; the cut edge into *cutEdge when given. The sheet, or null when the cut fails.
ZEPGCU_API gcBody_w* gc_cutSheetAlongEdge(gcBody_w* sheet, gcEdge_w* lineEdge, const mgVector_c& keepDir,
                                          gcEdge_w** cutEdge);
// Gives each edge of the body without an "EDGE_ID" the id (and tracking id) of its matched edge
// in the reference, or 1 when there is none. 1 when every such edge found a match, else 0; 0
// for a null body.
ZEPGCU_API int gc_copyEdgeIds(gcBody_w* body, gcBody_w* reference);
