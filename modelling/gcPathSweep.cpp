/*
 * Sweeps a profile sheet along a chain of path edges, one segment per edge, into a single solid.
 * pathSweep orders the path, gets the vertex flags and directions, makes the first segment from
 * the whole profile and then grows the body from its current far cap, edge by edge. A segment is
 * swept straight, revolved or lofted, depending on the edge type, the flags at its two vertices
 * and the profile's curves. The far cap, the profile-edge records and the topology value are
 * carried from one segment to the next, so the segments have to be made in path order. At the end
 * a closed path has its caps removed or knitted, and the face lists are checked against the body.
 * The two public functions differ just in the options they pass.
 */
#include "modelling/gcPathSweep.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "geometry/gcSurface.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcMessageIds.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgPoint.h"
#include "modelling/gcCapExtension.h"
#include "modelling/gcLoftedSegment.h"
#include "modelling/gcPathOrder.h"
#include "modelling/gcProfileEdge.h"
#include "modelling/gcRevolve.h"
#include "modelling/gcSegmentSweep.h"
#include "modelling/gcSweep.h"
#include "zepmfcu/suContainers.h"
#include "zepmfcu/suString.h"
#include "zepmfcu/utStatus.h"
#include "edsps/ki.h"
#include "kernel/gcKernelLock.h"
#include <algorithm>
#include <cmath>

