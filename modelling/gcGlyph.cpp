// Arrow and point-cross glyphs built from line edges.
#include "modelling/gcGlyph.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/suDynArray.h"

namespace {
// The arrow's length on screen in view units.
constexpr double kArrowScreenLength = 50.0;
}

gcBody_w* gc_makeArrow(const mgXform_c& frame, mgPoint_c* point, mgUnitVector_c* direction, int tipAtPoint,
                       suDynamicArray<mgPoint_c>* outline) {
    // The length divides by the scale: a degenerate frame has no screen size to keep.
    if (!point || !direction || !(frame.scaling() >= 1e-8)) return nullptr;
    const mgVector_c d = *direction;
    mgUnitVector_c z;
    frame.getZAxis(&z);
    mgVector_c side = d * z;
    const mgUnitVector_c s = side.isNull() ? d.anyUnitNormal(0) : mgUnitVector_c(side);
    const double length = kArrowScreenLength / frame.scaling();
    const mgPoint_c e = tipAtPoint ? *point - length * d : *point;
    const mgPoint_c shaft = e + 0.7 * length * d;
    const mgPoint_c pts[7] = {
        e + 0.1 * length * s,     shaft + 0.1 * length * s, shaft + 0.3 * length * s, e + length * d,
        shaft - 0.3 * length * s, shaft - 0.1 * length * s, e - 0.1 * length * s,
    };
    if (outline)
        for (const mgPoint_c& p : pts) outline->Add(p);
    gcEdge_w* edges[7] = {};
    for (int i = 0; i < 7; ++i) {
        edges[i] = gcEdge_w::make(pts[i], pts[(i + 1) % 7]);
        if (!edges[i]) {
            for (int k = 0; k < i; ++k) edges[k]->destroy();
            return nullptr;
        }
    }
    // Scribe mode 1: the closed outline stays a wire (in mode 0 the kernel would face it).
    return gcBody_w::makeEwire(7, edges, nullptr, 1, nullptr, nullptr, 1);
}

gcBody_w* gc_makePoint(const mgPoint_c& point, double armLength) {
    const mgVector_c axes[3] = {mgUnitVector_c::xAxis(), mgUnitVector_c::yAxis(), mgUnitVector_c::zAxis()};
    gcEdge_w* edges[3] = {};
    auto destroyAll = [&] {
        for (gcEdge_w* edge : edges)
            if (edge) edge->destroy();
    };
    for (int i = 0; i < 3; ++i) {
        const mgVector_c arm = armLength * axes[i];
        edges[i] = gcEdge_w::make(point - arm, point + arm);
        if (!edges[i]) {
            destroyAll();
            return nullptr;
        }
    }
    gcBody_w* body = edges[0]->getBody();
    for (int i = 1; i < 3; ++i) {
        if (!body || !body->combine(edges[i]->getBody())) {
            destroyAll();
            return nullptr;
        }
        edges[i] = nullptr;  // its body now lives on inside the first
    }
    return body;
}
