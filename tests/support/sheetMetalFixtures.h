// Test support: small exact sheet-metal parts and the sheets the flat-and-fold steps work on,
// each written as exact coordinates. Every maker returns the new body's tag (0 on failure),
// owned by the test.
#pragma once
#include <utility>
#include <vector>

namespace zep {
namespace fixtures {

// ---- Line cuts and caps ----------------------------------------------------------------
// A flat plate 20 x 10, 2 thick: x in [0, 20], y in [0, 10], z in [0, 2]; its top face is z = 2.
int flatPlate();
// The flat plate with a round hole of radius 2 through it about the line x = 10, y = 5.
int plateWithHole();
// Three blocks 10 x 10 x 2 in a row along x (y in [0, 10], z in [0, 2]), meeting face to face:
// out[0] over x in [0, 10], out[1] over [10, 20], out[2] over [20, 30].
void blocksInRow(int out[3]);

// ---- Plane and bend cylinder -------------------------------------------------------------
// A one-face planar sheet: the rectangle [x0, x1] x [y0, y1] in the plane z = 0, normal +z.
int rectangleSheet(double x0, double y0, double x1, double y1);
// A one-face planar sheet bounded by the closed polygon of the points (x, y) in the plane z = 0.
int polygonSheet(const std::vector<std::pair<double, double>>& corners);
// A one-face cylindrical sheet of the radius about the line y = 0, z = radius (direction +x),
// so that it touches the plane z = 0 along the x axis: x in [x0, x1], and the angles a0 .. a1 of
// the fold (0 on the contact line, growing towards +y).
int bendCylinderSheet(double radius, double x0, double x1, double a0, double a1);

} // namespace fixtures
} // namespace zep
