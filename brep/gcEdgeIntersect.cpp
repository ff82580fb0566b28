// Edge intersections with edges, faces and a planar wire's surface; ray picking of one edge;
// the parallel edge across a face; overlap matching of edges; least radius; the edge check.
#include "brep/gcEdge.h"
#include "brep/gcBody.h"
#include "brep/gcFace.h"
#include "brep/gcKernelTags.h"
#include "geometry/gcCurve.h"
#include "geometry/gcSurface.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKeeper.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcNumberList.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgBBox.h"
#include "mathgeom/mgPlane.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/uoSelectType.h"
#include "zepmfcu/suContainers.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Answers questions about edges by handing curve, surface and edge tags to the kernel and turning
// its lists and status codes into points, counts and small result codes. The intersection methods
// restrict the search by a box, by bounds or by the edge's end points, and a kernel refusal comes
// back as 0. Result lists that the kernel creates pass straight into holders, so later returns
// need no clean-up of their own. Overlap matching works differently: it combines point-on-edge
// tests within one tolerance, and the body-wide match repeats that test for each edge of the body.
constexpr double kMatchTolerance = 1e-6;  // point tests of isMatched
// A line closer to the face's plane than this counts as lying in it: 5e-9 passes, 2e-8 does not.
constexpr double kFlat = 1e-8;

// Takes a kernel list tag into a holder that deletes it.
template <class Holder>
int adoptList(Holder& holder, int list) {
    *static_cast<int*>(holder) = list;
    return list;
}

// Asks the kernel by edge tag, without wrapping a curve. A failed query gives 0, which the callers
// compare with lineType() like a real type.
int rawCurveType(int edge) {
    gcKernelCurveData d;
    return gc_askCurveData(edge, 0, d) ? d.type : 0;
}

// The mapping of the kernel's intersection kinds: simple crossing 0, start of a coincident
// stretch 1, its end -1; other kinds give no entry.
int mapKind(int kind, int& value) {
    switch (kind) {
        case edsps::INTERSECT_SIMPLE: value = 0; return 1;
        case edsps::INTERSECT_COINCIDENT_START: value = 1; return 1;
        case edsps::INTERSECT_COINCIDENT_END: value = -1; return 1;
        default: return 0;
    }
}

} // namespace

// Points and kinds are filled only after the last failure return, so a result of 0 leaves both as
// the caller passed them. Null bounds go to the kernel as null.
int gcEdge_w::edgeXedge(const gcEdge_w* first, double (* const firstBounds)[3], const gcEdge_w* second,
                        double (* const secondBounds)[3], suDynamicArray<mgPoint_c>& points, int boxSwitch,
                        gcIntList_c* kinds) {
    if (first == nullptr || second == nullptr) return 0;
    gcCurve_w* c1 = first->getCurve();
    gcCurve_w* c2 = second->getCurve();
    if (c1 == nullptr || c2 == nullptr) return 0;
    // Without the box switch nothing restricts the search; with it, the first edge's box.
    double box[6] = {0, 0, 0, 0, 0, 0};
    const double* region = nullptr;
    mgBBox_c edgeBox;
    // If the box cannot be had, region stays null and the search runs unrestricted instead of
    // failing.
    if (boxSwitch && first->getBBox(&edgeBox)) {
        mgPoint_c lo = edgeBox.low(), hi = edgeBox.high();
        box[0] = lo.x, box[1] = lo.y, box[2] = lo.z, box[3] = hi.x, box[4] = hi.y, box[5] = hi.z;
        region = box;
    }
    int t1 = gc_tagOf(c1), t2 = gc_tagOf(c2), n = 0, ifail = 0;
    const int option = 0;
    gcRealList_c pointList, params1, params2;
    gcIntList_c kindList;
    int pl = 0, p1 = 0, p2 = 0, kl = 0;
    gc_kernelCall([&] {
        INCUCU(&t1, firstBounds ? &firstBounds[0][0] : nullptr, &t2, secondBounds ? &secondBounds[0][0] : nullptr,
               &option, region, &pl, &p1, &p2, &kl, &n, &ifail);
    });
    // The holders take the lists before ifail is tested, so the lists are deleted on the failure
    // return as well.
    adoptList(pointList, pl), adoptList(params1, p1), adoptList(params2, p2), adoptList(kindList, kl);
    if (ifail != 0 || n <= 0) return 0;
    // The coordinates lie flat, three to a point: with n = 2 there must be six numbers, and the
    // second point starts at index 3.
    std::vector<double> xyz = gc_listReals(pl);
    if (int(xyz.size()) < 3 * n) return 0;
    points.alloc(n, 1, 1);
    for (int i = 0; i < n; ++i) points.Add(mgPoint_c(&xyz[3 * i]));
    if (kinds != nullptr) {
        std::vector<int> k = gc_listValues(GTINLI, kl);
        for (int i = 0; i < n && i < int(k.size()); ++i) {
            int value = 0;
            // A kind without a mapping adds nothing, so kinds can be shorter than points, and
            // entry i then need not belong to point i.
            if (mapKind(k[i], value)) kinds->add(value);
        }
    }
    return 1;
}

