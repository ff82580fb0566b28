// Dome surfaces over a circular or elliptical boundary: spheres, revolved spheroids and the
// rational half-ellipsoid through the apex.
#include "geometry/gcBsurface.h"
#include "geometry/gcBcurve.h"
#include "geometry/gcCurve.h"
#include "geometry/gcSurface.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcWire.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKeeper.h"
#include "kernel/gcKernelLock.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/mgXformBuild.h"

#include <cmath>

namespace {

constexpr double kApexTolerance = 1e-6;
constexpr double kFullTurn = 6.283185307179586;
constexpr double kQuarterWeight = 0.7071067811865476;

// The surface of the first face of the arc's body revolved a full turn about the axis, as a
// copy; the arc's body and the sheet are destroyed. Null on failure.
gcSurface_w* revolvedArcSurface(gcEdge_w* arc, const mgPoint_c& axisPoint, const mgUnitVector_c& axisDir) {
    if (arc == nullptr) return nullptr;
    gcBody_w* arcBody = arc->getBody();
    gcBody_w* sheet = arcBody ? gcBody_w::makeRevolutionSheet(arcBody, kFullTurn, &axisPoint, &axisDir) : nullptr;
    gcSurface_w* surface = nullptr;
    if (sheet != nullptr) {
        gcEntityList_c faces;
        sheet->getFaces(&faces);
        gcFace_w* first = faces.count() > 0 ? reinterpret_cast<gcFace_w*>(faces.getAt(0)) : nullptr;
        gcSurface_w* own = first ? first->getSurface() : nullptr;
        surface = own ? own->copy() : nullptr;
        sheet->destroy();
    }
    if (arcBody != nullptr) arcBody->destroy();
    return surface;
}

// The half ellipsoid over the ellipse of the wire (its own edge) with the apex at height d:
// three rows (boundary, boundary lifted, apex) whose v lines are exact quarter ellipses.
gcSurface_w* halfEllipsoid(gcWire_w* wire, gcEdge_w* edge, const mgPoint_c& centre, const mgUnitVector_c& e1,
                           const mgUnitVector_c& e2, const mgUnitVector_c& axis, double d) {
    const mgXform_c frame = mg_CoordinateXform(centre, e1, e2);
    const mgVector_c z = e1 * e2;
    const double s = (z % axis) < 0.0 ? -1.0 : 1.0;
    auto* body = reinterpret_cast<gcBody_w*>(wire);
    body->applyXform(frame.inverse());
    gcCurve_w* copy = edge->makeCurveCopy(1, 0, 1.0);
    if (copy == nullptr) return nullptr;
    int dim = 0, order = 0, n = 0, periodic = 0;
    double* data = nullptr;
    static_cast<gcBcurve_w*>(copy)->getCtrlPtsData(dim, order, n, periodic, &data, 1);
    copy->destroy();
    if (data == nullptr || n < 2 || dim < 3) {
        delete[] data;
        return nullptr;
    }
    const int nKnots = periodic ? n + 1 : n + order;
    auto** rows = new mgPoint_c*[3];
    auto** weights = new double*[3];
    for (int r = 0; r < 3; ++r) {
        rows[r] = new mgPoint_c[size_t(n)];
        weights[r] = new double[size_t(n)];
    }
    for (int i = 0; i < n; ++i) {
        const double* c = data + size_t(i) * size_t(dim);
        const double w = dim == 4 ? c[3] : 1.0;
        const double x = c[0], y = c[1];  // a B-curve's points are read as they are
        const mgPoint_c local[3] = {mgPoint_c(x, y, 0.0), mgPoint_c(x, y, s * d), mgPoint_c(0.0, 0.0, s * d)};
        const double rowWeight[3] = {w, w * kQuarterWeight, w};
        for (int r = 0; r < 3; ++r) {
            mgPoint_c world = local[r];
            world *= frame;
            weights[r][i] = rowWeight[r];
            // The net is homogeneous: coordinates times the weight.
            rows[r][i] = mgPoint_c(world.x * rowWeight[r], world.y * rowWeight[r], world.z * rowWeight[r]);
        }
    }
    auto* uKnots = new double[size_t(nKnots)];
    for (int k = 0; k < nKnots; ++k) uKnots[k] = data[size_t(n) * size_t(dim) + size_t(k)];
    delete[] data;
    auto* vKnots = new double[6]{0.0, 0.0, 0.0, 1.0, 1.0, 1.0};
    int flags[2] = {periodic, 0};
    return gcBsurface_w::makeFromNet(4, order, 3, n, 3, rows, weights, uKnots, vKnots, flags, 1);
}

} // namespace

