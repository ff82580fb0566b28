// Plane to cylinder: the point maps of both directions, wrapping a planar face's loops onto a
// cylindrical face, and what both directions share (the SP-curve route, scribing).
#include "sheetmetal/gcPlaneCylMapping.h"
#include "sheetmetal/gcSpcurveTransfer.h"

#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcKernelTags.h"
#include "brep/gcLoop.h"
#include "geometry/gcBcurve.h"
#include "geometry/gcCurve.h"
#include "geometry/gcSurface.h"
#include "modelling/gcBodyTrim.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcFaceId.h"
#include "kernel/gcMessageIds.h"
#include "kernel/gcNumberList.h"
#include "mathgeom/mgXform.h"
#include "edsps/tokens.h"

#include <cmath>
#include <vector>

namespace {

// Distance below which two points count as one. It decides whether a point lies on a surface and
// is the smallest tolerance asked of the kernel for an SP-curve.
constexpr double kPointTol = 1e-8;
constexpr double kTwoPi = 6.2831853071796;
constexpr double kInvTwoPi = 0.15915494309189498;
// A unit direction this close to the axis (or this far from it) is along (across) it.
constexpr double kAlong = 0.99999999;
constexpr double kAcross = 1e-8;

utStatus_c failure(int id) { return utStatus_c(id, utSeverityWarning); }

mgUnitVector_c row(const mgXform_c& x, int i) {
    mgUnitVector_c out;
    if (i == 0) x.affine().getIXAxis(&out);
    else if (i == 1) x.affine().getIYAxis(&out);
    else x.affine().getIZAxis(&out);
    return out;
}

// The image of the local origin, where plane and cylinder are expected to touch.
mgPoint_c origin(const mgXform_c& x) { return mgPoint_c() + x.translation(); }

// Null for a null face and for one that is not cylindrical, so the downcast is made only after the
// type test.
gcCylinder_w* cylinderOf(const gcFace_w* face) {
    if (face == nullptr || !face->isCylindrical()) return nullptr;
    return static_cast<gcCylinder_w*>(face->getSurface());
}

}  // namespace

// ---- Point maps ---------------------------------------------------------------------------

mgPoint_c gc_foldPointOntoCylinder(const mgPoint_c& p, const mgXform_c& xform, double radius) {
    // In the frame of xform, x runs along the cylinder axis and y across it, and z points from the
    // plane towards the axis. The height of p above the plane is not used.
    const mgPoint_c local = p * xform.inverse();
    // The y distance becomes arc length on the cylinder. With radius 2 and y = 3.14159 the angle
    // is a quarter turn and the folded point is (x, 2, 2).
    const double angle = local.y / radius;
    const mgPoint_c q(local.x, radius * std::sin(angle), radius * (1.0 - std::cos(angle)));
    return q * xform;
}

int gc_unrollPointFromCylinder(const mgPoint_c& p, const mgXform_c& xform, double radius, mgPoint_c* out) {
    if (!(radius > 0.0)) return 0;
    // Reverses the fold for a point taken to be on the cylinder: y gives the size of the angle and
    // z tells which half of the circle it is in.
    const mgPoint_c local = p * xform.inverse();
    const double y = local.y, z = local.z;
    double s = std::fabs(y) / radius;
    // Rounding can lift the ratio just above 1, where asin and acos have no value.
    if (s > 1.0 && s < 1.00000001) s = 1.0;
    if (s > 1.0) return 0;  // no point of the cylinder is that far from the plane's normal line
    // The angle comes out from 0 up to a full turn, never negative. With radius 2, y = -2 and z =
    // 2, s is 1 and phi is 0 + 4.712, so the point unrolls to y = 9.42. A point folded from y =
    // -3.14 thus comes back one circumference (12.57) further on.
    double phi = 0.0;
    if (std::fabs(y) < kPointTol)
        phi = std::fabs(z) < kPointTol ? 0.0 : 3.1415926535898;
    else if (std::fabs(z) <= radius)
        phi = y > 0.0 ? std::asin(s) : std::acos(s) + 4.7123889803847;
    else
        phi = y > 0.0 ? std::acos(s) + 1.5707963267949 : std::asin(s) + 3.1415926535898;
    if (out != nullptr) *out = mgPoint_c(local.x, phi * radius, 0.0) * xform;
    return 1;
}

// ---- Shared steps -------------------------------------------------------------------------

int gc_liesOnSurface(gcSurface_w* surface, const mgPoint_c& p) {
    mgPoint_c foot = p;
    surface->pointPerp(p, &foot, nullptr, nullptr, nullptr);
    return foot.isSame(p, kPointTol);
}

