// Planar curve blends: curve reversal and crossings in a plane, sweeps of wire bodies into
// sheets, oriented surfaces and a constant-radius round between two swept sheet faces.
#include "edspsCore.h"
#include "edspsGeomUtil.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI.hxx>
#include <GeomAPI_ExtremaCurveCurve.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomLProp_SLProps.hxx>
#include <GeomProjLib.hxx>
#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2dAPI_ProjectPointOnCurve.hxx>
#include <Geom2d_OffsetCurve.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <ElSLib.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <algorithm>
#include <cmath>
#include <limits>

using namespace edsps;

namespace {
// Handed to the 2D intersector, both for the two pieces in PK_CURVE_intersect_curve and for the
// offset sections in PK_FACE_make_blend.
constexpr double kCrossingTol = 1e-7;
constexpr double kSpaceCrossingTol = 1e-6;  // curves in space closer than this cross

// The interval must be strictly increasing with both ends below 1e99 in size: {0, 4} passes, while
// {2, 2} and {4, 0} do not. A NaN end is refused too, since its comparisons are false.
bool finiteInterval(const PK_INTERVAL_t& i) {
    return i.value[1] > i.value[0] && std::fabs(i.value[0]) < 1e99 && std::fabs(i.value[1]) < 1e99;
}

// The curve piece over [t0, t1] mapped into the plane's frame; fault 9004 when it leaves the plane.
Handle(Geom2d_Curve) inPlane(const Handle(Geom_Curve)& c, double t0, double t1, const gp_Pln& pln) {
    // Nine evenly spaced points, both ends included, stand for the whole piece: over [0, 4] they
    // lie at 0, 0.5, 1 and so on up to 4.
    for (int i = 0; i <= 8; ++i) {
        gp_Pnt p = c->Value(t0 + (t1 - t0) * i / 8.0);
        if (pln.Distance(p) > 1e-6) fail(FAULT_BAD_VALUE);
    }
    Handle(Geom2d_Curve) c2 = GeomAPI::To2d(c, pln);
    if (c2.IsNull()) fail(FAULT_NOT_BUILT);
    // The 2D piece keeps the 3D curve's parameterisation. PK_CURVE_intersect_curve relies on this
    // when it evaluates c1 in space at a parameter found on the 2D piece.
    return new Geom2d_TrimmedCurve(c2, t0, t1);
}

// Serves int arrays as well as reals. An output the caller left null is skipped, and an empty
// result is given as a null pointer. Otherwise the array is allocated through FMALLO by
// callerArray.
template <class T>
void giveReals(const std::vector<T>& v, T** out) {
    if (out != nullptr) *out = v.empty() ? nullptr : callerArray(v);
}

// A face's section curve on the plane normal to the sweep direction.
struct Section {
    // The edge's underlying curve, of which only the range t0 to t1 belongs to the face.
    Handle(Geom_Curve) curve;
    double t0 = 0.0, t1 = 0.0;
    // Signed heights measured from the help point, so low is negative when the face reaches below
    // it.
    double low = 0.0, high = 0.0;  // the face's extent along d
};

// True only for a straight piece parallel to d, in either sense. Parallel ends are not enough: a
// half circle whose chord lies along d has its middle one radius off that line, and the midpoint
// test rejects it. A closed or tiny edge has no usable chord and counts as not running along d.
bool runsAlong(const Handle(Geom_Curve)& c, double t0, double t1, const gp_Dir& d) {
    gp_Pnt p0 = c->Value(t0), p1 = c->Value(t1), pm = c->Value(0.5 * (t0 + t1));
    gp_Vec chord(p0, p1);
    if (chord.Magnitude() < 1e-9) return false;
    gp_Vec side = gp_Vec(p0, pm).Crossed(gp_Vec(d));
    return chord.Crossed(gp_Vec(d)).Magnitude() < 1e-7 * chord.Magnitude() && side.Magnitude() < 1e-7;
}

// The face's edge nearest the plane through help normal to d that does not run along d, and the
// face's extent along d measured from help.
Section sectionOf(const TopoDS_Face& face, const gp_Pnt& help, const gp_Dir& d) {
    // One pass over the edges does two jobs. All edges with a curve widen the extent, but only
    // those not running along d compete to be the section. With help at height 2 on a face swept
    // from 0 to 10, the extent is -2 to 8, and the bottom edge (2 away) wins over the top edge (8
    // away).
    Section s;
    double best = std::numeric_limits<double>::max();
    s.low = std::numeric_limits<double>::max();
    s.high = -s.low;
    for (TopExp_Explorer ex(face, TopAbs_EDGE); ex.More(); ex.Next()) {
        const TopoDS_Edge& e = TopoDS::Edge(ex.Current());
        double t0 = 0.0, t1 = 0.0;
        Handle(Geom_Curve) c = BRep_Tool::Curve(e, t0, t1);
        // Degenerate edges carry no 3D curve and can give neither a height nor a section.
        if (c.IsNull()) continue;
        for (double t : {t0, t1}) {
            // d has unit length, so the dot product is a height in model units. Only the edge ends
            // are measured.
            double h = gp_Vec(help, c->Value(t)).Dot(gp_Vec(d));
            s.low = std::min(s.low, h);
            s.high = std::max(s.high, h);
        }
        // This test must follow the extent update: the edges along d are the ones that span the
        // face's height, though they can't be its section.
        if (runsAlong(c, t0, t1, d)) continue;
        double off = std::fabs(gp_Vec(help, c->Value(0.5 * (t0 + t1))).Dot(gp_Vec(d)));
        // The strict comparison keeps the first edge met when two are equally near.
        if (off < best) {
            best = off;
            s.curve = c;
            s.t0 = t0;
            s.t1 = t1;
        }
    }
    if (s.curve.IsNull()) fail(FAULT_NOT_BUILT);
    return s;
}

// The directions a face may have been swept along: a linear extrusion's or a cylinder's
// direction, or for a plane the directions of its straight edges.
std::vector<gp_Dir> sweepCandidates(const TopoDS_Face& face) {
    Handle(Geom_Surface) surf = BRep_Tool::Surface(face);
    if (auto ext = Handle(Geom_SurfaceOfLinearExtrusion)::DownCast(surf)) return {ext->Direction()};
    if (auto cyl = Handle(Geom_CylindricalSurface)::DownCast(surf)) return {cyl->Axis().Direction()};
    // Other surface types are refused with a fault rather than searched for a direction.
    if (Handle(Geom_Plane)::DownCast(surf).IsNull()) fail(FAULT_NOT_BUILT);
    std::vector<gp_Dir> dirs;
    for (TopExp_Explorer ex(face, TopAbs_EDGE); ex.More(); ex.Next()) {
        double t0 = 0.0, t1 = 0.0;
        Handle(Geom_Curve) c = BRep_Tool::Curve(TopoDS::Edge(ex.Current()), t0, t1);
        if (c.IsNull()) continue;
        gp_Vec v(c->Value(t0), c->Value(t1));
        // The length check comes first because gp_Dir throws on a null vector. Tested against its
        // own chord, runsAlong amounts to a straightness test. A rectangular face yields four
        // directions, in two parallel pairs; a planar face without straight edges yields none, and
        // commonSweepDirection then faults.
        if (v.Magnitude() > 1e-9 && runsAlong(c, t0, t1, gp_Dir(v))) dirs.emplace_back(v);
    }
    return dirs;
}

// The one direction both faces were swept along.
gp_Dir commonSweepDirection(const TopoDS_Face& f1, const TopoDS_Face& f2) {
    // The first parallel pair wins, in the edge order of f1. IsParallel also accepts opposite
    // directions, so the result takes its sense from f1, and that sense sets the sign of the
    // heights and the cylinder's axis in PK_FACE_make_blend.
    const std::vector<gp_Dir> a = sweepCandidates(f1), b = sweepCandidates(f2);
    for (const gp_Dir& x : a)
        for (const gp_Dir& y : b)
            if (x.IsParallel(y, 1e-7)) return x;
    fail(FAULT_NOT_BUILT);
}

// The face normal (with the face's orientation) at the face point nearest p.
gp_Vec faceNormalAt(const TopoDS_Face& face, const gp_Pnt& p) {
    // The point is projected onto the face's whole surface, not onto its trimmed area, so the foot
    // may lie outside the face's boundary.
    Handle(Geom_Surface) surf = BRep_Tool::Surface(face);
    GeomAPI_ProjectPointOnSurf proj(p, surf);
    if (proj.NbPoints() == 0) fail(FAULT_ALGORITHM);
    double u = 0.0, v = 0.0;
    proj.LowerDistanceParameters(u, v);
    GeomLProp_SLProps props(surf, u, v, 1, 1e-9);
    if (!props.IsNormalDefined()) fail(FAULT_ALGORITHM);
    gp_Vec n(props.Normal());
    // The surface normal ignores how the face uses the surface; a reversed face points the other
    // way.
    return face.Orientation() == TopAbs_REVERSED ? -n : n;
}

// The section offset by the radius to the side the sense asks (1: against the face normal).
Handle(Geom2d_Curve) offsetSection(const TopoDS_Face& face, const Section& s, const gp_Pln& pln,
                                   double radius, bool behind, Handle(Geom2d_Curve)& section2d) {
    // The section edge may lie at another height than the help point, so it is flattened along the
    // sweep direction first. The last argument asks to keep the parameterisation, so that the
    // middle parameter below means the same spot on the flat curve and on the 3D edge.
    Handle(Geom_Curve) flat = GeomProjLib::ProjectOnPlane(new Geom_TrimmedCurve(s.curve, s.t0, s.t1),
                                                          new Geom_Plane(pln), pln.Axis().Direction(), true);
    if (flat.IsNull()) fail(FAULT_ALGORITHM);
    section2d = GeomAPI::To2d(flat, pln);
    if (section2d.IsNull()) fail(FAULT_ALGORITHM);
    const double tm = 0.5 * (section2d->FirstParameter() + section2d->LastParameter());
    gp_Pnt2d pm;
    gp_Vec2d tan;
    section2d->D1(tm, pm, tan);
    gp_Vec n3 = faceNormalAt(face, s.curve->Value(0.5 * (s.t0 + s.t1)));
    if (behind) n3.Reverse();
    // The wanted side in the plane's own axes. Its component along the sweep direction drops out.
    gp_Vec2d want(n3.Dot(gp_Vec(pln.XAxis().Direction())), n3.Dot(gp_Vec(pln.YAxis().Direction())));
    gp_Vec2d right(tan.Y(), -tan.X());  // Geom2d_OffsetCurve's positive side
    // The sign picks the side. With tangent (1, 0) the positive side is (0, -1); if the wanted
    // normal is (0, 1) the dot product is -1, and the offset is -radius, which moves the curve
    // towards (0, 1).
    return new Geom2d_OffsetCurve(section2d, want.Dot(right) >= 0.0 ? radius : -radius);
}

// Crossings of two curve pieces in space: where they come within kSpaceCrossingTol of each
// other (the extrema between them, and each piece's ends on the other), one per parameter on
// the first piece.
struct SpaceCrossing {
    // Parameters on the first and second piece; the point is evaluated on the first.
    double t1, t2;
    gp_Pnt p;
};
std::vector<SpaceCrossing> spaceCrossings(const Handle(Geom_Curve)& c1, const PK_INTERVAL_t& i1,
                                          const Handle(Geom_Curve)& c2, const PK_INTERVAL_t& i2) {
    Handle(Geom_TrimmedCurve) a = new Geom_TrimmedCurve(c1, i1.value[0], i1.value[1], true, true);
    Handle(Geom_TrimmedCurve) b = new Geom_TrimmedCurve(c2, i2.value[0], i2.value[1], true, true);
    std::vector<SpaceCrossing> out;
    // Candidates come from several searches that can find the same spot, so one is dropped when
    // its first parameter or its position matches a crossing already held. The distance test comes
    // first because an extremum may also be a place where the curves merely pass near each other,
    // or are farthest apart.
    auto add = [&](double t1, double t2) {
        const gp_Pnt p = a->Value(t1);
        if (p.Distance(b->Value(t2)) > kSpaceCrossingTol) return;
        for (const SpaceCrossing& x : out)
            if (std::fabs(x.t1 - t1) < 1e-9 || x.p.Distance(p) < kSpaceCrossingTol) return;
        out.push_back({t1, t2, p});
    };
    GeomAPI_ExtremaCurveCurve ext(a, b);
    // Parallel curves have no isolated extrema to read. Their contacts come from the end
    // projections below: collinear pieces covering 0 to 4 and 2 to 6 of one line give two
    // crossings, at 2 and at 4.
    if (!ext.IsParallel())
        for (int i = 1; i <= ext.NbExtrema(); ++i) {
            double t1 = 0.0, t2 = 0.0;
            ext.Parameters(i, t1, t2);
            add(t1, t2);
        }
    // An end resting on the other piece need not show up as an extremum, so the ends of both
    // pieces are projected as well.
    for (double t : {a->FirstParameter(), a->LastParameter()}) {
        GeomAPI_ProjectPointOnCurve pr(a->Value(t), b);
        for (int i = 1; i <= pr.NbPoints(); ++i) add(t, pr.Parameter(i));
    }
    for (double t : {b->FirstParameter(), b->LastParameter()}) {
        GeomAPI_ProjectPointOnCurve pr(b->Value(t), a);
        for (int i = 1; i <= pr.NbPoints(); ++i) add(pr.Parameter(i), t);
    }
    return out;
}

// Looks for a perpendicular foot of centre on c at distance radius, within 1e-6, and takes the
// first that fits. foot is left untouched when none does.
bool footOn(const Handle(Geom2d_Curve)& c, const gp_Pnt2d& centre, double radius, gp_Pnt2d& foot) {
    Geom2dAPI_ProjectPointOnCurve proj(centre, c);
    for (int i = 1; i <= proj.NbPoints(); ++i)
        if (std::fabs(proj.Distance(i) - radius) < 1e-6) {
            foot = proj.Point(i);
            return true;
        }
    return false;
}
} // namespace

