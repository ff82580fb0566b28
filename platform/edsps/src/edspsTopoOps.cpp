// Topology operations: containment, merging, negation, face sets, clash, and bodies made from
// a point or from geometry.
#include "edspsCore.h"
#include "edspsSizeBox.h"
#include "edspsGeomUtil.h"
#include "edspsHistory.h"
#include "edspsMergeScope.h"
#include "edsps/ki.h"
#include "edsps/pk.h"

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRepTopAdaptor_FClass2d.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <Geom_BoundedCurve.hxx>
#include <Precision.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Pnt2d.hxx>

#include <algorithm>
#include <cmath>
#include <set>

namespace edsps {

// Answers where a point lies against an entity, merges redundant topology, reverses bodies and
// free geometry, sorts faces into sets, makes bodies from a point, curve or surface, and reports
// clashes. Callers deal in integer tags; helpers in the unnamed namespace look the tags up and do
// the work on Open CASCADE shapes. Each entry point runs as a lambda under kiCall or guarded and
// refuses bad input through fail. Changed bodies go through commit or commitInPlace and new ones
// through makeBody. Session state, such as pinned ring vertices and the links between geometry and
// bodies, decides what may be changed.
std::vector<int> connectedEntities(int tag, int cls);  // edspsTopoEnquiry.cpp

namespace {

// Largest gap, in model units, that still counts as contact: a point 5e-8 from a face is on it,
// one 2e-7 away is off. Containment, merging and clash share the value, so changing it shifts all
// three.
constexpr double kOnTolerance = 1e-7;

// Smallest gap between two shapes, 0 where they meet. An unfinished computation faults, because
// any number returned instead could be taken for contact.
double distance(const TopoDS_Shape& a, const TopoDS_Shape& b) {
    BRepExtrema_DistShapeShape d(a, b);
    if (!d.IsDone()) fail(FAULT_ALGORITHM);
    return d.Value();
}

// The boundary of a shape for containment: a face's edges, an edge's vertices, a sheet's
// free edges.
bool onBoundary(const TopoDS_Shape& shape, const TopoDS_Vertex& p, TopAbs_ShapeEnum kind) {
    // The explorer can reach a shared vertex or edge more than once. That costs time but cannot
    // change the answer, as the first hit ends the search.
    for (TopExp_Explorer x(shape, kind); x.More(); x.Next())
        if (distance(x.Current(), p) <= kOnTolerance) return true;
    return false;
}

// Sorts the point by the kind of entity. ENCONT passes the result straight on, so these constants
// are what its caller sees.
int containment(const Entity& e, const gp_Pnt& point) {
    TopoDS_Vertex p = BRepBuilderAPI_MakeVertex(point);
    switch (e.kind) {
        case Kind::Body: {
            const BodyData& b = *e.bodyData;
            // The shape itself, not the stored body type, decides whether there is a volume to be
            // inside of.
            TopExp_Explorer solid(b.shape, TopAbs_SOLID);
            if (solid.More()) {
                BRepClass3d_SolidClassifier c(b.shape, point, kOnTolerance);
                TopAbs_State st = c.State();
                if (st == TopAbs_IN) return CONTAINMENT_INSIDE;
                if (st == TopAbs_ON) return CONTAINMENT_BOUNDARY;
                // Whatever is neither IN nor ON ends here, so a point the classifier cannot place
                // is reported as outside.
                return CONTAINMENT_OUTSIDE;
            }
            // With no solid there is no volume to test, so lying on the shape within tolerance is
            // what counts as inside.
            if (distance(b.shape, p) > kOnTolerance) return CONTAINMENT_OUTSIDE;
            return CONTAINMENT_INSIDE;
        }
        case Kind::Face:
            // The distance test comes first: onBoundary only tells rim from interior for a point
            // already known to be on the face. Edges of holes count as rim too.
            if (distance(e.shape, p) > kOnTolerance) return CONTAINMENT_OUTSIDE;
            return onBoundary(e.shape, p, TopAbs_EDGE) ? CONTAINMENT_BOUNDARY : CONTAINMENT_INSIDE;
        case Kind::Edge:
            if (distance(e.shape, p) > kOnTolerance) return CONTAINMENT_OUTSIDE;
            return onBoundary(e.shape, p, TopAbs_VERTEX) ? CONTAINMENT_BOUNDARY : CONTAINMENT_INSIDE;
        case Kind::Vertex:
            // A vertex has no boundary of its own, so the two points are compared directly and the
            // answer is inside or outside.
            return BRep_Tool::Pnt(TopoDS::Vertex(e.shape)).Distance(point) <= kOnTolerance ? CONTAINMENT_INSIDE
                                                                                          : CONTAINMENT_OUTSIDE;
        default: fail(FAULT_WRONG_CLASS);
    }
}

// Packs three counts into one number for comparison: 6 faces, 12 edges and 8 vertices give
// 6012008. Counts of 1000 or more carry into the next field, so compare the results for equality
// and do not unpack them.
size_t visibleCount(const TopoDS_Shape& s) {
    VisibleTopology v = visibleTopology(s);
    return v.faces.size() * 1000000 + v.edges.size() * 1000 + v.vertices.size();
}

// A vertex ADVXED gave a ring edge (the entity's own, or the entity itself) is merged away: the
// edge is a ring edge again. False, with nothing changed, when the entity holds no such vertex
// or other edges now share it.
bool unpinRingVertex(int body, const TopoDS_Shape& entity) {
    const BodyData& b = needBody(body);
    // Pins are kept for the whole session, not per body, and visibleTopology is expected to take
    // them into account. That is why they are removed first and the effect is measured afterwards.
    auto& pins = session().pinnedVertices;
    std::vector<TopoDS_Shape> freed;
    // A ring edge yields its one vertex twice, as start and end. UnBind succeeds only the first
    // time, so freed holds no duplicates.
    for (TopExp_Explorer v(entity, TopAbs_VERTEX); v.More(); v.Next())
        if (pins.UnBind(v.Current())) freed.push_back(v.Current());
    if (freed.empty()) return false;
    // The body's vertex list still dates from before the pins were removed. A smaller visible
    // count now proves that the vertex really drops out.
    if (visibleTopology(b.shape).vertices.size() < b.vertices.size()) {
        // The same shape is committed again without a history, since only the pins changed and no
        // face or edge was replaced.
        commitInPlace(body, {b.shape}, nullptr, b.type);
        return true;
    }
    // The vertex is still visible for another reason, so the pins go back and the caller can try a
    // real merge.
    for (const TopoDS_Shape& v : freed) pins.Bind(v, 1);
    return false;
}

// The transformed shape of a clash argument (a body or a face).
TopoDS_Shape placed(int tag, int transf, int& body) {
    Entity& e = need(tag);
    TopoDS_Shape s;
    if (e.kind == Kind::Body) {
        s = e.bodyData->shape;
        body = tag;
    } else if (e.kind == Kind::Face) {
        s = e.shape;
        body = e.body;
    } else {
        fail(FAULT_WRONG_CLASS);
    }
    // Tag 0 stands for no transform; the body's own shape is then used as it is.
    if (transf == 0) return s;
    const gp_Trsf& t = needKind(transf, Kind::Transform).trsf;
    // The copy flag duplicates the geometry, so the faces of the result are not the body's own
    // faces. PK_TOPOL_clash therefore matches them to tags by position.
    return BRepBuilderAPI_Transform(s, t, true).Shape();
}

// The absolute value is taken because a solid with reversed orientation integrates to a negative
// volume. An empty shape gives 0.
double volumeOf(const TopoDS_Shape& s) {
    GProp_GProps p;
    BRepGProp::VolumeProperties(s, p);
    return std::fabs(p.Mass());
}

// Area summed over the faces of the shape; 0 when it holds none, as when two faces meet only along
// an edge.
double areaOf(const TopoDS_Shape& s) {
    GProp_GProps p;
    BRepGProp::SurfaceProperties(s, p);
    return std::fabs(p.Mass());
}

// Looks inside compounds too, so a body counts as solid as soon as one solid is found anywhere in
// its shape.
bool hasSolid(const TopoDS_Shape& s) { return TopExp_Explorer(s, TopAbs_SOLID).More(); }


// ---- Face sets of two bodies (IDFSEN) -------------------------------------------------------

// Where a face set lies against the other body.
enum class SetSide { In, Out, OnSame, OnOpposite };

// The faces of the body in connected sets across edges that do not bound; sets in the order of
// their first face, faces in kernel order.
std::vector<std::vector<int>> connectedFaceSets(int body, const std::set<int>& bounding) {
    const BodyData& b = needBody(body);
    TopTools_IndexedDataMapOfShapeListOfShape facesAt;
    // Unique ancestors list a face once per edge, even for a seam edge that the face uses twice.
    TopExp::MapShapesAndUniqueAncestors(b.shape, TopAbs_EDGE, TopAbs_FACE, facesAt);
    // -1 marks a face not reached yet; otherwise the entry is the index of its set.
    std::vector<int> setOf(b.faces.size(), -1);
    std::vector<std::vector<int>> sets;
    // Returns the face count as "not found", which the flood below tests before using the index.
    auto indexOf = [&](const TopoDS_Shape& face) {
        for (size_t i = 0; i < b.faces.size(); ++i)
            if (need(b.faces[i]).shape.IsSame(face)) return i;
        return b.faces.size();
    };
    // Starts are tried in body order, so set numbers follow the earliest face of each set. With
    // faces 10, 11, 12 where only 10 and 12 connect, the sets are {10, 12} and {11}.
    for (size_t start = 0; start < b.faces.size(); ++start) {
        if (setOf[start] >= 0) continue;
        const int id = int(sets.size());
        std::vector<size_t> todo{start};
        // A face is marked when it is queued, not when it is taken out, so it can never be queued
        // twice.
        setOf[start] = id;
        while (!todo.empty()) {
            size_t f = todo.back();
            todo.pop_back();
            for (TopExp_Explorer x(need(b.faces[f]).shape, TopAbs_EDGE); x.More(); x.Next()) {
                // An edge without a tag cannot be named in the bounding set, so the flood crosses
                // it like any other edge that does not bound.
                int edgeTag = tagOfShape(body, x.Current());
                if (edgeTag != 0 && bounding.count(edgeTag)) continue;
                const TopTools_ListOfShape* across = facesAt.Seek(x.Current());
                if (across == nullptr) continue;
                for (TopTools_ListOfShape::Iterator it(*across); it.More(); it.Next()) {
                    size_t g = indexOf(it.Value());
                    if (g < b.faces.size() && setOf[g] < 0) {
                        setOf[g] = id;
                        todo.push_back(g);
                    }
                }
            }
        }
        // The slot is added only after the flood, so sets.size() still equals id while this set
        // grows.
        sets.emplace_back();
    }
    // Members are filled in a separate pass over the body's faces, which gives body order instead
    // of the order the flood met them.
    for (size_t f = 0; f < b.faces.size(); ++f) sets[size_t(setOf[f])].push_back(b.faces[f]);
    return sets;
}

// The face's outward normal at (u, v) (zero where the surface is degenerate).
gp_Vec outwardNormal(const TopoDS_Face& face, double u, double v, gp_Pnt& p) {
    // Passing false skips restricting the adaptor to the face's trimmed range; the caller supplies
    // the parameters.
    BRepAdaptor_Surface s(face, false);
    gp_Vec du, dv;
    s.D1(u, v, p, du, dv);
    gp_Vec n = du.Crossed(dv);
    // At a sphere's pole or a cone's apex one derivative vanishes, and normalizing the product
    // would fail. The zero vector tells pointInFace to try another sample.
    if (n.Magnitude() < 1e-12) return gp_Vec();
    n.Normalize();
    // The cross product follows the surface; a reversed face has its material on the other side,
    // so the normal is turned.
    return face.Orientation() == TopAbs_REVERSED ? n.Reversed() : n;
}

// A point inside the face with its outward normal there; false when no sample falls inside.
bool pointInFace(const TopoDS_Face& face, gp_Pnt& p, gp_Vec& n) {
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    BRepTopAdaptor_FClass2d inside(face, 1e-9);
    constexpr int kSteps = 9;
    for (int k = 0; k < kSteps * kSteps; ++k) {
        // The middle first, then the grid outwards from it.
        const int i = (kSteps / 2 + (k % kSteps)) % kSteps, j = (kSteps / 2 + k / kSteps) % kSteps;
        // Half steps put samples at cell centres, away from the range limits. For k = 0, i = j = 4
        // and (4 + 0.5) / 9 = 0.5, the exact middle; k = 5 wraps i round to 0.
        const double u = u0 + (u1 - u0) * (i + 0.5) / kSteps, v = v0 + (v1 - v0) * (j + 0.5) / kSteps;
        // The parameter box can cover holes and trimmed corners, so each sample must be classified
        // against the face's wires.
        if (inside.Perform(gp_Pnt2d(u, v)) != TopAbs_IN) continue;
        n = outwardNormal(face, u, v, p);
        // The normal has length 1 or 0, so 0.5 simply tells the two apart.
        if (n.Magnitude() > 0.5) return true;
    }
    return false;
}

// Where the set (by its first face) lies against the other body: inside or outside its solid,
// or on its boundary with the same or the opposite outward normal. A sheet or wire has no
// inside: a set off its faces lies outside.
SetSide sideOfSet(const std::vector<int>& set, const BodyData& other) {
    gp_Pnt p;
    gp_Vec n;
    if (set.empty() || !pointInFace(TopoDS::Face(need(set[0]).shape), p, n)) fail(FAULT_ALGORITHM);
    TopExp_Explorer solid(other.shape, TopAbs_SOLID);
    // A state other than IN or OUT falls through to the search of the other body's faces, where
    // the normals settle it.
    if (solid.More()) {
        BRepClass3d_SolidClassifier c(other.shape, p, kOnTolerance);
        if (c.State() == TopAbs_IN) return SetSide::In;
        if (c.State() == TopAbs_OUT) return SetSide::Out;
    }
    const TopoDS_Vertex at = BRepBuilderAPI_MakeVertex(p);
    for (int f : other.faces) {
        const TopoDS_Face& face = TopoDS::Face(need(f).shape);
        BRepExtrema_DistShapeShape d(at, face);
        if (!d.IsDone() || d.Value() > kOnTolerance || d.NbSolution() == 0) continue;
        double u = 0, v = 0;
        d.ParOnFaceS2(1, u, v);
        gp_Pnt q;
        gp_Vec m = outwardNormal(face, u, v, q);
        // Two blocks stacked face to face have normals +z and -z at the contact; their dot product
        // is -1, hence OnOpposite. Flush walls give a positive product and OnSame.
        return n.Dot(m) > 0.0 ? SetSide::OnSame : SetSide::OnOpposite;
    }
    return SetSide::Out;
}

// Whether the operation keeps a set of the first (or the second) body lying on that side.
bool keepsSet(int operation, bool first, SetSide side) {
    switch (operation) {
        case FACE_SET_UNITE:
            return side == SetSide::Out || (first && side == SetSide::OnSame);
        case FACE_SET_INTERSECT:
            return side == SetSide::In || (first && side == SetSide::OnSame);
        default:  // subtract: the first body's outside, the second's inside
            // Subtraction keeps a first-body wall that the second body merely touches from
            // outside, and takes the second body's inner faces as the walls of the cut.
            return first ? side == SetSide::Out || side == SetSide::OnOpposite : side == SetSide::In;
    }
}

// Makes a new tag list with these items and returns its tag, so that it can itself be an item of
// an outer list.
int newTagList(const std::vector<int>& items) {
    int t = 0;
    outputList(&t, LIST_TYPE_TAG).ints = items;
    return t;
}

// IDFSEN of two bodies: every list is made before any is handed out.
void faceSetsOfTwoBodies(int first, int second, const std::set<int>& bounding, const std::vector<int>& boundOrder,
                         int operation, int* kept1, int* kept2, int* boundary1, int* boundary2, int* dropped1,
                         int* dropped2) {
    if (operation != FACE_SET_UNITE && operation != FACE_SET_INTERSECT && operation != FACE_SET_SUBTRACT)
        fail(FAULT_BAD_VALUE);
    // A body tested against itself would lie on its own boundary everywhere, so equal tags are
    // refused.
    if (first == second) fail(FAULT_BAD_VALUE);
    const int tags[2] = {first, second};
    const BodyData* bodies[2] = {&needBody(first), &needBody(second)};
    std::vector<int> keptSets[2], droppedSets[2], edgesMet[2];
    std::vector<std::vector<int>> setsOf[2];
    std::vector<SetSide> sides[2];
    for (int k = 0; k < 2; ++k) {
        setsOf[k] = connectedFaceSets(tags[k], bounding);
        // Each set is tested against the opposite body: bodies[1 - k] is the second for k = 0 and
        // the first for k = 1.
        for (const std::vector<int>& set : setsOf[k]) sides[k].push_back(sideOfSet(set, *bodies[1 - k]));
        TopTools_IndexedDataMapOfShapeListOfShape facesAt;
        TopExp::MapShapesAndUniqueAncestors(bodies[k]->shape, TopAbs_EDGE, TopAbs_FACE, facesAt);
        // In the order of the bounding lists, so that lists paired by position (an imprint's)
        // give bounding edges paired by position.
        for (int e : boundOrder) {
            const Entity* edge = find(e);
            // The bounding lists may mix edges of both bodies, so each pass picks its own and
            // skips tags that no longer name an edge.
            if (edge == nullptr || edge->kind != Kind::Edge || edge->body != tags[k]) continue;
            if (std::find(edgesMet[k].begin(), edgesMet[k].end(), e) != edgesMet[k].end()) continue;
            // Only an edge that carries a face can border a face set; a bare wire edge is left
            // out.
            const TopTools_ListOfShape* fs = facesAt.Seek(edge->shape);
            if (fs != nullptr && !fs->IsEmpty()) edgesMet[k].push_back(e);
        }
    }
    // All sides are known before the first list is made, so a failed classification leaves no
    // stray lists behind. From here keptSets and droppedSets hold tags of lists, not of faces.
    for (int k = 0; k < 2; ++k)
        for (size_t i = 0; i < setsOf[k].size(); ++i)
            (keepsSet(operation, k == 0, sides[k][i]) ? keptSets[k] : droppedSets[k])
                .push_back(newTagList(setsOf[k][i]));
    int* outs[6] = {kept1, kept2, boundary1, boundary2, dropped1, dropped2};
    const std::vector<int>* items[6] = {&keptSets[0], &keptSets[1], &edgesMet[0], &edgesMet[1],
                                        &droppedSets[0], &droppedSets[1]};
    for (int i = 0; i < 6; ++i) {
        if (outs[i] == nullptr) {
            // Entries 2 and 3 hold edge tags of the bodies themselves. Deleting those as if they
            // were lists would strike the model, so they are left alone.
            if (i != 2 && i != 3)  // lists of lists nobody takes are not left behind
                for (int list : *items[i]) deleteEntity(list);
            continue;
        }
        ListData& l = outputList(outs[i], LIST_TYPE_TAG);
        // Items are added behind whatever the output list already holds.
        l.ints.insert(l.ints.end(), items[i]->begin(), items[i]->end());
    }
}
}  // namespace

}  // namespace edsps

