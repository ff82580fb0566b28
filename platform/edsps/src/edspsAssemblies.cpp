// Assembly family: assemblies, their instances of bodies and of other assemblies under
// transforms, the walks over them (CREASS, CREINS, IDNCEN, IDSCEN; IDCOEN and DELENT of them).
// An instance names its part by tag, so a body placed in an assembly keeps its tag and stays
// the caller's; the instance owns a copy of its transform.
#include "edspsCore.h"
#include "edspsGeomUtil.h"
#include "edsps/ki.h"

#include <algorithm>
#include <set>

namespace edsps {

std::vector<int> connectedEntities(int tag, int cls);  // edspsTopoEnquiry.cpp

namespace {

AssemblyLinks& linksOf(Entity& e) {
    if (!e.assembly) e.assembly = std::make_unique<AssemblyLinks>();
    return *e.assembly;
}

void killInstance(int instance) {
    Entity* e = find(instance);
    if (e == nullptr) return;
    AssemblyLinks& l = linksOf(*e);
    if (Entity* a = find(l.assembly)) {
        std::vector<int>& v = linksOf(*a).instances;
        v.erase(std::remove(v.begin(), v.end(), instance), v.end());
    }
    int transform = l.transform;
    killEntity(instance);
    killEntity(transform);
}

// The live instances of an assembly, in creation order. An instance whose part died without
// DELENT (a body consumed by a boolean) dies here.
std::vector<int> liveInstances(int assembly) {
    std::vector<int> all = linksOf(needKind(assembly, Kind::Assembly)).instances;
    std::vector<int> out;
    for (int i : all) {
        Entity* e = find(i);
        if (e == nullptr) continue;
        if (find(linksOf(*e).part) == nullptr) killInstance(i);
        else out.push_back(i);
    }
    return out;
}

// The instance's part; the instance dies (and 9001 is given) when the part is gone.
int partOf(int instance) {
    int part = linksOf(needKind(instance, Kind::Instance)).part;
    if (find(part) == nullptr) {
        killInstance(instance);
        fail(FAULT_NOT_AN_ENTITY);
    }
    return part;
}

// True when the assembly holds `wanted` at any depth.
bool holds(int assembly, int wanted, std::set<int>& seen) {
    if (!seen.insert(assembly).second) return false;
    for (int i : liveInstances(assembly)) {
        int part = linksOf(need(i)).part;
        if (part == wanted) return true;
        if (need(part).kind == Kind::Assembly && holds(part, wanted, seen)) return true;
    }
    return false;
}

int copyTransform(int transform) {
    int tag = newEntity(Kind::Transform, CLASS_TRANSFORM);
    if (transform != 0) {
        session().table[size_t(tag)]->trsf = need(transform).trsf;
        setTransformMatrix(tag, transformMatrix(transform));
    } else {
        setTransformMatrix(tag, matrixOfTrsf(gp_Trsf()));
    }
    return tag;
}

// The connected entities of an assembly or an instance, downwards: an assembly's instances
// (5007), the bodies (5006) and assemblies (5008) they place, each once in instance order; an
// instance's part (5006 or 5008 as it is) and its transform (2004).
std::vector<int> connected(int tag, int cls) {
    Entity& e = need(tag);
    std::vector<int> out;
    if (e.kind == Kind::Assembly) {
        std::vector<int> instances = liveInstances(tag);
        if (cls == CLASS_INSTANCE) return instances;
        if (cls != CLASS_BODY && cls != CLASS_ASSEMBLY) fail(FAULT_BAD_VALUE);
        for (int i : instances) {
            int part = linksOf(need(i)).part;
            if (need(part).cls == cls && std::find(out.begin(), out.end(), part) == out.end()) out.push_back(part);
        }
        return out;
    }
    if (e.kind != Kind::Instance) fail(FAULT_WRONG_CLASS);
    if (cls == CLASS_TRANSFORM) {
        partOf(tag);
        out.push_back(linksOf(need(tag)).transform);
        return out;
    }
    if (cls != CLASS_BODY && cls != CLASS_ASSEMBLY) fail(FAULT_BAD_VALUE);
    int part = partOf(tag);
    if (need(part).cls == cls) out.push_back(part);
    return out;
}

// The entities of class cls connected to any entity IDCOEN takes.
std::vector<int> connectedAny(int tag, int cls) {
    Kind k = need(tag).kind;
    if (k == Kind::Assembly || k == Kind::Instance) return connected(tag, cls);
    return connectedEntities(tag, cls);
}

}  // namespace

std::vector<int> assemblyConnected(int tag, int cls) { return connected(tag, cls); }

void deleteAssemblyEntity(int tag) {
    Entity& e = need(tag);
    if (e.kind == Kind::Instance) {
        killInstance(tag);
        return;
    }
    std::vector<int> own = linksOf(e).instances;
    for (int i : own) killInstance(i);
    dropInstancesOf(tag);
    killEntity(tag);
}

void dropInstancesOf(int part) {
    Session& s = session();
    // The scan walks the whole session table: skipped when no instance is alive.
    if (s.liveInstances == 0) return;
    std::vector<int> doomed;
    for (size_t t = 1; t < s.table.size(); ++t) {
        Entity* e = s.table[t].get();
        if (e && e->alive && e->kind == Kind::Instance && e->assembly && e->assembly->part == part)
            doomed.push_back(int(t));
    }
    for (int i : doomed) killInstance(i);
}

}  // namespace edsps

using namespace edsps;

extern "C" {

void CREASS(const int* type, int* assembly, int* ifail) {
    kiCall("CREASS", ifail, [&] {
        if (needArg(type) != ASSEMBLY_TYPE) fail(FAULT_BAD_VALUE);
        int& out = needArg(assembly);
        int tag = newEntity(Kind::Assembly, CLASS_ASSEMBLY);
        linksOf(need(tag));
        out = tag;
    });
}

void CREINS(const int* assembly, const int* part, const int* transform, const int* type, int* instance,
            int* ifail) {
    kiCall("CREINS", ifail, [&] {
        int a = needArg(assembly), p = needArg(part), t = needArg(transform);
        if (needArg(type) != INSTANCE_TYPE) fail(FAULT_BAD_VALUE);
        int& out = needArg(instance);
        needKind(a, Kind::Assembly);
        Kind pk = need(p).kind;
        if (pk != Kind::Body && pk != Kind::Assembly) fail(FAULT_WRONG_CLASS);
        if (t != 0) needKind(t, Kind::Transform);
        if (p == a) fail(FAULT_ASSEMBLY_CYCLE);
        std::set<int> seen;
        if (pk == Kind::Assembly && holds(p, a, seen)) fail(FAULT_ASSEMBLY_CYCLE);
        int tag = newEntity(Kind::Instance, CLASS_INSTANCE);
        AssemblyLinks& l = linksOf(need(tag));
        l.assembly = a;
        l.part = p;
        l.transform = copyTransform(t);
        linksOf(need(a)).instances.push_back(tag);
        out = tag;
    });
}

void IDNCEN(const int* entity, const int* cls, int* count, int* ifail) {
    kiCall("IDNCEN", ifail, [&] {
        std::vector<int> items = connectedAny(needArg(entity), needArg(cls));
        needArg(count) = int(items.size());
    });
}

void IDSCEN(const int* entity, const int* cls, int* result, int* ifail) {
    kiCall("IDSCEN", ifail, [&] {
        std::vector<int> items = connectedAny(needArg(entity), needArg(cls));
        int& out = needArg(result);
        if (items.size() > 1) fail(FAULT_BAD_VALUE);
        out = items.empty() ? 0 : items.front();
    });
}

}  // extern "C"
