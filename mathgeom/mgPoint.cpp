/*
 * Implements the non-inline part of the point, vector and unit vector types: tolerance tests,
 * perpendiculars, marker end points, angles and archive records. Unit vectors made from components
 * pass through one normalisation routine, which turns very short or non-finite input into the zero
 * vector, so a unit vector can have length 0. The parallel and direction tests share a helper that
 * compares the cosine of normalised copies, and the signed angle about a reference builds on the
 * unsigned one. The shared axes and null vector are only returned by reference here;
 * mathgeom/mgStatics.cpp builds them at load time.
 */
#include "mathgeom/mgPoint.h"

#include "mfc/CArchive.h"

#include <cmath>
#include <tuple>

namespace {

const double kTol = 1e-8;
// Squared lengths below this normalise to the zero vector.
const double kMinSqLen = 1e-16;
// The system's value of 2 pi; boundary results depend on this literal.
const double kTwoPi = 6.2831853071796;

// The normalisation rule shared by every normalising constructor, mg_Normalise and unary
// minus of a unit vector.
void normaliseInto(double x, double y, double z, double* out)
{
    double s = x * x + y * y + z * z;
    if (!(s >= kMinSqLen)) { // also catches NaN components
        out[0] = out[1] = out[2] = 0.0;
        return;
    }
    if (std::isinf(s)) {
        // The squares overflowed; scale down by the largest magnitude first so a huge
        // finite vector still normalises instead of collapsing to zero.
        double m = std::fmax(std::fabs(x), std::fmax(std::fabs(y), std::fabs(z)));
        // An infinite component cannot be scaled down, because inf / inf is NaN, so it also yields
        // the zero vector.
        if (!std::isfinite(m)) {
            out[0] = out[1] = out[2] = 0.0;
            return;
        }
        // The largest component becomes 1 in magnitude, so s ends up between 1 and 3. (3e200,
        // 4e200, 0) becomes (0.75, 1, 0) with s = 1.5625 and r = 0.8, giving (0.6, 0.8, 0).
        x /= m;
        y /= m;
        z /= m;
        s = x * x + y * y + z * z;
    }
    double r = 1.0 / std::sqrt(s);
    out[0] = x * r;
    out[1] = y * r;
    out[2] = z * r;
}

// The tolerance applies to the cosine, not the angle: 1 - cos t < 1e-8 accepts directions up to
// about 1.4e-4 radians apart. A null vector matches nothing, not even itself.
int isUnitDotNear(const mgVector_c& a, const mgVector_c& b, double target, bool eitherSense)
{
    if (a.isNull() || b.isNull())
        return 0;
    double d = mg_Normalise(a) % mg_Normalise(b);
    if (eitherSense)
        d = std::fabs(d);
    return std::fabs(d - target) < kTol ? 1 : 0;
}

} // namespace

// ---------------------------------------------------------------------------- mgPoint_c

mgPoint_c::mgPoint_c(const double* xyz) : x(xyz[0]), y(xyz[1]), z(xyz[2]) {}

mgPoint_c::mgPoint_c(const mgVector_c& v) : x(v.x()), y(v.y()), z(v.z()) {}

int mgPoint_c::isSame(const mgPoint_c& o, double tol) const
{
    // A tol of exactly 0 is kept, and as the comparison is strict it then matches nothing, not
    // even the same point.
    if (tol < 0.0)
        tol = kTol;
    return (std::fabs(x - o.x) < tol && std::fabs(y - o.y) < tol && std::fabs(z - o.z) < tol) ? 1 : 0;
}

// The result is not clamped, and the other two axes are ignored. With a = (0, 0, 0) and b = (2,
// 10, 0) the y axis is used, so (7, 5, 0) gives 0.5 although it lies off the line.
double mgPoint_c::getParamOnLine(const mgPoint_c& a, const mgPoint_c& b) const
{
    const double* pa = a;
    const double* pb = b;
    const double* pp = *this;
    int axis = 0;
    double best = std::fabs(pb[0] - pa[0]);
    for (int i = 1; i < 3; ++i) {
        double d = std::fabs(pb[i] - pa[i]);
        if (d > best) {
            best = d;
            axis = i;
        }
    }
    // Coinciding ends give no direction to measure along.
    if (!(best > 0.0))
        return 0.0;
    return (pp[axis] - pa[axis]) / (pb[axis] - pa[axis]);
}

