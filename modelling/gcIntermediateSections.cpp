// Intermediate sections: path sampling, moving the two sections to a sample point, and the
// morph of their edges pair by pair.
#include "modelling/gcIntermediateSections.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "geometry/gcBcurve.h"
#include "geometry/gcBcurveInternal.h"
#include "geometry/gcCircle.h"
#include "geometry/gcCurve.h"
#include "geometry/gcLine.h"
#include "geometry/gcProjection.h"
#include "geometry/gcWireBody.h"
#include "edsps/ki.h"
#include "kernel/gcEnt.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcMessageIds.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgXform.h"
#include "modelling/gcGuidedSweepFrames.h"
#include "modelling/gcLoftDriver.h"
#include "modelling/gcSectionCounts.h"
#include "modelling/gcSectionOrder.h"
#include "modelling/gcSectionVertices.h"
#include "zepmfcu/suContainers.h"
#include "zepmfcu/utStatus.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {
// Lengths in model units: two points closer than this count as the same point, which decides
// closed edges, matching ends and whether the sample lies on an edge.
constexpr double kOn = 1e-6;
// Compared with curvature, not length: below 1e-6, a bend radius above a million units, the path
// counts as straight.
constexpr double kStraight = 1e-6;
constexpr double kShort = 1e-6;

// The unit vector of v, or v itself when it is too short to have a direction.
mgVector_c unitOr(const mgVector_c& v) {
    const double l = v.len();
    // The result has length 1 or practically 0 and nothing between, so callers detect a missing
    // direction by testing len() < 0.5.
    return l > 1e-12 ? v / l : v;
}

// A null body counts zero edges, so a point section is never the richer of the two.
int edgeCountOf(gcBody_w* body) {
    int n = 0;
    gcEdge_w** edges = nullptr;
    if (body != nullptr) body->getEdges(&n, &edges);
    gc_MemoryFree(edges);
    return n;
}

// Returns the zero vector when there is no body or no face; callers replace or test it before
// using it as a direction.
mgVector_c faceNormal(gcBody_w* body) {
    gcFace_w* face = body != nullptr ? body->getFirstFace() : nullptr;
    return face != nullptr ? unitOr(face->normal()) : mgVector_c();
}

// The path's unit tangent and principal normal at the point (the normal zero where the path is
// nearly straight); false on a kernel fault.
bool pathFrameAt(gcCurve_w* path, const mgPoint_c& p, mgVector_c* tangent, mgVector_c* normal) {
    int curve = gc_tagOf(path), ifail = 0;
    double t[3] = {0, 0, 0}, k[3] = {0, 0, 0}, b[3] = {0, 0, 0}, curvature = 0.0;
    const double at[3] = {p.x, p.y, p.z};
    // The kernel works on tags and plain arrays, so the point is unpacked first and the results
    // are copied back only when ifail is zero. On a fault the outputs stay untouched.
    gc_kernelCall([&] { ENPOGC(&curve, at, t, k, b, &curvature, &ifail); });
    if (ifail != 0) return false;
    *tangent = mgVector_c(t[0], t[1], t[2]);
    *normal = std::fabs(curvature) < kStraight ? mgVector_c() : mgVector_c(k[0], k[1], k[2]);
    return true;
}

// Gives the ends in walking order, so that the start of one edge is blended with the start of its
// partner. An absent edge has both ends on its section point.
void walkEnds(gcEdge_w* e, int sense, const mgPoint_c& sectionPoint, mgPoint_c* start, mgPoint_c* end) {
    if (e == nullptr) {
        *start = *end = sectionPoint;
        return;
    }
    e->getEndPts(start, end);
    // A zero sense means the walk runs against the edge.
    if (!sense) std::swap(*start, *end);
}

mgPoint_c midOf(gcEdge_w* e) {
    mgPoint_c m;
    e->getMidData(&m, nullptr, nullptr);
    return m;
}

bool isClosed(gcEdge_w* e) {
    mgPoint_c a, b;
    e->getEndPts(&a, &b);
    return a.isSame(b, kOn);
}

bool passesThrough(gcEdge_w* e, const mgPoint_c& sectionPoint, const mgPoint_c& sample) {
    // An absent edge is just its section point, so it passes through the sample only when the two
    // coincide.
    return e != nullptr ? e->isPointOn(sample, kOn) != 0 : sectionPoint.isSame(sample, kOn);
}

