/*
 * Maps, compares and stores lines, with the point tests all resting on projecting p - root onto
 * the direction. That projection is a true foot only for a direction of unit length, which the
 * caller must supply.
 */
#include "mathgeom/mgLine.h"
#include "mathgeom/mgXform.h"
#include "mfc/CArchive.h"

mgLine_c& mgLine_c::operator*=(const mgXform_c& xform)
{
    m_root = m_root * xform;
    m_direction = m_direction * xform;
    return *this;
}

int mgLine_c::isPointOn(const mgPoint_c& p) const
{
    mgVector_c v = p - m_root;
    return (v == (v % m_direction) * m_direction) ? 1 : 0;
}

int mgLine_c::pointPerp(const mgPoint_c& p, mgPoint_c* out) const
{
    mgPoint_c foot = m_root + ((p - m_root) % m_direction) * m_direction;
    if (out)
        *out = foot;
    return (p == foot) ? 1 : 0;
}

int mgLine_c::snapPointToLine(const mgPoint_c& p, mgPoint_c* out, double tol) const
{
    mgPoint_c foot = m_root + ((p - m_root) % m_direction) * m_direction;
    // The equality test accepts a point on the line even with tol 0, where the strict comparison
    // of squares would fail.
    if (p == foot || tol * tol > (foot - p).sqlen()) {
        if (out)
            *out = foot;
        return 1;
    }
    return 0;
}

int mgLine_c::isEquivalent(const mgLine_c& other) const
{
    // The roots may differ, since any point of a line can serve as its root.
    return (m_direction.isEqual(other.m_direction) && isPointOn(other.m_root)) ? 1 : 0;
}

void mgLine_c::save(CArchive& ar) const
{
    m_root.save(ar);
    m_direction.save(ar);
}

void mgLine_c::restore(CArchive& ar)
{
    // Each field takes its value as soon as it is read, so a short archive leaves the
    // fields read so far in place.
    m_root.restore(ar);
    m_direction.restore(ar);
}
