// Face geometry queries: box, local frame, walks over edges and fins, surface and sense,
// normals, curvature, axes and the classification of points against the face.
#include "brep/gcFace.h"
#include "brep/gcBody.h"
#include "brep/gcCoEdge.h"
#include "brep/gcEdge.h"
#include "brep/gcLoop.h"
#include "brep/gcVertex.h"
#include "brep/gcKernelTags.h"
#include "geometry/gcCurve.h"
#include "geometry/gcSurface.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcMessageIds.h"
#include "kernel/gcNumberList.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgBBox.h"
#include "mathgeom/mgLine.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/mgXformBuild.h"
#include "zepmfcu/gcFacetContainer.h"
#include "zepmfcu/suContainers.h"
#include "zepmfcu/utStatus.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"
#include <cmath>
#include <vector>

namespace {

const int kCurvatureDisplayValue = 5;
// Serves as a distance limit, as a limit on the cross product of unit vectors, and as the floor
// that isPointOn and isPointOnPlane put under a caller's tolerance.
const double kPointTolerance = 1e-8;
// Circle centres closer than this count as one, so two arcs of the same circle do not pass for the
// two ends of an axis.
const double kDistinctCentre = 1e-5;
// Slack on the absolute cosine between two directions. Since 1 - cos(a) is about a*a/2, 1e-7
// admits a tilt of roughly 0.00045 radians.
const double kPlaneDirectionSlack = 1e-7;

std::vector<int> loopsOf(int face) { return gc_askTags(PK_FACE_ask_loops, face); }

std::vector<int> finsOf(int loop) { return gc_askTags(PK_LOOP_ask_fins, loop); }

int loopKind(int loop) {
    int kind = 0, fail = 0;
    gc_kernelCall([&] { ENLOTY(&loop, &kind, &fail); });
    return fail == 0 ? kind : 0;
}

// The face's surface and sense flag (1: the face opposes its surface); the kernel's fault.
int surfaceAndSense(int face, int* surface, int* sense) {
    int fail = 0, s = 0, flag = 0;
    gc_kernelCall([&] { IDSOFF(&face, &s, &flag, &fail); });
    // The outputs are written only on success, so a caller's preset values survive a fault. Either
    // pointer may be null.
    if (fail == 0) {
        if (surface) *surface = s;
        if (sense) *sense = flag;
    }
    return fail;
}

// Some point of a loop: its vertex of smallest tolerance, else the start of its first edge.
int pointOfLoop(gcLoop_w* loop, mgPoint_c* out) {
    if (gcVertex_w* vertex = loop->getMinTolVertex(nullptr)) {
        *out = vertex->point();
        return 1;
    }
    gcCoEdge_w* fin = loop->getFirstCoEdge();
    gcEdge_w* edge = fin ? fin->edge() : nullptr;
    if (!edge) return 0;
    mgPoint_c end;
    return edge->getEndPts(out, &end) >= 0 ? 1 : 0;
}

} // namespace

// ---- Box and frame ---------------------------------------------------------------------------

int gcFace_w::getBBox(mgBBox_c* box) const {
    // The kernel boxes any entity; only a face's box is this face's.
    PK_CLASS_t cls = 0;
    if (gc_kernelCall([&] { return PK_ENTITY_ask_class(tag(), &cls); }) != 0 ||
        cls != gcTopEnt_w::faceType())
        return 0;
    double corners[6];
    int face = tag(), fail = 0;
    gc_kernelCall([&] { ENBXEN(&face, corners, &fail); });
    if (fail != 0 || !box) return 0;
    box->set(corners);
    return 1;
}

// A result of 0 means either no clash or no box. Only the second case writes status, and success
// does not reset it, so the caller must pass in a status it can tell apart from the warning.
int gcFace_w::faceBoxClashWithBox(const mgBBox_c& box, utStatus_c& status) {
    mgBBox_c own;
    if (!getBBox(&own)) {
        status = utStatus_c(gcMsgNoFaceBox, utSeverityWarning);
        return 0;
    }
    return own.clash(&box);
}

