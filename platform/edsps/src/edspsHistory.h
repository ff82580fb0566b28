// Adapters from Open CASCADE's histories to the commit step's ShapeHistory.
#pragma once
#include "edspsCore.h"

#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepTools_History.hxx>
#include <Precision.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>

#include <algorithm>
#include <vector>

namespace edsps {

// The history of a boolean, split or merge: modified images, nothing for removed shapes.
class OcctHistory : public ShapeHistory {
public:
    explicit OcctHistory(Handle(BRepTools_History) h) : h_(std::move(h)) {}
    void images(const TopoDS_Shape& old, std::vector<TopoDS_Shape>& out) const override {
        if (h_.IsNull() || !BRepTools_History::IsSupportedType(old)) return;
        if (h_->IsRemoved(old)) return;
        for (TopTools_ListOfShape::Iterator it(h_->Modified(old)); it.More(); it.Next()) out.push_back(it.Value());
    }

private:
    Handle(BRepTools_History) h_;
};

// Splits shape by the edges of cut (non-destructive, history kept, fuzzy above the
// confusion tolerance); fault 9010 when Open CASCADE fails. The split's history goes to h.
inline TopoDS_Shape splitByEdges(const TopoDS_Shape& shape, const TopoDS_Shape& cut, double tolerance,
                                 Handle(BRepTools_History)& h) {
    BRepAlgoAPI_Splitter splitter;
    TopTools_ListOfShape args, tools;
    args.Append(shape);
    tools.Append(cut);
    splitter.SetArguments(args);
    splitter.SetTools(tools);
    splitter.SetRunParallel(false);
    splitter.SetNonDestructive(true);
    splitter.SetToFillHistory(true);
    if (tolerance > Precision::Confusion()) splitter.SetFuzzyValue(tolerance);
    splitter.Build();
    if (!splitter.IsDone() || splitter.HasErrors()) fail(FAULT_ALGORITHM);
    h = splitter.History();
    return splitter.Shape();
}

// Tags of the body's edges that the edges of cut became in a split committed with history h (each
// once, in cut order); a cut edge the split kept as it was is its own image.
inline std::vector<int> cutEdgeTags(int body, const TopoDS_Shape& cut, const Handle(BRepTools_History)& h) {
    const OcctHistory history(h);
    std::vector<int> made;
    for (TopExp_Explorer ex(cut, TopAbs_EDGE); ex.More(); ex.Next()) {
        std::vector<TopoDS_Shape> imgs;
        history.images(ex.Current(), imgs);
        if (imgs.empty()) imgs.push_back(ex.Current());
        for (const TopoDS_Shape& s : imgs) {
            const int t = tagOfShape(body, s);
            if (t != 0 && std::find(made.begin(), made.end(), t) == made.end()) made.push_back(t);
        }
    }
    return made;
}

}  // namespace edsps
