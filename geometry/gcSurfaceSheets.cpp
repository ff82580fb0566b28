// Entities made from a surface: the sheet over the whole surface, offset surfaces,
// blend surfaces, constant-parameter curves and the mesh of constant-parameter wires that displays it.
#include "geometry/gcSurface.h"
#include "kernel/gcSessionInternal.h"
#include "brep/gcBody.h"
#include "geometry/gcCurve.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcNumberList.h"
#include "zepmfcu/suContainers.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
constexpr int kNoKernelCode = -90;        // IGES code of a sheet the kernel made without a fault
// Unbounded directions reach across the session box, as the kernel's sheets of them do.
constexpr double kReach = 1000.0;

// Caps both sides: 1e6 gives 1000, -1e6 gives -1000, and 12.5 stays as it is.
double limited(double x) { return std::max(-kReach, std::min(kReach, x)); }
} // namespace

gcBody_w* gcSurface_w::makeSheet(int checkSelf, int simplify, int keepContinuity) {
    if (isNull()) return nullptr;
    const int before = gc_askInterfaceParameter(edsps::INTP_SELF_INTERSECTION);
    // The self-intersection parameter is 0 while the sheet is made, and its old value comes back
    // right after, before the outcome is tested. The check is run by hand further down instead,
    // where a failing sheet can be destroyed.
    if (before != 0) gc_setInterfaceParameter(edsps::INTP_SELF_INTERSECTION, 0);
    bool continuitySwitched = false;
    if (!keepContinuity) {
        PK_LOGICAL_t on = 0;
        // Continuity checking is turned off only if it was found on, so that the restore does not
        // turn on what the session had off.
        if (gc_kernelCall([&] { return PK_SESSION_ask_check_continuity(&on); }) == 0 && on) {
            gc_kernelCall([&] { return PK_SESSION_set_check_continuity(0); });
            continuitySwitched = true;
        }
    }
    int geom = tag(), nbounds = 0, body = 0, ifail = 0;
    gc_kernelCall([&] { CRBYGE(&geom, &nbounds, nullptr, nullptr, &body, &ifail); });
    if (before != 0) gc_setInterfaceParameter(edsps::INTP_SELF_INTERSECTION, before);
    if (continuitySwitched) gc_kernelCall([&] { return PK_SESSION_set_check_continuity(1); });

    gcBody_w* sheet = gc_wrap<gcBody_w>(body);
    if (ifail != 0 || body == 0) {
        if (body != 0) sheet->destroy(0);  // a body with a fault is not handed out
        // Records why no sheet came out. A missing body without a kernel fault is stored as -90,
        // so the recorded code is not 0 in either case.
        gcBody_w::setIgesErrorCode(0, ifail != 0 ? ifail : kNoKernelCode);
        gcBody_w::setIgesErrorCount(1);
        return nullptr;
    }
    if (simplify) sheet->simplify();
    // checkSelf counts only in a session that had the parameter on. A sheet rejected here sets no
    // IGES error code.
    if (checkSelf && before != 0 && sheet->checkSelfIntersect() > 0) {
        sheet->destroy(0);
        return nullptr;
    }
    return sheet;
}

int gcSurface_w::save(char* name, int geometryOnly, int keepContinuity) const {
    int source = tag(), copied = 0, ifail = 0;
    // The work is done on a copy, since the temporary body that takes the geometry is destroyed at
    // the end.
    gc_kernelCall([&] { COPYEN(&source, &copied, &ifail); });
    gcSurface_w* copy = gc_wrap<gcSurface_w>(copied);
    if (ifail != 0 || copy == nullptr) return 0;
    gcBody_w* body = nullptr;
    if (geometryOnly) {
        body = gcBody_w::createMinBody();
        if (body != nullptr) {
            gcEnt_w* geoms[1] = {copy};
            // A return of 0 means the body did not take the copy, so the body goes here and the
            // copy is destroyed below.
            if (body->addGeomsToPart(geoms, 1) == 0) {
                body->destroy(0);
                body = nullptr;
            }
        }
    } else {
        body = copy->makeSheet(0, 0, keepContinuity);
    }
    if (body == nullptr) {
        copy->destroy();  // the copy belongs to no body: nothing is left behind
        return 0;
    }
    // The save's own outcome is the answer: a file that was not written is no success.
    int saved = body->save(name, 0, 1, 0);
    body->destroy(0);
    return saved;
}

