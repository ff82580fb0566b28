/*
 * Works on curves through the kernel: it orders loose ones into a chain, fits a B-spline to
 * points, collects a face's boundary edges and samples a curve span as a polyline. The routines
 * don't call one another; they share the constants and distance helpers here and send kernel work
 * through gc_kernelCall. Results are gathered in local vectors where their size or order changes
 * on the way. Kernel arrays are released with gc_MemoryFree, while arrays handed to the caller
 * come from new[].
 */
#include "geometry/gcCurveChain.h"
#include "brep/gcEdge.h"
#include "geometry/gcCurve.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcNumberList.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgPoint.h"
#include "mfc/CDWordArray.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Serves twice: as the angle limit handed to OUCOCU and as the unit in which the turn at a
// polyline's start is measured.
constexpr double kSpanAngle = 0.26179938779915;  // 15 degrees
constexpr double kShortChord = 1e-6;
constexpr double kFlatCurvature = 1e-6;

double dist(const mgPoint_c& a, const mgPoint_c& b) { return (a - b).len(); }

// The length an end tangent needs to match the fit's parameterisation: the end chord over the
// parameter step across it. The kernel's own parameters run by chord length (speed 1); a
// tangent scaled by the chord alone against those would overshoot and loop.
double endSpeed(const mgPoint_c& a, const mgPoint_c& b, const double* params, int i) {
    if (params == nullptr) return 1.0;
    // A chord of length 2 across a parameter step of 0.5 gives a speed of 4.
    const double step = params[i + 1] - params[i];
    return step > 0.0 ? dist(a, b) / step : 1.0;  // a bad step: the kernel refuses the parameters
}
}  // namespace

// Grows the chain from curve 0 until nothing touches its tail, turns the list round so that curve
// 0 is the tail again, and grows the other way. If curve 0 lies between curves 1 and 2, the list
// goes 0, 1, then 1, 0, then 1, 0, 2. A closed ring is used up by the first pass.
int chainCurves(int count, gcCurve_w** curves, CDWordArray* ids) {
    if (count <= 0 || curves == nullptr) return 0;
    if (count == 1) return 1;
    std::vector<DWORD> work(static_cast<size_t>(count), 0);
    // Curves beyond the end of ids keep the id 0, so ids can come back longer than it was.
    if (ids != nullptr)
        for (int i = 0; i < count && i < ids->GetSize(); ++i) work[i] = ids->GetAt(i);
    std::vector<mgPoint_c> starts(count), ends(count);
    for (int i = 0; i < count; ++i)
        if (curves[i] != nullptr) curves[i]->getEndPts(&starts[i], &ends[i]);

    std::vector<int> chain{0};
    std::vector<bool> used(static_cast<size_t>(count), false);
    used[0] = true;
    // Both ends of the tail are compared with both ends of each candidate, so curve direction
    // doesn't matter. Where several unused curves touch the tail, the lowest index wins. Marking
    // curves as used is what ends the loop on a ring.
    auto grow = [&] {
        for (;;) {
            int current = chain.back(), found = -1;
            for (int j = 0; j < count && found < 0; ++j) {
                if (used[j] || curves[j] == nullptr) continue;
                for (const mgPoint_c* p : {&starts[current], &ends[current]})
                    if (starts[j] == *p || ends[j] == *p) {
                        found = j;
                        break;
                    }
            }
            if (found < 0) return;
            used[found] = true;
            chain.push_back(found);
        }
    };
    grow();
    std::reverse(chain.begin(), chain.end());
    grow();

    std::vector<gcCurve_w*> ordered;
    std::vector<DWORD> orderedIds;
    for (int i : chain) {
        ordered.push_back(curves[i]);
        orderedIds.push_back(work[i]);
    }
    // The order was collected separately because writing into curves while still reading from it
    // would overwrite entries not yet placed.
    for (int i = 0; i < count; ++i) curves[i] = i < static_cast<int>(ordered.size()) ? ordered[i] : nullptr;
    if (ids != nullptr) {
        ids->RemoveAll();
        for (DWORD id : orderedIds) ids->Add(id);
    }
    return static_cast<int>(chain.size());
}