int mgPoint_c::checkCollinear(const mgPoint_c* pts, mgPoint_c& out, mgVector_c& normal) const
{
    const mgPoint_c& p0 = pts[0];
    const mgPoint_c& p1 = pts[1];
    const mgPoint_c& p2 = pts[2];
    out = p0;
    // Point equality here means within 1e-8 per coordinate, so it is not transitive: two of these
    // flags can hold without the third.
    const bool same01 = (p0 == p1) != 0;
    const bool same02 = (p0 == p2) != 0;
    const bool same12 = (p1 == p2) != 0;

    if (!same01 && !same02 && !same12) {
        // The cross product takes p2 first, so (0,0,0), (1,0,0), (0,1,0) give (0, 0, -1). The null
        // test is absolute: a right angle with sides of 1e-5 gives 1e-10 and counts as collinear.
        mgVector_c n = (p2 - p0) * (p1 - p0);
        if (n.isNull()) {
            normal = (p1 - p0).anyUnitNormal(0);
            return 1;
        }
        normal = n;
        return 0;
    }
    // No direction is left to be perpendicular to, so this is the one collinear result whose
    // normal is zero instead of a unit vector.
    if (same01 && same02 && same12) {
        normal = mgVector_c(0.0, 0.0, 0.0);
        return 1;
    }
    // Take the difference from p0 to a point that is distinct from it: p2 when p1 repeats p0,
    // otherwise p1.
    if (same01)
        normal = (p2 - p0).anyUnitNormal(0);
    else
        normal = (p1 - p0).anyUnitNormal(0);
    return 1;
}

// p1-p2 is the horizontal arm and p3-p4 the vertical one; a coordinate of 0 counts as positive.
// For (10, -5) and s = 1 they run from (7, -5) to (14, -5) and from (10, -2) to (10, -9).
void mgPoint_c::getPLUSrep(mgPoint_c& p1, mgPoint_c& p2, mgPoint_c& p3, mgPoint_c& p4,
                           double s) const
{
    const double sx = x >= 0.0 ? 1.0 : -1.0;
    const double sy = y >= 0.0 ? 1.0 : -1.0;
    p1 = mgPoint_c(x - 3.0 * s * sx, y, 0.0);
    p2 = mgPoint_c(x + 4.0 * s * sx, y, 0.0);
    p3 = mgPoint_c(x, y - 3.0 * s * sy, 0.0);
    p4 = mgPoint_c(x, y + 4.0 * s * sy, 0.0);
}

// p1-p2 and p3-p4 are the two diagonals. For (10, 5) and s = 1 they run from (7, 2) to (14, 9) and
// from (13, 2) to (6, 9).
void mgPoint_c::getXrep(mgPoint_c& p1, mgPoint_c& p2, mgPoint_c& p3, mgPoint_c& p4,
                        double s) const
{
    const double sx = x >= 0.0 ? 1.0 : -1.0;
    const double sy = y >= 0.0 ? 1.0 : -1.0;
    p1 = mgPoint_c(x - 3.0 * s * sx, y - 3.0 * s * sy, 0.0);
    p2 = mgPoint_c(x + 4.0 * s * sx, y + 4.0 * s * sy, 0.0);
    p3 = mgPoint_c(x + 3.0 * s * sx, y - 3.0 * s * sy, 0.0);
    p4 = mgPoint_c(x - 4.0 * s * sx, y + 4.0 * s * sy, 0.0);
}

// --------------------------------------------------------------------------- mgVector_c

mgVector_c::mgVector_c(const double* xyz) : m_x(xyz[0]), m_y(xyz[1]), m_z(xyz[2]) {}

const mgVector_c& mgVector_c::nullVector()
{
    return mg_nullVector;
}

