// Closing lofts and sweeps: sheets knitted along coincident edges, end caps knitted onto a
// body, a set of faces rebuilt into a solid with its cap faces found, and the capping of a loft
// body with its two fallbacks.
#pragma once
#include "kernel/gcExport.h"

class mgPoint_c;
class gcBody_w;
class gcFace_w;
class gcTopEnt_w;
class gcEntityList_c;

// How the caps of a loft were attached.
enum gcSheetEndCappingType : int {
    gcCapsKnitted = 1,          // knitted at once
    gcCapsKnittedTolerant = 2,  // knitted after the cap edges got tolerance 1e-6
    gcCapsSolidFromFaces = 3,   // the body closed into a solid from all its faces
};

// Knits the extras (when extraCount is given: *extraCount bodies) and the n sheets along their
// coincident edges with the kernel's option (15201 closed body, 15202 sheets) into the target:
// the first extra when extraCount is given, else the first sheet; the other bodies die into it.
// Edges left unmatched get tolerance 1e-6 and the pattern is made once more. When the pattern
// turns an extra over, the other extras are turned instead, so the sheets keep their sense;
// kept edges (with extraCount) stand first in their pairs. One sheet and no extras or kept edges:
// that sheet, untouched. The target, or null: before the knit (n < 1, no pattern, a kernel
// fault) with the bodies as they came; after it (a pair left unknitted, with 15201 no solid)
// with the knitted target, still the caller's, as the kernel left it.
ZEPGCU_API gcBody_w* gc_knitSheets(int option, int n, gcBody_w** sheets, int* extraCount, gcTopEnt_w** extras,
                                   int* keptCount, gcTopEnt_w** keptEdges);

// Knits the start cap (turned over, so that it faces out of the body) and the end cap, either
// may be null, onto the body: 15201 with both caps, else 15202, *option when given. capFaces
// (two slots, may be null) receive the caps' first faces (null for a missing cap), which keep
// their tags in the result. The knitted body (the start cap's when there is one, the others
// dead), the body itself without caps, or null with the caps as they came.
ZEPGCU_API gcBody_w* gc_knitEndCaps(gcBody_w* startCap, gcBody_w* body, gcBody_w* endCap, gcFace_w** capFaces,
                                    int* option);

// A new solid of copies of all the body's faces, open planar holes capped (the body stays).
// With capFaces or otherFaces its faces are classified by gc_findEndCapFaces and the solid
// simplified. Null (nothing left behind) when no solid results.
ZEPGCU_API gcBody_w* gc_makeSolidFromFaces(gcBody_w* body, mgPoint_c* startCentre, mgPoint_c* endCentre,
                                           gcEntityList_c* otherFaces, gcFace_w** capFaces);

// Sorts the body's faces: a planar face through the start centre's plane (2e-6) to slot 0,
// through the end centre's to slot 1 (on both: the nearer centre; ties to the end), the rest to
// otherFaces. A missing centre puts no face at its end. When a slot stays empty, the faces
// without a FROM_EDGE_ID mark (the side faces carry one) are caps: the first of them fill the
// empty slots, the others leave the list. Both outputs may be null; they are cleared first.
ZEPGCU_API void gc_findEndCapFaces(gcBody_w* body, mgPoint_c* startCentre, mgPoint_c* endCentre,
                                   gcEntityList_c* otherFaces, gcFace_w** capFaces);

// Caps the loft body with copies of the first and last sections (either may be null): knitted
// at once (capping type 1), else the body closed into a solid from its faces (3), else knitted
// after the cap copies' edges got tolerance 1e-6 (2). The loft body is used up whenever a
// section is given; the sections stay as they are. The capped body, or null with everything
// made here deleted.
ZEPGCU_API gcBody_w* gc_capBlendBody(gcBody_w* firstSection, gcBody_w* lastSection, gcBody_w* loft,
                                     int* cappingType, gcEntityList_c* otherFaces, gcFace_w** capFaces);
