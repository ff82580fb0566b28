// Entity family: the tag table, class paths, deletion, identifiers, and the PK_ENTITY_
// functions; the memory handed to callers through FMALLO.
#include "edspsCore.h"

#include <Geom_TrimmedCurve.hxx>
#include "edsps/ki.h"
#include "edsps/pk.h"

#include <BRep_Tool.hxx>
#include <TopoDS.hxx>

#include <algorithm>

namespace edsps {

// Keeps the session's entities in one table where a tag is an index, and takes them out again. New
// records go at the end and a deleted one leaves an empty slot, so a tag is not handed to another
// entity here. Lookups answer null or fail for such a slot. Deletion has two layers: deleteEntity
// decides what may go and what goes with it, killEntity unlinks a single record from the tables
// and counts. Blocks given to callers are recorded with their size, because the frustrum's free
// routine asks for it.
int newEntity(Kind kind, int cls) {
    Session& s = session();
    // Tags are positive ints, so the table must stay below the int limit. Slot 0 has to be taken
    // before the first entity is made, as find refuses tag 0.
    if (s.table.size() >= 0x7fffffffu) fail(FAULT_NO_MEMORY);
    auto e = std::make_unique<Entity>();
    e->kind = kind;
    e->cls = cls;
    s.table.push_back(std::move(e));
    ++s.liveCount;
    if (kind == Kind::Instance) ++s.liveInstances;
    return int(s.table.size() - 1);
}

// Zero, negative, too large and deleted tags give null. The pointer stays good when the table
// grows, because the table holds owning pointers and the records themselves do not move.
Entity* find(int tag) {
    Session& s = session();
    if (tag <= 0 || size_t(tag) >= s.table.size()) return nullptr;
    Entity* e = s.table[size_t(tag)].get();
    return (e != nullptr && e->alive) ? e : nullptr;
}

Entity& need(int tag) {
    Entity* e = find(tag);
    if (e == nullptr) fail(FAULT_NOT_AN_ENTITY);
    return *e;
}

// A tag that names nothing and a live tag of another kind give different faults, the first raised
// by need.
Entity& needKind(int tag, Kind kind) {
    Entity& e = need(tag);
    if (e.kind != kind) fail(FAULT_WRONG_CLASS);
    return e;
}

// Removes one entity and what hangs on it without asking whether it may go; that is deleteEntity's
// job. A dead tag is ignored, so callers may pass lists in which some tags have already gone.
void killEntity(int tag) {
    Entity* e = find(tag);
    if (e == nullptr) return;
    std::vector<int> owned;
    // Each attribute removes itself from its owner's list as it dies. Taking the list away first
    // keeps the loop from walking a vector that shrinks under it.
    owned.swap(e->attribs);
    for (int a : owned) killEntity(a);
    if (e->kind == Kind::Attrib && e->attrib) {
        if (Entity* owner = find(e->attrib->owner)) {
            auto& v = owner->attribs;
            v.erase(std::remove(v.begin(), v.end(), tag), v.end());
        }
    }
    if ((e->kind == Kind::Curve || e->kind == Kind::Surface || e->kind == Kind::Point)) {
        // Points have no geometry handle, so their key is null and the lookup is skipped.
        const Standard_Transient* key = e->kind == Kind::Curve     ? (const Standard_Transient*)e->curve.get()
                                        : e->kind == Kind::Surface ? (const Standard_Transient*)e->surface.get()
                                                                   : nullptr;
        auto& gt = session().geometryTag;
        auto it = key ? gt.find(key) : gt.end();
        // The entry is dropped only if it names this tag; the same geometry may be registered
        // under another entity, which must keep its entry.
        if (it != gt.end() && it->second == tag) gt.erase(it);
    }
    if (e->kind == Kind::Vertex && e->vertexPoint != 0) killEntity(e->vertexPoint);
    if (e->kind == Kind::Body && e->bodyData) killDerived(*e->bodyData);
    e->links.reset();
    // Read before markDead, so the count below does not depend on what that leaves in the record.
    const bool instance = e->kind == Kind::Instance;
    e->markDead();
    Session& s = session();
    --s.liveCount;
    if (instance) --s.liveInstances;
    // The record leaves the table (its tag answers "not an entity" as before) and is freed when
    // the outermost routine returns, so references the running routine holds stay valid and a
    // long session does not keep a record for every entity it ever deleted.
    s.graveyard.push_back(std::move(s.table[size_t(tag)]));
    // With no routine running, nobody will clear the graveyard later, so the record is freed at
    // once and e must not be used after this.
    if (s.depth == 0) s.graveyard.clear();
}

// Deletes an entity with what it owns: a body its topology and geometry, a definition its
// attributes. Topology of a body cannot be deleted on its own.
namespace {
// True when a face or edge of the geometry's body is built on it.
bool usedByTopology(const Entity& g) {
    // The handles are compared, so an equal surface or curve held in another object does not count
    // as use. A point is never reported as used. The body must be alive, or needBody fails.
    const BodyData& b = needBody(g.body);
    if (g.kind == Kind::Surface) {
        for (int f : b.faces)
            if (BRep_Tool::Surface(TopoDS::Face(need(f).shape)) == g.surface) return true;
    } else if (g.kind == Kind::Curve) {
        for (int t : b.edges) {
            double first = 0, last = 0;
            if (BRep_Tool::Curve(TopoDS::Edge(need(t).shape), first, last) == g.curve) return true;
        }
    }
    return false;
}
}  // namespace

void deleteEntity(int tag) {
    Entity& e = need(tag);
    // Free geometry of a part goes on its own; geometry of faces and edges does not.
    if (e.partMember && e.body != 0 && find(e.body) != nullptr && !usedByTopology(e)) {
        // The tag leaves the body's list before the entity dies, so the list does not keep a dead
        // tag.
        std::vector<int>& geometry = needBody(e.body).geometry;
        geometry.erase(std::remove(geometry.begin(), geometry.end(), tag), geometry.end());
        killEntity(tag);
        return;
    }
    switch (e.kind) {
        case Kind::Face:
        case Kind::Edge:
        case Kind::Vertex:
        case Kind::Loop:
        case Kind::Fin:
        case Kind::Shell:
        case Kind::Region:
            // The cases above share this failure; nothing falls through to the assembly case
            // because fail does not return.
            fail(FAULT_IN_USE);
        case Kind::Assembly:
        case Kind::Instance:
            deleteAssemblyEntity(tag);
            return;
        case Kind::Body: {
            // Instances go first, while the body they refer to is still alive.
            dropInstancesOf(tag);
            BodyData& b = *e.bodyData;
            // The tags are gathered in a separate vector, so the loop does not depend on the
            // body's own lists while entities die.
            std::vector<int> parts;
            parts.insert(parts.end(), b.faces.begin(), b.faces.end());
            parts.insert(parts.end(), b.edges.begin(), b.edges.end());
            parts.insert(parts.end(), b.vertices.begin(), b.vertices.end());
            parts.insert(parts.end(), b.geometry.begin(), b.geometry.end());
            parts.insert(parts.end(), b.seams.begin(), b.seams.end());
            for (int p : parts) killEntity(p);
            killEntity(tag);
            return;
        }
        case Kind::Attdef: {
            Session& s = session();
            // Killing empties a slot but does not shorten the table, so walking by index stays
            // valid; emptied slots read as null.
            for (size_t t = 1; t < s.table.size(); ++t) {
                Entity* a = s.table[t].get();
                if (a && a->alive && a->kind == Kind::Attrib && a->attrib->def == tag)
                    killEntity(int(t));
            }
            auto it = s.attdefByName.find(e.attdef->name);
            // The name is released only if it still leads to this definition, and before the kill,
            // while the name can be read.
            if (it != s.attdefByName.end() && it->second == tag) s.attdefByName.erase(it);
            killEntity(tag);
            return;
        }
        case Kind::Curve:
        case Kind::Surface:
        case Kind::Point: {
            // Geometry reaching this point in a live body is either built into its topology or not
            // a free member of the part, so it is refused.
            if (e.body != 0 && find(e.body) != nullptr) fail(FAULT_IN_USE);
            // A free trimmed curve owns its basis (CRTRCU trims a copy): the basis tag OUTRCU
            // gave out dies with it.
            int basisTag = 0;
            if (e.kind == Kind::Curve && e.cls == CLASS_TRIMMED_CURVE && e.body == 0)
                if (auto t = Handle(Geom_TrimmedCurve)::DownCast(e.curve)) {
                    // The basis tag is looked up before the kill, while the trimmed curve can
                    // still be read.
                    auto it = session().geometryTag.find(t->BasisCurve().get());
                    if (it != session().geometryTag.end()) basisTag = it->second;
                }
            killEntity(tag);
            // A basis tag of 0 finds nothing. The call is recursive, so a basis with dependents of
            // its own gets the same treatment, and a basis belonging to a body is left alone.
            if (Entity* b = find(basisTag); b != nullptr && b->body == 0) deleteEntity(basisTag);
            return;
        }
        default:
            killEntity(tag);
    }
}

// The path runs from the general class to the particular one: a curve gives geometry, curve and
// its own class, a point just geometry and its own class.
void classPath(const Entity& e, std::vector<int>& out) {
    out.clear();
    switch (e.kind) {
        case Kind::Curve:
        case Kind::Surface:
        case Kind::Point:
        case Kind::Transform:
            out.push_back(CLASS_GEOMETRY);
            if (e.kind == Kind::Curve) out.push_back(CLASS_CURVE);
            if (e.kind == Kind::Surface) out.push_back(CLASS_SURFACE);
            out.push_back(e.cls);
            break;
        case Kind::Attrib:
        case Kind::Attdef:
        case Kind::List:
            out.push_back(CLASS_ASSOC_DATA);
            out.push_back(e.cls);
            break;
        default:
            out.push_back(CLASS_TOPOLOGY);
            out.push_back(e.cls);
    }
}

void* kernelAlloc(int nbytes) {
    Session& s = session();
    if (nbytes <= 0) fail(FAULT_BAD_VALUE);
    if (s.frustrum.fmallo == nullptr) fail(FAULT_FRUSTRUM);
    void* block = nullptr;
    int ifail = 0;
    s.frustrum.fmallo(&nbytes, &block, &ifail);
    // An abort requested during the callback counts as failure even if memory came back; such a
    // block is returned first so that it does not leak.
    if (s.abortRequested || ifail != 0 || block == nullptr) {
        if (block != nullptr && ifail == 0) {
            int fi = 0;
            s.frustrum.fmfree(&nbytes, &block, &fi);
        }
        fail(FAULT_NO_MEMORY);
    }
    // This record is what lets kernelFree recognise the block and tell the frustrum its size.
    s.blocks[block] = nbytes;
    s.bytesAllocated += nbytes;
    return block;
}

void kernelFree(void* block) {
    Session& s = session();
    auto it = s.blocks.find(block);
    // A pointer not obtained from kernelAlloc, or one already freed, is not in the map and is
    // refused before the frustrum sees it.
    if (it == s.blocks.end()) fail(FAULT_BAD_VALUE);
    int n = it->second, ifail = 0;
    s.blocks.erase(it);
    s.bytesAllocated -= n;
    if (s.frustrum.fmfree != nullptr) s.frustrum.fmfree(&n, &block, &ifail);
}

}  // namespace edsps

