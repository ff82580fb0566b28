// Topology family: what a body shows (seams and degenerate edges hidden, ring edges without
// vertices), body records in kernel order, and the topology enquiries.
#include "edspsCore.h"
#include "edsps/ki.h"
#include "edsps/pk.h"

#include <BRepBndLib.hxx>
#include <BRep_CurveRepresentation.hxx>
#include <BRep_ListIteratorOfListOfCurveRepresentation.hxx>
#include <BRep_TEdge.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopAbs.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>

#include <algorithm>

namespace edsps {

namespace {

// True when some representation of the edge lies on a closed surface (or triangulation): only
// such an edge can be a seam, so the per-face seam test runs for these alone.
bool mayBeSeam(const TopoDS_Edge& e) {
    // The curve representations live on the BRep_TEdge behind the edge, so the TShape is cast down
    // to reach them. A null edge has no TShape and is answered as no seam.
    const auto* te = static_cast<const BRep_TEdge*>(e.TShape().get());
    if (te == nullptr) return false;
    for (BRep_ListIteratorOfListOfCurveRepresentation it(te->Curves()); it.More(); it.Next())
        if (it.Value()->IsCurveOnClosedSurface() || it.Value()->IsPolygonOnClosedTriangulation()) return true;
    return false;
}

// True when the face uses the edge twice: an edge with two p-curves on a closed surface that
// parts two faces on it (a periodic face split along its seam) is no seam of either.
bool usedTwice(const TopoDS_Edge& e, const TopoDS_Face& face) {
    // The explorer stops at each use of an edge, not at each distinct edge, and IsSame ignores
    // orientation, so a seam met once forward and once reversed counts 2. The side face of a full
    // cylinder uses its seam twice and gives true; each half of a cylinder split along that line
    // uses it once and gives false.
    int uses = 0;
    for (TopExp_Explorer ex(face, TopAbs_EDGE); ex.More() && uses < 2; ex.Next())
        if (ex.Current().IsSame(e)) ++uses;
    return uses >= 2;
}

// One walk of a shape's tree, in TopExp_Explorer's order, giving the map order of its faces,
// edges and vertices together with what the shown-entity rules need of each edge.
struct TopologyWalk {
    struct EdgeInfo {
        // Map indices start at 1, which leaves 0 free to mean that the edge has no such vertex. A
        // closed edge has the same index in both.
        int v1 = 0, v2 = 0;  // TopExp::Vertices' first and last vertex (indices), 0 when none
        bool degenerate = false;
        bool maySeam = false;
        bool seam = false;  // closed on one of its faces
    };
    // These maps compare with IsSame, so a shape met in both orientations gets one index and keeps
    // the orientation of its first use. edgeInfo and onEdge grow in step with edges and vertices;
    // adding to a map without its array would shift every later lookup.
    TopTools_IndexedMapOfShape faces, edges, vertices;
    std::vector<EdgeInfo> edgeInfo;  // by edge index - 1
    std::vector<char> onEdge;        // by vertex index - 1: some edge uses it

    // Add returns the old index for a known vertex, so onEdge grows just for a new one: with two
    // vertices known, a third gets index 3 and onEdge goes from 2 entries to 3. The new entry
    // starts at 0 and is raised by the edge branch of walk.
    int addVertex(const TopoDS_Shape& v) {
        int i = vertices.Add(v);
        if (size_t(i) > onEdge.size()) onEdge.push_back(0);
        return i;
    }

