/*
 * Builds kernel circles, whole, trimmed or turned to a start point, makes B-curve arcs from them
 * and reads centre, axis and radius back. The creating calls all begin with a whole circle from
 * makeCircle, whose 0 on failure ends the call before the tag reaches another kernel routine. That
 * circle is then either wrapped as the result or serves as a helper for a second entity and is
 * deleted. The readers share one OUTCUR enquiry on the wrapped tag.
 */
#include "geometry/gcCircle.h"
#include "kernel/gcKernelLock.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include <cmath>

namespace {
constexpr double kFullTurn = 6.2831853071796;
constexpr double kTurnTol = 1e-8;
constexpr double kUnrotated = 1e-8;

int makeCircle(const mgPoint_c& centre, const mgUnitVector_c& axis, double radius) {
    int circle = 0, ifail = 0;
    gc_kernelCall([&] {
        CRCICU(static_cast<const double*>(centre), static_cast<const double*>(axis), &radius, &circle,
               &ifail);
    });
    return ifail == 0 ? circle : 0;
}

void deleteEntity(int tag) {
    int t = tag, ifail = 0;
    gc_kernelCall([&] { DELENT(&t, &ifail); });
}

struct CircleForm {
    int type = 0;
    double centre[3] = {}, axis[3] = {}, unused[3] = {};
    double radius = 0.0, real2 = 0.0;
};

CircleForm circleForm(int tag) {
    CircleForm f;
    int ifail = 0;
    gc_kernelCall([&] {
        OUTCUR(&tag, &f.type, f.centre, f.axis, f.unused, &f.radius, &f.real2, &ifail);
    });
    return f;
}
} // namespace

gcCircle_w* gcCircle_w::make(mgPoint_c const& centre, mgUnitVector_c const& axis, double radius,
                             double const* range) {
    const int circle = makeCircle(centre, axis, radius);
    if (circle == 0) return nullptr;
    // The outer fabs lets a descending range count as well: [0, 2 pi] and [2 pi, 0] both give the
    // whole circle, and so does [1, 1 + 2 pi], whose start at 1 is not kept. A range such as [0,
    // 3] goes on to the trim.
    if (!range || std::fabs(std::fabs(range[1] - range[0]) - kFullTurn) < kTurnTol)
        return gc_wrap<gcCircle_w>(circle);
    int c = circle, trimmed = 0, ifail = 0;
    double t0 = range[0], t1 = range[1];
    gc_kernelCall([&] { CRTRCU(&c, &t0, &t1, &trimmed, &ifail); });
    // The trim bounds its own copy of the circle: the circle made here is nobody's any more.
    deleteEntity(circle);
    // deleteEntity has its own ifail, so the code tested here is still the one from CRTRCU.
    return ifail == 0 ? gc_wrap<gcCircle_w>(trimmed) : nullptr;
}

gcCircle_w* gcCircle_w::make(mgPoint_c const& centre, mgUnitVector_c const& axis, double radius,
                             mgPoint_c const& start, mgPoint_c const& /*end*/) {
    const int circle = makeCircle(centre, axis, radius);
    if (circle == 0) return nullptr;
    int c = circle, ifail = 0;
    double t = 0.0;
    // Finds the angle of start on the circle as first made. For a start a quarter turn on, t is
    // about 1.5708; turning the circle by that angle about its own axis brings parameter 0 to
    // start.
    gc_kernelCall([&] { ENPAPC(&c, static_cast<const double*>(start), &t, &ifail); });
    if (ifail == 0 && t > kUnrotated) {
        int rotation = 0;
        gc_kernelCall([&] {
            CREROT(static_cast<const double*>(centre), static_cast<const double*>(axis), &t, &rotation,
                   &ifail);
        });
        if (ifail == 0) {
            // The circle is moved in place, so its tag stays the result; the rotation is a
            // separate entity and has to be deleted once applied.
            gc_kernelCall([&] { APPTRA(&c, &rotation, &ifail); });
            gc_kernelCall([&] { return PK_ENTITY_delete(1, &rotation); });
        }
    }
    return gc_wrap<gcCircle_w>(circle);
}

gcBcurve_w* gcCircle_w::convertToBcurve(mgPoint_c const& centre, mgUnitVector_c const& axis,
                                        mgPoint_c const& start, mgPoint_c const& end) {
    // Only start sets the radius: centre (0, 0, 0) and start (3, 4, 0) give 5, wherever end lies.
    const int circle = makeCircle(centre, axis, (start - centre).len());
    if (circle == 0) return nullptr;
    double points[6] = {start.x, start.y, start.z, end.x, end.y, end.z};
    int c = circle, bcurve = 0, status = -1, ifail = 0;
    gc_kernelCall([&] { CRCUPC(&c, points, &bcurve, &status, &ifail); });
    deleteEntity(circle);  // the B-curve is geometry of its own
    return ifail == 0 ? gc_wrap<gcBcurve_w>(bcurve) : nullptr;
}

void gcCircle_w::getData(double* radius, mgPoint_c* centre, mgUnitVector_c* axis) const {
    const CircleForm f = circleForm(tag());
    if (radius) *radius = f.radius;
    if (centre) *centre = mgPoint_c(f.centre);
    if (axis) *axis = mgUnitVector_c(mgVector_c(f.axis));
}

mgPoint_c gcCircle_w::getCenter() { return mgPoint_c(circleForm(tag()).centre); }

mgUnitVector_c gcCircle_w::getDirection() {
    return mgUnitVector_c(mgVector_c(circleForm(tag()).axis));
}

double gcCircle_w::getRadius() const {
    double r = 0.0;
    getData(&r, nullptr, nullptr);
    return r;
}