// Options travel as two parallel arrays, a token and its datum at the same index, so each token
// push needs its matching data push. Flag options carry 0, the others the tag of a kernel list.
void gc_makeBsplineFromPoints(int count, mgPoint_c* points, mgUnitVector_c* startTangent, mgUnitVector_c* endTangent,
                              double* params, int flag, gcCurve_w** curve, int* fault977) {
    // Outputs are reset before the arguments are checked, so an early return leaves no stale fault
    // or curve.
    if (fault977 != nullptr) *fault977 = 0;
    if (curve == nullptr) return;
    *curve = nullptr;
    if (points == nullptr || count < 2) return;
    std::vector<int> tokens, data;
    // These live at function scope because data holds nothing but their tags, which must stay
    // valid until CRSPPC has run.
    gcRealList_c paramList, startList, endList;
    if (flag) {
        tokens.push_back(edsps::FIT_OPT_ACCEPTED);
        data.push_back(0);
    }
    int n = count;
    // Five points whose last equals the first are fitted as four, and the first four parameters go
    // with them.
    bool closed = points[0] == points[count - 1];
    if (closed) --n;  // the kernel closes the curve itself
    if (params != nullptr) {
        paramList.add(n, params);
        tokens.push_back(edsps::FIT_OPT_PARAMETERS);
        data.push_back(paramList.getTag());
    }
    if (closed) {
        tokens.push_back(edsps::FIT_OPT_PERIODIC);
        data.push_back(0);
    } else {
        if (startTangent != nullptr) {
            mgVector_c d = mgVector_c(*startTangent) * endSpeed(points[0], points[1], params, 0);
            double v[3] = {d.x(), d.y(), d.z()};
            startList.add(3, v);
            tokens.push_back(edsps::FIT_OPT_START_DERIVATIVE);
            data.push_back(startList.getTag());
        }
        if (endTangent != nullptr) {
            // The index count - 2 picks the last parameter step, the one belonging to the last
            // chord.
            mgVector_c d = mgVector_c(*endTangent) * endSpeed(points[count - 2], points[count - 1], params, count - 2);
            double v[3] = {d.x(), d.y(), d.z()};
            endList.add(3, v);
            tokens.push_back(edsps::FIT_OPT_END_DERIVATIVE);
            data.push_back(endList.getTag());
        }
    }
    std::vector<double> xyz;
    for (int i = 0; i < n; ++i) xyz.insert(xyz.end(), {points[i].x, points[i].y, points[i].z});
    int nopts = static_cast<int>(tokens.size()), made = 0, ifail = 0;
    gc_kernelCall([&] { CRSPPC(&n, xyz.data(), &nopts, tokens.data(), data.data(), &made, &ifail); });
    if (ifail == edsps::FAULT_SPCURVE && fault977 != nullptr) *fault977 = 1;
    // The option lists die with their owners here.
    *curve = ifail == 0 ? gc_wrap<gcCurve_w>(made) : nullptr;
}

// Gives one entry per fin, so an edge that the loop runs along twice appears twice.
int gc_getOrderedEdges(int face, gcEdge_w*** edges) {
    if (face == 0 || edges == nullptr) return 0;
    int nLoops = 0;
    PK_LOOP_t* loops = nullptr;
    if (gc_kernelCall([&] { return PK_FACE_ask_loops(face, &nLoops, &loops); }) != 0) return 0;
    if (nLoops == 0) {
        gc_MemoryFree(loops);
        return 0;
    }
    PK_LOOP_t first = loops[0];
    gc_MemoryFree(loops);
    int nFins = 0;
    PK_FIN_t* fins = nullptr;
    if (gc_kernelCall([&] { return PK_LOOP_ask_fins(first, &nFins, &fins); }) != 0) return 0;
    // At least one slot is allocated, so a loop without fins returns 0 together with an array the
    // caller must still delete[].
    auto** out = new gcEdge_w*[nFins > 0 ? nFins : 1];
    for (int i = 0; i < nFins; ++i) {
        PK_ENTITY_t edge = 0;
        gc_kernelCall([&] { return PK_FIN_ask_edge(fins[i], &edge); });
        out[i] = gc_wrap<gcEdge_w>(edge);
    }
    gc_MemoryFree(fins);
    *edges = out;
    return nFins;
}

