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
// with real lists [u0, u1], [v0, v1]; a direction with neither reaches -1000 .. 1000). The
// geometry is attached, not copied.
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

// ---- Blends, offsets, thickening, hollowing and tapers (edspsBlend/Offset/Taper.cpp) -----
// Blends are attached to edges and kept pending on their body until BLEFIX makes them; a
// blend is named by its edge's tag. Tokens and codes: edsps/tokens.h (BLEND_*, OFFSET_*,
// TAPER_*) and README.md.
// Attaches a blend to each edge of the tag list edges: kind 1 constant fillet (size1 the
// radius; size2 must equal it), kind 2 chamfer (size1 on the edge's left face, size2 on its
// right face). Options (one data int each, 0 unless noted): 16003 replace a blend already
// attached, 16004 tolerance (data: a real list of one value), 16005 accepted, 16006 / 16010
// / 16011 / 16012 / 16013 cross-section forms. blendList receives the edges that now carry
// a blend (list slot as for list outputs); nblends their count. 920: a size that is not
// positive (or a fillet with size2 != size1); 900: no edges, edges not of one body, not
// edges, an edge without two faces, or (without 16003) an edge already carrying a blend.
EDSPS_API void BLECRB(const int* edges, const int* kind, const double* size1, const double* size2,
                      const int* nopts, const int* opts, const int* optData, int* blendList,
                      int* nblends, int* ifail);
// Attaches a variable-radius fillet to one edge: npoints (2) points on the edge (three reals
// each) with a record of three reals per point (radius, radius, 0.0); the radius runs
// linearly between them along the edge. Options as BLECRB (16003 replaces a blend the edge
// carries). blend receives a new tag list
// holding the edge (the caller deletes it: DELENT deletes the list, not the blend); the
// tolerance is the blend tolerance (16004's list, when given, wins). Faults as BLECRB, and
// 920 for a radius not positive or a point farther than max(1e-3, tolerance) from the edge.
EDSPS_API void BLECVR(const int* edge, const int* npoints, const double* points, const double* radii,
                      const int* nopts, const int* opts, const int* optData, int* blend,
                      const double* tolerance, int* ifail);
// Checks the blends named by the edges of the tag list blends (level: 1 or 2, accepted): for
// every blend that does not fit its faces (README: fit rule), its code (16073) goes to
// codeList (ints) and its edge to
// entityList (tags), in the same positions; extraList is made empty; nfaults their number.
// The body does not change.
EDSPS_API void BLECHK(const int* blends, const int* level, int* nfaults, int* codeList, int* entityList,
                      int* extraList, int* ifail);
// Removes the blend attached to the edge (nothing when it has none).
EDSPS_API void BLEREM(const int* edge, int* ifail);
// Makes every blend pending on the body, in place, in one step. Success: nfaces new blend
// faces in faceList (kernel order), listOfLists one tag list per new face (the two faces the
// blend runs between, as they are after the fix; for a patch where blends meet, the faces that
// met at its vertex; the caller deletes these lists), intList one int per new face (the
// identifier of the edge the blend came from, 0 for a patch), blendFault 0. A
// blend that cannot be made: blendFault 16053 (the radius or distance does not fit the faces)
// or 16064 (the kernel could not build the blend surface), faultEntity1 the edge, faultEntity2
// the face it does not fit, or its left face (16064); the body is unchanged, no faces, empty
// lists, the pending blends stay; ifail 0. 900: not a body, or not a solid or sheet; 920: no
// blend pending.
EDSPS_API void BLEFIX(const int* body, int* nfaces, int* faceList, int* listOfLists, int* intList,
                      int* blendFault, int* faultEntity1, int* faultEntity2, int* ifail);
// Offsets every face of a body, in place, by distance (positive: outwards). heldFaces (a tag
// list or 0) keep their place; with offsetFaces (a tag list, not empty) only those faces move,
// each by the real at its position in offsetValues (a real list or 0), by distance when it has
// none. tolerance: the offset tolerance. option and option2 are accepted (0); extra is set to
// 0. result: 17001 done, 17002 the offset failed, 17003 a face would vanish or turn inside out
// (an inward offset), 17004 the result is not valid.
EDSPS_API void OFFABY(const int* body, const double* distance, const int* option, const int* heldFaces,
                      const int* offsetFaces, const int* offsetValues, const double* tolerance,
                      const int* option2, int* extra, int* result, int* ifail);
