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

// ---- Geometry enquiry and evaluation (curves, surfaces, points, transforms) ---------------
// Parameters are those of the curve or surface itself; the PK_ functions use the same ones
// (PK_CURVE_convert_parm_to_pk is the identity). Edge curves report their basis kind
// (3001, 3002, 3003, 3005), never a trimmed curve.

// Standard form of a curve: type, then line: point, direction; circle: centre, axis,
// reference (x) direction, radius; ellipse: centre, axis, major direction, major and minor
// radius; trimmed curve (3009) and B-curve: the type only (the rest written as 0).
EDSPS_API void OUTCUR(const int* curve, int* type, double* point, double* vector1, double* vector2,
                      double* real1, double* real2, int* ifail);
// Standard form of a surface: type, point, direction, two reals and the sense flag (1 when the
// surface normal is the standard direction's side, 0 when it is reversed). Plane: root point,
// normal; cylinder: axis point, axis, radius; cone: apex-side axis point, axis, radius there,
// half angle; sphere: centre, axis, radius; torus: centre, axis, major and minor radius.
EDSPS_API void OUTSUR(const int* surface, int* type, double* point, double* direction, double* real1,
                      double* real2, int* sense, int* ifail);
// Trimmed curve: its basis curve, start and end points and parameters on the basis.
EDSPS_API void OUTRCU(const int* trimmed, int* basis, double* startPoint, double* endPoint,
                      double* startParam, double* endParam, int* ifail);
// A trimmed curve over [t0, t1] of a copy of the curve (of its basis when it is trimmed).
EDSPS_API void CRTRCU(const int* curve, const double* t0, const double* t1, int* trimmed, int* ifail);
// Geometry of an edge or fin: its curve, the curve type, the start and end points and
// parameters in the curve's direction, and the sense (1 when the edge or fin runs along the
// curve). option 0 leaves the parameter outputs unwritten. Null point or parameter outputs are
// skipped.
EDSPS_API void OUGEEF(const int* entity, const int* option, int* curve, int* type, double* startPoint,
                      double* endPoint, double* startParam, double* endParam, int* sense, int* ifail);
// Parametrisation of a curve: start and end parameter, the end tokens (both ends: 13701
// periodic, 13736 closed, 13733 open), a property list of ints (13701 and 13746 periodic,
// 13736 and 13746 closed, empty when open; an int list slot as for list outputs) and its count.
EDSPS_API void ENCUPA(const int* curve, double* params, int* ends, int* propertyList, int* nprops,
                      int* ifail);
// Parameter of the point of the curve closest to the point.
EDSPS_API void ENPAPC(const int* curve, const double* point, double* param, int* ifail);
// Point and nderiv (0..3) derivatives of a curve at a parameter, three reals each.
EDSPS_API void ENPOPC(const int* curve, const double* param, const int* nderiv, double* out, int* ifail);
// (u, v) of the point of the surface closest to the point.
EDSPS_API void ENPAPS(const int* surface, const double* point, double* uv, int* ifail);
// Point and partial derivatives of a surface at (u, v): (nu + 1) x (nv + 1) vectors, u
// varying fastest (P, Pu, .., Pv, Puv, ..), orders up to 2; then, when normalFlag is 1, the
// unit surface normal. triangular 1: mixed derivatives of total order above max(nu, nv) are
// written as 0.
EDSPS_API void ENPOPS(const int* surface, const double* u, const double* v, const int* nu, const int* nv,
                      const int* normalFlag, const int* triangular, double* out, int* ifail);
// Parametrisation of a surface: u and v ranges, two form tokens per direction (low end, high
// end: 13701 periodic, 13736 closed, 13734 unbounded, 13741 degenerate to a point, 13740 a
// plain bound), and per direction an int list of properties (13701 and 13746 periodic, 13736
// and 13746 closed, else empty) with its count.
EDSPS_API void ENSUPA(const int* surface, double* urange, double* vrange, int* uform, int* vform,
                      int* uList, int* nu, int* vList, int* nv, int* ifail);
