// Edge family: ADVXED (a vertex added on an edge, splitting it through the commit step),
// PK_EDGE_is_smooth, PK_EDGE_find_interval, PK_CURVE_find_min_radius and PK_EDGE_check.
#include "edspsGeomUtil.h"
#include "edspsHistory.h"
#include "edsps/ki.h"
#include "edsps/pk.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepTools_ReShape.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomLProp_CLProps.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_Line.hxx>
#include <ShapeAnalysis_Edge.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>

#include <algorithm>
#include <cmath>

namespace edsps {
namespace {

// Answers questions about one edge or curve and makes one edit, the vertex added on an edge. Each
// entry point resolves its tag and checks its arguments inside a kiCall or guarded wrapper, and
// the code after a fail call relies on fail not returning. The smoothness test, the edge check and
// the edit look up neighbouring faces through facesAtEdge. The edit builds a new shape with a
// history of what became what, hands both to commitInPlace, and reads the new tags after that,
// since the pieces have no tags before the commit.
constexpr double kOnEdge = 1e-7;          // a point this close to an edge lies on it
constexpr double kSmoothFloor = 1e-6;     // smallest angle tolerance of the smoothness test
constexpr double kSmallEdge = 1e-7;       // edges shorter than this fail the size check

// The faces that use the edge, in the body's kernel order.
std::vector<TopoDS_Face> facesAtEdge(const BodyData& b, const TopoDS_Shape& edge) {
    // The map covers the whole body and is built anew on each call, so call this once per edge and
    // keep the result, as the smoothness test does before its sampling loop.
    TopTools_IndexedDataMapOfShapeListOfShape m;
    TopExp::MapShapesAndUniqueAncestors(b.shape, TopAbs_EDGE, TopAbs_FACE, m);
    std::vector<TopoDS_Face> out;
    const TopTools_ListOfShape* faces = m.Seek(edge);
    if (faces == nullptr) return out;
    // Walking the body's face list on the outside gives the order. The break lets a face in once,
    // so a seam edge, used twice by one face, yields one entry.
    for (int f : b.faces)
        for (TopTools_ListOfShape::Iterator it(*faces); it.More(); it.Next())
            if (it.Value().IsSame(need(f).shape)) {
                // The face from the map is returned because it carries the orientation it has in
                // the body, which normalAlongEdge needs to turn the normal outward.
                out.push_back(TopoDS::Face(it.Value()));
                break;
            }
    return out;
}

// Outward normal of the face at the edge's parameter t (its p-curve there); false where the
// surface is degenerate.
bool normalAlongEdge(const TopoDS_Edge& e, const TopoDS_Face& f, double t, gp_Vec& n) {
    double pf = 0.0, pl = 0.0;
    // The p-curve is evaluated at the edge's own t, so this relies on the edge having the same
    // parametrisation in space and on the face.
    Handle(Geom2d_Curve) pc = BRep_Tool::CurveOnSurface(e, f, pf, pl);
    if (pc.IsNull()) return false;
    gp_Pnt2d uv = pc->Value(t);
    // Passing false leaves the surface unrestricted, which saves working out the face's parameter
    // bounds for a single evaluation.
    BRepAdaptor_Surface s(f, false);
    gp_Pnt p;
    gp_Vec du, dv;
    s.D1(uv.X(), uv.Y(), p, du, dv);
    n = du.Crossed(dv);
    // At a cone's apex or a sphere's pole one derivative vanishes and the cross product has no
    // direction; normalising it would fail.
    if (n.Magnitude() < 1e-12) return false;
    n.Normalize();
    // The cross product points outward for a forward face. Without the flip, two smoothly joined
    // faces of opposite orientation would seem to be 180 degrees apart.
    if (f.Orientation() == TopAbs_REVERSED) n.Reverse();
    return true;
}

double curvatureAt(const Handle(Geom_Curve)& c, double t) {
    // Order 2 because curvature needs the second derivative; 1e-12 is the length under which a
    // derivative counts as zero.
    GeomLProp_CLProps props(c, t, 2, 1e-12);
    return props.Curvature();
}

// Restarts the free ring edge at parameter t of its periodic curve: the edge (its tag kept) is
// rebuilt over one period from t, its hidden vertex moved there. Closed curves that are not
// periodic cannot be restarted.
void restartRing(int bodyTag, const TopoDS_Edge& e, const TopoDS_Vertex& v, double t) {
    const BodyData& b = needBody(bodyTag);
    double f = 0.0, l = 0.0;
    Handle(Geom_Curve) c = unwrapCurve(BRep_Tool::Curve(e, f, l));
    if (c.IsNull() || !c->IsPeriodic()) fail(FAULT_NOT_BUILT);
    // One full period keeps the shape and moves the start: a circle restarted at t = 1 runs from 1
    // to about 7.283.
    BRepBuilderAPI_MakeEdge make(c, t, t + c->Period());
    if (!make.IsDone()) fail(FAULT_ALGORITHM);
    const TopoDS_Edge ring = make.Edge();
    TopoDS_Vertex nv0, nv1;
    TopExp::Vertices(ring, nv0, nv1);
    Handle(BRepTools_ReShape) reshape = new BRepTools_ReShape;
    reshape->Replace(e.Oriented(TopAbs_FORWARD), ring);
    const TopoDS_Shape result = reshape->Apply(b.shape);
    Handle(BRepTools_History) h = new BRepTools_History;
    // The ring is a newly built shape, so these two records are what ties the old edge and its
    // hidden vertex to their successors. Both ends of a full period are one point, hence nv0 alone
    // stands for the vertex.
    h->AddModified(e, ring);
    h->AddModified(v, nv0);
    OcctHistory history(h);
    commitInPlace(bodyTag, {result}, &history, b.type);
}

}  // namespace
}  // namespace edsps

