// The three-dimensional value types every part of the system passes around: the point
// mgPoint_c, the free vector mgVector_c, the direction mgUnitVector_c, and the float triple
// mgTessPoint2D_c of tessellation arrays. All comparisons use absolute, strict tolerances
// (1e-8 per coordinate unless a member says otherwise).
#pragma once
#include "mathgeom/mgExport.h"

#include <cmath>

class CArchive;
class mgVector_c;
class mgUnitVector_c;
class mgMatrix_c;
class mgXform_c;
class mgLine_c;
class mgPlane_c;

// A point of three doubles x, y, z, contiguous in that order (the layout is relied on by
// operator double * and by callers that treat a point as three doubles).
class ZEPMGU_API mgPoint_c {
public:
    double x;
    double y;
    double z;

    mgPoint_c() : x(0.0), y(0.0), z(0.0) {}
    mgPoint_c(double ax, double ay, double az) : x(ax), y(ay), z(az) {}
    explicit mgPoint_c(const double* xyz);
    mgPoint_c(const mgPoint_c&) = default;
    mgPoint_c& operator=(const mgPoint_c&) = default;
    mgPoint_c(const mgVector_c& v);

    ZEPMGU_INLINE void set(double* const xyz);
    operator double*() { return &x; }
    operator const double*() const { return &x; }

    ZEPMGU_INLINE mgPoint_c& operator+=(const mgVector_c& v);
    ZEPMGU_INLINE mgPoint_c& operator-=(const mgVector_c& v);

    // Maps the point in place by the full transform (rotation, scale, translation, perspective).
    ZEPMGU_INLINE mgPoint_c& operator*=(const mgXform_c& xform);

    // 1 iff every coordinate differs by less than tol; a negative tol stands for 1e-8.
    int isSame(const mgPoint_c& other, double tol) const;

    // Parameter of this point along a -> b, measured on the single axis where |b - a| is
    // largest (earlier axis on ties); 0.0 when a and b coincide exactly.
    double getParamOnLine(const mgPoint_c& a, const mgPoint_c& b) const;

    // Collinearity of pts[0..2] (this point plays no part): out := pts[0]; normal receives a
    // perpendicular (unit when collinear, the raw cross product otherwise). 1 when collinear.
    int checkCollinear(const mgPoint_c* pts, mgPoint_c& out, mgVector_c& normal) const;

    // End points of a plus or cross marker of the given size around this point (z = 0); the
    // arms reach further away from the origin than toward it.
    void getPLUSrep(mgPoint_c& p1, mgPoint_c& p2, mgPoint_c& p3, mgPoint_c& p4, double size) const;
    void getXrep(mgPoint_c& p1, mgPoint_c& p2, mgPoint_c& p3, mgPoint_c& p4, double size) const;

    // Undo a perspective view: onto the picture plane, onto a plane, onto a line. Each changes
    // this point and returns a copy of its new value.
    mgPoint_c xformByPerspInverse(const mgXform_c& xform);
    mgPoint_c xformByPerspInversePlane(const mgXform_c& xform, const mgPlane_c& plane);
    mgPoint_c xformByPerspInverseLine(const mgXform_c& xform, const mgLine_c& line);

    // Archive record: x, y, z as three little-endian doubles.
    void save(CArchive& ar) const;
    void restore(CArchive& ar);
};

// A free vector of three doubles, same layout as mgPoint_c.
class ZEPMGU_API mgVector_c {
public:
    mgVector_c() : m_x(0.0), m_y(0.0), m_z(0.0) {}
    mgVector_c(double ax, double ay, double az) : m_x(ax), m_y(ay), m_z(az) {}
    explicit mgVector_c(const double* xyz);
    mgVector_c(const mgVector_c&) = default;
    mgVector_c& operator=(const mgVector_c&) = default;
    mgVector_c(const mgPoint_c& p) : m_x(p.x), m_y(p.y), m_z(p.z) {}