gcSurface_w* gcSurface_w::createOffsetSurface(double distance) {
    int t = tag(), offset = 0, ifail = 0;
    gc_kernelCall([&] { CROFSU(&t, &distance, &offset, &ifail); });
    return (ifail == 0 && offset != 0) ? gc_wrap<gcSurface_w>(offset) : nullptr;
}

gcCurve_w* gcSurface_w::getConstantParamCurve(int direction, double value) {
    int t = tag(), token = direction == 0 ? edsps::ISO_CONSTANT_U : edsps::ISO_CONSTANT_V, made = 0, ifail = 0;
    gc_kernelCall([&] { CRCPCU(&t, &token, &value, &made, &ifail); });
    if (ifail != 0 || made == 0) return nullptr;
    gcCurve_w* curve = gc_wrap<gcCurve_w>(made);
    const int type = curve->curveType(0);
    // Relies on the order of the type numbers: a type from line to ellipse is trimmed, while one
    // outside that span is returned as the kernel made it.
    if (type < gcCurve_w::lineType() || type > gcCurve_w::ellipseType()) return curve;

    // Lines and conics come unbounded or closed: trimmed to the surface's range along them.
    double ur[2] = {}, vr[2] = {};
    if (!parameterization(ur, vr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)) {
        curve->destroy();
        return nullptr;
    }
    // A curve of constant u runs along v, so it is trimmed by the v range, and the other way
    // round.
    double* range = direction == 0 ? vr : ur;
    double lo = limited(range[0]), hi = limited(range[1]);
    int trimmed = 0;
    gc_kernelCall([&] { CRTRCU(&made, &lo, &hi, &trimmed, &ifail); });
    curve->destroy();  // the trimmed curve holds a copy
    return (ifail == 0 && trimmed != 0) ? gc_wrap<gcCurve_w>(trimmed) : nullptr;
}

gcBsurface_w* gcSurface_w::getBsplineSurfaceInRegion(double* const uRange, double* const vRange, int option1,
                                                      int option2, double tolerance) {
    if (isNull() || uRange == nullptr || vRange == nullptr) return nullptr;
    // Options are packed from the front: option2 alone sits in opts[0] with nopts at 1.
    int opts[2], nopts = 0;
    if (option1) opts[nopts++] = edsps::BSURF_OUTPUT_OPTION_1;
    if (option2) opts[nopts++] = edsps::BSURF_OUTPUT_OPTION_2;
    gcRealList_c net, uKnots, vKnots;
    gcIntList_c props;
    int t = tag(), dim = 0, uOrder = 0, vOrder = 0, uCount = 0, vCount = 0, nprops = 0, ifail = 0;
    gc_kernelCall([&] {
        OUBSSU(&t, uRange, vRange, &tolerance, &nopts, opts, net, uKnots, vKnots, &dim, &uOrder, &vOrder, &uCount,
               &vCount, props, &nprops, &ifail);
    });
    if (ifail != 0) return nullptr;
    // Only the periodicity tokens pass on, in their order.
    std::vector<int> periodic;
    for (int i = 0; i < props.count(); ++i) {
        const int prop = props.getAt(i);
        if (prop == edsps::BSURF_PERIODIC_U || prop == edsps::BSURF_PERIODIC_V) periodic.push_back(prop);
    }
    // CRBSPS is given plain arrays, so the lists are copied out. The max keeps a negative count
    // from turning into a huge size_t.
    std::vector<double> netValues(size_t(std::max(net.count(), 0))), uValues(size_t(std::max(uKnots.count(), 0))),
        vValues(size_t(std::max(vKnots.count(), 0)));
    net.getAt(0, net.count(), netValues.data());
    uKnots.getAt(0, uKnots.count(), uValues.data());
    vKnots.getAt(0, vKnots.count(), vValues.data());
    // Counts the tokens kept above, not nprops, so that it matches the length of periodic.
    int n = int(periodic.size()), made = 0;
    gc_kernelCall([&] {
        CRBSPS(&dim, &uOrder, &vOrder, &uCount, &vCount, netValues.data(), uValues.data(), vValues.data(), &n,
               periodic.data(), &made, &ifail);
    });
    return (ifail == 0 && made != 0) ? gc_wrap<gcBsurface_w>(made) : nullptr;
}