// The original curve is not changed; the reversed copy gets its own tag, with no owning body.
PK_ERROR_code_t PK_CURVE_make_curve_reversed(PK_ENTITY_t curve, PK_ENTITY_t* reversed) {
    return guarded("PK_CURVE_make_curve_reversed", true, [&] {
        Handle(Geom_Curve) c = needCurve(curve);
        PK_ENTITY_t& out = needArg(reversed);
        out = geometryTagFor(c->Reversed(), 0, false);
    });
}

// Parameters are the same in both interfaces, so the value passes through. The curve is looked up
// only to fault on a bad tag.
PK_ERROR_code_t PK_CURVE_convert_parm_to_ki(PK_ENTITY_t curve, double t, double* ki_t) {
    return guarded("PK_CURVE_convert_parm_to_ki", true, [&] {
        needCurve(curve);
        needArg(ki_t) = t;
    });
}

PK_ERROR_code_t PK_CURVE_intersect_curve(PK_ENTITY_t curve1, PK_INTERVAL_t interval1, PK_ENTITY_t curve2,
                                         PK_INTERVAL_t interval2, const PK_CURVE_intersect_curve_o_t* options,
                                         int* n_crossings, double** points, double** params1, double** params2,
                                         int** kinds) {
    return guarded("PK_CURVE_intersect_curve", true, [&] {
        Handle(Geom_Curve) c1 = needCurve(curve1), c2 = needCurve(curve2);
        const PK_CURVE_intersect_curve_o_t& o = needArg(options);
        needArg(n_crossings);
        // A plane is required for the in-plane version. The in-space version may also name one,
        // and then takes the planar route below.
        const bool inSpace = o.version == CURVE_INTERSECT_IN_SPACE && o.plane == 0;
        if ((o.version != CURVE_INTERSECT_IN_PLANE && o.version != CURVE_INTERSECT_IN_SPACE) ||
            (o.plane == 0 && !inSpace) || !finiteInterval(interval1) || !finiteInterval(interval2))
            fail(FAULT_BAD_VALUE);
        struct Hit { double t1, t2; gp_Pnt p; };
        std::vector<Hit> hits;
        // Sorts the hits by parameter on the first curve and hands them over, with three reals per
        // hit in points. The count is written last, after the allocations that may fault.
        auto give = [&] {
            std::sort(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) { return x.t1 < y.t1; });
            std::vector<double> pts, t1s, t2s;
            std::vector<int> ks;
            for (const Hit& h : hits) {
                pts.insert(pts.end(), {h.p.X(), h.p.Y(), h.p.Z()});
                t1s.push_back(h.t1);
                t2s.push_back(h.t2);
                ks.push_back(CURVE_CROSSING_POINT);
            }
            giveReals(pts, points);
            giveReals(t1s, params1);
            giveReals(t2s, params2);
            giveReals(ks, kinds);
            *n_crossings = int(hits.size());
        };
        if (inSpace) {
            for (const SpaceCrossing& x : spaceCrossings(c1, interval1, c2, interval2))
                hits.push_back({x.t1, x.t2, x.p});
            give();
            return;
        }
        Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(needSurface(o.plane));
        // Only a surface stored as a plain plane is accepted.
        if (plane.IsNull()) fail(FAULT_WRONG_CLASS);
        const gp_Pln pln = plane->Pln();
        Handle(Geom2d_Curve) a = inPlane(c1, interval1.value[0], interval1.value[1], pln);
        Handle(Geom2d_Curve) b = inPlane(c2, interval2.value[0], interval2.value[1], pln);
        Geom2dAPI_InterCurveCurve inter(a, b, kCrossingTol);
        auto add = [&](const gp_Pnt2d& p2) {
            Geom2dAPI_ProjectPointOnCurve pa(p2, a), pb(p2, b);
            double ta = 0.0, tb = 0.0;
            // Ends touching are matched to the ends directly: the projection may miss them.
            auto param = [&](const Handle(Geom2d_Curve)& c, Geom2dAPI_ProjectPointOnCurve& pr, double& t) {
                // Starts from the nearer end and lets a projection replace it only when strictly
                // closer, so an end wins a tie.
                double best = std::numeric_limits<double>::max();
                for (double e : {c->FirstParameter(), c->LastParameter()})
                    if (c->Value(e).Distance(p2) < best) { best = c->Value(e).Distance(p2); t = e; }
                for (int i = 1; i <= pr.NbPoints(); ++i)
                    if (pr.Distance(i) < best) { best = pr.Distance(i); t = pr.Parameter(i); }
            };
            param(a, pa, ta);
            param(b, pb, tb);
            // Hits are compared by parameter on the first curve alone, so a point where that curve
            // crosses itself can give two.
            for (const Hit& h : hits)
                if (std::fabs(h.t1 - ta) < 1e-9) return;
            hits.push_back({ta, tb, c1->Value(ta)});
        };
        for (int i = 1; i <= inter.NbPoints(); ++i) add(inter.Point(i));
        // Where the curves overlap along a stretch, a single crossing is reported, at the
        // stretch's start on the first curve.
        for (int i = 1; i <= inter.NbSegments(); ++i) {
            Handle(Geom2d_Curve) s1, s2;
            inter.Segment(i, s1, s2);
            add(s1->Value(s1->FirstParameter()));
        }
        give();
    });
}

