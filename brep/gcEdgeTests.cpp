// Small geometric questions about an edge: plane tests, point on edge, straightness, full
// circles, smoothness, tangency and convexity between its faces, the split at a point, the
// polyline of its curve, and the edges continuing it tangentially.
#include "brep/gcEdge.h"
#include "brep/gcBody.h"
#include "brep/gcCoEdge.h"
#include "brep/gcFace.h"
#include "brep/gcKernelTags.h"
#include "brep/gcVertex.h"
#include "geometry/gcCurve.h"
#include "geometry/gcSurface.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcNumberList.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgBBox.h"
#include "mathgeom/mgPlane.h"
#include "mathgeom/mgPoint.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"

#include <cmath>
#include <new>
#include <vector>

namespace {

// A length in the plane tests, but also the slack of a cosine: for two unit vectors, 1 - |cos| <
// 1e-8 still accepts an angle of about 1.4e-4 radians.
constexpr double kFlat = 1e-8;          // plane and tangency tests
constexpr double kSplitRetry = 1e-6;    // a refused split point this close is moved onto the edge
constexpr double kChord = 1e-4;         // polyline chord tolerance of tessSpline
constexpr double kSmoothScale = 1e-11;  // isSmooth's argument to the kernel's tolerance

// The raw curve data of the edge with its parameters; 1 when it has a curve.
int rawCurve(int edge, gcKernelCurveData& d) { return gc_askCurveData(edge, 1, d) && d.curve != 0 ? 1 : 0; }

// The result is positive in each case: a failed call or a zero tolerance gives 1e-8, so isPointOn
// can compare with it directly.
double ownTolerance(int edge) {
    double tol = 0.0;
    int ifail = 0;
    gc_kernelCall([&] { OUTLEN(&edge, &tol, &ifail); });
    return ifail == 0 && tol > 0.0 ? tol : 1e-8;
}

// Adds a vertex at the point; 1 with the two edges when the kernel agrees.
int addVertex(int edge, const mgPoint_c& point, int& first, int& second) {
    // The three tags have a meaning only when ifail is 0, so first and second must not be read
    // after a 0. splitAtPoint relies on this when it calls again with the same two variables.
    int vertex = 0, ifail = 0;
    const double at[3] = {point.x, point.y, point.z};
    gc_kernelCall([&] { ADVXED(&edge, at, &vertex, &first, &second, &ifail); });
    return ifail == 0 ? 1 : 0;
}

// The unit tangent of the edge's curve at its end v (its start when v is its first vertex).
int tangentAt(const gcEdge_w* edge, gcVertex_w* v, mgUnitVector_c& t) {
    return edge->dirAtEndPt(v, &t, 0);
}

} // namespace

// Without d1 there is no search and the default-constructed point comes back, which the caller
// cannot tell from a found one. d2 and d3 may be null.
mgPoint_c gcEdge_w::getExtremePoint(const mgUnitVector_c* d1, const mgUnitVector_c* d2,
                                    const mgUnitVector_c* d3) const {
    mgPoint_c p;
    if (d1 == nullptr) return p;
    findExtremePoint(*d1, &p, d2, d3);
    return p;
}

// Measures how thick the edge is across the plane: the farthest point along the normal against the
// farthest point the other way. Against the plane z = 0, a circle lying at z = 2 has both at z =
// 2, so it is parallel with distance 2; curved edges count just as straight ones do.
int gcEdge_w::isParallelToPlane(const mgPlane_c& plane, double* distance) const {
    const mgUnitVector_c n = plane.normal();
    const mgUnitVector_c minusN = -n;
    mgPoint_c p1 = getExtremePoint(&n, nullptr, nullptr);
    mgPoint_c p2 = getExtremePoint(&minusN, nullptr, nullptr);
    if (std::fabs((p1 - p2) % n) >= kFlat) return 0;
    // Signed: positive on the side the normal points to. It is written only when the edge is
    // parallel.
    if (distance != nullptr) *distance = (p1 - plane.rootPoint()) % n;
    return 1;
}

