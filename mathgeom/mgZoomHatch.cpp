#include "mathgeom/mgZoomHatch.h"
#include "mathgeom/mgBBox.h"
#include "mathgeom/mgXformBuild.h"
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

// Model box midpoint moved to the origin, scaled, then viewed.
mgXform_c centredView(const mgPoint_c& m1, const mgPoint_c& m2, const mgXform_c& view, double scale)
{
    mgPoint_c c = m1 + (m2 - m1) / 2.0;
    mgXform_c x = mg_TranslateXform(mgVector_c(-c.x, -c.y, -c.z));
    x *= mg_ScaleXform(scale);
    x *= view;
    return x;
}

// Integer screen centre of one axis; the halving truncates. Wide arithmetic keeps extreme
// coordinates from overflowing.
double screenCentre(LONG a, LONG b)
{
    int64_t lo = a;
    int64_t extent = static_cast<int64_t>(b) - lo;
    if (extent < 0)
        extent = -extent;
    return static_cast<double>(lo + extent / 2);
}

bool addPoint(suDynamicArray<mgPoint_c>& lines, const mgPoint_c& p)
{
    return lines.Add(p) >= 0;
}

// Most points a dynamic array holds.
const long long kMaxPoints = INT32_MAX;

// Room for exactly points more elements in the emptied array, made once before it is filled
// so that a fine spacing does not regrow the block every growth step. The new block keeps the
// array's own growth step and mode (those of a first Add when it has no block yet). False
// when the points do not fit; the array then stays as it was.
bool reservePoints(suDynamicArray<mgPoint_c>& lines, long long points)
{
    if (points <= 0 || points > kMaxPoints)
        return points == 0;
    int growBy = 16;
    int growMode = 1;
    suDynamicGetStats(lines.getHandle(), &growBy, &growMode, nullptr);
    suDynamicArray<mgPoint_c> reserved;
    if (!reserved.alloc(static_cast<int>(points), growBy, growMode))
        return false;
    lines = std::move(reserved);
    return true;
}

// The offsets i * s (i >= 1) below r, the lines each side of the centre line; -1 when there
// are more than an array could hold.
long long circleOffsets(double r, double s)
{
    const double q = std::floor(r / s);
    if (!(q < static_cast<double>(kMaxPoints)))
        return -1;
    long long n = static_cast<long long>(q);
    while (n > 0 && !(static_cast<double>(n) * s < r))
        --n;
    while (static_cast<double>(n + 1) * s < r)
        ++n;
    return n;
}

// When the array could not grow, a start point may be left without its end: drop it so that
// the array keeps whole lines.
void keepWholeLines(suDynamicArray<mgPoint_c>& lines)
{
    int n = lines.getSize();
    if (n % 2)
        lines.setSize(n - 1);
}

// The rectangle's hatch lines in the frame where they run along x at y = 0, +-s, +-2s, ...;
// p1 and p2 are two adjacent corners of the origin-centred rectangle (the others are -p1 and
// -p2). Returns 0 when the rectangle is too thin to hatch.
int buildRectLines(mgPoint_c p1, mgPoint_c p2, double s, std::vector<mgPoint_c>& pts)
{
    // t: the top corner; q: the corner to the right of the centre (the rightmost one).
    mgPoint_c t = (std::fabs(p1.y) > std::fabs(p2.y)) ? p1 : p2;
    mgPoint_c q = (std::fabs(p1.y) > std::fabs(p2.y)) ? p2 : p1;
    if (t.y < 0.0)
        t = mgPoint_c(-t.x, -t.y, -t.z);
    if (q.x < 0.0)
        q = mgPoint_c(-q.x, -q.y, -q.z);
    if (t.y < 1e-8 || q.x < 1e-8)
        return 0;
    // Two lines a step above the centre line (one and its twin below): more than an array
    // holds makes none.
    if (!(t.y / s < static_cast<double>(kMaxPoints) / 4.0))
        return 0;
    // Mirror about the y axis so that the right corner lies at or above the x axis.
    bool mirrored = false;
    if (q.y < 0.0) {
        t.x = -t.x;
        q.y = -q.y;
        mirrored = true;
    }

    // Left ends run along the edge from -q to t, right ends along -t to q up to the height
    // of q, then along q to t; the two lower edges are parallel, with step gx per line.
    double x0 = (q.y * t.x - t.y * q.x) / (t.y + q.y);
    double gx = (q.x + t.x) * s / (t.y + q.y);
    pts.push_back(mgPoint_c(x0, 0.0, 0.0));
    pts.push_back(mgPoint_c(-x0, 0.0, 0.0));

    long long i = 1;
    double y = s;
    for (; y < q.y; y = static_cast<double>(++i) * s) {
        pts.push_back(mgPoint_c(x0 + static_cast<double>(i) * gx, y, 0.0));
        pts.push_back(mgPoint_c(-x0 + static_cast<double>(i) * gx, y, 0.0));
    }
    if (y <= t.y - 1e-8) {
        double rightX = ((t.y - y) * q.x + (y - q.y) * t.x) / (t.y - q.y);
        double rightStep = s * (t.x - q.x) / (t.y - q.y);
        for (long long j = i; y < t.y; y = static_cast<double>(++j) * s) {
            pts.push_back(mgPoint_c(x0 + static_cast<double>(j) * gx, y, 0.0));
            pts.push_back(mgPoint_c(rightX + static_cast<double>(j - i) * rightStep, y, 0.0));
        }
    }
    if (mirrored) {
        for (mgPoint_c& p : pts)
            p.x = -p.x;
    }
    // The lines below y = 0 by symmetry through the centre, each reversed against its twin.
    const size_t above = pts.size();
    for (size_t k = 2; k < above; ++k)
        pts.push_back(mgPoint_c(-pts[k].x, -pts[k].y, 0.0));
    return 1;
}

} // namespace

