// Knot insertion into a free B-surface, for ADPAPE (edspsBsurface.cpp).
#pragma once

namespace edsps {

// Inserts value once more into the surface's u knots (token 13716) or v knots (13715) in place;
// a periodic direction takes the value modulo its period, the period's end being its seam.
// Faults: 9001, 9002 (not a B-surface), 9014 (the surface of a face), 9004 (token, a value not
// finite or outside a clamped range), 9015 (the knot has its full multiplicity: order at a
// clamped end, degree elsewhere and at a periodic seam).
void insertSurfaceKnot(int tag, double value, int token);

}  // namespace edsps