PK_ERROR_code_t PK_BODY_sweep(PK_ENTITY_t body, const double vector[3], PK_ENTITY_t* sheet) {
    return guarded("PK_BODY_sweep", true, [&] {
        const BodyData& b = needBody(body);
        if (b.type != BODY_TYPE_WIRE) fail(FAULT_WRONG_CLASS);
        if (vector == nullptr) fail(FAULT_NULL_ARGUMENT);
        PK_ENTITY_t& out = needArg(sheet);
        gp_Vec v(vector[0], vector[1], vector[2]);
        if (v.Magnitude() < 1e-8) fail(FAULT_BAD_VALUE);
        // The last argument copies the wire's geometry, so the new sheet does not share it with
        // the wire body, which stays as it was.
        BRepPrimAPI_MakePrism prism(b.shape, v, Standard_True);
        if (!prism.IsDone()) fail(FAULT_ALGORITHM);
        out = makeBody(prism.Shape());
    });
}

PK_ERROR_code_t PK_FACE_ask_oriented_surf(PK_ENTITY_t face, PK_ENTITY_t* surface, PK_LOGICAL_t* orientation) {
    return guarded("PK_FACE_ask_oriented_surf", true, [&] {
        Entity& f = needKind(face, Kind::Face);
        PK_ENTITY_t& s = needArg(surface);
        PK_LOGICAL_t& o = needArg(orientation);
        s = faceSurfaceTag(f);
        // 1 when the face's normal agrees with that of the surface returned, 0 when it is opposed.
        o = f.shape.Orientation() == TopAbs_REVERSED ? 0 : 1;
    });
}