// The edge of a wire body made along a copy of the curve; the curve is deleted.
gcEdge_w* edgeOf(gcCurve_w* curve) {
    // A null curve passes through as null, so callers can hand over the result of a maker without
    // testing it first.
    if (curve == nullptr) return nullptr;
    gcEdge_w* e = curve->makeEdge();
    curve->destroy();
    return e;
}

void destroyEdgeBody(gcEdge_w* e) {
    // The edge goes with its wire body, so the pointer must not be used afterwards.
    if (e != nullptr && e->getBody() != nullptr) e->getBody()->destroy();
}

// A perpendicular of the unit vector (for axes that a circle does not give).
mgVector_c anyPerpendicular(const mgVector_c& n) {
    // The X axis is used unless n lies nearly along it, which keeps the cross product well away
    // from zero length: at n.x = 0.9 it is still about 0.44 long.
    const mgVector_c a = std::fabs(n.x()) < 0.9 ? mgVector_c(1, 0, 0) : mgVector_c(0, 1, 0);
    return unitOr(n * a);
}

// Blends pairs whose larger kind is a circle. s and e are the already blended ends in the new
// plane; coinciding ends give a full circle, others an arc.
gcEdge_w* blendCircles(double f, const mgPoint_c& sample, const mgVector_c& n, gcEdge_w** edges,
                       const mgPoint_c* sectionPoints, mgPoint_c s, mgPoint_c e, bool through) {
    mgPoint_c centres[2];
    double radii[2] = {0.0, 0.0};
    for (int i = 0; i < 2; ++i) {
        mgUnitVector_c axis;
        // Anything without circle data gets a substitute centre: the section point for an absent
        // edge, the midpoint for a line.
        if (edges[i] == nullptr)
            centres[i] = sectionPoints[i];
        else if (!edges[i]->getCircleData(&radii[i], &centres[i], &axis))
            centres[i] = midOf(edges[i]);
    }
    mgPoint_c m = gc_blendSectionPoint(f, centres[0], centres[1], sample, n);
    // When both edges pass through the sample, the distance from the centre to it becomes the
    // radius, so the new circle does too. Otherwise the radii are blended: 4 and 8 at f = 0.25
    // give 0.75 * 4 + 0.25 * 8 = 5.
    const double r = through ? (sample - m).len() : (1.0 - f) * radii[0] + f * radii[1];
    if (r < kShort) return nullptr;
    if (s.isSame(e, kOn)) {
        // The blended start need not lie on the new circle, so it is pushed out or in along its
        // ray from the centre. A start at the centre has no ray and gives no edge.
        const mgVector_c d = unitOr(s - m);
        if (d.len() < 0.5) return nullptr;
        s = m + d * r;
        return edgeOf(gcCircle_w::make(m, mgUnitVector_c(n), r, s, s));
    }
    const mgPoint_c c = s + (e - s) * 0.5;
    mgVector_c u = n * (e - s);
    if (((m - c) % u) < 0.0) u = -u;
    if (u.len() < 1e-12) return nullptr;
    m = c + unitOr(u) * r;
    s = m + unitOr(s - m) * r;
    e = m + unitOr(e - m) * r;
    mgVector_c axis = -n;
    if (((c - m) % u) < 0.0) axis = -axis;
    gcCircle_w* circle = gcCircle_w::make(m, mgUnitVector_c(axis), r, nullptr);
    if (circle == nullptr) return nullptr;
    // The full circle serves just to make the trimmed curve and is destroyed here; the arc itself
    // is destroyed by edgeOf.
    gcCurve_w* arc = gcTrimmedCurve_w::make(circle, s, e);
    circle->destroy();
    return edgeOf(arc);
}

// The minor direction is not kept, because blendEllipses rebuilds it from the new plane normal and
// the blended major direction. The defaults describe a point: zero radii and no direction.
struct EllipseData {
    mgPoint_c centre;
    mgVector_c major;
    double r1 = 0.0, r2 = 0.0;
};

