// Trimming 2D lines to a face: the walk along one line through the kernel's crossings with
// the face (INCUFA's crossing kinds), which keeps the stretches that lie inside.
#pragma once
#include "kernel/gcExport.h"
#include "mathgeom/mgPoint.h"
#include <vector>

// One point where the line meets the face, in the kernel's order along the line.
struct gcTrimCrossing_s {
    int kind;             // the crossing kind
    mgPoint_c at;
    bool onBoundary;      // it hit an edge or vertex of the face (not the face itself)
};

// The ends of the kept pieces of the line starting at start, two a piece, in order. A
// sequence that leaves a piece open drops its unpaired last end, so the pairs never shift.
ZEPGCU_API std::vector<mgPoint_c> gc_trimLinePieces(const mgPoint_c& start,
                                                    const std::vector<gcTrimCrossing_s>& crossings);
