// The wrapper of a kernel surface (the object pointer is the surface's tag) with its parameter
// pair, and the analytic surface wrappers that see the same tag under another class: kind,
// evaluation, point inversion, parametrisation, closest point, copy, transform, the faces on
// it, and the standard-form queries of planes, cylinders and spheres.
#pragma once
#include "kernel/gcEnt.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/mgPlane.h"
#include "zepmfcu/utStatus.h"

class mgXform_c;
class gcFace_w;
class gcIntList_c;
class gcEntityArray_c;
class gcBody_w;
class gcCurve_w;
class gcBsurface_w;
class gcEntityList_c;
class gcPointList_c;
class gcRealList_c;
class mgBBox_c;
class suPtrArray;

// A (u, v) parameter pair; any pair of reals is valid.
class ZEPGCU_API gcSurfaceParam_c {
public:
    gcSurfaceParam_c(double u = 0.0, double v = 0.0) : m_u(u), m_v(v) {}
    // uv[0] as u, uv[1] as v.
    explicit gcSurfaceParam_c(double* uv) : m_u(uv[0]), m_v(uv[1]) {}
    gcSurfaceParam_c(const gcSurfaceParam_c&) = default;
    gcSurfaceParam_c& operator=(const gcSurfaceParam_c&) = default;

    double u() const { return m_u; }
    double v() const { return m_v; }
    void set(double u, double v) { m_u = u; m_v = v; }

private:
    double m_u;
    double m_v;
};

class ZEPGCU_API gcSurface_w : public gcEnt_w {
public:
    // Surface kinds (the kernel's own codes).
    static int planeType() { return gcEnt_w::planeType(); }
    static int cylinderType() { return gcEnt_w::cylinderType(); }
    static int coneType() { return gcEnt_w::coneType(); }
    static int sphereType() { return gcEnt_w::sphereType(); }
    static int torusType() { return gcEnt_w::torusType(); }
    static int splineSurfType() { return gcEnt_w::splineSurfType(); }
    static int blendingType() { return gcEnt_w::blendingType(); }
    static int offsetType() { return gcEnt_w::offsetType(); }
    static int extruType() { return gcEnt_w::extruType(); }
    static int revolvedType() { return gcEnt_w::revolvedType(); }
    static int foreignType() { return gcEnt_w::foreignType(); }
    static int unknownType() { return gcEnt_w::unknownType(); }

    // The surface's kind (4001 ... 4011); -1 when the tag is not a surface.
    int identity() const;
    // Deletes the kernel surface; nothing for a null wrapper.
    void destroy();
    // Debug output: does nothing.
    void dump(int) const {}

    // Point, partial derivatives up to orders nu, nv (at most nine vectors in all) and, when
    // normalFlag is set, the normal at (u, v); each output may be null. derivs receives the
    // 3 x ((nu + 1)(nv + 1) - 1) doubles after the point, in the kernel's order (u fastest).
    // 1 on success; 0 on a kernel fault or too high orders, outputs unchanged.
    int evaluate(double u, double v, int nu, int nv, int normalFlag, mgPoint_c* point,
                 double* derivs, mgVector_c* normal) const;
    int evaluateNormal(double u, double v, mgPoint_c* point, mgVector_c* normal) const;
    int evaluatePoint(double u, double v, mgPoint_c* point) const;
    // S(ulo, vlo), S(ulo, vhi), S(uhi, vlo), S(uhi, vhi); nothing written when the
    // parametrisation enquiry fails.
    void getCornerPoints(mgPoint_c* p0, mgPoint_c* p1, mgPoint_c* p2, mgPoint_c* p3) const;
    // (u, v) of a point on the surface; 1 on success, 0 (pair unchanged) on a kernel fault.
    int reverseEvaluate(const mgPoint_c& point, gcSurfaceParam_c* uv) const;
    // Periodic flags of u and v (each output may be null); 1 when either is periodic.
    int isPeriodic(int* uPeriodic, int* vPeriodic) const;
    // The kernel's parametrisation enquiry passed through: u range, v range (low, high), the
    // u and v form tokens (two each, low end then high end; 13701 periodic, 13734 unbounded),
    // two kernel integer lists (owned by the given list objects) with their lengths; every
    // output may be null. 1 on success, 0 on a kernel fault (outputs unchanged).
    int parameterization(double* const uRange, double* const vRange, int* const uForm,
                         int* const vForm, gcIntList_c* uList, int* uCount, gcIntList_c* vList,
                         int* vCount) const;
    // Transforms the surface in place; a degenerate scale leaves it unchanged.
    gcSurface_w& operator*=(const mgXform_c& xform);
    // Closest point on face (which lies on this surface) or, when face is null, on this
    // surface: foot, unit surface normal there and (u, v), each when asked. When the query
    // fails the foot holds the input point and the other outputs are untouched.
    void pointPerp(const mgPoint_c& point, mgPoint_c* foot, mgUnitVector_c* normal,
                   gcFace_w* face, gcSurfaceParam_c* uv) const;
    // A new copy owned by the caller; null when the kernel fails.
    gcSurface_w* copy() const;
    // The faces that lie on the surface into faces (which frees the array); their number.
    int getFaces(gcEntityArray_c* faces) const;
    // The first face on the surface, null when none.
    gcFace_w* getOneFace() const;
    // 1 when the surface's normal is reversed against its standard form, else 0.
    int oppositeSense();
    // The kernel's geometric enquiry at point (three doubles): eleven doubles into out.
    // 1 on success, 0 on a kernel fault.
    int evaluateAtPoint(double* point, double* out);
    // The two principal curvatures at uv[0], uv[1] into out[0], out[1]; 1 on success.
    int evaluateCurvature(double* const uv, double* const out);

