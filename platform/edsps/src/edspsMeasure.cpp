// Measuring family: mass properties, curve polylines, tolerances of edges, vertices and faces,
// face-pair checks, geometry detach and attach, and geometry simplification.
#include "edspsGeomUtil.h"
#include "edsps/ki.h"
#include "edsps/pk.h"

#include <BRepAlgoAPI_Section.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepGProp.hxx>
#include <BRepTools_ReShape.hxx>
#include <BRep_PointRepresentation.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <BRep_TEdge.hxx>
#include <BRep_TFace.hxx>
#include <BRep_TVertex.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <GProp_GProps.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_ElementarySurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Precision.hxx>
#include <ShapeAnalysis_Edge.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Ax2d.hxx>
#include <gp_Trsf2d.hxx>

#include <cmath>
#include <unordered_map>

namespace edsps {

namespace {

constexpr double kExactTolerance = 1e-8;  // what an exact entity reports
std::unordered_map<int, double>& setTolerances() {
    static std::unordered_map<int, double> m;
    return m;
}

double shapeTolerance(const TopoDS_Shape& s) {
    switch (s.ShapeType()) {
        case TopAbs_EDGE: return BRep_Tool::Tolerance(TopoDS::Edge(s));
        case TopAbs_VERTEX: return BRep_Tool::Tolerance(TopoDS::Vertex(s));
        case TopAbs_FACE: return BRep_Tool::Tolerance(TopoDS::Face(s));
        default: return 0.0;
    }
}

void storeTolerance(const TopoDS_Shape& s, double tol) {
    switch (s.ShapeType()) {
        case TopAbs_EDGE: Handle(BRep_TEdge)::DownCast(s.TShape())->Tolerance(tol); break;
        case TopAbs_VERTEX: Handle(BRep_TVertex)::DownCast(s.TShape())->Tolerance(tol); break;
        case TopAbs_FACE: Handle(BRep_TFace)::DownCast(s.TShape())->Tolerance(tol); break;
        default: break;
    }
}

Entity& needTolerant(int tag) {
    Entity& e = need(tag);
    if (e.kind != Kind::Edge && e.kind != Kind::Vertex && e.kind != Kind::Face) fail(FAULT_WRONG_CLASS);
    return e;
}

// Sets an edge's or vertex's tolerance; an edge widens its vertices to it. The tags changed.
std::vector<int> setTolerance(int tag, double tol) {
    Entity& e = needTolerant(tag);
    if (!(tol > 0.0) || !std::isfinite(tol)) fail(FAULT_BAD_VALUE);
    std::vector<int> changed{tag};
    storeTolerance(e.shape, std::max(tol, Precision::Confusion()));
    setTolerances()[tag] = tol;
    if (e.kind == Kind::Edge || e.kind == Kind::Face) {
        TopTools_IndexedMapOfShape vertices;
        TopExp::MapShapes(e.shape, TopAbs_VERTEX, vertices);
        for (int i = 1; i <= vertices.Extent(); ++i) {
            const TopoDS_Shape& v = vertices(i);
            int vt = tagOfShape(e.body, v);
            double current = shapeTolerance(v);
            auto it = vt != 0 ? setTolerances().find(vt) : setTolerances().end();
            double reported = it != setTolerances().end() ? it->second : current;
            if (reported >= tol) continue;
            storeTolerance(v, std::max(current, std::max(tol, Precision::Confusion())));
            if (vt != 0) {
                setTolerances()[vt] = tol;
                changed.push_back(vt);
            }
        }
    }
    return changed;
}

// Boundary length of a face: its edges, seams and degenerate edges left out.
double faceBoundaryLength(const TopoDS_Face& f) {
    double len = 0.0;
    for (TopExp_Explorer ex(f, TopAbs_EDGE); ex.More(); ex.Next()) {
        const TopoDS_Edge& e = TopoDS::Edge(ex.Current());
        if (BRep_Tool::Degenerated(e) || BRep_Tool::IsClosed(e, f)) continue;
        GProp_GProps p;
        BRepGProp::LinearProperties(e, p);
        len += p.Mass();
    }
    return len;
}

// Density of a body: the first real of its "SDL/TYSA_DENSITY" attribute, 1 without one.
double densityOf(int body) {
    Session& s = session();
    auto it = s.attdefByName.find(DENSITY_ATTDEF);
    if (it == s.attdefByName.end()) return 1.0;
    for (int a : need(body).attribs) {
        Entity* ae = find(a);
        if (ae == nullptr || !ae->attrib || ae->attrib->def != it->second) continue;
        for (const AttribField& f : ae->attrib->fields)
            if (!f.reals.empty()) return f.reals[0];
    }
    return 1.0;
}

struct MassResult {
    double periphery = 0.0, amount = 0.0;
    GProp_GProps props;  // weighted by density
};

// Dimension of what is measured: 3 volume, 2 area, 1 length.
int dimensionOf(const Entity& e) {
    if (e.kind == Kind::Face) return 2;
    if (e.kind == Kind::Edge) return 1;
    if (e.kind != Kind::Body) fail(FAULT_WRONG_CLASS);
    switch (e.bodyData->type) {
        case BODY_TYPE_SOLID:
        case BODY_TYPE_GENERAL: return 3;
        case BODY_TYPE_SHEET: return 2;
        case BODY_TYPE_WIRE: return 1;
        default: return 0;
    }
}

// Volume and area integration. The fixed Gauss rule is exact enough on analytic faces but off
// by up to a percent on rational B-spline faces (what a general transform makes of circles,
// cylinders and spheres), so a body with freeform faces takes the adaptive rule to a relative
// error of kAdaptiveEps. That rule subdivides a face's knot spans and its boundary curves'
// spans up to a fixed cap (about two thousand pieces a direction), and the cap bounds its work
// only while a direction starts with fewer spans than that. So it runs only while every
// freeform face and every boundary curve of one has at most kAdaptiveSpans spans; beyond that
// the fixed rule runs. Either way the measure ends.
constexpr double kAdaptiveEps = 1e-10;
constexpr int kAdaptiveSpans = 64;

bool fewSpans(const TopoDS_Face& face) {
    for (TopExp_Explorer ex(face, TopAbs_EDGE); ex.More(); ex.Next()) {
        double a, b;
        Handle(Geom2d_Curve) pc = BRep_Tool::CurveOnSurface(TopoDS::Edge(ex.Current()), face, a, b);
        while (auto t = Handle(Geom2d_TrimmedCurve)::DownCast(pc)) pc = t->BasisCurve();
        if (auto bs = Handle(Geom2d_BSplineCurve)::DownCast(pc))
            if (bs->NbKnots() - 1 > kAdaptiveSpans) return false;
    }
    return true;
}

bool wantsAdaptive(const TopoDS_Shape& shape) {
    bool freeform = false;
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
        const TopoDS_Face& face = TopoDS::Face(ex.Current());
        Handle(Geom_Surface) s = unwrapSurface(BRep_Tool::Surface(face));
        if (s.IsNull()) return false;
        if (!Handle(Geom_ElementarySurface)::DownCast(s).IsNull()) continue;
        if (auto b = Handle(Geom_BSplineSurface)::DownCast(s)) {
            if (b->NbUKnots() - 1 > kAdaptiveSpans || b->NbVKnots() - 1 > kAdaptiveSpans) return false;
        } else if (Handle(Geom_BezierSurface)::DownCast(s).IsNull()) {
            return false;  // offset, swept or other surfaces: the fixed rule, as before
        }
        if (!fewSpans(face)) return false;
        freeform = true;
    }
    return freeform;
}


bool isFreeformExtrusion(const TopoDS_Face& face) {
    auto e = Handle(Geom_SurfaceOfLinearExtrusion)::DownCast(unwrapSurface(BRep_Tool::Surface(face)));
    if (e.IsNull()) return false;
    Handle(Geom_Curve) c = e->BasisCurve();
    while (auto t = Handle(Geom_TrimmedCurve)::DownCast(c)) c = t->BasisCurve();
    return !Handle(Geom_BSplineCurve)::DownCast(c).IsNull() || !Handle(Geom_BezierCurve)::DownCast(c).IsNull();
}

// Faces swept straight from a B-curve (a prism of a cut section) are measured wrongly by both
// rules, by percents; their B-spline form is measured exactly by the adaptive rule.
bool hasFreeformExtrusion(const TopoDS_Shape& shape) {
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next())
        if (isFreeformExtrusion(TopoDS::Face(ex.Current()))) return true;
    return false;
}

