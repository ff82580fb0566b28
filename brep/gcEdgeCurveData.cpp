/*
 * Answers geometric questions about an edge by asking the kernel for its curve, interval, end
 * points and sense, then evaluating that curve at parameters. Queries that need the curve itself
 * go through getCurve, which falls back to a fin's curve when the edge has none of its own;
 * getPtParam makes its own choice among the fins. Parameters are those of the curve, so code that
 * reports in the edge's direction has to apply the sense itself. Status methods return 1 or 0, but
 * getEndPts returns a vertex count, with -1 for failure.
 */
#include "brep/gcEdge.h"
#include "brep/gcVertex.h"
#include "brep/gcKernelTags.h"
#include "geometry/gcCurve.h"
#include "kernel/gcEntityListInternal.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgPoint.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {
constexpr double kTolerantAbove = 1e-8;  // a vertex above this is not trusted as an end
constexpr double kOnPoint = 1e-8;        // a point this close to an end is at it
constexpr double kAtEndCoord = 1e-9;     // per-coordinate test of dirAtEndPt
constexpr double kBelowStart = 1e-8;     // periodic moves of getPtParam
constexpr double kBeyondEnd = 1e-9;
constexpr double kWalkTolerance = 0.0001; // polyline of getPtFromLength
constexpr double kAwayFromZero = 1e-8;    // getTrimmedCurveParams
constexpr double kCurvedAbove = 1e-8;     // getMidData second derivative

mgPoint_c toPoint(const double* p) { return mgPoint_c(p[0], p[1], p[2]); }

// A failed query counts as zero tolerance, so getEndPts then keeps the vertex's own point.
double kernelTolerance(int entity) {
    double tol = 0.0;
    int ifail = 0;
    gc_kernelCall([&] { OUTLEN(&entity, &tol, &ifail); });
    return ifail == 0 ? tol : 0.0;
}

// Point and n derivatives of a curve at t (ENPOPC): (n + 1) x 3 doubles.
int evalCurve(int curve, double t, int n, double* out) {
    int ifail = 0;
    gc_kernelCall([&] { ENPOPC(&curve, &t, &n, out, &ifail); });
    return ifail == 0 ? 1 : 0;
}

std::vector<int> finsOfEdge(int edge) { return gc_askTags(PK_EDGE_ask_fins, edge); }

// getCurve and getPtParam take null as a fin without a curve and go on to the next one.
gcCurve_w* finCurve(int fin) {
    PK_ENTITY_t curve = 0;
    if (gc_kernelCall([&] { return PK_FIN_ask_curve(fin, &curve); }) != 0) return nullptr;
    return gc_wrap<gcCurve_w>(curve);
}
} // namespace

// The edge's direction at parameter t: the curve's derivative, reversed at the start when the
// outward direction is asked. Also the tangent-chain walk's primitive.
int gc_edgeTangentAtParam(const gcEdge_w* edge, int atStart, double t, mgUnitVector_c* dir,
                          int outward) {
    gcCurve_w* curve = edge->getCurve();
    double out[6] = {};
    if (!curve || !evalCurve(gc_tagOf(curve), t, 1, out)) return 0;
    // The first three doubles hold the point, so the derivative starts at out[3].
    mgVector_c d(out[3], out[4], out[5]);
    // The derivative follows increasing parameter, which at the start leads into the edge and at
    // the end already leads out of it. On a line along x over 0..5 the outward direction is
    // (-1,0,0) at 0 and (1,0,0) at 5.
    if (atStart == 1 && outward == 1) d = -d;
    if (dir) *dir = mg_Normalise(d);
    return 1;
}

// Each output may be null. On failure only the curve pointer is written, as null; the others keep
// the caller's values. Points and parameters come in the curve's order, so a caller that wants the
// edge's order must swap them when sense is 0.
int gcEdge_w::getCurveData(gcCurve_w** curve, int* type, mgPoint_c* start, mgPoint_c* end,
                           double* startParam, double* endParam, int* sense,
                           int* closed) const {
    if (curve) *curve = nullptr;
    gcKernelCurveData d;
    if (!gc_askCurveData(tag(), (startParam || endParam) ? 1 : 0, d)) return 0;
    if (curve) *curve = gc_wrap<gcCurve_w>(d.curve);
    if (type) *type = d.type;
    if (start) *start = toPoint(d.start);
    if (end) *end = toPoint(d.end);
    if (startParam) *startParam = d.t0;
    if (endParam) *endParam = d.t1;
    if (sense) *sense = d.sense;
    // Closed is judged by coinciding end points, not by counting vertices.
    if (closed) *closed = (toPoint(d.start) == toPoint(d.end)) ? 1 : 0;
    return 1;
}

