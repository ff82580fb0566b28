// A curve written as a part file: the debugging save of gcCurve_w.
#include "geometry/gcCurve.h"
#include "geometry/gcBcurve.h"
#include "geometry/gcBcurveInternal.h"
#include "brep/gcBody.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcNumberList.h"
#include "edsps/ki.h"

namespace {
constexpr double kSaveTolerance = 1e-6;
}

int gcCurve_w::save(char* name) {
    if (!isValid()) return 0;
    // The curve's B-spline form, rebuilt as a new curve: the wire body takes that as its
    // geometry, so the caller's curve stays free.
    int source = tag(), nOpts = 0, ifail = 0;
    double tol = kSaveTolerance;
    gcRealList_c ctrl, knots;
    gcIntList_c props;
    gcBcurveData_c data;
    gc_kernelCall([&] {
        OUBSCU(&source, &tol, &nOpts, nullptr, ctrl, &data.dim, &data.order, &data.nCtrl, knots, props,
               &data.nProps, &ifail);
    });
    if (ifail != 0 || data.nCtrl < 1) return 0;
    data.ctrl.resize(size_t(data.nCtrl) * size_t(data.dim));
    data.knots.resize(size_t(data.knotCount()));
    ctrl.getAt(0, int(data.ctrl.size()), data.ctrl.data());
    knots.getAt(0, int(data.knots.size()), data.knots.data());
    gcBcurve_w* rebuilt = gc_makeBcurve(data);
    if (!rebuilt) return 0;
    int copied = rebuilt->tag(), nbounds = 0, body = 0;
    gc_kernelCall([&] { CRBYGE(&copied, &nbounds, nullptr, nullptr, &body, &ifail); });
    gcBody_w* wire = gc_wrap<gcBody_w>(body);
    if (ifail != 0 || wire == nullptr) {
        if (wire != nullptr) wire->destroy(0);
        int dead = copied, ignored = 0;
        gc_kernelCall([&] { DELENT(&dead, &ignored); });
        return 0;
    }
    int saved = wire->save(name, 0, 0, 0);
    // The wire body exists only for the file: it is not left in the session.
    wire->destroy(0);
    return saved;
}
