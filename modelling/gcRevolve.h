// Revolutions of planar profiles and of whole bodies, and the linear sweep of a wire body
// into a sheet.
#pragma once
#include "kernel/gcExport.h"

class mgPoint_c;
class mgUnitVector_c;
class mgVector_c;
class mgXform_c;
class gcBody_w;
class gcEntityList_c;

// Revolves a planar copy of the profile's first face by angle (radians) about the axis, which
// the placement (may be null) moves and turns first. lateral (may be null) receives one entry
// per edge of the face's first loop in fin order (null where an edge swept no face), each face
// carrying its edge's identities; ends (may be null; not filled for a full turn) the profile
// face at the end of the turn, then the start cap. Null on failure, with nothing added to the
// lists and nothing left in the session.
ZEPGCU_API gcBody_w* gc_revolveProfileSheet(gcBody_w* profile, double angle, mgPoint_c* axisPoint,
                                            mgUnitVector_c* axisDir, mgXform_c* placement,
                                            gcEntityList_c* lateral, gcEntityList_c* ends);

// A copy of the body without its "FACE_ID" attributes, revolved about the axis; null on failure.
gcBody_w* gc_revolveEntity(gcBody_w* body, double angle, mgPoint_c* axisPoint, mgUnitVector_c* axisDir);

// A sheet swept from a copy of the wire body along vector. lateral (may be null) receives the
// faces in the kernel's order, each with its edge's identities (or, with parentFlag set, its
// edge's sketch-entity pointer). A wire marked "FLIP_SWEEP_FROM_WIRE" gives a reversed sheet
// and loses the mark. Null on failure.
ZEPGCU_API gcBody_w* gc_SweepOpenWire(gcBody_w* wire, mgVector_c* vector, gcEntityList_c* lateral, int parentFlag);
