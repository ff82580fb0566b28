// Where a face merge (ShapeUpgrade_UnifySameDomain) can find anything to do: a quick look at the
// surfaces and curves that meet, so that merging is paid for only where faces can join.
#pragma once
#include "edspsCore.h"

#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_MapOfShape.hxx>

namespace edsps {

// The faces a merge is about (the faces an operation made or changed, or every face) and the
// shapes outside them that it must leave as they are.
struct MergeScope {
    TopTools_IndexedMapOfShape faces;   // the faces the merge is about
    TopTools_MapOfShape keep;           // edges and vertices of shape on none of those faces
};

// The faces of result that none of inputs holds (made or changed by the operation), with the
// edges and vertices on none of them to keep.
MergeScope changedFaceScope(const TopoDS_Shape& result, const std::vector<TopoDS_Shape>& inputs);

// False only when the merge certainly joins nothing that touches the faces of scope: no face of
// it meets a face across an edge on the same surface, and no vertex of them joins two edges
// alone that run on into one another. True when anything may merge (surfaces the look cannot
// tell apart count as the same).
bool mayMerge(const TopoDS_Shape& shape, const TopTools_IndexedMapOfShape& faces);

}  // namespace edsps
