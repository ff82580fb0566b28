/*
 * Lofts side sheets along guide curves and passes them on to be joined and sewn. The guides are
 * first made compatible and the sections placed along guide 0, which gives a kernel list of
 * parameters that both the helper surfaces and the side sheets use. Copies of the guides fill
 * their loop positions, and iso-curves of a surface lofted between two guides fill the positions
 * between them. Each loop position then yields at most one sheet, bounded by its own curve and the
 * next one. The parameter list has no holder, so every exit after it is made must delete it, while
 * the position and interval curves go with their holders.
 */
#include "modelling/gcGuidedLoft.h"
#include "brep/gcEdge.h"
#include "geometry/gcBcurve.h"
#include "geometry/gcBsurfaceLoft.h"
#include "geometry/gcSurface.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcMessageIds.h"
#include "mathgeom/mgPoint.h"
#include "modelling/gcLoftGuideParams.h"
#include "modelling/gcLoftSideSheets.h"
#include "modelling/gcLoftSideSheetsInternal.h"
#include "modelling/gcLoftSurfaces.h"
#include "zepmfcu/suContainers.h"
#include "zepmfcu/utStatus.h"
#include "edsps/ki.h"

#include <algorithm>
#include <vector>

namespace {
constexpr double kAbsentVector = 1e-6;  // an end tangent this short is none
constexpr double kSameStart = 1e-6;     // position curves starting this close meet there
constexpr double kEdgeCurveTol = 1.0;   // tolerance factor of the interval curves

gcBody_w* fail(utStatus_c* status, int id) {
    if (status) *status = utStatus_c(id, utSeverityWarning);
    return nullptr;
}

gcBcurve_w* asB(gcCurve_w* c) { return static_cast<gcBcurve_w*>(c); }

// A zero tag is accepted, so the result of a parameter search that found nothing can be passed in
// unchecked.
void deleteTag(int tag) {
    if (tag == 0) return;
    int ifail = 0;
    gc_kernelCall([&] { DELENT(&tag, &ifail); });
}

// A rebuilt curve (new, or the same one) in the place of the old one, which goes.
void replaceCurve(gcCurve_w*& slot, gcCurve_w* rebuilt) {
    // A null rebuild leaves the old curve in the slot, so the caller carries on with what it had.
    if (!rebuilt || rebuilt == slot) return;
    slot->destroy();
    slot = rebuilt;
}

// The position curves of the loop, m + 1 entries (the last may repeat the first); each distinct
// curve destroyed with the holder.
class PositionCurves {
public:
    explicit PositionCurves(int m) : curves(size_t(m + 1), nullptr) {}
    PositionCurves(const PositionCurves&) = delete;
    PositionCurves& operator=(const PositionCurves&) = delete;
    ~PositionCurves() {
        // Entry m is often the same pointer as entry 0, and destroying entry by entry would hit
        // that curve twice.
        std::vector<gcCurve_w*> seen;
        for (gcCurve_w* c : curves)
            if (c && std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c), c->destroy();
    }
    std::vector<gcCurve_w*> curves;
};

// The curves of one guide interval, destroyed with the holder.
struct IntervalCurves {
    ~IntervalCurves() {
        for (gcCurve_w* c : curves)
            if (c) c->destroy();
    }
    std::vector<gcCurve_w*> curves;
};

// The section parameters along guide 0, its short knot spans removed first and every guide turned
// round when the sections run against it; 0 when there are none.
int paramsAlongGuides(int g, gcCurve_w** guides, int n, mgPoint_c* points, int closed, double workTol) {
    // The direction is taken from this first search, before any knots are removed, and its list is
    // kept as a fallback in case the search on the thinned guides finds nothing.
    int against = 0;
    int first = gc_sectionParamsAlongGuide(guides[0], n, points, closed, &against);
    gc_removeShortKnotSpans(g, guides, workTol, 0);
    int dummy = 0;
    int list = gc_sectionParamsAlongGuide(guides[0], n, points, closed, &dummy);
    if (list == 0) {
        list = first;
    } else {
        deleteTag(first);
    }
    // Parameters found before the reversal belong to the old direction, so the list is made again.
    // All guides turn together, which keeps them running the same way.
    if (against) {
        for (int k = 0; k < g; ++k) guides[k]->reverse();
        deleteTag(list);
        list = gc_sectionParamsAlongGuide(guides[0], n, points, closed, &dummy);
    }
    return list;
}

// The start point of the coedge at position p of the section.
mgPoint_c vertexAt(gcEdge_w** edges, int* senses, int p) {
    mgPoint_c a, b;
    edges[p]->getEndPts(&a, &b);
    return !senses || senses[p] ? a : b;
}

// The parameter share [0, 1] of the curve's range at its point nearest p.
double shareAt(gcCurve_w* curve, const mgPoint_c& p) {
    // With a range of [2, 6] and the nearest point at t = 3 the share is (3 - 2) / 4 = 0.25. An
    // empty range gives 0 instead of a division by zero.
    double range[2] = {0.0, 0.0}, t = 0.0;
    curve->getEndParams(range, nullptr);
    curve->getNearestPt(p, &t, nullptr, nullptr);
    return range[1] > range[0] ? (t - range[0]) / (range[1] - range[0]) : 0.0;
}
}  // namespace

