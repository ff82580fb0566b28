#include "mathgeom/mgXform.h"

#include "mathgeom/mgIntersect.h"
#include "mathgeom/mgLine.h"
#include "mathgeom/mgPlane.h"
#include "mfc/CArchive.h"

#include <cmath>
#include <tuple>

namespace {

const double kTol = 1e-8;

bool scaleApplies(double s)
{
    return std::fabs(s - 1.0) > kTol;
}

// 1 / s for an inversion; a scale with no finite reciprocal (0) maps everything onto one
// point and has no inverse, so the inverse keeps the rotation and translation and drops it.
double inverseScale(double s)
{
    if (!scaleApplies(s))
        return 1.0;
    const double r = 1.0 / s;
    return std::isfinite(r) ? r : 1.0;
}

} // namespace

// ------------------------------------------------------------------------ mgPerspInfo_c

mgPerspInfo_c::mgPerspInfo_c(double eyeX, double eyeY, double eyeZ, double planeDistance)
    : m_eyeX(eyeX), m_eyeY(eyeY), m_eyeZ(eyeZ), m_planeDistance(planeDistance) {}

mgPerspInfo_c::mgPerspInfo_c(const mgPerspInfo_c& o)
    : m_eyeX(o.m_eyeX), m_eyeY(o.m_eyeY), m_eyeZ(o.m_eyeZ), m_planeDistance(o.m_planeDistance) {}

mgPerspInfo_c& mgPerspInfo_c::operator=(const mgPerspInfo_c& o)
{
    m_eyeX = o.m_eyeX;
    m_eyeY = o.m_eyeY;
    m_eyeZ = o.m_eyeZ;
    m_planeDistance = o.m_planeDistance;
    return *this;
}

void mgPerspInfo_c::setEyePoint(mgPoint_c* eye)
{
    if (!eye)
        return;
    m_eyeX = eye->x;
    m_eyeY = eye->y;
    m_eyeZ = eye->z;
}

void mgPerspInfo_c::getFocusPoint(mgPoint_c* out) const
{
    if (out)
        *out = mgPoint_c(m_eyeX, m_eyeY, m_eyeZ + m_planeDistance);
}

// ------------------------------------------------------------------- mgModelPerspInfo_c

mgModelPerspInfo_c::mgModelPerspInfo_c(double eyeX, double eyeY, double eyeZ, double planeDistance)
    : mgPerspInfo_c(eyeX, eyeY, eyeZ, planeDistance), m_viewDir(0.0, 0.0, 1.0) {}

mgModelPerspInfo_c::mgModelPerspInfo_c(const mgModelPerspInfo_c& o)
    : mgPerspInfo_c(o), m_viewDir(o.m_viewDir) {}

mgModelPerspInfo_c& mgModelPerspInfo_c::operator=(const mgModelPerspInfo_c& o)
{
    mgPerspInfo_c::operator=(o);
    m_viewDir = o.m_viewDir;
    return *this;
}

mgModelPerspInfo_c::~mgModelPerspInfo_c() {}

void mgModelPerspInfo_c::setModelViewDir(const mgUnitVector_c& dir)
{
    m_viewDir = dir;
}

void mgModelPerspInfo_c::getFocusPoint(mgPoint_c* out) const
{
    if (out)
        *out = mgPoint_c(m_eyeX, m_eyeY, m_eyeZ) + m_planeDistance * m_viewDir;
}

// ---------------------------------------------------------------------------- mgXform_c

mgXform_c::mgXform_c() : m_scale(1.0), m_reflection(0), m_perspective(nullptr) {}

mgXform_c::mgXform_c(const mgMatrix_c& matrix, const mgVector_c& translation, double scale,
                     int reflection)
    : m_scale(scale), m_reflection(reflection), m_perspective(nullptr)
{
    if (!matrix.isIdentity())
        m_matrix = matrix;
    if (translation.isNotNull())
        m_translation = translation;
}

mgXform_c::mgXform_c(const mgXform_c& o)
    : m_scale(o.m_scale), m_reflection(o.m_reflection), m_perspective(nullptr)
{
    // A flagged matrix arrives as the exact identity, a null translation as exactly zero.
    if (!o.m_matrix.isIdentity())
        m_matrix = o.m_matrix;
    if (o.m_translation.isNotNull())
        m_translation = o.m_translation;
    if (o.m_perspective)
        m_perspective = new mgPerspInfo_c(o.m_perspective->m_eyeX, o.m_perspective->m_eyeY,
                                          o.m_perspective->m_eyeZ,
                                          o.m_perspective->m_planeDistance);
}

mgXform_c& mgXform_c::operator=(const mgXform_c& o)
{
    if (this == &o)
        return *this;
    m_matrix = o.m_matrix.isIdentity() ? mgMatrix_c() : o.m_matrix;
    m_translation = o.m_translation.isNotNull() ? o.m_translation : mgVector_c();
    m_scale = o.m_scale;
    m_reflection = o.m_reflection;
    iCopyPerspectiveInfo(o);
    return *this;
}

