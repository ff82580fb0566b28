// The kernel's function interface: PK_ functions with C linkage. Each returns an error code,
// 0 on success, else a fault code of edsps/tokens.h; on error no output is written. Arrays
// returned belong to the caller: they are allocated through the frustrum's FMALLO and freed
// with PK_MEMORY_free (which calls FMFREE; a pointer the kernel did not hand out gives 9004,
// null is ignored). No function throws.
//
// Each function's contract (what it does, its tokens, its faults, the Open CASCADE algorithm
// behind it) is the comment beside its declaration. The rules every function shares (the faults
// any function can give, classes, tags, what a body shows, kernel order, the commit step,
// attribute classes, tolerances and the modelling size box) are in platform/edsps/README.md.
#pragma once
#include "edsps/edspsExport.h"
#include "edsps/frustrum.h"

extern "C" {

typedef int PK_ERROR_code_t;
typedef int PK_LOGICAL_t;
typedef int PK_ENTITY_t;
typedef int PK_CLASS_t;

// ---- Session ------------------------------------------------------------------------------
// Registers the frustrum (the record is copied); allowed before the session starts and only then.
// Faults: 9003, 9007 (the session runs).
EDSPS_API PK_ERROR_code_t PK_SESSION_register_frustrum(const PK_SESSION_frustrum_t* frustrum);

typedef struct PK_SESSION_start_o_s {
    int version;               // 1
    const char* journal_name;  // journal key ("vo") written through the frustrum, or null
    int rollback;              // 0: no rollback file
    int check_arguments;       // 1: arguments are checked (the stand-in always checks)
} PK_SESSION_start_o_t;
// Starts the session: needs fstart, fstop, fmallo and fmfree; calls FSTART; resets the interface
// parameters. With journal_name it opens the journal through FFOPWR (guise 3, text, part-2 text
// JOURNAL=edsps;) and writes one line per outermost call: the routine's name. Faults: 9003, 9007
// (already running), 9008 (a callback missing or failing). The session's linear precision (1e-8)
// and the modelling size box its geometry keeps to: README.md, "Tolerances and the size box".
EDSPS_API PK_ERROR_code_t PK_SESSION_start(const PK_SESSION_start_o_t* options);

typedef struct PK_SESSION_kernel_version_s {
    int version;
    int release;
    int build;
    int year;
    int month;
    int day;
} PK_SESSION_kernel_version_t;
// {1, 0, 3, 2026, 12, 21}: version, release, build, year, month, day; also before the session
// starts. Faults: 9003.
EDSPS_API PK_ERROR_code_t PK_SESSION_ask_kernel_version(PK_SESSION_kernel_version_t* version);
// Stored switches: the continuity check (set / ask) and general topology (a boolean's solid result
// may be non-manifold, as interface parameter 18 = 1). Faults: 9006.
EDSPS_API PK_ERROR_code_t PK_SESSION_set_check_continuity(PK_LOGICAL_t on);
EDSPS_API PK_ERROR_code_t PK_SESSION_ask_check_continuity(PK_LOGICAL_t* on);
EDSPS_API PK_ERROR_code_t PK_SESSION_set_general_topology(PK_LOGICAL_t on);

// ---- Memory -------------------------------------------------------------------------------
// A block of nbytes through FMALLO. Faults: 9004, 9009 (FMALLO failed or called KABORT).
EDSPS_API PK_ERROR_code_t PK_MEMORY_alloc(int nbytes, void** block);
// Frees a block the kernel returned, through FMFREE (null is ignored). Faults: 9004 (a pointer the
// kernel did not hand out).
EDSPS_API PK_ERROR_code_t PK_MEMORY_free(void* block);

// ---- Entities -----------------------------------------------------------------------------
// is: true for a live entity, false for 0, a dead or an unknown tag (never a fault). Faults: 9003.
EDSPS_API PK_ERROR_code_t PK_ENTITY_is(PK_ENTITY_t entity, PK_LOGICAL_t* is);
// The entity's own class (5004 face, 4001 plane, 5006 body, ...). Faults: 9001.
EDSPS_API PK_ERROR_code_t PK_ENTITY_ask_class(PK_ENTITY_t entity, PK_CLASS_t* cls);
// The entity's identifier: a per-body counter, unique within its body; kept through in-place
// operations, copies and transmit; an entity that moves into another body gets a new one. Faults:
// 9001.
EDSPS_API PK_ERROR_code_t PK_ENTITY_ask_identifier(PK_ENTITY_t entity, int* identifier);
// DELENT of each entity; every tag is checked first (all or nothing). Faults: as DELENT.
EDSPS_API PK_ERROR_code_t PK_ENTITY_delete(int n, const PK_ENTITY_t* entities);
// Attributes of attdef on the entity (attdef 0: of every definition), in creation order; the first
// one is 0 when there is none; delete_attribs deletes them and gives how many. Faults: 9001, 9002.
EDSPS_API PK_ERROR_code_t PK_ENTITY_ask_first_attrib(PK_ENTITY_t entity, PK_ENTITY_t attdef,
                                                     PK_ENTITY_t* attrib);
EDSPS_API PK_ERROR_code_t PK_ENTITY_ask_attribs(PK_ENTITY_t entity, PK_ENTITY_t attdef, int* n,
                                                PK_ENTITY_t** attribs);
EDSPS_API PK_ERROR_code_t PK_ENTITY_delete_attribs(PK_ENTITY_t entity, PK_ENTITY_t attdef, int* n);

// ---- Parts --------------------------------------------------------------------------------
// Every attribute of attdef (0: every definition) on the body and on its entities: the body's own
// first, then its faces', edges', vertices' and the body's geometry's, each owner's in creation
// order. Faults: 9001.
EDSPS_API PK_ERROR_code_t PK_PART_ask_all_attribs(PK_ENTITY_t part, PK_ENTITY_t attdef, int* n,
                                                  PK_ENTITY_t** attribs);
// Filter of PK_PART_ask_attrib_owners: the attribute's int values of the field, and the
// context; non-zero accepts.
typedef int (*PK_ATTRIB_filter_f)(int* values, void* context);
// The owners of the attributes of attdef in the part that the filter accepts, one per accepted
// attribute in the order of PK_PART_ask_all_attribs (duplicates kept, so an owner can appear more
// than once). The filter gets field 0's ints (padded with zeros to two values) and the context; a
// null filter accepts all; the filter may call the kernel. fieldCount: 1 passes field 0 to the
// filter. nRejected and nExamined receive the numbers of refused and examined attributes; options
// 0. Faults: 9001.
EDSPS_API PK_ERROR_code_t PK_PART_ask_attrib_owners(PK_ENTITY_t part, PK_ENTITY_t attdef,
                                                    int fieldCount, int* nRejected, int* nExamined,
                                                    int options, PK_ATTRIB_filter_f filter,
                                                    void* context, int* nOwners,
                                                    PK_ENTITY_t** owners);

typedef struct PK_PART_transmit_o_s {
    int version;        // 1
    int format;         // 18220 text, 18222 binary
    PK_LOGICAL_t flag;  // 0
    int user_field;     // the caller's option, kept in the file's header text
} PK_PART_transmit_o_t;
// Writes the parts (bodies) to the transmit file of key through the frustrum (guise 4) as SAVMOD
// does; options.format 18220 text, 18222 binary; user_field goes into the part-2 text. Faults:
// 9004, 9008.
EDSPS_API PK_ERROR_code_t PK_PART_transmit(int nparts, const PK_ENTITY_t* parts, const char* key,
                                           const PK_PART_transmit_o_t* options);
// The part (body) a curve belongs to (edspsPartGeometry.cpp): the body whose edge is built on it
// or to which PK_PART_add_geoms added it; 0 for a free curve. Faults: 9001, 9002 (not a curve),
// 9003.
EDSPS_API PK_ERROR_code_t PK_CURVE_ask_part(PK_ENTITY_t curve, PK_ENTITY_t* part);

// ---- Attribute definitions and attributes --------------------------------------------------
typedef struct PK_ATTDEF_sf_s {
    const char* name;
    int attdef_class;          // 5801 or 5806
    int n_owner_types;
    const int* owner_types;    // classes that may own it (5004, 2003, ...)
    int n_field_types;
    const int* field_types;    // 5901 int, 5902 real, 5903 string
} PK_ATTDEF_sf_t;
// CRATDF from a record: a definition of the same name and content gives the existing one. Faults:
// 9002, 9004 (other content under the name, a bad class or field type).
EDSPS_API PK_ERROR_code_t PK_ATTDEF_create(const PK_ATTDEF_sf_t* sf, PK_ENTITY_t* attdef);
// The definition of the name; attdef 0 when none has it (not an error). The kernel's system
// definitions are made on first demand: "SDL/TYSA_PLANAR_HATCH" (face; 7 reals) and
// "SDL/TYSA_DENSITY" (body; one real, class 5806, read by MASSPR). Faults: 9003.
EDSPS_API PK_ERROR_code_t PK_ATTDEF_find(const char* name, PK_ENTITY_t* attdef);

// A new attribute with empty fields; several of one definition may sit on one owner. The owner's
// class path must meet the definition's owner classes (2002 admits every curve, 2003 every
// surface). Faults: 9001, 9002.
EDSPS_API PK_ERROR_code_t PK_ATTRIB_create_empty(PK_ENTITY_t owner, PK_ENTITY_t attdef,
                                                 PK_ENTITY_t* attrib);
// The attribute's owner / its definition. Faults: 9001, 9002.
EDSPS_API PK_ERROR_code_t PK_ATTRIB_ask_owner(PK_ENTITY_t attrib, PK_ENTITY_t* owner);
EDSPS_API PK_ERROR_code_t PK_ATTRIB_ask_attdef(PK_ENTITY_t attrib, PK_ENTITY_t* attdef);
// Field access; field is 0-based and must be of the matching type; a set replaces the field. Arrays
// and text read back come from FMALLO. Faults: 9002 (a field of another type), 9005 (field or index
// outside).
EDSPS_API PK_ERROR_code_t PK_ATTRIB_set_ints(PK_ENTITY_t attrib, int field, int n,
                                             const int* values);
EDSPS_API PK_ERROR_code_t PK_ATTRIB_ask_ints(PK_ENTITY_t attrib, int field, int* n, int** values);
EDSPS_API PK_ERROR_code_t PK_ATTRIB_ask_nth_int(PK_ENTITY_t attrib, int field, int index,
                                                int* value);
EDSPS_API PK_ERROR_code_t PK_ATTRIB_set_doubles(PK_ENTITY_t attrib, int field, int n,
                                                const double* values);
EDSPS_API PK_ERROR_code_t PK_ATTRIB_ask_doubles(PK_ENTITY_t attrib, int field, int* n,
                                                double** values);
EDSPS_API PK_ERROR_code_t PK_ATTRIB_ask_nth_double(PK_ENTITY_t attrib, int field, int index,
                                                   double* value);
EDSPS_API PK_ERROR_code_t PK_ATTRIB_set_string(PK_ENTITY_t attrib, int field, const char* text);
// The text, allocated through FMALLO (free it with PK_MEMORY_free).
EDSPS_API PK_ERROR_code_t PK_ATTRIB_ask_string(PK_ENTITY_t attrib, int field, char** text);

// ---- Topology enquiry (kernel order: creation order, new entities appended) ----------------
// The body's shown faces / edges / vertices in kernel order (the array may be null for the count).
// Faults: 9001, 9002, 9003.
EDSPS_API PK_ERROR_code_t PK_BODY_ask_faces(PK_ENTITY_t body, int* n, PK_ENTITY_t** faces);
EDSPS_API PK_ERROR_code_t PK_BODY_ask_edges(PK_ENTITY_t body, int* n, PK_ENTITY_t** edges);
EDSPS_API PK_ERROR_code_t PK_BODY_ask_vertices(PK_ENTITY_t body, int* n, PK_ENTITY_t** vertices);
// First / next walks over the body's faces and edges in kernel order; next is 0 after the last one.
// Faults: 9001, 9002, 9003.
EDSPS_API PK_ERROR_code_t PK_BODY_ask_first_face(PK_ENTITY_t body, PK_ENTITY_t* face);
EDSPS_API PK_ERROR_code_t PK_BODY_ask_first_edge(PK_ENTITY_t body, PK_ENTITY_t* edge);
// next is 0 after the last one.
EDSPS_API PK_ERROR_code_t PK_FACE_ask_next_in_body(PK_ENTITY_t face, PK_ENTITY_t* next);
EDSPS_API PK_ERROR_code_t PK_EDGE_ask_next_in_body(PK_ENTITY_t edge, PK_ENTITY_t* next);
EDSPS_API PK_ERROR_code_t PK_FACE_ask_body(PK_ENTITY_t face, PK_ENTITY_t* body);
EDSPS_API PK_ERROR_code_t PK_EDGE_ask_body(PK_ENTITY_t edge, PK_ENTITY_t* body);
EDSPS_API PK_ERROR_code_t PK_VERTEX_ask_body(PK_ENTITY_t vertex, PK_ENTITY_t* body);
// The shown edges of the face, in kernel order. Faults: 9001, 9002, 9003.
EDSPS_API PK_ERROR_code_t PK_FACE_ask_edges(PK_ENTITY_t face, int* n, PK_ENTITY_t** edges);
EDSPS_API PK_ERROR_code_t PK_EDGE_ask_faces(PK_ENTITY_t edge, int* n, PK_ENTITY_t** faces);
// The edge's start and end vertex as its curve runs; a closed edge through one vertex has it first
// and 0 second; a ring edge has no vertices (both 0). Faults: 9001, 9002, 9003.
EDSPS_API PK_ERROR_code_t PK_EDGE_ask_vertices(PK_ENTITY_t edge, PK_ENTITY_t vertices[2]);
// The face's surface entity (its class is the surface kind, e.g. 4001): one tag per distinct
// surface, shared by the faces that share it. Faults: 9001, 9002, 9003.
EDSPS_API PK_ERROR_code_t PK_FACE_ask_surf(PK_ENTITY_t face, PK_ENTITY_t* surf);

// ---- Geometry -----------------------------------------------------------------------------
typedef struct PK_POINT_sf_s {
    double position[3];
} PK_POINT_sf_t;
// A point entity / its position. Faults: 9003; PK_POINT_create 9004 (a position outside the
// modelling size box, |x|, |y|, |z| <= 5e4, or not finite).
EDSPS_API PK_ERROR_code_t PK_POINT_create(const PK_POINT_sf_t* sf, PK_ENTITY_t* point);
EDSPS_API PK_ERROR_code_t PK_POINT_ask(PK_ENTITY_t point, PK_POINT_sf_t* sf);
// Point and nderiv (at most 3) derivatives at t: (nderiv + 1) vectors of three reals; a foreign
// curve through FGEVCU. Faults: 9004 (order), 9008.
EDSPS_API PK_ERROR_code_t PK_CURVE_eval(PK_ENTITY_t curve, double t, int nderiv, double* out);
// Point and derivatives at (u, v): (nu + 1) x (nv + 1) vectors, u varying fastest, nu, nv at most
// 2; a foreign surface through FGEVSU with shape 2. Faults: 9004, 9008.
EDSPS_API PK_ERROR_code_t PK_SURF_eval(PK_ENTITY_t surf, double u, double v, int nu, int nv,
                                       double* out);
// Points and lines into wires (edspsRegionImprint.cpp).
// A minimum body (one vertex) at the point's position; the point stays a free point. Faults:
// 9001, 9002.
EDSPS_API PK_ERROR_code_t PK_POINT_make_minimum_body(PK_ENTITY_t point, PK_ENTITY_t* body);
typedef struct PK_LINE_sf_s {
    double location[3];
    double axis[3];  // need not be unit: it is normalised
} PK_LINE_sf_t;
// A line through the location along the axis, its parameter the distance from the location.
// Faults: 9003, 9004 (a location outside the size box or not finite; an axis not finite or of
// length below 1e-12).
EDSPS_API PK_ERROR_code_t PK_LINE_create(const PK_LINE_sf_t* sf, PK_ENTITY_t* line);

// ---- Imprint ------------------------------------------------------------------------------
// Imprints the plane's section edges on the body's faces, in place (BRepAlgoAPI_Splitter): faces
// and edges the plane crosses are split by the commit rules. The new edges are returned (FMALLO
// array); a plane that misses gives 0 and no change; a tolerance above 1e-7 becomes the fuzzy
// value. Faults: 9002 (not a plane), 9010.
EDSPS_API PK_ERROR_code_t PK_BODY_imprint_plane(PK_ENTITY_t body, PK_ENTITY_t plane,
                                                double tolerance, int* n_edges,
                                                PK_ENTITY_t** edges);
// Imprints on the faces (all of one body), in place through the commit step (BRepAlgoAPI_Splitter;
// pieces cut only along a seam are joined again), the curves where the face normal n meets n .
// direction = sin(angle) (Contap_Contour; angle 0: the silhouette seen along it; an isocline along
// a seam takes the seam). Gives the split faces with one flag byte each (0: the normal at an inner
// point leans towards the direction by more than the angle, 1: otherwise) and the edges on the
// isoclines (FMALLO arrays); no isocline on the faces: 0, 0 and no change. A tolerance above 1e-7
// is the fuzzy value. Faults: 9002, 9003, 9004 (no faces, faces of two bodies, a null direction, a
// negative tolerance, |angle| >= pi/2), 9010.
EDSPS_API PK_ERROR_code_t PK_FACE_imprint_curves_isocline(int n_faces, const PK_ENTITY_t* faces,
                                                          const double direction[3], double angle,
                                                          double tolerance, int* n_new_faces,
                                                          PK_ENTITY_t** new_faces, char** face_flags,
                                                          int* n_new_edges, PK_ENTITY_t** new_edges);
// Imprints faces of other bodies on the body, in place (edspsImprintFaces.cpp): the curves where
// they meet the body's faces (BRepAlgoAPI_Section) split those faces and edges by the commit rules
// (a piece that closes no loop stays in its face as a dangling edge; every piece keeps the face's
// follow attributes). The faces are not changed. n_edges receives the number of new edges and
// edges (may be null) those edges in an FMALLO array (null when none); a section along edges the
// body already had makes none; faces that miss the body give 0 and no change. A tolerance above
// 1e-7 is the fuzzy value. Faults: 9001, 9002, 9003, 9004 (no faces, a face of the body itself, a
// negative tolerance), 9010.
EDSPS_API PK_ERROR_code_t PK_BODY_imprint_faces(PK_ENTITY_t body, int n_faces, const PK_ENTITY_t* faces,
                                                double tolerance, int* n_edges, PK_ENTITY_t** edges);

// ---- Tapers (edspsTaper.cpp) --------------------------------------------------------------
// Tapers each face (all of one body) about its hinge edge (edges[i], an edge of faces[i] lying,
// within max(tolerance, 1e-6), in a plane normal to the direction) by angle (radians) with the pull
// direction, in place, as TAPFAS does about that plane: a face along the direction then makes the
// angle with it, the body growing against the direction. Faces keep their tags and attributes.
// tolerance: the taper tolerance. check 1: the result is checked (9013 when it fails; the body is
// as it was). Faults: 9003, 9004 (no faces, a null direction, |angle| >= pi/2, faces of two bodies,
// a hinge not of its face or not in a plane normal to the direction), 9010 (the taper failed),
// 9013.
EDSPS_API PK_ERROR_code_t PK_FACE_install_surfs_isocline(int n_faces, const PK_ENTITY_t* faces,
                                                         const PK_ENTITY_t* edges,
                                                         const double direction[3], double angle,
                                                         double tolerance, PK_LOGICAL_t check);

// ---- Geometry: parameters, evaluation, transforms, precision, extremes ---------------------
// The routine interface's curve parameter in this interface: the same value (identity). Faults:
// 9002.
EDSPS_API PK_ERROR_code_t PK_CURVE_convert_parm_to_pk(PK_ENTITY_t curve, double ki, double* pk);
// Whether the two interfaces parametrise the curve in opposite senses: always false. Faults: 9002.
EDSPS_API PK_ERROR_code_t PK_CURVE_ask_parm_different(PK_ENTITY_t curve, PK_LOGICAL_t* different);

// One parameter direction of a surface.
typedef struct PK_PARAM_sf_s {
    double range[2];   // low, high
    int periodic;      // 18020 not periodic, 18021 periodic
    PK_LOGICAL_t closed;
    PK_LOGICAL_t degenerate[2];  // the low / high boundary collapses to a point
} PK_PARAM_sf_t;
// The u (index 0) and v (index 1) parameter descriptions of a surface: per direction its range,
// 18020 not periodic / 18021 periodic, closed, and whether each end degenerates to a point. Faults:
// 9002.
EDSPS_API PK_ERROR_code_t PK_SURF_ask_params(PK_ENTITY_t surf, PK_PARAM_sf_t params[2]);
// Principal curvatures at (u, v) with the unit normal and the principal directions (k1 <= k2; a
// curvature is negative where the surface bends away from its normal: a sphere with outward normal
// has -1/r; at umbilics dir1 runs along the u derivative). Faults: 9010.
EDSPS_API PK_ERROR_code_t PK_SURF_eval_curvature(PK_ENTITY_t surf, const double uv[2], double normal[3],
                                                 double dir1[3], double dir2[3], double* k1, double* k2);
// The faces of the surface's body that use the surface, in kernel order; none for a free surface.
// Faults: 9002.
EDSPS_API PK_ERROR_code_t PK_SURF_ask_faces(PK_ENTITY_t surf, int* n, PK_ENTITY_t** faces);
// A new transform: transf followed by transf2 (transf2 applied last; the matrices multiplied,
// transf2's on the left). Faults: 9002.
EDSPS_API PK_ERROR_code_t PK_TRANSF_transform(PK_ENTITY_t transf, PK_ENTITY_t transf2, PK_ENTITY_t* result);

// As SETLEN: the edge (and its vertices) widened to the tolerance; the edges changed are returned
// (the edge; FMALLO array, null when n is 0). PK_VERTEX_set_precision sets a vertex's. Faults:
// 9002, 9004 (tolerance not positive or not finite).
EDSPS_API PK_ERROR_code_t PK_EDGE_set_precision(PK_ENTITY_t edge, double tolerance, int* n,
                                                PK_ENTITY_t** edges);
// As RETLEN: 17201 and exact again when the edge's curve and p-curves agree within 1e-7; else 17202
// (it stays tolerant) and nothing changes. Faults: 9002.
EDSPS_API PK_ERROR_code_t PK_EDGE_reset_precision(PK_ENTITY_t edge, int* result);
EDSPS_API PK_ERROR_code_t PK_VERTEX_set_precision(PK_ENTITY_t vertex, double tolerance);

// Extreme point of an edge or face: the point furthest along direction1, ties (within 1e-9) broken
// by direction2, then direction3; topol receives the vertex, edge or face it lies on. Faults: 9002,
// 9004 (a null direction1).
EDSPS_API PK_ERROR_code_t PK_EDGE_find_extreme(PK_ENTITY_t edge, const double direction1[3],
                                               const double direction2[3], const double direction3[3],
                                               double position[3], PK_ENTITY_t* topol);
EDSPS_API PK_ERROR_code_t PK_FACE_find_extreme(PK_ENTITY_t face, const double direction1[3],
                                               const double direction2[3], const double direction3[3],
                                               double position[3], PK_ENTITY_t* topol);

typedef struct PK_FACE_check_pair_o_s {
    int o_t_version;  // 1
    int max_faults;   // at most this many faults (0: no limit)
} PK_FACE_check_pair_o_t;
typedef struct PK_check_fault_s {
    int state;              // 13810: the faces meet away from their common edges
    PK_ENTITY_t entity_1;
    PK_ENTITY_t entity_2;
    double point[3];        // a point where they meet
} PK_check_fault_t;
// Checks that two faces meet only along their common edges and vertices: the section of the two
// faces (BRepAlgoAPI_Section); every piece more than 1e-6 from their common edges and vertices is a
// fault 13810 (at most max_faults), into an FMALLO array (null when none). Faults: 9010.
EDSPS_API PK_ERROR_code_t PK_FACE_check_pair(PK_ENTITY_t face1, PK_ENTITY_t face2,
                                             const PK_FACE_check_pair_o_t* options, int* n_faults,
                                             PK_check_fault_t** faults);

// ---- Topology: fins, loops, shells, regions, vertices, parts (kiTopo) ----------------------
// Loops are a face's boundaries (seams and degenerate edges hidden: a full cylindrical face
// has two winding loops, a cone's apex an isolated loop with one vertex and no fin); fins are
// the uses of an edge by the loops (none for a wire edge); regions are the outer void and one
// solid region per solid; shells bound regions (a solid's faces: a shell of the solid region
// and one of the void beside it). Arrays come from FMALLO; n only when the array is null.
typedef int PK_FIN_t;
typedef int PK_LOOP_t;
typedef int PK_SHELL_t;
typedef int PK_REGION_t;

// Fins, loops, shells and regions of the body in kernel order. Faults: 9001, 9002.
EDSPS_API PK_ERROR_code_t PK_BODY_ask_fins(PK_ENTITY_t body, int* n, PK_FIN_t** fins);
EDSPS_API PK_ERROR_code_t PK_BODY_ask_loops(PK_ENTITY_t body, int* n, PK_LOOP_t** loops);
EDSPS_API PK_ERROR_code_t PK_BODY_ask_shells(PK_ENTITY_t body, int* n, PK_SHELL_t** shells);
EDSPS_API PK_ERROR_code_t PK_BODY_ask_regions(PK_ENTITY_t body, int* n, PK_REGION_t** regions);
// Bytes the body takes in the kernel: its shape's data plus its entity records. Faults: 9001, 9002.
EDSPS_API PK_ERROR_code_t PK_BODY_ask_memory_usage(PK_ENTITY_t body, int* bytes);

// The face's loops (outer first, then the others in wire order); first loop. Faults: 9001, 9002.
EDSPS_API PK_ERROR_code_t PK_FACE_ask_loops(PK_ENTITY_t face, int* n, PK_LOOP_t** loops);
EDSPS_API PK_ERROR_code_t PK_FACE_ask_first_loop(PK_ENTITY_t face, PK_LOOP_t* loop);
// Shown vertices of the face, kernel order. Faults: 9001, 9002.
EDSPS_API PK_ERROR_code_t PK_FACE_ask_vertices(PK_ENTITY_t face, int* n, PK_ENTITY_t** vertices);
// front: the shell on the side the face normal points to (a solid's void side); back: the other
// (the same open shell for a sheet face). Faults: 9001, 9002, 9003.
EDSPS_API PK_ERROR_code_t PK_FACE_ask_shells(PK_ENTITY_t face, PK_SHELL_t* front, PK_SHELL_t* back);

// Fins of the edge in the body's fin order (face order, then loop order); none, and a first fin of
// 0, for a wire edge. Faults: 9001, 9002.
EDSPS_API PK_ERROR_code_t PK_EDGE_ask_fins(PK_ENTITY_t edge, int* n, PK_FIN_t** fins);
EDSPS_API PK_ERROR_code_t PK_EDGE_ask_first_fin(PK_ENTITY_t edge, PK_FIN_t* fin);
// The edge's own curve (0 when it has none). Faults: 9001, 9002.
EDSPS_API PK_ERROR_code_t PK_EDGE_ask_curve(PK_ENTITY_t edge, PK_ENTITY_t* curve);
typedef struct PK_EDGE_type_s {
    int n_fins;     // fins of the edge (0 for a wire edge)
    int n_faces;    // distinct faces it bounds
    int precision;  // 3700 accurate, 3701 tolerant (tolerance above the default 1e-7)
} PK_EDGE_type_t;
// {fins, distinct faces, 3700 accurate / 3701 tolerant (tolerance above the default 1e-7)}. Faults:
// 9001, 9002.
EDSPS_API PK_ERROR_code_t PK_EDGE_ask_type(PK_ENTITY_t edge, PK_EDGE_type_t* type);

// A fin's edge, loop, face and body. Faults: 9001, 9002.
EDSPS_API PK_ERROR_code_t PK_FIN_ask_edge(PK_FIN_t fin, PK_ENTITY_t* edge);
EDSPS_API PK_ERROR_code_t PK_FIN_ask_loop(PK_FIN_t fin, PK_LOOP_t* loop);
EDSPS_API PK_ERROR_code_t PK_FIN_ask_face(PK_FIN_t fin, PK_ENTITY_t* face);
EDSPS_API PK_ERROR_code_t PK_FIN_ask_body(PK_FIN_t fin, PK_ENTITY_t* body);
// Neighbours in the loop (cyclic: a loop of one fin gives the fin itself). Faults: 9001, 9002.
EDSPS_API PK_ERROR_code_t PK_FIN_ask_next_in_loop(PK_FIN_t fin, PK_FIN_t* next);
EDSPS_API PK_ERROR_code_t PK_FIN_ask_previous_in_loop(PK_FIN_t fin, PK_FIN_t* previous);
// The next fin of the same edge, cyclic (a fin alone on its edge gives itself). Faults: 9001, 9002.
EDSPS_API PK_ERROR_code_t PK_FIN_ask_next_of_edge(PK_FIN_t fin, PK_FIN_t* next);
// true when the fin runs in its edge's direction. Faults: 9001, 9002.
EDSPS_API PK_ERROR_code_t PK_FIN_is_positive(PK_FIN_t fin, PK_LOGICAL_t* positive);
// The fin's own curve: always 0 (edges carry their curves). Faults: 9001, 9002.
EDSPS_API PK_ERROR_code_t PK_FIN_ask_curve(PK_FIN_t fin, PK_ENTITY_t* curve);

// A loop's body and face. Faults: 9001, 9002.
EDSPS_API PK_ERROR_code_t PK_LOOP_ask_body(PK_LOOP_t loop, PK_ENTITY_t* body);
EDSPS_API PK_ERROR_code_t PK_LOOP_ask_face(PK_LOOP_t loop, PK_ENTITY_t* face);
// Fins in loop order: each fin ends where the next starts; the face lies to the left of a fin seen
// from outside (the outer loop runs anticlockwise about the face normal). Faults: 9001, 9002.
EDSPS_API PK_ERROR_code_t PK_LOOP_ask_fins(PK_LOOP_t loop, int* n, PK_FIN_t** fins);
EDSPS_API PK_ERROR_code_t PK_LOOP_ask_first_fin(PK_LOOP_t loop, PK_FIN_t* fin);
// The next loop of the face, 0 after the last. Faults: 9001, 9002.
EDSPS_API PK_ERROR_code_t PK_LOOP_ask_next_in_face(PK_LOOP_t loop, PK_LOOP_t* next);
// Vertices in loop order: the start vertex of each fin, none for ring edges; an isolated loop's one
// vertex. PK_LOOP_is_isolated: true for a loop of one vertex and no fin. Faults: 9001, 9002.
EDSPS_API PK_ERROR_code_t PK_LOOP_ask_vertices(PK_LOOP_t loop, int* n, PK_ENTITY_t** vertices);
EDSPS_API PK_ERROR_code_t PK_LOOP_is_isolated(PK_LOOP_t loop, PK_LOGICAL_t* isolated);

// A shell's body and region. Faults: 9001, 9002.
EDSPS_API PK_ERROR_code_t PK_SHELL_ask_body(PK_SHELL_t shell, PK_ENTITY_t* body);
EDSPS_API PK_ERROR_code_t PK_SHELL_ask_region(PK_SHELL_t shell, PK_REGION_t* region);
// The faces of the shell in kernel order; orients (may be null): true when the face normal points
// away from the shell's region. Faults: 9001, 9002.
EDSPS_API PK_ERROR_code_t PK_SHELL_ask_oriented_faces(PK_SHELL_t shell, int* n, PK_ENTITY_t** faces,
                                                      PK_LOGICAL_t** orients);
// 3550 encloses material, 3551 closed with material outside, 3552 open. Faults: 9001, 9002.
EDSPS_API PK_ERROR_code_t PK_SHELL_find_sign(PK_SHELL_t shell, int* sign);

// A region's body, whether it is solid, and its shells. Faults: 9001, 9002.
EDSPS_API PK_ERROR_code_t PK_REGION_ask_body(PK_REGION_t region, PK_ENTITY_t* body);
EDSPS_API PK_ERROR_code_t PK_REGION_is_solid(PK_REGION_t region, PK_LOGICAL_t* solid);
EDSPS_API PK_ERROR_code_t PK_REGION_ask_shells(PK_REGION_t region, int* n, PK_SHELL_t** shells);

// Faces at the vertex, kernel order. Faults: 9001, 9002.
EDSPS_API PK_ERROR_code_t PK_VERTEX_ask_faces(PK_ENTITY_t vertex, int* n, PK_ENTITY_t** faces);
// Edges at the vertex, in rotational order about it (walking fins: the arriving fin, the next in
// its loop, its partner) where every edge at the vertex has two fins, else in kernel order; senses
// (may be null): true when the edge ends at (points towards) the vertex. A closed edge through the
// vertex is listed twice (leaving, then arriving). Faults: 9001, 9002.
EDSPS_API PK_ERROR_code_t PK_VERTEX_ask_oriented_edges(PK_ENTITY_t vertex, int* n, PK_ENTITY_t** edges,
                                                       PK_LOGICAL_t** senses);

// Adds free curves, surfaces and points to the body's part: they become the body's geometry and
// stay through commits, copies and deletion with it; all are checked first. Faults: 9002, 9014
// (geometry of another body).
EDSPS_API PK_ERROR_code_t PK_PART_add_geoms(PK_ENTITY_t part, int n, const PK_ENTITY_t* geoms);
// The entity of the part with the identifier and class: body, face, edge, vertex, loop, fin, shell,
// region, or geometry (2002 any curve, 2003 any surface, or an own geometry class); 0 when none.
// Faults: 9001, 9002.
EDSPS_API PK_ERROR_code_t PK_PART_find_entity_by_ident(PK_ENTITY_t part, PK_CLASS_t cls, int identifier,
                                                       PK_ENTITY_t* entity);

typedef struct PK_TOPOL_clash_o_s {
    int o_t_version;        // 1
    int max_clashes;        // 0: every record
    int reserved_1;         // 0
    int reserved_2;         // 0
    unsigned char want_topols;    // also report the face pairs that clash
    unsigned char want_touching;  // also report touching (otherwise interference only)
    unsigned char reserved_3;
    unsigned char reserved_4;
} PK_TOPOL_clash_o_t;
// One clash: five 32-bit words.
typedef struct PK_TOPOL_clash_s {
    PK_ENTITY_t target;     // body or face of the target
    int target_class;       // its class
    PK_ENTITY_t tool;       // body or face of the tool
    int tool_class;
    int clash_type;         // 1 touch, 4 interfere, 5 target encloses tool, 6 tool encloses target, 7 abut
} PK_TOPOL_clash_t;
// Clash of the targets with the tools (bodies or faces), each placed by its transform (0 or a
// transform entity; a null array: none). Solids: a common volume above 0 gives 5 (tool inside
// target), 6 (target inside tool) or 4 (interfere); else meeting within 1e-7 gives, when
// want_touching, 7 (faces overlap over an area) or 1 (touch). Non-solids report contact only (1 /
// 7). One record per pair {target, class, tool, class, type}, then with want_topols its face pairs
// in contact (4 when interfering, else 7 or 1). At most max_clashes (0: all); records come in an
// FMALLO array (null when none). Faults: 9002, 9003, 9004.
EDSPS_API PK_ERROR_code_t PK_TOPOL_clash(int n_targets, const PK_ENTITY_t* targets,
                                         const PK_ENTITY_t* target_transfs, int n_tools,
                                         const PK_ENTITY_t* tools, const PK_ENTITY_t* tool_transfs,
                                         const PK_TOPOL_clash_o_t* options, int* n_clashes,
                                         PK_TOPOL_clash_t** clashes);
// The point entity of a vertex (edspsVertexPoint.cpp), as IDPOFV gives it: made on first ask, it
// follows the vertex's position and dies with its body (DELENT of it gives 9014). Faults: 9001,
// 9002, 9003.
EDSPS_API PK_ERROR_code_t PK_VERTEX_ask_point(PK_ENTITY_t vertex, PK_ENTITY_t* point);

// ---- Booleans and groups (ki5) ------------------------------------------------------------
// One matched pair of a boolean: entity_1 of the target coincides with entity_2 of the tool
// (or the reverse) within tolerance. 24 bytes.
typedef struct PK_boolean_match_s {
    int version;          // 1
    PK_ENTITY_t entity_1;
    PK_ENTITY_t entity_2;
    int match_type;       // 18250, 18251, 18252
    double tolerance;
} PK_boolean_match_t;
typedef struct PK_boolean_match_o_s {
    int o_t_version;                     // 2
    int n_matches;
    const PK_boolean_match_t* matches;   // null when n_matches is 0
    unsigned char reserved_1;            // false
    int reserved_2;                      // 0
    int reserved_3;                      // 0
} PK_boolean_match_o_t;
typedef struct PK_BODY_boolean_o_s {
    int o_t_version;                     // 3
    int function;                        // 15901 intersect, 15902 subtract, 15903 unite
    int configuration;                   // 0
    const PK_boolean_match_o_t* matches; // null: no matches
    unsigned char merge_faces;           // merge same-surface faces of the result (as 15907)
    unsigned char option_2;              // accepted, no effect
    unsigned char option_3;              // accepted, no effect
    int fence;                           // 18212 none, 18210 front, 18211 back (sheet tools)
    unsigned char reserved;              // false
} PK_BODY_boolean_o_t;
typedef struct PK_FACE_boolean_o_s {
    int o_t_version;                     // 4
    int function;                        // 15901, 15902, 15903
    int configuration;                   // 0
    int reserved_1;                      // 0
    const PK_boolean_match_o_t* matches; // null: no matches
    unsigned char reserved_2;            // false
    unsigned char reserved_3;            // false
    unsigned char reserved_4;            // false
    unsigned char merge_faces;           // merge same-surface faces of the result
    int fence;                           // 18212
    unsigned char reserved_5;            // false
} PK_FACE_boolean_o_t;
// Boolean of the target body with n_tools tool bodies, the target changed in place, by the rules
// and faults of BOPBYS: function as its operation, merge_faces as 15907, fence for sheet tools
// (18212 none, 18210 front, 18211 back; another value 9004), matches: match records (kinds
// 18250-18252, each entity a live face, edge or vertex, tolerance 0..1e-3; else 9004) whose largest
// tolerance becomes the fuzzy value; option_2 and option_3 are accepted and have no effect.
// Attributes pass by BOPBYS's class rules: an intersect of two coplanar sheets leaves the overlap
// the target's face with both faces' follow (5806) attributes and the target face's plain (5801)
// ones, and every edge of it, a piece of one source edge, that edge's tag and attributes. The
// result bodies, target first, in an FMALLO array.
EDSPS_API PK_ERROR_code_t PK_BODY_boolean(PK_ENTITY_t target, int n_tools, const PK_ENTITY_t* tools,
                                          const PK_BODY_boolean_o_t* options, int* n_bodies,
                                          PK_ENTITY_t** bodies);
// Boolean between faces: the faces of one target body against the faces of one or more tool bodies,
// done as PK_BODY_boolean of their bodies (the faces chosen do not restrict it): target body in
// place, tool bodies consumed. Faults: as BOPBYS (900 for target faces of several bodies).
EDSPS_API PK_ERROR_code_t PK_FACE_boolean(int n_targets, const PK_ENTITY_t* targets, int n_tools,
                                          const PK_ENTITY_t* tools, const PK_FACE_boolean_o_t* options,
                                          int* n_bodies, PK_ENTITY_t** bodies);
// A group (own class 5012, deleted with DELENT) of entities of the part; group class 5011: regions
// of the body. The group follows its regions: a boolean that consumes the group's part moves the
// group to the result body that holds a surviving face of that tool (the target after a real
// subtract, intersect or unite); when none of the tool's faces survives, its part is 0 (a subtract
// that only touched).
EDSPS_API PK_ERROR_code_t PK_GROUP_create_from_entities(PK_ENTITY_t part, int group_class, int n,
                                                        const PK_ENTITY_t* entities, PK_ENTITY_t* group);
// The body holding the group's regions; 0 when it has none any more.
EDSPS_API PK_ERROR_code_t PK_GROUP_ask_part(PK_ENTITY_t group, PK_ENTITY_t* part);

// Instancing of tool faces (edspsInstance.cpp). The tracking record: version 1 and four flags,
// each 0 or 1, accepted and without effect (tags and attributes always follow as below).
typedef struct PK_FACE_instance_track_o_s {
    int o_t_version;            // 1
    unsigned char track_1;
    unsigned char track_2;
    unsigned char track_3;
    unsigned char track_4;
} PK_FACE_instance_track_o_t;
typedef struct PK_FACE_instance_tools_o_s {
    int o_t_version;                              // 4
    int function;                                 // 15903 unite, 15902 subtract
    const PK_FACE_instance_track_o_t* tracking;   // null: no tracking record
    int reserved_1;                               // 0
    int reserved_2;                               // 0
    unsigned char reserved_3;                     // false
    unsigned char reserved_4;                     // false
    unsigned char report_instances;               // fill the seed-face records of the result
    unsigned char reserved_5;                     // false
    int fence;                                    // 18212
    unsigned char reserved_6;                     // false
} PK_FACE_instance_tools_o_t;
// What one seed face became: the faces of the target made from its instances, each with the
// 0-based number of the transform that placed it. Both arrays FMALLO, null when n is 0.
typedef struct PK_FACE_instance_s {
    PK_ENTITY_t seed_face;
    int n_new_faces;
    PK_ENTITY_t* new_faces;
    int* instances;
} PK_FACE_instance_t;
typedef struct PK_FACE_instance_tools_r_s {
    int n_changed_faces;            // faces the target had that the instances cut into
    PK_ENTITY_t* changed_faces;     // FMALLO, null when none
    int n_instanced;                // seed faces with new faces in the target
    PK_FACE_instance_t* instanced;  // FMALLO, null when none
} PK_FACE_instance_tools_r_t;
// Places one copy of the tool faces under each transform and unites every copy with the
// target's body (function 15903) or subtracts it (15902), in one boolean and one commit step:
// the target keeps its tag and the tags of its untouched faces; the tool body is not changed.
// targets: faces of one solid body (they do not restrict the operation); tools: every face of
// one other solid body, in any order (a part of a body's faces: 9012). transforms: similarities
// (a rotation, a uniform scale, a translation, a reflection allowed; a general one: 9004); none
// at all changes nothing and succeeds. Each copy is checked before anything changes: it must
// lie in the size box (9004), share no volume with another copy (9111), and meet the target (a
// unite: touch or overlap it; a subtract: share volume with it; else 547); the result must be
// one solid (9112: a subtract that cuts the target into pieces, a unite that meets it only at
// an edge or a vertex). Every face made from a copy of a seed face is new and carries copies of
// the seed face's attributes (as COPYEN copies them; references a host keeps in them are the
// host's to count). With report_instances set the result lists, per seed face in the order
// given, the new faces made from its copies (in the order of the transforms) with their
// transform's number; seed faces of which nothing is left (a face lying on the target,
// swallowed by a unite) are not listed. Always listed: the target's faces (their tags after the call, kernel order) that the
// copies cut into or split. The result's arrays are the caller's (PK_MEMORY_free). Faults: 9001,
// 9002, 9003 (null options or result, null arrays with counts), 9004 (n_transforms below 0,
// other tokens or versions, tool faces of the target's body, tracking flags other than 0 or 1),
// 9010.
EDSPS_API PK_ERROR_code_t PK_FACE_instance_tools(int n_targets, const PK_ENTITY_t* targets, int n_tools,
                                                 const PK_ENTITY_t* tools, int n_transforms,
                                                 const PK_ENTITY_t* transforms,
                                                 const PK_FACE_instance_tools_o_t* options,
                                                 PK_FACE_instance_tools_r_t* result);
// Splits a solid into manifold bodies (edspsManifold.cpp), one per lump (solids that meet only
// at edges or vertices, as a non-manifold boolean leaves them): the first lump stays the body (its
// tag kept), the others become new bodies with topology of their own, their entities keeping
// their tags and attributes; bodies receives them all, the body first (FMALLO array; may be null).
// A body of one lump is already manifold: it is the one result, unchanged. Faults: 9001, 9002 (not
// a solid), 9003.
EDSPS_API PK_ERROR_code_t PK_BODY_make_manifold_bodies(PK_ENTITY_t body, int* n_bodies, PK_ENTITY_t** bodies);

// ---- Face deletion, regions, imprints, trims and general transforms (trim helper) ---------
#ifndef EDSPS_PK_INTERVAL_DEFINED
#define EDSPS_PK_INTERVAL_DEFINED
// A parameter interval [value[0], value[1]].
typedef struct PK_INTERVAL_s {
    double value[2];
} PK_INTERVAL_t;
#endif
// The parameter interval of a curve (a trimmed curve: its trim range; unbounded: +-2e100). Faults:
// 9002.
EDSPS_API PK_ERROR_code_t PK_CURVE_ask_interval(PK_ENTITY_t curve, PK_INTERVAL_t* interval);

typedef struct PK_FACE_delete_o_s {
    int o_t_version;            // 1
    int heal_action;            // 18084 heal by growing the neighbours, 18083 heal by capping
                                // (else by growing), 18085 no healing
    PK_LOGICAL_t allow_failure; // a heal that fails leaves that body unchanged, state 13403
    int reserved;               // 0
} PK_FACE_delete_o_t;
// Deletes faces of one body as DELFAS does: heal_action 18084 heal by growing the neighbours, 18083
// cap (healed by growing), 18085 no healing; allow_failure as 13306 (a heal that fails leaves that
// body unchanged, state 13403). The result bodies (the faces' body first) and one state each (13401
// done, 13403 failed) in FMALLO arrays. Faults: as DELFAS.
EDSPS_API PK_ERROR_code_t PK_FACE_delete(int n_faces, const PK_ENTITY_t* faces, const PK_FACE_delete_o_t* options,
                                         int* n_bodies, PK_ENTITY_t** bodies, int** states);
// Deletes a face of a sheet body, in place, without healing: the other faces keep their tags, the
// edges and vertices only the face used die. Faults: 9002 (not a face; its body is not a sheet),
// 9004 (the sheet's only face). Nothing changes on a fault.
EDSPS_API PK_ERROR_code_t PK_FACE_delete_from_sheet_body(PK_ENTITY_t face);

// Puts the bodies into the region (a void region of its body): they become further lumps of the
// region's body (one compound) and die; their faces, edges and vertices move in with their tags. A
// solid may not share volume with the body's material. Faults: 9004 (a solid region, an overlap,
// duplicates), 9002.
EDSPS_API PK_ERROR_code_t PK_REGION_combine_bodies(PK_REGION_t region, int n_bodies, const PK_ENTITY_t* bodies);

// Imprints an edge of the curve over the interval where it lies on the body's faces (within 1e-6,
// the fuzzy value), in place; the new edges and every piece of each face it split (kernel order) in
// FMALLO arrays. Faults: 9002 (a foreign curve), 9004 (an empty or unbounded interval).
EDSPS_API PK_ERROR_code_t PK_BODY_imprint_curve(PK_ENTITY_t body, PK_ENTITY_t curve, PK_INTERVAL_t interval,
                                                int* n_new_edges, PK_ENTITY_t** new_edges, int* n_new_faces,
                                                PK_ENTITY_t** new_faces);
// Projects each bounded curve along the line of the direction (both ways) onto every face it
// shadows (BRepProj_Projection) and imprints it, in place; the new edges in an FMALLO array (null
// when none); none shadowed: 0 and no change. A tolerance above 1e-7 is the fuzzy value. Faults:
// 9002, 9003, 9004.
EDSPS_API PK_ERROR_code_t PK_BODY_imprint_curves_vector(PK_ENTITY_t body, int n_curves, const PK_ENTITY_t* curves,
                                                        double tolerance, const double direction[3],
                                                        int* n_new_edges, PK_ENTITY_t** new_edges);
// Projects each bounded curve onto the body's faces along their normals and imprints it, in place:
// a curve lying on a face's surface (within the tolerance, 1e-8 at least, at 24 sampled points)
// imprints as it is, any other through BRepOffsetAPI_NormalProjection; the new edges in an FMALLO
// array (null when none); a curve whose projection misses the body adds nothing. A tolerance above
// 1e-7 is the fuzzy value. Faults: 9002 (a foreign curve), 9003, 9004 (no curves, a negative
// tolerance, an unbounded curve). Nothing changes on a fault.
EDSPS_API PK_ERROR_code_t PK_BODY_imprint_curves_normal(PK_ENTITY_t body, int n_curves, const PK_ENTITY_t* curves,
                                                        double tolerance, int* n_new_edges, PK_ENTITY_t** new_edges);

// A transform from a general 4 x 4 matrix, row by row: p -> (M p + T) / w with any invertible 3 x 3
// block M (non-uniform scales and shears allowed), T column 3, w = matrix[15]; the perspective
// terms of row 3 must be 0. PK_TRANSF_transform of such transforms multiplies the matrices (the
// second's on the left). Faults: 9004 (singular, w 0, perspective, not finite). A transform is
// not geometry: the size box is checked where it is applied.
EDSPS_API PK_ERROR_code_t PK_TRANSF_create(const double matrix[16], PK_ENTITY_t* transf);
// Transforms the body in place by any transform of PK_TRANSF_create: a similarity as APPTRA; else
// BRepBuilderAPI_GTransform, for any invertible block (non-uniform scales, shears): it converts
// every face and edge to B-spline geometry before it maps the poles. Tags, order and attributes
// stay; a hidden profile edge of a full-turn spin that is no longer part of the body's shape has
// no image and dies. tolerance is not read (Open CASCADE's conversion picks its own precision).
// Faults: 9004 (perspective terms; a result that leaves the size box: the body's bounding box must
// map within 2e5 of the origin in each coordinate, then the result must lie inside the box; the
// body stays as it was).
EDSPS_API PK_ERROR_code_t PK_BODY_transform(PK_ENTITY_t body, PK_ENTITY_t transf, double tolerance);

// The laminar edges (shown edges of one face) of a sheet or general body chained end to start into
// loops, from each loop's first edge in kernel order: n_loops, per loop its edge count and its
// edges in chain order. n_edges is an FMALLO array of n_loops ints, edges an FMALLO array of
// n_loops FMALLO arrays; the caller frees each and then both. A body without laminar edges: 0
// loops, null arrays. Faults: 9002.
EDSPS_API PK_ERROR_code_t PK_BODY_find_laminar_edges(PK_ENTITY_t body, int* n_loops, int** n_edges,
                                                     PK_ENTITY_t*** edges);

// Trims a sheet or general body at the edges (edges of the body, new ones from an imprint
// included): keep 1 keeps the faces reached from the given faces without crossing a given edge and
// deletes the others; keep 0 deletes those reached and keeps the others; the rest is deleted as by
// DELFAS 13304 but stays one body. Nothing to delete: nothing changes. Faults: 9002, 9004
// (everything deleted, entities of another body).
EDSPS_API PK_ERROR_code_t PK_BODY_trim(PK_ENTITY_t body, int n_edges, const PK_ENTITY_t* edges, int n_faces,
                                       const PK_ENTITY_t* faces, int keep);
// Imprints an edge of the curve over the interval into the void region of a minimum or wire body,
// in place: its ends join vertices of the body within 1e-7 (else they are new; a minimum body's
// vertex stays only when an end joins it). When the body's edges then make one closed loop, a face
// on the loop's plane is made and the body becomes a sheet of that face. new_edges receives the
// edge, new_faces the face when one was made (FMALLO arrays, null when empty). Faults: 9002 (not a
// region; a foreign curve), 9003, 9004 (a solid region; an interval empty, not finite, outside a
// bounded curve's range or shorter than 1e-8; an edge reaching outside the size box), 9010 (the
// edge closes a loop that no plane fits), 9012 (a region of a sheet, solid or general body).
// Nothing changes on a fault.
EDSPS_API PK_ERROR_code_t PK_REGION_imprint_curve(PK_REGION_t region, PK_ENTITY_t curve, PK_INTERVAL_t interval,
                                                  int* n_new_edges, PK_ENTITY_t** new_edges, int* n_new_faces,
                                                  PK_ENTITY_t** new_faces);

// Deletes a loop other than the peripheral one from the face of a sheet body, in place: the
// hole is filled (the face keeps its tag, the loop's edges and their vertices die, the other
// loops stay). Faults: 9002 (not a loop; the face's body is not a sheet), 9004 (the face's
// peripheral loop), 9010 (the face could not be rebuilt). Nothing changes on a fault.
EDSPS_API PK_ERROR_code_t PK_LOOP_delete_from_sheet_body(PK_ENTITY_t loop);

// ---- Sheet primitives (edspsSheets) ----------------------------------------------------------
// A placement: a location, the axis (normal) and a reference direction across it.
typedef struct PK_AXIS2_sf_s {
    double location[3];
    double axis[3];
    double ref_direction[3];
} PK_AXIS2_sf_t;
// A planar sheet of one face: an x by y rectangle centred at the location, x along the reference
// direction, its normal along the axis. Faults: 9004 (x or y at or below 1e-8, above 1e5 or not
// finite; a null or not finite axis or reference direction, or one along the other; a location
// outside the size box; a rectangle reaching outside the box; nothing is made), 9003.
EDSPS_API PK_ERROR_code_t PK_BODY_create_sheet_rectangle(double x, double y, const PK_AXIS2_sf_t* basis_set,
                                                         PK_ENTITY_t* body);
// A planar disc (one ring edge) of the radius about the location, normal along the axis. Faults:
// 9004 (a radius at or below 1e-8, above 1e5 or not finite; a null or not finite axis or reference
// direction, or one along the other; a location outside the size box; a disc reaching outside the
// box; nothing is made), 9003.
EDSPS_API PK_ERROR_code_t PK_BODY_create_sheet_circle(double radius, const PK_AXIS2_sf_t* basis_set,
                                                      PK_ENTITY_t* body);
// A general body (type 5605) of copies of faces of one body (edspsBodyMakers.cpp): one compound
// of the copies, sharing the edges the faces share, each facing the way of its face; the copies
// carry every attribute of the faces and of their edges and vertices. Faults: 9001, 9002, 9003,
// 9004 (no faces, a face given twice, faces of two bodies).
EDSPS_API PK_ERROR_code_t PK_TOPOL_make_general_body(int n_topols, const PK_ENTITY_t* topols, PK_ENTITY_t* body);

// ---- Edge queries (edspsEdgeQueries.cpp), face boxes, surface sheets, fitting (edspsFaceFit.cpp)
typedef struct PK_UVBOX_s {
    double param[4];  // u low, v low, u high, v high
} PK_UVBOX_t;
// Smooth: the edge has two faces whose outward normals agree within the angle tolerance (radians,
// at least 1e-6) at nine points along it. An edge with fewer than two faces is not smooth. Faults:
// 9002, 9004.
EDSPS_API PK_ERROR_code_t PK_EDGE_is_smooth(PK_ENTITY_t edge, double tolerance, PK_LOGICAL_t* smooth);
// The parameter interval of the edge on its curve (the routine interface's parameters). Faults:
// 9002, 9010 (no curve).
EDSPS_API PK_ERROR_code_t PK_EDGE_find_interval(PK_ENTITY_t edge, PK_INTERVAL_t* interval);
// The least radius of curvature of the curve over the interval (sampled, then refined): n_radii 0
// for a straight curve, else 1 (equal minima: the first), with the radius, the position and its
// parameter. Faults: 9002, 9004 (an empty interval).
EDSPS_API PK_ERROR_code_t PK_CURVE_find_min_radius(PK_ENTITY_t curve, PK_INTERVAL_t interval, int* n_radii,
                                                   double* radius, double position[3], double* parameter);
typedef struct PK_EDGE_check_o_s {
    int o_t_version;  // 1
    int max_faults;   // at most this many faults (0: no limit)
    int checks[4];    // check tokens 18284 (geometry), 18291 (vertices on the curve), 18300 (curve
                      // on the faces), 18310 (size); 0 skips a slot
} PK_EDGE_check_o_t;
// Checks an edge (null options: all four checks): 18284 geometry (BRepCheck_Analyzer), 18291
// vertices on the curve, 18300 curve on its faces (same-parameter deviation above the edge
// tolerance), 18310 length below 1e-7. One fault per failed check (state: the check's token;
// entity_1 the edge, entity_2 the vertex or face at fault or 0), at most max_faults, into an FMALLO
// array (null when none). Faults: 9002, 9004.
EDSPS_API PK_ERROR_code_t PK_EDGE_check(PK_ENTITY_t edge, const PK_EDGE_check_o_t* options, int* n_faults,
                                        PK_check_fault_t** faults);
// The face's (u low, v low, u high, v high) box over its boundary (BRepTools::UVBounds). Faults:
// 9002.
EDSPS_API PK_ERROR_code_t PK_FACE_find_uvbox(PK_ENTITY_t face, PK_UVBOX_t* uvbox);
// A new sheet body of one face on a copy of the surface over the (u, v) box: a periodic direction
// may start anywhere and spans at most one period; a bounded one stays within the surface's range.
// Faults: 9002, 9004 (an empty or not finite box, one outside those ranges, a box that takes the
// face outside the size box).
EDSPS_API PK_ERROR_code_t PK_SURF_make_sheet_body(PK_ENTITY_t surf, PK_UVBOX_t uvbox, PK_ENTITY_t* body);
// Fits a surface to the face: a face with its surface keeps it (18102); a face without one (or with
// its surface detached) gets the plane fitted to its boundary (18101; 18103 when none fits, nothing
// changes). Faults: 9002, 9004.
EDSPS_API PK_ERROR_code_t PK_FACE_attach_surf_fitting(PK_ENTITY_t face, PK_LOGICAL_t local_check, int* result);
// Parameter boxes and curvature extremes (edspsSurfaceRadii.cpp).
// The surface's own (u low, v low, u high, v high) box; an end the surface does not bound (a
// plane's u and v, a cylinder's v) reads -1e100 or 1e100. Faults: 9002.
EDSPS_API PK_ERROR_code_t PK_SURF_ask_uvbox(PK_ENTITY_t surf, PK_UVBOX_t* uvbox);
// Whether the face is exactly its (u, v) box: one loop whose every edge runs along a side of the
// box (a rectangle of a plane, a full turn of a cylinder between two circles). The box goes to
// uvbox when given. Faults: 9002, 9003, 9010.
EDSPS_API PK_ERROR_code_t PK_FACE_is_uvbox(PK_ENTITY_t face, PK_LOGICAL_t* is_uvbox, PK_UVBOX_t* uvbox);
// The smallest radii of curvature of the surface over the (u, v) box: of the curvatures that bend
// away from the surface normal (negative radius; a convex cylinder of radius r with outward normal
// gives -r) and of those that bend towards it (positive), each the smallest in size over the box;
// n_radii 0, 1 or 2 of them, the smaller in size first, each with its position and (u, v). A flat
// surface gives 0. Found by a sampled search refined about the best sample, so a radius varying
// over the box is exact to about 1e-9 of the box. Faults: 9002, 9003, 9004 (a box not finite,
// inverted or reaching 1e100).
EDSPS_API PK_ERROR_code_t PK_SURF_find_min_radii(PK_ENTITY_t surf, PK_UVBOX_t uvbox, int* n_radii,
                                                 double radii[2], double positions[2][3], double params[2][2]);
// Neutral sheets (edspsNeutralSheet.cpp).
// The untrimmed mid sheet between two faces a wall thickness apart: for parallel planes distance
// apart the mid plane, for coaxial cylinders whose radii differ by distance the full turn of the
// mid cylinder; the sheet (one face, facing as face1) overhangs the projections of both faces by
// 1 %. The faces may be of different bodies. Faults: 9002, 9003, 9004 (the same face twice; a
// distance not positive or not finite; faces not offset from each other by the distance within
// 1e-6), 9012 (other kinds of surface); sheet is 0 on a fault.
EDSPS_API PK_ERROR_code_t PK_FACE_create_neutral_sheet(PK_ENTITY_t face1, PK_ENTITY_t face2, double distance,
                                                       PK_ENTITY_t* sheet);
// One pair of opposite face sets of a body and the untrimmed neutral sheet between them.
typedef struct PK_BODY_neutral_pair_s {
    int n_faces_a;
    const PK_ENTITY_t* faces_a;
    int n_faces_b;
    const PK_ENTITY_t* faces_b;
    PK_ENTITY_t sheet;
    int reserved;  // 0
} PK_BODY_neutral_pair_t;
// A face of a trimmed neutral sheet and the faces of set A and of set B it lies between (FMALLO
// arrays, freed by the caller).
typedef struct PK_BODY_neutral_face_s {
    PK_ENTITY_t face;
    int n_faces_a;
    PK_ENTITY_t* faces_a;
    int n_faces_b;
    PK_ENTITY_t* faces_b;
} PK_BODY_neutral_face_t;
// Trims each pair's sheet in place (edspsNeutralTrim.cpp) to its part inside the solid body
// (BRepAlgoAPI_Common, fuzzy value the tolerance, at least 1e-7; the sheet keeps its tag on the
// largest piece). A piece of the sheet lies between the sets where the body's faces first met along
// its normal, one each way, are one of set A and one of set B (found at a 7 x 7 grid of points
// inside the piece); each piece with such points gets a record naming those faces of either set,
// pieces without stay in the sheet unnamed. A pair with no piece between its sets gets trimmed 0,
// and its sheet is deleted. Outputs per pair (arrays of n_pairs the caller holds): trimmed, states
// (0), n_faces and faces (an FMALLO array of n_faces records, null when none). Faults: 9001, 9002,
// 9003, 9004 (no pairs; an empty face set or faces of another body; a sheet that is not a sheet
// body or is given twice; a negative tolerance), 9010, 9012 (a body that is not a solid). Nothing
// changes on a fault.
EDSPS_API PK_ERROR_code_t PK_BODY_trim_neutral_sheets(PK_ENTITY_t body, int n_pairs, const PK_BODY_neutral_pair_t* pairs,
                                                      double tolerance, PK_ENTITY_t* trimmed, int* states, int* n_faces,
                                                      PK_BODY_neutral_face_t** faces);

// ---- B-curves (edspsBcurve.cpp) -----------------------------------------------------------
typedef struct PK_BCURVE_join_o_s {
    int version;    // 1
    int option1;    // accepted, no effect
    int option2;    // accepted, no effect
    double gap;     // largest distance between one curve's end and the next curve's start
} PK_BCURVE_join_o_t;
// One new B-curve running through the curves in the order and sense given
// (GeomConvert_CompCurveToBSplineCurve, each curve appended after the last, parameters kept);
// each curve a B-curve or another bounded curve (taken in B-curve form as OUBSCU gives it).
// join_params (an array for the caller, n_curves + 1 values): the result's parameter at the start
// of each piece, then its end. Faults: 9002, 9003, 9004 (fewer than two curves, version, a gap not
// positive, a curve whose start lies farther than gap from the end of the one before: the list
// is not in order or a curve runs backwards), 9010.
EDSPS_API PK_ERROR_code_t PK_BCURVE_join(int n_curves, const PK_ENTITY_t* curves, const PK_BCURVE_join_o_t* options,
                                         PK_ENTITY_t* bcurve, int* n_join_params, double** join_params);

typedef struct PK_BCURVE_make_matched_o_s {
    int version;  // 1
} PK_BCURVE_make_matched_o_t;
// New B-curves, one per curve into matched[0 .. n_bcurves), sharing degree, knots and control-point
// count, each of the same shape as its curve (GeomFill_Profiler: degrees raised to the highest,
// parameters mapped onto the first curve's range, every curve's knots inserted into all; the
// input curves are unchanged). Periodic results when every curve is periodic. Faults: 9002 (not a
// B-curve), 9003, 9004 (fewer than two curves, version), 9010.
EDSPS_API PK_ERROR_code_t PK_BCURVE_make_matched(int n_bcurves, const PK_ENTITY_t* bcurves,
                                                 const PK_BCURVE_make_matched_o_t* options, PK_ENTITY_t* matched);

// ---- SP-curves (edspsSpcurve.cpp) ---------------------------------------------------------
// The interior knots of a B-curve where its tangent direction jumps (knots of multiplicity at
// least the degree whose one-sided first derivatives differ by more than 1e-6 rad, or vanish),
// ascending: their number into n_breaks and, when breaks is given, an array of them (FMALLO;
// PK_MEMORY_free; null when there is none). Faults: 9001, 9002 (not a B-curve), 9003.
EDSPS_API PK_ERROR_code_t PK_BCURVE_find_g1_discontinuity(PK_ENTITY_t bcurve, int* n_breaks, double** breaks);

} // extern "C"