EllipseData ellipseOf(gcEdge_w* e, const mgPoint_c& sectionPoint) {
    EllipseData d;
    if (e == nullptr) {
        d.centre = sectionPoint;
        return d;
    }
    mgUnitVector_c major, minor, axis;
    double radius = 0.0;
    if (e->getEllipseData(&d.centre, &major, &minor, &d.r1, &d.r2)) {
        d.major = major;
    } else if (e->getCircleData(&radius, &d.centre, &axis)) {
        // A circle has no preferred direction, so major stays zero and the partner's major axis
        // alone decides the blended one.
        d.r1 = d.r2 = radius;
    } else {
        // A line is treated as a flat ellipse: a line of length 10 gets its midpoint as centre, r1
        // = 5, r2 = 0 and its own direction as major axis.
        mgPoint_c a, b;
        e->getEndPts(&a, &b);
        d.centre = a + (b - a) * 0.5;
        d.r1 = (b - a).len() / 2.0;
        d.major = unitOr(b - a);
    }
    return d;
}

gcEdge_w* blendEllipses(double f, const mgPoint_c& sample, const mgVector_c& n, gcEdge_w** edges,
                        const mgPoint_c* sectionPoints, const mgPoint_c& s, const mgPoint_c& e, bool through) {
    if (!s.isSame(e, kOn)) return nullptr;  // only closed elliptic blends are made
    EllipseData a = ellipseOf(edges[0], sectionPoints[0]), b = ellipseOf(edges[1], sectionPoints[1]);
    // An axis and its opposite describe the same ellipse. Without the turn, two nearly opposite
    // directions would cancel near f = 0.5 or swing the blend the wrong way round.
    if ((a.major % b.major) < 0.0) b.major = -b.major;
    const mgPoint_c u = gc_blendSectionPoint(f, a.centre, b.centre, sample, n);
    mgVector_c B = unitOr(a.major * (1.0 - f) + b.major * f);
    // The blended axis may lean out of the new section plane, so its part along n is removed. If
    // nothing usable remains, a perpendicular of n takes its place.
    B = unitOr(B - n * (B % n));
    if (B.len() < 0.5) B = anyPerpendicular(n);
    const mgVector_c V = unitOr(n * B);
    double R1 = (1.0 - f) * a.r1 + f * b.r1, R2 = (1.0 - f) * a.r2 + f * b.r2;
    // A radius blended down to nothing makes no ellipse; the null lets the caller try B-splines.
    if (R1 < kShort || R2 < kShort) return nullptr;
    if (through) {
        // Scaled by the root of the ellipse's equation at the sample point, which puts the
        // sample point on the new ellipse.
        const double x = (sample - u) % B, y = (sample - u) % V;
        // With radii 4 and 2 and the sample at x = 2, y = 2, k is the root of 0.25 + 1, about
        // 1.118. The radii become 4.472 and 2.236, and the equation then gives 0.2 + 0.8 = 1. A
        // sample at the centre gives k = 0 and leaves the radii alone.
        const double k = std::sqrt((x / R1) * (x / R1) + (y / R2) * (y / R2));
        if (k > kShort) {
            R1 *= k;
            R2 *= k;
        }
    }
    const mgVector_c w = unitOr(s - u);
    // w is a unit vector in the plane, so its parts along B and V serve as cosine and sine, which
    // puts the start on the ellipse. Start and end are the same point because the edge is closed.
    const mgPoint_c start = u + B * (R1 * (w % B)) + V * (R2 * (w % V));
    return gcEdge_w::makeEllipticalArc(u, start, start, mgUnitVector_c(B), mgUnitVector_c(V), mgUnitVector_c(n), R1,
                                       R2);
}

// A B-curve copy of the edge in walking order starting at the section point when it is closed.
gcCurve_w* walkCurve(gcEdge_w* e, int sense, const mgPoint_c& sectionPoint) {
    const bool closed = isClosed(e);
    // This changes the edge's own body, which is why blending runs on copies of the sections.
    // Starting both closed curves at their section points makes equal control point indices
    // correspond, so the blend does not twist.
    if (closed) e->splitAtPoint(sectionPoint, nullptr, nullptr);
    const int type = e->curveType();
    const int convert = closed && (type == gcEnt_w::circleType() || type == gcEnt_w::ellipseType()) ? 1 : 0;
    gcCurve_w* copy = e->makeCurveCopy(sense, convert, 1.0);
    if (copy == nullptr) return nullptr;
    gcCurve_w* smooth = static_cast<gcBcurve_w*>(copy)->processC0Knots(1, 4, 0.05, 0);
    // The call may give back the same curve, a new one or null. The old copy is destroyed only
    // when a different curve replaces it, so one curve is left to own.
    if (smooth != nullptr && smooth != copy) {
        copy->destroy();
        copy = smooth;
    }
    return copy;
}
}  // namespace

