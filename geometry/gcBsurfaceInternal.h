// Shared by the B-surface members and the patch conversion.
#pragma once

// 1 when every u column of the net (dimension reals a point, u fastest) collapses onto its first
// point within 1e-8 a coordinate (an unreadable net included); then IGES error -50 is recorded
// with count 1.
int gc_recordDegenerateNet(int dimension, int uCount, int vCount, const double* net);
