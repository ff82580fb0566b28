// The kernel's routine interface: six-letter routines with C linkage. Every argument is
// passed by address, inputs first and outputs after them; the last argument is the ifail,
// 0 on success, else a fault code of edsps/tokens.h. No routine throws.
//
// List outputs: an argument named "...List" that a routine fills takes the address of a list
// tag. When it holds a live list of the right type, the routine appends to that list; when it
// holds 0, the routine makes a new list and writes its tag there.
//
// Each routine's contract (what it does, its tokens, its faults, the Open CASCADE algorithm
// behind it) is the comment beside its declaration. The rules every routine shares (the faults
// any routine can give, classes, tags, what a body shows, kernel order, the commit step,
// attribute classes, tolerances and the modelling size box) are in platform/edsps/README.md.
#pragma once
#include "edsps/edspsExport.h"

extern "C" {

// ---- Session ------------------------------------------------------------------------------
// Stops the session: closes the journal (FFCLOS, action 1), kills every entity (their tags are
// never given out again) and calls FSTOP. Faults: 9006 (no session).
EDSPS_API void STOMOD(int* ifail);
// Sets interface parameter `param` (1..63) to the integer value (the real value is kept too). At
// start all are 0 except 6 = 4. Parameter 7 = 1: every modelling result is checked
// (BRepCheck_Analyzer) before its commit, 9013 when it is not valid; 6: the transmit form of SAVMOD
// / GETMOD (1 text, any other binary); 18 = 1 lets a boolean's solid result be non-manifold (as
// PK_SESSION_set_general_topology) and keeps closed chains scribed onto wire bodies wires
// (SCRIBE); the others are stored. Faults: 9004 (param outside 1..63).
EDSPS_API void SEINTP(const int* param, const int* ivalue, const double* rvalue, int* ifail);
// Reads interface parameter `param` (1..63): its integer and real value. Faults: 9004.
EDSPS_API void OUINTP(const int* param, int* ivalue, double* rvalue, int* ifail);
// Statistics: token 13204 gives the bytes the kernel holds from FMALLO (arrays handed out and not
// yet freed); 13205 gives 0 (there is no free pool). value2 is 0. Faults: 9004 (other tokens).
EDSPS_API void OUSTAT(const int* token, int* value, int* value2, int* ifail);
// Called by the frustrum from inside a callback (FMALLO on exhausted memory, a graphics callback):
// the current kernel call ends with 9009 when the callback returns, and every body is left as it
// was. No fault of its own.
EDSPS_API void KABORT(const int* reason, const int* ifail);

// ---- Entities -----------------------------------------------------------------------------
// Deletes an entity: a body with its topology, geometry and attributes; a list (not its items); an
// attribute definition with all its attributes; an attribute, a transform, a free curve, surface or
// point (a free trimmed curve with the basis tag OUTRCU gave for it, its own copy). Faults: 9001; 9014 for a face, edge, vertex, loop, fin, shell or region, or geometry of a
// live body (they die with their body), and for the point of a vertex (IDPOFV). An assembly goes
// with its instances, an instance with its transform; a body or assembly takes the instances of
// it along (CREINS).
EDSPS_API void DELENT(const int* entity, int* ifail);
// The class path of an entity, broadest first, at most maxn codes: geometry 1001, then 2002 for
// curves or 2003 for surfaces, then the own class (a plane: 1001, 2003, 4001; a point: 1001, 2001);
// topology 1002 then the own class; lists, attributes and definitions 1003 then the own class.
// Faults: 9001, 9004 (maxn below 1).
EDSPS_API void ENENTY(const int* entity, const int* maxn, int* classes, int* count, int* ifail);
// Checks an entity: BRepCheck_Analyzer on the body, face, edge or vertex (its sub-shape), at the
// cost of what it holds: a face, edge or vertex is checked with its own loops, edges and vertices,
// never with the rest of its body. Per shown entity at fault its first status as a token: 13804 edge curve, 13805 vertex not on its curve or
// surface, 13806 same-parameter / p-curve, 13807 wire not closed or invalid, 13808 shell open or
// free edge, 13809 orientation, 13811 intersecting loops, 13816 no surface, 13822 self-intersecting
// wire, 13827 tolerance, 13801 any other. At most maxFaults faults: their tokens appended to
// tokenList (ints) and the entities at fault, in the same positions, to entityList (tags);
// extraList is made empty (it would receive entities the check made, for the caller to delete).
// Option tokens 16601..16611 are accepted; 16605 also runs the self-intersection analysis (13803).
// A face that the last BLEFIX found valid (it analyses each face it made or cut back), still made
// of the same shapes, geometry objects, ranges, tolerances and points, is not analysed again: it
// has no fault of the analyzer's (16605's analysis still runs).
// The lists are checked before anything is analysed. A curve (a bounded one; a line never) is
// checked for meeting itself away from its own neighbourhood (two pieces within 1e-7, found on a
// polyline of 256 parameter steps and settled by GeomAPI_ExtremaCurveCurve): one fault 13803 on
// the curve, whatever the options. Faults: 9004 (maxFaults below 1, nopts negative), 9002 (a list
// of the wrong type, a foreign curve), 9012 (surfaces and other geometry: not built).
EDSPS_API void CHCKEN(const int* entity, const int* maxFaults, const int* nopts, const int* opts,
                      int* tokenList, int* entityList, int* extraList, int* nfaults, int* ifail);
// An independent copy: of a body a deep copy with the same kernel order, identifiers, type, part
// state and attributes; of a curve, surface or point a copy with its attributes. Faults: 9002
// (other classes).
EDSPS_API void COPYEN(const int* entity, int* copy, int* ifail);
// Body type: 5601 solid, 5602 sheet (faces, no solid), 5603 minimum (one vertex), 5604 wire (edges
// only), 5605 general (a solid or sheet with free faces or edges). Faults: 9001, 9002.
EDSPS_API void ENBYTY(const int* body, int* type, int* ifail);
// Box of a body, face, edge, vertex or point: low corner then high corner (six reals), geometric,
// without tolerance widening. Faults: 9001, 9002, 9003.
EDSPS_API void ENBXEN(const int* entity, double* box, int* ifail);

// ---- Lists (positions 1-based; position 0 given to a put routine appends) ------------------
// Makes an empty list of type 10001 (ints), 10002 (reals) or 10003 (tags). Faults: 9004 (other
// types).
EDSPS_API void CRLIST(const int* type, int* list, int* ifail);
// Number of items (reals for a real list). Faults: 9001, 9002 (not a list).
EDSPS_API void COLIST(const int* list, int* count, int* ifail);
// Puts n items into the list from position pos: 0 appends; pos k overwrites from k and extends the
// list; pos may be at most count + 1. The list must be of the routine's type (int, real, tag).
// Faults: 9002 (list of another type), 9004 (n or pos negative), 9005 (pos beyond count + 1).
EDSPS_API void PTINLI(const int* list, const int* pos, const int* n, const int* values, int* ifail);
EDSPS_API void PTRLLI(const int* list, const int* pos, const int* n, const double* values,
                      int* ifail);
EDSPS_API void PTTGLI(const int* list, const int* pos, const int* n, const int* tags, int* ifail);
// Gets n items from position pos (1..count - n + 1). Faults: 9002, 9005 (outside the list).
EDSPS_API void GTINLI(const int* list, const int* pos, const int* n, int* values, int* ifail);
EDSPS_API void GTRLLI(const int* list, const int* pos, const int* n, double* values, int* ifail);
EDSPS_API void GTTGLI(const int* list, const int* pos, const int* n, int* tags, int* ifail);
// Removes n items from position pos; later items move up. Faults: 9005.
EDSPS_API void DELIVL(const int* list, const int* pos, const int* n, int* ifail);
// Deletes a list (not its items). Faults: 9001, 9002.
EDSPS_API void DELIST(const int* list, int* ifail);
// Position of the first occurrence of tag at or after start in a tag list, 0 when absent. Faults:
// 9002, 9005.
EDSPS_API void SRCHTG(const int* list, const int* start, const int* tag, int* pos, int* ifail);
// Appends the items of list2 to list1 and deletes list2; both of one type, list1 not list2. Faults:
// 9002 (types differ), 9004 (the same list).
EDSPS_API void CCLIST(const int* list1, const int* list2, int* ifail);

// ---- Attribute definitions ----------------------------------------------------------------
// Defines an attribute: name (namelen characters), nopts options each with an int list tag in
// optData at the same position: 14203 class (a list of one token, 5801 plain by default, or 5806
// follow), 14201 owner classes, 14202 field types (5901 int, 5902 real, 5903 string). A definition
// of the same name and content gives the existing one. Faults: 9002, 9004 (other content under the
// name, a bad class or field type).
EDSPS_API void CRATDF(const int* namelen, const char* name, const int* nopts, const int* opts,
                      const int* optData, int* attdef, int* ifail);

// ---- Geometry -----------------------------------------------------------------------------
// Plane through point with normal (sense 1). Faults: 9004 (a null or not finite normal; a point
// outside the modelling size box, |x|, |y|, |z| <= 5e4, or not finite).
EDSPS_API void CRPLSU(const double* point, const double* normal, int* plane, int* ifail);
// Transform from a 4 x 4 matrix of 16 reals stored row by row: a point p maps to (R p + T) / w, R
// the upper-left 3 x 3 block, T column 3 of rows 0..2 and w the last element. A block that is a
// rotation times a scale (reflection allowed: orthogonal columns of one length within 1e-9) is a
// similarity; any other invertible block (non-uniform, sheared) is kept as a general transform,
// never orthogonalised to a uniform scale. The matrix is kept as given, perspective terms (row 3's
// first three) included, for OUTRAN; APPTRA refuses a transform with perspective terms. Faults:
// 9004 (w = 0, a singular block, a value not finite), 9003.
EDSPS_API void CRETFM(const double* matrix, int* transform, int* ifail);
// Applies a transform in place. A body: through the commit step (tags, order, identifiers,
// attributes kept; a hidden profile edge of a full-turn spin that is no longer part of the body's
// shape has no image and dies); a general transform as by PK_BODY_transform
// (BRepBuilderAPI_GTransform: faces and edges become B-spline geometry). A point: exactly. A
// transform: by the matrix product (the applied one's on the left). Free lines, planes (normal: the
// image of the cross product of the u and v directions), B-spline and Bezier geometry: in place
// (poles mapped). Faults: 9002 (foreign geometry), 9004 (a transform with perspective terms; a
// general transform on a free curve or surface of another kind: circles, ellipses, cylinders, ...;
// an image that leaves the size box: a body's bounding box must map within 2e5 of the origin in
// each coordinate, then the result must lie inside the box; a point's image must lie inside it; a
// free curve's or surface's image is made on a copy first and must have its origin, centre and
// poles inside the box and its radii at most 1e5, above 1e-8 where a radius must be positive; an
// image that cannot be made; nothing changes), 9014 (geometry of a body).
EDSPS_API void APPTRA(const int* entity, const int* transform, int* ifail);
// Foreign curve (3007) / surface (4011) known to the frustrum by key: FGCRCU / FGCRSU give its
// handle, and it is evaluated through FGEVCU / FGEVSU. Faults: 9008 (the callback reports a failure
// or gives no handle).
EDSPS_API void CRFGCU(const int* keylen, const char* key, const int* nints, const int* ints,
                      const int* nreals, const double* reals, int* curve, int* ifail);
EDSPS_API void CRFGSU(const int* keylen, const char* key, const int* nints, const int* ints,
                      const int* nreals, const double* reals, int* surface, int* ifail);
// A free point entity at the three coordinates. Faults: 9004 (a position outside the modelling
// size box, or not finite), 9003.
EDSPS_API void CRCAPO(const double* coords, int* point, int* ifail);
// One free B-curve (CRBSPC's form) joining the ncurves curves in the given order, each in its own
// sense: every curve's end must lie within 1e-6 of the next one's start (no curve is turned
// round). Faults: 9002, 9003, 9004 (ncurves below 1, ends that do not meet, a join the kernel
// refuses), 9010.
EDSPS_API void CRCMPC(const int* ncurves, const int* curves, int* composite, int* ifail);

// ---- Bodies -------------------------------------------------------------------------------
// Box solid centred at centre, its z axis along axis, sizes along x, y and z. Faults: 9004 (a null
// or not finite axis; a centre outside the size box; a size at or below 1e-8, above 1e5 or not
// finite; a block reaching outside the box; nothing is made).
EDSPS_API void CRBXSO(const double* centre, const double* axis, const double* xsize,
                      const double* ysize, const double* zsize, int* body, int* ifail);
// Cylinder solid: base centre, axis direction, radius, height (from the base circle along the
// axis). Faults: 9004 (a null or not finite axis; a base point outside the size box; a radius or
// height at or below 1e-8, above 1e5 or not finite; a cylinder reaching outside the box; nothing is
// made).
EDSPS_API void CRCYSO(const double* base, const double* axis, const double* radius,
                      const double* height, int* body, int* ifail);
// Sheet body (one shell) made from copies of nfaces faces, sharing their edges, each facing the way
// of its face; the copies carry every attribute of the faces and of their edges and vertices.
// Faults: 9001, 9002, 9004.
EDSPS_API void CRSHFA(const int* nfaces, const int* faces, int* sheet, int* ifail);
// Boolean: the target body is changed in place, tool bodies die. Operands are bodies; a face, or a
// tag list of faces of one body, stands for that body (the faces chosen do not restrict it; tool
// faces under 15904 do, below). tool:
// a body, a face, or a tag list of bodies or faces. Options, one data int each in optData: one of
// 15901 intersect, 15902 subtract, 15903 unite, 15909 section; 15907 merges same-surface faces
// (ShapeUpgrade_UnifySameDomain, history merged; after a split or a section by sheets also the
// pieces) among the faces the operation made or changed and their neighbours across an edge, and
// the edges at their vertices; two neighbours that were apart before stay apart, and when none of
// those faces can join nothing is merged and no merge runs; 15906 marker (its data the marker entity, which must be live; unite
// only; the marker is not changed; with one solid tool that the marker belongs to, the tool is split
// by the target and only the piece holding the marker is united, the other pieces dying with the
// tool). The result bodies (the target first) are appended to
// resultList, their number in nresults.
//
// Every boolean runs non-destructively (BRepAlgoAPI_Common / Cut / Fuse, or BRepAlgoAPI_Splitter
// for sheet tools) with parallel mode off, then commits: the target keeps its tag, and its faces,
// edges and vertices keep theirs when unchanged or modified into one (split: the largest piece
// keeps the tag); every tool dies, its surviving faces move into the result with their tags and new
// identifiers. Result solids are lumps: the lump holding most of the target's faces stays the
// target, the others become new bodies in the result's order. Split pieces share their cut faces in
// Open CASCADE: every piece after the first gets copies of them, so each body owns its topology
// (the target's entities that went into a copied piece keep their tags there). Attributes by class
// (Common, Cut, Fuse and Splitter alike): an entity unchanged or modified into one keeps all of
// them; a split one keeps them on the piece that keeps its tag and its other pieces get copies of
// the follow (5806) ones only; entities merged into one (an intersect's overlap of a target and a
// tool face) leave the survivor, the target's, their follow attributes (a value it already has
// not doubled) and their plain (5801) ones die; removed entities and the new faces and edges an
// operation makes (cut faces, intersection edges) carry none. On any fault nothing
// changes, tools included.
//
// Sheet tools: with every tool a sheet and a solid target, the sheets split the target. No fence
// (18212 or 0) or 15909 section with 15907: every piece stays; a fence 18210 (front: the side the sheet's face
// normal points to) or 18211 (back) on a subtract removes the pieces on that side, on an intersect
// keeps only them. Side: the piece's inner point against the nearest sheet face (a point nearest
// to a sheet's edge: against the plane of the nearest planar sheet face); the inner point lies
// next to a face the piece has on a sheet where it has one. General topology
// (PK_SESSION_set_general_topology) or interface parameter 18 set to 1 lets a solid result be
// non-manifold (an edge of three or more faces, lumps meeting at an edge or a vertex): the result
// is then one body; otherwise that gives 1040.
//
// Tool and void options: 15904 reads the tool leniently: a tag list may mix bodies and faces, and
// a body named more than once (by itself or by several of its faces) is one tool (without 15904
// such a list gives 9004 or 9002). With 15904 the faces named restrict their tool body, unless the
// body itself is named or all its faces are: a sheet tool is then the sheet of those faces; a
// solid tool is the solid those faces bound, taken in sets joined across edges, each open loop of
// a set closed by a plane that fits it (to 1e-6) or else by the surface of the target's face that
// holds it (as an imprint of the tool on that face leaves it). The tool's other faces take no
// part and die with the tool. When a set cannot be closed so (a loop across several faces of the
// target) the whole tool body is used, as without the restriction. (A hole tool given by
// the faces between its start and an end face inside the target removes only that part.)
// 15908 refuses a result solid that
// holds a void (a second shell: a tool that lies inside the target without reaching its boundary)
// with 547, as a tool that touches nothing. A hole's subtraction passes both (15902, 15904, 15908).
//
// Corner cut: 15909 as the only option (without 15907) cuts the corner off a solid target at a
// vertex: the sheets split it as a section does, the piece holding most of the target's faces stays
// the target and the pieces cut off die, so exactly one body results. Those pieces must hold exactly
// one vertex of the target between them (the corner); a sheet that reaches past the edges at that
// vertex, or cuts nothing off, gives 1058 and nothing changes. A solid tool that fills a corner is
// united with 15903 as any unite. (A vertex chamfer: a disc in the chamfer plane cuts a convex
// corner; a corner piece bounded by the faces at a concave vertex fills it.)
//
// Faults: 547 (intersect with an empty result; intersect or subtract that touches nothing), 549
// (Open CASCADE reported errors), 900 (a minimum or wire body as target or tool; face operands of
// several bodies), 1040 (non-manifold solid result without general topology or parameter 18), 1058
// (a corner cut that is no corner's), 1067
// (subtract removed everything), 1071 (unite of a solid with a sheet; intersect of a solid with a
// sheet without a fence; a section whose target is not a solid or whose tools are not all sheets;
// solid and sheet tools mixed on a solid target), 5060, 5072 (not produced by the algorithm;
// reachable through the test seam), 9001, 9002, 9003 (dead tags, a tool list of the wrong type,
// null arguments), 9004 (the tool is the target, duplicate tools, no or two operations, a marker
// without unite).
EDSPS_API void BOPBYS(const int* target, const int* tool, const int* nopts, const int* opts,
                      const int* optData, int* resultList, int* nresults, int* ifail);
// Linear sweep (BRepPrimAPI_MakePrism) in place of a sheet of one face (or that face) or of a wire,
// along vector. The profile face, its edges and vertices keep their tags (and attributes) at the
// far end, on geometry of their own there (their surface and curves keep their tags when asked
// again); the start cap, its edges, the side faces and side edges are new (without attributes); a
// sheet becomes a solid, a wire a sheet. lateralList receives the side faces and sourceList, in the
// same positions, the profile edges they came from (those tags now name the edges at the far end),
// in the profile's edge order; count their number; state 13401. A zero vector, a vector in the
// plane of a planar profile face, a vector along a straight edge of a wire, a profile face that is
// not valid (loops crossing themselves or each other), or a failed sweep: state 13403, ifail 0,
// nothing changes. A face of a solid grows the solid from that face: the face with its edges and
// vertices moves to the far end of the new piece (tags and attributes as for a profile face), the
// edges where the piece meets the solid are new, the solid's other entities keep their tags;
// lateralList and sourceList as above for the face's edges. A vector that does not take the face
// out of the solid (against its outward side) gives state 13403. Faults: 9002 (a solid, a minimum
// body), 9004 (a vector not finite or longer than 1e5, or a result reaching outside the size box:
// a fault, not state 13403; nothing changes), 9012 (a sheet of several faces).
EDSPS_API void SWEENT(const int* entity, const double* vector, int* lateralList, int* sourceList,
                      int* count, int* state, int* ifail);
// Cone solid (edspsBodyMakers.cpp): base centre, axis direction, the radius at the base, the radius
// at the top and the height along the axis; one radius may be 0 (a point cone). Faults: 9004 (a
// null or not finite axis; a base point outside the size box; a radius below 0 or between 0 and
// 1e-8, radii equal within 1e-8, a height at or below 1e-8; above 1e5 or not finite; a cone
// reaching outside the box; nothing is made).
EDSPS_API void CRCOSO(const double* base, const double* axis, const double* radiusA, const double* radiusB,
                      const double* height, int* body, int* ifail);
// Solids from copies of faces (a face or a tag list of faces) of one body (edspsBodyMakers.cpp),
// sharing the edges the faces share; the faces stay as they are. The copies fall into sets joined
// across shared edges, one body per set in the order of each set's first face. A set whose every
// edge is used by two of its faces becomes a solid facing outwards, state 13401. Option 13301 first
// caps each open boundary loop of a set that a plane fits (to 1e-6) with a planar face; option 13303
// caps nothing. A set that does not close, or whose solid is not valid, stays an open sheet body
// with state 13403. The copies carry every attribute of the faces and of their edges and vertices.
// bodyList (tags) receives the bodies, stateList (ints) one state each, count their number.
// Faults: 9001, 9002, 9003, 9004 (no faces, a face given twice, faces of two bodies, another
// option; a body reaching outside the size box; nothing is made).
EDSPS_API void CRSOFA(const int* faces, const int* option, int* bodyList, int* count, int* stateList,
                      int* ifail);

// ---- Transmit -----------------------------------------------------------------------------
// Sets the part state of a body: 5662 (kept) or 5663. Faults: 570 (already in that state; it stays
// set), 9004 (other states).
EDSPS_API void SESTPA(const int* part, const int* state, int* ifail);
// Writes the body to the transmit file of key (guise 4; text, format 2, when interface parameter 6
// is 1, else binary, format 1) through the frustrum: FFOPWR / FFWRIT / FFCLOS, in chunks of at most
// 4096 bytes; a failed write closes with action 2 (remove). The part-2 text is
// APPL_FORMAT=edsps-xmt-1;USER_FIELD=<n>;. The file's format is in README.md (Transmit format).
// Faults: 9008 (a file callback failed).
EDSPS_API void SAVMOD(const int* body, const int* keylen, const char* key, int* ifail);
// Reads the first body of the transmit file of key through the frustrum (FFOPRD with the
// skip-header flag 1, FFREAD until ifail 4 or a 0-byte read, FFCLOS) as a new body: new tags, the
// stored kernel order, identifiers and attributes; definitions are matched by name (made when
// missing); the form comes from interface parameter 6. Faults: 922 (the file could not be opened),
// 970 (not a valid transmit file: bad magic, checksum, truncation, an unreadable shape or table);
// on a fault nothing is left in the session.
EDSPS_API void GETMOD(const int* keylen, const char* key, int* body, int* ifail);

// ---- Geometry enquiry and evaluation (curves, surfaces, points, transforms) ---------------
// Parameters are the curve's and surface's own (Open CASCADE's): a line by distance from its
// point, a circle or ellipse by angle on [0, 2 pi) from its reference direction. The PK_
// functions use the same ones (PK_CURVE_convert_parm_to_pk is the identity). An unbounded
// curve or surface reports the range +-2e100. Edge curves report their basis kind (3001, 3002,
// 3003, 3005), never a trimmed curve. A curve or surface tag belongs to one geometry handle, so
// faces and edges that share geometry share the tag (and its attributes). Exact entities report
// tolerance 1e-8.

// Standard form of a curve: type, then line: point, direction; circle: centre, axis, reference (x)
// direction, radius; ellipse: centre, axis, major direction, major and minor radius; other kinds
// (3005 B-curve, 3009 trimmed, 3007 foreign): the type only (the rest written as 0). Faults: 9002.
EDSPS_API void OUTCUR(const int* curve, int* type, double* point, double* vector1, double* vector2,
                      double* real1, double* real2, int* ifail);
// Standard form of a surface: type, point, direction, two reals and the sense flag (1 when the
// surface normal is on the side of the standard direction's right-handed frame, 0 when it is
// reversed). Plane: root point, normal; cylinder: axis point, axis, radius; cone: apex-side axis
// point, axis, radius there, half angle; sphere: centre, axis, radius; torus: centre, axis, major
// and minor radius; other kinds: the type, sense 1. Faults: 9002.
EDSPS_API void OUTSUR(const int* surface, int* type, double* point, double* direction, double* real1,
                      double* real2, int* sense, int* ifail);
// Trimmed curve (3009): its basis curve (the tag made on first ask), start and end points and
// parameters on the basis. Faults: 9002 (not a trimmed curve).
EDSPS_API void OUTRCU(const int* trimmed, int* basis, double* startPoint, double* endPoint,
                      double* startParam, double* endParam, int* ifail);
// A trimmed curve (3009) over [t0, t1] of a copy of the curve (of its basis when it is trimmed).
// Faults: 9004 (an empty or reversed range, a range outside a non-periodic curve), 9002.
EDSPS_API void CRTRCU(const int* curve, const double* t0, const double* t1, int* trimmed, int* ifail);
// Geometry of an edge or fin: its curve tag, the basis curve type, the start and end points in the
// curve's direction (the vertex positions where there are vertices) and their parameters, and the
// sense (1 when the edge or fin runs along the curve). option 0 leaves the parameter outputs
// unwritten. Null point or parameter outputs are skipped. Faults: 9002, 9010 (the geometry is
// detached, or there is no 3D curve).
EDSPS_API void OUGEEF(const int* entity, const int* option, int* curve, int* type, double* startPoint,
                      double* endPoint, double* startParam, double* endParam, int* sense, int* ifail);
// Parametrisation of a curve: start and end parameter; the end tokens (both ends: 13701 periodic,
// 13736 closed: start meets end, not periodic, 13733 open); a property list of ints (13701 and
// 13746 periodic, 13736 and 13746 closed, empty when open; 13746 = "closes on itself"; an int list
// slot as for list outputs) and its count. A trimmed curve is periodic only over a whole period.
// Faults: 9002.
EDSPS_API void ENCUPA(const int* curve, double* params, int* ends, int* propertyList, int* nprops,
                      int* ifail);
// Parameter of the point of the curve closest to the point (GeomAPI_ProjectPointOnCurve, the ends
// of a bounded curve included); a periodic curve gives t in [start, start + period). Faults: 9010.
EDSPS_API void ENPAPC(const int* curve, const double* point, double* param, int* ifail);
// Point and nderiv (0..3) derivatives of a curve at a parameter, three reals each (Geom_Curve::DN);
// a foreign curve through FGEVCU. Faults: 9004 (order), 9008.
EDSPS_API void ENPOPC(const int* curve, const double* param, const int* nderiv, double* out, int* ifail);
// (u, v) of the point of the surface closest to the point (GeomAPI_ProjectPointOnSurf). Faults:
// 9010.
EDSPS_API void ENPAPS(const int* surface, const double* point, double* uv, int* ifail);
// Point and partial derivatives of a surface at (u, v): (nu + 1) x (nv + 1) vectors, u varying
// fastest (P, Pu, .., Pv, Puv, ..), orders up to 2; then, when normalFlag is 1, the unit surface
// normal (GeomLProp_SLProps, also at poles). triangular 1: mixed derivatives of total order above
// max(nu, nv) are written as 0. Faults: 9004 (order), 9010 (no normal).
EDSPS_API void ENPOPS(const int* surface, const double* u, const double* v, const int* nu, const int* nv,
                      const int* normalFlag, const int* triangular, double* out, int* ifail);
// Parametrisation of a surface: u and v ranges; two form tokens per direction (low end, high end:
// 13701 periodic, 13736 closed, else per end 13734 unbounded, 13741 collapses to a point: sphere
// poles, degenerate B-surface rows, 13740 a plain bound); and per direction an int list of
// properties (as ENCUPA's: 13701 and 13746 periodic, 13736 and 13746 closed, else empty) with its
// count. Faults: 9002.
EDSPS_API void ENSUPA(const int* surface, double* urange, double* vrange, int* uform, int* vform,
                      int* uList, int* nu, int* vList, int* nv, int* ifail);
// Geometry at the point of the surface closest to a point: 11 reals: the foot point, the unit
// normal, the first principal direction, the two principal curvatures k1, k2. Faults: 9010.
EDSPS_API void ENPOGS(const int* surface, const double* point, double* out, int* ifail);
// Parameter box of a face (BRepTools::UVBounds): u range and v range, low then high. Faults: 9002,
// 9010.
EDSPS_API void ENPBEN(const int* face, double* urange, double* vrange, int* ifail);
// Classifies against a face a parameter pair (nvalues 2) or a model point (nvalues 3): 5701 inside,
// 5702 outside, 5703 on the boundary (within the face tolerance, at least 1e-7). Faults: 914 (the
// point is farther than 1e-6 from the face's surface), 9004.
EDSPS_API void ENPIFA(const int* face, const int* nvalues, const double* values, int* result, int* ifail);
// 1 when two curves (or two surfaces) are geometrically equal: same kind, same point set and sense
// (sampled both ways within 1e-8); foreign geometry: the same key and data. Else 0. Faults: 9002.
EDSPS_API void ENEQGE(const int* geom1, const int* geom2, int* equal, int* ifail);
// Closest point of an entity (body: its boundary; face, edge, vertex, loop, curve, surface, point)
// to a point: the point, parameters (t, 0 on a curve or edge; u, v on a face or surface), the
// distance, a tag list (the entity, then the face, edge or vertex the point lies on; a hidden seam
// gives its face) and an int list holding 15403 when the point is inside the solid entity. Faults:
// 9010.
EDSPS_API void CLPTEN(const double* point, const int* entity, const int* nopts, const int* opts,
                      double* closest, double* params, double* distance, int* entityList,
                      int* tokenList, int* ifail);
// Closest point of a face, inside its boundary, to the point held by a real list (three reals): the
// foot point and its (u, v) on the face's surface. Options (14701, any) are accepted. Faults: 9002,
// 9005 (a list of fewer than three reals).
EDSPS_API void CLPTFA(const int* pointList, const int* face, const int* option, double* foot, double* uv,
                      int* ifail);
// Closest approach of two entities (BRepExtrema_DistShapeShape; unbounded geometry taken within
// +-1e6): the distance, the nearest point on each, two parameters on each, and per entity an int
// list holding 15403 when it is a solid that holds the other's nearest point (they overlap:
// distance 0). Faults: 9010.
EDSPS_API void CLENEN(const int* entity1, const int* entity2, const int* nopts, const int* opts,
                      double* distance, double* point1, double* point2, double* params1,
                      double* params2, int* tokenList1, int* tokenList2, int* ifail);
// Polyline of a curve from startPoint to endPoint (both on the curve, in its direction; equal
// points on a closed curve: the whole curve) by GCPnts_TangentialDeflection within the chordal
// tolerance (0: 1e-4) and the angular tolerance (radians, 0: unused); x, y, z triples appended to a
// real list, the first and last being exactly the two points. The third tolerance is not used.
// Faults: 9004 (endPoint before startPoint on an open curve).
EDSPS_API void OUCOCU(const int* curve, const double* startPoint, const double* endPoint, const double* chordTol,
                      const double* angTol, const double* thirdTol, int* realList, int* ifail);
// Free line through point along direction (normalised; parameter: distance from the point). Faults:
// 9004 (a null or not finite direction; a point outside the size box or not finite).
EDSPS_API void CRLICU(const double* point, const double* direction, int* line, int* ifail);
// Free full circle: parameter 0 .. 2 pi, angle from a reference direction perpendicular to the
// axis. Faults: 9004 (a null or not finite axis; a centre outside the size box; a radius at or
// below 1e-8, above 1e5 or not finite).
EDSPS_API void CRCICU(const double* centre, const double* axis, const double* radius, int* circle, int* ifail);
// Free full ellipse: parameter 0 .. 2 pi from the major direction (made perpendicular to the axis).
// Faults: 9004 (a null or not finite axis or major direction, a major direction along the axis; a
// centre outside the size box; a major or minor radius at or below 1e-8, above 1e5 or not finite; a
// minor radius above the major).
EDSPS_API void CRELCU(const double* centre, const double* axis, const double* majorDir, const double* majorRadius,
                      const double* minorRadius, int* ellipse, int* ifail);
// Tolerance of an edge, vertex or face: the tolerance set (SETLEN, PK_*_set_precision), else the
// Open CASCADE tolerance where an operation widened it above 1e-7, else 1e-8 (exact). Faults: 9002.
EDSPS_API void OUTLEN(const int* entity, double* tolerance, int* ifail);
// Sets the tolerance of an edge, vertex or face; an edge or face raises its vertices to it. The
// entities changed (the entity first) go to a tag list (list slot as for list outputs, checked
// before anything changes). Faults: 9002, 9004 (tolerance not positive or not finite).
EDSPS_API void SETLEN(const int* entity, const double* tolerance, int* entityList, int* ifail);
// Coordinates of a point entity. Faults: 9002.
EDSPS_API void OUTPOI(const int* point, double* coords, int* ifail);
// The 16 reals of a transform as CRETFM took them; a transform changed by APPTRA or made by
// PK_TRANSF_transform reads back with w = 1 / scale. Faults: 9002.
EDSPS_API void OUTRAN(const int* transform, double* matrix, int* ifail);
// Attaches geometry to an edge (a curve) or face (a surface) of a body, in place.
//
// Its own geometry, after DETGEO: clears the detach mark. A face's own surface that NEGENT reversed
// since (sense 1): the face is rebuilt on the reversed surface, its p-curves mirrored by the
// u-reversal (u -> c - u, a seam's two curves kept apart), wires and orientation turned over,
// through the commit step: points, boundary and outward normal stay, IDSOFF reports the other
// sense, every tag (face, edges, vertices, loops, fins, surface) and attribute stays; the other
// surface no longer carries the face's old p-curves.
//
// Another free surface onto a detached face (sense 1: the face normal runs with the surface's;
// sense 0 the other way): the face is rebuilt on it through the commit step; its edges and vertices
// (the same shapes, the same tags) get p-curves by projection, chained by whole periods so that
// each wire closes; an edge or vertex lying off the new surface widens its tolerance to that
// distance (OUTLEN and PK_EDGE_ask_type report it); every tag and attribute stays; the surface
// becomes the body's; the old surface becomes free geometry (no face, attributes kept, DELENT
// deletes it) unless another face still uses it.
//
// Another free curve onto a detached edge (sense 1: the edge runs with the curve): the edge is
// rebuilt on it between its vertices (a closed edge over the whole closed curve) through the
// commit step, p-curves on its faces by projection; a vertex lying off the curve widens its
// tolerance to that distance; every tag and attribute stays; the curve becomes the body's and the
// old curve free geometry (DELENT deletes it) unless another edge still runs on it.
//
// Faults: 9004 (sense not 0 or 1; another surface onto a face, or curve onto an edge, not detached;
// a sense that turns over a face of a solid, or one joined to other faces), 9010 (a boundary point
// further than 1e-5, or than its edge's tolerance, from the new surface; normals that cross; a
// vertex further than 1e-5 from the new curve, or vertices in the curve's reverse order), 9012
// (sense 0 with a reversed surface or with another curve; foreign geometry; faces with degenerate
// edges; a seam edge), 9014 (geometry of a body). A failure leaves the entity detached and
// unchanged.
EDSPS_API void ATTGEO(const int* entity, const int* geometry, const int* sense, int* ifail);
// Detaches the geometry of an edge or face: marks it detached; the entity keeps its tag and shape
// until ATTGEO attaches geometry, and geometry enquiries on it give 9010 meanwhile. A face's
// surface tag stays live and is used by no face (PK_SURF_ask_faces; NEGENT takes it as free).
// Faults: 9004 (already detached), 9002.
EDSPS_API void DETGEO(const int* entity, int* ifail);
// Simplifies a body's geometry in place (option 13681). Analytic geometry is already simplest:
// nothing changes and resultList (the entities whose geometry changed) stays empty. Faults: 9004
// (an option other than 13681), 9012 (B-spline or Bezier geometry: recognition not built).
EDSPS_API void SIMPEN(const int* body, const int* nopts, const int* opts, int* resultList, int* ifail);
// Mass properties (BRepGProp) of a body, face, edge or a tag list of one dimension: amount = volume
// (solid), area (sheet, face) or length (wire, edge); periphery = boundary area of a solid,
// boundary length of a face or sheet (seams left out); mass = amount x density (the first real of
// the body's "SDL/TYSA_DENSITY" attribute, else 1); centre (3); inertia about the centre (9, row by
// row). Five real lists, in this order: periphery, amount, mass, centre, inertia. Options: levels
// 14001 amount .. 14002 mass .. 14003 centre .. 14004 inertia; 14005 / 14006 without / with
// periphery (with, unless 14005 is given); no options: everything. Lists not asked for are made empty. accuracy is not read.
// Volume and area: with only analytic faces, BRepGProp's fixed Gauss rule; with B-spline or Bezier
// faces, its adaptive rule to a relative error of 1e-10 (the fixed rule is off by up to a percent
// on the rational faces a general transform makes), used only while every freeform face and every
// B-spline p-curve of its boundary has at most 64 knot spans: Open CASCADE caps the subdivision at
// about 2000 pieces a direction, which bounds the work only for fewer starting spans. A larger
// freeform face, or an offset or swept surface, keeps the whole measure on the fixed rule, so the
// measure always ends. A body with a face swept straight from a B-spline or Bezier curve (both
// rules are off by percents there) is measured on its B-spline form, by the adaptive rule when
// that form meets the span limits. Faults: 82 (nothing to measure: an empty list, a minimum body), 9002 (mixed
// dimensions), 9004.
EDSPS_API void MASSPR(const int* entity, const int* nopts, const int* opts, const double* accuracy,
                      int* peripheryList, int* amountList, int* massList, int* centreList,
                      int* inertiaList, int* ifail);
// Exchanges the surface of a face of a body in place (the face stays attached): the face is
// rebuilt on the free surface with its boundary, oriented by the one entry of senseList, an int
// list (1: the face normal runs with the surface's, 0 the other way), whether or not the normals
// agree along the boundary (a dome meets its face's plane at an angle). Edges and vertices keep
// their shapes and tags and get p-curves by projection, widening their tolerance to at most 1e-5;
// the surface becomes the body's, the old one free geometry unless another face uses it; every
// tag and attribute stays. A boundary that runs round a periodic direction gets the seam and pole
// edges it needs, and a face that holds both poles of a surface closed round u (a spheroid about
// an axis the boundary does not meet) gets the seam from pole to pole and the two pole edges
// round its boundary; the face keeps the body's own boundary edges. result: 13401 exchanged, 13403 not
// (on any fault); 13402, a second token for exchanged that callers accept, is never given.
// Faults: 9002 (not a face, not a surface), 9004 (senseList not one int, a detached face, a sense
// not 0 or 1), 9010 (a boundary further than 1e-5 from the surface, a face that does not check,
// or a sense that turns the face against its shell), 9012 (foreign geometry, a face without
// edges), 9014 (geometry of a body). A fault leaves the face as it was.
EDSPS_API void TWSUFA(const int* face, const int* surface, const int* senseList, int* result, int* ifail);

// ---- Topology (kiTopo) --------------------------------------------------------------------
// Loop type: 5402 outer (the first plain loop of the face's outer wire, when no loop winds), 5401
// hole, 5403 winding (its p-curves travel more than half a period round a periodic surface: a full
// cylindrical face has two, each of one ring-edge fin), 5404 isolated (a degenerate edge's vertex,
// no fins). Faults: 9001, 9002.
EDSPS_API void ENLOTY(const int* loop, int* type, int* ifail);
// Containment of a point entity in a body, face, edge or vertex: 5701 inside (in the volume of a
// solid; on a face, edge, sheet or wire; at a vertex), 5702 outside, 5703 on the boundary (a
// solid's faces, a face's edges, an edge's vertices). Distances within 1e-7 count as on. Faults:
// 9001, 9002.
EDSPS_API void ENCONT(const int* point, const int* entity, int* containment, int* ifail);
// The entities of class cls (5001 vertex, 5002 edge, 5003 loop, 5004 face, 5005 shell, 5006 body,
// 5009 region, 5010 fin) connected to a topological entity, in kernel order (a loop's edges and
// vertices in loop order), into a tag list (list slot as for list outputs); of an assembly or an
// instance, what IDNCEN counts (its instances 5007, parts 5006 / 5008, transform 2004). Faults:
// 9002, 9004 (other classes).
EDSPS_API void IDCOEN(const int* entity, const int* cls, int* list, int* ifail);
// The point entity at the vertex: made once, moved to the vertex at each call, dying with the
// vertex; DELENT of it gives 9014. Faults: 9001, 9002.
EDSPS_API void IDPOFV(const int* vertex, int* point, int* ifail);
// The face's surface and its sense: 1 when the face normal is the reverse of the surface's
// (surfaces have own sense 1). Faults: 9001, 9002, 9003.
EDSPS_API void IDSOFF(const int* face, int* surface, int* sense, int* ifail);
// Face sets of body bounded by the edges of the bounding tag lists. Option 15004 with the seed face
// as its data: faceSetsList receives one list of the faces reached from the seed across every edge
// not in a bounding list, boundaryList the bounding edges met (kernel order), extraList one list
// per further connected set of the other faces. body2 is 0; out4..out6 (may be null) are made
// empty. With a second body body2 (options 15001 unite, 15002 intersect, 15003 subtract body2
// from body; the data is not read) both bodies' faces are split into connected sets across the
// edges of either body that are in no bounding list, sets in the order of their first face (kernel
// order). Each set is placed against the other body by a point inside its first face: inside or
// outside its solid (a sheet or wire has no inside), or on its boundary with the same or the
// opposite outward normal. Kept are, for unite: sets outside, and body's sets on the same side;
// for intersect: sets inside, and body's sets on the same side; for subtract: body's sets outside
// or on the opposite side, body2's sets inside. faceSetsList receives one list of faces per kept
// set of body, boundaryList those of body2, extraList the bounding edges of body that have a face
// (in the order of the bounding lists, each once: the lists of an imprint, given as IMPRNT made
// them, give extraList and out4 paired by position for KNITEN), out4 those of body2, out5 one
// list per set of body not kept, out6 those of body2
// (outputs 3 to 6 may be null; the set lists of a null one are not made). Faults: 9001 (a dead
// second body), 9002 (a second tag that is no body), 9004 (a seed of another body; with two
// bodies the same body twice or another option), 9010 (a face no inside point was found for),
// 9012 (options other than one).
EDSPS_API void IDFSEN(const int* body, const int* body2, const int* nbounds, const int* boundLists,
                      const int* nopts, const int* opts, const int* optData, int* faceSetsList,
                      int* boundaryList, int* extraList, int* out4, int* out5, int* out6, int* ifail);
// Merges redundant topology in place (ShapeUpgrade_UnifySameDomain through the commit step): a body
// (its faces and edges, the whole body; a solid or sheet in which no two faces meeting at an edge
// lie on one surface and no two edges alone at a vertex run on into one another gives 48 at once,
// before any merge runs), a face (itself with its same-surface neighbours across its own edges, and
// its redundant edges), an edge or a vertex (edges joined at its vertices only: the two edges on
// one curve at a vertex become one; a vertex ADVXED gave a ring edge goes first, the edge a ring
// edge again). Faults: 48 (nothing merged; nothing changes), 9002.
EDSPS_API void MERGEN(const int* entity, int* ifail);
// Reverses in place. A body: every face turned over through the commit step (tags kept, senses
// flipped; a solid becomes a solid of the outside). A curve: reversed; a surface: u reversed;
// either free, or geometry of a body that no face or edge of the body uses (part geometry, or a
// surface DETGEO detached from its face). A detached surface is reversed as a new handle under the
// same tag: the face keeps its own until ATTGEO (reversed twice, the face's own comes back). A
// curve detached from its edge still counts as used. Faults: 9002 (foreign geometry, other
// classes), 9014 (geometry a face or edge of its body still uses).
EDSPS_API void NEGENT(const int* entity, int* ifail);
// The part (body) state: 5661 (never set), 5662 or 5663 (SESTPA). key (room for 128 characters) is
// always empty and keyLength 0: the kernel keeps no part keys. Faults: 9001, 9002, 9003.
EDSPS_API void OUPART(const int* part, int* keyLength, char* key, int* state, int* ifail);
// Left and right face of an edge: left the face of its first positive fin (the fin running with the
// edge), right of its first negative one (0 when none). blendType 0 and radii 0, 0 (BLEENQ reports
// no blend, pending ones included); ribLists and otherList receive empty lists. Faults: 9001, 9002,
// 9003.
EDSPS_API void BLEENQ(const int* edge, int* leftFace, int* rightFace, int* blendType, double* radii,
                      int* ribLists, int* otherList, int* ifail);
// Minimum body: one vertex at the point. Faults: 9003, 9004 (a point outside the size box or not
// finite).
EDSPS_API void CRMINO(const double* point, int* body, int* ifail);
// Body from geometry; the geometry is attached, not copied (it becomes the body's). A curve gives a
// wire body of one edge (nbounds 0: the whole curve; one bound of type 15801 with a real list [t0,
// t1]: that piece). A surface gives a sheet of one face (nbounds 0: its natural bounds; bounds
// 15801 and 15802 with real lists [u0, u1], [v0, v1]; a direction without natural bounds and
// without a list reaches -1000 .. 1000, across the session box). Faults: 9002, 9004 (an unbounded
// curve without bounds, a bad range, bounds that take the edge or face outside the size box), 9012
// (foreign geometry), 9014 (geometry of a body).
EDSPS_API void CRBYGE(const int* geom, const int* nbounds, const int* boundTypes, const int* boundLists,
                      int* body, int* ifail);

// The extreme point of a face or an edge (edspsManifold.cpp): the point furthest along
// direction1, ties (within 1e-9) broken by direction2, then direction3 (all three needed); extreme
// receives the vertex, edge or face it lies on. Faults: 9001, 9002 (not a face or edge), 9003,
// 9004 (a null direction1).
EDSPS_API void ENEXEN(const int* entity, const double* direction1, const double* direction2,
                      const double* direction3, double* point, int* extreme, int* ifail);

// ---- Booleans, sweeps, scribing (ki5) -----------------------------------------------------
// Revolution (BRepPrimAPI_MakeRevol) of a sheet of one face (or that face) or a wire about the axis
// through point along direction by angle (radians, sign by the right-hand rule about direction), in
// place, with the outputs and tag rules of SWEENT: the profile face keeps its tags at the end of
// the turn, the start cap is new; lateral faces in the profile's edge order with their source edges
// in sourceList. A full turn (|angle| within 1e-8 of 2 pi) makes no caps: the profile face dies;
// each profile edge stays alive, not shown, with its tag and attributes (so sourceList lists it
// against its side face): as the hidden seam of that face while a later change keeps the seam, or,
// where the face has no seam (a planar ring), until the body next changes; deleting the body
// deletes them. state 13401 done; 13403 nothing made (a zero or not finite angle, a zero axis, a
// failed revolution, a result that is not valid: the axis crosses the profile), nothing changes. A
// face of a solid grows the solid as SWEENT's does; a turn that does not take the face out of the
// solid, or a full turn, gives state 13403.
// Faults: 9002, 9004 (|angle| > 2 pi; an axis point outside the size box or not finite; an axis
// direction not finite; a result reaching outside the box; nothing changes), 9012.
EDSPS_API void SWIENT(const int* entity, const double* point, const double* direction, const double* angle,
                      int* lateralList, int* sourceList, int* count, int* state, int* ifail);
// Scribes a copy of the curve between startPoint and endPoint (in the curve's direction; equal
// points on a closed curve: the whole curve; on an open curve the points are taken in parameter
// order) onto a minimum body, a wire body or a face.
// Onto a minimum or wire body: one new edge, sharing a vertex with any end of the body within
// 1e-7; the first scribe turns a minimum body into a wire (its vertex is dropped unless an end
// uses it). When the body's edges then form one closed chain, a face is made on the chain's plane
// and the body becomes a sheet (a non-planar chain stays a wire) - unless interface parameter 18
// is 1: then every chain stays a wire, closed or not.
// Onto a face (given by its tag): the curve must lie on the face's surface (within 1e-6); the
// pieces of it inside the face (clipped where it leaves the face's boundary, the rest dropped)
// become edges of the face, one edge per piece (split further only where it crosses edges already
// in the face), in place through the commit step. A piece that closes no loop stays in the face as
// a dangling edge; the face splits where the new edges close a loop with its boundary or with
// edges scribed before, the face keeping its tag on the larger piece (the commit step's rule),
// every piece keeping the face's follow attributes. Boundary edges the pieces end on are split
// there, in every face they bound. A curve along the face's boundary adds nothing (empty lists).
// edgeList receives the new edges, faceList the new faces (for a face: the pieces other than the
// one keeping its tag), both in kernel order (tag lists, list slots as for list outputs).
// Faults: 942 (an end point further than 1e-6 from the curve), 999 (a piece shorter than 1e-8),
// 9002 (a foreign curve), 9004 (onto a face: a curve off its surface, or wholly outside it), 9010
// (the split failed, or its pieces are not valid or do not make up the face's area: Open
// CASCADE's splitter fails on faces closed round both directions, such as the one face of a full
// ring), 9012 (onto a sheet or a solid body tag). Nothing changes on a fault.
EDSPS_API void SCRIBE(const int* body, const int* curve, const double* startPoint, const double* endPoint,
                      int* edgeList, int* faceList, int* ifail);
// Gives a face a surface when it has none (a plane fitted to its boundary) and reports the face's
// surface: its class (4001 plane, ...), its tag, and state 13401 (done) or 13403 (no plane fits;
// nothing changes). Faults: 9001, 9002.
EDSPS_API void CRFASU(const int* face, int* surfaceType, int* surface, int* state, int* ifail);
// Makes a tolerant edge exact again when its geometry allows, as PK_EDGE_reset_precision: 17201
// when the edge's curve meets its faces within 1e-7: its tolerance is set back to 1e-7 and a value
// set by SETLEN is forgotten (OUTLEN gives 1e-8; its vertices keep theirs); else 17202 and nothing
// changes. Faults: 9001, 9002.
EDSPS_API void RETLEN(const int* edge, int* result, int* ifail);

// ---- Curve fitting (mod2) -----------------------------------------------------------------
// B-curve interpolated through npoints points (three reals each; GeomAPI_Interpolate, exact at the
// points). Options, each with one data entity: 13701 closed periodic curve (data 0), 13712 one
// parameter per point (a real list, increasing; without it the parameters are the running chord
// length from 0, so a unit derivative suits them), 13703 / 13704 first derivative at the start / end
// (a real list of three reals; open curves only; one alone: the other end as the free fit gives
// it), 13721 accepted, no effect (data 0). Faults: 977 (the points cannot be interpolated:
// coincident neighbours within 1e-9, parameters not increasing, a periodic curve of fewer than
// three points, no fit), 9004 (another option, npoints < 2, a short list, a point outside the size
// box or not finite, a fit whose poles leave the box: steep end derivatives).
EDSPS_API void CRSPPC(const int* npoints, const double* points, const int* nopts, const int* opts,
                      const int* optData, int* curve, int* ifail);
// At the point of the curve closest to point (GeomLProp_CLProps): the unit tangent (along the
// parameter), the unit principal normal and binormal, and the curvature; where the curve is
// straight (curvature below 1e-12) normal, binormal and curvature are 0. Any output may be null
// (skipped). Faults: 9002, 9010.
EDSPS_API void ENPOGC(const int* curve, const double* point, double* tangent, double* normal,
                      double* binormal, double* curvature, int* ifail);

// ---- Blends, offsets, thickening, hollowing and tapers (edspsBlend/Offset/Taper.cpp) -----
// Blends are attached to edges (BLECRB, BLECVR) and kept pending on their body until BLEFIX makes
// all of them in one step; a blend is named by its edge's tag. A pending blend is dropped when its
// edge dies or changes before the fix. Tokens and codes: edsps/tokens.h (BLEND_*).
// Fit rule (the blend fault 16053 and the check 16073): a fillet of radius r between faces whose
// normals make the angle phi at the edge's middle touches each face r tan(phi / 2) from the edge (r
// on a square edge), a chamfer its distance on each face; it fits when that stays within the face's
// reach, the largest distance of a point of the face's boundary from the edge.
//
// BLECRB attaches a blend to each edge of the tag list edges (all of one solid or sheet, each with
// two faces): kind 1 constant fillet (size1 the radius; size2 must equal it), kind 2 chamfer (size1
// on the edge's left face, BLEENQ, size2 on its right face). Options (one data int each, 0 unless
// noted): 16003 replace a blend the edge already carries, 16004 tolerance (data: a real list, first
// value > 0), 16005 accepted (no propagation control), 16006 round section (the default), 16012 /
// 16010 / 16011 conic section and 16013 curvature-continuous section: made round. blendList
// receives the edges that now carry a blend (list slot as for list outputs); nblends their count.
// All edges and sizes are checked before any blend is attached. Faults: 920 (a size at or below
// 1e-8, above 1e5 or not finite; a fillet with size2 != size1), 900 (no edges, not an edge, edges
// of two bodies, an edge without exactly two faces, a body not solid or sheet, an edge already
// carrying a blend without 16003), 9004 (kind, an unknown option, a bad 16004 list).
EDSPS_API void BLECRB(const int* edges, const int* kind, const double* size1, const double* size2,
                      const int* nopts, const int* opts, const int* optData, int* blendList,
                      int* nblends, int* ifail);
// Attaches a variable-radius fillet to one edge: npoints (at least 2) points on the edge (three
// reals each) with a record of three reals per point (radius, radius, 0.0); the radius runs
// linearly between them along the edge and stays constant beyond the outer ones. Options as BLECRB
// (16003 replaces a blend the edge carries). blend receives a new tag list holding the edge (the
// caller deletes it: DELENT deletes the list, not the blend). The tolerance is the blend tolerance
// unless 16004 gives one. Faults: as BLECRB (900), 920 (a radius at or below 1e-8, above 1e5 or not
// finite; a point farther than max(1e-3, tolerance) from the edge; nothing is attached), 9004
// (npoints < 2).
EDSPS_API void BLECVR(const int* edge, const int* npoints, const double* points, const double* radii,
                      const int* nopts, const int* opts, const int* optData, int* blend,
                      const double* tolerance, int* ifail);
// Checks the blends named by the edges of the tag list blends (level: 1 or 2, accepted): for every
// edge carrying a blend that does not fit its faces (fit rule, above BLECRB), 16073 goes to
// codeList (ints) and its edge to entityList (tags), in the same positions; extraList is made
// empty; nfaults their number. Nothing changes. Faults: 9001, 9002, 9003.
EDSPS_API void BLECHK(const int* blends, const int* level, int* nfaults, int* codeList, int* entityList,
                      int* extraList, int* ifail);
// Removes the pending blend attached to the edge (nothing when it has none). Faults: 9001, 9002
// (not an edge).
EDSPS_API void BLEREM(const int* edge, int* ifail);
// Makes every blend pending on the body, in place, in one step: BRepFilletAPI_MakeFillet for the
// fillets (constant radius; variable radius as a radius law over the contour), then
// BRepFilletAPI_MakeChamfer for the chamfers (two distances, the first on the edge's left face);
// Open CASCADE propagates a blend along a chain of tangent edges. The commit: faces and edges the
// blends do not touch keep their tags and attributes, faces the blends trim keep theirs, the
// blended edges die, the blend faces are new (no attributes).
// Success: blendFault 0, nfaces new blend faces in faceList (kernel order, appended by the commit);
// listOfLists one new tag list per new face (the caller deletes these lists) of the faces the blend
// runs between as they are after the fix (the two faces of its edge; for a patch where blends meet,
// the surviving faces that met at its vertex); intList one int per new face (the identifier,
// PK_ENTITY_ask_identifier, of the edge the blend came from, 0 for a patch); the pending blends are
// used up.
// A blend that cannot be made: blendFault 16053 (it does not fit: faultEntity1 its edge,
// faultEntity2 the face it does not fit) or 16064 (Open CASCADE fails to build it or what it made
// is not valid: faultEntity1 the edge of the first failing contour, faultEntity2 its left face); then
// ifail 0, nfaces 0, empty lists, the body unchanged, the blends still pending. The check of what
// the blend made is local, as a kernel's check of a blend is: each face of the result that the
// body did not have (the blend faces and the faces they cut back), with its loops, edges and
// vertices (BRepCheck_Analyzer of that face); faces the blends leave alone are not looked at, so
// a body invalid elsewhere before the fix is the body check's business (interface parameter 7,
// CHCKEN), not the blend's. Faults: 900 (not a body; a body not solid or sheet), 920 (no blend
// pending).
EDSPS_API void BLEFIX(const int* body, int* nfaces, int* faceList, int* listOfLists, int* intList,
                      int* blendFault, int* faultEntity1, int* faultEntity2, int* ifail);
// Offsets, thickening and hollowing run Open CASCADE's offset (BRepOffset_MakeOffset, joins by
// intersection unless noted) and commit: a face that moves keeps its tag and attributes on its
// image. Result tokens other than 17001 come with ifail 0 and leave the body as it was, the output
// lists made empty: 17002 the offset algorithm failed, 17003 a face or wall would vanish (an inward
// offset or thickness too deep, a zero thickening), 17004 the result failed the check, 17009 a face
// to remove is not a face of the body, 17014 removing the faces leaves no face, 17015 zero
// thickness.
//
// OFFABY offsets the faces of a solid or sheet, in place, by distance (positive: along the outward
// normals). heldFaces (a tag list or 0) keep their place; with offsetFaces (a tag list, not empty)
// only those faces move, each by the real at its position in offsetValues (a real list or 0), by
// distance when it has none. tolerance: the offset tolerance (at least 1e-7 is used). option and
// option2 are accepted; extra is set to 0. result: 17001 done (also when nothing moves), 17002,
// 17003 (an inward offset whose result is not valid or has no volume), 17004. Faults: 9002 (a wire,
// a minimum body), 9004 (distance, or a value of offsetValues, not finite or above 1e5 in size;
// tolerance < 0; a listed face not of the body; a result reaching outside the size box; the body
// stays as it was).
EDSPS_API void OFFABY(const int* body, const double* distance, const int* option, const int* heldFaces,
                      const int* offsetFaces, const int* offsetValues, const double* tolerance,
                      const int* option2, int* extra, int* result, int* ifail);
// Thickens a sheet body into a solid, in place (its tag names the solid): material front along the
// faces' normals and back against them (the sheet moved back by back, then thickened by front +
// back). The sheet's faces keep their tags as the walls where the thickening started (the back
// side; with back only, the front side). edgeList receives the sheet's boundary edges in kernel
// order and wallList, at the same positions, the side face each made (0 when none is found);
// extraList the faces on the other side, which receive a copy of their sheet face's follow-class
// attributes (a sheet of one planar face is swept as a prism, and its far edges receive those of
// their sheet edges too). Dangling edges in the sheet's faces are left out of the solid (they die). option and
// passes (10) are accepted. result as OFFABY: 17001, 17002, 17003 (front +
// back not above 1e-9), 17004. Faults: 9002 (not a sheet), 9004 (a distance negative, not finite or
// above 1e5; tolerance < 0; a result reaching outside the size box; the sheet stays as it was).
EDSPS_API void THIKEN(const int* body, const double* front, const double* back, const int* option,
                      const double* tolerance, const int* passes, int* edgeList, int* wallList,
                      int* extraList, int* result, int* ifail);
// Hollows a solid, in place: the faces of removeFaces (a tag list) go, the others get thickness t,
// positive inwards (the outer size kept), negative outwards; ownFaces / ownThicknesses (a tag list
// and a real list, or 0): faces with their own thickness. flag 1: arcs at convex edges, 0: sharp.
// check 1: the result must pass BRepCheck_Analyzer (17004). offsetList receives the walls made by
// offsetting, keptList the faces that stay in place (tags kept), rimList any other new faces.
// result as OFFABY: 17001, 17002, 17003 (a thickness of at least half the body's smallest box
// extent), 17004, 17009, 17014, 17015. Faults: 9002 (not a solid), 9004 (an empty removeFaces; t,
// or an own thickness, not finite or above 1e5 in size; tolerance < 0; fewer thicknesses than
// faces; an own face not of the body; a result reaching outside the size box; the body stays as it
// was).
EDSPS_API void HOLLBY(const int* body, const double* thickness, const int* flag, const int* removeFaces,
                      const int* ownFaces, const int* ownThicknesses, const double* tolerance,
                      const int* check, int* offsetList, int* keptList, int* rimList, int* result,
                      int* ifail);
// Tapers the faces of the tag list faces (all of one solid or sheet), in place, by angle (radians)
// about the neutral plane through point normal to direction (the pull direction)
// (BRepOffsetAPI_DraftAngle): each face turns about its line on that plane so that, going against
// the direction from the plane, the body grows by tan(angle) per unit distance (a block's sides
// tapered about its top face with the direction up widen downwards; a negative angle narrows it).
// Faces keep their tags; newFaces receives the tapered faces. check 1: the result must pass the
// check. state 13401 done; 13403 when Open CASCADE cannot taper a face (nothing changes); |angle| <
// 1e-12: 13401, no change. Faults: 9003, 9004 (a null direction, |angle| >= pi/2, faces of two
// bodies, no faces), 9013 (the check failed).
EDSPS_API void TAPFAS(const int* faces, const double* point, const double* direction, const double* angle,
                      int* newFaces, const int* check, int* state, int* ifail);
// Face-face blend (edspsFaceBlend.cpp): rounds, in place and in one step, every edge that runs
// between a face of faces1 and a face of faces2 (each a face or a tag list of faces of one solid or
// sheet) with one constant radius (BRepFilletAPI_MakeFillet, Open CASCADE propagating along tangent
// edges); the faces trimmed keep their tags, the blend faces are new. value1 and value2 are read
// and left as they are. Options (tokens/FACE_BLEND_*): 17405 the radius (data: a real list);
// 17407 hold lines (data: a tag list of edges, of any body): each lies on a face of the sets along a
// blend edge, and the radius is the one whose fillet touches that face on the hold line (distance d
// from the edge, faces meeting at phi: d / tan(phi / 2)); with hold lines 17405 is not read; 17413
// the hold-line tolerance (data: a real list; 1e-6 by default); 17409 a help point (a real list of
// three), 17404, 17411, 17415, 17417: accepted (the blend has one solution, round, trimmed and
// attached).
// result: 17451 made: nfaces new faces in faceList (kernel order, appended by the commit) and in
// listOfLists one new integer list per new face (the caller deletes these lists) holding the
// identifiers of the face of faces1 and of faces2 it runs between (0, 0 for a patch where blends
// meet). Otherwise the body stays as it was, nfaces 0, and faultList receives the entity at fault:
// 17452 no edge runs between the sets (the first face of faces2); 17453 a face in both sets or on
// another body (that face); 17454 the radius does not fit a face (fit rule of BLECRB: that face);
// 17460 a hold line lies off the faces of the sets (farther than the tolerance at an end or its
// middle) or on a blend edge (the hold line); 17461 hold lines ask for different radii, or one does
// not keep its distance along its edge (the hold line); 17463 Open CASCADE cannot build the blend,
// 17466 what it made fails the local check (BRepCheck_Analyzer of the new faces; both: the first
// blend edge). extraList (may be null) is made empty. Faults: 900 (a body not solid or sheet), 920
// (a radius at or below 1e-8 or above 1e5), 9001, 9002, 9003, 9004 (an empty face set, neither
// radius nor hold lines, an unknown option, a short real list, a tolerance not above 0).
EDSPS_API void BLEFXF(const int* faces1, const int* faces2, int* value1, int* value2, const int* nopts,
                      const int* opts, const int* optData, int* result, int* faultList, int* extraList,
                      int* nfaces, int* faceList, int* listOfLists, int* ifail);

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
// Sections a solid or sheet by a surface, in place (BRepAlgoAPI_Splitter with a face on the
// surface: unbounded directions reach twice the body's box diagonal about its centre; periodic and
// bounded ones are kept). The pieces on the side the surface normal points to (the side of an inner
// point) go to frontList, the others to backList (tag lists, list slots as for list outputs); the
// faces the section made, on every piece, to faceList. The piece holding most of the body's faces
// keeps the body's tag (split faces and edges by the commit rules); each piece owns its topology
// (shared cut faces copied). A split face or edge keeps its attributes on the piece keeping its
// tag, its other pieces get copies of its follow (5806) attributes only; the cut faces and edges
// are new and carry none. A sheet's pieces are its split faces joined across edges on one side
// (one side's faces joined only through the other side are separate pieces; a face lying in the
// surface counts as front); of pieces holding as many of its faces the larger in area keeps the
// tag; a sheet's cut makes edges, no faces, so faceList stays empty. kind: 2 pieces on both sides;
// 1 the surface meets the body (a sheet: also only along its edges) but leaves it whole on one
// side: nothing changes, the body is listed on its side; 0 it misses: lists empty, nothing changes.
// Faults: 9002 (not a solid or sheet; a foreign surface), 9010.
EDSPS_API void SECTBY(const int* body, const int* surface, int* frontList, int* backList, int* faceList,
                      int* kind, int* ifail);
// Imprints the intersection of two entities on them, in place: target and tool are each a body, a
// face, or a tag list of faces of one body (faces restrict the intersection to them). The
// intersection (BRepAlgoAPI_Section) is split into both bodies' faces (BRepAlgoAPI_Splitter), both
// planned before either commits. A split face or edge keeps its attributes on the piece keeping
// its tag, its other pieces get copies of its follow (5806) attributes only; the new edges carry
// none. Options (nopts 0 or 1): 14901 only the target is imprinted; 14902,
// 14903 or none: both. Per piece of the intersection, in section order: a new edge of the target to
// newTargetEdges with the tool's edge along it (new or old) at the same position of newToolEdges; a
// piece along an edge the target already had to oldTargetEdges, its tool partner to oldToolEdges;
// the tool lists stay empty with 14901. count: the number of new edges made on both bodies. Nothing
// meets: count 0, lists empty, nothing changes. Faults: 9002 (a minimum body), 9004 (other options,
// more than one, the same body, faces of two bodies), 9010.
EDSPS_API void IMPRNT(const int* target, const int* tool, const int* nopts, const int* opts,
                      int* newTargetEdges, int* newToolEdges, int* oldTargetEdges, int* oldToolEdges,
                      int* count, int* ifail);
// Deletes faces (a face or a tag list of faces) of one body. Options: 13304 no healing: the rest
// stays as open shells, one body per connected set (the set with most faces keeps the tag); 13305,
// 13302, 13301: healed by growing the neighbouring faces over the hole (BRepAlgoAPI_Defeaturing;
// solids; 13301 asks for a cap and is healed by growing too); 13306: a heal that fails leaves that
// body unchanged with state 13403 (else the call fails with 9010). bodyList receives the result
// bodies, stateList (ints) one state each (13401 done, 13403 failed). Faults: 9004 (every face,
// faces of two bodies, other or two healing options), 9012 (healing a sheet), 9010.
EDSPS_API void DELFAS(const int* faces, const int* nopts, const int* opts, int* bodyList, int* stateList,
                      int* ifail);
// Mends a body in place through the commit step: option 0 fixes tolerances, p-curves and small gaps
// (ShapeFix_Shape); option 1 also merges same-surface faces (ShapeUpgrade_UnifySameDomain).
// entityList receives the edges whose tolerance grew, count their number. Faults: 9004 (another
// option).
EDSPS_API void MENDEN(const int* body, const int* option, int* entityList, int* count, int* ifail);
// Removes a face from its body, leaving its edges where other faces use them: a solid becomes a
// sheet, a sheet gets a hole; the last face of a sheet leaves a wire of its edges (tags kept).
// Faults: 9002.
EDSPS_API void PIERCE(const int* face, int* ifail);

// ---- Sheets, knitting and surface intersections (edspsSheets, edspsKnit) --------------------
// Re-edges a sheet in place to a box of its first face's surface, uvbox {u low, u high, v low, v
// high} (within the surface's range; a periodic direction at most one period): the sheet becomes
// one face, its first face with the same tag, on that surface bounded by the box; its other faces
// and old edges die. Faults: 9002 (not a sheet), 9004 (an empty or not finite box, a box that takes
// the face outside the size box; the sheet stays as it was).
EDSPS_API void REEDSH(const int* sheet, const double* uvbox, int* ifail);
// The knitting pattern of the bodies of a tag list (sheets, or laminar edges of solids). Laminar
// edges (edges of one face) pair when they coincide: both ends within the two edges' tolerances
// added (at least 1e-6), and five interior points of the first within that distance of the second;
// an edge pairs once, with the first match in list order (pairs within one body count). firstEdges
// / secondEdges (tag lists) receive the pairs in corresponding positions, npairs their number;
// reverseList the bodies to turn over so that every set of paired bodies faces the way of its first
// body in the list, nreverse their number; isolatedList the bodies in no pair, nisolated their
// number. On a fault nothing is written. Faults: 1048 (no pair at all), 1041 (a set cannot be faced
// one way, or a pair within one body runs the wrong way), 9001, 9002.
EDSPS_API void CRKNPA(const int* bodyList, int* firstEdges, int* secondEdges, int* npairs, int* reverseList,
                      int* nreverse, int* isolatedList, int* nisolated, int* ifail);
// Knits the bodies of the paired edges (two tag lists, as CRKNPA gives them) into target in place:
// the target and those bodies are sewn (BRepBuilderAPI_Sewing, tolerance twice the largest gap of a
// pair, at least 1e-6) through the commit step; the other bodies die, faces keep their tags and
// attributes, each pair becomes one edge (the tag of the one first in kernel order, the target's
// before the others'), faces are turned to agree. option 15201 or 15202; flag must be 1. kind:
// 15701 when the result is one shell without free edges, made a solid (outward); else 15702 (a
// sheet). unknittedList receives every edge the knit left without a partner (an edge of the result
// that one face uses once), in kernel order, whether the pattern paired it or not; nunknitted their
// number (0 for a solid). The unknitted list slot is checked before anything changes. Faults: 9004
// (a bad option or flag, lists of different lengths), 9002 (an unknitted list of the wrong type),
// 9010 (the sewing failed).
EDSPS_API void KNITEN(const int* option, const int* target, const int* firstEdges, const int* secondEdges,
                      const int* flag, int* kind, int* unknittedList, int* nunknitted, int* ifail);
// Splits a body into its pieces in place: one body per solid, or per set of faces joined across
// edges. The piece holding the body's first face keeps the body's tag, the others become new bodies
// (kernel order kept); bodyList receives every piece (the body first), count their number. Nothing
// to split: count 1, no change. Faults: 9001, 9002.
EDSPS_API void SPLTEN(const int* body, int* bodyList, int* count, int* ifail);
// Intersections (GeomAPI_IntCS) of a curve, bounded by the points start and end on it, with a
// surface, kept inside the box {low} {high}; ordered from start to end: pointList three reals per
// point, curveParams one curve parameter each, surfParams a (u, v) pair each (real lists), kindList
// a token each (14611 simple; a coincident stretch gives its two ends, 14613 start then 14614 end;
// a curve lying on the surface: its bounds), count their number. Faults: 9004 (a bound more than
// 1e-6 off the curve, an empty range), 9002.
EDSPS_API void INCUSU(const int* curve, const double* start, const double* end, const int* surface,
                      const double* low, const double* high, int* pointList, int* curveParams,
                      int* surfParams, int* kindList, int* count, int* ifail);
// The curve of constant u (13715, running along v) or constant v (13716) of a surface at the value:
// a line, circle or ellipse comes back unbounded or closed, other curves over the surface's range.
// Faults: 9004 (direction; a value outside a bounded, non-periodic range), 9002.
EDSPS_API void CRCPCU(const int* surface, const int* direction, const double* value, int* curve, int* ifail);
// A surface offset from surface by the signed distance along its normal: an analytic surface where
// the offset is one (plane, cylinder, sphere, ...), else an offset surface (kind 4008). Faults:
// 9004 (an offset past a centre of curvature, a distance above 1e5 in size or not finite), 9002.
EDSPS_API void CROFSU(const int* surface, const double* distance, int* offset, int* ifail);
// The surface over the box urange x vrange (within its own range) as a clamped B-spline surface:
// exact where the surface has such a form (GeomConvert::SurfaceToBSplineSurface), else approximated
// within tol (GeomConvert_ApproxSurface). netList: the control points, u index fastest, three reals
// each (four when rational: the coordinates times the weight, then the weight); uKnotList,
// vKnotList: the knot vectors in full (count + order values each); dimension 3 or 4, the orders and
// counts; propList the periodicity tokens (13717 u, 13718 v; none for a clamped output), nprops
// their number. Options 13901 and 13902 are accepted. Faults: 9004 (an empty or unbounded box, tol
// not positive, other options), 9010.
EDSPS_API void OUBSSU(const int* surface, const double* urange, const double* vrange, const double* tol,
                      const int* nopts, const int* opts, int* netList, int* uKnotList, int* vKnotList,
                      int* dimension, int* uOrder, int* vOrder, int* uCount, int* vCount, int* propList,
                      int* nprops, int* ifail);
// A B-spline surface from its data in OUBSSU's form; options 13717 / 13718 make u / v periodic (a
// periodic direction then takes count + 1 knots). Faults: 9004 (dimension, orders, counts, knots
// that make no surface, weights not positive, a pole (its coordinates over its weight) outside the
// size box or not finite), 9003.
EDSPS_API void CRBSPS(const int* dimension, const int* uOrder, const int* vOrder, const int* uCount,
                      const int* vCount, const double* net, const double* uKnots, const double* vKnots,
                      const int* nopts, const int* opts, int* surface, int* ifail);
// A B-surface (4006) lofted through nsections section curves (edspsLoftSurface.cpp): u runs
// along the sections, v across them, row after row. Each section is taken in its B-curve form
// (as OUBSCU gives it, within 1e-6), made clamped and reparametrised to [0, 1]; the sections are
// then made compatible (one degree, the largest; every interior knot of any section inserted
// into all at its largest multiplicity), so the u knot vector runs from 0 to 1. Every column
// of control points is interpolated across the rows in homogeneous form (x w, y w, z w, w;
// BSplCLib::Interpolate), of degree min(3, conditions - 1) in v, the interior v knots averaged
// from the condition parameters. nopts option tokens with one data tag each in optData (0 for
// those without data), each at most once:
//   13711 accepted: the sections are made compatible in any case;
//   13712 a real list: the v parameter of each row (the first rows, or rows + 1 values when
//         closed, strictly increasing); without it chord lengths between the rows over [0, 1],
//         even steps when two rows repeat each other;
//   13721 cubic in v: a result of lower degree (two or three rows) is raised to degree 3;
//   13701 closed: periodic in v, one knot a row and the return to the first row (at least 3
//         rows; no tangent or apex options with it);
//   13744 / 13745 a real list whose first three reals are an apex: a row before the first (after
//         the last) section with every control point at the apex and that section's weights
//         (the collapsed control-point list of the section has this form);
//   13703 / 13704 a real list of one vector per distinct knot point of the first (last) section
//         as given, in knot order, less the last knot of a periodic section: the surface's v
//         derivative at the start (end) row is each vector over the first (last) v step, met at
//         those knot points (the derivative row of least change from the vectors taken linearly
//         at the Greville points; the weight derivative is 0). At the start (end) row, an apex
//         row included.
// A section repeated pole by pole (a placeholder row for a guide fit to spread later) is kept
// as it comes. The surface is u-closed, not periodic, when the sections are closed. Faults: 9001,
// 9002 (not a curve, a foreign curve, an option's data not a real list), 9003, 9004 (nsections
// below 1, fewer than 2 rows, nopts negative, an unknown or repeated token, a list too short or
// not increasing, a tangent list whose count does not match its section; a section whose control
// points all lie within 1e-7 of one point; sections of different closure (end points within 1e-6,
// or periodic); neighbouring sections, not repeating each other, that come within 1e-6 of each
// other: they cross or touch), 9010 (the interpolation fails or its weights reach zero), and the
// size box's 9004. Nothing is made on a fault.
EDSPS_API void CRLFPS(const int* nsections, const int* sections, const int* nopts, const int* opts,
                      const int* optData, int* surface, int* ifail);
// The curves where two surfaces meet (GeomAPI_IntSS, 1e-7; edspsSurfaceIntersect.cpp), inside a
// search box: nopts 0 (the modelling size box) or 1 with opts[0] 16101 (INTERSECT_OPT_BOX) and
// *optData a real list of six reals, low corner then high corner. reserved must be null or 0. Each
// curve becomes a new free trimmed curve (3009, as CRTRCU makes them) over a copy of its basis: a
// line clipped to the box, a closed curve over one whole period from its start, any other bounded
// curve over its range; curves that miss the box are left out. curveList (tag list) receives them
// in Open CASCADE's order, rangeList (may be null; reals) each one's start and end parameter,
// formList (may be null; ints) 13701 for a periodic curve, else 13733; list slots as for list
// outputs. Surfaces that do not meet give no curve and no fault. Faults: 9001, 9002 (not
// surfaces, a list of another type), 9003, 9004 (an option, a box that is not six finite ordered
// reals, reserved not 0), 9010, 9012 (an unbounded curve that is not a line: parabolas and
// hyperbolas of cones).
EDSPS_API void INSUSU(const int* surface1, const int* surface2, const int* nopts, const int* opts,
                      const int* optData, const int* reserved, int* curveList, int* rangeList,
                      int* formList, int* ifail);

// ---- Rays, picks (edspsRays.cpp) and edge splits (edspsEdgeQueries.cpp) ----------------------
// Faces of the body met by the ray (ray: point, then direction, six reals; the direction
// normalised) at or ahead of its point (IntCurvesFace_ShapeIntersector, 1e-7), nearest first; a
// face met several times is listed at each hit. maxHits 0: every hit, k > 0: the first k. pointList
// (reals) three per hit, faceList (tags) the face of each, nhits their number (0 when the ray
// misses). Faults: 9002, 9003, 9004 (a null direction).
EDSPS_API void RAYFIR(const int* body, const double* ray, const int* maxHits, int* nhits, int* pointList,
                      int* faceList, int* ifail);
// Entities of the body whose distance to the ray (point, direction; six reals; a half line) is at
// most radius: entityType 5002 edges, 5001 vertices, 2002 the curves added to the part
// (PK_PART_add_geoms); method 13691 (minimum distance to the ray). entityList (tags) in kernel
// order, pointList (reals) the point of each entity nearest the ray (where it runs along the ray:
// the first such point along it), count their number. Faults: 9002, 9004 (method, type, a negative
// radius, a null direction).
EDSPS_API void PICKEN(const int* body, const double* ray, const double* radius, const int* method,
                      const int* entityType, int* count, int* entityList, int* pointList, int* ifail);
// Adds a vertex to the edge at the point (within 1e-7 of the edge; projected onto it), splitting
// the edge through the commit step (BRepAlgoAPI_Splitter): faces keep their tags, the longer piece
// keeps the edge's tag (commit rule). vertex receives the new vertex, firstEdge the piece before
// the point along the curve and secondEdge the piece after it. A ring edge is not split: it stays
// one closed edge (its tag kept) that now starts and ends at the new vertex, firstEdge receives it
// and secondEdge 0; the vertex stays shown until MERGEN of the edge or vertex takes it away (tags
// kept through in-place changes that keep the vertex; a copy or transmit shows a ring edge again).
// Away from the ring's start this needs a periodic curve, planar faces only and no seam at that
// start. Faults: 9004 (a point off the edge, or at a vertex), 9012 (a ring edge on a face that is
// not planar, or shared with a seam, given a vertex away from its start; a curve not periodic).
EDSPS_API void ADVXED(const int* edge, const double* point, int* vertex, int* firstEdge, int* secondEdge,
                      int* ifail);

// ---- Curve and face intersections (edspsIntersect.cpp), hole removal (edspsFaceFit.cpp) -----
// Intersections (IntTools_EdgeEdge) of curve1 between the points bounds1[0..2], bounds1[3..5] with
// curve2 between bounds2 (null bounds: the curve's own range, +-1e6 when unbounded; equal points on
// a closed curve: the whole curve) inside the box {low} {high} (six reals; null: no box); option 0.
// pointList three reals per point, params1 / params2 the curve parameters (reals), kindList a token
// each (14611 crossing, 14613 / 14614 start / end of a coincident stretch), count their number;
// ordered along curve1. Faults: 9002, 9004 (option not 0, a bound point off its curve, a bad box).
EDSPS_API void INCUCU(const int* curve1, const double* bounds1, const int* curve2, const double* bounds2,
                      const int* option, const double* box, int* pointList, int* params1, int* params2,
                      int* kindList, int* count, int* ifail);
// Intersections (IntCurvesFace_Intersector) of the curve between start and end (null: its own
// range) with the face (its surface inside its boundary): pointList, curveParams, faceParams ((u,
// v) pairs), kindList and entityList (the face, or on its boundary the vertex within 1e-6 or the
// nearest edge), count their number; ordered along the curve. Each list argument may be null.
// A curve piercing the face's surface: kind 14611 at each point. A curve lying on the face's
// surface gives the points where it meets the face's boundary edges (a seam is no boundary), each
// with the side of the face the curve runs on just before and just after it (inside, outside, or
// along the boundary: the classification of the midpoint between neighbouring points):
//   14803 outside to inside, 14804 inside to outside, 14805 outside to along the boundary,
//   14806 along the boundary to outside, 14807 along the boundary to inside, 14808 inside to
//   along the boundary, 14809 a touch with the inside on both sides (a tangent from within, a
//   reflex corner), 14810 a touch with the outside on both sides;
// a vertex where a stretch along the boundary runs on gives nothing. Either end of the bounded
// curve that lies on the face (inside, entity the face; or on its boundary, entity the edge or
// vertex there) is one point of kind 14811 in place of any other kind there. So walking the
// points in order, 14803 / 14805 / 14807 begin and 14804 / 14806 / 14808 end a stretch inside
// or along the face, and 14803-14806 are the crossings out of or into the outside.
// Faults: 9002, 9003, 9004.
EDSPS_API void INCUFA(const int* curve, const double* start, const double* end, const int* face,
                      int* pointList, int* curveParams, int* faceParams, int* kindList, int* entityList,
                      int* count, int* ifail);
// The section of two faces (BRepAlgoAPI_Section, non-destructive): one new free trimmed curve
// (3009) per section edge, in the section's order, into curveList (list slot as for list outputs),
// count their number; faceList (tags) the two faces for each curve. Faults: 9002, 9004 (the same
// face), 9010.
EDSPS_API void INFAFA(const int* face1, const int* face2, int* curveList, int* count, int* faceList,
                      int* ifail);
// Removes the listed hole loops (loop type 5401) of a sheet body's faces in place: each face keeps
// its tag and covers the hole, the loops' edges and vertices die. A hole whose edges another face
// uses is refused. Faults: 9002 (not a sheet, not loops), 9004 (a loop that is not a hole of the
// body, or one another face shares).
EDSPS_API void DEHOSH(const int* body, const int* loopList, int* ifail);

// ---- Piecewise polynomials (edspsPolynomial.cpp) ------------------------------------------
// A B-curve from nSegments polynomial segments of order coefficient points (dimension 3, or 4
// for homogeneous coefficients x w, y w, z w, w of a rational curve) in the basis 13651 Bezier,
// 13652 cubic Hermite, 13653 power, 13654 Taylor (tokens.h). Segment j becomes the parameter
// range [j, j + 1]: knots 0 .. nSegments, interior ones of multiplicity order - 1 (Bezier
// segments joined into a Geom_BSplineCurve). Faults: 9004 (dimension, order below 2 or above
// 26, no segment, a basis token other than these, Hermite of another order than 4, a coefficient
// not finite, a weight not positive, a segment starting more than 1e-6 from the previous end),
// 9003.
EDSPS_API void CRPWPC(const int* dimension, const int* order, const int* nSegments,
                      const double* coefficients, const int* basis, int* curve, int* ifail);
// A bounded curve's polynomial segments in the basis (tokens as CRPWPC): the curve as a clamped
// B-curve (GeomConvert), cut into one Bezier segment per knot span
// (GeomConvert_BSplineCurveToBezierCurve), each converted to the basis over [0, 1]. coefList
// (list slot as for list outputs) receives nSegments x order x dimension reals, segment after
// segment, point after point; dimension is 4 for a rational curve (homogeneous coefficients).
// CRPWPC of the output gives the same curve over the parameters 0 .. nSegments. Faults: 9002,
// 9004 (basis; Hermite of a curve not cubic; an unbounded curve), 9003, 9010.
EDSPS_API void OUPWPC(const int* curve, const int* basis, int* coefList, int* dimension, int* order,
                      int* nSegments, int* ifail);

// ---- B-surface data (edspsBsurface.cpp) ---------------------------------------------------
// A B-spline surface's data in the form CRBSPS takes (of the basis of a trimmed surface): netList
// the control points, u index fastest, three reals each (four when rational: the coordinates
// times the weight, then the weight); the five ints dimension (3 or 4), u and v order, u and v
// count; uKnotList, vKnotList the flat knot vectors (count + order values, or count + 1 for a
// periodic direction, as CRBSPC takes a periodic curve's);
// propList the periodicity tokens 13717 (u) then 13718 (v), nprops their number. Every output may
// be null (skipped). CRBSPS of the output makes the same surface. Faults: 9001, 9002 (not a
// B-surface).
EDSPS_API void OUBSPS(const int* surface, int* netList, int* dimension, int* uOrder, int* vOrder, int* uCount,
                      int* vCount, int* uKnotList, int* vKnotList, int* propList, int* nprops, int* ifail);
// ---- B-curves (edspsBcurve.cpp) -----------------------------------------------------------
// B-curves are Open CASCADE's Geom_BSplineCurve. Control points go point after point, dimension 3
// (x, y, z) or 4 for a rational curve (x, y, z, w: the point, then its weight; unlike the weighted
// coordinates of B-surfaces in OUBSSU and CRBSPS).
// Knot vectors are flat: a clamped curve of n points takes n + order values, each knot repeated by
// its multiplicity; a periodic one takes n + 1 values over one period: the first knot once, then
// every later knot by its multiplicity, the last knot included, whose multiplicity is also the
// first knot's (the multiplicities without the last add up to n). Control point 0 is where a
// periodic curve starts when its first knot has multiplicity order - 1. Knots within 1e-16
// (relative) of each other are one knot.

// A B-curve (3005) of dimension 3 or 4 (or 2: (u, v) points, made a curve in the plane z = 0
// that CRSPTC reads in a surface's parameter space), order 2 .. 26, count control points and the flat knot
// vector; nprops 0 (clamped) or 1 with props[0] = 13701 (periodic). Faults: 9003, 9004 (dimension,
// order, a count below 2 or below the order of a clamped curve, knots that decrease, are not
// finite, have fewer than two distinct values, an interior multiplicity above order - 1, a
// periodic vector whose multiplicities do not add up to count, weights not positive, points that
// are not finite or outside the size box, another property token).
EDSPS_API void CRBSPC(const int* dimension, const int* order, const int* count, const double* ctrlPts,
                      const double* knots, const int* nprops, const int* props, int* curve, int* ifail);
// Data of a B-curve in CRBSPC's form: ctrlList (reals) the control points, knotList (reals) the flat
// knot vector, propList (ints) 13701 for a periodic curve (else empty), nprops their number (0 or
// 1); dimension, order, count. Output lists as for list outputs; null outputs are skipped. Faults:
// 9002 (not a B-curve: lines, conics, trimmed and foreign curves).
EDSPS_API void OUBSPC(const int* curve, int* ctrlList, int* dimension, int* order, int* count, int* knotList,
                      int* propList, int* nprops, int* ifail);
// Any bounded curve as B-curve data in OUBSPC's form: a B-curve as it is; a circle or ellipse, whole
// or trimmed, as rational cubic spans of at most half a turn each (the degree-raised quadratic arc,
// weights 1, (1 + 2 cos h) / 3, (1 + 2 cos h) / 3, 1 for a span of angle 2h), joined by knots of
// multiplicity 3, the knots being the conic's parameters; a whole conic is periodic with two spans
// and six control points, from the conic's parameter 0 (knots 0, pi, pi, pi, 2 pi, 2 pi, 2 pi);
// lines and other trimmed curves exactly (GeomConvert::CurveToBSplineCurve); other curves
// approximated within tol (GeomConvert_ApproxCurve, C2, up to degree 9). Options (nopts 0 .. 2): 13901, 13902, accepted.
// Faults: 9002 (foreign curves), 9004 (tol not positive, other options, an unbounded curve), 9010
// (the approximation misses tol).
EDSPS_API void OUBSCU(const int* curve, const double* tol, const int* nopts, const int* opts, int* ctrlList,
                      int* dimension, int* order, int* count, int* knotList, int* propList, int* nprops,
                      int* ifail);
// The spline points of a B-curve: the curve's points at its distinct knots, in order (a periodic
// curve's seam once), three reals each into pointList; count their number. Faults: 9002 (not a
// B-curve).
EDSPS_API void OUSPPC(const int* curve, int* pointList, int* count, int* ifail);
// Inserts value once as a knot, in place, keeping the shape (Geom_BSplineCurve::InsertKnot,
// Geom_BSplineSurface::InsertUKnot / InsertVKnot). A B-curve takes direction 13715; a B-surface
// 13716 (a u knot) or 13715 (a v knot). A periodic direction takes any value (brought into the
// period; the period's end is its start). Refused once the knot has full multiplicity: order - 1
// inside (and at a periodic seam), and at the ends of a clamped direction. Knots within 1e-9 of
// value are value. The tag keeps naming the changed curve or surface. Faults: 9002 (not a B-curve
// or B-surface), 9004 (direction, a value outside a clamped range or not finite, full
// multiplicity).
EDSPS_API void ADPAPE(const int* entity, const double* value, const int* direction, int* ifail);
// The B-curve form of an edge's curve over the edge's range, running with the curve (an edge once
// round a periodic curve: the whole curve, from its own start, in the periodic form), in OUBSPC's
// form (edspsEdgeBcurve.cpp). A curve with an exact form (lines, conics, B-curves and pieces of
// them) gives it exactly, as CRCUPC does, and propList receives 13722; any other curve is
// approximated within tolerance (GeomConvert_ApproxCurve, C2, up to degree 9). propList: 13701
// for a periodic result, then 13722 when exact; nprops their number. The lists are written only on
// success. Faults: 9002 (not an edge), 9003, 9004 (tolerance not positive or not finite, an
// unbounded edge), 9010 (no 3D curve), 1064 (the approximation misses the tolerance).
EDSPS_API void OUBSED(const int* edge, const double* tolerance, int* ctrlList, int* dimension, int* order,
                      int* count, int* knotList, int* propList, int* nprops, int* ifail);

// ---- SP-curves (edspsSpcurve.cpp) ---------------------------------------------------------
// SP-curves (3006) are curves in a surface's parameter space: a 2D B-spline (Geom2d_BSplineCurve)
// over the surface, evaluated by every curve routine through the 3D curve built from them (exact
// on a plane, GeomConvert_ApproxCurve within 1e-7 elsewhere) with the 2D B-spline's parameter.
// A cylinder's (4002) parameters, as SP-curves, ENPAPS, ENPOPS and every evaluation read them:
// u is the angle in radians about the axis, right-handed, from the cylinder's fixed reference
// direction (perpendicular to the axis: the x direction of its Open CASCADE frame, for CRCYSU the
// one gp_Ax3(point, axis) chooses; a face's cylinder keeps its frame through booleans, copies and
// transforms), so that u = 0 is the same line of the cylinder throughout; ENPAPS gives u in
// [0, 2 pi). v is the signed distance along the axis from the axis point. The surface is periodic
// in u: CRSPCU takes any u (a curve may run past 2 pi or below 0), and CRSPTC's image of a curve
// runs on continuously in u where the curve crosses the line u = 0.
// An SP-curve on the surface from 2D B-spline data: dimension 2 ((u, v) point after point), order
// 2 .. 26, count, the flat knot vector as CRBSPC takes it, nprops 0 or 1 with 13701 (periodic).
// nCurves receives 1 and curveList (tags; list slot as for list outputs) the curve. Faults: 9001,
// 9002 (not a surface), 9003, 9004 (dimension, order, counts, knots, another property token, a
// value not finite), 9010.
EDSPS_API void CRSPCU(const int* surface, const int* dimension, const int* order, const int* count,
                      const double* ctrlPts, const double* knots, const int* nprops, const int* props,
                      int* nCurves, int* curveList, int* ifail);
// An SP-curve on the surface from a curve: a parameter-space curve (CRBSPC of 2D data, or a
// trimmed curve over one) is taken as (u, v) exactly; any other bounded curve must lie within tol
// of the surface (24 sampled points, GeomAPI_ProjectPointOnSurf) and is projected into its
// parameter space (GeomProjLib::Curve2d; its image within tol of the curve, measured at 24 points
// where Open CASCADE reports a larger tolerance, as it does for any image of a line on a plane). option1 and option2 are accepted. nCurves
// receives 1 and curveList (tags) the curve. Faults: 9002, 9004 (tol not positive, an unbounded
// curve), 9010 (the curve is off the surface or the projection misses tol).
EDSPS_API void CRSPTC(const int* surface, const int* curve, const double* tolerance, const int* option1,
                      const int* option2, int* nCurves, int* curveList, int* ifail);
// Deletes a curve alone: a free curve, SP-curve or trimmed curve (a trimmed curve's basis and an
// SP-curve's surface stay). Faults: 9001, 9002 (not a curve), 9014 (a curve of a body).
EDSPS_API void DELSEN(const int* entity, int* ifail);
// SP-curve data in parameter space: ctrlList (reals) the control points, (u, v) each, or (u w,
// v w, w) when rational (dimension 2 or 3); order, count; knotList (reals) the flat knot vector as
// CRSPCU takes it; periodic 1 or 0. Output lists as for list outputs; null outputs are skipped.
// Faults: 9002 (not an SP-curve).
EDSPS_API void OUSPCU(const int* curve, int* ctrlList, int* dimension, int* order, int* count, int* knotList,
                      int* periodic, int* ifail);
// Trimmed-surface form of a face (edspsTrimSurface.cpp): one piece (npieces 1), the face's
// boundary as loops of SP-curves, the outer wire's loop first, each loop chained end to start in
// the face's sense (dangling edges left out; seams and degenerate edges included). The
// trimming curves are the face's p-curves as polynomial B-splines (a rational one approximated
// within the curve tolerance), in the face surface's own parameters. Options (nopts 0 .. 6, one
// data tag each, 0 where none is taken): 13901 also the B-surface (surface out, a free surface
// owned by the caller; else 0): the face's surface over the face's parameter box, exact where
// the B-spline form keeps the parameters (planes, B-surfaces), else approximated in the same
// parameters within the surface tolerance; the SP-curves then lie on it (else on the face's
// surface); 13904 the surface tolerance (data: a real list of one value; default 1e-6); 13903
// the curve tolerance (likewise; default half the surface tolerance); 13912 also the
// model-space curves; 13908 and 13902 accepted. Outputs (tag lists, list slots as for list
// outputs), one entry per piece: loopLists a tag list of loops, each a tag list of SP-curves
// (free curves, the caller's); finLists the parallel loops of the fin each curve runs along (the
// vertex for a degenerate edge, 0 for a seam); curveLists (with 13912) the parallel loops of
// model-space B-curves (free curves; 0 for a degenerate edge), else nothing is appended. Faults:
// 1008 (a face without a surface: no tolerance helps), 9002, 9003, 9004 (an option or tolerance
// not taken), 9010 (an approximation that misses its tolerance). Nothing is made on a fault.
EDSPS_API void OUTSFA(const int* face, const int* nopts, const int* opts, const int* optData, int* surface,
                      int* npieces, int* loopLists, int* finLists, int* curveLists, int* ifail);

} // extern "C"

