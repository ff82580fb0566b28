#include "features/gcDomeMesh.h"
#include "features/gcDomeInternal.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcSheet.h"
#include "geometry/gcCircle.h"
#include "geometry/gcCurve.h"
#include "geometry/gcEllipse.h"
#include "geometry/gcSurface.h"
#include "geometry/gcWireBody.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKeeper.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcNumberList.h"
#include "mathgeom/mgPoint.h"
#include "zepmfcu/suContainers.h"
#include "edsps/ki.h"

#include <cmath>

namespace {

// H / 4.01: the fourth section stays just below the apex.
constexpr double kSectionStep = 0.24937655860349128;
constexpr int kSections = 4;
// Below this an apex is taken to lie on the base point (as the dome surfaces take it).
constexpr double kApexTolerance = 1e-6;
// |axis . u| above this: the revolution axis runs along the dome axis.
constexpr double kAlongAxis = 1e-6;

// The distance from the centre to the apex and the unit vector towards it; 0 for an apex on the
// centre, where no stack can be raised.
int towardsApex(const mgPoint_c& centre, const mgPoint_c& apex, double* H, mgUnitVector_c* n) {
    *H = (apex - centre).len();
    if (*H < kApexTolerance) return 0;
    *n = mgUnitVector_c(apex - centre);
    return 1;
}

// A wire along a copy of the curve appended to out; the curve is deleted.
void appendWire(gcCurve_w* curve, suPtrArray* out) {
    if (curve == nullptr) return;
    if (gcBody_w* wire = curve->makeEwire()) out->Add(wire);
    curve->destroy();
}

// The circles of the dome over the face's circle, at a quarter, a half, three quarters and
// 4 / 4.01 of the way to the apex: sections of the spheroid with the circle as its equator
// (elliptic), else of the sphere through the circle and the apex.
void velDomeCircleMesh(gcFace_w* face, int elliptic, mgPoint_c& apex, suPtrArray* out) {
    gcCurve_w* curve = velDomeFirstEdgeCurve(face);
    double r = 0.0;
    mgPoint_c centre;
    mgUnitVector_c circleAxis;
    double H = 0.0;
    mgUnitVector_c n;
    if (curve == nullptr || !curve->getCircleData(&r, &centre, &circleAxis) || !towardsApex(centre, apex, &H, &n))
        return;
    const double step = H * kSectionStep;
    const double R = (r * r + H * H) / (2.0 * H);
    for (int i = 1; i <= kSections; ++i) {
        const double s = i * step, q = H - s;
        const double radius = elliptic ? r * std::sqrt(1.0 - s * s / (H * H)) : std::sqrt(2.0 * q * R - q * q);
        appendWire(gcCircle_w::make(centre + s * n, n, radius, nullptr), out);
    }
}

// The ellipses of the spheroid of revolution about the ellipse's major axis that passes through
// the face's ellipse and the apex, at the circle stack's heights.
void velDomeEllipseMesh(gcFace_w* face, mgPoint_c& apex, suPtrArray* out) {
    gcCurve_w* curve = velDomeFirstEdgeCurve(face);
    mgPoint_c centre;
    mgUnitVector_c normal, e1;
    double r1 = 0.0, r2 = 0.0;
    double H = 0.0;
    mgUnitVector_c n;
    if (curve == nullptr || !curve->getEllipseData(&centre, &normal, &e1, &r1, &r2) ||
        !towardsApex(centre, apex, &H, &n))
        return;
    const mgUnitVector_c e2(normal * e1);
    const double step = H * kSectionStep;
    const double E = (r2 * r2 + H * H) / (2.0 * H);
    for (int i = 1; i <= kSections; ++i) {
        const double s = i * step, q = H - s;
        const double h = std::sqrt(2.0 * q * E - q * q);
        appendWire(gcEllipse_w::make(centre + s * n, h * r1 / r2, h, e1, e2), out);
    }
}

// Each face's constant-parameter lines, made from its surface taken off the face meanwhile; the
// surface goes back with sense 1, which for a face's own surface restores the face as it was.
void velDomeBodyMesh(gcBody_w* body, suPtrArray* out, gcDomeFaceType_e kind) {
    gcEntityList_c faces;
    body->getFaces(&faces);
    const int nu = kind == gcDomeGeneralFace ? 0 : 2, nv = kind == gcDomeGeneralFace ? 4 : 2;
    for (int i = 0; i < faces.count(); ++i) {
        auto* face = static_cast<gcFace_w*>(faces.getAt(i));
        gcSurface_w* surface = face->getSurface();
        if (surface == nullptr) continue;
        const int faceTag = face->tag(), surfaceTag = surface->tag(), sense = 1;
        int detachFault = 0, ifail = 0;
        gc_kernelCall([&] { DETGEO(&faceTag, &detachFault); });
        surface->makeMeshLines(nu, nv, out, out);
        if (detachFault == 0) gc_kernelCall([&] { ATTGEO(&faceTag, &surfaceTag, &sense, &ifail); });
    }
}

// Two constant-v then two constant-u lines (four in a periodic direction).
int surfaceMesh(gcSurface_w* surface, suPtrArray* out) {
    suPtrArray uLines;
    const int ok = surface->makeMeshLines(2, 2, &uLines, out);
    for (INT_PTR i = 0; i < uLines.GetSize(); ++i) out->Add(uLines.GetAt(i));
    return ok;
}

// The disc sheet of the radius centred at the base point across the dome axis; null for a
// radius that is not positive.
gcBody_w* boundaryDisc(double radius, const mgPoint_c& base, const mgUnitVector_c& axis) {
    if (!(radius > 0.0)) return nullptr;
    return gcSheet_w::makeCircle(radius, base, axis);
}

gcBody_w* revolvedBoundary(gcSurface_w* surface, const mgPoint_c& base, const mgUnitVector_c& u, double L) {
    gcCurve_w* profile = nullptr;
    mgPoint_c axisPoint;
    mgUnitVector_c axis;
    gc_wrap<gcRevSurface_w>(surface->tag())->getData(&profile, &axisPoint, &axis, nullptr, nullptr, nullptr);
    if (profile == nullptr) return nullptr;
    if (std::fabs(axis % u) > kAlongAxis) {
        // Revolved about the dome axis: the boundary circle's radius is where the profile
        // crosses the base plane.
        gcPlane_w* plane = gcPlane_w::make(base, u);
        if (plane == nullptr) return nullptr;
        gcPointList_c points;
        const utStatus_c status = plane->intersectCurve(profile, nullptr, nullptr, &points, nullptr, nullptr);
        plane->destroy();
        if (!status.isOk() || points.count() < 1) return nullptr;
        mgPoint_c first;
        points.getAt(0, &first);
        return boundaryDisc((first - base).len(), base, u);
    }
    // Revolved about an axis across the dome axis: the section of the spheroid in the base
    // plane, an ellipse with its major axis along the revolution axis.
    mgPoint_c centre;
    mgUnitVector_c normal, e1;
    double r1 = 0.0, r2 = 0.0;
    if (!profile->getEllipseData(&centre, &normal, &e1, &r1, &r2) || !(r2 > 0.0)) return nullptr;
    const mgUnitVector_c e2(normal * e1);
    const double squared = L * (2.0 * r2 - L);
    if (!(squared > 0.0)) return nullptr;
    const double b = std::sqrt(squared), g = b * r1 / r2;
    gcCurve_w* ellipse = gcEllipse_w::make(base, g, b, e1, e2);
    if (ellipse == nullptr) return nullptr;
    gcBody_w* body = gc_makeBodyFromCurves(1, &ellipse, 1, nullptr, nullptr, 0, nullptr);
    ellipse->destroy();  // the body holds a copy
    return body;
}

} // namespace

