/*
 * Answers questions about a kernel surface by passing its tag to the kernel and translating the
 * reply into points, vectors and 0/1 results. Two styles of call are mixed: the upper-case ones
 * report through an ifail argument, the PK_ ones through the value that gc_kernelCall returns.
 * Point, derivative and normal requests meet in evaluate, while the queries of planes, cylinders,
 * spheres, cones and tori all read one StandardForm filled by outputSurface. That form is fetched
 * again on every query and nothing is cached, so a surface transformed in place is seen correctly
 * by the next call.
 */
#include "geometry/gcSurface.h"
#include "brep/gcTopEnt.h"
#include "geometry/gcKernelXformInternal.h"
#include "kernel/gcKeeperInternal.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcNumberList.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgXform.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"

namespace {
// Counts vectors, the point included but the normal not: orders (2, 2) give 3 x 3 = 9 and just
// fit. The output buffer in evaluate is sized from it, so the two must change together.
constexpr int kMaxEvalVectors = 9;

// The standard form of an analytic surface (OUTSUR): 0 on a kernel fault.
struct StandardForm {
    int type = 0;
    double point[3] = {};
    double direction[3] = {};
    // The meaning of the two reals depends on the kind: a radius in real1 for cylinder, sphere and
    // cone, with the cone's half angle in real2; major then minor radius for a torus.
    double real1 = 0.0;
    double real2 = 0.0;
    // 0 means that the surface normal runs against the standard form; the direction above is
    // stored uncorrected.
    int sense = 1;
};

// The form may be used only after a return of 1. The kind is not checked here, so callers that
// accept any surface must look at form.type themselves.
int outputSurface(int tag, StandardForm* form) {
    int ifail = 0;
    gc_kernelCall([&] {
        OUTSUR(&tag, &form->type, form->point, form->direction, &form->real1, &form->real2,
               &form->sense, &ifail);
    });
    return ifail == 0 ? 1 : 0;
}
} // namespace

int gcSurface_w::identity() const {
    if (!isType(gcEnt_w::surfaceType())) return unknownType();
    return gcEnt_w::identity(2);
}

// The object pointer is the tag itself, so neither this wrapper nor another one for the same tag
// may be used afterwards.
void gcSurface_w::destroy() {
    if (isNull()) return;
    int t = tag(), ifail = 0;
    gc_kernelCall([&] { DELENT(&t, &ifail); });
}

int gcSurface_w::evaluate(double u, double v, int nu, int nv, int normalFlag, mgPoint_c* point,
                          double* derivs, mgVector_c* normal) const {
    // The orders are checked before the kernel writes anything: (2, 2) passes with 9 vectors, (3,
    // 2) is refused with 12.
    if (nu < 0 || nv < 0 || (nu + 1) * (nv + 1) > kMaxEvalVectors) return 0;
    const int nvectors = (nu + 1) * (nv + 1);
    const int wantNormal = normalFlag != 0 ? 1 : 0, triangular = 0;
    // The extra three doubles hold the normal, which follows the last derivative.
    double out[3 * kMaxEvalVectors + 3] = {};
    int t = tag(), ifail = 0;
    gc_kernelCall([&] { ENPOPS(&t, &u, &v, &nu, &nv, &wantNormal, &triangular, out, &ifail); });
    if (ifail != 0) return 0;

    if (point) *point = mgPoint_c(out);
    // Skips the point. With nu = nv = 1 there are 4 vectors, so out[3] to out[11] become derivs[0]
    // to derivs[8] and the normal starts at out[12].
    if (derivs)
        for (int i = 3; i < 3 * nvectors; ++i) derivs[i - 3] = out[i];
    if (normal && wantNormal) *normal = mgVector_c(out + 3 * nvectors);
    return 1;
}

int gcSurface_w::evaluateNormal(double u, double v, mgPoint_c* point, mgVector_c* normal) const {
    const int withNormal = 1;
    return evaluate(u, v, 0, 0, withNormal, point, nullptr, normal);
}

int gcSurface_w::evaluatePoint(double u, double v, mgPoint_c* point) const {
    const int withNormal = 0;
    return evaluate(u, v, 0, 0, withNormal, point, nullptr, nullptr);
}

// The results of the four evaluations are not checked, so a corner that the kernel cannot evaluate
// keeps its previous value.
void gcSurface_w::getCornerPoints(mgPoint_c* p0, mgPoint_c* p1, mgPoint_c* p2,
                                  mgPoint_c* p3) const {
    double ur[2], vr[2];
    int uf[2], vf[2], nu = 0, nv = 0;
    gcIntList_c ul, vl;
    if (!parameterization(ur, vr, uf, vf, &ul, &nu, &vl, &nv)) return;
    evaluatePoint(ur[0], vr[0], p0);
    evaluatePoint(ur[0], vr[1], p1);
    evaluatePoint(ur[1], vr[0], p2);
    evaluatePoint(ur[1], vr[1], p3);
}

