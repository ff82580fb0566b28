// The control polygon of a B-surface drawn for the host: wire bodies along u and point crosses.
// Defined here, above geometry, because the crosses are glyph bodies.
#include "geometry/gcBsurface.h"
#include "geometry/gcLine.h"
#include "modelling/gcGlyph.h"
#include "mathgeom/mgPoint.h"
#include "zepmfcu/suContainers.h"

#include <cmath>
#include <vector>

namespace {
constexpr double kMarkerShare = 0.05;
// Compared with the marker size, which is already scaled by 0.05, so it catches a first segment
// shorter than 2e-7.
constexpr double kTinySegment = 1e-8;
constexpr double kTinyMarker = 1e-4;
} // namespace

// Returns 0 when the surface is no spline or its data cannot be read, else 1. A null list gets the
// same answer with nothing built, and a net of one pole along u adds no bodies.
int gcBsurface_w::makePolygonNet(suPtrArray* bodies) {
    if (identity() != splineSurfType()) return 0;
    int orders[2] = {0, 0}, counts[2] = {0, 0}, rational = 0;
    if (!getBSurfaceInfo(orders, counts, &rational, nullptr, nullptr)) return 0;
    const int nu = counts[0], nv = counts[1], n = nu * nv;
    std::vector<double> pts(size_t(3 * n)), weights(rational ? size_t(n) : 0);
    double uKnot = 0.0, vKnot = 0.0;
    if (!getBSurfaceData(n, pts.data(), 1, &uKnot, 1, &vKnot, rational ? n : 0, rational ? weights.data() : nullptr))
        return 0;
    std::vector<mgPoint_c> poles(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        const double w = rational ? weights[size_t(k)] : 1.0;
        // The poles of a rational surface come multiplied by their weights, so (4, 2, 0) with
        // weight 2 is the point (2, 1, 0).
        poles[size_t(k)] = mgPoint_c(pts[size_t(3 * k)] / w, pts[size_t(3 * k + 1)] / w, pts[size_t(3 * k + 2)] / w);
    }
    double size = nu > 1 ? kMarkerShare * std::sqrt((poles[1].x - poles[0].x) * (poles[1].x - poles[0].x) +
                                                   (poles[1].y - poles[0].y) * (poles[1].y - poles[0].y) +
                                                   (poles[1].z - poles[0].z) * (poles[1].z - poles[0].z)) : 0.0;
    if (size < kTinySegment) size = kTinyMarker;
    if (!bodies) return 1;
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i + 1 < nu; ++i) {
            // Poles are stored with u running fastest: with nu = 4, row j = 1 starts at pole 4.
            const mgPoint_c& a = poles[size_t(j * nu + i)];
            if (gcCurve_w* line = gc_makeTrimmedLine(a, poles[size_t(j * nu + i + 1)])) {
                if (gcBody_w* wire = line->makeEwire()) bodies->Add(wire);
                line->destroy();
            }
            if (gcBody_w* marker = gc_makePoint(a, size)) bodies->Add(marker);
            // Each segment marks its start pole, so the last one must mark the row's end too: with
            // nu = 4, i = 2 marks poles 2 and 3.
            if (i + 2 == nu)
                if (gcBody_w* marker = gc_makePoint(poles[size_t(j * nu + i + 1)], size)) bodies->Add(marker);
        }
    return 1;
}