// ---- Free geometry of a part (edspsBodies.cpp, edspsEntities.cpp, edspsTransmit.cpp) ------
// Curves, surfaces and points added to a body's part with PK_PART_add_geoms belong to the part
// as a whole: COPYEN of the body gives the copy's part copies of them (identifiers and attributes
// kept; foreign geometry stays behind); DELENT deletes one by itself when no face or edge of the
// body is built on it (else 9014 as for other geometry of a live body); SAVMOD and
// PK_PART_transmit write them and GETMOD reads them back into the new body's part (README.md,
// Transmit format).
extern "C" {
// Releases geometry (a curve, surface or point) from the part it was added to with
// PK_PART_add_geoms (edspsPartGeometry.cpp): it becomes free geometry again, tag and attributes
// kept. Faults: 9001, 9002 (not geometry), 9003, 9004 (geometry of no part), 9014 (a face or edge
// of the part is built on it).
EDSPS_API void DELCON(const int* geometry, int* ifail);
}

// ---- Curve forms (edspsCurveForms.cpp) and transforms (edspsTransforms.cpp) ------------------
extern "C" {
// The exact B-curve form (3005) of the curve between the points points[0..2] and points[3..5] on it
// (each within 1e-6 of the curve). The range is ordered as SCRIBE orders it: equal points on a
// closed curve give the whole curve, a periodic curve runs on past its seam, else the two ends swap
// so that the B-curve keeps the curve's sense. Circles and ellipses take the B-curve form of OUBSCU
// (rational cubic spans of at most half a turn, periodic over a whole turn); a line piece the
// degree-1 curve through its ends; a B-curve piece its segment (Geom_BSplineCurve::Segment). A trimmed curve gives the form of its basis (equal
// points: its own range). status is not written. Faults: 10 (no exact form: foreign, offset and
// approximated curves), 9002, 9003, 9004 (a point off the curve, a piece shorter than 1e-9).
EDSPS_API void CRCUPC(const int* curve, const double* points, int* bcurve, int* status, int* ifail);
// A rotation transform about the axis through point along direction (normalised) by angle
// (radians, right-handed about the direction): gp_Trsf::SetRotation. Faults: 9003, 9004 (a null
// direction, an angle that is not finite).
EDSPS_API void CREROT(const double* point, const double* direction, const double* angle, int* transform,
                      int* ifail);

// ---- Analytic and swept surfaces (edspsSurfaces.cpp) ----------------------------------------
// A cylinder (4002) about the axis through point along axis (normalised) of the radius:
// Geom_CylindricalSurface. Faults: 9003, 9004 (a null axis, a radius not above 1e-9 or outside
// the size box, a point outside the size box or not finite).
EDSPS_API void CRCYSU(const double* point, const double* axis, const double* radius, int* cylinder,
                      int* ifail);
// A sphere (4004) about centre of the radius, its axis along z: Geom_SphericalSurface. Faults:
// 9003, 9004 (as CRCYSU).
EDSPS_API void CRSPSU(const double* centre, const double* radius, int* sphere, int* ifail);
// An extruded surface (4009) of a copy of the curve (its basis when the entity is an edge's
// curve stored trimmed) along direction (three reals, normalised); option must be 0:
// Geom_SurfaceOfLinearExtrusion, u along the curve, v along the direction. Faults: 9002 (not a
// curve, a foreign curve), 9003, 9004 (a null direction, option not 0, a straight curve along
// the direction).
EDSPS_API void CREXSU(const int* curve, const double* direction, const int* option, int* surface,
                      int* ifail);
// A revolved surface (4010) of a copy of the curve about the axis through point along axis:
// Geom_SurfaceOfRevolution, u the angle, v along the curve. nopts options from opts (each at
// most once): 16201 (REVOLVE_OPT_RANGE) the angle range in the real list reals (two
// increasing reals at most 2 pi apart; an empty list or a list tag of 0 means a full turn),
// 16202 (REVOLVE_OPT_FULL) a full turn. A range short of a full turn is kept trimmed in u
// (Geom_RectangularTrimmedSurface), its class still 4010. Faults: 9002, 9003, 9004 (a null
// axis, an unknown or repeated token, a range with 16202, reals without 16201, a range not
// of two increasing reals at most 2 pi apart).
EDSPS_API void CRRVSU(const int* curve, const double* point, const double* axis, const int* nopts,
                      const int* opts, const int* reals, int* surface, int* ifail);
// An extruded surface's data: its profile curve (the tag made on first ask, owned with the
// surface), its unit direction, and flag 1 when the surface is periodic (a closed periodic
// profile), else 0. Each output may be null. Faults: 9002 (not an extruded surface), 9003.
EDSPS_API void OUEXSU(const int* surface, int* curve, double* direction, int* flag, int* ifail);
// An offset surface's data (4008, a Geom_OffsetSurface: CROFSU makes one where no analytic
// offset exists): its base surface (the tag made on first ask), the signed distance, and flag
// 1 when the surface is periodic in u or v, else 0. Faults: 9002 (not an offset surface), 9003.
EDSPS_API void OUOFSU(const int* surface, int* base, double* distance, int* flag, int* ifail);
// A revolved surface's data: profile curve (the tag made on first ask), axis point, unit axis,
// flag 1 when the profile is periodic, the count of range values (0 for a full turn, else 2)
// and, when the count is 2 and reals is given, the angle range into the real list *reals (a
// new list when *reals is 0, else the list given, overwritten). Faults: 9002 (not a revolved
// surface), 9003.
EDSPS_API void OURVSU(const int* surface, int* curve, double* point, double* axis, int* flag, int* count,
                      int* reals, int* ifail);
}