// The B-spline form of a straight sweep of a B-curve keeps the sweep's (u, v), but the
// conversion can spoil the converted curves on it (a conic's curve on the face that runs past
// one period strays by whole units), so those faces take back their own curves.
TopoDS_Shape nurbsForm(const TopoDS_Shape& shape) {
    BRepBuilderAPI_NurbsConvert conv(shape, true);
    TopoDS_Shape nurbs = conv.Shape();
    BRep_Builder builder;
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
        const TopoDS_Face& face = TopoDS::Face(ex.Current());
        if (!isFreeformExtrusion(face)) continue;
        const TopoDS_Face converted = TopoDS::Face(conv.ModifiedShape(face));
        for (TopExp_Explorer ee(face, TopAbs_EDGE); ee.More(); ee.Next()) {
            const TopoDS_Edge& edge = TopoDS::Edge(ee.Current());
            if (BRep_Tool::IsClosed(edge, face) || BRep_Tool::Degenerated(edge)) continue;
            double a, b;
            Handle(Geom2d_Curve) own = BRep_Tool::CurveOnSurface(edge, face, a, b);
            if (own.IsNull()) continue;
            const TopoDS_Edge target = TopoDS::Edge(conv.ModifiedShape(edge));
            builder.UpdateEdge(target, Handle(Geom2d_Curve)::DownCast(own->Copy()), converted,
                               BRep_Tool::Tolerance(target));
            builder.Range(target, converted, a, b);
        }
    }
    return nurbs;
}

