/*
 * Keeps the process-wide state of a running drawing and works out its chordal tolerance. A caller
 * sets the current bucket first and may then pick an instance bucket from it; the tolerance takes
 * its quality from the instance bucket, so that order affects the result.
 */
#include "drawing/gcDrawingState.h"
#include "mathgeom/mgBBox.h"
#include "zepmfcu/gcBucket.h"
#include <algorithm>
#include <cmath>

gcBucket_c* gc_currentBucket = nullptr;
gcBucket_c* gc_currentInstanceBucket = nullptr;
double gc_drawingTolerance = 1e-4;
int gc_wireframeMode = 0;
int gc_xhatchOnlyMode = 0;
suDynamicArray<double> gc_arcData;

namespace {
constexpr double kDefaultTolerance = 1e-4;
constexpr double kSmallest = 1e-8;
constexpr double kCeiling = 0.000175;
constexpr double kFloor = 5e-7;
// One step above the nearest double to 0.0127, as the rule has it.
constexpr double kQualityFactor = 0.012700000000000001;
} // namespace

void gc_setCurrentBucket(gcBucket_c* bucket) {
    gc_currentBucket = bucket;
    // Until an instance is picked, the bucket itself stands in as the instance bucket.
    gc_currentInstanceBucket = bucket;
    if (!bucket) gc_drawingTolerance = kDefaultTolerance;
}

void gc_selectInstanceBucket(int value) {
    gc_currentInstanceBucket = gc_currentBucket ? gc_currentBucket->getInstanceBucket(value) : nullptr;
}

gcBucket_c* gc_getCurrentBucket() { return gc_currentBucket; }
gcBucket_c* gc_getCurrentInstanceBucket() { return gc_currentInstanceBucket; }
double gc_getDrawingTolerance() { return gc_drawingTolerance; }
void gc_setWireframeMode(int mode) { gc_wireframeMode = mode; }
int gc_getWireframeMode() { return gc_wireframeMode; }
void gc_setXhatchOnly() { gc_xhatchOnlyMode = 1; }
void gc_clearXhatchOnly() { gc_xhatchOnlyMode = 0; }
int gc_getXhatchOnly() { return gc_xhatchOnlyMode; }

double gcFindToleranceForLength(double d) {
    if (!std::isfinite(d) || d < kSmallest) return kSmallest;
    const int q = gc_currentInstanceBucket ? gc_currentInstanceBucket->quality : 25;
    // At quality 25, d = 0.2 gives 0.0001; at quality 65 the factor is 1 - 40 * 0.0127 = 0.492,
    // giving 0.0000492. From quality 104 the factor is negative and the floor applies.
    double t = d * 0.0005 * (1.0 - (q - 25) * kQualityFactor);
    if (t > kCeiling) t = kCeiling;
    if (t < kFloor) t = kFloor;
    return t;
}

void gc_applyDrawingToleranceStep(double t, double length) {
    // t is just a gate: a degenerate size gives exactly 1e-8 and leaves the drawing tolerance as
    // it was.
    if (t > kSmallest) gc_drawingTolerance = std::min(length * 0.001, kDefaultTolerance);
}

double gc_findToleranceForBox(const mgBBox_c* box, int setDrawingTolerance) {
    if (!box || !box->isSet()) return kDefaultTolerance;
    const double d = box->diagonalLength();
    const double t = gcFindToleranceForLength(d);
    if (setDrawingTolerance) gc_applyDrawingToleranceStep(t, d);
    return t;
}
