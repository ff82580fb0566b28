// Cones and cylinders, used by the host to snap points onto such surfaces. A cone is an apex
// (root point), a unit axis, a radius and the half-angle between the axis and its lines; a
// cylinder is a cone of angle 0 whose radius is the distance of its surface from the axis.
#pragma once
#include "mathgeom/mgExport.h"
#include "mathgeom/mgPoint.h"

class CArchive;
class mgXform_c;

// pointPerp is the one virtual function; the class has no virtual destructor, so cones and
// cylinders are used as values and never deleted through a base pointer.
class ZEPMGU_API mgCone_c {
public:
    // Root (0, 0, 0), axis z, radius -2.0 and angle -2.0 (unset).
    mgCone_c();
    // The axis is stored as given, without renormalising.
    mgCone_c(const mgPoint_c& root, const mgUnitVector_c& axis, double radius, double angle);
    mgCone_c(const mgCone_c&) = default;
    mgCone_c& operator=(const mgCone_c&) = default;

    const mgPoint_c& rootPoint() const { return m_root; }
    const mgUnitVector_c& axis() const { return m_axis; }
    double radius() const { return m_radius; }
    double angle() const { return m_angle; }
    void setRootPoint(const mgPoint_c& root) { m_root = root; }
    void setAxis(const mgUnitVector_c& axis) { m_axis = axis; }
    void setRadius(double radius) { m_radius = radius; }
    void setAngle(double angle) { m_angle = angle; }

    // Root mapped as a point, axis as a unit vector, a positive radius scaled by the
    // transform's scale (an unset negative radius stays); the angle is unchanged.
    mgCone_c& operator*=(const mgXform_c& xform);

    // Writes the foot of the perpendicular from p onto the cone's line through the apex in
    // the plane of p and the axis (when out is not null). 1 when the foot lies on the half
    // of the cone that opens along the axis; for p on the axis, 1 iff p is the apex.
    virtual int pointPerp(const mgPoint_c& p, mgPoint_c* out) const;

    // Archive record: root, axis, radius, angle (eight doubles), read back as stored.
    void save(CArchive& ar) const;
    void restore(CArchive& ar);

protected:
    mgPoint_c m_root;
    mgUnitVector_c m_axis;
    double m_radius;
    double m_angle;
};

class ZEPMGU_API mgCylinder_c : public mgCone_c {
public:
    // Root (0, 0, 0), axis z, radius 0.01.
    mgCylinder_c();
    mgCylinder_c(const mgPoint_c& root, const mgUnitVector_c& axis, double radius);
    mgCylinder_c(const mgCylinder_c&) = default;
    mgCylinder_c& operator=(const mgCylinder_c&) = default;

    // Writes the nearest point of the cylinder surface (when out is not null); 1, or 0 for p
    // on the axis, where some point at the radius from the axis is written.
    int pointPerp(const mgPoint_c& p, mgPoint_c* out) const override;
    // Same axis direction (1e-12), the other root on this axis line, radii within 1e-8 and
    // both positive.
    int isEquivalent(const mgCylinder_c& other) const;
};
