// Test support for the curve and surface wrappers: the curves of real bodies' edges, trimmed
// curves, and point and vector comparisons.
#pragma once
#include "tests/support/bodyFixtures.h"
#include "tests/support/pointChecks.h"
#include "mathgeom/mgPoint.h"
#include "geometry/gcSpline.h"
#include <gtest/gtest.h>
#include <cmath>

namespace geomtest {

using zep::checks::kPi;

const mgPoint_c kOrigin(0, 0, 0);
const mgUnitVector_c kZ(0, 0, 1);

// A planar spline through five points of one wave along x, from (0,0,0) to (4,0,0); the caller
// owns it.
inline gcSpline_w* wave() {
    mgPoint_c pts[5] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, -1, 0}, {4, 0, 0}};
    return gcSpline_w::make(5, pts, nullptr, nullptr, 0);
}

// The curve of an edge (the kernel's edge geometry enquiry); 0 on failure.
inline int curveOf(int edge) {
    int option = 1, curve = 0, type = 0, sense = 0, ifail = 0;
    double sp[3], ep[3], t0 = 0.0, t1 = 0.0;
    gc_kernelCall([&] { OUGEEF(&edge, &option, &curve, &type, sp, ep, &t0, &t1, &sense, &ifail); });
    return ifail == 0 ? curve : 0;
}

// The curve of the first edge of body whose curve has the kernel class cls; 0 when none.
inline int firstCurveOfClass(int body, int cls) {
    for (int e : zep::fixtures::edgesOf(body)) {
        int c = curveOf(e);
        PK_CLASS_t k = 0;
        if (c != 0 && gc_kernelCall([&] { return PK_ENTITY_ask_class(c, &k); }) == 0 && k == cls)
            return c;
    }
    return 0;
}

// A trimmed curve of a copy of the curve over [t0, t1]; 0 on failure.
inline int trimmed(int curve, double t0, double t1) {
    int result = 0, ifail = 0;
    gc_kernelCall([&] { CRTRCU(&curve, &t0, &t1, &result, &ifail); });
    return ifail == 0 ? result : 0;
}

// Geometry through the kernel agrees to 1e-9.
inline ::testing::AssertionResult near(const mgVector_c& p, const mgVector_c& q, double tol = 1e-9) {
    return zep::checks::near(p, q, tol);
}
inline ::testing::AssertionResult near(const mgPoint_c& p, const mgPoint_c& q, double tol = 1e-9) {
    return zep::checks::near(p, q, tol);
}

} // namespace geomtest