    // Axis point and direction of a cylinder, cone or torus, and 1; root point and normal of
    // a plane's standard form, but 0; 0 with nothing written otherwise.
    int getAxis(mgPoint_c* point, mgUnitVector_c* direction) const;

    // The direction along which the surface is cylinder-like: a cylinder's axis, an extruded
    // surface's extrusion (also under an offset), and with planeFlag set a plane's normal
    // (kind receives 1). kind (may be null) is cleared first. 1 when a direction was found.
    int getCylindricalDir(mgUnitVector_c* dir, int planeFlag, int* kind) const;
    // 1 when the surface is cylinder-like along dir (parallel or antiparallel within 1e-8 of
    // the cosine); for a plane with planeFlag set, when dir lies in the plane.
    int isCylindricalInDir(const mgUnitVector_c& dir, int planeFlag, int* kind) const;

    // ---- sheets, curves and surfaces made from the surface; queries ----------------------
    // (geometry/gcSurfaceSheets.cpp, geometry/gcSurfaceQueries.cpp)
    // A sheet of one face on the whole surface (the surface becomes its face's geometry), or
    // null with the kernel's code (-90 when none) as IGES error 0, count 1. checkSelf: refuse a
    // self-intersecting sheet when interface parameter 10 was on; simplify: simplify the body;
    // keepContinuity: leave the session's continuity check as it is.
    gcBody_w* makeSheet(int checkSelf, int simplify, int keepContinuity);
    // Writes a copy of the surface to a part file (as free geometry with geometryOnly, else as
    // a sheet of one face) written in text form; 1, or 0 when no body could be made or the
    // file was not written. Nothing is left in the session.
    int save(char* name, int geometryOnly, int keepContinuity) const;
    // The surface offset by the signed distance; null on a kernel fault. The caller owns it.
    gcSurface_w* createOffsetSurface(double distance);
    // The curve of constant u (direction 0) or constant v; lines and conics trimmed to the
    // surface's range along them. Null on a kernel fault.
    gcCurve_w* getConstantParamCurve(int direction, double value);
    // A B-spline surface approximating the surface over the region; null on failure.
    gcBsurface_w* getBsplineSurfaceInRegion(double* const uRange, double* const vRange, int option1,
                                            int option2, double tolerance);
    // nu constant-u and nv constant-v wire bodies appended to the arrays (a periodic direction
    // gets two more, the last on the seam); 1, or 0 at the first kernel fault.
    int makeMeshLines(int nu, int nv, suPtrArray* uLines, suPtrArray* vLines);
    // The blend surface of two surfaces at the distances, near point, along direction; the
    // option flags with their three and six doubles. Null on failure; the caller owns it.
    static gcSurface_w* makeBlendSurface(gcSurface_w* first, double firstDistance, gcSurface_w* second,
                                         double secondDistance, double* point, double* direction,
                                         int option1, double* option1Data, int option2,
                                         double* option2Data);
    // The first point of the surface met by the line through point along direction (not
    // behind point; the last one found when all are behind); 1, or 0 with out unchanged.
    int getPointOnSurf(const mgPoint_c& point, const mgUnitVector_c& direction, mgPoint_c* out) const;
    // Intersections of the curve (between ends[0] and ends[1], or its own ends) with the
    // surface (inside box, or the maximum box): points and the kernel's two parameter lists,
    // each output optional. Ok, or 10294 on a kernel fault.
    utStatus_c intersectCurve(gcCurve_w* curve, mgPoint_c* ends, mgBBox_c* box, gcPointList_c* points,
                              gcRealList_c* params1, gcRealList_c* params2) const;
    // Walks every curve of every listed loop; 1.
    int checkClosure(gcEntityList_c& loops, double tolerance);
    // Clamps the (u, v) pairs that start each stride doubles into the parameter box (not in a
    // periodic or unbounded direction) when clamp is set; 0 when the enquiry fails, else 1.
    int forceSpcurveToSurface(double* values, int count, int stride, int clamp);
    // A unit direction in the tangent plane at the closest point to point: across the curve
    // when given (the curve lying on the surface), else the first parametric direction.
    mgUnitVector_c getCrossDirection(const mgPoint_c& point, gcCurve_w* curve);

protected:
    ~gcSurface_w() {}
};