// ---- Curve forms (edspsCurveForms.cpp), transforms (edspsTransforms.cpp), curve intervals ------
extern "C" {
// The parametrisation of a curve: param->range its interval (a trimmed curve: its trim range;
// unbounded ends +-2e100), periodic 18021 / 18020, closed, degenerate both false. Faults: 9002, 9003.
EDSPS_API PK_ERROR_code_t PK_CURVE_ask_param(PK_ENTITY_t curve, PK_PARAM_sf_t* param);
// A new B-curve (3005) of the curve over the interval (parameters of this interface; a periodic
// curve may run past its seam). Lines, conics, B-curves and trimmed pieces of them convert exactly
// (as CRCUPC converts a piece; the whole of a periodic curve keeps its periodic form) and
// *exactness is 1; any other curve is approximated within tolerance (GeomConvert_ApproxCurve, C2,
// up to 200 segments of degree at most 9) and *exactness is 0. exactness may be null. option2 and
// option1 are accepted with any value; this kernel's conversion does not depend on them. Faults:
// 9002, 9003, 9004 (an empty or non-finite interval, one outside a non-periodic curve, a tolerance
// that is not positive), 9010 (the approximation does not meet the tolerance).
EDSPS_API PK_ERROR_code_t PK_CURVE_make_bcurve(PK_ENTITY_t curve, PK_INTERVAL_t interval, PK_LOGICAL_t option2,
                                               PK_LOGICAL_t option1, double tolerance, PK_ENTITY_t* bcurve,
                                               int* exactness);
// The 4 x 4 matrix of a transform, row by row, as transformMatrix stores it: the matrix
// PK_TRANSF_create or CRETFM took, else that of the similarity (w = 1 / scale). Faults: 9002, 9003.
EDSPS_API PK_ERROR_code_t PK_TRANSF_ask(PK_ENTITY_t transf, double matrix[16]);
// The interval of the curve between two positions on it (each within 1e-6 of the curve): their
// parameters, ordered as SCRIBE orders a range (positions within 1e-7 on a closed curve give the
// whole curve, on a periodic curve the range runs on past the seam, else the lower parameter comes
// first), on a trimmed curve those of its basis. Any curve, lines included (edspsCurveInterval.cpp).
// Faults: 9001, 9002 (not a curve, or foreign), 9003, 9004 (a position off the curve or not finite).
EDSPS_API PK_ERROR_code_t PK_CURVE_find_vector_interval(PK_ENTITY_t curve, const double position1[3],
                                                        const double position2[3], PK_INTERVAL_t* interval);
}

