// The wrapper of a kernel circle: a centre, a unit axis and a radius, parameter the angle about
// the axis from the kernel's reference direction (period 2 pi).
#pragma once
#include "geometry/gcCurve.h"

class gcBcurve_w;

class ZEPGCU_API gcCircle_w : public gcCurve_w {
public:
    // A whole circle, or (range given and not a full turn within 1e-8) the circle trimmed to
    // [range[0], range[1]], returned under this type as a trimmed curve (3009). Null on refusal.
    static gcCircle_w* make(mgPoint_c const& centre, mgUnitVector_c const& axis, double radius,
                            double const* range);
    // A whole circle turned about its axis so that its parameter 0 lies at start (the end point
    // is not used; callers trim). Null on refusal.
    static gcCircle_w* make(mgPoint_c const& centre, mgUnitVector_c const& axis, double radius,
                            mgPoint_c const& start, mgPoint_c const& end);
    // The B-curve of the arc about the centre from start to end (radius: centre to start); null
    // when the kernel refuses. The helper circle is deleted again.
    static gcBcurve_w* convertToBcurve(mgPoint_c const& centre, mgUnitVector_c const& axis,
                                       mgPoint_c const& start, mgPoint_c const& end);

    // Radius, centre and unit axis; each output optional. Kernel failures are not reported.
    void getData(double* radius, mgPoint_c* centre, mgUnitVector_c* axis) const;
    mgPoint_c getCenter();
    mgUnitVector_c getDirection();
    double getRadius() const;

protected:
    ~gcCircle_w() {}
};
