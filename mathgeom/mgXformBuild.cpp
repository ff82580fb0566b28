/*
 * Builds transforms from a matrix, a translation, a scale and a reflection flag. The simple
 * builders fill these parts directly, while the point and direction builders chain them by
 * products that run left to right: bring the reference point to the origin, scale or rotate there,
 * then move to the target. The reflection flag is passed in by hand and not worked out from the
 * matrix, so each builder has to give the value that fits its rows. No state is kept between
 * calls.
 */
#include "mathgeom/mgXformBuild.h"

#include "mathgeom/mgPlane.h"

#include <cmath>

// The one place outside mgXform_c that assembles a transform from its parts (the private
// constructor applies the copy rules: flagged matrix exact, null translation zero).
class mgXformBuilder_c {
public:
    static mgXform_c make(const mgMatrix_c& matrix, const mgVector_c& translation, double scale,
                          int reflection)
    {
        return mgXform_c(matrix, translation, scale, reflection);
    }
};

namespace {

// The system's value of pi for half turns.
const double kHalfTurn = 3.1415926535898;

mgXform_c reflection(const mgUnitVector_c& r0, const mgUnitVector_c& r1, const mgUnitVector_c& r2,
                     const mgVector_c& translation)
{
    return mgXformBuilder_c::make(mgMatrix_c(r0, r1, r2), translation, 1.0, 1);
}

// An axis perpendicular to u built from its two largest components.
mgVector_c perpendicularOf(const mgVector_c& u)
{
    // Leaving out the smallest component keeps the result non-null for a non-null u: (1, 2, 3)
    // gives (0, 3, -2), with dot product 6 - 6 = 0. Ties fall through to a later case, so (0, 0,
    // 1) gives (1, 0, 0).
    const double x = u.x(), y = u.y(), z = u.z();
    if (std::fabs(x) < std::fabs(y) && std::fabs(x) < std::fabs(z))
        return mgVector_c(0.0, z, -y);
    if (std::fabs(y) < std::fabs(z))
        return mgVector_c(z, 0.0, -x);
    return mgVector_c(y, -x, 0.0);
}

} // namespace

// The matrix is not examined for handedness: a mirroring one still gets reflection 0.
mgXform_c mg_RestoreXform(const mgMatrix_c& matrix, const mgVector_c& translation, double scale)
{
    return mgXformBuilder_c::make(matrix, translation, scale, 0);
}

mgXform_c mg_TranslateXform(const mgVector_c& v)
{
    return mgXformBuilder_c::make(mgMatrix_c(), v, 1.0, 0);
}

mgXform_c mg_RotateXform(double angle, const mgVector_c& axis)
{
    // A NaN angle fails this comparison too and yields the identity.
    if (axis.isNotNull() && std::fabs(angle) > 1e-11)
        return mgXformBuilder_c::make(mg_RotationMatrix(angle, axis), mgVector_c(), 1.0, 0);
    return mgXform_c();
}

mgXform_c mg_ScaleXform(double s)
{
    return mgXformBuilder_c::make(mgMatrix_c(), mgVector_c(), s, 0);
}

mgXform_c mg_RotateAtPoint(const mgPoint_c& p, double angle, const mgVector_c& axis)
{
    const mgVector_c v(p);
    // p sits at the origin while the rotation acts, so it stays fixed. With p = (1, 0, 0) and a
    // half turn about z, (2, 0, 0) goes to (1, 0, 0), (-1, 0, 0) and finally (0, 0, 0).
    return mg_TranslateXform(-v) * mg_RotateXform(angle, axis) * mg_TranslateXform(v);
}

mgXform_c mg_XReflectionXform()
{
    return reflection(mgUnitVector_c(-1.0, 0.0, 0.0), mgUnitVector_c(0.0, 1.0, 0.0),
                      mgUnitVector_c(0.0, 0.0, 1.0), mgVector_c());
}

mgXform_c mg_YReflectionXform()
{
    return reflection(mgUnitVector_c(1.0, 0.0, 0.0), mgUnitVector_c(0.0, -1.0, 0.0),
                      mgUnitVector_c(0.0, 0.0, 1.0), mgVector_c());
}

mgXform_c mg_ZReflectionXform()
{
    return reflection(mgUnitVector_c(1.0, 0.0, 0.0), mgUnitVector_c(0.0, 1.0, 0.0),
                      mgUnitVector_c(0.0, 0.0, -1.0), mgVector_c());
}

// The Householder matrix I - 2 n n^T, rows normalised.
static mgMatrix_c householder(const mgUnitVector_c& n)
{
    mgUnitVector_c rows[3];
    for (int i = 0; i < 3; ++i) {
        mgVector_c e(i == 0 ? 1.0 : 0.0, i == 1 ? 1.0 : 0.0, i == 2 ? 1.0 : 0.0);
        // Row i is the image of the i-th axis, e - 2 n_i n. For n = (0, 0, 1) only the third row
        // changes, to (0, 0, -1).
        rows[i] = mg_Normalise(e - 2.0 * n.component(i) * n);
    }
    return mgMatrix_c(rows[0], rows[1], rows[2]);
}