// Thickens a sheet body into a solid, in place (the body keeps its tag): front along the
// faces' normals, back against them (both >= 0). option and passes (10) are accepted.
// edgeList receives the sheet's boundary edges and wallList, at the same positions, the side
// face made from each (0 when none); extraList the faces on the far side of the sheet's faces
// (with the follow-class attributes of their sheet face). The sheet's faces keep their tags
// (as the wall where the thickening started); result 17001 done, 17002 failed, 17003 nothing
// to make (front + back not positive), 17004 the result is not valid.
EDSPS_API void THIKEN(const int* body, const double* front, const double* back, const int* option,
                      const double* tolerance, const int* passes, int* edgeList, int* wallList,
                      int* extraList, int* result, int* ifail);
// Hollows a solid, in place: removes the faces of removeFaces (a tag list) and gives the rest
// thickness t (positive inwards, negative outwards; faces of ownFaces with the thickness at the
// same position of ownThicknesses). flag 1: arcs at convex edges, 0: sharp. check 1: the result
// is checked. offsetList receives the walls made by offsetting, keptList the faces that stay
// in place, rimList any other new faces. result: 17001 done, 17002 the offset failed, 17003 a
// wall would vanish (a thickness of half the body's smallest box extent or more), 17004 the
// result failed the check, 17009 a face to remove is not a face of the body, 17014 removing
// the faces leaves no face, 17015 the thickness is zero. Other results leave the body as it
// was and the lists empty.
EDSPS_API void HOLLBY(const int* body, const double* thickness, const int* flag, const int* removeFaces,
                      const int* ownFaces, const int* ownThicknesses, const double* tolerance,
                      const int* check, int* offsetList, int* keptList, int* rimList, int* result,
                      int* ifail);
// Tapers the faces of the tag list faces (all of one body), in place, by angle (radians)
// about the neutral plane through point normal to direction (the pull direction): each face
// turns about the line where it meets that plane so that, against the direction from the
// plane, the body grows by tan(angle) per unit distance (a negative angle shrinks it). Faces
// keep their tags; newFaces receives the tapered faces. check 1: the result is checked (9013
// when it fails). state 13401 done, 13403 nothing could be tapered (nothing changes).
EDSPS_API void TAPFAS(const int* faces, const double* point, const double* direction, const double* angle,
                      int* newFaces, const int* check, int* state, int* ifail);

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

// ---- Sections, imprints, face deletion and repair (edspsSection, edspsImprint, edspsRepair) --
// Sections a body by a surface (a plane, a cylinder or any other surface, taken far enough to
// cross the whole body), in place: the pieces on the side the surface normal points to go to
// frontList, the others to backList (tag lists, list slots as for list outputs); the faces the
// section made, on every piece, to faceList. The piece holding most of the body's faces keeps
// the body's tag. kind: 0 the surface misses the body (nothing changes, lists empty), 1 it
// meets the body without cutting it into pieces on both sides (the body is imprinted and
// listed on its side), 2 it cuts it into pieces on both sides.
EDSPS_API void SECTBY(const int* body, const int* surface, int* frontList, int* backList, int* faceList,
                      int* kind, int* ifail);
// Imprints the intersection of two entities on them, in place: target and tool are each a
// body, a face, or a tag list of faces of one body (faces restrict the imprint to them).
// Options (nopts 0 or 1): 14901 only the target is imprinted; 14902 both bodies; 14903 (a face
// target) both; none: both. newTargetEdges / newToolEdges receive the new edges on the target
// and, in corresponding positions, the tool's edges along the same pieces of the intersection
// (empty when the tool is not imprinted); oldTargetEdges / oldToolEdges the same for pieces
// that run along edges the target already had. count: the number of new edges made on both.
// Nothing meets: count 0, lists empty, nothing changes.
EDSPS_API void IMPRNT(const int* target, const int* tool, const int* nopts, const int* opts,
                      int* newTargetEdges, int* newToolEdges, int* oldTargetEdges, int* oldToolEdges,
                      int* count, int* ifail);
// Deletes faces of one body (a face or a tag list of faces). Options: 13304 no healing (the
// rest stays as sheets: one body per connected piece, the first keeps the tag); 13305, 13302
// heal by growing the neighbouring faces over the hole; 13301 heal by capping each hole with a
// face on the plane of its boundary (else by growing); 13306 a heal that fails leaves that body
// unchanged with state 13403 instead of failing the call. bodyList receives the result bodies,
// stateList one state each (13401 done, 13403 failed).
EDSPS_API void DELFAS(const int* faces, const int* nopts, const int* opts, int* bodyList, int* stateList,
                      int* ifail);
