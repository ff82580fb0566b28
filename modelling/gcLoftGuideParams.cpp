#include "modelling/gcLoftGuideParams.h"
#include "geometry/gcBcurve.h"
#include "mathgeom/mgPoint.h"
#include "kernel/gcKernelLock.h"
#include "edsps/ki.h"

int gc_sectionParamsAlongGuide(gcCurve_w* guide, int n, mgPoint_c* points, int closed, int* against) {
    *against = 0;
    if (!guide || n < 1 || !points) return 0;
    // The knot lookup tells the direction only for a closed loft; an open one is read here.
    if (!closed && n > 1) {
        double t0 = 0.0, t1 = 0.0;
        if (guide->getNearestPt(points[0], &t0, nullptr, nullptr) &&
            guide->getNearestPt(points[n - 1], &t1, nullptr, nullptr) && t0 > t1) {
            *against = 1;
            return 0;
        }
    }
    return static_cast<gcBcurve_w*>(guide)->makeParamListAtPoints(n, points, closed, against);
}