mgUnitVector_c mgVector_c::anyUnitNormal(int flag) const
{
    if (flag != 0) {
        if (std::fabs(m_x) < 1e-10)
            return mgUnitVector_c(1.0, 0.0, 0.0);
        if (std::fabs(m_y) < 1e-10)
            return mgUnitVector_c(0.0, 1.0, 0.0);
        if (std::fabs(m_z) < 1e-10)
            return mgUnitVector_c(0.0, 0.0, 1.0);
    }
    const double ax = std::fabs(m_x), ay = std::fabs(m_y), az = std::fabs(m_z);
    double n[3] = {1.0, 1.0, 1.0};
    // Ties fall through to a later branch, but the divisor still has the largest magnitude, so the
    // quotient stays within 2. (1, 2, 4) gives (1, 1, -0.75) before normalising; a zero vector
    // leaves (1, 1, 1).
    if (ax > ay && ax > az)
        n[0] = -(m_y + m_z) / m_x;
    else if (ay > az)
        n[1] = -(m_x + m_z) / m_y;
    else if (m_z != 0.0)
        n[2] = -(m_x + m_y) / m_z;
    return mgUnitVector_c(n[0], n[1], n[2]);
}

int mgVector_c::isOrthogonal() const
{
    if (isNull())
        return 0;
    // Null vectors are already excluded, so two small components mean that exactly one is
    // significant. The limit is absolute: (1e6, 1e-7, 0) fails.
    int small = (std::fabs(m_x) < kTol) + (std::fabs(m_y) < kTol) + (std::fabs(m_z) < kTol);
    return small >= 2 ? 1 : 0;
}

int mgVector_c::isParallelTo(const mgVector_c& v) const
{
    return isUnitDotNear(*this, v, 1.0, true);
}

int mgVector_c::isSameDirection(const mgVector_c& v) const
{
    return isUnitDotNear(*this, v, 1.0, false);
}

int mgVector_c::isOppositeDirection(const mgVector_c& v) const
{
    return isUnitDotNear(*this, v, -1.0, false);
}

// Being overloaded, this operator evaluates both operands; there is no short circuit.
int operator||(const mgVector_c& a, const mgVector_c& b)
{
    return a.isParallelTo(b);
}

// ----------------------------------------------------------------------- mgUnitVector_c

mgUnitVector_c::mgUnitVector_c(double ax, double ay, double az)
{
    double n[3];
    normaliseInto(ax, ay, az, n);
    set(n[0], n[1], n[2]);
}

mgUnitVector_c::mgUnitVector_c(const double* xyz) : mgUnitVector_c(xyz[0], xyz[1], xyz[2]) {}

// The default argument makes this an implicit conversion, so a plain vector passed or assigned
// where a unit vector is expected gets normalised on the way.
mgUnitVector_c::mgUnitVector_c(const mgVector_c& v, int)
    : mgUnitVector_c(v.x(), v.y(), v.z()) {}

int mgUnitVector_c::isEqual(const mgUnitVector_c& u) const
{
    return (std::fabs(m_x - u.x()) < 1e-12 && std::fabs(m_y - u.y()) < 1e-12 &&
            std::fabs(m_z - u.z()) < 1e-12) ? 1 : 0;
}

// These refer to objects constructed during load, so another static initialiser that runs earlier
// may still read zeros through them.
const mgUnitVector_c& mgUnitVector_c::xAxis() { return mg_xAxis; }
const mgUnitVector_c& mgUnitVector_c::yAxis() { return mg_yAxis; }
const mgUnitVector_c& mgUnitVector_c::zAxis() { return mg_zAxis; }

mgUnitVector_c operator-(const mgUnitVector_c& u)
{
    return mgUnitVector_c(-u.x(), -u.y(), -u.z());
}

mgUnitVector_c mg_Normalise(const mgVector_c& v)
{
    return mgUnitVector_c(v.x(), v.y(), v.z());
}

// ------------------------------------------------------------------------------- angles

double mg_AngleBetween(const mgVector_c& a, const mgVector_c& b)
{
    // Both arguments scale with |a||b|, so the inputs need not be unit length, and atan2 stays
    // accurate near 0 and pi. A zero vector gives 0.
    return std::atan2((a * b).len(), a % b);
}

