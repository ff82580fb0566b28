// Comparisons of points and vectors for every test program, with both values in the failure
// message; the tolerance defaults to the math library's own 1e-12.
#pragma once
#include "mathgeom/mgPoint.h"
#include <gtest/gtest.h>
#include <cmath>

namespace zep {
namespace checks {

const double kPi = 3.14159265358979323846;

// Vectors equal coordinate by coordinate within tol.
inline ::testing::AssertionResult near(const mgVector_c& p, const mgVector_c& q, double tol = 1e-12)
{
    if (std::fabs(p.x() - q.x()) <= tol && std::fabs(p.y() - q.y()) <= tol && std::fabs(p.z() - q.z()) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << p.x() << ", " << p.y() << ", " << p.z() << ") vs (" << q.x()
                                         << ", " << q.y() << ", " << q.z() << ")";
}

inline ::testing::AssertionResult near(const mgPoint_c& p, const mgPoint_c& q, double tol = 1e-12)
{
    return near(mgVector_c(p), mgVector_c(q), tol);
}

inline void expectPoint(const mgPoint_c& p, double x, double y, double z, double tol = 1e-12)
{
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

inline void expectVec(const mgVector_c& v, double x, double y, double z, double tol = 1e-12)
{
    EXPECT_NEAR(v.x(), x, tol);
    EXPECT_NEAR(v.y(), y, tol);
    EXPECT_NEAR(v.z(), z, tol);
}

} // namespace checks
} // namespace zep