// ---- Piecewise-polynomial surfaces (edspsPolySurface.cpp) ---------------------------------
extern "C" {
// A B-surface (4006) from uPatches x vPatches polynomial patches, patch (i, h) the (h uPatches +
// i)-th, each of uOrder x vOrder coefficient points (u index fastest) of dimension reals (3, or 4
// for homogeneous coefficients x w, y w, z w, w of a rational patch) in the basis (CRPWPC's tokens
// 13651 Bezier, 13652 cubic Hermite, 13653 power, 13654 Taylor), applied along u and then along v.
// Patch (i, h) becomes the parameter box [i, i + 1] x [h, h + 1]: knots 0 .. uPatches and 0 ..
// vPatches, interior ones of multiplicity order - 1 (Bezier patches joined into a
// Geom_BSplineSurface). Faults: 9003, 9004 (dimension, an order below 2 or above 26, no patch,
// another basis, Hermite of an order other than 4, a coefficient not finite, a weight not
// positive, a pole outside the size box, neighbouring patches whose shared boundary points lie
// more than 1e-6 apart).
EDSPS_API void CRPWPS(const int* dimension, const int* uOrder, const int* vOrder, const int* uPatches,
                      const int* vPatches, const double* coefficients, const int* basis, int* surface,
                      int* ifail);
}