int gcSurface_w::reverseEvaluate(const mgPoint_c& point, gcSurfaceParam_c* uv) const {
    double uvOut[2] = {};
    int t = tag(), ifail = 0;
    gc_kernelCall([&] { ENPAPS(&t, static_cast<const double*>(point), uvOut, &ifail); });
    if (ifail != 0) return 0;
    if (uv) uv->set(uvOut[0], uvOut[1]);
    return 1;
}

// A kernel fault gives 0 for both flags, the same answer as for a surface that is not periodic.
int gcSurface_w::isPeriodic(int* uPeriodic, int* vPeriodic) const {
    PK_PARAM_sf_t params[2] = {};
    int fault = gc_kernelCall([&] { return PK_SURF_ask_params(tag(), params); });
    const int u = (fault == 0 && params[0].periodic != edsps::PARAM_NOT_PERIODIC) ? 1 : 0;
    const int v = (fault == 0 && params[1].periodic != edsps::PARAM_NOT_PERIODIC) ? 1 : 0;
    if (uPeriodic) *uPeriodic = u;
    if (vPeriodic) *vPeriodic = v;
    return (u || v) ? 1 : 0;
}

int gcSurface_w::parameterization(double* const uRange, double* const vRange, int* const uForm,
                                  int* const vForm, gcIntList_c* uList, int* uCount,
                                  gcIntList_c* vList, int* vCount) const {
    // The outputs are written only on success; lists not asked for are deleted here.
    double ur[2] = {}, vr[2] = {};
    int uf[2] = {}, vf[2] = {}, nu = 0, nv = 0;
    gcIntList_c scratchU, scratchV;
    gcIntList_c& ul = uList ? *uList : scratchU;
    gcIntList_c& vl = vList ? *vList : scratchV;
    int t = tag(), ifail = 0;
    gc_kernelCall([&] { ENSUPA(&t, ur, vr, uf, vf, ul, &nu, vl, &nv, &ifail); });
    if (ifail != 0) return 0;
    for (int i = 0; i < 2; ++i) {
        if (uRange) uRange[i] = ur[i];
        if (vRange) vRange[i] = vr[i];
        if (uForm) uForm[i] = uf[i];
        if (vForm) vForm[i] = vf[i];
    }
    if (uCount) *uCount = nu;
    if (vCount) *vCount = nv;
    return 1;
}

gcSurface_w& gcSurface_w::operator*=(const mgXform_c& xform) {
    if (!isNull()) gc_transformEntity(tag(), xform);
    return *this;
}

void gcSurface_w::pointPerp(const mgPoint_c& point, mgPoint_c* foot, mgUnitVector_c* normal,
                            gcFace_w* face, gcSurfaceParam_c* uv) const {
    // Set before the query so that a failed search still leaves a usable foot.
    if (foot) *foot = point;
    // With a face the search is limited to that face. The parameters found are still evaluated on
    // this surface below, which is why the face must lie on it.
    const int entity = face ? gc_tagOf(face) : tag();
    mgPoint_c closest;
    double params[2] = {};
    if (!gc_wrap<gcTopEnt_w>(entity)->closestPointOn(point, &closest, params, nullptr, nullptr))
        return;
    if (uv) uv->set(params[0], params[1]);
    if (foot) *foot = closest;
    if (normal) {
        // The surface's own normal, whatever the sense of the face.
        mgVector_c n;
        const int withNormal = 1;
        if (evaluate(params[0], params[1], 0, 0, withNormal, nullptr, nullptr, &n)) *normal = mg_Normalise(n);
    }
}

gcSurface_w* gcSurface_w::copy() const {
    if (isNull()) return nullptr;
    int t = tag(), result = 0, ifail = 0;
    gc_kernelCall([&] { COPYEN(&t, &result, &ifail); });
    return ifail == 0 ? gc_wrap<gcSurface_w>(result) : nullptr;
}

int gcSurface_w::getFaces(gcEntityArray_c* faces) const {
    int n = 0;
    PK_ENTITY_t* tags = nullptr;
    if (gc_kernelCall([&] { return PK_SURF_ask_faces(tag(), &n, &tags); }) != 0) return 0;
    if (!faces) {
        // Only the count was wanted, so the kernel's array has no owner and is released here.
        gc_MemoryFree(tags);
        return n;
    }
    // The old array goes only after the enquiry has succeeded; on a fault the caller's list is
    // left as it was.
    if (faces->items) gc_MemoryFree(faces->items);
    // Kernel tags are integers while items holds pointers, so the array must be widened before the
    // cast; casting it directly would read two tags as one pointer on a 64-bit platform.
    faces->items = reinterpret_cast<gcTopEnt_w**>(gc_WidenTagArray(n, tags));
    return n;
}

// The local array is freed on return, but the result stays valid because it is a tag in pointer
// form, not memory owned by the array.
gcFace_w* gcSurface_w::getOneFace() const {
    gcEntityArray_c faces;
    const int n = getFaces(&faces);
    return (n > 0 && faces.items) ? reinterpret_cast<gcFace_w*>(faces.items[0]) : nullptr;
}

// A kernel fault also returns 0, so 0 alone does not prove that the senses agree.
int gcSurface_w::oppositeSense() {
    StandardForm form;
    if (!outputSurface(tag(), &form)) return 0;
    return form.sense == 0 ? 1 : 0;
}