using namespace edsps;

extern "C" {

void DELENT(const int* entity, int* ifail) {
    kiCall("DELENT", ifail, [&] { deleteEntity(needArg(entity)); });
}

void ENENTY(const int* entity, const int* maxn, int* classes, int* count, int* ifail) {
    kiCall("ENENTY", ifail, [&] {
        const Entity& e = need(needArg(entity));
        int m = needArg(maxn);
        if (m < 0) fail(FAULT_BAD_VALUE);
        std::vector<int> path;
        classPath(e, path);
        // The count given back is what was written, not the full path length: a curve asked with a
        // limit of 2 gives geometry and curve. A limit of 0 permits a null array.
        int n = std::min<int>(m, int(path.size()));
        if (n > 0 && classes == nullptr) fail(FAULT_NULL_ARGUMENT);
        int& c = needArg(count);
        for (int i = 0; i < n; ++i) classes[i] = path[size_t(i)];
        c = n;
    });
}

PK_ERROR_code_t PK_MEMORY_alloc(int nbytes, void** block) {
    return guarded("PK_MEMORY_alloc", true, [&] {
        void*& out = needArg(block);
        out = kernelAlloc(nbytes);
    });
}

PK_ERROR_code_t PK_MEMORY_free(void* block) {
    return guarded("PK_MEMORY_free", true, [&] {
        // Null is accepted and does nothing, whereas kernelFree would refuse it as an unknown
        // block.
        if (block != nullptr) kernelFree(block);
    });
}

PK_ERROR_code_t PK_ENTITY_is(PK_ENTITY_t entity, PK_LOGICAL_t* is) {
    return guarded("PK_ENTITY_is", false,
                   [&] { needArg(is) = find(entity) != nullptr ? LOGICAL_TRUE : LOGICAL_FALSE; });
}

PK_ERROR_code_t PK_ENTITY_ask_class(PK_ENTITY_t entity, PK_CLASS_t* cls) {
    return guarded("PK_ENTITY_ask_class", true, [&] {
        const Entity& e = need(entity);
        needArg(cls) = e.cls;
    });
}

PK_ERROR_code_t PK_ENTITY_ask_identifier(PK_ENTITY_t entity, int* identifier) {
    return guarded("PK_ENTITY_ask_identifier", true, [&] {
        const Entity& e = need(entity);
        needArg(identifier) = e.identifier;
    });
}

PK_ERROR_code_t PK_ENTITY_delete(int n, const PK_ENTITY_t* entities) {
    return guarded("PK_ENTITY_delete", true, [&] {
        if (n < 0) fail(FAULT_BAD_VALUE);
        if (n > 0 && entities == nullptr) fail(FAULT_NULL_ARGUMENT);
        // All or nothing: every tag is checked before the first deletion.
        for (int i = 0; i < n; ++i) {
            const Entity& e = need(entities[i]);
            if (e.kind == Kind::Face || e.kind == Kind::Edge || e.kind == Kind::Vertex ||
                e.kind == Kind::Loop || e.kind == Kind::Fin || e.kind == Kind::Shell ||
                e.kind == Kind::Region)
                fail(FAULT_IN_USE);
        }
        // A tag may have died with an earlier one, as when a body is followed by its own curve or
        // a tag is listed twice; those are skipped.
        for (int i = 0; i < n; ++i)
            if (find(entities[i]) != nullptr) deleteEntity(entities[i]);
    });
}

}  // extern "C"
