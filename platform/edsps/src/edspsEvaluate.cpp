// Evaluation family: points and derivatives of curves and surfaces, parameters of points,
// curvature, closest points and closest approach, and extreme points of edges and faces.
#include "edspsGeomUtil.h"
#include "edsps/ki.h"
#include "edsps/pk.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GeomLProp_SLProps.hxx>
#include <Precision.hxx>
#include <ShapeAnalysis_Surface.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Vertex.hxx>

#include <algorithm>
#include <cmath>

namespace edsps {

namespace {

// Evaluates curves and surfaces at given parameters, finds the parameters of given points, and
// measures nearest and extreme points. Bare curves and surfaces are mostly handled directly. For
// distances to topology, measured turns a tag into a shape, the distance algorithm works on
// shapes, and solutionParams and supportTag translate its answer back to parameters and tags.
// Extreme points are found by offering candidates from vertices, edges and face interiors to one
// running best. The bodies are read and not changed.
bool isInfinite(double x) { return std::fabs(x) >= 0.5 * Precision::Infinite(); }
constexpr double kClipRange = 1e6;  // unbounded curves and surfaces measured within +-1e6

// Point and derivatives up to first order in u and v (nu, nv at most 1) in the kernel's order
// (u fastest) from one evaluation of the surface: the mixed derivative comes from the
// second-order evaluation, unless the triangular form drops it. Returns their number.
int firstOrderDerivatives(const Handle(Geom_Surface)& s, double u, double v, int nu, int nv, bool triangular,
                          gp_XYZ* out) {
    gp_Pnt p;
    gp_Vec du, dv, d2u, d2v, duv;
    // The mixed derivative is the one value here that needs the costlier second-order evaluation,
    // so that is used just when it will be returned.
    const bool mixed = nu == 1 && nv == 1 && !triangular;
    if (mixed) s->D2(u, v, p, du, dv, d2u, d2v, duv);
    else if (nu == 1 || nv == 1) s->D1(u, v, p, du, dv);
    else p = s->Value(u, v);
    int n = 0;
    out[n++] = p.XYZ();
    if (nu == 1) out[n++] = du.XYZ();
    if (nv == 1) out[n++] = dv.XYZ();
    // The triangular form still fills the slot, with zeros, so the layout is the same in both
    // forms: orders 1 and 1 give four vectors, 0 and 1 give two.
    if (nu == 1 && nv == 1) out[n++] = mixed ? duv.XYZ() : gp_XYZ(0, 0, 0);
    return n;
}

// Point and derivatives of a surface at (u, v): (nu + 1)(nv + 1) vectors, u fastest.
std::vector<gp_XYZ> surfaceDerivatives(const Handle(Geom_Surface)& s, double u, double v, int nu, int nv,
                                       bool triangular) {
    std::vector<gp_XYZ> out;
    out.reserve(size_t((nu + 1) * (nv + 1)) + 1);  // room for the normal ENPOPS may add
    // The triangular form drops orders whose sum exceeds the larger one. With nu = nv = 2 the nine
    // slots hold the point and five derivatives, while (2,1), (1,2) and (2,2) are zero.
    int maxOrder = std::max(nu, nv);
    for (int j = 0; j <= nv; ++j)
        for (int i = 0; i <= nu; ++i) {
            // DN needs a total order of at least one, so the point itself comes from Value.
            if (i == 0 && j == 0)
                out.push_back(s->Value(u, v).XYZ());
            else if (triangular && i + j > maxOrder)
                out.push_back(gp_XYZ(0, 0, 0));
            else
                out.push_back(s->DN(u, v, i, j).XYZ());
        }
    return out;
}

// This is the surface's own normal and takes no account of a face's orientation. At a singular
// point it answers false and leaves n alone.
bool surfaceNormal(const Handle(Geom_Surface)& s, double u, double v, gp_Dir& n) {
    GeomLProp_SLProps props(s, u, v, 1, 1e-9);
    if (!props.IsNormalDefined()) return false;
    n = props.Normal();
    return true;
}

// Principal curvatures at a point, signed relative to the normal: k1 is the smaller and goes with
// dir1, k2 the larger with dir2. The values mean something only if surfaceCurvature returned true.
struct Curvature {
    gp_Dir normal, dir1, dir2;
    double k1 = 0.0, k2 = 0.0;
};

bool surfaceCurvature(const Handle(Geom_Surface)& s, double u, double v, Curvature& c) {
    GeomLProp_SLProps props(s, u, v, 2, 1e-9);
    if (!props.IsNormalDefined() || !props.IsCurvatureDefined()) return false;
    c.normal = props.Normal();
    c.k1 = props.MinCurvature();
    c.k2 = props.MaxCurvature();
    // On a sphere or plane the curvature is the same in each direction and no principal pair is
    // defined. The u tangent is taken, or the v tangent where the former vanishes, and its
    // perpendicular in the tangent plane.
    if (props.IsUmbilic()) {
        gp_Vec du = props.D1U();
        if (du.Magnitude() < 1e-12) du = props.D1V();
        c.dir1 = gp_Dir(du);
        c.dir2 = gp_Dir(c.normal.Crossed(c.dir1));
    } else {
        props.CurvatureDirections(c.dir2, c.dir1);  // max then min direction
    }
    return true;
}

// A shape standing for an entity, for distance computations; `params` tells how the entity's
// own parameters come back.
enum class ParamKind { None, Curve, Surface, Topology };

// The surface is set for faces and surfaces, the solid flag for bodies holding a solid. Body stays
// 0 for free geometry, which makes supportTag answer 0. A kind of None, as for points and
// vertices, leaves the parameters at zero.
struct Measured {
    TopoDS_Shape shape;
    ParamKind kind = ParamKind::None;
    bool solid = false;
    int body = 0;
    Handle(Geom_Surface) surface;  // face or surface entities: for (u, v)
};

TopoDS_Shape boundaryOf(const TopoDS_Shape& shape) {
    // Distances to a solid are measured to its boundary (the inside is told apart separately).
    TopExp_Explorer solids(shape, TopAbs_SOLID);
    if (!solids.More()) return shape;
    BRep_Builder bb;
    TopoDS_Compound c;
    bb.MakeCompound(c);
    // A point 3 inside the nearest wall must measure 3. Against the solid itself it would measure
    // 0, because the inside belongs to the solid.
    for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next()) bb.Add(c, f.Current());
    // The last argument skips edges that lie in faces, so just the loose wire edges of a mixed
    // body are added.
    for (TopExp_Explorer e(shape, TopAbs_EDGE, TopAbs_FACE); e.More(); e.Next()) bb.Add(c, e.Current());
    return c;
}

Measured measured(int tag) {
    Entity& e = need(tag);
    Measured m;
    switch (e.kind) {
        case Kind::Body:
            m.shape = boundaryOf(e.bodyData->shape);
            // Tested on the body's own shape, since the boundary made above no longer contains a
            // solid.
            m.solid = TopExp_Explorer(e.bodyData->shape, TopAbs_SOLID).More();
            m.body = tag;
            m.kind = ParamKind::Topology;
            break;
        case Kind::Face:
            m.shape = needFaceShape(tag);
            m.surface = BRep_Tool::Surface(TopoDS::Face(m.shape));
            m.kind = ParamKind::Surface;
            m.body = e.body;
            break;
        case Kind::Edge:
            m.shape = needEdgeShape(tag);
            m.kind = ParamKind::Curve;
            m.body = e.body;
            break;
        case Kind::Vertex:
            m.shape = e.shape;
            m.body = e.body;
            break;
        // A free point has no body and no parameters, so the defaults of the other fields stand.
        case Kind::Point: m.shape = BRepBuilderAPI_MakeVertex(e.point).Vertex(); break;
        case Kind::Curve: {
            Handle(Geom_Curve) c = needCurve(tag);
            double lo = c->FirstParameter(), hi = c->LastParameter();
            // An edge is wanted with finite ends, so an unbounded line is cut to -1e6 to 1e6 and
            // solutions lie within that piece. A curve with finite ends keeps them.
            if (isInfinite(lo)) lo = -kClipRange;
            if (isInfinite(hi)) hi = kClipRange;
            BRepBuilderAPI_MakeEdge me(c, lo, hi);
            if (!me.IsDone()) fail(FAULT_ALGORITHM);
            m.shape = me.Edge();
            m.kind = ParamKind::Curve;
            break;
        }
        case Kind::Surface: {
            Handle(Geom_Surface) s = needSurface(tag);
            double u1, u2, v1, v2;
            s->Bounds(u1, u2, v1, v2);
            // Each bound is clamped on its own: a cylinder keeps u from 0 to 2 pi while its
            // endless v becomes -1e6 to 1e6. Finite bounds beyond that range are cut too.
            u1 = std::max(u1, -kClipRange), u2 = std::min(u2, kClipRange);
            v1 = std::max(v1, -kClipRange), v2 = std::min(v2, kClipRange);
            BRepBuilderAPI_MakeFace mf(s, u1, u2, v1, v2, Precision::Confusion());
            if (!mf.IsDone()) fail(FAULT_ALGORITHM);
            m.shape = mf.Face();
            m.surface = s;
            m.kind = ParamKind::Surface;
            break;
        }
        default:
            // Loops, shells and other topology that carries a shape.
            if (e.shape.IsNull()) fail(FAULT_WRONG_CLASS);
            m.shape = e.shape;
            m.body = e.body;
            // A point on a wire is described by one parameter along the edge it falls on; other
            // shapes are described by whatever part supports the point.
            m.kind = e.shape.ShapeType() == TopAbs_WIRE ? ParamKind::Curve : ParamKind::Topology;
            break;
    }
    return m;
}

// Tag of the visible entity a support shape stands for; a hidden seam or degenerate edge
// gives the face that holds it, an unknown shape 0.
int supportTag(int body, const TopoDS_Shape& support) {
    if (body == 0 || support.IsNull()) return 0;
    int t = tagOfShape(body, support);
    // Only an edge without a tag is looked for in the faces. A hidden vertex gives 0, and the
    // caller decides what to report then.
    if (t != 0 || support.ShapeType() != TopAbs_EDGE) return t;
    for (int f : needBody(body).faces) {
        TopTools_IndexedMapOfShape sub;
        TopExp::MapShapes(need(f).shape, TopAbs_EDGE, sub);
        // Contains ignores orientation, so either use of a seam matches. The first holder in the
        // body's face order is taken.
        if (sub.Contains(support)) return f;
    }
    return 0;
}

// Parameters of a solution on a measured entity.
void solutionParams(const Measured& m, const gp_Pnt& p, BRepExtrema_SupportType type, const TopoDS_Shape& support,
                    double tEdge, double uFace, double vFace, double out[2]) {
    // Both values are set first, so points, vertices and cases without a parameter give zeros and
    // not leftovers.
    out[0] = out[1] = 0.0;
    if (m.kind == ParamKind::Surface) {
        // (u, v) on the entity's own surface, whatever boundary the point lies on.
        if (type == BRepExtrema_IsInFace) {
            out[0] = uFace, out[1] = vFace;
        } else {
            // When the nearest point lies on a boundary edge or vertex, the distance algorithm
            // offers no (u, v), so the point is projected on the surface.
            Handle(ShapeAnalysis_Surface) sas = new ShapeAnalysis_Surface(m.surface);
            gp_Pnt2d uv = sas->ValueOfUV(p, 1e-9);
            out[0] = uv.X(), out[1] = uv.Y();
        }
    } else if (m.kind == ParamKind::Curve) {
        if (type == BRepExtrema_IsOnEdge) {
            out[0] = tEdge;
        } else if (type == BRepExtrema_IsVertex && m.shape.ShapeType() == TopAbs_EDGE) {
            // At an end of the edge the algorithm reports a vertex and no parameter; the one
            // stored for that vertex on the edge is used.
            out[0] = BRep_Tool::Parameter(TopoDS::Vertex(support), TopoDS::Edge(m.shape));
        } else if (type == BRepExtrema_IsVertex) {
            // A vertex of a wire can belong to two edges with different parameters, so no single
            // value would be right.
            out[0] = 0.0;
        }
    } else if (m.kind == ParamKind::Topology) {
        // The values belong to the supporting part, (u, v) of a face or t of an edge, so they make
        // sense together with the tag of that part. On a vertex they stay zero.
        if (type == BRepExtrema_IsInFace)
            out[0] = uFace, out[1] = vFace;
        else if (type == BRepExtrema_IsOnEdge)
            out[0] = tEdge;
    }
}

// The best point so far; the point and tag have no meaning until valid is set.
struct ExtremeCandidate {
    gp_Pnt p;
    int topol = 0;
    bool valid = false;
};

// Compares heights along the first direction, then the second, then the third, moving on when they
// differ by no more than 1e-9. Heights 5 and 5 followed by 3 and 2 make a better. A zero direction
// always ties and so has no effect. The directions are not normalised, so the margin scales with
// their length.
bool better(const gp_Pnt& a, const gp_Pnt& b, const gp_Vec d[3]) {
    for (int k = 0; k < 3; ++k) {
        double x = gp_Vec(a.XYZ()).Dot(d[k]), y = gp_Vec(b.XYZ()).Dot(d[k]);
        if (x > y + 1e-9) return true;
        if (x < y - 1e-9) return false;
    }
    return false;
}

// A tie keeps the earlier candidate, so the order of offers matters: an edge's vertices come
// before its interior, and a face's edges before the face's interior.
void offer(ExtremeCandidate& best, const gp_Pnt& p, int topol, const gp_Vec d[3]) {
    if (!best.valid || better(p, best.p, d)) {
        best.p = p, best.topol = topol, best.valid = true;
    }
}

// Extreme point of an edge of a body: its vertices, then interior maxima of the height along
// d[0] refined by golden-section search.
void edgeExtreme(int body, const TopoDS_Edge& edge, int edgeTag, const gp_Vec d[3], ExtremeCandidate& best) {
    double f, l;
    Handle(Geom_Curve) c = BRep_Tool::Curve(edge, f, l);
    // An edge without a curve in space, such as one at a pole, has nothing to offer.
    if (c.IsNull()) return;
    TopoDS_Vertex v1, v2;
    TopExp::Vertices(edge, v1, v2);
    for (const TopoDS_Vertex& v : {v1, v2})
        if (!v.IsNull()) {
            int vt = tagOfShape(body, v);
            // A hidden vertex has no tag to give the caller, so the edge, or the face when the
            // edge is hidden too, is named in its place.
            offer(best, BRep_Tool::Pnt(v), vt != 0 ? vt : edgeTag, d);
        }
    const int n = 64;
    auto h = [&](double t) { return gp_Vec(c->Value(t).XYZ()).Dot(d[0]); };
    for (int i = 1; i < n; ++i) {
        // Three neighbouring samples bracket a peak. On a range of 0 to 64, i = 10 gives 9, 10 and
        // 11. Each local maximum is refined, since the highest sample need not sit beside the
        // highest peak.
        double a = f + (l - f) * (i - 1) / n, m = f + (l - f) * i / n, b = f + (l - f) * (i + 1) / n;
        // Equal neighbours are let through, so a level stretch is tried as well; its points tie in
        // the first direction, and the other directions decide.
        if (!(h(m) >= h(a) && h(m) >= h(b))) continue;
        const double g = 0.5 * (std::sqrt(5.0) - 1.0);
        // Eighty steps shrink the bracket by about 2e-17, finer than double precision can resolve.
        for (int it = 0; it < 80; ++it) {
            double x1 = b - g * (b - a), x2 = a + g * (b - a);
            if (h(x1) < h(x2))
                a = x1;
            else
                b = x2;
        }
        double t = 0.5 * (a + b);
        gp_Pnt p = c->Value(t);
        int topol = edgeTag;
        // A peak within 1e-7 of an end is reported as the vertex, so the answer names the smallest
        // piece of topology at that place.
        for (const TopoDS_Vertex& v : {v1, v2})
            if (!v.IsNull() && BRep_Tool::Pnt(v).Distance(p) < 1e-7) topol = tagOfShape(body, v);
        offer(best, p, topol != 0 ? topol : edgeTag, d);
    }
}

// The boundary is searched first, through edgeExtreme, then the interior. On a tilted plane the
// highest point lies on the boundary, and the interior search gives up by itself.
void faceExtreme(int body, int faceTag, const TopoDS_Face& face, const gp_Vec d[3], ExtremeCandidate& best) {
    for (TopExp_Explorer ex(face, TopAbs_EDGE); ex.More(); ex.Next()) {
        const TopoDS_Edge& e = TopoDS::Edge(ex.Current());
        int et = tagOfShape(body, e);
        edgeExtreme(body, e, et != 0 ? et : faceTag, d, best);
    }
    // Interior maxima: Newton on the gradient of the height from the best point of a grid.
    Handle(Geom_Surface) s = BRep_Tool::Surface(face);
    double u1, u2, v1, v2;
    BRepTools::UVBounds(face, u1, u2, v1, v2);
    double tol = std::max(Precision::Confusion(), BRep_Tool::Tolerance(face));
    const int n = 16;
    double bu = 0, bv = 0, bh = -1e300;
    bool any = false;
    // The loops leave out the border of the parameter box, giving 15 by 15 points. The box may be
    // larger than the trimmed face, so each point is tested for lying inside.
    for (int i = 1; i < n; ++i)
        for (int j = 1; j < n; ++j) {
            double u = u1 + (u2 - u1) * i / n, v = v1 + (v2 - v1) * j / n;
            BRepClass_FaceClassifier fc(face, gp_Pnt2d(u, v), tol);
            if (fc.State() != TopAbs_IN) continue;
            double hgt = gp_Vec(s->Value(u, v).XYZ()).Dot(d[0]);
            if (hgt > bh) bh = hgt, bu = u, bv = v, any = true;
        }
    // A face too narrow for the grid to hit is answered by its edges alone.
    if (!any) return;
    double u = bu, v = bv;
    for (int it = 0; it < 50; ++it) {
        gp_Pnt p;
        gp_Vec su, sv, suu, svv, suv;
        s->D2(u, v, p, su, sv, suu, svv, suv);
        double gu = su.Dot(d[0]), gv = sv.Dot(d[0]);
        double huu = suu.Dot(d[0]), hvv = svv.Dot(d[0]), huv = suv.Dot(d[0]);
        double det = huu * hvv - huv * huv;
        // The gradient is tested before the second derivatives, so a plane square to the direction
        // stops here and offers its grid point, which ties in height with the edges.
        if (std::fabs(gu) + std::fabs(gv) < 1e-14) break;
        // A maximum needs a positive determinant and a negative huu. A saddle, a minimum or a flat
        // direction has no peak to converge to, and the division below needs a determinant that is
        // not tiny.
        if (!(det > 1e-18 && huu < 0.0)) return;  // no interior maximum near the grid point
        // Solves the two-by-two system for the Newton step. For the height -(u-3)^2 - (v-1)^2 at
        // (2, 1), gu is 2, huu and hvv are -2 and det is 4, so du is -1 and u moves to 3 at once.
        double du = (hvv * gu - huv * gv) / det, dv = (huu * gv - huv * gu) / det;
        u -= du, v -= dv;
        if (std::fabs(du) + std::fabs(dv) < 1e-15) break;
    }
    // The steps are not confined to the face, so the end point is classified again. A point on the
    // boundary is left to the edge search.
    BRepClass_FaceClassifier fc(face, gp_Pnt2d(u, v), tol);
    if (fc.State() == TopAbs_IN) offer(best, s->Value(u, v), faceTag, d);
}

// Shared by the edge and face entry points. The first direction decides and must not be zero; the
// other two settle ties, and may be zero but not null.
PK_ERROR_code_t findExtreme(const char* name, PK_ENTITY_t ent, bool face, const double* d1, const double* d2,
                            const double* d3, double* position, PK_ENTITY_t* topol) {
    return guarded(name, true, [&] {
        Entity& e = needKind(ent, face ? Kind::Face : Kind::Edge);
        if (d1 == nullptr || d2 == nullptr || d3 == nullptr || position == nullptr || topol == nullptr)
            fail(FAULT_NULL_ARGUMENT);
        gp_Vec d[3] = {gp_Vec(d1[0], d1[1], d1[2]), gp_Vec(d2[0], d2[1], d2[2]), gp_Vec(d3[0], d3[1], d3[2])};
        if (d[0].Magnitude() < 1e-12) fail(FAULT_BAD_VALUE);
        ExtremeCandidate best;
        if (face)
            faceExtreme(e.body, ent, needFaceShape(ent), d, best);
        else
            edgeExtreme(e.body, needEdgeShape(ent), ent, d, best);
        // Nothing was offered, for example for an edge without a curve, so there is no position to
        // return.
        if (!best.valid) fail(FAULT_ALGORITHM);
        put3(position, best.p.XYZ());
        *topol = best.topol;
    });
}

}  // namespace
}  // namespace edsps

