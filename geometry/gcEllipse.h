// The wrapper of a kernel ellipse (read back through gcCurve_w::getEllipseData).
#pragma once
#include "geometry/gcCurve.h"

class ZEPGCU_API gcEllipse_w : public gcCurve_w {
public:
    // An ellipse about the centre in the plane of the major and second directions (normal: their
    // unit cross product, passed on even when null); null when the kernel refuses.
    static gcEllipse_w* make(mgPoint_c const& centre, double majorRadius, double minorRadius,
                             mgUnitVector_c const& majorDir, mgUnitVector_c const& secondDir);

protected:
    ~gcEllipse_w() {}
};
