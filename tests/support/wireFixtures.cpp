/*
 * Makes wire bodies from a run of points or from an arc, and turns kernel transformation tags into
 * plain values, using up the tags.
 */
#include "tests/support/wireFixtures.h"
#include "brep/gcEdge.h"
#include "geometry/gcKernelXformInternal.h"
#include "geometry/gcWireBody.h"
#include "tests/support/bodyFixtures.h"

namespace zep {
namespace fixtures {

gcWire_w* polylineWire(const std::vector<mgPoint_c>& points) {
    std::vector<gcEdge_w*> edges;
    // Four points give three edges; fewer than two give none.
    for (size_t i = 1; i < points.size(); ++i) edges.push_back(gcEdge_w::make(points[i - 1], points[i]));
    gcBody_w* wire = gc_makeBodyFromEdges(int(edges.size()), edges.data(), 0, 0, nullptr, 0);
    for (gcEdge_w* e : edges) e->destroy();  // the wire runs along copies
    return static_cast<gcWire_w*>(wire);
}

gcWire_w* arcWire(const mgPoint_c& centre, const mgPoint_c& start, const mgPoint_c& end, const mgUnitVector_c& axis) {
    gcEdge_w* edge = gcEdge_w::makeCirArc(centre, start, end, axis);
    // The edge is not destroyed here, because it belongs to the returned body.
    return edge != nullptr ? static_cast<gcWire_w*>(edge->getBody()) : nullptr;
}

std::vector<mgXform_c> takeKernelXforms(int* tags, int n) {
    // A negative n would become a huge size_t, so it counts as zero.
    std::vector<mgXform_c> xforms(size_t(n > 0 ? n : 0));
    for (int i = 0; i < n; ++i) {
        gc_readKernelXform(tags[i], &xforms[size_t(i)]);
        deleteEntity(tags[i]);
    }
    delete[] tags;
    return xforms;
}

} // namespace fixtures
} // namespace zep
