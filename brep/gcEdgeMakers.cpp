// Makers of free edges: each edge lives on a new body of its own (a scribed minimum body or a
// wire body), which the caller releases with gcEdge_w::destroy.
#include "brep/gcEdge.h"
#include "brep/gcBody.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"
#include "geometry/gcCurve.h"
#include "geometry/gcCurveChain.h"
#include "kernel/gcEntityListInternal.h"
#include "kernel/gcEnvironment.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcNumberList.h"
#include "mathgeom/mgPoint.h"
#include <cmath>
#include <vector>

namespace {

// Builds each edge by making or copying a kernel curve and then putting it on a new body. Straight
// lines are scribed onto a minimum body, while the other curves become wire bodies, either whole
// or bounded by two parameters. For arcs, the end points are first turned into an increasing
// parameter range. Until a wire body exists the maker must delete its loose curve on failure;
// afterwards the curve is attached to the body. Copying an edge reads its curve data and hands it
// to the maker for that curve type.
constexpr double kLargestRadius = 9999.99999999;

gcEdge_w* firstEdgeOf(int body) {
    if (body == 0) return nullptr;
    PK_ENTITY_t edge = 0;
    if (gc_kernelCall([&] { return PK_BODY_ask_first_edge(body, &edge); }) != 0) return nullptr;
    return gc_wrap<gcEdge_w>(edge);
}

// A wire body on the curve between parameters t0 and t1 (the curve is attached); its edge.
gcEdge_w* boundedWireEdge(int curve, double t0, double t1) {
    const int type = edsps::LIST_TYPE_REAL;
    int list = 0, ifail = 0;
    gc_kernelCall([&] { CRLIST(&type, &list, &ifail); });
    if (ifail != 0 || list == 0) return nullptr;
    const double range[2] = {t0, t1};
    // Kernel lists count from 1, so t0 goes to place 1 and t1 to place 2.
    const int pos = 1, n = 2;
    gc_kernelCall([&] { PTRLLI(&list, &pos, &n, range, &ifail); });
    int body = 0;
    if (ifail == 0) {
        // One bound of parameter type, whose two values the kernel reads from the list.
        const int nbounds = 1, boundType = edsps::BOUND_PARAM_U;
        gc_kernelCall([&] { CRBYGE(&curve, &nbounds, &boundType, &list, &body, &ifail); });
    }
    // The list is needed only during the call and goes whether or not a body was made. On a null
    // result the curve is still the caller's to delete.
    gcListOps::deleteList(list);
    return ifail == 0 ? firstEdgeOf(body) : nullptr;
}

// The parameters of start and end on a closed conic, t1 carried round the period so that the
// piece runs forwards from start; equal points give the full turn.
bool forwardRange(int curve, const mgPoint_c& start, const mgPoint_c& end, double* t0, double* t1) {
    int ifail = 0;
    gc_kernelCall([&] { ENPAPC(&curve, start, t0, &ifail); });
    if (ifail != 0) return false;
    gc_kernelCall([&] { ENPAPC(&curve, end, t1, &ifail); });
    if (ifail != 0) return false;
    double range[2] = {0.0, 0.0};
    int ends[2] = {0, 0}, props = 0, nprops = 0;
    gc_kernelCall([&] { ENCUPA(&curve, range, ends, &props, &nprops, &ifail); });
    // The property list is not used, and deleting it before the ifail test covers the failure
    // return too.
    if (props != 0) gcListOps::deleteList(props);
    if (ifail != 0) return false;
    // The whole parameter range serves as the period, which holds only for a closed curve.
    const double period = range[1] - range[0];
    // With a period of 6.283, a start at 5 and an end at 1 become 5 to 7.283, which runs forwards
    // across the seam.
    if (*t0 > *t1) *t1 += period;
    // An end level with the start, or less than 1e-8 past it, gets a full turn: 1 and 1 become 1
    // to 7.283. Without this the range would be empty.
    if (*t1 < *t0 + 1e-8) *t1 += period;
    return true;
}

// Accepts 0, so clean-up paths can call it without knowing whether the entity was made. The
// kernel's answer is dropped.
void deleteEntity(int entity) {
    int ifail = 0;
    if (entity != 0) gc_kernelCall([&] { DELENT(&entity, &ifail); });
}

// 1 when the kernel's check of the wire body finds its curve crossing itself (a check that
// cannot run claims nothing).
bool selfIntersects(int body) {
    gcIntList_c tokens;
    gcEntityList_c ents, extra;
    // One fault is enough for a yes or no answer, so the check may stop at the first.
    const int maxFaults = 1, nopts = 1, opt = edsps::CHECK_OPT_SELF_INTERSECTION;
    int nfaults = 0, ifail = 0;
    gc_kernelCall([&] { CHCKEN(&body, &maxFaults, &nopts, &opt, tokens, ents, extra, &nfaults, &ifail); });
    extra.deleteAll();
    return ifail == 0 && nfaults > 0;
}

} // namespace

