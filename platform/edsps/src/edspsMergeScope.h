// Where a face merge (ShapeUpgrade_UnifySameDomain) can find anything to do: a quick look at the
// surfaces and curves that meet, so that merging is paid for only where faces can join.
#pragma once
#include "edspsCore.h"

#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_MapOfShape.hxx>

namespace edsps {

// The faces of result that none of inputs holds: those the operation made or changed.
TopTools_IndexedMapOfShape changedFaces(const TopoDS_Shape& result, const std::vector<TopoDS_Shape>& inputs);
// The edges and vertices of shape on none of faces: what a merge about those faces keeps.
TopTools_MapOfShape shapesOutside(const TopoDS_Shape& shape, const TopTools_IndexedMapOfShape& faces);

// False only when the merge certainly joins nothing that touches faces: no face of
// them meets a face across an edge on the same surface, and no vertex of them joins two edges
// alone that run on into one another. True when anything may merge (surfaces the look cannot
// tell apart count as the same).
bool mayMerge(const TopoDS_Shape& shape, const TopTools_IndexedMapOfShape& faces);

}  // namespace edsps
