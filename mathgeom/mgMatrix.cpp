/*
 * Builds, multiplies and stores the 3x3 orthogonal matrices behind transforms. The row constructor
 * is the central path: products, rotations and restored matrices pass through it, so their rows
 * are re-orthonormalised and the identity flag is worked out from the result. Code that changes
 * elements by another route must keep the flag in step, because comparison and multiplication
 * trust it without looking at the elements.
 */
#include "mathgeom/mgMatrix.h"

#include "mfc/CArchive.h"

#include <cmath>
#include <tuple>

namespace {

mgUnitVector_c rawUnit(double x, double y, double z)
{
    // A unit vector holding the components as they are (no normalising).
    mgUnitVector_c u;
    u.set(x, y, z);
    return u;
}

// The unit axes as literals: matrices may be built by static initialisers before the
// library's shared axes exist.
int isAxis(const mgUnitVector_c& row, int axis)
{
    mgUnitVector_c e = rawUnit(axis == 0 ? 1.0 : 0.0, axis == 1 ? 1.0 : 0.0, axis == 2 ? 1.0 : 0.0);
    return row.isEqual(e);
}

} // namespace

mgMatrix_c::mgMatrix_c() : m_isIdentity(1)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m_m[i][j] = (i == j) ? 1.0 : 0.0;
}

mgMatrix_c::mgMatrix_c(const mgUnitVector_c& r0, const mgUnitVector_c& r1,
                       const mgUnitVector_c& r2, int)
{
    const mgUnitVector_c* rows[3] = {&r0, &r1, &r2};
    for (int i = 0; i < 3; ++i) {
        m_m[i][0] = rows[i]->x();
        m_m[i][1] = rows[i]->y();
        m_m[i][2] = rows[i]->z();
    }
    // Must run before the flag is computed, so that the flag describes the rows as finally stored.
    normalize(0);
    int identity = 1;
    for (int i = 0; i < 3 && identity; ++i)
        identity = isAxis(rawUnit(m_m[i][0], m_m[i][1], m_m[i][2]), i);
    m_isIdentity = identity;
}

// For an orthogonal matrix the inverse is the transpose, so the columns read here are the rows of
// the inverse.
void mgMatrix_c::getXAxis(mgUnitVector_c* out) const { if (out) out->set(m_m[0][0], m_m[1][0], m_m[2][0]); }
void mgMatrix_c::getYAxis(mgUnitVector_c* out) const { if (out) out->set(m_m[0][1], m_m[1][1], m_m[2][1]); }
void mgMatrix_c::getZAxis(mgUnitVector_c* out) const { if (out) out->set(m_m[0][2], m_m[1][2], m_m[2][2]); }
void mgMatrix_c::getIXAxis(mgUnitVector_c* out) const { if (out) out->set(m_m[0][0], m_m[0][1], m_m[0][2]); }
void mgMatrix_c::getIYAxis(mgUnitVector_c* out) const { if (out) out->set(m_m[1][0], m_m[1][1], m_m[1][2]); }
void mgMatrix_c::getIZAxis(mgUnitVector_c* out) const { if (out) out->set(m_m[2][0], m_m[2][1], m_m[2][2]); }

int mgMatrix_c::operator==(const mgMatrix_c& other) const
{
    if (m_isIdentity != other.m_isIdentity)
        return 0;
    if (m_isIdentity)
        return 1;
    // The negated test makes a NaN element count as different.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!(std::fabs(m_m[i][j] - other.m_m[i][j]) < 1e-12))
                return 0;
    return 1;
}

