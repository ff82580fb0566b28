// The kernel's token catalogue: every class, type, option, answer and fault code that the
// routine interface takes or gives, as named constants. The values are binding; what each
// means to a routine is in that routine's contract beside its declaration (ki.h, pk.h).
#pragma once

namespace edsps {

// ---- Logical values ----------------------------------------------------------------------
constexpr int LOGICAL_FALSE = 0;
constexpr int LOGICAL_TRUE = 1;

// ---- Entity classes (the class path: broadest first) --------------------------------------
constexpr int CLASS_GEOMETRY = 1001;
constexpr int CLASS_TOPOLOGY = 1002;
constexpr int CLASS_ASSOC_DATA = 1003;
constexpr int CLASS_POINT = 2001;
constexpr int CLASS_CURVE = 2002;
constexpr int CLASS_SURFACE = 2003;
constexpr int CLASS_TRANSFORM = 2004;
constexpr int CLASS_LINE = 3001;
constexpr int CLASS_CIRCLE = 3002;
constexpr int CLASS_ELLIPSE = 3003;
constexpr int CLASS_INTERSECTION_CURVE = 3004;
constexpr int CLASS_BCURVE = 3005;
constexpr int CLASS_SPCURVE = 3006;
constexpr int CLASS_FOREIGN_CURVE = 3007;
constexpr int CLASS_TRIMMED_CURVE = 3009;
constexpr int CLASS_PLANE = 4001;
constexpr int CLASS_CYLINDER = 4002;
constexpr int CLASS_CONE = 4003;
constexpr int CLASS_SPHERE = 4004;
constexpr int CLASS_TORUS = 4005;
constexpr int CLASS_BSURFACE = 4006;
constexpr int CLASS_BLEND_SURFACE = 4007;
constexpr int CLASS_OFFSET_SURFACE = 4008;
constexpr int CLASS_EXTRUDED_SURFACE = 4009;
constexpr int CLASS_REVOLVED_SURFACE = 4010;
constexpr int CLASS_FOREIGN_SURFACE = 4011;
constexpr int CLASS_VERTEX = 5001;
constexpr int CLASS_EDGE = 5002;
constexpr int CLASS_LOOP = 5003;
constexpr int CLASS_FACE = 5004;
constexpr int CLASS_SHELL = 5005;
constexpr int CLASS_BODY = 5006;
constexpr int CLASS_INSTANCE = 5007;
constexpr int CLASS_ASSEMBLY = 5008;
constexpr int CLASS_REGION = 5009;
constexpr int CLASS_FIN = 5010;
constexpr int CLASS_ATTRIB = 6001;
constexpr int CLASS_LIST = 6002;
constexpr int CLASS_ATTDEF = 6003;
constexpr int CLASS_UNKNOWN = -1;

// ---- Body types (ENBYTY) ------------------------------------------------------------------
constexpr int BODY_TYPE_SOLID = 5601;
constexpr int BODY_TYPE_SHEET = 5602;
constexpr int BODY_TYPE_MINIMUM = 5603;
constexpr int BODY_TYPE_WIRE = 5604;
constexpr int BODY_TYPE_GENERAL = 5605;

// ---- Part states (SESTPA / OUPART) --------------------------------------------------------
constexpr int PART_STATE_KEPT = 5662;      // attributes and identifiers kept through transmit
constexpr int PART_STATE_INSTANCED = 5663; // copies made for instancing

// ---- Lists -------------------------------------------------------------------------------
constexpr int LIST_TYPE_INT = 10001;
constexpr int LIST_TYPE_REAL = 10002;
constexpr int LIST_TYPE_TAG = 10003;

// ---- Attribute definitions (CRATDF, PK_ATTDEF_create) -------------------------------------
constexpr int ATTDEF_OPT_OWNERS = 14201;   // option data: int list of owner classes
constexpr int ATTDEF_OPT_FIELDS = 14202;   // option data: int list of field types
constexpr int ATTDEF_OPT_CLASS = 14203;    // option data: int list holding the class token
constexpr int ATTDEF_CLASS_PLAIN = 5801;   // kept on unchanged owners only (README: classes)
constexpr int ATTDEF_CLASS_FOLLOW = 5806;  // follows its owner through every change
constexpr int FIELD_TYPE_INT = 5901;
constexpr int FIELD_TYPE_REAL = 5902;
constexpr int FIELD_TYPE_STRING = 5903;

// ---- Interface parameters (SEINTP / OUINTP) -----------------------------------------------
constexpr int INTP_TRANSMIT_FORM = 6;      // 1 text transmit, any other value binary
constexpr int INTP_CHECKING = 7;           // 1: check bodies after modelling operations
constexpr int INTP_PARAM_8 = 8;
constexpr int INTP_SELF_INTERSECTION = 10; // 1: refuse self-intersecting sheet geometry
constexpr int INTP_PARAM_16 = 16;
constexpr int INTP_SCRIBE_MODE = 18;       // 1: scribed closed chains stay wires; booleans may be non-manifold
constexpr int INTP_COUNT = 64;             // parameters 1..63 exist

// ---- Statistics (OUSTAT) ------------------------------------------------------------------
constexpr int STAT_MEMORY_ALLOCATED = 13204; // bytes the kernel has taken through FMALLO
constexpr int STAT_MEMORY_FREE = 13205;      // part of it not in use

// ---- Curve and surface forms (ENCUPA / ENSUPA) --------------------------------------------
constexpr int FORM_PERIODIC = 13701;
constexpr int FORM_OPEN = 13733;
constexpr int FORM_CLOSED = 13736;
constexpr int FORM_CLOSED_SINGULAR = 13746;
constexpr int FORM_SURF_V = 13715;
constexpr int FORM_SURF_U = 13716;
// Surface end forms (ENSUPA) beyond the curve ones.
constexpr int FORM_UNBOUNDED = 13734;
constexpr int FORM_BOUNDED = 13740;
constexpr int FORM_DEGENERATE = 13741;
// Surface periodicity (PK_SURF_ask_params).
constexpr int PARAM_NOT_PERIODIC = 18020;
constexpr int PARAM_PERIODIC = 18021;

// ---- Geometry enquiry answers --------------------------------------------------------------
constexpr int CONTAINMENT_INSIDE = 5701;   // ENPIFA, ENCONT
constexpr int CONTAINMENT_OUTSIDE = 5702;
constexpr int CONTAINMENT_BOUNDARY = 5703;
constexpr int CLOSEST_INSIDE = 15403;      // CLPTEN / CLENEN: the point lies inside the solid
constexpr int CLOSEST_ANY_POINT = 14701;   // CLPTFA option (accepted): any closest point
constexpr int MASS_AMOUNT = 14001;         // MASSPR levels: amount only .. everything
constexpr int MASS_MASS = 14002;
constexpr int MASS_CENTRE = 14003;
constexpr int MASS_INERTIA = 14004;
constexpr int MASS_NO_PERIPHERY = 14005;
constexpr int MASS_PERIPHERY = 14006;
constexpr int SIMPLIFY_GEOMETRY = 13681;   // SIMPEN option
constexpr int TOLERANCE_TOLERANT = 17202;  // PK_EDGE_reset_precision: the edge stays tolerant

// ---- Topology answers (kiTopo) ------------------------------------------------------------
constexpr int LOOP_TYPE_HOLE = 5401;        // ENLOTY: an inner boundary of a face
constexpr int LOOP_TYPE_OUTER = 5402;       // the peripheral loop of a face
constexpr int LOOP_TYPE_WINDING = 5403;     // winds once round a periodic surface
constexpr int LOOP_TYPE_ISOLATED = 5404;    // a vertex alone (the apex of a cone)
constexpr int SHELL_SIGN_POSITIVE = 3550;   // PK_SHELL_find_sign: encloses material
constexpr int SHELL_SIGN_NEGATIVE = 3551;   // closed, material outside it (void side, cavity)
constexpr int SHELL_SIGN_MIXED = 3552;      // open (sheet, wire, minimum body)
constexpr int EDGE_TYPE_ACCURATE = 3700;    // PK_EDGE_ask_type: the edge has an exact curve
constexpr int EDGE_TYPE_TOLERANT = 3701;    // the edge's tolerance is above the default
constexpr int FACE_SET_UNITE = 15001;       // IDFSEN of two bodies: the sets a union keeps
constexpr int FACE_SET_INTERSECT = 15002;   // the sets an intersection keeps
constexpr int FACE_SET_SUBTRACT = 15003;    // the sets a subtraction of the second body keeps
constexpr int FACE_SET_SEED = 15004;        // IDFSEN: option data holds the seed face
constexpr int CLASH_TOUCH = 1;              // PK_TOPOL_clash: the entities meet, volumes apart
constexpr int CLASH_INTERFERE = 4;          // the volumes overlap, the boundaries cross
constexpr int CLASH_TARGET_ENCLOSES = 5;    // the tool lies inside the target
constexpr int CLASH_TOOL_ENCLOSES = 6;      // the target lies inside the tool
constexpr int CLASH_ABUT = 7;               // faces meet over an area, volumes apart
constexpr int PART_STATE_NEW = 5661;        // OUPART: never given a state by SESTPA

// ---- Checking (CHCKEN) --------------------------------------------------------------------
constexpr int CHECK_OPT_GEOMETRY = 16601;
constexpr int CHECK_OPT_EDGES = 16602;
constexpr int CHECK_OPT_FACES = 16603;
constexpr int CHECK_OPT_SHELLS = 16604;
constexpr int CHECK_OPT_SELF_INTERSECTION = 16605;
constexpr int CHECK_OPT_FACE_FACE = 16606;
constexpr int CHECK_OPT_LOOPS = 16607;
constexpr int CHECK_OPT_SIZE_BOX = 16608;
constexpr int CHECK_OPT_CORRUPT = 16609;
constexpr int CHECK_OPT_EXTRA = 16610;      // accepted; changes nothing in this kernel
constexpr int CHECK_OPT_VERTICES = 16611;
// Fault tokens reported by CHCKEN (13801..13835).
constexpr int CHECK_FAULT_CORRUPT = 13801;
constexpr int CHECK_FAULT_INVALID_GEOMETRY = 13802;
constexpr int CHECK_FAULT_SELF_INTERSECTING = 13803;
constexpr int CHECK_FAULT_EDGE_CURVE = 13804;
constexpr int CHECK_FAULT_VERTEX_NOT_ON_CURVE = 13805;
constexpr int CHECK_FAULT_EDGE_NOT_SAME_PARAMETER = 13806;
constexpr int CHECK_FAULT_LOOP_NOT_CLOSED = 13807;
constexpr int CHECK_FAULT_SHELL_NOT_CLOSED = 13808;
constexpr int CHECK_FAULT_BAD_ORIENTATION = 13809;
constexpr int CHECK_FAULT_FACE_FACE = 13810;
constexpr int CHECK_FAULT_LOOPS_INTERSECT = 13811;
constexpr int CHECK_FAULT_SIZE_BOX = 13812;      // benign: the system skips it
constexpr int CHECK_FAULT_FACE_SURFACE = 13816;
constexpr int CHECK_FAULT_WIRE_SELF_INTERSECTING = 13822;
constexpr int CHECK_FAULT_EDGE_FACE = 13823;
constexpr int CHECK_FAULT_TOLERANCE = 13827;
constexpr int CHECK_FAULT_NON_G1 = 13829;        // benign: the system skips it

// ---- Booleans (BOPBYS, PK_BODY_boolean) ---------------------------------------------------
constexpr int BOOL_INTERSECT = 15901;
constexpr int BOOL_SUBTRACT = 15902;
constexpr int BOOL_UNITE = 15903;
constexpr int BOOL_TOOLS_AS_BODIES = 15904;  // BOPBYS: a tool list of bodies and faces, each body once
constexpr int BOOL_MARKER = 15906;
constexpr int BOOL_MERGE = 15907;
constexpr int BOOL_NO_VOIDS = 15908;        // BOPBYS: a tool that would leave a void gives 547
constexpr int BOOL_SECTION = 15909;
constexpr int BOOL_FENCE_NONE = 18212;
constexpr int BOOL_FENCE_FRONT = 18210;
constexpr int BOOL_FENCE_BACK = 18211;
constexpr int BOOL_MATCH_KIND_1 = 18250;   // matched pairs (PK_boolean_match_t.match_type)
constexpr int BOOL_MATCH_KIND_2 = 18251;
constexpr int BOOL_MATCH_KIND_3 = 18252;
constexpr int GROUP_CLASS_REGION = 5011;   // PK_GROUP_create_from_entities: a group of regions
constexpr int CLASS_GROUP = 5012;          // own class of a group entity

// ---- Sweeps (SWEENT, SWIENT) --------------------------------------------------------------
constexpr int SWEEP_OK = 13401;
constexpr int SWEEP_FAILED = 13403;

// ---- Imprint (IMPRNT) ---------------------------------------------------------------------
constexpr int IMPRINT_OPT_FACES_OF_TARGET = 14902;
constexpr int IMPRINT_OPT_FACE_TARGET = 14903;
// ---- Sections, imprints, face deletion, repair (trim helper) --------------------------------
constexpr int IMPRINT_OPT_TARGET_ONLY = 14901;  // IMPRNT: only the target is imprinted
constexpr int SECTION_MISSED = 0;               // SECTBY kinds
constexpr int SECTION_TOUCHED = 1;
constexpr int SECTION_CUT = 2;
constexpr int DELFAS_HEAL_CAP = 13301;          // DELFAS options
constexpr int DELFAS_HEAL_GROW_LOCAL = 13302;
constexpr int DELFAS_NO_HEAL = 13304;
constexpr int DELFAS_HEAL_GROW = 13305;
constexpr int DELFAS_ALLOW_FAILURE = 13306;
constexpr int DELFAS_BODY_OK = 13401;           // DELFAS states
constexpr int DELFAS_BODY_FAILED = 13403;
constexpr int SOLID_FROM_FACES_CAP = 13301;     // CRSOFA options: open planar holes capped
constexpr int SOLID_FROM_FACES_CLOSED = 13303;  //   the faces must close up as they are
constexpr int SOLID_FROM_FACES_OK = 13401;      // CRSOFA states
constexpr int SOLID_FROM_FACES_FAILED = 13403;
constexpr int FACE_DELETE_HEAL_CAP = 18083;     // PK_FACE_delete_o_t.heal_action
constexpr int FACE_DELETE_HEAL_GROW = 18084;
constexpr int FACE_DELETE_NO_HEAL = 18085;
constexpr int MEND_FIX = 0;                     // MENDEN options
constexpr int MEND_FIX_AND_MERGE = 1;

// ---- Blends (BLECRB, BLECVR, BLECHK, BLEREM, BLEFIX) ----------------------------------
constexpr int BLEND_KIND_FILLET = 1;          // constant-radius fillet
constexpr int BLEND_KIND_CHAMFER = 2;         // two-distance chamfer
constexpr int BLEND_OPT_REPLACE = 16003;      // an edge's attached blend is replaced
constexpr int BLEND_OPT_TOLERANCE = 16004;    // data: a real list holding the blend tolerance
constexpr int BLEND_OPT_NO_PROPAGATE = 16005; // accepted: blends are never propagated
constexpr int BLEND_OPT_XSECT_ROUND = 16006;  // circular cross-section (the default)
constexpr int BLEND_OPT_XSECT_CHORD = 16010;  // accepted with 16012: chordal cross-section
constexpr int BLEND_OPT_XSECT_CHORD2 = 16011; // accepted with 16012
constexpr int BLEND_OPT_XSECT_CONIC = 16012;  // conic cross-section: made circular
constexpr int BLEND_OPT_XSECT_CURV = 16013;   // curvature-continuous cross-section: made circular
constexpr int BLEND_FAULT_TOO_LARGE = 16053;  // BLEFIX: the radius or distance does not fit
constexpr int BLEND_FAULT_SURFACE = 16064;    // BLEFIX: the blend surface could not be built
constexpr int BLEND_FAULT_OVERLAP = 16062;    // BLEFIX: blends overlap (mapped by callers, not emitted)
constexpr int BLEND_FAULT_OVERLAP_2 = 16067;  // BLEFIX: blends overlap (mapped by callers, not emitted)
constexpr int BLEND_FAULT_CLIFF = 16071;      // BLEFIX: a blend runs off a cliff edge (mapped, not emitted)
constexpr int BLEND_FAULT_UNMAKEABLE = 16073; // BLECHK: this blend cannot be made

// ---- Offsets, thickening, hollowing (OFFABY, THIKEN, HOLLBY) ---------------------------
constexpr int OFFSET_OK = 17001;              // done
constexpr int OFFSET_FAILED = 17002;          // the offset algorithm failed; nothing changed
constexpr int OFFSET_FACE_VANISHES = 17003;   // a face would vanish or turn inside out
constexpr int OFFSET_BAD_RESULT = 17004;      // the result failed the check
constexpr int OFFSET_BAD_FACE = 17009;        // HOLLBY: a face to remove is not of the body
constexpr int OFFSET_NOTHING_LEFT = 17014;    // HOLLBY: removing the faces leaves no face
constexpr int OFFSET_ZERO_THICKNESS = 17015;  // HOLLBY: the thickness is zero
constexpr int OFFSET_OK_TOO = 17013;          // a second success token callers accept; not emitted

// ---- Tapers (TAPFAS) --------------------------------------------------------------------
constexpr int TAPER_OK = 13401;
constexpr int TAPER_NOTHING = 13403;

// ---- Face surfaces (CRFASU) ---------------------------------------------------------------
constexpr int FACE_SURFACE_OK = 13401;    // the face has a surface (fitted or its own)
constexpr int FACE_SURFACE_NONE = 13403;  // no plane fits the boundary; nothing changed

// TWSUFA results: the face's surface exchanged or not.
constexpr int FACE_EXCHANGE_OK = 13401;
constexpr int FACE_EXCHANGE_OK_TOO = 13402;  // also exchanged; callers accept it, TWSUFA never gives it
constexpr int FACE_EXCHANGE_FAILED = 13403;

// ---- Transmit (PK_PART_transmit) ----------------------------------------------------------
constexpr int TRANSMIT_FORMAT_TEXT = 18220;
constexpr int TRANSMIT_FORMAT_BINARY = 18222;

// ---- Bounds of CRBYGE ---------------------------------------------------------------------
constexpr int BOUND_PARAM_U = 15801;
constexpr int BOUND_PARAM_V = 15802;

// ---- Tolerance answers --------------------------------------------------------------------
constexpr int TOLERANCE_EXACT = 17201;

// ---- Knitting and surface curves (CRKNPA, KNITEN, CRCPCU, INCUSU) ------------------------
constexpr int KNIT_SOLID_OPTION = 15201;    // KNITEN options
constexpr int KNIT_SHEET_OPTION = 15202;
constexpr int KNIT_RESULT_SOLID = 15701;    // KNITEN result kinds
constexpr int KNIT_RESULT_SHEET = 15702;
constexpr int FAULT_KNIT_ORIENTATION = 1041; // CRKNPA: a set of sheets cannot be oriented
constexpr int FAULT_KNIT_NOTHING = 1048;     // CRKNPA: no pair of edges to knit
constexpr int ISO_CONSTANT_U = 13715;        // CRCPCU directions
constexpr int ISO_CONSTANT_V = 13716;
constexpr int INTERSECT_SIMPLE = 14611;      // INCUSU kinds
constexpr int INTERSECT_COINCIDENT_START = 14613;
constexpr int INTERSECT_COINCIDENT_END = 14614;
constexpr int BSURF_PERIODIC_U = 13717;     // CRBSPS options, OUBSSU properties
constexpr int BSURF_PERIODIC_V = 13718;
constexpr int BSURF_OUTPUT_OPTION_1 = 13901; // OUBSSU options (accepted)
constexpr int BSURF_OUTPUT_OPTION_2 = 13902;
constexpr int TRIMSURF_OPT_SURFACE = 13901;       // OUTSFA: give the B-surface
constexpr int TRIMSURF_OPT_ACCEPTED = 13902;      // OUTSFA: accepted, no effect
constexpr int TRIMSURF_OPT_CURVE_TOL = 13903;     // OUTSFA: trimming-curve tolerance (a real list)
constexpr int TRIMSURF_OPT_SURFACE_TOL = 13904;   // OUTSFA: surface tolerance (a real list)
constexpr int TRIMSURF_OPT_SPCURVES = 13908;      // OUTSFA: trimming curves as SP-curves (the only form)
constexpr int TRIMSURF_OPT_MODEL_CURVES = 13912;  // OUTSFA: also the model-space curves
constexpr int INTERSECT_OPT_BOX = 16101;     // INSUSU: search inside a box (six reals)

// ---- Curve fitting (CRSPPC) ----------------------------------------------------------------
constexpr int FIT_OPT_PERIODIC = 13701;         // a closed periodic curve (data 0)
constexpr int FIT_OPT_START_DERIVATIVE = 13703; // data: a real list, the first derivative at the start
constexpr int FIT_OPT_END_DERIVATIVE = 13704;   // data: a real list, the first derivative at the end
constexpr int FIT_OPT_PARAMETERS = 13712;       // data: a real list, one parameter per point
constexpr int FIT_OPT_ACCEPTED = 13721;         // accepted (data 0), no effect

// ---- Piecewise polynomials (CRPWPC, OUPWPC) ------------------------------------------------
// Coefficient bases of one segment over [0, 1], order points of dimension reals each.
constexpr int POLY_BASIS_BEZIER = 13651;   // Bezier control points
constexpr int POLY_BASIS_HERMITE = 13652;  // cubic only: P(0), P(1), P'(0), P'(1)
constexpr int POLY_BASIS_POWER = 13653;    // a_i of P(t) = sum a_i t^i (a_0 the start point)
constexpr int POLY_BASIS_TAYLOR = 13654;   // the derivatives at the start, P(0), P'(0), P''(0), ...

// ---- Rays, picks, edge queries, surface fitting (RAYFIR, PICKEN, PK_EDGE_check, ...) -----
constexpr int PICK_METHOD_DISTANCE = 13691;   // PICKEN method: minimum distance to the ray
constexpr int PICK_EDGES = 5002;              // PICKEN entity types
constexpr int PICK_VERTICES = 5001;
constexpr int PICK_CURVES = 2002;
constexpr int EDGE_CHECK_GEOMETRY = 18284;    // PK_EDGE_check checks and fault states
constexpr int EDGE_CHECK_VERTICES = 18291;
constexpr int EDGE_CHECK_ON_FACES = 18300;
constexpr int EDGE_CHECK_SIZE = 18310;
constexpr int FIT_SURF_FITTED = 18101;        // PK_FACE_attach_surf_fitting results
constexpr int FIT_SURF_KEPT = 18102;
constexpr int FIT_SURF_FAILED = 18103;

// ---- Frustrum: guises, formats, close actions, ifails -------------------------------------
constexpr int GUISE_ROLLBACK = 1;
constexpr int GUISE_SNAPSHOT = 2;
constexpr int GUISE_JOURNAL = 3;
constexpr int GUISE_TRANSMIT = 4;
constexpr int GUISE_TRANSMIT_XMT = 5;
constexpr int GUISE_SCHEMA = 6;
constexpr int FORMAT_BINARY = 1;
constexpr int FORMAT_TEXT = 2;
constexpr int CLOSE_KEEP = 1;
constexpr int CLOSE_REMOVE = 2;
constexpr int FR_OK = 0;
constexpr int FR_BAD_NAME = 1;
constexpr int FR_NOT_FOUND = 2;
constexpr int FR_CANNOT_CREATE = 3;
constexpr int FR_END_OF_FILE = 4;
constexpr int FR_CANNOT_OPEN = 10;
constexpr int FR_WRITE_FAILED = 12;
constexpr int FR_READ_FAILED = 13;
constexpr int FR_CLOSE_FAILED = 14;
constexpr int FR_NO_MEMORY = 15;
constexpr int FR_FAILURE = 99;
constexpr int FR_NO_STREAM_ID = -32764;
// Foreign-geometry callback ifails.
constexpr int FG_NO_HANDLE = 1;
constexpr int FG_BAD_ORDER = 2;
constexpr int FG_NO_RANGE = 3;
constexpr int FG_UNKNOWN_KEY = 4;
constexpr int FG_BAD_DATA = 7;
// KABORT reason given by FMALLO on exhausted memory.
constexpr int ABORT_MEMORY = 3;

// ---- Renderer options (RRHIDL, RRVIND, RRVDEP, RRFCET) ---------------------------------
// Each option comes with one int of data: 0, or the tag of a real list where noted. Options
// not listed here are refused (9004); those marked "accepted" change nothing in this kernel.
constexpr int RROPT_EDGE_SPEED = 1;          // accepted
constexpr int RROPT_PLANAR_HATCH = 3;        // hatch faces carrying "SDL/TYSA_PLANAR_HATCH"
constexpr int RROPT_SILHOUETTES = 5;         // RRVDEP: silhouettes of the faces
constexpr int RROPT_HIDDEN_PIECES = 6;       // RRHIDL: hidden pieces are sent too
constexpr int RROPT_INSTANCES_HIDE = 7;      // RRHIDL on a list: the bodies hide one another
constexpr int RROPT_PERSPECTIVE = 8;         // the view record carries a perspective
constexpr int RROPT_MORE_EDGES = 9;          // accepted
constexpr int RROPT_SMOOTHNESS = 21;         // accepted (smoothness is always sent)
constexpr int RROPT_PARAM_HATCH = 22;        // parametric hatch, real list [du, dv]
constexpr int RROPT_CURVE_CHORD = 24;        // real list [chord, 0 or 0.55, angle] for curves
constexpr int RROPT_FACET_SURFACE_CHORD = 30;// RRFCET: real list [surface chord, angle]
constexpr int RROPT_FACET_CONVEX = 31;       // accepted
constexpr int RROPT_FACET_PARAMS = 36;       // accepted (parameters are always sent)
constexpr int RROPT_PARALLEL = 37;           // parallel projection (the default)
constexpr int RROPT_DRAW_EDGES = 38;         // model edges (and, in RRHIDL, silhouettes) are sent
constexpr int RROPT_FACET_MAX_SIDES = 42;    // RRFCET: real list [n], accepted
constexpr int RROPT_FACET_STRIPS = 45;       // accepted (triangles only are sent)
constexpr int RROPT_REGIONAL = 46;           // accepted
// Attribute definition of the planar hatch (face; 7 reals: plane normal, spacing, a point on
// one hatch plane), defined by the kernel at session start.
constexpr const char* PLANAR_HATCH_ATTDEF = "SDL/TYSA_PLANAR_HATCH";

// ---- Fault codes (ifail of routines, error code of PK_ functions) -------------------------
constexpr int FAULT_OK = 0;
// Faults named by the calling code.
constexpr int FAULT_NOTHING_MERGED = 48;       // MERGEN found nothing to merge
constexpr int FAULT_HOLLOW_13 = 13;            // HOLLBY faults the caller maps to messages of
constexpr int FAULT_HOLLOW_523 = 523;          // their own; this kernel does not emit them
constexpr int FAULT_RESULT_FAILED = 141;       // given by callers, never by this kernel: a DELFAS result
                                               // body that failed, a tapered face that intersects itself
constexpr int FAULT_MASS_FAILED = 82;          // MASSPR could not compute
constexpr int FAULT_NO_INTERACTION = 547;      // boolean: tool does not meet the target
constexpr int FAULT_BOOLEAN_FAILED = 549;      // boolean: the algorithm failed
constexpr int FAULT_PART_STATE = 570;          // SESTPA: state already set
constexpr int FAULT_BAD_BOOLEAN_ARGS = 900;    // boolean: arguments not usable
constexpr int FAULT_POINT_NOT_IN_FACE = 914;   // ENPIFA
constexpr int FAULT_BLEND_ATTACH = 900;        // BLECRB/BLECVR/BLEFIX: edges or body not usable
constexpr int FAULT_BLEND_SIZE = 920;          // BLECRB/BLECVR: size not in (1e-8, 1e5]; BLEFIX: none pending
constexpr int FAULT_TRANSMIT_OPEN = 922;       // GETMOD: the file could not be opened
constexpr int FAULT_SCRIBE_ENDS = 942;         // SCRIBE: end points not on the curve
constexpr int FAULT_TRANSMIT_CORRUPT = 970;    // GETMOD: the file is not a valid transmit file
constexpr int FAULT_SPCURVE = 977;             // CRSPPC: points could not be interpolated
constexpr int FAULT_SCRIBE_DEGENERATE = 999;   // SCRIBE: degenerate curve
constexpr int FAULT_NO_TRIMMED_FORM = 1008;    // OUTSFA: the face has no trimmed-surface form
constexpr int FAULT_OFFSET_QUIET = 1037;      // OFFABY: a fault the planar-wire offset does not report; not emitted
constexpr int FAULT_BOOLEAN_NON_MANIFOLD = 1040;
constexpr int FAULT_BOOLEAN_BAD_RESULT = 1058; // boolean result fails the check
constexpr int FAULT_BOOLEAN_EMPTY = 1067;      // subtract removed everything
constexpr int FAULT_BOOLEAN_SHEET = 1071;
constexpr int FAULT_BOOLEAN_COINCIDENT = 5060;
constexpr int FAULT_BOOLEAN_NOTHING = 5072;
// Curve forms.
constexpr int FAULT_NO_BCURVE_FORM = 10;       // CRCUPC: the curve has no exact B-curve form
constexpr int FAULT_TOLERANCE_NOT_MET = 1064;  // OUBSED: no B-curve of the edge within the tolerance
// The stand-in's own fault codes for the conditions every routine can meet.
constexpr int FAULT_NOT_AN_ENTITY = 9001;      // tag 0, unknown or dead
constexpr int FAULT_WRONG_CLASS = 9002;        // the entity is not of a class the routine takes
constexpr int FAULT_NULL_ARGUMENT = 9003;      // a required address is null
constexpr int FAULT_BAD_VALUE = 9004;          // a number or token outside what the routine takes
constexpr int FAULT_BAD_INDEX = 9005;          // a list position outside the list
constexpr int FAULT_NO_SESSION = 9006;         // the session is not started
constexpr int FAULT_SESSION_RUNNING = 9007;    // the session is already started
constexpr int FAULT_FRUSTRUM = 9008;           // a frustrum callback failed or is missing
constexpr int FAULT_NO_MEMORY = 9009;          // FMALLO failed (the operation was aborted)
constexpr int FAULT_ALGORITHM = 9010;          // the geometric algorithm failed; nothing changed
constexpr int FAULT_INTERNAL = 9011;           // an unexpected exception was caught
constexpr int FAULT_NOT_BUILT = 9012;          // a routine variant the stand-in does not build yet
constexpr int FAULT_CHECK_FAILED = 9013;       // result failed the check (parameter 7 on)
constexpr int FAULT_IN_USE = 9014;             // the entity belongs to a body or is in use
constexpr int FAULT_INSTANCES_OVERLAP = 9111;  // PK_FACE_instance_tools: two copies share volume
constexpr int FAULT_INSTANCES_SPLIT = 9112;    // PK_FACE_instance_tools: the result is not one solid

// ---- B-curves (CRBSPC, OUBSPC, OUBSCU, ADPAPE) ---------------------------------------------
constexpr int BCURVE_PERIODIC = 13701;           // CRBSPC property, OUBSPC / OUBSCU property list
constexpr int BCURVE_OUTPUT_APPROXIMATE = 13901; // OUBSCU options (accepted)
constexpr int BCURVE_OUTPUT_OPTION_2 = 13902;
constexpr int KNOT_DIRECTION_CURVE = 13715;      // ADPAPE: a knot of a B-curve
constexpr int KNOT_DIRECTION_V = 13715;          // ADPAPE: a v knot of a B-surface
constexpr int KNOT_DIRECTION_U = 13716;          // ADPAPE: a u knot of a B-surface
constexpr int BCURVE_EXACT_FORM = 13722;         // OUBSED property: the B-curve is the edge's curve exactly

// ---- Lofted B-surfaces (CRLFPS) -------------------------------------------------------------
constexpr int LOFT_OPT_PERIODIC = 13701;       // closed in the loft direction (data 0)
constexpr int LOFT_OPT_START_TANGENTS = 13703; // data: a real list, a vector per knot point of the first section
constexpr int LOFT_OPT_END_TANGENTS = 13704;   // data: the same for the last section
constexpr int LOFT_OPT_MATCH_SECTIONS = 13711; // accepted (data 0): sections are always made compatible
constexpr int LOFT_OPT_PARAMETERS = 13712;     // data: a real list, one loft parameter per row
constexpr int LOFT_OPT_CUBIC = 13721;          // cubic in the loft direction (data 0)
constexpr int LOFT_OPT_START_APEX = 13744;     // data: a real list whose first three reals are the apex
constexpr int LOFT_OPT_END_APEX = 13745;       // data: the same for the end apex

// ---- Revolved surfaces (CRRVSU) -------------------------------------------------------------
constexpr int REVOLVE_OPT_RANGE = 16201; // the angle range in the real list (two reals, or none)
constexpr int REVOLVE_OPT_FULL = 16202;  // a full turn

} // namespace edsps