namespace {

// The codes are compared by size as well as for equality, so their order matters: a largest
// profile type up to kCircle means lines and arcs, and below kCircle lines alone.
constexpr int kLine = 3001;
constexpr int kCircle = 3002;
constexpr int kBspline = 3005;
constexpr double kCounts = 1e-6;   // an end tangent that counts
constexpr double kAxisDot = 1e-8;  // cap edges along or across the revolution axis

void deleteBody(gcBody_w* body) {
    // A null or no longer valid body is passed over, so this can be called on any exit.
    int t = body != nullptr && body->isValid() ? body->tag() : 0, ifail = 0;
    if (t != 0) gc_kernelCall([&] { DELENT(&t, &ifail); });
}

void destroyPlane(gcPlane_w*& plane) {
    // Accepts null, so an end without a plane needs no test at the call, and clears the caller's
    // pointer so that it cannot be used after the deletion.
    int t = plane != nullptr ? plane->tag() : 0, ifail = 0;
    if (t != 0) gc_kernelCall([&] { DELENT(&t, &ifail); });
    plane = nullptr;
}

// The working state of one sweep, released on every exit.
struct PathSweepData {
    int n = 0;
    gcEdge_w** edges = nullptr;  // kernel memory
    int* reversed = nullptr;
    // Flags and dirs have n + 1 entries, one per path vertex: edge i runs from vertex i to vertex
    // i + 1.
    int* flags = nullptr;
    mgVector_c* dirs = nullptr;
    // The records are owned here and updated by the segments as they go; their mid points have to
    // describe the current far cap, not the original profile.
    suObArray records;
    // These stand in when the caller passes no lists, since the sweep itself reads the lateral
    // faces and the caps back from them.
    gcEntityList_c localLateral;
    gcEntityList_c localEnds;
    ~PathSweepData() {
        gc_MemoryFree(edges);
        delete[] reversed;
        delete[] flags;
        delete[] dirs;
        // The array holds plain pointers, so its records are deleted one by one before it is
        // emptied.
        for (INT_PTR i = 0; i < records.GetSize(); ++i) delete records.GetAt(i);
        records.RemoveAll();
    }
};

// The options that tell the full sweep from the reduced one.
struct Options {
    // In a reduced sweep, segments with a flagged vertex are lofted, cap extension is off and no
    // cap flags are passed on.
    bool reduced = false;
    double factor = 1.0;
    int edgeTangents = 0;
    int capExtension = 0;
    mgUnitVector_c* profileDir = nullptr;
    gcFace_w* startFace = nullptr;
    gcFace_w* endFace = nullptr;
    mgVector_c* endTangents = nullptr;
};

void fail(utStatus_c* status, const utStatus_c& value) {
    if (status != nullptr) *status = value;
}

// The segment number in the message counts from 1, so callers with a zero-based index add one.
utStatus_c segmentStatus(int messageId, int segment) {
    return utStatus_c(suString::formatString1(messageId, segment), utSeverityWarning);
}

bool endTangentCounts(const mgVector_c* t) {
    // One counting tangent is enough, at either end.
    return t != nullptr && (t[0].len() > kCounts || t[1].len() > kCounts);
}

// The edge's ends in path order.
void pathEnds(gcEdge_w* edge, int reversed, mgPoint_c* from, mgPoint_c* to) {
    edge->getEndPts(from, to);
    // The caller's two points are swapped in place, so from is the point where the walk enters the
    // edge.
    if (reversed) std::swap(*from, *to);
}

int largestProfileCurveType(gcFace_w* face) {
    int count = 0;
    gcEdge_w** edges = nullptr;
    face->getEdges(&count, &edges);
    // Starting at kLine makes a face without edges count as straight.
    int type = kLine;
    for (int i = 0; i < count; ++i) type = std::max(type, edges[i]->curveType());
    gc_MemoryFree(edges);
    return type;
}

int bodyEdgeCount(gcBody_w* body) {
    int count = 0;
    gcEdge_w** edges = nullptr;
    body->getEdges(&count, &edges);
    gc_MemoryFree(edges);
    return count;
}

int faceEdgeCount(gcFace_w* face) {
    int count = 0;
    // The null array asks for the count alone, so nothing has to be freed; a null face counts as 0
    // edges.
    if (face != nullptr) face->getEdges(&count, nullptr);
    return count;
}

// Every edge of the cap runs along the axis or across it.
bool capFitsAxis(gcFace_w* cap, const mgUnitVector_c& axis) {
    int count = 0;
    gcEdge_w** edges = nullptr;
    cap->getEdges(&count, &edges);
    bool fits = true;
    for (int i = 0; i < count && fits; ++i) {
        mgPoint_c a, b;
        // One curved edge, or one without end points, settles the answer: the cap does not fit.
        fits = edges[i]->curveType() == kLine && edges[i]->getEndPts(&a, &b) >= 0;
        if (!fits) break;
        // The direction is normalised and its sense dropped, so 0 means across the axis and 1
        // along it. An edge at 45 degrees gives 0.707 and fails.
        const double dot = std::fabs(mgUnitVector_c(b - a) % axis);
        fits = dot <= kAxisDot || dot >= 1.0 - kAxisDot;
    }
    gc_MemoryFree(edges);
    return fits;
}

// Gives the first path edge a vertex at the start point where it lacks one there.
void startAtStartPoint(PathSweepData& d, bool closed, const mgPoint_c& start, bool reduced) {
    gcEdge_w* first = d.edges[0];
    gcVertex_w* v = first->startVertex();
    mgPoint_c s, e;
    first->getEndPts(&s, &e);
    // The full sweep also gives up a vertex that is there, when the path is a single closed edge
    // whose vertex is not at the start point. The reduced sweep keeps whatever vertex it finds.
    const bool keep = reduced ? v != nullptr : v != nullptr && (d.n > 1 || !closed || s == start);
    if (keep) return;
    // The old vertex is merged away first, so that the split leaves the closed edge with one
    // vertex, at the start point. The edge then begins there and counts as walked forwards.
    if (v != nullptr) first->merge(v);
    first->splitAtPoint(start, nullptr, nullptr);
    d.reversed[0] = 0;
}

// Rotates every record's mid point by the angle about the axis.
void rotateRecords(suObArray& records, double angle, const mgPoint_c& centre, const mgUnitVector_c& axis) {
    // Needed after a plain revolve, which does not receive the records: without it their mid
    // points would stay at the start cap, and the next segment could not match them to the far
    // cap.
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        gcProfileEdge_c* r = static_cast<gcProfileEdge_c*>(records.GetAt(i));
        r->m_mid = gc_rotatePointAboutAxis(r->m_mid, angle, centre, axis);
    }
}

