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

// Writes a B-curve's data in CRBSPC's form into the output lists and counts (OUBSPC, OUBSCU,
// OUBSED); null outputs are skipped (edspsBcurve.cpp).
void writeCurveData(const Handle(Geom_BSplineCurve)& b, int* ctrlList, int* dimension, int* order, int* count,
                    int* knotList, int* propList, int* nprops);

// Curves with an exact polynomial or rational form: lines, conics, Bezier and B-spline curves,
// and trimmed pieces of them (edspsCurveForms.cpp).
bool hasExactForm(const Handle(Geom_Curve)& c);
// The exact B-spline of basis over [t0, t1]. Conics take the kernel's one conic form (rational
// cubic spans of at most half a turn; periodic over a whole turn); a B-curve its segment (a
// periodic one may run on through its seam; its whole period keeps the periodic form); a line
// piece the degree-1 curve through its ends, parametrised as the line.
Handle(Geom_BSplineCurve) exactForm(const Handle(Geom_Curve)& basis, double t0, double t1);

}  // namespace edsps
