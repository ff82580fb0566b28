/*
 * Turns an unordered path wire into a walkable chain and works out how a sweep has to treat its
 * vertices. Ordering comes first and yields the edges with their reversed flags; the vertex
 * directions are then derived from exactly these two arrays and may turn them round for a closed
 * path, so whatever depends on the order has to be read afterwards. The arc data and the point
 * rotation share one sign convention, a right-hand turn about the axis, so an angle from the first
 * can be fed to the second. The topology value is independent of the rest and only counts loops,
 * vertices and edges of a body.
 */
#include "modelling/gcPathOrder.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "geometry/gcCurve.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgPoint.h"
#include "edsps/pk.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace {
constexpr double kFullTurn = 6.2831853071796;
// Margin for turning a closed path round: near ties keep the order as it is, so rounding noise
// cannot flip it.
constexpr double kCloserBy = 1e-8;

// Unit tangents of the edge at its start and end in path direction.
void pathTangents(gcEdge_w* edge, int reversed, mgVector_c* atStart, mgVector_c* atEnd) {
    gcCurve_w* curve = nullptr;
    double t0 = 0.0, t1 = 0.0;
    *atStart = *atEnd = mgVector_c();
    if (edge == nullptr || !edge->getCurveData(&curve, nullptr, nullptr, nullptr, &t0, &t1, nullptr, nullptr) ||
        curve == nullptr)
        return;
    mgUnitVector_c s, e;
    curve->getParamPnt(t0, nullptr, nullptr, nullptr, &s);
    curve->getParamPnt(t1, nullptr, nullptr, nullptr, &e);
    // Walking backwards swaps the ends and flips the sense: the path starts at the curve's end,
    // heading against the tangent there.
    if (reversed) {
        *atStart = -1.0 * e;
        *atEnd = -1.0 * s;
    } else {
        *atStart = s;
        *atEnd = e;
    }
}

// The edge's ends in path direction.
void pathEnds(gcEdge_w* edge, int reversed, mgPoint_c* start, mgPoint_c* end) {
    mgPoint_c s, e;
    edge->getEndPts(&s, &e);
    *start = reversed ? e : s;
    *end = reversed ? s : e;
}

mgVector_c unit(const mgVector_c& v) { return mgUnitVector_c(v); }

// A planar bounding face inclined to the path tangent flags the vertex with its normal.
void boundByFace(gcFace_w* face, const mgVector_c& tangent, double sign, int* flag, mgVector_c* dir) {
    // A face square to the path, whose normal is parallel to the tangent, needs no bounding plane,
    // as a plain segment end already lies in it. Flag and direction keep their earlier values
    // then.
    if (face == nullptr || !face->isPlanar()) return;
    mgVector_c n = face->normal();
    if (tangent.isParallelTo(n)) return;
    *flag = 1;
    *dir = sign * n;
}

// The query hands out the items as well as their number, so the array is freed although just the
// count is wanted. A failed query counts as 0.
int countOf(int (*ask)(PK_ENTITY_t, int*, PK_ENTITY_t**), int tag) {
    int n = 0;
    PK_ENTITY_t* items = nullptr;
    if (gc_kernelCall([&] { return ask(tag, &n, &items); }) != 0) n = 0;
    gc_MemoryFree(items);
    return n;
}
}  // namespace

