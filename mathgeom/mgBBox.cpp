#include "mathgeom/mgBBox.h"
#include "mathgeom/mgXform.h"
#include "mfc/CArchive.h"
#include <cmath>
#include <tuple>

namespace {

inline double minOf(double a, double b) { return b < a ? b : a; }
inline double maxOf(double a, double b) { return b > a ? b : a; }

mgPoint_c minCorner(const mgPoint_c& a, const mgPoint_c& b)
{
    return mgPoint_c(minOf(a.x, b.x), minOf(a.y, b.y), minOf(a.z, b.z));
}

mgPoint_c maxCorner(const mgPoint_c& a, const mgPoint_c& b)
{
    return mgPoint_c(maxOf(a.x, b.x), maxOf(a.y, b.y), maxOf(a.z, b.z));
}

// Per axis, the offset from c to the nearest point of [lo, hi]; an inverted interval (which
// the clash test admits within its tolerance) is taken at its midpoint.
double nearestAxisOffset(double c, double lo, double hi)
{
    if (lo > hi)
        return (lo + hi) / 2.0 - c;
    if (c < lo)
        return lo - c;
    if (c > hi)
        return hi - c;
    return 0.0;
}

mgVector_c nearestOffset(const mgPoint_c& c, const mgPoint_c& lo, const mgPoint_c& hi)
{
    return mgVector_c(nearestAxisOffset(c.x, lo.x, hi.x), nearestAxisOffset(c.y, lo.y, hi.y),
                      nearestAxisOffset(c.z, lo.z, hi.z));
}

// Per axis, the corner offset from c of larger magnitude: the offset to the farthest corner.
double farthestAxisOffset(double c, double lo, double hi)
{
    double up = hi - c;
    double down = lo - c;
    return std::fabs(up) >= std::fabs(down) ? up : down;
}

mgVector_c farthestOffset(const mgPoint_c& c, const mgPoint_c& lo, const mgPoint_c& hi)
{
    return mgVector_c(farthestAxisOffset(c.x, lo.x, hi.x), farthestAxisOffset(c.y, lo.y, hi.y),
                      farthestAxisOffset(c.z, lo.z, hi.z));
}

double largestMagnitude(double a, double b, double c, double d)
{
    return maxOf(maxOf(std::fabs(a), std::fabs(b)), maxOf(std::fabs(c), std::fabs(d)));
}

const double kMaxBoxHalfSide = 288.6002886002886;

// Corner order for a box built from two points: a coordinate that is not a number stays one,
// so that the box comes out unset instead of silently dropping that point.
double sortedLow(double a, double b) { return (std::isnan(a) || std::isnan(b)) ? NAN : minOf(a, b); }
double sortedHigh(double a, double b) { return (std::isnan(a) || std::isnan(b)) ? NAN : maxOf(a, b); }

} // namespace

mgBBox_c::mgBBox_c() : m_high(-1.0, -1.0, -1.0), m_low(1.0, 1.0, 1.0), m_radius(-2.0) {}

mgBBox_c::mgBBox_c(const mgPoint_c& a, const mgPoint_c& b)
{
    m_low = mgPoint_c(sortedLow(a.x, b.x), sortedLow(a.y, b.y), sortedLow(a.z, b.z));
    m_high = mgPoint_c(sortedHigh(a.x, b.x), sortedHigh(a.y, b.y), sortedHigh(a.z, b.z));
    m_center = interpolate(0.5, m_low, m_high);
    m_radius = (m_high - m_low).len() / 2.0;
}

mgBBox_c::mgBBox_c(const mgPoint_c& c, double r)
{
    set(c, r);
}

void mgBBox_c::set(const mgPoint_c& c, double r)
{
    m_center = c;
    m_radius = r;
    m_low = mgPoint_c(c.x - r, c.y - r, c.z - r);
    m_high = mgPoint_c(c.x + r, c.y + r, c.z + r);
}

void mgBBox_c::set(double* const d)
{
    if (!d)
        return;
    m_low = mgPoint_c(d[0], d[1], d[2]);
    m_high = mgPoint_c(d[3], d[4], d[5]);
    m_center = interpolate(0.5, m_low, m_high);
    m_radius = (m_high - m_low).len() / 2.0;
}

