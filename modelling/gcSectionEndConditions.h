// Section end conditions of lofts: a section curve moved onto the plane its end tangent asks
// for, and the end sections (and their neighbours, turned halfway) of a loft treated so.
#pragma once
#include "kernel/gcExport.h"

class gcBcurve_w;
class mgPoint_c;
class mgVector_c;
class mgUnitVector_c;

// Replaces *curve by a new B-curve (the old one destroyed) whose control points lie on a plane
// through origin. fixedPlane set: the plane perpendicular to direction, points projected
// orthogonally. Otherwise the points move along the normal u of the curve's own plane (the first
// control-point pair spanning a plane with origin, turned to direction's side) onto the plane
// whose normal is weight x u + (1 - weight) x direction. 1 on success; 0, *curve unchanged, when
// the control points span no plane with origin, the normal vanishes, u lies in the target plane
// (within 1e-6) or the kernel makes no curve.
ZEPGCU_API int gc_projectSectionCurveOntoPlane(gcBcurve_w** curve, mgPoint_c origin, mgUnitVector_c direction,
                                               int fixedPlane, double weight);

// endTangents (start, end), endConditions (start, end flags), nearConditions (two flags or
// null). A set end condition moves that end's section onto the plane perpendicular to its end
// tangent; with more than two sections a set near condition at a conditioned end turns the
// neighbouring section halfway towards that plane (a failure there leaves the neighbour as it
// is). curves[k] may be replaced (the old curve destroyed). 1 when the end sections were
// treated, 0 when one of them could not be.
ZEPGCU_API int gc_applySectionEndConditions(int count, gcBcurve_w** curves, mgPoint_c* points,
                                            mgVector_c* endTangents, int* endConditions, int* nearConditions);