// Every early return leaves out untouched, so the caller should preset it if a kernel query may
// fail.
void gcFace_w::getXform(mgXform_c& out, const mgXform_c& placing) const {
    int face = tag(), fail = 0;
    double urange[2], vrange[2];
    gc_kernelCall([&] { ENPBEN(&face, urange, vrange, &fail); });
    if (fail != 0) return;
    // Middle of the face's parameter box: u in 0..4 and v in 2..6 give (2, 4). On a trimmed face
    // this point may lie in a hole or outside the boundary; it only anchors the frame.
    double um = (urange[0] + urange[1]) * 0.5, vm = (vrange[0] + vrange[1]) * 0.5;

    int surface = 0, faceSense = 0;
    if (surfaceAndSense(face, &surface, &faceSense) != 0 || surface == 0) return;

    double eval[9];
    // One u derivative, no v derivative and the normal are asked for, which fills eval with three
    // triples: the point at 0, Pu at 3 and the normal at 6. Changing the counts moves these
    // offsets and the size eval needs.
    int nu = 1, nv = 0, normalFlag = 1, triangular = 1;
    gc_kernelCall([&] { ENPOPS(&surface, &um, &vm, &nu, &nv, &normalFlag, &triangular, eval, &fail); });
    if (fail != 0) return;
    mgPoint_c origin(eval);
    mgVector_c du(eval + 3), n(eval + 6);
    // The evaluated normal is the surface's own (its sense already applied); the face's sense
    // alone says whether the outward normal is its reverse. Pu turns with it, keeping the
    // frame right-handed.
    if (faceSense == 1) {
        du = -du;
        n = -n;
    }
    mgUnitVector_c x = mg_Normalise(du), z = mg_Normalise(n);
    x *= placing;
    z *= placing;
    origin *= placing;
    // Built from the already placed x and z rather than placed itself, so the frame comes out
    // right-handed even if placing mirrors.
    mgUnitVector_c y = mg_Normalise(z * x);
    out = mg_CoordinateXform(origin, x, y).inverse();
}

// ---- Walks -------------------------------------------------------------------------------------

void gcFace_w::doForAllCoEdgesIf(void (*action)(gcCoEdge_w*, void*, int), void* user, int n,
                                 int (*predicate)(gcCoEdge_w*, void*, void*, int),
                                 void* predicateData) {
    // The loop tags are gathered once before the walk, and each loop's fins when that loop is
    // reached. An action that deletes loops or fins would leave stale tags in these lists. The
    // action returns nothing, so it cannot end the walk early.
    if (!action) return;
    for (int loop : loopsOf(tag()))
        for (int fin : finsOf(loop)) {
            gcCoEdge_w* coedge = gc_wrap<gcCoEdge_w>(fin);
            if (!predicate || predicate(coedge, predicateData, user, n)) action(coedge, user, n);
        }
}

// The action's result steers the walk: 0 ends it, anything else goes on to the next edge. A
// predicate that returns 0 merely skips its edge.
void gcFace_w::doForAllEdgesIf(int (*action)(gcEdge_w*, void*), void* user,
                               int (*predicate)(gcEdge_w*, void*, void*), void* predicateData) {
    if (!action) return;
    int n = 0;
    PK_ENTITY_t* tags = nullptr;
    if (gc_kernelCall([&] { return PK_FACE_ask_edges(tag(), &n, &tags); }) != 0) return;
    for (int e : gc_takeTags(n, tags)) {
        gcEdge_w* edge = gc_wrap<gcEdge_w>(e);
        if (predicate && !predicate(edge, predicateData, user)) continue;
        if (!action(edge, user)) break;
    }
}

// ---- Surface and sense -------------------------------------------------------------------------

gcSurface_w* gcFace_w::getSurface() const {
    // The surface comes back without the face's sense. Code that needs the outward direction must
    // combine it with oppositeSense, as normal and getSurfNormal do.
    PK_ENTITY_t surface = 0;
    if (gc_kernelCall([&] { return PK_FACE_ask_surf(tag(), &surface); }) != 0) return nullptr;
    return gc_wrap<gcSurface_w>(surface);
}

// A failed query also gives 0, the same as a face that agrees with its surface. The overload with
// a fault pointer tells the two apart.
int gcFace_w::oppositeSense() const {
    int sense = 0;
    return surfaceAndSense(tag(), nullptr, &sense) == 0 && sense == 1 ? 1 : 0;
}