mgXform_c mg_ZoomBoxToBox(const CPoint& s1, const CPoint& s2, const mgPoint_c& m1, const mgPoint_c& m2,
                          const mgXform_c& view, double scale)
{
    mgXform_c x = centredView(m1, m2, view, scale);
    x *= mg_TranslateXform(mgVector_c(screenCentre(s1.x, s2.x), screenCentre(s1.y, s2.y), 0.0));
    return x;
}

mgXform_c mg_ZoomToPosition(const mgPoint_c& position, const mgPoint_c& m1, const mgPoint_c& m2,
                            const mgXform_c& view, double scale)
{
    mgXform_c x = centredView(m1, m2, view, scale);
    x *= mg_TranslateXform(mgVector_c(position.x, position.y, 0.0));
    return x;
}

void mg_FindBBox(mgPoint_c m1, mgPoint_c m2, mgXform_c xform, double* const out, double scale)
{
    if (!out)
        return;
    mgBBox_c box(m1, m2);
    box *= xform;
    box *= scale;
    mgPoint_c lo = box.low();
    mgPoint_c hi = box.high();
    out[0] = lo.x;
    out[1] = lo.y;
    out[2] = hi.x;
    out[3] = hi.y;
}

int mg_calcHatchLinesCircle2D(const mgPoint_c& centre, double radius, double angle, double spacing,
                              suDynamicArray<mgPoint_c>& lines)
{
    lines.setSize(0);
    // A spacing that is not positive would never end the offset loop.
    if (!(spacing > 0.0) || !std::isfinite(spacing) || !(radius > 0.0) || !std::isfinite(radius) ||
        !std::isfinite(angle))
        return 1;
    const long long offsets = circleOffsets(radius, spacing);
    if (offsets < 0 || !reservePoints(lines, 2 + 4 * offsets))
        return 1;
    mgUnitVector_c u(std::cos(angle), std::sin(angle), 0.0);  // along the lines
    mgUnitVector_c v(std::sin(angle), -std::cos(angle), 0.0); // across them
    for (long long i = 0;; ++i) {
        double k = static_cast<double>(i) * spacing;
        if (i > 0 && !(k < radius))
            break;
        double h = std::sqrt(radius * radius - k * k);
        mgPoint_c p = centre + k * v;
        if (!addPoint(lines, p - h * u) || !addPoint(lines, p + h * u))
            break;
        if (k > 0.0) {
            mgPoint_c q = centre - k * v;
            if (!addPoint(lines, q - h * u) || !addPoint(lines, q + h * u))
                break;
        }
    }
    keepWholeLines(lines);
    return 1;
}

int mg_calcHatchLinesRect2D(const mgPoint_c& centre, double width, double height, double angle,
                            double spacing, suDynamicArray<mgPoint_c>& lines)
{
    lines.setSize(0);
    if (!(spacing > 0.0) || !std::isfinite(spacing) || !std::isfinite(width) ||
        !std::isfinite(height) || !std::isfinite(angle))
        return 1;
    mgXform_c rotation = mg_RotateXform(angle, mgUnitVector_c::zAxis());
    mgXform_c unrotate = rotation.inverse();
    mgPoint_c p2 = mgPoint_c(width / 2.0, height / 2.0, 0.0) * unrotate;
    mgPoint_c p1 = mgPoint_c(-width / 2.0, height / 2.0, 0.0) * unrotate;

    std::vector<mgPoint_c> pts;
    buildRectLines(p1, p2, spacing, pts);
    if (!reservePoints(lines, static_cast<long long>(pts.size())))
        return 1;
    const mgVector_c shift(centre);
    for (const mgPoint_c& p : pts) {
        if (!addPoint(lines, p * rotation + shift))
            break;
    }
    keepWholeLines(lines);
    return 1;
}