mgXform_c mg_ReflectionXform(const mgUnitVector_c& n)
{
    return mgXformBuilder_c::make(householder(n), mgVector_c(), 1.0, 1);
}

mgXform_c mg_PlaneReflectionXform(const mgPlane_c& plane)
{
    const mgUnitVector_c& n = plane.normal();
    const mgVector_c r(plane.rootPoint());
    // The translation makes up for the plane's distance from the origin. For the plane z = 5 it is
    // (0, 0, 10), so a point at z = 2 goes to -2 + 10 = 8.
    return mgXformBuilder_c::make(householder(n), 2.0 * (r % n) * n, 1.0, 1);
}

mgXform_c mg_CoordinateXform(const mgPoint_c& origin, const mgUnitVector_c& xdir,
                             const mgUnitVector_c& hint)
{
    mgVector_c z = xdir * hint;
    mgUnitVector_c zUnit = mg_Normalise(z);
    if (zUnit.null()) {
        // A hint along xdir fixes no plane; any perpendicular of xdir gives a proper frame
        // instead of a matrix with two zero rows.
        z = xdir * xdir.anyUnitNormal(0);
        zUnit = mg_Normalise(z);
    }
    // The order z * xdir keeps the frame right-handed, which reflection 0 relies on, and puts y on
    // the hint's side: xdir (1, 0, 0) with hint (1, 1, 0) gives z (0, 0, 1) and y (0, 1, 0).
    const mgVector_c y = z * xdir;
    const mgMatrix_c matrix(xdir, mg_Normalise(y), zUnit);
    return mgXformBuilder_c::make(matrix, mgVector_c(origin), 1.0, 0);
}

mgXform_c mg_PointVecScaleXform(const mgPoint_c& p1, const mgPoint_c& p2, const mgVector_c& d1,
                                const mgVector_c& d2, double s)
{
    const mgXform_c t1 = mg_TranslateXform(-mgVector_c(p1));
    const mgXform_c t2 = mg_TranslateXform(mgVector_c(p2));
    const mgXform_c scale = mg_ScaleXform(s);
    const mgUnitVector_c u1 = mg_Normalise(d1);
    const mgUnitVector_c u2 = mg_Normalise(d2);
    const double c = u1 % u2;
    mgVector_c w = u1 * u2;
    const double n = w.len();
    if (n >= 1e-11) {
        // Scaled up so that the rotation builder does not take a tiny axis for a null one.
        if (w.isNull())
            w *= 10000.0;
        // n is the sine and c the cosine, so the angle lies between 0 and pi and the direction of
        // w settles the sense of the turn. Scaling comes before t2, so p2 itself is not scaled.
        return t1 * scale * mg_RotateXform(std::atan2(n, c), w) * t2;
    }
    if (c > 0.0)
        return t1 * scale * t2;
    // The directions are opposite here and their cross product gives no usable axis; a half turn
    // about any perpendicular of u1 reverses it.
    return t1 * scale * mg_RotateXform(kHalfTurn, perpendicularOf(u1)) * t2;
}

mgXform_c mg_PointVectorXform(const mgPoint_c& p1, const mgPoint_c& p2, const mgUnitVector_c& u1,
                              const mgUnitVector_c& u2, int flag)
{
    const mgXform_c t1 = mg_TranslateXform(-mgVector_c(p1));
    const mgXform_c t2 = mg_TranslateXform(mgVector_c(p2));
    const double c = u1 % u2;
    const mgVector_c w = u1 * u2;
    const double n = w.len();
    // Directions closer than this count as parallel, and the remaining tiny angle is not
    // corrected.
    if (n >= 1e-8)
        return t1 * mg_RotateXform(std::atan2(n, c), mg_Normalise(w)) * t2;
    if (c > 0.0)
        return t1 * t2;
    // The z axis reverses u1 fully only when u1 lies in the xy plane.
    const mgVector_c axis = flag != 0 ? mgVector_c(0.0, 0.0, 1.0) : perpendicularOf(u1);
    return t1 * mg_RotateXform(kHalfTurn, axis) * t2;
}

mgXform_c mg_PointAngleXform(const mgPoint_c& p1, const mgPoint_c& p2, double angle,
                             const mgVector_c& axis)
{
    // p1 is at the origin during the rotation, so it lands on p2 whatever the angle.
    return mg_TranslateXform(-mgVector_c(p1)) * mg_RotateXform(angle, axis) *
           mg_TranslateXform(mgVector_c(p2));
}
