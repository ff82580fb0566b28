// Face blends: a blend between two face sets of one body, of a given radius or bounded by hold
// lines, made by the kernel in one step; the new faces and two integers per new face go back to
// the host, and a failure carries the host's text for the kernel's result.
#pragma once
#include "kernel/gcExport.h"
#include "zepmfcu/utStatus.h"

class gcEntityList_c;
class gcFace_w;
class mgPoint_c;
class suPtrArray;

// Blend of the radius between the face sets. blendFlag sets the kernel's blend flag; value is
// handed to the kernel by reference (twice); helpPoint may be null. On success firstFace gets
// the first new face, lastFace (may be null) the last when there are several, newFaces (null:
// not returned) every new face, and data1 / data2 the two integers of each new face in order.
// On failure the outputs are left alone and faultFaces (may be null) receives the entities the
// kernel names; the status carries the host's text (severity 2), or is 10192 (severity 3) when
// there is no text.
ZEPGCU_API utStatus_c velFaceBlend(gcEntityList_c* faces1, gcEntityList_c* faces2, double radius, int blendFlag,
                                   int notRead1, int value, mgPoint_c* helpPoint, gcFace_w** firstFace,
                                   gcFace_w** lastFace, gcEntityList_c* newFaces, suPtrArray& data1,
                                   suPtrArray& data2, gcEntityList_c* faultFaces, int notRead2);

// The same blend bounded by the hold lines (edges lying on the faces) instead of a radius.
ZEPGCU_API utStatus_c velTangetHoldLineFaceBlend(gcEntityList_c* faces1, gcEntityList_c* faces2, int blendFlag,
                                                 int notRead1, int value, mgPoint_c* helpPoint,
                                                 gcFace_w** firstFace, gcFace_w** lastFace,
                                                 gcEntityList_c* newFaces, suPtrArray& data1, suPtrArray& data2,
                                                 gcEntityList_c* holdLines, gcEntityList_c* faultFaces,
                                                 int notRead2);
