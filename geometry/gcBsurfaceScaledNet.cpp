// The surface of scaled copies of a curve's control polygon (the patches of a dome body).
#include "geometry/gcBsurface.h"
#include "geometry/gcBcurve.h"
#include "mathgeom/mgPoint.h"

#include <cmath>

namespace {
// Below this size a row's scale counts as zero, and the whole row is set exactly to its centre,
// forming a pole.
constexpr double kCollapsedScale = 1e-12;
}  // namespace

// Builds one row of control points per centre. Row 0 is the curve's own polygon, and each later
// row is that polygon scaled about centres[0] and moved to its own centre, so scales[0] is not
// used.
gcBsurface_w* gcBsurface_w::createScaledCntrlPtsSurf(gcBcurve_w* curve, mgPoint_c* centres, double* scales, int,
                                                     int vOrder, int rowCount, double* vKnots, double* rowWeights,
                                                     int vPeriodic) {
    if (curve == nullptr || centres == nullptr || scales == nullptr || vKnots == nullptr || rowWeights == nullptr ||
        rowCount < 1 || vOrder < 1)
        return nullptr;
    int dim = 0, order = 0, n = 0, periodic = 0;
    double* data = nullptr;
    curve->getCtrlPtsData(dim, order, n, periodic, &data, 1);
    if (data == nullptr || n < 1 || dim < 3) {
        delete[] data;
        return nullptr;
    }
    auto** rows = new mgPoint_c*[size_t(rowCount)];
    auto** weights = new double*[size_t(rowCount)];
    for (int r = 0; r < rowCount; ++r) {
        rows[r] = new mgPoint_c[size_t(n)];
        weights[r] = new double[size_t(n)];
    }
    for (int i = 0; i < n; ++i) {
        // A curve's rational points are stored as the point, then its weight.
        const double* c = data + size_t(i) * size_t(dim);
        const mgPoint_c p(c[0], c[1], c[2]);
        const double w = dim == 4 ? c[3] : 1.0;
        for (int r = 0; r < rowCount; ++r) {
            mgPoint_c q = p;
            if (r > 0)
                q = std::fabs(scales[r]) < kCollapsedScale ? centres[r] : centres[r] + scales[r] * (p - centres[0]);
            const double weight = w * rowWeights[r];
            weights[r][i] = weight;
            // The surface's net is homogeneous: coordinates times the weight.
            rows[r][i] = mgPoint_c(q.x * weight, q.y * weight, q.z * weight);
        }
    }
    // A periodic direction has one knot more than its points, an open one has points plus order.
    // The curve's knots follow its n points in data, so data can be released only after this copy.
    const int uKnotCount = periodic ? n + 1 : n + order;
    auto* uKnots = new double[size_t(uKnotCount)];
    for (int k = 0; k < uKnotCount; ++k) uKnots[k] = data[size_t(n) * size_t(dim) + size_t(k)];
    delete[] data;
    // The caller's vKnots must hold this many values: for 4 rows of order 3, 7 when open and 5
    // when periodic.
    const int vKnotCount = vPeriodic ? rowCount + 1 : rowCount + vOrder;
    auto* vKnotCopy = new double[size_t(vKnotCount)];
    for (int k = 0; k < vKnotCount; ++k) vKnotCopy[k] = vKnots[k];
    int flags[2] = {periodic, vPeriodic};
    return static_cast<gcBsurface_w*>(
        makeFromNet(4, order, vOrder, n, rowCount, rows, weights, uKnots, vKnotCopy, flags, 1));
}