int gcSurface_w::makeMeshLines(int nu, int nv, suPtrArray* uLines, suPtrArray* vLines) {
    double ranges[2][2] = {};
    int forms[2][2] = {};
    if (!parameterization(ranges[0], ranges[1], forms[0], forms[1], nullptr, nullptr, nullptr, nullptr)) return 0;
    const int counts[2] = {nu, nv};
    suPtrArray* outs[2] = {uLines, vLines};
    for (int dir = 0; dir < 2; ++dir) {
        const double lo = limited(ranges[dir][0]), hi = limited(ranges[dir][1]);
        const bool periodic = forms[dir][0] == edsps::FORM_PERIODIC;
        // In a periodic direction the last line falls on hi, the seam; otherwise both borders are
        // left out. Over a range of 0 to 8, a count of 2 gives lines at 2, 4, 6 and 8 when
        // periodic, and a count of 3 gives 2, 4 and 6 when not.
        const int lines = periodic ? counts[dir] + 2 : counts[dir];
        const double step = (hi - lo) / (periodic ? counts[dir] + 2 : counts[dir] + 1);
        for (int i = 1; i <= lines; ++i) {
            gcCurve_w* curve = getConstantParamCurve(dir, lo + i * step);
            // Wires added so far stay in the caller's lists, so these can be partly filled when 0
            // comes back.
            if (curve == nullptr) return 0;
            int c = curve->tag(), nbounds = 0, wire = 0, ifail = 0;
            gc_kernelCall([&] { CRBYGE(&c, &nbounds, nullptr, nullptr, &wire, &ifail); });
            // A curve that gives no wire is skipped and the loop goes on, so a list may hold fewer
            // wires than lines asked for. No wire body came of the curve, so it is destroyed here.
            if (ifail != 0 || wire == 0) {
                curve->destroy();
                continue;
            }
            // Wires put in a list are left to the caller; where no list was passed, the wire is
            // destroyed at once.
            if (outs[dir]) outs[dir]->Add(gc_wrap<void>(wire));
            else gc_wrap<gcBody_w>(wire)->destroy(0);
        }
    }
    return 1;
}

gcSurface_w* gcSurface_w::makeBlendSurface(gcSurface_w* first, double firstDistance, gcSurface_w* second,
                                           double secondDistance, double* point, double* direction, int option1,
                                           double* option1Data, int option2, double* option2Data) {
    // Both point and direction must hold three doubles; option1Data, when used, must hold three
    // and option2Data six.
    if (!first || !second || !point || !direction) return nullptr;
    PK_SURF_blend_vec_t at = {{point[0], point[1], point[2]}};
    PK_SURF_blend_vec_t along = {{direction[0], direction[1], direction[2]}};
    // Zeroed first, so that a field not set below reaches the kernel as 0.
    PK_SURF_create_blend_o_t options = {};
    options.o_t_version = 1;
    options.have_option1 = option1;
    if (option1 && option1Data) std::copy(option1Data, option1Data + 3, options.option1);
    options.have_option2 = option2;
    if (option2 && option2Data) std::copy(option2Data, option2Data + 6, options.option2);
    PK_ENTITY_t blend = 0;
    const int s1 = first->tag(), s2 = second->tag();
    if (gc_kernelCall([&] {
            return PK_SURF_create_blend(s1, firstDistance, s2, secondDistance, at, along, &options, &blend);
        }) != 0)
        return nullptr;
    return gc_wrap<gcSurface_w>(blend);
}
