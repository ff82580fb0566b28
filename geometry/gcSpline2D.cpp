// Edges as 2D splines in a sketch plane. The edge's curve gives its B-curve form exactly where it
// has one; an edge of an extruded face seen along the extrusion is replaced by the piece of the
// profile under it (its image in the sketch is the same); anything else is approximated by the
// kernel at a growing tolerance.
#include "geometry/gcSpline2D.h"
#include "geometry/gcBcurve.h"
#include "geometry/gcCurve.h"
#include "geometry/gcSpline.h"
#include "geometry/gcSurface.h"
#include "brep/gcBody.h"
#include "brep/gcCoEdge.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcLoop.h"
#include "brep/gcVertex.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcNumberList.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/suDynArray.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kLineMargin = 0.01;        // the crossing lines reach this far past the edge
constexpr double kFirstApproxTol = 1e-6;    // 100 x 1e-8: the first tolerance asked of OUBSED
constexpr double kLastDoublingBelow = 5e-4; // the tolerance is doubled while below this
constexpr double kSnapAbove = 1e-8;         // tolerances above this move the ends onto the vertices

// B-curve data in the kernel's form.
struct SplineData {
    int dim = 0, order = 0, count = 0, periodic = 0;
    std::vector<double> ctrl, knots;
};

void deleteEntity(int tag) {
    if (tag == 0) return;
    int ifail = 0;
    gc_kernelCall([&] { DELENT(&tag, &ifail); });
}

// The exact B-curve form of the curve between the two points (CRCUPC); null with the fault.
gcCurve_w* bcurveBetween(int curve, const mgPoint_c& p0, const mgPoint_c& p1, int* fault) {
    double points[6] = {p0.x, p0.y, p0.z, p1.x, p1.y, p1.z};
    int bcurve = 0, status = -1, ifail = 0;
    gc_kernelCall([&] { CRCUPC(&curve, points, &bcurve, &status, &ifail); });
    *fault = ifail;
    return ifail == 0 ? gc_wrap<gcCurve_w>(bcurve) : nullptr;
}

void readBcurve(gcCurve_w* bcurve, SplineData& d) {
    double* data = nullptr;
    gc_wrap<gcBcurve_w>(bcurve->tag())->getCtrlPtsData(d.dim, d.order, d.count, d.periodic, &data, 0);
    const int nCtrl = d.count * d.dim, nKnots = d.periodic ? d.count + 1 : d.count + d.order;
    if (data != nullptr && d.count > 0) {
        d.ctrl.assign(data, data + nCtrl);
        d.knots.assign(data + nCtrl, data + nCtrl + nKnots);
    }
    delete[] data;
}

// The edge's B-spline form from the kernel, the tolerance doubled from max(1e-6, T) while the
// kernel cannot meet it (ten tries for an exact edge). 0 on any other fault or when the last try
// fails too; tolUsed is 0 for an exact form.
int readEdgeForm(gcEdge_w* edge, double edgeTol, SplineData& d, double* tolUsed) {
    double tol = std::max(kFirstApproxTol, edgeTol);
    int e = edge->tag();
    for (;;) {
        gcRealList_c ctrl, knots;
        gcIntList_c props;
        int ifail = 0, nprops = 0;
        gc_kernelCall([&] { OUBSED(&e, &tol, ctrl, &d.dim, &d.order, &d.count, knots, props, &nprops, &ifail); });
        if (ifail == edsps::FAULT_TOLERANCE_NOT_MET && tol < kLastDoublingBelow) {
            tol *= 2.0;
            continue;
        }
        if (ifail != 0 || d.count <= 0) return 0;
        d.periodic = 0;
        *tolUsed = tol;
        for (int i = 0; i < nprops; ++i) {
            if (props.getAt(i) == edsps::BCURVE_PERIODIC) d.periodic = 1;
            if (props.getAt(i) == edsps::BCURVE_EXACT_FORM) *tolUsed = 0.0;
        }
        d.ctrl.resize(size_t(d.count * d.dim));
        d.knots.resize(size_t(d.periodic ? d.count + 1 : d.count + d.order));
        ctrl.getAt(0, int(d.ctrl.size()), d.ctrl.data());
        knots.getAt(0, int(d.knots.size()), d.knots.data());
        return 1;
    }
}

mgPoint_c toSketch(const mgPoint_c& p, const mgXform_c& sketch) {
    mgPoint_c q = p * sketch;
    q.z = 0.0;
    return q;
}

// Extreme points of the edge along d and against it, as the offsets a, b from p along d that
// span the edge with a margin.
void spanAlong(gcEdge_w* edge, const mgPoint_c& p, const mgUnitVector_c& d, double* a, double* b) {
    const mgUnitVector_c back = -d;
    *a = (edge->getExtremePoint(&back, nullptr, nullptr) - p) % d - kLineMargin;
    *b = (edge->getExtremePoint(&d, nullptr, nullptr) - p) % d + kLineMargin;
}