// ---- Blend surfaces of bare surfaces (edspsSurfaceBlend.cpp) ------------------------------
extern "C" {
typedef struct PK_SURF_blend_vec_s {
    double coord[3];
} PK_SURF_blend_vec_t;
typedef struct PK_SURF_create_blend_o_s {
    int o_t_version;              // 1
    PK_LOGICAL_t have_option1;    // with its three doubles
    double option1[3];
    PK_LOGICAL_t have_option2;    // with its six doubles
    double option2[6];
} PK_SURF_create_blend_o_t;
// A new rolling-ball blend surface of two surfaces: the tube of radius |distance1| swept along
// the ball's centre line, where surf1 offset by distance1 meets surf2 offset by distance2 (the
// signs pick the side of each surface; Geom_OffsetSurface, GeomAPI_IntSS). Of several branches
// the one nearest point is taken; a straight one is bounded by the size box. The line runs along
// direction where direction says which way, and the tube (GeomFill_Pipe within 1e-6, a B-surface)
// touches each surface along the ball's contact curve. options may be null; the two option flags
// and their data are accepted with any value, this kernel's blend does not depend on them.
// Faults: 9001, 9002 (not surfaces), 9003, 9004 (o_t_version not 1; a distance zero, not finite
// or past the size box; |distance1| and |distance2| different; point outside the size box or
// direction not finite), 9010 (the offsets do not meet, or no tube could be swept).
EDSPS_API PK_ERROR_code_t PK_SURF_create_blend(PK_ENTITY_t surf1, double distance1, PK_ENTITY_t surf2,
                                               double distance2, PK_SURF_blend_vec_t point,
                                               PK_SURF_blend_vec_t direction,
                                               const PK_SURF_create_blend_o_t* options, PK_ENTITY_t* blend);
}

