// Makers of cylinders, spheres, extruded and revolved surfaces, and the data of extruded,
// offset and revolved surfaces.
#include "geometry/gcSurface.h"
#include "geometry/gcCurve.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcNumberList.h"
#include "edsps/ki.h"
#include "edsps/tokens.h"

gcCylinder_w* gcCylinder_w::make(const mgPoint_c& point, const mgUnitVector_c& axis, double radius) {
    // The kernel reads plain arrays, so point and axis are unpacked first; the other makers below
    // do the same.
    double p[3] = {point.x, point.y, point.z};
    double d[3] = {axis.x(), axis.y(), axis.z()};
    int cylinder = 0, ifail = 0;
    gc_kernelCall([&] { CRCYSU(p, d, &radius, &cylinder, &ifail); });
    return ifail == 0 ? gc_wrap<gcCylinder_w>(cylinder) : nullptr;
}

gcSurface_w* gc_createSphereSurface(mgPoint_c* centre, double radius) {
    if (!centre) return nullptr;
    double c[3] = {centre->x, centre->y, centre->z};
    int sphere = 0, ifail = 0;
    gc_kernelCall([&] { CRSPSU(c, &radius, &sphere, &ifail); });
    return ifail == 0 ? gc_wrap<gcSurface_w>(sphere) : nullptr;
}

gcExtruSurface_w* gcExtruSurface_w::make(gcCurve_w* profile, mgUnitVector_c& direction) {
    if (!profile) return nullptr;
    int curve = profile->tag(), option = 0, surface = 0, ifail = 0;
    double d[3] = {direction.x(), direction.y(), direction.z()};
    gc_kernelCall([&] { CREXSU(&curve, d, &option, &surface, &ifail); });
    return ifail == 0 ? gc_wrap<gcExtruSurface_w>(surface) : nullptr;
}

void gcExtruSurface_w::getData(gcCurve_w** profile, mgUnitVector_c* direction, int* flag) const {
    int t = tag(), curve = 0, kernelFlag = 0, ifail = 0;
    double d[3] = {};
    gc_kernelCall([&] { OUEXSU(&t, &curve, d, &kernelFlag, &ifail); });
    // On a fault the outputs stay as the caller set them and no code is returned. Callers such as
    // getCylindricalDir therefore start from an unset direction and test it for null afterwards.
    if (ifail != 0) return;
    if (profile) *profile = gc_wrap<gcCurve_w>(curve);
    // The kernel's vector is brought to unit length before it goes out.
    if (direction) *direction = mg_Normalise(mgVector_c(d));
    if (flag) *flag = kernelFlag;
}

void gcExtruSurface_w::getExtruDirection(mgUnitVector_c* direction) const {
    // Null is allowed for outputs that are not wanted; getData skips them.
    getData(nullptr, direction, nullptr);
}

void gcOffsetSurface_w::getData(gcSurface_w** base, double* distance, int* flag) const {
    int t = tag(), baseTag = 0, kernelFlag = 0, ifail = 0;
    double d = 0.0;
    gc_kernelCall([&] { OUOFSU(&t, &baseTag, &d, &kernelFlag, &ifail); });
    // As with the extrusion, a fault leaves base untouched, which is why getCylindricalDir sets
    // its base pointer to null before the call.
    if (ifail != 0) return;
    if (base) *base = gc_wrap<gcSurface_w>(baseTag);
    if (distance) *distance = d;
    if (flag) *flag = kernelFlag;
}

gcRevSurface_w* gcRevSurface_w::make(gcCurve_w* profile, mgPoint_c& axisPoint, mgUnitVector_c& axis,
                                     double* range) {
    if (!profile) return nullptr;
    // The order matters, since optionCount says how many are passed. With a range only the first,
    // REVOLVE_OPT_RANGE, goes along with its two values; without one both go and the list of reals
    // is empty.
    const int options[2] = {edsps::REVOLVE_OPT_RANGE, edsps::REVOLVE_OPT_FULL};
    int optionCount = 2;
    gcRealList_c reals;
    if (range) {
        reals.add(2, range);
        optionCount = 1;
    }
    int curve = profile->tag(), surface = 0, ifail = 0;
    double p[3] = {axisPoint.x, axisPoint.y, axisPoint.z};
    double d[3] = {axis.x(), axis.y(), axis.z()};
    gc_kernelCall([&] {
        CRRVSU(&curve, p, d, &optionCount, options, reals, &surface, &ifail);
    });
    return ifail == 0 ? gc_wrap<gcRevSurface_w>(surface) : nullptr;
}

void gcRevSurface_w::getData(gcCurve_w** profile, mgPoint_c* axisPoint, mgUnitVector_c* axis,
                             int* count, double* const range, int* flag) const {
    int t = tag(), curve = 0, kernelFlag = 0, n = 0, ifail = 0;
    double p[3] = {}, d[3] = {};
    gcRealList_c reals;
    gc_kernelCall([&] { OURVSU(&t, &curve, p, d, &kernelFlag, &n, reals, &ifail); });
    if (ifail != 0) return;
    // Two values are copied as soon as n is above 0, so range needs room for two doubles. With n
    // at 0 it is left as it was, so a caller has to look at count before reading it.
    if (n > 0 && range) reals.getAt(0, 2, range);
    if (profile) *profile = gc_wrap<gcCurve_w>(curve);
    if (axis) *axis = mg_Normalise(mgVector_c(d));
    if (axisPoint) *axisPoint = mgPoint_c(p);
    if (count) *count = n;
    if (flag) *flag = kernelFlag;
}
