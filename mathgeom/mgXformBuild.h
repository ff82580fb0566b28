// Builders of the transforms that modelling, sketch placement, mirroring and views ask for.
// All return a new transform by value without a perspective record; composition A * B means
// apply A, then B. Only the reflection builders set the reflection flag.
#pragma once
#include "mathgeom/mgExport.h"
#include "mathgeom/mgXform.h"

class mgPlane_c;

// Matrix (with its flag), translation and scale; reflection 0.
ZEPMGU_API mgXform_c mg_RestoreXform(const mgMatrix_c& matrix, const mgVector_c& translation,
                                     double scale);
// Identity matrix, translation v (zero when v is null).
ZEPMGU_API mgXform_c mg_TranslateXform(const mgVector_c& v);
// Rotation by angle radians about the axis through the origin; the identity for a null axis
// or |angle| <= 1e-11.
ZEPMGU_API mgXform_c mg_RotateXform(double angle, const mgVector_c& axis);
// Uniform scale s about the origin (any value).
ZEPMGU_API mgXform_c mg_ScaleXform(double s);
// Rotation about the axis through p.
ZEPMGU_API mgXform_c mg_RotateAtPoint(const mgPoint_c& p, double angle, const mgVector_c& axis);

// Reflections in the planes x = 0, y = 0, z = 0, in the plane through the origin with normal
// n, and in a given plane.
ZEPMGU_API mgXform_c mg_XReflectionXform();
ZEPMGU_API mgXform_c mg_YReflectionXform();
ZEPMGU_API mgXform_c mg_ZReflectionXform();
ZEPMGU_API mgXform_c mg_ReflectionXform(const mgUnitVector_c& n);
ZEPMGU_API mgXform_c mg_PlaneReflectionXform(const mgPlane_c& plane);

// Local-to-world transform of the frame at origin with x axis xdir and the xy plane holding
// hint. A hint parallel to xdir is replaced by some perpendicular of xdir.
ZEPMGU_API mgXform_c mg_CoordinateXform(const mgPoint_c& origin, const mgUnitVector_c& xdir,
                                        const mgUnitVector_c& hint);
// Moves p1 to p2, scales by s about p1 and turns unit(d1) onto unit(d2).
ZEPMGU_API mgXform_c mg_PointVecScaleXform(const mgPoint_c& p1, const mgPoint_c& p2,
                                           const mgVector_c& d1, const mgVector_c& d2, double s);
// Moves p1 to p2 and turns u1 onto u2; for opposite directions a half turn about the z axis
// when flag is not 0, else about a perpendicular of u1.
ZEPMGU_API mgXform_c mg_PointVectorXform(const mgPoint_c& p1, const mgPoint_c& p2,
                                         const mgUnitVector_c& u1, const mgUnitVector_c& u2,
                                         int flag);
// Translate by -p1, rotate about the axis through the origin, translate by +p2.
ZEPMGU_API mgXform_c mg_PointAngleXform(const mgPoint_c& p1, const mgPoint_c& p2, double angle,
                                        const mgVector_c& axis);