// The shape to integrate and whether the adaptive rule runs on it.
TopoDS_Shape measuredForm(const TopoDS_Shape& shape, bool& adaptive) {
    if (hasFreeformExtrusion(shape)) {
        TopoDS_Shape nurbs = nurbsForm(shape);
        if (wantsAdaptive(nurbs)) {
            adaptive = true;
            return nurbs;
        }
    }
    adaptive = wantsAdaptive(shape);
    return shape;
}

void volumeOf(const TopoDS_Shape& shape, GProp_GProps& p) {
    bool adaptive = false;
    const TopoDS_Shape s = measuredForm(shape, adaptive);
    if (adaptive)
        BRepGProp::VolumeProperties(s, p, kAdaptiveEps);
    else
        BRepGProp::VolumeProperties(s, p);
}

void areaOf(const TopoDS_Shape& shape, GProp_GProps& p) {
    bool adaptive = false;
    const TopoDS_Shape s = measuredForm(shape, adaptive);
    if (adaptive)
        BRepGProp::SurfaceProperties(s, p, kAdaptiveEps);
    else
        BRepGProp::SurfaceProperties(s, p);
}

void measure(int tag, int dim, MassResult& r) {
    Entity& e = need(tag);
    const TopoDS_Shape& shape = e.kind == Kind::Body ? e.bodyData->shape : e.shape;
    double density = e.kind == Kind::Body ? densityOf(tag) : 1.0;
    GProp_GProps p;
    if (dim == 3) {
        volumeOf(shape, p);
        GProp_GProps area;
        areaOf(shape, area);
        r.periphery += area.Mass();
    } else if (dim == 2) {
        areaOf(shape, p);
        if (e.kind == Kind::Face) {
            r.periphery += faceBoundaryLength(TopoDS::Face(shape));
        } else {
            // A sheet's periphery: its laminar edges (used by one face).
            TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
            TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
            for (int i = 1; i <= edgeFaces.Extent(); ++i) {
                const TopoDS_Edge& ed = TopoDS::Edge(edgeFaces.FindKey(i));
                if (edgeFaces(i).Extent() != 1 || BRep_Tool::Degenerated(ed) ||
                    BRep_Tool::IsClosed(ed, TopoDS::Face(edgeFaces(i).First())))
                    continue;
                GProp_GProps lp;
                BRepGProp::LinearProperties(ed, lp);
                r.periphery += lp.Mass();
            }
        }
    } else {
        BRepGProp::LinearProperties(shape, p);
    }
    r.amount += p.Mass();
    r.props.Add(p, density);
}

// A face's surface while DETGEO has it detached: the surface entity and the face's own
// handle (held, so that its address is not reused while the tag table still maps it).
struct DetachedSurface {
    int surface = 0;
    Handle(Geom_Surface) own;
    bool negated = false;  // NEGENT turned it an odd number of times since
};
std::unordered_map<int, DetachedSurface>& detachedSurfaces() {  // by face tag
    static std::unordered_map<int, DetachedSurface> m;
    return m;
}

void setSurfaceHandle(int tag, const Handle(Geom_Surface)& h) {
    Entity& g = need(tag);
    auto& map = session().geometryTag;
    auto it = map.find(g.surface.get());
    if (it != map.end() && it->second == tag) map.erase(it);
    g.surface = h;
    map[h.get()] = tag;
}