// Mends a body in place (tolerances, p-curves, small gaps: Open CASCADE's shape fixing). option 0
// fixes; 1 also merges redundant edges and vertices. entityList receives the edges whose
// tolerance grew, count their number.
EDSPS_API void MENDEN(const int* body, const int* option, int* entityList, int* count, int* ifail);
// Removes a face from its body, leaving its edges: the face becomes a hole (a sheet with one
// face becomes a wire body of its boundary; a solid becomes a sheet).
EDSPS_API void PIERCE(const int* face, int* ifail);

// ---- Sheets, knitting and surface intersections (edspsSheets, edspsKnit) --------------------
// Re-edges a sheet in place to a box of its first face's surface, uvbox {u low, u high, v low,
// v high}: the sheet becomes one face (the first face, same tag) on that surface bounded by
// the box (limited to the surface's own range); its other faces and old edges die.
EDSPS_API void REEDSH(const int* sheet, const double* uvbox, int* ifail);
// The knitting pattern of the bodies of a tag list (sheets, or laminar edges of solids): the
// pairs of laminar edges that coincide (within their tolerances, at least 1e-6), first and
// second edges in corresponding positions of firstEdges / secondEdges (pairs within one body
// count), npairs their number; reverseList the bodies to turn over so that every connected
// set runs the way of its first body, nreverse their number; isolatedList the bodies in no
// pair, nisolated their number. Faults 1048 (no pair at all), 1041 (a set cannot be oriented).
EDSPS_API void CRKNPA(const int* bodyList, int* firstEdges, int* secondEdges, int* npairs, int* reverseList,
                      int* nreverse, int* isolatedList, int* nisolated, int* ifail);
// Knits the bodies of the paired edges (two tag lists, as CRKNPA gives them) into target in
// place: the other bodies die, faces keep their tags and attributes, each pair becomes one
// edge (the tag of the one first in kernel order, the target's before the others'), faces
// are turned to agree. option 15201 or 15202; flag must be 1. kind: 15701 the result closes
// into a solid, 15702 a sheet. unknittedList: the paired edges left laminar, nunknitted their
// number. Faults 9004 (bad option or flag, lists of different lengths).
EDSPS_API void KNITEN(const int* option, const int* target, const int* firstEdges, const int* secondEdges,
                      const int* flag, int* kind, int* unknittedList, int* nunknitted, int* ifail);
// Splits a body into its connected pieces in place: the piece holding the body's first face
// keeps the body's tag, the others become new bodies (kernel order kept); bodyList receives
// every piece (the body first), count their number (1 when there is nothing to split).
EDSPS_API void SPLTEN(const int* body, int* bodyList, int* count, int* ifail);
// Intersections of a curve, bounded by the points start and end on it, with a surface inside
// the box {low} {high}: pointList three reals per point, curveParams one curve parameter each,
// surfParams a (u, v) pair each (real lists), kindList a token each (14611 simple, 14613 /
// 14614 start / end of a coincident stretch), count their number; ordered along the curve.
EDSPS_API void INCUSU(const int* curve, const double* start, const double* end, const int* surface,
                      const double* low, const double* high, int* pointList, int* curveParams,
                      int* surfParams, int* kindList, int* count, int* ifail);
// The curve of constant u (13715, running along v) or constant v (13716) of a surface at the
// value: a line, circle or ellipse comes back unbounded or closed, other curves over the range.
EDSPS_API void CRCPCU(const int* surface, const int* direction, const double* value, int* curve, int* ifail);
// A surface offset from surface by the signed distance along its normal (an analytic surface
// where the offset is one, else an offset surface, kind 4008).
EDSPS_API void CROFSU(const int* surface, const double* distance, int* offset, int* ifail);
// The surface over the box urange x vrange (within its own range) as a clamped B-spline
// surface: exact where the surface has such a form, else approximated within tol. netList:
// the control points, u index fastest, three reals each (four when rational: the coordinates
// times the weight, then the weight); uKnotList, vKnotList: the knot vectors in full (count +
// order values each); dimension 3 or 4, the orders and counts; propList the periodicity tokens
// (13717 u, 13718 v; none for a clamped output), nprops their number. Options 13901 and 13902
// are accepted.
EDSPS_API void OUBSSU(const int* surface, const double* urange, const double* vrange, const double* tol,
                      const int* nopts, const int* opts, int* netList, int* uKnotList, int* vKnotList,
                      int* dimension, int* uOrder, int* vOrder, int* uCount, int* vCount, int* propList,
                      int* nprops, int* ifail);
