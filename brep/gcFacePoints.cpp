// Points on and inside a face: ray hits on its surface and on the face itself, a point certain
// to lie inside it, its smallest radii of curvature, the data of a B-surface face, and the
// pairing of its edges with a neighbouring face's edges by their end points.
#include "brep/gcFace.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcKernelTags.h"
#include "brep/gcLoop.h"
#include "brep/gcVertex.h"
#include "geometry/gcSurface.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcNumberList.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgBBox.h"
#include "mathgeom/mgPoint.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"

#include <cmath>
#include <vector>

namespace {

constexpr double kRayBoxMargin = 1e-5;    // the body's box grown before the ray is clipped to it
constexpr double kSearchBoxMargin = 1e-7; // and the search box once more
constexpr double kMinBoxAspect = 0.004;   // parameter boxes more lopsided skip the edge method
constexpr double kMaxBoxAspect = 250.0;
constexpr int kGridCells = 6;             // the grid method's cells per direction
constexpr int kSearchTries = 30;          // classifications per fin of the edge method
constexpr int kBoundaryGivesUpFrom = 17;  // from this try on a boundary answer ends the search
constexpr double kSameEnd = 1e-6;         // matching edges: end points this close coincide

// Gives the kernel's containment answer for a (u, v) pair on the face, or 0 when the call fails.
int classify(int face, double u, double v) {
    int nvalues = 2, answer = 0, ifail = 0;
    double uv[2] = {u, v};
    gc_kernelCall([&] { ENPIFA(&face, &nvalues, uv, &answer, &ifail); });
    return ifail == 0 ? answer : 0;
}

// The hits of the ray with the face's surface near the face's body, in the kernel's order:
// points and (u, v) pairs. False when the box, the line or the intersection cannot be had.
bool rayHits(const gcFace_w* face, const mgPoint_c& point, const mgUnitVector_c& dir,
             gcPointList_c& points, gcRealList_c& uvs, int* count) {
    gcSurface_w* surface = face->getSurface();
    gcBody_w* body = face->getBody();
    if (surface == nullptr || body == nullptr) return false;
    mgBBox_c box;
    if (!body->getBBox(&box) || !box.isSet()) return false;
    // The margin keeps hits on the very edge of the body's box inside the clipped ray, and gives a
    // flat body's box some thickness.
    box += kRayBoxMargin;
    double t0 = 0.0, t1 = 0.0;
    box.limitRay(point, dir, &t0, &t1);
    mgPoint_c p0 = point + t0 * dir, p1 = point + t1 * dir;
    mgBBox_c span;
    span.set2Points(&p0, &p1);
    // The clipped ray's end points are taken into the search box, so that the box and the line
    // segment given to the intersection agree. The second margin then keeps those end points off
    // its sides.
    box |= span;
    box += kSearchBoxMargin;
    int line = 0, ifail = 0;
    gc_kernelCall([&] { CRLICU(point, dir, &line, &ifail); });
    if (ifail != 0 || line == 0) return false;
    gcRealList_c lineParams;
    gcIntList_c kinds;
    const mgPoint_c low = box.low(), high = box.high();
    int surf = surface->tag(), n = 0;
    gc_kernelCall([&] {
        INCUSU(&line, p0, p1, &surf, low, high, points, lineParams, uvs, kinds, &n, &ifail);
    });
    // Deleting the line reports into its own variable, because the return value below still needs
    // the intersection's ifail. The line is made only for this search and is deleted whether or
    // not the intersection worked.
    int deleteFail = 0;
    gc_kernelCall([&] { DELENT(&line, &deleteFail); });
    *count = n;
    return ifail == 0;
}

}  // namespace

// Takes the first hit in the kernel's order without classifying it, so the point can lie on the
// surface outside the face's edges. getPointOnFace is the one that checks.
int gcFace_w::getPointOnSurf(mgPoint_c& point, mgUnitVector_c& direction, mgPoint_c* hit) {
    gcPointList_c points;
    gcRealList_c uvs;
    int n = 0;
    if (!rayHits(this, point, direction, points, uvs, &n) || n == 0 || points.count() == 0) return 0;
    if (hit) points.getAt(0, hit);
    return 1;
}

