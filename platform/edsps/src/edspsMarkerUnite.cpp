// A unite through a marker keeps of its tool only the piece that holds the marker: an oversized
// tool (a rib's thickened disc) reaches the target, and what lies beyond the target's faces,
// away from the marker, is no part of the result.
#include "edspsMarkerUnite.h"

#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Curve.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>

#include <vector>

namespace edsps {

namespace {

constexpr double kPieceClassifyTolerance = 1e-7;

// A point of the marker: a vertex's point, an edge's middle, else none.
bool markerPoint(const TopoDS_Shape& marker, gp_Pnt& p) {
    if (marker.ShapeType() == TopAbs_VERTEX) {
        p = BRep_Tool::Pnt(TopoDS::Vertex(marker));
        return true;
    }
    if (marker.ShapeType() == TopAbs_EDGE) {
        double a = 0.0, b = 0.0;
        Handle(Geom_Curve) c = BRep_Tool::Curve(TopoDS::Edge(marker), a, b);
        if (c.IsNull()) return false;
        p = c->Value(0.5 * (a + b));
        return true;
    }
    return false;
}

void imagesIn(const BRepAlgoAPI_Splitter& split, const TopoDS_Shape& s, std::vector<TopoDS_Shape>& out) {
    const Handle(BRepTools_History) h = split.History();
    if (h.IsNull() || !BRepTools_History::IsSupportedType(s)) return;
    if (h->IsRemoved(s)) return;
    const TopTools_ListOfShape& mod = h->Modified(s);
    if (mod.IsEmpty()) {
        out.push_back(s);
        return;
    }
    for (TopTools_ListOfShape::Iterator it(mod); it.More(); it.Next()) out.push_back(it.Value());
}

}  // namespace

TopoDS_Shape markerPieceOfTool(const TopoDS_Shape& tool, const TopoDS_Shape& target, const TopoDS_Shape& marker,
                               Handle(BRepTools_History)& h) {
    h.Nullify();
    TopExp_Explorer solids(tool, TopAbs_SOLID);
    if (!solids.More() || marker.IsNull()) return tool;

    BRepAlgoAPI_Splitter split;
    TopTools_ListOfShape args, tools;
    args.Append(tool);
    tools.Append(target);
    split.SetArguments(args);
    split.SetTools(tools);
    split.SetRunParallel(false);
    split.SetNonDestructive(true);
    split.SetToFillHistory(true);
    split.Build();
    if (!split.IsDone() || split.HasErrors()) fail(FAULT_ALGORITHM);

    std::vector<TopoDS_Shape> pieces;
    for (TopExp_Explorer ex(split.Shape(), TopAbs_SOLID); ex.More(); ex.Next()) pieces.push_back(ex.Current());
    if (pieces.size() < 2) return tool;

    // The piece holding an image of the marker; else the one its point lies on or in.
    std::vector<TopoDS_Shape> markerImages;
    imagesIn(split, marker, markerImages);
    int kept = -1;
    for (size_t i = 0; i < pieces.size() && kept < 0; ++i) {
        TopTools_IndexedMapOfShape subs;
        TopExp::MapShapes(pieces[i], marker.ShapeType(), subs);
        for (const TopoDS_Shape& m : markerImages)
            if (subs.Contains(m)) kept = int(i);
    }
    gp_Pnt p;
    if (kept < 0 && markerPoint(marker, p))
        for (size_t i = 0; i < pieces.size() && kept < 0; ++i) {
            BRepClass3d_SolidClassifier where(pieces[i], p, kPieceClassifyTolerance);
            if (where.State() == TopAbs_ON || where.State() == TopAbs_IN) kept = int(i);
        }
    if (kept < 0) return tool;
    const TopoDS_Shape& piece = pieces[size_t(kept)];

    // The tool's entities into the kept piece only; those the other pieces took are removed.
    TopTools_IndexedMapOfShape inPiece;
    for (TopAbs_ShapeEnum type : {TopAbs_FACE, TopAbs_EDGE, TopAbs_VERTEX}) TopExp::MapShapes(piece, type, inPiece);
    h = new BRepTools_History();
    for (TopAbs_ShapeEnum type : {TopAbs_FACE, TopAbs_EDGE, TopAbs_VERTEX}) {
        TopTools_IndexedMapOfShape subs;
        TopExp::MapShapes(tool, type, subs);
        for (int i = 1; i <= subs.Extent(); ++i) {
            const TopoDS_Shape& s = subs(i);
            std::vector<TopoDS_Shape> images;
            imagesIn(split, s, images);
            std::vector<TopoDS_Shape> keptImages;
            bool unchanged = false;
            for (const TopoDS_Shape& img : images)
                if (inPiece.Contains(img)) {
                    if (img.IsSame(s))
                        unchanged = true;
                    else
                        keptImages.push_back(img);
                }
            if (keptImages.empty() && !unchanged)
                h->Remove(s);
            else
                for (const TopoDS_Shape& img : keptImages) h->AddModified(s, img);
        }
    }
    return piece;
}

}  // namespace edsps
