// The boolean driver behind the gcBody_w boolean members: the direct path through the
// kernel's older boolean routine or the helper path through gcBoolHelper_c, the choice of
// the piece to keep when the kernel returns several, and the mapping of kernel faults to
// host status values.
#pragma once
#include "kernel/gcExport.h"
#include "edsps/tokens.h"
#include "zepmfcu/utStatus.h"

class gcBody_w;
class gcEnt_w;
class gcEntityList_c;

// Kernel operation tokens.
constexpr int gcBoolIntersect = edsps::BOOL_INTERSECT;
constexpr int gcBoolSubtract = edsps::BOOL_SUBTRACT;
constexpr int gcBoolUnite = edsps::BOOL_UNITE;

// Boolean of the target with the tool set (one tool body, or the tag of a kernel list of
// tool bodies). count (when given) receives the number of result bodies the kernel
// reported; largest (when given) the piece of greatest volume. With several pieces only the
// kept one survives (the largest, else the target), and the target too when deleteTarget is
// 0. direct chooses the kernel's older routine (non-manifold results allowed).
ZEPGCU_API void gc_bodyBoolean(utStatus_c* status, gcBody_w* target, gcEnt_w* toolSet, int operation, int* count,
                               int direct, gcBody_w** largest, int merge, int notRead, int deleteTarget);
// The helper path: matches from "SOURCEEDGE_ID" attributes when entity matching is on, the
// tools stripped of them, the body boolean; the result bodies appended to results in
// kernel order.
void gc_bodyBooleanByHelper(utStatus_c* status, gcBody_w* target, gcEnt_w* toolSet, int operation,
                            int merge, int* count, gcEntityList_c* results);
