// The kernel's routine interface: six-letter routines with C linkage. Every argument is
// passed by address, inputs first and outputs after them; the last argument is the ifail,
// 0 on success, else a fault code of edsps/tokens.h. No routine throws.
//
// List outputs: an argument named "...List" that a routine fills takes the address of a list
// tag. When it holds a live list of the right type, the routine appends to that list; when it
// holds 0, the routine makes a new list and writes its tag there.
#pragma once
#include "edsps/edspsExport.h"

extern "C" {

// ---- Session ------------------------------------------------------------------------------
// Stops the session: deletes every entity, closes the journal and calls FSTOP.
EDSPS_API void STOMOD(int* ifail);
// Sets interface parameter `param` (1..63) to the integer value (the real value is kept too).
EDSPS_API void SEINTP(const int* param, const int* ivalue, const double* rvalue, int* ifail);
// Reads interface parameter `param`.
EDSPS_API void OUINTP(const int* param, int* ivalue, double* rvalue, int* ifail);
// Statistics: token 13204 bytes allocated through FMALLO, 13205 the part not in use.
EDSPS_API void OUSTAT(const int* token, int* value, int* value2, int* ifail);
// Called by the frustrum (FMALLO on exhausted memory): the current kernel call ends with
// FAULT_NO_MEMORY and leaves every body as it was.
EDSPS_API void KABORT(const int* reason, const int* ifail);

// ---- Entities -----------------------------------------------------------------------------
// Deletes an entity: a body with all it owns, a list (not its items), a geometric entity, an
// attribute, an attribute definition (with its attributes), a transform.
EDSPS_API void DELENT(const int* entity, int* ifail);
// The class path of an entity, broadest first (plane: 1001, 2003, 4001), at most maxn codes.
EDSPS_API void ENENTY(const int* entity, const int* maxn, int* classes, int* count, int* ifail);
// Checks an entity (a body or one of its parts; a curve for self-intersection). Reports at
// most maxFaults faults: their tokens appended to tokenList (ints) and the entities at fault,
// in the same positions, to entityList (tags); extraList receives entities the check made
// (the caller deletes them). Option tokens 16601..16611 are accepted; 16605 adds the
// self-intersection analysis.
EDSPS_API void CHCKEN(const int* entity, const int* maxFaults, const int* nopts, const int* opts,
                      int* tokenList, int* entityList, int* extraList, int* nfaults, int* ifail);
// An independent copy of a body (same entity order, identifiers and attributes), a curve, a
// surface or a point.
EDSPS_API void COPYEN(const int* entity, int* copy, int* ifail);
// Body type: 5601 solid, 5602 sheet, 5603 minimum, 5604 wire, 5605 general.
EDSPS_API void ENBYTY(const int* body, int* type, int* ifail);
// Box of an entity: low corner then high corner (six reals).
EDSPS_API void ENBXEN(const int* entity, double* box, int* ifail);

// ---- Lists (positions 1-based; position 0 given to a put routine appends) ------------------
// Makes an empty list of type 10001 (ints), 10002 (reals) or 10003 (tags).
EDSPS_API void CRLIST(const int* type, int* list, int* ifail);
// Number of items (reals for a real list).
EDSPS_API void COLIST(const int* list, int* count, int* ifail);
// Puts n items from position pos (0 appends; pos k overwrites from k and extends the list;
// pos may be at most count + 1).
EDSPS_API void PTINLI(const int* list, const int* pos, const int* n, const int* values, int* ifail);
EDSPS_API void PTRLLI(const int* list, const int* pos, const int* n, const double* values,
                      int* ifail);
EDSPS_API void PTTGLI(const int* list, const int* pos, const int* n, const int* tags, int* ifail);
// Gets n items from position pos (1..count - n + 1).
EDSPS_API void GTINLI(const int* list, const int* pos, const int* n, int* values, int* ifail);
EDSPS_API void GTRLLI(const int* list, const int* pos, const int* n, double* values, int* ifail);
EDSPS_API void GTTGLI(const int* list, const int* pos, const int* n, int* tags, int* ifail);
// Removes n items from position pos; later items move up.
EDSPS_API void DELIVL(const int* list, const int* pos, const int* n, int* ifail);
// Deletes a list (not its items).
EDSPS_API void DELIST(const int* list, int* ifail);
// Position of the first occurrence of tag at or after start, 0 when absent.
EDSPS_API void SRCHTG(const int* list, const int* start, const int* tag, int* pos, int* ifail);
// Appends the items of list2 to list1 and deletes list2 (both of one type).
EDSPS_API void CCLIST(const int* list1, const int* list2, int* ifail);

// ---- Attribute definitions ----------------------------------------------------------------
// Defines an attribute: name (namelen characters), nopts options 14201 owners, 14202 fields,
// 14203 class, each with an int list tag in optData at the same position.
EDSPS_API void CRATDF(const int* namelen, const char* name, const int* nopts, const int* opts,
                      const int* optData, int* attdef, int* ifail);

// ---- Geometry -----------------------------------------------------------------------------
// Plane through point with normal (sense 1).
EDSPS_API void CRPLSU(const double* point, const double* normal, int* plane, int* ifail);
// Transform from a 4 x 4 matrix of 16 reals stored row by row: a point p maps to (R p + T) / w,
// R the upper-left 3 x 3 block (a rotation times a scale, a reflection allowed), T column 3 of
// rows 0..2 and w the last element; the perspective terms of row 3 must be 0.
EDSPS_API void CRETFM(const double* matrix, int* transform, int* ifail);
// Applies a transform in place to a body, curve, surface or point; tags and attributes stay.
EDSPS_API void APPTRA(const int* entity, const int* transform, int* ifail);
// Foreign curve / surface known to the frustrum by key (FGCRCU / FGCRSU) and evaluated
// through FGEVCU / FGEVSU.
EDSPS_API void CRFGCU(const int* keylen, const char* key, const int* nints, const int* ints,
                      const int* nreals, const double* reals, int* curve, int* ifail);
EDSPS_API void CRFGSU(const int* keylen, const char* key, const int* nints, const int* ints,
                      const int* nreals, const double* reals, int* surface, int* ifail);

// ---- Bodies -------------------------------------------------------------------------------
// Box solid centred at centre, its z axis along axis, sizes along x, y and z.
EDSPS_API void CRBXSO(const double* centre, const double* axis, const double* xsize,
                      const double* ysize, const double* zsize, int* body, int* ifail);
// Cylinder solid: base centre, axis direction, radius, height.
EDSPS_API void CRCYSO(const double* base, const double* axis, const double* radius,
                      const double* height, int* body, int* ifail);
// Sheet body made from copies of nfaces faces (with their attributes).
EDSPS_API void CRSHFA(const int* nfaces, const int* faces, int* sheet, int* ifail);
// Boolean: the target body is changed in place, tool bodies (a body or a tag list of bodies)
// die. Options: one of 15901 intersect, 15902 subtract, 15903 unite, optionally 15907 merge;
// optData holds one int per option. The result bodies (the target first) go to resultList.
EDSPS_API void BOPBYS(const int* target, const int* tool, const int* nopts, const int* opts,
                      const int* optData, int* resultList, int* nresults, int* ifail);
// Linear sweep of a sheet body (its faces) or wire body along vector, in place. The swept
// face keeps its tag at the far end; a new cap is made at the start. lateralList receives
// the new side faces and sourceList, in the same positions, the edges they came from.
// state: 13401 done, 13403 nothing was made.
EDSPS_API void SWEENT(const int* entity, const double* vector, int* lateralList, int* sourceList,
                      int* count, int* state, int* ifail);

// ---- Transmit -----------------------------------------------------------------------------
// Part state of a body: 5662 (kept) or 5663.
EDSPS_API void SESTPA(const int* part, const int* state, int* ifail);
// Writes a body to the transmit file of key (guise 4; text when interface parameter 6 is 1,
// else binary) through the frustrum.
EDSPS_API void SAVMOD(const int* body, const int* keylen, const char* key, int* ifail);
// Reads a body from the transmit file of key through the frustrum. 922: the file could not be
// opened; 970: it is not a valid transmit file.
EDSPS_API void GETMOD(const int* keylen, const char* key, int* body, int* ifail);

} // extern "C"
