// Test support for whole lofts: regular polygon sections, the caller's arrays a loft takes
// (section points, end-face slots, face lists) gathered in one place, and what a section looked
// like before a call, to tell that a failed loft left it as it came.
#pragma once
#include "tests/support/loftSections.h"
#include "brep/gcBody.h"
#include "mathgeom/mgPoint.h"
#include <cmath>
#include <vector>

namespace zep {
namespace fixtures {

// The regular polygon of k corners on the circle of the radius about the z axis at the height,
// corner 0 on +x; its face's normal +z (counter-clockwise) or -z.
inline gcBody_w* polygonSection(int k, double radius, double height, bool up = true) {
    const double pi = std::acos(-1.0);
    std::vector<double> pts;
    for (int i = 0; i < k; ++i) {
        const double a = 2.0 * pi * (up ? i : -i) / k;
        pts.insert(pts.end(), {radius * std::cos(a), radius * std::sin(a), height});
    }
    int ok = 0;
    gcBody_w* body = gcBody_w::createPlanarTrimSurface(k, pts.data(), nullptr, &ok);
    return ok ? body : nullptr;
}

// The corner 0 of that polygon.
inline mgPoint_c polygonCorner(double radius, double height) { return mgPoint_c(radius, 0.0, height); }

// A section's face normal and edge count, to compare after a call.
struct SectionLook {
    explicit SectionLook(gcBody_w* s)
        : normal(s != nullptr ? firstFaceNormal(s) : mgVector_c()),
          edges(s != nullptr ? static_cast<int>(edgesOf(s->tag()).size()) : 0) {}
    bool operator==(const SectionLook& o) const { return (normal - o.normal).len() < 1e-12 && edges == o.edges; }
    mgVector_c normal;
    int edges;
};

} // namespace fixtures
} // namespace zep