using namespace edsps;

// Either restarts a ring, giving back the same edge with 0 for the vertex and second edge, or
// splits the edge and gives three tags. The output pointers are checked before the body is
// touched, so a null one fails with nothing changed.
void ADVXED(const int* edge, const double* point, int* vertex, int* firstEdge, int* secondEdge, int* ifail) {
    kiCall("ADVXED", ifail, [&] {
        int tag = needArg(edge);
        Entity& ee = needKind(tag, Kind::Edge);
        if (point == nullptr) fail(FAULT_NULL_ARGUMENT);
        int& vOut = needArg(vertex);
        int& firstOut = needArg(firstEdge);
        int& secondOut = needArg(secondEdge);
        const int bodyTag = ee.body;
        const BodyData& b = needBody(bodyTag);
        // A copy and not a reference, so e goes on naming the old edge whatever the commit does to
        // the entity's record.
        const TopoDS_Edge e = TopoDS::Edge(ee.shape);
        double f = 0.0, l = 0.0;
        Handle(Geom_Curve) c = BRep_Tool::Curve(e, f, l);
        if (c.IsNull()) fail(FAULT_ALGORITHM);
        gp_Pnt p = toPnt(point);
        GeomAPI_ProjectPointOnCurve proj(p, c, f, l);
        // The projection finds perpendicular feet within the edge's range. A point beyond the end
        // of a straight edge has none, and LowerDistance would throw, so the count is tested
        // first.
        if (proj.NbPoints() == 0 || proj.LowerDistance() > kOnEdge) fail(FAULT_BAD_VALUE);
        const double t = proj.LowerDistanceParameter();
        TopoDS_Vertex v0, v1;
        TopExp::Vertices(TopoDS::Edge(e.Oriented(TopAbs_FORWARD)), v0, v1);
        if (v0.IsNull() || v1.IsNull()) fail(FAULT_ALGORITHM);
        // IsSame compares the vertex itself and not its position: two separate vertices at one
        // place do not make the edge closed.
        const bool closed = v0.IsSame(v1);
        // A ring edge shows no vertex (its hidden one stays hidden, as no other edge uses it):
        // a vertex added to it restarts the ring there.
        if (closed && tagOfShape(bodyTag, v0) == 0) {
            // Rings that bound faces share their vertex with the face's seam.
            if (!facesAtEdge(b, e).empty()) fail(FAULT_NOT_BUILT);
            vOut = 0;
            secondOut = 0;
            // A point already at the ring's start succeeds without a rebuild, whereas on an edge
            // with visible vertices the same point is refused.
            if (p.Distance(BRep_Tool::Pnt(v0)) > kOnEdge) restartRing(bodyTag, e, v0, t);
            firstOut = tag;
            return;
        }
        if (p.Distance(BRep_Tool::Pnt(v0)) <= kOnEdge || p.Distance(BRep_Tool::Pnt(v1)) <= kOnEdge)
            fail(FAULT_BAD_VALUE);  // already a vertex there

        // The vertex goes on the curve, not at the caller's point, which may lie up to 1e-7 away.
        // The same q finds the vertex again after the commit.
        const gp_Pnt q = c->Value(t);
        TopoDS_Vertex nv = BRepBuilderAPI_MakeVertex(q).Vertex();
        Handle(BRepTools_History) h;
        TopoDS_Shape result = splitByEdges(b.shape, nv, 0.0, h);
        std::vector<TopoDS_Shape> pieces;
        for (TopTools_ListOfShape::Iterator it(h->Modified(e)); it.More(); it.Next())
            if (it.Value().ShapeType() == TopAbs_EDGE) pieces.push_back(it.Value());
        // Any other count means the vertex did not cut the edge in two. Failing here, before the
        // commit, leaves the body as it was.
        if (pieces.size() != 2) fail(FAULT_ALGORITHM);
        // The piece before the point along the curve comes first.
        auto midParam = [&](const TopoDS_Shape& s) {
            // Each piece's middle is projected back on the original curve, so the order does not
            // depend on how the pieces are parametrised. An edge from 0 to 10 cut at 4 gives 2 and
            // 7, and the piece with 2 comes first.
            double a = 0.0, z = 0.0;
            Handle(Geom_Curve) pc = BRep_Tool::Curve(TopoDS::Edge(s), a, z);
            GeomAPI_ProjectPointOnCurve mp(pc->Value(0.5 * (a + z)), c, f, l);
            return mp.NbPoints() > 0 ? mp.LowerDistanceParameter() : 0.0;
        };
        if (midParam(pieces[0]) > midParam(pieces[1])) std::swap(pieces[0], pieces[1]);

        OcctHistory history(h);
        commitInPlace(bodyTag, {result}, &history, b.type);

        const BodyData& nb = needBody(bodyTag);
        int newVertex = 0;
        // The new vertex is found by position, within 1e-7 of q; the output stays 0 if none
        // matches.
        for (int v : nb.vertices)
            if (BRep_Tool::Pnt(TopoDS::Vertex(need(v).shape)).Distance(q) <= kOnEdge) newVertex = v;
        vOut = newVertex;
        firstOut = tagOfShape(bodyTag, pieces[0]);
        secondOut = tagOfShape(bodyTag, pieces[1]);
    });
}

