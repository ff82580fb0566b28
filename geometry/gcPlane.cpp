// Plane wrapper: makers, the plane as a math plane, projections, sweep lengths past a face,
// the body face on the plane and the rotation of a point onto the plane.
#include "geometry/gcSurface.h"
#include "brep/gcBody.h"
#include "brep/gcFace.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKeeper.h"
#include "kernel/gcKernelLock.h"
#include "mathgeom/mgBBox.h"
#include "edsps/ki.h"
#include <algorithm>
#include <cmath>

namespace {
constexpr double kPlaneTolerance = 1e-6;
} // namespace

gcPlane_w* gcPlane_w::make(const mgPoint_c& point, const mgUnitVector_c& normal) {
    double p[3] = {point.x, point.y, point.z};
    double n[3] = {normal.x(), normal.y(), normal.z()};
    int plane = 0, ifail = 0;
    gc_kernelCall([&] { CRPLSU(p, n, &plane, &ifail); });
    return ifail == 0 ? gc_wrap<gcPlane_w>(plane) : nullptr;
}

gcPlane_w* gcPlane_w::make(const gcPlane_w& plane) {
    // The queries ask the kernel only; the wrapper itself is never changed.
    gcPlane_w& source = const_cast<gcPlane_w&>(plane);
    return make(source.rootPoint(), source.normal());
}

mgPlane_c gcPlane_w::getPlane() { return mgPlane_c(rootPoint(), normal()); }

int gcPlane_w::isPointOn(const mgPoint_c& point, double tolerance) {
    return getPlane().isPointOn(point, tolerance);
}

void gcPlane_w::dump() { (void)rootPoint(); }

mgPoint_c gcPlane_w::projectionPoint(mgPoint_c& point, mgVector_c* direction) {
    const mgUnitVector_c n = normal();
    const mgUnitVector_c u = direction ? mgUnitVector_c(*direction) : n;
    const double c = u % n;
    if (std::fabs(c) <= kPlaneTolerance) return point;
    return point - (((point - rootPoint()) % n) / c) * u;
}

double gcPlane_w::getFarDistance(mgUnitVector_c direction, gcFace_w* face) {
    mgBBox_c box;
    if (!face || !face->getBBox(&box)) return 0.0;
    const mgPoint_c low = box.low(), high = box.high();
    const mgPoint_c centre = low + 0.5 * (high - low);
    const double diagonal = (high - low).len();
    const mgUnitVector_c n = normal();
    const double dn = direction % n;
    if (std::fabs(dn) < kPlaneTolerance) return 0.0;
    return std::fabs(((rootPoint() - centre) % n) / dn) + diagonal;
}

gcFace_w* gcPlane_w::getMatchedFaceInBody(gcBody_w* body, gcEntityList_c* exclude,
                                         gcEntityList_c* others) {
    if (others) others->removeAll();
    if (!body) return nullptr;
    gcEntityArray_c faces;
    const int count = body->getFaces(&faces);
    const mgUnitVector_c n = normal();
    const mgPoint_c root = rootPoint();
    gcFace_w* found = nullptr;
    for (int i = 0; i < count; ++i) {
        gcFace_w* face = static_cast<gcFace_w*>(faces.items[i]);
        if (exclude && exclude->hasEntity(face)) continue;
        if (!found && face->isPlanar() && mgUnitVector_c(face->normal()).isParallelTo(n) &&
            face->checkPointOnPlanarFace(&root, nullptr)) {
            found = face;
            continue;
        }
        if (others) others->add(face);
    }
    return found;
}

mgPoint_c gcPlane_w::rotatePointTo(mgPoint_c& point, double hintAngle, mgPoint_c& axisPoint,
                                   mgUnitVector_c& axisDirection, double* angle) {
    if (angle) *angle = 0.0;
    const mgPoint_c root = rootPoint();
    const mgUnitVector_c n = normal();
    if (std::fabs((point - root) % n) < kPlaneTolerance) return point;

    const mgVector_c k = axisDirection;
    const mgPoint_c centre = axisPoint + ((point - axisPoint) % k) * k;
    const mgVector_c radial = point - centre;
    const double rho = radial.len();
    const mgVector_c w = k * n;
    if (w.len() < kPlaneTolerance) return point;
    const mgUnitVector_c l(w);
    // A point of the line where the circle's plane meets this plane: along the direction
    // across that line in the circle's plane (never parallel to this plane once w is not null).
    const mgVector_c across = k * l;
    const mgPoint_c x = centre + (((root - centre) % n) / (across % n)) * across;

    const mgVector_c toX = x - centre;
    const double m = toX % l;
    const double disc = m * m - (toX.sqlen() - rho * rho);
    // A point on the axis stays where it is under the rotation and so cannot reach the plane.
    if (disc < 0.0 || rho < kPlaneTolerance) return projectionPoint(point, nullptr);

    const double root2 = std::sqrt(disc);
    const mgPoint_c t1 = x + (root2 - m) * l;
    const mgPoint_c t2 = x + (-m - root2) * l;
    const mgPoint_c hinted = centre + std::cos(hintAngle) * radial + std::sin(hintAngle) * (k * radial);
    const mgVector_c toHint = hinted - centre;
    const mgPoint_c chosen = ((t2 - centre) % toHint >= (t1 - centre) % toHint) ? t2 : t1;
    if (angle) {
        const double half = std::min(1.0, (chosen - hinted).len() / (2.0 * rho));
        const double magnitude = 2.0 * std::asin(half);
        *angle = hintAngle < 0.0 ? -magnitude : magnitude;
    }
    return chosen;
}

double gc_calcDistanceBetweenParallelPlanes(const gcPlane_w* first, const gcPlane_w* second) {
    if (!first || !second) return 0.0;
    gcPlane_w* a = const_cast<gcPlane_w*>(first);
    gcPlane_w* b = const_cast<gcPlane_w*>(second);
    const mgUnitVector_c n = a->normal();
    if (!n.isParallelTo(b->normal())) return 0.0;
    return (b->rootPoint() - a->rootPoint()) % n;
}