gcSurface_w* gcBsurface_w::createEllipsolidSurface(gcWire_w* wire, mgPoint_c const& apex, int spherical,
                                                   int* poleFlag, mgPoint_c* poles) {
    if (poleFlag != nullptr) *poleFlag = 0;
    auto* body = reinterpret_cast<gcBody_w*>(wire);
    if (body == nullptr) return nullptr;
    int edgeCount = 0;
    gcEdge_w** edges = nullptr;
    body->getEdges(&edgeCount, &edges);
    gcArrayKeeper_c keepEdges(edges);
    if (edgeCount != 1 || !wire->isClosed()) return nullptr;
    gcEdge_w* edge = edges[0];
    gcCurve_w* curve = edge->getCurve();
    if (curve == nullptr) return nullptr;
    const int type = curve->curveType(0);
    if (type != gcCurve_w::circleType() && type != gcCurve_w::ellipseType()) return nullptr;

    mgPoint_c foot;
    double d = 0.0;
    if (!body->closestPointOn(apex, &foot, nullptr, &d, nullptr)) return nullptr;
    d = std::fabs(d);
    if (d < kApexTolerance) return nullptr;
    const mgUnitVector_c a(apex - foot);

    if (type == gcCurve_w::circleType()) {
        double r = 0.0;
        mgPoint_c c;
        mgUnitVector_c circleAxis;
        if (!curve->getCircleData(&r, &c, &circleAxis)) return nullptr;
        if (std::fabs(r - d) < kApexTolerance) {
            body->destroy();
            return gc_createSphereSurface(&c, r);
        }
        if (spherical) {
            const double R = (r * r + d * d) / (2.0 * d);
            mgPoint_c centre = apex - R * a;
            body->destroy();
            return gc_createSphereSurface(&centre, R);
        }
        // Spheroid: the quarter-and-more arc from the apex down through the equator to the
        // point opposite the apex, revolved about the dome axis.
        mgPoint_c start, end;
        curve->getEndPts(&start, &end);
        const mgUnitVector_c e(start - c);
        const mgUnitVector_c m(a * e);
        const mgPoint_c opposite = c - (apex - c);
        gcEdge_w* arc = gcEdge_w::makeEllipticalArc(c, apex, opposite, a, e, m, d, r);
        return revolvedArcSurface(arc, opposite, a);
    }

    mgPoint_c c;
    mgUnitVector_c normal, e1;
    double r1 = 0.0, r2 = 0.0;
    if (!curve->getEllipseData(&c, &normal, &e1, &r1, &r2)) return nullptr;
    const mgUnitVector_c e2(normal * e1);
    if (spherical) {
        const double t = (r2 * r2 + d * d) / (2.0 * d);
        const mgPoint_c h = apex - t * a;
        if (!(c - h).isNull()) {
            const double u = r1 / r2 * t;
            const mgPoint_c p0 = h - u * e1, p1 = h + u * e1;
            // Poles on the dome when the dome is at least as high as the second semi-axis.
            if (poleFlag != nullptr && (a % (c - h)) <= 0.0) {
                *poleFlag = 1;
                if (poles != nullptr) {
                    poles[0] = p0;
                    poles[1] = p1;
                }
            }
            gcEdge_w* arc = gcEdge_w::makeEllipticalArc(h, p0, p1, e1, e2, a, u, t);
            return revolvedArcSurface(arc, h, e1);
        }
    }
    gcSurface_w* surface = halfEllipsoid(wire, edge, c, e1, e2, a, d);
    body->destroy();
    return surface;
}
