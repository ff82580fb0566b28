// A transform that adds a non-uniform scale to the math library's transform: points are mapped
// by the inverse of the second transform, the scale, the second transform, then the first.
// The host hands its 4 x 4 matrix to the graphics library.
#pragma once
#include "kernel/gcExport.h"
#include "mathgeom/mgXform.h"

class ZEPGCU_API mgGenXform_c {
public:
    mgGenXform_c();
    mgGenXform_c(const mgXform_c& first);
    mgGenXform_c(const mgGenXform_c&) = default;
    mgGenXform_c& operator=(const mgGenXform_c&) = default;
    ~mgGenXform_c() = default;

    // 1 when every scale factor lies within 1e-8 of 1.
    int isScaleIdentity() const;
    // Each argument may be null. A scale with a factor outside [0.001, 1000]: 0, nothing changed.
    // Else the scale is stored; a first transform then resets the object to it (identity second
    // transform, unit scale); a second transform is stored last. Returns 1.
    int set(mgXform_c* first, mgXform_c* second, double* const scale);
    // A new object owned by the caller (nulls: identity, unit scale), the scale kept with the
    // first transform; null for a factor outside [0.001, 1000].
    static mgGenXform_c* create(mgXform_c* first, mgXform_c* second, double* const scale);
    // The 4 x 4 matrix in the graphics library's column-major order (16 doubles).
    void getGenGLData(double* const out) const;

private:
    static int validScale(const double* scale);

    mgXform_c m_first;
    mgXform_c m_second;
    double m_scale[3] = {1.0, 1.0, 1.0};
};
