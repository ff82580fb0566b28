/*
 * Projects points onto a cone or cylinder, moves these surfaces by a transform and stores them in
 * an archive. A cylinder is kept as a cone of angle 0, sharing the transform and the archive code,
 * but it projects by radius, while the cone projects by angle from its root as apex.
 */
#include "mathgeom/mgCone.h"
#include "mathgeom/mgXform.h"
#include "mfc/CArchive.h"
#include <cmath>

mgCone_c::mgCone_c() : m_axis(mgUnitVector_c::zAxis()), m_radius(-2.0), m_angle(-2.0) {}

mgCone_c::mgCone_c(const mgPoint_c& root, const mgUnitVector_c& axis, double radius, double angle)
    : m_root(root), m_axis(axis), m_radius(radius), m_angle(angle)
{
}

mgCone_c& mgCone_c::operator*=(const mgXform_c& xform)
{
    m_root = m_root * xform;
    m_axis = m_axis * xform;
    // A zero or negative radius, such as the default -2.0, is left unscaled.
    if (m_radius > 0.0)
        m_radius *= xform.scaling();
    return *this;
}

int mgCone_c::pointPerp(const mgPoint_c& p, mgPoint_c* out) const
{
    mgPoint_c foot = m_root + ((p - m_root) % m_axis) * m_axis;
    // On the axis there is no sideways direction to normalise.
    if (p == foot) {
        if (out)
            *out = foot;
        return (foot == m_root) ? 1 : 0;
    }
    // g is perpendicular to the cone's line through the apex, in the plane of p and the axis.
    mgUnitVector_c w = mg_Normalise(foot - p);
    // With the apex at the origin, axis z, an angle of 45 degrees and p = (2, 0, 0), onLine
    // becomes (1, 0, 1).
    mgUnitVector_c g = mg_Normalise(std::cos(m_angle) * w + std::sin(m_angle) * m_axis);
    mgPoint_c onLine = p + ((m_root - p) % g) * g;
    if (out)
        *out = onLine;
    // At or behind the apex the result is 0, though out has been written.
    return ((onLine - m_root) % m_axis > 1e-8) ? 1 : 0;
}

void mgCone_c::save(CArchive& ar) const
{
    m_root.save(ar);
    m_axis.save(ar);
    ar << m_radius << m_angle;
}

// The reading order must match save.
void mgCone_c::restore(CArchive& ar)
{
    // Fields take their values as they are read (a short archive keeps what was read).
    m_root.restore(ar);
    m_axis.restore(ar);
    ar >> m_radius >> m_angle;
}

mgCylinder_c::mgCylinder_c() : mgCone_c(mgPoint_c(), mgUnitVector_c::zAxis(), 0.01, 0.0) {}

mgCylinder_c::mgCylinder_c(const mgPoint_c& root, const mgUnitVector_c& axis, double radius)
    : mgCone_c(root, axis, radius, 0.0)
{
}

int mgCylinder_c::pointPerp(const mgPoint_c& p, mgPoint_c* out) const
{
    mgPoint_c foot = m_root + ((p - m_root) % m_axis) * m_axis;
    // All directions are equally near, so a normal is picked and 0 returned.
    if (p == foot) {
        if (out)
            *out = foot + m_radius * m_axis.anyUnitNormal(0);
        return 0;
    }
    if (out)
        *out = foot + m_radius * mg_Normalise(p - foot);
    return 1;
}

int mgCylinder_c::isEquivalent(const mgCylinder_c& other) const
{
    if (!m_axis.isEqual(other.m_axis))
        return 0;
    mgVector_c v = other.m_root - m_root;
    // The roots may differ only along the axis: offset (0, 0, 7) passes for axis z.
    if (!(v == (v % m_axis) * m_axis))
        return 0;
    return (std::fabs(m_radius - other.m_radius) < 1e-8 && m_radius > 0.0 && other.m_radius > 0.0)
               ? 1 : 0;
}
