// The rotation (or, for reflections, orthogonal) part of every transform: nine doubles row by
// row plus an identity flag that lets transforms and products skip the rotation work.
// Points and vectors are row vectors, p' = p M, so row i is the image of coordinate axis i.
#pragma once
#include "mathgeom/mgExport.h"
#include "mathgeom/mgPoint.h"

class CArchive;

class ZEPMGU_API mgMatrix_c {
public:
    // The identity, flagged.
    mgMatrix_c();
    // Rows r0, r1, r2, re-orthonormalised by normalize; flagged when each row is within
    // 1e-12 of the unit x, y and z axis. The integer changes nothing.
    mgMatrix_c(const mgUnitVector_c& r0, const mgUnitVector_c& r1, const mgUnitVector_c& r2,
               int unused = 1);
    mgMatrix_c(const mgMatrix_c&) = default;
    mgMatrix_c& operator=(const mgMatrix_c&) = default;

    // m[i][j]; an index outside 0..2 gives 0.0.
    double element(int i, int j) const
    {
        return (static_cast<unsigned>(i) < 3u && static_cast<unsigned>(j) < 3u) ? m_m[i][j] : 0.0;
    }
    int isIdentity() const { return m_isIdentity; }

    // Column 0, 1 or 2 written as it stands (not normalised).
    void getXAxis(mgUnitVector_c* out) const;
    void getYAxis(mgUnitVector_c* out) const;
    void getZAxis(mgUnitVector_c* out) const;
    // Row 0, 1 or 2 (the image of the x, y or z axis) written as it stands.
    void getIXAxis(mgUnitVector_c* out) const;
    void getIYAxis(mgUnitVector_c* out) const;
    void getIZAxis(mgUnitVector_c* out) const;

    // Flags must agree; two flagged matrices are equal, otherwise all elements within 1e-12.
    int operator==(const mgMatrix_c& other) const;

    // One first-order re-orthonormalisation step in place; leaves the flag alone. The
    // integer is not used.
    void normalize(int unused);

    // Archive record: the nine doubles row by row (the flag is recomputed on reading).
    void save(CArchive& ar) const;
    void restore(CArchive& ar);

private:
    double m_m[3][3];
    int m_isIdentity;
};

// The product A B: apply A, then B.
ZEPMGU_API mgMatrix_c operator*(const mgMatrix_c& a, const mgMatrix_c& b);

// Rotation by angle radians about the axis through the origin (right-hand rule, p M turns p).
// A null axis or an angle below 1e-12 in magnitude gives the flagged identity.
ZEPMGU_API mgMatrix_c mg_RotationMatrix(double angle, const mgVector_c& axis);

// p M (row vector), M p (column vector), v M.
ZEPMGU_INLINE mgPoint_c operator*(const mgPoint_c& p, const mgMatrix_c& m);
ZEPMGU_INLINE mgPoint_c operator*(const mgMatrix_c& m, const mgPoint_c& p);
ZEPMGU_INLINE mgVector_c operator*(const mgVector_c& v, const mgMatrix_c& m);

// ------------------------------------------------------------- inline definitions

inline mgPoint_c operator*(const mgPoint_c& p, const mgMatrix_c& m)
{
    mgPoint_c q;
    double* out = q;
    for (int j = 0; j < 3; ++j)
        out[j] = p.x * m.element(0, j) + p.y * m.element(1, j) + p.z * m.element(2, j);
    return q;
}

inline mgPoint_c operator*(const mgMatrix_c& m, const mgPoint_c& p)
{
    mgPoint_c q;
    double* out = q;
    for (int i = 0; i < 3; ++i)
        out[i] = m.element(i, 0) * p.x + m.element(i, 1) * p.y + m.element(i, 2) * p.z;
    return q;
}

inline mgVector_c operator*(const mgVector_c& v, const mgMatrix_c& m)
{
    return mgVector_c(v.x() * m.element(0, 0) + v.y() * m.element(1, 0) + v.z() * m.element(2, 0),
                      v.x() * m.element(0, 1) + v.y() * m.element(1, 1) + v.z() * m.element(2, 1),
                      v.x() * m.element(0, 2) + v.y() * m.element(1, 2) + v.z() * m.element(2, 2));
}