mgPoint_c gc_blendSectionPoint(double f, mgPoint_c a, mgPoint_c b, mgPoint_c centre, mgVector_c normal) {
    // Working relative to centre turns the projection into dropping the part along normal, which
    // must have unit length. For a = (0,0,0), b = (10,0,4), f = 0.5, centre (0,0,1) and normal Z,
    // w is (5,0,1) and the result (5,0,1).
    const mgVector_c w = (a - centre) * (1.0 - f) + (b - centre) * f;
    return centre + w - normal * (w % normal);
}

gcEdge_w* gc_blendEdgePairAnalytic(double f, mgPoint_c sample, mgVector_c n, gcEdge_w** edges, int* senses,
                                   mgPoint_c* sectionPoints) {
    int type = gcEnt_w::lineType();
    mgPoint_c starts[2], ends[2];
    for (int i = 0; i < 2; ++i) {
        if (edges[i] != nullptr) {
            const int t = edges[i]->curveType();
            // Other curve kinds give null without a status, which is the cue for
            // gc_makeIntermediateSection to retry with B-splines.
            if (t != gcEnt_w::lineType() && t != gcEnt_w::circleType() && t != gcEnt_w::ellipseType()) return nullptr;
            // The larger type code wins, so the order of the codes decides which blend is used: a
            // line paired with a circle goes to blendCircles. Absent edges leave the type alone.
            if (t > type) type = t;
        }
        walkEnds(edges[i], senses[i], sectionPoints[i], &starts[i], &ends[i]);
    }
    const mgPoint_c s = gc_blendSectionPoint(f, starts[0], starts[1], sample, n);
    const mgPoint_c e = gc_blendSectionPoint(f, ends[0], ends[1], sample, n);
    // Lines whose blended ends coincide would make an edge of no length, so they give none.
    if (type == gcEnt_w::lineType()) return s.isSame(e, kOn) ? nullptr : edgeOf(gc_makeTrimmedLine(s, e));
    const bool through = passesThrough(edges[0], sectionPoints[0], sample) &&
                         passesThrough(edges[1], sectionPoints[1], sample);
    if (type == gcEnt_w::circleType()) return blendCircles(f, sample, n, edges, sectionPoints, s, e, through);
    return blendEllipses(f, sample, n, edges, sectionPoints, s, e, through);
}