// The kernel writes to a local buffer first, which keeps out unchanged on a fault; out must have
// room for eleven doubles.
int gcSurface_w::evaluateAtPoint(double* point, double* out) {
    if (!point || !out) return 0;
    double result[11] = {};
    int t = tag(), ifail = 0;
    gc_kernelCall([&] { ENPOGS(&t, point, result, &ifail); });
    if (ifail != 0) return 0;
    for (int i = 0; i < 11; ++i) out[i] = result[i];
    return 1;
}

int gcSurface_w::evaluateCurvature(double* const uv, double* const out) {
    if (!uv || !out) return 0;
    // The normal and the two principal directions are required by the call but dropped; only the
    // curvatures are passed on.
    double normal[3], dir1[3], dir2[3], k1 = 0.0, k2 = 0.0;
    int fault = gc_kernelCall(
        [&] { return PK_SURF_eval_curvature(tag(), uv, normal, dir1, dir2, &k1, &k2); });
    if (fault != 0) return 0;
    out[0] = k1;
    out[1] = k2;
    return 1;
}

int gcSurface_w::getAxis(mgPoint_c* point, mgUnitVector_c* direction) const {
    StandardForm form;
    if (!outputSurface(tag(), &form)) return 0;
    const bool axial = form.type == cylinderType() || form.type == coneType() ||
                       form.type == torusType();
    // A plane goes on to fill the outputs although the final return is 0, so callers interested in
    // planes must check the kind. Its direction is not corrected for sense, unlike
    // gcPlane_w::normal.
    if (!axial && form.type != planeType()) return 0;
    if (point) *point = mgPoint_c(form.point);
    if (direction) *direction = mgUnitVector_c(form.direction);
    return axial ? 1 : 0;
}

mgPoint_c gcPlane_w::rootPoint() {
    StandardForm form;
    if (!outputSurface(tag(), &form)) return mgPoint_c();
    return mgPoint_c(form.point);
}

mgUnitVector_c gcPlane_w::normal() {
    StandardForm form;
    if (!outputSurface(tag(), &form)) return mgUnitVector_c();
    const mgUnitVector_c n(form.direction);
    // A standard direction of (0, 0, 1) with sense 0 yields (0, 0, -1).
    return form.sense == 0 ? -n : n;
}

mgPoint_c gcCylinder_w::origin() {
    StandardForm form;
    if (!outputSurface(tag(), &form)) return mgPoint_c();
    return mgPoint_c(form.point);
}

mgUnitVector_c gcCylinder_w::axis() {
    StandardForm form;
    if (!outputSurface(tag(), &form)) return mgUnitVector_c();
    return mgUnitVector_c(form.direction);
}

double gcCylinder_w::radius() const {
    StandardForm form;
    if (!outputSurface(tag(), &form)) return 0.0;
    return form.real1;
}

// Gets all three values from one kernel call. On a fault radius keeps the caller's value, whereas
// radius() returns 0.
void gcCylinder_w::outputCylinder(mgPoint_c* origin, mgUnitVector_c* axis, double& radius) const {
    StandardForm form;
    if (!outputSurface(tag(), &form)) return;
    if (origin) *origin = mgPoint_c(form.point);
    if (axis) *axis = mgUnitVector_c(form.direction);
    radius = form.real1;
}

mgPoint_c gcSphere_w::center() {
    StandardForm form;
    if (!outputSurface(tag(), &form)) return mgPoint_c();
    return mgPoint_c(form.point);
}

double gcSphere_w::radius() const {
    StandardForm form;
    if (!outputSurface(tag(), &form)) return 0.0;
    return form.real1;
}

mgPoint_c gcCone_w::origin() {
    StandardForm form;
    if (!outputSurface(tag(), &form)) return mgPoint_c();
    return mgPoint_c(form.point);
}

mgUnitVector_c gcCone_w::axis() {
    StandardForm form;
    if (!outputSurface(tag(), &form)) return mgUnitVector_c();
    return mgUnitVector_c(form.direction);
}

// Holds only at the point given by origin(), since the radius of a cone changes along its axis.
double gcCone_w::radius() const {
    StandardForm form;
    if (!outputSurface(tag(), &form)) return 0.0;
    return form.real1;
}

double gcCone_w::halfAngle() const {
    StandardForm form;
    if (!outputSurface(tag(), &form)) return 0.0;
    return form.real2;
}

mgPoint_c gcTorus_w::center() {
    StandardForm form;
    if (!outputSurface(tag(), &form)) return mgPoint_c();
    return mgPoint_c(form.point);
}

mgUnitVector_c gcTorus_w::axis() {
    StandardForm form;
    if (!outputSurface(tag(), &form)) return mgUnitVector_c();
    return mgUnitVector_c(form.direction);
}

double gcTorus_w::majorRadius() const {
    StandardForm form;
    if (!outputSurface(tag(), &form)) return 0.0;
    return form.real1;
}

double gcTorus_w::minorRadius() const {
    StandardForm form;
    if (!outputSurface(tag(), &form)) return 0.0;
    return form.real2;
}
