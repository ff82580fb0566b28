// A path of three pieces for path sweeps, shared by the tests' neighbours (the demo and the
// benchmarks): up 10 along z, a quarter turn of radius 10 onto +x, then a cubic leaving along +x
// and bending up to (25, 0, 25).
#pragma once
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "geometry/gcBcurve.h"
#include "geometry/gcWireBody.h"
#include "mathgeom/mgPoint.h"

namespace zep {
namespace fixtures {

// The wire of the first `segments` pieces (1 to 3); the caller owns it.
inline gcBody_w* lineArcCubicPath(int segments = 3) {
    double knots[] = {0, 0, 0, 0, 1, 1, 1, 1};
    double poles[] = {10, 0, 20, 15, 0, 20, 20, 0, 22, 25, 0, 25};
    gcCurve_w* spline = gcBcurve_w::make(3, 4, 4, 0, knots, poles);
    gcEdge_w* edges[3] = {gcEdge_w::make({0, 0, 0}, {0, 0, 10}),
                          gcEdge_w::makeCirArc({10, 0, 10}, {0, 0, 10}, {10, 0, 20}, mgUnitVector_c(0, 1, 0)),
                          spline->makeEdge()};
    spline->destroy();
    gcBody_w* wire = gc_makeBodyFromEdges(segments, edges, 0, 0, nullptr, 0);
    for (gcEdge_w* e : edges) e->getBody()->destroy();
    return wire;
}

}  // namespace fixtures
}  // namespace zep
