// Stateless routines of elementary geometry: intersections of lines, circles and planes in
// 2D and 3D, arc centres, mirror images, plane normals, a special cubic, segment merging and
// the reduction of angles and periodic parameters into range. Results come back through the
// return code and the output parameters only; outputs are written only on success.
#pragma once
#include "mathgeom/mgExport.h"

class mgPoint_c;
class mgVector_c;
class mgUnitVector_c;
class mgLine_c;
class mgPlane_c;
class mgXform_c;

// Line with line. 3 is never produced.
enum mgIntersectionType_e {
    mgIntLinesCoincide = 0,   // the lines coincide
    mgIntLinesParallel = 1,   // parallel and apart
    mgIntOnePoint = 2,        // one intersection point, written
    mgIntNoIntersection = 4   // skew in 3D; null direction or degenerate system in 2D
};

enum mgLineCircleIntType_e {
    mgLineCircleTangent = 0,
    mgLineCircleThroughCentre = 1,
    mgLineCircleTwoPoints = 2,
    mgLineCircleNoIntersection = 3
};

enum mgPlnPlnIntersectionType_e {
    mgPlnPlnCoincident = 0,
    mgPlnPlnParallel = 1,
    mgPlnPlnLine = 2,
    mgPlnPlnNoLine = 3
};

enum mgLinePlaneIntersectionType_e {
    mgLinePlaneInPlane = 0,
    mgLinePlaneParallel = 1,
    mgLinePlanePoint = 2
};

enum mg_GoodEqu3Status {
    mgEqu3ThreeRoots = 0,
    mgEqu3TripleRoot = 1,
    mgEqu3RootAboveDouble = 2,
    mgEqu3DoubleAboveRoot = 3,
    mgEqu3NoResult = 4
};

// Line (p1, d1) with line (p2, d2) in 3D; the directions are normalised first.
ZEPMGU_API mgIntersectionType_e mg_LineIntLine(mgPoint_c const& p1, mgVector_c const& d1,
                                               mgPoint_c const& p2, mgVector_c const& d2,
                                               mgPoint_c* out);
// The same in the x-y plane; coinciding lines write nothing.
ZEPMGU_API mgIntersectionType_e mg_LineIntLine2D(mgPoint_c const& p1, mgVector_c const& d1,
                                                 mgPoint_c const& p2, mgVector_c const& d2,
                                                 mgPoint_c* out);
ZEPMGU_API mgLineCircleIntType_e mg_LineIntCircle2D(mgPoint_c const& p, mgUnitVector_c const& u,
                                                    mgPoint_c const& centre, double const& radius,
                                                    mgPoint_c* out1, mgPoint_c* out2);
ZEPMGU_API mgLinePlaneIntersectionType_e mg_LineIntPlane(mgLine_c const& line,
                                                         mgPlane_c const& plane, mgPoint_c* out);
ZEPMGU_API mgPlnPlnIntersectionType_e mg_PlaneIntPlane(mgPlane_c const& a, mgPlane_c const& b,
                                                       mgLine_c* out);
// Where the line (point, direction) crosses the plane z = 0 of the transform's target frame;
// the point comes back in that frame. Always 0.
ZEPMGU_API int mg_RayPointOnPlane(mgXform_c const* xform, mgPoint_c const* point,
                                  mgUnitVector_c const* direction, mgPoint_c* out);

ZEPMGU_API int mg_FindTangentArcCenter2D(mgPoint_c const& p1, mgUnitVector_c const& tangent,
                                         mgPoint_c const& p2, mgPoint_c* centre, int* sense);
ZEPMGU_API int mg_Find3PointArcCenter(mgPoint_c const* const points, mgPoint_c* centre,
                                      mgUnitVector_c* normal);
ZEPMGU_API mgPoint_c mg_MirrorPoint(mgPoint_c const& linePoint, mgVector_c const& lineDir,
                                    mgPoint_c const& q);
ZEPMGU_API int mg_NormalFrom3Points(mgPoint_c const& p0, mgPoint_c const& p1, mgPoint_c const& p2,
                                    mgUnitVector_c* normal);
ZEPMGU_API int mg_MergeLines2D(mgPoint_c const& a1, mgPoint_c const& a2, mgPoint_c const& b1,
                               mgPoint_c const& b2, mgPoint_c& out1, mgPoint_c& out2);
// Real roots of x^3 - a x^2 + b x - c = 0 for positive a, b, c.
ZEPMGU_API mg_GoodEqu3Status mg_GoodEqu3(double a, double b, double c, double* const roots);

// Brings an angle into [0, 2 pi), and the end of its span (may be null) along with it.
ZEPMGU_API void mg_PutAngleInRange(double* a0, double* a1);
// The same for a parameter of the given period.
ZEPMGU_API void mg_PutParamInRange(double* t0, double period, double* t1);
