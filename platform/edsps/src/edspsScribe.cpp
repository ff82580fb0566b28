// Scribing family: SCRIBE of curves onto minimum and wire bodies (a closed planar loop gets a
// face), CRFASU (a face's surface, fitted when missing) and RETLEN (an edge made exact again).
#include "edspsGeomUtil.h"
#include "edspsHistory.h"
#include "edspsStateSeam.h"
#include "edsps/ki.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepLib.hxx>
#include <BRepLib_FindSurface.hxx>
#include <BRep_Builder.hxx>
#include <BRep_TEdge.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <ShapeAnalysis_Edge.hxx>
#include <ShapeFix_Edge.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include <cmath>

namespace edsps {
namespace {

constexpr double kOnCurve = 1e-6;   // an end point this close to the curve lies on it
constexpr double kSamePoint = 1e-7; // ends this close share a vertex

// An existing vertex of the shape at p, or a new one.
TopoDS_Vertex vertexAt(const TopoDS_Shape& shape, const gp_Pnt& p) {
    for (TopExp_Explorer ex(shape, TopAbs_VERTEX); ex.More(); ex.Next()) {
        const TopoDS_Vertex& v = TopoDS::Vertex(ex.Current());
        if (BRep_Tool::Pnt(v).Distance(p) <= kSamePoint) return v;
    }
    TopoDS_Vertex v;
    BRep_Builder().MakeVertex(v, p, 1e-7);
    return v;
}

// The edges in one closed chain (each vertex used twice, connected), ordered; empty otherwise.
std::vector<TopoDS_Edge> closedChain(const std::vector<TopoDS_Edge>& edges) {
    TopoDS_Compound all = compoundOf(edges);
    TopTools_IndexedDataMapOfShapeListOfShape vertexEdges;
    TopExp::MapShapesAndUniqueAncestors(all, TopAbs_VERTEX, TopAbs_EDGE, vertexEdges);
    for (int i = 1; i <= vertexEdges.Extent(); ++i) {
        int uses = 0;
        for (TopTools_ListOfShape::Iterator it(vertexEdges(i)); it.More(); it.Next()) {
            const TopoDS_Edge& e = TopoDS::Edge(it.Value());
            uses += BRep_Tool::IsClosed(e) || TopExp::FirstVertex(e).IsSame(TopExp::LastVertex(e)) ? 2 : 1;
        }
        if (uses != 2) return {};
    }
    BRepBuilderAPI_MakeWire wire;
    std::vector<TopoDS_Edge> left = edges, ordered;
    while (!left.empty()) {  // chain them end to end
        bool added = false;
        for (size_t i = 0; i < left.size(); ++i) {
            wire.Add(left[i]);
            if (wire.Error() == BRepBuilderAPI_WireDone) {
                ordered.push_back(left[i]);
                left.erase(left.begin() + long(i));
                added = true;
                break;
            }
        }
        if (!added) return {};
    }
    if (!wire.IsDone() || !BRep_Tool::IsClosed(wire.Wire())) return {};
    return ordered;
}

}  // namespace

double paramOnCurve(const Handle(Geom_Curve)& c, const gp_Pnt& p, double onCurve, int fault) {
    GeomAPI_ProjectPointOnCurve proj(p, c);
    if (proj.NbPoints() == 0 || proj.LowerDistance() > onCurve) fail(fault);
    return proj.LowerDistanceParameter();
}

bool orderCurveRange(const Handle(Geom_Curve)& c, const gp_Pnt& p0, const gp_Pnt& p1, double samePoint, double& t0,
                     double& t1) {
    const bool closed = c->IsClosed() || c->IsPeriodic();
    if (p0.Distance(p1) <= samePoint && closed) {  // the whole closed curve
        t0 = c->FirstParameter();
        t1 = c->LastParameter();
    } else if (t1 <= t0 && c->IsPeriodic()) {
        t1 += c->Period();
    } else if (t1 < t0) {
        std::swap(t0, t1);
        return true;
    }
    return false;
}

}  // namespace edsps

using namespace edsps;