// A B-spline surface from its data in OUBSSU's form; options 13717 / 13718 make u / v
// periodic (then a periodic direction takes count + 1 knots).
EDSPS_API void CRBSPS(const int* dimension, const int* uOrder, const int* vOrder, const int* uCount,
                      const int* vCount, const double* net, const double* uKnots, const double* vKnots,
                      const int* nopts, const int* opts, int* surface, int* ifail);

// ---- Rays, picks (edspsRays.cpp) and edge splits (edspsEdgeQueries.cpp) ----------------------
// Faces of the body met by the ray (ray: point, then direction; six reals) at or ahead of its
// point, nearest first; a face met several times is listed at each hit. maxHits 0: every hit,
// n > 0: the first n. pointList (reals) three per hit, faceList (tags) the face of each, nhits
// their number (0 when the ray misses).
EDSPS_API void RAYFIR(const int* body, const double* ray, const int* maxHits, int* nhits, int* pointList,
                      int* faceList, int* ifail);
// Entities of the body within radius of the ray (point, direction; six reals) at or ahead of
// its point: entityType 5002 edges, 5001 vertices, 2002 the body's curves (PK_PART_add_geoms);
// method 13691 (minimum distance to the ray). entityList (tags) in kernel order, pointList
// (reals) the point of each entity nearest the ray, count their number.
EDSPS_API void PICKEN(const int* body, const double* ray, const double* radius, const int* method,
                      const int* entityType, int* count, int* entityList, int* pointList, int* ifail);
// Adds a vertex to the edge at the point (projected onto it, within 1e-6): the edge from its
// start to the point keeps the edge's tag when it is the longer piece (commit rule); vertex
// receives the new vertex, firstEdge the piece before it and secondEdge the piece after it.
// Faults 9004 (point at an end of an open edge, farther than 1e-6), 9012 (a ring edge).
EDSPS_API void ADVXED(const int* edge, const double* point, int* vertex, int* firstEdge, int* secondEdge,
                      int* ifail);

// ---- Curve and face intersections (edspsIntersect.cpp), hole removal (edspsFaceFit.cpp) -----
// Intersections of curve1 between the points bounds1[0..2], bounds1[3..5] with curve2 between
// bounds2 (null bounds: the curve's own range) inside the box {low} {high} (six reals; null:
// no box); option 0. pointList three reals per point, params1 / params2 the curve parameters
// (reals), kindList a token each (14611 crossing, 14613 / 14614 start / end of a coincident
// stretch), count their number; ordered along curve1.
EDSPS_API void INCUCU(const int* curve1, const double* bounds1, const int* curve2, const double* bounds2,
                      const int* option, const double* box, int* pointList, int* params1, int* params2,
                      int* kindList, int* count, int* ifail);
// Intersections of the curve between start and end (null: its own range) with the face (its
// surface inside its boundary): pointList, curveParams, faceParams ((u, v) pairs), kindList
// (14611) and entityList (the face, edge or vertex the point lies on), count their number;
// ordered along the curve. A curve lying on the face's surface gives where it crosses the
// face's boundary. Each list argument may be null.
EDSPS_API void INCUFA(const int* curve, const double* start, const double* end, const int* face,
                      int* pointList, int* curveParams, int* faceParams, int* kindList, int* entityList,
                      int* count, int* ifail);
// Intersection curves of two faces (free curves, trimmed to the faces, in a new tag list
// curveList), count their number; faceList (tags) the two faces for each curve.
EDSPS_API void INFAFA(const int* face1, const int* face2, int* curveList, int* count, int* faceList,
                      int* ifail);
// Removes the listed hole loops (loop type 5401) of a sheet body's faces in place: each face
// keeps its tag and grows over the hole. Faults 9002 (not a sheet, not loops), 9004 (a loop
// that is not a hole of the body).
EDSPS_API void DEHOSH(const int* body, const int* loopList, int* ifail);

} // extern "C"
