/*
 * Moves the control points of a section curve onto a plane and makes a new curve from them with
 * the same order and knots. The end sections of a loft are moved fully onto the planes of their
 * tangents, and their neighbours can be turned halfway. An end section must succeed, while a
 * neighbour may be left as it was.
 */
#include "modelling/gcSectionEndConditions.h"
#include "geometry/gcBcurve.h"
#include "mathgeom/mgPoint.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
constexpr double kSpanTol = 1e-8;     // a cross product this short spans no plane
constexpr double kMeetTol = 1e-6;     // moving direction this close to the target plane: no move
constexpr double kNearWeight = 0.5;   // a neighbour section is turned halfway
}  // namespace

int gc_projectSectionCurveOntoPlane(gcBcurve_w** curve, mgPoint_c origin, mgUnitVector_c direction, int fixedPlane,
                                    double weight) {
    if (!curve || !*curve) return 0;
    int dim = 0, order = 0, m = 0, periodic = 0;
    double* raw = nullptr;
    (*curve)->getCtrlPtsData(dim, order, m, periodic, &raw, 0);
    // The knots follow the control points in the same array. With order 4 and 7 points an open
    // curve has 11 knots, a periodic one 8.
    const int nKnots = periodic ? m + 1 : m + order;
    std::vector<double> data(raw, raw + std::max(0, m * dim + nKnots));
    delete[] raw;
    if (m < 1 || dim < 3) return 0;
    auto point = [&](int i) { return mgPoint_c(&data[size_t(i * dim)]); };

    // With fixedPlane both vectors are the direction, so k is 1 and the step below is an
    // orthogonal projection.
    mgVector_c u = direction, v = direction;
    if (!fixedPlane) {
        mgVector_c c;
        bool found = false;
        for (int i = 0; i + 1 < m && !found; ++i) {
            // Here * is the cross product and % the dot product; points in line with origin are
            // skipped until a pair spans a plane.
            c = (point(i) - origin) * (point(i + 1) - origin);
            found = c.len() > kSpanTol;
        }
        if (!found) return 0;
        // Facing direction's side keeps the two normals from cancelling in the mean.
        if (c % direction < 0.0) c = -c;
        u = mgUnitVector_c(c);
        const mgVector_c mean = weight * u + (1.0 - weight) * direction;
        if (mean.len() < kSpanTol) return 0;
        v = mgUnitVector_c(mean);
    }
    const double k = u % v;
    if (std::fabs(k) < kMeetTol) return 0;
    for (int i = 0; i < m; ++i) {
        const mgPoint_c p = point(i);
        // Moves p along u until it meets the plane with normal v. With origin 0, u = (0, 0, 1), v
        // = (0, 0.6, 0.8) and p = (0, 4, 0), k is 0.8, the step 2.4 / 0.8 = 3 and the result (0,
        // 4, -3).
        const mgPoint_c moved = p - (((p - origin) % v) / k) * u;
        data[size_t(i * dim)] = moved.x;
        data[size_t(i * dim + 1)] = moved.y;
        data[size_t(i * dim + 2)] = moved.z;
    }
    // The new curve is made before the old one goes, so a refusal leaves the caller's curve.
    gcBcurve_w* made = gcBcurve_w::make(dim, order, m, periodic, data.data() + m * dim, data.data());
    if (!made) return 0;
    (*curve)->destroy();
    *curve = made;
    return 1;
}

int gc_applySectionEndConditions(int count, gcBcurve_w** curves, mgPoint_c* points, mgVector_c* endTangents,
                                 int* endConditions, int* nearConditions) {
    if (count < 1 || !curves || !points || !endTangents || !endConditions) return 0;
    const mgUnitVector_c startDir(endTangents[0]), endDir(endTangents[1]);
    if (endConditions[0] && !gc_projectSectionCurveOntoPlane(&curves[0], points[0], startDir, 0, 0.0)) return 0;
    if (endConditions[1] &&
        !gc_projectSectionCurveOntoPlane(&curves[count - 1], points[count - 1], endDir, 0, 0.0))
        return 0;
    // With two sections the neighbour of one end is the other end, which must keep its own plane.
    if (count == 2 || !nearConditions) return 1;
    // With three sections both calls can turn the middle one, the second starting from the first
    // one's result.
    if (count > 2 && endConditions[0] && nearConditions[0])
        gc_projectSectionCurveOntoPlane(&curves[1], points[1], startDir, 0, kNearWeight);
    if (count > 2 && endConditions[1] && nearConditions[1])
        gc_projectSectionCurveOntoPlane(&curves[count - 2], points[count - 2], endDir, 0, kNearWeight);
    return 1;
}
