// An infinite line: a root point and a unit direction. Used for construction, projection
// and picking; the comparisons use the point and vector tolerances (1e-8 per coordinate).
#pragma once
#include "mathgeom/mgExport.h"
#include "mathgeom/mgPoint.h"

class CArchive;
class mgXform_c;

class ZEPMGU_API mgLine_c {
public:
    // Root (0, 0, 0), direction (0, 0, 0).
    mgLine_c() {}
    // The direction is stored as given, without renormalising.
    mgLine_c(const mgPoint_c& root, const mgUnitVector_c& direction)
        : m_root(root), m_direction(direction) {}
    mgLine_c(const mgLine_c&) = default;
    mgLine_c& operator=(const mgLine_c&) = default;

    const mgPoint_c& rootPoint() const { return m_root; }
    const mgUnitVector_c& direction() const { return m_direction; }
    void setRootPoint(const mgPoint_c& root) { m_root = root; }
    void setDirection(const mgUnitVector_c& direction) { m_direction = direction; }

    // Root mapped as a point (perspective included), direction as a unit vector.
    mgLine_c& operator*=(const mgXform_c& xform);

    // 1 iff p - root equals its projection onto the direction (1e-8 per component).
    int isPointOn(const mgPoint_c& p) const;
    // Writes the foot of the perpendicular from p (when out is not null); 1 iff p is that foot.
    int pointPerp(const mgPoint_c& p, mgPoint_c* out) const;
    // Writes the foot and gives 1 when p lies on the line or strictly within tol of it;
    // otherwise 0 and out is left alone.
    int snapPointToLine(const mgPoint_c& p, mgPoint_c* out, double tol) const;
    // Same direction (1e-12, same sense) and the other root on this line.
    int isEquivalent(const mgLine_c& other) const;

    // Archive record: root x, y, z, then direction x, y, z (six doubles), read back as stored.
    void save(CArchive& ar) const;
    void restore(CArchive& ar);

private:
    mgPoint_c m_root;
    mgUnitVector_c m_direction;
};