// The order of the two conditions matters, because d is filled only when the parallel test
// succeeds. d belongs to the highest point, so the lowest may lie up to nearly 2e-8 below the
// plane.
int gcEdge_w::isOnPlane(const mgPlane_c& plane) const {
    double d = 0.0;
    return isParallelToPlane(plane, &d) && std::fabs(d) < kFlat ? 1 : 0;
}

int gcEdge_w::getCircleData(double* radius, mgPoint_c* centre, mgUnitVector_c* axis) const {
    gcCurve_w* c = getCurve();
    return c != nullptr ? c->getCircleData(radius, centre, axis) : 0;
}

int gcEdge_w::getEllipseData(mgPoint_c* centre, mgUnitVector_c* majorDir, mgUnitVector_c* minorDir,
                             double* majorRadius, double* minorRadius) const {
    gcCurve_w* c = getCurve();
    if (c == nullptr) return 0;
    mgUnitVector_c axis, major;
    // The curve gives its axis and major direction but no minor one, which is why both are fetched
    // into locals even when the caller wants neither.
    if (!c->getEllipseData(centre, &axis, &major, majorRadius, minorRadius)) return 0;
    if (majorDir != nullptr) *majorDir = major;
    // The curve runs from the major towards the minor direction: their cross product is the axis.
    if (minorDir != nullptr) *minorDir = mgUnitVector_c(axis * major);
    return 1;
}

int gcEdge_w::isNextToFace(gcFace_w* face) const {
    gcFace_w* faces[2] = {nullptr, nullptr};
    int n = 0;
    getTwoAdjacentFaces(faces, &n);
    if (face == nullptr || n == 0) return 0;
    return faces[0] == face || (n >= 2 && faces[1] == face) ? 1 : 0;
}

// Compares surface pointers, not shapes: a face on another surface object of the same geometry
// does not match.
int gcEdge_w::isNextToSurface(gcSurface_w* surface) const {
    gcFace_w* faces[2] = {nullptr, nullptr};
    int n = 0;
    getTwoAdjacentFaces(faces, &n);
    if (surface == nullptr || n == 0) return 0;
    if (faces[0]->getSurface() == surface) return 1;
    return n >= 2 && faces[1]->getSurface() == surface ? 1 : 0;
}

// Goes from cheap to costly: the two ends, then the bounding box, and only then the closest point
// on the curve.
int gcEdge_w::isPointOn(const mgPoint_c& point, double tol) const {
    mgPoint_c s, e;
    if (getEndPts(&s, &e) >= 0 && (point == s || point == e)) return 1;
    mgBBox_c box;
    if (!getBBox(&box)) return 0;
    // The box of an edge along an axis has no thickness in the other two directions, so without
    // this growth a point within tol beside it would be turned away.
    box += tol;
    if (!box.containsPoint(point)) return 0;
    mgPoint_c c;
    if (!const_cast<gcEdge_w*>(this)->closestPointOn(point, &c, nullptr, nullptr, nullptr)) return 0;
    if (point == c) return 1;
    // The looser of the edge's own tolerance and tol decides. If the edge has 1e-5 and the caller
    // passes 1e-8, a point that got through the box is compared at 1e-5.
    double t = ownTolerance(tag());
    if (t < tol) t = tol;
    return c.isSame(point, t);
}