// The list carries curves cast to entity pointers, so it must hold nothing but curves. It is
// emptied afterwards, so no dead pointers stay in it.
void gc_deleteCurves(gcEntityList_c& curves) {
    for (int i = 0; i < curves.count(); ++i) reinterpret_cast<gcCurve_w*>(curves.getAt(i))->destroy();
    curves.removeAll();
}

std::vector<gcEdge_w*> gc_loopEdgesInOrder(gcLoop_w* loop) {
    int n = 0;
    gcEdge_w** edges = nullptr;
    if (loop != nullptr) loop->getEdges(&n, &edges);
    // A null array gives an empty vector whatever n says. The copy is made before the kernel's
    // array is freed.
    std::vector<gcEdge_w*> out(edges, edges + (edges != nullptr ? n : 0));
    gc_MemoryFree(edges);
    return out;
}

void gc_trimToNewEdges(gcFace_w* face, const gcEntityList_c& newEdges, gcFace_w* keep) {
    std::vector<gcEdge_w*> made;
    for (int i = 0; i < newEdges.count(); ++i) made.push_back(static_cast<gcEdge_w*>(newEdges.getAt(i)));
    gc_trimBody(face->getBody(), int(made.size()), made.data(), 1, &keep, 1);
}

// Uses up the edge: it is destroyed whether or not a curve came of it, and only after the curve
// has been taken. The curve then belongs to whoever owns the list.
int gc_takeEdgeCurve(gcEdge_w* edge, gcEntityList_c* curves) {
    if (edge == nullptr) return 0;
    gcCurve_w* curve = edge->makeTrimmedCurve();
    edge->destroy();
    if (curve == nullptr) return 0;
    curves->add(reinterpret_cast<gcTopEnt_w*>(curve));
    return 1;
}

// Turns a copy of the edge's curve into an SP-curve on the first surface, reads its control
// points, lets mapPoints move them into the second surface's parameters and builds a new SP-curve
// there. Order and knots are carried over, so mapPoints must keep the number of values. The edge
// is not changed, and curves grows only on success.
utStatus_c gc_transferSpEdge(gcEdge_w* edge, gcSurface_w* from, gcSurface_w* to,
                             const std::function<utStatus_c(int, gcRealList_c*)>& mapPoints, gcEntityList_c* curves) {
    gcCurve_w* trimmed = edge != nullptr ? edge->makeTrimmedCurve() : nullptr;
    if (trimmed == nullptr || from == nullptr || to == nullptr) return failure(gcMsgSheetCutFailed);
    int surface = from->tag(), curve = trimmed->tag(), zero = 0, one = 1, n = 0, ifail = 0;
    // An edge made by an approximation (the side of an offset bend face) lies off its surface
    // by up to its own tolerance; asking for less refuses it.
    int e = edge->tag();
    double tol = 0.0;
    gc_kernelCall([&] { OUTLEN(&e, &tol, &ifail); });
    if (ifail != 0 || !(tol > kPointTol)) tol = kPointTol;
    // A failed tolerance query is not an error, since the default stands in for it, so its code
    // must not reach the checks below.
    ifail = 0;
    gcEntityList_c made;
    gc_kernelCall([&] { CRSPTC(&surface, &curve, &tol, &zero, &one, &n, made, &ifail); });
    trimmed->destroy();
    // The steps below read one set of control points, so a curve that comes back in several pieces
    // is refused.
    if (ifail != 0 || n != 1 || made.count() != 1) {
        gc_deleteCurves(made);
        return failure(gcMsgSheetCutFailed);
    }
    int sp = made.getAt(0)->tag(), dim = 0, order = 0, count = 0, periodic = 0;
    gcRealList_c ctrl, knots;
    gc_kernelCall([&] { OUSPCU(&sp, ctrl, &dim, &order, &count, knots, &periodic, &ifail); });
    // Only the data read from it is needed from here on, and deleting it before the checks covers
    // the failing paths too.
    gc_deleteCurves(made);
    const std::vector<double> knotValues = gc_listReals(knots.getTag());
    // With order 4 and 7 control points, an open curve needs 11 knots and a periodic one 8. A list
    // of another length would not fit the counts handed to CRSPCU.
    const int knotCount = periodic == 1 ? count + 1 : count + order;
    if (ifail != 0 || count < 2 || int(knotValues.size()) != knotCount ||
        int(gc_listReals(ctrl.getTag()).size()) != count * dim)
        return failure(gcMsgSheetCutFailed);
    utStatus_c mapped = mapPoints(dim, &ctrl);
    if (!mapped.isOk()) return mapped;
    // Read again because mapPoints has rewritten the list in place.
    std::vector<double> points = gc_listReals(ctrl.getTag());
    int target = to->tag(), nprops = periodic == 1 ? 1 : 0, nNew = 0;
    const int props[1] = {edsps::BCURVE_PERIODIC};
    gcEntityList_c result;
    gc_kernelCall([&] {
        CRSPCU(&target, &dim, &order, &count, points.data(), knotValues.data(), &nprops, props, &nNew, result,
               &ifail);
    });
    if (ifail != 0 || result.count() == 0) {
        gc_deleteCurves(result);
        return failure(gcMsgSheetCutFailed);
    }
    curves->append(&result);
    return utStatus_c();
}