int gcFace_w::getPointOnFace(mgPoint_c& point, mgUnitVector_c& direction, mgPoint_c* hit, mgUnitVector_c* normal) {
    gcPointList_c points;
    gcRealList_c uvs;
    int n = 0;
    if (!rayHits(this, point, direction, points, uvs, &n) || n == 0) return 0;
    const int found = points.count();
    // The (u, v) values lie flat in one list: hit 2 has its pair at positions 4 and 5. The second
    // condition stops before reading past a list that is shorter than the points need.
    for (int i = 0; i < found && 2 * i + 1 < uvs.count(); ++i) {
        const double u = uvs.getAt(2 * i), v = uvs.getAt(2 * i + 1);
        // Only an outside answer rejects the hit, so a point on the face's boundary is accepted.
        if (classify(tag(), u, v) == edsps::CONTAINMENT_OUTSIDE) continue;
        if (hit) points.getAt(i, hit);
        if (normal) {
            int surf = getSurface()->tag(), none = 0, normalFlag = 1, triangular = 1, ifail = 0;
            double out[6];
            gc_kernelCall([&] { ENPOPS(&surf, &u, &v, &none, &none, &normalFlag, &triangular, out, &ifail); });
            // The hit has already been written by now, so on a return of 0 the caller must not
            // take an unchanged hit for granted.
            if (ifail != 0) return 0;
            mgVector_c n3(out[3], out[4], out[5]);
            // The kernel gives the surface's normal; a face of opposite sense looks the other way,
            // so it is turned round to be the face's own.
            if (oppositeSense()) n3 = -n3;
            *normal = mgUnitVector_c(n3);
        }
        return 1;
    }
    return 0;
}

namespace {

// A (u, v) pair inside the face by one of four methods, cheapest first.
struct InsideSearch {
    const gcFace_w* face;
    gcSurface_w* surface;
    int tag;

    bool byParameterBox(double uv[2]) const {
        PK_LOGICAL_t isBox = 0;
        PK_UVBOX_t box;
        // A face that fills a whole parameter rectangle has no holes or trimmed corners there, so
        // the centre must be inside. The box holds low u, low v, high u, high v: (0, 0, 2, 4)
        // gives (1, 2).
        if (gc_kernelCall([&] { return PK_FACE_is_uvbox(tag, &isBox, &box); }) != 0 || !isBox) return false;
        uv[0] = (box.param[0] + box.param[2]) / 2.0;
        uv[1] = (box.param[1] + box.param[3]) / 2.0;
        return true;
    }

    // The vertex of the first isolated loop, when the face classifies its (u, v) as inside.
    bool byIsolatedLoop(double uv[2]) const {
        gcLoop_w** loops = nullptr;
        const int n = face->getLoops(&loops);
        bool found = false;
        for (int i = 0; i < n && !found; ++i) {
            PK_LOGICAL_t isolated = 0;
            const int loop = gc_tagOf(loops[i]);
            if (gc_kernelCall([&] { return PK_LOOP_is_isolated(loop, &isolated); }) != 0 || !isolated) continue;
            gcVertex_w** vertices = nullptr;
            const int nv = loops[i]->getVertices(&vertices);
            if (nv > 0 && vertices != nullptr) {
                gcSurfaceParam_c p;
                // The vertex is mapped back to the surface's parameters and then classified, since
                // a point of a loop need not count as inside the face.
                if (surface->reverseEvaluate(vertices[0]->point(), &p) &&
                    classify(tag, p.u(), p.v()) == edsps::CONTAINMENT_INSIDE) {
                    uv[0] = p.u();
                    uv[1] = p.v();
                    found = true;
                }
            }
            gc_MemoryFree(vertices);
            break;  // only the first isolated loop is tried
        }
        gc_MemoryFree(loops);
        return found;
    }

    // From the middle of each fin's edge into the face, halving towards the edge.
    bool byEdges(double uv[2]) const {
        PK_UVBOX_t box;
        if (gc_kernelCall([&] { return PK_FACE_find_uvbox(tag, &box); }) != 0) return false;
        const double du = box.param[2] - box.param[0], dv = box.param[3] - box.param[1];
        const double aspect = std::fabs(du / dv);
        // The negated form also rejects a NaN from a box with no size either way. With du 1, a dv
        // of 300 gives 0.0033 and is rejected, as is a dv of 0, which gives infinity.
        if (!(aspect >= kMinBoxAspect && aspect <= kMaxBoxAspect)) return false;
        int count = 0;
        gcEdge_w** edges = nullptr;
        int* dirs = nullptr;
        face->getEdgesWithDirPartner(&count, &edges, nullptr, &dirs);
        bool found = false;
        for (int i = 0; i < count && !found && edges != nullptr && dirs != nullptr; ++i)
            found = fromFin(edges[i], dirs[i], box, uv);
        delete[] edges;
        delete[] dirs;
        return found;
    }