// A vertex's stored (u, v) on a surface, when it has one.
bool pointOnSurface(const TopoDS_Vertex& v, const Handle(Geom_Surface)& s, double& u, double& w) {
    Handle(BRep_TVertex) tv = Handle(BRep_TVertex)::DownCast(v.TShape());
    for (BRep_ListIteratorOfListOfPointRepresentation it(tv->Points()); it.More(); it.Next())
        if (it.Value()->IsPointOnSurface(s, TopLoc_Location())) {
            u = it.Value()->Parameter();
            w = it.Value()->Parameter2();
            return true;
        }
    return false;
}

// Attaches to a face the u-reversed form `reversed` of its own surface: the face is rebuilt on
// it with its wires and orientation turned over and every p-curve mirrored by the surface's
// u-reversal, so that points, boundary and outward normal stay. The edges get their new
// p-curves beside the old ones (the old shape stays whole until the commit swaps it), the old
// ones go after. Tags are kept: edges and vertices are the same shapes, the face by history.
void attachReversedSurface(int faceTag, const Handle(Geom_Surface)& own, const Handle(Geom_Surface)& reversed) {
    Entity& face = needKind(faceTag, Kind::Face);
    const int bodyTag = face.body;
    const BodyData& body = needBody(bodyTag);
    const TopoDS_Face oldFace = TopoDS::Face(face.shape);  // oriented as the body holds it
    const TopoDS_Face fwd = TopoDS::Face(oldFace.Oriented(TopAbs_FORWARD));
    // The u-reversal is u -> c - u for every surface kind; refuse anything else.
    const double c = own->UReversedParameter(0.0);
    if (!std::isfinite(c) || std::fabs(own->UReversedParameter(1.0) - (c - 1.0)) > 1e-9 * std::max(1.0, std::fabs(c)))
        fail(FAULT_NOT_BUILT);
    gp_Trsf2d mirror;
    mirror.SetMirror(gp_Ax2d(gp_Pnt2d(0.5 * c, 0.0), gp_Dir2d(0.0, 1.0)));
    auto mirrored = [&](const Handle(Geom2d_Curve)& pc) {
        Handle(Geom2d_Curve) m = Handle(Geom2d_Curve)::DownCast(pc->Transformed(mirror));
        if (m.IsNull()) fail(FAULT_ALGORITHM);
        return m;
    };
    const TopLoc_Location identity;
    BRep_Builder bb;
    TopTools_IndexedMapOfShape edges, vertices;
    TopExp::MapShapes(fwd, TopAbs_EDGE, edges);
    TopExp::MapShapes(fwd, TopAbs_VERTEX, vertices);
    std::vector<TopoDS_Edge> touched;
    std::vector<TopoDS_Vertex> touchedVertices;
    auto dropOn = [&](const Handle(Geom_Surface)& s) {
        for (const TopoDS_Edge& ed : touched) bb.UpdateEdge(ed, Handle(Geom2d_Curve)(), s, identity, BRep_Tool::Tolerance(ed));
        for (const TopoDS_Vertex& v : touchedVertices) {
            Handle(BRep_TVertex) tv = Handle(BRep_TVertex)::DownCast(v.TShape());
            BRep_ListOfPointRepresentation& pts = tv->ChangePoints();
            for (BRep_ListIteratorOfListOfPointRepresentation it(pts); it.More();)
                if (it.Value()->IsPointOnSurface(s, identity)) pts.Remove(it);
                else it.Next();
        }
    };
    try {
        for (int i = 1; i <= edges.Extent(); ++i) {
            const TopoDS_Edge ed = TopoDS::Edge(edges(i).Oriented(TopAbs_FORWARD));
            const double tol = BRep_Tool::Tolerance(ed);
            double f = 0.0, l = 0.0;
            Handle(Geom2d_Curve) c1 = BRep_Tool::CurveOnSurface(ed, fwd, f, l);
            if (c1.IsNull()) fail(FAULT_ALGORITHM);
            touched.push_back(ed);
            if (BRep_Tool::IsClosed(ed, fwd)) {
                // A seam: each use changes sides with the turned wire, so the curves swap slots.
                double f2 = 0.0, l2 = 0.0;
                Handle(Geom2d_Curve) c2 = BRep_Tool::CurveOnSurface(TopoDS::Edge(ed.Reversed()), fwd, f2, l2);
                if (c2.IsNull()) fail(FAULT_ALGORITHM);
                bb.UpdateEdge(ed, mirrored(c2), mirrored(c1), reversed, identity, tol);
            } else {
                bb.UpdateEdge(ed, mirrored(c1), reversed, identity, tol);
            }
            bb.Range(ed, reversed, identity, f, l);
        }
        TopoDS_Face turned;
        bb.MakeFace(turned, reversed, identity, BRep_Tool::Tolerance(oldFace));
        bb.NaturalRestriction(turned, BRep_Tool::NaturalRestriction(oldFace));
        for (TopoDS_Iterator it(fwd); it.More(); it.Next()) bb.Add(turned, it.Value().Reversed());
        for (int i = 1; i <= vertices.Extent(); ++i) {
            const TopoDS_Vertex v = TopoDS::Vertex(vertices(i));
            double u = 0.0, w = 0.0;
            if (!pointOnSurface(v, own, u, w)) continue;
            touchedVertices.push_back(v);
            bb.UpdateVertex(v, c - u, w, turned, BRep_Tool::Tolerance(v));
        }
        // Turned over twice (surface and wires): the same material side as before.
        const TopoDS_Face placed = TopoDS::Face(turned.Oriented(TopAbs::Reverse(oldFace.Orientation())));
        BRepCheck_Analyzer newCheck(placed);
        if (!newCheck.IsValid() && BRepCheck_Analyzer(oldFace).IsValid()) fail(FAULT_ALGORITHM);
        BRepTools_ReShape reshape;
        reshape.Replace(fwd, turned.Oriented(TopAbs_REVERSED));
        TopoDS_Shape result = reshape.Apply(body.shape);
        if (result.IsNull()) fail(FAULT_ALGORITHM);

        commitFaceSwap(bodyTag, body.type, result, oldFace, placed);
    } catch (...) {
        dropOn(reversed);  // the old shape as it was
        throw;
    }
    // The old surface's p-curves are dead weight now, unless another face still uses it.
    for (int f : needBody(bodyTag).faces)
        if (BRep_Tool::Surface(TopoDS::Face(need(f).shape)) == own) return;
    dropOn(own);
}

}  // namespace

