// Line renderers: RRHIDL (hidden lines from HLRBRep_Algo, read below its shape builder so that
// every line keeps its source edge or face), RRVIND (view-independent wireframe and hatch) and
// RRVDEP (silhouettes in the view).
#include "edspsRender.h"

#include "edsps/graphicsTokens.h"
#include "edsps/ki.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <ElCLib.hxx>
#include <ShapeAnalysis_Curve.hxx>
#include <HLRAlgo_EdgeIterator.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_Algo.hxx>
#include <HLRBRep_Data.hxx>
#include <HLRBRep_EdgeData.hxx>
#include <HLRBRep_FaceIterator.hxx>
#include <HLRBRep_ShapeBounds.hxx>
#include <HLRTopoBRep_OutLiner.hxx>
#include <IntCurvesFace_ShapeIntersector.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <Precision.hxx>
#include <Bnd_Box.hxx>
#include <BRepBndLib.hxx>

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

namespace edsps {
namespace {

// A stretch of a curve's parameter range with one visibility.
struct Interval {
    // Parameters of the curve concerned, with t0 below t1 once normalised; for hatch segments they
    // are fractions from 0 to 1.
    double t0, t1;
    int visibility;
};

// The piece parameters belong to this edge's own curve, so whoever sends the outline must build
// its adaptor from this same edge.
struct OutlineCurve {
    TopoDS_Edge edge;  // located, on the face
    std::vector<Interval> pieces;
};

// Findings for one item. edgePieces are raw, unsorted and possibly overlapping, and need normalise
// before sending; outlines are stored already normalised and never with an empty piece list.
struct HlrItemResult {
    std::unordered_map<int, std::vector<Interval>> edgePieces;  // model edge tag -> pieces
    std::map<int, std::vector<OutlineCurve>> outlines;          // face tag -> curves
};

// Parameter of a model-space point on the model edge's curve, in [f, l]; on a periodic curve
// in [f, f + period), an arc's point just outside its range going to the nearer end.
double parameterOn(const BRepAdaptor_Curve& c, const gp_Pnt& p) {
    double u = 0;
    switch (c.GetType()) {
        case GeomAbs_Line: u = ElCLib::Parameter(c.Line(), p); break;
        case GeomAbs_Circle: u = ElCLib::Parameter(c.Circle(), p); break;
        case GeomAbs_Ellipse: u = ElCLib::Parameter(c.Ellipse(), p); break;
        default: {
            gp_Pnt proj;
            // Adjusting to the ends is switched off here because the code below brings the result
            // into the range itself.
            ShapeAnalysis_Curve().Project(c, p, Precision::Confusion(), proj, u, Standard_False);
        }
    }
    const double f = c.FirstParameter(), l = c.LastParameter();
    if (c.IsPeriodic()) {
        const double period = c.Period();
        u = ElCLib::InPeriod(u, f, f + period);
        // On an arc over [0, 1] with period 6.283, u=1.1 is 0.1 past the end and becomes 1, while
        // u=6.2 is only 0.083 short of the start and becomes 0.
        if (u > l) u = (u - l) < (f + period - u) ? l : f;
        return u;
    }
    return std::min(std::max(u, f), l);
}

// Adds the stretch of the model edge's curve between a and b that holds m (all parameters
// from parameterOn). On a closed curve the stretch may run across the curve's seam, where it
// is cut in two; a stretch from a point back to itself is the whole curve.
void addStretch(const BRepAdaptor_Curve& c, double a, double m, double b, int visibility,
                std::vector<Interval>& out) {
    const double f = c.FirstParameter(), l = c.LastParameter();
    const double span = l - f;
    // The curve counts as closed only if its range is one full period and its end points coincide;
    // an arc of a circle takes the simple branch below.
    const bool closed = c.IsPeriodic() && std::abs(span - c.Period()) < 1e-9 * std::max(1.0, span) &&
                        c.Value(f).Distance(c.Value(l)) < Precision::Confusion();
    if (!closed) {
        // Without a seam to cross, two ends fix the stretch, so m is not needed; the ends are
        // ordered because the data edge may run against the curve.
        out.push_back({std::min(a, b), std::max(a, b), visibility});
        return;
    }
    // fmod keeps the sign of its first argument, so a negative result is moved up by one span.
    // Rounding can leave a value close to span where 0 is meant, which is why the tests below
    // check both ends.
    auto ahead = [&](double from, double to) {  // forward distance from `from` to `to`
        double d = std::fmod(to - from, span);
        return d < 0 ? d + span : d;
    };
    const double tiny = span * 1e-9;
    double start = a, length = ahead(a, b);
    // Coinciding ends fit both a full turn and a stretch of no length, and only the middle point
    // can tell them apart.
    if (length < tiny || length > span - tiny) {
        // Both ends at one point: the whole curve, or nothing when the middle is there too.
        if (ahead(a, m) < tiny || ahead(a, m) > span - tiny) return;
        out.push_back({f, l, visibility});
        return;
    }
    // On a range [0, 6] with a=5 and b=1, length is 2. A middle at 5.5 is 0.5 ahead and fits; a
    // middle at 3 is 4 ahead, so the stretch is really the one from 1 to 5.
    if (ahead(a, m) > length) {  // the stretch runs the other way round, from b to a
        start = b;
        length = span - length;
    }
    if (start + length <= l + tiny) {
        out.push_back({start, std::min(start + length, l), visibility});
    } else {
        // Continuing the example, start 5 with length 2 reaches 7, past the seam at 6, and is
        // stored as [5, 6] and [0, 1].
        out.push_back({start, l, visibility});
        out.push_back({f, start + length - span, visibility});
    }
}

// The visible and hidden stretches of one edge of the hidden-line data, as parameters of the
// curve `model` (the model edge's curve, or the outline's own). The stretches are matched by
// their points in model space, so edges split at outline points, edges running against their
// curve and closed curves whose seam lies inside a stretch all map onto the right parameters.
void collectIntervals(HLRBRep_EdgeData& ed, const BRepAdaptor_Curve& model, bool withVisibility,
                      std::vector<Interval>& out) {
    const HLRBRep_Curve& g = ed.Geometry();
    const BRepAdaptor_Curve& own = g.GetCurve();
    // No hiding has run in this case, so the status holds nothing to read and the data edge's
    // whole range is one stretch. VIS_VISIBLE only fills the field; sendCurve does not pass it on
    // in this mode.
    if (!withVisibility) {
        const double f = own.FirstParameter(), l = own.LastParameter();
        addStretch(model, parameterOn(model, own.Value(f)), parameterOn(model, own.Value((f + l) / 2)),
                   parameterOn(model, own.Value(l)), VIS_VISIBLE, out);
        return;
    }
    // The iterator's parameters are those of the data edge's own 3D curve.
    auto add = [&](double sta, double end, int visibility) {
        // The middle point is what lets addStretch choose between the two ways round a closed
        // curve.
        const gp_Pnt pa = own.Value(sta), pb = own.Value(end), pm = own.Value((sta + end) / 2);
        addStretch(model, parameterOn(model, pa), parameterOn(model, pm), parameterOn(model, pb),
                   visibility, out);
    };
    HLRAlgo_EdgeIterator it;
    double sta, end;
    Standard_ShortReal tsta, tend;
    // Visible stretches are added before hidden ones, not in curve order; normalise sorts them
    // later. The tolerances tsta and tend are read only because the iterator hands them out.
    for (it.InitVisible(ed.Status()); it.MoreVisible(); it.NextVisible()) {
        it.Visible(sta, tsta, end, tend);
        add(sta, end, VIS_VISIBLE);
    }
    for (it.InitHidden(ed.Status()); it.MoreHidden(); it.NextHidden()) {
        it.Hidden(sta, tsta, end, tend);
        add(sta, end, VIS_HIDDEN);
    }
}

// Pieces covering [f, l] in order: gaps go to the piece before, tiny and equal neighbours merge.
std::vector<Interval> normalise(std::vector<Interval> in, double f, double l) {
    // Traced over [0, 7] with visible [0, 2], hidden [1, 4] and hidden [5, 6]: the second is cut
    // to [2, 4], the third extends it to [2, 6], and the last end is moved to 7. The result is
    // visible [0, 2], hidden [2, 7].
    std::vector<Interval> out;
    if (in.empty() || !(l > f)) return out;
    std::sort(in.begin(), in.end(), [](const Interval& a, const Interval& b) { return a.t0 < b.t0; });
    const double tiny = (l - f) * 1e-9;
    for (const Interval& iv : in) {
        // Slivers below a billionth of the range go first, so that they cannot split a piece or
        // become one.
        if (iv.t1 - iv.t0 <= tiny) continue;
        if (!out.empty() && (out.back().visibility == iv.visibility || iv.t0 < out.back().t1 - tiny)) {
            // Where stretches of different visibility overlap, the one that starts first keeps the
            // overlap and the later one contributes only what reaches beyond it, possibly nothing.
            if (out.back().visibility == iv.visibility) out.back().t1 = std::max(out.back().t1, iv.t1);
            else if (iv.t1 > out.back().t1) out.push_back({out.back().t1, iv.t1, iv.visibility});
            continue;
        }
        out.push_back(iv);
    }
    // If only slivers came in there is no piece to stretch over the range; sendCurve sends nothing
    // for an empty list.
    if (out.empty()) return out;
    out.front().t0 = f;
    out.back().t1 = l;
    // Closing gaps makes each piece end exactly where the next begins, which sendCurve relies on
    // when it takes breaks from t0 and points from t1.
    for (size_t i = 1; i < out.size(); ++i) out[i - 1].t1 = out[i].t0;
    return out;
}

// In a perspective view the view distance becomes the projector's focus; otherwise the projection
// is parallel.
HLRAlgo_Projector projectorOf(const ViewFrame& v) {
    return v.perspective ? HLRAlgo_Projector(v.frame, v.distance) : HLRAlgo_Projector(v.frame);
}

// Finds the model tag behind a shape of the hidden-line data, or 0 if there is none. Keys are
// addresses of the underlying TShape, so orientation and location do not matter. A shape that the
// outliner made from another is traced back to its source and looked up again.
int lookupTag(const std::unordered_map<const void*, int>& tags, const TopoDS_Shape& s,
              HLRTopoBRep_Data& data) {
    auto it = tags.find(s.TShape().get());
    if (it != tags.end()) return it->second;
    TopoDS_Shape old = data.NewSOldS(s);
    if (old.IsNull()) return 0;
    it = tags.find(old.TShape().get());
    return it == tags.end() ? 0 : it->second;
}

// Runs HLRBRep_Algo over the items' shapes; withVisibility false: outlines only (no hiding).
std::vector<HlrItemResult> runHlr(const std::vector<ItemTopology>& tops, const ViewFrame& view,
                                  bool withVisibility, bool hideEachOther) {
    // One result per input item, in input order, even when no data structure comes back; callers
    // index it without checking its size.
    std::vector<HlrItemResult> results(tops.size());
    Handle(HLRBRep_Algo) algo = new HLRBRep_Algo();
    // The order of adding matters: the shape added as number i + 1 is read back below as the
    // bounds of tops[i].
    for (const ItemTopology& t : tops) algo->Add(t.shape);
    algo->Projector(projectorOf(view));
    algo->Update();
    if (withVisibility) {
        // Hide() lets all the shapes hide one another, while Hide(i) only lets shape i hide
        // itself. With a single shape the two mean the same.
        if (hideEachOther || tops.size() == 1) algo->Hide();
        else
            for (int i = 1; i <= int(tops.size()); ++i) algo->Hide(i);
    }
    Handle(HLRBRep_Data) ds = algo->DataStructure();
    if (ds.IsNull()) return results;
    // Paired with Scaled(false) before the return; code that leaves between the two must restore
    // it as well.
    ds->Projector().Scaled(true);
    for (size_t i = 0; i < tops.size(); ++i) {
        HLRBRep_ShapeBounds& sb = algo->ShapeBounds(int(i + 1));
        int v1, v2, e1, e2, f1, f2;
        // The data structure is shared by all the items. These are the item's own index ranges in
        // it, counted from 1, which is why the loops below also refuse indices under 1.
        sb.Bounds(v1, v2, e1, e2, f1, f2);
        HLRTopoBRep_Data& topo = sb.Shape()->DataStructure();
        // The tag maps are rebuilt for each item, so a lookup can only find tags of the item being
        // read.
        std::unordered_map<const void*, int> edgeTag, faceTag;
        for (size_t k = 0; k < tops[i].edges.size(); ++k)
            edgeTag[tops[i].edges[k].TShape().get()] = tops[i].edgeTags[k];
        for (size_t k = 0; k < tops[i].faces.size(); ++k)
            faceTag[tops[i].faces[k].TShape().get()] = tops[i].faceTags[k];
        std::unordered_map<int, size_t> edgeIndex;  // model edge tag -> position in the item
        for (size_t k = 0; k < tops[i].edgeTags.size(); ++k) edgeIndex[tops[i].edgeTags[k]] = k;
        // Outlines of curved faces only: a plane seen edge-on has no silhouette, its boundary
        // is drawn by its model edges.
        std::unordered_map<int, int> outlineFace;  // DS edge -> face tag
        for (int iface = f1; iface <= f2 && iface >= 1; ++iface) {
            const TopoDS_Face& face = TopoDS::Face(ds->FaceMap().FindKey(iface));
            const int ft = lookupTag(faceTag, face, topo);
            if (ft == 0 || BRepAdaptor_Surface(face, false).GetType() == GeomAbs_Plane) continue;
            HLRBRep_FaceIterator itf;
            // emplace keeps the first entry, so an outline edge met from two faces is reported
            // once, under the face with the lower index.
            for (itf.InitEdge(ds->FDataArray().ChangeValue(iface)); itf.MoreEdge(); itf.NextEdge())
                if (itf.OutLine() || itf.Internal()) outlineFace.emplace(itf.Edge(), ft);
        }
        HlrItemResult& r = results[i];
        for (int ie = e1; ie <= e2 && ie >= 1; ++ie) {
            HLRBRep_EdgeData& ed = ds->EDataArray().ChangeValue(ie);
            const TopoDS_Edge edge = TopoDS::Edge(ds->EdgeMap().FindKey(ie));
            // A model edge (or a piece of one split at an outline point) is always an edge,
            // even where the hidden-line data also marks it as a face's outline.
            const int et = lookupTag(edgeTag, edge, topo);
            auto ix = edgeIndex.find(et);
            if (et != 0 && ix != edgeIndex.end()) {
                // The adaptor is built on the item's own edge, not on the data edge, so the pieces
                // use the parameters that RRHIDL later sends. An edge that was split appears as
                // several data edges, and all of them add to the same list.
                const BRepAdaptor_Curve model(tops[i].edges[ix->second]);
                collectIntervals(ed, model, withVisibility, r.edgePieces[et]);
                continue;
            }
            auto of = outlineFace.find(ie);
            // What remains is neither a model edge nor the outline of a curved face, and is not
            // drawn.
            if (of == outlineFace.end()) continue;
            OutlineCurve oc;
            oc.edge = edge;
            std::vector<Interval> raw;
            const BRepAdaptor_Curve c(edge);
            collectIntervals(ed, c, withVisibility, raw);
            // An outline is one data edge, so its pieces are complete here. Model edges must wait
            // for normalise until all their parts have been gathered.
            oc.pieces = normalise(raw, c.FirstParameter(), c.LastParameter());
            if (!oc.pieces.empty()) r.outlines[of->second].push_back(oc);
        }
    }
    ds->Projector().Scaled(false);
    return results;
}

// Sends one curve with its pieces (hidden lines) or as one piece without visibility.
void sendCurve(SegmentSink& sink, int type, int tag, int instance, const BRepAdaptor_Curve& c,
               const std::vector<Interval>& pieces, bool withVisibility, int smoothness,
               double chord, double angle) {
    if (pieces.empty()) return;
    // Relies on the pieces being in order and without gaps, as normalise or a single full interval
    // provides.
    const double f = pieces.front().t0, l = pieces.back().t1;
    std::vector<double> breaks;
    // Breaks are the inner boundaries only: pieces [0, 2] and [2, 7] give the one break 2.
    for (size_t k = 1; k < pieces.size(); ++k) breaks.push_back(pieces[k].t0);
    int code = 0;
    std::vector<double> values;
    // When curveRecord reports failure the curve is left out and the rest of the rendering goes
    // on.
    if (!curveRecord(c, f, l, chord, angle, pieces.size() > 1, breaks, code, values)) return;
    if (!withVisibility) {
        sink.curve(type, tag, instance, code, values, smoothness, 0, nullptr, nullptr);
        return;
    }
    // There is one more point than there are visibilities: pieces [0, 2] and [2, 7] give the
    // points at 0, 2 and 7 with two flags.
    std::vector<gp_Pnt> points{c.Value(f)};
    std::vector<int> vis;
    for (const Interval& p : pieces) {
        points.push_back(c.Value(p.t1));
        vis.push_back(p.visibility);
    }
    // These two codes are sent as closed curves, so the last point is made identical to the first
    // instead of differing by rounding.
    if (code == GEOM_CIRCLE || code == GEOM_ELLIPSE) points.back() = points.front();
    sink.curve(type, tag, instance, code, values, smoothness, 0, &points, &vis);
}

// False for an empty list, so a curve left without pieces is also skipped when hidden pieces are
// not wanted.
bool anyVisible(const std::vector<Interval>& p) {
    for (const Interval& i : p)
        if (i.visibility == VIS_VISIBLE) return true;
    return false;
}

// Visibility of hatch segments by rays toward the eye against what hides them.
class RayVisibility {
public:
    RayVisibility(const TopoDS_Shape& hiders, const ViewFrame& view) : view_(view) {
        Bnd_Box box;
        BRepBndLib::Add(hiders, box);
        // The diagonal of the hiders' bounding box sets the scale for the ray tolerances; an empty
        // box falls back to 1 so that they stay positive.
        size_ = box.IsVoid() ? 1.0 : std::sqrt(box.SquareExtent());
        inter_.Load(hiders, size_ * 1e-7);
    }
    // A point is visible if the ray from it toward the eye meets nothing. In a parallel view the
    // direction is fixed and the ray has no end; in perspective it stops at the eye, so that
    // geometry behind the viewer hides nothing.
    bool visible(const gp_Pnt& p) {
        gp_Dir d = view_.towardEye();
        double far = Precision::Infinite();
        if (view_.perspective) {
            gp_Vec v(p, view_.eye());
            // At the eye itself there is no direction to build, and gp_Dir would throw on a zero
            // vector.
            if (v.Magnitude() < 1e-12) return true;
            d = gp_Dir(v);
            far = v.Magnitude();
        }
        // The ray starts a little way off the point, so that the face carrying the hatch line does
        // not hide it. With a diagonal of 200 the offset is 0.0002. An intersection that does not
        // complete counts as visible.
        inter_.Perform(gp_Lin(p, d), size_ * 1e-6, far);
        return !inter_.IsDone() || inter_.NbPnt() == 0;
    }
    // Pieces of the segment a-b: samples, then bisection at every change.
    std::vector<Interval> pieces(const gp_Pnt& a, const gp_Pnt& b) {
        // The samples sit at the middles of 16 equal parts, 1/32, 3/32 and so on, so a change is
        // noticed when two neighbouring samples differ.
        const int n = 16;
        std::vector<Interval> out;
        auto at = [&](double t) { return gp_Pnt(a.XYZ() + (b.XYZ() - a.XYZ()) * t); };
        bool prev = visible(at(0.5 / n));
        double start = 0;
        for (int k = 1; k < n; ++k) {
            const double t = (k + 0.5) / n;
            const bool cur = visible(at(t));
            if (cur == prev) continue;
            // lo starts at the previous sample and keeps its visibility, hi keeps the new one.
            // Thirty halvings narrow the gap of 1/16 to about 6e-11 of the segment.
            double lo = (k - 0.5) / n, hi = t;
            for (int it = 0; it < 30; ++it) {
                const double mid = (lo + hi) / 2;
                (visible(at(mid)) == prev ? lo : hi) = mid;
            }
            out.push_back({start, (lo + hi) / 2, prev ? VIS_VISIBLE : VIS_HIDDEN});
            start = (lo + hi) / 2;
            prev = cur;
        }
        // The last piece ends at exactly 1.0, which sendHatchLine tests for. The result is never
        // empty, covers the segment without gaps and alternates in visibility, so it needs no
        // normalise.
        out.push_back({start, 1.0, prev ? VIS_VISIBLE : VIS_HIDDEN});
        return out;
    }

private:
    ViewFrame view_;
    double size_ = 1;
    // Loaded once with the hiders and reused for each ray; a new Perform replaces the previous
    // result, so visible cannot be const.
    IntCurvesFace_ShapeIntersector inter_;
};

// Sends one straight hatch segment. A null pieces means a view-independent line without
// visibility; otherwise the pieces must cover 0 to 1 in order.
void sendHatchLine(SegmentSink& sink, int type, int face, int instance, const HatchSegment& h,
                   const std::vector<Interval>* pieces) {
    const std::vector<double> values{h.a.X(), h.a.Y(), h.a.Z(), h.b.X(), h.b.Y(), h.b.Z()};
    if (pieces == nullptr) {
        sink.curve(type, face, instance, GEOM_LINE, values, SMOOTH_SHARP, VIS_VISIBLE, nullptr, nullptr);
        return;
    }
    std::vector<gp_Pnt> points{h.a};
    std::vector<int> vis;
    for (const Interval& p : *pieces) {
        // The end point is copied rather than interpolated, so it matches the end in values
        // exactly.
        points.push_back(p.t1 >= 1.0 ? h.b : gp_Pnt(h.a.XYZ() + (h.b.XYZ() - h.a.XYZ()) * p.t1));
        vis.push_back(p.visibility);
    }
    sink.curve(type, face, instance, GEOM_LINE, values, SMOOTH_SHARP, VIS_VISIBLE, &points, &vis);
}

// Tests only that the attribute is there, not how many values it holds. A face may therefore pass
// here and still get no planar lines, because hatchValues also asks for seven reals.
bool hasHatchAttribute(int face) {
    auto it = session().attdefByName.find(PLANAR_HATCH_ATTDEF);
    if (it == session().attdefByName.end()) return false;
    for (int a : need(face).attribs) {
        Entity* e = find(a);
        if (e != nullptr && e->attrib && e->attrib->def == it->second) return true;
    }
    return false;
}

// Keeps the order and number of the items, so one index serves both lists.
std::vector<ItemTopology> topologies(const std::vector<RenderItem>& items) {
    std::vector<ItemTopology> tops;
    for (const RenderItem& i : items) tops.push_back(itemTopology(i));
    return tops;
}

bool emptyItem(const ItemTopology& t) { return t.faces.empty() && t.edges.empty(); }

}  // namespace

}  // namespace edsps