// Scribes an infinite line, cut at the two points, onto a minimum body placed at the start.
// Success is judged by whether the scribe's edge list holds an entry.
gcEdge_w* gcEdge_w::make(const mgPoint_c& start, const mgPoint_c& end) {
    int body = 0, ifail = 0;
    gc_kernelCall([&] { CRMINO(start, &body, &ifail); });
    if (ifail != 0) body = 0;
    mgVector_c dir = end - start;
    // Coincident points still give a line, along y.
    if (std::fabs(dir.x()) < 1e-8 && std::fabs(dir.y()) < 1e-8 && std::fabs(dir.z()) < 1e-8) dir.set_y(1.0);
    int line = 0;
    gc_kernelCall([&] { CRLICU(start, dir, &line, &ifail); });
    int edges = 0, faces = 0;
    gc_kernelCall([&] { SCRIBE(&body, &line, start, end, &edges, &faces, &ifail); });
    deleteEntity(line);  // the scribe copies the curve
    gcEdge_w* edge = nullptr;
    if (edges != 0) {
        if (gcListOps::count(edges) > 0) edge = gc_wrap<gcEdge_w>(gcListOps::tagAt(edges, 1));
        gcListOps::deleteList(edges);
    }
    if (faces != 0) gcListOps::deleteList(faces);
    // A scribe that made nothing leaves a bare minimum body behind.
    if (!edge && body != 0) deleteEntity(body);
    return edge;
}

gcEdge_w* gcEdge_w::makeCircle(const mgPoint_c& centre, const mgUnitVector_c& axis, double radius) {
    int circle = 0, ifail = 0;
    gc_kernelCall([&] { CRCICU(centre, axis, &radius, &circle, &ifail); });
    if (ifail != 0 || circle == 0) return nullptr;
    // No bounds means the whole circle, so the list tag is 0.
    const int nbounds = 0, boundType = edsps::BOUND_PARAM_U, noList = 0;
    int body = 0;
    gc_kernelCall([&] { CRBYGE(&circle, &nbounds, &boundType, &noList, &body, &ifail); });
    if (ifail != 0) {
        // Without a body the circle is still loose and has to be deleted here.
        deleteEntity(circle);
        return nullptr;
    }
    return firstEdgeOf(body);
}

gcEdge_w* gcEdge_w::makeCirArc(const mgPoint_c& centre, const mgPoint_c& start, const mgPoint_c& end,
                               const mgUnitVector_c& axis) {
    const mgVector_c toStart = start - centre, toEnd = end - centre;
    // A point on the centre gives no direction, and normalising its null vector below would be
    // meaningless.
    if (toStart.isNull() || toEnd.isNull()) return nullptr;
    // The mean of both distances: 10 and 10.2 give 10.1. Moving the ends onto that circle shifts
    // each by the same 0.1, one outwards and one inwards, so comparing the start alone also covers
    // the end.
    double radius = 0.5 * (toStart.len() + toEnd.len());
    if (radius < 1e-8 || radius > kLargestRadius) return nullptr;
    int circle = 0, ifail = 0;
    gc_kernelCall([&] { CRCICU(centre, axis, &radius, &circle, &ifail); });
    if (ifail != 0 || circle == 0) return nullptr;
    const mgPoint_c onStart = centre + radius * mg_Normalise(toStart);
    const mgPoint_c onEnd = centre + radius * mg_Normalise(toEnd);
    double t0 = 0.0, t1 = 0.0;
    gcEdge_w* edge = nullptr;
    if (onStart == start && forwardRange(circle, onStart, onEnd, &t0, &t1)) edge = boundedWireEdge(circle, t0, t1);
    // Reached with a null edge when the start is off the circle, a parameter cannot be found or
    // the wire fails. In each case the circle is unattached.
    if (!edge) deleteEntity(circle);
    return edge;
}

