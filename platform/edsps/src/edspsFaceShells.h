// Shells of chosen faces: the faces joined in sets across shared edges, whether a shell closes,
// and planar caps on its open loops (CRSOFA's solids of face copies, a boolean's tool restricted
// to some of its faces).
#pragma once
#include "edspsCore.h"

#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>

#include <vector>

namespace edsps {

// The faces in sets joined across shared edges, each set in the order given.
std::vector<std::vector<TopoDS_Face>> connectedSets(const std::vector<TopoDS_Face>& faces);
// A shell of the faces as they are (orientations kept).
TopoDS_Shell shellOf(const std::vector<TopoDS_Face>& faces);
// Every edge of the shell used by exactly two of its faces.
bool isClosed(const TopoDS_Shell& shell);
// Planar caps on the open boundary loops of the faces' shell, each using its edges against the
// face it closes; a loop that no plane fits (to 1e-6) stays open.
void capPlanarHoles(std::vector<TopoDS_Face>& faces);
// Caps on the open loops left: each on the surface of the first face of `onto` whose surface
// holds the whole loop (to 1e-6 or the edges' tolerance), as an imprint on that face leaves
// them. A loop no face holds stays open.
void capOnSurfacesOf(std::vector<TopoDS_Face>& faces, const TopoDS_Shape& onto);

}  // namespace edsps
