// Test support for lofts through section edges: section curves and edges made through the
// kernel (polylines, cubics, squares, circles, arcs), the edge arrays the loft builders take,
// kernel translations, and how far curves and edges stray from a surface or a body. Every curve, edge and wire body made belongs to the test.
#pragma once
#include "tests/support/bodyFixtures.h"
#include "tests/support/pointChecks.h"
#include "brep/gcEdge.h"
#include "geometry/gcBcurve.h"
#include "geometry/gcCircle.h"
#include "geometry/gcLine.h"
#include "geometry/gcSurface.h"
#include "geometry/gcWireBody.h"
#include "kernel/gcEntityList.h"
#include "mathgeom/mgPoint.h"
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace zep {
namespace loft {

// A B-curve of order 2 along the points (its control polygon), knots evenly over [0, 1].
inline gcBcurve_w* polyline(const std::vector<mgPoint_c>& pts) {
    const int n = int(pts.size());
    std::vector<double> knots{0.0}, ctrl;
    for (int i = 0; i < n; ++i) knots.push_back(double(i) / (n - 1));
    knots.push_back(1.0);
    for (const mgPoint_c& p : pts) ctrl.insert(ctrl.end(), {p.x, p.y, p.z});
    return gcBcurve_w::make(3, 2, n, 0, knots.data(), ctrl.data());
}

// The edges of a wire body along the curves, in their order; the wire into *wire when asked.
inline std::vector<gcEdge_w*> edgesAlong(std::vector<gcCurve_w*> curves, gcBody_w** wire = nullptr) {
    gcEntityList_c list;
    gcBody_w* body = gc_makeBodyFromCurves(int(curves.size()), curves.data(), 0, nullptr, nullptr, 0, &list);
    for (gcCurve_w* c : curves) c->destroy();
    std::vector<gcEdge_w*> edges;
    for (int i = 0; body && i < list.count(); ++i) edges.push_back(static_cast<gcEdge_w*>(list.getAt(i)));
    if (wire) *wire = body;
    return edges;
}

// The line edge from a to b.
inline gcEdge_w* lineEdge(const mgPoint_c& a, const mgPoint_c& b) {
    std::vector<gcEdge_w*> e = edgesAlong({gc_makeTrimmedLine(a, b)});
    return e.empty() ? nullptr : e[0];
}

// The four edges of the square of the side centred on the z axis at height z, counter-clockwise
// from the corner (-h, -h): edge k runs from corner k to corner k + 1.
inline std::vector<gcEdge_w*> squareEdges(double side, double z) {
    const double h = side / 2.0;
    const mgPoint_c c[4] = {{-h, -h, z}, {h, -h, z}, {h, h, z}, {-h, h, z}};
    std::vector<gcCurve_w*> lines;
    for (int k = 0; k < 4; ++k) lines.push_back(gc_makeTrimmedLine(c[k], c[(k + 1) % 4]));
    return edgesAlong(lines);
}

// The ring edge of the whole circle of the radius about the axis along z through (cx, 0) at
// height z, its parameter 0 at angle seam (radians) from +x.
inline gcEdge_w* circleEdge(double radius, double z, double seam = 0.0, double cx = 0.0) {
    const mgPoint_c centre(cx, 0, z);
    const mgPoint_c start(cx + radius * std::cos(seam), radius * std::sin(seam), z);
    std::vector<gcEdge_w*> e =
        edgesAlong({gcCircle_w::make(centre, mgUnitVector_c(0, 0, 1), radius, start, start)});
    return e.empty() ? nullptr : e[0];
}

// The arc edge of the radius about the z axis at height z from angle a0 to a1 (radians).
inline gcEdge_w* arcEdge(double radius, double z, double a0, double a1) {
    const double range[2] = {a0, a1};
    std::vector<gcEdge_w*> e = edgesAlong({gcCircle_w::make(mgPoint_c(0, 0, z), mgUnitVector_c(0, 0, 1), radius, range)});
    return e.empty() ? nullptr : e[0];
}

inline mgPoint_c onCircle(double radius, double z, double angle) {
    return mgPoint_c(radius * std::cos(angle), radius * std::sin(angle), z);
}

// A kernel transform moving by (dx, dy, dz); 0 on failure.
inline int translation(double dx, double dy, double dz) {
    const double m[16] = {1, 0, 0, dx, 0, 1, 0, dy, 0, 0, 1, dz, 0, 0, 0, 1};
    int t = 0, ifail = 0;
    gc_kernelCall([&] { CRETFM(m, &t, &ifail); });
    return ifail == 0 ? t : 0;
}

// The cubic Bezier B-curve of the four control points.
inline gcBcurve_w* cubicBezier(const mgPoint_c& p0, const mgPoint_c& p1, const mgPoint_c& p2, const mgPoint_c& p3) {
    double knots[8] = {0, 0, 0, 0, 1, 1, 1, 1};
    std::vector<double> c;
    for (const mgPoint_c& q : {p0, p1, p2, p3}) c.insert(c.end(), {q.x, q.y, q.z});
    return gcBcurve_w::make(3, 4, 4, 0, knots, c.data());
}

// The cubic from a to b, its inner control points on the chord at thirds moved away from the z
// axis by the factor (x and y scaled).
inline gcBcurve_w* bowedCubic(const mgPoint_c& a, const mgPoint_c& b, double bow) {
    auto at = [&](double t) {
        return mgPoint_c((a.x + (b.x - a.x) * t) * bow, (a.y + (b.y - a.y) * t) * bow, a.z + (b.z - a.z) * t);
    };
    return cubicBezier(a, at(1.0 / 3), at(2.0 / 3), b);
}

// The edge arrays of a loft's sections as the builders take them: per section its edges (an
// empty section is a point section: a null array), every sense 1, m the largest edge count.
class SectionArrays {
public:
    SectionArrays() = default;
    SectionArrays(const SectionArrays&) = delete;
    SectionArrays& operator=(const SectionArrays&) = delete;
    void reset(std::vector<std::vector<gcEdge_w*>> sections) {
        store = std::move(sections);
        const size_t n = store.size();
        m = 0;
        for (const auto& s : store) m = std::max(m, int(s.size()));
        edges.assign(n, nullptr);
        senseStore.assign(n, std::vector<int>(size_t(m), 1));
        senses.assign(n, nullptr);
        for (size_t s = 0; s < n; ++s) {
            edges[s] = store[s].empty() ? nullptr : store[s].data();
            senses[s] = senseStore[s].data();
        }
    }
    int n() const { return int(store.size()); }
    int m = 0;
    std::vector<std::vector<gcEdge_w*>> store;
    std::vector<gcEdge_w**> edges;
    std::vector<std::vector<int>> senseStore;
    std::vector<int*> senses;
};

inline double distanceToSurface(const gcSurface_w* s, const mgPoint_c& p) {
    mgPoint_c foot;
    s->pointPerp(p, &foot, nullptr, nullptr, nullptr);
    return (foot - p).len();
}

// The largest distance from the surface of 16 points along the edge.
inline double edgeDeviation(const gcSurface_w* s, const gcEdge_w* e) {
    double t0 = 0.0, t1 = 0.0, worst = 0.0;
    e->getEndParams(&t0, &t1, nullptr);
    for (int k = 0; k < 16; ++k) {
        mgPoint_c p;
        e->getParamPt(t0 + (t1 - t0) * k / 15.0, &p, nullptr);
        worst = std::max(worst, distanceToSurface(s, p));
    }
    return worst;
}

// The same for a curve.
inline double curveDeviation(const gcSurface_w* s, const gcCurve_w* c) {
    double range[2] = {0.0, 0.0}, worst = 0.0;
    c->getEndParams(range, nullptr);
    for (int k = 0; k < 16; ++k) {
        mgPoint_c p;
        c->getParamPnt(range[0] + (range[1] - range[0]) * k / 15.0, &p, nullptr, nullptr, nullptr);
        worst = std::max(worst, distanceToSurface(s, p));
    }
    return worst;
}

// The largest distance from the body of 16 points along the curve or edge (1 where the kernel
// finds no closest point).
inline double bodyDeviation(gcBody_w* body, const gcCurve_w* c) {
    double range[2] = {0.0, 0.0}, worst = 0.0;
    c->getEndParams(range, nullptr);
    for (int k = 0; k < 16; ++k) {
        mgPoint_c p, near;
        c->getParamPnt(range[0] + (range[1] - range[0]) * k / 15.0, &p, nullptr, nullptr, nullptr);
        double d = 1.0;
        body->closestPointOn(p, &near, nullptr, &d, nullptr);
        worst = std::max(worst, std::fabs(d));
    }
    return worst;
}

inline double bodyDeviation(gcBody_w* body, const gcEdge_w* e) {
    double t0 = 0.0, t1 = 0.0, worst = 0.0;
    e->getEndParams(&t0, &t1, nullptr);
    for (int k = 0; k < 16; ++k) {
        mgPoint_c p, near;
        e->getParamPt(t0 + (t1 - t0) * k / 15.0, &p, nullptr);
        double d = 1.0;
        body->closestPointOn(p, &near, nullptr, &d, nullptr);
        worst = std::max(worst, std::fabs(d));
    }
    return worst;
}

}  // namespace loft
}  // namespace zep
