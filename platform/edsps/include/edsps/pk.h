// The kernel's function interface: PK_ functions with C linkage. Each returns an error code,
// 0 on success, else a fault code of edsps/tokens.h; on error no output is written. Arrays
// returned belong to the caller: they are allocated through the frustrum's FMALLO and freed
// with PK_MEMORY_free (which calls FMFREE). No function throws.
#pragma once
#include "edsps/edspsExport.h"
#include "edsps/frustrum.h"

extern "C" {

typedef int PK_ERROR_code_t;
typedef int PK_LOGICAL_t;
typedef int PK_ENTITY_t;
typedef int PK_CLASS_t;

// ---- Session ------------------------------------------------------------------------------
// Registers the frustrum (copied); allowed before the session starts and only then.
EDSPS_API PK_ERROR_code_t PK_SESSION_register_frustrum(const PK_SESSION_frustrum_t* frustrum);

typedef struct PK_SESSION_start_o_s {
    int version;               // 1
    const char* journal_name;  // journal key ("vo") written through the frustrum, or null
    int rollback;              // 0: no rollback file
    int check_arguments;       // 1: arguments are checked (the stand-in always checks)
} PK_SESSION_start_o_t;
// Starts the session: calls FSTART, opens the journal when asked (guise 3, text).
EDSPS_API PK_ERROR_code_t PK_SESSION_start(const PK_SESSION_start_o_t* options);

typedef struct PK_SESSION_kernel_version_s {
    int version;
    int release;
    int build;
    int year;
    int month;
    int day;
} PK_SESSION_kernel_version_t;
EDSPS_API PK_ERROR_code_t PK_SESSION_ask_kernel_version(PK_SESSION_kernel_version_t* version);
EDSPS_API PK_ERROR_code_t PK_SESSION_set_check_continuity(PK_LOGICAL_t on);
EDSPS_API PK_ERROR_code_t PK_SESSION_ask_check_continuity(PK_LOGICAL_t* on);
EDSPS_API PK_ERROR_code_t PK_SESSION_set_general_topology(PK_LOGICAL_t on);

// ---- Memory -------------------------------------------------------------------------------
EDSPS_API PK_ERROR_code_t PK_MEMORY_alloc(int nbytes, void** block);
// Frees a block the kernel returned (null is ignored).
EDSPS_API PK_ERROR_code_t PK_MEMORY_free(void* block);

// ---- Entities -----------------------------------------------------------------------------
// is: true for a live entity, false for 0, a dead or an unknown tag (never an error).
EDSPS_API PK_ERROR_code_t PK_ENTITY_is(PK_ENTITY_t entity, PK_LOGICAL_t* is);
// The entity's own class (5004 face, 4001 plane, 5006 body, ...).
EDSPS_API PK_ERROR_code_t PK_ENTITY_ask_class(PK_ENTITY_t entity, PK_CLASS_t* cls);
// The entity's identifier: unique within its body, kept by copy and transmit.
EDSPS_API PK_ERROR_code_t PK_ENTITY_ask_identifier(PK_ENTITY_t entity, int* identifier);
EDSPS_API PK_ERROR_code_t PK_ENTITY_delete(int n, const PK_ENTITY_t* entities);
// Attributes of attdef on the entity (attdef 0: of every definition), in creation order.
EDSPS_API PK_ERROR_code_t PK_ENTITY_ask_first_attrib(PK_ENTITY_t entity, PK_ENTITY_t attdef,
                                                     PK_ENTITY_t* attrib);
EDSPS_API PK_ERROR_code_t PK_ENTITY_ask_attribs(PK_ENTITY_t entity, PK_ENTITY_t attdef, int* n,
                                                PK_ENTITY_t** attribs);
EDSPS_API PK_ERROR_code_t PK_ENTITY_delete_attribs(PK_ENTITY_t entity, PK_ENTITY_t attdef, int* n);

// ---- Parts --------------------------------------------------------------------------------
// Every attribute of attdef on the body and on its entities: the body's own first, then its
// entities' in kernel order (faces, loops, edges, vertices, then the rest), each in creation order.
EDSPS_API PK_ERROR_code_t PK_PART_ask_all_attribs(PK_ENTITY_t part, PK_ENTITY_t attdef, int* n,
                                                  PK_ENTITY_t** attribs);
// Filter of PK_PART_ask_attrib_owners: the attribute's int values of the field, and the
// context; non-zero accepts.
typedef int (*PK_ATTRIB_filter_f)(int* values, void* context);
// The owners of the attributes of attdef in the part that the filter accepts (every one when
// the filter is null), one per accepted attribute in the order of PK_PART_ask_all_attribs,
// so an owner can appear more than once. fieldCount: 1 passes field 0 to the filter.
// nRejected and nExamined receive the numbers of refused and examined attributes; options 0.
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
// Writes the parts (bodies) to the transmit file of key through the frustrum (guise 4).
EDSPS_API PK_ERROR_code_t PK_PART_transmit(int nparts, const PK_ENTITY_t* parts, const char* key,
                                           const PK_PART_transmit_o_t* options);

// ---- Attribute definitions and attributes --------------------------------------------------
typedef struct PK_ATTDEF_sf_s {
    const char* name;
    int attdef_class;          // 5801 or 5806
    int n_owner_types;
    const int* owner_types;    // classes that may own it (5004, 2003, ...)
    int n_field_types;
    const int* field_types;    // 5901 int, 5902 real, 5903 string
} PK_ATTDEF_sf_t;
EDSPS_API PK_ERROR_code_t PK_ATTDEF_create(const PK_ATTDEF_sf_t* sf, PK_ENTITY_t* attdef);
// attdef 0 when no definition has the name (not an error).
EDSPS_API PK_ERROR_code_t PK_ATTDEF_find(const char* name, PK_ENTITY_t* attdef);

// A new attribute with empty fields; several of one definition may sit on one owner.
EDSPS_API PK_ERROR_code_t PK_ATTRIB_create_empty(PK_ENTITY_t owner, PK_ENTITY_t attdef,
                                                 PK_ENTITY_t* attrib);
EDSPS_API PK_ERROR_code_t PK_ATTRIB_ask_owner(PK_ENTITY_t attrib, PK_ENTITY_t* owner);
EDSPS_API PK_ERROR_code_t PK_ATTRIB_ask_attdef(PK_ENTITY_t attrib, PK_ENTITY_t* attdef);
// Field access; field is 0-based and must be of the matching type.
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
EDSPS_API PK_ERROR_code_t PK_BODY_ask_faces(PK_ENTITY_t body, int* n, PK_ENTITY_t** faces);
EDSPS_API PK_ERROR_code_t PK_BODY_ask_edges(PK_ENTITY_t body, int* n, PK_ENTITY_t** edges);
EDSPS_API PK_ERROR_code_t PK_BODY_ask_vertices(PK_ENTITY_t body, int* n, PK_ENTITY_t** vertices);
EDSPS_API PK_ERROR_code_t PK_BODY_ask_first_face(PK_ENTITY_t body, PK_ENTITY_t* face);
EDSPS_API PK_ERROR_code_t PK_BODY_ask_first_edge(PK_ENTITY_t body, PK_ENTITY_t* edge);
// next is 0 after the last one.
EDSPS_API PK_ERROR_code_t PK_FACE_ask_next_in_body(PK_ENTITY_t face, PK_ENTITY_t* next);
EDSPS_API PK_ERROR_code_t PK_EDGE_ask_next_in_body(PK_ENTITY_t edge, PK_ENTITY_t* next);
EDSPS_API PK_ERROR_code_t PK_FACE_ask_body(PK_ENTITY_t face, PK_ENTITY_t* body);
EDSPS_API PK_ERROR_code_t PK_EDGE_ask_body(PK_ENTITY_t edge, PK_ENTITY_t* body);
EDSPS_API PK_ERROR_code_t PK_VERTEX_ask_body(PK_ENTITY_t vertex, PK_ENTITY_t* body);
EDSPS_API PK_ERROR_code_t PK_FACE_ask_edges(PK_ENTITY_t face, int* n, PK_ENTITY_t** edges);
EDSPS_API PK_ERROR_code_t PK_EDGE_ask_faces(PK_ENTITY_t edge, int* n, PK_ENTITY_t** faces);
// A ring edge has no vertices (both 0).
EDSPS_API PK_ERROR_code_t PK_EDGE_ask_vertices(PK_ENTITY_t edge, PK_ENTITY_t vertices[2]);
// The face's surface entity (its class is the surface kind, e.g. 4001).
EDSPS_API PK_ERROR_code_t PK_FACE_ask_surf(PK_ENTITY_t face, PK_ENTITY_t* surf);

// ---- Geometry -----------------------------------------------------------------------------
typedef struct PK_POINT_sf_s {
    double position[3];
} PK_POINT_sf_t;
EDSPS_API PK_ERROR_code_t PK_POINT_create(const PK_POINT_sf_t* sf, PK_ENTITY_t* point);
EDSPS_API PK_ERROR_code_t PK_POINT_ask(PK_ENTITY_t point, PK_POINT_sf_t* sf);
// Point and nderiv derivatives at t: (nderiv + 1) vectors of three reals.
EDSPS_API PK_ERROR_code_t PK_CURVE_eval(PK_ENTITY_t curve, double t, int nderiv, double* out);
// Point and derivatives at (u, v): (nu + 1) x (nv + 1) vectors, u varying fastest.
EDSPS_API PK_ERROR_code_t PK_SURF_eval(PK_ENTITY_t surf, double u, double v, int nu, int nv,
                                       double* out);

// ---- Imprint ------------------------------------------------------------------------------
// Imprints the plane's intersection with the body onto its faces, in place: faces and edges
// the plane crosses are split (the split rule keeps the tag on one piece). The new edges are
// returned (FMALLO array).
EDSPS_API PK_ERROR_code_t PK_BODY_imprint_plane(PK_ENTITY_t body, PK_ENTITY_t plane,
                                                double tolerance, int* n_edges,
                                                PK_ENTITY_t** edges);
// Imprints on the faces (all of one body), in place, the curves where the face normal makes
// the angle with the plane normal to the direction (angle 0: the silhouette seen along it).
// Gives the split faces with one flag each (0: normal leans towards the direction, 1: away)
// and the new edges (FMALLO arrays); no curve on the faces: 0, 0 and no change.
EDSPS_API PK_ERROR_code_t PK_FACE_imprint_curves_isocline(int n_faces, const PK_ENTITY_t* faces,
                                                          const double direction[3], double angle,
                                                          double tolerance, int* n_new_faces,
                                                          PK_ENTITY_t** new_faces, char** face_flags,
                                                          int* n_new_edges, PK_ENTITY_t** new_edges);

// ---- Tapers (edspsTaper.cpp) --------------------------------------------------------------
// Tapers each face (all of one body) about its hinge edge (edges[i], an edge of faces[i] in a
// plane normal to the direction) by angle (radians) with the pull direction, in place, as
// TAPFAS does about that plane: a face along the direction then makes the angle with it, the
// body growing against the direction. Faces keep their tags and attributes. tolerance: the
// taper tolerance.
// check 1: the result is checked (9013 when it fails; the body is as it was). 9004: no
// faces, a null direction, |angle| >= pi/2, an edge not on its face; 9010: the taper failed.
EDSPS_API PK_ERROR_code_t PK_FACE_install_surfs_isocline(int n_faces, const PK_ENTITY_t* faces,
                                                         const PK_ENTITY_t* edges,
                                                         const double direction[3], double angle,
                                                         double tolerance, PK_LOGICAL_t check);

// ---- Geometry: parameters, evaluation, transforms, precision, extremes ---------------------
// The routine interface's curve parameter in this interface (the same value).
EDSPS_API PK_ERROR_code_t PK_CURVE_convert_parm_to_pk(PK_ENTITY_t curve, double ki, double* pk);
// Whether the two interfaces parametrise the curve in opposite senses: always false.
EDSPS_API PK_ERROR_code_t PK_CURVE_ask_parm_different(PK_ENTITY_t curve, PK_LOGICAL_t* different);

// One parameter direction of a surface.
typedef struct PK_PARAM_sf_s {
    double range[2];   // low, high
    int periodic;      // 18020 not periodic, 18021 periodic
    PK_LOGICAL_t closed;
    PK_LOGICAL_t degenerate[2];  // the low / high boundary collapses to a point
} PK_PARAM_sf_t;
// The u (index 0) and v (index 1) parameter descriptions of a surface.
EDSPS_API PK_ERROR_code_t PK_SURF_ask_params(PK_ENTITY_t surf, PK_PARAM_sf_t params[2]);
// Principal curvatures at (u, v) with the unit normal and the principal directions
// (k1 <= k2; a curvature is negative where the surface bends away from its normal: a sphere
// with outward normal has -1/r).
EDSPS_API PK_ERROR_code_t PK_SURF_eval_curvature(PK_ENTITY_t surf, const double uv[2], double normal[3],
                                                 double dir1[3], double dir2[3], double* k1, double* k2);
// The faces that use the surface, in their body's kernel order.
EDSPS_API PK_ERROR_code_t PK_SURF_ask_faces(PK_ENTITY_t surf, int* n, PK_ENTITY_t** faces);
// A new transform: transf followed by transf2 (transf2 applied last).
EDSPS_API PK_ERROR_code_t PK_TRANSF_transform(PK_ENTITY_t transf, PK_ENTITY_t transf2, PK_ENTITY_t* result);

// Precision: the edge (and its vertices) widened to the tolerance; the edges changed are
// returned (FMALLO array, may be null when n is 0).
EDSPS_API PK_ERROR_code_t PK_EDGE_set_precision(PK_ENTITY_t edge, double tolerance, int* n,
                                                PK_ENTITY_t** edges);
// Makes an edge exact again when its geometry allows: result 17201 (exact) or 17202 (it stays
// tolerant, its curve and surfaces do not meet within 1e-7).
EDSPS_API PK_ERROR_code_t PK_EDGE_reset_precision(PK_ENTITY_t edge, int* result);
EDSPS_API PK_ERROR_code_t PK_VERTEX_set_precision(PK_ENTITY_t vertex, double tolerance);

// Extreme point of an edge or face: the point furthest along direction1, ties (within 1e-9)
// broken by direction2, then direction3; topol receives the face, edge or vertex it lies on.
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
// Checks that two faces meet only along their common edges and vertices; the faults go to an
// FMALLO array (null when none).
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

EDSPS_API PK_ERROR_code_t PK_BODY_ask_fins(PK_ENTITY_t body, int* n, PK_FIN_t** fins);
EDSPS_API PK_ERROR_code_t PK_BODY_ask_loops(PK_ENTITY_t body, int* n, PK_LOOP_t** loops);
EDSPS_API PK_ERROR_code_t PK_BODY_ask_shells(PK_ENTITY_t body, int* n, PK_SHELL_t** shells);
EDSPS_API PK_ERROR_code_t PK_BODY_ask_regions(PK_ENTITY_t body, int* n, PK_REGION_t** regions);
// Bytes the body takes in the kernel (its shape data and its entity records).
EDSPS_API PK_ERROR_code_t PK_BODY_ask_memory_usage(PK_ENTITY_t body, int* bytes);

EDSPS_API PK_ERROR_code_t PK_FACE_ask_loops(PK_ENTITY_t face, int* n, PK_LOOP_t** loops);
EDSPS_API PK_ERROR_code_t PK_FACE_ask_first_loop(PK_ENTITY_t face, PK_LOOP_t* loop);
// Shown vertices of the face, kernel order.
EDSPS_API PK_ERROR_code_t PK_FACE_ask_vertices(PK_ENTITY_t face, int* n, PK_ENTITY_t** vertices);
// front: the shell on the side the face normal points to; back: the other (equal for a sheet).
EDSPS_API PK_ERROR_code_t PK_FACE_ask_shells(PK_ENTITY_t face, PK_SHELL_t* front, PK_SHELL_t* back);

// Fins of the edge in kernel order (by face, then loop order); first fin 0 when none.
EDSPS_API PK_ERROR_code_t PK_EDGE_ask_fins(PK_ENTITY_t edge, int* n, PK_FIN_t** fins);
EDSPS_API PK_ERROR_code_t PK_EDGE_ask_first_fin(PK_ENTITY_t edge, PK_FIN_t* fin);
// The edge's own curve (0 when it has none).
EDSPS_API PK_ERROR_code_t PK_EDGE_ask_curve(PK_ENTITY_t edge, PK_ENTITY_t* curve);
typedef struct PK_EDGE_type_s {
    int n_fins;     // fins of the edge (0 for a wire edge)
    int n_faces;    // distinct faces it bounds
    int precision;  // 3700 accurate, 3701 tolerant (tolerance above the default 1e-7)
} PK_EDGE_type_t;
EDSPS_API PK_ERROR_code_t PK_EDGE_ask_type(PK_ENTITY_t edge, PK_EDGE_type_t* type);

EDSPS_API PK_ERROR_code_t PK_FIN_ask_edge(PK_FIN_t fin, PK_ENTITY_t* edge);
EDSPS_API PK_ERROR_code_t PK_FIN_ask_loop(PK_FIN_t fin, PK_LOOP_t* loop);
EDSPS_API PK_ERROR_code_t PK_FIN_ask_face(PK_FIN_t fin, PK_ENTITY_t* face);
EDSPS_API PK_ERROR_code_t PK_FIN_ask_body(PK_FIN_t fin, PK_ENTITY_t* body);
// Neighbours in the loop (cyclic: a loop of one fin gives the fin itself).
EDSPS_API PK_ERROR_code_t PK_FIN_ask_next_in_loop(PK_FIN_t fin, PK_FIN_t* next);
EDSPS_API PK_ERROR_code_t PK_FIN_ask_previous_in_loop(PK_FIN_t fin, PK_FIN_t* previous);
// The next fin of the same edge, cyclic (a fin alone on its edge gives itself).
EDSPS_API PK_ERROR_code_t PK_FIN_ask_next_of_edge(PK_FIN_t fin, PK_FIN_t* next);
// true when the fin runs in its edge's direction.
EDSPS_API PK_ERROR_code_t PK_FIN_is_positive(PK_FIN_t fin, PK_LOGICAL_t* positive);
// The fin's own curve: 0 (edges carry their curves).
EDSPS_API PK_ERROR_code_t PK_FIN_ask_curve(PK_FIN_t fin, PK_ENTITY_t* curve);

EDSPS_API PK_ERROR_code_t PK_LOOP_ask_body(PK_LOOP_t loop, PK_ENTITY_t* body);
EDSPS_API PK_ERROR_code_t PK_LOOP_ask_face(PK_LOOP_t loop, PK_ENTITY_t* face);
// Fins in loop order: each fin ends where the next starts; material lies to the left of a
// fin seen from outside the face (the outer loop runs anticlockwise about the face normal).
EDSPS_API PK_ERROR_code_t PK_LOOP_ask_fins(PK_LOOP_t loop, int* n, PK_FIN_t** fins);
EDSPS_API PK_ERROR_code_t PK_LOOP_ask_first_fin(PK_LOOP_t loop, PK_FIN_t* fin);
// The next loop of the face, 0 after the last.
EDSPS_API PK_ERROR_code_t PK_LOOP_ask_next_in_face(PK_LOOP_t loop, PK_LOOP_t* next);
// Vertices in loop order (the start vertex of each fin; an isolated loop's one vertex).
EDSPS_API PK_ERROR_code_t PK_LOOP_ask_vertices(PK_LOOP_t loop, int* n, PK_ENTITY_t** vertices);
EDSPS_API PK_ERROR_code_t PK_LOOP_is_isolated(PK_LOOP_t loop, PK_LOGICAL_t* isolated);

EDSPS_API PK_ERROR_code_t PK_SHELL_ask_body(PK_SHELL_t shell, PK_ENTITY_t* body);
EDSPS_API PK_ERROR_code_t PK_SHELL_ask_region(PK_SHELL_t shell, PK_REGION_t* region);
// The faces of the shell in kernel order; orients (may be null): true when the face normal
// points away from the shell's region.
EDSPS_API PK_ERROR_code_t PK_SHELL_ask_oriented_faces(PK_SHELL_t shell, int* n, PK_ENTITY_t** faces,
                                                      PK_LOGICAL_t** orients);
// 3550 encloses material, 3551 closed with material outside, 3552 open.
EDSPS_API PK_ERROR_code_t PK_SHELL_find_sign(PK_SHELL_t shell, int* sign);

EDSPS_API PK_ERROR_code_t PK_REGION_ask_body(PK_REGION_t region, PK_ENTITY_t* body);
EDSPS_API PK_ERROR_code_t PK_REGION_is_solid(PK_REGION_t region, PK_LOGICAL_t* solid);
EDSPS_API PK_ERROR_code_t PK_REGION_ask_shells(PK_REGION_t region, int* n, PK_SHELL_t** shells);

// Faces at the vertex, kernel order.
EDSPS_API PK_ERROR_code_t PK_VERTEX_ask_faces(PK_ENTITY_t vertex, int* n, PK_ENTITY_t** faces);
// Edges at the vertex, in rotational order about it where the faces round it close up, else
// kernel order; senses (may be null): true when the edge starts at the vertex. A closed edge
// through the vertex is listed twice (leaving, then arriving).
EDSPS_API PK_ERROR_code_t PK_VERTEX_ask_oriented_edges(PK_ENTITY_t vertex, int* n, PK_ENTITY_t** edges,
                                                       PK_LOGICAL_t** senses);

// Adds free curves, surfaces and points to the body's part: they become the body's geometry
// (deleted with it, copied with it). 9014 for geometry of another body.
EDSPS_API PK_ERROR_code_t PK_PART_add_geoms(PK_ENTITY_t part, int n, const PK_ENTITY_t* geoms);
// The entity of the part with the identifier and class (a topology class or 2002 / 2003 /
// an own geometry class); 0 when none.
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
// transform entity; a null array: none). The body record of a pair comes first, then its face
// pairs when asked; records come in an FMALLO array (null when none).
EDSPS_API PK_ERROR_code_t PK_TOPOL_clash(int n_targets, const PK_ENTITY_t* targets,
                                         const PK_ENTITY_t* target_transfs, int n_tools,
                                         const PK_ENTITY_t* tools, const PK_ENTITY_t* tool_transfs,
                                         const PK_TOPOL_clash_o_t* options, int* n_clashes,
                                         PK_TOPOL_clash_t** clashes);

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
// Boolean of the target body with n_tools tool bodies, the target changed in place (the rules
// of BOPBYS); the result bodies, target first, in an FMALLO array. Faults as BOPBYS.
EDSPS_API PK_ERROR_code_t PK_BODY_boolean(PK_ENTITY_t target, int n_tools, const PK_ENTITY_t* tools,
                                          const PK_BODY_boolean_o_t* options, int* n_bodies,
                                          PK_ENTITY_t** bodies);
// Boolean between faces: the faces of one target body against the faces of tool bodies; done
// as the boolean of their bodies (README), target body in place, tool bodies consumed.
EDSPS_API PK_ERROR_code_t PK_FACE_boolean(int n_targets, const PK_ENTITY_t* targets, int n_tools,
                                          const PK_ENTITY_t* tools, const PK_FACE_boolean_o_t* options,
                                          int* n_bodies, PK_ENTITY_t** bodies);
// A group of entities of the part (group class 5011: regions of the body). The group follows
// its regions: after a boolean that consumes the part, its part is the body the tool's
// material went into (the target), or none when nothing of the tool survived there.
EDSPS_API PK_ERROR_code_t PK_GROUP_create_from_entities(PK_ENTITY_t part, int group_class, int n,
                                                        const PK_ENTITY_t* entities, PK_ENTITY_t* group);
// The group's part; 0 when it has none any more.
EDSPS_API PK_ERROR_code_t PK_GROUP_ask_part(PK_ENTITY_t group, PK_ENTITY_t* part);

// ---- Face deletion, regions, imprints, trims and general transforms (trim helper) ---------
#ifndef EDSPS_PK_INTERVAL_DEFINED
#define EDSPS_PK_INTERVAL_DEFINED
// A parameter interval [value[0], value[1]].
typedef struct PK_INTERVAL_s {
    double value[2];
} PK_INTERVAL_t;
#endif
// The parameter interval of a curve (a trimmed curve: its trim range; unbounded: +-2e100).
EDSPS_API PK_ERROR_code_t PK_CURVE_ask_interval(PK_ENTITY_t curve, PK_INTERVAL_t* interval);

typedef struct PK_FACE_delete_o_s {
    int o_t_version;            // 1
    int heal_action;            // 18084 heal by growing the neighbours, 18083 heal by capping
                                // (else by growing), 18085 no healing
    PK_LOGICAL_t allow_failure; // a heal that fails leaves that body unchanged, state 13403
    int reserved;               // 0
} PK_FACE_delete_o_t;
// Deletes faces of one body as DELFAS does: the result bodies (the faces' body first) and one
// state each (13401 done, 13403 failed) in FMALLO arrays.
EDSPS_API PK_ERROR_code_t PK_FACE_delete(int n_faces, const PK_ENTITY_t* faces, const PK_FACE_delete_o_t* options,
                                         int* n_bodies, PK_ENTITY_t** bodies, int** states);

// Puts the bodies into the region (a void region of its body): they become lumps of the
// region's body and die; their faces, edges and vertices move in with their tags. The bodies
// must not overlap the body's material (9004).
EDSPS_API PK_ERROR_code_t PK_REGION_combine_bodies(PK_REGION_t region, int n_bodies, const PK_ENTITY_t* bodies);

// Imprints the curve over the interval on the faces of the body it lies on (within 1e-6), in
// place; the new edges and the faces made by splits (kernel order) in FMALLO arrays.
EDSPS_API PK_ERROR_code_t PK_BODY_imprint_curve(PK_ENTITY_t body, PK_ENTITY_t curve, PK_INTERVAL_t interval,
                                                int* n_new_edges, PK_ENTITY_t** new_edges, int* n_new_faces,
                                                PK_ENTITY_t** new_faces);
// Projects the curves along the direction onto the body's faces and imprints them, in place;
// the new edges in an FMALLO array (null when none). tolerance > 1e-7 is the fuzzy value.
EDSPS_API PK_ERROR_code_t PK_BODY_imprint_curves_vector(PK_ENTITY_t body, int n_curves, const PK_ENTITY_t* curves,
                                                        double tolerance, const double direction[3],
                                                        int* n_new_edges, PK_ENTITY_t** new_edges);

// A transform from a general 4 x 4 matrix, row by row: p -> (M p + T) / w with any invertible
// 3 x 3 block M (non-uniform scales and shears allowed), T column 3, w the last element; the
// perspective terms of row 3 must be 0. PK_TRANSF_transform composes such transforms.
EDSPS_API PK_ERROR_code_t PK_TRANSF_create(const double matrix[16], PK_ENTITY_t* transf);
// Transforms the body in place by any transform of PK_TRANSF_create (a non-uniform one through
// Open CASCADE's general transform: analytic geometry becomes B-spline geometry where it must);
// tags, order and attributes stay. tolerance: the precision of the approximation (<= 0: 1e-6).
EDSPS_API PK_ERROR_code_t PK_BODY_transform(PK_ENTITY_t body, PK_ENTITY_t transf, double tolerance);

// The laminar (one-face) edges of a sheet or general body chained into loops: n_loops, per loop
// its edge count and its edges in chain order. n_edges is an FMALLO array of n_loops ints,
// edges an FMALLO array of n_loops FMALLO arrays; the caller frees each and then both. A body
// without laminar edges: 0 loops, null arrays.
EDSPS_API PK_ERROR_code_t PK_BODY_find_laminar_edges(PK_ENTITY_t body, int* n_loops, int** n_edges,
                                                     PK_ENTITY_t*** edges);

// Trims a sheet at the edges (edges of the sheet, new ones from an imprint included): keep 1
// keeps the faces reached from the given faces without crossing a given edge and deletes the
// others; keep 0 deletes those reached and keeps the others. Nothing to delete: nothing
// changes; everything deleted: 9004.
EDSPS_API PK_ERROR_code_t PK_BODY_trim(PK_ENTITY_t body, int n_edges, const PK_ENTITY_t* edges, int n_faces,
                                       const PK_ENTITY_t* faces, int keep);

// ---- Sheet primitives (edspsSheets) ----------------------------------------------------------
// A placement: a location, the axis (normal) and a reference direction across it.
typedef struct PK_AXIS2_sf_s {
    double location[3];
    double axis[3];
    double ref_direction[3];
} PK_AXIS2_sf_t;
// A planar sheet of one face: an x by y rectangle centred at the location, x along the
// reference direction, its normal along the axis.
EDSPS_API PK_ERROR_code_t PK_BODY_create_sheet_rectangle(double x, double y, const PK_AXIS2_sf_t* basis_set,
                                                         PK_ENTITY_t* body);
// A planar disc of the radius about the location, normal along the axis.
EDSPS_API PK_ERROR_code_t PK_BODY_create_sheet_circle(double radius, const PK_AXIS2_sf_t* basis_set,
                                                      PK_ENTITY_t* body);

// ---- Edge queries (edspsEdgeQueries.cpp), face boxes, surface sheets, fitting (edspsFaceFit.cpp)
typedef struct PK_UVBOX_s {
    double param[4];  // u low, v low, u high, v high
} PK_UVBOX_t;
// Smooth: the faces on either side of the edge meet with normals within the angle tolerance
// (radians, at least 1e-6) along it. An edge with fewer than two faces is not smooth.
EDSPS_API PK_ERROR_code_t PK_EDGE_is_smooth(PK_ENTITY_t edge, double tolerance, PK_LOGICAL_t* smooth);
// The parameter interval of the edge on its curve (the routine interface's parameters).
EDSPS_API PK_ERROR_code_t PK_EDGE_find_interval(PK_ENTITY_t edge, PK_INTERVAL_t* interval);
// Positions of least radius of curvature of the curve over the interval: n_radii (0 for a
// straight curve; 1 otherwise, the first of equal minima), the radius, the position and its
// parameter.
EDSPS_API PK_ERROR_code_t PK_CURVE_find_min_radius(PK_ENTITY_t curve, PK_INTERVAL_t interval, int* n_radii,
                                                   double* radius, double position[3], double* parameter);
typedef struct PK_EDGE_check_o_s {
    int o_t_version;  // 1
    int max_faults;   // at most this many faults (0: no limit)
    int checks[4];    // check tokens 18284 (geometry), 18291 (vertices on the curve), 18300 (curve
                      // on the faces), 18310 (size); 0 skips a slot
} PK_EDGE_check_o_t;
// Checks an edge: a fault per failed check (state: the check's token; entity_1 the edge,
// entity_2 the vertex or face at fault or 0), into an FMALLO array (null when none).
EDSPS_API PK_ERROR_code_t PK_EDGE_check(PK_ENTITY_t edge, const PK_EDGE_check_o_t* options, int* n_faults,
                                        PK_check_fault_t** faults);
// The face's (u, v) box over its boundary.
EDSPS_API PK_ERROR_code_t PK_FACE_find_uvbox(PK_ENTITY_t face, PK_UVBOX_t* uvbox);
// A sheet body of one face on a copy of the surface over the (u, v) box (a periodic
// direction may run past its period, at most one period long).
EDSPS_API PK_ERROR_code_t PK_SURF_make_sheet_body(PK_ENTITY_t surf, PK_UVBOX_t uvbox, PK_ENTITY_t* body);
// Fits a surface to the face: a face without a surface (or with its surface detached) gets
// the plane fitted to its boundary (result 18101; 18103 when none fits, nothing changes); a
// face with its surface keeps it (18102).
EDSPS_API PK_ERROR_code_t PK_FACE_attach_surf_fitting(PK_ENTITY_t face, PK_LOGICAL_t local_check, int* result);

} // extern "C"