// ---- Planar curve blends (PK_CURVE_intersect_curve, PK_FACE_make_blend) --------------------
namespace edsps {
constexpr int CURVE_CROSSING_POINT = 23101;      // PK_CURVE_intersect_curve kind
constexpr int CURVE_INTERSECT_IN_PLANE = 1;      // PK_CURVE_intersect_curve options version: in a plane
constexpr int CURVE_INTERSECT_IN_SPACE = 2;      // version: in space, the plane optional
constexpr int BLEND_SHAPE_ROUND = 17402;
constexpr int BLEND_SIZE_RADIUS = 18480;
constexpr int BLEND_RADIUS_CONSTANT = 18490;
constexpr int BLEND_SIDE_FACE = 8500;
constexpr int BLEND_WALLS_NONE = 21020;
constexpr int BLEND_TRIM_NONE = 21030;
constexpr int BLEND_OUTPUT_SHEET = 18410;
constexpr int BLEND_STATUS_MADE = 17451;
constexpr int BLEND_STATUS_NO_ROUND = 17452;
} // namespace edsps

// ---- Trimmed sheets (CRTSFA) and sewing (PK_BODY_sew_bodies) --------------------------------
namespace edsps {
constexpr int TRIM_SHEET_SINGLE_TRY = 2;            // CRTSFA option: one try
constexpr int TRIM_SHEET_RETRYING = 3;              // CRTSFA option: the caller retries on the state
constexpr int TRIM_SHEET_TOKEN_1 = 16301;
constexpr int TRIM_SHEET_TOKEN_2 = 16302;
constexpr int TRIM_SHEET_TOKEN_3 = 16303;
constexpr int TRIM_STATE_OK = 16401;
constexpr int TRIM_STATE_TOLERANCE_TOO_LARGE = 16402;
constexpr int TRIM_STATE_TOLERANCE_TOO_SMALL = 16403;
constexpr int TRIM_STATE_OK_2 = 16404;              // counted as made by callers; not given here
constexpr int TRIM_STATE_TOLERANCE_TOO_SMALL_2 = 16405;  // not given here
constexpr int INTP_PARAM_12 = 12;                   // on while a trimmed sheet is made
constexpr int SEW_RESULT_SOLID = 18070;
constexpr int SEW_RESULT_SHEET = 18071;
constexpr int SEW_TREATMENT = 18076;
constexpr int FAULT_SEW_NOT_SHEET = 5055;           // PK_BODY_sew_bodies: a body is not a sheet
} // namespace edsps

