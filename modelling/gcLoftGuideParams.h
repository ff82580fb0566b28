// The loft parameters of the sections along a guide, for the guided loft builders (internal).
#pragma once

class gcCurve_w;
class mgPoint_c;

// A new kernel real list of the guide's knot values at the n section points (one more for a
// closed loft), or 0. *against is set to 1 when the points run against the guide (for an open
// loft: the first point lies further along it than the last), and the list is then 0.
int gc_sectionParamsAlongGuide(gcCurve_w* guide, int n, mgPoint_c* points, int closed, int* against);