// Geometry at the point of the surface closest to a point: 11 reals: the foot point, the unit
// normal, the first principal direction, the two principal curvatures.
EDSPS_API void ENPOGS(const int* surface, const double* point, double* out, int* ifail);
// Parameter box of a face: u range and v range, low then high.
EDSPS_API void ENPBEN(const int* face, double* urange, double* vrange, int* ifail);
// Classifies against a face a parameter pair (nvalues 2) or a model point (nvalues 3):
// 5701 inside, 5702 outside, 5703 on the boundary. 914: the point is not on the face's surface.
EDSPS_API void ENPIFA(const int* face, const int* nvalues, const double* values, int* result, int* ifail);
// 1 when two curves (or two surfaces) are geometrically equal (same point set, same sense),
// else 0.
EDSPS_API void ENEQGE(const int* geom1, const int* geom2, int* equal, int* ifail);
// Closest point of an entity (body, face, edge, vertex, loop, curve, surface, point) to a
// point: the point, parameters (t, 0 on a curve or edge; u, v on a face or surface), the
// distance, a tag list (the entity, then the entity the point lies on) and an int list
// holding 15403 when the point is inside the solid entity.
EDSPS_API void CLPTEN(const double* point, const int* entity, const int* nopts, const int* opts,
                      double* closest, double* params, double* distance, int* entityList,
                      int* tokenList, int* ifail);
// Closest point of a face (inside its boundary) to the point held by a real list (three
// reals): the foot point and its (u, v) on the face's surface. Options (14701) are accepted.
EDSPS_API void CLPTFA(const int* pointList, const int* face, const int* option, double* foot, double* uv,
                      int* ifail);
// Closest approach of two entities: the distance, the nearest point on each, two parameters on
// each, and per entity an int list holding 15403 when they overlap (distance 0 inside a solid).
EDSPS_API void CLENEN(const int* entity1, const int* entity2, const int* nopts, const int* opts,
                      double* distance, double* point1, double* point2, double* params1,
                      double* params2, int* tokenList1, int* tokenList2, int* ifail);
// Polyline of a curve from startPoint to endPoint (both on the curve, in its direction; equal
// points on a closed curve: the whole curve) within the chordal tolerance (0: 1e-4) and the
// angular tolerance (radians, 0: unused); x, y, z triples appended to a real list, the first
// and last being the two points. The third tolerance is not used.
EDSPS_API void OUCOCU(const int* curve, const double* startPoint, const double* endPoint, const double* chordTol,
                      const double* angTol, const double* thirdTol, int* realList, int* ifail);
// Line through point along direction (normalised; parameter: distance from the point).
EDSPS_API void CRLICU(const double* point, const double* direction, int* line, int* ifail);
// Full circle: parameter 0 .. 2 pi, angle from a reference direction perpendicular to the axis.
EDSPS_API void CRCICU(const double* centre, const double* axis, const double* radius, int* circle, int* ifail);
// Full ellipse: parameter 0 .. 2 pi from the major direction (made perpendicular to the axis).
EDSPS_API void CRELCU(const double* centre, const double* axis, const double* majorDir, const double* majorRadius,
                      const double* minorRadius, int* ellipse, int* ifail);
// Tolerance of an edge, vertex or face: the tolerance set or widened by an operation, 1e-8
// for exact entities.
EDSPS_API void OUTLEN(const int* entity, double* tolerance, int* ifail);
// Sets the tolerance of an edge or vertex (an edge raises its vertices to it); the entities
// changed go to a tag list.
EDSPS_API void SETLEN(const int* entity, const double* tolerance, int* entityList, int* ifail);
// Coordinates of a point entity.
EDSPS_API void OUTPOI(const int* point, double* coords, int* ifail);
// The 4 x 4 matrix of a transform, as CRETFM took it.
EDSPS_API void OUTRAN(const int* transform, double* matrix, int* ifail);
// Replaces the geometry of an edge (a curve) or face (a surface) of a body, in place.
// sense 1: the face keeps its outward normal (its orientation against the new surface is
// worked out), for an edge its direction. A face or edge whose geometry was detached gets it.
EDSPS_API void ATTGEO(const int* entity, const int* geometry, const int* sense, int* ifail);
// Detaches the geometry of an edge or face: the entity keeps its tag and shape until ATTGEO
// attaches new geometry; geometry enquiries on it fail meanwhile.
EDSPS_API void DETGEO(const int* entity, int* ifail);
// Simplifies a body's geometry in place (B-spline faces and edges that are planes, cylinders,
// lines or circles become so); option 13681. Entities whose geometry changed go to resultList.
EDSPS_API void SIMPEN(const int* body, const int* nopts, const int* opts, int* resultList, int* ifail);
// Mass properties of an entity or a tag list of bodies or faces: five real lists, in this
// order, periphery (area of a solid's boundary, length of a face's boundary), amount (volume,
// area or length), mass (amount times density, attribute "SDL/TYSA_DENSITY", default 1),
// centre (3), inertia about the centre (9, row by row). Options: level 14001 amount only ..
// 14004 everything; 14005 / 14006 without / with periphery. 82: nothing to measure.
EDSPS_API void MASSPR(const int* entity, const int* nopts, const int* opts, const double* accuracy,
                      int* peripheryList, int* amountList, int* massList, int* centreList,
                      int* inertiaList, int* ifail);

