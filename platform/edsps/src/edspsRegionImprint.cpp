// Wires drawn edge by edge from a point: PK_POINT_make_minimum_body, PK_LINE_create and
// PK_REGION_imprint_curve (an edge into the void of a minimum or wire body; the edge that closes
// a planar loop makes the body a sheet of that loop's face).
#include "edspsGeomUtil.h"
#include "edspsSizeBox.h"
#include "edsps/pk.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepLib.hxx>
#include <BRepLib_FindSurface.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_Line.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>

#include <cmath>

namespace edsps {
namespace {

constexpr double kSamePoint = 1e-7;  // an end this close to a vertex of the body joins it

// Returns the first vertex of the shape within kSamePoint of p, or a new one at p when none is
// that close. Reusing the body's vertex matters because closedLoop counts edges per shared vertex:
// two separate vertices at one place would count once each, and the loop would not be seen as
// closed.
TopoDS_Vertex vertexNear(const TopoDS_Shape& shape, const gp_Pnt& p) {
    for (TopExp_Explorer ex(shape, TopAbs_VERTEX); ex.More(); ex.Next()) {
        const TopoDS_Vertex& v = TopoDS::Vertex(ex.Current());
        if (BRep_Tool::Pnt(v).Distance(p) <= kSamePoint) return v;
    }
    TopoDS_Vertex v;
    BRep_Builder().MakeVertex(v, p, kSamePoint);
    return v;
}

// The wire of the edges when they make one closed loop (every vertex used by two of them, all
// joined); null otherwise.
TopoDS_Wire closedLoop(const std::vector<TopoDS_Edge>& edges) {
    // A vertex with one use is an open end and one with three is a branch; either rules out a
    // simple loop. A triangle gives three vertices with two uses each. A lone full circle passes
    // too, as its single vertex is met at both ends of the edge and listed twice.
    TopoDS_Compound all = compoundOf(edges);
    TopTools_IndexedDataMapOfShapeListOfShape uses;
    TopExp::MapShapesAndAncestors(all, TopAbs_VERTEX, TopAbs_EDGE, uses);
    for (int i = 1; i <= uses.Extent(); ++i)
        if (uses(i).Extent() != 2) return TopoDS_Wire();
    BRepBuilderAPI_MakeWire mw;
    std::vector<TopoDS_Edge> left = edges;
    // BRepBuilderAPI_MakeWire refuses an edge that does not touch the wire built so far, and the
    // edges come in body order, not in order round the loop. Each pass takes the first edge that
    // fits, then starts over with the rest.
    while (!left.empty()) {
        bool added = false;
        for (size_t i = 0; i < left.size() && !added; ++i) {
            mw.Add(left[i]);
            if (mw.Error() == BRepBuilderAPI_WireDone) {
                left.erase(left.begin() + long(i));
                added = true;
            }
        }
        if (!added) return TopoDS_Wire();  // a second loop, apart from the first
    }
    return mw.IsDone() && BRep_Tool::IsClosed(mw.Wire()) ? mw.Wire() : TopoDS_Wire();
}

}  // namespace
}  // namespace edsps

using namespace edsps;

PK_ERROR_code_t PK_POINT_make_minimum_body(PK_ENTITY_t point, PK_ENTITY_t* body) {
    return guarded("PK_POINT_make_minimum_body", true, [&] {
        const gp_Pnt p = needKind(point, Kind::Point).point;
        PK_ENTITY_t& out = needArg(body);
        out = makeBody(BRepBuilderAPI_MakeVertex(p).Vertex());
    });
}

PK_ERROR_code_t PK_LINE_create(const PK_LINE_sf_t* sf, PK_ENTITY_t* line) {
    return guarded("PK_LINE_create", true, [&] {
        const PK_LINE_sf_t& f = needArg(sf);
        PK_ENTITY_t& out = needArg(line);
        const gp_Pnt p = boxPoint(f.location);
        const gp_Vec a(f.axis[0], f.axis[1], f.axis[2]);
        // gp_Dir cannot be built from a zero vector, so that case is refused first. It also
        // normalises the axis, which makes parameters on the line distances: with axis (0, 0, 2),
        // parameter 5 lies 5 units from the location.
        if (!std::isfinite(a.X()) || !std::isfinite(a.Y()) || !std::isfinite(a.Z()) || a.Magnitude() < 1e-12)
            fail(FAULT_BAD_VALUE);
        out = geometryTagFor(new Geom_Line(p, gp_Dir(a)), 0, false);
    });
}

