// Curve interval family: the parameter interval of a curve between two positions on it.
#include "edspsCore.h"
#include "edspsGeomUtil.h"
#include "edsps/pk.h"

#include <Geom_TrimmedCurve.hxx>

#include <cmath>

namespace edsps {
namespace {
constexpr double kOnCurve = 1e-6;   // a position at most this far from the curve lies on it
constexpr double kSamePoint = 1e-7; // coincident positions on a closed curve: the whole curve
}  // namespace
}  // namespace edsps

using namespace edsps;

extern "C" {

PK_ERROR_code_t PK_CURVE_find_vector_interval(PK_ENTITY_t curve, const double position1[3],
                                              const double position2[3], PK_INTERVAL_t* interval) {
    return guarded("PK_CURVE_find_vector_interval", true, [&] {
        Handle(Geom_Curve) c = needCurve(curve);
        if (position1 == nullptr || position2 == nullptr) fail(FAULT_NULL_ARGUMENT);
        PK_INTERVAL_t& out = needArg(interval);
        for (int i = 0; i < 3; ++i)
            if (!std::isfinite(position1[i]) || !std::isfinite(position2[i])) fail(FAULT_BAD_VALUE);
        const gp_Pnt p0 = toPnt(position1), p1 = toPnt(position2);
        double t0 = paramOnCurve(c, p0, kOnCurve, FAULT_BAD_VALUE);
        double t1 = paramOnCurve(c, p1, kOnCurve, FAULT_BAD_VALUE);
        Handle(Geom_Curve) basis = c;
        if (auto tc = Handle(Geom_TrimmedCurve)::DownCast(c)) {
            basis = unwrapCurve(tc);
            if (p0.Distance(p1) <= kSamePoint) t0 = tc->FirstParameter(), t1 = tc->LastParameter();
        }
        orderCurveRange(basis, p0, p1, kSamePoint, t0, t1);
        out.value[0] = t0;
        out.value[1] = t1;
    });
}

}  // extern "C"
