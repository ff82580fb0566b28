// Frames of guided sweeps: the path and guides as B-curves sharing the path's knots, and the
// rigid step between two consecutive section frames (also used by the intermediate sections of
// lofts and the path sampling of path sweeps). The placements themselves are
// gcWire_w::getXformsForGuidedSweep, defined beside these.
#pragma once
#include "kernel/gcExport.h"
#include "mathgeom/mgXform.h"

class mgPoint_c;
class mgVector_c;
class mgUnitVector_c;
class gcBody_w;
class gcCurve_w;
class gcFace_w;
class gcWire_w;
class utStatus_c;

// The path wire as an open (or, for a closed path, closed from startPoint) B-curve running from
// startPoint, with knots where the guides have theirs; each guide as an open B-curve oriented
// from the profile's plane, handed out in a new[] array (guideCurves may be null: then they are
// destroyed). With the profile perpendicular to the path, the path is cut to the guides' common
// range. The path curve is the caller's; null on failure, with the status 11958 (no path curve),
// 11959 (a guide misses the profile) or 11960 (no guide curve), the last two with the 1-based
// guide number, and nothing handed out.
ZEPGCU_API gcCurve_w* gc_makeGuidedSweepCurves(gcWire_w* path, const mgPoint_c& startPoint, gcFace_w* profileFace,
                                               int guideCount, gcBody_w** guides, double tolerance,
                                               gcCurve_w*** guideCurves, utStatus_c* status);

// The transform carrying the frame at p0 (tangent t0, side vector s0) onto the frame at p1.
// Side vectors shorter than 1e-6 stand in for each other; without a usable pair (both short,
// more than 45 degrees apart, or along their tangents) the step turns t0 onto t1 about the
// points, or only translates when the tangents are parallel.
ZEPGCU_API mgXform_c gc_makeSectionFrameXform(mgPoint_c p0, mgUnitVector_c t0, mgVector_c s0, mgPoint_c p1,
                                              mgUnitVector_c t1, mgVector_c s1);