// An edge without exactly two distinct faces is answered as not smooth, not as an error. Otherwise
// the outward normals of both faces are compared at nine places.
PK_ERROR_code_t PK_EDGE_is_smooth(PK_ENTITY_t edge, double tolerance, PK_LOGICAL_t* smooth) {
    return guarded("PK_EDGE_is_smooth", true, [&] {
        Entity& ee = needKind(edge, Kind::Edge);
        PK_LOGICAL_t& out = needArg(smooth);
        if (!std::isfinite(tolerance) || tolerance < 0.0) fail(FAULT_BAD_VALUE);
        // A caller's tolerance of 0 becomes 1e-6 radians, so rounding in the normals does not make
        // a tangent joint look sharp.
        const double tol = std::max(tolerance, kSmoothFloor);
        const TopoDS_Edge& e = TopoDS::Edge(ee.shape);
        std::vector<TopoDS_Face> faces = facesAtEdge(needBody(ee.body), e);
        bool isSmooth = faces.size() == 2;
        double f = 0.0, l = 0.0;
        BRep_Tool::Range(e, f, l);
        for (int k = 0; isSmooth && k <= 8; ++k) {
            // The samples are the middles of nine equal parts, from 0.056 to 0.944 of the range,
            // which keeps off the ends, where surfaces are likelier to degenerate.
            double t = f + (l - f) * (k + 0.5) / 9.0;
            gp_Vec n1, n2;
            // A sample without a normal on either face is skipped and does not count against
            // smoothness.
            if (!normalAlongEdge(e, faces[0], t, n1) || !normalAlongEdge(e, faces[1], t, n2)) continue;
            if (n1.Angle(n2) > tol) isSmooth = false;
        }
        out = isSmooth ? 1 : 0;
    });
}

