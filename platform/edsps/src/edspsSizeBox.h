// The modelling size box: the region of space every position of the session's geometry lies
// in, and the largest length or radius it takes. Makers and transforms check their inputs and
// results against it, so that Open CASCADE never computes with absurd or non-finite values.
#pragma once

#include "edsps/tokens.h"

#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_GTrsf.hxx>
#include <gp_Pnt.hxx>

namespace edsps {

// A cube of side kMaxLength centred on the origin; lengths and radii up to its side; a length
// or radius where zero is invalid must exceed the session's linear precision.
constexpr double kBoxHalfSide = 5.0e4;
constexpr double kMaxLength = 1.0e5;
constexpr double kLinearPrecision = 1e-8;

bool inBox(const gp_Pnt& p);       // finite and |x|, |y|, |z| within the half side
bool lengthFits(double value);     // finite and |value| within the largest length
bool sizeFits(double value);       // finite, above the linear precision, within the largest length

// Each fails with fault (9004 unless the routine names another) when the value does not fit.
gp_Pnt boxPoint(const double* p, int fault = FAULT_BAD_VALUE);  // a position argument
void needInBox(const gp_Pnt& p, int fault = FAULT_BAD_VALUE);
void needLength(double value, int fault = FAULT_BAD_VALUE);     // a signed distance or offset
void needSize(double value, int fault = FAULT_BAD_VALUE);       // a positive length or radius
// Geometry: its defining positions (origin, centre, poles) in the box and its radii fitting.
void needCurveInBox(const Handle(Geom_Curve)& c);
void needSurfaceInBox(const Handle(Geom_Surface)& s);
// A shape's bounding box inside the size box.
void needShapeInBox(const TopoDS_Shape& shape);
// Before a transform of a shape: the images of its bounding box's corners stay finite and
// near the box, so the transform itself computes with sane values (the result is checked
// exactly after it).
void needImageNearBox(const TopoDS_Shape& shape, const gp_GTrsf& g);

}  // namespace edsps