gcEdge_w* gc_blendEdgePairBspline(double f, mgPoint_c sample, mgVector_c n, gcEdge_w** edges, int* senses,
                                  mgPoint_c* sectionPoints) {
    gcCurve_w* curves[2] = {nullptr, nullptr};
    // Destroys the curve copies that exist so far; each exit taken before the data has been read
    // needs it.
    auto release = [&] {
        for (gcCurve_w* c : curves)
            if (c != nullptr) c->destroy();
    };
    for (int i = 0; i < 2; ++i)
        if (edges[i] != nullptr && (curves[i] = walkCurve(edges[i], senses[i], sectionPoints[i])) == nullptr) {
            release();
            return nullptr;
        }
    const bool through = passesThrough(edges[0], sectionPoints[0], sample) &&
                         passesThrough(edges[1], sectionPoints[1], sample);
    // Control points can be blended index by index only when both curves share order and knots. A
    // single curve needs no partner to match.
    if (curves[0] != nullptr && curves[1] != nullptr && !gc_makeBcurvesCompatible(2, curves, 0)) {
        release();
        return nullptr;
    }
    gcBcurveData_c data[2];
    bool present[2] = {false, false};
    for (int i = 0; i < 2; ++i)
        if (curves[i] != nullptr) {
            if (!gc_readBcurve(gc_tagOf(curves[i]), &data[i])) {
                release();
                return nullptr;
            }
            present[i] = true;
        }
    // From here on the code works on the data that was read, so the curves are no longer needed.
    release();
    if (!present[0] && !present[1]) return nullptr;
    const int ref = present[0] ? 0 : 1;
    // The loops below index both control arrays with one count and one stride, so a difference in
    // any of these would pair the wrong numbers.
    if (present[0] && present[1] &&
        (data[0].nCtrl != data[1].nCtrl || data[0].dim != data[1].dim || data[0].order != data[1].order))
        return nullptr;
    // Order and knots are taken over from the reference curve; only the control points are
    // overwritten.
    gcBcurveData_c out = data[ref];
    const int dim = out.dim;
    auto pointOf = [&](int i, int k) {
        // An absent edge acts as a curve with all its control points on the section point, so its
        // partner shrinks towards that point.
        if (!present[i]) return sectionPoints[i];
        const double* c = &data[i].ctrl[size_t(k * dim)];
        // With dim 4 the stored coordinates are already multiplied by the weight, so they are
        // divided to get the real point.
        const double w = dim == 4 ? c[3] : 1.0;
        return mgPoint_c(c[0] / w, c[1] / w, c[2] / w);
    };
    auto weightOf = [&](int i, int k) { return present[i] && dim == 4 ? data[i].ctrl[size_t(k * dim + 3)] : 1.0; };
    for (int k = 0; k < out.nCtrl; ++k) {
        const mgPoint_c p = gc_blendSectionPoint(f, pointOf(0, k), pointOf(1, k), sample, n);
        // Points and weights are blended separately and multiplied together again for storage.
        // Weights 1 and 0.5 at f = 0.5 give 0.75, so a blended x of 4 is stored as 3.
        const double w = dim == 4 ? (1.0 - f) * weightOf(0, k) + f * weightOf(1, k) : 1.0;
        double* c = &out.ctrl[size_t(k * dim)];
        c[0] = p.x * w;
        c[1] = p.y * w;
        c[2] = p.z * w;
        if (dim == 4) c[3] = w;
    }
    gcBcurve_w* curve = gc_makeBcurve(out);
    if (curve == nullptr) return nullptr;
    if (through) {
        mgPoint_c nearest;
        double t = 0.0;
        if (curve->getNearestPt(sample, &t, &nearest, nullptr) && !nearest.isSame(sample, kOn)) {
            const mgVector_c miss = sample - nearest;
            // An open edge keeps its end points so that it still meets its neighbours in the
            // section. In a closed one all points move, first and last alike, so it stays closed.
            const bool keepEnds = !isClosed(edges[ref]);
            for (int k = 0; k < out.nCtrl; ++k) {
                if (keepEnds && (k == 0 || k == out.nCtrl - 1)) continue;
                double* c = &out.ctrl[size_t(k * dim)];
                const double w = dim == 4 ? c[3] : 1.0;
                // The shift is multiplied by the weight because the stored coordinates are.
                for (int j = 0; j < 3; ++j) c[j] += miss.component(j) * w;
            }
            gcBcurve_w* moved = gc_makeBcurve(out);
            // If the shifted curve cannot be made, the unshifted one is kept.
            if (moved != nullptr) {
                curve->destroy();
                curve = moved;
            }
        }
    }
    return edgeOf(curve);
}