// A return of 1 does not promise two edges: when the point is already an end of an open edge
// nothing is split and both outputs stay null, so callers must look at the pointers as well.
int gcEdge_w::splitAtPoint(const mgPoint_c& point, gcEdge_w** first, gcEdge_w** second) {
    if (first != nullptr) *first = nullptr;
    if (second != nullptr) *second = nullptr;
    mgPoint_c s, e;
    int ends = getEndPts(&s, &e);
    // On a closed edge both ends are the same point, and a vertex there may be what is wanted, so
    // that case goes on to the kernel instead of counting as done.
    if (ends >= 0 && !(s == e) && (point == s || point == e)) return 1;
    int a = 0, b = 0;
    if (!addVertex(tag(), point, a, b)) {
        mgPoint_c c;
        double dist = 0.0;
        if (!closestPointOn(point, &c, nullptr, &dist, nullptr)) return 0;
        // One more attempt, with the closest point on the edge. A point 5e-7 away is moved onto
        // the edge and split there; one 2e-6 away is refused, since the vertex would then stand
        // visibly elsewhere than asked.
        if (std::fabs(dist) > kSplitRetry || !addVertex(tag(), c, a, b)) return 0;
    }
    if (first != nullptr) *first = gc_wrap<gcEdge_w>(a);
    if (second != nullptr) *second = gc_wrap<gcEdge_w>(b);
    return 1;
}

// Goes by the curve's type alone, so a spline that happens to be straight gives 0 here and 1 in
// isEdgeEffectivelyLinear.
int gcEdge_w::isLinear() const {
    gcKernelCurveData d;
    return rawCurve(tag(), d) && d.type == gcCurve_w::lineType() ? 1 : 0;
}

int gcEdge_w::isEdgeEffectivelyLinear() const {
    gcKernelCurveData d;
    if (!rawCurve(tag(), d)) return 0;
    if (d.type == gcCurve_w::lineType()) return 1;
    // Geometrically straight: every curve point on the chord between the ends, or a point.
    gcCurve_w* c = gc_wrap<gcCurve_w>(d.curve);
    const mgPoint_c a(d.start), b(d.end);
    const mgVector_c chord = b - a;
    // With coincident ends there is no chord direction to test against, and normalising it would
    // be meaningless. The length then separates an edge shrunk to a point from a closed one such
    // as a full circle.
    if (chord.len() < kFlat) return curveLength() < kFlat ? 1 : 0;
    const mgUnitVector_c u(chord);
    constexpr int kSamples = 16;
    // The 15 inner points at sixteenths of the parameter range; the ends are left out because they
    // define the chord.
    for (int i = 1; i < kSamples; ++i) {
        mgPoint_c p;
        if (!c->getParamPnt(d.t0 + (d.t1 - d.t0) * i / kSamples, &p, nullptr, nullptr, nullptr)) return 0;
        const mgVector_c w = p - a;
        const double along = w % u;
        // The range test along the chord catches a curve that stays on the line but overshoots an
        // end and returns: on a chord of length 10, a sample at 10.5 has no sideways distance and
        // is still refused.
        if (along < -kFlat || along > chord.len() + kFlat || (w - along * u).len() >= kFlat) return 0;
    }
    return 1;
}

// Answers for full circles only. An arc has the same curve type, but its ends differ and it gives
// 0.
int gcEdge_w::isCircle() const {
    gcCurve_w* c = getCurve();
    if (c == nullptr || c->curveType(1) != gcCurve_w::circleType()) return 0;
    mgPoint_c s, e;
    if (!getCurveData(nullptr, nullptr, &s, &e, nullptr, nullptr, nullptr, nullptr)) return 0;
    return s == e ? 1 : 0;
}

// The vertices are tried in the kernel's order, so when both ends are free the first one is
// returned. A vertex whose edges cannot be asked for is passed over, not treated as an error.
gcVertex_w* gcEdge_w::getFreeEndVertex() const {
    PK_ENTITY_t v[2] = {0, 0};
    if (gc_kernelCall([&] { return PK_EDGE_ask_vertices(tag(), v); }) != 0) return nullptr;
    for (int vertex : v) {
        // A ring edge has no vertices and leaves zeros here.
        if (vertex == 0) continue;
        int n = 0;
        PK_ENTITY_t* edges = nullptr;
        if (gc_kernelCall([&] { return PK_VERTEX_ask_oriented_edges(vertex, &n, &edges, nullptr); }) != 0) continue;
        std::vector<int> at = gc_takeTags(n, edges);
        // One entry means that no other edge meets at this vertex. Two equal entries are a single
        // edge that both starts and ends there, which is just as free of neighbours.
        if (at.size() == 1 || (at.size() == 2 && at[0] == at[1])) return gc_wrap<gcVertex_w>(vertex);
    }
    return nullptr;
}

