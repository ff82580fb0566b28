// An infinite plane: a root point and a unit normal, with projection, on-tests and the
// intersection line of two planes (interLine).
#pragma once
#include "mathgeom/mgExport.h"
#include "mathgeom/mgPoint.h"

class mgXform_c;

class ZEPMGU_API mgPlane_c {
public:
    // Root (0, 0, 0), normal (0, 0, 0).
    mgPlane_c() {}
    // The normal is stored as given, without renormalising.
    mgPlane_c(const mgPoint_c& root, const mgUnitVector_c& normal) : m_root(root), m_normal(normal) {}
    mgPlane_c(const mgPlane_c&) = default;
    mgPlane_c& operator=(const mgPlane_c&) = default;

    const mgPoint_c& rootPoint() const { return m_root; }
    const mgUnitVector_c& normal() const { return m_normal; }
    void setRootPoint(const mgPoint_c& root) { m_root = root; }
    void setNormal(const mgUnitVector_c& normal) { m_normal = normal; }

    // Root mapped as a point, normal as a unit vector.
    mgPlane_c& operator*=(const mgXform_c& xform);

    // Writes the orthogonal projection of p (when out is not null); always 1.
    int pointPerp(const mgPoint_c& p, mgPoint_c* out) const;
    // 1 iff |(p - root) . normal| < tol; a negative tol stands for 1e-8.
    int isPointOn(const mgPoint_c& p, double tol) const;
    // Normals parallel in either sense and the other root on this plane.
    int isCoincidentWith(const mgPlane_c& other) const;
    // Normals equal (1e-12, same sense) and the other root on this plane.
    int isEquivalent(const mgPlane_c& other) const;

private:
    mgPoint_c m_root;
    mgUnitVector_c m_normal;
};

// The line common to two planes: 1 with its point and unit direction (either output may be
// null), 0 for parallel planes or a null normal, with nothing written.
ZEPMGU_API int interLine(const mgPlane_c& a, const mgPlane_c& b, mgPoint_c* point,
                         mgUnitVector_c* direction);
