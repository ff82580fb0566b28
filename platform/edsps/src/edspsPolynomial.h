// Polynomial bases shared by the piecewise-polynomial curves and surfaces.
#pragma once
#include <vector>

namespace edsps {
// One segment's coefficient points (order points of dim reals, in the basis 13651 Bezier, 13652
// cubic Hermite, 13653 power, 13654 Taylor) as Bezier points; fails 9004 on another basis.
std::vector<double> toBezier(const double* c, int dim, int order, int basis);
}  // namespace edsps