int gcFace_w::oppositeSense(int* fault, int) const {
    int sense = 0;
    int fail = surfaceAndSense(tag(), nullptr, &sense);
    if (fault) *fault = fail;
    return fail == 0 && sense == 1 ? 1 : 0;
}

int gcFace_w::alignSurfaceNormal() {
    int fault = 0;
    return alignSurfaceNormal(&fault, 0);
}

// Turns the surface itself round when the face opposes it. A face with sense 0 needs no edit and
// counts as success. The order is detach, negate, attach, so the surface is negated while it is
// off the face.
int gcFace_w::alignSurfaceNormal(int* fault, int) {
    int face = tag(), surface = 0, sense = 0;
    int fail = surfaceAndSense(face, &surface, &sense);
    if (fail == 0 && sense != 0) {
        gc_kernelCall([&] {
            int one = 1;
            DETGEO(&face, &fail);
            // Nothing has been changed if the detach fails, so there is nothing to put back.
            if (fail != 0) return;
            NEGENT(&surface, &fail);
            if (fail != 0) {
                // Never leave the face without its surface: put the unchanged one back.
                int restored = 0;
                // The result of putting the surface back goes into its own variable, so fail still
                // reports why the negation was refused.
                ATTGEO(&face, &surface, &one, &restored);
                return;
            }
            ATTGEO(&face, &surface, &one, &fail);
        });
    }
    if (fault) *fault = fail;
    return fail == 0 ? 1 : 0;
}

// Only a planar face has one normal; any other face gives the zero vector, which must not be used
// as a direction.
mgVector_c gcFace_w::normal() const {
    gcSurface_w* surface = getSurface();
    if (!surface || surface->identity() != gcSurface_w::planeType()) return mgVector_c(0.0, 0.0, 0.0);
    mgVector_c n = static_cast<gcPlane_w*>(surface)->normal();
    return oppositeSense() ? -n : n;
}

// The surface is asked, not the face, so the foot may lie outside the face's boundary. The result
// is 1 in every case; without a surface the foot is the input point.
int gcFace_w::getSurfNormal(const mgPoint_c& point, mgUnitVector_c* normalOut, mgPoint_c* foot) const {
    mgPoint_c footPoint = point;
    mgUnitVector_c n;
    if (gcSurface_w* surface = getSurface()) surface->pointPerp(point, &footPoint, &n, nullptr, nullptr);
    if (foot) *foot = footPoint;
    if (normalOut) *normalOut = oppositeSense() ? -n : n;
    return 1;
}

// ---- Surface kinds -----------------------------------------------------------------------------

namespace {
int surfaceKind(const gcFace_w* face) {
    gcSurface_w* surface = face->getSurface();
    return surface ? surface->identity() : -1;
}
} // namespace

int gcFace_w::isPlanar() const { return surfaceKind(this) == gcSurface_w::planeType() ? 1 : 0; }
int gcFace_w::isCylindrical() const { return surfaceKind(this) == gcSurface_w::cylinderType() ? 1 : 0; }
int gcFace_w::isConical() const { return surfaceKind(this) == gcSurface_w::coneType() ? 1 : 0; }
int gcFace_w::isSpherical() const { return surfaceKind(this) == gcSurface_w::sphereType() ? 1 : 0; }
int gcFace_w::isToroidal() const { return surfaceKind(this) == gcSurface_w::torusType() ? 1 : 0; }

// A cylindrical face that goes all the way round is bounded by loops that circle the axis, none of
// which is an outer loop. An outer loop therefore marks a patch that covers only part of the turn.
int gcFace_w::isFullCylinder() const {
    if (!isCylindrical()) return 0;
    for (int loop : loopsOf(tag()))
        if (loopKind(loop) == edsps::LOOP_TYPE_OUTER) return 0;
    return 1;
}

// ---- Curvature ---------------------------------------------------------------------------------