    // face is the face being walked, or null outside one. It is handed down through wires so that
    // an edge can be tested for a seam against the face using it. A vertex reached directly, not
    // through an edge, is added but leaves onEdge at 0, which later makes it shown as an isolated
    // vertex.
    void walk(const TopoDS_Shape& s, const TopoDS_Face* face) {
        switch (s.ShapeType()) {
            case TopAbs_VERTEX: addVertex(s); return;
            case TopAbs_EDGE: {
                const TopoDS_Edge& e = TopoDS::Edge(s);
                int before = edges.Extent();
                int i = edges.Add(e);
                // The flags and end vertices belong to the edge itself and are the same for each
                // use, so they are gathered at the first meeting. The seam flag depends on the
                // face and is handled below for later uses too.
                if (i > before) {
                    EdgeInfo info;
                    info.degenerate = BRep_Tool::Degenerated(e);
                    info.maySeam = mayBeSeam(e);
                    // The vertices as they sit in the edge (not composed with the edge's
                    // orientation), as TopExp::Vertices gives them.
                    for (TopoDS_Iterator it(e, false); it.More(); it.Next()) {
                        const TopoDS_Shape& raw = it.Value();
                        // Two orientations are in play. The composed one goes into the map,
                        // matching what an explorer would deliver; the raw one decides between v1
                        // and v2. For a reversed edge, a vertex that is raw FORWARD is therefore
                        // stored REVERSED but still becomes v1.
                        int v = addVertex(raw.Oriented(TopAbs::Compose(e.Orientation(), raw.Orientation())));
                        onEdge[size_t(v) - 1] = 1;
                        if (raw.Orientation() == TopAbs_FORWARD)
                            info.v1 = v;
                        else if (raw.Orientation() == TopAbs_REVERSED)
                            info.v2 = v;
                    }
                    // Pushed once per new edge, which keeps entry i - 1 belonging to map index i.
                    edgeInfo.push_back(info);
                }
                EdgeInfo& info = edgeInfo[size_t(i) - 1];
                // This runs on repeated uses as well, because an edge may first be met on a face
                // where it is no seam. Once set, the flag stays. The stored flags are tested
                // first, since usedTwice has to explore the face's edges.
                if (face != nullptr && info.maySeam && !info.seam && BRep_Tool::IsClosed(e, *face) &&
                    usedTwice(e, *face))
                    info.seam = true;
                return;
            }
            case TopAbs_FACE: {
                int before = faces.Extent();
                if (faces.Add(s) <= before) return;  // a repeated face holds nothing new
                const TopoDS_Face& f = TopoDS::Face(s);
                for (TopoDS_Iterator it(s); it.More(); it.Next()) walk(it.Value(), &f);
                return;
            }
            default:
                // Compounds, solids, shells and wires get no index of their own. They pass the
                // current face on unchanged, so an edge inside a wire still knows its face.
                for (TopoDS_Iterator it(s); it.More(); it.Next()) walk(it.Value(), face);
                return;
        }
    }
};

// A trimmed surface is classed by its basis, through as many layers as there are, so a trimmed
// plane is still a plane. An offset surface is not unwrapped and has its own class. Kinds without
// a test here fall back to CLASS_BSURFACE, and a null handle gives CLASS_UNKNOWN.
int surfaceClass(const Handle(Geom_Surface)& s) {
    if (s.IsNull()) return CLASS_UNKNOWN;
    if (auto t = Handle(Geom_RectangularTrimmedSurface)::DownCast(s)) return surfaceClass(t->BasisSurface());
    if (s->IsKind(STANDARD_TYPE(Geom_Plane))) return CLASS_PLANE;
    if (s->IsKind(STANDARD_TYPE(Geom_CylindricalSurface))) return CLASS_CYLINDER;
    if (s->IsKind(STANDARD_TYPE(Geom_ConicalSurface))) return CLASS_CONE;
    if (s->IsKind(STANDARD_TYPE(Geom_SphericalSurface))) return CLASS_SPHERE;
    if (s->IsKind(STANDARD_TYPE(Geom_ToroidalSurface))) return CLASS_TORUS;
    if (s->IsKind(STANDARD_TYPE(Geom_BSplineSurface)) || s->IsKind(STANDARD_TYPE(Geom_BezierSurface)))
        return CLASS_BSURFACE;
    if (s->IsKind(STANDARD_TYPE(Geom_OffsetSurface))) return CLASS_OFFSET_SURFACE;
    if (s->IsKind(STANDARD_TYPE(Geom_SurfaceOfLinearExtrusion))) return CLASS_EXTRUDED_SURFACE;
    if (s->IsKind(STANDARD_TYPE(Geom_SurfaceOfRevolution))) return CLASS_REVOLVED_SURFACE;
    return CLASS_BSURFACE;
}

}  // namespace

// Works like surfaceClass: trimmed curves are classed by their basis, and whatever is not a line,
// circle or ellipse counts as CLASS_BCURVE. A parabola or an offset curve ends there as well as a
// spline.
int curveClass(const Handle(Geom_Curve)& c) {
    if (c.IsNull()) return CLASS_UNKNOWN;
    if (auto t = Handle(Geom_TrimmedCurve)::DownCast(c)) return curveClass(t->BasisCurve());
    if (c->IsKind(STANDARD_TYPE(Geom_Line))) return CLASS_LINE;
    if (c->IsKind(STANDARD_TYPE(Geom_Circle))) return CLASS_CIRCLE;
    if (c->IsKind(STANDARD_TYPE(Geom_Ellipse))) return CLASS_ELLIPSE;
    return CLASS_BCURVE;
}

// Makes surfaceClass callable from outside the anonymous namespace.
int surfaceClassOf(const Handle(Geom_Surface)& s) { return surfaceClass(s); }

// walked, when not null, must point to three maps; they receive every face, edge and vertex met,
// hidden ones included, while the result holds the shown ones. A null shape gives an empty result
// and leaves walked as it was.
VisibleTopology visibleTopology(const TopoDS_Shape& shape, TopTools_IndexedMapOfShape* walked) {
    VisibleTopology out;
    if (shape.IsNull()) return out;
    TopologyWalk w;
    w.walk(shape, nullptr);
    const int nFaces = w.faces.Extent(), nEdges = w.edges.Extent(), nVertices = w.vertices.Extent();
    out.faces.reserve(size_t(nFaces));
    for (int i = 1; i <= nFaces; ++i) out.faces.push_back(w.faces(i));

    // Seams (an edge closed on one of its faces) and degenerate edges are not shown.
    std::vector<int> shown;
    // shown holds map indices in rising order, so the edges come out in walk order with the hidden
    // ones left out.
    shown.reserve(size_t(nEdges));
    for (int i = 1; i <= nEdges; ++i) {
        const TopologyWalk::EdgeInfo& info = w.edgeInfo[size_t(i) - 1];
        if (!info.degenerate && !info.seam) shown.push_back(i);
    }
    // Uses of each vertex by shown edges; a closed edge whose vertex no other shown edge uses
    // is a ring edge: it shows no vertex, unless ADVXED gave the edge that vertex.
    std::vector<int> uses(size_t(nVertices) + 1, 0);
    // Both arrays have one slot more than there are vertices, so a map index can be used directly;
    // slot 0 stays unused.
    std::vector<char> plainUses(uses.size(), 0);
    for (int i : shown) {
        const TopologyWalk::EdgeInfo& info = w.edgeInfo[size_t(i) - 1];
        if (info.v1 != 0) ++uses[size_t(info.v1)];
        // A closed edge has one vertex in both places and is counted once. Counting it twice would
        // give 2 and the ring test below could not succeed.
        if (info.v2 != 0 && info.v2 != info.v1) ++uses[size_t(info.v2)];
    }
    for (int i : shown) {
        const TopologyWalk::EdgeInfo& info = w.edgeInfo[size_t(i) - 1];
        // Take a solid cylinder with no pinned vertices: 3 faces, 3 edges (two circles and the
        // seam) and 2 vertices. The seam is hidden, so each circle's vertex has one use and both
        // circles are rings. The body shows 3 faces, 2 edges and no vertex. If another shown edge
        // met a circle at its vertex, the count would be 2 and the vertex would be shown.
        bool ring = info.v1 != 0 && info.v1 == info.v2 && uses[size_t(info.v1)] == 1 &&
                    !session().pinnedVertices.IsBound(w.vertices(info.v1));
        if (ring) continue;
        if (info.v1 != 0) plainUses[size_t(info.v1)] = 1;
        if (info.v2 != 0) plainUses[size_t(info.v2)] = 1;
    }
    // An edge runs the way of its curve: it is kept forward whatever the first use found.
    out.edges.reserve(shown.size());
    for (int i : shown) out.edges.push_back(w.edges(i).Oriented(TopAbs_FORWARD));
    // A degenerate edge's vertex (a cone's apex) is shown: it makes an isolated loop.
    for (int i = 1; i <= nEdges; ++i)
        if (w.edgeInfo[size_t(i) - 1].degenerate)
            for (TopExp_Explorer v(w.edges(i), TopAbs_VERTEX); v.More(); v.Next())
                plainUses[size_t(w.vertices.FindIndex(v.Current()))] = 1;
    // The second test keeps vertices that lie on no edge at all. A vertex used just by a hidden
    // seam has plainUses 0 but onEdge 1, so it stays hidden.
    for (int i = 1; i <= nVertices; ++i)
        if (plainUses[size_t(i)] != 0 || w.onEdge[size_t(i) - 1] == 0) out.vertices.push_back(w.vertices(i));
    // The maps are swapped out, not copied, so this has to come after the last use of w. The order
    // faces, edges, vertices is the one the transmit code indexes by.
    if (walked != nullptr) {
        walked[0].Exchange(w.faces);
        walked[1].Exchange(w.edges);
        walked[2].Exchange(w.vertices);
    }
    return out;
}

// The third explorer argument skips what lies inside that type: faces finds faces outside solids,
// and edges finds edges outside faces. A solid beside a loose face is general, faces without a
// solid or loose edge are a sheet, edges alone are a wire. With none of these, as for a lone
// vertex or an empty compound, the type is BODY_TYPE_MINIMUM.
int bodyTypeOf(const TopoDS_Shape& shape) {
    TopExp_Explorer solids(shape, TopAbs_SOLID);
    TopExp_Explorer faces(shape, TopAbs_FACE, TopAbs_SOLID);
    TopExp_Explorer edges(shape, TopAbs_EDGE, TopAbs_FACE);
    bool hasSolid = solids.More(), hasFreeFace = faces.More();
    bool hasFreeEdge = false;
    for (; edges.More(); edges.Next()) {
        hasFreeEdge = true;
        break;
    }
    if (hasSolid) return (hasFreeFace || hasFreeEdge) ? BODY_TYPE_GENERAL : BODY_TYPE_SOLID;
    TopExp_Explorer anyFace(shape, TopAbs_FACE);
    if (anyFace.More()) return hasFreeEdge ? BODY_TYPE_GENERAL : BODY_TYPE_SHEET;
    TopExp_Explorer anyEdge(shape, TopAbs_EDGE);
    if (anyEdge.More()) return BODY_TYPE_WIRE;
    return BODY_TYPE_MINIMUM;
}

// A type of 0 asks for the type to be worked out from the shape. Tags and identifiers are given in
// the order body, faces, edges, vertices, and the body's lists keep that order as its kernel
// order.
int makeBody(const TopoDS_Shape& shape, int type) {
    if (shape.IsNull()) fail(FAULT_ALGORITHM);
    // The full maps are kept with the shape they were made from, so that writeBody can reuse them
    // and can tell when the body has since been given another shape.
    auto walked = std::make_shared<WalkedShape>();
    walked->shape = shape;
    VisibleTopology topo = visibleTopology(shape, walked->maps);
    int tag = newEntity(Kind::Body, CLASS_BODY);
    Entity& body = *session().table[size_t(tag)];
    body.bodyData = std::make_unique<BodyData>();
    // b and body stay in use while add makes more entities, so this relies on an entity not moving
    // when the session table grows.
    BodyData& b = *body.bodyData;
    b.shape = shape;
    b.walked = std::move(walked);
    b.type = type != 0 ? type : bodyTypeOf(shape);
    // One counter serves the body and its parts. Starting from n, a body with 3 faces and 2 edges
    // gets n for itself, n+1 to n+3 for the faces and n+4 and n+5 for the edges.
    body.identifier = b.nextIdentifier++;
    auto add = [&](const std::vector<TopoDS_Shape>& shapes, Kind kind, int cls, std::vector<int>& list) {
        for (const TopoDS_Shape& s : shapes) {
            int t = newEntity(kind, cls);
            Entity& e = *session().table[size_t(t)];
            e.shape = s;
            e.body = tag;
            e.identifier = b.nextIdentifier++;
            list.push_back(t);
            // Shown entities alone are bound here. Looking up a hidden seam or a ring edge's
            // vertex therefore finds no tag, and the enquiries depend on that to leave them out.
            b.tagOf.Bind(s, t);
        }
    };
    add(topo.faces, Kind::Face, CLASS_FACE, b.faces);
    add(topo.edges, Kind::Edge, CLASS_EDGE, b.edges);
    add(topo.vertices, Kind::Vertex, CLASS_VERTEX, b.vertices);
    return tag;
}

BodyData& needBody(int tag) { return *needKind(tag, Kind::Body).bodyData; }

// Gives 0 for a sub-shape the body does not show, which callers pass on as "no entity" rather than
// as a failure.
int tagOfShape(int body, const TopoDS_Shape& sub) {
    const BodyData& b = needBody(body);
    const int* t = b.tagOf.Seek(sub);
    return t == nullptr ? 0 : *t;
}

// One geometry object gets one entity, found again by its address. An entry whose entity is gone
// is passed over and overwritten with a new tag. A live entity is returned as it is, so it stays
// with the body it was first made for. isSurface must agree with the object's real type, since a
// wrong DownCast gives a null handle.
int geometryTagFor(const Handle(Standard_Transient)& geom, int body, bool isSurface) {
    if (geom.IsNull()) return 0;
    Session& s = session();
    auto it = s.geometryTag.find(geom.get());
    if (it != s.geometryTag.end() && find(it->second) != nullptr) return it->second;
    int tag;
    if (isSurface) {
        Handle(Geom_Surface) surf = Handle(Geom_Surface)::DownCast(geom);
        tag = newEntity(Kind::Surface, surfaceClass(surf));
        s.table[size_t(tag)]->surface = surf;
    } else {
        Handle(Geom_Curve) curve = Handle(Geom_Curve)::DownCast(geom);
        tag = newEntity(Kind::Curve, curveClass(curve));
        s.table[size_t(tag)]->curve = curve;
    }
    s.table[size_t(tag)]->body = body;
    // Body 0 means the geometry belongs to no body. Otherwise it is entered in that body's
    // geometry list, which writeBody searches for free geometry.
    if (body != 0) needBody(body).geometry.push_back(tag);
    s.geometryTag[geom.get()] = tag;
    return tag;
}

int faceSurfaceTag(Entity& face) {
    // The surface comes with the face's location applied, so it lies in the body's space. The
    // face's orientation is not reflected in it.
    Handle(Geom_Surface) surf = BRep_Tool::Surface(TopoDS::Face(face.shape));
    return geometryTagFor(surf, face.body, true);
}

namespace {

const BodyData& bodyOfTopology(int tag, Kind kind) {
    Entity& e = needKind(tag, kind);
    return needBody(e.body);
}

// Gives 0 both for the last tag and for one not in the list. In {5, 8, 9}, 8 leads to 9 and 9
// leads to 0.
int nextInList(const std::vector<int>& list, int tag) {
    auto it = std::find(list.begin(), list.end(), tag);
    if (it == list.end() || it + 1 == list.end()) return 0;
    return *(it + 1);
}

// Visible entities of a kind that lie in a sub-shape, in the body's kernel order.
// The sub-shapes are looked up in the body's visible-shape map (which holds every visible entity
// under its tag), so the candidates are filtered by tag, not each mapped again by shape.
std::vector<int> visibleIn(const BodyData& b, const std::vector<int>& candidates, const TopoDS_Shape& within,
                           TopAbs_ShapeEnum type) {
    std::vector<int> inside;
    for (TopExp_Explorer ex(within, type); ex.More(); ex.Next())
        if (const int* t = b.tagOf.Seek(ex.Current())) inside.push_back(*t);
    // binary_search needs sorted input. Repeats, from an edge the explorer meets twice, do no harm
    // because this list is just searched. With candidates {4, 7, 9} and inside {9, 4, 9}, the
    // sorted list is {4, 9, 9} and the result is {4, 9}, in the candidates' order.
    std::sort(inside.begin(), inside.end());
    std::vector<int> out;
    out.reserve(inside.size());
    for (int t : candidates)
        if (std::binary_search(inside.begin(), inside.end(), t)) out.push_back(t);
    return out;
}

// Each face's edges are mapped and the edge is looked up without regard to orientation, so a face
// using it twice is still listed once. The result follows the body's face order: an edge between
// two faces gives both, an open border of a sheet gives one, a wire's edge gives none.
std::vector<int> facesOfEdge(const BodyData& b, const TopoDS_Shape& edge) {
    std::vector<int> out;
    for (int f : b.faces) {
        TopTools_IndexedMapOfShape sub;
        TopExp::MapShapes(need(f).shape, TopAbs_EDGE, sub);
        if (sub.Contains(edge)) out.push_back(f);
    }
    return out;
}

// The member pointer picks which of the body's lists is returned, so one routine serves faces,
// edges and vertices. A null out asks for the count alone.
PK_ERROR_code_t askArray(const char* name, PK_ENTITY_t body, int* n, PK_ENTITY_t** out,
                         std::vector<int> BodyData::*member) {
    return guarded(name, true, [&] {
        const BodyData& b = needBody(body);
        int& count = needArg(n);
        const std::vector<int>& items = b.*member;
        if (out != nullptr) *out = callerArray(items);
        // Written last, so a failure while making the caller's array leaves the count as it was.
        count = int(items.size());
    });
}

}  // namespace
}  // namespace edsps

