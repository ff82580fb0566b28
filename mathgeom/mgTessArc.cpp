// Arc and ellipse tessellation, and polyline recognition.
#include "mathgeom/mgTessArc.h"
#include "mathgeom/mgIntersect.h"
#include "mathgeom/mgLine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace {

// Deliberately a little above 2 pi and pi: the boundary results depend on these values.
const double kFullTurn = 6.2831853071796;
const double kHalfTurn = 3.1415926535898;
const double kTenDegrees = 0.17453292519943334;
const double kOneAndHalfDegrees = 0.026179938779915;
const double kThreeDegrees = 0.05235987755983;
const double kAngleEps = 1e-11;
const double kMinRadius = 9.9e-9;
const double kMaxArcStep = 0.39369908169872503;
const double kMinArcTolerance = 0.0001;

mgPoint_c pointOf(const double* xyz) { return mgPoint_c(xyz[0], xyz[1], xyz[2]); }
mgVector_c vectorOf(const double* xyz) { return mgVector_c(xyz[0], xyz[1], xyz[2]); }

// Segment count for a sweep at a step, with the minimum counts of short sweeps; 0 when the
// sweep or step is not finite (a NaN centre, overflowing vectors) or the count does not fit.
int segmentCount(double sweep, double step) {
    if (!std::isfinite(sweep) || !std::isfinite(step)) return 0;
    const double steps = std::fabs(step) > kAngleEps ? std::trunc(std::fabs(sweep / step)) : 0.0;
    if (!(steps < static_cast<double>(std::numeric_limits<int>::max()))) return 0;
    int n = static_cast<int>(steps);
    if (n == 0) n = 1;
    if (n == 1 && sweep > kOneAndHalfDegrees) n = 2;
    if (n == 2 && sweep > kThreeDegrees) n = 3;
    return n;
}

// Receives the n + 1 points in order, into a new[] array when one is asked for, else
// appended to the dynamic array. On failure nothing is handed out and the dynamic array
// keeps exactly its earlier content.
class PointSink {
public:
    PointSink(int n, mgPoint_c** points, suDynamicArray<mgPoint_c>* array)
        : m_points(points), m_array(array), m_before(array ? array->getSize() : 0) {
        if (points) {
            m_out = new (std::nothrow) mgPoint_c[static_cast<size_t>(n) + 1];
            m_ok = m_out != nullptr;
        }
    }
    bool ok() const { return m_ok; }
    // A point that is not finite (overflowing input) fails the whole tessellation.
    void put(const mgPoint_c& p) {
        if (!m_ok) return;
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            m_ok = false;
            return;
        }
        if (m_out)
            m_out[m_next++] = p;
        else if (m_array->Add(p) < 0)
            m_ok = false;
    }
    // True when every point arrived; then the array is handed to the caller.
    bool finish() {
        if (m_out) {
            if (!m_ok) {
                delete[] m_out;
                m_out = nullptr;
                return false;
            }
            *m_points = m_out;
            return true;
        }
        if (!m_ok) m_array->setSize(m_before);
        return m_ok;
    }

private:
    mgPoint_c** m_points;
    suDynamicArray<mgPoint_c>* m_array;
    int m_before;
    mgPoint_c* m_out = nullptr;
    int m_next = 0;
    bool m_ok = true;
};

mgVector_c flat(const mgVector_c& v) { return mgVector_c(v.x(), v.y(), 0.0); }
mgPoint_c flat(const mgPoint_c& p) { return mgPoint_c(p.x, p.y, 0.0); }

} // namespace

void mg_trace(const unsigned short*) {}