void mgBBox_c::set2Points(mgPoint_c* a, mgPoint_c* b)
{
    if (!a || !b)
        return;
    *this = mgBBox_c(*a, *b);
}

mgBBox_c mgBBox_c::maxBox()
{
    return mgBBox_c(mgPoint_c(-kMaxBoxHalfSide, -kMaxBoxHalfSide, -kMaxBoxHalfSide),
                    mgPoint_c(kMaxBoxHalfSide, kMaxBoxHalfSide, kMaxBoxHalfSide));
}

void mgBBox_c::makeUnset()
{
    m_low = mgPoint_c(1.0, 1.0, 1.0);
    m_high = mgPoint_c(-1.0, -1.0, -1.0);
    m_radius = -2.0;
}

mgPoint_c mgBBox_c::low() const { return isSet() ? m_low : mgPoint_c(); }
mgPoint_c mgBBox_c::high() const { return isSet() ? m_high : mgPoint_c(); }
mgPoint_c mgBBox_c::center() const { return isSet() ? interpolate(0.5, m_low, m_high) : mgPoint_c(); }
mgPoint_c mgBBox_c::sphCenter() const { return isSet() ? m_center : mgPoint_c(); }
double mgBBox_c::sphRadius() const { return isSet() ? m_radius : 0.0; }
double mgBBox_c::width() const { return isSet() ? std::fabs(m_high.x - m_low.x) : 0.0; }
double mgBBox_c::depth() const { return isSet() ? std::fabs(m_high.y - m_low.y) : 0.0; }
double mgBBox_c::height() const { return isSet() ? std::fabs(m_high.z - m_low.z) : 0.0; }
double mgBBox_c::diagonalLength() const { return isSet() ? (m_high - m_low).len() : 0.0; }

int mgBBox_c::containsPoint(const mgPoint_c& p) const
{
    if (m_low.x - p.x > 1e-8 || m_low.y - p.y > 1e-8 || m_low.z - p.z > 1e-8)
        return 0;
    if (p.x - m_high.x > 1e-8 || p.y - m_high.y > 1e-8 || p.z - m_high.z > 1e-8)
        return 0;
    return 1;
}

mgPoint_c mgBBox_c::pointPerp(const mgPoint_c& p) const
{
    mgPoint_c lo = low();
    mgPoint_c hi = high();
    return mgPoint_c(maxOf(lo.x, minOf(hi.x, p.x)), maxOf(lo.y, minOf(hi.y, p.y)),
                     maxOf(lo.z, minOf(hi.z, p.z)));
}

void mgBBox_c::limitRay(const mgPoint_c& p, const mgUnitVector_c& d, double* tMin, double* tMax) const
{
    double lowest = 0.0;
    double highest = 0.0;
    for (int i = 0; i < 8; ++i) {
        mgPoint_c corner((i & 1) ? m_high.x : m_low.x, (i & 2) ? m_high.y : m_low.y,
                         (i & 4) ? m_high.z : m_low.z);
        double t = (corner - p) % d;
        if (i == 0 || t < lowest)
            lowest = t;
        if (i == 0 || t > highest)
            highest = t;
    }
    if (tMin)
        *tMin = lowest;
    if (tMax)
        *tMax = highest;
}

int mgBBox_c::sphereHitByRay(const mgPoint_c& p, const mgUnitVector_c& d) const
{
    if (!isSet())
        return 0;
    mgVector_c across = (m_center - p) * d;
    return (across.sqlen() <= m_radius * m_radius + 2e-8) ? 1 : 0;
}

int mgBBox_c::clashLine(mgPoint_c* a, mgPoint_c* b) const
{
    if (!a || !b)
        return 0;
    mgBBox_c segment;
    segment.set2Points(a, b);
    if (!clash(&segment))
        return 0;
    mgUnitVector_c u = mg_Normalise(*b - *a);
    double r = isSet() ? m_radius : 0.0;
    mgVector_c across = (sphCenter() - *a) * u;
    return (across.sqlen() <= r * r + 2e-8) ? 1 : 0;
}