int gc_orderPathEdges(gcBody_w* path, const mgPoint_c& start, gcEdge_w*** edgesOut, int** reversedOut) {
    if (edgesOut) *edgesOut = nullptr;
    if (reversedOut) *reversedOut = nullptr;
    if (path == nullptr || edgesOut == nullptr || reversedOut == nullptr) return 0;
    int n = 0;
    gcEdge_w** edges = nullptr;
    path->getEdges(&n, &edges);
    if (n <= 0 || edges == nullptr) {
        gc_MemoryFree(edges);
        return 0;
    }
    int* flags = new int[n]();
    auto fail = [&] {
        gc_MemoryFree(edges);
        delete[] flags;
        return 0;
    };
    mgPoint_c s, e;
    edges[0]->getEndPts(&s, &e);
    // If the start point is not on the first edge, the list is turned round so that an open path
    // given from its far end begins at the right edge. This has to precede the flags, which are
    // worked out from neighbours in the final order.
    if (!(start == s) && !(start == e)) std::reverse(edges, edges + n);
    if (n == 1) {
        edges[0]->getEndPts(&s, &e);
        flags[0] = start == s ? 0 : 1;
        *edgesOut = edges;
        *reversedOut = flags;
        return 1;
    }
    int rotation = 0;
    for (int i = 1; i < n; ++i) {
        mgPoint_c prev[2], cur[2];
        edges[i - 1]->getEndPts(&prev[0], &prev[1]);
        edges[i]->getEndPts(&cur[0], &cur[1]);
        bool met = false;
        for (int p = 0; p < 2; ++p)
            for (int c = 0; c < 2; ++c) {
                if (!(prev[p] == cur[c])) continue;
                met = true;
                // c is the end of edge i that touches the edge before it. Meeting at c = 1, its
                // end point, means the edge is walked from end to start, hence reversed.
                flags[i] = c;
                // The first edge has no predecessor, so its flag comes from the joint with the
                // second: meeting at its start point means that it is walked backwards.
                if (i == 1) flags[0] = p == 0 ? 1 : 0;
                // A joint at the start point occurs when a ring is entered between two listed
                // edges. In a ring of edges 0, 1, 2 with the start between 0 and 1, rotation is 1
                // and the order becomes 1, 2, 0.
                if (prev[p] == start) rotation = i;
                break;
            }
        if (!met) return fail();
    }
    if (rotation != 0) {
        // Edges and flags are rotated alike, as entry i of one describes entry i of the other.
        std::rotate(edges, edges + rotation, edges + n);
        std::rotate(flags, flags + rotation, flags + n);
    }
    *edgesOut = edges;
    *reversedOut = flags;
    return n;
}

int gc_getPathVertexDirections(int n, gcEdge_w** edges, const mgUnitVector_c& profileNormal, gcFace_w* startFace,
                               gcFace_w* endFace, const int* extend, int* reversed, int** flagsOut,
                               mgVector_c** dirsOut, int* perpendicular, int* noCorner) {
    if (flagsOut) *flagsOut = nullptr;
    if (dirsOut) *dirsOut = nullptr;
    if (n <= 0 || edges == nullptr || reversed == nullptr || flagsOut == nullptr || dirsOut == nullptr) return 0;
    const int extendStart = extend ? extend[0] : 0, extendEnd = extend ? extend[1] : 0;
    int* f = new int[n + 1]();
    mgVector_c* d = new mgVector_c[n + 1];
    *flagsOut = f;
    *dirsOut = d;
    std::vector<mgVector_c> ts(n), te(n);
    for (int i = 0; i < n; ++i) pathTangents(edges[i], reversed[i], &ts[i], &te[i]);
    mgPoint_c chainStart, chainEnd, unused;
    pathEnds(edges[0], reversed[0], &chainStart, &unused);
    pathEnds(edges[n - 1], reversed[n - 1], &unused, &chainEnd);
    const int closed = chainStart == chainEnd ? 1 : 0;

    // A single edge has no joints, so bounding faces alone can flag its vertices, and unflagged
    // directions stay at their initial value. perpendicular and noCorner are left as the caller
    // set them.
    if (n == 1) {
        if (!extendStart) boundByFace(startFace, ts[0], -1.0, &f[0], &d[0]);
        if (!extendEnd) boundByFace(endFace, te[0], 1.0, &f[1], &d[1]);
        return closed;
    }
    int perp = 0;
    if (closed) {
        // The first and last edges of a ring both touch the profile, so being square to either of
        // them is enough.
        perp = profileNormal.isParallelTo(ts[0]) || profileNormal.isParallelTo(te[n - 1]);
        // On a ring, vertex 0 and vertex n are the same point and must carry equal flags and
        // directions.
        f[0] = f[n] = ts[0].isParallelTo(te[n - 1]) ? 0 : 1;
        d[0] = d[n] = unit(ts[0] + te[n - 1]);
    } else {
        perp = profileNormal.isParallelTo(ts[0]);
        d[0] = ts[0];
        d[n] = te[n - 1];
    }
    for (int k = 1; k < n; ++k) {
        if (ts[k].isParallelTo(te[k - 1])) {
            d[k] = ts[k];
        } else {
            f[k] = 1;
            // The sum of two unit tangents points along the bisector: for (1,0,0) and (0,1,0) it
            // is (0.707,0.707,0), the normal of the mitre plane between both segments.
            d[k] = unit(ts[k] + te[k - 1]);
        }
    }
    int corner = 0;
    for (int k = 0; k < n; ++k) corner = corner || f[k];
    // A ring with a corner is walked the way round whose first tangent is closer to the profile
    // normal. With dot products of 0 at the start and 1 at the end, the path is turned round.
    if (closed && corner &&
        std::fabs(ts[0] % profileNormal) < std::fabs(te[n - 1] % profileNormal) - kCloserBy) {
        std::reverse(edges, edges + n);
        std::reverse(reversed, reversed + n);
        for (int i = 0; i < n; ++i) reversed[i] = 1 - reversed[i];
        // Vertices 1 to n - 1 are mirrored. Vertices 0 and n hold the same values on a ring, so
        // they need no exchange, just the change of sign below.
        std::reverse(f + 1, f + n);
        std::reverse(d + 1, d + n);
        for (int k = 1; k < n; ++k) d[k] = -1.0 * d[k];
        d[0] = d[n] = -1.0 * d[0];
        pathEnds(edges[0], reversed[0], &chainStart, &unused);
        pathEnds(edges[n - 1], reversed[n - 1], &unused, &chainEnd);
    }
    // ts and te still describe the order before a possible reversal, so the end tangents are asked
    // anew. Their sense does not matter, because boundByFace tests for parallelism alone. A flag
    // set here replaces a corner's direction but does not count in corner.
    mgUnitVector_c along;
    if (!extendStart && startFace != nullptr && edges[0]->dirAtEndPt(chainStart, &along, 0))
        boundByFace(startFace, along, -1.0, &f[0], &d[0]);
    if (!extendEnd && endFace != nullptr && edges[n - 1]->dirAtEndPt(chainEnd, &along, 0))
        boundByFace(endFace, along, 1.0, &f[n], &d[n]);
    if (perpendicular) *perpendicular = perp;
    if (noCorner) *noCorner = corner ? 0 : 1;
    return closed;
}

