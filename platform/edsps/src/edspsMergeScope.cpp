// The quick look before a face merge. ShapeUpgrade_UnifySameDomain joins two faces across an
// edge when their surfaces are the same (the same handle, or planes, cylinders and the like at
// the same place within its tolerance, 1e-7 here), and two edges at a vertex no other edge uses
// when they run on into one another. The look is cruder and errs on the side of merging: it
// tells planes and cylinders apart with margins far above that tolerance, surfaces of two
// different elementary kinds never merge, and anything else may.
#include "edspsMergeScope.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Curve.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_ElementarySurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Vertex.hxx>

#include <cmath>

namespace edsps {

namespace {

constexpr double kAngleMargin = 1e-6, kDistanceMargin = 1e-4, kTangentMargin = 1e-3;

Handle(Geom_Surface) basisOf(const TopoDS_Face& f) {
    Handle(Geom_Surface) s = BRep_Tool::Surface(f);
    while (!s.IsNull() && s->IsKind(STANDARD_TYPE(Geom_RectangularTrimmedSurface)))
        s = Handle(Geom_RectangularTrimmedSurface)::DownCast(s)->BasisSurface();
    return s;
}

bool parallel(const gp_Dir& a, const gp_Dir& b) {
    double angle = a.Angle(b);
    return angle < kAngleMargin || angle > M_PI - kAngleMargin;
}

bool maySameSurface(const Handle(Geom_Surface)& a, const Handle(Geom_Surface)& b) {
    if (a.IsNull() || b.IsNull() || a == b) return true;
    Handle(Geom_Plane) pa = Handle(Geom_Plane)::DownCast(a), pb = Handle(Geom_Plane)::DownCast(b);
    if (!pa.IsNull() && !pb.IsNull()) {
        gp_Pln p = pa->Pln(), q = pb->Pln();
        return parallel(p.Axis().Direction(), q.Axis().Direction()) && p.Distance(q.Location()) < kDistanceMargin;
    }
    Handle(Geom_CylindricalSurface) ca = Handle(Geom_CylindricalSurface)::DownCast(a),
                                    cb = Handle(Geom_CylindricalSurface)::DownCast(b);
    if (!ca.IsNull() && !cb.IsNull()) {
        gp_Ax1 u = ca->Axis(), v = cb->Axis();
        return std::fabs(ca->Radius() - cb->Radius()) < kDistanceMargin && parallel(u.Direction(), v.Direction()) &&
               gp_Lin(u).Distance(v.Location()) < kDistanceMargin;
    }
    const bool elementary = a->IsKind(STANDARD_TYPE(Geom_ElementarySurface)) &&
                            b->IsKind(STANDARD_TYPE(Geom_ElementarySurface));
    return !elementary || a->DynamicType() == b->DynamicType();
}

// The edge's tangent leaving the vertex (zero when it cannot be told): from the edge's own
// curve where it has one (an adaptor's set-up costs more than the derivative), else through
// the adaptor, which finds it on a surface.
gp_Vec tangentAt(const TopoDS_Edge& e, const TopoDS_Vertex& v) {
    const double t = BRep_Tool::Parameter(v, e);
    TopLoc_Location location;
    double first = 0, last = 0;
    Handle(Geom_Curve) curve = BRep_Tool::Curve(e, location, first, last);
    gp_Pnt p;
    gp_Vec d;
    if (curve.IsNull()) {
        BRepAdaptor_Curve(e).D1(t, p, d);
        return d;
    }
    curve->D1(t, p, d);
    if (!location.IsIdentity()) d.Transform(location.Transformation());
    return d;
}

bool mayJoinEdgesAt(const TopoDS_Vertex& v, const TopTools_ListOfShape& edges) {
    std::vector<TopoDS_Edge> shown;
    for (TopTools_ListOfShape::Iterator it(edges); it.More(); it.Next())
        if (!BRep_Tool::Degenerated(TopoDS::Edge(it.Value()))) shown.push_back(TopoDS::Edge(it.Value()));
    if (shown.size() > 2) return false;  // three edges meet: no edge merge there
    if (shown.size() < 2) return true;
    gp_Vec a = tangentAt(shown[0], v), b = tangentAt(shown[1], v);
    if (a.Magnitude() < 1e-12 || b.Magnitude() < 1e-12) return true;
    double angle = a.Angle(b);
    return angle < kTangentMargin || angle > M_PI - kTangentMargin;
}

// Each vertex asked about with the edges of the faces added that use it, each edge once, from
// one walk of the faces' wires. Only the asked vertices are recorded: the faces across a big
// face's edges (every hole of a plate) bring many vertices nobody asks about.
struct Adjacency {
    explicit Adjacency(const TopTools_IndexedMapOfShape& asked) : asked_(asked) {}
    TopTools_IndexedDataMapOfShapeListOfShape vertexEdges;