double gcFace_w::calculateCurvatureAtParams(double* uv) {
    // The result is the larger principal curvature by magnitude, with its sign dropped. A plane, a
    // missing surface and a failed evaluation all give 0.
    gcSurface_w* surface = getSurface();
    if (!surface) return 0.0;
    int kind = surface->identity();
    if (kind == gcSurface_w::planeType()) return 0.0;
    if (kind == gcSurface_w::cylinderType()) {
        double r = static_cast<gcCylinder_w*>(surface)->radius();
        return r > 0.0 ? 1.0 / r : 0.0;
    }
    if (kind == gcSurface_w::sphereType()) {
        double r = static_cast<gcSphere_w*>(surface)->radius();
        return r > 0.0 ? 1.0 / r : 0.0;
    }
    // Null uv stands for (0, 0). Planes, cylinders and spheres have returned by now, because their
    // curvature is the same at every point.
    double params[2] = {uv ? uv[0] : 0.0, uv ? uv[1] : 0.0};
    double k[2] = {0.0, 0.0};
    if (!surface->evaluateCurvature(params, k)) return 0.0;
    // Curvatures of -0.5 and 0.2 give 0.5, so hollow and bulging regions rate alike.
    return std::fabs(k[0]) > std::fabs(k[1]) ? std::fabs(k[0]) : std::fabs(k[1]);
}

double gcFace_w::getCurvatureAtPointNearSurface(mgPoint_c& point) {
    double uv[2] = {0.0, 0.0};
    // The costly closest-point query is skipped for kinds whose curvature does not depend on uv.
    // If the query fails, uv stays at (0, 0).
    if (!isPlanar() && !isCylindrical() && !isSpherical()) {
        mgPoint_c foot;
        getPointOnFace(&point, &foot, uv);
    }
    return calculateCurvatureAtParams(uv);
}

void gcFace_w::getPointOnFace(mgPoint_c* point, mgPoint_c* foot, double* const uv) const {
    if (!point) return;
    // The kernel's closest point on this face (inside its boundary) and its (u, v).
    gcRealList_c coordinates;
    coordinates.add(3, static_cast<double*>(*point));
    int face = tag(), option = edsps::CLOSEST_ANY_POINT, fail = 0;
    int* pointList = coordinates;
    double footXyz[3], params[2];
    gc_kernelCall([&] { CLPTFA(pointList, &face, &option, footXyz, params, &fail); });
    // Failure is not reported: foot and uv simply keep the caller's values, so preset them.
    if (fail != 0) return;
    if (foot) *foot = mgPoint_c(footXyz);
    if (uv) {
        uv[0] = params[0];
        uv[1] = params[1];
    }
}

// The flag lives in two places, the attribute on the face and the field in the facet container.
// Setting and resetting must change both, while getCurvatureDisplay looks only for the attribute
// and ignores its value.
void gcFace_w::setCurvatureDisplay() {
    int value = kCurvatureDisplayValue;
    gcPointerAttrib_w::makeAttribute(this, gcPointerAttrib_w::CurvatureFlag_ad, 1, &value);
    // The face's facet container of a tessellated body carries the flag too.
    if (gcFacetContainer_c* container = getFacetContainer(nullptr)) container->curvatureDisplay = 1;
}

void gcFace_w::resetCurvatureDisplay() {
    gcAttrib_w::destroyAllOnEntity(this, gcPointerAttrib_w::CurvatureFlag_ad);
    if (gcFacetContainer_c* container = getFacetContainer(nullptr)) container->curvatureDisplay = 0;
}

int gcFace_w::getCurvatureDisplay() {
    return gcAttrib_w::getFromEntity(this, gcPointerAttrib_w::CurvatureFlag_ad) ? 1 : 0;
}

// ---- Axes --------------------------------------------------------------------------------------

int gcFace_w::axisOfConicalFace(mgPoint_c& point, mgUnitVector_c& dir) {
    if (!isCylindrical() && !isConical()) return 0;
    mgPoint_c p;
    mgUnitVector_c d;
    // The surface pointer needs no check here, since the kind test above fails for a face without
    // a surface. The outputs are written only once the axis is known.
    if (!getSurface()->getAxis(&p, &d)) return 0;
    point = p;
    dir = mg_Normalise(d);
    return 1;
}

int gcFace_w::faceWithAxis(mgPoint_c& point, mgUnitVector_c& dir) {
    mgPoint_c axisPoint;
    mgUnitVector_c axis;
    if (!axisOfConicalFace(axisPoint, axis)) return 0;
    // For unit vectors the cross product's length is the sine of the angle between them, so
    // parallel and opposite directions both pass.
    if ((dir * axis).len() > kPointTolerance) return 0;
    mgVector_c v = axisPoint - point;
    if (v.len() < kPointTolerance) return 1;
    // The cross product with the unit axis gives the distance from the point to the axis line.
    // With the z axis through the origin and the point (3, 4, 7) it is 5, so the answer is 0.
    return (v * axis).len() < kPointTolerance ? 1 : 0;
}

