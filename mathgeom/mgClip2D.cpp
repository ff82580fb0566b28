/*
 * Clips segments and arcs against an upright box, sorts points and lines into inside, outside or
 * crossing, and finds where a line crosses the box sides. The two floating-point clippers first
 * sort the ends with strictlyInside and go on only when exactly one is inside; that end is then
 * moved to the boundary in place. The integer clipper loops instead, using outcode to pick a
 * window side and toLong to round each crossing. The box tests build on mg_Point2DInsideBox and on
 * mg_LineIntLine, whose unbounded crossings they cut back to the box.
 */
#include "mathgeom/mgClip2D.h"
#include "mathgeom/mgIntersect.h"
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

// A point on the boundary counts as outside, and so does one with a NaN coordinate, because every
// comparison with it fails.
bool strictlyInside(const mgPoint_c& p, const mgPoint_c& bmin, const mgPoint_c& bmax)
{
    return bmin.x < p.x && p.x < bmax.x && bmin.y < p.y && p.y < bmax.y;
}

// Where the segment from the inside end a leaves the box toward the outside end b; false
// when no boundary crossing is found.
bool findExit(const mgPoint_c& a, const mgPoint_c& b, const mgPoint_c& bmin, const mgPoint_c& bmax,
              double& exitX, double& exitY)
{
    // A nearly vertical segment would make the slope huge or undefined, so x is kept and only the
    // top and bottom sides are tried.
    if (std::fabs(a.x - b.x) <= 1e-8) {
        exitX = a.x;
        if (b.y > bmax.y) {
            exitY = bmax.y;
            return true;
        }
        if (b.y < bmin.y) {
            exitY = bmin.y;
            return true;
        }
        return false;
    }
    // The segment is treated as y = offset + slope * x. In the box (0, 0) to (10, 10), going from
    // (5, 5) to (15, 10) gives slope 0.5, offset 2.5 and yRight 7.5, so the exit is (10, 7.5).
    double slope = (a.y - b.y) / (a.x - b.x);
    double offset = a.y - a.x * slope;
    double yRight = offset + slope * bmax.x;
    if (b.x > bmax.x && bmin.y <= yRight && yRight <= bmax.y) {
        exitX = bmax.x;
        exitY = yRight;
        return true;
    }
    double yLeft = offset + slope * bmin.x;
    if (b.x < bmin.x && bmin.y <= yLeft && yLeft <= bmax.y) {
        exitX = bmin.x;
        exitY = yLeft;
        return true;
    }
    // A nearly level line has no usable crossing with a level side; the guard avoids dividing by a
    // slope close to zero.
    double xBottom = (std::fabs(slope) >= 1e-8) ? (bmin.y - offset) / slope : bmin.x;
    if (b.y < bmin.y && bmin.x <= xBottom && xBottom <= bmax.x) {
        exitX = xBottom;
        exitY = bmin.y;
        return true;
    }
    double xTop = (std::fabs(slope) >= 1e-8) ? (bmax.y - offset) / slope : bmax.x;
    if (b.y > bmax.y && bmin.x <= xTop && xTop <= bmax.x) {
        exitX = xTop;
        exitY = bmax.y;
        return true;
    }
    return false;
}

// One bit per side, so that a corner region combines two, such as kBelow with kRight giving 10.
enum { kBelow = 8, kAbove = 4, kRight = 2, kLeft = 1 };

// A point on the window border gets code 0 and is therefore visible, unlike in strictlyInside.
int outcode(const CPoint& p, const CPoint& wmin, const CPoint& wmax)
{
    int code = 0;
    if (p.y < wmin.y)
        code |= kBelow;
    if (p.y > wmax.y)
        code |= kAbove;
    if (p.x > wmax.x)
        code |= kRight;
    if (p.x < wmin.x)
        code |= kLeft;
    return code;
}

// trunc toward zero into a LONG; false when the value does not fit (or is not a number).
bool toLong(double v, LONG& out)
{
    // The range is checked before the cast, since converting a double that does not fit is
    // undefined in C++. The negated test also turns NaN away. For example, -2.7 becomes -2.
    double t = std::trunc(v);
    if (!(t >= static_cast<double>(INT32_MIN) && t <= static_cast<double>(INT32_MAX)))
        return false;
    out = static_cast<LONG>(t);
    return true;
}

mgPoint_c flat(const mgPoint_c& p)
{
    return mgPoint_c(p.x, p.y, 0.0);
}

} // namespace

