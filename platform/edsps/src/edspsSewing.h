// What knitting (edspsKnit.cpp) and sewing (edspsSewing.cpp) share: where Open CASCADE's sewing
// put the old faces and edges, and the solid a closed sewn shell becomes.
#pragma once

#include "edspsCore.h"

#include <BRepBuilderAPI_Sewing.hxx>
#include <TopoDS_Shell.hxx>

namespace edsps {

// Faces and edges as the sewing rebuilt them.
class SewingHistory : public ShapeHistory {
public:
    explicit SewingHistory(const BRepBuilderAPI_Sewing& sewing) : sewing_(sewing) {}
    void images(const TopoDS_Shape& old, std::vector<TopoDS_Shape>& out) const override;

private:
    const BRepBuilderAPI_Sewing& sewing_;
};

// Whether every edge of the shell (degenerate ones aside) bounds two of its faces.
bool shellIsClosed(const TopoDS_Shell& shell);
// The solid a closed shell bounds, its faces turned outwards.
TopoDS_Shape solidOfClosedShell(const TopoDS_Shell& shell);
// The sewn shape's pieces as shells: its shells, and one shell for each face outside them.
std::vector<TopoDS_Shell> sewnShells(const TopoDS_Shape& sewn);

}  // namespace edsps
