// A bend's line and directions as they were in the flat layout, kept for folding back. The
// bend owns its record.
#pragma once
#include "kernel/gcExport.h"
#include "mathgeom/mgPoint.h"

class gcBendData_c;

class ZEPGCU_API gcFoldUpData_c {
public:
    // Copies the bend's line, fixed-to-moving direction and pre-bend normal.
    explicit gcFoldUpData_c(const gcBendData_c* bend);

    mgPoint_c getFlatBendLineStart() const { return flatBendLineStart; }
    mgPoint_c getFlatBendLineEnd() const { return flatBendLineEnd; }
    const mgUnitVector_c& getFixedToMovingDir() const { return fixedToMovingDir; }
    const mgUnitVector_c& getPreBendNormal() const { return preBendNormal; }

private:
    mgPoint_c flatBendLineStart;
    mgPoint_c flatBendLineEnd;
    mgUnitVector_c fixedToMovingDir;
    mgUnitVector_c preBendNormal;
};
