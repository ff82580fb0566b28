#include "modelling/gcBlendSideSurface.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcSheet.h"
#include "geometry/gcBcurve.h"
#include "geometry/gcBcurveInternal.h"
#include "geometry/gcLine.h"
#include "geometry/gcSurface.h"
#include "geometry/gcWireBody.h"
#include "kernel/gcKeeper.h"
#include "kernel/gcKernelLock.h"
#include "mathgeom/mgPoint.h"
#include "modelling/gcRevolve.h"
#include "edsps/ki.h"
#include "edsps/tokens.h"

#include <cmath>
#include <vector>

namespace {
constexpr double kCoplanarTol = 1e-8;
constexpr double kRadiusTol = 1e-6;                     // radii this close make a cylinder
constexpr double kSeamAlignTol = 1e-6;                  // arc ends this close in direction line up
constexpr double kSeamAngleSine = 0.17364817766693033;  // sin(10 degrees): full-circle seams line up
constexpr double kCurveCopyTol = 1.0;

// Wire bodies made for a moment, deleted with the holder.
class TemporaryBodies {
public:
    ~TemporaryBodies() {
        for (gcBody_w* b : bodies_) b->destroy(0);
    }
    gcBody_w* keep(gcBody_w* b) {
        if (b) bodies_.push_back(b);
        return b;
    }

private:
    std::vector<gcBody_w*> bodies_;
};

// One section of the side: an edge with its sense, or a point.
struct Side {
    gcEdge_w* edge = nullptr;
    mgPoint_c point;  // the section point
    mgPoint_c start, end;  // in the section's direction
    bool closed() const { return start == end; }
};

Side sideOf(gcEdge_w* edge, const mgPoint_c& point, int sense) {
    Side s;
    s.edge = edge;
    s.point = point;
    if (!edge) {
        s.start = s.end = point;
        return s;
    }
    edge->getEndPts(&s.start, &s.end);
    if (!sense) std::swap(s.start, s.end);
    return s;
}

mgUnitVector_c unit(const mgVector_c& v) { return mgUnitVector_c(v); }

bool coplanar(const Side& a, const Side& b) {
    if (!a.edge || !b.edge) return !(a.closed() && b.closed());
    if (a.start == b.start || a.end == b.end || a.closed() || b.closed()) return false;
    const mgUnitVector_c r = unit(a.end - a.start), v = unit(b.start - a.start), c = unit(b.end - b.start),
                         d = unit(b.end - a.end);
    if (r.isParallelTo(c) || v.isParallelTo(d)) return true;
    const mgUnitVector_c n = unit(r * v);
    return std::fabs(n % c) < kCoplanarTol && std::fabs(n % d) < kCoplanarTol;
}

// The edge of a wire body along a copy of the curve, the body held by temps.
gcEdge_w* linkEdge(gcCurve_w* curve, TemporaryBodies& temps) {
    gcBody_w* wire = curve ? temps.keep(curve->makeEwire()) : nullptr;
    return wire ? wire->getFirstEdge() : nullptr;
}

// The link between two section ends: a copy of the given curve, else the straight line where
// the ends differ (none where they meet).
gcEdge_w* linkBetween(gcCurve_w* given, const mgPoint_c& from, const mgPoint_c& to, TemporaryBodies& temps) {
    if (given) return linkEdge(given, temps);
    if (from == to) return nullptr;
    gcCurve_w* line = gc_makeTrimmedLine(from, to);
    gcEdge_w* edge = linkEdge(line, temps);
    if (line) line->destroy();
    return edge;
}

int planarCase(const Side& a, const Side& b, gcCurve_w* startLink, gcCurve_w* endLink, gcSurface_w** surfaceOut,
               gcBody_w** bodyOut) {
    TemporaryBodies temps;
    gcEdge_w* loop[4] = {a.edge, linkBetween(startLink, a.start, b.start, temps), b.edge,
                         linkBetween(endLink, a.end, b.end, temps)};
    gcBody_w* body = gc_makeBodyFromEdges(4, loop, 0, 0, nullptr, 0);
    if (!body) return 0;
    gcFace_w* face = body->getFirstFace();
    gcSurface_w* surface = face ? face->getSurface() : nullptr;
    if (!surface || surface->identity() != gcSurface_w::planeType()) {
        body->destroy(0);
        return 0;
    }
    if (surfaceOut) *surfaceOut = surface;
    if (bodyOut)
        *bodyOut = body;
    else
        body->destroy(0);
    return gcSurface_w::planeType();
}

struct CircleData {
    double radius = 0.0;
    mgPoint_c centre;
    mgUnitVector_c normal;
};

// True when the directions from the centres to the two points are parallel within sineTol (the
// sine of the angle between them) and not opposed; a point at its centre has no direction and
// always lines up.
bool endsLineUp(const mgPoint_c& ca, const mgPoint_c& pa, const mgPoint_c& cb, const mgPoint_c& pb,
                double sineTol) {
    const mgUnitVector_c da = unit(pa - ca), db = unit(pb - cb);
    return (da * db).len() <= sineTol && da % db >= 0.0;
}

gcBody_w* sideSheetOf(gcBody_w* solid) {
    std::vector<gcFace_w*> sides;
    gcEntityArray_c faces;
    const int n = solid->getFaces(&faces);
    for (int i = 0; i < n; ++i) {
        gcFace_w* f = reinterpret_cast<gcFace_w*>(faces.items[i]);
        gcSurface_w* s = f->getSurface();
        if (s && s->identity() != gcSurface_w::planeType()) sides.push_back(f);
    }
    return sides.empty() ? nullptr : gcSheet_w::makeFromFaces(sides.data(), int(sides.size()), 0);
}

int circularCase(const Side& a, const Side& b, int sheet, gcSurface_w** surfaceOut, gcBody_w** bodyOut) {
    auto isCircle = [](const Side& s) { return !s.edge || s.edge->curveType() == gcCurve_w::circleType(); };
    if (!isCircle(a) || !isCircle(b)) return 0;
    CircleData ca, cb;
    if (a.edge && !a.edge->getCircleData(&ca.radius, &ca.centre, &ca.normal)) return 0;
    if (b.edge && !b.edge->getCircleData(&cb.radius, &cb.centre, &cb.normal)) return 0;
    // A point side is a circle of radius 0 about its point, in the other side's plane.
    if (!a.edge) {
        ca.centre = a.point;
        ca.normal = cb.normal;
    }
    if (!b.edge) {
        cb.centre = b.point;
        cb.normal = ca.normal;
    }
    const mgVector_c offset = cb.centre - ca.centre;
    if (!ca.normal.isParallelTo(cb.normal) || !offset.isParallelTo(ca.normal)) return 0;
    const bool full = a.closed() && b.closed();
    if (full) {
        if (!endsLineUp(ca.centre, a.point, cb.centre, b.point, kSeamAngleSine)) return 0;
    } else if (!endsLineUp(ca.centre, a.start, cb.centre, b.start, kSeamAlignTol) ||
               !endsLineUp(ca.centre, a.end, cb.centre, b.end, kSeamAlignTol)) {
        return 0;
    }
    const int kind = std::fabs(ca.radius - cb.radius) < kRadiusTol ? gcSurface_w::cylinderType()
                                                                    : gcSurface_w::coneType();
    mgUnitVector_c axis = ca.normal;
    if (axis % offset < 0.0) axis = -axis;
    const double height = offset.len();

    if (full) {
        gcBody_w* solid = kind == gcSurface_w::cylinderType()
                              ? gcBody_w::createCylindricalSolid(ca.centre, axis, ca.radius, height)
                              : gcBody_w::createConicalSolid(ca.centre, axis, ca.radius, cb.radius, height);
        if (!solid) return 0;
        gcBody_w* result = solid;
        if (sheet) {
            result = sideSheetOf(solid);
            solid->destroy(0);
            if (!result) return 0;
        }
        if (bodyOut)
            *bodyOut = result;
        else
            result->destroy(0);
        return kind;
    }

    // Arcs: the line between the start points revolved about the axis through the arc's turn,
    // measured on B where A has no turn of its own.
    const bool aShut = a.start == a.end;
    const mgPoint_c& centre = aShut ? cb.centre : ca.centre;
    const mgUnitVector_c turnAxis = aShut ? cb.normal : ca.normal;
    const mgVector_c s = (aShut ? b.start : a.start) - centre;
    mgPoint_c mid;
    gcEdge_w* arc = a.edge ? a.edge : b.edge;
    if (!arc->getMidData(&mid, nullptr, nullptr)) return 0;
    const mgVector_c m = mid - centre;
    double angle = 2.0 * std::atan2((s * m).len(), s % m);
    if ((s * m) % turnAxis < 0.0) angle = -angle;
    gcCurve_w* line = gc_makeTrimmedLine(a.start, b.start);
    if (!line) return 0;
    gcCurve_w* lines[1] = {line};
    gcBody_w* wire = gc_makeBodyFromCurves(1, lines, 0, nullptr, nullptr, 0, nullptr);
    line->destroy();
    if (!wire) return 0;
    mgPoint_c axisPoint = centre;
    mgUnitVector_c axisDir = turnAxis;
    gcBody_w* swept = gc_revolveEntity(wire, angle, &axisPoint, &axisDir);
    wire->destroy(0);
    if (!swept) return 0;
    gcFace_w* face = swept->getFirstFace();
    if (surfaceOut) *surfaceOut = face ? face->getSurface() : nullptr;
    if (bodyOut)
        *bodyOut = swept;
    else
        swept->destroy(0);
    return kind;
}

// Control point i of the curve in the surface's homogeneous form (x w, y w, z w, w).
void homogeneous(const gcBcurveData_c& c, int i, double out[4]) {
    const double* p = &c.ctrl[size_t(i * c.dim)];
    const double w = c.dim == 4 ? p[3] : 1.0;
    out[0] = p[0] * w, out[1] = p[1] * w, out[2] = p[2] * w, out[3] = w;
}

// The B-surface whose first row is a's control points (a's point with b's weights when a is
// null), whose last is b's (likewise), with rows - 2 rows evenly between them: ruled, of order
// rows across. Null when both are missing, they differ in form or the kernel makes no surface.
gcSurface_w* ruledSurface(const gcBcurveData_c* a, const mgPoint_c& aPoint, const gcBcurveData_c* b,
                          const mgPoint_c& bPoint, int rows) {
    const gcBcurveData_c* form = a ? a : b;
    if (!form || form->nCtrl < 1 || form->dim < 3) return nullptr;
    if (a && b && (a->nCtrl != b->nCtrl || a->order != b->order || a->periodic() != b->periodic()))
        return nullptr;
    const int n = form->nCtrl;
    const bool rational = (a && a->dim == 4) || (b && b->dim == 4);
    const int dim = rational ? 4 : 3;
    std::vector<double> first(size_t(n) * 4), last(size_t(n) * 4);
    auto fill = [&](std::vector<double>& row, const gcBcurveData_c* own, const gcBcurveData_c* other,
                    const mgPoint_c& point) {
        for (int i = 0; i < n; ++i) {
            double* q = &row[size_t(i) * 4];
            if (own) {
                homogeneous(*own, i, q);
            } else {
                double h[4];
                homogeneous(*other, i, h);
                q[0] = point.x * h[3], q[1] = point.y * h[3], q[2] = point.z * h[3], q[3] = h[3];
            }
        }
    };
    fill(first, a, b, aPoint);
    fill(last, b, a, bPoint);
    std::vector<double> net;
    for (int r = 0; r < rows; ++r) {
        const double t = double(r) / (rows - 1);
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < dim; ++k)
                net.push_back((1.0 - t) * first[size_t(i) * 4 + size_t(k)] + t * last[size_t(i) * 4 + size_t(k)]);
    }
    std::vector<double> across(size_t(rows), 0.0);
    across.insert(across.end(), size_t(rows), 1.0);
    const int periodicU = edsps::BSURF_PERIODIC_U;
    int nopts = form->periodic() ? 1 : 0, uOrder = form->order, vOrder = rows, vCount = rows, uCount = n, surface = 0,
        ifail = 0;
    int d = dim;
    gc_kernelCall([&] {
        CRBSPS(&d, &uOrder, &vOrder, &uCount, &vCount, net.data(), form->knots.data(), across.data(), &nopts,
               &periodicU, &surface, &ifail);
    });
    return ifail == 0 ? gc_wrap<gcSurface_w>(surface) : nullptr;
}