void toleranceWidened(int tag, double tol) {
    auto it = setTolerances().find(tag);
    if (it != setTolerances().end() && it->second < tol) it->second = tol;
}

void toleranceReset(int tag) { setTolerances().erase(tag); }

bool negateDetachedSurface(int surfaceTag) {
    for (auto& [faceTag, d] : detachedSurfaces()) {
        if (d.surface != surfaceTag || find(faceTag) == nullptr || !geometryDetached(faceTag)) continue;
        d.negated = !d.negated;
        setSurfaceHandle(surfaceTag, d.negated ? d.own->UReversed() : d.own);
        return true;
    }
    return false;
}


// Commits a body whose only change is one face rebuilt as `placed`: that face's tag and
// attributes pass to the new face, every other entity is unchanged.
void commitFaceSwap(int bodyTag, int bodyType, const TopoDS_Shape& result, const TopoDS_Shape& oldFace,
                    const TopoDS_Shape& placed) {
    struct FaceSwap : ShapeHistory {
        TopoDS_Shape from, to;
        void images(const TopoDS_Shape& old, std::vector<TopoDS_Shape>& out) const override {
            if (old.IsSame(from)) out.push_back(to);
        }
    } history;
    history.from = oldFace;
    history.to = placed;
    commitInPlace(bodyTag, {result}, &history, bodyType);
}

}  // namespace edsps

using namespace edsps;

