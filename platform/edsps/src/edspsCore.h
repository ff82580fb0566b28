// Internal core of the kernel stand-in: the session, the tag table and its records, the
// entry guard, and helpers shared by the routine families. Open CASCADE appears only here
// and in the other files of src/.
#pragma once

#include "edsps/frustrum.h"
#include "edsps/tokens.h"

#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <NCollection_DataMap.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace edsps {

// Thrown inside the kernel to end a call with a fault code; caught by the entry guard.
struct KernelFault {
    int code;
};
[[noreturn]] inline void fail(int code) { throw KernelFault{code}; }

// ---- Records ------------------------------------------------------------------------------

struct ListData {
    int type = LIST_TYPE_TAG;
    std::vector<int> ints;      // int and tag lists
    std::vector<double> reals;  // real lists
    int size() const { return type == LIST_TYPE_REAL ? (int)reals.size() : (int)ints.size(); }
};

struct AttdefData {
    std::string name;
    int attdefClass = ATTDEF_CLASS_PLAIN;
    std::vector<int> ownerTypes;
    std::vector<int> fieldTypes;
};

struct AttribField {
    std::vector<int> ints;
    std::vector<double> reals;
    std::string text;
    bool operator==(const AttribField& o) const {
        return ints == o.ints && reals == o.reals && text == o.text;
    }
};

struct AttribData {
    int def = 0;
    int owner = 0;
    std::vector<AttribField> fields;
};

struct ForeignData {
    bool surface = false;
    std::string key;
    std::vector<int> ints;
    std::vector<double> reals;
    void* handle = nullptr;
};

// What a body shows: its visible faces, edges and vertices in kernel order, with tags.
// The faces, edges and vertices of a shape (seams and degenerate edges too), each in the order a
// depth-first walk first meets them: the positions a transmit file refers to. Kept from the walk
// that tagged the body's shape.
struct WalkedShape {
    TopoDS_Shape shape;  // the shape the maps are of
    TopTools_IndexedMapOfShape maps[3];  // faces, edges, vertices
};

struct BodyData {
    TopoDS_Shape shape;  // never carries a location
    std::shared_ptr<const WalkedShape> walked;  // of shape, from makeBody or the last commit
    int type = BODY_TYPE_SOLID;
    int partState = 0;
    int nextIdentifier = 1;
    std::vector<int> faces, edges, vertices;  // kernel order
    std::vector<int> geometry;                // curves and surfaces that belong to the body
    // Hidden seam edges that keep a tag (the profile edges of a full-turn revolution): not
    // shown, alive while the seam is in the shape, with their attributes.
    std::vector<int> seams;
    // Loops, fins, shells and regions, derived from the shape on first demand and re-derived
    // by every commit after that (edspsTopoDerived.cpp); kernel order.
    bool derived = false;
    std::vector<int> loops, fins, shells, regions;
    NCollection_DataMap<TopoDS_Shape, int, TopTools_ShapeMapHasher> tagOf;  // visible sub-shape -> tag
};

enum class Kind : unsigned char {
    Body, Face, Edge, Vertex, Curve, Surface, Point, Transform, List, Attdef, Attrib,
    Loop, Fin, Shell, Region, Assembly, Instance
};

// An assembly's instances in creation order; an instance's assembly, part (a body or an
// assembly) and its own transform entity (edspsAssemblies.cpp).
struct AssemblyLinks {
    std::vector<int> instances;  // assembly
    int assembly = 0, part = 0, transform = 0;  // instance
};

// What a loop, fin, shell or region is: links derived from the body's shape.
struct TopoLinks {
    int face = 0;      // loop, fin: the face
    int loop = 0;      // fin: its loop
    int edge = 0;      // fin: its edge
    bool positive = true;  // fin: runs with its edge
    int type = 0;      // loop: ENLOTY type; shell: sign
    int region = 0;    // shell: its region
    int vertex = 0;    // isolated loop: its vertex
    bool solid = false;    // region: solid; shell: on the solid side
    std::vector<int> members;  // loop: fins in order; shell: faces (or edges, vertex); region: shells
    std::vector<char> orients; // shell: per face, its normal points away from the region
    TopoDS_Shape startVertex, endVertex;  // fin: its ends as it runs
};

struct Entity {
    Kind kind = Kind::List;
    int cls = CLASS_UNKNOWN;  // own class code
    bool alive = true;
    int body = 0;             // owning body (topology, and geometry of a body)
    int identifier = 0;
    TopoDS_Shape shape;       // topology: the sub-shape
    Handle(Geom_Curve) curve;
    Handle(Geom_Surface) surface;
    gp_Pnt point;
    gp_Trsf trsf;
    std::unique_ptr<BodyData> bodyData;
    std::unique_ptr<ListData> list;
    std::unique_ptr<AttdefData> attdef;
    std::unique_ptr<AttribData> attrib;
    std::unique_ptr<ForeignData> foreign;
    std::vector<int> attribs;  // attributes it owns, in creation order
    std::unique_ptr<TopoLinks> links;  // loops, fins, shells, regions
    std::unique_ptr<AssemblyLinks> assembly;  // assemblies, instances
    int vertexPoint = 0;       // vertex: its point entity (IDPOFV), 0 until asked
    bool partMember = false;   // geometry added to a part (PK_PART_add_geoms): kept by commits