// The first segment: the whole profile swept along the first edge.
gcBody_w* firstSegment(PathSweepData& d, gcBody_w* profile, const Options& o, mgUnitVector_c* dir, bool complex,
                       int zp, suObList& guides1, suObList& guides2, gcEntityList_c* lateral, gcEntityList_c* ends,
                       bool& lofted) {
    gcEdge_w* edge = d.edges[0];
    const int t = edge->curveType();
    const bool f0 = d.flags[0] != 0, f1 = d.flags[1] != 0;
    const bool neither = !f0 && !f1;
    mgPoint_c from, to;
    pathEnds(edge, d.reversed[0], &from, &to);
    gcPlane_w* startPlane = nullptr;
    gcPlane_w* endPlane = nullptr;
    // A plane is made just for flagged ends; the pointer of an unflagged end stays null, which
    // leaves that end unbounded. The plane passes through the path vertex with the vertex
    // direction as its normal.
    auto makePlanes = [&] {
        if (f0) startPlane = gcPlane_w::make(from, mgUnitVector_c(d.dirs[0]));
        if (f1) endPlane = gcPlane_w::make(to, mgUnitVector_c(d.dirs[1]));
    };
    gcBody_w* body = nullptr;
    bool loftIt = true;
    mgUnitVector_c* loftDir = dir;
    // A straight edge is swept directly if no end is bounded. The full sweep also cuts it by
    // planes when it is the sole edge or the profile holds nothing beyond lines and arcs; other
    // cases fall through to the loft.
    if (!complex && t == kLine && (o.reduced ? neither : d.n == 1 || neither || zp <= kCircle)) {
        loftIt = false;
        mgVector_c v = to - from;
        if (neither && dir == nullptr) {
            body = gc_GenericSweep(profile, &v, lateral, ends, nullptr);
            // The plain sweep does not receive the records, so their mid points are moved by the
            // same vector here. The variant between planes is handed them instead.
            if (body != nullptr) gc_moveProfileEdgeMids(d.records, v, nullptr);
        } else {
            makePlanes();
            body = gc_sweepProfileBetweenPlanes(profile, &v, &startPlane, &endPlane, d.records, lateral, ends);
        }
    } else if (!complex && t == kCircle && dir == nullptr &&
               (o.reduced ? neither : d.n == 1 || neither || zp < kCircle)) {
        loftIt = false;
        mgPoint_c centre;
        mgUnitVector_c axis;
        double angle = 0.0, radius = 0.0;
        gc_getArcSweepData(edge, d.reversed[0], &centre, &axis, &angle, &radius);
        if (neither) {
            body = gc_revolveProfileSheet(profile, angle, &centre, &axis, nullptr, lateral, ends);
            if (body != nullptr) rotateRecords(d.records, angle, centre, axis);
        } else {
            makePlanes();
            body = gc_revolveProfileBetweenPlanes(profile, angle, radius, &centre, &axis, nullptr, &startPlane,
                                                  &endPlane, d.records, lateral, ends);
            // This is the one failure that gets a second try. What the attempt may have listed is
            // cleared, so the loft does not add its faces to dead ones.
            if (body == nullptr) {
                // The planes cut nothing useful: loft this arc instead.
                lateral->removeAll();
                ends->removeAll();
                loftIt = true;
                loftDir = nullptr;
            }
        }
    }
    // The planes are mere cutting tools and go whether or not the sweep succeeded.
    destroyPlane(startPlane);
    destroyPlane(endPlane);
    // A direct sweep that failed returns null here and is not lofted; loftIt is true again only
    // after the bounded revolve gave nothing.
    if (!loftIt) return body;

    lofted = true;
    // The slots start out empty, and an unflagged vertex leaves its slot so, asking for no
    // bounding direction there.
    mgVector_c slots[2];
    if (f0) slots[0] = d.dirs[0];
    if (f1) slots[1] = d.dirs[1];
    // The end flag is considered only for a one-edge path. Otherwise the far end of this segment
    // is no end of the path: the next segment needs a cap there to grow from.
    int capFlags[2] = {o.startFace != nullptr ? 1 : 0, d.n == 1 && o.endFace != nullptr ? 1 : 0};
    return gc_sweepPathSegment(profile, edge, o.factor, loftDir, d.reversed[0], o.edgeTangents, slots, 0,
                               o.reduced ? nullptr : capFlags, d.records, o.endTangents, guides1, guides2, lateral,
                               ends, nullptr);
}