utStatus_c gc_scribeCurvesOnFace(gcEntityList_c* curves, gcEntityList_c* newEdges, int isPeripheral,
                                 gcFace_w** face) {
    if (curves == nullptr || newEdges == nullptr || face == nullptr || *face == nullptr)
        return failure(gcMsgSheetNoPiece);
    const int n = curves->count();
    for (int i = 0; i < n; ++i) {
        gcCurve_w* curve = reinterpret_cast<gcCurve_w*>(curves->getAt(i));
        mgPoint_c start, end;
        curve->getEndPts(&start, &end);
        int target = (*face)->tag(), c = curve->tag(), ifail = 0;
        gcEntityList_c edges, faces;
        gc_kernelCall([&] {
            SCRIBE(&target, &c, static_cast<const double*>(start), static_cast<const double*>(end), edges, faces,
                   &ifail);
        });
        // Only the last curve closes the loop and may split the face. For four curves the expected
        // numbers of new faces are 0, 0, 0 and 1, so a loop closing early or not at all is a
        // failure.
        const int wantFaces = i == n - 1 ? 1 : 0;
        if (ifail != 0 || edges.count() != 1 || faces.count() != wantFaces) return failure(gcMsgSheetNoPiece);
        newEdges->add(edges.getAt(0));
        if (i == n - 1) {
            gcFace_w* split = static_cast<gcFace_w*>(faces.getAt(0));
            // The split leaves the loop's inside and its outside, in either order. An outer loop
            // wants the piece with a single loop; an inner loop wants the piece that has the hole,
            // and so more than one.
            const int oneLoop = (*face)->getLoops(nullptr) == 1;
            if (isPeripheral ? !oneLoop : oneLoop) *face = split;
        }
    }
    return utStatus_c();
}

// Swaps an edge's SP-curve for a B-curve; returns 1 only when the new curve is attached. Edges
// with another kind of curve are left alone and give 0.
int gc_replaceSpcurveGeometry(gcEdge_w* edge) {
    gcCurve_w* curve = edge->getCurve();
    if (curve == nullptr || curve->curveType(0) != gcCurve_w::surfaceParametricType()) return 0;
    gcCurve_w* c1 = edge->makeOrientedBcurve(1.0, 0, 0);
    if (c1 == nullptr) return 0;
    gcCurve_w* c2 = static_cast<gcBcurve_w*>(c1)->processC0Knots(1, 1, 0.05, 1);
    // No result means the first B-curve is used as it is. A different curve replaces it, and the
    // same pointer must not be destroyed.
    if (c2 == nullptr) c2 = c1;
    else if (c2 != c1) c1->destroy();
    // The tag of the edge's own curve is kept before detaching, so that it can be put back if the
    // new one is refused.
    int e = edge->tag(), g = c2->tag(), own = curve->tag(), sense = 1, ifail = 0;
    gc_kernelCall([&] { DETGEO(&e, &ifail); });
    if (ifail != 0) {
        c2->destroy();
        return 0;
    }
    gc_kernelCall([&] { ATTGEO(&e, &g, &sense, &ifail); });
    if (ifail == 0) return 1;
    // Refused: the edge takes its own curve back rather than stay without geometry.
    int back = 0;
    gc_kernelCall([&] { ATTGEO(&e, &own, &sense, &back); });
    c2->destroy();
    return 0;
}

// ---- Plane to cylinder --------------------------------------------------------------------