    double x() const { return m_x; }
    double y() const { return m_y; }
    double z() const { return m_z; }
    // Component 0, 1 or 2; any other index gives 0.0.
    ZEPMGU_INLINE double component(int i) const;
    ZEPMGU_INLINE void get(double* xyz) const;
    ZEPMGU_INLINE void set(double* const xyz);
    ZEPMGU_INLINE void set(double ax, double ay, double az);
    void set_x(double v) { m_x = v; }
    void set_y(double v) { m_y = v; }
    void set_z(double v) { m_z = v; }
    operator double*() { return &m_x; }
    operator const double*() const { return &m_x; }

    double sqlen() const { return m_x * m_x + m_y * m_y + m_z * m_z; }
    ZEPMGU_INLINE double len() const;
    ZEPMGU_INLINE int null() const;      // all components exactly 0.0
    ZEPMGU_INLINE int isNull() const;    // every component below 1e-8 in magnitude
    ZEPMGU_INLINE int isNotNull() const; // the complement of isNull
    static const mgVector_c& nullVector();

    ZEPMGU_INLINE mgVector_c& operator+=(const mgVector_c& v);
    ZEPMGU_INLINE mgVector_c& operator*=(double d);
    // Direction mapping: rotation and scale, no translation or perspective.
    ZEPMGU_INLINE mgVector_c& operator*=(const mgXform_c& xform);

    // Some unit vector perpendicular to this one. With flag set, the first axis whose
    // component is below 1e-10 (x, then y, z); otherwise (1, 1, 1) with the largest
    // component solved for a zero dot product, normalised.
    mgUnitVector_c anyUnitNormal(int flag) const;
    // 1 iff the vector is not null and points along a coordinate axis (either sense).
    int isOrthogonal() const;
    int isParallelTo(const mgVector_c& v) const;
    int isSameDirection(const mgVector_c& v) const;
    int isOppositeDirection(const mgVector_c& v) const;

    // Archive record: x, y, z as three little-endian doubles.
    void save(CArchive& ar) const;
    void restore(CArchive& ar);

protected:
    double m_x;
    double m_y;
    double m_z;
};

// A direction: the constructors that take components normalise them ((0, 0, 0) when the
// squared length is below 1e-16); copying and assignment do not.
class ZEPMGU_API mgUnitVector_c : public mgVector_c {
public:
    mgUnitVector_c() {}
    mgUnitVector_c(double ax, double ay, double az);
    explicit mgUnitVector_c(const double* xyz);
    // The integer changes nothing.
    mgUnitVector_c(const mgVector_c& v, int unused = 0);
    mgUnitVector_c(const mgUnitVector_c&) = default;
    mgUnitVector_c& operator=(const mgUnitVector_c&) = default;

    // 1 iff every component differs by less than 1e-12.
    int isEqual(const mgUnitVector_c& u) const;
    // Rotation only, renormalised.
    mgUnitVector_c& operator*=(const mgXform_c& xform);

    static const mgUnitVector_c& xAxis();
    static const mgUnitVector_c& yAxis();
    static const mgUnitVector_c& zAxis();
};

// Element of the tessellation arrays: three floats, contiguous.
class ZEPMGU_API mgTessPoint2D_c {
public:
    float x;
    float y;
    float z;