extern "C" {

void MASSPR(const int* entity, const int* nopts, const int* opts, const double* accuracy, int* peripheryList,
            int* amountList, int* massList, int* centreList, int* inertiaList, int* ifail) {
    kiCall("MASSPR", ifail, [&] {
        int tag = needArg(entity);
        int n = nopts == nullptr ? 0 : *nopts;
        if (n < 0 || (n > 0 && opts == nullptr)) fail(FAULT_BAD_VALUE);
        (void)accuracy;  // not read: analytic faces are integrated exactly, freeform ones to 1e-10
        int level = n == 0 ? MASS_INERTIA : MASS_AMOUNT;
        bool periphery = true;  // unless 14005 says otherwise
        for (int i = 0; i < n; ++i) {
            if (opts[i] >= MASS_AMOUNT && opts[i] <= MASS_INERTIA) level = opts[i];
            else if (opts[i] == MASS_PERIPHERY) periphery = true;
            else if (opts[i] == MASS_NO_PERIPHERY) periphery = false;
            else fail(FAULT_BAD_VALUE);
        }
        std::vector<int> items;
        Entity& e = need(tag);
        if (e.kind == Kind::List) {
            const ListData& l = needList(tag, LIST_TYPE_TAG);
            items = l.ints;
        } else {
            items.push_back(tag);
        }
        if (items.empty()) fail(FAULT_MASS_FAILED);
        int dim = -1;
        for (int t : items) {
            int d = dimensionOf(need(t));
            if (dim >= 0 && d != dim) fail(FAULT_WRONG_CLASS);
            dim = d;
        }
        if (dim == 0) fail(FAULT_MASS_FAILED);
        MassResult r;
        for (int t : items) measure(t, dim, r);
        if (!(r.props.Mass() > 1e-300)) fail(FAULT_MASS_FAILED);
        gp_Pnt c = r.props.CentreOfMass();
        gp_Mat m = r.props.MatrixOfInertia();
        if (peripheryList != nullptr) {
            ListData& l = outputList(peripheryList, LIST_TYPE_REAL);
            if (periphery) l.reals.push_back(r.periphery);
        }
        if (amountList != nullptr) outputList(amountList, LIST_TYPE_REAL).reals.push_back(r.amount);
        if (massList != nullptr) {
            ListData& l = outputList(massList, LIST_TYPE_REAL);
            if (level >= MASS_MASS) l.reals.push_back(r.props.Mass());
        }
        if (centreList != nullptr) {
            ListData& l = outputList(centreList, LIST_TYPE_REAL);
            if (level >= MASS_CENTRE) l.reals.insert(l.reals.end(), {c.X(), c.Y(), c.Z()});
        }
        if (inertiaList != nullptr) {
            ListData& l = outputList(inertiaList, LIST_TYPE_REAL);
            if (level >= MASS_INERTIA)
                for (int i = 1; i <= 3; ++i)
                    for (int j = 1; j <= 3; ++j) l.reals.push_back(m.Value(i, j));
        }
    });
}

void OUCOCU(const int* curve, const double* startPoint, const double* endPoint, const double* chordTol,
            const double* angTol, const double* thirdTol, int* realList, int* ifail) {
    kiCall("OUCOCU", ifail, [&] {
        Handle(Geom_Curve) c = needCurve(needArg(curve));
        if (startPoint == nullptr || endPoint == nullptr || realList == nullptr) fail(FAULT_NULL_ARGUMENT);
        (void)thirdTol;
        double chord = chordTol != nullptr && *chordTol > 0.0 ? *chordTol : 1e-4;
        double angle = angTol != nullptr && *angTol > 0.0 ? *angTol : 0.5 * M_PI;
        gp_Pnt p0 = toPnt(startPoint), p1 = toPnt(endPoint);
        double t0, t1, d0, d1;
        if (!closestOnCurve(c, p0, t0, d0) || !closestOnCurve(c, p1, t1, d1)) fail(FAULT_ALGORITHM);
        bool closed = c->IsClosed() || c->IsPeriodic();
        if (closed && p0.Distance(p1) < 1e-9) {
            t0 = c->FirstParameter(), t1 = c->LastParameter();
        } else if (t1 <= t0) {
            if (!c->IsPeriodic()) fail(FAULT_BAD_VALUE);  // the end lies before the start
            t1 += c->Period();
        }
        GeomAdaptor_Curve ac(c);
        GCPnts_TangentialDeflection td(ac, t0, t1, angle, chord, 2);
        int n = td.NbPoints();
        if (n < 2) fail(FAULT_ALGORITHM);
        std::vector<double> pts;
        for (int i = 1; i <= n; ++i) {
            gp_Pnt p = i == 1 ? p0 : i == n ? p1 : td.Value(i);
            pts.insert(pts.end(), {p.X(), p.Y(), p.Z()});
        }
        ListData& l = outputList(realList, LIST_TYPE_REAL);
        l.reals.insert(l.reals.end(), pts.begin(), pts.end());
    });
}

void OUTLEN(const int* entity, double* tolerance, int* ifail) {
    kiCall("OUTLEN", ifail, [&] {
        int tag = needArg(entity);
        Entity& e = needTolerant(tag);
        double& out = needArg(tolerance);
        auto it = setTolerances().find(tag);
        double t = shapeTolerance(e.shape);
        if (it != setTolerances().end())
            out = it->second;
        else
            out = t > Precision::Confusion() * (1.0 + 1e-9) ? t : kExactTolerance;  // widened by an operation
    });
}

void SETLEN(const int* entity, const double* tolerance, int* entityList, int* ifail) {
    kiCall("SETLEN", ifail, [&] {
        int tag = needArg(entity);
        double tol = needArg(tolerance);
        needTolerant(tag);
        if (!(tol > 0.0) || !std::isfinite(tol)) fail(FAULT_BAD_VALUE);
        if (entityList != nullptr) outputList(entityList, LIST_TYPE_TAG);  // checks the slot first
        std::vector<int> changed = setTolerance(tag, tol);
        if (entityList != nullptr) {
            ListData& l = outputList(entityList, LIST_TYPE_TAG);
            l.ints.insert(l.ints.end(), changed.begin(), changed.end());
        }
    });
}

PK_ERROR_code_t PK_EDGE_set_precision(PK_ENTITY_t edge, double tolerance, int* n, PK_ENTITY_t** edges) {
    return guarded("PK_EDGE_set_precision", true, [&] {
        needKind(edge, Kind::Edge);
        setTolerance(edge, tolerance);
        std::vector<int> items{edge};
        if (n != nullptr) *n = int(items.size());
        if (edges != nullptr) *edges = callerArray(items);
    });
}

PK_ERROR_code_t PK_EDGE_reset_precision(PK_ENTITY_t edge, int* result) {
    return guarded("PK_EDGE_reset_precision", true, [&] {
        Entity& e = needKind(edge, Kind::Edge);
        int& out = needArg(result);
        double deviation = 0.0;
        ShapeAnalysis_Edge sae;
        sae.CheckSameParameter(TopoDS::Edge(e.shape), deviation);
        if (deviation <= Precision::Confusion()) {
            storeTolerance(e.shape, Precision::Confusion());
            setTolerances().erase(edge);
            out = TOLERANCE_EXACT;
        } else {
            out = TOLERANCE_TOLERANT;
        }
    });
}

PK_ERROR_code_t PK_VERTEX_set_precision(PK_ENTITY_t vertex, double tolerance) {
    return guarded("PK_VERTEX_set_precision", true, [&] {
        needKind(vertex, Kind::Vertex);
        setTolerance(vertex, tolerance);
    });
}

PK_ERROR_code_t PK_FACE_check_pair(PK_ENTITY_t face1, PK_ENTITY_t face2, const PK_FACE_check_pair_o_t* options,
                                   int* n_faults, PK_check_fault_t** faults) {
    return guarded("PK_FACE_check_pair", true, [&] {
        const TopoDS_Face f1 = needFaceShape(face1);
        const TopoDS_Face f2 = needFaceShape(face2);
        int& count = needArg(n_faults);
        int maxFaults = options != nullptr && options->max_faults > 0 ? options->max_faults : 1 << 30;
        // Common boundary of the two faces: where they may meet.
        TopTools_IndexedMapOfShape e1, e2, v1, v2;
        TopExp::MapShapes(f1, TopAbs_EDGE, e1);
        TopExp::MapShapes(f2, TopAbs_EDGE, e2);
        TopExp::MapShapes(f1, TopAbs_VERTEX, v1);
        TopExp::MapShapes(f2, TopAbs_VERTEX, v2);
        BRep_Builder bb;
        TopoDS_Compound common;
        bb.MakeCompound(common);
        bool anyCommon = false;
        for (int i = 1; i <= e1.Extent(); ++i)
            if (e2.Contains(e1(i))) bb.Add(common, e1(i)), anyCommon = true;
        for (int i = 1; i <= v1.Extent(); ++i)
            if (v2.Contains(v1(i))) bb.Add(common, v1(i)), anyCommon = true;
        BRepAlgoAPI_Section sec(f1, f2, false);
        sec.Approximation(true);
        sec.Build();
        if (!sec.IsDone()) fail(FAULT_ALGORITHM);
        std::vector<PK_check_fault_t> found;
        auto away = [&](const gp_Pnt& p) {
            if (!anyCommon) return true;
            BRepExtrema_DistShapeShape ds(BRepBuilderAPI_MakeVertex(p).Vertex(), common);
            return !ds.IsDone() || ds.Value() > 1e-6;
        };
        for (TopExp_Explorer ex(sec.Shape(), TopAbs_EDGE); ex.More() && int(found.size()) < maxFaults; ex.Next()) {
            double a, b;
            Handle(Geom_Curve) c = BRep_Tool::Curve(TopoDS::Edge(ex.Current()), a, b);
            if (c.IsNull()) continue;
            gp_Pnt mid = c->Value(0.5 * (a + b));
            if (away(mid)) found.push_back({CHECK_FAULT_FACE_FACE, face1, face2, {mid.X(), mid.Y(), mid.Z()}});
        }
        for (TopExp_Explorer ex(sec.Shape(), TopAbs_VERTEX, TopAbs_EDGE); ex.More() && int(found.size()) < maxFaults;
             ex.Next()) {
            gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(ex.Current()));
            if (away(p)) found.push_back({CHECK_FAULT_FACE_FACE, face1, face2, {p.X(), p.Y(), p.Z()}});
        }
        if (faults != nullptr) *faults = callerArray(found);
        count = int(found.size());
    });
}