// ---- Trimmed sheets (edspsTrimmedSheet.cpp) --------------------------------------------------
extern "C" {
// A new sheet body of one face on a copy of the surface, bounded by nloops loops: loops[i] a tag
// list of curves in order, each an SP-curve of this surface (CRSPCU, CRSPTC) or a trimmed curve
// over one, running so that each curve's end meets the next one's start (the last meets the
// first). Each loop becomes a wire of edges built on the curves' (u, v) pieces, consecutive ends
// joined in one vertex midway with a tolerance that covers their gap; the loops are turned so the
// face is the region they bound (ShapeFix_Face), the 3D curves built and made same-parameter
// within the larger of tolerance and the widest gap. flag is accepted with any value; option 2
// (one try) or 3 (a caller that retries on the state); tokens: ntokens of 16301, 16302, 16303.
// state: 16401 made; 16403 the tolerance is smaller than the widest gap between consecutive ends
// (the sheet is still made, its vertices tolerant); 16402 the tolerance is half the shortest curve
// or more (also made). This kernel does not give 16404 or 16405. nfaces (may be null) receives 1.
// tolerance2 (>= 0) is accepted. Faults: 9001, 9002 (not a surface, a curve that is not on a
// surface's parameter space), 9003, 9004 (no loop, an empty loop, a curve of another surface, a
// curve of no length, a tolerance not positive, another option or token), 9010 (no valid face:
// crossing loops, a face of no area), the size box.
EDSPS_API void CRTSFA(const int* surface, const int* flag, const int* nloops, const int* loops,
                      const double* tolerance, const double* tolerance2, const int* option, const int* ntokens,
                      const int* tokens, int* sheet, int* nfaces, int* state, int* ifail);
}