PK_ERROR_code_t PK_SURF_parameterise_vector(PK_ENTITY_t surface, const double point[3], double uv[2]) {
    return guarded("PK_SURF_parameterise_vector", true, [&] {
        Handle(Geom_Surface) s = needSurface(surface);
        if (point == nullptr || uv == nullptr) fail(FAULT_NULL_ARGUMENT);
        GeomAPI_ProjectPointOnSurf proj(toPnt(point), s);
        if (proj.NbPoints() == 0) fail(FAULT_ALGORITHM);
        // The point need not lie on the surface: the parameters are those of the nearest foot. uv
        // is written only once a foot exists.
        proj.LowerDistanceParameters(uv[0], uv[1]);
    });
}

PK_ERROR_code_t PK_SURF_eval_with_normal(PK_ENTITY_t surface, const double uv[2], int n_u_derivs, int n_v_derivs,
                                         PK_LOGICAL_t, double point[3], double normal[3]) {
    return guarded("PK_SURF_eval_with_normal", true, [&] {
        Handle(Geom_Surface) s = needSurface(surface);
        if (uv == nullptr || point == nullptr || normal == nullptr) fail(FAULT_NULL_ARGUMENT);
        // Only the point and normal are delivered, so a request for derivatives is refused.
        if (n_u_derivs != 0 || n_v_derivs != 0) fail(FAULT_BAD_VALUE);
        // The normal is built from first derivatives, hence order 1. It is the surface's own
        // normal, with no face orientation applied, unlike in faceNormalAt.
        GeomLProp_SLProps props(s, uv[0], uv[1], 1, 1e-9);
        if (!props.IsNormalDefined()) fail(FAULT_ALGORITHM);
        const gp_Pnt& p = props.Value();
        const gp_Dir& n = props.Normal();
        point[0] = p.X(), point[1] = p.Y(), point[2] = p.Z();
        normal[0] = n.X(), normal[1] = n.Y(), normal[2] = n.Z();
    });
}

