// Unrolling a cylindrical face's outline onto a planar face.
#include "sheetmetal/gcCylToPlaneMapper.h"
#include "sheetmetal/gcPlaneCylMapping.h"
#include "sheetmetal/gcSpcurveTransfer.h"

#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcKernelTags.h"
#include "brep/gcLoop.h"
#include "geometry/gcCurve.h"
#include "geometry/gcSurface.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcMessageIds.h"
#include "kernel/gcNumberList.h"

#include <vector>

namespace {

utStatus_c refused() { return utStatus_c(gcMsgSheetCutFailed, utSeverityWarning); }

}  // namespace

gcSurface_w* gcCylToPlaneMapper_c::getPlaneSurface() const {
    return planeFace != nullptr ? planeFace->getSurface() : nullptr;
}

gcSurface_w* gcCylToPlaneMapper_c::getCylinderSurface() const {
    return cylinderFace != nullptr ? cylinderFace->getSurface() : nullptr;
}

// A radius of 0 stands for a missing or non-cylindrical face; the unrolling methods test for it
// before they use the value.
double gcCylToPlaneMapper_c::radius() const {
    if (cylinderFace == nullptr || !cylinderFace->isCylindrical()) return 0.0;
    return static_cast<gcCylinder_w*>(getCylinderSurface())->radius();
}

mgPoint_c gcCylToPlaneMapper_c::unrollPoint(const mgPoint_c& p) const {
    mgPoint_c out = p;
    const double r = radius();
    if (r > 0.0) gc_unrollPointFromCylinder(p, xform, r, &out);
    return out;
}

// Unrolls only the two end points and joins them by a straight edge. That is exact just for curves
// whose unrolled image is straight, so the callers admit lines along the axis and circles. An edge
// that does not report two ends, such as a closed one, is turned down.
int gcCylToPlaneMapper_c::mapToStraightEdge(gcEdge_w* edge, gcEntityList_c* curves) {
    mgPoint_c start, end, a, b;
    if (edge->getEndPts(&start, &end) != 2) return 0;
    if (radius() <= 0.0 || !gc_unrollPointFromCylinder(start, xform, radius(), &a) ||
        !gc_unrollPointFromCylinder(end, xform, radius(), &b))
        return 0;
    return gc_takeEdgeCurve(gcEdge_w::make(a, b), curves);
}

int gcCylToPlaneMapper_c::mapLineEdge(gcEdge_w* edge, gcEntityList_c* curves) {
    if (mode != 1 || edge == nullptr || curves == nullptr) return 0;
    mgPoint_c start, end;
    if (edge->curveType() != gcCurve_w::lineType() || edge->getEndPts(&start, &end) != 2) return 0;
    mgUnitVector_c axisDir;
    xform.affine().getIXAxis(&axisDir);
    // A straight line on a cylinder runs along its axis, so a line not parallel to the transform's
    // x axis shows that the transform does not fit this face.
    if (!(end - start).isParallelTo(axisDir)) return 0;
    return mapToStraightEdge(edge, curves);
}

// A circle lying on a cylinder runs square to the axis and unrolls to a straight segment, so no
// direction test is needed here.
int gcCylToPlaneMapper_c::mapCircleEdge(gcEdge_w* edge, gcEntityList_c* curves) {
    if (mode != 1 || edge == nullptr || curves == nullptr || edge->curveType() != gcCurve_w::circleType()) return 0;
    return mapToStraightEdge(edge, curves);
}