// ---- Assemblies and instances (CREASS, CREINS), clash of bodies (CLABYS) --------------------
namespace edsps {
constexpr int ASSEMBLY_TYPE = 5051;          // CREASS: the one assembly type
constexpr int INSTANCE_TYPE = 5071;          // CREINS: the one instance type
constexpr int FAULT_ASSEMBLY_CYCLE = 9101;   // CREINS: the assembly would hold itself
// System attribute definition of a body's density (one real), made on first demand.
constexpr const char* DENSITY_ATTDEF = "SDL/TYSA_DENSITY";
} // namespace edsps

// ---- Face-face blends (BLEFXF) ---------------------------------------------------------------
namespace edsps {
constexpr int FACE_BLEND_OPT_ROUND = 17404;       // circular cross-section (the only one made)
constexpr int FACE_BLEND_OPT_RADIUS = 17405;      // data: a real list, the radius first
constexpr int FACE_BLEND_OPT_HOLD_LINES = 17407;  // data: a tag list of the hold-line edges
constexpr int FACE_BLEND_OPT_HELP_POINT = 17409;  // data: a real list of three: accepted
constexpr int FACE_BLEND_OPT_FLAG = 17411;        // accepted
constexpr int FACE_BLEND_OPT_TOLERANCE = 17413;   // data: a real list, the hold-line tolerance
constexpr int FACE_BLEND_OPT_TRIM = 17415;        // the faces are trimmed to the blend (always)
constexpr int FACE_BLEND_OPT_ATTACH = 17417;      // the blend is made part of the body (always)
constexpr int FACE_BLEND_MADE = 17451;
constexpr int FACE_BLEND_SETS_APART = 17452;      // no edge runs between the two face sets
constexpr int FACE_BLEND_BAD_SETS = 17453;        // the sets overlap or lie on two bodies
constexpr int FACE_BLEND_TOO_LARGE = 17454;       // the blend does not fit a face
constexpr int FACE_BLEND_HOLD_LINE_OFF = 17460;   // a hold line lies off the faces
constexpr int FACE_BLEND_HOLD_LINES_DIFFER = 17461;  // hold lines ask for different radii
constexpr int FACE_BLEND_NOT_BUILT = 17463;       // the blend surface could not be built
constexpr int FACE_BLEND_BAD_RESULT = 17466;      // what the blend made fails the local check

} // namespace edsps

// ---- Crossing kinds of a curve lying on a face's surface (INCUFA) ----------------------------
namespace edsps {
constexpr int CROSS_ENTER = 14803;           // outside before, inside after
constexpr int CROSS_LEAVE = 14804;           // inside before, outside after
constexpr int CROSS_ONTO_FROM_OUT = 14805;   // outside before, along the boundary after
constexpr int CROSS_OFF_TO_OUT = 14806;      // along the boundary before, outside after
constexpr int CROSS_OFF_TO_IN = 14807;       // along the boundary before, inside after
constexpr int CROSS_ONTO_FROM_IN = 14808;    // inside before, along the boundary after
constexpr int CROSS_TOUCH_INSIDE = 14809;    // meets the boundary, inside on both sides
constexpr int CROSS_TOUCH_OUTSIDE = 14810;   // meets the boundary, outside on both sides
constexpr int CROSS_CURVE_END = 14811;       // an end of the bounded curve lying on the face
// A failure of INCUFA that trimming 2D lines passes over without a trace.
constexpr int FAULT_CROSSING_UNTRACED = 157;
} // namespace edsps