double mg_AngleBetween(const mgVector_c& a, const mgVector_c& b, const mgVector_c& ref)
{
    double angle = mg_AngleBetween(a, b);
    // Parallel vectors have a zero cross product and keep 0 or pi whatever ref is. For a = x, b =
    // y and ref = -z the dot product is -1, and the result is 3 pi / 2.
    if (ref % (a * b) >= 0.0)
        return angle;
    return kTwoPi - angle;
}

double mg_AngleBetween2d(const mgVector_c& a, const mgVector_c& b)
{
    // The sign comes from the z part of the cross product, while the dot product still includes z.
    // From (0, 1, 0) to (1, 0, 0) this is -pi / 2, raised below to 3 pi / 2.
    double angle = std::atan2((a * b).z(), a % b);
    if (angle < 0.0)
        angle += kTwoPi;
    return angle;
}

// ------------------------------------------------------------------------ archive forms

void mgPoint_c::save(CArchive& ar) const
{
    ar << x << y << z;
}

// Must read in the order save writes; the record has no tag or count to reveal a mismatch.
void mgPoint_c::restore(CArchive& ar)
{
    ar >> x >> y >> z;
}

void mgVector_c::save(CArchive& ar) const
{
    ar << m_x << m_y << m_z;
}

// Unit vectors inherit this, so their components come back as stored, without being normalised
// again.
void mgVector_c::restore(CArchive& ar)
{
    ar >> m_x >> m_y >> m_z;
}

// ------------------------------------------------------- exported inline definitions

namespace {
// Taking their addresses makes the library emit and export one copy of the header's inline
// members and operators, for callers that take their address.
[[gnu::used]] const auto exportedInlines = std::make_tuple(
    static_cast<void (mgPoint_c::*)(double* const)>(&mgPoint_c::set), &mgPoint_c::operator+=,
    &mgPoint_c::operator-=, &mgVector_c::component, &mgVector_c::get,
    static_cast<void (mgVector_c::*)(double* const)>(&mgVector_c::set),
    static_cast<void (mgVector_c::*)(double, double, double)>(&mgVector_c::set), &mgVector_c::len,
    &mgVector_c::null, &mgVector_c::isNull, &mgVector_c::isNotNull,
    static_cast<mgVector_c& (mgVector_c::*)(const mgVector_c&)>(&mgVector_c::operator+=),
    static_cast<mgVector_c& (mgVector_c::*)(double)>(&mgVector_c::operator*=),
    static_cast<mgVector_c (*)(const mgPoint_c&, const mgPoint_c&)>(&operator-),
    static_cast<mgPoint_c (*)(const mgPoint_c&, const mgVector_c&)>(&operator+),
    static_cast<mgPoint_c (*)(const mgVector_c&, const mgPoint_c&)>(&operator+),
    static_cast<mgPoint_c (*)(const mgPoint_c&, const mgVector_c&)>(&operator-),
    static_cast<double (*)(const mgPoint_c&, const mgVector_c&)>(&operator%),
    static_cast<double (*)(const mgVector_c&, const mgPoint_c&)>(&operator%),
    static_cast<int (*)(const mgPoint_c&, const mgPoint_c&)>(&operator==),
    static_cast<int (*)(const mgPoint_c&, const mgPoint_c&)>(&operator!=), &interpolate,
    static_cast<mgVector_c (*)(const mgVector_c&)>(&operator-),
    static_cast<mgVector_c (*)(const mgVector_c&, const mgVector_c&)>(&operator+),
    static_cast<mgVector_c (*)(const mgVector_c&, const mgVector_c&)>(&operator-),
    static_cast<mgVector_c (*)(double, const mgVector_c&)>(&operator*),
    static_cast<mgVector_c (*)(const mgVector_c&, double)>(&operator*),
    static_cast<mgVector_c (*)(const mgVector_c&, double)>(&operator/),
    static_cast<double (*)(const mgVector_c&, const mgVector_c&)>(&operator%),
    static_cast<mgVector_c (*)(const mgVector_c&, const mgVector_c&)>(&operator*),
    static_cast<int (*)(const mgVector_c&, const mgVector_c&)>(&operator==),
    static_cast<int (*)(const mgVector_c&, const mgVector_c&)>(&operator!=));

} // namespace