using namespace edsps;

extern "C" {

PK_ERROR_code_t PK_BODY_ask_faces(PK_ENTITY_t body, int* n, PK_ENTITY_t** faces) {
    return askArray("PK_BODY_ask_faces", body, n, faces, &BodyData::faces);
}
PK_ERROR_code_t PK_BODY_ask_edges(PK_ENTITY_t body, int* n, PK_ENTITY_t** edges) {
    return askArray("PK_BODY_ask_edges", body, n, edges, &BodyData::edges);
}
PK_ERROR_code_t PK_BODY_ask_vertices(PK_ENTITY_t body, int* n, PK_ENTITY_t** vertices) {
    return askArray("PK_BODY_ask_vertices", body, n, vertices, &BodyData::vertices);
}

PK_ERROR_code_t PK_BODY_ask_first_face(PK_ENTITY_t body, PK_ENTITY_t* face) {
    return guarded("PK_BODY_ask_first_face", true, [&] {
        const BodyData& b = needBody(body);
        // A body without faces, such as a wire, answers 0 rather than failing.
        needArg(face) = b.faces.empty() ? 0 : b.faces.front();
    });
}

PK_ERROR_code_t PK_BODY_ask_first_edge(PK_ENTITY_t body, PK_ENTITY_t* edge) {
    return guarded("PK_BODY_ask_first_edge", true, [&] {
        const BodyData& b = needBody(body);
        needArg(edge) = b.edges.empty() ? 0 : b.edges.front();
    });
}

PK_ERROR_code_t PK_FACE_ask_next_in_body(PK_ENTITY_t face, PK_ENTITY_t* next) {
    return guarded("PK_FACE_ask_next_in_body", true, [&] {
        const BodyData& b = bodyOfTopology(face, Kind::Face);
        needArg(next) = nextInList(b.faces, face);
    });
}

PK_ERROR_code_t PK_EDGE_ask_next_in_body(PK_ENTITY_t edge, PK_ENTITY_t* next) {
    return guarded("PK_EDGE_ask_next_in_body", true, [&] {
        const BodyData& b = bodyOfTopology(edge, Kind::Edge);
        needArg(next) = nextInList(b.edges, edge);
    });
}

PK_ERROR_code_t PK_FACE_ask_body(PK_ENTITY_t face, PK_ENTITY_t* body) {
    // The tag is looked up before the result is assigned, so the caller's variable changes after
    // the face has been accepted.
    return guarded("PK_FACE_ask_body", true, [&] { int b = needKind(face, Kind::Face).body; needArg(body) = b; });
}
PK_ERROR_code_t PK_EDGE_ask_body(PK_ENTITY_t edge, PK_ENTITY_t* body) {
    return guarded("PK_EDGE_ask_body", true, [&] { int b = needKind(edge, Kind::Edge).body; needArg(body) = b; });
}
PK_ERROR_code_t PK_VERTEX_ask_body(PK_ENTITY_t vertex, PK_ENTITY_t* body) {
    return guarded("PK_VERTEX_ask_body", true,
                   [&] { int b = needKind(vertex, Kind::Vertex).body; needArg(body) = b; });
}

PK_ERROR_code_t PK_FACE_ask_edges(PK_ENTITY_t face, int* n, PK_ENTITY_t** edges) {
    return guarded("PK_FACE_ask_edges", true, [&] {
        const BodyData& b = bodyOfTopology(face, Kind::Face);
        // Hidden edges have no tag and drop out here: the side face of a full cylinder answers
        // with its two circles, not with the seam.
        std::vector<int> items = visibleIn(b, b.edges, need(face).shape, TopAbs_EDGE);
        int& count = needArg(n);
        if (edges != nullptr) *edges = callerArray(items);
        count = int(items.size());
    });
}

PK_ERROR_code_t PK_EDGE_ask_faces(PK_ENTITY_t edge, int* n, PK_ENTITY_t** faces) {
    return guarded("PK_EDGE_ask_faces", true, [&] {
        const BodyData& b = bodyOfTopology(edge, Kind::Edge);
        std::vector<int> items = facesOfEdge(b, need(edge).shape);
        int& count = needArg(n);
        if (faces != nullptr) *faces = callerArray(items);
        count = int(items.size());
    });
}

PK_ERROR_code_t PK_EDGE_ask_vertices(PK_ENTITY_t edge, PK_ENTITY_t vertices[2]) {
    return guarded("PK_EDGE_ask_vertices", true, [&] {
        Entity& e = needKind(edge, Kind::Edge);
        if (vertices == nullptr) fail(FAULT_NULL_ARGUMENT);
        TopoDS_Vertex v1, v2;
        // The last argument asks for the ends in the edge's own direction. Shown edges are stored
        // forward, so v1 is the vertex at the start of the curve.
        TopExp::Vertices(TopoDS::Edge(e.shape), v1, v2, true);
        int t1 = v1.IsNull() ? 0 : tagOfShape(e.body, v1);
        int t2 = v2.IsNull() ? 0 : tagOfShape(e.body, v2);
        // An open edge between 12 and 13 gives {12, 13}, a closed edge whose vertex 12 is shown
        // gives {12, 0}, and a ring edge, whose vertex has no tag, gives {0, 0}.
        if (t2 == t1) t2 = 0;  // a closed edge through one vertex has it in the first slot only
        vertices[0] = t1;
        vertices[1] = t2;
    });
}

PK_ERROR_code_t PK_FACE_ask_surf(PK_ENTITY_t face, PK_ENTITY_t* surf) {
    return guarded("PK_FACE_ask_surf", true, [&] {
        int& out = needArg(surf);
        // makeBody tags no geometry, so the surface entity is made when it is first asked for.
        out = faceSurfaceTag(needKind(face, Kind::Face));
    });
}

void ENBYTY(const int* body, int* type, int* ifail) {
    kiCall("ENBYTY", ifail, [&] {
        int t = needBody(needArg(body)).type;
        needArg(type) = t;
    });
}

void ENBXEN(const int* entity, double* box, int* ifail) {
    kiCall("ENBXEN", ifail, [&] {
        Entity& e = need(needArg(entity));
        if (box == nullptr) fail(FAULT_NULL_ARGUMENT);
        Bnd_Box b;
        switch (e.kind) {
            // The two false arguments keep the stored triangulation and the shape tolerances out
            // of the result, so the box follows the exact geometry. A body's shape sits in its
            // body data; a face, edge or vertex has its own.
            case Kind::Body: BRepBndLib::AddOptimal(e.bodyData->shape, b, false, false); break;
            case Kind::Face:
            case Kind::Edge:
            case Kind::Vertex: BRepBndLib::AddOptimal(e.shape, b, false, false); break;
            case Kind::Point: b.Add(e.point); break;
            default: fail(FAULT_WRONG_CLASS);
        }
        // A shape without geometry, such as an empty compound, leaves the box void, and
        // Bnd_Box::Get throws on a void box.
        if (b.IsVoid()) fail(FAULT_ALGORITHM);
        double x0, y0, z0, x1, y1, z1;
        b.Get(x0, y0, z0, x1, y1, z1);
        // The low corner comes first, then the high one. The caller's array is filled after
        // everything else has succeeded.
        const double v[6] = {x0, y0, z0, x1, y1, z1};
        std::copy(v, v + 6, box);
    });
}

}  // extern "C"
