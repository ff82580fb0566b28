// View transforms that zoom a model box into a screen rectangle or to a screen position, the
// 2D extent of a transformed box, and simple hatch lines across a circle or a rotated
// rectangle. Each hatch line is two consecutive points (start, end) of the output array.
#pragma once
#include "mathgeom/mgExport.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/suDynArray.h"
#include "mfc/CPoint.h"

// A model point p goes to view((p - c) scale) + (screen centre, 0), c the model box midpoint;
// s1 is the screen rectangle's corner with the smaller coordinates.
ZEPMGU_API mgXform_c mg_ZoomBoxToBox(const CPoint& s1, const CPoint& s2, const mgPoint_c& m1,
                                     const mgPoint_c& m2, const mgXform_c& view, double scale);
// The same, centred on the given screen position.
ZEPMGU_API mgXform_c mg_ZoomToPosition(const mgPoint_c& position, const mgPoint_c& m1,
                                       const mgPoint_c& m2, const mgXform_c& view, double scale);
// out[0..3] := low x, low y, high x, high y of the box (m1, m2) transformed (perspective
// ignored) and then scaled about its midpoint.
ZEPMGU_API void mg_FindBBox(mgPoint_c m1, mgPoint_c m2, mgXform_c xform, double* const out,
                            double scale);

// Hatch lines at the given angle (radians) and spacing across the circle; the array is
// emptied first. A radius or spacing that is not positive gives no line. Always 1.
ZEPMGU_API int mg_calcHatchLinesCircle2D(const mgPoint_c& centre, double radius, double angle,
                                         double spacing, suDynamicArray<mgPoint_c>& lines);
// The same across the axis-aligned rectangle of the given width and height centred at centre;
// lines that would run along its edges are not made.
ZEPMGU_API int mg_calcHatchLinesRect2D(const mgPoint_c& centre, double width, double height,
                                       double angle, double spacing,
                                       suDynamicArray<mgPoint_c>& lines);