// Picking works on a body, so the curve is scribed between the edge's ends onto a temporary
// minimum body, and that body is picked with edges selected. A failure on the way gives 0.
int gcEdge_w::getRayHits(const mgPoint_c* start, const mgUnitVector_c* direction, double pickRadius,
                         gcEntityList_c* hits, double*& depths, mgPoint_c* point) {
    // Cleared first, so that the early returns leave the caller a null pointer and not an old one.
    depths = nullptr;
    gcCurve_w* curve = getCurve();
    if (curve == nullptr) return 0;
    mgPoint_c s, e;
    if (!getCurveData(nullptr, nullptr, &s, &e, nullptr, nullptr, nullptr, nullptr)) return 0;
    gcCurve_w* copy = curve->copy();
    if (copy == nullptr) return 0;
    const double origin[3] = {0.0, 0.0, 0.0};
    int body = 0, ifail = 0;
    gc_kernelCall([&] { CRMINO(origin, &body, &ifail); });
    int result = 0;
    if (ifail == 0 && body != 0) {
        int c = gc_tagOf(copy), edgeList = 0, faceList = 0;
        gc_kernelCall([&] { SCRIBE(&body, &c, s, e, &edgeList, &faceList, &ifail); });
        gcEntityList_c scribedEdges, scribedFaces;
        scribedEdges.setInternalList(gc_wrap<gcEntList_w>(edgeList));
        scribedFaces.setInternalList(gc_wrap<gcEntList_w>(faceList));
        if (ifail == 0) {
            gcEntityList_c own;
            // The local list stands in when the caller wants no hits, so the body's method still
            // gets a list to fill.
            result = gc_wrap<gcBody_w>(body)->getRayHits(start, direction, pickRadius, uo_GenSelEDGES,
                                                        hits != nullptr ? hits : &own, depths, point);
        }
        // The body goes even when the scribe failed. The ifail written here no longer matters,
        // because result is already settled.
        gc_kernelCall([&] { DELENT(&body, &ifail); });
    }
    copy->destroy();
    return result;
}

// Intersects the edge with the surface of the body's first face and picks the hit nearest the
// centre of the body's box. With split set, the edge is also divided there. The wire pointer is
// used as a body, so it must point to one that has a face.
int gcEdge_w::getClosestIntPt(gcWire_w* wire, int split, mgPoint_c* point, gcEdge_w** newEdge) {
    gcBody_w* body = reinterpret_cast<gcBody_w*>(wire);
    if (body == nullptr || point == nullptr) return 0;
    mgPoint_c s, e;
    if (getEndPts(&s, &e) < 0) return 0;
    gcCurve_w* c = getCurve();
    gcFace_w* face = body->getFirstFace();
    gcSurface_w* surface = face != nullptr ? face->getSurface() : nullptr;
    mgBBox_c bodyBox, faceBox;
    if (c == nullptr || surface == nullptr || !body->getBBox(&bodyBox) || !face->getBBox(&faceBox)) return 0;
    const mgPoint_c m = bodyBox.center();
    // Both corners move ten times as far from the body's centre: with the centre at 0 and a face
    // from -2 to 3, the search runs from -20 to 30. The surface is cut, not the face, so a hit may
    // lie outside the face's boundary.
    const mgPoint_c lo = m + 10.0 * (faceBox.low() - m), hi = m + 10.0 * (faceBox.high() - m);
    const double low[3] = {lo.x, lo.y, lo.z}, high[3] = {hi.x, hi.y, hi.z};
    int ct = gc_tagOf(c), st = gc_tagOf(surface), n = 0, ifail = 0;
    int pl = 0, cp = 0, sp = 0, kl = 0;
    gcRealList_c pointList, curveParams, surfParams;
    gcIntList_c kindList;
    gc_kernelCall([&] { INCUSU(&ct, s, e, &st, low, high, &pl, &cp, &sp, &kl, &n, &ifail); });
    adoptList(pointList, pl), adoptList(curveParams, cp), adoptList(surfParams, sp), adoptList(kindList, kl);
    if (ifail != 0 || n <= 0) return 0;
    std::vector<double> xyz = gc_listReals(pl);
    int best = -1;
    double bestDist = 0.0;
    for (int i = 0; i < n && 3 * i + 2 < int(xyz.size()); ++i) {
        double d = (mgPoint_c(&xyz[3 * i]) - m).len();
        // The first hit is taken because best is still -1. A later one must be strictly nearer, so
        // of equal distances the earlier hit stays.
        if (best < 0 || d < bestDist) best = i, bestDist = d;
    }
    if (best < 0) return 0;
    *point = mgPoint_c(&xyz[3 * best]);
    if (!split) return 1;
    const bool closed = s == e;
    // A closed edge that already has a vertex is left undivided. The point is still reported, and
    // newEdge is not written.
    if (closed && startVertex() != nullptr) return 1;
    int vertex = 0, first = 0, second = 0;
    const double at[3] = {point->x, point->y, point->z};
    int edge = tag();
    gc_kernelCall([&] { ADVXED(&edge, at, &vertex, &first, &second, &ifail); });
    // A refused split returns 0 although the point has already been stored.
    if (ifail != 0) return 0;
    if (closed) return second == 0 ? 1 : 0;  // a ring edge gets its vertex, no second edge
    if (newEdge != nullptr) *newEdge = gc_wrap<gcEdge_w>(second);
    return 1;
}