void gc_getArcSweepData(gcEdge_w* edge, int reversed, mgPoint_c* centre, mgUnitVector_c* axis, double* angle,
                        double* radius) {
    if (edge == nullptr) return;
    double r = 0.0;
    mgPoint_c c;
    mgUnitVector_c a;
    if (!edge->getCircleData(&r, &c, &a)) return;
    mgPoint_c p0, p1;
    edge->getEndPts(&p0, &p1);
    double turn = kFullTurn;
    if (!(p0 == p1)) {
        mgVector_c s = p0 - c, p = p1 - c;
        // atan2 gives a signed angle, which is lifted into 0 to a full turn about the axis. For
        // three quarters of a circle it returns -1.571, which becomes 4.712, and -4.712 when the
        // edge is walked backwards.
        turn = std::atan2((s * p) % a, s % p);
        if (turn < 0.0) turn += kFullTurn;
        if (reversed) turn = -turn;
    }
    if (centre) *centre = c;
    if (axis) *axis = a;
    if (angle) *angle = turn;
    if (radius) *radius = r;
}

mgPoint_c gc_rotatePointAboutAxis(const mgPoint_c& point, double angle, const mgPoint_c& axisPoint,
                                  const mgUnitVector_c& axisDir) {
    mgVector_c v = point - axisPoint;
    // h is the part along the axis, which the turn leaves alone; w is the part across it. Turning
    // (1,0,5) by a quarter about the z axis gives h = 5 and w = (1,0,0), and the result (0,1,5).
    const double h = v % axisDir;
    mgVector_c w = v - h * axisDir;
    return axisPoint + h * axisDir + std::cos(angle) * w + std::sin(angle) * (axisDir * w);
}

int gc_getPathSweepEulerValue(gcBody_w* body, int oneEdgeProfile, int segment) {
    if (body == nullptr) return 0;
    int faces = 0;
    PK_ENTITY_t* faceTags = nullptr;
    if (gc_kernelCall([&] { return PK_BODY_ask_faces(body->tag(), &faces, &faceTags); }) != 0) faces = 0;
    int loops = 0;
    for (int i = 0; i < faces; ++i) loops += countOf(PK_FACE_ask_loops, faceTags[i]);
    gc_MemoryFree(faceTags);
    // A square bar has 6 + 8 - 12 = 2. A second bar glued to its cap gives 10 + 12 - 20 = 2, so a
    // sound joint leaves the value alone.
    int value = loops + countOf(PK_BODY_ask_vertices, body->tag()) - countOf(PK_BODY_ask_edges, body->tag());
    // With a one-edge profile, a ring-shaped side face brings two loops and one edge without a
    // vertex, raising the sum by one per segment. Subtracting the index evens this out.
    return oneEdgeProfile ? value - segment : value;
}
