#include "mathgeom/mgPlane.h"
#include "mathgeom/mgXform.h"
#include <cmath>

mgPlane_c& mgPlane_c::operator*=(const mgXform_c& xform)
{
    m_root = m_root * xform;
    m_normal = m_normal * xform;
    return *this;
}

int mgPlane_c::pointPerp(const mgPoint_c& p, mgPoint_c* out) const
{
    if (out)
        *out = p - ((p - m_root) % m_normal) * m_normal;
    return 1;
}

int mgPlane_c::isPointOn(const mgPoint_c& p, double tol) const
{
    if (tol < 0.0)
        tol = 1e-8;
    return (std::fabs((p - m_root) % m_normal) < tol) ? 1 : 0;
}

int mgPlane_c::isCoincidentWith(const mgPlane_c& other) const
{
    return (m_normal.isParallelTo(other.m_normal) && isPointOn(other.m_root, 1e-8)) ? 1 : 0;
}

int mgPlane_c::isEquivalent(const mgPlane_c& other) const
{
    return (m_normal.isEqual(other.m_normal) && isPointOn(other.m_root, 1e-8)) ? 1 : 0;
}

int interLine(const mgPlane_c& a, const mgPlane_c& b, mgPoint_c* point, mgUnitVector_c* direction)
{
    const mgVector_c& na = a.normal();
    const mgVector_c& nb = b.normal();
    // A null normal defines no plane; without this the angle below is 0 and the
    // construction divides by tan(0).
    if (na.isNull() || nb.isNull())
        return 0;
    if (na == nb || na == -nb)
        return 0;

    mgUnitVector_c u = mg_Normalise(na * nb);
    if (direction)
        *direction = u;
    if (point) {
        const mgPoint_c& ra = a.rootPoint();
        const mgPoint_c& rb = b.rootPoint();
        if ((rb - ra).len() < 1e-8) {
            *point = rb;
        } else {
            double e = (rb - ra) % na;
            if (std::fabs(e) < 1e-8) {
                *point = rb; // rb already lies on plane a
            } else {
                mgPoint_c q = rb - e * na; // rb projected onto plane a
                if (std::fabs(na % nb) < 1e-8) {
                    *point = q;
                } else {
                    // Walk within plane a, across the common line, until plane b is met.
                    double theta = mg_AngleBetween(na, nb);
                    *point = q + (u * na) * (e / std::tan(theta));
                }
            }
        }
    }
    return 1;
}