// ---- Assemblies and instances (edspsAssemblies.cpp), clash of bodies (edspsClash.cpp) -----
extern "C" {
// A new empty assembly (class 5008) of type 5051, the only type. Faults: 9003, 9004 (another
// type).
EDSPS_API void CREASS(const int* type, int* assembly, int* ifail);
// A new instance (class 5007) of type 5071 in the assembly, placing the part (a body or another
// assembly, so assemblies nest) under the transform (0: the identity). The instance names its
// part by tag: the part keeps its tag and stays the caller's, and one part may be placed many
// times. The instance holds its own copy of the transform (IDSCEN 2004 gives it), so the caller
// may delete the transform at once. Instances come in creation order. A part that is deleted
// takes its instances with it; one that dies otherwise (a body consumed by a boolean) loses them
// at the next enquiry. Faults: 9001, 9002 (not an assembly; a part neither body nor assembly; not
// a transform), 9003, 9004 (another type), 9101 (the part is the assembly or holds it at any
// depth: an assembly may not hold itself).
EDSPS_API void CREINS(const int* assembly, const int* part, const int* transform, const int* type,
                      int* instance, int* ifail);
// The number of entities of class cls connected to the entity, as IDCOEN lists them: for an
// assembly its instances (5007), or the distinct bodies (5006) or assemblies (5008) they place
// directly; for an instance its part (1 when the part is of class cls, else 0) or its transform
// (2004); for a topological entity IDCOEN's list. DELENT of an assembly deletes its instances
// and the instances of it in other assemblies, never the parts; DELENT of an instance leaves its
// part. Faults: 9001, 9002, 9003, 9004 (a class the entity has no connections of).
EDSPS_API void IDNCEN(const int* entity, const int* cls, int* count, int* ifail);
// The one entity of class cls connected to the entity (as IDNCEN counts them): an instance's
// part (5006 when it is a body, 5008 when an assembly) or its transform (2004); the body of a
// topological entity (5006). 0 when there is none. Faults: 9001, 9002, 9003, 9004 (several, or
// a class the entity has no connections of).
EDSPS_API void IDSCEN(const int* entity, const int* cls, int* result, int* ifail);
// Whether two bodies, each placed by its transform (0 or a null address: none), meet: the
// record of PK_TOPOL_clash for the pair, touching and abutting counted (kinds 1, 4, 5, 6, 7; no
// face pairs). A sheet or wire inside a solid touches it (1); two coplanar sheets clash when
// they touch or overlap, also when one lies inside the other. At most maxClashes records (0: all): their kinds go to kindList (int),
// the pairs of clashing entities (target's, tool's) to entityList (tag), each list when its
// address is given; their number to nclashes. Faults: 9001, 9002 (not a body; not a transform),
// 9003, 9004 (the target is the tool; a negative limit).
EDSPS_API void CLABYS(const int* target, const int* targetTransform, const int* tool,
                      const int* toolTransform, const int* maxClashes, int* kindList, int* entityList,
                      int* nclashes, int* ifail);
}