void mg_TessArc(arcEdgeData const* arc, mgPoint_c const* start, mgPoint_c const* end, double tolerance,
                mgPoint_c** points, int& count, suDynamicArray<mgPoint_c>* array) {
    count = 0;
    if (!arc || !start || !end || (!points && !array)) return;
    const mgPoint_c centre = pointOf(arc->centre);
    const mgVector_c axis = vectorOf(arc->axis);
    const double radius = arc->radius;
    const mgPoint_c& s = *start;
    const mgPoint_c& e = *end;

    const mgVector_c v = s - centre;
    const mgVector_c w = axis * v; // v turned a quarter turn about the axis
    if (centre == s || centre == e) {
        mg_trace(reinterpret_cast<const unsigned short*>(
            u"Function:\tmg_TessArc(). Only (non_degenerate) circles for now!\n"));
        return;
    }
    if (radius < kMinRadius) return;

    const mgVector_c toEnd = e - centre;
    double sweep = std::atan2(toEnd % w, toEnd % v);
    if (sweep < 0.0) sweep += kFullTurn;
    if (s == e)
        sweep = kFullTurn;
    else if (std::fabs(sweep - kHalfTurn) < kAngleEps)
        sweep = kHalfTurn;

    // The largest step whose chord stays within the tolerance, between m/8 and m/120.
    const double f = tolerance / radius;
    const double m = std::min(sweep, kHalfTurn);
    double step;
    if (f >= 1.0 - std::cos(m / 8.0))
        step = m / 8.0;
    else if (f > 1.0 - std::cos(m / 120.0))
        step = std::acos(1.0 - f);
    else
        step = m / 120.0;

    const int n = segmentCount(sweep, step);
    if (n == 0) return;
    const double dTheta = sweep / n;
    const double cd = std::cos(dTheta);
    const double sd = std::sin(dTheta);

    PointSink sink(n, points, array);
    if (!sink.ok()) return;
    sink.put(s);
    // One rotation per point; the exact end point absorbs the accumulated error.
    double c = 1.0, sn = 0.0;
    for (int i = 1; i < n; ++i) {
        const double nc = c * cd - sn * sd;
        sn = sn * cd + c * sd;
        c = nc;
        sink.put(mgPoint_c(centre.x + v.x() * c + w.x() * sn, centre.y + v.y() * c + w.y() * sn,
                           centre.z + v.z() * c + w.z() * sn));
    }
    sink.put(e);
    if (sink.finish()) count = n;
}

void mg_TessEllipse(ellipseEdgeData const* ellipse, mgPoint_c const*, mgPoint_c const*, double tolerance,
                    mgPoint_c** points, int& count, suDynamicArray<mgPoint_c>* array) {
    count = 0;
    if (!ellipse || (!points && !array)) return;
    const mgPoint_c centre = pointOf(ellipse->centre);
    const mgVector_c a1 = vectorOf(ellipse->majorAxis);
    const mgVector_c a2 = vectorOf(ellipse->minorAxis);
    const double r1 = ellipse->majorRadius;
    const double r2 = ellipse->minorRadius;
    // A radius of zero would divide by zero below: a degenerate ellipse gives nothing.
    if (tolerance > r1 || tolerance > r2 || !(r1 > 0.0) || !(r2 > 0.0)) return;

    const mgVector_c toStart = pointOf(ellipse->start) - centre;
    const mgVector_c toEnd = pointOf(ellipse->end) - centre;
    const double thetaStart = std::atan2((toStart % a2) / r2, (toStart % a1) / r1);
    const double thetaEnd = std::atan2((toEnd % a2) / r2, (toEnd % a1) / r1);
    double sweep = thetaEnd > thetaStart ? thetaEnd - thetaStart : thetaEnd + kFullTurn - thetaStart;
    if (std::fabs(sweep) < kAngleEps) sweep = kFullTurn;

    // Measured against the first radius only, between 10 and 1.5 degrees.
    const double f = tolerance / r1;
    double step;
    if (f >= 1.0 - std::cos(kTenDegrees))
        step = kTenDegrees;
    else if (f > 1.0 - std::cos(kOneAndHalfDegrees))
        step = std::acos(1.0 - f);
    else
        step = kOneAndHalfDegrees;

    const int n = segmentCount(sweep, step);
    if (n == 0) return;
    const double dTheta = sweep / n;
    PointSink sink(n, points, array);
    if (!sink.ok()) return;
    double theta = thetaStart;
    for (int i = 0; i <= n; ++i) {
        const double u = r1 * std::cos(theta), v = r2 * std::sin(theta);
        sink.put(mgPoint_c(centre.x + a1.x() * u + a2.x() * v, centre.y + a1.y() * u + a2.y() * v,
                           centre.z + a1.z() * u + a2.z() * v));
        theta += dTheta;
    }
    if (sink.finish()) count = n;
}

