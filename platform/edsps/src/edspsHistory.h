// Adapters from Open CASCADE's histories to the commit step's ShapeHistory.
#pragma once
#include "edspsCore.h"

#include <BRepTools_History.hxx>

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

}  // namespace edsps
