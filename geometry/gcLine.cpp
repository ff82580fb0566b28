/*
 * Creates kernel lines and derives B-curves and trimmed segments from them. The derived curves
 * start from a temporary line, which is destroyed once the result has been made. A line's position
 * and direction are not stored here but read back by evaluating the kernel curve at parameter 0,
 * and moving a line builds on that reading.
 */
#include "geometry/gcLine.h"
#include "geometry/gcKernelXformInternal.h"
#include "kernel/gcKernelLock.h"
#include "mathgeom/mgXformBuild.h"
#include "edsps/ki.h"

namespace {
// Ends no farther apart than this make no trimmed line.
constexpr double kSamePoint = 1e-8;

// The B-curve of a kernel curve between two points on it (CRCUPC); 0 when the kernel refuses.
int bcurveBetween(int curve, const mgPoint_c& start, const mgPoint_c& end) {
    // The kernel takes both points as one flat array, start first.
    double points[6] = {start.x, start.y, start.z, end.x, end.y, end.z};
    int bcurve = 0, status = -1, ifail = 0;
    gc_kernelCall([&] { CRCUPC(&curve, points, &bcurve, &status, &ifail); });
    return ifail == 0 ? bcurve : 0;
}

int makeLine(const mgPoint_c& point, const mgVector_c& direction) {
    int line = 0, ifail = 0;
    gc_kernelCall([&] {
        CRLICU(static_cast<const double*>(point), static_cast<const double*>(direction), &line, &ifail);
    });
    return ifail == 0 ? line : 0;
}
} // namespace

gcLine_w* gcLine_w::make(mgPoint_c const& point, mgUnitVector_c const& direction) {
    return gc_wrap<gcLine_w>(makeLine(point, direction));
}

gcBcurve_w* gcLine_w::convertToBcurve(mgPoint_c const& start, mgPoint_c const& end) {
    gcCurve_w* line = gc_wrap<gcCurve_w>(makeLine(start, end - start));
    if (!line) return nullptr;
    const int bcurve = bcurveBetween(line->tag(), start, end);
    line->destroy();  // the B-curve is geometry of its own
    return gc_wrap<gcBcurve_w>(bcurve);
}

// The root point is the line's point at parameter 0. A failed evaluation that writes nothing gives
// the origin.
mgPoint_c gcLine_w::rootPoint() {
    double out[3] = {};
    const double t = 0.0;
    const int nderiv = 0;
    int c = tag(), ifail = 0;
    gc_kernelCall([&] { ENPOPC(&c, &t, &nderiv, out, &ifail); });
    return mgPoint_c(out);
}

// With one derivative requested, the point fills out[0] to out[2] and the derivative follows from
// out[3].
mgUnitVector_c gcLine_w::direction() {
    double out[6] = {};
    const double t = 0.0;
    const int nderiv = 1;
    int c = tag(), ifail = 0;
    gc_kernelCall([&] { ENPOPC(&c, &t, &nderiv, out, &ifail); });
    return mgUnitVector_c(mgVector_c(out + 3));
}

void gcLine_w::setRootPoint(mgPoint_c const& point) {
    // A translation keeps the tag, where deleting and remaking the line would leave the caller's
    // pointer naming a dead entity.
    if (isNull()) return;
    // Moves by the difference: from root (1, 0, 0) to (4, 0, 0) the shift is (3, 0, 0), and the
    // direction is unchanged.
    gc_transformEntity(tag(), mg_TranslateXform(point - rootPoint()));
}

gcCurve_w* gc_makeTrimmedLine(mgPoint_c const& start, mgPoint_c const& end) {
    // Tested before the normalisation below, which needs a vector with length.
    if ((end - start).len() <= kSamePoint) return nullptr;
    gcCurve_w* line = gc_wrap<gcCurve_w>(makeLine(start, mgUnitVector_c(end - start)));
    if (!line) return nullptr;
    double t0 = 0.0, t1 = 0.0;
    gcCurve_w* result = nullptr;
    // The ends are converted to parameters on the temporary line; if either fails, the result
    // stays null.
    if (line->getPtParam(start, &t0) && line->getPtParam(end, &t1))
        result = gcTrimmedCurve_w::make(line, t0, t1);
    // The trim bounds a copy of the line, so the temporary can go whether or not a result was
    // made.
    line->destroy();
    return result;
}