// ---- Planar curve blends: crossings, sweeps and face blends (edspsCurveBlend.cpp) ------------
extern "C" {
// A new free curve running the other way over the same point set (Geom_Curve::Reversed: the
// parameter t becomes first + last - t for a bounded curve, -t for a line). Faults: 9001, 9002
// (not a curve, or foreign), 9003.
EDSPS_API PK_ERROR_code_t PK_CURVE_make_curve_reversed(PK_ENTITY_t curve, PK_ENTITY_t* reversed);
// The KI parameter of a parameter of this interface; this kernel uses one parametrisation for
// both, so the value is returned unchanged. Faults: 9001, 9002, 9003.
EDSPS_API PK_ERROR_code_t PK_CURVE_convert_parm_to_ki(PK_ENTITY_t curve, double t, double* ki_t);

typedef struct PK_CURVE_intersect_curve_o_s {
    int version;           // 1 (in a plane) or 2 (in space)
    int reserved[4];       // 0
    PK_ENTITY_t plane;     // the plane both curves lie in (required by version 1), 0 otherwise
} PK_CURVE_intersect_curve_o_t;
// The crossings of curve 1 over interval 1 with curve 2 over interval 2, both lying in the
// options' plane (each curve is mapped into the plane's frame, GeomAPI::To2d, and the pieces
// intersected by Geom2dAPI_InterCurveCurve within 1e-7; touching ends count). Sorted by the
// parameter on curve 1; points (3 per crossing), parameters on each curve and kinds (23101 a
// crossing point) in FMALLO arrays (null when none; each output array may be null). Faults:
// 9001, 9002, 9003, 9004 (version, no plane, an empty or unbounded interval, a curve off the
// plane by more than 1e-6), 9012 (curves not in a common plane).
// Version 2 with plane 0 intersects the curves in space instead: a crossing is where the pieces
// come within 1e-6 of each other (GeomAPI_ExtremaCurveCurve, and each piece's ends projected onto
// the other), one per parameter on curve 1; the point is curve 1's. Version 2 with a plane is
// version 1.
EDSPS_API PK_ERROR_code_t PK_CURVE_intersect_curve(PK_ENTITY_t curve1, PK_INTERVAL_t interval1, PK_ENTITY_t curve2,
                                                   PK_INTERVAL_t interval2, const PK_CURVE_intersect_curve_o_t* options,
                                                   int* n_crossings, double** points, double** params1,
                                                   double** params2, int** kinds);
// A new sheet body: the wire body's edges swept along the vector (BRepPrimAPI_MakePrism); the
// wire body is unchanged. Faults: 9001, 9002 (not a wire body), 9003, 9004 (a null vector), 9010.
EDSPS_API PK_ERROR_code_t PK_BODY_sweep(PK_ENTITY_t body, const double vector[3], PK_ENTITY_t* sheet);
// The face's surface and whether the face's normal runs with it (1; 0 for a reversed face).
// Faults: 9001, 9002, 9003.
EDSPS_API PK_ERROR_code_t PK_FACE_ask_oriented_surf(PK_ENTITY_t face, PK_ENTITY_t* surface, PK_LOGICAL_t* orientation);
// The (u, v) of the surface point nearest to point (GeomAPI_ProjectPointOnSurf). Faults: 9001,
// 9002, 9003, 9010 (no projection).
EDSPS_API PK_ERROR_code_t PK_SURF_parameterise_vector(PK_ENTITY_t surface, const double point[3], double uv[2]);
// The surface point at (u, v) and its unit normal (GeomLProp_SLProps). Only the point itself is
// evaluated here: n_u_derivs and n_v_derivs must be 0, triangular is ignored. Faults: 9001,
// 9002, 9003, 9004 (derivatives asked), 9010 (no normal there).
EDSPS_API PK_ERROR_code_t PK_SURF_eval_with_normal(PK_ENTITY_t surface, const double uv[2], int n_u_derivs,
                                                   int n_v_derivs, PK_LOGICAL_t triangular, double point[3],
                                                   double normal[3]);

typedef struct PK_blend_side_o_s {
    int defined;        // 1
    int kind;           // 8500 BLEND_SIDE_FACE
    int reserved[2];    // 0
} PK_blend_side_o_t;
typedef struct PK_FACE_make_blend_o_s {
    int version;                     // 2
    int shape;                       // 17402 BLEND_SHAPE_ROUND
    int size_kind;                   // 18480 BLEND_SIZE_RADIUS
    int radius_kind;                 // 18490 BLEND_RADIUS_CONSTANT
    double radius;                   // the blend radius, > 0
    double reserved1[2];             // 0
    PK_blend_side_o_t sides[3];      // three equal records {1, 8500}
    int reserved2[2];                // 0
    int walls;                       // 21020 BLEND_WALLS_NONE
    int trim;                        // 21030 BLEND_TRIM_NONE
    int reserved3[2];                // 0
    double tolerance;                // 1e-8
    PK_LOGICAL_t tolerance_set;      // 1
    double help_point[3];            // a point near where the blend is wanted
    PK_LOGICAL_t help_point_only;    // 0
    int output;                      // 18410 BLEND_OUTPUT_SHEET
    PK_LOGICAL_t reserved4[2];       // 0
} PK_FACE_make_blend_o_t;
// A constant-radius round between the faces of two sheets swept along one direction d (planes,
// cylinders and linear extrusions), made as a
// new sheet body holding one cylindrical face (axis along d). On the plane through the help point
// normal to d, each face's section is its edge nearest that plane that does not run along d;
// each section is offset by the radius to one side of its face (sense 1: behind the face, against
// its normal; 0: in front), the offsets intersected (Geom2dAPI_InterCurveCurve), and the crossing
// nearest the help point is the blend's axis; its feet on the two sections are the tangent lines.
// The face spans the shorter arc between them and the height shared by both faces along d. bodies
// (FMALLO) receive the blend sheet; status 17451 when it was made, else 17452 (no round of that
// radius on those sides) with no body. One face per side only. Faults: 9001, 9002 (not faces),
// 9003, 9004 (version, radius, face counts other than 1, tokens other than the listed ones),
// 9012 (faces that are not swept along one common direction).
EDSPS_API PK_ERROR_code_t PK_FACE_make_blend(int n_faces1, const PK_ENTITY_t* faces1, int n_faces2,
                                             const PK_ENTITY_t* faces2, PK_LOGICAL_t sense1, PK_LOGICAL_t sense2,
                                             const PK_FACE_make_blend_o_t* options, int* n_bodies,
                                             PK_ENTITY_t** bodies, int* status);
}