// Looks only at the first two edges the face reports as parallel to this line and returns the one
// that is not this edge. From the list A, this it gives A; from A, B, this it gives null.
gcEdge_w* gcEdge_w::findParallelEdgeAcrossFace(gcFace_w* face) {
    if (face == nullptr || rawCurveType(tag()) != gcCurve_w::lineType()) return nullptr;
    mgPoint_c mid;
    mgUnitVector_c t;
    if (!getMidData(&mid, &t, nullptr)) return nullptr;
    gcEntityList_c parallel;
    face->findAllParallelEdges(t, &parallel);
    // Past the end of the list this gives null, so a face with no other parallel edge yields null
    // without a separate count test.
    auto at = [&](int i) { return i < parallel.count() ? static_cast<gcEdge_w*>(parallel.getAt(i)) : nullptr; };
    if (at(0) == this) return at(1);
    if (at(1) == this) return at(0);
    return nullptr;
}

// Returns the number of intersections. It is 0 for an edge that is not a line, a face that is not
// planar, a line off the plane, or a kernel failure.
int gcEdge_w::inPlaneEdgeXface(gcFace_w* face, gcPointList_c* points, gcRealList_c* params,
                               gcRealList_c* faceParams, gcIntList_c* kinds, gcEntityList_c* ents) {
    if (face == nullptr || rawCurveType(tag()) != gcCurve_w::lineType() || !face->isPlanar()) return 0;
    // The cast relies on the isPlanar() test above.
    gcPlane_w* plane = static_cast<gcPlane_w*>(face->getSurface());
    if (plane == nullptr) return 0;
    double distance = 0.0;
    if (!isParallelToPlane(mgPlane_c(plane->rootPoint(), plane->normal()), &distance) ||
        std::fabs(distance) >= kFlat)
        return 0;
    mgPoint_c s, e;
    gcCurve_w* curve = getCurve();
    if (curve == nullptr || !getCurveData(nullptr, nullptr, &s, &e, nullptr, nullptr, nullptr, nullptr)) return 0;
    // The curve's intersections with the face between the edge's ends, into the given lists.
    int ct = gc_tagOf(curve), ft = gc_tagOf(face), n = 0, ifail = 0;
    // The kernel writes straight into the caller's lists. A list that was not asked for is passed
    // as null.
    int* pl = points != nullptr ? static_cast<int*>(*points) : nullptr;
    int* cp = params != nullptr ? static_cast<int*>(*params) : nullptr;
    int* fp = faceParams != nullptr ? static_cast<int*>(*faceParams) : nullptr;
    int* kl = kinds != nullptr ? static_cast<int*>(*kinds) : nullptr;
    int* el = ents != nullptr ? static_cast<int*>(*ents) : nullptr;
    gc_kernelCall([&] { INCUFA(&ct, s, e, &ft, pl, cp, fp, kl, el, &n, &ifail); });
    return ifail == 0 ? n : 0;
}