void DETGEO(const int* entity, int* ifail) {
    kiCall("DETGEO", ifail, [&] {
        int tag = needArg(entity);
        Entity& e = need(tag);
        if (e.kind != Kind::Face && e.kind != Kind::Edge) fail(FAULT_WRONG_CLASS);
        if (geometryDetached(tag)) fail(FAULT_BAD_VALUE);  // nothing attached
        if (e.kind == Kind::Face) {
            // The face keeps its shape; its surface entity stays live, used by no face.
            DetachedSurface d;
            d.surface = faceSurfaceTag(e);
            d.own = BRep_Tool::Surface(TopoDS::Face(e.shape));
            detachedSurfaces()[tag] = d;
        }
        setGeometryDetached(tag, true);
    });
}

void ATTGEO(const int* entity, const int* geometry, const int* sense, int* ifail) {
    kiCall("ATTGEO", ifail, [&] {
        int tag = needArg(entity);
        Entity& e = need(tag);
        int gt = needArg(geometry);
        Entity& g = need(gt);
        if (e.kind == Kind::Face) {
            if (g.kind != Kind::Surface) fail(FAULT_WRONG_CLASS);
            auto d = detachedSurfaces().find(tag);
            if (geometryDetached(tag) && d != detachedSurfaces().end() && d->second.surface == gt &&
                d->second.negated) {
                // Its own surface, negated since it was detached: the face turns to agree with it.
                if (needArg(sense) != 1) fail(FAULT_NOT_BUILT);
                const DetachedSurface was = d->second;
                attachReversedSurface(tag, was.own, g.surface);
                auto& map = session().geometryTag;
                auto it = map.find(was.own.get());
                if (it != map.end() && it->second == gt) map.erase(it);
            } else if (g.surface != BRep_Tool::Surface(TopoDS::Face(e.shape))) {
                // Another surface: only onto a face whose own one is detached.
                if (!geometryDetached(tag) || d == detachedSurfaces().end()) fail(FAULT_BAD_VALUE);
                attachOtherSurface(tag, gt, needArg(sense), d->second.own, d->second.surface);
            }
            detachedSurfaces().erase(tag);
        } else if (e.kind == Kind::Edge) {
            if (g.kind != Kind::Curve) fail(FAULT_WRONG_CLASS);
            double a, b;
            if (g.curve != BRep_Tool::Curve(TopoDS::Edge(e.shape), a, b)) {
                // Another curve: only onto an edge whose own one is detached.
                if (!geometryDetached(tag)) fail(FAULT_BAD_VALUE);
                attachOtherCurve(tag, gt, needArg(sense));
            }
        } else {
            fail(FAULT_WRONG_CLASS);
        }
        setGeometryDetached(tag, false);  // the entity's own geometry attached again
    });
}