mg_ClipType mg_ClipLine2DToBox(mgPoint_c& p1, mgPoint_c& p2, mgPoint_c& boxMin, mgPoint_c& boxMax)
{
    bool in1 = strictlyInside(p1, boxMin, boxMax);
    bool in2 = strictlyInside(p2, boxMin, boxMax);
    if (in1 && in2)
        return mg_ClipBothInside;
    // Two ends outside give mg_ClipNone even when the segment between them passes through the box.
    if (!in1 && !in2)
        return mg_ClipNone;
    // A reference, so that writing x and y below changes the caller's point; its z stays.
    mgPoint_c& inside = in1 ? p1 : p2;
    const mgPoint_c& outside = in1 ? p2 : p1;
    double x, y;
    if (!findExit(inside, outside, boxMin, boxMax, x, y))
        return mg_ClipNone;
    inside.x = x;
    inside.y = y;
    return in1 ? mg_ClipFirstMoved : mg_ClipSecondMoved;
}

mg_ClipType mg_Clip2DArcToBox(mgPoint_c& p1, mgPoint_c& p2, const mgPoint_c& /*third*/,
                              const mgPoint_c& boxMin, const mgPoint_c& boxMax)
{
    bool in1 = strictlyInside(p1, boxMin, boxMax);
    bool in2 = strictlyInside(p2, boxMin, boxMax);
    if (in1 && in2)
        return mg_ClipBothInside;
    if (!in1 && !in2)
        return mg_ClipNone;
    mgPoint_c centre = boxMin + (boxMax - boxMin) / 2.0;
    double hx = (boxMax.x - boxMin.x) / 2.0;
    double hy = (boxMax.y - boxMin.y) / 2.0;
    // Keeps hx and hy from being zero in the divisions below; the negated form also stops on NaN.
    if (!(std::fabs(hx * hy) >= 1e-16))
        return mg_ClipNone;
    mgPoint_c& inside = in1 ? p1 : p2;
    const mgPoint_c& outside = in1 ? p2 : p1;
    mgVector_c d = outside - centre;
    // m tells how many times farther out than the boundary the outside end lies, taken on the axis
    // where it is farthest. With the box (0, 0) to (10, 10) and the end (20, 10), d is (15, 5) and
    // m is 3, so the inside end goes to about (10, 6.67).
    double m = std::fmax(std::fabs(d.x() / hx), std::fabs(d.y() / hy));
    if (!(m > 1.0))
        return mg_ClipNone; // the outside end lies on the boundary
    inside = centre + d * (1.0 / m);
    return in1 ? mg_ClipFirstMoved : mg_ClipSecondMoved;
}

mg_ClipStatus mg_Clip2DLineToWindow(CPoint& p1, CPoint& p2, CPoint& windowMin, CPoint& windowMax)
{
    // Copies keep the limits fixed even if a caller passes the same object as an end and as a
    // window corner.
    const CPoint wmin = windowMin;
    const CPoint wmax = windowMax;
    // An inverted window shows nothing (and would keep the loop moving between its sides).
    if (wmin.x > wmax.x || wmin.y > wmax.y)
        return mg_ClipRejected;
    // Each pass puts one end on a window side, so a few passes always suffice; the bound
    // only guards against a pass that makes no progress.
    for (int pass = 0; pass < 16; ++pass) {
        int code1 = outcode(p1, wmin, wmax);
        int code2 = outcode(p2, wmin, wmax);
        if (!code1 && !code2)
            return mg_ClipVisible;
        // A shared bit means both ends lie beyond the same side, so nothing between them can be
        // visible.
        if (code1 & code2)
            return mg_ClipRejected;
        if (!code1) {
            std::swap(p1, p2); // the end to clip travels in p1
            code1 = code2;
        }
        // Doubles, because the products of coordinate differences could overflow a LONG.
        const double h = p1.x, u = p1.y, o = p2.x, t = p2.y;
        const double dx = o - h;
        const double dy = t - u;
        LONG nx = p1.x, ny = p1.y;
        bool ok;
        // One side is handled per pass, so an end in a corner region may need two. With the window
        // (0, 0) to (10, 10), the segment (5, 5) to (15, 10) is exchanged first, then y = 7.5 is
        // truncated and the ends return as (10, 7) and (5, 5).
        if (code1 & kBelow) {
            ny = wmin.y;
            ok = dy != 0.0 && toLong((wmin.y - u) * dx / dy + h, nx);
        } else if (code1 & kAbove) {
            ny = wmax.y;
            ok = dy != 0.0 && toLong((wmax.y - u) * dx / dy + h, nx);
        } else if (code1 & kRight) {
            nx = wmax.x;
            ok = dx != 0.0 && toLong((wmax.x - h) * dy / dx + u, ny);
        } else {
            nx = wmin.x;
            ok = dx != 0.0 && toLong((wmin.x - h) * dy / dx + u, ny);
        }
        // Ends already moved or exchanged by earlier passes stay that way on rejection.
        if (!ok)
            return mg_ClipRejected;
        p1 = CPoint(nx, ny);
    }
    return mg_ClipRejected;
}