// Rewrites the control points of a curve in the cylinder's parameters as parameters of the plane:
// each u, v pair is evaluated to a point in space, unrolled, and inverted on the plane. Values
// after the first two of a point stay as they are.
utStatus_c gcCylToPlaneMapper_c::mapCtrlPtsToPlane(int dim, gcRealList_c* ctrl) {
    gcSurface_w* plane = getPlaneSurface();
    gcSurface_w* cylinder = getCylinderSurface();
    if (mode != 1 || plane == nullptr || cylinder == nullptr || ctrl == nullptr || dim < 2) return refused();
    // The origin of the transform must lie on both surfaces, since the unrolled points have to
    // land in the plane that touches the cylinder there.
    const mgPoint_c o = mgPoint_c() + xform.translation();
    if (!gc_liesOnSurface(plane, o) || !gc_liesOnSurface(cylinder, o)) return refused();
    // The work is done on a copy, so the caller's list changes only after every point has been
    // mapped and the plane has accepted the result. With dim 3, a list of 12 reals holds 4 points,
    // starting at 0, 3, 6 and 9.
    std::vector<double> values = gc_listReals(ctrl->getTag());
    const int n = int(values.size()) / dim;
    for (int i = 0; i < n; ++i) {
        double* uv = &values[size_t(i * dim)];
        mgPoint_c onCylinder, flat;
        if (!cylinder->evaluatePoint(uv[0], uv[1], &onCylinder)) return refused();
        if (!gc_unrollPointFromCylinder(onCylinder, xform, radius(), &flat)) return refused();
        gcSurfaceParam_c param;
        if (!gc_liesOnSurface(plane, flat) || !plane->reverseEvaluate(flat, &param)) return refused();
        uv[0] = param.u();
        uv[1] = param.v();
    }
    if (!plane->forceSpcurveToSurface(values.data(), int(values.size()), dim, 1)) return refused();
    ctrl->replaceAt(0, int(values.size()), values.data());
    return utStatus_c();
}

int gcCylToPlaneMapper_c::mapSpEdge(gcEdge_w* edge, gcEntityList_c* curves) {
    if (mode != 1 || curves == nullptr) return 0;
    // The transfer calls back into mapCtrlPtsToPlane to move the control points from one surface's
    // parameters to the other's.
    utStatus_c s = gc_transferSpEdge(edge, getCylinderSurface(), getPlaneSurface(),
                                     [this](int dim, gcRealList_c* ctrl) { return mapCtrlPtsToPlane(dim, ctrl); },
                                     curves);
    return s.isOk() ? 1 : 0;
}

// Maps the whole peripheral loop or nothing: the plane is not touched until each edge has given
// its curve, because a missing piece would leave the outline open.
int gcCylToPlaneMapper_c::map() {
    if (mode != 1 || cylinderFace == nullptr || !cylinderFace->isCylindrical() || planeFace == nullptr ||
        !planeFace->isPlanar())
        return 0;
    gcLoop_w* loop = cylinderFace->getPeripheralLoop();
    if (loop == nullptr) return 0;
    gcEntityList_c curves;
    for (gcEdge_w* edge : gc_loopEdgesInOrder(loop)) {
        int ok = 0;
        // The missing curve is ruled out first, before the curve type is asked for; whatever is
        // neither line nor circle goes through the parameter-space route.
        if (edge->getCurve() == nullptr) ok = 0;
        else if (edge->curveType() == gcCurve_w::lineType()) ok = mapLineEdge(edge, &curves);
        else if (edge->curveType() == gcCurve_w::circleType()) ok = mapCircleEdge(edge, &curves);
        else ok = mapSpEdge(edge, &curves);
        if (!ok) {
            gc_deleteCurves(curves);
            return 0;
        }
    }
    gcEntityList_c newEdges;
    gcFace_w* working = planeFace;
    const utStatus_c scribed = gc_scribeCurvesOnFace(&curves, &newEdges, 1, &working);
    gc_deleteCurves(curves);  // the scribe made edges on copies
    if (!scribed.isOk() || newEdges.count() == 0) return 0;
    // The body is fetched before the trim, while planeFace is still the face that was scribed;
    // afterwards planeFace is replaced by the face the scribe and trim worked on.
    gcBody_w* body = planeFace->getBody();
    gc_trimToNewEdges(planeFace, newEdges, working);
    planeFace = working;

    int ne = 0;
    gcEdge_w** bodyEdges = nullptr;
    body->getEdges(&ne, &bodyEdges);
    // The edges are copied after the trim, so only surviving ones are listed and the array can be
    // freed before their geometry is replaced. The replacement covers the entire body, not just
    // the new edges.
    std::vector<gcEdge_w*> all(bodyEdges, bodyEdges + (bodyEdges != nullptr ? ne : 0));
    gc_MemoryFree(bodyEdges);
    for (gcEdge_w* e : all) gc_replaceSpcurveGeometry(e);
    return 1;
}
