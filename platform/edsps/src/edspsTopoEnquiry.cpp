// Topology enquiry over loops, fins, shells, regions and vertices: the PK_ walks and the
// small routines (ENLOTY, IDSOFF, IDPOFV, OUPART, BLEENQ, IDCOEN).
#include "edspsCore.h"
#include "edsps/ki.h"
#include "edsps/pk.h"

#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Precision.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>

#include <algorithm>
#include <sstream>

namespace edsps {

namespace {

// A derived entity of a kind, with its body's loops and fins derived.
Entity& needDerived(int tag, Kind kind) {
    // Unlike needTopology, this makes no ensureDerived call: the tag must already name an entity
    // of the wanted kind, and callers go straight on to read its links.
    Entity& e = needKind(tag, kind);
    return e;
}

// A body's face, edge or vertex, with the body's derived topology made.
Entity& needTopology(int tag, Kind kind) {
    // The kind is checked before any deriving, so a wrong tag faults without that work being
    // started.
    Entity& e = needKind(tag, kind);
    ensureDerived(e.body);
    return e;
}

// Derives first and only then fetches the body, so the caller reads the loop, fin, shell and
// region lists after they have been filled.
const BodyData& derivedBody(int body) {
    ensureDerived(body);
    return needBody(body);
}

// Common ending of the array enquiries. The count is required and the array optional: a null out
// means the caller wants only the number of items.
void giveArray(const std::vector<int>& items, int* n, int** out) {
    // Checked before callerArray runs, so a null count faults before an array exists that nobody
    // would own.
    int& count = needArg(n);
    if (out != nullptr) *out = callerArray(items);
    count = int(items.size());
}

// Keeps the order of the body's loop list. PK_FACE_ask_first_loop and PK_LOOP_ask_next_in_face
// both depend on this one order, so a walk from the first loop meets the loops in the sequence
// PK_FACE_ask_loops gives.
std::vector<int> loopsOfFace(const BodyData& b, int face) {
    std::vector<int> out;
    for (int l : b.loops)
        if (need(l).links->face == face) out.push_back(l);
    return out;
}

// Steps around v as a ring, forwards for a positive step and backwards for a negative one. A tag
// that is not in v gives 0, and a list of one item gives that same item back.
int cyclicNeighbour(const std::vector<int>& v, int tag, int step) {
    auto it = std::find(v.begin(), v.end(), tag);
    if (it == v.end() || v.empty()) return 0;
    long i = long(it - v.begin()) + step;
    long n = long(v.size());
    // The remainder of a negative number is negative in C++, hence the added n. For {11, 12, 13},
    // tag 11 and step -1: i is -1, -1 % 3 is -1, adding 3 gives 2, and the result is 13.
    return v[size_t(((i % n) + n) % n)];
}

// The fins of an edge: kernel order of the body's fins.
std::vector<int> finsOfEdge(const BodyData& b, int edge) {
    std::vector<int> out;
    for (int f : b.fins)
        if (need(f).links->edge == edge) out.push_back(f);
    return out;
}

// A null shape gives 0 instead of being looked up; connectedEntities relies on this to skip fins
// that have no start vertex.
int vertexTag(int body, const TopoDS_Shape& v) { return v.IsNull() ? 0 : tagOfShape(body, v); }

// The map compares shapes by IsSame, so a part is found whatever its orientation within the whole.
// The map is rebuilt on every call, which makes this costly inside loops over many faces.
bool shapeContains(const TopoDS_Shape& whole, const TopoDS_Shape& part, TopAbs_ShapeEnum type) {
    TopTools_IndexedMapOfShape sub;
    TopExp::MapShapes(whole, type, sub);
    return sub.Contains(part);
}

// Reads only the face list and the shapes, not the links, so it also works on a body whose loops
// and fins have not been derived. A face is listed once however often its boundary passes through
// the vertex.
std::vector<int> facesOfVertex(const BodyData& b, const TopoDS_Shape& v) {
    std::vector<int> out;
    for (int f : b.faces)
        if (shapeContains(need(f).shape, v, TopAbs_VERTEX)) out.push_back(f);
    return out;
}

// One use of an edge at a vertex, not one edge: a closed edge that starts and ends at the vertex
// has two of these, differing in sense.
struct EdgeAtVertex {
    int edge;
    int sense;  // true when the edge ends at (points towards) the vertex
};

// Collects the edge uses in the order of the body's edge list. A closed edge adds its start use
// first and then its end use, so the result can be longer than the number of distinct edges.
std::vector<EdgeAtVertex> edgesAtVertexKernelOrder(const BodyData& b, int vertex) {
    std::vector<EdgeAtVertex> out;
    const TopoDS_Shape& v = need(vertex).shape;
    for (int e : b.edges) {
        TopoDS_Vertex v1, v2;
        // The last argument makes TopExp take the edge's orientation into account, so v1 is the
        // start and v2 the end along the oriented edge. Without it the senses of reversed edges
        // would be swapped. Either vertex may be null on an edge that has none.
        TopExp::Vertices(TopoDS::Edge(need(e).shape), v1, v2, true);
        if (!v1.IsNull() && v1.IsSame(v)) out.push_back({e, LOGICAL_FALSE});
        if (!v2.IsNull() && v2.IsSame(v)) out.push_back({e, LOGICAL_TRUE});
    }
    return out;
}

// Rotational order: from a fin arriving at the vertex, the next fin in its loop leaves it; the
// partner of that one arrives again. Used only when the walk meets every edge use once.
std::vector<EdgeAtVertex> edgesAtVertex(const BodyData& b, int vertex) {
    std::vector<EdgeAtVertex> plain = edgesAtVertexKernelOrder(b, vertex);
    // With one or two uses every cyclic order is the same, so there is nothing for the walk to
    // find out.
    if (plain.size() < 3) return plain;
    const TopoDS_Shape& v = need(vertex).shape;
    // Looks for a fin of the first edge that ends at the vertex, to serve as the first arriving
    // fin. Without one the walk cannot begin and the kernel order is returned.
    int start = 0;
    for (int f : finsOfEdge(b, plain.front().edge))
        if (need(f).links->endVertex.IsSame(v)) {
            start = f;
            break;
        }
    if (start == 0) return plain;
    // Each step leaves the vertex along one edge: a positive fin leaving it means the edge
    // starts there, so it does not point towards the vertex.
    std::vector<EdgeAtVertex> out;
    int arriving = start;
    // The guard allows plain.size() + 1 steps. A walk that has not come back to its start by then
    // has collected one use too many and is rejected by the size check below, so a walk that never
    // closes still ends.
    for (size_t guard = 0; guard <= plain.size(); ++guard) {
        const TopoLinks& a = *need(arriving).links;
        int leaving = cyclicNeighbour(need(a.loop).links->members, arriving, 1);
        const TopoLinks& l = *need(leaving).links;
        // The next fin has to begin at this vertex for the rotation to hold; otherwise the partial
        // result is dropped in favour of the kernel order.
        if (!l.startVertex.IsSame(v)) return plain;
        // A negative fin runs against its edge, so when it leaves the vertex the edge itself ends
        // there and the sense is true.
        out.push_back({l.edge, l.positive ? LOGICAL_FALSE : LOGICAL_TRUE});
        std::vector<int> fins = finsOfEdge(b, l.edge);
        // Crossing to the neighbouring face needs exactly one partner fin. An edge with a single
        // fin, or with three or more, gives no unique way on, so the walk is given up.
        if (fins.size() != 2) return plain;
        arriving = fins[0] == leaving ? fins[1] : fins[0];
        if (arriving == start) break;
    }
    // Fewer uses than expected means the walk closed early and went round only some of the edges,
    // for instance where separate fans of faces meet at the vertex.
    if (out.size() != plain.size()) return plain;
    // Equal sizes are not enough, so the number of times each use occurs is compared as well. If
    // plain holds (5, false), (5, true), (7, false) and the walk gave (5, false), (5, false), (7,
    // false), then for (5, false) want is 1 and got is 2, and the kernel order is returned.
    for (const EdgeAtVertex& p : plain) {
        size_t want = 0, got = 0;
        for (const EdgeAtVertex& q : plain) want += q.edge == p.edge && q.sense == p.sense;
        for (const EdgeAtVertex& q : out) got += q.edge == p.edge && q.sense == p.sense;
        if (want != got) return plain;
    }
    return out;
}

// Shell members can also be edges and vertices; these are left out here. The member order is kept
// so that PK_SHELL_ask_oriented_faces can pair the faces with their orientations.
std::vector<int> facesOfShell(const Entity& shell) {
    std::vector<int> out;
    for (int m : shell.links->members)
        if (need(m).kind == Kind::Face) out.push_back(m);
    return out;
}

}  // namespace

// The entities of class cls connected to a topological entity, kernel order (IDCOEN).
std::vector<int> connectedEntities(int tag, int cls) {
    Entity& e = need(tag);
    // For a body the tag itself is the owner; for the other kinds the owner is recorded in the
    // entity.
    int body = e.kind == Kind::Body ? tag : e.body;
    // Sorts out the kinds before any deriving: assemblies and instances are answered by
    // assemblyConnected, and kinds outside topology, such as geometry, fault here.
    switch (e.kind) {
        case Kind::Body: case Kind::Face: case Kind::Edge: case Kind::Vertex: case Kind::Loop:
        case Kind::Fin: case Kind::Shell: case Kind::Region: break;
        case Kind::Assembly: case Kind::Instance: return assemblyConnected(tag, cls);
        default: fail(FAULT_WRONG_CLASS);
    }
    const BodyData& b = derivedBody(body);
    // The faces, edges and vertices that the entity spans.
    std::vector<int> faces, edges, vertices;
    // Shells can share a face, as when one lies on each side of it, so a face already present is
    // not added again.
    auto addFace = [&](int f) {
        if (std::find(faces.begin(), faces.end(), f) == faces.end()) faces.push_back(f);
    };
    std::vector<int> shells;
    // Seeds the spanned sets from the entity itself. Regions and shells only set shells here;
    // their faces, loose edges and vertices are filled in by the loop that follows.
    switch (e.kind) {
        case Kind::Body: faces = b.faces; edges = b.edges; vertices = b.vertices; shells = b.shells; break;
        case Kind::Region: shells = e.links->members; break;
        case Kind::Shell: shells = {tag}; break;
        case Kind::Face: faces = {tag}; break;
        case Kind::Loop: addFace(e.links->face); break;
        case Kind::Fin: addFace(e.links->face); edges = {e.links->edge}; break;
        case Kind::Edge: edges = {tag}; break;
        case Kind::Vertex: vertices = {tag}; break;
        default: break;
    }
    // Expands the shells into their members. For a body this can add edges and vertices a second
    // time, which does no harm because these sets are used only for membership tests.
    for (int s : shells)
        for (int m : need(s).links->members) {
            Kind k = need(m).kind;
            if (k == Kind::Face) addFace(m);
            else if (k == Kind::Edge) edges.push_back(m);
            else if (k == Kind::Vertex) vertices.push_back(m);
        }
    // Results are built by filtering one of the body's own lists. That gives kernel order without
    // sorting, and repeats in the spanned sets cannot cause repeats in the answer.
    auto inKernelOrder = [](const std::vector<int>& all, auto pred) {
        std::vector<int> out;
        for (int t : all)
            if (pred(t)) out.push_back(t);
        return out;
    };
    // Tells whether t lies on the boundary of something spanned. Faces are searched for either
    // type; spanned edges and the vertex set are consulted only when t is a vertex.
    auto within = [&](int t, TopAbs_ShapeEnum type) {
        for (int f : faces)
            if (shapeContains(need(f).shape, need(t).shape, type)) return true;
        for (int ed : edges)
            if (type == TopAbs_VERTEX && shapeContains(need(ed).shape, need(t).shape, type)) return true;
        return std::find(vertices.begin(), vertices.end(), t) != vertices.end() && type == TopAbs_VERTEX;
    };
    auto has = [](const std::vector<int>& v, int t) { return std::find(v.begin(), v.end(), t) != v.end(); };
    switch (cls) {
        case CLASS_FACE:
            // Edges and vertices lie below faces, so the test is turned round: each face of the
            // body is asked whether it contains the entity.
            if (e.kind == Kind::Edge)
                return inKernelOrder(b.faces, [&](int f) { return shapeContains(need(f).shape, e.shape, TopAbs_EDGE); });
            if (e.kind == Kind::Vertex) return facesOfVertex(b, e.shape);
            return inKernelOrder(b.faces, [&](int f) { return has(faces, f); });
        case CLASS_EDGE:
            // A loop's edges come in fin order instead of kernel order, and an edge that the loop
            // uses twice, such as a seam, is listed twice.
            if (e.kind == Kind::Loop) {
                std::vector<int> out;
                for (int f : e.links->members) out.push_back(need(f).links->edge);
                return out;
            }
            if (e.kind == Kind::Vertex) {
                std::vector<int> out;
                // A closed edge has two uses at its vertex but is listed once here; callers that
                // need both uses go through edgesAtVertex.
                for (const EdgeAtVertex& x : edgesAtVertexKernelOrder(b, tag))
                    if (!has(out, x.edge)) out.push_back(x.edge);
                return out;
            }
            return inKernelOrder(b.edges, [&](int t) { return has(edges, t) || within(t, TopAbs_EDGE); });
        case CLASS_VERTEX:
            if (e.kind == Kind::Loop) {
                std::vector<int> out;
                // Start vertices alone are collected, in fin order, with a repeated vertex listed
                // once. A fin on an edge without vertices gives 0 and is skipped.
                for (int f : e.links->members) {
                    int v = vertexTag(body, need(f).links->startVertex);
                    if (v != 0 && !has(out, v)) out.push_back(v);
                }
                // A vertex recorded on the loop itself is added as well, so a loop with no fins
                // can still report its vertex.
                if (e.links->vertex != 0) out.push_back(e.links->vertex);
                return out;
            }
            return inKernelOrder(b.vertices, [&](int t) { return has(vertices, t) || within(t, TopAbs_VERTEX); });
        case CLASS_LOOP:
            if (e.kind == Kind::Fin) return {e.links->loop};
            return inKernelOrder(b.loops, [&](int l) {
                const TopoLinks& k = *need(l).links;
                if (has(faces, k.face)) return e.kind != Kind::Edge && e.kind != Kind::Vertex;
                // Reached when the loop's face is not spanned. For an edge or vertex the loop
                // counts if one of its fins lies on that edge or touches that vertex.
                for (int f : k.members) {
                    const TopoLinks& fl = *need(f).links;
                    if (has(edges, fl.edge)) return true;
                    if (e.kind == Kind::Vertex && (fl.startVertex.IsSame(e.shape) || fl.endVertex.IsSame(e.shape)))
                        return true;
                }
                // Catches a loop that is tied to the vertex directly and has no fin touching it.
                return e.kind == Kind::Vertex && k.vertex == tag;
            });
        case CLASS_FIN:
            if (e.kind == Kind::Loop) return e.links->members;
            if (e.kind == Kind::Fin) return {tag};
            return inKernelOrder(b.fins, [&](int f) {
                const TopoLinks& fl = *need(f).links;
                // A fin belongs to a vertex if it touches it at either end, so both arriving and
                // leaving fins are listed.
                if (e.kind == Kind::Vertex) return fl.startVertex.IsSame(e.shape) || fl.endVertex.IsSame(e.shape);
                return has(faces, fl.face) || has(edges, fl.edge);
            });
        case CLASS_SHELL:
            if (e.kind == Kind::Body || e.kind == Kind::Region || e.kind == Kind::Shell) return shells;
            return inKernelOrder(b.shells, [&](int s) {
                for (int m : need(s).links->members) {
                    if (has(faces, m) || has(edges, m) || has(vertices, m)) return true;
                    // A shell does not list edges and vertices that bound its faces, so for these
                    // the member faces are searched too. The plain membership test above finds
                    // only those the shell holds directly.
                    if (need(m).kind == Kind::Face && (e.kind == Kind::Edge || e.kind == Kind::Vertex) &&
                        shapeContains(need(m).shape, e.shape, e.kind == Kind::Edge ? TopAbs_EDGE : TopAbs_VERTEX))
                        return true;
                }
                return false;
            });
        case CLASS_REGION: {
            // Regions are reached through shells: this call gets the connected shells, then the
            // regions that own them are picked out. The shell case makes no further call to this
            // function, so the recursion is one level deep.
            std::vector<int> sh = connectedEntities(tag, CLASS_SHELL);
            return inKernelOrder(b.regions, [&](int r) {
                for (int s : sh)
                    if (need(s).links->region == r) return true;
                return false;
            });
        }
        case CLASS_BODY: return {body};
        default: fail(FAULT_BAD_VALUE);
    }
}

int edgeOfFin(int fin) { return needKind(fin, Kind::Fin).links->edge; }

}  // namespace edsps