    void addFace(const TopoDS_Shape& face) {
        for (TopoDS_Iterator w(face); w.More(); w.Next())
            for (TopoDS_Iterator e(w.Value()); e.More(); e.Next()) {
                if (e.Value().ShapeType() != TopAbs_EDGE) continue;
                if (!seenEdges_.Add(e.Value())) continue;
                for (TopoDS_Iterator v(e.Value()); v.More(); v.Next()) {
                    if (!asked_.Contains(v.Value())) continue;
                    int j = vertexEdges.Add(v.Value(), TopTools_ListOfShape());
                    TopTools_ListOfShape& edges = vertexEdges(j);
                    if (edges.IsEmpty() || !edges.Last().IsSame(e.Value())) edges.Append(e.Value());
                }
            }
    }

private:
    const TopTools_IndexedMapOfShape& asked_;
    TopTools_MapOfShape seenEdges_;
};

}  // namespace

TopTools_IndexedMapOfShape changedFaces(const TopoDS_Shape& result, const std::vector<TopoDS_Shape>& inputs) {
    TopTools_IndexedMapOfShape before, changed;
    for (const TopoDS_Shape& in : inputs) TopExp::MapShapes(in, TopAbs_FACE, before);
    for (TopExp_Explorer f(result, TopAbs_FACE); f.More(); f.Next())
        if (!before.Contains(f.Current())) changed.Add(f.Current());
    return changed;
}

TopTools_MapOfShape shapesOutside(const TopoDS_Shape& shape, const TopTools_IndexedMapOfShape& faces) {
    TopTools_IndexedMapOfShape near;
    for (int i = 1; i <= faces.Extent(); ++i) {
        TopExp::MapShapes(faces(i), TopAbs_EDGE, near);
        TopExp::MapShapes(faces(i), TopAbs_VERTEX, near);
    }
    TopTools_MapOfShape outside;
    for (TopAbs_ShapeEnum type : {TopAbs_EDGE, TopAbs_VERTEX})
        for (TopExp_Explorer x(shape, type); x.More(); x.Next())
            if (!near.Contains(x.Current())) outside.Add(x.Current());
    return outside;
}

bool mayMerge(const TopoDS_Shape& shape, const TopTools_IndexedMapOfShape& faces) {
    if (faces.IsEmpty()) return false;
    // The edges of the faces in question, each face's in explorer order, and their vertices
    // (those inside a face or wire too), from one walk of each face.
    std::vector<std::vector<TopoDS_Shape>> faceEdges(size_t(faces.Extent()));
    TopTools_IndexedMapOfShape vertices;
    for (int i = 1; i <= faces.Extent(); ++i)
        for (TopExp_Explorer x(faces(i), TopAbs_EDGE); x.More(); x.Next()) faceEdges[size_t(i) - 1].push_back(x.Current());
    for (int i = 1; i <= faces.Extent(); ++i) {
        for (TopoDS_Iterator w(faces(i)); w.More(); w.Next()) {
            if (w.Value().ShapeType() == TopAbs_VERTEX) vertices.Add(w.Value());
            if (w.Value().ShapeType() != TopAbs_WIRE) continue;
            for (TopoDS_Iterator v(w.Value()); v.More(); v.Next())
                if (v.Value().ShapeType() == TopAbs_VERTEX) vertices.Add(v.Value());
        }
        for (const TopoDS_Shape& e : faceEdges[size_t(i) - 1])
            for (TopoDS_Iterator v(e); v.More(); v.Next()) vertices.Add(v.Value());
    }
    // The faces of shape across each edge of the faces in question: one walk of the wires,
    // recording only those edges.
    TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
    for (const std::vector<TopoDS_Shape>& es : faceEdges)
        for (const TopoDS_Shape& e : es) edgeFaces.Add(e, TopTools_ListOfShape());
    for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next())
        for (TopoDS_Iterator w(f.Current()); w.More(); w.Next())
            for (TopoDS_Iterator e(w.Value()); e.More(); e.Next())
                if (TopTools_ListOfShape* users = edgeFaces.ChangeSeek(e.Value()))
                    if (users->IsEmpty() || !users->Last().IsSame(f.Current())) users->Append(f.Current());
    // The faces in question and their neighbours across an edge: the edges at a vertex are
    // counted among them.
    Adjacency area(vertices);
    TopTools_IndexedMapOfShape inArea;
    for (int i = 1; i <= faces.Extent(); ++i) {
        const TopoDS_Face& f = TopoDS::Face(faces(i));
        Handle(Geom_Surface) surface = basisOf(f);
        int had = inArea.Extent();
        if (inArea.Add(f) > had) area.addFace(f);
        for (const TopoDS_Shape& e : faceEdges[size_t(i) - 1]) {
            const TopTools_ListOfShape* across = edgeFaces.Seek(e);
            if (across == nullptr || BRep_Tool::Degenerated(TopoDS::Edge(e))) continue;
            for (TopTools_ListOfShape::Iterator it(*across); it.More(); it.Next()) {
                if (it.Value().IsSame(f)) continue;
                if (maySameSurface(surface, basisOf(TopoDS::Face(it.Value())))) return true;
                had = inArea.Extent();
                if (inArea.Add(it.Value()) > had) area.addFace(it.Value());
            }
        }
    }
    for (int i = 1; i <= vertices.Extent(); ++i) {
        const TopTools_ListOfShape* edges = area.vertexEdges.Seek(vertices(i));
        if (edges != nullptr && mayJoinEdgesAt(TopoDS::Vertex(vertices(i)), *edges)) return true;
    }
    return false;
}

}  // namespace edsps
