// The benchmarked jobs, their dimensions and their bare Open CASCADE halves. Both benchmark
// programs build their roads from these dimensions, so that each pair makes the same shapes;
// the bare calls use the settings the kernel stand-in uses (serial, and for cuts
// non-destructive with history). No Open CASCADE type appears here, so the system's benchmarks
// can call the bare halves too.
#pragma once
#include <cstddef>

namespace benchjobs {

// ---- Box fillet and cut ----------------------------------------------------------------------
// A block 10 x 20 x 30 centred at the origin, all 12 edges filleted at 1, then a cylinder of
// radius 2 along z from z = -20 to 20 cut through it.
constexpr double kBlockX = 10, kBlockY = 20, kBlockZ = 30, kBlockFillet = 1;
constexpr double kCylinderRadius = 2, kCylinderBaseZ = -20, kCylinderHeight = 40;
bool bareBoxFilletCut();

// ---- Extrude, unite and fillet (the boss of the features demo) -------------------------------
// A 100 x 80 x 10 plate on z = 0; a 60 x 40 profile centred at (-15, 0, 10) with a hole of
// radius 8, swept 40 up and united with the plate; the boss's four vertical edges filleted at 5.
constexpr double kBossX = -15, kBossW = 60, kBossD = 40, kBossH = 40, kBossHoleR = 8, kBossFillet = 5;
// A vertical edge at a corner of the boss, from its two end points.
bool isBossCorner(const double* a, const double* b);
bool bareExtrudeUniteFillet();

// ---- Holes cut one at a time -------------------------------------------------------------------
// A plate 5 thick centred at the origin with n holes of radius 3 on a grid of pitch 20 (10
// columns up to 50 holes, 20 beyond), the plate 20 wider and deeper per column and row.
constexpr double kPlateThickness = 5, kHoleRadius = 3, kHolePitch = 20;
int holeColumns(int n);
// Plate size x, y for n holes.
void plateSize(int n, double* x, double* y);
// Centre (x, y) of hole k of n.
void holeCentre(int n, int k, double* xy);
bool bareHolesOneByOne(int n);

// ---- Linear sweep of a 20-gon ------------------------------------------------------------------
// The regular 20-gon of radius 10 in z = 0, corner i at angle 2 pi i / 20 (i taken modulo 20),
// swept 15 along z.
constexpr int kSides = 20;
constexpr double kPolygonRadius = 10, kSweep = 15;
void polygonCorner(int i, double* xyz);
bool bareSweep20();

// ---- The 50-hole plate: drawing and saving ---------------------------------------------------
// The plate of bareHolesOneByOne(50), made once. Hidden lines for a parallel view whose
// direction toward the eye is viewDir and whose x axis is viewX (both unit, model space): the
// visible and hidden edges and outlines, each curve cut into straight pieces at the chord.
bool barePlateHiddenLines(const double viewDir[3], const double viewX[3], double chord);
// A fresh mesh of the plate at the given chord deflection and angle (radians).
bool barePlateFacets(double chord, double angle);
// BinTools write into memory and read back; *bytes receives the size written.
bool barePlateBinarySaveRestore(std::size_t* bytes);

}  // namespace benchjobs
