// Dangling edges in faces: scribed pieces the splitter drops, put back; a sheet's dangling edges
// left out where an algorithm cannot take them.
#pragma once
#include "edspsCore.h"

#include <BRepTools_History.hxx>
#include <BRepTools_ReShape.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

#include <vector>

namespace edsps {

// The splitter tests an edge against a face with a polygon of the face's boundary, whose band
// (the deflection of its arcs, a fair fraction of a large disc's radius) swallows an edge that
// runs near the boundary. Each piece of pieces that the split (result, history h) dropped and
// whose middle lies inside one of face's images on a plane is put into that image as a dangling
// edge; h then takes the image to the new face. Returns the result with them.
TopoDS_Shape keepDroppedPieces(const TopoDS_Shape& result, const TopoDS_Face& face,
                               const std::vector<TopoDS_Shape>& pieces, const Handle(BRepTools_History)& h);

// The shape without the wires of dangling edges (all edges internal or external) in its faces:
// reshape receives each changed face's replacement, dropped those edges and their vertices that no
// other edge uses. The shape itself when it has none.
TopoDS_Shape withoutDanglingEdges(const TopoDS_Shape& shape, BRepTools_ReShape& reshape, TopTools_MapOfShape& dropped);

}  // namespace edsps