using namespace edsps;

extern "C" {

// The kind check comes first so that a tag of another kind faults before derivedBody does any
// work. The loop, shell and region enquiries below follow the same order.
PK_ERROR_code_t PK_BODY_ask_fins(PK_ENTITY_t body, int* n, PK_FIN_t** fins) {
    return guarded("PK_BODY_ask_fins", true, [&] { needKind(body, Kind::Body); giveArray(derivedBody(body).fins, n, fins); });
}
PK_ERROR_code_t PK_BODY_ask_loops(PK_ENTITY_t body, int* n, PK_LOOP_t** loops) {
    return guarded("PK_BODY_ask_loops", true, [&] { needKind(body, Kind::Body); giveArray(derivedBody(body).loops, n, loops); });
}
PK_ERROR_code_t PK_BODY_ask_shells(PK_ENTITY_t body, int* n, PK_SHELL_t** shells) {
    return guarded("PK_BODY_ask_shells", true, [&] { needKind(body, Kind::Body); giveArray(derivedBody(body).shells, n, shells); });
}
PK_ERROR_code_t PK_BODY_ask_regions(PK_ENTITY_t body, int* n, PK_REGION_t** regions) {
    return guarded("PK_BODY_ask_regions", true, [&] { needKind(body, Kind::Body); giveArray(derivedBody(body).regions, n, regions); });
}

// An estimate, not a measurement: the length of the shape written as text, plus the size of one
// Entity for each record. Nothing is derived for it, so loops, fins, shells and regions add to the
// figure only once they exist.
PK_ERROR_code_t PK_BODY_ask_memory_usage(PK_ENTITY_t body, int* bytes) {
    return guarded("PK_BODY_ask_memory_usage", true, [&] {
        const BodyData& b = needBody(body);
        int& out = needArg(bytes);
        std::ostringstream data;
        BRepTools::Write(b.shape, data);
        // The leading 1 stands for the body's own record. A box with 6 faces, 12 edges and 8
        // vertices and nothing in the other lists gives 27 records.
        size_t records = 1 + b.faces.size() + b.edges.size() + b.vertices.size() + b.geometry.size() +
                         b.loops.size() + b.fins.size() + b.shells.size() + b.regions.size();
        size_t total = data.str().size() + records * sizeof(Entity);
        // Capped at the largest int before the cast, so a very large body does not come out as a
        // negative size.
        out = int(std::min<size_t>(total, 0x7fffffff));
    });
}

PK_ERROR_code_t PK_FACE_ask_loops(PK_ENTITY_t face, int* n, PK_LOOP_t** loops) {
    return guarded("PK_FACE_ask_loops", true, [&] {
        Entity& f = needTopology(face, Kind::Face);
        giveArray(loopsOfFace(needBody(f.body), face), n, loops);
    });
}
PK_ERROR_code_t PK_FACE_ask_first_loop(PK_ENTITY_t face, PK_LOOP_t* loop) {
    return guarded("PK_FACE_ask_first_loop", true, [&] {
        Entity& f = needTopology(face, Kind::Face);
        std::vector<int> l = loopsOfFace(needBody(f.body), face);
        // A face without loops gives 0 and no fault.
        needArg(loop) = l.empty() ? 0 : l.front();
    });
}
PK_ERROR_code_t PK_FACE_ask_vertices(PK_ENTITY_t face, int* n, PK_ENTITY_t** vertices) {
    return guarded("PK_FACE_ask_vertices", true, [&] {
        Entity& f = needKind(face, Kind::Face);
        // connectedEntities derives the topology itself, so needKind above serves only to reject
        // tags that are not faces.
        giveArray(connectedEntities(face, CLASS_VERTEX), n, vertices);
        (void)f;
    });
}
// Finds the shell on each side of a face. A side with no shell is reported as 0, and both outputs
// are required.
PK_ERROR_code_t PK_FACE_ask_shells(PK_ENTITY_t face, PK_SHELL_t* front, PK_SHELL_t* back) {
    return guarded("PK_FACE_ask_shells", true, [&] {
        Entity& f = needTopology(face, Kind::Face);
        if (front == nullptr || back == nullptr) fail(FAULT_NULL_ARGUMENT);
        int fr = 0, bk = 0;
        for (int s : needBody(f.body).shells) {
            const TopoLinks& l = *need(s).links;
            auto it = std::find(l.members.begin(), l.members.end(), face);
            if (it == l.members.end()) continue;
            // orients runs parallel to members, so the face's position in one list is its index in
            // the other.
            bool away = l.orients[size_t(it - l.members.begin())] != 0;
            // A mixed shell has the face on both sides, so it fills both answers and ends the
            // search, replacing anything found before it.
            if (l.type == SHELL_SIGN_MIXED) {
                fr = bk = s;
                break;
            }
            // The normal points away from the shell's region: the shell is behind the face.
            if (away && bk == 0) bk = s;
            // The normal points into the shell's region here, so the shell is in front. The first
            // shell found for a side is kept.
            if (!away && fr == 0) fr = s;
        }
        *front = fr;
        *back = bk;
    });
}

PK_ERROR_code_t PK_EDGE_ask_fins(PK_ENTITY_t edge, int* n, PK_FIN_t** fins) {
    return guarded("PK_EDGE_ask_fins", true, [&] {
        Entity& e = needTopology(edge, Kind::Edge);
        giveArray(finsOfEdge(needBody(e.body), edge), n, fins);
    });
}
PK_ERROR_code_t PK_EDGE_ask_first_fin(PK_ENTITY_t edge, PK_FIN_t* fin) {
    return guarded("PK_EDGE_ask_first_fin", true, [&] {
        Entity& e = needTopology(edge, Kind::Edge);
        std::vector<int> f = finsOfEdge(needBody(e.body), edge);
        // An edge that no fin uses gives 0.
        needArg(fin) = f.empty() ? 0 : f.front();
    });
}
PK_ERROR_code_t PK_EDGE_ask_curve(PK_ENTITY_t edge, PK_ENTITY_t* curve) {
    return guarded("PK_EDGE_ask_curve", true, [&] {
        Entity& e = needKind(edge, Kind::Edge);
        int& out = needArg(curve);
        // The curve call must have somewhere to put the edge's parameter range; the two values are
        // not used.
        double a, b;
        Handle(Geom_Curve) c = BRep_Tool::Curve(TopoDS::Edge(e.shape), a, b);
        // An edge may have no 3D curve, as a degenerated edge does not; the answer is then 0.
        out = c.IsNull() ? 0 : geometryTagFor(c, e.body, false);
    });
}
PK_ERROR_code_t PK_EDGE_ask_type(PK_ENTITY_t edge, PK_EDGE_type_t* type) {
    return guarded("PK_EDGE_ask_type", true, [&] {
        Entity& e = needTopology(edge, Kind::Edge);
        PK_EDGE_type_t& out = needArg(type);
        std::vector<int> fins = finsOfEdge(needBody(e.body), edge);
        // Distinct faces are counted apart from fins: a seam edge with both fins on one face has
        // n_fins 2 and n_faces 1.
        std::vector<int> faces;
        for (int f : fins) {
            int face = need(f).links->face;
            if (std::find(faces.begin(), faces.end(), face) == faces.end()) faces.push_back(face);
        }
        double tol = BRep_Tool::Tolerance(TopoDS::Edge(e.shape));
        out.n_fins = int(fins.size());
        out.n_faces = int(faces.size());
        // Precision::Confusion() is 1e-7, so the limit is 1.001e-7. The small margin keeps an edge
        // at the default tolerance accurate despite rounding, while one at 2e-7 is tolerant.
        out.precision = tol > Precision::Confusion() * 1.001 ? EDGE_TYPE_TOLERANT : EDGE_TYPE_ACCURATE;
    });
}

PK_ERROR_code_t PK_FIN_ask_edge(PK_FIN_t fin, PK_ENTITY_t* edge) {
    // The value is read before the output argument is checked, so a bad fin tag is the fault that
    // is raised when both are wrong. The other one-line enquiries below do the same.
    return guarded("PK_FIN_ask_edge", true, [&] { int e = needDerived(fin, Kind::Fin).links->edge; needArg(edge) = e; });
}
PK_ERROR_code_t PK_FIN_ask_loop(PK_FIN_t fin, PK_LOOP_t* loop) {
    return guarded("PK_FIN_ask_loop", true, [&] { int l = needDerived(fin, Kind::Fin).links->loop; needArg(loop) = l; });
}
PK_ERROR_code_t PK_FIN_ask_face(PK_FIN_t fin, PK_ENTITY_t* face) {
    return guarded("PK_FIN_ask_face", true, [&] { int f = needDerived(fin, Kind::Fin).links->face; needArg(face) = f; });
}
PK_ERROR_code_t PK_FIN_ask_body(PK_FIN_t fin, PK_ENTITY_t* body) {
    return guarded("PK_FIN_ask_body", true, [&] { int b = needDerived(fin, Kind::Fin).body; needArg(body) = b; });
}
PK_ERROR_code_t PK_FIN_ask_next_in_loop(PK_FIN_t fin, PK_FIN_t* next) {
    return guarded("PK_FIN_ask_next_in_loop", true, [&] {
        const TopoLinks& l = *needDerived(fin, Kind::Fin).links;
        // The fins of a loop form a ring: the last one leads back to the first, and a lone fin is
        // its own neighbour.
        needArg(next) = cyclicNeighbour(need(l.loop).links->members, fin, 1);
    });
}
PK_ERROR_code_t PK_FIN_ask_previous_in_loop(PK_FIN_t fin, PK_FIN_t* previous) {
    return guarded("PK_FIN_ask_previous_in_loop", true, [&] {
        const TopoLinks& l = *needDerived(fin, Kind::Fin).links;
        needArg(previous) = cyclicNeighbour(need(l.loop).links->members, fin, -1);
    });
}
PK_ERROR_code_t PK_FIN_ask_next_of_edge(PK_FIN_t fin, PK_FIN_t* next) {
    return guarded("PK_FIN_ask_next_of_edge", true, [&] {
        Entity& f = needDerived(fin, Kind::Fin);
        // Also a ring, in the order of the body's fin list. On an ordinary edge with two fins,
        // repeated calls switch between them; an edge with one fin returns that fin.
        needArg(next) = cyclicNeighbour(finsOfEdge(needBody(f.body), f.links->edge), fin, 1);
    });
}
PK_ERROR_code_t PK_FIN_is_positive(PK_FIN_t fin, PK_LOGICAL_t* positive) {
    return guarded("PK_FIN_is_positive", true, [&] {
        bool p = needDerived(fin, Kind::Fin).links->positive;
        needArg(positive) = p ? LOGICAL_TRUE : LOGICAL_FALSE;
    });
}
PK_ERROR_code_t PK_FIN_ask_curve(PK_FIN_t fin, PK_ENTITY_t* curve) {
    return guarded("PK_FIN_ask_curve", true, [&] {
        // The tag is still checked, so a tag of another kind faults instead of receiving the
        // constant 0.
        needDerived(fin, Kind::Fin);
        needArg(curve) = 0;
    });
}

PK_ERROR_code_t PK_LOOP_ask_body(PK_LOOP_t loop, PK_ENTITY_t* body) {
    return guarded("PK_LOOP_ask_body", true, [&] { int b = needDerived(loop, Kind::Loop).body; needArg(body) = b; });
}
PK_ERROR_code_t PK_LOOP_ask_face(PK_LOOP_t loop, PK_ENTITY_t* face) {
    return guarded("PK_LOOP_ask_face", true, [&] { int f = needDerived(loop, Kind::Loop).links->face; needArg(face) = f; });
}
PK_ERROR_code_t PK_LOOP_ask_fins(PK_LOOP_t loop, int* n, PK_FIN_t** fins) {
    return guarded("PK_LOOP_ask_fins", true, [&] { giveArray(needDerived(loop, Kind::Loop).links->members, n, fins); });
}
PK_ERROR_code_t PK_LOOP_ask_first_fin(PK_LOOP_t loop, PK_FIN_t* fin) {
    return guarded("PK_LOOP_ask_first_fin", true, [&] {
        const std::vector<int>& m = needDerived(loop, Kind::Loop).links->members;
        // A loop without fins gives 0.
        needArg(fin) = m.empty() ? 0 : m.front();
    });
}
PK_ERROR_code_t PK_LOOP_ask_next_in_face(PK_LOOP_t loop, PK_LOOP_t* next) {
    return guarded("PK_LOOP_ask_next_in_face", true, [&] {
        Entity& l = needDerived(loop, Kind::Loop);
        std::vector<int> all = loopsOfFace(needBody(l.body), l.links->face);
        auto it = std::find(all.begin(), all.end(), loop);
        // Not a ring, unlike the fins: the last loop of the face gives 0, so a caller can start at
        // PK_FACE_ask_first_loop and go on until it gets 0.
        needArg(next) = (it == all.end() || it + 1 == all.end()) ? 0 : *(it + 1);
    });
}
PK_ERROR_code_t PK_LOOP_ask_vertices(PK_LOOP_t loop, int* n, PK_ENTITY_t** vertices) {
    return guarded("PK_LOOP_ask_vertices", true, [&] {
        needDerived(loop, Kind::Loop);
        giveArray(connectedEntities(loop, CLASS_VERTEX), n, vertices);
    });
}
PK_ERROR_code_t PK_LOOP_is_isolated(PK_LOOP_t loop, PK_LOGICAL_t* isolated) {
    return guarded("PK_LOOP_is_isolated", true, [&] {
        bool iso = needDerived(loop, Kind::Loop).links->type == LOOP_TYPE_ISOLATED;
        needArg(isolated) = iso ? LOGICAL_TRUE : LOGICAL_FALSE;
    });
}

PK_ERROR_code_t PK_SHELL_ask_body(PK_SHELL_t shell, PK_ENTITY_t* body) {
    return guarded("PK_SHELL_ask_body", true, [&] { int b = needDerived(shell, Kind::Shell).body; needArg(body) = b; });
}
PK_ERROR_code_t PK_SHELL_ask_region(PK_SHELL_t shell, PK_REGION_t* region) {
    return guarded("PK_SHELL_ask_region", true, [&] { int r = needDerived(shell, Kind::Shell).links->region; needArg(region) = r; });
}
PK_ERROR_code_t PK_SHELL_ask_oriented_faces(PK_SHELL_t shell, int* n, PK_ENTITY_t** faces, PK_LOGICAL_t** orients) {
    return guarded("PK_SHELL_ask_oriented_faces", true, [&] {
        const Entity& s = needDerived(shell, Kind::Shell);
        std::vector<int> f = facesOfShell(s), o;
        // Applies the same filter as facesOfShell, so f and o stay in step. With members face 4,
        // edge 9, face 6 and orients 1, 0, 0, f is {4, 6} and o is {true, false}.
        for (size_t i = 0; i < s.links->members.size(); ++i)
            if (need(s.links->members[i]).kind == Kind::Face) o.push_back(s.links->orients[i] ? LOGICAL_TRUE : LOGICAL_FALSE);
        // Checked before the arrays are allocated, so a null count leaves nothing to give back.
        int& count = needArg(n);
        int* fa = faces != nullptr ? callerArray(f) : nullptr;
        if (orients != nullptr) {
            try {
                *orients = callerArray(o);
            } catch (...) {
                // The face array has not been handed to the caller yet, so it must be freed here
                // if the second allocation fails, or it would be lost.
                if (fa != nullptr) kernelFree(fa);
                throw;
            }
        }
        // Handed over only after both allocations have succeeded.
        if (faces != nullptr) *faces = fa;
        count = int(f.size());
    });
}
PK_ERROR_code_t PK_SHELL_find_sign(PK_SHELL_t shell, int* sign) {
    return guarded("PK_SHELL_find_sign", true, [&] { int s = needDerived(shell, Kind::Shell).links->type; needArg(sign) = s; });
}

PK_ERROR_code_t PK_REGION_ask_body(PK_REGION_t region, PK_ENTITY_t* body) {
    return guarded("PK_REGION_ask_body", true, [&] { int b = needDerived(region, Kind::Region).body; needArg(body) = b; });
}
PK_ERROR_code_t PK_REGION_is_solid(PK_REGION_t region, PK_LOGICAL_t* solid) {
    return guarded("PK_REGION_is_solid", true, [&] {
        bool s = needDerived(region, Kind::Region).links->solid;
        needArg(solid) = s ? LOGICAL_TRUE : LOGICAL_FALSE;
    });
}
PK_ERROR_code_t PK_REGION_ask_shells(PK_REGION_t region, int* n, PK_SHELL_t** shells) {
    return guarded("PK_REGION_ask_shells", true, [&] { giveArray(needDerived(region, Kind::Region).links->members, n, shells); });
}

PK_ERROR_code_t PK_VERTEX_ask_faces(PK_ENTITY_t vertex, int* n, PK_ENTITY_t** faces) {
    return guarded("PK_VERTEX_ask_faces", true, [&] {
        Entity& v = needKind(vertex, Kind::Vertex);
        // Needs no derived topology, because facesOfVertex looks only at faces and shapes; hence
        // needKind and not needTopology.
        giveArray(facesOfVertex(needBody(v.body), v.shape), n, faces);
    });
}
PK_ERROR_code_t PK_VERTEX_ask_oriented_edges(PK_ENTITY_t vertex, int* n, PK_ENTITY_t** edges, PK_LOGICAL_t** senses) {
    return guarded("PK_VERTEX_ask_oriented_edges", true, [&] {
        Entity& v = needTopology(vertex, Kind::Vertex);
        // Gives the edges in rotation about the vertex where the walk succeeds and in kernel order
        // otherwise. The two output arrays match item by item, and a closed edge appears twice
        // with opposite senses.
        std::vector<EdgeAtVertex> at = edgesAtVertex(needBody(v.body), vertex);
        std::vector<int> e, s;
        for (const EdgeAtVertex& x : at) {
            e.push_back(x.edge);
            s.push_back(x.sense);
        }
        int& count = needArg(n);
        int* ea = edges != nullptr ? callerArray(e) : nullptr;
        if (senses != nullptr) {
            try {
                *senses = callerArray(s);
            } catch (...) {
                // As for the oriented faces of a shell, the first array is still owned here when
                // the second allocation fails.
                if (ea != nullptr) kernelFree(ea);
                throw;
            }
        }
        if (edges != nullptr) *edges = ea;
        count = int(e.size());
    });
}

PK_ERROR_code_t PK_PART_add_geoms(PK_ENTITY_t part, int n, const PK_ENTITY_t* geoms) {
    return guarded("PK_PART_add_geoms", true, [&] {
        BodyData& b = needBody(part);
        if (n < 0) fail(FAULT_BAD_VALUE);
        // A null array is accepted when n is 0, and the call then changes nothing.
        if (n > 0 && geoms == nullptr) fail(FAULT_NULL_ARGUMENT);
        for (int i = 0; i < n; ++i) {  // all checked first: all or nothing
            const Entity& g = need(geoms[i]);
            if (g.kind != Kind::Curve && g.kind != Kind::Surface && g.kind != Kind::Point) fail(FAULT_WRONG_CLASS);
            // Geometry is refused only while another owner still exists. If the recorded owner can
            // no longer be found, the geometry may be taken over.
            if (g.body != 0 && g.body != part && find(g.body) != nullptr) fail(FAULT_IN_USE);
        }
        for (int i = 0; i < n; ++i) {
            Entity& g = need(geoms[i]);
            g.partMember = true;
            // Geometry already owned by the part is only marked as a member. This also covers a
            // tag given twice in geoms: the first pass through sets the owner, so the second does
            // not add it to the list again.
            if (g.body == part) continue;
            g.body = part;
            b.geometry.push_back(geoms[i]);
        }
    });
}

PK_ERROR_code_t PK_PART_find_entity_by_ident(PK_ENTITY_t part, PK_CLASS_t cls, int identifier, PK_ENTITY_t* entity) {
    return guarded("PK_PART_find_entity_by_ident", true, [&] {
        const BodyData& b = needBody(part);
        int& out = needArg(entity);
        // Set before the search, so finding nothing is an ordinary answer of 0 and not a fault.
        out = 0;
        if (cls == CLASS_BODY) {
            if (need(part).identifier == identifier) out = part;
            return;
        }
        const std::vector<int>* lists[] = {&b.faces, &b.edges, &b.vertices, &b.loops, &b.fins,
                                           &b.shells, &b.regions, &b.geometry};
        for (const std::vector<int>* l : lists)
            for (int t : *l) {
                const Entity& e = need(t);
                // Curves and surfaces also match by kind, so asking for CLASS_CURVE finds a curve
                // whose own class is a more specific one. Other entities must match the class
                // exactly.
                bool classMatch = e.cls == cls || (cls == CLASS_CURVE && e.kind == Kind::Curve) ||
                                  (cls == CLASS_SURFACE && e.kind == Kind::Surface);
                if (classMatch && e.identifier == identifier) {
                    out = t;
                    // Ends the whole search: the first match in the order of the lists above is
                    // the answer.
                    return;
                }
            }
    });
}

void ENLOTY(const int* loop, int* type, int* ifail) {
    kiCall("ENLOTY", ifail, [&] {
        int t = needDerived(needArg(loop), Kind::Loop).links->type;
        needArg(type) = t;
    });
}

void IDSOFF(const int* face, int* surface, int* sense, int* ifail) {
    kiCall("IDSOFF", ifail, [&] {
        Entity& f = needKind(needArg(face), Kind::Face);
        // Both outputs are checked before either is written, so a fault does not leave one of them
        // changed.
        if (surface == nullptr || sense == nullptr) fail(FAULT_NULL_ARGUMENT);
        int s = faceSurfaceTag(f);
        *surface = s;
        *sense = f.shape.Orientation() == TopAbs_REVERSED ? 1 : 0;
    });
}

// Gives a vertex a point entity of its own when first asked and returns the same tag afterwards,
// as long as that point still exists.
void IDPOFV(const int* vertex, int* point, int* ifail) {
    kiCall("IDPOFV", ifail, [&] {
        int vt = needArg(vertex);
        Entity& v = needKind(vt, Kind::Vertex);
        int& out = needArg(point);
        gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(v.shape));
        // The recorded tag may refer to a point that has since gone, so it is looked up as well as
        // compared with 0; in both cases a new point is made.
        if (v.vertexPoint == 0 || find(v.vertexPoint) == nullptr) {
            int t = newEntity(Kind::Point, CLASS_POINT);
            Entity& pe = *session().table[size_t(t)];
            pe.body = v.body;
            // Recording the tag on the vertex is what lets the next call reuse this point and not
            // make another.
            session().table[size_t(vt)]->vertexPoint = t;
        }
        Entity& pe = need(need(vt).vertexPoint);
        pe.point = p;  // follows the vertex through changes
        out = need(vt).vertexPoint;
    });
}