PK_ERROR_code_t PK_EDGE_find_interval(PK_ENTITY_t edge, PK_INTERVAL_t* interval) {
    return guarded("PK_EDGE_find_interval", true, [&] {
        const TopoDS_Edge& e = needEdgeShape(edge);
        PK_INTERVAL_t& out = needArg(interval);
        double f = 0.0, l = 0.0;
        // The curve is asked for to reject an edge that has none, such as a degenerate one; the
        // call fills the range as well. The range increases along the curve and ignores the edge's
        // orientation.
        if (BRep_Tool::Curve(e, f, l).IsNull()) fail(FAULT_ALGORITHM);
        out.value[0] = f;
        out.value[1] = l;
    });
}

// The smallest radius is one over the largest curvature. The count is 0 for a straight curve, with
// the other outputs left untouched, and 1 otherwise.
PK_ERROR_code_t PK_CURVE_find_min_radius(PK_ENTITY_t curve, PK_INTERVAL_t interval, int* n_radii, double* radius,
                                         double position[3], double* parameter) {
    return guarded("PK_CURVE_find_min_radius", true, [&] {
        Handle(Geom_Curve) c = needCurve(curve);
        int& n = needArg(n_radii);
        double a = interval.value[0], z = interval.value[1];
        if (!std::isfinite(a) || !std::isfinite(z) || !(z > a)) fail(FAULT_BAD_VALUE);
        if (c->IsKind(STANDARD_TYPE(Geom_Line))) {
            n = 0;
            return;
        }
        // Largest curvature: sampled, then refined by golden section about the best sample.
        constexpr int kSamples = 64;
        int best = 0;
        double bestK = -1.0, leastK = 1e300;
        for (int i = 0; i <= kSamples; ++i) {
            double k = curvatureAt(c, a + (z - a) * i / kSamples);
            // The margin stops rounding noise from moving the best sample: on a circle the first
            // sample stays best and the answer lies at the interval's start.
            if (k > bestK * (1.0 + 1e-9) + 1e-15) bestK = k, best = i;
            leastK = std::min(leastK, k);
        }
        if (bestK < 1e-12) {  // straight
            n = 0;
            return;
        }
        double tBest = a + (z - a) * best / kSamples;
        // With constant curvature the search would wander on noise, so it is skipped.
        if (bestK - leastK > 1e-9 * bestK) {
            // The bracket reaches one sample to each side, clamped to the interval: on 0 to 64 a
            // best sample of 10 gives 9 to 11, and 0 gives 0 to 1.
            double lo = a + (z - a) * std::max(0, best - 1) / kSamples;
            double hi = a + (z - a) * std::min(kSamples, best + 1) / kSamples;
            const double g = 0.5 * (std::sqrt(5.0) - 1.0);
            for (int it = 0; it < 60; ++it) {
                double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
                // The half with the higher probe is kept, which assumes one peak in the bracket.
                // Sixty steps shrink it by about 3e-13.
                if (curvatureAt(c, x1) > curvatureAt(c, x2)) hi = x2;
                else lo = x1;
            }
            double tRefined = 0.5 * (lo + hi);
            double kRefined = curvatureAt(c, tRefined);
            // A peak at the very end of the interval is approached but not reached, so the sample
            // is kept unless the refined value beats it.
            if (kRefined > bestK) tBest = tRefined, bestK = kRefined;
        }
        n = 1;
        if (radius != nullptr) *radius = 1.0 / bestK;
        put3(position, c->Value(tBest).XYZ());
        if (parameter != nullptr) *parameter = tBest;
    });
}

