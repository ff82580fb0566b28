// Test support: wire bodies for guides, paths and sections, made from straight edges and arcs
// (each belongs to the test; the session's stop deletes whatever is left), and the placements
// that sweeps along them hand out as kernel transformations.
#pragma once
#include "brep/gcWire.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/mgXform.h"
#include <vector>

namespace zep {
namespace fixtures {

// A wire of straight edges from each point to the next (closed when the last point repeats the
// first), edges in that order; null on failure.
gcWire_w* polylineWire(const std::vector<mgPoint_c>& points);

// A wire of one circular arc about the axis through centre, from start to end (equal points: the
// full circle); null on failure.
gcWire_w* arcWire(const mgPoint_c& centre, const mgPoint_c& start, const mgPoint_c& end, const mgUnitVector_c& axis);

// The n kernel transformations read back; the transformations and the new[] array of their
// tags are deleted.
std::vector<mgXform_c> takeKernelXforms(int* tags, int n);

} // namespace fixtures
} // namespace zep