utStatus_c gc_mapCtrlPtsToCylinder(gcSurface_w* plane, gcSurface_w* cylinder, const mgXform_c& xform, int dim,
                                   gcRealList_c* ctrl) {
    const utStatus_c refused = failure(gcMsgSheetCutFailed);
    if (plane == nullptr || cylinder == nullptr || ctrl == nullptr || dim < 2) return refused;
    const mgPoint_c o = origin(xform);
    // The fold starts from a point common to both surfaces, so the frame's origin must lie on the
    // plane and on the cylinder.
    if (!gc_liesOnSurface(plane, o) || !gc_liesOnSurface(cylinder, o)) return refused;
    const double radius = static_cast<gcCylinder_w*>(cylinder)->radius();
    // The work is done on a copy, so a refusal at any point leaves ctrl as it was.
    std::vector<double> values = gc_listReals(ctrl->getTag());
    const int n = int(values.size()) / dim;
    double previous = 0.0;
    for (int i = 0; i < n; ++i) {
        double* uv = &values[size_t(i * dim)];
        mgPoint_c onPlane;
        if (!plane->evaluatePoint(uv[0], uv[1], &onPlane)) return refused;
        const mgPoint_c folded = gc_foldPointOntoCylinder(onPlane, xform, radius);
        gcSurfaceParam_c param;
        // A frame whose origin fits but whose axes do not suit the cylinder shows up here, as
        // folded points off the surface.
        if (!gc_liesOnSurface(cylinder, folded) || !cylinder->reverseEvaluate(folded, &param)) return refused;
        double u = param.u();
        if (i == 0) {
            // Brings the first u into the range from 0 to a full turn: for u = -1 the ceil gives 1
            // and u becomes 5.283; for u = 7 it gives -1 and u becomes 0.717.
            u -= -kTwoPi * std::ceil(u * -kInvTwoPi);
        } else {
            // Later points take whichever of u, u - 2π and u + 2π is nearest to the point before,
            // so the curve does not jump at the seam. After 6.2, a u of 0.1 becomes 6.383.
            double best = u;
            if (std::fabs(u - kTwoPi - previous) < std::fabs(best - previous)) best = u - kTwoPi;
            if (std::fabs(u + kTwoPi - previous) <= std::fabs(best - previous)) best = u + kTwoPi;
            u = best;
        }
        previous = u;
        // Only the two surface parameters are replaced; further values of a control point stay as
        // they are.
        uv[0] = u;
        uv[1] = param.v();
    }
    if (!cylinder->forceSpcurveToSurface(values.data(), int(values.size()), dim, 1)) return refused;
    ctrl->replaceAt(0, int(values.size()), values.data());
    return utStatus_c();
}

utStatus_c gc_mapSpEdgeToCylinder(gcEdge_w* edge, const mgXform_c& xform, const gcFace_w* planarFace,
                                  gcFace_w* cylinderFace, gcEntityList_c* curves) {
    gcSurface_w* plane = planarFace != nullptr ? planarFace->getSurface() : nullptr;
    gcSurface_w* cylinder = cylinderOf(cylinderFace);
    // Null surfaces need no check here: gc_transferSpEdge refuses them before it calls the
    // mapping.
    return gc_transferSpEdge(edge, plane, cylinder,
                             [&](int dim, gcRealList_c* ctrl) {
                                 return gc_mapCtrlPtsToCylinder(plane, cylinder, xform, dim, ctrl);
                             },
                             curves);
}

utStatus_c gc_mapEdgeToCylinder(gcEdge_w* edge, const mgXform_c& xform, const gcFace_w* planarFace,
                                gcFace_w* cylinderFace, gcEntityList_c* curves) {
    gcCylinder_w* cylinder = cylinderOf(cylinderFace);
    if (edge == nullptr || cylinder == nullptr || curves == nullptr) return failure(gcMsgSheetNoWrappedEdge);
    const mgUnitVector_c axisDir = row(xform, 0);
    mgPoint_c start, end;
    const bool line = edge->curveType() == gcCurve_w::lineType() && edge->getEndPts(&start, &end) == 2;
    const mgUnitVector_c d(end - start);
    // The cosine of the angle between line and axis: 1 along the axis, 0 across it. Slanted lines,
    // at 45 degrees 0.7071, would wrap into a helix and take the SP-curve route, as do edges that
    // are not lines.
    const double along = std::fabs(d % axisDir);
    if (!line || (along >= kAcross && along <= kAlong))
        return gc_mapSpEdgeToCylinder(edge, xform, planarFace, cylinderFace, curves);

    const double radius = cylinder->radius();
    const mgPoint_c p1 = gc_foldPointOntoCylinder(start, xform, radius);
    const mgPoint_c p2 = gc_foldPointOntoCylinder(end, xform, radius);
    gcEdge_w* wrapped = nullptr;
    if (along > kAlong) {
        // Both ends have the same y and so fold by the same angle, which keeps the line straight.
        wrapped = gcEdge_w::make(p1, p2);
    } else {
        // The normal follows the line's direction so that the arc runs the way the line wraps and
        // not round the other side. For a line along local +y, z × d is -x, and the arc is given
        // +x.
        const mgUnitVector_c n(mgVector_c(row(xform, 2)) * mgVector_c(d));
        const mgPoint_c o = cylinder->origin();
        const mgUnitVector_c a = cylinder->axis();
        // The foot of p1 on the cylinder's axis, which puts the centre in the plane of the arc.
        const mgPoint_c centre = o + ((p1 - o) % a) * a;
        wrapped = gcEdge_w::makeCirArc(centre, p1, p2, -n);
    }
    return gc_takeEdgeCurve(wrapped, curves) ? utStatus_c() : failure(gcMsgSheetNoWrappedEdge);
}