int mg_Point2DInsideBox(mgPoint_c p, mgPoint_c topLeft, mgPoint_c bottomRight)
{
    // Written as "within" tests so that a coordinate that is not a number is outside.
    return (topLeft.x - p.x <= 1e-8 && p.x - bottomRight.x <= 1e-8 && bottomRight.y - p.y <= 1e-8 &&
            p.y - topLeft.y <= 1e-8)
               ? 1 : 0;
}

// A box is convex, so two ends inside mean the whole segment is inside.
int mg_Line2DInsideBox(mgPoint_c p1, mgPoint_c p2, mgPoint_c topLeft, mgPoint_c bottomRight)
{
    return (mg_Point2DInsideBox(p1, topLeft, bottomRight) && mg_Point2DInsideBox(p2, topLeft, bottomRight))
               ? 1 : 0;
}

int mg_Line2DOutsideBox(mgPoint_c p1, mgPoint_c p2, mgPoint_c topLeft, mgPoint_c bottomRight)
{
    return (!mg_Line2DToBoxIntersect(p1, p2, topLeft, bottomRight) &&
            !mg_Line2DInsideBox(p1, p2, topLeft, bottomRight))
               ? 1 : 0;
}

int mg_Line2DToBoxIntersect(mgPoint_c p1, mgPoint_c p2, mgPoint_c a, mgPoint_c b)
{
    // The tests work in the x-y plane; z must not make the lines skew.
    p1 = flat(p1);
    p2 = flat(p2);
    // The corners run round the box, so each one and its successor bound an edge.
    const mgPoint_c corners[4] = {mgPoint_c(a.x, a.y, 0.0), mgPoint_c(b.x, a.y, 0.0),
                                  mgPoint_c(b.x, b.y, 0.0), mgPoint_c(a.x, b.y, 0.0)};
    const double xLo = std::fmin(p1.x, p2.x), xHi = std::fmax(p1.x, p2.x);
    const double yLo = std::fmin(p1.y, p2.y), yHi = std::fmax(p1.y, p2.y);
    for (int i = 0; i < 4; ++i) {
        const mgPoint_c& from = corners[i];
        mgVector_c edge = corners[(i + 1) % 4] - from;
        double edgeSq = edge.sqlen();
        // A box of no width or height has edges of zero length, which would divide by zero below.
        if (!(edgeSq > 0.0))
            continue;
        mgPoint_c x;
        mgIntersectionType_e r = mg_LineIntLine(p1, p2 - p1, from, edge, &x);
        if (r != mgIntOnePoint && r != mgIntLinesCoincide)
            continue;
        // For the edge from (10, 10) to (10, 0) and the crossing (10, 7.5), this is 25 / 100 =
        // 0.25.
        double along = ((x - from) % edge) / edgeSq; // position along the edge, 0 to 1
        if (along >= 0.0 && along <= 1.0 && x.x >= xLo && x.x <= xHi && x.y >= yLo && x.y <= yHi)
            return 1;
    }
    return 0;
}

int mg_Line2DIntersectBox(mgPoint_c p1, mgPoint_c p2, mgPoint_c topLeft, mgPoint_c bottomRight,
                          mgPoint_c* out)
{
    if (!out)
        return 0;
    p1 = flat(p1);
    p2 = flat(p2);
    const mgPoint_c corners[4] = {mgPoint_c(topLeft.x, topLeft.y, 0.0),
                                  mgPoint_c(bottomRight.x, topLeft.y, 0.0),
                                  mgPoint_c(bottomRight.x, bottomRight.y, 0.0),
                                  mgPoint_c(topLeft.x, bottomRight.y, 0.0)};
    int written = 0;
    for (int i = 0; i < 4; ++i) {
        const mgPoint_c& from = corners[i];
        mgPoint_c x;
        // A line lying along an edge is skipped here; the two neighbouring edges supply its end
        // corners.
        if (mg_LineIntLine(p1, p2 - p1, from, corners[(i + 1) % 4] - from, &x) != mgIntOnePoint)
            continue;
        if (!mg_Point2DInsideBox(x, topLeft, bottomRight))
            continue;
        bool seen = false;
        // A crossing at a corner is found on both edges that meet there. The diagonal of a square
        // hits four edges but yields two points. Results follow the edge order, not the direction
        // of the line.
        for (int k = 0; k < written; ++k)
            seen = seen || (out[k] == x);
        if (!seen)
            out[written++] = x;
    }
    return written;
}

void mgRect::normalize()
{
    if (top < bottom)
        std::swap(top, bottom);
    if (left > right)
        std::swap(left, right);
}

int mgRect::intersectRect(const mgRect& a, const mgRect& b) const
{
    // Relies on ordered sides, so call normalize first on a rectangle that may be reversed. The
    // strict comparisons let a right side at 10 meet a left side at 10.
    return (a.left > b.right || a.right < b.left || a.bottom > b.top || a.top < b.bottom) ? 0 : 1;
}
