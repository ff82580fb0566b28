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

} // extern "C"