// A plane surface. Its normal is the standard-form direction when the sense flag is 1 and its
// negation otherwise.
class ZEPGCU_API gcPlane_w : public gcSurface_w {
public:
    // A new plane through point with the normal (sense 1), owned by the caller; null when the
    // kernel fails.
    static gcPlane_w* make(const mgPoint_c& point, const mgUnitVector_c& normal);
    // A new plane through plane's root point with its sense-corrected normal (so sense 1).
    static gcPlane_w* make(const gcPlane_w& plane);

    // Root point of the standard form; the origin when the kernel fails.
    mgPoint_c rootPoint();
    // Sense-corrected unit normal; the zero vector when the kernel fails.
    mgUnitVector_c normal();
    // Root point and sense-corrected normal.
    mgPlane_c getPlane();
    // 1 when the point is nearer the plane than tolerance (a negative tolerance means 1e-8).
    int isPointOn(const mgPoint_c& point, double tolerance);
    // Debug output: asks the standard form and reports nothing.
    void dump();
    using gcSurface_w::dump;

    // The point projected onto the plane along direction (the normal when null); the point
    // itself when the direction lies in the plane.
    mgPoint_c projectionPoint(mgPoint_c& point, mgVector_c* direction);
    // How far to sweep along the unit direction to take the whole face past the plane: the
    // distance from the face box's centre to the plane along the direction plus the box's
    // diagonal; 0 when the direction lies in the plane or the face has no box.
    double getFarDistance(mgUnitVector_c direction, gcFace_w* face);
    // The first face of the body (kernel order, those in exclude skipped) that is planar,
    // parallel to the plane in either sense and holds the root point; null when none. others
    // (when given) is emptied and receives every face neither excluded nor the result.
    gcFace_w* getMatchedFaceInBody(gcBody_w* body, gcEntityList_c* exclude, gcEntityList_c* others);
    // The point rotated about the axis (point, unit direction) onto the plane, at the one of
    // the two solutions nearer the point rotated by hintAngle; angle (may be null) receives the
    // angle between the result and the hinted point with the sign of hintAngle. The point
    // itself (angle 0) when already on the plane or when the axis is parallel to the normal;
    // its projection along the normal (angle 0) when its circle does not reach the plane.
    mgPoint_c rotatePointTo(mgPoint_c& point, double hintAngle, mgPoint_c& axisPoint,
                            mgUnitVector_c& axisDirection, double* angle);

protected:
    ~gcPlane_w() {}
};