gcBody_w* gc_makeBlendAlongGuides(int n, int m, gcEdge_w*** edges, gcEdge_w** startEdges, int g, gcCurve_w** guides,
                                  int* guidePositions, int r, int** senses, mgPoint_c* points, int closed, int* join,
                                  int approx, gcBodyType bodyType, double workTol, mgVector_c* endTangents,
                                  suObList* startFaces, suObList* endFaces, int idOption, utStatus_c* status) {
    if (n < 1 || m < 1 || g < 1 || !edges || !guides || !guidePositions || !points)
        return fail(status, gcMsgLoftSideFailed);
    for (int k = 0; k < g; ++k)
        if (!guides[k]) return fail(status, gcMsgLoftGuideNoParams);
    if (!gc_makeBcurvesCompatible(g, guides, 0)) return fail(status, gcMsgLoftGuideNoParams);
    const int params = paramsAlongGuides(g, guides, n, points, closed, workTol);
    if (params == 0) return fail(status, gcMsgLoftGuidedNoParams);
    // The guides have lost knot spans and may have been reversed since the first pass, so they are
    // made compatible once more before surfaces are built between them.
    if (!gc_makeBcurvesCompatible(g, guides, 0)) {
        deleteTag(params);
        return fail(status, gcMsgLoftGuideNoParams);
    }
    const int segments = asB(guides[0])->countTripleKnots();

    const bool startPoint = edges[0] == nullptr, endPoint = edges[n - 1] == nullptr;
    // The real sections are the half-open range [f, l). With n = 4 and a point at both ends this
    // is [1, 3); with n = 2 and two points it is [1, 1), which is refused below.
    const int f = startPoint ? 1 : 0, l = endPoint ? n - 1 : n;
    if (f >= l) {
        deleteTag(params);
        return fail(status, gcMsgLoftSideFailed);  // no real section to take the vertices from
    }
    int pointSections[2] = {startPoint, endPoint};
    for (int k = 1; k < g; ++k) replaceCurve(guides[k], asB(guides[0])->makeWithKnotsOf(guides[k]));

    PositionCurves positions(m);
    std::vector<gcCurve_w*>& P = positions.curves;
    auto failWith = [&](int id) {
        deleteTag(params);
        return fail(status, id);
    };
    // Copies go into the loop, because the holder destroys its curves while the guides stay the
    // caller's.
    for (int k = 0; k < g; ++k) {
        const int at = guidePositions[k];
        if (at < 0 || at >= m) return failWith(gcMsgLoftSideFailed);
        if (!P[size_t(at)]) P[size_t(at)] = guides[k]->copy();
        if (!P[size_t(at)]) return failWith(gcMsgLoftSideFailed);
    }
    // Without start edges the loop closes on itself, so its last position is the first one again.
    if (!startEdges) P[size_t(m)] = P[0];

    for (int k = 0; k < g; ++k) {
        // guidePositions must rise strictly and end with m. For m = 6 and positions 0, 2, 6 the
        // first interval fills position 1 and the second fills 3, 4 and 5.
        const int a = guidePositions[k], b = guidePositions[k + 1];
        if (b <= a || b > m) return failWith(gcMsgLoftSideFailed);
        if (b - a + 1 <= 2 && P[size_t(b)]) continue;  // neighbouring guides: nothing between them
        std::vector<mgPoint_c> vertices;
        for (int t = 0; t <= b - a; ++t) {
            if (!edges[f][(a + t) % m]) return failWith(gcMsgLoftSideFailed);
            vertices.push_back(vertexAt(edges[f], senses ? senses[f] : nullptr, (a + t) % m));
        }
        // Each section's edges of the interval as one curve, its vertices at equal shares.
        IntervalCurves interval;
        for (int s = f; s < l; ++s) {
            gcCurve_w* c = gc_makeBcurveFromEdges(a, b, edges[s], 0, kEdgeCurveTol, senses ? senses[s] : nullptr, 0,
                                                  0, 1, 0, 0, 0, nullptr, nullptr);
            if (!c) return failWith(gcMsgLoftSideFailed);
            interval.curves.push_back(c);
        }
        // The last interval wraps round to guide 0 as its second side.
        gcSurface_w* surface = gc_makeLoftSurface(int(interval.curves.size()), interval.curves.data(), guides[k],
                                                  guides[(k + 1) % g], params, closed, pointSections, endTangents,
                                                  startFaces, endFaces);
        if (!surface) return failWith(gcMsgLoftSideFailed);
        double u[2] = {0.0, 1.0}, v[2] = {0.0, 1.0};
        surface->parameterization(u, v, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        for (int t = 1; t < b - a; ++t) {
            // The vertex's share on the first real section is carried over to the surface's u
            // range: share 0.25 on u from 0 to 2 picks the iso-curve at u = 0.5. The interval's
            // two end vertices are left out, since guides run there.
            const double share = shareAt(interval.curves[0], vertices[size_t(t)]);
            gcCurve_w* iso = surface->getConstantParamCurve(0, u[0] + share * (u[1] - u[0]));
            if (!iso) {
                surface->destroy();
                return failWith(gcMsgLoftSideFailed);
            }
            if (P[size_t(a + t)]) P[size_t(a + t)]->destroy();
            P[size_t(a + t)] = iso;
        }
        surface->destroy();
    }

    for (int i = 0; i < m; ++i)
        if (P[size_t(i)]) replaceCurve(P[size_t(i)], asB(P[size_t(i)])->snapCtrlPointsToPlane(nullptr));
    const bool conditions = (endTangents && (endTangents[0].len() > kAbsentVector || endTangents[1].len() > kAbsentVector)) ||
                            (startFaces && !startFaces->IsEmpty()) || (endFaces && !endFaces->IsEmpty());
    if (conditions && std::all_of(P.begin(), P.begin() + m, [](gcCurve_w* c) { return c != nullptr; }))
        gc_makeBcurvesCompatible(m, P.data(), 0);
    // Snapping may have destroyed the curve that entry m shared with entry 0, so the alias is set
    // again before it is read.
    if (!startEdges) P[size_t(m)] = P[0];

    std::vector<gcBody_w*> sheets;
    auto dropSheets = [&]() {
        for (gcBody_w* s : sheets) s->destroy(0);
        sheets.clear();
    };
    for (int i = 0; i < m; ++i) {
        gcCurve_w* L = P[size_t(i)];
        // Entry m stays empty when start edges are given; the last sheet then closes against
        // position 0.
        gcCurve_w* R = P[size_t(i + 1)] ? P[size_t(i + 1)] : P[0];
        std::vector<gcEdge_w*> column(size_t(n), nullptr);
        std::vector<int> sense(size_t(n), 1);
        bool skip = false;
        for (int s = 0; s < n; ++s) {
            if (edges[s]) {
                column[size_t(s)] = edges[s][i];
                if (senses && senses[s]) sense[size_t(s)] = senses[s][i];
                if (startEdges && startEdges[s] && startEdges[s] == edges[s][i]) skip = true;
            } else if (L && R && L != R) {
                // A point section lies where the neighbouring position curves meet.
                mgPoint_c ls, le, rs, re;
                L->getEndPts(&ls, &le);
                R->getEndPts(&rs, &re);
                // This writes into the caller's points, which the sheet call below reads.
                points[s] = (ls - rs).len() <= kSameStart ? ls : le;
            }
        }
        if (skip) continue;
        std::vector<gcEdge_w*> scratch = column;  // the count thins its column in place
        // A column holding one and the same edge in all sections has no side to loft. A single
        // section would look like that too, hence the n > 1 test.
        if (n > 1 && gc_countDistinctColumnEdges(n, scratch.data()) == 1) continue;
        gcBody_w* sheet = nullptr;
        if (n == 1 || (n == 2 && closed)) {
            gcSurface_w* surface = gc_makeGuidedLoftSurfaceThroughEdges(n, column.data(), sense.data(), L, R, params,
                                                                        closed, 1, approx);
            sheet = surface ? surface->makeSheet(1, 0, 1) : nullptr;
            // The surface is destroyed here only when no sheet was made from it.
            if (surface && !sheet) surface->destroy();
        } else {
            suObList localStart, localEnd;
            gc_facesThroughColumnEnd(column.front(), startFaces, &localStart);
            gc_facesThroughColumnEnd(column.back(), endFaces, &localEnd);
            sheet = gc_makeLoftSheetThroughEdges(n, column.data(), sense.data(), L, R, points, bodyType, params,
                                                 closed, 1, approx, endTangents, &localStart, &localEnd);
        }
        if (!sheet) {
            dropSheets();
            return failWith(gcMsgLoftSideFailed);
        }
        // If section r is a point it has no edges to pass on, so its neighbour serves: section 1
        // for r = 0, otherwise r - 1.
        gcEdge_w* reference = r >= 0 && r < n && edges[r] ? edges[r][i] : nullptr;
        if (!reference) {
            const int other = r == 0 ? 1 : r - 1;
            reference = other >= 0 && other < n && edges[other] ? edges[other][i] : nullptr;
        }
        if (reference) reference->propagateEdgeIds(sheet, 0, nullptr, idOption, segments);
        sheets.push_back(sheet);
    }
    // failWith deletes this list as well, so it must not be called after this line.
    deleteTag(params);
    return gc_finishBlendSheets(sheets, n, m, edges, r, closed, join, bodyType, endTangents, startFaces, endFaces,
                                idOption, idOption, 1, nullptr, status);
}