int ruledCase(const Side& a, const Side& b, bool linked, int* senses, gcSurface_w** surfaceOut,
              gcBody_w** bodyOut) {
    auto conic = [](const Side& s) {
        const int t = s.edge ? s.edge->curveType() : 0;
        return t == gcCurve_w::circleType() || t == gcCurve_w::ellipseType();
    };
    const int convert = !(conic(a) && conic(b));
    gcCurve_w* copies[2] = {a.edge ? a.edge->makeCurveCopy(senses[0], convert, kCurveCopyTol) : nullptr,
                            b.edge ? b.edge->makeCurveCopy(senses[1], convert, kCurveCopyTol) : nullptr};
    auto clear = [&] {
        for (gcCurve_w* c : copies)
            if (c) c->destroy();
    };
    if ((a.edge && !copies[0]) || (b.edge && !copies[1])) {
        clear();
        return 0;
    }
    if (copies[0] && copies[1] && !gc_makeBcurvesCompatible(2, copies, 0)) {
        clear();
        return 0;
    }
    gcBcurveData_c data[2];
    bool read = true;
    for (int k = 0; k < 2; ++k)
        if (copies[k]) read = read && gc_readBcurve(copies[k]->tag(), &data[k]);
    gcSurface_w* surface = read ? ruledSurface(copies[0] ? &data[0] : nullptr, a.point,
                                               copies[1] ? &data[1] : nullptr, b.point, linked ? 4 : 2)
                                : nullptr;
    clear();
    // No surface is no side: the kind is reported only with a surface to show for it.
    if (!surface) return 0;
    if (surfaceOut) *surfaceOut = surface;
    if (bodyOut) *bodyOut = surface->makeSheet(1, 0, 1);
    return gcSurface_w::splineSurfType();
}
}  // namespace