int velDomeMakeSurfaceMesh(gcEnt_w* entity, mgPoint_c& apex, gcDomeFaceType_e kind, int elliptic,
                           suPtrArray* out) {
    if (out == nullptr) return 0;
    const int cls = entity != nullptr ? entity->identity(-1) : gcEnt_w::unknownType();
    if (cls == gcEnt_w::faceType()) {
        auto* face = reinterpret_cast<gcFace_w*>(entity);
        if (kind == gcDomeCircularFace) velDomeCircleMesh(face, elliptic, apex, out);
        else if (kind == gcDomeEllipticalFace) velDomeEllipseMesh(face, apex, out);
        return 1;
    }
    if (cls == gcEnt_w::bodyType()) {
        velDomeBodyMesh(reinterpret_cast<gcBody_w*>(entity), out, kind);
        return 1;
    }
    return surfaceMesh(reinterpret_cast<gcSurface_w*>(entity), out);
}

gcBody_w* velDomeRegenerateEdge(gcSurface_w* surface, mgPoint_c apex, mgPoint_c base) {
    if (surface == nullptr) return nullptr;
    const double L = (apex - base).len();
    if (L < kApexTolerance) return nullptr;
    const mgUnitVector_c u(apex - base);
    const int type = surface->identity();
    if (type == gcSurface_w::sphereType()) {
        const double R = gc_wrap<gcSphere_w>(surface->tag())->radius();
        const double squared = L * (2.0 * R - L);
        return squared > 0.0 ? boundaryDisc(std::sqrt(squared), base, u) : nullptr;
    }
    if (type == gcSurface_w::revolvedType()) return revolvedBoundary(surface, base, u, L);
    return nullptr;
}