gcBody_w* gc_blendSectionBodies(double f, gcBody_w* copy1, gcBody_w* copy2, mgPoint_c sample, mgPoint_c* moved,
                                mgPoint_c* startEdgePoints, int useBsplines, int richer, mgUnitVector_c* normalOut,
                                mgPoint_c* pointOut, utStatus_c* status) {
    if (copy1 == nullptr && copy2 == nullptr) return nullptr;
    mgVector_c nA = faceNormal(copy1), nB = faceNormal(copy2);
    // A missing section has a zero normal and borrows the other's, so the blend below yields that
    // normal at each fraction.
    if (copy1 == nullptr) nA = nB;
    if (copy2 == nullptr) nB = nA;
    // The two sheets may face opposite ways; without the turn their normals would cancel near f =
    // 0.5.
    if ((nA % nB) < 0.0) nB = -nB;
    const mgVector_c n = unitOr(nA * (1.0 - f) + nB * f);
    if (n.len() < 0.5) return nullptr;
    // Written before the later steps can fail, so the value means something only when a body is
    // returned.
    if (normalOut != nullptr) *normalOut = mgUnitVector_c(n);

    gcBody_w* copies[2] = {copy1, copy2};
    gcEdge_w* starts[2] = {nullptr, nullptr};
    if (startEdgePoints != nullptr)
        for (int i = 0; i < 2; ++i)
            if (copies[i] != nullptr) starts[i] = gc_findEdgeByPoints(copies[i], startEdgePoints + 3 * i);
    int counts[2] = {0, 0};
    gcEdge_w** lists[2] = {nullptr, nullptr};
    int* senses[2] = {nullptr, nullptr};
    // Frees the list arrays on every return below. It refers to the variables rather than to their
    // present contents, so whatever they hold at the end is what gets deleted.
    struct Lists {
        gcEdge_w*** e;
        int** s;
        ~Lists() {
            for (int i = 0; i < 2; ++i) {
                delete[] e[i];
                delete[] s[i];
            }
        }
    } owned{lists, senses};
    utStatus_c listed;
    gc_getSectionEdgeLists(&listed, 2, copies, moved, startEdgePoints != nullptr ? starts : nullptr, counts, lists,
                           senses);
    if (!listed.isOk()) {
        if (status != nullptr) *status = listed;
        return nullptr;
    }
    // Start edges are needed to begin the listing and are taken out afterwards, so they get no
    // counterpart in the new section.
    if (startEdgePoints != nullptr) gc_removeStartEdges(2, starts, counts, lists, senses);
    int r = richer ? 1 : 0;
    if (counts[r] == 0) r = 1 - r;
    // Read before the lists are padded, so richer has to name the section with more edges, or part
    // of the other list would not be blended.
    const int m = counts[r];
    if (m == 0) return nullptr;
    // An empty list is left alone here: each edge of the other section is then blended with the
    // missing section's point.
    if (counts[0] > 0 && counts[1] > 0 && counts[0] != counts[1]) {
        int most = 0;
        gc_getSectionEdgeCountSummary(2, counts, lists, &most, nullptr, nullptr);
        // The shorter list has to be brought to the length of the longer one before the counts are
        // equalised.
        gc_padSectionEdgeLists(2, most, counts, lists, senses);
        if (!gc_equaliseSectionEdgeCounts(2, counts, moved, lists, senses)) {
            if (status != nullptr) *status = utStatus_c(gcMsgLoftNoCorrespondence, utSeverityWarning);
            return nullptr;
        }
    }
    const mgPoint_c q = gc_blendSectionPoint(f, moved[0], moved[1], sample, n);
    // With two edges on each side the walk order can pair the opposite ones. The pairing with the
    // nearer midpoint is taken, and the senses move along with their edges.
    if (counts[0] == 2 && counts[1] == 2) {
        const mgPoint_c m0 = midOf(lists[0][0]);
        if ((m0 - midOf(lists[1][0])).len() > (m0 - midOf(lists[1][1])).len()) {
            std::swap(lists[1][0], lists[1][1]);
            std::swap(senses[1][0], senses[1][1]);
        }
    }
    std::vector<gcEdge_w*> made;
    auto dropMade = [&] {
        for (gcEdge_w* e : made) destroyEdgeBody(e);
    };
    for (int i = 0; i < m; ++i) {
        gcEdge_w* pair[2] = {lists[0] != nullptr ? lists[0][i] : nullptr, lists[1] != nullptr ? lists[1][i] : nullptr};
        int pairSenses[2] = {lists[0] != nullptr ? senses[0][i] : 1, lists[1] != nullptr ? senses[1][i] : 1};
        gcEdge_w* e = useBsplines ? gc_blendEdgePairBspline(f, sample, n, pair, pairSenses, moved)
                                  : gc_blendEdgePairAnalytic(f, sample, n, pair, pairSenses, moved);
        if (e == nullptr) {
            // One failed pair gives up the whole section, since the wire would have a gap; edges
            // already made are destroyed.
            dropMade();
            return nullptr;
        }
        made.push_back(e);
    }
    if (pointOut != nullptr) {
        // A single closed edge has no real corner, so its closest point to the blended section
        // point is used. Otherwise the nearest edge end is taken, which keeps the section point on
        // a vertex.
        if (m == 1 && isClosed(made[0])) {
            mgPoint_c nearest = q;
            made[0]->closestPointOn(q, &nearest, nullptr, nullptr, nullptr);
            *pointOut = nearest;
        } else {
            double best = -1.0;
            for (gcEdge_w* e : made) {
                mgPoint_c ends[2];
                e->getEndPts(&ends[0], &ends[1]);
                for (const mgPoint_c& p : ends)
                    if (best < 0.0 || (p - q).len() < best) {
                        best = (p - q).len();
                        *pointOut = p;
                    }
            }
        }
    }
    gcBody_w* body = gc_makeBodyFromEdges(m, made.data(), 0, 0, nullptr, 1);
    if (body != nullptr) {
        int nb = 0;
        gcEdge_w** bodyEdges = nullptr;
        body->getEdges(&nb, &bodyEdges);
        int shift = 0;
        if (startEdgePoints == nullptr && nb > 0) {
            mgPoint_c a, b;
            made[0]->getEndPts(&a, &b);
            const mgPoint_c mid = midOf(made[0]);
            for (int k = 0; k < nb; ++k) {
                mgPoint_c c, d;
                bodyEdges[k]->getEndPts(&c, &d);
                // The body's edges may run either way, so the ends are compared in both orders.
                // The midpoint is compared too, because two arcs can share both ends.
                const bool ends = (c.isSame(a, kOn) && d.isSame(b, kOn)) || (c.isSame(b, kOn) && d.isSame(a, kOn));
                if (ends && midOf(bodyEdges[k]).isSame(mid, kOn)) {
                    shift = k;
                    break;
                }
            }
        }
        for (int k = 0; k < nb; ++k) {
            gcEdge_w* source = lists[r][(k + shift) % m];
            // A list place may be null and an id of zero means none; the new edge is then left as
            // it is.
            const unsigned long id = source != nullptr ? source->getId() : 0;
            if (id != 0) bodyEdges[k]->assignId(id);
        }
        gc_MemoryFree(bodyEdges);
    }
    // The made edges are destroyed on success as well, so nothing after this may use them.
    dropMade();
    return body;
}