// gc_projectToProfile with a parameter always: the parameter of the point on the profile when
// the crossing gives none. False when the profile cannot place the point.
bool projectWithParam(gcCurve_w* profile, const mgPoint_c& p, gcSurface_w* surface, const mgUnitVector_c& d,
                      mgPoint_c* q, double* s) {
    // A value outside every parameter range tells whether the crossing wrote one.
    const double unset = -1e300;
    double t = unset;
    *q = gc_projectToProfile(profile, p, surface, d, &t);
    if (t != unset) {
        *s = t;
        return true;
    }
    return profile->getPtParam(*q, s) == 1;
}

// The piece of the extruded surface's profile that the edge shows along the extrusion, with the
// edge's ends moved onto it (P0, P1); null when none fits.
gcCurve_w* profilePiece(gcEdge_w* edge, gcSurface_w* surface, double t0, double t1, mgPoint_c* P0, mgPoint_c* P1) {
    gcCurve_w* C = nullptr;
    mgUnitVector_c d;
    gc_wrap<gcExtruSurface_w>(surface->tag())->getData(&C, &d, nullptr);
    if (C == nullptr) return nullptr;
    double range[2] = {0.0, 0.0};
    int periodic = 0;
    C->getEndParams(range, &periodic);
    if (*P0 == *P1) {
        if (!periodic) return nullptr;
        // The first fin whose loop's face lies on the surface decides: a hole or outer loop
        // shows no profile piece.
        gcCoEdge_w* first = edge->coEdge();
        gcLoop_w* loop = nullptr;
        for (gcCoEdge_w* fin = first; fin != nullptr;) {
            gcLoop_w* l = fin->loop();
            gcFace_w* f = l ? l->face() : nullptr;
            gcSurface_w* s = f ? f->getSurface() : nullptr;
            if (s != nullptr && s->tag() == surface->tag()) {
                loop = l;
                break;
            }
            fin = fin->partner();
            if (fin == first) break;
        }
        if (loop == nullptr || loop->isHole() || loop->isPeripheral()) return nullptr;
        gcCurve_w* piece = C->copy();
        if (piece == nullptr) return nullptr;
        if (!gc_isEdgeAlongProfile(edge, piece, surface, d)) piece->reverse();
        *P0 = *P1 = gc_projectToProfile(C, *P0, surface, d, nullptr);
        return piece;
    }
    if (!gc_lineCrossesEdgeOnce(edge, *P0, d) || !gc_lineCrossesEdgeOnce(edge, *P1, d)) return nullptr;
    mgPoint_c Q0, Q1;
    double s0 = 0.0, s1 = 0.0;
    if (!projectWithParam(C, *P0, surface, d, &Q0, &s0) || !projectWithParam(C, *P1, surface, d, &Q1, &s1))
        return nullptr;
    bool forward = s0 < s1;
    if (periodic) {
        mgPoint_c mid, Qm;
        double sm = 0.0;
        if (!edge->getParamPt(0.5 * (t0 + t1), &mid, nullptr) || !projectWithParam(C, mid, surface, d, &Qm, &sm))
            return nullptr;
        // Forward when the arc from s0 to s1 in increasing parameter holds the middle.
        forward = s0 < s1 ? (s0 <= sm && sm <= s1) : (sm < s1 || sm > s0);
    }
    gcCurve_w* piece = forward ? gcTrimmedCurve_w::make(C, s0, s1) : gcTrimmedCurve_w::make(C, s1, s0);
    if (piece == nullptr) return nullptr;
    if (!forward) piece->reverse();
    *P0 = Q0;
    *P1 = Q1;
    return piece;
}

// The wire body of a temporary edge, deleted on every way out.
struct TemporaryBody {
    gcBody_w* body = nullptr;
    ~TemporaryBody() {
        if (body) body->destroy(0);
    }
};

} // namespace

