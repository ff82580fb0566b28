// Sweep family: SWEENT (linear) and SWIENT (revolution) of a sheet's face, of a wire or of a
// face of a solid, in place. The swept face (with its edges and vertices) keeps its tags at the
// far end; the start cap (or, for a face of a solid, the edges where the new piece meets the
// solid) and the side faces are new. The side faces are reported in the profile's edge order.
#include "edspsStateSeam.h"
#include "edspsSizeBox.h"
#include "edsps/ki.h"

#include <BRepBndLib.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <Bnd_Box.hxx>
#include <BRepCheck_Face.hxx>
#include <BRepCheck_Wire.hxx>
#include <ElSLib.hxx>
#include <Precision.hxx>
#include <gp_Pln.hxx>
#include <gp_Pnt2d.hxx>
#include <gp_Vec2d.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepTools_History.hxx>
#include <BRepTools_ReShape.hxx>
#include <BRep_Builder.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <BRep_Tool.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <Geom_Plane.hxx>
#include <GeomLib_IsPlanarSurface.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Ax1.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <optional>
#include <vector>
#include <cmath>

namespace edsps {
namespace {

// Sweep history: a profile entity's image is its copy at the far end.
template <class Maker>
class SweepHistory : public ShapeHistory {
public:
    explicit SweepHistory(Maker& m) : maker_(m) {}
    void images(const TopoDS_Shape& old, std::vector<TopoDS_Shape>& out) const override {
        TopoDS_Shape top = maker_.LastShape(old);
        if (!top.IsNull()) out.push_back(top);
    }

private:
    Maker& maker_;
};

// A face of a solid swept outwards: the new piece's side faces and far cap replace the face in
// the solid's shell, so the solid grows from that face. Only the face's own entities carry over
// to the far end (sub-shapes of other faces have no image in the sweep).
template <class Maker>
class CapSweepHistory : public ShapeHistory {
public:
    CapSweepHistory(Maker& m, const TopoDS_Shape& cap) : maker_(m) { TopExp::MapShapes(cap, capShapes_); }
    void images(const TopoDS_Shape& old, std::vector<TopoDS_Shape>& out) const override {
        if (!capShapes_.Contains(old)) return;
        TopoDS_Shape top = maker_.LastShape(old);
        if (!top.IsNull()) out.push_back(top);
    }

private:
    Maker& maker_;
    TopTools_IndexedMapOfShape capShapes_;
};

struct Profile {
    int body = 0;
    TopoDS_Shape shape;  // the face of a one-face sheet, the wire body's shape, or a solid's face
    int resultType = 0;  // a sheet becomes a solid, a wire a sheet; a solid stays one
    bool capOfSolid = false;
    std::vector<int> edges;  // the swept edges in kernel order
};

// The face as the solid holds it (with its orientation in the solid's shell).
TopoDS_Shape faceInSolid(const TopoDS_Shape& solid, const TopoDS_Shape& face) {
    for (TopExp_Explorer ex(solid, TopAbs_FACE); ex.More(); ex.Next())
        if (ex.Current().IsSame(face)) return ex.Current();
    return TopoDS_Shape();
}

Profile profileOf(int tag) {
    Entity& e = need(tag);
    const int faceTag = e.kind == Kind::Face ? tag : 0;
    if (e.kind == Kind::Face) tag = e.body;
    BodyData& b = needBody(tag);
    Profile p;
    p.body = tag;
    p.edges = b.edges;
    if (faceTag != 0 && b.type == BODY_TYPE_SOLID) {
        p.shape = faceInSolid(b.shape, need(faceTag).shape);
        if (p.shape.IsNull()) fail(FAULT_NOT_BUILT);
        p.resultType = BODY_TYPE_SOLID;
        p.capOfSolid = true;
        TopTools_IndexedMapOfShape own;
        TopExp::MapShapes(p.shape, TopAbs_EDGE, own);
        p.edges.clear();
        for (int ed : b.edges)
            if (own.Contains(need(ed).shape)) p.edges.push_back(ed);
    } else if (b.type == BODY_TYPE_SHEET && b.faces.size() == 1) {
        p.shape = need(b.faces.front()).shape;
        p.resultType = BODY_TYPE_SOLID;
    } else if (b.type == BODY_TYPE_WIRE) {
        p.shape = b.shape;
        p.resultType = BODY_TYPE_SHEET;
    } else {
        fail(b.type == BODY_TYPE_SHEET ? FAULT_NOT_BUILT : FAULT_WRONG_CLASS);
    }
    return p;
}

void checkOutputs(int* lateralList, int* sourceList, int* count, int* state) {
    if (needArg(lateralList) != 0) needList(*lateralList, LIST_TYPE_TAG);
    if (needArg(sourceList) != 0) needList(*sourceList, LIST_TYPE_TAG);
    needArg(count);
    needArg(state);
}

// A linear sweep that would make flat faces: the vector lies in the plane of a planar profile
// face, or runs along a straight profile edge of a wire.
bool degenerateLinear(const Profile& p, const gp_Vec& v) {
    gp_Dir d(v);
    if (p.shape.ShapeType() == TopAbs_FACE) {
        Handle(Geom_Surface) s = BRep_Tool::Surface(TopoDS::Face(p.shape));
        GeomLib_IsPlanarSurface planar(s, 1e-7);
        return planar.IsPlanar() && std::abs(planar.Plan().Axis().Direction().Dot(d)) < 1e-9;
    }
    for (TopExp_Explorer ex(p.shape, TopAbs_EDGE); ex.More(); ex.Next()) {
        BRepAdaptor_Curve c(TopoDS::Edge(ex.Current()));
        if (c.GetType() == GeomAbs_Line && c.Line().Direction().IsParallel(d, 1e-9)) return true;
    }
    return false;
}

// The side face a full turn made from a profile edge when Open CASCADE's history leaves it out
// (a planar ring, which keeps no seam): the one face bounded by the circles of both its ends.
template <class Maker>
TopTools_ListOfShape fullTurnFaceOf(Maker& maker, const TopoDS_Shape& edge,
                                    const TopTools_IndexedDataMapOfShapeListOfShape& edgeFaces) {
    TopTools_ListOfShape out;
    TopoDS_Vertex v0, v1;
    TopExp::Vertices(TopoDS::Edge(edge), v0, v1);
    std::vector<TopoDS_Shape> common;
    bool first = true;
    for (const TopoDS_Vertex& v : {v0, v1}) {
        if (v.IsNull()) return out;
        const TopTools_ListOfShape& circles = maker.Generated(v);
        std::vector<TopoDS_Shape> faces;
        for (TopTools_ListOfShape::Iterator c(circles); c.More(); c.Next())
            if (const TopTools_ListOfShape* fs = edgeFaces.Seek(c.Value()))
                for (TopTools_ListOfShape::Iterator f(*fs); f.More(); f.Next()) faces.push_back(f.Value());
        if (first) {
            common = faces;
            first = false;
            continue;
        }
        std::vector<TopoDS_Shape> both;
        for (const TopoDS_Shape& f : common)
            for (const TopoDS_Shape& g : faces)
                if (f.IsSame(g)) both.push_back(f);
        common = both;
    }
    if (common.size() == 1) out.Append(common.front());
    return out;
}

// The side face of each profile edge of a face swept along a vector into a new solid, found from
// the result: with the profile kept as the start cap, the one other face that holds the edge is
// the face the edge made. Empty when the profile uses an edge twice (a seam) or has a degenerate
// edge, or when an edge is not held by exactly one such face; the maker's history answers then.
std::vector<TopoDS_Shape> prismSideFaces(const TopoDS_Shape& profile, const std::vector<TopoDS_Shape>& edges,
                                         const TopoDS_Shape& result) {
    TopTools_IndexedMapOfShape index;
    for (const TopoDS_Shape& e : edges) index.Add(e);
    std::vector<char> used(edges.size(), 0);
    for (TopoDS_Iterator w(profile); w.More(); w.Next())
        for (TopoDS_Iterator ex(w.Value()); ex.More(); ex.Next()) {
            const int i = ex.Value().ShapeType() == TopAbs_EDGE ? index.FindIndex(ex.Value()) : 0;
            if (i == 0 || used[size_t(i) - 1] != 0 || BRep_Tool::Degenerated(TopoDS::Edge(ex.Value()))) return {};
            used[size_t(i) - 1] = 1;  // a seam is used twice
        }
    std::vector<TopoDS_Shape> side(edges.size());
    for (TopExp_Explorer fx(result, TopAbs_FACE); fx.More(); fx.Next()) {
        if (fx.Current().IsSame(profile)) continue;
        for (TopoDS_Iterator w(fx.Current()); w.More(); w.Next())
            for (TopoDS_Iterator ex(w.Value()); ex.More(); ex.Next()) {
                const int i = index.FindIndex(ex.Value());
                if (i == 0) continue;
                TopoDS_Shape& slot = side[size_t(i) - 1];
                if (!slot.IsNull() && !slot.IsSame(fx.Current())) return {};
                slot = fx.Current();
            }
    }
    for (const TopoDS_Shape& f : side)
        if (f.IsNull()) return {};
    return side;
}

// Commits a sweep and fills the outputs: side faces in the profile's edge order, each with the
// edge it came from (that edge's tag now names its copy at the far end, or, after a full turn,
// the hidden seam of its side face).
template <class Maker>
void commitSweep(const Profile& p, Maker& maker, const TopoDS_Shape& result, int* lateralList, int* sourceList,
                 int* count, int* state, bool fullTurn = false, bool prismOfFace = false) {
    BodyData& b = needBody(p.body);
    std::vector<int> sourceEdges = p.edges;  // kernel order of the profile's edges
    std::vector<TopoDS_Shape> oldEdgeShapes;
    for (int ed : sourceEdges) oldEdgeShapes.push_back(need(ed).shape);
    // A full turn closes each side face on the profile edge it came from: that edge becomes the
    // face's seam, which is not shown but keeps the edge's tag and attributes.
    // An edge the result does not hold (a planar ring has no seam) stays as it was, hidden,
    // until the body next changes.
    std::vector<std::pair<int, TopoDS_Shape>> seams;
    TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
    if (fullTurn) {
        TopExp::MapShapesAndUniqueAncestors(result, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
        VisibleTopology shown = visibleTopology(result);
        for (size_t i = 0; i < sourceEdges.size(); ++i) {
            TopoDS_Shape seam = maker.LastShape(oldEdgeShapes[i]);
            if (seam.IsNull() || seam.ShapeType() != TopAbs_EDGE || !edgeFaces.Contains(seam))
                seam = oldEdgeShapes[i];
            bool isShown = false;
            for (const TopoDS_Shape& e : shown.edges) isShown = isShown || e.IsSame(seam);
            if (!isShown) seams.emplace_back(sourceEdges[i], seam);
        }
    }
    const std::vector<int> edgesBefore = b.edges;
    for (auto& [tag, seam] : seams) b.edges.erase(std::find(b.edges.begin(), b.edges.end(), tag));
    SweepHistory<Maker> history(maker);
    // The cap's own entities are mapped only when a face of a solid is swept.
    std::optional<CapSweepHistory<Maker>> capHistory;
    if (p.capOfSolid) capHistory.emplace(maker, p.shape);
    CommitRequest req;
    req.body = p.body;
    req.lumps.push_back(result);
    req.history = p.capOfSolid ? static_cast<const ShapeHistory*>(&*capHistory) : &history;
    req.historyFirst = true;
    req.resultType = p.resultType;
    try {
        commit(req);
    } catch (...) {
        needBody(p.body).edges = edgesBefore;
        throw;
    }
    for (auto& [tag, seam] : seams) {
        need(tag).shape = seam;
        needBody(p.body).seams.push_back(tag);
    }
    ListData& lat = outputList(lateralList, LIST_TYPE_TAG);
    ListData& src = outputList(sourceList, LIST_TYPE_TAG);
    int made = 0;
    // Reading the result's faces costs less than asking the maker edge by edge.
    const std::vector<TopoDS_Shape> sides =
        prismOfFace ? prismSideFaces(p.shape, oldEdgeShapes, result) : std::vector<TopoDS_Shape>();
    for (size_t i = 0; i < sourceEdges.size(); ++i) {
        auto take = [&](const TopoDS_Shape& generated) {
            int face = tagOfShape(p.body, generated);
            if (face == 0 || need(face).kind != Kind::Face) return;
            lat.ints.push_back(face);
            src.ints.push_back(find(sourceEdges[i]) ? sourceEdges[i] : 0);
            ++made;
        };
        if (!sides.empty()) {
            take(sides[i]);
            continue;
        }
        // The maker's own list, read before the maker is asked anything else.
        const TopTools_ListOfShape* gen = &maker.Generated(oldEdgeShapes[i]);
        TopTools_ListOfShape turned;
        if (gen->IsEmpty() && fullTurn) {
            turned = fullTurnFaceOf(maker, oldEdgeShapes[i], edgeFaces);
            gen = &turned;
        }
        for (TopTools_ListOfShape::Iterator it(*gen); it.More(); it.Next()) take(it.Value());
    }
    *count = made;
    *state = SWEEP_OK;
}

// A straight profile edge as a segment in the face's plane, with its vertices.
struct Segment {
    gp_Pnt2d a, b;
    TopoDS_Vertex va, vb;
};

double cross(const gp_Pnt2d& o, const gp_Pnt2d& p, const gp_Pnt2d& q) {
    return (p.X() - o.X()) * (q.Y() - o.Y()) - (p.Y() - o.Y()) * (q.X() - o.X());
}

// Segments that meet anywhere (crossing, touching or overlapping), at the tolerance tol.
bool segmentsMeet(const Segment& s, const Segment& t, double tol) {
    double d1 = cross(s.a, s.b, t.a), d2 = cross(s.a, s.b, t.b);
    double d3 = cross(t.a, t.b, s.a), d4 = cross(t.a, t.b, s.b);
    double eps = tol * std::max(s.a.Distance(s.b), t.a.Distance(t.b));
    if (((d1 > eps && d2 < -eps) || (d1 < -eps && d2 > eps)) && ((d3 > eps && d4 < -eps) || (d3 < -eps && d4 > eps)))
        return true;
    auto onSegment = [tol](const gp_Pnt2d& a, const gp_Pnt2d& b, const gp_Pnt2d& p) {
        gp_Vec2d ab(a, b), ap(a, p);
        double len2 = ab.SquareMagnitude();
        double t = len2 > 0.0 ? ap.Dot(ab) / len2 : 0.0;
        return t >= 0.0 && t <= 1.0 && gp_Pnt2d(a.XY() + t * ab.XY()).Distance(p) <= tol;
    };
    return onSegment(s.a, s.b, t.a) || onSegment(s.a, s.b, t.b) || onSegment(t.a, t.b, s.a) ||
           onSegment(t.a, t.b, s.b);
}

// For a planar face bounded by straight edges only: whether two edges that share no vertex
// meet. Null when some edge is not straight (or the face not planar).
std::optional<bool> straightLoopsCross(const TopoDS_Face& face) {
    Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(surface);
    if (plane.IsNull()) return std::nullopt;
    const gp_Pln pln = plane->Pln();
    std::vector<Segment> segments;
    double tol = Precision::Confusion();
    for (TopExp_Explorer ex(face, TopAbs_EDGE); ex.More(); ex.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(ex.Current());
        if (BRep_Tool::Degenerated(edge)) continue;
        if (BRepAdaptor_Curve(edge).GetType() != GeomAbs_Line) return std::nullopt;
        Segment seg;
        TopExp::Vertices(edge, seg.va, seg.vb);
        if (seg.va.IsNull() || seg.vb.IsNull()) return std::nullopt;
        double u = 0, v = 0;
        ElSLib::Parameters(pln, BRep_Tool::Pnt(seg.va), u, v);
        seg.a.SetCoord(u, v);
        ElSLib::Parameters(pln, BRep_Tool::Pnt(seg.vb), u, v);
        seg.b.SetCoord(u, v);
        tol = std::max({tol, BRep_Tool::Tolerance(edge)});
        segments.push_back(seg);
    }
    // Segments whose boxes stay apart by more than the tolerance cannot meet: every way of
    // meeting puts a point of one within the tolerance of the other. The margin is twice the
    // tolerance, so rounding never rejects a pair that meets.
    const double margin = 2.0 * tol;
    auto apart = [margin](const Segment& s, const Segment& t) {
        return std::max(s.a.X(), s.b.X()) + margin < std::min(t.a.X(), t.b.X()) ||
               std::max(t.a.X(), t.b.X()) + margin < std::min(s.a.X(), s.b.X()) ||
               std::max(s.a.Y(), s.b.Y()) + margin < std::min(t.a.Y(), t.b.Y()) ||
               std::max(t.a.Y(), t.b.Y()) + margin < std::min(s.a.Y(), s.b.Y());
    };
    for (size_t i = 0; i < segments.size(); ++i)
        for (size_t j = i + 1; j < segments.size(); ++j) {
            const Segment &s = segments[i], &t = segments[j];
            if (s.va.IsSame(t.va) || s.va.IsSame(t.vb) || s.vb.IsSame(t.va) || s.vb.IsSame(t.vb)) continue;
            if (apart(s, t)) continue;
            if (segmentsMeet(s, t, tol)) return true;
        }
    return false;
}

// A profile face whose loops cross themselves or each other would sweep into a body that is
// not valid. Straight loops are tested segment by segment; otherwise only the crossing checks
// of a full check run (the rest of it costs more than the sweep).
bool loopsCross(const TopoDS_Face& face) {
    if (std::optional<bool> straight = straightLoopsCross(face)) return *straight;
    int wires = 0;
    for (TopExp_Explorer ex(face, TopAbs_WIRE); ex.More(); ex.Next(), ++wires) {
        BRepCheck_Wire check(TopoDS::Wire(ex.Current()));
        TopoDS_Edge e1, e2;
        if (check.SelfIntersect(face, e1, e2) != BRepCheck_NoError) return true;
    }
    return wires > 1 && BRepCheck_Face(face).IntersectWires() != BRepCheck_NoError;
}

// The solid grown by the piece swept from its face: the face's shell loses the face and gains
// the piece's faces but its base (the same face, shared edges and vertices), other shells stay.
// Null when the piece does not grow outwards (its base faces the way the solid's face does).
TopoDS_Shape grownSolid(const TopoDS_Shape& body, const TopoDS_Shape& cap, const TopoDS_Shape& piece) {
    TopoDS_Shape base = faceInSolid(piece, cap);
    if (base.IsNull() || base.Orientation() == cap.Orientation()) return TopoDS_Shape();
    BRep_Builder builder;
    for (TopExp_Explorer sx(body, TopAbs_SOLID); sx.More(); sx.Next()) {
        if (faceInSolid(sx.Current(), cap).IsNull()) continue;
        TopoDS_Solid grown;
        builder.MakeSolid(grown);
        for (TopExp_Explorer hx(sx.Current(), TopAbs_SHELL); hx.More(); hx.Next()) {
            if (faceInSolid(hx.Current(), cap).IsNull()) {
                builder.Add(grown, hx.Current());
                continue;
            }
            TopoDS_Shell shell;
            builder.MakeShell(shell);
            for (TopExp_Explorer fx(hx.Current(), TopAbs_FACE); fx.More(); fx.Next())
                if (!fx.Current().IsSame(cap)) builder.Add(shell, fx.Current());
            for (TopExp_Explorer fx(piece, TopAbs_FACE); fx.More(); fx.Next())
                if (!fx.Current().IsSame(cap)) builder.Add(shell, fx.Current());
            shell.Closed(BRep_Tool::IsClosed(shell));
            builder.Add(grown, shell);
        }
        Handle(BRepTools_ReShape) reshape = new BRepTools_ReShape;
        reshape->Replace(sx.Current(), grown);
        return reshape->Apply(body);
    }
    return TopoDS_Shape();
}

// A linear sweep lies within its profile's box stretched along the vector (the box of a
// Minkowski sum is the sum of the boxes): when that is inside the size box the result is, and
// the result's own box, four times the profile's work, is measured only otherwise.
void needPrismInBox(const TopoDS_Shape& profile, const gp_Vec& v, const TopoDS_Shape& prism) {
    Bnd_Box b;
    BRepBndLib::Add(profile, b, false);
    if (!b.IsVoid() && !b.IsOpen()) {
        double lo[3], hi[3];
        b.Get(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
        const double d[3] = {v.X(), v.Y(), v.Z()};
        for (int i = 0; i < 3; ++i) {
            lo[i] += std::min(0.0, d[i]);
            hi[i] += std::max(0.0, d[i]);
        }
        if (inBox(gp_Pnt(lo[0], lo[1], lo[2])) && inBox(gp_Pnt(hi[0], hi[1], hi[2]))) return;
    }
    needShapeInBox(prism);
}

void madeNothing(int* count, int* state) {
    *count = 0;
    *state = SWEEP_FAILED;
}

}  // namespace
}  // namespace edsps

using namespace edsps;

extern "C" {

void SWEENT(const int* entity, const double* vector, int* lateralList, int* sourceList, int* count, int* state,
            int* ifail) {
    kiCall("SWEENT", ifail, [&] {
        Profile p = profileOf(needArg(entity));
        if (vector == nullptr) fail(FAULT_NULL_ARGUMENT);
        checkOutputs(lateralList, sourceList, count, state);
        if (int armed = seamState("SWEENT")) {
            *count = 0;
            *state = armed;
            return;
        }
        gp_Vec v(vector[0], vector[1], vector[2]);
        for (int i = 0; i < 3; ++i)
            if (!std::isfinite(vector[i])) fail(FAULT_BAD_VALUE);
        needLength(v.Magnitude());
        if (!(v.Magnitude() >= 1e-10) || degenerateLinear(p, v)) return madeNothing(count, state);
        if (p.shape.ShapeType() == TopAbs_FACE && loopsCross(TopoDS::Face(p.shape))) return madeNothing(count, state);
        // The far cap of a profile gets geometry of its own (not the profile's moved by a
        // location): a located cap would give a new surface and curves, and new tags, at every
        // question. A face of a solid sweeps from the face itself, whose edges the solid shares.
        BRepPrimAPI_MakePrism prism(p.shape, v, !p.capOfSolid, true);
        if (!prism.IsDone()) return madeNothing(count, state);
        needPrismInBox(p.shape, v, prism.Shape());
        TopoDS_Shape result = prism.Shape();
        if (p.capOfSolid) {
            result = grownSolid(needBody(p.body).shape, p.shape, prism.Shape());
            if (result.IsNull()) return madeNothing(count, state);
        }
        commitSweep(p, prism, result, lateralList, sourceList, count, state, false,
                    !p.capOfSolid && p.shape.ShapeType() == TopAbs_FACE);
    });
}

void SWIENT(const int* entity, const double* point, const double* direction, const double* angle,
            int* lateralList, int* sourceList, int* count, int* state, int* ifail) {
    kiCall("SWIENT", ifail, [&] {
        Profile p = profileOf(needArg(entity));
        if (point == nullptr || direction == nullptr) fail(FAULT_NULL_ARGUMENT);
        double a = needArg(angle);
        checkOutputs(lateralList, sourceList, count, state);
        if (int armed = seamState("SWIENT")) {
            *count = 0;
            *state = armed;
            return;
        }
        const gp_Pnt centre = boxPoint(point);
        for (int i = 0; i < 3; ++i)
            if (!std::isfinite(direction[i])) fail(FAULT_BAD_VALUE);
        gp_Vec axisVec(direction[0], direction[1], direction[2]);
        if (!(axisVec.Magnitude() >= 1e-10) || !(std::abs(a) >= 1e-10) || !std::isfinite(a))
            return madeNothing(count, state);
        if (std::abs(a) > 2.0 * M_PI + 1e-8) fail(FAULT_BAD_VALUE);
        gp_Dir dir(axisVec);
        if (a < 0) {  // the same turn the other way about the reversed axis
            dir.Reverse();
            a = -a;
        }
        bool full = std::abs(a - 2.0 * M_PI) < 1e-8;
        // A face of a solid turned a whole turn would run back into the solid.
        if (full && p.capOfSolid) return madeNothing(count, state);
        // The far cap of a part turn gets geometry of its own, as a linear sweep's does.
        BRepPrimAPI_MakeRevol revol(p.shape, gp_Ax1(centre, dir), full ? 2.0 * M_PI : a, !p.capOfSolid);
        if (!revol.IsDone()) return madeNothing(count, state);
        TopoDS_Shape result = revol.Shape();
        needShapeInBox(result);
        // An axis through the profile gives a self-intersecting body: nothing is made.
        BRepCheck_Analyzer check(result);
        if (!check.IsValid()) return madeNothing(count, state);
        if (p.capOfSolid) {
            result = grownSolid(needBody(p.body).shape, p.shape, result);
            if (result.IsNull()) return madeNothing(count, state);
        }
        commitSweep(p, revol, result, lateralList, sourceList, count, state, full);
    });
}

}  // extern "C"
