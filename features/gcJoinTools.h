// Joining extruded tools with the part: tools united into a body (optionally through a marked
// edge), a tool merged into a body by imprinting, dropping the face sets that lie against each
// other and knitting the rest, and an island subtracted keeping the piece at a planar face.
#pragma once
#include "kernel/gcExport.h"
#include "zepmfcu/utStatus.h"

class gcBody_w;
class gcEndSpec_c;
class gcEntityList_c;
class mgPoint_c;
class mgUnitVector_c;

// Unites the tools into the target. With useMarker and exactly one tool, the tool's last edge
// (kernel order) carrying tracking id 100 is the marker: its tracking ids are removed, the
// count becomes 1 and the union goes through that edge (markerOption passed on). Otherwise an
// ordinary union with the merge option; the count receives the number of result bodies. No
// tools: ok, nothing changed, the count not written.
ZEPGCU_API utStatus_c vel_UniteMany(int useMarker, gcBody_w* target, gcEntityList_c* tools, int* resultCount,
                                    int markerOption);

// Merges the tool into the target: both imprinted, the face sets a union (cut 0) or a
// subtraction (cut non-zero: the tool removes material) drops are deleted, the tool turned
// inside out when cutting, and the two knitted into the target (the tool dies). Returns 1,
// also when the tool does not meet the target (nothing changes); 0 when the face sets cannot be
// told or the merge would not knit into a solid: it is tried on copies first, so the target
// and the tool are then left whole, with the imprint's edges. endSpec is not read.
ZEPGCU_API int vel_Extrude(gcBody_w* target, gcBody_w* tool, gcEndSpec_c* endSpec, int cut);

// Subtracts the island from the target (the island is consumed). With several pieces the last
// one holding a planar face through the point, parallel to the direction, is the result, else
// the target; every other piece is deleted. A subtraction that removes nothing (kernel fault
// 547) succeeds with the target as result and deletes the island. *result is the kept body,
// null on failure, which is 10183 (severity 2) with target and island as they were.
ZEPGCU_API utStatus_c vel_SubtractIsland(gcBody_w* target, gcBody_w* island, mgPoint_c& point,
                                         mgUnitVector_c& direction, gcBody_w** result);