gcEdge_w* gcEdge_w::makeEllipticalArc(const mgPoint_c& centre, const mgPoint_c& start, const mgPoint_c& end,
                                      const mgUnitVector_c& firstDir, const mgUnitVector_c& secondDir,
                                      const mgUnitVector_c& normal, double firstRadius, double secondRadius) {
    // The kernel takes the larger radius first, together with its direction. Radii of 2 and 5 give
    // a major radius of 5 along secondDir. The normal stays as given, so the swap does not change
    // which way the arc runs.
    const bool firstMajor = firstRadius > secondRadius;
    double major = firstMajor ? firstRadius : secondRadius;
    double minor = firstMajor ? secondRadius : firstRadius;
    const mgUnitVector_c& majorDir = firstMajor ? firstDir : secondDir;
    int ellipse = 0, ifail = 0;
    gc_kernelCall([&] { CRELCU(centre, normal, majorDir, &major, &minor, &ellipse, &ifail); });
    if (ifail != 0 || ellipse == 0) return nullptr;
    double t0 = 0.0, t1 = 0.0;
    gcEdge_w* edge = nullptr;
    if (forwardRange(ellipse, start, end, &t0, &t1)) edge = boundedWireEdge(ellipse, t0, t1);
    if (!edge) deleteEntity(ellipse);
    return edge;
}

// The result is one spline edge through the points, not a chain of straight pieces. Fewer than two
// points give null.
gcEdge_w* gcEdge_w::makeFromPolyline(int count, mgPoint_c* points) {
    if (count < 2 || !points) return nullptr;
    gcCurve_w* curve = nullptr;
    int fault977 = 0;
    gc_makeBsplineFromPoints(count, points, nullptr, nullptr, nullptr, 0, &curve, &fault977);
    if (!curve && fault977) {
        // The kernel refuses repeated points: try again with each point once.
        std::vector<mgPoint_c> kept;
        for (int i = 0; i < count; ++i) {
            bool seen = false;
            // The comparison runs over all points kept so far, not just the last: A, B, A, C
            // becomes A, B, C.
            for (const mgPoint_c& k : kept) seen = seen || (k == points[i]);
            if (!seen) kept.push_back(points[i]);
        }
        gc_makeBsplineFromPoints(static_cast<int>(kept.size()), kept.data(), nullptr, nullptr, nullptr, 0,
                                 &curve, nullptr);
    }
    if (!curve) return nullptr;
    const int tag = curve->tag();
    const int nbounds = 0, boundType = edsps::BOUND_PARAM_U, noList = 0;
    int body = 0, ifail = 0;
    gc_kernelCall([&] { CRBYGE(&tag, &nbounds, &boundType, &noList, &body, &ifail); });
    if (ifail != 0) {
        // No body has taken the curve, so it is destroyed here.
        curve->destroy();
        return nullptr;
    }
    // A curve through the points that crosses itself is no polyline's edge.
    if (selfIntersects(body)) {
        deleteEntity(body);
        return nullptr;
    }
    return firstEdgeOf(body);
}

// Returns the wire body, not its edge. On failure the curve is not destroyed and remains the
// caller's to release.
gcBody_w* gcEdge_w::makeGeneralWire(gcCurve_w* curve, double t0, double t1) {
    if (curve == nullptr) return nullptr;
    // -1.0 and -2.0 together are the caller's "whole curve".
    const bool whole = t0 == -1.0 && t1 == -2.0;
    gcRealList_c range;
    range.add(t0);
    range.add(t1);
    const int tag = curve->tag(), nbounds = whole ? 0 : 1, boundType = edsps::BOUND_PARAM_U;
    // The tag belongs to the local list, which must outlive the kernel call below.
    const int list = whole ? 0 : range.getTag();
    int body = 0, ifail = 0;
    gc_kernelCall([&] { CRBYGE(&tag, &nbounds, &boundType, &list, &body, &ifail); });
    return ifail == 0 ? gc_wrap<gcBody_w>(body) : nullptr;
}