int gc_makeSpline2DFromEdge(gcEdge_w* edge, mgXform_c* sketch, gcSpline_w** spline, mgPoint_c* start, mgPoint_c* end,
                            gcFace_w* face, double* tolerance, int sameDir) {
    (void)face;  // the face does not change the result
    if (spline) *spline = nullptr;
    if (edge == nullptr || sketch == nullptr) return 0;
    int curve = 0, type = 0;
    double p0[3] = {0, 0, 0}, p1[3] = {0, 0, 0}, t0 = 0.0, t1 = 0.0;
    edge->param(&curve, &type, p0, p1, &t0, &t1);
    if (curve == 0) return 0;
    double T = 0.0;
    edge->getTol(&T);
    mgPoint_c P0(p0), P1(p1);

    int fault = 0;
    gcCurve_w* bcurve = bcurveBetween(curve, P0, P1, &fault);
    if (bcurve == nullptr && fault != edsps::FAULT_NO_BCURVE_FORM) return 0;
    TemporaryBody temporary;
    gcEdge_w* source = edge;
    if (bcurve == nullptr) {
        gcFace_w* bound = nullptr;
        gcSurface_w* surface = nullptr;
        if (edge->isEdgeFaceBoundIn2D(sketch, &bound, &surface, nullptr) &&
            surface->identity() == gcSurface_w::extruType()) {
            if (gcCurve_w* piece = profilePiece(edge, surface, t0, t1, &P0, &P1)) {
                bcurve = bcurveBetween(piece->tag(), P0, P1, &fault);
                if (bcurve == nullptr && fault == edsps::FAULT_NO_BCURVE_FORM) {
                    // The piece has no exact form either: the kernel approximates its edge.
                    source = piece->makeEdge();
                    if (source) temporary.body = source->getBody();
                }
                piece->destroy();
                if (bcurve == nullptr && source == nullptr) return 0;
                if (bcurve == nullptr && fault != edsps::FAULT_NO_BCURVE_FORM) return 0;
            }
        }
    }

    SplineData d;
    double tolUsed = 0.0;
    if (bcurve != nullptr) {
        readBcurve(bcurve, d);
        bcurve->destroy();
        if (d.count <= 0) return 0;
    } else if (!readEdgeForm(source, T, d, &tolUsed)) {
        return 0;
    }

    for (int i = 0; i < d.count; ++i) {
        double* c = &d.ctrl[size_t(i * d.dim)];
        const mgPoint_c q = toSketch(mgPoint_c(c[0], c[1], c[2]), *sketch);
        c[0] = q.x, c[1] = q.y, c[2] = 0.0;
    }
    P0 = toSketch(P0, *sketch);
    P1 = toSketch(P1, *sketch);
    if (!d.periodic && P0 == P1) return 0;
    gcBcurve_w* made = gcBcurve_w::make(d.dim, d.order, d.count, d.periodic, d.knots.data(), d.ctrl.data());
    if (made == nullptr) return 0;
    gcCurve_w* result = made;
    if (result->isSelfIntersecting()) {
        result->destroy();
        return 0;
    }
    if (d.periodic) {
        if (!result->isCounterClockWise()) result->reverse();
    } else if (sameDir == 0) {
        result->reverse();
        std::swap(P0, P1);
    }

    const double tolOut = std::max(tolUsed, T);
    gcVertex_w* vs = edge->startVertex();
    gcVertex_w* ve = edge->endVertex();
    double vsTol = 0.0, veTol = 0.0;
    if (vs) vs->getTol(&vsTol);
    if (ve) ve->getTol(&veTol);
    if (vs != nullptr && (tolOut > kSnapAbove || vsTol > kSnapAbove || veTol > kSnapAbove)) {
        // A closed edge through one vertex ends where it starts.
        mgPoint_c a = toSketch(vs->point(), *sketch), b = toSketch((ve ? ve : vs)->point(), *sketch);
        if (sameDir == 0) std::swap(a, b);
        result->update2d(a, b);
        P0 = a;
        P1 = b;
    }

    mgPoint_c s, e;
    result->getEndPts(&s, &e);
    if (start) *start = s;
    if (end) *end = e;
    if (tolerance) *tolerance = tolOut;
    if (spline) *spline = gc_wrap<gcSpline_w>(result->tag());
    else result->destroy();
    return 1;
}

mgPoint_c gc_projectToProfile(gcCurve_w* profile, const mgPoint_c& point, gcSurface_w* surface,
                              const mgUnitVector_c& direction, double* param) {
    if (profile == nullptr || surface == nullptr) return point;
    mgPoint_c q = point;
    if (!gc_wrap<gcTopEnt_w>(surface->tag())->closestPointOn(point, &q, nullptr, nullptr, nullptr)) q = point;
    gcEdge_w* copyEdge = profile->makeEdge();
    if (copyEdge == nullptr) return q;
    TemporaryBody temporary{copyEdge->getBody()};
    double a = 0.0, b = 0.0;
    spanAlong(copyEdge, q, direction, &a, &b);
    const mgPoint_c from = q + a * direction, to = q + b * direction;
    double root[3] = {from.x, from.y, from.z}, dir[3] = {direction.x(), direction.y(), direction.z()};
    double far[3] = {to.x, to.y, to.z};
    int line = 0, ifail = 0;
    gc_kernelCall([&] { CRLICU(root, dir, &line, &ifail); });
    if (ifail != 0 || line == 0) return q;
    mgPoint_c result = q;
    PK_INTERVAL_t lineInterval, profileInterval;
    const int c = profile->tag();
    if (gc_kernelCall([&] { return PK_CURVE_find_vector_interval(line, root, far, &lineInterval); }) == 0 &&
        gc_kernelCall([&] { return PK_CURVE_ask_interval(c, &profileInterval); }) == 0) {
        PK_CURVE_intersect_curve_o_t options{};
        options.version = edsps::CURVE_INTERSECT_IN_SPACE;
        int n = 0;
        double* points = nullptr;
        double* onProfile = nullptr;
        if (gc_kernelCall([&] {
                return PK_CURVE_intersect_curve(c, profileInterval, line, lineInterval, &options, &n, &points,
                                                &onProfile, nullptr, nullptr);
            }) == 0 &&
            n > 0) {
            result = mgPoint_c(points[0], points[1], points[2]);
            double ki = onProfile[0];
            if (param && gc_kernelCall([&] { return PK_CURVE_convert_parm_to_ki(c, onProfile[0], &ki); }) == 0)
                *param = ki;
        }
        gc_MemoryFree(points);
        gc_MemoryFree(onProfile);
    }
    deleteEntity(line);
    return result;
}