    mgTessPoint2D_c() : x(0.0f), y(0.0f), z(0.0f) {}
    mgTessPoint2D_c(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
    mgTessPoint2D_c(double ax, double ay, double az)
        : x(static_cast<float>(ax)), y(static_cast<float>(ay)), z(static_cast<float>(az)) {}
};

// The shared unit axes and null vector returned by mgUnitVector_c::xAxis() etc. and
// mgVector_c::nullVector(). They are defined in mathgeom/mgStatics.cpp, after the selection
// sets, so that the library builds them in that order at load time.
extern ZEPMGU_API const mgUnitVector_c mg_xAxis;
extern ZEPMGU_API const mgUnitVector_c mg_yAxis;
extern ZEPMGU_API const mgUnitVector_c mg_zAxis;
extern ZEPMGU_API const mgVector_c mg_nullVector;

// Points.
ZEPMGU_INLINE mgVector_c operator-(const mgPoint_c& a, const mgPoint_c& b);
ZEPMGU_INLINE mgPoint_c operator+(const mgPoint_c& p, const mgVector_c& v);
ZEPMGU_INLINE mgPoint_c operator+(const mgVector_c& v, const mgPoint_c& p);
ZEPMGU_INLINE mgPoint_c operator-(const mgPoint_c& p, const mgVector_c& v);
ZEPMGU_INLINE double operator%(const mgPoint_c& p, const mgVector_c& v);
ZEPMGU_INLINE double operator%(const mgVector_c& v, const mgPoint_c& p);
ZEPMGU_INLINE int operator==(const mgPoint_c& a, const mgPoint_c& b);
ZEPMGU_INLINE int operator!=(const mgPoint_c& a, const mgPoint_c& b);
// a + t (b - a).
ZEPMGU_INLINE mgPoint_c interpolate(double t, const mgPoint_c& a, const mgPoint_c& b);

// Vectors.
ZEPMGU_INLINE mgVector_c operator-(const mgVector_c& v);
ZEPMGU_INLINE mgVector_c operator+(const mgVector_c& a, const mgVector_c& b);
ZEPMGU_INLINE mgVector_c operator-(const mgVector_c& a, const mgVector_c& b);
ZEPMGU_INLINE mgVector_c operator*(double d, const mgVector_c& v);
ZEPMGU_INLINE mgVector_c operator*(const mgVector_c& v, double d);
// Each component divided by d; the zero vector when |d| is below 1e-8.
ZEPMGU_INLINE mgVector_c operator/(const mgVector_c& v, double d);
ZEPMGU_INLINE double operator%(const mgVector_c& a, const mgVector_c& b);   // dot product
ZEPMGU_INLINE mgVector_c operator*(const mgVector_c& a, const mgVector_c& b); // cross product a x b
ZEPMGU_INLINE int operator==(const mgVector_c& a, const mgVector_c& b);
ZEPMGU_INLINE int operator!=(const mgVector_c& a, const mgVector_c& b);
ZEPMGU_API int operator||(const mgVector_c& a, const mgVector_c& b);     // a.isParallelTo(b)

// Unit vectors.
ZEPMGU_API mgUnitVector_c operator-(const mgUnitVector_c& u); // negated, normalised again
ZEPMGU_API mgUnitVector_c mg_Normalise(const mgVector_c& v);

// Angles in radians. The unsigned angle is in [0, pi]; the two signed forms in [0, 2 pi).
ZEPMGU_API double mg_AngleBetween(const mgVector_c& a, const mgVector_c& b);
ZEPMGU_API double mg_AngleBetween(const mgVector_c& a, const mgVector_c& b, const mgVector_c& ref);
ZEPMGU_API double mg_AngleBetween2d(const mgVector_c& a, const mgVector_c& b);

// ------------------------------------------------------------- inline definitions
// Coordinates compare with the library's absolute tolerance 1e-8.

inline void mgPoint_c::set(double* const xyz)
{
    x = xyz[0];
    y = xyz[1];
    z = xyz[2];
}

inline mgPoint_c& mgPoint_c::operator+=(const mgVector_c& v)
{
    x += v.x();
    y += v.y();
    z += v.z();
    return *this;
}

inline mgPoint_c& mgPoint_c::operator-=(const mgVector_c& v)
{
    x -= v.x();
    y -= v.y();
    z -= v.z();
    return *this;
}

inline mgVector_c operator-(const mgPoint_c& a, const mgPoint_c& b)
{
    return mgVector_c(a.x - b.x, a.y - b.y, a.z - b.z);
}

inline mgPoint_c operator+(const mgPoint_c& p, const mgVector_c& v)
{
    return mgPoint_c(p.x + v.x(), p.y + v.y(), p.z + v.z());
}

inline mgPoint_c operator+(const mgVector_c& v, const mgPoint_c& p)
{
    return p + v;
}

inline mgPoint_c operator-(const mgPoint_c& p, const mgVector_c& v)
{
    return mgPoint_c(p.x - v.x(), p.y - v.y(), p.z - v.z());
}

inline double operator%(const mgPoint_c& p, const mgVector_c& v)
{
    return p.x * v.x() + p.y * v.y() + p.z * v.z();
}

inline double operator%(const mgVector_c& v, const mgPoint_c& p)
{
    return p % v;
}

inline int operator==(const mgPoint_c& a, const mgPoint_c& b)
{
    return (std::fabs(a.x - b.x) < 1e-8 && std::fabs(a.y - b.y) < 1e-8 && std::fabs(a.z - b.z) < 1e-8)
               ? 1 : 0;
}

inline int operator!=(const mgPoint_c& a, const mgPoint_c& b)
{
    return (std::fabs(a.x - b.x) > 1e-8 || std::fabs(a.y - b.y) > 1e-8 || std::fabs(a.z - b.z) > 1e-8)
               ? 1 : 0;
}

inline mgPoint_c interpolate(double t, const mgPoint_c& a, const mgPoint_c& b)
{
    return mgPoint_c(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z));
}