// The pointers go straight to the kernel call, so all six must be valid, with room for three
// doubles behind start and end. getCurveData is the form with optional outputs.
void gcEdge_w::param(int* curve, int* type, double* start, double* end, double* startParam,
                     double* endParam) const {
    int edge = tag(), withParams = 1, sense = 0, ifail = 0;
    gc_kernelCall([&] {
        OUGEEF(&edge, &withParams, curve, type, start, end, startParam, endParam, &sense, &ifail);
    });
}

int gcEdge_w::curveType() const {
    gcKernelCurveData d;
    return gc_askCurveData(tag(), 0, d) ? d.type : 0;
}

// Gives the ends in the edge's direction and returns how many vertices it has. A ring edge without
// vertices returns 0 and still delivers points, so callers must test for a negative result, not
// for zero.
int gcEdge_w::getEndPts(mgPoint_c* start, mgPoint_c* end) const {
    PK_ENTITY_t v[2] = {0, 0};
    gc_kernelCall([&] { return PK_EDGE_ask_vertices(tag(), v); });
    int count = v[0] == 0 ? 0 : (v[1] != 0 ? 2 : 1);

    // A vertex with a tolerance above the limit may sit off the curve, so the curve's own ends are
    // more exact. One such vertex is enough to take both ends from the curve.
    bool useCurve = count == 0 || kernelTolerance(v[0]) > kTolerantAbove ||
                    (count == 2 && kernelTolerance(v[1]) > kTolerantAbove);
    if (useCurve) {
        gcCurve_w* curve = nullptr;
        int type = 0, sense = 1;
        mgPoint_c s, e;
        if (getCurveData(&curve, &type, &s, &e, nullptr, nullptr, &sense, nullptr) && curve) {
            // Sense 0 means the edge runs against its curve, so the curve's last point is the
            // edge's start.
            if (sense == 0) std::swap(s, e);
            if (start) *start = s;
            if (end) *end = e;
            return count;
        }
        // Without vertices there is nothing to fall back on; otherwise the vertex points below
        // serve, even tolerant ones.
        if (count == 0) return -1;
    }
    mgPoint_c s = gc_wrap<gcVertex_w>(v[0])->point();
    mgPoint_c e = count == 2 ? gc_wrap<gcVertex_w>(v[1])->point() : s;
    if (start) *start = s;
    if (end) *end = e;
    return count;
}

int gcEdge_w::getEndParams(double* startParam, double* endParam, int* closed) const {
    gcCurve_w* curve = nullptr;
    int type = 0;
    double t0 = 0.0, t1 = 0.0;
    // Both parameters are always asked, so the kernel reports them whatever the caller needs.
    int ok = getCurveData(&curve, &type, nullptr, nullptr, &t0, &t1, nullptr, closed);
    if (ok) {
        if (startParam) *startParam = t0;
        if (endParam) *endParam = t1;
    }
    return ok;
}

int gcEdge_w::getEndTangents(mgPoint_c* start, mgPoint_c* end, mgVector_c* startDeriv,
                             mgVector_c* endDeriv) {
    gcCurve_w* curve = nullptr;
    int type = 0, sense = 1;
    mgPoint_c s, e;
    double t0 = 0.0, t1 = 0.0;
    if (!getCurveData(&curve, &type, &s, &e, &t0, &t1, &sense, nullptr)) return 0;
    // Points and parameters swap together so that each stays paired with its end. For a curve x =
    // t over 0..5 with sense 0, the start becomes x = 5 at t = 5, and its derivative (1,0,0) is
    // negated to (-1,0,0) below.
    if (sense == 0) {
        std::swap(s, e);
        std::swap(t0, t1);
    }
    if (start) *start = s;
    if (end) *end = e;
    gcCurve_w* geometry = getCurve();
    auto derivative = [&](double t, mgVector_c* out) {
        if (!out || !geometry) return;
        mgPoint_c p;
        mgVector_c d;
        // A derivative that cannot be evaluated leaves the caller's vector as it was; the method
        // still returns 1 with the end points set.
        if (!geometry->getParamPnt(t, &p, &d, nullptr, nullptr)) return;
        *out = sense == 0 ? -d : d;
    };
    derivative(t0, startDeriv);
    derivative(t1, endDeriv);
    return 1;
}