namespace {

// q is a corner of the box when reflecting it into the high octant about the box's midpoint
// lands on the high corner.
int isCornerOf(const mgBBox_c& box, const mgPoint_c& q)
{
    mgPoint_c m = box.center();
    mgPoint_c reflected(m.x + std::fabs(q.x - m.x), m.y + std::fabs(q.y - m.y),
                        m.z + std::fabs(q.z - m.z));
    return reflected == box.high();
}

} // namespace

int mgBBox_c::clash(const mgBBox_c* other) const
{
    if (!other || !isSet() || !other->isSet())
        return 0;
    // Spheres that merely touch do not clash.
    double d = (m_center - other->m_center).len();
    if (d + 1e-8 > m_radius + other->m_radius)
        return 0;

    mgPoint_c lo = maxCorner(m_low, other->m_low);
    mgPoint_c hi = minCorner(m_high, other->m_high);
    if (hi.x + 1e-8 < lo.x || hi.y + 1e-8 < lo.y || hi.z + 1e-8 < lo.z)
        return 0;

    if (lo == hi) {
        mgPoint_c q = interpolate(0.5, lo, hi);
        if (isCornerOf(*this, q) && isCornerOf(*other, q))
            return 0; // contact at a common corner only
    }

    mgVector_c v1 = nearestOffset(m_center, lo, hi);
    if (!(v1.sqlen() <= m_radius * m_radius * 1.00000001))
        return 0;
    mgVector_c v2 = nearestOffset(other->m_center, lo, hi);
    return (v2.sqlen() <= other->m_radius * other->m_radius * 1.00000001) ? 1 : 0;
}

int mgBBox_c::clash(const mgBBox_c& b1, const mgXform_c& x1, const mgBBox_c& b2, const mgXform_c& x2)
{
    if (!b1.isSet() || !b2.isSet())
        return 0;
    // X takes the frame of b2 into the frame of b1.
    mgXform_c toFirst = x2 * x1.inverse();
    mgPoint_c c2 = b2.m_center * toFirst;
    if ((c2 - b1.m_center).len() + 1e-8 > b1.m_radius + b2.m_radius)
        return 0;

    mgBBox_c second = b2;
    second *= toFirst;
    if (!b1.clash(&second))
        return 0;
    mgBBox_c first = b1;
    first *= toFirst.inverse();
    return b2.clash(&first);
}

mgBBox_c& mgBBox_c::operator+=(const mgVector_c& v)
{
    m_low += v;
    m_high += v;
    m_center += v;
    return *this;
}

mgBBox_c& mgBBox_c::operator+=(double d)
{
    // Inflating nothing gives nothing: an unset box would otherwise turn into a real box
    // around its sentinel corners.
    if (!isSet() || std::isnan(d))
        return *this;
    m_radius += d;
    if (m_radius < 0.0) {
        makeUnset(); // the sphere centre keeps its value
        return *this;
    }
    m_low = mgPoint_c(m_low.x - d, m_low.y - d, m_low.z - d);
    m_high = mgPoint_c(m_high.x + d, m_high.y + d, m_high.z + d);
    if (d >= 0.0)
        return *this;
    // Shrinking: axes that turned inside out collapse to their midpoints.
    double* lo = m_low;
    double* hi = m_high;
    for (int i = 0; i < 3; ++i) {
        if (hi[i] < lo[i]) {
            double mid = (lo[i] + hi[i]) / 2.0;
            lo[i] = mid;
            hi[i] = mid;
        }
    }
    refitSphere();
    return *this;
}

mgBBox_c& mgBBox_c::operator*=(double s)
{
    if (!isSet() || std::isnan(s))
        return *this;
    // Scaling about the midpoint by -s covers the same points as by s: take the magnitude
    // so that a negative factor does not turn the box inside out.
    s = std::fabs(s);
    mgPoint_c m = center();
    m_high = m + s * (m_high - m);
    m_low = m + s * (m_low - m);
    m_center = m + s * (m_center - m);
    m_radius *= s;
    return *this;
}