using namespace edsps;

extern "C" {

void ENCONT(const int* point, const int* entity, int* result, int* ifail) {
    kiCall("ENCONT", ifail, [&] {
        const gp_Pnt p = needKind(needArg(point), Kind::Point).point;
        const Entity& e = need(needArg(entity));
        // The output pointer is checked before the geometric work, so a null one is refused early.
        int& out = needArg(result);
        out = containment(e, p);
    });
}

void MERGEN(const int* entity, int* ifail) {
    kiCall("MERGEN", ifail, [&] {
        Entity& e = need(needArg(entity));
        // A face, edge or vertex is merged within its owning body, so the body is what gets
        // rebuilt in either case.
        int body = e.kind == Kind::Body ? needArg(entity) : e.body;
        if (e.kind != Kind::Body && e.kind != Kind::Face && e.kind != Kind::Edge && e.kind != Kind::Vertex)
            fail(FAULT_WRONG_CLASS);
        const BodyData& b = needBody(body);
        if (e.kind == Kind::Body && (b.type == BODY_TYPE_SOLID || b.type == BODY_TYPE_SHEET)) {
            // A body whose faces and edges cannot join anywhere (a freshly swept prism) is done
            // at once.
            TopTools_IndexedMapOfShape all;
            TopExp::MapShapes(b.shape, TopAbs_FACE, all);
            if (!mayMerge(b.shape, all)) fail(FAULT_NOTHING_MERGED);
        }
        // A pinned ring vertex goes away by removing its pin, with no rebuild of the shape, so
        // this is tried first and ends the call when it works.
        if ((e.kind == Kind::Edge || e.kind == Kind::Vertex) && unpinRingVertex(body, e.shape)) return;
        // The flags mean: join edges always, join faces only for a body or face argument, and do
        // not concatenate B-splines.
        ShapeUpgrade_UnifySameDomain unify(b.shape, true, e.kind == Kind::Body || e.kind == Kind::Face, false);
        unify.SetLinearTolerance(kOnTolerance);
        TopTools_IndexedMapOfShape own;
        // For a body this map stays empty and no KeepShape call is made, so merging may happen
        // anywhere in it.
        if (e.kind != Kind::Body) TopExp::MapShapes(e.shape, own);
        if (e.kind == Kind::Face) {
            // Only this face and its own edges may go: every edge elsewhere is kept.
            for (int ed : b.edges)
                if (!own.Contains(need(ed).shape)) unify.KeepShape(need(ed).shape);
        } else if (e.kind == Kind::Edge || e.kind == Kind::Vertex) {
            // For an edge or vertex argument, every vertex but its own is held fixed. Edges can
            // then join only at the vertices the caller pointed to.
            TopTools_IndexedMapOfShape all;
            TopExp::MapShapes(b.shape, TopAbs_VERTEX, all);
            for (int i = 1; i <= all.Extent(); ++i)
                if (!own.Contains(all(i))) unify.KeepShape(all(i));
        }
        unify.Build();
        TopoDS_Shape result = unify.Shape();
        if (result.IsNull()) fail(FAULT_ALGORITHM);
        // The unifier returns a shape even when it joined nothing, so the visible counts decide.
        // The check precedes the commit, and a refused call leaves the body as it was.
        if (visibleCount(result) == visibleCount(b.shape)) fail(FAULT_NOTHING_MERGED);
        // The history relates old faces and edges to the merged ones, so commitInPlace gets it
        // along with the new shape.
        OcctHistory history(unify.History());
        commitInPlace(body, {result}, &history, b.type);
    });
}

void NEGENT(const int* entity, int* ifail) {
    kiCall("NEGENT", ifail, [&] {
        int tag = needArg(entity);
        Entity& e = need(tag);
        switch (e.kind) {
            case Kind::Body: {
                CommitRequest r;
                r.body = tag;
                // Reversing flips the orientation flag and shares the geometry, so the curves and
                // surfaces beneath are not altered.
                r.lumps = {e.bodyData->shape.Reversed()};
                r.resultType = e.bodyData->type;
                commit(r);
                return;
            }
            case Kind::Curve:
            case Kind::Surface:
                if (e.foreign) fail(FAULT_WRONG_CLASS);
                if (e.body != 0 && find(e.body) != nullptr && need(e.body).kind == Kind::Body) {
                    // Refused only while a face or edge of the body uses it (DETGEO frees it).
                    const BodyData& b = needBody(e.body);
                    // Handles are compared, so this asks whether the face uses this very surface
                    // object, not one of equal shape. Detached faces are passed over.
                    for (int f : b.faces)
                        if (e.kind == Kind::Surface && !geometryDetached(f) &&
                            BRep_Tool::Surface(TopoDS::Face(need(f).shape)) == e.surface)
                            fail(FAULT_IN_USE);
                    // a0 and a1 only receive the edge's range, which the call demands; they play
                    // no part in the test.
                    for (int ed : b.edges) {
                        double a0, a1;
                        if (e.kind == Kind::Curve && BRep_Tool::Curve(TopoDS::Edge(need(ed).shape), a0, a1) == e.curve)
                            fail(FAULT_IN_USE);
                    }
                }
                // A surface detached from its face gets a new handle: the face still holds the old one.
                if (e.kind == Kind::Surface && negateDetachedSurface(tag)) return;
                // Both branches change the object in place, so every holder of the handle sees it;
                // hence the refusal above while a body uses it. Reversing u alone is enough to
                // flip a surface normal.
                if (e.kind == Kind::Curve)
                    e.curve->Reverse();
                else
                    e.surface->UReverse();
                return;
            default: fail(FAULT_WRONG_CLASS);
        }
    });
}

void IDFSEN(const int* body, const int* body2, const int* nbounds, const int* boundLists, const int* nopts,
            const int* opts, const int* optData, int* faceSetsList, int* boundaryList, int* extraList, int* out4,
            int* out5, int* out6, int* ifail) {
    kiCall("IDFSEN", ifail, [&] {
        int bt = needArg(body);
        const BodyData& b = needBody(bt);
        int nb = needArg(nbounds), no = needArg(nopts);
        // Exactly one option is taken: a count of 2 gives FAULT_NOT_BUILT, a count of -1 gives
        // FAULT_BAD_VALUE.
        if (nb < 0 || no != 1) fail(no < 0 ? FAULT_BAD_VALUE : FAULT_NOT_BUILT);
        // A null pointer or tag 0 for the second body selects the seeded form for a single body
        // further down.
        if (body2 != nullptr && *body2 != 0) {
            if ((nb > 0 && boundLists == nullptr) || opts == nullptr) fail(FAULT_NULL_ARGUMENT);
            if (faceSetsList == nullptr || boundaryList == nullptr) fail(FAULT_NULL_ARGUMENT);
            std::set<int> bounding;
            std::vector<int> boundOrder;
            // The set answers quickly whether an edge bounds; the vector keeps the caller's order,
            // which decides the order of the edges returned.
            for (int i = 0; i < nb; ++i)
                for (int t : needList(boundLists[i], LIST_TYPE_TAG).ints) {
                    bounding.insert(t);
                    boundOrder.push_back(t);
                }
            // The outputs change meaning here: faceSetsList and boundaryList receive the kept sets
            // of the two bodies, extraList and out4 their bounding edges, out5 and out6 the
            // dropped sets.
            faceSetsOfTwoBodies(bt, *body2, bounding, boundOrder, opts[0], faceSetsList, boundaryList, extraList,
                                out4, out5, out6);
            return;
        }
        if ((nb > 0 && boundLists == nullptr) || opts == nullptr || optData == nullptr) fail(FAULT_NULL_ARGUMENT);
        if (opts[0] != FACE_SET_SEED) fail(FAULT_NOT_BUILT);
        int seed = optData[0];
        // Also guarantees that the search for seedIndex below finds the face, so the index stays
        // within setOf.
        if (needKind(seed, Kind::Face).body != bt) fail(FAULT_BAD_VALUE);
        std::set<int> bounding;
        for (int i = 0; i < nb; ++i)
            for (int t : needList(boundLists[i], LIST_TYPE_TAG).ints) bounding.insert(t);
        if (faceSetsList == nullptr || boundaryList == nullptr) fail(FAULT_NULL_ARGUMENT);

        // Flood over shared edges that do not bound; each face once, kernel order inside a set.
        std::vector<std::vector<int>> edgesOf;
        // Builds the edge tags of each face in body order. The map removes repeats, so a seam edge
        // appears once.
        for (int f : b.faces) {
            std::vector<int> es;
            TopTools_IndexedMapOfShape sub;
            TopExp::MapShapes(need(f).shape, TopAbs_EDGE, sub);
            for (int ed : b.edges)
                if (sub.Contains(need(ed).shape)) es.push_back(ed);
            edgesOf.push_back(es);
        }
        std::vector<int> setOf(b.faces.size(), -1);
        std::vector<int> boundary;
        // Gives id to every face reachable from one start. Boundary edges are recorded only for
        // the seed's set, since the other sets have no boundary output.
        auto grow = [&](size_t from, int id, bool recordBoundary) {
            std::vector<size_t> todo{from};
            setOf[from] = id;
            while (!todo.empty()) {
                size_t f = todo.back();
                todo.pop_back();
                for (int ed : edgesOf[f]) {
                    if (bounding.count(ed)) {
                        if (recordBoundary && std::find(boundary.begin(), boundary.end(), ed) == boundary.end())
                            boundary.push_back(ed);
                        continue;
                    }
                    // Looks through all faces instead of stopping at one, because more than two
                    // faces may share an edge.
                    for (size_t g = 0; g < b.faces.size(); ++g)
                        if (setOf[g] < 0 && std::find(edgesOf[g].begin(), edgesOf[g].end(), ed) != edgesOf[g].end()) {
                            setOf[g] = id;
                            todo.push_back(g);
                        }
                }
            }
        };
        size_t seedIndex = size_t(std::find(b.faces.begin(), b.faces.end(), seed) - b.faces.begin());
        // The seed is grown first and takes number 0, so members[0] is its set wherever the seed
        // stands in the face list.
        grow(seedIndex, 0, true);
        // Counts the seed's set; sets++ below passes the current count as the next number and then
        // raises it, giving 1, 2 and so on.
        int sets = 1;
        for (size_t f = 0; f < b.faces.size(); ++f)
            if (setOf[f] < 0) grow(f, sets++, false);
        // The flood meets edges in an order that depends on the seed. Sorting by position in the
        // body's edge list makes the result independent of that path.
        std::sort(boundary.begin(), boundary.end(), [&](int x, int y) {
            return std::find(b.edges.begin(), b.edges.end(), x) < std::find(b.edges.begin(), b.edges.end(), y);
        });

        // Output: lists of faces (tag lists), then the lists that hold them.
        std::vector<std::vector<int>> members(static_cast<size_t>(sets));
        for (size_t f = 0; f < b.faces.size(); ++f) members[size_t(setOf[f])].push_back(b.faces[f]);
        auto newTagList = [](const std::vector<int>& items) {
            int t = 0;
            outputList(&t, LIST_TYPE_TAG).ints = items;
            return t;
        };
        // The reference stays in use while newTagList makes another list, so making entities must
        // not move existing list data.
        ListData& sets0 = outputList(faceSetsList, LIST_TYPE_TAG);
        sets0.ints.push_back(newTagList(members[0]));
        ListData& bl = outputList(boundaryList, LIST_TYPE_TAG);
        bl.ints.insert(bl.ints.end(), boundary.begin(), boundary.end());
        // The sets without the seed are optional; with a null pointer their face lists are not
        // created at all.
        if (extraList != nullptr) {
            ListData& xl = outputList(extraList, LIST_TYPE_TAG);
            for (int i = 1; i < sets; ++i) xl.ints.push_back(newTagList(members[size_t(i)]));
        }
        // The seeded form has nothing to report here, but a caller who passes these pointers still
        // gets list tags back.
        for (int* o : {out4, out5, out6})
            if (o != nullptr) outputList(o, LIST_TYPE_TAG);
    });
}

void CRMINO(const double* point, int* body, int* ifail) {
    kiCall("CRMINO", ifail, [&] {
        if (point == nullptr) fail(FAULT_NULL_ARGUMENT);
        // Checked before makeBody runs, so a null pointer cannot leave a body whose tag nobody
        // receives.
        int& out = needArg(body);
        out = makeBody(BRepBuilderAPI_MakeVertex(boxPoint(point)).Vertex());
    });
}

void CRBYGE(const int* geom, const int* nbounds, const int* boundTypes, const int* boundLists, int* body,
            int* ifail) {
    kiCall("CRBYGE", ifail, [&] {
        int gt = needArg(geom);
        Entity& g = need(gt);
        int n = needArg(nbounds);
        int& out = needArg(body);
        // At most one range for u and one for v can apply, hence the limit of two.
        if (n < 0 || n > 2) fail(FAULT_BAD_VALUE);
        if (n > 0 && (boundTypes == nullptr || boundLists == nullptr)) fail(FAULT_NULL_ARGUMENT);
        if (g.foreign) fail(FAULT_NOT_BUILT);
        // Geometry in use by a live owner is refused, since the new body takes over this very
        // object. A leftover tag of a deleted owner does not count.
        if (g.body != 0 && find(g.body) != nullptr) fail(FAULT_IN_USE);
        // Overwrites the range only when a bound of that type is given, and the first match wins.
        // On false the caller's natural range is left as it was.
        auto bounds = [&](int type, double& a, double& c) {
            for (int i = 0; i < n; ++i)
                if (boundTypes[i] == type) {
                    const ListData& l = needList(boundLists[i], LIST_TYPE_REAL);
                    if (l.reals.size() != 2) fail(FAULT_BAD_VALUE);
                    a = l.reals[0];
                    c = l.reals[1];
                    return true;
                }
            return false;
        };
        TopoDS_Shape shape;
        if (g.kind == Kind::Curve) {
            double a = g.curve->FirstParameter(), c = g.curve->LastParameter();
            bool given = bounds(BOUND_PARAM_U, a, c);
            // An unbounded line needs a given range, while a full circle can use its own 0 to 2
            // pi.
            if (!given && (Precision::IsInfinite(a) || Precision::IsInfinite(c))) fail(FAULT_BAD_VALUE);
            // Written as a negated comparison so that NaN is refused along with empty and reversed
            // ranges.
            if (!(c > a)) fail(FAULT_BAD_VALUE);
            BRepBuilderAPI_MakeEdge me(g.curve, a, c);
            if (!me.IsDone()) fail(FAULT_ALGORITHM);
            shape = me.Edge();
        } else if (g.kind == Kind::Surface) {
            double u0, u1, v0, v1;
            g.surface->Bounds(u0, u1, v0, v1);
            bool givenU = bounds(BOUND_PARAM_U, u0, u1);
            bool givenV = bounds(BOUND_PARAM_V, v0, v1);
            // A direction the surface does not bound, and no bounds are given for, reaches
            // across the session box (half-size 1000 about the parametrisation's origin).
            const double reach = 1000.0;
            // For an infinite cylinder u keeps 0 to 2 pi and v becomes -1000 to 1000. Ranges given
            // by the caller are not cut here.
            if (!givenU) u0 = std::max(u0, -reach), u1 = std::min(u1, reach);
            if (!givenV) v0 = std::max(v0, -reach), v1 = std::min(v1, reach);
            // A caller may pass an infinite bound explicitly, which the limits above do not touch.
            for (double x : {u0, u1, v0, v1})
                if (Precision::IsInfinite(x)) fail(FAULT_BAD_VALUE);
            if (!(u1 > u0) || !(v1 > v0)) fail(FAULT_BAD_VALUE);
            BRepBuilderAPI_MakeFace mf(g.surface, u0, u1, v0, v1, Precision::Confusion());
            if (!mf.IsDone()) fail(FAULT_ALGORITHM);
            shape = mf.Face();
        } else {
            fail(FAULT_WRONG_CLASS);
        }
        // Runs before makeBody, so a shape that is refused leaves no body behind.
        needShapeInBox(shape);  // bounds far along a line or plane
        int t = makeBody(shape);
        // The geometry is attached: the body's edge or face uses the given entity.
        g.body = t;
        // The link runs both ways: the entity names its body and the body lists the entity. The
        // first half is what makes a second CRBYGE on the same geometry fail.
        needBody(t).geometry.push_back(gt);
        out = t;
    });
}

PK_ERROR_code_t PK_TOPOL_clash(int n_targets, const PK_ENTITY_t* targets, const PK_ENTITY_t* target_transfs,
                               int n_tools, const PK_ENTITY_t* tools, const PK_ENTITY_t* tool_transfs,
                               const PK_TOPOL_clash_o_t* options, int* n_clashes, PK_TOPOL_clash_t** clashes) {
    return guarded("PK_TOPOL_clash", true, [&] {
        if (n_targets < 0 || n_tools < 0) fail(FAULT_BAD_VALUE);
        if ((n_targets > 0 && targets == nullptr) || (n_tools > 0 && tools == nullptr) || options == nullptr)
            fail(FAULT_NULL_ARGUMENT);
        // The count is required, while the record array is optional for callers who only want to
        // know how many clashes there are.
        int& count = needArg(n_clashes);
        std::vector<PK_TOPOL_clash_t> records;
        for (int i = 0; i < n_targets; ++i)
            for (int j = 0; j < n_tools; ++j) {
                int tb = 0, ob = 0;
                // A null transform array means no transform for the whole side, the same as an
                // array of zeros.
                TopoDS_Shape a = placed(targets[i], target_transfs ? target_transfs[i] : 0, tb);
                TopoDS_Shape c = placed(tools[j], tool_transfs ? tool_transfs[j] : 0, ob);
                Bnd_Box ba, bc;
                BRepBndLib::Add(a, ba);
                BRepBndLib::Add(c, bc);
                // Enlarging one of the two boxes is enough to keep pairs whose gap lies within
                // tolerance. IsOut then drops distant pairs before any costly boolean.
                ba.Enlarge(kOnTolerance);
                if (ba.IsOut(bc)) continue;
                int type = 0;
                if (hasSolid(a) && hasSolid(c)) {
                    BRepAlgoAPI_Common common(a, c);
                    if (!common.IsDone()) fail(FAULT_ALGORITHM);
                    double v = volumeOf(common.Shape()), va = volumeOf(a), vc = volumeOf(c);
                    // The threshold scales with the smaller solid but never falls below 1e-9, so
                    // rounding noise is not read as overlap. Volumes 1000 and 8 give 8e-9.
                    double eps = 1e-9 * std::max(1.0, std::min(va, vc));
                    if (v > eps) {
                        // If the common volume equals the tool's, the target encloses it: target
                        // 1000, tool 8, common 8. For two identical solids this first test wins,
                        // so the target is reported as enclosing.
                        type = std::fabs(v - vc) <= 1e-6 * vc   ? CLASH_TARGET_ENCLOSES
                               : std::fabs(v - va) <= 1e-6 * va ? CLASH_TOOL_ENCLOSES
                                                                : CLASH_INTERFERE;
                    }
                }
                // A pair without common volume, including one where either side has no solid, is
                // judged by distance alone.
                bool touching = type == 0 && distance(a, c) <= kOnTolerance;
                // Face pairs in contact, for the records of faces and for abutting solids.
                std::vector<PK_TOPOL_clash_t> facePairs;
                bool abut = false;
                // A touching pair needs its face pairs even without want_topols, because they
                // decide between abutting and merely touching.
                if ((type != 0 || touching) && (options->want_topols || touching)) {
                    std::vector<std::pair<int, TopoDS_Shape>> fa, fc;
                    auto facesOf = [](int tag, const TopoDS_Shape& placedShape, int bodyTag,
                                      std::vector<std::pair<int, TopoDS_Shape>>& out) {
                        const Entity& e = need(tag);
                        if (e.kind == Kind::Face) {
                            out.emplace_back(tag, placedShape);
                            return;
                        }
                        // Both maps walk the same topology in the same order, so the face at
                        // position k of the original is at position k of the placed copy. This
                        // ties each moved face back to its tag.
                        TopTools_IndexedMapOfShape map;
                        TopExp::MapShapes(placedShape, TopAbs_FACE, map);
                        const BodyData& b = needBody(bodyTag);
                        TopTools_IndexedMapOfShape orig;
                        TopExp::MapShapes(b.shape, TopAbs_FACE, orig);
                        for (int f : b.faces) {
                            int k = orig.FindIndex(need(f).shape);
                            if (k >= 1 && k <= map.Extent()) out.emplace_back(f, map(k));
                        }
                    };
                    facesOf(targets[i], a, tb, fa);
                    facesOf(tools[j], c, ob, fc);
                    for (auto& [ft, sa] : fa) {
                        Bnd_Box bfa;
                        BRepBndLib::Add(sa, bfa);
                        bfa.Enlarge(kOnTolerance);
                        for (auto& [fo, sc] : fc) {
                            Bnd_Box bfc;
                            BRepBndLib::Add(sc, bfc);
                            // The box test stands first because the exact distance is far more
                            // costly and this runs for each pair of faces.
                            if (bfa.IsOut(bfc) || distance(sa, sc) > kOnTolerance) continue;
                            int kind = type != 0 ? CLASH_INTERFERE : CLASH_TOUCH;
                            if (type == 0) {
                                // Faces overlapping in a plane share an area, while faces meeting
                                // along an edge or at a point share none. A failed boolean leaves
                                // the pair as touching.
                                BRepAlgoAPI_Common overlapArea(sa, sc);
                                if (overlapArea.IsDone() && areaOf(overlapArea.Shape()) > 1e-9) {
                                    kind = CLASH_ABUT;
                                    abut = true;
                                }
                            }
                            facePairs.push_back({ft, CLASS_FACE, fo, CLASS_FACE, kind});
                        }
                    }
                }
                // Without want_touching the type stays 0, and the next line drops the pair
                // together with its face records.
                if (type == 0 && touching && options->want_touching) type = abut ? CLASH_ABUT : CLASH_TOUCH;
                if (type == 0) continue;
                records.push_back({targets[i], need(targets[i]).cls, tools[j], need(tools[j]).cls, type});
                // Face records follow the record of their pair. For a face target they are left
                // out, as the main record already names that face.
                if (options->want_topols && need(targets[i]).kind == Kind::Body)
                    records.insert(records.end(), facePairs.begin(), facePairs.end());
            }
        // 0 or less means no limit. The cut comes after the full search and keeps the earliest
        // records, so a limit does not shorten the work, and the count returned is the one after
        // the cut.
        if (options->max_clashes > 0 && int(records.size()) > options->max_clashes)
            records.resize(size_t(options->max_clashes));
        if (clashes != nullptr) *clashes = callerArray(records);
        count = int(records.size());
    });
}

}  // extern "C"