// Finds two points on the axis that bound the face: the centres of two circular edges, or one such
// centre and a vertex on the axis. They are returned so that p1 to p2 runs along the axis
// direction. On failure p1 and p2 are untouched.
int gcFace_w::pointsOfAxisConicalFace(mgPoint_c& p1, mgPoint_c& p2, int flag, mgPoint_c* axisPoint,
                                      mgUnitVector_c* axisDir) {
    // A nonzero flag shuts out cylinders and cones. The remaining kinds have no axis from
    // axisOfConicalFace, so the caller must then supply both axisPoint and axisDir.
    if (flag != 0 && (isCylindrical() || isConical())) return 0;

    std::vector<mgPoint_c> centres;
    int nEdges = 0;
    gcEdge_w** edges = nullptr;
    getEdges(&nEdges, &edges);
    for (int i = 0; i < nEdges && centres.size() < 2; ++i) {
        gcCurve_w* curve = edges[i]->getCurve();
        double radius = 0.0;
        mgPoint_c centre;
        mgUnitVector_c normal;
        if (!curve || !curve->getCircleData(&radius, &centre, &normal)) continue;
        if (centres.size() == 1 && (centre - centres[0]).len() < kDistinctCentre) continue;
        centres.push_back(centre);
    }
    gc_MemoryFree(edges);
    if (centres.empty()) return 0;

    mgPoint_c root;
    mgUnitVector_c dir;
    if (axisPoint && axisDir) {
        root = *axisPoint;
        dir = *axisDir;
    } else if (!axisOfConicalFace(root, dir)) {
        return 0;
    }
    mgLine_c axis(root, dir);

    // With one circle only, as on a cone that runs to its apex, the other end is sought among the
    // vertices. It must lie on the axis and away from the centre, which rules out vertices on the
    // circle itself.
    if (centres.size() == 1) {
        int nVerts = 0;
        gcVertex_w** verts = nullptr;
        getVerts(&nVerts, &verts);
        for (int i = 0; i < nVerts; ++i) {
            mgPoint_c p = verts[i]->point();
            if (axis.isPointOn(p) && (p - centres[0]).len() >= kDistinctCentre) {
                centres.push_back(p);
                break;
            }
        }
        gc_MemoryFree(verts);
    }
    if (centres.size() < 2) return 0;
    // Circular edges need not be centred on the axis, for instance the rim of a hole drilled
    // through the side, so both points are checked against it.
    if (!axis.isPointOn(centres[0]) || !axis.isPointOn(centres[1])) return 0;
    mgVector_c v = centres[1] - centres[0];
    if (v.len() <= kPointTolerance) return 0;
    // With dir (0, 0, 1) and centres at z = 5 and then z = 2, the dot product is -3, so they are
    // swapped and p1 is the one at z = 2.
    bool forward = v % dir > kPointTolerance;
    p1 = forward ? centres[0] : centres[1];
    p2 = forward ? centres[1] : centres[0];
    return 1;
}

int gcFace_w::getRevolvedSurfaceOrientaion(mgUnitVector_c* dir) {
    gcSurface_w* surface = getSurface();
    if (!surface) return 0;
    int kind = surface->identity();
    if (kind != gcSurface_w::coneType() && kind != gcSurface_w::cylinderType() &&
        kind != gcSurface_w::sphereType() && kind != gcSurface_w::torusType())
        return 0;
    // The axis point is needed for the call but discarded. The direction is the surface's own; the
    // face's sense is not applied.
    mgPoint_c scratch;
    return surface->getAxis(&scratch, dir);
}

int gcFace_w::checkPointOnPlanarFace(const mgPoint_c* point, const mgUnitVector_c* dir) {
    gcSurface_w* surface = getSurface();
    if (!point || !surface || surface->identity() != gcSurface_w::planeType()) return 0;
    gcPlane_w* plane = static_cast<gcPlane_w*>(surface);
    mgPoint_c root = plane->rootPoint();
    mgUnitVector_c n = plane->normal();
    if (dir && std::fabs(std::fabs(n % *dir) - 1.0) >= kPlaneDirectionSlack) return 0;
    // This is the distance to the unbounded plane, so a point beyond the face's edges also passes.
    return std::fabs((*point - root) % n) < kPointTolerance ? 1 : 0;
}

