// The wrapper of a kernel line (a root point and a direction, parameter 0 at the root point and
// measured along the direction), and the segment between two points as a trimmed line.
#pragma once
#include "geometry/gcCurve.h"

class gcBcurve_w;

class ZEPGCU_API gcLine_w : public gcCurve_w {
public:
    // A kernel line through the point along the unit direction; null when the kernel refuses.
    static gcLine_w* make(mgPoint_c const& point, mgUnitVector_c const& direction);
    // The B-curve of the line piece between two points (a line along second - first); null when
    // the kernel refuses. The helper line is deleted again.
    static gcBcurve_w* convertToBcurve(mgPoint_c const& start, mgPoint_c const& end);

    // The point at parameter 0.
    mgPoint_c rootPoint();
    // The unit direction (first derivative at parameter 0, normalised).
    mgUnitVector_c direction();
    // Moves the line so that its root point is the given point, its direction unchanged. The line
    // is translated in place, so this wrapper (the tag) keeps naming it.
    void setRootPoint(mgPoint_c const& point);

protected:
    ~gcLine_w() {}
};

// The segment from the first to the second point as a trimmed line; null when the points are
// 1e-8 or less apart. The full line made on the way is deleted.
ZEPGCU_API gcCurve_w* gc_makeTrimmedLine(mgPoint_c const& start, mgPoint_c const& end);