mgBBox_c& mgBBox_c::operator*=(const mgXform_c& xform)
{
    if (!isSet())
        return *this;
    mgXform_c x = xform;
    x.deletePerspectiveInfo(); // the perspective pull never applies to boxes

    mgPoint_c m = center();
    mgVector_c h = m_high - m;
    mgVector_c hImage = h * x;
    mgVector_c aImage = mgVector_c(-h.x(), h.y(), h.z()) * x;
    mgVector_c bImage = mgVector_c(h.x(), -h.y(), h.z()) * x;
    mgVector_c cImage = aImage + bImage - hImage; // image of (-hx, -hy, hz)
    mgVector_c extent(largestMagnitude(hImage.x(), aImage.x(), bImage.x(), cImage.x()),
                      largestMagnitude(hImage.y(), aImage.y(), bImage.y(), cImage.y()),
                      largestMagnitude(hImage.z(), aImage.z(), bImage.z(), cImage.z()));

    mgPoint_c mImage = m * x;
    m_high = mImage + extent;
    m_low = mImage - extent;
    m_center = m_center * x;
    // A negative scale mirrors through the origin; the sphere keeps a positive radius.
    m_radius *= std::fabs(x.scaling());
    clampToSphere();
    return *this;
}

mgBBox_c& mgBBox_c::operator|=(const mgBBox_c& otherBox)
{
    const mgBBox_c other = otherBox; // the argument may be this box itself
    if (!other.isConsistent())
        return *this;
    if (!isSet()) {
        *this = other;
        return *this;
    }
    m_low = minCorner(m_low, other.m_low);
    m_high = maxCorner(m_high, other.m_high);
    mgVector_c toOther = other.m_center - m_center;
    double dist = toOther.len();
    double grown = (other.m_radius + dist + m_radius) / 2.0;
    if (m_radius >= grown)
        return *this; // this sphere already holds the other one
    if (grown > other.m_radius) {
        m_center += toOther * ((grown - m_radius) / dist);
        m_radius = grown;
        refitSphere();
    } else {
        m_center = other.m_center; // the other sphere holds this one
        m_radius = other.m_radius;
    }
    return *this;
}

int mgBBox_c::refitSphere()
{
    mgVector_c w = farthestOffset(m_center, m_low, m_high);
    double ww = w.sqlen();
    double rr = m_radius * m_radius;
    if (ww + 5e-9 < rr || (m_radius > 1e-10 && ww * 1.000000005 < rr)) {
        m_center = interpolate(0.5, m_low, m_high);
        m_radius = (m_high - m_low).len() / 2.0;
        return 1;
    }
    return 0;
}

int mgBBox_c::clampToSphere()
{
    int changed = 0;
    double* lo = m_low;
    double* hi = m_high;
    const double* c = m_center;
    for (int i = 0; i < 3; ++i) {
        if (c[i] - m_radius > lo[i]) {
            lo[i] = c[i] - m_radius;
            changed = 1;
        }
        if (c[i] + m_radius < hi[i]) {
            hi[i] = c[i] + m_radius;
            changed = 1;
        }
    }
    return changed;
}

int mgBBox_c::isConsistent() const
{
    if (!isSet())
        return 0;
    const double reach = m_radius + 1e-8;
    const double* c = m_center;
    const double* lo = m_low;
    const double* hi = m_high;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(lo[i] - c[i]) > reach || std::fabs(hi[i] - c[i]) > reach)
            return 0;
    }
    double rr = m_radius * m_radius;
    if (!(nearestOffset(m_center, m_low, m_high).sqlen() <= 1.00000001 * rr + 1e-8))
        return 0;
    return (farthestOffset(m_center, m_low, m_high).sqlen() >= 0.99999999 * rr - 1e-8) ? 1 : 0;
}

void mgBBox_c::save(CArchive& ar) const
{
    ar << m_center.x << m_center.y << m_center.z;
    ar << m_high.x << m_high.y << m_high.z;
    ar << m_low.x << m_low.y << m_low.z;
    ar << m_radius;
}

void mgBBox_c::restore(CArchive& ar)
{
    ar >> m_center.x >> m_center.y >> m_center.z;
    ar >> m_high.x >> m_high.y >> m_high.z;
    ar >> m_low.x >> m_low.y >> m_low.z;
    ar >> m_radius;
}

namespace {
// Taking their addresses makes the library emit and export one copy of the header's inline
// members, for callers that take their address.
[[gnu::used]] const auto exportedInlines = std::make_tuple(
    &mgBBox_c::isSet, static_cast<mgBBox_c& (mgBBox_c::*)(const mgPoint_c&)>(&mgBBox_c::operator|=));
} // namespace