int mg_IsPolylineArc(int n, mgPoint_c* p, mgPoint_c& centre, mgPoint_c& start, mgPoint_c& end,
                     mgUnitVector_c& normal, double tolerance) {
    if (n < 5 || !p) return 0;
    const int g = n - 1;
    const mgPoint_c& mid = p[g / 2];
    const mgVector_c e = mid - p[0];
    // A closed polyline has no far end point: take the point three quarters along.
    const mgPoint_c& far = p[g] == p[0] ? p[g / 2 + (g - g / 2) / 2] : p[g];
    const mgVector_c toFar = far - p[0];
    const mgVector_c cross = e * toFar;
    if (e.isNull() || toFar.isNull() || cross.isNull()) return 0;
    normal = mgUnitVector_c(cross);

    // The centre is where the perpendicular bisectors of the chords p0-M and M-H meet.
    const mgVector_c chord2 = far - mid;
    if (chord2.isNull()) return 0;
    const mgPoint_c mid1 = flat(interpolate(0.5, p[0], mid));
    const mgPoint_c mid2 = flat(interpolate(0.5, mid, far));
    const mgVector_c dir1 = flat(e * normal);
    const mgVector_c dir2 = flat(chord2 * normal);
    mgPoint_c c;
    if (mg_LineIntLine2D(mid1, dir1, mid2, dir2, &c) != mgIntOnePoint) return 0;

    const double tol = std::max(tolerance, kMinArcTolerance);
    const double r0 = flat(p[0] - c).len();
    double largest = 0.0;
    double smallest = kMaxArcStep;
    for (int i = 1; i < n; ++i) {
        const mgVector_c ri = flat(p[i] - c);
        const double alpha = mg_AngleBetween(flat(p[i - 1] - c), ri);
        if (std::fabs(ri.len() - r0) > tol || alpha > kMaxArcStep) return 0;
        largest = std::max(largest, alpha);
        smallest = std::min(smallest, alpha);
    }
    // The points must be spread roughly evenly.
    if (2.0 * smallest < largest) return 0;

    for (int i = 0; i < g; ++i)
        for (int j = i + 1; j < g; ++j)
            if ((p[j] - p[i]).len() < tol) return 0;

    // The turning keeps one sense throughout.
    double previous = 0.0;
    for (int i = 0; i + 2 < n; ++i) {
        const mgVector_c turn = (p[i + 1] - p[i]) * (p[i + 2] - p[i + 1]);
        if (turn.isNull()) return 0;
        const double z = mgUnitVector_c(turn).z();
        if (z == 0.0) return 0;
        if (i > 0 && (z > 0.0) != (previous > 0.0)) return 0;
        previous = z;
    }

    centre = c;
    start = p[0];
    end = p[g];
    return 1;
}

int mg_IsPolylineLine(int n, mgPoint_c* p, mgPoint_c& start, mgPoint_c& end) {
    if (n == 2 && p) {
        start = p[0];
        end = p[1];
        return 1;
    }
    if (n < 3) return 1;
    if (!p) return 0;
    auto distance = [](const mgPoint_c& a, const mgPoint_c& b) {
        return std::max(std::fabs(a.x - b.x), std::fabs(a.y - b.y));
    };
    mgPoint_c f = p[1];
    mgPoint_c g = p[0];
    double d = distance(f, g);
    for (int i = 2; i < n; ++i) {
        const double dG = distance(g, p[i]);
        const double dF = distance(f, p[i]);
        if (dG > dF && dG > d) {
            f = p[i];
            d = dG;
        } else if (dG <= dF && dF > d) {
            g = p[i];
            d = dF;
        }
    }
    const mgLine_c line(g, mgUnitVector_c(f - g));
    for (int i = 0; i < n; ++i)
        if (!line.isPointOn(p[i])) return 0;
    start = g;
    end = f;
    return 1;
}