// ---- Trimmed sheets: edge and curve enquiries, B-surface forms (edspsTrimmedSheet.cpp) --------
extern "C" {
// The edge's tolerance (BRep_Tool::Tolerance; the default is 1e-7). Faults: 9001, 9002.
EDSPS_API PK_ERROR_code_t PK_EDGE_ask_precision(PK_ENTITY_t edge, double* precision);
// The edge's curve (its tag, as OUGEEF gives it; 0 with class 0 for an edge without a curve), the
// curve's class, the points at the curve's start and end of the edge (ends, six doubles, may be
// null), with want_interval the edge's interval on the curve, and sense 1 (edges run with their
// curves). Faults: 9001, 9002, 9003 (want_interval without interval).
EDSPS_API PK_ERROR_code_t PK_EDGE_ask_geometry(PK_ENTITY_t edge, PK_LOGICAL_t want_interval, PK_ENTITY_t* curve,
                                               PK_CLASS_t* curve_class, double ends[6], PK_INTERVAL_t* interval,
                                               PK_LOGICAL_t* sense);
typedef struct PK_SPCURVE_sf_s {
    PK_ENTITY_t surf;   // the surface the SP-curve lies on
    PK_ENTITY_t curve;  // its (u, v) B-spline as a B-curve (3005) in the plane z = 0
} PK_SPCURVE_sf_t;
// An SP-curve's surface and parameter-space curve: the B-curve is made at the first ask and the
// same tag answers while both live (CRSPTC reads it as parameter-space data). Faults: 9001, 9002
// (not an SP-curve), 9003, 9010 (its surface is no longer an entity).
EDSPS_API PK_ERROR_code_t PK_SPCURVE_ask(PK_ENTITY_t spcurve, PK_SPCURVE_sf_t* spcurve_sf);
typedef struct PK_BCURVE_sf_s {
    int degree;
    int n_vertices;
    int vertex_dim;           // 3, or 4 for a rational curve (x, y, z, w: points unweighted)
    PK_LOGICAL_t is_rational;
    int periodic;             // 18020 not periodic, 18021 periodic
    PK_LOGICAL_t closed;
    int n_knots;              // distinct knots
    double* vertex;           // n_vertices x vertex_dim (FMALLO; PK_MEMORY_free)
    double* knot;             // n_knots distinct knots (FMALLO)
    int* knot_mult;           // their multiplicities (FMALLO)
} PK_BCURVE_sf_t;
// A B-curve's (3005) data. Faults: 9001, 9002 (not a B-curve), 9003.
EDSPS_API PK_ERROR_code_t PK_BCURVE_ask(PK_ENTITY_t bcurve, PK_BCURVE_sf_t* bcurve_sf);
// A new free B-surface (4006) of the surface over the box (u low, v low, u high, v high): the
// exact form where there is one (GeomConvert: planes, cylinders, cones, spheres, tori, extrusions
// and revolutions of conics and B-curves, B-surfaces), else a fit within tolerance
// (GeomConvert_ApproxSurface, C1, degree at most 9). option1 and option2 are accepted. Faults:
// 9001, 9002, 9003, 9004 (an empty or non-finite box, a tolerance not positive), 9010 (no form
// within the tolerance), the size box.
EDSPS_API PK_ERROR_code_t PK_SURF_make_bsurf(PK_ENTITY_t surf, PK_UVBOX_t uvbox, int option1, int option2,
                                             double tolerance, PK_ENTITY_t* bsurf);
}