// The kernel's polyline passes through stages whose order matters: collinear points go, then near
// duplicates, then a sharp start is subdivided, and only then are tangents and curvatures
// evaluated, so that they match the final points.
int gc_getCurveSpanPoints(gcCurve_w* curve, double t0, double t1, double chordTolerance, mgPoint_c** points,
                          mgUnitVector_c** tangents, mgVector_c** curvatures) {
    if (points != nullptr) *points = nullptr;
    if (tangents != nullptr) *tangents = nullptr;
    if (curvatures != nullptr) *curvatures = nullptr;
    if (curve == nullptr || points == nullptr) return 0;
    double range[2] = {0.0, 0.0};
    int periodic = 0;
    curve->getEndParams(range, &periodic);
    double period = range[1] - range[0];
    // On a periodic curve the span runs on through the seam: with a range of 0 to 1, a span from
    // 0.8 to 0.2 becomes 0.8 to 1.2. On other curves the limits are swapped, so the points follow
    // the curve's direction, not the caller's order.
    if (t0 > t1) {
        if (periodic) t1 += period;
        else std::swap(t0, t1);
    }
    mgPoint_c p0, p1;
    if (!curve->getParamPnt(t0, &p0, nullptr, nullptr, nullptr) ||
        !curve->getParamPnt(t1, &p1, nullptr, nullptr, nullptr))
        return 0;

    int ct = curve->tag(), ifail = 0;
    double third = 0.0, angle = kSpanAngle;
    double a[3] = {p0.x, p0.y, p0.z}, b[3] = {p1.x, p1.y, p1.z};
    std::vector<mgPoint_c> pts;
    {
        gcRealList_c list;
        gc_kernelCall([&] { OUCOCU(&ct, a, b, &chordTolerance, &angle, &third, list, &ifail); });
        if (ifail != 0) return 0;
        // The list is flat, three reals to a point.
        int n = list.count() / 3;
        for (int i = 0; i < n; ++i) {
            double v[3];
            list.getAt(3 * i, 3, v);
            pts.emplace_back(v[0], v[1], v[2]);
        }
    }  // the kernel list is released here

    // A nearly straight short polyline keeps only its ends.
    if (pts.size() >= 3 && pts.size() <= 5) {
        const mgPoint_c first = pts.front(), last = pts.back();
        double chord = dist(last, first);
        // When the ends nearly coincide, da and db are almost equal for every point, so the second
        // test below would drop them all; such a closed polyline is left alone.
        if (chord >= kShortChord) {
            double tol = pts.size() == 3 ? 1e-9 : 1e-6;
            std::vector<mgPoint_c> kept{first};
            for (size_t i = 1; i + 1 < pts.size(); ++i) {
                double da = dist(pts[i], first), db = dist(last, pts[i]);
                // The first test finds points between the ends, the second points on the line
                // beyond an end. With ends at 0 and 10, a point at 4 gives 4 + 6 - 10 = 0 and one
                // at 12 gives |12 - 2| - 10 = 0.
                bool onLine = std::fabs(da + db - chord) <= tol || std::fabs(std::fabs(da - db) - chord) <= tol;
                if (!onLine) kept.push_back(pts[i]);
            }
            kept.push_back(last);
            pts.swap(kept);
        }
    }
    // Of two points closer than the short-chord limit the later one goes.
    {
        std::vector<mgPoint_c> kept;
        // Distance is taken from the last point kept, so a run of tiny steps still yields a point
        // once it has moved far enough.
        for (const mgPoint_c& p : pts)
            if (kept.empty() || dist(p, kept.back()) >= kShortChord) kept.push_back(p);
        pts.swap(kept);
    }
    // A polyline that turns sharply at its start is refined evenly in parameter.
    if (pts.size() > 3) {
        // Truncation after adding 0.1 rounds up just short of a multiple: a turn of 29 degrees
        // gives 2, one of 28 gives 1 and no refinement. The first corner alone decides k for the
        // whole polyline.
        int k = static_cast<int>(mg_AngleBetween(pts[1] - pts[0], pts[2] - pts[1]) / kSpanAngle + 0.1);
        if (k > 1) {
            std::vector<double> params;
            for (const mgPoint_c& p : pts) {
                double t = 0.0;
                curve->getPtParam(p, &t);
                // Past the seam the parameters start low again; adding the period keeps them
                // rising, so the interpolation below doesn't run backwards.
                if (periodic && !params.empty() && t < params.back() - 1e-12) t += period;
                params.push_back(t);
            }
            // The span's limits are already known, whereas a point on a seam fits either end of
            // the range.
            params.front() = t0;
            params.back() = t1;
            std::vector<mgPoint_c> refined{pts.front()};
            for (size_t i = 0; i + 1 < pts.size(); ++i) {
                // Each segment gets k - 1 new points: 5 points with k = 3 become 4 * 3 + 1 = 13,
                // less any that fail to evaluate.
                for (int j = 1; j < k; ++j) {
                    double t = params[i] + (params[i + 1] - params[i]) * j / k;
                    mgPoint_c q;
                    if (curve->getParamPnt(t, &q, nullptr, nullptr, nullptr)) refined.push_back(q);
                }
                refined.push_back(pts[i + 1]);
            }
            pts.swap(refined);
        }
    }

    std::vector<mgUnitVector_c> tans;
    std::vector<mgVector_c> curvs;
    if (tangents != nullptr || curvatures != nullptr) {
        // Points are filtered along with their vectors to keep the three arrays parallel. The
        // returned count can therefore be lower when vectors are asked for.
        std::vector<mgPoint_c> kept;
        for (const mgPoint_c& p : pts) {
            double xyz[3] = {p.x, p.y, p.z}, tan[3], nrm[3], bin[3], k = 0.0;
            gc_kernelCall([&] { ENPOGC(&ct, xyz, tan, nrm, bin, &k, &ifail); });
            if (ifail != 0) continue;  // a point that cannot be evaluated is dropped
            kept.push_back(p);
            tans.push_back(mgUnitVector_c(tan));
            // A straight stretch has no definite normal, so the vector is set to zero there.
            curvs.push_back(k < kFlatCurvature ? mgVector_c(0, 0, 0) : mgVector_c(nrm[0], nrm[1], nrm[2]) * k);
        }
        pts.swap(kept);
    }
    int n = static_cast<int>(pts.size());
    // The outputs were nulled on entry, so the caller has nothing to free here.
    if (n == 0) return 0;
    *points = new mgPoint_c[n];
    std::copy(pts.begin(), pts.end(), *points);
    if (tangents != nullptr) {
        *tangents = new mgUnitVector_c[n];
        std::copy(tans.begin(), tans.end(), *tangents);
    }
    if (curvatures != nullptr) {
        *curvatures = new mgVector_c[n];
        std::copy(curvs.begin(), curvs.end(), *curvatures);
    }
    return n;
}