extern "C" {

void SCRIBE(const int* body, const int* curve, const double* startPoint, const double* endPoint, int* edgeList,
            int* faceList, int* ifail) {
    kiCall("SCRIBE", ifail, [&] {
        int bodyTag = needArg(body);
        Entity& be = need(bodyTag);
        if (be.kind == Kind::Face) fail(FAULT_NOT_BUILT);  // scribing onto faces: not built yet
        const BodyData& b = needBody(bodyTag);
        if (b.type != BODY_TYPE_MINIMUM && b.type != BODY_TYPE_WIRE) fail(FAULT_NOT_BUILT);
        Entity& ce = needKind(needArg(curve), Kind::Curve);
        if (ce.curve.IsNull()) fail(FAULT_WRONG_CLASS);  // foreign curves cannot be scribed
        if (startPoint == nullptr || endPoint == nullptr) fail(FAULT_NULL_ARGUMENT);
        if (needArg(edgeList) != 0) needList(*edgeList, LIST_TYPE_TAG);
        if (needArg(faceList) != 0) needList(*faceList, LIST_TYPE_TAG);

        Handle(Geom_Curve) c = Handle(Geom_Curve)::DownCast(ce.curve->Copy());
        gp_Pnt p0 = toPnt(startPoint), p1 = toPnt(endPoint);
        double t0 = paramOnCurve(c, p0, kOnCurve, FAULT_SCRIBE_ENDS);
        double t1 = paramOnCurve(c, p1, kOnCurve, FAULT_SCRIBE_ENDS);
        if (orderCurveRange(c, p0, p1, kSamePoint, t0, t1)) std::swap(p0, p1);
        GeomAdaptor_Curve gc(c, t0, t1);
        if (t1 - t0 < 1e-12 || GCPnts_AbscissaPoint::Length(gc, t0, t1) < 1e-8) fail(FAULT_SCRIBE_DEGENERATE);

        // The new edge joins the body's edges at coincident ends.
        TopoDS_Vertex v0 = vertexAt(b.shape, c->Value(t0));
        TopoDS_Vertex v1 = p0.Distance(p1) <= kSamePoint ? v0 : vertexAt(b.shape, c->Value(t1));
        BRepBuilderAPI_MakeEdge make(c, v0, v1, t0, t1);
        if (!make.IsDone()) fail(FAULT_SCRIBE_DEGENERATE);
        TopoDS_Edge edge = make.Edge();

        std::vector<TopoDS_Edge> edges;
        for (int e : b.edges) edges.push_back(TopoDS::Edge(need(e).shape));
        edges.push_back(edge);
        BRep_Builder bb;
        TopoDS_Shape result;
        TopoDS_Face face;
        std::vector<TopoDS_Edge> loop = closedChain(edges);
        if (!loop.empty()) {  // the edges close a loop: a face on the plane of the loop
            BRepBuilderAPI_MakeWire mw;
            for (const TopoDS_Edge& e : loop) mw.Add(e);
            BRepLib_FindSurface plane(mw.Wire(), 1e-7, true, true);
            if (plane.Found()) {
                BRepBuilderAPI_MakeFace mf(plane.Surface(), mw.Wire(), true);
                if (mf.IsDone()) {
                    face = mf.Face();
                    BRepLib::BuildCurves3d(face);
                    TopoDS_Shell shell;
                    bb.MakeShell(shell);
                    bb.Add(shell, face);
                    shell.Closed(false);
                    result = shell;
                }
            }
        }
        if (result.IsNull()) result = compoundOf(edges);
        CommitRequest req;
        req.body = bodyTag;
        req.lumps.push_back(result);
        commit(req);
        ListData& el = outputList(edgeList, LIST_TYPE_TAG);
        ListData& fl = outputList(faceList, LIST_TYPE_TAG);
        if (int t = tagOfShape(bodyTag, edge)) el.ints.push_back(t);
        if (!face.IsNull())
            if (int t = tagOfShape(bodyTag, face)) fl.ints.push_back(t);
    });
}

void CRFASU(const int* face, int* surfaceType, int* surface, int* state, int* ifail) {
    kiCall("CRFASU", ifail, [&] {
        Entity& fe = needKind(needArg(face), Kind::Face);
        int& type = needArg(surfaceType);
        int& surf = needArg(surface);
        int& st = needArg(state);
        if (int armed = seamState("CRFASU")) {
            st = armed;
            type = 0;
            surf = 0;
            return;
        }
        Handle(Geom_Surface) s = BRep_Tool::Surface(TopoDS::Face(fe.shape));
        if (s.IsNull()) {  // a face without a surface: a plane fitted to its boundary
            BRepLib_FindSurface fit(fe.shape, 1e-7, true, true);
            if (!fit.Found()) {
                st = SWEEP_FAILED;
                type = 0;
                surf = 0;
                return;
            }
            BRep_Builder().UpdateFace(TopoDS::Face(fe.shape), fit.Surface(), TopLoc_Location(), 1e-7);
            BRepLib::BuildCurves3d(fe.shape);
        }
        surf = faceSurfaceTag(fe);
        type = need(surf).cls;
        st = SWEEP_OK;
    });
}

void RETLEN(const int* edge, int* result, int* ifail) {
    kiCall("RETLEN", ifail, [&] {
        Entity& ee = needKind(needArg(edge), Kind::Edge);
        int& out = needArg(result);
        if (int armed = seamState("RETLEN")) {
            out = armed;
            return;
        }
        const TopoDS_Edge& e = TopoDS::Edge(ee.shape);
        // Exact when the curve meets the edge's faces within the default precision.
        double deviation = 0.0;
        ShapeAnalysis_Edge sae;
        const BodyData& b = needBody(ee.body);
        TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
        TopExp::MapShapesAndUniqueAncestors(b.shape, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
        if (const TopTools_ListOfShape* faces = edgeFaces.Seek(e))
            for (TopTools_ListOfShape::Iterator it(*faces); it.More(); it.Next()) {
                double d = 0.0;
                sae.CheckSameParameter(e, TopoDS::Face(it.Value()), d);
                deviation = std::max(deviation, d);
            }
        if (deviation > 1e-7) {
            out = TOLERANCE_TOLERANT;
            return;
        }
        // Set back (not only raised) and the set value forgotten; the vertices keep theirs:
        // other edges may need them.
        Handle(BRep_TEdge)::DownCast(e.TShape())->Tolerance(1e-7);
        toleranceReset(*edge);
        out = TOLERANCE_EXACT;
    });
}

}  // extern "C"