// ---- Topology (kiTopo) --------------------------------------------------------------------
// Loop type of a loop: 5402 outer, 5401 hole, 5403 winding (round a periodic surface), 5404
// isolated (a vertex alone).
EDSPS_API void ENLOTY(const int* loop, int* type, int* ifail);
// Containment of a point entity in a body, face, edge or vertex: 5701 inside (in the volume of
// a solid, on a face, edge or vertex), 5702 outside, 5703 on the boundary (a solid's faces, a
// face's edges, an edge's vertices). Distances within 1e-7 count as on.
EDSPS_API void ENCONT(const int* point, const int* entity, int* containment, int* ifail);
// The entities of class cls (5001 vertex, 5002 edge, 5003 loop, 5004 face, 5005 shell, 5009
// region, 5010 fin) connected to a topological entity (its body's, face's, shell's, ...), in
// kernel order, into a tag list (list slot as for list outputs).
EDSPS_API void IDCOEN(const int* entity, const int* cls, int* list, int* ifail);
// The point entity at the vertex (made once, then kept and moved with the vertex).
EDSPS_API void IDPOFV(const int* vertex, int* point, int* ifail);
// The face's surface and its sense: 1 when the face normal is the reverse of the surface's.
EDSPS_API void IDSOFF(const int* face, int* surface, int* sense, int* ifail);
// Face sets of body bounded by the edges of the bounding tag lists. Option 15004 with the seed
// face as its data: faceSetsList receives one list (of faces) grown from the seed across every
// edge not in a bounding list, boundaryList the bounding edges met, extraList one list per
// further connected set of the other faces. body2 is 0; out4..out6 (may be null) are made
// empty. Other options (two bodies): 9012.
EDSPS_API void IDFSEN(const int* body, const int* body2, const int* nbounds, const int* boundLists,
                      const int* nopts, const int* opts, const int* optData, int* faceSetsList,
                      int* boundaryList, int* extraList, int* out4, int* out5, int* out6, int* ifail);
// Merges redundant topology in place (commit step): a body, or a face (its same-surface
// neighbours and its redundant edges), an edge (its redundant vertices), a vertex (the two
// edges on one curve at it become one). 48 when nothing was merged (nothing changes).
EDSPS_API void MERGEN(const int* entity, int* ifail);
// Reverses in place: a body (every face turned over, tags kept; a solid becomes a solid of the
// outside), a free curve or surface (sense reversed; a surface DETGEO detached from its face
// counts as free). 9014 for geometry a face or edge of a body still uses.
EDSPS_API void NEGENT(const int* entity, int* ifail);
// The part (body) state: 5661 new, 5662, 5663 (SESTPA); key (room for 128 characters) gets
// the key it was last transmitted under, empty when none; keyLength its length.
EDSPS_API void OUPART(const int* part, int* keyLength, char* key, int* state, int* ifail);
// Left and right face of an edge (left: the face whose fin runs with the edge). blendType 0
// and radii 0, 0 (no blend is set on an edge); ribLists and otherList receive empty lists.
EDSPS_API void BLEENQ(const int* edge, int* leftFace, int* rightFace, int* blendType, double* radii,
                      int* ribLists, int* otherList, int* ifail);
// Minimum body: one vertex at the point.
EDSPS_API void CRMINO(const double* point, int* body, int* ifail);
// Body from geometry: a curve gives a wire body of one edge (nbounds 0: the whole curve, 9004
// for an unbounded line; 1 bound of type 15801 with a real list [t0, t1]: that piece); a
// surface gives a sheet of one face (nbounds 0: its natural bounds; 2 bounds 15801 and 15802
// with real lists [u0, u1], [v0, v1]). The geometry is attached, not copied.
EDSPS_API void CRBYGE(const int* geom, const int* nbounds, const int* boundTypes, const int* boundLists,
                      int* body, int* ifail);

// ---- Booleans, sweeps, scribing (ki5) -----------------------------------------------------
// Revolution of a sheet of one face (or that face) or a wire about the axis through point
// along direction by angle (radians, sign by the right-hand rule about direction), in place,
// with the outputs and rules of SWEENT: the profile face keeps its tags at the end of the
// turn, the start cap is new; lateral faces in the profile's edge order with their source
// edges in sourceList. A full turn (|angle| within 1e-8 of 2 pi) makes no caps: the profile
// face dies. state 13401 done, 13403 nothing made (zero angle or axis, a failed revolution).
EDSPS_API void SWIENT(const int* entity, const double* point, const double* direction, const double* angle,
                      int* lateralList, int* sourceList, int* count, int* state, int* ifail);