mgXform_c::~mgXform_c()
{
    deletePerspectiveInfo();
}

int mgXform_c::rotate() const
{
    return m_matrix.isIdentity() ? 0 : 1;
}

int mgXform_c::isIdentity() const
{
    return (m_matrix.isIdentity() && std::fabs(m_scale - 1.0) < kTol && m_translation.isNull()) ? 1 : 0;
}

int mgXform_c::getPerspectiveInfo(mgPerspInfo_c* out) const
{
    if (!m_perspective)
        return 0;
    if (out) {
        // Only eye and distance: the caller's record keeps its class and view direction.
        out->m_eyeX = m_perspective->m_eyeX;
        out->m_eyeY = m_perspective->m_eyeY;
        out->m_eyeZ = m_perspective->m_eyeZ;
        out->m_planeDistance = m_perspective->m_planeDistance;
    }
    return 1;
}

void mgXform_c::addPerspectiveInfo(const mgPerspInfo_c& info)
{
    // Made before the old record goes, so info may be this transform's own record.
    mgPerspInfo_c* made = new mgPerspInfo_c(info.m_eyeX, info.m_eyeY, info.m_eyeZ,
                                            info.m_planeDistance);
    deletePerspectiveInfo();
    m_perspective = made;
}

void mgXform_c::deletePerspectiveInfo()
{
    // The record a transform holds is always a plain mgPerspInfo_c, made here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdelete-non-virtual-dtor"
    delete m_perspective;
#pragma GCC diagnostic pop
    m_perspective = nullptr;
}

void mgXform_c::iCopyPerspectiveInfo(const mgXform_c& src)
{
    if (!src.m_perspective)
        return; // this keeps whatever record it has
    if (!m_perspective)
        m_perspective = new mgPerspInfo_c();
    m_perspective->m_eyeX = src.m_perspective->m_eyeX;
    m_perspective->m_eyeY = src.m_perspective->m_eyeY;
    m_perspective->m_eyeZ = src.m_perspective->m_eyeZ;
    m_perspective->m_planeDistance = src.m_perspective->m_planeDistance;
}

int mgXform_c::iIsPerspectiveEqual(const mgXform_c& o) const
{
    if (!m_perspective && !o.m_perspective)
        return 1;
    if (!m_perspective || !o.m_perspective)
        return 0;
    // Only the eye points count, compared exactly; the plane distance is not compared.
    return (m_perspective->m_eyeX == o.m_perspective->m_eyeX &&
            m_perspective->m_eyeY == o.m_perspective->m_eyeY &&
            m_perspective->m_eyeZ == o.m_perspective->m_eyeZ) ? 1 : 0;
}

mgXform_c mgXform_c::inverse() const
{
    const int flagged = m_matrix.isIdentity();
    if (flagged && m_translation.isNull() && !scaleApplies(m_scale))
        return mgXform_c();

    mgMatrix_c matrix;
    if (!flagged) {
        mgUnitVector_c c0, c1, c2;
        m_matrix.getXAxis(&c0);
        m_matrix.getYAxis(&c1);
        m_matrix.getZAxis(&c2);
        matrix = mgMatrix_c(mg_Normalise(c0), mg_Normalise(c1), mg_Normalise(c2));
    }
    const double scale = inverseScale(m_scale);
    mgVector_c translation;
    if (m_translation.isNotNull()) {
        translation = flagged ? -m_translation : (-m_translation) * matrix;
        if (scaleApplies(scale))
            translation *= scale;
    }
    return mgXform_c(matrix, translation, scale, 0);
}

mgXform_c& mgXform_c::operator*=(const mgXform_c& other)
{
    *this = *this * other;
    return *this;
}

int mgXform_c::equals(const mgXform_c& o) const
{
    // Written as !(difference <= tol) so that NaN fields never compare equal.
    if (!(std::fabs(m_scale - o.m_scale) <= kTol))
        return 0;
    if (!(m_matrix.isIdentity() && o.m_matrix.isIdentity())) {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if (!(std::fabs(m_matrix.element(i, j) - o.m_matrix.element(i, j)) <= kTol))
                    return 0;
    }
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(m_translation.component(i) - o.m_translation.component(i)) <= kTol))
            return 0;
    return iIsPerspectiveEqual(o);
}

void mgXform_c::getGLData(double* out) const
{
    if (!out)
        return;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            out[4 * i + j] = m_matrix.element(i, j) * m_scale;
        out[4 * i + 3] = 0.0;
    }
    out[12] = m_translation.x();
    out[13] = m_translation.y();
    out[14] = m_translation.z();
    out[15] = 1.0;
}

