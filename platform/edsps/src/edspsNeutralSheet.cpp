// Neutral (mid) sheets between two faces a wall thickness apart: PK_FACE_create_neutral_sheet.
#include "edspsGeomUtil.h"
#include "edspsSizeBox.h"
#include "edsps/pk.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <ElSLib.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Plane.hxx>
#include <TopoDS_Shell.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>

namespace edsps {
namespace {

// Also the most by which the axes of two cylinders may lie apart and still count as one axis.
constexpr double kSeparationTolerance = 1e-6;  // the faces' gap must match the distance to this
constexpr double kMarginFraction = 0.01;       // the untrimmed sheet overhangs the faces by 1 %

// The eight corners of a face's box.
std::vector<gp_Pnt> boxCorners(const TopoDS_Face& f) {
    Bnd_Box b;
    // The two false flags take the box from the exact geometry, neither from a triangulation nor
    // enlarged by the shape's tolerances.
    BRepBndLib::AddOptimal(f, b, false, false);
    // Get raises an exception on a void box, so this check has to come first.
    if (b.IsVoid()) fail(FAULT_ALGORITHM);
    double x0, y0, z0, x1, y1, z1;
    b.Get(x0, y0, z0, x1, y1, z1);
    std::vector<gp_Pnt> out;
    for (double x : {x0, x1})
        for (double y : {y0, y1})
            for (double z : {z0, z1}) out.emplace_back(x, y, z);
    return out;
}

// Range [lo, hi] of the values, widened by the margin on both ends.
void widen(double& lo, double& hi) {
    // The floor of 1e-3 keeps a range of no length from staying empty: 0 to 200 becomes -2 to 202,
    // while 5 to 5 still gains 1e-5 at each end.
    const double m = std::max(hi - lo, 1e-3) * kMarginFraction;
    lo -= m;
    hi += m;
}

// Two parallel planes: the mid plane over the region both faces' boxes project onto.
TopoDS_Face midPlane(const gp_Pln& p1, const gp_Pln& p2, const TopoDS_Face& f1, const TopoDS_Face& f2,
                     double distance) {
    const gp_Dir n = p1.Axis().Direction();
    // IsParallel also accepts opposite directions, so the two planes may face either way.
    if (!n.IsParallel(p2.Axis().Direction(), 1e-9)) fail(FAULT_BAD_VALUE);
    // The gap is signed along the first plane's normal, so half of it leads to the middle from
    // either side. With p1 at height 0, p2 at -4 and a distance of 4, the gap is -4 and the mid
    // plane lies at -2.
    const double gap = gp_Vec(p1.Location(), p2.Location()).Dot(gp_Vec(n));
    if (std::fabs(std::fabs(gap) - distance) > kSeparationTolerance) fail(FAULT_BAD_VALUE);
    gp_Pln mid(gp_Ax3(p1.Location().Translated(gp_Vec(n) * (gap * 0.5)), n, p1.Position().XDirection()));
    // The ranges start inside out, so that the first corner sets both ends.
    double u0 = 1e300, u1 = -1e300, v0 = 1e300, v1 = -1e300;
    for (const TopoDS_Face* f : {&f1, &f2})
        for (const gp_Pnt& c : boxCorners(*f)) {
            double u, v;
            // The parameters drop a corner's height off the plane, which projects it. The boxes
            // follow the world axes, so a tilted face can get a larger region than it covers.
            ElSLib::Parameters(mid, c, u, v);
            u0 = std::min(u0, u), u1 = std::max(u1, u), v0 = std::min(v0, v), v1 = std::max(v1, v);
        }
    widen(u0, u1);
    widen(v0, v1);
    BRepBuilderAPI_MakeFace mf(mid, u0, u1, v0, v1);
    if (!mf.IsDone()) fail(FAULT_ALGORITHM);
    return mf.Face();
}

// Two coaxial cylinders: the full turn of the mid cylinder over the axial range of both faces.
TopoDS_Face midCylinder(const gp_Cylinder& c1, const gp_Cylinder& c2, const TopoDS_Face& f1,
                        const TopoDS_Face& f2, double distance) {
    const gp_Ax1 a1 = c1.Axis(), a2 = c2.Axis();
    if (!a1.Direction().IsParallel(a2.Direction(), 1e-9)) fail(FAULT_BAD_VALUE);
    const gp_Vec off(a1.Location(), a2.Location());
    // The axis locations may differ along the axis; only what is left of the offset across it must
    // vanish.
    const gp_Vec along = gp_Vec(a1.Direction()) * off.Dot(gp_Vec(a1.Direction()));
    if ((off - along).Magnitude() > kSeparationTolerance) fail(FAULT_BAD_VALUE);
    // Either cylinder may be the outer one: radii 10 and 8 fit a distance of 2 and give a mid
    // radius of 9.
    if (std::fabs(std::fabs(c1.Radius() - c2.Radius()) - distance) > kSeparationTolerance) fail(FAULT_BAD_VALUE);
    gp_Cylinder mid(c1.Position(), (c1.Radius() + c2.Radius()) * 0.5);
    double v0 = 1e300, v1 = -1e300;
    for (const TopoDS_Face* f : {&f1, &f2})
        for (const gp_Pnt& c : boxCorners(*f)) {
            // Height along the mid axis from its location, which is the cylinder's own v
            // parameter.
            const double v = gp_Vec(mid.Location(), c).Dot(gp_Vec(mid.Axis().Direction()));
            v0 = std::min(v0, v), v1 = std::max(v1, v);
        }
    widen(v0, v1);
    BRepBuilderAPI_MakeFace mf(mid, 0.0, 2.0 * M_PI, v0, v1);
    if (!mf.IsDone()) fail(FAULT_ALGORITHM);
    return mf.Face();
}

}  // namespace
}  // namespace edsps