void SIMPEN(const int* body, const int* nopts, const int* opts, int* resultList, int* ifail) {
    kiCall("SIMPEN", ifail, [&] {
        BodyData& b = needBody(needArg(body));
        int n = nopts == nullptr ? 0 : *nopts;
        for (int i = 0; i < n; ++i)
            if (opts == nullptr || opts[i] != SIMPLIFY_GEOMETRY) fail(FAULT_BAD_VALUE);
        // Analytic geometry is already in its simplest form; recognising analytic shapes in
        // free-form geometry is not built.
        for (int f : b.faces) {
            Handle(Geom_Surface) s = unwrapSurface(BRep_Tool::Surface(TopoDS::Face(need(f).shape)));
            if (s->IsKind(STANDARD_TYPE(Geom_BSplineSurface)) || s->IsKind(STANDARD_TYPE(Geom_BezierSurface)))
                fail(FAULT_NOT_BUILT);
        }
        for (int ed : b.edges) {
            double a, c;
            Handle(Geom_Curve) cu = BRep_Tool::Curve(TopoDS::Edge(need(ed).shape), a, c);
            if (!cu.IsNull() && (unwrapCurve(cu)->IsKind(STANDARD_TYPE(Geom_BSplineCurve)) ||
                                 unwrapCurve(cu)->IsKind(STANDARD_TYPE(Geom_BezierCurve))))
                fail(FAULT_NOT_BUILT);
        }
        if (resultList != nullptr) outputList(resultList, LIST_TYPE_TAG);  // nothing changed
    });
}

}  // extern "C"
