// Guides of a loft: whether their edge counts let them be taken as they are, and their refit
// into compatible B-curves through the points where they cross the sections.
#pragma once
#include "kernel/gcExport.h"

class mgPoint_c;
class utStatus_c;
class gcWire_w;
class gcCurve_w;
class gcWireXWire_w;

// records[i][sectionIndex] is guide i's meeting with that section; its first wire is the guide.
// 1 when some guide has a corner or all guides have one edge count, 0 when all are smooth but
// their counts differ; the largest count into *maxEdges (may be null). No guide: 1 and 0.
ZEPGCU_API int gc_checkGuideEdgeCounts(int guideCount, int sectionIndex, gcWireXWire_w*** records, int* maxEdges);
// The same rule on the guide wires themselves (a null guide has no edges and no corner).
ZEPGCU_API int gc_checkGuideWireEdgeCounts(int guideCount, gcWire_w** guides, int* maxEdges);

// One B-curve per guide into *curves (a new[] array of guideCount curves, the caller's): closed
// guides (as the first guide is) start at starts[i]; open ones run from starts[i] to ends[i]
// (ends may be null: untrimmed), middles[i] (may be null; overwritten by its projection onto
// the curve) choosing the part. Knots go in at the crossingCount crossings[i][k], corners and
// long spans are dealt with, each curve is made compatible with the one before, and the curves
// are oriented together. fitOption, option2..4 and tolerance go to the wire's B-curve joiner.
// A guide that cannot be made or trimmed, that misses a start, end or crossing point by more
// than 1e-4 + tolerance x 1e-5, or that meets another guide anywhere but at an end they share
// gives 11946 with the guide's number; nothing is handed out then and no curve is left behind.
ZEPGCU_API void gc_refitGuideCurves(utStatus_c* status, int crossingCount, int guideCount, gcWire_w** guides,
                                    mgPoint_c* starts, mgPoint_c* ends, mgPoint_c* middles, int fitOption,
                                    double tolerance, int option2, int option3, int option4, mgPoint_c** crossings,
                                    gcCurve_w*** curves);