void mgMatrix_c::normalize(int)
{
    mgVector_c r0(m_m[0][0], m_m[0][1], m_m[0][2]);
    mgVector_c r1(m_m[1][0], m_m[1][1], m_m[1][2]);
    mgVector_c r2(m_m[2][0], m_m[2][1], m_m[2][2]);
    // e0 to e2 are the errors in squared length, d01 to d12 the departures from right angles. All
    // six decide whether anything is done; the third row is then rebuilt from the other two.
    const double e0 = 1.0 - r0.sqlen();
    const double e1 = 1.0 - r1.sqlen();
    const double e2 = 1.0 - r2.sqlen();
    const double d01 = r0 % r1;
    const double d02 = r0 % r2;
    const double d12 = r1 % r2;
    const double residual = std::fabs(e0) + std::fabs(e1) + std::fabs(e2) + std::fabs(d01) +
                            std::fabs(d02) + std::fabs(d12);
    // Rows already orthonormal to this level are kept bit for bit.
    if (residual < 1e-15)
        return;

    // First-order correction only: one pass, no iteration.
    mgVector_c n0 = r0 * (1.0 + e0 / 2.0);
    // 1 + e/2 approximates 1 / sqrt(1 - e): a row of length 1.001 has e = -0.002001 and ends up at
    // about 0.9999985. Subtracting d01 * n0 then removes the part of r1 that lies along the first
    // row.
    mgVector_c n1 = r1 * (1.0 + e1 / 2.0) - d01 * n0;
    mgVector_c n2 = n0 * n1;
    // The old third row decides the handedness, so reflections stay reflections.
    if (n2 % r2 < 0.0)
        n2 = -n2;
    const mgVector_c* rows[3] = {&n0, &n1, &n2};
    for (int i = 0; i < 3; ++i) {
        m_m[i][0] = rows[i]->x();
        m_m[i][1] = rows[i]->y();
        m_m[i][2] = rows[i]->z();
    }
}

void mgMatrix_c::save(CArchive& ar) const
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            ar << m_m[i][j];
}

void mgMatrix_c::restore(CArchive& ar)
{
    // Reads into a local array first, so the matrix changes only after the ninth value. The values
    // are handed on unnormalised, which lets an already orthonormal record come back bit for bit.
    double v[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            ar >> v[i][j];
    *this = mgMatrix_c(rawUnit(v[0][0], v[0][1], v[0][2]), rawUnit(v[1][0], v[1][1], v[1][2]),
                       rawUnit(v[2][0], v[2][1], v[2][2]), 0);
}

mgMatrix_c operator*(const mgMatrix_c& a, const mgMatrix_c& b)
{
    if (a.isIdentity() && b.isIdentity())
        return mgMatrix_c();
    // Row i of the product is row i of a sent through b. Normalising before and after keeps length
    // errors from building up over long chains of products, and the constructor flags a result
    // that comes back to the identity, such as a rotation times its inverse.
    mgUnitVector_c rows[3];
    for (int i = 0; i < 3; ++i) {
        mgUnitVector_c row = mg_Normalise(mgVector_c(a.element(i, 0), a.element(i, 1), a.element(i, 2)));
        rows[i] = mg_Normalise(row * b);
    }
    return mgMatrix_c(rows[0], rows[1], rows[2]);
}

mgMatrix_c mg_RotationMatrix(double angle, const mgVector_c& axis)
{
    // Written as a negation so that a NaN angle gives the identity too.
    if (!(std::fabs(angle) >= 1e-12) || !std::isfinite(angle))
        return mgMatrix_c();
    const mgUnitVector_c n = mg_Normalise(axis);
    // A null axis defines no rotation; give the identity rather than a scaled non-rotation.
    if (n.null())
        return mgMatrix_c();
    const double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
    const double x = n.x(), y = n.y(), z = n.z();
    // The axis-angle formula laid out for row vectors, the transpose of the column form. A quarter
    // turn about z has c = 0, s = 1, t = 1, so r0 = (0, 1, 0): the x axis goes to y.
    mgUnitVector_c r0(c + t * x * x, t * x * y + s * z, t * x * z - s * y);
    mgUnitVector_c r1(t * x * y - s * z, c + t * y * y, t * y * z + s * x);
    mgUnitVector_c r2(t * x * z + s * y, t * y * z - s * x, c + t * z * z);
    return mgMatrix_c(r0, r1, r2);
}

namespace {
// Taking their addresses makes the library emit and export one copy of the header's inline
// products, for callers that take their address.
[[gnu::used]] const auto exportedInlines =
    std::make_tuple(static_cast<mgPoint_c (*)(const mgPoint_c&, const mgMatrix_c&)>(&operator*),
                    static_cast<mgPoint_c (*)(const mgMatrix_c&, const mgPoint_c&)>(&operator*),
                    static_cast<mgVector_c (*)(const mgVector_c&, const mgMatrix_c&)>(&operator*));
} // namespace