// Scribes the curve between startPoint and endPoint (both on the curve; equal points on a
// closed curve: the whole curve) onto a minimum body or a wire body: the first scribe turns
// a minimum body into a wire; later edges join the body's edges at coincident ends. When the
// edges close a loop, the loop gets a face on its best-fitting plane (the body becomes a
// sheet). edgeList receives the new edges, faceList the new faces (tag lists, list slots as
// for list outputs). The curve is copied. 942: an end point is not on the curve; 999: the
// piece is degenerate (shorter than 1e-8).
EDSPS_API void SCRIBE(const int* body, const int* curve, const double* startPoint, const double* endPoint,
                      int* edgeList, int* faceList, int* ifail);
// Gives a face a surface when it has none (a plane fitted to its boundary) and reports the
// face's surface: its class (4001 plane, ...), its tag, and state 13401 (done) or 13403 (no
// surface could be fitted; nothing changes).
EDSPS_API void CRFASU(const int* face, int* surfaceType, int* surface, int* state, int* ifail);
// Makes a tolerant edge exact again when its curve and surfaces allow: result 17201 (exact) or
// 17202 (it stays tolerant). The same as PK_EDGE_reset_precision.
EDSPS_API void RETLEN(const int* edge, int* result, int* ifail);

// ---- Curve fitting (mod2) -----------------------------------------------------------------
// B-curve interpolated through npoints points (three reals each). Options, each with one data
// entity: 13701 closed periodic curve (data 0), 13712 one parameter per point (a real list),
// 13703 / 13704 first derivative at the start / end (a real list of three reals; open curves
// only), 13721 accepted (data 0). 977: the points cannot be interpolated (coincident
// neighbours, parameters not increasing, fewer than three points for a periodic curve).
EDSPS_API void CRSPPC(const int* npoints, const double* points, const int* nopts, const int* opts,
                      const int* optData, int* curve, int* ifail);
// At the point of the curve closest to point: the unit tangent (along the parameter), the
// unit principal normal and binormal, and the curvature; normal, binormal and curvature are 0
// where the curve is straight. Any output may be null.
EDSPS_API void ENPOGC(const int* curve, const double* point, double* tangent, double* normal,
                      double* binormal, double* curvature, int* ifail);

// ---- Rendering (output through the frustrum's GOOPSG / GOSGMT / GOCLSG) -------------------
// The segment stream, its layouts and order are in platform/edsps/GraphicsOutput.md; the
// option tokens are edsps::RROPT_* (one data int each: 0 or the tag of a real list).
// entity: a body, a face, an edge, or a tag list of them (RRHIDL: bodies only). transform: 0,
// a transform applied to the output, or with a list entity a tag list of transforms in the
// same positions (0 in a position: none). view: 16 reals, a 4 x 4 matrix row by row whose
// rows 0..2, columns 0..2 are the rows of the view rotation M (points map as p M, so its
// columns c0, c1, c2 are the view x axis, y axis and direction); the eye looks from +z of the
// view frame; with RROPT_PERSPECTIVE, column 3 of rows 0..2 is -(view z)/d and row 3 carries the
// focus point E as (-E.c0, -E.c1, -E.c2, 1 + E.c2 / d). A callback's KABORT ends the call
// with 9009 after the callback returns; what was sent stays sent.
// Hidden lines: edges with their visibility pieces, silhouettes, and with RROPT_PLANAR_HATCH
// the planar hatch of faces carrying it.
EDSPS_API void RRHIDL(const int* nopts, const int* opts, const int* optData, const int* entity,
                      const int* transform, const double* view, int* ifail);
// View-independent wireframe: with RROPT_DRAW_EDGES the model edges; with RROPT_PLANAR_HATCH
// or RROPT_PARAM_HATCH the hatch lines of the faces (no visibility segments).
EDSPS_API void RRVIND(const int* nopts, const int* opts, const int* optData, const int* entity,
                      const int* transform, int* ifail);
// View-dependent wireframe: with RROPT_SILHOUETTES the silhouettes of the faces seen in the
// view (no visibility segments).
EDSPS_API void RRVDEP(const int* nopts, const int* opts, const int* optData, const int* entity,
                      const int* transform, const double* view, int* ifail);
// Facets of the faces of a body (or of a face), per face in kernel order. 9002 for a general
// body; 9004 for a surface chord or angle that is not positive.
EDSPS_API void RRFCET(const int* nopts, const int* opts, const int* optData, const int* entity,
                      const int* transform, int* ifail);

} // extern "C"