// The argument is not a length or angle in the caller's units: it is scaled first, so 1000 reaches
// the kernel as 1e-8. A failed call reads as not smooth.
int gcEdge_w::isSmooth(double tolerance) const {
    PK_LOGICAL_t smooth = 0;
    if (gc_kernelCall([&] { return PK_EDGE_is_smooth(tag(), tolerance * kSmoothScale, &smooth); }) != 0) return 0;
    return smooth ? 1 : 0;
}

// The sign of (na x t) . nb decides. Take a box edge running along y, with the top normal (0,0,1)
// as na and the side normal (1,0,0) as nb: na x t is (-1,0,0), the product is -1 and the edge is
// convex. With nb = (-1,0,0) it is +1 and the edge is concave. A smooth edge gives about 0 and
// counts as convex.
int gcEdge_w::isConvexEdge() const {
    gcFace_w* faces[2] = {nullptr, nullptr};
    int n = 0;
    getTwoAdjacentFaces(faces, &n);
    // With fewer than two faces there is no angle to judge, and the edge is reported as convex.
    if (n < 2) return 1;
    // F1 is the face in which the edge runs forwards; when it runs forwards in neither, the
    // first face stands in.
    gcFace_w* f1 = faces[0];
    gcFace_w* f2 = faces[1];
    // Exchanging the two faces flips the sign of the triple product, so picking the wrong one as
    // f1 would turn convex into concave.
    if (!dirInFace(faces[0]) && dirInFace(faces[1])) std::swap(f1, f2);
    mgPoint_c p;
    mgUnitVector_c t;
    // From here on 0 can also mean that a midpoint or a normal could not be had, not only that the
    // edge is concave.
    if (!getMidData(&p, &t, nullptr)) return 0;
    auto normalAt = [&](gcFace_w* f) {
        mgUnitVector_c nrm;
        gcSurface_w* s = f->getSurface();
        if (s == nullptr) return mgVector_c();
        s->pointPerp(p, nullptr, &nrm, nullptr, nullptr);
        mgVector_c v = nrm;
        // The surface's normal is turned to the face's own side, since a face may use its surface
        // reversed and the convexity sign depends on it.
        return f->oppositeSense() ? -v : v;
    };
    mgVector_c na = normalAt(f1), nb = normalAt(f2);
    if (na.sqlen() < kFlat || nb.sqlen() < kFlat) return 0;
    return ((na * t) % nb) < kFlat ? 1 : 0;
}

// Returns the number of points. The array handed out through points comes from new[] and belongs
// to the caller, who frees it with delete[]; with points null only the count is wanted and the
// array is freed here.
int gcEdge_w::tessSpline(mgPoint_c** points, mgPoint_c* start, mgPoint_c* end) {
    if (points != nullptr) *points = nullptr;
    gcKernelCurveData d;
    if (!rawCurve(tag(), d)) return 0;
    // The ends are set before the curve is broken into chords, so they may be filled although the
    // call then returns 0.
    if (start != nullptr) *start = mgPoint_c(d.start);
    if (end != nullptr) *end = mgPoint_c(d.end);
    // Declared ahead of the kernel call so that, once it holds the list tag, the list is deleted
    // on each later return.
    gcRealList_c reals;
    int list = 0, ifail = 0;
    const double chord = kChord, zero = 0.0;
    gc_kernelCall([&] { OUCOCU(&d.curve, d.start, d.end, &chord, &zero, &zero, &list, &ifail); });
    if (ifail != 0 || list == 0) return 0;
    *static_cast<int*>(reals) = list;  // the holder deletes the kernel list
    int nReals = 0;
    gc_kernelCall([&] { COLIST(&list, &nReals, &ifail); });
    // The list is flat, three reals to a point: 12 reals make 4 points.
    const int n = ifail == 0 ? nReals / 3 : 0;
    if (n <= 0) return 0;
    mgPoint_c* out = new (std::nothrow) mgPoint_c[n];
    if (out != nullptr) {
        for (int i = 0; i < n; ++i) {
            // Positions in a kernel list count from 1, so point 2 is read from position 7.
            const int pos = 1 + 3 * i, three = 3;
            double xyz[3] = {0, 0, 0};
            gc_kernelCall([&] { GTRLLI(&list, &pos, &three, xyz, &ifail); });
            out[i] = mgPoint_c(xyz);
        }
    }
    if (points != nullptr) *points = out;
    else delete[] out;
    return n;
}

