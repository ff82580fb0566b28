// Extrusion up to a face or surface (end type 4) and offset from one (type 5): the direction
// reversal for an end behind the profile, the sweep length towards a planar end, the box of an
// end face, and the steps that cut a swept body back at the end entity.
#pragma once
#include "kernel/gcExport.h"
#include "brep/gcBody.h"

class gcEndSpec_c;
class gcFace_w;
class gcSurface_w;
class gcTopEnt_w;
class gcEntityList_c;
class mgBBox_c;
class mgPoint_c;
class mgUnitVector_c;
class mgXform_c;

// 1 when the end entity is measured against its surface: a bare surface, or a face on a plane
// whose body is a solid or a sheet of exactly one face. 0 for anything else (boxes).
ZEPGCU_API int gc_isPlanarEndEntity(gcTopEnt_w* endEntity);

// Negates *direction when the end entity of the pass lies behind the profile point. Acts only
// for end type 4 in pass 0 of a single-ended record and for a surface, a face of a solid or a
// face of a sheet of at most one face; may be called unconditionally.
ZEPGCU_API void gc_reverseForEndFace(gcEndSpec_c* endSpec, int pass, const mgPoint_c& P0,
                                     mgUnitVector_c* direction);

// The sweep length from the first profile towards the surface along the direction (it
// overshoots; the end step cuts it back) into *length, and 1; 0 when the surface is parallel
// to the direction or cannot be measured.
ZEPGCU_API int gc_lengthToSurface(gcSurface_w* surface, gcEntityList_c* profiles, double* length,
                                  const mgUnitVector_c& direction);

// The box of an end face for the ray measure, grown by 1e-6: for a non-planar face (cut 0,
// end not drafted with its direction flag 0) the box of its sheet body of several faces or of
// its whole surface, else the face's own box. 1 when *box was written.
ZEPGCU_API int gc_endEntityBox(gcEndSpec_c* endSpec, int pass, int cut, gcFace_w* face, mgBBox_c* box);

// The swept body cut at the face, keeping the piece that holds keep (its start face or start
// edge); X (may be null) moves the end for an offset. The first cut that works wins: the
// plane, a sheet of the face, the cylinder, a sheet on the whole surface, the face's bigger or
// re-edged sheet. Null on failure. body may be consumed (it is the result or deleted); when
// null is returned it may still live.
gcBody_w* gc_trimByEndFace(gcBody_w* body, gcFace_w* face, gcTopEnt_w* keep,
                           const mgPoint_c& P0, const mgUnitVector_c& direction,
                           double length, const mgXform_c* X);

// Subtracts the sheet (moved by X when given; it is consumed) from a copy of the body; the
// piece holding the copy's start face (solids) or start edge (sheets) is the result, unless it
// still holds the far cap at P0 + length x direction and fails the kernel check. On success
// the body given is deleted; on failure it is intact and null is returned.
gcBody_w* gc_trimCopyBySheet(gcBody_w* body, gcBody_w* sheet, const mgPoint_c& P0,
                             const mgUnitVector_c& direction, const mgXform_c* X,
                             double length);

// Subtracts the sheet (moved by X when given) from the body itself and keeps the first piece
// with a planar face through P0 parallel to the direction that is not the far cap's body.
// Consumes body and sheet: on failure both are deleted and null is returned.
gcBody_w* gc_trimKeepStart(gcBody_w* body, gcBody_w* sheet, const mgPoint_c& P0,
                           const mgUnitVector_c& direction, const mgXform_c* X);

// The engine's end step for one swept body of an end of type 4 or 5 (not use-adjacent-faces):
// the body cut at the pass's end entity (moved back by the end's distance for type 5), keep
// being its start face (solids) or start edge (sheets). Returns the new body or null (the
// engine reports 10725). body may be consumed; with null it may still live.
ZEPGCU_API gcBody_w* gc_extrudeToEndEntity(gcBody_w* body, gcEndSpec_c* endSpec, int pass,
                                           gcTopEnt_w* keep, const mgPoint_c& P0,
                                           const mgUnitVector_c& direction, double length,
                                           gcBodyType bodyType);

// The end step of type 4 with use-adjacent-faces: the swept body ends at the whole sheet of the
// end face (sheet body), or at the faces next to the imprint of the sweep on the end face
// (solid). Returns the piece that keeps the start face, or null. body may be consumed.
ZEPGCU_API gcBody_w* gc_extrudeToAdjacentFaces(gcBody_w* body, gcEndSpec_c* endSpec, int pass,
                                               gcTopEnt_w* keep, const mgPoint_c& P0,
                                               const mgUnitVector_c& direction);