using namespace edsps;

PK_ERROR_code_t PK_FACE_create_neutral_sheet(PK_ENTITY_t face1, PK_ENTITY_t face2, double distance,
                                             PK_ENTITY_t* sheet) {
    return guarded("PK_FACE_create_neutral_sheet", true, [&] {
        const TopoDS_Face& f1 = needFaceShape(face1);
        const TopoDS_Face& f2 = needFaceShape(face2);
        PK_ENTITY_t& out = needArg(sheet);
        // Cleared before the value checks, so that a call refused by them leaves 0 in the output.
        out = 0;
        if (face1 == face2 || !std::isfinite(distance) || !(distance > 0.0)) fail(FAULT_BAD_VALUE);
        Handle(Geom_Surface) s1 = unwrapSurface(BRep_Tool::Surface(f1));
        Handle(Geom_Surface) s2 = unwrapSurface(BRep_Tool::Surface(f2));
        if (s1.IsNull() || s2.IsNull()) fail(FAULT_ALGORITHM);
        TopoDS_Face mid;
        // A cast to another surface type gives a null handle, so a plane paired with a cylinder,
        // or any other kind of surface, ends in FAULT_NOT_BUILT.
        auto pl1 = Handle(Geom_Plane)::DownCast(s1), pl2 = Handle(Geom_Plane)::DownCast(s2);
        auto cy1 = Handle(Geom_CylindricalSurface)::DownCast(s1), cy2 = Handle(Geom_CylindricalSurface)::DownCast(s2);
        if (!pl1.IsNull() && !pl2.IsNull())
            mid = midPlane(pl1->Pln(), pl2->Pln(), f1, f2, distance);
        else if (!cy1.IsNull() && !cy2.IsNull())
            mid = midCylinder(cy1->Cylinder(), cy2->Cylinder(), f1, f2, distance);
        else
            fail(FAULT_NOT_BUILT);
        // The sheet faces the way of the first face.
        if (f1.Orientation() == TopAbs_REVERSED) mid.Reverse();
        const TopoDS_Shape shell = openShellOf(mid);
        // The size check comes before makeBody, so that a sheet it refuses never becomes a body.
        needShapeInBox(shell);
        out = makeBody(shell);
    });
}