// Looks at both ends of this edge and appends the edges that carry on smoothly there. Ends that
// equal va or vb, or an end of startEdge, are passed over, which is how getAllEdgesAlongTangency
// keeps the walk from turning back. Null arguments exclude nothing.
int gcEdge_w::getTangentlyIncidentEdges(gcEntityList_c* list, const gcEdge_w* const startEdge,
                                        const gcVertex_w* const va, const gcVertex_w* const vb) const {
    if (list == nullptr) return 0;
    gcVertex_w* s0 = startEdge != nullptr ? startEdge->startVertex() : nullptr;
    gcVertex_w* s1 = startEdge != nullptr ? startEdge->endVertex() : nullptr;
    PK_ENTITY_t ends[2] = {0, 0};
    gc_kernelCall([&] { return PK_EDGE_ask_vertices(tag(), ends); });
    gcVertex_w* a0 = gc_wrap<gcVertex_w>(ends[0]);
    gcVertex_w* a1 = gc_wrap<gcVertex_w>(ends[1]);
    // A ring edge has no vertex at which another edge could continue it.
    if (a0 == nullptr) return 0;
    auto excluded = [&](const gcVertex_w* v) { return v == va || v == vb || (v != nullptr && (v == s0 || v == s1)); };

    // The edges at v whose tangent there continues this edge's (fins leaving v compared).
    auto chainStep = [&](gcVertex_w* v) {
        gcEntityList_c fins;
        v->getCoEdges(&fins);
        mgUnitVector_c t0;
        if (!tangentAt(this, v, t0)) return 0;
        gcCoEdge_w* own = nullptr;
        for (int i = 0; i < fins.count() && own == nullptr; ++i) {
            gcCoEdge_w* f = static_cast<gcCoEdge_w*>(fins.getAt(i));
            if (f->edge() == this) own = f;
        }
        if (own == nullptr) return 0;
        // Edge tangents follow the edge, not the fin, so the two have to be brought to a common
        // footing before they are compared. If this edge runs along +x into v, its fin leaving v
        // is opposed and t0 stays +x; a neighbour starting at v along +x has a fin in its own
        // direction and becomes -x.
        if (own->sameDirectionAsEdge()) t0 = -t0;
        int added = 0;
        for (int i = 0; i < fins.count(); ++i) {
            gcCoEdge_w* f = static_cast<gcCoEdge_w*>(fins.getAt(i));
            gcEdge_w* other = f->edge();
            if (other == nullptr || other == this) continue;
            mgUnitVector_c t;
            if (!tangentAt(other, v, t)) continue;
            if (f->sameDirectionAsEdge()) t = -t;
            // The product is -1 for a smooth continuation, giving 0 here. A right-angled corner
            // gives 1 and an edge doubling straight back gives 2, so both are refused.
            if (std::fabs(t0 % t + 1.0) < kFlat) {
                list->add(other);
                ++added;
            }
        }
        return added;
    };
    int count = 0;
    if (!excluded(a0)) count += chainStep(a0);
    // On a closed edge both ends are one vertex; without the a1 != a0 test its neighbours would be
    // added and counted twice.
    if (a1 != nullptr && a1 != a0 && !excluded(a1)) count += chainStep(a1);
    return count;
}