gcCurve_w* gcEdge_w::getCurve() const {
    PK_ENTITY_t own = 0;
    if (gc_kernelCall([&] { return PK_EDGE_ask_curve(tag(), &own); }) != 0) return nullptr;
    if (own != 0) return gc_wrap<gcCurve_w>(own);
    for (int fin : finsOfEdge(tag()))
        if (gcCurve_w* c = finCurve(fin)) return c;
    return nullptr;
}

// Asks only for the curve attached to the edge itself, without the fin search of getCurve.
gcCurve_w* gcEdge_w::getEdgeCurve() const {
    PK_ENTITY_t own = 0;
    if (gc_kernelCall([&] { return PK_EDGE_ask_curve(tag(), &own); }) != 0) return nullptr;
    return gc_wrap<gcCurve_w>(own);
}

double gcEdge_w::curveLength() const {
    gcKernelCurveData d;
    if (!gc_askCurveData(tag(), 1, d) || d.curve == 0) return 0.0;
    // Measures only the piece the edge covers, not the whole curve.
    double range[2] = {d.t0, d.t1};
    return gc_wrap<gcCurve_w>(d.curve)->getLength(range);
}

// With nearest equal to 1, a point off the edge's own curve is projected at whatever distance;
// otherwise the curve's own getPtParam decides whether the point is accepted. A fin's curve is
// accepted only within kOnPoint.
int gcEdge_w::getPtParam(const mgPoint_c& point, double* t, int nearest) const {
    double param = 0.0;
    gcCurve_w* chosen = nullptr;
    PK_ENTITY_t own = 0;
    if (gc_kernelCall([&] { return PK_EDGE_ask_curve(tag(), &own); }) != 0) return 0;
    if (own != 0) {
        chosen = gc_wrap<gcCurve_w>(own);
        int ok = nearest == 1 ? chosen->getNearestPt(point, &param, nullptr, nullptr)
                              : chosen->getPtParam(point, &param);
        if (!ok) return 0;
    } else {
        // The first fin decides whether anything is chosen; later fins only when nearer.
        double chosenDistance = -1.0;
        std::vector<int> fins = finsOfEdge(tag());
        for (size_t i = 0; i < fins.size(); ++i) {
            gcCurve_w* c = finCurve(fins[i]);
            if (!c) continue;
            double ti = 0.0, di = 0.0;
            if (!c->getNearestPt(point, &ti, nullptr, &di)) continue;
            if ((i == 0) || (chosen && di < chosenDistance)) {
                chosen = c;
                chosenDistance = di;
                param = ti;
            }
        }
        if (!chosen || !(chosenDistance < kOnPoint)) return 0;
    }

    double range[2] = {0.0, 0.0};
    int periodic = 0;
    chosen->getEndParams(range, &periodic);
    if (periodic) {
        double t0 = 0.0, t1 = 0.0;
        int closed = 0;
        getEndParams(&t0, &t1, &closed);
        double period = range[1] - range[0];
        // An edge's interval may run past the curve's base range, so the parameter is moved by one
        // period to meet it. On a circle of range 0..6.283 with an edge over 5..7, a parameter of
        // 0.5 is below 5 and becomes 6.783. On a closed edge the seam has two parameters, and t0
        // is the one reported.
        if (param < t0 - kBelowStart)
            param += period;
        else if (param > t1 + kBeyondEnd)
            param -= period;
        else if (closed && param > t1 - kBeyondEnd)
            param = t0;
    }
    if (t) *t = param;
    return 1;
}

