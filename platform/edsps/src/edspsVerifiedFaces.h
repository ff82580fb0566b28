// Faces the last blend found valid: the fix analyses every face it made or cut back, and the
// check of each new face that a caller asks for right after it need not analyse it again.
#pragma once
#include <TopoDS_Face.hxx>

#include <vector>

namespace edsps {

// Remembers the faces as found valid by BRepCheck_Analyzer (its geometric controls on), in
// place of the faces remembered before.
void rememberValidFaces(const std::vector<TopoDS_Face>& faces);
// Whether the face is one of those and still made of the same things: the same shapes of its
// wires, edges and vertices with the same orientations, the same surface, curve and p-curve
// objects over the same ranges, the same tolerances and points. Anything that changes a face in
// place changes one of these, so such a face is analysed afresh.
bool knownValidFace(const TopoDS_Face& face);

}  // namespace edsps