// Walks the tangent chain depth first. For a chain A-B-C asked from A, the list gets B and C and
// the count is 2; the starting edge itself is not added. The outer call passes a null startEdge,
// and the recursion hands this edge down as the origin.
int gcEdge_w::getAllEdgesAlongTangency(gcEntityList_c* list, const gcEdge_w* const startEdge,
                                       const gcVertex_w* const va, const gcVertex_w* const vb) const {
    if (list == nullptr) return 0;
    gcEntityList_c next;
    getTangentlyIncidentEdges(&next, startEdge, va, vb);
    int count = 0;
    const gcEdge_w* origin = startEdge != nullptr ? startEdge : this;
    gcVertex_w* v0 = startVertex();
    gcVertex_w* v1 = endVertex();
    for (int i = 0; i < next.count(); ++i) {
        gcEdge_w* e = static_cast<gcEdge_w*>(next.getAt(i));
        // The list is also the record of edges already visited, which ends the walk on a closed
        // tangent loop. Edges that the caller left in the list therefore stop the walk where it
        // meets them.
        if (e == startEdge || list->find(e) != -1) continue;
        list->add(e);
        ++count;
        // This edge's own vertices are handed down as excluded, so the neighbour searches only at
        // its far end.
        count += e->getAllEdgesAlongTangency(list, origin, v0, v1);
    }
    return count;
}

int gcEdge_w::isTangentEdge(mgUnitVector_c* dir, int* sameDir) const {
    gcFace_w* faces[2] = {nullptr, nullptr};
    int n = 0;
    getTwoAdjacentFaces(faces, &n);
    // An edge at the border of a sheet has one face and nothing to be tangent to.
    if (n != 2) return 0;
    return faces[0]->isTangentlyIncident(faces[1], const_cast<gcEdge_w*>(this), dir, sameDir);
}