gcBody_w* pathSweep(gcBody_w* profile, gcBody_w* path, const mgPoint_c& start, Options o, suObList& guides1,
                    suObList& guides2, gcEntityList_c* lateralOut, gcEntityList_c* endsOut, utStatus_c* status) {
    if (profile == nullptr || path == nullptr || profile->getFirstFace() == nullptr) {
        fail(status, utStatus_c(gcMsgPathNotChained, utSeverityWarning));
        return nullptr;
    }
    PathSweepData d;
    // d owns the edges, flags, directions and records from here on, so the returns below need no
    // clean-up of their own for them.
    d.n = gc_orderPathEdges(path, start, &d.edges, &d.reversed);
    if (d.n == 0) {
        fail(status, utStatus_c(gcMsgPathNotChained, utSeverityWarning));
        return nullptr;
    }
    const int n = d.n;
    gcFace_w* profileFace = profile->getFirstFace();
    const mgUnitVector_c profileNormal(profileFace->normal());

    int extend[2] = {o.capExtension, o.capExtension};
    if (o.reduced) {
        extend[0] = extend[1] = 0;
    } else {
        // One face bounding both ends switches the extension on at both. The next two lines take
        // it back at an end whose path edge is not a B-spline, so there the face flags the vertex
        // instead.
        if (o.startFace != nullptr && o.startFace == o.endFace) extend[0] = extend[1] = 1;
        if (d.edges[0]->curveType() != kBspline) extend[0] = 0;
        if (d.edges[n - 1]->curveType() != kBspline) extend[1] = 0;
    }
    // These defaults matter for a path of one edge, for which the call leaves both untouched: such
    // a path is not taken for one with an inclined corner.
    int perpendicular = 1, noCorner = 1;
    const bool closed = gc_getPathVertexDirections(n, d.edges, profileNormal, o.startFace, o.endFace, extend,
                                                   d.reversed, &d.flags, &d.dirs, &perpendicular, &noCorner) != 0;
    gc_makeProfileEdgeRecords(profileFace, d.records);
    gcEntityList_c* lateral = lateralOut != nullptr ? lateralOut : &d.localLateral;
    gcEntityList_c* ends = endsOut != nullptr ? endsOut : &d.localEnds;

    // The caller's lists may already hold entries; failWith cuts back to these counts.
    const int lateralBefore = lateral->count(), endsBefore = ends->count();
    // Has to come before the first segment, which takes its start point and direction from this
    // edge.
    startAtStartPoint(d, closed, start, o.reduced);

    const int zp = largestProfileCurveType(profileFace);
    bool allLines = true;
    for (int i = 0; i < n && allLines; ++i) allLines = d.edges[i]->curveType() == kLine;
    // On a path of straight edges a given profile direction is ignored. Where dir is null, the
    // direct sweeps stay open to arcs as well.
    mgUnitVector_c* dir = allLines ? nullptr : o.profileDir;
    // When this is set, both direct branches are closed for the whole path and all segments are
    // lofted. A corner alone is not enough: the profile must also be inclined to the path.
    const bool complex = !o.reduced && ((!noCorner && !perpendicular) || endTangentCounts(o.endTangents) ||
                                        guides1.GetCount() > 0 || guides2.GetCount() > 0);

    bool lofted = false;
    gcBody_w* body = firstSegment(d, profile, o, dir, complex, zp, guides1, guides2, lateral, ends, lofted);
    if (body == nullptr) {
        fail(status, segmentStatus(gcMsgPathSegmentFailed, 1));
        return nullptr;
    }
    gc_addSegmentFaces(lateral, lateral, d.edges[0], body);
    // The faces are kept here for the extension step alone. The cap flags of the lofts go by the
    // option's own faces, whether or not extension is on.
    gcFace_w* startFace = extend[0] ? o.startFace : nullptr;
    gcFace_w* endFace = extend[1] ? o.endFace : nullptr;
    // A failed sweep takes back what it listed: those faces die with the body.
    auto failWith = [&](const utStatus_c& value) -> gcBody_w* {
        deleteBody(body);
        while (lateral->count() > lateralBefore) lateral->removeAt(lateral->count() - 1);
        while (ends->count() > endsBefore) ends->removeAt(ends->count() - 1);
        fail(status, value);
        return nullptr;
    };

    if (n == 1) {
        if (startFace != nullptr || endFace != nullptr)
            gc_extendEndCaps(d.edges[0], d.edges[0], startFace, endFace, d.records, lateral, ends);
        return body;
    }

    // Entry 0 is the cap the next segment grows from, entry 1 the one at the path's start.
    gcFace_w* farCap = static_cast<gcFace_w*>(ends->getAt(0));
    gcFace_w* startCap = static_cast<gcFace_w*>(ends->getAt(1));
    const int oneEdgeProfile = bodyEdgeCount(profile) == 1 ? 1 : 0;
    // The reference value, taken after the first segment. Later lofted segments must bring the sum
    // back to it.
    const int t0 = gc_getPathSweepEulerValue(body, oneEdgeProfile, 0);
    int topology = t0;
    bool closingLofted = false;
    // Unlike lofted, which stays set once a loft was made, lastLofted speaks of the latest segment
    // alone.
    bool lastLofted = lofted;
    for (int i = 1; i < n; ++i) {
        gcEdge_w* edge = d.edges[i];
        // The last segment of a closed path runs back into the start cap, so it has to join the
        // body at both of its ends.
        const bool closing = i == n - 1 && closed;
        const bool fi = d.flags[i] != 0, fj = d.flags[i + 1] != 0;
        const bool neither = !fi && !fj;
        mgPoint_c from, to;
        pathEnds(edge, d.reversed[i], &from, &to);
        gcEntityList_c* segment = new gcEntityList_c;
        // Behind a corner the old direction no longer suits the path, so the new edge's tangent
        // replaces it, flipped if needed to the side the far cap faces. dir points at the caller's
        // own vector, so that changes with it.
        if (dir != nullptr && fi) {
            mgUnitVector_c tangent;
            edge->dirAtEndPt(from, &tangent, 0);
            if (tangent % farCap->normal() < 0.0) tangent = mgUnitVector_c(-tangent);
            *dir = tangent;
        }
        const int t = edge->curveType();
        // Three states: -1 leaves the segment to the loft, 0 is a failed direct sweep, which ends
        // the whole sweep, and any other value is success.
        int made = -1;  // -1: to be lofted
        lastLofted = false;
        mgUnitVector_c* loftDir = dir;
        bool boundedLoft = true;
        // A bounded straight segment is swept directly only while nothing has been lofted yet.
        // After a loft, segments with a flagged vertex are lofted too, while those without flags
        // still go the direct way.
        if (!complex && t == kLine && (neither || (!o.reduced && !lofted && zp <= kCircle))) {
            mgVector_c v = to - from;
            if (!o.reduced && (fi || fj)) {
                // The target plane is needed even if just the start vertex is flagged. The
                // direction at vertex i + 1 is then the path tangent, which gives a square cut at
                // the far end.
                gcPlane_w* plane = gcPlane_w::make(to, mgUnitVector_c(d.dirs[i + 1]));
                made = closing ? gc_closeRingToPlane(farCap, &v, plane, d.records, segment, ends)
                               : gc_sweepFaceToPlane(farCap, &v, plane, d.records, segment, ends);
                destroyPlane(plane);
            } else {
                made = gc_sweepFaceLinear(farCap, &v, closing ? 1 : 0, d.records, segment, ends);
            }
        } else if (!complex && t == kCircle && dir == nullptr &&
                   (neither || (!o.reduced && !lofted && zp < kCircle))) {
            mgPoint_c centre;
            mgUnitVector_c axis;
            double angle = 0.0;
            // The angle is negative for an edge walked backwards, so the revolve follows the path
            // without a separate case.
            gc_getArcSweepData(edge, d.reversed[i], &centre, &axis, &angle, nullptr);
            if (neither) {
                made = gc_revolveFace(farCap, angle, &centre, &axis, closing ? 1 : 0, d.records, segment, ends);
            } else {
                const mgUnitVector_c target(d.dirs[i + 1]);
                const double along = std::fabs(target % axis);
                // The cut is tried if the target plane is square to the axis, if the cap's edges
                // all run along or across the axis, or if this is the last segment. Otherwise the
                // arc is lofted without cap flags.
                if (along >= 1.0 - kAxisDot || capFitsAxis(farCap, axis) || i == n - 1) {
                    gcPlane_w* plane = gcPlane_w::make(to, target);
                    made = gc_revolveFaceToPlane(farCap, angle, &centre, &axis, plane, d.records, segment, ends);
                    destroyPlane(plane);
                } else {
                    loftDir = nullptr;
                    boundedLoft = false;
                }
            }
        }
        if (made < 0) {
            lofted = lastLofted = true;
            if (closing) closingLofted = true;
            // Slot 0 belongs to the corner the segment leaves and slot 1 to the vertex it reaches.
            // A set fi also tells the loft that it starts at a corner.
            mgVector_c slots[2];
            if (fi) slots[0] = d.dirs[i];
            if (fj) slots[1] = d.dirs[i + 1];
            // The start entry is 0 because this segment begins at the body's far cap, not at the
            // path's start.
            int capFlags[2] = {0, i == n - 1 && o.endFace != nullptr ? 1 : 0};
            gcEntityList_c segmentEnds;
            // The closing loft is united with the body, since it meets the start as well as the
            // far cap; the others are glued along the cap.
            made = gc_sweepFaceAlongEdge(farCap, edge, o.factor, loftDir, d.reversed[i], 1, closingLofted ? 1 : 0,
                                         slots, fi ? 1 : 0, boundedLoft && !o.reduced ? capFlags : nullptr,
                                         d.records, o.endTangents, guides1, guides2, segment, &segmentEnds);
            // Only lofts are measured. After a direct segment topology keeps its last value, so
            // the test below cannot fail because of that segment.
            if (made) topology = gc_getPathSweepEulerValue(body, oneEdgeProfile, i);
        }
        // The closing segment is exempt because a ring has another sum. A square bar gives 2,
        // whereas a ring of four such bars without caps has 16 loops, 16 vertices and 32 edges,
        // giving 0.
        if (!made || (topology != t0 && !closing)) {
            delete segment;
            return failWith(segmentStatus(gcMsgPathSegmentFailed, i + 1));
        }
        gc_addSegmentFaces(lateral, segment, edge, body);
        // A dead start cap (the closing piece united with it) leaves the far cap as it was.
        gcFace_w* other = farCap;
        if (gc_findOtherCap(startCap, lateral, ends, &other)) {
            farCap = other;
        } else {
            // The fallback takes the first face of ends that is listed in lateral too. Without a
            // far cap the next segment would have nothing to grow from, so the sweep ends with an
            // error.
            farCap = nullptr;
            for (int k = 0; k < ends->count() && farCap == nullptr; ++k)
                if (lateral->hasEntity(ends->getAt(k))) farCap = static_cast<gcFace_w*>(ends->getAt(k));
            if (farCap == nullptr) return failWith(segmentStatus(gcMsgPathNoFarCap, i + 1));
        }
    }

    // If the closing piece was lofted or the start cap is gone, there is no pair of caps left to
    // join. Otherwise both are still there and have to be knitted to close the ring.
    if (closed) {
        // A closing piece united with the ring took both caps with it.
        if (closingLofted || !startCap->isValid()) {
            ends->destroy();
        } else if (!gc_knitClosedPathCaps(body, ends)) {
            return failWith(utStatus_c(gcMsgPathCapsNotKnitted, utSeverityWarning));
        }
    } else if (oneEdgeProfile && (!o.reduced || lastLofted)) {
        // On an open path the loop has already held topology at t0. The decrement therefore makes
        // the next test fail exactly when neither cap still has a single edge, as a one-edge
        // profile should leave.
        if (faceEdgeCount(startCap) != 1 && faceEdgeCount(farCap) != 1) --topology;
        if (topology != t0) return failWith(utStatus_c(gcMsgPathSweepBadTopology, utSeverityWarning));
    }
    // Extension waits until the caps are final, as the segments before it grow from them.
    if (startFace != nullptr || endFace != nullptr)
        gc_extendEndCaps(d.edges[0], d.edges[n - 1], startFace, endFace, d.records, lateral, ends);
    // Faces missing from both lists show up as too small a total. Two square segments give 8 side
    // faces and 2 caps, so a body with 11 faces would be refused.
    if (lateral->count() + ends->count() < body->getNumberFaces())
        return failWith(utStatus_c(gcMsgPathSweepBadTopology, utSeverityWarning));
    return body;
}

} // namespace

