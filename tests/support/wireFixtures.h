// Test support: wire bodies for guides, paths and sections, made from straight edges and arcs.
// Each belongs to the test (the session's stop deletes whatever is left).
#pragma once
#include "brep/gcWire.h"
#include "mathgeom/mgPoint.h"
#include <vector>

namespace zep {
namespace fixtures {

// A wire of straight edges from each point to the next (closed when the last point repeats the
// first), edges in that order; null on failure.
gcWire_w* polylineWire(const std::vector<mgPoint_c>& points);

// A wire of one circular arc about the axis through centre, from start to end (equal points: the
// full circle); null on failure.
gcWire_w* arcWire(const mgPoint_c& centre, const mgPoint_c& start, const mgPoint_c& end, const mgUnitVector_c& axis);

} // namespace fixtures
} // namespace zep
