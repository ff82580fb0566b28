// Shared parts of the renderers: options, render items, the segment sink, curve records and
// the decoding of view records.
#include "edspsRender.h"

#include "edsps/graphicsTokens.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <Geom2d_Curve.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Circ.hxx>
#include <gp_Elips.hxx>

#include <algorithm>
#include <cmath>

namespace edsps {

namespace {

bool finite(double v) { return std::isfinite(v); }

// Fetches the reals behind an option. A missing list, a list shorter than atLeast or a non-finite
// value is a fault, and values beyond atLeast are checked as well. The result is a reference to
// the list's own storage, not a copy.
const std::vector<double>& realData(int tag, size_t atLeast) {
    if (tag == 0) fail(FAULT_BAD_VALUE);
    const ListData& l = needList(tag, LIST_TYPE_REAL);
    if (l.reals.size() < atLeast) fail(FAULT_BAD_VALUE);
    for (double v : l.reals)
        if (!finite(v)) fail(FAULT_BAD_VALUE);
    return l.reals;
}

}  // namespace

// Applies the tokens in the order given, so where two of them set the same field the later one
// wins: RROPT_PERSPECTIVE followed by RROPT_PARALLEL gives a parallel view.
RenderOptions readRenderOptions(const int* nopts, const int* opts, const int* optData,
                                std::initializer_list<int> allowed) {
    RenderOptions o;
    const int n = needArg(nopts);
    if (n < 0) fail(FAULT_BAD_VALUE);
    if (n > 0 && opts == nullptr) fail(FAULT_NULL_ARGUMENT);
    for (int i = 0; i < n; ++i) {
        const int token = opts[i];
        // Without optData each option gets data 0. Simple switches ignore that, while options that
        // need a list of reals fail in realData.
        const int data = optData == nullptr ? 0 : optData[i];
        if (std::find(allowed.begin(), allowed.end(), token) == allowed.end())
            fail(FAULT_BAD_VALUE);
        switch (token) {
            case RROPT_DRAW_EDGES: o.drawEdges = true; break;
            case RROPT_HIDDEN_PIECES: o.hiddenPieces = true; break;
            case RROPT_PLANAR_HATCH: o.planarHatch = true; break;
            case RROPT_SILHOUETTES: o.silhouettes = true; break;
            case RROPT_PERSPECTIVE: o.perspective = true; break;
            case RROPT_PARALLEL: o.perspective = false; break;
            case RROPT_INSTANCES_HIDE: o.instancesHide = true; break;
            case RROPT_PARAM_HATCH: {
                const auto& r = realData(data, 2);
                if (r[0] <= 0 || r[1] <= 0) fail(FAULT_BAD_VALUE);
                o.paramHatch = true;
                o.du = r[0];
                o.dv = r[1];
                break;
            }
            // The first real is the chord and an optional third, if positive, replaces the default
            // angle; the second is not used. The list {0.1, 0, 0.3} gives chord 0.1 and angle 0.3.
            case RROPT_CURVE_CHORD: {
                const auto& r = realData(data, 1);
                if (r[0] <= 0) fail(FAULT_BAD_VALUE);
                o.chord = r[0];
                if (r.size() >= 3 && r[2] > 0) o.angle = r[2];
                break;
            }
            case RROPT_FACET_SURFACE_CHORD: {
                const auto& r = realData(data, 1);
                if (r[0] <= 0) fail(FAULT_BAD_VALUE);
                o.surfaceChord = r[0];
                // An angle of zero is accepted and means no choice: RRFCET then uses its own
                // default of 0.5. Only a negative angle is a fault.
                if (r.size() >= 2) {
                    if (r[1] < 0) fail(FAULT_BAD_VALUE);
                    o.surfaceAngle = r[1];
                }
                break;
            }
            // The data is checked when given but its value is not kept, since RRFCET sends
            // triangles whatever the limit.
            case RROPT_FACET_MAX_SIDES:
                if (data != 0) realData(data, 1);
                break;
            default: break;  // accepted options that change nothing here
        }
    }
    return o;
}

std::vector<RenderItem> renderItems(const int* entity, const int* transform, bool bodiesOnly) {
    const int tag = needArg(entity);
    const int trsfTag = transform == nullptr ? 0 : *transform;
    std::vector<int> entities;
    bool isList = false;
    Entity& e = need(tag);
    if (e.kind == Kind::List) {
        entities = needList(tag, LIST_TYPE_TAG).ints;
        isList = true;
    } else {
        entities.push_back(tag);
    }
    std::vector<int> transforms;
    // A single transform is repeated for each entity, while a transform list is paired with the
    // entity list by position. A transform list given with a single entity is a fault.
    if (trsfTag != 0) {
        Entity& t = need(trsfTag);
        if (t.kind == Kind::List && isList) transforms = needList(trsfTag, LIST_TYPE_TAG).ints;
        else if (t.kind == Kind::Transform) transforms.assign(entities.size(), trsfTag);
        else fail(FAULT_WRONG_CLASS);
    }
    std::vector<RenderItem> items;
    for (size_t i = 0; i < entities.size(); ++i) {
        Entity& x = need(entities[i]);
        RenderItem item;
        item.entity = entities[i];
        if (x.kind == Kind::Body) item.body = entities[i];
        else if (!bodiesOnly && (x.kind == Kind::Face || x.kind == Kind::Edge)) item.body = x.body;
        else fail(FAULT_WRONG_CLASS);
        item.instance = isList ? int(i + 1) : 0;
        // Entities beyond the end of the transform list, and those paired with tag 0, stay where
        // they are. With three entities and the transforms {t, 0}, only the first one is moved.
        const int tt = i < transforms.size() ? transforms[i] : 0;
        if (tt != 0) item.place = TopLoc_Location(needKind(tt, Kind::Transform).trsf);
        items.push_back(item);
    }
    return items;
}

namespace {

// Unit normal of a face (its sense applied) at parameter t of one of its edges.
bool normalAlong(const TopoDS_Edge& edge, const TopoDS_Face& face, double t, gp_Dir& n) {
    double f, l;
    // The edge's curve in the face's parameter plane turns t straight into (u, v), with no
    // projection onto the surface. Without such a curve no normal can be given, and smoothnessOf
    // reports the edge as sharp.
    Handle(Geom2d_Curve) pc = BRep_Tool::CurveOnSurface(edge, face, f, l);
    if (pc.IsNull()) return false;
    const gp_Pnt2d uv = pc->Value(t);
    BRepAdaptor_Surface s(face, false);
    gp_Pnt p;
    gp_Vec du, dv;
    s.D1(uv.X(), uv.Y(), p, du, dv);
    gp_Vec c = du.Crossed(dv);
    // Where the derivatives vanish or run parallel, as at the pole of a sphere, the cross product
    // has no usable direction and gp_Dir could not be built from it.
    if (c.Magnitude() < 1e-12) return false;
    n = gp_Dir(c);
    if (face.Orientation() == TopAbs_REVERSED) n.Reverse();
    return true;
}

// An edge is tangent only when it lies between two different faces whose normals agree. A free
// edge, an edge shared by three faces and a seam, which lists the same face twice, are all sharp.
// So is an edge whose normals cannot be worked out.
int smoothnessOf(const TopoDS_Edge& edge, const TopTools_IndexedDataMapOfShapeListOfShape& faces) {
    const TopTools_ListOfShape* owners = faces.Seek(edge);
    if (owners == nullptr || owners->Extent() != 2) return SMOOTH_SHARP;
    const TopoDS_Face f1 = TopoDS::Face(owners->First());
    const TopoDS_Face f2 = TopoDS::Face(owners->Last());
    if (f1.IsSame(f2)) return SMOOTH_SHARP;
    double a, b;
    BRep_Tool::Range(edge, a, b);
    // Tangent when the two normals agree at three places along the edge.
    for (double w : {0.25, 0.5, 0.75}) {
        // For an edge range of 0 to 4 the samples are at 1, 2 and 3. The ends are avoided, where a
        // surface may be degenerate, and one sharp sample settles the answer.
        const double t = a + (b - a) * w;
        gp_Dir n1, n2;
        if (!normalAlong(edge, f1, t, n1) || !normalAlong(edge, f2, t, n2)) return SMOOTH_SHARP;
        if (n1.Angle(n2) > 1e-6) return SMOOTH_SHARP;
    }
    return SMOOTH_TANGENT;
}

}  // namespace

// Fills arrays that run in parallel: faces[i] belongs to faceTags[i], and edges[i] and
// edgeSmoothness[i] to edgeTags[i]. Callers index them together, so an entry must be added to each
// array of its group.
ItemTopology itemTopology(const RenderItem& item) {
    ItemTopology t;
    BodyData& b = needBody(item.body);
    Entity& e = need(item.entity);
    if (e.kind == Kind::Body) {
        t.faceTags = b.faces;
        t.edgeTags = b.edges;
        t.shape = b.shape;
    } else if (e.kind == Kind::Face) {
        t.faceTags = {item.entity};
        // Walking the body's edges instead of the face's keeps the kernel order. The break adds an
        // edge once even if the face holds it twice, as with a seam.
        for (int edge : b.edges) {
            const TopoDS_Shape& es = need(edge).shape;
            for (TopExp_Explorer x(e.shape, TopAbs_EDGE); x.More(); x.Next())
                if (x.Current().IsSame(es)) {
                    t.edgeTags.push_back(edge);
                    break;
                }
        }
        t.shape = e.shape;
    } else {
        t.edgeTags = {item.entity};
        t.shape = e.shape;
    }
    TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
    // The map covers the whole body even when a single face or edge is drawn, because smoothness
    // depends on the faces on both sides.
    TopExp::MapShapesAndAncestors(b.shape, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
    for (int f : t.faceTags) t.faces.push_back(TopoDS::Face(need(f).shape.Moved(item.place)));
    for (int ed : t.edgeTags) {
        const TopoDS_Edge edge = TopoDS::Edge(need(ed).shape);
        // Smoothness is worked out before the edge is moved: the map is keyed by shapes as they
        // lie in the body, and a shape with another location would not be found in it.
        t.edgeSmoothness.push_back(smoothnessOf(edge, edgeFaces));
        t.edges.push_back(TopoDS::Edge(edge.Moved(item.place)));
    }
    t.shape = t.shape.Moved(item.place);
    return t;
}

// ---- Segment sink ---------------------------------------------------------------------------

SegmentSink::SegmentSink() : fr_(session().frustrum) {
    // Checked once here, so that open, geometry and close can call through the pointers without
    // testing them.
    if (fr_.goopsg == nullptr || fr_.gosgmt == nullptr || fr_.goclsg == nullptr)
        fail(FAULT_FRUSTRUM);
}

void SegmentSink::check() {
    // A callback's KABORT ends the render; GO_BAD_SEGMENT answers do not.
    if (session().abortRequested) fail(FAULT_NO_MEMORY);
}

// A positive instance number is sent as the segment's only line type entry. Instance 0, a single
// entity, sends no entries and a null pointer.
void SegmentSink::open(int type, int tag, int instance) {
    const int ntags = 1, nlt = instance > 0 ? 1 : 0, ngeom = 0;
    int ifail = 0;
    fr_.goopsg(&type, &ntags, &tag, &ngeom, nullptr, &nlt, instance > 0 ? &instance : nullptr,
               &ifail);
    check();
}

// What count measures depends on the segment: points for a polyline, reals for other curves, and
// for the facets of RRFCET 9 vectors held in 27 reals.
void SegmentSink::geometry(int type, int tag, int count, const double* values,
                           const int* lineTypes, int nLineTypes) {
    const int ntags = 1;
    int ifail = 0;
    fr_.gosgmt(&type, &ntags, &tag, &count, values, &nLineTypes, lineTypes, &ifail);
    check();
}

void SegmentSink::close(int type, int tag) {
    const int ntags = 1, zero = 0;
    int ifail = 0;
    fr_.goclsg(&type, &ntags, &tag, &zero, nullptr, &zero, nullptr, &ifail);
    check();
}

void SegmentSink::curve(int type, int tag, int instance, int code,
                        const std::vector<double>& values, int smoothness, int hatchDraw,
                        const std::vector<gp_Pnt>* boundaries,
                        const std::vector<int>* visibilities) {
    open(type, tag, instance);
    const int lt[LNTP_EDGE_COUNT] = {LINE_CODE_MODEL, code, 0, hatchDraw, smoothness};
    // A polyline of 4 points holds 12 reals and is sent with count 4, while a straight line holds
    // 6 reals and is sent with count 6.
    const int count = code == GEOM_POLYLINE ? int(values.size() / 3) : int(values.size());
    geometry(type, tag, count, values.data(), lt, LNTP_EDGE_COUNT);
    if (boundaries != nullptr && visibilities != nullptr) {
        const int m = int(visibilities->size());
        std::vector<double> pts;
        for (const gp_Pnt& p : *boundaries) pts.insert(pts.end(), {p.X(), p.Y(), p.Z()});
        std::vector<int> vt(*visibilities);
        // The smoothness is repeated once per piece after the visibilities, so the array is twice
        // as long as the count m passed with it. Visibilities {1, 0, 1} with smoothness s become
        // {1, 0, 1, s, s, s}, sent with m = 3.
        vt.insert(vt.end(), size_t(m), smoothness);
        geometry(SEGTYPE_VISIBILITY, tag, int(pts.size()), pts.data(), vt.data(), m);
    }
    close(type, tag);
}

// ---- Curve records --------------------------------------------------------------------------

namespace {

void push(std::vector<double>& v, const gp_XYZ& p) { v.insert(v.end(), {p.X(), p.Y(), p.Z()}); }

// Points of [t0, t1] within chord and angle, the ends exactly curve.Value(t0), Value(t1).
void discretize(const BRepAdaptor_Curve& c, double t0, double t1, double chord, double angle,
                std::vector<double>& out, bool first) {
    // Never finer than a millionth of the piece's rough length: bounded output.
    double rough = 0;
    // Eight straight steps estimate the length. A piece about 50 long then gets a chord of at
    // least 0.00005, however small the one asked for.
    gp_Pnt prev = c.Value(t0);
    for (int i = 1; i <= 8; ++i) {
        gp_Pnt p = c.Value(t0 + (t1 - t0) * i / 8);
        rough += p.Distance(prev);
        prev = p;
    }
    chord = std::max(chord, rough * 1e-6);
    // Neighbouring pieces share a cut point, so only the first piece writes its start; otherwise
    // each cut would appear twice.
    if (first) push(out, c.Value(t0).XYZ());
    if (c.GetType() != GeomAbs_Line) {
        GCPnts_TangentialDeflection d(c, t0, t1, std::max(angle, 0.01), chord, 2);
        // Points 1 and NbPoints are the ends and are skipped. They are written from c.Value
        // instead, so that they equal the caller's own values bit for bit.
        for (int i = 2; i < d.NbPoints(); ++i) push(out, d.Value(i).XYZ());
    }
    push(out, c.Value(t1).XYZ());
}

}  // namespace

bool curveRecord(const BRepAdaptor_Curve& c, double t0, double t1, double chord, double angle,
                 bool forcePolyline, const std::vector<double>& breaks, int& code,
                 std::vector<double>& values) {
    values.clear();
    // Written as a negated comparison so that NaN is refused too. The caller then gets empty
    // values and an unchanged code.
    if (!(t1 - t0 > 1e-12)) return false;
    const GeomAbs_CurveType type = c.GetType();
    // A straight line stays GEOM_LINE even with forcePolyline, and the breaks are then not among
    // its points.
    if (type == GeomAbs_Line) {
        code = GEOM_LINE;
        push(values, c.Value(t0).XYZ());
        push(values, c.Value(t1).XYZ());
        return true;
    }
    if (!forcePolyline && type == GeomAbs_Circle) {
        const gp_Circ ci = c.Circle();
        push(values, ci.Location().XYZ());
        push(values, ci.Axis().Direction().XYZ());
        values.push_back(ci.Radius());
        // A full turn needs no end points: centre, axis and radius make 7 reals. An arc adds its
        // start and end, 13 in all. The small slack keeps a full circle with a rounded range from
        // becoming an arc whose ends coincide.
        if (t1 - t0 >= 2 * M_PI - 1e-9) {
            code = GEOM_CIRCLE;
        } else {
            code = GEOM_ARC;
            push(values, c.Value(t0).XYZ());
            push(values, c.Value(t1).XYZ());
        }
        return true;
    }
    if (!forcePolyline && type == GeomAbs_Ellipse) {
        const gp_Elips el = c.Ellipse();
        push(values, el.Location().XYZ());
        push(values, el.XAxis().Direction().XYZ());
        push(values, el.YAxis().Direction().XYZ());
        values.push_back(el.MajorRadius());
        values.push_back(el.MinorRadius());
        // The same split as for circles: centre, two axes and two radii make 11 reals, and the end
        // points of an arc bring them to 17.
        if (t1 - t0 >= 2 * M_PI - 1e-9) {
            code = GEOM_ELLIPSE;
        } else {
            code = GEOM_ELLIPSE_ARC;
            push(values, c.Value(t0).XYZ());
            push(values, c.Value(t1).XYZ());
        }
        return true;
    }
    code = GEOM_POLYLINE;
    // Only breaks strictly inside the interval become cuts, since one at an end would make an
    // empty piece. For 0 to 2, breaks {0.5, 2, 3} give cuts {0, 0.5, 2}. They are not sorted here,
    // so they must arrive in ascending order.
    std::vector<double> cuts{t0};
    for (double b : breaks)
        if (b > t0 && b < t1) cuts.push_back(b);
    cuts.push_back(t1);
    for (size_t i = 0; i + 1 < cuts.size(); ++i)
        discretize(c, cuts[i], cuts[i + 1], chord, angle, values, i == 0);
    return true;
}

double effectiveChord(const RenderOptions& o, const TopoDS_Shape& shape) {
    if (o.chord > 0) return o.chord;
    Bnd_Box box;
    BRepBndLib::Add(shape, box);
    // An empty box, or one of almost no size, gives no scale to work from, so a fixed chord stands
    // in and the result is always positive. A diagonal of 200 gives 0.2.
    if (box.IsVoid()) return 1e-3;
    const double d = std::sqrt(box.SquareExtent());
    return d > 1e-9 ? d * 1e-3 : 1e-3;
}

// ---- View records ---------------------------------------------------------------------------

ViewFrame decodeView(const double* view, bool perspective) {
    if (view == nullptr) fail(FAULT_NULL_ARGUMENT);
    // This has to come before the rotation test: comparisons with NaN are false, so a NaN entry
    // would pass every check there.
    for (int i = 0; i < 16; ++i)
        if (!finite(view[i])) fail(FAULT_BAD_VALUE);
    // Rows 0..2 hold the view's rotation matrix M, applied to points as p M: its columns are
    // the view x axis, y axis and view direction in model space.
    const gp_XYZ c0(view[0], view[4], view[8]), c1(view[1], view[5], view[9]),
        c2(view[2], view[6], view[10]);
    // A rotation: orthonormal columns; anything else is a degenerate view.
    const double tol = 1e-6;
    // A matrix that also scales is refused: a factor of 2 gives columns of length 2, far outside
    // the tolerance.
    if (std::abs(c0.Modulus() - 1) > tol || std::abs(c1.Modulus() - 1) > tol ||
        std::abs(c2.Modulus() - 1) > tol || std::abs(c0.Dot(c1)) > tol ||
        std::abs(c0.Dot(c2)) > tol || std::abs(c1.Dot(c2)) > tol)
        fail(FAULT_BAD_VALUE);
    ViewFrame v;
    gp_Pnt origin(0, 0, 0);
    if (perspective) {
        // The length of the fourth column is the reciprocal of the viewing distance, so (0, 0,
        // -0.01) gives 100. A zero column has no finite distance and is a fault in a perspective
        // view.
        const gp_XYZ c3(view[3], view[7], view[11]);
        const double inv = c3.Modulus();
        if (!(inv > 1e-300)) fail(FAULT_BAD_VALUE);
        v.perspective = true;
        v.distance = 1 / inv;
        // Columns of the rotation are orthonormal: E = sum (E.cj) cj.
        origin = gp_Pnt((c0 * view[12] + c1 * view[13] + c2 * view[14]).Reversed());
    }
    // In a parallel view the origin stays at (0, 0, 0) and the last row is not used. In
    // perspective, an unrotated view with last row (-1, -2, -3) puts it at (1, 2, 3), and
    // ViewFrame::eye lies the distance away from there along c2.
    v.frame = gp_Ax2(origin, gp_Dir(c2), gp_Dir(c0));
    return v;
}

}  // namespace edsps
