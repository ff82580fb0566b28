// Repeating geometry: the faces of a seed body instanced onto a target at a list of placements
// (each instance united or subtracted) with the instance of every new face reported, and a body
// united with the mirrored copy of it that the host made.
#pragma once
#include "kernel/gcExport.h"
#include "zepmfcu/utStatus.h"

class CMapPtrToWord;
class CPtrArray;
class gcBody_w;
class gcEntityList_c;
class gcFace_w;

// Places a copy of the seed body's faces at each placement (an mgXform_c* each) and unites it
// with the target, or subtracts it when subtract is not 0, in one kernel step; the seed body is
// not changed. Returns the target, or null on failure with status "Fail to make quick patterns"
// (severity 2) and the target as it was: a null or unusable placement, instances that overlap
// one another, an instance that misses the target (or, subtracting, removes nothing from it),
// a result that is not one solid. faceMap (may be null) receives for every new face its
// instance number plus 1; when a seed face listed in noIdFaces (may be null) was instanced, the
// status becomes "Face with no surface id is instanced" (severity 2) and the pattern stands.
// Each host surface identity the new faces carry counts the target once more. The tracking
// flag asks the kernel to track the instances. status is left untouched on plain success.
ZEPGCU_API gcBody_w* vel_DoQuickPattern(gcBody_w* target, gcBody_w* seed, const CPtrArray& placements, int subtract,
                                        utStatus_c* status, CMapPtrToWord* faceMap, gcEntityList_c* noIdFaces,
                                        int tracking);

// Unites the body with its mirrored copy (made by the host, consumed), matching each face of
// the body on the mirror face's plane with the copy's face of the same kernel identifier, by a
// face boolean of the matched faces (faceBoolean not 0) or a body boolean. A union that fails
// or falls into several bodies gives 10354 (severity 3): the extra bodies are deleted and the
// body is left whole.
ZEPGCU_API utStatus_c velMirrorSolid(gcBody_w* body, gcFace_w* mirrorFace, gcBody_w* mirrored, int faceBoolean);
