// The one B-curve form of every curve family (edspsBcurve.cpp), shared by the routines that hand
// out B-curves of other curves.
#pragma once

#include <Geom_BSplineCurve.hxx>
#include <Geom_Curve.hxx>

namespace edsps {

// A new B-curve of the curve: a B-curve copied; a circle or ellipse (or a trimmed one) as rational
// cubic spans of at most half a turn, periodic over a whole turn; lines and other bounded curves
// exactly where they have such a form, within tol otherwise. Faults: 9004 (unbounded), 9010.
Handle(Geom_BSplineCurve) bcurveFormOf(const Handle(Geom_Curve)& c, double tol);

}  // namespace edsps