mgXform_c mgXform_c::createFromGLData(const double* d)
{
    if (!d)
        return mgXform_c();
    mgMatrix_c matrix(mgUnitVector_c(d[0], d[4], d[8]), mgUnitVector_c(d[1], d[5], d[9]),
                      mgUnitVector_c(d[2], d[6], d[10]));
    return mgXform_c(matrix, mgVector_c(d[12], d[13], d[14]), 1.0, 0);
}

void mgXform_c::save(CArchive& ar) const
{
    const BYTE hasRotation = m_matrix.isIdentity() ? 0 : 1;
    ar << hasRotation;
    if (hasRotation)
        m_matrix.save(ar);
    ar << m_translation.x() << m_translation.y() << m_translation.z();
    ar << m_scale;
    ar << static_cast<BYTE>(0);
}

void mgXform_c::restore(CArchive& ar)
{
    BYTE hasRotation = 0;
    ar >> hasRotation;
    if (hasRotation)
        m_matrix.restore(ar);
    else
        m_matrix = mgMatrix_c();
    // Stored as read: a tiny translation is not zeroed here. Reflection and perspective
    // are not part of the record and stay as they were.
    m_translation.restore(ar);
    ar >> m_scale;
    BYTE trailer = 0;
    ar >> trailer;
}

// ------------------------------------------------------------------------- composition

mgXform_c operator*(const mgXform_c& a, const mgXform_c& b)
{
    mgVector_c translation = b.m_translation;
    if (a.m_translation.isNotNull())
        translation += a.m_translation * b;
    mgXform_c result(a.m_matrix * b.m_matrix, translation, a.m_scale * b.m_scale, 0);
    // Only the second transform's perspective is carried over.
    if (b.m_perspective)
        result.iCopyPerspectiveInfo(b);
    return result;
}

// ----------------------------------------------------------------------------- mapping

mgUnitVector_c operator*(const mgUnitVector_c& u, const mgXform_c& x)
{
    if (x.affine().isIdentity())
        return u;
    return mg_Normalise(static_cast<const mgVector_c&>(u) * x.affine());
}

mgUnitVector_c& mgUnitVector_c::operator*=(const mgXform_c& xform)
{
    *this = *this * xform;
    return *this;
}

// ------------------------------------------------------------------ perspective inverse

mgPoint_c mgPoint_c::xformByPerspInverse(const mgXform_c& xform)
{
    mgPerspInfo_c persp;
    if (xform.getPerspectiveInfo(&persp)) {
        // The point is taken to lie on the picture plane.
        mgPoint_c eye;
        persp.getEyePoint(&eye);
        z = eye.z + persp.getPlaneDistance();
    }
    // The inverse carries no perspective, so this undoes rotation, scale and translation.
    *this = *this * xform.inverse();
    return *this;
}

// The eye of the view ((0, 0, 0) without a perspective record) carried back into model space.
static mgPoint_c perspEyeInModel(const mgXform_c& xform)
{
    mgPerspInfo_c persp;
    mgPoint_c eye;
    if (xform.getPerspectiveInfo(&persp))
        persp.getEyePoint(&eye);
    return eye * xform.inverse();
}

mgPoint_c mgPoint_c::xformByPerspInversePlane(const mgXform_c& xform, const mgPlane_c& plane)
{
    xformByPerspInverse(xform);
    const mgPoint_c eye = perspEyeInModel(xform);
    // The eye ray through the point meets the plane where the view put it; a ray parallel to
    // the plane and off it leaves the point on the picture plane.
    const mgLine_c ray(eye, mg_Normalise(*this - eye));
    mgPoint_c hit;
    if (mg_LineIntPlane(ray, plane, &hit) != mgLinePlaneParallel)
        *this = hit;
    return *this;
}

mgPoint_c mgPoint_c::xformByPerspInverseLine(const mgXform_c& xform, const mgLine_c& line)
{
    xformByPerspInverse(xform);
    const mgPoint_c eye = perspEyeInModel(xform);
    mgPoint_c hit;
    const mgIntersectionType_e type =
        mg_LineIntLine(eye, *this - eye, line.rootPoint(), line.direction(), &hit);
    if (type == mgIntLinesCoincide || type == mgIntOnePoint)
        *this = hit;
    return *this;
}

namespace {
// Taking their addresses makes the library emit and export one copy of the header's inline
// mappings, for callers that take their address.
[[gnu::used]] const auto exportedInlines = std::make_tuple(
    &mgPerspInfo_c::getEyePoint, static_cast<mgPoint_c (*)(const mgPoint_c&, const mgXform_c&)>(&operator*),
    static_cast<mgVector_c (*)(const mgVector_c&, const mgXform_c&)>(&operator*),
    static_cast<mgPoint_c& (mgPoint_c::*)(const mgXform_c&)>(&mgPoint_c::operator*=),
    static_cast<mgVector_c& (mgVector_c::*)(const mgXform_c&)>(&mgVector_c::operator*=));
} // namespace
