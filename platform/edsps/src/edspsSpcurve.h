// SP-curves (curves in a surface's parameter space, edspsSpcurve.cpp) and the parameter-space
// curves CRBSPC makes from two-dimensional data.
#pragma once

#include <Geom2d_BSplineCurve.hxx>
#include <Geom_Surface.hxx>

namespace edsps {

// A B-curve CRBSPC made from (u, v) data: it lies in the plane z = 0 and CRSPTC reads it as a
// curve in a surface's parameter space.
void markParameterCurve(int tag);
bool isParameterCurve(int tag);  // CRTRCU marks its pieces too

// What an SP-curve is: its 2D B-spline over the surface; null handles for other tags.
struct SpcurveData {
    Handle(Geom2d_BSplineCurve) uv;
    Handle(Geom_Surface) surface;
};
SpcurveData spcurveData(int tag);
// A new free SP-curve entity (3006) of the (u, v) B-spline on the surface.
int makeSpcurveEntity(const Handle(Geom2d_BSplineCurve)& uv, const Handle(Geom_Surface)& surface);

// A trimmed curve CRTRCU made over an SP-curve keeps that SP-curve's (u, v) data: its basis copy
// has the same parameter. OUTRCU's basis tag for such a curve is made an SP-curve (3006) too.
void noteTrimmedSpcurve(int trimmedTag, int spcurveTag);
SpcurveData trimmedSpcurveData(int trimmedTag);  // null handles when it is not one
void adoptTrimmedBasis(int trimmedTag, int basisTag);
// COPYEN of a piece of an SP-curve: the copy keeps the piece's (u, v) data.
void copyTrimmedSpcurveData(int fromTag, int toTag);

}  // namespace edsps