inline double mgVector_c::component(int i) const
{
    switch (i) {
    case 0: return m_x;
    case 1: return m_y;
    case 2: return m_z;
    default: return 0.0;
    }
}

inline void mgVector_c::get(double* xyz) const
{
    xyz[0] = m_x;
    xyz[1] = m_y;
    xyz[2] = m_z;
}

inline void mgVector_c::set(double* const xyz)
{
    m_x = xyz[0];
    m_y = xyz[1];
    m_z = xyz[2];
}

inline void mgVector_c::set(double ax, double ay, double az)
{
    m_x = ax;
    m_y = ay;
    m_z = az;
}

inline double mgVector_c::len() const
{
    return std::sqrt(sqlen());
}

inline int mgVector_c::null() const
{
    return (m_x == 0.0 && m_y == 0.0 && m_z == 0.0) ? 1 : 0;
}

inline int mgVector_c::isNull() const
{
    return (std::fabs(m_x) < 1e-8 && std::fabs(m_y) < 1e-8 && std::fabs(m_z) < 1e-8) ? 1 : 0;
}

inline int mgVector_c::isNotNull() const
{
    return isNull() ? 0 : 1;
}

inline mgVector_c& mgVector_c::operator+=(const mgVector_c& v)
{
    m_x += v.m_x;
    m_y += v.m_y;
    m_z += v.m_z;
    return *this;
}

inline mgVector_c& mgVector_c::operator*=(double d)
{
    m_x *= d;
    m_y *= d;
    m_z *= d;
    return *this;
}

inline mgVector_c operator-(const mgVector_c& v)
{
    return mgVector_c(-v.x(), -v.y(), -v.z());
}

inline mgVector_c operator+(const mgVector_c& a, const mgVector_c& b)
{
    return mgVector_c(a.x() + b.x(), a.y() + b.y(), a.z() + b.z());
}

inline mgVector_c operator-(const mgVector_c& a, const mgVector_c& b)
{
    return mgVector_c(a.x() - b.x(), a.y() - b.y(), a.z() - b.z());
}

inline mgVector_c operator*(double d, const mgVector_c& v)
{
    return mgVector_c(d * v.x(), d * v.y(), d * v.z());
}

inline mgVector_c operator*(const mgVector_c& v, double d)
{
    return d * v;
}

inline mgVector_c operator/(const mgVector_c& v, double d)
{
    if (!(std::fabs(d) >= 1e-8))
        return mgVector_c();
    return mgVector_c(v.x() / d, v.y() / d, v.z() / d);
}

inline double operator%(const mgVector_c& a, const mgVector_c& b)
{
    return a.x() * b.x() + a.y() * b.y() + a.z() * b.z();
}

inline mgVector_c operator*(const mgVector_c& a, const mgVector_c& b)
{
    return mgVector_c(a.y() * b.z() - a.z() * b.y(),
                      a.z() * b.x() - a.x() * b.z(),
                      a.x() * b.y() - a.y() * b.x());
}

inline int operator==(const mgVector_c& a, const mgVector_c& b)
{
    return (std::fabs(a.x() - b.x()) < 1e-8 && std::fabs(a.y() - b.y()) < 1e-8 &&
            std::fabs(a.z() - b.z()) < 1e-8) ? 1 : 0;
}

inline int operator!=(const mgVector_c& a, const mgVector_c& b)
{
    return (std::fabs(a.x() - b.x()) > 1e-8 || std::fabs(a.y() - b.y()) > 1e-8 ||
            std::fabs(a.z() - b.z()) > 1e-8) ? 1 : 0;
}
