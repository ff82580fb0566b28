// Inside the line cut: the crossings of a line with a planar face's boundary and the choice of
// the exits among them. Not installed; exported for the tests.
#pragma once
#include "kernel/gcExport.h"
#include "mathgeom/mgPoint.h"
#include <vector>

class gcTopEnt_w;
class gcEdge_w;
class gcFace_w;

// One crossing of the line with the face's boundary: where, at which line parameter, the
// kernel's crossing kind and the entity crossed.
struct gcLineCrossing_s {
    mgPoint_c point;
    double t = 0.0;
    int kind = 0;
    gcTopEnt_w* entity = nullptr;
};

// The exits chosen: per side (0 start, 1 end) whether one was found, its point, parameter and
// entity; crossings as gc_findNearestExits counts them (0 unless both sides were found).
struct gcLineExits_s {
    int found[2] = {0, 0};
    mgPoint_c point[2];
    double t[2] = {-1000.0, 1000.0};
    gcTopEnt_w* entity[2] = {nullptr, nullptr};
    int crossings = 0;
};

// 1 for the kinds of a crossing into the face (start side), of one out of it (end side), and of
// those counted between the exits.
ZEPGCU_API int gc_isStartSideCrossing(int kind);
ZEPGCU_API int gc_isEndSideCrossing(int kind);
ZEPGCU_API int gc_isCountedCrossing(int kind);

// The exits among the crossings (in order along the line) for p0 at parameter tA and p1 at tB:
// the start-side crossing nearest to tA not beyond tB, the end-side one nearest to tB after the
// chosen start, and the number of counted crossings strictly between them plus one.
ZEPGCU_API gcLineExits_s gc_chooseLineExits(const std::vector<gcLineCrossing_s>& crossings, double tA, double tB);

// The crossings of the line edge (lying in the face's plane) with the planar face, in order
// along the line, with the kernel's crossing kinds (INCUFA); empty when it reports none.
ZEPGCU_API std::vector<gcLineCrossing_s> gc_lineCrossingsOfFace(gcEdge_w* line, gcFace_w* face);