int gc_lineCrossesEdgeOnce(gcEdge_w* edge, const mgPoint_c& point, const mgUnitVector_c& direction) {
    if (edge == nullptr) return 0;
    double a = 0.0, b = 0.0;
    spanAlong(edge, point, direction, &a, &b);
    const mgPoint_c from = point + a * direction, to = point + b * direction;
    gcEdge_w* line = gcEdge_w::make(from, to);
    if (line == nullptr) return 0;
    mgPoint_c s, e;
    edge->getEndPts(&s, &e);
    double edgeBounds[2][3] = {{s.x, s.y, s.z}, {e.x, e.y, e.z}};
    double lineBounds[2][3] = {{from.x, from.y, from.z}, {to.x, to.y, to.z}};
    suDynamicArray<mgPoint_c> points;
    const int found = gcEdge_w::edgeXedge(edge, edgeBounds, line, lineBounds, points, 0, nullptr);
    line->destroy();
    return found && points.getSize() == 1 ? 1 : 0;
}

int gc_isEdgeAlongProfile(gcEdge_w* edge, gcCurve_w* profile, gcSurface_w* surface, const mgUnitVector_c& direction) {
    if (edge == nullptr || profile == nullptr) return 0;
    const mgPoint_c E = edge->getExtremePoint(&direction, nullptr, nullptr);
    double t = 0.0, s = 0.0;
    mgVector_c edgeDeriv, profileDeriv;
    mgPoint_c onEdge, onProfile, Q;
    if (!edge->getPtParam(E, &t, 0) || !edge->getParamPt(t, &onEdge, &edgeDeriv)) return 0;
    if (!projectWithParam(profile, E, surface, direction, &Q, &s)) return 0;
    if (!profile->getParamPnt(s, &onProfile, &profileDeriv, nullptr, nullptr)) return 0;
    return (edgeDeriv % profileDeriv) > 0.0 ? 1 : 0;
}

int gcEdge_w::isEdgeASplineIn2D(mgXform_c* sketch, gcSpline_w** spline, mgPoint_c* start, mgPoint_c* end,
                                double* tol, gcFace_w* face) const {
    return gc_makeSpline2DFromEdge(const_cast<gcEdge_w*>(this), sketch, spline, start, end, face, tol, 1);
}

int gcCoEdge_w::isEdgeASplineIn2D(mgXform_c* sketch, gcSpline_w** spline, mgPoint_c* start, mgPoint_c* end,
                                  double* tol, gcFace_w* face) const {
    if (spline) *spline = nullptr;
    gcEdge_w* e = edge();
    if (e == nullptr) return 0;
    return gc_makeSpline2DFromEdge(e, sketch, spline, start, end, face, tol, sameDirectionAsEdge());
}

gcFace_w* gcSpline_w::matchWithOffsetSurface(mgXform_c const& sketch, gcCoEdge_w const* const fin) const {
    gcEdge_w* e = fin ? fin->edge() : nullptr;
    if (e == nullptr) return nullptr;
    gcFace_w* face = nullptr;
    gcSurface_w* surface = nullptr;
    if (!e->isEdgeFaceBoundIn2D(&sketch, &face, &surface, nullptr) || surface == nullptr) return nullptr;
    const int kind = surface->identity();
    if (kind != gcSurface_w::offsetType() && kind != gcSurface_w::extruType()) return nullptr;
    mgXform_c x = sketch;
    gcSpline_w* image = nullptr;
    if (!gc_makeSpline2DFromEdge(e, &x, &image, nullptr, nullptr, nullptr, nullptr, fin->sameDirectionAsEdge()) ||
        image == nullptr)
        return nullptr;
    const int same = isSame(image);
    image->destroy();
    return same ? face : nullptr;
}