gcBody_w* gc_makePathSweep(gcBody_w* profile, gcBody_w* path, double factor, int edgeTangents, int capExtension,
                           const mgPoint_c& start, mgUnitVector_c* profileDir, gcFace_w* startFace, gcFace_w* endFace,
                           mgVector_c* const endTangents, suObList& guides1, suObList& guides2,
                           gcEntityList_c* lateral, gcEntityList_c* ends, utStatus_c* status) {
    // Leaves reduced at false, so bounding faces, cap extension, end tangents and guides all take
    // part.
    Options o;
    o.factor = factor;
    o.edgeTangents = edgeTangents;
    o.capExtension = capExtension;
    o.profileDir = profileDir;
    o.startFace = startFace;
    o.endFace = endFace;
    o.endTangents = endTangents;
    return pathSweep(profile, path, start, o, guides1, guides2, lateral, ends, status);
}

// The reduced sweep takes no bounding faces, so its vertex flags come from corners alone, and a
// path of one edge has none. It passes no status: the caller learns of a failure just by the null
// result.
gcBody_w* gc_rev2MakePathSweep(gcBody_w* profile, gcBody_w* path, double factor, const mgPoint_c& start,
                               gcEntityList_c* lateral, gcEntityList_c* ends) {
    Options o;
    o.reduced = true;
    o.factor = factor;
    o.edgeTangents = 1;
    // The shared routine takes the guides by reference, so empty lists are passed; they do not
    // make the sweep complex.
    suObList none1, none2;
    return pathSweep(profile, path, start, o, none1, none2, lateral, ends, nullptr);
}