// Tangency of two faces along an edge, by the kinds of their surfaces: planes by their
// normals, a plane and a cylinder by the axis' distance, two cylinders by their axes and
// radii, anything else by the normals at the edge's ends.
int gcFace_w::isTangentlyIncident(gcFace_w* other, gcEdge_w* edge, mgUnitVector_c* normalOut, int* sameDir) const {
    if (other == nullptr) return 0;
    // The edge is optional; without it the faces' common edge serves, and faces that share none
    // are not tangent.
    if (edge == nullptr) edge = commonEdge(this, other, nullptr);
    if (edge == nullptr) return 0;
    if (sameDir != nullptr) *sameDir = 0;
    gcSurface_w* s1 = getSurface();
    gcSurface_w* s2 = other->getSurface();
    if (s1 == nullptr || s2 == nullptr) return 0;
    const int k1 = s1->identity(), k2 = s2->identity();
    const int plane = gcSurface_w::planeType(), cyl = gcSurface_w::cylinderType();
    auto planeNormal = [](const gcFace_w* f, gcSurface_w* s) {
        mgVector_c n = static_cast<gcPlane_w*>(s)->normal();
        return f->oppositeSense() ? -n : n;
    };
    auto normalAt = [](const gcFace_w* f, gcSurface_w* s, const mgPoint_c& p) {
        mgUnitVector_c n;
        s->pointPerp(p, nullptr, &n, nullptr, nullptr);
        mgVector_c v = n;
        return f->oppositeSense() ? -v : v;
    };
    mgVector_c n1, n2;
    // A plane's normal is the same everywhere, so it is taken once here and not again at each end
    // in the general case below.
    if (k1 == plane) n1 = planeNormal(this, s1);
    if (k2 == plane) n2 = planeNormal(other, s2);
    int tangent = 0;
    if (k1 == plane && k2 == plane) {
        const double d = n1 % n2;
        // Opposed normals count as tangent too; sameDir tells the cases apart, being 1 for d = 1
        // and 0 for d = -1.
        tangent = std::fabs(std::fabs(d) - 1.0) < kFlat;
        if (tangent && sameDir != nullptr) *sameDir = d > 0.0 ? 1 : 0;
    } else if ((k1 == plane && k2 == cyl) || (k1 == cyl && k2 == plane)) {
        const bool planeFirst = k1 == plane;
        const gcFace_w* cylFace = planeFirst ? other : this;
        gcSurface_w* cylSurf = planeFirst ? s2 : s1;
        gcPlane_w* p = static_cast<gcPlane_w*>(planeFirst ? s1 : s2);
        const mgVector_c n = planeFirst ? n1 : n2;
        gcCylinder_w* c = static_cast<gcCylinder_w*>(cylSurf);
        // The plane touches the cylinder when it is parallel to the axis and exactly one radius
        // away from it: a cylinder of radius 5 whose axis runs 5 above the plane passes, at 4 it
        // would cut through.
        tangent = std::fabs(n % c->axis()) <= kFlat &&
                  std::fabs(std::fabs(n % (c->origin() - p->rootPoint())) - c->radius()) <= kFlat;
        mgPoint_c s, e;
        // The cylinder's normal is evaluated only to answer sameDir; the tangency itself is
        // already settled by the distances.
        if (tangent && sameDir != nullptr && edge->getEndPts(&s, &e) != -1) {
            mgVector_c nc = normalAt(cylFace, cylSurf, s);
            (planeFirst ? n2 : n1) = nc;
            *sameDir = nc % n > 0.0 ? 1 : 0;
        }
    } else if (k1 == cyl && k2 == cyl) {
        mgPoint_c o1, o2;
        mgUnitVector_c a1, a2;
        double r1 = 0.0, r2 = 0.0;
        static_cast<gcCylinder_w*>(s1)->outputCylinder(&o1, &a1, r1);
        static_cast<gcCylinder_w*>(s2)->outputCylinder(&o2, &a2, r2);
        if (std::fabs(a1 % a2) >= 0.99999999) {
            const double dr = std::fabs(r1 - r2);
            const mgVector_c v = o2 - o1;
            if (v.isNull()) {
                tangent = dr < kFlat;
            } else {
                const double D = (v - (v % a1) * a1).len();
                // Axes farther apart than either radius mean contact from outside, otherwise one
                // cylinder lies inside the other. Radii 5 and 3 touch at a distance of 8 or of 2.
                // Coaxial cylinders with different origins have D = 0 and need equal radii.
                const double expected = (D > r1 && D > r2) ? r1 + r2 : dr;
                tangent = std::fabs(D - expected) < kFlat;
            }
        }
        mgPoint_c s, e;
        if (tangent && sameDir != nullptr && edge->getEndPts(&s, &e) != -1) {
            n1 = normalAt(this, s1, s);
            n2 = normalAt(other, s2, s);
            *sameDir = n1 % n2 > 0.0 ? 1 : 0;
        }
    } else {
        mgPoint_c ends[2];
        const int count = edge->getEndPts(&ends[0], &ends[1]);
        if (count == -1) return 0;
        // A closed edge has just one distinct end to examine.
        const int examined = count == 2 ? 2 : 1;
        tangent = 1;
        for (int i = 0; i < examined && tangent; ++i) {
            if (k1 != plane) n1 = normalAt(this, s1, ends[i]);
            if (k2 != plane) n2 = normalAt(other, s2, ends[i]);
            const double d = n1 % n2;
            // A single failing end rules tangency out. sameDir is rewritten at each good end, so
            // it may hold 1 from the first end although the second fails; read it only with a
            // result of 1.
            if (std::fabs(std::fabs(d) - 1.0) > kFlat) tangent = 0;
            else if (sameDir != nullptr) *sameDir = d > 0.0 ? 1 : 0;
        }
    }
    // Between a plane and a curved surface this picks the plane's normal, whichever of the two
    // faces it belongs to; between two planes it is the other face's.
    if (tangent && normalOut != nullptr) *normalOut = mgUnitVector_c(k2 == plane ? n2 : n1);
    return tangent ? 1 : 0;
}