int gcEdge_w::getParamPt(double t, mgPoint_c* point, mgVector_c* deriv) const {
    gcCurve_w* curve = getCurve();
    if (!curve) return 0;
    mgPoint_c p;
    int ok = curve->getParamPnt(t, point ? point : &p, deriv, nullptr, nullptr);
    return ok;
}

// Measures arc length along the edge from whichever end endPoint matches. A closed edge is refused
// because its ends coincide and the point could not tell the direction.
int gcEdge_w::getPtFromLength(const mgPoint_c& endPoint, double length, mgPoint_c* point) {
    gcCurve_w* curve = nullptr;
    int type = 0, closed = 0;
    double t0 = 0.0, t1 = 0.0;
    if (!getCurveData(&curve, &type, nullptr, nullptr, &t0, &t1, nullptr, &closed) || closed)
        return 0;
    gcCurve_w* geometry = getCurve();
    if (!geometry || !curve) return 0;
    mgPoint_c p0, p1;
    if (!geometry->getParamPnt(t0, &p0, nullptr, nullptr, nullptr) ||
        !geometry->getParamPnt(t1, &p1, nullptr, nullptr, nullptr))
        return 0;
    bool fromStart;
    if ((endPoint - p0).len() < kOnPoint)
        fromStart = true;
    else if ((endPoint - p1).len() < kOnPoint)
        fromStart = false;
    else
        return 0;

    double range[2] = {t0, t1};
    double total = geometry->getLength(range);
    // The full length returns the opposite end exactly, without the polyline. The test must come
    // before the refusal below, so that a length over the total by mere rounding still succeeds.
    if (std::fabs(total - length) < kOnPoint) {
        if (point) *point = fromStart ? p1 : p0;
        return 1;
    }
    if (length > total) return 0;

    suDynamicArray<mgPoint_c> polyline;
    curve->tesselate(t0, t1, &polyline, kWalkTolerance);
    int n = polyline.getSize();
    if (n < 2) return 0;

    // Walk the polyline from the chosen end to the segment where the length is reached.
    auto at = [&](int k) { return polyline[fromStart ? k : n - 1 - k]; };
    double run = 0.0;
    mgPoint_c approx = at(n - 1);
    for (int k = 0; k + 1 < n; ++k) {
        mgPoint_c a = at(k), b = at(k + 1);
        double seg = (b - a).len();
        // Chords are shorter than the arc, so the walk can run out before the length is reached;
        // the last segment is therefore taken regardless, and the result may lie slightly beyond
        // it. With segments of 2, 2 and 2 and a length of 3, the first leaves run at 2 and the
        // second gives the point 1 along it.
        if (run + seg >= length || k + 2 == n) {
            mgVector_c ab = b - a;
            // A segment of zero length has no direction to divide out, so its first point is used.
            approx = seg > 0.0 ? a + (length - run) * (ab / seg) : a;
            break;
        }
        run += seg;
    }
    mgPoint_c onEdge;
    // The interpolated point lies on a chord, so it is projected back onto the edge.
    int ok = closestPointOn(approx, &onEdge, nullptr, nullptr, nullptr);
    if (ok && point) *point = onEdge;
    return ok;
}

// The interval is the caller's, in the curve's parameters, and is not clipped here to the edge's
// ends.
int gcEdge_w::tesselate(double t0, double t1, suDynamicArray<mgPoint_c>* points, double tol) {
    gcKernelCurveData d;
    if (!gc_askCurveData(tag(), 1, d) || d.curve == 0) return 0;
    return gc_wrap<gcCurve_w>(d.curve)->tesselate(t0, t1, points, tol);
}

int gcEdge_w::dirAtEndPt(gcVertex_w* vertex, mgUnitVector_c* dir, int outward) const {
    if (!vertex) return 0;
    PK_ENTITY_t v[2] = {0, 0};
    gc_kernelCall([&] { return PK_EDGE_ask_vertices(tag(), v); });
    int atStart;
    // The end is tested first, so a vertex found in both slots gives the direction at the end.
    if (gc_tagOf(vertex) == v[1])
        atStart = 0;
    else if (gc_tagOf(vertex) == v[0])
        atStart = 1;
    else
        return 0;
    gcKernelCurveData d;
    if (!gc_askCurveData(tag(), 1, d)) return 0;
    return gc_edgeTangentAtParam(this, atStart, atStart ? d.t0 : d.t1, dir, outward);
}