using namespace edsps;

extern "C" {

void ENPAPC(const int* curve, const double* point, double* param, int* ifail) {
    kiCall("ENPAPC", ifail, [&] {
        Handle(Geom_Curve) c = needCurve(needArg(curve));
        if (point == nullptr) fail(FAULT_NULL_ARGUMENT);
        double& out = needArg(param);
        double t, d;
        // The distance d is dropped, so a point off the curve gets the parameter of its nearest
        // point and no error.
        if (!closestOnCurve(c, toPnt(point), t, d)) fail(FAULT_ALGORITHM);
        out = t;
    });
}

// Writes the point and then n derivatives, three doubles each: n = 2 needs room for nine.
void ENPOPC(const int* curve, const double* param, const int* nderiv, double* out, int* ifail) {
    kiCall("ENPOPC", ifail, [&] {
        int tag = needArg(curve);
        double t = needArg(param);
        int n = needArg(nderiv);
        if (out == nullptr) fail(FAULT_NULL_ARGUMENT);
        Entity& e = needKind(tag, Kind::Curve);
        // This branch comes before the limit on the derivative count, so for a foreign curve the
        // called routine judges n. Its error code is passed on unchanged.
        if (e.foreign) {  // evaluated through the frustrum, as PK_CURVE_eval does
            int rc = PK_CURVE_eval(tag, t, n, out);
            if (rc != 0) fail(rc);
            return;
        }
        if (n < 0 || n > 3) fail(FAULT_BAD_VALUE);
        Handle(Geom_Curve) c = needCurve(tag);
        std::vector<gp_XYZ> v{c->Value(t).XYZ()};
        for (int k = 1; k <= n; ++k) v.push_back(c->DN(t, k).XYZ());
        // The vectors are evaluated before the first is written, so a failing evaluation leaves
        // the caller's array alone.
        for (size_t k = 0; k < v.size(); ++k) put3(out + 3 * k, v[k]);
    });
}

void ENPAPS(const int* surface, const double* point, double* uv, int* ifail) {
    kiCall("ENPAPS", ifail, [&] {
        Handle(Geom_Surface) s = needSurface(needArg(surface));
        if (point == nullptr || uv == nullptr) fail(FAULT_NULL_ARGUMENT);
        double u, v, d;
        // As for curves, the distance is dropped and a point off the surface gets the parameters
        // of its foot.
        if (!closestOnSurface(s, toPnt(point), u, v, d)) fail(FAULT_ALGORITHM);
        uv[0] = u, uv[1] = v;
    });
}

// The array must hold (nu+1)(nv+1) vectors, plus one if the normal is wanted: orders 2 and 1 with
// a normal take 7 vectors, or 21 doubles. Null flags count as off.
void ENPOPS(const int* surface, const double* u, const double* v, const int* nu, const int* nv,
            const int* normalFlag, const int* triangular, double* out, int* ifail) {
    kiCall("ENPOPS", ifail, [&] {
        Handle(Geom_Surface) s = needSurface(needArg(surface));
        double pu = needArg(u), pv = needArg(v);
        int ou = needArg(nu), ov = needArg(nv);
        bool wantNormal = normalFlag != nullptr && *normalFlag != 0;
        bool tri = triangular != nullptr && *triangular != 0;
        if (out == nullptr) fail(FAULT_NULL_ARGUMENT);
        if (ou < 0 || ov < 0 || ou > 2 || ov > 2) fail(FAULT_BAD_VALUE);
        if (std::max(ou, ov) <= 1) {
            // The common case without a heap array: point and first derivatives.
            gp_XYZ first[4];
            const int n = firstOrderDerivatives(s, pu, pv, ou, ov, tri, first);
            gp_Dir normal;
            // The normal is found before anything is written, so a singular point fails with the
            // array untouched.
            if (wantNormal && !surfaceNormal(s, pu, pv, normal)) fail(FAULT_ALGORITHM);
            for (int k = 0; k < n; ++k) put3(out + 3 * k, first[k]);
            // The normal follows the derivatives directly: with both orders 1 it occupies out[12]
            // to out[14].
            if (wantNormal) put3(out + 3 * n, normal.XYZ());
            return;
        }
        std::vector<gp_XYZ> vec = surfaceDerivatives(s, pu, pv, ou, ov, tri);
        if (wantNormal) {
            gp_Dir n;
            if (!surfaceNormal(s, pu, pv, n)) fail(FAULT_ALGORITHM);
            vec.push_back(n.XYZ());
        }
        for (size_t k = 0; k < vec.size(); ++k) put3(out + 3 * k, vec[k]);
    });
}

// Needs room for 11 doubles: point, normal, first principal direction, then the two curvatures.
// They are taken at the foot of the given point on the surface, not at the point itself.
void ENPOGS(const int* surface, const double* point, double* out, int* ifail) {
    kiCall("ENPOGS", ifail, [&] {
        Handle(Geom_Surface) s = needSurface(needArg(surface));
        if (point == nullptr || out == nullptr) fail(FAULT_NULL_ARGUMENT);
        double u, v, d;
        if (!closestOnSurface(s, toPnt(point), u, v, d)) fail(FAULT_ALGORITHM);
        Curvature c;
        if (!surfaceCurvature(s, u, v, c)) fail(FAULT_ALGORITHM);
        put3(out, s->Value(u, v).XYZ());
        put3(out + 3, c.normal.XYZ());
        put3(out + 6, c.dir1.XYZ());
        out[9] = c.k1;
        out[10] = c.k2;
    });
}

// Curves, surfaces and points are solved directly, so unbounded ones are not clipped here; other
// entities go through measured and the distance algorithm.
void CLPTEN(const double* point, const int* entity, const int* nopts, const int* opts, double* closest,
            double* params, double* distance, int* entityList, int* tokenList, int* ifail) {
    kiCall("CLPTEN", ifail, [&] {
        if (point == nullptr || closest == nullptr) fail(FAULT_NULL_ARGUMENT);
        int tag = needArg(entity);
        if (nopts != nullptr && *nopts > 0 && opts == nullptr) fail(FAULT_NULL_ARGUMENT);
        gp_Pnt p = toPnt(point);
        Entity& e = need(tag);
        gp_Pnt foot;
        double par[2] = {0.0, 0.0}, dist = 0.0;
        // The entity itself is reported as the support unless a tagged part of it is found below.
        int on = tag;
        bool inside = false;
        if (e.kind == Kind::Curve) {
            Handle(Geom_Curve) c = needCurve(tag);
            if (!closestOnCurve(c, p, par[0], dist)) fail(FAULT_ALGORITHM);
            foot = c->Value(par[0]);
        } else if (e.kind == Kind::Surface) {
            Handle(Geom_Surface) s = needSurface(tag);
            if (!closestOnSurface(s, p, par[0], par[1], dist)) fail(FAULT_ALGORITHM);
            foot = s->Value(par[0], par[1]);
        } else if (e.kind == Kind::Point) {
            foot = e.point;
            dist = p.Distance(foot);
        } else {
            Measured m = measured(tag);
            BRepExtrema_DistShapeShape ds(BRepBuilderAPI_MakeVertex(p).Vertex(), m.shape);
            if (!ds.IsDone() || ds.NbSolution() < 1) fail(FAULT_ALGORITHM);
            // Several places can be equally near; the first solution is taken, and the point,
            // support and parameters below must come from that same index.
            foot = ds.PointOnShape2(1);
            dist = ds.Value();
            TopoDS_Shape support = ds.SupportOnShape2(1);
            BRepExtrema_SupportType type = ds.SupportTypeShape2(1);
            double t = 0.0, u = 0.0, v = 0.0;
            if (type == BRepExtrema_IsOnEdge) ds.ParOnEdgeS2(1, t);
            if (type == BRepExtrema_IsInFace) ds.ParOnFaceS2(1, u, v);
            solutionParams(m, foot, type, support, t, u, v, par);
            int st = supportTag(m.body, support);
            if (st != 0) on = st;
            if (m.solid) {
                // The body's own shape is classified, because the measured shape is just the
                // boundary. The distance stays the one to the boundary even when the point is
                // inside.
                BRepClass3d_SolidClassifier sc(e.bodyData->shape, p, Precision::Confusion());
                inside = sc.State() == TopAbs_IN;
            }
        }
        put3(closest, foot.XYZ());
        if (params != nullptr) params[0] = par[0], params[1] = par[1];
        if (distance != nullptr) *distance = dist;
        // The list gets the tag asked about and then the part the foot lies on; they are equal
        // when no smaller part was identified.
        if (entityList != nullptr) {
            ListData& l = outputList(entityList, LIST_TYPE_TAG);
            l.ints.push_back(tag);
            l.ints.push_back(on);
        }
        if (tokenList != nullptr) {
            // A requested list is set up even when there is no token to put in it, so an empty
            // list means the point is not inside.
            ListData& l = outputList(tokenList, LIST_TYPE_INT);
            if (inside) l.ints.push_back(CLOSEST_INSIDE);
        }
    });
}

void CLPTFA(const int* pointList, const int* face, const int* option, double* foot, double* uv, int* ifail) {
    kiCall("CLPTFA", ifail, [&] {
        ListData& pl = needList(needArg(pointList), LIST_TYPE_REAL);
        int ftag = needArg(face);
        const TopoDS_Face& f = needFaceShape(ftag);
        (void)option;  // 14701 (and every other option) is accepted
        if (foot == nullptr) fail(FAULT_NULL_ARGUMENT);
        // The first three numbers form the point; further ones in the list are ignored.
        if (pl.reals.size() < 3) fail(FAULT_BAD_INDEX);
        gp_Pnt p(pl.reals[0], pl.reals[1], pl.reals[2]);
        BRepExtrema_DistShapeShape ds(BRepBuilderAPI_MakeVertex(p).Vertex(), f);
        if (!ds.IsDone() || ds.NbSolution() < 1) fail(FAULT_ALGORITHM);
        gp_Pnt q = ds.PointOnShape2(1);
        double u = 0.0, v = 0.0;
        // Inside the face the algorithm knows (u, v). On an edge or vertex it does not, so the
        // point is projected on the face's surface.
        if (ds.SupportTypeShape2(1) == BRepExtrema_IsInFace) {
            ds.ParOnFaceS2(1, u, v);
        } else {
            Handle(ShapeAnalysis_Surface) sas = new ShapeAnalysis_Surface(BRep_Tool::Surface(f));
            gp_Pnt2d p2 = sas->ValueOfUV(q, 1e-9);
            u = p2.X(), v = p2.Y();
        }
        put3(foot, q.XYZ());
        if (uv != nullptr) uv[0] = u, uv[1] = v;
    });
}

// Both entities are turned into shapes and the first nearest pair is reported. Solids are measured
// by their boundary, so one body wholly inside another still gives a positive distance, and the
// token lists tell this case apart.
void CLENEN(const int* entity1, const int* entity2, const int* nopts, const int* opts, double* distance,
            double* point1, double* point2, double* params1, double* params2, int* tokenList1, int* tokenList2,
            int* ifail) {
    kiCall("CLENEN", ifail, [&] {
        int t1 = needArg(entity1), t2 = needArg(entity2);
        if (nopts != nullptr && *nopts > 0 && opts == nullptr) fail(FAULT_NULL_ARGUMENT);
        Measured m1 = measured(t1), m2 = measured(t2);
        BRepExtrema_DistShapeShape ds(m1.shape, m2.shape);
        if (!ds.IsDone() || ds.NbSolution() < 1) fail(FAULT_ALGORITHM);
        gp_Pnt q1 = ds.PointOnShape1(1), q2 = ds.PointOnShape2(1);
        double par1[2], par2[2], t = 0, u = 0, v = 0;
        BRepExtrema_SupportType k1 = ds.SupportTypeShape1(1), k2 = ds.SupportTypeShape2(1);
        if (k1 == BRepExtrema_IsOnEdge) ds.ParOnEdgeS1(1, t);
        if (k1 == BRepExtrema_IsInFace) ds.ParOnFaceS1(1, u, v);
        solutionParams(m1, q1, k1, ds.SupportOnShape1(1), t, u, v, par1);
        // The variables are shared by both sides; without the reset, values of the first entity
        // could be taken for the second.
        t = u = v = 0;
        if (k2 == BRepExtrema_IsOnEdge) ds.ParOnEdgeS2(1, t);
        if (k2 == BRepExtrema_IsInFace) ds.ParOnFaceS2(1, u, v);
        solutionParams(m2, q2, k2, ds.SupportOnShape2(1), t, u, v, par2);
        // An entity inside a solid: overlap, the solid's list gets 15403.
        auto insideSolid = [&](const Measured& solid, int solidTag, const gp_Pnt& probe) {
            if (!solid.solid) return false;
            BRepClass3d_SolidClassifier sc(need(solidTag).bodyData->shape, probe, Precision::Confusion());
            return sc.State() == TopAbs_IN;
        };
        // Each solid is probed with the nearest point on the other entity. A point on the solid's
        // skin is not inside, so bodies that merely touch get no token.
        bool in1 = insideSolid(m1, t1, q2), in2 = insideSolid(m2, t2, q1);
        if (distance != nullptr) *distance = ds.Value();
        put3(point1, q1.XYZ());
        put3(point2, q2.XYZ());
        if (params1 != nullptr) params1[0] = par1[0], params1[1] = par1[1];
        if (params2 != nullptr) params2[0] = par2[0], params2[1] = par2[1];
        if (tokenList1 != nullptr) {
            ListData& l = outputList(tokenList1, LIST_TYPE_INT);
            if (in1) l.ints.push_back(CLOSEST_INSIDE);
        }
        if (tokenList2 != nullptr) {
            ListData& l = outputList(tokenList2, LIST_TYPE_INT);
            if (in2) l.ints.push_back(CLOSEST_INSIDE);
        }
    });
}

PK_ERROR_code_t PK_SURF_eval_curvature(PK_ENTITY_t surf, const double uv[2], double normal[3], double dir1[3],
                                       double dir2[3], double* k1, double* k2) {
    return guarded("PK_SURF_eval_curvature", true, [&] {
        Handle(Geom_Surface) s = needSurface(surf);
        if (uv == nullptr || k1 == nullptr || k2 == nullptr) fail(FAULT_NULL_ARGUMENT);
        Curvature c;
        // Fails where the normal or curvature is undefined, before an output is written.
        if (!surfaceCurvature(s, uv[0], uv[1], c)) fail(FAULT_ALGORITHM);
        put3(normal, c.normal.XYZ());
        put3(dir1, c.dir1.XYZ());
        put3(dir2, c.dir2.XYZ());
        *k1 = c.k1;
        *k2 = c.k2;
    });
}

PK_ERROR_code_t PK_EDGE_find_extreme(PK_ENTITY_t edge, const double direction1[3], const double direction2[3],
                                     const double direction3[3], double position[3], PK_ENTITY_t* topol) {
    // The tag returned is the edge or one of its visible vertices.
    return findExtreme("PK_EDGE_find_extreme", edge, false, direction1, direction2, direction3, position, topol);
}

PK_ERROR_code_t PK_FACE_find_extreme(PK_ENTITY_t face, const double direction1[3], const double direction2[3],
                                     const double direction3[3], double position[3], PK_ENTITY_t* topol) {
    // The tag returned is the face or a visible edge or vertex of its boundary; hidden seams are
    // reported as the face.
    return findExtreme("PK_FACE_find_extreme", face, true, direction1, direction2, direction3, position, topol);
}

}  // extern "C"
