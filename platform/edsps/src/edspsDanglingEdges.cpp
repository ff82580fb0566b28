// Dangling edges: scribed pieces put back into their face, or a sheet's left out.
#include "edspsDanglingEdges.h"

#include <BRepClass_FaceClassifier.hxx>
#include <BRepLib.hxx>
#include <BRepTools_ReShape.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Plane.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Wire.hxx>

namespace edsps {

namespace {

// Puts edges that lie inside a face without bounding it back into that face, or takes them out.
// Both directions rebuild a face as an empty forward copy, refill it with wires, restore its
// orientation and swap it in through a BRepTools_ReShape. Putting back records each new face in
// the splitter's history; taking out leaves the replacements in the caller's reshape and the
// removed edges and vertices in dropped.
constexpr double kInsideTolerance = 1e-9;

// Halves the parameter range, not the length: a range of 2 to 6 is evaluated at 4. An inner point
// is used because an edge's ends may lie on the face boundary.
gp_Pnt middleOf(const TopoDS_Edge& e) {
    double a = 0.0, b = 0.0;
    Handle(Geom_Curve) c = BRep_Tool::Curve(e, a, b);
    return c.IsNull() ? gp_Pnt() : c->Value(0.5 * (a + b));
}

}  // namespace

TopoDS_Shape keepDroppedPieces(const TopoDS_Shape& result, const TopoDS_Face& face,
                               const std::vector<TopoDS_Shape>& pieces, const Handle(BRepTools_History)& h) {
    if (h.IsNull()) return result;
    TopTools_IndexedMapOfShape edges, faces;
    TopExp::MapShapes(result, TopAbs_EDGE, edges);
    TopExp::MapShapes(result, TopAbs_FACE, faces);
    std::vector<TopoDS_Face> images;
    if (h->IsRemoved(face)) return result;
    for (TopTools_ListOfShape::Iterator it(h->Modified(face)); it.More(); it.Next())
        if (it.Value().ShapeType() == TopAbs_FACE) images.push_back(TopoDS::Face(it.Value()));
    // The history lists no image for a face the split left alone, so such a face stands as its own
    // image if the result still holds it.
    if (images.empty() && faces.Contains(face)) images.push_back(face);

    TopoDS_Shape out = result;
    for (const TopoDS_Shape& piece : pieces) {
        if (piece.ShapeType() != TopAbs_EDGE) continue;
        // An empty Modified list alone is no proof of loss, since an unchanged edge has one too;
        // the edge must also be absent from the result.
        const bool dropped = h->IsRemoved(piece) || (h->Modified(piece).IsEmpty() && !edges.Contains(piece));
        if (!dropped) continue;
        const TopoDS_Edge edge = TopoDS::Edge(piece);
        const gp_Pnt mid = middleOf(edge);
        for (TopoDS_Face& image : images) {
            Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(image));
            // Only planes qualify, as the p-curve built below is for a plane. A middle on the
            // boundary is ON rather than IN and is passed over.
            if (plane.IsNull() || BRepClass_FaceClassifier(image, mid, kInsideTolerance).State() != TopAbs_IN)
                continue;
            BRep_Builder bb;
            // Built forward (the builder turns what it adds to a reversed face), then turned back.
            TopoDS_Face widened = TopoDS::Face(image.Oriented(TopAbs_FORWARD).EmptyCopied());
            // The wires are taken with their stored orientation, which fits the forward copy.
            for (TopoDS_Iterator w(image, false, false); w.More(); w.Next()) bb.Add(widened, w.Value());
            TopoDS_Wire dangling;
            bb.MakeWire(dangling);
            // Internal orientation marks face material on both sides, so the edge does not bound
            // the face.
            bb.Add(dangling, edge.Oriented(TopAbs_INTERNAL));
            bb.Add(widened, dangling);
            widened.Orientation(image.Orientation());
            BRepLib::BuildPCurveForEdgeOnPlane(edge, widened);
            BRepTools_ReShape reshape;
            reshape.Replace(image, widened);
            // Each piece is applied to the outcome of the previous one, so the changes add up in
            // out.
            out = reshape.Apply(out);
            Handle(BRepTools_History) step = new BRepTools_History();
            step->AddModified(image, widened);
            // Merging chains the steps: if the split took the face to an image, the history now
            // takes it on to the widened face.
            h->Merge(step);
            // A second piece in the same image must extend the widened face; the old image is no
            // longer in out, so replacing it would have no effect.
            image = widened;
            break;
        }
    }
    return out;
}

TopoDS_Shape withoutDanglingEdges(const TopoDS_Shape& shape, BRepTools_ReShape& reshape, TopTools_MapOfShape& dropped) {
    bool any = false;
    TopTools_MapOfShape kept;
    for (TopExp_Explorer fx(shape, TopAbs_FACE); fx.More(); fx.Next()) {
        const TopoDS_Face& f = TopoDS::Face(fx.Current());
        BRep_Builder bb;
        TopoDS_Face clean = TopoDS::Face(f.Oriented(TopAbs_FORWARD).EmptyCopied());
        bool changed = false;
        for (TopoDS_Iterator w(f, false, false); w.More(); w.Next()) {
            bool dangling = w.Value().ShapeType() == TopAbs_WIRE;
            // One bounding edge keeps the whole wire: three internal edges and one forward edge
            // stay together. Children that are not wires start as false and are kept.
            for (TopoDS_Iterator e(w.Value(), false, false); e.More() && dangling; e.Next())
                dangling = e.Value().Orientation() == TopAbs_INTERNAL || e.Value().Orientation() == TopAbs_EXTERNAL;
            if (dangling) {
                for (TopExp_Explorer e(w.Value(), TopAbs_EDGE); e.More(); e.Next()) dropped.Add(e.Current());
                changed = true;
            } else {
                bb.Add(clean, w.Value());
            }
        }
        // Unchanged faces discard their copy and keep their identity in the shape.
        if (changed) {
            clean.Orientation(f.Orientation());
            reshape.Replace(f, clean);
            any = true;
        }
    }
    if (!any) return shape;
    const TopoDS_Shape out = reshape.Apply(shape);
    // Vertices of the dropped edges go too unless a kept edge still uses them.
    TopTools_IndexedMapOfShape left;
    // For an edge from a boundary corner A to an inner point B, A is still found here, so only B
    // is added to dropped.
    TopExp::MapShapes(out, TopAbs_VERTEX, left);
    // Collected apart because adding to dropped while iterating over it would upset the iteration.
    TopTools_MapOfShape vertices;
    for (TopTools_MapOfShape::Iterator it(dropped); it.More(); it.Next())
        for (TopExp_Explorer v(it.Value(), TopAbs_VERTEX); v.More(); v.Next())
            if (!left.Contains(v.Current())) vertices.Add(v.Current());
    for (TopTools_MapOfShape::Iterator it(vertices); it.More(); it.Next()) dropped.Add(it.Value());
    return out;
}

}  // namespace edsps