using namespace edsps;

extern "C" {

void RRHIDL(const int* nopts, const int* opts, const int* optData, const int* entity,
            const int* transform, const double* view, int* ifail) {
    kiCall("RRHIDL", ifail, [&] {
        const RenderOptions o = readRenderOptions(
            nopts, opts, optData,
            {RROPT_PLANAR_HATCH, RROPT_HIDDEN_PIECES, RROPT_INSTANCES_HIDE, RROPT_PERSPECTIVE,
             RROPT_SMOOTHNESS, RROPT_CURVE_CHORD, RROPT_PARALLEL, RROPT_DRAW_EDGES, RROPT_REGIONAL});
        const ViewFrame v = decodeView(view, o.perspective);
        const std::vector<RenderItem> items = renderItems(entity, transform, true);
        std::vector<ItemTopology> tops = topologies(items);
        SegmentSink sink;
        // Empty bodies take no part and draw nothing.
        std::vector<size_t> used;
        // drawn[k] belongs to items[used[k]]; the hidden-line results are indexed like drawn, not
        // like items.
        std::vector<ItemTopology> drawn;
        for (size_t i = 0; i < tops.size(); ++i)
            if (!emptyItem(tops[i])) {
                used.push_back(i);
                drawn.push_back(tops[i]);
            }
        if (drawn.empty()) return;
        const std::vector<HlrItemResult> hlr = runHlr(drawn, v, true, o.instancesHide);
        // All the drawn shapes together, used as the hiders of hatch lines when instances hide
        // each other.
        TopoDS_Compound all;
        BRep_Builder builder;
        builder.MakeCompound(all);
        for (const ItemTopology& t : drawn) builder.Add(all, t.shape);
        for (size_t k = 0; k < drawn.size(); ++k) {
            const RenderItem& item = items[used[k]];
            const ItemTopology& t = drawn[k];
            const double chord = effectiveChord(o, t.shape);
            sink.open(SEGTYPE_BODY, item.body, item.instance);
            if (o.drawEdges) {
                for (size_t e = 0; e < t.edges.size(); ++e) {
                    auto it = hlr[k].edgePieces.find(t.edgeTags[e]);
                    if (it == hlr[k].edgePieces.end()) continue;
                    BRepAdaptor_Curve c(t.edges[e]);
                    const std::vector<Interval> pieces =
                        normalise(it->second, c.FirstParameter(), c.LastParameter());
                    // The option only drops curves that are hidden along their whole length; one
                    // with a visible piece is sent complete, with its hidden pieces flagged.
                    if (!o.hiddenPieces && !anyVisible(pieces)) continue;
                    sendCurve(sink, SEGTYPE_EDGE, t.edgeTags[e], item.instance, c, pieces, true,
                              t.edgeSmoothness[e], chord, o.angle);
                }
                for (int face : t.faceTags) {
                    auto it = hlr[k].outlines.find(face);
                    if (it == hlr[k].outlines.end()) continue;
                    for (const OutlineCurve& oc : it->second) {
                        if (!o.hiddenPieces && !anyVisible(oc.pieces)) continue;
                        BRepAdaptor_Curve c(oc.edge);
                        sendCurve(sink, SEGTYPE_SILHOUETTE, face, item.instance, c, oc.pieces,
                                  true, SMOOTH_SHARP, chord, o.angle);
                    }
                }
            }
            if (o.planarHatch) {
                // The hiders follow the same choice as runHlr, so hatch lines and edges agree on
                // what hides them.
                RayVisibility rays(o.instancesHide ? TopoDS_Shape(all) : t.shape, v);
                for (size_t f = 0; f < t.faces.size(); ++f) {
                    if (!hasHatchAttribute(t.faceTags[f])) continue;
                    std::vector<HatchSegment> lines;
                    planarHatchLines(t.faceTags[f], item.place.Transformation(), chord, lines);
                    for (const HatchSegment& h : lines) {
                        // Hatch lines are not part of the hidden-line data, so their visibility is
                        // worked out here by rays, one segment at a time.
                        const std::vector<Interval> pieces = rays.pieces(h.a, h.b);
                        if (!o.hiddenPieces && !anyVisible(pieces)) continue;
                        sendHatchLine(sink, SEGTYPE_PLANAR_HATCH, t.faceTags[f], item.instance, h,
                                      &pieces);
                    }
                }
            }
            sink.close(SEGTYPE_BODY, item.body);
        }
    });
}

void RRVIND(const int* nopts, const int* opts, const int* optData, const int* entity,
            const int* transform, int* ifail) {
    kiCall("RRVIND", ifail, [&] {
        const RenderOptions o = readRenderOptions(
            nopts, opts, optData,
            {RROPT_DRAW_EDGES, RROPT_EDGE_SPEED, RROPT_CURVE_CHORD, RROPT_MORE_EDGES,
             RROPT_PLANAR_HATCH, RROPT_PARAM_HATCH, RROPT_SMOOTHNESS});
        const std::vector<RenderItem> items = renderItems(entity, transform, false);
        std::vector<ItemTopology> tops = topologies(items);
        SegmentSink sink;
        for (size_t k = 0; k < items.size(); ++k) {
            const RenderItem& item = items[k];
            const ItemTopology& t = tops[k];
            // Skipped before the body segment is opened, so an empty body leaves no open and close
            // pair in the output.
            if (emptyItem(t)) continue;
            const double chord = effectiveChord(o, t.shape);
            sink.open(SEGTYPE_BODY, item.body, item.instance);
            if (o.drawEdges)
                for (size_t e = 0; e < t.edges.size(); ++e) {
                    BRepAdaptor_Curve c(t.edges[e]);
                    // With no view there is nothing to hide, so the full range goes as a single
                    // piece and no points or flags are sent.
                    sendCurve(sink, SEGTYPE_EDGE, t.edgeTags[e], item.instance, c,
                              {{c.FirstParameter(), c.LastParameter(), VIS_VISIBLE}}, false,
                              t.edgeSmoothness[e], chord, o.angle);
                }
            for (size_t f = 0; f < t.faces.size(); ++f) {
                // Parametric hatching also needs the attribute on the face, although its steps
                // come from the options and not from the attribute's values.
                if (!(o.planarHatch || o.paramHatch) || !hasHatchAttribute(t.faceTags[f])) continue;
                std::vector<HatchSegment> lines;
                if (o.planarHatch) {
                    planarHatchLines(t.faceTags[f], item.place.Transformation(), chord, lines);
                    for (const HatchSegment& h : lines)
                        sendHatchLine(sink, SEGTYPE_PLANAR_HATCH, t.faceTags[f], item.instance, h,
                                      nullptr);
                }
                if (o.paramHatch) {
                    // paramHatchLines appends, so without this the planar lines would be sent
                    // again as parametric ones.
                    lines.clear();
                    paramHatchLines(t.faceTags[f], item.place.Transformation(), o.du, o.dv, chord, lines);
                    for (const HatchSegment& h : lines)
                        sendHatchLine(sink, SEGTYPE_PARAM_HATCH, t.faceTags[f], item.instance, h,
                                      nullptr);
                }
            }
            sink.close(SEGTYPE_BODY, item.body);
        }
    });
}

void RRVDEP(const int* nopts, const int* opts, const int* optData, const int* entity,
            const int* transform, const double* view, int* ifail) {
    kiCall("RRVDEP", ifail, [&] {
        const RenderOptions o = readRenderOptions(
            nopts, opts, optData,
            {RROPT_SILHOUETTES, RROPT_CURVE_CHORD, RROPT_PERSPECTIVE, RROPT_PARALLEL});
        const ViewFrame v = decodeView(view, o.perspective);
        const std::vector<RenderItem> items = renderItems(entity, transform, false);
        std::vector<ItemTopology> tops = topologies(items);
        SegmentSink sink;
        for (size_t k = 0; k < items.size(); ++k) {
            const ItemTopology& t = tops[k];
            // Silhouettes are all this call draws, so without the option, or without faces, not
            // even the body segment is opened.
            if (t.faces.empty() || !o.silhouettes) continue;
            // Each item gets a run of its own with hiding off: outlines come back whole, nothing
            // is hidden by other items, and the single result is hlr[0].
            const std::vector<HlrItemResult> hlr = runHlr({t}, v, false, false);
            const double chord = effectiveChord(o, t.shape);
            sink.open(SEGTYPE_BODY, items[k].body, items[k].instance);
            for (int face : t.faceTags) {
                auto it = hlr[0].outlines.find(face);
                if (it == hlr[0].outlines.end()) continue;
                for (const OutlineCurve& oc : it->second) {
                    BRepAdaptor_Curve c(oc.edge);
                    sendCurve(sink, SEGTYPE_SILHOUETTE, face, items[k].instance, c, oc.pieces,
                              false, SMOOTH_SHARP, chord, o.angle);
                }
            }
            sink.close(SEGTYPE_BODY, items[k].body);
        }
    });
}

}  // extern "C"
