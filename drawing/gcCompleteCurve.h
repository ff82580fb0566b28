// Output that spans segments: a complete circle or ellipse drawn once its start is known,
// and hidden-line output cut where a visibility segment of several pieces changes.
#pragma once
#include "kernel/gcExport.h"

class gcBucket_c;
class mgPoint_c;

// Tessellates gc_completeCurve from the point (when given) and outputs it.
void gc_drawCompleteCurve(const mgPoint_c* start, gcBucket_c* bucket);
// m pieces: visibility of piece k at lineTypes[k], its kind at lineTypes[m + k], boundary
// points P0..Pm (3 reals each) in geometry. Splits and outputs the collected lines, then
// empties them.
void gc_splitByVisibility(int m, const int* lineTypes, const double* geometry,
                          gcBucket_c* bucket, int kind);
// 1 when a collected line was split at a boundary, else 0.
int gc_splitCollectedLines(int m, const int* lineTypes, const mgPoint_c* points, double tol,
                           gcBucket_c* bucket, int silhouette);
