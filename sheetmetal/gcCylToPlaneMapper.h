// Unrolls the peripheral loop of a cylindrical face onto a planar face and trims the planar
// face's body to the unrolled outline (the inverse of wrapping, for the flat shape of a bend
// zone). A plain record on the caller's stack that owns nothing; the mapping frame is the one
// gcPlaneCylMapping.h describes.
#pragma once
#include "kernel/gcExport.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/mgXform.h"
#include "zepmfcu/utStatus.h"

class gcEdge_w;
class gcFace_w;
class gcSurface_w;
class gcEntityList_c;
class gcRealList_c;

class ZEPGCU_API gcCylToPlaneMapper_c {
public:
    gcFace_w* cylinderFace = nullptr;  // the face to unroll
    gcFace_w* planeFace = nullptr;     // receives the outline; replaced by the trimmed face
    mgXform_c xform;                   // the mapping frame
    int mode = 1;                      // only 1 maps; any other value makes every step do nothing

    // Unrolls the cylinder face's peripheral loop onto planeFace and trims its body; edges on
    // surface-parametric curves then get B-curves. 1 on success, 0 on failure.
    int map();
    // The point of the cylinder rolled out onto the plane; the point itself when it lies on no
    // cylinder of the frame (farther from the plane's normal line than the radius).
    mgPoint_c unrollPoint(const mgPoint_c& p) const;
    // A line along the axis, a circle edge across it: the straight edge between the unrolled
    // ends, its curve appended. 1 on success.
    int mapLineEdge(gcEdge_w* edge, gcEntityList_c* curves);
    int mapCircleEdge(gcEdge_w* edge, gcEntityList_c* curves);
    // Any other edge through its surface-parametric form. 1 on success.
    int mapSpEdge(gcEdge_w* edge, gcEntityList_c* curves);
    // Rewrites the control points (dim values each) from the cylinder's parameters to the
    // plane's; the list is unchanged on failure.
    utStatus_c mapCtrlPtsToPlane(int dim, gcRealList_c* ctrl);
    gcSurface_w* getPlaneSurface() const;
    gcSurface_w* getCylinderSurface() const;

private:
    double radius() const;
    // The straight edge between the unrolled ends of the edge, its curve appended.
    int mapToStraightEdge(gcEdge_w* edge, gcEntityList_c* curves);
};