    // Ends the entity and frees its data; its tag answers "not an entity" and is never reused.
    void markDead() {
        alive = false;
        bodyData.reset();
        list.reset();
        attdef.reset();
        attrib.reset();
        foreign.reset();
        assembly.reset();
        shape.Nullify();
        curve.Nullify();
        surface.Nullify();
    }
};

// ---- Session ------------------------------------------------------------------------------

struct Session {
    bool frustrumRegistered = false;
    PK_SESSION_frustrum_t frustrum{};
    bool started = false;
    int journalId = 0;  // stream id of the journal, 0 when none
    int intParams[INTP_COUNT] = {};
    double realParams[INTP_COUNT] = {};
    bool checkContinuity = true;
    bool generalTopology = false;

    std::vector<std::unique_ptr<Entity>> table{};  // index = tag; tag 0 unused; null once dead
    std::vector<std::unique_ptr<Entity>> graveyard{};  // dead records, freed when the outermost
                                                       // routine returns
    int liveCount = 0;
    int liveInstances = 0;  // instances alive: a body's deletion looks for its instances only then
    std::unordered_map<std::string, int> attdefByName;
    std::unordered_map<const Standard_Transient*, int> geometryTag;  // shared geometry -> tag
    // Vertices given to a ring edge by ADVXED: shown although no other edge uses them, until
    // MERGEN takes them away again (the shapes hold their vertex records alive).
    NCollection_DataMap<TopoDS_Shape, int, TopTools_ShapeMapHasher> pinnedVertices;

    // Memory handed out through FMALLO: block -> bytes.
    std::unordered_map<void*, int> blocks;
    long long bytesAllocated = 0;

    int depth = 0;           // nesting of entry calls on the kernel thread
    bool abortRequested = false;
};

Session& session();
std::recursive_mutex& kernelMutex();

// ---- Entry guard --------------------------------------------------------------------------

// Test seams (edspsTestSeam.cpp) exist only in test builds (EDSPS_TEST_SEAMS); elsewhere the
// checks are constant zeros and compile to nothing.
#ifdef EDSPS_TEST_SEAMS
int seamFault(const char* routine);  // armed fault for routine, consumed; 0 when none
extern std::atomic<int> g_seamsArmed;
// The armed fault for routine, consumed; 0 when none. Unarmed: one relaxed atomic load.
inline int armedFault(const char* routine) {
    if (g_seamsArmed.load(std::memory_order_relaxed) == 0) return 0;
    return seamFault(routine);
}
#else
constexpr int armedFault(const char*) { return 0; }
#endif
void journalCall(const char* routine);
int faultFromCurrentException();  // inside a catch(...): the fault code of the exception

// Runs body under the kernel mutex; any throw becomes a fault code. Never throws.
template <class F>
int guarded(const char* routine, bool needsSession, F&& body) noexcept {
    try {
        std::lock_guard<std::recursive_mutex> lock(kernelMutex());
        if (int armed = armedFault(routine)) return armed;
        Session& s = session();
        if (needsSession && !s.started) return FAULT_NO_SESSION;
        struct Depth {
            Session& s;
            explicit Depth(Session& ss) : s(ss) { ++s.depth; }
            ~Depth() {
                if (--s.depth == 0) {
                    s.abortRequested = false;
                    s.graveyard.clear();
                }
            }
        } depth(s);
        if (s.journalId != 0 && s.depth == 1) journalCall(routine);
        body();
        return FAULT_OK;
    } catch (...) {
        return faultFromCurrentException();
    }
}

// KI form: writes the fault into *ifail when it is given.
template <class F>
void kiCall(const char* routine, int* ifail, F&& body) noexcept {
    int rc = guarded(routine, true, std::forward<F>(body));
    if (ifail != nullptr) *ifail = rc;
}

// ---- Tag table ----------------------------------------------------------------------------

int newEntity(Kind kind, int cls);          // allocates the next tag
Entity* find(int tag);                      // null for 0, unknown or dead tags
Entity& need(int tag);                      // fault 9001 when not live
Entity& needKind(int tag, Kind kind);       // 9001 / 9002
void killEntity(int tag);                   // marks dead, drops payload and attributes
void deleteEntity(int tag);                 // DELENT semantics
template <class T>
inline T& needArg(T* p) {
    if (p == nullptr) fail(FAULT_NULL_ARGUMENT);
    return *p;
}
void classPath(const Entity& e, std::vector<int>& out);

// ---- Frustrum helpers ---------------------------------------------------------------------

void* kernelAlloc(int nbytes);    // FMALLO; fault 9009 on failure
void kernelFree(void* block);     // FMFREE of a block from kernelAlloc
// An array for the caller, through FMALLO; null when n is 0.
template <class T>
T* callerArray(const std::vector<T>& items) {
    if (items.empty()) return nullptr;
    T* out = static_cast<T*>(kernelAlloc(int(items.size() * sizeof(T))));
    for (size_t i = 0; i < items.size(); ++i) out[i] = items[i];
    return out;
}