// Null options run the four checks without a limit. With options, a token of 0 is an empty slot
// and max_faults of 0 means no limit. The fault array is optional, the count is not.
PK_ERROR_code_t PK_EDGE_check(PK_ENTITY_t edge, const PK_EDGE_check_o_t* options, int* n_faults,
                              PK_check_fault_t** faults) {
    return guarded("PK_EDGE_check", true, [&] {
        Entity& ee = needKind(edge, Kind::Edge);
        int& n = needArg(n_faults);
        const BodyData& b = needBody(ee.body);
        const TopoDS_Edge& e = TopoDS::Edge(ee.shape);
        std::vector<int> checks = {EDGE_CHECK_GEOMETRY, EDGE_CHECK_VERTICES, EDGE_CHECK_ON_FACES, EDGE_CHECK_SIZE};
        int maxFaults = 0;
        if (options != nullptr) {
            if (options->max_faults < 0) fail(FAULT_BAD_VALUE);
            maxFaults = options->max_faults;
            // The tokens run in the caller's order, which is also the order of the records; a
            // token given twice reports its faults twice.
            checks.assign(options->checks, options->checks + 4);
            for (int token : checks)
                if (token != 0 && token != EDGE_CHECK_GEOMETRY && token != EDGE_CHECK_VERTICES &&
                    token != EDGE_CHECK_ON_FACES && token != EDGE_CHECK_SIZE)
                    fail(FAULT_BAD_VALUE);
        }
        std::vector<PK_check_fault_t> found;
        double f = 0.0, l = 0.0;
        Handle(Geom_Curve) c = BRep_Tool::Curve(e, f, l);
        // Faults of the edge as a whole are placed at its middle, or at the origin when there is
        // no curve.
        const gp_Pnt mid = c.IsNull() ? gp_Pnt() : c->Value(0.5 * (f + l));
        auto add = [&](int state, int other, const gp_Pnt& p) {
            PK_check_fault_t rec{};
            rec.state = state;
            rec.entity_1 = edge;
            rec.entity_2 = other;
            rec.point[0] = p.X(), rec.point[1] = p.Y(), rec.point[2] = p.Z();
            found.push_back(rec);
        };
        for (int token : checks) {
            if (token == EDGE_CHECK_GEOMETRY) {
                if (c.IsNull() || !(l > f) || !BRepCheck_Analyzer(e).IsValid()) add(token, 0, mid);
            } else if (token == EDGE_CHECK_VERTICES && !c.IsNull()) {
                TopoDS_Vertex v0, v1;
                TopExp::Vertices(TopoDS::Edge(e.Oriented(TopAbs_FORWARD)), v0, v1);
                const TopoDS_Vertex ends[2] = {v0, v1};
                const double params[2] = {f, l};
                for (int i = 0; i < 2; ++i) {
                    if (ends[i].IsNull()) continue;
                    gp_Pnt vp = BRep_Tool::Pnt(ends[i]);
                    // A vertex may stand off the curve's end by its own tolerance, but is allowed
                    // at least 1e-7.
                    double tol = std::max(BRep_Tool::Tolerance(ends[i]), kOnEdge);
                    if (vp.Distance(c->Value(params[i])) > tol) add(token, tagOfShape(ee.body, ends[i]), vp);
                }
            } else if (token == EDGE_CHECK_ON_FACES) {
                ShapeAnalysis_Edge sae;
                for (const TopoDS_Face& face : facesAtEdge(b, e)) {
                    double deviation = 0.0;
                    if (sae.CheckSameParameter(e, face, deviation) && deviation > BRep_Tool::Tolerance(e))
                        add(token, tagOfShape(ee.body, face), mid);
                }
            } else if (token == EDGE_CHECK_SIZE && !c.IsNull()) {
                // The arc length is measured, not the distance between the ends, so a closed ring
                // does not count as short.
                if (GCPnts_AbscissaPoint::Length(BRepAdaptor_Curve(e)) < kSmallEdge) add(token, 0, mid);
            }
        }
        // The limit cuts the list after the checks have run, so the count given back is the number
        // of records returned, not of faults found.
        if (maxFaults > 0 && int(found.size()) > maxFaults) found.resize(maxFaults);
        if (faults != nullptr) *faults = callerArray(found);
        n = int(found.size());
    });
}
