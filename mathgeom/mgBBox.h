// The axis-aligned bounding box of the math library. Beside its two corners it keeps a
// bounding sphere (centre and radius) of the same content: the sphere gives a cheap first
// rejection in the clash tests and a second bound that is intersected with the corners after
// a transformation. The unset box has high (-1, -1, -1), low (1, 1, 1) and radius -2.0.
#pragma once
#include "mathgeom/mgExport.h"
#include "mathgeom/mgPoint.h"

class CArchive;
class mgXform_c;

class ZEPMGU_API mgBBox_c {
public:
    // The unset box.
    mgBBox_c();
    // Box with opposite corners a and b in any order; the sphere circumscribes the corners.
    mgBBox_c(const mgPoint_c& a, const mgPoint_c& b);
    // Box around the sphere of centre c and radius r; a negative r gives an unset box.
    mgBBox_c(const mgPoint_c& c, double r);
    mgBBox_c(const mgBBox_c&) = default;
    mgBBox_c& operator=(const mgBBox_c&) = default;

    void set(const mgPoint_c& c, double r);
    // low := d[0..2], high := d[3..5], not sorted; a null d changes nothing.
    void set(double* const d);
    // As the two-corner constructor; a null corner changes nothing.
    void set2Points(mgPoint_c* a, mgPoint_c* b);
    // The cube whose space diagonal is 999.74, centred at the origin.
    static mgBBox_c maxBox();

    // Radius >= 0 and high >= low on every axis (a NaN coordinate makes the box unset).
    ZEPMGU_INLINE int isSet() const;
    // The corners, the corner midpoint, the sphere: the origin (0 for numbers) when unset.
    mgPoint_c low() const;
    mgPoint_c high() const;
    mgPoint_c center() const;
    mgPoint_c sphCenter() const;
    double sphRadius() const;
    double width() const;
    double depth() const;
    double height() const;
    double diagonalLength() const;

    // 1 unless p lies more than 1e-8 outside the corners on some axis; no point is in the
    // unset box.
    int containsPoint(const mgPoint_c& p) const;
    // The point of the box nearest p.
    mgPoint_c pointPerp(const mgPoint_c& p) const;
    // Smallest and largest (corner - p) . d over the eight corners.
    void limitRay(const mgPoint_c& p, const mgUnitVector_c& d, double* tMin, double* tMax) const;
    // 1 when the line through p along d passes within the sphere (0 for an unset box).
    int sphereHitByRay(const mgPoint_c& p, const mgUnitVector_c& d) const;
    // Whether the segment from a to b may meet the box.
    int clashLine(mgPoint_c* a, mgPoint_c* b) const;
    // Interference with another box of the same frame; boxes touching only at a common corner
    // do not clash.
    int clash(const mgBBox_c* other) const;
    // Interference of two boxes, each in its own frame placed by its transform.
    static int clash(const mgBBox_c& b1, const mgXform_c& x1, const mgBBox_c& b2,
                     const mgXform_c& x2);

    // Translation.
    mgBBox_c& operator+=(const mgVector_c& v);
    // Inflation by d on every side; a negative d shrinks, and the box becomes unset when the
    // sphere vanishes. An unset box stays unset.
    mgBBox_c& operator+=(double d);
    // Scaling by s about the corner midpoint. An unset box stays unset.
    mgBBox_c& operator*=(double s);
    // Transformation (perspective ignored), then clamping to the transformed sphere. An unset
    // box stays unset.
    mgBBox_c& operator*=(const mgXform_c& xform);
    // Growth by a point; an unset box becomes the box of that point.
    ZEPMGU_INLINE mgBBox_c& operator|=(const mgPoint_c& p);
    // Union; a box that is unset or inconsistent changes nothing, and an unset box takes a
    // copy of the other.
    mgBBox_c& operator|=(const mgBBox_c& other);

    // Archive record: sphere centre, high, low, radius (ten doubles), read back as stored.
    void save(CArchive& ar) const;
    void restore(CArchive& ar);

private:
    int refitSphere();
    int clampToSphere();
    int isConsistent() const;
    void makeUnset();

    mgPoint_c m_center; // sphere centre, not necessarily the corner midpoint
    mgPoint_c m_high;
    mgPoint_c m_low;
    double m_radius;
};

// ------------------------------------------------------------- inline definitions

inline int mgBBox_c::isSet() const
{
    return (m_radius >= 0.0 && m_high.x >= m_low.x && m_high.y >= m_low.y && m_high.z >= m_low.z)
               ? 1 : 0;
}

inline mgBBox_c& mgBBox_c::operator|=(const mgPoint_c& p)
{
    if (!isSet()) {
        // The sentinel corners and the sphere of the unset box must not take part.
        *this = mgBBox_c(p, p);
        return *this;
    }
    // min and max as b < a ? b : a, so that a NaN coordinate of p leaves the corner alone.
    m_low = mgPoint_c(p.x < m_low.x ? p.x : m_low.x, p.y < m_low.y ? p.y : m_low.y,
                      p.z < m_low.z ? p.z : m_low.z);
    m_high = mgPoint_c(p.x > m_high.x ? p.x : m_high.x, p.y > m_high.y ? p.y : m_high.y,
                       p.z > m_high.z ? p.z : m_high.z);
    mgVector_c v = p - m_center;
    double dist = v.len();
    double grown = (dist + m_radius) / 2.0;
    if (m_radius < grown) {
        // The smallest sphere holding the old sphere and p; dist > 0 here.
        m_center += v * ((grown - m_radius) / dist);
        m_radius = grown;
        refitSphere();
    }
    return *this;
}