// The signed distance (second root point - first root point) . first normal of two planes
// whose normals are parallel in either sense; 0 for crossing planes.
ZEPGCU_API double gc_calcDistanceBetweenParallelPlanes(const gcPlane_w* first, const gcPlane_w* second);

// Standard-form queries of a cylinder surface; zero values when the kernel fails.
class ZEPGCU_API gcCylinder_w : public gcSurface_w {
public:
    // A new cylinder about the axis through point of the radius, owned by the caller; null when
    // the kernel fails.
    static gcCylinder_w* make(const mgPoint_c& point, const mgUnitVector_c& axis, double radius);
    mgPoint_c origin();
    mgUnitVector_c axis();
    double radius() const;
    void outputCylinder(mgPoint_c* origin, mgUnitVector_c* axis, double& radius) const;
    // Debug output: does nothing.
    void dump() {}
    using gcSurface_w::dump;

protected:
    ~gcCylinder_w() {}
};

// Standard-form queries of a sphere surface; zero values when the kernel fails.
class ZEPGCU_API gcSphere_w : public gcSurface_w {
public:
    mgPoint_c center();
    double radius() const;
    // Debug output: does nothing.
    void dump() {}
    using gcSurface_w::dump;

protected:
    ~gcSphere_w() {}
};

// A sphere surface about centre of the radius, owned by the caller; null when the kernel fails.
ZEPGCU_API gcSurface_w* gc_createSphereSurface(mgPoint_c* centre, double radius);

// Standard-form queries of a cone surface: the axis point, the axis, the radius there and the
// half angle; zero values when the kernel fails.
class ZEPGCU_API gcCone_w : public gcSurface_w {
public:
    mgPoint_c origin();
    mgUnitVector_c axis();
    double radius() const;
    double halfAngle() const;
    // Debug output: does nothing.
    void dump() {}
    using gcSurface_w::dump;

protected:
    ~gcCone_w() {}
};

// Standard-form queries of a torus surface; zero values when the kernel fails.
class ZEPGCU_API gcTorus_w : public gcSurface_w {
public:
    mgPoint_c center();
    mgUnitVector_c axis();
    double majorRadius() const;
    double minorRadius() const;
    // Debug output: does nothing.
    void dump() {}
    using gcSurface_w::dump;

protected:
    ~gcTorus_w() {}
};

// A surface swept by a profile curve along a direction.
class ZEPGCU_API gcExtruSurface_w : public gcSurface_w {
public:
    // A new extruded surface of a copy of the profile, owned by the caller; null when the
    // kernel fails (among others for a straight profile along the direction).
    static gcExtruSurface_w* make(gcCurve_w* profile, mgUnitVector_c& direction);
    // The profile curve, the unit direction and the kernel's flag (1 when the surface is
    // periodic); each output may be null. Nothing written when the kernel fails.
    void getData(gcCurve_w** profile, mgUnitVector_c* direction, int* flag) const;
    void getExtruDirection(mgUnitVector_c* direction) const;

protected:
    ~gcExtruSurface_w() {}
};

// A surface at a signed distance from a base surface.
class ZEPGCU_API gcOffsetSurface_w : public gcSurface_w {
public:
    // The base surface, the distance and the kernel's flag (1 when the surface is periodic);
    // each output may be null. Nothing written when the kernel fails.
    void getData(gcSurface_w** base, double* distance, int* flag) const;

protected:
    ~gcOffsetSurface_w() {}
};

// A surface swept by a profile curve turning about an axis.
class ZEPGCU_API gcRevSurface_w : public gcSurface_w {
public:
    // A new revolved surface of a copy of the profile about the axis, over the angle range
    // range[0], range[1] when given, else a full turn; owned by the caller, null when the
    // kernel fails.
    static gcRevSurface_w* make(gcCurve_w* profile, mgPoint_c& axisPoint, mgUnitVector_c& axis,
                                double* range);
    // Profile, axis point, unit axis, the count of range values (0 for a full turn), the two
    // range values (written only when the count is above 0) and the kernel's flag (1 when the
    // profile is periodic); each output may be null. Nothing written when the kernel fails.
    void getData(gcCurve_w** profile, mgPoint_c* axisPoint, mgUnitVector_c* axis, int* count,
                 double* const range, int* flag) const;

protected:
    ~gcRevSurface_w() {}
};