// Rebuilds the body instead of patching it: the present edges and the new one become loose edges
// or a one-face shell, which is committed under the same body tag. The checks and the construction
// come before commitInPlace, so a fault in them leaves the body unchanged.
PK_ERROR_code_t PK_REGION_imprint_curve(PK_REGION_t region, PK_ENTITY_t curve, PK_INTERVAL_t interval,
                                        int* n_new_edges, PK_ENTITY_t** new_edges, int* n_new_faces,
                                        PK_ENTITY_t** new_faces) {
    return guarded("PK_REGION_imprint_curve", true, [&] {
        Entity& r = needKind(region, Kind::Region);
        if (r.links == nullptr || r.links->solid) fail(FAULT_BAD_VALUE);
        const int bodyTag = r.body;
        const BodyData& b = needBody(bodyTag);
        if (b.type != BODY_TYPE_MINIMUM && b.type != BODY_TYPE_WIRE) fail(FAULT_NOT_BUILT);
        Entity& ce = needKind(curve, Kind::Curve);
        if (ce.curve.IsNull()) fail(FAULT_WRONG_CLASS);  // foreign curves are not imprinted
        int& ne = needArg(n_new_edges);
        PK_ENTITY_t*& edgesOut = needArg(new_edges);
        int& nf = needArg(n_new_faces);
        PK_ENTITY_t*& facesOut = needArg(new_faces);
        // Cleared before the curve is examined, so that a fault further down leaves zero counts
        // and null arrays.
        ne = nf = 0;
        edgesOut = facesOut = nullptr;
        const double t0 = interval.value[0], t1 = interval.value[1];
        if (!std::isfinite(t0) || !std::isfinite(t1) || !(t1 > t0) || std::fabs(t0) > 1e99 || std::fabs(t1) > 1e99)
            fail(FAULT_BAD_VALUE);
        Handle(Geom_Curve) c = Handle(Geom_Curve)::DownCast(ce.curve->Copy());
        // A periodic curve may have an interval outside its base range, so an arc from 3 to 7 on a
        // circle can run across 2 pi. Other curves must stay within their own range, apart from
        // rounding.
        if (!c->IsPeriodic() && (t0 < c->FirstParameter() - 1e-12 || t1 > c->LastParameter() + 1e-12))
            fail(FAULT_BAD_VALUE);
        GeomAdaptor_Curve gc(c, t0, t1);
        if (GCPnts_AbscissaPoint::Length(gc, t0, t1) < 1e-8) fail(FAULT_BAD_VALUE);
        needCurveInBox(new Geom_TrimmedCurve(c, t0, t1));

        const TopoDS_Vertex v0 = vertexNear(b.shape, c->Value(t0));
        // A closed interval has to start and end at one vertex. A second search would make another
        // new vertex at the same point when the body has none there.
        const TopoDS_Vertex v1 = c->Value(t0).Distance(c->Value(t1)) <= kSamePoint ? v0 : vertexNear(b.shape, c->Value(t1));
        BRepBuilderAPI_MakeEdge make(c, v0, v1, t0, t1);
        if (!make.IsDone()) fail(FAULT_ALGORITHM);
        const TopoDS_Edge edge = make.Edge();
        std::vector<TopoDS_Edge> edges;
        for (int e : b.edges) edges.push_back(TopoDS::Edge(need(e).shape));
        edges.push_back(edge);

        TopoDS_Shape result = compoundOf(edges);
        TopoDS_Face face;
        const TopoDS_Wire loop = closedLoop(edges);
        if (!loop.IsNull()) {  // the edge closes the loop: its face, or a fault when it is not planar
            BRepLib_FindSurface plane(loop, 1e-7, Standard_True, Standard_True);
            if (!plane.Found()) fail(FAULT_ALGORITHM);
            BRepBuilderAPI_MakeFace mf(plane.Surface(), loop, Standard_True);
            if (!mf.IsDone()) fail(FAULT_ALGORITHM);
            face = mf.Face();
            BRepLib::BuildCurves3d(face);
            BRep_Builder bb;
            TopoDS_Shell shell;
            bb.MakeShell(shell);
            bb.Add(shell, face);
            shell.Closed(false);
            result = shell;
        }
        commitInPlace(bodyTag, {result}, nullptr, 0);
        std::vector<PK_ENTITY_t> madeEdges, madeFaces;
        // The lookup has to follow the commit, which puts the new edge and face into the body.
        if (int t = tagOfShape(bodyTag, edge)) madeEdges.push_back(t);
        if (!face.IsNull())
            if (int t = tagOfShape(bodyTag, face)) madeFaces.push_back(t);
        ne = int(madeEdges.size());
        nf = int(madeFaces.size());
        edgesOut = callerArray(madeEdges);
        facesOut = callerArray(madeFaces);
    });
}