    // Finds the direction that leads from the edge's middle into the face, turns it into a (u, v)
    // direction, follows that to the side of the parameter box, and then steps back towards the
    // edge until a point classifies as inside.
    bool fromFin(gcEdge_w* edge, int sameDir, const PK_UVBOX_t& box, double uv[2]) const {
        if (edge == nullptr) return false;
        mgPoint_c P;
        mgUnitVector_c T;
        if (!edge->getMidData(&P, &T, nullptr)) return false;
        mgUnitVector_c N;
        surface->pointPerp(P, nullptr, &N, nullptr, nullptr);
        mgVector_c n = N;
        if (face->oppositeSense()) n = -n;
        gcSurfaceParam_c start;
        if (!surface->reverseEvaluate(P, &start)) return false;
        double derivs[9];
        if (!surface->evaluate(start.u(), start.v(), 1, 1, 0, nullptr, derivs, nullptr)) return false;
        const mgVector_c D1(derivs[0], derivs[1], derivs[2]), D2(derivs[3], derivs[4], derivs[5]);
        // The cross product of face normal and edge tangent points to the left of the edge, which
        // is into the face when the edge runs the same way as the fin. When it runs the other way,
        // the sign is changed.
        mgVector_c r = n * mgVector_c(T);
        if (sameDir == 0) r = -r;
        const double l1 = D1.len(), l2 = D2.len();
        // A derivative of no length, as at the tip of a cone, would make the divisions below
        // meaningless.
        if (l1 < 1e-12 || l2 < 1e-12) return false;
        const mgVector_c U1 = D1 * (1.0 / l1), U2 = D2 * (1.0 / l2);
        const double c = U1 % U2, a = r % U1, b = r % U2;
        if (std::fabs(1.0 - c * c) < 1e-12) return false;  // parallel derivatives: no direction
        // Solves r = x U1 + y U2 for unit vectors that need not be at right angles, c being their
        // cosine; dividing by the derivative lengths turns x and y into parameter steps. With c =
        // 0, a = 0.6, b = 0.8, l1 = 2 and l2 = 1, alpha is 0.3 and beta is 0.8.
        const double k = 1.0 / (1.0 - c * c);
        const double alpha = (a - c * b) * k / l1, beta = (b - c * a) * k / l2;
        // The direction's signs pick the corner of the box it heads for.
        const double cu = alpha > 0.0 ? box.param[2] : box.param[0];
        const double cv = beta > 0.0 ? box.param[3] : box.param[1];
        const double du = cu - start.u(), dv = cv - start.v();
        double gu, gv;
        // Compares du / alpha with dv / beta, multiplied out to avoid dividing by zero, to see
        // which side of the box is met first. With du = dv = 1, alpha = 1 and beta = 0.5, the u
        // side comes first and gv lies 0.5 from the start. An alpha of zero falls to the other
        // branch, which divides only by beta.
        if (std::fabs(dv * alpha) > std::fabs(du * beta)) {
            gu = cu;
            gv = start.v() + beta * du / alpha;
        } else {
            gu = start.u() + alpha * dv / beta;
            gv = cv;
        }
        double t = 1.0;
        // The first try, t = 1, is on the side of the box, the next is halfway back, and the last,
        // t = 2^-29, is almost on the edge. Coming from far away favours a point well clear of the
        // edge.
        for (int attempt = 1; attempt <= kSearchTries; ++attempt, t *= 0.5) {
            const double u = (1.0 - t) * start.u() + t * gu, v = (1.0 - t) * start.v() + t * gv;
            const int answer = classify(tag, u, v);
            if (answer == edsps::CONTAINMENT_INSIDE) {
                uv[0] = u;
                uv[1] = v;
                return true;
            }
            // An outside answer keeps the halving going, because a hole or a narrow face may only
            // be cleared close to the edge. Any other answer that is not inside is tolerated up to
            // try 16; by try 17 t is about 1.5e-5, and further steps only move closer to the edge.
            if (answer != edsps::CONTAINMENT_OUTSIDE && attempt >= kBoundaryGivesUpFrom) return false;
        }
        return false;
    }