gcBody_w* gc_makeIntermediateSection(double f, gcCurve_w* path, mgPoint_c* sectionPoints, mgPoint_c sample,
                                     mgPoint_c* pathPoints, gcBody_w* section1, gcBody_w* section2,
                                     gcEdge_w** startEdgePair, int richer, mgPoint_c* newSectionPoint,
                                     mgUnitVector_c* newNormal, utStatus_c* status) {
    mgVector_c T, K, D[2], Ks[2];
    if (!pathFrameAt(path, sample, &T, &K)) return nullptr;
    gcBody_w* sections[2] = {section1, section2};
    for (int i = 0; i < 2; ++i) {
        if (!pathFrameAt(path, pathPoints[i], &D[i], &Ks[i])) return nullptr;
        // A point section has no plane and keeps the path's own tangent and normal as its frame.
        if (sections[i] == nullptr) continue;
        mgVector_c N = faceNormal(sections[i]);
        // The section's own normal, turned to run with the path, replaces the tangent. A section
        // standing askew to the path is therefore carried to lie perpendicular to it at the
        // sample.
        if ((D[i] % N) < 0.0) N = -N;
        D[i] = N;
        // The side vector must lie in the section's plane, so its part along N is removed. A
        // remainder too short to scale stays short, which gc_makeSectionFrameXform recognises.
        Ks[i] = Ks[i] - N * (N % Ks[i]);
        if (Ks[i].len() > kShort) Ks[i] = unitOr(Ks[i]);
    }
    mgPoint_c moved[2];
    mgPoint_c edgePoints[6];
    gcBody_w* copies[2] = {nullptr, nullptr};
    auto release = [&] {
        for (gcBody_w* c : copies)
            if (c != nullptr) c->destroy();
    };
    for (int i = 0; i < 2; ++i) {
        const mgXform_c X = gc_makeSectionFrameXform(pathPoints[i], mgUnitVector_c(D[i]), Ks[i], sample,
                                                     mgUnitVector_c(T), K);
        moved[i] = sectionPoints[i] * X;
        if (startEdgePair != nullptr && startEdgePair[i] != nullptr) {
            startEdgePair[i]->getEndPts(&edgePoints[3 * i], &edgePoints[3 * i + 1]);
            edgePoints[3 * i + 2] = midOf(startEdgePair[i]);
            // The start edge's points must move with the copy, or they would no longer be found on
            // it.
            for (int k = 0; k < 3; ++k) edgePoints[3 * i + k] = edgePoints[3 * i + k] * X;
        }
        if (sections[i] == nullptr) continue;
        // The given sections stay in place, since each further sample starts from them again.
        copies[i] = sections[i]->copy(1, 0);
        if (copies[i] == nullptr || !copies[i]->applyXform(X)) {
            release();
            return nullptr;
        }
        // Both sheets are turned to face along the path, so their edge walks run the same way
        // round.
        if ((faceNormal(copies[i]) % T) < 0.0) copies[i]->negate();
    }
    mgPoint_c* starts = startEdgePair != nullptr ? edgePoints : nullptr;
    gcBody_w* body = gc_blendSectionBodies(f, copies[0], copies[1], sample, moved, starts, 0, richer, newNormal,
                                           newSectionPoint, status);
    // The B-spline attempt follows a failure without a status, that is, a pair the analytic blend
    // could not make. A failing status ends the attempts; with a null status pointer the retry is
    // made in either case.
    if (body == nullptr && (status == nullptr || status->isOk()))
        body = gc_blendSectionBodies(f, copies[0], copies[1], sample, moved, starts, 1, richer, newNormal,
                                     newSectionPoint, status);
    release();
    if (body != nullptr) body->simplify();
    return body;
}