PK_ERROR_code_t PK_FACE_make_blend(int n_faces1, const PK_ENTITY_t* faces1, int n_faces2, const PK_ENTITY_t* faces2,
                                   PK_LOGICAL_t sense1, PK_LOGICAL_t sense2, const PK_FACE_make_blend_o_t* options,
                                   int* n_bodies, PK_ENTITY_t** bodies, int* status) {
    return guarded("PK_FACE_make_blend", true, [&] {
        const PK_FACE_make_blend_o_t& o = needArg(options);
        if (faces1 == nullptr || faces2 == nullptr) fail(FAULT_NULL_ARGUMENT);
        needArg(n_bodies);
        needArg(status);
        // Only one face a side and one set of options is supported. Writing the radius test as a
        // negated comparison also refuses NaN.
        if (n_faces1 != 1 || n_faces2 != 1 || o.version != 2 || !(o.radius > 0.0) ||
            o.shape != BLEND_SHAPE_ROUND || o.size_kind != BLEND_SIZE_RADIUS ||
            o.radius_kind != BLEND_RADIUS_CONSTANT || o.walls != BLEND_WALLS_NONE || o.trim != BLEND_TRIM_NONE ||
            o.output != BLEND_OUTPUT_SHEET)
            fail(FAULT_BAD_VALUE);
        for (const PK_blend_side_o_t& side : o.sides)
            if (side.kind != BLEND_SIDE_FACE) fail(FAULT_BAD_VALUE);
        const TopoDS_Face f1 = TopoDS::Face(needKind(faces1[0], Kind::Face).shape);
        const TopoDS_Face f2 = TopoDS::Face(needKind(faces2[0], Kind::Face).shape);
        const gp_Dir d = commonSweepDirection(f1, f2);
        const gp_Pnt help = toPnt(o.help_point);
        // The help point becomes the origin of the 2D frame; the search for the nearest centre and
        // the heights from sectionOf both depend on that.
        const gp_Pln pln(help, d);
        const Section s1 = sectionOf(f1, help, d), s2 = sectionOf(f2, help, d);
        Handle(Geom2d_Curve) c1, c2;
        Handle(Geom2d_Curve) off1 = offsetSection(f1, s1, pln, o.radius, sense1 != 0, c1);
        Handle(Geom2d_Curve) off2 = offsetSection(f2, s2, pln, o.radius, sense2 != 0, c2);
        // Finding no round is an ordinary outcome, not a fault: the call succeeds with zero bodies
        // and this status.
        auto noRound = [&] {
            *n_bodies = 0;
            if (bodies != nullptr) *bodies = nullptr;
            *status = BLEND_STATUS_NO_ROUND;
        };
        // A round's centre lies one radius from both sections, so it is where the two offsets
        // cross. For sections along the x and y axes and radius 2, offset into the first quadrant,
        // the centre is (2, 2) with feet (2, 0) and (0, 2).
        Geom2dAPI_InterCurveCurve inter(off1, off2, kCrossingTol);
        gp_Pnt2d centre, foot1, foot2;
        double best = std::numeric_limits<double>::max();
        bool found = false;
        for (int i = 1; i <= inter.NbPoints(); ++i) {
            gp_Pnt2d c = inter.Point(i), a, b;
            // A crossing counts only if the circle about it touches both sections; of those that
            // do, the one nearest the help point is kept.
            if (!footOn(c1, c, o.radius, a) || !footOn(c2, c, o.radius, b)) continue;
            double dist = c.Distance(gp_Pnt2d(0.0, 0.0));
            if (dist < best) {
                best = dist;
                centre = c, foot1 = a, foot2 = b;
                found = true;
            }
        }
        if (!found) return noRound();
        // The round covers just the heights the faces share: extents of -2 to 8 and 0 to 10 give 0
        // to 8.
        const double low = std::max(s1.low, s2.low), high = std::min(s1.high, s2.high);
        if (!(high - low > 1e-8)) return noRound();
        auto to3d = [&](const gp_Pnt2d& p) { return ElSLib::Value(p.X(), p.Y(), pln); };
        const gp_Pnt axisPoint = to3d(centre);
        // Points the cylinder's zero angle at the first foot, so the arc is measured from there.
        const gp_Vec x(axisPoint, to3d(foot1));
        const gp_Ax3 frame(axisPoint, d, gp_Dir(x));
        Handle(Geom_CylindricalSurface) cyl = new Geom_CylindricalSurface(frame, o.radius);
        // Has the same length as x, since d is a unit vector at right angles to it, so atan2 below
        // needs no scaling.
        const gp_Vec y = gp_Vec(d).Crossed(x);
        const gp_Vec to2(axisPoint, to3d(foot2));
        double a2 = std::atan2(to2.Dot(y), to2.Dot(x));
        if (a2 < 0.0) a2 += 2.0 * M_PI;
        // Takes the shorter of the two arcs between the feet. In the example with centre (2, 2)
        // and d towards the viewer, the second foot is at 3π/2, so the face spans 3π/2 to 2π, a
        // quarter turn, rather than the three quarters from 0.
        const double u0 = a2 <= M_PI ? 0.0 : a2, u1 = a2 <= M_PI ? a2 : 2.0 * M_PI;
        if (!(u1 - u0 > 1e-9)) return noRound();
        // The heights can serve as the v range directly because the axis point lies in the plane
        // through the help point and v runs along d.
        BRepBuilderAPI_MakeFace mk(cyl, u0, u1, low, high, 1e-7);
        if (!mk.IsDone()) fail(FAULT_ALGORITHM);
        const int blend = makeBody(mk.Face());
        *n_bodies = 1;
        if (bodies != nullptr) *bodies = callerArray(std::vector<int>{blend});
        *status = BLEND_STATUS_MADE;
    });
}
