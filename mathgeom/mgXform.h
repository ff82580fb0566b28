// The transform of the whole system (rotation matrix, uniform scale, translation and, for
// views, an owned perspective record) and the two perspective record classes.
// A point maps as ((p M) s) + t, then the perspective pull; a direction as (v M) s.
#pragma once
#include "mathgeom/mgExport.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/mgMatrix.h"

#include <cmath>

class CArchive;

// The perspective of a view: the eye looks along +z at the picture plane
// z = eye.z + plane distance.
class ZEPMGU_API mgPerspInfo_c {
public:
    mgPerspInfo_c(double eyeX = 0.0, double eyeY = 0.0, double eyeZ = 0.0,
                  double planeDistance = 0.0);
    mgPerspInfo_c(const mgPerspInfo_c& other);
    mgPerspInfo_c& operator=(const mgPerspInfo_c& other);

    ZEPMGU_INLINE void getEyePoint(mgPoint_c* out) const;
    void setEyePoint(mgPoint_c* eye);
    double getPlaneDistance() const { return m_planeDistance; }
    // eye + (0, 0, plane distance).
    virtual void getFocusPoint(mgPoint_c* out) const;

protected:
    friend class mgXform_c; // copies eye and distance into a caller's record
    double m_eyeX;
    double m_eyeY;
    double m_eyeZ;
    double m_planeDistance;
};

// The perspective of a model view, looking along its own view direction; handed by the host
// to the drawing functions. Transforms never hold one.
class ZEPMGU_API mgModelPerspInfo_c : public mgPerspInfo_c {
public:
    mgModelPerspInfo_c(double eyeX = 0.0, double eyeY = 0.0, double eyeZ = 0.0,
                       double planeDistance = 0.0);
    mgModelPerspInfo_c(const mgModelPerspInfo_c& other);
    mgModelPerspInfo_c& operator=(const mgModelPerspInfo_c& other);
    ~mgModelPerspInfo_c();

    void setModelViewDir(const mgUnitVector_c& dir);
    // eye + plane distance x view direction.
    void getFocusPoint(mgPoint_c* out) const override;

private:
    mgUnitVector_c m_viewDir;
};

class ZEPMGU_API mgXform_c {
public:
    // Identity matrix, zero translation, scale 1.0, reflection 0, no perspective.
    mgXform_c();
    // Copying snaps a flagged matrix to the exact identity and a null translation to zero;
    // a perspective record is copied into a new plain mgPerspInfo_c.
    mgXform_c(const mgXform_c& other);
    mgXform_c& operator=(const mgXform_c& other);
    ~mgXform_c();

    const mgMatrix_c& affine() const { return m_matrix; }
    const mgVector_c& translation() const { return m_translation; }
    double scaling() const { return m_scale; }
    // 1 iff the matrix identity flag is not set.
    int rotate() const;
    // Flagged matrix, |scale - 1| < 1e-8 and a null translation; perspective and reflection
    // are not looked at.
    int isIdentity() const;

    void getXAxis(mgUnitVector_c* out) const { m_matrix.getXAxis(out); }
    void getYAxis(mgUnitVector_c* out) const { m_matrix.getYAxis(out); }
    void getZAxis(mgUnitVector_c* out) const { m_matrix.getZAxis(out); }
    void getIXAxis(mgUnitVector_c* out) const { m_matrix.getIXAxis(out); }
    void getIYAxis(mgUnitVector_c* out) const { m_matrix.getIYAxis(out); }
    void getIZAxis(mgUnitVector_c* out) const { m_matrix.getIZAxis(out); }

    int hasPerspective() const { return m_perspective != nullptr; }
    // 0 without a record; otherwise copies eye point and plane distance into out and gives 1.
    int getPerspectiveInfo(mgPerspInfo_c* out) const;
    // Replaces the record by a new plain mgPerspInfo_c with the given eye and distance.
    void addPerspectiveInfo(const mgPerspInfo_c& info);
    void deletePerspectiveInfo();

    // The inverse: no perspective, reflection 0.
    mgXform_c inverse() const;
    // this := this * other (apply this, then other).
    mgXform_c& operator*=(const mgXform_c& other);
    // Scale, matrix and translation within 1e-8; perspective eye points exactly equal.
    int equals(const mgXform_c& other) const;

