// ATTGEO of another curve onto an edge whose own curve DETGEO detached: the edge is rebuilt on
// the new curve between its vertices through the commit step, every tag kept.
#include "edspsGeomUtil.h"
#include "edspsHistory.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepLib.hxx>
#include <BRepTools_ReShape.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <ShapeFix_Edge.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>

#include <algorithm>
#include <vector>

namespace edsps {

namespace {

// A vertex may lie this far from the new curve at most (its tolerance is widened to the gap).
constexpr double kFarthestVertex = 1e-5;

// The vertex itself, or a copy of it widened to tol when it lies farther from the curve.
TopoDS_Vertex widenedVertex(const TopoDS_Vertex& v, double gap, Handle(BRepTools_ReShape)& reshape,
                            Handle(BRepTools_History)& history) {
    if (gap <= BRep_Tool::Tolerance(v)) return v;
    TopoDS_Vertex copy = TopoDS::Vertex(v.EmptyCopied());
    BRep_Builder().UpdateVertex(copy, gap * 1.001);
    reshape->Replace(v.Oriented(TopAbs_FORWARD), copy.Oriented(TopAbs_FORWARD));
    history->AddModified(v, copy);
    return copy;
}

}  // namespace

void attachOtherCurve(int edgeTag, int curveTag, int sense) {
    Entity& edge = needKind(edgeTag, Kind::Edge);
    Entity& geom = needKind(curveTag, Kind::Curve);
    if (geom.foreign) fail(FAULT_NOT_BUILT);
    if (geom.body != 0 && find(geom.body) != nullptr) fail(FAULT_IN_USE);  // geometry of a body
    if (sense != 0 && sense != 1) fail(FAULT_BAD_VALUE);
    if (sense != 1) fail(FAULT_NOT_BUILT);  // an edge turned against its new curve
    const int bodyTag = edge.body;
    BodyData& body = needBody(bodyTag);
    const TopoDS_Edge old = TopoDS::Edge(edge.shape.Oriented(TopAbs_FORWARD));
    double f = 0.0, l = 0.0;
    const Handle(Geom_Curve) own = BRep_Tool::Curve(old, f, l);
    const Handle(Geom_Curve) curve = geom.curve;

    // Where the vertices fall on the new curve; a closed edge takes the whole closed curve.
    TopoDS_Vertex v0, v1;
    TopExp::Vertices(old, v0, v1);
    if (v0.IsNull() || v1.IsNull()) fail(FAULT_ALGORITHM);
    double t0 = curve->FirstParameter(), t1 = curve->LastParameter(), gap0 = 0.0, gap1 = 0.0;
    if (v0.IsSame(v1)) {
        if (Precision::IsInfinite(t0) || Precision::IsInfinite(t1) ||
            curve->Value(t0).Distance(curve->Value(t1)) > kFarthestVertex)
            fail(FAULT_ALGORITHM);  // an open curve under a closed edge
        gap0 = gap1 = std::max(BRep_Tool::Pnt(v0).Distance(curve->Value(t0)),
                               BRep_Tool::Pnt(v0).Distance(curve->Value(t1)));
    } else {
        if (!closestOnCurve(curve, BRep_Tool::Pnt(v0), t0, gap0) || !closestOnCurve(curve, BRep_Tool::Pnt(v1), t1, gap1))
            fail(FAULT_ALGORITHM);
        if (curve->IsPeriodic() && t1 <= t0) t1 += curve->Period();
        if (!(t1 > t0)) fail(FAULT_ALGORITHM);  // the vertices come the other way round
    }
    if (gap0 > kFarthestVertex || gap1 > kFarthestVertex) fail(FAULT_ALGORITHM);

    // The new edge between the same (or widened) vertices, with p-curves on its faces.
    Handle(BRepTools_ReShape) reshape = new BRepTools_ReShape;
    Handle(BRepTools_History) history = new BRepTools_History;
    const TopoDS_Vertex n0 = widenedVertex(v0, gap0, reshape, history);
    const TopoDS_Vertex n1 = v0.IsSame(v1) ? n0 : widenedVertex(v1, gap1, reshape, history);
    const double tol = std::max({BRep_Tool::Tolerance(old), gap0, gap1, Precision::Confusion()});
    BRep_Builder bb;
    TopoDS_Edge rebuilt;
    bb.MakeEdge(rebuilt, curve, tol);
    bb.Add(rebuilt, n0.Oriented(TopAbs_FORWARD));
    bb.Add(rebuilt, n1.Oriented(TopAbs_REVERSED));
    bb.Range(rebuilt, t0, t1);
    TopTools_IndexedDataMapOfShapeListOfShape facesOf;
    TopExp::MapShapesAndAncestors(body.shape, TopAbs_EDGE, TopAbs_FACE, facesOf);
    if (const TopTools_ListOfShape* faces = facesOf.Seek(old)) {
        for (TopTools_ListOfShape::Iterator it(*faces); it.More(); it.Next()) {
            const TopoDS_Face face = TopoDS::Face(it.Value().Oriented(TopAbs_FORWARD));
            if (BRep_Tool::IsClosed(old, face)) fail(FAULT_NOT_BUILT);  // a seam
            ShapeFix_Edge fix;
            fix.FixAddPCurve(rebuilt, face, false, tol);
            double pf = 0.0, pl = 0.0;
            if (BRep_Tool::CurveOnSurface(rebuilt, face, pf, pl).IsNull()) fail(FAULT_ALGORITHM);
        }
        BRepLib::SameParameter(rebuilt, tol);
    }
    reshape->Replace(old, rebuilt);
    history->AddModified(old, rebuilt);
    const TopoDS_Shape result = reshape->Apply(body.shape);
    // The faces rebuilt around the new edge are the old faces, modified.
    if (const TopTools_ListOfShape* faces = facesOf.Seek(old))
        for (TopTools_ListOfShape::Iterator it(*faces); it.More(); it.Next()) {
            const TopoDS_Shape now = reshape->Value(it.Value());
            if (!now.IsNull() && !now.IsSame(it.Value())) history->AddModified(it.Value(), now);
        }
    if (!BRepCheck_Analyzer(result).IsValid() && BRepCheck_Analyzer(body.shape).IsValid()) fail(FAULT_ALGORITHM);

    // The old curve becomes free geometry (the caller may delete it) unless another edge of the
    // body still runs on it; the new one becomes the body's.
    const int ownTag = geometryTagFor(own, bodyTag, false);
    bool sharedOwn = false;
    for (int e : body.edges) {
        double a = 0.0, z = 0.0;
        if (e != edgeTag && BRep_Tool::Curve(TopoDS::Edge(need(e).shape), a, z) == own) sharedOwn = true;
    }
    OcctHistory tagHistory(history);
    std::vector<int>& geometry = body.geometry;
    const auto at = std::find(geometry.begin(), geometry.end(), ownTag);
    const bool freeOwn = !sharedOwn && at != geometry.end();
    const size_t ownAt = size_t(at - geometry.begin());
    if (freeOwn) {
        geometry.erase(at);
        need(ownTag).body = 0;
    }
    try {
        commitInPlace(bodyTag, {result}, &tagHistory, body.type);
    } catch (...) {
        if (freeOwn) {
            std::vector<int>& g = needBody(bodyTag).geometry;
            g.insert(g.begin() + std::min(ownAt, g.size()), ownTag);
            need(ownTag).body = bodyTag;
        }
        throw;
    }
    need(curveTag).body = bodyTag;
    needBody(bodyTag).geometry.push_back(curveTag);
    session().geometryTag[curve.get()] = curveTag;
    if (tol > Precision::Confusion()) toleranceWidened(edgeTag, tol);
}

}  // namespace edsps