    // The last resort: i and j run from 1 to 4, so 16 points are classified, at one to four sixths
    // of each parameter range. A face that none of them falls in makes the whole search fail.
    bool byGrid(double uv[2]) const {
        double ur[2], vr[2];
        int ifail = 0;
        gc_kernelCall([&] { ENPBEN(&tag, ur, vr, &ifail); });
        if (ifail != 0) return false;
        const double du = (ur[1] - ur[0]) / kGridCells, dv = (vr[1] - vr[0]) / kGridCells;
        for (int i = 1; i <= kGridCells - 2; ++i)
            for (int j = 1; j <= kGridCells - 2; ++j) {
                const double u = ur[0] + i * du, v = vr[0] + j * dv;
                if (classify(tag, u, v) == edsps::CONTAINMENT_INSIDE) {
                    uv[0] = u;
                    uv[1] = v;
                    return true;
                }
            }
        return false;
    }
};

}  // namespace

// On a return of 0 neither output has been written. Either pointer may be null when the caller
// wants only the other.
int gcFace_w::getAPointInside(mgPoint_c* point, mgVector_c* normal) const {
    gcSurface_w* surface = getSurface();
    if (surface == nullptr) return 0;
    const InsideSearch search{this, surface, tag()};
    double uv[2];
    // The order matters for cost: the checks stop at the first method that succeeds, and the later
    // ones classify many points.
    if (!search.byParameterBox(uv) && !search.byIsolatedLoop(uv) && !search.byEdges(uv) && !search.byGrid(uv))
        return 0;
    mgPoint_c p;
    mgVector_c n;
    if (!surface->evaluateNormal(uv[0], uv[1], &p, &n)) return 0;
    if (point) *point = p;
    if (normal) *normal = oppositeSense() ? -n : n;
    return 1;
}

// Each non-null output array needs room for two entries. The return value says how many the kernel
// found, and err gets the fault code, 0 when the search ran well; a face without a surface returns
// 0 and leaves err alone.
int gcFace_w::findMinRadii(double* const radii, mgPoint_c* const positions, gcSurfaceParam_c* params, int* err) {
    gcSurface_w* surface = getSurface();
    if (surface == nullptr) return 0;
    const int face = tag(), surf = surface->tag();
    PK_UVBOX_t faceBox, surfBox;
    if (int fault = gc_kernelCall([&] { return PK_FACE_find_uvbox(face, &faceBox); })) {
        if (err) *err = fault;
        return 0;
    }
    if (int fault = gc_kernelCall([&] { return PK_SURF_ask_uvbox(surf, &surfBox); })) {
        if (err) *err = fault;
        return 0;
    }
    // The face's box kept within the surface's own.
    for (int i = 0; i < 2; ++i) {
        // Entries 0 and 1 are the low u and v, entries 2 and 3 the high ones, so i and i + 2
        // belong to one direction. A face box from -0.1 to 1 on a surface from 0 to 1 becomes 0 to
        // 1.
        if (faceBox.param[i] < surfBox.param[i]) faceBox.param[i] = surfBox.param[i];
        if (faceBox.param[i + 2] > surfBox.param[i + 2]) faceBox.param[i + 2] = surfBox.param[i + 2];
    }
    int n = 0;
    double r[2] = {0.0, 0.0}, pos[2][3] = {}, uv[2][2] = {};
    const int fault = gc_kernelCall([&] { return PK_SURF_find_min_radii(surf, faceBox, &n, r, pos, uv); });
    const int sense = oppositeSense();
    for (int i = 0; i < n && i < 2; ++i) {
        // The sign of a radius follows the surface normal, so it changes with the face's sense, as
        // the normal does in getAPointInside.
        if (radii) radii[i] = sense ? -r[i] : r[i];
        if (positions) positions[i] = mgPoint_c(pos[i]);
        if (params) params[i] = gcSurfaceParam_c(uv[i][0], uv[i][1]);
    }
    if (err) *err = fault;
    return n;
}