// Prefers a point on the outer loop, then on the first loop that is not a hole, then on whatever
// loop comes first.
mgPoint_c gcFace_w::anyPointOn() const {
    gcLoop_w* loop = nullptr;
    for (int l : loopsOf(tag()))
        if (loopKind(l) == edsps::LOOP_TYPE_OUTER) {
            loop = gc_wrap<gcLoop_w>(l);
            break;
        }
    if (!loop) {
        suPtrArray nonHoles;
        if (getNonHoleLoops(&nonHoles) > 0) loop = static_cast<gcLoop_w*>(nonHoles.GetAt(0));
        else loop = getFirstLoop();
    }
    mgPoint_c point;
    if (loop && pointOfLoop(loop, &point)) return point;
    // A face without loops covers its whole surface, such as a full sphere, so the surface point
    // at (0, 0) belongs to it.
    if (!loop) {
        if (gcSurface_w* surface = getSurface()) surface->evaluatePoint(0.0, 0.0, &point);
    }
    return point;
}

// ---- Point classification ----------------------------------------------------------------------

namespace {
// Gives 1 for inside, 2 for outside and 3 for any other answer. Callers must compare with these
// values, since outside is nonzero too.
int classOfAnswer(int answer) {
    if (answer == edsps::CONTAINMENT_INSIDE) return 1;
    if (answer == edsps::CONTAINMENT_OUTSIDE) return 2;
    return 3;
}
} // namespace

int gcFace_w::isParmgPointOn(double u, double v) const {
    // The value count tells the kernel how to read the array: two values are (u, v) here, three
    // are a space point in isPointOn.
    int face = tag(), nvalues = 2, answer = 0, fail = 0;
    double uv[2] = {u, v};
    gc_kernelCall([&] { ENPIFA(&face, &nvalues, uv, &answer, &fail); });
    // A refused query places nothing on the face.
    return fail == 0 ? classOfAnswer(answer) : 2;
}

int gcFace_w::isPointOn(const mgPoint_c& point) const {
    int face = tag(), nvalues = 3, answer = 0, fail = 0;
    const double* xyz = point;
    gc_kernelCall([&] { ENPIFA(&face, &nvalues, xyz, &answer, &fail); });
    // This fault is an ordinary answer for a point off the face, so it is not reported. Other
    // faults are reported and then also count as outside.
    if (fail == edsps::FAULT_POINT_NOT_IN_FACE) return 2;
    if (fail != 0) {
        gc_ReportKernelError(fail);
        return 2;
    }
    return classOfAnswer(answer);
}

// Unlike the overload without a tolerance, this one answers 1 or 0, so the results of the two
// cannot be interchanged.
int gcFace_w::isPointOn(const mgPoint_c& point, double tol) const {
    double t = tol >= kPointTolerance ? tol : kPointTolerance;
    mgBBox_c box;
    if (!getBBox(&box)) return 0;
    // Growing the box by the tolerance keeps points just outside it in play, while distant points
    // are rejected before the closest-point search.
    box += t;
    if (!box.containsPoint(point)) return 0;
    mgPoint_c nearest;
    double distance = 0.0;
    if (!const_cast<gcFace_w*>(this)->closestPointOn(point, &nearest, nullptr, &distance, nullptr))
        return 0;
    return distance < t ? 1 : 0;
}

// Tests against the unbounded plane through any point of the face, so it is meant for planar faces
// and ignores the boundary.
int gcFace_w::isPointOnPlane(const mgPoint_c& point, double tol) const {
    double t = tol >= kPointTolerance ? tol : kPointTolerance;
    mgVector_c v = point - anyPointOn();
    if (v.len() < t) return 1;
    mgUnitVector_c n(normal());
    // With normal (0, 0, 1), a face at z = 2 and a point at z = 2.5, the distance is 0.5; a
    // tolerance of 0.1 gives 0 and one of 0.6 gives 1.
    return std::fabs(v % n) >= t ? 0 : 1;
}