    // 16 doubles of a column-major 4 x 4 OpenGL matrix.
    void getGLData(double* out) const;
    // From a column-major OpenGL matrix; reads the rotation transposed relative to getGLData.
    static mgXform_c createFromGLData(const double* data);

    // Archive record: rotation byte, [9 matrix doubles], translation, scale, trailer byte 0.
    void save(CArchive& ar) const;
    void restore(CArchive& ar);

private:
    friend class mgXformBuilder_c;
    friend ZEPMGU_API mgXform_c operator*(const mgXform_c& a, const mgXform_c& b);
    friend ZEPMGU_INLINE mgPoint_c operator*(const mgPoint_c& p, const mgXform_c& x);
    friend ZEPMGU_INLINE mgVector_c operator*(const mgVector_c& v, const mgXform_c& x);

    // Matrix, translation and scale through the copy rules; the given reflection flag.
    mgXform_c(const mgMatrix_c& matrix, const mgVector_c& translation, double scale,
              int reflection);

    void iCopyPerspectiveInfo(const mgXform_c& src);
    int iIsPerspectiveEqual(const mgXform_c& other) const;

    mgMatrix_c m_matrix;
    mgVector_c m_translation;
    double m_scale;
    int m_reflection;
    mgPerspInfo_c* m_perspective;
};

// Composition: apply a, then b.
ZEPMGU_API mgXform_c operator*(const mgXform_c& a, const mgXform_c& b);
// The full point mapping.
ZEPMGU_INLINE mgPoint_c operator*(const mgPoint_c& p, const mgXform_c& x);
// Rotation and scale only.
ZEPMGU_INLINE mgVector_c operator*(const mgVector_c& v, const mgXform_c& x);
// Rotation only, renormalised; unchanged when the matrix is flagged as the identity.
ZEPMGU_API mgUnitVector_c operator*(const mgUnitVector_c& u, const mgXform_c& x);

// ------------------------------------------------------------- inline definitions
// The hot path of every drawing and query: a scale within 1e-8 of 1 is not applied.

inline void mgPerspInfo_c::getEyePoint(mgPoint_c* out) const
{
    if (out)
        *out = mgPoint_c(m_eyeX, m_eyeY, m_eyeZ);
}

inline mgPoint_c operator*(const mgPoint_c& p, const mgXform_c& x)
{
    const mgMatrix_c& m = x.m_matrix;
    const double s = std::fabs(x.m_scale - 1.0) > 1e-8 ? x.m_scale : 1.0;
    mgPoint_c q(s * (p.x * m.element(0, 0) + p.y * m.element(1, 0) + p.z * m.element(2, 0)) + x.m_translation.x(),
                s * (p.x * m.element(0, 1) + p.y * m.element(1, 1) + p.z * m.element(2, 1)) + x.m_translation.y(),
                s * (p.x * m.element(0, 2) + p.y * m.element(1, 2) + p.z * m.element(2, 2)) + x.m_translation.z());
    if (const mgPerspInfo_c* persp = x.m_perspective) {
        // Pull the point towards the eye onto the picture plane's projection.
        mgPoint_c eye;
        persp->getEyePoint(&eye);
        const double dz = q.z - eye.z;
        if (std::fabs(dz) > 1e-8) {
            const double f = persp->getPlaneDistance() / dz;
            q.x = eye.x + (q.x - eye.x) * f;
            q.y = eye.y + (q.y - eye.y) * f;
        }
    }
    return q;
}

inline mgVector_c operator*(const mgVector_c& v, const mgXform_c& x)
{
    mgVector_c w = v * x.m_matrix;
    if (std::fabs(x.m_scale - 1.0) > 1e-8)
        w *= x.m_scale;
    return w;
}

inline mgPoint_c& mgPoint_c::operator*=(const mgXform_c& xform)
{
    *this = *this * xform;
    return *this;
}

inline mgVector_c& mgVector_c::operator*=(const mgXform_c& xform)
{
    *this = *this * xform;
    return *this;
}