// ---- Sewing (edspsSewing.cpp) -----------------------------------------------------------------
extern "C" {
typedef struct PK_BODY_sew_bodies_o_s {
    int o_t_version;      // 3
    PK_LOGICAL_t option1;  // accepted
    PK_LOGICAL_t option2;  // accepted
    PK_LOGICAL_t option3;  // accepted
    int body_type;        // 18070: closed sewn shells become solids; 18071: sewn bodies stay sheets
    int treatment;        // 18076
} PK_BODY_sew_bodies_o_t;
// Sews the sheet bodies along boundaries that lie within gap_width of each other
// (BRepBuilderAPI_Sewing at that tolerance, through the commit step). Bodies whose faces end up in
// one sewn shell form a group: the group's first body (in the order given) keeps its tag and
// becomes the sewn result, the group's other bodies die; faces keep their tags and attributes.
// With 18070 each closed shell becomes a solid (faces outwards). A body that met no other one (and,
// with 18070, closed nothing) is unsewn: returned unchanged. sewn_bodies and unsewn_bodies are
// FMALLO arrays (null when empty) in the order of the bodies given; this kernel reports no problem
// entities (n_problems 0, problems null; both may be null). Faults: 5055 (a body that is not a
// sheet), 1041 (the sewing would give an edge of more than two faces; nothing changes), 9001,
// 9003, 9004 (no body, a body given twice, version, tokens, a gap width not positive or beyond the
// size box), 9010.
EDSPS_API PK_ERROR_code_t PK_BODY_sew_bodies(int n_bodies, const PK_ENTITY_t* bodies, double gap_width,
                                             const PK_BODY_sew_bodies_o_t* options, int* n_sewn_bodies,
                                             PK_ENTITY_t** sewn_bodies, int* n_unsewn_bodies,
                                             PK_ENTITY_t** unsewn_bodies, int* n_problems,
                                             PK_ENTITY_t** problems);
}