// Gives 1 for edges with the same ends in either direction, 2 when one edge lies within the other,
// 3 for a partial overlap and 0 otherwise. On a straight line with this edge from 0 to 10, another
// from 10 to 0 gives 1, from 2 to 5 gives 2 and from 6 to 15 gives 3.
int gcEdge_w::isMatched(gcEdge_w* other) {
    if (other == nullptr) return 0;
    mgPoint_c c, a, d, f;
    if (other->getEndPts(&c, &a) < 0 || getEndPts(&d, &f) < 0) return 0;
    const int g = isPointOn(c, kMatchTolerance), h = isPointOn(a, kMatchTolerance);
    if (g && h) {
        mgPoint_c otherMid;
        // Shared ends are not enough: an arc and its chord have both in common, and only the
        // middle point tells them apart.
        if (!other->getMidData(&otherMid, nullptr, nullptr) || !isPointOn(otherMid, kMatchTolerance)) return 0;
        return ((d == c && f == a) || (d == a && f == c)) ? 1 : 2;
    }
    const int m = other->isPointOn(d, kMatchTolerance), l = other->isPointOn(f, kMatchTolerance);
    if (m && l) {
        mgPoint_c mid;
        return getMidData(&mid, nullptr, nullptr) && other->isPointOn(mid, kMatchTolerance) ? 2 : 0;
    }
    // Here just one end of each edge lies on the other, and these two ends bound the possible
    // overlap. For 0 to 10 against 6 to 15, p is 10 and q is 6.
    if ((m != l) && (g || h)) {
        const mgPoint_c p = m ? d : f;
        const mgPoint_c q = g ? c : a;
        if (p == q) return 0;  // the edges only touch
        const mgPoint_c half = p + (q - p) * 0.5;
        mgPoint_c onOther;
        // On curved edges the middle of the chord lies off the curve, so it is first brought onto
        // the other edge and then tested against this one.
        if (!other->closestPointOn(half, &onOther, nullptr, nullptr, nullptr)) return 0;
        return isPointOn(onOther, kMatchTolerance) ? 3 : 0;
    }
    return 0;
}

// Appends one entry to each of the three arrays per match, so equal positions belong together.
// Entries already in the arrays stay.
void gcEdge_w::getMatchedEdges(gcBody_w* body, suPtrArray& edges, suPtrArray& bodyEdges, suPtrArray& codes) {
    if (body == nullptr) return;
    int n = 0;
    gcEdge_w** all = nullptr;
    body->getEdges(&n, &all);
    gcArrayKeeper_c keeper(all);
    for (int i = 0; i < n && all != nullptr; ++i) {
        int r = isMatched(all[i]);
        if (r == 0) continue;
        edges.Add(this);
        bodyEdges.Add(all[i]);
        // The code itself is stored as the pointer value. Readers must cast it back to an integer
        // and never dereference it.
        codes.Add(reinterpret_cast<void*>(static_cast<std::intptr_t>(r)));
    }
}

// Returns the kernel's count of radii found. The radius, position and parameter are written only
// when it is above 0, and a line returns before fault is set.
int gcEdge_w::findMinRadius(double* radius, mgPoint_c* position, double* param, int* fault) {
    if (rawCurveType(tag()) == gcCurve_w::lineType()) return 0;
    gcCurve_w* curve = nullptr;
    if (!getCurveData(&curve, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) || curve == nullptr)
        return 0;
    PK_INTERVAL_t interval{};
    // The search is limited to the edge's own interval, so a tighter bend elsewhere on the curve
    // does not count.
    int err = gc_kernelCall([&] { return PK_EDGE_find_interval(tag(), &interval); });
    int found = 0;
    if (err == 0) {
        double r = 0.0, t = 0.0, at[3] = {0, 0, 0};
        err = gc_kernelCall([&] { return PK_CURVE_find_min_radius(gc_tagOf(curve), interval, &found, &r, at, &t); });
        if (err != 0) found = 0;
        if (found > 0) {
            if (radius != nullptr) *radius = r;
            if (position != nullptr) *position = mgPoint_c(at);
            if (param != nullptr) *param = t;
        }
    }
    if (fault != nullptr) *fault = err;
    return found;
}

int gcEdge_w::check() {
    PK_EDGE_check_o_t options{};
    options.o_t_version = 1;
    options.max_faults = 5;
    options.checks[0] = edsps::EDGE_CHECK_GEOMETRY;
    options.checks[1] = edsps::EDGE_CHECK_VERTICES;
    options.checks[2] = edsps::EDGE_CHECK_ON_FACES;
    options.checks[3] = edsps::EDGE_CHECK_SIZE;
    int n = 0;
    PK_check_fault_t* faults = nullptr;
    // A check that could not run returns 0, the same value as a check that found no faults.
    if (gc_kernelCall([&] { return PK_EDGE_check(tag(), &options, &n, &faults); }) != 0) return 0;
    // Only the count is passed on, so the fault array is released here.
    gc_MemoryFree(faults);
    return n;
}