utStatus_c gc_mapLoopToCylinder(gcLoop_w* loop, const gcFace_w* planarFace, const mgXform_c& xform,
                                gcFace_w** cylinderFace, int isPeripheral) {
    if (loop == nullptr || cylinderFace == nullptr || *cylinderFace == nullptr) return failure(gcMsgSheetNoWrappedEdge);
    const std::vector<gcEdge_w*> loopEdges = gc_loopEdgesInOrder(loop);
    // Curves per loop edge, so that each new edge finds its source edge again.
    gcEntityList_c curves;
    std::vector<int> madeFrom;
    for (size_t i = 0; i < loopEdges.size(); ++i) {
        const int before = curves.count();
        utStatus_c s = gc_mapEdgeToCylinder(loopEdges[i], xform, planarFace, *cylinderFace, &curves);
        // Nothing has been scribed yet, so deleting the curves made so far leaves the cylinder
        // face untouched.
        if (!s.isOk()) {
            gc_deleteCurves(curves);
            return failure(s.getMessageId());
        }
        // Keeps madeFrom in step with curves. If the second of three edges gives two curves it
        // holds 0, 1, 1, 2; as the scribe makes exactly one edge per curve, the same index serves
        // for newEdges.
        for (int k = before; k < curves.count(); ++k) madeFrom.push_back(int(i));
    }
    // The scribe may switch to the other piece of the split, while the trim still needs the
    // original face. The caller's pointer therefore moves only after the trim.
    gcFace_w* working = *cylinderFace;
    gcEntityList_c newEdges;
    utStatus_c scribed = gc_scribeCurvesOnFace(&curves, &newEdges, isPeripheral, &working);
    gc_deleteCurves(curves);  // the scribe made edges on copies
    if (!scribed.isOk()) return failure(scribed.getMessageId());
    if (newEdges.count() > 0) {
        gc_trimToNewEdges(*cylinderFace, newEdges, working);
        *cylinderFace = working;
    }
    for (int i = 0; i < newEdges.count() && size_t(i) < madeFrom.size(); ++i) {
        gcFace_w* across = loopEdges[size_t(madeFrom[size_t(i)])]->getOtherFace(planarFace);
        // Only edges whose neighbour across the planar loop carries a face id are marked with that
        // neighbour's tag.
        if (across == nullptr || gcFaceIdAttrib_w::getOldestFromEntity(across) == nullptr) continue;
        gcEdge_w* edge = static_cast<gcEdge_w*>(newEdges.getAt(i));
        // The trim may have removed the edge, and an attribute can go only on a live one.
        if (!edge->isValid()) continue;
        int value = across->tag();
        gcPointerAttrib_w::makeAttribute(edge, gcFaceIdAttrib_w::edgeId_ad, 1, &value);
    }
    return utStatus_c();
}

utStatus_c gc_mapTopologyFromPlaneToCylinder(const gcFace_w* planarFace, const mgXform_c& xform,
                                             gcFace_w** cylinderFace) {
    if (planarFace == nullptr || !planarFace->isPlanar()) return failure(gcMsgSheetNoWrappedEdge);
    gcLoop_w* outer = planarFace->getPeripheralLoop();
    // The outer loop goes first, as it cuts the face down to the wrapped outline. Each inner loop
    // then works on the face the previous call left in cylinderFace.
    utStatus_c status = gc_mapLoopToCylinder(outer, planarFace, xform, cylinderFace, 1);
    if (!status.isOk()) return status;
    gcLoop_w** loops = nullptr;
    const int n = planarFace->getLoops(&loops);
    // Stops at the first loop that fails and returns its status; the loop array is freed either
    // way.
    for (int i = 0; i < n && loops != nullptr && status.isOk(); ++i)
        if (loops[i] != outer) status = gc_mapLoopToCylinder(loops[i], planarFace, xform, cylinderFace, 0);
    gc_MemoryFree(loops);
    return status;
}