void gc_makeIntermediateSections(utStatus_c* status, double factor, gcCurve_w* path, mgPoint_c* sectionPoints,
                                 gcBody_w* section1, gcBody_w* section2, gcEdge_w** startEdgePair,
                                 suObList* sections, suDynamicArray<mgPoint_c>* points,
                                 suDynamicArray<mgPoint_c>* normals) {
    if (path == nullptr || sectionPoints == nullptr || sections == nullptr || points == nullptr) return;
    // A path of length 200 with factor 1 is tessellated within 2 units; a smaller factor gives
    // more samples and so more sections.
    const double tol = path->getLength(nullptr) * factor * 0.01;
    gcBody_w* pair[2] = {section1, section2};
    double t[2] = {0.0, 0.0};
    mgPoint_c pathPoints[2];
    for (int i = 0; i < 2; ++i) {
        gcFace_w* face = pair[i] != nullptr ? pair[i]->getFirstFace() : nullptr;
        // Without a face, or when the path misses it, the point of the path nearest to the section
        // point is used.
        if (face == nullptr || !path->getFaceIntersections(face, &sectionPoints[i], &pathPoints[i], &t[i]))
            path->getNearestPt(sectionPoints[i], &t[i], &pathPoints[i], nullptr);
    }
    bool reversed = false;
    if (t[0] > t[1]) {
        mgPoint_c a, b;
        path->getEndPts(&a, &b);
        if (a.isSame(b, kOn)) {
            double range[2] = {0.0, 0.0};
            path->getEndParams(range, nullptr);
            // On a closed path the stretch runs on across the seam: with a range of 0 to 1,
            // parameters 0.8 and 0.3 become 0.8 and 1.3.
            t[1] += range[1] - range[0];
        } else {
            // The tessellation runs from the lower to the higher parameter; the points are turned
            // round afterwards so that fractions still count from section 1.
            std::swap(t[0], t[1]);
            reversed = true;
        }
    }
    suDynamicArray<mgPoint_c> polyline;
    path->tesselate(t[0], t[1], &polyline, tol);
    std::vector<mgPoint_c> p;
    for (int k = 0; k < polyline.getSize(); ++k) p.push_back(polyline[k]);
    if (reversed) std::reverse(p.begin(), p.end());
    // The first and last points are the given sections' places, so with fewer than three there is
    // nothing in between.
    if (p.size() < 3) return;
    double length = 0.0;
    // Length is summed along the chords, as s is below, so the two agree: chords of 3, 5 and 2
    // give fractions 0.3 and 0.8.
    for (size_t k = 1; k < p.size(); ++k) length += (p[k] - p[k - 1]).len();
    if (length <= 0.0) return;
    const int richer = edgeCountOf(section1) < edgeCountOf(section2) ? 1 : 0;
    double s = 0.0;
    for (size_t k = 1; k + 1 < p.size(); ++k) {
        s += (p[k] - p[k - 1]).len();
        mgPoint_c point;
        mgUnitVector_c normal;
        utStatus_c made;
        gcBody_w* body = gc_makeIntermediateSection(s / length, path, sectionPoints, p[k], pathPoints, section1,
                                                    section2, startEdgePair, richer, &point, &normal, &made);
        if (!made.isOk()) {
            // A section that comes with a failing status is not handed out.
            if (body != nullptr) body->destroy();
            if (status != nullptr) *status = made;
            return;
        }
        if (body == nullptr) continue;
        // Point and normal are added only together with their body, so equal indices in the lists
        // belong to the same section.
        if (sections->addUnique(reinterpret_cast<CObject*>(body))) {
            points->Add(point);
            if (normals != nullptr) normals->Add(mgPoint_c(normal.x(), normal.y(), normal.z()));
        }
    }
}
