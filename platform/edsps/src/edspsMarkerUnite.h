// The tool of a unite through a marker (BOPBYS option 15906): only the piece of the tool, split
// by the target, that holds the marker takes part.
#pragma once
#include "edspsCore.h"

#include <BRepTools_History.hxx>
#include <TopoDS_Shape.hxx>

namespace edsps {

// The solid piece of tool (split by target) that holds the marker (an entity of the tool: an image
// of it, else a point of it on or inside the piece). h receives the history from the tool's faces,
// edges and vertices to that piece, everything that went to other pieces removed. The tool itself,
// and a null h, when the tool is not a solid, the split leaves one piece or no piece holds the
// marker. Fault 9010 when the split fails.
TopoDS_Shape markerPieceOfTool(const TopoDS_Shape& tool, const TopoDS_Shape& target, const TopoDS_Shape& marker,
                               Handle(BRepTools_History)& h);

}  // namespace edsps