// Lines, circles and ellipses are rebuilt from their data; splines and surface parametric curves
// are copied and bounded. The result shares no curve with this edge.
gcEdge_w* gcEdge_w::makeCopy() const {
    if (this == nullptr) return nullptr;
    gcCurve_w* curve = nullptr;
    int type = 0, sense = 1, closed = 0;
    mgPoint_c start, end;
    double t0 = 0.0, t1 = 0.0;
    if (!getCurveData(&curve, &type, &start, &end, &t0, &t1, &sense, &closed) || curve == nullptr) return nullptr;
    if (type == gcCurve_w::lineType()) return make(start, end);
    if (type == gcCurve_w::circleType()) {
        double radius = 0.0;
        mgPoint_c centre;
        mgUnitVector_c axis;
        if (!curve->getCircleData(&radius, &centre, &axis)) return nullptr;
        // A closed edge starts and ends at one point, so the full circle is made from centre, axis
        // and radius alone.
        return closed ? makeCircle(centre, axis, radius) : makeCirArc(centre, start, end, axis);
    }
    if (type == gcCurve_w::ellipseType()) {
        // The arc runs about the ellipse's own axis from the curve's start to its end, as the
        // edge lies on it.
        mgPoint_c centre;
        mgUnitVector_c axis, majorDir;
        double major = 0.0, minor = 0.0;
        if (!curve->getEllipseData(&centre, &axis, &majorDir, &major, &minor)) return nullptr;
        // The cross product of axis and major direction gives the minor one: z and x give y.
        const mgUnitVector_c minorDir(axis * majorDir);
        return makeEllipticalArc(centre, start, end, majorDir, minorDir, axis, major, minor);
    }
    if (type == gcCurve_w::splineCurveType() || type == gcCurve_w::surfaceParametricType()) {
        // A copy of the curve bounded to the edge's piece of it.
        gcCurve_w* copy = curve->copy();
        if (!copy) return nullptr;
        gcEdge_w* edge = boundedWireEdge(copy->tag(), t0, t1);
        // If no wire was made, the copy is still unattached and would be left behind.
        if (!edge) copy->destroy();
        return edge;
    }
    return nullptr;  // intersection and trimmed curves are not copied
}

// Gives the piece of the curve that the edge covers as a trimmed curve, turned to run with the
// edge.
gcCurve_w* gcEdge_w::makeTrimmedCurve() const {
    if (this == nullptr) return nullptr;
    int edge = tag(), withParams = 1, curveTag = 0, type = 0, sense = 0, ifail = 0;
    double sp[3], ep[3], t0 = 0.0, t1 = 0.0;
    gc_kernelCall([&] { OUGEEF(&edge, &withParams, &curveTag, &type, sp, ep, &t0, &t1, &sense, &ifail); });
    if (ifail != 0 || curveTag == 0) return nullptr;
    gcCurve_w* curve = gc_wrap<gcCurve_w>(curveTag);
    const double tolerance = gcEnvironment_c::get()->getUserTolerances().getBCurveOutputTol();
    double range[2] = {0.0, 0.0};
    int periodic = 0;
    curve->getEndParams(range, &periodic);
    // Pulls ends that overshoot slightly back into the curve's range: with a range of 0 to 1 and a
    // tolerance of 0.001, 1.0004 becomes 1, while 1.01 stays. Periodic curves are left alone,
    // because their parameters may run past the seam.
    if (periodic == 0) {
        if (t0 < range[0] && range[0] - t0 <= tolerance) t0 = range[0];
        if (t1 > range[1] && t1 - range[1] <= tolerance) t1 = range[1];
    }
    gcCurve_w* trimmed = gcTrimmedCurve_w::make(curve, t0, t1);
    // Sense 0 means the edge runs against its curve, so the trimmed piece is reversed.
    if (trimmed && sense == 0) trimmed->reverse();
    return trimmed;
}

// Each of the three pointers may be null. The slot and fail values are written whatever happens,
// but result keeps its old value when the kernel refuses.
void gc_makeMinimumBody(int* slot, int* result, int* fail) {
    const double origin[3] = {0.0, 0.0, 0.0};
    int body = 0, ifail = 0;
    gc_kernelCall([&] { CRMINO(origin, &body, &ifail); });
    if (slot) *slot = body;
    if (fail) *fail = ifail;
    if (ifail == 0 && result) *result = body;
}