// ---- Lists --------------------------------------------------------------------------------

ListData& needList(int tag, int type);  // type 0: any
// Output list argument: appends to a live list of the type in *slot, or makes one.
ListData& outputList(int* slot, int type);

// ---- Attributes ---------------------------------------------------------------------------

void copyAttributes(int fromOwner, int toOwner, bool followOnly);
void moveFollowAttributes(int fromOwner, int toOwner);  // merge: 5806 ones, de-duplicated
int createAttrib(int owner, int def);

// ---- Bodies and topology ------------------------------------------------------------------

struct VisibleTopology {
    std::vector<TopoDS_Shape> faces, edges, vertices;
};
// walked, when given, receives the walk's maps of the shape (WalkedShape::maps).
VisibleTopology visibleTopology(const TopoDS_Shape& shape, TopTools_IndexedMapOfShape* walked = nullptr);
int bodyTypeOf(const TopoDS_Shape& shape);
// A new body entity over shape with every visible entity tagged in kernel order. type is the
// body type when the caller knows it from how it built the shape (0: read from the shape).
int makeBody(const TopoDS_Shape& shape, int type = 0);
BodyData& needBody(int tag);
int faceSurfaceTag(Entity& face);
int geometryTagFor(const Handle(Standard_Transient)& geom, int body, bool isSurface);
// The tag of a visible sub-shape of body, 0 when none.
int tagOfShape(int body, const TopoDS_Shape& sub);

// Loops, fins, shells and regions (edspsTopoDerived.cpp).
void ensureDerived(int body);  // derives them once, on first demand
// Derived entities of bodies before a commit, so that the commit's results can keep their tags.
struct DerivedSnapshot {
    bool any = false;
    std::vector<int> loops, fins, shells, regions;
    // Each old face of a derived body: its shape, its body's visible-shape map (an index into
    // tagOf) and its loops (a run of loops, which hold them face by face).
    struct OldFace {
        TopoDS_Shape shape;
        size_t body = 0;
        size_t firstLoop = 0, loopCount = 0;
    };
    std::unordered_map<int, OldFace> faces;
    std::vector<NCollection_DataMap<TopoDS_Shape, int, TopTools_ShapeMapHasher>> tagOf;
};
// Called by the commit before it replaces the bodies' data: also moves their visible-shape maps
// into the snapshot.
DerivedSnapshot takeDerived(const std::vector<int>& bodies);
// After a commit: re-derives the result bodies when any body had derived entities, keeping
// the tags of those that match (fins by face, edge and sense; loops by fins; shells by faces;
// regions by shells); the unmatched old ones die. A face the commit left as it was (the same
// shape, every edge and apex vertex with the same tag) keeps its loops and fins as they are; so
// does each loop of a changed face on the same surface whose wire holds the same edge uses.
void rederive(const std::vector<int>& results, const DerivedSnapshot& before);
void killDerived(BodyData& b);  // kills the loops, fins, shells and regions of a body

// Assemblies and instances (edspsAssemblies.cpp).
// DELENT of an assembly (with its instances) or of an instance.
void deleteAssemblyEntity(int tag);
// Before a body or an assembly is deleted: the instances of it in any assembly die.
void dropInstancesOf(int part);
// IDCOEN of an assembly or an instance.
std::vector<int> assemblyConnected(int tag, int cls);

// ---- Commit -------------------------------------------------------------------------------

// Where each old sub-shape went: filled by the algorithm of a routine.
class ShapeHistory {
public:
    virtual ~ShapeHistory() = default;
    // Images of an old shape in the new shape (empty: removed, unless kept as it is).
    virtual void images(const TopoDS_Shape& old, std::vector<TopoDS_Shape>& out) const = 0;
};

struct CommitRequest {
    int body = 0;                    // the body changed in place (keeps its tag)
    std::vector<int> consumed;       // bodies the operation uses up (boolean tools): they die
    std::vector<TopoDS_Shape> lumps; // lumps[0] -> body; others become new bodies
    const ShapeHistory* history = nullptr;
    bool historyFirst = false;       // the history's image wins over an unchanged shape (sweeps)
    int resultType = 0;              // body type of the result, 0: derived from the shape
};

// Swaps the shapes and re-tags from the history; returns the bodies (body first, then the new
// ones). Nothing is changed when it throws before the swap.
std::vector<int> commit(const CommitRequest& request);
// Runs the check of interface parameter 7 on a result when it is switched on.
void checkResultIfAsked(const TopoDS_Shape& shape);
// Stores on the edges of the planar faces of shape the p-curves Open CASCADE would otherwise
// compute at every look-up (the same curves, tolerances unchanged). Booleans and blends do it
// for their arguments before they run, and blends for a result before they check it; a sweep
// alone does not pay for curves nothing may ask for.
void storePlaneCurves(const TopoDS_Shape& shape);

// ---- Misc ---------------------------------------------------------------------------------

gp_Pnt toPnt(const double* p);
gp_Dir toDir(const double* d);  // fault 9004 for a null direction

}  // namespace edsps