// Returns 0 for a face whose surface is not a B-surface, with the outputs untouched. Any output
// may be null, so a caller can ask for the five integers first and fetch the arrays in a second
// call.
int gcFace_w::getBsurface(int* i1, int* i2, int* i3, int* i4, int* i5, int* flag1, int* flag2, double* const knots1,
                          double* const knots2, double* const vertices) const {
    int face = tag(), surf = 0, sense = 0, ifail = 0;
    gc_kernelCall([&] { IDSOFF(&face, &surf, &sense, &ifail); });
    if (ifail != 0 || surf == 0) return 0;
    int type = 0, standardSense = 0;
    double p[3], d[3], r1 = 0.0, r2 = 0.0;
    gc_kernelCall([&] { OUTSUR(&surf, &type, p, d, &r1, &r2, &standardSense, &ifail); });
    if (ifail != 0 || type != edsps::CLASS_BSURFACE) return 0;
    int ints[5] = {0, 0, 0, 0, 0};
    int net = 0, uKnots = 0, vKnots = 0, props = 0, nprops = 0;
    gc_kernelCall([&] {
        OUBSPS(&surf, &net, &ints[0], &ints[1], &ints[2], &ints[3], &ints[4], &uKnots, &vKnots, &props, &nprops,
               &ifail);
    });
    if (ifail == 0) {
        int* outs[5] = {i1, i2, i3, i4, i5};
        for (int i = 0; i < 5; ++i)
            if (outs[i]) *outs[i] = ints[i];
        auto copyOut = [](int list, double* out) {
            const std::vector<double> values = gc_listReals(list);
            // Nothing checks the length here: the caller's array must hold the complete list.
            if (out) std::copy(values.begin(), values.end(), out);
        };
        copyOut(uKnots, knots1);
        copyOut(vKnots, knots2);
        copyOut(net, vertices);
        // The properties arrive as a list of tokens, and the flags are read from them by position.
        // A list of more than two tokens leaves both flags as the caller set them.
        const std::vector<int> tokens = gc_listValues(GTINLI, props);
        if (tokens.empty()) {
            if (flag1) *flag1 = 0;
            if (flag2) *flag2 = 0;
        } else if (tokens.size() == 1) {
            if (flag1) *flag1 = tokens[0] == edsps::BSURF_PERIODIC_U ? 1 : 0;
            if (flag2) *flag2 = 0;
        } else if (tokens.size() == 2) {
            if (flag1) *flag1 = tokens[0] == edsps::BSURF_PERIODIC_U ? 1 : 0;
            if (flag2) *flag2 = tokens[1] == edsps::BSURF_PERIODIC_V ? 1 : 0;
        }
    }
    // The kernel lists are this member's own.
    for (int list : {net, uKnots, vKnots, props})
        if (list != 0) {
            // Each deletion reports into its own variable, so that the return value still reflects
            // the surface query. The lists are deleted after a failed query too, as far as it
            // returned any.
            int f = 0;
            gc_kernelCall([&] { DELIST(&list, &f); });
        }
    return ifail == 0 ? 1 : 0;
}

// Returns 1 when each edge of this face finds a partner on the other; edges left over on the other
// face do not matter. The first free edge that fits is taken, and the order of the entries in
// matched follows this face's edges.
int gcFace_w::getMatchingEdges(gcFace_w* other, gcEntityList_c* all, gcEntityList_c* matched) {
    // A tag that is not a face has no edges and would match vacuously.
    if (identity() != faceType() || other == nullptr || other->identity() != faceType()) return 0;
    int na = 0, nb = 0;
    gcEdge_w **mine = nullptr, **theirs = nullptr;
    getEdges(&na, &mine);
    other->getEdges(&nb, &theirs);
    int result = 1;
    // An edge of the other face can be paired only once, so two edges here with the same ends need
    // two partners there.
    std::vector<bool> used(nb > 0 ? nb : 0, false);
    for (int i = 0; i < na; ++i) {
        gcEdge_w* a = mine[i];
        if (all) all->add(a);
        mgPoint_c a0, a1;
        a->getEndPts(&a0, &a1);
        const bool aClosed = a0 == a1;
        bool found = false;
        for (int j = 0; j < nb && !found; ++j) {
            if (used[j]) continue;
            gcEdge_w* b = theirs[j];
            mgPoint_c b0, b1;
            b->getEndPts(&b0, &b1);
            bool match = false;
            // Closed edges may start at different places on the same ring, so their end points
            // need not coincide. It is enough that each one's start lies on the other edge; if
            // not, the end points are still compared.
            if (aClosed && b0 == b1) match = b->isPointOn(a0, kSameEnd) && a->isPointOn(b0, kSameEnd);
            // Both pairings are tried, because neighbouring faces may hold the edge in opposite
            // directions. Only the ends are compared, so an arc and a straight line between the
            // same two points match.
            if (!match)
                match = ((a0 - b0).len() < kSameEnd && (a1 - b1).len() < kSameEnd) ||
                        ((a0 - b1).len() < kSameEnd && (a1 - b0).len() < kSameEnd);
            if (match) {
                used[j] = true;
                found = true;
                if (matched) matched->add(b);
            }
        }
        // The loop goes on after a miss, so that all and matched are filled for the remaining
        // edges as well.
        if (!found) result = 0;
    }
    gc_MemoryFree(mine);
    gc_MemoryFree(theirs);
    return result;
}