void OUPART(const int* part, int* keyLength, char* key, int* state, int* ifail) {
    kiCall("OUPART", ifail, [&] {
        const BodyData& b = needBody(needArg(part));
        if (keyLength == nullptr || key == nullptr || state == nullptr) fail(FAULT_NULL_ARGUMENT);
        *keyLength = 0;
        // The key is returned empty with length 0, so the caller's buffer must have room for at
        // least the terminator.
        key[0] = '\0';
        *state = b.partState == 0 ? PART_STATE_NEW : b.partState;
    });
}

void BLEENQ(const int* edge, int* leftFace, int* rightFace, int* blendType, double* radii, int* ribLists,
            int* otherList, int* ifail) {
    kiCall("BLEENQ", ifail, [&] {
        Entity& e = needTopology(needArg(edge), Kind::Edge);
        if (leftFace == nullptr || rightFace == nullptr) fail(FAULT_NULL_ARGUMENT);
        int left = 0, right = 0;
        // Left is the face of the first positive fin and right that of the first negative one. A
        // side without a fin stays 0, and on a seam both sides name the same face.
        for (int f : finsOfEdge(needBody(e.body), *edge)) {
            const TopoLinks& l = *need(f).links;
            if (l.positive && left == 0) left = l.face;
            if (!l.positive && right == 0) right = l.face;
        }
        if (ribLists != nullptr) outputList(ribLists, LIST_TYPE_TAG);
        if (otherList != nullptr) outputList(otherList, LIST_TYPE_TAG);
        *leftFace = left;
        *rightFace = right;
        // The remaining outputs are optional, unlike the two faces. Blend type and radii are
        // reported as zero for any edge, and radii must have room for two values.
        if (blendType != nullptr) *blendType = 0;
        if (radii != nullptr) radii[0] = radii[1] = 0.0;
    });
}

void IDCOEN(const int* entity, const int* cls, int* list, int* ifail) {
    kiCall("IDCOEN", ifail, [&] {
        // The enquiry runs before the output list is requested, so a bad tag or class faults
        // before the list argument is touched.
        std::vector<int> items = connectedEntities(needArg(entity), needArg(cls));
        ListData& l = outputList(&needArg(list), LIST_TYPE_TAG);
        l.ints.insert(l.ints.end(), items.begin(), items.end());
    });
}

}  // extern "C"
