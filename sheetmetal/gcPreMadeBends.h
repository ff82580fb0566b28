// The formed bends of a sheet-metal part: a bend zone of two coaxial cylindrical faces, the
// inner and the outer one, each joining two flat flange faces tangentially. Each pair of
// cylinders whose flanges face each other across the sheet becomes a bend record of the
// pre-made type, with the inner cylinder as its bend face.
#pragma once
#include "kernel/gcExport.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/suDynArray.h"

class gcBendData_c;
class gcBody_w;
class gcFace_w;
class suPtrArray;

// One candidate cylindrical face: its two planar tangent neighbours (in the order the face
// lists them) and its axis. match and pairing name the record it was paired with and how
// their planes face each other (0: plane k faces plane k; 1: crosswise); -1 until paired.
struct ZEPGCU_API smPreMadeCylinder_s {
    gcFace_w* face = nullptr;
    gcFace_w* plane[2] = {nullptr, nullptr};
    mgUnitVector_c axis;
    mgPoint_c origin;
    int match = -1;
    int pairing = -1;
};

// Finds the body's formed bends and appends each to allBends, and those whose bend face is
// not in knownFaces to newBends as well; bends merged into another leave knownFaces too when
// present there. A bend whose thickness differs from the argument by more than 1e-8 is
// deleted. The second argument is not read. Returns the count of allBends, or 0 with nothing
// appended when no pair of cylinders gives a bend or either output array is missing. The
// caller owns the bends.
ZEPGCU_API int gc_findPreMadeBends(gcBody_w* body, const suPtrArray& unused, suPtrArray& knownFaces,
                                   suPtrArray* allBends, suPtrArray* newBends, double thickness);
// The bend of the record and the first matching record before it in records: coaxial, its
// planes facing the record's pairwise across one thickness t (the cylinders' distance), both
// flange pairs overlapping. On success t is appended to thicknesses, *partner names the
// partner's index and the record's match fields are set; null when no record matches. The
// caller owns the bend.
ZEPGCU_API gcBendData_c* gc_makePreMadeBend(smPreMadeCylinder_s& record,
                                            const suDynamicArray<smPreMadeCylinder_s>& records,
                                            suDynamicArray<double>& thicknesses, int* partner);