int gcEdge_w::dirAtEndPt(const mgPoint_c& point, mgUnitVector_c* dir, int outward) const {
    mgPoint_c s, e;
    if (getEndPts(&s, &e) < 0) return 0;
    auto near = [&](const mgPoint_c& q) {
        return std::fabs(point.x - q.x) < kAtEndCoord && std::fabs(point.y - q.y) < kAtEndCoord &&
               std::fabs(point.z - q.z) < kAtEndCoord;
    };
    int atStart;
    // On a closed edge both tests would match, and the end wins.
    if (near(e))
        atStart = 0;
    else if (near(s))
        atStart = 1;
    else
        return 0;
    gcKernelCurveData d;
    if (!gc_askCurveData(tag(), 1, d)) return 0;
    gcCurve_w* curve = getCurve();
    double out[6] = {};
    if (!curve || !evalCurve(gc_tagOf(curve), atStart ? d.t0 : d.t1, 1, out)) return 0;
    mgVector_c deriv(out[3], out[4], out[5]);
    if (atStart && outward == 1) deriv = -deriv;
    if (dir) *dir = mg_Normalise(deriv);
    return 1;
}

int gcEdge_w::getMidData(mgPoint_c* point, mgUnitVector_c* tangent, mgUnitVector_c* second) const {
    gcCurve_w* curve = nullptr;
    int type = 0;
    double t0 = 0.0, t1 = 0.0;
    if (!getCurveData(&curve, &type, nullptr, nullptr, &t0, &t1, nullptr, nullptr) || !curve)
        return 0;
    // This is the middle of the parameter interval, which need not be the middle by length.
    double mid = (t0 + t1) * 0.5;
    mgPoint_c p;
    mgVector_c d1, d2;
    bool wantD1 = tangent || second;
    if (!curve->getParamPnt(mid, &p, wantD1 ? &d1 : nullptr, second ? &d2 : nullptr, nullptr))
        return 0;
    if (point) *point = p;
    if (tangent) *tangent = mg_Normalise(d1);
    // A straight curve has no usable second derivative, so the output is left untouched; callers
    // should preset it to recognise this case.
    if (second && d2.len() > kCurvedAbove) *second = mg_Normalise(d2);
    return 1;
}

int gcEdge_w::getMidTangent(mgPoint_c*, mgUnitVector_c*) const { return 1; }

void gcEdge_w::getTrimmedCurveParams(int curve, int*, double* p0, double* p1, double* t0,
                                     double* t1) const {
    double range[2] = {0.0, 0.0};
    int ends[2] = {0, 0}, list = 0, nprops = 0, ifail = 0;
    gc_kernelCall([&] { ENCUPA(&curve, range, ends, &list, &nprops, &ifail); });
    // The property list is not needed here, and the kernel would otherwise keep it.
    if (list != 0) gcListOps::deleteList(list);
    double hi = std::max(range[0], range[1]), lo = std::min(range[0], range[1]);
    // Shifts a bound at zero slightly towards the side where the range lies: 0..1 becomes 1e-8..1,
    // and -3..0 becomes -3..-1e-8.
    auto away = [&](double c) {
        if (hi > kAwayFromZero) return c > kAwayFromZero ? c : kAwayFromZero;
        if (lo < -kAwayFromZero) return c < -kAwayFromZero ? c : -kAwayFromZero;
        return kAwayFromZero;
    };
    double c0 = away(range[0]), c1 = away(range[1]);
    if (t0) *t0 = c0;
    if (t1) *t1 = c1;
    double out[3] = {};
    // The points are evaluated at the shifted bounds, so they agree with t0 and t1. Going through
    // a local buffer keeps the caller's array unchanged if evaluation fails.
    if (p0 && evalCurve(curve, c0, 0, out)) std::copy(out, out + 3, p0);
    if (p1 && evalCurve(curve, c1, 0, out)) std::copy(out, out + 3, p1);
}