int gc_makeTwoSectionSideSurface(gcEdge_w* edgeA, gcEdge_w* edgeB, mgPoint_c* points, gcCurve_w* startLink,
                                 gcCurve_w* endLink, int* senses, int sheet, gcSurface_w** surfaceOut,
                                 gcBody_w** bodyOut) {
    if (surfaceOut) *surfaceOut = nullptr;
    if (bodyOut) *bodyOut = nullptr;
    if ((!edgeA && !edgeB) || !points) return 0;
    int forward[2] = {1, 1};
    if (senses) forward[0] = senses[0], forward[1] = senses[1];
    const Side a = sideOf(edgeA, points[0], forward[0]), b = sideOf(edgeB, points[1], forward[1]);
    if (coplanar(a, b)) {
        const int kind = planarCase(a, b, startLink, endLink, surfaceOut, bodyOut);
        if (kind) return kind;
    }
    if (!startLink && !endLink) {
        const int kind = circularCase(a, b, sheet, surfaceOut, bodyOut);
        if (kind) return kind;
    }
    return ruledCase(a, b, startLink || endLink, forward, surfaceOut, bodyOut);
}

gcSurface_w* gc_makeRuledBsurface(int* curves) {
    if (!curves) return nullptr;
    gcBcurveData_c data[2];
    const bool read = gc_readBcurve(curves[0], &data[0]) && gc_readBcurve(curves[1], &data[1]);
    gcSurface_w* surface = read ? ruledSurface(&data[0], mgPoint_c(), &data[1], mgPoint_c(), 2) : nullptr;
    for (int k = 0; k < 2; ++k) {
        int tag = curves[k], ifail = 0;
        if (tag != 0) gc_kernelCall([&] { DELENT(&tag, &ifail); });
    }
    delete[] curves;
    return surface;
}
