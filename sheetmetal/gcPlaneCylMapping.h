// Carrying face outlines between a flat face and a bend cylinder without stretching: a length on
// the plane across the bend axis becomes the same arc length on the cylinder. The mapping frame
// X carries local coordinates to model space: locally the plane is z = 0 and the cylinder of
// radius r touches it along the x axis, its axis the line y = 0, z = r; so X's first matrix row is
// the axis direction, its third the plane normal and its translation a point on both surfaces.
// Failures carry 20001 (no wrapped edge was made), 20009 (scribing gave an unexpected count of
// edges or faces) or 20018 (a curve's surface-parametric route failed), severity 2.
#pragma once
#include "kernel/gcExport.h"
#include "mathgeom/mgPoint.h"
#include "zepmfcu/utStatus.h"

class mgXform_c;
class gcEdge_w;
class gcFace_w;
class gcLoop_w;
class gcSurface_w;
class gcEntityList_c;
class gcRealList_c;

// Wraps the loops of the planar face onto *cylinderFace: the peripheral loop first (on
// return *cylinderFace is the face it bounds), then the holes in loop order. The first failing
// loop's status; loops wrapped before it stay.
ZEPGCU_API utStatus_c gc_mapTopologyFromPlaneToCylinder(const gcFace_w* planarFace, const mgXform_c& xform,
                                                        gcFace_w** cylinderFace);
// Wraps one loop: its edges' curves scribed onto *cylinderFace and the face's body trimmed to
// them; *cylinderFace becomes the face that goes on. Each new edge takes an "EDGE_ID" holding the
// tag of the face across its source edge from the planar face, when that face has an identity.
ZEPGCU_API utStatus_c gc_mapLoopToCylinder(gcLoop_w* loop, const gcFace_w* planarFace, const mgXform_c& xform,
                                           gcFace_w** cylinderFace, int isPeripheral);
// Appends the wrapped curve of one edge to curves: a line along or across the axis directly (a
// line or an arc), any other edge through its surface-parametric form.
ZEPGCU_API utStatus_c gc_mapEdgeToCylinder(gcEdge_w* edge, const mgXform_c& xform, const gcFace_w* planarFace,
                                           gcFace_w* cylinderFace, gcEntityList_c* curves);
ZEPGCU_API utStatus_c gc_mapSpEdgeToCylinder(gcEdge_w* edge, const mgXform_c& xform, const gcFace_w* planarFace,
                                             gcFace_w* cylinderFace, gcEntityList_c* curves);
// Rewrites the control points (dim values each) of a surface-parametric curve from the plane's
// parameters to the cylinder's, the angle unwrapped into one run from [0, 2 pi). Any failure
// leaves the list as it was.
ZEPGCU_API utStatus_c gc_mapCtrlPtsToCylinder(gcSurface_w* plane, gcSurface_w* cylinder, const mgXform_c& xform,
                                              int dim, gcRealList_c* ctrl);
// Scribes the curves in order onto *face, each between its ends; the new edges go to newEdges.
// Only the last may close a loop and split the face: *face then becomes the face that goes on
// (for the peripheral loop the piece with one loop, for a hole the piece with several).
ZEPGCU_API utStatus_c gc_scribeCurvesOnFace(gcEntityList_c* curves, gcEntityList_c* newEdges, int isPeripheral,
                                            gcFace_w** face);
// The point of the plane folded onto the cylinder of the radius.
ZEPGCU_API mgPoint_c gc_foldPointOntoCylinder(const mgPoint_c& p, const mgXform_c& xform, double radius);
// The point of the cylinder rolled out onto the plane (the inverse of the fold for angles in
// [0, 2 pi)) into *out; 0 for a radius that is not positive and for a point farther from the
// plane's normal line than the radius, which lies on no such cylinder.
ZEPGCU_API int gc_unrollPointFromCylinder(const mgPoint_c& p, const mgXform_c& xform, double radius,
                                          mgPoint_c* out);
